// The declared tables of the system, in a fixed order: the group and its users first, then the
// audit trail, the company settings, the registers and the movements.
#include "records/schema.h"

#include "records/cAberturaCaixa.h"
#include "records/cAliquota.h"
#include "records/cAuditoria.h"
#include "records/cBomba.h"
#include "records/cCartaoAbastecimento.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cSituacaoBico.h"
#include "records/cSolicitacaoFuncaoAutomacao.h"
#include "records/cSolicitacaoFuncaoNFe.h"
#include "records/cBaixaAbastecimento.h"
#include "records/cCliente.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cConfiguracaoInicial.h"
#include "records/cConfiguracaoPesquisa.h"
#include "records/cEcf.h"
#include "records/cEmpresa.h"
#include "records/cFuncionarioPonto.h"
#include "records/cGrupoMovimento.h"
#include "records/cHorarioVerao.h"
#include "records/cReducaoZ.h"
#include "records/cMovimentoAcertoVendaEcf.h"
#include "records/cDocumentoFiscalCombustivel.h"
#include "records/cEncerranteAtual.h"
#include "records/cFuncionario.h"
#include "records/cDependente.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "records/cMovimentoFaltaFuncionario.h"
#include "records/cMovimentoAdvertenciaSuspencao.h"
#include "records/cMovimentoFolha.h"
#include "records/cTabelaFolha.h"
#include "records/cTabelaProventoDesconto.h"
#include "records/cGrupo.h"
#include "records/cSubGrupo.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cMapaResumo.h"
#include "records/cMapaResumoCorrecao.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMenu.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "records/cDescontoGrupoCliente.h"
#include "records/cGrupoCliente.h"
#include "records/cPrevisaoVendaPrazo.h"
#include "records/cNcm.h"
#include "records/cLimiteCreditoCliente.h"
#include "records/cClienteConveniado.h"
#include "records/cDuplicataReceber.h"
#include "records/cMensagemProduto.h"
#include "records/cVeiculoCliente.h"
#include "records/cOperacaoAuditoria.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "records/cPrograma.h"
#include "records/cTanqueCombustivel.h"
#include "records/cTicketCarDePara.h"
#include "records/cTipoSubEstoque.h"
#include "records/cTabelaPremiacao.h"
#include "records/cTipoMovimentoCaixa.h"
#include "records/cLancamentoPadrao.h"
#include "records/cTransferenciaInternaEstoque.h"
#include "records/cVendaTransferidaLubrificante.h"
#include "records/cUsuario.h"
#include "records/cVencimento.h"
// Payables and the cash book
#include "records/cFornecedor.h"
#include "records/cConta.h"
#include "records/cLocalCobranca.h"
#include "records/cPortadorFinanceiro.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cLancamentoFinanceiro.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cMovimentoFinanceiroPortador.h"
#include "records/cSaldoFinanceiro.h"
#include "records/cConvenio.h"
#include "records/cContasPagar.h"
#include "records/cBaixaPagar.h"
#include "records/cGrupoEmpresa.h"
#include "records/cMovimentoBancario.h"
#include "records/cChequeFolha.h"
#include "records/cChequeFormulario.h"
#include "records/cConfiguracaoCheque.h"
// The postings of a sale
#include "records/cEstoque.h"
#include "records/cEstoque2.h"
#include "records/cCfop.h"
#include "records/cMovimentoNotaFiscalSaidaItem.h"
#include "records/cEntradaProduto.h"
#include "records/cEntradaProdutoCabecalho.h"
#include "records/cProdutoLocalizacao.h"
#include "records/cSaidaTransferenciaProduto.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cMovimentoJustificativa.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cSubEstoque.h"
// The end of a shift
#include "records/cFechamentoCaixa.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoAfericao.h"
#include "records/cEntradaCombustivel.h"
#include "records/cIntegracaoNuvem.h"
#include "records/cPedidoCombustivel.h"
#include "records/cPrecoCustoCombustivel.h"
#include "records/cLivroLmc.h"
#include "records/cConversaoMedicaoCombustivel.h"
// What the shift pump report reads of the cash, cheques and receivables
#include "records/cBaixaDuplicataReceber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cComposicaoCaixa.h"
#include "records/cMovimentoCartaFrete.h"
#include "records/cBaixaCheque.h"
#include "records/cBaixaChequeDevolvido.h"
#include "records/cBaixaChequeDevolvidoDescontado.h"
#include "records/cBancos.h"
#include "records/cChequeCobranca.h"
#include "records/cMovimentoChequeDevolvido.h"
#include "records/cSituacaoChequeDevolvido.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "records/cConfiguracaoDepositoBancario.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoHistorico.h"
#include "records/cMovimentoValeCaixa.h"
#include "records/cObservacao.h"
#include "records/cMovimentoValeAbastecimento.h"
#include "records/cSuprimentoCaixa.h"
#include "records/cMovimentoEncerranteAtual.h"
// Card sales
#include "records/cCartaoCredito.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cFechamentoPendente.h"
#include "records/cNumeroNFCe.h"
#include "records/cNumeroTef.h"
#include "records/cTaxaCartao.h"

namespace kvt::records {

const std::vector<const Tabela*>& todasTabelas()
{
    static const std::vector<const Tabela*> t{
        &cEmpresa::declaracao(),
        &cUsuario::declaracao(),
        &cPrograma::declaracao(),
        &cMenu::declaracao(),
        &cOperacaoAuditoria::declaracao(),
        &cAuditoria::declaracao(),
        &cConfiguracao::declaracao(),
        &cConfiguracaoInicial::declaracao(),
        &cConfiguracaoPesquisa::declaracao(),
        &cLiberacaoDigitacao::declaracao(),
        &cParametro::declaracao(),
        &cVencimento::declaracao(),
        &cGrupo::declaracao(),
        &cSubGrupo::declaracao(),
        &cProduto::declaracao(),
        &cCombustivel::declaracao(),
        &cTanqueCombustivel::declaracao(),
        &cBomba::declaracao(),
        &cFuncionario::declaracao(),
        &cDependente::declaracao(),
        &cMovimentoFaltaFuncionario::declaracao(),
        &cMovimentoAdvertenciaSuspencao::declaracao(),
        &cMovimentoFaltaCaixa::declaracao(),
        &cTabelaProventoDesconto::declaracao(),
        &cTabelaFolha::declaracao(),
        &cMovimentoFolha::declaracao(),
        &cCartaoAbastecimento::declaracao(),
        &cMovimentoAbastecimento::declaracao(),
        &cSituacaoBico::declaracao(),
        &cSolicitacaoFuncaoAutomacao::declaracao(),
        &cSolicitacaoFuncaoNFe::declaracao(),
        &cBaixaAbastecimento::declaracao(),
        &cCliente::declaracao(),
        &cAliquota::declaracao(),
        &cMedicaoCombustivel::declaracao(),
        &cMovimentoCupomFiscal::declaracao(),
        &cMovimentoCupomFiscalItem::declaracao(),
        &cMovimentoAcertoVendaEcf::declaracao(),
        &cDocumentoFiscalCombustivel::declaracao(),
        &cMapaResumo::declaracao(),
        &cMapaResumoCorrecao::declaracao(),
        // The sale screens' printers, schedules, point register and cash openings.
        &cEcf::declaracao(),
        &cHorarioVerao::declaracao(),
        &cReducaoZ::declaracao(),
        &cEncerranteAtual::declaracao(),
        &cFuncionarioPonto::declaracao(),
        &cGrupoMovimento::declaracao(),
        &cTipoSubEstoque::declaracao(),
        &cAberturaCaixa::declaracao(),
        &cFornecedor::declaracao(),
        &cConta::declaracao(),
        &cLocalCobranca::declaracao(),
        &cPortadorFinanceiro::declaracao(),
        &cIntegracaoCaixa::declaracao(),
        &cLancamentoFinanceiro::declaracao(),
        &cMovimentoFinanceiro::declaracao(),
        &cSaldoConta::declaracao(),
        &cMovimentoFinanceiroPortador::declaracao(),
        &cSaldoFinanceiro::declaracao(),
        &cConvenio::declaracao(),
        &cContasPagar::declaracao(),
        &cBaixaPagar::declaracao(),
        &cGrupoEmpresa::declaracao(),
        &cMovimentoBancario::declaracao(),
        &cHistoricoPadrao::declaracao(),
        &cMovimento_Bancario::declaracao(),
        &cHistorico::declaracao(),
        &cPlanoConta::declaracao(),
        // Issued cheques: the register, the company's print layouts and the continuous-form
        // register with its copies.
        &cChequeFolha::declaracao(),
        &cConfiguracaoCheque::declaracao(),
        &cChequeFormulario::declaracao(),
        &cChequeEmitidos::declaracao(),
        // Customer prices, NCM rates and credit limits of the sale items.
        &cMovimentoDescontoPersonalizado::declaracao(),
        &cDescontoGrupoCliente::declaracao(),
        &cGrupoCliente::declaracao(),
        &cNcm::declaracao(),
        &cLimiteCreditoCliente::declaracao(),
        // The postings of a sale.
        &cEstoque::declaracao(),
        &cSubEstoque::declaracao(),
        &cMovimentoLubrificante::declaracao(),
        &cMovimentoCaixaPista::declaracao(),
        &cMovimentoNotaAbastecimento::declaracao(),
        &cMovimentoVendaConveniencia::declaracao(),
        &cMovimentoJustificativa::declaracao(),
        // The end of a shift.
        &cMovimentoBomba::declaracao(),
        &cFechamentoCaixa::declaracao(),
        // The customer's vehicles, agreement members, open bills and product messages of a sale.
        &cVeiculoCliente::declaracao(),
        &cClienteConveniado::declaracao(),
        &cDuplicataReceber::declaracao(),
        &cMensagemProduto::declaracao(),
        // Card sales: the card register, the company fees, the receivables and the TEF counter.
        &cCartaoCredito::declaracao(),
        &cTaxaCartao::declaracao(),
        &cMovimentoCartaoCredito::declaracao(),
        &cNumeroTef::declaracao(),
        // The NFC-e numbers handed out.
        &cNumeroNFCe::declaracao(),
        // The closing a till is about to make, until its payment is written.
        &cFechamentoPendente::declaracao(),
        // The products under the Ticket Car Smart network's codes.
        &cTicketCarDePara::declaracao(),
        // Calibrations and transfers, fuel deliveries and the LMC book registry.
        &cMovimentoAfericao::declaracao(),
        &cEntradaCombustivel::declaracao(),
        &cIntegracaoNuvem::declaracao(),
        &cPedidoCombustivel::declaracao(),
        &cPrecoCustoCombustivel::declaracao(),
        &cLivroLmc::declaracao(),
        &cConversaoMedicaoCombustivel::declaracao(),
        // Current totalizer readings.
        &cMovimentoEncerranteAtual::declaracao(),
        // The shift's cash composition, vouchers, freight letters, supplies, cheques and settled bills.
        &cComposicaoCaixa::declaracao(),
        &cMovimentoComposicaoCaixa::declaracao(),
        &cMovimentoDespesaCaixa::declaracao(),
        &cObservacao::declaracao(),
        &cMovimentoValeCaixa::declaracao(),
        &cMovimentoHistorico::declaracao(),
        &cMovimentoValeAbastecimentoEmitido::declaracao(),
        &cMovimentoValeAbastecimentoRecebido::declaracao(),
        &cMovimentoCartaFrete::declaracao(),
        &cSuprimentoCaixa::declaracao(),
        &cMovimentoCheque::declaracao(),
        &cMovimentoChequeAvista::declaracao(),
        &cConfiguracaoDepositoBancario::declaracao(),
        &cBaixaCheque::declaracao(),
        // Cheques in collection, returned cheques, their payment and discounting, and the two
        // registers they name.
        &cChequeCobranca::declaracao(),
        &cMovimentoChequeDevolvido::declaracao(),
        &cBaixaChequeDevolvido::declaracao(),
        &Baixa_Cheque_Devolvido_Descontado::declaracao(),
        &cBancos::declaracao(),
        &cSituacaoChequeDevolvido::declaracao(),
        &cBaixaDuplicataReceber::declaracao(),
        // The settled fuelling notes.
        &cBaixaNotaAbastecimento::declaracao(),
        // Sundry sales: the cash types, the sub-stock replenishments, the till sales already
        // copied and the attendants' premium table.
        &cTipoMovimentoCaixa::declaracao(),
        // The standard entries of the cash ledger.
        &cLancamentoPadrao::declaracao(),
        &cTransferenciaInternaEstoque::declaracao(),
        &cVendaTransferidaLubrificante::declaracao(),
        &cTabelaPremiacao::declaracao(),
        // The credit-sale forecast sheets.
        &cPrevisaoVendaPrazo::declaracao(),
        // Product entries, their document headers, transfers between companies, locations.
        &cEntradaProduto::declaracao(),
        &cEntradaProdutoCabecalho::declaracao(),
        &cSaidaTransferenciaProduto::declaracao(),
        &cLocalizacaoProduto::declaracao(),
        &cProdutoLocalizacao::declaracao(),
        // The archived inventory, the CFOP register and the outgoing invoice items the stock
        // processing reads.
        &cEstoque2::declaracao(),
        &cCfop::declaracao(),
        &cMovimentoNotaFiscalSaidaItem::declaracao(),
    };
    return t;
}

}  // namespace kvt::records

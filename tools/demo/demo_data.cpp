#include "demo/demo_data.h"

#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "records/cAliquota.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cBomba.h"
#include "records/cCliente.h"
#include "records/cDescontoGrupoCliente.h"
#include "records/cGrupoCliente.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "records/cPrevisaoVendaPrazo.h"
#include "records/cChequeFolha.h"
#include "records/cChequeFormulario.h"
#include "records/cConfiguracaoCheque.h"
#include "records/cConta.h"
#include "records/cContasPagar.h"
#include "records/cBaixaPagar.h"
#include "records/cGrupoEmpresa.h"
#include "records/cMovimentoBancario.h"
#include "records/cEntradaProduto.h"
#include "records/cEntradaProdutoCabecalho.h"
#include "records/cFornecedor.h"
#include "records/cProdutoLocalizacao.h"
#include "records/cSaidaTransferenciaProduto.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cLancamentoFinanceiro.h"
#include "records/cLocalCobranca.h"
#include "records/cMovimentoFinanceiro.h"
#include "devices/leitora_cheque.h"
#include "records/cConfiguracaoDepositoBancario.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "records/cBancos.h"
#include "records/cSituacaoChequeDevolvido.h"
#include "records/cBaixaCheque.h"
#include "records/cBaixaChequeDevolvidoDescontado.h"
#include "records/cChequeCobranca.h"
#include "records/cPortadorFinanceiro.h"
#include "records/cSaldoFinanceiro.h"
#include "records/cMovimentoFinanceiroPortador.h"
#include "records/cDuplicataReceber.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cCombustivel.h"
#include "records/cEcf.h"
#include "records/cTipoMovimentoCaixa.h"
#include "records/cTipoSubEstoque.h"
#include "records/cCartaoCredito.h"
#include "records/cConfiguracao.h"
#include "records/cTaxaCartao.h"
#include "records/cEmpresa.h"
#include "records/cEstoque.h"
#include "records/cCfop.h"
#include "records/cEstoque2.h"
#include "records/cMovimentoNotaFiscalSaidaItem.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cNcm.h"
#include "records/cSubEstoque.h"
#include "records/cComposicaoCaixa.h"
#include "records/cFuncionario.h"
#include "records/cGrupo.h"
#include "records/cMapaResumo.h"
#include "records/cMenu.h"
#include "staff/emissao_kit_documento_funcionario.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cEstoque.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cSubGrupo.h"
#include "records/cMovimentoJustificativa.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cTabelaPremiacao.h"
#include "records/cEntradaCombustivel.h"
#include "records/cLivroLmc.h"
#include "records/cMovimentoBomba.h"
#include "records/cConversaoMedicaoCombustivel.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoEncerranteAtual.h"
#include "records/cEncerranteAtual.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cLancamentoPadrao.h"
#include "records/cAberturaCaixa.h"
#include "records/cMovimentoCartaoCredito.h"
#include "shell/kvt_empresa.h"
#include "platform/format.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/splash.h"
#include "records/cOperacaoAuditoria.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cLimiteCreditoCliente.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cMovimentoCartaFrete.h"
#include "records/cClienteConveniado.h"
#include "records/cConvenio.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "records/cPrograma.h"
#include "records/cTanqueCombustivel.h"
#include "records/cUsuario.h"
#include "records/cVencimento.h"
#include "records/cDependente.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "records/cMovimentoHistorico.h"
#include "records/cMovimentoValeCaixa.h"
#include "records/cMovimentoAdvertenciaSuspencao.h"
#include "records/cMovimentoFaltaFuncionario.h"
#include "records/cMovimentoFolha.h"
#include "records/cTabelaFolha.h"
#include "records/cTabelaProventoDesconto.h"
#include "records/schema.h"
#include "pos_services/lancamentos_venda.h"
#include "stock/lancamento_oleo.h"
#include "receivables/lancamento_cartao.h"
#include "payables/lancamentos_pagar.h"
#include "receivables/lancamentos_receber.h"
#include "cheques/lancamento_cheque.h"
#include "cash/lancamento_composicao.h"
#include "pos/fechamento_caixa.h"
#include "pumps/movimento_afericao.h"
#include "shell/transferencia_lmc.h"
#include "records/cSituacaoBico.h"

#include <cstring>
#include <QDir>
#include <QFile>
#include <QTime>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

namespace kvt::demo {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

Currency valor(const char* texto) { return Currency::parse(QString::fromLatin1(texto)).value_or(Currency()); }

// Check digits of the Brazilian registry numbers, so that the demo documents pass validation.
int digitoModulo11(const QString& numeros, const std::vector<int>& pesos)
{
    int soma = 0;
    for (int i = 0; i < numeros.size(); ++i) soma += numeros[i].digitValue() * pesos[size_t(i)];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

QString cnpj(const QString& base12)
{
    QString n = base12;
    n += QString::number(digitoModulo11(n, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    n += QString::number(digitoModulo11(n, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return n;
}

QString cnpj(const char* base12) { return cnpj(QString::fromLatin1(base12)); }

QString cpf(const QString& base9)
{
    QString n = base9;
    n += QString::number(digitoModulo11(n, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    n += QString::number(digitoModulo11(n, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return n;
}

QString cpf(const char* base9) { return cpf(QString::fromLatin1(base9)); }

// A state registration of Goiás: eight digits and the check digit of weights 9 to 2 (a remainder
// of 1 gives 1 only in the range the state set apart for it).
QString inscricaoGoias(const char* base8)
{
    const QString n = QString::fromLatin1(base8);
    int soma = 0;
    for (int i = 0; i < 8; ++i) soma += n[i].digitValue() * (9 - i);
    const int resto = soma % 11;
    const int numero = n.toInt();
    const int digito = resto == 0 ? 0 : resto == 1 ? (numero >= 10103105 && numero <= 10119997 ? 1 : 0) : 11 - resto;
    return n + QString::number(digito);
}

QString ean13(const char* base12)
{
    const QString n = QString::fromLatin1(base12);
    int soma = 0;
    for (int i = 0; i < 12; ++i) soma += n[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return n + QString::number((10 - soma % 10) % 10);
}

// The CFOP register: every code the demo's entries and invoices carry, with its stock sign.
struct CfopDemo {
    const char* codigo;
    const char* descricao;
    const char* sinal;
};
const CfopDemo kCfops[] = {
    {"1102", "COMPRA PARA COMERCIALIZACAO", "+"},
    {"1202", "DEVOLUCAO DE VENDA", "+"},
    {"1652", "COMPRA DE COMBUSTIVEL PARA COMERCIALIZACAO", "+"},
    {"5102", "VENDA DE MERCADORIA", "-"},
    {"5405", "VENDA COM SUBSTITUICAO TRIBUTARIA", "-"},
    {"5656", "VENDA DE COMBUSTIVEL ADQUIRIDO DE TERCEIROS", "-"},
    {"1949", "OUTRA ENTRADA NAO ESPECIFICADA", "="},
    {"2353", "AQUISICAO DE SERVICO DE TRANSPORTE", "="},
    {"5929", "LANCAMENTO EM DUPLICIDADE DE CUPOM FISCAL", "="},
};

// How an invoice of the code moves the stock, as its entry posting moves it: +1, -1 or 0.
int sentidoDoCfop(const char* codigo)
{
    for (const CfopDemo& c : kCfops)
        if (qstrcmp(c.codigo, codigo) == 0) return *c.sinal == '-' ? -1 : *c.sinal == '=' ? 0 : 1;
    return 1;
}

struct EmpresaDemo {
    int codigo;
    const char* nome;
    const char* endereco;
    const char* bairro;
    const char* cidade;
    const char* cep;
    const char* telefone;
    const char* cnpjBase;
    const char* inscricao;   // eight digits, the check digit added
};

const EmpresaDemo kEmpresas[] = {
    {1, "POSTO KAVETRA CENTRO", "AV. ANHANGUERA, 1500", "CENTRO", "GOIANIA", "74043010", "6232241500",
     "112223330001", "10123456"},
    {2, "POSTO KAVETRA RODOVIA", "RODOVIA BR-153, KM 12", "DISTRITO INDUSTRIAL", "ANAPOLIS", "75133600",
     "6233151200", "112223330002", "10765432"},
};

// The fuels in the order of the LMC book; codes of one letter are written with a trailing blank.
struct CombustivelDemo {
    const char* codigo;
    int produto;
    const char* nome;
    const char* ncm;
    const char* cest;
    const char* custo;
    const char* venda;
};

const CombustivelDemo kCombustiveis[] = {
    {"A ", 1, "ALCOOL", "22071090", "0600400", "3.4120", "3.8900"},
    {"AA", 2, "ALCOOL ADITIVADO", "22071090", "0600400", "3.5230", "3.9900"},
    {"D ", 3, "DIESEL", "27101921", "0600600", "5.2410", "5.7900"},
    {"DA", 4, "DIESEL ADITIVADO", "27101921", "0600600", "5.4020", "5.9900"},
    {"G ", 5, "GASOLINA", "27101259", "0600200", "5.3160", "5.8900"},
    {"GA", 6, "GASOLINA ADITIVADA", "27101259", "0600200", "5.4870", "6.0900"},
};

const CombustivelDemo* combustivel(const char* codigo)
{
    for (const CombustivelDemo& c : kCombustiveis)
        if (qstrcmp(c.codigo, codigo) == 0) return &c;
    return nullptr;
}

struct ProdutoDemo {
    int codigo;
    int grupo;
    const char* nome;
    const char* unidade;
    const char* ncm;
    const char* barra;   // twelve digits, the check digit added; shorter: a scale key as it is
    const char* custo;
    const char* venda;
    bool loja;
};

const ProdutoDemo kProdutos[] = {
    {101, 1, "OLEO LUBRIFICANTE 20W50 1L", "UN", "27101932", "789100000101", "21.5000", "32.9000", false},
    {102, 1, "OLEO 2 TEMPOS 500ML", "UN", "27101932", "789100000102", "11.2000", "18.9000", false},
    {103, 1, "FLUIDO DE FREIO DOT4 500ML", "UN", "38190000", "789100000103", "14.8000", "24.9000", false},
    {201, 2, "FILTRO DE OLEO", "UN", "84212300", "789100000201", "22.0000", "39.9000", false},
    {202, 2, "FILTRO DE AR", "UN", "84213100", "789100000202", "30.0000", "54.9000", false},
    {301, 3, "ADITIVO PARA RADIADOR 1L", "UN", "38200000", "789100000301", "12.4000", "21.9000", true},
    {302, 3, "AGUA MINERAL 500ML", "UN", "22011000", "789100000302", "1.2000", "3.5000", true},
    {303, 3, "LAVAGEM SIMPLES", "SRV", "00000000", "", "0.0000", "40.0000", false},
    // Freight: bought with the freight bills of purchases, charged on deliveries to customers.
    {305, 3, "FRETE E ENTREGA", "SRV", "00000000", "", "0.0000", "15.0000", false},
    // Sold by the shop's scale: its labels carry the key 0304 and the amount (2 0304 00045 90 x).
    {304, 3, "QUEIJO MUSSARELA KG", "KG", "04061010", "304", "28.0000", "45.9000", true},
};

struct TanqueDemo {
    int empresa;
    int numero;
    const char* combustivel;
    int capacidade;
};

const TanqueDemo kTanques[] = {
    {1, 1, "G ", 15000}, {1, 2, "GA", 10000}, {1, 3, "A ", 15000}, {1, 4, "AA", 10000},
    {1, 5, "D ", 15000}, {1, 6, "DA", 10000},
    {2, 1, "G ", 15000}, {2, 2, "GA", 10000}, {2, 3, "A ", 10000}, {2, 4, "AA", 10000},
    {2, 5, "D ", 30000}, {2, 6, "DA", 20000}, {2, 7, "D ", 30000},
};

struct BicoDemo {
    int empresa;
    int codigo;
    int ilha;
    int tanque;
};

// The road station sells more diesel: two tanks of it and a third island.
const BicoDemo kBicos[] = {
    {1, 1, 1, 1}, {1, 2, 1, 2}, {1, 3, 1, 3}, {1, 4, 1, 4},
    {1, 5, 2, 1}, {1, 6, 2, 2}, {1, 7, 2, 5}, {1, 8, 2, 6},
    {2, 1, 1, 1}, {2, 2, 1, 2}, {2, 3, 1, 3}, {2, 4, 1, 4},
    {2, 5, 2, 5}, {2, 6, 2, 6}, {2, 7, 3, 7}, {2, 8, 3, 6},
};

// A nozzle's totalizer where the demo's week begins.
Currency leituraInicialDaSemana(int bico) { return Currency(100000 * bico + 12345); }

// The first day of the first station's pump movement before the week: the day before the last
// of the month before the previous one, so the reports of the previous month find the day before
// their range.
QDate inicioDoMes()
{
    const QDate hoje = kvt::clock::today();
    return QDate(hoje.year(), hoje.month(), 1).addMonths(-1).addDays(-2);
}

// The litres a nozzle of the first station sold in a period of the demo's week (day 0 to 6).
Currency litrosDoTurno(int bico, int dia, int periodo) { return Currency(180 + (bico * 37 + dia * 53 + periodo * 29) % 420); }

const ProdutoDemo& produtoDemo(int codigo)
{
    for (const ProdutoDemo& d : kProdutos)
        if (d.codigo == codigo) return d;
    return kProdutos[0];
}

// The first tank of a station that keeps a fuel (0 when none does).
int tanqueDoCombustivel(int empresa, const QString& tipo)
{
    for (const TanqueDemo& t : kTanques)
        if (t.empresa == empresa && QString::fromLatin1(t.combustivel) == tipo) return t.numero;
    return 0;
}

const char* combustivelDoTanque(int empresa, int tanque)
{
    for (const TanqueDemo& t : kTanques)
        if (t.empresa == empresa && t.numero == tanque) return t.combustivel;
    return nullptr;
}

struct ProgramaDemo {
    int codigo;
    const char* tipo;
    const char* menu;
    const char* interno;
    int nivelMaximo;   // the users of this level and above (lower numbers) get the item
};

// Items of the Cadastro menu go to the master-data program whatever their name; the others
// are screens of this program, except the forecourt cash desk of the companion program.
const ProgramaDemo kProgramas[] = {
    {1, "CA", "Clientes", "CadastroCliente", 5},
    {2, "CA", "Produtos", "CadastroProduto", 5},
    {3, "CA", "Funcionários", "CadastroFuncionario", 3},
    {4, "CA", "Combustíveis", "CadastroCombustivel", 3},
    {5, "CA", "Bicos", "CadastroBomba", 3},
    {6, "CA", "Usuários", "CadastroUsuario", 2},
    {20, "CO", "Produtos", "consulta_produto", 5},
    {21, "CO", "Cupons Fiscais", "consulta_movimento_cupom_fiscal", 4},
    {22, "CO", "Mapa Resumo", "consulta_mapa_resumo", 3},
    {23, "CO", "Contas à Pagar", "consulta_contas_pagar", 3},
    {24, "CO", "Baixa de Contas à Pagar", "consulta_baixa_contas_pagar", 3},
    {25, "CO", "Movimento Bancário", "consulta_movimento_bancario", 3},
    {29, "CO", "Super Consulta", "super_consulta", 2},
    {40, "GR", "Venda de Combustíveis Mensal", "grafico_venda_combustivel_mensal", 3},
    {41, "GR", "Venda de Combustíveis Anual", "grafico_venda_combustivel_anual", 3},
    {42, "GR", "Despesas Mensal", "grafico_despesa_mensal", 2},
    {43, "GR", "Despesas Anual", "grafico_despesa_anual", 2},
    {60, "MO", "Cupom Fiscal", "movimento_cupom_fiscal", 4},
    {61, "MO", "Movimento de Bombas", "movimento_bomba", 5},
    {62, "MO", "Caixa de Pista", "MovimentoCaixaPista", 4},
    {63, "MO", "Entrada de Combustíveis", "mov_entrada_combustiveis", 5},
    {73, "MO", "Pedido de Combustíveis", "movimento_pedido_combustivel", 3},
    {700, "RE", "Emissão do L.M.C.", "frm_emissao_lmc", 3},
    {701, "RE", "L.M.C. (Impressora Matricial)", "emissao_lmc_matricial", 3},
    {702, "RE", "Termos de Abertura e Encerramento do L.M.C.", "lst_lmc_abertura", 3},
    {710, "RE", "Perda x Sobra do L.M.C.", "lst_perda_sobra", 3},
    {712, "RE", "Vendas do L.M.C. x E.C.F.", "lst_vendas_lmc_ecf", 3},
    {711, "CO", "Consulta Dados do L.M.C.", "consulta_lmc", 3},
    {720, "MO", "Processamento de Custo de Combustível", "processamento_custo_combustivel", 3},
    {721, "MO", "Processamento de Estoque de Combustível", "processamento_estoque_combustivel", 3},
    {722, "RE", "Cálculo de Preço Médio", "EmissaoCalculoPrecoMedio", 3},
    {64, "MO", "Movimento do Caixa", "movimento_caixa", 5},
    {870, "MO", "Falta de Caixa", "movimento_falta_caixa", 5},
    {871, "MO", "Despesas do Caixa", "movimento_despesa_caixa", 5},
    {872, "MO", "Vales do Caixa", "movimento_vale_caixa", 5},
    {873, "MO", "Histórico do Caixa", "movimento_historico", 5},
    {874, "RE", "Falta de Caixa / Vales de Funcionários", "lst_falta_caixa", 4},
    {830, "RE", "Fluxo do Caixa", "EmissaoFluxoCaixa", 3},
    {65, "MO", "Mapa Resumo", "movimento_mapa_resumo", 3},
    {66, "MO", "Importa / Exporta Mapa Resumo", "importa_exporta_mapa_resumo", 3},
    {760, "MO", "Exporta / Importa Dados", "exporta_importa", 2},
    {900, "MO", "Gera Arquivo para o Sintegra", "GeraArquivoSintegra", 2},
    {901, "MO", "Envia Email", "envia_email", 2},
    {67, "MO", "Alteração de Senha", "AlteracaoSenha", 5},
    {69, "MO", "Cupom Fiscal Automação", "movimento_cupom_fiscal_auto", 4},
    {70, "MO", "Nota Fiscal ao Consumidor Eletrônica", "Movimento_Nfce_Auto", 4},
    {71, "MO", "Contas à Pagar", "mov_contas_pagar", 3},
    {72, "MO", "Baixa de Contas à Pagar", "baixa_contas_pagar", 3},
    {520, "MO", "Óleos/Filtros e Diversos", "movimento_oleo_diverso", 4},
    {521, "CO", "Movimento de Óleos/Diversos", "consulta_movimento_oleo", 5},
    {522, "RE", "Movimento de Diversos (Óleo/Borr.)", "emissao_movimento_lubrificante", 4},
    {523, "MO", "Entrada de Produtos", "movimento_entrada_produto", 5},
    {524, "MO", "Transferência de Produtos", "movimento_saida_transferencia_produto", 4},
    {525, "CO", "Estoque", "ConsultaEstoque", 5},
    {526, "RE", "Entradas de Produtos", "lst_entrada_produto", 3},
    {527, "RE", "Entradas de Produtos (Conferência)", "lst_entrada_produto_conferencia", 3},
    {528, "RE", "Inventário de Produtos", "lst_inventario_produto", 3},
    {610, "RE", "Análise de Vendas dos Funcionários", "emissao_analise_vendas_funcionarios", 3},
    {611, "RE", "Análise da Venda de Produtos", "emissao_analise_venda_produto", 3},
    {612, "RE", "Livro de Preço Diferenciado", "EmissaoLivroPrecoDiferenciado", 3},
    {613, "RE", "Análise do Inventário", "emissao_analise_inventario", 3},
    {614, "RE", "Venda Lubrificante x Cupom Fiscal", "lstComparaCupomLubrif", 3},
    {615, "RE", "Análise do Giro de Estoque", "emissao_analise_giro_estoque", 3},
    {616, "RE", "Estoque Médio", "lst_estoque_medio", 3},
    {617, "RE", "Planilha de Produtos", "emissao_planilha_produtos", 4},
    {630, "MO", "Processamento de Estoque", "processamento_estoque", 3},
    {631, "MO", "Processamento de Estoque Fiscal", "processamento_estoque_fiscal", 3},
    {632, "MO", "Encerramento do Inventário", "pro_encerramento_inventario", 3},
    {633, "MO", "Processamento de Custo de Produtos", "processamento_custo_produto", 3},
    {634, "RE", "Movimentação do Estoque", "lst_movimentacao_estoque", 3},
    {635, "RE", "Análise da Movimentação do Estoque", "EmissaoAnaliseMovEstoque", 3},
    {460, "RE", "Contas à Pagar Especial", "lst_contas_pagar2", 3},
    {461, "RE", "Contas à Pagar", "lst_contas_pagar", 3},
    {462, "RE", "Contas à Pagar por Fornecedor", "lst_contas_a_pagar_fornecedor", 3},
    {463, "RE", "Baixas de Contas à Pagar por Fornecedor", "lst_baixa_contas_a_pagar_fornecedor", 3},
    {464, "RE", "Baixa dos Vencimentos", "lst_baixa_pagar", 3},
    {465, "RE", "Contas à Pagar (Conferência)", "emissao_conta_pagar_conferencia", 3},
    {466, "RE", "Extrato Bancário", "lst_extrato_bancario", 3},
    {467, "RE", "Plano de Contas", "emissao_plano_conta", 3},
    {468, "RE", "Contas à Pagar Especial (Epson)", "lst_contas_pagar_especial", 3},
    {470, "MO", "Emissão de Cheques", "frm_emissao_cheques_folhas", 3},
    {471, "CO", "Cheques (Avulso)", "consulta_cheque_folha", 3},
    {472, "RE", "Relação dos Cheques (Avulso)", "relatorio_cheque_folha", 3},
    {473, "MO", "Emissão de Cheques (Formulário)", "emissao_cheque_formulario", 3},
    {474, "RE", "Listagem dos Cheques (Formulário)", "listagem_cheque_formulario", 3},
    {475, "RE", "Recibos dos Cheques (Folhas)", "frm_emissao_recibo_folhas", 3},
    {476, "RE", "Recibos dos Cheques (Formulário)", "frm_emissao_recibo_formulario", 3},
    {80, "RE", "Movimento de Bombas", "emissao_movimento_bomba", 5},
    {81, "RE", "Caixa de Pista", "emissao_caixa_pista", 4},
    {880, "RE", "Movimento do Caixa", "EmissaoMovimentoCaixa", 3},
    {940, "RE", "Movimentação Diária", "emissao_movimentacao_diaria", 3},
    {941, "RE", "Movimento da Digitação", "emissao_movimento_digitacao", 3},
    {950, "RE", "Caixa Simplificado", "emissao_caixa_simplificado", 4},
    {951, "RE", "Análise da Movimentação dos Postos", "emissao_analise_movimentacao_postos", 3},
    {952, "RE", "Resumo da Movimentação dos Postos", "emissao_resumo_movimentacao_postos", 3},
    {953, "RE", "Análise Geral dos Postos", "emissao_analise_geral", 3},
    {954, "RE", "Balanço", "emissao_balanco", 3},
    {82, "RE", "Preços de Combustíveis", "emissao_preco_combustivel", 3},
    {83, "RE", "Resumo do L.M.C.", "lst_resumo_lmc", 3},
    {84, "RE", "Auditoria", "lst_auditoria", 2},
    {92, "RE", "Vendas de Cupom Fiscal", "lst_venda_cupom", 3},
    {93, "RE", "Resumo da Venda de Cupom Fiscal", "EmissaoResumoCupomFiscal", 3},
    {85, "RE", "Mapa Resumo", "emissao_mapa_resumo", 3},
    {86, "RE", "Mapa Resumo (Correção)", "EmissaoMapaResumoCorrecao", 3},
    {87, "RE", "Memória Fiscal", "emissao_memoria_fiscal", 3},
    {88, "RE", "Log do ECF", "visualizador_log", 3},
    {89, "RE", "Demonstração dos Encerrantes", "lst_demonstracao_encerrante", 3},
    {90, "RE", "Medida de Tanques", "emissao_medida_tanque", 3},
    {91, "RE", "Tabela de Medida de Tanques", "emissao_tabela_medida_tanque", 3},
    {96, "RE", "Entrada de Combustíveis", "lst_entrada_combustivel", 5},
    {150, "MO", "Folha de Pagamento", "movimento_folha", 3},
    {151, "CO", "Folha de Pagamento", "consulta_movimento_folha", 3},
    {152, "RE", "Recibos da Folha de Pagamento", "emissao_recibo_folha_pagamento", 3},
    {153, "RE", "Resumo da Folha de Pagamento", "emissao_resumo_folha_pagamento", 3},
    {154, "RE", "GPS", "emissao_grps", 3},
    {155, "RE", "R.P.A.", "emissao_rpa", 3},
    {156, "RE", "Recibo de Funcionário", "emissao_recibo", 3},
    {157, "RE", "Kit de Documentos de Funcionário", "emissao_kit_documento_funcionario", 3},
    {158, "RE", "Recibo de Cesta Básica", "emissao_cesta_basica", 3},
    {159, "RE", "Recibo de Vale Transporte", "emissao_vale_transporte", 3},
    {160, "RE", "Quadro de Funcionários", "lst_quadro_funcionario", 3},
    {161, "CO", "Quadro de Funcionários", "consulta_quadro_funcionario", 3},
    {162, "RE", "Funcionário (Ficha Individual)", "emissao_funcionario_ficha", 3},
    {163, "RE", "Funcionários por Empresa", "emissao_funcionario", 3},
    {340, "MO", "Faltas de Funcionários", "movimento_falta_funcionario", 3},
    {341, "RE", "Faltas dos Funcionários", "lst_falta_funcionario", 3},
    {342, "MO", "Advertências e Suspensões", "movimento_advertencia_suspencao", 3},
    {343, "RE", "Advertência", "emissao_advertencia", 3},
    {344, "RE", "Suspensão", "emissao_suspencao", 3},
    {300, "MO", "Calcula Quantidade de Litros", "calc_litro", 4},
    {301, "MO", "Cancelamento de Ítem do Cupom Fiscal", "CancelamentoItemCupom", 4},
    {360, "MO", "Informa Placa e KM de Veículo", "InformaPlacaKM", 4},
    {361, "MO", "Tipo de Cartão", "frm_tipo_cartao", 4},
    {450, "CO", "Últimas Vendas da Conveniência", "ConsultaUltimasVendasConveniencia", 4},
    {451, "MO", "Venda de Conveniência", "MovimentoVendaConveniencia2", 5},
    {452, "MO", "Pedido de Compra", "movimento_venda_conveniencia", 5},
    {453, "CO", "Produtos por Código de Barra", "ConsultaProdutoCodigoBarra", 5},
    {454, "MO", "Cancelamento de Ítem de Conveniência", "CancelamentoItemConveniencia", 4},
    {455, "MO", "Justificativa", "MovimentoJustificativa", 4},
    {456, "MO", "Cancelamento de Pedido de Compra", "cancelamento_venda_conveniencia", 4},
    {457, "RE", "Cupom Complementar (Conveniência)", "emissao_cupom_complementar_conv", 3},
    {458, "RE", "Vendas de Conveniência", "lst_venda_conveniencia", 3},
    {459, "RE", "Cupom Complementar", "emissao_cupom_complementar", 3},
    {600, "CO", "Movimento de Bombas", "consulta_movimento_bomba", 5},
    {603, "MO", "Aferição/Devolução/Transferência", "movimento_afericao", 5},
    {604, "MO", "Medição de Combustíveis", "movimento_medicao_combustivel", 5},
    {605, "MO", "Medição de Combustíveis pela Régua", "MovimentoMedicaoCombustivelRegua", 5},
    {606, "MO", "Movimento do Encerrante Atual", "MovEncerranteAtual", 5},
    {601, "CO", "Aferição/Transferência", "consulta_movimento_afericao", 5},
    {602, "CO", "Medição de Combustíveis", "consulta_medicao_combustiveis", 5},
    {620, "MO", "Liberação da Digitação", "config_liberacao_caixa", 4},
    {621, "MO", "Composição do Caixa", "movimento_composicao_caixa", 5},
    {622, "CO", "Composição do Caixa", "consulta_movimento_composicao_caixa", 5},
    {623, "CO", "Movimento do Caixa", "consulta_movimento_caixa", 5},
    {801, "MO", "Baixa de Notas de Abastecimento", "baixa_nota_abastecimento", 3},
    {802, "MO", "Baixa de Notas de Abastecimento p/ Período", "baixa_nota_abastecimento_periodo", 3},
    {805, "CO", "Notas de Abastecimento por Cliente", "consulta_nota_cliente", 4},
    {806, "CO", "Notas de Abastecimento por Conveniado", "consulta_nota_conveniado", 4},
    {803, "CO", "Baixas de Notas de Abastecimento", "consulta_baixa_nota", 3},
    {804, "CO", "Movimento de Notas de Abastecimento", "consulta_movimento_nota", 3},
    {807, "RE", "Emissão dos Clientes", "lst_cliente", 4},
    {831, "RE", "Emissão dos Clientes Conveniados", "lst_cliente_conveniado", 4},
    {832, "RE", "Venda por Cliente", "emissao_venda_cliente", 4},
    {833, "RE", "Notas de Abastecimento/Duplicata", "lst_nota_cliente_geral", 4},
    {834, "RE", "Análise das Notas de Abastecimento", "EmissaoAnaliseNotaAbast", 4},
    {835, "RE", "Carta Frete", "EmissaoCartaFrete", 4},
    {836, "RE", "Notas de Abastecimento por Convênio", "lst_nota_abastecimento_convenio", 4},
    {837, "RE", "Notas de Abastecimento por Emissão", "lst_nota_cliente_emissao", 4},
    {838, "RE", "Notas p/ Cliente", "emissao_nota_cliente", 4},
    {839, "RE", "Notas p/ Cliente (Matricial)", "emissao_nota_cliente_matricial", 4},
    {808, "MO", "Movimento das Duplicatas à Receber", "movimento_duplicata_receber", 3},
    {809, "MO", "Baixa de Duplicatas à Receber", "baixa_duplicata_receber", 3},
    {810, "RE", "Relação de Duplicatas à Receber", "lst_duplicata_receber", 3},
    {811, "RE", "Relação de Duplicatas Pagas", "lst_duplicata_paga", 3},
    {812, "RE", "Impressão de Duplicatas", "lst_impressao_duplicata", 3},
    {813, "MO", "Desconto Personalizado", "movimento_desconto_personalizado", 3},
    {814, "MO", "Desconto de Grupo de Cliente", "movimento_desconto_grupo_cliente", 3},
    {815, "MO", "Previsão de Venda à Prazo", "movimento_previsao_venda_prazo", 3},
    {816, "CO", "Desconto Personalizado", "consulta_movimento_desconto_personalizado", 3},
    {820, "MO", "Movimentação do Cartão de Crédito", "movimento_cartao_credito", 4},
    {821, "MO", "Baixa de Cartão de Crédito", "baixa_cartao", 3},
    {822, "CO", "Movimento de Cartão de Crédito", "consulta_movimento_cartao", 4},
    {823, "RE", "Emissão dos Cartões de Crédito", "lst_movimento_cartao", 4},
    {824, "RE", "Resumo das Vendas de Cartão de Crédito", "EmissaoResumoVendaCartao", 3},
    {825, "RE", "Análise das Vendas c/ Cartão de Crédito", "emissao_analise_venda_cartao", 3},
    {480, "MO", "Cheques Pré-Datados", "movimento_cheque", 5},
    {481, "MO", "Cheques à Vista", "movimento_cheque_avista", 5},
    {482, "CO", "Cheques Pré-Datados", "consulta_cheque", 5},
    {483, "CO", "Cheques à Vista", "consulta_cheque_avista", 5},
    {484, "MO", "Baixa de Cheques", "baixa_cheque", 3},
    {485, "MO", "Baixa de Cheque (Individual)", "baixa_cheque_individual", 3},
    {486, "MO", "Cheques Devolvidos", "movimento_cheque_devolvido", 5},
    {487, "MO", "Baixa de Cheque Devolvido", "movimento_cheque_devolvido_baixado", 3},
    {488, "MO", "Baixa de Cheque Devolvido Descontado", "baixa_cheque_devolvido_descontado", 3},
    {489, "MO", "Cheques em Cobrança", "movimento_cheque_cobranca", 3},
    {490, "RE", "Relação dos Cheques em Cobrança", "relatorio_cheque_cobranca", 3},
    {491, "RE", "Relação dos Cheques Baixados", "lst_cheque_baixados", 3},
    {492, "CO", "Cheques Baixados", "consulta_cheque_baixado", 3},
    {493, "CO", "Cheques Devolvidos", "consulta_cheque_devolvido", 3},
    {494, "CO", "Baixas de Cheques Devolvidos", "consulta_cheque_devolvido_baixado", 3},
    {495, "CO", "Cheques Devolvidos Descontados", "consulta_baixa_cheque_devolvido_descontado", 3},
    {496, "CO", "Cheques em Cobrança", "consulta_cheque_cobranca", 3},
    {531, "RE", "Cheques Pré-Datados", "lst_cheque", 3},
    {532, "RE", "Cheques para Depósito", "lst_cheque_avista", 3},
    {533, "RE", "Cheques Devolvidos", "lst_cheque_devolvido", 3},
    {534, "RE", "Baixa de Cheques Devolvidos", "lst_baixa_cheque_devolvido", 3},
    {535, "RE", "Cheques Devolvidos Descontados", "lst_baixa_cheque_devolvido_descontado", 3},
    {536, "RE", "Sumário p/ Depósito Bancário", "lst_cheque_deposito_bancario", 3},
    {537, "MO", "Disquete para Depósito Bancário", "gera_disquete_deposito", 3},
    {538, "RE", "Borderô de Depósito (Custódia)", "lst_bordero_deposito", 3},
    {539, "RE", "Borderô de Depósito (À Vista)", "lst_bordero_deposito_avista", 3},
    {540, "RE", "Clientes (Cheque)", "emissao_cliente_cheque", 3},
};

const std::pair<int, const char*> kOperacoes[] = {
    {1, "Abertura de Tela"}, {2, "Novo"}, {3, "Alterar"}, {4, "Excluir"}, {5, "Pesquisa"},
    {6, "Visualizar"}, {7, "Imprimir"}, {8, "Envio por E-mail"}, {9, "Cancelar"},
    {10, "Confirmação"}, {11, "Fechamento de Tela"}, {12, "Primeiro Registro"},
    {13, "Registro Anterior"}, {14, "Próximo Registro"}, {15, "Último Registro"},
    {16, "Entrada no Sistema"}, {17, "Senha Inválida"}, {18, "Baixa"}, {19, "Extorno de Baixa"},
    {20, "Senha Atual Confirmada"}, {21, "Escolha da Empresa"}, {22, "Aviso"},
    {23, "Função do Operador"}, {24, "Atualização de Preços do Cartão"}, {25, "Evento do Cupom"},
    {26, "Processamento Automático"}, {28, "Encerrantes e Fechamento de Turno"},
    {31, "Abastecimento da Automação"}, {32, "Início do Programa"},
    {33, "Diferença no Cupom Complementar"},
};

struct FuncionarioDemo {
    int empresa;
    int codigo;
    const char* nome;
    const char* cargo;
    const char* cpfBase;
    int periodo;
    int usuario;
    const char* salario;
};

const FuncionarioDemo kFuncionarios[] = {
    {1, 1, "JOAO BATISTA MOREIRA", "FRENTISTA", "123456789", 1, 4, "1850.0000"},
    {1, 2, "MARIA APARECIDA SOUZA", "CAIXA", "234567891", 1, 5, "2100.0000"},
    {1, 3, "CARLOS EDUARDO LIMA", "GERENTE", "345678912", 1, 3, "4200.0000"},
    {1, 4, "ANA PAULA FERREIRA", "FRENTISTA", "456789123", 2, 0, "1850.0000"},
    {2, 1, "PEDRO HENRIQUE ALVES", "FRENTISTA", "567891234", 1, 4, "1850.0000"},
    {2, 2, "LUCAS OLIVEIRA SANTOS", "FRENTISTA", "678912345", 2, 0, "1850.0000"},
    {2, 3, "JULIANA COSTA RIBEIRO", "CAIXA", "789123456", 1, 5, "2100.0000"},
};

struct ClienteDemo {
    int codigo;
    int empresa;
    const char* razao;
    const char* cnpjBase;   // empty for a person
    const char* cpfBase;
    const char* endereco;
    const char* bairro;
    const char* cidade;
    int vencimento;
    bool notaAbastecimento;
    const char* limiteCredito = nullptr;   // credit control with this limit; none without it
};

const ClienteDemo kClientes[] = {
    {1, 1, "TRANSPORTADORA RIO VERDE LTDA", "223334440001", "", "RUA 10, 250", "SETOR OESTE", "GOIANIA", 1, true},
    // Buys on credit notes under control: a "5 - Nota Vinculada" sale writes its notes to be billed.
    {2, 1, "AUTO ESCOLA CENTRAL LTDA", "334445550001", "", "AV. GOIAS, 800", "CENTRO", "GOIANIA", 2, true, "8000.00"},
    {3, 1, "JOSE CARLOS PEREIRA", "", "891234567", "RUA 7, 45", "SETOR SUL", "GOIANIA", 1, false},
    {4, 2, "FAZENDA BOA ESPERANCA", "445556660001", "", "RODOVIA GO-330, KM 5", "ZONA RURAL", "ANAPOLIS", 2, true},
    {5, 2, "COOPERATIVA AGRICOLA DO VALE", "556667770001", "", "AV. BRASIL, 3200", "JUNDIAI", "ANAPOLIS", 1, true},
};

// The station whose pumps talk to the automation program (the pump stand-in plays its fuellings).
constexpr int kEmpresaAutomatizada = 1;

// The island a nozzle's movement and cash entries are kept under: the automation posts every
// nozzle of its station as island 1 (one forecourt cash), the typed station each at its own.
int ilhaDoCaixa(const BicoDemo& b) { return b.empresa == kEmpresaAutomatizada ? 1 : b.ilha; }

struct EcfDemo {
    int numero;
    int ilha;
    const char* ip;
    const char* serie;
    const char* descricao;
};

// Each sale screen sells on its own ECF code: the typed-items screen's printer is found by this
// computer's address, the automation screen's is the workstation's "Serie ECF", the NFC-e screen's
// is named under its own key ("Serie ECF " + the screen's name), so its coupon numbers never meet
// the automation printer's.
const EcfDemo kEcfs[] = {
    {1, 1, "127.0.0.1", "BE050975610000000001", "ECF DO CUPOM DIGITADO"},
    {2, 2, "", "BE050975610000012345", "ECF DA AUTOMACAO"},
    {3, 2, "", "BE050975610000054321", "ECF DA NFC-E"},
};

// The card register: credit cards due in 30 days, debit cards the next day.
struct CartaoDemo {
    int codigo;
    const char* nome;
    const char* taxa;
    int dias;
};
const CartaoDemo kCartoes[] = {
    {1, "VISA CREDITO", "3.20", 30},        {2, "VISA DEBITO", "1.60", 1},
    {3, "REDECARD CREDITO", "3.10", 30},    {4, "REDECARD DEBITO", "1.50", 1},
    {5, "AMERICAN EXPRESS CREDITO", "3.90", 30}, {6, "ELO CREDITO", "3.00", 30},
    {7, "ELO DEBITO", "1.40", 1},
};
// The first brands of the register, those the forecourt reports list card by card.
constexpr int kCartoesListados = 4;

// The till password of an employee who works the cash desk: his code four times.
QString senhaCaixa(int codigo) { return QString(4, QChar(u'0' + codigo % 10)); }

// Restores the drive root of the process when the installer is done with it.
class RaizTemporaria {
public:
    explicit RaizTemporaria(const QString& root) : anterior_(kvt::paths::root()) { kvt::paths::setRoot(root); }
    ~RaizTemporaria() { kvt::paths::setRoot(anterior_); }
private:
    QString anterior_;
};

// The program's posting routines work on the run's connection, company and user: while a posting
// runs they are the installer's.
class ComoEstacao {
public:
    ComoEstacao(db::cConexao& con, int empresa, int usuario)
        : conexao_(gConexao), empresa_(gEmpresa), usuario_(gUsuario)
    {
        gConexao = &con;
        gEmpresa = empresa;
        gUsuario = usuario;
    }
    ~ComoEstacao()
    {
        gConexao = conexao_;
        gEmpresa = empresa_;
        gUsuario = usuario_;
    }
    ComoEstacao(const ComoEstacao&) = delete;
    ComoEstacao& operator=(const ComoEstacao&) = delete;
private:
    db::cConexao* conexao_;
    int empresa_, usuario_;
};

class Instalador {
public:
    explicit Instalador(db::cConexao& con) : con_(con) {}

    // A posting routine's messages become the installer's failure.
    template <class Avisos>
    bool avisou(const Avisos& avisos, const QString& oque)
    {
        QStringList textos;
        for (const auto& a : avisos) textos << a.texto;
        erro_ = QStringLiteral("Não foi possível lançar %1: %2").arg(oque, textos.join(QStringLiteral("; ")));
        return false;
    }

    // Each row through its own class's insert (the numbering, the retries and the guards the
    // screens get), not the bare row insert of the record base.
    template <class R>
    bool grava(R& r, const QString& oque)
    {
        bool incluiu = false;
        if constexpr (std::is_same_v<R, cEntradaCombustivel>)
            incluiu = r.Incluir(r.Ordem > 0);   // an order given is kept, else the next of the invoice
        else
            incluiu = r.Incluir();
        if (incluiu) return true;
        erro_ = QStringLiteral("Não foi possível incluir %1 (%2): %3").arg(oque, r.Tabela(), con_.lastError());
        return false;
    }

    // A payable entered as the payables screen enters it: stored under the next registry number
    // with its cash-book entry of the issue date.
    bool contaAPagar(cContasPagar& c)
    {
        ComoEstacao estacao(con_, c.Empresa, 3);
        kvt::payables::Avisos avisos;
        if (!kvt::payables::GravaContaPagar(c, true, QDate(), 0, kvt::payables::FornecedorDe(c.Empresa, c.CodigoFornecedor), avisos) ||
            c.NumeroMovimentoCaixa <= 0)
            return avisou(avisos, QStringLiteral("a conta a pagar %1").arg(c.NumeroDocumento));
        return true;
    }

    // A fuelling note as the till writes it at the closing of its coupon paid on note: the coupon
    // line's "NOTA ABASTECIMENTO" entry in the forecourt cash of its shift and island, then the
    // note under that entry's number. A note of a coupon the demo does not hold is posted from
    // the line the note describes.
    bool notaDoCupom(cMovimentoNotaAbastecimento& n, const cMovimentoCupomFiscal* doCupom = nullptr)
    {
        ComoEstacao estacao(con_, n.Empresa, 4);
        cCliente cliente(&con_);
        cliente.LocalizarCodigo(n.CodigoCliente);
        cMovimentoCupomFiscal linha(&con_);
        linha.Empresa = n.Empresa;
        linha.CodigoEcf = n.CodigoEcf;
        linha.NumeroCupom = n.NumeroCupom;
        linha.Data = linha.DataCupom = n.DataAbastecimento;
        linha.Ordem = n.Ordem;
        linha.Periodo = n.Periodo;
        linha.CodigoCliente = n.CodigoCliente;
        linha.CodigoProduto = n.CodigoProduto2;
        linha.Quantidade = n.Quantidade;
        linha.ValorUnitario = n.ValorUnitario;
        linha.ValorTotal = n.ValorTotal;
        kvt::pos_services::ContextoVenda ctx;
        ctx.ilha = n.Ilha;
        ctx.tipoMovimento = n.TipoMovimento.toInt();
        ctx.codigoEcf = n.CodigoEcf;
        kvt::pos_services::LancamentoCaixa l;
        l.data = n.DataAbastecimento;
        l.periodo = n.Periodo.toInt();
        l.tipo = QStringLiteral("NotaAbastecimento");
        l.linha = doCupom ? doCupom : &linha;
        l.codigoCliente = n.CodigoCliente;
        l.nomeCliente = cliente.RazaoSocial;
        kvt::pos_services::Avisos avisos;
        n.NumeroMovimentoCaixa = kvt::pos_services::IncluiMovimentoCaixa(ctx, l, &avisos);
        if (n.NumeroMovimentoCaixa <= 0) return avisou(avisos, QStringLiteral("a nota %1").arg(n.NumeroNota));
        return grava(n, QStringLiteral("a nota ") + QString::number(n.NumeroNota));
    }

    // A post-dated cheque typed on the cheque screen: posted to the forecourt cash of its shift and
    // island, then stored under that entry's number.
    bool chequeDaPista(cMovimentoCheque& c)
    {
        ComoEstacao estacao(con_, c.Empresa, 3);
        kvt::cheques::ChequeCaixa caixa;
        caixa.emissao = c.DataEmissao;
        caixa.vencimento = c.DataVencimento;
        caixa.periodo = c.Periodo.toInt();
        caixa.ilha = c.NumeroIlha;
        caixa.tipoMovimento = c.TipoMovimento;
        caixa.valor = c.Valor;
        caixa.numeroCheque = c.NumeroCheque;
        caixa.conta = c.NumeroConta;
        caixa.emitente = c.Emitente;
        caixa.usuario = 3;
        kvt::cheques::Avisos avisos;
        c.NumeroMovimentoCaixa = kvt::cheques::IncluiMovimentoCaixa(c.Empresa, caixa, avisos);
        if (c.NumeroMovimentoCaixa <= 0) return avisou(avisos, QStringLiteral("o cheque %1").arg(c.NumeroCheque));
        return grava(c, c.Emitente);
    }

    // A shift's cash composition as the composition screen saves it: posted to the company cash
    // book (its lines of cash, coins, expenses and at-sight cheques, the shift's sales of its cash
    // type), then each line stored under its entry's number. `linhas`: kind code and amount.
    bool compoe(int empresa, const kvt::cash::ChaveComposicao& chave, int funcionario, const std::vector<std::pair<int, Currency>>& linhas)
    {
        ComoEstacao estacao(con_, empresa, 3);
        if (!kvt::cash::TravaComposicoes()) {
            erro_ = QStringLiteral("Não foi possível travar as composições de caixa: %1").arg(con_.lastError());
            return false;
        }
        std::vector<kvt::cash::LinhaComposicao> grade;
        for (const auto& [codigo, quanto] : linhas) {
            cComposicaoCaixa c(&con_);
            if (quanto <= Currency()) continue;
            if (!c.LocalizarCodigo(codigo)) {
                erro_ = QStringLiteral("A composição %1 não está cadastrada.").arg(codigo);
                return false;
            }
            grade.push_back({codigo, c.Nome, quanto, 0});
        }
        cMovimentoBomba bomba(&con_);
        bomba.setTabela(QStringLiteral("Movimento_Bomba"));
        const kvt::cash::LancamentoComposicao l = kvt::cash::LancaComposicao(chave, grade, bomba);
        if (!l.avisos.empty()) {
            QStringList textos;
            for (const auto& a : l.avisos) textos << a.texto;
            erro_ = QStringLiteral("Não foi possível lançar a composição do caixa: %1").arg(textos.join(QStringLiteral("; ")));
            return false;
        }
        for (size_t i = 0; i < grade.size(); ++i) {
            cMovimentoComposicaoCaixa m(&con_);
            m.Empresa = empresa;
            m.Data = chave.data;
            m.Periodo = chave.periodo;
            m.NumeroIlha = chave.ilha;
            m.TipoMovimento = chave.tipoMovimento;
            m.CodigoFuncionario = funcionario;
            m.CodigoComposicao = grade[i].codigo;
            m.Valor = grade[i].valor;
            m.NumeroMovimentoCaixa = l.numeros[i];
            if (!grava(m, QStringLiteral("a composição do caixa de %1").arg(chave.data.toString(QStringLiteral("dd/MM/yyyy")))))
                return false;
        }
        return true;
    }

    bool preenche()
    {
        return empresas() && usuarios() && programasEMenus() && operacoes() && configuracoes() &&
               vencimentos() && produtos() && combustiveis() && tanquesEBicos() && funcionarios() && clientes() &&
               ecfsDasTelasDeVenda() && tabelasFiscais() && estoques() && entradasProdutos() && comprasMesAnterior() && liberacoesDigitacao() &&
               parametrosVenda() && contasPagar() && chequesEmitidos() && chequesRecebidos() && folhaPagamento() && cartoesCredito() &&
               cartoesReceber() && movimentoBombas() &&
               composicaoTurno() && vendasConveniencia() && diasConveniencia() && lancamentosConveniencia() &&
               notasAbastecimento() && precosCombinados() && previsoesVendaPrazo() && semanaDoCaixaDaPista() && analisesDeVendas() &&
               caixasDaPista() &&
               movimentoBombasMesAnterior() && leiturasDaSemana() && cuponsDoMesAnterior() && cuponsDaSemana() &&
               mapasResumo() && movimentacaoDiaria() && composicoesDosTurnos() && comprasAntesDoPrimeiroMes() &&
               processamentoEstoque() &&
               inventarioCombustivel() && estoqueDosCombustiveis() &&
               // Last: every record of the cash set is there.
               transfereLmc();
    }

    // A tank measured each morning from `de` over `dias` days and the morning after them: each
    // morning's stock is the day before's with that day's deliveries in (`entregue` on the first
    // day came already), what its pumps sold out (`vendido`) and a loss or surplus of a few whole
    // litres, as the measurement screens take it. A tank that would fall below a fifth of its
    // capacity gets a delivery that morning. Without `medePrimeiro` the first morning is not
    // measured. `ajusta` sees each measurement before it is written.
    bool medeTanque(const TanqueDemo& t, const QDate& de, int dias, bool medePrimeiro, const std::function<Currency(const QDate&)>& vendido,
                    Currency entregue, int& nota, const std::function<void(cMedicaoCombustivel&)>& ajusta = {})
    {
        const auto litrosDe = [](int64_t centilitros) { return Currency::fromRaw(centilitros * 100); };
        const auto centilitrosDe = [](Currency c) { return c.round(2).raw() / 100; };
        const int64_t capacidade = int64_t(t.capacidade) * 100;
        int64_t estoque = capacidade * 45 / 100;
        for (int dia = 0; dia <= dias; ++dia) {
            const QDate d = de.addDays(dia);
            if (dia > 0 || medePrimeiro) {
                cMedicaoCombustivel m(&con_);
                m.Empresa = t.empresa;
                m.Data = d;
                m.NumeroTanque = t.numero;
                m.TipoCombustivel = u8(t.combustivel);
                m.Quantidade = litrosDe(estoque);
                m.MedidaRegua = litrosDe(estoque * 300 / int64_t(t.capacidade));
                if (ajusta) ajusta(m);
                if (!grava(m, QStringLiteral("a medição do tanque %1").arg(t.numero))) return false;
            }
            if (dia == dias) break;
            const int64_t saiu = centilitrosDe(vendido(d));
            int64_t chegou = dia == 0 ? centilitrosDe(entregue) : 0;
            if (estoque + chegou - saiu < capacidade / 5) {
                const int64_t milhares = std::max<int64_t>(1, (capacidade * 85 / 100 - estoque - chegou) / 100000);
                if (!entregaCombustivel(d, t.combustivel, t.numero, ++nota, Currency(milhares * 1000), t.empresa)) return false;
                chegou += milhares * 100000;
            }
            const int64_t perda = ((dia * 7 + t.numero * 5) % 13 - 6) * 100;
            estoque += chegou - saiu + perda;
        }
        return true;
    }

    // The automated station's week of till closings, shift by shift: each nozzle's totalizer as the
    // automation program stores it, read into the shift's pump movement of both sets with its fuel
    // sales posted to the forecourt cash, as the till's closing does. The cash set goes on from
    // last month's movement; the fiscal set from the totalizers typed when the automation was
    // installed, on the eve of the week (a slice of its own, zero litres).
    bool leiturasDaSemana()
    {
        const QDate vespera = kvt::clock::today().addDays(-8);
        for (const BicoDemo& b : kBicos) {
            if (b.empresa != kEmpresaAutomatizada) continue;
            if (!movimentoDoBico("Movimento_Bomba_Cupom", b, vespera, 2, leituraInicialDaSemana(b.codigo), Currency(), 1)) return false;
        }
        ComoEstacao estacao(con_, kEmpresaAutomatizada, 2);
        int bicos = 0;
        for (const BicoDemo& b : kBicos)
            if (b.empresa == kEmpresaAutomatizada) ++bicos;
        for (const auto& [turno, encerrantes] : leiturasAutomacao_) {
            for (const auto& [bico, encerrante] : encerrantes) {
                if (con_.ExecutaSQL(QStringLiteral("UPDATE SituacaoBico SET Encerrante = ? WHERE Empresa = ? AND Bico = ?"),
                                    {encerrante, kEmpresaAutomatizada, bico}) > 0)
                    continue;
                cSituacaoBico s(&con_);
                s.Empresa = kEmpresaAutomatizada;
                s.Bico = bico;
                s.Encerrante = encerrante;
                s.Situacao = QStringLiteral("AUTORIZADA");
                if (!grava(s, QStringLiteral("a situação do bico %1").arg(bico))) return false;
            }
            kvt::pos::LancamentoEncerrantes l(QStringLiteral("movimento_cupom_fiscal_auto"), bicos);
            l.setTurno(turno.first, turno.second);
            l.MudaSubCaixaAutomacao(turno.first, turno.second);
            l.GravaMovimentoBombaAutomacao(false);
            l.LoopIncluiMovBombaCaixa();
            if (l.falhou())
                return avisou(l.avisos(), QStringLiteral("a leitura dos encerrantes de %1 período %2")
                                              .arg(turno.first.toString(QStringLiteral("dd/MM/yyyy")))
                                              .arg(turno.second));
        }
        return true;
    }

    // A calibration or transfer typed on the calibration screen: its entry in the forecourt cash
    // of its shift, as the screen posts it. Answers the entry's number (0: failed, told).
    int afericaoNoCaixa(const BicoDemo& b, const QDate& dia, int periodo, Currency litros, Currency quanto)
    {
        ComoEstacao estacao(con_, b.empresa, 3);
        kvt::pumps::EntradaAfericao e;
        e.empresa = b.empresa;
        e.data = dia;
        e.valor = quanto;
        e.bomba = b.codigo;
        e.litros = Format(litros, QStringLiteral("###,##0.00"));
        e.bombaTexto = QString::number(b.codigo) + QStringLiteral(" - ") + u8(combustivel(combustivelDoTanque(b.empresa, b.tanque))->nome);
        e.periodo = periodo;
        e.ilha = ilhaDoCaixa(b);
        e.usuario = 3;
        const kvt::pumps::LancamentoAfericao l = kvt::pumps::LancaAfericaoCaixa(e, Format(quanto, QStringLiteral("###,##0.00")));
        if (l.numero == 0)
            erro_ = QStringLiteral("Não foi possível lançar a aferição do bico %1: %2").arg(b.codigo).arg(l.mensagem);
        return l.numero;
    }

    // A nozzle's period in a pump movement table: its readings from `abertura`, its fuel's prices.
    bool movimentoDoBico(const char* tabela, const BicoDemo& b, const QDate& dia, int periodo, Currency abertura, Currency litros,
                         int subCaixa = 999)
    {
        const CombustivelDemo* c = combustivel(combustivelDoTanque(b.empresa, b.tanque));
        cMovimentoBomba m(&con_);
        m.setTabela(QString::fromLatin1(tabela));
        m.Empresa = b.empresa;
        m.Data = dia;
        m.Periodo = periodo;
        m.CodigoBomba = b.codigo;
        m.SubCaixa = subCaixa;
        m.Abertura = abertura;
        m.Encerrante = abertura + litros;
        m.QuantidadeSaida = litros;
        m.PrecoCusto = valor(c->custo);
        m.PrecoVenda = valor(c->venda);
        m.TipoCombustivel = u8(c->codigo);
        m.NumeroTanque = b.tanque;
        m.NumeroIlha = ilhaDoCaixa(b);
        return grava(m, QStringLiteral("o movimento do bico %1").arg(b.codigo));
    }

    // A month of the first station's nozzles, four months back, two periods a day, with each next
    // morning's measurement of its gasoline and alcohol tanks (1 and 3) and their deliveries: the
    // daily movement sheet (nozzles 1 to 6) of any of its days but the last.
    bool movimentacaoDiaria()
    {
        const QDate hoje = kvt::clock::today();
        const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-4);
        // Every nozzle of the station, its readings ending where the demo's week begins, so the
        // totalizers chain from this month to that week.
        auto litrosDoDia = [](int bico, const QDate& dia, int periodo) { return litrosDoTurno(bico, dia.day() % 7, periodo); };
        std::map<int, Currency> leitura;
        for (const BicoDemo& b : kBicos) {
            if (b.empresa != 1) continue;
            // Up to the nozzle's first later reading: last month's, which chains into the week.
            const kvt::db::Field depois = con_.ExecutaEscalar(
                QStringLiteral("SELECT MIN(Abertura) FROM Movimento_Bomba WHERE Empresa = 1 AND [Codigo da Bomba] = ? AND Data > ?"),
                {b.codigo, mes.addMonths(1).addDays(-1)});
            Currency l = depois.isNull() ? Currency(100000 * b.codigo + 12345) : depois.toCurrency();
            for (QDate dia = mes; dia.month() == mes.month(); dia = dia.addDays(1))
                for (int periodo = 1; periodo <= 2; ++periodo) l -= litrosDoDia(b.codigo, dia, periodo);
            leitura[b.codigo] = l;
        }
        for (QDate dia = mes; dia.month() == mes.month(); dia = dia.addDays(1)) {
            for (int periodo = 1; periodo <= 2; ++periodo) {
                for (const BicoDemo& b : kBicos) {
                    if (b.empresa != 1) continue;
                    Currency& l = leitura[b.codigo];
                    const Currency litros = litrosDoDia(b.codigo, dia, periodo);
                    if (!movimentoDoBico("Movimento_Bomba", b, dia, periodo, l, litros)) return false;
                    l += litros;
                }
            }
        }
        // Each next morning's measurement of the gasoline and alcohol tanks follows what their
        // pumps sold, with the deliveries that kept them.
        int nota = 5000;
        for (const TanqueDemo& t : kTanques) {
            if (t.empresa != 1 || (t.numero != 1 && t.numero != 3)) continue;
            const auto vendido = [&](const QDate& d) {
                Currency litros;
                for (const BicoDemo& b : kBicos)
                    if (b.empresa == 1 && b.tanque == t.numero) litros += litrosDoDia(b.codigo, d, 1) + litrosDoDia(b.codigo, d, 2);
                return litros;
            };
            if (!medeTanque(t, mes, mes.daysInMonth() - 1, false, vendido, Currency(), nota)) return false;
        }
        return true;
    }

    // What the stock processing reads of its own: the CFOP register with a sign of each kind (every
    // code the demo's entries and invoices carry), last month's outgoing invoice items of the first
    // station (one of CFOP 5929, which moves no stock) and the inventory it closed on the last day
    // of the month before.
    bool processamentoEstoque()
    {
        for (const CfopDemo& c : kCfops) {
            cCfop r(&con_);
            r.Codigo = QString::fromLatin1(c.codigo);
            r.Descricao = QString::fromLatin1(c.descricao);
            r.SinalEstoque = QString::fromLatin1(c.sinal);
            if (!grava(r, r.Descricao)) return false;
        }
        const QDate hoje = kvt::clock::today();
        const QDate mes(hoje.year(), hoje.month(), 1);
        struct NotaDemo {
            int numero, dia, produto;
            const char* quantidade;
            const char* cfop;
        };
        int ordem = 0;
        for (const NotaDemo& n : {NotaDemo{2001, 8, 101, "6", "5102"}, NotaDemo{2002, 15, 201, "2", "5405"},
                                  NotaDemo{2003, 22, 103, "1", "1202"}, NotaDemo{2004, 22, 101, "6", "5929"}}) {
            cMovimentoNotaFiscalSaidaItem i(&con_);
            i.Empresa = 1;
            i.NumeroNota = n.numero;
            i.Serie = QStringLiteral("1");
            i.Ordem = ++ordem;
            i.Data = mes.addMonths(-1).addDays(n.dia - 1);
            i.CodigoProduto = n.produto;
            i.Quantidade = *Currency::parse(QString::fromLatin1(n.quantidade));
            i.CFOP = QString::fromLatin1(n.cfop);
            i.SubEstoque = 1;
            if (!grava(i, QStringLiteral("o item da nota fiscal de saída"))) return false;
        }
        const auto estoque = con_.AbreRecordset(QStringLiteral("SELECT e.[Codigo do Produto2], e.[Grupo do Produto], e.Quantidade,"
                                                               " e.[Preco de Venda], p.[Preco de Custo] FROM Estoque e INNER JOIN Produto p"
                                                               " ON p.Codigo = e.[Codigo do Produto2] WHERE e.Empresa = 1"
                                                               " AND COALESCE(TRIM(p.[Tipo de Combustivel]), '') = '' ORDER BY 1"));
        for (int r = 0; r < estoque.count(); ++r) {
            cEstoque2 a(&con_);
            a.Empresa = 1;
            a.Data = mes.addMonths(-1).addDays(-1);
            a.CodigoProduto2 = estoque.at(r, 0).toInt();
            a.GrupoProduto = estoque.at(r, 1).toInt();
            a.Quantidade = estoque.at(r, 2).toCurrency();
            a.PrecoVenda = estoque.at(r, 3).toCurrency();
            a.PrecoCusto = estoque.at(r, 4).toCurrency();
            if (!grava(a, QStringLiteral("o inventário encerrado"))) return false;
        }
        return true;
    }

    // The standard entries of every code the ledger holds, and the openings of the first
    // station's island cash for the last week: every shift closed but the second of yesterday,
    // which the forecourt cash report shows as still open.
    bool caixasDaPista()
    {
        const std::pair<int, const char*> padroes[] = {{1, "VENDA DE COMBUSTIVEIS"}, {2, "NOTAS DE ABASTECIMENTO"},
                                                       {3, "VENDAS EM CARTAO"},      {4, "TRANSFERENCIA ENTRE CAIXAS"},
                                                       {5, "CHEQUES RECEBIDOS"},     {7, "COMPOSICAO DO CAIXA"},
                                                       {14, "VENDA EM CARTAO"},      {29, "BAIXA DE CONTAS A PAGAR"},
                                                       {31, "MOVIMENTO DO CAIXA"},   {32, "RECEBIMENTO DE DUPLICATAS"}};
        for (const EmpresaDemo& e : kEmpresas)
            for (const auto& [codigo, nome] : padroes) {
                cLancamentoPadrao l(&con_);
                l.Empresa = e.codigo;
                l.Codigo = codigo;
                l.Nome = QString::fromLatin1(nome);
                // The composition is told by the standard entry, the rest by their accounts.
                l.ImprimeContaEntrada = codigo != 7;
                l.ImprimeContaSaida = codigo != 7;
                if (!grava(l, l.Nome)) return false;
            }
        const int funcionario =
            con_.ExecutaEscalar(QStringLiteral("SELECT MIN(Codigo) FROM Funcionario WHERE Empresa = 1 AND Situacao = 'A'")).toInt();
        const QDate hoje = kvt::clock::today();
        for (int dias = 7; dias >= 1; --dias)
            for (int periodo = 1; periodo <= 2; ++periodo) {
                cAberturaCaixa a(&con_);
                a.Empresa = 1;
                a.DataAbertura = hoje.addDays(-dias);
                a.TipoCaixa = QStringLiteral("NF");
                a.Periodo = periodo;
                a.Ilha = 1;
                a.Situacao = 2;
                a.CodigoFuncionario = funcionario;
                a.HoraAbertura = periodo == 1 ? QTime(6, 0) : QTime(14, 0);
                if (dias > 1 || periodo == 1) {
                    a.DataFechamento = a.DataAbertura;
                    a.HoraFechamento = periodo == 1 ? QTime(14, 10) : QTime(22, 10);
                    a.CodigoUsuarioFechamento = 3;
                }
                if (!grava(a, QStringLiteral("a abertura do caixa"))) return false;
            }
        return true;
    }

    const QString& erro() const { return erro_; }

private:
    bool empresas()
    {
        for (const EmpresaDemo& d : kEmpresas) {
            cEmpresa e(&con_);
            e.Codigo = d.codigo;
            e.Nome = u8(d.nome);
            e.Endereco = u8(d.endereco);
            e.Bairro = u8(d.bairro);
            e.Cidade = u8(d.cidade);
            e.UF = QStringLiteral("GO");
            e.Cep = u8(d.cep);
            e.Telefone = u8(d.telefone);
            e.CGC = cnpj(d.cnpjBase);
            e.InscricaoEstadual = inscricaoGoias(d.inscricao);
            e.Contato = QStringLiteral("GERENCIA");
            e.Distribuidora = QStringLiteral("DISTRIBUIDORA KAVETRA");
            if (!grava(e, e.Nome)) return false;
            // The issuer settings of the NFC-e requests.
            for (const auto& [nome, texto] : {std::pair{"FirmaNFCe", e.Nome}, std::pair{"MunicipioNFCe", QStringLiteral("5208707")},
                                              std::pair{"UfNFCe", e.UF}}) {
                cParametro p(&con_);
                p.Empresa = d.codigo;
                p.Nome = QString::fromLatin1(nome);
                p.ValorTexto = texto;
                if (!grava(p, p.Nome)) return false;
            }
        }
        return true;
    }

    bool usuarios()
    {
        for (const UsuarioDemo& d : usuariosDemo()) {
            cUsuario u(&con_);
            u.Codigo = d.codigo;
            u.Nome = d.nome;
            u.Situacao = QStringLiteral("A");
            u.Senha = senhaArmazenada(d.senha);
            u.NivelAcesso = d.nivel;
            if (u.Senha.isEmpty()) {
                erro_ = QStringLiteral("Não foi possível codificar a senha de %1.").arg(d.nome);
                return false;
            }
            if (!grava(u, d.nome)) return false;
        }
        return true;
    }

    bool programasEMenus()
    {
        for (const ProgramaDemo& d : kProgramas) {
            cPrograma p(&con_);
            p.Codigo = d.codigo;
            p.Tipo = u8(d.tipo);
            p.NomeParaMenu = u8(d.menu);
            p.NomeInterno = u8(d.interno);
            if (!grava(p, p.NomeInterno)) return false;
        }
        for (const UsuarioDemo& u : usuariosDemo()) {
            for (const ProgramaDemo& d : kProgramas) {
                if (u.nivel > d.nivelMaximo) continue;
                cMenu m(&con_);
                m.Usuario = u.codigo;
                m.Tipo = u8(d.tipo);
                m.Menu = u8(d.menu);
                if (!grava(m, m.Menu)) return false;
            }
        }
        return true;
    }

    bool operacoes()
    {
        for (const auto& [codigo, nome] : kOperacoes) {
            cOperacaoAuditoria o(&con_);
            o.Codigo = codigo;
            o.Nome = u8(nome);
            if (!grava(o, o.Nome)) return false;
        }
        return true;
    }

    // The values the program writes for a company without configuration, with the nozzles and
    // islands of the station.
    bool configuracoes()
    {
        for (const EmpresaDemo& d : kEmpresas) {
            int bicos = 0, ilhas = 0;
            for (const BicoDemo& b : kBicos) {
                if (b.empresa != d.codigo) continue;
                ++bicos;
                ilhas = std::max(ilhas, b.ilha);
            }
            cConfiguracao c(&con_);
            kvt::shell::PreencheConfiguracaoPadrao(c, d.codigo);
            c.QuantidadeBicos = bicos;
            c.QuantidadeIlhas = ilhas;
            c.OpcoesSistema[2] = QLatin1Char('S');   // card payments through the TEF client
            c.OpcoesSistema[8] = QLatin1Char('S');   // the typed-items screen writes the customer's note
            // Characters 10 to 13 and 14 to 17: the suppliers under which the cash desk settles
            // shortages and staff vouchers.
            c.OpcoesSistema = c.OpcoesSistema.leftJustified(20, QLatin1Char(' '));
            c.OpcoesSistema.replace(9, 8, QStringLiteral("   6   7"));
            // The first station's pumps are automated; the road station types its fuellings.
            if (d.codigo == kEmpresaAutomatizada) c.OpcoesSistema[4] = QLatin1Char('S');
            // The totalizers are due at each change of shift.
            c.HoraEncerrante1 = QTime(6, 0);
            c.HoraEncerrante2 = QTime(14, 0);
            c.HoraEncerrante3 = QTime(22, 0);
            if (!grava(c, QStringLiteral("a configuração da empresa %1").arg(d.codigo))) return false;
        }
        return true;
    }

    // The card register, each company's fees and the cash integration of each card, so that a
    // sale paid by card books its card receivable.
    bool cartoesCredito()
    {
        for (const CartaoDemo& d : kCartoes) {
            cCartaoCredito c(&con_);
            c.Codigo = d.codigo;
            c.Nome = QString::fromLatin1(d.nome);
            c.TaxaAdministracao = valor(d.taxa);
            c.DiasVencimento = d.dias;
            if (!grava(c, c.Nome)) return false;
            for (const EmpresaDemo& e : kEmpresas) {
                cTaxaCartao t(&con_);
                t.Empresa = e.codigo;
                t.CodigoCartao = d.codigo;
                t.TaxaAdministracao = valor(d.taxa) - valor("0.20");
                if (!grava(t, QStringLiteral("a taxa do cartão ") + c.Nome)) return false;
                cIntegracaoCaixa i(&con_);
                i.Empresa = e.codigo;
                i.Nome = QStringLiteral("CARTAO ") + c.Nome;
                i.NumeroContaDebito = QStringLiteral("112030001");
                i.NumeroContaCredito = QStringLiteral("111010001");
                i.CodigoLancamentoPadrao = 3;
                if (!grava(i, i.Nome)) return false;
            }
        }
        return true;
    }

    // A month of card receivables typed at the office on both stations, three shifts a day; those
    // already due were settled on their due date. The week's shifts have two: the first
    // station's cards of the week are those its coupons were paid with (cuponsDaSemana).
    bool cartoesReceber()
    {
        // The brands the movement bundle and the stations summary list, each in its own column.
        const int marcas = kCartoesListados;
        int n = 0;
        // The first station's from its first shift before the week, so the credit cards of the
        // month's first weeks fall due within the month; the road station's over the last 30 days.
        for (int e = 1; e <= 2; ++e)
            for (int dia = e == 1 ? int(inicioDoMes().daysTo(kvt::clock::today())) : 30; dia >= 1; --dia)
                for (int periodo = 1; periodo <= 3; ++periodo) {
                    // The first station's shifts are two, on its one island's cash.
                    if (periodo > 2 && (dia <= 7 || e == kEmpresaAutomatizada)) continue;
                    if (dia <= 7 && e == kEmpresaAutomatizada) continue;
                    const int quantos = 1 + (dia + periodo + e) % 2;
                    for (int l = 1; l <= quantos; ++l, ++n) {
                        const Currency quanto = kvt::Currency(40 + (n * 37) % 260) + valor("0.50") * kvt::Currency(n % 2);
                        const int ilha = e == kEmpresaAutomatizada ? 1 : 1 + n % 2;
                        if (!cartaoDaPista(e, kvt::clock::today().addDays(-dia), periodo, ilha, l, kCartoes[n % marcas], quanto, n))
                            return false;
                    }
                }
        return true;
    }

    // A card slip of a shift typed on the card screen: due and charged as the company's fee
    // says, posted to the shift's forecourt cash in the screen's kind of cash. The debit cards
    // already due were paid on their due date; the credit cards of more than three weeks ago
    // (first station) or 25 days (the road station) were settled yesterday, in advance.
    bool cartaoDaPista(int empresa, const QDate& emissao, int periodo, int ilha, int lancamento, const CartaoDemo& cartao,
                       Currency quanto, int n)
    {
        const QDate hoje = kvt::clock::today();
        const int dia = int(emissao.daysTo(hoje));
        cMovimentoCartaoCredito c(&con_);
        c.Empresa = empresa;
        c.DataEmissao = emissao;
        c.Periodo = QString::number(periodo);
        c.TipoMovimento = QString::number(1 + n % 3 / 2);
        c.NumeroLancamento = lancamento;
        c.CodigoCartao = cartao.codigo;
        c.DataVencimento = c.DataEmissao.addDays(cartao.dias);
        c.Valor = quanto;
        c.NumeroCartao = 1;
        c.TaxaAdministracao = valor(cartao.taxa) - valor("0.20");
        c.Ilha = ilha;
        c.Autorizacao = QString::number(100000 + n);
        c.NSU = QString::number(900000 + n);
        if (cartao.dias == 1 && c.DataVencimento < hoje) {
            c.Baixado = true;
            c.DataBaixa = c.DataVencimento;
            c.UsuarioBaixa = 1;
        } else if (cartao.dias > 1 && dia > (empresa == 1 ? 20 : 25)) {
            c.Baixado = true;
            c.DataBaixa = hoje.addDays(-1);
            c.UsuarioBaixa = 1;
            c.DataAntecipacao = hoje.addDays(-1);
            c.TaxaAntecipacao = valor("1.50");
        }
        {
            ComoEstacao estacao(con_, empresa, 1);
            const auto lanc = kvt::receivables::LancaCartao(c, QString::fromLatin1(cartao.nome), Format(c.DataVencimento, QStringLiteral("dd/mm/yyyy")),
                                                            Format(c.Valor, QStringLiteral("###,##0.00")),
                                                            kvt::receivables::PostagemCartao{.tipoCaixa = 2, .usuario = 1});
            if (lanc.numero <= 0) {
                erro_ = QStringLiteral("Não foi possível lançar o cartão a receber %1: %2").arg(n).arg(lanc.mensagem);
                return false;
            }
            c.NumeroMovimentoCaixa = lanc.numero;
        }
        return grava(c, QStringLiteral("o cartão a receber %1").arg(n));
    }

    bool vencimentos()
    {
        const int regras[2][6] = {{1, 15, 25, 16, 31, 10}, {1, 31, 10, 0, 0, 0}};
        for (int i = 0; i < 2; ++i) {
            cVencimento v(&con_);
            v.Codigo = i + 1;
            v.DiaInicial1 = regras[i][0];
            v.DiaFinal1 = regras[i][1];
            v.Prazo1 = regras[i][2];
            v.DiaInicial2 = regras[i][3];
            v.DiaFinal2 = regras[i][4];
            v.Prazo2 = regras[i][5];
            if (!grava(v, QStringLiteral("o vencimento %1").arg(i + 1))) return false;
        }
        return true;
    }

    bool produtos()
    {
        const std::pair<int, const char*> grupos[] = {
            {1, "OLEOS E LUBRIFICANTES"}, {2, "FILTROS"}, {3, "DIVERSOS"}, {4, "COMBUSTIVEIS"}};
        for (const auto& [codigo, nome] : grupos) {
            cGrupo g(&con_);
            g.Codigo = codigo;
            g.Nome = u8(nome);
            if (!grava(g, g.Nome)) return false;
        }
        for (const CombustivelDemo& d : kCombustiveis) {
            cProduto p(&con_);
            p.Codigo = d.produto;
            p.Nome = u8(d.nome);
            p.CodigoGrupo = 4;
            p.Unidade = QStringLiteral("LT");
            p.PrecoCusto = valor(d.custo);
            p.PrecoVenda = valor(d.venda);
            p.CodigoAliquota = 1;
            p.TipoCombustivel = u8(d.codigo);
            p.CodigoNcm = u8(d.ncm);
            p.Cest = u8(d.cest);
            p.CstIcms = QStringLiteral("60");
            p.CstPis = p.CstCofins = QStringLiteral("04");
            p.ImprimeCupomFiscal = true;
            p.ExclusivoPosto = true;
            if (!grava(p, p.Nome)) return false;
        }
        for (const ProdutoDemo& d : kProdutos) {
            cProduto p(&con_);
            p.Codigo = d.codigo;
            p.Nome = u8(d.nome);
            p.CodigoGrupo = d.grupo;
            p.Unidade = u8(d.unidade);
            p.PrecoCusto = valor(d.custo);
            p.PrecoVenda = valor(d.venda);
            p.CodigoAliquota = 2;
            p.CodigoNcm = u8(d.ncm);
            p.CodigoBarra = !*d.barra ? QString() : std::strlen(d.barra) == 12 ? ean13(d.barra) : u8(d.barra);
            p.CstIcms = QStringLiteral("00");
            p.CstPis = p.CstCofins = QStringLiteral("01");
            p.PercentualComissao = valor("1.0000");
            p.ImprimeCupomFiscal = true;
            p.ExclusivoPosto = true;
            p.ExclusivoLoja = d.loja;
            p.CodigoSubGrupo = d.grupo;
            if (!grava(p, p.Nome)) return false;
        }
        return true;
    }

    // The subgroups of the products (one per group) and yesterday's sales of the shop till of the
    // first station (printer 1, origin CON01), closed, so the till shows its latest sale and numbers on.
    bool vendasConveniencia()
    {
        const std::pair<int, const char*> subgrupos[] = {{1, "LUBRIFICANTES"}, {2, "FILTROS"}, {3, "CONVENIENCIA"}};
        for (const auto& [codigo, nome] : subgrupos) {
            cSubGrupo g(&con_);
            g.Codigo = codigo;
            g.Nome = u8(nome);
            if (!grava(g, g.Nome)) return false;
        }
        // The shop's products in stock and today's shop shift open for typing, where the
        // installation has not written them already.
        for (const EmpresaDemo& e : kEmpresas) {
            for (const ProdutoDemo& d : kProdutos) {
                cEstoque s(&con_);
                if (!d.loja || s.LocalizarCodigo(e.codigo, d.codigo)) continue;
                s.Empresa = e.codigo;
                s.CodigoProduto = d.codigo;
                s.Quantidade = valor("200.0000");
                s.PrecoVenda = valor(d.venda);
                s.GrupoProduto = d.grupo;
                if (!grava(s, QStringLiteral("o estoque do produto %1").arg(d.codigo))) return false;
                // The shop sells from sub-stock 2.
                cSubEstoque sub(&con_);
                if (sub.LocalizarCodigo(e.codigo, d.codigo, 2)) continue;
                sub.Empresa = e.codigo;
                sub.CodigoProduto = d.codigo;
                sub.CodigoTipoSubEstoque = 2;
                sub.Quantidade = valor("100.0000");
                if (!grava(sub, QStringLiteral("o subestoque 2 do produto %1").arg(d.codigo))) return false;
            }
            cLiberacaoDigitacao l(&con_);
            if (l.LocalizarCodigo(e.codigo, 3)) continue;
            l.Empresa = e.codigo;
            l.TipoMovimento = 3;
            l.DataInicial = l.DataFinal = kvt::clock::today();
            l.PeriodoInicial = QStringLiteral("1");
            l.PeriodoFinal = QStringLiteral("2");
            if (!grava(l, QStringLiteral("a liberação de digitação 3"))) return false;
        }
        const QDate ontem = kvt::clock::today().addDays(-1);
        struct Linha {
            int numero, ordem, produto;
            const char* quantidade;
            const char* unitario;
            int forma;
            const char* recebido;
        };
        const Linha linhas[] = {
            {1, 1, 302, "2", "3.5000", 1, "10.0000"},
            {1, 2, 301, "1", "21.9000", 1, "30.0000"},
            {2, 1, 302, "6", "3.5000", 4, "21.0000"},
        };
        for (const Linha& d : linhas) {
            cMovimentoVendaConveniencia v(&con_);
            v.Empresa = 1;
            v.NumeroCupom = d.numero;
            v.Data = v.DataCupom = ontem;
            v.Ordem = d.ordem;
            v.Hora = QTime(8 + d.numero, 10 + d.ordem, 0);
            v.Periodo = QStringLiteral("1");
            v.TipoMovimento = QStringLiteral("4");
            v.CodigoProduto = d.produto;
            v.Quantidade = valor(d.quantidade);
            v.ValorUnitario = valor(d.unitario);
            v.ValorTotal = v.Quantidade * v.ValorUnitario;
            v.FormaPagamento = d.forma;
            v.ValorRecebido = valor(d.recebido);
            v.Operador = 2;
            v.CodigoAliquota = 2;
            v.CodigoGrupo = 3;
            v.OrigemVenda = QStringLiteral("CON01");
            v.Ilha = 1;
            v.PrecoCusto = valor(produtoDemo(d.produto).custo);
            if (!grava(v, QStringLiteral("a venda de conveniência %1").arg(d.numero))) return false;
        }
        return true;
    }

    // Two earlier days of the shop till (without coupons, for the complementary coupon), an item
    // cancelled with its justification, and each day's convenience cash composition, which
    // matches the day's sales. The numbers stay below yesterday's, so the till's latest sale is
    // still yesterday's.
    bool diasConveniencia()
    {
        const QDate hoje = kvt::clock::today();
        cMovimentoJustificativa j(&con_);
        j.Data = hoje.addDays(-2);
        j.Hora = QTime(10, 12, 0);
        j.Operacao = QStringLiteral("CANCELAMENTO DE ITEM");
        j.CodigoUsuario = 2;
        j.Formulario = QStringLiteral("MovimentoVendaConveniencia2");
        j.Computador = QStringLiteral("CAIXA-LOJA");
        j.Justificativa = QStringLiteral("PRODUTO REGISTRADO EM DUPLICIDADE");
        j.CodigoFuncionario = 2;
        if (!grava(j, QStringLiteral("a justificativa do cancelamento"))) return false;
        const int justificativa = con_.ExecutaEscalar(QStringLiteral("SELECT MAX(Codigo) FROM Movimento_Justificativa")).toInt();
        struct Linha {
            int dias, numero, ordem, produto;
            const char* quantidade;
            const char* unitario;
            bool cancelado;
        };
        const Linha linhas[] = {
            {3, 1, 1, 302, "4", "3.5000", false}, {3, 1, 2, 304, "0.750", "45.9000", false},
            {2, 1, 1, 301, "1", "21.9000", false}, {2, 1, 2, 302, "1", "3.5000", true},
            {2, 2, 1, 302, "2", "3.5000", false},
        };
        for (const Linha& d : linhas) {
            cMovimentoVendaConveniencia v(&con_);
            v.Empresa = 1;
            v.NumeroCupom = d.numero;
            v.Data = v.DataCupom = hoje.addDays(-d.dias);
            v.Ordem = d.ordem;
            v.Hora = QTime(9 + d.numero, 5 * d.ordem, 0);
            v.Periodo = QStringLiteral("1");
            v.TipoMovimento = QStringLiteral("4");
            v.CodigoProduto = d.produto;
            v.Quantidade = valor(d.quantidade);
            v.ValorUnitario = valor(d.unitario);
            v.ValorTotal = (v.Quantidade * v.ValorUnitario).round(2, kvt::Rounding::HalfAwayFromZero);
            v.FormaPagamento = 1;
            v.ValorRecebido = v.ValorTotal;
            v.Operador = 2;
            v.CodigoAliquota = 2;
            v.CodigoGrupo = 3;
            v.OrigemVenda = QStringLiteral("CON01");
            v.Ilha = 1;
            v.PrecoCusto = valor(produtoDemo(d.produto).custo);
            v.ItemCancelado = d.cancelado;
            if (d.cancelado) v.NumeroJustificativa = justificativa;
            if (!grava(v, QStringLiteral("a venda de conveniência %1").arg(d.numero))) return false;
        }
        // Each day's shop cash composed: the earlier days' sales all in cash, yesterday's 28,90 in
        // cash and 21,00 by credit card.
        std::map<int, Currency> vendido;
        for (const Linha& d : linhas)
            if (!d.cancelado) vendido[d.dias] += (valor(d.quantidade) * valor(d.unitario)).round(2, kvt::Rounding::HalfAwayFromZero);
        for (const auto& [dias, quanto] : vendido)
            if (!compoe(1, {hoje.addDays(-dias), 1, 1, 3}, 2, {{1, quanto}})) return false;
        if (!compoe(1, {hoje.addDays(-1), 1, 1, 3}, 2, {{1, valor("28.9000")}, {4, valor("21.0000")}})) return false;
        return true;
    }

    // What the shop till posted for the demo's earlier sales, each live item as the till posts it
    // when recorded: the shift's product-sale entry of the forecourt cash ledger and the
    // operator's product-sale record.
    bool lancamentosConveniencia()
    {
        kvt::db::Recordset itens = con_.AbreRecordset(QStringLiteral(
            "SELECT * FROM Movimento_Venda_Conveniencia WHERE Empresa = 1 AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"
            " ORDER BY Data, Hora, [Numero do Cupom], Ordem"));
        for (int r = 0; r < itens.count(); ++r) {
            cMovimentoVendaConveniencia v(&con_);
            itens.setPosition(r);
            v.carregar(itens);
            ComoEstacao estacao(con_, v.Empresa, 4);
            kvt::pos_services::Avisos avisos;
            if (!kvt::pos_services::AdicionaVendaProduto(
                    kvt::pos_services::ContextoLoja(QStringLiteral("MovimentoVendaConveniencia2"), v.Ilha), v, &avisos))
                return avisou(avisos, QStringLiteral("a venda de conveniência %1").arg(v.NumeroCupom));
        }
        return true;
    }

    bool combustiveis()
    {
        for (const EmpresaDemo& e : kEmpresas) {
            int ordem = 0;
            for (const CombustivelDemo& d : kCombustiveis) {
                cCombustivel c(&con_);
                c.Empresa = e.codigo;
                c.Codigo = u8(d.codigo);
                c.Nome = u8(d.nome);
                c.PrecoVenda = valor(d.venda);
                c.PrecoMedio = valor(d.custo);
                c.Quantidade = valor("5000.0000");
                c.Ordem = ++ordem;
                if (!grava(c, c.Nome)) return false;
            }
        }
        return true;
    }

    bool tanquesEBicos()
    {
        for (const TanqueDemo& d : kTanques) {
            cTanqueCombustivel t(&con_);
            t.Empresa = d.empresa;
            t.NumeroTanque = d.numero;
            t.TipoCombustivel = u8(d.combustivel);
            t.Capacidade = d.capacidade;
            if (!grava(t, QStringLiteral("o tanque %1 da empresa %2").arg(d.numero).arg(d.empresa))) return false;
        }
        for (const BicoDemo& d : kBicos) {
            const CombustivelDemo* c = combustivel(combustivelDoTanque(d.empresa, d.tanque));
            cBomba b(&con_);
            b.Empresa = d.empresa;
            b.Codigo = d.codigo;
            b.NumeroIlha = d.ilha;
            b.TipoCombustivel = u8(c->codigo);
            b.NumeroTanque = d.tanque;
            b.CodigoProduto = c->produto;
            b.PrecoCusto = valor(c->custo);
            b.PrecoVenda = valor(c->venda);
            b.TipoPreco = QStringLiteral("V");
            b.NumeroSerie = QStringLiteral("KVT%1%2").arg(d.empresa, 2, 10, QLatin1Char('0')).arg(d.codigo, 3, 10, QLatin1Char('0'));
            if (!grava(b, QStringLiteral("o bico %1 da empresa %2").arg(d.codigo).arg(d.empresa))) return false;
        }
        return true;
    }

    // The Mapa Resumo sheets of the first station's printer (number 1), from the first of this
    // month (or the week's first day, when earlier) up to yesterday, each day's sheet made from
    // that day's coupon lines and continuing the one before: its order counters from the day's
    // first and last coupon, each tax situation the lines' value less their discounts, the item
    // cancellations and the discounts apart, the grand totalizer moved by all three.
    bool mapasResumo()
    {
        const QDate hoje = kvt::clock::today();
        const QDate desde = std::min(QDate(hoje.year(), hoje.month(), 1), hoje.addDays(-7));
        const auto rs = con_.AbreRecordset(
            QStringLiteral("SELECT Data, [Codigo da Aliquota], MIN([Numero do Cupom]), MAX([Numero do Cupom]),"
                           " SUM(CASE WHEN [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 THEN [Valor Total] - [Valor do Desconto] ELSE 0 END),"
                           " SUM(CASE WHEN [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 THEN [Valor do Desconto] ELSE 0 END),"
                           " SUM(CASE WHEN [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 THEN 0 ELSE [Valor Total] END)"
                           " FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data >= ? AND Data < ?"
                           " GROUP BY Data, [Codigo da Aliquota] ORDER BY Data, [Codigo da Aliquota]"),
            {desde, hoje});
        if (rs.failed()) {
            erro_ = QStringLiteral("Não foi possível somar os cupons do mapa resumo: %1").arg(rs.error());
            return false;
        }
        std::map<QDate, cMapaResumo> dias;
        for (int r = 0; r < rs.count(); ++r) {
            const QDate dia = rs.at(r, 0).toDate();
            auto [it, novo] = dias.try_emplace(dia, &con_);
            cMapaResumo& m = it->second;
            const int primeiro = rs.at(r, 2).toInt(), ultimo = rs.at(r, 3).toInt();
            m.ContagemOperacaoInicial = novo ? primeiro : std::min(m.ContagemOperacaoInicial, primeiro);
            m.ContagemOperacaoFinal = std::max(m.ContagemOperacaoFinal, ultimo);
            const Currency liquido = rs.at(r, 4).toCurrency();
            switch (rs.at(r, 1).toInt()) {
            case 1: m.SubstituicaoTributaria += liquido; break;
            case 2: m.ICMS17 += liquido; break;
            case 3: m.Isentas += liquido; break;
            default: m.NaoIncidencia += liquido; break;
            }
            m.ValorContabil += liquido;
            m.Desconto += rs.at(r, 5).toCurrency();
            m.CancelamentoItem += rs.at(r, 6).toCurrency();
        }
        Currency gt = valor("152340.00");
        int numero = 0;
        for (auto& [dia, m] : dias) {
            m.Empresa = 1;
            m.ECFNumero = 1;
            m.Data = dia;
            m.Numero = ++numero;
            m.ContadorReducoesZ = 39 + numero;
            m.ContagemReinicioOperacao = 1;
            m.TotalizadorGeralInicial = gt;
            gt += m.ValorContabil + m.CancelamentoItem + m.Desconto;
            m.TotalizadorGeralFinal = gt;
            if (!grava(m, QStringLiteral("o mapa resumo de %1").arg(dia.toString("dd/MM/yyyy")))) return false;
        }
        return true;
    }

    // The week's coupons of the first station, on an earlier printer (code 4) whose numbers no
    // sale screen of today continues, numbered in the order of their time after the days before,
    // each closed as its till closes it. Each day three counter coupons of the typed-items screen
    // (fuel, oil and filters, two periods, one with a discount and one with an item cancelled),
    // paid by card; the fillings the customers took on note, with their notes; the cheques the
    // forecourt took, each paying a filling; and the forecourt's fuel coupons: what each nozzle
    // sold in each period as the pump movement stored it, its calibrations and transfers out, in
    // fillings of 20 to 70 litres, now and then one paid by card, the rest in cash, which the till
    // posts to the forecourt cash. The second period of each day leaves a litre of one fuel
    // without its coupon. What each shift took goes to its composition and history
    // (composicoesDosTurnos).
    bool cuponsDaSemana()
    {
        const QDate hoje = kvt::clock::today();
        const QDate inicio = hoje.addDays(-7);
        struct Linha {
            int produto, grupo, aliquota;
            Currency quantidade, unitario;
        };
        struct Cupom {
            QTime hora;
            int periodo, cliente, operador;
            std::vector<Linha> linhas;
            Currency desconto;
            bool cancelaUltimo;
            int forma = 1;             // 1 cash, 2 at-sight cheque, 3 post-dated cheque, 4 card, 5 note
            bool digitado = false;     // the typed-items screen
            const CartaoDemo* cartao = nullptr;
            int conveniado = 0;        // a note's
            bool conferida = false;
            QString placa;
            QString cheque;
        };
        const auto balcao = [](int hora, int minuto, int periodo, int cliente, int operador, std::vector<Linha> linhas,
                               const char* desconto, bool cancelaUltimo) {
            Cupom c{QTime(hora, minuto), periodo, cliente, operador, std::move(linhas), valor(desconto), cancelaUltimo};
            c.forma = 4;
            c.digitado = true;
            return c;
        };
        // The fillings on note of the week, by days before today: the transport customer's, the
        // driving school's and the town fleet's drivers'.
        struct NotaSemana {
            int dias, periodo, cliente, conveniado, hora;
            std::vector<std::pair<int, const char*>> itens;   // product, quantity
            bool conferida;
        };
        const NotaSemana notas[] = {
            {6, 1, 1, 0, 9, {{3, "150.000"}, {101, "2"}}, true}, {4, 2, 1, 0, 16, {{3, "210.500"}}, true},
            {2, 1, 1, 0, 10, {{5, "45.120"}}, false},           {5, 1, 2, 0, 11, {{5, "38.000"}}, true},
            {1, 1, 2, 0, 7, {{6, "30.000"}}, false},            {3, 2, 6, 1, 15, {{3, "60.000"}}, false},
            {2, 2, 6, 2, 15, {{3, "60.000"}}, false},           {1, 2, 6, 1, 15, {{3, "60.000"}}, false},
        };
        const auto preco = [](int produto) {
            for (const CombustivelDemo& f : kCombustiveis)
                if (f.produto == produto) return valor(f.venda);
            return valor(produtoDemo(produto).venda);
        };
        const auto ehCombustivel = [](int produto) {
            for (const CombustivelDemo& f : kCombustiveis)
                if (f.produto == produto) return true;
            return false;
        };
        // A filling of the fuel worth exactly `quanto` (below ten reais a litre, the litres to three
        // decimals always give it back to the cent).
        const auto abastecimento = [&](int produto, Currency quanto) {
            return Linha{produto, 4, 1, (quanto / preco(produto)).round(3, kvt::Rounding::HalfAwayFromZero), preco(produto)};
        };
        int numero = con_.ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Numero do Cupom]), 1200) FROM Movimento_Cupom_Fiscal"
                                                        " WHERE Empresa = 1 AND [Codigo da Ecf] = 4"))
                         .toInt();
        int cartoes = 0;
        for (int dia = 0; dia < 7; ++dia) {
            const QDate data = inicio.addDays(dia);
            std::vector<Cupom> cupons{
                balcao(8, 10, 1, 1, 1, {{5, 4, 1, valor("20.000"), valor("5.8900")}, {201, 2, 2, valor("2"), valor("39.9000")}}, "0", false),
                balcao(8, 20, 1, 2, 1, {{3, 4, 1, valor("35.000"), valor("5.7900")}}, "2.65", false),
                balcao(15, 30, 2, 3, 4,
                       {{1, 4, 1, valor("15.000"), valor("3.8900")}, {101, 1, 2, valor("1"), valor("32.9000")}, {201, 2, 2, valor("1"), valor("39.9000")}},
                       "0", true)};
            for (const NotaSemana& n : notas) {
                if (n.dias != 7 - dia) continue;
                Cupom c{QTime(n.hora, 25), n.periodo, n.cliente, n.periodo == 1 ? 1 : 4, {}, Currency(), false};
                c.forma = 5;
                c.conveniado = n.conveniado;
                c.conferida = n.conferida;
                if (n.cliente != 6) c.placa = QStringLiteral("KDG4F21");
                for (const auto& [produto, quantidade] : n.itens)
                    c.linhas.push_back({produto, ehCombustivel(produto) ? 4 : produtoDemo(produto).grupo, ehCombustivel(produto) ? 1 : 2,
                                        valor(quantidade), preco(produto)});
                cupons.push_back(std::move(c));
            }
            // The cheques the forecourt took that day, each for a filling of gasoline.
            const auto cheques = con_.AbreRecordset(QStringLiteral("SELECT Periodo, Valor, [Numero do Cheque] FROM Movimento_Cheque"
                                                                   " WHERE Empresa = 1 AND [Data de Emissao] = ?"
                                                                   " AND [Numero do Movimento do Caixa] > 0 ORDER BY [Ordem da Digitacao]"),
                                                    {data});
            for (int r = 0; r < cheques.count(); ++r) {
                const int periodo = cheques.at(r, 0).toString().trimmed().toInt();
                Cupom c{QTime(periodo == 1 ? 12 : 19, 40 + r), periodo, 0, periodo == 1 ? 1 : 4,
                        {abastecimento(5, cheques.at(r, 1).toCurrency())}, Currency(), false};
                c.forma = 3;
                c.cheque = cheques.at(r, 2).toString();
                cupons.push_back(std::move(c));
            }
            const auto aVista = con_.AbreRecordset(QStringLiteral("SELECT Periodo, Valor FROM Movimento_Cheque_Avista"
                                                                  " WHERE Empresa = 1 AND [Data de Emissao] = ?"),
                                                   {data});
            for (int r = 0; r < aVista.count(); ++r) {
                const int periodo = aVista.at(r, 0).toString().trimmed().toInt();
                Cupom c{QTime(periodo == 1 ? 11 : 18, 50 + r), periodo, 0, periodo == 1 ? 1 : 4,
                        {abastecimento(5, aVista.at(r, 1).toCurrency())}, Currency(), false};
                c.forma = 2;
                cupons.push_back(std::move(c));
            }
            // The fuel of these coupons comes out of the nozzles of its fuel in its period, the
            // first nozzle first; so do the litres left without coupon.
            std::map<std::pair<int, int>, Currency> fora;   // (product, period)
            for (const Cupom& c : cupons)
                for (const Linha& l : c.linhas)
                    if (l.grupo == 4) fora[{l.produto, c.periodo}] += l.quantidade;
            const CombustivelDemo& semCupom = kCombustiveis[size_t(dia) % std::size(kCombustiveis)];
            fora[{semCupom.produto, 2}] += Currency(1);
            turnos_[{1, data, 2}].semCupom += valor(semCupom.venda);
            const auto rs = con_.AbreRecordset(
                QStringLiteral("SELECT b.[Codigo da Bomba], b.Periodo, b.[Tipo de Combustivel], b.[Preco de Venda],"
                               " SUM(b.[Quantidade da Saida]) - COALESCE((SELECT SUM(a.Quantidade) FROM Movimento_Afericao a"
                               " WHERE a.Empresa = b.Empresa AND a.Data = b.Data AND a.Periodo = b.Periodo"
                               " AND a.[Codigo da Bomba] = b.[Codigo da Bomba]), 0)"
                               " FROM Movimento_Bomba b WHERE b.Empresa = 1 AND b.Data = ?"
                               " GROUP BY b.Empresa, b.Data, b.Periodo, b.[Codigo da Bomba], b.[Tipo de Combustivel], b.[Preco de Venda]"
                               " ORDER BY b.Periodo, b.[Codigo da Bomba]"),
                {data});
            if (rs.failed()) {
                erro_ = QStringLiteral("Não foi possível ler o movimento de bombas de %1: %2").arg(data.toString("dd/MM/yyyy"), rs.error());
                return false;
            }
            for (int r = 0; r < rs.count(); ++r) {
                const int bico = rs.at(r, 0).toInt(), periodo = rs.at(r, 1).toInt();
                const CombustivelDemo* c = combustivel(rs.at(r, 2).toString().toLatin1().constData());
                if (!c) continue;
                Currency resta = rs.at(r, 4).toCurrency();
                if (auto f = fora.find({c->produto, periodo}); f != fora.end()) {
                    const Currency tirado = std::min(resta, f->second);
                    resta -= tirado;
                    f->second -= tirado;
                    if (f->second == Currency()) fora.erase(f);
                }
                std::vector<Currency> abastecimentos;
                for (int k = 0; resta > Currency();) {
                    const Currency litros = Currency(20 + (k * 37 + bico * 11 + periodo * 5 + dia * 3) % 51) +
                                            Currency::fromRaw(int64_t((k * 137 + bico * 59) % 1000) * 10);
                    ++k;
                    const Currency este = resta < litros + Currency(20) ? resta : litros;
                    abastecimentos.push_back(este);
                    resta -= este;
                }
                const int n = int(abastecimentos.size());
                for (int i = 0; i < n; ++i) {
                    const int minuto = (periodo == 1 ? 6 * 60 : 14 * 60) + i * 470 / n + bico % 5;
                    Cupom cupom{QTime(minuto / 60, minuto % 60, bico * 7 % 60), periodo, 0, periodo == 1 ? 1 : 4,
                                {{c->produto, 4, 1, abastecimentos[size_t(i)], rs.at(r, 3).toCurrency()}}, Currency(), false};
                    // Now and then a customer pays by card.
                    if ((i + bico + dia) % 8 == 3) cupom.forma = 4;
                    cupons.push_back(std::move(cupom));
                }
            }
            if (!fora.empty()) {
                erro_ = QStringLiteral("Os bicos de %1 não venderam o combustível dos cupons do balcão, das notas e dos cheques.")
                            .arg(data.toString(QStringLiteral("dd/MM/yyyy")));
                return false;
            }
            std::stable_sort(cupons.begin(), cupons.end(), [](const Cupom& a, const Cupom& b) { return a.hora < b.hora; });
            for (Cupom& c : cupons) {
                ++numero;
                if (c.forma == 4) c.cartao = &kCartoes[size_t(cartoes++) % kCartoesListados];
                if (!fechaCupom(data, numero, c.hora, c.periodo, c.cliente, c.operador, c.digitado, c.forma, c.desconto, c.cancelaUltimo,
                                [&](int i) {
                                    const Linha& l = c.linhas[size_t(i)];
                                    return LinhaCupom{l.produto, l.grupo, l.aliquota, l.quantidade, l.unitario};
                                },
                                int(c.linhas.size()), c.cartao, c.conveniado, c.conferida, c.placa, c.cheque, cartoes))
                    return false;
            }
        }
        return true;
    }

    // A coupon line as the demo gives it.
    struct LinhaCupom {
        int produto, grupo, aliquota;
        Currency quantidade, unitario;
    };
    // What a shift of the first station took, by the means it was paid with, for its composition
    // and history: the fuel and the other products apart.
    struct Recebido {
        Currency combustivel, produtos;
    };
    struct Turno {
        Currency dinheiro, chequeVista, chequePrazo;
        std::map<int, Recebido> cartoes;   // by card code
        Recebido notas;
        Currency semCupom;                 // the litres left without coupon, at their price
    };

    // A coupon of the first station's week as its till writes and closes it: its lines (each
    // product line posting its sale as the line is recorded), then the payment: cash and at-sight
    // cheques posted to the forecourt cash as the automation till posts them; a note per line
    // posted as the till writes it; a card slip or a post-dated cheque the office typed (the
    // card here, the cheque already). What it took is added to its shift.
    bool fechaCupom(const QDate& data, int numero, const QTime& hora, int periodo, int cliente, int operador, bool digitado, int forma,
                    Currency desconto, bool cancelaUltimo, const std::function<LinhaCupom(int)>& linhaDe, int linhas,
                    const CartaoDemo* cartao, int conveniado, bool conferida, const QString& placa, const QString& cheque, int cartoes)
    {
        const auto total = [](const LinhaCupom& l) { return (l.quantidade * l.unitario).round(2, kvt::Rounding::HalfAwayFromZero); };
        Currency bruto, produtos;
        for (int i = 0; i < linhas; ++i) {
            if (cancelaUltimo && i + 1 == linhas) continue;
            bruto += total(linhaDe(i));
            if (linhaDe(i).grupo != 4) produtos += total(linhaDe(i));
        }
        const Currency recebido = bruto - desconto;
        kvt::pos_services::ContextoVenda ctx;
        ctx.codigoEcf = 4;
        if (digitado) {
            ctx.formulario = QStringLiteral("movimento_cupom_fiscal");
            ctx.manual = true;
        }
        ComoEstacao estacao(con_, 1, 2);
        std::vector<cMovimentoCupomFiscal> gravadas;
        for (int i = 0; i < linhas; ++i) {
            const LinhaCupom l = linhaDe(i);
            cMovimentoCupomFiscal m(&con_);
            m.Empresa = 1;
            m.CodigoEcf = 4;
            m.NumeroCupom = numero;
            m.Data = m.DataCupom = data;
            m.Ordem = i + 1;
            m.Hora = hora.addSecs(60 * i);
            m.Periodo = QString::number(periodo);
            m.TipoMovimento = QStringLiteral("1");
            m.CodigoCliente = cliente;
            m.CodigoProduto = l.produto;
            m.CodigoGrupo = l.grupo;
            for (const CombustivelDemo& f : kCombustiveis)
                if (f.produto == l.produto) m.TipoCombustivel = u8(f.codigo);
            m.Quantidade = l.quantidade;
            m.ValorUnitario = l.unitario;
            m.ValorTotal = total(l);
            m.ValorDesconto = i == 0 ? desconto : Currency();
            m.FormaPagamento = forma;
            m.ValorRecebido = recebido;
            m.Operador = operador;
            m.CodigoAliquota = l.aliquota;
            m.NumeroCheque = cheque;
            // The fuels leave the tanks, sub-stock 1, where their deliveries enter.
            m.TipoSubEstoque = l.grupo == 4 ? 1 : 2;
            m.ItemCancelado = cancelaUltimo && i + 1 == linhas;
            if (!grava(m, QStringLiteral("o cupom %1").arg(m.NumeroCupom))) return false;
            if (!m.ItemCancelado) gravadas.push_back(m);
            // A product posts its sale as it is recorded.
            if (l.grupo == 4 || m.ItemCancelado) continue;
            kvt::pos_services::Avisos avisos;
            if (!kvt::pos_services::AdicionaVendaProduto(ctx, m, digitado ? kvt::pos_services::ItemDigitado{l.unitario, m.ValorTotal, Currency()}
                                                                           : kvt::pos_services::ItemDigitado{},
                                                         &avisos))
                return avisou(avisos, QStringLiteral("o item %1 do cupom %2").arg(m.Ordem).arg(m.NumeroCupom));
        }
        Turno& turno = turnos_[{1, data, periodo}];
        const auto caixa = [&](const QString& tipo) {
            kvt::pos_services::LancamentoCaixa lc;
            lc.data = data;
            lc.periodo = periodo;
            lc.tipo = tipo;
            lc.valor = recebido;
            lc.complementoCaixa = QStringLiteral("CF:") + QString::number(numero);
            lc.numeroCheque = cheque;
            lc.linha = &gravadas.front();
            kvt::pos_services::Avisos avisos;
            if (kvt::pos_services::IncluiMovimentoCaixa(ctx, lc, &avisos) > 0) return true;
            return avisou(avisos, QStringLiteral("o pagamento do cupom %1").arg(numero));
        };
        switch (forma) {
        case 1:
            turno.dinheiro += recebido;
            return caixa(QStringLiteral("DINHEIRO"));
        case 2:
            turno.chequeVista += recebido;
            return caixa(QStringLiteral("CHEQUE A VISTA"));
        case 3:
            turno.chequePrazo += recebido;
            return true;
        case 4: {
            Recebido& r = turno.cartoes[cartao->codigo];
            r.combustivel += recebido - produtos;
            r.produtos += produtos;
            const int lancamento = con_.ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Numero do Lancamento]), 0) + 1"
                                                                      " FROM Movimento_Cartao_Credito WHERE Empresa = 1"
                                                                      " AND [Data de Emissao] = ? AND Periodo = ?"),
                                                       {data, QString::number(periodo)})
                                       .toInt();
            return cartaoDaPista(1, data, periodo, 1, lancamento, *cartao, recebido, 5000 + cartoes);
        }
        default:
            break;
        }
        for (const cMovimentoCupomFiscal& m : gravadas) {
            cMovimentoNotaAbastecimento n(&con_);
            n.Empresa = 1;
            n.CodigoCliente = cliente;
            n.CodigoConveniado = conveniado;
            n.DataAbastecimento = data;
            n.NumeroNota = kvt::pos_services::NumeroNotaAbastecimento(m.CodigoEcf, m.NumeroCupom, m.Ordem);
            n.CodigoEcf = m.CodigoEcf;
            n.NumeroCupom = m.NumeroCupom;
            n.Ordem = m.Ordem;
            n.CodigoProduto2 = m.CodigoProduto;
            n.Periodo = m.Periodo;
            n.Quantidade = m.Quantidade;
            n.ValorUnitario = m.ValorUnitario;
            n.ValorTotal = m.ValorTotal;
            // The till's cash type, as its entry.
            n.TipoMovimento = QString::number(ctx.tipoMovimento);
            n.Placa = placa;
            n.Origem = QStringLiteral("CF");
            n.Ilha = 1;
            if (conferida) n.DataConferencia = data.addDays(1);
            if (!notaDoCupom(n, &m)) return false;
            (m.CodigoGrupo == 4 ? turno.notas.combustivel : turno.notas.produtos) += m.ValorTotal;
        }
        return true;
    }

    // Suppliers, places of payment, expense accounts and a month of bills of each station, each
    // posted to the cash book as the entry screen posts it.
    bool contasPagar()
    {
        const std::pair<int, const char*> contas[] = {
            {1, "ESTOQUE DE MERCADORIAS"}, {2, "ENERGIA ELETRICA"}, {3, "AGUA E ESGOTO"},
            {4, "TELEFONE E INTERNET"}, {5, "MANUTENCAO E REPAROS"}, {6, "OUTRAS RECEITAS"}};
        for (const auto& [codigo, nome] : contas) {
            cConta c(&con_);
            c.Codigo = codigo;
            c.Nome = u8(nome);
            if (!grava(c, c.Nome)) return false;
        }
        const std::pair<int, const char*> locais[] = {{1, "BANCO DO BRASIL"}, {2, "CAIXA ECONOMICA FEDERAL"}, {3, "CARTEIRA"}};
        for (const auto& [codigo, nome] : locais) {
            cLocalCobranca l(&con_);
            l.Codigo = codigo;
            l.Nome = u8(nome);
            if (!grava(l, l.Nome)) return false;
        }
        const std::pair<int, const char*> portadores[] = {{1, "CAIXA DA EMPRESA"}, {2, "BANCO DO BRASIL"}};
        for (const auto& [codigo, nome] : portadores) {
            cPortadorFinanceiro p(&con_);
            p.Codigo = codigo;
            p.Nome = u8(nome);
            p.ContaContabil = codigo == 1 ? QStringLiteral("111010001") : QStringLiteral("111020001");
            p.InstituicaoFinanceira = codigo != 1;   // the bank account the stations write cheques on
            if (codigo == 2) p.Referencia = QStringLiteral("001");   // the collector of the trade bills
            if (!grava(p, p.Nome)) return false;
        }
        cLancamentoFinanceiro lf(&con_);
        lf.Codigo = 9;
        lf.Nome = QStringLiteral("BAIXA DE CONTAS A PAGAR");
        lf.NumeroContaDebito = QStringLiteral("221050003");
        lf.NumeroContaCredito = QStringLiteral("111010001");
        lf.CodigoHistorico = 29;
        if (!grava(lf, lf.Nome)) return false;

        struct FornecedorDemo {
            int codigo;
            const char* nome;
            int conta;
            const char* contabil;
            const char* cnpjBase;
            const char* inscricao = "";   // eight digits, the check digit added
        };
        const FornecedorDemo fornecedores[] = {
            {1, "DISTRIBUIDORA KAVETRA DE PETROLEO", 1, "211010001", "778889990001", "10987654"},
            {2, "COMPANHIA ENERGETICA DE GOIAS", 2, "", ""},
            {3, "SANEAMENTO DE GOIAS", 3, "", ""},
            {4, "TELEFONICA DO CENTRO OESTE", 4, "", ""},
            {5, "AUTO PECAS E SERVICOS GOIANIA", 5, "", "881112220001"},
        };
        const QDate hoje = kvt::clock::today();
        for (const EmpresaDemo& e : kEmpresas) {
            for (const FornecedorDemo& d : fornecedores) {
                cFornecedor f(&con_);
                f.Empresa = e.codigo;
                f.Codigo = d.codigo;
                f.Nome = u8(d.nome);
                f.CodigoConta = d.conta;
                f.ContaContabil = u8(d.contabil);
                if (*d.cnpjBase) f.CGC = cnpj(d.cnpjBase);
                if (*d.inscricao) {
                    const QString ie = inscricaoGoias(d.inscricao);
                    f.InscricaoEstadual = ie.left(2) + u'.' + ie.mid(2, 3) + u'.' + ie.mid(5, 3) + u'-' + ie.right(1);
                }
                f.Estado = QStringLiteral("GO");
                if (!grava(f, f.Nome)) return false;
            }
            for (auto [codigo, nome, conta] : {std::tuple{6, "FALTAS DE CAIXA", 5}, std::tuple{7, "VALES DE FUNCIONARIOS", 5},
                                               std::tuple{8, "LANCHONETE BOA VIAGEM", 6}}) {
                cFornecedor f(&con_);
                f.Empresa = e.codigo;
                f.Codigo = codigo;
                f.Nome = u8(nome);
                f.CodigoConta = conta;
                f.Estado = QStringLiteral("GO");
                if (!grava(f, f.Nome)) return false;
            }
            // What the shortage and expense screens post: out of (or, a surplus, into) the money the
            // attendant took, which the till posted to the forecourt cash as it took it.
            const std::tuple<const char*, const char*, const char*> daPista[] = {
                {"FALTA DE CAIXA", "411010001", "111030001"},
                {"SOBRA DE CAIXA", "111030001", "311010001"},
                {"VALE DE FUNCIONARIO", "112040001", "111030001"},
                {"DESPESA CAIXA", "411010001", "111030001"}};
            for (const auto& [nome, debito, credito] : daPista) {
                cIntegracaoCaixa v(&con_);
                v.Empresa = e.codigo;
                v.Nome = u8(nome);
                v.NumeroContaDebito = u8(debito);
                v.NumeroContaCredito = u8(credito);
                v.CodigoLancamentoPadrao = 31;
                if (!grava(v, v.Nome)) return false;
            }
            cIntegracaoCaixa i(&con_);
            i.Empresa = e.codigo;
            i.Nome = QStringLiteral("BAIXA PAGAR BANCO");
            i.NumeroContaDebito = QStringLiteral("221050003");
            i.NumeroContaCredito = QStringLiteral("111020001");
            i.CodigoLancamentoPadrao = 29;
            if (!grava(i, i.Nome)) return false;
            // The fuel sales a totalizer reading posts to the forecourt cash.
            cIntegracaoCaixa venda(&con_);
            venda.Empresa = e.codigo;
            venda.Nome = QStringLiteral("VENDA DE COMBUSTIVEIS");
            venda.NumeroContaDebito = QStringLiteral("111010001");
            venda.NumeroContaCredito = QStringLiteral("311010001");
            venda.CodigoLancamentoPadrao = 31;
            if (!grava(venda, venda.Nome)) return false;
            // What the sale screens post to the forecourt cash. The cash account owes what the
            // shift sold (debited: the fuel and the oils and sundries) and is credited with what
            // paid for it: the money and at-sight cheques taken, the notes, the discounts, and the
            // fuel a calibration or transfer drew through a nozzle without a sale. A note's
            // discount takes off its note (a surcharge the till posts the other way round).
            const std::tuple<const char*, const char*, const char*, int> daVenda[] = {
                {"DINHEIRO", "111030001", "111010001", 31},
                {"CHEQUE A VISTA", "111030002", "111010001", 31},
                {"VENDA DE LUBRIFICANTES", "111010001", "311020001", 31},
                {"NOTA ABASTECIMENTO", "112010001", "111010001", 2},
                {"NOTA ABASTECIMENTO DESCONTO", "111010001", "112010001", 2},
                {"NOTA ABASTECIMENTO ACRESCIMO", "111010001", "112010001", 2},
                {"DESCONTO AUTORIZADO", "411010001", "111010001", 31},
                {"DESCONTO CARTÃO FIDELIDADE", "411010001", "111010001", 31},
                {"DESCONTO CARTÃO CORREIOS", "411010001", "111010001", 31},
                {"AFERIÇÃO", "311010001", "111010001", 31}};
            for (const auto& [nome, debito, credito, padrao] : daVenda) {
                cIntegracaoCaixa v(&con_);
                v.Empresa = e.codigo;
                v.Nome = u8(nome);
                v.NumeroContaDebito = QString::fromLatin1(debito);
                v.NumeroContaCredito = QString::fromLatin1(credito);
                v.CodigoLancamentoPadrao = padrao;
                if (!grava(v, v.Nome)) return false;
            }
            // Eight bills over the last month, due in the days around today, and the bills of the
            // next quarter, one every fortnight: each entered as the payables screen enters it,
            // posted to the cash book on its issue date.
            for (int n = 0; n < 14; ++n) {
                const bool proximo = n >= 8;
                const int k = proximo ? n - 8 : n;
                const FornecedorDemo& d = fornecedores[size_t((proximo ? k + 1 : k) % 5)];
                cContasPagar c(&con_);
                c.Empresa = e.codigo;
                c.Registro = n + 1;
                c.CodigoFornecedor = d.codigo;
                c.NomeFornecedor = u8(d.nome);
                c.DataEmissao = proximo ? hoje.addDays(-2 * k) : hoje.addDays(-30 + 4 * k);
                c.DataVencimento = proximo ? hoje.addDays(45 + 15 * k) : c.DataEmissao.addDays(k % 2 == 0 ? 28 : 15);
                c.Valor = proximo ? valor("240.00") + Currency(35 * k + e.codigo)
                                  : d.conta == 1 ? valor("18450.00") + Currency(1250 * k) : valor("385.40") + Currency(47 * k);
                c.NumeroDocumento = QString::number((proximo ? 5200 : 4100) + k);
                c.LocalCobranca = 1 + (proximo ? k + e.codigo : k) % 3;
                c.Conta = d.conta;
                c.Complemento = QStringLiteral("NF ") + c.NumeroDocumento;
                c.DataDigitacao = c.DataEmissao;
                if (!contaAPagar(c)) return false;
            }
            // A year of what the cash desk paid, one a week: expenses, shortages and staff
            // vouchers (kinds 2 to 4; the latest a cash expense), over the supplier's accounts.
            for (int n = 0; n < 52; ++n) {
                const FornecedorDemo& d = fornecedores[size_t(n % 5)];
                cBaixaPagar b(&con_);
                b.Empresa = e.codigo;
                b.Registro = 101 + n;
                b.CodigoFornecedor = d.codigo;
                b.NomeFornecedor = u8(d.nome);
                b.DataPagamento = hoje.addDays(-7 * n - 1);
                b.DataVencimento = b.DataPagamento.addDays(-1);
                b.DataEmissao = b.DataPagamento.addDays(-20);
                b.Valor = valor("150.00") + Currency(23 * n + 7 * e.codigo);
                b.ValorPagamento = b.Valor;
                b.NumeroDocumento = QString::number(3900 + n);
                b.LocalCobranca = 1 + n % 3;
                b.CodigoConta = d.conta;
                b.Complemento = QStringLiteral("PAGAMENTO NF %1").arg(3900 + n);
                b.DataDigitacao = b.DataEmissao;
                b.Origem = 2 + n % 3;
                b.DespesaCaixa = b.Origem == 2;
                if (!grava(b, QStringLiteral("a baixa %1").arg(b.Registro))) return false;
            }
            // The other income of the year: the rent the snack bar pays each month (account 6),
            // entered as a payable and settled in cash on its day, as the settlement screen does.
            for (int n = 0; n < 12; ++n) {
                const QDate dia = QDate(hoje.year(), hoje.month(), 5).addMonths(-n);
                if (dia > hoje) continue;
                cContasPagar c(&con_);
                c.Empresa = e.codigo;
                c.CodigoFornecedor = 8;
                c.NomeFornecedor = QStringLiteral("LANCHONETE BOA VIAGEM");
                c.DataEmissao = c.DataVencimento = c.DataDigitacao = dia;
                c.Valor = valor(e.codigo == 1 ? "2400.00" : "1800.00");
                c.NumeroDocumento = QStringLiteral("ALG%1").arg(dia.toString(QStringLiteral("MMyy")));
                c.LocalCobranca = 1;
                c.Conta = 6;
                c.Complemento = QStringLiteral("ALUGUEL DA LANCHONETE ") + dia.toString(QStringLiteral("MM/yyyy"));
                if (!contaAPagar(c)) return false;
                kvt::payables::Pagamento pg;
                pg.registro = c.Registro;
                pg.dataPagamento = dia;
                pg.valorPagamento = c.Valor;
                pg.nomeFornecedor = c.NomeFornecedor;
                ComoEstacao estacao(con_, e.codigo, 3);
                kvt::payables::Avisos avisos;
                if (kvt::payables::BaixaContaPagar(e.codigo, pg, avisos) != kvt::payables::Resultado::Feito)
                    return avisou(avisos, QStringLiteral("a baixa da conta a pagar %1").arg(c.Registro));
            }
        }
        // The standard histories, two months of the bank account of each station and the chart of
        // accounts with its 9-digit accounts.
        const std::pair<int, const char*> historicos[] = {{1, "DEPOSITO"}, {2, "CHEQUE COMPENSADO"}, {3, "TARIFA BANCARIA"}};
        for (const auto& [codigo, nome] : historicos) {
            cHistoricoPadrao h(&con_);
            h.Codigo = codigo;
            h.Nome = u8(nome);
            if (!grava(h, h.Nome)) return false;
        }
        // The histories of the entries typed on the company cash book.
        const std::pair<int, const char*> historicosCaixa[] = {
            {4, "SUPRIMENTO DE CAIXA"}, {5, "DEPOSITO BANCARIO"}, {6, "PAGAMENTO EM DINHEIRO"}, {7, "COMPOSICAO DE CAIXA"}};
        for (const auto& [codigo, nome] : historicosCaixa) {
            cHistoricoPadrao h(&con_);
            h.Codigo = codigo;
            h.Nome = u8(nome);
            if (!grava(h, h.Nome)) return false;
        }
        struct PlanoDemo {
            const char* codigo;
            const char* nome;
            int reduzida;
            int grupo;
        };
        const PlanoDemo plano[] = {
            {"1", "ATIVO", 0, 1},          {"11", "ATIVO CIRCULANTE", 0, 1}, {"111", "DISPONIVEL", 0, 1},
            {"11101", "CAIXA", 0, 1},      {"111010001", "CAIXA GERAL", 1, 1}, {"111010002", "CAIXA DA PISTA", 2, 1},
            {"11102", "BANCOS", 0, 2},     {"111020001", "BANCO DO BRASIL", 3, 2},
            {"11103", "NUMERARIO", 0, 1},  {"111030001", "DINHEIRO", 7, 1}, {"111030002", "CHEQUE À VISTA", 8, 1},
            {"112", "CREDITOS", 0, 6},     {"11201", "CLIENTES", 0, 6}, {"112010001", "NOTAS DE ABASTECIMENTO", 4, 6},
            {"11202", "CHEQUES", 0, 6},    {"112020001", "CHEQUES PRE-DATADOS", 9, 6},
            {"11203", "CARTOES", 0, 6},    {"112030001", "CARTAO DE CREDITO A RECEBER", 5, 6},
            {"11204", "ADIANTAMENTOS", 0, 6}, {"112040001", "ADIANTAMENTOS A FUNCIONARIOS", 6, 6},
            {"2", "PASSIVO", 0, 3},        {"21", "PASSIVO CIRCULANTE", 0, 3}, {"211", "FORNECEDORES", 0, 3},
            {"21101", "FORNECEDORES NACIONAIS", 0, 3}, {"211010001", "DISTRIBUIDORA KAVETRA DE PETROLEO", 10, 3},
            {"22", "OBRIGACOES", 0, 3},    {"22105", "CONTAS A PAGAR", 0, 3}, {"221050003", "FORNECEDORES DIVERSOS", 11, 3},
            {"3", "RECEITAS", 0, 5},       {"31", "RECEITAS OPERACIONAIS", 0, 5}, {"311", "VENDAS", 0, 5},
            {"31101", "VENDA DE COMBUSTIVEIS", 0, 5}, {"311010001", "VENDA DE COMBUSTIVEIS", 20, 5},
            {"31102", "VENDA DE PRODUTOS", 0, 5}, {"311020001", "VENDA DE LUBRIFICANTES", 21, 5},
            {"4", "DESPESAS", 0, 4},       {"41101", "DESPESAS DO CAIXA", 0, 4}, {"411010001", "DESPESAS E FALTAS DE CAIXA", 27, 4},
            {"42103", "DESPESAS GERAIS", 0, 4}, {"421030028", "CONTAS A PAGAR", 28, 4},
        };
        for (const EmpresaDemo& e : kEmpresas) {
            for (int n = 0; n < 40; ++n) {
                cMovimentoBancario m(&con_);
                m.Empresa = e.codigo;
                m.CodigoPortador = QStringLiteral("2");
                m.Data = hoje.addDays(-60 + (n * 3) / 2);
                m.NumeroMovimento = n + 1;
                const bool credito = n % 3 != 1;
                m.Valor = credito ? valor("2350.00") + Currency(110 * n) : valor("640.00") + Currency(15 * n);
                m.DebitoCredito = credito ? QStringLiteral("C") : QStringLiteral("D");
                m.NumeroDocumento = QString::number(77000 + n);
                m.CodigoHistorico = credito ? 1 : (n % 2 ? 2 : 3);
                m.Complemento = credito ? QStringLiteral("VENDAS DO DIA") : QStringLiteral("PAGAMENTO %1").arg(77000 + n);
                if (!grava(m, QStringLiteral("o movimento bancário %1").arg(n + 1))) return false;
                // The same movement as the bank program's lookups keep it.
                cMovimento_Bancario l(&con_);
                l.Empresa = m.Empresa;
                l.CodigoConta = 2;
                l.Data = m.Data;
                l.NumeroMovimento = m.NumeroMovimento;
                l.Valor = m.Valor;
                l.CodigoHistorico = m.CodigoHistorico;
                l.DebitoCredito = m.DebitoCredito;
                l.Complemento = m.Complemento;
                l.NumeroDocumento = m.NumeroDocumento;
                if (!grava(l, QStringLiteral("o movimento bancário %1").arg(n + 1))) return false;
            }
            for (const auto& [codigo, nome] : historicos) {
                cHistorico h(&con_);
                h.Empresa = e.codigo;
                h.Codigo = codigo;
                h.Nome = u8(nome);
                if (!grava(h, h.Nome)) return false;
            }
            for (const PlanoDemo& c : plano) {
                cPlanoConta p(&con_);
                p.Empresa = e.codigo;
                p.Codigo = u8(c.codigo);
                p.Nome = u8(c.nome);
                p.ContaReduzida = c.reduzida;
                p.CodigoGrupo = c.grupo;
                // Only the accounts with a reduced code take entries.
                p.TipoConta = c.reduzida > 0 ? QStringLiteral("A") : QStringLiteral("S");
                if (!grava(p, p.Nome)) return false;
            }
            // A few entries typed on the company cash book over the last days.
            struct ManualDemo {
                int dias;
                const char* valor;
                const char* debito;
                const char* credito;
                int historico;
                const char* complemento;
            };
            const ManualDemo manuais[] = {
                {-3, "500.00", "111010002", "111010001", 4, "SUPRIMENTO DO CAIXA DA PISTA"},
                {-2, "1200.00", "111020001", "111010001", 5, "DEPOSITO DO DIA"},
                {-1, "85.90", "421030028", "111010001", 6, "DESPESAS DIVERSAS"},
            };
            for (const ManualDemo& d : manuais) {
                cMovimentoFinanceiro m(&con_);
                m.Empresa = e.codigo;
                m.Data = hoje.addDays(d.dias);
                m.Valor = valor(d.valor);
                m.NumeroContaDebito = u8(d.debito);
                m.NumeroContaCredito = u8(d.credito);
                m.CodigoHistorico = d.historico;
                m.Complemento = u8(d.complemento);
                m.CodigoTipoMovimento = cMovimentoFinanceiro::Manual;
                m.FluxoCaixa = true;
                if (m.Incluir() <= 0) {
                    erro_ = QStringLiteral("Não foi possível incluir o lançamento do caixa: %1").arg(con_.lastError());
                    return false;
                }
            }
            // The holders' money movements of the last days, as the financial program keeps them,
            // and the balances it closed at the end of last month, for all holders (0) and each.
            struct FinanceiroDemo {
                int dias;
                const char* valor;
                const char* debito;
                const char* credito;
                int historico;
                int lancamento;
                int portador;
                const char* complemento;
                const char* dados;
            };
            const FinanceiroDemo financeiros[] = {
                {-4, "3250.00", "111010001", "311010001", 4, 1, 1, "CX: 2 vendas do turno", ""},
                {-3, "500.00", "111010002", "111010001", 4, 0, 1, "SUPRIMENTO DO CAIXA DA PISTA", ""},
                {-2, "1200.00", "111020001", "111010001", 5, 0, 2, "DEPOSITO DO DIA", ""},
                {-2, "860.00", "111020001", "311010001", 1, 5, 2, "NOTAS DO MES", "CLI|@|1|@|"},
                {-1, "85.90", "421030028", "111010001", 6, 0, 1, "DESPESAS DIVERSAS", ""},
                {-1, "2400.00", "211010001", "111020001", 2, 0, 2, "DUPLICATA DA DISTRIBUIDORA", ""},
            };
            for (const FinanceiroDemo& d : financeiros) {
                cMovimentoFinanceiroPortador m(&con_);
                m.Empresa = e.codigo;
                m.Data = hoje.addDays(d.dias);
                m.Valor = valor(d.valor);
                m.NumeroContaDebito = u8(d.debito);
                m.NumeroContaCredito = u8(d.credito);
                m.CodigoHistorico = d.historico;
                m.CodigoLancamentoFinanceiro = d.lancamento;
                m.CodigoPortador = d.portador;
                m.Complemento = u8(d.complemento);
                m.DadosInterno = u8(d.dados);
                m.NumeroDocumento = QString::number(5100 + d.dias);
                m.CodigoUsuario = 1;
                m.DataDigitacao = m.Data;
                if (!m.Incluir()) {
                    erro_ = QStringLiteral("Não foi possível incluir o movimento financeiro: %1").arg(con_.lastError());
                    return false;
                }
            }
            const QDate fimMesAnterior = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
            const std::tuple<const char*, int, const char*> saldos[] = {
                {"111010001", 0, "4820.00"}, {"111010001", 1, "4820.00"}, {"111020001", 0, "15300.00"},
                {"111020001", 2, "15300.00"}, {"211010001", 0, "9800.00"}};
            for (const auto& [conta, portador, quanto] : saldos) {
                cSaldoFinanceiro sf(&con_);
                sf.Empresa = e.codigo;
                sf.CodigoConta = u8(conta);
                sf.CodigoTipoMovimento = portador;
                sf.Data = fimMesAnterior;
                sf.Saldo = valor(quanto);
                if (!grava(sf, QStringLiteral("o saldo financeiro ") + sf.CodigoConta)) return false;
            }
        }
        // The stations of the group and the short names the group reports print.
        const char* abreviados[] = {"CENTRO", "RODOVIA"};
        for (size_t i = 0; i < std::size(kEmpresas); ++i) {
            cGrupoEmpresa g(&con_);
            g.Codigo = 1;
            g.Nome = QStringLiteral("GRUPO KAVETRA");
            g.Empresa = kEmpresas[i].codigo;
            g.NomeAbreviado = u8(abreviados[i % 2]);
            if (!grava(g, g.NomeAbreviado)) return false;
        }
        return true;
    }

    // The cheques the stations receive: the cash integration of a post-dated cheque, two cheques
    // a customer left for collection later (included without a cash posting) and an at-sight one
    // of yesterday's first shift. The road station requires the CMC-7 line: its cheques are read
    // by the check reader (its script of cheques is written beside the installation).
    bool chequesRecebidos()
    {
        const QDate ontem = kvt::clock::today().addDays(-1);
        for (const EmpresaDemo& e : kEmpresas) {
            cIntegracaoCaixa i(&con_);
            i.Empresa = e.codigo;
            i.Nome = QStringLiteral("CHEQUE PRE-DATADO");
            // The cheque pays the shift's sales as a credit sale.
            i.NumeroContaDebito = QStringLiteral("112020001");
            i.NumeroContaCredito = QStringLiteral("111010001");
            i.CodigoLancamentoPadrao = 5;
            if (!grava(i, i.Nome)) return false;
        }
        cConfiguracao rodovia(&con_);
        if (rodovia.LocalizarCodigo(2)) {
            rodovia.OpcoesSistema[1] = QLatin1Char('S');
            if (!rodovia.Alterar(2)) {
                erro_ = QStringLiteral("Não foi possível alterar a configuração da empresa 2: %1").arg(con_.lastError());
                return false;
            }
        }
        struct ChequeRecebido {
            const char* conta;
            const char* numero;
            const char* valor;
            int prazo;
            const char* emitente;
            const char* cpf;
        };
        const ChequeRecebido recebidos[] = {{"4512301", "000871", "350.00", 30, "TRANSPORTES ARAGUAIA LTDA", "99111333000155"},
                                            {"4512301", "000872", "350.00", 60, "TRANSPORTES ARAGUAIA LTDA", "99111333000155"}};
        int ordem = 0;
        for (const ChequeRecebido& r : recebidos) {
            cMovimentoCheque c(&con_);
            c.Empresa = 1;
            c.DataEmissao = ontem;
            c.NumeroConta = QString::fromLatin1(r.conta);
            c.NumeroCheque = QString::fromLatin1(r.numero);
            c.Periodo = QStringLiteral("1");
            c.TipoMovimento = QStringLiteral("3");
            c.Valor = valor(r.valor);
            c.DataVencimento = ontem.addDays(r.prazo);
            c.Emitente = QString::fromLatin1(r.emitente);
            c.OrdemDigitacao = ++ordem;
            c.CodigoBarra1 = QStringLiteral("00000000");
            c.CodigoBarra2 = QStringLiteral("0000000000");
            c.CodigoBarra3 = QStringLiteral("000000000000");
            c.BancoAgencia = QStringLiteral("0010345");
            c.Telefone = QStringLiteral("6232418800");
            c.CodigoVendedor = 1;
            c.CPFCNPJ = QString::fromLatin1(r.cpf);
            c.NumeroIlha = 1;
            if (!grava(c, c.Emitente)) return false;
        }
        // The banks and the situations of a returned cheque (6: paid), and two cheques already
        // settled last week, for the settlement screens and the returned-cheque entry.
        const std::pair<int, const char*> bancos[] = {{1, "BANCO DO BRASIL"}, {104, "CAIXA ECONOMICA FEDERAL"},
                                                      {237, "BRADESCO"}, {341, "ITAU UNIBANCO"}};
        for (const auto& [codigo, nome] : bancos) {
            cBancos b(&con_);
            b.Codigo = codigo;
            b.Nome = QString::fromLatin1(nome);
            if (!grava(b, b.Nome)) return false;
        }
        const char* const situacoes[] = {"EM PODER DO POSTO", "REAPRESENTADO", "COM O ADVOGADO",
                                         "EM COBRANCA", "PROTESTADO", "PAGO"};
        for (int i = 0; i < 6; ++i) {
            cSituacaoChequeDevolvido sc(&con_);
            sc.Codigo = i + 1;
            sc.Nome = QString::fromLatin1(situacoes[i]);
            if (!grava(sc, sc.Nome)) return false;
        }
        const ChequeRecebido baixados[] = {{"2207715", "004410", "220.00", 7, "MARIA APARECIDA SOUZA", "52998224725"},
                                           {"4512301", "000865", "480.00", 5, "TRANSPORTES ARAGUAIA LTDA", "99111333000155"}};
        for (const ChequeRecebido& r : baixados) {
            cMovimentoCheque c(&con_);
            c.Empresa = 1;
            c.DataEmissao = ontem.addDays(-20);
            c.NumeroConta = QString::fromLatin1(r.conta);
            c.NumeroCheque = QString::fromLatin1(r.numero);
            c.Periodo = QStringLiteral("1");
            c.TipoMovimento = QStringLiteral("3");
            c.Valor = valor(r.valor);
            c.DataVencimento = ontem.addDays(-r.prazo);
            c.Emitente = QString::fromLatin1(r.emitente);
            c.OrdemDigitacao = ++ordem;
            c.CodigoBarra1 = QStringLiteral("00000000");
            c.CodigoBarra2 = QStringLiteral("0000000000");
            c.CodigoBarra3 = QStringLiteral("000000000000");
            c.BancoAgencia = QStringLiteral("2370345");
            c.Telefone = QStringLiteral("6232418800");
            c.CodigoVendedor = 1;
            c.CPFCNPJ = QString::fromLatin1(r.cpf);
            c.NumeroIlha = 1;
            cBaixaCheque b = cBaixaCheque::DoCheque(c, c.DataVencimento, 1);
            b.setConexao(&con_);
            if (!grava(b, b.Emitente)) return false;
        }
        // Returned cheques in each state: one with the station, one the drawer paid, one paid and
        // filed as discounted; and two cheques handed over for collection.
        struct Devolvido {
            const char* conta;
            const char* numero;
            const char* valor;
            const char* emitente;
            int estado;   // 0 returned, 1 paid, 2 discounted
        };
        const Devolvido devolvidos[] = {{"2207715", "4410", "220.00", "MARIA APARECIDA SOUZA", 0},
                                        {"3301277", "1502", "95.40", "PEDRO HENRIQUE ALVES", 1},
                                        {"3301277", "1503", "130.00", "PEDRO HENRIQUE ALVES", 2}};
        for (const Devolvido& r : devolvidos) {
            cMovimentoChequeDevolvido d(&con_);
            d.Empresa = 1;
            d.DataDigitacao = ontem.addDays(-3);
            d.DataEmissao = ontem.addDays(-20);
            d.CodigoBanco = 237;
            d.NumeroConta = QString::fromLatin1(r.conta);
            d.NumeroCheque = QString::fromLatin1(r.numero);
            d.Periodo = QStringLiteral("1");
            d.TipoMovimento = QStringLiteral("1");
            d.Valor = valor(r.valor);
            d.DataVencimento = ontem.addDays(-6);
            d.Emitente = QString::fromLatin1(r.emitente);
            d.OrdemDigitacao = 1;
            d.CodigoBarra1 = QStringLiteral("00000000");
            d.CodigoBarra2 = QStringLiteral("0000000000");
            d.CodigoBarra3 = QStringLiteral("000000000000");
            d.BancoAgencia = QStringLiteral("0000000");
            d.DataDevolucao = ontem.addDays(-4);
            d.MotivoDevolucao = QStringLiteral("SEM FUNDOS");
            d.Situacao = 1;
            d.CPFCNPJ = QStringLiteral("52998224725");
            if (r.estado == 0) {
                if (!grava(d, d.Emitente)) return false;
                continue;
            }
            cBaixaChequeDevolvido pago = cBaixaChequeDevolvido::DoDevolvido(d);
            pago.setConexao(&con_);
            pago.RecebidoPor = QStringLiteral("ESCRITORIO");
            pago.DataPagamento = ontem.addDays(-1);
            pago.ValorPagoDinheiro = d.Valor;
            if (r.estado == 1) {
                if (!grava(pago, pago.Emitente)) return false;
                continue;
            }
            Baixa_Cheque_Devolvido_Descontado desc = Baixa_Cheque_Devolvido_Descontado::DoBaixado(pago);
            desc.setConexao(&con_);
            desc.NomeFuncionario = QStringLiteral("CARLOS FRENTISTA");
            desc.DataPagamento = ontem;
            if (!grava(desc, desc.Emitente)) return false;
        }
        const std::pair<const char*, const char*> cobranca[] = {{"000318", "180.00"}, {"000319", "240.00"}};
        for (const auto& [numero, v] : cobranca) {
            cChequeCobranca c(&con_);
            c.Empresa = 1;
            c.NumeroBanco = 1;
            c.NumeroAgencia = QStringLiteral("345");
            c.NumeroConta = QStringLiteral("8812004");
            c.NumeroCheque = QString::fromLatin1(numero);
            c.Valor = valor(v);
            c.Emitente = QStringLiteral("JOSE CARLOS PEREIRA");
            c.Motivo = QStringLiteral("DEVOLVIDO DUAS VEZES");
            if (!grava(c, c.Emitente)) return false;
        }
        cMovimentoChequeAvista a(&con_);
        a.Empresa = 1;
        a.DataEmissao = ontem;
        a.Periodo = QStringLiteral("1");
        a.TipoMovimento = QStringLiteral("1");
        a.Valor = valor("85.00");
        a.CodigoBarra1 = QStringLiteral("00000000");
        a.CodigoBarra2 = QStringLiteral("0000000000");
        a.CodigoBarra3 = QStringLiteral("000000000000");
        if (!a.Incluir()) {
            erro_ = QStringLiteral("Não foi possível incluir o cheque à vista: %1").arg(con_.lastError());
            return false;
        }
        return depositoBancario(ontem);
    }

    // The deposit bank of the group with both stations' accounts, and yesterday's cheques of both
    // stations with their CMC-7 lines, for the deposit slips, the summary and the diskette.
    bool depositoBancario(const QDate& ontem)
    {
        cConfiguracaoDepositoBancario geral(&con_);
        geral.Empresa = 0;
        geral.CodigoBanco = QStringLiteral("237");
        geral.NomeBanco = QStringLiteral("BRADESCO");
        geral.RazaoSocialBanco = QStringLiteral("BANCO BRADESCO S.A.");
        geral.CgcBanco = QStringLiteral("CNPJ 60.746.948/0001-12");
        geral.CodigoAgencia = QStringLiteral("0345");
        geral.DigitoAgencia = QStringLiteral("7");
        geral.CidadeAgencia = QStringLiteral("GOIANIA - CENTRO");
        geral.CodigoClienteCustodia = QStringLiteral("8120");
        if (!grava(geral, geral.NomeBanco)) return false;
        for (int e : {1, 2}) {
            cConfiguracaoDepositoBancario c(&con_);
            c.Empresa = e;
            c.ContaCustodia = QStringLiteral("04410") + QString::number(e) + QStringLiteral("3");
            c.ContaAvista = QStringLiteral("05520") + QString::number(e) + QStringLiteral("8");
            c.ContaArquivoCustodia = QStringLiteral("04410") + QString::number(e) + QStringLiteral("3");
            if (!grava(c, c.ContaCustodia)) return false;
        }
        struct ChequeDeposito {
            int empresa;
            const char* numero;
            const char* valor;
            int prazo;   // 0: at sight
            const char* cmc7;
        };
        const ChequeDeposito cheques[] = {
            {1, "000901", "412.30", 15, "23703452" "0180009014" "712207715334"},
            {1, "000902", "1250.00", 45, "23703452" "0180009022" "712207715334"},
            {2, "001511", "780.00", 30, "34109120" "0180015117" "343301277058"},
            {2, "001512", "96.75", 0, "34109120" "0180015125" "343301277058"},
        };
        int ordem = 100;
        for (const ChequeDeposito& r : cheques) {
            const QString cmc7 = QString::fromLatin1(r.cmc7);
            if (r.prazo == 0) {
                cMovimentoChequeAvista v(&con_);
                v.Empresa = r.empresa;
                v.DataEmissao = ontem;
                v.Periodo = QStringLiteral("2");
                v.TipoMovimento = QStringLiteral("1");
                v.Valor = valor(r.valor);
                v.CodigoBarra1 = cmc7.left(8);
                v.CodigoBarra2 = cmc7.mid(8, 10);
                v.CodigoBarra3 = cmc7.mid(18, 12);
                if (!v.Incluir()) {
                    erro_ = QStringLiteral("Não foi possível incluir o cheque à vista: %1").arg(con_.lastError());
                    return false;
                }
                continue;
            }
            cMovimentoCheque c(&con_);
            c.Empresa = r.empresa;
            c.DataEmissao = ontem;
            c.NumeroConta = cmc7.mid(20, 10);
            c.NumeroCheque = QString::fromLatin1(r.numero);
            c.Periodo = QStringLiteral("2");
            c.TipoMovimento = QStringLiteral("1");
            c.Valor = valor(r.valor);
            c.DataVencimento = ontem.addDays(r.prazo);
            c.Emitente = QStringLiteral("CLIENTE DO DEPOSITO ") + QString::fromLatin1(r.numero);
            c.OrdemDigitacao = ++ordem;
            c.CodigoBarra1 = cmc7.left(8);
            c.CodigoBarra2 = cmc7.mid(8, 10);
            c.CodigoBarra3 = cmc7.mid(18, 12);
            c.BancoAgencia = cmc7.left(7);
            c.CodigoVendedor = 1;
            c.NumeroIlha = 1;
            if (!chequeDaPista(c)) return false;
        }
        return true;
    }

    // The stations' own cheques: layout 1 of their leaves, a month of registered cheques of every
    // situation and holder, and the continuous-form register with the cheque program's copies.
    bool chequesEmitidos()
    {
        const QDate hoje = kvt::clock::today();
        struct ChequeDemo {
            int dias;   // before today
            const char* favorecido;
            const char* historico;
            const char* valor;
            const char* situacao;
            int posse;
            int tipo;
        };
        const ChequeDemo cheques[] = {
            {24, "DISTRIBUIDORA KAVETRA DE PETROLEO", "NF 4100 COMBUSTIVEIS", "18450.00", "B", 1, 2},
            {20, "COMPANHIA ENERGETICA DE GOIAS", "ENERGIA ELETRICA", "1432.18", "B", 2, 1},
            {16, "SANEAMENTO DE GOIAS", "AGUA E ESGOTO", "385.40", "A", 2, 1},
            {12, "TELEFONICA DO CENTRO OESTE", "TELEFONE E INTERNET", "289.90", "A", 3, 1},
            {8, "AUTO PECAS E SERVICOS GOIANIA", "MANUTENCAO DA BOMBA 3", "745.00", "C", 2, 1},
            {4, "DISTRIBUIDORA KAVETRA DE PETROLEO", "NF 4107 COMBUSTIVEIS", "26200.00", "A", 1, 2},
            {1, "JOAO BATISTA MOREIRA", "ADIANTAMENTO", "500.00", "A", 0, 1},
        };
        for (const EmpresaDemo& e : kEmpresas) {
            cConfiguracaoCheque l(&con_);
            l.Empresa = e.codigo;
            l.Numero = 1;
            const std::pair<Currency*, const char*> posicoes[] = {
                {&l.LinhaValor, "0.8"},      {&l.ColunaValor, "13.5"},     {&l.LinhaExtenso, "1.6"},
                {&l.ColunaExtenso, "2.5"},   {&l.LinhaExtenso2, "2.3"},    {&l.ColunaExtenso2, "0.5"},
                {&l.LinhaFavorecido, "3.1"}, {&l.ColunaFavorecido, "1.2"}, {&l.LinhaCidade, "3.9"},
                {&l.ColunaCidade, "7.0"},    {&l.LinhaDia, "3.9"},         {&l.ColunaDia, "10.2"},
                {&l.LinhaMes, "3.9"},        {&l.ColunaMes, "11.4"},       {&l.LinhaAno, "3.9"},
                {&l.ColunaAno, "15.6"}};
            for (const auto& [campo, v] : posicoes) *campo = valor(v);
            if (!grava(l, QStringLiteral("a configuração de cheque"))) return false;
            int numero = 1200;
            for (const ChequeDemo& d : cheques) {
                cChequeFolha c(&con_);
                c.Empresa = e.codigo;
                c.Numero = QStringLiteral("%1").arg(++numero, 6, 10, QLatin1Char('0'));
                c.Data = hoje.addDays(-d.dias);
                c.Valor = valor(d.valor);
                c.Nome = u8(d.favorecido);
                c.Historico = u8(d.historico);
                c.Situacao = QString::fromLatin1(d.situacao);
                c.DataVencimento = c.Data.addDays(d.tipo == 2 ? 10 : 0);
                if (c.Situacao != QLatin1String("A")) c.DataBaixa = c.Data.addDays(3);
                c.TipoCheque = d.tipo;
                c.NumeroConta = QStringLiteral("2");
                c.ChequePosse = d.posse;
                if (!grava(c, QStringLiteral("o cheque %1").arg(c.Numero))) return false;
            }
            for (int n = 0; n < 3; ++n) {
                const ChequeDemo& d = cheques[size_t(n * 2)];
                cChequeFormulario f(&con_);
                f.Empresa = e.codigo;
                f.NumeroCheque = QString::number(850 + n);
                f.DataEmissao = hoje.addDays(-d.dias);
                f.Valor = valor(d.valor);
                f.NomeFavorecido = u8(d.favorecido);
                f.Historico = u8(d.historico);
                if (!grava(f, QStringLiteral("o cheque de formulário %1").arg(f.NumeroCheque))) return false;
                cChequeEmitidos c(&con_);
                c.Empresa = e.codigo;
                c.Data = f.DataEmissao;
                c.Numero = 850 + n;
                c.Valor = f.Valor;
                c.Nome = f.NomeFavorecido;
                if (!grava(c, QStringLiteral("a cópia do cheque %1").arg(c.Numero))) return false;
            }
        }
        return true;
    }

    // The first station's forecourt ledger entry of an integration, island 1, as the cash screens
    // post it; its number, 0 when it could not be written.
    // An entry of the first station's forecourt cash as the shortage and expense screens post
    // it, through the integration table, in the screens' kind of cash.
    int lanca(const char* integracao, const QDate& data, Currency quanto, const QString& documento, const QString& complemento,
              int periodo, const QString& chave)
    {
        ComoEstacao estacao(con_, 1, 3);
        cMovimentoCaixaPista::Entrada e;
        e.empresa = 1;
        e.data = data;
        e.valor = quanto;
        e.documento = documento;
        e.complemento = complemento.left(50);
        e.tipoMovimento = 2;
        e.usuario = 3;
        e.periodo = periodo;
        e.ilha = 1;
        e.chave = chave;
        const auto l = cMovimentoCaixaPista::LancaIntegracao(QString::fromLatin1(integracao), e, Format(quanto, QStringLiteral("###,##0.00")));
        if (l.numero == 0) erro_ = QStringLiteral("Não foi possível lançar %1 no caixa de pista: %2").arg(chave, l.mensagem);
        return l.numero;
    }

    // A week of the first station's island cash as its screens post it: each day a shortage, a
    // surplus and a staff voucher paid out of the island's cash (each with its ledger entry and its
    // settlement under the options' supplier), a cash voucher and an expense (ledger entry and
    // settled payable under its own number). The shifts' histories come with their compositions.
    bool semanaDoCaixaDaPista()
    {
        const QDate hoje = kvt::clock::today();
        auto baixa = [this](int registro, int fornecedor, const char* nome, const QDate& data, Currency quanto, const char* documento,
                            int conta, const QString& complemento, int caixa, int origem) {
            cBaixaPagar b(&con_);
            b.Empresa = 1;
            b.Registro = registro;
            b.CodigoFornecedor = fornecedor;
            b.NomeFornecedor = u8(nome);
            b.DataEmissao = b.DataVencimento = b.DataPagamento = data;
            b.Valor = b.ValorPagamento = quanto;
            b.NumeroDocumento = u8(documento);
            b.LocalCobranca = 1;
            b.CodigoConta = conta;
            b.Complemento = complemento;
            b.DataDigitacao = data;
            b.NumeroMovimentoCaixa = caixa;
            b.Origem = origem;
            b.DespesaCaixa = origem == 2;
            return grava(b, QStringLiteral("a baixa %1").arg(registro));
        };
        struct FaltaDemo {
            const char* tipo;
            int funcionario;
            const char* nome;
            const char* integracao;
            const char* observacao;
            int periodo;
        };
        const FaltaDemo faltas[] = {
            {"F", 1, "JOAO BATISTA MOREIRA", "FALTA DE CAIXA", "FALTA NO FECHAMENTO", 1},
            {"S", 4, "ANA PAULA FERREIRA", "SOBRA DE CAIXA", "SOBRA DE CAIXA", 2},
            {"V", 1, "JOAO BATISTA MOREIRA", "VALE DE FUNCIONARIO", "VALE DE FUNCIONARIO", 1},
        };
        int registro = 200;
        for (int n = 0; n < 7; ++n) {
            const QDate dia = hoje.addDays(n - 7);
            for (const FaltaDemo& f : faltas) {
                const bool vale = *f.tipo == 'V';
                const Currency quanto = Currency(vale ? 50 + 10 * n : 3 + 2 * n) + valor("0.75");
                const Currency assinado = *f.tipo == 'S' ? -quanto : quanto;
                cMovimentoFaltaCaixa m(&con_);
                m.Empresa = 1;
                m.Data = dia;
                m.Periodo = QString::number(f.periodo);
                m.CodigoFuncionario = f.funcionario;
                m.TipoMovimento = QString::fromLatin1(f.tipo);
                m.Ordem = 0;
                m.Valor = assinado;
                m.Observacao = u8(f.observacao);
                m.NumeroIlha = 1;
                m.CaixaPista = *f.tipo != 'F';
                m.NumeroRegistroBaixa = ++registro;
                // Its own insert gives the sequence.
                if (!m.Incluir()) {
                    erro_ = QStringLiteral("Não foi possível incluir a falta de caixa: %1").arg(con_.lastError());
                    return false;
                }
                const QString chave = chave_pista::Falta(m.TipoMovimento, f.funcionario, m.Ordem);
                m.NumeroMovimentoCaixa = lanca(f.integracao, dia, quanto, QString(),
                                               u8(f.nome) + QStringLiteral(" (") + m.Observacao + u')', f.periodo, chave);
                if (m.NumeroMovimentoCaixa == 0) return false;
                if (!m.Alterar(1, m.Data, m.Periodo, m.CodigoFuncionario, m.TipoMovimento, m.Ordem)) {
                    erro_ = QStringLiteral("Não foi possível gravar a falta de caixa: %1").arg(con_.lastError());
                    return false;
                }
                if (!baixa(registro, vale ? 7 : 6, vale ? "VALES DE FUNCIONARIOS" : "FALTAS DE CAIXA", dia, assinado,
                           vale ? "VALE FUNC." : "FALTA CX.", vale ? 2 : 4,
                           (vale ? QStringLiteral("VALE ") : QStringLiteral("FALTA CX. ")) + u8(f.nome).left(30), 0, vale ? 4 : 3))
                    return false;
            }
            cMovimentoValeCaixa v(&con_);
            v.Empresa = 1;
            v.Data = dia;
            v.Periodo = 1 + n % 2;
            v.NumeroIlha = 1;
            v.TipoMovimento = 1;
            v.CodigoFuncionario = 4;
            v.TipoVale = 1 + n % 2;
            v.TipoDocumento = 1;
            v.NumeroDocumento = QString::number(700 + n);
            v.Valor = Currency(20 + 5 * n);
            v.Observacao = n % 2 ? QStringLiteral("VALE RECEBIDO NO TURNO") : QStringLiteral("VALE EMITIDO AO CLIENTE");
            if (!grava(v, QStringLiteral("o vale de caixa %1").arg(v.NumeroDocumento))) return false;
            cMovimentoDespesaCaixa d(&con_);
            d.Empresa = 1;
            d.Registro = ++registro;
            d.DataDigitacao = d.DataMovimento = dia;
            d.Periodo = 1;
            d.NumeroIlha = 1;
            d.TipoMovimento = 1 + n % 2;
            d.CodigoFornecedor = 5;
            d.Valor = Currency(12 + 3 * n) + valor("0.50");
            d.NumeroDocumento = QString::number(8100 + n);
            d.CodigoConta = 5;
            d.Complemento = n % 2 ? QStringLiteral("LAMPADAS DA PISTA") : QStringLiteral("MATERIAL DE LIMPEZA");
            d.NumeroMovimentoCaixa = d.NumeroMovimentoCaixaPista =
                lanca("DESPESA CAIXA", dia, d.Valor, d.NumeroDocumento,
                      d.Complemento + QStringLiteral(" TM:%1 P:%2").arg(d.TipoMovimento).arg(d.Periodo), d.Periodo,
                      chave_pista::Despesa(d.Registro));
            if (d.NumeroMovimentoCaixa == 0 || !grava(d, d.Complemento)) return false;
            if (!baixa(d.Registro, 5, "AUTO PECAS E SERVICOS GOIANIA", dia, d.Valor, "", 5, d.Complemento, d.NumeroMovimentoCaixa, 2))
                return false;
        }
        return true;
    }

    bool funcionarios()
    {
        for (const FuncionarioDemo& d : kFuncionarios) {
            cFuncionario f(&con_);
            f.Empresa = d.empresa;
            f.Codigo = d.codigo;
            f.Nome = u8(d.nome);
            f.Situacao = QStringLiteral("A");
            f.CPF = cpf(d.cpfBase);
            f.Cargo = u8(d.cargo);
            f.Periodo = d.periodo;
            f.CodigoUsuario = d.usuario;
            f.SalarioBase = valor(d.salario);
            f.DataAdmissao = QDate(2020, 3, 2);
            f.ValeTransporte = true;
            f.CestaBasica = true;
            f.AdicionalPericulosidade = qstrcmp(d.cargo, "FRENTISTA") == 0;
            f.NumeroCarteiraTrabalho = QString::number(1000000 + d.empresa * 100 + d.codigo);
            f.SerieCarteiraTrabalho = QStringLiteral("0010");
            if (d.usuario > 0) f.SenhaPonto = CodificaSenha(senhaCaixa(d.codigo));
            if (!grava(f, f.Nome)) return false;
        }
        return true;
    }

    // The payroll of the first station: its catalogue, the payroll table of every month of this year
    // (13 and 14 included), an employee not registered ("NR"), dependants, and the absences,
    // shortages and a typed line of this month, ready to be processed.
    bool folhaPagamento()
    {
        struct ItemDemo { int codigo; const char* nome; const char* pd; bool automatico; const char* base;
                          int fracao; const char* percentual; const char* valor; };
        const ItemDemo itens[] = {
            {1, "SALARIO", "P", true, "", 30, "0", "0"},
            {5, "ADICIONAL DE PERICULOSIDADE", "P", true, "01@; ", 0, "30", "0"},
            {15, "SALARIO FAMILIA", "P", true, "01@; ", 0, "0", "0"},
            {50, "HORAS EXTRAS", "P", false, "", 0, "0", "0"},
            {505, "ADIANTAMENTO 13o SALARIO", "D", true, "", 0, "50", "0"},
            {510, "FALTAS", "D", true, "01@; 05@; ", 0, "0", "0"},
            {515, "DESCANSO SEMANAL REMUNERADO", "D", true, "01@; ", 0, "0", "0"},
            {520, "INSS", "D", true, "01@; 05@; 50@; ", 0, "0", "0"},
            {530, "VALE TRANSPORTE", "D", true, "01@; ", 0, "6", "0"},
            {550, "SEGURO DE VIDA", "D", true, "", 0, "0", "8.90"},
            {560, "CESTA BASICA", "D", true, "", 0, "20", "5"},
            {570, "FALTA DE CAIXA", "D", true, "", 0, "0", "0"},
            {600, "ADIANTAMENTO SALARIAL", "D", false, "", 0, "0", "0"},
        };
        for (const ItemDemo& d : itens) {
            cTabelaProventoDesconto t(&con_);
            t.Codigo = d.codigo;
            t.Nome = u8(d.nome);
            t.ProventoOuDesconto = u8(d.pd);
            t.Automatico = d.automatico;
            t.BaseCalculo = u8(d.base);
            t.Fracao = d.fracao;
            t.Percentual = valor(d.percentual);
            t.Valor = valor(d.valor);
            if (!grava(t, t.Nome)) return false;
        }
        const QDate hoje = kvt::clock::today();
        const int ano = hoje.year();
        for (int mes = 1; mes <= 14; ++mes) {
            cTabelaFolha t(&con_);
            t.MesAno = QStringLiteral("%1%2").arg(ano).arg(mes, 2, 10, QLatin1Char('0'));
            t.ValorFinal1 = valor("1518.00");
            t.ValorFinal2 = valor("2793.88");
            t.ValorFinal3 = valor("4190.83");
            t.ValorFinal4 = valor("8157.41");
            t.Percentual1 = valor("7.5");
            t.Percentual2 = valor("9");
            t.Percentual3 = valor("12");
            t.Percentual4 = valor("14");
            t.SalarioFamiliaAcimaDe = valor("1906.04");
            t.SalarioFamilia1 = valor("65.00");
            t.SalarioFamilia2 = valor("0");
            t.CestaBasica = valor("350.00");
            t.Observacao1 = QStringLiteral("PAGAMENTO POR DEPOSITO EM CONTA");
            t.Observacao2 = QStringLiteral("DUVIDAS: PROCURE A GERENCIA");
            if (!grava(t, QStringLiteral("a tabela da folha ") + t.MesAno)) return false;
        }
        cFuncionario nr(&con_);
        nr.Empresa = 1;
        nr.Codigo = 5;
        nr.Nome = QStringLiteral("RAFAEL NUNES DA SILVA");
        nr.Situacao = QStringLiteral("A");
        nr.Cargo = QStringLiteral("LAVADOR");
        nr.Periodo = 1;
        nr.SalarioBase = valor("1518.00");
        nr.DataAdmissao = QDate(ano, 2, 10);
        nr.SerieCarteiraTrabalho = QStringLiteral("NR");
        if (!grava(nr, nr.Nome)) return false;
        // The other shift periods for the staff roster, and a former employee it leaves out.
        const std::tuple<int, const char*, const char*, int, const char*, const char*> outros[] = {
            {6, "ROBERTO ALVES COSTA", "ENCARREGADO ADMINISTRATIVO", 0, "891234567", "A"},
            {7, "SANDRA MELO PINTO", "FRENTISTA", 3, "912345678", "A"},
            {8, "TIAGO RAMOS FILHO", "FRENTISTA", 4, "123498765", "A"},
            {9, "VERA LUCIA DIAS", "LAVADORA", 5, "234509876", "A"},
            {10, "WAGNER SOARES", "FRENTISTA", 1, "345610987", "I"},
        };
        for (const auto& [codigo, nome, cargo, periodo, cpfBase, situacao] : outros) {
            cFuncionario f(&con_);
            f.Empresa = 1;
            f.Codigo = codigo;
            f.Nome = u8(nome);
            f.Situacao = u8(situacao);
            f.Cargo = u8(cargo);
            f.Periodo = periodo;
            f.CPF = cpf(cpfBase);
            f.SalarioBase = valor("1600.00");
            f.DataAdmissao = QDate(ano - 1, 8, 1);
            f.NumeroCarteiraTrabalho = QString::number(1000100 + codigo);
            f.SerieCarteiraTrabalho = QStringLiteral("0010");
            if (!grava(f, f.Nome)) return false;
        }
        const std::tuple<int, int, QDate> dependentes[] = {
            {1, 1, QDate(ano - 6, 4, 12)}, {1, 2, QDate(ano - 10, 9, 3)}, {4, 1, QDate(ano - 2, 1, 20)}};
        for (const auto& [funcionario, codigo, nascimento] : dependentes) {
            cDependente d(&con_);
            d.Empresa = 1;
            d.CodigoFuncionario = funcionario;
            d.Codigo = codigo;
            d.Nome = QStringLiteral("DEPENDENTE %1 DE %2").arg(codigo).arg(funcionario);
            d.DataNascimento = nascimento;
            if (!grava(d, d.Nome)) return false;
        }
        // This month's payroll period runs from the 26th of the last month to the 25th.
        const QDate fim(ano, hoje.month(), 25);
        const QDate inicio = fim.addMonths(-1).addDays(1);
        cMovimentoFaltaFuncionario falta(&con_);
        falta.Empresa = 1;
        falta.Data = inicio.addDays(9);
        falta.CodigoFuncionario = 4;
        falta.TipoFalta = 2;
        falta.Motivo = QStringLiteral("NAO COMPARECEU");
        if (!grava(falta, falta.Motivo)) return false;
        // A warning and a suspension, for the entry screen to browse and the letters to print over.
        cMovimentoAdvertenciaSuspencao advertencia(&con_);
        advertencia.Empresa = 1;
        advertencia.Data = inicio.addDays(4);
        advertencia.CodigoFuncionario = 2;
        advertencia.Tipo = QStringLiteral("A");
        advertencia.Motivo1 = QStringLiteral("ATRASOS REPETIDOS NO INICIO DO TURNO");
        if (!grava(advertencia, advertencia.Motivo1)) return false;
        cMovimentoAdvertenciaSuspencao suspensao(&con_);
        suspensao.Empresa = 1;
        suspensao.Data = inicio.addDays(10);
        suspensao.CodigoFuncionario = 4;
        suspensao.Tipo = QStringLiteral("S");
        suspensao.Dias = 2;
        suspensao.Motivo1 = QStringLiteral("AUSENCIA SEM AVISO NO DIA ANTERIOR");
        suspensao.Motivo2 = QStringLiteral("REINCIDENCIA APOS ADVERTENCIA");
        if (!grava(suspensao, suspensao.Motivo1)) return false;
        cMovimentoFaltaCaixa caixa(&con_);
        caixa.Empresa = 1;
        caixa.Data = inicio.addDays(12);
        caixa.Periodo = QStringLiteral("1");
        caixa.CodigoFuncionario = 2;
        caixa.TipoMovimento = QStringLiteral("F");
        caixa.Ordem = 1;
        caixa.Valor = valor("37.50");
        caixa.Observacao = QStringLiteral("FALTA NO FECHAMENTO DO TURNO");
        caixa.NumeroIlha = 1;
        if (!grava(caixa, caixa.Observacao)) return false;
        // Posted to the forecourt cash as the shortage screen posts it.
        caixa.NumeroMovimentoCaixa =
            lanca("FALTA DE CAIXA", caixa.Data, caixa.Valor, QString(), QStringLiteral("MARIA APARECIDA SOUZA (") + caixa.Observacao + u')',
                  1, chave_pista::Falta(caixa.TipoMovimento, caixa.CodigoFuncionario, caixa.Ordem));
        if (caixa.NumeroMovimentoCaixa == 0) return false;
        if (!caixa.Alterar(1, caixa.Data, caixa.Periodo, caixa.CodigoFuncionario, caixa.TipoMovimento, caixa.Ordem)) {
            erro_ = QStringLiteral("Não foi possível gravar a falta de caixa: %1").arg(con_.lastError());
            return false;
        }
        cMovimentoFolha horas(&con_);
        horas.Empresa = 1;
        horas.MesAno = QStringLiteral("%1%2").arg(ano).arg(hoje.month(), 2, 10, QLatin1Char('0'));
        horas.CodigoFuncionario = 1;
        horas.CodigoMovimento = 50;
        horas.Quantidade = valor("10");
        horas.Valor = valor("126.14");
        horas.Status = cMovimentoFolha::StatusDigitado();
        if (!grava(horas, QStringLiteral("a linha de horas extras"))) return false;
        // Salaries and contributions of the month as a processing leaves them, so that the summary
        // and the GPS slip have a payroll to show (the employee not registered stays off the slip).
        const std::tuple<int, int, const char*, const char*> processadas[] = {
            {1, 1, "30", "1850.00"}, {1, 15, "1", "65.00"}, {1, 520, "7.5", "138.75"},
            {2, 1, "30", "2100.00"}, {2, 520, "9", "189.00"},
            {3, 1, "30", "4200.00"}, {3, 520, "12", "504.00"},
            {4, 1, "30", "1850.00"}, {4, 520, "7.5", "138.75"},
            {5, 1, "30", "1518.00"},
        };
        for (const auto& [funcionario, codigo, quantidade, quanto] : processadas) {
            cMovimentoFolha l(&con_);
            l.Empresa = 1;
            l.MesAno = horas.MesAno;
            l.CodigoFuncionario = funcionario;
            l.CodigoMovimento = codigo;
            l.Quantidade = valor(quantidade);
            l.Valor = valor(quanto);
            l.Status = cMovimentoFolha::StatusAutomatico();
            if (!grava(l, QStringLiteral("a linha da folha de ") + QString::number(funcionario))) return false;
        }
        return true;
    }

    bool clientes()
    {
        for (const ClienteDemo& d : kClientes) {
            cCliente c(&con_);
            c.Codigo = d.codigo;
            c.Empresa = d.empresa;
            c.RazaoSocial = u8(d.razao);
            if (*d.cnpjBase) c.CGC = cnpj(d.cnpjBase);
            if (*d.cpfBase) c.CPF = cpf(d.cpfBase);
            c.Endereco = u8(d.endereco);
            c.Bairro = u8(d.bairro);
            c.Cidade = u8(d.cidade);
            c.Estado = QStringLiteral("GO");
            c.CodigoVencimento = d.vencimento;
            c.TipoCliente = 1;
            c.TipoDesconto = 1;
            c.CodigoGrupoCliente = 1;
            c.ImprimeDadosCupom = true;
            c.GeraNotaAbastecimento = d.notaAbastecimento;
            c.ControlaLimite = d.limiteCredito != nullptr;
            // The bank slips of the trade bills: for the person billed by bill, not the fleets.
            c.EmiteBoleto = d.codigo == 3;
            if (!grava(c, c.RazaoSocial)) return false;
            if (!d.limiteCredito) continue;
            cLimiteCreditoCliente limite(&con_);
            limite.CodigoCliente = d.codigo;
            limite.LimiteCredito = valor(d.limiteCredito);
            limite.DiasTolerancia = 5;
            if (!grava(limite, QStringLiteral("o limite de crédito de ") + c.RazaoSocial)) return false;
        }
        return true;
    }

    // Two customer groups with their members, a group's rule and a customer's own rule. The sale
    // screens find a group's rule by the customer's `Tipo de Desconto`, the rule screens by its
    // group: the demo gives both the group's code.
    bool precosCombinados()
    {
        const std::pair<int, const char*> grupos[] = {{2, "FROTAS"}, {3, "PRODUTORES RURAIS"}};
        for (const auto& [codigo, nome] : grupos) {
            cGrupoCliente g(&con_);
            g.Codigo = codigo;
            g.Nome = u8(nome);
            if (!grava(g, g.Nome)) return false;
        }
        const std::pair<int, int> membros[] = {{3, 2}, {4, 3}, {5, 3}};
        for (const auto& [cliente, grupo] : membros)
            if (con_.ExecutaSQL(QStringLiteral("UPDATE Cliente SET [Codigo do Grupo de Cliente] = ?, [Tipo de Desconto] = ? WHERE Codigo = ?"),
                                {grupo, grupo, cliente}) != 1) {
                erro_ = QStringLiteral("Não foi possível pôr o cliente %1 no grupo %2: %3").arg(cliente).arg(grupo).arg(con_.lastError());
                return false;
            }
        // The producers' diesel 0,10 off a litre; the farm's own diesel at a fixed price.
        cDescontoGrupoCliente g(&con_);
        g.CodigoGrupoCliente = 3;
        g.CodigoProduto = 3;
        g.Valor = valor("0.1000");
        g.Desconto = true;
        if (!grava(g, QStringLiteral("a regra do grupo 3"))) return false;
        cMovimentoDescontoPersonalizado c(&con_);
        c.CodigoCliente = 4;
        c.CodigoProduto = 3;
        c.PrecoFixo = valor("5.6900");
        c.Desconto = true;
        return grava(c, QStringLiteral("a regra do cliente 4"));
    }

    // A week of credit-sale forecast sheets of the first station's diesel, three lines a day, the
    // balance running on from day to day.
    bool previsoesVendaPrazo()
    {
        const QDate hoje = kvt::clock::today();
        const std::tuple<int, const char*, const char*> linhas[] = {
            {8, "400.00", "320.00"}, {12, "300.00", "350.00"}, {18, "250.00", "210.00"}};
        Currency saldo;
        for (int dias = 7; dias >= 1; --dias)
            for (const auto& [hora, previsao, vendido] : linhas) {
                cPrevisaoVendaPrazo p(&con_);
                p.Empresa = 1;
                p.Data = hoje.addDays(-dias);
                p.TipoCombustivel = QStringLiteral("D ");
                p.Hora = QTime(hora, 0);
                p.PrevisaoVendaPrazo = valor(previsao);
                p.MediaVendaDiariaPrazo = valor("880.00");
                p.QuantidadeVendaPrazo = valor(vendido);
                saldo += p.PrevisaoVendaPrazo - p.QuantidadeVendaPrazo;
                p.Saldo = saldo;
                if (!grava(p, QStringLiteral("a previsão de ") + p.Data.toString(QStringLiteral("dd/MM/yyyy")))) return false;
            }
        return true;
    }

    // The fiscal printers of this workstation, one for each sale screen (kEcfs), at both stations.
    // And the sub-stocks the items leave.
    bool ecfsDasTelasDeVenda()
    {
        for (int empresa : {1, 2}) {
            for (const EcfDemo& d : kEcfs) {
                cEcf e(&con_);
                e.Empresa = empresa;
                e.NumeroEcf = d.numero;
                e.NumeroIlha = d.ilha;
                e.EnderecoIP = u8(d.ip);
                e.Serie = u8(d.serie);
                e.Descricao = u8(d.descricao);
                if (!grava(e, e.Descricao)) return false;
            }
        }
        for (const auto& [codigo, nome] :
             {std::pair{1, "DEPOSITO"}, std::pair{2, "PISTA"}, std::pair{3, "LOJA"}, std::pair{4, "OFICINA"}}) {
            cTipoSubEstoque t(&con_);
            t.Codigo = codigo;
            t.Nome = u8(nome);
            if (!grava(t, t.Nome)) return false;
        }
        // The kinds of cash the sundry sales and cash entries are kept by.
        for (const auto& [codigo, nome] : {std::pair{1, "CONVENIENCIA"}, std::pair{2, "PISTA"}, std::pair{3, "TROCA DE OLEO"}}) {
            cTipoMovimentoCaixa t(&con_);
            t.Codigo = codigo;
            t.Nome = u8(nome);
            if (!grava(t, t.Nome)) return false;
        }
        return true;
    }

    // The last week of each station's pump movement, two periods a day, in the cash set and the
    // same in the fiscal set; a delivery of each tank's fuel at the start of the week; a volume of
    // the LMC book concluded up to a month ago, so the LMC user can still change the week; and a
    // volume of each fuel for the previous month, whose days print numbered pages.
    bool movimentoBombas()
    {
        const QDate inicio = kvt::clock::today().addDays(-7);
        std::map<std::pair<int, int>, Currency> leitura;
        for (int dia = 0; dia < 7; ++dia) {
            for (int periodo = 1; periodo <= 2; ++periodo) {
                for (const BicoDemo& b : kBicos) {
                    Currency& l = leitura[{b.empresa, b.codigo}];
                    if (l == Currency()) l = leituraInicialDaSemana(b.codigo);
                    const Currency litros = litrosDoTurno(b.codigo, dia, periodo);
                    // The road station types its readings on the pump movement screen of the
                    // office; the automated one's are read at its till's closings (leiturasDaSemana).
                    if (b.empresa != kEmpresaAutomatizada && !movimentoDoBico("Movimento_Bomba", b, inicio.addDays(dia), periodo, l, litros))
                        return false;
                    l += litros;
                    if (b.empresa == kEmpresaAutomatizada) leiturasAutomacao_[{inicio.addDays(dia), periodo}][b.codigo] = l;
                }
            }
        }
        // The current totalizers read at the end of the week, one per nozzle.
        int ordem = 0;
        for (const BicoDemo& b : kBicos) {
            if (b.empresa != 1) continue;
            cMovimentoEncerranteAtual e(&con_);
            e.Empresa = 1;
            e.Data = inicio.addDays(6);
            e.Periodo = 2;
            e.Ordem = ++ordem;
            e.Encerrante = leitura[{1, b.codigo}];
            if (!grava(e, QStringLiteral("o encerrante atual do bico %1").arg(b.codigo))) return false;
        }
        // Each nozzle's totalizer as the pump automation last read it (the complementary coupon
        // screen prints them on the fiscal printer).
        for (const BicoDemo& b : kBicos) {
            cEncerranteAtual e(&con_);
            e.Empresa = b.empresa;
            e.CodigoBomba = b.codigo;
            e.Encerrante = leitura[{b.empresa, b.codigo}];
            if (!grava(e, QStringLiteral("o totalizador do bico %1").arg(b.codigo))) return false;
        }
        // A delivery of station 1 on its invoice of one item.
        const auto entrada = [&](const QDate& dia, const char* tipo, int tanque, int nota, int litros) {
            return entregaCombustivel(dia, tipo, tanque, nota, Currency(litros));
        };
        int nota = 5410;
        for (const TanqueDemo& t : kTanques)
            if (t.empresa == 1 && !entrada(inicio, t.combustivel, t.numero, ++nota, 5000)) return false;
        // A day of the previous month when the alcohol came in nine invoices, more than a page
        // lists: its total still counts them all.
        const QDate mesAnterior = kvt::clock::today().addMonths(-1);
        const QDate diaDasNotas(mesAnterior.year(), mesAnterior.month(), 20);
        for (int k = 0; k < 9; ++k)
            if (!entrada(diaDasNotas, "A ", 3, 5301 + k, 500 + 125 * k)) return false;
        // The dipstick tables of both stations, 0 to 300 cm, for their tanks of 10, 15, 20 and 30
        // thousand litres; a month of the first station's opening measurements.
        for (const EmpresaDemo& d : kEmpresas) {
            for (int cm = 0; cm <= 300; ++cm) {
                cConversaoMedicaoCombustivel c(&con_);
                c.Empresa = d.codigo;
                c.Medida = cm;
                c.MedicaoTanque10 = Currency(cm * 10000 / 300);
                c.MedicaoTanque15 = Currency(cm * 15000 / 300);
                c.MedicaoTanque20 = Currency(cm * 20000 / 300);
                c.MedicaoTanque30 = Currency(cm * 30000 / 300);
                if (!grava(c, QStringLiteral("a conversão de %1 cm").arg(cm))) return false;
            }
        }
        // Both stations' tanks over the week, measured each morning up to today's: each
        // morning's stock is the day before's with that day's deliveries in, what its pumps sold
        // out (yesterday's calibrations went back into the tanks) and a loss or surplus of a few
        // whole litres, as the measurement screens take it. A tank that would fall below a fifth of
        // its capacity gets a delivery that morning.
        const QDate vespera = kvt::clock::today().addDays(-1);
        int notaSemana = 5450;
        for (const TanqueDemo& t : kTanques) {
            const auto vendido = [&](const QDate& d) {
                Currency litros;
                for (const BicoDemo& b : kBicos)
                    if (b.empresa == t.empresa && b.tanque == t.numero)
                        litros += litrosDoTurno(b.codigo, int(inicio.daysTo(d)), 1) + litrosDoTurno(b.codigo, int(inicio.daysTo(d)), 2) -
                                  (t.empresa == 1 && d == vespera && (b.codigo == 1 || b.codigo == 7) ? Currency(20) : Currency());
                return litros;
            };
            // A discount on the alcohol sold the day before, taken off that day's value.
            const auto desconto = [&](cMedicaoCombustivel& m) {
                if (m.Empresa == 1 && m.Data == kvt::clock::today().addDays(-4) && m.NumeroTanque == 3) m.DescontoDiaAnterior = valor("12.50");
            };
            if (!medeTanque(t, inicio, 7, true, vendido, t.empresa == 1 ? Currency(5000) : Currency(), notaSemana, desconto)) return false;
        }
        // Two calibrations and a transfer of yesterday's first period, each with its cash entry.
        struct AfericaoDemo {
            int bico;
            bool transferencia;
            int litros;
        };
        for (const AfericaoDemo& a : {AfericaoDemo{1, false, 20}, AfericaoDemo{7, false, 20}, AfericaoDemo{5, true, 50}}) {
            const BicoDemo* bico = nullptr;
            for (const BicoDemo& b : kBicos)
                if (b.empresa == 1 && b.codigo == a.bico) bico = &b;
            const CombustivelDemo* c = combustivel(combustivelDoTanque(1, bico->tanque));
            const QDate ontem = kvt::clock::today().addDays(-1);
            const int numero = afericaoNoCaixa(*bico, ontem, 1, Currency(a.litros), valor(c->venda) * Currency(a.litros));
            if (numero == 0) return false;
            cMovimentoAfericao m(&con_);
            m.Empresa = 1;
            m.Data = ontem;
            m.Periodo = 1;
            m.CodigoBomba = a.bico;
            m.Transferencia = a.transferencia;
            m.Quantidade = Currency(a.litros);
            m.PrecoCusto = valor(c->custo);
            m.PrecoVenda = valor(c->venda);
            m.ValorTotal = valor(c->venda) * Currency(a.litros);
            m.TipoCombustivel = u8(c->codigo);
            m.NumeroMovimentoCaixaCredito = numero;
            m.NumeroMovimentoCaixaDebito = numero;
            m.NumeroIlha = ilhaDoCaixa(*bico);
            if (!grava(m, QStringLiteral("a aferição do bico %1").arg(a.bico))) return false;
        }
        cLivroLmc livro(&con_);
        livro.Empresa = 1;
        livro.TipoLivro = QStringLiteral("L");
        livro.TipoCombustivel = QStringLiteral("TC");
        livro.DataInicial = QDate(kvt::clock::today().year() - 1, 1, 1);
        livro.DataFinal = kvt::clock::today().addDays(-30);
        livro.PaginaInicial = 1;
        livro.PaginaFinal = 300;
        livro.NumeroLivro = 1;
        if (!grava(livro, QStringLiteral("o livro do LMC"))) return false;
        // A volume of the previous month for each fuel: its page 1 is the opening term, a day's
        // page follows the day, the last one the closing term.
        const QDate mes = kvt::clock::today().addMonths(-1);
        int numero = 2;
        for (const CombustivelDemo& c : kCombustiveis) {
            cLivroLmc v(&con_);
            v.Empresa = 1;
            v.TipoLivro = QStringLiteral("L");
            v.TipoCombustivel = u8(c.codigo);
            v.DataInicial = QDate(mes.year(), mes.month(), 1);
            v.DataFinal = QDate(mes.year(), mes.month(), mes.daysInMonth());
            v.PaginaInicial = 2;
            v.PaginaFinal = mes.daysInMonth() + 2;
            v.NumeroLivro = ++numero;
            if (!grava(v, QStringLiteral("o livro do LMC de %1").arg(u8(c.nome)))) return false;
        }
        // The terms' volume of the previous month, all fuels.
        cLivroLmc termos(&con_);
        termos.Empresa = 1;
        termos.TipoLivro = QStringLiteral("T");
        termos.TipoCombustivel = QStringLiteral("TC");
        termos.DataInicial = QDate(mes.year(), mes.month(), 1);
        termos.DataFinal = QDate(mes.year(), mes.month(), mes.daysInMonth());
        termos.PaginaInicial = 1;
        termos.PaginaFinal = 3 * mes.daysInMonth() + 2;
        termos.NumeroLivro = 2;
        return grava(termos, QStringLiteral("o volume dos termos do LMC"));
    }

    // A delivery in the cash set on its invoice of one item (station 1 unless told).
    // Each fuel a station sells was bought before its first month of pump movement, so that the
    // cost processing opens every fuel of that month with a purchase.
    bool comprasAntesDoPrimeiroMes()
    {
        int nota = 4000;
        for (const EmpresaDemo& e : kEmpresas) {
            const QDate primeiro = con_.ExecutaEscalar(QStringLiteral("SELECT MIN(Data) FROM Movimento_Bomba WHERE Empresa = ?"),
                                                       {e.codigo})
                                       .toDate();
            if (!primeiro.isValid()) continue;
            const QDate mes(primeiro.year(), primeiro.month(), 1);
            for (const CombustivelDemo& c : kCombustiveis) {
                const int tanque = tanqueDoCombustivel(e.codigo, u8(c.codigo));
                if (tanque == 0) continue;
                if (con_.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Entrada_Combustivel WHERE Empresa = ?"
                                                       " AND [Tipo de Combustivel] = ? AND Data < ?"),
                                        {e.codigo, u8(c.codigo), mes})
                        .toInt() > 0)
                    continue;
                if (!entregaCombustivel(mes.addDays(-1), c.codigo, tanque, ++nota, Currency(5000), e.codigo)) return false;
            }
        }
        return true;
    }

    bool entregaCombustivel(const QDate& dia, const char* tipo, int tanque, int nota, Currency litros, int empresa = 1)
    {
        const CombustivelDemo* c = combustivel(tipo);
        cEntradaCombustivel e(&con_);
        e.Empresa = empresa;
        e.Data = dia;
        e.DataEmissao = dia;
        e.TipoCombustivel = u8(tipo);
        e.NumeroNota = QString::number(nota);
        e.CodigoFornecedor = 1;
        e.NumeroTanque = tanque;
        e.Quantidade = litros;
        e.ValorLitro = valor(c->custo);
        e.ValorEntrada = e.Quantidade * e.ValorLitro;
        e.CFOP = QStringLiteral("1652");
        e.CST = QStringLiteral("060");
        e.Modelo = QStringLiteral("55");
        e.Serie = QStringLiteral("1");
        e.Item = 1;
        return grava(e, QStringLiteral("a entrada da nota %1").arg(nota));
    }

    // Station 1's pump movement in the cash set from the last two days of the month before last
    // to the demo's week,
    // its totalizers chained into the week's: each tank's measurements of those days
    // follow from what its pumps sold and its deliveries brought, each day with a loss or surplus of
    // a few litres and one day's loss beyond the normal band; calibrations on Mondays. The
    // deliveries the LMC user typed in the LMC set are the cash set's too, so the general transfer
    // finds them there and brings the rest.
    bool movimentoBombasMesAnterior()
    {
        const QDate hoje = kvt::clock::today();
        const QDate semana = hoje.addDays(-7);
        const QDate primeiro = inicioDoMes();
        // Up to the week's eve; the measurements go on from the week's first.
        const QDate ultimo = semana.addDays(-1);
        const QDate seguinte = ultimo.addDays(1);
        const QDate ultimaEntradaLmc =
            con_.ExecutaEscalar(QStringLiteral("SELECT MAX(Data) FROM Entrada_Combustivel_LMC WHERE Empresa = 1")).toDate();
        const QDate livre = ultimaEntradaLmc.isValid() ? ultimaEntradaLmc : primeiro;
        const auto litros = [](int64_t centesimos) { return Currency::fromRaw(centesimos * 100); };
        const auto centesimos = [](Currency c) { return c.round(2).raw() / 100; };
        // The deliveries already there: the cash set's, and the LMC set's copied into the cash set.
        std::map<std::pair<int, QDate>, int64_t> entregue;
        {
            const auto rs = con_.AbreRecordset(QStringLiteral("SELECT [Numero do Tanque], Data, Quantidade FROM Entrada_Combustivel"
                                                              " WHERE Empresa = 1 AND Data >= ? AND Data < ?"),
                                               {primeiro, seguinte});
            for (int i = 0; i < rs.count(); ++i) entregue[{rs.at(i, 0).toInt(), rs.at(i, 1).toDate()}] += centesimos(rs.at(i, 2).toCurrency());
        }
        {
            const auto rs = con_.AbreRecordset(QStringLiteral("SELECT Data, [Tipo de Combustivel], [Numero da Nota], [Codigo do Fornecedor],"
                                                              " Ordem FROM Entrada_Combustivel_LMC WHERE Empresa = 1 AND Data >= ? AND Data < ?"),
                                               {primeiro, seguinte});
            for (int i = 0; i < rs.count(); ++i) {
                cEntradaCombustivel e(&con_);
                e.setTabela(QStringLiteral("Entrada_Combustivel_LMC"));
                if (!e.LocalizarCodigo(1, rs.at(i, 0).toDate(), rs.at(i, 1).toString(), rs.at(i, 2).toString(), rs.at(i, 3).toInt(),
                                       rs.at(i, 4).toInt())) {
                    erro_ = QStringLiteral("Não foi possível ler a entrada %1 do LMC.").arg(rs.at(i, 2).toString());
                    return false;
                }
                e.setTabela(QStringLiteral("Entrada_Combustivel"));
                e.NumeroTanque = tanqueDoCombustivel(1, e.TipoCombustivel);
                if (!grava(e, QStringLiteral("a entrada %1 no caixa").arg(e.NumeroNota))) return false;
                entregue[{e.NumeroTanque, e.Data}] += centesimos(e.Quantidade);
            }
        }
        // Mondays' calibrations: 20 l of a nozzle of the gasoline and of the diesel.
        const auto afericao = [](const QDate& d, int bico) { return d.dayOfWeek() == 1 && (bico == 1 || bico == 7) ? int64_t(2000) : int64_t(0); };
        // Each tank's measurement and net sales, walked back from the next day's measurement.
        struct Dia {
            int cm = 0;
            int64_t medido = 0;  // centilitres
            int64_t vendido = 0;
        };
        std::map<std::pair<int, QDate>, Dia> dias;
        int nota = 5200;
        for (const TanqueDemo& t : kTanques) {
            if (t.empresa != 1) continue;
            const auto medida = [&](int cm) { return int64_t(cm * t.capacidade / 300) * 100; };
            int64_t nivel = centesimos(con_.ExecutaEscalar(QStringLiteral("SELECT Quantidade FROM MedicaoCombustivel WHERE Empresa = 1"
                                                                          " AND Data = ? AND [Numero do Tanque] = ?"),
                                                           {seguinte, t.numero})
                                           .toCurrency());
            for (QDate d = ultimo; d >= primeiro; d = d.addDays(-1)) {
                const int64_t alvo = medida(4 + (d.day() * 3 + t.numero) % 4);
                int64_t perda = ((d.day() * 7 + t.numero * 5) % 31 - 15) * 100 + (d.day() * 13 + t.numero * 29) % 100;
                if (d.day() == 10 && t.numero == 1) perda = -34175;
                int64_t entrada = entregue.count({t.numero, d}) ? entregue[{t.numero, d}] : 0;
                int64_t abertura = nivel + alvo - entrada - perda;
                // A delivery when the tank would be too full, in whole thousands of litres; on the
                // first free day enough that the days before it fit the tank whatever they sell.
                int64_t nova = 0;
                if (d >= livre) {
                    const int64_t limite = d == livre ? medida(290) - int64_t(primeiro.daysTo(livre)) * medida(7) : medida(275);
                    if (abertura > limite)
                        nova = std::min(std::max<int64_t>((abertura - limite + 99999) / 100000, 3), (abertura - medida(15)) / 100000) * 100000;
                }
                if (nova > 0) {
                    if (!entregaCombustivel(d, t.combustivel, t.numero, ++nota, litros(nova))) return false;
                    entrada += nova;
                    abertura -= nova;
                }
                Dia& dia = dias[{t.numero, d}];
                dia.cm = std::clamp(int((abertura * 300 + t.capacidade * 50) / (int64_t(t.capacidade) * 100)), 10, 295);
                dia.medido = medida(dia.cm);
                dia.vendido = std::max<int64_t>(dia.medido + entrada - nivel + perda, 5000);
                nivel = dia.medido;
            }
        }
        if (con_.ExecutaSQL(QStringLiteral("DELETE FROM MedicaoCombustivel WHERE Empresa = 1 AND Data >= ? AND Data < ?"), {primeiro, seguinte}) < 0) {
            erro_ = QStringLiteral("Não foi possível refazer as medições do mês anterior: %1").arg(con_.lastError());
            return false;
        }
        for (const auto& [chave, dia] : dias) {
            cMedicaoCombustivel m(&con_);
            m.Empresa = 1;
            m.Data = chave.second;
            m.NumeroTanque = chave.first;
            m.TipoCombustivel = u8(combustivelDoTanque(1, chave.first));
            m.MedidaRegua = Currency(dia.cm);
            m.Quantidade = litros(dia.medido);
            if (!grava(m, QStringLiteral("a medição do tanque %1").arg(chave.first))) return false;
        }
        // The nozzles' rows, their totalizers walked back from the week's first openings.
        for (const BicoDemo& b : kBicos) {
            if (b.empresa != 1) continue;
            const CombustivelDemo* c = combustivel(combustivelDoTanque(1, b.tanque));
            std::vector<int> doTanque;
            for (const BicoDemo& o : kBicos)
                if (o.empresa == 1 && o.tanque == b.tanque) doTanque.push_back(o.codigo);
            int64_t leitura = centesimos(leituraInicialDaSemana(b.codigo));
            for (QDate d = ultimo; d >= primeiro; d = d.addDays(-1)) {
                int64_t total = dias[{b.tanque, d}].vendido;
                for (int o : doTanque) total += afericao(d, o);
                // The first nozzle of a tank of two sells three fifths of it.
                int64_t doBico = doTanque.size() == 1 ? total : doTanque.front() == b.codigo ? total * 3 / 5 : total - total * 3 / 5;
                const int64_t primeiroPeriodo = doBico * 11 / 20;
                const int64_t periodos[] = {primeiroPeriodo, doBico - primeiroPeriodo};
                for (int periodo = 2; periodo >= 1; --periodo) {
                    leitura -= periodos[periodo - 1];
                    if (!movimentoDoBico("Movimento_Bomba", b, d, periodo, litros(leitura), litros(periodos[periodo - 1]))) return false;
                }
                if (afericao(d, b.codigo) > 0) {
                    cMovimentoAfericao a(&con_);
                    a.Empresa = 1;
                    a.Data = d;
                    a.Periodo = 1;
                    a.CodigoBomba = b.codigo;
                    a.Quantidade = litros(afericao(d, b.codigo));
                    a.PrecoCusto = valor(c->custo);
                    a.PrecoVenda = valor(c->venda);
                    a.ValorTotal = a.Quantidade * a.PrecoVenda;
                    a.TipoCombustivel = u8(c->codigo);
                    a.NumeroIlha = ilhaDoCaixa(b);
                    a.NumeroMovimentoCaixaCredito = a.NumeroMovimentoCaixaDebito = afericaoNoCaixa(b, d, 1, a.Quantidade, a.ValorTotal);
                    if (a.NumeroMovimentoCaixaCredito == 0) return false;
                    if (!grava(a, QStringLiteral("a aferição do bico %1").arg(b.codigo))) return false;
                }
            }
        }
        return true;
    }

    // The LMC user's general transfer at the end of the demo's last day, for each station: the
    // cash set's deliveries, measurements, calibrations and pump movement into the LMC set. The
    // transfer brings whatever the LMC set does not hold yet, so one run leaves what a run at the
    // end of each day would have left.
    bool transfereLmc()
    {
        for (const EmpresaDemo& e : kEmpresas) {
            ComoEstacao estacao(con_, e.codigo, 3);
            bool novos = false;
            std::vector<kvt::shell::AvisoLmc> avisos;
            if (!kvt::shell::TransfereLmc(QStringLiteral("menu_personalizado"), &novos, &avisos)) {
                erro_ = QStringLiteral("Não foi possível gravar a transferência para o L.M.C. da empresa %1.").arg(e.codigo);
                return false;
            }
        }
        return true;
    }

    // The first station's fuel coupons from the first of last month (the LMC book's month) up to
    // the demo's week, on the earlier printer (code 4): each day one coupon of each fuel for what
    // its pumps sold, calibrations out, a few litres short (sales the attendants left without one).
    // Each week of last month the transport customer's diesel went on an NF-e (series 1) instead.
    bool cuponsDoMesAnterior()
    {
        std::map<QDate, Currency> dieselNaNota;
        {
            const QDate hoje = kvt::clock::today();
            const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
            const CombustivelDemo* d = combustivel("D ");
            int nota = 2100;
            for (int dia : {6, 13, 20, 27}) {
                cMovimentoNotaFiscalSaidaItem i(&con_);
                i.Empresa = 1;
                i.NumeroNota = ++nota;
                i.Serie = QStringLiteral("1");
                i.Ordem = 1;
                i.Data = mes.addDays(dia - 1);
                i.CodigoProduto = d->produto;
                i.TipoCombustivel = u8(d->codigo);
                i.Quantidade = Currency(150 + 10 * dia);
                i.ValorUnitario = valor(d->venda);
                i.ValorTotal = (i.Quantidade * i.ValorUnitario).round(2, kvt::Rounding::HalfAwayFromZero);
                i.CFOP = QStringLiteral("5656");
                i.SubEstoque = 0;
                if (!grava(i, QStringLiteral("a nota fiscal de combustível %1").arg(i.NumeroNota))) return false;
                dieselNaNota[i.Data] += i.Quantidade;
            }
        }
        const QDate hoje = kvt::clock::today();
        const QDate primeiro = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        const QDate semana = hoje.addDays(-7);
        const auto rs = con_.AbreRecordset(
            QStringLiteral("SELECT b.Data, b.[Tipo de Combustivel], SUM(b.[Quantidade da Saida]) - COALESCE((SELECT SUM(a.Quantidade)"
                           " FROM Movimento_Afericao a WHERE a.Empresa = b.Empresa AND a.Data = b.Data"
                           " AND a.[Tipo de Combustivel] = b.[Tipo de Combustivel]), 0)"
                           " FROM Movimento_Bomba b WHERE b.Empresa = 1 AND b.Data >= ? AND b.Data < ?"
                           " GROUP BY b.Empresa, b.Data, b.[Tipo de Combustivel] ORDER BY b.Data, b.[Tipo de Combustivel]"),
            {primeiro, semana});
        // Numbered before the week's coupons of the same printer.
        int numero = 1201 - rs.count();
        for (int r = 0; r < rs.count(); ++r) {
            const QDate dia = rs.at(r, 0).toDate();
            const QString tipo = rs.at(r, 1).toString();
            const CombustivelDemo* c = combustivel(tipo.toLatin1().constData());
            if (!c) continue;
            const Currency litros = rs.at(r, 2).toCurrency() - Currency((dia.day() * 3 + r) % 7) -
                                    (tipo == u"D " && dieselNaNota.count(dia) ? dieselNaNota[dia] : Currency());
            if (litros <= Currency()) continue;
            cMovimentoCupomFiscal m(&con_);
            m.Empresa = 1;
            m.CodigoEcf = 4;
            m.NumeroCupom = numero++;
            m.Data = m.DataCupom = dia;
            m.Ordem = 1;
            m.Hora = QTime(20, r % 6 * 5, 0);
            m.Periodo = QStringLiteral("2");
            m.TipoMovimento = QStringLiteral("1");
            m.CodigoProduto = c->produto;
            m.CodigoGrupo = 4;
            m.TipoCombustivel = tipo;
            m.Quantidade = litros;
            m.ValorUnitario = valor(c->venda);
            m.ValorTotal = (m.Quantidade * m.ValorUnitario).round(2, kvt::Rounding::HalfAwayFromZero);
            m.FormaPagamento = 1;
            m.ValorRecebido = m.ValorTotal;
            m.Operador = 1;
            m.CodigoAliquota = 1;
            m.TipoSubEstoque = 1;
            if (!grava(m, QStringLiteral("o cupom %1").arg(m.NumeroCupom))) return false;
        }
        return true;
    }

    // The ways a shift's cash is counted and what a composition posts to the company cash book.
    bool composicaoTurno()
    {
        // Each kind's configuration names where a new composition takes its amount from: the
        // cheques, the cards of codes 1 to 4, the fuelling notes, the vouchers received back, the
        // cash expenses, the calibrations and transfers, the staff vouchers, the freight letters;
        // cash and coins are counted.
        const std::pair<const char*, const char*> tipos[] = {
            {"DINHEIRO", ""},           {"CHEQUE A VISTA", "CHVIS"}, {"CHEQUE PRE-DATADO", "CHPRE"},
            {"CARTAO DE CREDITO", "CAR01"}, {"CARTAO DE DEBITO", "CAR02"}, {"NOTAS A PRAZO", "NOTAA"},
            {"VALES", "VLTRR"},        {"MOEDAS", ""},               {"DESPESAS EM DINHEIRO", "DESPC"},
            {"AFERICOES", "AFERI"},    {"TRANSFERENCIAS", "TRANS"},  {"VALES DE FUNCIONARIOS", "VALEF"},
            {"CARTAO REDECARD CREDITO", "CAR03"}, {"CARTAO REDECARD DEBITO", "CAR04"}, {"CARTA FRETE", "CFRET"}};
        for (int i = 0; i < int(std::size(tipos)); ++i) {
            cComposicaoCaixa c(&con_);
            c.Codigo = i + 1;
            c.Nome = u8(tipos[i].first);
            c.Configuracao = QString::fromLatin1(tipos[i].second);
            c.Ordem = i + 1;
            c.Ativo = true;
            if (!grava(c, QStringLiteral("a composição %1").arg(c.Nome))) return false;
        }
        // What a composition posts to the company cash book: the money and the cheques at sight
        // the forecourt cash hands to the general cash, and the expenses paid out of it.
        const std::tuple<const char*, const char*, const char*> integracoes[] = {
            {"COMPOSICAO CAIXA-DINHEIRO", "111010001", "111010002"},
            {"COMPOSICAO CAIXA-MOEDA", "111010001", "111010002"},
            {"COMPOSICAO CAIXA-CHEQUE A VISTA", "111010001", "111010002"},
            {"COMPOSICAO CAIXA-DESPESA CAIXA", "421030028", "111010002"}};
        for (const EmpresaDemo& e : kEmpresas)
            for (const auto& [nome, debito, credito] : integracoes) {
                cIntegracaoCaixa i(&con_);
                i.Empresa = e.codigo;
                i.Nome = QString::fromLatin1(nome);
                i.NumeroContaDebito = QString::fromLatin1(debito);
                i.NumeroContaCredito = QString::fromLatin1(credito);
                i.CodigoLancamentoPadrao = 7;
                if (!grava(i, i.Nome)) return false;
            }
        return true;
    }

    // The composition kind of each card code.
    static int composicaoDoCartao(int codigo) { return codigo <= 2 ? 3 + codigo : 10 + codigo; }

    // Every shift of the pump movement in the cash set, on every island, composed by its
    // attendant as the composition screen saves it, with its history, for the fuel cash (and the
    // oil and sundries cash, for the other products the island's coupons sold): the money
    // counted, the cheques, cards and notes it was paid with, the expenses and staff vouchers paid out of it, the
    // calibrations and transfers. At the first station the attendant of the first period was short
    // and the second's over by what their shortage and surplus rows say (the discount of a counter
    // coupon, never posted, goes with the first period's money); the road station's count matches
    // its pumps.
    bool composicoesDosTurnos()
    {
        const auto soma = [&](const QString& sql, const kvt::db::Params& p) {
            return con_.ExecutaEscalar(sql, p).toCurrency();
        };
        const auto rs = con_.AbreRecordset(QStringLiteral("SELECT Empresa, Data, Periodo, [Numero da Ilha], [Codigo da Bomba],"
                                                          " [Quantidade da Saida], [Preco de Venda] FROM Movimento_Bomba"
                                                          " ORDER BY Empresa, Data, Periodo, [Numero da Ilha]"));
        if (rs.failed()) {
            erro_ = QStringLiteral("Não foi possível ler o movimento de bombas: %1").arg(rs.error());
            return false;
        }
        std::map<std::tuple<int, QDate, int, int>, Currency> vendido;   // company, date, period, island
        for (int r = 0; r < rs.count(); ++r)
            vendido[{rs.at(r, 0).toInt(), rs.at(r, 1).toDate(), rs.at(r, 2).toInt(), rs.at(r, 3).toInt()}] +=
                (rs.at(r, 5).toCurrency() * rs.at(r, 6).toCurrency()).round(2, kvt::Rounding::HalfAwayFromZero);
        for (const auto& [chave, bombas] : vendido) {
            const auto& [empresa, data, periodo, ilha] = chave;
            const kvt::db::Params turno{empresa, data, QString::number(periodo), ilha};
            const kvt::db::Params turnoNumero{empresa, data, periodo, ilha};
            std::map<int, Recebido> cartoes;
            Turno t;
            if (auto it = turnos_.find({empresa, data, periodo}); it != turnos_.end() && ilha == 1) {
                t = it->second;
                cartoes = t.cartoes;
            } else {
                // Typed at the office: the shift's card slips, notes and cheques of the island.
                const auto c = con_.AbreRecordset(QStringLiteral("SELECT [Codigo do Cartao], Valor FROM Movimento_Cartao_Credito"
                                                                 " WHERE Empresa = ? AND [Data de Emissao] = ? AND Periodo = ? AND Ilha = ?"),
                                                  turno);
                for (int r = 0; r < c.count(); ++r) cartoes[c.at(r, 0).toInt()].combustivel += c.at(r, 1).toCurrency();
                t.notas.combustivel = soma(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento"
                                                          " WHERE Empresa = ? AND [Data do Abastecimento] = ? AND Periodo = ? AND Ilha = ?"),
                                           turno) +
                                      soma(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Baixa_Nota_Abastecimento"
                                                          " WHERE Empresa = ? AND [Data do Abastecimento] = ? AND Periodo = ? AND Ilha = ?"),
                                           turno);
                t.chequePrazo = soma(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Cheque WHERE Empresa = ?"
                                                    " AND [Data de Emissao] = ? AND Periodo = ? AND [Numero da Ilha] = ?"
                                                    " AND [Numero do Movimento do Caixa] > 0"),
                                     turno);
                if (ilha == 1)
                    t.chequeVista = soma(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Cheque_Avista WHERE Empresa = ?"
                                                        " AND [Data de Emissao] = ? AND Periodo = ?"),
                                         {empresa, data, QString::number(periodo)});
            }
            const Currency despesas = soma(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Despesa_Caixa WHERE Empresa = ?"
                                                          " AND [Data do Movimento] = ? AND Periodo = ? AND [Numero da Ilha] = ?"),
                                           turnoNumero);
            const auto falta = [&](const char* letra) {
                return soma(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Falta_Caixa WHERE Empresa = ? AND Data = ?"
                                           " AND Periodo = ? AND [Numero da Ilha] = ? AND [Tipo de Movimento] = ?"),
                            {empresa, data, QString::number(periodo), ilha, QString::fromLatin1(letra)})
                    .abs();
            };
            const Currency faltou = falta("F"), sobrou = falta("S"), vales = falta("V");
            Currency afericoes, transferencias;
            const auto a = con_.AbreRecordset(QStringLiteral("SELECT Transferencia, [Valor Total] FROM Movimento_Afericao WHERE Empresa = ?"
                                                             " AND Data = ? AND Periodo = ? AND [Numero da Ilha] = ?"),
                                              turnoNumero);
            for (int r = 0; r < a.count(); ++r) (a.at(r, 0).toBool() ? transferencias : afericoes) += a.at(r, 1).toCurrency();
            Currency pago = t.chequeVista + t.chequePrazo + t.notas.combustivel + afericoes + transferencias;
            for (const auto& [codigo, r] : cartoes) pago += r.combustivel;
            // The first station's money is what its coupons took in cash; the others' is the rest
            // of what their pumps sold.
            const Currency dinheiro = (turnos_.count({empresa, data, periodo}) && ilha == 1 ? t.dinheiro + t.semCupom : bombas - pago) -
                                      despesas - vales - faltou + sobrou;
            if (dinheiro < Currency()) {
                erro_ = QStringLiteral("O caixa de %1 período %2 ilha %3 da empresa %4 não fecha: %5.")
                            .arg(data.toString(QStringLiteral("dd/MM/yyyy")))
                            .arg(periodo)
                            .arg(ilha)
                            .arg(empresa)
                            .arg(dinheiro.toString());
                return false;
            }
            // The freight letters the shift took, counted at their value (the company's, whatever
            // the island: the first's).
            const Currency cartas = ilha == 1 ? soma(QStringLiteral("SELECT COALESCE(SUM([Valor da Carta]), 0) FROM MovimentoCartaFrete"
                                                                    " WHERE Empresa = ? AND Data = ? AND Periodo = ? AND [Tipo do Movimento] = 1"),
                                                     {empresa, data, periodo})
                                              : Currency();
            std::vector<std::pair<int, Currency>> linhas{{1, dinheiro}, {2, t.chequeVista}, {3, t.chequePrazo},
                                                         {6, t.notas.combustivel}, {9, despesas},
                                                         {10, afericoes}, {11, transferencias}, {12, vales}, {15, cartas}};
            for (const auto& [codigo, r] : cartoes) linhas.emplace_back(composicaoDoCartao(codigo), r.combustivel);
            const int funcionario = con_.ExecutaEscalar(QStringLiteral("SELECT MIN(Codigo) FROM Funcionario WHERE Empresa = ?"
                                                                       " AND Situacao = 'A' AND Periodo = ?"),
                                                        {empresa, periodo})
                                        .toInt();
            if (!compoe(empresa, {data, periodo, ilha, 1}, funcionario, linhas)) return false;
            // The history of the fuel cash: the staff vouchers are counted with its money.
            cMovimentoHistorico h(&con_);
            h.Empresa = empresa;
            h.Data = data;
            h.Periodo = periodo;
            h.NumeroIlha = ilha;
            h.TipoMovimento = 1;
            h.ChequePreDatado = t.chequePrazo;
            h.ChequeAVista = t.chequeVista;
            h.Dinheiro = dinheiro + vales;
            h.Nota = t.notas.combustivel;
            Currency* const campos[] = {nullptr, &h.Visa, &h.Dinners, &h.Amex, &h.Hipercheque};
            for (const auto& [codigo, r] : cartoes)
                if (codigo >= 1 && codigo <= 4) *campos[codigo] += r.combustivel;
            h.Afericao = afericoes;
            h.Transferencia = transferencias;
            h.DespesaCaixa = despesas;
            h.CodigoFuncionario = funcionario;
            if (!historico(h)) return false;
            // The oils and other products the island's coupons sold, in the oil and sundries cash;
            // a shift without coupons sold its sundries for cash.
            const Currency diversos =
                turnos_.count({empresa, data, periodo})
                    ? Currency()
                    : soma(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante WHERE Empresa = ?"
                                          " AND Data = ? AND Periodo = ? AND [Numero da Ilha] = ? AND [Tipo do Movimento] = 2"),
                           turnoNumero);
            Currency produtos = t.notas.produtos + diversos;
            for (const auto& [codigo, r] : cartoes) produtos += r.produtos;
            if (produtos == Currency()) continue;
            std::vector<std::pair<int, Currency>> oleo{{1, diversos}, {6, t.notas.produtos}};
            for (const auto& [codigo, r] : cartoes) oleo.emplace_back(composicaoDoCartao(codigo), r.produtos);
            if (!compoe(empresa, {data, periodo, ilha, 2}, funcionario, oleo)) return false;
            cMovimentoHistorico o(&con_);
            o.Empresa = empresa;
            o.Data = data;
            o.Periodo = periodo;
            o.NumeroIlha = ilha;
            o.TipoMovimento = 2;
            o.Dinheiro = diversos;
            o.Nota = t.notas.produtos;
            Currency* const camposOleo[] = {nullptr, &o.Visa, &o.Dinners, &o.Amex, &o.Hipercheque};
            for (const auto& [codigo, r] : cartoes)
                if (codigo >= 1 && codigo <= 4) *camposOleo[codigo] += r.produtos;
            o.CodigoFuncionario = funcionario;
            if (!historico(o)) return false;
        }
        return true;
    }

    // A shift's history as the history screen saves it: its total the sum of its amounts.
    bool historico(cMovimentoHistorico& h)
    {
        h.Total = h.ChequePreDatado + h.ChequeAVista + h.Dinheiro + h.Nota + h.Dinners + h.Amex + h.Visa + h.Hipercheque + h.Afericao +
                  h.Transferencia + h.Assalto + h.DespesaCaixa;
        return grava(h, QStringLiteral("o histórico do caixa de %1").arg(h.Data.toString(QStringLiteral("dd/MM/yyyy"))));
    }

    // The tax rates programmed on the printers (the simulated printer's own table: 01 is ICMS 17 %)
    // and the NCM table with the approximate tax of every product's code.
    bool tabelasFiscais()
    {
        struct AliquotaDemo {
            int codigo;
            const char* nome;
            const char* fiscal;
            const char* imposto;
        };
        static const AliquotaDemo aliquotas[] = {
            {1, "SUBSTITUICAO TRIBUTARIA", "FF", "0"}, {2, "ICMS 17%", "01", "17"}, {3, "ISENTO", "II", "0"},
            {4, "NAO TRIBUTADO", "NN", "0"}};
        for (const EcfDemo& ecf : kEcfs) {
            for (const AliquotaDemo& d : aliquotas) {
                cAliquota a(&con_);
                a.SerieEcf = u8(ecf.serie);
                a.Codigo = d.codigo;
                a.Nome = u8(d.nome);
                a.Descricao = a.Nome;
                a.CodigoFiscal = u8(d.fiscal);
                a.AliquotaImposto = valor(d.imposto);
                if (!grava(a, a.Nome)) return false;
            }
        }
        QSet<QString> vistos;
        auto ncm = [&](const char* codigo, const char* aproximada) {
            if (!*codigo || vistos.contains(u8(codigo))) return true;
            vistos.insert(u8(codigo));
            cNcm n(&con_);
            n.Tipo = 0;
            n.CodigoNcm = u8(codigo);
            n.Descricao = QStringLiteral("NCM ") + n.CodigoNcm;
            n.AliquotaAproximada = valor(aproximada);
            return grava(n, n.Descricao);
        };
        for (const CombustivelDemo& d : kCombustiveis)
            if (!ncm(d.ncm, "33.5000")) return false;
        for (const ProdutoDemo& d : kProdutos)
            if (!ncm(d.ncm, "31.4500")) return false;
        return true;
    }

    // Every product in stock at both stations, with the stock of each sub-stock the screens use.
    // The sales analyses' material: three months of sundry sales by the attendants of both
    // stations (before the current month), the first station's premium rows for those months, and a
    // product priced apart at the second station. The oil 101 of the first station is left to the
    // till tests.
    bool analisesDeVendas()
    {
        const QDate hoje = kvt::clock::today();
        const QDate mes(hoje.year(), hoje.month(), 1);
        struct Venda {
            int empresa, funcionario, produto;
            const char* quantidade;
        };
        const Venda vendas[] = {{1, 1, 103, "6"}, {1, 1, 201, "3"}, {1, 4, 102, "5"},
                                {2, 1, 101, "4"}, {2, 2, 202, "2"}, {2, 2, 103, "3"}};
        for (int m = 1; m <= 3; ++m) {
            const QDate inicio = mes.addMonths(-m);
            cTabelaPremiacao t(&con_);
            t.Empresa = 1;
            t.Data = inicio;
            t.MetaVenda = Currency(300);
            t.IndiceFaixa1 = Currency(120);
            t.PercentualFaixa1 = Currency(5);
            t.IndiceFaixa2 = Currency(100);
            t.PercentualFaixa2 = Currency(3);
            t.IndiceFaixa3 = Currency(50);
            t.PercentualFaixa3 = Currency(1);
            if (!grava(t, QStringLiteral("a premiação do mês"))) return false;
            // Each line typed on the sundry-sales screen, which posts its shift's entry.
            int ordem = 0;
            for (int dia : {10, 20}) {
                for (const Venda& v : vendas) {
                    const ProdutoDemo& d = produtoDemo(v.produto);
                    kvt::stock::LancamentoOleo l;
                    kvt::stock::LinhaOleo& x = l.nova;
                    x.empresa = v.empresa;
                    x.data = inicio.addDays(dia - 1);
                    x.periodo = dia == 10 ? 1 : 2;
                    x.ilha = 1;
                    x.tipoMovimento = 2;
                    x.subEstoque = 2;
                    x.funcionario = v.funcionario;
                    x.produto = v.produto;
                    x.quantidade = valor(v.quantidade) + Currency(m - 1);
                    x.valorVenda = valor(d.venda);
                    x.valorCusto = valor(d.custo);
                    x.valorTotal = x.quantidade * x.valorVenda;
                    x.ordem = ++ordem;
                    l.codigoUsuario = 3;
                    ComoEstacao estacao(con_, v.empresa, l.codigoUsuario);
                    const kvt::stock::ResultadoOleo r = kvt::stock::LancaVendaOleo(l);
                    if (!r.ok) {
                        QStringList textos;
                        for (const auto& a : r.avisos) textos << a.texto;
                        erro_ = QStringLiteral("Não foi possível lançar a venda de diversos do produto %1: %2")
                                    .arg(v.produto)
                                    .arg(textos.join(QStringLiteral("; ")));
                        return false;
                    }
                }
            }
        }
        if (con_.ExecutaSQL(QStringLiteral("UPDATE Estoque SET [Preco de Venda] = ? WHERE Empresa = 2 AND [Codigo do Produto2] = 103"),
                            {valor("26.9000")}) != 1) {
            erro_ = QStringLiteral("Não foi possível alterar o preço do produto 103.");
            return false;
        }
        return true;
    }

    bool estoques()
    {
        struct Item {
            int codigo;
            int grupo;
            const char* venda;
            const char* quantidade;
        };
        std::vector<Item> itens;
        for (const CombustivelDemo& d : kCombustiveis) itens.push_back({d.produto, 4, d.venda, "5000.0000"});
        for (const ProdutoDemo& d : kProdutos) itens.push_back({d.codigo, d.grupo, d.venda, "200.0000"});
        for (const EmpresaDemo& e : kEmpresas) {
            for (const Item& i : itens) {
                cEstoque s(&con_);
                s.Empresa = e.codigo;
                s.CodigoProduto = i.codigo;
                s.Quantidade = valor(i.quantidade);
                s.PrecoVenda = valor(i.venda);
                s.GrupoProduto = i.grupo;
                if (!grava(s, QStringLiteral("o estoque do produto %1").arg(i.codigo))) return false;
                // Every product has a row of each sub-stock; the workshop starts empty.
                for (int tipo : {1, 2, 3, 4}) {
                    cSubEstoque sub(&con_);
                    sub.Empresa = e.codigo;
                    sub.CodigoProduto = i.codigo;
                    sub.CodigoTipoSubEstoque = tipo;
                    sub.Quantidade = tipo == 1 ? valor(i.quantidade) : tipo == 4 ? Currency() : valor("100.0000");
                    if (!grava(sub, QStringLiteral("o subestoque %1 do produto %2").arg(tipo).arg(i.codigo))) return false;
                }
            }
        }
        return true;
    }

    // A month of product entries at station 1 (invoices, an adjustment, an inventory count), a
    // transfer to station 2, and where station 1 keeps its products. Each line is in the stock.
    bool entradasProdutos()
    {
        struct Linha {
            int dias;            // before today
            const char* documento;
            int tipo;
            int produto;
            const char* quantidade;
        };
        const Linha linhas[] = {
            {25, "1001", 1, 101, "24"}, {25, "1001", 1, 201, "12"}, {12, "1002", 1, 102, "36"},
            {12, "1002", 1, 301, "20"}, {8, "AJ-01", 2, 103, "-2"}, {1, "INV-06", 3, 202, "15"},
        };
        const QDate hoje = kvt::clock::today();
        auto custo = [](int produto) {
            for (const ProdutoDemo& d : kProdutos)
                if (d.codigo == produto) return valor(d.custo);
            return Currency();
        };
        auto estoque = [&](int empresa, int produto, Currency q, bool subEstoque) {
            cEstoque e(&con_);
            cSubEstoque sub(&con_);
            return e.AtualizaEstoque(empresa, produto, q, true) && (!subEstoque || sub.AtualizaEstoque(empresa, produto, 1, q, true));
        };
        for (const Linha& l : linhas) {
            cEntradaProduto e(&con_);
            e.Empresa = 1;
            e.DataEntrada = hoje.addDays(-l.dias);
            e.CodigoProduto = l.produto;
            e.NumeroDocumento = QString::fromLatin1(l.documento);
            e.TipoEntrada = l.tipo;
            e.PrecoCusto = e.PrecoCustoUnitario = custo(l.produto);
            e.Quantidade = valor(l.quantidade);
            e.TotalCusto = (e.PrecoCusto * e.Quantidade).round(2, kvt::Rounding::HalfAwayFromZero);
            e.CodigoFornecedor = 1;
            e.DataDigitacao = e.DataEntrada;
            e.CodigoUsuario = 1;
            e.SubEstoque = 1;
            // The suppliers' invoices (NF-e, series 1) of goods bought to be sold.
            if (l.tipo == 1) {
                e.CFOP = QStringLiteral("1102");
                e.Modelo = QStringLiteral("55");
                e.Serie = QStringLiteral("1");
            }
            if (!grava(e, QStringLiteral("a entrada do produto %1").arg(l.produto))) return false;
            if (!estoque(1, l.produto, e.Quantidade, true)) {
                erro_ = QStringLiteral("Não foi possível alterar o estoque do produto %1.").arg(l.produto);
                return false;
            }
        }
        const auto docs = con_.AbreRecordset(QStringLiteral(
            "SELECT [Data da Entrada], [Numero do Documento], MIN([Tipo da Entrada]), SUM([Total do Custo]) FROM Entrada_Produto"
            " WHERE Empresa = 1 GROUP BY [Data da Entrada], [Numero do Documento]"));
        for (int r = 0; r < docs.count(); ++r) {
            cEntradaProdutoCabecalho c(&con_);
            c.Empresa = 1;
            c.DataEntrada = docs.at(r, 0).toDate();
            c.NumeroDocumento = docs.at(r, 1).toString();
            c.TipoEntrada = docs.at(r, 2).toInt();
            c.CodigoFornecedor = 1;
            c.NumeroCabecalho = 1;
            c.TotalProdutos = c.TotalNota = docs.at(r, 3).toCurrency();
            c.DataDigitacao = c.DataEntrada;
            c.CodigoUsuario = 1;
            if (c.TipoEntrada == 1) {
                c.CFOP = QStringLiteral("1102");
                c.Modelo = QStringLiteral("55");
                c.Serie = QStringLiteral("1");
            }
            if (!grava(c, QStringLiteral("o cabeçalho da nota %1").arg(c.NumeroDocumento))) return false;
        }
        // Six oils sent to station 2.
        cSaidaTransferenciaProduto t(&con_);
        t.Empresa = 1;
        t.DataTransferencia = hoje.addDays(-5);
        t.CodigoProduto2 = 101;
        t.NumeroDocumento = 501;
        t.EntrouNaEmpresa = 2;
        t.PrecoCusto = custo(101);
        t.Quantidade = valor("6");
        t.DataDigitacao = t.DataTransferencia;
        t.Observacao = u8("Transferência de Produto");
        if (!grava(t, QStringLiteral("a transferência de produtos"))) return false;
        cEntradaProduto r(&con_);
        r.Empresa = 2;
        r.DataEntrada = t.DataTransferencia;
        r.CodigoProduto = 101;
        r.NumeroDocumento = QStringLiteral("501");
        r.TipoEntrada = EntradaTransferencia;
        r.PrecoCusto = r.PrecoCustoUnitario = t.PrecoCusto;
        r.Quantidade = t.Quantidade;
        r.TotalCusto = t.PrecoCusto * t.Quantidade;
        r.DataDigitacao = t.DataDigitacao;
        r.Observacao = t.Observacao;
        r.CodigoUsuario = 1;
        r.SubEstoque = 1;
        if (!grava(r, QStringLiteral("a entrada da transferência"))) return false;
        if (!estoque(1, 101, -t.Quantidade, false) || !estoque(2, 101, t.Quantidade, false)) {
            erro_ = QStringLiteral("Não foi possível alterar o estoque da transferência.");
            return false;
        }
        for (const auto& [codigo, nome] : {std::pair{1, "PRATELEIRA DA PISTA"}, std::pair{2, "DEPOSITO DOS FILTROS"}}) {
            cLocalizacaoProduto l(&con_);
            l.Codigo = codigo;
            l.Nome = u8(nome);
            if (!grava(l, l.Nome)) return false;
        }
        for (const auto& [local, produto] : {std::pair{1, 101}, std::pair{1, 102}, std::pair{1, 103}, std::pair{2, 201}, std::pair{2, 202}}) {
            cProdutoLocalizacao l(&con_);
            l.Empresa = 1;
            l.CodigoLocalizacao = local;
            l.CodigoProduto = produto;
            if (!grava(l, QStringLiteral("a localização do produto %1").arg(produto))) return false;
        }
        return true;
    }

    // Today's shifts are open for typing: forecourt (2) and shop (3) sales of both stations.
    // Last month's purchases of the first station for its Sintegra file: one distributor's note of
    // two fuels and one of series "U" in the LMC book; a shop invoice and a freight bill from
    // another state (a supplier without state registration), with their headers.
    // The gasoline counted in the first station's tank on the first day of the previous month,
    // the LMC book's month: an inventory row (invoice 1) of the cash set, from which the fuel
    // stock processing starts.
    bool inventarioCombustivel()
    {
        const QDate hoje = kvt::clock::today();
        cEntradaCombustivel e(&con_);
        e.Empresa = 1;
        e.Data = e.DataEmissao = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        e.TipoCombustivel = QStringLiteral("G ");
        e.NumeroNota = QStringLiteral("1");
        e.CodigoFornecedor = 1;
        e.Ordem = 1;
        e.Item = 1;
        e.NumeroTanque = 1;
        e.Quantidade = Currency(8000);
        e.ValorLitro = valor(combustivel("G ")->custo);
        e.ValorEntrada = e.Quantidade * e.ValorLitro;
        return grava(e, QStringLiteral("o inventário da gasolina"));
    }

    // The fuels in the product stock, as the stock reports read it. Each station's inventory
    // closing of the day before its first measured morning of the demo's months holds each fuel's
    // measurement of that morning (as the inventory closing takes it); each delivery after it
    // brings its litres into the product stock too, a stock adjustment under the delivery's invoice
    // number (the invoice itself is the delivery's: the fiscal files declare it from there, once);
    // the stock is what is left after the coupons.
    bool estoqueDosCombustiveis()
    {
        const QDate hoje = kvt::clock::today();
        const QDate primeiro = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        for (const EmpresaDemo& emp : kEmpresas) {
            const QDate medido = con_.ExecutaEscalar(QStringLiteral("SELECT MIN(Data) FROM MedicaoCombustivel WHERE Empresa = ? AND Data >= ?"),
                                                     {emp.codigo, primeiro})
                                     .toDate();
            if (!medido.isValid()) continue;
            const QDate fechamento = medido.addDays(-1);
            for (const CombustivelDemo& c : kCombustiveis) {
                const QString tipo = u8(c.codigo);
                Currency estoque = con_.ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM MedicaoCombustivel"
                                                                      " WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?"),
                                                       {emp.codigo, medido, tipo})
                                       .toCurrency();
                cEstoque2 a(&con_);
                a.Empresa = emp.codigo;
                a.Data = fechamento;
                a.GrupoProduto = 4;
                a.CodigoProduto2 = c.produto;
                a.Quantidade = estoque;
                a.PrecoVenda = valor(c.venda);
                a.PrecoCusto = valor(c.custo);
                if (!grava(a, QStringLiteral("o inventário encerrado de %1").arg(u8(c.nome)))) return false;
                // The deliveries of the cash set (the LMC user's among them); invoice 1 is the
                // fuel stock's own count, not a purchase.
                const auto rs = con_.AbreRecordset(QStringLiteral("SELECT * FROM Entrada_Combustivel WHERE Empresa = ? AND [Tipo de Combustivel] = ?"
                                                                  " AND Data > ? AND [Numero da Nota] <> '1' ORDER BY Data, [Numero da Nota]"),
                                                   {emp.codigo, tipo, fechamento});
                for (auto r = rs; !r.eof(); r.moveNext()) {
                    cEntradaCombustivel d(&con_);
                    d.carregar(r);
                    cEntradaProduto e(&con_);
                    e.Empresa = emp.codigo;
                    e.DataEntrada = e.DataDigitacao = d.Data;
                    e.CodigoProduto = c.produto;
                    e.NumeroDocumento = d.NumeroNota;
                    e.TipoEntrada = EntradaAcertoEstoque;
                    e.Quantidade = d.Quantidade;
                    e.PrecoCusto = e.PrecoCustoUnitario = d.ValorLitro;
                    e.TotalCusto = d.ValorEntrada.round(2, kvt::Rounding::HalfAwayFromZero);
                    e.CodigoFornecedor = d.CodigoFornecedor;
                    e.CodigoUsuario = 1;
                    e.SubEstoque = 1;
                    e.Observacao = u8("Entrada de Combustível");
                    if (!grava(e, QStringLiteral("a entrada de %1 da nota %2").arg(u8(c.nome), d.NumeroNota))) return false;
                    estoque += d.Quantidade;
                }
                estoque -= con_.ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Cupom_Fiscal WHERE Empresa = ?"
                                                              " AND [Codigo do Produto] = ? AND Data > ? AND [Cupom Cancelado] = 0"
                                                              " AND [Item Cancelado] = 0"),
                                               {emp.codigo, c.produto, fechamento})
                               .toCurrency();
                // The fuel is in its tanks: sub-stock 1 holds it all.
                cEstoque s(&con_);
                bool gravou = s.LocalizarCodigo(emp.codigo, c.produto) && s.AtualizaEstoque(emp.codigo, c.produto, estoque - s.Quantidade, true);
                for (int sub = 1; gravou && sub <= 4; ++sub) {
                    cSubEstoque b(&con_);
                    gravou = b.LocalizarCodigo(emp.codigo, c.produto, sub) &&
                             b.AtualizaEstoque(emp.codigo, c.produto, sub, (sub == 1 ? estoque : Currency()) - b.Quantidade, true);
                }
                if (!gravou) {
                    erro_ = QStringLiteral("Não foi possível alterar o estoque de %1.").arg(u8(c.nome));
                    return false;
                }
            }
        }
        return true;
    }

    bool comprasMesAnterior()
    {
        const QDate hoje = kvt::clock::today();
        const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        struct Entrega {
            int dia;
            const char* nota;
            const char* combustivel;
            int ordem;
            const char* litros;
            const char* serie;
        };
        const Entrega entregas[] = {
            {4, "5601", "G ", 1, "5000", "1"}, {4, "5601", "D ", 2, "3000", "1"}, {18, "5602", "GA", 1, "2000", "U"}};
        for (const Entrega& d : entregas) {
            cEntradaCombustivel e(&con_);
            e.setTabela(QStringLiteral("Entrada_Combustivel_LMC"));
            e.Empresa = 1;
            e.Data = e.DataEmissao = mes.addDays(d.dia - 1);
            e.TipoCombustivel = u8(d.combustivel);
            e.NumeroNota = u8(d.nota);
            e.CodigoFornecedor = 1;
            e.Ordem = d.ordem;
            e.NumeroTanque = tanqueDoCombustivel(1, e.TipoCombustivel);
            e.Quantidade = valor(d.litros);
            e.ValorLitro = valor(combustivel(d.combustivel)->custo);
            e.ValorEntrada = e.Quantidade * e.ValorLitro;
            e.CFOP = QStringLiteral("1652");
            e.CST = QStringLiteral("060");
            e.Modelo = QStringLiteral("55");
            e.Serie = u8(d.serie);
            e.Item = d.ordem;
            if (!grava(e, QStringLiteral("a entrega da nota %1").arg(e.NumeroNota))) return false;
        }
        struct Compra {
            int dia;
            const char* documento;
            const char* cfop;
            const char* modelo;
            const char* serie;
            int produto;
            const char* quantidade;
            const char* total;
        };
        const Compra compras[] = {
            {10, "8801", "1102", "55", "1", 101, "12", "258.00"},
            {10, "8801", "1102", "55", "1", 202, "4", "120.00"},
            {11, "377", "2353", "08", "U", 305, "1", "85.00"},
        };
        // The freight bill's carrier, of another state and without state registration.
        {
            cFornecedor f(&con_);
            f.Empresa = 1;
            f.Codigo = 9;
            f.Nome = QStringLiteral("TRANSPORTES TRIANGULO MINEIRO LTDA");
            f.CodigoConta = 1;
            f.CGC = cnpj("667788990001");
            f.Estado = QStringLiteral("MG");
            if (!grava(f, f.Nome)) return false;
        }
        const auto fornecedorDe = [](const Compra& c) { return QLatin1String(c.cfop).startsWith(u'2') ? 9 : 5; };
        for (const Compra& c : compras) {
            cEntradaProduto e(&con_);
            e.Empresa = 1;
            e.DataEntrada = e.DataDigitacao = mes.addDays(c.dia - 1);
            e.CodigoProduto = c.produto;
            e.NumeroDocumento = u8(c.documento);
            e.TipoEntrada = EntradaNormal;
            e.Quantidade = valor(c.quantidade);
            e.TotalCusto = valor(c.total);
            e.PrecoCusto = e.PrecoCustoUnitario = (e.TotalCusto / e.Quantidade).round(4);
            e.CodigoFornecedor = fornecedorDe(c);
            e.CodigoUsuario = 1;
            e.SubEstoque = 1;
            e.CFOP = u8(c.cfop);
            e.Modelo = u8(c.modelo);
            e.Serie = u8(c.serie);
            if (!grava(e, QStringLiteral("a compra do produto %1").arg(c.produto))) return false;
            // The freight bill's "=" code moves no stock.
            const int sentido = sentidoDoCfop(c.cfop);
            if (sentido == 0) continue;
            cEstoque estoque(&con_);
            cSubEstoque sub(&con_);
            if (!estoque.AtualizaEstoque(1, c.produto, e.Quantidade, sentido > 0) ||
                !sub.AtualizaEstoque(1, c.produto, 1, e.Quantidade, sentido > 0)) {
                erro_ = QStringLiteral("Não foi possível alterar o estoque do produto %1.").arg(c.produto);
                return false;
            }
        }
        for (const Compra* c : {&compras[0], &compras[2]}) {
            cEntradaProdutoCabecalho h(&con_);
            h.Empresa = 1;
            h.DataEntrada = h.DataDigitacao = mes.addDays(c->dia - 1);
            h.NumeroDocumento = u8(c->documento);
            h.CodigoFornecedor = fornecedorDe(*c);
            h.TipoEntrada = EntradaNormal;
            h.NumeroCabecalho = 1;
            h.TotalProdutos = h.TotalNota = c == &compras[0] ? valor("378.00") : valor(c->total);
            h.CodigoUsuario = 1;
            h.CFOP = u8(c->cfop);
            h.Modelo = u8(c->modelo);
            h.Serie = u8(c->serie);
            if (!grava(h, QStringLiteral("o cabeçalho da nota %1").arg(h.NumeroDocumento))) return false;
        }
        // The station's street number for register 11; the payables mailed to the accountant.
        const std::pair<const char*, const char*> parametros[] = {
            {"NumeroRegistro11", "01500"},
            {"DestinatarioEmail", "contabilidade@kavetra.com.br"},
            {"UsuarioEmail", "centro@kavetra.com.br"},
        };
        for (const auto& [nome, valor] : parametros) {
            cParametro p(&con_);
            p.Empresa = 1;
            p.Nome = u8(nome);
            p.ValorTexto = u8(valor);
            if (!grava(p, p.Nome)) return false;
        }
        return true;
    }

    bool liberacoesDigitacao()
    {
        const QDate hoje = kvt::clock::today();
        for (const EmpresaDemo& e : kEmpresas) {
            for (int tipo : {1, 2, 3}) {
                cLiberacaoDigitacao l(&con_);
                l.Empresa = e.codigo;
                l.TipoMovimento = tipo;
                l.DataInicial = hoje;
                l.DataFinal = hoje;
                l.PeriodoInicial = QStringLiteral("1");
                l.PeriodoFinal = QStringLiteral("2");
                if (!grava(l, QStringLiteral("a liberação de digitação %1").arg(tipo))) return false;
            }
        }
        return true;
    }

    // The sale screens' parameters (read from the first station's rows): the Redução Z menu for the
    // manager and the levels above, and the cash sales of the automated station posted to the
    // forecourt cash.
    bool parametrosVenda()
    {
        cParametro z(&con_);
        z.Empresa = 1;
        z.Nome = QStringLiteral("ECF: Liberar Reducao Z Nivel");
        z.ValorInteiro = 3;
        if (!grava(z, z.Nome)) return false;
        // The fuel complementary coupon really issues its coupons.
        cParametro complementar(&con_);
        complementar.Empresa = 1;
        complementar.Nome = QStringLiteral("Imprimir Cupom Complementar");
        complementar.ValorLogico = true;
        if (!grava(complementar, complementar.Nome)) return false;
        cParametro dinheiro(&con_);
        dinheiro.Empresa = kEmpresaAutomatizada;
        dinheiro.Nome = QStringLiteral("ECF: GERA CAIXA DINHEIRO");
        dinheiro.ValorLogico = true;
        return grava(dinheiro, dinheiro.Nome);
    }

    // Open fuelling notes of the credit customers over the last week, as the tills wrote them (a
    // till's note number carries its ECF: ECF × 100 000 000 + coupon × 100 + item), for the
    // settlement screens; the settlement is done outside the financial movement and posted to the
    // cash book under "DUPLICATAS A RECEBER".
    // Trade bills of the customer billed by bill (company 1, collected by the bank holder "001"):
    // one open without a bank number yet, one paid short three days ago and its remainder, due
    // after the bill it came from; none overdue, so the sale screens sell to the customer as before.
    bool duplicatas(const QDate& hoje)
    {
        // A bill entered on the bill screen: its issue posting, then the customer's notes of its
        // period settled under it.
        const auto nova = [&](int empresa, int documento, int cliente, int emissao, int inicio, int fim, const QDate& vencimento,
                              const char* valorDevido, const char* banco, const char* custo) {
            ComoEstacao estacao(con_, empresa, 3);
            kvt::receivables::Avisos avisos;
            cDuplicataReceber d(&con_);
            d.Empresa = empresa;
            d.NumeroDocumento = documento;
            d.CodigoCliente = cliente;
            d.DataEmissao = hoje.addDays(-emissao);
            d.DataPeriodoInicial = hoje.addDays(-inicio);
            d.DataPeriodoFinal = hoje.addDays(-fim);
            d.NumeroDuplicata = u8(banco);
            d.DataVencimento = vencimento;
            d.ValorVencimento = valor(valorDevido);
            d.ValorCustoBancario = valor(custo);
            d.Portador = QStringLiteral("001");
            d.NumeroMovimento = kvt::receivables::IncluiMovimentoCaixaDuplicata(d.ValorVencimento, d.DataEmissao, d.NumeroDocumento,
                                                                                d.CodigoCliente, avisos);
            if (d.NumeroMovimento <= 0) return avisou(avisos, QStringLiteral("a duplicata %1").arg(documento));
            if (!grava(d, QStringLiteral("a duplicata ") + QString::number(documento))) return false;
            if (!kvt::receivables::GeraBaixaNotaAbastecimento(
                    {d.CodigoCliente, d.DataPeriodoInicial, d.DataPeriodoFinal, d.DataEmissao, d.NumeroDocumento}, avisos))
                return avisou(avisos, QStringLiteral("as notas da duplicata %1").arg(documento));
            return true;
        };
        if (!nova(1, 1, 3, 10, 40, 11, hoje.addDays(20), "350.00", "1", "0")) return false;
        // Paid short three days ago on the settlement screen: its remainder a bill of its own.
        if (!nova(1, 2, 3, 10, 40, 11, hoje.addDays(-3), "100.00", "7", "0")) return false;
        {
            ComoEstacao estacao(con_, 1, 3);
            kvt::receivables::Avisos avisos;
            kvt::receivables::PagamentoDuplicata p;
            p.dataPagamento = hoje.addDays(-3);
            p.periodo = 1;
            p.dinheiro = valor("94.00");
            p.restante = valor("6.00");
            p.vencimentoRestante = hoje.addDays(25);
            p.nomeCliente = QStringLiteral("JOSE CARLOS PEREIRA");
            if (kvt::receivables::BaixaDuplicata(2, p, avisos) != 2) return avisou(avisos, QStringLiteral("a baixa da duplicata 2"));
        }
        // The road station's farm's bills of last month, due today and in three days (none overdue).
        return nova(2, 1, 4, 12, 45, 15, hoje, "1850.00", "", "3.50") && nova(2, 2, 4, 12, 45, 15, hoje.addDays(3), "920.40", "", "3.50");
    }

    bool notasAbastecimento()
    {
        const QDate hoje = kvt::clock::today();
        struct NotaDemo {
            int empresa;
            int cliente;
            int dias;        // before today
            int cupom;
            int ordem;
            int produto;
            const char* litros;
            const char* preco;
            const char* tipo;
            bool conferida;
        };
        // The road station's; the first station's of the week are its coupons' (cuponsDaSemana).
        const NotaDemo notas[] = {
            {2, 1, 3, 2210, 1, 3, "180.000", "5.7900", "1", false}, {2, 4, 2, 2231, 1, 3, "320.000", "5.7900", "1", false},
        };
        for (const NotaDemo& d : notas) {
            cMovimentoNotaAbastecimento n(&con_);
            n.Empresa = d.empresa;
            n.CodigoCliente = d.cliente;
            n.DataAbastecimento = hoje.addDays(-d.dias);
            n.NumeroNota = 2 * 100000000 + d.cupom * 100 + d.ordem;
            n.CodigoEcf = 2;
            n.NumeroCupom = d.cupom;
            n.Ordem = d.ordem;
            n.CodigoProduto2 = d.produto;
            n.Periodo = QStringLiteral("1");
            n.Quantidade = valor(d.litros);
            n.ValorUnitario = valor(d.preco);
            n.ValorTotal = (n.Quantidade * n.ValorUnitario).round(2, kvt::Rounding::HalfAwayFromZero);
            n.TipoMovimento = u8(d.tipo);
            n.Placa = QStringLiteral("KDG4F21");
            n.Origem = QStringLiteral("CF");
            n.Ilha = 1;
            if (d.conferida) n.DataConferencia = hoje.addDays(-d.dias + 1);
            if (!notaDoCupom(n)) return false;
        }
        for (const EmpresaDemo& e : kEmpresas) {
            cIntegracaoCaixa i(&con_);
            i.Empresa = e.codigo;
            i.Nome = QStringLiteral("DUPLICATAS A RECEBER");
            i.NumeroContaDebito = QStringLiteral("111010001");
            i.NumeroContaCredito = QStringLiteral("112010001");
            i.CodigoLancamentoPadrao = 31;
            if (!grava(i, i.Nome)) return false;
        }
        for (const EmpresaDemo& e : kEmpresas) {
            cIntegracaoCaixa i(&con_);
            i.Empresa = e.codigo;
            i.Nome = QStringLiteral("BAIXA DUPLICATAS A RECEBER");
            i.NumeroContaDebito = QStringLiteral("111010001");
            i.NumeroContaCredito = QStringLiteral("112010001");
            i.CodigoLancamentoPadrao = 32;
            if (!grava(i, i.Nome)) return false;
        }
        if (!duplicatas(hoje)) return false;
        // The first customer's credit, nearly spent by its open notes.
        cLimiteCreditoCliente limite(&con_);
        limite.CodigoCliente = 1;
        limite.LimiteCredito = valor("3500.00");
        limite.DiasTolerancia = 5;
        if (!grava(limite, QStringLiteral("o limite de crédito"))) return false;
        // An agreement customer: the town's fleet, its drivers' notes under their member codes.
        cCliente prefeitura(&con_);
        prefeitura.Codigo = 6;
        prefeitura.Empresa = 1;
        prefeitura.RazaoSocial = QStringLiteral("PREFEITURA MUNICIPAL DE GOIANIA");
        prefeitura.CGC = cnpj("667778880001");
        prefeitura.Cidade = QStringLiteral("GOIANIA");
        prefeitura.Estado = QStringLiteral("GO");
        prefeitura.CodigoVencimento = 1;
        prefeitura.TipoCliente = 6;
        prefeitura.TipoDesconto = 1;
        prefeitura.CodigoGrupoCliente = 1;
        prefeitura.GeraNotaAbastecimento = true;
        if (!grava(prefeitura, prefeitura.RazaoSocial)) return false;
        cConvenio convenio(&con_);
        convenio.Codigo = 6;
        convenio.Nome = prefeitura.RazaoSocial;
        if (!grava(convenio, convenio.Nome)) return false;
        const std::pair<int, const char*> motoristas[] = {{1, "AMBULANCIA 01 - SAUDE"}, {2, "CAMINHAO 07 - OBRAS"},
                                                          {3, "ONIBUS ESCOLAR 12 - EDUCACAO"}, {4, "CAMINHONETE 03 - GABINETE"}};
        for (const auto& [codigo, nome] : motoristas) {
            cClienteConveniado m(&con_);
            m.CodigoConvenio = 6;
            m.CodigoConveniado = codigo;
            m.Nome = u8(nome);
            if (!grava(m, m.Nome)) return false;
        }
        // Freight letters the town station took from the road haulier's drivers before the pump
        // week: fuel against the letter and the change in cash or by cheque.
        struct CartaDemo {
            int dias;
            const char* numero;
            const char* motorista;
            const char* carta;
            const char* abastecimento;
            const char* dinheiro;
            const char* cheque;
            const char* conta;
        };
        const CartaDemo cartas[] = {
            {-12, "45001", "ANTONIO CARLOS DE SOUZA", "1500.00", "980.00", "520.00", "0", ""},
            {-11, "45017", "MARCOS PEREIRA LIMA", "2200.00", "1400.00", "0", "800.00", "145230"},
            {-10, "45022", "ANTONIO CARLOS DE SOUZA", "900.00", "900.00", "0", "0", ""},
        };
        for (const CartaDemo& c : cartas) {
            cMovimentoCartaFrete m(&con_);
            m.Empresa = 1;
            m.Data = hoje.addDays(c.dias);
            m.Numero = u8(c.numero);
            m.Periodo = 1;
            m.TipoMovimento = 1;
            m.CodigoCliente = 1;
            m.Nome = u8(c.motorista);
            m.Veiculo = QStringLiteral("CARRETA KVT-1500");
            m.ValorCarta = valor(c.carta);
            m.ValorAbastecimento = valor(c.abastecimento);
            m.TrocoDinheiroPista = valor(c.dinheiro);
            m.TrocoCheque = valor(c.cheque);
            m.NumeroContaCheque = u8(c.conta);
            if (!grava(m, QStringLiteral("a carta-frete ") + m.Numero)) return false;
        }
        // Notes are settled on the receivables screens, outside the financial movement.
        cParametro p(&con_);
        p.Empresa = 1;
        p.Nome = QStringLiteral("Baixar Notas Abast. Pelo Financeiro");
        p.ValorLogico = false;
        if (!grava(p, p.Nome)) return false;
        // Notes of the road haulier sold at the start of the month and settled a week ago on the
        // note settlement screen: the sales per customer report lists them.
        for (int dia = 1; dia <= 4; ++dia) {
            cMovimentoNotaAbastecimento n(&con_);
            n.Empresa = 1;
            n.CodigoCliente = 1;
            n.DataAbastecimento = hoje.addDays(-14 - dia);
            n.NumeroNota = 3 * 100000000 + (1300 + dia) * 100 + 1;
            n.Ordem = 1;
            n.CodigoProduto2 = dia % 2 ? 3 : 5;
            n.Periodo = QStringLiteral("1");
            n.Quantidade = valor("60.000") + Currency(5 * dia);
            n.ValorUnitario = valor("5.790");
            n.ValorTotal = n.Quantidade * n.ValorUnitario;
            n.TipoMovimento = QStringLiteral("1");
            n.Placa = QStringLiteral("KVT2024");
            n.Origem = QStringLiteral("CF");
            n.NumeroCupom = 1300 + dia;
            n.CodigoEcf = 3;
            n.Ilha = 1;
            if (!notaDoCupom(n)) return false;
            ComoEstacao estacao(con_, 1, 3);
            kvt::receivables::Avisos avisos;
            cBaixaNotaAbastecimento b(&con_);
            if (kvt::receivables::BaixaNota(kvt::receivables::ChaveDe(n), hoje.addDays(-7), n.ValorTotal,
                                            QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"), b, avisos) !=
                kvt::receivables::Resultado::Feito)
                return avisou(avisos, QStringLiteral("a baixa da nota %1").arg(n.NumeroNota));
        }
        return true;
    }

    db::cConexao& con_;
    QString erro_;
    // The automated station's totalizers at the end of each shift of the week, by nozzle.
    std::map<std::pair<QDate, int>, std::map<int, Currency>> leiturasAutomacao_;
    // What each shift of the first station's week took (company, date, period; island 1).
    std::map<std::tuple<int, QDate, int>, Turno> turnos_;
};

bool gravaConfiguracao(QString* erro)
{
    const QString ini = arquivoIni();
    const std::pair<const char*, std::pair<const char*, QString>> chaves[] = {
        {"LOCAL", {"Drive", QStringLiteral("C:")}},
        {"LOCAL", {"Diretorio BD", QStringLiteral("\\Varneto.Net\\")}},
        {"LOCAL", {"Diretorio Aplicativo", QStringLiteral("\\Varneto.Net\\Kvt\\")}},
        {"LOCAL", {"Nome do Banco de Dados", QStringLiteral("Kvt_data.mdb")}},
        {"LOCAL", {"Nome Interno BD", QStringLiteral("kvt_data")}},
        {"SGBD", {"Gerenciador de Banco de Dados", QStringLiteral("ACCESS")}},
        {"CONEXOES", {"Conexao 001", QStringLiteral("GRUPO KAVETRA|@|LOCALHOST|@|TRUE|@|kvt_data|@|")}},
        {"GRUPO DE EMPRESAS", {"Nome do Grupo", QStringLiteral("GRUPO KAVETRA")}},
        {"GRUPO DE EMPRESAS", {"Nome Abreviado das Empresas", QStringLiteral("CENTRO|@|RODOVIA|@|")}},
        // The labels of the stations in the group's fuel cost price report.
        {"PRECO DE COMBUSTIVEL", {"Rotulo 1", QStringLiteral("CENTRO")}},
        {"PRECO DE COMBUSTIVEL", {"Rotulo 2", QStringLiteral("RODOVIA")}},
        {"CONTAS A PAGAR", {"EmpresasForaConferencia", QStringLiteral("5")}},
        {"CUPOM FISCAL", {"Tipo de Venda", QStringLiteral("CUPOM FISCAL")}},
        // The shop till runs on this workstation too.
        {"CUPOM FISCAL", {"Venda de Conveniencia por Planilha", QStringLiteral("SIM")}},
        {"CUPOM FISCAL", {"ECF Instalada", QStringLiteral("NAO")}},
        {"CUPOM FISCAL", {"Impressora Fiscal", marcaImpressoraFiscal()}},
        {"CUPOM FISCAL", {"Cupom Demonstracao", QStringLiteral("SIM")}},
        {"CUPOM FISCAL", {"Nome da Empresa", u8(kEmpresas[0].nome)}},
        {"CUPOM FISCAL", {"Porta Leitor RFID", QStringLiteral("0")}},
        {"CUPOM FISCAL", {"Marca da Automacao", QStringLiteral("EZTECH")}},
        {"CUPOM FISCAL", {"Serie ECF", u8(kEcfs[1].serie)}},
        {"CUPOM FISCAL", {"Serie ECF movimento_cupom_fiscal", u8(kEcfs[0].serie)}},
        {"CUPOM FISCAL", {"Serie ECF Movimento_Nfce_Auto", u8(kEcfs[2].serie)}},
        {"CUPOM FISCAL", {"Porta ECF", QStringLiteral("COM1")}},
        // The sale screens' end of day: no totalizer reading due, no CAT52 capture at activation.
        {"CUPOM FISCAL", {"Informa Encerrante na Data", QStringLiteral("31/12/2099")}},
        {"CUPOM FISCAL", {"Informa Encerrante na Hora", QStringLiteral("23:00:00")}},
        {"CUPOM FISCAL", {"Grava CAT52", QStringLiteral("NAO")}},
        {"KVT_CADASTRO", {"Kvt_cadastro compilado no VB.NET", QStringLiteral("NAO")}},
        {"MAPA RESUMO", {"Margem Superior", QStringLiteral("0,85")}},
        {"MAPA RESUMO", {"Margem Esquerda", QStringLiteral("1")}},
        // The mail server's stand-in that scripts/run starts beside the program.
        {"EMAIL", {"Servidor SMTP", QStringLiteral("smtp://127.0.0.1:2525")}},
        {"EMAIL", {"Servidor IMAP", QStringLiteral("imap://127.0.0.1:2143")}},
    };
    for (const auto& [secao, par] : chaves) {
        if (!kvt::profile::write(u8(secao), u8(par.first), par.second, ini)) {
            *erro = QStringLiteral("Não foi possível gravar o arquivo de configuração %1.")
                        .arg(kvt::paths::toLocal(ini));
            return false;
        }
    }
    // The automation program's own settings. Its screens only show the pumps ("Apenas Visualizar"
    // other than "NAO"), so the typed-items screen and the automation screens sell on this one
    // workstation, whose sale type is the typed-items screen's.
    const QString automacao = QStringLiteral("C:\\Varneto\\AutoVarnetoEZ\\AutoVarnetoEZ.INI");
    if (!kvt::profile::write(QStringLiteral("OUTRAS"), QStringLiteral("Apenas Visualizar"), QStringLiteral("SIM"), automacao)) {
        *erro = QStringLiteral("Não foi possível gravar o arquivo de configuração %1.").arg(kvt::paths::toLocal(automacao));
        return false;
    }
    return true;
}

// The simulated printer holds the first station's data; its counters start where a new printer's do.
void preparaImpressoraFiscal()
{
    kvt::devices::FiscalPrinterSim ecf;
    ecf.setEcfNumber(1);
    const EmpresaDemo& e = kEmpresas[0];
    ecf.setUser({cnpj(e.cnpjBase), inscricaoGoias(e.inscricao), u8(e.nome), u8(e.endereco)});
}

bool removeBanco(const QString& arquivoLocal, QString* erro)
{
    for (const QString& sufixo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString f = arquivoLocal + sufixo;
        if (QFile::exists(f) && !QFile::remove(f)) {
            *erro = QStringLiteral("Não foi possível substituir o banco de dados %1.").arg(f);
            return false;
        }
    }
    return true;
}

// A new SQLite file in place of the one there (local path), opened on `con`.
bool criaBanco(db::cConexao& con, const QString& arquivo, QString* erro)
{
    if (!removeBanco(arquivo, erro)) return false;
    db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = arquivo;
    s.createIfMissing = true;
    if (con.Conecta(s)) return true;
    *erro = QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(arquivo, con.lastError());
    return false;
}

// The cloud database the first start would make (and tell of, box by box), made here beside the
// main one under the internal name the settings file gives.
bool criaBancoNuvem(const QString& arquivoPrincipal, QString* erro)
{
    const QString nomeAntes = gNomeInternoBD;
    gNomeInternoBD = QStringLiteral("kvt_data");
    const QString arquivo = kvt::shell::ArquivoBancoNuvem(arquivoPrincipal);
    gNomeInternoBD = nomeAntes;
    db::cConexao nuvem;
    if (!criaBanco(nuvem, arquivo, erro)) return false;
    const QString falha = kvt::shell::PreparaBancoNuvem(nuvem);
    nuvem.Desconecta();
    if (falha.isEmpty()) return true;
    *erro = QStringLiteral("Não foi possível criar as tabelas de %1: %2").arg(arquivo, falha);
    return false;
}

}  // namespace

const std::vector<UsuarioDemo>& usuariosDemo()
{
    static const std::vector<UsuarioDemo> u{
        {1, QStringLiteral("DESENVOLVIMENTO"), QStringLiteral("1111"), 1},
        {2, QStringLiteral("DIRETORIA"), QStringLiteral("2222"), 2},
        {3, QStringLiteral("GERENCIA"), QStringLiteral("3333"), 3},
        {4, QStringLiteral("OPERACAO"), QStringLiteral("4444"), 4},
        {5, QStringLiteral("DIGITACAO"), QStringLiteral("5555"), 5},
        // The users whose names choose the LMC set and the fiscal set of the fuel records.
        {6, QStringLiteral("L.M.C."), QStringLiteral("6666"), 3},
        {7, QStringLiteral("CUPOM FISCAL"), QStringLiteral("7777"), 4},
    };
    return u;
}

const std::vector<FuncionarioCaixa>& funcionariosCaixa()
{
    static const std::vector<FuncionarioCaixa> f = [] {
        std::vector<FuncionarioCaixa> v;
        for (const FuncionarioDemo& d : kFuncionarios)
            if (d.usuario > 0) v.push_back({d.empresa, d.codigo, u8(d.nome), d.usuario, senhaCaixa(d.codigo)});
        return v;
    }();
    return f;
}

QString etiquetaBalanca(Currency valor)
{
    // "2", the four-digit key, the amount in seven digits (five and two decimals), the check digit.
    const qint64 centavos = valor.round(2, kvt::Rounding::HalfAwayFromZero).raw() / (Currency::Scale / 100);
    const QString base = QStringLiteral("20304") + QString::number(centavos).rightJustified(7, u'0');
    return ean13(base.toLatin1().constData());
}

QStringList primeirosPassos()
{
    // The typed-items screen as the menu shows it: the main window's menu of its kind, its
    // catalogue caption.
    QString tela;
    for (const ProgramaDemo& d : kProgramas)
        if (QLatin1String(d.interno) == u"movimento_cupom_fiscal")
            tela = QStringLiteral("Movimentação > ") + u8(d.menu);
    QStringList p;
    p << QStringLiteral("Cliente: digite 0 quando a venda não tem cliente.");
    for (const FuncionarioCaixa& f : funcionariosCaixa()) {
        if (f.empresa != 1) continue;
        p << QStringLiteral("Funcionário: o caixa pede o funcionário a cada cupom; código %1 (%2), senha do caixa %3.")
                 .arg(f.codigo)
                 .arg(f.nome, f.senha);
        break;
    }
    for (const ClienteDemo& c : kClientes) {
        if (!c.limiteCredito || c.empresa != 1) continue;
        p << QStringLiteral("Venda a prazo (5 - Nota Vinculada) no menu %1, que grava a nota do cliente: cliente %2 (%3),"
                            " com controle de limite.")
                 .arg(tela)
                 .arg(c.codigo)
                 .arg(u8(c.razao));
        break;
    }
    for (const ProdutoDemo& d : kProdutos) {
        if (QLatin1String(d.unidade) != u"KG") continue;
        p << QStringLiteral("Etiqueta de balança: %1 (1 kg de %2, %3) no produto do Pedido de Compra da loja.")
                 .arg(etiquetaBalanca(valor(d.venda)), u8(d.nome), Format(valor(d.venda), QStringLiteral("###,##0.00")));
        break;
    }
    // A first sale from the login to the closed coupon: the operator's user, the cashier of the
    // first station at the till, a product of its stock.
    const UsuarioDemo& operador = usuariosDemo()[3];
    const FuncionarioDemo* caixa = nullptr;
    for (const FuncionarioDemo& f : kFuncionarios)
        if (!caixa && f.empresa == 1 && f.usuario > 0 && QLatin1String(f.cargo) == u"CAIXA") caixa = &f;
    for (const ProdutoDemo& d : kProdutos) {
        if (!caixa || QLatin1String(d.unidade) != u"UN") continue;
        p << QStringLiteral("Primeira venda: entre como %1 (senha %2), empresa 1, menu %3 (a tela dos itens digitados);")
                 .arg(operador.nome, operador.senha, tela)
          << QStringLiteral("  a cada cupom, funcionário %1 (%2), senha do caixa %3; cliente 0,")
                 .arg(caixa->codigo)
                 .arg(u8(caixa->nome), senhaCaixa(caixa->codigo))
          << QStringLiteral("  produto %1 (%2, %3), quantidade 1 e Enter. O primeiro item abre o caixa do turno:")
                 .arg(d.codigo)
                 .arg(u8(d.nome), Format(valor(d.venda), QStringLiteral("###,##0.00")))
          << QStringLiteral("  quando perguntar \"O Caixa não encontra-se aberto!\" e \"Deseja imprimir este ítem?\", responda Sim.")
          << QStringLiteral("  F10 encerra o cupom: forma \"1 - Dinheiro\", o valor recebido, Ok.");
        break;
    }
    return p;
}

QString arquivoKvtNet() { return QStringLiteral("C:\\Varneto.Net\\KvtNet\\bin\\Release\\KvtNet.exe"); }

bool gravaKvtNet(const QString& root, const QString& programa, QString* erro)
{
    RaizTemporaria raiz(root);
    auto aspas = [](QString t) { return QStringLiteral("'") + t.replace(u'\'', QStringLiteral("'\\''")) + QStringLiteral("'"); };
    // Its requests back go where the program reads them: the installation's program folder.
    QString aplicativo = kvt::profile::read(QStringLiteral("LOCAL"), QStringLiteral("Diretorio Aplicativo"), arquivoIni());
    if (aplicativo.isEmpty()) aplicativo = QStringLiteral("\\Varneto.Net\\Kvt\\");
    // Its process id beside the installation, so that whoever started the program can stop it
    // when the program did not end it (killed before its exit).
    const QString texto =
        QStringLiteral("#!/bin/sh\n# KvtNet of the demo installation: its stand-in, until the program asks it to end.\n") +
        QStringLiteral("echo $$ > ") + aspas(QDir(root).filePath(QStringLiteral("kvtnet.pid"))) + u'\n' +
        QStringLiteral("exec ") + aspas(programa) + QStringLiteral(" --request ") +
        aspas(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini"))) +
        QStringLiteral(" --app-folder ") + aspas(kvt::paths::toLocal(QStringLiteral("C:") + aplicativo)) +
        QStringLiteral(" --db-file ") + aspas(kvt::paths::toLocal(arquivoBanco())) +
        QStringLiteral(" --ask-back movimento_entrada_produto --timeout 0\n");
    QFile f(kvt::paths::toLocal(arquivoKvtNet()));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) == texto.toUtf8().size() &&
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                         QFileDevice::ExeGroup))
        return true;
    if (erro) *erro = QStringLiteral("Não foi possível gravar o programa KvtNet %1.").arg(f.fileName());
    return false;
}

QString senhaArmazenada(const QString& senha) { return CodificaSenha(senha); }

bool senhaConfere(const QString& senha, const QString& armazenada)
{
    return SenhaEmHash(armazenada) && SenhaConfere(senha, armazenada);
}

const std::vector<PastaDemo>& pastasInstalacao()
{
    static const std::vector<PastaDemo> p{
        {QStringLiteral("C:\\Varneto.Net\\"), QStringLiteral("configuração (Kvt.INI), banco de dados e LOG do ECF do dia")},
        {QStringLiteral("C:\\Varneto.Net\\Kvt\\"), QStringLiteral("pasta do aplicativo: pedidos ao cadastro (kvt_cadastro.ini)")},
        {QStringLiteral("C:\\Varneto.Net\\Kvt\\bin\\"), QStringLiteral("programa de cadastro KVT_CADASTRO")},
        {QStringLiteral("C:\\Varneto.Net\\Kvt\\Cat52\\"), QStringLiteral("arquivos Cat52 da impressora fiscal")},
        {QStringLiteral("C:\\Varneto.Net\\KvtNet\\"), QStringLiteral("pedidos ao KvtNet (KvtNetTemporario.ini)")},
        {QStringLiteral("C:\\Varneto.Net\\KvtNet\\bin\\Release\\"), QStringLiteral("programa KvtNet")},
        {QStringLiteral("C:\\Varneto.Net\\ZunaTelvo\\"), QStringLiteral("pedidos ao programa de cheques")},
        {QStringLiteral("C:\\Varneto.Net\\ZunaTelvo\\Bin\\"), QStringLiteral("programa de cheques ZunaTelvo")},
        {QStringLiteral("C:\\Varneto.Net\\AutoVarnetoHorousTech\\"), QStringLiteral("LOG da automação HorousTech")},
        {QStringLiteral("C:\\Varneto\\AutoVarnetoCompany\\"), QStringLiteral("LOG da automação Company")},
        {QStringLiteral("C:\\Varneto\\AutoVarnetoEZ\\"), QStringLiteral("LOG da automação EZTech")},
        {QStringLiteral("C:\\Varneto\\AutoVarnetoIonics\\"), QStringLiteral("LOG da automação Ionics")},
        {QStringLiteral("C:\\Varneto\\Zofe\\Data\\"), QStringLiteral("banco Zofe_Data do gerador de código (Zofe_data.mdb)")},
        {QStringLiteral("C:\\VB5\\KVT\\DATA\\"), QStringLiteral("LOGs do dia (KVT_, ECF_, Conveniencia_, AUTOMACAO_) e a leitora de cheques simulada (DR10.SIM, DR10.RET)")},
        {QStringLiteral("C:\\Windows\\System32\\"), QStringLiteral("configuração das bibliotecas das impressoras fiscais")},
        {QStringLiteral("C:\\VB5\\KVT\\icons\\"), QStringLiteral("figuras das telas")},
        {QStringLiteral("C:\\VB5\\KVT\\DOC\\"),
         QStringLiteral("modelos do kit de documentos de funcionário (.fodt; campos «Coluna» de Dados_Funcionario)")},
        {QStringLiteral("C:\\Arquivos de programas\\Internet Explorer\\"),
         QStringLiteral("navegador da página de e-mail das medidas de tanques (vazio: o navegador do sistema)")},
        {QStringLiteral("C:\\TEF\\"), QStringLiteral("cliente TEF simulado: roteiro (roteiro.txt) e transação pendente")},
        {QStringLiteral("C:\\TCS\\TX\\"), QStringLiteral("preços do Ticket Car Smart para o cliente TEF (INTPRC.001)")},
        {QStringLiteral("C:\\FiscalPrinterSim\\"), QStringLiteral("impressora fiscal simulada: estado e bobina")},
        {QStringLiteral("A:\\"), QStringLiteral("disquete: exportação do Mapa Resumo (Mapa_Resumo.mdb)")},
    };
    return p;
}

bool criaPastas(const QString& root, QString* erro)
{
    RaizTemporaria raiz(root);
    for (const PastaDemo& p : pastasInstalacao()) {
        if (kvt::paths::makeFolder(p.caminho)) continue;
        if (erro) *erro = QStringLiteral("Não foi possível criar a pasta %1.").arg(kvt::paths::toLocal(p.caminho));
        return false;
    }
    return true;
}

QString arquivoRoteiroAutomacao() { return QStringLiteral("C:\\Varneto\\AutoVarnetoEZ\\Roteiro.txt"); }

bool gravaRoteiroAutomacao(const QString& root, QString* erro)
{
    RaizTemporaria raiz(root);
    if (kvt::paths::exists(arquivoRoteiroAutomacao())) return true;
    // A few fuellings of the first station in the first minutes of the stand-in.
    const std::pair<int, const char*> roteiro[] = {{1, "+00:20;%1;20.000"}, {3, "+00:45;%1;35.500"}, {5, "+01:15;%1;12.250"},
                                                   {2, "+02:00;%1;40.000"}, {1, "+03:00;%1;15.000"}, {7, "+04:30;%1;50.000"}};
    QString texto = QStringLiteral("# hora (+mm:ss desde o inicio);bico;litros;preco;produto;funcionario\n");
    for (const auto& [bico, linha] : roteiro) {
        for (const BicoDemo& b : kBicos) {
            if (b.empresa != 1 || b.codigo != bico) continue;
            const CombustivelDemo* c = combustivel(combustivelDoTanque(1, b.tanque));
            texto += QString::fromLatin1(linha).arg(bico) + u';' + QString::fromLatin1(c->venda) + u';' +
                     QString::number(c->produto) + QStringLiteral(";1\n");
        }
    }
    QFile f(kvt::paths::toLocal(arquivoRoteiroAutomacao()));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) == texto.toUtf8().size()) return true;
    if (erro) *erro = QStringLiteral("Não foi possível gravar o roteiro da automação %1.").arg(f.fileName());
    return false;
}

// The cheque-credit program's settings and its database: 60 customers, natural persons with their
// CPF and companies with their CNPJ, a few of them inactive or not approved.
bool gravaBancoCheques(QString* erro)
{
    const QString ini = QStringLiteral("c:\\ZunaTelvo.ini");
    const std::pair<const char*, std::pair<const char*, const char*>> chaves[] = {
        {"SGBD", {"Gerenciador de Banco de Dados", "ACCESS"}},
        {"Local", {"Drive", "C:"}},
        {"Local", {"Diretorio BD", "\\Varneto.Net\\ZunaTelvo\\"}},
        {"Local", {"Nome do Banco de Dados", "ZunaTelvo.mdb"}},
    };
    for (const auto& [secao, par] : chaves) {
        if (!kvt::profile::write(u8(secao), u8(par.first), u8(par.second), ini)) {
            *erro = QStringLiteral("Não foi possível gravar o arquivo de configuração %1.").arg(kvt::paths::toLocal(ini));
            return false;
        }
    }
    const QString arquivo = QStringLiteral("C:\\Varneto.Net\\ZunaTelvo\\ZunaTelvo.mdb");
    if (kvt::paths::exists(arquivo)) return true;
    db::cConexao con;
    if (!con.Conecta({.kind = QStringLiteral("ACCESS"), .file = arquivo, .createIfMissing = true})) {
        *erro = QStringLiteral("Não foi possível criar o banco do programa de cheques: ") + con.lastError();
        return false;
    }
    const char* const ddl[] = {
        "CREATE TABLE Pessoa (Codigo INTEGER PRIMARY KEY, Nome TEXT, [Limite de Credito] NUMERIC, Prazo INTEGER,"
        " Aprovado TEXT, Condicao TEXT, Inativo INTEGER, Tipo INTEGER)",
        "CREATE TABLE PessoaFisica (Codigo INTEGER PRIMARY KEY, CPF TEXT)",
        "CREATE TABLE PessoaJuridica (Codigo INTEGER PRIMARY KEY, CNPJ TEXT)",
    };
    const char* const nomes[] = {"ANTONIO", "BEATRIZ", "CARLOS", "DANIELA", "EDUARDO", "FERNANDA", "GUSTAVO", "HELENA",
                                 "IVAN", "JULIANA", "LUCAS", "MARIANA", "NELSON", "OLIVIA", "PAULO"};
    const char* const sobrenomes[] = {"ALVES", "BARBOSA", "CARVALHO", "DIAS"};
    bool ok = con.IniciaTransacao();
    for (const char* c : ddl) ok = ok && con.ExecutaSQL(QString::fromLatin1(c)) >= 0;
    for (int i = 1; ok && i <= 60; ++i) {
        const bool fisica = i % 4 != 0;
        const QString nome = fisica ? u8(nomes[i % 15]) + u' ' + u8(sobrenomes[i % 4]) + QStringLiteral(" %1").arg(i)
                                    : QStringLiteral("TRANSPORTADORA %1 LTDA").arg(i);
        ok = con.ExecutaSQL(QStringLiteral("INSERT INTO Pessoa VALUES (?, ?, ?, ?, ?, 'A VISTA', ?, ?)"),
                            {i, nome, kvt::Currency(250 * (i % 8 + 1)), 15 * (i % 3 + 1),
                             i % 7 == 0 ? QStringLiteral("N") : QStringLiteral("S"), i % 20 == 0 ? 1 : 0, fisica ? 1 : 2}) == 1;
        if (!ok) break;
        // Each with a number of its own, its check digits right.
        ok = fisica ? con.ExecutaSQL(QStringLiteral("INSERT INTO PessoaFisica VALUES (?, ?)"),
                                     {i, cpf(QString::number(300000000 + i * 1234567))}) == 1
                    : con.ExecutaSQL(QStringLiteral("INSERT INTO PessoaJuridica VALUES (?, ?)"),
                                     {i, cnpj(QString::number(40000000 + i * 4321) + QStringLiteral("0001"))}) == 1;
    }
    if (!ok || !con.ConfirmaTransacao()) {
        *erro = QStringLiteral("Não foi possível gravar o banco do programa de cheques: ") + con.lastError();
        con.CancelaTransacao();
        return false;
    }
    return true;
}

bool gravaRoteiroLeitoraCheque(const QString& root, QString* erro)
{
    RaizTemporaria raiz(root);
    const QString arquivo = QString::fromLatin1(kvt::devices::dr10::kArquivoRoteiro);
    if (kvt::paths::exists(arquivo)) return true;
    // The cheques the simulated check reader finds, one per reading, in turn.
    const QByteArray texto = "# banco agencia cheque conta [resposta: 1 lido, 4 sem cheque]\r\n"
                             "237 1234 000123 0000012345\r\n"
                             "001 0345 004501 0004512301\r\n"
                             "104 0021 100077 0000987654\r\n";
    QFile f(kvt::paths::toLocal(arquivo));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size()) return true;
    if (erro) *erro = QStringLiteral("Não foi possível gravar o roteiro da leitora de cheques %1.").arg(f.fileName());
    return false;
}

QString arquivoFormularioExemplo() { return QStringLiteral("C:\\Varneto.Net\\KVT\\frmCadastroExemplo.Vb"); }

bool gravaFormularioExemplo(const QString& root, QString* erro)
{
    RaizTemporaria raiz(root);
    if (kvt::paths::exists(arquivoFormularioExemplo())) return true;
    // Two group boxes: the customer's fields and the buttons' frame.
    const char* const linhas[] = {
        "Public Class frmCadastroExemplo",
        "    Inherits System.Windows.Forms.Form",
        "",
        "#Region \" Windows Form Designer generated code \"",
        "    Friend WithEvents GroupBox1 As System.Windows.Forms.GroupBox",
        "    Friend WithEvents GroupBox2 As System.Windows.Forms.GroupBox",
        "    Friend WithEvents txtCodigo As System.Windows.Forms.TextBox",
        "    Friend WithEvents txtNome As System.Windows.Forms.TextBox",
        "    Friend WithEvents cboTipo As System.Windows.Forms.ComboBox",
        "    Friend WithEvents txtLimite As System.Windows.Forms.TextBox",
        "    Friend WithEvents txtNascimento As System.Windows.Forms.TextBox",
        "    Friend WithEvents lblNome As System.Windows.Forms.Label",
        "    Friend WithEvents btnOK As System.Windows.Forms.Button",
        "    <System.Diagnostics.DebuggerStepThrough()> Private Sub InitializeComponent()",
        "        Me.GroupBox1.Controls.Add(Me.txtCodigo)",
        "        Me.GroupBox1.Controls.Add(Me.lblNome)",
        "        Me.GroupBox1.Controls.Add(Me.txtNome)",
        "        Me.GroupBox1.Controls.Add(Me.cboTipo)",
        "        Me.GroupBox1.Controls.Add(Me.txtLimite)",
        "        Me.GroupBox1.Controls.Add(Me.txtNascimento)",
        "        Me.GroupBox2.Controls.Add(Me.btnOK)",
        "        Me.txtCodigo.TabIndex = 0",
        "        Me.lblNome.TabIndex = 1",
        "        Me.txtNome.TabIndex = 2",
        "        Me.cboTipo.TabIndex = 3",
        "        Me.txtLimite.TabIndex = 4",
        "        Me.txtNascimento.TabIndex = 5",
        "        Me.btnOK.TabIndex = 6",
        "    End Sub",
        "#End Region",
        "",
        "End Class",
    };
    QByteArray texto;
    for (const char* l : linhas) texto += QByteArray(l) + "\r\n";
    kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KVT"));
    QFile f(kvt::paths::toLocal(arquivoFormularioExemplo()));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size()) return true;
    if (erro) *erro = QStringLiteral("Não foi possível gravar o formulário de exemplo %1.").arg(f.fileName());
    return false;
}

QString arquivoModeloEmailCabecalho() { return QStringLiteral("C:\\VB5\\KVT\\Data\\medicao combustivel cabecalho.htm"); }
QString arquivoModeloEmailRodape() { return QStringLiteral("C:\\VB5\\KVT\\Data\\medicao combustivel rodape.htm"); }

// The two templates of the tank measurement report's e-mail page; the report writes its lines
// between them. Kept when they exist (the station may have its own).
bool gravaModelosEmail(const QString& root, QString* erro)
{
    RaizTemporaria raiz(root);
    const std::pair<QString, const char*> modelos[] = {
        {arquivoModeloEmailCabecalho(),
         "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
         "<title>Medição de Combustíveis</title>\r\n</head>\r\n<body>\r\n"
         "<h2 style=\"text-align:center\">Medição de Combustíveis (às 06:00 horas)</h2>\r\n"},
        {arquivoModeloEmailRodape(), "<p>Varneto Informática.</p>\r\n</body>\r\n</html>\r\n"},
    };
    kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\Data"));
    for (const auto& [arquivo, texto] : modelos) {
        if (kvt::paths::exists(arquivo)) continue;
        QFile f(kvt::paths::toLocal(arquivo));
        const QByteArray bytes = kvt::codec::toWindows1252(QString::fromUtf8(texto));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size()) continue;
        if (erro) *erro = QStringLiteral("Não foi possível gravar o modelo %1.").arg(f.fileName());
        return false;
    }
    return true;
}

namespace {

// A short flat ODF text: a title, then one paragraph a line (an empty line is an empty paragraph).
QByteArray documentoPlano(const char* titulo, std::initializer_list<const char*> linhas)
{
    QByteArray x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"\n"
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"\n"
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"\n"
        " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
        " <office:automatic-styles>\n"
        "  <style:style style:name=\"Titulo\" style:family=\"paragraph\">\n"
        "   <style:paragraph-properties fo:text-align=\"center\" fo:margin-bottom=\"0.5cm\"/>\n"
        "   <style:text-properties fo:font-size=\"14pt\" fo:font-weight=\"bold\"/>\n"
        "  </style:style>\n"
        "  <style:style style:name=\"Texto\" style:family=\"paragraph\">\n"
        "   <style:paragraph-properties fo:text-align=\"justify\" fo:margin-bottom=\"0.2cm\"/>\n"
        "  </style:style>\n"
        " </office:automatic-styles>\n"
        " <office:body>\n  <office:text>\n"
        "   <text:p text:style-name=\"Titulo\">";
    x += titulo;
    x += "</text:p>\n";
    for (const char* l : linhas) x += QByteArray("   <text:p text:style-name=\"Texto\">") + l + "</text:p>\n";
    x += "  </office:text>\n </office:body>\n</office:document>\n";
    return x;
}

const char* const kCabecalhoEmpresa = "«Empresa» — CNPJ «CGC» — «Endereço1»";
const char* const kAssinaturas = "_______________________________ «Empresa»";
const char* const kAssinaturaFuncionario = "_______________________________ «Funcionario»";
const char* const kLocalData = "«dia» de «mes» de «ano».";

}  // namespace

// The eight documents of the staff kit, short texts of the demo's own; kept when they exist (the
// station may have its own).
bool gravaModelosDocumentos(const QString& root, QString* erro)
{
    RaizTemporaria raiz(root);
    const QByteArray textos[8] = {
        documentoPlano("ACORDO DE COMPENSAÇÃO DE HORAS DE TRABALHO",
                       {kCabecalhoEmpresa, "",
                        "A empresa acima e o empregado «Funcionario», portador da CTPS «CTPS» série «Serie», "
                        "cargo «Cargo», acordam a compensação das horas de trabalho: entrada às «Hora1» e saída "
                        "às «Hora2», sem acréscimo da jornada semanal.",
                        "", kLocalData, "", kAssinaturas, kAssinaturaFuncionario}),
        documentoPlano("ACORDO DE PRORROGAÇÃO DE HORA",
                       {kCabecalhoEmpresa, "",
                        "O empregado «Funcionario» (CTPS «CTPS» série «Serie»), que trabalha das «Hora1» às «Hora2», "
                        "concorda em prorrogar sua jornada em até duas horas diárias, pagas como horas extras.",
                        "", kLocalData, "", kAssinaturas, kAssinaturaFuncionario}),
        documentoPlano("CONTRATO DE TRABALHO A TÍTULO DE EXPERIÊNCIA",
                       {kCabecalhoEmpresa, "",
                        "«Empresa» admite «Funcionario», CTPS «CTPS» série «Serie», no cargo de «Cargo», com o "
                        "salário de R$ «Salario» («Extenso»), em caráter de experiência.",
                        "Primeiro período de experiência: 30 dias, até «Dias30»; prorrogação até 90 dias, até «Dias90».",
                        "Horário: das «Hora1» às «Hora2». Serviços: «Serviços»",
                        "O empregado autoriza o desconto de: «Descontos»",
                        "", kLocalData, "", kAssinaturas, kAssinaturaFuncionario}),
        documentoPlano("KIT DE ADMISSÃO DE FUNCIONÁRIO",
                       {kCabecalhoEmpresa, "", "Funcionário: «Funcionario»", "Cargo: «Cargo»",
                        "CTPS: «CTPS» série «Serie»", "Salário: R$ «Salario» («Extenso»)",
                        "Horário: das «Hora1» às «Hora2»", "Fim da experiência: «Dias30» e «Dias90»",
                        "Serviços: «Serviços»", "Descontos autorizados: «Descontos»", "", kLocalData, "",
                        kAssinaturaFuncionario}),
        documentoPlano("OPÇÃO DE DESISTÊNCIA DE VALE TRANSPORTE",
                       {kCabecalhoEmpresa, "",
                        "Eu, «Funcionario», CTPS «CTPS» série «Serie», declaro que não desejo receber o "
                        "vale-transporte, por não precisar dele no trajeto entre a residência e o trabalho.",
                        "", kLocalData, "", kAssinaturaFuncionario}),
        documentoPlano("RECIBO DE CHEQUES DEVOLVIDOS",
                       {kCabecalhoEmpresa, "",
                        "Recebi de «Funcionario», «Cargo», os valores dos cheques devolvidos recebidos fora das "
                        "normas do posto, conforme relação anexa.",
                        "", kLocalData, "", kAssinaturas}),
        documentoPlano("RECIBO DE ENTREGA DE E.P.I.",
                       {kCabecalhoEmpresa, "",
                        "Recebi de «Empresa» os equipamentos de proteção individual da minha função («Cargo»), "
                        "que me comprometo a usar e conservar.",
                        "", kLocalData, "", kAssinaturaFuncionario}),
        documentoPlano("REGULAMENTO INTERNO DO POSTO",
                       {kCabecalhoEmpresa, "",
                        "1. O horário de trabalho de «Funcionario» é das «Hora1» às «Hora2».",
                        "2. São atribuições do cargo de «Cargo»: «Serviços»",
                        "3. Serão descontados do salário: «Descontos»",
                        "", "Declaro ter lido e aceito este regulamento.", kLocalData, "",
                        kAssinaturaFuncionario}),
    };
    kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DOC"));
    for (int i = 0; i < 8; ++i) {
        const QString arquivo = kvt::staff::ModeloDocumentoFuncionario(i);
        if (kvt::paths::exists(arquivo)) continue;
        QFile f(kvt::paths::toLocal(arquivo));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(textos[i]) == textos[i].size()) continue;
        if (erro) *erro = QStringLiteral("Não foi possível gravar o modelo %1.").arg(f.fileName());
        return false;
    }
    return true;
}

QString marcaImpressoraFiscal() { return QStringLiteral("BEMATECH"); }
QString arquivoEstadoImpressoraFiscal() { return kvt::devices::FiscalPrinterSim::stateFile(); }
QString arquivoBobinaImpressoraFiscal() { return kvt::devices::FiscalPrinterSim::tapeFile(); }

QString arquivoIni() { return QStringLiteral("C:\\Varneto.Net\\Kvt.INI"); }

QString arquivoBanco() { return QStringLiteral("C:\\Varneto.Net\\Kvt_data.mdb"); }

bool gravaPortasCorreio(const QString& root, int smtp, int imap, QString* erro)
{
    RaizTemporaria raiz(root);
    const QString ini = arquivoIni();
    for (const auto& [chave, esquema, porta] : {std::tuple{"Servidor SMTP", "smtp", smtp}, std::tuple{"Servidor IMAP", "imap", imap}}) {
        const QString atual = kvt::profile::read(QStringLiteral("EMAIL"), u8(chave), ini);
        const QString local = u8(esquema) + QStringLiteral("://127.0.0.1:");
        if (!atual.isEmpty() && !atual.startsWith(local)) continue;
        if (!kvt::profile::write(QStringLiteral("EMAIL"), u8(chave), local + QString::number(porta), ini)) {
            if (erro) *erro = QStringLiteral("Não foi possível gravar o arquivo de configuração %1.").arg(kvt::paths::toLocal(ini));
            return false;
        }
    }
    return true;
}

bool existeInstalacao(const QString& root)
{
    RaizTemporaria raiz(root);
    return kvt::paths::exists(arquivoIni());
}

namespace {

// The installation's files and settings under the root, whatever holds its database: folders,
// settings file, companion programs' files, the cheque program's database and the printer.
bool gravaArquivos(const QString& root, QString* erro)
{
    if (CodificaSenha(QStringLiteral("0000")).isEmpty()) {
        *erro = QStringLiteral("Não foi possível iniciar a biblioteca de criptografia.");
        return false;
    }
    if (!criaPastas(root, erro)) return false;
    if (!gravaConfiguracao(erro)) return false;
    if (!gravaRoteiroAutomacao(root, erro)) return false;
    if (!gravaRoteiroLeitoraCheque(root, erro)) return false;
    if (!gravaBancoCheques(erro)) return false;
    if (!gravaFormularioExemplo(root, erro)) return false;
    if (!gravaModelosEmail(root, erro)) return false;
    if (!gravaModelosDocumentos(root, erro)) return false;
    if (!kvt::paths::exists(arquivoEstadoImpressoraFiscal())) preparaImpressoraFiscal();
    return true;
}

// The system's tables and the demo's rows on `con`; the rows in one transaction.
bool preencheBanco(db::cConexao& con, QString* erro)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) {
        *erro = QStringLiteral("Não foi possível criar as tabelas: ") + erros.join(QStringLiteral("; "));
        return false;
    }
    if (!con.IniciaTransacao()) {
        *erro = QStringLiteral("Não foi possível iniciar a transação: ") + con.lastError();
        return false;
    }
    Instalador inst(con);
    if (!inst.preenche()) {
        *erro = inst.erro();
        con.CancelaTransacao();
        return false;
    }
    if (!con.ConfirmaTransacao()) {
        *erro = QStringLiteral("Não foi possível gravar os dados: ") + con.lastError();
        con.CancelaTransacao();
        return false;
    }
    return true;
}

db::ConnectionSettings conexaoServidor(const ServidorBanco& s, const QString& banco)
{
    db::ConnectionSettings c;
    c.kind = QStringLiteral("SQLSERVER");
    c.host = s.host;
    c.port = s.porta;
    c.database = banco;
    c.user = s.usuario;
    c.password = s.senha;
    return c;
}

// A database of the server, made when missing (its name as given: the connection names it so).
bool abreOuCriaBanco(db::cConexao& con, const ServidorBanco& s, const QString& banco, bool* criado, QString* erro)
{
    *criado = false;
    if (con.Conecta(conexaoServidor(s, banco))) return true;
    const QString motivo = con.lastError();
    db::cConexao servidor;
    if (!servidor.Conecta(conexaoServidor(s, QStringLiteral("postgres")))) {
        *erro = QStringLiteral("Não foi possível conectar ao banco de dados %1: %2").arg(banco, motivo);
        return false;
    }
    const auto rs = servidor.AbreRecordset(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {banco});
    if (rs.failed() || rs.count() > 0) {
        *erro = QStringLiteral("Não foi possível conectar ao banco de dados %1: %2").arg(banco, motivo);
        return false;
    }
    servidor.clearError();
    if (servidor.ExecutaSQL(QStringLiteral("CREATE DATABASE \"%1\"").arg(banco)) < 0 || !servidor.lastError().isEmpty()) {
        *erro = QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(banco, servidor.lastError());
        return false;
    }
    *criado = true;
    if (con.Conecta(conexaoServidor(s, banco))) return true;
    *erro = QStringLiteral("Não foi possível conectar ao banco de dados %1: %2").arg(banco, con.lastError());
    return false;
}

// The cloud database the first start would make on the server (and tell of, box by box): its
// name as the start folds it.
bool criaBancoNuvemServidor(const ServidorBanco& s, QString* erro)
{
    const QString nomeAntes = gNomeInternoBD;
    gNomeInternoBD = s.banco;
    const QString nome = kvt::shell::NomeBancoNuvem().toLower();
    gNomeInternoBD = nomeAntes;
    db::cConexao nuvem;
    bool criado = false;
    if (!abreOuCriaBanco(nuvem, s, nome, &criado, erro)) return false;
    const QString falha = kvt::shell::PreparaBancoNuvem(nuvem);
    nuvem.Desconecta();
    if (falha.isEmpty()) return true;
    *erro = QStringLiteral("Não foi possível criar as tabelas de %1: %2").arg(nome, falha);
    return false;
}

// The settings of a workstation of the server: kind "SQLSERVER", the marked connection naming the
// server and the database (with its port, else the start takes the other server's), the login
// and its password in the settings file's owner-only form.
bool gravaConfiguracaoServidor(const ServidorBanco& s, QString* erro)
{
    const QString ini = arquivoIni();
    const QString porta = QStringLiteral(",%1").arg(s.porta > 0 ? s.porta : 5432);
    const std::pair<const char*, std::pair<const char*, QString>> chaves[] = {
        {"SGBD", {"Gerenciador de Banco de Dados", QStringLiteral("SQLSERVER")}},
        {"SGBD", {"UsuarioBancoDados", s.usuario}},
        {"SGBD", {"SenhaBancoDados", s.senha}},
        {"LOCAL", {"Nome do Banco de Dados", s.host + porta}},
        {"LOCAL", {"Nome Interno BD", s.banco}},
        {"CONEXOES", {"Conexao 001", QStringLiteral("GRUPO KAVETRA|@|%1|@|TRUE|@|%2%3|@|").arg(s.host, s.banco, porta)}},
    };
    for (const auto& [secao, par] : chaves) {
        if (!kvt::profile::write(u8(secao), u8(par.first), par.second, ini)) {
            *erro = QStringLiteral("Não foi possível gravar o arquivo de configuração %1.").arg(kvt::paths::toLocal(ini));
            return false;
        }
    }
    // The file was made before the password was in it: it is its owner's alone from now on.
    if (!QFile::setPermissions(kvt::paths::toLocal(ini), QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *erro = QStringLiteral("Não foi possível proteger o arquivo de configuração %1.").arg(kvt::paths::toLocal(ini));
        return false;
    }
    return true;
}

bool temInstalacao(db::cConexao& con, bool* tem, QString* erro)
{
    *tem = false;
    if (!con.tableExists(QStringLiteral("Usuario"))) return true;
    const auto rs = con.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Usuario"));
    if (rs.failed()) {
        *erro = QStringLiteral("Não foi possível ler os usuários: ") + con.lastError();
        return false;
    }
    *tem = rs.field(0).toInt() > 0;
    return true;
}

}  // namespace

bool instala(const QString& root, QString* erro)
{
    QString descartado;
    if (!erro) erro = &descartado;
    erro->clear();
    RaizTemporaria raiz(root);
    if (!gravaArquivos(root, erro)) return false;

    const QString arquivo = kvt::paths::toLocal(arquivoBanco());
    db::cConexao con;
    if (!criaBanco(con, arquivo, erro)) return false;
    if (!preencheBanco(con, erro)) return false;
    con.Desconecta();
    return criaBancoNuvem(arquivo, erro);
}

bool instalaNoServidor(const QString& root, const ServidorBanco& s, bool apenasEstacao, bool* existente, QString* erro)
{
    QString descartado;
    if (!erro) erro = &descartado;
    erro->clear();
    bool jaTinha = false;
    if (!existente) existente = &jaTinha;
    *existente = false;
    if (!kvt::shell::NomeBancoValido(s.banco)) {
        *erro = QStringLiteral("Nome inválido para o banco de dados: %1 (só letras, dígitos e _).").arg(s.banco);
        return false;
    }
    RaizTemporaria raiz(root);
    db::cConexao con;
    if (apenasEstacao) {
        if (!con.Conecta(conexaoServidor(s, s.banco))) {
            *erro = QStringLiteral("Não foi possível conectar ao banco de dados %1: %2").arg(s.banco, con.lastError());
            return false;
        }
    } else {
        bool criado = false;
        if (!abreOuCriaBanco(con, s, s.banco, &criado, erro)) return false;
    }
    if (!temInstalacao(con, existente, erro)) return false;
    if (apenasEstacao && !*existente) {
        *erro = QStringLiteral("O banco de dados %1 não tem uma instalação: crie-a primeiro, sem --estacao.").arg(s.banco);
        return false;
    }
    if (!gravaArquivos(root, erro) || !gravaConfiguracaoServidor(s, erro)) return false;
    if (!*existente && !preencheBanco(con, erro)) return false;
    con.Desconecta();
    return criaBancoNuvemServidor(s, erro);
}

QString descricaoServidor(const ServidorBanco& s)
{
    return QStringLiteral("banco de dados %1 do servidor %2").arg(s.banco, s.porta > 0 ? s.host + u':' + QString::number(s.porta) : s.host);
}

}  // namespace kvt::demo

#include "payables/lancamentos_pagar.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaPagar.h"
#include "records/cContasPagar.h"
#include "records/cFornecedor.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cLancamentoFinanceiro.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cMovimentoFinanceiroPortador.h"
#include "records/reprocesso.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_variaveis_globais.h"

#include <functional>

namespace kvt::payables {

namespace {

const QString kTela = QStringLiteral("baixa_contas_pagar");
const QString kIntegridade = QStringLiteral("Erro de Integridade.");

QString texto(kvt::Currency v) { return Format(v, QStringLiteral("###,##0.00")); }

void avisa(Avisos& a, const QString& t, const QString& titulo, int estilo = kvt::ui::vbOKOnly)
{
    a.push_back({t, estilo, titulo});
}

struct Contas {
    QString debito, credito;
    int historico = 0;
};

// The integration's accounts for the posting name, or the fixed ones when it is missing.
Contas contasIntegracao(int empresa, const QString& nome, const Contas& fixas)
{
    cIntegracaoCaixa i;
    if (!i.LocalizarCodigo(empresa, nome)) return fixas;
    return {i.NumeroContaDebito, i.NumeroContaCredito, i.CodigoLancamentoPadrao};
}

bool contaPropria(const DadosFornecedor& f) { return f.contaContabil.size() == 9; }

// What an automatic entry carries of its payable or settlement.
struct Lancamento {
    QDate data;
    kvt::Currency valor;
    QString documento, complemento;
};

int posta(int empresa, const Lancamento& l, const Contas& contas, Avisos& avisos)
{
    const int numero = cMovimentoFinanceiro::LancaAutomatico({empresa, l.data, l.valor, l.documento, l.complemento, gUsuario},
                                                             contas.debito, contas.credito, contas.historico);
    if (numero <= 0)
        avisa(avisos, QStringLiteral("Não foi integrado no caixa o valor=") + texto(l.valor),
              QStringLiteral("Erro de Integridade"));
    return numero > 0 ? numero : 0;
}

// The automatic cash-book entry of a payable or of its settlement: the accounts of the posting
// name's integration, or the fixed ones; a supplier's own ledger account takes the side given
// (the payable's credit, the settlement's debit).
int lancaAutomatico(int empresa, const DadosFornecedor& f, const QString& nome, const Contas& fixas,
                    QString Contas::*ladoProprio, const Lancamento& l, Avisos& avisos)
{
    Contas c = contasIntegracao(empresa, nome, fixas);
    if (contaPropria(f)) c.*ladoProprio = f.contaContabil;
    return posta(empresa, l, c, avisos);
}

// Deletes a cash-book entry under a savepoint of the caller's transaction. An entry that is
// missing or cannot be deleted is told and the caller goes on.
void excluiMovimentoCaixa(int empresa, const QDate& data, int numero, Avisos& avisos)
{
    int n = -1;
    const bool feito = kvt::db::EmPasso(*gConexao, [&] {
        cMovimentoFinanceiro m;
        n = m.ExcluirMovimento(empresa, data, numero);
        return n > 0;
    });
    if (!feito) avisa(avisos, QStringLiteral("Não foi excluído o movimento do caixa!"), kIntegridade);
}

// A cash-book posting as one step of the caller's transaction: its number, or 0 (told) when it
// could not be written.
int postaEmPasso(const std::function<int(Avisos&)>& posta, const QString& valor, Avisos& avisos)
{
    Avisos locais;
    int numero = 0;
    const bool feito = kvt::db::EmPasso(*gConexao, [&] {
        numero = posta(locais);
        return numero > 0;
    });
    if (feito) return numero;
    if (locais.empty())
        avisa(locais, QStringLiteral("Não foi integrado no caixa o valor=") + valor, QStringLiteral("Erro de Integridade"));
    avisos.insert(avisos.end(), locais.begin(), locais.end());
    avisa(avisos, QStringLiteral("Não foi possível integrar com o Caixa!"), kIntegridade);
    return 0;
}

QString dadosInterno(int registro)
{
    return QStringLiteral("BAIXA PAGAR|@|") + QString::number(registro) + QStringLiteral("|@|");
}

// The settlement's financial movement; false only when the database refused it. A missing
// standard entry 9 is told and the settlement goes on without a movement.
bool incluiMovimentoFinanceiro(int empresa, const cBaixaPagar& b, const QString& forma, int portador,
                               Avisos& avisos, QString* auditoria)
{
    cLancamentoFinanceiro l;
    if (!l.LocalizarCodigo(9)) {
        avisa(avisos,
              QStringLiteral("Não será possível integrar com o caixa!\nLançamento Financeiro Inexistente:9"),
              QStringLiteral("Erro de Verificação!"), kvt::ui::vbCritical);
        return true;
    }
    const Contas contas = contasIntegracao(empresa, QStringLiteral("BAIXA PAGAR ") + forma,
                                           {l.NumeroContaDebito, l.NumeroContaCredito, l.CodigoHistorico});
    cMovimentoFinanceiroPortador m;
    m.Empresa = empresa;
    m.Data = b.DataPagamento;
    m.Valor = b.ValorPagamento;
    m.NumeroDocumento = b.NumeroDocumento;
    m.Complemento = b.Complemento;
    m.NumeroMovimento = 1;
    m.CodigoHistorico = contas.historico;
    m.NumeroContaDebito = contas.debito;
    m.NumeroContaCredito = contas.credito;
    m.CodigoPortador = portador;
    m.CodigoUsuario = gUsuario;
    m.Periodo = 1;
    m.DadosInterno = dadosInterno(b.Registro);
    m.CodigoLancamentoFinanceiro = 9;
    const QDateTime agora = kvt::clock::now();
    m.DataDigitacao = agora.date();
    m.HoraDigitacao = QTime(agora.time().hour(), agora.time().minute(), agora.time().second());
    m.HoraInicial = QTime(0, 0, 0);
    m.HoraFinal = QTime(0, 0, 0);
    if (!m.Incluir()) {
        avisa(avisos, QStringLiteral("Não foi possível incluir este movimento financeiro!"),
              QStringLiteral("Erro de Integridade!"), kvt::ui::vbCritical);
        return false;
    }
    *auditoria = QStringLiteral("Dt:") + Format(m.Data, QStringLiteral("dd/mm/yyyy")) + QStringLiteral(" Portador:") +
                 QString::number(m.CodigoPortador) + QStringLiteral(" Per:") + QString::number(m.Periodo) +
                 QStringLiteral(" Doc:") + m.NumeroDocumento + QStringLiteral(" Vlr:") + texto(m.Valor);
    return true;
}

// The financial movement as one step of the settlement's transaction: a movement that cannot be
// written is told (by incluiMovimentoFinanceiro) and the settlement goes on without it.
void movimentoEmPasso(int empresa, const cBaixaPagar& b, const Pagamento& p, Avisos& avisos, QString* auditoria)
{
    Avisos locais;
    QString texto;
    const bool feito = kvt::db::EmPasso(*gConexao, [&] {
        return incluiMovimentoFinanceiro(empresa, b, p.formaPagamento, p.codigoPortador, locais, &texto);
    });
    if (feito) *auditoria = texto;
    else if (locais.empty())
        avisa(locais, QStringLiteral("Não foi possível incluir este movimento financeiro!"),
              QStringLiteral("Erro de Integridade!"), kvt::ui::vbCritical);
    avisos.insert(avisos.end(), locais.begin(), locais.end());
}

// Deletes the settlement's financial movement; a movement not found or not deleted is told and
// the caller goes on.
void excluiMovimentoFinanceiro(int empresa, const cBaixaPagar& b, const MovimentoSolicitado& s, Avisos& avisos)
{
    cMovimentoFinanceiroPortador m;
    const bool achou = s.numero > 0
                           ? m.LocalizarCodigo(empresa, s.data, s.numero)
                           : m.LocalizarMovimento(empresa, b.DataPagamento, 1, 1, b.Complemento, b.NumeroDocumento,
                                                  QStringLiteral("421030028"), QStringLiteral("D"),
                                                  dadosInterno(b.Registro));
    if (!achou) {
        avisa(avisos, QStringLiteral("Registro Financeiro não foi localizado para exclusao!"),
              QStringLiteral("Erro de Integridade!"), kvt::ui::vbCritical);
        return;
    }
    const bool feito = kvt::db::EmPasso(*gConexao, [&] { return m.ExcluirMovimento(empresa, m.Data, m.NumeroMovimento) > 0; });
    if (!feito)
        avisa(avisos, QStringLiteral("Não foi possível excluir o registro Financeiro!"),
              QStringLiteral("Erro de Integridade!"), kvt::ui::vbCritical);
}

// The columns a payable and its settlement share, each pair handed to `par` (payable's, settlement's):
// a settlement is made of its payable, and a reversal makes the payable of its settlement again.
template <class Par>
void camposComuns(cContasPagar& cp, cBaixaPagar& b, Par par)
{
    par(cp.Empresa, b.Empresa);
    par(cp.Registro, b.Registro);
    par(cp.CodigoFornecedor, b.CodigoFornecedor);
    par(cp.NomeFornecedor, b.NomeFornecedor);
    par(cp.DataEmissao, b.DataEmissao);
    par(cp.DataVencimento, b.DataVencimento);
    par(cp.Valor, b.Valor);
    par(cp.NumeroDocumento, b.NumeroDocumento);
    par(cp.LocalCobranca, b.LocalCobranca);
    par(cp.Conta, b.CodigoConta);
    par(cp.Complemento, b.Complemento);
    par(cp.DataDigitacao, b.DataDigitacao);
    par(cp.NumeroMovimentoCaixa, b.NumeroMovimentoCaixa);
}

const QString kBaixaDespesa =
    QStringLiteral("Esta baixa é uma despesa de caixa: altere ou extorne pelo movimento do caixa.");

// The start of an alteration or a reversal: the settlement read inside the transaction, locked
// until it ends, so the entries withdrawn are those the stored row names even when another
// workstation was changing it; a missing one is told with `falta`, a cash expense is refused.
// False: the transaction is rolled back.
bool abreBaixa(kvt::db::Transacao& t, int empresa, int registro, cBaixaPagar& b, const QString& falta,
               bool requisicao, Avisos& avisos)
{
    if (!t.aberta() || !b.LocalizarCodigoParaAtualizar(empresa, registro)) {
        t.Cancela();
        avisa(avisos, falta, kIntegridade);
        return false;
    }
    if (b.Origem == 2 && !requisicao) {
        t.Cancela();
        avisa(avisos, kBaixaDespesa, QStringLiteral("Atenção!"), kvt::ui::vbInformation);
        return false;
    }
    return true;
}

// Undoes the settlement's own cash-book entry and its financial movement; each step that fails is
// told and the caller goes on.
void desfazLancamentos(int empresa, const cBaixaPagar& b, const MovimentoSolicitado& m, Avisos& avisos)
{
    if (b.NumeroMovimentoFinanceiro >= 1) excluiMovimentoCaixa(empresa, b.DataPagamento, b.NumeroMovimentoFinanceiro, avisos);
    excluiMovimentoFinanceiro(empresa, b, m, avisos);
}

// The end of a transaction: committed when everything was written, else rolled back with the
// failure told after the other messages.
Resultado termina(kvt::db::Transacao& t, bool ok, Avisos& avisos, const QString& falha, const QString& titulo)
{
    if (ok && t.Confirma()) return Resultado::Feito;
    t.Cancela();
    avisa(avisos, falha, titulo);
    return Resultado::Falhou;
}

// The reprocessing of each row `corre` hands its turn to (a walk or a list of keys through the one
// re-run of the records): `passo` posts from the row as stored at its turn and is committed when
// it did all of it, else rolled back with its messages kept, `falha` after them when given.
template <class R, class Corre>
void processaCada(Processamento& r, Avisos& avisos, const QString& falha,
                  const std::function<bool(R&, Avisos&)>& passo, Corre&& corre)
{
    Avisos locais;
    const kvt::records::Reprocessamento feito = corre(
        [&](R& linha) {
            locais.clear();
            return passo(linha, locais);
        },
        [&](const R&, kvt::records::Turno t) {
            if (t != kvt::records::Turno::Falhou) return;
            avisos.insert(avisos.end(), locais.begin(), locais.end());
            locais.clear();
            if (!falha.isEmpty()) avisa(avisos, falha, kIntegridade);
        });
    r.processados += feito.processados;
    r.falhas += feito.falhas;
    r.ausentes += feito.ausentes;
}

}  // namespace

void MostraAvisos(const Avisos& avisos)
{
    for (const Aviso& a : avisos) kvt::ui::MsgBox(a.texto, a.estilo, a.titulo);
}

DadosFornecedor FornecedorDe(int empresa, int codigo)
{
    DadosFornecedor d;
    cFornecedor f;
    if (codigo > 0 && f.LocalizarCodigo(empresa, codigo)) {
        d.encontrado = true;
        d.nome = f.Nome;
        d.codigoConta = f.CodigoConta;
        d.contaContabil = f.ContaContabil;
    }
    return d;
}

QString NomeIntegracaoContasPagar(const DadosFornecedor& f)
{
    return QStringLiteral("CONTAS A PAGAR") + (f.codigoConta == 1 ? QStringLiteral("-ESTOQUE") : QString());
}

QString NomeIntegracaoBaixa(const DadosFornecedor& f)
{
    return QStringLiteral("BAIXA CONTAS A PAGAR") + (f.codigoConta == 1 ? QStringLiteral("-ESTOQUE") : QString());
}

int IncluiMovimentoCaixaContaPagar(int empresa, const DadosFornecedor& f, const QDate& dataEmissao,
                                   kvt::Currency valor, const QString& documento, const QString& complemento,
                                   Avisos& avisos)
{
    return lancaAutomatico(empresa, f, NomeIntegracaoContasPagar(f),
                           {QStringLiteral("421030028"), QStringLiteral("221050003"), 18}, &Contas::credito,
                           {dataEmissao, valor, documento, complemento}, avisos);
}

int IncluiMovimentoCaixaBaixa(int empresa, const DadosFornecedor& f, const QDate& dataPagamento,
                              kvt::Currency valor, const QString& documento, const QString& complemento,
                              Avisos& avisos)
{
    return lancaAutomatico(empresa, f, NomeIntegracaoBaixa(f),
                           {QStringLiteral("221050003"), QStringLiteral("111010001"), 29}, &Contas::debito,
                           {dataPagamento, valor, documento, complemento}, avisos);
}

namespace {

// The payable's own cash-book entry, its number in the payable (0, told, when it was not written).
void postaContaPagar(cContasPagar& cp, const DadosFornecedor& f, Avisos& avisos)
{
    cp.NumeroMovimentoCaixa = postaEmPasso(
        [&](Avisos& a) {
            return IncluiMovimentoCaixaContaPagar(cp.Empresa, f, cp.DataEmissao, cp.Valor, cp.NumeroDocumento,
                                                  cp.Complemento, a);
        },
        texto(cp.Valor), avisos);
}

}  // namespace

bool GravaContaPagar(cContasPagar& cp, bool novo, const QDate& dataEmissaoAnterior, int movimentoAnterior,
                     const DadosFornecedor& f, Avisos& avisos)
{
    const int registroAnterior = cp.Registro;
    if (!novo) excluiMovimentoCaixa(cp.Empresa, dataEmissaoAnterior, movimentoAnterior, avisos);
    postaContaPagar(cp, f, avisos);
    return novo ? cp.Incluir() : cp.Alterar(cp.Empresa, registroAnterior);
}

bool ExcluiContaPagar(int empresa, int registro, const QDate& dataEmissao, int movimentoCaixa, Avisos& avisos)
{
    excluiMovimentoCaixa(empresa, dataEmissao, movimentoCaixa, avisos);
    cContasPagar cp;
    return cp.ExcluirRegistro(empresa, registro) > 0;
}

Resultado BaixaContaPagar(int empresa, const Pagamento& p, Avisos& avisos)
{
    kvt::db::cConexao& con = *gConexao;
    kvt::db::Transacao t(con);
    if (!t.aberta()) {
        avisa(avisos, QStringLiteral("Não foi possível incluir este registro!"), kIntegridade);
        return Resultado::Falhou;
    }
    // The payable read locked, then out of the open ones: a second workstation settling or
    // changing it at the same time waits, and then finds nothing to delete or change; what is
    // settled is the payable as stored.
    cContasPagar cp;
    if (!cp.LocalizarCodigoParaAtualizar(empresa, p.registro)) {
        t.Cancela();
        avisa(avisos, QStringLiteral("Vencimento não cadastrado."), QStringLiteral("Erro de consistência!"),
              kvt::ui::vbInformation);
        return Resultado::Recusado;
    }
    const int excluidos = cp.ExcluirRegistro(empresa, p.registro);
    if (excluidos == 0) {
        t.Cancela();
        avisa(avisos, QStringLiteral("Este vencimento já foi baixado ou excluído em outra estação."),
              QStringLiteral("Erro de consistência!"), kvt::ui::vbInformation);
        return Resultado::Recusado;
    }
    bool ok = excluidos > 0;
    const DadosFornecedor f = FornecedorDe(empresa, cp.CodigoFornecedor);
    int numero = 0;
    if (ok)
        numero = postaEmPasso(
            [&](Avisos& a) {
                return IncluiMovimentoCaixaBaixa(empresa, f, p.dataPagamento, p.valorPagamento, cp.NumeroDocumento,
                                                 cp.Complemento, a);
            },
            texto(p.valorPagamento), avisos);
    cBaixaPagar b;
    QString auditoria;
    if (ok) {
        camposComuns(cp, b, [](const auto& doPagar, auto& daBaixa) { daBaixa = doPagar; });
        b.Empresa = empresa;
        b.NomeFornecedor = p.nomeFornecedor;
        b.DataPagamento = p.dataPagamento;
        b.ValorPagamento = p.valorPagamento;
        b.NumeroMovimentoFinanceiro = numero;
        b.Origem = 1;
        b.DespesaCaixa = false;
        ok = b.Incluir();
        if (ok) movimentoEmPasso(empresa, b, p, avisos, &auditoria);
    }
    const Resultado r = termina(t, ok, avisos, QStringLiteral("Não foi possível incluir este registro!"), kIntegridade);
    if (r == Resultado::Feito && !auditoria.isEmpty()) GravaAuditoria(1, kTela, 10, auditoria);
    return r;
}

Resultado AlteraBaixa(int empresa, const Pagamento& p, const MovimentoSolicitado& m, Avisos& avisos)
{
    kvt::db::Transacao t(*gConexao);
    cBaixaPagar b;
    if (!abreBaixa(t, empresa, p.registro, b, QStringLiteral("Não foi possível localiar o registro!"), m.requisicao,
                   avisos))
        return Resultado::Recusado;
    desfazLancamentos(empresa, b, m, avisos);
    const DadosFornecedor f = FornecedorDe(empresa, b.CodigoFornecedor);
    const int numero = postaEmPasso(
        [&](Avisos& a) {
            return IncluiMovimentoCaixaBaixa(empresa, f, p.dataPagamento, p.valorPagamento, b.NumeroDocumento,
                                             b.Complemento, a);
        },
        texto(p.valorPagamento), avisos);
    QString auditoria;
    b.DataPagamento = p.dataPagamento;
    b.ValorPagamento = p.valorPagamento;
    b.NumeroMovimentoFinanceiro = numero;
    bool ok = b.Alterar(empresa, p.registro);
    if (ok) movimentoEmPasso(empresa, b, p, avisos, &auditoria);
    const Resultado r = termina(t, ok, avisos, QStringLiteral("Não foi possível alterar este registro!"), kIntegridade);
    if (r == Resultado::Feito && !auditoria.isEmpty()) GravaAuditoria(1, kTela, 10, auditoria);
    return r;
}

Resultado ExtornaBaixa(int empresa, int registro, const MovimentoSolicitado& m, Avisos& avisos)
{
    kvt::db::Transacao t(*gConexao);
    // The payable put back takes the guard of the shared numbering over the settlements; taken
    // before the settlement's row is locked, so a workstation changing that row meanwhile waits
    // for this reversal instead of meeting it in a deadlock.
    if (t.aberta() && !gConexao->TravaEscritas(QStringLiteral("Baixa_Pagar"))) t.Cancela();
    cBaixaPagar b;
    if (!abreBaixa(t, empresa, registro, b, QStringLiteral("Não foi possível excluir este registro!"), m.requisicao,
                   avisos))
        return Resultado::Recusado;
    // The settlement row goes first: a reversal made at the same time elsewhere finds nothing.
    const int excluidos = b.ExcluirRegistro(empresa, registro);
    if (excluidos == 0) {
        t.Cancela();
        avisa(avisos, QStringLiteral("Não foi possível excluir este registro!"), kIntegridade);
        return Resultado::Recusado;
    }
    bool ok = excluidos > 0;
    if (ok) desfazLancamentos(empresa, b, m, avisos);
    if (ok) {
        cContasPagar cp;
        camposComuns(cp, b, [](auto& doPagar, const auto& daBaixa) { doPagar = daBaixa; });
        cp.Empresa = empresa;
        // A settlement of the cash desk (an expense's, a shortage's, a voucher's) names the forecourt
        // ledger's entry, or none, never a payable's: the payable put back posts its own, as entered.
        if (b.Origem != 1) postaContaPagar(cp, FornecedorDe(empresa, cp.CodigoFornecedor), avisos);
        ok = cp.Incluir();
    }
    return termina(t, ok, avisos, QStringLiteral("Não foi possível incluir este registro!"), kIntegridade);
}

QDate DataLimiteProcessamento() { return QDate(2004, 10, 1); }

Processamento ProcessaContasPagar(int empresa, Avisos& avisos)
{
    Processamento r;
    cContasPagar walk;
    if (!walk.LocalizarUltimo(empresa) || !walk.LocalizarPrimeiro()) {
        r.semRegistros = true;
        return r;
    }
    const std::function<bool(cContasPagar&, Avisos&)> passo = [empresa](cContasPagar& cp, Avisos& locais) {
        bool ok = true;
        if (cp.NumeroMovimentoCaixa > 0) {
            cMovimentoFinanceiro m;
            ok = m.ExcluirMovimento(empresa, cp.DataEmissao, cp.NumeroMovimentoCaixa) >= 0;
        }
        int numero = 0;
        if (ok) {
            numero = IncluiMovimentoCaixaContaPagar(empresa, FornecedorDe(empresa, cp.CodigoFornecedor), cp.DataEmissao,
                                                    cp.Valor, cp.NumeroDocumento, cp.Complemento, locais);
            ok = numero > 0;
        }
        if (ok) {
            cp.NumeroMovimentoCaixa = numero;
            ok = cp.Alterar(empresa, cp.Registro);
        }
        return ok;
    };
    processaCada(r, avisos, QStringLiteral("Não foi possível incluir este registro no Caixa!"), passo,
                 [&](auto&& posta, auto&& depois) {
                     return kvt::records::ReprocessaPercurso(
                         walk, [](const cContasPagar& cp) { return cp.DataEmissao >= DataLimiteProcessamento(); },
                         [] { return true; }, posta, depois);
                 });
    return r;
}

Processamento ProcessaBaixaContasPagar(int empresa, Avisos& avisos)
{
    Processamento r;
    const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT Empresa, Registro FROM Baixa_Pagar
 WHERE Empresa = ? AND Data_Pagamento >= ? AND COALESCE([Despesa de Caixa], 0) = 0
 ORDER BY Data_Pagamento, Registro)"),
                                            {empresa, DataLimiteProcessamento()});
    if (rs.count() == 0) {
        r.semRegistros = true;
        return r;
    }
    const std::function<bool(cBaixaPagar&, Avisos&)> passo = [empresa](cBaixaPagar& b, Avisos& locais) {
        bool ok = true;
        cMovimentoFinanceiro m;
        if (b.NumeroMovimentoCaixa > 0) ok = m.ExcluirMovimento(empresa, b.DataEmissao, b.NumeroMovimentoCaixa) >= 0;
        if (ok && b.NumeroMovimentoFinanceiro > 0)
            ok = m.ExcluirMovimento(empresa, b.DataPagamento, b.NumeroMovimentoFinanceiro) >= 0;
        const DadosFornecedor f = FornecedorDe(empresa, b.CodigoFornecedor);
        int caixa = 0, baixa = 0;
        if (ok) {
            caixa = IncluiMovimentoCaixaContaPagar(empresa, f, b.DataEmissao, b.Valor, b.NumeroDocumento, b.Complemento,
                                                   locais);
            baixa = caixa > 0 ? IncluiMovimentoCaixaBaixa(empresa, f, b.DataPagamento, b.ValorPagamento,
                                                          b.NumeroDocumento, b.Complemento, locais)
                              : 0;
            ok = caixa > 0 && baixa > 0;
        }
        if (ok) {
            b.NumeroMovimentoCaixa = caixa;
            b.NumeroMovimentoFinanceiro = baixa;
            ok = b.Alterar(empresa, b.Registro);
            if (!ok)
                avisa(locais, QStringLiteral("Não foi possível alterar este registro de baixa de contas a pagar!"),
                      kIntegridade);
        } else {
            avisa(locais, QStringLiteral("Não foi possível incluir este registro no Caixa!"), kIntegridade);
        }
        return ok;
    };
    processaCada(r, avisos, QString(), passo, [&](auto&& posta, auto&& depois) {
        return kvt::records::Reprocessa<cBaixaPagar>(rs, posta, depois);
    });
    return r;
}

}  // namespace kvt::payables

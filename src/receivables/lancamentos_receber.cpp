/*
 * Settles and reverses customers' fuelling notes and trade bills by moving rows between an open
 * table and its settled twin, with the matching cash-book entries posted or withdrawn in the same
 * transaction. A line leaves one table before it is written to the other, so the count of deleted
 * rows shows whether another workstation got there first. A period settlement gathers a customer's
 * open lines under one new bill, and the lines keep that bill's number so that a period reversal
 * can reduce or remove it. A bill's own settlement may leave a remainder, which becomes a further
 * open bill found again through the shared customer and dates. Messages are collected in an Avisos
 * list and left for the caller to show.
 */
#include "receivables/lancamentos_receber.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cCliente.h"
#include "records/cDuplicataReceber.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cParametro.h"
#include "records/movimenta_registro.h"
#include "shell/kvt_variaveis_globais.h"

#include <map>
#include <vector>

namespace kvt::receivables {

// The values are placed by position, so their order has to follow the fields of ChaveNota;
// swapping two integers here would compile and address another line.
ChaveNota ChaveDe(const cMovimentoNotaAbastecimento& n)
{
    return {n.Empresa, n.CodigoCliente, n.DataAbastecimento, n.NumeroNota, n.Ordem, n.CodigoProduto2, n.Periodo};
}

// Same seven values in the same order as for the open note, so a line has one key in both tables
// and a reversed line can be found again by the key of its settled copy.
ChaveNota ChaveDe(const cBaixaNotaAbastecimento& b)
{
    return {b.Empresa, b.CodigoCliente, b.DataAbastecimento, b.NumeroNota, b.Ordem, b.CodigoProduto2, b.Periodo};
}

namespace {

// The two titles differ by the final full stop alone; which one a message gets depends on the
// routine that reports it.
const QString kIntegridade = QStringLiteral("Erro de Integridade");
const QString kIntegridadePonto = QStringLiteral("Erro de Integridade.");
// Integration under which the notes' own entries and the bills' issue entries are posted. A bill's
// settlement is posted under kBaixaDuplicata instead.
const QString kIntegracao = QStringLiteral("DUPLICATAS A RECEBER");

// Adds a message to the list without opening a box, so a transaction holding locks does not stand
// waiting for the clerk's answer.
void avisa(Avisos& avisos, const QString& texto, int estilo, const QString& titulo)
{
    avisos.push_back({texto, estilo, titulo});
}

// These two texts tell the clerk that the row was gone when it was read or deleted, as opposed to
// a database failure, which gets a text of its own.
const QString kJaBaixada = QStringLiteral("Esta nota de abastecimento já foi baixada em outra estação.");
const QString kJaExtornada = QStringLiteral("Esta baixa já foi extornada em outra estação.");

// One line of the open or the settled table deleted by its key: the rows deleted, -1 on failure.
int apagaLinha(const QString& tabela, const ChaveNota& k)
{
    // The table name is joined into the text and the seven key values are bound. Callers read the
    // count: 0 means the line is no longer in that table, a negative one means the statement
    // failed.
    return gConexao->ExecutaSQL(
        QStringLiteral("DELETE FROM ") + tabela +
            QStringLiteral(" WHERE Empresa = ? AND [Codigo do Cliente] = ? AND [Data do Abastecimento] = ?"
                           " AND [Numero da Nota] = ? AND Ordem = ? AND [Codigo do Produto2] = ? AND Periodo = ?"),
        {k.empresa, k.cliente, k.dataAbastecimento, k.numeroNota, k.ordem, k.produto, k.periodo});
}

// The open line leaves, its entry is posted and the settled line written, inside the caller's
// transaction. The deletion comes first: a line another workstation settled meanwhile is no
// longer there, and the caller undoes the whole.
Resultado baixaLinha(const cMovimentoNotaAbastecimento& nota, const QDate& dataBaixa, kvt::Currency valorPago,
                     int documento, const QString& nomeCliente, cBaixaNotaAbastecimento& b, Avisos& avisos,
                     const QString& titulo)
{
    const int apagadas = apagaLinha(QStringLiteral("Movimento_Nota_Abastecimento"), ChaveDe(nota));
    // No row deleted becomes Outro and an error becomes Falhou; a period run stops altogether on
    // the first and goes on to the next line after the second.
    if (apagadas <= 0) return apagadas == 0 ? Resultado::Outro : Resultado::Falhou;
    int movimento = 0;
    // A zero Situacao means that nothing in the cash book stands for the line yet, so it is posted
    // now. Otherwise the office bill's entry already covers it, and movimento stays 0 so that a
    // reversal has no entry to withdraw.
    if (nota.Situacao == 0) {
        movimento = IncluiMovimentoCaixa(nota, dataBaixa, nomeCliente, avisos);
        // A refused posting does not stop the settlement: the clerk is told, and the settled line
        // is written with entry number 0.
        if (movimento <= 0)
            avisa(avisos, QStringLiteral("Não foi possível integrar com o Caixa!"), kvt::ui::vbInformation, titulo);
    }
    // The order matters: the record is emptied, then takes the note's values, and the payment
    // fields are set last so that the copy cannot overwrite them.
    b.Limpar();
    b.CopiaNota(nota);
    b.DataPagamento = dataBaixa;
    // Starts equal to the payment date but keeps the day of the cash entry. AlteraBaixa may move
    // the payment date later, and extornaLinha still finds the entry through this one.
    b.DataBaixa = dataBaixa;
    b.ValorPago = valorPago;
    // The link back to the cash book: extornaLinha withdraws an entry when this number is above
    // zero.
    b.NumeroMovimentoFinanceiro = movimento;
    // Number of the bill the line was settled under, 0 for a note settled on its own. The period
    // reversal groups the lines by it.
    b.NumeroDocumento = documento;
    if (!b.Incluir()) return Resultado::Falhou;
    return Resultado::Feito;
}

// The settled line leaves, its entry is deleted and the open line written back, inside the
// caller's transaction.
Resultado extornaLinha(const cBaixaNotaAbastecimento& b, Avisos& avisos)
{
    // The settled row is deleted first for the same reason as in baixaLinha: if another
    // workstation has reversed it, the count is 0 and neither the cash book nor the open table is
    // touched.
    const int apagadas = apagaLinha(QStringLiteral("Baixa_Nota_Abastecimento"), ChaveDe(b));
    if (apagadas <= 0) return apagadas == 0 ? Resultado::Outro : Resultado::Falhou;
    // The entry was posted on the day the line was settled, which an alteration of the payment
    // date does not move.
    if (b.NumeroMovimentoFinanceiro > 0) ExcluiMovimentoCaixa(b.DataBaixa, b.NumeroMovimentoFinanceiro, avisos);
    cMovimentoNotaAbastecimento nota;
    // The open line is rebuilt from the copy held in memory, since its row has already been
    // deleted above.
    b.RestauraNota(nota);
    return nota.Incluir() ? Resultado::Feito : Resultado::Falhou;
}

// Ends the transaction of a single-line operation. It commits on Feito alone; any other result is
// rolled back and reported, with `outro` when another workstation was first and `falha` for the
// rest.
Resultado confirma(kvt::db::Transacao& t, Resultado r, Avisos& avisos, const QString& falha, const QString& outro)
{
    // When the commit itself fails, r is still Feito, so the code falls through to the rollback,
    // shows `falha` and answers Falhou.
    if (r == Resultado::Feito && t.Confirma()) return r;
    t.Cancela();
    if (r == Resultado::Outro) {
        avisa(avisos, outro, kvt::ui::vbInformation, kIntegridade);
        return r;
    }
    avisa(avisos, falha, kvt::ui::vbOKOnly, kIntegridade);
    return Resultado::Falhou;
}

}  // namespace

// Deletes the entry as a step of the caller's transaction. Having no entry to delete counts as a
// failure too, but it only adds a message: the function returns nothing and the caller's reversal
// goes on.
void ExcluiMovimentoCaixa(const QDate& data, int numero, Avisos& avisos)
{
    const bool ok = kvt::db::EmPasso(*gConexao, [&] { return cMovimentoFinanceiro().ExcluirMovimento(gEmpresa, data, numero) > 0; });
    if (!ok) avisa(avisos, QStringLiteral("Não foi excluído o movimento do caixa!"), kvt::ui::vbInformation, kIntegridadePonto);
}

// Tells where a bill's issue entry is recorded: the table, its date and number columns, and the
// condition that picks the row. Callers withdraw the entry before they delete or rewrite that row,
// while it still holds the entry's date and number.
kvt::records::FonteLancamento FonteDuplicata(int empresa, int documento)
{
    return {QStringLiteral("Duplicata_Receber"), QStringLiteral("Data de Emissao"), QStringLiteral("Numero do Movimento"),
            QStringLiteral("Empresa = ? AND [Numero do Documento] = ?"), {empresa, documento}};
}

// The same description for the settlement's entry, which is dated by the payment and not by the
// issue. One settled bill can thus name two entries, its issue and its settlement, each withdrawn
// through its own source.
kvt::records::FonteLancamento FonteBaixaDuplicata(int empresa, int documento)
{
    return {QStringLiteral("Baixa_Duplicata_Receber"), QStringLiteral("Data do Pagamento"),
            QStringLiteral("Numero do Movimento da Baixa"), QStringLiteral("Empresa = ? AND [Numero do Documento] = ?"),
            {empresa, documento}};
}

// Withdraws the entry that the stored row names. A message from the cash book is passed on to the
// list and nothing is returned, so the caller carries on; `encontrado` is handed through for
// callers that need to know whether there was an entry.
void RetiraLancamentoDuplicata(int empresa, const kvt::records::FonteLancamento& fonte, Avisos& avisos, bool* encontrado)
{
    const cMovimentoFinanceiro::Lancamento l = cMovimentoFinanceiro::RetiraLancamentoGravado(empresa, fonte, encontrado);
    if (!l.mensagem.isEmpty()) avisa(avisos, l.mensagem, kvt::ui::vbInformation, l.titulo);
}

// Allows the operation when the parameter exists and is switched off. A missing parameter refuses
// it just as one switched on does, and the refusal is shown at once instead of being collected.
bool BaixaForaDoFinanceiro()
{
    cParametro p;
    if (p.LocalizarNome(1, QStringLiteral("Baixar Notas Abast. Pelo Financeiro")) && !p.ValorLogico) return true;
    kvt::ui::MsgBox(QStringLiteral("Esta operação somente será aceita pelo movimento financeiro."),
                    kvt::ui::vbInformation + kvt::ui::vbExclamation, QStringLiteral("Operação não Permitida!"));
    return false;
}

// Shows the messages in the order they were collected. It opens one box after another, so it
// belongs after the commit or rollback and not between them.
void MostraAvisos(const Avisos& avisos)
{
    for (const Aviso& a : avisos) kvt::ui::MsgBox(a.texto, a.estilo, a.titulo);
}

// Posts a bill's issue entry on its issue date and returns the entry's number, or 0 when refused.
// A refusal leaves two messages: the reason, then the general notice that the cash book was not
// updated.
int IncluiMovimentoCaixaDuplicata(kvt::Currency valor, const QDate& emissao, int documento, int cliente, Avisos& avisos)
{
    cMovimentoFinanceiro::Lancamento l;
    cCliente c;
    c.LocalizarCodigo(cliente);
    // The result is assigned to `l` outside the lambda because the step answers just true or
    // false, and the number and refusal text are needed after it has ended.
    const bool ok = kvt::db::EmPasso(*gConexao, [&] {
        cMovimentoFinanceiro::Entrada e;
        e.empresa = gEmpresa;
        e.data = emissao;
        e.valor = valor;
        e.documento = QString::number(documento);
        e.complemento = c.RazaoSocial;
        e.usuario = gUsuario;
        l = cMovimentoFinanceiro::LancaIntegracao(kIntegracao, e);
        return l.numero > 0;
    });
    if (ok) return l.numero;
    // The cash book's own reason comes first; the text with the amount is used when it gave none.
    if (!l.mensagem.isEmpty()) avisa(avisos, l.mensagem, kvt::ui::vbOKOnly, l.titulo);
    else
        avisa(avisos, QStringLiteral("Não foi integrado no caixa o valor=") + Format(valor, QStringLiteral("###,###,##0.00")),
              kvt::ui::vbOKOnly, kIntegridade);
    avisa(avisos, QStringLiteral("Não foi possível integrar com o Caixa!"), kvt::ui::vbInformation, kIntegridadePonto);
    return 0;
}

// Posts one note's entry and returns its number, or 0 with a single message. The general notice is
// added by baixaLinha, which knows the title its caller wants.
int IncluiMovimentoCaixa(const cMovimentoNotaAbastecimento& nota, const QDate& dataBaixa, const QString& nomeCliente,
                         Avisos& avisos)
{
    cMovimentoFinanceiro::Lancamento l;
    const bool ok = kvt::db::EmPasso(*gConexao, [&] {
        cMovimentoFinanceiro::Entrada e;
        e.empresa = gEmpresa;
        e.data = dataBaixa;
        // The entry carries the note's total, not the amount typed as paid. A note of 100.00
        // settled with 105.00 posts 100.00, and the 105.00 is kept in the settled line.
        e.valor = nota.ValorTotal;
        e.documento = QString::number(nota.NumeroNota);
        e.complemento = QStringLiteral("TM:") + nota.TipoMovimento + QStringLiteral(" P:") + nota.Periodo +
                        QStringLiteral(" ") + nomeCliente;
        e.usuario = gUsuario;
        l = cMovimentoFinanceiro::LancaIntegracao(kIntegracao, e);
        return l.numero > 0;
    });
    if (ok) return l.numero;
    if (!l.mensagem.isEmpty()) {
        avisa(avisos, l.mensagem, kvt::ui::vbOKOnly, l.titulo);
    } else {
        avisa(avisos, QStringLiteral("Não foi integrado no caixa o valor=") + Format(nota.ValorTotal, QStringLiteral("###,##0.00")),
              kvt::ui::vbOKOnly, kIntegridade);
    }
    return 0;
}

// Settles one note in a transaction of its own: reads it locked, lets baixaLinha move it, and
// leaves commit or rollback to confirma. The caller gets the settled record back in `baixa`, to be
// relied on when the answer is Feito.
Resultado BaixaNota(const ChaveNota& k, const QDate& dataBaixa, kvt::Currency valorPago, const QString& nomeCliente,
                    cBaixaNotaAbastecimento& baixa, Avisos& avisos)
{
    kvt::db::Transacao t(*gConexao);
    cMovimentoNotaAbastecimento nota;
    Resultado r = Resultado::Falhou;
    if (!t.aberta()) r = Resultado::Falhou;
    // Read locked: the note settled is the note as stored, even when another workstation was
    // changing or settling it at the same moment.
    else if (!nota.LocalizarCodigoParaAtualizar(k.empresa, k.cliente, k.dataAbastecimento, k.numeroNota, k.ordem, k.produto,
                                                k.periodo))
        r = Resultado::Outro;
    else
        r = baixaLinha(nota, dataBaixa, valorPago, 0, nomeCliente, baixa, avisos, kIntegridadePonto);
    // The 0 passed as document above marks a line that belongs to no bill, so a later period
    // reversal has no bill to correct for it.
    return confirma(t, r, avisos, QStringLiteral("Não foi possível incluir este registro!"), kJaBaixada);
}

// Changes the payment date and amount of a settled line in one statement, with no transaction
// opened here. The cash entry is left as posted, and so is the settlement date by which the
// reversal finds it.
Resultado AlteraBaixa(const ChaveNota& k, const QDate& dataPagamento, kvt::Currency valorPago, Avisos& avisos)
{
    const int n = gConexao->ExecutaSQL(
        QStringLiteral(R"(UPDATE Baixa_Nota_Abastecimento SET [Data do Pagamento] = ?, [Valor Pago] = ?
 WHERE Empresa = ? AND [Codigo do Cliente] = ? AND [Data do Abastecimento] = ? AND [Numero da Nota] = ? AND Ordem = ?
   AND [Codigo do Produto2] = ? AND Periodo = ?)"),
        {dataPagamento, valorPago, k.empresa, k.cliente, k.dataAbastecimento, k.numeroNota, k.ordem, k.produto, k.periodo});
    if (n > 0) return Resultado::Feito;
    avisa(avisos, QStringLiteral("Não foi possível alterar este registro!"), kvt::ui::vbOKOnly, kIntegridade);
    // Both cases show the same message, but the answer still separates a line that is no longer
    // settled (0 rows) from a failed statement (negative).
    return n == 0 ? Resultado::Outro : Resultado::Falhou;
}

// Counterpart of BaixaNota: reads the settled line locked, lets extornaLinha put it back among the
// open ones, and ends through confirma. A line not found is reported as already reversed
// elsewhere.
Resultado ExtornaBaixa(const ChaveNota& k, Avisos& avisos)
{
    kvt::db::Transacao t(*gConexao);
    cBaixaNotaAbastecimento b;
    Resultado r = Resultado::Falhou;
    if (!t.aberta()) r = Resultado::Falhou;
    else if (!b.LocalizarCodigoParaAtualizar(k.empresa, k.cliente, k.dataAbastecimento, k.numeroNota, k.ordem, k.produto,
                                             k.periodo))
        r = Resultado::Outro;
    else
        r = extornaLinha(b, avisos);
    return confirma(t, r, avisos, QStringLiteral("Não foi possível incluir este registro!"), kJaExtornada);
}

namespace {

// The customer's lines of the period in the order they are moved, from the open or the settled
// table, every company's.
kvt::db::Recordset linhasDoPeriodo(const QString& tabela, const Periodo& p)
{
    // The typed dates are compared with the conference date or the fuelling date, as the screen
    // asked. The same column serves both bounds, and both end days are included.
    const QString data = p.conferida ? QStringLiteral("[Data da Conferencia]") : QStringLiteral("[Data do Abastecimento]");
    return gConexao->AbreRecordset(
        QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE Empresa >= 1 AND [Codigo do Cliente] = ? AND ") +
            data + QStringLiteral(" >= ? AND ") + data +
            QStringLiteral(" <= ? ORDER BY [Data do Abastecimento], Periodo, [Numero da Nota], Ordem, [Codigo do Produto2], Empresa"),
        {p.cliente, p.dataInicial, p.dataFinal});
}

// The span of the trade bill: the dates typed or, for conferred notes, the first and last fuelling
// dates of the notes conferred in them (of the current company, or of every one).
std::pair<QDate, QDate> periodoReferencia(const Periodo& p, bool todasEmpresas)
{
    // Without the conference option the typed dates are the fuelling span already, so no query is
    // needed.
    if (!p.conferida) return {p.dataInicial, p.dataFinal};
    // Reads the open table, so it has to run before the lines are moved out of it. Example: notes
    // conferred from 1 to 10 June with fuellings from 20 May to 8 June give a bill spanning 20 May
    // to 8 June.
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT MIN([Data do Abastecimento]), MAX([Data do Abastecimento]) FROM Movimento_Nota_Abastecimento"
                       " WHERE [Codigo do Cliente] = ? AND [Data da Conferencia] >= ? AND [Data da Conferencia] <= ? AND ") +
            (todasEmpresas ? QStringLiteral("Empresa >= 1") : QStringLiteral("Empresa = ?")),
        todasEmpresas ? kvt::db::Params{p.cliente, p.dataInicial, p.dataFinal}
                      : kvt::db::Params{p.cliente, p.dataInicial, p.dataFinal, gEmpresa});
    // MIN and MAX over no rows still return one row, holding nulls, so the row count alone would
    // not reveal an empty result; the date's validity does.
    if (rs.count() == 0 || !rs.at(0, 0).toDate().isValid()) return {p.dataInicial, p.dataFinal};
    return {rs.at(0, 0).toDate(), rs.at(0, 1).toDate()};
}

// Writes the one bill of a period settlement, open or already paid, and returns its number, or 0
// when the lock or the insert fails. `baixada` also decides whether the span is taken from every
// company's notes or from the current company's.
int geraDuplicata(const Periodo& p, bool baixada, kvt::Currency total)
{
    const auto [inicio, fim] = periodoReferencia(p, baixada);
    // The lock comes before the number is looked up: otherwise two workstations could read the
    // same next number and both try to insert it.
    if (!TravaDuplicatas()) return 0;
    const int numero = cDuplicataReceber().BuscaProximoNumeroDocumento(gEmpresa);
    const bool ok = kvt::db::EmPasso(*gConexao, [&] {
        // The open bill and the paid one get the same number, customer and dates; they differ in
        // the table and in the payment fields.
        if (!baixada) {
            cDuplicataReceber d;
            d.Empresa = gEmpresa;
            d.NumeroDocumento = numero;
            d.CodigoCliente = p.cliente;
            d.DataEmissao = p.dataBaixa;
            d.DataPeriodoInicial = inicio;
            d.DataPeriodoFinal = fim;
            d.NumeroDuplicata = QStringLiteral("1");
            d.DataVencimento = p.dataBaixa;
            d.ValorVencimento = total;
            return d.Incluir();
        }
        cBaixaDuplicataReceber d;
        d.Empresa = gEmpresa;
        d.NumeroDocumento = numero;
        d.CodigoCliente = p.cliente;
        d.DataEmissao = p.dataBaixa;
        d.DataPeriodoInicial = inicio;
        d.DataPeriodoFinal = fim;
        d.NumeroDuplicata = QStringLiteral("1");
        d.DataVencimento = p.dataBaixa;
        d.ValorVencimento = total;
        // The bill is born paid in full on the settlement day. No settlement entry is recorded on
        // it, because the lines are posted one by one; acertaDuplicatas and PagaNotaANota
        // recognise such a bill by that.
        d.DataPagamento = p.dataBaixa;
        d.ValorPago = total;
        d.Periodo = 1;
        return d.Incluir();
    });
    return ok ? numero : 0;
}

}  // namespace

// Settles a customer's open lines of a period under one new bill and returns the bill's number, or
// 0 when nothing was kept. The steps are: lock the notes, add them up, write the bill, move the
// lines one at a time, correct the bill if some were refused, commit.
int BaixaNotasPeriodo(const Periodo& p, bool duplicataBaixada, Avisos& avisos)
{
    // Shared answer for failures before the lines are moved: a text for the kind of bill asked
    // for, then the general refusal, and 0 as the result.
    const auto semDuplicata = [&] {
        avisa(avisos,
              duplicataBaixada ? QStringLiteral("Não foi possível gerar Baixa de Duplicata à Receber!")
                               : QStringLiteral("Não foi possível gerar Duplicata à Receber!"),
              kvt::ui::vbCritical, kIntegridadePonto);
        avisa(avisos, QStringLiteral("Não foi possível fazer esta baixa!"), kvt::ui::vbCritical, kIntegridadePonto);
        return 0;
    };
    kvt::db::Transacao t(*gConexao);
    // A note written meanwhile waits for the run's end: it stays open, or it was written before
    // and is read, billed and settled here. The bill is the sum of the lines read now.
    if (!t.aberta() || !gConexao->TravaEscritas(QStringLiteral("Movimento_Nota_Abastecimento"))) return semDuplicata();
    kvt::db::Recordset rs = linhasDoPeriodo(QStringLiteral("Movimento_Nota_Abastecimento"), p);
    // A failed query is told apart from an empty one here; otherwise it would look like a customer
    // without notes.
    if (rs.failed()) return semDuplicata();
    kvt::Currency total;
    for (int i = 0; i < rs.count(); ++i) total += rs.at(i, QStringLiteral("Valor Total")).toCurrency();
    // Covers both no lines at all and lines that add up to nothing. The run stops before a bill
    // number is taken.
    if (total <= kvt::Currency()) {
        t.Cancela();
        avisa(avisos, QStringLiteral("Este cliente não tem notas de abastecimento neste período!"), kvt::ui::vbExclamation,
              QStringLiteral("Baixa de Notas de Abastecimento."));
        return 0;
    }
    // The bill is written before the lines because each settled line stores its number.
    const int documento = geraDuplicata(p, duplicataBaixada, total);
    if (documento <= 0) {
        t.Cancela();
        return semDuplicata();
    }
    kvt::Currency baixado;
    for (int i = 0; i < rs.count(); ++i) {
        cMovimentoNotaAbastecimento nota;
        // The row has to be selected before carregar, which fills the note from the recordset's
        // current position.
        rs.setPosition(i);
        nota.carregar(rs);
        Resultado r = Resultado::Falhou;
        // Messages of this line alone. They are dropped if the whole run is undone and joined to
        // the caller's list otherwise.
        Avisos daLinha;
        cBaixaNotaAbastecimento b;
        // Each line is a step of its own, so a refused one takes back its deletion and its entry
        // while the lines before it stay settled. `r` is kept outside because the step's false
        // does not tell Outro from Falhou.
        const bool ok = kvt::db::EmPasso(*gConexao, [&] {
            r = baixaLinha(nota, p.dataBaixa, nota.ValorTotal, documento, p.nomeCliente, b, daLinha, kIntegridadePonto);
            return r == Resultado::Feito;
        });
        // A single line gone to another workstation undoes the whole run, the bill included, since
        // the total was added up from lines that are no longer all there.
        if (r == Resultado::Outro) {
            t.Cancela();
            avisa(avisos, QStringLiteral("As notas deste cliente foram baixadas em outra estação. Nada foi baixado."),
                  kvt::ui::vbInformation, kIntegridadePonto);
            return 0;
        }
        avisos.insert(avisos.end(), daLinha.begin(), daLinha.end());
        // Adds up what was really settled, to be compared with the billed total after the loop.
        if (ok) baixado += nota.ValorTotal;
        else avisa(avisos, QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbInformation, kIntegridadePonto);
    }
    // Lines refused stay open and out of the bill.
    bool gravado = baixado > kvt::Currency();
    // The bill is rewritten when a line was refused. With lines of 100, 50 and 30 and the 50
    // refused, total is 180 and baixado 130, so the bill drops to 130; a paid bill has its paid
    // amount lowered as well.
    if (gravado && baixado != total)
        gravado = (duplicataBaixada
                       ? gConexao->ExecutaSQL(QStringLiteral("UPDATE Baixa_Duplicata_Receber SET [Valor do Vencimento] = ?,"
                                                             " [Valor Pago] = ? WHERE Empresa = ? AND [Numero do Documento] = ?"),
                                              {baixado, baixado, gEmpresa, documento})
                       : gConexao->ExecutaSQL(QStringLiteral("UPDATE Duplicata_Receber SET [Valor do Vencimento] = ?"
                                                             " WHERE Empresa = ? AND [Numero do Documento] = ?"),
                                              {baixado, gEmpresa, documento})) > 0;
    // If no amount was settled, gravado is false, the commit is not attempted, and the rollback
    // removes the bill too.
    if (!gravado || !t.Confirma()) {
        t.Cancela();
        avisa(avisos, QStringLiteral("Não foi possível fazer esta baixa!"), kvt::ui::vbCritical, kIntegridadePonto);
        return 0;
    }
    return documento;
}

namespace {

// What a period reversal took back from one trade bill: the amount and the lines.
struct Extornado {
    // Sum of the paid amounts of the reversed lines, to be taken off the bill.
    kvt::Currency valor;
    QDate dataAbastecimento;   // of one of its lines, to tell apart two companies' bills of one number
    // Keys of the lines now open again, used by liberaNotas to clear their flag.
    std::vector<ChaveNota> linhas;
};

// The company holding the bill the settled lines name: the customer's bill of that number whose
// period holds the lines, open or settled, in any company; the current one first among equals.
int empresaDaDuplicata(int cliente, int documento, const QDate& data)
{
    const QString onde = QStringLiteral(
        " WHERE Empresa >= 1 AND [Codigo do Cliente] = ? AND [Numero do Documento] = ?"
        " AND [Data do Periodo Inicial] <= ? AND [Data do Periodo Final] >= ?");
    // The fuelling date is bound twice, once for each end of the bill's period.
    const kvt::db::Params p{cliente, documento, data, data};
    // Open bills are searched before settled ones, and the first table with a match decides.
    for (const QString tabela : {QStringLiteral("Duplicata_Receber"), QStringLiteral("Baixa_Duplicata_Receber")}) {
        const kvt::db::Recordset rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Empresa FROM ") + tabela + onde + QStringLiteral(" ORDER BY Empresa"), p);
        int empresa = 0;
        // Takes the lowest company unless the current one is among the matches. Rows 1 and 3 give
        // 3 when the current company is 3, and 1 when it is 2.
        for (int i = 0; i < rs.count(); ++i)
            if (empresa == 0 || rs.at(i, 0).toInt() == gEmpresa) empresa = rs.at(i, 0).toInt();
        if (empresa > 0) return empresa;
    }
    // With no bill matching, the current company is answered, and the caller's own lookup then
    // decides whether there is anything to correct.
    return gEmpresa;
}

// A bill entered at the office posted its amount once for all its notes, which settled with no
// entry of their own (Situacao set). The lines that went back are open again with nothing
// standing for them: their flag is cleared, so a later settlement posts them.
bool liberaNotas(const Extornado& e)
{
    // A negative count stops the work and makes the caller roll back; a line that matches no row
    // is not treated as an error. An empty list is answered with true.
    for (const ChaveNota& k : e.linhas)
        if (gConexao->ExecutaSQL(
                QStringLiteral("UPDATE Movimento_Nota_Abastecimento SET Situacao = 0 WHERE Empresa = ? AND [Codigo do Cliente] = ?"
                               " AND [Data do Abastecimento] = ? AND [Numero da Nota] = ? AND Ordem = ?"
                               " AND [Codigo do Produto2] = ? AND Periodo = ?"),
                {k.empresa, k.cliente, k.dataAbastecimento, k.numeroNota, k.ordem, k.produto, k.periodo}) < 0)
            return false;
    return true;
}

// The office bill's entry follows its amount: withdrawn, and posted anew for what is left.
bool acertaLancamento(cDuplicataReceber& d, kvt::Currency novoValor, const Periodo& p, Avisos& avisos)
{
    // A bill without an issue entry, such as one written by the period settlement, has nothing to
    // adjust in the cash book.
    if (d.NumeroMovimento <= 0) return true;
    // Withdrawn while the stored bill still names the old entry. A bill of 300 with 120 reversed
    // loses its entry of 300 and gets a new one of 180.
    RetiraLancamentoDuplicata(d.Empresa, FonteDuplicata(d.Empresa, d.NumeroDocumento), avisos);
    // Cleared in memory so that, when nothing is posted anew, the caller's update does not store
    // the number of a withdrawn entry.
    d.NumeroMovimento = 0;
    if (novoValor <= kvt::Currency()) return true;
    cMovimentoFinanceiro::Entrada e;
    e.empresa = d.Empresa;
    e.data = d.DataEmissao;
    e.valor = novoValor;
    e.documento = QString::number(d.NumeroDocumento);
    cCliente c;
    e.complemento = c.LocalizarCodigo(p.cliente) ? c.RazaoSocial : p.nomeCliente;
    e.usuario = gUsuario;
    const cMovimentoFinanceiro::Lancamento l = cMovimentoFinanceiro::LancaIntegracao(kIntegracao, e);
    // Unlike in a settlement, a refused posting here is fatal: the false answer makes the whole
    // period reversal roll back.
    if (l.numero <= 0) {
        if (!l.mensagem.isEmpty()) avisa(avisos, l.mensagem, kvt::ui::vbOKOnly, l.titulo);
        return false;
    }
    d.NumeroMovimento = l.numero;
    return true;
}

// The trade bills of the reversed lines: a bill still open is reduced by the lines reversed, and
// goes (with its cash-book entry) once none of its lines is left settled; a bill paid through its
// own settlement (a payment entry) refuses the reversal. A bill the period settlement wrote as
// paid goes the same way as an open one: its payment was the settlement itself. Each bill is
// looked up in the company that holds it.
bool acertaDuplicatas(const std::map<int, Extornado>& extornado, const Periodo& p, Avisos& avisos)
{
    // The bills are locked if at least one reversed line named a bill; notes settled singly need
    // no such lock.
    if (!extornado.empty() && !TravaDuplicatas()) return false;
    for (const auto& [documento, e] : extornado) {
        const kvt::Currency valor = e.valor;
        const int empresa = empresaDaDuplicata(p.cliente, documento, e.dataAbastecimento);
        const QString aindaBaixadas = QStringLiteral(
            "SELECT COUNT(*) FROM Baixa_Nota_Abastecimento WHERE [Codigo do Cliente] = ? AND [Numero da Duplicata] = ?");
        // Counted after the reversed lines have left the settled table, so it tells whether other
        // lines, of whatever company, still rest on this bill.
        const bool resta = gConexao->ExecutaEscalar(aindaBaixadas, {p.cliente, documento}).toInt() > 0;
        cDuplicataReceber aberta;
        // The customer is checked as well as the number, so another customer's bill under the same
        // number is left alone.
        if (aberta.LocalizarCodigoParaAtualizar(empresa, documento) && aberta.CodigoCliente == p.cliente) {
            // Has to be read before acertaLancamento, which sets the entry's number to 0 or to
            // that of a new entry.
            const bool doEscritorio = aberta.NumeroMovimento > 0;
            // Example: a bill of 300 with lines worth 180 reversed keeps 120. Once no line is left
            // settled the remainder is 0 whatever the amounts say, and the bill is deleted below.
            const kvt::Currency restante = resta ? aberta.ValorVencimento - valor : kvt::Currency();
            if (!acertaLancamento(aberta, restante, p, avisos)) return false;
            if (doEscritorio && !liberaNotas(e)) return false;
            if (!resta) {
                if (gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Duplicata_Receber WHERE Empresa = ? AND [Numero do Documento] = ?"),
                                         {empresa, documento}) <= 0)
                    return false;
            } else if (gConexao->ExecutaSQL(QStringLiteral("UPDATE Duplicata_Receber SET [Valor do Vencimento] = ?,"
                                                           " [Numero do Movimento] = ? WHERE Empresa = ? AND [Numero do Documento] = ?"),
                                            {restante, aberta.NumeroMovimento, empresa, documento}) <= 0) {
                return false;
            }
            // The bill was found open and is dealt with, so the settled table is not consulted for
            // it.
            continue;
        }
        cBaixaDuplicataReceber paga;
        // No bill of this customer in either table: the lines go back and there is nothing to
        // correct.
        if (!paga.LocalizarCodigoParaAtualizar(empresa, documento) || paga.CodigoCliente != p.cliente) continue;
        // A settlement entry means that the customer paid the bill itself. Taking lines from under
        // that payment is refused until the payment has been reversed.
        if (paga.NumeroMovimentoBaixa > 0) {
            avisa(avisos,
                  QStringLiteral("A duplicata ") + QString::number(documento) +
                      QStringLiteral(" destas notas já foi paga. Extorne o pagamento da duplicata antes. Nada foi extornado."),
                  kvt::ui::vbInformation, kIntegridadePonto);
            return false;
        }
        // Due and paid amounts go down together, so a bill written as paid in full stays so. When
        // no settled line is left the row is deleted.
        const int n = resta ? gConexao->ExecutaSQL(QStringLiteral("UPDATE Baixa_Duplicata_Receber SET [Valor do Vencimento] = ?,"
                                                                  " [Valor Pago] = ? WHERE Empresa = ? AND [Numero do Documento] = ?"),
                                                   {paga.ValorVencimento - valor, paga.ValorPago - valor, empresa, documento})
                            : gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Baixa_Duplicata_Receber WHERE Empresa = ?"
                                                                  " AND [Numero do Documento] = ?"),
                                                   {empresa, documento});
        if (n <= 0) return false;
    }
    return true;
}

}  // namespace

// Puts a customer's settled lines of a period back among the open ones and then corrects the bills
// they were settled under. Returns the number of lines reversed, 0 when there were none, and -1
// when everything was rolled back.
int ExtornaNotasPeriodo(const Periodo& p, Avisos& avisos)
{
    kvt::db::Transacao t(*gConexao);
    if (!t.aberta()) {
        avisa(avisos, QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbInformation, kIntegridadePonto);
        return -1;
    }
    kvt::db::Recordset rs = linhasDoPeriodo(QStringLiteral("Baixa_Nota_Abastecimento"), p);
    int extornadas = 0;
    std::map<int, Extornado> extornado;   // per trade bill, what went back
    for (int i = 0; i < rs.count(); ++i) {
        cBaixaNotaAbastecimento b;
        rs.setPosition(i);
        b.carregar(rs);
        Resultado r = Resultado::Falhou;
        Avisos daLinha;
        // As in the period settlement, a refused line is undone by itself and stays settled; it
        // does not count in the bills' reductions below.
        const bool ok = kvt::db::EmPasso(*gConexao, [&] {
            r = extornaLinha(b, daLinha);
            return r == Resultado::Feito;
        });
        if (r == Resultado::Outro) {
            t.Cancela();
            avisa(avisos, QStringLiteral("As baixas deste cliente foram extornadas em outra estação. Nada foi extornado."),
                  kvt::ui::vbInformation, kIntegridadePonto);
            return -1;
        }
        avisos.insert(avisos.end(), daLinha.begin(), daLinha.end());
        if (ok) {
            ++extornadas;
            // Lines settled one at a time carry document 0 and do not enter the map.
            if (b.NumeroDocumento > 0) {
                // Indexing the map creates the bill's group at its first line and finds it again
                // for the following ones.
                Extornado& e = extornado[b.NumeroDocumento];
                e.valor += b.ValorPago;
                e.dataAbastecimento = b.DataAbastecimento;
                e.linhas.push_back(ChaveDe(b));
            }
        } else {
            avisa(avisos, QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbInformation, kIntegridadePonto);
        }
    }
    // The bills' messages are kept apart from the lines' until the outcome is known.
    Avisos daDuplicata;
    if (!acertaDuplicatas(extornado, p, daDuplicata)) {
        t.Cancela();
        // The caller's list is replaced, not extended: the messages gathered so far speak of lines
        // whose reversal has just been undone. Without a specific reason the general text is
        // given.
        avisos = daDuplicata.empty() ? Avisos{{QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbInformation,
                                               kIntegridadePonto}}
                                     : daDuplicata;
        return -1;
    }
    if (!t.Confirma()) {
        avisa(avisos, QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbInformation, kIntegridadePonto);
        return -1;
    }
    // Joined after the commit, so notices about the bills are not mixed with the text of a failed
    // commit.
    avisos.insert(avisos.end(), daDuplicata.begin(), daDuplicata.end());
    return extornadas;
}

// Holds off writes to both bill tables, because a bill may move from one to the other and its
// number is chosen against them. The tables are always taken in this order, so two workstations in
// this routine do not wait for each other crosswise. It needs the caller's open transaction.
bool TravaDuplicatas()
{
    return gConexao->TravaEscritas(QStringLiteral("Duplicata_Receber")) &&
           gConexao->TravaEscritas(QStringLiteral("Baixa_Duplicata_Receber"));
}

namespace {

// %1 is the table and %2 an extra condition, empty for the open lines. Both end dates are
// included, and the order is the same as in linhasDoPeriodo.
const QString kColunasChave = QStringLiteral(
    "SELECT * FROM %1 WHERE Empresa >= 1 AND [Codigo do Cliente] = ? AND [Data do Abastecimento] >= ?"
    " AND [Data do Abastecimento] <= ?%2 ORDER BY [Data do Abastecimento], Periodo, [Numero da Nota], Ordem,"
    " [Codigo do Produto2], Empresa");

}  // namespace

// Settles the customer's open lines in the bill's span under a bill that already has its number.
// It opens no transaction and stops at the first failure with some lines already moved, so on
// false the caller has to roll back.
bool GeraBaixaNotaAbastecimento(const NotasDuplicata& d, Avisos& avisos)
{
    // Keeps notes from being written between the reading of the lines and the end of the caller's
    // transaction.
    if (!gConexao->TravaEscritas(QStringLiteral("Movimento_Nota_Abastecimento"))) return false;
    kvt::db::Recordset rs =
        gConexao->AbreRecordset(kColunasChave.arg(QStringLiteral("Movimento_Nota_Abastecimento"), QString()),
                                {d.cliente, d.dataInicial, d.dataFinal});
    // Returned without a message of its own; the caller has to tell the clerk.
    if (rs.failed()) return false;
    cMovimentoNotaAbastecimento nota;
    cBaixaNotaAbastecimento b;
    for (int i = 0; i < rs.count(); ++i) {
        rs.setPosition(i);
        nota.carregar(rs);
        // Two statements a line: the open line leaves (gone: another station moved it) and its
        // settled copy is written.
        if (apagaLinha(QStringLiteral("Movimento_Nota_Abastecimento"), ChaveDe(nota)) != 1) {
            avisa(avisos, QStringLiteral("Não foi possível excluir este registro!"), kvt::ui::vbInformation, kIntegridadePonto);
            return false;
        }
        // The same record serves the whole loop, so it is emptied before each copy to keep the
        // previous line's payment from showing through.
        b.Limpar();
        b.CopiaNota(nota);
        b.DataPagamento = d.dataEmissao;
        b.DataBaixa = d.dataEmissao;
        b.ValorPago = nota.ValorTotal;
        // No entry is posted for the line, because the bill's own entry stands for it.
        b.NumeroMovimentoFinanceiro = 0;
        // Any value but 0 tells baixaLinha that the line is already covered in the cash book. It
        // is set after CopiaNota so that the note's own flag does not replace it.
        b.Situacao = -1;
        b.NumeroDocumento = d.documento;
        if (!b.Incluir()) {
            avisa(avisos, QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbInformation, kIntegridadePonto);
            return false;
        }
    }
    return true;
}

// Undoes GeraBaixaNotaAbastecimento for one bill, under the same rule: it opens no transaction,
// and on false the caller has to roll back.
bool EstornaBaixaNotaAbastecimento(const NotasDuplicata& d, Avisos& avisos)
{
    // The bill's number is part of the condition, so lines of the same dates that were settled
    // singly or under another bill stay where they are.
    kvt::db::Recordset rs =
        gConexao->AbreRecordset(kColunasChave.arg(QStringLiteral("Baixa_Nota_Abastecimento"),
                                                  QStringLiteral(" AND [Numero da Duplicata] = ?")),
                                {d.cliente, d.dataInicial, d.dataFinal, d.documento});
    if (rs.failed()) return false;
    cBaixaNotaAbastecimento b;
    cMovimentoNotaAbastecimento nota;
    for (int i = 0; i < rs.count(); ++i) {
        rs.setPosition(i);
        b.carregar(rs);
        // Anything but exactly one deleted row stops the work, so a line already reversed
        // elsewhere is not written to the open table a second time.
        if (apagaLinha(QStringLiteral("Baixa_Nota_Abastecimento"), ChaveDe(b)) != 1) {
            avisa(avisos, QStringLiteral("Não foi possível excluir este registro!"), kvt::ui::vbInformation, kIntegridadePonto);
            return false;
        }
        nota.Limpar();
        b.RestauraNota(nota);
        // The bill's entry stood for the line and is gone with it: a later settlement posts it.
        nota.Situacao = 0;
        if (!nota.Incluir()) {
            avisa(avisos, QStringLiteral("Não foi possível incluir este registro!"), kvt::ui::vbInformation, kIntegridadePonto);
            return false;
        }
    }
    return true;
}

// Suggests what to do with the difference between the amount due and the amount paid: an excess is
// interest, a shortfall of up to 5% is a discount, and a larger one becomes a remainder. It writes
// nothing.
PropostaBaixa PropoeBaixa(kvt::Currency vencimento, kvt::Currency pago)
{
    PropostaBaixa r;
    if (pago > vencimento) r.juros = pago - vencimento;
    const kvt::Currency falta = vencimento - pago;
    // A bill with nothing due is left out, which also keeps the division below from having a zero
    // divisor.
    if (falta > kvt::Currency() && vencimento > kvt::Currency()) {
        // For 100 due, 95 paid leaves 5, exactly 5%, and is proposed as a discount; 94 paid leaves
        // 6 and is proposed as a remainder. Multiplying before dividing keeps the small fraction
        // from being rounded away.
        if (kvt::Currency(100) * falta / vencimento > kvt::Currency(5)) r.restante = falta;
        else r.desconto = falta;
    }
    return r;
}

namespace {

// Integration that supplies the accounts and the standard entry code for a bill's settlement.
const QString kBaixaDuplicata = QStringLiteral("BAIXA DUPLICATAS A RECEBER");

// The settlement's entry, as a step of the caller's transaction: its number, 0 when refused (told).
int lancaBaixaDuplicata(int documento, const PagamentoDuplicata& p, Avisos& avisos)
{
    cIntegracaoCaixa i;
    if (!i.LocalizarCodigo(gEmpresa, kBaixaDuplicata)) {
        avisa(avisos, QStringLiteral("Não existe a integração=") + kBaixaDuplicata + u'.', kvt::ui::vbOKOnly,
              QStringLiteral("Registro Inexistente"));
        return 0;
    }
    QString debito = i.NumeroContaDebito;
    // The debit account depends on how the bill was paid. With neither cash nor sight cheques it
    // is left blank; with sight cheques alone its ninth character becomes 2, so 111010001 turns
    // into 111010002. A payment with cash in it keeps the integration's account, and so does a mix
    // of both kinds of cheque.
    if (p.dinheiro + p.chequeVista == kvt::Currency()) debito.clear();
    else if (p.dinheiro + p.chequePrazo == kvt::Currency() && debito.size() >= 9) debito[8] = u'2';
    int numero = 0;
    kvt::db::EmPasso(*gConexao, [&] {
        cMovimentoFinanceiro::Entrada e;
        e.empresa = gEmpresa;
        // Must be the date stored as the settlement's payment date, since FonteBaixaDuplicata
        // names that column when the entry is to be withdrawn.
        e.data = p.dataPagamento;
        e.valor = p.pago();
        e.documento = QString::number(documento);
        e.complemento = p.nomeCliente;
        e.usuario = gUsuario;
        numero = cMovimentoFinanceiro::LancaAutomatico(e, debito, i.NumeroContaCredito, i.CodigoLancamentoPadrao);
        return numero > 0;
    });
    // Reports the refused amount; the caller adds the general notice and goes on with entry number
    // 0.
    if (numero <= 0)
        avisa(avisos, QStringLiteral("Não foi integrado no caixa o valor=") + Format(p.pago(), QStringLiteral("###,###,##0.00")),
              kvt::ui::vbOKOnly, kIntegridade);
    return numero;
}

// Copies a payment into the settled bill. The entry's number and the remainder's due date are left
// to the caller, and ValorPago receives the cash part alone. pagamentoGravado reads the same
// fields back, so a field added here is needed there too.
void pagamentoEm(cBaixaDuplicataReceber& b, const PagamentoDuplicata& p)
{
    b.DataPagamento = p.dataPagamento;
    b.ValorJuros = p.juros;
    b.ValorPago = p.dinheiro;
    b.ValorPagoChequeVista = p.chequeVista;
    b.ValorPagoChequePrazo = p.chequePrazo;
    b.Periodo = p.periodo;
    b.ValorDesconto = p.desconto;
    b.ValorRestante = p.restante;
}

// The twelve columns of the bill, from the settled row into the open one.
void restauraDuplicata(const cBaixaDuplicataReceber& b, cDuplicataReceber& d)
{
    d.Limpar();
    d.Empresa = b.Empresa;
    d.NumeroDocumento = b.NumeroDocumento;
    d.CodigoCliente = b.CodigoCliente;
    d.DataEmissao = b.DataEmissao;
    d.DataPeriodoInicial = b.DataPeriodoInicial;
    d.DataPeriodoFinal = b.DataPeriodoFinal;
    d.NumeroDuplicata = b.NumeroDuplicata;
    d.DataVencimento = b.DataVencimento;
    d.ValorCustoBancario = b.ValorCustoBancario;
    d.ValorVencimento = b.ValorVencimento;
    // The issue entry's number goes back with the bill, so the reopened bill still names the entry
    // posted when it was issued.
    d.NumeroMovimento = b.NumeroMovimento;
    d.Portador = b.Portador;
}

// Both deletions go by company and number, the bill's key; callers here expect exactly one row.
const QString kApagaAberta = QStringLiteral("DELETE FROM Duplicata_Receber WHERE Empresa = ? AND [Numero do Documento] = ?");
const QString kApagaBaixada = QStringLiteral("DELETE FROM Baixa_Duplicata_Receber WHERE Empresa = ? AND [Numero do Documento] = ?");

}  // namespace

namespace {

// The settlement's post-dated cheques, inside its transaction: each under the next typing order of
// its shift, read under the cheques' writes lock.
bool gravaCheques(const std::vector<cMovimentoCheque>& cheques)
{
    // With no cheques the table is not locked at all.
    if (cheques.empty()) return true;
    if (!gConexao->TravaEscritas(QStringLiteral("Movimento_Cheque"))) return false;
    // Taken by copy because the typing order is filled in here while the caller's list stays
    // untouched.
    for (cMovimentoCheque c : cheques) {
        // Looked up again for each cheque, after the previous one was inserted. If the last order
        // of the shift is 4, two cheques get 5 and 6.
        c.OrdemDigitacao = c.BuscaOrdemDigitacao(c.Empresa, c.DataEmissao, c.Periodo, c.TipoMovimento) + 1;
        if (!c.Incluir()) return false;
    }
    return true;
}

// The payment a settlement stored, for its re-run.
PagamentoDuplicata pagamentoGravado(const cBaixaDuplicataReceber& b)
{
    // Leaves out the cheques and the remainder's due date: a re-run writes no cheques and keeps
    // the stored date.
    PagamentoDuplicata p;
    p.dataPagamento = b.DataPagamento;
    p.periodo = b.Periodo;
    p.dinheiro = b.ValorPago;
    p.chequeVista = b.ValorPagoChequeVista;
    p.chequePrazo = b.ValorPagoChequePrazo;
    p.juros = b.ValorJuros;
    p.desconto = b.ValorDesconto;
    p.restante = b.ValorRestante;
    cCliente c;
    p.nomeCliente = c.LocalizarCodigo(b.CodigoCliente) ? c.RazaoSocial : QStringLiteral("** Não Cadastrado **");
    return p;
}

// A refusal inside a settlement's transaction: rolled back, the one message left.
template <class R>
R recusa(kvt::db::Transacao& t, Avisos& avisos, const QString& texto, const QString& titulo, R resposta)
{
    t.Cancela();
    // Earlier messages, such as a cash-book warning, refer to work just rolled back, so they give
    // way to the reason for the refusal.
    avisos.clear();
    avisa(avisos, texto, kvt::ui::vbOKOnly, titulo);
    // Handing the answer back lets a caller refuse in a single return statement, with 0 or false
    // as its own result type asks.
    return resposta;
}

const QString kAtencao = QStringLiteral("Atenção!");

// The settlement of `documento` read for update, against the copy a screen showed: its refusal's
// text, empty when it may go on.
QString releBaixa(cBaixaDuplicataReceber& b, int documento, const cBaixaDuplicataReceber* mostrada)
{
    // Read locked, so the row compared here is still the one changed or deleted later in the same
    // transaction.
    if (!b.LocalizarCodigoParaAtualizar(gEmpresa, documento)) return kJaExtornada;
    // Without a copy from a screen there is nothing to compare, and the settlement is accepted as
    // stored.
    if (!mostrada) return {};
    // The entries' numbers are no choice of the clerk's: a re-run at another station renumbers them.
    cBaixaDuplicataReceber visto = *mostrada;
    // The two numbers are evened out in a copy, so a difference in them alone does not count as an
    // alteration; any other difference refuses the operation.
    visto.NumeroMovimento = b.NumeroMovimento;
    visto.NumeroMovimentoBaixa = b.NumeroMovimentoBaixa;
    if (!b.MesmosValores(visto)) return kvt::records::TextoRegistroAlterado();
    return {};
}

// A settlement's entry replaced by the payment `p` (the stored one when null), in one transaction.
bool alteraBaixa(int documento, const PagamentoDuplicata* p, const cBaixaDuplicataReceber* mostrada, Avisos& avisos)
{
    kvt::db::Transacao t(*gConexao);
    const QString falha = QStringLiteral("Não possível alterar este registro de baixa!");
    cBaixaDuplicataReceber b;
    if (!t.aberta() || !TravaDuplicatas()) return recusa(t, avisos, falha, kIntegridade, false);
    const QString lida = releBaixa(b, documento, mostrada);
    if (!lida.isEmpty()) return recusa(t, avisos, lida, mostrada ? kAtencao : kIntegridade, false);
    // A settlement the period screen paid note by note has no payment entry of its own to post.
    if (!p && PagaNotaANota(documento)) return t.Confirma() || recusa(t, avisos, falha, kIntegridade, false);
    // A null `p` means a re-run: the stored payment is posted again under a new entry.
    const PagamentoDuplicata pagamento = p ? *p : pagamentoGravado(b);
    // The old entry goes first, while the stored row still holds the old payment date and number;
    // after Alterar they could no longer be read from it.
    RetiraLancamentoDuplicata(gEmpresa, FonteBaixaDuplicata(gEmpresa, documento), avisos);
    const int movimento = lancaBaixaDuplicata(documento, pagamento, avisos);
    // A refused posting is a warning here as well: the settlement is saved with entry number 0,
    // and a later re-run can post it.
    if (movimento <= 0)
        avisa(avisos, QStringLiteral("Não foi possível integrar com o Caixa!"), kvt::ui::vbOKOnly, kIntegridadePonto);
    const QDate restante = b.DataVencimentoRestante;
    pagamentoEm(b, pagamento);
    // The remainder's due date stays as stored, whatever the new payment carries.
    b.DataVencimentoRestante = restante;
    b.NumeroMovimentoBaixa = movimento;
    if (!b.Alterar(gEmpresa, documento) || !t.Confirma()) return recusa(t, avisos, falha, kIntegridade, false);
    return true;
}

}  // namespace

// Settles one open bill in a single transaction: the open row leaves, the payment is posted, the
// settled row is written, then the remainder's bill and the post-dated cheques. Returns the bill's
// number, or 0 with one message when everything was rolled back. `mostrada` is the copy the screen
// showed; null skips the comparison.
int BaixaDuplicata(int documento, const PagamentoDuplicata& p, Avisos& avisos, const cDuplicataReceber* mostrada)
{
    kvt::db::Transacao t(*gConexao);
    cDuplicataReceber d;
    const auto falha = [&](const QString& texto, const QString& titulo = kIntegridade) {
        return recusa(t, avisos, texto, titulo, 0);
    };
    if (!t.aberta() || !TravaDuplicatas()) return falha(QStringLiteral("Não foi possível incluir este registro na baixa!"));
    if (!d.LocalizarCodigoParaAtualizar(gEmpresa, documento))
        return falha(QStringLiteral("Esta duplicata já foi baixada em outra estação."));
    if (mostrada) {
        // The issue entry's number is no choice of the clerk's: a re-run elsewhere renumbers it.
        cDuplicataReceber vista = *mostrada;
        vista.NumeroMovimento = d.NumeroMovimento;
        // Refuses when the bill was altered after the screen read it, so the clerk does not settle
        // amounts that were not on view.
        if (!d.MesmosValores(vista)) return falha(kvt::records::TextoRegistroAlterado(), kAtencao);
    }
    if (gConexao->ExecutaSQL(kApagaAberta, {gEmpresa, documento}) != 1)
        return falha(QStringLiteral("Esta duplicata já foi baixada em outra estação."));
    // The entry is posted before the settled row is written, because that row stores its number.
    const int movimento = lancaBaixaDuplicata(documento, p, avisos);
    if (movimento <= 0)
        avisa(avisos, QStringLiteral("Não foi possível integrar com o Caixa!"), kvt::ui::vbOKOnly, kIntegridadePonto);
    cBaixaDuplicataReceber b;
    // The same columns that restauraDuplicata carries back. One missing from either list would be
    // lost when a settlement is reversed.
    b.Empresa = d.Empresa;
    b.NumeroDocumento = d.NumeroDocumento;
    b.CodigoCliente = d.CodigoCliente;
    b.DataEmissao = d.DataEmissao;
    b.DataPeriodoInicial = d.DataPeriodoInicial;
    b.DataPeriodoFinal = d.DataPeriodoFinal;
    b.NumeroDuplicata = d.NumeroDuplicata;
    b.DataVencimento = d.DataVencimento;
    b.ValorCustoBancario = d.ValorCustoBancario;
    b.ValorVencimento = d.ValorVencimento;
    b.NumeroMovimento = d.NumeroMovimento;
    b.Portador = d.Portador;
    pagamentoEm(b, p);
    b.NumeroMovimentoBaixa = movimento;
    // A valid date here is the sign that a remainder was left; RestanteDaBaixa and BaixaDoRestante
    // both test it.
    if (p.restante > kvt::Currency()) b.DataVencimentoRestante = p.vencimentoRestante;
    if (!b.Incluir()) return falha(QStringLiteral("Não foi possível incluir este registro na baixa!"));
    if (p.restante > kvt::Currency()) {
        // The remainder keeps the customer, issue date and period of the settled bill, and
        // vizinhaDaDivida pairs the two by them. A bill of 500 paid with 300 and a remainder of
        // 200 leaves a new open bill of 200.
        cDuplicataReceber resto;
        restauraDuplicata(b, resto);
        resto.DataVencimento = p.vencimentoRestante;
        resto.ValorVencimento = p.restante;
        // The issue posting stays the settled bill's: the remainder carries none of its own, so
        // whatever later touches the remainder never takes back the original's entry.
        resto.NumeroMovimento = 0;
        // Looked up after the settled row was inserted and still under the bills' lock, so the
        // number stays free until the insert below.
        resto.NumeroDocumento = resto.BuscaProximoNumeroDocumento(gEmpresa);
        if (!resto.Incluir()) return falha(QStringLiteral("Não foi possível incluir a duplicata do restante!"));
    }
    // The cheques were typed with no transaction open; they are written with the settlement or
    // not at all.
    if (!gravaCheques(p.cheques)) return falha(QStringLiteral("Não foi possível incluir o cheque pré-datado desta baixa!"));
    if (!t.Confirma()) return falha(QStringLiteral("Não foi possível incluir este registro na baixa!"));
    // The shared settlement date is changed after the commit, so a refused settlement leaves the
    // previous one in place.
    gDataBaixa = p.dataPagamento;
    return documento;
}

bool AlteraBaixaDuplicata(int documento, const PagamentoDuplicata& p, Avisos& avisos, const cBaixaDuplicataReceber* mostrada)
{
    return alteraBaixa(documento, &p, mostrada, avisos);
}

// Posts the settlement's entry again from the stored payment, with no screen copy to compare. A
// bill paid note by note is accepted and left unchanged.
bool RepostaBaixaDuplicata(int documento, Avisos& avisos) { return alteraBaixa(documento, nullptr, nullptr, avisos); }

namespace {

// The bill of the same debt numbered next after (or last before) `documento`, open or settled.
DuplicataDaDivida vizinhaDaDivida(int empresa, int documento, bool depois)
{
    // One SELECT for both tables: %1 is the constant that tells open (1) from settled (0), %2 the
    // table.
    const QString todas = QStringLiteral(
        "SELECT Empresa, [Numero do Documento] AS doc, [Codigo do Cliente] AS cli, [Data de Emissao] AS em,"
        " [Data do Periodo Inicial] AS pi, [Data do Periodo Final] AS pf, %1 AS aberta FROM %2");
    // Bills of one debt share company, customer, issue date and period; the nearest number in the
    // wanted direction is taken. Missing period dates are compared with IS NULL, since in SQL a
    // null does not equal another null.
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("WITH todas AS (") + todas.arg(QStringLiteral("1"), QStringLiteral("Duplicata_Receber")) +
            QStringLiteral(" UNION ALL ") + todas.arg(QStringLiteral("0"), QStringLiteral("Baixa_Duplicata_Receber")) +
            QStringLiteral(R"()
SELECT o.doc, o.aberta FROM todas a JOIN todas o ON o.Empresa = a.Empresa AND o.cli = a.cli AND o.em = a.em
   AND (o.pi = a.pi OR (o.pi IS NULL AND a.pi IS NULL)) AND (o.pf = a.pf OR (o.pf IS NULL AND a.pf IS NULL))
   AND %1
 WHERE a.Empresa = ? AND a.doc = ?
 ORDER BY o.doc %2 LIMIT 1)")
                .arg(depois ? QStringLiteral("o.doc > a.doc") : QStringLiteral("o.doc < a.doc"),
                     depois ? QStringLiteral("ASC") : QStringLiteral("DESC")),
        {empresa, documento});
    // The number -1 marks a failed query, so that a caller does not mistake it for a debt with no
    // other bill.
    if (rs.failed()) return {-1, false};
    if (rs.count() == 0) return {};
    return {rs.at(0, 0).toInt(), rs.at(0, 1).toInt() != 0};
}

}  // namespace

// Finds the bill a settlement left for its remainder, open or settled since. Without a remainder
// date it answers an empty result and runs no query.
DuplicataDaDivida RestanteDaBaixa(const cBaixaDuplicataReceber& baixa)
{
    if (!baixa.DataVencimentoRestante.isValid()) return {};
    return vizinhaDaDivida(baixa.Empresa, baixa.NumeroDocumento, true);
}

// The opposite direction: given a remainder's bill, answers the number of the settlement that left
// it, or 0. If bill 120 was settled leaving 135, the call for 135 returns 120.
int BaixaDoRestante(int empresa, int documento)
{
    const DuplicataDaDivida antes = vizinhaDaDivida(empresa, documento, false);
    // A neighbour that is still open was not settled and cannot have left a remainder.
    if (antes.documento <= 0 || antes.aberta) return 0;
    cBaixaDuplicataReceber b;
    return b.LocalizarCodigo(empresa, antes.documento) && b.DataVencimentoRestante.isValid() ? antes.documento : 0;
}

// True when the bill is settled without an entry of its own while at least one of its lines has
// one. A settlement whose posting was merely refused has no such lines, so it answers false and a
// re-run tries to post it again.
bool PagaNotaANota(int documento)
{
    // The period settlement wrote the bill as paid and posted each line on its own.
    return gConexao
               ->ExecutaEscalar(QStringLiteral(R"(SELECT COUNT(*) FROM Baixa_Duplicata_Receber b
 WHERE b.Empresa = ? AND b.[Numero do Documento] = ? AND COALESCE(b.[Numero do Movimento da Baixa], 0) = 0
   AND EXISTS (SELECT 1 FROM Baixa_Nota_Abastecimento n WHERE n.[Codigo do Cliente] = b.[Codigo do Cliente]
               AND n.[Numero da Duplicata] = b.[Numero do Documento] AND COALESCE(n.[Numero do Movimento Financeiro], 0) > 0))"),
                               {gEmpresa, documento})
               .toInt() > 0;
}

// Puts a settled bill back among the open ones in one transaction, withdrawing its settlement
// entry and any open remainder. On refusal everything is rolled back and one message is left.
bool ExtornaBaixaDuplicata(int documento, Avisos& avisos, const cBaixaDuplicataReceber* mostrada)
{
    kvt::db::Transacao t(*gConexao);
    const QString falha = QStringLiteral("Não foi possível excluir este registro de baixa!");
    cBaixaDuplicataReceber b;
    cDuplicataReceber d;
    if (!t.aberta() || !TravaDuplicatas()) return recusa(t, avisos, falha, kIntegridade, false);
    const QString lida = releBaixa(b, documento, mostrada);
    if (!lida.isEmpty()) return recusa(t, avisos, lida, mostrada ? kAtencao : kIntegridade, false);
    bool ok = true;
    // The remainder stands for the rest of the same debt, which the bill back open holds whole
    // again: an open remainder goes with the reversal, one settled since refuses it (its own
    // settlement is reversed first), one deleted since leaves nothing to take.
    const DuplicataDaDivida resto = RestanteDaBaixa(b);
    if (resto.documento > 0 && !resto.aberta)
        return recusa(t, avisos, QStringLiteral("O restante desta duplicata já foi baixado. Extorne antes a baixa do restante."),
                      kIntegridade, false);
    // A negative number means that the search for the remainder failed. The reversal then stops,
    // because reopening the bill beside an unseen remainder would count the debt twice.
    ok = resto.documento >= 0;
    if (ok && resto.documento > 0) {
        // The remainder's entry, if it has one, is withdrawn before the row naming it is deleted.
        RetiraLancamentoDuplicata(gEmpresa, FonteDuplicata(gEmpresa, resto.documento), avisos);
        ok = gConexao->ExecutaSQL(kApagaAberta, {gEmpresa, resto.documento}) == 1;
    }
    if (ok) {
        // Likewise withdrawn while the settled row still exists.
        RetiraLancamentoDuplicata(gEmpresa, FonteBaixaDuplicata(gEmpresa, documento), avisos);
        restauraDuplicata(b, d);
        // The chain stops at the first failure, so the commit is reached only when the open row
        // was written and exactly one settled row deleted.
        ok = d.Incluir() && gConexao->ExecutaSQL(kApagaBaixada, {gEmpresa, documento}) == 1 && t.Confirma();
    }
    if (ok) return true;
    return recusa(t, avisos, falha, kIntegridade, false);
}

}  // namespace kvt::receivables

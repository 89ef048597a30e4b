/*
 * Takes a card payment through the TEF client at closing and carries it into the books.
 * SolicitaPagamentoTef sends the request and leaves the approved number in m.tef;
 * IdentificaCartaoTef then matches the reply file to a card of the register and fills the card
 * fields, from which AtualizaTabelaCartaoCredito writes the cash entry and the receivable. The
 * reply must be identified before another number is drawn, because it is checked against
 * gIdentificacaoTef. ConfirmaPagamentoTef or DesfazPagamentoTef settles the approved transaction,
 * and IniciaTefVenda deals with one found still pending.
 */
#include "pos/tef_venda.h"

#include "devices/tef_sim.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_log_ecf.h"
#include "pos/encerramento_ecf.h"
#include "pos/itens_fechamento.h"
#include "pos/motor_venda.h"
#include "pos_services/lancamentos_venda.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "records/cCartaoCredito.h"
#include "records/cConfiguracao.h"
#include "records/cFechamentoPendente.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "records/cTaxaCartao.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <exception>
#include <limits>
#include <stdexcept>

namespace kvt::pos {

namespace ps = kvt::pos_services;
using kvt::devices::cTef;
using kvt::ui::MsgBox;

namespace {

// Keep the trailing separator: the copy's name is appended straight to this text before toLocal
// turns it into a local path.
const QString kPastaDados = QStringLiteral("c:\\vb5\\kvt\\data\\");
const QString kIntegridade = QStringLiteral("Erro de Integridade");
const QString kIntegridadeX = QStringLiteral("Erro de Integridade!");
constexpr int kOperacaoCartao = 26;
// The unidentified and refused replies kept for the support, for this many days.
constexpr int kDiasCopiasTtf = 90;

QString agora() { return kvt::clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
QString logico(bool v) { return v ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso"); }
QString valorTexto(Currency v) { return Format(v, QStringLiteral("###,##0.00")); }
QString arquivoResposta() { return kvt::paths::toLocal(kvt::devices::tef_sim::kArquivoResposta); }

// "TTF_dd_MM_yyyy__HH_mm_ss.LOG" of a moment.
QString nomeCopiaTtf(const QDateTime& momento)
{
    // purgaCopiasTtf reads a copy's age back from this name, so the order and width of day, month
    // and year must match its pattern. 5 March 2024 at 14:07:09 gives
    // TTF_05_03_2024__14_07_09.LOG.
    return QStringLiteral("TTF_") + momento.toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral("__") +
           momento.toString(QStringLiteral("HH_mm_ss")) + QStringLiteral(".LOG");
}

// The copies older than the keeping period go.
void purgaCopiasTtf()
{
    // The age is judged by the date in the name, not by the file's own timestamp. Files of the
    // folder that do not fit the pattern are left alone.
    static const QRegularExpression re(QStringLiteral("^TTF_(\\d{2})_(\\d{2})_(\\d{4})__.*\\.LOG$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QDate limite = kvt::clock::today().addDays(-kDiasCopiasTtf);
    QDir pasta(kvt::paths::toLocal(kPastaDados));
    for (const QString& nome : pasta.entryList(QDir::Files)) {
        const auto m = re.match(nome);
        if (!m.hasMatch()) continue;
        const QDate dia(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // A copy exactly 90 days old stays, since the comparison is strict. A name with an
        // impossible date, such as TTF_31_02_2024, gives an invalid QDate and is kept too.
        if (dia.isValid() && dia < limite) pasta.remove(nome);
    }
}

// The reply copied byte for byte under the TTF name (replacing one of that name), owner-only.
void copiaRespostaTtf(const QString& nome)
{
    QFile origem(arquivoResposta());
    if (!origem.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = origem.readAll();
    kvt::files::writeWhole(kvt::paths::toLocal(kPastaDados + nome), bytes);
    // The purge hangs on the making of a copy: when the reply cannot be opened the routine has
    // already returned and nothing is purged.
    purgaCopiasTtf();
}

// Skips the ten characters of field number and separator, so "012-000 = 4587" gives "4587". A
// shorter line gives an empty text.
QString valorCampo(const QString& linha) { return linha.mid(10); }

// Field number of a line: its first three characters as a number (0 when they are not one).
int numeroCampo(const QString& linha)
{
    // "012-000 = 4587" gives 12. The 0 of a line without a number makes escaneia treat it like a
    // header line, as its test is for 10 or less.
    bool ok = false;
    const int n = linha.left(3).toInt(&ok);
    return ok ? n : 0;
}

// --- The card table --------------------------------------------------------------------------

struct LinhaCartao {
    QStringList padroes;     // the line contains any of them (case-sensitive)
    // Searched inside the upper-cased names of the card register, so it has to be written in
    // capitals.
    const char* nome;
    const char* operacao;    // "" leaves the operation
    // True ends the scan at this row. False lets the following lines still supply what the row
    // leaves open, such as credit or debit.
    bool para;
    const char* bandeira = "";
};

// The first row that fits a line wins, so the order of the rows is part of the rule. A new pattern
// that contains an older one must stand before it, or the older row takes its lines. The
// typed-items screen (`manual`) has its own order and patterns for some cards.
std::vector<LinhaCartao> tabelaCartoes(bool manual)
{
    auto L = [](std::initializer_list<const char*> p, const char* nome, const char* op, bool para,
                const char* bandeira = "") {
        QStringList l;
        for (const char* x : p) l << QString::fromUtf8(x);
        return LinhaCartao{l, nome, op, para, bandeira};
    };
    std::vector<LinhaCartao> t;
    // Leaves the operation open and goes on: "VISA ELECTRON" stops at this row, not at the
    // ELECTRON row further down, and escaneia then takes DEBITO from the word ELECTRON in the same
    // line.
    t.push_back(L({"VISA"}, "VISA", "", false));
    // The name searched in the register is the network's; the brand is kept apart because
    // IdentificaCartaoResposta needs it to choose debit or credit when the reply does not tell.
    t.push_back(L({"MASTERCARD"}, "REDECARD", "", false, "MASTERCARD"));
    t.push_back(L({"MAESTRO"}, "REDECARD", "", false, "MAESTRO"));
    t.push_back(L({"AMEX", "AMERICAN EXPRESS"}, "AMERICAN EXPRESS", "CREDITO", true));
    t.push_back(L({"ELO CREDITO"}, "ELO CREDITO", "CREDITO", true));
    t.push_back(L({"ELO DEBITO"}, "ELO DEBITO", "DEBITO", true));
    // Stands here for the typed-items screen and lower down for the others, so a line naming both
    // POLICARD and SODEXO gives POLICARD there and SODEXO on the other screens.
    if (manual) t.push_back(L({"POLICARD", "Policard"}, "POLICARD", "CREDITO", true));
    t.push_back(L({"SODEXO"}, "SODEXO CREDITO", "CREDITO", true));
    t.push_back(L({"BRASIL CARD"}, "BRASIL CARD CREDITO", "CREDITO", true));
    t.push_back(L({"USA CARD"}, "USA CARD CREDITO", "CREDITO", true));
    t.push_back(L({"USACARDFROTA"}, "USA CARD FROTAS CREDITO", "CREDITO", true));
    // Ends the scan without setting an operation: the one found on an earlier line stands, for
    // instance CREDITO from an 018-000 field.
    t.push_back(L({"LOSANGO"}, "PETROBRAS CREDITO", "", true));
    t.push_back(L({"CHEQUE ELETRONICO"}, "PRE DATADO 45 DIAS CREDITO", "CREDITO", true));
    t.push_back(L({"ACCOR", "TICKET", "SERVICO: SERV"}, "TICKET CAR SMART CREDITO", "CREDITO", true));
    t.push_back(L({"G O O D C A R D"}, "GOOD CARD CREDITO", "CREDITO", true));
    // Must not end the scan, because on the typed-items screen a "REDE GETNET" line only names the
    // network and the card is looked for again in the lines after it.
    t.push_back(L({"GETNET"}, "GOOD CARD CREDITO", "CREDITO", false));
    t.push_back(L({"HIPERCARD"}, "HIPERCARD", "CREDITO", true));
    t.push_back(L({"VALECARD"}, "VALECARD", "CREDITO", false));
    t.push_back(L({"SOROCRED"}, "SOROCRED", "CREDITO", true));
    t.push_back(L({"AGIPLAN"}, "AGIPLAN", "CREDITO", true));
    t.push_back(L({"PAGCARD"}, "PAGCARD CREDITO", "CREDITO", true));
    t.push_back(L({"R E D E    F U N D R I X"}, "REDE FUNDRIX CREDITO", "CREDITO", true));
    t.push_back(L({"R E D E    V W"}, "REDE VW CREDITO", "CREDITO", true));
    t.push_back(L({"VALE SHOP"}, "VALE SHOP", "CREDITO", true));
    t.push_back(L({"PRIVATE LABEL"}, "PRIVATE LABEL CREDITO", "CREDITO", true));
    t.push_back(L({"ELECTRON"}, "VISA DEBITO", "DEBITO", true));
    if (!manual) {
        t.push_back(L({"POLICARD", "PREMIACAO", "CONVENIO"}, "POLICARD", "CREDITO", true));
        t.push_back(L({"Policard"}, "POLICARD", "CREDITO", true));
    }
    t.push_back(L({"CABAL DEBITO"}, "CABAL DEBITO", "DEBITO", true));
    t.push_back(L({"CABAL CREDITO"}, "CABAL CREDITO", "CREDITO", true));
    if (manual) t.push_back(L({"DINERS"}, "DINERS CREDITO", "CREDITO", true));
    t.push_back(L({"CREDSYSTEM"}, "CREDSYSTEM CREDITO", "CREDITO", true));
    if (!manual) {
        t.push_back(L({"DINERS"}, "DINERS CREDITO", "CREDITO", true));
        t.push_back(L({"DISCOVER"}, "CIELO DISCOVER", "CREDITO", true));
    }
    t.push_back(L({"GOODCARD"}, "GOODCARD CREDITO", "CREDITO", true));
    t.push_back(L({"VERYCARD"}, "SENACARD", "CREDITO", true));
    t.push_back(L({"FITCARD"}, "FITCARD", "CREDITO", true));
    // Has to precede the plain ALELO row, which would fit the same line and leave the operation
    // open.
    t.push_back(L({"ALELO REFEICAO"}, "ALELO REFEICAO", "CREDITO", true));
    t.push_back(L({"ALELO"}, "ALELO", "", false));
    return t;
}

const std::vector<LinhaCartao>& cartoes(bool manual)
{
    // Both tables are built once, at the first call, and live until the program ends, so the
    // reference handed out stays valid.
    static const std::vector<LinhaCartao> m = tabelaCartoes(true), a = tabelaCartoes(false);
    return manual ? m : a;
}

bool contem(const QString& linha, const QStringList& padroes)
{
    for (const QString& p : padroes)
        if (linha.contains(p)) return true;
    return false;
}

// --- The register, the NSU and the TEFVARNETO data ----------------------------------------

// The first card of the register whose name holds the card name and the operation (and the
// network, for the brands named after it).
bool localizaCartao(cCartaoCredito& c, const QString& nome, const QString& operacao, bool bandeiraPorRede,
                    const QString& rede)
{
    // The network narrows the search for these three names only. With no network found in the
    // reply, the first card that fits name and operation is taken whatever its network.
    const bool porRede = bandeiraPorRede && (nome == u"MAESTRO" || nome == u"MASTERCARD" || nome == u"VISA");
    for (bool ok = c.LocalizarPrimeiro(); ok; ok = c.LocalizarProximo()) {
        const QString n = c.Nome.toUpper();
        // Only the register's name is upper-cased, so both texts must arrive in capitals. An empty
        // text is contained in any name and would let the first card through; the caller therefore
        // checks both beforehand.
        if (!n.contains(nome) || !n.contains(operacao)) continue;
        if (porRede && !rede.isEmpty() && !n.contains(rede)) continue;
        // The record stays positioned on the card found, and the caller reads its code, name, rate
        // and days from it.
        return true;
    }
    return false;
}

void buscaNsuCartaoCredito(MotorVenda& m, const QString& nome, const QStringList& linhas)
{
    EstadoTef& t = m.tef;
    t.autorizacao.clear();
    t.nsu.clear();
    // This text stands for "no due date in the reply"; AtualizaTabelaCartaoCredito compares
    // against it before it tries to read a date.
    t.vencimento = QStringLiteral("00:00:00");
    for (const QString& l : linhas) {
        if (l.startsWith(u"012-000")) t.nsu = valorCampo(l);
        if (l.startsWith(u"013-000")) {
            t.autorizacao = valorCampo(l);
            // The search ends at the authorisation, so an NSU counts only when it comes before
            // field 013. If 012 is repeated before that, the last one stands.
            break;
        }
    }
    // For this card the entire reply is searched again, as the text may stand before or after the
    // fields read above. IdentificaCartaoTef passes the mark on to the closing.
    if (!m.pol().manual && nome == u"FITCARD") {
        t.cartaoCorreios = false;
        for (const QString& l : linhas) {
            if (l.contains(u"CORREIOS GOIAS")) {
                t.cartaoCorreios = true;
                break;
            }
        }
    }
}

// Second attempt, used when the plain search found neither NSU nor authorisation. It starts from
// empty fields again and is the one that can bring a due date.
void buscaDadosCartaoTefVarneto(MotorVenda& m, const QStringList& linhas)
{
    EstadoTef& t = m.tef;
    t.autorizacao.clear();
    t.nsu.clear();
    t.vencimento = QStringLiteral("00:00:00");
    QString rede;
    for (const QString& l : linhas) {
        // Fields are passed over until a 010-000 line says exactly TEFVARNETO, so an NSU standing
        // above that line is not taken. From there on 012, 013 and 019 are read, and 019 ends the
        // search.
        if (rede != u"TEFVARNETO") {
            if (l.startsWith(u"010-000")) rede = valorCampo(l);
            continue;
        }
        if (l.startsWith(u"012-000")) t.nsu = valorCampo(l);
        else if (l.startsWith(u"013-000")) t.autorizacao = valorCampo(l);
        else if (l.startsWith(u"019-000")) {
            t.vencimento = valorCampo(l);
            break;
        }
    }
}

// Val of the system: the number of the text's leading digits (blanks skipped), 0 when none.
qint64 valorInicial(const QString& texto)
{
    // Only the blanks around the text are dropped; one between digits ends the number, so " 12 34"
    // gives 12 and "A12" gives 0.
    const QString t = texto.trimmed();
    qint64 v = 0;
    for (const QChar c : t) {
        if (!c.isDigit()) break;
        // A very long code is cut short here. That does no harm to the callers, which only ask
        // whether the result is above zero.
        if (v > std::numeric_limits<qint64>::max() / 10) break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

// The NSU as the 32-bit whole number it is stored as; throws the conversion's error.
QString nsuInteiro(const QString& nsu)
{
    const QString t = nsu.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    // Stricter than valorInicial: "123A" counts there as 123 but is refused here, as is an empty
    // text.
    if (!digitos.match(t).hasMatch()) throw std::runtime_error("13 - Tipos incompatíveis");
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // The column's limit is 2147483647, so 3000000000 is read without trouble as 64 bits and still
    // refused as an overflow.
    if (!ok || v > std::numeric_limits<qint32>::max()) throw std::runtime_error("6 - Estouro");
    // Written back from the number, which drops leading zeros: "000123" is stored as "123".
    return QString::number(v);
}

// The due date text of a TEFVARNETO reply as a date.
QDate dataVencimento(const QString& texto)
{
    const QString t = texto.trimmed();
    // The formats are tried in turn and the first valid reading is taken, so an entry added here
    // must not also fit texts meant for a later one.
    for (const char* formato : {"dd/MM/yyyy", "dd/MM/yy", "yyyy-MM-dd", "ddMMyyyy", "ddMMyy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid()) {
            // Two-digit years are read into the 1900s: "31/12/25" becomes 1925 and is moved to
            // 2025. Years from 50 to 99 stay in the last century.
            if (d.year() < 1950) d = d.addYears(100);
            return d;
        }
    }
    // The only caller reads the date before it opens a database transaction, so an unreadable due
    // date stops the booking with nothing written.
    throw std::runtime_error("13 - Tipos incompatíveis");
}

// Whether the sale of a pending transaction had its payment written.
// Whether the pending transaction's sale has its payment written: a coupon of this till's printer
// (another till may have a coupon of the same number) paid with the transaction's amount.
bool pagamentoGravado(const cTef::Pendencia& p, int codigoEcf)
{
    // One day either side is accepted below, so a sale that crossed midnight between the request
    // and the writing of its payment is still found. Without a usable date the search is around
    // today.
    const QDate dia = p.data.isValid() ? p.data : kvt::clock::today();
    // An amount that cannot be read is searched as zero, not left out of the condition.
    const auto valor = Currency::parseBR(p.valorRecebido);
    return gConexao
               ->ExecutaEscalar(
                   QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"
                                  " WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ?"
                                  "   AND Data >= ? AND Data <= ? AND [Forma de Pagamento] <> 0 AND [Valor Recebido] = ?"),
                   {gEmpresa, codigoEcf, p.cupom, dia.addDays(-1), dia.addDays(1), valor.value_or(Currency())})
               .toInt() > 0;
}

}  // namespace

// --- The reply copy ---------------------------------------------------------------------------

QStringList LeRespostaTef(const QString& caminho, int transacao, bool* existe)
{
    QFile f(caminho);
    // Lets the caller tell a missing file from one that is there but not usable, since both give
    // an empty list.
    if (existe) *existe = f.exists();
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas;
    // Decoded before the lines are compared, so the accented words the card scan looks for, such
    // as CRÉDITO, are matched as text and not as raw bytes.
    for (QString l : kvt::codec::fromWindows1252(f.readAll()).split(QLatin1Char('\n'))) {
        // Both CR LF and plain LF endings are accepted. The CR must go, or the exact comparison of
        // the transaction line further down would fail.
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        linhas << l;
    }
    while (!linhas.isEmpty() && linhas.back().isEmpty()) linhas.removeLast();
    // A reply counts when it is whole (its trailer is there) and answers this transaction.
    if (linhas.size() < 3 || !linhas.front().startsWith(u"000-000 = ") || !linhas.back().startsWith(u"999-999"))
        return {};
    // The whole line is compared: transaction 57 is answered by "001-000 = 57" and not by "001-000
    // = 0057". The size test just above guarantees that this second line exists.
    if (linhas[1] != QStringLiteral("001-000 = ") + QString::number(transacao)) return {};
    return linhas;
}

QString MascaraCartao(const QString& linha)
{
    // Fits 13 to 19 digits with at most one blank or hyphen between two of them, so shorter
    // numbers such as an NSU or a date stay readable.
    static const QRegularExpression numero(QStringLiteral(R"(\d(?:[ -]?\d){12,18})"));
    QString r = linha;
    auto it = numero.globalMatch(linha);
    while (it.hasNext()) {
        const auto m = it.next();
        QString trecho = m.captured();
        int digitos = 0;
        // Counted from the end, so the last four digits stay and the separators are kept: "1234
        // 5678 9012 3456" becomes "**** **** **** 3456".
        for (int i = trecho.size() - 1; i >= 0; --i) {
            if (!trecho[i].isDigit()) continue;
            if (++digitos > 4) trecho[i] = QLatin1Char('*');
        }
        // The positions come from the untouched line. They remain right for the next match because
        // the masked piece is exactly as long as the one it replaces.
        r.replace(m.capturedStart(), m.capturedLength(), trecho);
    }
    return r;
}

namespace {

// One pass over the reply that gathers network, name and operation as the lines bring them and
// returns as soon as the card is settled. What is missing at the end stays empty, and
// IdentificaCartaoResposta fills in what can be inferred.
CartaoResposta escaneia(const QStringList& linhas, bool manual, bool varreCabecalho)
{
    CartaoResposta c;
    const auto& tabela = cartoes(manual);
    for (const QString& linha : linhas) {
        ++c.linhasLidas;
        // Fields up to 010 are passed over unless asked for. Field 010 names the network, and
        // reading it could settle the card before the receipt's own lines are reached.
        if (numeroCampo(linha) <= 10 && !varreCabecalho) continue;
        // The mere presence of this field means credit and replaces an operation found earlier. A
        // table row that names its own operation can still change it afterwards.
        if (linha.startsWith(u"018-000")) c.operacao = QStringLiteral("CREDITO");
        if (c.rede.isEmpty()) {
            if (linha.contains(u"CIELO")) c.rede = QStringLiteral("CIELO");
            else if (linha.contains(u"REDECARD")) c.rede = QStringLiteral("REDECARD");
        }
        // The typed-items screen reads the card table again after a Getnet line of the Rede network.
        if (c.nome.isEmpty() || (manual && c.bandeira == u"REDE GETNET")) {
            // Remembered before the row changes the brand, because the second reading has to
            // replace the brand even by an empty one.
            const bool getnetRede = manual && c.bandeira == u"REDE GETNET";
            for (const LinhaCartao& l : tabela) {
                if (!contem(linha, l.padroes)) continue;
                c.nome = QString::fromUtf8(l.nome);
                if (*l.operacao) c.operacao = QString::fromUtf8(l.operacao);
                // On the second reading an empty brand clears "REDE GETNET", which closes the
                // table again; otherwise each further line could rename the card.
                if (*l.bandeira || getnetRede) c.bandeira = QString::fromUtf8(l.bandeira);
                if (manual && l.padroes.front() == u"GETNET" && linha.contains(u"REDE GETNET")) {
                    c.bandeira = QStringLiteral("REDE GETNET");
                    // The row has just set CREDITO, but this line only tells the network. Emptied,
                    // the operation can still come out as debit from a later line.
                    c.operacao.clear();
                }
                // On a row that does not end the scan, the same line still goes through the checks
                // below, so one line can give both the name and the operation.
                if (l.para) return c;
                break;
            }
        }
        // Takes precedence over a name already found by a row that let the scan go on.
        if (linha.contains(u"IPIRANGA") || linha.contains(u"FININVEST")) {
            c.nome = QStringLiteral("IPIRANGA CREDITO");
            c.operacao = QStringLiteral("CREDITO");
            return c;
        }
        if (c.operacao.isEmpty()) {
            if (linha.contains(u"CREDITO") || linha.contains(u"CRÉDITO")) {
                c.operacao = QStringLiteral("CREDITO");
                // Enough is known only when the name is there too; otherwise the scan goes on and
                // keeps the operation for the card named later.
                if (!c.nome.isEmpty()) return c;
            }
            if (linha.contains(u"DEBITO") || linha.contains(u"DÉBITO") || linha.contains(u"ELECTRON")) {
                c.operacao = QStringLiteral("DEBITO");
                if (!c.nome.isEmpty()) return c;
            }
        }
        if (c.nome == u"VALECARD") {
            const int p = linha.indexOf(u"PLANO-");
            // At least three characters must follow the six of "PLANO-": "PLANO-001" ends the
            // scan, "PLANO-01" at the end of a line does not.
            if (p >= 0 && linha.size() - (p + 6) >= 3) {
                c.operacao = QStringLiteral("CREDITO");
                return c;
            }
        }
        if (c.nome == u"REDECARD" && c.operacao.isEmpty() && linha.contains(u"NUMERO DE PARCELAS")) {
            // The first 11 characters hold the field number and the opening quote, whose digits
            // would always count. In 029-003 = "NUMERO DE PARCELAS 03" what remains is NUMERO DE
            // PARCELAS 03, and the digit found in it means credit; with the number blank the
            // operation stays open.
            QString resto = linha.mid(11);
            resto.chop(1);
            bool digito = false;
            for (const QChar ch : resto) digito = digito || ch.isDigit();
            if (digito) {
                c.operacao = QStringLiteral("CREDITO");
                return c;
            }
        }
    }
    return c;
}

}  // namespace

CartaoResposta IdentificaCartaoResposta(const QStringList& linhas, bool manual, bool varreCabecalho, bool bandeiraPorRede)
{
    CartaoResposta c = escaneia(linhas, manual, varreCabecalho);
    // A reply that told neither credit nor debit is settled by the brand: Maestro is debit, and
    // anything else, an unknown brand included, is credit.
    if (c.nome == u"REDECARD" && c.operacao.isEmpty())
        c.operacao = c.bandeira == u"MAESTRO" ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
    // The name follows the operation, not the brand read: debit becomes MAESTRO, credit
    // MASTERCARD. It has to come after the operation is settled, and it turns REDECARD into a name
    // localizaCartao can narrow by network.
    if (bandeiraPorRede && c.nome == u"REDECARD")
        c.nome = c.operacao == u"DEBITO" ? QStringLiteral("MAESTRO") : QStringLiteral("MASTERCARD");
    return c;
}

// --- The client started, its transactions confirmed or undone --------------------------------

QString LinhaFuncionarioTef(int codigo, const QString& nome)
{
    // Three pieces joined without line breaks, of 48, 49 and 48 characters. The middle one is
    // padded or cut to its width, so the total stays 145 whatever the length of the name.
    const QString tracos(48, u'-');
    return tracos +
           (QStringLiteral("Funcionario:") + Format(codigo, QStringLiteral("000")) + u' ' + nome.left(15)).leftJustified(49, u' ', true) +
           tracos;
}

void LogPedidoTef(int numeroCupom, const QString& valorRecebido, const QString& formaPagamento)
{
    ::fiscal::CriaLogCupom(agora() + QStringLiteral(" TEF: N.Cupom=") + QString::number(numeroCupom) +
                           QStringLiteral(" - Valor=") + valorRecebido + QStringLiteral(" - Forma Pg.=") + formaPagamento);
}

int NovaIdentificacaoTef()
{
    cConfiguracao c;
    // The global is what IdentificaCartaoTef later checks the reply against. A number drawn
    // between an approval and its identification would make that reply look like another
    // transaction's.
    gIdentificacaoTef = c.BuscaProximoNumeroTef(gEmpresa);
    return gIdentificacaoTef;
}

void IniciaTefVenda(MotorVenda& motor)
{
    cTef tef;
    const cTef::Pendencia p = tef.TransacaoPendente();
    cFechamentoPendente marcador;
    // The marker is looked up by company and transaction, not by this screen's ECF, so a closing
    // begun on another screen is recognised as well.
    const bool marcada = p.transacao > 0 && marcador.LocalizarTransacao(gEmpresa, p.transacao);
    // Both proofs are asked for: the marker must say paid and the payment must be found in the
    // table. With only one of them the transaction is left waiting by the next branch.
    if (marcada && marcador.Etapa == cFechamentoPendente::kPago && pagamentoGravado(p, marcador.CodigoEcf)) {
        // The closing that holds it wrote its payment (on the closing's own ECF, which may be
        // another sale screen's of this workstation) and was cut before the confirmation.
        const bool ok = tef.ConfirmaTransacao(p.transacao);
        // The marker moves on only after the client has accepted the confirmation; on a refusal it
        // keeps its stage.
        if (ok) marcador.AtualizaTransacaoConfirmada(gEmpresa, marcador.CodigoEcf, p.transacao);
        ::fiscal::CriaLogCupom(agora() + QStringLiteral(" IniciaTef: Transacao pendente=") + QString::number(p.transacao) +
                               QStringLiteral(" N.Cupom=") + QString::number(p.cupom) + QStringLiteral(" ECF=") +
                               QString::number(marcador.CodigoEcf) + QStringLiteral(" - Confirmada=") + logico(ok));
    } else if (marcada) {
        // A closing the printer has not told about yet holds the transaction: neither confirmed
        // nor undone (nor the client started, which would undo it) until the printer answers;
        // also where it is another sale screen's of this workstation, on its own ECF.
        ::fiscal::CriaLogCupom(agora() + QStringLiteral(" IniciaTef: Transacao pendente=") + QString::number(p.transacao) +
                               QStringLiteral(" N.Cupom=") + QString::number(p.cupom) +
                               QStringLiteral(" - Aguardando fechamento pendente"));
        motor.tef.transacaoAprovada = 0;
        return;
    } else if (p.transacao > 0) {
        // No closing claims this transaction, so the sale table alone decides, searched on this
        // screen's own ECF: payment written, confirm; not written, undo.
        const bool gravado = pagamentoGravado(p, motor.cfg.numeroEcf);
        const bool ok = gravado ? tef.ConfirmaTransacao(p.transacao) : tef.DesfazTransacao(p.transacao);
        ::fiscal::CriaLogCupom(agora() + QStringLiteral(" IniciaTef: Transacao pendente=") + QString::number(p.transacao) +
                               QStringLiteral(" N.Cupom=") + QString::number(p.cupom) +
                               (gravado ? QStringLiteral(" - Confirmada=") : QStringLiteral(" - Desfeita=")) + logico(ok));
    }
    // Reached only once the pending transaction has been dealt with, because starting the client
    // would undo it.
    tef.IniciaTef();
    motor.tef.transacaoAprovada = 0;
}

bool ConfirmaPagamentoTef(MotorVenda& motor)
{
    // Taken and zeroed in one step, so a second call finds nothing to settle. No transaction at
    // all counts as success, which lets sales without a card pass through here.
    const int transacao = std::exchange(motor.tef.transacaoAprovada, 0);
    if (transacao <= 0) return true;
    cTef tef;
    const cTef::Pendencia p = tef.TransacaoPendente();
    if (p.transacao != transacao) return true;                           // settled already
    if (!pagamentoGravado(p, motor.cfg.numeroEcf)) return false;          // the next start undoes it
    const bool ok = tef.ConfirmaTransacao(transacao);
    ::fiscal::CriaLogCupom(agora() + QStringLiteral(" TEF: N.Cupom=") + QString::number(p.cupom) +
                           QStringLiteral(" - Confirmacao Transacao=") + QString::number(transacao) +
                           QStringLiteral(" - Retorno=") + logico(ok));
    return ok;
}

void DesfazPagamentoTef(MotorVenda& motor)
{
    // Zeroed before the client is called: whatever the answer, neither this routine nor
    // ConfirmaPagamentoTef will act on this number again.
    const int transacao = std::exchange(motor.tef.transacaoAprovada, 0);
    if (transacao <= 0) return;
    cTef tef;
    const bool ok = tef.DesfazTransacao(transacao);
    ::fiscal::CriaLogCupom(agora() + QStringLiteral(" TEF: N.Cupom=") + QString::number(motor.cupom.numero) +
                           QStringLiteral(" - Desfaz Transacao=") + QString::number(transacao) +
                           QStringLiteral(" - Retorno=") + logico(ok));
}

// --- The request at closing -------------------------------------------------------------------

namespace {

struct Rede {
    int forma;
    const char* nome;
    bool cheque;
};
// TecBan appears twice, as form 6 for cards and form 7 for cheques. Form 8 is absent on purpose of
// the lookup: SolicitaPagamentoTef sends it by its own call, with the coupon's items instead of a
// network name.
const Rede kRedes[] = {{4, "Outras", false},     {6, "TecBan", false},          {7, "TecBan", true},
                       {9, "SMARTEF", false},    {10, "SUPERTEF", false},       {11, "HIPERTEF", false},
                       {12, "PAGCARD", false},   {13, "CHEQUEREDECARD", true},  {14, "TEFNEUS", false},
                       {15, "GODCARD", false},   {17, "TEFVARNETO", false}};

}  // namespace

QString RedeTefDaForma(int forma)
{
    for (const Rede& r : kRedes)
        if (r.forma == forma) return QString::fromLatin1(r.nome);
    // Also the answer for form 8, so an empty name does not by itself mean that the form bypasses
    // the TEF client.
    return {};
}

bool SolicitaPagamentoTef(MotorVenda& m, FechamentoCupom& f)
{
    const bool manual = m.pol().manual;
    const int numero = m.cupom.numero;
    if (!manual) LogPedidoTef(numero, f.textoRecebido, f.textoFormaPagamento);
    // Kept beyond this call: it is the amount IdentificaCartaoTef reports and
    // AtualizaTabelaCartaoCredito books.
    m.tef.valorVenda = ConverteValor(f.textoCompra);
    // Cleared before asking, so that a refusal cannot leave an older number to be confirmed or
    // undone in its place.
    m.tef.transacaoAprovada = 0;
    const int transacao = NovaIdentificacaoTef();
    // Only -1 means approved. A payment form that is neither 8 nor in kRedes makes no client call,
    // leaves the 0 and ends as a refusal.
    int resposta = 0;

    // A difference is shown to the operator but does not stop the request, which goes on with the
    // number of m.cupom.
    const int numeroLinhas = m.linha().NumeroCupom;
    if (numeroLinhas > 0 && numeroLinhas != numero)
        MsgBox(QStringLiteral("ERRO DO NUMERO DO CUPOM:") + QString::number(numeroLinhas) + QStringLiteral(" <> ") +
                   QString::number(numero),
               kvt::ui::vbOKOnly);

    if (!manual && f.observacao2.isEmpty() && !f.placa.isEmpty()) {
        // A form of fixed columns: the plate, up to 8 characters, goes in from position 8, and the
        // mileage, up to 12, from position 36. As many characters are replaced as are put in, so
        // the plate does not shift the mileage.
        QString modelo = QStringLiteral("PLACA.:             KILOMETRAGEM..:             ");
        const QString placa = f.placa.left(8), km = f.kilometragem.left(12);
        modelo.replace(8, placa.size(), placa);
        modelo.replace(36, km.size(), km);
        f.observacao2 = modelo;
    }
    QString comprovante = f.prefixoImpostos + f.observacao2;
    const QString linhaFuncionario = LinhaFuncionarioTef(m.operador.codigo, m.operador.nome);
    const bool cartaoDesconto = !manual && f.valorCartaoDesconto > Currency();

    {
        // The braces end the client's life before the refusal message opens, so it is not held
        // while the operator reads.
        cTef tef;
        if (f.formaPagamento == 8) {
            MontaItensCupom(m, numero, m.cupom.data);
            tef.PagamentoItens(transacao, numero, f.textoRecebido, f.textoDesconto, gParametroTef, m.tef.itensCupom,
                               m.cfg.flagTef, m.cfg.numeroTef, m.tef.contadorNaoFiscal, f.cpf, f.nomeCliente,
                               f.observacao, comprovante, m.cfg.linhasEntreCv, linhaFuncionario, resposta);
        } else {
            for (const Rede& r : kRedes) {
                if (r.forma != f.formaPagamento) continue;
                // Changed as a local copy, leaving the closing's own text as it was should another
                // payment form be tried.
                QString observacao = f.observacao;
                if (r.forma == 17) {
                    // Done before the fuel items are appended below, so they reach the receipt
                    // text but not this observation.
                    if (!manual) observacao = comprovante + f.observacao;
                    comprovante += QStringLiteral("\r\n") + SqlItensCombustivelCupom(m);
                }
                tef.Pagamento(transacao, numero, f.textoRecebido, f.textoDesconto, gParametroTef,
                              QString::fromLatin1(r.nome), r.cheque, f.cpf, f.nomeCliente, observacao, comprovante,
                              m.cfg.linhasEntreCv, linhaFuncionario, cartaoDesconto, resposta);
                break;
            }
        }
        if (!manual)
            ::fiscal::CriaLogCupom(agora() + QStringLiteral(" TEF: N.Cupom=") + QString::number(numero) +
                                   QStringLiteral(" - Retorno lRespostaTEF=") + logico(resposta == -1));
        // The network's answer, which the printer check below can still turn down; `resposta` is
        // kept apart so that such an approval can be undone.
        bool aprovada = resposta == -1;
        if (m.ecf.marca == MarcaEcf::Quick) {
            // An approval stands only if the printer answers with a state other than 2. No answer
            // counts against it, since the state is then unknown.
            const QString estado = EcfQuickLeRegistrador(QStringLiteral("EstadoFiscal"), QStringLiteral("Long"));
            if (aprovada && (estado.isEmpty() || estado == u"2")) aprovada = false;
            const QString agoraEstado = EcfQuickLeRegistrador(QStringLiteral("EstadoFiscal"), QStringLiteral("Long"));
            // The client ended the coupon itself, so the closing will print no closing message: the
            // one it would print goes into the client's card receipt before that is ended.
            if (aprovada && agoraEstado == u"64") {
                const QString mensagem = MensagemFechamentoQuick(m, f);
                if (!mensagem.isEmpty()) EcfQuickImprimeTexto(mensagem);
            }
            // Done for refusals as well, so a document the client left open does not stay open on
            // the printer.
            if (agoraEstado == u"32" || agoraEstado == u"64") EcfQuickEncerraDocumento(QStringLiteral("0"), QStringLiteral("Gerencial"));
        }
        m.tef.ultimaResposta = aprovada;
        if (aprovada) {
            // From here the caller owes the transaction a settlement, by ConfirmaPagamentoTef once
            // the payment is written or by DesfazPagamentoTef.
            m.tef.transacaoAprovada = transacao;
            return true;
        }
        // A network approval the printer's state refuses is undone at once.
        if (resposta == -1) tef.DesfazTransacao(transacao);
    }
    // Optional, switched by a company parameter. A client that left no reply file leaves nothing
    // to copy.
    if (!manual && kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("TefGuardaRespostaRecusada")) &&
        QFile::exists(arquivoResposta()))
        copiaRespostaTtf(nomeCopiaTtf(kvt::clock::now()));
    MsgBox(QStringLiteral("Selecione outra forma de pagamento!"), kvt::ui::vbInformation,
           QStringLiteral("Forma de Pagamento Temporariamente Não Aceita!"));
    return false;
}

// --- The card of the reply ----------------------------------------------------------------------

bool IdentificaCartaoTef(MotorVenda& m, FechamentoCupom& f)
{
    EstadoTef& t = m.tef;
    const bool manual = m.pol().manual;
    // Zero until a card is found, so the exits that return false leave no code from an earlier
    // sale.
    t.codigoCartao = 0;
    t.nomeCartao.clear();
    const QString valor = valorTexto(t.valorVenda);
    const QString arquivo = arquivoResposta();
    const QString tela = m.pol().formulario;
    try {
        // The header is scanned only when the parameter exists and is switched off. A missing
        // parameter leaves it out, just as one switched on does.
        cParametro par;
        const bool varreCabecalho =
            par.LocalizarCodigo(1, QStringLiteral("CARTAO: DIFERENCIAR CIELO/REDECARD")) && !par.ValorLogico;
        const QString copia = nomeCopiaTtf(kvt::clock::now());
        bool existe = false;
        const QStringList linhas = LeRespostaTef(arquivo, gIdentificacaoTef, &existe);
        // Without a reply file there is nothing to report, so this exit leaves no audit record,
        // unlike the other failures.
        if (!existe) return false;
        if (linhas.isEmpty()) {
            // A reply of another transaction, or one cut short: not this sale's card.
            ::fiscal::CriaLogCupom(agora() + QStringLiteral(" IdentificaCartaoTef: resposta nao corresponde a transacao=") +
                                   QString::number(gIdentificacaoTef));
            GravaAuditoria(1, tela, kOperacaoCartao,
                           QStringLiteral("Cartão Não Integrado: resposta TEF de outra transação Valor: ") + valor);
            return false;
        }
        const bool porRede = kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("CartaoBandeiraPorRede"));
        const CartaoResposta c = IdentificaCartaoResposta(linhas, manual, varreCabecalho, porRede);

        cCartaoCredito cartao;
        // Both texts are required because an empty one would fit any name of the register and pick
        // a wrong card.
        if (!c.nome.isEmpty() && !c.operacao.isEmpty() && localizaCartao(cartao, c.nome, c.operacao, porRede, c.rede))
            t.codigoCartao = cartao.Codigo;
        if (t.codigoCartao < 1) {
            t.codigoCartao = 0;
            GravaAuditoria(1, tela, kOperacaoCartao,
                           QStringLiteral("Cartão Não Integrado: ") + c.nome + QStringLiteral(" Operação: ") + c.operacao +
                               QStringLiteral(" Valor: ") + valor + QStringLiteral(" Linha: ") + QString::number(c.linhasLidas));
            // The original reply is also left in place: it is removed only after a card has been
            // identified.
            copiaRespostaTtf(copia);
            return false;
        }
        // The booking works from these copies in m.tef, so the register is not searched again
        // there.
        t.nomeCartao = cartao.Nome;
        t.taxaCartao = cartao.TaxaAdministracao;
        t.diasVencimentoCartao = cartao.DiasVencimento;
        const QString caminho = kvt::devices::tef_sim::kArquivoResposta;
        ::fiscal::CriaLogCupom(agora() + QStringLiteral(" IntegraCartaoCreditoNoCaixa: 1 lCodigoCartao=") +
                               QString::number(t.codigoCartao) + QStringLiteral(" - xNomeBandeira=") + c.nome +
                               QStringLiteral(" - xNomeArquivo=") + caminho);
        buscaNsuCartaoCredito(m, c.nome, linhas);
        // Asked only when both are empty, because the second search clears the fields first and
        // would lose a value the first one had found.
        if (t.autorizacao.isEmpty() && t.nsu.isEmpty()) buscaDadosCartaoTefVarneto(m, linhas);
        ::fiscal::CriaLogCupom(agora() + QStringLiteral(" IntegraCartaoCreditoNoCaixa: 2"));
        f.cartaoCorreios = !manual && t.cartaoCorreios;
        // Removed once everything needed has been taken from it, so a later sale cannot meet this
        // reply again.
        QFile::remove(arquivo);
        return true;
    } catch (const std::exception& e) {
        // A database error or any other exception ends as an audit record and a plain false; it
        // does not reach the closing.
        GravaAuditoria(1, tela, kOperacaoCartao,
                       QStringLiteral("Cartão Não Integrado: ") + QString::fromUtf8(e.what()) + QStringLiteral(" Valor: ") + valor);
        t.codigoCartao = 0;
        return false;
    }
}

// --- The card sale booked -----------------------------------------------------------------------

void AtualizaTabelaCartaoCredito(MotorVenda& m, const FechamentoCupom& /*f*/, ps::Avisos* fora)
{
    EstadoTef& t = m.tef;
    const bool manual = m.pol().manual;
    ps::Avisos avisos;
    // Hands over the notices when the routine ends, by whichever return or exception. It is
    // declared outside the loop, so each database transaction is finished before a message box can
    // wait for the operator. With `fora` given nothing is shown and the caller receives the
    // notices.
    struct Mostra {
        ps::Avisos& avisos;
        ps::Avisos* fora;
        ~Mostra()
        {
            if (fora) fora->insert(fora->end(), avisos.begin(), avisos.end());
            else ps::MostraAvisos(avisos);
        }
    } mostra{avisos, fora};
    try {
        cMovimentoCupomFiscal& linha = m.linha();
        if (!manual) {
            cProduto produto;
            if (produto.LocalizarCodigo(linha.CodigoProduto)) m.DefineTipoVenda(produto.CodigoGrupo);
        }
        const QString integracaoNome = QStringLiteral("CARTAO ") + t.nomeCartao;
        cIntegracaoCaixa integracao;
        // The cash integration is found by name, "CARTAO " and the card's registered name, so
        // renaming a card without its integration ends the booking here with nothing written.
        if (!integracao.LocalizarCodigo(gEmpresa, integracaoNome)) {
            avisos.push_back({QStringLiteral("Não será possível integrar com o caixa!"), kvt::ui::vbInformation, kIntegridade});
            return;
        }
        // The due date and the NSU are settled before anything is written.
        QDate vencimento = linha.Data.addDays(t.diasVencimentoCartao);
        // A due date given in the reply replaces the one counted from the sale: issued on 10 March
        // with 30 days, the card would otherwise fall due on 9 April.
        if (t.vencimento != u"00:00:00") vencimento = dataVencimento(t.vencimento);
        // Judged by its leading digits but stored whole: "012AB" is kept as it is, while "A12345"
        // and "000000" are stored empty.
        const QString autorizacao = valorInicial(t.autorizacao) > 0 ? t.autorizacao : QString();
        const bool comNsu = valorInicial(t.nsu) > 0;
        QString erroNsu;
        QString nsu;
        try {
            // The error is caught here and held back, because an unusable NSU must stop only the
            // receivable and not the cash entry, which is written first.
            if (comNsu) nsu = nsuInteiro(t.nsu);
        } catch (const std::exception& e) {
            erroNsu = QString::fromUtf8(e.what());
        }

        // Repeated only when the entry number turns out to be taken. Every other outcome leaves
        // the loop, and each attempt has its own database transaction.
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            kvt::db::Transacao tr(*gConexao);
            cMovimentoCartaoCredito mov;
            // Set before the number is reserved, as entry numbers are told apart by company, date
            // and period; the collision check below searches by the same three.
            mov.Empresa = gEmpresa;
            mov.DataEmissao = linha.Data;
            mov.Periodo = linha.Periodo;
            // Taken with the cards' writes held: the cash entry names it before the card is written.
            const int lancamento = mov.ReservaProximoLancamento();
            if (lancamento <= 0) {
                tr.Cancela();
                avisos.push_back({QStringLiteral("Não foi possível integrar no caixa!"), kvt::ui::vbInformation, kIntegridadeX});
                break;
            }
            ps::LancamentoCaixa l;
            l.data = linha.Data;
            l.periodo = linha.Periodo.trimmed().toInt();
            l.tipo = QStringLiteral("CartaoCredito");
            l.linha = &linha;
            l.codigoCartao = t.codigoCartao;
            l.nomeCartao = t.nomeCartao;
            l.diasVencimentoCartao = t.diasVencimentoCartao;
            l.valorCartao = t.valorVenda;
            l.numeroCartao = lancamento;
            // Kept apart so that, when the entry fails, its own notices come before the general
            // one.
            ps::Avisos dosLancamentos;
            const int movimentoCaixa = ps::IncluiMovimentoCaixa(m.contextoPostagens(), l, &dosLancamentos);
            if (movimentoCaixa <= 0) {
                // Undone before leaving, so the reserved number is not followed by a receivable
                // without its cash entry.
                tr.Cancela();
                avisos.insert(avisos.end(), dosLancamentos.begin(), dosLancamentos.end());
                avisos.push_back({QStringLiteral("Não foi possível integrar no caixa!"), kvt::ui::vbInformation, kIntegridadeX});
                break;
            }
            avisos.insert(avisos.end(), dosLancamentos.begin(), dosLancamentos.end());
            cTaxaCartao taxa;
            // A card without a rate of its own is still booked, with the administration rate of
            // the card register and a notice.
            if (!taxa.LocalizarCodigo(gEmpresa, t.codigoCartao)) {
                taxa.TaxaAdministracao = t.taxaCartao;
                avisos.push_back({QStringLiteral("Taxa de Adm de Cartão de crédito não cadastrada."), kvt::ui::vbInformation,
                                  kIntegridadeX});
            }
            if (!erroNsu.isEmpty()) {
                // The cash entry stays; the receivable cannot be written with this NSU.
                tr.Confirma();
                CriaLogCupom(QStringLiteral("Erro AtualizaTabelaCartaoCredito: Erro=") + erroNsu);
                break;
            }
            mov.Empresa = gEmpresa;
            mov.DataEmissao = linha.Data;
            mov.Periodo = linha.Periodo;
            mov.TipoMovimento = linha.TipoMovimento;
            mov.NumeroLancamento = lancamento;
            mov.CodigoCartao = t.codigoCartao;
            mov.DataVencimento = vencimento;
            mov.Valor = t.valorVenda;
            mov.NumeroCartao = 1;
            mov.Documento = QStringLiteral("E.C.F. ") + Format(linha.NumeroCupom, QStringLiteral("###,##0"));
            // Ties the receivable to its cash entry, which carries this card's entry number in
            // turn. This is why both must be written under the same number.
            mov.NumeroMovimentoCaixa = movimentoCaixa;
            mov.TaxaAdministracao = taxa.TaxaAdministracao;
            mov.Ilha = manual ? m.cfg.ilha : 1;
            mov.CodigoEcf = m.cfg.numeroEcf;
            mov.Autorizacao = autorizacao;
            mov.NSU = nsu;
            const bool incluido = kvt::db::EmPasso(*gConexao, [&] { return mov.Incluir(); });
            if (!incluido) {
                cMovimentoCartaoCredito outro;
                // Tells a taken number from any other failure. Only when a record already stands
                // under this number is the attempt worth repeating.
                if (outro.LocalizarCodigo(gEmpresa, linha.Data, linha.Periodo, lancamento)) {
                    // Another till took the entry number: both postings again under the next one.
                    tr.Cancela();
                    // The next attempt posts the cash entry again and collects its notices anew;
                    // kept, they would be shown twice.
                    avisos.clear();
                    continue;
                }
                // No second attempt here: the routine goes on to confirm, so the cash entry stays
                // even though the receivable is missing.
                avisos.push_back({QStringLiteral("Não foi possível incluir Cartão de Crédito"), kvt::ui::vbInformation,
                                  kIntegridadeX});
            }
            if (!tr.Confirma())
                avisos.push_back({QStringLiteral("Não foi possível integrar no caixa!"), kvt::ui::vbInformation, kIntegridadeX});
            break;
        }
    } catch (const std::exception& e) {
        // Errors are logged and not passed on, so a booking that fails does not interrupt the sale
        // that called it.
        CriaLogCupom(QStringLiteral("Erro AtualizaTabelaCartaoCredito: Erro=") + QString::fromUtf8(e.what()));
    }
}

}  // namespace kvt::pos

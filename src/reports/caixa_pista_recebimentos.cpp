/*
 * Writes the receipt sections of a cash report into a text script: fuelling notes, settled and
 * returned cheques, island expenses and trade bills. leTotais has to run first, and once: it reads
 * the bills and both kinds of cheque in a single query, splits the rows into three recordsets and
 * sums them. emite then writes the sections the selection asks for, taking bills and cheques from
 * those recordsets and reading notes and expenses itself. The sections share one line counter, so
 * each continues where the last ended and calls novaPagina_ when the page is full. With omite set,
 * bills and cheques are neither read nor written.
 */
#include "reports/caixa_pista_recebimentos.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QStringList>
#include <map>
#include <tuple>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

QString valorRecebimento(Currency v) { return Format(v, QStringLiteral("##,###,##0.00")); }
// A missing date gives an empty text, which leaves its cell blank.
QString dataRecebimento(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The conditions of a section on its table: the company, the date and the shift ranges (a shift
// kept as text compared as text), and the employee's own shifts where they are asked for.
struct CondicaoRecebimento {
    // Begins with " WHERE", so it goes straight after the FROM list, and further conditions are
    // appended with AND. The values in p stand in the order of the question marks here; a caller
    // that adds a mark at the end adds its value at the end too.
    QString sql;
    kvt::db::Params p;
};

// Builds the filter for table t, prefixing each column with the table's name because the callers
// join other tables. Both ranges include their ends. The shift bounds are passed as texts or as
// numbers to agree with the column's type, since PostgreSQL does not compare a text column with a
// number.
CondicaoRecebimento condicaoRecebimento(const SelecaoRecebimentos& s, const QString& t, const QString& colunaData, const QString& colunaPeriodo,
                  bool periodoTexto)
{
    CondicaoRecebimento c;
    c.sql = QStringLiteral(" WHERE %1.Empresa = ? AND %1.%2 BETWEEN ? AND ? AND %1.%3 BETWEEN ? AND ?")
                .arg(t, colunaData, colunaPeriodo);
    c.p = {s.empresa, s.inicial, s.final};
    if (periodoTexto) {
        c.p.push_back(QString::number(s.periodoI));
        c.p.push_back(QString::number(s.periodoF));
    } else {
        c.p.push_back(s.periodoI);
        c.p.push_back(s.periodoF);
    }
    // Keeps only rows whose date and shift match a cash opening of this employee in the company.
    // EXISTS is used instead of a join so that two openings for the same date and shift do not
    // list, and sum, a receipt twice.
    if (s.listaFuncionario) {
        // The opening's shift is a number, so against a text column it is cast to text, and the
        // column is trimmed so that padding blanks do not prevent the match: 2 becomes '2' and
        // equals '2 '.
        const QString periodo = periodoTexto ? QStringLiteral("CAST(ac.Periodo AS VARCHAR(5)) = TRIM(%1.%2)")
                                             : QStringLiteral("ac.Periodo = %1.%2");
        c.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM AberturaCaixa ac WHERE ac.Empresa = ?"
                                " AND ac.[Codigo do Funcionario] = ? AND ac.[Data Abertura] BETWEEN ? AND ?"
                                " AND ac.[Data Abertura] = %1.%2 AND ")
                     .arg(t, colunaData) +
                 periodo.arg(t, colunaPeriodo) + u')';
        // Company and dates are passed a second time because the subquery has question marks of
        // its own, which come after the five of the outer conditions.
        c.p.push_back(s.empresa);
        c.p.push_back(s.funcionario);
        c.p.push_back(s.inicial);
        c.p.push_back(s.final);
    }
    return c;
}

// Notes and cheques share this 80-column row, with borders at columns 1, 9, 51, 64 and 80. The
// column numbers used when the lines are filled are positions in it.
const QString kModeloNota = QStringLiteral("|       |                                         |            |               |");
const QString kReguaNota = QStringLiteral("+-------+-----------------------------------------+------------+---------------+");
const QString kFechoNota = QStringLiteral("+-------+-- Varneto Informatica ------------------+------------+---------------+");
const QString kReguaDuplicata = QStringLiteral("+-------+------------------------------------------------+--------+------------+");
const QString kReguaDespesa = QStringLiteral(
    "+------------------------------------------+---------------+------------+------------+--------------------------------------------------+");

// Lays the banner over the rule from the given column, so the line keeps the rule's length.
QString comBannerRecebimento(const QString& regua, int coluna)
{
    return LinhaModelo(regua).escreve(coluna, QStringLiteral(" Varneto Informatica "));
}

}  // namespace

// The line counter is taken by reference, so the count goes on from what the caller has already
// written. novaPagina must bring it down again; if it stayed above a section's limit, the next row
// would break the page once more.
RecebimentosCaixaPista::RecebimentosCaixaPista(const SelecaoRecebimentos& s, kvt::shell::RoteiroTexto& r, int& linhas,
                                               std::function<void()> novaPagina)
    : s_(s), r_(r), linhas_(linhas), novaPagina_(std::move(novaPagina))
{
}

// The normal way to write a line, as it keeps the counter true. Code that writes through r_
// directly must add its lines itself, as duplicatas does; the closing rule before a page break is
// left uncounted because a new page follows.
void RecebimentosCaixaPista::linha(const QString& texto)
{
    r_.cabecalho(texto);
    ++linhas_;
}

// Fills the three recordsets and their totals for emite. The totals are added to, not set, so a
// second call on the same object would count the receipts twice.
void RecebimentosCaixaPista::leTotais()
{
    if (s_.omite) return;
    // The three readings in one statement: a row has its part's number (column 1) and that part's
    // own columns, the others' NULL; sorted by the part, then by its order's columns (the other
    // parts' ones, NULL in its rows, leave that order as it is).
    struct Parte {
        // colunas holds the SQL expressions and nomes the field names the rows are kept under. The
        // two lists must have the same length and order, since values are copied by position and
        // later looked up by name.
        QString tabela, colunaPeriodo;
        bool periodoTexto;
        QStringList colunas, nomes;
        QString outra, junta;  // the table joined, and its condition
        QList<int> ordem;  // the part's columns its order takes, from its first (0)
        // The recordset that receives this part's rows.
        kvt::db::Recordset* rs;
    };
    // A part's position here is its number in the query and decides which recordset its rows go
    // to. The bills' [Valor Pago] is kept as "Valor Pago Dinheiro", the name under which the
    // totals and duplicatas look it up. Only the bills join Cliente, for the name, so a bill whose
    // client does not exist is left out.
    Parte partes[] = {
        {QStringLiteral("Baixa_Duplicata_Receber"), QStringLiteral("Periodo"), false,
         {QStringLiteral("[Numero do Documento]"), QStringLiteral("[Codigo do Cliente]"), QStringLiteral("Cliente.[Razao Social]"),
          QStringLiteral("[Data do Periodo Inicial]"), QStringLiteral("[Data do Periodo Final]"), QStringLiteral("[Data do Vencimento]"),
          QStringLiteral("[Valor do Vencimento]"), QStringLiteral("[Data do Pagamento]"), QStringLiteral("Periodo"),
          QStringLiteral("[Valor Pago]"), QStringLiteral("[Valor Pago Cheque Vista]"), QStringLiteral("[Valor Pago Cheque PRAZO]")},
         {QStringLiteral("Numero do Documento"), QStringLiteral("Codigo do Cliente"), QStringLiteral("Razao Social"),
          QStringLiteral("Data do Periodo Inicial"), QStringLiteral("Data do Periodo Final"), QStringLiteral("Data do Vencimento"),
          QStringLiteral("Valor do Vencimento"), QStringLiteral("Data do Pagamento"), QStringLiteral("Periodo"),
          QStringLiteral("Valor Pago Dinheiro"), QStringLiteral("Valor Pago Cheque Vista"), QStringLiteral("Valor Pago Cheque PRAZO")},
         QStringLiteral(", Cliente"), QStringLiteral(" AND Cliente.Codigo = Baixa_Duplicata_Receber.[Codigo do Cliente]"), {2, 7, 5, 0},
         &duplicatasRs_},
        {QStringLiteral("Baixa_Cheque"), QStringLiteral("[Periodo do Pagamento]"), false,
         {QStringLiteral("Emitente"), QStringLiteral("[Numero do Cheque]"), QStringLiteral("Valor"), QStringLiteral("[Data do Vencimento]"),
          QStringLiteral("[Data do Pagamento]"), QStringLiteral("[Periodo do Pagamento]")},
         {QStringLiteral("Emitente"), QStringLiteral("Numero do Cheque"), QStringLiteral("Valor"), QStringLiteral("Data do Vencimento"),
          QStringLiteral("Data do Pagamento"), QStringLiteral("Periodo do Pagamento")},
         QString(), QString(), {0, 1, 3, 4, 5}, &chequesRs_},
        {QStringLiteral("Baixa_Cheque_Devolvido"), QStringLiteral("Periodo"), true,
         {QStringLiteral("Emitente"), QStringLiteral("[Numero do Cheque]"), QStringLiteral("[Data do Vencimento]"),
          QStringLiteral("[Data do Pagamento]"), QStringLiteral("Periodo"), QStringLiteral("[Valor Pago Dinheiro]"),
          QStringLiteral("[Valor Pago Cheque a Vista]"), QStringLiteral("[Valor Pago Cheque a Prazo]")},
         {QStringLiteral("Emitente"), QStringLiteral("Numero do Cheque"), QStringLiteral("Data do Vencimento"),
          QStringLiteral("Data do Pagamento"), QStringLiteral("Periodo"), QStringLiteral("Valor Pago Dinheiro"),
          QStringLiteral("Valor Pago Cheque a Vista"), QStringLiteral("Valor Pago Cheque a Prazo")},
         QString(), QString(), {0, 1, 2, 3, 4}, &devolvidosRs_},
    };
    // Every column named with its table.
    for (Parte& parte : partes)
        for (QString& coluna : parte.colunas)
            if (!coluna.contains(u'.')) coluna = parte.tabela + u'.' + coluna;
    // A first part of no rows gives every column its table's type (PostgreSQL takes a column the
    // parts before it leave NULL as text).
    QStringList tipos{QStringLiteral("-1")}, tabelas;
    // The type row needs all three tables in its FROM, and Cliente besides for the name column.
    // That is why columns had to carry their table: Periodo and Emitente, among others, belong to
    // more than one of them.
    for (const Parte& parte : partes) {
        tipos << parte.colunas;
        tabelas << parte.tabela;
    }
    QString sql = QStringLiteral("SELECT ") + tipos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  tabelas.join(QStringLiteral(", ")) + QStringLiteral(", Cliente WHERE 1 = 0");
    kvt::db::Params p;
    QStringList ordem;
    int antes = 0;
    // Leaves out the part number: 12 columns of bills, 6 of settled cheques and 8 of returned ones
    // make 26, and each SELECT of the union has 27.
    const int total = int(tipos.size()) - 1;
    // Each part puts NULL before and after its own columns, so that all have the same width.
    // Settled cheques, for example, have 12 NULLs, their 6 columns and 8 NULLs.
    for (int n = 0; n < 3; ++n) {
        const Parte& parte = partes[n];
        const CondicaoRecebimento c = condicaoRecebimento(s_, parte.tabela, QStringLiteral("[Data do Pagamento]"), parte.colunaPeriodo,
                                                          parte.periodoTexto);
        QStringList colunas{QString::number(n)};
        for (int i = 0; i < antes; ++i) colunas << QStringLiteral("NULL");
        colunas << parte.colunas;
        for (int i = antes + int(parte.colunas.size()); i < total; ++i) colunas << QStringLiteral("NULL");
        sql += QStringLiteral(" UNION ALL SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + parte.tabela +
               parte.outra + c.sql + parte.junta;
        // Values are joined in the order of the parts, the same as their SELECTs in the text. The
        // join condition added after c.sql has no question mark, so it does not disturb that
        // order.
        p.insert(p.end(), c.p.begin(), c.p.end());
        // ORDER BY positions count from 1 and the part number takes the first, hence the 2. The
        // bills' {2, 7, 5, 0} become 4, 9, 7, 2: client name, payment date, due date, document.
        // The settled cheques' column 0, after the 12 of the bills, becomes 14.
        for (int i : parte.ordem) ordem << QString::number(2 + antes + i);
        antes += int(parte.colunas.size());
    }
    sql += QStringLiteral(" ORDER BY 1, ") + ordem.join(QStringLiteral(", "));
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql, p);
    // Counted from 0, as the recordset does, with column 0 being the part number. The parts begin
    // at 1, 13 and 19.
    int inicio[3] = {1, 0, 0};  // the first column of each part in the rows
    for (int n = 1; n < 3; ++n) inicio[n] = inicio[n - 1] + int(partes[n - 1].colunas.size());
    // Field names are set before the rows are spread out, so a part that finds no rows still has
    // its columns.
    for (const Parte& parte : partes) parte.rs->setColumns(parte.nomes);
    for (int i = 0; i < rs.count(); ++i) {
        const int n = rs.at(i, 0).toInt();
        // A number outside 0 to 2 has no recordset, and would index past the arrays.
        if (n < 0 || n > 2) continue;
        partes[n].rs->appendRow(int(partes[n].colunas.size()), [&](int c) { return rs.at(i, inicio[n] + c); });
    }
    for (Parte& parte : partes) parte.rs->moveFirst();
    // What was received for a bill is the sum of its three ways of payment, not its due value.
    // Returned cheques are added up in the same way below, while a settled cheque counts at its
    // face value.
    for (int i = 0; i < duplicatasRs_.count(); ++i)
        duplicatas_ += duplicatasRs_.at(i, QStringLiteral("Valor Pago Dinheiro")).toCurrency() +
                       duplicatasRs_.at(i, QStringLiteral("Valor Pago Cheque Vista")).toCurrency() +
                       duplicatasRs_.at(i, QStringLiteral("Valor Pago Cheque PRAZO")).toCurrency();
    for (int i = 0; i < chequesRs_.count(); ++i) cheques_ += chequesRs_.at(i, QStringLiteral("Valor")).toCurrency();
    for (int i = 0; i < devolvidosRs_.count(); ++i)
        devolvidos_ += devolvidosRs_.at(i, QStringLiteral("Valor Pago Dinheiro")).toCurrency() +
                       devolvidosRs_.at(i, QStringLiteral("Valor Pago Cheque a Vista")).toCurrency() +
                       devolvidosRs_.at(i, QStringLiteral("Valor Pago Cheque a Prazo")).toCurrency();
}

// The order of the calls is the order on paper and also decides where pages break, because the
// counter runs through all of them. Both cheque sections depend on notas as well as on omite; the
// bills depend on omite alone.
void RecebimentosCaixaPista::emite()
{
    if (s_.notas) {
        notas();
        if (!s_.omite) {
            cheques(chequesRs_, QStringLiteral("|                              ** TOTAL DE CHEQUES BAIXADOS    |               |"), cheques_);
            cheques(devolvidosRs_, QStringLiteral("|                   ** TOTAL DE CHEQUES DEVOLVIDOS BAIXADOS    |               |"),
                    devolvidos_);
        }
    }
    if (s_.despesas) despesas();
    if (!s_.omite) duplicatas();
}

// --- Fuelling notes: the open ones with their heading, the settled ones after them ("BX "), one
// net total for both.
void RecebimentosCaixaPista::notas()
{
    // A note's lines summed per note; the discount of each line rounded to the cent before the sum.
    struct Nota {
        // The day is part of what separates one note from another but is not kept here, as it is
        // not printed.
        qint64 cliente = 0;
        QString nome;
        qint64 numero = 0;
        Currency total, desconto, quantidade, unitario;
    };
    // Reads one of the two note tables, which have the same columns, and folds its lines into
    // notes. The shift and the cash type are compared as text.
    auto le = [&](const QString& t) {
        CondicaoRecebimento c = condicaoRecebimento(s_, t, QStringLiteral("[Data do Abastecimento]"), QStringLiteral("Periodo"), true);
        if (s_.tipoCaixa > 0) {
            c.sql += QStringLiteral(" AND %1.[Tipo do Movimento] = ?").arg(t);
            c.p.push_back(QString::number(s_.tipoCaixa));
        }
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT %1.[Codigo do Cliente] AS Cliente, Cliente.[Razao Social] AS NomeCliente,"
                           " %1.[Data do Abastecimento] AS Dia, %1.[Numero da Nota] AS Nota, %1.[Valor Total] AS Total,"
                           " %1.[Valor Desconto Unitario] AS DescontoUnitario, %1.Quantidade AS Quantidade,"
                           " %1.[Valor Unitario] AS Unitario FROM %1, Cliente")
                    .arg(t) +
                c.sql +
                QStringLiteral(" AND Cliente.Codigo = %1.[Codigo do Cliente]"
                               " ORDER BY Cliente.[Razao Social], %1.[Data do Abastecimento], %1.[Numero da Nota], %1.[Codigo do Cliente]")
                    .arg(t),
            c.p);
        std::vector<Nota> notas;
        std::tuple<QString, QDate, qint64, qint64> chave;
        for (int i = 0; i < rs.count(); ++i) {
            const qint64 cliente = rs.at(i, QStringLiteral("Cliente")).toInt64();
            const QString nome = rs.at(i, QStringLiteral("NomeCliente")).toString();
            const QDate dia = rs.at(i, QStringLiteral("Dia")).toDate();
            const qint64 numero = rs.at(i, QStringLiteral("Nota")).toInt64();
            const auto esta = std::make_tuple(nome, dia, numero, cliente);
            // Lines of a note arrive together because the query sorts by the same four values that
            // form the key. Changing the ORDER BY alone would split a note in several. The
            // client's code is in the key so that two clients with the same name, day and note
            // number stay apart.
            if (notas.empty() || esta != chave) {
                chave = esta;
                notas.push_back({cliente, nome, numero, {}, {}, {}, {}});
            }
            Nota& n = notas.back();
            const Currency q = rs.at(i, QStringLiteral("Quantidade")).toCurrency();
            n.total += rs.at(i, QStringLiteral("Total")).toCurrency();
            // Rounding each line can differ from rounding the sum. Two lines of 20.10 units at a
            // discount of 0.05 give 1.005 each, rounded to 1.01, so the note's discount is 2.02;
            // rounding the sum of 2.01 would give a cent less.
            n.desconto += (rs.at(i, QStringLiteral("DescontoUnitario")).toCurrency() * q).round(2, kvt::Rounding::HalfAwayFromZero);
            n.quantidade += q;
            // Keeps the highest unit price among the lines, which the check on open notes
            // multiplies by the whole quantity.
            n.unitario = std::max(n.unitario, rs.at(i, QStringLiteral("Unitario")).toCurrency());
        }
        return notas;
    };
    const auto abertas = le(QStringLiteral("Movimento_Nota_Abastecimento"));
    const auto baixadas = le(QStringLiteral("Baixa_Nota_Abastecimento"));

    auto cabecalhoNotas = [&] {
        linha(kReguaNota);
        linha(QStringLiteral("|CÓDIGO | RAZÃO SOCIAL                            |   NUMERO   | VALOR DA NOTA |"));
        linha(QStringLiteral("|CLIENTE|                                         |  DA  NOTA  |    LÍQUIDO    |"));
        linha(kReguaNota);
    };
    // Closes the table, starts a page and repeats the column heading. With a limit of 61, a note
    // is still written when 61 lines are counted, and the page is changed first when there are 62.
    auto quebra = [&](int limite, bool maiorOuIgual) {
        if (maiorOuIgual ? linhas_ < limite : linhas_ <= limite) return;
        r_.cabecalho(kFechoNota);
        r_.diretiva(QStringLiteral("@@Printer.NewPage"));
        novaPagina_();
        cabecalhoNotas();
    };
    Currency total;
    // Prints the note's value less its discount and adds the same amount to the total. Every note
    // of either kind has to go through here to be in that total.
    auto escreve = [&](const Nota& n, const QString& nome) {
        const Currency liquido = n.total - n.desconto;
        linha(LinhaModelo(kModeloNota)
                  .direita(7, Format(n.cliente, QStringLiteral("##,##0")))
                  .escreve(10, nome, 40)
                  .direita(61, Format(n.numero, QStringLiteral("######,##0")))
                  .direita(78, valorRecebimento(liquido)));
        total += liquido;
    };
    // The heading belongs to the open notes: when there are none, the settled ones are written
    // without it until a page break brings it in. It is not begun at 60 lines or more, so that it
    // does not end up at the foot of a page without notes.
    if (!abertas.empty()) {
        if (linhas_ >= 60) {
            r_.cabecalho(kFechoNota);
            r_.diretiva(QStringLiteral("@@Printer.NewPage"));
            novaPagina_();
        }
        cabecalhoNotas();
        for (const Nota& n : abertas) {
            quebra(61, false);
            escreve(n, n.nome);
            // Quantity at the highest unit price is the most the lines should come to. When the
            // note's total exceeds it by more than the tolerance, a warning follows the note; the
            // figure shown is calculated less total, hence negative. The note's own line and the
            // total are not changed.
            const Currency calculado = n.quantidade * n.unitario;
            if (n.total - calculado > Currency::fromRaw(300))
                linha(QStringLiteral(" ** PROBLEMA NA GERAÇÃO DE DESCONTO NA NOTA ACIMA. FAVOR ALTERA-LA. - ") +
                      valorRecebimento(calculado - n.total));
        }
    }
    for (const Nota& n : baixadas) {
        quebra(64, false);
        // The mark takes 3 characters, so the name is cut to 37 to fill the same 40 columns as an
        // open note's.
        escreve(n, QStringLiteral("BX ") + n.nome.left(37));
    }
    // Written even when neither table has notes, with a total of zero.
    linha(kReguaNota);
    linha(LinhaModelo(QStringLiteral("|       |                                         |   ** TOTAL |               |")).direita(78, valorRecebimento(total)));
    linha(kReguaNota);
}

// --- Cheques settled and returned cheques settled, from the rows the receipt readings kept.
void RecebimentosCaixaPista::cheques(const kvt::db::Recordset& rs, const QString& rotuloTotal, Currency total)
{
    // Without rows the section is left out altogether, heading and total included.
    if (rs.count() == 0) return;
    auto cabecalhoCheques = [&] {
        linha(kReguaNota);
        linha(QStringLiteral("|NUM.CH.| EMITENTE                                | DATA VENC. |     VALOR     |"));
        linha(kReguaNota);
    };
    if (linhas_ >= 60) {
        r_.cabecalho(comBannerRecebimento(kReguaDuplicata, 11));
        r_.diretiva(QStringLiteral("@@Printer.NewPage"));
        novaPagina_();
    }
    cabecalhoCheques();
    // The two kinds of cheque are told apart by their fields: only the returned ones carry the
    // amounts paid. Renaming that field in leTotais would send returned cheques to the "Valor"
    // branch, a field they do not have.
    const bool devolvido = rs.hasField(QStringLiteral("Valor Pago Dinheiro"));
    for (int i = 0; i < rs.count(); ++i) {
        // Tested before each row: at 64 lines one more cheque is written, at 65 the page is closed
        // first and the heading repeated. The total lines after the loop are not tested.
        if (linhas_ > 64) {
            r_.cabecalho(kFechoNota);
            r_.diretiva(QStringLiteral("@@Printer.NewPage"));
            novaPagina_();
            cabecalhoCheques();
        }
        const Currency v = devolvido ? rs.at(i, QStringLiteral("Valor Pago Dinheiro")).toCurrency() +
                                           rs.at(i, QStringLiteral("Valor Pago Cheque a Vista")).toCurrency() +
                                           rs.at(i, QStringLiteral("Valor Pago Cheque a Prazo")).toCurrency()
                                     : rs.at(i, QStringLiteral("Valor")).toCurrency();
        linha(LinhaModelo(kModeloNota)
                  .escreve(3, rs.at(i, QStringLiteral("Numero do Cheque")).toString(), 6)
                  .escreve(11, rs.at(i, QStringLiteral("Emitente")).toString(), 40)
                  .escreve(53, dataRecebimento(rs.at(i, QStringLiteral("Data do Vencimento")).toDate()), 10)
                  .direita(78, valorRecebimento(v)));
    }
    linha(kReguaNota);
    // The total comes from leTotais, which adds the same fields as the rows above. A change to how
    // a row's value is reached has to be made in both places.
    linha(LinhaModelo(rotuloTotal).direita(78, valorRecebimento(total)));
    linha(QStringLiteral("+--------------------------------------------------------------+---------------+"));
}

// --- Cash expenses of the islands, in the 137-column font.
void RecebimentosCaixaPista::despesas()
{
    const QString t = QStringLiteral("Movimento_Despesa_Caixa");
    CondicaoRecebimento c = condicaoRecebimento(s_, t, QStringLiteral("[Data do Movimento]"), QStringLiteral("Periodo"), false);
    // The supplier is joined by code within the company, so an expense whose supplier is not
    // registered there is neither listed nor summed.
    c.sql += QStringLiteral(" AND Movimento_Despesa_Caixa.[Numero da Ilha] BETWEEN ? AND ? AND Fornecedor.Empresa = ?"
                            " AND Fornecedor.Codigo = Movimento_Despesa_Caixa.[Codigo do Fornecedor]");
    // These three follow the values already in c.p, including those of the employee's shifts when
    // present, because their conditions were appended at the end.
    c.p.push_back(s_.ilhaI);
    c.p.push_back(s_.ilhaF);
    c.p.push_back(s_.empresa);
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Movimento_Despesa_Caixa.[Codigo do Fornecedor], Movimento_Despesa_Caixa.Valor,"
                       " Movimento_Despesa_Caixa.[Numero do Documento], Movimento_Despesa_Caixa.[Data do Movimento],"
                       " Movimento_Despesa_Caixa.Complemento, Fornecedor.Nome FROM Movimento_Despesa_Caixa, Fornecedor") +
            c.sql +
            QStringLiteral(" ORDER BY Movimento_Despesa_Caixa.[Data do Movimento], Movimento_Despesa_Caixa.[Numero da Ilha],"
                           " Movimento_Despesa_Caixa.Periodo, Movimento_Despesa_Caixa.Registro"),
        c.p);
    if (rs.count() > 0) {
        auto cabecalhoDespesas = [&] {
            // Selected with every heading, so the section goes back to the narrow font after a
            // page break whatever font the new page's head leaves.
            r_.fonte(QStringLiteral("Sans Serif 17cpi"));
            linha(kReguaDespesa);
            linha(QStringLiteral("| NOME DO FORNECEDOR                       |   V A L O R   | NUMERO  DO |  DATA  DA  |"
                                 " COMPLEMENTO                                      |"));
            linha(QStringLiteral("|                                          |               |  DOCUMENTO |   EMISSAO  |"
                                 "                                                  |"));
            linha(kReguaDespesa);
        };
        cabecalhoDespesas();
        const QString modelo = QStringLiteral(
            "|                                          |               |            |            |                                                  |");
        Currency total;
        for (int i = 0; i < rs.count(); ++i) {
            if (linhas_ > 64) {
                r_.cabecalho(LinhaModelo(kReguaDespesa).escreve(5, QStringLiteral(" Varneto Informatica ")));
                r_.diretiva(QStringLiteral("@@Printer.NewPage"));
                novaPagina_();
                cabecalhoDespesas();
            }
            const Currency v = rs.at(i, QStringLiteral("Valor")).toCurrency();
            // Cell positions are those of the 137-column row above: the value ends at column 58,
            // before the border at 60, and the complement takes 40 characters from column 88.
            linha(LinhaModelo(modelo)
                      .escreve(3, rs.at(i, QStringLiteral("Nome")).toString(), 40)
                      .direita(58, valorRecebimento(v))
                      .escreve(62, rs.at(i, QStringLiteral("Numero do Documento")).toString(), 10)
                      .escreve(75, dataRecebimento(rs.at(i, QStringLiteral("Data do Movimento")).toDate()), 10)
                      .escreve(88, rs.at(i, QStringLiteral("Complemento")).toString(), 40));
            total += v;
        }
        linha(kReguaDespesa);
        linha(LinhaModelo(QStringLiteral("|                            ***  TOTAL    |               |"
                                         "                                                                            |"))
                  .direita(58, valorRecebimento(total)));
        linha(kReguaDespesa);
    }
    // Outside the test on purpose of order: the next section always starts in the wide font,
    // whether or not expenses were listed.
    r_.fonte(QStringLiteral("Draft 10cpi"));
}

// --- Trade bills received, three lines a bill, with the parts paid in cash and by cheque.
void RecebimentosCaixaPista::duplicatas()
{
    const kvt::db::Recordset& rs = duplicatasRs_;
    if (rs.count() > 0) {
        auto cabecalhoDuplicatas = [&] {
            linha(kReguaDuplicata);
            linha(QStringLiteral("|CÓDIGO | RAZÃO SOCIAL                                   |NUM.DOC.|    VALOR   |"));
            linha(QStringLiteral("|CLIENTE| DT.INICIAL  DT.  FINAL  DT.VENCIM.    VLR.VENC |RECEB.EM|  RECEBIDO  |"));
            linha(kReguaDuplicata);
        };
        // Unlike the break used for notes, this one does not write the column heading, so each
        // caller writes it afterwards. The check before the first heading can then use it without
        // getting two.
        auto quebra = [&] {
            r_.cabecalho(comBannerRecebimento(kReguaDuplicata, 11));
            r_.diretiva(QStringLiteral("@@Printer.NewPage"));
            novaPagina_();
        };
        if (linhas_ >= 60) quebra();
        cabecalhoDuplicatas();
        const QString modelo = QStringLiteral("|       |                                                |        |            |");
        const QString numero = QStringLiteral("#,###,##0.00");
        Currency dinheiro, vista, prazo, total;
        for (int i = 0; i < rs.count(); ++i) {
            // A bill takes three lines that must stay together. Begun with 61 lines counted it
            // ends at 64; with 62 the page is changed first.
            if (linhas_ > 61) {
                quebra();
                cabecalhoDuplicatas();
            }
            const Currency d = rs.at(i, QStringLiteral("Valor Pago Dinheiro")).toCurrency();
            const Currency v = rs.at(i, QStringLiteral("Valor Pago Cheque Vista")).toCurrency();
            const Currency p = rs.at(i, QStringLiteral("Valor Pago Cheque PRAZO")).toCurrency();
            // Cash, cheque at sight and post-dated cheque together. Payments of 50.00, 30.00 and
            // 20.00 print 100.00 on the bill's first line and go one each to the three partial
            // totals, which therefore always add up to the last one.
            const Currency recebido = d + v + p;
            r_.cabecalho(LinhaModelo(modelo)
                             .direita(7, Format(rs.at(i, QStringLiteral("Codigo do Cliente")).toInt64(), QStringLiteral("##,##0")))
                             .escreve(10, rs.at(i, QStringLiteral("Razao Social")).toString(), 40)
                             .direita(65, Format(rs.at(i, QStringLiteral("Numero do Documento")).toInt64(), QStringLiteral("##,##0")))
                             .direita(79, Format(recebido, numero)));
            const QDate pagamento = rs.at(i, QStringLiteral("Data do Pagamento")).toDate();
            r_.cabecalho(LinhaModelo(modelo)
                             .escreve(11, dataRecebimento(rs.at(i, QStringLiteral("Data do Periodo Inicial")).toDate()), 10)
                             .escreve(23, dataRecebimento(rs.at(i, QStringLiteral("Data do Periodo Final")).toDate()), 10)
                             .escreve(35, dataRecebimento(rs.at(i, QStringLiteral("Data do Vencimento")).toDate()), 10)
                             .direita(57, Format(rs.at(i, QStringLiteral("Valor do Vencimento")).toCurrency(), numero))
                             .escreve(59, pagamento.isValid() ? pagamento.toString(QStringLiteral("dd/MM")) : QString(), 5)
                             .escreve(65, QStringLiteral("P") + rs.at(i, QStringLiteral("Periodo")).toString(), 2));
            r_.cabecalho(kReguaDuplicata);
            // The three lines went straight to the script, so they are counted here.
            linhas_ += 3;
            dinheiro += d;
            vista += v;
            prazo += p;
            total += recebido;
        }
        for (const auto& [rotulo, v, sempre] :
             {std::tuple{"|                          *** DUPLICATAS RECEBIDAS EM DINHEIRO   |            |", dinheiro, false},
              std::tuple{"|                          *** DUPLICATAS RECEBIDAS CH. A VISTA   |            |", vista, false},
              std::tuple{"|                          *** DUPLICATAS RECEBIDAS CH.PRE-DATADO |            |", prazo, false},
              std::tuple{"|                          *** TOTAL DE DUPLICATAS RECEBIDAS      |            |", total, true}}) {
            // A way of payment that brought nothing has its line left out; the overall total is
            // written in any case.
            if (sempre || v > Currency()) r_.cabecalho(LinhaModelo(QString::fromLatin1(rotulo)).direita(79, valorRecebimento(v)));
        }
        r_.cabecalho(QStringLiteral("+-----------------------------------------------------------------+------------+"));
        linhas_ += 3;
    }
    // Set even when no bill was found, so whatever is written next starts in this font.
    r_.fonte(QStringLiteral("Draft 10cpi"));
}

}  // namespace kvt::reports

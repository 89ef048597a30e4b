/*
 * Turns the choices on the screen into one query and lays its rows out as a text report, one line
 * per item, grouped into notes. ValidaProprios checks the shift and cash type boxes that the
 * constructor adds, and GeraRelatorio hands ImprimeNotasEmissao to EmiteRoteiro as the routine
 * that fills the script. Inside that routine the closures share the running totals and the key of
 * the note being printed, so the grouping rests on the sort order of the query.
 */
#include "receivables/lst_nota_cliente_emissao.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace kvt::receivables {

using kvt::Currency;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

const PerfilRelatorioNotas kPerfilEmissao{.nomeTela = "lst_nota_cliente_emissao",
                                          .titulo = "Emissão das Notas de Abastecimento por Emissão",
                                          .selecionados = 2,
                                          .gStringBranco = true,
                                          .aguarde = true};
constexpr int kLinhasEmissao = 60;
// Columns count from 1 when this row is filled: the date goes in at 2 and takes the ten blanks up
// to the bar at 12, and a value right-aligned at 104 ends one blank before the bar at 106. A
// change of width here means moving those positions, the two rules and the titles with it.
const QString kModeloEmissao = QStringLiteral(
    "|          |        |                                          |            |         |                  |                  |           |");
const QString kRegraItensEmissao = QStringLiteral(
    "+----------+--------+------------------------------------------+------------+---------+------------------+------------------------------+");
const QString kRegraCabecalhoEmissao = QStringLiteral(
    "+----------+--------+------------------------------------------+------------+---------+------------------+------------------+-----------+");
const QString kValorEmissao = QStringLiteral("###,###,##0.00");

}  // namespace

lst_nota_cliente_emissao::lst_nota_cliente_emissao(QWidget* parent) : RelatorioNotas(kPerfilEmissao, parent)
{
    auto combo = [this](const char* nome, const QString& rotulo) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        linha(rotulo, c);
        return c;
    };
    cbo_periodo_i = combo("cbo_periodo_i", QStringLiteral("&Período inicial"));
    cbo_periodo_f = combo("cbo_periodo_f", QStringLiteral("Período &final"));
    cbo_tipo_movimento = combo("cbo_tipo_movimento", QStringLiteral("&Tipo de Movimento"));
    chkOrdemAlfabetica = new QCheckBox(QStringLiteral("Ordem Alfabética"), frm_dados);
    chkOrdemAlfabetica->setObjectName(QStringLiteral("chkOrdemAlfabetica"));
    grade()->addWidget(chkOrdemAlfabetica, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
    for (int p = 1; p <= 4; ++p) {
        cbo_periodo_i->addItem(QString::number(p), p);
        cbo_periodo_f->addItem(QString::number(p), p);
    }
    // The data counts along with the digit that opens each text, 0 to 3. The report filters by the
    // data, where 0 means no filter, and prints the text without its first two characters, so a
    // new entry needs the same form.
    int tipo = 0;
    for (const char* t : {"0 Todos os Caixas", "1 Caixa de combustíveis", "2 Caixa de óleo/diversos", "3 Notas Inclusão"})
        cbo_tipo_movimento->addItem(QString::fromUtf8(t), tipo++);
    // The step from the first shift box to the second is left out of this chain because its own
    // handler below also copies the value.
    CadeiaEnter({{msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, cbo_periodo_i}, {cbo_periodo_f, cbo_tipo_movimento},
                 {cbo_tipo_movimento, chkOrdemAlfabetica}});
    DepoisDoPeriodo(cbo_periodo_i);
    eventos().keyPress(cbo_periodo_i, [this](int& k) {
        if (!kvt::shell::TeclaEnter(k)) return;
        // A report of one shift takes one choice: with 3 picked, Enter puts 3 in the second box
        // too.
        cbo_periodo_f->setCurrentIndex(cbo_periodo_i->currentIndex());
        cbo_periodo_f->setFocus();
    });
    for (QComboBox* c : {cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento}) eventos().gotFocus(c, [c] { c->showPopup(); });
}

void lst_nota_cliente_emissao::PrimeiraAtivacao()
{
    // With gDataDef on 10/05 the report is proposed for 09/05 alone, shift 1 to shift 1, with no
    // cash type filter.
    const QString ontem = kvt::shell::DataTexto(gDataDef.addDays(-1));
    msk_data_i->setText(ontem);
    msk_data_f->setText(ontem);
    cbo_periodo_i->setCurrentIndex(0);
    cbo_periodo_f->setCurrentIndex(0);
    cbo_tipo_movimento->setCurrentIndex(0);
    cbo_periodo_i->setFocus();
}

bool lst_nota_cliente_emissao::ValidaProprios()
{
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Escolha o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Escolha o período final."));
    // Compared as text, which orders rightly because the items are the single digits 1 to 4. Equal
    // shifts pass, so the message names the number before the first: for 3 to 2 it asks for more
    // than 2.
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return Recusa(cbo_periodo_f, QStringLiteral("O periodo final deve ser maior que ") +
                                         QString::number(cbo_periodo_i->currentText().toInt() - 1) + QStringLiteral("."));
    if (cbo_tipo_movimento->currentIndex() < 0) return Recusa(cbo_tipo_movimento, QStringLiteral("Escolha o tipo de movimento."));
    return true;
}

bool lst_nota_cliente_emissao::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Nota de Abastecimento por Emissão"),
                        [this](RoteiroTexto& r) { return ImprimeNotasEmissao(r); });
}

// Values are read by their position in the SELECT list (0 the customer, 3 the note number, 7 the
// quantity, 11 the coupon, 14 the member's name), so a column added in the middle shifts the reads
// below. The inner joins leave out a row whose product or customer is not registered, while the
// left join keeps a note without a member.
bool lst_nota_cliente_emissao::ImprimeNotasEmissao(RoteiroTexto& r)
{
    const QString periodoI = cbo_periodo_i->currentText();
    const QString periodoF = cbo_periodo_f->currentText();
    const int tipo = cbo_tipo_movimento->currentData().toInt();
    // Members named as the system names them: under the note's customer code.
    QString sql = QStringLiteral(
        "SELECT n.[Codigo do Cliente], c.[Razao Social], n.[Data do Abastecimento], n.[Numero da Nota], n.[Codigo do Conveniado],"
        " n.[Tipo do Movimento], n.Periodo, n.Quantidade, n.[Valor Total], n.[Codigo do Produto2], p.Nome AS Produto,"
        " n.[Numero do Cupom], n.[Valor Desconto Unitario], n.[Valor Unitario], cc.Nome AS Conveniado"
        " FROM Movimento_Nota_Abastecimento n JOIN Produto p ON p.Codigo = n.[Codigo do Produto2]"
        " JOIN Cliente c ON c.Codigo = n.[Codigo do Cliente]"
        " LEFT JOIN Cliente_Conveniado cc ON cc.[Codigo do Convenio] = n.[Codigo do Cliente]"
        " AND cc.[Codigo do Conveniado] = n.[Codigo do Conveniado]"
        " WHERE n.Empresa = ? AND n.[Data do Abastecimento] >= ? AND n.[Data do Abastecimento] <= ? AND n.Periodo >= ? AND n.Periodo <= ?");
    // The values stand in the order of the question marks; the sixth is added together with its
    // condition.
    kvt::db::Params p{gEmpresa, dataInicial(), dataFinal(), periodoI, periodoF};
    if (tipo > 0) {
        sql += QStringLiteral(" AND n.[Tipo do Movimento] = ?");
        p.push_back(QString::number(tipo));
    }
    // The rows of a note must come out next to each other, since the loop compares each row with
    // the note opened last. The tick puts the customer's name ahead of the date.
    sql += QStringLiteral(" ORDER BY ") + (chkOrdemAlfabetica->isChecked() ? QStringLiteral("c.[Razao Social], ") : QString()) +
           QStringLiteral("n.[Data do Abastecimento], n.[Tipo do Movimento], n.Periodo, n.[Numero da Nota], n.[Codigo do Produto2]");
    const auto rs = gConexao->AbreRecordset(sql, p);
    if (rs.failed()) throw std::runtime_error(("Não foi possível ler as notas.\n" + rs.error()).toStdString());
    if (rs.count() == 0) return false;

    const QString tipoTexto = cbo_tipo_movimento->currentText().mid(2);
    auto cabecalho = [&](bool quebrada) {
        if (quebrada) r.cabecalho(kvt::shell::Regua(80));
        else AbrePagina(r);
        r.cabecalho(LinhaEmpresa(r.pagina()));
        r.cabecalho(LinhaTitulo(QStringLiteral("RELAÇÃO DAS NOTAS DE ABASTECIMENTO POR EMISSÃO")));
        r.cabecalho(LinhaModelo(kvt::shell::Moldura(80)).escreve(3, QStringLiteral("Tipo de Movimento.: ")).escreve(23, tipoTexto, 40));
        r.cabecalho(LinhaModelo(LinhaReferente())
                        .escreve(47, QStringLiteral("Período ") + periodoI + QStringLiteral(" ao ") + periodoF));
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.cabecalho(kRegraCabecalhoEmissao);
        r.cabecalho(QStringLiteral(
            "|          | CÓDIGO | RAZÃO SOCIAL                             |NUMERO NOTA |         |                  |                  |           |"));
        r.cabecalho(QStringLiteral(
            "|   DATA   | CÓDIGO | DESCRIÇÃO DOS PRODUTOS                   | QUANTIDADE | PERÍODO | VALOR DO PRODUTO | VALOR    LIQUIDO | TIPO MOV. |"));
        r.cabecalho(kRegraCabecalhoEmissao);
    };

    int itens = 0;
    Currency totalNota, liquidoNota, totalGeral, liquidoGeral;
    qint64 ultimoCliente = -1, ultimoConveniado = -1, ultimaChave = -1;
    // Closes a note. The total line needs two items or more, as a single item line already shows
    // the total, while the rule is printed either way. The totals go back to zero for the next
    // note.
    auto totalDaNota = [&] {
        if (itens > 1) {
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.imprime(LinhaModelo(kModeloEmissao)
                          .escreve(79, QStringLiteral("* TOTAL"))
                          .direita(104, Format(totalNota, kValorEmissao))
                          .direita(123, Format(liquidoNota, kValorEmissao)));
        }
        r.imprime(kRegraItensEmissao);
        itens = 0;
        totalNota = liquidoNota = Currency();
    };
    // Opens a note and records its key for the loop, closing the note before it first; at the
    // first row the total is still zero, so nothing is closed. With a coupon the printed number is
    // the whole part of the note number divided by 100: 12345 prints as 123.
    auto cabecalhoNota = [&](int i) {
        if (totalNota > Currency()) totalDaNota();
        const qint64 cupom = rs.at(i, 11).toInt64();
        const qint64 nota = rs.at(i, 3).toInt64();
        const qint64 conveniado = rs.at(i, 4).toInt64();
        LinhaModelo l(kModeloEmissao);
        l.direita(19, Format(rs.at(i, 0).toInt64(), QStringLiteral("#####")))
            .escreve(23, rs.at(i, 1).toString(), 37)
            .direita(75, Format(cupom > 0 ? nota / 100 : nota, QStringLiteral("####,###")))
            .direita(98, Format(conveniado, QStringLiteral("###,###")));
        // The label covers columns 79 to 90, the code ends at 98 and the name takes 100 to 136,
        // over the inner bars and up to the last one.
        if (conveniado > 0) l.escreve(79, QStringLiteral("Conveniado.:")).escreve(100, rs.at(i, 14).toString(), 37);
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.imprime(l);
        ultimoCliente = rs.at(i, 0).toInt64();
        ultimoConveniado = conveniado;
        ultimaChave = cupom > 0 ? cupom : nota;
    };
    for (int i = 0; i < rs.count(); ++i) {
        // cabecalhoNota sets the key at once, so the comparison below finds no change on the first
        // row.
        if (i == 0) {
            cabecalho(false);
            cabecalhoNota(i);
        }
        // The note goes on over the page with its totals kept.
        r.quebraPaginaAlem(kLinhasEmissao - 1, kRegraItensEmissao, 25, [&] { cabecalho(true); });
        const qint64 cupom = rs.at(i, 11).toInt64();
        const qint64 nota = rs.at(i, 3).toInt64();
        // ultimaChave holds a coupon or a note number, so a row stays in the note when either of
        // its own two equals it: rows 12301 and 12302 of coupon 500 print as one note. Another
        // customer or member opens a new one even under the same number.
        if (rs.at(i, 0).toInt64() != ultimoCliente || rs.at(i, 4).toInt64() != ultimoConveniado ||
            (ultimaChave != cupom && ultimaChave != nota))
            cabecalhoNota(i);
        const Currency quantidade = rs.at(i, 7).toCurrency();
        const Currency valor = rs.at(i, 8).toCurrency();
        const Currency desconto = rs.at(i, 12).toCurrency();
        // With a unit discount the net is worked out again: 3.5 at 2.89 less 0.10 gives 3.5 x 2.79
        // = 9.765, rounded to 9.77. Without one the stored total is taken as it is.
        const Currency liquido = desconto != Currency()
                                     ? (quantidade * (rs.at(i, 13).toCurrency() - desconto)).round(2, kvt::Rounding::HalfAwayFromZero)
                                     : valor;
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.imprime(LinhaModelo(kModeloEmissao)
                      .escreve(2, Format(rs.at(i, 2).toDate(), QStringLiteral("dd/mm/yyyy")))
                      .direita(19, Format(rs.at(i, 9).toInt(), QStringLiteral("#000")))
                      .escreve(23, rs.at(i, 10).toString(), 40)
                      .direita(75, Format(quantidade, QStringLiteral("####,##0.00")))
                      .escreve(82, rs.at(i, 6).toString().trimmed(), 1)
                      .direita(104, Format(valor, kValorEmissao))
                      .direita(123, Format(liquido, kValorEmissao))
                      .escreve(131, rs.at(i, 5).toString().trimmed(), 1));
        ++itens;
        totalNota += valor;
        liquidoNota += liquido;
        totalGeral += valor;
        liquidoGeral += liquido;
    }
    if (totalGeral <= Currency()) return false;
    // No header follows the last note, so it is closed here, ahead of the grand total.
    totalDaNota();
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.cabecalho(LinhaModelo(QStringLiteral(
                                "|                                                                     *** TOTAL GERAL |                  |                  |           |"))
                    .direita(104, Format(totalGeral, kValorEmissao))
                    .direita(123, Format(liquidoGeral, kValorEmissao)));
    r.cabecalho(kvt::shell::ComBanner(
        QStringLiteral(
            "+-------------------------------------------------------------------------------------+------------------+------------------------------+"),
        5));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral(" "));
    return true;
}

}  // namespace kvt::receivables

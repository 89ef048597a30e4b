/*
 * Prints the freight letters of a period for the current company in one of two forms: a list over
 * all customers, or a payment letter addressed to one. The customer number on the screen decides,
 * and the two focus handlers keep number, combo and the `cliente_` record in step, since the
 * letter queries by the number but takes the addressee's name from the record. Both forms follow
 * the same path: read the rows, stop with a message if there are none, open the page, print each
 * row while adding it to the totals, then write the closing lines.
 */
#include "receivables/emissao_carta_frete.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/clientes_receber.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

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

const PerfilRelatorioNotas kPerfilCartaFrete{.nomeTela = "EmissaoCartaFrete",
                                             .titulo = "Emissão da Carta Frete",
                                             .selecionados = 5,
                                             .gStringBranco = true,
                                             .aguarde = false};
constexpr int kLinhasCartaFrete = 56;
// The list's table is 137 columns wide, which at 17 characters per inch takes about 8 inches, the
// same as 80 columns at 10 per inch. The row templates must keep their bars in step with this
// rule.
const QString kRegraRelacaoFrete = QStringLiteral(
    "+------------+------------+----------+------------------------------------------+----------------------------------------+--------------+");
// Starts after a margin of nine blanks and is padded on the right, so it is also 137 columns long.
const QString kRegraCartaFrete = QStringLiteral(
    "         +------------+------------+------------------------------------------+--------------------------------+--------------+          ");
// Serves as a blank line in the letter.
const QString kQuatro = QStringLiteral("    ");

// Totals for the closing line of either form, starting from zero. Values are fetched by column
// name, so both queries must select these four columns, in whatever order.
struct TotaisFrete {
    Currency carta, abastecimento, trocoCheque, trocoDinheiro;
    void soma(const kvt::db::Recordset& rs, int i)
    {
        carta += rs.at(i, QStringLiteral("Valor da Carta")).toCurrency();
        abastecimento += rs.at(i, QStringLiteral("Valor do Abastecimento")).toCurrency();
        trocoCheque += rs.at(i, QStringLiteral("Troco em Cheque")).toCurrency();
        trocoDinheiro += rs.at(i, QStringLiteral("Troco em Dinheiro Pista")).toCurrency();
    }
};

// A number kept as text, in the report's mask; a text that is no number as it stands.
QString NumeroFrete(const QString& texto, const QString& mascara)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // Going through a number drops leading zeros: "00123" prints as 123, while "12-A" fails the
    // conversion and prints unchanged. An empty text also fails it and stays empty.
    return ok ? Format(n, mascara) : texto.trimmed();
}

// Raises an exception on a failed read, so the callers can take a count of zero to mean that the
// period really has no rows.
kvt::db::Recordset Le(const QString& sql, const kvt::db::Params& p)
{
    const auto rs = gConexao->AbreRecordset(sql, p);
    if (rs.failed()) throw std::runtime_error(("Não foi possível ler as cartas-frete.\n" + rs.error()).toStdString());
    return rs;
}

}  // namespace

// Builds the customer row under the dates and wires its events. The combo is filled before any
// handler is attached to it.
EmissaoCartaFrete::EmissaoCartaFrete(QWidget* parent) : RelatorioNotas(kPerfilCartaFrete, parent)
{
    txt_cliente = kvt::shell::Campo(frm_dados, "txt_cliente");
    txt_cliente->setMaximumWidth(80);
    dtcboCliente = new QComboBox(frm_dados);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    const int l = linha(QStringLiteral("C&liente"), txt_cliente);
    grade()->addWidget(dtcboCliente, l, 2, 1, 2);
    CarregaClientes(dtcboCliente);
    // `txt_cliente` is only a destination in this chain: its own keys go to `TeclaDoNumero` below,
    // which receives the combo. The control given to `DepoisDoPeriodo` is the one the final date
    // leads to here, so the two should change together.
    CadeiaEnter({{msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, txt_cliente}, {dtcboCliente, cmd_visualizar}});
    DepoisDoPeriodo(txt_cliente);
    eventos()
        .keyPress(txt_cliente, [this](int& k) { TeclaDoNumero(k, dtcboCliente); })
        .gotFocus(txt_cliente, [this] { txt_cliente->selectAll(); })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); });
}

void EmissaoCartaFrete::PrimeiraAtivacao()
{
    // Yesterday is counted from the default date and not from the clock: with `gDataDef` at 10
    // May, both dates become 9 May.
    const QString ontem = kvt::shell::DataTexto(gDataDef.addDays(-1));
    msk_data_i->setText(ontem);
    msk_data_f->setText(ontem);
    msk_data_i->setFocus();
}

// Checks the typed number and brings the combo and `cliente_` into line with it. A number that is
// refused sends the focus back to the field, and `cliente_` is replaced only after both checks
// have passed.
void EmissaoCartaFrete::txt_cliente_LostFocus()
{
    const int codigo = txt_cliente->text().trimmed().toInt();
    // An empty or non-numeric text converts to 0 and lands here too. Clearing the combo matches
    // what `GeraRelatorio` does with such a number, which is to print the list of all customers.
    if (codigo <= 0) {
        dtcboCliente->setCurrentIndex(-1);
        return;
    }
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Cliente não cadastrado."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_cliente->setFocus();
        return;
    }
    if (c.Inativo) {
        kvt::ui::MsgBox(QStringLiteral("O cliente ") + c.RazaoSocial.trimmed() + QStringLiteral(" está inativo."), kvt::ui::vbInformation,
                        QStringLiteral("Atenção!"));
        // An inactive customer must not stay selected in the combo while the user corrects the
        // number.
        dtcboCliente->setCurrentIndex(-1);
        txt_cliente->setFocus();
        return;
    }
    // The letter takes its addressee from this copy, so it has to be stored before the report is
    // requested.
    cliente_ = c;
    EscolheCliente(dtcboCliente, codigo);
    // A valid number already fixes the customer, so the focus skips the combo.
    cmd_visualizar->setFocus();
}

// The opposite direction: a choice in the combo sets the record and the number. Without a choice
// nothing changes, so a number typed earlier is kept.
void EmissaoCartaFrete::dtcboCliente_LostFocus()
{
    const int codigo = ClienteEscolhido(dtcboCliente);
    if (codigo <= 0) return;
    cCliente c;
    if (c.LocalizarCodigo(codigo)) {
        cliente_ = c;
        // The number field is rewritten only when it differs, so a text such as "007" for customer
        // 7 stays as typed.
        if (txt_cliente->text().trimmed().toInt() != codigo) txt_cliente->setText(QString::number(codigo));
    }
    cmd_visualizar->setFocus();
}

// The number is read once and captured by value, so the choice between letter and list and the
// letter's own query use the same customer. Zero, an empty field or text that is no number gives
// the list.
bool EmissaoCartaFrete::GeraRelatorio(bool imprimir)
{
    const int cliente = txt_cliente->text().trimmed().toInt();
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Carta Frete"), [this, cliente](RoteiroTexto& r) {
        return cliente > 0 ? ImprimeCartaCliente(r, cliente) : ImprimeRelacaoCartas(r);
    });
}

// Prints the list of all customers, two lines of data per freight letter. The join with Cliente
// supplies the name, so a freight letter whose customer has no record is left out of both rows and
// totals. Both end dates are included.
bool EmissaoCartaFrete::ImprimeRelacaoCartas(RoteiroTexto& r)
{
    const auto rs = Le(QStringLiteral(
                           "SELECT m.Data, m.Periodo, m.[Tipo do Movimento], m.[Codigo do Cliente], m.Numero, m.Nome, m.Veiculo,"
                           " m.[Valor da Carta], m.[Valor do Abastecimento], m.[Troco em Dinheiro Pista], m.[Troco em Cheque],"
                           " m.[Numero da Conta do Cheque], c.[Razao Social] FROM MovimentoCartaFrete m"
                           " JOIN Cliente c ON c.Codigo = m.[Codigo do Cliente] WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ?"
                           " ORDER BY m.Data, m.Numero"),
                       {gEmpresa, dataInicial(), dataFinal()});
    // The message is shown before any page is opened, and the false result tells the caller there
    // is no report.
    if (rs.count() == 0) {
        kvt::ui::MsgBox(QStringLiteral("Não existe Carta-Frete no período informado!"), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        return false;
    }
    // Used twice: called directly for the first page and passed to the page break for the later
    // ones. The page number is read on each run, so page 7 shows 007 in its own heading.
    auto cabecalho = [&] {
        r.cabecalho(kvt::shell::Regua(80));
        r.negrito(true);
        r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página,     |"))
                        .escreve(3, gNomeEmpresa, 40)
                        .escreve(76, Format(r.pagina(), QStringLiteral("000"))));
        r.negrito(false);
        r.cabecalho(LinhaTitulo(QStringLiteral("RELAÇÃO DE CARTA FRETE")));
        r.cabecalho(LinhaModelo(QStringLiteral("| PERÍODO DE ABASTECIMENTO: __/__/____ A __/__/____                            |"))
                        .escreve(29, Format(dataInicial(), QStringLiteral("dd/mm/yyyy")))
                        .escreve(42, Format(dataFinal(), QStringLiteral("dd/mm/yyyy"))));
        // The lines above are 80 columns wide; the table from here on has 137 and needs the
        // narrower font.
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        const QString regra = QStringLiteral(
            "+------------+------------+----------+------------------------------------------+----------------------------------------+--------------+");
        r.cabecalho(regra);
        r.cabecalho(QStringLiteral(
            "|  DATA  DA  |  PERIODO   |  NUMERO  | RAZÃO SOCIAL                             | PROPRIETARIO / MOTORISTA               | VLR DA CARTA |"));
        r.cabecalho(QStringLiteral(
            "| TROCO  R$  | TIPO  MOV. | N.CHEQUE | TROCO CHEQUE | VLR.  ABAST. |            | VEICULO                                |              |"));
        r.cabecalho(regra);
    };
    TotaisFrete t;
    // The page has to be opened before the heading, which prints the page number.
    r.iniciaPagina();
    cabecalho();
    for (int i = 0; i < rs.count(); ++i) {
        // Tested before a freight letter's lines are written, so there is no check between its two
        // data lines. A full page is closed with this rule, carrying the banner from column 28,
        // and `cabecalho` heads the next.
        r.quebraPaginaAlem(kLinhasCartaFrete,
                           LinhaModelo(QStringLiteral(
                                           "+----------+---------+------------+----------+------------------------------------------+--------------------------------+--------------+"))
                               .escreve(28, kvt::shell::BannerRelatorio()),
                           cabecalho);
        const QString conta = rs.at(i, QStringLiteral("Numero da Conta do Cheque")).toString().trimmed();
        const Currency trocoCheque = rs.at(i, QStringLiteral("Troco em Cheque")).toCurrency();
        LinhaModelo l1(QStringLiteral(
            "|            |            |          |                                          |                                        |              |"));
        // Positions count from 1 and stay inside the boxes of the template: the number's box spans
        // columns 28 to 37, so the figure ends at 36, and the customer's name takes columns 40 to
        // 79 of a box that ends at 80.
        l1.escreve(3, Format(rs.at(i, QStringLiteral("Data")).toDate(), QStringLiteral("dd/mm/yyyy")))
            .escreve(21, rs.at(i, QStringLiteral("Periodo")).toString().trimmed(), 1)
            .direita(36, NumeroFrete(rs.at(i, QStringLiteral("Numero")).toString(), QStringLiteral("#######0")))
            .escreve(40, rs.at(i, QStringLiteral("Razao Social")).toString(), 40)
            .escreve(83, rs.at(i, QStringLiteral("Nome")).toString(), 38)
            .direita(135, Format(rs.at(i, QStringLiteral("Valor da Carta")).toCurrency(), QStringLiteral("#####,##0.00")));
        LinhaModelo l2(QStringLiteral(
            "|            |            |          |              |              |            |                                        |              |"));
        // The change in cash is printed even when it is zero, unlike the cheque fields below.
        l2.direita(12, Format(rs.at(i, QStringLiteral("Troco em Dinheiro Pista")).toCurrency(), QStringLiteral("####,##0.00")))
            .escreve(21, rs.at(i, QStringLiteral("Tipo do Movimento")).toString().trimmed(), 1);
        // Without a cheque the box stays blank. The test is needed for the amount in particular,
        // which would otherwise print as a zero.
        if (!conta.isEmpty()) l2.direita(36, NumeroFrete(conta, QStringLiteral("#######0")));
        if (trocoCheque > Currency()) l2.direita(51, Format(trocoCheque, QStringLiteral("####,##0.00")));
        l2.direita(66, Format(rs.at(i, QStringLiteral("Valor do Abastecimento")).toCurrency(), QStringLiteral("#####,##0.00")))
            .escreve(83, rs.at(i, QStringLiteral("Veiculo")).toString(), 30);
        // The rule goes out with the two data lines, so each freight letter is closed off from the
        // next and the total line needs no rule above it.
        r.imprime(QStringList{l1, l2, kRegraRelacaoFrete});
        t.soma(rs, i);
    }
    // Each total sits in the column of the second or first data line it adds up: cash ending at
    // 12, cheque at 51, fuelling at 66 and letter value at 135.
    r.cabecalho(LinhaModelo(QStringLiteral(
                                "|            |            |          |              |              |            |                              ** TOTAL  |              |"))
                    .direita(12, Format(t.trocoDinheiro, QStringLiteral("####,##0.00")))
                    .direita(51, Format(t.trocoCheque, QStringLiteral("#####,##0.00")))
                    .direita(66, Format(t.abastecimento, QStringLiteral("#####,##0.00")))
                    .direita(135, Format(t.carta, QStringLiteral("#####,##0.00"))));
    r.cabecalho(LinhaModelo(kRegraRelacaoFrete).escreve(83, kvt::shell::BannerCartaFrete()));
    // Returns to the font of 10 characters per inch once the wide table is finished.
    r.fonte(QStringLiteral("Draft 10cpi"));
    return true;
}

// Prints the letter to one customer with the freight letters paid in the period. Its query does
// not join Cliente, because the name comes from `cliente_`; the focus handlers must have set that
// record for the same number passed as `cliente`.
bool EmissaoCartaFrete::ImprimeCartaCliente(RoteiroTexto& r, int cliente)
{
    const auto rs = Le(QStringLiteral("SELECT Data, Numero, Nome, Veiculo, [Valor da Carta], [Valor do Abastecimento],"
                                      " [Troco em Dinheiro Pista], [Troco em Cheque], [Numero da Conta do Cheque] FROM MovimentoCartaFrete"
                                      " WHERE Empresa = ? AND [Codigo do Cliente] = ? AND Data >= ? AND Data <= ? ORDER BY Data, Numero"),
                       {gEmpresa, cliente, dataInicial(), dataFinal()});
    if (rs.count() == 0) {
        kvt::ui::MsgBox(QStringLiteral("Não existe Carta-Frete deste cliente no período informado!"), kvt::ui::vbInformation,
                        QStringLiteral("Atenção!"));
        return false;
    }
    const QString branco80(80, u' ');
    // The letter is dated with the issue date from the screen, which is independent of the period.
    const QDate emissao = dataEmissao();
    // Holds the whole opening of the letter and not just the table heading, so a page break
    // repeats the place and date, the addressee and the text before the table continues.
    auto cabecalho = [&] {
        for (int i = 0; i < 2; ++i) r.cabecalho(kQuatro);
        r.fonte(QStringLiteral("Draft 10cpi"));
        for (int i = 0; i < 4; ++i) r.cabecalho(kQuatro);
        // The template carries the word "Cidade" in columns 6 to 11; the 50 blanks wipe it before
        // the city and date are written over it. The day is not padded, so the fifth prints as 5
        // and not 05, and the text is limited to 50 characters.
        r.cabecalho(LinhaModelo(QStringLiteral("     Cidade") + QString(69, u' '))
                        .escreve(6, QString(50, u' '))
                        .escreve(6, gCidadeEmpresa.trimmed() + QStringLiteral(", ") + QString::number(emissao.day()) +
                                        QStringLiteral(" de ") + Format(emissao, QStringLiteral("mmmm")) + QStringLiteral(" de ") +
                                        QString::number(emissao.year()) + u'.',
                                 50));
        r.cabecalho(kQuatro);
        r.cabecalho(QStringLiteral("     À") + QString(74, u' '));
        // Name as held in the record, cut to 40 characters.
        r.cabecalho(LinhaModelo(branco80).escreve(6, cliente_.RazaoSocial, 40));
        r.cabecalho(QStringLiteral("     Nesta") + QString(70, u' '));
        for (int i = 0; i < 3; ++i) r.cabecalho(kQuatro);
        r.cabecalho(QStringLiteral("     ASSUNTO:  PAGAMENTO DE CARTAS-FRETE                                        "));
        for (int i = 0; i < 2; ++i) r.cabecalho(kQuatro);
        // The dates land exactly on the two masks of the sentence, which begin at columns 30 and
        // 43; rewording the text before them means moving these positions.
        r.cabecalho(LinhaModelo(QStringLiteral("     Efetuamos no período de __/__/____ a __/__/____, o pagamento das           "))
                        .escreve(30, Format(dataInicial(), QStringLiteral("dd/mm/yyyy")))
                        .escreve(43, Format(dataFinal(), QStringLiteral("dd/mm/yyyy"))));
        r.cabecalho(QStringLiteral("     Cartas-Frete adiante listadas, das quais relacionamos para fins de         "));
        r.cabecalho(QStringLiteral("     agendamento do pagamento a nosso favor, na geguinte conta bancária:        "));
        // Bank, branch and account print with their labels only. The holder, the last of the four,
        // is filled with the company's name at column 30, right after its label.
        r.cabecalho(QStringLiteral("                    Banco..:                                                    "));
        r.cabecalho(QStringLiteral("                    Agência:                                                    "));
        r.cabecalho(QStringLiteral("                    Conta..:                                                    "));
        r.cabecalho(LinhaModelo(QStringLiteral("                    Titular:                                                    "))
                        .escreve(30, gNomeEmpresa, 40));
        for (int i = 0; i < 3; ++i) r.cabecalho(kQuatro);
        r.cabecalho(QStringLiteral("     RELAÇÃO DAS CARTAS-FRETE PAGAS:                                            "));
        // The letter's text is laid out for 80 columns, while the table that starts here is 137
        // wide.
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        r.cabecalho(QString(5, u' '));
        r.cabecalho(kRegraCartaFrete);
        r.cabecalho(QStringLiteral(
            "         |    DATA    |   NUMERO   | PROPRIETÁRIO                             | VEÍCULO                        |     VALOR    |"));
        r.cabecalho(QStringLiteral(
            "         |Troco em R$ |Troco Cheque| N.  Cheque |      Valor do Abastecimento |                                | CARTA  FRETE |"));
        r.cabecalho(kRegraCartaFrete);
    };
    TotaisFrete t;
    r.iniciaPagina();
    cabecalho();
    for (int i = 0; i < rs.count(); ++i) {
        // The same page check as in the list, here with a heading that takes up far more of each
        // page.
        r.quebraPaginaAlem(kLinhasCartaFrete,
                           LinhaModelo(QStringLiteral(
                                           "+----------+------+------+---------------------------------------------------------------------+----------+---------------+-------------+"))
                               .escreve(28, kvt::shell::BannerRelatorio()),
                           cabecalho);
        const QString conta = rs.at(i, QStringLiteral("Numero da Conta do Cheque")).toString().trimmed();
        const Currency trocoDinheiro = rs.at(i, QStringLiteral("Troco em Dinheiro Pista")).toCurrency();
        const Currency trocoCheque = rs.at(i, QStringLiteral("Troco em Cheque")).toCurrency();
        LinhaModelo l1(QStringLiteral(
            "         |            |            |                                          |                                |              |          "));
        // The template starts nine columns further right than the list's, so its positions differ:
        // the date begins at 12 and not at 3. The number's box is 12 wide here against 10 in the
        // list, hence the longer mask.
        l1.escreve(12, Format(rs.at(i, QStringLiteral("Data")).toDate(), QStringLiteral("dd/mm/yyyy")))
            .direita(34, NumeroFrete(rs.at(i, QStringLiteral("Numero")).toString(), QStringLiteral("#########0")))
            .escreve(38, rs.at(i, QStringLiteral("Nome")).toString(), 40)
            .escreve(81, rs.at(i, QStringLiteral("Veiculo")).toString(), 30)
            .direita(125, Format(rs.at(i, QStringLiteral("Valor da Carta")).toCurrency(), QStringLiteral("#####,##0.00")));
        LinhaModelo l2(QStringLiteral(
            "         |            |            |            |                             |                                |              |"));
        // In the letter the change in cash is also left blank when it is zero, whereas the list
        // prints it.
        if (trocoDinheiro > Currency()) l2.direita(21, Format(trocoDinheiro, QStringLiteral("####,##0.00")));
        if (trocoCheque > Currency()) l2.direita(34, Format(trocoCheque, QStringLiteral("####,##0.00")));
        // A cheque account that is not a plain number is printed as it stands, ending at column
        // 46.
        if (!conta.isEmpty()) l2.direita(46, NumeroFrete(conta, QStringLiteral("#########0")));
        l2.direita(77, Format(rs.at(i, QStringLiteral("Valor do Abastecimento")).toCurrency(), QStringLiteral("####,##0.00")));
        r.imprime(QStringList{l1, l2, kRegraCartaFrete});
        // Blank boxes do not affect the totals, which add the values of the row itself: cash
        // change of 30, 0 and 20 totals 50.
        t.soma(rs, i);
    }
    // The total line has no bar between columns 36 and 79, where the rows show cheque number and
    // fuelling value; the fuelling total still ends at 77, under its own figures.
    r.cabecalho(LinhaModelo(QStringLiteral(
                                "         |            |            |                                          |                      ** TOTAL  |              |"))
                    .direita(21, Format(t.trocoDinheiro, QStringLiteral("####,##0.00")))
                    .direita(34, Format(t.trocoCheque, QStringLiteral("####,##0.00")))
                    .direita(77, Format(t.abastecimento, QStringLiteral("####,##0.00")))
                    .direita(125, Format(t.carta, QStringLiteral("#####,##0.00"))));
    r.cabecalho(kRegraCartaFrete);
    r.fonte(QStringLiteral("Draft 10cpi"));
    // The closing and the signature come after the loop, so they print once, following the totals,
    // however many pages the table took.
    for (int i = 0; i < 10; ++i) r.cabecalho(kQuatro);
    r.cabecalho(QStringLiteral("     Atenciosamente,                                                            "));
    for (int i = 0; i < 2; ++i) r.cabecalho(kQuatro);
    // Signed with the company's name, cut to 40 characters like the account holder above.
    r.cabecalho(LinhaModelo(branco80).escreve(6, gNomeEmpresa, 40));
    r.cabecalho(QStringLiteral("  "));
    return true;
}

}  // namespace kvt::receivables

/*
 * Prints one customer's fuelling notes of a period as fixed-width text for a dot-matrix printer
 * and closes with the totals and a receipt to sign. ValidaCampos loads the customer of the typed
 * code into cliente_, so it has to succeed before GeraRelatorio runs ImprimeRelatorio on a script.
 * That method reads the notes table and the settled notes table with one query text, writes each
 * note over a blank line model and adds up the amounts. The sum goes back by reference to
 * GeraRelatorio, which records it in the audit row even when no statement came out.
 */
#include "receivables/emissao_nota_cliente_matricial.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/clientes_receber.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <stdexcept>

namespace kvt::receivables {

using kvt::Currency;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;
using kvt::shell::TeclaEnter;

namespace {

const PerfilRelatorioNotas kPerfilMatricial{.nomeTela = "emissao_nota_cliente_matricial",
                                            .titulo = "Emissão das Notas de Abastecimento por Cliente (Matricial)",
                                            .selecionados = 4,
                                            .gStringBranco = false,
                                            .aguarde = false};
constexpr int kLinhasPagina = 60;
const QString kValor = QStringLiteral("###,###,##0.00");
const QString kRegra = QStringLiteral(
    "+----------+----------+------+------------------------------------------+----------------+----------------+----------------+------------+");
// The page's closing rule divides its first columns 12 and 8 wide, as the printed forms have it.
const QString kRegraQuebra = QStringLiteral(
    "+------------+--------+------+------------------------------------------+----------------+----------------+----------------+------------+");
// Values are written over this model by column, counted from 1: the date takes 2 to 11, the number
// 13 to 22, the product code 24 to 29, the quantity 91 to 106 and the value 108 to 123. The
// positions in ImprimeRelatorio fit these bars, so a change of a cell's width has to be carried to
// the rules, the titles, the total rows and those positions.
const QString kDetalhe = QStringLiteral(
    "|          |          |      |                                          |                |                |                |            |");
// The total rows join the first five cells into one of 88 columns, 10+10+6+42+16 plus the four
// bars between them, which keeps quantity and value under the same columns as on the note lines.
const QString kTotalBruto = QStringLiteral(
    "|                                                                      Total Bruto       |                |                |            |");
const QString kDesconto = QStringLiteral(
    "|                                                                      (-) Desconto      |                |                |            |");
const QString kAcrescimo = QStringLiteral(
    "|                                                                      (+) Acrescimo     |                |                |            |");
const QString kAcerto = QStringLiteral(
    "|                                                                      Total para acerto |                |                |            |");
const QString kRegraTotais = QStringLiteral(
    "+----------------------------------------------------------------------------------------+----------------+----------------+------------+");

// A paper number kept as text on the coupon line, read as its leading whole number.
qint64 NumeroDoPapel(const QString& texto)
{
    const QString t = texto.trimmed();
    int fim = 0;
    while (fim < t.size() && t.at(fim).isDigit()) ++fim;
    // Text that does not start with a digit, or is empty, counts as 0: "00123-4" gives 123, while
    // "A12" gives 0 because the scan stops at its first character.
    return fim == 0 ? 0 : t.left(fim).toLongLong();
}

}  // namespace

emissao_nota_cliente_matricial::emissao_nota_cliente_matricial(QWidget* parent) : RelatorioNotas(kPerfilMatricial, parent)
{
    txt_cliente = kvt::shell::Campo(frm_dados, "txt_cliente");
    txt_cliente->setMaximumWidth(80);
    dtcboCliente = new QComboBox(frm_dados);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    grade()->addWidget(dtcboCliente, linha(QStringLiteral("C&liente"), txt_cliente), 2, 1, 2);
    CarregaClientes(dtcboCliente);
    // Both filter lists hold the record's code as item data and 0 for their "all" entry;
    // ImprimeRelatorio adds a condition only for a code above 0.
    auto combo = [this](const char* nome, const QString& rotulo, const QString& todos, const QString& sql, const kvt::db::Params& p) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        linha(rotulo, c);
        c->addItem(todos, 0);
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int i = 0; i < rs.count(); ++i) c->addItem(rs.at(i, 1).toString().trimmed(), rs.at(i, 0).toInt());
        return c;
    };
    cboGrupo = combo("cboGrupo", QStringLiteral("&Grupo"), QStringLiteral("Todos os Grupos"),
                     QStringLiteral("SELECT Codigo, Nome FROM Grupo ORDER BY Nome, Codigo"), {});
    cboProduto = combo("cboProduto", QStringLiteral("P&roduto"), QStringLiteral("Todos os Produtos"),
                       QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE [Exclusivo Posto] = ? ORDER BY Nome, Codigo"), {true});
    auto marca = [this](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 3);
        return c;
    };
    chkUnificaEmpresa = marca("chkUnificaEmpresa", QStringLiteral("&Unifica empresas"));
    chkNotaConferida = marca("chkNotaConferida", QStringLiteral("&Notas Conferidas"));
    chkSomenteNotaBaixada = marca("chkSomenteNotaBaixada", QStringLiteral("Somente Baixadas"));
    chkNotaBaixada = marca("chkNotaBaixada", QStringLiteral("Imprimir Notas já Baixadas"));
    chkValorLiquido = marca("chkValorLiquido", QStringLiteral("Imprimir Val&or Líquido"));
    chkImprimirNumeroNota = marca("chkImprimirNumeroNota", QStringLiteral("Imprimir Número da Nota de Abastecimento"));

    // Enter leads from the dates through the company box to printing, while group and product form
    // a chain of their own that ends at the preview. The customer code is not in the table because
    // its keys go through TeclaDoNumero below.
    CadeiaEnter({{dtcboCliente, msk_data_i}, {msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, chkUnificaEmpresa},
                 {chkUnificaEmpresa, cmd_imprimir}, {cboGrupo, cboProduto}, {cboProduto, cmd_visualizar}});
    DepoisDoPeriodo(cmd_visualizar);
    eventos()
        .keyPress(txt_cliente, [this](int& k) { TeclaDoNumero(k, dtcboCliente); })
        .gotFocus(txt_cliente, [this] { txt_cliente->selectAll(); })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); });
}

void emissao_nota_cliente_matricial::PrimeiraAtivacao()
{
    // Both ends of the period start on the day before gDataDef, and stay there until a date is
    // typed or a customer brings a billing period.
    const QString ontem = kvt::shell::DataTexto(gDataDef.addDays(-1));
    msk_data_i->setText(ontem);
    msk_data_f->setText(ontem);
    cboGrupo->setCurrentIndex(0);
    cboProduto->setCurrentIndex(0);
    txt_cliente->setFocus();
}

void emissao_nota_cliente_matricial::txt_cliente_LostFocus() { SaidaCodigoCliente(txt_cliente, dtcboCliente, msk_data_i); }

// Proposes the billing period of the customer picked in the list, worked out from the customer's
// due-date code and the emission date on the screen. The record is read into a local, so this does
// not fill cliente_; ValidaCampos does that from the code box, which is why the code is copied
// there.
void emissao_nota_cliente_matricial::dtcboCliente_LostFocus()
{
    const int codigo = ClienteEscolhido(dtcboCliente);
    cCliente c;
    if (codigo <= 0 || !c.LocalizarCodigo(codigo)) return;
    txt_cliente->setText(QString::number(codigo));
    const QString periodo = CalculaPeriodoFaturamento(c.CodigoVencimento, dataEmissao());
    // The period comes back as one text with the start in field 1 and the end in field 2. When the
    // start is not a valid date, the dates already on the screen stay.
    if (LeData(RetiraCampoTexto(1, periodo)).isValid()) {
        msk_data_i->setText(kvt::shell::DataTexto(LeData(RetiraCampoTexto(1, periodo))));
        msk_data_f->setText(kvt::shell::DataTexto(LeData(RetiraCampoTexto(2, periodo))));
    }
    gString.clear();
    msk_data_i->setFocus();
}

bool emissao_nota_cliente_matricial::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    // The code box decides, not the list. Empty or non-numeric text converts to 0 and is refused
    // like a missing customer.
    const int codigo = txt_cliente->text().trimmed().toInt();
    if (codigo <= 0) return Recusa(txt_cliente, QStringLiteral("Selecione um cliente."));
    // This search fills the member that the header, the query and the signature line read later.
    if (!cliente_.LocalizarCodigo(codigo)) return Recusa(txt_cliente, QStringLiteral("Cliente não cadastrado."));
    return RelatorioNotas::ValidaCampos();
}

bool emissao_nota_cliente_matricial::ValidaProprios()
{
    // An index of -1 means nothing is selected; the "all" entry sits at index 0 and passes.
    if (cboGrupo->currentIndex() < 0) return Recusa(cboGrupo, QStringLiteral("Selecione um grupo."));
    if (cboProduto->currentIndex() < 0) return Recusa(cboProduto, QStringLiteral("Selecione um produto."));
    return true;
}

// Writes the row as "Cli:<code> Ref:<start> a <end> Vlr:<value>", with code and dates as they
// stand in the boxes at that moment.
void emissao_nota_cliente_matricial::Audita(bool imprimir, const Currency& valor)
{
    GravaAuditoria(1, nomeTela(), OperacaoAuditoria(imprimir),
                   QStringLiteral("Cli:") + txt_cliente->text().trimmed() + QStringLiteral(" Ref:") + msk_data_i->text() +
                       QStringLiteral(" a ") + msk_data_f->text() + QStringLiteral(" Vlr:") + Format(valor, kValor));
}

bool emissao_nota_cliente_matricial::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Nota de Cliente"), [this, imprimir](RoteiroTexto& r) {
        Currency valor;
        const bool mostrado = ImprimeRelatorio(r, valor);
        // The value is known only once the script has been written, so the audit follows it. It is
        // also written when ImprimeRelatorio returns false, with a value of zero if there were no
        // notes.
        Audita(imprimir, valor);
        return mostrado;
    });
}

// Writes the whole statement and leaves the amount to settle in valor, which has to come in as
// zero. Returns false when there are no notes or when they do not add up to more than zero; a
// failed read throws instead.
bool emissao_nota_cliente_matricial::ImprimeRelatorio(RoteiroTexto& r, Currency& valor)
{
    const bool numeroNota = chkImprimirNumeroNota->isChecked();
    const bool liquido = chkValorLiquido->isChecked();
    // The chosen column name goes into the SQL text twice, as both bounds of the period; the
    // bounds themselves are bound as parameters. With the conference date, a note that has none
    // drops out, since a comparison with NULL is not true.
    const QString data = chkNotaConferida->isChecked() ? QStringLiteral("n.[Data da Conferencia]") : QStringLiteral("n.[Data do Abastecimento]");
    // One text for the open and the settled lines; the coupon line joined by the note's own
    // company, ECF, coupon, day and order.
    auto notas = [&](const QString& tabela) {
        // imprime reads the columns by position: 0 to 8 are present in both forms, and 9 to 12
        // only with numeroNota, so a new column must not shift them. The LEFT JOIN keeps a note
        // that has no coupon line, while the plain join on Produto needs the product to exist.
        QString sql = QStringLiteral(
                          "SELECT n.[Numero da Nota], n.[Data do Abastecimento], n.[Valor Total], n.Quantidade, n.[Valor Desconto Unitario],"
                          " n.[Codigo do Produto2], n.Empresa, n.Periodo, p.Nome") +
                      (numeroNota ? QStringLiteral(", n.Origem, n.[Numero do Cupom], c.[Numero do Cheque], c.Ordem") : QString()) +
                      QStringLiteral(" FROM ") + tabela + QStringLiteral(" n JOIN Produto p ON p.Codigo = n.[Codigo do Produto2]") +
                      (numeroNota ? QStringLiteral(" LEFT JOIN Movimento_Cupom_Fiscal c ON c.Empresa = n.Empresa AND c.[Codigo da Ecf] = n.[Codigo da Ecf]"
                                                   " AND c.[Numero do Cupom] = n.[Numero do Cupom] AND c.Data = n.[Data do Abastecimento]"
                                                   " AND c.Ordem = n.Ordem")
                                  : QString()) +
                      QStringLiteral(" WHERE n.[Codigo do Cliente] = ? AND ") + data + QStringLiteral(" >= ? AND ") + data +
                      QStringLiteral(" <= ?");
        // Parameters are matched to the question marks by order, so each optional condition below
        // appends its text and its value together.
        kvt::db::Params p{cliente_.Codigo, dataInicial(), dataFinal()};
        if (!chkUnificaEmpresa->isChecked()) {
            sql += QStringLiteral(" AND n.Empresa = ?");
            p.push_back(gEmpresa);
        }
        if (const int grupo = cboGrupo->currentData().toInt(); grupo > 0) {
            sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
            p.push_back(grupo);
        }
        if (const int produto = cboProduto->currentData().toInt(); produto > 0) {
            sql += QStringLiteral(" AND n.[Codigo do Produto2] = ?");
            p.push_back(produto);
        }
        sql += QStringLiteral(" ORDER BY n.[Data do Abastecimento], n.Periodo, n.[Numero da Nota]");
        auto rs = gConexao->AbreRecordset(sql, p);
        if (rs.failed()) throw std::runtime_error(("Não foi possível ler as notas.\n" + rs.error()).toStdString());
        return rs;
    };

    // Used for the first page and again after each page break. The lines up to the customer's name
    // are 80 columns wide; those after it are 137 wide and need the 17cpi font set before them.
    auto cabecalho = [&] {
        r.cabecalho(LinhaEmpresa(r.pagina()));
        r.cabecalho(LinhaTitulo(QStringLiteral("RELAÇÃO DAS NOTAS DE ABASTECIMENTO POR CLIENTE")));
        LinhaModelo periodo(QStringLiteral("| Periodo de Referência: __/__/____ a __/__/____                               |"));
        periodo.escreve(26, Format(dataInicial(), QStringLiteral("dd/mm/yyyy"))).escreve(39, Format(dataFinal(), QStringLiteral("dd/mm/yyyy")));
        if (chkNotaConferida->isChecked()) periodo.escreve(57, QStringLiteral("** NOTAS CONFERIDAS **"));
        r.cabecalho(periodo);
        r.negrito(true);
        r.cabecalho(LinhaModelo(QStringLiteral("| Cliente.:                                                                    |"))
                        .escreve(13, cliente_.RazaoSocial, 40));
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.cabecalho(LinhaModelo(QStringLiteral("| Endereco..........:                                                    Bairro...:                                                     |"))
                        .escreve(23, cliente_.Endereco, 40)
                        .escreve(85, cliente_.Bairro, 30));
        r.cabecalho(LinhaModelo(QStringLiteral("| Cidade............:                                                    Telefone.:                                                     |"))
                        .escreve(23, cliente_.Cidade, 20)
                        .escreve(85, FormataTelefone(cliente_.Telefone), 20));
        r.cabecalho(kRegra);
        r.cabecalho(QStringLiteral(
            "| DATA  DE |  NUMERO  | COD. | DISCRIMINAÇÃO DAS MERCADORIAS            |                |   QUANTIDADE   |      VALOR     | CODIGO DA  |"));
        LinhaModelo titulos(QStringLiteral(
            "| EMISSAO  |   NOTA   | PROD |                                          |                |                |      TOTAL     | EMPRESA    |"));
        // Replaces the 16 characters of the title cell that otherwise reads TOTAL, since the
        // column then shows values with the discount already taken off.
        if (liquido) titulos.escreve(108, QStringLiteral("     LÍQUIDO    "));
        r.cabecalho(titulos);
        r.cabecalho(kRegra);
    };

    // These totals live outside imprime so that its two possible runs, open and settled notes, add
    // to the same statement.
    Currency quantidade, quantidadeDesconto, desconto;
    bool algum = false;
    auto imprime = [&](const kvt::db::Recordset& rs, bool baixada) {
        for (int i = 0; i < rs.count(); ++i) {
            // The page is opened by the first note and not before, so a customer without notes
            // gets the message below and no started page.
            if (!r.aberto()) {
                AbrePagina(r);
                cabecalho();
            }
            // Asked before each note, so that the closing rule and a new header come between two
            // notes and never inside a line.
            r.quebraPaginaAlem(kLinhasPagina - 1, kRegraQuebra, [&] {
                r.cabecalho(kvt::shell::Regua(80));
                cabecalho();
            });
            const Currency q = rs.at(i, 3).toCurrency();
            const Currency unitario = rs.at(i, 4).toCurrency();
            // The discount is stored per unit and rounded to cents for each note, halves away from
            // zero: 33.33 units at 0.05 give 1.6665, thus 1.67. A negative unit discount is a
            // surcharge.
            const Currency abatido = (q * unitario).round(2, kvt::Rounding::HalfAwayFromZero);
            Currency v = rs.at(i, 2).toCurrency();
            // A note of 200.00 with 2.00 off shows 198.00 in the net form. In the gross form it
            // shows 200.00, and the 2.00 is gathered for the closing rows, so it must not be
            // deducted here as well. Both ways settle at 198.00.
            if (liquido) v -= abatido;
            else if (unitario != Currency()) {
                quantidadeDesconto += q;
                desconto += abatido;
            }
            quantidade += q;
            valor += v;
            LinhaModelo l(kDetalhe);
            l.escreve(2, Format(rs.at(i, 1).toDate(), QStringLiteral("dd/mm/yyyy")));
            // The numeroNota test has to come first, because columns 9 to 12 do not exist in the
            // shorter query. A null Ordem means that the join found no coupon line, and the note's
            // own number is printed.
            if (numeroNota && rs.at(i, 9).toString().trimmed() == QLatin1String("CF") && rs.at(i, 10).toInt64() > 0 && !rs.at(i, 12).isNull())
                l.escreve(13, QString(10, QLatin1Char(' ')))
                    .direita(22, NumeroNaColuna(NumeroDoPapel(rs.at(i, 11).toString()), QStringLiteral("#####,##0"), 10));
            else
                l.direita(22, NumeroNaColuna(rs.at(i, 0).toInt64(), QStringLiteral("#####,##0"), 10));
            // The product code is padded to three digits, so 7 prints as 007. The last cell shares
            // its 12 columns between the company at 126, the period at 130, as in P-2, and the
            // settled mark at 134.
            l.direita(28, Format(rs.at(i, 5).toInt(), QStringLiteral("#000")))
                .escreve(32, rs.at(i, 8).toString(), 40)
                .direita(105, Format(q, kValor))
                .direita(122, Format(v, kValor))
                .escreve(126, rs.at(i, 6).toString().left(1))
                .escreve(130, (QStringLiteral("P-") + rs.at(i, 7).toString().trimmed()).left(3));
            if (baixada) l.escreve(134, QStringLiteral("BX"));
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.imprime(l);
            algum = true;
        }
    };
    // Asking for settled notes only leaves out the open ones and brings in the settled ones even
    // if the other box is clear. With only chkNotaBaixada checked, both tables are printed, open
    // notes first.
    if (!chkSomenteNotaBaixada->isChecked()) imprime(notas(QStringLiteral("Movimento_Nota_Abastecimento")), false);
    if (chkNotaBaixada->isChecked() || chkSomenteNotaBaixada->isChecked()) imprime(notas(QStringLiteral("Baixa_Nota_Abastecimento")), true);
    if (!algum) {
        FechaAguarde();
        kvt::ui::MsgBox(QStringLiteral("Cliente não tem notas de abastecimento no período informado!"), kvt::ui::vbInformation,
                        QStringLiteral("Relatório não será impresso!"));
        return false;
    }
    // Tested on the sum before the gathered discount is taken off; such a run ends without totals
    // or receipt.
    if (valor <= Currency()) return false;

    auto total = [](const QString& modelo, const Currency& q, const Currency& v) {
        return LinhaModelo(modelo).direita(105, Format(q, kValor)).direita(122, Format(v, kValor)).texto();
    };
    r.cabecalho(kRegra);
    // Discounts and surcharges of the notes are netted. A positive net prints gross and discount,
    // a negative one gross and surcharge, and zero, which the net form always has, goes straight
    // to the amount to settle.
    if (desconto > Currency()) {
        r.cabecalho(total(kTotalBruto, quantidade, valor));
        r.cabecalho(total(kDesconto, quantidadeDesconto, desconto));
        valor -= desconto;
    } else if (desconto < Currency()) {
        r.cabecalho(total(kTotalBruto, quantidade, valor));
        // Subtracting a negative discount raises the total: 200.00 with -2.00 becomes 202.00. The
        // row then shows 2.00, with the sign turned.
        valor -= desconto;
        r.cabecalho(total(kAcrescimo, quantidadeDesconto, Currency() - desconto));
    }
    r.cabecalho(total(kAcerto, quantidade, valor));
    r.cabecalho(kRegraTotais);
    const QString branca = kvt::shell::Moldura(137);
    r.cabecalho(branca);
    r.cabecalho(QStringLiteral(
        "|        Declaro que recebi em ____/____/____ todos os originais relacionados neste documento, e autorizo a emissão de nota fiscal      |"));
    r.cabecalho(QStringLiteral(
        "|     bem como sua cobrança bancária.                                                                                                   |"));
    r.cabecalho(branca);
    r.cabecalho(QStringLiteral(
        "|                                 Aceite __________________________________________________                                             |"));
    // The name centred under the signature line, halves rounded to even.
    const QString nome = cliente_.RazaoSocial.trimmed();
    // A name of 40 characters starts at column 47. One of 25 gives 54.5 and starts at 54, one of
    // 27 gives 53.5 and also starts at 54, and one longer than 40 starts further left.
    const int coluna = static_cast<int>(std::nearbyint(47.0 + (40.0 - nome.size()) / 2.0));
    // The width ends the name at column 136, so that the frame's right bar at 137 is kept.
    r.cabecalho(LinhaModelo(branca).escreve(coluna, nome, std::max(0, 137 - coluna)));
    r.cabecalho(branca);
    r.cabecalho(kvt::shell::ComBanner(kvt::shell::Regua(137), 5));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral(" "));
    return true;
}

}  // namespace kvt::receivables

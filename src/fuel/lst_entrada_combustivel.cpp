/*
 * Lists the deliveries of one fuel between two dates, and lets the user pick both on a form. One
 * builder makes two report definitions that differ only in name and table, the second one over the
 * LMC set. The form fills in the dates and the fuel, ValidaCampos checks them, and MontaPedido
 * turns them into a request whose keys the definition's query, headings and sort list look up by
 * name. Definitions have to be registered for such a request to find its query, and a key renamed
 * on one side has to be renamed on the other.
 */
#include "fuel/lst_entrada_combustivel.h"

#include "fuel/conjunto_combustivel.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCombustivel.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::fuel {

using namespace kvt::shell;

namespace {

// The list of one set: its table under its own name, as the report files name their fields.
DefinicaoRelatorio entradas(const QString& nome, const QString& tabela)
{
    DefinicaoRelatorio d;
    d.nome = nome;
    d.titulo = QStringLiteral("Relação de Entrada de Combustível");
    d.linhasPagina = 50;
    // The names in braces are the keys MontaPedido puts in `valores`; they are printed as the text
    // seen on the form.
    d.linhasCabecalho = {QStringLiteral("Combustível: {f_combustivel}"),
                         QStringLiteral("Período: {f_data_inicial} a {f_data_final}")};
    // `tabela` is captured by value: the definition is kept after this function returns, when the
    // caller's temporary string is gone. It is joined into the SQL because a table name cannot be
    // a bound parameter, so it must stay one of the fixed names registered below. The LEFT JOIN
    // keeps a delivery whose supplier is not on file, with an empty name.
    d.consulta = [tabela](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        // Invoice number 1 marks lines that are no purchase: they are never listed.
        c.sql = QStringLiteral("SELECT e.Data, e.[Numero da Nota] AS Nota, e.[Codigo do Fornecedor] AS Fornecedor,"
                               " f.Nome, e.[Numero do Tanque] AS Tanque, e.Quantidade, e.[Valor do Litro] AS Litro,"
                               " e.[Valor da Entrada] AS Total"
                               " FROM [") +
                tabela +
                QStringLiteral("] e LEFT JOIN Fornecedor f ON f.Empresa = e.Empresa AND f.Codigo = e.[Codigo do Fornecedor]"
                               " WHERE e.Empresa = ? AND e.Data >= ? AND e.Data <= ? AND e.[Tipo de Combustivel] = ?"
                               " AND e.[Numero da Nota] <> ?");
        // One value for each question mark, in the order they stand in the SQL. The last one is
        // the invoice number left out.
        c.parametros = {p.inteiro(QStringLiteral("empresa")), p.data(QStringLiteral("data_inicial")),
                        p.data(QStringLiteral("data_final")), p.selecao.value(QStringLiteral("combustivel")).toString(),
                        QStringLiteral("1")};
        return c;
    };
    // The sort keys carry the real table name while the query knows it only as `e`, so each key is
    // mapped to its aliased column. A key built for the other set's table has no entry here.
    d.ordenaveis = {{tabela + QStringLiteral(".Data"), QStringLiteral("e.Data")},
                    {tabela + QStringLiteral(".Numero da Nota"), QStringLiteral("e.[Numero da Nota]")}};
    d.ordenacaoPadrao = {QStringLiteral("+{") + tabela + QStringLiteral(".Data}"),
                         QStringLiteral("+{") + tabela + QStringLiteral(".Numero da Nota}")};
    // `campo` must match a column alias of the query, hence Nota, Tanque, Litro and Total. Litres
    // and value are summed; the price per litre is not, since a sum of prices means nothing.
    d.colunas = {
        {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("Data"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("N. da NF"), .campo = QStringLiteral("Nota"), .largura = 8},
        {.titulo = QStringLiteral("Fornecedor"), .campo = QStringLiteral("Nome"), .largura = 18},
        {.titulo = QStringLiteral("Tq"), .campo = QStringLiteral("Tanque"), .largura = 3, .tipo = TipoColuna::Inteiro,
         .alinhamento = Alinhamento::Direita},
        {.titulo = QStringLiteral("Litros"), .campo = QStringLiteral("Quantidade"), .largura = 10,
         .tipo = TipoColuna::Valor, .alinhamento = Alinhamento::Direita, .formato = QStringLiteral("###,###,##0.0"),
         .totaliza = true},
        {.titulo = QStringLiteral("Vl.Litro"), .campo = QStringLiteral("Litro"), .largura = 9, .tipo = TipoColuna::Valor,
         .alinhamento = Alinhamento::Direita, .formato = QStringLiteral("##,##0.0000")},
        {.titulo = QStringLiteral("Valor Total"), .campo = QStringLiteral("Total"), .largura = 13,
         .tipo = TipoColuna::Valor, .alinhamento = Alinhamento::Direita, .totaliza = true},
    };
    d.totalGeral = [](int n) { return QStringLiteral("Total: %1 entrada(s)").arg(n); };
    d.semRegistros = QStringLiteral("Não existe movimento no período informado!");
    return d;
}

}  // namespace

void registraRelatoriosCombustivel()
{
    // Both sets go through the same builder, so a change to a column or filter there reaches both
    // lists.
    RegistraRelatorio(entradas(QStringLiteral("lst_entrada_combustivel"), QStringLiteral("Entrada_Combustivel")));
    RegistraRelatorio(entradas(QStringLiteral("lst_entrada_combustivel_lmc"), QStringLiteral("Entrada_Combustivel_LMC")));
}

lst_entrada_combustivel::lst_entrada_combustivel(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("lst_entrada_combustivel"), QStringLiteral("Relação de Entrada de Combustível"),
                        true, parent)
{
    cbo_combustivel = new QComboBox(frm_dados);
    cbo_combustivel->setObjectName(QStringLiteral("cbo_combustivel"));
    linha(QStringLiteral("Co&mbustível"), cbo_combustivel);
    // setTabOrder links only two widgets at a time, so the pairs have to be chained in this order.
    // The Enter key handlers follow the same path.
    setTabOrder(msk_data, msk_data_i);
    setTabOrder(msk_data_i, msk_data_f);
    setTabOrder(msk_data_f, cbo_combustivel);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .keyPress(cbo_combustivel, [this](int& k) { cbo_combustivel_KeyPress(k); })
        .lostFocus(cbo_combustivel, [this] { cbo_combustivel_LostFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
    // Read once, when the form is built: a fuel registered later shows up only in a new form.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Nome"), {gEmpresa});
    // A one-letter code is padded to two characters, so "A" gives "A  - " and the name. The rest
    // of the form relies on this by taking the first two characters as the code.
    for (int r = 0; r < rs.count(); ++r)
        cbo_combustivel->addItem(rs.at(r, 0).toString().leftJustified(2, u' ') + QStringLiteral(" - ") +
                                 rs.at(r, 1).toString());
    // Qt selects the first item added to an empty combo box; clearing it makes the user choose,
    // and ValidaCampos refuses the form until then.
    cbo_combustivel->setCurrentIndex(-1);
}

void lst_entrada_combustivel::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    // Activation happens again each time the user comes back to the form. The dates are proposed
    // only while the emission date is blank, so typed dates survive. On 15 March the proposal is
    // the whole of February.
    if (!dataEmissao().isValid() && SomenteNumeros(msk_data->text()).isEmpty()) {
        const QDate hoje = kvt::clock::today();
        msk_data->setText(DataTexto(hoje));
        msk_data_i->setText(PrimeiroDiaMesAnterior(hoje));
        msk_data_f->setText(UltimoDiaMesAnterior(hoje));
        msk_data_i->setFocus();
    }
}

void lst_entrada_combustivel::msk_data_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) msk_data_i->setFocus();
}

void lst_entrada_combustivel::msk_data_i_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) msk_data_f->setFocus();
}

void lst_entrada_combustivel::msk_data_f_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cbo_combustivel->setFocus();
}

// Selects the first five characters, day and month in a text such as 01/02/2024, so typing
// replaces them and leaves the year.
void lst_entrada_combustivel::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 5); }
void lst_entrada_combustivel::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 5); }

void lst_entrada_combustivel::cbo_combustivel_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cmd_visualizar->setFocus();
}

void lst_entrada_combustivel::cbo_combustivel_LostFocus()
{
    // Leaving the box with nothing chosen is allowed here, so the user can still move about the
    // form; ValidaCampos catches it later.
    if (cbo_combustivel->currentIndex() < 0) return;
    combustivel_ = cbo_combustivel->currentText().left(2);
    cCombustivel c;
    // The fuel may have been removed since the list was read, so the code is looked up again when
    // the box is left.
    if (c.LocalizarCodigo(gEmpresa, combustivel_)) return;
    kvt::ui::MsgBox(QStringLiteral("Combustível não cadastrado!"), kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!"));
    cbo_combustivel->setFocus();
}

void lst_entrada_combustivel::cmd_data_Click() { Calendario(msk_data, msk_data_i, msk_data_i, QString()); }
void lst_entrada_combustivel::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cbo_combustivel, QString()); }
void lst_entrada_combustivel::cmd_data_f_Click() { Calendario(msk_data_f, cbo_combustivel, cbo_combustivel, QString()); }

bool lst_entrada_combustivel::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    // The box is not editable, so a valid index is enough to know that the text begins with a code
    // from the list.
    if (cbo_combustivel->currentIndex() < 0) return Recusa(cbo_combustivel, QStringLiteral("Selecione o combustível."));
    return true;
}

PedidoRelatorio lst_entrada_combustivel::MontaPedido()
{
    // The table here and the file name below must stand for the same set: the sort keys carry this
    // table's name, and the chosen definition knows only its own.
    const QString tabela = ConjuntoCombustivelDoUsuario().entradas;
    PedidoRelatorio p;
    // Without the SQL_ prefix and the extension, the file name equals the name of a registered
    // definition.
    p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\") + (gSqlServer ? QStringLiteral("SQL_") : QString()) +
                (UsuarioLmc() ? QStringLiteral("lst_entrada_combustivel_lmc.rpt") : QStringLiteral("lst_entrada_combustivel.rpt"));
    p.ordenacao = {QStringLiteral("+{") + tabela + QStringLiteral(".Data}"),
                   QStringLiteral("+{") + tabela + QStringLiteral(".Numero da Nota}")};
    // `valores` holds texts to print and `selecao` the typed values the query binds. The fuel is
    // therefore whole in the first and only its two-character code in the second.
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data->text()},
                 {QStringLiteral("f_data_inicial"), msk_data_i->text()},
                 {QStringLiteral("f_data_final"), msk_data_f->text()},
                 {QStringLiteral("f_combustivel"), cbo_combustivel->currentText()}};
    p.selecao = {{QStringLiteral("empresa"), gEmpresa},
                 {QStringLiteral("data_inicial"), dataInicial()},
                 {QStringLiteral("data_final"), dataFinal()},
                 {QStringLiteral("combustivel"), cbo_combustivel->currentText().left(2)}};
    return p;
}

QString lst_entrada_combustivel::TextoAuditoria(bool) const
{
    // The flag is ignored, so the audit text is the same whichever way the report is issued.
    return QStringLiteral("Ref:") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text() +
           QStringLiteral(" Comb:") + cbo_combustivel->currentText();
}

}  // namespace kvt::fuel

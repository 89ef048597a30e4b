/*
 * Lists the settled cheques of a date and shift range, through a report definition and a screen
 * that asks for the selection. The definition is registered by registraRelatoriosCheques; the
 * screen checks its fields and MontaPedido turns them into a request. That request carries two
 * maps: texts for the heading lines and typed values for the query. Their keys are plain strings
 * repeated on both sides, so a key renamed on one side must be renamed on the other.
 */
#include "cheques/lst_cheque_baixados.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kvt::cheques {

using namespace kvt::shell;

namespace {

const QString kTela = QStringLiteral("lst_cheque_baixados");

// Collects all the report engine needs: page size, heading, query, sort keys, columns and totals.
// The query is a function, run with the request, so one definition serves every selection.
DefinicaoRelatorio chequesBaixados()
{
    DefinicaoRelatorio d;
    // MontaPedido builds its file name on this same name, with "SQL_" in front when gSqlServer is
    // set.
    d.nome = QStringLiteral("lst_chbaixado");
    d.titulo = QStringLiteral("Relação dos Cheques Baixados");
    d.largura = 137;
    d.linhasPagina = 55;
    // The names in braces are keys of the texts that MontaPedido puts in valores.
    d.linhasCabecalho = {QStringLiteral("Período: {f_data_inicial} a {f_data_final}   Turnos: {f_periodo_inicial} a {f_periodo_final}"),
                         QStringLiteral("Caixa: {f_tipo_movimento}")};
    d.consulta = [](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        // The date column is one of two fixed names, never text of the request.
        const QString data = p.selecao.value(QStringLiteral("por_emissao")).toBool() ? QStringLiteral("[Data de Emissao]")
                                                                                       : QStringLiteral("[Data do Vencimento]");
        // The aliases are the names that the columns below use in campo, so both must change
        // together. The last condition lets '0' match every cash type: its second marker is
        // compared with '0', not with a column.
        c.sql = QStringLiteral("SELECT [Data de Emissao] AS Emissao, [Data do Vencimento] AS Vencimento, Periodo,"
                               " [Tipo do Movimento] AS Tipo, [Banco Agencia] AS Banco, [Numero da Conta] AS Conta,"
                               " [Numero do Cheque] AS Cheque, Emitente, [Data do Pagamento] AS Pagamento, Valor"
                               " FROM Baixa_Cheque WHERE Empresa = ? AND ") +
                data + QStringLiteral(" >= ? AND ") + data +
                QStringLiteral(" <= ? AND Periodo >= ? AND Periodo <= ? AND ([Tipo do Movimento] = ? OR ? = '0')");
        const QString tipo = p.selecao.value(QStringLiteral("tipo_movimento")).toString();
        // One value per marker, in the order of the SQL: company, two dates, two shifts, then the
        // cash type twice, because positional markers cannot share a value.
        c.parametros = {p.inteiro(QStringLiteral("empresa")),
                        p.data(QStringLiteral("data_inicial")),
                        p.data(QStringLiteral("data_final")),
                        p.selecao.value(QStringLiteral("periodo_inicial")).toString(),
                        p.selecao.value(QStringLiteral("periodo_final")).toString(),
                        tipo,
                        tipo};
        return c;
    };
    // Pairs each sort name with the real column it stands for. The default order below uses these
    // same names inside its braces, so a name dropped here would leave that order without its
    // column.
    d.ordenaveis = {{QStringLiteral("Baixa_Cheque.Data do Vencimento"), QStringLiteral("[Data do Vencimento]")},
                    {QStringLiteral("Baixa_Cheque.Data de Emissao"), QStringLiteral("[Data de Emissao]")},
                    {QStringLiteral("Baixa_Cheque.Numero da Conta"), QStringLiteral("[Numero da Conta]")},
                    {QStringLiteral("Baixa_Cheque.Numero do Cheque"), QStringLiteral("[Numero do Cheque]")}};
    d.ordenacaoPadrao = {QStringLiteral("+{Baixa_Cheque.Data do Vencimento}"), QStringLiteral("+{Baixa_Cheque.Data de Emissao}"),
                         QStringLiteral("+{Baixa_Cheque.Numero da Conta}"), QStringLiteral("+{Baixa_Cheque.Numero do Cheque}")};
    // The widths add up to 118 of the 137 columns, which leaves 19 for the spacing between the ten
    // columns. Valor alone is summed.
    d.colunas = {
        {.titulo = QStringLiteral("Emissão"), .campo = QStringLiteral("Emissao"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Vencimento"), .campo = QStringLiteral("Vencimento"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Per"), .campo = QStringLiteral("Periodo"), .largura = 3, .alinhamento = Alinhamento::Centro},
        {.titulo = QStringLiteral("Cx"), .campo = QStringLiteral("Tipo"), .largura = 2, .alinhamento = Alinhamento::Centro},
        {.titulo = QStringLiteral("Banco/Ag."), .campo = QStringLiteral("Banco"), .largura = 9},
        {.titulo = QStringLiteral("Conta"), .campo = QStringLiteral("Conta"), .largura = 12},
        {.titulo = QStringLiteral("Cheque"), .campo = QStringLiteral("Cheque"), .largura = 8},
        {.titulo = QStringLiteral("Emitente"), .campo = QStringLiteral("Emitente"), .largura = 40},
        {.titulo = QStringLiteral("Baixa"), .campo = QStringLiteral("Pagamento"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Valor"), .campo = QStringLiteral("Valor"), .largura = 14, .tipo = TipoColuna::Valor,
         .alinhamento = Alinhamento::Direita, .totaliza = true},
    };
    d.totalGeral = [](int n) { return QStringLiteral("Total: %1 cheque(s)").arg(n); };
    d.semRegistros = QStringLiteral("Não existe movimento no período informado!");
    return d;
}

}  // namespace

// Has to run before the screen's report can be found by its definition.
void registraRelatoriosCheques() { RegistraRelatorio(chequesBaixados()); }

lst_cheque_baixados::lst_cheque_baixados(QWidget* parent)
    : RelatorioComDatas(kTela, QStringLiteral("Relação dos Cheques Baixados"), true, parent)
{
    txt_periodo_i = new QLineEdit(frm_dados);
    txt_periodo_i->setObjectName(QStringLiteral("txt_periodo_i"));
    // One character keeps the shift to a single digit, which the query compares as it was typed.
    txt_periodo_i->setMaxLength(1);
    linha(QStringLiteral("Período &Inicial"), txt_periodo_i);
    txt_periodo_f = new QLineEdit(frm_dados);
    txt_periodo_f->setObjectName(QStringLiteral("txt_periodo_f"));
    txt_periodo_f->setMaxLength(1);
    linha(QStringLiteral("Período &Final"), txt_periodo_f);
    frmTipoData = new QGroupBox(QStringLiteral("Tipo de Data"), frm_dados);
    frmTipoData->setObjectName(QStringLiteral("frmTipoData"));
    auto* tipos = new QHBoxLayout(frmTipoData);
    // The order matters: index 0 is the issue date, and MontaPedido tests that index. Neither
    // option is checked at the start, which counts as the due date.
    const char* const rotulos[] = {"Emissão", "Vencimento"};
    for (int i = 0; i < 2; ++i) {
        opt_data[size_t(i)] = new QRadioButton(QString::fromUtf8(rotulos[i]), frmTipoData);
        opt_data[size_t(i)]->setObjectName(QStringLiteral("opt_data_%1").arg(i));
        tipos->addWidget(opt_data[size_t(i)]);
    }
    tipos->addStretch();
    grade()->addWidget(frmTipoData, proximaLinha(), 0, 1, 3);
    cbo_tipo_movimento = new QComboBox(frm_dados);
    cbo_tipo_movimento->setObjectName(QStringLiteral("cbo_tipo_movimento"));
    linha(QStringLiteral("&Tipo de Caixa"), cbo_tipo_movimento);

    QWidget* ordem[] = {msk_data, msk_data_i, msk_data_f, txt_periodo_i, txt_periodo_f, opt_data[0], opt_data[1],
                        cbo_tipo_movimento, cmd_visualizar};
    // Links each control to the next, so nine controls give eight links; the bound i + 1 keeps the
    // last step inside the array.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    // Enter moves on through the fields; from either option to the cash type, from it to Visualizar.
    const std::pair<QWidget*, QWidget*> proximos[] = {
        {msk_data, msk_data_i},           {msk_data_i, msk_data_f},         {msk_data_f, txt_periodo_i},
        {txt_periodo_i, txt_periodo_f},   {txt_periodo_f, opt_data[0]},     {opt_data[0], cbo_tipo_movimento},
        {opt_data[1], cbo_tipo_movimento}, {cbo_tipo_movimento, cmd_visualizar}};
    for (const auto& [campo, proximo] : proximos) {
        // The handler outlives this loop and the local table, so it takes its own copies of the
        // target and the flag.
        QWidget* destino = proximo;
        const bool numerico = campo == txt_periodo_i || campo == txt_periodo_f;
        eventos().keyPress(campo, [destino, numerico](int& k) {
            // The two shift fields pass each key to TeclaDoNumero along with the next field, while
            // the others react to Enter alone.
            if (numerico) TeclaDoNumero(k, destino);
            else if (TeclaEnter(k)) destino->setFocus();
        });
    }
    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(cbo_tipo_movimento, [this] { AbreLista(cbo_tipo_movimento); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void lst_cheque_baixados::Form_Activate()
{
    GravaAuditoria(1, kTela, AuditoriaAbertura);
    // The audit entry is written at each activation, but the defaults are set just while the
    // report date is not valid. Coming back to a filled screen therefore keeps what the user
    // chose.
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(kvt::clock::today()));
    cbo_tipo_movimento->clear();
    cbo_tipo_movimento->addItems({QStringLiteral("0 - ** Todos os Caixas"), QStringLiteral("1 - Caixa de Combustíveis"),
                                  QStringLiteral("2 - Caixa de Óleos/Diversos")});
    // Adding entries to an empty list selects the first, so the selection is removed to make the
    // user choose a cash type; ValidaCampos refuses the list without one.
    cbo_tipo_movimento->setCurrentIndex(-1);
    msk_data_i->setFocus();
}

// Each of the three buttons passes its own date field and the field that follows it in the Enter
// order.
void lst_cheque_baixados::cmd_data_Click() { Calendario(msk_data, msk_data_i, txt_periodo_i, QStringLiteral(" ")); }
void lst_cheque_baixados::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, txt_periodo_i, QStringLiteral(" ")); }
void lst_cheque_baixados::cmd_data_f_Click() { Calendario(msk_data_f, txt_periodo_i, txt_periodo_i, QStringLiteral(" ")); }

bool lst_cheque_baixados::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    // Gives the shift from 1 to 4, or 0 for anything else, such as a blank, a letter or 5. Zero
    // can thus be tested as a refusal below.
    const auto periodo = [](QLineEdit* campo) {
        const int p = campo->text().trimmed().toInt();
        return p >= 1 && p <= 4 ? p : 0;
    };
    if (!periodo(txt_periodo_i)) return Recusa(txt_periodo_i, QStringLiteral("Informe o período inicial de '1' a '4'."));
    if (!periodo(txt_periodo_f)) return Recusa(txt_periodo_f, QStringLiteral("Informe o período final de '1' a '4'."));
    // Compared after both shifts are known to be valid, since a 0 would distort it. Equal shifts
    // pass: 2 to 2 lists one shift.
    if (periodo(txt_periodo_i) > periodo(txt_periodo_f)) return Recusa(txt_periodo_f, QStringLiteral("O período final deve ser maior."));
    if (cbo_tipo_movimento->currentIndex() < 0)
        return Recusa(cbo_tipo_movimento, QStringLiteral("Selecione tipo de movimento na caixa combo."));
    return true;
}

PedidoRelatorio lst_cheque_baixados::MontaPedido()
{
    PedidoRelatorio p;
    p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\") + (gSqlServer ? QStringLiteral("SQL_") : QString()) +
                QStringLiteral("lst_chbaixado.rpt");
    const QString tipo = cbo_tipo_movimento->currentText();
    // These are display texts. mid(4) cuts the code and dash, so "1 - Caixa de Combustíveis"
    // prints as "Caixa de Combustíveis".
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data->text()},
                 {QStringLiteral("f_data_inicial"), msk_data_i->text()},
                 {QStringLiteral("f_data_final"), msk_data_f->text()},
                 {QStringLiteral("f_tipo_movimento"), tipo.mid(4)},
                 {QStringLiteral("f_periodo_inicial"), txt_periodo_i->text()},
                 {QStringLiteral("f_periodo_final"), txt_periodo_f->text()}};
    // The range is of the due date unless the issue date is chosen.
    p.selecao = {{QStringLiteral("empresa"), gEmpresa},
                 {QStringLiteral("por_emissao"), opt_data[0]->isChecked()},
                 {QStringLiteral("data_inicial"), dataInicial()},
                 {QStringLiteral("data_final"), dataFinal()},
                 {QStringLiteral("periodo_inicial"), txt_periodo_i->text().trimmed()},
                 {QStringLiteral("periodo_final"), txt_periodo_f->text().trimmed()},
                 {QStringLiteral("tipo_movimento"), tipo.isEmpty() ? QStringLiteral("0") : tipo.left(1)}};
    return p;
}

}  // namespace kvt::cheques

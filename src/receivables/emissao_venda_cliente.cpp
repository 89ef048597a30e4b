/*
 * Reports the settled fuelling notes of one customer between two dates. Leaving the code box or
 * the list looks the customer up and stores it in cliente_ with temCliente_; ValidaCampos requires
 * that flag, and MontaPedido then builds the request from the stored customer and the dates on the
 * screen. The report definition turns the request into a query and columns. Definition and request
 * meet only by text names, so the report name, the f_ values and the selection keys have to match
 * on both sides.
 */
#include "receivables/emissao_venda_cliente.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/clientes_receber.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::receivables {

using kvt::shell::Alinhamento;
using kvt::shell::ConsultaRelatorio;
using kvt::shell::DefinicaoRelatorio;
using kvt::shell::PedidoRelatorio;
using kvt::shell::TeclaEnter;
using kvt::shell::TipoColuna;

namespace {

const QString kTelaVendaCliente = QStringLiteral("emissao_venda_cliente");

// Describes the report as data: heading, query, sort keys, columns and closing texts. Each
// column's field name is an alias from the SELECT, so renaming an alias means renaming the field
// too.
DefinicaoRelatorio definicaoVendaCliente()
{
    DefinicaoRelatorio d;
    d.nome = QStringLiteral("lst_venda_cliente");
    d.titulo = QStringLiteral("Relação de Vendas por Cliente");
    d.largura = 137;
    d.linhasPagina = 56;
    // The names in braces are keys of the values that MontaPedido fills in.
    d.linhasCabecalho = {QStringLiteral("Cliente: {f_cliente}"), QStringLiteral("Período: {f_data_inicial} a {f_data_final}")};
    d.consulta = [](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        // The LEFT JOIN keeps a note whose product is no longer registered, with an empty product
        // name. The text has no ORDER BY because the order is declared apart, under ordenaveis.
        c.sql = QStringLiteral(
            "SELECT b.[Data do Abastecimento] AS Abastecimento, b.Empresa, b.[Numero da Nota] AS Nota, b.Placa,"
            " p.Nome AS Produto, b.Quantidade, b.[Valor Unitario] AS Unitario, b.[Valor Total] AS Total, b.[Valor Pago] AS Pago,"
            " b.[Data do Pagamento] AS Pagamento FROM Baixa_Nota_Abastecimento b LEFT JOIN Produto p ON p.Codigo = b.[Codigo do Produto2]"
            " WHERE b.[Codigo do Cliente] = ? AND b.[Data do Abastecimento] >= ? AND b.[Data do Abastecimento] <= ?");
        // The order follows the three question marks: customer, first day, last day. The keys are
        // those of p.selecao in MontaPedido, and both days belong to the range.
        c.parametros = {p.inteiro(QStringLiteral("cliente")), p.data(QStringLiteral("data_inicial")),
                        p.data(QStringLiteral("data_final"))};
        return c;
    };
    // Maps the sort key's outer name to the SQL expression behind it. Company, note number and
    // Ordem follow the date so that notes of one day come out in a fixed order; the default order
    // below refers to the same name in braces.
    d.ordenaveis = {{QStringLiteral("Baixa_Nota_Abastecimento.Data do Abastecimento"),
                     QStringLiteral("b.[Data do Abastecimento], b.Empresa, b.[Numero da Nota], b.Ordem")}};
    d.ordenacaoPadrao = {QStringLiteral("+{Baixa_Nota_Abastecimento.Data do Abastecimento}")};
    const auto valor = ColunaValorNota;
    d.colunas = {
        {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("Abastecimento"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Emp."), .campo = QStringLiteral("Empresa"), .largura = 4, .tipo = TipoColuna::Inteiro,
         .alinhamento = Alinhamento::Direita},
        {.titulo = QStringLiteral("Nota"), .campo = QStringLiteral("Nota"), .largura = 10, .tipo = TipoColuna::Inteiro,
         .alinhamento = Alinhamento::Direita},
        {.titulo = QStringLiteral("Placa"), .campo = QStringLiteral("Placa"), .largura = 8},
        {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("Produto"), .largura = 26},
        valor("Quantidade", "Quantidade", true, "###,##0.000"),
        valor("Unitário", "Unitario", false, "##0.000"),
        valor("Total", "Total", true, "###,###,##0.00"),
        valor("Pago", "Pago", true, "###,###,##0.00"),
        {.titulo = QStringLiteral("Pagamento"), .campo = QStringLiteral("Pagamento"), .largura = 10, .tipo = TipoColuna::Data},
    };
    d.totalGeral = [](int n) { return QStringLiteral("Total: %1 nota(s)").arg(n); };
    d.semRegistros = QStringLiteral("Não existe movimento no período informado!");
    return d;
}

}  // namespace

// Has to run before the screen asks for the report, because the request carries only its name.
void registraRelatorioVendaCliente() { kvt::shell::RegistraRelatorio(definicaoVendaCliente()); }

emissao_venda_cliente::emissao_venda_cliente(QWidget* parent)
    : RelatorioComDatas(kTelaVendaCliente, QStringLiteral("Emissão da Venda por Cliente"), true, parent)
{
    txt_cliente = kvt::shell::Campo(frm_dados, "txt_cliente");
    txt_cliente->setMaximumWidth(80);
    dtcboCliente = new QComboBox(frm_dados);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    const int l = linha(QStringLiteral("C&liente"), txt_cliente);
    grade()->addWidget(dtcboCliente, l, 2, 1, 2);
    CarregaClientes(dtcboCliente);

    // Where Enter leads from each field. txt_cliente has its own handler below, since
    // TeclaDoNumero also deals with the other keys typed there.
    const std::pair<QWidget*, QWidget*> passos[] = {
        {msk_data, txt_cliente}, {dtcboCliente, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, cmd_visualizar}};
    for (const auto& [de, para] : passos) {
        // The handler keeps its own copy of the pointer, as passos is gone by the time a key is
        // pressed.
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (TeclaEnter(k)) proximo->setFocus();
        });
    }
    eventos().keyPress(txt_cliente, [this](int& k) { TeclaDoNumero(k, dtcboCliente); });
    // Selects the first two characters, the day of a dd/mm/yyyy date, so that typing replaces the
    // day first.
    for (QLineEdit* c : {msk_data_i, msk_data_f}) eventos().gotFocus(c, [c] { c->setSelection(0, 2); });
    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(txt_cliente, [this] { txt_cliente->selectAll(); })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .click(cmd_data, [this] { Calendario(msk_data, txt_cliente, txt_cliente, QStringLiteral(" ")); })
        .click(cmd_data_i, [this] { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QStringLiteral(" ")); })
        .click(cmd_data_f, [this] { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QStringLiteral(" ")); });
    CentralizaForm(this);
}

// Every activation writes an opening audit row, but the defaults are set only while the emission
// date is not valid, as on the first one. Coming back to the screen therefore keeps the dates
// typed. The emission date starts from the clock and the period from gDataDef, which may be
// different days.
void emissao_venda_cliente::Form_Activate()
{
    GravaAuditoria(1, kTelaVendaCliente, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(kvt::shell::DataTexto(kvt::clock::today()));
    msk_data_i->setText(kvt::shell::DataTexto(gDataDef));
    msk_data_f->setText(kvt::shell::DataTexto(gDataDef));
    txt_cliente->setFocus();
}

void emissao_venda_cliente::txt_cliente_LostFocus()
{
    const int codigo = txt_cliente->text().trimmed().toInt();
    // An empty, zero or non-numeric code is let through in silence, so the user can go on and pick
    // from the list.
    if (codigo <= 0) return;
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Cliente não cadastro."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_cliente->setFocus();
        return;
    }
    // The customer and the flag are set together, and only after a successful search; the list is
    // then moved to the same customer so that both controls agree.
    cliente_ = c;
    temCliente_ = true;
    EscolheCliente(dtcboCliente, codigo);
    msk_data_i->setFocus();
}

// The counterpart of txt_cliente_LostFocus for a choice made in the list. No choice, or a customer
// that is not found, changes nothing and shows no message.
void emissao_venda_cliente::dtcboCliente_LostFocus()
{
    const int codigo = ClienteEscolhido(dtcboCliente);
    if (codigo <= 0) return;
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) return;
    cliente_ = c;
    temCliente_ = true;
    // The box is compared as a number, so "007" stays as typed when customer 7 is chosen.
    if (txt_cliente->text().trimmed().toInt() != codigo) txt_cliente->setText(QString::number(codigo));
    msk_data_i->setFocus();
}

bool emissao_venda_cliente::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    // The report is of one customer: a run before any was found would report nobody's notes.
    if (!temCliente_) return Recusa(dtcboCliente, QStringLiteral("Selecione um cliente."));
    return true;
}

// Relies on ValidaCampos having passed. The f_ values are texts for the heading, while the
// selection carries the code and real dates for the query.
PedidoRelatorio emissao_venda_cliente::MontaPedido()
{
    PedidoRelatorio p;
    p.arquivo = QStringLiteral("lst_venda_cliente");
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data->text()},
                 {QStringLiteral("f_data_inicial"), msk_data_i->text()},
                 {QStringLiteral("f_data_final"), msk_data_f->text()},
                 {QStringLiteral("f_cliente"), cliente_.RazaoSocial}};
    p.selecao = {{QStringLiteral("cliente"), cliente_.Codigo},
                 {QStringLiteral("data_inicial"), dataInicial()},
                 {QStringLiteral("data_final"), dataFinal()}};
    return p;
}

}  // namespace kvt::receivables

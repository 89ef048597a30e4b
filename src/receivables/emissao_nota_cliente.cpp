/*
 * Prints or previews a customer's statement of fuel notes for a period, or a run of statements for
 * the customers whose due-date code was typed. The fields pass through ValidaCampos, then
 * GeraRelatorio and ImprimeNotasCliente reach ImprimeRelatorio, which packs them into a request
 * that the report definition's query turns into SQL. ImprimeRelatorio takes its customer and due
 * date from cliente_ and vencimento_ and the period from the date boxes, so these must be set
 * before it is called. The screen can also be started by another one, which leaves its request in
 * gString for Form_Activate to consume.
 */
#include "receivables/emissao_nota_cliente.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/clientes_receber.h"
#include "records/cConfiguracao.h"
#include "records/cEmpresa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

// The base class and the audit record in Form_Activate both receive this identifier.
const QString kTelaNotaCliente = QStringLiteral("emissao_nota_cliente");

// Builds the report layout and its query. Names in braces, such as {f_cliente}, match the keys
// that ImprimeRelatorio puts in valores, so a rename has to be made on both sides.
DefinicaoRelatorio definicaoNotaCliente()
{
    DefinicaoRelatorio d;
    d.nome = QStringLiteral("lst_nota_cliente");
    d.titulo = QStringLiteral("Notas de Abastecimento p/ Cliente");
    d.largura = 137;
    d.linhasPagina = 52;
    d.linhasCabecalho = {QStringLiteral("Cliente: {f_cliente}   Telefone: {f_telefone}"),
                         QStringLiteral("Período: {f_data_inicial} a {f_data_final}   {f_conferencia}")};
    // Runs per request, so the SQL follows the options chosen on the screen. The column name
    // spliced into the text is one of two fixed literals; the values from the screen travel as
    // parameters.
    d.consulta = [](const PedidoRelatorio& p) {
        const bool conferida = p.selecao.value(QStringLiteral("conferida")).toBool();
        // One column serves for both ends of the period, and both ends are inclusive. By
        // conference date, a note with no such date fails the comparisons and is left out.
        const QString data = conferida ? QStringLiteral("n.[Data da Conferencia]") : QStringLiteral("n.[Data do Abastecimento]");
        ConsultaRelatorio c;
        // The LEFT JOIN keeps a note whose product code has no match in Produto; its product name
        // comes out null.
        c.sql = QStringLiteral(
                    "SELECT n.[Data do Abastecimento] AS Abastecimento, n.[Data da Conferencia] AS Conferencia, n.Empresa,"
                    " n.[Numero da Nota] AS Nota, n.Placa, p.Nome AS Produto, n.Quantidade, n.[Valor Unitario] AS Unitario,"
                    " n.[Valor Total] AS Total FROM Movimento_Nota_Abastecimento n LEFT JOIN Produto p ON p.Codigo = n.[Codigo do Produto2]"
                    " WHERE n.[Codigo do Cliente] = ? AND ") +
                data + QStringLiteral(" >= ? AND ") + data + QStringLiteral(" <= ?");
        // The order follows the question marks: customer, start, end. The company clause is
        // appended last, so its value must be pushed last too.
        c.parametros = {p.inteiro(QStringLiteral("cliente")), p.data(QStringLiteral("data_inicial")), p.data(QStringLiteral("data_final"))};
        if (p.tem(QStringLiteral("empresa"))) {
            c.sql += QStringLiteral(" AND n.Empresa = ?");
            c.parametros.push_back(p.inteiro(QStringLiteral("empresa")));
        }
        return c;
    };
    // Translates the names used in sort keys into columns of the query. A key passed in ordenacao
    // needs its entry here. Sorting by note number also brings Ordem and Empresa, which separate
    // notes that share a number.
    d.ordenaveis = {{QStringLiteral("Movimento_Nota_Abastecimento.Data do Abastecimento"), QStringLiteral("n.[Data do Abastecimento]")},
                    {QStringLiteral("Movimento_Nota_Abastecimento.Data da Conferencia"), QStringLiteral("n.[Data da Conferencia]")},
                    {QStringLiteral("Movimento_Nota_Abastecimento.Numero da Nota"), QStringLiteral("n.[Numero da Nota], n.Ordem, n.Empresa")}};
    d.ordenacaoPadrao = {QStringLiteral("+{Movimento_Nota_Abastecimento.Data do Abastecimento}"),
                         QStringLiteral("+{Movimento_Nota_Abastecimento.Numero da Nota}")};
    const auto valor = ColunaValorNota;
    // Each campo is an alias given in the SELECT above, such as Unitario for [Valor Unitario];
    // changing an alias means changing the column here as well.
    d.colunas = {
        {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("Abastecimento"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Conferência"), .campo = QStringLiteral("Conferencia"), .largura = 11, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Emp."), .campo = QStringLiteral("Empresa"), .largura = 4, .tipo = TipoColuna::Inteiro,
         .alinhamento = Alinhamento::Direita},
        {.titulo = QStringLiteral("Nota"), .campo = QStringLiteral("Nota"), .largura = 10, .tipo = TipoColuna::Inteiro,
         .alinhamento = Alinhamento::Direita},
        {.titulo = QStringLiteral("Placa"), .campo = QStringLiteral("Placa"), .largura = 8},
        {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("Produto"), .largura = 30},
        valor("Quantidade", "Quantidade", true, "###,##0.000"),
        valor("Unitário", "Unitario", false, "##0.000"),
        valor("Total", "Total", true, "###,###,##0.00"),
    };
    d.totalGeral = [](int n) { return QStringLiteral("Total: %1 nota(s)").arg(n); };
    d.rodape = {QStringLiteral("{f_mensagem_cobranca}"), QStringLiteral("{f_nome_cidade} {f_data_hoje}")};
    return d;
}

}  // namespace

// The definition is registered as lst_nota_cliente, the same name ImprimeRelatorio puts in
// arquivo.
void registraRelatorioNotaCliente() { kvt::shell::RegistraRelatorio(definicaoNotaCliente()); }

// Lays out the fields first and wires the events last, because the handlers capture pointers to
// widgets that must already exist.
emissao_nota_cliente::emissao_nota_cliente(QWidget* parent)
    : RelatorioComDatas(kTelaNotaCliente, QStringLiteral("Emissão das Notas p/ Cliente"), true, parent)
{
    // The due-date boxes share one container, so the grid treats them as a single field on one
    // row.
    auto* vencimentos = new QWidget(frm_dados);
    auto* linhaVencimentos = new QHBoxLayout(vencimentos);
    linhaVencimentos->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < txt_vencimento.size(); ++i) {
        txt_vencimento[i] = kvt::shell::Campo(vencimentos, "txt_vencimento");
        // Campo gives the boxes the same name; the index tells them apart, the first being
        // txt_vencimento_0.
        txt_vencimento[i]->setObjectName(QStringLiteral("txt_vencimento_%1").arg(i));
        txt_vencimento[i]->setMaximumWidth(40);
        linhaVencimentos->addWidget(txt_vencimento[i]);
    }
    grade()->addWidget(vencimentos, linha(QStringLiteral("&Codigos dos vencimentos"), vencimentos), 1, 1, 3);
    txt_cliente = kvt::shell::Campo(frm_dados, "txt_cliente");
    txt_cliente->setMaximumWidth(80);
    dtcboCliente = new QComboBox(frm_dados);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    grade()->addWidget(dtcboCliente, linha(QStringLiteral("C&liente"), txt_cliente), 2, 1, 2);
    CarregaClientes(dtcboCliente);
    // Creates a check box on the next free row of the grid, so the order of the calls below is the
    // order on the screen.
    auto marca = [this](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 3);
        return c;
    };
    chkUnificaEmpresa = marca("chkUnificaEmpresa", QStringLiteral("&Unifica empresas"));
    chkNotaConferida = marca("chkNotaConferida", QStringLiteral("&Notas Conferidas"));
    chkNaoMudarData = marca("chkNaoMudarData", QStringLiteral("Não &Mudar Data Automaticamente"));

    // Enter on a positive code goes to the next box, or to the print button from the last one.
    // Enter on an empty first box goes to the customer field, since no code means a single
    // statement; on an empty later box it goes to print. Typing 3, then 7, then leaving the third
    // box blank therefore ends at the print button.
    for (size_t i = 0; i < txt_vencimento.size(); ++i) {
        QLineEdit* caixa = txt_vencimento[i];
        // The cast gives both arms of the conditional a common type, as a line edit and a button
        // do not convert to one another.
        QWidget* proxima = i + 1 < txt_vencimento.size() ? static_cast<QWidget*>(txt_vencimento[i + 1]) : cmd_imprimir;
        QWidget* vazia = i == 0 ? static_cast<QWidget*>(txt_cliente) : cmd_imprimir;
        eventos()
            .keyPress(caixa, [caixa, proxima, vazia](int& k) {
                if (TeclaEnter(k)) (caixa->text().trimmed().toInt() > 0 ? proxima : vazia)->setFocus();
                else FiltraTeclaNumero(k);
            }, QStringLiteral("txt_vencimento_KeyPress"))
            .lostFocus(caixa, [this] { txt_vencimento_LostFocus(); }, QStringLiteral("txt_vencimento_LostFocus"));
    }
    // The path of the Enter key. It goes from the start date to the end date, to the unify option
    // and to the preview button, passing over the other two check boxes. txt_cliente is wired
    // separately because its keys go through TeclaDoNumero.
    const std::pair<QWidget*, QWidget*> passos[] = {{msk_data, txt_vencimento[0]}, {dtcboCliente, msk_data_i}, {msk_data_i, msk_data_f},
                                                    {msk_data_f, chkUnificaEmpresa}, {chkUnificaEmpresa, cmd_visualizar}};
    for (const auto& [de, para] : passos) {
        // The handler keeps its own copy of the pointer, since passos is gone once the constructor
        // returns.
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (TeclaEnter(k)) proximo->setFocus();
        });
    }
    // A click on the customer list just raises escolhaNova_; the work is done when the list loses
    // focus, where the flag is read and lowered.
    eventos()
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .keyPress(txt_cliente, [this](int& k) { TeclaDoNumero(k, dtcboCliente); })
        .gotFocus(txt_cliente, [this] { txt_cliente->selectAll(); })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .click(dtcboCliente, [this] { escolhaNova_ = true; }, kvt::shell::ComboClick::User, QStringLiteral("dtcboCliente_Click"))
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .click(cmd_data, [this] { Calendario(msk_data, txt_vencimento[0], chkUnificaEmpresa, QStringLiteral(" ")); })
        .click(cmd_data_i, [this] { Calendario(msk_data_i, msk_data_f, chkUnificaEmpresa, QStringLiteral(" ")); })
        .click(cmd_data_f, [this] { Calendario(msk_data_f, chkUnificaEmpresa, chkUnificaEmpresa, QStringLiteral(" ")); });
    CentralizaForm(this);
}

// Runs on each activation, including a return from the preview. The configuration check is held to
// the first one by ativada_, the emission date is filled when it is not valid, and a request left
// in gString is then carried out.
void emissao_nota_cliente::Form_Activate()
{
    GravaAuditoria(1, kTelaNotaCliente, kvt::shell::AuditoriaAbertura);
    if (!ativada_) {
        ativada_ = true;
        cConfiguracao c;
        // A missing configuration gives a warning and nothing more; the screen goes on opening.
        if (!c.LocalizarCodigo(gEmpresa))
            kvt::ui::MsgBox(QStringLiteral("Não existe configuração para esta empresa."), kvt::ui::vbInformation,
                            QStringLiteral("Ajustar Configuração do Sistema!"));
    }
    // A valid date already in the field is kept, so coming back to the screen does not replace
    // what was typed.
    if (!dataEmissao().isValid()) {
        msk_data->setText(kvt::shell::DataTexto(kvt::clock::today()));
        txt_vencimento[0]->setFocus();
    }
    // The first field names the caller. With any other value the method stops here and does not
    // clear gString itself.
    if (RetiraGString(1) != QLatin1String("ConfereNotaAbastecimento")) return;
    // Taken once: the return from the preview does not run it again.
    const QString chamada = gString;
    // Cleared before the fields are checked, so a refused request is consumed as well. The fields
    // are read from the copy: 3 is the customer code, 4 the conference date and 5 the due date.
    gString.clear();
    auto campo = [&chamada](int n) { return RetiraCampoTexto(n, chamada).trimmed(); };
    bool numero = false;
    const int codigo = campo(3).toInt(&numero);
    const QDate conferencia = LeData(campo(4));
    cCliente c;
    // A call whose fields are not what they must be runs nothing.
    if (!numero || codigo <= 0 || !conferencia.isValid() || !c.LocalizarCodigo(codigo)) return;
    cliente_ = c;
    temCliente_ = true;
    txt_cliente->setText(QString::number(codigo));
    // The list must show this customer before the preview starts, because ValidaCampos takes the
    // customer from the list and not from cliente_.
    EscolheCliente(dtcboCliente, codigo);
    // Start and end are the same day, so the statement covers the notes of that one conference
    // date.
    msk_data_i->setText(kvt::shell::DataTexto(conferencia));
    msk_data_f->setText(kvt::shell::DataTexto(conferencia));
    // The due date comes from the caller here; AplicaPeriodo is not called, as it would replace
    // the period just set.
    vencimento_ = LeData(campo(5));
    // Must be ticked before the preview: ImprimeRelatorio reads it to filter and sort by
    // conference date.
    chkNotaConferida->setChecked(true);
    cmd_visualizar_Click();
}

// The base class handles the unload first. fechada_ then keeps GravaRetornoFim from being run
// again by a second unload.
void emissao_nota_cliente::Form_Unload(int& cancel)
{
    TelaRelatorio::Form_Unload(cancel);
    if (fechada_) return;
    fechada_ = true;
    GravaRetornoFim();
}

// Leaves cliente_ to be filled later: ValidaCampos looks the customer up again from the list
// before a statement is made.
void emissao_nota_cliente::txt_cliente_LostFocus() { SaidaCodigoCliente(txt_cliente, dtcboCliente, msk_data_i); }

// Makes the customer in the list the current one. With nothing chosen, or a code that is not
// found, the previous customer, code and dates stay as they were.
void emissao_nota_cliente::dtcboCliente_LostFocus()
{
    const int codigo = ClienteEscolhido(dtcboCliente);
    cCliente c;
    if (codigo <= 0 || !c.LocalizarCodigo(codigo)) return;
    cliente_ = c;
    temCliente_ = true;
    txt_cliente->setText(QString::number(codigo));
    // The period is proposed for the customer just chosen; leaving the list again (a preview
    // leaves the focus there) keeps the dates typed since.
    if (!std::exchange(escolhaNova_, false)) return;
    // Besides the two date boxes this sets vencimento_, the due date printed at the foot of the
    // statement.
    AplicaPeriodo(c.CodigoVencimento);
    gString.clear();
    cmd_imprimir->setFocus();
}

// Fills the period and the due date from a due-date code, counted from the emission date.
// CalculaPeriodoFaturamento answers with one text of three fields: start, end and due date.
void emissao_nota_cliente::AplicaPeriodo(int codigoVencimento)
{
    const QString periodo = CalculaPeriodoFaturamento(codigoVencimento, dataEmissao());
    // A rule that gives no period leaves the dates as they are.
    if (!LeData(RetiraCampoTexto(1, periodo)).isValid()) return;
    msk_data_i->setText(kvt::shell::DataTexto(LeData(RetiraCampoTexto(1, periodo))));
    msk_data_f->setText(kvt::shell::DataTexto(LeData(RetiraCampoTexto(2, periodo))));
    vencimento_ = LeData(RetiraCampoTexto(3, periodo));
}

// A single positive code in the boxes is enough to disable the preview; clearing them all enables
// it again.
void emissao_nota_cliente::txt_vencimento_LostFocus()
{
    // Statements per rule are printed only.
    cmd_visualizar->setEnabled(Vencimentos().isEmpty());
}

// Blank, non-numeric, zero and negative entries are dropped, since toInt gives 0 for text it
// cannot read. Boxes holding 3, nothing and 7 give the list 3, 7.
QList<int> emissao_nota_cliente::Vencimentos() const
{
    QList<int> codigos;
    for (const QLineEdit* c : txt_vencimento)
        if (const int n = c->text().trimmed().toInt(); n > 0) codigos << n;
    return codigos;
}

bool emissao_nota_cliente::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    // With codes typed, the customers come from the query in ImprimeNotasCliente, so the customer
    // list is not consulted.
    if (!Vencimentos().isEmpty()) return true;
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    // The customer the list shows, however it was chosen (typed by code, or a change since the last
    // printout): the statement is of that customer.
    cCliente c;
    const int codigo = ClienteEscolhido(dtcboCliente);
    if (codigo <= 0 || !c.LocalizarCodigo(codigo)) return Recusa(dtcboCliente, QStringLiteral("Selecione um cliente."));
    cliente_ = c;
    temCliente_ = true;
    return true;
}

QWidget* emissao_nota_cliente::FocoDepois(bool, bool) { return dtcboCliente; }

bool emissao_nota_cliente::GeraRelatorio(bool imprimir)
{
    // Closed before the statements start, as the steps that follow may show message boxes.
    FechaAguarde();
    return ImprimeNotasCliente(imprimir);
}

// Without codes, makes one statement for the customer ValidaCampos has set. With codes, goes
// through the active customers having one of them and makes a statement for each that has
// movement. Returns true when at least one statement was issued.
bool emissao_nota_cliente::ImprimeNotasCliente(bool imprimir)
{
    const QList<int> codigos = Vencimentos();
    if (codigos.isEmpty()) return ImprimeRelatorio(imprimir);
    QStringList marcas;
    kvt::db::Params p;
    // One question mark per code, so 3 and 7 become IN (?, ?). The list is not empty at this
    // point, which keeps the IN clause valid.
    for (int c : codigos) {
        marcas << QStringLiteral("?");
        p.push_back(c);
    }
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, [Codigo do Vencimento] FROM Cliente WHERE Inativo = 0"
                                                           " AND [Codigo do Vencimento] IN (") +
                                                marcas.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY [Razao Social], Codigo"),
                                            p);
    // The count is of customers, not statements: those without movement are still to be dropped by
    // ImprimeRelatorio. The message does not offer a way to cancel.
    if (rs.count() > 0)
        kvt::ui::MsgBox(QStringLiteral("Foi selecionado %1 cliente(s) para impressão.\r\nPode ser que nem todos tenha algo a ser impresso.")
                            .arg(rs.count()),
                        kvt::ui::vbInformation | kvt::ui::vbExclamation, QStringLiteral("Mensagem ao Operador!"));
    bool algum = false;
    for (int i = 0; i < rs.count(); ++i) {
        // With the dates kept, the typed period serves for all the customers and the due date is
        // today. Otherwise the period and the due date are worked out from the customer's own
        // code.
        if (chkNaoMudarData->isChecked()) vencimento_ = kvt::clock::today();
        else AplicaPeriodo(rs.at(i, 1).toInt());
        gString.clear();
        cCliente c;
        if (!c.LocalizarCodigo(rs.at(i, 0).toInt())) {
            kvt::ui::MsgBox(QStringLiteral("Não foi possível localizar o cliente ") + rs.at(i, 0).toString(), kvt::ui::vbExclamation,
                            QStringLiteral("Erro de Integridade!"));
            // One customer that cannot be read does not stop the run; the others are still
            // printed.
            continue;
        }
        cliente_ = c;
        temCliente_ = true;
        // The call must stay on the left of the operator. With algum first, the first success
        // would short-circuit the rest and no further customer would be printed.
        algum = ImprimeRelatorio(imprimir) || algum;
    }
    return algum;
}

// Issues the statement of cliente_ for the period in the date boxes. Returns false, after telling
// the operator, when there is no movement.
bool emissao_nota_cliente::ImprimeRelatorio(bool imprimir)
{
    const bool unifica = chkUnificaEmpresa->isChecked();
    const bool conferida = chkNotaConferida->isChecked();
    // The presence test counts the companies the statement lists.
    cMovimentoNotaAbastecimento notas;
    // The test is on the total value, so notes adding up to zero count as no movement. Company 0
    // goes with the unify option, under which the query has no company clause either.
    if (notas.TotalizaValorCliente(unifica ? 0 : gEmpresa, int(cliente_.Codigo), dataInicial(), dataFinal(), conferida) <= kvt::Currency()) {
        kvt::ui::MsgBox(QStringLiteral("O cliente ") + cliente_.RazaoSocial.trimmed() + QStringLiteral(".\nNão tem movimento no período ") +
                            msk_data_i->text() + QStringLiteral(" à ") + msk_data_f->text() + u'.',
                        kvt::ui::vbInformation, QStringLiteral("Mensagem para o operador!"));
        return false;
    }
    cEmpresa empresa;
    // The heading carries the company the customer belongs to, which may differ from gEmpresa, the
    // one the notes are filtered by. If it is not found, the current company's name is used.
    const QString nomeEmpresa = empresa.LocalizarCodigo(cliente_.Empresa) ? empresa.Nome : gNomeEmpresa;
    PedidoRelatorio p;
    p.arquivo = QStringLiteral("lst_nota_cliente");
    p.destino = imprimir ? PedidoRelatorio::Destino::Impressora : PedidoRelatorio::Destino::Janela;
    // Sorts by the same date that filters the notes, then by note number, in place of the
    // definition's default order.
    p.ordenacao = {conferida ? QStringLiteral("+{Movimento_Nota_Abastecimento.Data da Conferencia}")
                             : QStringLiteral("+{Movimento_Nota_Abastecimento.Data do Abastecimento}"),
                   QStringLiteral("+{Movimento_Nota_Abastecimento.Numero da Nota}")};
    // These values fill the placeholders of the layout and do not affect which notes are listed.
    // f_data_hoje is the emission date in msk_data, which need not be today.
    p.valores = {{QStringLiteral("f_empresa"), nomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data->text()},
                 {QStringLiteral("f_data_inicial"), msk_data_i->text()},
                 {QStringLiteral("f_data_final"), msk_data_f->text()},
                 {QStringLiteral("f_cliente"), cliente_.RazaoSocial},
                 {QStringLiteral("f_telefone"), FormataTelefone(cliente_.Telefone.trimmed())},
                 {QStringLiteral("f_mensagem_cobranca"), QStringLiteral("Vencimento em: ") + kvt::shell::DataTexto(vencimento_)},
                 {QStringLiteral("f_conferencia"), conferida ? QStringLiteral("POR CONFERÊNCIA") : QString()},
                 {QStringLiteral("f_nome_cidade"), gCidadeEmpresa + u','}};
    // These are the keys the definition's query reads; the dates go as dates here and as text
    // above.
    p.selecao = {{QStringLiteral("cliente"), cliente_.Codigo},
                 {QStringLiteral("data_inicial"), dataInicial()},
                 {QStringLiteral("data_final"), dataFinal()},
                 {QStringLiteral("conferida"), conferida}};
    // The query adds its company clause when this key is present, so leaving it out is what brings
    // the notes of all companies together.
    if (!unifica) p.selecao.insert(QStringLiteral("empresa"), gEmpresa);
    // The customer's copy and the station's, unless the dates are kept as typed.
    p.copias = chkNaoMudarData->isChecked() ? 1 : 2;
    return kvt::shell::EmiteRelatorio(p);
}

}  // namespace kvt::receivables

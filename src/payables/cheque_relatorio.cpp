/*
 * Lets the user pick a period, a situation, a holder and an order, and turns them into a report of
 * cheques. The screen checks its fields in ValidaCampos and packs them into a request in
 * MontaPedido; the query in RelatorioChequeFolha reads that request back by key. No shared
 * constants tie the two sides, so the strings empresa, data_inicial, data_final, situacao and
 * cheque_posse must stay the same in both. An optional filter is switched off by leaving its key
 * out of the request.
 */
#include "payables/cheque_relatorio.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt::payables {

using namespace kvt::shell;

// Nothing in the definition depends on the screen: the user's choices arrive later, through the
// PedidoRelatorio handed to the query and the values meant for the header placeholders.
DefinicaoRelatorio RelatorioChequeFolha()
{
    DefinicaoRelatorio d;
    d.nome = QStringLiteral("rel_cheque_folha");
    d.titulo = QStringLiteral("Relação dos Cheques (Avulso)");
    d.largura = 137;
    d.linhasPagina = 50;
    // The names in braces are keys of the valores map filled by MontaPedido, so a renamed key has
    // to change in both places.
    d.linhasCabecalho = {QStringLiteral("Período: {f_data_inicial} a {f_data_final}"),
                         QStringLiteral("Situação: {f_situacao}     Cheque em posse: {f_cheque_posse}")};
    // The SQL text and the parameter list grow together, because the question marks are filled by
    // position. With Baixado and holder 2 the text ends in AND Situacao = ? AND [Cheque em Posse]
    // = ? and the parameters are company, first date, last date, "B" and 2. Both ends of the
    // period are included.
    d.consulta = [](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        c.sql = QStringLiteral(R"(SELECT Data, Numero, Nome, Historico, [Data de Vencimento] AS Vencimento, Situacao,
       [Data da Baixa] AS Baixa, Valor
  FROM Cheque_Folha
 WHERE Empresa = ? AND Data >= ? AND Data <= ?)");
        c.parametros = {p.inteiro(QStringLiteral("empresa")), p.data(QStringLiteral("data_inicial")),
                        p.data(QStringLiteral("data_final"))};
        if (p.tem(QStringLiteral("situacao"))) {
            c.sql += QStringLiteral(" AND Situacao = ?");
            c.parametros.push_back(p.selecao.value(QStringLiteral("situacao")).toString());
        }
        // Holder 0 stands for no filter; the codes 1 to 3 of the combo box are matched as numbers.
        if (p.inteiro(QStringLiteral("cheque_posse")) > 0) {
            c.sql += QStringLiteral(" AND [Cheque em Posse] = ?");
            c.parametros.push_back(p.inteiro(QStringLiteral("cheque_posse")));
        }
        return c;
    };
    // Pairs the field names used in the sort strings with the names of the result columns;
    // MontaPedido writes the same two fields in braces.
    d.ordenaveis = {{QStringLiteral("Cheque_Folha.Data"), QStringLiteral("Data")},
                    {QStringLiteral("Cheque_Folha.Numero"), QStringLiteral("Numero")}};
    d.ordenacaoPadrao = {QStringLiteral("+{Cheque_Folha.Data}"), QStringLiteral("+{Cheque_Folha.Numero}")};
    // Turns the stored letter into the word shown in the column; a value other than A, B or C is
    // returned as it stands, so an unexpected code stays visible in the report.
    const auto situacao = [](const kvt::db::Field& f) {
        const QString s = f.toString();
        if (s == QLatin1String("A")) return QStringLiteral("Aberto");
        if (s == QLatin1String("B")) return QStringLiteral("Baixado");
        if (s == QLatin1String("C")) return QStringLiteral("Cancelado");
        return s;
    };
    // Each campo names a column of the SELECT, by its alias where there is one (Vencimento,
    // Baixa), so a change of alias must be repeated here. The widths add up to 125, within the 137
    // set above. Valor is the one column that is totalled.
    d.colunas = {
        {.titulo = QStringLiteral("Emissão"), .campo = QStringLiteral("Data"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Número"), .campo = QStringLiteral("Numero"), .largura = 8},
        {.titulo = QStringLiteral("Favorecido"), .campo = QStringLiteral("Nome"), .largura = 32},
        {.titulo = QStringLiteral("Histórico"), .campo = QStringLiteral("Historico"), .largura = 32},
        {.titulo = QStringLiteral("Vencimento"), .campo = QStringLiteral("Vencimento"), .largura = 10,
         .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Situação"), .campo = QStringLiteral("Situacao"), .largura = 9, .texto = situacao},
        {.titulo = QStringLiteral("Baixa"), .campo = QStringLiteral("Baixa"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Valor"), .campo = QStringLiteral("Valor"), .largura = 14, .tipo = TipoColuna::Valor,
         .alinhamento = Alinhamento::Direita, .totaliza = true},
    };
    d.totalGeral = [](int n) { return QStringLiteral("Total: %1 cheque(s)").arg(n); };
    d.semRegistros = QStringLiteral("Não existem cheques no período informado!");
    return d;
}

// Creates the controls, lays them out, sets the opening choices and wires the events last. The
// radio buttons and the combo box hang from the group boxes, so Qt deletes them with the window
// and the raw member pointers need no delete.
relatorio_cheque_folha::relatorio_cheque_folha(QWidget* parent)
    : TelaRelatorio(QStringLiteral("relatorio_cheque_folha"), parent)
{
    setWindowTitle(QStringLiteral("Relação dos Cheques (Avulso)"));
    // The opening row is written at every activation.
    setAuditoriaAbertura(false);
    auto* fra_dados = new QGroupBox(this);
    fra_dados->setObjectName(QStringLiteral("fra_dados"));
    msk_data_emissao = CampoData(fra_dados, "msk_data_emissao");
    cmd_data_emissao = Botao(fra_dados, "cmd_data_emissao", QStringLiteral("..."));
    msk_data_inicial = CampoData(fra_dados, "msk_data_inicial");
    cmd_data_inicial = Botao(fra_dados, "cmd_data_inicial", QStringLiteral("..."));
    msk_data_final = CampoData(fra_dados, "msk_data_final");
    cmd_data_final = Botao(fra_dados, "cmd_data_final", QStringLiteral("..."));
    // Radio buttons exclude one another within the same parent, so the situation and the order
    // need a group box each; under one parent, choosing an order would clear the situation.
    auto* fra_situacao = new QGroupBox(QStringLiteral("S&ituação"), fra_dados);
    fra_situacao->setObjectName(QStringLiteral("fra_situacao"));
    opt_aberto = new QRadioButton(QStringLiteral("Aberto"), fra_situacao);
    opt_baixado = new QRadioButton(QStringLiteral("Baixado"), fra_situacao);
    opt_cancelado = new QRadioButton(QStringLiteral("Cancelado"), fra_situacao);
    opt_todos = new QRadioButton(QStringLiteral("Todos"), fra_situacao);
    auto* fra_ordem = new QGroupBox(QStringLiteral("Ordenar por"), fra_dados);
    fra_ordem->setObjectName(QStringLiteral("fra_ordem"));
    opt_ordem_data = new QRadioButton(QStringLiteral("Data de Emissão"), fra_ordem);
    opt_ordem_numero = new QRadioButton(QStringLiteral("Número do Cheque"), fra_ordem);
    const std::pair<QRadioButton*, const char*> nomes[] = {
        {opt_aberto, "opt_aberto"},         {opt_baixado, "opt_baixado"},          {opt_cancelado, "opt_cancelado"},
        {opt_todos, "opt_todos"},           {opt_ordem_data, "opt_ordem_data"},    {opt_ordem_numero, "opt_ordem_numero"}};
    for (const auto& [o, nome] : nomes) o->setObjectName(QString::fromLatin1(nome));
    cbo_cheque_posse = new QComboBox(fra_dados);
    cbo_cheque_posse->setObjectName(QStringLiteral("cbo_cheque_posse"));
    // MontaPedido cuts the first two characters of the text to get the holder's name and reads the
    // code from the item data. The texts must therefore keep one digit and one space in front.
    const std::pair<const char*, int> posses[] = {{"0 Geral", 0}, {"1 Favorecido", 1}, {"2 Escritorio", 2}, {"3 Pista", 3}};
    for (const auto& [texto, codigo] : posses) cbo_cheque_posse->addItem(QString::fromLatin1(texto), codigo);

    auto* situacoes = new QHBoxLayout(fra_situacao);
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado, opt_todos}) situacoes->addWidget(o);
    auto* ordens = new QHBoxLayout(fra_ordem);
    ordens->addWidget(opt_ordem_data);
    ordens->addWidget(opt_ordem_numero);
    auto* g = new QGridLayout(fra_dados);
    int linha = 0;
    // Adds one labelled row and moves linha on, which is captured by reference; the two group
    // boxes below advance the same counter, so the rows follow the order of the calls. extra may
    // be null, as for the combo box, which has no button beside it.
    auto par = [&](const char* texto, QWidget* w, QWidget* extra) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_dados);
        l->setBuddy(w);
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha, 1);
        if (extra) g->addWidget(extra, linha, 2);
        ++linha;
    };
    par("Data de Emissão", msk_data_emissao, cmd_data_emissao);
    par("Data Inicial", msk_data_inicial, cmd_data_inicial);
    par("Data Final", msk_data_final, cmd_data_final);
    g->addWidget(fra_situacao, linha++, 0, 1, 3);
    g->addWidget(fra_ordem, linha++, 0, 1, 3);
    par("Cheque em posse", cbo_cheque_posse, nullptr);
    areaCampos()->addWidget(fra_dados);

    // Opens on the open cheques, by issue date, with no holder filter.
    opt_aberto->setChecked(true);
    opt_ordem_data->setChecked(true);
    cbo_cheque_posse->setCurrentIndex(0);

    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data_emissao, [this] { cmd_data_emissao_Click(); })
        .click(cmd_data_inicial, [this] { cmd_data_inicial_Click(); })
        .click(cmd_data_final, [this] { cmd_data_final_Click(); });
    // Enter walks the dates to "Todos"; on an option it moves to the next control.
    const std::pair<QWidget*, QWidget*> ordem[] = {
        {msk_data_emissao, msk_data_inicial}, {msk_data_inicial, msk_data_final}, {msk_data_final, opt_todos},
        {opt_aberto, opt_ordem_data},         {opt_baixado, opt_ordem_data},      {opt_cancelado, opt_ordem_data},
        {opt_todos, opt_ordem_data},          {opt_ordem_data, cbo_cheque_posse}, {opt_ordem_numero, cbo_cheque_posse},
        {cbo_cheque_posse, cmd_visualizar},
    };
    for (const auto& [de, para] : ordem) {
        // The handler keeps its own copy of the pointer, since the ordem table is gone once the
        // constructor returns.
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            // Only Enter (13) is handled; other keys pass unchanged. The code comes by reference,
            // and setting it to 0 cancels the keystroke before the focus moves.
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }
    CentralizaForm(this);
}

void relatorio_cheque_folha::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura, QString());
    // gDataDef is filled in only while the field holds no valid date, so coming back to the window
    // keeps a typed date and leaves the focus where it was.
    if (!DataDoCampo(msk_data_emissao).isValid()) {
        msk_data_emissao->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
        msk_data_inicial->setFocus();
    }
}

// The calendar can answer with one date or with two. Two go to the first and last date fields and
// leave the issue date alone; a single one becomes the issue date.
void relatorio_cheque_folha::cmd_data_emissao_Click()
{
    const QStringList r = EscolheNoCalendario(msk_data_emissao->text());
    // On a list of fewer than two entries value(1) gives an empty string instead of failing, so no
    // size check is needed.
    if (LeData(r.value(1)).isValid()) {
        msk_data_inicial->setText(r.value(0));
        msk_data_final->setText(r.value(1));
        opt_todos->setFocus();
    } else {
        msk_data_emissao->setText(r.value(0));
        msk_data_inicial->setFocus();
    }
}

// The first date is written in both cases; a valid second one also fills the last date and lets
// the focus skip over that field.
void relatorio_cheque_folha::cmd_data_inicial_Click()
{
    const QStringList r = EscolheNoCalendario(msk_data_inicial->text());
    msk_data_inicial->setText(r.value(0));
    if (LeData(r.value(1)).isValid()) {
        msk_data_final->setText(r.value(1));
        opt_todos->setFocus();
    } else {
        msk_data_final->setFocus();
    }
}

// Two dates replace the whole period, while a single one changes the last date and leaves the
// first as it was.
void relatorio_cheque_folha::cmd_data_final_Click()
{
    const QStringList r = EscolheNoCalendario(msk_data_final->text());
    if (LeData(r.value(1)).isValid()) {
        msk_data_inicial->setText(r.value(0));
        msk_data_final->setText(r.value(1));
    } else {
        msk_data_final->setText(r.value(0));
    }
    opt_todos->setFocus();
}

QRadioButton* relatorio_cheque_folha::situacaoEscolhida() const
{
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado, opt_todos})
        if (o->isChecked()) return o;
    return nullptr;
}

// Stops at the first failure, with its message and the focus on the control to correct. The dates
// are tested for validity before the period is compared, so the comparison works on real dates.
bool relatorio_cheque_folha::ValidaCampos()
{
    // Returns false so that a check can warn, move the focus and leave in one statement.
    const auto falta = [](const char* texto, QWidget* foco) {
        kvt::ui::MsgBox(QString::fromUtf8(texto), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        foco->setFocus();
        return false;
    };
    if (!DataDoCampo(msk_data_emissao).isValid()) return falta("Informe a data de emissão.", msk_data_emissao);
    if (!DataDoCampo(msk_data_inicial).isValid()) return falta("Informe a data inicial.", msk_data_inicial);
    if (!DataDoCampo(msk_data_final).isValid()) return falta("Informe a data final.", msk_data_final);
    // Equal dates pass: 10/03 to 10/03 is a period of one day, while 10/03 to 09/03 is refused.
    if (DataDoCampo(msk_data_final) < DataDoCampo(msk_data_inicial))
        return falta("Data final deve ser maior que a data inicial.", msk_data_final);
    if (!situacaoEscolhida()) return falta("Escolha uma situação.", opt_aberto);
    if (!opt_ordem_data->isChecked() && !opt_ordem_numero->isChecked()) return falta("Escolha uma ordem.", opt_ordem_data);
    return true;
}

// Carries the choices in two forms: valores as text for the report's labels, selecao as typed
// values for the query. The dates are read without a check here, so ValidaCampos must have passed
// first.
PedidoRelatorio relatorio_cheque_folha::MontaPedido()
{
    PedidoRelatorio p;
    p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\rel_cheque_folha.rpt");
    const QString data = QStringLiteral("+{Cheque_Folha.Data}"), numero = QStringLiteral("+{Cheque_Folha.Numero}");
    // The field not chosen stays as the second key, so cheques of the same date come out by
    // number, and those of the same number by date.
    p.ordenacao = opt_ordem_numero->isChecked() ? QStringList{numero, data} : QStringList{data, numero};
    QRadioButton* s = situacaoEscolhida();
    const QString situacao = s == opt_aberto    ? QStringLiteral("Cheques em Aberto")
                             : s == opt_baixado ? QStringLiteral("Cheques Baixados")
                             : s == opt_cancelado ? QStringLiteral("Cheques Cancelados")
                                                  : QStringLiteral("Todos os Cheques");
    // For the holder, mid(2) drops the digit and the space: "2 Escritorio" becomes "Escritorio".
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data_emissao->text()},
                 {QStringLiteral("f_data_inicial"), msk_data_inicial->text()},
                 {QStringLiteral("f_data_final"), msk_data_final->text()},
                 {QStringLiteral("f_situacao"), situacao},
                 {QStringLiteral("f_cheque_posse"), cbo_cheque_posse->currentText().mid(2)}};
    p.selecao = {{QStringLiteral("empresa"), gEmpresa},
                 {QStringLiteral("data_inicial"), DataDoCampo(msk_data_inicial)},
                 {QStringLiteral("data_final"), DataDoCampo(msk_data_final)}};
    if (s == opt_aberto) p.selecao.insert(QStringLiteral("situacao"), QStringLiteral("A"));
    else if (s == opt_baixado) p.selecao.insert(QStringLiteral("situacao"), QStringLiteral("B"));
    else if (s == opt_cancelado) p.selecao.insert(QStringLiteral("situacao"), QStringLiteral("C"));
    // Code 0 is left out in the same way, and cheques of whichever holder are listed.
    const int posse = cbo_cheque_posse->currentData().toInt();
    if (posse > 0) p.selecao.insert(QStringLiteral("cheque_posse"), posse);
    return p;
}

}  // namespace kvt::payables

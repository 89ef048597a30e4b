/*
 * Draws a bar chart of settled expenses in a dialog that serves two graphs, monthly and annual,
 * told apart by tipo_. Activation refills both lists, restores the kept choices and draws; the
 * graph button draws again from whatever the lists then show. Each drawing first saves the
 * selection, then totals the settlements into pontos_, then sets the titles and legends, and
 * printing reuses the chart and titles left by the last drawing.
 */
#include "payables/grafico_despesa.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cBaixaPagar.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grafico.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::payables {

namespace {

// The choices kept while the screen is closed and opened again, one set per graph.
struct EscolhaGrafico {
    // Zero means no choice: ano 0 until a first drawing, mes 0 for the annual graph, conta 0 for
    // all accounts.
    int mes = 0, ano = 0, conta = 0;
    QString nomeConta;
};
// The statics live as long as the program, so dialogs of the same type share one set. The
// reference lets BuscaDespesas write the choices that MontaGrafico and the next activation read.
EscolhaGrafico& escolha(grafico_despesa::Tipo t)
{
    static EscolhaGrafico mensal, anual;
    return t == grafico_despesa::Tipo::Mensal ? mensal : anual;
}

// One day before the first of the next month, so leap years and December need no special case: 2
// and 2024 give 2024-03-01 less a day, 29 February.
QDate ultimoDia(int mes, int ano) { return QDate(ano, mes, 1).addMonths(1).addDays(-1); }

}  // namespace

// Builds the widgets and wires the events without querying the database; the lists stay empty
// until activation. No handler is wired to a change of selection, so picking another entry does
// not redraw.
grafico_despesa::grafico_despesa(Tipo tipo, QWidget* parent) : QDialog(parent), tipo_(tipo)
{
    const bool mensal = tipo == Tipo::Mensal;
    setObjectName(mensal ? QStringLiteral("grafico_despesa_mensal") : QStringLiteral("grafico_despesa_anual"));
    setWindowTitle(mensal ? QStringLiteral("Gráficos de Despesas Mensal") : QStringLiteral("Gráficos de Despesas Anual"));
    cbo_conta = new QComboBox(this);
    cbo_conta->setObjectName(QStringLiteral("cbo_conta"));
    cbo_periodo = new QComboBox(this);
    cbo_periodo->setObjectName(mensal ? QStringLiteral("cbo_mes_ano") : QStringLiteral("cbo_ano"));
    grafico = new QChartView(this);
    grafico->setObjectName(QStringLiteral("grafico"));
    grafico->setRenderHint(QPainter::Antialiasing);
    grafico->setMinimumSize(720, 420);
    cmd_grafico = kvt::shell::Botao(this, "cmd_grafico", QStringLiteral("&Gráfico"));
    cmd_imprimir = kvt::shell::Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));

    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto* r1 = new QLabel(QStringLiteral("&Conta"), this);
    r1->setBuddy(cbo_conta);
    auto* r2 = new QLabel(mensal ? QStringLiteral("Mês/Ano") : QStringLiteral("Ano"), this);
    r2->setBuddy(cbo_periodo);
    g->addWidget(r1, 0, 0);
    g->addWidget(cbo_conta, 0, 1);
    g->addWidget(r2, 0, 2);
    g->addWidget(cbo_periodo, 0, 3);
    g->setColumnStretch(1, 1);
    raiz->addLayout(g);
    raiz->addWidget(grafico, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {cmd_grafico, cmd_imprimir, cmd_sair}) botoes->addWidget(b);
    raiz->addLayout(botoes);

    auto* ev = new kvt::shell::EventWiring(this);
    ev->activate([this] { Form_Activate(); })
        .keyPress(cbo_conta, [this](int& k) { cbo_conta_KeyPress(k); })
        .keyPress(cbo_periodo, [this](int& k) { cbo_periodo_KeyPress(k); })
        .click(cmd_grafico, [this] { cmd_grafico_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
    CentralizaForm(this);
}

// Every activation fills the lists, chooses the kept entries (else the last period and every
// account) and draws.
void grafico_despesa::Form_Activate()
{
    const EscolhaGrafico& e = escolha(tipo_);
    cbo_conta->clear();
    cbo_conta->addItem(QStringLiteral("Todas as Contas"), 0);
    // Codigo breaks ties between equal names, and each item carries it as data because the name
    // alone may not identify the account.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Contas ORDER BY Nome, Codigo"));
    for (int i = 0; i < rs.count(); ++i) cbo_conta->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    cbo_periodo->clear();
    // A year before 1995 leaves the list empty; periodo is then -1 and MontaGrafico draws nothing.
    const int anoAtual = gDataDef.year();
    for (int ano = 1995; ano <= anoAtual; ++ano) {
        if (tipo_ == Tipo::Anual) {
            cbo_periodo->addItem(QString::number(ano), ano);
            continue;
        }
        // The item data packs the period as month times 10000 plus year, so 03/2024 is 32024. All
        // twelve months of the current year are listed, which makes its December the default.
        for (int mes = 1; mes <= 12; ++mes)
            cbo_periodo->addItem(QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano), mes * 10000 + ano);
    }
    int periodo = cbo_periodo->count() - 1;
    if (e.ano > 0) {
        const int chave = tipo_ == Tipo::Anual ? e.ano : e.mes * 10000 + e.ano;
        // findData gives -1 for a period no longer listed, and the last one stays chosen.
        const int achado = cbo_periodo->findData(chave);
        if (achado >= 0) periodo = achado;
    }
    cbo_periodo->setCurrentIndex(periodo);
    // An account deleted since the last drawing is not found either, and the choice falls back to
    // index 0, all accounts.
    const int conta = e.conta > 0 ? cbo_conta->findData(e.conta) : -1;
    cbo_conta->setCurrentIndex(conta >= 0 ? conta : 0);
    MontaGrafico();
}

void grafico_despesa::cbo_conta_KeyPress(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return;
    keyAscii = 0;
    cbo_periodo->setFocus();
}

void grafico_despesa::cbo_periodo_KeyPress(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return;
    keyAscii = 0;
    kvt::shell::clickByKey(cmd_grafico);
}

// The totals, one SUM each: the month of every active company (a single company is drawn beside
// an empty second bar), or the twelve months of the current company.
void grafico_despesa::BuscaDespesas()
{
    EscolhaGrafico& e = escolha(tipo_);
    const int chave = cbo_periodo->currentData().toInt();
    // Undoes the packing of Form_Activate: 32024 % 10000 is 2024 and 32024 / 10000 is 3. The
    // annual list holds the plain year.
    e.ano = tipo_ == Tipo::Anual ? chave : chave % 10000;
    e.mes = tipo_ == Tipo::Anual ? 0 : chave / 10000;
    e.conta = cbo_conta->currentIndex() >= 0 ? cbo_conta->currentData().toInt() : 0;
    e.nomeConta = cbo_conta->currentText();
    pontos_.clear();
    cBaixaPagar b;
    if (tipo_ == Tipo::Anual) {
        for (int mes = 1; mes <= 12; ++mes)
            pontos_.push_back({QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(e.ano), {},
                               b.TotalizaValor(gEmpresa, QDate(e.ano, mes, 1), ultimoDia(mes, e.ano), e.conta)});
        return;
    }
    const kvt::shell::GrupoGrafico grupo = kvt::shell::EmpresasDoGrupo();
    // Pads or cuts the name to exactly 20 characters.
    auto nome = [&](size_t i) { return grupo.nomeAbreviado(i).leftJustified(20, u' ', true); };
    // At most twelve companies are drawn; further ones in the group are left out.
    for (size_t i = 0; i < grupo.empresas.size() && i < 12; ++i)
        pontos_.push_back({nome(i), {}, b.TotalizaValor(grupo.empresas[i], QDate(e.ano, e.mes, 1), ultimoDia(e.mes, e.ano), e.conta)});
    if (pontos_.size() == 1) pontos_.push_back({nome(1), {}, kvt::Currency()});
}

void grafico_despesa::MontaGrafico()
{
    // Without a period the key would read as 0 and overwrite the kept choices with year 0, so this
    // returns before BuscaDespesas.
    if (cbo_periodo->currentIndex() < 0) {
        cbo_periodo->setFocus();
        return;
    }
    BuscaDespesas();
    // Read after BuscaDespesas, which has just stored the current selection here.
    const EscolhaGrafico& e = escolha(tipo_);
    if (tipo_ == Tipo::Anual) {
        titulo_ = gNomeEmpresa + QStringLiteral(" - ") + QString::number(e.ano);
    } else {
        titulo_ = kvt::shell::TituloDoGrupo(e.mes, e.ano);
    }
    // Index 0 is the entry for all accounts, which gets no subtitle.
    subtitulo_ = cbo_conta->currentIndex() > 0 ? e.nomeConta : QString();
    for (PontoGrafico& p : pontos_) p.legenda = Format(p.valor, QStringLiteral("###,###,##0.00"));
    kvt::shell::DesenhaGrafico(grafico, kvt::shell::TipoGrafico::Barras,
                               subtitulo_.isEmpty() ? titulo_ : titulo_ + u'\n' + subtitulo_, QString(), pontos_);
}

// Uses the lists as they stand; only activation reloads the accounts.
void grafico_despesa::cmd_grafico_Click() { MontaGrafico(); }

// The chart as drawn, on the printer object (a CUPS queue or the PDF printer), landscape.
void grafico_despesa::cmd_imprimir_Click() { kvt::shell::ImprimeGrafico(this, grafico, titulo_, subtitulo_); }

void grafico_despesa::cmd_sair_Click() { close(); }

}  // namespace kvt::payables

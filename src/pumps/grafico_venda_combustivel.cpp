#include "pumps/grafico_venda_combustivel.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "pumps/relatorio_base.h"
#include "records/cCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"

#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt::pumps {

using kvt::Currency;
using kvt::shell::PontoGrafico;
using kvt::shell::TipoGrafico;

namespace {

QDate primeiroDia(int mes, int ano) { return QDate(ano, mes, 1); }
QDate ultimoDia(int mes, int ano) { return QDate(ano, mes, QDate(ano, mes, 1).daysInMonth()); }

QString mesAno(int mes, int ano) { return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0')); }

QLabel* rotulo(QWidget* tela, const QString& texto, QWidget* campo)
{
    auto* r = new QLabel(texto, tela);
    r->setBuddy(campo);
    return r;
}

}  // namespace

GraficoCombustivel::GraficoCombustivel(const QString& nome, const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    grafico = new QChartView(this);
    grafico->setObjectName(QStringLiteral("grafico"));
    grafico->setRenderHint(QPainter::Antialiasing);
    grafico->setFocusPolicy(Qt::NoFocus);
    grafico->setMinimumSize(720, 420);
    cmd_grafico = kvt::shell::Botao(this, "cmd_grafico", QStringLiteral("&Gráfico"));
    cmd_imprimir = kvt::shell::Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
}

void GraficoCombustivel::Desenha() { kvt::shell::DesenhaGrafico(grafico, tipo_, titulo_, tituloEixo_, pontos_); }

void GraficoCombustivel::Imprime() { kvt::shell::ImprimeGrafico(this, grafico, titulo_); }

// ---------------------------------------------------------------------------------------------
// The year of the current company

grafico_venda_combustivel_anual::grafico_venda_combustivel_anual(QWidget* parent)
    : GraficoCombustivel(QStringLiteral("grafico_venda_combustivel_anual"), QStringLiteral("Gráficos de Venda de Combustíveis Anual"),
                         parent)
{
    cbo_combustivel = new QComboBox(this);
    cbo_combustivel->setObjectName(QStringLiteral("cbo_combustivel"));
    cbo_ano = new QComboBox(this);
    cbo_ano->setObjectName(QStringLiteral("cbo_ano"));
    const bool lmc = UsuarioLmc();
    tabelaMovimento_ = lmc ? QStringLiteral("Movimento_Bomba_LMC") : QStringLiteral("Movimento_Bomba");
    tabelaAfericao_ = lmc ? QStringLiteral("Movimento_Afericao_LMC") : QStringLiteral("Movimento_Afericao");

    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(rotulo(this, QStringLiteral("&Combustível"), cbo_combustivel), 0, 0);
    g->addWidget(cbo_combustivel, 0, 1);
    g->addWidget(rotulo(this, QStringLiteral("Ano"), cbo_ano), 0, 2);
    g->addWidget(cbo_ano, 0, 3);
    g->setColumnStretch(1, 1);
    raiz->addLayout(g);
    raiz->addWidget(grafico, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {cmd_grafico, cmd_imprimir, cmd_sair}) botoes->addWidget(b);
    raiz->addLayout(botoes);
    setTabOrder(cbo_combustivel, cbo_ano);
    setTabOrder(cbo_ano, cmd_grafico);
    setTabOrder(cmd_grafico, cmd_imprimir);
    setTabOrder(cmd_imprimir, cmd_sair);

    auto* ev = new kvt::shell::EventWiring(this);
    ev->activate([this] { Form_Activate(); })
        .click(cbo_ano, [this] { cbo_ano_Click(); }, kvt::shell::ComboClick::User)
        .keyPress(cbo_ano, [this](int& k) { cbo_ano_KeyPress(k); })
        .keyPress(cbo_combustivel, [this](int& k) { cbo_combustivel_KeyPress(k); })
        .lostFocus(cbo_combustivel, [this] { cbo_combustivel_LostFocus(); })
        .click(cmd_grafico, [this] { cmd_grafico_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
    CentralizaForm(this);
}

void grafico_venda_combustivel_anual::Form_Activate()
{
    GravaAuditoria(1, objectName(), kvt::shell::AuditoriaAbertura);
    CarregaListas();
    MontaGrafico();
}

// The years from 1995 to the default date's, and every fuel of the company by name; the kept
// choices are selected again.
void grafico_venda_combustivel_anual::CarregaListas()
{
    cbo_ano->clear();
    for (int ano = 1995; ano <= gDataDef.year(); ++ano) cbo_ano->addItem(QString::number(ano), ano);
    cbo_ano->setCurrentIndex(ano_ > 0 ? cbo_ano->findData(ano_) : -1);
    cbo_combustivel->clear();
    cbo_combustivel->addItem(QStringLiteral("** - Todos"));
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Nome, Codigo"), {gEmpresa});
    for (int i = 0; i < rs.count(); ++i)
        cbo_combustivel->addItem(rs.at(i, 0).toString().leftJustified(2, u' ', true) + QStringLiteral(" - ") +
                                 rs.at(i, 1).toString());
    int escolhido = -1;
    for (int i = 0; i < cbo_combustivel->count() && !combustivel_.isEmpty(); ++i)
        if (cbo_combustivel->itemText(i).left(2) == combustivel_) escolhido = i;
    cbo_combustivel->setCurrentIndex(escolhido);
}

void grafico_venda_combustivel_anual::cbo_ano_Click()
{
    if (cbo_ano->currentIndex() < 0) {
        cbo_ano->setFocus();
        return;
    }
    ano_ = cbo_ano->currentData().toInt();
}

void grafico_venda_combustivel_anual::cbo_ano_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cmd_grafico->setFocus();
}

void grafico_venda_combustivel_anual::cbo_combustivel_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cbo_ano->setFocus();
}

// Leaving the fuel list takes its choice: the axis names the fuel, which must be the company's.
void grafico_venda_combustivel_anual::cbo_combustivel_LostFocus()
{
    if (cbo_combustivel->currentIndex() < 0) {
        cbo_combustivel->setFocus();
        return;
    }
    const QString texto = cbo_combustivel->currentText();
    combustivel_ = texto.left(2);
    if (combustivel_ == u"**") {
        tituloEixo_ = QStringLiteral("Todos os Combustíveis");
        return;
    }
    tituloEixo_ = texto.mid(5);
    cCombustivel c;
    if (!c.LocalizarCodigo(gEmpresa, combustivel_)) {
        kvt::shell::RecusaCampo(QStringLiteral("Combustível inexistente"), cbo_combustivel,
                                QStringLiteral("Erro Interidade!"));
    }
}

bool grafico_venda_combustivel_anual::ValidaCampos()
{
    const auto recusa = [](QComboBox* lista, const QString& mensagem) {
        return kvt::shell::RecusaCampo(mensagem, lista);
    };
    if (cbo_ano->currentIndex() < 0) return recusa(cbo_ano, QStringLiteral("Selecione o ano."));
    if (cbo_combustivel->currentIndex() < 0) return recusa(cbo_combustivel, QStringLiteral("Selecione o combustível."));
    return true;
}

// Twelve points, each the month's litres output less its calibrations: the 24 totals of the
// months in one statement, each a sum over its month's dates as the month's own total gives it.
void grafico_venda_combustivel_anual::MontaGrafico()
{
    const int ano = ano_ > 0 ? ano_ : kvt::clock::today().year();
    const QString codigo = combustivel_ == u"**" ? QString() : combustivel_.trimmed();
    const QString doCombustivel = codigo.isEmpty() ? QString() : QStringLiteral(" AND [Tipo de Combustivel] = ?");
    cMovimentoBomba movimento;
    movimento.setTabela(tabelaMovimento_);
    cMovimentoAfericao afericao;
    afericao.setTabela(tabelaAfericao_);
    QString sql = QStringLiteral("SELECT ");
    kvt::db::Params p;
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate de = primeiroDia(mes, ano), ate = ultimoDia(mes, ano);
        if (mes > 1) sql += QStringLiteral(", ");
        sql += QStringLiteral("(SELECT SUM([Quantidade da Saida]) FROM [") + movimento.Tabela() +
               QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ?") + doCombustivel +
               QStringLiteral("), (SELECT SUM(Quantidade) FROM [") + afericao.Tabela() +
               QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= 1 AND Periodo <= 9") +
               doCombustivel + u')';
        for (int vez = 0; vez < 2; ++vez) {
            p.insert(p.end(), {gEmpresa, de, ate});
            if (!codigo.isEmpty()) p.push_back(combustivel_);
        }
    }
    const auto rs = movimento.conexao().AbreRecordset(sql, p);
    pontos_.clear();
    for (int mes = 1; mes <= 12; ++mes) {
        const auto total = [&](int coluna) {
            return rs.count() == 0 || rs.at(0, coluna).isNull() ? Currency{} : rs.at(0, coluna).toCurrency();
        };
        const Currency litros = total(2 * (mes - 1)) - total(2 * (mes - 1) + 1);
        pontos_.push_back({mesAno(mes, ano), QStringLiteral("  ") + Format(litros) + QStringLiteral(" Lt"), litros});
    }
    tipo_ = TipoGrafico::Barras;
    titulo_ = gNomeEmpresa + QStringLiteral(" - ") + QString::number(ano);
    Desenha();
}

// The screen starts again from its controls' first state and draws with the kept choices.
void grafico_venda_combustivel_anual::cmd_grafico_Click()
{
    if (!ValidaCampos()) return;
    cbo_ano->clear();
    cbo_combustivel->clear();
    Form_Activate();
}

void grafico_venda_combustivel_anual::cmd_imprimir_Click() { Imprime(); }

void grafico_venda_combustivel_anual::cmd_sair_Click()
{
    GravaAuditoria(1, objectName(), kvt::shell::AuditoriaFechamento);
    close();
}

// ---------------------------------------------------------------------------------------------
// A month of the group's stations

grafico_venda_combustivel_mensal::grafico_venda_combustivel_mensal(QWidget* parent)
    : GraficoCombustivel(QStringLiteral("grafico_venda_combustivel_mensal"),
                         QStringLiteral("Gráficos de Vendas de Combustíveis Mensal"), parent)
{
    cbo_mes_ano = new QComboBox(this);
    cbo_mes_ano->setObjectName(QStringLiteral("cbo_mes_ano"));
    frmTipoGrafico = new QGroupBox(QStringLiteral("Tipo de Gráfico"), this);
    frmTipoGrafico->setObjectName(QStringLiteral("frmTipoGrafico"));
    auto* opcoes = new QHBoxLayout(frmTipoGrafico);
    const QString nomes[] = {QStringLiteral("Barra 3D"), QStringLiteral("Pizza 3D")};
    for (int i = 0; i < 2; ++i) {
        optGrafico[size_t(i)] = new QRadioButton(nomes[i], frmTipoGrafico);
        optGrafico[size_t(i)]->setObjectName(QStringLiteral("optGrafico_%1").arg(i));
        opcoes->addWidget(optGrafico[size_t(i)]);
    }
    optGrafico[0]->setChecked(true);

    auto* raiz = new QVBoxLayout(this);
    auto* g = new QHBoxLayout;
    g->addWidget(rotulo(this, QStringLiteral("Mês / Ano"), cbo_mes_ano));
    g->addWidget(cbo_mes_ano);
    g->addWidget(frmTipoGrafico);
    g->addStretch(1);
    raiz->addLayout(g);
    raiz->addWidget(grafico, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {cmd_grafico, cmd_sair, cmd_imprimir}) botoes->addWidget(b);
    raiz->addLayout(botoes);

    auto* ev = new kvt::shell::EventWiring(this);
    ev->activate([this] { Form_Activate(); })
        .click(cbo_mes_ano, [this] { cbo_mes_ano_Click(); }, kvt::shell::ComboClick::User)
        .keyPress(cbo_mes_ano, [this](int& k) { cbo_mes_ano_KeyPress(k); });
    for (QRadioButton* o : optGrafico)
        ev->keyPress(o, [this](int& k) { optGrafico_KeyPress(k); }, QStringLiteral("optGrafico_KeyPress"));
    ev->click(cmd_grafico, [this] { cmd_grafico_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
    CentralizaForm(this);
}

void grafico_venda_combustivel_mensal::Form_Activate()
{
    CarregaLista();
    optGrafico[tipo_ == TipoGrafico::Pizza ? 1 : 0]->setChecked(true);
    MontaGrafico();
}

// Every month from January 1995 to December of the default date's year; the kept month is
// selected again, else the last one, which becomes the kept month.
void grafico_venda_combustivel_mensal::CarregaLista()
{
    cbo_mes_ano->clear();
    for (int ano = 1995; ano <= gDataDef.year(); ++ano)
        for (int mes = 1; mes <= 12; ++mes) cbo_mes_ano->addItem(mesAno(mes, ano));
    if (ano_ > 0) {
        cbo_mes_ano->setCurrentIndex(cbo_mes_ano->findText(mesAno(mes_, ano_)));
        return;
    }
    cbo_mes_ano->setCurrentIndex(cbo_mes_ano->count() - 1);
    mes_ = 12;
    ano_ = gDataDef.year();
}

void grafico_venda_combustivel_mensal::cbo_mes_ano_Click()
{
    if (cbo_mes_ano->currentIndex() < 0) {
        cbo_mes_ano->setFocus();
        return;
    }
    const QString texto = cbo_mes_ano->currentText();
    mes_ = texto.left(2).toInt();
    ano_ = texto.mid(3, 4).toInt();
}

void grafico_venda_combustivel_mensal::cbo_mes_ano_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) optGrafico[0]->setFocus();
}

void grafico_venda_combustivel_mensal::optGrafico_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cmd_grafico->setFocus();
}

// One point per active company, at least two: its litres output of the month in the cash set
// less its calibrations. Every company is drawn, however many the group has.
void grafico_venda_combustivel_mensal::MontaGrafico()
{
    const QDate de = primeiroDia(mes_, ano_), ate = ultimoDia(mes_, ano_);
    cMovimentoBomba movimento;
    cMovimentoAfericao afericao;
    pontos_.clear();
    const kvt::shell::GrupoGrafico grupo = kvt::shell::EmpresasDoGrupo();
    for (size_t i = 0; i < grupo.empresas.size(); ++i) {
        const int empresa = grupo.empresas[i];
        const Currency litros =
            movimento.TotalizaQuantidadeTabela(empresa, de, ate, QString(), QStringLiteral("Movimento_Bomba")) -
            afericao.TotalizaQuantidade(empresa, de, ate, 1, 9, QString(), QString());
        pontos_.push_back({grupo.nomeAbreviado(i), Format(litros, QStringLiteral("###,###,##0")) + QStringLiteral(" Lt"), litros});
    }
    while (pontos_.size() < 2) pontos_.push_back({});
    titulo_ = kvt::shell::TituloDoGrupo(mes_, ano_);
    tituloEixo_ = QStringLiteral("Combustível");
    Desenha();
}

void grafico_venda_combustivel_mensal::cmd_grafico_Click()
{
    tipo_ = optGrafico[0]->isChecked() ? TipoGrafico::Barras : TipoGrafico::Pizza;
    cbo_mes_ano->clear();
    Form_Activate();
}

void grafico_venda_combustivel_mensal::cmd_imprimir_Click() { Imprime(); }

void grafico_venda_combustivel_mensal::cmd_sair_Click() { close(); }

}  // namespace kvt::pumps

/*
 * Reads the group's settings, the station register and the grouped sums, and gives the station
 * reports their common screen and heading. The constructor creates the optional shift lists;
 * encadeia can only follow it, since it links the fields that exist by then. Whether cbo_periodo_i
 * is null decides if shifts are validated, given defaults and put in the Enter chain. cabecalho
 * takes its dates and shifts from the screen, so the fields have to be valid before a run prints.
 */
#include "reports/kvt_relatorios_postos.h"

#include "reports/kvt_relatorios_caixa.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;

GrupoEmpresas LeGrupoEmpresas()
{
    GrupoEmpresas g;
    g.nome = LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), gArquivoIni).trimmed();
    const QString nomes = LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome Abreviado das Empresas"), gArquivoIni);
    // Each name ends with the field mark; a last name without it is not read.
    QStringList partes = nomes.split(QStringLiteral("|@|"));
    // split gives at least one part, so there is one to remove: "A|@|B|@|" gives A, B and an empty
    // part, and the empty one goes.
    partes.removeLast();
    for (const QString& nome : partes) g.abreviados << nome.trimmed().left(13);
    return g;
}

std::vector<Posto> LePostos()
{
    std::vector<Posto> postos;
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome, Inativo FROM Empresas ORDER BY Codigo"));
    for (int i = 0; i < rs.count(); ++i)
        postos.push_back({rs.at(i, 0).toInt(), rs.at(i, 1).toString(), rs.at(i, 2).toBool()});
    return postos;
}

// Each sum becomes one SELECT that carries its own index as first column, and the index leads the
// rows back to the right map. With two sums, the rows (0, 3, 50) and (1, 3, 20) put 50 in the
// first map and 20 in the second, both under station 3.
std::vector<std::map<int, Currency>> SomasPorPosto(const std::vector<SomaPorPosto>& somas)
{
    std::vector<std::map<int, Currency>> porPosto(somas.size());
    // Without sums there would be no SELECT to send.
    if (somas.empty()) return porPosto;
    QString sql;
    kvt::db::Params params;
    for (size_t i = 0; i < somas.size(); ++i) {
        const SomaPorPosto& s = somas[i];
        if (i > 0) sql += QStringLiteral(" UNION ALL ");
        sql += QStringLiteral("SELECT ") + QString::number(i) + QStringLiteral(", Empresa, SUM(") + s.figura + QStringLiteral(") FROM ") +
               s.tabela + QStringLiteral(" WHERE ") + s.condicoes + QStringLiteral(" GROUP BY Empresa");
        // The values are joined in the same order as the SELECTs, since they are bound by
        // position.
        params.insert(params.end(), s.params.begin(), s.params.end());
    }
    const auto rs = gConexao->AbreRecordset(sql, params);
    for (int r = 0; r < rs.count(); ++r) {
        const int qual = rs.at(r, 0).toInt();
        if (qual >= 0 && size_t(qual) < porPosto.size()) porPosto[size_t(qual)][rs.at(r, 1).toInt()] += rs.at(r, 2).toCurrency();
    }
    return porPosto;
}

// The division comes last: 25 of 200 gives 2500 / 200 = 12.5. A zero whole returns before it is
// divided by.
QString PercentualPostos(Currency parte, Currency todo, const QString& formato)
{
    if (todo.isZero()) return {};
    return Format((Currency(100) * parte / todo).round(4), formato);
}

RelatorioPostos::RelatorioPostos(const QString& nomeTela, const QString& titulo, bool periodos, QWidget* parent)
    : RelatorioComDatas(nomeTela, titulo, true, parent)
{
    // Form_Activate writes the opening record to the audit itself.
    setAuditoriaAbertura(false);
    if (periodos) {
        auto lista = [this](const char* nome) {
            auto* c = new QComboBox(frm_dados);
            c->setObjectName(QString::fromLatin1(nome));
            for (int i = 1; i <= 4; ++i) c->addItem(QString::number(i), i);
            return c;
        };
        cbo_periodo_i = lista("cbo_periodo_i");
        cbo_periodo_f = lista("cbo_periodo_f");
        linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
        linha(QStringLiteral("Período &final"), cbo_periodo_f);
    }
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    DiaSelecionadoAoEntrar();
    CentralizaForm(this);
}

// Gives each field its successor, both for Tab and for Enter. With the shift lists there are six
// fields and five links; `ultimo` gets no Enter handler here.
void RelatorioPostos::encadeia(QWidget* ultimo)
{
    ultimo_ = ultimo;
    std::vector<QWidget*> ordem{msk_data, msk_data_i, msk_data_f};
    if (cbo_periodo_i) {
        ordem.push_back(cbo_periodo_i);
        ordem.push_back(cbo_periodo_f);
    }
    ordem.push_back(ultimo);
    for (size_t i = 0; i + 1 < ordem.size(); ++i) {
        setTabOrder(ordem[i], ordem[i + 1]);
        eventos().keyPress(ordem[i], EnterVaiPara(ordem[i + 1]));
    }
}

// Falls back to the print button as long as encadeia has not run.
QWidget* RelatorioPostos::depoisDasDatas() const
{
    return cbo_periodo_i ? static_cast<QWidget*>(cbo_periodo_i) : ultimo_ ? ultimo_ : cmd_imprimir;
}

// Each activation is recorded, but the defaults are set only while the issue date is not valid, so
// coming back to the window keeps what was typed.
void RelatorioPostos::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    PrimeiraAtivacao();
}

void RelatorioPostos::PrimeiraAtivacao()
{
    msk_data->setText(DataTexto(kvt::clock::today()));
    msk_data_i->setText(DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(DataTexto(gDataDef.addDays(-1)));
    if (cbo_periodo_i) {
        cbo_periodo_i->setCurrentIndex(0);
        // Index 3 is shift 4, so the default range covers the whole list.
        cbo_periodo_f->setCurrentIndex(3);
    }
    msk_data_i->setFocus();
}

void RelatorioPostos::cmd_data_Click() { Calendario(msk_data, msk_data_i, depoisDasDatas(), QString()); }
void RelatorioPostos::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, depoisDasDatas(), QString()); }
void RelatorioPostos::cmd_data_f_Click() { Calendario(msk_data_f, depoisDasDatas(), depoisDasDatas(), QString()); }

// Without the lists the range is 1 to 9, which takes in the lists' own 1 to 4.
int RelatorioPostos::periodoInicial() const { return cbo_periodo_i ? cbo_periodo_i->currentData().toInt() : 1; }
int RelatorioPostos::periodoFinal() const { return cbo_periodo_f ? cbo_periodo_f->currentData().toInt() : 9; }

bool RelatorioPostos::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    if (!cbo_periodo_i) return true;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Selecione o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Selecione o período final."));
    // Comparing as text gives the right order because the entries are single digits; the same
    // shift in both lists passes.
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return Recusa(cbo_periodo_f, QStringLiteral("Periodo final deve ser maior."));
    return true;
}

void RelatorioPostos::cabecalho(kvt::shell::RoteiroTexto& r, const QString& titulo, bool turnos, int largura, bool margem) const
{
    // The script is opened once and serves the later pages too; iniciaPagina comes before the page
    // number is read.
    if (!r.aberto()) r.abre();
    r.iniciaPagina();
    // The frames stay 80 columns wide; for a wider report blanks fill the rest on the right.
    auto largo = [largura](const QString& l) { return largura > 80 ? l.leftJustified(largura) : l; };
    if (margem)
        for (int i = 0; i < 4; ++i) r.imprime(QStringLiteral(" "));
    r.imprime(kvt::shell::Regua(80));
    r.negrito(true);
    r.imprime(largo(LinhaEmpresaPagina(r.pagina())));
    r.negrito(false);
    r.imprime(largo(LinhaModelo(kvt::shell::Moldura(80))
                        .escreve(3, titulo)
                        .direita(66, gCidadeEmpresa.trimmed())
                        .escreve(67, QStringLiteral(", "))
                        .escreve(69, msk_data->text(), 10)));
    LinhaModelo periodo(kvt::shell::Moldura(80));
    periodo.escreve(3, QStringLiteral("REFERENTE AO PERIODO DE.: "))
        .escreve(29, DataTexto(dataInicial()))
        .escreve(40, QStringLiteral("A "))
        .escreve(42, DataTexto(dataFinal()));
    // left(1) keeps each shift to one column: shifts 1 and 4 print as "1 AO 4" in columns 69 to
    // 74.
    if (turnos)
        periodo.escreve(59, QStringLiteral("PERÍODO.: "))
            .escreve(69, QString::number(periodoInicial()).left(1))
            .escreve(71, QStringLiteral("AO "))
            .escreve(74, QString::number(periodoFinal()).left(1));
    r.imprime(largo(periodo));
    // With `margem` the block closes itself with a rule; otherwise the period line is its last.
    if (margem) r.imprime(largo(kvt::shell::Regua(80)));
}

}  // namespace kvt::reports

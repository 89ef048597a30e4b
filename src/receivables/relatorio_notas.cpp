/*
 * Supplies the common behaviour of a family of dated report screens and builds the shared lines of
 * their printed box. The constructor wires the events from a profile, the first activation sets
 * the emission date and then hands over to PrimeiraAtivacao, and ValidaCampos runs the date checks
 * before the screen's own. The line builders fill fixed 80-column masks by 1-based column.
 */
#include "receivables/relatorio_notas.h"

#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::receivables {

using kvt::shell::LinhaModelo;

RelatorioNotas::RelatorioNotas(const PerfilRelatorioNotas& perfil, QWidget* parent)
    : RelatorioComDatas(QString::fromLatin1(perfil.nomeTela), QString::fromUtf8(perfil.titulo), true, parent), perfil_(perfil)
{
    // Copied into a local because the handlers capture it by value; with 2, entering 15/03/2024
    // selects "15", with 5 it selects "15/03".
    const int n = perfil_.selecionados;
    for (QLineEdit* c : {msk_data_i, msk_data_f}) eventos().gotFocus(c, [c, n] { c->setSelection(0, n); });
    const QString resto = perfil_.gStringBranco ? QStringLiteral(" ") : QString();
    // The handlers read depoisPeriodo_ when clicked, not now, so a derived constructor can still
    // set it through DepoisDoPeriodo.
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this, resto] { Calendario(msk_data, msk_data_i, depoisPeriodo_, resto); })
        .click(cmd_data_i, [this, resto] { Calendario(msk_data_i, msk_data_f, depoisPeriodo_, resto); })
        .click(cmd_data_f, [this, resto] {
            Calendario(msk_data_f, depoisPeriodo_, depoisPeriodo_, resto);
        });
    CentralizaForm(this);
}

void RelatorioNotas::CadeiaEnter(std::initializer_list<std::pair<QWidget*, QWidget*>> cadeia)
{
    for (const auto& [de, para] : cadeia) {
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (kvt::shell::TeclaEnter(k)) proximo->setFocus();
        });
    }
}

void RelatorioNotas::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // Only an activation without a valid emission date fills the defaults, so coming back to the
    // screen keeps what the user typed.
    if (!dataEmissao().isValid()) {
        msk_data->setText(kvt::shell::DataTexto(gDataDef));
        PrimeiraAtivacao();
    }
    QApplication::restoreOverrideCursor();
}

bool RelatorioNotas::ValidaCampos()
{
    // ValidaProprios runs only once the dates have passed, so a screen's own checks can rely on
    // them.
    return ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial.")) && ValidaProprios();
}

QString RelatorioNotas::TextoAguarde(bool) const
{
    return perfil_.aguarde ? QStringLiteral("Gerando Relatório!") : QString();
}

void RelatorioNotas::AbrePagina(kvt::shell::RoteiroTexto& r)
{
    r.iniciaPagina();
    r.cabecalho(kvt::shell::Regua(80));
}

QString RelatorioNotas::LinhaEmpresa(int pagina)
{
    // The name is cut or padded to exactly 40 characters, which keeps the page number and the
    // right border in their columns.
    return QStringLiteral("| ") + gNomeEmpresa.left(40).leftJustified(40) + QStringLiteral("                         Página, ") +
           Format(pagina, QStringLiteral("000")) + QStringLiteral(" |");
}

QString RelatorioNotas::LinhaTitulo(const QString& titulo) const
{
    return LinhaModelo(QStringLiteral("|                                                                 , __/__/____ |"))
        .escreve(3, titulo)
        .direita(66, gCidadeEmpresa.trimmed())
        .escreve(69, Format(dataEmissao(), QStringLiteral("dd/mm/yyyy")));
}

QString RelatorioNotas::LinhaReferente() const
{
    return LinhaModelo(QStringLiteral("| Referente a.: __/__/____ a __/__/____                                        |"))
        .escreve(17, Format(dataInicial(), QStringLiteral("dd/mm/yyyy")))
        .escreve(30, Format(dataFinal(), QStringLiteral("dd/mm/yyyy")));
}

}  // namespace kvt::receivables

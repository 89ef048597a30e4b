/*
 * Gives the reports of a single emission date their common behaviour on top of RelatorioComDatas:
 * the way from the date to Visualizar, the refusal of an invalid date and the focus after the
 * report, which goes to Sair whatever the two flags say.
 */
#include "fuel/relatorio_data_emissao.h"

#include "shell/event_wiring.h"

#include <QLineEdit>
#include <QPushButton>

namespace kvt::fuel {

RelatorioDataEmissao::RelatorioDataEmissao(const QString& nomeTela, const QString& titulo, QWidget* parent)
    : RelatorioComDatas(nomeTela, titulo, false, parent)
{
    // Without this the opening would be logged by the base as well as by the screen itself.
    setAuditoriaAbertura(false);
    eventos()
        .keyPress(msk_data,
                  [this](int& k) {
                      if (kvt::shell::TeclaEnter(k)) cmd_visualizar->setFocus();
                  })
        .click(cmd_data, [this] { cmd_data_Click(); });
    // The screen opens in its date, so that a first Enter goes to Visualizar and prints nothing.
    msk_data->setFocus();
}

void RelatorioDataEmissao::cmd_data_Click() { Calendario(msk_data, cmd_visualizar, nullptr, QString()); }

bool RelatorioDataEmissao::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    return true;
}

QWidget* RelatorioDataEmissao::FocoDepois(bool, bool) { return cmd_sair; }

}  // namespace kvt::fuel

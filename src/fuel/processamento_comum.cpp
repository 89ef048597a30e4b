/*
 * Holds the steps the fuel processing screens have in common, as free functions that keep no state
 * and work on the widgets and key codes of the caller. A key that is handled is set to 0, the mark
 * that it is used up; other keys pass unchanged.
 */
#include "fuel/processamento_comum.h"

#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::fuel {

QGridLayout* LinhaPeriodo(QWidget* tela, QLineEdit* inicial, QLineEdit* final)
{
    auto* grade = new QGridLayout;
    // The counter runs on through both passes, so the labels land in columns 0 and 2 and the
    // fields in 1 and 3.
    int coluna = 0;
    for (const auto& [texto, campo] : {std::pair{QStringLiteral("&Data inicial"), inicial}, std::pair{QStringLiteral("D&ata final"), final}}) {
        auto* r = new QLabel(texto, tela);
        r->setBuddy(campo);
        grade->addWidget(r, 0, coluna++);
        grade->addWidget(campo, 0, coluna++);
    }
    return grade;
}

void AvancaComEnter(int& keyAscii, QWidget* proximo)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    proximo->setFocus();
}

void TeclaProcessamento(int& keyCode, QPushButton* ok, QPushButton* sair)
{
    QPushButton* b = keyCode == kvt::shell::vbKeyF11 ? ok : keyCode == kvt::shell::vbKeyF6 ? sair : nullptr;
    if (!b) return;
    keyCode = 0;
    kvt::shell::clickByKey(b);
}

bool ValidaPeriodoProcessamento(QLineEdit* inicial, QLineEdit* final)
{
    const QDate de = kvt::shell::DataDoCampo(inicial);
    const QDate ate = kvt::shell::DataDoCampo(final);
    QString mensagem;
    // Only a bad first date moves the focus to the first field; the other two refusals concern the
    // last date.
    QLineEdit* foco = final;
    // The first test that fails sets the message, and an empty message means the period is good.
    // Equal dates pass, so a period of one day is allowed.
    if (!de.isValid()) {
        mensagem = QStringLiteral("Informe a data inicial.");
        foco = inicial;
    } else if (!ate.isValid()) {
        mensagem = QStringLiteral("Informe a data final.");
    } else if (ate < de) {
        mensagem = QStringLiteral("A data final deve ser igual ou maior que ") + inicial->text() + QStringLiteral(" .");
    }
    if (mensagem.isEmpty()) return true;
    kvt::ui::MsgBox(mensagem, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    foco->setFocus();
    return false;
}

void AuditaPassoProcessamento(const QString& tela, const QString& passo, const QString& inicial, const QString& final)
{
    GravaAuditoria(1, tela, 26, passo);
    // The company name is cut to its first 20 characters.
    GravaAuditoria(2, tela, 26,
                   QStringLiteral("Empresa:") + QString::number(gEmpresa) + u'-' + gNomeEmpresa.left(20) + QStringLiteral(" De:") +
                       inicial + QStringLiteral(" a ") + final);
}

}  // namespace kvt::fuel

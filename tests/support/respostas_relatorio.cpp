/*
 * Prepares the answers to the dialogs a report opens, so these calls come before the action that
 * opens them. The preview's answer copies what it shows into the public fields, which hold their
 * values only once that dialog has run; the object must live until then.
 */
#include "respostas_relatorio.h"

#include "screen_driver.h"
#include "scripted_ui.h"
#include "shell/frm_preview.h"

#include <QDialog>
#include <QFile>
#include <QListWidget>

namespace kvt::test {

void RespostasRelatorio::aceitaImpressora()
{
    ui_.expectModal(QStringLiteral("escolha_impressora"), [](QDialog* d) {
        ScreenDriver(d).click(QStringLiteral("cmd_ok"));
    });
}

void RespostasRelatorio::recusaImpressora()
{
    ui_.expectModal(QStringLiteral("escolha_impressora"), [](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("lst_impressoras"));
        // The printer is put in the list by hand and chosen as its last row, so the answer does
        // not depend on the printers of the machine.
        lista->addItem(QStringLiteral("EPSON_DUPLICATA"));
        lista->setCurrentRow(lista->count() - 1);
        ScreenDriver(d).click(QStringLiteral("cmd_ok"));
    });
    ui_.expectMessage(QStringLiteral("Não será possível imprimir na impressora EPSON_DUPLICATA."));
}

void RespostasRelatorio::esperaPreview()
{
    ui_.expectModal(QStringLiteral("frm_preview"), [this](QDialog* d) {
        auto* p = static_cast<frm_preview*>(d);
        titulo = p->titulo();
        QString local = p->arquivoMostrado();
        // The script lies beside the shown file, under the same name but for its last letter. If
        // it cannot be opened, roteiro is left empty.
        local[local.size() - 1] = u'P';
        QFile f(local);
        roteiro = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        paginas = p->paginas();
        // The preview of a printed run prints as it opens and closes itself.
        ScreenDriver m(d);
        if (d->isVisible()) m.click(QStringLiteral("cmd_sair"));
    });
}

}  // namespace kvt::test

#pragma once
// The clerk's answers to a report's screens, on the real screens: Ok clicked on the printer choice
// as it stands; the preview read (its title, script and page count kept, since it removes its
// files on closing) and closed with Sair.

#include <QByteArray>
#include <QString>

namespace kvt::test {

class ScriptedUi;

class RespostasRelatorio {
public:
    explicit RespostasRelatorio(ScriptedUi& ui) : ui_(ui) {}

    // The next printer choice is accepted.
    void aceitaImpressora();
    // The next printer choice picks the bills' printer, which a text report refuses with its
    // message.
    void recusaImpressora();
    // The next preview is read and closed.
    void esperaPreview();

    QString titulo;
    QByteArray roteiro;
    int paginas = 0;

private:
    ScriptedUi& ui_;
};

}  // namespace kvt::test

// The program: the main window runs the whole start-up (opening screen, connection, login) and
// stays open for the run.

#include "fiscal/telas_fiscal.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "shell/kvt_programas.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    kvt::ui::setApplicationTitle(QStringLiteral("Kavetra"));
    kvt::paths::setRoot(kvt::paths::defaultRoot());

    // Each subsystem adds its screens to the opener.
    kvt::shell::registraTelasShell();
    kvt::fiscal::registraTelasFiscal();

    int rc = 0;
    {
        kvt::shell::menu_personalizado janela;
        if (janela.Form_Load() && !kvt::shell::programaEncerrado()) {
            janela.show();
            rc = app.exec();
        }
    }
    kvt::shell::liberaConexaoPrincipal();
    return rc;
}

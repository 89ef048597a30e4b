// The program: the main window runs the whole start-up (opening screen, connection, login) and
// stays open for the run.

#include "app/telas.h"
#include "platform/paths.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kvt::app::preparaAplicacao(app);
    kvt::paths::setRoot(kvt::paths::defaultRoot());
    kvt::app::registraTodasTelas();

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

// The program: the main window runs the whole start-up (opening screen, connection, login) and
// stays open for the run.

#include "app/telas.h"
#include "platform/paths.h"
#include "shell/kvt_erro_interno.h"
#include "shell/kvt_traducao.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"

#include <QApplication>

namespace {

// What reaches the event loop outside a screen's handlers (those are guarded by the event wiring)
// is told the same way, and the program goes on.
class Aplicacao : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool feito = false;
        kvt::shell::ProtegeHandler([&] { feito = QApplication::notify(receiver, event); });
        return feito;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    Aplicacao app(argc, argv);
    kvt::app::preparaAplicacao(app);
    const kvt::shell::TraducaoQt traducao;   // Qt's own buttons in Portuguese for the run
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

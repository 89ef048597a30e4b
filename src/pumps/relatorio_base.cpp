#include "pumps/relatorio_base.h"

#include "platform/ui.h"
#include "shell/kvt_auditoria.h"
#include "shell/event_wiring.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace kvt::pumps {

bool UsuarioLmc() { return gNomeUsuario == QStringLiteral("L.M.C."); }

void AbreLista(QComboBox* lista)
{
    if (!lista->isVisible() || lista->count() == 0 || lista->view()->isVisible()) return;
    // An entry chosen on the box itself while its list is open is marked in the list too.
    if (!lista->property("kvtListaSegue").toBool()) {
        lista->setProperty("kvtListaSegue", true);
        QObject::connect(lista, &QComboBox::currentIndexChanged, lista, [lista](int i) {
            if (lista->view()->isVisible()) lista->view()->setCurrentIndex(lista->model()->index(i, lista->modelColumn()));
        });
    }
    lista->showPopup();
}

bool EnterNaLista(QComboBox* lista, int& keyAscii)
{
    if (!TeclaEnter(keyAscii)) return false;
    if (lista->view()->isVisible()) {
        const int marcada = lista->view()->currentIndex().row();
        if (marcada >= 0) lista->setCurrentIndex(marcada);
        lista->hidePopup();
    }
    return true;
}

bool RelatorioBombas::Roda(bool imprimir)
{
    if (!ValidaCampos() || !EscolheImpressora(this)) return false;
    GravaAuditoria(1, nomeTela(), imprimir ? kvt::shell::AuditoriaImprimir : kvt::shell::AuditoriaVisualizar);
    GeraRelatorio(imprimir);
    return true;
}

// The audit row is written before the report, so the base writes none after it.
bool RelatorioBombas::Visualizar()
{
    Roda(false);
    return false;
}

bool RelatorioBombas::Imprimir()
{
    Roda(true);
    return false;
}

}  // namespace kvt::pumps

/*
 * Routes keys between a combo box, its open popup and the field that follows. AbreLista equips a
 * box once, at its first opening, with index tracking and a Tab filter. EnterNaLista and
 * ValorDigitadoNaLista get the key code from the caller and answer true when the key was theirs.
 */
#include "shell/kvt_lista_suspensa.h"

#include "shell/kvt_relatorio_datas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QKeyEvent>

namespace kvt::shell {

namespace {

// Tab or Shift+Tab on the open list closes it and moves on from the box, as on a closed one.
class TabFechaLista : public QObject {
public:
    // The box is the filter's QObject parent, so lista_ stays valid as long as the filter lives.
    explicit TabFechaLista(QComboBox* lista) : QObject(lista), lista_(lista) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) return false;
        lista_->hidePopup();
        // The popup's view got the key, so a new event is sent to the box; returning true keeps
        // the view from acting on the original.
        QKeyEvent tecla(QEvent::KeyPress, k->key(), k->modifiers());
        QCoreApplication::sendEvent(lista_, &tecla);
        return true;
    }

private:
    QComboBox* lista_;
};

}  // namespace

void AbreLista(QComboBox* lista)
{
    if (!lista->isVisible() || lista->count() == 0 || lista->view()->isVisible()) return;
    // An entry chosen on the box itself while its list is open is marked in the list too.
    if (!lista->property("kvtListaSegue").toBool()) {
        // The flag keeps later openings from adding a second connection and filter.
        lista->setProperty("kvtListaSegue", true);
        QObject::connect(lista, &QComboBox::currentIndexChanged, lista, [lista](int i) {
            if (lista->view()->isVisible()) lista->view()->setCurrentIndex(lista->model()->index(i, lista->modelColumn()));
        });
        lista->view()->installEventFilter(new TabFechaLista(lista));
    }
    lista->showPopup();
}

bool ValorDigitadoNaLista(int& keyAscii, QLineEdit* valor)
{
    const bool digito = keyAscii >= '0' && keyAscii <= '9';
    if (!digito && keyAscii != ',' && keyAscii != '.') return false;
    // Copied before keyAscii is zeroed; from here the key counts as swallowed even if the amount
    // box cannot take it.
    const QString texto = QString(QChar(keyAscii));
    keyAscii = 0;
    if (!valor || !valor->isVisible() || !valor->isEnabled()) return true;
    valor->setFocus();
    if (QApplication::focusWidget() != valor) return true;   // the list's check kept the focus
    const char16_t c = texto.at(0).unicode();
    // For "7", c - u'0' is 7, which gives Qt::Key_7 with "7" as the text to insert.
    QKeyEvent tecla(QEvent::KeyPress, digito ? Qt::Key(Qt::Key_0 + (c - u'0')) : (c == u',' ? Qt::Key_Comma : Qt::Key_Period),
                    Qt::NoModifier, texto);
    QCoreApplication::sendEvent(valor, &tecla);
    return true;
}

void MostraFocoDoQuadro(QWidget* quadro)
{
    quadro->setStyleSheet(QStringLiteral("QLineEdit:focus, QComboBox:focus { border: 2px solid #1c5fb8; "
                                         "background: #fff6c8; }"));
}

bool EnterNaLista(QComboBox* lista, int& keyAscii)
{
    if (!TeclaEnter(keyAscii)) return false;
    if (lista->view()->isVisible()) {
        // row() is -1 when nothing is marked, and the box then keeps its choice.
        const int marcada = lista->view()->currentIndex().row();
        if (marcada >= 0) lista->setCurrentIndex(marcada);
        lista->hidePopup();
    }
    return true;
}

}  // namespace kvt::shell

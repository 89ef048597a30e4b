#pragma once
// A text that a box refuses, then the screen's key pressed with the focus still in the box, as a
// clerk does who types on and confirms at once.

#include <QString>
#include <Qt>

namespace kvt::test {

class ScreenDriver;
class ScriptedUi;

// Types `texto` over the box `caixa` and presses `tecla` in it: the box's `mensagem` is told exactly
// once, and the box keeps the focus with its whole text selected, so the next typing replaces it.
void RecusaNaCaixa(ScreenDriver& d, ScriptedUi& ui, const QString& caixa, Qt::Key tecla, const QString& mensagem,
                   const QString& texto = QStringLiteral("12,3,5"),
                   Qt::KeyboardModifiers modificadores = Qt::NoModifier);

}  // namespace kvt::test

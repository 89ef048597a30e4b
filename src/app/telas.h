#pragma once
// The screens of every subsystem, added to the program opener, and the program's Qt set-up.

class QApplication;

namespace kvt::app {

// Each subsystem adds its screens to the opener.
void registraTodasTelas();

// Style, title and the Portuguese texts of Qt's own dialogs.
void preparaAplicacao(QApplication& app);

}  // namespace kvt::app

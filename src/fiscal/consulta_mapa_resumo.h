#pragma once
// Lookup of the Mapa Resumo sheets of the current company by one condition; the chosen sheet's
// key goes back to the entry screen in the parameter string: date, number and ECF number.

#include "shell/kvt_tela_pesquisa.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::fiscal {

class consulta_mapa_resumo : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_mapa_resumo(QWidget* parent = nullptr);

    QTableWidget* grid_consulta;

    void ExecutaPesquisa() { Pesquisa(); }

protected:
    QString RespostaDaLinha(int linha) const override;
};

}  // namespace kvt::fiscal

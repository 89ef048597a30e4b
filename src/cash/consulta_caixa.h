#pragma once
// The lookups of the shift cash compositions (`consulta_movimento_composicao_caixa`) and of the
// company cash book (`consulta_movimento_caixa`): one condition on a column of the table, the
// current company's rows in a grid, the chosen row's key back in gString — a composition line's
// date, shift, island, cash type and kind, or a cash-book entry's date and number. Only the
// cash-book lookup remembers its last condition.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::cash {

class consulta_caixa : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    enum class Tipo { Composicao, Caixa };
    explicit consulta_caixa(Tipo tipo, QWidget* parent = nullptr);

    QTableWidget* grid_consulta;
};
class consulta_movimento_composicao_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_composicao_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::Composicao, parent) {}
};

class consulta_movimento_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::Caixa, parent) {}
};

}  // namespace kvt::cash

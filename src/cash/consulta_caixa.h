#pragma once
// The lookups of the shift cash compositions (`consulta_movimento_composicao_caixa`) and of the
// company cash book (`consulta_movimento_caixa`): one condition on a column of the table, the
// current company's rows in a grid, the chosen row's key back in gString — a composition line's
// date, shift, island, cash type and kind, or a cash-book entry's date and number. Only the
// cash-book lookup remembers its last condition. The shortage and expense lookups run the same way.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::cash {

class consulta_caixa : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    enum class Tipo { Composicao, Caixa, FaltaCaixa, DespesaCaixa, Historico, ValeCaixa };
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

// The lookups of the shortage and expense screens (Pesquisa there): a shortage's date, shift,
// employee and type letter, or an expense's number, back in gString.
class consulta_movimento_falta_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_falta_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::FaltaCaixa, parent) {}
};

class consulta_movimento_despesa_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_despesa_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::DespesaCaixa, parent) {}
};

// The lookups of the cash history (the chosen row's date, shift, island and kind back) and of
// the cash vouchers (for viewing only).
class consulta_historico : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_historico(QWidget* parent = nullptr) : consulta_caixa(Tipo::Historico, parent) {}
};

class consulta_movimento_vale_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_vale_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::ValeCaixa, parent) {}
};

}  // namespace kvt::cash

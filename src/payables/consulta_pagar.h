#pragma once
// The twin lookups of the payables (`consulta_contas_pagar`) and of the settlements
// (`consulta_baixa_contas_pagar`): a condition on one column, the result in a grid, the chosen
// register number back in gString ("number|@|"). The last condition of each is saved.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::payables {

class consulta_pagar : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    enum class Tipo { ContasPagar, BaixaPagar, MovimentoBancario };
    explicit consulta_pagar(Tipo tipo, QWidget* parent = nullptr);

    QTableWidget* grid_consulta;

protected:
    kvt::db::Params ParametrosPesquisa() const override;
    QString RespostaDaLinha(int linha) const override;

private:
    Tipo tipo_;
};

class consulta_contas_pagar : public consulta_pagar {
    Q_OBJECT
public:
    explicit consulta_contas_pagar(QWidget* parent = nullptr) : consulta_pagar(Tipo::ContasPagar, parent) {}
};

class consulta_baixa_contas_pagar : public consulta_pagar {
    Q_OBJECT
public:
    explicit consulta_baixa_contas_pagar(QWidget* parent = nullptr) : consulta_pagar(Tipo::BaixaPagar, parent) {}
};

// Every company's bank movements by one condition; the chosen row's account, date and movement
// number back in gString ("conta|@|data|@|numero|@|").
class consulta_movimento_bancario : public consulta_pagar {
    Q_OBJECT
public:
    explicit consulta_movimento_bancario(QWidget* parent = nullptr) : consulta_pagar(Tipo::MovimentoBancario, parent) {}
};

}  // namespace kvt::payables

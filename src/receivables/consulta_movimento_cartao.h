#pragma once
// "Consulta Movimento de Cartão de Crédito": the current company's card receivables by one
// condition on any column of the table, its last condition saved; the chosen record's key back in
// gString as issue date|@|shift|@|entry number|@|.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::receivables {

class consulta_movimento_cartao : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_movimento_cartao(QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1;
};

}  // namespace kvt::receivables

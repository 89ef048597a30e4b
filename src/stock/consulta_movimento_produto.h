#pragma once
// The lookups of the product entry lines and of the transfer lines: one family over the common
// lookup frame (field, operator, condition, result grid), differing as their table says. The
// chosen row answers "date|@|product|@|document|@|" in gString; nothing chosen, an empty one.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::stock {

class consulta_movimento_entrada_produto : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_movimento_entrada_produto(QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1;

protected:
    QString CondicaoPadrao() const override;
};

class consulta_movimento_saida_transferencia_produto : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_movimento_saida_transferencia_produto(QWidget* parent = nullptr);

    QTableWidget* TDBGrid1;
};

}  // namespace kvt::stock

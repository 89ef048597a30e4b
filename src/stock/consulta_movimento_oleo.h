#pragma once
// "Consulta Movimento de Óleos/Diversos": the company's sundry-sale lines by one condition on any
// column, with the attendant's and the product's names. The chosen line answers in gString its
// date, period, island, sub-stock, product, typing order and attendant, each followed by "|@|"
// (no cash type); an empty row answers nothing.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::stock {

class consulta_movimento_oleo : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_movimento_oleo(QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1;

protected:
    QString CondicaoPadrao() const override;
};

}  // namespace kvt::stock

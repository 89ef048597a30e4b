#pragma once
// "Consulta Movimento de Desconto Personalizado": the customers' price agreements by one
// condition on a rule column or on the customer's name, its last condition saved; the chosen
// rule's key back in gString as customer|@|product|@|.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::receivables {

class consulta_movimento_desconto_personalizado : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_movimento_desconto_personalizado(QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1;

protected:
    kvt::db::Params ParametrosPesquisa() const override { return {}; }
    QString CondicaoPadrao() const override { return QStringLiteral("0"); }
};

}  // namespace kvt::receivables

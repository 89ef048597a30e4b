#pragma once
// "Consulta Movimento da Folha de Pagamento": the payroll lines of the current company that meet
// the accumulated conditions, with the employee's and the item's names; the chosen line goes back
// in gString as month "yyyymm", employee code and item code.

#include "shell/kvt_tela_pesquisa.h"

class QLineEdit;
class QTableWidget;

namespace kvt::staff {

class consulta_movimento_folha : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_movimento_folha(QWidget* parent = nullptr);

    // The conditions looked up so far, each "field|@|operator|@|value|@|"; Ok adds the typed one.
    QLineEdit* txt_pesquisa;
    QTableWidget* TDBGrid1;

public Q_SLOTS:
    void txt_pesquisa_GotFocus();

protected:
    QString CondicaoPadrao() const override { return {}; }
    kvt::db::Recordset ConsultaPesquisa(const CondicaoPesquisa& condicao) override;
    void EncheGrade(const kvt::db::Recordset& rs) override;
};

}  // namespace kvt::staff

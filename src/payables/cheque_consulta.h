#pragma once
// "Consulta Cheques (Avulso)": the lookup of the cheque register by one condition and one
// situation; the chosen cheque goes back in gString as its date of issue and number.

#include "platform/db/recordset.h"

#include "shell/kvt_tela_pesquisa.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kvt::payables {

class consulta_cheque_folha : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_cheque_folha(QWidget* parent = nullptr);

    QRadioButton* opt_aberto;
    QRadioButton* opt_baixado;
    QRadioButton* opt_cancelado;
    QRadioButton* opt_todos;
    QTableWidget* grid_consulta;

protected:
    QWidget* DepoisDaCondicao() override;
    bool PesquisaPermitida() const override;
    kvt::db::Recordset ConsultaPesquisa(const CondicaoPesquisa& condicao) override;

private:
    QString situacao() const;
};

}  // namespace kvt::payables

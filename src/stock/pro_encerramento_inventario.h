#pragma once
// "Encerramento do Inventário": the current stock of every stocked product of the company, with
// its prices, archived under a date (`Estoque2`); for a fuel, the tanks measured the next morning
// and the prices of the date's pump movement, both of the LMC set. A closing already made for the
// selection may only be deleted, then made again. Both run in one transaction: a closing is whole
// or absent.

#include "shell/tela_processamento.h"

#include <QDate>

class QComboBox;
class QLineEdit;

namespace kvt::stock {

struct ResultadoArquivo {
    bool confirmado = false;      // the closing's transaction was committed
    bool jaEncerrado = false;     // another workstation closed the selection first: nothing written
    int produtos = 0;             // rows archived
    kvt::shell::MensagensProcessamento mensagens;   // the rows refused, to be shown afterwards
};
ResultadoArquivo ArquivaInventario(int empresa, const QDate& data, int grupo, int produto);

class pro_encerramento_inventario : public kvt::shell::TelaProcessamento {
    Q_OBJECT
public:
    explicit pro_encerramento_inventario(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QComboBox* cboGrupo;
    QComboBox* cboProduto;

    bool ValidaCampos();

public Q_SLOTS:
    void Form_Activate();

protected:
    bool Processa() override;
};

}  // namespace kvt::stock

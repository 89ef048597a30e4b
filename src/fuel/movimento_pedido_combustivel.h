#pragma once
// "Pedido de Combustíveis": a station's purchase orders of fuel, per order its date, number and
// delivery date and, for each of the six fuels, the unit price, the litres ordered and the stock
// the fuel had when the order was made. Nothing else reads the orders.

#include "records/cPedidoCombustivel.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt::fuel {

class movimento_pedido_combustivel : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    static constexpr int kLinhas = 6;
    explicit movimento_pedido_combustivel(QWidget* parent = nullptr);

    QGroupBox* tab_dados;
    QLineEdit* msk_data;
    QLineEdit* txt_pedido;
    QLineEdit* msk_data_entrega;
    std::array<QLabel*, kLinhas> lbl_nome_combustivel;
    std::array<QLabel*, kLinhas> lbl_estoque_combustivel;
    std::array<QLineEdit*, kLinhas> txt_preco_unitario;
    std::array<QLineEdit*, kLinhas> txt_quantidade_combustivel;
    std::array<QLabel*, kLinhas> lbl_total_combustivel;
    QLabel* lbl_total_estoque_combustivel;
    QLabel* txt_total_quantidade_combustivel;
    QLabel* lbl_total_valor_pedido;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_GotFocus();
    void txt_pedido_KeyPress(int& keyAscii);

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool ConfirmaExclusao() override;
    bool LocalizaDepoisDeExcluir() override { return pedido_.LocalizarUltimo(gEmpresa); }

private:
    // The LostFocus of a line's price and quantity (element `indice` of the control arrays).
    void txt_preco_unitario_LostFocus(int indice);
    void txt_quantidade_combustivel_LostFocus(int indice);
    void AtualizaLinhas();
    void TotalizaLinha(int indice);
    void Totaliza();
    cPedidoCombustivel pedido_;
    struct Chave {
        QDate data;
        QString numero;
    } mostrado_;
    bool aberta_ = false;
};

}  // namespace kvt::fuel

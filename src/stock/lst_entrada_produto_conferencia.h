#pragma once
// "Emissão das Entradas de Produtos (Conferência)": the entries typed in a range of typing dates
// at every active company of the group (inventory counts left out), with a total per company
// and a general total, for the office to check what was typed.

#include "shell/kvt_relatorio_datas.h"

namespace kvt::stock {

class lst_entrada_produto_conferencia : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_entrada_produto_conferencia(QWidget* parent = nullptr);

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;
};

}  // namespace kvt::stock

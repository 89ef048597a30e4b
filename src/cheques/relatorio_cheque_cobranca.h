#pragma once
// "Relação dos Cheques em Cobrança": the current company's cheques in collection in drawer order,
// 57 to a page, with their total and count.

#include "shell/kvt_relatorio_datas.h"

namespace kvt::cheques {

class relatorio_cheque_cobranca : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit relatorio_cheque_cobranca(QWidget* parent = nullptr);

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
};

}  // namespace kvt::cheques

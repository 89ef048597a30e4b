#pragma once
// "Emissão das Entradas de Produtos": the company's product entries of a range of entry dates,
// by group, product and type, with the report's total.

#include "shell/kvt_relatorio_datas.h"

class QComboBox;

namespace kvt::stock {

class lst_entrada_produto : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_entrada_produto(QWidget* parent = nullptr);

    QComboBox* cbo_grupo;
    QComboBox* cbo_produto;
    QComboBox* cbo_tipo_entrada;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;
};

}  // namespace kvt::stock

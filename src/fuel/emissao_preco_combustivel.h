#pragma once
// "Emissão dos Preços de Combustíveis": for the stations of the group, one block per station with
// the cost price of each of its six fuels, from its nozzle register. The stations printed, their
// labels and the heading's city are settings of the system ([PRECO DE COMBUSTIVEL] of the
// settings file: "Empresas", the codes from 1 to 9 separated by commas, every one by default;
// "Rotulo <code>", the first ten characters of the company's name by default; "Cidade", the
// current company's city by default).

#include "shell/kvt_relatorio_datas.h"

namespace kvt::fuel {

class emissao_preco_combustivel : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_preco_combustivel(QWidget* parent = nullptr);

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    QWidget* FocoDepois(bool, bool) override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::fuel

#pragma once
// "Emissão do Livro de Preço Diferenciado": the products whose sale price is not the same in
// every company of the group, one line per price with a company that sells at it and how many do.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::stock {

class EmissaoLivroPrecoDiferenciado : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit EmissaoLivroPrecoDiferenciado(QWidget* parent = nullptr);

    QCheckBox* chkExclusivoPosto;
    QCheckBox* chkExclusivoLoja;
    QComboBox* cbo_grupo;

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

}  // namespace kvt::stock

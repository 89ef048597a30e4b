#pragma once
// "Emissão dos Clientes": the active credit customers in alphabetical order, of the current
// company or of all, of one billing cycle or of all, optionally only those that get fuelling
// notes; one line per customer or a six-line card.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kvt::receivables {

class lst_cliente : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_cliente(QWidget* parent = nullptr);

    QCheckBox* chk_geral;
    QComboBox* cbo_vencimento;
    QCheckBox* chk_SomenteNota;
    QRadioButton* optResumido;
    QRadioButton* optCompleto;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void chk_geral_KeyPress(int& keyAscii);
    void cbo_vencimento_GotFocus();
    void cbo_vencimento_KeyPress(int& keyAscii);
    void cmd_data_Click();

protected:
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    // The preview is audited as a print too.
    int OperacaoAuditoria(bool) const override { return kvt::shell::AuditoriaImprimir; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void CarregaVencimentos();
};

}  // namespace kvt::receivables

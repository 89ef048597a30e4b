#pragma once
// "Emissão do Termo de Abertura do L. M. C.": the opening and closing terms of a volume of the
// LMC book, drawn as two print jobs from the registry's volume (typed over where wanted) and the
// company's record. The signatories under the lines are settings of section [LMC] of Kvt.INI,
// empty by default.

#include "shell/tela_cadastro.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kvt::print { class Printer; }

namespace kvt::fuel {

class lst_lmc_abertura : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit lst_lmc_abertura(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* msk_data_i;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_f;
    QPushButton* cmd_data_f;
    QLineEdit* txt_numero_livro;
    QComboBox* cbo_combustivel;
    QLineEdit* txtPaginaInicial;
    QLineEdit* txtPaginaFinal;
    QCheckBox* chkImprimeMoldura;
    QCheckBox* chkNumeraTermos;
    QPushButton* cmd_pesquisa;

public Q_SLOTS:
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift) override;
    void cmd_pesquisa_Click();
    void txt_numero_livro_LostFocus();
    void cbo_combustivel_LostFocus();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool ValidaCampos() override;
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    bool GeraRelatorio(bool imprimir) override;

private:
    void pesquisa();
    void paginasDoPeriodo();
    void termo(kvt::print::Printer& p, bool abertura);

    bool pesquisou_ = false;
};

}  // namespace kvt::fuel

#pragma once
// "Emissão de Auditoria": the audit trail of a range of dates, of one user, operation, program
// and computer-name fragment or of all, one line per record or two with the computer and the
// record's text.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::reports {

class lst_auditoria : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_auditoria(QWidget* parent = nullptr);

    QComboBox* cboUsuario;
    QComboBox* cboOperacaoAuditoria;
    QComboBox* cboPrograma;
    QLineEdit* txtIP;
    QCheckBox* chkImprimeDetalhe;
    QCheckBox* chkImprimeNomeComputador;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cboUsuario_KeyPress(int& keyAscii);
    void cboOperacaoAuditoria_KeyPress(int& keyAscii);
    void cboPrograma_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
};

}  // namespace kvt::reports

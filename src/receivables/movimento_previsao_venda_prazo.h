#pragma once
// "Movimento de Previsão de Venda à Prazo": per company, fuel type and day, an hour-by-hour sheet
// of the fuel expected to be sold on credit against what was, with the running balance the screen
// computes from the balance the fuel carried in. A record of the screen is a whole sheet, typed in
// its grid through the shell's cell editor; Ok writes the sheet in one transaction.

#include "records/cPrevisaoVendaPrazo.h"
#include "shell/tela_cadastro.h"

#include <QDate>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::shell {
class EditorCelula;
}

namespace kvt::receivables {

class movimento_previsao_venda_prazo : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    enum Coluna { ColHora = 0, ColPrevisao, ColMedia, ColTotal, ColQuantidade, ColSaldo, kColunas };
    explicit movimento_previsao_venda_prazo(QWidget* parent = nullptr);

    QGroupBox* frmDados;
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QComboBox* dtcbo_combustivel;
    QTableWidget* fgd_composicao_caixa;
    QLineEdit* txt_celula;
    QLabel* lbl_total;

    // The hour typed in the hour cell, completed to hh:mm:ss by its count of digits (6 hhmmss, 5
    // hmmss, 4 hhmm, 3 hmm, 2 hh, 1 h); other counts stay as typed.
    static QString CompletaHora(const QString& digitos);

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void fgd_composicao_caixa_Click();
    void fgd_composicao_caixa_DblClick();
    void fgd_composicao_caixa_KeyPress(int& keyAscii);
    void txt_celula_KeyPress(int& keyAscii);
    void txt_celula_LostFocus();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool LocalizaDepoisDeExcluir() override;
    bool ConfirmaExclusao() override;
    QString MensagemExclusaoRecusada() const override { return QStringLiteral("Registros não excluidos!"); }
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro Interno"); }
    bool DigitacaoPermitida() const override;
    bool RegistroAlteravel() const override;
    bool NavegaSemRegistro() const override { return false; }

private:
    void MontaGrid();
    void CarregaGridPrevisao();
    void CalculaSaldo();
    void ProximaCelula();
    // The cell editor's text into its cell (the hour completed, an amount formatted), then the
    // balances and the move on; false when the hour was no time and its line was wiped.
    bool GravaCelula();
    void abreEditor(QChar tecla);
    QString celula(int linha, int coluna) const;
    void setCelula(int linha, int coluna, const QString& texto);
    void garanteLinhaVazia();
    QString combustivel() const;
    void mostraCarregado();

    cPrevisaoVendaPrazo previsao_;
    kvt::shell::EditorCelula* editor_;
    struct Chave {
        QDate data;
        QString combustivel;
    } mostrado_;
    int empresaAtivada_ = -1;
    bool aberta_ = false;
};

}  // namespace kvt::receivables

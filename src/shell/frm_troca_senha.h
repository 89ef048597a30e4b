#pragma once
// "Alteração de Senha": the user of gString field 1 confirms his current password and types the
// new one twice. Three wrong current passwords close the screen.

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class cUsuario;

namespace kvt::shell {

class AlteracaoSenha : public QDialog {
    Q_OBJECT
public:
    explicit AlteracaoSenha(QWidget* parent = nullptr);
    ~AlteracaoSenha() override;

    QLabel* lblCodigoUsuario;
    QLabel* lblNomeUsuario;
    QLabel* lblNivelAcesso;
    QLineEdit* txtSenhaAtual;
    QLineEdit* txtSenhaNova1;
    QLineEdit* txtSenhaNova2;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;

    bool ValidaSenhaAtual();
    void SaiDoSistema();
    bool ValidaSenhaNova();

    bool usuarioCarregado() const { return carregado_; }
    int tentativas() const { return tentativas_; }

public Q_SLOTS:
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_KeyDown(int& keyCode, int shift);
    void txtSenhaAtual_GotFocus();
    void txtSenhaAtual_LostFocus();
    void txtSenhaAtual_KeyPress(int& keyAscii);
    void txtSenhaNova1_GotFocus();
    void txtSenhaNova1_KeyPress(int& keyAscii);
    void txtSenhaNova2_GotFocus();
    void txtSenhaNova2_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_cancelar_Click();

private:
    std::unique_ptr<cUsuario> usuario_;
    bool carregado_ = false;
    int tentativas_ = 0;
    bool fechando_ = false;
};

}  // namespace kvt::shell

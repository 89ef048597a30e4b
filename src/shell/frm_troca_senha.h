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

    void Form_Load();
    bool ValidaSenhaAtual();
    bool ValidaSenhaNova();
    void cmd_ok_Click();
    void cmd_cancelar_Click();

    bool usuarioCarregado() const { return carregado_; }
    int tentativas() const { return tentativas_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    std::unique_ptr<cUsuario> usuario_;
    bool carregado_ = false;
    int tentativas_ = 0;
    bool fechando_ = false;
};

}  // namespace kvt::shell

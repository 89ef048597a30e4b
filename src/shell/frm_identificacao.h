#pragma once
// The login "Identificação de Usuário": a user of the list and his password, or the badge read
// on the RFID reader of the "Porta Leitor RFID" setting. Three wrong passwords in a row refuse
// the login; a successful one sets gUsuario, gNomeUsuario and gNivelAcessoUsuario.

#include "platform/timer.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSerialPort;
namespace kvt::shell { class EventWiring; }
class cUsuario;

namespace kvt::shell {

class frm_identificacao : public QDialog {
    Q_OBJECT
public:
    explicit frm_identificacao(QWidget* parent = nullptr);
    ~frm_identificacao() override;

    QComboBox* dtcbo_usuario;
    QLineEdit* txt_senha;
    QLabel* lbl_nivel_acesso;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;
    QSerialPort* MSCommIdentFid;
    kvt::Timer TimerIdentFid;

    // Chooses a user of the list by code (what a click on the list does); false when not listed.
    bool escolheUsuario(int codigo);
    int tentativas() const { return tentativas_; }
    int portaLeitor() const { return porta_; }
    // True after "&Cancelar" answered Yes: the program is to end.
    bool encerrou() const { return encerrou_; }
    // True when three wrong passwords refused the login ("Este aplicativo será fechado.").
    bool recusou() const { return recusou_; }

    // The device of a serial port number (1 is "/dev/ttyS0"); tests point it at a pseudo-terminal.
    static void setNomePorta(std::function<QString(int)> f);
    static QString nomePorta(int numero);

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_KeyDown(int& keyCode, int shift);
    void dtcbo_usuario_GotFocus();
    void dtcbo_usuario_LostFocus();
    void dtcbo_usuario_KeyPress(int& keyAscii);
    void txt_senha_GotFocus();
    void txt_senha_LostFocus();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void TimerIdentFid_Timer();

private:
    void MostraNivelAcesso(int nivel);
    void fechaPorta();
    void entra();
    std::unique_ptr<cUsuario> usuario_;
    EventWiring* eventos_;
    int tentativas_ = 0;
    int porta_ = 0;
    bool encerrou_ = false;
    bool recusou_ = false;
    bool fechando_ = false;
    bool okPadrao_ = false;
    bool conferindo_ = false;   // a password check is running: nothing else starts another
    bool ativada_ = false;
};

}  // namespace kvt::shell

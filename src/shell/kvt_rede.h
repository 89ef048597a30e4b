#pragma once
// Network and host services of the shell: mapping a network share to a drive, the host name and
// address of this computer, the group-portal (ZUQ) check state, and the about box `frm_sobre`.
//
// A drive is a folder under the drive root. Mapping a share to a drive makes that folder a link
// to where the share is mounted on this computer: the settings file's [REDE] key
// "Compartilhamento " + the share's address names the mount point (a local folder, or a Windows
// path under the root); without it, the share's own folder under the root's "UNC" folder.

#include "platform/timer.h"

#include <QDialog>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;

class cMapeamentoRede {
public:
    // Maps the share (such as "\\server\C") to the drive letter; the password is not used here
    // (the mount is the system's business). True on success.
    bool CriaConexao(const QString& endereco, const QString& senha, const QString& letra);
    // True when the drive's folder is reachable.
    bool ConsultaConexao(const QString& letra);

    // The result of the last call: 0 success, else the reason's code (no caller reads it).
    int resultado() const { return resultado_; }
    enum : int { Sucesso = 0, CompartilhamentoInexistente = 67, DriveEmUso = 85, FalhaAoLigar = 1200 };

    // Where the share is mounted on this computer (a local path).
    static QString PontoMontagem(const QString& endereco);

private:
    int resultado_ = 0;
};

// Host name and IP address of this computer ("" on failure); looked up once per run.
QString BuscaNomeHost();
QString BuscaEnderecoIP();
bool IniciaSockets();
void FinalizaSockets();

// The group-portal check state the main window shows on its "Z&UQ" button and status panel 3.
class VerificacaoZuq {
public:
    bool ativa() const { return ativa_; }
    // Switches it on; gEmpresaGlobal takes the company's "Empresa Global" parameter when it exists.
    void AtivaVerificacaoZUQ(QAbstractButton* cmdConexaoZuq, QLabel* painel);
    // Switches it off; gEmpresaGlobal = 0.
    void DesativaVerificacaoZUQ(QAbstractButton* cmdConexaoZuq, QLabel* painel);

private:
    bool ativa_ = false;
};

namespace kvt::shell {
// The main window's group-portal check, as the sale screens switch it off while a coupon is open
// and on again after it; without a main window (a screen opened alone) nothing happens.
bool VerificacaoZUQAtiva();
void AtivaVerificacaoZUQ();
void DesativaVerificacaoZUQ();
}  // namespace kvt::shell

namespace kvt::shell {

// The about box.
class frm_sobre : public QDialog {
    Q_OBJECT
public:
    explicit frm_sobre(QWidget* parent = nullptr);
    ~frm_sobre() override;

    QLabel* lblVersao;
    QLabel* lbl_empresa;
    QLabel* lblNome;
    QLabel* lblSubtitulo;
    QLabel* Image1;
    QLabel* Image2;
    QWidget* Picture1;
    kvt::Timer* Timer1;
    kvt::Timer* Timer2;
    QPushButton* cmd_ok;

public Q_SLOTS:
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Image2_Click();
    void cmd_ok_Click();

public:

    // The pump picture shown next (1 to 5) and the credits' scroll step (0 to 65).
    int figuraBomba() const { return figura_; }
    int passoCreditos() const { return passo_; }
    // Top of the credits in twips.
    int topoCreditos() const { return 600 - 25 * passo_; }

private:
    int figura_ = 0;
    int passo_ = 0;
};

// The main window's "&Sobre": moves gFlagLmc on (1 becomes 3, else one more) and shows the box.
void AbreSobre(QWidget* parent = nullptr);

}  // namespace kvt::shell

#pragma once
// The three small shared windows: the wait box `frmAguarde`, the important message
// `MensagemImportante` (an instruction the operator confirms having read) and the option chooser
// `opcaoGeral`. The last two take their input from and answer in the parameter string gString.

#include "platform/currency.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace kvt::shell {

// A button of the screens, named as the screen names it; Enter in a field never presses it.
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica = {});
// A text box of the screens, named as the screen names it.
QLineEdit* Campo(QWidget* pai, const char* nome);
// `campo` at (linha, coluna + 1), `largura` columns wide, after its label at (linha, coluna); the
// label's mnemonic takes the focus to the field.
void CampoRotulado(QGridLayout* g, const QString& texto, QWidget* campo, int linha, int coluna, int largura = 1);

// A caption never drawn cut: a label whose drawn text passes its advance (the last glyph's ink, a
// pixel or two) is given that width.
void RotuloInteiro(QLabel* rotulo);
// A label that shows a value keeps the room of the longest it shows (`maior`) from the start, so
// the fields of its rows and columns do not move when it is filled.
void RotuloDeValor(QLabel* rotulo, const QString& maior);
// A window never narrower than its title bar needs to show its title whole (the title in bold, as
// window managers draw it, beside the bar's icon and buttons); called again when the title changes.
void LarguraParaOTitulo(QWidget* janela);

// A date field of the screens: masked dd/mm/yyyy, named as the screen names it; its date (invalid
// while the text is not a whole date).
QLineEdit* CampoData(QWidget* pai, const char* nome);
QDate DataDoCampo(const QLineEdit* campo);

// "Aguarde! Processando...": shown (not modally) while a long task runs.
class frmAguarde : public QDialog {
    Q_OBJECT
public:
    explicit frmAguarde(QWidget* parent = nullptr);

    QLabel* lblTitulo;
    QLabel* lblMensagem;

    // Places the box (top, left, width and height in twips), the title at a quarter of its
    // height and the message at 60 %, lets the window catch up, then shows the two texts.
    void MostraMensagens(const QString& titulo, const QString& mensagem, kvt::Currency topo,
                         kvt::Currency esquerda, kvt::Currency largura, kvt::Currency altura);
    void Finaliza();
    // Closes every wait box still shown: none stands under a preview.
    static void FinalizaAbertas();

    // Where the labels stand, in twips from the box's top.
    kvt::Currency topoTitulo() const { return topoTitulo_; }
    kvt::Currency topoMensagem() const { return topoMensagem_; }

    static int twipsParaPixels(kvt::Currency twips);

private:
    kvt::Currency topoTitulo_;
    kvt::Currency topoMensagem_;
};

// "Mensagem Importante!": gString holds title and message ("title|@|message|@|"); "&Continuar" is
// enabled only once "Mensagem lida ..." is ticked. Leaves gString empty.
class MensagemImportante : public QDialog {
    Q_OBJECT
public:
    explicit MensagemImportante(QWidget* parent = nullptr);

    QLabel* lblTitulo;
    QTextBrowser* txtMensagem;
    QCheckBox* chkConcordo;
    QPushButton* cmdContinuar;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void chkConcordo_Click();
    void chkConcordo_KeyPress(int& keyAscii);
    void chkConcordo_LostFocus();
    void cmdContinuar_Click();
    void Form_Unload(int& cancel);

private:
    void confereLeitura();
};

// "Escolha a Opção": gString holds the observation, the count n and n pairs of code and caption;
// closing answers "code|@|caption|@|" of the option shown, or an empty gString for an empty list
// or when the user left with Cancelar (or Esc).
class opcaoGeral : public QDialog {
    Q_OBJECT
public:
    explicit opcaoGeral(QWidget* parent = nullptr);

    QLabel* lblEscolha;
    QLabel* lblObservacao;
    QComboBox* cboOpcao;
    QPushButton* cmdOk;
    QPushButton* cmdCancelar;

    // Left with Cancelar or Esc: the answer is an empty gString. The dialog's result is Accepted
    // for Ok and for Enter in the list only.
    bool cancelado() const { return cancelado_; }

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void cboOpcao_KeyPress(int& keyAscii);
    void cmdOk_Click();
    void cmdCancelar_Click();
    void Form_Unload(int& cancel);

private:
    bool cancelado_ = false;
};

// "Deseja realmente sair do sistema?": the question of every way out of the program; true for Sim.
bool ConfirmaSaidaSistema();

}  // namespace kvt::shell

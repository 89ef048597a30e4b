#pragma once
// The frame of the processing screens (`processamento_*`, `pro_encerramento_inventario`): the
// frame `frmDados` over Ok (F11) and Sair (F6), the opening and closing audit rows, the Yes/No
// questions whose default is No, the audit row of operation 26 of each step, the wait box while
// the run works, and the messages of a run shown in order once its transaction has ended.

#include <QDialog>
#include <QString>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kvt::shell {

class EventWiring;
class frmAguarde;

// The audit operation of a processing step.
inline constexpr int AuditoriaProcessamento = 26;

// A message of a run, shown after its transaction.
struct MensagemProcessamento {
    QString texto;
    int estilo = 0;   // the message box's icon (vbInformation, vbCritical ...)
    QString titulo;
};
using MensagensProcessamento = std::vector<MensagemProcessamento>;
void MostraMensagensProcessamento(const MensagensProcessamento& mensagens);

// The Yes/No question of a step, No the default: "Na empresa " + the company, the step's sentence
// and "Deseja realmente fazer este processamento?". True for Yes.
bool ConfirmaProcessamento(const QString& nomeEmpresa, const QString& sentenca, const QString& titulo);
// Any Yes/No question with No as the default (`icone`: vbQuestion or none). True for Yes.
bool PerguntaSimNao(const QString& texto, const QString& titulo, int icone = 0);

class TelaProcessamento : public QDialog {
    Q_OBJECT
public:
    QGroupBox* frmDados;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    EventWiring& eventos() const { return *eventos_; }

public Q_SLOTS:
    void Form_Load();
    void Form_Unload(int& cancel);
    // F11 runs Ok and F6 Sair, each as a click (the field's check first).
    void Form_KeyDown(int& keyCode, int shift);
    void cmd_ok_Click();
    void cmd_sair_Click();

protected:
    // nomeTela: the screen's name (its objectName and the audit rows' screen).
    TelaProcessamento(const QString& nomeTela, const QString& titulo, QWidget* parent);
    ~TelaProcessamento() override;

    // Ok: the screen's run; true when its checks passed (the focus then goes to Sair).
    virtual bool Processa() = 0;

    // The frame's grid; a row of label and field.
    QGridLayout* grade() const { return grade_; }
    int linha(const QString& rotulo, QWidget* campo);
    // A date box that selects its day and month on entry.
    QLineEdit* campoData(const char* nome);

    // The period's checks ("Atenção!", the focus on the field): both dates valid, the final not
    // before the initial.
    bool ValidaPeriodo(QLineEdit* inicial, QLineEdit* final) const;
    // The audit row of a step (operation 26).
    void AuditaProcessamento(const QString& texto) const;
    // The wait box ("Processando!", the screen's caption) over the screen, Ok and Sair off, for
    // the scope.
    class Aguarde {
    public:
        explicit Aguarde(TelaProcessamento* tela);
        ~Aguarde();
        Aguarde(const Aguarde&) = delete;
        Aguarde& operator=(const Aguarde&) = delete;

    private:
        TelaProcessamento* tela_;
        frmAguarde* caixa_;
    };

    const QString& nomeTela() const { return nomeTela_; }
    // Off for a screen that writes no opening and closing rows.
    void setAuditoriaAberturaFechamento(bool grava) { auditoriaAbertura_ = grava; }

private:
    QString nomeTela_;
    bool auditoriaAbertura_ = true;
    bool carregada_ = false;
    bool descarregada_ = false;
    bool rodando_ = false;
    QGridLayout* grade_;
    EventWiring* eventos_;
};

}  // namespace kvt::shell

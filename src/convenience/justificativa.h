#pragma once
// The justification dialog `MovimentoJustificativa` ("Justificativa"): why an operation is done,
// stored as a justification record. Called with gString = operation text |@| calling screen |@|
// operator code |@|; answers gString = "OK" |@| the record's code |@|, or empty.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::convenience {

class MovimentoJustificativa : public QDialog {
    Q_OBJECT
public:
    explicit MovimentoJustificativa(QWidget* parent = nullptr);

    QLabel* lblOperacao;
    QLineEdit* txtJustificativa;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    // Stores the justification typed; its code, 0 when not stored.
    int GravaJustificativa();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void Form_Unload(int& cancel);
    void txtJustificativa_GotFocus();
    void txtJustificativa_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    QString parametros_;
    QString formulario_;
    int operador_ = 0;
};

}  // namespace kvt::convenience

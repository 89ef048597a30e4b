#pragma once
// The vehicle of a sale: the customer's registered vehicle chosen when the customer is given, or
// the plate and odometer typed in the small dialog `InformaPlacaKM`; and the consumer's CPF/CNPJ
// check of the closing frame. The screens keep what was chosen or typed and hand it to the
// closing (FechamentoCupom).

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace kvt::pos {

void registraDialogosVeiculo();

// The plate and odometer typed for the current coupon (0 and empty when none).
struct PlacaVeiculo {
    QString letras;
    int numero = 0;
    int kilometragem = 0;
    bool vazia() const { return letras.isEmpty() && numero == 0 && kilometragem == 0; }
};

// The dialog's answer ("letters|@|number|@|odometer|@|") applied to what the coupon has: each
// field given replaces its value, an empty one keeps it. False (nothing changed) when a field is
// not a whole number.
bool AplicaRespostaPlaca(const QString& resposta, PlacaVeiculo& placa);
// The plate box of the automation screens: the letters, "-" and the number in four digits.
QString TextoPlaca(const PlacaVeiculo& placa);
// The second observation line of the typed-items screen: "Placa: ABC-7 KM: 12345".
QString TextoPlacaObservacao(const PlacaVeiculo& placa);

// The customer's vehicles offered in the option chooser until one is chosen; its code, or 0 when
// the customer has none (or the chosen one is not found, which is told).
int EscolheVeiculoCliente(int codigoCliente);

// The consumer's CPF (11 digits) or CNPJ (14 digits) of the closing frame; an empty box passes.
bool ValidaCpfCnpj(const QString& texto);

class InformaPlacaKM : public QDialog {
    Q_OBJECT
public:
    explicit InformaPlacaKM(QWidget* parent = nullptr);

    QLineEdit* txtPlacaLetra;
    QLineEdit* txtPlacaNumero;
    QLineEdit* txtKM;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;

public Q_SLOTS:
    void Form_Load();
    void Form_KeyDown(int& keyCode, int shift);
    void txtPlacaLetra_GotFocus();
    void txtPlacaLetra_KeyPress(int& keyAscii);
    void txtPlacaLetra_KeyUp(int& keyCode, int shift);
    void txtPlacaNumero_GotFocus();
    void txtPlacaNumero_KeyPress(int& keyAscii);
    void txtPlacaNumero_KeyUp(int& keyCode, int shift);
    void txtKM_GotFocus();
    void txtKM_KeyPress(int& keyAscii);
    void txtKM_LostFocus();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
};

}  // namespace kvt::pos

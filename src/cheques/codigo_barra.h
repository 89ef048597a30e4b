#pragma once
// The CMC-7 line of a received cheque as the entry screens hold it: three digit strings of 8, 10
// and 12 characters; its check, the zero line of a company that does not require it, the typing
// frame "Código de Barra" and the check reader (module Leitura_dr_10).

#include <QGroupBox>
#include <QString>

class QLineEdit;
class QPushButton;

namespace kvt::cheques {

struct CodigoBarra {
    QString parte1;   // 1 to 3 bank, 4 to 7 agency
    QString parte2;   // 4 to 9 cheque number
    QString parte3;   // 4 to 11 the last eight digits of the account
};

// "00000000", "0000000000", "000000000000": the line of a cheque whose company does not require it.
CodigoBarra CodigoBarraZerado();
// True when the parts have exactly 8, 10 and 12 characters, all digits. No check digit is compared.
bool ValidaCodigoBarra(const CodigoBarra& c);

// The typing frame: three digit boxes (8, 10 and 12 characters) and "O&K", hidden except while
// the line is typed. The screen wires its events.
class QuadroCodigoBarra : public QGroupBox {
public:
    explicit QuadroCodigoBarra(QWidget* pai);
    QLineEdit* txt_codigo_barra_1;
    QLineEdit* txt_codigo_barra_2;
    QLineEdit* txt_codigo_barra_3;
    QPushButton* cmd_ok2;

    // MostraCodigoBarra: the frame shown with the parts, box 1 focused.
    void Mostra(const CodigoBarra& c);
    // O&K: the frame hidden; the typed parts.
    CodigoBarra Confirma();
    // KeyPress of box n (1 to 3): digits only, Enter to the next box and from the last to O&K.
    void TeclaCaixa(int n, int& keyAscii);
};

// The return code of the last call that opened or closed the reader's port.
extern int gRetornoDll;

// What a reading gave: `lido` when the reader answered 1 and the return file's first line was read.
struct LeituraCheque {
    bool lido = false;
    CodigoBarra codigo;
    QString conta;    // positions 25 to 32
    QString cheque;   // positions 14 to 19
};
// AbrePortaLeitora, DRCarrega, FechaPortaLeitora: the reader's answers other than 1 are told.
LeituraCheque LeChequeLeitora();

}  // namespace kvt::cheques

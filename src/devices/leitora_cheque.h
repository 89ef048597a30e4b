#pragma once
// The check reader library (dr1032.DLL, a DR-10 reader on a serial port) over a simulated reader.
// IniPortaStr opens the port (1: open), DRCarrega reads the cheque in the reader and writes its
// CMC-7 line as the first line of the return file "\VB5\KVT\DATA\DR10.RET" (1: read, 4: no cheque
// in the reader, any other value an error code), FechaPorta closes the port (1: closed).
//
// The line is the one printed at the foot of the cheque, 34 characters:
//     <BBBAAAAX<CCCNNNNNNT>YCCCCCCCCCCZ:
// part 1 (positions 2 to 9): bank, agency and X, the check digit of part 2; part 2 (11 to 20):
// clearing code, cheque number and type; part 3 (22 to 33): Y, the check digit of bank and
// agency, the ten-digit account and Z, the check digit of the account. Each check digit is the
// modulus-10 digit of its digits weighted 2, 1, 2 … from the right (a product's digits added).
//
// The cheques the reader finds: those inserted by the test or the demo (insereCheque), in order;
// with none, the lines of the script file "C:\VB5\KVT\DATA\DR10.SIM" served in turn (the next one
// kept in "DR10.POS" beside it), each "bank agency cheque account [answer]" ("#" lines are
// comments), an answer other than 1 standing for a reading that fails with it; with neither the
// reader is empty (4).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvt::devices::dr10 {

// The library's calls.
int IniPortaStr(const QByteArray& porta, int velocidade);
int DRCarrega();
int FechaPorta();

inline constexpr const char* kArquivoRetorno = "\\VB5\\KVT\\DATA\\DR10.RET";
inline constexpr const char* kArquivoRoteiro = "C:\\VB5\\KVT\\DATA\\DR10.SIM";
inline constexpr const char* kPosicaoRoteiro = "C:\\VB5\\KVT\\DATA\\DR10.POS";

// One cheque put into the reader.
struct ChequeLeitora {
    QString banco;                 // 3 digits
    QString agencia;               // 4 digits
    QString numero;                // 6 digits
    QString conta;                 // up to 10 digits
    QString compensacao = QStringLiteral("018");
    QString tipificacao = QStringLiteral("5");
    int resposta = 1;              // what DRCarrega answers for it; 1 writes the line
};
// The CMC-7 line of the cheque with its three check digits.
QString LinhaCmc7(const ChequeLeitora& c);
// The modulus-10 check digit of a string of digits.
int DigitoCmc7(const QString& digitos);

// The simulated reader.
struct EstadoLeitora {
    QByteArray porta = "COM2";     // the port it is attached to
    bool conectada = true;
    bool falhaAoFechar = false;
};
void defineLeitora(const EstadoLeitora& e);
// A cheque put into the reader (queued before the script file's).
void insereCheque(const ChequeLeitora& c);
// Empties the reader: state, queue and the calls seen.
void reinicia();
bool portaAberta();
// The calls the program made, in order ("IniPortaStr COM2 9600", "DRCarrega 1", "FechaPorta 1").
QStringList chamadas();

}  // namespace kvt::devices::dr10

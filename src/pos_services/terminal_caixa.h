#pragma once
// What every till shares, the forecourt sale screens and the shop's: the scrolling status line,
// the employee's till password, and the till's fiscal printer found by this computer's address
// (without one the program cannot sell here and ends).

#include <QString>

class cEcf;
class cFuncionario;

namespace kvt::pos_services {

// The texts of the status line: 165 blanks followed by the instruction.
QString TextoStatus(const QString& instrucao);

// The status line's scroll. Each tick answers the text the line shows now (a null text: the line
// keeps what it shows): the whole message at position 0, then one blank and the message from the
// position on, the hint entering from the right until it has crossed the line.
class RolagemStatus {
public:
    // `recuo` is how far before the position the shown text starts (the forecourt screens show one
    // character more of the message at each step than the shop's).
    explicit RolagemStatus(int recuo = 0) : recuo_(recuo) {}
    void define(const QString& instrucao) { texto_ = TextoStatus(instrucao); }
    QString passo();
    const QString& texto() const { return texto_; }
    int contador() const { return contador_; }

private:
    QString texto_;
    int contador_ = 0;
    int recuo_;
};

// The password typed at the till against the employee's stored one, in either stored form; a match
// by the old shifted form rewrites the row with its hash (a failed rewrite keeps the login).
bool ConfereSenhaOperador(cFuncionario& funcionario, const QString& digitada);

// The till's fiscal printer: the one of the company registered for `ip`, else for "127.0.0.1"
// (only when no address was forced: `ipForcado` more than one character long). Loads `ecf` and
// answers true; `ip` ends as the last address asked.
bool LocalizaEcfTerminal(int empresa, const QString& ipForcado, cEcf& ecf, QString* ip = nullptr);

// No fiscal printer for this computer: the message (titled "Tabela: ECF"), then the whole program
// ends. `detalhe` is appended on a line of its own when not empty.
void EncerraSemEcf(const QString& detalhe = QString());

}  // namespace kvt::pos_services

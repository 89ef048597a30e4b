#pragma once
// What the two cheque entry screens share in browsing: the four moves inside the current company
// with their messages, and the rule of a level-5 user on a shown cheque (the release window's
// companies, dates and shifts).

#include "shell/tela_cadastro.h"

#include <QDate>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace kvt::records {
class Registro;
}

namespace kvt::cheques {

struct MensagensMovimento {
    QString semRegistroPrimeiro = QStringLiteral("Não há registros nesta empresa.");
    QString semRegistroUltimo = QStringLiteral("Não há registros nesta empresa.");
};

// The move on the record; false (told, the focus moved on) when there is none. `abertura`: the
// screen's first look for its last record, which tells nothing.
bool MoveCheque(kvt::records::Registro& r, kvt::shell::TelaCadastro::Movimento m, bool abertura,
                QPushButton* anterior, QPushButton* proximo, const MensagensMovimento& mensagens);

// What the cheque entry screens read of the company's configuration at each full activation:
// the shifts of a day (1 without a configuration row) and whether the CMC-7 line is required.
struct ConfiguracaoCheque {
    int periodos = 1;
    bool codigoObrigatorio = false;
};
ConfiguracaoCheque LeConfiguracaoCheque(int empresa);

// A read-only value of a cheque panel (a sunken label).
QLabel* PainelCheque(QWidget* pai, const char* nome);
// A cheque's date as shown, "dd/mm/yyyy"; `vazia` for the zero date.
QString DataCheque(const QDate& d, const QString& vazia = QString());

// Whether the logged-in user may alter or delete a shown cheque of that company, date and shift.
bool ChequeAlteravel(int empresa, const QDate& data, const QString& periodo);

}  // namespace kvt::cheques

#pragma once
// What the pump, calibration and tank-measurement screens share: their date and price patterns,
// the caption of their warnings, the decimal comma and the data-entry keys.

#include "platform/currency.h"

#include <QDate>
#include <QString>

class QPushButton;

namespace kvt::pumps {

inline const QString kData = QStringLiteral("dd/MM/yyyy");
inline const QString kPreco = QStringLiteral("###,##0.0000");
inline const QString kAtencao = QStringLiteral("Atenção!");

// The date as the screens show it; empty for no date.
QString TextoData(const QDate& d);
// An amount with two decimals and no thousands separator, as the audit trail writes it.
QString TextoSimples(kvt::Currency v);
// Whether a company is named in a list of [BOMBAS] of the settings file: by its code, or by a
// pattern of its upper-cased name with "*" wildcards; items separated by ";" or ",".
bool EmpresaListada(const QString& chave, int empresa, const QString& nomeEmpresa);
// A typed "." is the decimal comma.
void VirgulaDecimal(int& keyAscii);

// The buttons the data-entry keys press.
struct BotoesMovimento {
    QPushButton* novo;
    QPushButton* alterar;
    QPushButton* excluir;
    QPushButton* pesquisa;
    QPushButton* primeiro;
    QPushButton* anterior;
    QPushButton* proximo;
    QPushButton* ultimo;
    QPushButton* ok;
    QPushButton* cancelar;
};

// F2…F10 while browsing (F4 without Shift only), F11 and F12 while typing: the key is swallowed
// and its button pressed if it is shown and enabled.
void TeclaMovimento(int& keyCode, int shift, bool navegando, const BotoesMovimento& b);

}  // namespace kvt::pumps

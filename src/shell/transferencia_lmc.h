#pragma once
// The general copy of the current company's new fuel records of the cash set into the LMC set
// (deliveries, tank measurements, calibrations, pump movements), with the LMC pump movement rebuilt
// afterwards: totalizers recalculated and the periods of each day joined. It runs in one
// transaction, each set under its own savepoint: a set whose copy fails is left as it was and the
// next set is still tried; a program killed midway leaves the LMC set untouched. Its messages are
// shown once the transaction is over.

#include <QString>
#include <vector>

namespace kvt::shell {

struct AvisoLmc {
    QString texto;
    QString titulo;
};

// The copy alone, with its audit rows and no word to the user: true when it was written; `novos`
// tells whether a set had new records, `avisos` the messages of the sets left as they were.
bool TransfereLmc(const QString& tela, bool* novos, std::vector<AvisoLmc>* avisos);

// `tela`: the screen named in the audit trail.
void TransfereDadosLMC(const QString& tela);

// The delivery screen's own transfer: the current company's new deliveries alone, in one
// transaction, with its audit rows and its two messages (told once the transaction is over).
// True when deliveries were copied.
bool TransfereEntradasLMC(const QString& tela);

}  // namespace kvt::shell

#pragma once
// The NFC-e numbers handed out, one row per company and number: a till takes its number by
// inserting the row inside the transaction that writes the request, and the key refuses a number
// another till took meanwhile (see cNumeroNFCe::Tomar).

#include "records/registro.h"

#define KVT_COLUNAS_cNumeroNFCe(X)          \
    X(Empresa,  Inteiro,  "Empresa",  2)    \
    X(Numero,   Longo,    "Numero",   2)

class cNumeroNFCe : public kvt::records::Registro {
public:
    KVT_REGISTRO(cNumeroNFCe, KVT_COLUNAS_cNumeroNFCe)

    // The company's next NFC-e number taken (after every number taken and every request's), inside
    // the caller's transaction; a clash with another till is undone and the next number tried.
    // 0 when none could be taken.
    int Tomar(int pEmpresa);
};

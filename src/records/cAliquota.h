#pragma once
// Tax rates programmed on the fiscal printers, per printer serial number and rate code.
// CodigoFiscal is the printer's code: "FF" substitution, "II" exempt, "NN" not taxed, otherwise
// the rate's own code; AliquotaImposto is the rate in percent.

#include "records/registro.h"

#define KVT_COLUNAS_cAliquota(X)                                 \
    X(SerieEcf,         Texto,    "Serie Ecf",         1)  \
    X(Codigo,           Inteiro,  "Codigo",            1)  \
    X(Nome,             Texto,    "Nome",              1)  \
    X(CodigoFiscal,     Texto,    "Codigo Fiscal",     1)  \
    X(AliquotaImposto,  Moeda,    "Aliquota Imposto",  1)  \
    X(Descricao,        Texto,    "Descricao",         1)

class cAliquota : public kvt::records::Registro {
public:
    KVT_REGISTRO(cAliquota, KVT_COLUNAS_cAliquota)

    // The first rate (by code, then serial number) whose name holds the text, without regard to
    // case: "Substitui", "Isen", "17".
    bool LocalizarNome(const QString& pParteNome);
    // The rate of the code (of the first printer serial that has it).
    bool LocalizarCodigoAliquota(int pCodigo);
};

#pragma once
// The cash supplies of a shift: money put into an island's cash desk, in order of entry.

#include "records/registro.h"

#include <limits>

#define KVT_COLUNAS_cSuprimentoCaixa(X)                                \
    X(Empresa,      Inteiro,  "Empresa",          1)  \
    X(Data,         Data,     "Data",             1)  \
    X(Periodo,      Inteiro,  "Periodo",          1)  \
    X(NumeroIlha,   Inteiro,  "Numero da Ilha",   1)  \
    X(Sequencia,    Inteiro,  "Sequencia",        1)  \
    X(Valor,        Moeda,    "Valor",            1)  \
    X(Historico,    Texto,    "Historico",        1)

class cSuprimentoCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSuprimentoCaixa, KVT_COLUNAS_cSuprimentoCaixa)

    // The supplies of the dates, periods and islands (every island unless given), one grouped query.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pPeriodoInicial,
                                int pPeriodoFinal, int pIlhaInicial = 0, int pIlhaFinal = std::numeric_limits<int>::max());
};

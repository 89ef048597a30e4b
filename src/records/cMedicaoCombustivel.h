#pragma once
// Tank measurements: the opening stock of each tank of a company for a date, in litres. The cash
// set lives in MedicaoCombustivel and the LMC set in MedicaoCombustivelLMC (the Tabela property).

#include "records/registro.h"

#define KVT_COLUNAS_cMedicaoCombustivel(X)                                  \
    X(Empresa,              Inteiro,  "Empresa",                1)  \
    X(Data,                 Data,     "Data",                   1)  \
    X(NumeroTanque,         Inteiro,  "Numero do Tanque",       1)  \
    X(TipoCombustivel,      Texto,    "Tipo de Combustivel",    1)  \
    X(Quantidade,           Moeda,    "Quantidade",             1)  \
    X(Observacao1,          Texto,    "Observacao 1",           1)  \
    X(Observacao2,          Texto,    "Observacao 2",           1)  \
    X(Observacao3,          Texto,    "Observacao 3",           1)  \
    X(DescontoDiaAnterior,  Moeda,    "Desconto Dia Anterior",  1)  \
    X(MedidaRegua,          Moeda,    "Medida da Regua",        1)

class cMedicaoCombustivel : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMedicaoCombustivel, KVT_COLUNAS_cMedicaoCombustivel)

    // Sum of the previous-day discounts booked on the measurements dated in the range, of one fuel
    // or (an empty code) of every fuel. The discount of day D is booked on the measurement of D + 1.
    kvt::Currency TotalizaDescontoDiaAnterior(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                              const QString& pTipoCombustivel);
};

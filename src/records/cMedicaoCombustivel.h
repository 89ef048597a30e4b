#pragma once
// Tank measurements: the opening stock of each tank of a company for a date, in litres. The cash
// set lives in MedicaoCombustivel and the LMC set in MedicaoCombustivelLMC (the Tabela property).

#include "records/registro.h"

#include <QMap>
#include <utility>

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
    using Registro::Excluir;
    using Registro::LocalizarAnterior;
    using Registro::LocalizarProximo;

    // The first tank measured on the company's measurement date before (after) the date.
    bool LocalizarAnterior(int pEmpresa, const QDate& pData);
    bool LocalizarProximo(int pEmpresa, const QDate& pData);
    // The fuel's tanks measured on the date, in tank order: the first, then the one after the
    // tank held.
    bool LocalizarPrimeiroCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel);
    bool LocalizarProximoCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel);
    // Every row of the company and date.
    bool Excluir(int pEmpresa, const QDate& pData);
    // Litres measured on the date (tank 0: every tank of the fuel).
    kvt::Currency TotalizaQuantidade(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel, int pNumeroTanque);
    // The same for every fuel at once, by the fuel code as stored.
    QMap<QString, kvt::Currency> TotalizaPorCombustivel(int pEmpresa, const QDate& pData);
    // The same for two dates in one statement: the first date's totals, then the second's.
    std::pair<QMap<QString, kvt::Currency>, QMap<QString, kvt::Currency>> TotalizaPorCombustivel(int pEmpresa, const QDate& pData1,
                                                                                               const QDate& pData2);
    // From the cash set into `Tabela` (the LMC set): every reading, tank by tank, whose date and
    // tank the set lacks, whatever its date; the set's own readings are left as they are.
    bool TransfereLmc(int pEmpresa, bool pSomenteVerifica);
    // The earliest date of a reading still to copy (the set's last date when none is left).
    QDate BuscaDataTransferenciaLmc(int pEmpresa);

    // Sum of the previous-day discounts booked on the measurements dated in the range, of one fuel
    // or (an empty code) of every fuel. The discount of day D is booked on the measurement of D + 1.
    kvt::Currency TotalizaDescontoDiaAnterior(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                              const QString& pTipoCombustivel);
};

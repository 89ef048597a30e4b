#pragma once
// Calibrations, returns and transfers: fuel a nozzle delivered without a sale, per company, date,
// period and nozzle; Transferencia false for a calibration or return, true for a transfer (fuel
// taken away from the stock). "Movimento_Afericao" (the cash set) or "Movimento_Afericao_LMC".

#include "records/registro.h"

#include <QMap>

#include <limits>

#define KVT_COLUNAS_cMovimentoAfericao(X)                                                          \
    X(Empresa,                          Inteiro,  "Empresa",                                   1)  \
    X(Data,                             Data,     "Data",                                      1)  \
    X(Periodo,                          Inteiro,  "Periodo",                                   1)  \
    X(CodigoBomba,                      Inteiro,  "Codigo da Bomba",                           1)  \
    X(Transferencia,                    Logico,   "Transferencia",                             1)  \
    X(Quantidade,                       Moeda,    "Quantidade",                                1)  \
    X(PrecoCusto,                       Moeda,    "Preco de Custo",                            1)  \
    X(PrecoVenda,                       Moeda,    "Preco de Venda",                            1)  \
    X(ValorTotal,                       Moeda,    "Valor Total",                               1)  \
    X(TipoCombustivel,                  Texto,    "Tipo de Combustivel",                       1)  \
    X(NumeroMovimentoCaixaCredito,      Longo,    "Numero do Movimento do Caixa Credito",      1)  \
    X(NumeroMovimentoCaixaDebito,       Longo,    "Numero do Movimento do Caixa Debito",       1)  \
    X(NumeroIlha,                       Inteiro,  "Numero da Ilha",                            1)

class cMovimentoAfericao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoAfericao, KVT_COLUNAS_cMovimentoAfericao)
    using Registro::Alterar;
    using Registro::Excluir;

    // The row of the old key (the transfer flag as the text "True" or "False") rewritten with
    // every property, key columns included; deleted.
    bool Alterar(int pEmpresa, const QDate& pData, int pPeriodo, int pCodigoBomba, const QString& pTransferencia);
    bool Excluir(int pEmpresa, const QDate& pData, int pPeriodo, int pCodigoBomba, const QString& pTransferencia);

    // Value of the company's rows of the date, period and kind.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pData, int pPeriodo, bool pTransferencia);
    // Litres, value at cost and value at sale price of the rows in the range (an empty fuel code:
    // every fuel; Opcao "T" only transfers, "A" only calibrations, empty both).
    kvt::Currency TotalizaQuantidade(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                     int pPeriodoInicial, int pPeriodoFinal, const QString& pTipoCombustivel,
                                     const QString& pOpcao);
    kvt::Currency TotalizaValorCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                           int pPeriodoInicial, int pPeriodoFinal, const QString& pTipoCombustivel,
                                           const QString& pOpcao);
    kvt::Currency TotalizaValorVendaCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                int pPeriodoInicial, int pPeriodoFinal,
                                                const QString& pTipoCombustivel, const QString& pOpcao);
    // The three totals of every fuel of the range at once (calibrations and transfers), by the fuel
    // code as stored.
    struct TotaisCombustivel {
        kvt::Currency quantidade, valorCusto, valorVenda;
    };
    // (every island unless an island range is given).
    QMap<QString, TotaisCombustivel> TotalizaPorCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                            const QDate& pDataFinal, int pPeriodoInicial,
                                                            int pPeriodoFinal, int pIlhaInicial = 0,
                                                            int pIlhaFinal = std::numeric_limits<int>::max());

    // The cost of a fuel's calibrations and transfers (its code, blanks ignored) in the dates and
    // periods: each row's litres at its cost price; `pCondicao` further conditions on the table
    // (its columns named in full, values in `pParams`: the shifts of one employee, say).
    kvt::Currency TotalizaCustoCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                           int pPeriodoInicial, int pPeriodoFinal, const QString& pTipoCombustivel,
                                           const QString& pCondicao = {}, const kvt::db::Params& pParams = {});
    // The same for every fuel of the range and islands at once, by the fuel code trimmed (the
    // member above counts every island).
    QMap<QString, kvt::Currency> TotalizaCustoPorCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                             const QDate& pDataFinal, int pPeriodoInicial,
                                                             int pPeriodoFinal, int pIlhaInicial, int pIlhaFinal,
                                                             const QString& pCondicao = {},
                                                             const kvt::db::Params& pParams = {});

    // From the cash set into `Tabela`: every calibration whose key the set lacks, whatever its
    // date; with pSomenteVerifica only whether there is one, otherwise the copy.
    bool TransfereLmc(int pEmpresa, bool pSomenteVerifica);
    // The earliest date of a calibration still to copy (the set's last date when none is left).
    QDate BuscaDataInicialLmc(int pEmpresa);

    // The cost price of the fuel's rows of the day (of the range), both kinds; true when the
    // statement ran, whether it found rows or none.
    bool AlterarPrecoCusto(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel, kvt::Currency pPrecoCusto);
    bool AlterarPrecoCustoPeriodo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                  const QString& pTipoCombustivel, kvt::Currency pPrecoCusto);
    // Litres of the range over periods 1 to 9 (both kinds), every fuel, day by day, by the fuel
    // code without blanks.
    QMap<QString, QMap<QDate, kvt::Currency>> TotalizaPorDia(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal);

private:
    kvt::Currency total(const QString& expressao, int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                        int pPeriodoInicial, int pPeriodoFinal, const QString& pTipoCombustivel, const QString& pOpcao);
};

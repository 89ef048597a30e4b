#pragma once
// Mapa Resumo sheets: one row per Redução Z of a fiscal printer (ECF) of a company, with the
// counters and grand totalizer the Z closed and the day's sale split by tax situation.
//
// A sheet is identified by company, ECF number, date and sheet number (the operations take them
// in that order); the moves walk a company's sheets in date order.

#include "records/registro.h"

#define KVT_COLUNAS_cMapaResumo(X)                                                     \
    X(Empresa,                   Inteiro,  "Empresa",                           1)  \
    X(Data,                      Data,     "Data",                              1)  \
    X(Numero,                    Longo,    "Numero",                            1)  \
    X(ECFNumero,                 Inteiro,  "ECF Numero",                        1)  \
    X(ContagemOperacaoInicial,   Longo,    "Contagem de Operacao Inicial",      1)  \
    X(ContagemOperacaoFinal,     Longo,    "Contagem de Operacao Final",        1)  \
    X(TotalizadorGeralFinal,     Moeda,    "Totalizador Geral Final",           1)  \
    X(TotalizadorGeralInicial,   Moeda,    "Totalizador Geral Inicial",         1)  \
    X(CancelamentoItem,          Moeda,    "Cancelamento de Item",              1)  \
    X(ValorContabil,             Moeda,    "Valor Contabil",                    1)  \
    X(Isentas,                   Moeda,    "Isentas",                           1)  \
    X(SubstituicaoTributaria,    Moeda,    "Substituicao Tributaria",           1)  \
    X(ICMS17,                    Moeda,    "ICMS 17",                           1)  \
    X(ContadorReducoesZ,         Longo,    "Contador de Reducoes Z",            1)  \
    X(Observacao1,               Texto,    "Observacao 1",                      1)  \
    X(Observacao2,               Texto,    "Observacao 2",                      1)  \
    X(ICMS12,                    Moeda,    "ICMS 12",                           1)  \
    X(ContagemReinicioOperacao,  Longo,    "Contagem de Reinicio de Operacao",  1)  \
    X(Desconto,                  Moeda,    "Desconto",                          1)  \
    X(Acrescimo,                 Moeda,    "Acrescimo",                         1)  \
    X(NaoIncidencia,             Moeda,    "Nao Incidencia",                    1)  \
    X(ICMS3,                     Moeda,    "ICMS 3",                            1)  \
    X(ICMS7,                     Moeda,    "ICMS 7",                            1)  \
    X(ICMS25,                    Moeda,    "ICMS 25",                           1)  \
    X(ICMS13,                    Moeda,    "ICMS 13",                           1)  \
    X(ICMS19,                    Moeda,    "ICMS 19",                           1)

class cMapaResumo : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMapaResumo, KVT_COLUNAS_cMapaResumo)

    bool LocalizarCodigo(int pEmpresa, int pECFNumero, const QDate& pData, int pNumero);
    // Positions on the company's first sheet dated pData or later (a forward walk from there
    // covers the days from pData on).
    bool LocalizarDataInicial(int pEmpresa, const QDate& pData);
    bool LocalizarData(int pEmpresa, const QDate& pData, int pECFNumero);
    // The moves keep to the company of the preceding find.
    bool LocalizarAnterior();
    // The most recent sheet of that ECF dated before pData: the one a new sheet of pData follows.
    bool LocalizarUltimoEcf(int pEmpresa, int pECFNumero, const QDate& pData);
    bool LocalizarPrimeiro();
    bool LocalizarPrimeiroData(int pEmpresa, const QDate& pData);
    bool LocalizarProximo();
    bool LocalizarUltimo(int pEmpresa);
    // Rewrites the sheet with this key with the values held, key columns included.
    bool Alterar(int pEmpresa, int pECFNumero, const QDate& pData, int pNumero);
    bool Excluir(int pEmpresa, int pECFNumero, const QDate& pData, int pNumero);
    // Sheets of that day, all ECFs.
    int ContaData(int pEmpresa, const QDate& pData);

    // The tax-situation columns summed: substitution, exempt, not subject and the seven rates.
    kvt::Currency SomaSituacoesTributarias() const;

private:
    bool achou(bool ok);
    int empresaBusca_ = 0;
};

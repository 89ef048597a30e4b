#pragma once
// The LMC book registry: the volumes registered for a company, per book type ("L" the day pages,
// "T" the terms) and fuel ("TC" a volume of all fuels), with the days and pages each covers.

#include "records/registro.h"

#define KVT_COLUNAS_cLivroLmc(X)                                    \
    X(Empresa,          Inteiro,  "Empresa",               1)       \
    X(TipoLivro,        Texto,    "Tipo de Livro",         1)       \
    X(TipoCombustivel,  Texto,    "Tipo de Combustivel",   1)       \
    X(DataInicial,      Data,     "Data Inicial",          1)       \
    X(DataFinal,        Data,     "Data Final",            1)       \
    X(PaginaInicial,    Longo,    "Pagina Inicial",        1)       \
    X(PaginaFinal,      Longo,    "Pagina Final",          1)       \
    X(NumeroLivro,      Longo,    "Numero do Livro",       1)

class cLivroLmc : public kvt::records::Registro {
public:
    KVT_REGISTRO(cLivroLmc, KVT_COLUNAS_cLivroLmc)

    // The volume of the fuel (or "TC") and book type that starts on the date.
    bool LocalizarCodigo(int pEmpresa, const QString& pTipoCombustivel, const QString& pTipoLivro, const QDate& pData);
    // The volume of the fuel and book type whose days hold the date (the latest start first).
    bool LocalizarData(int pEmpresa, const QString& pTipoCombustivel, const QString& pTipoLivro, const QDate& pData);

    // Whether the LMC of the fuel's day is concluded: "**" when the company has no day-page
    // volume; "SIM" when the date is on or before the last `Data Final` of the fuel's volumes (or
    // of the "TC" ones; fuel "**": of every volume); "NAO" otherwise.
    QString BuscaLiberacaoLmc(int pEmpresa, const QString& pTipoCombustivel, const QDate& pData);
};

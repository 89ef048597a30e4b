#pragma once
// The credit-sale forecast of a company, fuel type and day: an hour-by-hour sheet (one row per
// line) of the fuel expected to be sold on credit against what was, with the running balance the
// screen computes. A record of the screen is a whole sheet: the finds and moves load its first line.

#include "records/registro.h"

#define KVT_COLUNAS_cPrevisaoVendaPrazo(X)                                               \
    X(Empresa,                Inteiro,  "Empresa",                        43)  \
    X(Data,                   Data,     "Data",                           43)  \
    X(TipoCombustivel,        Texto,    "Tipo de Combustivel",            43)  \
    X(PrevisaoVendaPrazo,     Moeda,    "Previsao de Venda a Prazo",      43)  \
    X(MediaVendaDiariaPrazo,  Moeda,    "Media de Venda Diaria a Prazo",  43)  \
    X(TotalVenda,             Moeda,    "Total da Venda",                 43)  \
    X(QuantidadeVendaPrazo,   Moeda,    "Quantidade de Venda a Prazo",    43)  \
    X(Saldo,                  Moeda,    "Saldo",                          43)  \
    X(Hora,                   Hora,     "Hora",                           43)

class cPrevisaoVendaPrazo : public kvt::records::Registro {
public:
    KVT_REGISTRO(cPrevisaoVendaPrazo, KVT_COLUNAS_cPrevisaoVendaPrazo)

    // The first line of the sheet.
    bool LocalizarCodigo(int empresa, const QString& tipoCombustivel, const QDate& data);
    // Sheet to sheet inside the company of the sheet held, in date and fuel order.
    bool LocalizarPrimeiro(int empresa);
    bool LocalizarAnterior();
    bool LocalizarProximo();
    bool LocalizarUltimo(int empresa);
    // Every line of the sheet; false when the database refused.
    bool Excluir(int empresa, const QString& tipoCombustivel, const QDate& data);

    // The fuel's credit sales of the day: the quantity of that day's fuelling notes, open and
    // settled, of the products of that fuel type.
    kvt::Currency TotalizaVendaPrazo(int empresa, const QString& tipoCombustivel, const QDate& data);
    // The balance carried into a sheet: the `Saldo` of the fuel's latest line before the date and
    // hour; 0 when there is none.
    kvt::Currency BuscaSaldoAnterior(int empresa, const QString& tipoCombustivel, const QDate& data, const QTime& hora);
    // Those notes' mean daily quantity over the 30 days before the date (the total over 30),
    // rounded to four places. The hour is the screen's and takes no part.
    kvt::Currency BuscaMediaVendaDiaria(int empresa, const QString& tipoCombustivel, const QDate& data, const QTime& hora);
};

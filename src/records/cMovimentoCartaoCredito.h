#pragma once
// Card receivables: one row per card amount taken in a shift of a day, written by the sale screens
// for each card sale and by the back office by hand, settled in bulk when the administrator pays.
// NumeroLancamento counts the entries of a company, day and shift. A sale screen's row carries the
// ECF of its till (0: written by the back office): its document "E.C.F. n" names the coupon, and
// two tills of one island can close coupons of one number on one day.

#include "records/registro.h"

#include <map>

#define KVT_COLUNAS_cMovimentoCartaoCredito(X)                                          \
    X(Empresa,               Inteiro,  "Empresa",                       1)  \
    X(DataEmissao,           Data,     "Data de Emissao",               1)  \
    X(Periodo,               Texto,    "Periodo",                       1)  \
    X(TipoMovimento,         Texto,    "Tipo do Movimento",             1)  \
    X(NumeroLancamento,      Inteiro,  "Numero do Lancamento",          1)  \
    X(CodigoCartao,          Inteiro,  "Codigo do Cartao",              1)  \
    X(DataVencimento,        Data,     "Data do Vencimento",            1)  \
    X(Valor,                 Moeda,    "Valor",                         1)  \
    X(NumeroCartao,          Inteiro,  "Numero do Cartao",              1)  \
    X(Documento,             Texto,    "Documento",                     1)  \
    X(NumeroMovimentoCaixa,  Longo,    "Numero do Movimento do Caixa",  1)  \
    X(TaxaAdministracao,     Moeda,    "Taxa de Administracao",         1)  \
    X(Ilha,                  Inteiro,  "Ilha",                          1)  \
    X(Autorizacao,           Texto,    "Autorizacao",                   1)  \
    X(NSU,                   Texto,    "NSU",                           1)  \
    X(Baixado,               Logico,   "Baixado",                       1)  \
    X(DataBaixa,             Data,     "Data da Baixa",                 1)  \
    X(UsuarioBaixa,          Inteiro,  "Usuario da Baixa",              1)  \
    X(DataAntecipacao,       Data,     "Data da Antecipacao",           1)  \
    X(TaxaAntecipacao,       Moeda,    "Taxa de Antecipacao",           1)  \
    X(CodigoEcf,             Inteiro,  "Codigo da Ecf",                 2)

class cMovimentoCartaoCredito : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoCartaoCredito, KVT_COLUNAS_cMovimentoCartaoCredito)

    // The next entry number not yet used for the company, day and shift.
    int BuscaProximoLancamento(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo);
    // Inside the caller's transaction: the next entry number of the company, day and shift the
    // members hold, no other till's card written until the transaction ends, since the card's
    // cash entry names the number before the card itself is written. 0 when none was taken.
    int ReservaProximoLancamento();
    // The card's sales of the day, shift (text "1" to "4") and cash type (text "1" to "3").
    kvt::Currency TotalizaTipoMovimento(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo,
                                        const QString& pTipoMovimento, int pCodigoCartao);

    // The selection of a settlement, its reversal and their totals: the company's rows whose
    // issue date (pPorEmissao) or due date lies in the range, both days included, of the card
    // (0: every card).
    // Settles the open rows of the selection at once, today, for the user, with the anticipation
    // (a null date and 0 when there is none); all or nothing. The answer is false when it failed,
    // else it carries the rows it settled and their amount, read under lock inside the settlement
    // (another workstation may have settled some since the total was shown).
    struct BaixaPeriodo {
        bool ok = false;
        int quantidade = 0;
        kvt::Currency total;
        explicit operator bool() const { return ok; }
    };
    BaixaPeriodo BaixarPeriodo(int pEmpresa, int pUsuario, bool pPorEmissao, const QDate& pDataInicial,
                       const QDate& pDataFinal, int pCodigoCartao, const QDate& pDataAntecipacao,
                       kvt::Currency pTaxaAntecipacao);
    // Opens the settled rows of the selection again, their settlement columns cleared.
    bool EstornarPeriodo(int pEmpresa, bool pPorEmissao, const QDate& pDataInicial, const QDate& pDataFinal,
                         int pCodigoCartao);
    // The amounts of the selection's open (pAberto) or settled rows.
    kvt::Currency TotalizaValorPeriodo(int pEmpresa, bool pPorEmissao, bool pAberto, const QDate& pDataInicial,
                                       const QDate& pDataFinal, int pCodigoCartao);
    // Their administration fee: each row's amount at its own stored percentage, rounded to the
    // cent, then summed.
    kvt::Currency TotalizaTaxaPeriodo(int pEmpresa, bool pPorEmissao, bool pAberto, const QDate& pDataInicial,
                                      const QDate& pDataFinal, int pCodigoCartao);
    // Amount and fee of the selection's rows, open and settled alike, per day of issue
    // (pPorEmissao) or due date; one query in the order of the day's index.
    struct SomaCartao {
        kvt::Currency valor;
        kvt::Currency taxa;
    };
    std::map<QDate, SomaCartao> TotalizaDiasPeriodo(int pEmpresa, bool pPorEmissao, const QDate& pDataInicial,
                                                     const QDate& pDataFinal, int pCodigoCartao);
    // One row's fee at its percentage, rounded to the cent.
    static kvt::Currency TaxaDoValor(kvt::Currency valor, kvt::Currency percentual);
    // The card administrators' fee of the sales issued in the range (each sale's own rate), for
    // the company; the second form for every company at once, one grouped query.
    kvt::Currency TotalizaTaxaAdministracao(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal);
    std::map<int, kvt::Currency> TotalizaTaxaAdministracaoEmpresas(const QDate& pDataInicial, const QDate& pDataFinal);
};

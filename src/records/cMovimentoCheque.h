#pragma once
// The cheques the station receives, post-dated or not, at the cash shift that took them. A
// cheque due after its issue date is post-dated ("P"), one due on it at sight ("V").

#include "records/registro.h"

#include <QMap>
#include <vector>

#define KVT_COLUNAS_cMovimentoCheque(X)                                                  \
    X(Empresa,               Inteiro,  "Empresa",                          1)  \
    X(DataEmissao,           Data,     "Data de Emissao",                  1)  \
    X(NumeroConta,           Texto,    "Numero da Conta",                  1)  \
    X(NumeroCheque,          Texto,    "Numero do Cheque",                 1)  \
    X(Periodo,               Texto,    "Periodo",                          1)  \
    X(TipoMovimento,         Texto,    "Tipo do Movimento",                1)  \
    X(Valor,                 Moeda,    "Valor",                            1)  \
    X(DataVencimento,        Data,     "Data do Vencimento",               1)  \
    X(Emitente,              Texto,    "Emitente",                         1)  \
    X(OrdemDigitacao,        Inteiro,  "Ordem da Digitacao",               1)  \
    X(CodigoBarra1,          Texto,    "Codigo de Barra 1",                1)  \
    X(CodigoBarra2,          Texto,    "Codigo de Barra 2",                1)  \
    X(CodigoBarra3,          Texto,    "Codigo de Barra 3",                1)  \
    X(BancoAgencia,          Texto,    "Banco Agencia",                    1)  \
    X(Telefone,              Texto,    "Telefone",                         1)  \
    X(NumeroMovimentoCaixa,  Longo,    "Numero do Movimento do Caixa",     1)  \
    X(CodigoVendedor,        Inteiro,  "Codigo do Vendedor",               1)  \
    X(CPFCNPJ,               Texto,    "CPF CNPJ",                         1)  \
    X(NumeroIlha,            Inteiro,  "Numero da Ilha",                   1)  \
    X(DataCustodia,          Data,     "Data da Custodia",                 1)

class cMovimentoCheque : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoCheque, KVT_COLUNAS_cMovimentoCheque)

    // The cheques issued in the dates and periods (texts "1" to "4"), of a movement type ("0":
    // every type) and kind ("P" post-dated, "V" at sight, "*" all), one grouped query.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                const QString& pPeriodoInicial, const QString& pPeriodoFinal,
                                const QString& pTipoMovimento, const QString& pTipo);

    // The count of the same cheques as TotalizaValor.
    int TotalizaQuantidade(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                           const QString& pPeriodoInicial, const QString& pPeriodoFinal,
                           const QString& pTipoMovimento, const QString& pTipo);
    // The sums and counts of TotalizaValor for every company at once, one grouped query; a
    // company without such cheques is absent.
    struct Totais {
        kvt::Currency valor;
        int quantidade = 0;
    };
    QMap<int, Totais> TotalizaEmpresas(const QDate& pDataInicial, const QDate& pDataFinal,
                                       const QString& pPeriodoInicial, const QString& pPeriodoFinal,
                                       const QString& pTipoMovimento, const QString& pTipo);
    // The same for the listed companies only, each read through its own range of the key.
    QMap<int, Totais> TotalizaEmpresas(const std::vector<int>& pEmpresas, const QDate& pDataInicial, const QDate& pDataFinal,
                                       const QString& pPeriodoInicial, const QString& pPeriodoFinal,
                                       const QString& pTipoMovimento, const QString& pTipo);

    // Whether that cheque is stored.
    bool ExisteCheque(int pEmpresa, const QDate& pDataEmissao, const QString& pConta, const QString& pCheque);
    // The highest typing order in use for the shift and movement type; 0 when none.
    int BuscaOrdemDigitacao(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo,
                            const QString& pTipoMovimento);
    // The drawer of the last stored cheque of the account (any company) as "name|@|telephone|@|bank|@|
    // agency|@|"; "" when none.
    QString BuscaEmitente(const QString& pConta);
    // The drawer of the last stored cheque of the CPF or CNPJ as "name|@|telephone|@|bank|@|agency|@|
    // CPF/CNPJ|@|account|@|"; "" when none.
    QString BuscaEmitenteCpfCnpj(const QString& pCpfCnpj);

private:
    QMap<int, Totais> totalizaEmpresas(const QString& pEmpresas, kvt::db::Params p, const QDate& pDataInicial, const QDate& pDataFinal,
                                       const QString& pPeriodoInicial, const QString& pPeriodoFinal, const QString& pTipoMovimento,
                                       const QString& pTipo);
};

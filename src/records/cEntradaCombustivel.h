#pragma once
// Fuel deliveries: one row per fuel line of a supplier invoice, with the tank that received it,
// the litres, the cost per litre and the invoice's tax values. "Entrada_Combustivel" (the cash
// set) or "Entrada_Combustivel_LMC".

#include "records/registro.h"

#include <QMap>

#define KVT_COLUNAS_cEntradaCombustivel(X)                                                        \
    X(Empresa,                     Inteiro,  "Empresa",                                       1)  \
    X(Data,                        Data,     "Data",                                          1)  \
    X(TipoCombustivel,             Texto,    "Tipo de Combustivel",                           1)  \
    X(NumeroNota,                  Texto,    "Numero da Nota",                                1)  \
    X(CodigoFornecedor,            Longo,    "Codigo do Fornecedor",                          1)  \
    X(Ordem,                       Longo,    "Ordem",                                         1)  \
    X(ValorLitro,                  Moeda,    "Valor do Litro",                                1)  \
    X(Quantidade,                  Moeda,    "Quantidade",                                    1)  \
    X(ValorEntrada,                Moeda,    "Valor da Entrada",                              1)  \
    X(TipoTransporte,              Inteiro,  "Tipo de Transporte",                            1)  \
    X(Item,                        Inteiro,  "Item",                                          1)  \
    X(Modelo,                      Texto,    "Modelo",                                        1)  \
    X(Serie,                       Texto,    "Serie",                                         1)  \
    X(ChaveAcesso,                 Texto,    "Chave de Acesso",                               1)  \
    X(NumeroTanque,                Inteiro,  "Numero do Tanque",                              1)  \
    X(FormaPagamento,              Texto,    "Forma de Pagamento",                            1)  \
    X(ValorFrete,                  Moeda,    "Valor do Frete",                                1)  \
    X(CST,                         Texto,    "CST",                                           1)  \
    X(CFOP,                        Texto,    "CFOP",                                          1)  \
    X(CodigoProduto,               Longo,    "Codigo do Produto",                             1)  \
    X(ValorBcIcms,                 Moeda,    "Valor BC ICMS",                                 1)  \
    X(AliquotaIcms,                Moeda,    "Aliquota ICMS",                                 1)  \
    X(ValorIcms,                   Moeda,    "Valor ICMS",                                    1)  \
    X(ValorBcIcmsSt,               Moeda,    "Valor BC ICMS ST",                              1)  \
    X(ValorIcmsSt,                 Moeda,    "Valor ICMS ST",                                 1)  \
    X(ValorNaoTributadoRedBcIcms,  Moeda,    "Valor Nao Tributado Red BC ICMS",               1)  \
    X(DataEmissao,                 Data,     "Data da Emissao",                               1)

class cEntradaCombustivel : public kvt::records::Registro {
public:
    KVT_REGISTRO(cEntradaCombustivel, KVT_COLUNAS_cEntradaCombustivel)

    // An inventory row (invoice number "1") holds the litres counted in the tank on its date: a
    // count, not a delivery. The condition that keeps the purchases only, for `alias`'s columns.
    static QString CondicaoCompra(const QString& alias = QString());

    using Registro::Incluir;
    // A new line of an invoice: unless pMantemOrdem, `Ordem` is taken as the next of the
    // invoice's lines of that fuel and date (inside the caller's transaction) and holds it after.
    bool Incluir(bool pMantemOrdem);
    // The line of an invoice by its order number (any supplier).
    bool LocalizarNota(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel, const QString& pNumeroNota,
                       int pOrdem);
    // Every delivery of the date's month in `Tabela`; true when the statement ran.
    bool ExcluirMes(int pEmpresa, const QDate& pData);
    // The supplier of the company's latest delivery, offered for a new invoice; 0 when none.
    int BuscaUltimoFornecedor(int pEmpresa);
    // Lines of one invoice (date, number, supplier) in `Tabela`.
    int TotalizaLinhasNota(int pEmpresa, const QDate& pData, const QString& pNumeroNota, int pCodigoFornecedor);

    // The fuel's latest delivery up to the date (its ValorLitro is the cost per litre then).
    bool LocalizarDataCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel);
    // The same among the purchases only (no inventory row), as the cost readers below.
    bool LocalizarCompraCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel);
    // The day's purchases of the fuel as "litres|@|unit cost|@|": the litres summed and the cost
    // they were bought at, weighed by litres (rounded to four places); "0|@|0|@|" when none.
    QString BuscaEntradaDia(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel);
    // The purchases of the range, every fuel, day by day: the litres and their value (litres times
    // cost per litre, summed exactly), by the fuel code without blanks. One statement.
    struct EntradaDia {
        kvt::Currency litros;
        kvt::Int128 valor = 0;   // scaled by 10^8
    };
    QMap<QString, QMap<QDate, EntradaDia>> TotalizaPorDia(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal);
    // The unit cost of litres and a value summed as above, rounded to four places; 0 without litres.
    static kvt::Currency CustoMedio(const EntradaDia& e);
    // Litres delivered in the range (tank 0: every tank); here and below an inventory row
    // ("nota" 1) is a count, never a delivery.
    kvt::Currency TotalizaQuantidadeTanque(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                           const QString& pTipoCombustivel, int pNumeroTanque);
    // Litres of the fuel's other entries in the range: the lines whose CFOP is not a purchase of
    // fuel for resale ("1652", "2652") — returns, transfers between companies.
    kvt::Currency TotalizaOutrasEntradas(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                         const QString& pTipoCombustivel);
    // Both for every fuel at once (every tank), by the fuel code as stored.
    struct EntradasCombustivel {
        kvt::Currency quantidade, outras;
    };
    QMap<QString, EntradasCombustivel> TotalizaPorCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                              const QDate& pDataFinal);
    // From the cash set into `Tabela`, as the other fuel records: every purchase whose key the set
    // lacks, whatever its date; the inventory rows stay in the cash set.
    bool TransfereLmc(int pEmpresa, bool pSomenteVerifica);
    // The earliest date of a purchase still to copy (the set's last date when none is left).
    QDate BuscaDataInicialLmc(int pEmpresa);
};

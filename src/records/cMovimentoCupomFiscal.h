#pragma once
// Coupon lines: one row per item sold on a fiscal coupon (or NFC-e), with the customer, payment
// and fiscal codes of the sale. A live sale line has neither the coupon nor the item cancelled.
// A line brought in from a shop sale holds that sale's origin ("CON01"): the shop sale moved its
// stock; the till's own lines hold none.

#include "records/registro.h"

#include <map>

#define KVT_COLUNAS_cMovimentoCupomFiscal(X)                                      \
    X(Empresa,                Inteiro,  "Empresa",                     1)  \
    X(NumeroCupom,            Longo,    "Numero do Cupom",             1)  \
    X(Data,                   Data,     "Data",                        1)  \
    X(DataCupom,              Data,     "Data do Cupom",               1)  \
    X(Ordem,                  Inteiro,  "Ordem",                       1)  \
    X(Hora,                   Hora,     "Hora",                        1)  \
    X(Periodo,                Texto,    "Periodo",                     1)  \
    X(TipoMovimento,          Texto,    "Tipo do Movimento",           1)  \
    X(CodigoCliente,          Longo,    "Codigo do Cliente",           1)  \
    X(CodigoConveniado,       Longo,    "Codigo do Conveniado",        1)  \
    X(CodigoProduto,          Longo,    "Codigo do Produto",           1)  \
    X(ValorUnitario,          Moeda,    "Valor Unitario",              1)  \
    X(Quantidade,             Moeda,    "Quantidade",                  1)  \
    X(ValorTotal,             Moeda,    "Valor Total",                 1)  \
    X(FormaPagamento,         Inteiro,  "Forma de Pagamento",          1)  \
    X(ValorRecebido,          Moeda,    "Valor Recebido",              1)  \
    X(NumeroCheque,           Texto,    "Numero do Cheque",            1)  \
    X(Telefone,               Texto,    "Telefone",                    1)  \
    X(CupomCancelado,         Logico,   "Cupom Cancelado",             1)  \
    X(ItemCancelado,          Logico,   "Item Cancelado",              1)  \
    X(Operador,               Inteiro,  "Operador",                    1)  \
    X(CodigoAliquota,         Inteiro,  "Codigo da Aliquota",          1)  \
    X(ValorDesconto,          Moeda,    "Valor do Desconto",           1)  \
    X(Nome,                   Texto,    "Nome",                        1)  \
    X(CPFCNPJ,                Texto,    "CPF CNPJ",                    1)  \
    X(TipoCombustivel,        Texto,    "Tipo de Combustivel",         1)  \
    X(CodigoEcf,              Inteiro,  "Codigo da Ecf",               1)  \
    X(CodigoGrupo,            Inteiro,  "Codigo do Grupo",             1)  \
    X(TipoSubEstoque,         Inteiro,  "Tipo do SubEstoque",          1)  \
    X(ValorDescontoEmbutido,  Moeda,    "Valor Desconto Embutido",     1)  \
    X(Situacao,               Inteiro,  "Situacao",                    2)  \
    X(OrigemVenda,            Texto,    "Origem da Venda",            46)

// The coupon totals the Mapa Resumo day sheet reconciles its sheets with (see the Totaliza…
// members below for each one's meaning), read together.
struct TotaisMapaResumo {
    kvt::Currency combustivel;          // TotalizaCombustivel
    kvt::Currency gas;                  // TotalizaGas
    kvt::Currency produtos;             // TotalizaProdutos
    kvt::Currency produtosAliquota17;   // TotalizaProdutosAliquota with 17
    kvt::Currency produtosAliquota12;   // TotalizaProdutosAliquota with 12
    kvt::Currency cancelamentos;        // TotalizaCancelamentos of every group
};
// A day's coupon sales by tax situation (see TotalizaAliquotasPorDia).
struct TotaisAliquotaDia {
    std::map<int, kvt::Currency> porAliquota;    // by tax-rate code
    kvt::Currency todas;                         // every rate
    kvt::Currency descontoCancelamento;
};
// The payment forms of a coupon line: 0 until the coupon is closed, then one of the codes of the
// sale screens' payment list (the trailing blanks of 6, 7, 8 and 13 are part of their texts).
struct FormaPagamentoCupom {
    int codigo;
    QString texto;
};
const std::vector<FormaPagamentoCupom>& FormasPagamentoCupom();   // 1 to 17
QString TextoFormaPagamento(int codigo);                           // "" for 0 and unknown codes

class cMovimentoCupomFiscal : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoCupomFiscal, KVT_COLUNAS_cMovimentoCupomFiscal)

    // Which columns of the object AlterarFormaPagamento writes into the coupon's lines besides
    // the payment form, the amount received, the operator and the customer.
    enum CamposPagamento : unsigned {
        Basicos = 0,
        ChequeTelefone = 1,     // Numero do Cheque and Telefone
        Consumidor = 2,         // Codigo do Conveniado, Nome and CPF CNPJ
    };

    // The coupon's line that follows pOrdem (0 for the first).
    bool LocalizarProximoItem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData, int pOrdem);
    // The first line of a coupon.
    bool LocalizarCupom(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData);
    // The last line recorded for the printer (latest date, then number, then order).
    bool LocalizarUltimo(int pEmpresa, int pCodigoEcf);
    // The first and the last coupon of a printer on a day (their NumeroCupom is the COO).
    bool LocalizarPrimeiroData(int pEmpresa, int pCodigoEcf, const QDate& pData);
    bool LocalizarUltimoData(int pEmpresa, int pCodigoEcf, const QDate& pData);
    // The product's live coupon line of the date at the day's highest unit price (printer 0: any).
    bool LocalizarDataProduto(int pEmpresa, const QDate& pData, int pCodigoProduto, int pCodigoEcf);
    // The order the next line of that coupon takes (1 for a coupon without lines).
    int BuscaProximaOrdem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData);

    // The payment set on the object written into every line of the coupon, in one statement.
    bool AlterarFormaPagamento(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                               unsigned pCampos = Basicos);
    bool AlterarPagamentoCupom(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                               unsigned pCampos = Basicos)
    {
        return AlterarFormaPagamento(pEmpresa, pCodigoEcf, pNumeroCupom, pData, pCampos);
    }
    // Spreads a coupon discount over its live lines in proportion to their totals, to the cent;
    // the last line takes what the rounding left, so the lines add up to the discount exactly.
    bool AlterarDesconto(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                         kvt::Currency pTotalCupom, kvt::Currency pDescontoCupom);
    // NumeroCheque and Telefone of the object into every line of the coupon.
    bool AlterarChequeTelefone(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData);
    // CupomCancelado of the object into every line of the coupon.
    bool CancelarCupom(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData);
    // ItemCancelado of the object into that line.
    bool CancelarItem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData, int pOrdem);
    // Deletes that line.
    bool ExcluirItem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData, int pOrdem);
    bool ExcluirLinha(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData, int pOrdem)
    {
        return ExcluirItem(pEmpresa, pCodigoEcf, pNumeroCupom, pData, pOrdem);
    }

    // Sales totals of live lines of a company in a date and period range; pCodigoEcf 0 = all ECFs.
    // Fuels are the products of group 4.
    kvt::Currency TotalizaCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                      int pPeriodoInicial, int pPeriodoFinal, int pCodigoEcf);
    // Bottled gas: products outside the fuel group that carry a fuel code.
    kvt::Currency TotalizaGas(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                              int pPeriodoInicial, int pPeriodoFinal, int pCodigoEcf);

    // The six totals of the day sheet in one grouped query (lines and items of the same range).
    TotaisMapaResumo TotalizaMapaResumo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                        int pPeriodoInicial, int pPeriodoFinal, int pCodigoEcf);

    // Per day of the range: the sale of the live lines of each tax rate, net of their discounts,
    // and the discounts of the live lines with the totals of the cancelled ones (item or coupon),
    // so that the sales of every rate plus the latter are the day's gross sale. One grouped query.
    std::map<QDate, TotaisAliquotaDia> TotalizaAliquotasPorDia(int pEmpresa, const QDate& pDataInicial,
                                                               const QDate& pDataFinal, int pPeriodoInicial,
                                                               int pPeriodoFinal);

    // The quantity of the product sold on live lines at the company in the dates and periods.
    // pOpcao 0: every line (other options are not used by this program).
    kvt::Currency TotalizaQuantidadeProduto(int pEmpresa, int pCodigoProduto, const QDate& pDataInicial,
                                            const QDate& pDataFinal, int pPeriodoInicial, int pPeriodoFinal, int pOpcao);
};

namespace kvt::records {
// The range of a line's period in the form the period is stored: one character, "1" to "9". The
// text range covers the same periods as the numbers, and lets the index on company, date and
// period serve the filter.
std::pair<QString, QString> faixaPeriodo(int pPeriodoInicial, int pPeriodoFinal);
// A coupon discount spread over the coupon's live rows of a table (its lines or its items) in
// proportion to their totals, to the cent; the last row takes what the rounding left, so the rows
// add up to the discount exactly. `cupom`: company, ECF, coupon number and date. With `somaAoDaLinha`
// each row's share goes beside the discount it already holds instead of replacing it.
bool rateiaDesconto(kvt::db::cConexao& c, const QString& tabela, const QString& vivas, const kvt::db::Params& cupom,
                    kvt::Currency total, kvt::Currency desconto, bool somaAoDaLinha = false);
}  // namespace kvt::records

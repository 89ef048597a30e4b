#pragma once
// The pump movement: per company, date, period, nozzle and sub-cash the opening and closing
// totalizer readings and the litres between them, with the nozzle's prices, fuel, tank and island.
// One layout in four tables chosen by `Tabela`: "Movimento_Bomba" (the cash set),
// "Movimento_Bomba_Cupom" (the fiscal set), "Movimento_Bomba_LMC" and "Movimento_Bomba_Mec" (the
// readings of mechanical totalizers). Sub-cash 999 is the period's reading as a whole.
//
// The operations that rewrite several rows (the recalculations, the sales adjustment, the
// transfers, the joining of periods) each run in one transaction: a failure leaves the table as
// it was.

#include "records/registro.h"

#include <QMap>
#include <vector>
#include <map>

#define KVT_COLUNAS_cMovimentoBomba(X)                                  \
    X(Empresa,          Inteiro,  "Empresa",               1)           \
    X(Data,             Data,     "Data",                  1)           \
    X(Periodo,          Inteiro,  "Periodo",               1)           \
    X(CodigoBomba,      Inteiro,  "Codigo da Bomba",       1)           \
    X(SubCaixa,         Inteiro,  "SubCaixa",              1)           \
    X(Abertura,         Moeda,    "Abertura",              1)           \
    X(Encerrante,       Moeda,    "Encerrante",            1)           \
    X(QuantidadeSaida,  Moeda,    "Quantidade da Saida",   1)           \
    X(PrecoCusto,       Moeda,    "Preco de Custo",        1)           \
    X(PrecoVenda,       Moeda,    "Preco de Venda",        1)           \
    X(TipoCombustivel,  Texto,    "Tipo de Combustivel",   1)           \
    X(NumeroTanque,     Inteiro,  "Numero do Tanque",      1)           \
    X(NumeroIlha,       Inteiro,  "Numero da Ilha",        1)

class cMovimentoBomba : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoBomba, KVT_COLUNAS_cMovimentoBomba)

    // The value of a pump row as the books count it: litres × price to the cent, halves away
    // from zero, row by row.
    static kvt::Currency ValorLinha(kvt::Currency pPrecoVenda, kvt::Currency pLitros)
    {
        return (pPrecoVenda * pLitros).round(2, kvt::Rounding::HalfAwayFromZero);
    }
    using Registro::Alterar;
    using Registro::Excluir;

    // Rewrites the row of the old key with every property, key columns included.
    bool Alterar(int pEmpresa, const QDate& pData, int pPeriodo, int pCodigoBomba, int pSubCaixa);
    // Every row of the company and date.
    bool ExcluirData(int pEmpresa, const QDate& pData);

    // The nozzle's latest movement at or before (date, period): its closing is the nozzle's last
    // reading then.
    bool LocalizarBomba(int pEmpresa, const QDate& pData, int pPeriodo, int pCodigoBomba);
    // A movement of the fuel on the date (its first by period, nozzle and sub-cash): its prices.
    bool LocalizarCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel);
    // The nozzle's first (LocalizarAbertura) or last (LocalizarEncerramento) movement of the date
    // in that sub-cash, by period (sub-cash 0: whatever the sub-cash).
    bool LocalizarAbertura(int pEmpresa, const QDate& pData, int pCodigoBomba, int pSubCaixa);
    bool LocalizarEncerramento(int pEmpresa, const QDate& pData, int pCodigoBomba, int pSubCaixa);

    // The closing reading of the nozzle's last movement before (date, period, sub-cash) in key
    // order; 0 when the nozzle has none.
    kvt::Currency BuscaUltimoEncerrante(int pEmpresa, const QDate& pData, int pCodigoBomba, int pPeriodo, int pSubCaixa);
    // The closing of the nozzle's last movement before the date and period (any sub-cash).
    kvt::Currency BuscaEncerranteInicial(int pEmpresa, const QDate& pData, int pCodigoBomba, int pPeriodo);
    // The same for every nozzle at once, one query: the closing of each nozzle's last movement
    // before the date and period (pInclusive: up to and including that period).
    std::map<int, kvt::Currency> BuscaEncerrantes(int pEmpresa, const QDate& pData, int pPeriodo, bool pInclusive);
    // Whether the date and period hold rows of that sub-cash.
    bool ExisteSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pSubCaixa);
    // The number the next sub-cash of the date and period takes: the highest below 999, plus 1.
    int BuscaProximoSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo);
    // Gives the rows of sub-cash 999 of the date and period the sub-cash `pNovoSubCaixa`.
    bool AlterarSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pNovoSubCaixa);

    // Litres sold, each one grouped query. An empty fuel code is every fuel, tank or nozzle 0
    // every tank or nozzle.
    kvt::Currency TotalizaQuantidade(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                     const QString& pTipoCombustivel, int pNumeroTanque);
    // The same from another table of the class (an unknown name totals 0).
    kvt::Currency TotalizaQuantidadeTabela(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                           const QString& pTipoCombustivel, const QString& pTabela);
    kvt::Currency TotalizaQuantidadeSaida(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                          int pCodigoBomba, int pPeriodoInicial, int pPeriodoFinal,
                                          const QString& pTipoCombustivel);
    kvt::Currency TotalizaCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                      const QString& pTipoCombustivel, int pPeriodoInicial, int pPeriodoFinal);
    // The same for every fuel at once, by the fuel code as stored.
    QMap<QString, kvt::Currency> TotalizaPorCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                        int pPeriodoInicial, int pPeriodoFinal);

    // Rechains the readings from the date on (nozzle 0: every nozzle): each opening is the closing
    // before it, each closing the opening plus the litres. The first row keeps its opening when no
    // movement precedes it.
    bool CalculaEncerrantes(int pEmpresa, const QDate& pData, int pCodigoBomba);
    // The same over a range of one nozzle, the first opening being `pEncerranteInicial`.
    bool CalculaEncerrantesPeriodo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                   int pCodigoBomba, kvt::Currency pEncerranteInicial);
    // A row whose litres an adjustment changed: its key and the litres before and after.
    struct VendaAjustada {
        QDate data;
        int periodo = 0;
        int subCaixa = 0;
        kvt::Currency de, para;
    };
    // Over a range of one nozzle, chained from `pEncerranteInicial`: each row's litres become its
    // stored closing minus its chained opening where that raises them ("+") or lowers them ("-",
    // never below 0); the closings are then rechained. Any other sign answers false. The rows whose
    // litres changed are added to `pAjustadas` when given.
    bool AjustaVendas(int pEmpresa, const QString& pSinal, const QDate& pDataInicial, const QDate& pDataFinal,
                      int pCodigoBomba, kvt::Currency pEncerranteInicial,
                      std::vector<VendaAjustada>* pAjustadas = nullptr);

    // Copies into `Tabela` the rows of the source table dated from the date on that the target
    // lacks (by key; in the LMC set, by nozzle and day); true when one was copied. The source must
    // be another table of the class.
    bool TransfereMovimento(int pEmpresa, const QDate& pDataInicial, const QString& pTabelaOrigem);
    // How many rows that copy would bring.
    int ContaMovimentoNovo(int pEmpresa, const QDate& pDataInicial, const QString& pTabelaOrigem);
    // From the cash set into `Tabela` (the LMC set): with pSomenteVerifica, whether there is
    // anything to copy from BuscaDataInicialLmc on; otherwise the copy, true when done.
    bool TransfereLmc(int pEmpresa, bool pSomenteVerifica);
    // The date the LMC copy starts from: the target's last date, 01/01/1900 when it has none.
    QDate BuscaDataInicialLmc(int pEmpresa);
    // The first day of `Tabela` on which a nozzle has two rows in a row (by period and sub-cash) at
    // one price (periods still to be joined); a null date when none is left.
    QDate BuscaUltimaData(int pEmpresa);
    // Joins each nozzle's consecutive rows of the day at one price into one: periods 1, 2, … in the
    // day's order, sub-cash 999, the first opening and last closing of the run, their litres
    // summed, the cost price, fuel, tank and island of the last of them. A price that comes back
    // later in the day starts a row of its own.
    bool AcumulaPeriodos(int pEmpresa, const QDate& pData);

    // The sales value of a fuel (its code, blanks ignored) in the dates and periods, whatever the
    // island: each movement's litres at its sale price, to the cent.
    // The same value with each movement rounded to the cent on its own (the LMC day page's 10.1 and
    // 10.2): one grouped query by price and litres, each pair's value times its count.
    kvt::Currency TotalizaQuantidadeCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                const QString& pTipoCombustivel, int pPeriodoInicial,
                                                int pPeriodoFinal);
    kvt::Currency TotalizaValorCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                           const QString& pTipoCombustivel, int pPeriodoInicial, int pPeriodoFinal);

    // The cost price of the fuel's movements of the day (of the range); true when the statement
    // ran, whether it found rows or none.
    bool AlterarPrecoCusto(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel, kvt::Currency pPrecoCusto);
    bool AlterarPrecoCustoPeriodo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                  const QString& pTipoCombustivel, kvt::Currency pPrecoCusto);
    // The fuel's movement of the date at the day's highest sale price.
    bool LocalizarDataCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel);
    // Litres sold in the range, every fuel, day by day, by the fuel code without blanks.
    QMap<QString, QMap<QDate, kvt::Currency>> TotalizaPorDia(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal);
    // The highest nozzle with movement in the dates and periods (0 when there is none).
    int ContaBicos(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pPeriodoInicial,
                   int pPeriodoFinal);
    // Whether the table holds movement in the dates and periods.
    bool ExisteMovimento(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pPeriodoInicial,
                         int pPeriodoFinal);
    // The value sold by the nozzle (0: every nozzle) in the dates and periods, with the fuel code
    // as TotalizaQuantidadeSaida takes it: each movement's litres at its sale price rounded to the
    // cent on its own (see SqlSaidaBicos), then summed.
    kvt::Currency TotalizaValorSaida(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pCodigoBomba,
                                     int pPeriodoInicial, int pPeriodoFinal, const QString& pTipoCombustivel);
    // The cost of a fuel sold (its code, blanks ignored) in the dates and periods: each movement's
    // litres at its cost price; `pCondicao`, when given, further conditions on the table (its
    // columns named in full, values in `pParams`: the shifts of one employee, say).
    kvt::Currency TotalizaCustoCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                           const QString& pTipoCombustivel, int pPeriodoInicial, int pPeriodoFinal,
                                           const QString& pCondicao = {}, const kvt::db::Params& pParams = {});
    // The same for every fuel of the range and islands at once, by the fuel code trimmed (the
    // member above counts every island).
    QMap<QString, kvt::Currency> TotalizaCustoPorCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                             const QDate& pDataFinal, int pPeriodoInicial,
                                                             int pPeriodoFinal, int pIlhaInicial, int pIlhaFinal,
                                                             const QString& pCondicao = {},
                                                             const kvt::db::Params& pParams = {});

    // The sales of a set of rows grouped by nozzle and fuel code as stored, as a query over
    // `tabela`: columns Bico, Combustivel, Litros (in ten-thousandths of a litre) and Centavos
    // (the value in cents); `condicao` is the rows' WHERE clause over the table named `m`. Each
    // movement's value is its litres at its sale price as the Currency type works it (the product
    // rounded half-even to four places, then half-even to the cent) before the sum. It is worked
    // on the server in whole numbers (the stored amounts hold four places), so both engines give
    // the very cents a sum of Currency values would, without a row read by the program. `postgres`:
    // the text for a PostgreSQL connection.
    static QString SqlSaidaBicos(const QString& tabela, const QString& condicao, bool postgres);
    struct SaidaBico {
        int bico = 0;
        QString combustivel;
        kvt::Currency litros, valor;
    };
    // The rows of that query read: `pCondicao` over the table named `m`, values in `pParams`.
    std::vector<SaidaBico> TotalizaSaidaBicos(const QString& pCondicao, const kvt::db::Params& pParams);
    // A row of SqlSaidaBicos read: the litres and value from their whole numbers.
    static SaidaBico LeSaidaBico(const kvt::db::Recordset& rs, int linha);

private:
    QStringList identidadeCopia() const;
    std::map<int, kvt::Currency> encerrantesAntes(int pEmpresa, const QDate& pData, int pPeriodo, int pSubCaixa,
                                                  int pCodigoBomba);
    bool encadeia(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pCodigoBomba,
                  const kvt::Currency* pEncerranteInicial, int pAjuste, std::vector<VendaAjustada>* pAjustadas = nullptr);

};

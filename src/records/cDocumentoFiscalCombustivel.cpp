/*
 * Adds up the fuel sold on fiscal documents, in litres or in value, for one company, fuel and date
 * range. Both public totals go through the same private query and differ in the column they name,
 * so a change to the filter reaches both alike. The dates are inclusive at both ends.
 */
#include "records/cDocumentoFiscalCombustivel.h"

KVT_TABELA(cDocumentoFiscalCombustivel, "Documento_Fiscal_Combustivel", KVT_COLUNAS_cDocumentoFiscalCombustivel,
           .chave = {"Empresa", "Data", "Numero do Documento", "Tipo de Combustivel"},
           .indices = {{"id_combustivel", {"Empresa", "Tipo de Combustivel", "Data"}}})

kvt::Currency cDocumentoFiscalCombustivel::total(const QString& coluna, int pEmpresa, const QString& pTipoCombustivel,
                                                 const QDate& pDataInicial, const QDate& pDataFinal,
                                                 int pDocumentoInicial, int pDocumentoFinal)
{
    // The column goes into the statement as text, not as a parameter, so it must be a fixed name
    // from the code, in brackets when it holds a space, as [Valor Total] does.
    QString sql = QStringLiteral("SELECT SUM(") + coluna +
                  QStringLiteral(") FROM Documento_Fiscal_Combustivel WHERE Empresa = ? AND [Tipo de Combustivel] = ?"
                                 " AND Data >= ? AND Data <= ?");
    kvt::db::Params p{pEmpresa, pTipoCombustivel.trimmed(), pDataInicial, pDataFinal};
    // One number above 0 is enough to switch on both bounds: 0 and 50 selects documents up to 50,
    // while 0 and 0 adds no condition.
    if (pDocumentoInicial > 0 || pDocumentoFinal > 0) {
        sql += QStringLiteral(" AND [Numero do Documento] >= ? AND [Numero do Documento] <= ?");
        // Parameters are matched by position, so these two follow the order of the placeholders
        // just added.
        p.push_back(pDocumentoInicial);
        p.push_back(pDocumentoFinal);
    }
    const kvt::db::Field f = conexao().ExecutaEscalar(sql, p);
    // SUM over no rows gives null, not zero; the caller gets a zero amount.
    return f.isNull() ? kvt::Currency{} : f.toCurrency();
}

kvt::Currency cDocumentoFiscalCombustivel::TotalizaQuantidadeCombustivel(int pEmpresa, const QString& pTipoCombustivel,
                                                                         const QDate& pDataInicial,
                                                                         const QDate& pDataFinal, int pDocumentoInicial,
                                                                         int pDocumentoFinal)
{
    return total(QStringLiteral("Quantidade"), pEmpresa, pTipoCombustivel, pDataInicial, pDataFinal, pDocumentoInicial,
                 pDocumentoFinal);
}

kvt::Currency cDocumentoFiscalCombustivel::TotalizaValorCombustivel(int pEmpresa, const QString& pTipoCombustivel,
                                                                    const QDate& pDataInicial, const QDate& pDataFinal,
                                                                    int pDocumentoInicial, int pDocumentoFinal)
{
    return total(QStringLiteral("[Valor Total]"), pEmpresa, pTipoCombustivel, pDataInicial, pDataFinal,
                 pDocumentoInicial, pDocumentoFinal);
}

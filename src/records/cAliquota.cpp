/*
 * Maps the printers' tax rates and finds one by part of its name or by code, across all serial
 * numbers.
 */
#include "records/cAliquota.h"

KVT_TABELA(cAliquota, "Aliquota", KVT_COLUNAS_cAliquota,
           .chave = {"Serie Ecf", "Codigo"}, .escopo = {"Serie Ecf"}, .colunaNome = "Nome",
           .indices = {{"id_aliquota_codigo", {"Codigo", "Aliquota Imposto"}}})

bool cAliquota::LocalizarNome(const QString& pParteNome)
{
    // Both sides are upper-cased: "Isen" searches for "%ISEN%". An empty text becomes "%%", which
    // matches any name that isn't null.
    return localizarOnde(QStringLiteral("UPPER(Nome) LIKE ?"), {QStringLiteral("%") + pParteNome.toUpper() + QStringLiteral("%")},
                         QStringLiteral("Codigo, [Serie Ecf]"));
}

bool cAliquota::LocalizarCodigoAliquota(int pCodigo)
{
    return localizarOnde(QStringLiteral("Codigo = ?"), {pCodigo}, QStringLiteral("[Serie Ecf]"));
}

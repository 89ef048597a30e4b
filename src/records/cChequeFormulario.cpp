#include "records/cChequeFormulario.h"

// The key is the browsing order of the register (company, date of issue, number).
KVT_TABELA(cChequeFormulario, "Cheque_Formulario", KVT_COLUNAS_cChequeFormulario,
           .chave = {"Empresa", "Data de Emissao", "Numero do Cheque"})

KVT_TABELA(cChequeEmitidos, "Cheque_Emitidos", KVT_COLUNAS_cChequeEmitidos,
           .chave = {"Empresa", "Data", "numero"})

qint64 cChequeFormulario::BuscaProximoNumero(int pEmpresa)
{
    const auto f = conexao().ExecutaEscalar(QStringLiteral(R"(SELECT [Numero do Cheque] FROM Cheque_Formulario
 WHERE Empresa = ?
 ORDER BY [Data de Emissao] DESC, [Numero do Cheque] DESC
 LIMIT 1)"),
                                            {pEmpresa});
    return (f.isNull() ? 0 : f.toString().trimmed().toLongLong()) + 1;
}

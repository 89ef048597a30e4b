#include "records/cChequeFolha.h"

KVT_TABELA(cChequeFolha, "Cheque_Folha", KVT_COLUNAS_cChequeFolha,
           .chave = {"Empresa", "Data", "Numero"},
           .indices = {{"id_cheque_folha_conta", {"Empresa", "Numero da Conta"}}})

qint64 cChequeFolha::BuscaProximoNumero(int pEmpresa, const QString& pConta)
{
    // Numbers are text: the highest is taken by value, so "99" comes before "100" whatever the
    // leading zeros, and a text that is no number counts for nothing.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT Numero FROM Cheque_Folha WHERE Empresa = ? AND [Numero da Conta] = ?"), {pEmpresa, pConta});
    qint64 maior = 0;
    for (int r = 0; r < rs.count(); ++r) {
        bool ok = false;
        const qint64 n = rs.at(r, 0).toString().trimmed().toLongLong(&ok);
        if (ok && n > maior) maior = n;
    }
    return maior + 1;
}

#include "records/cNumeroNFCe.h"

KVT_TABELA(cNumeroNFCe, "Numero_NFCe", KVT_COLUNAS_cNumeroNFCe, .chave = {"Empresa", "Numero"})

int cNumeroNFCe::Tomar(int pEmpresa)
{
    auto& con = conexao();
    // Takers wait for each other until the request is written: without it a till that keeps
    // selling retakes every number the other is about to insert, and the other never gets one.
    con.TravaEscritas(QStringLiteral("Numero_NFCe"));
    Empresa = pEmpresa;
    return kvt::records::GravaComProximoNumero(
        con,
        [&] {
            return con
                .ExecutaEscalar(QStringLiteral(R"(SELECT MAX(n) + 1 FROM (
   SELECT COALESCE(MAX(Numero), 0) AS n FROM Numero_NFCe WHERE Empresa = ?
   UNION ALL SELECT COALESCE(MAX(Numero), 0) FROM SolicitacaoFuncaoNFe WHERE Empresa = ?) t)"),
                                {pEmpresa, pEmpresa})
                .toInt();
        },
        [&](int n) {
            Numero = n;
            return Registro::Incluir();
        },
        20);
}

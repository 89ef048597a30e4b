#include "records/cConfiguracao.h"

KVT_TABELA(cConfiguracao, "Configuracao", KVT_COLUNAS_cConfiguracao,
           .chave = {"Empresa"})

int cConfiguracao::BuscaProximoNumeroTef(int pEmpresa)
{
    auto& con = conexao();
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        kvt::db::Transacao t(con);
        if (!t.aberta()) return 0;
        // The UPDATE takes the row's lock before the read, so the number read is this till's.
        const int linhas =
            con.ExecutaSQL(QStringLiteral("UPDATE Numero_Tef SET Numero = Numero + 1 WHERE Empresa = ?"), {pEmpresa});
        if (linhas < 0) return 0;
        if (linhas == 0 &&
            con.ExecutaSQL(QStringLiteral("INSERT INTO Numero_Tef (Empresa, Numero) VALUES (?, 1)"), {pEmpresa}) != 1)
            continue;   // another till inserted the company's row first: count again
        const int numero =
            con.ExecutaEscalar(QStringLiteral("SELECT Numero FROM Numero_Tef WHERE Empresa = ?"), {pEmpresa}).toInt();
        if (numero > 0 && t.Confirma()) return numero;
    }
    return 0;
}

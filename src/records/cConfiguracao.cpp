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
        const int linhas = con.ExecutaSQL(
            QStringLiteral("UPDATE Configuracao SET [Numero Tef] = COALESCE([Numero Tef], 0) + 1 WHERE Empresa = ?"),
            {pEmpresa});
        if (linhas < 0) return 0;
        QString consulta = QStringLiteral("SELECT [Numero Tef] FROM Configuracao WHERE Empresa = ?");
        if (linhas == 0) {
            const int outra = con.ExecutaSQL(
                QStringLiteral("UPDATE Numero_Tef SET Numero = Numero + 1 WHERE Empresa = ?"), {pEmpresa});
            if (outra < 0) return 0;
            if (outra == 0 &&
                con.ExecutaSQL(QStringLiteral("INSERT INTO Numero_Tef (Empresa, Numero) VALUES (?, 1)"), {pEmpresa}) != 1)
                continue;   // another till inserted it first: count again
            consulta = QStringLiteral("SELECT Numero FROM Numero_Tef WHERE Empresa = ?");
        }
        const int numero = con.ExecutaEscalar(consulta, {pEmpresa}).toInt();
        if (numero > 0 && t.Confirma()) return numero;
    }
    return 0;
}

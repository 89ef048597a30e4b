#include "records/cMovimentoCaixaPista.h"

KVT_TABELA(cMovimentoCaixaPista, "MovimentoCaixaPista", KVT_COLUNAS_cMovimentoCaixaPista,
           .chave = {"Empresa", "Data", "Numero do Movimento"},
           .indices = {{"id_caixapista_turno", {"Empresa", "Data", "Periodo", "Numero da Ilha", "Complemento"}}})

namespace {

QString condicaoConta(const QString& lado)
{
    return lado.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral(" AND [Numero da Conta Debito] = ?")
                                                          : QStringLiteral(" AND [Numero da Conta Credito] = ?");
}

const QString kTurno = QStringLiteral("Empresa = ? AND Data = ? AND Periodo = ? AND [Numero da Ilha] = ? AND Complemento = ?");

}  // namespace

bool cMovimentoCaixaPista::Incluir()
{
    // A number another workstation took between the read and the insert is refused by the key;
    // the next one is tried, the refusal undone so the caller's transaction goes on.
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        const kvt::db::Field f = conexao().ExecutaEscalar(
            QStringLiteral("SELECT COALESCE(MAX([Numero do Movimento]), 0) + 1 FROM MovimentoCaixaPista"
                           " WHERE Empresa = ? AND Data = ?"),
            {Empresa, Data});
        if (f.isNull()) return false;
        NumeroMovimento = f.toInt();
        kvt::db::Passo passo(conexao());
        const bool ok = Registro::Incluir();
        const int erro = conexao().lastErrorNumber();
        if (passo.Fecha() && ok) return true;
        if (erro != 3022) break;
    }
    NumeroMovimento = 0;
    return false;
}

bool cMovimentoCaixaPista::LocalizarComplemento(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha,
                                                const QString& pComplemento, const QString& pConta,
                                                const QString& pLado)
{
    return localizarOnde(kTurno + condicaoConta(pLado), {pEmpresa, pData, pPeriodo, pIlha, pComplemento, pConta},
                         QStringLiteral("[Numero do Movimento]"));
}

bool cMovimentoCaixaPista::LocalizarComplementoTipo(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha,
                                                    const QString& pComplemento, const QString& pConta,
                                                    const QString& pLado, int pCodigoUsuario)
{
    return localizarOnde(kTurno + condicaoConta(pLado) + QStringLiteral(" AND [Codigo do Usuario] = ?"),
                         {pEmpresa, pData, pPeriodo, pIlha, pComplemento, pConta, pCodigoUsuario},
                         QStringLiteral("[Numero do Movimento]"));
}

bool cMovimentoCaixaPista::LocalizarDocumento(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha,
                                              const QString& pComplemento, const QString& pDocumento,
                                              const QString& pConta, const QString& pLado, int pCodigoEcf)
{
    if (pCodigoEcf < 0)
        return localizarOnde(kTurno + QStringLiteral(" AND [Numero do Documento] = ?") + condicaoConta(pLado),
                             {pEmpresa, pData, pPeriodo, pIlha, pComplemento, pDocumento, pConta},
                             QStringLiteral("[Numero do Movimento]"));
    return localizarOnde(kTurno + QStringLiteral(" AND [Numero do Documento] = ?") + condicaoConta(pLado) +
                             QStringLiteral(" AND COALESCE([Codigo da Ecf], 0) = ?"),
                         {pEmpresa, pData, pPeriodo, pIlha, pComplemento, pDocumento, pConta, pCodigoEcf},
                         QStringLiteral("[Numero do Movimento]"));
}

bool cMovimentoCaixaPista::AlterarSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pNovoSubCaixa)
{
    const QString numero = QStringLiteral("%1").arg(pNovoSubCaixa, 3, 10, QLatin1Char('0'));
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE MovimentoCaixaPista SET [Dados Interno] = ?, Complemento = REPLACE(Complemento, ?, ?)
 WHERE Empresa = ? AND Data = ? AND Periodo = ? AND [Dados Interno] = ?)"),
               {QStringLiteral("BOMBA|@|%1|@|").arg(pNovoSubCaixa), QStringLiteral(" SubCx:999"),
                QStringLiteral(" SubCx:") + numero, pEmpresa, pData, pPeriodo, QStringLiteral("BOMBA|@|999|@|")}) >= 0;
}

#include "records/cMapaResumo.h"

KVT_TABELA(cMapaResumo, "Mapa_Resumo", KVT_COLUNAS_cMapaResumo,
           .chave = {"Empresa", "Data", "ECF Numero", "Numero"},
           .indices = {{"id_mapa_resumo_ecf", {"Empresa", "ECF Numero", "Data", "Numero"}}})

namespace {
const QString kOrdem = QStringLiteral("Data, [ECF Numero], Numero");
}  // namespace

bool cMapaResumo::achou(bool ok)
{
    if (ok) empresaBusca_ = Empresa;
    return ok;
}

bool cMapaResumo::LocalizarCodigo(int pEmpresa, int pECFNumero, const QDate& pData, int pNumero)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND [ECF Numero] = ? AND Data = ? AND Numero = ?"),
                               {pEmpresa, pECFNumero, pData, pNumero}));
}

bool cMapaResumo::LocalizarDataInicial(int pEmpresa, const QDate& pData)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Data >= ?"), {pEmpresa, pData}, kOrdem));
}

bool cMapaResumo::LocalizarData(int pEmpresa, const QDate& pData, int pECFNumero)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Data = ? AND [ECF Numero] = ?"),
                               {pEmpresa, pData, pECFNumero}, QStringLiteral("Numero")));
}

bool cMapaResumo::LocalizarUltimoEcf(int pEmpresa, int pECFNumero, const QDate& pData)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND [ECF Numero] = ? AND Data < ?"),
                               {pEmpresa, pECFNumero, pData}, QStringLiteral("Data DESC, Numero DESC")));
}

bool cMapaResumo::LocalizarPrimeiroData(int pEmpresa, const QDate& pData)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Data = ?"), {pEmpresa, pData},
                               QStringLiteral("[ECF Numero], Numero")));
}

bool cMapaResumo::LocalizarPrimeiro()
{
    return achou(Registro::LocalizarPrimeiro(empresaBusca_));
}

bool cMapaResumo::LocalizarUltimo(int pEmpresa)
{
    return achou(Registro::LocalizarUltimo(pEmpresa));
}

// The walk starts from the sheet held; the company stays that of the last find, whatever the
// caller has written into Empresa since. The key walks date, ECF and number in order.
bool cMapaResumo::LocalizarProximo() { return achou(mover(1, {empresaBusca_})); }

bool cMapaResumo::LocalizarAnterior() { return achou(mover(-1, {empresaBusca_})); }

bool cMapaResumo::Alterar(int pEmpresa, int pECFNumero, const QDate& pData, int pNumero)
{
    // Key in the table's key order: company, date, ECF, number.
    return alterarComChave({pEmpresa, pData, pECFNumero, pNumero});
}

bool cMapaResumo::Excluir(int pEmpresa, int pECFNumero, const QDate& pData, int pNumero)
{
    return conexao().ExecutaSQL(
               QStringLiteral("DELETE FROM Mapa_Resumo WHERE Empresa = ? AND [ECF Numero] = ? AND Data = ? AND Numero = ?"),
               {pEmpresa, pECFNumero, pData, pNumero}) > 0;
}

int cMapaResumo::ContaData(int pEmpresa, const QDate& pData)
{
    const auto f = conexao().ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Mapa_Resumo WHERE Empresa = ? AND Data = ?"),
                                            {pEmpresa, pData});
    return f.isNull() ? 0 : f.toInt();
}

kvt::Currency cMapaResumo::SomaSituacoesTributarias() const
{
    return SubstituicaoTributaria + Isentas + NaoIncidencia + ICMS3 + ICMS7 + ICMS12 + ICMS13 + ICMS17 +
           ICMS19 + ICMS25;
}

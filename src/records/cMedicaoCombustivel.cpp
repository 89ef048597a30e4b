#include "records/cMedicaoCombustivel.h"

#include "records/copia_tabela.h"

KVT_TABELA(cMedicaoCombustivel, "MedicaoCombustivel", KVT_COLUNAS_cMedicaoCombustivel,
           .chave = {"Empresa", "Data", "Numero do Tanque"},
           .copias = {"MedicaoCombustivelLMC"})

QMap<QString, kvt::Currency> cMedicaoCombustivel::TotalizaPorCombustivel(int pEmpresa, const QDate& pData)
{
    const auto rs = conexao().AbreRecordset(QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade) FROM [") + Tabela() +
                                                QStringLiteral("] WHERE Empresa = ? AND Data = ? GROUP BY [Tipo de Combustivel]"),
                                            {pEmpresa, pData});
    QMap<QString, kvt::Currency> totais;
    for (int i = 0; i < rs.count(); ++i) totais.insert(rs.at(i, 0).toString(), rs.at(i, 1).toCurrency());
    return totais;
}

std::pair<QMap<QString, kvt::Currency>, QMap<QString, kvt::Currency>> cMedicaoCombustivel::TotalizaPorCombustivel(int pEmpresa,
                                                                                                            const QDate& pData1,
                                                                                                            const QDate& pData2)
{
    const auto rs = conexao().AbreRecordset(QStringLiteral("SELECT Data, [Tipo de Combustivel], SUM(Quantidade) FROM [") + Tabela() +
                                                QStringLiteral("] WHERE Empresa = ? AND Data IN (?, ?) GROUP BY Data, [Tipo de Combustivel]"),
                                            {pEmpresa, pData1, pData2});
    std::pair<QMap<QString, kvt::Currency>, QMap<QString, kvt::Currency>> totais;
    for (int i = 0; i < rs.count(); ++i) {
        const QDate d = rs.at(i, 0).toDate();
        if (d == pData1) totais.first.insert(rs.at(i, 1).toString(), rs.at(i, 2).toCurrency());
        if (d == pData2) totais.second.insert(rs.at(i, 1).toString(), rs.at(i, 2).toCurrency());
    }
    return totais;
}

kvt::Currency cMedicaoCombustivel::TotalizaDescontoDiaAnterior(int pEmpresa, const QDate& pDataInicial,
                                                               const QDate& pDataFinal,
                                                               const QString& pTipoCombustivel)
{
    // A one-letter code is stored with its trailing blank ("G "); either form finds it.
    const QString tipo = pTipoCombustivel.trimmed();
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(SUM([Desconto Dia Anterior]), 0) FROM [") + Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data BETWEEN ? AND ?"
                           " AND (COALESCE(?, '') = '' OR [Tipo de Combustivel] IN (?, ?))"),
        {pEmpresa, pDataInicial, pDataFinal, tipo, tipo, pTipoCombustivel});
    return f.toCurrency();
}

bool cMedicaoCombustivel::LocalizarAnterior(int pEmpresa, const QDate& pData)
{
    const auto f = conexao().ExecutaEscalar(QStringLiteral("SELECT MAX(Data) FROM [") + Tabela() +
                                                QStringLiteral("] WHERE Empresa = ? AND Data < ?"),
                                            {pEmpresa, pData});
    if (f.isNull()) return false;
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ?"), {pEmpresa, f.toDate()});
}

bool cMedicaoCombustivel::LocalizarProximo(int pEmpresa, const QDate& pData)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Data > ?"), {pEmpresa, pData});
}

bool cMedicaoCombustivel::LocalizarPrimeiroCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?"),
                         {pEmpresa, pData, pTipoCombustivel});
}

bool cMedicaoCombustivel::LocalizarProximoCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ? AND [Numero do Tanque] > ?"),
                         {pEmpresa, pData, pTipoCombustivel, NumeroTanque});
}

bool cMedicaoCombustivel::Excluir(int pEmpresa, const QDate& pData)
{
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM [") + Tabela() + QStringLiteral("] WHERE Empresa = ? AND Data = ?"),
                                {pEmpresa, pData}) > 0;
}

kvt::Currency cMedicaoCombustivel::TotalizaQuantidade(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel,
                                                      int pNumeroTanque)
{
    QString sql = QStringLiteral("SELECT SUM(Quantidade) FROM [") + Tabela() + QStringLiteral("] WHERE Empresa = ? AND Data = ?");
    kvt::db::Params p{pEmpresa, pData};
    if (!pTipoCombustivel.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND [Tipo de Combustivel] = ?");
        p.push_back(pTipoCombustivel);
    }
    if (pNumeroTanque != 0) {
        sql += QStringLiteral(" AND [Numero do Tanque] = ?");
        p.push_back(pNumeroTanque);
    }
    const auto f = conexao().ExecutaEscalar(sql, p);
    return f.isNull() ? kvt::Currency{} : f.toCurrency();
}

// Every reading of the cash set is looked for, whatever its date: a tank's reading typed late, or
// one of a day the set already holds for other tanks, is copied all the same.
bool cMedicaoCombustivel::TransfereLmc(int pEmpresa, bool pSomenteVerifica)
{
    return kvt::records::TransfereNovas(*this, QStringLiteral("Data"), pEmpresa, pSomenteVerifica);
}

QDate cMedicaoCombustivel::BuscaDataTransferenciaLmc(int pEmpresa)
{
    return kvt::records::DataTransferencia(*this, QStringLiteral("Data"), pEmpresa);
}

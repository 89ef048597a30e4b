#pragma once
// The fuel station of combustivel_fixture.h with the movements the cost and stock processing read,
// written straight into their tables: tank measurements, pump movements, calibrations and
// deliveries of May 2024, in the cash set or in another set of the same columns.

#include "combustivel_fixture.h"

#include "records/cEntradaCombustivel.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"

#include <QStringList>

namespace kvt::test {

inline kvt::Currency valor(const char* texto) { return *kvt::Currency::parse(QString::fromLatin1(texto)); }
inline QDate maio(int dia) { return QDate(2024, 5, dia); }

// Every movement a processing reads, of every set, and the chain, emptied.
inline void limpaMovimentoCombustivel()
{
    for (const char* t : {"Preco_Custo_Combustivel", "MedicaoCombustivel", "MedicaoCombustivelLMC", "Movimento_Bomba",
                          "Movimento_Bomba_Cupom", "Movimento_Bomba_LMC", "Movimento_Afericao", "Movimento_Afericao_LMC",
                          "Entrada_Combustivel", "Entrada_Combustivel_LMC"})
        gConexao->ExecutaSQL(QStringLiteral("DELETE FROM [") + QString::fromLatin1(t) + u']');
}

inline void medicao(const QDate& d, const char* combustivel, const char* litros, int tanque,
                    const QString& tabela = QStringLiteral("MedicaoCombustivel"))
{
    cMedicaoCombustivel m;
    m.setTabela(tabela);
    m.Empresa = 1;
    m.Data = d;
    m.NumeroTanque = tanque;
    m.TipoCombustivel = QString::fromLatin1(combustivel);
    m.Quantidade = valor(litros);
    ASSERT_TRUE(m.Incluir()) << gConexao->lastError().toStdString();
}

inline void bomba(const QDate& d, int periodo, int bico, const char* combustivel, const char* litros,
                  const QString& tabela = QStringLiteral("Movimento_Bomba"))
{
    cMovimentoBomba b;
    b.setTabela(tabela);
    b.Empresa = 1;
    b.Data = d;
    b.Periodo = periodo;
    b.CodigoBomba = bico;
    b.SubCaixa = 999;
    b.QuantidadeSaida = valor(litros);
    b.PrecoCusto = valor("5.1");
    b.PrecoVenda = valor("5.99");
    b.TipoCombustivel = QString::fromLatin1(combustivel);
    b.NumeroTanque = 1;
    b.NumeroIlha = 1;
    ASSERT_TRUE(b.Incluir()) << gConexao->lastError().toStdString();
}

inline void afericao(const QDate& d, int bico, const char* combustivel, const char* litros,
                     const QString& tabela = QStringLiteral("Movimento_Afericao"))
{
    cMovimentoAfericao a;
    a.setTabela(tabela);
    a.Empresa = 1;
    a.Data = d;
    a.Periodo = 1;
    a.CodigoBomba = bico;
    a.Quantidade = valor(litros);
    a.PrecoCusto = valor("5.1");
    a.TipoCombustivel = QString::fromLatin1(combustivel);
    a.NumeroIlha = 1;
    ASSERT_TRUE(a.Incluir()) << gConexao->lastError().toStdString();
}

inline void entrada(const QDate& d, const char* combustivel, const char* litros, const char* custo, int nota,
                    const QString& tabela = QStringLiteral("Entrada_Combustivel"))
{
    cEntradaCombustivel e;
    e.setTabela(tabela);
    e.Empresa = 1;
    e.Data = d;
    e.TipoCombustivel = QString::fromLatin1(combustivel);
    e.NumeroNota = QString::number(nota);
    e.CodigoFornecedor = 7;
    e.Quantidade = valor(litros);
    e.ValorLitro = valor(custo);
    e.ValorEntrada = (e.Quantidade * e.ValorLitro).round(2);
    e.NumeroTanque = 1;
    ASSERT_TRUE(e.Incluir(false)) << gConexao->lastError().toStdString();
}

// Each fuel measured on the first of May (gasoline in two tanks); gasoline bought at 3,0000 the
// day before, 5.000 litres more at 3,3000 on the first, 2.000 litres sold on the first and 1.000
// on the second; alcohol sells 300 litres on the second.
inline void movimentoMaio()
{
    medicao(maio(1), "G ", "6000", 1);
    medicao(maio(1), "G ", "4000", 4);
    medicao(maio(1), "A ", "5000", 2);
    medicao(maio(1), "D ", "8000", 3);
    entrada(QDate(2024, 4, 30), "G ", "1000", "3", 10);
    entrada(maio(1), "G ", "5000", "3.3", 11);
    bomba(maio(1), 1, 1, "G ", "1500");
    bomba(maio(1), 2, 2, "G ", "500");
    bomba(maio(2), 1, 1, "G ", "1000");
    bomba(maio(2), 1, 3, "A ", "300");
}

// For the stock processing: the inventory of the first of May (invoice 1) of gasoline and
// alcohol, purchases on the period's first and last days and outside it, an inventory row inside
// it, and pump outputs on both end days and outside; the register's stock as the fixture left it.
inline void movimentoEstoqueMaio()
{
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = CASE Codigo WHEN 'G ' THEN 10000 WHEN 'A ' THEN 5000 "
                                        "ELSE 8000 END"));
    entrada(maio(1), "G ", "7000", "3", 1);
    entrada(maio(1), "A ", "3000", "3", 1);
    entrada(maio(1), "G ", "2000", "3.3", 11);
    entrada(maio(31), "G ", "1000", "3.3", 12);
    entrada(QDate(2024, 6, 1), "G ", "500", "3.3", 13);
    entrada(maio(15), "G ", "9999", "3.3", 1);
    entrada(maio(20), "A ", "400", "3.3", 14);
    bomba(maio(1), 1, 1, "G ", "300");
    bomba(maio(31), 1, 1, "G ", "200");
    bomba(QDate(2024, 4, 30), 1, 1, "G ", "50");
    bomba(maio(10), 1, 3, "A ", "100");
}

// Rows of a query, the fields of each joined by "|", dates as dd/MM, amounts plain.
inline QStringList linhasDe(const QString& sql)
{
    const auto rs = gConexao->AbreRecordset(sql);
    QStringList out;
    for (int r = 0; r < rs.count(); ++r) {
        QStringList campos;
        for (int c = 0; c < int(rs.fieldNames().size()); ++c) {
            const QString nome = rs.fieldNames().at(c);
            campos << (nome.compare(QStringLiteral("Data"), Qt::CaseInsensitive) == 0
                           ? rs.at(r, c).toDate().toString(QStringLiteral("dd/MM"))
                           : rs.at(r, c).toString().trimmed());
        }
        out << campos.join(u'|');
    }
    return out;
}

// The chain of a fuel: day, opening stock, cost, litres in and their cost, litres out, cost of
// the output, closing stock.
inline QStringList cadeiaCusto(const char* combustivel)
{
    QStringList out;
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Data, [Estoque Inicial], [Preco de Custo], [Quantidade de Entrada], [Preco de Entrada], "
                       "[Quantidade de Saida], [Custo de Saida], [Saldo de Estoque], Periodo FROM Preco_Custo_Combustivel "
                       "WHERE Empresa = 1 AND [Tipo de Combustivel] = ? ORDER BY Data"),
        {QString::fromLatin1(combustivel)});
    for (int r = 0; r < rs.count(); ++r) {
        QStringList campos{rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM"))};
        for (int c = 1; c <= 7; ++c) campos << rs.at(r, c).toCurrency().toPlainString();
        if (rs.at(r, 8).toInt() != 1) campos << QStringLiteral("periodo ") + rs.at(r, 8).toString();
        out << campos.join(u' ');
    }
    return out;
}

// The cost price of every pump movement and calibration of a table pair: "B dd/MM nozzle cost",
// "A dd/MM nozzle cost".
inline QStringList custosMovimento(const QString& bombas = QStringLiteral("Movimento_Bomba"),
                                   const QString& afericoes = QStringLiteral("Movimento_Afericao"))
{
    QStringList out;
    for (const auto& [prefixo, tabela] : {std::pair{QStringLiteral("B "), bombas}, std::pair{QStringLiteral("A "), afericoes}}) {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Data, [Codigo da Bomba], [Preco de Custo] FROM [") + tabela +
                                                QStringLiteral("] ORDER BY Data, [Codigo da Bomba], Periodo"));
        for (int r = 0; r < rs.count(); ++r)
            out << prefixo + rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u' ' + rs.at(r, 1).toString() + u' ' +
                       rs.at(r, 2).toCurrency().toPlainString();
    }
    return out;
}

}  // namespace kvt::test

/*
 * Prepares the database and the global variables that the pump tests start from, and gives them
 * short ways to add rows and read them back. SetUp() resets the globals, then inserts the
 * configuration and fuels of both companies, and last their pumps. The helpers write through the
 * record classes, and linhas() turns rows into text so that a test can compare a whole table with
 * one list. An assertion that fails inside a helper leaves only that helper, and the test itself
 * continues.
 */
#pragma once
// A station of three nozzles on island 1 (1 and 2 gasoline "G ", 3 diesel "D "), two periods a
// day, the fuels with 10,000 litres in stock, a second company with a nozzle of its own, and
// helpers to write and read pump movements.

#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cEmpresa.h"
#include "records/cMovimentoBomba.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kvt::test {

// The parse result is dereferenced unchecked, so the text must be a valid number with a decimal
// point. Prices such as 5.8990 go through it too.
inline kvt::Currency litros(const char* texto) { return *kvt::Currency::parse(QString::fromLatin1(texto)); }

class BombasTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        // The reset comes first because it would wipe the values assigned below.
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
        gUsuario = 3;
        gNomeUsuario = QStringLiteral("GERENTE");
        gNivelAcessoUsuario = 3;
        // The screens take this date as today: a first reading run stores its movements on 15/06.
        gDataDef = QDate(2024, 6, 15);
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        // The installation's folder of the day logs.
        root.write(QStringLiteral("C:\\VB5\\KVT\\DATA\\leia-me.txt"), QByteArray());
        for (int empresa : {1, 2}) {
            cConfiguracao c;
            c.Empresa = empresa;
            c.QuantidadePeriodos = 2;
            // The counts must agree with the pumps added below, three for company 1 and one for
            // company 2. A test that adds a nozzle with a higher number raises the count as well.
            c.QuantidadeBicos = empresa == 1 ? 3 : 1;
            c.QuantidadeIlhas = 1;
            ASSERT_TRUE(c.Incluir());
            // Fuel codes are two characters wide, so the space belongs to the code and has to be
            // written in lookups too.
            combustivel(empresa, "G ", "GASOLINA COMUM");
            combustivel(empresa, "D ", "OLEO DIESEL");
        }
        bomba(1, 1, "G ", 1, "5.8990");
        bomba(1, 2, "G ", 1, "5.8990");
        bomba(1, 3, "D ", 2, "6.1990");
        bomba(2, 1, "G ", 1, "5.7990");
    }

    void combustivel(int empresa, const char* codigo, const char* nome)
    {
        cCombustivel c;
        c.Empresa = empresa;
        c.Codigo = QString::fromLatin1(codigo);
        c.Nome = QString::fromLatin1(nome);
        c.Quantidade = 10000;
        ASSERT_TRUE(c.Incluir());
    }
    void bomba(int empresa, int codigo, const char* tipo, int tanque, const char* preco)
    {
        cBomba b;
        b.Empresa = empresa;
        b.Codigo = codigo;
        b.NumeroIlha = 1;
        b.TipoCombustivel = QString::fromLatin1(tipo);
        b.NumeroTanque = tanque;
        b.PrecoVenda = litros(preco);
        b.PrecoCusto = litros("4.9000");
        ASSERT_TRUE(b.Incluir());
    }
    // A movement of the nozzle: opening, litres; the closing follows.
    void movimento(const QString& tabela, const QDate& data, int periodo, int bico, const char* abertura,
                   const char* saida, int subCaixa = 999, int empresa = 1)
    {
        cMovimentoBomba m;
        // The table is chosen per call, so the same helper fills Movimento_Bomba or another table
        // of the same layout, such as Movimento_Bomba_LMC.
        m.setTabela(tabela);
        m.Empresa = empresa;
        m.Data = data;
        m.Periodo = periodo;
        m.CodigoBomba = bico;
        m.SubCaixa = subCaixa;
        m.Abertura = litros(abertura);
        m.QuantidadeSaida = litros(saida);
        // An opening of 900 with 100 litres closes at 1000. Nothing checks that it fits the
        // nozzle's previous closing, so a test has to keep its chain of readings consistent.
        m.Encerrante = m.Abertura + m.QuantidadeSaida;
        // The price is fixed and independent of the pump: nozzle 3 sells at 6.1990 but its
        // movements carry 5.8990.
        m.PrecoVenda = litros("5.8990");
        // Only nozzle 3 is stored as diesel from tank 2; other numbers become gasoline from tank
        // 1, whatever bomba() was told.
        m.TipoCombustivel = bico == 3 ? QStringLiteral("D ") : QStringLiteral("G ");
        m.NumeroTanque = bico == 3 ? 2 : 1;
        m.NumeroIlha = 1;
        ASSERT_TRUE(m.Incluir()) << db->lastError().toStdString();
    }
    // "date|period|nozzle|sub-cash|opening|closing|litres" of the company's rows, in key order.
    QStringList linhas(const QString& tabela, int empresa = 1)
    {
        QStringList out;
        // The table name is spliced into the statement because a placeholder can stand for a value
        // only; the company is bound as one.
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Data, Periodo, [Codigo da Bomba], SubCaixa, Abertura, "
                                                         "Encerrante, [Quantidade da Saida] FROM [") +
                                              tabela +
                                              QStringLiteral("] WHERE Empresa = ? ORDER BY Data, Periodo, "
                                                             "[Codigo da Bomba], SubCaixa"),
                                          {empresa});
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toString() + u'|' + rs.at(r, 3).toString() + u'|' +
                       rs.at(r, 4).toCurrency().toPlainString() + u'|' + rs.at(r, 5).toCurrency().toPlainString() + u'|' +
                       rs.at(r, 6).toCurrency().toPlainString();
        return out;
    }
    kvt::Currency estoque(const char* codigo, int empresa = 1)
    {
        cCombustivel c;
        // The fatal ASSERT macros need a void function, so a missing fuel is recorded as a failure
        // and the quantity of the unfilled record is returned.
        EXPECT_TRUE(c.LocalizarCodigo(empresa, QString::fromLatin1(codigo)));
        return c.Quantidade;
    }
};

}  // namespace kvt::test

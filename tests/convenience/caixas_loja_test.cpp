// Shop tills on one database and a shop till cut at any moment: a sale killed after each statement
// of its items and its closing, and a cancellation killed after each of its statements, are after
// the restart whole or not there (lines, payment, stock, ledger, product-sale records and notes
// agree, nothing booked twice, an unpaid sale goes on at the next login); two tills as programs
// of their own sell sales of the same numbers on note and one cancels while the other sells: the
// other till's rows stay as they were.

#include "loja_fixture.h"

#include "platform/net.h"
#include "records/cConfiguracao.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::kLata;
using kvt::test::kSalgado;
using kvt::test::ScreenDriver;

namespace {

// The till the kill tests fork (below).
void cortaDaLoja();

const QDate kDiaDaLoja(2024, 6, 15);

// What the operator does at a shop till, for the test and for the tills run as children.
struct OperadorLoja {
    kvt::test::ScriptedUi& ui;

    static void le(ScreenDriver& d, const QString& codigo) { d.replace("txt_produto", codigo).tab(); }
    // F10, the payment form (5: on note to customer 30) and O&K.
    static void fecha(ScreenDriver& d, int forma)
    {
        d.key("txt_produto", Qt::Key_F10);
        if (forma == 5) {
            d.choose("cbo_forma_pagamento", "5 - Nota Vinculada").tab();
            d.replace("txtCliente", "30").enter();
        }
        d.click("cmd_ok2");
    }
    void cancelaUltima(ScreenDriver& d)
    {
        ui.expectMessage("Deseja cancelar a última Venda de Conveniência?", kvt::ui::vbYes);
        d.key("txt_produto", Qt::Key_F12);
    }
    // F8 on the item in row `linha` of the item dialog, with its justification.
    void cancelaItem(ScreenDriver& d, int linha)
    {
        kvt::test::respondeItem(ui, linha);
        kvt::test::respondeJustificativa(ui, QStringLiteral("CLIENTE DESISTIU"));
        d.key("txt_produto", Qt::Key_F8);
        d.form()->activateWindow();
        ScreenDriver::settle();
    }
    void sai(ScreenDriver& d, TelaVendaConveniencia& t)
    {
        ui.expectMessage(t.pol().perguntaSair, kvt::ui::vbYes);
        d.close();
    }
};

// Whether the rows of the shop agree: per product the stock and sub-stock lack what the live
// lines sold; the shift's product-sale entry and the product-sale records hold the live lines;
// every line of a sale carries one payment; a note sale has one note per live item with the
// till's note entry of the amount received, and no other sale has a note. Empty: they agree.
QString desacordos(kvt::db::cConexao& c, kvt::Currency estoqueInicial)
{
    QStringList d;
    auto texto = [&](const QString& sql) { return c.ExecutaEscalar(sql).toString(); };
    auto valor = [&](const QString& sql) { return c.ExecutaEscalar(sql).toCurrency(); };
    const QString vivas = QStringLiteral(" FROM Movimento_Venda_Conveniencia WHERE [Cupom Cancelado] = 0 AND [Item Cancelado] = 0");
    for (int produto : {101, 102}) {
        const QString p = QString::number(produto);
        const kvt::Currency vendido = valor("SELECT COALESCE(SUM(Quantidade), 0)" + vivas + " AND [Codigo do Produto] = " + p);
        for (const char* tabela : {"Estoque", "SubEstoque"})
            if (valor(QStringLiteral("SELECT Quantidade FROM %1 WHERE [Codigo do Produto2] = %2").arg(QLatin1String(tabela), p)) !=
                estoqueInicial - vendido)
                d << QStringLiteral("%1 %2 does not lack %3").arg(QLatin1String(tabela), p, vendido.toString());
    }
    const kvt::Currency total = valor("SELECT COALESCE(SUM([Valor Total]), 0)" + vivas);
    const kvt::Currency entrada =
        valor("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Complemento LIKE 'LUBRIFICANTES%'");
    if (entrada != total) d << "shift entry " + entrada.toString() + " for lines of " + total.toString();
    if (c.ExecutaEscalar("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Complemento LIKE 'LUBRIFICANTES%'").toInt() > 1)
        d << QStringLiteral("two shift entries");
    const kvt::Currency registros = valor("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante");
    if (registros != total) d << "product-sale records " + registros.toString() + " for lines of " + total.toString();
    const QString pagamentos = texto(
        "SELECT COUNT(*) FROM (SELECT [Origem da Venda], [Numero do Cupom] FROM Movimento_Venda_Conveniencia"
        " GROUP BY [Origem da Venda], [Numero do Cupom] HAVING COUNT(DISTINCT [Forma de Pagamento]) > 1) x");
    if (pagamentos != u"0") d << pagamentos + " sales with two payments";
    const kvt::db::Recordset notas = c.AbreRecordset(
        "SELECT v.[Origem da Venda], v.[Numero do Cupom], COUNT(*), MAX(v.[Valor Recebido]),"
        "       (SELECT COUNT(*) FROM Movimento_Nota_Abastecimento n WHERE n.[Numero do Cupom] = v.[Numero do Cupom]"
        "           AND n.[Codigo da Ecf] = CAST(substr(v.[Origem da Venda], 4) AS INTEGER)),"
        "       (SELECT COALESCE(SUM(m.Valor), 0) FROM MovimentoCaixaPista m WHERE m.Origem = 3"
        "           AND m.[Codigo da Ecf] = CAST(substr(v.[Origem da Venda], 4) AS INTEGER)"
        "           AND m.[Numero do Documento] LIKE CAST(v.[Numero do Cupom] AS VARCHAR(10)) || '__')"
        "  FROM Movimento_Venda_Conveniencia v WHERE v.[Forma de Pagamento] = 5 AND v.[Cupom Cancelado] = 0"
        "   AND v.[Item Cancelado] = 0 GROUP BY v.[Origem da Venda], v.[Numero do Cupom]");
    int notasVendas = 0;
    for (int r = 0; r < notas.count(); ++r) {
        const QString venda = notas.at(r, 0).toString() + ':' + notas.at(r, 1).toString();
        if (notas.at(r, 4).toInt() != notas.at(r, 2).toInt())
            d << venda + " has " + notas.at(r, 4).toString() + " notes for " + notas.at(r, 2).toString() + " items";
        if (notas.at(r, 5).toCurrency() != notas.at(r, 3).toCurrency())
            d << venda + " note entry " + notas.at(r, 5).toCurrency().toString();
        notasVendas += notas.at(r, 4).toInt();
    }
    const int todasNotas = c.ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento").toInt();
    if (todasNotas != notasVendas) d << QString::number(todasNotas - notasVendas) + " notes of no note sale";
    return d.join(QStringLiteral("; "));
}

// The shop of till 1 (printer 3, this computer's address) and till 2 (printer 4, 10.0.0.4), both
// on island 2, the company keeping its stock.
class CaixasLojaTest : public kvt::test::LojaVendaTest {
protected:
    static constexpr int kEstoque = 50;
    void SetUp() override
    {
        LojaVendaTest::SetUp();
        cConfiguracao c;
        c.Empresa = 1;
        c.AtualizaEstoque = true;
        ASSERT_TRUE(c.Incluir());
        ecf(4, 2, "10.0.0.4");
    }
    QString banco() { return kvt::test::onPostgres() ? db.settings().database : db.settings().file; }
    QString desacordo() { return desacordos(db.con(), kvt::Currency(kEstoque)); }
    // The lines, stock, postings and notes as they were before a sale.
    void recomeca()
    {
        for (const char* tabela : {"Movimento_Venda_Conveniencia", "MovimentoCaixaPista", "Movimento_Lubrificante",
                                   "Movimento_Nota_Abastecimento", "Movimento_Justificativa"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        db->ExecutaSQL("UPDATE Estoque SET Quantidade = 50");
        db->ExecutaSQL("UPDATE SubEstoque SET Quantidade = 50");
    }
    QString pagamentos()
    {
        return texto("SELECT COUNT(*) || '/' || COALESCE(MIN([Forma de Pagamento]), 0) || '/' || COUNT(DISTINCT [Numero do Cupom])"
                     " FROM Movimento_Venda_Conveniencia");
    }
    // The operator back at till 1 after a death: a sale whose payment is missing is open again
    // under its number, and is closed with `forma`.
    void reinicia(int itens, int forma)
    {
        const bool pago = conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Forma de Pagamento] > 0") > 0;
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        if (itens > 0 && !pago) {
            EXPECT_EQ(t->estadoVenda(), "A");
            EXPECT_EQ(t->txt_numero_cupom->text(), "1");
            EXPECT_EQ(t->txt_ordem->text(), QString::number(itens + 1));
            OperadorLoja::fecha(d, forma);
        } else {
            EXPECT_EQ(t->estadoVenda(), "F");
            EXPECT_EQ(t->txt_numero_cupom->text(), itens > 0 ? "2" : "1");
        }
        OperadorLoja{ui}.sai(d, *t);
    }
    struct Fim {
        bool morto = false;
        int codigo = -1;
        QString saida;
    };
    // Till 1 forked doing `caso` (see cortaDaLoja), killed after statement `comando` of its
    // transactions (0: never).
    Fim caixa(const char* caso, int forma, int comando = 0)
    {
        auto p = kvt::test::forkTill(cortaDaLoja, {{QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
                                                   {QStringLiteral("KVT_BANCO_FILHO"), banco()},
                                                   {QStringLiteral("KVT_LOJA_CASO"), QString::fromLatin1(caso)},
                                                   {QStringLiteral("KVT_LOJA_FORMA"), QString::number(forma)},
                                                   {QStringLiteral("KVT_LOJA_CORTE"), QString::number(comando)}});
        EXPECT_TRUE(p->waitForFinished(120000));
        Fim f;
        f.saida = QString::fromLocal8Bit(p->readAll());
        f.morto = p->exitStatus() == QProcess::CrashExit;
        f.codigo = f.morto ? -1 : p->exitCode();
        return f;
    }
};

// The child stops dead after the n-th statement of a transaction.
int gCortesDaLoja = 0;
void morreNaTransacaoLoja(bool emTransacao)
{
    if (emTransacao && --gCortesDaLoja == 0) ::raise(SIGKILL);
}

// A sale of two items closed in cash and on note, its till killed after each statement of the
// transactions of its items and its closing. After the restart the rows agree; the operator who
// logs in finds the sale still open when its payment was not written, closes it, and the sale is
// then paid once with all the items that were recorded, none twice.
TEST_F(CaixasLojaTest, SaleKilledAtEachStatementIsWholeAndGoesOnAfterTheRestart)
{
    for (int forma : {1, 5}) {
        int mortes = 0;
        for (int comando = 1; comando < 300; ++comando) {
            SCOPED_TRACE("payment " + std::to_string(forma) + ", killed after statement " + std::to_string(comando));
            recomeca();
            const Fim fim = caixa("vende", forma, comando);
            EXPECT_EQ(desacordo(), "");
            const int itens = conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia");
            if (!fim.morto) {
                EXPECT_EQ(fim.codigo, 0) << fim.saida.toStdString();
                EXPECT_EQ(pagamentos(), QStringLiteral("2/%1/1").arg(forma));
                break;
            }
            ++mortes;
            reinicia(itens, forma);
            EXPECT_EQ(desacordo(), "");
            if (itens > 0) {
                EXPECT_EQ(pagamentos(), QStringLiteral("%1/%2/1").arg(itens).arg(forma));
            }
        }
        EXPECT_GT(mortes, 10) << forma;
    }
}

// F8 on an item of an open sale and F12 on the closed sale, the till killed after each statement
// of the cancellation: after the death the sale is as sold or the item (the sale) is cancelled
// with all its take-back.
TEST_F(CaixasLojaTest, CancellationKilledAtEachStatementIsAllOrNothing)
{
    for (const char* caso : {"f8", "f12"}) {
        const bool item = caso[1] == '8';
        recomeca();
        const Fim venda = caixa(item ? "abre" : "vende", 1);
        ASSERT_EQ(venda.codigo, 0) << venda.saida.toStdString();
        const QString vendido = postado();
        int mortes = 0;
        for (int comando = 1; comando < 200; ++comando) {
            SCOPED_TRACE(std::string(caso) + " killed after statement " + std::to_string(comando));
            const Fim fim = caixa(caso, 1, comando);
            EXPECT_EQ(desacordo(), "");
            const int canceladas = conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Item Cancelado] = 1"
                                         " OR [Cupom Cancelado] = 1");
            if (!fim.morto) {
                EXPECT_EQ(fim.codigo, 0) << fim.saida.toStdString();
            }
            if (canceladas == 0) {
                EXPECT_EQ(postado(), vendido);
                EXPECT_TRUE(fim.morto);
                if (!fim.morto) break;
                ++mortes;
                continue;
            }
            EXPECT_EQ(canceladas, item ? 1 : 2);
            // (A death between the justification dialog and the cancellation leaves that justification
            // unused; the cancelled item names the one of its own cancellation.)
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia v JOIN Movimento_Justificativa j"
                            " ON j.Codigo = v.[Numero da Justificativa] WHERE v.[Item Cancelado] = 1"),
                      item ? 1 : 0);
            break;
        }
        EXPECT_GT(mortes, 5) << caso;
    }
}

// --- Two tills as programs of their own ------------------------------------------------------------

// Till 1 is printer 3 with operator 7, till 2 printer 4 with operator 8, both on island 2.
struct CaixaLojaFilho {
    kvt::test::AmbienteCaixaFilho filho{QDateTime(kDiaDaLoja, QTime(10, 0))};
    int caixa = kvt::test::caixaFilho();
    OperadorLoja op{filho.ui};

    CaixaLojaFilho()
    {
        filho.entraNoCaixa(caixa);
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        for (const auto& [chave, valor] : {std::pair{"Tipo de Venda", "CONVENIENCIA"}, std::pair{"Serie ECF", "BE0001"},
                                           std::pair{"Nome da Empresa", "POSTO KAVETRA CENTRO"}})
            kvt::profile::write(QStringLiteral("CUPOM FISCAL"), QString::fromLatin1(chave), QString::fromLatin1(valor), gArquivoIni);
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA\\"));
        kvt::net::setForTest(QStringLiteral("LOJA"), caixa == 1 ? QStringLiteral("127.0.0.1") : QStringLiteral("10.0.0.4"));
        kvt::shell::setEncerramento([] {});
        kvt::Timer::setRealTicks(false);
    }
    ~CaixaLojaFilho() { kvt::shell::reiniciaEncerramento(); }
    void entra(ScreenDriver& d) const
    {
        kvt::test::LojaTest::entra(d, caixa == 1 ? QStringLiteral("7") : QStringLiteral("8"),
                                   caixa == 1 ? QStringLiteral("1234") : QStringLiteral("5678"));
    }
};

// Each till sells sale 1 (10,00 and 5,50) on note to customer 30 and sale 2 (10,00) in cash.
TEST(CaixasLojaFilho, Vende)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a child process";
    CaixaLojaFilho c;
    ASSERT_TRUE(c.filho.conectado()) << c.filho.erro.toStdString();
    TelaVendaConveniencia t(TipoLoja::Venda2);
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    c.entra(d);
    OperadorLoja::le(d, kLata);
    OperadorLoja::le(d, kSalgado);
    OperadorLoja::fecha(d, 5);
    OperadorLoja::le(d, kLata);
    OperadorLoja::fecha(d, 1);
    c.op.sai(d, t);
}

// Till 1 cancels its last sale (F12), then sells 10,00 and 5,50, cancels the first item (F8) and
// closes; till 2 meanwhile sells sale 3 (5,50 twice) in cash.
TEST(CaixasLojaFilho, Cancela)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a child process";
    CaixaLojaFilho c;
    ASSERT_TRUE(c.filho.conectado()) << c.filho.erro.toStdString();
    TelaVendaConveniencia t(TipoLoja::Venda2);
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    c.entra(d);
    if (c.caixa == 1) {
        c.op.cancelaUltima(d);
        OperadorLoja::le(d, kLata);
        OperadorLoja::le(d, kSalgado);
        c.op.cancelaItem(d, 0);
        OperadorLoja::fecha(d, 1);
    } else {
        OperadorLoja::le(d, kSalgado);
        OperadorLoja::le(d, kSalgado);
        OperadorLoja::fecha(d, 1);
    }
    c.op.sai(d, t);
}

// Till 1 doing what its test names: "vende" two items closed with the form named, "abre" the
// same left open, "f8" and "f12" the cancellations; killed after the statement named.
void cortaDaLoja()
{
    CaixaLojaFilho c;
    ASSERT_TRUE(c.filho.conectado()) << c.filho.erro.toStdString();
    const QString caso = qEnvironmentVariable("KVT_LOJA_CASO");
    const int forma = qEnvironmentVariableIntValue("KVT_LOJA_FORMA");
    TelaVendaConveniencia t(TipoLoja::Venda2);
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    c.entra(d);
    gCortesDaLoja = qEnvironmentVariableIntValue("KVT_LOJA_CORTE");
    if (gCortesDaLoja > 0) kvt::db::cConexao::setStatementProbe(morreNaTransacaoLoja);
    if (caso == u"vende" || caso == u"abre") {
        OperadorLoja::le(d, kLata);
        OperadorLoja::le(d, kSalgado);
        if (caso == u"vende") OperadorLoja::fecha(d, forma);
    } else if (caso == u"f8") {
        c.op.cancelaItem(d, 0);
    } else if (caso == u"f12") {
        c.op.cancelaUltima(d);
    }
    kvt::db::cConexao::setStatementProbe(nullptr);
    c.op.sai(d, t);
}
// The same till run as a program of its own.
TEST(CaixasLojaFilho, Corta)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a child process";
    cortaDaLoja();
}

class DoisCaixasLojaNotasTest : public CaixasLojaTest {
protected:
    // Every row of till CON04: its lines, notes and entries.
    QString linhasDoQuatro()
    {
        QStringList s;
        const kvt::db::Recordset v = db->AbreRecordset(
            "SELECT [Numero do Cupom], Ordem, [Codigo do Produto], [Valor Total], [Forma de Pagamento], [Valor Recebido],"
            " [Cupom Cancelado], [Item Cancelado], [Numero da Justificativa] FROM Movimento_Venda_Conveniencia"
            " WHERE [Origem da Venda] = 'CON04' AND [Numero do Cupom] <= 2 ORDER BY 1, 2");
        for (int r = 0; r < v.count(); ++r) {
            QStringList l;
            for (int c = 0; c < 9; ++c) l << v.at(r, c).toString();
            s << l.join(',');
        }
        const kvt::db::Recordset n = db->AbreRecordset(
            "SELECT [Numero da Nota], [Valor Total], [Numero do Cupom] FROM Movimento_Nota_Abastecimento"
            " WHERE [Codigo da Ecf] = 4 ORDER BY 1");
        for (int r = 0; r < n.count(); ++r) s << "nota " + n.at(r, 0).toString() + ',' + n.at(r, 1).toString();
        s << "entrada " + texto("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Origem = 3 AND [Codigo da Ecf] = 4");
        return s.join(QStringLiteral(" | "));
    }
};

// Two tills sell sales of the same numbers on note to one customer at the same time: each keeps
// its notes and its note entry. Then till 1 cancels a sale and an item while till 2 sells: every
// row of till 2 stays as it was, and the shared shift entry, stock and product-sale records hold
// the live lines of both.
TEST_F(DoisCaixasLojaNotasTest, NotesOfTwoTillsAndACancellationOnOneLeaveTheOtherAsItWas)
{
    kvt::test::rodaCaixasFilhos(QStringLiteral("CaixasLojaFilho.Vende"), banco());
    EXPECT_EQ(desacordo(), "");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 4);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE [Codigo da Ecf] = 3"), 2);
    EXPECT_EQ(valor("SELECT SUM(Valor) FROM MovimentoCaixaPista WHERE Origem = 3"), Currency(31));
    const QString quatro = linhasDoQuatro();

    kvt::test::rodaCaixasFilhos(QStringLiteral("CaixasLojaFilho.Cancela"), banco());
    EXPECT_EQ(desacordo(), "");
    EXPECT_EQ(linhasDoQuatro(), quatro);
    EXPECT_EQ(valor("SELECT SUM([Valor Total]) FROM Movimento_Venda_Conveniencia WHERE [Origem da Venda] = 'CON04'"
                    " AND [Numero do Cupom] = 3 AND [Forma de Pagamento] = 1"),
              Currency(11));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Origem da Venda] = 'CON03'"
                    " AND ([Cupom Cancelado] = 1 OR [Item Cancelado] = 1)"),
              2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Origem da Venda] = 'CON03' AND [Numero do Cupom] = 2"
                    " AND [Cupom Cancelado] = 1"),
              1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Origem da Venda] = 'CON03' AND [Numero do Cupom] = 3"
                    " AND Ordem = 1 AND [Item Cancelado] = 1 AND [Numero da Justificativa] > 0"),
              1);
}

}  // namespace

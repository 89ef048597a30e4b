// The LMC sales against the fiscal sales: a fuel's day of pump litres and value, less
// calibrations and the discount booked on the next day, beside its coupons and NF-e items; and
// the automatic previous-day discount, which brings the next day's discounts to the whole
// difference between the day's LMC value and its fiscal value.

#include "combustivel_fixture.h"

#include "fuel/lst_vendas_lmc_ecf.h"
#include "platform/printer.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoNotaFiscalSaidaItem.h"
#include "shell/kvt_impressao.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"

#include <QCheckBox>
#include <csignal>

namespace {

using kvt::Currency;
using kvt::test::ScreenDriver;

QDate vmDia(int dia) { return QDate(2024, 5, dia); }
Currency vmValor(const char* texto) { return Currency::parseBR(QString::fromLatin1(texto)).value(); }

void vmBomba(const QDate& d, int bico, const char* tipo, const char* litros, const char* preco = "6")
{
    static int periodo = 0;
    cMovimentoBomba m;
    m.setTabela(QStringLiteral("Movimento_Bomba_LMC"));
    m.Empresa = 1;
    m.Data = d;
    m.Periodo = ++periodo;
    m.SubCaixa = 999;
    m.CodigoBomba = bico;
    m.TipoCombustivel = QString::fromLatin1(tipo);
    m.QuantidadeSaida = vmValor(litros);
    m.Encerrante = vmValor(litros);
    m.PrecoVenda = vmValor(preco);
    ASSERT_TRUE(m.Incluir());
}

void vmCupom(const QDate& d, const char* tipo, const char* litros, const char* total, const char* desconto = "0", bool cancelado = false)
{
    static int numero = 0;
    cMovimentoCupomFiscal c;
    c.Empresa = 1;
    c.NumeroCupom = ++numero;
    c.Ordem = 1;
    c.Data = d;
    c.DataCupom = d;
    c.TipoCombustivel = QString::fromLatin1(tipo);
    c.Quantidade = vmValor(litros);
    c.ValorTotal = vmValor(total);
    c.ValorDesconto = vmValor(desconto);
    c.CupomCancelado = cancelado;
    ASSERT_TRUE(c.Incluir());
}

void vmNota(const QDate& d, const char* tipo, const char* cfop, const char* litros, const char* total)
{
    static int numero = 0;
    cMovimentoNotaFiscalSaidaItem n;
    n.Empresa = 1;
    n.NumeroNota = ++numero;
    n.Serie = QStringLiteral("1");
    n.Ordem = 1;
    n.Data = d;
    n.TipoCombustivel = QString::fromLatin1(tipo);
    n.CFOP = QString::fromLatin1(cfop);
    n.Quantidade = vmValor(litros);
    n.ValorTotal = vmValor(total);
    ASSERT_TRUE(n.Incluir());
}

void vmMedicao(const QDate& d, int tanque, const char* tipo, const char* desconto)
{
    cMedicaoCombustivel m;
    m.setTabela(QStringLiteral("MedicaoCombustivelLMC"));
    m.Empresa = 1;
    m.Data = d;
    m.NumeroTanque = tanque;
    m.TipoCombustivel = QString::fromLatin1(tipo);
    m.Quantidade = 5000;
    m.DescontoDiaAnterior = vmValor(desconto);
    ASSERT_TRUE(m.Incluir());
}

// Every LMC measurement's discount, and the discount audit rows.
QStringList vmDescontos()
{
    QStringList s;
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT Data, [Numero do Tanque], [Desconto Dia Anterior] FROM MedicaoCombustivelLMC ORDER BY Data, [Numero do Tanque]"));
    for (int r = 0; r < rs.count(); ++r)
        s << rs.at(r, 0).toDate().toString(QStringLiteral("dd")) + QStringLiteral(" tq") + rs.at(r, 1).toString() + QStringLiteral(" ") +
                 rs.at(r, 2).toCurrency().toBR(2);
    const auto a = gConexao->AbreRecordset(QStringLiteral(
        "SELECT Observacao FROM Auditoria WHERE [Nome Interno do Programa] = 'lst_vendas_lmc_ecf' AND Operacao = 26 ORDER BY Codigo"));
    for (int r = 0; r < a.count(); ++r) s << a.at(r, 0).toString();
    return s;
}

// Days of gasoline at 6,00 a litre, 100 litres sold, and what the coupons make of each:
//  2nd: 5 litres apart, 10,00 of value        -> no discount
//  3rd: 4,99 litres apart, 10,00 of value     -> 10,00 booked on the 4th
//  5th: fiscal value above the LMC value      -> none
//  7th: the 8th already holds the difference  -> none
//  9th: no measurement on the 10th            -> none
// 11th: 150,00 apart, the 12th's two tanks holding 100,00 of it -> the first tank takes the 50,00
void diasDeDesconto()
{
    for (int d : {2, 3, 5, 7, 9, 11}) vmBomba(vmDia(d), 1, "G ", "100");
    vmCupom(vmDia(2), "G ", "95", "590");
    vmCupom(vmDia(3), "G ", "95,01", "590");
    vmCupom(vmDia(5), "G ", "100", "610");
    vmCupom(vmDia(7), "G ", "100", "590");
    vmCupom(vmDia(9), "G ", "100", "590");
    vmCupom(vmDia(11), "G ", "100", "450");
    vmMedicao(vmDia(3), 1, "G ", "0");
    vmMedicao(vmDia(4), 1, "G ", "0");
    vmMedicao(vmDia(6), 1, "G ", "0");
    vmMedicao(vmDia(8), 1, "G ", "10");
    vmMedicao(vmDia(12), 1, "G ", "30");
    vmMedicao(vmDia(12), 5, "G ", "70");
}

class VendasLmcEcf : public kvt::test::CombustivelTest, protected kvt::test::RespostasRelatorio {
protected:
    VendasLmcEcf() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        CombustivelTest::SetUp();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        gNomeUsuario = QStringLiteral("L.M.C.");
        gFlagLmc = 2;
    }
    QByteArray visualiza(ScreenDriver& d, QWidget* tela)
    {
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
        ScreenDriver{tela};
        return roteiro;
    }
};

TEST_F(VendasLmcEcf, EachDayOfEachFuelIsSetAgainstItsCouponsAndInvoices)
{
    gCidadeEmpresa = QStringLiteral("SAO PAULO");
    // The 2nd: gasoline at two prices, a calibration, the 3rd's discount; coupons with a discount,
    // a cancelled one; NF-e outputs, a transfer (not counted) and a return.
    vmBomba(vmDia(2), 1, "G ", "60,5", "5,99");
    vmBomba(vmDia(2), 2, "G ", "40", "6,09");
    {
        cMovimentoAfericao a;
        a.setTabela(QStringLiteral("Movimento_Afericao_LMC"));
        a.Empresa = 1;
        a.Data = vmDia(2);
        a.Periodo = 1;
        a.CodigoBomba = 1;
        a.TipoCombustivel = QStringLiteral("G ");
        a.Quantidade = 20;
        a.ValorTotal = vmValor("119,80");
        ASSERT_TRUE(a.Incluir());
    }
    vmMedicao(vmDia(3), 1, "G ", "12,34");
    vmCupom(vmDia(2), "G ", "70", "420", "1,50");
    vmCupom(vmDia(2), "G ", "5", "30", "0", true);
    vmNota(vmDia(2), "G ", "5656", "10", "60");
    vmNota(vmDia(2), "G ", "5929", "3", "18");
    vmNota(vmDia(2), "G ", "1662", "2", "12");
    vmBomba(vmDia(3), 3, "A ", "200", "4");
    vmCupom(vmDia(3), "A ", "198", "792");
    vmBomba(vmDia(3), 4, "X ", "10", "3");   // a fuel not registered
    vmCupom(vmDia(3), "D ", "50", "300");

    kvt::fuel::lst_vendas_lmc_ecf t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Vendas do L.M.C. x E.C.F. - LMC"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("31/05/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    EXPECT_TRUE(t.chkGeraDesconto->isVisibleTo(&t));

    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("03052024")).replace(QStringLiteral("msk_data_f"), QStringLiteral("02052024"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));

    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("02052024")).replace(QStringLiteral("msk_data_f"), QStringLiteral("03052024"));
    if (!t.chkCalculaNFe->isChecked()) d.click(QStringLiteral("chkCalculaNFe"));
    d.click(QStringLiteral("chkImprimirDescontoUnitario"));
    db->resetStatementCount();
    const QByteArray dois = visualiza(d, &t);
    const int comandos = db->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Vendas do LMC x ECF"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("vendas_lmc_ecf_maio.txt"), dois));
    // The same pages again; the whole month costs the same statements.
    EXPECT_EQ(visualiza(d, &t), dois);
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("31052024"));
    db->resetStatementCount();
    const QString mes = QString::fromLatin1(visualiza(d, &t));
    EXPECT_EQ(db->statementCount(), comandos);
    // Sixteen days of three fuels and their sub-total fill a page; the 18th starts page 2.
    EXPECT_EQ(mes.count(QStringLiteral("@@Printer.NewPage")), 1);
    EXPECT_LT(mes.indexOf(QStringLiteral("P\u00e1gina: 002")), mes.indexOf(QStringLiteral("| 18/05/2024 |")));
    EXPECT_GT(mes.indexOf(QStringLiteral("P\u00e1gina: 002")), mes.indexOf(QStringLiteral("| 17/05/2024 |")));

    // The whole period in one line a fuel, unit prices, the discount disregarded.
    d.click(QStringLiteral("chkImprimirDescontoUnitario")).click(QStringLiteral("chkSomenteResumo")).click(QStringLiteral("chkSemDesconto"));
    const QString resumo = QString::fromLatin1(visualiza(d, &t));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("vendas_lmc_ecf_resumo.txt"), resumo.toLatin1()));
    EXPECT_FALSE(resumo.contains(QStringLiteral("SUB-TOTAL")));
}

TEST_F(VendasLmcEcf, TheDiscountBringsTheNextDayToTheWholeDifferenceOnce)
{
    diasDeDesconto();
    const QStringList antes = vmDescontos();
    kvt::fuel::lst_vendas_lmc_ecf t;
    ScreenDriver d(&t);
    if (!t.chkSomaCupomFiscal->isChecked()) d.click(QStringLiteral("chkSomaCupomFiscal"));
    d.click(QStringLiteral("chkGeraDesconto"));
    // The whole period in one line a fuel never writes.
    d.click(QStringLiteral("chkSomenteResumo"));
    visualiza(d, &t);
    EXPECT_EQ(vmDescontos(), antes);

    d.click(QStringLiteral("chkSomenteResumo"));
    const QString primeira = QString::fromLatin1(visualiza(d, &t));
    const QStringList depois = vmDescontos();
    EXPECT_EQ(depois, (QStringList{QStringLiteral("03 tq1 0,00"), QStringLiteral("04 tq1 10,00"), QStringLiteral("06 tq1 0,00"),
                                   QStringLiteral("08 tq1 10,00"), QStringLiteral("12 tq1 80,00"), QStringLiteral("12 tq5 70,00"),
                                   QStringLiteral("Desconto Data:04/05/2024 Comb:G  Tq:1 De:0,00 Para:10,00"),
                                   QStringLiteral("Desconto Data:12/05/2024 Comb:G  Tq:1 De:30,00 Para:80,00")}));
    // The page shows the figures read before the writes: the 11th still 50,00 apart.
    EXPECT_TRUE(primeira.contains(QStringLiteral("|      100,00 |      500,00 |      100,00 |      450,00 |        0,00 |       50,00 |")))
        << primeira.toStdString();
    // A second run finds every day met and writes nothing.
    const QString segunda = QString::fromLatin1(visualiza(d, &t));
    EXPECT_EQ(vmDescontos(), depois);
    EXPECT_TRUE(segunda.contains(QStringLiteral("|      450,00 |      100,00 |      450,00 |        0,00 |        0,00 |"))) << segunda.toStdString();
}

int gCortesDesconto = 0;
void morreNoDesconto(bool emTransacao)
{
    if (emTransacao && --gCortesDesconto == 0) ::raise(SIGKILL);
}

void gravaCortado()
{
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(1);
    gCortesDesconto = qEnvironmentVariableIntValue("KVT_DESCONTO_CORTE");
    kvt::db::cConexao::setStatementProbe(morreNoDesconto);
    const auto g = kvt::fuel::GravaDescontoDiaAnterior(QStringLiteral("MedicaoCombustivelLMC"), 1, vmDia(12), QStringLiteral("G "), 150);
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_EQ(g, kvt::fuel::DescontoGravado::Gravado);
}

TEST_F(VendasLmcEcf, ADiscountWriteKilledAtEachStatementLeavesTheOldOrTheNew)
{
    diasDeDesconto();
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    const QStringList antes = vmDescontos();
    int mortes = 0;
    for (int comando = 1; comando < 50; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        auto p = kvt::test::forkTill(gravaCortado, {{QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
                                                    {QStringLiteral("KVT_BANCO_FILHO"), banco},
                                                    {QStringLiteral("KVT_DESCONTO_CORTE"), QString::number(comando)}});
        ASSERT_TRUE(p->waitForFinished(120000));
        if (p->exitStatus() == QProcess::CrashExit) {
            ++mortes;
            ASSERT_EQ(vmDescontos(), antes);
            continue;
        }
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        break;
    }
    EXPECT_GE(mortes, 3);
    const QStringList depois = vmDescontos();
    EXPECT_TRUE(depois.contains(QStringLiteral("12 tq1 80,00"))) << depois.join(u'\n').toStdString();
    EXPECT_EQ(depois.size(), antes.size() + 1);
}

// Till 1 books the discount of the 12th and is held inside its write after the write's first
// statement, while till 2 changes the litres of the 12th's tank-1 measurement.
TEST(DescontoMedicaoFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    if (caixa == 2) {
        kvt::test::rodaEnquantoSegurado([] {
            EXPECT_EQ(gConexao->ExecutaSQL(QStringLiteral("UPDATE MedicaoCombustivelLMC SET Quantidade = 4321 WHERE Empresa = 1"
                                                          " AND Data = ? AND [Numero do Tanque] = 1"),
                                           {vmDia(12)}),
                      1);
        });
        return;
    }
    kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando);
    const auto g = kvt::fuel::GravaDescontoDiaAnterior(QStringLiteral("MedicaoCombustivelLMC"), 1, vmDia(12), QStringLiteral("G "), 150);
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
    EXPECT_EQ(g, kvt::fuel::DescontoGravado::Gravado);
}

TEST_F(VendasLmcEcf, ADiscountBookedWhileAnotherWorkstationChangesTheMeasurementKeepsThatChange)
{
    diasDeDesconto();
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("DescontoMedicaoFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    EXPECT_TRUE(vmDescontos().contains(QStringLiteral("12 tq1 80,00")));
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT Quantidade FROM MedicaoCombustivelLMC WHERE Empresa = 1 AND Data = ?"
                                                " AND [Numero do Tanque] = 1"),
                                 {vmDia(12)})
                  .toCurrency(),
              Currency(4321));
}

}  // namespace

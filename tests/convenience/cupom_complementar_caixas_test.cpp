// The complementary coupon of shop sales on two tills at once and on a till killed in the middle
// of a coupon: each shop sale is covered by one coupon line at most, and what each printer
// printed is what its coupon lines and its log say.

#include "relatorios_loja_fixture.h"

#include "../devices/child_process.h"
#include "convenience/emissao_cupom_complementar_conv.h"
#include "devices/fiscal_printer_sim.h"
#include "fiscal/cupom_complementar_arquivo.h"
#include "platform/codec.h"
#include "records/cMovimentoCupomFiscal.h"
#include "shell/kvt_logs.h"
#include "support/caixas_filhos.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <cstring>

namespace {

using kvt::Currency;
using kvt::convenience::emissao_cupom_complementar_conv;
using kvt::devices::FiscalPrinterSim;
using kvt::test::ScreenDriver;
using PorProduto = QMap<int, Currency>;

// "110=3.0000 111=3.0000": quantities per product, as the failures show them.
QString quantidadesCupom(const PorProduto& p)
{
    QStringList l;
    for (auto i = p.begin(); i != p.end(); ++i) l << QString::number(i.key()) + u'=' + i.value().toString();
    return l.join(u' ');
}

const QDate kDiaCupomCaixas(2024, 6, 15);

// The live items the printer sold on the coupons of the day that it closed, per product.
PorProduto impressoPorProduto()
{
    PorProduto p;
    for (const auto& d : FiscalPrinterSim().dayDocuments(kDiaCupomCaixas)) {
        if (d.kind != u"CF" || d.cancelled) continue;
        for (const QString& l : d.lines) {
            const QStringList f = l.split(u'|');
            if (f.value(6) == u"0") p[f[0].toInt()] += Currency::fromRaw(f[3].toLongLong());
        }
    }
    return p;
}

// The live coupon lines per product (of one ECF; 0: of all).
PorProduto gravadoPorProduto(kvt::db::cConexao& con, int ecf = 0)
{
    const auto rs = con.AbreRecordset(
        "SELECT [Codigo do Produto], SUM(Quantidade) AS Q FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"
        " AND [Item Cancelado] = 0 AND ([Codigo da Ecf] = ? OR ? = 0) GROUP BY [Codigo do Produto]",
        {ecf, ecf});
    PorProduto p;
    for (int i = 0; i < rs.count(); ++i) p[rs.at(i, 0).toInt()] = rs.at(i, 1).toCurrency();
    return p;
}

QString logCupomCaixa(const kvt::test::DriveRoot& root) { return kvt::codec::fromWindows1252(root.read(ArquivoLogCupom())); }

// The clerk's print run on the screen over the two days: the printer choice taken, the end told.
void imprimeCupomCaixa(kvt::test::ScriptedUi& ui, kvt::test::RespostasRelatorio& respostas)
{
    emissao_cupom_complementar_conv t;
    ScreenDriver d(&t);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("14/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
    respostas.aceitaImpressora();
    ui.expectMessage(QStringLiteral("Impressão do cupom complementar concluída"));
    d.key(Qt::Key_F6);
}

class CupomComplementarCaixas : public kvt::test::RelatoriosLojaTest {
protected:
    // Shop sales of `produtos` products over the two days, none on a coupon yet.
    void vendas(int produtos)
    {
        for (int i = 0; i < produtos; ++i) {
            produtoLoja(110 + i, qPrintable(QStringLiteral("PRODUTO %1").arg(i)), "UN", 1, 1);
            venda(1, i + 1, 110 + i, "2", "7", kDiaCupomCaixas);
            venda(2, i + 1, 110 + i, "1", "3.5", kDiaCupomCaixas.addDays(-1));
            vendido_[110 + i] = Currency(3);
        }
    }
    PorProduto vendido_;
};

// --- Two tills issuing the coupon at once -------------------------------------------------------

// The gate both tills pass together: each waits, once its comparison is made and its work file
// written, until the other has made its own, so both offer every product to their printers.
bool gPortaoPassado = false;
void portaoComparacao(bool emTransacao)
{
    if (gPortaoPassado || emTransacao) return;
    QFile f(kvt::paths::toLocal(kvt::fiscal::ArquivoCupomComplementar()));
    if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains("FIM")) return;
    gPortaoPassado = true;
    const QString pasta = qEnvironmentVariable("KVT_PORTAO_CUPOM");
    QFile(pasta + QStringLiteral("/comparou%1").arg(kvt::test::caixaFilho())).open(QIODevice::WriteOnly);
    const QString outro = pasta + QStringLiteral("/comparou%1").arg(3 - kvt::test::caixaFilho());
    for (int i = 0; i < 10000 && !QFile::exists(outro); ++i) ::usleep(2000);
}

// Till 1 prints on its printer of serial BE0001 (ECF 3), till 2 on BE0002 (ECF 4).
TEST(CupomComplementarFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(kDiaCupomCaixas, QTime(18, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    kvt::profile::write(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), QStringLiteral("BE000%1").arg(caixa),
                        gArquivoIni);
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    gCidadeEmpresa = QStringLiteral("CAMPINAS");
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    kvt::test::RespostasRelatorio respostas(filho.ui);

    kvt::db::cConexao::setStatementProbe(portaoComparacao);
    imprimeCupomCaixa(filho.ui, respostas);
    kvt::db::cConexao::setStatementProbe(nullptr);
    ASSERT_TRUE(gPortaoPassado);

    // Every product was offered; what the other till had taken is told in the log, not printed.
    const QString log = logCupomCaixa(filho.root);
    const int ecf = caixa + 2;
    const PorProduto gravado = gravadoPorProduto(filho.con, ecf);
    EXPECT_EQ(log.count(QStringLiteral("Foi Acionado a Emissão do C.F. da linha")), 6);
    EXPECT_EQ(log.count(QStringLiteral("Ítem já coberto por outro cupom")), 6 - gravado.size());
    EXPECT_EQ(quantidadesCupom(impressoPorProduto()), quantidadesCupom(gravado));
    EXPECT_EQ(FiscalPrinterSim().state(), kvt::devices::DocState::Idle);
    if (!gravado.isEmpty()) {
        EXPECT_EQ(FiscalPrinterSim().lastCouponPaid(),
                  filho.con.ExecutaEscalar("SELECT SUM([Valor Total]) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = ?",
                                           {ecf})
                      .toCurrency());
    } else {
        EXPECT_EQ(FiscalPrinterSim().coo(), 0);   // no coupon opened for nothing
    }
}

TEST_F(CupomComplementarCaixas, TwoTillsAtOnceCoverEachSaleOnce)
{
    vendas(6);
    // Till 2's printer, BE0002, registered as ECF 4 with the tax rates of BE0001.
    ecf(4, 2, "10.0.0.4");
    db->ExecutaSQL("UPDATE Ecf SET Serie = 'BE0002' WHERE [Numero da Ecf] = 4");
    ASSERT_EQ(db->ExecutaSQL("INSERT INTO Aliquota ([Serie Ecf], Codigo, [Codigo Fiscal]) SELECT 'BE0002', Codigo,"
                             " [Codigo Fiscal] FROM Aliquota WHERE [Serie Ecf] = 'BE0001'"),
              2);
    QTemporaryDir portao;
    qputenv("KVT_PORTAO_CUPOM", portao.path().toLocal8Bit());
    kvt::test::rodaCaixasFilhos(QStringLiteral("CupomComplementarFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    qunsetenv("KVT_PORTAO_CUPOM");

    EXPECT_EQ(quantidadesCupom(gravadoPorProduto(db.con())), quantidadesCupom(vendido_));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 6);
}

// --- A sale couponed by another till after the comparison ---------------------------------------

// Till 1 is held once its work file is written, while till 2 puts one of product 110's three
// units on a coupon of its own: till 1 then issues the two units left and the whole of 111, and
// is done; its second run issues nothing.
bool gParcialSegurado = false;
void seguraAposComparacao(bool emTransacao)
{
    if (gParcialSegurado || emTransacao) return;
    QFile f(kvt::paths::toLocal(kvt::fiscal::ArquivoCupomComplementar()));
    if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains("FIM")) return;
    gParcialSegurado = true;
    const QString pasta = qEnvironmentVariable("KVT_PORTAO_PARCIAL");
    QFile(pasta + QStringLiteral("/comparou")).open(QIODevice::WriteOnly);
    for (int i = 0; i < 10000 && !QFile::exists(pasta + QStringLiteral("/vendeu")); ++i) ::usleep(2000);
}

TEST(CupomComplementarParcialFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(kDiaCupomCaixas, QTime(18, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    const QString pasta = qEnvironmentVariable("KVT_PORTAO_PARCIAL");
    if (caixa == 2) {
        for (int i = 0; i < 10000 && !QFile::exists(pasta + QStringLiteral("/comparou")); ++i) ::usleep(2000);
        cMovimentoCupomFiscal c;
        c.Empresa = 1;
        c.CodigoEcf = 4;
        c.NumeroCupom = 900;
        c.Ordem = 1;
        c.Data = c.DataCupom = kDiaCupomCaixas;
        c.Periodo = QStringLiteral("1");
        c.CodigoProduto = 110;
        c.Quantidade = Currency(1);
        c.ValorTotal = Currency::parse("3.5").value();
        ASSERT_TRUE(c.Incluir());
        QFile(pasta + QStringLiteral("/vendeu")).open(QIODevice::WriteOnly);
        return;
    }
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    kvt::profile::write(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), QStringLiteral("BE0001"), gArquivoIni);
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    kvt::test::RespostasRelatorio respostas(filho.ui);
    kvt::db::cConexao::setStatementProbe(seguraAposComparacao);
    imprimeCupomCaixa(filho.ui, respostas);
    kvt::db::cConexao::setStatementProbe(nullptr);
    ASSERT_TRUE(gParcialSegurado);
    EXPECT_EQ(quantidadesCupom(gravadoPorProduto(filho.con, 3)), QStringLiteral("110=2.0000 111=3.0000"));
    EXPECT_EQ(quantidadesCupom(impressoPorProduto()), quantidadesCupom(gravadoPorProduto(filho.con, 3)));
    EXPECT_TRUE(logCupomCaixa(filho.root).contains(
        QStringLiteral("Ítem coberto em parte por outro cupom - Cod.Produto=110 - Qtd.Coberta:1 - Qtd.Emitida:2")));

    const int coo = FiscalPrinterSim().coo();
    imprimeCupomCaixa(filho.ui, respostas);
    EXPECT_EQ(FiscalPrinterSim().coo(), coo);
    EXPECT_EQ(quantidadesCupom(gravadoPorProduto(filho.con, 3)), QStringLiteral("110=2.0000 111=3.0000"));
}

TEST_F(CupomComplementarCaixas, ASaleCouponedMeanwhileIsLeftOutForItsQuantityOnly)
{
    vendas(2);
    QTemporaryDir portao;
    qputenv("KVT_PORTAO_PARCIAL", portao.path().toLocal8Bit());
    kvt::test::rodaCaixasFilhos(QStringLiteral("CupomComplementarParcialFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    qunsetenv("KVT_PORTAO_PARCIAL");
    EXPECT_EQ(quantidadesCupom(gravadoPorProduto(db.con())), quantidadesCupom(vendido_));
}

// --- A till killed in the middle of a coupon ----------------------------------------------------

int gPassosAteMorteCupom = 0;
void morreAoGravarImpressora(const char* ponto)
{
    if (std::strcmp(ponto, "state-written") == 0 && --gPassosAteMorteCupom == 0) ::raise(SIGKILL);
}
int gComandosAteMorteCupom = 0;
void morreNoComandoCupom(bool)
{
    if (--gComandosAteMorteCupom == 0) ::raise(SIGKILL);
}

// The print run killed after each command the printer recorded (an item sold and not yet
// recorded among them) and after each statement (a line recorded and its item not yet sold, the
// coupon not yet closed, its payment not yet written): the next run settles what the printer left
// open, tells it in the log, and then every sale is on one live coupon line that a closed coupon
// printed.
TEST_F(CupomComplementarCaixas, TillKilledMidCouponIsSettledAtTheNextRun)
{
    vendas(3);
    const struct {
        const char* nome;
        bool impressora;
    } casos[] = {{"printer command", true}, {"statement", false}};
    for (const auto& c : casos) {
        int mortes = 0, impressoSemGravar = 0;
        for (int passo = 1; passo < 100; ++passo) {
            SCOPED_TRACE(std::string("killed after ") + c.nome + " " + std::to_string(passo));
            db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
            for (const QString& f : {FiscalPrinterSim::stateFile(), FiscalPrinterSim::tapeFile(), ArquivoLogCupom()})
                QFile::remove(root.local(f));
            const kvt::test::ChildEnd fim = kvt::test::inChild([&] {
                auto con = db.another();
                gConexao = con.get();
                gPassosAteMorteCupom = gComandosAteMorteCupom = passo;
                if (c.impressora)
                    FiscalPrinterSim::setCommitProbe(morreAoGravarImpressora);
                else
                    kvt::db::cConexao::setStatementProbe(morreNoComandoCupom);
                imprimeCupomCaixa(ui, *this);
                return ::testing::Test::HasFailure() ? 1 : 0;
            });
            if (!fim.killed) {
                EXPECT_EQ(fim.code, 0);
                EXPECT_EQ(quantidadesCupom(gravadoPorProduto(db.con())), quantidadesCupom(vendido_));
                break;
            }
            ++mortes;
            // What the dead till left: a coupon open with an item its lines do not hold.
            const bool aberto = FiscalPrinterSim().state() != kvt::devices::DocState::Idle;
            const int linhas = conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal");
            const bool semGravar = aberto && FiscalPrinterSim().itemCount() > linhas;
            impressoSemGravar += semGravar;

            imprimeCupomCaixa(ui, *this);
            EXPECT_EQ(FiscalPrinterSim().state(), kvt::devices::DocState::Idle);
            EXPECT_EQ(quantidadesCupom(gravadoPorProduto(db.con())), quantidadesCupom(vendido_));
            EXPECT_EQ(quantidadesCupom(impressoPorProduto()), quantidadesCupom(vendido_));
            const QString log = logCupomCaixa(root);
            EXPECT_EQ(log.contains(QStringLiteral("encontrado aberto na impressora")), aberto) << log.toStdString();
            if (semGravar) {
                EXPECT_TRUE(log.contains(linhas ? QStringLiteral("impresso e não gravado, cancelado na impressora")
                                                : QStringLiteral("cupom cancelado na impressora")))
                    << log.toStdString();
            }
        }
        EXPECT_GT(mortes, 5) << c.nome;
        // Each of the three items killed between its print and its record.
        EXPECT_EQ(impressoSemGravar, c.impressora ? 3 : 0);
    }
}

}  // namespace

// The fuel complementary coupons on a till killed at any step and on two tills at once: every
// coupon the printer closed has its one line, no line lacks its coupon, and no fuel is couponed
// twice.

#include "cupom_complementar_ecf_fixture.h"

#include "../devices/child_process.h"
#include "platform/format.h"
#include "support/caixas_filhos.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstring>
#include <tuple>
#include <unistd.h>

namespace {

using kvt::Currency;
using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using namespace kvt::fiscal;

const QDate kDiaCaixasEcf(2024, 6, 15);

std::vector<ItemCupomComplementar> linhasCaixas()
{
    return {{1, QStringLiteral("GASOLINA COMUM"), QStringLiteral("LT"), 1, Currency::parseBR("12,345").value(),
             Currency::parseBR("5,8990").value(), Currency::parseBR("72,82").value()},
            {2, QStringLiteral("OLEO DIESEL"), QStringLiteral("LT"), 1, Currency(100), Currency::parseBR("4,5").value(),
             Currency(450)},
            {3, QStringLiteral("ETANOL"), QStringLiteral("LT"), 1, Currency(20), Currency::parseBR("3,999").value(),
             Currency::parseBR("79,98").value()}};
}

// What the printer's closed coupons and the records of one ECF (0: all) disagree on; empty when
// every live coupon has its one line of the same value and every line its live coupon.
QString desacordo(kvt::db::cConexao& con, int ecf = 0)
{
    QMap<int, Currency> impresso;
    for (const auto& d : FiscalPrinterSim().dayDocuments(kDiaCaixasEcf))
        if (d.kind == u"CF" && !d.cancelled) impresso[d.coo] = d.total;
    QMap<int, Currency> gravado;
    const auto rs = con.AbreRecordset(
        "SELECT [Numero do Cupom], [Valor Total], [Valor Recebido] FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = ? OR ? = 0",
        {ecf, ecf});
    QStringList erros;
    for (int i = 0; i < rs.count(); ++i) {
        const int coo = rs.at(i, 0).toInt();
        if (gravado.contains(coo)) erros << QStringLiteral("coupon %1 recorded twice").arg(coo);
        gravado[coo] = rs.at(i, 1).toCurrency();
        if (rs.at(i, 2).toCurrency() != rs.at(i, 1).toCurrency()) erros << QStringLiteral("coupon %1 paid apart").arg(coo);
    }
    for (auto i = impresso.begin(); i != impresso.end(); ++i)
        if (gravado.value(i.key(), Currency(-1)) != i.value()) erros << QStringLiteral("coupon %1 printed, not recorded").arg(i.key());
    for (auto i = gravado.begin(); i != gravado.end(); ++i)
        if (!impresso.contains(i.key())) erros << QStringLiteral("coupon %1 recorded, not printed").arg(i.key());
    const int itens = con.ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE [Codigo da Ecf] = ? OR ? = 0",
                                         {ecf, ecf})
                          .toInt();
    if (itens != rs.count()) erros << QStringLiteral("%1 items for %2 lines").arg(itens).arg(rs.count());
    return erros.join(u"; ");
}

class CupomComplementarEcfCaixas : public kvt::test::CupomComplementarEcfTest {
protected:
    void SetUp() override
    {
        CupomComplementarEcfTest::SetUp();
        produto(3, "ETANOL", "AL", 1);
    }
    // Till 2's printer BE0002 registered as ECF 4; then the child test `filtro` run as both tills,
    // their gate folder named by the variable `portao`.
    void rodaDoisCaixas(const char* portao, const QString& filtro)
    {
        cEcf e;
        e.Empresa = 1;
        e.NumeroEcf = 4;
        e.Serie = QStringLiteral("BE0002");
        ASSERT_TRUE(e.Incluir());
        QTemporaryDir pasta;
        qputenv(portao, pasta.path().toLocal8Bit());
        kvt::test::rodaCaixasFilhos(filtro, kvt::test::onPostgres() ? db.settings().database : db.settings().file);
        qunsetenv(portao);
    }
};

// --- A till killed in the middle of a coupon ----------------------------------------------------

int gPassosAteMorteEcf = 0;
void morreAoGravarImpressoraEcf(const char* ponto)
{
    if (std::strcmp(ponto, "state-written") == 0 && --gPassosAteMorteEcf == 0) ::raise(SIGKILL);
}
void morreNoComandoEcf(bool)
{
    if (--gPassosAteMorteEcf == 0) ::raise(SIGKILL);
}

// The run killed after each command the printer recorded and after each statement: the coupon it
// left open is closed with its recorded item, or cancelled when the item was not recorded, and
// then the printer and the records agree.
TEST_F(CupomComplementarEcfCaixas, TillKilledAtAnyStepIsSettledAtTheNextRun)
{
    const struct {
        const char* nome;
        bool impressora;
        MarcaEcf marca;
    } casos[] = {{"printer command", true, MarcaEcf::Bematech},
                 {"statement", false, MarcaEcf::Bematech},
                 {"Daruma command", true, MarcaEcf::Daruma},
                 {"QUICK command", true, MarcaEcf::Quick}};
    for (const auto& c : casos) {
        estado.defineMarca(c.marca);
        int mortes = 0, impressoSemGravar = 0, gravadoAberto = 0;
        for (int passo = 1; passo < 200; ++passo) {
            SCOPED_TRACE(std::string("killed after ") + c.nome + " " + std::to_string(passo));
            db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
            db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal_Item");
            for (const QString& f : {FiscalPrinterSim::stateFile(), FiscalPrinterSim::tapeFile(), ArquivoLogCupom()})
                QFile::remove(root.local(f));
            kvt::profile::removeSection(QStringLiteral("CUPOM COMPLEMENTAR"), gArquivoIni);
            arquivo(linhasCaixas());
            const kvt::test::ChildEnd fim = kvt::test::inChild([&] {
                auto con = db.another();
                gConexao = con.get();
                gPassosAteMorteEcf = passo;
                if (c.impressora)
                    FiscalPrinterSim::setCommitProbe(morreAoGravarImpressoraEcf);
                else
                    kvt::db::cConexao::setStatementProbe(morreNoComandoEcf);
                const auto r = ImpCupomComplementar(estado);
                return r.impressos == 3 && !::testing::Test::HasFailure() ? 0 : 1;
            });
            if (!fim.killed) {
                EXPECT_EQ(fim.code, 0);
                EXPECT_EQ(desacordo(db.con()), "");
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 3);
                break;
            }
            ++mortes;
            const bool aberto = FiscalPrinterSim().state() != DocState::Idle;
            const int linhas = conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = ?",
                                     {FiscalPrinterSim().coo()});
            impressoSemGravar += aberto && FiscalPrinterSim().itemCount() == 1 && linhas == 0;
            gravadoAberto += aberto && linhas == 1;

            // The next run settles what the dead one left. A QUICK coupon paid before the cut
            // refuses the payment again, which its driver tells.
            if (c.marca == MarcaEcf::Quick) ui.allowMessage("Erro de retorno ao executar comando na ECF Quick.");
            EXPECT_TRUE(ConcluiCupomComplementarInterrompido(estado));
            EXPECT_EQ(FiscalPrinterSim().state(), DocState::Idle);
            EXPECT_EQ(desacordo(db.con()), "");
            EXPECT_EQ(logEcf().contains("encontrado aberto na impressora"), aberto) << logEcf().toStdString();
            EXPECT_EQ(kvt::profile::read(QStringLiteral("CUPOM COMPLEMENTAR"), QStringLiteral("Cupom em Emissao"), gArquivoIni), "");
        }
        EXPECT_GT(mortes, 5) << c.nome;
        // Each of the three coupons killed with its item printed and not yet recorded, and with
        // its line recorded and the coupon not yet closed.
        if (c.impressora) {
            EXPECT_EQ(impressoSemGravar, 3);
            EXPECT_GE(gravadoAberto, 3);
        }
    }
}

// --- Two tills issuing the same work file at once -----------------------------------------------

// Both tills read the coupon litres of the range before either prints.
bool gPortaoEcfPassado = false;
void portaoLitrosEcf(bool emTransacao)
{
    if (gPortaoEcfPassado || emTransacao) return;
    gPortaoEcfPassado = true;
    const QString pasta = qEnvironmentVariable("KVT_PORTAO_CUPOM_ECF");
    QFile(pasta + QStringLiteral("/leu%1").arg(kvt::test::caixaFilho())).open(QIODevice::WriteOnly);
    const QString outro = pasta + QStringLiteral("/leu%1").arg(3 - kvt::test::caixaFilho());
    for (int i = 0; i < 10000 && !QFile::exists(outro); ++i) ::usleep(2000);
}

// Till 1 prints on BE0001 (ECF 3), till 2 on BE0002 (ECF 4).
TEST(CupomComplementarEcfFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(kDiaCaixasEcf, QTime(18, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    EstadoCupomComplementar estado;
    estado.defineMarca(MarcaEcf::Bematech);
    estado.SerieEcf = QStringLiteral("BE000%1").arg(caixa);
    estado.NumeroEcf = caixa + 2;
    estado.ImprimeCupom = true;
    estado.ModoEmissao = 1;
    estado.DataInicial = estado.DataFinal = kDiaCaixasEcf;
    GravacaoCupomComplementar g(kLayoutCupomCombustivel);
    ASSERT_TRUE(g.cria());
    for (const auto& i : linhasCaixas()) ASSERT_TRUE(g.escreve(i));
    ASSERT_TRUE(g.escreveFim());
    g.fecha();

    kvt::db::cConexao::setStatementProbe(portaoLitrosEcf);
    const auto r = ImpCupomComplementar(estado);
    kvt::db::cConexao::setStatementProbe(nullptr);
    ASSERT_TRUE(gPortaoEcfPassado);
    const QString log = kvt::codec::fromWindows1252(filho.root.read(ArquivoLogCupom()));
    EXPECT_EQ(log.count(QStringLiteral("Foi Acionado a Emissão do C.F. de")), 3);
    EXPECT_EQ(log.count(QStringLiteral("Ítem já coberto por outro cupom")), 3 - r.impressos);
    EXPECT_EQ(desacordo(filho.con, estado.NumeroEcf), "");
    EXPECT_EQ(FiscalPrinterSim().state(), DocState::Idle);
}

TEST_F(CupomComplementarEcfCaixas, TwoTillsAtOnceCouponEachFuelOnce)
{
    aliquota(1, "FF", "BE0002");
    rodaDoisCaixas("KVT_PORTAO_CUPOM_ECF", QStringLiteral("CupomComplementarEcfFilho.Caixa"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 3);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT [Tipo de Combustivel]) FROM Movimento_Cupom_Fiscal"), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item"), 3);
}

// --- Coupons that came in after the comparison ---------------------------------------------------

// Till 1's comparison found no coupon of the day (its map read, and empty); it is held as its run
// begins while till 2 sells 20 l of gasoline and issues its own complementary coupon of the whole
// diesel. Till 1 then issues only the 460 l no coupon holds, none of the diesel, all the ethanol,
// and is done; run again, it issues nothing.
bool gCoberturaSegurada = false;
void seguraCobertura(bool emTransacao)
{
    if (gCoberturaSegurada || emTransacao) return;
    gCoberturaSegurada = true;
    const QString pasta = qEnvironmentVariable("KVT_PORTAO_COBERTURA");
    QFile(pasta + QStringLiteral("/segurado")).open(QIODevice::WriteOnly);
    for (int i = 0; i < 10000 && !QFile::exists(pasta + QStringLiteral("/vendeu")); ++i) ::usleep(2000);
}

TEST(CupomComplementarEcfCobertura, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(kDiaCaixasEcf, QTime(18, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    const QString pasta = qEnvironmentVariable("KVT_PORTAO_COBERTURA");
    if (caixa == 2) {
        for (int i = 0; i < 10000 && !QFile::exists(pasta + QStringLiteral("/segurado")); ++i) ::usleep(2000);
        kvt::db::Transacao t(filho.con);
        int numero = 500;
        for (const auto& [produto, tipo, litros, valor] :
             {std::tuple{1, "GC", 20, "117,98"}, std::tuple{2, "OD", 100, "450,00"}}) {
            cMovimentoCupomFiscal c;
            c.Empresa = 1;
            c.CodigoEcf = 4;
            c.NumeroCupom = ++numero;
            c.Ordem = 1;
            c.Data = c.DataCupom = kDiaCaixasEcf;
            c.Periodo = QStringLiteral("2");
            c.CodigoProduto = produto;
            c.TipoCombustivel = QString::fromLatin1(tipo);
            c.Quantidade = Currency(litros);
            c.ValorTotal = Currency::parseBR(QString::fromLatin1(valor)).value();
            ASSERT_TRUE(c.Incluir());
        }
        ASSERT_TRUE(t.Confirma());
        QFile(pasta + QStringLiteral("/vendeu")).open(QIODevice::WriteOnly);
        return;
    }
    EstadoCupomComplementar estado;
    estado.defineMarca(MarcaEcf::Bematech);
    estado.SerieEcf = QStringLiteral("BE0001");
    estado.NumeroEcf = 3;
    estado.ImprimeCupom = true;
    estado.ModoEmissao = 1;
    estado.DataInicial = estado.DataFinal = kDiaCaixasEcf;
    estado.LitrosCupomApurados.emplace();
    GravacaoCupomComplementar g(kLayoutCupomCombustivel);
    ASSERT_TRUE(g.cria());
    for (const ItemCupomComplementar& i :
         {ItemCupomComplementar{1, QStringLiteral("GASOLINA COMUM"), QStringLiteral("LT"), 1, Currency(480),
                                Currency::parseBR("5,899").value(), Currency::parseBR("2831,52").value()},
          ItemCupomComplementar{2, QStringLiteral("OLEO DIESEL"), QStringLiteral("LT"), 1, Currency(100),
                                Currency::parseBR("4,5").value(), Currency(450)},
          ItemCupomComplementar{3, QStringLiteral("ETANOL"), QStringLiteral("LT"), 1, Currency(20),
                                Currency::parseBR("3,999").value(), Currency::parseBR("79,98").value()}})
        ASSERT_TRUE(g.escreve(i));
    ASSERT_TRUE(g.escreveFim());
    g.fecha();

    kvt::db::cConexao::setStatementProbe(seguraCobertura);
    auto r = ImpCupomComplementar(estado);
    kvt::db::cConexao::setStatementProbe(nullptr);
    ASSERT_TRUE(gCoberturaSegurada);
    EXPECT_EQ(r.impressos, 2);
    EXPECT_TRUE(r.completa()) << r.naoEmitidos.join(u';').toStdString();
    const QString log = kvt::codec::fromWindows1252(filho.root.read(ArquivoLogCupom()));
    EXPECT_TRUE(log.contains(QStringLiteral("Ítem coberto em parte por outro cupom - Cod.Produto=1 - Lts.Cobertos:20 - "
                                            "Lts.Emitidos:460")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Ítem já coberto por outro cupom - Cod.Produto=2")));
    EXPECT_EQ(desacordo(filho.con, 3), "");

    // Run again over the same comparison: everything is covered now.
    r = ImpCupomComplementar(estado);
    EXPECT_EQ(r.impressos, 0);
    EXPECT_TRUE(r.completa());
    EXPECT_EQ(desacordo(filho.con, 3), "");
    EXPECT_EQ(FiscalPrinterSim().state(), DocState::Idle);
}

TEST_F(CupomComplementarEcfCaixas, CouponsComingInMeanwhileCoverOnlyTheirLitres)
{
    rodaDoisCaixas("KVT_PORTAO_COBERTURA", QStringLiteral("CupomComplementarEcfCobertura.Caixa"));
    const auto rs = db->AbreRecordset(
        "SELECT [Codigo da Ecf], [Tipo de Combustivel], Quantidade, [Valor Total] FROM Movimento_Cupom_Fiscal"
        " ORDER BY [Codigo da Ecf], [Numero do Cupom]");
    QStringList linhas;
    for (int i = 0; i < rs.count(); ++i)
        linhas << QStringLiteral("%1 %2 %3 %4")
                      .arg(rs.at(i, 0).toInt())
                      .arg(rs.at(i, 1).toString(), Format(rs.at(i, 2).toCurrency(), QStringLiteral("0.000")),
                           Format(rs.at(i, 3).toCurrency(), QStringLiteral("0.00")));
    EXPECT_EQ(linhas.join(u'|'), QStringLiteral("3 GC 460,000 2713,54|3 AL 20,000 79,98|4 GC 20,000 117,98|4 OD 100,000 450,00"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE [Codigo da Ecf] = 3"), 2);
}

}  // namespace

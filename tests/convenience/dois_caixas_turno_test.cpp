// Two shop tills, each a program of its own, meeting on the same shift, island and products, one
// held inside its transaction while the other goes on: both move to the next cash shift ("Px.
// &Caixa") at once, and the last one's closing record stays; one cancels its sale (F12) while
// the other records an item of a product of that sale, and neither waits for the other for good.

#include "loja_fixture.h"

#include "platform/db/conexao.h"
#include "records/cConfiguracao.h"
#include "platform/net.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::ScreenDriver;

namespace {

const QDate kDiaTurno(2024, 6, 15);

QString portao(const char* nome) { return qEnvironmentVariable("KVT_PORTAO_TURNO") + QLatin1Char('/') + QLatin1String(nome); }
void marca(const char* nome) { QFile(portao(nome)).open(QIODevice::WriteOnly); }
bool marcado(const char* nome) { return QFile::exists(portao(nome)); }

// The till held inside its transaction: it tells so (`segurando`), then goes on once the other
// till waits on one of its locks (PostgreSQL shows the waiting lock) or, on SQLite, whose write
// lock already holds the other back, once the other is about to start (`outroComeca`); or once the
// other is over (`outroAcabou`).
void seguraAte(const char* segurando, const char* outroComeca, const char* outroAcabou)
{
    marca(segurando);
    std::unique_ptr<kvt::db::cConexao> outra;
    if (kvt::test::onPostgres()) {
        outra = std::make_unique<kvt::db::cConexao>();
        QString erro;
        if (!kvt::test::conectaCaixaFilho(*outra, &erro)) outra.reset();
    }
    for (int i = 0; i < 20000 && !marcado(outroAcabou); ++i) {
        if (outra ? outra->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")).toInt() > 0
                  : marcado(outroComeca))
            break;
        ::usleep(2000);
    }
}

// Till 1 stops at the second statement of its closing's transaction (it has looked for the
// shift's record) while till 2 closes.
int gComandosNaTransacao = -1;
void seguraFechamento(bool emTransacao)
{
    if (!emTransacao || gComandosNaTransacao < 0 || ++gComandosNaTransacao != 2) return;
    gComandosNaTransacao = -1;
    seguraAte("segura1", "fecha2", "fechou2");
}

// Till 1 is printer 3 with operator 7 at level 1, till 2 printer 4 with operator 8 at level 4,
// both on island 2.
struct CaixaTurno {
    int caixa = kvt::test::caixaFilho();
    kvt::test::AmbienteCaixaFilho filho{QDateTime(kDiaTurno, QTime(14, 0))};
    std::unique_ptr<TelaVendaConveniencia> tela;
    std::unique_ptr<ScreenDriver> d;

    CaixaTurno()
    {
        if (!filho.conectado()) return;
        filho.entraNoCaixa(caixa);
        gNivelAcessoUsuario = caixa == 1 ? 1 : 4;
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        for (const auto& [chave, valor] : {std::pair{"Tipo de Venda", "CONVENIENCIA"}, std::pair{"Serie ECF", "BE0001"},
                                           std::pair{"Nome da Empresa", "POSTO KAVETRA CENTRO"}})
            kvt::profile::write(QStringLiteral("CUPOM FISCAL"), QString::fromLatin1(chave), QString::fromLatin1(valor), gArquivoIni);
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA\\"));
        kvt::net::setForTest(QStringLiteral("LOJA"), caixa == 1 ? QStringLiteral("127.0.0.1") : QStringLiteral("10.0.0.4"));
        kvt::shell::setEncerramento([] {});
        kvt::Timer::setRealTicks(false);
        tela = std::make_unique<TelaVendaConveniencia>(TipoLoja::Venda2);
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        d = std::make_unique<ScreenDriver>(tela.get());
        kvt::test::LojaTest::entra(*d, caixa == 1 ? QStringLiteral("7") : QStringLiteral("8"),
                                   caixa == 1 ? QStringLiteral("1234") : QStringLiteral("5678"));
    }
    ~CaixaTurno()
    {
        kvt::db::cConexao::setStatementProbe(nullptr);
        if (tela) {
            filho.ui.expectMessage(tela->pol().perguntaSair, kvt::ui::vbYes);
            d->close();
            d.reset();
            tela.reset();
        }
        kvt::shell::reiniciaEncerramento();
    }
    void le(const char* codigo) { d->replace("txt_produto", QString::fromLatin1(codigo)).tab(); }
    void fechaEmDinheiro()
    {
        d->key("txt_produto", Qt::Key_F10);
        d->click("cmd_ok2");
    }
};

// Waits (bounded) until the named gate file exists.
void espera(const char* nome)
{
    for (int i = 0; i < 20000 && !marcado(nome); ++i) ::usleep(2000);
}

TEST(DoisCaixasTurnoFilho, Fecha)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a child process";
    CaixaTurno c;
    ASSERT_TRUE(c.filho.conectado()) << c.filho.erro.toStdString();
    c.filho.ui.expectMessage("Deseja realmente fechar o caixa?", kvt::ui::vbYes);
    if (c.caixa == 1) {
        gComandosNaTransacao = 0;
        kvt::db::cConexao::setStatementProbe(seguraFechamento);
    } else {
        espera("segura1");
        marca("fecha2");
    }
    c.d->click("cmd_fecha_caixa");
    kvt::db::cConexao::setStatementProbe(nullptr);
    if (c.caixa == 2) marca("fechou2");
    EXPECT_EQ(c.tela->windowTitle(), "Venda de Conveniência - " + c.tela->operadorNome() + " | Caixa: 2 Em: 15/06/2024");
}

// Till 2 stops inside its item's transaction once the item's stock row is changed (before the
// shift's entry) while till 1 cancels its sale.
bool gSeguraItem = false;
Currency gEstoqueAntes;
Currency estoque102()
{
    return gConexao->ExecutaEscalar(QStringLiteral("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 102")).toCurrency();
}
void seguraItem(bool emTransacao)
{
    static bool dentro = false;
    if (!emTransacao || !gSeguraItem || dentro) return;
    dentro = true;
    const bool mudou = estoque102() < gEstoqueAntes;
    dentro = false;
    if (!mudou) return;
    gSeguraItem = false;
    seguraAte("segura2", "f12", "cancelou1");
}

TEST(DoisCaixasTurnoFilho, Cancela)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a child process";
    CaixaTurno c;
    ASSERT_TRUE(c.filho.conectado()) << c.filho.erro.toStdString();
    if (c.caixa == 1) {
        c.le(kvt::test::kLata);
        c.le(kvt::test::kSalgado);
        c.fechaEmDinheiro();
        marca("vendeu1");
        espera("segura2");
        marca("f12");
        c.filho.ui.expectMessage("Deseja cancelar a última Venda de Conveniência?", kvt::ui::vbYes);
        c.d->key("txt_produto", Qt::Key_F12);
        marca("cancelou1");
    } else {
        espera("vendeu1");
        gEstoqueAntes = estoque102();
        gSeguraItem = true;
        kvt::db::cConexao::setStatementProbe(seguraItem);
        c.le(kvt::test::kSalgado);
        kvt::db::cConexao::setStatementProbe(nullptr);
        c.fechaEmDinheiro();
    }
}

class DoisCaixasTurnoTest : public kvt::test::LojaVendaTest {
protected:
    QTemporaryDir portoes;
    void SetUp() override
    {
        LojaVendaTest::SetUp();
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadePeriodos = 2;
        c.AtualizaEstoque = true;
        ASSERT_TRUE(c.Incluir());
        ecf(4, 2, "10.0.0.4");
        qputenv("KVT_PORTAO_TURNO", portoes.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv("KVT_PORTAO_TURNO");
        LojaVendaTest::TearDown();
    }
    void rodaCaixas(const char* caso)
    {
        kvt::test::rodaCaixasFilhos(QStringLiteral("DoisCaixasTurnoFilho.") + QLatin1String(caso),
                                    kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    }
};

// Till 1 (CON03) has sold up to sale 5 and till 2 (CON04) up to sale 9: the shift's closing
// record is till 2's, closed last, and the window of both tills moved to period 2.
TEST_F(DoisCaixasTurnoTest, LastOfTwoTillsClosingOneShiftWins)
{
    auto paga = [](cMovimentoVendaConveniencia l) {
        l.FormaPagamento = 1;
        return l;
    };
    grava(paga(linha(5, 1, 10)));
    auto quatro = paga(linha(9, 1, 10));
    quatro.OrigemVenda = QStringLiteral("CON04");
    grava(quatro);
    rodaCaixas("Fecha");
    const auto rs = db->AbreRecordset("SELECT [Numero do Cupom Inicial], [Numero do Cupom] FROM Fechamento_Caixa"
                                      " WHERE Empresa = 1 AND Data = ? AND Periodo = 1",
                                      {kDiaTurno});
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toInt(), 1);
    EXPECT_EQ(rs.at(0, 1).toInt(), 9);
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Fechamento_Caixa").toInt(), 1);
    EXPECT_EQ(db->ExecutaEscalar("SELECT [Periodo Inicial] FROM LiberacaoDigitacao WHERE Empresa = 1 AND [Tipo do Movimento] = 3")
                  .toString()
                  .trimmed(),
              "2");
}

// Till 1 sells 10,00 and 5,50 and cancels the sale (F12) while till 2 is recording 5,50 of the
// same second product: till 1's sale is taken back whole, till 2's item stays, to the cent.
TEST_F(DoisCaixasTurnoTest, SaleCancelledWhileAnotherTillRecordsAnItem)
{
    rodaCaixas("Cancela");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Origem da Venda] = 'CON03' AND [Cupom Cancelado] = 1"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Origem da Venda] = 'CON04' AND [Cupom Cancelado] = 0"
                    " AND [Forma de Pagamento] = 1"),
              1);
    EXPECT_EQ(valor("SELECT SUM(Valor) FROM MovimentoCaixaPista WHERE Complemento LIKE 'LUBRIFICANTES%'"), Currency::parse("5.5").value());
    EXPECT_EQ(valor("SELECT SUM([Valor Total]) FROM Movimento_Lubrificante"), Currency::parse("5.5").value());
    EXPECT_EQ(valor("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101"), Currency(50));
    EXPECT_EQ(valor("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 101"), Currency(50));
    EXPECT_EQ(valor("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 102"), Currency(49));
    EXPECT_EQ(valor("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 102"), Currency(49));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Lubrificante WHERE [Codigo do Produto2] = 102 AND [Codigo do Funcionario] = 8"), 1);
}

}  // namespace

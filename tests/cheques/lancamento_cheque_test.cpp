// The cheque's save and its forecourt cash entry as one posting: two tills saving cheques of the
// same shift at once lose no entry and each cheque keeps its own, and a program killed after any
// statement of the save leaves neither or both.

#include "cheques_fixture.h"

#include "../devices/child_process.h"
#include "cheques/movimento_cheque.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <csignal>

namespace {

using kvt::cheques::movimento_cheque;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;

constexpr int kChequesPorCaixa = 3;

// A cheque of shift 1 of 15/06/2024 typed from Novo on; account and number as given. A drawer
// known by the CPF has the bank data filled in and the cashier goes on at the cheque number.
void digitaCheque(ScreenDriver& d, const QString& cpf, const QString& conta, const QString& numero)
{
    if (d.focusedName() != QStringLiteral("txtValor")) {
        d.replace(QStringLiteral("txtDataEmissao"), QStringLiteral("15062024"));
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
        d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 - Caixa de Combustíveis"));
        d.choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
    }
    d.replace(QStringLiteral("txtValor"), QStringLiteral("100"));
    d.replace(QStringLiteral("txtDataVencimento"), QStringLiteral("15072024"));
    d.replace(QStringLiteral("txtCpfCnpj"), cpf).enter();
    if (d.focusedName() != QStringLiteral("txt_cheque")) {
        d.replace(QStringLiteral("txt_conta"), conta);
        d.replace(QStringLiteral("txt_emitente"), QStringLiteral("CLIENTE ") + conta);
    }
    d.replace(QStringLiteral("txt_cheque"), numero);
    d.replace(QStringLiteral("txt_funcionario"), QStringLiteral("7")).enter();
}

TEST(LancamentoChequeConcorrente, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    kvt::devices::dr10::reinicia();
    movimento_cheque tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    for (int i = 1; i <= kChequesPorCaixa; ++i) {
        digitaCheque(d, caixa == 1 ? QStringLiteral("52998224725") : QStringLiteral("11144477735"),
                     QString::number(caixa * 1000), QString::number(i));
        d.click(QStringLiteral("cmd_ok"));
        ASSERT_EQ(d.focusedName(), QStringLiteral("txtValor")) << "saved; the next cheque started";
    }
    d.click(QStringLiteral("cmd_cancelar"));
}

TEST_F(ChequesTest, TwoTillsSavingChequesOfOneShiftKeepEachEntry)
{
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("LancamentoChequeConcorrente.CaixaFilho"), banco);
    const int total = 2 * kChequesPorCaixa;
    EXPECT_EQ(cheques().size(), total);
    EXPECT_EQ(caixa().size(), total);
    // Each cheque carries the number of the entry of its own account and cheque number.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral(
                                     "SELECT COUNT(*) FROM Movimento_Cheque c JOIN MovimentoCaixaPista m ON m.Empresa = c.Empresa"
                                     " AND m.Data = c.[Data de Emissao] AND m.[Numero do Movimento] = c.[Numero do Movimento do Caixa]"
                                     " AND m.[Numero do Documento] = c.[Numero do Cheque]"
                                     " AND m.[Dados Interno] = 'CHPRE|@|' || c.[Numero da Conta] || '|@|'"))
                  .toInt(),
              total);
}

int gComandosAteMorte = 0;
void morreNaGravacao(bool emTransacao)
{
    if (emTransacao && --gComandosAteMorte == 0) ::raise(SIGKILL);
}

TEST_F(ChequesTest, AProgramKilledDuringTheSaveLeavesNeitherTheChequeNorItsEntryHalfWritten)
{
    int mortes = 0;
    for (int comando = 1; comando < 40; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        const int antes = int(cheques().size());
        const auto fim = kvt::test::inChild([&] {
            auto con = db.another();
            gConexao = con.get();
            movimento_cheque tela;
            tela.setUpdatesEnabled(false);
            ScreenDriver d(&tela);
            d.click(QStringLiteral("cmd_novo"));
            digitaCheque(d, QStringLiteral("52998224725"), QStringLiteral("777"), QString::number(comando));
            gComandosAteMorte = comando;
            kvt::db::cConexao::setStatementProbe(morreNaGravacao);
            d.click(QStringLiteral("cmd_ok"));
            kvt::db::cConexao::setStatementProbe(nullptr);
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        const int cheques_ = int(cheques().size());
        const int entradas = int(caixa().size());
        EXPECT_EQ(cheques_, entradas) << "a cheque without its entry, or an entry without its cheque";
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            EXPECT_EQ(cheques_, antes + 1);
            break;
        }
        ++mortes;
        EXPECT_LE(cheques_, antes + 1);
    }
    EXPECT_GT(mortes, 2);
}

}  // namespace

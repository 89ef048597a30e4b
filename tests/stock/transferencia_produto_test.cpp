// Transfers between the companies of the group: the sender's line and the receiver's type 4 entry
// line written together, both companies' stock moved in one statement each, in company order, all
// in one transaction; workstations transferring both ways at once while a third sells.

#include "entrada_fixture.h"

#include "../devices/child_process.h"
#include "platform/db/conexao.h"
#include "records/cSaidaTransferenciaProduto.h"
#include "stock/entrada_produto.h"
#include "stock/movimento_saida_transferencia_produto.h"
#include "support/caixas_filhos.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace {

using kvt::stock::movimento_saida_transferencia_produto;
using kvt::test::EntradaTest;
using kvt::test::ScreenDriver;
using Estado = kvt::shell::TelaCadastro::Estado;
namespace ui = kvt::ui;

// A new transfer typed as the clerk does: date, number, receiving company, product, quantity; Ok
// is the caller's.
void digita(ScreenDriver& d, const char* data, const char* numero, const char* empresa, int produto, const char* qtd)
{
    d.replace(QStringLiteral("msk_data_transferencia"), QString::fromLatin1(data)).enter();
    d.replace(QStringLiteral("txt_numero_documento"), QString::fromLatin1(numero)).enter();
    d.choose(QStringLiteral("dbcbo_empresa"), QString::fromLatin1(empresa));
    d.replace(QStringLiteral("txt_produto"), QString::number(produto)).tab();
    d.replace(QStringLiteral("txt_quantidade"), QString::fromLatin1(qtd));
}

class TransferenciaProduto : public EntradaTest {};

// Sent, altered to another company, deleted: both lines and both companies' stock follow, the
// sub-stocks stay, and the end is the start. The number typed "007" is the receiver's "7".
TEST_F(TransferenciaProduto, BothLinesAndBothStocksFollowEachStep)
{
    const QStringList inicio = estadoEntradas();
    movimento_saida_transferencia_produto tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento de Saida de Transferência de Produtos"));
    EXPECT_EQ(tela.dbcbo_empresa->findText(QStringLiteral("POSTO CENTRAL")), -1) << "the current company is not offered";
    d.key(Qt::Key_F2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_transferencia"));
    EXPECT_EQ(tela.txt_observacao->text(), QStringLiteral("Transferência de Produto"));
    digita(d, "14062024", "007", "POSTO NORTE", 101, "4");
    EXPECT_EQ(tela.txt_preco_custo->text(), QStringLiteral("12,00"));
    d.key(Qt::Key_F11);
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT Empresa, [Numero do Documento], [Entrou na Empresa], Quantidade, [Preco de Custo]"
                                    " FROM Saida_Transferencia_Produto")),
              QStringList{QStringLiteral("1|7|2|4|12")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Empresa, [Numero do Documento], [Tipo da Entrada], Quantidade, [Total do Custo],"
                                    " [Codigo do Fornecedor], [Codigo do Usuario], [Preco de Custo Unitario], SubEstoque,"
                                    " COALESCE(CFOP, '') FROM Entrada_Produto")),
              QStringList{QStringLiteral("2|7|4|4|48|0|3|12|1|")});
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("46"));
    EXPECT_EQ(quantidade(2, 101), QStringLiteral("34"));
    EXPECT_EQ(quantidade(1, 101, true), QStringLiteral("40")) << "sub-stocks are not touched";
    EXPECT_TRUE(cabecalhos().isEmpty()) << "a transfer writes no entry header";
    ASSERT_EQ(tela.estado(), Estado::Incluindo) << "the next line follows";
    d.key(Qt::Key_F12);

    // To company 3, which keeps no stock row: company 2 gives the 4 back, company 3 is left alone.
    d.key(Qt::Key_F3);
    d.choose(QStringLiteral("dbcbo_empresa"), QStringLiteral("POSTO SUL"));
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("6"));
    d.key(Qt::Key_F11);
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("44"));
    EXPECT_EQ(quantidade(2, 101), QStringLiteral("30"));
    EXPECT_EQ(quantidade(3, 101), QStringLiteral("none"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Empresa, [Numero do Documento], Quantidade FROM Entrada_Produto")),
              QStringList{QStringLiteral("3|7|6")});

    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(estadoEntradas(), inicio);
    EXPECT_FALSE(tela.cmd_alterar->isEnabled());
    EXPECT_TRUE(tela.cmd_novo->isEnabled());
}

// The clerk reads every caption whole, as the screen opens and with a line typed (the total shown).
TEST_F(TransferenciaProduto, EveryCaptionReadsWholeWithALineTyped)
{
    movimento_saida_transferencia_produto tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(kvt::test::rotulosCortados(&tela), QStringList());
    d.key(Qt::Key_F2);
    digita(d, "14062024", "007", "POSTO NORTE", 101, "4");
    d.tab();
    EXPECT_EQ(tela.lbl_total->text(), QStringLiteral("48,00"));
    EXPECT_EQ(kvt::test::rotulosCortados(&tela), QStringList());
    EXPECT_FALSE(kvt::test::tituloCortado(&tela));
    d.key(Qt::Key_F12);
}

// The boxes keep their widths once the product's unit and the line's total are shown beside them.
TEST_F(TransferenciaProduto, TheBoxesKeepTheirWidthsWithTheUnitAndTotalShown)
{
    movimento_saida_transferencia_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    const QStringList antes = kvt::test::largurasDosCampos(&tela);
    digita(d, "14062024", "007", "POSTO NORTE", 101, "4");
    d.tab();
    EXPECT_FALSE(tela.lbl_unidade->text().isEmpty());
    EXPECT_EQ(tela.lbl_total->text(), QStringLiteral("48,00"));
    EXPECT_EQ(kvt::test::largurasDosCampos(&tela), antes);
    d.key(Qt::Key_F12);
}

// A transfer another workstation altered since the screen showed it: its deletion is refused and
// the screen shows it as stored; deleted then, both stocks are given back what it moved.
TEST_F(TransferenciaProduto, ALineAlteredElsewhereIsRefusedAndShownAsStored)
{
    movimento_saida_transferencia_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    digita(d, "14062024", "007", "POSTO NORTE", 101, "4");
    d.key(Qt::Key_F11);
    d.key(Qt::Key_F12);
    ASSERT_EQ(tela.txt_quantidade->text(), QStringLiteral("4,00"));
    {
        auto outra = db.another();
        const kvt::test::NaOutraEstacao na(*outra);
        cSaidaTransferenciaProduto t;
        ASSERT_TRUE(t.LocalizarUltimo(1));
        const auto antiga = kvt::stock::ChaveTransferencia::de(t);
        t.Quantidade = kvt::Currency(7);
        bool ok = false;
        {
            kvt::db::Transacao tr(*outra);
            kvt::stock::GravaTransferenciaProduto(t, 3, antiga);
            ok = tr.Confirma();
        }
        ASSERT_TRUE(ok);
    }
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes)
        .expectMessage(QStringLiteral("Este registro foi alterado em outra estação."));
    d.key(Qt::Key_F4);
    EXPECT_EQ(tela.txt_quantidade->text(), QStringLiteral("7,00"));
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("43"));
    EXPECT_EQ(quantidade(2, 101), QStringLiteral("37"));
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("50"));
    EXPECT_EQ(quantidade(2, 101), QStringLiteral("30"));
}

// The receiver already holds an entry under the key: the product is refused when chosen, and a
// save the receiver's entry refuses writes nothing of the transfer.
TEST_F(TransferenciaProduto, AReceivingDuplicateRefusesTheWhole)
{
    cEntradaProduto e;
    e.Empresa = 2;
    e.DataEntrada = QDate(2024, 6, 14);
    e.CodigoProduto = 102;
    e.NumeroDocumento = QStringLiteral("7");
    e.TipoEntrada = 1;
    e.Quantidade = kvt::Currency(1);
    ASSERT_TRUE(e.Incluir());
    const QStringList antes = estadoEntradas();
    movimento_saida_transferencia_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    ui.expectMessage(QStringLiteral("Já existe movimento de entrada com este produto.\n\nMude o produto informado."));
    digita(d, "14062024", "007", "POSTO NORTE", 102, "1");
    EXPECT_TRUE(tela.txt_produto->text().isEmpty());
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Duplicidade de Registro!"));
    // The receiver's insert refused at the save: the sender's line goes back with it.
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Entrada_Produto"));
    d.replace(QStringLiteral("txt_produto"), QStringLiteral("101")).tab();
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("2"));
    ui.expectMessage(QStringLiteral("Não foi possível incluir registro de entrada."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade!"));
    EXPECT_EQ(estadoEntradas(), antes);
    d.key(Qt::Key_F12);
}

// The typing clerk saves only inside the release window's dates.
TEST_F(TransferenciaProduto, TheTypingClerksDates)
{
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = 1;
    gEmpresaFinal = 9;
    gDataInicial = QDate(2024, 6, 15);
    gDataFinal = QDate(2024, 6, 30);
    movimento_saida_transferencia_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    digita(d, "14062024", "8", "POSTO NORTE", 101, "1");
    ui.expectMessage(QStringLiteral("A data da entrada deve estar entre 15/06/2024 a 30/06/2024."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Digitação Não Autorizada!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_transferencia"));
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM Saida_Transferencia_Produto")).isEmpty());
    d.key(Qt::Key_F12);
}

// A forked child killed at each statement of a transfer's save, alter and delete leaves both
// companies as before.
TEST_F(TransferenciaProduto, AProgramKilledAtAnyStatementLeavesBothCompaniesAsBefore)
{
    MorteEmCadaComando<movimento_saida_transferencia_produto>(
        [&](Operacao op, ScreenDriver& d) {
            if (op == Novo) {
                d.key(Qt::Key_F2);
                digita(d, "14062024", "9", "POSTO NORTE", 102, "3");
            } else if (op == Altera) {
                d.key(Qt::Key_F3);
                d.choose(QStringLiteral("dbcbo_empresa"), QStringLiteral("POSTO SUL"));
                d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("5"));
            } else {
                ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
            }
        },
        [&](Operacao op) { return ui.messages().size() == (op == Exclui ? 1u : 0u) ? 0 : 3; });
    EXPECT_EQ(quantidade(1, 102), QStringLiteral("50"));
    EXPECT_EQ(quantidade(2, 102), QStringLiteral("30"));
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM Entrada_Produto")).isEmpty());
}

// Three workstations at once: the first sends 1→2, the second (at company 2) sends 2→1 the same
// product, the third sells it at company 1. All finish; the group's stock is conserved.
TEST_F(TransferenciaProduto, TransfersBothWaysWhileAThirdSellsConserveTheStock)
{
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("TransferenciaConcorrente.CaixaFilho"), banco, 3);
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("40")) << "50 - 5 x 2 sent + 5 x 1 received - 5 x 1 sold";
    EXPECT_EQ(linhas(QStringLiteral("SELECT SUM(Quantidade) FROM Estoque WHERE [Codigo do Produto2] = 101")), QStringList{QStringLiteral("75")})
        << "the group holds what it had less the sales";
    EXPECT_EQ(quantidade(2, 101), QStringLiteral("35"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Saida_Transferencia_Produto")), QStringList{QStringLiteral("10")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Entrada_Produto WHERE [Tipo da Entrada] = 4")), QStringList{QStringLiteral("10")});
}

// Two workstations meeting on the same product of the same two companies: the first (1→2) held
// inside its transaction, after its first statement, until the second (2→1) presses Ok; both
// finish and both companies hold what the two transfers say.
TEST_F(TransferenciaProduto, OneHeldInsideItsTransactionWhileTheOtherSendsBack)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    qputenv("KVT_TRANSFERENCIA_PASTA", pasta.path().toUtf8());
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("TransferenciaSegura.CaixaFilho"), banco, 2);
    qunsetenv("KVT_TRANSFERENCIA_PASTA");
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("47")) << "50 - 4 sent + 1 received";
    EXPECT_EQ(quantidade(2, 101), QStringLiteral("33")) << "30 + 4 received - 1 sent";
    EXPECT_EQ(linhas(QStringLiteral("SELECT Empresa, [Entrou na Empresa], Quantidade FROM Saida_Transferencia_Produto ORDER BY 1")),
              (QStringList{QStringLiteral("1|2|4"), QStringLiteral("2|1|1")}));
}

QString gPastaSegura;
bool esperaArquivo(const QString& nome)
{
    for (QDeadlineTimer prazo(60000); !QFileInfo::exists(gPastaSegura + u'/' + nome);) {
        if (prazo.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}
void marca(const QString& nome)
{
    QFile f(gPastaSegura + u'/' + nome);
    f.open(QIODevice::WriteOnly);
}
int gComandosSegura = 0;
void seguraNaTransacao(bool emTransacao)
{
    if (!emTransacao || ++gComandosSegura != 1) return;
    marca(QStringLiteral("segurando"));
    esperaArquivo(QStringLiteral("pronto"));
}

TEST(TransferenciaSegura, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    gPastaSegura = qEnvironmentVariable("KVT_TRANSFERENCIA_PASTA");
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    if (caixa == 2) gEmpresa = 2;
    movimento_saida_transferencia_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    digita(d, "14062024", caixa == 1 ? "301" : "302", caixa == 1 ? "POSTO NORTE" : "POSTO CENTRAL", 101, caixa == 1 ? "4" : "1");
    if (caixa == 1) {
        kvt::db::cConexao::setStatementProbe(seguraNaTransacao);
    } else {
        ASSERT_TRUE(esperaArquivo(QStringLiteral("segurando")));
        marca(QStringLiteral("pronto"));
    }
    d.key(Qt::Key_F11);
    kvt::db::cConexao::setStatementProbe(nullptr);
    ASSERT_TRUE(filho.ui.messages().empty()) << filho.ui.lastMessage().toStdString();
    d.key(Qt::Key_F12);
}

TEST(TransferenciaConcorrente, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    if (caixa == 3) {
        cEstoque e;
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(e.AtualizaEstoque(1, 101, kvt::Currency(1), false));
        return;
    }
    if (caixa == 2) gEmpresa = 2;
    movimento_saida_transferencia_produto tela;
    ScreenDriver d(&tela);
    for (int n = 1; n <= 5; ++n) {
        d.key(Qt::Key_F2);
        const QByteArray numero = QByteArray::number(caixa * 100 + n);
        digita(d, "14062024", numero.constData(), caixa == 1 ? "POSTO NORTE" : "POSTO CENTRAL", 101, caixa == 1 ? "2" : "1");
        d.key(Qt::Key_F11);
        ASSERT_TRUE(filho.ui.messages().empty()) << filho.ui.lastMessage().toStdString();
        d.key(Qt::Key_F12);
    }
}

}  // namespace

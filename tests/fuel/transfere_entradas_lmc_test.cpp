// The delivery screen's transfer into the LMC set: the deliveries alone, with its audit rows and
// its two messages, then the screen back on its last record.

#include "custo_fixture.h"

#include "fuel/mov_entrada_combustiveis.h"

#include <QPushButton>

namespace {

using kvt::fuel::mov_entrada_combustiveis;
using kvt::test::ScreenDriver;

class TransfereEntradasLmc : public kvt::test::CombustivelTest {
protected:
    static int linhas(const char* tabela)
    {
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM [") + QString::fromLatin1(tabela) + u']').toInt();
    }
    static QString conjuntoLmc()
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(linhas("Entrada_Combustivel_LMC"))
            .arg(linhas("MedicaoCombustivelLMC"))
            .arg(linhas("Movimento_Afericao_LMC"))
            .arg(linhas("Movimento_Bomba_LMC"));
    }
};

TEST_F(TransfereEntradasLmc, OnlyTheDeliveriesAreCopiedAndTheScreenShowsItsLastRecord)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    // New rows in every set of the cash desk.
    kvt::test::movimentoMaio();
    kvt::test::afericao(kvt::test::maio(2), 1, "G ", "20");
    // The inventory counted on the first is a count of the cash set, no delivery of the book.
    kvt::test::entrada(kvt::test::maio(1), "G ", "10000", "0", 1);
    mov_entrada_combustiveis tela;
    ScreenDriver d(&tela);
    ASSERT_TRUE(tela.cmd_transfere_dados_lmc->isVisible()) << "the LMC set is empty";
    ui.expectMessage(QStringLiteral("A empresa POSTO CENTRAL\nEstá com a entrada de combustível transferida para o L.M.C."));
    d.click(QStringLiteral("cmd_transfere_dados_lmc"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Transferência Concluida!"));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbInformation);
    EXPECT_EQ(conjuntoLmc(), QStringLiteral("2 0 0 0"));
    QStringList compras = situacao(QStringLiteral("Entrada_Combustivel")).split(u'\n').mid(1);
    compras.removeIf([](const QString& l) { return l.section(u'|', 2, 2) == u"1"; });
    EXPECT_EQ(situacao(QStringLiteral("Entrada_Combustivel_LMC")).split(u'\n').mid(1), compras);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_nota"))->text(), QStringLiteral("11")) << "the last record";
    EXPECT_EQ(tela.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
    EXPECT_EQ(kvt::test::linhasDe(QStringLiteral("SELECT Operacao, Observacao FROM Auditoria WHERE Operacao IN (23, 10) "
                                                 "ORDER BY Codigo")),
              QStringList({QStringLiteral("23|Transferencia Para LMC"), QStringLiteral("10|Empresa:1 A Partir de:30/04/2024")}))
        << "dated at the earliest purchase copied";

    // Nothing new: its other message, no copy audit row.
    ui.expectMessage(QStringLiteral("A empresa POSTO CENTRAL\nNão tem entrada de combustível à ser transferida para o L.M.C."));
    tela.cmd_transfere_dados_lmc->setVisible(true);
    d.click(QStringLiteral("cmd_transfere_dados_lmc"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Transferência Não Concluida!"));
    EXPECT_EQ(conjuntoLmc(), QStringLiteral("2 0 0 0"));
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 10")).toInt(), 1);
}

}  // namespace

// The sundry sales of the forecourt as the back-office clerk types them: a line's stock,
// sub-stock, replenishment and cash entry; its alteration and removal restoring exactly what was
// there; a refused posting leaving nothing; a program killed inside a posting; the lookup; the
// copy of the till's coupon sales run twice booking once.

#include "oleo_fixture.h"

#include "../devices/child_process.h"
#include "records/cAberturaCaixa.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cParametro.h"
#include "records/cTransferenciaInternaEstoque.h"
#include "stock/lancamento_oleo.h"
#include "stock/movimento_oleo_diverso.h"
#include "shell/kvt_requisicoes.h"
#include "support/caixas_filhos.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <csignal>

namespace {

using kvt::stock::movimento_oleo_diverso;
using kvt::test::OleoTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

class MovimentoOleo : public OleoTest {
protected:
    // The header of a new line walked as the clerk does: date, period, island, forecourt
    // sub-stock and cash type, the attendant's code.
    void cabecalho(ScreenDriver& d, const char* data, const char* periodo, int funcionario, const char* tipo = "2 PISTA")
    {
        d.replace(QStringLiteral("txtData"), QString::fromLatin1(data)).enter();
        d.choose(QStringLiteral("cbo_periodo"), QString::fromLatin1(periodo));
        d.choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
        d.choose(QStringLiteral("cboTipoSubEstoque"), QStringLiteral("2 PISTA"));
        d.choose(QStringLiteral("cboTipoMovimento"), QString::fromLatin1(tipo));
        d.type(QStringLiteral("txt_funcionario"), QString::number(funcionario)).enter().tab();
    }
    // The product's code and the quantity; the price comes from the stock record. Ok is the test's.
    void produto(ScreenDriver& d, int codigo, const char* quantidade)
    {
        d.replace(QStringLiteral("txt_produto"), QString::number(codigo)).tab();
        d.replace(QStringLiteral("txt_quantidade"), QString::fromLatin1(quantidade)).enter();
    }
};

// A line typed, a second one in the same cash, the first altered, both deleted: stock, sub-stock,
// replenishments and the cash entry follow each step, and the end is exactly the start.
TEST_F(MovimentoOleo, TypedAlteredAndDeletedLinesMoveStockAndCashAndRestoreExactly)
{
    const QStringList antes = estado();
    movimento_oleo_diverso tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento de Óleos/Filtros e Diversos"));
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtData"));
    EXPECT_EQ(tela.txtData->text(), QStringLiteral("14062024")) << "the day before the working date, typed over";
    EXPECT_TRUE(tela.btnTransfereVendaECF->isVisible());
    cabecalho(d, "14062024", "1", 7);
    produto(d, 101, "2");
    EXPECT_EQ(tela.txt_valor_unitario->text(), QStringLiteral("20,0000"));
    EXPECT_EQ(tela.txt_valor_total->text(), QStringLiteral("40,00"));
    d.key(Qt::Key_F11);
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("40|LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:2|LUBRI|@|2|@||111010001|311020001|2")});
    // The next line is typed at once in the same cash.
    EXPECT_EQ(tela.estado(), kvt::shell::TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(tela.txtData->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_produto"));
    produto(d, 102, "1");
    d.key(Qt::Key_F11);
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("75|LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:2|LUBRI|@|2|@||111010001|311020001|2")});
    EXPECT_EQ(tela.lblTotalVenda->text(), QStringLiteral("75,00"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque ORDER BY 1")),
              (QStringList{QStringLiteral("1|50"), QStringLiteral("101|48"), QStringLiteral("102|49")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Codigo do Produto], Quantidade, [Codigo do SubEstoque Saida] FROM TransferenciaInternaEstoque ORDER BY 1")),
              (QStringList{QStringLiteral("101|2|1"), QStringLiteral("102|1|1")}));
    d.click(QStringLiteral("cmd_cancelar"));

    // The oil line altered from 2 to 3 (40,00 to 60,00): the entry holds 95,00, typed when the
    // first was and altered now.
    cMovimentoCaixaPista antigo;
    ASSERT_TRUE(antigo.LocalizarUltimo(1));
    tela.grid_oleo->setCurrentCell(0, 0);
    d.click(QStringLiteral("grid_oleo"), 0, 6);
    EXPECT_EQ(tela.txt_produto->text(), QStringLiteral("101"));
    kvt::test::SetClock depois(2024, 6, 15, 11, 30);
    d.click(QStringLiteral("cmd_alterar"));
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("3"));
    d.key(Qt::Key_F11);
    cMovimentoCaixaPista m;
    ASSERT_TRUE(m.LocalizarUltimo(1));
    EXPECT_EQ(m.Valor, kvt::Currency(95));
    EXPECT_EQ(m.DataDigitacao, antigo.DataDigitacao);
    EXPECT_EQ(m.HoraDigitacao, antigo.HoraDigitacao);
    EXPECT_EQ(m.HoraAlteracao, QTime(11, 30));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101")), QStringList{QStringLiteral("47")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade FROM TransferenciaInternaEstoque WHERE [Codigo do Produto] = 101")),
              QStringList{QStringLiteral("3")});

    // The lookup finds the filter line; then both lines go.
    ui.expectModal(QStringLiteral("consulta_movimento_oleo"), [](QDialog* c) {
        ScreenDriver l(c);
        l.choose(QStringLiteral("cbo_campo"), QStringLiteral("Codigo do Produto2"));
        l.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("102")).enter();
        l.dblClick(QStringLiteral("MSFlexGrid1"), 0, 0);
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(tela.txt_produto->text(), QStringLiteral("102"));
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("60|LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:2|LUBRI|@|2|@||111010001|311020001|2")});
    EXPECT_EQ(tela.txt_produto->text(), QStringLiteral("101")) << "the company's last line is shown";
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(estado(), antes);
    EXPECT_FALSE(tela.cmd_alterar->isEnabled());
}

// A line another workstation altered since the screen showed it: the alteration is refused, the
// screen shows the line as stored, and an alteration from it then moves the stock once.
TEST_F(MovimentoOleo, ALineAlteredElsewhereIsRefusedAndShownAsStored)
{
    movimento_oleo_diverso tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    cabecalho(d, "14062024", "1", 7);
    produto(d, 101, "2");
    d.key(Qt::Key_F11);
    d.click(QStringLiteral("cmd_cancelar"));
    ASSERT_EQ(tela.txt_quantidade->text(), QStringLiteral("2,00"));
    {
        auto outra = db.another();
        const kvt::test::NaOutraEstacao na(*outra);
        cMovimentoLubrificante guardada;
        ASSERT_TRUE(guardada.LocalizarUltimo(1));
        kvt::stock::LancamentoOleo l;
        l.operacao = kvt::stock::OperacaoOleo::Alteracao;
        l.atual = kvt::stock::LinhaOleo::de(guardada);
        l.nova = l.atual;
        l.nova.quantidade = kvt::Currency(3);
        l.nova.valorTotal = kvt::Currency(60);
        l.codigoUsuario = gUsuario;
        const auto r = kvt::stock::LancaVendaOleo(l);
        ASSERT_TRUE(r.ok) << (r.avisos.empty() ? std::string() : r.avisos.front().texto.toStdString());
    }
    d.click(QStringLiteral("cmd_alterar"));
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("5"));
    ui.expectMessage(QStringLiteral("Este registro foi alterado em outra estação."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(tela.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
    EXPECT_EQ(tela.txt_quantidade->text(), QStringLiteral("3,00"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101")), QStringList{QStringLiteral("47")});
    const std::size_t ditas = ui.messages().size();
    d.click(QStringLiteral("cmd_alterar"));
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("5"));
    d.key(Qt::Key_F11);
    ASSERT_EQ(ui.messages().size(), ditas) << ui.lastMessage().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101")), QStringList{QStringLiteral("45")});
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("100|LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:2|LUBRI|@|2|@||111010001|311020001|2")});
    kvt::test::ConfereLivros(*db.operator->(), 1);
}

// A posting the database or the register refuses leaves the line, stock, replenishment and cash
// as they were, and says why.
TEST_F(MovimentoOleo, ARefusedPostingChangesNothing)
{
    struct Caso {
        const char* nome;
        const char* tabela;       // refused on update; null: the integration missing
        const char* mensagem;
    };
    for (const Caso& c : {Caso{"integration", nullptr, "Não existe a integração=VENDA DE LUBRIFICANTES."},
                          Caso{"sub-stock", "SubEstoque", "Não foi possível alterar o Sub-Estoque!"}}) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<kvt::test::RecusaDoBanco> recusa;
        if (c.tabela) recusa = std::make_unique<kvt::test::RecusaDoBanco>(db.con(), QString::fromLatin1(c.tabela), QStringLiteral("UPDATE"));
        else db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa"));
        const QStringList antes = estado();
        movimento_oleo_diverso tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("cmd_novo"));
        cabecalho(d, "14062024", "1", 7);
        produto(d, 101, "2");
        const size_t vistas = ui.messages().size();
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        // The integration missing and the posting refused are two boxes, each with its own title.
        if (!c.tabela) ui.expectMessage(QStringLiteral("Erro ao incluir registro!\nNão foi possível integrar com o Caixa!"));
        d.key(Qt::Key_F11);
        ASSERT_EQ(ui.messages().size(), vistas + (c.tabela ? 1 : 2));
        EXPECT_EQ(ui.messages()[vistas].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ui.messages()[vistas].title, c.tabela ? QStringLiteral("Erro de Integridade!") : QStringLiteral("Registro Inexistente"));
        if (!c.tabela) {
            EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro na Inclusão."));
            EXPECT_EQ(ui.messages().back().style, ui::vbCritical);
        }
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(tela.estado(), kvt::shell::TelaCadastro::Estado::Incluindo) << "the typed line stays on the screen";
        if (!c.tabela) integracao();
        d.click(QStringLiteral("cmd_cancelar"));
    }
}

// Two back-office workstations typing into one cash at once: each line's total reaches the one
// cash entry of the combination, none is lost.
TEST(MovimentoOleoConcorrente, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    movimento_oleo_diverso tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    d.replace(QStringLiteral("txtData"), QStringLiteral("14062024")).enter();
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    d.choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
    d.choose(QStringLiteral("cboTipoSubEstoque"), QStringLiteral("2 PISTA"));
    d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("2 PISTA"));
    d.type(QStringLiteral("txt_funcionario"), QString::number(6 + caixa)).enter();
    for (int produto : {101, 102}) {
        d.replace(QStringLiteral("txt_produto"), QString::number(produto)).tab();
        d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("1"));
        d.key(Qt::Key_F11);
        ASSERT_TRUE(filho.ui.messages().empty()) << filho.ui.lastMessage().toStdString();
    }
    d.click(QStringLiteral("cmd_cancelar")).click(QStringLiteral("cmd_sair"));
}

TEST_F(MovimentoOleo, TwoWorkstationsTypingIntoOneCashLoseNoSale)
{
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("MovimentoOleoConcorrente.CaixaFilho"), banco);
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("110|LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:2|LUBRI|@|2|@||111010001|311020001|2")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque ORDER BY 1")),
              (QStringList{QStringLiteral("1|50"), QStringLiteral("101|48"), QStringLiteral("102|48")}));
}

// Opened by the forecourt cash program for one attendant's cash: the header is the call's and
// stays locked, the cash entry carries the call's cash type, origin and user, and Cancelar ends
// the call with the end-of-request file.
TEST_F(MovimentoOleo, ACallFromTheCashProgramTypesIntoTheAttendantsCash)
{
    gString = QStringLiteral("CaixaPista|@|Incluir|@|14/06/2024|@|1|@|2|@|1|@|2|@|7|@|3|@|9|@|");
    auto tela = std::make_unique<movimento_oleo_diverso>();
    ScreenDriver d(tela.get());
    EXPECT_EQ(tela->estado(), kvt::shell::TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(tela->dtcboFuncionario->currentText(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_FALSE(tela->txtData->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_produto"));
    produto(d, 102, "1");
    d.key(Qt::Key_F11);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Valor, Origem, [Codigo do Usuario], [Tipo do Movimento] FROM MovimentoCaixaPista")),
              QStringList{QStringLiteral("35|3|9|2")});
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_FALSE(tela->isVisible()) << "Cancelar ends the call";
    EXPECT_TRUE(QFile::exists(root.local(PastaAplicativo() + QStringLiteral("Retorno_VB6_Fim.INI"))));
    // From the menu the typing clerk only browses.
    gNivelAcessoUsuario = 5;
    movimento_oleo_diverso menu;
    ScreenDriver m(&menu);
    EXPECT_FALSE(menu.cmd_novo->isEnabled());
    EXPECT_TRUE(menu.cmd_pesquisa->isEnabled());
}

// A forked child killed inside the posting's transaction leaves no part of the line.
int gComandosAteMorte = 0;
void morreNaTransacao(bool emTransacao)
{
    if (emTransacao && --gComandosAteMorte == 0) ::raise(SIGKILL);
}

TEST_F(MovimentoOleo, AProgramKilledInsideThePostingLeavesNothing)
{
    const QStringList antes = estado();
    const auto fim = kvt::test::inChild([&] {
        auto con = db.another();
        gConexao = con.get();
        movimento_oleo_diverso tela;
        tela.setUpdatesEnabled(false);
        ScreenDriver d(&tela);
        d.click(QStringLiteral("cmd_novo"));
        cabecalho(d, "14062024", "1", 7);
        produto(d, 101, "2");
        // Killed after the line, its stock and its replenishment, before its sub-stock and cash.
        gComandosAteMorte = 7;
        kvt::db::cConexao::setStatementProbe(morreNaTransacao);
        d.key(Qt::Key_F11);
        kvt::db::cConexao::setStatementProbe(nullptr);
        return 1;
    });
    EXPECT_TRUE(fim.killed);
    EXPECT_EQ(estado(), antes);
}

// The till's coupon items of a date and period, copied twice: one line per attendant and
// product with the first item's price, one replenishment; fuel and cancelled items left out; the
// second run books nothing again, a third one only the item sold since.
TEST_F(MovimentoOleo, CopyOfTheTillSalesRunTwiceBooksOnce)
{
    int ordem = 0;
    auto item = [&](int produto, const char* qtd, const char* preco, bool cancelado = false) {
        cMovimentoCupomFiscal c;
        c.Empresa = 1;
        c.CodigoEcf = 1;
        c.NumeroCupom = 500;
        c.Data = QDate(2024, 6, 14);
        c.Ordem = ++ordem;
        c.Periodo = QStringLiteral("1");
        c.TipoMovimento = QStringLiteral("2");
        c.CodigoProduto = produto;
        c.Quantidade = *kvt::Currency::parse(QString::fromLatin1(qtd));
        c.ValorUnitario = *kvt::Currency::parse(QString::fromLatin1(preco));
        c.ValorTotal = c.Quantidade * c.ValorUnitario;
        c.ItemCancelado = cancelado;
        c.Operador = 7;
        ASSERT_TRUE(c.Incluir());
    };
    item(101, "2", "20");
    item(101, "1", "21");
    item(1, "30", "6.29");
    item(102, "1", "35", true);
    movimento_oleo_diverso tela;
    ScreenDriver d(&tela);
    auto copia = [&] {
        d.click(QStringLiteral("cmd_novo"));
        d.replace(QStringLiteral("txtData"), QStringLiteral("14062024")).enter();
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
        ui.expectMessage(QStringLiteral("Será transferida a venda do ECF na data 14/06/2024\nDo período 1."), ui::vbYes)
            .expectMessage(QStringLiteral("Está com a venda de ECF transferida!"));
        d.click(QStringLiteral("btnTransfereVendaECF"));
        EXPECT_EQ(tela.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
    };
    const QStringList estoque = linhas(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque ORDER BY 1"));
    const QStringList umaVez{QStringLiteral("2024-06-14|1|1|2|2|7|101|3|61")};
    const QString linhaSql = QStringLiteral(
        "SELECT Data, Periodo, [Numero da Ilha], [Tipo do Movimento], [Codigo do Tipo do SubEstoque], [Codigo do Funcionario],"
        " [Codigo do Produto2], Quantidade, [Valor Total] FROM Movimento_Lubrificante");
    copia();
    EXPECT_EQ(linhas(linhaSql), umaVez);
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Valor Venda], [Valor Custo] FROM Movimento_Lubrificante")), QStringList{QStringLiteral("20|12")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Codigo do Produto], Quantidade FROM TransferenciaInternaEstoque")), QStringList{QStringLiteral("101|3")});
    copia();
    EXPECT_EQ(linhas(linhaSql), umaVez);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade FROM TransferenciaInternaEstoque")), QStringList{QStringLiteral("3")});
    item(101, "1", "20");
    copia();
    EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade, [Valor Total] FROM Movimento_Lubrificante")), QStringList{QStringLiteral("4|81")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade FROM TransferenciaInternaEstoque")), QStringList{QStringLiteral("4")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque ORDER BY 1")), estoque)
        << "the till moved the stock already";
    EXPECT_TRUE(caixa().isEmpty());
}

}  // namespace

namespace {

// The shop's sale lines copied the same way where the station sells at the shop: cash type 1,
// sub-stock 2, no replenishment; twice, booked once.
TEST_F(MovimentoOleo, CopyOfTheShopSalesRunTwiceBooksOnce)
{
    root.write(gArquivoIni, "[CUPOM FISCAL]\r\nTipo de Venda=CONVENIENCIA\r\n");
    db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Exclusivo Loja] = 1"));
    int ordem = 0;
    for (auto [qtd, cancelado] : {std::pair{"2", false}, std::pair{"1", false}, std::pair{"5", true}}) {
        cMovimentoVendaConveniencia v;
        v.Empresa = 1;
        v.NumeroCupom = 70;
        v.Data = QDate(2024, 6, 14);
        v.Ordem = ++ordem;
        v.Ilha = 1;
        v.OrigemVenda = QStringLiteral("CON");
        v.Periodo = QStringLiteral("1");
        v.CodigoProduto = 102;
        v.Quantidade = *kvt::Currency::parse(QString::fromLatin1(qtd));
        v.ValorUnitario = kvt::Currency(35);
        v.ValorTotal = v.Quantidade * v.ValorUnitario;
        v.CupomCancelado = cancelado;
        v.Operador = 8;
        ASSERT_TRUE(v.Incluir());
    }
    movimento_oleo_diverso tela;
    ScreenDriver d(&tela);
    for (int vez = 0; vez < 2; ++vez) {
        d.click(QStringLiteral("cmd_novo"));
        d.replace(QStringLiteral("txtData"), QStringLiteral("14062024")).enter();
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
        ui.expectMessage(QStringLiteral("Será transferida a venda de Conveniência na data 14/06/2024"), ui::vbYes)
            .expectMessage(QStringLiteral("Está com a venda de Conveniência transferida!"));
        d.click(QStringLiteral("btnTransfereVendaECF"));
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Numero da Ilha], [Tipo do Movimento], [Codigo do Tipo do SubEstoque], [Codigo do Funcionario],"
                                    " [Codigo do Produto2], Quantidade, [Valor Total] FROM Movimento_Lubrificante")),
              QStringList{QStringLiteral("1|1|2|8|102|3|105")});
    EXPECT_TRUE(linhas(QStringLiteral("SELECT Quantidade FROM TransferenciaInternaEstoque")).isEmpty());
}

}  // namespace

namespace {

// Sundry sales typed into one attendant's cash: the cash program's calls, the cash kept per
// attendant, lines sharing a replenishment.
class MovimentoOleoCaixa : public MovimentoOleo {
protected:
    static void abertura(int periodo, bool fechada)
    {
        cAberturaCaixa a;
        a.Empresa = 1;
        a.DataAbertura = QDate(2024, 6, 14);
        a.TipoCaixa = QStringLiteral("NF");
        a.Periodo = periodo;
        a.Ilha = 1;
        a.CodigoFuncionario = 7;
        a.Situacao = 2;
        a.HoraAbertura = QTime(6, 0);
        if (fechada) a.DataFechamento = QDate(2024, 6, 14);
        ASSERT_TRUE(a.Incluir());
    }
};

// Called to alter, the screen offers Alterar only; called to delete, Excluir only; neither the
// lookup nor the moves. A level-5 clerk outside the release window alters or deletes only while
// the attendant's cash of the call's own shift is open.
TEST_F(MovimentoOleoCaixa, TheCallsButtonsAreThoseOfItsModeAndTheOpenCashIsThatOfItsShift)
{
    linha(QDate(2024, 6, 14), 2, 7, 101, "2", "20");
    abertura(1, true);
    abertura(2, false);
    struct Caso {
        const char* modo;
        int nivel;
        bool alterar, excluir;
    };
    for (const Caso& c : {Caso{"Alterar", 3, true, false}, Caso{"Excluir", 3, false, true}, Caso{"Alterar", 5, true, false},
                          Caso{"Excluir", 5, false, true}}) {
        SCOPED_TRACE(std::string(c.modo) + " level " + std::to_string(c.nivel));
        gNivelAcessoUsuario = c.nivel;
        gEmpresaInicial = gEmpresaFinal = 1;
        gDataInicial = gDataFinal = QDate(2024, 6, 10);
        gPeriodoInicial = gPeriodoFinal = QStringLiteral("1");
        gString = QStringLiteral("CaixaPista|@|") + QString::fromLatin1(c.modo) +
                  QStringLiteral("|@|14/06/2024|@|2|@|2|@|1|@|2|@|7|@|3|@|9|@|");
        movimento_oleo_diverso tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(tela.txt_produto->text(), QStringLiteral("101"));
        EXPECT_EQ(tela.cmd_alterar->isEnabled(), c.alterar);
        EXPECT_EQ(tela.cmd_excluir->isEnabled(), c.excluir);
        EXPECT_FALSE(tela.cmd_pesquisa->isEnabled());
        EXPECT_FALSE(tela.cmd_novo->isEnabled());
        EXPECT_FALSE(tela.cmd_proximo->isVisible());
        // The keys follow the buttons.
        d.key(c.alterar ? Qt::Key_F4 : Qt::Key_F3).key(Qt::Key_F5);
        EXPECT_EQ(tela.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
    }
}

// With the forecourt cash kept per attendant, the clerk typing from the menu gives each attendant
// an entry of his own total; an alteration moves only that attendant's entry, to the cent.
TEST_F(MovimentoOleoCaixa, FromTheMenuEachAttendantsCashEntryHoldsHisOwnTotal)
{
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("CAIXA DE PISTA INDIVIDUAL");
    p.ValorLogico = true;
    ASSERT_TRUE(p.Incluir());
    movimento_oleo_diverso tela;
    ScreenDriver d(&tela);
    for (auto [funcionario, codigo, quantidade] : {std::tuple{7, 101, "2"}, std::tuple{8, 102, "1"}}) {
        if (tela.estado() == kvt::shell::TelaCadastro::Estado::Incluindo) d.click(QStringLiteral("cmd_cancelar"));
        d.click(QStringLiteral("cmd_novo"));
        cabecalho(d, "14062024", "1", funcionario);
        produto(d, codigo, quantidade);
        d.key(Qt::Key_F11);
        ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    }
    d.click(QStringLiteral("cmd_cancelar"));
    const QString per = QStringLiteral("|LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:2|LUBRI|@|2|@|");
    EXPECT_EQ(caixa(), (QStringList{QStringLiteral("40") + per + QStringLiteral("7|@||111010001|311020001|2"),
                                    QStringLiteral("35") + per + QStringLiteral("8|@||111010001|311020001|2")}));
    // Attendant 7's oil altered from 2 to 3,5: his entry 70,00, the other's untouched.
    d.click(QStringLiteral("cmd_novo")).click(QStringLiteral("cmd_cancelar"));
    ASSERT_TRUE(tela.cmd_primeiro->isEnabled());
    d.click(QStringLiteral("cmd_primeiro"));
    ASSERT_EQ(tela.txt_produto->text(), QStringLiteral("101"));
    d.click(QStringLiteral("cmd_alterar"));
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("3,5")).key(Qt::Key_F11);
    EXPECT_EQ(caixa(), (QStringList{QStringLiteral("35") + per + QStringLiteral("8|@||111010001|311020001|2"),
                                    QStringLiteral("70") + per + QStringLiteral("7|@||111010001|311020001|2")}));
}

// Two lines that differ only in cash type share one replenishment; one of them moved to another
// shift takes only its own share with it.
TEST_F(MovimentoOleoCaixa, ALineMovedOffASharedReplenishmentTakesOnlyItsShare)
{
    movimento_oleo_diverso tela;
    ScreenDriver d(&tela);
    for (auto [tipo, quantidade] : {std::pair{"1 LOJA", "2"}, std::pair{"2 PISTA", "3"}}) {
        if (tela.estado() == kvt::shell::TelaCadastro::Estado::Incluindo) d.click(QStringLiteral("cmd_cancelar"));
        d.click(QStringLiteral("cmd_novo"));
        cabecalho(d, "14062024", "1", 7, tipo);
        produto(d, 101, quantidade);
        d.key(Qt::Key_F11);
        ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    }
    d.click(QStringLiteral("cmd_cancelar"));
    const QString transferencias = QStringLiteral(
        "SELECT Periodo, [Codigo do Funcionario], Quantidade FROM TransferenciaInternaEstoque ORDER BY Periodo");
    ASSERT_EQ(linhas(transferencias), QStringList{QStringLiteral("1|7|5")});
    // The cash type 2 line (the one shown, typed last) moved to shift 2.
    ASSERT_EQ(tela.cboTipoMovimento->currentText(), QStringLiteral("2 PISTA"));
    d.click(QStringLiteral("cmd_alterar"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
    d.key(Qt::Key_F11);
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(linhas(transferencias), (QStringList{QStringLiteral("1|7|2"), QStringLiteral("2|7|3")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 101 AND"
                                    " [Codigo do Tipo do SubEstoque] = 2")),
              QStringList{QStringLiteral("5")});
}

}  // namespace

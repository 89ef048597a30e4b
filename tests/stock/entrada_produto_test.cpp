// Product entries as the stock clerk types them: each line moves the stock and sub-stock 1 and
// keeps its document's header (the totals of its lines, made when missing, deleted with the last
// line), in one transaction that a program killed at any statement leaves whole or absent.

#include "entrada_fixture.h"

#include "../devices/child_process.h"
#include "records/cEntradaProdutoCabecalho.h"
#include "shell/kvt_datas.h"
#include "stock/entrada_produto.h"
#include "stock/movimento_entrada_produto.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <csignal>

namespace {

using kvt::stock::movimento_entrada_produto;
using kvt::test::EntradaTest;
using kvt::test::ScreenDriver;
using Estado = kvt::shell::TelaCadastro::Estado;
namespace ui = kvt::ui;

class EntradaProduto : public EntradaTest {
protected:
    // The document fields of a first line: date, number, type, supplier; an invoice's CFOP, model
    // and series.
    void documento(ScreenDriver& d, const char* data, const char* numero, const char* tipo = "1 Normal")
    {
        d.replace(QStringLiteral("msk_data_entrada"), QString::fromLatin1(data)).enter();
        d.replace(QStringLiteral("txt_numero_documento"), QString::fromLatin1(numero)).enter();
        d.choose(QStringLiteral("cbo_tipo_entrada"), QString::fromUtf8(tipo));
        d.choose(QStringLiteral("dtcbo_fornecedor"), QStringLiteral("DISTRIBUIDORA SUL"));
        if (QString::fromUtf8(tipo) != u"1 Normal") return;
        d.replace(QStringLiteral("txt_cfop"), QStringLiteral("1102"));
        d.replace(QStringLiteral("txt_modelo"), QStringLiteral("55"));
        d.replace(QStringLiteral("txt_serie"), QStringLiteral("1"));
    }
    // The product's code and the quantity; the cost comes from the product. Ok is the test's.
    void produto(ScreenDriver& d, int codigo, const char* quantidade)
    {
        d.replace(QStringLiteral("txt_produto"), QString::number(codigo)).tab();
        d.replace(QStringLiteral("txt_quantidade"), QString::fromLatin1(quantidade));
    }
    void entrada(const char* data, int produto, const char* documento, int tipo, const char* qtd, int empresa = 1)
    {
        cEntradaProduto e;
        e.Empresa = empresa;
        e.DataEntrada = LeData(QString::fromLatin1(data));
        e.CodigoProduto = produto;
        e.NumeroDocumento = QString::fromLatin1(documento);
        e.TipoEntrada = tipo;
        e.Quantidade = *kvt::Currency::parse(QString::fromLatin1(qtd));
        e.PrecoCusto = kvt::Currency(12);
        e.TotalCusto = e.Quantidade * e.PrecoCusto;
        e.CodigoFornecedor = tipo == 4 ? 0 : 5;
        e.SubEstoque = 1;
        e.DataDigitacao = e.DataEntrada;
        if (tipo == 1) {
            e.CFOP = QStringLiteral("1102");
            e.Modelo = QStringLiteral("55");
            e.Serie = QStringLiteral("1");
        }
        ASSERT_TRUE(e.Incluir());
    }
};

// A document of two lines typed as a run, a second document in the same run, a line altered to
// another product and quantity, and lines deleted: stock, sub-stock 1 and both headers follow.
TEST_F(EntradaProduto, LinesMoveTheStockAndEveryDocumentKeepsItsHeader)
{
    const QStringList inicio = estadoEntradas();
    movimento_entrada_produto tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento de Entrada de Produtos"));
    d.key(Qt::Key_F2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_entrada"));
    EXPECT_EQ(tela.msk_data_entrada->text(), QStringLiteral("15/06/2024")) << "the working date offered";
    EXPECT_EQ(tela.cbo_tipo_entrada->currentText(), QStringLiteral("1 Normal"));
    documento(d, "14062024", "NF100");
    produto(d, 101, "5");
    EXPECT_EQ(tela.txt_preco_custo->text(), QStringLiteral("12,0000"));
    // F11 with the focus still in the quantity: its LostFocus computes the total first.
    d.key(Qt::Key_F11);
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("55"));
    EXPECT_EQ(quantidade(1, 101, true), QStringLiteral("45"));
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("NF100|2024-06-14|5|1|60|60")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Codigo do Usuario], [Preco de Custo Unitario], SubEstoque, [Data da Digitacao]"
                                    " FROM Entrada_Produto")),
              QStringList{QStringLiteral("3|12|1|2024-06-15")});
    // The next line of the document follows at once.
    ASSERT_EQ(tela.estado(), Estado::Incluindo);
    EXPECT_EQ(tela.txt_numero_documento->text(), QStringLiteral("NF100"));
    produto(d, 102, "2");
    d.key(Qt::Key_F11);
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("NF100|2024-06-14|5|1|100|100")});
    EXPECT_EQ(tela.grid_oleo->rowCount(), 2);
    // A second document in the same run gets its own header.
    d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("NF101"));
    produto(d, 101, "1");
    d.key(Qt::Key_F11);
    EXPECT_EQ(cabecalhos(), (QStringList{QStringLiteral("NF100|2024-06-14|5|1|100|100"), QStringLiteral("NF101|2024-06-14|5|1|12|12")}));
    d.key(Qt::Key_F12);

    // The line of 101 (5) in NF100 altered to 103 (3): 101 back, 103 up, the header's total too.
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(tela.estado(), Estado::Navegando);
    d.key(Qt::Key_F7);
    EXPECT_EQ(tela.txt_numero_documento->text(), QStringLiteral("NF100"));
    EXPECT_EQ(tela.txt_produto->text(), QStringLiteral("101"));
    d.key(Qt::Key_F3);
    d.replace(QStringLiteral("txt_produto"), QStringLiteral("103")).tab();
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("3"));
    d.key(Qt::Key_F11);
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("51"));
    EXPECT_EQ(quantidade(1, 103), QStringLiteral("53"));
    EXPECT_EQ(quantidade(1, 103, true), QStringLiteral("43"));
    EXPECT_EQ(cabecalhos(), (QStringList{QStringLiteral("NF100|2024-06-14|5|1|64|64"), QStringLiteral("NF101|2024-06-14|5|1|12|12")}));

    // Deleting one of NF100's two lines keeps its header; the last one takes it away.
    for (int vez = 0; vez < 2; ++vez) {
        tela.grid_oleo->setCurrentCell(0, 0);
        d.dblClick(QStringLiteral("grid_oleo"), 0, 0);
        EXPECT_EQ(tela.txt_numero_documento->text(), QStringLiteral("NF100"));
        ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
        d.key(Qt::Key_F4);
        if (vez == 0) EXPECT_EQ(cabecalhos(), (QStringList{QStringLiteral("NF100|2024-06-14|5|1|24|24"), QStringLiteral("NF101|2024-06-14|5|1|12|12")}));
    }
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("NF101|2024-06-14|5|1|12|12")});
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(estadoEntradas(), inicio);
    EXPECT_FALSE(tela.cmd_alterar->isEnabled());
}

// A stock adjustment lowers the stock by a negative quantity; a count of 0 leaves it.
// The boxes keep their widths once the product's unit and the line's total are shown beside them.
TEST_F(EntradaProduto, TheBoxesKeepTheirWidthsWithTheUnitAndTotalShown)
{
    movimento_entrada_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    const QStringList antes = kvt::test::largurasDosCampos(&tela);
    documento(d, "14062024", "NF100");
    produto(d, 101, "5");
    d.tab();
    EXPECT_FALSE(tela.lbl_unidade->text().isEmpty());
    EXPECT_EQ(tela.txt_preco_total->text(), QStringLiteral("60,00"));
    EXPECT_EQ(kvt::test::largurasDosCampos(&tela), antes);
    d.key(Qt::Key_F12);
}

TEST_F(EntradaProduto, AnAdjustmentMayLowerTheStock)
{
    movimento_entrada_produto tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    documento(d, "14062024", "AJ1", "2 Acerto de Estoque");
    produto(d, 101, "-4");
    d.key(Qt::Key_F11);
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(quantidade(1, 101), QStringLiteral("46"));
    EXPECT_EQ(quantidade(1, 101, true), QStringLiteral("36"));
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("AJ1|2024-06-14|5|2|-48|-48")});
    produto(d, 102, "0");
    d.key(Qt::Key_F11);
    ASSERT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(quantidade(1, 102), QStringLiteral("50"));
    // A normal entry refuses a quantity of 0.
    d.key(Qt::Key_F12);
    d.key(Qt::Key_F2);
    d.choose(QStringLiteral("cbo_tipo_entrada"), QStringLiteral("1 Normal"));
    produto(d, 103, "0");
    ui.expectMessage(QStringLiteral("Informe a quantidade."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_quantidade"));
    d.key(Qt::Key_F12);
}

// A transfer line received from another company is the transfer screen's: neither its buttons
// nor their keys change it. A typing clerk may not save one, nor touch another company's lines.
TEST_F(EntradaProduto, TransferLinesAndTheTypingClerksLimits)
{
    entrada("14/06/2024", 101, "77", 4, "3");
    const QStringList antes = estadoEntradas();
    {
        movimento_entrada_produto tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(tela.cbo_tipo_entrada->currentText(), QStringLiteral("4 Transferência"));
        EXPECT_FALSE(tela.cmd_alterar->isEnabled());
        EXPECT_FALSE(tela.cmd_excluir->isEnabled());
        d.key(Qt::Key_F3).key(Qt::Key_F4);
        EXPECT_EQ(tela.estado(), Estado::Navegando);
        EXPECT_EQ(estadoEntradas(), antes);
    }
    entrada("13/06/2024", 102, "NF9", 1, "1");
    const QStringList comNF9 = estadoEntradas();
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = 2;
    gEmpresaFinal = 3;
    movimento_entrada_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F7);
    EXPECT_EQ(tela.txt_numero_documento->text(), QStringLiteral("NF9"));
    EXPECT_FALSE(tela.cmd_alterar->isEnabled()) << "company 1 lies outside the clerk's companies";
    gEmpresaInicial = 1;
    d.key(Qt::Key_F7);
    EXPECT_TRUE(tela.cmd_alterar->isEnabled());
    d.key(Qt::Key_F2);
    documento(d, "14062024", "NF200", "4 Transferência");
    produto(d, 103, "1");
    ui.expectMessage(QStringLiteral("O tipo de entrada não pode ser 4."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Digitação Não Autorizada!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_tipo_entrada"));
    d.key(Qt::Key_F12);
    EXPECT_EQ(estadoEntradas(), comNF9);
}

// A Yes to the cost question is written in the save's transaction: a refused insert keeps the
// product's cost as it was. A Yes with the line saved stamps it.
TEST_F(EntradaProduto, TheCostAnswerIsWrittenWithTheLineOrNotAtAll)
{
    const QStringList antes = estadoEntradas();
    movimento_entrada_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    documento(d, "14062024", "NF300");
    d.replace(QStringLiteral("txt_produto"), QStringLiteral("101")).tab();
    d.replace(QStringLiteral("txt_preco_custo"), QStringLiteral("13,5")).enter();
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("2"));
    {
        kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Entrada_Produto"));
        ui.expectMessage(QStringLiteral("O preço de custo informado nesta nota é: 13,5000\n\r\nE o preço de custo no cadastro do produto é: 12,0000"),
                         ui::vbYes)
            .expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
        d.key(Qt::Key_F11);
        EXPECT_EQ(estadoEntradas(), antes);
        EXPECT_EQ(tela.estado(), Estado::Incluindo) << "the typed line stays";
    }
    ui.expectMessage(QStringLiteral("Deseja alterar o preço de custo no cadastro de produtos?"), ui::vbYes);
    d.key(Qt::Key_F11);
    EXPECT_EQ(linhas(QStringLiteral("SELECT [Preco de Custo] FROM Produto WHERE Codigo = 101")), QStringList{QStringLiteral("13.5")});
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("NF300|2024-06-14|5|1|27|27")});
    d.key(Qt::Key_F12);
}

// The posting's statements are a fixed count: the line, stock, sub-stock, the header's sum and
// its update (and its insert for a document's first line).
TEST_F(EntradaProduto, ASaveRunsAFixedCountOfStatements)
{
    auto grava = [&](int produto, const char* doc) {
        cEntradaProduto e;
        e.Empresa = 1;
        e.DataEntrada = QDate(2024, 6, 14);
        e.CodigoProduto = produto;
        e.NumeroDocumento = QString::fromLatin1(doc);
        e.TipoEntrada = 1;
        e.Quantidade = kvt::Currency(1);
        e.PrecoCusto = e.TotalCusto = kvt::Currency(12);
        e.CodigoFornecedor = 5;
        db->resetStatementCount();
        EXPECT_TRUE(kvt::stock::GravaEntradaProduto(e, std::nullopt, std::nullopt));
        return db->statementCount();
    };
    EXPECT_EQ(grava(101, "NF1"), 6);
    EXPECT_EQ(grava(102, "NF1"), 5);
}

TEST_F(EntradaProduto, AProgramKilledAtAnyStatementLeavesAllAsBefore)
{
    entrada("14/06/2024", 101, "NF5", 1, "2");
    entrada("14/06/2024", 102, "NF5", 1, "1");
    kvt::stock::AjustaCabecalhoEntrada(1, QDate(2024, 6, 14), QStringLiteral("NF5"), nullptr);
    MorteEmCadaComando<movimento_entrada_produto>(
        [&](Operacao op, ScreenDriver& d) {
            if (op == Novo) {
                d.key(Qt::Key_F2);
                documento(d, "14062024", "NF6");
                produto(d, 103, "4");
            } else {
                d.key(Qt::Key_F7);   // 101 of NF5
                if (op == Altera) {
                    d.key(Qt::Key_F3);
                    d.replace(QStringLiteral("txt_produto"), QStringLiteral("103")).tab();
                    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("7"));
                } else {
                    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
                }
            }
        },
        [](Operacao) { return 0; });
    EXPECT_EQ(cabecalhos(), (QStringList{QStringLiteral("NF5|2024-06-14|5|1|56|56"), QStringLiteral("NF6|2024-06-14|5|1|32|32")}));
}

// A supplier's invoice is typed with its CFOP, model and series: refused without them, stored on
// the line and on the document's header, kept for the document's next line and shown again. An
// adjustment needs none.
TEST_F(EntradaProduto, AnInvoiceNamesItsCfopModelAndSeries)
{
    movimento_entrada_produto tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    documento(d, "14062024", "NF700");
    struct Caso {
        const char* cfop;
        const char* modelo;
        const char* serie;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"", "55", "1", "Informe o CFOP da Nota Fiscal (4 dígitos).", "txt_cfop"},
        {"110", "55", "1", "Informe o CFOP da Nota Fiscal (4 dígitos).", "txt_cfop"},
        {"1102", "", "1", "Informe o Modelo da Nota Fiscal.", "txt_modelo"},
        {"1102", "5A", "1", "Informe o Modelo da Nota Fiscal.", "txt_modelo"},
        {"1102", "55", " ", "Informe a série da Nota Fiscal.", "txt_serie"},
    };
    for (const auto& c : casos) {
        d.replace(QStringLiteral("txt_cfop"), QString::fromLatin1(c.cfop));
        d.replace(QStringLiteral("txt_modelo"), QString::fromLatin1(c.modelo));
        d.replace(QStringLiteral("txt_serie"), QString::fromLatin1(c.serie));
        produto(d, 101, "1");
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.key(Qt::Key_F11);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco)) << c.mensagem;
        EXPECT_EQ(tela.estado(), Estado::Incluindo);
    }
    EXPECT_TRUE(linhas(QStringLiteral("SELECT CFOP FROM Entrada_Produto")).isEmpty());
    d.replace(QStringLiteral("txt_cfop"), QStringLiteral("1.102"));
    d.replace(QStringLiteral("txt_modelo"), QStringLiteral("55"));
    d.replace(QStringLiteral("txt_serie"), QStringLiteral("u"));
    produto(d, 101, "1");
    d.key(Qt::Key_F11);
    ASSERT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Entrada_Produto")), QStringList{"1"}) << ui.lastMessage().toStdString();
    EXPECT_EQ(tela.txt_cfop->text(), QStringLiteral("1102")) << "the next line of the document keeps them";
    produto(d, 102, "1");
    d.key(Qt::Key_F11);
    d.key(Qt::Key_F12);
    const QString esperado = QStringLiteral("1102|55|U");
    EXPECT_EQ(linhas(QStringLiteral("SELECT CFOP, Modelo, Serie FROM Entrada_Produto ORDER BY [Codigo do Produto]")),
              (QStringList{esperado, esperado}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT CFOP, Modelo, Serie FROM EntradaProdutoCabecalho")), QStringList{esperado});
    d.key(Qt::Key_F7);
    EXPECT_EQ(tela.txt_cfop->text() + u'|' + tela.txt_modelo->text() + u'|' + tela.txt_serie->text(), esperado);

    // An adjustment is no invoice.
    d.key(Qt::Key_F2);
    documento(d, "14062024", "AJ1", "2 Acerto de Estoque");
    for (const char* c : {"txt_cfop", "txt_modelo", "txt_serie"}) d.replace(QString::fromLatin1(c), QString());
    produto(d, 103, "1");
    d.key(Qt::Key_F11);
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Entrada_Produto WHERE [Numero do Documento] = 'AJ1'")), QStringList{"1"});
    d.key(Qt::Key_F12);
}

}  // namespace

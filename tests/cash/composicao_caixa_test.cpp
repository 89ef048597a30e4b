// The shift cash composition played as the cashier plays it at the end of a shift: the next shift
// proposed, the lines filled from what the other screens recorded, the amounts typed in the grid,
// the posting to the cash book on Ok, a change and a deletion taking their old entries back, two
// tills composing their shifts at once and a program killed in the middle of the posting.

#include "caixa_fixture.h"
#include "support/livros.h"

#include "../devices/child_process.h"
#include "cash/movimento_composicao_caixa.h"
#include "cash/telas_caixa.h"
#include "cash/totais_composicao.h"
#include "records/cComposicaoCaixa.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <csignal>

namespace {

using kvt::Currency;
using kvt::cash::movimento_composicao_caixa;
using kvt::test::CaixaTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

const QDate kOntem(2024, 6, 14);

Currency valor(const char* texto) { return *Currency::parse(QString::fromLatin1(texto)); }

// The kinds of line of the station, the integrations of the posted ones (the cash expenses have
// none) and two attendants; what the other screens recorded for yesterday's first shift.
void estacao()
{
    struct Tipo {
        int codigo;
        const char* nome;
        const char* configuracao;
        bool ativo;
    };
    const Tipo tipos[] = {{1, "DINHEIRO", "", true},          {2, "MOEDAS", "", true},
                          {3, "CHEQUE A VISTA", "CHVIS", true}, {4, "CARTAO VISA", "CAR01", true},
                          {5, "NOTAS A PRAZO", "NOTAA", true},  {6, "DESPESA EM DINHEIRO", "DESPC", true},
                          {7, "AFERICAO", "AFERI", true},       {8, "FALTA DE CAIXA", "FALCX", true},
                          {9, "SOBRA DE CAIXA", "SOBCX", false}};
    for (const Tipo& t : tipos) {
        cComposicaoCaixa k;
        k.Codigo = t.codigo;
        k.Nome = QString::fromLatin1(t.nome);
        k.Configuracao = QString::fromLatin1(t.configuracao);
        k.Ordem = t.codigo;
        k.Ativo = t.ativo;
        ASSERT_TRUE(k.Incluir());
    }
    for (const char* nome : {"COMPOSICAO CAIXA-MOEDA", "COMPOSICAO CAIXA-CHEQUE A VISTA", "VENDA DE COMBUSTIVEIS",
                             "VENDA DE LUBRIFICANTES"}) {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QString::fromLatin1(nome);
        i.NumeroContaDebito = QStringLiteral("111010001");
        i.NumeroContaCredito = QString::fromLatin1(qstrncmp(nome, "VENDA", 5) == 0 ? "311010001" : "112010001");
        i.CodigoLancamentoPadrao = 7;
        ASSERT_TRUE(i.Incluir());
    }
    for (auto [codigo, nome, situacao] : {std::tuple{1, "ANA", "A"}, std::tuple{2, "BRUNO", "A"}, std::tuple{3, "CAIO", "I"}}) {
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = QString::fromLatin1(nome);
        f.Situacao = QString::fromLatin1(situacao);
        f.Periodo = 1;
        ASSERT_TRUE(f.Incluir());
    }
    cMovimentoCartaoCredito cartao;
    for (auto [numero, codigo, v] : {std::tuple{1, 1, "120"}, std::tuple{2, 2, "50"}}) {
        cartao.Limpar();
        cartao.Empresa = 1;
        cartao.DataEmissao = kOntem;
        cartao.Periodo = QStringLiteral("1");
        cartao.TipoMovimento = QStringLiteral("1");
        cartao.NumeroLancamento = numero;
        cartao.CodigoCartao = codigo;
        cartao.Valor = valor(v);
        ASSERT_TRUE(cartao.Incluir());
    }
    cMovimentoCheque cheque;
    cheque.Empresa = 1;
    cheque.DataEmissao = cheque.DataVencimento = kOntem;
    cheque.NumeroConta = QStringLiteral("123");
    cheque.NumeroCheque = QStringLiteral("1");
    cheque.Periodo = QStringLiteral("1");
    cheque.TipoMovimento = QStringLiteral("1");
    cheque.Valor = valor("80");
    ASSERT_TRUE(cheque.Incluir());
    cMovimentoNotaAbastecimento nota;
    nota.Empresa = 1;
    nota.CodigoCliente = 7;
    nota.DataAbastecimento = kOntem;
    nota.NumeroNota = 55;
    nota.Periodo = QStringLiteral("1");
    nota.TipoMovimento = QStringLiteral("1");
    nota.ValorTotal = valor("60.5");
    ASSERT_TRUE(nota.Incluir());
    cMovimentoDespesaCaixa despesa;
    despesa.Empresa = 1;
    despesa.Registro = 1;
    despesa.DataMovimento = kOntem;
    despesa.Periodo = 1;
    despesa.TipoMovimento = 1;
    despesa.Valor = valor("30");
    ASSERT_TRUE(despesa.Incluir());
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    cMovimentoAfericao afericao;
    afericao.Empresa = 1;
    afericao.Data = kOntem;
    afericao.Periodo = 1;
    afericao.CodigoBomba = 1;
    afericao.ValorTotal = valor("20");
    ASSERT_TRUE(afericao.Incluir());
    for (auto [ilha, v] : {std::pair{1, "15"}, std::pair{2, "7"}}) {
        cMovimentoFaltaCaixa falta;
        falta.Empresa = 1;
        falta.Data = kOntem;
        falta.Periodo = QStringLiteral("1");
        falta.CodigoFuncionario = ilha;
        falta.TipoMovimento = QStringLiteral("F");
        falta.NumeroIlha = ilha;
        falta.Valor = valor(v);
        ASSERT_TRUE(falta.Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
}

// The fuel the pumps sold at a shift (a workstation with an ECF reads the fiscal set of tables).
void vendas(int periodo, const char* gasolina, const char* diesel, const char* tabela = "Movimento_Bomba_Cupom")
{
    cMovimentoBomba b;
    b.setTabela(QString::fromLatin1(tabela));
    int bico = 0;
    for (auto [codigo, litros, preco] : {std::tuple{"G ", gasolina, "5.89"}, std::tuple{"D ", diesel, "5.79"}}) {
        b.Limpar();
        b.Empresa = 1;
        b.Data = kOntem;
        b.Periodo = periodo;
        b.CodigoBomba = ++bico;
        b.SubCaixa = 1;
        b.QuantidadeSaida = valor(litros);
        b.PrecoVenda = valor(preco);
        b.TipoCombustivel = QString::fromLatin1(codigo);
        ASSERT_TRUE(b.Incluir());
    }
}

// A stored line of employee 1 on island 1, as another workstation left it, posted.
void guardaLinha(const QDate& data, int periodo, int tipo, int composicao, const char* v)
{
    cMovimentoComposicaoCaixa m;
    m.Empresa = 1;
    m.Data = data;
    m.Periodo = periodo;
    m.NumeroIlha = 1;
    m.TipoMovimento = tipo;
    m.CodigoFuncionario = 1;
    m.CodigoComposicao = composicao;
    m.Valor = valor(v);
    ASSERT_TRUE(m.Incluir());
    kvt::test::LancaOrigensSemLancamento(*gConexao);
}

class ComposicaoCaixa : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        planoDeContas();
        estacao();
        vendas(1, "100", "50");
        kvt::cash::registraTelasCaixa();
    }
    // Novo, then the island and the employee typed as the cashier walks them with Enter; the
    // shift proposed is kept.
    static void novo(ScreenDriver& d, const char* ilha, const char* funcionario, const char* periodo = nullptr,
                     const char* tipo = nullptr)
    {
        d.click(QStringLiteral("cmd_novo"));
        if (periodo) d.choose(QStringLiteral("cbo_periodo"), QString::fromLatin1(periodo));
        d.focus(QStringLiteral("txt_numero_ilha")).typeHere(QString::fromLatin1(ilha)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_tipo_movimento"));
        if (tipo) d.choose(QStringLiteral("cbo_tipo_movimento"), QString::fromUtf8(tipo));
        d.enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
        d.typeHere(QString::fromLatin1(funcionario)).enter();
    }
    // An amount typed on the cell of a row, as the cashier types it over the cell.
    static void digitaValor(ScreenDriver& d, int linha, const char* texto)
    {
        d.click(QStringLiteral("fgd_composicao_caixa"), linha, 2);
        d.typeHere(QString::fromLatin1(texto)).enter();
    }
    static QTableWidget* grade(const ScreenDriver& d) { return d.get<QTableWidget>(QStringLiteral("fgd_composicao_caixa")); }
    static QString celula(const ScreenDriver& d, int linha, int coluna)
    {
        const QTableWidgetItem* i = grade(d)->item(linha, coluna);
        return i ? i->text() : QString();
    }
    static QString total(const ScreenDriver& d) { return d.get<QLabel>(QStringLiteral("lbl_total"))->text(); }
    // "dd/MM|shift|island|type|kind|value|entry" of company 1's stored lines in key order.
    QStringList linhas()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, Periodo, [Numero da Ilha], [Tipo do Movimento], [Codigo da Composicao], Valor,"
            " [Numero do Movimento do Caixa], [Codigo do Funcionario] FROM Movimento_Composicao_Caixa WHERE Empresa = 1"
            " ORDER BY Data, Periodo, [Numero da Ilha], [Tipo do Movimento], [Codigo da Composicao]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toString() + u'|' + rs.at(r, 3).toString() + u'|' + rs.at(r, 4).toString() + u'|' +
                       rs.at(r, 5).toCurrency().toPlainString() + u'|' + rs.at(r, 6).toString();
        return out;
    }
    // "number|value|credit|complement" of the cash book's automatic entries.
    QStringList lancamentos()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT [Numero do Movimento], Valor, [Numero da Conta Credito], Complemento FROM Movimento_Caixa"
            " WHERE Empresa = 1 AND [Codigo do Tipo de Movimento] = 2 ORDER BY [Numero do Movimento]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toCurrency().toPlainString() + u'|' + rs.at(r, 2).toString() +
                       u'|' + rs.at(r, 3).toString();
        return out;
    }
};

TEST_F(ComposicaoCaixa, ANewShiftIsFilledFromTheOtherScreensAndPostedToTheCashBookOnOk)
{
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento da Composicao do Caixa"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_FALSE(tela.cmd_alterar->isEnabled()) << "no composition yet";
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data")) << "nothing composed: the date is asked";
    EXPECT_EQ(tela.msk_data->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(tela.cbo_periodo->currentText(), QStringLiteral("1"));
    EXPECT_EQ(tela.cbo_tipo_movimento->currentText(), QStringLiteral("1 Caixa de combustíveis"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
    d.enter().typeHere(QStringLiteral("1")).enter().enter();
    // The code of an inactive attendant is refused; the list fills the lines once chosen.
    ui.expectMessage(QStringLiteral("O funcionário CAIO está inativo."));
    d.typeHere(QStringLiteral("3")).enter();
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Aviso de Verificação!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    EXPECT_EQ(celula(d, 0, 0), QString()) << "nothing filled yet";
    d.replace(QStringLiteral("txt_funcionario"), QStringLiteral("1")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
    EXPECT_EQ(tela.dtcboFuncionario->currentText(), QStringLiteral("ANA"));
    // One line per active kind in its order, with what the shift recorded: the card of code 1 only,
    // island 1's shortage only; the lines of no source at 0.
    const char* propostos[][3] = {{"1", "DINHEIRO", "0,00"},        {"2", "MOEDAS", "0,00"},
                                  {"3", "CHEQUE A VISTA", "80,00"}, {"4", "CARTAO VISA", "120,00"},
                                  {"5", "NOTAS A PRAZO", "60,50"},  {"6", "DESPESA EM DINHEIRO", "30,00"},
                                  {"7", "AFERICAO", "20,00"},       {"8", "FALTA DE CAIXA", "15,00"}};
    ASSERT_EQ(grade(d)->rowCount(), 9) << "the lines and the spare row";
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(celula(d, r, c), QString::fromLatin1(propostos[r][c])) << r << ',' << c;
    EXPECT_EQ(total(d), QStringLiteral("325,50"));
    digitaValor(d, 0, "1250");
    EXPECT_EQ(celula(d, 0, 2), QStringLiteral("1.250,00"));
    EXPECT_EQ(grade(d)->currentRow(), 1) << "on to the next line's amount";
    d.typeHere(QStringLiteral("12.5")).enter();
    EXPECT_EQ(celula(d, 1, 2), QStringLiteral("12,50"));
    EXPECT_EQ(total(d), QStringLiteral("1.588,00"));

    // The cash expenses have no integration: told once the posting is over, the rest posted.
    ui.expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Registro Inexistente"));
    EXPECT_EQ(lancamentos(), (QStringList{QStringLiteral("1|1250|311010001|DINHEIRO Caixa de combustíveis - Per.1"),
                                          QStringLiteral("2|12.5|112010001|MOEDA Caixa de combustíveis - Per.1"),
                                          QStringLiteral("3|80|112010001|CHEQUE A VISTA Caixa de combustíveis - Per.1"),
                                          QStringLiteral("4|289.5|311010001|DIESEL Caixa de combustíveis - Per.1"),
                                          QStringLiteral("5|589|311010001|GASOLINA Caixa de combustíveis - Per.1")}));
    EXPECT_EQ(caixa().first(), QStringLiteral("14/06|1|1250|111010001|311010001|7|2|1|3")) << "automatic, in the cash flow";
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Caixa WHERE [Numero do Documento] <> ''")).toInt(), 0);
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("14/06|1|1|1|1|1250|1"), QStringLiteral("14/06|1|1|1|2|12.5|2"),
                                     QStringLiteral("14/06|1|1|1|3|80|3"), QStringLiteral("14/06|1|1|1|4|120|0"),
                                     QStringLiteral("14/06|1|1|1|5|60.5|0"), QStringLiteral("14/06|1|1|1|6|30|0"),
                                     QStringLiteral("14/06|1|1|1|7|20|0"), QStringLiteral("14/06|1|1|1|8|15|0")}));
    EXPECT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Navegando);
    EXPECT_EQ(celula(d, 2, 3), QStringLiteral("3")) << "the entry shown on its line";
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_TRUE(tela.cmd_alterar->isEnabled());

    // The same shift cannot be composed twice.
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(tela.cbo_tipo_movimento->currentText(), QStringLiteral("2 Caixa de óleo/diversos"));
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis"));
    d.focus(QStringLiteral("txt_numero_ilha")).typeHere(QStringLiteral("1"));
    d.focus(QStringLiteral("txt_funcionario")).typeHere(QStringLiteral("2")).enter();
    ui.expectMessage(QStringLiteral("Composição de caixa já cadastrada!"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(lancamentos().size(), 5);
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(tela.txt_funcionario->text(), QStringLiteral("1")) << "back on the stored composition";
}

// The at-sight cheque line adds the cheques of their own screen to those typed as at sight with
// the post-dated ones, for the shift and cash type only.
TEST_F(ComposicaoCaixa, TheAtSightChequeLineAddsBothKindsOfTheShift)
{
    cMovimentoChequeAvista avista;
    for (auto [periodo, v] : {std::pair{"1", "20"}, std::pair{"2", "7"}}) {
        avista.Limpar();
        avista.Empresa = 1;
        avista.DataEmissao = kOntem;
        avista.Periodo = QString::fromLatin1(periodo);
        avista.TipoMovimento = QStringLiteral("1");
        avista.Valor = valor(v);
        ASSERT_TRUE(avista.Incluir());
    }
    EXPECT_EQ(kvt::cash::BuscaChequeAvista({kOntem, 1, 1, 1}), valor("100"));
    EXPECT_EQ(kvt::cash::BuscaChequeAvista({kOntem, 2, 1, 1}), valor("7"));
    EXPECT_EQ(kvt::cash::BuscaChequeAvista({kOntem, 1, 1, 2}), valor("0"));
}

TEST_F(ComposicaoCaixa, NovoProposesTheShiftAfterTheLastComposition)
{
    struct Caso {
        int periodos;
        int periodo, tipo;                 // the last composition
        const char* data;                  // proposed
        int periodoProposto, tipoProposto;
    };
    const Caso casos[] = {
        {3, 1, 1, "14/06/2024", 1, 2}, {3, 1, 2, "14/06/2024", 2, 1}, {3, 3, 2, "15/06/2024", 1, 1},
        {3, 2, 3, "14/06/2024", 2, 1}, {4, 3, 2, "14/06/2024", 4, 2}, {1, 1, 2, "15/06/2024", 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.periodos) + " shifts, last " + std::to_string(c.periodo) + "/" + std::to_string(c.tipo));
        // The compositions deleted with their entries, as the screen deletes them.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Caixa WHERE [Numero do Movimento] IN"
                                      " (SELECT [Numero do Movimento do Caixa] FROM Movimento_Composicao_Caixa)"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Composicao_Caixa"));
        db->ExecutaSQL(QStringLiteral("UPDATE Configuracao SET [Quantidade de Periodos] = ? WHERE Empresa = 1"), {c.periodos});
        guardaLinha(kOntem, c.periodo, c.tipo, 1, "10");
        movimento_composicao_caixa tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("cmd_novo"));
        EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
        EXPECT_EQ(tela.msk_data->text(), QString::fromLatin1(c.data));
        EXPECT_EQ(tela.cbo_periodo->currentData().toInt(), c.periodoProposto);
        EXPECT_EQ(tela.cbo_tipo_movimento->currentData().toInt(), c.tipoProposto);
        d.click(QStringLiteral("cmd_cancelar"));
    }
}

TEST_F(ComposicaoCaixa, TheCashierEditsTheLinesInTheGrid)
{
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    novo(d, "1", "1");
    ASSERT_EQ(grade(d)->rowCount(), 9);
    // A code typed on the spare row: its name, then its amount; the amount's Enter adds a row.
    d.click(QStringLiteral("fgd_composicao_caixa"), 8, 0).typeHere(QStringLiteral("9")).enter();
    EXPECT_EQ(celula(d, 8, 1), QStringLiteral("SOBRA DE CAIXA")) << "an inactive kind may still be typed";
    EXPECT_EQ(grade(d)->currentColumn(), 2);
    d.typeHere(QStringLiteral("5")).enter();
    EXPECT_EQ(celula(d, 8, 2), QStringLiteral("5,00"));
    EXPECT_EQ(grade(d)->rowCount(), 10);
    EXPECT_EQ(grade(d)->currentRow(), 9);
    EXPECT_EQ(total(d), QStringLiteral("330,50"));
    // Letters never reach an amount nor a code; an unknown code leaves the cell as it was.
    digitaValor(d, 1, "a7b");
    EXPECT_EQ(celula(d, 1, 2), QStringLiteral("7,00"));
    ui.expectMessage(QStringLiteral("Composição de Caixa não cadastrada!"));
    d.click(QStringLiteral("fgd_composicao_caixa"), 1, 0).typeHere(QStringLiteral("7x7")).enter();
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Validação Incorreta!"));
    EXPECT_EQ(celula(d, 1, 0), QStringLiteral("2"));
    // A code 0 takes the line away.
    d.click(QStringLiteral("fgd_composicao_caixa"), 2, 0).typeHere(QStringLiteral("0")).enter();
    EXPECT_EQ(celula(d, 2, 0) + celula(d, 2, 1) + celula(d, 2, 2), QString());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    EXPECT_EQ(total(d), QStringLiteral("257,50"));
    // A kind chosen by name on the new spare row; its amount stays empty until typed.
    d.click(QStringLiteral("fgd_composicao_caixa"), 9, 1).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcbo_composicao_celula"));
    d.choose(QStringLiteral("dtcbo_composicao_celula"), QStringLiteral("DINHEIRO")).enter();
    EXPECT_EQ(celula(d, 9, 0) + u'|' + celula(d, 9, 1) + u'|' + celula(d, 9, 2), QStringLiteral("1|DINHEIRO|"));
    EXPECT_EQ(grade(d)->currentColumn(), 2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
    // Esc leaves an amount as it was.
    d.typeHere(QStringLiteral("40")).key(Qt::Key_Escape);
    EXPECT_EQ(celula(d, 9, 2), QString());
    // A text that is no amount is none, not the digits read some other way.
    digitaValor(d, 9, "12,3,5");
    EXPECT_EQ(celula(d, 9, 2), QStringLiteral("0,00"));
    // The same kind twice: its line is refused as the grid's line, and nothing of the save is kept.
    digitaValor(d, 9, "40");
    digitaValor(d, 0, "10");
    ASSERT_EQ(celula(d, 0, 0), QStringLiteral("1"));
    ui.expectMessage(QStringLiteral("Registro não foi gravado!"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro Interno"));
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(lancamentos().isEmpty());
    EXPECT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Incluindo) << "the typed grid stays";
}

// F11 with an amount still open in its cell: the cell is applied first, so the line stored and
// its posting carry the amount typed, as Enter and then F11 give.
TEST_F(ComposicaoCaixa, F11WithTheAmountStillOpenInItsCellSavesIt)
{
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    novo(d, "1", "1");
    d.click(QStringLiteral("fgd_composicao_caixa"), 0, 2).typeHere(QStringLiteral("12,34"));
    ASSERT_EQ(d.focusedName(), QStringLiteral("txt_celula"));
    ui.expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Navegando);
    const QStringList l = linhas();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_TRUE(l.first().startsWith(QStringLiteral("14/06|1|1|1|1|12.34|"))) << l.join(u'\n').toStdString();
}

TEST_F(ComposicaoCaixa, AnIncompleteCompositionIsRefused)
{
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    novo(d, "1", "1");
    for (int r = 2; r < 8; ++r) digitaValor(d, r, "0");
    EXPECT_EQ(total(d), QStringLiteral("0,00"));
    ui.expectMessage(QStringLiteral("Informe o valor de alguma composição de caixa."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
    digitaValor(d, 0, "100");
    // Shift 4 takes only the oil and sundries cash unless the cashier insists.
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("4"));
    ui.expectMessage(QStringLiteral("Tipo de movimento não aceito para este período.\n\nDeseja cadastrar mesmo assim?"), ui::vbNo);
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    d.replace(QStringLiteral("txt_numero_ilha"), QStringLiteral("0"));
    ui.expectMessage(QStringLiteral("O número da ilha deve ser maior que 0."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Incluindo);
    EXPECT_EQ(linhas(), QStringList{});
    EXPECT_EQ(lancamentos(), QStringList{});
}

// Two islands compose the same shift: the shift's sales are posted once; a change takes the
// island's line entries back and posts them anew; a deletion takes only what is its own.
TEST_F(ComposicaoCaixa, AChangeOrADeletionTakesBackOnlyItsOwnEntries)
{
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    for (const char* ilha : {"1", "2"}) {
        novo(d, ilha, "1", "1", "1 Caixa de combustíveis");
        digitaValor(d, 0, *ilha == '1' ? "100" : "200");
        ui.expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."));
        d.click(QStringLiteral("cmd_ok"));
    }
    const QStringList postados{QStringLiteral("1|100|311010001|DINHEIRO Caixa de combustíveis - Per.1"),
                               QStringLiteral("2|80|112010001|CHEQUE A VISTA Caixa de combustíveis - Per.1"),
                               QStringLiteral("3|289.5|311010001|DIESEL Caixa de combustíveis - Per.1"),
                               QStringLiteral("4|589|311010001|GASOLINA Caixa de combustíveis - Per.1"),
                               QStringLiteral("5|200|311010001|DINHEIRO Caixa de combustíveis - Per.1"),
                               QStringLiteral("6|80|112010001|CHEQUE A VISTA Caixa de combustíveis - Per.1")};
    ASSERT_EQ(lancamentos(), postados);

    // Island 1 altered: its two entries go, two new ones come; the sales stay as they were.
    d.click(QStringLiteral("cmd_primeiro"));
    EXPECT_EQ(tela.txt_numero_ilha->text(), QStringLiteral("1"));
    d.click(QStringLiteral("cmd_alterar"));
    EXPECT_EQ(celula(d, 0, 3), QStringLiteral("0")) << "the entries are taken off the lines";
    digitaValor(d, 0, "110");
    ui.expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(lancamentos(), (QStringList{postados[2], postados[3], postados[4], postados[5],
                                          QStringLiteral("7|110|311010001|DINHEIRO Caixa de combustíveis - Per.1"),
                                          QStringLiteral("8|80|112010001|CHEQUE A VISTA Caixa de combustíveis - Per.1")}));
    EXPECT_EQ(celula(d, 0, 3), QStringLiteral("7"));
    EXPECT_EQ(linhas().first(), QStringLiteral("14/06|1|1|1|1|110|7"));

    // Island 2 deleted: its entries go, the sales stay for island 1.
    d.click(QStringLiteral("cmd_proximo"));
    EXPECT_EQ(tela.txt_numero_ilha->text(), QStringLiteral("2")) << "the move goes by composition";
    ui.expectMessage(QStringLiteral("Deseja excluir estes registros?"), ui::vbYes);
    d.click(QStringLiteral("cmd_excluir"));
    EXPECT_EQ(lancamentos().size(), 4);
    EXPECT_EQ(tela.txt_numero_ilha->text(), QStringLiteral("1")) << "the company's last composition shown";
    // Island 1 deleted: nothing of the shift is left in the cash book.
    ui.expectMessage(QStringLiteral("Deseja excluir estes registros?"), ui::vbYes);
    d.click(QStringLiteral("cmd_excluir"));
    EXPECT_EQ(lancamentos(), QStringList{});
    EXPECT_EQ(linhas(), QStringList{});
    EXPECT_FALSE(tela.cmd_alterar->isEnabled());
}

TEST_F(ComposicaoCaixa, ALevelFiveUserAltersOnlyInsideTheReleaseWindow)
{
    guardaLinha(kOntem, 2, 1, 1, "10");
    const QStringList postados = lancamentos();
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = gEmpresaFinal = 1;
    gDataInicial = gDataFinal = kOntem;
    gPeriodoInicial = gPeriodoFinal = QStringLiteral("1");
    {
        movimento_composicao_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_TRUE(tela.cmd_novo->isEnabled());
        EXPECT_FALSE(tela.cmd_alterar->isEnabled()) << "shift 2 lies outside the window";
        EXPECT_FALSE(tela.cmd_excluir->isEnabled());
        d.key(Qt::Key_F3).key(Qt::Key_F4);
        EXPECT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Navegando);
        // A new composition of a shift outside the window is refused on Ok.
        novo(d, "1", "1", "3", "1 Caixa de combustíveis");
        digitaValor(d, 0, "10");
        ui.expectMessage(QStringLiteral("O período deve estar entre 1 ao 1."));
        d.click(QStringLiteral("cmd_ok"));
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Digitação Não Autorizada!"));
        EXPECT_EQ(lancamentos(), postados);
        d.click(QStringLiteral("cmd_cancelar"));
    }
    gEmpresaInicial = gEmpresaFinal = 2;
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_FALSE(tela.cmd_novo->isEnabled()) << "the company lies outside the window";
}

// Ctrl+P on Novo posts every composition from 01/10/2004 on again, once each, its earlier entries
// taken back.
TEST_F(ComposicaoCaixa, CtrlPOnNovoPostsEachCompositionAgainOnce)
{
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    novo(d, "1", "1", "1", "1 Caixa de combustíveis");
    digitaValor(d, 0, "100");
    ui.expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."));
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(lancamentos().size(), 4);
    guardaLinha(QDate(2004, 9, 30), 1, 1, 1, "10");
    // The diesel of the shift read again meanwhile: its posting follows.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba_Cupom SET [Quantidade da Saida] = 60 WHERE [Tipo de Combustivel] = 'D '"));
    ui.expectMessage(QStringLiteral("PROCESSAMENTO"))
        .expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."))
        .expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(lancamentos(), (QStringList{QStringLiteral("1|100|311010001|DINHEIRO Caixa de combustíveis - Per.1"),
                                          QStringLiteral("2|80|112010001|CHEQUE A VISTA Caixa de combustíveis - Per.1"),
                                          QStringLiteral("4|589|311010001|GASOLINA Caixa de combustíveis - Per.1"),
                                          QStringLiteral("5|347.4|311010001|DIESEL Caixa de combustíveis - Per.1")}))
        << "posted once: the entries that still hold kept, the diesel's taken back and posted anew";
    EXPECT_EQ(linhas().at(0), QStringLiteral("30/09|1|1|1|1|10|0")) << "before 01/10/2004: left alone";
    EXPECT_EQ(linhas().at(1), QStringLiteral("14/06|1|1|1|1|100|1"));
    // Run again: nothing changes.
    const QStringList livro = caixa(), composicao = linhas();
    ui.expectMessage(QStringLiteral("PROCESSAMENTO"))
        .expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."))
        .expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(caixa(), livro);
    EXPECT_EQ(linhas(), composicao);
}

// The database refuses the rows of a table that meet a condition on the new row, as a broken row
// would; the trigger goes with the scope.
class RecusaLinhas {
public:
    RecusaLinhas(kvt::db::cConexao& con, const char* tabela, const char* quando) : con_(con), tabela_(tabela)
    {
        const QString antes = QStringLiteral("CREATE TRIGGER kvt_recusa_linha BEFORE INSERT ON ") + tabela_;
        if (kvt::test::onPostgres()) {
            EXPECT_GE(con_.ExecutaSQL(QStringLiteral("CREATE OR REPLACE FUNCTION kvt_recusa_linha() RETURNS trigger"
                                                     " LANGUAGE plpgsql AS $$ BEGIN IF ") +
                                      QString::fromLatin1(quando) +
                                      QStringLiteral(" THEN RAISE EXCEPTION 'recusada'; END IF; RETURN NEW; END $$")),
                      0)
                << con_.lastError().toStdString();
            EXPECT_GE(con_.ExecutaSQL(antes + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION kvt_recusa_linha()")), 0);
        } else {
            EXPECT_GE(con_.ExecutaSQL(antes + QStringLiteral(" WHEN ") + QString::fromLatin1(quando) +
                                      QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusada'); END")),
                      0)
                << con_.lastError().toStdString();
        }
    }
    ~RecusaLinhas()
    {
        con_.ExecutaSQL(QStringLiteral("DROP TRIGGER kvt_recusa_linha") +
                        (kvt::test::onPostgres() ? QStringLiteral(" ON ") + tabela_ : QString()));
        if (kvt::test::onPostgres()) con_.ExecutaSQL(QStringLiteral("DROP FUNCTION kvt_recusa_linha()"));
    }

private:
    kvt::db::cConexao& con_;
    QString tabela_;
};

// A line the database refuses inside the save takes its entry with it; an entry the cash book
// refuses leaves its line unposted and the rest of the save goes through. Each message is told
// once, after the save, never again later.
TEST_F(ComposicaoCaixa, ARefusedLineOrEntryLeavesNothingBehind)
{
    gNivelAcessoUsuario = 1;
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    {
        RecusaLinhas recusa(db.con(), "movimento_composicao_caixa", "NEW.\"codigo da composicao\" = 2");
        novo(d, "1", "1", "1", "1 Caixa de combustíveis");
        digitaValor(d, 0, "100");
        digitaValor(d, 1, "12,5");
        ui.expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."))
            .expectMessage(QStringLiteral("Registro não foi gravado!"));
        d.click(QStringLiteral("cmd_ok"));
    }
    EXPECT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Navegando);
    EXPECT_EQ(lancamentos(), (QStringList{QStringLiteral("1|100|311010001|DINHEIRO Caixa de combustíveis - Per.1"),
                                          QStringLiteral("3|80|112010001|CHEQUE A VISTA Caixa de combustíveis - Per.1"),
                                          QStringLiteral("4|289.5|311010001|DIESEL Caixa de combustíveis - Per.1"),
                                          QStringLiteral("5|589|311010001|GASOLINA Caixa de combustíveis - Per.1")}))
        << "no coins' entry without its line";
    EXPECT_EQ(linhas().size(), 7);

    // Island 2: the cash book refuses the coins' entry.
    {
        RecusaLinhas recusa(db.con(), "movimento_caixa", "NEW.valor = 12.5");
        novo(d, "2", "1", "1", "1 Caixa de combustíveis");
        digitaValor(d, 0, "200");
        digitaValor(d, 1, "12,5");
        ui.expectMessage(QStringLiteral("Não foi integrado no caixa o valor=12,50"))
            .expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."));
        d.click(QStringLiteral("cmd_ok"));
    }
    EXPECT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Navegando) << "saved all the same";
    EXPECT_TRUE(linhas().contains(QStringLiteral("14/06|1|2|1|2|12.5|0")));
    EXPECT_EQ(lancamentos().size(), 6);
    // Moves and a cancelled change tell nothing more.
    d.click(QStringLiteral("cmd_primeiro")).click(QStringLiteral("cmd_ultimo"));
    d.click(QStringLiteral("cmd_alterar")).click(QStringLiteral("cmd_cancelar"));
    // Once the cash book takes it again, the re-posting posts the line left unposted.
    ui.expectMessage(QStringLiteral("PROCESSAMENTO"))
        .expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."))
        .expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(lancamentos().size(), 7);
    EXPECT_TRUE(linhas().contains(QStringLiteral("14/06|1|2|1|2|12.5|8")));
}

// Two islands of one shift: the shift's sales are one entry per fuel, and a pump reading
// corrected after the posting reaches the cash book on Alterar of either island and on Ctrl+P, to
// the cent; Ctrl+P run twice changes nothing the second time.
TEST_F(ComposicaoCaixa, ACorrectedReadingReachesTheCashBookWhileOtherIslandsStand)
{
    gNivelAcessoUsuario = 4;   // the cashier's level
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    for (const char* ilha : {"1", "2"}) {
        novo(d, ilha, "1", "1", "1 Caixa de combustíveis");
        digitaValor(d, 0, *ilha == '1' ? "100" : "200");
        ui.expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."));
        d.click(QStringLiteral("cmd_ok"));
    }
    const auto vendasDoTurno = [&] {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Complemento, SUM(Valor), COUNT(*) FROM Movimento_Caixa WHERE Empresa = 1 AND [Numero da Conta Credito] ="
            " '311010001' AND Complemento NOT LIKE 'DINHEIRO%' GROUP BY Complemento ORDER BY Complemento"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toString().section(u' ', 0, 0) + u'|' + rs.at(r, 1).toCurrency().toPlainString() + u'|' +
                       rs.at(r, 2).toString();
        return out;
    };
    ASSERT_EQ(vendasDoTurno(), (QStringList{QStringLiteral("DIESEL|289.5|1"), QStringLiteral("GASOLINA|589|1")}));
    // The diesel read again: 61 l at 5,79.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba_Cupom SET [Quantidade da Saida] = 61 WHERE [Tipo de Combustivel] = 'D '"));
    // Island 2, shown, altered without a change of its lines.
    d.click(QStringLiteral("cmd_alterar"));
    ui.expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(vendasDoTurno(), (QStringList{QStringLiteral("DIESEL|353.19|1"), QStringLiteral("GASOLINA|589|1")}));
    // Read again, then Ctrl+P: the new amount once; twice: nothing changes.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba_Cupom SET [Quantidade da Saida] = 70 WHERE [Tipo de Combustivel] = 'D '"));
    for (int vez = 0; vez < 2; ++vez) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO"))
            .expectMessage(QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-DESPESA CAIXA."))
            .expectMessage(QStringLiteral("Processamento Concluído!"));
        const QStringList livro = caixa(), composicao = linhas();
        d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(vendasDoTurno(), (QStringList{QStringLiteral("DIESEL|405.3|1"), QStringLiteral("GASOLINA|589|1")}));
        if (vez == 1) {
            EXPECT_EQ(caixa(), livro) << "the second run changes nothing";
            EXPECT_EQ(linhas(), composicao);
        }
    }
    EXPECT_EQ(lancamentos().size(), 6) << "each island's money and cheque, the two fuels";
}

// --- Two tills composing their shifts at once ------------------------------------------------------

// Till n composes island n of shift n and then alters it, twice over.
TEST(ComposicaoCaixaConcorrente, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(22, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    for (int i = 0; i < 4; ++i) filho.ui.allowMessage(QStringLiteral("Não existe a integração="));
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    for (int vez = 0; vez < 2; ++vez) {
        d.click(QStringLiteral("cmd_novo"));
        d.replace(QStringLiteral("msk_data"), vez == 0 ? QStringLiteral("14062024") : QStringLiteral("13062024"));
        d.choose(QStringLiteral("cbo_periodo"), QString::number(caixa));
        d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis"));
        d.replace(QStringLiteral("txt_numero_ilha"), QString::number(caixa));
        d.focus(QStringLiteral("txt_funcionario")).typeHere(QString::number(caixa)).enter();
        d.click(QStringLiteral("fgd_composicao_caixa"), 0, 2).typeHere(QString::number(caixa * 100)).enter();
        d.click(QStringLiteral("cmd_ok"));
        ASSERT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Navegando);
        d.click(QStringLiteral("cmd_alterar"));
        d.click(QStringLiteral("fgd_composicao_caixa"), 0, 2).typeHere(QString::number(caixa * 100 + 1)).enter();
        d.click(QStringLiteral("cmd_ok"));
        ASSERT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Navegando);
    }
}

TEST_F(ComposicaoCaixa, TwoTillsComposingTheirShiftsAtOnceTouchNoRowOfTheOther)
{
    // The tills have no ECF: they read the cash set of the pump movement.
    for (int periodo : {1, 2}) vendas(periodo, "10", "20", "Movimento_Bomba");
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("ComposicaoCaixaConcorrente.CaixaFilho"), banco);
    // Each shift's money once, at its altered amount, with its line pointing at it; each shift's
    // sales once.
    for (int caixa = 1; caixa <= 2; ++caixa) {
        SCOPED_TRACE(caixa);
        const QString per = QStringLiteral("Caixa de combustíveis - Per.") + QString::number(caixa);
        for (const char* dia : {"2024-06-14", "2024-06-13"}) {
            const auto rs = db->AbreRecordset(
                QStringLiteral("SELECT c.Valor, c.Complemento FROM Movimento_Composicao_Caixa m, Movimento_Caixa c"
                               " WHERE m.Empresa = 1 AND m.Data = ? AND m.Periodo = ? AND m.[Codigo da Composicao] = 1"
                               " AND c.Empresa = 1 AND c.Data = m.Data AND c.[Numero do Movimento] = m.[Numero do Movimento do Caixa]"),
                {QDate::fromString(QString::fromLatin1(dia), Qt::ISODate), caixa});
            ASSERT_EQ(rs.count(), 1) << dia;
            EXPECT_EQ(rs.at(0, 0).toCurrency(), Currency(caixa * 100 + 1));
            EXPECT_EQ(rs.at(0, 1).toString(), QStringLiteral("DINHEIRO ") + per);
        }
        EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Caixa WHERE Complemento = ?"),
                                     {QStringLiteral("DINHEIRO ") + per})
                      .toInt(),
                  2);
        EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Caixa WHERE Complemento = ? AND Data = ?"),
                                     {QStringLiteral("GASOLINA ") + per, kOntem})
                      .toInt(),
                  1);
    }
    // The 14th: shift 1's money, cheque and two fuels, shift 2's money and two fuels; the 13th: the money.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Caixa")).toInt(), 9);
}

// --- Deleting one island while another composes the same shift ----------------------------------

// Till 2 composes island 2 of the shift and is held inside its save, its lines written, until till
// 1, deleting island 1 of the same shift, has committed or waits for it.
bool gSegurado = false;
void seguraComLinhas(bool emTransacao)
{
    static bool dentro = false;
    if (gSegurado || !emTransacao || dentro) return;
    dentro = true;
    const bool escritas = gConexao
                              ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Composicao_Caixa WHERE Empresa = 1"
                                                              " AND [Numero da Ilha] = 2"))
                              .toInt() > 0;
    dentro = false;
    if (!escritas) return;
    gSegurado = true;
    kvt::test::seguraAteOutroCaixa();
}

TEST(ComposicaoIlhasFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(22, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    filho.ui.allowMessage(QStringLiteral("Não existe a integração="));
    movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    if (caixa == 1) {
        ASSERT_EQ(tela.txt_numero_ilha->text(), QStringLiteral("1"));
        filho.ui.expectMessage(QStringLiteral("Deseja excluir estes registros?"), ui::vbYes);
        kvt::test::rodaEnquantoSegurado([&] { d.click(QStringLiteral("cmd_excluir")); });
        return;
    }
    d.click(QStringLiteral("cmd_novo"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("14062024"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis"));
    d.replace(QStringLiteral("txt_numero_ilha"), QStringLiteral("2"));
    d.focus(QStringLiteral("txt_funcionario")).typeHere(QStringLiteral("2")).enter();
    d.click(QStringLiteral("fgd_composicao_caixa"), 0, 2).typeHere(QStringLiteral("200")).enter();
    kvt::db::cConexao::setStatementProbe(seguraComLinhas);
    d.click(QStringLiteral("cmd_ok"));
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_TRUE(gSegurado);
    EXPECT_EQ(tela.estado(), movimento_composicao_caixa::Estado::Navegando);
}

TEST_F(ComposicaoCaixa, AnIslandDeletedWhileAnotherComposesTheShiftLeavesItsSalesPostedOnce)
{
    vendas(1, "10", "20", "Movimento_Bomba");
    // Island 1 composed of a card line only; the shift's sales posted with it.
    guardaLinha(kOntem, 1, 1, 4, "120");
    cMovimentoBomba bomba;
    bomba.setTabela(QStringLiteral("Movimento_Bomba"));
    ASSERT_TRUE(kvt::cash::LancaComposicao({kOntem, 1, 1, 1}, {{4, QStringLiteral("CARTAO VISA"), valor("120"), 0}}, bomba).lancou);
    ASSERT_EQ(lancamentos().size(), 2);
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("ComposicaoIlhasFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    EXPECT_EQ(linhas().filter(QStringLiteral("14/06|1|1|")), QStringList{}) << "island 1 deleted";
    EXPECT_FALSE(linhas().filter(QStringLiteral("14/06|1|2|")).isEmpty());
    QStringList vendasDoTurno;
    for (const QString& l : lancamentos())
        if (l.contains(QStringLiteral("|311010001|")) && !l.contains(QStringLiteral("DINHEIRO")))
            vendasDoTurno << l.section(u'|', 1);
    EXPECT_EQ(vendasDoTurno, (QStringList{QStringLiteral("115.8|311010001|DIESEL Caixa de combustíveis - Per.1"),
                                          QStringLiteral("58.9|311010001|GASOLINA Caixa de combustíveis - Per.1")}))
        << "once each, for the island that stands";
}

// --- A program killed in the middle of the posting ------------------------------------------------

using kvt::test::gComandosAteMorte;
using kvt::test::morreNaTransacao;
using kvt::test::semPintura;

TEST_F(ComposicaoCaixa, AProgramKilledWhilePostingLeavesNothingHalfWritten)
{
    // Killed among the posting's statements (the lines' entries written, the sales not yet).
    const auto fim = kvt::test::inChild([&] {
        auto con = db.another();
        gConexao = con.get();
        movimento_composicao_caixa tela;
        semPintura(tela);
        ScreenDriver d(&tela);
        novo(d, "1", "1");
        digitaValor(d, 0, "100");
        gComandosAteMorte = 12;
        kvt::db::cConexao::setStatementProbe(morreNaTransacao);
        d.click(QStringLiteral("cmd_ok"));
        kvt::db::cConexao::setStatementProbe(nullptr);
        return 3;
    });
    EXPECT_TRUE(fim.killed);
    EXPECT_EQ(lancamentos(), QStringList{});
    EXPECT_EQ(linhas(), QStringList{});
}

}  // namespace

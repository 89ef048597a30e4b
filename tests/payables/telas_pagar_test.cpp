// The payables screens played as a user plays them: keys, clicks, grid rows and the answers to
// every message, through the screen driver.

#include "pagar_fixture.h"

#include "payables/baixa_contas_pagar.h"
#include "payables/consulta_pagar.h"
#include "payables/mov_contas_pagar.h"
#include "records/cBaixaPagar.h"
#include "records/cContasPagar.h"
#include "records/cMovimentoBancario.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/duas_estacoes.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QCheckBox>

#include <memory>

namespace {

using namespace kvt::payables;
using kvt::test::PagarTest;
using kvt::test::ScreenDriver;

// The window system gives the activation back to the screen once a modal screen has closed.
void volta(QWidget* tela) { ScreenDriver{tela}; }

// The payment form chosen on the option chooser the settlement opens.
std::function<void(QDialog*)> escolheForma(const char* forma)
{
    return [forma](QDialog* tela) {
        ScreenDriver o(tela);
        o.choose(QStringLiteral("cboOpcao"), QString::fromLatin1(forma)).key(Qt::Key_Return);
    };
}

// A lookup answered by a double click on the row whose register number is `registro`.
std::function<void(QDialog*)> escolheNaConsulta(int registro)
{
    return [registro](QDialog* tela) {
        ScreenDriver c(tela);
        kvt::test::expectAllHandlersWired(tela);
        // Everything due since the start of the year.
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("01/01/2024")).enter();
        auto* grade = c.get<QTableWidget>(QStringLiteral("grid_consulta"));
        int linha = -1;
        for (int r = 0; r < grade->rowCount(); ++r)
            if (grade->item(r, 0) && grade->item(r, 0)->text().toInt() == registro) linha = r;
        EXPECT_GE(linha, 0) << "register " << registro << " not listed";
        if (linha >= 0) c.dblClick(QStringLiteral("grid_consulta"), linha, 2);
        EXPECT_FALSE(tela->isVisible());
    };
}

class TelasPagar : public PagarTest {
protected:
    // The cash-book entries: date|value|debit|credit, by date and number.
    QStringList caixa()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, Valor, [Numero da Conta Debito], [Numero da Conta Credito]"
            " FROM Movimento_Caixa ORDER BY Data, [Numero do Movimento]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(Qt::ISODate) + u'|' + rs.at(r, 1).toCurrency().toPlainString() + u'|' +
                       rs.at(r, 2).toString() + u'|' + rs.at(r, 3).toString();
        return out;
    }
    int linhaDaGrade(QTableWidget* g, int registro)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 9) && g->item(r, 9)->text().toInt() == registro) return r;
        return -1;
    }
};

// ---------------------------------------------------------------------------------------------
// Entry

TEST_F(TelasPagar, NewPayableTakesTheProposedNumberAndPostsToTheCashBook)
{
    lanca(20, QDate(2024, 6, 1), "80.00", 1233);
    mov_contas_pagar t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.txt_registro->text(), QStringLiteral("1233"));   // the company's last payable

    d.key(Qt::Key_F2);
    EXPECT_EQ(t.txt_registro->text(), QStringLiteral("1.234"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcbo_fornecedor"));
    d.choose("dtcbo_fornecedor", "COMPANHIA DE ENERGIA").tab();
    // The supplier's last payable proposes its place of payment and account.
    EXPECT_EQ(t.cbo_local_cobranca->currentText(), QStringLiteral("BANCO DO BRASIL"));
    EXPECT_EQ(t.cbo_conta->currentText(), QStringLiteral("ENERGIA ELETRICA"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_emissao"));
    EXPECT_EQ(t.msk_data_emissao->text(), QStringLiteral("//2024"));   // the year of the working date
    // Enter walks the fields in their order.
    d.typeHere("0506").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_vencimento"));
    d.typeHere("1506").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    d.typeHere("1234.5");
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("1234,5"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_numero_documento"));
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("1.234,50"));
    d.typeHere("4455").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_local_cobranca"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_conta"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_complemento"));
    d.typeHere("LUZ JUNHO").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.enter();

    EXPECT_EQ(t.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = 'mov_contas_pagar'"), 0);
    EXPECT_EQ(t.txt_registro->text(), QStringLiteral("1234"));
    cContasPagar cp;
    ASSERT_TRUE(cp.LocalizarCodigo(1, 1234));
    EXPECT_EQ(cp.Valor, *kvt::Currency::parse(QStringLiteral("1234.50")));
    EXPECT_EQ(cp.DataEmissao, QDate(2024, 6, 5));
    EXPECT_EQ(cp.DataVencimento, QDate(2024, 6, 15));
    EXPECT_EQ(cp.NomeFornecedor, QStringLiteral("COMPANHIA DE ENERGIA"));
    EXPECT_EQ(cp.DataDigitacao, QDate(2024, 6, 15));
    cMovimentoFinanceiro m;
    ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 5), cp.NumeroMovimentoCaixa));
    EXPECT_EQ(m.Valor, cp.Valor);
    EXPECT_EQ(m.NumeroContaCredito, QStringLiteral("211010020"));   // the supplier's own ledger account
    EXPECT_EQ(m.Complemento, QStringLiteral("LUZ JUNHO"));
}

TEST_F(TelasPagar, EntryChecksAskAndRefuseInTheirOrder)
{
    mov_contas_pagar t;
    ScreenDriver d(&t);
    EXPECT_FALSE(t.cmd_alterar->isEnabled());   // a company without payables: Novo and Sair only
    EXPECT_TRUE(t.cmd_novo->isEnabled());
    d.key(Qt::Key_F2).choose("dtcbo_fornecedor", "DISTRIBUIDORA PETRO SUL");
    d.replace("msk_data_emissao", "10062024").replace("msk_data_vencimento", "09062024");
    d.replace("txt_valor", "500").choose("cbo_local_cobranca", "BANCO DO BRASIL");

    // Another account than the supplier's: Yes to the first question goes back to the list.
    d.choose("cbo_conta", "MANUTENCAO");
    ui.expectMessage(QStringLiteral("A conta correta para este fornecedor é.: \"ESTOQUE DE MERCADORIAS\""), kvt::ui::vbYes);
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_conta"));
    // No and then Yes keeps the chosen account; the due date before the issue date is refused.
    ui.expectMessage(QStringLiteral("A conta correta"), kvt::ui::vbNo);
    ui.expectMessage(QStringLiteral("Tem certeza que este lançamento é da conta.: \"MANUTENCAO\""), kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Data de vencimento deve ser maior ou igual a 10/06/2024."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_vencimento"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);

    // The due date equal to the issue date is accepted.
    d.replace("msk_data_vencimento", "10062024");
    ui.expectMessage(QStringLiteral("A conta correta"), kvt::ui::vbNo);
    ui.expectMessage(QStringLiteral("Tem certeza"), kvt::ui::vbYes);
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
    cContasPagar cp;
    ASSERT_TRUE(cp.LocalizarUltimo(1));
    EXPECT_EQ(cp.Conta, 7);
    EXPECT_EQ(cp.DataVencimento, QDate(2024, 6, 10));
}

// The value box takes one amount: what the key filter lets through of "abc12,3x.5" is not one,
// and is told with the field's message and never saved.
TEST_F(TelasPagar, ValueThatIsNotOneAmountIsRefused)
{
    mov_contas_pagar t;
    ScreenDriver d(&t);
    d.key(Qt::Key_F2).choose("dtcbo_fornecedor", "COMPANHIA DE ENERGIA");
    d.replace("msk_data_emissao", "05062024").replace("msk_data_vencimento", "15062024");
    d.type("txt_valor", "abc12,3x.5");
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("12,3,5"));
    ui.expectMessage(QStringLiteral("Informe o valor do vencimento."));
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("12,3,5"));
    ui.expectMessage(QStringLiteral("Informe o valor do vencimento."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), kvt::shell::TelaCadastro::Estado::Incluindo);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);
    // An amount beyond what a box takes is told the same way, and the program goes on.
    ui.expectMessage(QStringLiteral("Informe o valor do vencimento."));
    d.replace("txt_valor", "99999999999999999999").tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    // Places beyond the box's two are kept as the box shows them.
    d.replace("txt_valor", "10,999").enter();
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("11,00"));
}

// The company changed in the main window while a payable was being typed: the screen goes back to
// browsing, with the new company's suppliers and payables.
TEST_F(TelasPagar, CompanyChangeEndsTheOpenEntry)
{
    lanca(20, QDate(2024, 6, 1), "80.00");
    mov_contas_pagar t;
    ScreenDriver d(&t);
    d.key(Qt::Key_F2).choose("dtcbo_fornecedor", "COMPANHIA DE ENERGIA");
    ASSERT_EQ(t.estado(), kvt::shell::TelaCadastro::Estado::Incluindo);
    gEmpresa = 2;
    QDialog outra;   // another screen of the program (the main window) active meanwhile
    new kvt::shell::EventWiring(&outra);
    ScreenDriver{&outra};
    outra.close();
    volta(&t);
    EXPECT_EQ(t.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
    EXPECT_EQ(t.dtcbo_fornecedor->count(), 0);   // company 2 has no suppliers
    EXPECT_TRUE(t.txt_registro->text().isEmpty());
    EXPECT_TRUE(t.cmd_novo->isEnabled());
    EXPECT_FALSE(t.cmd_alterar->isEnabled());
    EXPECT_FALSE(t.fra_dados->isEnabled());
}

// Closing the window while a payable is typed asks before dropping it.
TEST_F(TelasPagar, ClosingInTheMiddleOfAnEntryAsks)
{
    mov_contas_pagar t;
    ScreenDriver d(&t);
    d.key(Qt::Key_F2).choose("dtcbo_fornecedor", "COMPANHIA DE ENERGIA");
    ui.expectMessage(QStringLiteral("Deseja sair sem gravá-lo?"), kvt::ui::vbNo);
    d.close();
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.estado(), kvt::shell::TelaCadastro::Estado::Incluindo);
    ui.expectMessage(QStringLiteral("Deseja sair sem gravá-lo?"), kvt::ui::vbYes);
    d.close();
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);
}

TEST_F(TelasPagar, AlterationReplacesTheCashBookEntryAndDeletionRemovesIt)
{
    const int r = lanca(10, QDate(2024, 6, 3), "300.00");
    mov_contas_pagar t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.txt_registro->text().toInt(), r);
    d.key(Qt::Key_F3);
    EXPECT_FALSE(t.txt_registro->isEnabled());
    d.replace("txt_valor", "350,25").key(Qt::Key_F11);
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("2024-06-03|350.25|421030028|221050003")});
    cContasPagar cp;
    ASSERT_TRUE(cp.LocalizarCodigo(1, r));
    EXPECT_EQ(cp.Valor, *kvt::Currency::parse(QStringLiteral("350.25")));

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);
    EXPECT_FALSE(t.cmd_alterar->isEnabled());
}

// Two workstations at one payable of 300,00: while this one shows it (a change typed, or a deletion
// asked), the other changes its amount, settles it, deletes it, or re-posts the payables (which
// only renumbers its entry). A change or deletion of a payable changed, settled or gone is
// refused in the system's words, and the payable and the cash book stay as the other left them;
// never the entry this screen remembered deleted in place of the stored one. After a re-post this
// one goes through and withdraws the entry the stored payable names.
TEST_F(TelasPagar, APayableChangedSettledOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    int r = 0;
    kvt::test::DuasTelas t;
    t.limpa = {QStringLiteral("DELETE FROM Contas_Pagar"), QStringLiteral("DELETE FROM Baixa_Pagar"),
               QStringLiteral("DELETE FROM Movimento_Caixa")};
    t.grava = [&] { r = lanca(10, QDate(2024, 6, 3), "300.00"); };
    t.tela = [] { return std::make_unique<mov_contas_pagar>(); };
    t.mostra = [&](ScreenDriver& d) { ASSERT_EQ(d.get<QLineEdit>(QStringLiteral("txt_registro"))->text().toInt(), r); };
    t.caixaValor = QStringLiteral("txt_valor");
    t.valorAqui = QStringLiteral("400,00");
    t.valorLa = QStringLiteral("350,25");
    t.valorMostrado = QStringLiteral("350,25");
    t.baixaLa = [&] {
        Avisos avisos;
        EXPECT_EQ(BaixaContaPagar(1, pagamento(r, QDate(2024, 6, 10), "300.00"), avisos), Resultado::Feito);
    };
    t.recusasBaixa = {kvt::records::TextoRegistroExcluido(), kvt::records::TextoRegistroExcluido()};
    t.repostaLa = [this](ScreenDriver& d2) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        d2.focus("cmd_novo").key(Qt::Key_P, Qt::ControlModifier);
    };
    t.depoisDaReposta = [&](bool exclui) {
        if (exclui) {
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);
            EXPECT_TRUE(caixa().isEmpty());
            return;
        }
        EXPECT_EQ(caixa(), QStringList{QStringLiteral("2024-06-03|400|421030028|221050003")});
        cContasPagar cp;
        ASSERT_TRUE(cp.LocalizarCodigo(1, r));
        EXPECT_EQ(cp.Valor, kvt::Currency(400));
    };
    t.tabelas = {[this] { return linhas("Contas_Pagar", "Registro"); }, [this] { return caixa(); }};
    kvt::test::ConfereDuasTelas(t, *outra, ui);
}

TEST_F(TelasPagar, CtrlPOnNovoRepostsTheEntriesOnceEachRun)
{
    lanca(10, QDate(2024, 6, 3), "300.00");
    lanca(20, QDate(2004, 9, 30), "10.00");   // before the first date the run covers
    const QStringList antes = caixa();
    mov_contas_pagar t;
    ScreenDriver d(&t);
    for (int vez = 0; vez < 2; ++vez) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO"));
        ui.expectMessage(QStringLiteral("Processamento Concluído!"));
        d.focus("cmd_novo").key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(caixa(), antes) << vez;
    }
    EXPECT_EQ(t.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
}

TEST_F(TelasPagar, PesquisaOpensTheLookupAndLoadsTheChosenRow)
{
    const int primeiro = lanca(10, QDate(2024, 6, 3), "300.00");
    lanca(20, QDate(2024, 6, 4), "90.00");
    mov_contas_pagar t;
    ScreenDriver d(&t);
    ui.expectModal(QStringLiteral("consulta_contas_pagar"), escolheNaConsulta(primeiro));
    d.key(Qt::Key_F5);
    EXPECT_EQ(t.txt_registro->text().toInt(), primeiro);
    EXPECT_EQ(t.dtcbo_fornecedor->currentText(), QStringLiteral("DISTRIBUIDORA PETRO SUL"));
}

// ---------------------------------------------------------------------------------------------
// Settlement

TEST_F(TelasPagar, SettlementThroughTheGridInCashAndThroughTheBank)
{
    const int a = lanca(10, QDate(2024, 6, 3), "300.00");
    const int b = lanca(20, QDate(2024, 6, 4), "90.00");
    baixa_contas_pagar t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_FALSE(t.cmd_alterar->isEnabled());   // nothing settled yet
    ASSERT_EQ(t.grid_contas_pagar->rowCount(), 2);

    struct Caso {
        int registro;
        const char* forma;
        const char* valor;   // typed over the proposed amount; null keeps it
    };
    const Caso casos[] = {{a, "DINHEIRO", nullptr}, {b, "BANCO", "85,00"}};
    for (const Caso& c : casos) {
        const int linha = linhaDaGrade(t.grid_contas_pagar, c.registro);
        ASSERT_GE(linha, 0);
        d.click("grid_contas_pagar", linha, 0).enter();
        EXPECT_EQ(t.modo(), baixa_contas_pagar::Modo::Baixando);
        EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_pagamento"));
        EXPECT_EQ(t.msk_data_pagamento->text(), t.lbl_data_vencimento->text());   // the due date proposed
        d.enter();
        EXPECT_EQ(t.txt_valor_pagamento->text(), t.lbl_valor_vencimento->text());
        if (c.valor) d.replace("txt_valor_pagamento", QString::fromLatin1(c.valor)).focus("txt_valor_pagamento");
        ui.expectModal(QStringLiteral("opcaoGeral"), escolheForma(c.forma));
        d.enter().enter();
        EXPECT_EQ(t.modo(), baixa_contas_pagar::Modo::Navegando) << c.forma;
        cBaixaPagar s;
        ASSERT_TRUE(s.LocalizarCodigo(1, c.registro)) << c.forma;
        EXPECT_EQ(s.Origem, 1);
        const auto rs = db->AbreRecordset(
            QStringLiteral("SELECT Valor, [Numero da Conta Debito] FROM MovimentoFinanceiro WHERE Data = ? AND Valor = ?"),
            {s.DataPagamento, s.ValorPagamento});
        EXPECT_EQ(rs.count(), 1) << c.forma;
        EXPECT_EQ(t.lbl_registro->text().toInt(), c.registro);
        volta(&t);
    }
    EXPECT_EQ(t.grid_contas_pagar->rowCount(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);
    cBaixaPagar s;
    ASSERT_TRUE(s.LocalizarCodigo(1, b));
    EXPECT_EQ(s.ValorPagamento, *kvt::Currency::parse(QStringLiteral("85")));
    EXPECT_EQ(s.DataPagamento, QDate(2024, 6, 14));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = 'baixa_contas_pagar'"
                    " AND Operacao = 10"),
              4);   // the settlement's text and its financial movement, for each
}

TEST_F(TelasPagar, AlterationAndReversalLeaveTheBooksAsBefore)
{
    const int r = lanca(10, QDate(2024, 6, 3), "300.00");
    const QStringList caixaAntes = caixa();
    const QStringList pagarAntes = linhas("Contas_Pagar", "Registro");
    {
        Avisos avisos;
        ASSERT_EQ(BaixaContaPagar(1, pagamento(r, QDate(2024, 6, 10), "300.00"), avisos), Resultado::Feito);
    }
    baixa_contas_pagar t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.lbl_registro->text().toInt(), r);   // the last settlement shown
    EXPECT_TRUE(t.cmd_alterar->isEnabled());

    d.key(Qt::Key_F3);
    EXPECT_EQ(t.modo(), baixa_contas_pagar::Modo::Alterando);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_pagamento"));
    d.replace("msk_data_pagamento", "12062024").replace("txt_valor_pagamento", "290");
    ui.expectModal(QStringLiteral("opcaoGeral"), escolheForma("BANCO"));
    d.key(Qt::Key_F11);
    volta(&t);
    cBaixaPagar s;
    ASSERT_TRUE(s.LocalizarCodigo(1, r));
    EXPECT_EQ(s.DataPagamento, QDate(2024, 6, 12));
    EXPECT_EQ(s.ValorPagamento, kvt::Currency(290));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoFinanceiro"), 1);
    EXPECT_EQ(caixa().size(), 2);

    // No to the question changes nothing; Yes puts the payable back under its number.
    ui.expectMessage(QStringLiteral("Deseja Realmente Extornar Esta Baixa?"), kvt::ui::vbNo);
    d.click("cmd_extornar");
    EXPECT_TRUE(s.LocalizarCodigo(1, r));
    ui.expectMessage(QStringLiteral("Deseja Realmente Extornar Esta Baixa?"), kvt::ui::vbYes);
    d.click("cmd_extornar");
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Extorno de Baixa de Conas à Pagar!"));
    EXPECT_FALSE(s.LocalizarCodigo(1, r));
    EXPECT_EQ(linhas("Contas_Pagar", "Registro"), pagarAntes);
    EXPECT_EQ(caixa(), caixaAntes);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoFinanceiro"), 0);
    EXPECT_EQ(linhaDaGrade(t.grid_contas_pagar, r), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = 'baixa_contas_pagar'"
                    " AND Operacao = 19"),
              2);
}

TEST_F(TelasPagar, CtrlPOnAlterarRepostsTheSettlementsOnceEachRun)
{
    const int r = lanca(10, QDate(2024, 6, 3), "300.00");
    {
        Avisos avisos;
        ASSERT_EQ(BaixaContaPagar(1, pagamento(r, QDate(2024, 6, 10), "300.00"), avisos), Resultado::Feito);
    }
    const QStringList antes = caixa();
    baixa_contas_pagar t;
    ScreenDriver d(&t);
    for (int vez = 0; vez < 2; ++vez) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO"));
        ui.expectMessage(QStringLiteral("Processamento Concluído!"));
        d.focus("cmd_alterar").key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(caixa(), antes) << vez;
    }
    EXPECT_EQ(t.modo(), baixa_contas_pagar::Modo::Navegando);
}

TEST_F(TelasPagar, CashExpenseIsNeitherAlteredNorReversed)
{
    cBaixaPagar s;
    s.Empresa = 1;
    s.Registro = 77;
    s.CodigoFornecedor = 10;
    s.NomeFornecedor = QStringLiteral("DISTRIBUIDORA PETRO SUL");
    s.DataEmissao = s.DataVencimento = s.DataPagamento = QDate(2024, 6, 14);
    s.Valor = s.ValorPagamento = kvt::Currency(40);
    s.LocalCobranca = 1;
    s.CodigoConta = 1;
    s.Origem = 2;
    s.DespesaCaixa = true;
    ASSERT_TRUE(s.Incluir());
    const QStringList antes = linhas("Baixa_Pagar", "Registro");

    {
        baixa_contas_pagar t;
        ScreenDriver d(&t);
        EXPECT_EQ(t.lbl_registro->text(), QStringLiteral("77"));
        EXPECT_TRUE(t.chk_despesa_caixa->isChecked());
        EXPECT_FALSE(t.cmd_alterar->isEnabled());
        EXPECT_FALSE(t.cmd_extornar->isEnabled());
        d.key(Qt::Key_F3);
        EXPECT_EQ(t.modo(), baixa_contas_pagar::Modo::Navegando);
    }
    // The companion program's request starts the reversal whatever the buttons, and carries it
    // out: the cash expense becomes an open payable again.
    gString = QStringList{"Financeiro", "Excluir", "14/06/2024", "1", "", "", "", "", "0", "77", "0", ""}.join("|@|");
    baixa_contas_pagar t;
    ui.expectMessage(QStringLiteral("Deseja Realmente Extornar Esta Baixa?"), kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Registro Financeiro não foi localizado para exclusao!"));
    ScreenDriver d(&t);
    EXPECT_TRUE(linhas("Baixa_Pagar", "Registro").isEmpty());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar WHERE Registro = 77"), 1);
    // The cash expense's settlement had no entry of the cash book: the payable put back posts its own.
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("2024-06-14|40|421030028|221050003")});
    EXPECT_FALSE(t.isVisible());   // the request closes the screen
}

TEST_F(TelasPagar, SettlementLookupLoadsTheChosenSettlement)
{
    const int a = lanca(10, QDate(2024, 6, 3), "300.00");
    const int b = lanca(20, QDate(2024, 6, 4), "90.00");
    for (int r : {a, b}) {
        Avisos avisos;
        ASSERT_EQ(BaixaContaPagar(1, pagamento(r, QDate(2024, 6, 15), "10.00"), avisos), Resultado::Feito);
    }
    baixa_contas_pagar t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.lbl_registro->text().toInt(), b);
    ui.expectModal(QStringLiteral("consulta_baixa_contas_pagar"), escolheNaConsulta(a));
    d.key(Qt::Key_F5);
    volta(&t);
    EXPECT_EQ(t.lbl_registro->text().toInt(), a);
    EXPECT_EQ(t.lbl_fornecedor->text(), QStringLiteral("DISTRIBUIDORA PETRO SUL"));
    ui.expectMessage(QStringLiteral("Fim de Arquivo."));
    d.key(Qt::Key_F9).key(Qt::Key_F9);
    EXPECT_EQ(t.lbl_registro->text().toInt(), b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bank movement lookup

class ConsultaBancaria : public TelasPagar {
protected:
    void SetUp() override
    {
        TelasPagar::SetUp();
        for (int empresa : {1, 2}) {
            cHistorico h;
            h.Empresa = empresa;
            h.Codigo = 1;
            h.Nome = empresa == 1 ? QStringLiteral("DEPOSITO") : QStringLiteral("DEPOSITO FILIAL");
            ASSERT_TRUE(h.Incluir());
        }
        movimento(1, 2, QDate(2024, 6, 20), 1, "1500.00", 1, "C", "VENDAS DO DIA");
        movimento(1, 2, QDate(2024, 6, 10), 2, "80.00", 9, "D", "TARIFA SEM HISTORICO");
        movimento(2, 1, QDate(2024, 6, 18), 3, "1234567.89", 1, "C", "VENDAS DA FILIAL");
        movimento(1, 0, QDate(2024, 6, 25), 4, "5.00", 1, "D", "SEM CONTA");
        movimento(1, 2, QDate(2024, 5, 31), 5, "70.00", 1, "C", "MAIO");
    }
    void movimento(int empresa, int conta, const QDate& data, int numero, const char* valor, int historico,
                   const char* dc, const char* complemento)
    {
        cMovimento_Bancario m;
        m.Empresa = empresa;
        m.CodigoConta = conta;
        m.Data = data;
        m.NumeroMovimento = numero;
        m.Valor = kvt::Currency::parse(QString::fromLatin1(valor)).value();
        m.CodigoHistorico = historico;
        m.DebitoCredito = QString::fromLatin1(dc);
        m.Complemento = QString::fromLatin1(complemento);
        m.NumeroDocumento = QString::number(900 + numero);
        ASSERT_TRUE(m.Incluir());
    }
    static QStringList linhas(QTableWidget* g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cols;
            for (int c = 0; c < g->columnCount(); ++c) cols << (g->item(r, c) ? g->item(r, c)->text() : QString());
            out << cols.join(u'|');
        }
        return out;
    }
};

// The default condition (Data from the working date on) lists every company's movements by account, date and number, histories joined per company and
// a missing history blank; the chosen row's account, date and number come back.
TEST_F(ConsultaBancaria, ListsEveryCompanyAndHandsBackTheChosenRow)
{
    gDataDef = QDate(2024, 6, 1);
    consulta_movimento_bancario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Consulta de Movimento Bancário"));
    EXPECT_EQ(t.cbo_campo->count(), 9);
    EXPECT_EQ(t.cbo_campo->itemText(1), QStringLiteral("Codigo da Conta"));
    EXPECT_EQ(t.cbo_campo->currentText(), QStringLiteral("Data"));
    EXPECT_EQ(t.cbo_operador->currentText(), QStringLiteral("Maior Igual"));
    EXPECT_EQ(t.txt_condicao->text(), QStringLiteral("01/06/2024"));
    EXPECT_EQ(t.grid_consulta->horizontalHeaderItem(5)->text(), QStringLiteral("Histórico"));
    EXPECT_EQ(linhas(t.grid_consulta),
              (QStringList{u"0|25/06/2024|4|5,00|1|DEPOSITO|D|SEM CONTA|904"_qs,
                           u"1|18/06/2024|3|1.234.567,89|1|DEPOSITO FILIAL|C|VENDAS DA FILIAL|903"_qs,
                           u"2|10/06/2024|2|80,00|9||D|TARIFA SEM HISTORICO|902"_qs,
                           u"2|20/06/2024|1|1.500,00|1|DEPOSITO|C|VENDAS DO DIA|901"_qs}));

    // "Semelhante" on a text column finds the text anywhere in it; the condition is kept.
    d.choose("cbo_campo", "Complemento").choose("cbo_operador", "Semelhante").replace("txt_condicao", "FILIAL").enter();
    EXPECT_EQ(linhas(t.grid_consulta).size(), 1);
    EXPECT_EQ(d.focusedName(), QStringLiteral("grid_consulta"));
    ASSERT_TRUE(BuscaConfiguracaoPesquisa(QStringLiteral("consulta_movimento_bancario")));
    EXPECT_EQ(RetiraGString(3), QStringLiteral("FILIAL"));

    d.key(Qt::Key_Return);
    EXPECT_EQ(gString, u"1|@|18/06/2024|@|3|@|"_qs);
    EXPECT_FALSE(t.isVisible());
}

// A row whose account is 0 closes the lookup with nothing chosen; an empty condition and a
// condition that does not read as the field's type are told and keep the grid as it was.
TEST_F(ConsultaBancaria, RowWithoutAccountAndBadConditions)
{
    gDataDef = QDate(2024, 6, 21);
    {
        consulta_movimento_bancario t;
        ScreenDriver d(&t);
        ASSERT_EQ(t.grid_consulta->rowCount(), 1);   // the movement without account
        ui.expectMessage(QStringLiteral("Informe a condição testada."));
        d.replace("txt_condicao", "").key(Qt::Key_F11);
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_condicao"));
        ui.expectMessage(QStringLiteral("Condição inválida."));
        d.choose("cbo_campo", "Valor").replace("txt_condicao", "1'; DROP TABLE Movimento_Bancario; --").enter();
        EXPECT_EQ(t.grid_consulta->rowCount(), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Bancario"), 5);
        d.choose("cbo_operador", "Maior").replace("txt_condicao", "1500").enter();
        EXPECT_EQ(t.grid_consulta->rowCount(), 1);
        EXPECT_EQ(t.grid_consulta->item(0, 3)->text(), QStringLiteral("1.234.567,89"));
        d.choose("cbo_campo", "Codigo da Conta").choose("cbo_operador", "Igual").replace("txt_condicao", "0").enter();
        ASSERT_EQ(t.grid_consulta->rowCount(), 1);
        d.dblClick("grid_consulta", 0, 1);
        EXPECT_EQ(gString, QString());
        EXPECT_FALSE(t.isVisible());
    }
    // The saved condition comes back on the next opening.
    consulta_movimento_bancario t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.cbo_campo->currentText(), QStringLiteral("Codigo da Conta"));
    ASSERT_EQ(t.grid_consulta->rowCount(), 1);
    EXPECT_EQ(t.grid_consulta->item(0, 7)->text(), QStringLiteral("SEM CONTA"));
    d.key(Qt::Key_F6);
    EXPECT_FALSE(t.isVisible());
}

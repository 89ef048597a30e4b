// The shift cash history played as the manager plays it: the shift proposed after the company's
// last row, the money fields filled from the other screens' records, a million typed to the cent,
// the warnings about earlier shifts without history, and the conversion into composition lines.

#include "falta_caixa_fixture.h"

#include "../devices/child_process.h"

#include "cash/historico_fontes.h"
#include "cash/movimento_historico.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cParametro.h"
#include "records/cMovimentoHistorico.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include "support/duas_estacoes.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace {

using kvt::cash::movimento_historico;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Fixture helpers that put rows straight into the tables through the record classes, without going
// through the screen, always for company 1. An ASSERT that fails inside a helper returns from that
// helper only; the test that called it goes on.
class MovimentoHistorico : public kvt::test::FaltaCaixaTest {
protected:
    // Only cash and Visa are set, and the total is their sum, so a row with the defaults holds 10
    // in cash and a total of 10. The island defaults to 1, so a test that looks from island 2
    // finds none of these rows.
    void historico(const QDate& data, int periodo, int tipo, int dinheiro = 10, int visa = 0, int ilha = 1)
    {
        cMovimentoHistorico h;
        h.Empresa = 1;
        h.Data = data;
        h.Periodo = periodo;
        h.NumeroIlha = ilha;
        h.TipoMovimento = tipo;
        h.Dinheiro = kvt::Currency(dinheiro);
        h.Visa = kvt::Currency(visa);
        h.Total = h.Dinheiro + h.Visa;
        h.CodigoFuncionario = 12;
        ASSERT_TRUE(h.Incluir());
    }
    // The kind is fixed at 1, so these sales always belong to the fuel cash. The amount is text
    // with a decimal point, such as "80.5", and must parse, as the result is used unchecked.
    // Callers give each row its own lancamento.
    void cartao(const QDate& data, int periodo, int codigo, const char* valor, int lancamento)
    {
        cMovimentoCartaoCredito c;
        c.Empresa = 1;
        c.DataEmissao = data;
        c.Periodo = QString::number(periodo);
        c.TipoMovimento = QStringLiteral("1");
        c.NumeroLancamento = lancamento;
        c.CodigoCartao = codigo;
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        ASSERT_TRUE(c.Incluir());
    }
};

// The kind moves on within a shift first, then the shift, then the day: with three shifts, 2/1
// leads to 2/2, 2/2 to 3/1, and 3/2 to shift 1, kind 1 of the next day. With four shifts, 3/2
// leads to 4/2 and not to 4/1.
TEST(ProximoCaixaHistorico, TheShiftAndKindAfterTheLastRow)
{
    // The first three numbers are the last row's shift and kind and the number of shifts in a day;
    // the other three are the expected result, with dias as the days added to the date.
    struct Caso {
        int periodo, tipo, quantidade;
        int dias, proximo, proximoTipo;
    };
    const Caso casos[] = {
        {2, 1, 3, 0, 2, 2}, {2, 2, 3, 0, 3, 1}, {3, 2, 3, 1, 1, 1}, {3, 2, 4, 0, 4, 2},
        {1, 2, 1, 1, 1, 1}, {3, 1, 4, 0, 3, 2}, {4, 2, 4, 1, 1, 1},
    };
    const QDate d(2024, 3, 9);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.periodo) + "/" + std::to_string(c.tipo) + " of " + std::to_string(c.quantidade));
        const auto p = kvt::cash::ProximoCaixaHistorico(d, c.periodo, c.tipo, c.quantidade);
        EXPECT_EQ(p.data, d.addDays(c.dias));
        EXPECT_EQ(p.periodo, c.proximo);
        EXPECT_EQ(p.tipo, c.proximoTipo);
    }
}

TEST_F(MovimentoHistorico, ARowTypedWithTheCardsFilledFromTheSalesIsStoredToTheCent)
{
    // Two sales of card 1 and one of card 2, so the screen has to add per card: 100 + 50 must show
    // as 150,00 in Visa and the 7 must land in the Dinners field.
    cartao(QDate(2024, 6, 14), 1, 1, "100", 1);
    cartao(QDate(2024, 6, 14), 1, 1, "50", 2);
    cartao(QDate(2024, 6, 14), 1, 2, "7", 3);
    movimento_historico tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento do Histórico do Caixa"));
    d.click(QStringLiteral("cmd_novo"));
    // No history yet: the day before the working date, shift 1, the fuel cash.
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    EXPECT_EQ(texto(d, "msk_data"), QStringLiteral("14/06/2024"));
    d.replace(QStringLiteral("txt_numero_ilha"), QStringLiteral("I1x"));
    EXPECT_EQ(texto(d, "txt_numero_ilha"), QStringLiteral("1")) << "the island takes digits only";
    // The amount is typed with a decimal comma and no thousands separators. It is large enough
    // that any rounding of the cents would show in the total and in the stored row.
    d.focus(QStringLiteral("txt_dinheiro")).typeHere(QStringLiteral("1234567,89")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_nota"));
    // Nothing is typed into the card fields here. By the time the third Enter reaches Visa, both
    // card fields must already hold the sums of the sales.
    d.enter().enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_visa"));
    EXPECT_EQ(texto(d, "txt_visa"), QStringLiteral("150,00"));
    EXPECT_EQ(texto(d, "txt_dinners"), QStringLiteral("7,00"));
    d.type(QStringLiteral("txt_funcionario"), QStringLiteral("12")).key(Qt::Key_Tab);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    // 1.234.567,89 in cash plus 150,00 and 7,00 from the cards gives 1.234.724,89, so the amounts
    // filled in by the screen count in the total just as the typed one does.
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_total"))->text(), QStringLiteral("1.234.724,89"));
    d.click(QStringLiteral("cmd_ok"));
    cMovimentoHistorico h;
    // The row is read back through a fresh record, so the checks below see what was stored and not
    // what the screen still shows.
    ASSERT_TRUE(h.LocalizarCodigo(1, QDate(2024, 6, 14), 1, 1, 1));
    EXPECT_EQ(h.Dinheiro, *kvt::Currency::parse(QStringLiteral("1234567.89")));
    EXPECT_EQ(h.Visa, kvt::Currency(150));
    EXPECT_EQ(h.Total, *kvt::Currency::parse(QStringLiteral("1234724.89")));
    // The next row: the oil cash of the same shift; the same key again is refused.
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_tipo_movimento"))->currentText(), QStringLiteral("2 Caixa de óleo/diversos"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
    // The screen proposed kind 2 of the shift just saved; going back to kind 1 rebuilds the key of
    // the stored row, which is what makes the save below a duplicate.
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis"));
    d.replace(QStringLiteral("txt_assalto"), QStringLiteral("-3"));
    d.type(QStringLiteral("txt_funcionario"), QStringLiteral("13")).key(Qt::Key_Tab);
    ui.expectMessage(QStringLiteral("Historico já Cadastrado!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro na Tabela: MOVIMENTO_HISTORICO"));
    // The refused row is still being entered after the message, so the entry has to be cancelled
    // before the screen goes away.
    d.click(QStringLiteral("cmd_cancelar"));
}

TEST_F(MovimentoHistorico, AnEarlierShiftWithCardSalesAndNoHistoryIsWarnedAboutWithOneQueryPerSource)
{
    const QDate dia(2024, 3, 10);
    // Four shifts of three kinds on 09/03 with 2/1 left out: eleven rows and a single gap for the
    // warning to find.
    for (int p = 1; p <= 4; ++p)
        for (int t = 1; t <= 3; ++t)
            if (!(p == 2 && t == 1)) historico(dia.addDays(-1), p, t);
    // The oldest shift in reach gets its history too, so the gap at 2/1 of 09/03 stays the only
    // one.
    historico(dia.addDays(-2), 4, 3);
    cartao(dia.addDays(-1), 2, 1, "80.5", 1);
    // The count is taken after the setup, so only the statements of the call itself are measured.
    // From 10/03, shift 1, kind 1, thirteen shift and kind pairs are in reach, twelve on 09/03 and
    // one on 08/03; one query per pair would go over the limit of 7.
    const int antes = db->statementCount();
    const QStringList avisos = kvt::cash::AvisosPeriodoAnterior(1, dia, 1, 1, 1);
    EXPECT_LE(db->statementCount() - antes, 7) << "one grouped query per source";
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Não existe histórico!\nData: 09/03/2024\nPeríodo: 2\nTipo de Movimento: 1\n"
                                                 "Total em cartão Visa: 80,50")});
    // Shift 4, kind 3 of two days before is the last one looked at; nothing before it.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cartao_Credito"));
    // This closes the gap on 09/03, and the next statement opens one at 08/03, shift 4, kind 3.
    // The two sales that follow are both of kind 1, in shifts 4 and 3 of that day, so neither
    // falls on the one pair of 08/03 that is looked at.
    historico(dia.addDays(-1), 2, 1);
    db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Historico WHERE Data = ?"), {dia.addDays(-2)});
    cartao(dia.addDays(-2), 4, 2, "5", 1);
    cartao(dia.addDays(-2), 3, 2, "5", 2);
    EXPECT_TRUE(kvt::cash::AvisosPeriodoAnterior(1, dia, 1, 1, 1).isEmpty()) << "not kind 1 of shift 4";
    // Through the screen: leaving the kind shows the warning and the focus goes back to the date.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Historico WHERE Data = ? AND Periodo = 3"), {dia.addDays(-1)});
    movimento_historico tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("10032024"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    d.replace(QStringLiteral("txt_numero_ilha"), QStringLiteral("1"));
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis"));
    // The sale is inserted only after the fields are filled, so moving through them earlier cannot
    // raise the warning. The check must read the sales at the moment Tab leaves the kind, not when
    // the screen opens.
    cartao(dia.addDays(-1), 3, 1, "2", 9);
    ui.expectMessage(QStringLiteral("Período: 3\nTipo de Movimento: 1\nTotal em cartão Visa: 2,00"));
    d.tab();
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Fechamento!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.click(QStringLiteral("cmd_cancelar"));
}

// An amount of zero gives no line: the first row yields 100 under code 1 and 50 under code 9, the
// second only 30 under code 1, three lines in all.
TEST_F(MovimentoHistorico, TheConversionWritesOneCompositionLinePerAmountAndASecondRunWritesNothing)
{
    historico(QDate(2024, 6, 10), 1, 1, 100, 50);
    historico(QDate(2024, 6, 10), 2, 1, 30, 0);
    movimento_historico tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("Command2"));
    const QString composicao = QStringLiteral("SELECT Periodo, [Codigo da Composicao], Valor FROM Movimento_Composicao_Caixa ORDER BY Periodo,"
                                          " [Codigo da Composicao]");
    EXPECT_EQ(linhas(composicao, "ss$"), (QStringList{QStringLiteral("1|1|100"), QStringLiteral("1|9|50"), QStringLiteral("2|1|30")}));
    // One refusal is expected for each of the three lines already there. The screen reports each
    // one and goes on, and the count must stay at three.
    for (int i = 0; i < 3; ++i) ui.expectMessage(QStringLiteral("Registro não foi gravado!"));
    d.click(QStringLiteral("Command2"));
    EXPECT_EQ(linhas(composicao, "ss$").size(), 3);
}

// The conversion is run again and again in a child process that dies one statement later each
// time, until a run gets through to the end. After every death the parent looks at what reached
// the database.
TEST_F(MovimentoHistorico, TheConversionKilledAtEachStatementLeavesEachRowsLinesWholeOrNone)
{
    historico(QDate(2024, 6, 10), 1, 1, 100, 50);
    historico(QDate(2024, 6, 10), 2, 1, 30, 0);
    const QString porTurno = QStringLiteral("SELECT Periodo, COUNT(*) FROM Movimento_Composicao_Caixa GROUP BY Periodo ORDER BY Periodo");
    int mortes = 0;
    // The loop normally ends at the break below, when a child survives; 40 is only a ceiling that
    // keeps it from running on.
    for (int comando = 1; comando < 40; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        // Each round starts with no composition lines, while the two history rows stay, so what is
        // found afterwards was written by this child alone.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Composicao_Caixa"));
        const auto fim = kvt::test::inChild([&] {
            // The child opens a connection of its own and makes it the global one, so its death
            // cannot disturb the connection the parent goes on using.
            auto con = db.another();
            gConexao = con.get();
            movimento_historico tela;
            kvt::test::semPintura(tela);
            ScreenDriver d(&tela);
            // Armed only after the screen is built, so the statements that open it do not use up
            // the countdown and the deaths fall within the conversion.
            kvt::test::gComandosAteMorte = comando;
            kvt::db::cConexao::setStatementProbe(kvt::test::morreNaTransacao);
            d.click(QStringLiteral("Command2"));
            kvt::db::cConexao::setStatementProbe(nullptr);
            // Failures recorded in the child do not reach the parent's test result by themselves;
            // the exit code carries them over.
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        const QStringList turnos = linhas(porTurno, "ss");
        // A shift may be missing altogether, but if present it must be complete: two lines for
        // shift 1 and one for shift 2. A result of "1|1" would mean that the cash line was kept
        // without its Visa line.
        for (const QString& t : turnos) EXPECT_TRUE(t == QLatin1String("1|2") || t == QLatin1String("2|1")) << t.toStdString();
        // The countdown outlasted the conversion, so this child finished: both shifts must be
        // whole, and later statement numbers would add nothing.
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            EXPECT_EQ(turnos, (QStringList{QStringLiteral("1|2"), QStringLiteral("2|1")}));
            break;
        }
        ++mortes;
    }
    // Without this check the test would pass even if the probe never fired, since the first child
    // would finish and end the loop.
    EXPECT_GE(mortes, 3) << "after each of the three lines";
}

TEST_F(MovimentoHistorico, SkippingTheCardsJumpsFromTheNotesToTheEmployee)
{
    // The parameter is stored before the screen is built. With it, a single Enter on the notes
    // goes straight to the employee; without it, Enter leads on towards the Visa field.
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("Pula Cartoes Historico");
    p.ValorLogico = true;
    ASSERT_TRUE(p.Incluir());
    movimento_historico tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    d.focus(QStringLiteral("txt_nota")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    d.click(QStringLiteral("cmd_cancelar"));
}

TEST_F(MovimentoHistorico, ALevelFiveUserCannotAlterARowOutsideTheReleaseWindow)
{
    historico(QDate(2024, 6, 10), 1, 1);
    // The window covers 14/06 to 15/06 in shifts 1 to 4, and the only row is of 10/06, so it falls
    // outside by its date while its shift is within range.
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = gEmpresaFinal = 1;
    gDataInicial = QDate(2024, 6, 14);
    gDataFinal = QDate(2024, 6, 15);
    gPeriodoInicial = QStringLiteral("1");
    gPeriodoFinal = QStringLiteral("4");
    movimento_historico tela;
    ScreenDriver d(&tela);
    EXPECT_FALSE(d.control(QStringLiteral("cmd_alterar"))->isEnabled());
    EXPECT_FALSE(d.control(QStringLiteral("cmd_excluir"))->isEnabled());
    // The shortcut keys are tried as well as the buttons, since a disabled button does not by
    // itself stop a key handled by the form. The screen must stay in browsing and the row must
    // remain.
    d.key(Qt::Key_F3).key(Qt::Key_F4);
    EXPECT_EQ(tela.estado(), movimento_historico::Estado::Navegando);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Historico")).toInt(), 1);
}

// The earlier shifts looked at from 10/03: the day's shifts before the one entered, all of 09/03 and
// the last of 08/03; island 1 has a history row of every shift of 08/03 and 09/03 but those missing.
TEST_F(MovimentoHistorico, TheEarlierShiftsWarnedAboutOfTheIslandBeingEntered)
{
    // One source row to insert. The cartao field matters only for 'C' and is 0 elsewhere;
    // tipoCaixa is not stored for 'A' and 'T', whose records are given no kind here.
    struct Fonte {
        char tipo;   // N notes, C card (`cartao`), A pump test, T transfer
        int dia, periodo, tipoCaixa, cartao;
        const char* valor;
    };
    struct Turno {
        int dia, periodo, tipo;
    };
    // The shifts in faltam are left out of the history, and periodo, tipo and ilha are those of
    // the entry being typed. A case that sets no avisos expects no warning at all.
    struct Caso {
        const char* nome;
        bool semHistorico;
        std::vector<Turno> faltam;
        std::vector<Fonte> fontes;
        int periodo, tipo, ilha;
        QStringList avisos;
    };
    // A kind of 0 leaves out the kind line, as the warnings for pump tests and transfers name only
    // the date and shift.
    const auto aviso = [](const char* data, int periodo, int tipo, const char* total) {
        return QStringLiteral("Não existe histórico!\nData: %1/03/2024\nPeríodo: %2\n").arg(QString::fromLatin1(data)).arg(periodo) +
               (tipo ? QStringLiteral("Tipo de Movimento: %1\n").arg(tipo) : QString()) + QString::fromUtf8(total);
    };
    // The amounts tell the rules apart. On 08/03 both 4/3 and 3/1 lack history, yet only the 12,34
    // of 4/3 is reported. Island 2 has no rows, so it is warned of the full 150,00 and, in a
    // separate warning, of 7,00. Pump tests of shift 3 are reported once although kinds 1 and 2
    // are both missing. Entering 10/03, shift 3, kind 2 reports shift 1 but neither kind 2 itself
    // nor the later kind 3.
    const Caso casos[] = {
        {.nome = "the last shift of two days before, and nothing before it",
         .faltam = {{8, 4, 3}, {8, 3, 1}},
         .fontes = {{'N', 8, 4, 3, 0, "12.34"}, {'N', 8, 3, 1, 0, "5"}},
         .periodo = 1, .tipo = 1, .ilha = 1,
         .avisos = {aviso("08", 4, 3, "Total em nota abastecimento: 12,34")}},
        {.nome = "an empty history", .semHistorico = true,
         .fontes = {{'N', 9, 2, 1, 0, "5"}, {'C', 9, 4, 3, 1, "9"}},
         .periodo = 1, .tipo = 1, .ilha = 1},
        {.nome = "the island with its rows",
         .fontes = {{'C', 9, 2, 1, 1, "100"}, {'C', 9, 2, 1, 1, "50"}},
         .periodo = 1, .tipo = 1, .ilha = 1},
        {.nome = "another island of the same shifts gets the whole shift's totals",
         .fontes = {{'C', 9, 2, 1, 1, "100"}, {'C', 9, 2, 1, 1, "50"}, {'C', 9, 2, 1, 2, "7"}},
         .periodo = 1, .tipo = 1, .ilha = 2,
         .avisos = {aviso("09", 2, 1, "Total em cartão Visa: 150,00"), aviso("09", 2, 1, "Total em cartão Credicard/Dinners: 7,00")}},
        {.nome = "pump tests and transfers apart, of the fuel cash only",
         .faltam = {{9, 3, 1}, {9, 3, 2}},
         .fontes = {{'A', 9, 3, 1, 0, "4"}, {'T', 9, 3, 1, 0, "6"}},
         .periodo = 1, .tipo = 1, .ilha = 1,
         .avisos = {aviso("09", 3, 0, "Total em Aferição: 4,00"), aviso("09", 3, 0, "Total em Transferência: 6,00")}},
        {.nome = "the day's earlier shifts, not the one entered",
         .fontes = {{'C', 10, 1, 1, 3, "3"}, {'C', 10, 3, 2, 1, "8"}, {'C', 10, 3, 3, 1, "8"}},
         .periodo = 3, .tipo = 2, .ilha = 1,
         .avisos = {aviso("10", 1, 1, "Total em cartão Amex/Sollo: 3,00")}},
    };
    // Runs on through all the cases and serves as note number, card entry number or pump code, so
    // no two source rows share one.
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so the history and the three source tables are emptied
        // before each.
        for (const char* t : {"Movimento_Historico", "Movimento_Nota_Abastecimento", "Movimento_Cartao_Credito", "Movimento_Afericao"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        if (!c.semHistorico)
            for (int dia : {8, 9})
                for (int p = 1; p <= 4; ++p)
                    for (int t = 1; t <= 3; ++t) {
                        // Two days of four shifts and three kinds make 24 history rows for island
                        // 1, less those the case lists as missing.
                        bool falta = false;
                        for (const Turno& f : c.faltam) falta = falta || (f.dia == dia && f.periodo == p && f.tipo == t);
                        if (!falta) historico(QDate(2024, 3, dia), p, t);
                    }
        for (const Fonte& f : c.fontes) {
            const QDate data(2024, 3, f.dia);
            const auto valor = *kvt::Currency::parse(QString::fromLatin1(f.valor));
            ++numero;
            if (f.tipo == 'N') {
                cMovimentoNotaAbastecimento n;
                n.Empresa = 1;
                n.CodigoCliente = 1;
                n.DataAbastecimento = data;
                n.NumeroNota = numero;
                n.Periodo = QString::number(f.periodo);
                n.TipoMovimento = QString::number(f.tipoCaixa);
                n.ValorTotal = valor;
                ASSERT_TRUE(n.Incluir());
            } else if (f.tipo == 'C') {
                cMovimentoCartaoCredito k;
                k.Empresa = 1;
                k.DataEmissao = data;
                k.Periodo = QString::number(f.periodo);
                k.TipoMovimento = QString::number(f.tipoCaixa);
                k.NumeroLancamento = numero;
                k.CodigoCartao = f.cartao;
                k.Valor = valor;
                ASSERT_TRUE(k.Incluir());
            } else {
                // Pump tests and transfers share this table and differ only in the Transferencia
                // flag. The shift is a number here, while notes and cards keep it as text.
                cMovimentoAfericao a;
                a.Empresa = 1;
                a.Data = data;
                a.Periodo = f.periodo;
                a.CodigoBomba = numero;
                a.Transferencia = f.tipo == 'T';
                a.ValorTotal = valor;
                ASSERT_TRUE(a.Incluir());
            }
        }
        // Whole lists are compared, so the order of the warnings and their exact text count, as
        // does the absence of extra ones.
        EXPECT_EQ(kvt::cash::AvisosPeriodoAnterior(1, QDate(2024, 3, 10), c.periodo, c.tipo, c.ilha), c.avisos);
    }
    // The last case's sales and history are still in the tables, so the empty answer comes from
    // the invalid date and not from a lack of data.
    EXPECT_TRUE(kvt::cash::AvisosPeriodoAnterior(1, QDate(), 1, 1, 1).isEmpty()) << "no date, no warning";
}

// --- Two workstations typing the history of one shift and island ---------------------------------

// Both tills type the fuel cash of 10/06 shift 1 on island 1; till 1 is held inside its save, its
// row written, while till 2 saves the same key.
TEST(HistoricoConcorrenteFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    // In an ordinary run there is no till number and this test skips itself; it does its work only
    // when the test below starts it as a till.
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    movimento_historico tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("10062024"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    d.replace(QStringLiteral("txt_numero_ilha"), QStringLiteral("1"));
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis"));
    // Each till types its own amount, 100 for till 1 and 200 for till 2, so the stored row shows
    // whose save went in.
    d.focus(QStringLiteral("txt_dinheiro")).typeHere(QString::number(caixa * 100));
    d.type(QStringLiteral("txt_funcionario"), QStringLiteral("12")).key(Qt::Key_Tab);
    // Till 2 must get the ordinary duplicate message and stay in the entry, so that the operator
    // can correct the key without typing everything again.
    if (caixa == 2) {
        filho.ui.expectMessage(QStringLiteral("Historico já Cadastrado!"));
        kvt::test::rodaEnquantoSegurado([&] { d.key(Qt::Key_F11); });
        EXPECT_EQ(tela.estado(), movimento_historico::Estado::Incluindo) << "what was typed stays";
        return;
    }
    kvt::test::gravaSegurado("Movimento_Historico", [&] { d.key(Qt::Key_F11); });
    EXPECT_EQ(tela.estado(), movimento_historico::Estado::Navegando);
}

TEST_F(MovimentoHistorico, TheSameShiftAndIslandTypedAtTwoWorkstationsIsStoredOnceAsTheFirstSavedIt)
{
    // Created before the children start and kept until the test ends, so it is there for as long
    // as the two tills run.
    kvt::test::PortaoFilhos portao;
    // The children connect to the database by themselves: they are given its name on PostgreSQL
    // and the file path otherwise.
    kvt::test::rodaCaixasFilhos(QStringLiteral("HistoricoConcorrenteFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    // Exactly one row with 100 is right. A 200 would mean that till 2 wrote over the first save,
    // and a second row that the key was stored twice.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Data, Periodo, [Numero da Ilha], [Tipo do Movimento], Dinheiro, Total FROM Movimento_Historico"),
                     "dsss$$"),
              QStringList{QStringLiteral("10/06|1|1|1|100|100")});
}

// A history row another workstation changed or deleted while this screen showed it is never
// written back from the screen.
TEST_F(MovimentoHistorico, ARowChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    // Stands for the other workstation. It is passed on by reference, so it has to live until the
    // shared check returns.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    const auto historicos = [this] {
        return linhas(QStringLiteral("SELECT Data, Periodo, Dinheiro, Visa, Total FROM Movimento_Historico"), "ds$$$");
    };
    // The other station changes Visa and Total while this screen types 25 into the cash, a
    // different column. The row starts at 10 + 0 and becomes 10 + 5 = 15 there, so a write from
    // the stale screen would show up as a cash of 25 or a lost Visa of 5.
    kvt::test::ConfereDuasEstacoes(
        {.grava = [this] { historico(QDate(2024, 6, 12), 1, 1); },
         .tela = [] { return std::make_unique<movimento_historico>(); },
         .caixaAlterada = QStringLiteral("txt_dinheiro"),
         .textoAlterado = QStringLiteral("25"),
         .perguntasExclusao = {{QStringLiteral("Deseja excluir este registro?"), kvt::ui::vbYes}},
         .semRegistros = QStringLiteral("Não há registro nesta empresa."),
         .limpa = {QStringLiteral("DELETE FROM Movimento_Historico")},
         .alteraLa = {QStringLiteral("UPDATE Movimento_Historico SET Visa = 5, Total = 15")},
         .excluiLa = {QStringLiteral("DELETE FROM Movimento_Historico")},
         .linhas = historicos},
        *outra, ui);
}

}  // namespace

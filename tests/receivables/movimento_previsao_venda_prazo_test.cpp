// The credit-sale forecast sheet: hours and amounts typed through the grid's cell editor, the
// running balance from the carried one, the sheet's Ok in one transaction (a refused line or a
// program killed inside it keeps the stored sheet), a sheet moved to another date, and level 5.

#include "receber_fixture.h"

#include "../devices/child_process.h"
#include "receivables/movimento_previsao_venda_prazo.h"
#include "records/cCombustivel.h"
#include "records/cPrevisaoVendaPrazo.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using kvt::Currency;
using kvt::receivables::movimento_previsao_venda_prazo;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Whole amounts only, so 50 here is what the grid shows as 50,00.
Currency reais(int r) { return Currency(r); }

// Fixture of the sheet tests: company 1 with two fuels, helpers that store lines behind the
// screen's back, and helpers that type into the grid and read it back as text.
class PrevisaoVenda : public kvt::test::ReceberTest {
protected:
    // The base is set up before the two fuels go in. A failed insert is fatal here, and GoogleTest
    // then skips the test body, so no test runs without the gasoline that novo() chooses by name.
    void SetUp() override
    {
        ReceberTest::SetUp();
        for (auto [codigo, nome] : {std::pair{"G", "GASOLINA COMUM"}, std::pair{"D", "OLEO DIESEL"}}) {
            cCombustivel c;
            c.Empresa = 1;
            c.Codigo = QString::fromLatin1(codigo);
            c.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(c.Incluir());
        }
    }
    // Stores one line through the record, bypassing the screen. The balance is written as given
    // and not worked out, so callers pass figures that agree: 50 less 30 leaves 20, then 20 + 10 -
    // 5 is 25. The assertion returns from this helper only; after a failed insert the calling test
    // goes on.
    static void linha(QDate data, QTime hora, int previsao, int quantidade, int saldo, const char* tipo = "G")
    {
        cPrevisaoVendaPrazo p;
        p.Empresa = 1;
        p.Data = data;
        p.TipoCombustivel = QString::fromLatin1(tipo);
        p.Hora = hora;
        p.PrevisaoVendaPrazo = reais(previsao);
        p.QuantidadeVendaPrazo = reais(quantidade);
        p.Saldo = reais(saldo);
        ASSERT_TRUE(p.Incluir());
    }
    // An absent item, or a row beyond the grid, reads as an empty string, so an empty result does
    // not tell an empty cell from a missing one.
    static QString celula(const ScreenDriver& d, int r, int c)
    {
        const QTableWidgetItem* it = d.get<QTableWidget>(QStringLiteral("fgd_composicao_caixa"))->item(r, c);
        return it ? it->text() : QString();
    }
    // The six columns of one row joined by bars: hour first, forecast second, quantity fifth,
    // balance last. A line stored with 10, 5 and 25 at nine reads
    // 09:00:00|10,00|0,00|0,00|5,00|25,00, and an empty row is five bars.
    static QString lina(const ScreenDriver& d, int r)
    {
        QStringList t;
        for (int c = 0; c < 6; ++c) t << celula(d, r, c);
        return t.join(u'|');
    }
    // Novo, the date and gasoline, then the grid on its first cell.
    static void novo(ScreenDriver& d, const QString& data)
    {
        // Focus is checked at both ends because the later typing goes to whichever widget holds
        // it. The date is passed as bare digits, 15062024 for 15/06/2024.
        d.key(Qt::Key_F2);
        EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
        d.replace(QStringLiteral("msk_data"), data).enter();
        d.choose(QStringLiteral("dtcbo_combustivel"), QStringLiteral("GASOLINA COMUM"));
        d.enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
        d.get<QTableWidget>(QStringLiteral("fgd_composicao_caixa"))->setCurrentCell(0, 0);
    }
    // A cell typed from the grid (the first character opens the editor) and Enter.
    static void digita(ScreenDriver& d, const QString& texto)
    {
        d.typeHere(texto);
        // Checked between the typing and the Enter: if the editor did not open, the failure shows
        // here and not as a wrong cell later. Cells that must stay closed, or that are left by Esc
        // or F11, are therefore typed with typeHere alone.
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_celula"));
        d.enter();
    }
    // Counts by date alone, over all companies and fuels, so a test that adds another fuel's line
    // on the same day changes this number.
    static int linhas(const QDate& data)
    {
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Previsao_Venda_Prazo WHERE Data = ?"), {data}).toInt();
    }
    // The typed dates and expected texts in the tests are literals built around this day, such as
    // 15062024 and 13/06/2024 for two days before it; they change together.
    const QDate dia{2024, 6, 15};
};

TEST_F(PrevisaoVenda, TypedHoursAsATable)
{
    // One or two digits are an hour, three or four add the minutes, six add the seconds: 830 is
    // read as 8 and 30, giving 08:30:00. 99 is no valid hour. That case stays last, because it
    // leaves the focus on cmd_ok and setCurrentCell does not bring it back to the grid for the
    // next typing.
    struct Caso {
        const char* digitos;
        const char* hora;   // empty: the line wiped
    } casos[] = {{"7", "07:00:00"}, {"1430", "14:30:00"}, {"830", "08:30:00"}, {"083015", "08:30:15"}, {"99", ""}};
    // The completed text has eight characters even for 99, so its length says nothing about
    // whether the hour is valid.
    for (const Caso& k : casos) EXPECT_EQ(movimento_previsao_venda_prazo::CompletaHora(QString::fromLatin1(k.digitos)).size(), 8);

    movimento_previsao_venda_prazo tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    novo(d, QStringLiteral("15062024"));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.digitos);
        d.get<QTableWidget>(QStringLiteral("fgd_composicao_caixa"))->setCurrentCell(0, 0);
        digita(d, QString::fromLatin1(k.digitos));
        EXPECT_EQ(celula(d, 0, 0), QString::fromLatin1(k.hora));
        if (*k.hora) {
            EXPECT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
            EXPECT_EQ(tela.fgd_composicao_caixa->currentColumn(), 1) << "on to the forecast";
        } else {
            EXPECT_EQ(lina(d, 0), QStringLiteral("|||||"));
            EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
        }
    }
    // Esc leaves the cell as it was; the balance column never opens; digits only in the hour.
    tela.fgd_composicao_caixa->setCurrentCell(0, 0);
    // The 99 case ended on cmd_ok, so the grid needs the focus again before anything is typed.
    d.focus(QStringLiteral("fgd_composicao_caixa"));
    digita(d, QStringLiteral("9h30"));
    EXPECT_EQ(celula(d, 0, 0), QStringLiteral("09:30:00"));
    tela.fgd_composicao_caixa->setCurrentCell(0, 1);
    d.focus(QStringLiteral("fgd_composicao_caixa")).typeHere(QStringLiteral("4"));
    d.key(Qt::Key_Escape);
    EXPECT_EQ(celula(d, 0, 1), QString());
    EXPECT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
    tela.fgd_composicao_caixa->setCurrentCell(0, 5);
    // Not digita, which expects the editor to open: here the focus must stay on the grid.
    d.typeHere(QStringLiteral("4"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
    EXPECT_FALSE(tela.txt_celula->isVisible());
    d.key(Qt::Key_F12);
}

TEST_F(PrevisaoVenda, BalancesRunFromTheCarriedOneAndANegativeAmountIsZero)
{
    // The line of the evening before supplies the carried balance of 100.
    linha(dia.addDays(-1), QTime(20, 0), 0, 0, 100);
    movimento_previsao_venda_prazo tela;
    ScreenDriver d(&tela);
    novo(d, QStringLiteral("15062024"));
    // Each Enter moves one column on, so five texts fill the hour to the quantity and the balance
    // is calculated: 100 + 50 - 30 = 120. The 1 in the third column does not enter into it.
    for (const char* t : {"8", "50", "1", "0", "30"}) digita(d, QString::fromLatin1(t));
    EXPECT_EQ(lina(d, 0), QStringLiteral("08:00:00|50,00|1,00|0,00|30,00|120,00"));
    EXPECT_EQ(tela.fgd_composicao_caixa->currentRow(), 1);
    EXPECT_EQ(tela.fgd_composicao_caixa->currentColumn(), 0) << "from the quantity to the next line's hour";
    // Starts from the 120 of the line above: 120 + 10 - 40 = 90. The -5 falls in the third column
    // and is kept as 0,00.
    for (const char* t : {"9", "10", "-5", "0", "40"}) digita(d, QString::fromLatin1(t));
    EXPECT_EQ(lina(d, 1), QStringLiteral("09:00:00|10,00|0,00|0,00|40,00|90,00"));
    EXPECT_EQ(tela.fgd_composicao_caixa->rowCount(), 3) << "one empty line after the last";
    // A line typed up to its forecast is written too: its hour is valid. F11 with the editor open
    // keeps the typed amount.
    digita(d, QStringLiteral("10"));
    d.typeHere(QStringLiteral("7"));
    ASSERT_EQ(d.focusedName(), QStringLiteral("txt_celula"));
    // Ok has to take in the open editor before it saves. The 7 then counts in the balance, 90 + 7
    // = 97, both on the grid and in the table.
    d.key(Qt::Key_F11);
    EXPECT_EQ(tela.estado(), movimento_previsao_venda_prazo::Estado::Navegando);
    cPrevisaoVendaPrazo p;
    ASSERT_TRUE(p.LocalizarCodigo(1, QStringLiteral("G"), dia));
    EXPECT_EQ(linhas(dia), 3);
    EXPECT_EQ(lina(d, 2), QStringLiteral("10:00:00|7,00|0,00|0,00|0,00|97,00"));
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT Saldo FROM Previsao_Venda_Prazo WHERE Hora = ?"), {QTime(10, 0)})
                  .toCurrency(),
              reais(97));
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria")).toInt(), 0) << "no audit rows";
}

TEST_F(PrevisaoVenda, AlterarToAnotherDateMovesTheWholeSheet)
{
    linha(dia, QTime(8, 0), 50, 30, 20);
    linha(dia, QTime(9, 0), 10, 5, 25);
    movimento_previsao_venda_prazo tela;
    ScreenDriver d(&tela);
    // No key has been pressed yet: the screen opens on the stored sheet by itself.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(lina(d, 1), QStringLiteral("09:00:00|10,00|0,00|0,00|5,00|25,00"));
    d.key(Qt::Key_F3);
    EXPECT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
    EXPECT_EQ(tela.fgd_composicao_caixa->currentColumn(), 2);
    // The new date is not confirmed with Enter; F11 must pick it up from the field.
    d.replace(QStringLiteral("msk_data"), QStringLiteral("16062024"));
    d.key(Qt::Key_F11);
    // Both sides are counted: the old date emptied and the two lines on the new one, so a copy
    // that left the old sheet behind would fail.
    EXPECT_EQ(linhas(dia), 0);
    EXPECT_EQ(linhas(dia.addDays(1)), 2);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), QStringLiteral("16/06/2024"));

    // Sheet to sheet: the diesel's one of the 14th comes first, nothing after the moved one.
    linha(dia.addDays(-1), QTime(7, 0), 1, 0, 1, "D");
    // Announced before the key that brings it up. With no later sheet, F9 stays on this one and
    // hands the focus to cmd_anterior; at the first sheet it goes to cmd_proximo in the same way.
    ui.expectMessage(QStringLiteral("Fim de Arquivo."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_anterior"));
    d.key(Qt::Key_F7);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcbo_combustivel"))->currentText(), QStringLiteral("OLEO DIESEL"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_proximo"));
    d.key(Qt::Key_F9);
    // The diesel sheet has a single line, so an hour in the second row shows that the gasoline
    // sheet is back.
    EXPECT_EQ(celula(d, 1, 0), QStringLiteral("09:00:00"));
}

TEST_F(PrevisaoVenda, ARefusedLineKeepsTheStoredSheetWhole)
{
    linha(dia, QTime(8, 0), 50, 30, 20);
    linha(dia, QTime(9, 0), 10, 5, 25);
    movimento_previsao_venda_prazo tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F3);
    // The second line's hour typed as the first's: the table refuses the second.
    tela.fgd_composicao_caixa->setCurrentCell(1, 0);
    // 8 becomes 08:00:00, the same company, fuel, date and hour as the first row.
    digita(d, QStringLiteral("8"));
    ui.expectMessage(QStringLiteral("Registro não foi gravado!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro Interno"));
    EXPECT_EQ(tela.estado(), movimento_previsao_venda_prazo::Estado::Alterando) << "the typed sheet stays";
    // Nine o'clock is no longer on the typed sheet, so finding it in the table proves that the
    // stored lines came back after the refusal.
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Previsao_Venda_Prazo WHERE Hora = ?"), {QTime(9, 0)})
                  .toInt(),
              1);
    EXPECT_EQ(linhas(dia), 2);
    d.key(Qt::Key_F12);
}

TEST_F(PrevisaoVenda, AProgramKilledAtAnyStatementOfOkKeepsTheOldSheet)
{
    linha(dia, QTime(8, 0), 50, 30, 20);
    linha(dia, QTime(9, 0), 10, 5, 25);
    // Snapshot of the table as text, one entry per line. The ordering keeps two readings
    // comparable, since the lines may be rewritten between them.
    const auto antes = [] {
        QStringList t;
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Data, Hora, [Previsao de Venda a Prazo], Saldo FROM Previsao_Venda_Prazo ORDER BY Data, Hora"));
        for (int r = 0; r < rs.count(); ++r)
            t << rs.at(r, 0).toDate().toString() + rs.at(r, 1).toTime().toString() + rs.at(r, 2).toCurrency().toString() +
                     rs.at(r, 3).toCurrency().toString();
        return t;
    };
    const QStringList guardada = antes();
    bool morto = true;
    // Each run kills the child one statement later than the last, until a run gets through. The
    // first survivor ends the loop; if all nine were killed, morto would still be true and the
    // check after the loop would fail.
    for (int n = 1; morto && n < 10; ++n) {
        SCOPED_TRACE(n);
        const auto fim = kvt::test::inChild([&] {
            // The child works on a connection of its own, so its death leaves the parent's free to
            // read the table afterwards.
            auto con = db.another();
            gConexao = con.get();
            movimento_previsao_venda_prazo tela;
            tela.setUpdatesEnabled(false);
            ScreenDriver d(&tela);
            d.key(Qt::Key_F3);
            d.replace(QStringLiteral("msk_data"), QStringLiteral("17062024"));
            // Set just before F11, so the statements that load the screen are not counted, and the
            // probe is removed before the screen is destroyed.
            kvt::test::gComandosAteMorte = n;
            kvt::db::cConexao::setStatementProbe(kvt::test::morreNaTransacao);
            d.key(Qt::Key_F11);
            kvt::db::cConexao::setStatementProbe(nullptr);
            // A failed expectation in the child is not seen by the parent's GoogleTest; the exit
            // code carries it over.
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        // A killed run must leave the table as it was, which also gives the next run the same
        // starting sheet. The surviving run is judged by its exit code, then by the counts below.
        morto = fim.killed;
        if (morto) EXPECT_EQ(antes(), guardada);
        else EXPECT_EQ(fim.code, 0);
    }
    EXPECT_FALSE(morto) << "Ok ends within the statements counted";
    EXPECT_EQ(linhas(dia), 0);
    EXPECT_EQ(linhas(dia.addDays(2)), 2) << "the run not killed moved the sheet";
}

TEST_F(PrevisaoVenda, LevelFiveKeepsToTheReleaseWindow)
{
    // Dated 05/06, before the window of 13/06 to 15/06 set below. Alterar and Excluir are judged
    // by this sheet's date, while Novo is open because company 1 is inside the window.
    linha(dia.addDays(-10), QTime(8, 0), 50, 30, 20);
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = gEmpresaFinal = 1;
    gDataInicial = dia.addDays(-2);
    gDataFinal = dia;
    movimento_previsao_venda_prazo tela;
    ScreenDriver d(&tela);
    EXPECT_TRUE(d.get<QPushButton>(QStringLiteral("cmd_novo"))->isEnabled());
    EXPECT_FALSE(d.get<QPushButton>(QStringLiteral("cmd_alterar"))->isEnabled()) << "a sheet dated outside the window";
    EXPECT_FALSE(d.get<QPushButton>(QStringLiteral("cmd_excluir"))->isEnabled());
    // The date outside the window is accepted while typing and refused at Ok, which sends the
    // focus back to it with nothing written.
    novo(d, QStringLiteral("01062024"));
    digita(d, QStringLiteral("8"));
    ui.expectMessage(QStringLiteral("A data do movimento deve estar entre 13/06/2024 a 15/06/2024."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Digitação Não Autorizada!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    EXPECT_EQ(linhas(QDate(2024, 6, 1)), 0);
    d.key(Qt::Key_F12);
    // The window now covers company 2 alone, and a new screen is built under it.
    gEmpresaInicial = gEmpresaFinal = 2;
    movimento_previsao_venda_prazo outra;
    ScreenDriver o(&outra);
    EXPECT_FALSE(o.get<QPushButton>(QStringLiteral("cmd_novo"))->isEnabled()) << "a company outside the window";
}

// Shown again for another company, the screen lists that company's fuels and shows its last
// sheet, or only Novo and Sair where it has none; an activation on the same company changes nothing.
TEST_F(PrevisaoVenda, ShownAgainForAnotherCompanyItReloadsThatCompanysSheets)
{
    linha(dia, QTime(8, 0), 50, 30, 20);
    cCombustivel alcool;
    alcool.Empresa = 3;
    alcool.Codigo = QStringLiteral("A");
    alcool.Nome = QStringLiteral("ETANOL HIDRATADO");
    ASSERT_TRUE(alcool.Incluir());
    movimento_previsao_venda_prazo tela;
    ScreenDriver d(&tela);
    // The same combo box is refilled on each change of company, so this pointer serves for the
    // whole test.
    auto* lista = d.get<QComboBox>(QStringLiteral("dtcbo_combustivel"));
    EXPECT_EQ(lista->count(), 2);
    gEmpresa = 2;
    kvt::test::reativaDepoisDeOutraJanela(tela);
    EXPECT_EQ(lista->count(), 0) << "company 2 has no fuels";
    EXPECT_EQ(lina(d, 0), QStringLiteral("|||||"));
    for (const char* b : {"cmd_alterar", "cmd_excluir", "cmd_primeiro", "cmd_ultimo"})
        EXPECT_FALSE(d.get<QPushButton>(QString::fromLatin1(b))->isEnabled()) << b;
    EXPECT_TRUE(tela.cmd_novo->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));

    gEmpresa = 3;
    // Written by hand because linha() stores for company 1. The quantity is left unset and shows
    // as 0,00.
    cPrevisaoVendaPrazo p;
    p.Empresa = 3;
    p.Data = dia.addDays(-3);
    p.TipoCombustivel = QStringLiteral("A");
    p.Hora = QTime(7, 0);
    p.PrevisaoVendaPrazo = reais(15);
    p.Saldo = reais(15);
    ASSERT_TRUE(p.Incluir());
    kvt::test::reativaDepoisDeOutraJanela(tela);
    EXPECT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->currentText(), QStringLiteral("ETANOL HIDRATADO"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), QStringLiteral("12/06/2024"));
    EXPECT_EQ(lina(d, 0), QStringLiteral("07:00:00|15,00|0,00|0,00|0,00|15,00"));
    EXPECT_TRUE(tela.cmd_alterar->isEnabled());

    // The same company again: what is typed stays.
    d.key(Qt::Key_F3);
    tela.fgd_composicao_caixa->setCurrentCell(0, 1);
    // Left unsaved on purpose: a reload would bring back the stored 15,00 and leave the Alterando
    // state.
    digita(d, QStringLiteral("20"));
    kvt::test::reativaDepoisDeOutraJanela(tela);
    EXPECT_EQ(tela.estado(), movimento_previsao_venda_prazo::Estado::Alterando);
    EXPECT_EQ(celula(d, 0, 1), QStringLiteral("20,00"));
    d.key(Qt::Key_F12);
}

// --- Two stations altering one sheet ----------------------------------------------------------

// Held after its first write inside Ok (the old lines already gone), until the other is done or
// waits for it.
int gEscritasAteSegurar = 0;
// Counts only the statements inside a transaction. The hold comes when the count is exactly 2, so
// it happens once and the later statements of the same Ok pass through.
void seguraNaSegundaEscrita(bool emTransacao)
{
    if (emTransacao && ++gEscritasAteSegurar == 2) kvt::test::seguraAteOutroCaixa();
}

// Both stations alter the sheet of 15/06, gasoline: station 1 to the hours 10 and 12, station 2
// to 11 and 13.
TEST(PrevisaoDoisFilhos, Estacao)
{
    // In an ordinary run of the suite this is not a child process, so the test skips itself; the
    // test below starts it as the stations.
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    movimento_previsao_venda_prazo tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F3);
    ASSERT_EQ(d.focusedName(), QStringLiteral("fgd_composicao_caixa"));
    for (int r = 0; r < 2; ++r) {
        tela.fgd_composicao_caixa->setCurrentCell(r, 0);
        // Station 1 gets 9 + 1 + 0 = 10 and 9 + 1 + 2 = 12, station 2 gets 11 and 13. With no hour
        // in common, neither station's lines can collide with the other's, and a mixed sheet would
        // show in the hours read at the end.
        d.typeHere(QString::number(9 + caixa + 2 * r)).enter();
    }
    if (caixa == 2) {
        // Station 2 presses Ok while station 1 is held inside its own, so the two transactions
        // overlap.
        kvt::test::rodaEnquantoSegurado([&] { d.key(Qt::Key_F11); });
    } else {
        kvt::db::cConexao::setStatementProbe(seguraNaSegundaEscrita);
        d.key(Qt::Key_F11);
        kvt::db::cConexao::setStatementProbe(nullptr);
        // Without this, a station 1 that never reached the hold would pass without having tested
        // the overlap.
        EXPECT_GE(gEscritasAteSegurar, 2);
    }
    // Holds for both stations: the one that waited also completes its Ok and is not refused.
    EXPECT_EQ(tela.estado(), movimento_previsao_venda_prazo::Estado::Navegando);
}

TEST_F(PrevisaoVenda, TwoStationsAlteringOneSheetLeaveOneOfThemWhole)
{
    linha(dia, QTime(8, 0), 50, 30, 20);
    linha(dia, QTime(9, 0), 10, 5, 25);
    // Declared before the children are started, so that it exists for as long as they run.
    kvt::test::PortaoFilhos portao;
    // The text is the suite and test name of the station test above; renaming one means renaming
    // the other.
    kvt::test::rodaCaixasFilhos(QStringLiteral("PrevisaoDoisFilhos.Estacao"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    QStringList horas;
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT Hora FROM Previsao_Venda_Prazo WHERE Empresa = ? AND"
                                                     " [Tipo de Combustivel] = ? AND Data = ? ORDER BY Hora"),
                                      {1, QStringLiteral("G"), dia});
    for (int r = 0; r < rs.count(); ++r) horas << rs.at(r, 0).toTime().toString(QStringLiteral("HH"));
    // Station 1 finishes first and station 2 then replaces its lines. Any 10 or 12 here would be a
    // mixed sheet, and an 8 or 9 a leftover of the original one.
    EXPECT_EQ(horas, QStringList({QStringLiteral("11"), QStringLiteral("13")}))
        << "the station that waited replaced the held one's sheet whole";
}

}  // namespace

// The payroll summary (the employee blocks, the code part, its page changes and its two queries)
// and the social-security slip (its figures, the form as the printer drew it).

#include "folha_fixture.h"

#include "platform/clock.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/varneto_calendario.h"
#include "staff/emissao_grps.h"
#include "staff/emissao_resumo_folha_pagamento.h"
#include "staff/telas_staff.h"
#include "support/golden.h"
#include "support/caixa_recusada.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using kvt::test::ScreenDriver;

// Writes payroll lines into the test database, drives the screens by keyboard as a user would, and
// compares what reaches the report script or the printer log with amounts worked out by hand and
// with golden files. Resumo pins the date, registers three employees and gives the steps its tests
// share: seed a month, play the screen, search the script. Gps builds on it, so the slip tests run
// with the same employees, date and printer. Messages, dialogs and files have to be announced to
// the fixture before the key that brings them up, since that key does not return until they are
// answered.
class Resumo : public kvt::test::FolhaTest {
protected:
    void SetUp() override
    {
        FolhaTest::SetUp();
        // The fixed date is the source of the month the screens propose, 03/2005, so the tests do
        // not depend on the day they run.
        kvt::clock::set(QDateTime(QDate(2005, 3, 15), QTime(10, 0)));
        gCidadeEmpresa = QStringLiteral("CAMPINAS");
        kvt::staff::registraTelasStaff();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        funcionario({7, QStringLiteral("JOAO BATISTA MOREIRA"), "1500"});
        // NR marks employee 8 as not registered; 7 and 9 are the registered ones. The three kinds
        // of summary and the slip's figures are told apart by this difference alone.
        funcionario({8, QStringLiteral("ANA NAO REGISTRADA"), "1000", QDate(2000, 1, 10), false, false, false, false,
                     QStringLiteral("NR")});
        funcionario({9, QStringLiteral("CARLOS SOUZA"), "1000"});
    }
    void TearDown() override
    {
        // The clock is global to the process, so a date left fixed here would carry over into the
        // tests that run afterwards.
        kvt::clock::reset();
        FolhaTest::TearDown();
    }
    // A small month: two registered employees and one not registered.
    void mesPequeno(const char* mes)
    {
        // By hand: earnings are 1500 + 40 + 120 for employee 7 and 1000 each for 8 and 9, 3660 in
        // all. Discounts are 50 + 144 + 300 + 33.33 + 80 = 607.33. The 12.34 of code 999 enters
        // neither sum, because no catalogue entry says which side it belongs to.
        linha(mes, 7, 1, "30", "1500");
        linha(mes, 7, 15, "1", "40");
        linha(mes, 7, 50, "10", "120");
        linha(mes, 7, 510, "1", "50");
        linha(mes, 7, 520, "9", "144");
        linha(mes, 7, 999, "1", "12.34");   // missing from the catalogue
        linha(mes, 8, 1, "30", "1000");
        linha(mes, 8, 600, "1", "300");
        linha(mes, 9, 1, "30", "1000");
        linha(mes, 9, 515, "1", "33.33");
        linha(mes, 9, 520, "8", "80");
    }
    // Opens the screen, types the month, chooses the kind and asks for the preview; `aviso`: the
    // message the report tells on its way.
    void visualiza(const char* mes, const char* tipo, const char* aviso = nullptr)
    {
        kvt::staff::emissao_resumo_folha_pagamento t;
        ScreenDriver d(&t);
        kvt::test::expectAllHandlersWired(&t);
        EXPECT_EQ(t.msk_data->text(), QStringLiteral("03/2005"));
        d.replace("msk_data", QString::fromLatin1(mes)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_tipo_registro"));
        d.key(Qt::Key_Escape).choose("cbo_tipo_registro", QString::fromUtf8(tipo)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
        // The printer choice, the notice if there is one and the preview are all queued before the
        // final Enter, which runs the whole report in one go from the focused cmd_visualizar.
        aceitaImpressora();
        if (aviso) ui.expectMessage(QString::fromUtf8(aviso));
        esperaPreview();
        d.enter();
    }
    // The script is Windows-1252 (Latin-1 for these texts).
    QString texto() const { return QString::fromLatin1(roteiro); }
    // Whether a line holds the label and then, after blanks, the amount.
    bool temLinha(const char* rotulo, const char* valor) const
    {
        // Both texts are escaped so that their points and brackets count literally. Only blanks or
        // bars may stand between label and amount, so "60,00" does not match inside "160,00", and
        // "Total dos Proventos" does not match the "Total dos Proventos/Descontos" line.
        return texto().contains(QRegularExpression(QRegularExpression::escape(QString::fromUtf8(rotulo)) + QStringLiteral("[ |]+") +
                                                   QRegularExpression::escape(QString::fromLatin1(valor)) + QStringLiteral(" ")));
    }
};

TEST_F(Resumo, SmallMonthOfEveryKindAsGolden)
{
    mesPequeno("200503");
    visualiza("032005", "Geral", "Provento/Desconto inexistente: 999");
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Resumo da Folha de Pagamento"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("resumo_200503.txt"), roteiro));
    // FGTS of João: 8 % of 1.620,00 (the family allowance is no part of it, the absence not taken off).
    EXPECT_TRUE(temLinha("FGTS do Mês", "129,60")) << texto().toStdString();
    // INSS base: the earnings below 500 but 15, less 510 and 515.
    EXPECT_TRUE(temLinha("Base Calculo INSS", "3.536,67"));
}

TEST_F(Resumo, TheKindChoosesTheEmployeesOfBothParts)
{
    mesPequeno("200503");
    const struct {
        const char* tipo;
        bool joao, ana;
        const char* proventos;
    } casos[] = {
        {"Registrados", true, false, "2.660,00"},
        {"Não Registrados", false, true, "1.000,00"},
    };
    for (const auto& c : casos) {
        // Code 999 is on a line of employee 7, so the notice is due only when the kind takes him
        // in. For the unregistered, a notice would be an unexpected message.
        visualiza("032005", c.tipo, c.joao ? "Provento/Desconto inexistente: 999" : nullptr);
        EXPECT_EQ(texto().contains(QStringLiteral("JOAO BATISTA")), c.joao) << c.tipo;
        EXPECT_EQ(texto().contains(QStringLiteral("ANA NAO REGISTRADA")), c.ana) << c.tipo;
        EXPECT_TRUE(temLinha("Total dos Proventos", c.proventos)) << c.tipo << "\n" << texto().toStdString();
        // The leading dash matters: "Registrados" alone would also be found inside "Não
        // Registrados".
        EXPECT_TRUE(texto().contains(QStringLiteral(" - ") + QString::fromUtf8(c.tipo))) << c.tipo;
    }
}

TEST_F(Resumo, FinalInstalmentHalvesTheFgts)
{
    linha("200514", 7, 1, "12", "1500");
    visualiza("142005", "Geral");
    EXPECT_TRUE(texto().contains(QStringLiteral("13o Salario - 2a Parcela - Geral")));
    // 8 % of 1500,00 is 120,00, and month 14, the second instalment of the 13th salary, takes half
    // of it.
    EXPECT_TRUE(temLinha("FGTS do Mês", "60,00")) << texto().toStdString();
    EXPECT_TRUE(temLinha("Total de FGTS do Mês", "60,00"));
}

TEST_F(Resumo, EveryLineIsKeptAndThePageChangesBeforeTheTotals)
{
    // 59 lines: the heading and the lines reach 60, so the four total lines open the next page.
    for (int codigo = 100; codigo < 159; ++codigo) {
        cTabelaProventoDesconto t;
        t.Codigo = codigo;
        t.Nome = QStringLiteral("ITEM %1").arg(codigo);
        t.ProventoOuDesconto = QStringLiteral("P");
        ASSERT_TRUE(t.Incluir());
        linha("200503", 7, codigo, "1", "10");
    }
    visualiza("032005", "Registrados");
    const QStringList paginas = texto().split(QStringLiteral("@@Printer.NewPage"));
    // The split leaves one piece more than there are page changes, so four pieces mean three
    // changes. An ASSERT is used because the indexes below would be out of range with fewer.
    ASSERT_EQ(paginas.size(), 4) << texto().toStdString();   // lines, totals, the code part over two
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("ITEM 158")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Total dos Proventos/Descontos")));
    for (const char* total : {"Total dos Proventos/Descontos", "Total Líquido", "FGTS do Mês"})
        EXPECT_TRUE(paginas[1].contains(QString::fromUtf8(total))) << total;
    // 59 lines of 10,00 give 590,00: the sum runs on across the page change and is not restarted
    // on the new page.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("590,00")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Página, 001")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Página, 002")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Página, 003")));
}

TEST_F(Resumo, ACatalogueWithoutDiscountsHasNoEarningsBlock)
{
    db->ExecutaSQL(QStringLiteral("DELETE FROM Tabela_Provento_Desconto WHERE [Provento ou Desconto] = 'D'"));
    linha("200503", 7, 1, "30", "1500");
    visualiza("032005", "Geral");
    // The blank after the label keeps "Total dos Proventos/Descontos", which belongs to the
    // employee block, from being taken for the earnings total.
    EXPECT_FALSE(texto().contains(QStringLiteral("Total dos Proventos ")));
    EXPECT_TRUE(texto().contains(QStringLiteral("Total dos Descontos")));
}

TEST_F(Resumo, TwoQueriesWhateverTheEmployees)
{
    mesPequeno("200503");
    kvt::staff::PedidoResumoFolha pedido;
    pedido.empresa = 1;
    pedido.mesAno = QStringLiteral("200503");
    pedido.textoTipo = QStringLiteral("Geral");
    ui.expectMessage(QStringLiteral("Provento/Desconto inexistente: 999"));
    // Counting starts after the lines are written, so that only the statements of the report
    // itself are counted.
    db->resetStatementCount();
    // This local hides the fixture's script of the same name, the one texto() reads; the report is
    // called directly here, without screen, printer or preview.
    kvt::shell::RoteiroTexto roteiro;
    const auto totais = kvt::staff::EscreveResumoFolha(db.con(), pedido, roteiro);
    // The month has three employees, so a query for each of them would already go past two.
    EXPECT_EQ(db->statementCount(), 2);
    EXPECT_EQ(totais.proventos, kvt::test::R("3660"));
    EXPECT_EQ(totais.descontos, kvt::test::R("607.33"));
    EXPECT_EQ(totais.liquido, kvt::test::R("3052.67"));
    // 8 % of 1620, 1000 and 1000: 129.60 + 80 + 80. Employee 7's 40 of code 15 is left out of his
    // 1660.
    EXPECT_EQ(totais.fgts, kvt::test::R("289.60"));
}

TEST_F(Resumo, RefusalsAndAMonthWithoutEarnings)
{
    kvt::staff::emissao_resumo_folha_pagamento t;
    ScreenDriver d(&t);
    // Months 13 and 14 stand for the instalments of the 13th salary, so 15 is the first one
    // refused. The checks run in order: month, kind, then whether the month has lines; each
    // refusal puts the focus on its own box.
    d.replace("msk_data", "152005");
    ui.expectMessage(QStringLiteral("Informe o mês/ano."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.replace("msk_data", "132005");
    ui.expectMessage(QStringLiteral("Selecione o tipo de registro."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_tipo_registro"));
    d.key(Qt::Key_Escape).choose("cbo_tipo_registro", "Geral");
    ui.expectMessage(QStringLiteral("Não existe movimento no período 13o Salario - 1a Parcela."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Sem Movimento!"));
    // Lines without earnings: the printer is chosen, nothing is shown.
    linha("200503", 7, 520, "9", "144");
    d.replace("msk_data", "032005");
    // Only the printer choice is announced. A discount line is enough for the month to count as
    // having movement, but no preview is expected without earnings.
    aceitaImpressora();
    d.key(Qt::Key_F9);
}

// ---------------------------------------------------------------------------------------------

class Gps : public Resumo {
protected:
    // The worked example: two registered employees; the one not registered and the lines of an
    // employee missing from the register count nowhere.
    void exemplo()
    {
        // Base: 2000 + 200 + 1000, less the 100 of code 510, is 3100; the 60 of code 15 stays out
        // of it. Contributions are 160 + 80 = 240. The two lines of 5000 at the end are large so
        // that counting either would show at once.
        linha("200503", 7, 1, "30", "2000");
        linha("200503", 7, 5, "30", "200");
        linha("200503", 7, 15, "1", "60");
        linha("200503", 7, 510, "1", "100");
        linha("200503", 7, 520, "9", "160");
        linha("200503", 9, 1, "30", "1000");
        linha("200503", 9, 520, "8", "80");
        linha("200503", 8, 1, "30", "5000");
        linha("200503", 77, 1, "30", "5000");
    }
    QTemporaryDir saida;
};

TEST_F(Gps, TheWorkedExampleOnTheForm)
{
    exemplo();
    cEmpresa e;
    ASSERT_TRUE(e.LocalizarCodigo(1));
    e.Endereco = QStringLiteral("RUA DAS FLORES, 10");
    // The blanks around the district are deliberate: the slip has to print "CENTRO, CAMPINAS - SP"
    // without them.
    e.Bairro = QStringLiteral(" CENTRO ");
    e.Cidade = QStringLiteral("CAMPINAS");
    e.UF = QStringLiteral("SP");
    ASSERT_TRUE(e.Alterar());
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    // With no entry in the settings file the telephone is empty. The entry written next must then
    // appear on the slip printed below.
    EXPECT_EQ(kvt::staff::TelefoneEmpresaGps(), QString());
    GravaIni(QStringLiteral("FOLHA DE PAGAMENTO"), QStringLiteral("Telefone da Empresa na GPS"),
             QStringLiteral("(19) 3232-4545"), gArquivoIni);

    kvt::staff::emissao_grps t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    d.typeHere("500.00").enter();
    // The amount was typed with a point; leaving the box redraws it with the decimal comma.
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("500,00"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    aceitaImpressora();
    ui.expectFile(saida.filePath("gps.pdf"));
    d.enter();
    const QString log = Printer().operationLog();
    // The printer log holds each text drawn in quotes, so searching with the quotes matches a
    // whole box: "968,00" is not found inside a longer amount.
    for (const char* valor : {"\"968,00\"", "\"179,80\"", "\"1.147,80\"", "\"3.100,00\"", "\"02\"", "\"03/2005\"",
                              "\"12.345.678/0001-95\"", "\"(19) 3232-4545\"", "\"CENTRO, CAMPINAS - SP\""})
        EXPECT_TRUE(log.contains(QString::fromUtf8(valor))) << valor << "\n" << log.toStdString();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("gps_200503.txt"), log.toUtf8()));
    EXPECT_TRUE(QFile::exists(saida.filePath("gps.pdf")));
}

TEST_F(Gps, FiguresOfTheMonth)
{
    exemplo();
    const auto v = kvt::staff::CalculaValorEmpregado(db.con(), 1, QStringLiteral("200503"));
    EXPECT_EQ(v.base, kvt::test::R("3100"));
    EXPECT_EQ(v.empregados, 2);
    EXPECT_EQ(v.contribuicoes, kvt::test::R("240"));
    EXPECT_EQ(v.salarioFamilia, kvt::test::R("60"));
    kvt::staff::ValoresGps comE = v;
    comE.empregadores = kvt::test::R("500");
    // 240 of the employees + 713, which is 23 % of 3100, + 75, which is 15 % of the 500 typed, −
    // 60 of family allowance.
    EXPECT_EQ(comE.valorINSS(), kvt::test::R("968"));
    // 5.8 % of the 3100 base; the 500 typed has no part in it. Together with the 968 this makes
    // the 1147.80 below.
    EXPECT_EQ(comE.outrasEntidades(), kvt::test::R("179.80"));
    EXPECT_EQ(comE.total(), kvt::test::R("1147.80"));
    // 505 comes off the base as well.
    linha("200503", 9, 505, "1", "100");
    EXPECT_EQ(kvt::staff::CalculaValorEmpregado(db.con(), 1, QStringLiteral("200503")).base, kvt::test::R("3000"));
}

TEST_F(Gps, TheInstalmentsOfThe13thPrintNovemberAndDecember)
{
    const struct { const char* mes; const char* competencia; } casos[] = {
        {"200513", "\"11/2005\""}, {"200514", "\"12/2005\""}, {"200512", "\"12/2005\""}};
    cEmpresa e;
    ASSERT_TRUE(e.LocalizarCodigo(1));
    for (const auto& c : casos) {
        kvt::staff::ValoresGps v;
        v.base = kvt::test::R("100");
        // A printer for the screen lets the slip be drawn without a printer choice or a file name;
        // the log is read once the document is closed.
        auto p = kvt::print::Printer::forScreen();
        kvt::staff::ImprimeGps(*p, v, QString::fromLatin1(c.mes), &e, QString());
        EXPECT_TRUE(p->EndDoc());
        EXPECT_TRUE(p->operationLog().contains(QString::fromLatin1(c.competencia))) << c.mes;
    }
}

TEST_F(Gps, NothingIsPrintedWithoutRegisteredRemuneration)
{
    linha("200503", 8, 1, "30", "5000");   // not registered
    kvt::staff::emissao_grps t;
    ScreenDriver d(&t);
    ui.expectMessage(QStringLiteral("Tabela da folha não cadastrada."));
    d.replace("msk_data", "022005").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    // The month is accepted because it has lines, even though they are of an unregistered
    // employee; February, with none, was refused on leaving the box. That nobody registered was
    // paid only tells at printing, where no file name is expected.
    d.replace("msk_data", "032005").enter();
    aceitaImpressora();
    d.key(Qt::Key_F6);
    const auto ops = db->AbreRecordset(QStringLiteral(
        "SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = 'emissao_grps' ORDER BY Codigo"));
    QList<int> operacoes;
    for (int r = 0; r < ops.count(); ++r) operacoes << ops.at(r, 0).toInt();
    // The 7 is the row of the F6 press: it is written although the month has no slip to give.
    EXPECT_EQ(operacoes, (QList<int>{1, 7}));
}

}  // namespace

namespace {

TEST_F(Gps, TheSlipTakesWhatTheBoxesShowWhenF6IsPressedInThem)
{
    exemplo();
    // June's amounts differ from March's, so the figures on the slip show which month was read,
    // not just which one was printed as its heading.
    linha("200506", 7, 1, "30", "1000");
    linha("200506", 7, 520, "9", "80");
    kvt::staff::emissao_grps t;
    ScreenDriver d(&t);
    // A refused amount prints nothing, not a slip with 0,00: its message once, the text selected.
    kvt::test::RecusaNaCaixa(d, ui, QStringLiteral("txt_valor"), Qt::Key_F6, QStringLiteral("Informe o valor."));
    // No row of operation 7 exists yet, so the refusal comes before the print is recorded.
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT 1 FROM Auditoria WHERE [Nome Interno do Programa] = "
                                               "'emissao_grps' AND Operacao = 7"))
                  .count(),
              0);
    d.typeHere("500");
    // Still without ",00": the box has not been left. The slip must nevertheless show 500,00.
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("500"));
    // The month typed and F6 pressed in its box: that month's slip, not March's.
    d.replace("msk_data", "062005");
    aceitaImpressora();
    ui.expectFile(saida.filePath("gps.pdf"));
    d.key(Qt::Key_F6);
    const QString log = Printer().operationLog();
    // INSS 80,00 + 230,00 + 75,00; other entities 58,00.
    for (const char* valor : {"\"06/2005\"", "\"385,00\"", "\"58,00\"", "\"443,00\"", "\"500,00\"", "\"1.000,00\""})
        EXPECT_TRUE(log.contains(QString::fromUtf8(valor))) << valor << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("\"03/2005\"")));

    // A month picked in the calendar after the box was left: that month's slip.
    d.replace("msk_data", "032005").enter();
    ui.expectModal(QStringLiteral("varneto_calendario"), [](QDialog* c) {
        auto* calendario = static_cast<kvt::shell::varneto_calendario*>(c);
        ScreenDriver k(c);
        k.choose(QStringLiteral("cbo_mes"), QStringLiteral("Junho"));
        // The 42 cells are six weeks of seven days. A cell's number is not its day, so the 10th is
        // found by the text shown, passing over hidden cells, and the search stops at the first
        // one clicked.
        for (int i = 1; i <= 42; ++i)
            if (calendario->cmd_dia(i)->text() == u"10" && !calendario->cmd_dia(i)->isHidden()) {
                k.click(calendario->cmd_dia(i)->objectName());
                break;
            }
        k.click(QStringLiteral("cmd_sair"));
    });
    d.click("cmd_data");
    ScreenDriver{&t};   // the screen active again after the calendar
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("06/2005"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    d.replace("txt_valor", "100");
    aceitaImpressora();
    ui.expectFile(saida.filePath("gps2.pdf"));
    d.key(Qt::Key_F6);
    // INSS 80,00 + 230,00 + 15,00.
    const QString segunda = Printer().operationLog();
    // March with 100,00 typed would give 240 + 713 + 15 − 60 = 908,00, so this amount cannot come
    // from figures kept from before the calendar.
    EXPECT_TRUE(segunda.contains(QStringLiteral("\"325,00\""))) << segunda.toStdString();
    EXPECT_TRUE(segunda.contains(QStringLiteral("\"06/2005\"")));
    EXPECT_FALSE(segunda.contains(QStringLiteral("\"03/2005\"")));
}

}  // namespace

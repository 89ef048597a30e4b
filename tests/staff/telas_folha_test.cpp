// The payroll screens played through the screen driver: a line typed by its codes, the month's
// processing from its button, the query screen opened by its key and a row chosen, and the pay
// slips printed to a PDF file from the slip screen.

#include "folha_fixture.h"

#include "shell/kvt_impressao.h"
#include "staff/consulta_movimento_folha.h"
#include "staff/emissao_recibo_folha_pagamento.h"
#include "staff/movimento_folha.h"
#include "support/duas_estacoes.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using kvt::shell::TelaCadastro;
using kvt::staff::movimento_folha;
using kvt::test::R;
using kvt::test::ScreenDriver;

QString textoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class TelasFolha : public kvt::test::FolhaTest {
protected:
    void SetUp() override
    {
        FolhaTest::SetUp();
        funcionario({7, QStringLiteral("JOAO BATISTA MOREIRA"), "1500"});
        funcionario({8, QStringLiteral("PEDRO SEM REGISTRO"), "1200", QDate(2000, 1, 10), false, false, false, false,
                     QStringLiteral("NR")});
    }
    void TearDown() override { ResetaVariaveisGlobais(); }
    static QString linhaDaGrade(const QTableWidget* g, int r)
    {
        QStringList c;
        for (int col = 0; col < g->columnCount(); ++col) c << (g->item(r, col) ? g->item(r, col)->text().trimmed() : QString());
        return c.join(u'|');
    }
};

TEST_F(TelasFolha, LineTypedByItsCodesIsComputedAndTotalled)
{
    movimento_folha t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    d.key(Qt::Key_F2);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("03/2005"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    d.typeHere("7").tab();
    EXPECT_EQ(t.dbcbo_funcionario->currentText(), QStringLiteral("JOAO BATISTA MOREIRA"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_provento_desconto"));
    // The item chosen in the list proposes its quantity: 30 days of the base salary.
    d.choose("dbcbo_provento_desconto", "SALARIO").tab();
    EXPECT_EQ(t.dbcbo_provento_desconto->currentText(), QStringLiteral("SALARIO"));
    EXPECT_EQ(t.txt_quantidade->text(), QStringLiteral("30,00"));
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("1.500,00"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.enter();
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Navegando);
    EXPECT_EQ(mes("200503", 7)[1], std::make_pair(R("30"), R("1500")));
    EXPECT_EQ(linhaDaGrade(t.grid_provento_desconto, 0), QStringLiteral("001|SALARIO|1.500,00|"));
    EXPECT_EQ(t.lbl_liquido->text().trimmed(), QStringLiteral("1.500,00"));

    // The next new line keeps the month and the employee.
    d.key(Qt::Key_F2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_provento_desconto"));
    EXPECT_EQ(t.txt_funcionario->text(), QStringLiteral("7"));
    d.typeHere("50").tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_quantidade"));
    d.replace("txt_quantidade", "2").tab();
    d.replace("txt_valor", "80.5").key(Qt::Key_F11);
    EXPECT_EQ(mes("200503", 7)[50].second, R("80.50"));
    EXPECT_EQ(t.lbl_liquido->text().trimmed(), QStringLiteral("1.580,50"));

    // The same item again for that month and employee is refused before saving.
    d.key(Qt::Key_F2).typeHere("50").tab();
    d.replace("txt_quantidade", "1").tab();
    d.replace("txt_valor", "10");
    ui.expectMessage(QStringLiteral("Movimento da Folha já Cadastrado!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    d.key(Qt::Key_F12);
    EXPECT_EQ(mes("200503", 7).size(), 2u);
}

// Altering a line to another item moves it to that item: the line keeps its own amount and no
// other line takes it; a key that another line holds is refused before saving.
TEST_F(TelasFolha, AlteringTheItemMovesTheLineToItsNewKey)
{
    linha("200503", 7, 1, "30", "1500");
    linha("200503", 7, 50, "2", "80.50");
    movimento_folha t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.chaves().codigo, 50);
    d.key(Qt::Key_F3);
    d.replace("txt_provento_desconto", "600").tab();
    EXPECT_EQ(t.dbcbo_provento_desconto->currentText(), QStringLiteral("ADIANTAMENTO SALARIAL"));
    d.replace("txt_quantidade", "1");
    d.replace("txt_valor", "80,50").key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Navegando);
    auto m = mes("200503", 7);
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.count(50), 0u);
    EXPECT_EQ(m[600], std::make_pair(R("1"), R("80.50")));
    EXPECT_EQ(m[1], std::make_pair(R("30"), R("1500")));
    EXPECT_EQ(t.chaves().codigo, 600);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));

    d.key(Qt::Key_F3);
    d.replace("txt_provento_desconto", "1").tab();
    d.replace("txt_quantidade", "1");
    d.replace("txt_valor", "5");
    ui.expectMessage(QStringLiteral("Movimento da Folha já Cadastrado!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Alterando);
    d.key(Qt::Key_F12);
    EXPECT_EQ(mes("200503", 7), m);
    // The screen writes no audit rows.
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria").toInt(), 0);
}

// The amount boxes take one amount in the box's form: anything else is told with the field's
// message, keeps the focus and is never saved.
TEST_F(TelasFolha, AmountBoxesRefuseWhatIsNotOneAmount)
{
    linha("200503", 7, 1, "30", "1500");
    movimento_folha t;
    ScreenDriver d(&t);
    d.key(Qt::Key_F3);
    ui.expectMessage(QStringLiteral("Informe o valor."));
    d.replace("txt_valor", "12,3,5").tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("12,3,5"));
    ui.expectMessage(QStringLiteral("Informe o valor."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Alterando);
    EXPECT_EQ(mes("200503", 7)[1].second, R("1500"));
    // More places than the box shows are kept as the box shows them.
    d.replace("txt_valor", "1499,999").key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Navegando);
    EXPECT_EQ(mes("200503", 7)[1].second, R("1500"));
    d.key(Qt::Key_F3);
    d.replace("txt_valor", "1234,565").tab();
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("1.234,57"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(mes("200503", 7)[1].second, R("1234.57"));
}

// Excluir asks which lines go: Sim all the lines of the grid at once, Não the line shown after its
// own question.
TEST_F(TelasFolha, DeletionAsksForTheKindOfDeletion)
{
    linha("200503", 7, 1, "30", "1500");
    linha("200503", 7, 50, "2", "80.50");
    linha("200503", 7, 600, "1", "10");
    linha("200503", 8, 1, "30", "1200");
    movimento_folha t;
    ScreenDriver d(&t);
    ASSERT_TRUE(t.BuscaRegistro("200503", 7, 50));
    d.key(Qt::Key_F9).key(Qt::Key_F8);   // shows the line of item 50 through the moves
    ASSERT_EQ(t.chaves().codigo, 50);
    ui.expectMessage(QStringLiteral("Não - Desejo excluir somente o registro provento/desconto."), kvt::ui::vbNo);
    ui.expectMessage(QStringLiteral("Deseja realmente excluir este registro?"), kvt::ui::vbNo);
    d.key(Qt::Key_F4);
    EXPECT_EQ(ui.messages().at(ui.messages().size() - 2).title, QStringLiteral("Tipo de Exclusão"));
    EXPECT_EQ(mes("200503", 7).size(), 3u);
    ui.expectMessage(QStringLiteral("Sim - Desejo excluir"), kvt::ui::vbNo);
    ui.expectMessage(QStringLiteral("Deseja realmente excluir este registro?"), kvt::ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(mes("200503", 7).count(50), 0u);
    EXPECT_EQ(mes("200503", 7).size(), 2u);
    EXPECT_EQ(t.chaves().codigo, 600);   // the next line of the company
    ui.expectMessage(QStringLiteral("Sim - Desejo excluir"), kvt::ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_TRUE(mes("200503", 7).empty());
    EXPECT_EQ(mes("200503", 8).size(), 1u);
    EXPECT_EQ(t.chaves().funcionario, 8);
}

// A payroll line another workstation (or a payroll run) changed or deleted while this screen
// showed it is never written back from the screen.
TEST_F(TelasFolha, ALineChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    const auto linhas = [this] {
        QStringList out;
        for (const auto& [codigo, qv] : mes("200503", 7))
            out << QString::number(codigo) + u'|' + qv.first.toPlainString() + u'|' + qv.second.toPlainString();
        out << db->ExecutaEscalar("SELECT MAX(Status) FROM Movimento_Folha").toString();
        return out;
    };
    kvt::test::ConfereDuasEstacoes(
        {.grava = [this] { linha("200503", 7, 50, "2", "80.50"); },
         .tela = [] { return std::make_unique<movimento_folha>(); },
         .caixaAlterada = QStringLiteral("txt_valor"),
         .textoAlterado = QStringLiteral("90"),
         .perguntasExclusao = {{QStringLiteral("Sim - Desejo excluir"), kvt::ui::vbNo},
                               {QStringLiteral("Deseja realmente excluir este registro?"), kvt::ui::vbYes}},
         .semRegistros = QStringLiteral("Não há registro nesta empresa."),
         .limpa = {QStringLiteral("DELETE FROM Movimento_Folha")},
         .alteraLa = {QStringLiteral("UPDATE Movimento_Folha SET Valor = 85")},
         .excluiLa = {QStringLiteral("DELETE FROM Movimento_Folha")},
         .linhas = linhas},
        *outra, ui);
}

// The moves tell where they stop from the first opening on, and move the focus as the screen's
// keys expect.
TEST_F(TelasFolha, MovesTellTheEndsOfTheCompanysLines)
{
    linha("200503", 7, 1, "30", "1500");
    linha("200503", 7, 50, "2", "80.50");
    movimento_folha t;
    ScreenDriver d(&t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    ui.expectMessage(QStringLiteral("Fim de Arquivo."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_anterior"));
    d.key(Qt::Key_F8);
    EXPECT_EQ(t.chaves().codigo, 1);
    ui.expectMessage(QStringLiteral("Início de Arquivo."));
    d.key(Qt::Key_F8);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_proximo"));
    EXPECT_EQ(t.chaves().codigo, 1);
    db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Folha"));
    d.key(Qt::Key_F7);   // an empty table: the moves do nothing
    EXPECT_EQ(t.chaves().codigo, 1);
}

TEST_F(TelasFolha, ProcessingButtonAsksAndProcessesTheMonth)
{
    linha("200503", 7, 50, "2", "80.50");
    movimento_folha t;
    ScreenDriver d(&t);
    d.key(Qt::Key_F3);   // the month and employee of the line shown
    ui.expectMessage(QStringLiteral("Do funcionário JOAO BATISTA MOREIRA."), kvt::ui::vbNo);
    d.click("cmd_processamento");
    EXPECT_EQ(mes("200503", 7).size(), 1u);
    ui.expectMessage(QStringLiteral("Deseja realmente fazer este processamento?"), kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Está processado o movimento do mês/ano 03/2005."));
    d.click("cmd_processamento");
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Processamento Automático Concluido!"));
    auto m = mes("200503", 7);
    EXPECT_EQ(m[1].second, R("1500"));
    EXPECT_EQ(m[50].second, R("80.50"));   // a typed line is kept
    EXPECT_GT(m[520].second, R("0"));
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Navegando);
    EXPECT_EQ(t.txt_funcionario->text(), QStringLiteral("7"));
}

TEST_F(TelasFolha, QueryScreenOpenedByItsKeyLoadsTheChosenLine)
{
    linha("200503", 7, 1, "30", "1500");
    linha("200503", 7, 50, "2", "80.50");
    linha("200503", 8, 1, "30", "1200");
    movimento_folha t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.txt_funcionario->text(), QStringLiteral("8"));   // the last line
    ui.expectModal(QStringLiteral("consulta_movimento_folha"), [this](QDialog* tela) {
        // The opening refuses nothing before a condition is typed; the grid stays empty.
        ScreenDriver c(tela);
        kvt::test::expectAllHandlersWired(tela);
        EXPECT_EQ(c.focusedName(), QStringLiteral("txt_condicao"));
        EXPECT_EQ(c.get<QTableWidget>(QStringLiteral("TDBGrid1"))->rowCount(), 0);
        // The empty grid's heads are whole ("Nome do Provento/Desconto" is wider than its column).
        EXPECT_EQ(kvt::test::textosCortados(c.get<QTableWidget>(QStringLiteral("TDBGrid1"))), QStringList());
        c.type(QStringLiteral("txt_condicao"), QStringLiteral("7")).enter();
        auto* grade = c.get<QTableWidget>(QStringLiteral("TDBGrid1"));
        EXPECT_EQ(grade->rowCount(), 2);
        // Each column as wide as its heading and its widest value ("R$ 1.500,00" whole).
        EXPECT_EQ(kvt::test::textosCortados(grade), QStringList());
        c.dblClick(QStringLiteral("TDBGrid1"), 1, 2);
        EXPECT_FALSE(tela->isVisible());
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(t.chaves().funcionario, 7);
    EXPECT_EQ(t.chaves().codigo, 50);
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("80,50"));
}

// Each condition looked up narrows the last: the conditions accumulate in "Pesquisa"; a refused
// one (F11 with the focus still in the condition) is told and left out, so the next ones still run.
TEST_F(TelasFolha, QueryConditionsAccumulateAndARefusedOneIsNotKept)
{
    linha("200503", 7, 1, "30", "1500");
    linha("200503", 7, 50, "2", "80.50");
    linha("200503", 8, 1, "30", "1200");
    kvt::staff::consulta_movimento_folha t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    const QString primeira = QStringLiteral("[Codigo do Funcionario]|@|Igual|@|7|@|");
    const struct {
        const char* campo;
        const char* condicao;
        const char* mensagem;   // a refusal
        int linhas;
        QString pesquisa;
    } passos[] = {
        {"[Codigo do Funcionario]", "7", nullptr, 2, primeira},
        {"[Codigo do Movimento]", "X", "Condição inválida.", 2, primeira},
        {"[Codigo do Movimento]", "50", nullptr, 1, primeira + QStringLiteral("[Codigo do Movimento]|@|Igual|@|50|@|")},
    };
    for (const auto& p : passos) {
        d.choose(QStringLiteral("cbo_campo"), QString::fromLatin1(p.campo));
        d.replace(QStringLiteral("txt_condicao"), QString::fromLatin1(p.condicao));
        if (p.mensagem) ui.expectMessage(QString::fromUtf8(p.mensagem));
        d.key(Qt::Key_F11);
        EXPECT_EQ(t.TDBGrid1->rowCount(), p.linhas) << p.condicao;
        EXPECT_EQ(t.txt_pesquisa->text(), p.pesquisa) << p.condicao;
    }
    EXPECT_EQ(t.TDBGrid1->item(0, 3)->text(), QStringLiteral("50"));
    EXPECT_EQ(t.TDBGrid1->item(0, 6)->text(), QStringLiteral("R$ 80,50"));
}

// The slip screen writes one opening row at each activation, and its closing row.
TEST_F(TelasFolha, SlipScreenWritesItsOpeningRowOnce)
{
    const auto operacoes = [this] {
        QList<int> l;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = 'emissao_recibo_folha_pagamento' ORDER BY Codigo"));
        for (int r = 0; r < rs.count(); ++r) l << rs.at(r, 0).toInt();
        return l;
    };
    kvt::staff::emissao_recibo_folha_pagamento t;
    ScreenDriver d(&t);
    EXPECT_EQ(operacoes(), QList<int>{1});
    d.click("cmd_sair");
    EXPECT_EQ(operacoes(), (QList<int>{1, 11}));
}

TEST_F(TelasFolha, SlipsOfTheMonthPrintedToPdfLeaveOutTheUnregistered)
{
    QTemporaryDir saida;
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\kvt.ini");
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    funcionario({9, QStringLiteral("ANA MARIA CORREIA"), "1100"});
    for (int f : {7, 8, 9}) linha("200503", f, 1, "30", f == 7 ? "1500" : f == 8 ? "1200" : "1100");
    linha("200503", 7, 520, "9", "135");

    kvt::staff::emissao_recibo_folha_pagamento t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("03/2005"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    // An unknown code is told and the focus stays.
    ui.expectMessage(QStringLiteral("Funcionário não cadastrado."));
    d.typeHere("99").tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    d.replace("txt_funcionario", "").tab();   // no employee: all of them

    const auto escolhe = [](QDialog* tela) {
        auto* lista = tela->findChild<QListWidget*>(QStringLiteral("lst_impressoras"));
        EXPECT_TRUE(lista && lista->currentItem() && lista->currentItem()->text() == kvt::print::pdfDeviceName());
        ScreenDriver(tela).click(QStringLiteral("cmd_ok"));
    };
    ui.expectModal(QStringLiteral("escolha_impressora"), escolhe);
    ui.expectMessage(QStringLiteral("Será impresso todos os recibos da folha de pagamento."), kvt::ui::vbOK);
    ui.expectFile(saida.filePath(QStringLiteral("recibos.pdf")));
    d.key(Qt::Key_F6);
    ScreenDriver{&t};   // the window system gives the activation back after the printer choice
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    // One file, the file named, a page per slip in the order of the names; the employee not
    // registered gets none.
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files), QStringList{QStringLiteral("recibos.pdf")});
    const QString texto = textoDoPdf(saida.filePath(QStringLiteral("recibos.pdf")));
    for (const char* esperado : {"JOAO BATISTA MOREIRA", "Março/2005", "SALARIO", "1.500,00", "135,00", "1.365,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("ANA MARIA CORREIA")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("JOAO BATISTA MOREIRA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PEDRO SEM REGISTRO")));
}

// Alt+I from the month box leaves the box first, as a click on "&Imprimir" does: the question
// names the month typed and the slips of that month are printed.
TEST_F(TelasFolha, AltIFromTheMonthBoxPrintsTheMonthTyped)
{
    QTemporaryDir saida;
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\kvt.ini");
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    linha("200503", 7, 1, "30", "1500");
    kvt::staff::emissao_recibo_folha_pagamento t;
    ScreenDriver d(&t);
    ASSERT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    ui.expectModal(QStringLiteral("escolha_impressora"), [](QDialog* tela) { ScreenDriver(tela).click(QStringLiteral("cmd_ok")); });
    ui.expectMessage(QStringLiteral("Referência: Março / 2005"), kvt::ui::vbOK);
    ui.expectFile(saida.filePath(QStringLiteral("recibos.pdf")));
    d.key(Qt::Key_I, Qt::AltModifier);
    ScreenDriver{&t};
    const QString texto = textoDoPdf(saida.filePath(QStringLiteral("recibos.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("JOAO BATISTA MOREIRA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1.500,00"))) << texto.toStdString();
}

}  // namespace

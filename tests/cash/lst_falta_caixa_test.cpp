// The shortage and staff-voucher report played as the manager and the operator run it: the range
// offered by the day of the month and the user's level, the one-employee listing of 61 rows over
// two pages with its declaration, and the per-employee totals against the table's sums.

#include "falta_caixa_fixture.h"
#include "support/livros.h"

#include "cash/lst_falta_caixa.h"
#include "platform/format.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::cash::lst_falta_caixa;
using kvt::test::ScreenDriver;

// Each test stores its rows and sets the globals it depends on before it builds the screen,
// because the range is expected to be filled in as soon as the constructor returns.
class LstFaltaCaixa : public kvt::test::FaltaCaixaTest {
protected:
    void SetUp() override
    {
        FaltaCaixaTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
    }
    // Stores one movement for company 1 through the record class. The amount is dereferenced
    // straight from the parse, so it must be text with a decimal point that parses, such as
    // "-0.10". The amount is repeated in the observation, which ties a printed line to its row. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void falta(const QDate& data, const char* periodo, int funcionario, const char* tipo, const char* valor)
    {
        cMovimentoFaltaCaixa f;
        f.Empresa = 1;
        f.Data = data;
        f.Periodo = QString::fromLatin1(periodo);
        f.CodigoFuncionario = funcionario;
        f.TipoMovimento = QString::fromLatin1(tipo);
        f.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        f.Observacao = QStringLiteral("OBS ") + QString::fromLatin1(valor);
        f.NumeroIlha = 1;
        ASSERT_TRUE(f.Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    // Bound to the base fixture's ui, which the language guarantees is constructed before this
    // member and destroyed after it.
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(LstFaltaCaixa, TheRangeOfferedFollowsTheDayOfTheMonthAndTheUsersLevel)
{
    struct Caso {
        QDate hoje;
        int nivel;
        const char* inicio;
        const char* fim;
    };
    // Level 3 on the 3rd gets the whole previous month, up to the 29th in leap year 2024, and on
    // the 10th gets the 1st up to today. Level 4 gets the 26th of the previous month to the 25th
    // of the current one on either day, and the January case crosses the year.
    const Caso casos[] = {
        {QDate(2024, 3, 3), 3, "01/02/2024", "29/02/2024"}, {QDate(2024, 3, 10), 3, "01/03/2024", "10/03/2024"},
        {QDate(2024, 3, 3), 4, "26/02/2024", "25/03/2024"}, {QDate(2024, 3, 10), 4, "26/02/2024", "25/03/2024"},
        {QDate(2024, 1, 10), 4, "26/12/2023", "25/01/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hoje.toString().toStdString() + " level " + std::to_string(c.nivel));
        gDataDef = c.hoje;
        gNivelAcessoUsuario = c.nivel;
        lst_falta_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(texto(d, "msk_data_i"), QString::fromLatin1(c.inicio));
        EXPECT_EQ(texto(d, "msk_data_f"), QString::fromLatin1(c.fim));
        EXPECT_EQ(d.focusedName(), QStringLiteral("cboFuncionario"));
    }
}

TEST_F(LstFaltaCaixa, OneEmployeesSixtyOneEntriesFillTwoPagesAndTheDeclaration)
{
    // 61 entries of one employee from 26/05 on, netting a surplus against shortages and vouchers.
    kvt::Currency soma;
    // Four entries a day, on shifts 1 to 4, run from 26/05 to 10/06. The test for S comes first,
    // so i = 39 is a surplus although it also divides by 3. The sign is joined as text, so i = 9
    // gives -10.25. Shortages and vouchers add 1694.75 and the six surpluses take off 211.50,
    // leaving 1483.25.
    for (int i = 0; i < 61; ++i) {
        const char* tipo = i % 10 == 9 ? "S" : (i % 3 == 0 ? "V" : "F");
        const QString valor = QString::number(i % 10 == 9 ? -(i + 1) : i + 1) + QStringLiteral(".25");
        falta(QDate(2024, 5, 26).addDays(i / 4), QByteArray::number(i % 4 + 1).constData(), 12, tipo, valor.toLatin1().constData());
        soma += *kvt::Currency::parse(valor);
    }
    // Either of these two rows slipping into the listing would move the total by 1000.
    falta(QDate(2024, 6, 1), "1", 13, "F", "1000");   // another employee
    falta(QDate(2024, 5, 25), "1", 12, "F", "1000");  // before the range
    gNivelAcessoUsuario = 4;
    lst_falta_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(texto(d, "msk_data_i"), QStringLiteral("26/05/2024"));
    d.choose(QStringLiteral("cboFuncionario"), QStringLiteral("ANA PAULA"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Falta de Caixa/Vales de Funcionários"));
    EXPECT_EQ(respostas.roteiro.count("@@Printer.NewPage"), 1);
    // The total is right-aligned in the 12 columns after the bar, so 1.483,25 is preceded by four
    // spaces.
    EXPECT_TRUE(respostas.roteiro.contains(("*** TOTAL.: |" + QString(Format(soma, QStringLiteral("####,##0.00"))).rightJustified(13 - 1).toUtf8())));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_falta_caixa_funcionario.txt"), respostas.roteiro));
    // Every line of the frame, the declaration's included, is the frame's 80 characters.
    int moldura = 0;
    for (const QByteArray& l : respostas.roteiro.split('\n')) {
        const QByteArray linha = l.trimmed();
        if (!linha.startsWith("@Printer.Print |") && !linha.startsWith("@Printer.Print +")) continue;
        ++moldura;
        // sizeof counts the literal's closing zero byte, hence the 1 taken off before the frame's
        // own width is compared.
        EXPECT_EQ(linha.size() - qsizetype(sizeof("@Printer.Print ") - 1), 80) << linha.toStdString();
    }
    // Without a minimum, the width check would also pass if no line matched the filter.
    EXPECT_GT(moldura, 100);
}

TEST_F(LstFaltaCaixa, EveryEmployeesTotalIsTheTablesSum)
{
    falta(QDate(2024, 6, 3), "1", 12, "F", "10.10");
    falta(QDate(2024, 6, 3), "2", 12, "S", "-0.10");
    falta(QDate(2024, 6, 4), "1", 13, "V", "1234567.89");
    falta(QDate(2024, 6, 4), "4", 13, "F", "5");   // outside the shifts asked for
    lst_falta_caixa tela;
    ScreenDriver d(&tela);
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("3"));
    d.choose(QStringLiteral("cboFuncionario"), QStringLiteral("Todos os Funcionários"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_falta_caixa_todos.txt"), respostas.roteiro));
    // 10.10 less 0.10 for employee 12. With the 1234567.89 of employee 13 the grand total is
    // 1234577.89; the 5 on shift 4 would show if the shift limit failed.
    EXPECT_TRUE(respostas.roteiro.contains("|     12 | ANA PAULA                                     |               10,00 |"));
    EXPECT_TRUE(respostas.roteiro.contains("*** TOTAL |        1.234.577,89 |"));
    // A type with no entry prints nothing and says nothing.
    d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("Sobra de Caixa"));
    // The last shift is still 3, so this narrows the range to shift 3 alone and leaves out the
    // surplus of shift 2, the only one stored. No preview is announced below, since none should
    // open.
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("3"));
    respostas.aceitaImpressora();
    d.key(Qt::Key_F9);
}

}  // namespace

// The cheque leaf: the words fitted to the first line over a width handed to the routine (so the
// machine's fonts decide nothing), the office copy's items, the test leaves' offsets and the
// continuous-form cheque.

#include "cheque_fixture.h"

#include "payables/cheque_impressao.h"
#include "platform/profile.h"
#include "support/golden.h"

#include <gtest/gtest.h>

namespace {

using namespace kvt::payables;
using kvt::test::ChequeTest;

// 1 mm a character at 10 points, 1.2 mm at 12, and so on.
double larguraFixa(const QString& texto, double pontos) { return texto.size() * pontos / 100.0; }

// Checks the cheque printing without a real printer or fonts: the widths come from a function
// handed in, and the drawing is read back as a log of operations. The words are fitted first, at
// 12 points and then at 10, and only a text that fits lets a page begin. The later tests draw one
// sample cheque on layout 1 and compare whole logs, with stored golden files or with each other. A
// change of position, font or order of drawing therefore shows up there.
TEST(ChequeExtenso, FitsTheFirstLineAtTheLargestSizeItCan)
{
    // Its real length plays no part: the width function of that case knows this text by equality
    // and gives 14.4 to anything else.
    const QString exata = QStringLiteral("PALAVRAS DE 14,3 CM");
    struct Caso {
        const char* nome;
        QString extenso;
        LarguraTexto largura;
        bool cabe;
        double tamanho;
        int asteriscos;
    };
    // The line opens with "( " and takes asterisks until it reaches 14.3 cm. With 50 letters at 12
    // points, 119 characters measure 14.28 and one more is added: 2 + 50 + 68 = 120. At 10 points
    // 143 characters make 14.3.
    const Caso casos[] = {
        // 50 characters: 6 cm at 12 points; the line grows to 120 characters (14,4 cm).
        {"fits at 12", QString(50, u'A'), larguraFixa, true, 12, 68},
        // 130 characters: 15,6 cm at 12, 13 cm at 10; the line grows to 143 characters.
        {"fits at 10", QString(130, u'A'), larguraFixa, true, 10, 11},
        {"too long", QString(150, u'A'), larguraFixa, false, 10, 0},
        // Exactly the limit: "( " and no asterisk, the first comparison being on the words alone.
        {"exactly 14.3", exata,
         [exata](const QString& t, double) { return t == exata ? 14.3 : 14.4; }, true, 12, 0},
    };
    for (const Caso& c : casos) {
        const ExtensoAjustado a = AjustaExtenso(c.extenso, 12, 10, c.largura);
        EXPECT_EQ(a.cabe, c.cabe) << c.nome;
        EXPECT_DOUBLE_EQ(a.tamanho, c.tamanho) << c.nome;
        if (!c.cabe) {
            EXPECT_TRUE(a.linha.isEmpty()) << c.nome;
            // 150 characters at 10 points make 15 cm. The width is returned even on failure, since
            // the message to the clerk quotes it.
            EXPECT_DOUBLE_EQ(a.largura, 15.0) << c.nome;
            continue;
        }
        EXPECT_EQ(a.linha, QStringLiteral("( ") + c.extenso + QString(c.asteriscos, u'*')) << c.nome;
    }
    // The second line: asterisks until 15,5 cm.
    EXPECT_EQ(LinhaAsteriscos(12, larguraFixa, 15.5), QString(130, u'*'));
}

// Holds the layout and a complete cheque. Each test gets a fresh fixture, so it may change c
// freely before drawing.
class ChequeImpressao : public ChequeTest {
protected:
    void SetUp() override
    {
        ChequeTest::SetUp();
        layout();
        // Read back from the database by company and number, so layout() has to come first.
        ASSERT_TRUE(l.LocalizarCodigo(1, 1));
        c.extenso = QStringLiteral("Cento e Vinte Reais e Cinquenta Centavos.");
        c.valor = *kvt::Currency::parse(QStringLiteral("120.50"));
        c.contaCodigo = QStringLiteral("2");
        c.contaNome = QStringLiteral("BANCO DO BRASIL");
        c.numero = QStringLiteral("000123");
        c.favorecido = QStringLiteral("DISTRIBUIDORA PETRO SUL");
        c.historico = QStringLiteral("NF 4521");
        c.emissao = QDate(2024, 6, 3);
        c.vencimento = QDate(2024, 6, 3);
    }
    // Every call draws on a new printer, so the log holds one leaf and two logs can be compared.
    // The result is checked with EXPECT, as ASSERT cannot be used in a function that returns a
    // value.
    QString desenha(bool copia, TipoCheque tipo = TipoCheque::FolhaAvulsa, const QString& teste = {})
    {
        auto p = kvt::print::Printer::forScreen();
        EXPECT_EQ(ImprimeChequeLayout(*p, l, c, copia, tipo, teste, larguraFixa), ResultadoCheque::Impresso);
        return p->operationLog();
    }
    cConfiguracaoCheque l;
    ChequeImpresso c;
};

TEST_F(ChequeImpressao, TheLeafAndItsOfficeCopy)
{
    c.cruzado = true;
    const QString face = desenha(false);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("cheque_folha.txt"), face.toUtf8()));
    EXPECT_TRUE(face.contains(QStringLiteral("\"BOM P/ 03/06/2024\"")));   // due on the date of issue
    EXPECT_TRUE(face.contains(QStringLiteral("line 9.500 0.000 4.000 6.000")));

    // The copy: the same face plus the account, the number, the company and the account's name.
    c.cruzado = false;
    // Without a due date the "BOM P/" text is not drawn, and without cruzado there are no lines;
    // both absences are checked at the end.
    c.vencimento = QDate();
    const QString copia = desenha(true);
    QStringList extras;
    // Keeps the lines of the copy that the face lacks. It looks one way only, so what the copy
    // leaves out needs its own checks. The empty piece after a final line break is contained in
    // any text and adds nothing.
    for (const QString& linha : copia.split(u'\n'))
        if (!face.contains(linha)) extras << linha;
    EXPECT_EQ(extras, (QStringList{
                          QStringLiteral("text 0.000 0.800 Times New Roman 16 regular \"C/C: 2\""),
                          QStringLiteral("text 5.500 0.800 Times New Roman 16 regular \"Ch. N. 000123\""),
                          QStringLiteral("text 9.000 4.900 Times New Roman 14 regular \"AUTO POSTO KAVETRA LTDA\""),
                          QStringLiteral("text 0.000 5.400 Times New Roman 14 regular \"BANCO DO BRASIL\""),
                      }))
        << copia.toStdString();
    EXPECT_FALSE(copia.contains(QStringLiteral("BOM P/")));
    EXPECT_FALSE(copia.contains(QStringLiteral("line ")));
}

TEST_F(ChequeImpressao, TestLeavesShiftTheirPositions)
{
    const QString normal = desenha(false);
    // A test text shifts the leaf when it equals the cheque's history, "NF 4521"; with "OUTRO" the
    // log stays the same.
    EXPECT_EQ(desenha(false, TipoCheque::FolhaAvulsa, QStringLiteral("OUTRO")), normal);
    // Against the layout the second line rises from 2.3 to 2.1, the payee from 3.1 to 2.8, and
    // city and date from 3.9 to 3.3. Day, month and year also move 0.2 to the right, as the day
    // from 10.2 to 10.4, while the city keeps its column.
    const QString folha = desenha(false, TipoCheque::FolhaAvulsa, QStringLiteral("NF 4521"));
    EXPECT_TRUE(folha.contains(QStringLiteral("text 0.500 2.100 Times New Roman 12")));       // line 2
    EXPECT_TRUE(folha.contains(QStringLiteral("text 1.200 2.800 Times New Roman 14 regular \"DISTRIBUIDORA")));
    EXPECT_TRUE(folha.contains(QStringLiteral("text 7.000 3.300 Times New Roman 14 regular \"GOIANIA\"")));
    EXPECT_TRUE(folha.contains(QStringLiteral("text 10.400 3.300 Times New Roman 14 regular \" 3\"")));
    EXPECT_TRUE(folha.contains(QStringLiteral("text 11.600 3.300 Times New Roman 14 regular \"junho\"")));
    EXPECT_TRUE(folha.contains(QStringLiteral("text 15.800 3.300 Times New Roman 14 regular \"24\"")));
    // The continuous form moves its second line alone.
    const QString formulario = desenha(false, TipoCheque::FormularioContinuo, QStringLiteral("NF 4521"));
    QStringList diferentes;
    // Thirty characters reach into the font name: enough for the position, and the asterisks that
    // follow stay out of the comparison.
    for (const QString& linha : formulario.split(u'\n'))
        if (!normal.contains(linha)) diferentes << linha.left(30);
    EXPECT_EQ(diferentes, QStringList{QStringLiteral("text 0.500 2.100 Times New Rom")});
}

TEST_F(ChequeImpressao, WordsTooLongPrintNothing)
{
    c.extenso = QString(150, u'A');
    auto p = kvt::print::Printer::forScreen();
    // The 150 letters measure 15 cm at 10 points, the smaller size, and that is the figure shown.
    ui.expectMessage(QStringLiteral("Tamanho da String = 15"));
    EXPECT_EQ(ImprimeChequeLayout(*p, l, c, false, TipoCheque::FolhaAvulsa, {}, larguraFixa), ResultadoCheque::ExtensoLongo);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Extenso muito longo!"));
    // No page was begun: nothing comes out and the form stays where it is.
    EXPECT_TRUE(p->operations().empty());
    EXPECT_EQ(p->pagesPrinted(), 0);

    // 130 letters fit a leaf at 10 points, with 13 cm. The continuous form reports 15,6, their
    // width at 12, so it does not fall back to the smaller size.
    ChequeFormularioImpresso f{QStringLiteral("120,50"), QString(130, u'A'), QStringLiteral("JOAO"), QDate(2024, 6, 3)};
    ui.expectMessage(QStringLiteral("Tamanho da String = 15,6"));
    EXPECT_EQ(ImprimeChequeFormularioContinuo(*p, f, gCidadeEmpresa, larguraFixa), ResultadoCheque::ExtensoLongo);
    EXPECT_TRUE(p->operations().empty());
}

TEST_F(ChequeImpressao, ContinuousFormAtItsFixedPositions)
{
    // The value arrives already formatted as text, and no layout is passed: the positions belong
    // to the routine, so the golden file is what holds them.
    ChequeFormularioImpresso f{QStringLiteral("120,50"), c.extenso, QStringLiteral("JOAO BATISTA"), QDate(2024, 6, 3)};
    auto p = kvt::print::Printer::forScreen();
    EXPECT_EQ(ImprimeChequeFormularioContinuo(*p, f, gCidadeEmpresa, larguraFixa), ResultadoCheque::Impresso);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("cheque_formulario.txt"), p->operationLog().toUtf8()));
}

TEST_F(ChequeImpressao, SettingsOfTheCheques)
{
    EXPECT_FALSE(UsuarioAbreFuncionarios(QStringLiteral("MARIA")));   // empty by default
    // Names are separated by semicolons, and the space after one is ignored. The setting takes
    // effect at once, although it was already read as empty above.
    kvt::profile::write(QStringLiteral("CHEQUES"), QStringLiteral("Usuarios Funcionarios"), QStringLiteral("RH*; ana"),
                        gArquivoIni);
    EXPECT_TRUE(UsuarioAbreFuncionarios(QStringLiteral("RH PAULA")));
    EXPECT_TRUE(UsuarioAbreFuncionarios(QStringLiteral("ANA")));
    // "ana" is compared with the whole name in either case of letters; only an asterisk, as in
    // "RH*", lets the rest of a name vary.
    EXPECT_FALSE(UsuarioAbreFuncionarios(QStringLiteral("MARIANA")));
}

}  // namespace

// The CAT52 import into the Mapa Resumo: day codes of the file names, the figures read at their
// positions, continuation from the previous sheet, the DR series, and files that are missing,
// short or malformed (fixtures in data/cat52, written at the layout's positions).

#include "fiscal/mapa_resumo_cat52.h"
#include "records/cMapaResumo.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/golden.h"

#include <QFile>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::fiscal::CodigoDiaCat52;
using kvt::fiscal::ZzLoopGravaMapaResumoCat52;

namespace {

const QString kErro = QStringLiteral(" - ZzLoopGravaMapaResumoCat52: Erro ao Gravar o Mapa Resumo");

Currency R(const char* texto) { return *Currency::parseBR(QString::fromUtf8(texto)); }

class MapaResumoCat52 : public kvt::test::KvtDbTest {
protected:
    void SetUp() override { gEmpresa = 1; }

    static QString arquivo(const QString& nome) { return kvt::test::dataFolder() + "/cat52/" + nome; }

    // The line of a fixture file, as the import reports it.
    static QString linha(const QString& nome, int n)
    {
        QFile f(arquivo(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split("\r\n").value(n);
    }

    // `mensagem`: the message the run is expected to show (after the dialogs).
    int importa(const QString& inicial, const QString& final_, const QString& escolhido,
                const QString& mensagem = QString())
    {
        ui.expectInput("Data inicial", inicial).expectInput("Data final", final_).expectFile(escolhido);
        if (!mensagem.isEmpty()) ui.expectMessage(mensagem);
        cMapaResumo m;
        return ZzLoopGravaMapaResumoCat52(m);
    }

    static cMapaResumo folha(int ecf, const QDate& data)
    {
        cMapaResumo m;
        EXPECT_TRUE(m.LocalizarData(1, data, ecf)) << data.toString("dd/MM/yyyy").toStdString();
        return m;
    }

    static void grava(int ecf, const QDate& data, int numero, int cooFinal, Currency gtFinal, int crz)
    {
        cMapaResumo m;
        m.Empresa = 1;
        m.ECFNumero = ecf;
        m.Data = data;
        m.Numero = numero;
        m.ContagemOperacaoFinal = cooFinal;
        m.TotalizadorGeralFinal = gtFinal;
        m.ContadorReducoesZ = crz;
        m.ContagemReinicioOperacao = 1;
        ASSERT_TRUE(m.Incluir());
    }

    static int folhas()
    {
        return gConexao->ExecutaEscalar("SELECT COUNT(*) FROM Mapa_Resumo").toInt();
    }
};

TEST_F(MapaResumoCat52, DayCodeIsDayMonthAndYearAsAlphanumericDigits)
{
    EXPECT_EQ(CodigoDiaCat52(QDate(2016, 10, 5)), "5AG");
    EXPECT_EQ(CodigoDiaCat52(QDate(2009, 12, 31)), "VC9");
    EXPECT_EQ(CodigoDiaCat52(QDate(2024, 6, 1)), "16O");
    EXPECT_EQ(CodigoDiaCat52(QDate(2000, 1, 10)), "A10");
}

// Three days of one ECF: the first file starts the ECF's sheets, the second continues them, the
// third has a zero grand totalizer (the day was not reduced) and gives no sheet and no message.
TEST_F(MapaResumoCat52, FirstFilesOfAnEcfStartAndContinueItsSheets)
{
    EXPECT_EQ(importa("01/06/2024", "03/06/2024", arquivo("MP412345.26O")), 2);
    EXPECT_TRUE(ui.messages().empty());

    const cMapaResumo a = folha(1, QDate(2024, 6, 1));
    EXPECT_EQ(a.Numero, 1);
    EXPECT_EQ(a.ContagemOperacaoInicial, 0);
    EXPECT_EQ(a.ContagemOperacaoFinal, 120);
    EXPECT_EQ(a.ContagemReinicioOperacao, 1);
    EXPECT_EQ(a.TotalizadorGeralInicial, Currency());
    EXPECT_EQ(a.TotalizadorGeralFinal, R("10.000,00"));
    EXPECT_EQ(a.ContadorReducoesZ, 1);
    EXPECT_EQ(a.CancelamentoItem, R("20,00"));
    EXPECT_EQ(a.Desconto, R("10,00"));
    EXPECT_EQ(a.Acrescimo, R("5,00"));
    EXPECT_EQ(a.ValorContabil, R("1.150,00"));   // gross 1.180,00 less cancellations and discounts
    EXPECT_EQ(a.SubstituicaoTributaria, R("300,00"));
    EXPECT_EQ(a.Isentas, R("100,00"));
    EXPECT_EQ(a.NaoIncidencia, R("50,00"));
    EXPECT_EQ(a.ICMS12, R("200,00"));
    EXPECT_EQ(a.ICMS17, R("500,00"));
    for (Currency c : {a.ICMS3, a.ICMS7, a.ICMS13, a.ICMS19, a.ICMS25}) EXPECT_EQ(c, Currency());
    EXPECT_TRUE(a.Observacao1.isEmpty() && a.Observacao2.isEmpty());

    const cMapaResumo b = folha(1, QDate(2024, 6, 2));
    EXPECT_EQ(b.Numero, 2);
    EXPECT_EQ(b.ContagemOperacaoInicial, 121);
    EXPECT_EQ(b.ContagemOperacaoFinal, 250);
    EXPECT_EQ(b.TotalizadorGeralInicial, R("10.000,00"));
    EXPECT_EQ(b.TotalizadorGeralFinal, R("12.000,00"));
    EXPECT_EQ(b.ContadorReducoesZ, 2);
    EXPECT_EQ(b.ICMS17, R("700,00"));   // the second of its two 17% totalizers
    EXPECT_EQ(b.ICMS12, R("300,00"));
    EXPECT_EQ(b.SubstituicaoTributaria, R("900,00"));
    EXPECT_EQ(b.ValorContabil, R("2.000,00"));

    cMapaResumo m;
    EXPECT_EQ(m.ContaData(1, QDate(2024, 6, 3)), 0);
}

TEST_F(MapaResumoCat52, ExistingSheetIsKeptAndTheNextDayFollowsIt)
{
    grava(1, QDate(2024, 6, 1), 7, 99, R("9.000,00"), 7);
    EXPECT_EQ(importa("01/06/2024", "02/06/2024", arquivo("MP412345.16O"), "Reducao Z Existente em "), 1);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages().front().text, "Reducao Z Existente em 01/06/2024");

    const cMapaResumo a = folha(1, QDate(2024, 6, 1));
    EXPECT_EQ(a.Numero, 7);
    EXPECT_EQ(a.TotalizadorGeralFinal, R("9.000,00"));
    const cMapaResumo b = folha(1, QDate(2024, 6, 2));
    EXPECT_EQ(b.Numero, 8);
    EXPECT_EQ(b.ContagemOperacaoInicial, 100);
    EXPECT_EQ(b.TotalizadorGeralInicial, R("9.000,00"));
    EXPECT_EQ(b.ContadorReducoesZ, 8);
}

TEST_F(MapaResumoCat52, DrSeriesRunsTheGrandTotalizerOnFromThePreviousSheet)
{
    grava(2, QDate(2016, 10, 4), 3, 400, R("50.000,00"), 3);
    EXPECT_EQ(importa("05/10/2016", "05/10/2016", arquivo("DR000001.5AG")), 1);
    const cMapaResumo m = folha(2, QDate(2016, 10, 5));
    EXPECT_EQ(m.TotalizadorGeralInicial, R("50.000,00"));
    EXPECT_EQ(m.TotalizadorGeralFinal, R("51.234,56"));   // not the 99.999,99 of its E11
    EXPECT_EQ(m.ValorContabil, R("1.234,56"));
    EXPECT_EQ(m.Numero, 4);
    EXPECT_EQ(m.ContagemOperacaoInicial, 401);
    EXPECT_EQ(m.ContagemOperacaoFinal, 500);
    EXPECT_EQ(m.ContagemReinicioOperacao, 2);
    EXPECT_EQ(m.ContadorReducoesZ, 4);
}

// A file that is missing, cut short or holds a letter in a number ends the run with the last line
// read; the days before it keep their sheets and the failing day has none.
TEST_F(MapaResumoCat52, BadFileEndsTheRunWithItsLastLine)
{
    struct Caso {
        const char* inicial;
        const char* final_;
        const char* escolhido;
        int incluidas;
        QString ultimaLinha;
    };
    const Caso casos[] = {
        {"01/06/2024", "02/06/2024", "MP499999.16O", 1, linha("MP499999.26O", 2)},   // E12 cut before the sale
        {"03/06/2024", "03/06/2024", "MP499999.16O", 0, linha("MP499999.36O", 1)},   // GT with a letter
        {"04/06/2024", "04/06/2024", "MP499999.16O", 0, "E11"},                      // a bare record type
        {"01/06/2024", "04/06/2024", "MP412345.16O", 2, linha("MP412345.36O", 1)},   // no file for the 4th
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ultimaLinha.toStdString());
        gConexao->ExecutaSQL("DELETE FROM Mapa_Resumo");
        EXPECT_EQ(importa(c.inicial, c.final_, arquivo(c.escolhido), kErro), c.incluidas);
        EXPECT_EQ(ui.lastMessage(), kErro + c.ultimaLinha);
        EXPECT_EQ(folhas(), c.incluidas);
    }
    cMapaResumo m;
    EXPECT_FALSE(m.LocalizarData(1, QDate(2024, 6, 2), 3));
}

// A day whose file ends before its Redução Z and the Z's totalizers, or whose last line was cut,
// is refused naming the file and its last line; nothing of that day is written, the days before
// keep their sheets.
TEST_F(MapaResumoCat52, FileEndingBeforeItsDayIsWholeIsRefusedNamingFileAndLine)
{
    struct Caso {
        const char* dia;
        const char* nome;
        int linha;   // counted from 1
        const char* porque;
    };
    const Caso casos[] = {
        {"02/06/2024", "MP488888.26O", 3, "ends after the Z record, before its totalizers"},
        {"03/06/2024", "MP488888.36O", 4, "last line cut, no line end"},
        {"04/06/2024", "MP488888.46O", 2, "ends before the Z record"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porque);
        EXPECT_EQ(importa(c.dia, c.dia, arquivo("MP488888.16O"), kErro), 0);
        const QString esperado = kErro + linha(c.nome, c.linha - 1) + "\nArquivo incompleto: " + arquivo(c.nome) +
                                 ", linha " + QString::number(c.linha) + ".";
        EXPECT_EQ(ui.lastMessage(), esperado);
        EXPECT_EQ(folhas(), 0);
    }
    EXPECT_EQ(importa("01/06/2024", "04/06/2024", arquivo("MP488888.16O"), kErro), 1);
    EXPECT_EQ(folhas(), 1) << "the whole day before stays";
    cMapaResumo m;
    EXPECT_EQ(m.ContaData(1, QDate(2024, 6, 2)), 0);
}

// A file cut between two whole totalizer lines holds part of the day's sale: its totalizers do not
// make up the gross sale less cancellations and discounts, and the day is refused naming the file,
// before anything is written. A file that counts the surcharges apart from the gross sale
// balances with them added, and imports once: a second run finds the day's sheet.
TEST_F(MapaResumoCat52, TotalizersThatDoNotMakeUpTheDaysSaleAreRefused)
{
    EXPECT_EQ(importa("01/06/2024", "01/06/2024", arquivo("MP477777.16O"), kErro), 0);
    EXPECT_EQ(ui.lastMessage(), kErro + linha("MP477777.16O", 5) + "\nOs totalizadores parciais do arquivo " +
                                    arquivo("MP477777.16O") +
                                    " somam 700,00 e não conferem com a venda bruta do dia menos cancelamentos e descontos: "
                                    "1.180,00.");   // its cancellations and discounts were cut off too
    EXPECT_EQ(folhas(), 0);

    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(importa("02/06/2024", "02/06/2024", arquivo("MP477777.16O"), vez ? "Reducao Z Existente em " : ""),
                  vez ? 0 : 1);
        EXPECT_EQ(folhas(), 1);
        const cMapaResumo m = folha(1, QDate(2024, 6, 1));
        EXPECT_EQ(m.ValorContabil, R("1.145,00"));
        EXPECT_EQ(m.Acrescimo, R("5,00"));
    }
}

// A field present but blank reads 0: the restart counter and a 12% totalizer left blank.
TEST_F(MapaResumoCat52, BlankFieldReadsZero)
{
    EXPECT_EQ(importa("01/06/2024", "01/06/2024", arquivo("MP488888.16O")), 1);
    EXPECT_TRUE(ui.messages().empty());
    const cMapaResumo m = folha(8, QDate(2024, 6, 1));
    EXPECT_EQ(m.ContagemReinicioOperacao, 0);
    EXPECT_EQ(m.ICMS12, Currency());
    EXPECT_EQ(m.ICMS17, R("500,00"));
    EXPECT_EQ(m.TotalizadorGeralFinal, R("5.000,00"));
}

TEST_F(MapaResumoCat52, CancelledFileDialogReportsTheLastDateTyped)
{
    EXPECT_EQ(importa("01/06/2024", "02/06/2024", QString(), kErro), 0);
    EXPECT_EQ(ui.lastMessage(), kErro + "02/06/2024");
}

TEST_F(MapaResumoCat52, AnswerThatIsNoDateEndsWithoutAMessage)
{
    cMapaResumo m;
    ui.expectInput("Data inicial", "32/06/2024");
    EXPECT_EQ(ZzLoopGravaMapaResumoCat52(m), 0);
    ui.expectInput("Data inicial", "01/06/2024").expectInput("Data final", "");
    EXPECT_EQ(ZzLoopGravaMapaResumoCat52(m), 0);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(folhas(), 0);
}

}  // namespace

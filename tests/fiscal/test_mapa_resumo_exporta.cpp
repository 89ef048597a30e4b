// The diskette copy of the Mapa Resumo: export of a date range into "A:\Mapa_Resumo.mdb", import
// of such a file, and the files and diskettes refused.

#include "fiscal/importa_exporta_mapa_resumo.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "records/cMapaResumo.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::fiscal::importa_exporta_mapa_resumo;
using kvt::fiscal::kArquivoMapaResumo;

namespace {

Currency centavos(long long c) { return Currency::fromRaw(c * 100); }

const QString kDuplicidade = QStringLiteral("Duplicidade de Registro!");
const QString kErro = QStringLiteral("Erro no processamento!");

class MapaResumoExporta : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        gEmpresa = 1;
        gDataDef = QDate(2010, 3, 15);
        kvt::paths::makeFolder(QStringLiteral("A:\\"));
    }

    // A sheet whose every column tells it apart from the others.
    static cMapaResumo folha(int empresa, QDate data, int ecf, int numero)
    {
        cMapaResumo m;
        m.Empresa = empresa;
        m.Data = data;
        m.Numero = numero;
        m.ECFNumero = ecf;
        m.ContagemOperacaoInicial = numero * 100;
        m.ContagemOperacaoFinal = numero * 100 + 57;
        m.TotalizadorGeralInicial = centavos(123456789LL + numero);
        m.TotalizadorGeralFinal = centavos(123556789LL + numero);
        m.CancelamentoItem = centavos(1250 + ecf);
        m.ValorContabil = centavos(98765 + numero);
        m.Isentas = centavos(1001 + data.day());
        m.SubstituicaoTributaria = centavos(50099);
        m.ICMS17 = centavos(1799 + ecf);
        m.ContadorReducoesZ = numero + 3;
        m.Observacao1 = QStringLiteral("D'Ávila %1").arg(numero);
        m.Observacao2 = QString();
        m.ICMS12 = centavos(1200);   // not carried by the file
        m.Desconto = centavos(300);
        m.ContagemReinicioOperacao = 2;
        return m;
    }
    void grava(int empresa, QDate data, int ecf, int numero)
    {
        cMapaResumo m = folha(empresa, data, ecf, numero);
        ASSERT_TRUE(m.Incluir());
    }
    // Sheets of company 1 around March 2010 and one of company 2 inside it.
    void gravaMarco()
    {
        grava(1, QDate(2010, 2, 28), 1, 10);
        grava(1, QDate(2010, 3, 1), 1, 11);
        grava(1, QDate(2010, 3, 1), 2, 40);
        grava(1, QDate(2010, 3, 31), 1, 12);
        grava(1, QDate(2010, 4, 1), 1, 13);
        grava(2, QDate(2010, 3, 15), 1, 77);
    }

    void copia(importa_exporta_mapa_resumo& tela, bool importa, const QString& inicial, const QString& final_)
    {
        kvt::test::ScreenDriver d(&tela);
        d.click(importa ? "optImporta" : "optExporta");
        tela.msk_data_inicial->setText(inicial);
        tela.msk_data_final->setText(final_);
        d.click("cmd_ok");
    }

    QString local() const { return kvt::paths::toLocal(kArquivoMapaResumo); }

    // The diskette file read back, in sheet order.
    kvt::db::Recordset linhasArquivo()
    {
        kvt::db::cConexao c;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = kArquivoMapaResumo;
        EXPECT_TRUE(c.Conecta(s)) << c.lastError().toStdString();
        return c.AbreRecordset(QStringLiteral("SELECT * FROM Mapa_Resumo ORDER BY Empresa, Data, [ECF Numero], Numero"));
    }
    // Runs statements on the diskette file (to make files of other versions and other companies).
    void noArquivo(const QStringList& sqls, bool criar = false)
    {
        kvt::db::cConexao c;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = kArquivoMapaResumo;
        s.createIfMissing = criar;
        ASSERT_TRUE(c.Conecta(s)) << c.lastError().toStdString();
        for (const QString& sql : sqls) ASSERT_GE(c.ExecutaSQL(sql), 0) << sql.toStdString() << c.lastError().toStdString();
    }
    int folhasNoBanco()
    {
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Mapa_Resumo")).toInt();
    }
    const kvt::test::ShownMessage& mensagem(int i) const { return ui.messages().at(i); }
};

TEST_F(MapaResumoExporta, ExportsTheCompanysSheetsOfTheRangeOnly)
{
    gravaMarco();
    importa_exporta_mapa_resumo tela;
    kvt::test::ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), "Importa / Exporta dados do Mapa Resumo");
    EXPECT_EQ(tela.msk_data_inicial->text(), "15/03/2010");
    d.key("msk_data_inicial", Qt::Key_Return);   // Enter walks to the final date, its day and month selected
    EXPECT_EQ(d.focusedName(), "msk_data_final");
    EXPECT_EQ(tela.msk_data_final->selectedText(), "15/03");
    d.enter();
    EXPECT_EQ(d.focusedName(), "cmd_ok");
    ui.expectMessage("Foram exportados para o disquete 3 registros!");
    copia(tela, false, "01/03/2010", "31/03/2010");
    EXPECT_EQ(mensagem(0).title, "Processamento Concluído!");
    EXPECT_EQ(mensagem(0).style, kvt::ui::vbInformation);

    auto rs = linhasArquivo();
    ASSERT_EQ(rs.count(), 3);
    EXPECT_EQ(rs.at(0, "Data").toDate(), QDate(2010, 3, 1));
    EXPECT_EQ(rs.at(1, "ECF Numero").toInt(), 2);
    EXPECT_EQ(rs.at(2, "Data").toDate(), QDate(2010, 3, 31)) << "the sheet of 01/04 is skipped";
    for (int i = 0; i < rs.count(); ++i) EXPECT_EQ(rs.at(i, "Empresa").toInt(), 1);

    // Every carried column of one sheet, to the cent.
    const cMapaResumo f = folha(1, QDate(2010, 3, 1), 2, 40);
    rs.setPosition(1);
    EXPECT_EQ(rs["Numero"].toInt(), 40);
    EXPECT_EQ(rs["Contagem de Operacao Inicial"].toInt(), f.ContagemOperacaoInicial);
    EXPECT_EQ(rs["Contagem de Operacao Final"].toInt(), f.ContagemOperacaoFinal);
    EXPECT_EQ(rs["Totalizador Geral Final"].toCurrency(), f.TotalizadorGeralFinal);
    EXPECT_EQ(rs["Totalizador Geral Inicial"].toCurrency(), f.TotalizadorGeralInicial);
    EXPECT_EQ(rs["Cancelamento de Item"].toCurrency(), f.CancelamentoItem);
    EXPECT_EQ(rs["Valor Contabil"].toCurrency(), f.ValorContabil);
    EXPECT_EQ(rs["Isentas Nao Tributadas"].toCurrency(), f.Isentas);
    EXPECT_EQ(rs["Substituicao Tributaria"].toCurrency(), f.SubstituicaoTributaria);
    EXPECT_EQ(rs["ICMS 17"].toCurrency(), f.ICMS17);
    EXPECT_EQ(rs["Contador de Reducoes Z"].toInt(), f.ContadorReducoesZ);
    EXPECT_EQ(rs["Observacao 1"].toString(), "D'Ávila 40");
    EXPECT_EQ(rs["Observacao 2"].toString(), "");

    // The file's own table and columns, names as written, in order; nothing else on the diskette.
    EXPECT_EQ(rs.fieldNames(), kvt::fiscal::ColunasArquivoMapaResumo());
    EXPECT_EQ(rs.fieldNames().size(), 16);
    EXPECT_EQ(QDir(QFileInfo(local()).absolutePath()).entryList(QDir::Files), QStringList{"Mapa_Resumo.mdb"});
}

TEST_F(MapaResumoExporta, CompanyWithoutSheetsLeavesAnEmptyFileAndNoMessage)
{
    gravaMarco();
    gEmpresa = 3;
    importa_exporta_mapa_resumo tela;
    copia(tela, false, "01/03/2010", "31/03/2010");
    EXPECT_TRUE(ui.messages().empty());
    ASSERT_TRUE(QFileInfo::exists(local()));
    auto rs = linhasArquivo();
    EXPECT_FALSE(rs.failed()) << "the table is there";
    EXPECT_EQ(rs.count(), 0);
}

TEST_F(MapaResumoExporta, SecondExportOntoTheSameDisketteStops)
{
    gravaMarco();
    importa_exporta_mapa_resumo tela;
    ui.expectMessage("Foram exportados para o disquete 3 registros!");
    copia(tela, false, "01/03/2010", "31/03/2010");
    const QByteArray antes = root.read(kArquivoMapaResumo);

    grava(1, QDate(2010, 3, 20), 1, 50);
    ui.expectMessage("O banco de dados: A:\\Mapa_Resumo.mdb já existe.");
    copia(tela, false, "01/03/2010", "31/03/2010");
    EXPECT_EQ(mensagem(1).title, "Banco não pode ser Criado!");
    EXPECT_EQ(ui.messages().size(), 2u) << "no count after the refusal";
    EXPECT_EQ(root.read(kArquivoMapaResumo), antes) << "the file is never overwritten";
}

TEST_F(MapaResumoExporta, ExportThenImportRoundTrip)
{
    gravaMarco();
    importa_exporta_mapa_resumo tela;
    ui.expectMessage("Foram exportados para o disquete 3 registros!");
    copia(tela, false, "01/03/2010", "31/03/2010");

    // Another station: none of these sheets yet.
    ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Mapa_Resumo")), 0);
    // The same screen, whose sheet object last held the skipped sheet of 01/04.
    ui.expectMessage("Foram importados do disquete 3 registros.");
    copia(tela, true, "01/03/2010", "31/03/2010");
    EXPECT_EQ(mensagem(1).title, "Processamento Concluído!");
    ASSERT_EQ(folhasNoBanco(), 3);

    for (const auto& [data, ecf, numero] : {std::tuple{QDate(2010, 3, 1), 1, 11}, std::tuple{QDate(2010, 3, 1), 2, 40},
                                            std::tuple{QDate(2010, 3, 31), 1, 12}}) {
        SCOPED_TRACE(numero);
        const cMapaResumo f = folha(1, data, ecf, numero);
        cMapaResumo m;
        ASSERT_TRUE(m.LocalizarCodigo(1, ecf, data, numero));
        for (const QString& coluna : QStringList{"Empresa", "Data", "Numero", "ECF Numero", "Contagem de Operacao Inicial",
                                      "Contagem de Operacao Final", "Totalizador Geral Final",
                                      "Totalizador Geral Inicial", "Cancelamento de Item", "Valor Contabil",
                                      "Isentas", "Substituicao Tributaria", "ICMS 17", "Contador de Reducoes Z",
                                      "Observacao 1"})
            EXPECT_EQ(m.valor(coluna).display(), f.valor(coluna).display()) << coluna.toStdString();
        EXPECT_TRUE(m.Observacao2.isEmpty());
        // What the file does not carry starts empty.
        EXPECT_EQ(m.ICMS12, Currency());
        EXPECT_EQ(m.Desconto, Currency());
        EXPECT_EQ(m.ContagemReinicioOperacao, 0);
    }

    // A narrower range brings in only its days; nothing else is touched.
    ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Mapa_Resumo")), 0);
    ui.expectMessage("Foram importados do disquete 2 registros.");
    copia(tela, true, "01/03/2010", "30/03/2010");
    EXPECT_EQ(folhasNoBanco(), 2);
}

TEST_F(MapaResumoExporta, DatesAreCheckedBeforeAnythingIsCopied)
{
    gravaMarco();
    importa_exporta_mapa_resumo tela;
    struct Caso { QString inicial, final_, texto; QLineEdit* campo; };
    const Caso casos[] = {
        {"", "31/03/2010", "Informe a data inicial.", tela.msk_data_inicial},
        {"31/02/2010", "31/03/2010", "Informe a data inicial.", tela.msk_data_inicial},
        {"01/03/2010", "", "Informe a data final.", tela.msk_data_final},
        {"10/03/2010", "09/03/2010", "A data final deve ser igual ou maior que 10/03/2010 .", tela.msk_data_final},
    };
    for (bool importa : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.texto.toStdString());
            ui.expectMessage(c.texto);
            copia(tela, importa, c.inicial, c.final_);
            EXPECT_EQ(ui.messages().back().text, c.texto);
            EXPECT_EQ(ui.messages().back().title, "Atenção!");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(local())) << "nothing was exported";
    EXPECT_EQ(folhasNoBanco(), 6);
    tela.msk_data_inicial->setText("10/03/2010");
    tela.msk_data_final->setText("10/03/2010");
    EXPECT_TRUE(tela.ValidaCampos()) << "one day is a range";
}

TEST_F(MapaResumoExporta, ImportOfAnotherCompanysSheetsWritesNothing)
{
    gravaMarco();
    importa_exporta_mapa_resumo tela;
    ui.expectMessage("Foram exportados para o disquete 3 registros!");
    copia(tela, false, "01/03/2010", "31/03/2010");
    // One sheet of company 2 slipped into the file.
    noArquivo({"INSERT INTO Mapa_Resumo (Empresa, Data, Numero, [ECF Numero]) VALUES (2, '2010-03-20', 5, 1)"});
    ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Mapa_Resumo")), 0);

    ui.expectMessage("O disquete contém registros da empresa 2, que não é a empresa atual.\r\nNenhum registro foi importado.");
    copia(tela, true, "01/03/2010", "31/03/2010");
    EXPECT_EQ(mensagem(1).title, kErro);
    EXPECT_EQ(folhasNoBanco(), 0) << "not even the current company's sheets";

    // Outside the range the stray sheet is not read, and the rest comes in.
    ui.expectMessage("Foram importados do disquete 2 registros.");
    copia(tela, true, "01/03/2010", "19/03/2010");
}

TEST_F(MapaResumoExporta, ASheetAlreadyThereUndoesTheWholeImport)
{
    gravaMarco();
    importa_exporta_mapa_resumo tela;
    ui.expectMessage("Foram exportados para o disquete 3 registros!");
    copia(tela, false, "01/03/2010", "31/03/2010");
    // The station holds one of the sheets already, with other values.
    ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Mapa_Resumo WHERE NOT (Data = ? AND [ECF Numero] = 2)"),
                                   {QDate(2010, 3, 1)}),
              0);
    ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("UPDATE Mapa_Resumo SET [Valor Contabil] = ?"), {centavos(1)}), 1);

    ui.expectMessage("Registro não foi gravado!");
    ui.expectMessage("Nenhum registro foi importado.");
    copia(tela, true, "01/03/2010", "31/03/2010");
    EXPECT_EQ(mensagem(1).title, kDuplicidade);
    EXPECT_EQ(mensagem(2).title, kErro);
    EXPECT_EQ(ui.messages().size(), 3u);
    EXPECT_EQ(folhasNoBanco(), 1) << "the sheets that went in before and after are undone";
    cMapaResumo m;
    ASSERT_TRUE(m.LocalizarCodigo(1, 2, QDate(2010, 3, 1), 40));
    EXPECT_EQ(m.ValorContabil, centavos(1)) << "nothing overwritten";
}

TEST_F(MapaResumoExporta, ObservationLongerThanTheFileHoldsIsRefusedAndTheRestGoes)
{
    grava(1, QDate(2010, 3, 2), 1, 1);
    cMapaResumo longa = folha(1, QDate(2010, 3, 3), 1, 2);
    longa.Observacao2 = QString(51, u'x');
    ASSERT_TRUE(longa.Incluir());
    grava(1, QDate(2010, 3, 4), 1, 3);
    importa_exporta_mapa_resumo tela;
    ui.expectMessage("Registro não foi gravado!");
    ui.expectMessage("Foram exportados para o disquete 2 registros!");
    copia(tela, false, "01/03/2010", "31/03/2010");
    EXPECT_EQ(mensagem(0).title, kDuplicidade);
    EXPECT_EQ(linhasArquivo().count(), 2);
}

TEST_F(MapaResumoExporta, FileOfAnotherVersionIsRefused)
{
    grava(1, QDate(2010, 3, 2), 1, 1);
    const QString ok = R"("Empresa" SMALLINT, "Data" DATE, "Numero" INTEGER, "ECF Numero" SMALLINT,
        "Contagem de Operacao Inicial" INTEGER, "Contagem de Operacao Final" INTEGER,
        "Totalizador Geral Final" CURRENCY, "Totalizador Geral Inicial" CURRENCY,
        "Cancelamento de Item" CURRENCY, "Valor Contabil" CURRENCY, %1 CURRENCY,
        "Substituicao Tributaria" CURRENCY, "ICMS 17" CURRENCY, "Contador de Reducoes Z" INTEGER,
        "Observacao 1" VARCHAR(50), "Observacao 2" VARCHAR(50)%2)";
    struct Caso { const char* nome; QStringList sqls; QByteArray bytes; };
    const Caso casos[] = {
        {"not a database", {}, QByteArray("Standard Jet DB\0\0\0 not really", 30)},
        {"no table", {"CREATE TABLE Outra (x INTEGER)"}, {}},
        {"old column name", {"CREATE TABLE Mapa_Resumo (" + ok.arg("\"Isentas\"", "") + ")"}, {}},
        {"one column more", {"CREATE TABLE Mapa_Resumo (" + ok.arg("\"Isentas Nao Tributadas\"", ", \"ICMS 12\" CURRENCY") + ")"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(local());
        if (!c.bytes.isEmpty()) root.write(kArquivoMapaResumo, c.bytes);
        else noArquivo(c.sqls, true);
        // Rows a careless reader would take in.
        if (QString(c.nome) == "old column name")
            noArquivo({"INSERT INTO Mapa_Resumo (Empresa, Data, Numero, [ECF Numero]) VALUES (1, '2010-03-05', 9, 1)"});
        importa_exporta_mapa_resumo tela;
        ui.expectMessage("O arquivo A:\\Mapa_Resumo.mdb não é um arquivo do Mapa Resumo desta versão.\r\n"
                         "Nenhum registro foi importado.");
        copia(tela, true, "01/03/2010", "31/03/2010");
        EXPECT_EQ(ui.messages().back().title, kErro);
        EXPECT_EQ(folhasNoBanco(), 1);
    }
}

// The export leaves one file that holds everything: no journal or WAL beside it, and the file
// copied alone to another diskette, opened read-only, carries every row.
TEST_F(MapaResumoExporta, ExportedFileIsWholeOnItsOwn)
{
    gravaMarco();
    importa_exporta_mapa_resumo tela;
    ui.expectMessage("Foram exportados para o disquete 3 registros!");
    copia(tela, false, "01/03/2010", "31/03/2010");
    EXPECT_EQ(QDir(QFileInfo(local()).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Mapa_Resumo.mdb"});
    const QByteArray bytes = root.read(kArquivoMapaResumo);
    ASSERT_GE(bytes.size(), 20);
    EXPECT_EQ(bytes[18], 1) << "rollback journal, not WAL, in the file's header";
    EXPECT_EQ(bytes[19], 1);

    root.write(QStringLiteral("B:\\Mapa_Resumo.mdb"), bytes);
    kvt::db::cConexao c;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = QStringLiteral("B:\\Mapa_Resumo.mdb");
    s.readOnly = true;
    ASSERT_TRUE(c.Conecta(s)) << c.lastError().toStdString();
    EXPECT_EQ(c.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Mapa_Resumo")).toInt(), 3);
}

// Every row of the file is checked before anything is written; one that its columns cannot hold,
// or that no sheet could be, refuses the whole import with the file's message.
TEST_F(MapaResumoExporta, RowThatNoSheetCouldBeRefusesTheImport)
{
    const QString colunas = R"("Empresa" SMALLINT, "Data" DATE, "Numero" INTEGER, "ECF Numero" SMALLINT,
        "Contagem de Operacao Inicial" INTEGER, "Contagem de Operacao Final" INTEGER,
        "Totalizador Geral Final" CURRENCY, "Totalizador Geral Inicial" CURRENCY,
        "Cancelamento de Item" CURRENCY, "Valor Contabil" CURRENCY, "Isentas Nao Tributadas" CURRENCY,
        "Substituicao Tributaria" CURRENCY, "ICMS 17" CURRENCY, "Contador de Reducoes Z" INTEGER,
        "Observacao 1" VARCHAR(50), "Observacao 2" VARCHAR(50))";
    // A file made elsewhere, without the checks of the file this program writes.
    const QStringList arquivo = {
        "CREATE TABLE Mapa_Resumo (" + colunas + ")",
        "INSERT INTO Mapa_Resumo VALUES (1, '2010-03-01', 11, 1, 100, 157, 2000.5, 1000.25, 1.5, 999.75, 0, 0, 0, 4, 'a', NULL)",
        "INSERT INTO Mapa_Resumo VALUES (1, '2010-03-02', 12, 1, 158, 190, 2500, 2000.5, 0, 499.5, 0, 0, 0, 5, NULL, '')",
    };
    struct Caso { const char* nome; const char* sql; };
    const Caso casos[] = {
        {"text in a number column", "UPDATE Mapa_Resumo SET Numero = 'onze' WHERE Numero = 12"},
        {"fraction in a whole-number column", "UPDATE Mapa_Resumo SET [Contagem de Operacao Final] = 190.5 WHERE Numero = 12"},
        {"ECF number beyond a small integer", "UPDATE Mapa_Resumo SET [ECF Numero] = 40000 WHERE Numero = 12"},
        {"counter beyond an integer", "UPDATE Mapa_Resumo SET [Contador de Reducoes Z] = 3000000000 WHERE Numero = 12"},
        {"a date that is no day", "UPDATE Mapa_Resumo SET Data = '2010-02-30' WHERE Numero = 12"},
        {"a date that is no date", "UPDATE Mapa_Resumo SET Data = '2010-03-1x' WHERE Numero = 12"},
        {"negative order counter", "UPDATE Mapa_Resumo SET [Contagem de Operacao Inicial] = -1 WHERE Numero = 12"},
        {"negative sheet number", "UPDATE Mapa_Resumo SET Numero = -12 WHERE Numero = 12"},
        {"negative Z counter", "UPDATE Mapa_Resumo SET [Contador de Reducoes Z] = -5 WHERE Numero = 12"},
        {"amount beyond the range", "UPDATE Mapa_Resumo SET [Valor Contabil] = 1e300 WHERE Numero = 12"},
        {"text in an amount column", "UPDATE Mapa_Resumo SET [ICMS 17] = 'dez' WHERE Numero = 12"},
        {"observation longer than its column", "UPDATE Mapa_Resumo SET [Observacao 2] = printf('%.51c', 'x') WHERE Numero = 12"},
        {"grand total below the initial", "UPDATE Mapa_Resumo SET [Totalizador Geral Final] = 1999 WHERE Numero = 12"},
    };
    importa_exporta_mapa_resumo tela;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(local());
        noArquivo(arquivo, true);
        noArquivo({c.sql});
        const int antes = int(ui.messages().size());
        ui.expectMessage("O arquivo A:\\Mapa_Resumo.mdb não é um arquivo do Mapa Resumo desta versão.\r\n"
                         "Nenhum registro foi importado.");
        copia(tela, true, "01/01/2010", "31/12/2010");
        EXPECT_EQ(int(ui.messages().size()), antes + 1);
        EXPECT_EQ(folhasNoBanco(), 0) << "not even the good row";
    }
    // The same file whole comes in, its empty observation and its amounts to the cent.
    QFile::remove(local());
    noArquivo(arquivo, true);
    ui.expectMessage("Foram importados do disquete 2 registros.");
    copia(tela, true, "01/01/2010", "31/12/2010");
    cMapaResumo m;
    ASSERT_TRUE(m.LocalizarCodigo(1, 1, QDate(2010, 3, 2), 12));
    EXPECT_EQ(m.TotalizadorGeralInicial, centavos(200050));
    EXPECT_EQ(m.ValorContabil, centavos(49950));
    EXPECT_TRUE(m.Observacao1.isEmpty());
}

TEST_F(MapaResumoExporta, MissingDisketteEndsTheCopy)
{
    grava(1, QDate(2010, 3, 2), 1, 1);
    ASSERT_TRUE(QDir(kvt::paths::driveFolder("A")).removeRecursively());
    importa_exporta_mapa_resumo tela;
    ui.expectMessage("Operação não concluída!");
    copia(tela, false, "01/03/2010", "31/03/2010");
    EXPECT_EQ(mensagem(0).text, "Operação não concluída!\r\nA pasta A:\\ não existe (" +
                                    QDir(kvt::paths::driveFolder("A")).absolutePath() + ").");
    EXPECT_EQ(mensagem(0).title, kErro);
    EXPECT_FALSE(QFileInfo::exists(kvt::paths::driveFolder("A"))) << "no diskette is made up";

    ui.expectMessage("Operação não concluída!");
    copia(tela, true, "01/03/2010", "31/03/2010");
    EXPECT_EQ(mensagem(1).title, kErro);

    // A diskette without the file.
    kvt::paths::makeFolder(QStringLiteral("A:\\"));
    ui.expectMessage("Operação não concluída!");
    copia(tela, true, "01/03/2010", "31/03/2010");
    EXPECT_EQ(folhasNoBanco(), 1);
}

}  // namespace

// The staff documents kit: the row written into the temporary database, the template filled from
// it and opened in the word processor (a stand-in program that writes down what it was given),
// the shift times, the trial ends, and what is told when something is missing.

#include "folha_fixture.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "shell/kvt_impressao.h"
#include "staff/emissao_kit_documento_funcionario.h"
#include "staff/emissao_recibo.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>

namespace {

using kvt::staff::emissao_kit_documento_funcionario;
using kvt::test::ScreenDriver;

// Every column of the row, then a field the row does not have.
const char kModelo[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document><office:body><office:text>\n"
    "<text:p>«Empresa»|«Endereço1»|«CGC»|«Funcionario»|«CTPS»|«Serie»|«Cargo»|«Hora1»|«Hora2»</text:p>\n"
    "<text:p>«Salario»|«Extenso»|«Dias30»|«Dias90»|«dia»|«mes»|«ano»|«Outro»</text:p>\n"
    "<text:p>«Serviços»</text:p>\n<text:p>«Descontos»</text:p>\n"
    "</office:text></office:body></office:document>\n";

class KitDocumentos : public kvt::test::FolhaTest {
protected:
    void SetUp() override
    {
        FolhaTest::SetUp();
        kvt::clock::set(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        gDrive = QStringLiteral("C:");
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        cEmpresa e;
        ASSERT_TRUE(e.LocalizarCodigo(1));
        e.Endereco = QStringLiteral("RUA DAS FLORES, 10");
        ASSERT_TRUE(e.Alterar());
        const std::tuple<int, const char*, int, const char*> empregados[] = {
            {1, "JOSÉ & FILHOS <ME>", 3, "1234.56"}, {2, "ANA SEM SALARIO", 1, "0"},
            {3, "BRUNO DIURNO", 0, "1500"},          {4, "CARLA TARDE", 2, "1500"},
            {5, "DIEGO RODIZIO", 4, "1500"},         {6, "EVA OUTRO", 5, "1500"}};
        for (const auto& [codigo, nome, periodo, salario] : empregados) {
            cFuncionario f;
            f.Empresa = 1;
            f.Codigo = codigo;
            f.Nome = QString::fromUtf8(nome);
            f.Situacao = QStringLiteral("A");
            f.Cargo = QStringLiteral("FRENTISTA");
            f.Periodo = periodo;
            f.SalarioBase = kvt::test::R(salario);
            f.NumeroCarteiraTrabalho = QStringLiteral("123%1").arg(codigo);
            f.SerieCarteiraTrabalho = QStringLiteral("0010");
            ASSERT_TRUE(f.Incluir());
        }
        modelo(2);
    }
    void TearDown() override
    {
        kvt::clock::reset();
        FolhaTest::TearDown();
    }

    void modelo(int tipo) { root.write(kvt::staff::ModeloDocumentoFuncionario(tipo), kModelo); }

    // The word processor's stand-in, named by the setting (or placed as the desktop's opener): it
    // writes down the document it was asked to open.
    QString marca() const { return root.local(QStringLiteral("C:\\aberto.txt")); }
    void programaQueAnota(const QString& arquivo) const
    {
        root.write(arquivo, QByteArray("#!/bin/sh\necho \"$1\" >> '") + marca().toUtf8() + "'\n");
        QFile::setPermissions(root.local(arquivo), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void processadorConfigurado()
    {
        programaQueAnota(QStringLiteral("C:\\Programas\\Editor\\editor"));
        GravaIni(QStringLiteral("KIT DE DOCUMENTOS"), QStringLiteral("Processador de Texto"),
                 QStringLiteral("C:\\Programas\\Editor\\editor"), gArquivoIni);
    }
    // The documents the stand-in was given, waited for (it runs on its own).
    QStringList abertos(int quantos) const
    {
        QStringList linhas;
        for (int i = 0; i < 150; ++i) {
            QFile f(marca());
            if (f.open(QIODevice::ReadOnly)) linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
            if (linhas.size() >= quantos) break;
            QThread::msleep(20);
        }
        return linhas;
    }
    static QString le(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The employee chosen and the list left with Enter (its LostFocus fills the fields).
    static void escolhe(ScreenDriver& d, const char* nome)
    {
        d.choose("dbcbo_funcionario", QString::fromUtf8(nome)).enter();
    }
    static void escolheTipo(ScreenDriver& d, const char* tipo)
    {
        d.focus("cbo_tipo_documento").key(Qt::Key_Escape).choose("cbo_tipo_documento", QString::fromUtf8(tipo));
    }
    // Visualizar (F9) with the printer choice answered, then the message expected, if any; the
    // screen is active again afterwards.
    void visualiza(ScreenDriver& d, const QString& mensagem = {})
    {
        aceitaImpressora();
        if (!mensagem.isEmpty()) ui.expectMessage(mensagem);
        d.key(Qt::Key_F9);
        ScreenDriver{d.form()};
    }
};

TEST_F(KitDocumentos, TheRowIsWrittenAndTheFilledDocumentOpensInTheWordProcessor)
{
    processadorConfigurado();
    // A temporary database left with the table of fewer columns and no row.
    kvt::db::cConexao tmp;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = root.local(QStringLiteral("C:\\KVT_DATA_TMP.MDB"));
    s.createIfMissing = true;
    ASSERT_TRUE(tmp.Conecta(s));
    ASSERT_EQ(tmp.ExecutaSQL(QStringLiteral("CREATE TABLE Dados_Funcionario (Codigo INTEGER PRIMARY KEY, Funcionario TEXT)")),
              0);
    tmp.Desconecta();

    emissao_kit_documento_funcionario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(t.cbo_tipo_documento->currentIndex(), 0);
    EXPECT_EQ(t.cbo_tipo_documento->count(), 8);
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    escolhe(d, "JOSÉ & FILHOS <ME>");
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    escolheTipo(d, "Contrato de Trabalho de Experiência");
    d.replace("txt_servicos", "Frentista; Caixa;");
    visualiza(d);
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));

    const QStringList abertos1 = abertos(1);
    ASSERT_EQ(abertos1.size(), 1);
    EXPECT_TRUE(abertos1[0].startsWith(PastaImpressao() + QStringLiteral("/CONTRATO_DE_TRABALHO_A_TÍTULO_DE_EXPERIÊNCI1")))
        << abertos1[0].toStdString();
    const QString esperado1 =
        QStringLiteral("<text:p>AUTO POSTO TESTE|RUA DAS FLORES, 10|12.345.678/0001-95|JOSÉ &amp; FILHOS &lt;ME&gt;|"
                       "1231|0010|FRENTISTA|22:00|06:00</text:p>\n"
                       "<text:p>1.234,56|Um Mil e Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos.|"
                       "30/01/2024|30/03/2024|01|janeiro|2024|«Outro»</text:p>\n"
                       "<text:p>Frentista; Caixa;</text:p>\n");
    EXPECT_TRUE(le(abertos1[0]).contains(esperado1)) << le(abertos1[0]).toStdString();

    // A common year; the row is the same one, rewritten; a zero salary has one blank for words.
    d.replace("msk_data", "01/01/2023");
    escolhe(d, "ANA SEM SALARIO");
    escolheTipo(d, "Contrato de Trabalho de Experiência");
    visualiza(d);
    const QStringList abertos2 = abertos(2);
    ASSERT_EQ(abertos2.size(), 2);
    EXPECT_TRUE(le(abertos2[1]).contains(QStringLiteral("<text:p>0,00| |30/01/2023|31/03/2023|01|janeiro|2023|«Outro»")))
        << le(abertos2[1]).toStdString();

    ASSERT_TRUE(tmp.Conecta(s));
    const auto rs = tmp.AbreRecordset(QStringLiteral("SELECT Funcionario, Hora1, Dias90 FROM Dados_Funcionario"));
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toString(), QStringLiteral("ANA SEM SALARIO"));
    EXPECT_EQ(rs.at(0, 1).toString(), QStringLiteral("06:00"));
    EXPECT_EQ(rs.at(0, 2).toDate(), QDate(2023, 3, 31));
}

TEST_F(KitDocumentos, ShiftTimesFollowThePeriodAndChoosingAgainOverwritesTypedFields)
{
    emissao_kit_documento_funcionario t;
    ScreenDriver d(&t);
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"BRUNO DIURNO", "08:00", "18:00"}, {"ANA SEM SALARIO", "06:00", "14:00"}, {"CARLA TARDE", "14:00", "22:00"},
        {"JOSÉ & FILHOS <ME>", "22:00", "06:00"}, {"DIEGO RODIZIO", "08:00", "18:00"}, {"EVA OUTRO", "08:00", "18:00"}};
    for (const auto& [nome, entrada, saida] : casos) {
        d.replace("msk_hora_entrada", "1111").replace("txt_descontos", "NADA");
        escolhe(d, nome);
        EXPECT_EQ(t.msk_hora_entrada->text(), QString::fromLatin1(entrada)) << nome;
        EXPECT_EQ(t.msk_hora_saida->text(), QString::fromLatin1(saida)) << nome;
        EXPECT_TRUE(t.txt_descontos->text().startsWith(QStringLiteral("Falta de Caixa; Cheques Devolvidos")));
    }
    EXPECT_TRUE(t.txt_servicos->text().startsWith(QStringLiteral("Lavador; Enxugador; Limpeza;")));
}

TEST_F(KitDocumentos, ChecksComeInOrderAndAnActivationAsksForTheTypeAgain)
{
    processadorConfigurado();
    emissao_kit_documento_funcionario t;
    ScreenDriver d(&t);
    d.replace("msk_data", "31/02/2024");
    ui.expectMessage(QStringLiteral("Informe a data de emissão."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.replace("msk_data", "10/02/2024");
    ui.expectMessage(QStringLiteral("Selecione o funcionario."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbInformation);
    // F9 pressed while the list still has the focus: the row is the shown employee's.
    escolheTipo(d, "Contrato de Trabalho de Experiência");
    d.choose("dbcbo_funcionario", QStringLiteral("CARLA TARDE"));
    visualiza(d);
    ASSERT_EQ(abertos(1).size(), 1);
    EXPECT_TRUE(le(abertos(1)[0]).contains(QStringLiteral("|CARLA TARDE|")));

    // Back on the screen from another one, the type is chosen again.
    {
        kvt::staff::emissao_recibo outra;
        ScreenDriver{&outra};
    }
    ScreenDriver{&t};
    EXPECT_EQ(t.cbo_tipo_documento->currentIndex(), -1);
    EXPECT_EQ(t.dbcbo_funcionario->currentText(), QStringLiteral("CARLA TARDE"));
    ui.expectMessage(QStringLiteral("Selecione o tipo de documento."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_tipo_documento"));
}

TEST_F(KitDocumentos, MissingCompanyTemplateOrWordProcessorIsToldAndNothingOpens)
{
    emissao_kit_documento_funcionario t;
    ScreenDriver d(&t);
    escolhe(d, "BRUNO DIURNO");

    // No word processor: the setting names none and the desktop has no opener.
    QTemporaryDir semPrograma;
    const QByteArray caminho = qgetenv("PATH");
    qputenv("PATH", semPrograma.path().toUtf8());
    escolheTipo(d, "Contrato de Trabalho de Experiência");
    visualiza(d, QStringLiteral("Word Não encontrado"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Localização!"));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbCritical);

    // The desktop's opener, found on the PATH, opens it when the setting names none.
    programaQueAnota(QStringLiteral("C:\\bin\\xdg-open"));
    qputenv("PATH", root.local(QStringLiteral("C:\\bin")).toUtf8());
    escolheTipo(d, "Contrato de Trabalho de Experiência");
    visualiza(d);
    qputenv("PATH", caminho);
    ASSERT_EQ(abertos(1).size(), 1);

    // A template missing is told by its name.
    escolheTipo(d, "Recibo de Entrega de E.P.I.");
    visualiza(d, QStringLiteral("C:\\VB5\\KVT\\DOC\\RECIBO_DE_ENTREGA_DE_EPI.fodt"));

    // The company missing: the previous emission's row is not reused for another employee.
    ASSERT_EQ(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Empresas WHERE Codigo = 1")), 1);
    escolhe(d, "CARLA TARDE");
    escolheTipo(d, "Contrato de Trabalho de Experiência");
    visualiza(d, QStringLiteral("Empresa não cadastrada!"));
    EXPECT_EQ(abertos(2).size(), 1);
    EXPECT_TRUE(le(abertos(1)[0]).contains(QStringLiteral("|BRUNO DIURNO|")));
}

}  // namespace

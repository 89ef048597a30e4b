// The payables table by e-mail against the mail server's stand-in: the XML file sent with its
// subject and text, the mailbox counted and listed, the file loaded back (keys that exist, an
// apostrophe, a zero date, no rows, a column of a type the file cannot carry); the password never
// in a message, the file or the mail.

#include "../devices/child_process.h"
#include "fiscal_reports/envia_email.h"
#include "fiscal_reports/rowset_xml.h"
#include "platform/db/conexao.h"
#include "platform/mail.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "records/cContasPagar.h"
#include "records/cParametro.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/correio_stub.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <csignal>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::fiscal_reports::envia_email;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

namespace {

// A text unlikely to occur by chance, so finding it in a mail, a file or a message means the
// password got out.
const QString kSenha = QStringLiteral("s3gr3d0-d0-p0st0");

// Commands inside a transaction still to come before the process kills itself. At 0 the first
// decrement gives -1, so the probe does nothing until a test sets a positive count.
int gComandosAteMorteEmail = 0;
// Called for the database commands once installed as the statement probe. The && stops the count
// outside a transaction: with 2, the first command inside one leaves 1 and the second reaches 0.
// SIGKILL cannot be caught, so no destructor or rollback of the program gets to run.
void morreNaCarga(bool emTransacao)
{
    if (emTransacao && --gComandosAteMorteEmail == 0) ::raise(SIGKILL);
}

class EnviaEmail : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(correio.pronto());
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("Posto Kavetra Centro");
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        gDrive = QStringLiteral("C:");
        gDiretorioBD = QStringLiteral("\\Varneto.Net\\");
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net"));
        kvt::profile::write(QStringLiteral("EMAIL"), QStringLiteral("Servidor SMTP"), correio.smtp(), gArquivoIni);
        kvt::profile::write(QStringLiteral("EMAIL"), QStringLiteral("Servidor IMAP"), correio.imap(), gArquivoIni);
        parametro("DestinatarioEmail", QStringLiteral("contabil@escritorio.com.br"));
        parametro("UsuarioEmail", QStringLiteral("posto@kavetra.com.br"));
        parametro("SenhaEmail", kvt::mail::protect(kSenha));
        // One payable has an apostrophe in the name and a due date, the other no due date at all:
        // the two values most easily lost on the way to the file and back.
        conta(1, "AUTO PECAS D'OESTE", QDate(2024, 6, 1), "150.25");
        conta(2, "ENERGIA", QDate(), "89.9");
    }
    // gDiretorioBD is a global, so the folder set here would otherwise stay for the tests of other
    // fixtures.
    void TearDown() override { gDiretorioBD.clear(); }

    static void parametro(const char* nome, const QString& valor)
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = QString::fromLatin1(nome);
        p.ValorTexto = valor;
        ASSERT_TRUE(p.Incluir());
    }
    // The record number also serves as supplier code and document number: conta(2, ...) is "NF 2".
    // The typing date is not set, which gives the load test a second null column to check.
    static void conta(int registro, const char* fornecedor, QDate vencimento, const char* valor)
    {
        cContasPagar c;
        c.Empresa = 1;
        c.Registro = registro;
        c.CodigoFornecedor = registro;
        c.NomeFornecedor = QString::fromUtf8(fornecedor);
        c.DataEmissao = QDate(2024, 5, 20);
        c.DataVencimento = vencimento;
        c.Valor = Currency::parse(QString::fromLatin1(valor)).value();
        c.NumeroDocumento = QStringLiteral("NF %1").arg(registro);
        ASSERT_TRUE(c.Incluir());
    }
    // Counts the rows of all companies, not just those of gEmpresa.
    int contas() { return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Contas_Pagar")).toInt(); }
    // The same file under its path on this machine, for QFile; the program itself knows it by the
    // Windows path of arquivoTroca().
    QString arquivo() const { return kvt::paths::toLocal(arquivoTroca()); }
    static QString arquivoTroca() { return QStringLiteral("C:\\Varneto.Net\\Contas_Pagar.XML"); }
    // Both messages come up during the click, so they are queued before it and in this order: the
    // question, answered with limpa (vbYes clears the table first, vbNo keeps its rows), and then
    // the closing text fim.
    void leXml(ScreenDriver& d, int limpa, const QString& fim)
    {
        ui.expectMessage(QStringLiteral("Deseja limpar a tabela: Contas_Pagar?"), limpa).expectMessage(fim);
        d.click(QStringLiteral("cmd_le_xml"));
    }

    kvt::test::CorreioStub correio{QStringLiteral(KVT_CORREIO_STUB), root.local(QStringLiteral("C:\\correio"))};
};

// One click on cmd_cancelar reads the mailbox, writes the exchange file and sends it, in that the
// box is counted before the new mail arrives: the first click tells 0 messages and the second 1,
// though two have been sent by then.
TEST_F(EnviaEmail, SendsThePayablesAndListsTheMailbox)
{
    envia_email tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.txt_destinatario->text(), "contabil@escritorio.com.br");
    EXPECT_EQ(tela.txt_assunto->text(), "Contas a Pagar");
    // The company name was set in mixed case; the text of the mail carries it in capitals.
    EXPECT_EQ(tela.txt_mensagem->toPlainText(), "POSTO KAVETRA CENTRO|@|Contas_Pagar");
    EXPECT_EQ(tela.txt_anexo->text(), "C:\\Varneto.Net\\Contas_Pagar.XML");

    ui.expectMessage(QStringLiteral(" Você tem 0 Mensagens..."));
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(tela.List1->count(), 0);
    // Kept in a local variable because m below is a reference into this list.
    auto mensagens = correio.mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    const QByteArray& m = mensagens[0];
    EXPECT_TRUE(m.contains("X-Correio-Usuario: posto@kavetra.com.br")) << "the account logged in";
    EXPECT_TRUE(m.contains("X-Correio-Para: <contabil@escritorio.com.br>"));
    EXPECT_TRUE(m.contains("Subject: Contas a Pagar"));
    EXPECT_EQ(kvt::test::parteDaMensagem(m, false), "POSTO KAVETRA CENTRO|@|Contas_Pagar");
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    // The attachment, once decoded, must equal the file on disk byte for byte.
    EXPECT_EQ(kvt::test::parteDaMensagem(m, true), xml);
    EXPECT_TRUE(xml.contains("rs:name=\"Data da Digitacao\"")) << "a name with blanks travels beside its attribute";
    // XML allows an apostrophe both escaped and plain inside double quotes, so either form is
    // accepted.
    EXPECT_TRUE(xml.contains("AUTO PECAS D&apos;OESTE") || xml.contains("AUTO PECAS D'OESTE"));
    for (const QByteArray& texto : {m, xml}) EXPECT_FALSE(texto.contains(kSenha.toUtf8()));

    // The message sent is in the box now, unread.
    ui.expectMessage(QStringLiteral(" Você tem 1 Mensagens..."));
    d.click(QStringLiteral("cmd_cancelar"));
    ASSERT_EQ(tela.List1->count(), 1);
    EXPECT_EQ(tela.List1->item(0)->text(), "De: posto@kavetra.com.br Assunto: Contas a Pagar");
    EXPECT_EQ(correio.mensagens().size(), 2);
    for (const auto& s : ui.messages()) EXPECT_FALSE(s.text.contains(kSenha));
    // With % on both sides the search finds the plain password anywhere in a parameter; a count of
    // 0 shows that just the protected form was stored.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Parametro WHERE [Valor Texto] LIKE ?"),
                                 {QStringLiteral("%") + kSenha + u'%'}).toInt(),
              0);
}

// The same button is tried with the server up and then stopped, on one screen, so the failure is
// met by a screen that had already connected.
TEST_F(EnviaEmail, ReachingTheServerAndItsFailure)
{
    envia_email tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("Você esta conectado!"));
    d.click(QStringLiteral("cmd_ok"));
    // From here on nothing answers at the addresses kept in the INI, and both reading the box and
    // sending must fail.
    correio.para();
    ui.expectMessage(QStringLiteral("refused"));
    d.click(QStringLiteral("cmd_ok"));
    // The mailbox that cannot be read is told, and the send is tried still.
    ui.expectMessage(QStringLiteral("Não foi possível ler a caixa de e-mail.")).expectMessage(QStringLiteral("Não foi possível enviar o e-mail."));
    d.click(QStringLiteral("cmd_cancelar"));
    ui.expectMessage(QStringLiteral("Você esta desconectado"));
    d.click(QStringLiteral("cmd_sair"));
}

// Goes round the whole way: the send writes the file, the load reads it back, and then files
// written by hand take its place to try the special cases.
TEST_F(EnviaEmail, TheFileComesBackIntoTheTable)
{
    envia_email tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral(" Você tem 0 Mensagens..."));
    // This send is here for its file: it leaves the two payables in Contas_Pagar.XML for the loads
    // that follow.
    d.click(QStringLiteral("cmd_cancelar"));

    // Every key there already: skipped and counted, the table as it was.
    leXml(d, ui::vbNo, QStringLiteral("Atualização concluída com sucesso!\n2 registros já existentes não foram gravados."));
    // Without clearing, both keys of the file are already in the table, so nothing is added.
    EXPECT_EQ(contas(), 2);

    // Cleared and loaded: the apostrophe as it was, the date not set still null.
    ASSERT_GT(db->ExecutaSQL(QStringLiteral("UPDATE Contas_Pagar SET Valor = 1")), 0);
    // The values were all changed to 1 just before, so 150.25 can come back only from the file.
    leXml(d, ui::vbYes, QStringLiteral("Atualização concluída com sucesso!"));
    // The whole text is compared: no count of skipped rows may follow it, since a cleared table
    // has no key to collide with.
    EXPECT_EQ(ui.messages().back().text, "Atualização concluída com sucesso!");
    auto rs = db->AbreRecordset(QStringLiteral("SELECT Nome_Fornecedor, Data_Vencimento, Valor, [Data da Digitacao] FROM Contas_Pagar ORDER BY Registro"));
    ASSERT_EQ(rs.count(), 2);
    EXPECT_EQ(rs.at(0, 0).toString(), "AUTO PECAS D'OESTE");
    EXPECT_EQ(rs.at(0, 1).toDate(), QDate(2024, 6, 1));
    EXPECT_EQ(rs.at(0, 2).toCurrency(), Currency::parse("150.25").value());
    EXPECT_TRUE(rs.at(1, 1).isNull());
    EXPECT_TRUE(rs.at(1, 3).isNull());

    // The cases share one table and run in order, so contas is the running count after each: 2 at
    // the start, still 2 with no rows, 3 once record 9 is in, still 3 when the float column stops
    // the load, and 4 with record 11. A new case placed between them shifts the numbers after it.
    struct Caso {
        const char* caso;
        QByteArray xml;
        int limpa;
        std::vector<const char*> mensagens;
        int contas;
    } casos[] = {
        {"no rows", kvt::fiscal_reports::EscreveRowsetXml({{"Empresa", kvt::db::ColumnType::Integer, 0}}, {}), ui::vbNo,
         {"Atualização concluída com sucesso!"}, 2},
        {"a zero date is no date",
         "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
         " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'><s:Schema id='RowsetSchema'>"
         "<s:ElementType name='row'><s:AttributeType name='Empresa'><s:datatype dt:type='int'/></s:AttributeType>"
         "<s:AttributeType name='Registro'><s:datatype dt:type='int'/></s:AttributeType>"
         "<s:AttributeType name='Data_Vencimento'><s:datatype dt:type='dateTime'/></s:AttributeType></s:ElementType>"
         "</s:Schema><rs:data><z:row Empresa='1' Registro='9' Data_Vencimento='1899-12-30T00:00:00'/></rs:data></xml>",
         ui::vbNo, {"Atualização concluída com sucesso!"}, 3},
        {"a column the file cannot carry stops before any row",
         "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
         " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'><s:Schema id='RowsetSchema'>"
         "<s:ElementType name='row'><s:AttributeType name='Empresa'><s:datatype dt:type='int'/></s:AttributeType>"
         "<s:AttributeType name='Registro'><s:datatype dt:type='int'/></s:AttributeType>"
         "<s:AttributeType name='Valor'><s:datatype dt:type='float'/></s:AttributeType></s:ElementType>"
         "</s:Schema><rs:data><z:row Empresa='1' Registro='10' Valor='1.5'/></rs:data></xml>",
         ui::vbYes, {"Tipo de campo desconhecido", "Valor", "5"}, 3},
        {"a column that is not the table's is left out, whatever its type",
         "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
         " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'><s:Schema id='RowsetSchema'>"
         "<s:ElementType name='row'><s:AttributeType name='Empresa'><s:datatype dt:type='int'/></s:AttributeType>"
         "<s:AttributeType name='Registro'><s:datatype dt:type='int'/></s:AttributeType>"
         "<s:AttributeType name='Peso'><s:datatype dt:type='float'/></s:AttributeType></s:ElementType>"
         "</s:Schema><rs:data><z:row Empresa='1' Registro='11' Peso='1.5'/></rs:data></xml>",
         ui::vbNo, {"Atualização concluída com sucesso!"}, 4},
    };
    // leXml() is not used here because a case may expect several messages after the question.
    for (const auto& c : casos) {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.xml);
        // Closed before the click, so that the content is out of the buffer when the screen reads
        // the file.
        f.close();
        ui.expectMessage(QStringLiteral("Deseja limpar a tabela: Contas_Pagar?"), c.limpa);
        for (const char* m : c.mensagens) ui.expectMessage(QString::fromUtf8(m));
        d.click(QStringLiteral("cmd_le_xml"));
        // In the float case the answer was to clear, yet the count stays 3: the column types are
        // checked before the old rows are deleted.
        EXPECT_EQ(contas(), c.contas) << c.caso;
    }
    // 30/12/1899 is day zero of the COM date type; it must arrive as null and not as a real due
    // date.
    EXPECT_TRUE(db->ExecutaEscalar(QStringLiteral("SELECT Data_Vencimento FROM Contas_Pagar WHERE Registro = 9")).isNull());
}

// Killed inside the load (the table cleared, the rows sent, nothing committed): the table is as it
// was.
TEST_F(EnviaEmail, AProgramKilledInsideTheLoadLeavesTheTableAsItWas)
{
    {
        // This first screen writes the exchange file and is gone at the end of the block, before
        // the child process starts.
        envia_email tela;
        ScreenDriver d(&tela);
        ui.expectMessage(QStringLiteral(" Você tem 0 Mensagens..."));
        d.click(QStringLiteral("cmd_cancelar"));
    }
    // The file holds 150.25 and 89.9, so the value 7 tells the old rows from loaded ones.
    ASSERT_GT(db->ExecutaSQL(QStringLiteral("UPDATE Contas_Pagar SET Valor = 7")), 0);
    // The child works on a connection of its own, put in gConexao before its screen is built. Its
    // death ends that connection and leaves db usable for the checks that follow.
    const auto fim = kvt::test::inChild([&] {
        auto con = db.another();
        gConexao = con.get();
        envia_email tela;
        tela.setUpdatesEnabled(false);
        ScreenDriver d(&tela);
        ui.expectMessage(QStringLiteral("Deseja limpar a tabela: Contas_Pagar?"), ui::vbYes);
        // The count is set and the probe installed after the screen is open, so the commands of
        // opening it are not counted. The first command of the load's transaction passes and the
        // second ends the process.
        gComandosAteMorteEmail = 2;
        kvt::db::cConexao::setStatementProbe(morreNaCarga);
        d.click(QStringLiteral("cmd_le_xml"));
        kvt::db::cConexao::setStatementProbe(nullptr);
        // Reached only if the process was not killed; it then ends normally and fim.killed fails
        // the test.
        return 1;
    });
    EXPECT_TRUE(fim.killed);
    // Both rows still hold 7, so neither the clearing nor a loaded row outlived the process.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Contas_Pagar WHERE Valor = 7")).toInt(), 2);
}

// The mailbox unreadable: the payables go out all the same.
TEST_F(EnviaEmail, AMailboxThatCannotBeReadDoesNotStopTheSend)
{
    kvt::profile::write(QStringLiteral("EMAIL"), QStringLiteral("Servidor IMAP"), QStringLiteral("imap://127.0.0.1:1"), gArquivoIni);
    envia_email tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("Não foi possível ler a caixa de e-mail."));
    d.click(QStringLiteral("cmd_cancelar"));
    ASSERT_EQ(correio.mensagens().size(), 1);
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(kvt::test::parteDaMensagem(correio.mensagens()[0], true), f.readAll());
}

// "Anexo(s)" names what is attached: those files are sent as they are, never written; the
// exchange file is always the database folder's, for the send and for "Lê XML".
TEST_F(EnviaEmail, ATypedAttachmentIsOnlyReadAndTheExchangeFileIsFixed)
{
    const QByteArray pdf = "%PDF-1.4 nota do fornecedor";
    root.write(QStringLiteral("C:\\Varneto.Net\\nota.pdf"), pdf);
    // A copy of the INI as it stands now, to compare after its own name has been typed as the
    // attachment.
    const QByteArray ini = root.read(gArquivoIni);
    envia_email tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("txt_anexo"), QStringLiteral("C:\\Varneto.Net\\Falta.pdf"));
    ui.expectMessage(QStringLiteral("O anexo C:\\Varneto.Net\\Falta.pdf não foi encontrado."));
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_TRUE(correio.mensagens().isEmpty());
    EXPECT_FALSE(QFile::exists(arquivo())) << "nothing written for a send that does not go";

    d.replace(QStringLiteral("txt_anexo"), QStringLiteral("C:\\Varneto.Net\\nota.pdf"));
    ui.expectMessage(QStringLiteral(" Você tem 0 Mensagens..."));
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(root.read(QStringLiteral("C:\\Varneto.Net\\nota.pdf")), pdf);
    ASSERT_EQ(correio.mensagens().size(), 1);
    // The mail carries the typed file in place of the exchange file, which is written all the
    // same, as the check below shows.
    EXPECT_EQ(kvt::test::parteDaMensagem(correio.mensagens()[0], true), pdf);
    ASSERT_TRUE(QFile::exists(arquivo())) << "the exchange file written in its own place";

    // "Lê XML" reads the exchange file, whatever is typed there.
    d.replace(QStringLiteral("txt_anexo"), gArquivoIni);
    // With the table emptied, the two rows counted after the load can only come from the exchange
    // file, although the INI is named as attachment.
    ASSERT_GT(db->ExecutaSQL(QStringLiteral("DELETE FROM Contas_Pagar")), 0);
    leXml(d, ui::vbNo, QStringLiteral("Atualização concluída com sucesso!"));
    EXPECT_EQ(contas(), 2);
    EXPECT_EQ(root.read(gArquivoIni), ini);

    // Two attachments, the exchange file among them.
    d.replace(QStringLiteral("txt_anexo"), arquivoTroca() + QStringLiteral("; C:\\Varneto.Net\\nota.pdf"));
    // The one message in the box is the mail with the PDF; the attempt with the missing file left
    // none.
    ui.expectMessage(QStringLiteral(" Você tem 1 Mensagens..."));
    d.click(QStringLiteral("cmd_cancelar"));
    ASSERT_EQ(correio.mensagens().size(), 2);
    // Names are separated by a semicolon, the blank after it is tolerated, and each file gets an
    // attachment part of its own.
    EXPECT_EQ(correio.mensagens()[1].count("Content-Disposition: attachment"), 2);
    EXPECT_EQ(root.read(QStringLiteral("C:\\Varneto.Net\\nota.pdf")), pdf);
}

// A file of payables of several companies: only the current company's rows are cleared and
// loaded; the others are told.
TEST_F(EnviaEmail, AnotherCompanysRowsAreLeftOut)
{
    conta(3, "TERCEIRA", QDate(2024, 6, 3), "10");
    {
        // Built by hand because conta() always writes to company 1.
        cContasPagar c;
        c.Empresa = 2;
        c.Registro = 8;
        c.NomeFornecedor = QStringLiteral("DA FILIAL");
        ASSERT_TRUE(c.Incluir());
    }
    envia_email tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral(" Você tem 0 Mensagens..."));
    // The file now holds four rows, three of company 1 and one of company 2, all with their first
    // names.
    d.click(QStringLiteral("cmd_cancelar"));
    // The filial's row, changed in the file to stand for another of its payables.
    ASSERT_GT(db->ExecutaSQL(QStringLiteral("UPDATE Contas_Pagar SET Nome_Fornecedor = 'MUDOU'")), 0);
    // Once every name is MUDOU and record 3 is gone, the table differs from the file in both
    // companies, so the result shows which rows the load touched.
    ASSERT_GT(db->ExecutaSQL(QStringLiteral("DELETE FROM Contas_Pagar WHERE Empresa = 1 AND Registro = 3")), 0);
    leXml(d, ui::vbYes, QStringLiteral("Atualização concluída com sucesso!\n1 registro de outra empresa não foi gravado."));
    auto rs = db->AbreRecordset(QStringLiteral("SELECT Empresa, Registro, Nome_Fornecedor FROM Contas_Pagar ORDER BY Empresa, Registro"));
    QStringList linhas;
    for (; !rs.eof(); rs.moveNext())
        linhas << rs["Empresa"].toString() + u'/' + rs["Registro"].toString() + u'/' + rs["Nome_Fornecedor"].toString();
    // Company 1 is back as in the file, record 3 included. Row 2/8 keeps MUDOU: it was neither
    // cleared nor overwritten with the file's DA FILIAL.
    EXPECT_EQ(linhas, (QStringList{"1/1/AUTO PECAS D'OESTE", "1/2/ENERGIA", "1/3/TERCEIRA", "2/8/MUDOU"}));
}

// "Limpar" with a file that holds none of the company's payables would empty them for nothing, and a
// value that is no number would go in as 0: refused, each told, before the table is touched.
TEST_F(EnviaEmail, AFileWithoutTheCompanysRowsOrWithANonNumberIsRefusedBeforeAnyRow)
{
    // Builds a rowset file from columns written as name:type and separated by one blank:
    // "Registro:int" becomes an AttributeType named Registro of type int. Each entry needs its
    // colon, since the part after it is read without a check, and linhas goes in as it is, so it
    // must already be valid XML.
    auto xml = [](const char* colunas, const char* linhas) {
        QByteArray x = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
                       " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'><s:Schema id='RowsetSchema'>"
                       "<s:ElementType name='row'>";
        for (const QByteArray& c : QByteArray(colunas).split(' ')) {
            const QList<QByteArray> nomeTipo = c.split(':');
            x += "<s:AttributeType name='" + nomeTipo[0] + "'><s:datatype dt:type='" + nomeTipo[1] + "'/></s:AttributeType>";
        }
        return x + "</s:ElementType></s:Schema><rs:data>" + linhas + "</rs:data></xml>";
    };
    const char* kColunas = "Empresa:int Registro:int Nome_Fornecedor:string Valor:number";
    // Rows are numbered from 1 in the messages. In the case of "12x" a good row comes first and
    // the bad one is told as record 2: the table staying as it was shows that the whole file is
    // checked before the first row is written.
    const struct Caso {
        const char* caso;
        QByteArray xml;
        int limpa;
        const char* mensagem;
    } casos[] = {
        {"another company's file, clearing", xml(kColunas, "<z:row Empresa='2' Registro='5' Nome_Fornecedor='OUTRA' Valor='3'/>"),
         ui::vbYes, "O arquivo não tem nenhum registro da empresa 1: nada foi apagado nem gravado.\nA tabela Contas_Pagar ficou como estava."},
        {"a file without the company column, clearing",
         xml("Registro:int Nome_Fornecedor:string", "<z:row Registro='5' Nome_Fornecedor='SEM EMPRESA'/>"), ui::vbYes,
         "O arquivo não tem o campo Empresa: nada foi apagado nem gravado."},
        {"a whole number of letters", xml(kColunas, "<z:row Empresa='1' Registro='abc' Nome_Fornecedor='A' Valor='3'/>"), ui::vbNo,
         "O registro 1 do arquivo não tem um número no campo Registro (\"abc\")"},
        {"an amount with a letter after it, clearing",
         xml(kColunas, "<z:row Empresa='1' Registro='5' Nome_Fornecedor='A' Valor='3'/>"
                       "<z:row Empresa='1' Registro='6' Nome_Fornecedor='B' Valor='12x'/>"),
         ui::vbYes, "O registro 2 do arquivo não tem um número no campo Valor (\"12x\")"},
        {"a key the file carries as text", xml("Empresa:int Registro:string Nome_Fornecedor:string", "<z:row Empresa='1' Registro='7abc'/>"),
         ui::vbNo, "O registro 1 do arquivo não tem um número no campo Registro (\"7abc\")"},
    };
    envia_email tela;
    ScreenDriver d(&tela);
    // Each case must leave the table untouched, so one count taken here serves them all, whatever
    // their order.
    const int antes = contas();
    for (const Caso& c : casos) {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.xml);
        f.close();
        leXml(d, c.limpa, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ui.messages().back().title, "Lê XML") << c.caso;
        EXPECT_EQ(contas(), antes) << c.caso;
        // The count alone would miss rows deleted and put back with other values; the amount of
        // record 1 would show it.
        EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT Valor FROM Contas_Pagar WHERE Registro = 1")).toCurrency(),
                  Currency::parse("150.25").value())
            << c.caso;
    }
}

}  // namespace

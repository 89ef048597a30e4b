/*
 * Exchanges the Contas_Pagar table by e-mail as an XML rowset and reads such a file back into the
 * database. Sending checks the attachments, has GravaArquivo write the table to the path given by
 * arquivoTroca, builds an IMAP and an SMTP account through Conta, reports the mailbox and then
 * sends. Loading opens that same path, keeps the columns the table knows and hands the rows to
 * CarregaTabela. Company parameters supply the recipient, user and password, while the ini file
 * names the servers. The connection test is independent: its conectado_ flag is read on leaving
 * and neither sending nor loading asks for it.
 */
#include "fiscal_reports/envia_email.h"

#include "fiscal_reports/carga_tabela.h"
#include "fiscal_reports/rowset_xml.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "records/cParametro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTcpSocket>
#include <QUrl>
#include <QVBoxLayout>

namespace kvt::fiscal_reports {

using kvt::db::ColumnType;

namespace {

const QString kTitulo = QStringLiteral("Envia Email");

// Reads the text of one parameter of the current company. A parameter that is not found reads as
// an empty string, so callers cannot tell it from one left blank.
QString parametro(const char* nome)
{
    cParametro p;
    return p.LocalizarNome(gEmpresa, QString::fromLatin1(nome)) ? p.ValorTexto : QString();
}

void erroEmail(const QString& erro)
{
    kvt::ui::MsgBox(QStringLiteral("Não foi possível enviar o e-mail.\n") + erro, kvt::ui::vbExclamation,
                    QStringLiteral("Erro de E-Mail"));
}

// The table's columns as the file carries them: declared names, the catalog's kinds.
std::vector<ColunaRowset> colunasTabela(const kvt::db::CatalogTable& t)
{
    std::vector<ColunaRowset> c;
    for (const kvt::db::CatalogColumn& col : t.columns) c.push_back({ColunaDeclarada(t.name, col.name), col.type, 0});
    return c;
}

// The exchange file: the payables in the database folder, whatever "Anexo(s)" names.
QString arquivoTroca() { return gDrive + gDiretorioBD + kTabelaEmail + QStringLiteral(".XML"); }

// The files "Anexo(s)" names, separated by ";".
QStringList anexos(const QString& texto)
{
    QStringList l;
    // Blank pieces are dropped and the others trimmed: " a.xml ; ;b.pdf" gives "a.xml" and
    // "b.pdf". A path that itself contains ";" cannot be named here.
    for (const QString& a : texto.split(u';'))
        if (!a.trimmed().isEmpty()) l << a.trimmed();
    return l;
}

}  // namespace

// Builds the form in code and ties its buttons to the handlers. The fields stay empty here, since
// Form_Load fills them from the company's parameters.
envia_email::envia_email(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("envia_email"));
    setWindowTitle(kTitulo);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    txt_destinatario = kvt::shell::Campo(frm_dados, "txt_destinatario");
    txt_assunto = kvt::shell::Campo(frm_dados, "txt_assunto");
    txt_anexo = kvt::shell::Campo(frm_dados, "txt_anexo");
    txt_mensagem = new QPlainTextEdit(frm_dados);
    txt_mensagem->setObjectName(QStringLiteral("txt_mensagem"));
    List1 = new QListWidget(frm_dados);
    List1->setObjectName(QStringLiteral("List1"));
    auto* grade = new QGridLayout(frm_dados);
    int linha = 0;
    for (auto [rotulo, campo] : {std::pair<const char*, QWidget*>{"Destinatário", txt_destinatario}, {"Assunto", txt_assunto},
                                 {"Anexo(s)", txt_anexo}, {"Mensagem", txt_mensagem}}) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), frm_dados);
        l->setBuddy(campo);
        // Label and field share a row, so linha only advances with the second addWidget.
        grade->addWidget(l, linha, 0);
        grade->addWidget(campo, linha++, 1);
    }
    // The four pairs took rows 0 to 3, so the list lands on row 4 and spans both columns.
    grade->addWidget(List1, linha, 0, 1, 2);
    // Go by the captions, not the member names: cmd_ok tests the connection and cmd_cancelar is
    // the button that sends.
    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Conectar"));
    cmd_cancelar = kvt::shell::Botao(this, "cmd_cancelar", QStringLiteral("&Enviar"));
    cmd_le_xml = kvt::shell::Botao(this, "cmd_le_xml", QStringLiteral("Lê XML"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    for (QPushButton* b : {cmd_ok, cmd_cancelar, cmd_le_xml, cmd_sair}) botoes->addWidget(b);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(frm_dados);
    coluna->addLayout(botoes);

    // cmd_sair_Click gets back to this wiring through EventWiring::of(this) when it closes the
    // form.
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .click(cmd_le_xml, [this] { cmd_le_xml_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

// The widgets have Qt parents, which delete them, so there is nothing to free here.
envia_email::~envia_email() = default;

void envia_email::Form_Load()
{
    unsetCursor();
    CentralizaForm(this);
    txt_destinatario->setText(parametro("DestinatarioEmail"));
    txt_assunto->setText(QStringLiteral("Contas a Pagar"));
    // The body is the company name in capitals, a "|@|" mark and the table name: "Matriz" gives
    // "MATRIZ|@|Contas_Pagar".
    txt_mensagem->setPlainText(gNomeEmpresa.toUpper() + QStringLiteral("|@|") + kTabelaEmail);
    // arquivoTroca joins drive, folder and table name without adding a separator, so gDrive and
    // gDiretorioBD have to bring their own. The user may edit this field, but the path written and
    // loaded stays the one arquivoTroca returns.
    txt_anexo->setText(arquivoTroca());
}

// Both protocols share user, sender and password; only the server key and its default differ. The
// password is handled last because it is the one part that can make the call fail.
bool envia_email::Conta(kvt::mail::Account& conta, bool imap)
{
    conta.server = LeIni(QStringLiteral("EMAIL"), imap ? QStringLiteral("Servidor IMAP") : QStringLiteral("Servidor SMTP"), gArquivoIni);
    // With no server in the ini file the local machine is assumed, on port 143 for IMAP and 25 for
    // SMTP.
    if (conta.server.isEmpty()) conta.server = imap ? QStringLiteral("imap://localhost:143") : QStringLiteral("smtp://localhost:25");
    // Only "SIM" turns this on, whatever its case or surrounding blanks; any other text leaves it
    // false.
    conta.allowPlain = LeIni(QStringLiteral("EMAIL"), QStringLiteral("Permite SMTP sem TLS"), gArquivoIni).trimmed().toUpper() ==
                       QLatin1String("SIM");
    conta.user = parametro("UsuarioEmail");
    conta.from = conta.user;
    const QString guardada = parametro("SenhaEmail");
    // No stored password is a valid setup: the account goes back without one and the call
    // succeeds.
    if (guardada.isEmpty()) return true;
    if (!kvt::mail::isProtected(guardada)) {
        // A password typed into the parameter in the clear is kept protected from now on.
        cParametro p;
        // The record is located first because that fills p; only ValorTexto is then replaced
        // before Alterar saves it.
        if (p.LocalizarNome(gEmpresa, QStringLiteral("SenhaEmail"))) {
            const QString protegida = kvt::mail::protect(guardada);
            // An empty result from protect means there is nothing to store, and writing it would
            // wipe the user's password. The parameter is then left as it was.
            if (!protegida.isEmpty()) {
                p.ValorTexto = protegida;
                p.Alterar(gEmpresa, QStringLiteral("SenhaEmail"));
            }
        }
        // This call works with the text as typed, whether or not the protected form could be
        // saved.
        conta.password = guardada;
        return true;
    }
    if (kvt::mail::unprotect(guardada, conta.password)) return true;
    erroEmail(QStringLiteral("A senha do e-mail (SenhaEmail) não pode ser lida neste usuário; informe-a novamente."));
    return false;
}

void envia_email::cmd_ok_Click()
{
    kvt::mail::Account conta;
    if (!Conta(conta, false)) return;
    // Reaching the mail server stands for the dial-up connection.
    const QUrl url(conta.server.contains(QStringLiteral("://")) ? conta.server : QStringLiteral("smtp://") + conta.server);
    // A port written in the address wins; otherwise smtps means 465 and any other scheme 25.
    const int porta = url.port(url.scheme() == u"smtps" ? 465 : 25);
    QTcpSocket s;
    s.connectToHost(url.host(), quint16(porta));
    // Waits up to ten seconds and blocks the form meanwhile. Only the TCP connection is tried: no
    // mail command is sent and no login is made, so a wrong password does not show here.
    if (s.waitForConnected(10000)) {
        s.abort();
        conectado_ = true;
        kvt::ui::MsgBox(QStringLiteral("Você esta conectado!"), kvt::ui::vbInformation);
        return;
    }
    kvt::ui::MsgBox(s.errorString(), kvt::ui::vbCritical);
}

// Writes the whole table to the exchange file and returns true only once the file is committed.
// Every failure leaves its reason in erro and ends in the single message at the bottom.
bool envia_email::GravaArquivo()
{
    const kvt::db::CatalogTable t = gConexao->catalogTable(kTabelaEmail);
    QString erro;
    if (t.exists()) {
        // colunas and nomes both follow the order of t.columns, so the file's column descriptions
        // line up with the selected fields.
        const std::vector<ColunaRowset> colunas = colunasTabela(t);
        QStringList nomes, chave;
        // The physical names; the fields are found by the declared ones without regard to case.
        for (const kvt::db::CatalogColumn& c : t.columns) nomes << NomeEntreAspas(c.name);
        for (const kvt::db::CatalogIndex& i : t.indexes)
            if (i.primary)
                for (const QString& c : i.columns) chave << NomeEntreAspas(c);
        // Rows go out in primary key order when the table has one; without it no ORDER BY is added
        // and the order is up to the database.
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                                NomeEntreAspas(t.name) +
                                                (chave.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + chave.join(QStringLiteral(", "))));
        if (!rs.failed()) {
            // QSaveFile writes to a temporary file and replaces the target on commit, so a write
            // that fails midway leaves the previous exchange file intact.
            QSaveFile f(kvt::paths::toLocal(arquivoTroca()));
            if (f.open(QIODevice::WriteOnly) && f.write(EscreveRowsetXml(colunas, rs)) >= 0 && f.commit()) return true;
            erro = f.errorString();
        } else {
            erro = rs.error();
        }
    } else {
        erro = QStringLiteral("Tabela ") + kTabelaEmail + QStringLiteral(" não encontrada.");
    }
    kvt::ui::MsgBox(QStringLiteral("Não foi possível gravar o arquivo ") + arquivoTroca() + QStringLiteral(".\n") + erro,
                    kvt::ui::vbExclamation, kTitulo);
    return false;
}

// Runs the send in a fixed order: attachments checked, exchange file written, accounts read,
// mailbox shown, message sent. A failure in the first three steps ends it; a mailbox that cannot
// be read does not.
void envia_email::cmd_cancelar_Click()
{
    // The attachments are only read: a file named there that is missing stops the send before the
    // exchange file is written.
    QStringList caminhos;
    for (const QString& a : anexos(txt_anexo->text())) {
        const QString local = kvt::paths::toLocal(a);
        // The exchange file is exempt from the check because GravaArquivo creates it a few steps
        // later; on a first send it does not exist yet.
        if (a.compare(arquivoTroca(), Qt::CaseInsensitive) != 0 && !QFileInfo(local).isFile()) {
            kvt::ui::MsgBox(QStringLiteral("O anexo ") + a + QStringLiteral(" não foi encontrado."), kvt::ui::vbExclamation, kTitulo);
            txt_anexo->setFocus();
            return;
        }
        caminhos << local;
    }
    // Has to come before the send, as the default attachment is this very file. It is rewritten
    // even when the user took it out of the attachment field.
    if (!GravaArquivo()) return;
    kvt::mail::Account imap, smtp;
    // With a password still in the clear, the IMAP call stores it protected, and the SMTP call
    // then normally reads it back through unprotect.
    if (!Conta(imap, true) || !Conta(smtp, false)) return;
    // The mailbox is told as far as it can be read; the send goes on either way.
    QString erro;
    int naoLidas = 0;
    if (kvt::mail::unreadCount(imap, &naoLidas, &erro)) {
        kvt::ui::MsgBox(QStringLiteral(" Você tem ") + QString::number(naoLidas) + QStringLiteral(" Mensagens..."));
        QList<kvt::mail::Header> caixa;
        if (kvt::mail::listHeaders(imap, &caixa, &erro)) {
            List1->clear();
            for (const kvt::mail::Header& h : caixa) List1->addItem(QStringLiteral("De: ") + h.from + QStringLiteral(" Assunto: ") + h.subject);
        } else {
            kvt::ui::MsgBox(QStringLiteral("Não foi possível ler a caixa de e-mail.\n") + erro, kvt::ui::vbExclamation, QStringLiteral("Erro de E-Mail"));
        }
    } else {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível ler a caixa de e-mail.\n") + erro, kvt::ui::vbExclamation, QStringLiteral("Erro de E-Mail"));
    }
    kvt::mail::Message m;
    // The whole field goes in as one recipient entry; it is not split the way the attachments are.
    m.to << txt_destinatario->text().trimmed();
    m.subject = txt_assunto->text();
    m.body = txt_mensagem->toPlainText();
    // takeFirst also removes the entry, so caminhos is left with the rest: of three files, one
    // goes to attachmentPath and two to moreAttachments.
    if (!caminhos.isEmpty()) m.attachmentPath = caminhos.takeFirst();
    m.moreAttachments = caminhos;
    if (!kvt::mail::send(smtp, m, &erro)) erroEmail(erro);
}

// Loads the exchange file into the table. Every check on the file comes before CarregaTabela, so a
// file turned away there has changed no row.
void envia_email::cmd_le_xml_Click()
{
    const kvt::db::CatalogTable t = gConexao->catalogTable(kTabelaEmail);
    // The second button is the default, so pressing Enter without reading keeps the existing rows.
    const bool limpa = kvt::ui::MsgBox(QStringLiteral("Deseja limpar a tabela: ") + kTabelaEmail + u'?',
                                       kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2 | kvt::ui::vbQuestion,
                                       QStringLiteral("Limpa dados")) == kvt::ui::vbYes;
    // The exchange file, never the path typed among the attachments.
    QFile f(kvt::paths::toLocal(arquivoTroca()));
    if (!t.exists() || !f.open(QIODevice::ReadOnly)) {
        kvt::ui::MsgBox(QStringLiteral("O arquivo ") + arquivoTroca() + QStringLiteral(" não pode ser lido."), kvt::ui::vbExclamation,
                        QStringLiteral("Lê XML"));
        return;
    }
    const RowsetXml arquivo = LeRowsetXml(f.readAll());
    if (!arquivo.ok) {
        kvt::ui::MsgBox(QStringLiteral("O arquivo ") + arquivoTroca() + QStringLiteral(" não é uma tabela em XML.\n") + arquivo.erro,
                        kvt::ui::vbExclamation, QStringLiteral("Lê XML"));
        return;
    }
    // A column of the table in a type the file cannot carry stops the load before any row; the
    // file's other columns are not the table's and are left out.
    for (const ColunaRowset& c : arquivo.colunas) {
        // Skips the columns that pose no problem: those of a known type and those the table does
        // not have.
        if (c.tipo != ColumnType::Other || !t.column(c.nome)) continue;
        kvt::ui::MsgBox(QStringLiteral("Tipo de campo desconhecido"));
        kvt::ui::MsgBox(c.nome);
        kvt::ui::MsgBox(QString::number(c.tipoAdo));
        return;
    }
    // The table's columns the file holds, bound by the table's own kinds.
    QStringList colunas;
    std::vector<ColumnType> tipos;
    kvt::db::Recordset linhas;
    std::vector<int> origem;
    // origem holds, for each kept column, its position in the file. If the table has X, Y, Z and
    // the file has Z, X, then colunas is X, Z and origem is 1, 0. The three lists must grow
    // together.
    for (const kvt::db::CatalogColumn& c : t.columns)
        if (arquivo.linhas.hasField(c.name)) {
            colunas << c.name;
            tipos.push_back(c.type);
            origem.push_back(arquivo.linhas.index(c.name));
        }
    linhas.setColumns(colunas);
    for (int r = 0; r < arquivo.linhas.count(); ++r) {
        std::vector<QVariant> v;
        // Values are picked through origem, so each row comes out in the table's column order
        // whatever the file's order was.
        for (int i : origem) v.push_back(arquivo.linhas.at(r, i).variant());
        linhas.addRow(std::move(v));
    }
    // Only the company's own payables are cleared and loaded.
    const kvt::db::CatalogColumn* empresa = t.column(kColunaEmpresa);
    // The clearing is passed as a function for CarregaTabela to run as part of the load; an empty
    // function means nothing is cleared. A delete that finds no rows returns 0 and still counts as
    // success, as only a negative result is an error. Without the company column the DELETE has no
    // WHERE and takes the whole table.
    const CargaTabela carga = CarregaTabela(
        *gConexao, t.name, colunas, tipos, linhas,
        limpa ? std::function<bool()>([&] {
            return gConexao->ExecutaSQL(QStringLiteral("DELETE FROM ") + NomeEntreAspas(t.name) +
                                            (empresa ? QStringLiteral(" WHERE ") + NomeEntreAspas(empresa->name) + QStringLiteral(" = ?")
                                                     : QString()),
                                        empresa ? kvt::db::Params{gEmpresa} : kvt::db::Params{}) >= 0;
        })
              : std::function<bool()>(),
        empresa ? std::optional<int>(gEmpresa) : std::nullopt);
    // A refusal brings its own text and is tested before ok, so the message gives that reason and
    // not the connection's last error.
    if (!carga.recusa.isEmpty()) {
        kvt::ui::MsgBox(carga.recusa + QStringLiteral("\nA tabela ") + kTabelaEmail + QStringLiteral(" ficou como estava."),
                        kvt::ui::vbExclamation, QStringLiteral("Lê XML"));
        return;
    }
    if (!carga.ok) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível atualizar a tabela ") + kTabelaEmail +
                            QStringLiteral("; ela ficou como estava.\n") + gConexao->lastError(),
                        kvt::ui::vbExclamation, QStringLiteral("Lê XML"));
        return;
    }
    // Rows that were skipped do not undo the load; their count is added to the success message.
    const QString texto = QStringLiteral("Atualização concluída com sucesso!") + TextoRegistrosRecusados(carga);
    kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Processamento Concluído!"));
}

void envia_email::cmd_sair_Click()
{
    // The farewell appears only if the connection test succeeded while the form was open. No
    // socket is still open by then, as the test drops it at once.
    if (conectado_) kvt::ui::MsgBox(QStringLiteral("Você esta desconectado"), kvt::ui::vbInformation);
    kvt::shell::EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::fiscal_reports

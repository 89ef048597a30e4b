/*
 * Opens the one database connection that all screens share, behind a modal start screen, then
 * checks the separate cloud database. Form_Load takes the engine, server and password from the
 * ini; Timer1 then advances passo_, connecting and updating the schema in step 1 and finishing in
 * step 5, while Timer2 scrolls the waiting text. principal() owns the connection and gConexao
 * merely points to it, so the pointer must be cleared before the owner is reset. The cloud tables
 * are made by silent helpers that return an error text; CriaTabelaNuvem and IncluiVersaoBancoDados
 * add the message boxes, PreparaBancoNuvem does without them.
 */
#include "shell/splash.h"
#include "shell/event_wiring.h"

#include "platform/paths.h"
#include "platform/ui.h"
#include "records/schema.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

#include <QFileInfo>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kvt::shell {

namespace {

const QString kSgbd = QStringLiteral("SGBD");
const QString kLocal = QStringLiteral("Local");
// The 90 leading spaces let the text come in from the right as Timer2 cuts characters off the
// front.
const QString kMensagem = QString(90, u' ') + QStringLiteral("Aguarde! Abrindo banco de dados...");

// Kept in a static and not in the dialog, because the connection has to outlive the splash.
std::unique_ptr<kvt::db::cConexao>& principal()
{
    static std::unique_ptr<kvt::db::cConexao> c;
    return c;
}

QString sgbd(const char* chave) { return LeIni(kSgbd, QString::fromUtf8(chave), gArquivoIni); }

QString conexao(int n)
{
    // The number is padded to three digits: 7 reads the key "Conexao 007". A missing entry comes
    // back empty, which EscolheConexao takes as the end of the list.
    return LeIni(QStringLiteral("CONEXOES"), QStringLiteral("Conexao %1").arg(n, 3, 10, QLatin1Char('0')), gArquivoIni);
}

// The database password: one for ordinary servers, another for servers of the cloud domain.
QString senhaBanco()
{
    const QString dominio = sgbd("ConexaoNuvemDominio");
    // The empty test is needed because each string contains the empty one: without it, an ini with
    // no cloud domain would give ordinary servers the cloud password.
    if (!dominio.isEmpty() && gServidorBD.contains(dominio, Qt::CaseInsensitive)) return sgbd("SenhaBancoDadosNuvem");
    return sgbd("SenhaBancoDados");
}

struct TabelaNuvem {
    const char* nome;
    const char* colunas;   // written as the system writes them; the connection quotes [names]
    const char* indice;
};

// Bit columns are small integers 0/1 and Image columns binary, as every boolean and blob here.
const TabelaNuvem kTabelas[] = {
    {"VersaoBancoDados",
     "Versao VARCHAR(8) NOT NULL, Ordem SMALLINT NOT NULL, [String de Comando] TEXT NOT NULL, "
     "Descricao VARCHAR(150) NOT NULL, Atualizado SMALLINT NOT NULL",
     "CREATE UNIQUE INDEX idVersao ON VersaoBancoDados (Versao, Ordem)"},
    {"IntegracaoNuvem",
     "Empresa SMALLINT NOT NULL, Data TIMESTAMP NOT NULL, [Nome da Tabela] VARCHAR(100) NOT NULL, "
     "[Chave de Acesso] VARCHAR(100) NOT NULL, [Tipo de Operacao] VARCHAR(30) NOT NULL, [Integrado Em] TIMESTAMP NULL",
     "CREATE UNIQUE INDEX idData ON IntegracaoNuvem (Empresa, Data, [Nome da Tabela], [Chave de Acesso], [Tipo de Operacao])"},
    {"MovimentoCat52",
     "Empresa SMALLINT NOT NULL, [Codigo da ECF] SMALLINT NOT NULL, Data TIMESTAMP NOT NULL, "
     "[Nome do Arquivo] VARCHAR(100) NOT NULL, Imagem %BLOB% NULL",
     "CREATE UNIQUE INDEX idCodigo ON MovimentoCat52 (Empresa, [Codigo da ECF], Data)"},
};

// Finds the entry without regard to case and points into the static table, so the result stays
// valid; an unknown name gives null.
const TabelaNuvem* tabelaNuvem(const QString& nome)
{
    for (const TabelaNuvem& t : kTabelas)
        if (nome.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString criaTabela(const TabelaNuvem& t, kvt::db::Engine e)
{
    QString colunas = QString::fromLatin1(t.colunas);
    // Binary columns are the one difference between the engines here: the placeholder becomes
    // BYTEA on PostgreSQL and BLOB elsewhere. Tables without the placeholder come out unchanged.
    colunas.replace(QStringLiteral("%BLOB%"), e == kvt::db::Engine::PostgreSQL ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    return QStringLiteral("CREATE TABLE ") + QLatin1String(t.nome) + QStringLiteral(" (") + colunas + u')';
}

void erroNuvem(const kvt::db::cConexao& c)
{
    kvt::ui::MsgBox(QString::number(c.lastErrorNumber()) + QStringLiteral(" - ") + c.lastError());
}

}  // namespace

kvt::db::cConexao* conexaoPrincipal() { return principal().get(); }

void liberaConexaoPrincipal()
{
    // Cleared before the owner is reset, or gConexao would point to a destroyed object. A
    // connection set from elsewhere is left alone.
    if (principal() && gConexao == principal().get()) gConexao = nullptr;
    principal().reset();
}

splash::splash(QWidget* parent)
    : QDialog(parent), lblVersao(new QLabel(this)), txt_mensagem(new QLineEdit(this))
{
    setObjectName(QStringLiteral("splash"));
    setWindowTitle(QStringLiteral("Kavetra"));
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    txt_mensagem->setObjectName(QStringLiteral("txt_mensagem"));
    Timer1.setParent(this);  // the steps tick while this screen is the modal one
    Timer2.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer2.setObjectName(QStringLiteral("Timer2"));
    txt_mensagem->setReadOnly(true);
    txt_mensagem->setFrame(false);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Kavetra"), this);
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);
    layout->addWidget(lblVersao);
    layout->addWidget(txt_mensagem);
    resize(480, 160);
    // Form_Load starts the steps once the settings are read.
    Timer1.setEnabled(false);
    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .queryUnload([this](int& cancel, int modo) { Form_QueryUnload(cancel, modo); })
        .timer(Timer1, [this] { Timer1_Timer(); })
        .timer(Timer2, [this] { Timer2_Timer(); });
}

void splash::Form_QueryUnload(int&, int)
{
    // accept() and reject() come after concluido_ is set, so a finished start passes through.
    // Otherwise the user closed the screen early: the timers stop, so no further step runs, and
    // the program ends.
    if (concluido_) return;
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    conectou_ = false;
    EncerraPrograma();
}

void splash::Form_Load()
{
    gAccess = gMySql = gSqlServer = gOracle = false;
    lblVersao->setText(QStringLiteral("Versão ") + gVersao);
    const QString tipo = LeIni(kSgbd, QStringLiteral("Gerenciador de Banco de Dados"), gArquivoIni);
    // The text must match exactly, in capitals. With any other value all four flags stay false,
    // and ConfiguracaoConexao then uses the file kind.
    gAccess = tipo == u"ACCESS";
    gMySql = tipo == u"MYSQL";
    gSqlServer = tipo == u"SQLSERVER";
    gOracle = tipo == u"ORACLE";
    CentralizaForm(this);
    passo_ = 0;
    posicao_ = 0;
    gPortaBD = QStringLiteral(",4949");
    if (gSqlServer) {
        const QString nome = LeIni(kLocal, QStringLiteral("Nome do Banco de Dados"), gArquivoIni);
        // The stored name ends in a five-character port suffix such as ",4949", so "SRV,4949"
        // gives "SRV". A name of five characters or fewer is taken whole. A connection picked
        // below replaces this value.
        gServidorBD = nome.size() > 5 ? nome.left(nome.size() - 5) : nome;
        if (EscolheConexao()) {
            // The internal name may bring its own port: "loja,5433" leaves "loja" as the name and
            // ",5433" as the port. gPortaBD keeps its comma, because it is appended to the server
            // name as it is and ConfiguracaoConexao skips the first character.
            if (gNomeInternoBD.count(u',') == 1) {
                const int virgula = int(gNomeInternoBD.indexOf(u','));
                gPortaBD = u',' + gNomeInternoBD.mid(virgula + 1);
                gNomeInternoBD = gNomeInternoBD.left(virgula);
            }
            // The choice has to reach the ini, because step 1 calls LeConfiguracaoLocal, which
            // reads gNomeInternoBD from there again and would otherwise undo it.
            GravaIni(kLocal, QStringLiteral("Nome do Banco de Dados"), gServidorBD + gPortaBD, gArquivoIni);
            GravaIni(kLocal, QStringLiteral("Nome Interno BD"), gNomeInternoBD, gArquivoIni);
            const QString cheque = QStringLiteral("c:\\ZunaTelvo.ini");
            if (kvt::paths::exists(cheque)) {
                GravaIni(kLocal, QStringLiteral("Nome do Banco de Dados"), gServidorBD + gPortaBD, cheque);
                GravaIni(kLocal, QStringLiteral("Nome Interno BD"), gNomeInternoBD, cheque);
            }
        }
    }
    // Comes after the choice of server, since the password depends on gServidorBD.
    gSenhaBD = senhaBanco();
    // The delay lets the screen appear before the connection blocks it. The start ends on the
    // fifth tick, so it takes at least about 4.5 seconds.
    Timer1.setInterval(900);
    Timer1.setEnabled(true);
    Timer2.setInterval(25);
}

void splash::Timer2_Timer()
{
    // The position runs from 0 to the full length, where mid() gives an empty text, and then
    // starts again. With 124 characters that is 125 ticks of 25 ms, about three seconds a round.
    if (posicao_ > kMensagem.size()) posicao_ = 0;
    txt_mensagem->setText(kMensagem.mid(posicao_));
    ++posicao_;
}

void splash::Timer1_Timer()
{
    // Counted before the work, so a tick that arrived during step 1 would not open the connection
    // a second time.
    ++passo_;
    switch (passo_) {
    case 1: {
        // Reads the ini again because Form_Load may have just written another server and database
        // to it.
        LeConfiguracaoLocal();
        principal() = std::make_unique<kvt::db::cConexao>();
        kvt::db::cConexao& c = *principal();
        // The start ends with the message: no connection, or a database nobody can log in to.
        auto encerra = [this](const QString& texto, const QString& titulo) {
            // Order matters: concluido_ is set before reject(), so closing is not taken for a
            // user's cancel, and gConexao is cleared before its object is destroyed. After this
            // call the reference c is dead, so callers return at once.
            conectou_ = false;
            concluido_ = true;
            Timer1.setEnabled(false);
            Timer2.setEnabled(false);
            if (gConexao == principal().get()) gConexao = nullptr;
            principal().reset();
            kvt::ui::MsgBox(texto, kvt::ui::vbCritical, titulo);
            reject();
            EncerraPrograma();
        };
        if (!c.Conecta(ConfiguracaoConexao())) {
            // The server's own reason follows the address (neither holds the password).
            const QString motivo = c.lastError().trimmed();
            encerra(QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados!\nEndereço de Conexão: ") +
                        c.EnderecoConexao() + (motivo.isEmpty() ? QString() : u'\n' + motivo),
                    QStringLiteral("Erro de Conexão!"));
            return;
        }
        // A database without the system's register of users is no installation: its tables are
        // not made here, where nobody could log in to them.
        if (!c.tableExists(QStringLiteral("Usuario"))) {
            encerra(BancoSemInstalacao(false), QStringLiteral("Banco de Dados sem Tabelas!"));
            return;
        }
        // Published only now, so other code does not get a connection that failed or a database
        // without the user table.
        gConexao = &c;
        QStringList erros;
        // A failed update is reported but does not end the start. The passwords are converted only
        // on an updated schema, and a negative answer counts as a failure too.
        bool atualizado = kvt::records::atualizaEsquema(c, &erros);
        // No password stays in the reversible form once the schema is up to date.
        if (atualizado && ConverteSenhasAntigas(c, &erros) < 0) atualizado = false;
        if (!atualizado)
            kvt::ui::MsgBox(QStringLiteral("Não foi possível atualizar as tabelas do banco de dados!\n") +
                                erros.join(u'\n'),
                            kvt::ui::vbCritical, QStringLiteral("Erro de Conexão!"));
        const auto ativos = c.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE Situacao = ?"), {QStringLiteral("A")});
        // Only a certain zero ends the start; if the count itself failed, the start goes on.
        if (!ativos.failed() && ativos.field(0).toInt() == 0) {
            encerra(BancoSemInstalacao(true), QStringLiteral("Nenhum Usuário Cadastrado!"));
            return;
        }
        GravaAuditoria(1, QStringLiteral("splash"), 1, QStringLiteral("K.V.T. ") + gVersao);
        return;
    }
    case 2:
    case 3:
    case 4:
        // The Access engine and the data controls' second connection have no counterpart: the
        // one shared connection serves every screen.
        return;
    default:
        // Step 5. The timers stop first because the cloud check can show message boxes, during
        // which further ticks could run this branch again.
        Timer1.setEnabled(false);
        Timer2.setEnabled(false);
        VerificaBancoNuvem();
        // Set whatever the cloud check found: its problems are shown to the user but do not keep
        // the program from starting. The main window reads this value once the dialog has closed.
        conectou_ = true;
        concluido_ = true;
        accept();
        return;
    }
}

bool EscolheConexao()
{
    QString lista;
    int lidas = 0;
    // Entries are numbered without gaps from 1 to 100: if 003 is missing, 004 is not seen.
    for (int n = 1; n <= 100; ++n) {
        const QString e = conexao(n);
        if (e.isEmpty()) break;
        // An entry whose third field is TRUE is taken at once, without asking. Field 2 is the
        // server, field 4 the internal database name and field 1 the label shown to the user.
        if (RetiraCampo(e, 3).toUpper() == u"TRUE") {
            gServidorBD = RetiraCampo(e, 2);
            gNomeInternoBD = RetiraCampo(e, 4);
            return true;
        }
        ++lidas;
        lista += RetiraCampo(e, 2) + QStringLiteral("|@|") + RetiraCampo(e, 1) + QStringLiteral("|@|");
    }
    // The list travels through gString, as the dialog takes no arguments: title, number of
    // entries, then server and label of each. One entry gives "title|@|1|@|SRV|@|Loja|@|".
    gString = QStringLiteral("Selecione a Empresa para Conexão!|@|") + QString::number(lidas) + QStringLiteral("|@|") + lista;
    {
        opcaoGeral escolha;
        kvt::ui::ShowModal(&escolha);
    }
    // The answer comes back in the same string and is then cleared, so it is not read as input
    // elsewhere. An empty label means no choice, and Form_Load keeps the server from the ini.
    const QString escolhida = RetiraGString(2);
    gString.clear();
    if (escolhida.isEmpty()) return false;
    for (int n = 1; n <= 100; ++n) {
        const QString e = conexao(n);
        if (e.isEmpty()) break;
        // The dialog returns the label alone, so the entries are read again to find its server. Of
        // two entries with the same label, the first wins.
        if (RetiraCampo(e, 1) == escolhida) {
            gServidorBD = RetiraCampo(e, 2);
            gNomeInternoBD = RetiraCampo(e, 4);
            return true;
        }
    }
    return false;
}

kvt::db::ConnectionSettings ConfiguracaoConexao()
{
    kvt::db::ConnectionSettings s;
    // Everything other than SQLSERVER is opened as a database file.
    s.kind = gSqlServer ? QStringLiteral("SQLSERVER") : QStringLiteral("ACCESS");
    if (gSqlServer) {
        s.host = gServidorBD;
        // A port suffix of a host name; a socket folder takes the driver's default port.
        const int porta = gPortaBD.mid(1).toInt();
        // For ",4949" the number is 4949. Text that is no number converts to 0, and the port is
        // then left at its default.
        if (!gServidorBD.startsWith(u'/') && porta > 0) s.port = porta;
        s.database = gNomeInternoBD;
        s.user = sgbd("UsuarioBancoDados");
        if (s.user.isEmpty()) s.user = QStringLiteral("sa");
        s.password = gSenhaBD;
    } else {
        // The parts are joined without separators, so the folder must bring its own at both ends:
        // "F:" + "\Kvt\" + "Kvt_data.mdb".
        s.file = gDrive + gDiretorioBD + gNomeBancoDados;
    }
    return s;
}

QString BancoSemInstalacao(bool temTabelas)
{
    // Falls back to the default root, so that the command shown to the user has a folder to name.
    const QString raiz = kvt::paths::root().isEmpty() ? kvt::paths::defaultRoot() : kvt::paths::root();
    QString banco, comando;
    if (gSqlServer) {
        const kvt::db::ConnectionSettings s = ConfiguracaoConexao();
        banco = QStringLiteral("O banco de dados %1 do servidor %2").arg(s.database, s.host);
        // Passing all values to one arg() call replaces the marks in a single pass, so a "%1"
        // inside a value is not replaced again. The password is left out of the text.
        comando = QStringLiteral("kavetra-demo --root %1 --servidor %2 --banco %3 --usuario %4")
                      .arg(raiz, s.port > 0 ? s.host + u':' + QString::number(s.port) : s.host, s.database, s.user);
    } else {
        banco = QStringLiteral("O banco de dados %1").arg(kvt::paths::toLocal(gDrive + gDiretorioBD + gNomeBancoDados));
        comando = QStringLiteral("kavetra-demo --root %1 --force").arg(raiz);
    }
    if (!temTabelas)
        return banco + QStringLiteral(" não tem as tabelas do sistema.\n"
                                      "Para criar nele as tabelas, as empresas e os usuários da instalação de demonstração:\n") +
               comando;
    return banco + QStringLiteral(" não tem nenhum usuário ativo: não é possível entrar no sistema.\n"
                                  "Para criar nele as empresas e os usuários da instalação de demonstração:\n") +
           comando;
}

QString NomeBancoNuvem()
{
    // The default database maps to plain "kvt_nuvem"; another one keeps its name as a suffix, so
    // "loja2" gives "kvt_nuvemloja2" and two companies' databases do not share one cloud database.
    if (gNomeInternoBD == u"kvt_data") return QStringLiteral("kvt_nuvem");
    return QStringLiteral("kvt_nuvem") + gNomeInternoBD;
}

bool NomeBancoValido(const QString& nome)
{
    // The whole name must consist of letters, digits and underscores. VerificaBancoNuvem joins it
    // into CREATE DATABASE, where a parameter cannot stand for a name.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(nome).hasMatch();
}

QString LoteTabelaNuvem(const QString& tabela)
{
    const TabelaNuvem* t = tabelaNuvem(tabela);
    if (!t) return {};
    // Built for SQLite whatever engine is in use, so the text stored in the version rows is the
    // same everywhere. An unknown table gives an empty string.
    return criaTabela(*t, kvt::db::Engine::SQLite) + QStringLiteral(";\n") + QLatin1String(t->indice);
}

void VerificaBancoNuvem()
{
    const QString nome = NomeBancoNuvem();
    // Starts from the main connection's settings; just the database name or the file is changed
    // below, so server, user and password are the same.
    kvt::db::ConnectionSettings s = ConfiguracaoConexao();
    kvt::db::cConexao nuvem;
    bool existia = true;
    if (gSqlServer) {
        if (!NomeBancoValido(nome)) {
            kvt::ui::MsgBox(QStringLiteral("Nome inválido para o banco de dados da nuvem: ") + nome, kvt::ui::vbCritical,
                            QStringLiteral("Erro com o SGBD"));
            return;
        }
        // The server folds names without quotes to small letters.
        const QString fisico = nome.toLower();
        // A second connection to the main database, because a database that does not exist yet
        // cannot be connected to in order to create it.
        kvt::db::cConexao servidor;
        if (!servidor.Conecta(s)) {
            kvt::ui::MsgBox(QStringLiteral("Não foi possível conectar ao SGBD"), kvt::ui::vbCritical,
                            QStringLiteral("Erro com o SGBD"));
            return;
        }
        const auto rs = servidor.AbreRecordset(QStringLiteral("SELECT datname FROM pg_database WHERE datname = ?"), {fisico});
        // A failed query must not be read as "not found", which would lead to an attempt to create
        // the database.
        if (rs.failed()) {
            erroNuvem(servidor);
            return;
        }
        existia = rs.count() > 0;
        if (!existia) {
            // Errors are told by a non-empty text afterwards, so an older one has to be cleared
            // first.
            servidor.clearError();
            servidor.ExecutaSQL(QStringLiteral("CREATE DATABASE ") + fisico);
            if (!servidor.lastError().isEmpty()) {
                erroNuvem(servidor);
                return;
            }
            kvt::ui::MsgBox(QStringLiteral("Banco ") + nome + QStringLiteral(" criado com sucesso."), kvt::ui::vbInformation,
                            QStringLiteral("BD Criado!"));
        }
        s.database = fisico;
    } else {
        // The cloud database of the file kind is a second file beside the main one.
        s.file = ArquivoBancoNuvem(kvt::paths::toLocal(s.file));
        // Checked before connecting, because createIfMissing makes the file during the connection
        // and it would then seem to have been there before.
        existia = QFileInfo::exists(s.file);
        s.createIfMissing = true;
    }
    if (!nuvem.Conecta(s)) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível conectar ao SGBD"), kvt::ui::vbCritical,
                        QStringLiteral("Erro com o SGBD"));
        return;
    }
    // For the file kind the database exists only after the connection succeeded, so the news comes
    // here; the server branch has already given its own.
    if (!existia && !gSqlServer)
        kvt::ui::MsgBox(QStringLiteral("Banco ") + nome + QStringLiteral(" criado com sucesso."), kvt::ui::vbInformation,
                        QStringLiteral("BD Criado!"));
    // These two are made only with a new database, and VersaoBancoDados also receives its version
    // rows then. MovimentoCat52 is checked on each start.
    if (!existia) {
        CriaTabelaNuvem(nuvem, QStringLiteral("VersaoBancoDados"));
        CriaTabelaNuvem(nuvem, QStringLiteral("IntegracaoNuvem"));
    }
    // Made in the start that makes the database too, so a later start finds it and says nothing.
    CriaTabelaNuvem(nuvem, QStringLiteral("MovimentoCat52"));
    nuvem.Desconecta();
}

namespace {

// One batch: the table and its index, or neither. Answers the error text, empty on success;
// `criada` tells whether the table was made now.
QString criaTabelaNuvem(kvt::db::cConexao& nuvem, const QString& tabela, bool& criada)
{
    // Cleared first, so the early returns below leave a definite answer for the caller.
    criada = false;
    const TabelaNuvem* t = tabelaNuvem(tabela);
    // An unknown name and a table that already exists both return an empty text; the caller learns
    // from criada that nothing was made.
    if (!t || nuvem.tableExists(tabela)) return {};
    auto erro = [&nuvem] { return QString::number(nuvem.lastErrorNumber()) + QStringLiteral(" - ") + nuvem.lastError(); };
    if (!nuvem.IniciaTransacao()) return erro();
    nuvem.clearError();
    nuvem.ExecutaSQL(criaTabela(*t, nuvem.engine()));
    // The index is tried only if the table was made, so the error kept is that of the first
    // statement to fail.
    if (nuvem.lastError().isEmpty()) nuvem.ExecutaSQL(QString::fromLatin1(t->indice));
    if (!nuvem.lastError().isEmpty()) {
        // Taken before the rollback, which may replace the connection's last error.
        const QString e = erro();
        nuvem.CancelaTransacao();
        return e;
    }
    if (!nuvem.ConfirmaTransacao()) return erro();
    // Set only after the commit, so no success is announced for a table that was not kept.
    criada = true;
    return {};
}

// The version rows of the cloud database's first two tables; `gravado` is called for each row
// written, and the error text of a refused one is answered.
QString incluiVersaoBancoDados(kvt::db::cConexao& nuvem, const std::function<void()>& gravado)
{
    const struct {
        int ordem;
        const char* tabela;
        const char* descricao;
    } linhas[] = {{1, "VersaoBancoDados", "Cria tabela VersaoBancoDados"},
                  {2, "IntegracaoNuvem", "Cria tabela IntegracaoNuvem"}};
    QString erros;
    for (const auto& l : linhas) {
        // Cleared for each row, so an error of the first insert is not attributed to the second.
        nuvem.clearError();
        // The values follow the column order of VersaoBancoDados: version, order, command text,
        // description and 0 for Atualizado. The INSERT names no columns, so a change to that
        // table's definition has to be matched here.
        const int n = nuvem.ExecutaSQL(QStringLiteral("INSERT INTO VersaoBancoDados VALUES ( ?, ?, ?, ?, ? )"),
                                       {QStringLiteral("20110714"), l.ordem, LoteTabelaNuvem(QLatin1String(l.tabela)),
                                        QString::fromLatin1(l.descricao), 0});
        if (n > 0) {
            if (gravado) gravado();
        } else if (!nuvem.lastError().isEmpty() && erros.isEmpty()) {
            erros = QString::number(nuvem.lastErrorNumber()) + QStringLiteral(" - ") + nuvem.lastError();
        }
    }
    return erros;
}

}  // namespace

void CriaTabelaNuvem(kvt::db::cConexao& nuvem, const QString& tabela)
{
    bool criada = false;
    const QString erro = criaTabelaNuvem(nuvem, tabela, criada);
    if (!erro.isEmpty()) {
        kvt::ui::MsgBox(erro);
        return;
    }
    // The table was already there: nothing is announced, and no version rows are added again.
    if (!criada) return;
    kvt::ui::MsgBox(QStringLiteral("Tabela ") + tabela + QStringLiteral(" criado com sucesso."), kvt::ui::vbInformation,
                    QStringLiteral("Tabela Criada!"));
    if (tabela.compare(u"VersaoBancoDados", Qt::CaseInsensitive) == 0) IncluiVersaoBancoDados(nuvem);
}

void IncluiVersaoBancoDados(kvt::db::cConexao& nuvem)
{
    // The callback shows one box per row written, so the helper itself stays free of dialogs.
    const QString erro = incluiVersaoBancoDados(nuvem, [] {
        kvt::ui::MsgBox(QStringLiteral("Registro inserido com sucesso"), kvt::ui::vbInformation,
                        QStringLiteral("Registro Gravado!"));
    });
    if (!erro.isEmpty()) kvt::ui::MsgBox(erro);
}

QString ArquivoBancoNuvem(const QString& arquivoPrincipal)
{
    // Same folder as the main file: "/dados/Kvt_data.mdb" with internal name "kvt_data" gives
    // "/dados/kvt_nuvem.mdb".
    return QFileInfo(arquivoPrincipal).absolutePath() + u'/' + NomeBancoNuvem() + QStringLiteral(".mdb");
}

QString PreparaBancoNuvem(kvt::db::cConexao& nuvem)
{
    bool criada = false;
    QString erro = criaTabelaNuvem(nuvem, QStringLiteral("VersaoBancoDados"), criada);
    // Passes an empty callback, so no boxes appear. The rows are written only when the table was
    // made in this call, which keeps a repeated call from inserting them twice.
    if (erro.isEmpty() && criada) erro = incluiVersaoBancoDados(nuvem, {});
    // After the first error the remaining tables are skipped and that text is returned; an empty
    // text means success. Tables that already exist do not count as errors, so the call can be
    // repeated.
    for (const char* tabela : {"IntegracaoNuvem", "MovimentoCat52"})
        if (erro.isEmpty()) erro = criaTabelaNuvem(nuvem, QString::fromLatin1(tabela), criada);
    return erro;
}

}  // namespace kvt::shell

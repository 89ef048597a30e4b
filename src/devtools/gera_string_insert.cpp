/*
 * Shows a dialog that generates class code for a database table, or event code for a form, writes
 * it to a text file and starts an editor on it. cmd_ok_Click leads the work: it opens the Access
 * file when one is chosen, runs geraEventos or geraClasse, and closes the file again. That order
 * matters, since conexaoEscolhida reads back the settings that abreConexaoAccess stored.
 * geraClasse turns the chosen option into a connection, reads columns and key through it, and
 * passes them on in a ModeloClasse. Both kinds of output are written by gravaArquivo.
 */
#include "devtools/gera_string_insert.h"

#include "devtools/esquema_gerador.h"
#include "devtools/importa_cupons.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt::devtools {

namespace {

const QString kSecao = QStringLiteral("GERADOR DE CODIGO");

// A maximo of 0 leaves the default length limit of QLineEdit in place.
QLineEdit* caixa(QWidget* pai, const char* nome, int maximo = 0)
{
    auto* t = new QLineEdit(pai);
    t->setObjectName(QLatin1String(nome));
    if (maximo > 0) t->setMaxLength(maximo);
    return t;
}

QCheckBox* marca(QWidget* pai, const char* nome, const char* texto)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QLatin1String(nome));
    c->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return c;
}

// Radio buttons with the same parent exclude each other in Qt, so passing the group box as pai is
// what makes the database options a single choice.
QRadioButton* opcao(QWidget* pai, const char* nome, const char* texto)
{
    auto* o = new QRadioButton(QString::fromUtf8(texto), pai);
    o->setObjectName(QLatin1String(nome));
    o->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return o;
}

// A backslash or a colon in second place marks a Windows path, such as "C:\dados\a.mdb", which is
// translated; "/srv/a.db" passes unchanged. The size test guards the index.
QString localDe(const QString& arquivo)
{
    if (arquivo.contains(u'\\') || (arquivo.size() > 1 && arquivo[1] == u':')) return kvt::paths::toLocal(arquivo);
    return arquivo;
}

// The kind of database the program itself runs on, not the one chosen in the dialog. The three
// flags come before the open connection; without them PostgreSQL counts as SqlServer and SQLite as
// Access. A null gConexao gives Outro.
TipoBanco tipoBancoPrograma()
{
    if (gOracle) return TipoBanco::Oracle;
    if (gSqlServer) return TipoBanco::SqlServer;
    if (gAccess) return TipoBanco::Access;
    if (gConexao && gConexao->isPostgres()) return TipoBanco::SqlServer;
    if (gConexao && gConexao->isSQLite()) return TipoBanco::Access;
    return TipoBanco::Outro;
}

}  // namespace

QString ArquivoModuloClasse()
{
    return QStringLiteral("\\VB5\\KVT\\DATA\\modulo_de_classe.txt");
}

// Trimming makes a value of blanks count as empty, which the callers test for to apply their
// fallbacks.
QString ConfiguracaoGerador(const QString& chave)
{
    return LeIni(kSecao, chave, gArquivoIni).trimmed();
}

gera_string_insert::gera_string_insert(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("gera_string_insert"));
    setWindowTitle(QStringLiteral("Gera String do Comando Insert"));

    txt_nome_tabela = caixa(this, "txt_nome_tabela");
    txt_quebra_campo = caixa(this, "txt_quebra_campo", 2);
    txt_quebra_variavel = caixa(this, "txt_quebra_variavel", 2);
    txtNomeBancoAccess = caixa(this, "txtNomeBancoAccess");
    chkVbNet = marca(this, "chkVbNet", "VB.Net");
    chkVbNet2010 = marca(this, "chkVbNet2010", "VB.Net 2010");
    chkAspNet = marca(this, "chkAspNet", "ASP.Net");
    chkGeraEventos = marca(this, "chkGeraEventos", "Gera Eventos VB.Net");
    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    // QDialog makes its push buttons auto-default, so without this Enter in a text box would press
    // OK.
    cmd_ok->setAutoDefault(false);

    auto* bancos = new QGroupBox(QStringLiteral("Banco de Dados"), this);
    bancos->setObjectName(QStringLiteral("fra_banco"));
    opt_kvt_data = opcao(bancos, "opt_kvt_data", "KVT_DATA");
    optTelpiNFe = opcao(bancos, "optTelpiNFe", "TelpiNFe");
    opt_xub_data = opcao(bancos, "opt_xub_data", "XUB_DATA");
    opt_joq_data = opcao(bancos, "opt_joq_data", "JOQ_DATA");
    optDadosInternet = opcao(bancos, "optDadosInternet", "Dados (internet)");
    optZofeData = opcao(bancos, "optZofeData", "Zofe_Data");
    optComercial = opcao(bancos, "optComercial", "Comercial");
    optOutroBancoAccess = opcao(bancos, "optOutroBancoAccess", "Outro Banco em Access");
    optVarnetoData = opcao(bancos, "optVarnetoData", "VarnetoData");
    optTefVarneto = opcao(bancos, "optTefVarneto", "TefVarneto");
    optMurvaData = opcao(bancos, "optMurvaData", "MurvaData");
    optPostgre = opcao(bancos, "optPostgre", "Postgre");
    auto* grade = new QGridLayout(bancos);
    const QRadioButton* ordem[] = {opt_kvt_data, optTelpiNFe, opt_xub_data, opt_joq_data, optDadosInternet, optZofeData,
                                   optComercial, optOutroBancoAccess, optVarnetoData, optTefVarneto, optMurvaData, optPostgre};
    // Fills the grid down each column of six: index 7, optOutroBancoAccess, lands in row 1, column
    // 1. The bound 12 has to follow the length of ordem.
    for (int i = 0; i < 12; ++i) grade->addWidget(const_cast<QRadioButton*>(ordem[i]), i % 6, i / 6);
    // The empty third column takes the spare width and keeps the two button columns together on
    // the left.
    grade->setColumnStretch(2, 1);

    auto* campos = new QFormLayout;
    auto rotulo = [this](const char* texto, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setBuddy(buddy);
        return l;
    };
    campos->addRow(rotulo("&Nome da Tabela:", txt_nome_tabela), txt_nome_tabela);
    campos->addRow(rotulo("&Quebra Campos", txt_quebra_campo), txt_quebra_campo);
    campos->addRow(rotulo("&Quebra Variáveis", txt_quebra_variavel), txt_quebra_variavel);
    campos->addRow(rotulo("Nome do &Banco em Access", txtNomeBancoAccess), txtNomeBancoAccess);

    auto* marcas = new QHBoxLayout;
    for (QCheckBox* c : {chkVbNet, chkVbNet2010, chkAspNet, chkGeraEventos}) marcas->addWidget(c);
    marcas->addStretch();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addLayout(marcas);
    tudo->addWidget(bancos);
    tudo->addLayout(botoes);

    // Guarantees a choice from the start, so conexaoEscolhida finds one option checked.
    opt_kvt_data->setChecked(true);

    (new kvt::shell::EventWiring(this))
        ->load([this] { Form_Load(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .keyPress(cmd_ok, [this](int& k) { cmd_ok_KeyPress(k); });
}

gera_string_insert::~gera_string_insert() = default;

void gera_string_insert::Form_Load()
{
    // Starts as an unconnected object; geraClasse replaces it on each run that needs a server of
    // its own.
    conexaoExterna_ = std::make_unique<kvt::db::cConexao>();
    txt_quebra_campo->setText(QStringLiteral("5"));
    txt_quebra_variavel->setText(QStringLiteral("1"));
}

void gera_string_insert::cmd_ok_KeyPress(int& keyAscii)
{
    // Character 9 is Tab: pressed on the OK button it starts the import, and the code is zeroed as
    // handled. Other keys keep their code.
    if (keyAscii != 9) return;
    keyAscii = 0;
    ImportaCuponsFiscais(ConfiguracaoGerador(QStringLiteral("Banco Cupons Fiscais")));
}

// The four options served from a file. An option added here also needs a branch in
// abreConexaoAccess, where whatever is not named takes its path from txtNomeBancoAccess.
bool gera_string_insert::opcaoAccess() const
{
    return optDadosInternet->isChecked() || optZofeData->isChecked() || optComercial->isChecked() ||
           optOutroBancoAccess->isChecked();
}

// Prepares conexaoAccess_ for the chosen file, replacing the object of an earlier run. Failure is
// not reported here: geraClasse notices it by asking conectado().
void gera_string_insert::abreConexaoAccess()
{
    QString arquivo;
    if (optDadosInternet->isChecked()) arquivo = ConfiguracaoGerador(QStringLiteral("Banco Dados Internet"));
    else if (optComercial->isChecked()) arquivo = ConfiguracaoGerador(QStringLiteral("Banco Comercial"));
    else if (optZofeData->isChecked()) arquivo = QStringLiteral("C:\\Varneto\\Zofe\\Data\\Zofe_data.mdb");
    else arquivo = txtNomeBancoAccess->text();
    conexaoAccess_ = std::make_unique<kvt::db::cConexao>();
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = localDe(arquivo);
    s.readOnly = true;
    // Connecting is tried only on an existing regular file, so an empty or mistyped path leaves
    // the object unconnected.
    if (!s.file.isEmpty() && QFileInfo(s.file).isFile()) conexaoAccess_->Conecta(s);
    // Stored even when no connection was made, so that conexaoEscolhida can still name the file in
    // the error message.
    conexaoAccess_->setSettings(s);
}

// Describes the chosen database without opening anything. The result is either propria, meaning
// the program's open connection, or settings for geraClasse to connect with. texto is the
// description shown when connecting fails; the server texts built here leave the password field
// empty, and the password travels in settings alone.
gera_string_insert::Conexao gera_string_insert::conexaoEscolhida() const
{
    Conexao c;
    // The catalogs of the group's server are databases of the program's own server.
    auto servidor = [&](const QString& catalogo, const QString& host, int porta) {
        kvt::db::ConnectionSettings s;
        // Host, port, user and password carry over from the program's PostgreSQL connection; the
        // lines below replace only what differs.
        if (gConexao && gConexao->isPostgres()) s = gConexao->settings();
        s.kind = QStringLiteral("SQLSERVER");
        // A host passed in wins and brings its port. Otherwise the copied host stays, and the
        // configured server name is used only when the program is not on PostgreSQL.
        if (!host.isEmpty()) {
            s.host = host;
            s.port = porta;
        } else if (!(gConexao && gConexao->isPostgres())) {
            s.host = ConfiguracaoGerador(QStringLiteral("Servidor SQL Server"));
        }
        // The connection gets the name in lower case, "TelpiNFe" as "telpinfe", while texto keeps
        // the spelling given.
        s.database = catalogo.toLower();
        // The global password replaces the copied one unless it is empty.
        s.password = gSenhaBD.isEmpty() ? s.password : gSenhaBD;
        s.createIfMissing = false;
        // A known port follows the host after a comma, as in "srv,5433"; with port 0, gPortaBD is
        // appended as it stands.
        const QString fonte = s.host + (s.port > 0 ? u',' + QString::number(s.port) : gPortaBD);
        c.texto = QStringLiteral("PROVIDER=SQLOLEDB.1;DATA SOURCE=") + fonte + QStringLiteral(";INITIAL CATALOG=") + catalogo +
                  QStringLiteral(";USER ID=") + s.user + QStringLiteral(";PASSWORD=;");
        c.settings = s;
    };
    if (opt_kvt_data->isChecked()) {
        c.propria = true;
        c.texto = gConexao ? gConexao->StringConexao() : QString();
    } else if (optTelpiNFe->isChecked()) {
        servidor(QStringLiteral("TelpiNFe"), QString(), 0);
    } else if (opt_xub_data->isChecked()) {
        servidor(QStringLiteral("xub_data"), QString(), 0);
    } else if (opt_joq_data->isChecked()) {
        servidor(QStringLiteral("Joq_Data"), QString(), 0);
    } else if (opcaoAccess()) {
        const auto s = conexaoAccess_ ? conexaoAccess_->settings() : kvt::db::ConnectionSettings{};
        c.settings = s;
        c.texto = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;DATA SOURCE=") + kvt::paths::toWindows(s.file);
        // When the path has no Windows form, the local path is shown instead.
        if (kvt::paths::toWindows(s.file).isEmpty()) c.texto += s.file;
    } else if (optVarnetoData->isChecked()) {
        servidor(QStringLiteral("VarnetoData"), QString(), 0);
    } else if (optTefVarneto->isChecked()) {
        const QString host = ConfiguracaoGerador(QStringLiteral("Servidor TefVarneto"));
        // The "-" stands for a host that is not configured. An empty one would make servidor fall
        // back to the program's own server; geraClasse recognises the dash and does not connect.
        servidor(QStringLiteral("TefVarneto"), host.isEmpty() ? QStringLiteral("-") : host,
                 ConfiguracaoGerador(QStringLiteral("Porta TefVarneto")).toInt());
    } else if (optMurvaData->isChecked()) {
        servidor(QStringLiteral("MurvaData"), QString(), 0);
    } else if (optPostgre->isChecked()) {
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("SQLSERVER");
        s.host = ConfiguracaoGerador(QStringLiteral("Servidor Postgre"));
        s.port = ConfiguracaoGerador(QStringLiteral("Porta Postgre")).toInt();
        // The text box for the Access file name serves here as the database name; left empty, it
        // makes geraClasse stop before connecting.
        s.database = txtNomeBancoAccess->text();
        s.user = QStringLiteral("postgres");
        s.password = gSenhaBD;
        c.settings = s;
        c.texto = QStringLiteral("Provider=PostgreSQL OLE DB Provider;Data Source=") + s.host + QStringLiteral(";location=") +
                  s.database + QStringLiteral(";User ID=postgres;password=;");
    }
    return c;
}

// Returns false when the path has no local form, the folder cannot be made, the writing fails or
// the editor does not start. In the last case the file is already written.
bool gera_string_insert::gravaArquivo(const QStringList& linhas)
{
    // The whole text in the code page and line ends of the editors it is meant for.
    const QString local = kvt::paths::toLocal(ArquivoModuloClasse());
    if (local.isEmpty() || !QDir().mkpath(QFileInfo(local).absolutePath())) return false;
    kvt::files::WriteOptions w;
    w.mode = 0644;
    if (!kvt::files::writeWhole(local, TextoArquivo(linhas), w)) return false;
    QString editor = ConfiguracaoGerador(QStringLiteral("Editor de Texto"));
    // With no editor configured, the desktop's default program for the file is used.
    if (editor.isEmpty()) editor = QStringLiteral("xdg-open");
    return kvt::process::start(editor, {local});
}

// In this mode txt_nome_tabela holds the name of a form, not of a table. The file has to be set on
// eventos_ before the group box is selected and the objects are loaded; a false from
// SelecionaGroupBox ends the run with nothing written.
void gera_string_insert::geraEventos()
{
    const QString arquivo = GeradorEventos::ArquivoFormulario(txt_nome_tabela->text());
    if (arquivo.isEmpty()) {
        kvt::ui::MsgBox(QStringLiteral("O nome do formulário ") + txt_nome_tabela->text() + QStringLiteral(" não é válido!"),
                        kvt::ui::vbExclamation, QStringLiteral("Erro de Verificação"));
        return;
    }
    eventos_.setArquivo(arquivo);
    if (!eventos_.SelecionaGroupBox()) return;
    QStringList linhas;
    if (eventos_.CarregaObjetos()) {
        eventos_.OrdenaObjetos(linhas);
        eventos_.GeraEventos(linhas);
    }
    gravaArquivo(linhas);
}

// con only points at a connection owned elsewhere. The program's own must stay open, the Access
// one is closed by cmd_ok_Click, and just conexaoExterna_ is closed here, on both ways out after a
// successful connection.
void gera_string_insert::geraClasse()
{
    const Conexao c = conexaoEscolhida();
    kvt::db::cConexao* con = nullptr;
    if (c.propria) {
        con = gConexao && gConexao->conectado() ? gConexao : nullptr;
    } else if (opcaoAccess()) {
        con = conexaoAccess_ && conexaoAccess_->conectado() ? conexaoAccess_.get() : nullptr;
    } else {
        conexaoExterna_ = std::make_unique<kvt::db::cConexao>();
        // Catches missing settings, including the "-" host, before a connection is tried.
        const bool semServidor = c.settings.host.isEmpty() || c.settings.host == u"-" || c.settings.database.isEmpty();
        if (!semServidor && conexaoExterna_->Conecta(c.settings)) con = conexaoExterna_.get();
    }
    if (!con) {
        kvt::ui::MsgBox(QStringLiteral("Erro ao conectar ao banco de dados: ") + c.texto, kvt::ui::vbCritical,
                        QStringLiteral("Erro de Conexão!"));
        return;
    }

    // Only a table the chosen database's catalogue holds reaches a query, quoted as a name.
    const QString tabela = txt_nome_tabela->text();
    auto noCatalogo = TabelaNoCatalogo(*con, tabela);
    std::vector<ColunaAdo> colunas;
    bool aberta = noCatalogo && AbreTabela(*con, *noCatalogo, colunas);
    // Not there: the program's own Access database, when the program runs on one.
    if (!aberta && con != gConexao && tipoBancoPrograma() == TipoBanco::Access && gConexao && gConexao->isSQLite()) {
        noCatalogo = TabelaNoCatalogo(*gConexao, tabela);
        aberta = noCatalogo && AbreTabela(*gConexao, *noCatalogo, colunas);
    }
    if (!aberta) {
        kvt::ui::MsgBox(QStringLiteral("A tabela ") + tabela + QStringLiteral(" não existe no banco de dados escolhido!"),
                        kvt::ui::vbExclamation, QStringLiteral("Erro de Verificação"));
        if (con == conexaoExterna_.get()) conexaoExterna_->Desconecta();
        return;
    }
    // The key comes from the program's declaration under the typed name, whichever database is
    // chosen; an undeclared table passes an empty list. This has to run before the model is
    // filled, which copies colunas and chave_.
    PreparaChavePrimaria(ChaveDeclarada(tabela), colunas, chkVbNet->isChecked(), chave_);

    ModeloClasse m;
    m.tabela = tabela;
    m.colunas = colunas;
    m.chave = chave_;
    m.opcoes.vbNet = chkVbNet->isChecked();
    m.opcoes.vbNet2010 = chkVbNet2010->isChecked();
    m.opcoes.aspNet = chkAspNet->isChecked();
    m.opcoes.postgre = optPostgre->isChecked();
    // This is the program's own kind of database; a PostgreSQL choice in the dialog travels
    // separately in opcoes.postgre.
    m.opcoes.banco = tipoBancoPrograma();
    // Both break settings go on as typed text, without a check or conversion here.
    m.opcoes.quebraCampos = txt_quebra_campo->text();
    m.opcoes.quebraVariaveis = txt_quebra_variavel->text();
    gravaArquivo(GeraClasse(m));
    if (con == conexaoExterna_.get()) conexaoExterna_->Desconecta();
}

void gera_string_insert::cmd_ok_Click()
{
    // Read once and kept, so that the opening and the closing below follow the same choice even if
    // an option changes while the generator runs.
    const bool access = opcaoAccess();
    if (access) abreConexaoAccess();
    if (chkGeraEventos->isChecked())
        geraEventos();
    else
        geraClasse();
    if (access && conexaoAccess_) conexaoAccess_->Desconecta();
}

}  // namespace kvt::devtools

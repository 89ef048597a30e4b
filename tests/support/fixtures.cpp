/*
 * Gives each test its surroundings: a drive root, a set clock, and a database that starts empty.
 * These live in process-wide state (the paths' root, the clock, gConexao), which the constructors
 * set and the destructors reset or put back, so objects of one kind that overlap must end in
 * reverse order. FreshDatabase copies a template file made once on SQLite; on PostgreSQL it makes
 * one database for the process and empties it for each later test. KAVETRA_DB picks between the
 * two.
 */
#include "fixtures.h"
#include "livros.h"

#include "platform/clock.h"
#include "platform/paths.h"
#include "records/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace kvt::test {

DriveRoot::DriveRoot()
{
    paths::setRoot(dir_.path());
    QDir(dir_.path()).mkpath(QStringLiteral("C"));
    paths::setCurrentDir(QStringLiteral("C:\\"));
}

void copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString origem = it.next();
        // The rest of the path keeps its leading slash: from "/a" to "/b", "/a/x/y.txt" goes to
        // "/b/x/y.txt". So `from` and `to` must both end without a slash, or both with one.
        const QString destino = to + origem.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(destino);
        else
            QFile::copy(origem, destino);
    }
}

DriveRoot::~DriveRoot() { paths::setRoot(QString()); }

QString DriveRoot::local(const QString& windowsPath) const { return paths::toLocal(windowsPath); }

void DriveRoot::write(const QString& windowsPath, const QByteArray& bytes) const
{
    const QString file = local(windowsPath);
    // The folders on the way are made first, since opening a file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << file.toStdString();
        return;
    }
    f.write(bytes);
}

QByteArray DriveRoot::read(const QString& windowsPath) const
{
    QFile f(local(windowsPath));
    // A file that can't be opened reads as empty, just like an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

SetClock::SetClock(const QDateTime& moment) { clock::set(moment); }
SetClock::SetClock(int y, int m, int d, int hh, int mm, int ss) { clock::set(QDateTime(QDate(y, m, d), QTime(hh, mm, ss))); }
SetClock::~SetClock() { clock::reset(); }

QString passwordHash(const QString& senha)
{
    // Static, so the library is initialised once; 1 (already initialised) counts as success too.
    static const bool iniciado = sodium_init() >= 0;
    // Upper case before hashing, so "abc" and "ABC" are the same password.
    const QByteArray texto = senha.toUpper().toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The lowest cost limits keep the tests quick. The salt is random, so two calls for one
    // password give different strings: verify against the hash, never compare hashes.
    if (!iniciado || crypto_pwhash_str(hash, texto.constData(), quint64(texto.size()), crypto_pwhash_OPSLIMIT_MIN,
                                       crypto_pwhash_MEMLIMIT_MIN) != 0) {
        ADD_FAILURE() << "password hash";
        return {};
    }
    return QString::fromLatin1(hash);
}

bool onPostgres() { return qEnvironmentVariable("KAVETRA_DB") == u"postgres"; }

RecusaDoBanco::RecusaDoBanco(db::cConexao& con, const QString& tabela, const QString& comando) : con_(con), tabela_(tabela)
{
    // The trigger's name is fixed, so hold one refusal at a time on a database. `comando` is the
    // refused operation, such as INSERT.
    const QString antes = QStringLiteral("CREATE TRIGGER kvt_recusa BEFORE ") + comando + QStringLiteral(" ON ") + tabela;
    if (onPostgres()) {
        // PostgreSQL triggers call a function, which must exist first; SQLite takes the body
        // inside the trigger itself.
        EXPECT_GE(con_.ExecutaSQL(QStringLiteral("CREATE OR REPLACE FUNCTION kvt_recusa() RETURNS trigger LANGUAGE plpgsql AS"
                                                 " $$ BEGIN RAISE EXCEPTION 'recusado'; END $$")), 0)
            << con_.lastError().toStdString();
        EXPECT_GE(con_.ExecutaSQL(antes + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION kvt_recusa()")), 0)
            << con_.lastError().toStdString();
    } else {
        EXPECT_GE(con_.ExecutaSQL(antes + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusado'); END")), 0)
            << con_.lastError().toStdString();
    }
}

void RecusaDoBanco::retira()
{
    // An empty table name marks the refusal as already withdrawn, so a second call does nothing.
    if (tabela_.isEmpty()) return;
    // The PostgreSQL test database outlives the case: the trigger and its function go with it.
    con_.ExecutaSQL(QStringLiteral("DROP TRIGGER kvt_recusa") + (onPostgres() ? QStringLiteral(" ON ") + tabela_ : QString()));
    // After the trigger, because PostgreSQL won't drop a function that a trigger still depends on.
    if (onPostgres()) con_.ExecutaSQL(QStringLiteral("DROP FUNCTION kvt_recusa()"));
    tabela_.clear();
}

db::ConnectionSettings postgresSettings(const QString& database)
{
    db::ConnectionSettings s;
    // The kind under which this code connects to PostgreSQL, as ACCESS is for the SQLite file.
    s.kind = QStringLiteral("SQLSERVER");
    s.host = qEnvironmentVariable("KAVETRA_PG_HOST", QStringLiteral("/tmp"));
    // 0 when the variable is not set.
    s.port = qEnvironmentVariableIntValue("KAVETRA_PG_PORT");
    s.user = qEnvironmentVariable("KAVETRA_PG_USER", QStringLiteral("postgres"));
    s.database = database;
    return s;
}

namespace {

// The program's name, a tag of its build folder and the process: two builds of one test program,
// and several groups of one program's tests, may run at once.
QString programName()
{
    QString n = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
    if (n.isEmpty()) n = QStringLiteral("kvt");
    // The tag is 0 to 99999: a program Testes with tag 4821 and process 31007 gives
    // "testes_4821_31007".
    const uint tag = qHash(QCoreApplication::applicationDirPath()) % 100000;
    return n + u'_' + QString::number(tag) + u'_' + QString::number(QCoreApplication::applicationPid());
}

// Drops and creates a database through the server's maintenance database.
bool recreatePostgresDatabase(const QString& name)
{
    db::cConexao admin;
    // Connected to "postgres" because a database can't be dropped from a connection to itself.
    if (!admin.Conecta(postgresSettings(QStringLiteral("postgres")))) {
        ADD_FAILURE() << "PostgreSQL: " << admin.lastError().toStdString();
        return false;
    }
    // FORCE ends sessions still open on it. The result isn't read: if the old database stayed, the
    // CREATE below fails on its name.
    admin.ExecutaSQL(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    if (admin.ExecutaSQL(QStringLiteral("CREATE DATABASE \"%1\"").arg(name)) < 0) {
        ADD_FAILURE() << "PostgreSQL: " << admin.lastError().toStdString();
        return false;
    }
    return true;
}

// The SQLite file with the whole schema, made once per test program.
QString sqliteTemplate()
{
    // Static, so the folder and its template last until the program ends; later calls only return
    // the path.
    static QTemporaryDir dir;
    static QString file;
    if (file.isEmpty()) {
        const QString f = dir.path() + QStringLiteral("/template.db");
        db::cConexao con;
        db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = f;
        s.createIfMissing = true;
        QStringList erros;
        if (!con.Conecta(s) || !records::atualizaEsquema(con, &erros)) {
            ADD_FAILURE() << "schema: " << erros.join(u'\n').toStdString() << con.lastError().toStdString();
        }
        // A single file: fold the WAL back in before copying.
        con.ExecutaSQL(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        con.Desconecta();
        file = f;
    }
    return file;
}

// Set once this process has made its PostgreSQL database with the schema; from then on that
// database is emptied, not made again.
bool g_pgReady = false;

}  // namespace

FreshDatabase::FreshDatabase(bool withSchema) : con_(std::make_unique<db::cConexao>())
{
    previous_ = gConexao;
    if (onPostgres()) {
        // The one without schema has its own name, so making it again never touches the one with
        // the tables.
        const QString name = QStringLiteral("kvt_") + programName() + (withSchema ? QString() : QStringLiteral("_vazio"));
        settings_ = postgresSettings(name);
        if (!withSchema) {
            recreatePostgresDatabase(name);
            con_->Conecta(settings_);
        } else if (!g_pgReady) {
            recreatePostgresDatabase(name);
            QStringList erros;
            if (!con_->Conecta(settings_) || !records::atualizaEsquema(*con_, &erros))
                ADD_FAILURE() << "schema: " << erros.join(u'\n').toStdString() << con_->lastError().toStdString();
            g_pgReady = true;
        } else {
            con_->Conecta(settings_);
            const QStringList tables = con_->tables();
            if (!tables.isEmpty()) {
                // All the tables go in one TRUNCATE, since PostgreSQL refuses to truncate a table
                // that another one outside the statement references. RESTART IDENTITY makes
                // generated numbers start over, so a test can count on them.
                QStringList quoted;
                for (const QString& t : tables) quoted << u'"' + t + u'"';
                if (con_->ExecutaSQL(QStringLiteral("TRUNCATE ") + quoted.join(QStringLiteral(", ")) +
                                     QStringLiteral(" RESTART IDENTITY")) < 0)
                    ADD_FAILURE() << "truncate: " << con_->lastError().toStdString();
            }
            // The schema has no trigger nor function of its own: those a case made to refuse a
            // write would refuse the next case's.
            if (con_->ExecutaSQL(QStringLiteral(
                    "DO $$ DECLARE r record; BEGIN"
                    " FOR r IN SELECT t.tgname, t.tgrelid::regclass AS tabela FROM pg_trigger t WHERE NOT t.tgisinternal LOOP"
                    " EXECUTE format('DROP TRIGGER %I ON %s', r.tgname, r.tabela); END LOOP;"
                    " FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
                    " WHERE n.nspname = 'public' LOOP EXECUTE 'DROP FUNCTION ' || r.f::text; END LOOP; END $$")) < 0)
                ADD_FAILURE() << "triggers: " << con_->lastError().toStdString();
        }
    } else {
        static QTemporaryDir files;
        // Numbers the files db1.sqlite, db2.sqlite and so on, so databases alive together don't
        // share one.
        static int seq = 0;
        sqliteFile_ = files.path() + QStringLiteral("/db%1.sqlite").arg(++seq);
        // Without the schema no file is copied, and createIfMissing lets the connection make an
        // empty one.
        if (withSchema) QFile::copy(sqliteTemplate(), sqliteFile_);
        settings_.kind = QStringLiteral("ACCESS");
        settings_.file = sqliteFile_;
        settings_.createIfMissing = true;
        con_->Conecta(settings_);
    }
    if (!con_->conectado()) ADD_FAILURE() << "database: " << con_->lastError().toStdString();
    // Statements run while preparing the database must not enter a test's own count.
    con_->resetStatementCount();
    gConexao = con_.get();
}

FreshDatabase::~FreshDatabase()
{
    // The books are checked while the connection is still open, and only if nothing has failed
    // yet, so a broken test isn't buried under further failures.
    if (LivrosConferidosAoFim() && con_->conectado() && !::testing::Test::HasFailure()) ConfereLivros(*con_);
    gConexao = previous_;
    con_->Desconecta();
    if (!sqliteFile_.isEmpty()) {
        QFile::remove(sqliteFile_);
        // SQLite's side files in WAL mode, which can stay behind beside the main file.
        QFile::remove(sqliteFile_ + QStringLiteral("-wal"));
        QFile::remove(sqliteFile_ + QStringLiteral("-shm"));
    }
}

// A second connection to the same database, as another workstation has. The caller owns it,
// gConexao stays as it is, and a failed connection shows only in conectado().
std::unique_ptr<db::cConexao> FreshDatabase::another() const
{
    auto c = std::make_unique<db::cConexao>();
    c->Conecta(settings_);
    return c;
}

}  // namespace kvt::test

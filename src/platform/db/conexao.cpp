#include "platform/db/conexao.h"

#include "platform/paths.h"

#include <algorithm>
#include <vector>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <cstring>
#include <list>
#include <optional>

kvt::db::cConexao* gConexao = nullptr;

namespace kvt::db {

namespace {
std::atomic<int> g_openTransactions{0};
std::atomic<int> g_connectionSeq{0};

// Statements that only read: they leave the read-ahead windows of the record engine valid.
bool soLeitura(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    return QStringView(sql).mid(i, 6).compare(u"SELECT", Qt::CaseInsensitive) == 0;
}

QVariant toBound(const Param& p)
{
    switch (p.kind()) {
    case Param::Kind::Null: return QVariant(QMetaType::fromType<QString>());
    case Param::Kind::Int: return p.value().toLongLong();
    case Param::Kind::Text: return p.value().toString();
    case Param::Kind::Money: return p.value().value<Currency>().toString();
    case Param::Kind::Date: return isoDate(p.value().toDate());
    case Param::Kind::DateTime: return isoDateTime(p.value().toDateTime());
    case Param::Kind::Time: return isoTime(p.value().toTime());
    case Param::Kind::Bool: return p.value().toBool() ? 1 : 0;
    case Param::Kind::Double: return p.value().toDouble();
    }
    return {};
}

template <class T> const T& guardado(const Param& p) { return *static_cast<const T*>(p.value().constData()); }

// The two bind the same: the same kind and the same value, a null text apart from an empty one and
// reals bit for bit. Each kind holds one type (see Param).
bool mesmoLigado(const Param& a, const Param& b)
{
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Param::Kind::Null: return true;
    case Param::Kind::Int: return guardado<qlonglong>(a) == guardado<qlonglong>(b);
    case Param::Kind::Bool: return guardado<bool>(a) == guardado<bool>(b);
    case Param::Kind::Text: {
        const QString &x = guardado<QString>(a), &y = guardado<QString>(b);
        return x.isNull() == y.isNull() && x == y;
    }
    case Param::Kind::Money: return guardado<Currency>(a) == guardado<Currency>(b);
    case Param::Kind::Date: return guardado<QDate>(a) == guardado<QDate>(b);
    case Param::Kind::DateTime: {
        const QDateTime &x = guardado<QDateTime>(a), &y = guardado<QDateTime>(b);
        return x.date() == y.date() && x.time() == y.time();
    }
    case Param::Kind::Time: return guardado<QTime>(a) == guardado<QTime>(b);
    case Param::Kind::Double: {
        const double x = guardado<double>(a), y = guardado<double>(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    }
    return false;
}

bool isDuplicateKey(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    // SQLite extended codes for UNIQUE and PRIMARY KEY; PostgreSQL's unique_violation.
    return code == u"2067" || code == u"1555" || code == u"23505" ||
           e.databaseText().contains(QStringLiteral("UNIQUE constraint failed"));
}
}  // namespace

int openTransactions() { return g_openTransactions.load(); }

// Prepared statements of the connection, by the system's text: the screens and the record engine
// run the same few texts over and over, so each is prepared once and kept while it is in use. When
// the cache is full the statement used longest ago goes.
struct cConexao::Prepared {
    QSqlQuery query;
    std::shared_ptr<const Recordset::Columns> columns;
    QString text;
    // The values bound at the last run, by position: the driver keeps them from run to run, so a
    // value equal to the one bound there is not bound again (binding one costs QtSql a formatted
    // name and a hash lookup, the bulk of a wide insert's own work).
    Params bound;
    bool ligado = false;   // `bound` holds every position
    std::list<Prepared*>::iterator uso;
    explicit Prepared(const QSqlDatabase& db) : query(db) {}
};

struct cConexao::Cache {
    QHash<QString, Prepared*> byText;
    std::list<Prepared*> usos;   // most recently used first
    ~Cache() { clear(); }
    void clear()
    {
        qDeleteAll(byText);
        byText.clear();
        usos.clear();
    }
    void dropOldest()
    {
        Prepared* p = usos.back();
        usos.pop_back();
        byText.remove(p->text);
        delete p;
    }
};

int cConexao::preparedCount() const { return cache_ ? int(cache_->byText.size()) : 0; }

bool cConexao::preparedHolds(const QString& sql) const { return cache_ && cache_->byText.contains(sql); }

cConexao::Prepared* cConexao::prepared(const QString& sql)
{
    if (!cache_) cache_ = std::make_unique<Cache>();
    // The statement run last, asked again by the same text (a posting's rows, a walk's windows):
    // the kept text shares the caller's, so it is found without hashing it.
    if (!cache_->usos.empty()) {
        Prepared* ultimo = cache_->usos.front();
        if (ultimo->text.constData() == sql.constData() && ultimo->text.size() == sql.size()) return ultimo;
    }
    if (Prepared* p = cache_->byText.value(sql)) {
        cache_->usos.splice(cache_->usos.begin(), cache_->usos, p->uso);
        return p;
    }
    while (cache_->byText.size() >= kLimiteCache) cache_->dropOldest();
    auto* p = new Prepared(db_);
    p->query.setForwardOnly(true);
    p->query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!p->query.prepare(translate(sql))) {
        setError(p->query.lastError(), sql);
        delete p;
        return nullptr;
    }
    p->text = sql;
    cache_->usos.push_front(p);
    p->uso = cache_->usos.begin();
    cache_->byText.insert(sql, p);
    return p;
}

cConexao::cConexao() : name_(QStringLiteral("kvt_%1").arg(++g_connectionSeq)) {}

cConexao::~cConexao() { Desconecta(); }

void cConexao::clearError()
{
    lastError_.clear();
    lastErrorNumber_ = 0;
}

bool cConexao::conectado() const { return engine_ != Engine::None && db_.isOpen(); }

bool cConexao::Conecta()
{
    Desconecta();
    clearError();
    const QString kind = settings_.kind.trimmed().toUpper();
    if (kind == u"ACCESS") return openSQLite();
    if (kind == u"SQLSERVER" || kind == u"SQL SERVER") return openPostgres();
    lastError_ = QStringLiteral("Gerenciador de banco de dados não suportado: %1").arg(settings_.kind);
    lastErrorNumber_ = -1;
    return false;
}

bool cConexao::openSQLite()
{
    QString file = settings_.file;
    if (!file.startsWith(u'/')) file = paths::toLocal(file);
    QFileInfo fi(file);
    if (!fi.exists() && !settings_.createIfMissing) {
        lastError_ = QStringLiteral("Arquivo do banco de dados não encontrado: %1").arg(settings_.file);
        lastErrorNumber_ = -1;
        return false;
    }
    if (fi.exists() && !fi.isFile()) {
        lastError_ = QStringLiteral("O caminho do banco de dados não é um arquivo: %1").arg(settings_.file);
        lastErrorNumber_ = -1;
        return false;
    }
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(file);
    db_.setConnectOptions(settings_.readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY")
                                             : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db_.open()) {
        setError(db_.lastError(), QString());
        Desconecta();
        return false;
    }
    engine_ = Engine::SQLite;
    // The first statement finds a file that is not a database; WAL lets the workstations read
    // while one writes; the original database has no foreign keys.
    QSqlQuery q(db_);
    std::vector<const char*> pragmas{"PRAGMA foreign_keys=OFF", "SELECT count(*) FROM sqlite_master"};
    if (!settings_.readOnly) pragmas.insert(pragmas.begin(), {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"});
    for (const char* pragma : pragmas) {
        if (!q.exec(QString::fromLatin1(pragma))) {
            setError(q.lastError(), QString::fromLatin1(pragma));
            q = QSqlQuery();
            Desconecta();
            return false;
        }
    }
    return true;
}

bool cConexao::openPostgres()
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db_.setHostName(settings_.host);
    if (settings_.port > 0) db_.setPort(settings_.port);
    db_.setDatabaseName(settings_.database);
    db_.setUserName(settings_.user);
    db_.setPassword(settings_.password);
    db_.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db_.open()) {
        setError(db_.lastError(), QString());
        Desconecta();
        return false;
    }
    engine_ = Engine::PostgreSQL;
    // Standard strings whatever the server's default: a backslash in a literal is a backslash, so
    // the literals the system builds (quotes doubled) stay literals. Every run of a kept statement
    // planned for its own values: a statement bound to a day and then to a year would otherwise
    // settle on one plan made for no values at all (nested loops over a year's rows). One round
    // trip for all.
    QSqlQuery q(db_);
    const QString ajustes = QStringLiteral(
        "SET client_min_messages TO warning; SET standard_conforming_strings TO on; SET plan_cache_mode TO force_custom_plan");
    if (!q.exec(ajustes)) {
        setError(q.lastError(), ajustes);
        q = QSqlQuery();
        Desconecta();
        return false;
    }
    return true;
}

void cConexao::Desconecta()
{
    cache_.reset();
    if (depth_ > 0) {
        g_openTransactions--;
        depth_ = 0;
    }
    perdidaNivel_ = 0;
    passos_.clear();
    ++geracao_;
    const bool had = db_.isValid();
    db_ = QSqlDatabase();
    if (had) QSqlDatabase::removeDatabase(name_);
    engine_ = Engine::None;
}

QString cConexao::EnderecoConexao() const
{
    const QString kind = settings_.kind.trimmed().toUpper();
    if (kind == u"ACCESS") return settings_.file;
    QString s = settings_.host;
    if (settings_.port > 0) s += u':' + QString::number(settings_.port);
    return s + u'/' + settings_.database;
}

QString cConexao::StringConexao() const
{
    const QString kind = settings_.kind.trimmed().toUpper();
    if (kind == u"ACCESS") return QStringLiteral("SQLite;Data Source=%1").arg(settings_.file);
    return QStringLiteral("PostgreSQL;Server=%1;Port=%2;Database=%3;User=%4")
        .arg(settings_.host)
        .arg(settings_.port)
        .arg(settings_.database, settings_.user);
}

QString cConexao::translate(const QString& sql) const
{
    if (!sql.contains(u'[')) return sql;
    QString out;
    out.reserve(sql.size() + 8);
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Literals and quoted names pass through whole ('' and "" escapes included).
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, qMin(j, n - 1) - i + 1);
            i = j;
            continue;
        }
        if (c == u'[') {
            const int close = sql.indexOf(u']', i + 1);
            if (close < 0) {
                out += QStringView(sql).mid(i);
                break;
            }
            QString name = sql.mid(i + 1, close - i - 1).toLower();
            name.replace(u'"', QStringLiteral("\"\""));
            out += u'"' + name + u'"';
            i = close;
            continue;
        }
        out += c;
    }
    return out;
}

void cConexao::setError(const QSqlError& e, const QString& sql)
{
    lastError_ = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (lastError_.isEmpty()) lastError_ = e.driverText();
    if (isDuplicateKey(e)) {
        lastErrorNumber_ = 3022;
    } else {
        bool ok = false;
        int n = e.nativeErrorCode().toInt(&ok);
        lastErrorNumber_ = ok && n != 0 ? n : -1;
    }
    if (errorHook_)
        errorHook_(sql, lastError_);
    else if (!sql.isEmpty())
        qWarning().noquote() << "kavetra db:" << lastError_ << "|" << sql.left(500);
}

bool cConexao::control(const QString& sql)
{
    ++statements_;
    QSqlQuery q(db_);
    if (q.exec(sql)) return true;
    setError(q.lastError(), sql);
    return false;
}

// A statement failed inside a transaction. In a step the step is undone to its savepoint and the
// transaction goes on; outside one PostgreSQL refuses the rest of the transaction.
void cConexao::falhaEmTransacao()
{
    if (!passos_.empty()) {
        PassoAberto& passo = passos_.back();
        passo.falhou = true;
        // A level opened inside the step holds the failure: undoing the step now would drop that
        // level's savepoint under its owner. The level is undone (or refused) by its owner, and
        // the step is undone when it closes.
        if (passo.savepoint && depth_ > passo.nivel) {
            if (isPostgres() && perdidaNivel_ == 0) perdidaNivel_ = depth_;
            return;
        }
        if (passo.savepoint) {
            const QString erro = lastError_;
            const int numero = lastErrorNumber_;
            ++geracao_;
            const QString nome = QStringLiteral("kvt_p%1").arg(passos_.size());
            if (control(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome)) {
                passo.desfeito = true;
                lastError_ = erro;   // the caller is told the statement's failure
                lastErrorNumber_ = numero;
                return;
            }
        }
    }
    if (isPostgres() && perdidaNivel_ == 0) perdidaNivel_ = depth_;
}

namespace {
void (*g_statementProbe)(bool) = nullptr;
}  // namespace

void cConexao::setStatementProbe(void (*probe)(bool inTransaction)) { g_statementProbe = probe; }

bool cConexao::run(const QString& sql, const Params& params, int timeoutSeconds, Result& out)
{
    ++statements_;
    if (!conectado()) {
        lastError_ = QStringLiteral("Não há conexão com o banco de dados.");
        lastErrorNumber_ = -1;
        if (errorHook_) errorHook_(sql, lastError_);
        if (!passos_.empty()) passos_.back().falhou = true;
        return false;
    }
    if (!soLeitura(sql)) ++geracao_;
    const bool emTransacao = depth_ > 0;

    // Statements with values are prepared once and kept; the others (DDL, control statements,
    // texts built whole) run directly, as PostgreSQL cannot prepare DDL.
    std::optional<QSqlQuery> direct;
    QSqlQuery* q = nullptr;
    Prepared* p = nullptr;
    if (!params.empty()) {
        p = prepared(sql);
        if (!p) {
            if (emTransacao) falhaEmTransacao();
            else if (!passos_.empty()) passos_.back().falhou = true;
            return false;
        }
        q = &p->query;
        if (p->bound.size() != params.size()) {
            p->bound.assign(params.size(), Param());
            p->ligado = false;
        }
        for (size_t i = 0; i < params.size(); ++i) {
            const Param& v = params[i];
            Param& antes = p->bound[i];
            if (p->ligado && mesmoLigado(antes, v)) continue;
            // Integers, texts and reals are held as they are bound.
            if (v.kind() == Param::Kind::Int || v.kind() == Param::Kind::Text || v.kind() == Param::Kind::Double)
                q->bindValue(int(i), v.value());
            else
                q->bindValue(int(i), toBound(v));
            antes = v;
        }
        p->ligado = true;
    } else {
        direct.emplace(db_);
        direct->setForwardOnly(true);
        direct->setNumericalPrecisionPolicy(QSql::HighPrecision);
        q = &*direct;
    }

    if (timeoutSeconds > 0 && isPostgres())
        control(QStringLiteral("SET statement_timeout = %1").arg(timeoutSeconds * 1000));
    const bool ok = params.empty() ? q->exec(translate(sql)) : q->exec();
    if (!ok) {
        setError(q->lastError(), sql);
    } else {
        // Rows are read whole, so no statement is left pending.
        if (out.rows) {
            std::shared_ptr<const Recordset::Columns> columns = p ? p->columns : nullptr;
            if (!columns) {
                const QSqlRecord rec = q->record();
                QStringList names;
                names.reserve(rec.count());
                for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
                columns = Recordset::makeColumns(names);
                if (p) p->columns = columns;
            }
            out.rows->setColumns(columns);
            const int cols = int(columns->names.size());
            while (q->next()) out.rows->appendRow(cols, [q](int i) { return q->value(i); });
            out.rows->moveFirst();
        } else if (out.scalar) {
            if (q->next()) *out.scalar = Field(q->value(0));
        }
        out.affected = qMax(0, q->numRowsAffected());
    }
    q->finish();
    if (!ok) {
        if (emTransacao) falhaEmTransacao();
        else if (!passos_.empty()) passos_.back().falhou = true;
    }
    if (timeoutSeconds > 0 && isPostgres()) control(QStringLiteral("SET statement_timeout = 0"));
    if (g_statementProbe) g_statementProbe(emTransacao);
    return ok;
}

Recordset cConexao::AbreRecordset(const QString& sql, const Params& params)
{
    return AbreRecordsetTempo(sql, 0, params);
}

Recordset cConexao::AbreRecordsetTempo(const QString& sql, int seconds, const Params& params)
{
    Recordset rs;
    Result r;
    r.rows = &rs;
    if (!run(sql, params, seconds, r)) {
        rs = Recordset();
        rs.setFailed(lastError_);
    }
    return rs;
}

bool cConexao::AbreRecordset(const QString& sql, const Params& params, Recordset& linhas)
{
    linhas.clear();
    Result r;
    r.rows = &linhas;
    if (run(sql, params, 0, r)) return true;
    linhas.clear();
    linhas.setFailed(lastError_);
    return false;
}

int cConexao::ExecutaSQL(const QString& sql, const Params& params)
{
    Result r;
    if (!run(sql, params, 0, r)) return -1;
    return r.affected;
}

Field cConexao::ExecutaEscalar(const QString& sql, const Params& params)
{
    Field f;
    Result r;
    r.scalar = &f;
    if (!run(sql, params, 0, r)) return Field();
    return f;
}

bool cConexao::IniciaTransacao()
{
    if (!conectado()) return false;
    ++geracao_;
    if (depth_ == 0) {
        // IMMEDIATE: the write lock is taken now, so two workstations never deadlock upgrading.
        if (!control(isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))) return false;
        g_openTransactions++;
        perdidaNivel_ = 0;
    } else if (!control(QStringLiteral("SAVEPOINT kvt_t%1").arg(depth_))) {
        return false;
    }
    ++depth_;
    return true;
}

bool cConexao::TravaEscritas(const QString& tabela)
{
    if (!isPostgres() || depth_ == 0) return true;
    return ExecutaSQL(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tabela)) >= 0;
}

Recordset cConexao::AbreParaAtualizar(const QString& sql, const Params& params)
{
    if (depth_ == 0) {
        Recordset rs;
        lastError_ = QStringLiteral("AbreParaAtualizar fora de uma transação");
        lastErrorNumber_ = -1;
        rs.setFailed(lastError_);
        return rs;
    }
    if (!isPostgres()) return AbreRecordset(sql, params);
    QString texto = sql.trimmed();
    while (texto.endsWith(QLatin1Char(';'))) texto.chop(1);
    return AbreRecordset(texto + QStringLiteral(" FOR UPDATE"), params);
}

bool cConexao::ConfirmaTransacao()
{
    if (depth_ <= 0 || !conectado()) return false;
    ++geracao_;
    --depth_;
    if (depth_ == 0) {
        g_openTransactions--;
        if (perdidaNivel_ > 0) {
            // PostgreSQL answers COMMIT of a refused transaction by undoing it: say so.
            const QString erro = lastError_;
            control(QStringLiteral("ROLLBACK"));
            perdidaNivel_ = 0;
            lastError_ = QStringLiteral("A transação foi desfeita: um comando falhou (%1).").arg(erro);
            lastErrorNumber_ = -1;
            return false;
        }
        if (!control(QStringLiteral("COMMIT"))) {
            const QString erro = lastError_;
            const int numero = lastErrorNumber_;
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
            lastError_ = erro;
            lastErrorNumber_ = numero;
            return false;
        }
        return true;
    }
    if (perdidaNivel_ > 0) return false;
    return control(QStringLiteral("RELEASE SAVEPOINT kvt_t%1").arg(depth_));
}

bool cConexao::CancelaTransacao()
{
    if (depth_ <= 0 || !conectado()) return false;
    ++geracao_;
    --depth_;
    if (depth_ == 0) {
        g_openTransactions--;
        perdidaNivel_ = 0;
        return control(QStringLiteral("ROLLBACK"));
    }
    // Undoing the level also undoes a refusal that came after it was opened.
    const bool ok = control(QStringLiteral("ROLLBACK TO SAVEPOINT kvt_t%1").arg(depth_)) &&
                    control(QStringLiteral("RELEASE SAVEPOINT kvt_t%1").arg(depth_));
    if (ok && perdidaNivel_ > depth_) perdidaNivel_ = 0;
    return ok;
}

void cConexao::abrePasso()
{
    PassoAberto passo;
    passo.nivel = depth_;
    if (depth_ > 0 && conectado() && perdidaNivel_ == 0)
        passo.savepoint = control(QStringLiteral("SAVEPOINT kvt_p%1").arg(passos_.size() + 1));
    passos_.push_back(passo);
}

bool cConexao::fechaPasso()
{
    if (passos_.empty()) return false;
    const PassoAberto passo = passos_.back();
    if (passo.savepoint && depth_ > 0 && conectado()) {
        const QString erro = lastError_;
        const int numero = lastErrorNumber_;
        // A failure held by a level opened inside the step: the step's work goes now, which also
        // ends PostgreSQL's refusal of that level.
        if (passo.falhou && !passo.desfeito &&
            control(QStringLiteral("ROLLBACK TO SAVEPOINT kvt_p%1").arg(passos_.size())) &&
            perdidaNivel_ > passo.nivel)
            perdidaNivel_ = 0;
        if (!control(QStringLiteral("RELEASE SAVEPOINT kvt_p%1").arg(passos_.size()))) {
            passos_.pop_back();
            falhaEmTransacao();
            return false;
        }
        if (passo.falhou) {
            lastError_ = erro;
            lastErrorNumber_ = numero;
        }
    }
    passos_.pop_back();
    return !passo.falhou;
}

QStringList cConexao::tables() const
{
    QStringList out;
    if (!conectado()) return out;
    for (const QString& t : db_.tables(QSql::Tables)) out << t.toLower();
    return out;
}

QStringList cConexao::columns(const QString& table) const
{
    QStringList out;
    if (!conectado()) return out;
    const QSqlRecord rec = db_.record(table.toLower());
    for (int i = 0; i < rec.count(); ++i) out << rec.fieldName(i).toLower();
    return out;
}

bool cConexao::tableExists(const QString& table) const { return tables().contains(table.toLower()); }

const CatalogColumn* CatalogTable::column(const QString& n) const
{
    for (const CatalogColumn& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

ColumnType columnTypeOf(const QString& declared)
{
    const QString t = declared.trimmed().toLower();
    if (t.startsWith(u"int") || t == u"bigint" || t == u"smallint" || t.contains(u"integer"))
        return ColumnType::Integer;
    if (t.startsWith(u"numeric") || t.startsWith(u"decimal") || t == u"money" || t == u"currency") return ColumnType::Numeric;
    if (t == u"real" || t.startsWith(u"double") || t.startsWith(u"float")) return ColumnType::Double;
    if (t.startsWith(u"timestamp") || t == u"datetime") return ColumnType::DateTime;
    if (t == u"date") return ColumnType::Date;
    if (t.startsWith(u"time")) return ColumnType::Time;
    if (t == u"text" || t.contains(u"char") || t.isEmpty()) return ColumnType::Text;
    return ColumnType::Other;
}

QStringList cConexao::catalogTables() const
{
    QStringList out;
    if (!conectado()) return out;
    for (const QString& t : db_.tables(QSql::Tables)) {
        const QString n = t.toLower();
        if (n.startsWith(u"sqlite_")) continue;
        out << n;
    }
    out.sort();
    return out;
}

// Catalog reads go straight to the driver: they are not the system's statements and are not
// counted, cached or probed.
CatalogTable cConexao::catalogTable(const QString& table) const
{
    CatalogTable out;
    const QString nome = table.toLower();
    if (!conectado() || !catalogTables().contains(nome)) return out;
    out.name = nome;
    QSqlQuery q(db_);
    if (isSQLite()) {
        const QString quoted = u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
        QStringList chave;
        std::vector<std::pair<int, QString>> pk;
        if (q.exec(QStringLiteral("PRAGMA table_info(") + quoted + u')'))
            while (q.next()) {
                CatalogColumn c;
                c.name = q.value(1).toString().toLower();
                c.declared = q.value(2).toString();
                c.type = columnTypeOf(c.declared);
                if (q.value(5).toInt() > 0) pk.emplace_back(q.value(5).toInt(), c.name);
                out.columns.push_back(c);
            }
        std::sort(pk.begin(), pk.end());
        for (const auto& [pos, col] : pk) chave << col;
        std::vector<std::pair<QString, QPair<bool, QString>>> lista;
        if (q.exec(QStringLiteral("PRAGMA index_list(") + quoted + u')'))
            while (q.next())
                lista.push_back({q.value(1).toString(), {q.value(2).toInt() != 0, q.value(3).toString()}});
        bool temPrimaria = false;
        for (const auto& [nomeIndice, info] : lista) {
            CatalogIndex i;
            i.unique = info.first;
            i.primary = info.second == u"pk";
            // The engine's own names of a key's index are reserved: named as PostgreSQL names them.
            i.name = !nomeIndice.startsWith(u"sqlite_") ? nomeIndice
                     : i.primary                       ? nome + QStringLiteral("_pkey")
                                                       : nome + QStringLiteral("_key") + nomeIndice.section(u'_', -1);
            temPrimaria = temPrimaria || i.primary;
            QSqlQuery qi(db_);
            if (qi.exec(QStringLiteral("PRAGMA index_info(\"") + QString(nomeIndice).replace(u'"', QStringLiteral("\"\"")) + QStringLiteral("\")")))
                while (qi.next()) i.columns << qi.value(2).toString().toLower();
            out.indexes.push_back(i);
        }
        // An INTEGER PRIMARY KEY is the row id itself and has no index row of its own.
        if (!temPrimaria && !chave.isEmpty())
            out.indexes.insert(out.indexes.begin(), CatalogIndex{nome + QStringLiteral("_pkey"), true, true, chave});
        std::sort(out.indexes.begin(), out.indexes.end(), [](const CatalogIndex& a, const CatalogIndex& b) {
            if (a.primary != b.primary) return a.primary;
            return a.name < b.name;
        });
        return out;
    }
    q.prepare(QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                             "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"));
    q.addBindValue(nome);
    if (q.exec())
        while (q.next()) {
            CatalogColumn c;
            c.name = q.value(0).toString().toLower();
            c.declared = q.value(1).toString();
            c.type = columnTypeOf(c.declared);
            out.columns.push_back(c);
        }
    q.prepare(QStringLiteral(
        "SELECT ic.relname, ix.indisunique, ix.indisprimary, a.attname, k.ord "
        "FROM pg_index ix JOIN pg_class t ON t.oid = ix.indrelid JOIN pg_class ic ON ic.oid = ix.indexrelid "
        "JOIN pg_namespace n ON n.oid = t.relnamespace "
        "CROSS JOIN LATERAL unnest(ix.indkey) WITH ORDINALITY AS k(attnum, ord) "
        "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
        "WHERE n.nspname = current_schema() AND t.relname = ? "
        "ORDER BY ix.indisprimary DESC, ic.relname, k.ord"));
    q.addBindValue(nome);
    if (q.exec())
        while (q.next()) {
            const QString n = q.value(0).toString();
            if (out.indexes.empty() || out.indexes.back().name != n)
                out.indexes.push_back(CatalogIndex{n, q.value(1).toBool(), q.value(2).toBool(), {}});
            out.indexes.back().columns << q.value(3).toString().toLower();
        }
    return out;
}

}  // namespace kvt::db

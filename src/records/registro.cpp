#include "records/registro.h"

#include <QHash>

namespace kvt::records {

// The SQL texts of one class over one physical table, built once.
struct Textos {
    QString colunas;        // select list, declared order
    QString porChave;
    QString porNome;
    QString primeiro, ultimo, proximo, anterior;
    QString incluir, incluirContador;
    QString alterar, excluir;
    QString alterarTudo;    // every column, key included, of the row with the old key
    int contador = -1;      // index of the counter column, -1 when none
};

namespace {

QString q(const QString& name) { return u'[' + name + u']'; }

QString igualdades(const QStringList& cols)
{
    QStringList parts;
    for (const QString& c : cols) parts << q(c) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

QString lista(const QStringList& cols, const QString& suffix = QString())
{
    QStringList parts;
    for (const QString& c : cols) parts << q(c) + suffix;
    return parts.join(QStringLiteral(", "));
}

const Textos& textos(const Tabela& def, const QString& fisica)
{
    // The declared table by the declaration's address; its copies by name.
    static QHash<const Tabela*, Textos*> declaradas;
    static QHash<QString, Textos*> cache;
    const bool declarada = fisica == def.nome;
    if (declarada) {
        if (Textos* t = declaradas.value(&def)) return *t;
    }
    const QString cacheKey = QString::number(quintptr(&def)) + u'|' + fisica.toLower();
    if (Textos* t = cache.value(cacheKey)) return *t;

    auto* t = new Textos;
    QStringList todas, naoChave;
    for (size_t i = 0; i < def.colunas.size(); ++i) {
        const Coluna& c = def.colunas[i];
        todas << c.nome;
        if (c.tipo == Tipo::Contador) t->contador = int(i);
        bool chave = false;
        for (const QString& k : def.opcoes.chave)
            if (k.compare(c.nome, Qt::CaseInsensitive) == 0) chave = true;
        if (!chave) naoChave << c.nome;
    }
    const QStringList chave = def.opcoes.chave;
    const QStringList escopo = def.escopo();
    const QStringList resto = chave.mid(escopo.size());
    const QString from = QStringLiteral(" FROM ") + q(fisica);
    t->colunas = lista(todas);
    const QString select = QStringLiteral("SELECT ") + t->colunas + from;
    const QString ordem = QStringLiteral(" ORDER BY ") + lista(chave);
    const QString ordemDesc = QStringLiteral(" ORDER BY ") + lista(chave, QStringLiteral(" DESC"));
    const QString whereEscopo =
        escopo.isEmpty() ? QString() : QStringLiteral(" WHERE ") + igualdades(escopo);

    t->porChave = select + QStringLiteral(" WHERE ") + igualdades(chave) + QStringLiteral(" LIMIT 1");
    if (!def.opcoes.colunaNome.isEmpty()) {
        QStringList cols = escopo;
        cols << def.opcoes.colunaNome;
        t->porNome = select + QStringLiteral(" WHERE ") + igualdades(cols) + ordem + QStringLiteral(" LIMIT 1");
    }
    t->primeiro = select + whereEscopo + ordem + QStringLiteral(" LIMIT 1");
    t->ultimo = select + whereEscopo + ordemDesc + QStringLiteral(" LIMIT 1");
    if (!resto.isEmpty()) {
        // Row-value comparison walks a composite key in order on both engines.
        const QString tupla = resto.size() == 1 ? q(resto[0]) : u'(' + lista(resto) + u')';
        QStringList marcas;
        for (int i = 0; i < resto.size(); ++i) marcas << QStringLiteral("?");
        const QString valores =
            resto.size() == 1 ? QStringLiteral("?") : u'(' + marcas.join(QStringLiteral(", ")) + u')';
        const QString antes = escopo.isEmpty() ? QStringLiteral(" WHERE ")
                                               : whereEscopo + QStringLiteral(" AND ");
        t->proximo = select + antes + tupla + QStringLiteral(" > ") + valores +
                     QStringLiteral(" ORDER BY ") + lista(resto) + QStringLiteral(" LIMIT 1");
        t->anterior = select + antes + tupla + QStringLiteral(" < ") + valores +
                      QStringLiteral(" ORDER BY ") + lista(resto, QStringLiteral(" DESC")) +
                      QStringLiteral(" LIMIT 1");
    }
    {
        QStringList marcas;
        for (int i = 0; i < todas.size(); ++i) marcas << QStringLiteral("?");
        t->incluir = QStringLiteral("INSERT INTO ") + q(fisica) + QStringLiteral(" (") + lista(todas) +
                     QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')';
    }
    if (t->contador >= 0) {
        QStringList semContador = todas;
        semContador.removeAt(t->contador);
        QStringList marcas;
        for (int i = 0; i < semContador.size(); ++i) marcas << QStringLiteral("?");
        t->incluirContador = QStringLiteral("INSERT INTO ") + q(fisica) + QStringLiteral(" (") +
                             lista(semContador) + QStringLiteral(") VALUES (") +
                             marcas.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ") +
                             q(todas[t->contador]);
    }
    if (!naoChave.isEmpty())
        t->alterar = QStringLiteral("UPDATE ") + q(fisica) + QStringLiteral(" SET ") +
                     lista(naoChave, QStringLiteral(" = ?")) + QStringLiteral(" WHERE ") +
                     igualdades(chave);
    t->alterarTudo = QStringLiteral("UPDATE ") + q(fisica) + QStringLiteral(" SET ") +
                     lista(todas, QStringLiteral(" = ?")) + QStringLiteral(" WHERE ") + igualdades(chave);
    t->excluir = QStringLiteral("DELETE FROM ") + q(fisica) + QStringLiteral(" WHERE ") + igualdades(chave);
    cache.insert(cacheKey, t);
    if (declarada) declaradas.insert(&def, t);
    return *t;
}

bool ehChave(const Tabela& def, const QString& nome)
{
    for (const QString& k : def.opcoes.chave)
        if (k.compare(nome, Qt::CaseInsensitive) == 0) return true;
    return false;
}

db::cConexao& semConexao()
{
    static db::cConexao nenhuma;  // not connected: every operation answers false
    return nenhuma;
}

}  // namespace

const Coluna* Tabela::coluna(const QString& n) const
{
    const int i = indiceColuna(n);
    return i < 0 ? nullptr : &colunas[size_t(i)];
}

int Tabela::indiceColuna(const QString& n) const
{
    for (size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome.compare(n, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QStringList Tabela::escopo() const
{
    if (!opcoes.escopo.isEmpty()) return opcoes.escopo;
    // By default the moves stay inside the company when the key starts with it.
    if (opcoes.chave.size() > 1 && opcoes.chave[0].compare(QStringLiteral("Empresa"), Qt::CaseInsensitive) == 0)
        return {opcoes.chave[0]};
    return {};
}

Registro::Registro(const kvt::records::Tabela& def, db::cConexao* c)
    : def_(&def), tabela_(def.nome), con_(c)
{
}

const Textos& Registro::sqls() const
{
    if (!textos_) textos_ = &textos(*def_, tabela_);
    return *textos_;
}

db::cConexao& Registro::conexao() const
{
    if (con_) return *con_;
    if (gConexao) return *gConexao;
    return semConexao();
}

void Registro::definirChave(const db::Params& valores)
{
    const QStringList& chave = def_->opcoes.chave;
    for (size_t i = 0; i < valores.size() && int(i) < chave.size(); ++i) {
        const Coluna* c = def_->coluna(chave[int(i)]);
        if (!c) continue;
        const db::Param& p = valores[i];
        QVariant v = p.value();
        if (p.kind() == db::Param::Kind::Money)
            v = p.value().value<Currency>().toString();
        else if (p.kind() == db::Param::Kind::Null)
            v = QVariant();
        c->gravar(*this, db::Field(v));
    }
}

bool Registro::localizar(Busca modo, db::Params args)
{
    const Textos& t = sqls();
    const QStringList& chave = def_->opcoes.chave;
    const QStringList escopo = def_->escopo();
    auto membros = [this](const QStringList& cols) {
        db::Params p;
        for (const QString& c : cols) p.push_back(valor(c));
        return p;
    };

    QString sql;
    db::Params params;
    switch (modo) {
    case Busca::Codigo:
        if (!args.empty()) definirChave(args);
        sql = t.porChave;
        params = membros(chave);
        break;
    case Busca::Nome:
        if (t.porNome.isEmpty()) return false;
        sql = t.porNome;
        if (args.size() == size_t(escopo.size()) + 1) {
            params = args;
        } else {
            QStringList cols = escopo;
            cols << def_->opcoes.colunaNome;
            params = membros(cols);
            if (args.size() == 1) params.back() = args[0];
        }
        break;
    case Busca::Primeiro:
    case Busca::Ultimo:
        sql = modo == Busca::Primeiro ? t.primeiro : t.ultimo;
        params = args.size() == size_t(escopo.size()) ? args : membros(escopo);
        break;
    case Busca::Proximo:
    case Busca::Anterior: {
        if (t.proximo.isEmpty()) return false;
        if (!args.empty()) definirChave(args);
        sql = modo == Busca::Proximo ? t.proximo : t.anterior;
        params = membros(escopo);
        const db::Params resto = membros(chave.mid(escopo.size()));
        params.insert(params.end(), resto.begin(), resto.end());
        break;
    }
    }
    const db::Recordset rs = conexao().AbreRecordset(sql, params);
    if (rs.failed() || rs.eof()) return false;
    for (size_t i = 0; i < def_->colunas.size(); ++i) def_->colunas[i].gravar(*this, rs.field(int(i)));
    return true;
}

QString Registro::listaColunas() const { return sqls().colunas; }

bool Registro::localizarOnde(const QString& condicao, const db::Params& params, const QString& ordem)
{
    QString sql = QStringLiteral("SELECT ") + listaColunas() + QStringLiteral(" FROM ") + q(tabela_);
    if (!condicao.isEmpty()) sql += QStringLiteral(" WHERE ") + condicao;
    sql += QStringLiteral(" ORDER BY ") + (ordem.isEmpty() ? lista(def_->opcoes.chave) : ordem) +
           QStringLiteral(" LIMIT 1");
    const db::Recordset rs = conexao().AbreRecordset(sql, params);
    if (rs.failed() || rs.eof()) return false;
    for (size_t i = 0; i < def_->colunas.size(); ++i) def_->colunas[i].gravar(*this, rs.field(int(i)));
    return true;
}

bool Registro::Incluir()
{
    const Textos& t = sqls();
    db::Params params;
    params.reserve(def_->colunas.size());
    const bool contador = t.contador >= 0 && valor(def_->colunas[size_t(t.contador)].nome).value().toInt() == 0;
    for (size_t i = 0; i < def_->colunas.size(); ++i) {
        if (contador && int(i) == t.contador) continue;
        params.push_back(def_->colunas[i].ler(*this));
    }
    if (contador) {
        const db::Field f = conexao().ExecutaEscalar(t.incluirContador, params);
        if (f.isNull()) return false;
        def_->colunas[size_t(t.contador)].gravar(*this, f);
        return true;
    }
    return conexao().ExecutaSQL(t.incluir, params) > 0;
}

bool Registro::alterar(db::Params chave)
{
    const Textos& t = sqls();
    if (t.alterar.isEmpty()) return false;
    if (!chave.empty()) definirChave(chave);
    db::Params params;
    params.reserve(def_->colunas.size());
    for (const Coluna& c : def_->colunas)
        if (!ehChave(*def_, c.nome)) params.push_back(c.ler(*this));
    for (const QString& k : def_->opcoes.chave) params.push_back(valor(k));
    return conexao().ExecutaSQL(t.alterar, params) > 0;
}

bool Registro::alterarComChave(const db::Params& chaveAntiga)
{
    const Textos& t = sqls();
    if (chaveAntiga.size() != size_t(def_->opcoes.chave.size())) return false;
    db::Params params;
    params.reserve(def_->colunas.size() + chaveAntiga.size());
    for (const Coluna& c : def_->colunas) params.push_back(c.ler(*this));
    params.insert(params.end(), chaveAntiga.begin(), chaveAntiga.end());
    return conexao().ExecutaSQL(t.alterarTudo, params) > 0;
}

bool Registro::excluir(db::Params chave)
{
    const Textos& t = sqls();
    if (!chave.empty()) definirChave(chave);
    db::Params params;
    for (const QString& k : def_->opcoes.chave) params.push_back(valor(k));
    return conexao().ExecutaSQL(t.excluir, params) > 0;
}

void Registro::Limpar()
{
    for (const Coluna& c : def_->colunas) c.gravar(*this, db::Field());
}

void Registro::carregar(const db::Recordset& rs)
{
    for (const Coluna& c : def_->colunas) {
        const int i = rs.index(c.nome);
        if (i >= 0) c.gravar(*this, rs.field(i));
    }
}

db::Param Registro::valor(const QString& coluna) const
{
    const Coluna* c = def_->coluna(coluna);
    return c ? c->ler(*this) : db::Param();
}

void Registro::setValor(const QString& coluna, const db::Field& v)
{
    if (const Coluna* c = def_->coluna(coluna)) c->gravar(*this, v);
}

}  // namespace kvt::records

/*
 * Turns a table declaration into SQL texts and runs them for one record: finds, moves, inserts,
 * updates and deletes. The texts are built once per declaration and physical table; a record
 * fetches them at first use and keeps the pointer until setTabela clears it. Values travel through
 * the function pointers of Coluna, from members into parameters bound in the order of the column
 * indexes kept beside the texts, and from result fields back into members. Moves share a window of
 * rows read ahead, which holds only while key, direction, connection, generation and texts still
 * match; the other finds drop it first.
 */
#include "records/registro.h"

#include <QHash>

namespace kvt::records {

// The SQL texts of one class over one physical table, built once, and the columns each binds.
struct Textos {
    QString colunas;        // select list, declared order
    QString from;           // " FROM [table]"
    QString porChave;
    QString porNome;
    QString primeiro, ultimo, proximo, anterior;
    QString proximos, anteriores;   // the moves' windows: the rows that follow, LIMIT bound
    QString incluir, incluirContador;
    QString alterar, excluir;
    QString alterarTudo;    // every column, key included, of the row with the old key
    int contador = -1;      // index of the counter column, -1 when none
    // Each list follows the order of the placeholders it is bound to. An index is -1 when the
    // options name a column that is not declared.
    std::vector<int> chave, escopo, resto, naoChave, nomeBusca;   // column indexes
    QString ordemChave;     // the key's column list, for the class's own finds
    // The class's own finds, by condition and order, built at their first use.
    mutable QHash<std::pair<QString, QString>, QString> ondes;
};

namespace {

QString q(const QString& name) { return u'[' + name + u']'; }

// {"Empresa", "Codigo"} gives "[Empresa] = ? AND [Codigo] = ?". An empty list gives an empty text,
// so a caller whose list may be empty must leave out the WHERE as well.
QString igualdades(const QStringList& cols)
{
    QStringList parts;
    for (const QString& c : cols) parts << q(c) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

// The suffix is repeated after each name because SQL applies DESC to a single column: "[Serie]
// DESC, [Numero] DESC" reverses both, one DESC at the end only the last.
QString lista(const QStringList& cols, const QString& suffix = QString())
{
    QStringList parts;
    for (const QString& c : cols) parts << q(c) + suffix;
    return parts.join(QStringLiteral(", "));
}

// The texts are held by pointer and stay allocated, so the reference returned, which each record
// keeps in textos_, survives any growth of the hashes.
const Textos& textos(const Tabela& def, const QString& fisica)
{
    // The declared table by the declaration's address; its copies by name.
    static QHash<const Tabela*, Textos*> declaradas;
    static QHash<QString, Textos*> cache;
    // The comparison is exact. The declared spelling is looked up by address, without building a
    // key; any other spelling goes through the lower-cased key, so names that differ only in case
    // share one set of texts.
    const bool declarada = fisica == def.nome;
    if (declarada) {
        if (Textos* t = declaradas.value(&def)) return *t;
    }
    // The address is part of the key because two declarations may name the same physical table
    // with different columns.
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
    // Cuts by count, so the scope must be the leading columns of the key in the same order: key
    // {Empresa, Codigo} with scope {Empresa} leaves {Codigo}.
    const QStringList resto = chave.mid(escopo.size());
    const QString from = QStringLiteral(" FROM ") + q(fisica);
    t->from = from;
    t->ordemChave = lista(chave);
    auto indices = [&def](const QStringList& cols) {
        std::vector<int> out;
        for (const QString& c : cols) out.push_back(def.indiceColuna(c));
        return out;
    };
    t->chave = indices(chave);
    t->escopo = indices(escopo);
    t->resto = indices(resto);
    t->naoChave = indices(naoChave);
    if (!def.opcoes.colunaNome.isEmpty()) t->nomeBusca = indices(escopo + QStringList{def.opcoes.colunaNome});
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
        // Several rows may share a name; the key order makes the one with the lowest key the
        // answer.
        t->porNome = select + QStringLiteral(" WHERE ") + igualdades(cols) + ordem + QStringLiteral(" LIMIT 1");
    }
    t->primeiro = select + whereEscopo + ordem + QStringLiteral(" LIMIT 1");
    t->ultimo = select + whereEscopo + ordemDesc + QStringLiteral(" LIMIT 1");
    // With the whole key in the scope there is nothing left to walk. The move texts then stay
    // empty, which localizar and mover test to answer false.
    if (!resto.isEmpty()) {
        // Row-value comparison walks a composite key in order on both engines.
        const QString tupla = resto.size() == 1 ? q(resto[0]) : u'(' + lista(resto) + u')';
        QStringList marcas;
        for (int i = 0; i < resto.size(); ++i) marcas << QStringLiteral("?");
        const QString valores =
            resto.size() == 1 ? QStringLiteral("?") : u'(' + marcas.join(QStringLiteral(", ")) + u')';
        const QString antes = escopo.isEmpty() ? QStringLiteral(" WHERE ")
                                               : whereEscopo + QStringLiteral(" AND ");
        // For key {Empresa, Serie, Numero} and scope {Empresa} the condition is "[Empresa] = ? AND
        // ([Serie], [Numero]) > (?, ?)". The order needs only the rest of the key, since the scope
        // is fixed by equality.
        t->proximo = select + antes + tupla + QStringLiteral(" > ") + valores +
                     QStringLiteral(" ORDER BY ") + lista(resto) + QStringLiteral(" LIMIT 1");
        t->anterior = select + antes + tupla + QStringLiteral(" < ") + valores +
                      QStringLiteral(" ORDER BY ") + lista(resto, QStringLiteral(" DESC")) +
                      QStringLiteral(" LIMIT 1");
        // Replaces the final "1" of "LIMIT 1" with a placeholder, so both move texts must keep
        // ending in that digit. The window size is therefore the last value bound.
        t->proximos = t->proximo.chopped(1) + u'?';
        t->anteriores = t->anterior.chopped(1) + u'?';
    }
    {
        QStringList marcas;
        for (int i = 0; i < todas.size(); ++i) marcas << QStringLiteral("?");
        t->incluir = QStringLiteral("INSERT INTO ") + q(fisica) + QStringLiteral(" (") + lista(todas) +
                     QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')';
    }
    // This insert leaves the counter out so that the database hands out the number, and RETURNING
    // brings it back in the same statement.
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
    // A table made only of key columns has nothing to set; its text stays empty and alterar
    // answers false.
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

// With no scope declared, key {Empresa, Codigo} gives {Empresa}, but a key of Empresa alone gives
// an empty scope, so the moves can walk the companies themselves.
QStringList Tabela::escopo() const
{
    if (!opcoes.escopo.isEmpty()) return opcoes.escopo;
    // By default the moves stay inside the company when the key starts with it.
    if (opcoes.chave.size() > 1 && opcoes.chave[0].compare(QStringLiteral("Empresa"), Qt::CaseInsensitive) == 0)
        return {opcoes.chave[0]};
    return {};
}

// Only the address of the declaration is kept, so it must outlive the record; KVT_TABELA makes it
// a static. A null connection is allowed and is resolved at each use by conexao().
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

// Values fill the key from its first column. Fewer values than columns leave the other key members
// as they are: with key {Empresa, Codigo}, a single 3 sets Empresa to 3 and keeps Codigo. Values
// beyond the key are ignored.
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

// An index of -1 still yields a null parameter, so the number of values keeps matching the number
// of placeholders.
db::Params Registro::valores(const std::vector<int>& colunas) const
{
    db::Params p;
    p.reserve(colunas.size());
    for (int i : colunas) p.push_back(i < 0 ? db::Param() : def_->colunas[size_t(i)].ler(*this));
    return p;
}

// Fields are matched by position, so the row must come from a select list in declared order. If
// the row is narrower than the declaration, say 3 fields for 5 columns, the last two members
// receive an empty field instead of keeping the previous row's values.
bool Registro::carregaLinha(const db::Recordset& rs, int linha)
{
    const db::Field* campos = rs.row(linha);
    const size_t n = def_->colunas.size(), lidas = campos ? qMin(n, size_t(rs.width())) : 0;
    for (size_t i = 0; i < lidas; ++i) def_->colunas[i].gravar(*this, campos[i]);
    for (size_t i = lidas; i < n; ++i) def_->colunas[i].gravar(*this, db::Field());
    return true;
}

// Maps fields as carregaLinha does, but moves the texts out, so the caller must step past the row
// afterwards.
void Registro::serveLinha(db::Recordset& rs, int linha)
{
    db::Field* campos = rs.row(linha);
    const size_t n = def_->colunas.size(), lidas = campos ? qMin(n, size_t(rs.width())) : 0;
    for (size_t i = 0; i < lidas; ++i) def_->colunas[i].tomar(*this, campos[i]);
    for (size_t i = lidas; i < n; ++i) def_->colunas[i].gravar(*this, db::Field());
}

bool Registro::localizar(Busca modo, db::Params args)
{
    const Textos& t = sqls();
    if (modo == Busca::Proximo || modo == Busca::Anterior) {
        // Tested before the key is written, so a move that cannot be made leaves the members
        // alone.
        if (t.proximo.isEmpty()) return false;
        if (!args.empty()) definirChave(args);
        return mover(modo == Busca::Proximo ? 1 : -1);
    }
    // The find may leave the record on another row, so rows read ahead from the old position are
    // dropped before the query.
    janela_ = {};
    const size_t nEscopo = t.escopo.size();
    QString sql;
    db::Params params;
    switch (modo) {
    case Busca::Codigo:
        if (!args.empty()) definirChave(args);
        sql = t.porChave;
        params = valores(t.chave);
        break;
    case Busca::Nome:
        if (t.porNome.isEmpty()) return false;
        sql = t.porNome;
        // With scope {Empresa}, two values are company and name, while one value is the name, with
        // the company taken from the members. Any other count searches by what the members hold.
        if (args.size() == nEscopo + 1) {
            params = std::move(args);
        } else {
            params = valores(t.nomeBusca);
            if (args.size() == 1) params.back() = args[0];
        }
        break;
    case Busca::Primeiro:
    case Busca::Ultimo:
        sql = modo == Busca::Primeiro ? t.primeiro : t.ultimo;
        // Scope values are used only when their count matches the scope exactly; otherwise the
        // scope the members hold applies.
        params = args.size() == nEscopo ? std::move(args) : valores(t.escopo);
        break;
    case Busca::Proximo:
    case Busca::Anterior:
        break;
    }
    const db::Recordset rs = conexao().AbreRecordset(sql, params);
    if (rs.failed() || rs.eof()) return false;
    return carregaLinha(rs, 0);
}

namespace {
// Reads the variant's storage with no conversion, which is valid only if it holds exactly a T.
// Callers must check the kind first.
template <class T> const T& guardado(const db::Param& p) { return *static_cast<const T*>(p.value().constData()); }
}  // namespace

// Each kind holds one type (see db::Param), so the keys a walk compares at every move are compared
// as that type.
bool mesmoParam(const db::Param& a, const db::Param& b)
{
    // No conversion between kinds: an Int 1 differs from a Text "1".
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    // Two nulls count as equal here, unlike in SQL, so an empty column does not look like a
    // change.
    case db::Param::Kind::Null: return true;
    case db::Param::Kind::Int: return guardado<qlonglong>(a) == guardado<qlonglong>(b);
    case db::Param::Kind::Text: return guardado<QString>(a) == guardado<QString>(b);
    case db::Param::Kind::Date: return guardado<QDate>(a) == guardado<QDate>(b);
    case db::Param::Kind::Money: return a.value().value<Currency>() == b.value().value<Currency>();
    default: return a.value() == b.value();
    }
}

bool Registro::localizarParaAtualizar(db::Params chave)
{
    if (!chave.empty()) definirChave(chave);
    return ReleParaAtualizar() == Relido::Lido;
}

Registro::Relido Registro::ReleParaAtualizar()
{
    janela_ = {};
    const Textos& t = sqls();
    const db::Recordset rs = conexao().AbreParaAtualizar(t.porChave, valores(t.chave));
    // Failure is tested before the end of the rows, so that a database error is not reported as a
    // missing row. Neither outcome touches the members.
    if (rs.failed()) return Relido::Falhou;
    if (rs.eof()) return Relido::Ausente;
    carregaLinha(rs, 0);
    return Relido::Lido;
}

bool Registro::MesmosValores(const Registro& outro) const
{
    if (def_ != outro.def_) return false;
    for (const Coluna& c : def_->colunas)
        if (!mesmoParam(c.ler(*this), c.ler(outro))) return false;
    return true;
}

// Copies the shown row first so that the key members address it, then the locked read replaces the
// copy with the stored row. After Mantido, or Alterado found by a column comparison, this record
// holds what is stored, not what was shown.
Releitura Registro::ReleMostrado(const Registro& mostrado, const QStringList& livres)
{
    if (def_ != mostrado.def_) return Releitura::Alterado;
    setTabela(mostrado.tabela_);
    // A connection already set on this record wins; the shown record's is taken only when there is
    // none.
    if (!con_) con_ = mostrado.con_;
    for (const Coluna& c : def_->colunas) c.copiar(*this, mostrado);
    if (!localizarParaAtualizar({})) return Releitura::Excluido;
    for (const Coluna& c : def_->colunas) {
        if (livres.contains(c.nome, Qt::CaseInsensitive)) continue;
        if (!mesmoParam(c.ler(*this), c.ler(mostrado))) return Releitura::Alterado;
    }
    return Releitura::Mantido;
}

// Merges three versions of the row. If the screen showed level 1 and the user made it 2 while the
// stored name changed meanwhile, the level becomes 2 and the new stored name stays.
void Registro::AplicaEdicoes(const Registro& mostrado, const Registro& editado)
{
    if (def_ != mostrado.def_ || def_ != editado.def_) return;
    for (const Coluna& c : def_->colunas)
        if (!mesmoParam(c.ler(mostrado), c.ler(editado))) c.copiar(*this, editado);
}

// The window that follows one of `anterior` rows: 1 (a single move reads one row), 16, then twice
// the last up to 1024. A walk of n rows costs about log2(n) statements, and a long one reads at
// most about twice its rows (a statement costs SQLite some ten rows, PostgreSQL some forty).
static int tamanhoJanela(int anterior)
{
    // A reset window has size 0, so the first move after a find, a turn or a write costs a single
    // row.
    if (anterior == 0) return 1;
    if (anterior == 1) return 16;
    return qMin(anterior * 2, 1024);
}

// Scope first, then the rest of the key, the order in which the move texts bind them. The caller's
// vector is refilled in place to reuse its storage.
void Registro::chaveDoMovimento(const db::Params* escopo, db::Params& destino) const
{
    const Textos& t = sqls();
    if (escopo) {
        destino.assign(escopo->begin(), escopo->end());
    } else {
        destino.clear();
        for (int i : t.escopo) destino.push_back(i < 0 ? db::Param() : def_->colunas[size_t(i)].ler(*this));
    }
    for (int i : t.resto) destino.push_back(i < 0 ? db::Param() : def_->colunas[size_t(i)].ler(*this));
}

// Checks that the window still fits the record, reads a new one when its rows are used up, serves
// one row and notes the key that row left in the members.
bool Registro::mover(int direcao, const db::Params* escopo)
{
    const Textos& t = sqls();
    if (t.proximo.isEmpty()) return false;
    db::cConexao& con = conexao();

    if (!antecipa_) {
        db::Params chave;
        chaveDoMovimento(escopo, chave);
        const db::Recordset rs = con.AbreRecordset(direcao > 0 ? t.proximo : t.anterior, chave);
        if (rs.failed() || rs.eof()) return false;
        return carregaLinha(rs, 0);
    }

    JanelaLeitura& j = janela_;
    // The window depends on all of these: setConexao does not clear it, so the connection is
    // compared here, and a key member edited by hand is caught by mantemChave.
    const bool valida = j.direcao == direcao && j.con == &con && j.geracao == con.geracao() && j.textos == &t &&
                        mantemChave(escopo, j.chave);
    if (!valida) {
        // The rows go; the room of the window and of its keys stays for the next.
        db::Params atual = std::move(j.atual);
        db::Recordset linhas = std::move(j.linhas);
        linhas.clear();
        // The two buffers must be moved out before this reset and put back after it, or their
        // storage would be lost with the rest.
        j = {};
        j.atual = std::move(atual);
        j.linhas = std::move(linhas);
    }
    if (j.proxima >= j.linhas.count()) {
        // The last read came back short, so a repeated move at the end of the scope is answered
        // without a query.
        if (valida && j.fim) return false;
        chaveDoMovimento(escopo, j.atual);
        const int tamanho = tamanhoJanela(j.tamanho);
        // Bound to the LIMIT placeholder, then popped after the read so that atual is again just
        // the key.
        j.atual.push_back(tamanho);
        // Its rows are served: the next window is read into their room.
        const bool lida = con.AbreRecordset(direcao > 0 ? t.proximos : t.anteriores, j.atual, j.linhas);
        j.atual.pop_back();
        if (!lida) {
            j = {};
            return false;
        }
        j.con = &con;
        j.geracao = con.geracao();
        j.textos = &t;
        j.direcao = direcao;
        j.tamanho = tamanho;
        // Asking for 16 and getting 9 proves the end. Getting all 16 proves nothing, so the next
        // read may return no rows.
        j.fim = j.linhas.count() < tamanho;
        j.proxima = 0;
        j.chave = j.atual;
        // The window's key and fim are already set, so another move from the same place finds a
        // valid window and stops there.
        if (j.linhas.count() == 0) return false;
    }
    serveLinha(j.linhas, j.proxima++);
    // The scope stays as the move was asked for it (the window's key holds it); the rest of the key
    // is the row's served.
    const size_t nEscopo = j.chave.size() - t.resto.size();
    // Read back from the members, since mantemChave compares against them. After Codigo 8 is
    // served, a key of (1, 7) becomes (1, 8); if the caller then sets Codigo to 20, the next move
    // no longer matches and seeks from 20.
    for (size_t k = 0; k < t.resto.size(); ++k) {
        const int i = t.resto[k];
        j.chave[nEscopo + k] = i < 0 ? db::Param() : def_->colunas[size_t(i)].ler(*this);
    }
    return true;
}

bool Registro::mantemChave(const db::Params* escopo, const db::Params& chave) const
{
    const Textos& t = sqls();
    const size_t nEscopo = escopo ? escopo->size() : t.escopo.size();
    // Guards the indexing below, as a scope given by the caller may have another length than the
    // one the window was read with.
    if (chave.size() != nEscopo + t.resto.size()) return false;
    const auto membro = [this](int i, const db::Param& p) {
        return i < 0 ? p.kind() == db::Param::Kind::Null : def_->colunas[size_t(i)].igual(*this, p);
    };
    for (size_t k = 0; k < nEscopo; ++k) {
        // A scope given by the caller is compared with the window's key directly; the members'
        // scope columns are not consulted.
        if (escopo) {
            if (!mesmoParam((*escopo)[k], chave[k])) return false;
        } else if (!membro(t.escopo[k], chave[k])) {
            return false;
        }
    }
    for (size_t k = 0; k < t.resto.size(); ++k)
        if (!membro(t.resto[k], chave[nEscopo + k])) return false;
    return true;
}

QString Registro::listaColunas() const { return sqls().colunas; }

// The text is cached under condition and order and is not evicted, so values belong in params: a
// value written into the condition would add an entry for each distinct value.
bool Registro::localizarOnde(const QString& condicao, const db::Params& params, const QString& ordem)
{
    janela_ = {};
    const Textos& t = sqls();
    const std::pair<QString, QString> chave{condicao, ordem};
    auto it = t.ondes.constFind(chave);
    if (it == t.ondes.constEnd()) {
        QString sql = QStringLiteral("SELECT ") + t.colunas + t.from;
        if (!condicao.isEmpty()) sql += QStringLiteral(" WHERE ") + condicao;
        sql += QStringLiteral(" ORDER BY ") + (ordem.isEmpty() ? t.ordemChave : ordem) + QStringLiteral(" LIMIT 1");
        it = t.ondes.insert(chave, sql);
    }
    const db::Recordset rs = conexao().AbreRecordset(*it, params);
    if (rs.failed() || rs.eof()) return false;
    return carregaLinha(rs, 0);
}

bool Registro::Incluir()
{
    const Textos& t = sqls();
    db::Params params;
    params.reserve(def_->colunas.size());
    // A counter of 0 means not numbered yet and leaves the number to the database. Any other value
    // is inserted as it stands through the ordinary text.
    const bool contador =
        t.contador >= 0 && def_->colunas[size_t(t.contador)].ler(*this).value().toInt() == 0;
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

int Registro::ProximoNumero(const QString& coluna, const QStringList& escopo) const
{
    // MAX over no rows is NULL, which COALESCE turns into 0 and so into 1. The query therefore
    // yields a number whenever it runs, and a null field can stand for failure.
    QString sql = QStringLiteral("SELECT COALESCE(MAX(") + q(coluna) + QStringLiteral("), 0) + 1") + sqls().from;
    db::Params params;
    if (!escopo.isEmpty()) sql += QStringLiteral(" WHERE ") + igualdades(escopo);
    for (const QString& c : escopo) params.push_back(valor(c));
    const db::Field f = conexao().ExecutaEscalar(sql, params);
    return f.isNull() ? 0 : f.toInt();
}

int Registro::ReservaProximoNumero(const QString& coluna, const QStringList& escopo)
{
    auto& con = conexao();
    // The order matters: the lock is asked for only inside a transaction, and the number is read
    // only once the lock is held. Read earlier, it could be taken by another writer before the
    // lock.
    if (!con.emTransacao() || !con.TravaEscritas(Tabela())) return 0;
    return ProximoNumero(coluna, escopo);
}

bool Registro::incluirNumerado(int& numero, const QString& coluna, const QStringList& escopo, int tentativas)
{
    numero = GravaComProximoNumero(
        conexao(), [&] { return ProximoNumero(coluna, escopo); },
        [&](int n) {
            // numero must refer to the member behind the column, because Incluir reads the number
            // from there; it has to be set before each attempt.
            numero = n;
            return Registro::Incluir();
        },
        tentativas);
    return numero > 0;
}

int GravaComProximoNumero(db::cConexao& con, const std::function<int()>& proximo, const std::function<bool(int)>& grava,
                          int tentativas)
{
    for (int tentativa = 0; tentativa < tentativas; ++tentativa) {
        const int numero = proximo();
        if (numero <= 0) return 0;
        // Opened after the number is read, so that the step covers only the write, and anew for
        // each attempt.
        db::Passo passo(con);
        const bool gravou = grava(numero);
        // Taken before Fecha runs, so that closing the step cannot change the error being tested.
        const bool recusado = passo.falhou() && con.lastErrorNumber() == 3022;
        // Fecha stands first in the condition so that the step is closed even when grava answered
        // false.
        if (passo.Fecha() && gravou) return numero;
        if (!recusado) return 0;
    }
    return 0;
}

bool Registro::alterar(db::Params chave)
{
    // The row of the key given is rewritten from every property, key columns included: an
    // alteration that changed a key field moves the row to its new key.
    if (!chave.empty()) return alterarComChave(chave);
    const Textos& t = sqls();
    if (t.alterar.isEmpty()) return false;
    // The new values come before the key because SET precedes WHERE in the text.
    db::Params params = valores(t.naoChave);
    const db::Params chaveAtual = valores(t.chave);
    params.insert(params.end(), chaveAtual.begin(), chaveAtual.end());
    return conexao().ExecutaSQL(t.alterar, params) > 0;
}

bool Registro::alterarComChave(const db::Params& chaveAntiga)
{
    const Textos& t = sqls();
    // The old key must be complete, or placeholders in the WHERE would go without a value. To move
    // row 5 to 8 the members hold 8 and chaveAntiga holds 5.
    if (chaveAntiga.size() != size_t(def_->opcoes.chave.size())) return false;
    db::Params params;
    params.reserve(def_->colunas.size() + chaveAntiga.size());
    for (const Coluna& c : def_->colunas) params.push_back(c.ler(*this));
    params.insert(params.end(), chaveAntiga.begin(), chaveAntiga.end());
    return conexao().ExecutaSQL(t.alterarTudo, params) > 0;
}

// A key given here is written into the members before the delete and stays there; the other
// members keep their values. False also when no row had that key.
bool Registro::excluir(db::Params chave)
{
    const Textos& t = sqls();
    if (!chave.empty()) definirChave(chave);
    return conexao().ExecutaSQL(t.excluir, valores(t.chave)) > 0;
}

// Key columns are cleared too, while the table and connection in use stay.
void Registro::Limpar()
{
    for (const Coluna& c : def_->colunas) c.gravar(*this, db::Field());
}

// Unlike carregaLinha, a column the recordset lacks keeps its present value, so a partial select
// can refresh part of a record.
void Registro::carregar(const db::Recordset& rs)
{
    for (const Coluna& c : def_->colunas) {
        const int i = rs.index(c.nome);
        if (i >= 0) c.gravar(*this, rs.field(i));
    }
}

// An undeclared column gives a null parameter, which the caller cannot tell from a member that
// reads as null.
db::Param Registro::valor(const QString& coluna) const
{
    const Coluna* c = def_->coluna(coluna);
    return c ? c->ler(*this) : db::Param();
}

void Registro::setValor(const QString& coluna, const db::Field& v)
{
    // An undeclared column name is ignored without any signal to the caller.
    if (const Coluna* c = def_->coluna(coluna)) c->gravar(*this, v);
}

}  // namespace kvt::records

#pragma once
// The record engine: one declaration per table gives both the table's DDL (schema.h) and its record
// class, with the generic operations of every class of the business-object library.
//
// A table is declared once, as a column list macro and a class:
//
//     #define KVT_COLUNAS_cUsuario(X)   (one X per line, each line ended by a backslash)
//         X(Codigo,      Inteiro, "Codigo",        1)
//         X(Nome,        Texto,   "Nome",          1)
//         X(NivelAcesso, Inteiro, "Nivel Acesso",  1)
//
//     class cUsuario : public kvt::records::Registro {
//     public:
//         KVT_REGISTRO(cUsuario, KVT_COLUNAS_cUsuario)
//     };
//
// and, in the .cpp, the table's name, key and indexes:
//
//     KVT_TABELA(cUsuario, "Usuario", KVT_COLUNAS_cUsuario,
//                .chave = {"Codigo"}, .colunaNome = "Nome")
//
// X(property, type, column name as the system writes it, schema version that added it).
// Each property is a public typed member (`u.Nome = "ANA"; u.Incluir();`). Types:
//   Inteiro, Longo -> int; Texto, Memo -> QString; Moeda -> kvt::Currency; Duplo -> double;
//   Data -> QDate (null = the zero date, NULL in the database); DataHora -> QDateTime;
//   Hora -> QTime; Logico -> bool (stored 0/1); Contador -> int handed out by the database.
//
// The operations answer true or false as the library does (a find that answers false leaves the
// properties as they were). Finds take the key values in key order; moves stay inside the
// table's scope columns (usually the company) and walk the rest of the key in order.
//
// Moves read ahead: a walk reads the rows that follow in windows of 1, 16, then twice the last up
// to 1024 rows, each by one ordered range query, and serves the next moves from the window. The window holds while the
// record still holds the row it served last (key and scope unchanged) and nothing was written
// through the connection since (any statement but a SELECT, transaction control included); a
// find, a change of table or direction drops it too. The answers are those of a move that seeks
// each row anew; rows another workstation writes meanwhile are seen from the next window on.

#include "platform/currency.h"
#include "platform/db/conexao.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <vector>

namespace kvt::records {

enum class Tipo { Inteiro, Longo, Texto, Memo, Moeda, Duplo, Data, DataHora, Hora, Logico, Contador };

template <Tipo T> struct CppDe;
template <> struct CppDe<Tipo::Inteiro> { using type = int; };
template <> struct CppDe<Tipo::Longo> { using type = int; };
template <> struct CppDe<Tipo::Contador> { using type = int; };
template <> struct CppDe<Tipo::Texto> { using type = QString; };
template <> struct CppDe<Tipo::Memo> { using type = QString; };
template <> struct CppDe<Tipo::Moeda> { using type = kvt::Currency; };
template <> struct CppDe<Tipo::Duplo> { using type = double; };
template <> struct CppDe<Tipo::Data> { using type = QDate; };
template <> struct CppDe<Tipo::DataHora> { using type = QDateTime; };
template <> struct CppDe<Tipo::Hora> { using type = QTime; };
template <> struct CppDe<Tipo::Logico> { using type = bool; };

class Registro;
struct Textos;

// The row as stored against the copy a screen loaded: still the same, changed, or gone.
enum class Releitura { Mantido, Alterado, Excluido };

// The rows a walk read ahead (see the moves above).
struct JanelaLeitura {
    const db::cConexao* con = nullptr;
    quint64 geracao = 0;
    const Textos* textos = nullptr;
    int direcao = 0;          // +1 forwards, -1 backwards, 0 none
    db::Recordset linhas;
    int proxima = 0;          // next row of `linhas` to serve
    int tamanho = 0;          // rows the last read asked for
    bool fim = false;         // the last read reached the end of the scope
    db::Params chave;         // scope and key the record held when the window last served it
    db::Params atual;         // scope and key the record holds at this move (kept for its room)
};

struct Coluna {
    const char* propriedade;
    QString nome;          // as the system writes it ("Nivel Acesso")
    Tipo tipo;
    int versao;            // schema version that added the column
    db::Param (*ler)(const Registro&);
    void (*gravar)(Registro&, const db::Field&);
    void (*tomar)(Registro&, db::Field&);              // gravar, a text moved out of the field
    bool (*igual)(const Registro&, const db::Param&);  // the member holds the value (as ler() would give it)
    void (*copiar)(Registro& destino, const Registro& origem);
};

struct Indice {
    QString nome;          // physical name, unique in the database
    QStringList colunas;
    bool unico = false;
};

struct Opcoes {
    QStringList chave;          // key columns, in order (the primary key)
    QStringList escopo = {};    // leading key columns the moves keep fixed (default: "Empresa")
    QString colunaNome = {};    // column of LocalizarNome
    std::vector<Indice> indices = {};
    QStringList copias = {};    // tables of the same columns the class also serves (the _LMC set)
};

struct Tabela {
    QString nome;
    std::vector<Coluna> colunas;
    Opcoes opcoes;

    const Coluna* coluna(const QString& nome) const;   // without regard to case
    int indiceColuna(const QString& nome) const;
    QStringList escopo() const;
};

// Writing a typed member into a parameter and reading a field into it.
inline db::Param paraParam(int v) { return v; }
inline db::Param paraParam(const QString& v) { return v; }
inline db::Param paraParam(kvt::Currency v) { return v; }
inline db::Param paraParam(double v) { return v; }
inline db::Param paraParam(const QDate& v) { return v; }
inline db::Param paraParam(const QDateTime& v) { return v; }
inline db::Param paraParam(const QTime& v) { return v; }
inline db::Param paraParam(bool v) { return db::Param(v ? 1 : 0); }
inline void deField(const db::Field& f, int& v) { v = f.toInt(); }
inline void deField(const db::Field& f, QString& v) { v = f.toString(); }
inline void deField(const db::Field& f, kvt::Currency& v) { v = f.toCurrency(); }
inline void deField(const db::Field& f, double& v) { v = f.toDouble(); }
inline void deField(const db::Field& f, QDate& v) { v = f.toDate(); }
inline void deField(const db::Field& f, QDateTime& v) { v = f.toDateTime(); }
inline void deField(const db::Field& f, QTime& v) { v = f.toTime(); }
inline void deField(const db::Field& f, bool& v) { v = f.toBool(); }
// The field read once: a text is moved into the member, every other kind read as deField does.
template <class T> void tomaField(db::Field& f, T& v) { deField(f, v); }
inline void tomaField(db::Field& f, QString& v) { v = f.takeString(); }
// The member holds what `p` holds: the same kind and value as paraParam(member) would give (a walk
// compares its key at every move).
bool mesmoParam(const db::Param& a, const db::Param& b);
template <class T> bool igualParam(const T& v, const db::Param& p) { return mesmoParam(paraParam(v), p); }
inline bool igualParam(int v, const db::Param& p)
{
    return p.kind() == db::Param::Kind::Int && *static_cast<const qlonglong*>(p.value().constData()) == v;
}
inline bool igualParam(const QDate& v, const db::Param& p)
{
    if (!v.isValid()) return p.kind() == db::Param::Kind::Null;
    return p.kind() == db::Param::Kind::Date && *static_cast<const QDate*>(p.value().constData()) == v;
}
inline bool igualParam(const QString& v, const db::Param& p)
{
    return p.kind() == db::Param::Kind::Text && *static_cast<const QString*>(p.value().constData()) == v;
}

class Registro {
public:
    virtual ~Registro() = default;

    const kvt::records::Tabela& definicao() const { return *def_; }
    // The physical table in use: the declared one or one of its copies (the `Tabela` property).
    const QString& Tabela() const { return tabela_; }
    void setTabela(const QString& nome) { tabela_ = nome; textos_ = nullptr; janela_ = {}; }

    db::cConexao& conexao() const;
    void setConexao(db::cConexao* c) { con_ = c; }

    template <class... A> bool LocalizarCodigo(const A&... chave) { return localizar(Busca::Codigo, {db::Param(chave)...}); }
    template <class... A> bool LocalizarNome(const A&... args) { return localizar(Busca::Nome, {db::Param(args)...}); }
    template <class... A> bool LocalizarPrimeiro(const A&... escopo) { return localizar(Busca::Primeiro, {db::Param(escopo)...}); }
    template <class... A> bool LocalizarUltimo(const A&... escopo) { return localizar(Busca::Ultimo, {db::Param(escopo)...}); }
    template <class... A> bool LocalizarProximo(const A&... chave) { return localizar(Busca::Proximo, {db::Param(chave)...}); }
    template <class... A> bool LocalizarAnterior(const A&... chave) { return localizar(Busca::Anterior, {db::Param(chave)...}); }
    // Inside a transaction: the find by key that reads the row as stored now and keeps it locked
    // until the transaction ends, so another workstation's change of it waits and whatever is
    // written next follows from the stored row. Without values it reads the key the members hold.
    // False outside a transaction or when no such row is stored.
    template <class... A> bool LocalizarCodigoParaAtualizar(const A&... chave)
    {
        return localizarParaAtualizar({db::Param(chave)...});
    }
    // The same read told apart: the row as stored now (loaded and locked), no longer stored (the
    // members as they were), or the database failed. The one read under lock that every change
    // and every re-run of a stored row starts from.
    enum class Relido { Lido, Ausente, Falhou };
    Relido ReleParaAtualizar();
    // Every column holds what the other record of the same table holds (a row read again against
    // the copy a screen showed).
    bool MesmosValores(const Registro& outro) const;
    // The one way to change or delete a stored row, inside the caller's transaction: this record
    // takes, under its lock, the row stored at the key `mostrado` holds (the copy a screen loaded).
    // Excluido when no such row is stored; Alterado when it no longer holds what `mostrado` holds,
    // every column compared but `livres` (numbers the system renumbers behind the user, such as a
    // re-run's ledger entry); else Mantido. Whatever is written or withdrawn next follows this
    // stored row, never the screen's copy.
    Releitura ReleMostrado(const Registro& mostrado, const QStringList& livres = {});
    // The columns where `editado` differs from `mostrado` (what the user changed on the screen)
    // copied into this record, the stored row: every other column, a settlement's included, stays
    // as stored.
    void AplicaEdicoes(const Registro& mostrado, const Registro& editado);
    bool Incluir();
    // The next number of `coluna` among the stored rows of the physical table whose `escopo`
    // columns hold what the members hold: the highest plus one, 1 for the first; 0 when the
    // database failed.
    int ProximoNumero(const QString& coluna, const QStringList& escopo) const;
    // Inside the caller's transaction, for a number named by what is posted before the row is
    // written (a ledger entry that records it): the next number as above, read once the table's
    // writes of every other workstation wait for this transaction's end, so none takes it
    // meanwhile. 0 outside a transaction or when the database failed.
    int ReservaProximoNumero(const QString& coluna, const QStringList& escopo);
    template <class... A> bool Alterar(const A&... chave) { return alterar({db::Param(chave)...}); }
    template <class... A> bool Excluir(const A&... chave) { return excluir({db::Param(chave)...}); }

    // Clears every property (a new record).
    void Limpar();
    // Fills the properties from the current row of a recordset (columns matched by name).
    void carregar(const db::Recordset& rs);

    // Column values by name, for generic screens and tests.
    db::Param valor(const QString& coluna) const;
    void setValor(const QString& coluna, const db::Field& v);

    // Moves read ahead (default) or seek each row with a query of its own.
    void setLeituraAntecipada(bool sim) { antecipa_ = sim; janela_ = {}; }
    bool leituraAntecipada() const { return antecipa_; }

protected:
    explicit Registro(const kvt::records::Tabela& def, db::cConexao* c = nullptr);

    // The class's own finds: the first row of the physical table where `condicao` holds (SQL as the
    // system writes it, values bound), in `ordem` (default: the key). Loads it and answers true.
    bool localizarOnde(const QString& condicao, const db::Params& params, const QString& ordem = QString());
    // Rewrites the row that has the old key (values in key order) with every property, key
    // columns included: a record whose key was edited moves to its new key.
    bool alterarComChave(const db::Params& chaveAntiga);
    // A new row under the next number of `coluna` in `escopo`, held by the member `numero`
    // (GravaComProximoNumero); `numero` is 0 when none was written.
    bool incluirNumerado(int& numero, const QString& coluna, const QStringList& escopo, int tentativas = 10);
    // The select list of every declared column, in declaration order.
    QString listaColunas() const;

    enum class Busca { Codigo, Nome, Primeiro, Ultimo, Proximo, Anterior };
    bool localizar(Busca modo, db::Params args);
    bool localizarParaAtualizar(db::Params chave);
    // The move to the next (direcao +1) or previous (-1) row of the key inside the scope whose
    // values are `escopo` (without: the scope the members hold), from the key the members hold.
    bool mover(int direcao, const db::Params& escopo) { return mover(direcao, &escopo); }
    bool mover(int direcao) { return mover(direcao, nullptr); }
    bool alterar(db::Params chave);
    bool excluir(db::Params chave);
    void definirChave(const db::Params& valores);

private:
    const kvt::records::Tabela* def_;
    QString tabela_;
    db::cConexao* con_;
    const Textos& sqls() const;
    mutable const Textos* textos_ = nullptr;
    bool antecipa_ = true;
    JanelaLeitura janela_;
    bool carregaLinha(const db::Recordset& rs, int linha);
    // A window's row loaded into the members, its texts moved out (each row is served once).
    void serveLinha(db::Recordset& rs, int linha);
    bool mover(int direcao, const db::Params* escopo);
    void chaveDoMovimento(const db::Params* escopo, db::Params& destino) const;
    // The record still holds `chave`: the scope as given (or its members') and the rest of the key.
    bool mantemChave(const db::Params* escopo, const db::Params& chave) const;
    db::Params valores(const std::vector<int>& colunas) const;
};

// The one way to take a next number: `proximo()` reads it (0 when the database failed) and
// `grava(n)` writes the row under it. A number another workstation took between the read and the
// write is refused by the key: the refusal is undone, so a caller's transaction goes on, and the
// next number read, up to `tentativas` times. Any other failure ends it. Answers the number
// written, or 0.
int GravaComProximoNumero(db::cConexao& con, const std::function<int()>& proximo, const std::function<bool(int)>& grava,
                          int tentativas = 10);

}  // namespace kvt::records

#define KVT_MEMBRO_(Prop, T, Nome, Versao) \
    typename ::kvt::records::CppDe<::kvt::records::Tipo::T>::type Prop{};
#define KVT_COLUNA_(Prop, T, Nome, Versao)                                                        \
    ::kvt::records::Coluna{#Prop, QStringLiteral(Nome), ::kvt::records::Tipo::T, Versao,          \
        [](const ::kvt::records::Registro& r) {                                                   \
            return ::kvt::records::paraParam(static_cast<const Self&>(r).Prop); },                \
        [](::kvt::records::Registro& r, const ::kvt::db::Field& f) {                              \
            ::kvt::records::deField(f, static_cast<Self&>(r).Prop); },                            \
        [](::kvt::records::Registro& r, ::kvt::db::Field& f) {                                    \
            ::kvt::records::tomaField(f, static_cast<Self&>(r).Prop); },                          \
        [](const ::kvt::records::Registro& r, const ::kvt::db::Param& p) {                        \
            return ::kvt::records::igualParam(static_cast<const Self&>(r).Prop, p); },            \
        [](::kvt::records::Registro& d, const ::kvt::records::Registro& o) {                      \
            static_cast<Self&>(d).Prop = static_cast<const Self&>(o).Prop; }},

// Inside the class body: the typed members, the constructors and the declaration accessor.
#define KVT_REGISTRO(Classe, LISTA)                                                               \
    LISTA(KVT_MEMBRO_)                                                                            \
    static const ::kvt::records::Tabela& declaracao();                                           \
    Classe() : ::kvt::records::Registro(declaracao()) {}                                          \
    explicit Classe(::kvt::db::cConexao* c) : ::kvt::records::Registro(declaracao(), c) {}        \
    static std::vector<::kvt::records::Coluna> colunasDeclaradas() {                              \
        using Self = Classe;                                                                      \
        return {LISTA(KVT_COLUNA_)};                                                              \
    }

// In the .cpp: the table's name and options (designated initialisers of kvt::records::Opcoes).
#define KVT_TABELA(Classe, NomeTabela, LISTA, ...)                                                \
    const ::kvt::records::Tabela& Classe::declaracao() {                                         \
        static const ::kvt::records::Tabela t{QStringLiteral(NomeTabela),                         \
                                              Classe::colunasDeclaradas(),                        \
                                              ::kvt::records::Opcoes{__VA_ARGS__}};               \
        return t;                                                                                 \
    }

/*
 * Turns what a connection and the program's own declarations know about a table into the column
 * list and key that the code generator needs. The caller first passes the typed name through
 * TabelaNoCatalogo, and the spelling it returns is what AbreTabela puts into its queries.
 * AbreTabela takes the column order from a sample row and settles each type from the declaration
 * or, failing that, from the engine's catalogue. ChaveDeclarada uses no connection. Nothing is
 * kept between calls.
 */
#include "devtools/esquema_gerador.h"

#include "records/schema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace kvt::devtools {

namespace {

// Only dates and times depend on the engine: DataHora is adDBTimeStamp on PostgreSQL and adDate
// elsewhere. A value outside the enumerators ends as adVarChar.
int codigoDeclarado(kvt::records::Tipo t, bool postgres)
{
    using kvt::records::Tipo;
    switch (t) {
    case Tipo::Inteiro: return adSmallInt;
    case Tipo::Longo:
    case Tipo::Contador: return adInteger;
    case Tipo::Moeda: return adCurrency;
    case Tipo::Duplo: return adDouble;
    case Tipo::Data:
    case Tipo::DataHora: return postgres ? adDBTimeStamp : adDate;
    case Tipo::Hora: return postgres ? adDBTime : adDate;
    case Tipo::Logico: return adBoolean;
    case Tipo::Memo: return adLongVarChar;
    case Tipo::Texto: return adVarChar;
    }
    return adVarChar;
}

// A column type of the engine's catalogue as its ADO code: "NUMERIC(10,2)", "integer",
// "character varying", "timestamp without time zone" ...
ColunaAdo codigoCatalogo(const QString& nome, QString tipo, int precisao, int escala, bool postgres)
{
    // Text is the starting type, so names the chain below does not list, such as "text" or
    // "character varying", stay adVarChar.
    ColunaAdo c{nome, adVarChar, precisao, escala};
    tipo = tipo.trimmed().toLower();
    // Splits off a size in parentheses: "numeric(10,2)" gives 10 and 2 and leaves "numeric";
    // "char(8)" gives 8 and scale 0, as the missing group converts to 0. Without this the exact
    // comparisons below would not match.
    static const QRegularExpression medida(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))"));
    if (const auto m = medida.match(tipo); m.hasMatch()) {
        c.precisao = m.captured(1).toInt();
        c.escala = m.captured(2).toInt();
        tipo = tipo.left(m.capturedStart()).trimmed();
    }
    // Names are compared whole, except timestamps and times, which carry suffixes such as "without
    // time zone". The timestamp test has to come before the time test, because "timestamp" also
    // starts with "time".
    if (tipo == u"smallint" || tipo == u"int2" || tipo == u"tinyint") c.tipo = adSmallInt;
    else if (tipo == u"integer" || tipo == u"int" || tipo == u"int4" || tipo == u"mediumint") c.tipo = adInteger;
    else if (tipo == u"bigint" || tipo == u"int8") c.tipo = adBigInt;
    else if (tipo == u"numeric" || tipo == u"decimal") c.tipo = adNumeric;
    else if (tipo == u"money" || tipo == u"currency") c.tipo = adCurrency;
    else if (tipo == u"real" || tipo == u"double" || tipo == u"double precision" || tipo == u"float" || tipo == u"float8" ||
             tipo == u"float4")
        c.tipo = adDouble;
    else if (tipo == u"boolean" || tipo == u"bool" || tipo == u"bit" || tipo == u"yesno") c.tipo = adBoolean;
    else if (tipo == u"date") c.tipo = postgres ? adDBDate : adDate;
    else if (tipo.startsWith(u"timestamp") || tipo == u"datetime") c.tipo = postgres ? adDBTimeStamp : adDate;
    else if (tipo.startsWith(u"time")) c.tipo = postgres ? adDBTime : adDate;
    else if (tipo == u"character" || tipo == u"char" || tipo == u"nchar" || tipo == u"bpchar") c.tipo = adChar;
    return c;
}

}  // namespace

std::optional<QString> TabelaNoCatalogo(kvt::db::cConexao& con, const QString& nomeDigitado)
{
    if (!con.conectado() || nomeDigitado.isEmpty()) return std::nullopt;
    for (const QString& t : con.Conexao().tables(QSql::Tables))
        if (t.compare(nomeDigitado, Qt::CaseInsensitive) == 0) return t;
    return std::nullopt;
}

bool AbreTabela(kvt::db::cConexao& con, const QString& tabelaCatalogo, std::vector<ColunaAdo>& colunas)
{
    colunas.clear();
    const bool pg = con.isPostgres();
    // The sample: one row at most; its field collection gives the columns in table order.
    QString citado = tabelaCatalogo;
    // A quote inside the name is doubled so that it cannot end the quoted identifier: a"b becomes
    // "a""b".
    citado.replace(u'"', QStringLiteral("\"\""));
    const auto amostra = con.AbreRecordset(QStringLiteral("SELECT * FROM \"") + citado + QStringLiteral("\" LIMIT 1"));
    if (amostra.failed()) return false;

    struct Tipo {
        QString tipo;
        int precisao = 0;
        int escala = 0;
    };
    QHash<QString, Tipo> catalogo;
    // The name is bound as a value here, and PostgreSQL compares it with case, hence the need for
    // the catalogue's spelling.
    const auto tipos = pg ? con.AbreRecordset(QStringLiteral(R"(SELECT column_name, data_type, numeric_precision, numeric_scale
  FROM information_schema.columns
 WHERE table_schema = current_schema() AND table_name = ?)"),
                                              {tabelaCatalogo})
                          : con.AbreRecordset(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabelaCatalogo});
    for (int i = 0; i < tipos.count(); ++i) {
        Tipo t;
        t.tipo = tipos.at(i, 1).toString();
        if (pg) {
            t.precisao = tipos.at(i, 2).toInt();
            t.escala = tipos.at(i, 3).toInt();
            // Puts the size back into the type text, which codigoCatalogo parses again. A numeric
            // without a limit has a null precision, read as 0, and stays bare.
            if (t.tipo == u"numeric" && t.precisao > 0)
                t.tipo += QStringLiteral("(%1,%2)").arg(t.precisao).arg(t.escala);
        }
        // Lower-case keys let the lookup by sample field name below ignore case.
        catalogo.insert(tipos.at(i, 0).toString().toLower(), t);
    }

    const kvt::records::Tabela* declarada = kvt::records::tabelaPorNome(tabelaCatalogo);
    for (const QString& nome : amostra.fieldNames()) {
        // The declaration wins column by column: a declared column takes the declared spelling and
        // kind, with no size, while an undeclared one in the same table falls through to the
        // catalogue. A name the catalogue lacks gets an empty type and so becomes adVarChar.
        const kvt::records::Coluna* d = declarada ? declarada->coluna(nome) : nullptr;
        if (d) {
            colunas.push_back(ColunaAdo{d->nome, codigoDeclarado(d->tipo, pg), 0, 0});
            continue;
        }
        const Tipo t = catalogo.value(nome.toLower());
        colunas.push_back(codigoCatalogo(nome, t.tipo, t.precisao, t.escala, pg));
    }
    return true;
}

QStringList ChaveDeclarada(const QString& tabela)
{
    const kvt::records::Tabela* t = kvt::records::tabelaPorNome(tabela);
    if (!t) return {};
    QStringList chave;
    for (const QString& k : t->opcoes.chave) {
        const kvt::records::Coluna* c = t->coluna(k);
        // The key takes the spelling of the declared column, matching the names AbreTabela
        // returns; a key name with no such column is kept as written.
        chave << (c ? c->nome : k);
    }
    return chave;
}

}  // namespace kvt::devtools

/*
 * Turns a recordset into an ADO rowset XML document and reads such a document back. The writer
 * puts a schema first, with one AttributeType per column, and then one row element per record
 * whose attributes carry the values. The reader depends on that order: it gathers the columns from
 * the schema, names the recordset's columns when the data element starts, then converts each row
 * by the column types found. Both directions share the namespace constants, and the type names the
 * writer emits have entries in the table the reader looks them up in.
 */
#include "fiscal_reports/rowset_xml.h"

#include "platform/currency.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kvt::fiscal_reports {

using kvt::db::ColumnType;

namespace {

// The reader compares these URIs and not the prefixes, so a document that binds other prefixes to
// them reads the same.
const QString kS = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kDt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRs = QStringLiteral("urn:schemas-microsoft-com:rowset");
// This is "#" followed by the id the writer gives its Schema element; the two must change
// together, since the row elements refer to the schema through it.
const QString kZ = QStringLiteral("#RowsetSchema");
// The system's zero date: no date.
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));

// The attribute name of a column: the name itself when it is an XML name, else "c<n>" with the
// name in rs:name.
QString nomeAtributo(const QString& nome, int n)
{
    // The first character must be a letter or underscore, and a space anywhere disqualifies the
    // name: "Valor Total" as third column becomes "c3", while "Periodo" stays as it is.
    bool valido = !nome.isEmpty() && (nome[0].isLetter() || nome[0] == u'_');
    for (QChar c : nome) valido = valido && (c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.');
    return valido ? nome : QStringLiteral("c%1").arg(n);
}

// Links a dt:type name of the file to the column type used here and to the ADO type number
// reported in tipoAdo.
struct TipoArquivo {
    const char* dt;
    ColumnType tipo;
    int ado;
};
// Types marked Other are recognised but not converted: their values stay text and the column is
// reported through desconhecida. The names the writer emits (int, number, dateTime, string) must
// remain here for its own output to read back typed.
const TipoArquivo kTipos[] = {
    {"int", ColumnType::Integer, 3},      {"i4", ColumnType::Integer, 3},       {"i2", ColumnType::Integer, 2},
    {"string", ColumnType::Text, 202},    {"number", ColumnType::Numeric, 131}, {"dateTime", ColumnType::DateTime, 135},
    {"float", ColumnType::Other, 5},      {"r8", ColumnType::Other, 5},         {"r4", ColumnType::Other, 4},
    {"boolean", ColumnType::Other, 11},   {"i8", ColumnType::Other, 20},        {"time", ColumnType::Other, 134},
    {"date", ColumnType::Other, 133},     {"bin.hex", ColumnType::Other, 128},  {"uuid", ColumnType::Other, 72},
    {"ui1", ColumnType::Other, 17},       {"i1", ColumnType::Other, 16},        {"ui2", ColumnType::Other, 18},
};

// Formats one non-null value in the form LeRowsetXml parses for the same type; the caller leaves
// nulls out beforehand.
QString texto(const kvt::db::Field& f, ColumnType t)
{
    switch (t) {
    case ColumnType::Integer: return QString::number(f.toInt64());
    case ColumnType::Numeric: return f.toCurrency().toPlainString();
    case ColumnType::Date:
    case ColumnType::DateTime: {
        // A field with no valid date and time falls back to its date at midnight, so 5 March 2024
        // is written as 2024-03-05T00:00:00. Fractions of a second are dropped by the format.
        const QDateTime d = f.toDateTime().isValid() ? f.toDateTime() : QDateTime(f.toDate(), QTime(0, 0));
        return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    default: return f.toString();
    }
}

}  // namespace

// Fields are fetched by column name, so rs must carry the names given in colunas, while the order
// of colunas decides the numbering and the attribute order.
QByteArray EscreveRowsetXml(const std::vector<ColunaRowset>& colunas, const kvt::db::Recordset& rs)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1);
    // Declared before the root starts, so all four prefixes land on the root element. The literal
    // "rs:rowbase" below needs the rs prefix to be bound there.
    w.writeNamespace(kS, QStringLiteral("s"));
    w.writeNamespace(kDt, QStringLiteral("dt"));
    w.writeNamespace(kRs, QStringLiteral("rs"));
    w.writeNamespace(kZ, QStringLiteral("z"));
    w.writeStartElement(QStringLiteral("xml"));
    w.writeStartElement(kS, QStringLiteral("Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(kS, QStringLiteral("ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    // Kept parallel to colunas, so the row loop uses exactly the attribute names the schema
    // announced.
    QStringList atributos;
    for (int i = 0; i < int(colunas.size()); ++i) {
        const ColunaRowset& c = colunas[size_t(i)];
        atributos << nomeAtributo(c.nome, i + 1);
        w.writeStartElement(kS, QStringLiteral("AttributeType"));
        w.writeAttribute(QStringLiteral("name"), atributos.back());
        if (atributos.back() != c.nome) w.writeAttribute(kRs, QStringLiteral("name"), c.nome);
        w.writeAttribute(kRs, QStringLiteral("number"), QString::number(i + 1));
        w.writeAttribute(kRs, QStringLiteral("nullable"), QStringLiteral("true"));
        w.writeAttribute(kRs, QStringLiteral("writeunknown"), QStringLiteral("true"));
        w.writeStartElement(kS, QStringLiteral("datatype"));
        switch (c.tipo) {
        case ColumnType::Integer:
            w.writeAttribute(kDt, QStringLiteral("type"), QStringLiteral("int"));
            w.writeAttribute(kDt, QStringLiteral("maxLength"), QStringLiteral("4"));
            w.writeAttribute(kRs, QStringLiteral("precision"), QStringLiteral("10"));
            w.writeAttribute(kRs, QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case ColumnType::Numeric:
            w.writeAttribute(kDt, QStringLiteral("type"), QStringLiteral("number"));
            w.writeAttribute(kRs, QStringLiteral("dbtype"), QStringLiteral("numeric"));
            w.writeAttribute(kDt, QStringLiteral("maxLength"), QStringLiteral("19"));
            w.writeAttribute(kRs, QStringLiteral("scale"), QStringLiteral("4"));
            w.writeAttribute(kRs, QStringLiteral("precision"), QStringLiteral("19"));
            w.writeAttribute(kRs, QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        // Both kinds are declared as dateTime, so a Date column comes back from the reader as
        // DateTime.
        case ColumnType::Date:
        case ColumnType::DateTime:
            w.writeAttribute(kDt, QStringLiteral("type"), QStringLiteral("dateTime"));
            w.writeAttribute(kRs, QStringLiteral("dbtype"), QStringLiteral("timestamp"));
            w.writeAttribute(kDt, QStringLiteral("maxLength"), QStringLiteral("16"));
            w.writeAttribute(kRs, QStringLiteral("scale"), QStringLiteral("0"));
            w.writeAttribute(kRs, QStringLiteral("precision"), QStringLiteral("19"));
            w.writeAttribute(kRs, QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        default:
            w.writeAttribute(kDt, QStringLiteral("type"), QStringLiteral("string"));
            w.writeAttribute(kDt, QStringLiteral("maxLength"), QStringLiteral("255"));
            break;
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEmptyElement(kS, QStringLiteral("extends"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(kRs, QStringLiteral("data"));
    for (int r = 0; r < rs.count(); ++r) {
        // The empty element stays open for attributes until the next element is written, which is
        // why the values can follow it.
        w.writeEmptyElement(kZ, QStringLiteral("row"));
        for (int i = 0; i < int(colunas.size()); ++i) {
            const kvt::db::Field f = rs.at(r, colunas[size_t(i)].nome);
            // A null is expressed by leaving the attribute out; the reader turns a missing
            // attribute back into a null.
            if (!f.isNull()) w.writeAttribute(atributos[i], texto(f, colunas[size_t(i)].tipo));
        }
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Walks the start elements at whatever depth they occur and acts on three of them; the others are
// simply entered, which is how the walk reaches the columns inside the schema and the rows inside
// the data. On a parse error the rows read so far stay in the result, with ok false.
RowsetXml LeRowsetXml(const QByteArray& xml)
{
    RowsetXml r;
    QXmlStreamReader x(xml);
    QStringList atributos, nomes;
    bool esquema = false;
    while (!x.atEnd()) {
        if (!x.readNextStartElement()) {
            // The root's end is the document's: nothing is read past it.
            if (x.isEndElement() && x.name() == u"xml" && x.namespaceUri().isEmpty()) break;
            // Reached at the end of an inner element, where the walk goes on with its parent's
            // next child, or after a parse error, when atEnd() ends the loop.
            continue;
        }
        const auto a = x.attributes();
        if (x.namespaceUri() == kS && x.name() == u"AttributeType") {
            esquema = true;
            ColunaRowset c;
            atributos << a.value(QStringLiteral("name")).toString();
            // Prefers rs:name, which holds the real column name when the attribute had to be
            // called something like "c3".
            c.nome = a.hasAttribute(kRs, QStringLiteral("name")) ? a.value(kRs, QStringLiteral("name")).toString() : atributos.back();
            while (x.readNextStartElement()) {
                if (x.namespaceUri() == kS && x.name() == u"datatype") {
                    const QString dt = x.attributes().value(kDt, QStringLiteral("type")).toString();
                    // A dt:type missing from the table leaves 0 here and does not touch c.tipo.
                    c.tipoAdo = 0;
                    for (const TipoArquivo& t : kTipos)
                        if (dt == QLatin1String(t.dt)) {
                            c.tipo = t.tipo;
                            c.tipoAdo = t.ado;
                        }
                }
                // Moves past the child's end tag, so the inner loop stops at the end of this
                // AttributeType and not at that of a child.
                x.skipCurrentElement();
            }
            nomes << c.nome;
            r.colunas.push_back(c);
        } else if (x.namespaceUri() == kRs && x.name() == u"data") {
            r.linhas.setColumns(nomes);
            // Runs backwards so that the lowest index is assigned last: with columns 1 and 4 of
            // type Other, desconhecida ends as 1.
            for (int i = int(r.colunas.size()) - 1; i >= 0; --i)
                if (r.colunas[size_t(i)].tipo == ColumnType::Other) r.desconhecida = i;
        } else if (x.namespaceUri() == kZ && x.name() == u"row") {
            // One slot per schema column, null from the start, so values keep their column
            // position when attributes are missing.
            std::vector<QVariant> linha(r.colunas.size());
            for (size_t i = 0; i < r.colunas.size(); ++i) {
                if (!a.hasAttribute(atributos[int(i)])) continue;
                const QString v = a.value(atributos[int(i)]).toString();
                switch (r.colunas[i].tipo) {
                // A number that does not read is kept as its text, for the load to refuse.
                case ColumnType::Integer: {
                    bool ok = false;
                    const qlonglong n = v.toLongLong(&ok);
                    linha[i] = ok ? QVariant(n) : QVariant(v);
                    break;
                }
                case ColumnType::Numeric:
                    if (auto c = kvt::Currency::parse(v)) linha[i] = QVariant::fromValue(*c);
                    else linha[i] = v;
                    break;
                case ColumnType::DateTime: {
                    const QDateTime d = QDateTime::fromString(v, Qt::ISODate);
                    // An unreadable date is left null, unlike a number, and so is the zero date:
                    // 1899-12-30T00:00:00 gives no value.
                    if (d.isValid() && d != kDataZero) linha[i] = d;
                    break;
                }
                default: linha[i] = v; break;
                }
            }
            r.linhas.addRow(std::move(linha));
            x.skipCurrentElement();
        }
    }
    // A parse error takes precedence over the missing schema, which is reported when no
    // AttributeType was met; ok follows from an empty erro.
    if (x.hasError()) r.erro = x.errorString();
    else if (!esquema) r.erro = QStringLiteral("sem esquema");
    r.ok = r.erro.isEmpty();
    return r;
}

}  // namespace kvt::fiscal_reports

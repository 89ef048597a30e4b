/*
 * Turns the rows of an exchange file into INSERT statements and loads them into a table, all or
 * nothing. CarregaTabela first tests every field against its column's kind, then narrows the rows
 * to one company if asked; a refusal at either point returns with recusa filled before the
 * transaction opens. Within the transaction come the clearing, the batches of rows and, on
 * PostgreSQL, the counters. The names, the placeholders and the bound values all follow the order
 * of colunas, which the small functions here rely on.
 */
#include "fiscal_reports/carga_tabela.h"

#include "records/schema.h"

#include <algorithm>
#include <cmath>

namespace kvt::fiscal_reports {

using kvt::Currency;
using kvt::db::ColumnType;

// A quote inside the name is doubled, so it cannot end the identifier early: a"b becomes "a""b".
QString NomeEntreAspas(const QString& nome) { return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString ColunaDeclarada(const QString& tabela, const QString& fisica)
{
    if (const kvt::records::Tabela* t = kvt::records::tabelaPorNome(tabela))
        if (const kvt::records::Coluna* c = t->coluna(fisica)) return c->nome;
    return fisica;
}

bool TabelaImportavel(const QString& tabela)
{
    static const QStringList kDoSistema = {
        QStringLiteral("Usuario"),     QStringLiteral("Menu"),          QStringLiteral("Programa"),
        QStringLiteral("LiberacaoDigitacao"), QStringLiteral("Parametro"), QStringLiteral("Configuracao"),
        QStringLiteral("ConfiguracaoInicial"), QStringLiteral("Configuracao_Pesquisa"), QStringLiteral("Auditoria"),
        QStringLiteral("Operacao_Auditoria"), QStringLiteral("Empresas"), QStringLiteral("Grupo_Empresa")};
    const QString nome = tabela.trimmed();
    if (nome.isEmpty() || kDoSistema.contains(nome, Qt::CaseInsensitive)) return false;
    // A copy of a table (the LMC set) is that table.
    const kvt::records::Tabela* t = kvt::records::tabelaPorNome(nome);
    // A table without a declaration passes, since only the names in the list above are refused.
    return !t || !kDoSistema.contains(t->nome, Qt::CaseInsensitive);
}

// With both counts at zero the text is empty, so it can be appended to a message without a test.
QString TextoRegistrosRecusados(const CargaTabela& carga)
{
    QString texto;
    if (carga.existentes > 0)
        texto += u'\n' + QString::number(carga.existentes) +
                 (carga.existentes == 1 ? QStringLiteral(" registro já existente não foi gravado.")
                                        : QStringLiteral(" registros já existentes não foram gravados."));
    if (carga.outraEmpresa > 0)
        texto += u'\n' + QString::number(carga.outraEmpresa) +
                 (carga.outraEmpresa == 1 ? QStringLiteral(" registro de outra empresa não foi gravado.")
                                          : QStringLiteral(" registros de outra empresa não foram gravados."));
    return texto;
}

// With 12 columns a statement takes 75 rows, which makes 900 values. The outer max keeps one row
// per statement for a table of more than 900 columns, and the inner one avoids a division by zero
// when there are no columns.
int LinhasPorInsert(int colunas) { return std::max(1, 900 / std::max(1, colunas)); }

// Two columns and three rows end in VALUES (?,?),(?,?),(?,?), so the values must be bound row
// after row, linhas times the number of columns.
QString InsertLinhas(const QString& tabela, const QStringList& colunas, int linhas)
{
    QStringList nomes;
    for (const QString& c : colunas) nomes << NomeEntreAspas(c);
    const QString uma = u'(' + QStringList(colunas.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO ") + NomeEntreAspas(tabela) + QStringLiteral(" (") + nomes.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES ") + QStringList(linhas, uma).join(u',');
}

kvt::db::Param ValorCampo(const kvt::db::Field& f, ColumnType t)
{
    // Null is settled before the type is looked at, so an empty field stays null instead of
    // becoming a zero or an empty text.
    if (f.isNull()) return nullptr;
    switch (t) {
    case ColumnType::Integer: return static_cast<long long>(f.toInt64());
    case ColumnType::Numeric: return f.toCurrency();
    case ColumnType::Double: return f.toDouble();
    case ColumnType::Date: return f.toDate();
    case ColumnType::DateTime: return f.toDateTime();
    case ColumnType::Time: return f.toTime();
    case ColumnType::Text:
    case ColumnType::Other: break;
    }
    return f.toString();
}

// Appends to out without clearing it, so one call per row builds the value list of a many-row
// insert. tipos must hold an entry for each index, as it is read at the same position.
void ValoresLinha(const kvt::db::Recordset& rs, int linha, const std::vector<int>& indices,
                  const std::vector<ColumnType>& tipos, kvt::db::Params& out)
{
    for (size_t k = 0; k < indices.size(); ++k) out.push_back(ValorCampo(rs.at(linha, indices[k]), tipos[k]));
}

namespace {

// Whether a field the file holds as text is a number of its column's kind ("abc", "12x" and a key
// "7abc" are none); a field of any other kind, or null, is its own value.
bool NumeroDaColuna(const kvt::db::Field& f, ColumnType t)
{
    if (f.isNull() || f.variant().typeId() != QMetaType::QString) return true;
    const QString v = f.variant().toString().trimmed();
    switch (t) {
    case ColumnType::Integer: {
        bool ok = false;
        v.toLongLong(&ok);
        // Blank text is no number here, nor is "12.5": either one in an Integer column refuses the
        // file.
        return ok;
    }
    case ColumnType::Numeric: return Currency::parse(v).has_value();
    case ColumnType::Double: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && std::isfinite(d);
    }
    default: return true;
    }
}

}  // namespace

CargaTabela CarregaTabela(kvt::db::cConexao& con, const QString& tabela, const QStringList& colunas,
                          const std::vector<ColumnType>& tipos, const kvt::db::Recordset& todas,
                          const std::function<bool()>& limpa, std::optional<int> empresa)
{
    CargaTabela carga;
    const QString nadaFeito = QStringLiteral(": nada foi apagado nem gravado.");
    // This runs over the whole file before the company filter, so a bad number in another
    // company's row refuses the load too. The message counts records from 1.
    for (int r = 0; r < todas.count(); ++r)
        for (int k = 0; k < int(colunas.size()) && k < int(tipos.size()); ++k)
            if (!NumeroDaColuna(todas.at(r, k), tipos[size_t(k)])) {
                carga.recusa = QStringLiteral("O registro %1 do arquivo não tem um número no campo %2 (\"%3\")")
                                   .arg(r + 1)
                                   .arg(ColunaDeclarada(tabela, colunas[k]), todas.at(r, k).toString()) +
                               nadaFeito;
                return carga;
            }
    // Only the company's own rows.
    kvt::db::Recordset daEmpresa;
    if (empresa) {
        int indice = -1;
        for (int k = 0; indice < 0 && k < int(colunas.size()); ++k)
            if (colunas[k].compare(kColunaEmpresa, Qt::CaseInsensitive) == 0) indice = k;
        daEmpresa.setColumns(colunas);
        for (int r = 0; r < todas.count(); ++r) {
            const kvt::db::Field f = indice >= 0 ? todas.at(r, indice) : kvt::db::Field();
            // A row with a null company counts as another company's. For company 1, rows of
            // companies 1, 2 and null give one row kept and outraEmpresa at 2.
            if (indice < 0 || f.isNull() || f.toInt64() != *empresa) {
                ++carga.outraEmpresa;
                continue;
            }
            std::vector<QVariant> linha;
            for (int c = 0; c < int(colunas.size()); ++c) linha.push_back(todas.at(r, c).variant());
            daEmpresa.addRow(std::move(linha));
        }
        // Without a clearing, a file lacking the column is not refused: no row is left to insert,
        // and the load ends normally with every row counted in outraEmpresa.
        if (limpa && indice < 0) {
            carga.recusa = QStringLiteral("O arquivo não tem o campo ") + kColunaEmpresa + nadaFeito;
            return carga;
        }
        if (limpa && daEmpresa.count() == 0) {
            carga.recusa = QStringLiteral("O arquivo não tem nenhum registro da empresa %1").arg(*empresa) + nadaFeito;
            return carga;
        }
    }
    const kvt::db::Recordset& rs = empresa ? daEmpresa : todas;
    std::vector<int> indices;
    for (int k = 0; k < int(colunas.size()); ++k) indices.push_back(k);
    bool ok = false;
    kvt::db::Transacao t(con);
    ok = t.aberta();
    // The clearing must come before the inserts, or the old rows would still hold the keys of
    // those that replace them.
    if (ok && limpa) ok = limpa();
    const int lote = LinhasPorInsert(int(colunas.size()));
    // With 12 columns and 160 rows the batches are 75, 75 and 10.
    for (int r = 0; ok && r < rs.count(); r += lote) {
        const int n = std::min(lote, rs.count() - r);
        kvt::db::Params valores;
        for (int k = 0; k < n; ++k) ValoresLinha(rs, r + k, indices, tipos, valores);
        bool chaveExistente = false;
        {
            // The block ends passo before the row-by-row attempt opens its own, and the error
            // number is read while it is still open.
            kvt::db::Passo passo(con);
            if (con.ExecutaSQL(InsertLinhas(tabela, colunas, n), valores) == n) continue;
            chaveExistente = con.lastErrorNumber() == 3022;
        }
        if (!chaveExistente) {
            ok = false;
            break;
        }
        // Row by row, so only the rows whose key exists stay out.
        const QString uma = InsertLinhas(tabela, colunas, 1);
        // A batch of 75 with two keys already in the table writes 73 rows and adds 2 to
        // existentes. A key repeated within the file ends the same way: its first row goes in and
        // the second is counted.
        for (int k = 0; ok && k < n; ++k) {
            kvt::db::Params linha;
            ValoresLinha(rs, r + k, indices, tipos, linha);
            kvt::db::Passo passo(con);
            if (con.ExecutaSQL(uma, linha) == 1) continue;
            if (con.lastErrorNumber() == 3022) ++carga.existentes;
            else ok = false;
        }
    }
    // PostgreSQL's counters do not see rows written with their numbers: moved past the highest.
    if (ok && con.isPostgres())
        for (size_t k = 0; ok && k < tipos.size(); ++k) {
            if (tipos[k] != ColumnType::Integer) continue;
            const QString seq = con.ExecutaEscalar(QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"), {tabela, colunas[k]}).toString();
            // An integer column that owns no sequence gives null here, read as empty text, and is
            // passed over.
            if (seq.isEmpty()) continue;
            // The false makes the value given the next one handed out: a highest number of 41
            // leads to 42, and an empty table to 1. A failure here fails the whole load.
            ok = !con.AbreRecordset(QStringLiteral("SELECT setval(?, COALESCE(MAX(%1), 0) + 1, false) FROM %2")
                                        .arg(NomeEntreAspas(colunas[k]), NomeEntreAspas(tabela)),
                                    {seq})
                      .failed();
        }
    // Confirma is reached only if every step went well, and ok is true only once it succeeds. The
    // counts are kept even when the load fails, so read ok before them.
    carga.ok = ok && t.Confirma();
    return carga;
}

}  // namespace kvt::fiscal_reports

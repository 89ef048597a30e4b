/*
 * Finds and copies the rows of one table of a record class that another of its tables lacks, with
 * SQL built from the class's declaration. Counting, earliest date and copy share condicaoNovas, so
 * they agree on which rows are new. TransfereNovas and DataTransferencia sit on top of them with
 * the declared table as origin, so the record must be pointed at one of its copies: an origin
 * equal to its own table is refused.
 */
#include "records/copia_tabela.h"

#include <QStringList>

namespace kvt::records {

namespace {

// Column names may hold spaces, as in Codigo do Produto, and need the brackets to parse.
QString colchetes(const QString& nome) { return u'[' + nome + u']'; }

// "FROM [origem] o WHERE o.Empresa = ? AND o.[Data] >= ? AND NOT EXISTS (the key in the target)"
QString condicaoNovas(const Registro& r, const QString& origem, const QString& colunaData, const QStringList& identidade,
                      const QString& filtro)
{
    QStringList chave;
    // Each identity column becomes one equality: Empresa and Data give d.[Empresa] = o.[Empresa]
    // AND d.[Data] = o.[Data].
    for (const QString& c : identidade.isEmpty() ? r.definicao().opcoes.chave : identidade)
        chave << QStringLiteral("d.") + colchetes(c) + QStringLiteral(" = o.") + colchetes(c);
    // Callers bind exactly two values, the company and then the start date. The filter is appended
    // as plain SQL, so it can't bring placeholders of its own.
    return QStringLiteral(" FROM ") + colchetes(origem) + QStringLiteral(" o WHERE o.Empresa = ? AND o.") +
           colchetes(colunaData) + QStringLiteral(" >= ? AND NOT EXISTS (SELECT 1 FROM ") + colchetes(r.Tabela()) +
           QStringLiteral(" d WHERE ") + chave.join(QStringLiteral(" AND ")) + u')' +
           (filtro.isEmpty() ? QString() : QStringLiteral(" AND ") + filtro);
}

}  // namespace

// Table names are joined into the SQL text, not bound, so this check limits the origin to names
// the class declares.
bool TabelaDaClasse(const Registro& r, const QString& nome)
{
    if (nome.compare(r.definicao().nome, Qt::CaseInsensitive) == 0) return true;
    for (const QString& c : r.definicao().opcoes.copias)
        if (nome.compare(c, Qt::CaseInsensitive) == 0) return true;
    return false;
}

int ContaLinhasNovas(const Registro& r, const QString& origem, const QString& colunaData, int empresa,
                     const QDate& desde, const QStringList& identidade, const QString& filtro)
{
    // A refused origin gives 0, the same answer as having nothing new; only CopiaLinhasNovas
    // reports the refusal apart, as -1.
    if (!TabelaDaClasse(r, origem) || origem.compare(r.Tabela(), Qt::CaseInsensitive) == 0) return 0;
    const db::Field f = r.conexao().ExecutaEscalar(
        QStringLiteral("SELECT COUNT(*)") + condicaoNovas(r, origem, colunaData, identidade, filtro), {empresa, desde});
    return f.toInt();
}

QDate PrimeiraDataNova(const Registro& r, const QString& origem, const QString& colunaData, int empresa,
                       const QDate& desde, const QStringList& identidade, const QString& filtro)
{
    if (!TabelaDaClasse(r, origem) || origem.compare(r.Tabela(), Qt::CaseInsensitive) == 0) return {};
    const db::Field f = r.conexao().ExecutaEscalar(QStringLiteral("SELECT MIN(o.") + colchetes(colunaData) + u')' +
                                                       condicaoNovas(r, origem, colunaData, identidade, filtro),
                                                   {empresa, desde});
    // MIN over no rows yields NULL, which becomes the invalid date DataTransferencia tests for.
    return f.isNull() ? QDate() : f.toDate();
}

int CopiaLinhasNovas(const Registro& r, const QString& origem, const QString& colunaData, int empresa,
                     const QDate& desde, const QStringList& identidade, const QString& filtro)
{
    if (!TabelaDaClasse(r, origem) || origem.compare(r.Tabela(), Qt::CaseInsensitive) == 0) return -1;
    QStringList destino, fonte;
    // Both lists grow in the same loop, so each target column lines up with its source whatever
    // the physical column order of the two tables.
    for (const Coluna& c : r.definicao().colunas) {
        destino << colchetes(c.nome);
        fonte << QStringLiteral("o.") + colchetes(c.nome);
    }
    return r.conexao().ExecutaSQL(QStringLiteral("INSERT INTO ") + colchetes(r.Tabela()) + QStringLiteral(" (") +
                                      destino.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                                      fonte.join(QStringLiteral(", ")) + condicaoNovas(r, origem, colunaData, identidade, filtro),
                                  {empresa, desde});
}

QDate UltimaDataOuInicio(const Registro& r, const QString& colunaData, int empresa)
{
    const db::Field f = r.conexao().ExecutaEscalar(QStringLiteral("SELECT MAX(") + colchetes(colunaData) +
                                                       QStringLiteral(") FROM ") + colchetes(r.Tabela()) +
                                                       QStringLiteral(" WHERE Empresa = ?"),
                                                   {empresa});
    const QDate d = f.isNull() ? QDate() : f.toDate();
    return d.isValid() ? d : QDate(1900, 1, 1);
}

namespace {
// Lower bound of a transfer; rows dated before it are not picked up.
const QDate kDesdeSempre(1900, 1, 1);
}  // namespace

bool TransfereNovas(const Registro& r, const QString& colunaData, int empresa, bool somenteVerifica, const QString& filtro)
{
    const QString origem = r.definicao().nome;
    if (somenteVerifica) return ContaLinhasNovas(r, origem, colunaData, empresa, kDesdeSempre, {}, filtro) > 0;
    // Copying zero rows is a success here, whereas the check above answers false when nothing is
    // new.
    return CopiaLinhasNovas(r, origem, colunaData, empresa, kDesdeSempre, {}, filtro) >= 0;
}

QDate DataTransferencia(const Registro& r, const QString& colunaData, int empresa, const QString& filtro)
{
    const QDate primeira = PrimeiraDataNova(r, r.definicao().nome, colunaData, empresa, kDesdeSempre, {}, filtro);
    // With the set filled up to 10 March and a missing row dated 5 March, the answer is 5 March;
    // once that row is copied it is 10 March.
    return primeira.isValid() ? primeira : UltimaDataOuInicio(r, colunaData, empresa);
}

}  // namespace kvt::records

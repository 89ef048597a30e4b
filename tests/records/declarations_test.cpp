// The table declarations of the system: each one well formed (names, key, indexes, properties),
// each table storing and reading back a row of every declared type, and the finds that the record
// classes write by hand.

#include "support/fixtures.h"
#include "records/cAuditoria.h"
#include "records/cBomba.h"
#include "records/cCartaoAbastecimento.h"
#include "records/cCliente.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cConfiguracaoInicial.h"
#include "records/cConfiguracaoPesquisa.h"
#include "records/cEmpresa.h"
#include "records/cFuncionario.h"
#include "records/cGrupo.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cMenu.h"
#include "records/cOperacaoAuditoria.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "records/cPrograma.h"
#include "records/cTanqueCombustivel.h"
#include "records/cUsuario.h"
#include "records/cVencimento.h"
#include "records/schema.h"

#include <gtest/gtest.h>
#include <QSet>

using kvt::Currency;
using kvt::records::Coluna;
using kvt::records::Tabela;
using kvt::records::Tipo;
using namespace kvt::test;

namespace {

// Checks the table declarations in two ways. The first tests walk the whole registry without a
// database and verify names, keys, scopes and indexes, so a new table is covered as soon as it is
// registered. The later ones use the test database: a row of sample values is written and read
// back through each record class listed, and the hand-written finds are run against small sets of
// rows. Those finds share one rule, that a search which fails leaves the record as it was.
std::string nome(const Tabela* t) { return t->nome.toStdString(); }

TEST(Declarations, TableNamesAreUniqueAndNotEmpty)
{
    QSet<QString> vistos;
    // With an empty registry the loop would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(kvt::records::todasTabelas().empty());
    for (const Tabela* t : kvt::records::todasTabelas()) {
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->nome.trimmed().isEmpty());
        EXPECT_FALSE(t->colunas.empty()) << nome(t);
        // A declaration can stand for several physical tables, its own name and its copies. The
        // set of seen names spans the whole loop, so a copy may not reuse the name of another
        // table either, and each name in upper case must lead back to this same declaration.
        QStringList fisicas{t->nome};
        fisicas << t->opcoes.copias;
        for (const QString& f : fisicas) {
            EXPECT_FALSE(vistos.contains(f.toLower())) << "table declared twice: " << f.toStdString();
            vistos.insert(f.toLower());
            EXPECT_EQ(kvt::records::tabelaPorNome(f.toUpper()), t) << f.toStdString();
        }
    }
}

TEST(Declarations, ColumnsAndPropertiesAreUnique)
{
    for (const Tabela* t : kvt::records::todasTabelas()) {
        // Fresh sets for each table: two tables may share a column name, but within one table
        // names that differ only in case count as the same.
        QSet<QString> colunas, propriedades;
        int contadores = 0;
        for (const Coluna& c : t->colunas) {
            EXPECT_FALSE(c.nome.trimmed().isEmpty()) << nome(t);
            EXPECT_EQ(c.nome, c.nome.trimmed()) << nome(t) << ": blanks around " << c.nome.toStdString();
            // Statements put column names between square brackets, so a bracket inside a name
            // would break the quoting.
            EXPECT_FALSE(c.nome.contains(u'[') || c.nome.contains(u']')) << nome(t);
            EXPECT_FALSE(colunas.contains(c.nome.toLower())) << nome(t) << ": column twice " << c.nome.toStdString();
            colunas.insert(c.nome.toLower());
            const QString p = QString::fromLatin1(c.propriedade);
            EXPECT_FALSE(propriedades.contains(p.toLower())) << nome(t) << ": property twice " << c.propriedade;
            propriedades.insert(p.toLower());
            EXPECT_GE(c.versao, 1) << nome(t) << "." << c.nome.toStdString();
            EXPECT_NE(c.ler, nullptr);
            EXPECT_NE(c.gravar, nullptr);
            if (c.tipo == Tipo::Contador) ++contadores;
        }
        EXPECT_LE(contadores, 1) << nome(t);
    }
}

TEST(Declarations, KeyScopeNameAndIndexesNameDeclaredColumns)
{
    for (const Tabela* t : kvt::records::todasTabelas()) {
        const auto& o = t->opcoes;
        // Fatal, unlike most checks here: a table without a key makes the remaining checks on keys
        // and scopes pointless.
        ASSERT_FALSE(o.chave.isEmpty()) << nome(t) << " has no key";
        QSet<QString> naChave;
        for (const QString& k : o.chave) {
            EXPECT_NE(t->coluna(k), nullptr) << nome(t) << ": key column " << k.toStdString();
            EXPECT_FALSE(naChave.contains(k.toLower())) << nome(t);
            naChave.insert(k.toLower());
        }
        // A counter is handed out by the database, so it can only be the whole key.
        for (const Coluna& c : t->colunas) {
            if (c.tipo == Tipo::Contador) {
                EXPECT_EQ(o.chave, QStringList{c.nome}) << nome(t);
            }
        }
        // The scope must be the leading columns of the key in the same order. With a key of
        // Empresa, Codigo a scope of Empresa passes and a scope of Codigo fails. The length is
        // asserted first because the loop indexes the key by the scope's positions.
        const QStringList escopo = t->escopo();
        ASSERT_LE(escopo.size(), o.chave.size()) << nome(t);
        for (int i = 0; i < escopo.size(); ++i)
            EXPECT_EQ(escopo[i].toLower(), o.chave[i].toLower()) << nome(t) << ": scope is not a key prefix";
        if (!o.colunaNome.isEmpty()) {
            EXPECT_NE(t->coluna(o.colunaNome), nullptr) << nome(t) << ": name column " << o.colunaNome.toStdString();
        }
        // Index names need to be unique only within their table, so the set starts again for each
        // one.
        QSet<QString> indices;
        for (const auto& i : o.indices) {
            EXPECT_FALSE(i.nome.isEmpty()) << nome(t);
            EXPECT_FALSE(indices.contains(i.nome.toLower())) << nome(t) << ": index twice " << i.nome.toStdString();
            indices.insert(i.nome.toLower());
            EXPECT_FALSE(i.colunas.isEmpty()) << nome(t) << "." << i.nome.toStdString();
            for (const QString& c : i.colunas)
                EXPECT_NE(t->coluna(c), nullptr) << nome(t) << "." << i.nome.toStdString() << ": " << c.toStdString();
        }
    }
}

// The defaults the program writes for a new company are set property by property in declaration
// order, so the positions of the configuration's columns are part of its contract.
TEST(Declarations, ConfigurationKeepsItsDeclarationOrder)
{
    const Tabela& t = cConfiguracao::declaracao();
    ASSERT_EQ(t.colunas.size(), 49u);
    // Positions count from 1, hence the subtraction when the vector is indexed. A column inserted
    // after position 5 would push Opcao6 to 7 and shift all that follow, so both the size and
    // these anchors would fail. Properties missing from the list are pinned only by their
    // neighbours.
    const std::vector<std::pair<int, const char*>> posicoes{
        {1, "Empresa"}, {2, "QuantidadePeriodos"}, {3, "QuantidadeBicos"}, {4, "Opcao4"},
        {5, "ValorCustoDuplicata"}, {6, "Opcao6"}, {21, "Opcao21"}, {22, "OpcoesSistema"},
        {23, "MensagemCobranca"}, {24, "QuantidadeIlhas"}, {25, "CupomComplementarAutomatico"},
        {26, "HoraEncerrante1"}, {33, "HoraEncerrante8"}, {34, "ReducaoZAutomatica"}, {35, "ModoTef"},
        {38, "PermiteAlterarAbertura"}, {40, "AtualizaEstoque"}, {41, "NomePeriodo"}, {43, "Opcao43"},
        {44, "InverteAberturaEncerrante"}, {45, "SolicitaSenhaCupom"}, {46, "ImprimeNotaAbastecimento"},
        {47, "ValidaEstoque"}, {48, "ValidaSubEstoque"}, {49, "NumeroDuplicata"}};
    for (const auto& [pos, prop] : posicoes)
        EXPECT_STREQ(t.colunas[size_t(pos - 1)].propriedade, prop) << "position " << pos;
    // The sixteen columns from Opcao6 to Opcao21 are all currency; a change of type in one of them
    // would not show in the names above.
    for (int pos = 6; pos <= 21; ++pos) EXPECT_EQ(t.colunas[size_t(pos - 1)].tipo, Tipo::Moeda) << pos;
}

// A value of each type that differs from the type's empty value; `semente` varies the key.
kvt::db::Field amostra(Tipo tipo, int semente)
{
    switch (tipo) {
    case Tipo::Inteiro:
    case Tipo::Longo: return kvt::db::Field(QVariant(semente * 7 + 3));
    // The exception among the samples: the database hands out the number, so zero goes in and the
    // record holds the real one after the insert.
    case Tipo::Contador: return kvt::db::Field(QVariant(0));
    // The apostrophe and the accent show whether the value survives quoting and encoding; the memo
    // below adds line breaks and double quotes.
    case Tipo::Texto: return kvt::db::Field(QVariant(QStringLiteral("D'ÁVILA %1").arg(semente)));
    case Tipo::Memo: return kvt::db::Field(QVariant(QStringLiteral("linha 1\r\nlinha \"2\" %1").arg(semente)));
    // Money is given as text with four decimals, so no digit is lost in a binary fraction. The
    // double below is 0.25, which binary holds exactly, so its text reads back the same.
    case Tipo::Moeda: return kvt::db::Field(QVariant(QStringLiteral("1234.5678")));
    case Tipo::Duplo: return kvt::db::Field(QVariant(0.25));
    case Tipo::Data: return kvt::db::Field(QVariant(QDate(2024, 2, 29)));
    case Tipo::DataHora: return kvt::db::Field(QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))));
    case Tipo::Hora: return kvt::db::Field(QVariant(QTime(7, 5, 9)));
    case Tipo::Logico: return kvt::db::Field(QVariant(true));
    }
    // Reached only by a type without a case above; it yields an empty field.
    return {};
}

// Fills every declared column with a sample, inserts the row, then loads it into a second object
// that knows only the key and compares all columns by their displayed text. The columns come from
// the declaration, so one added there is tested without a change here. A fatal failure ends the
// run for this table alone, and the trace names it.
template <class C>
void idaEVolta()
{
    SCOPED_TRACE(C::declaracao().nome.toStdString());
    C gravado;
    for (const Coluna& c : C::declaracao().colunas) gravado.setValor(c.nome, amostra(c.tipo, 1));
    ASSERT_TRUE(gravado.Incluir()) << gConexao->lastError().toStdString();

    C lido;
    for (const QString& k : C::declaracao().opcoes.chave) {
        // The key is read after the insert, so a counter already has its number. A money value is
        // turned into text first, the same form in which the sample gave it.
        const kvt::db::Param v = gravado.valor(k);
        lido.setValor(k, kvt::db::Field(v.kind() == kvt::db::Param::Kind::Money
                                            ? QVariant(v.value().value<Currency>().toString())
                                            : v.value()));
    }
    ASSERT_TRUE(lido.LocalizarCodigo());
    for (const Coluna& c : C::declaracao().colunas)
        EXPECT_EQ(lido.valor(c.nome).display(), gravado.valor(c.nome).display()) << c.nome.toStdString();
}

class DeclaredTables : public KvtDbTest {};

TEST_F(DeclaredTables, EveryTableStoresAndReadsBackARow)
{
    // Unlike the registry loops above, this list is kept by hand: a new record class is stored and
    // read back only once it has a line here.
    idaEVolta<cEmpresa>();
    idaEVolta<cUsuario>();
    idaEVolta<cPrograma>();
    idaEVolta<cMenu>();
    idaEVolta<cOperacaoAuditoria>();
    idaEVolta<cAuditoria>();
    idaEVolta<cConfiguracao>();
    idaEVolta<cConfiguracaoInicial>();
    idaEVolta<cLiberacaoDigitacao>();
    idaEVolta<cParametro>();
    idaEVolta<cVencimento>();
    idaEVolta<cGrupo>();
    idaEVolta<cProduto>();
    idaEVolta<cCombustivel>();
    idaEVolta<cTanqueCombustivel>();
    idaEVolta<cBomba>();
    idaEVolta<cFuncionario>();
    idaEVolta<cCartaoAbastecimento>();
    idaEVolta<cCliente>();
    idaEVolta<cConfiguracaoPesquisa>();
}

class ProgramCatalogue : public KvtDbTest {
protected:
    void add(int codigo, const char* tipo, const char* menu, const char* interno)
    {
        cPrograma p;
        p.Codigo = codigo;
        p.Tipo = QString::fromUtf8(tipo);
        p.NomeParaMenu = QString::fromUtf8(menu);
        p.NomeInterno = QString::fromUtf8(interno);
        ASSERT_TRUE(p.Incluir()) << db->lastError().toStdString();
    }
    // The rows overlap on purpose: the caption Clientes stands under CA and RE, so a search by
    // caption alone would be ambiguous, and one internal name is listed under both MO and CO.
    void SetUp() override
    {
        add(1, "MO", "Cupom Fiscal", "movimento_cupom_fiscal");
        add(2, "CA", "Clientes", "CadastroCliente");
        add(3, "RE", "Clientes", "lst_cliente");
        add(4, "RE", "Relação d'Água", "lst_agua");
        add(5, "CO", "Cupom Fiscal", "movimento_cupom_fiscal");
    }
};

TEST_F(ProgramCatalogue, FindsTheProgramOfACaptionUnderItsMenuType)
{
    cPrograma p;
    ASSERT_TRUE(p.LocalizarTipoNome(QStringLiteral("RE"), QStringLiteral("Clientes")));
    EXPECT_EQ(p.NomeInterno, QStringLiteral("lst_cliente"));
    EXPECT_EQ(p.Codigo, 3);
    ASSERT_TRUE(p.LocalizarTipoNome(QStringLiteral("CA"), QStringLiteral("Clientes")));
    EXPECT_EQ(p.NomeInterno, QStringLiteral("CadastroCliente"));
    // A caption with a quote is a bound value, not part of the text.
    ASSERT_TRUE(p.LocalizarTipoNome(QStringLiteral("RE"), QStringLiteral("Relação d'Água")));
    EXPECT_EQ(p.NomeInterno, QStringLiteral("lst_agua"));
}

TEST_F(ProgramCatalogue, ACaptionOfAnotherTypeOrUnknownIsNotFoundAndLeavesTheRecord)
{
    cPrograma p;
    ASSERT_TRUE(p.LocalizarTipoNome(QStringLiteral("MO"), QStringLiteral("Cupom Fiscal")));
    EXPECT_FALSE(p.LocalizarTipoNome(QStringLiteral("GR"), QStringLiteral("Clientes")));
    // Bound as a value, this caption is compared as a whole, quotes included, and equals no row.
    // In the statement's text its OR would have become part of the condition.
    EXPECT_FALSE(p.LocalizarTipoNome(QStringLiteral("RE"), QStringLiteral("Clientes' OR '1'='1")));
    EXPECT_FALSE(p.LocalizarTipoNome(QString(), QString()));
    // Three misses later the record still holds the program found first, so a caller can go on
    // using it after a failed search.
    EXPECT_EQ(p.Codigo, 1);
    EXPECT_EQ(p.NomeInterno, QStringLiteral("movimento_cupom_fiscal"));
}

TEST_F(ProgramCatalogue, FindsTheCatalogueEntryOfAProgramName)
{
    cPrograma p;
    ASSERT_TRUE(p.LocalizarNomeInterno(QStringLiteral("lst_cliente")));
    EXPECT_EQ(p.Tipo, QStringLiteral("RE"));
    EXPECT_EQ(p.NomeParaMenu, QStringLiteral("Clientes"));
    // Listed under two types: the lowest code answers, on every engine.
    ASSERT_TRUE(p.LocalizarNomeInterno(QStringLiteral("movimento_cupom_fiscal")));
    EXPECT_EQ(p.Codigo, 1);
    EXPECT_EQ(p.Tipo, QStringLiteral("MO"));
    EXPECT_FALSE(p.LocalizarNomeInterno(QStringLiteral("nao_existe")));
    EXPECT_EQ(p.Codigo, 1);
}

class Badges : public KvtDbTest {
protected:
    void add(int empresa, const char* cartao, int funcionario)
    {
        cCartaoAbastecimento c;
        c.Empresa = empresa;
        c.Cartao = QString::fromLatin1(cartao);
        c.CodigoFuncionario = funcionario;
        ASSERT_TRUE(c.Incluir()) << db->lastError().toStdString();
    }
    // The same badge number is issued in two companies to different employees, 10 and 20, so a
    // find that ignored the company could return the wrong one.
    void SetUp() override
    {
        add(1, "0000ABCDEF123456", 10);
        add(2, "0000ABCDEF123456", 20);
        add(1, "9999000011112222", 11);
    }
};

TEST_F(Badges, FindsTheBadgeOfTheCompany)
{
    cCartaoAbastecimento c;
    ASSERT_TRUE(c.LocalizarCartao(1, QStringLiteral("0000ABCDEF123456")));
    EXPECT_EQ(c.Empresa, 1);
    EXPECT_EQ(c.CodigoFuncionario, 10);
    ASSERT_TRUE(c.LocalizarCartao(2, QStringLiteral("0000ABCDEF123456")));
    EXPECT_EQ(c.CodigoFuncionario, 20);
    ASSERT_TRUE(c.LocalizarFuncionario(1, 11));
    EXPECT_EQ(c.Cartao, QStringLiteral("9999000011112222"));
}

TEST_F(Badges, ABadgeOfAnotherCompanyOrUnknownIsNotFound)
{
    cCartaoAbastecimento c;
    // This first find loads known values into the record; the last two checks compare against them
    // after four misses.
    ASSERT_TRUE(c.LocalizarCartao(1, QStringLiteral("9999000011112222")));
    // Before the first company is read the badge is looked up for company 0.
    EXPECT_FALSE(c.LocalizarCartao(0, QStringLiteral("0000ABCDEF123456")));
    EXPECT_FALSE(c.LocalizarCartao(2, QStringLiteral("9999000011112222")));
    // One character shorter than the stored badge as well as in lower case, so it must miss
    // whether or not the engine tells case apart. A prefix is not enough to match.
    EXPECT_FALSE(c.LocalizarCartao(1, QStringLiteral("0000abcdef12345")));
    EXPECT_FALSE(c.LocalizarFuncionario(2, 10));
    EXPECT_EQ(c.Cartao, QStringLiteral("9999000011112222"));
    EXPECT_EQ(c.CodigoFuncionario, 11);
}

}  // namespace

// The record engine over small tables declared here: finds, moves inside the company, insert,
// change and delete; the counter column; the _LMC copy; and the schema growing without losing rows.

#include "fixtures.h"
#include "records/registro.h"
#include "records/schema.h"

#include <gtest/gtest.h>

using kvt::Currency;
using namespace kvt::test;

#define KVT_COLUNAS_cTesteItem(X)                   \
    X(Empresa, Inteiro, "Empresa", 1)               \
    X(Codigo, Inteiro, "Codigo", 1)                 \
    X(Nome, Texto, "Nome", 1)                       \
    X(ValorUnitario, Moeda, "Valor Unitario", 1)    \
    X(DataCadastro, Data, "Data de Cadastro", 1)    \
    X(Ativo, Logico, "Ativo", 1)

class cTesteItem : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTesteItem, KVT_COLUNAS_cTesteItem)
};
KVT_TABELA(cTesteItem, "Teste_Item", KVT_COLUNAS_cTesteItem, .chave = {"Empresa", "Codigo"},
           .colunaNome = "Nome", .indices = {{"idNome", {"Empresa", "Nome"}}}, .copias = {"Teste_Item_LMC"})

#define KVT_COLUNAS_cTesteLog(X)          \
    X(Numero, Contador, "Numero", 1)      \
    X(Texto, Memo, "Texto", 1)

class cTesteLog : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTesteLog, KVT_COLUNAS_cTesteLog)
};
KVT_TABELA(cTesteLog, "Teste_Log", KVT_COLUNAS_cTesteLog, .chave = {"Numero"})

// Version 2 of the item table: one column and one index more.
#define KVT_COLUNAS_cTesteItem2(X)                  \
    KVT_COLUNAS_cTesteItem(X)                       \
    X(Observacao, Texto, "Observação do Item", 2)

class cTesteItem2 : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTesteItem2, KVT_COLUNAS_cTesteItem2)
};
KVT_TABELA(cTesteItem2, "Teste_Item", KVT_COLUNAS_cTesteItem2, .chave = {"Empresa", "Codigo"},
           .colunaNome = "Nome",
           .indices = {{"idNome", {"Empresa", "Nome"}}, {"idData", {"Empresa", "Data de Cadastro"}}},
           .copias = {"Teste_Item_LMC"})

namespace {

class Engine : public KvtTest {
protected:
    void SetUp() override
    {
        QStringList erros;
        ASSERT_TRUE(kvt::records::atualizaEsquema(db.con(), {&cTesteItem::declaracao(), &cTesteLog::declaracao()}, &erros))
            << erros.join(u'\n').toStdString();
    }
    void add(int empresa, int codigo, const char* nome)
    {
        cTesteItem i;
        i.Empresa = empresa;
        i.Codigo = codigo;
        i.Nome = QString::fromUtf8(nome);
        i.ValorUnitario = Currency::fromRaw(codigo * 12345);
        i.DataCadastro = QDate(2024, 1, codigo % 28 + 1);
        i.Ativo = codigo % 2 == 1;
        ASSERT_TRUE(i.Incluir()) << db->lastError().toStdString();
    }
    FreshDatabase db{false};
};

TEST_F(Engine, InsertFindChangeDelete)
{
    add(1, 10, "GASOLINA");
    cTesteItem i;
    ASSERT_TRUE(i.LocalizarCodigo(1, 10));
    EXPECT_EQ(i.Nome, QStringLiteral("GASOLINA"));
    EXPECT_EQ(i.ValorUnitario, Currency::fromRaw(123450));
    EXPECT_EQ(i.DataCadastro, QDate(2024, 1, 11));
    EXPECT_FALSE(i.Ativo);

    i.Nome = QStringLiteral("GASOLINA ADITIVADA");
    i.DataCadastro = QDate();  // the zero date
    i.Ativo = true;
    ASSERT_TRUE(i.Alterar());
    cTesteItem j;
    ASSERT_TRUE(j.LocalizarCodigo(1, 10));
    EXPECT_EQ(j.Nome, QStringLiteral("GASOLINA ADITIVADA"));
    EXPECT_FALSE(j.DataCadastro.isValid());
    EXPECT_TRUE(j.Ativo);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Teste_Item WHERE [Data de Cadastro] IS NULL")).toInt(), 1);

    EXPECT_FALSE(j.LocalizarCodigo(1, 11));
    EXPECT_FALSE(j.LocalizarCodigo(2, 10));
    EXPECT_FALSE(j.Alterar(1, 99));  // no such row: nothing written
    EXPECT_FALSE(j.Excluir(1, 99));

    cTesteItem dup;
    dup.Empresa = 1;
    dup.Codigo = 10;
    EXPECT_FALSE(dup.Incluir());
    EXPECT_EQ(db->lastErrorNumber(), 3022);

    ASSERT_TRUE(j.Excluir(1, 10));
    EXPECT_FALSE(j.LocalizarCodigo(1, 10));
}

TEST_F(Engine, MovesWalkTheKeyInsideTheCompany)
{
    add(1, 5, "E");
    add(1, 2, "B");
    add(1, 9, "I");
    add(2, 1, "OUTRA");
    add(2, 7, "OUTRA 7");
    cTesteItem i;
    ASSERT_TRUE(i.LocalizarPrimeiro(1));
    EXPECT_EQ(i.Codigo, 2);
    ASSERT_TRUE(i.LocalizarProximo());
    EXPECT_EQ(i.Codigo, 5);
    ASSERT_TRUE(i.LocalizarProximo());
    EXPECT_EQ(i.Codigo, 9);
    EXPECT_FALSE(i.LocalizarProximo());  // company 2 is not reached
    ASSERT_TRUE(i.LocalizarUltimo(1));
    EXPECT_EQ(i.Codigo, 9);
    ASSERT_TRUE(i.LocalizarAnterior());
    EXPECT_EQ(i.Codigo, 5);
    ASSERT_TRUE(i.LocalizarAnterior(1, 5));
    EXPECT_EQ(i.Codigo, 2);
    EXPECT_FALSE(i.LocalizarAnterior());
    ASSERT_TRUE(i.LocalizarProximo(2, 1));
    EXPECT_EQ(i.Codigo, 7);
    EXPECT_FALSE(i.LocalizarPrimeiro(3));

    ASSERT_TRUE(i.LocalizarNome(2, "OUTRA 7"));
    EXPECT_EQ(i.Codigo, 7);
    EXPECT_FALSE(i.LocalizarNome(1, "OUTRA 7"));
}

TEST_F(Engine, CounterIsHandedOutByTheDatabase)
{
    cTesteLog a, b;
    a.Texto = QStringLiteral("primeiro");
    b.Texto = QStringLiteral("segundo");
    ASSERT_TRUE(a.Incluir()) << db->lastError().toStdString();
    ASSERT_TRUE(b.Incluir());
    EXPECT_GT(a.Numero, 0);
    EXPECT_EQ(b.Numero, a.Numero + 1);
    cTesteLog c;
    ASSERT_TRUE(c.LocalizarCodigo(b.Numero));
    EXPECT_EQ(c.Texto, QStringLiteral("segundo"));
    ASSERT_TRUE(c.LocalizarPrimeiro());
    EXPECT_EQ(c.Numero, a.Numero);
}

TEST_F(Engine, TheClassServesItsCopyTable)
{
    add(1, 1, "CAIXA");
    cTesteItem lmc;
    lmc.setTabela(QStringLiteral("Teste_Item_LMC"));
    EXPECT_FALSE(lmc.LocalizarCodigo(1, 1));
    lmc.Empresa = 1;
    lmc.Codigo = 1;
    lmc.Nome = QStringLiteral("LMC");
    ASSERT_TRUE(lmc.Incluir());
    cTesteItem caixa;
    ASSERT_TRUE(caixa.LocalizarCodigo(1, 1));
    EXPECT_EQ(caixa.Nome, QStringLiteral("CAIXA"));
}

TEST_F(Engine, SchemaGrowsWithoutLosingRows)
{
    add(1, 1, "ANTES");
    QStringList erros;
    ASSERT_TRUE(kvt::records::atualizaEsquema(db.con(), {&cTesteItem2::declaracao()}, &erros))
        << erros.join(u'\n').toStdString();
    EXPECT_TRUE(db->columns(QStringLiteral("Teste_Item")).contains(QStringLiteral("observação do item")));
    EXPECT_TRUE(db->columns(QStringLiteral("teste_item_lmc")).contains(QStringLiteral("observação do item")));
    cTesteItem2 i;
    ASSERT_TRUE(i.LocalizarCodigo(1, 1));
    EXPECT_EQ(i.Nome, QStringLiteral("ANTES"));
    EXPECT_TRUE(i.Observacao.isEmpty());
    i.Observacao = QStringLiteral("depois");
    ASSERT_TRUE(i.Alterar());
    // Running it again changes nothing and fails nothing.
    ASSERT_TRUE(kvt::records::atualizaEsquema(db.con(), {&cTesteItem2::declaracao()}, &erros));
    ASSERT_TRUE(i.LocalizarCodigo(1, 1));
    EXPECT_EQ(i.Observacao, QStringLiteral("depois"));
}

TEST_F(Engine, RecordReadsFromARecordsetAndClears)
{
    add(1, 3, "TRES");
    auto rs = db->AbreRecordset(QStringLiteral("SELECT Nome, Codigo, [Valor Unitario] FROM Teste_Item"));
    cTesteItem i;
    i.carregar(rs);
    EXPECT_EQ(i.Codigo, 3);
    EXPECT_EQ(i.ValorUnitario, Currency::fromRaw(3 * 12345));
    i.Limpar();
    EXPECT_EQ(i.Codigo, 0);
    EXPECT_TRUE(i.Nome.isEmpty());
    EXPECT_FALSE(i.DataCadastro.isValid());
}

// A walk that reads ahead answers as one that seeks every row. Both walk the same data side by
// side; the script's words: P e / U e first / last of company e, > and < the moves, > e:c and
// < e:c the moves from a key given, K e:c a key written into the members without a find, + e:c and
// - e:c a row inserted or deleted by the walker's connection, A a change of the row held.
TEST_F(Engine, ReadAheadWalkAnswersAsTheSeekWalk)
{
    struct Caso {
        const char* nome;
        const char* roteiro;
    };
    const Caso casos[] = {
        {"forwards to the end of the company", "P 1 > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > >"},
        {"backwards to the start", "U 1 < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < < <"},
        {"past both ends and back", "P 2 > > > > > < < < < < < > >"},
        {"direction changes inside a window", "P 1 > > > < < > > > > > > > > > > > > > > > > > > < > < > >"},
        {"empty company and one of one row", "P 3 > < P 4 > > < <"},
        {"moves from a key given", "> 1:0 > > > < 1:60 < < > 2:0 > > > < 2:99 < <"},
        {"key written without a find", "P 1 > > > K 1:20 > > > K 2:0 > > > K 1:58 > >"},
        {"walker inserts ahead and behind", "P 1 > > > + 1:7 + 1:9 > > > > + 1:1 < < < < < > > > > > + 1:99 > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > > >"},
        {"walker deletes ahead and the row held", "P 1 > > > > - 1:10 - 1:12 > > > - 1:14 > > < < < - 1:16 < > > > > >"},
        {"walker changes the row held", "P 1 > > A > > A < < A > > > > > > > > > > > > > > > > > > > > > > >"},
        {"another company inserted at the border", "U 1 > + 2:1 + 1:200 > > < < < U 2 > + 3:0 > >"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db->ExecutaSQL(QStringLiteral("DELETE FROM Teste_Item"));
        for (int c = 2; c <= 80; c += 2) add(1, c, "UM");
        for (int c : {3, 5, 50}) add(2, c, "DOIS");
        add(4, 1, "QUATRO");

        cTesteItem antecipa, busca, escrita;
        busca.setLeituraAntecipada(false);
        ASSERT_TRUE(antecipa.leituraAntecipada());
        const QStringList palavras = QString::fromLatin1(caso.roteiro).split(u' ', Qt::SkipEmptyParts);
        for (int k = 0; k < palavras.size(); ++k) {
            const QString w = palavras[k];
            auto chave = [&](int& e, int& c) {
                const QStringList partes = palavras[++k].split(u':');
                e = partes[0].toInt();
                c = partes.value(1).toInt();
            };
            const bool temChave = k + 1 < palavras.size() && palavras[k + 1].contains(u':');
            bool a = false, b = false;
            int e = 0, c = 0;
            if (w == u"P" || w == u"U") {
                e = palavras[++k].toInt();
                a = w == u"P" ? antecipa.LocalizarPrimeiro(e) : antecipa.LocalizarUltimo(e);
                b = w == u"P" ? busca.LocalizarPrimeiro(e) : busca.LocalizarUltimo(e);
            } else if ((w == u">" || w == u"<") && temChave) {
                chave(e, c);
                a = w == u">" ? antecipa.LocalizarProximo(e, c) : antecipa.LocalizarAnterior(e, c);
                b = w == u">" ? busca.LocalizarProximo(e, c) : busca.LocalizarAnterior(e, c);
            } else if (w == u">" || w == u"<") {
                a = w == u">" ? antecipa.LocalizarProximo() : antecipa.LocalizarAnterior();
                b = w == u">" ? busca.LocalizarProximo() : busca.LocalizarAnterior();
            } else if (w == u"K") {
                chave(e, c);
                antecipa.Empresa = busca.Empresa = e;
                antecipa.Codigo = busca.Codigo = c;
                continue;
            } else if (w == u"+" || w == u"-") {
                chave(e, c);
                if (w == u"+") {
                    add(e, c, "NOVO");
                } else {
                    ASSERT_TRUE(escrita.Excluir(e, c));
                }
                continue;
            } else if (w == u"A") {
                antecipa.Nome = QStringLiteral("ALTERADO %1").arg(k);
                ASSERT_TRUE(antecipa.Alterar());
                busca.Nome = antecipa.Nome;
                continue;
            } else {
                FAIL() << "unknown word " << w.toStdString();
            }
            ASSERT_EQ(a, b) << "word " << k << " " << w.toStdString();
            ASSERT_EQ(antecipa.Empresa, busca.Empresa) << "word " << k;
            ASSERT_EQ(antecipa.Codigo, busca.Codigo) << "word " << k;
            ASSERT_EQ(antecipa.Nome, busca.Nome) << "word " << k;
            ASSERT_EQ(antecipa.ValorUnitario, busca.ValorUnitario) << "word " << k;
        }
    }
}

// What a walk and a posting cost, in statements.
TEST_F(Engine, AWalkCostsAFewRangeReadsAndAPostingItsRows)
{
    for (int c = 1; c <= 300; ++c) add(1, c, "ITEM");
    add(2, 1, "OUTRA");
    cTesteItem i;
    db->resetStatementCount();
    ASSERT_TRUE(i.LocalizarPrimeiro(1));
    int linhas = 1;
    while (i.LocalizarProximo()) ++linhas;
    EXPECT_EQ(linhas, 300);
    // The find, windows of 1, 16, 32, 64 and 128 rows, and one of up to 256 that reads the last 58
    // and the end.
    EXPECT_EQ(db->statementCount(), 7);
    EXPECT_FALSE(i.LocalizarProximo());
    EXPECT_EQ(db->statementCount(), 7) << "the end is known from the last window";

    cTesteItem busca;
    busca.setLeituraAntecipada(false);
    db->resetStatementCount();
    ASSERT_TRUE(busca.LocalizarPrimeiro(1));
    while (busca.LocalizarProximo()) {
    }
    EXPECT_EQ(db->statementCount(), 301);

    db->resetStatementCount();
    {
        kvt::db::Transacao t(db.con());
        for (int c = 1; c <= 50; ++c) {
            cTesteItem novo;
            novo.Empresa = 3;
            novo.Codigo = c;
            ASSERT_TRUE(novo.Incluir());
        }
        ASSERT_TRUE(t.Confirma());
    }
    EXPECT_EQ(db->statementCount(), 52) << "the rows, BEGIN and COMMIT";
}

// Every declared table of the system, built on an empty database, matches its declaration.
TEST(Schema, CatalogueMatchesTheDeclarations)
{
    DriveRoot root;
    FreshDatabase db(false);
    QStringList erros;
    ASSERT_TRUE(kvt::records::atualizaEsquema(db.con(), &erros)) << erros.join(u'\n').toStdString();
    for (const kvt::records::Tabela* t : kvt::records::todasTabelas()) {
        QStringList fisicas{t->nome};
        fisicas << t->opcoes.copias;
        for (const QString& f : fisicas) {
            QStringList esperadas;
            for (const auto& c : t->colunas) esperadas << c.nome.toLower();
            QStringList reais = db->columns(f);
            esperadas.sort();
            reais.sort();
            EXPECT_EQ(reais, esperadas) << f.toStdString();
        }
    }
}

}  // namespace

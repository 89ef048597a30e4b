// The class texts and the naming and type rules of the code generator, compared byte for byte
// with the files a developer receives.

#include "devtools/gerador_classe.h"
#include "support/golden.h"

#include <gtest/gtest.h>

using namespace kvt::devtools;

namespace {

// Precision and scale default to 0; the cases below give them only for adNumeric columns, where
// they decide the type word.
ColunaAdo col(const char* nome, int tipo, int precisao = 0, int escala = 0)
{
    return ColunaAdo{QString::fromUtf8(nome), tipo, precisao, escala};
}

// Movimento_Teste: Empresa, Data de Emissao and Valor, keyed by Empresa and Data de Emissao.
ModeloClasse movimentoTeste(OpcoesGerador o = {})
{
    // The key's type words are fixed here from o.vbNet. Changing m.opcoes afterwards does not
    // touch m.chave, which some tests below rely on. The check is an EXPECT because ASSERT macros
    // return without a value and do not compile in a function that returns one.
    ModeloClasse m;
    m.tabela = QStringLiteral("Movimento_Teste");
    m.colunas = {col("Empresa", adInteger), col("Data de Emissao", adDBTimeStamp), col("Valor", adCurrency)};
    m.opcoes = o;
    EXPECT_TRUE(PreparaChavePrimaria({QStringLiteral("Empresa"), QStringLiteral("Data de Emissao")}, m.colunas,
                                     o.vbNet, m.chave));
    return m;
}

// The lines go through TextoArquivo first, so the comparison is on the bytes of the finished file
// and not on the list of lines.
bool golden(const char* nome, const QStringList& linhas)
{
    return kvt::test::matchesGolden(QString::fromLatin1(nome), TextoArquivo(linhas));
}

TEST(GeradorClasse, MovimentoTesteInEveryStyle)
{
    EXPECT_TRUE(golden("movimento_teste_primeiro_estilo.txt", GeraClasse(movimentoTeste())));
    // Designated initialisers leave the other options at their defaults; they must be named in the
    // order in which OpcoesGerador declares them.
    EXPECT_TRUE(golden("movimento_teste_vbnet.txt", GeraClasse(movimentoTeste({.vbNet = true}))));
    EXPECT_TRUE(golden("movimento_teste_aspnet.txt", GeraClasse(movimentoTeste({.vbNet = true, .aspNet = true}))));
    EXPECT_TRUE(golden("movimento_teste_vbnet2010.txt", GeraClasse(movimentoTeste({.vbNet2010 = true}))));
    // Both .NET boxes ticked: the 2010 text.
    // (the "VB.Net" box still gives the key its words).
    const ModeloClasse ambos = movimentoTeste({.vbNet = true, .vbNet2010 = true});
    // The copy keeps the key made with vbNet on and loses only the option. Building the model anew
    // with vbNet off would word the key differently, Empresa as "Long" instead of "Integer", and
    // the two texts would no longer be comparable.
    ModeloClasse so2010 = ambos;
    so2010.opcoes.vbNet = false;
    EXPECT_EQ(GeraClasse(ambos), GeraClasse(so2010));

    const QStringList primeiro = GeraClasse(movimentoTeste());
    // The parameters come from the key: adInteger gives Long, adDBTimeStamp gives Date, and "Data
    // de Emissao" drops its spaces and "de" to become pDataEmissao.
    EXPECT_TRUE(primeiro.contains(QStringLiteral("Public Function LocalizarCodigo(ByVal pEmpresa As Long, ByVal pDataEmissao As Date) As Boolean")));
    // The SQL side keeps the real column name in brackets, the member takes the shortened name,
    // and a date value is wrapped in preparaData.
    EXPECT_TRUE(primeiro.contains(QStringLiteral("    xCondicao = xCondicao & \" AND [Data de Emissao] > \" & preparaData(mDataEmissao)")));
}

TEST(GeradorClasse, QuebraCamposAndSmallTables)
{
    ModeloClasse doze;
    doze.tabela = QStringLiteral("Doze_Colunas");
    // Width 2 with a '0' fill gives C01 to C12, so the names have equal length and the line breaks
    // depend on the number of columns alone.
    for (int i = 1; i <= 12; ++i) doze.colunas.push_back(ColunaAdo{QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), adVarChar});
    PreparaChavePrimaria({QStringLiteral("C01")}, doze.colunas, false, doze.chave);
    // The options are untouched here, so this golden file also fixes the default of 5 columns, the
    // number the screen shows in txt_quebra_campo.
    EXPECT_TRUE(golden("quebra_campos_5.txt", GeraPrimeiroEstilo(doze)));
    doze.opcoes.quebraCampos = QStringLiteral("0");
    EXPECT_TRUE(golden("quebra_campos_0.txt", GeraPrimeiroEstilo(doze)));
    // Not a number counts as 0.
    doze.opcoes.quebraCampos = QStringLiteral("x");
    // The same golden file as for "0": text that is no number must give exactly the same bytes.
    EXPECT_TRUE(golden("quebra_campos_0.txt", GeraPrimeiroEstilo(doze)));

    // With one column the first is also the last and is the key as well, so no column is left
    // outside the key and the separators have nothing to separate.
    ModeloClasse uma;
    uma.tabela = QStringLiteral("Uma");
    uma.colunas = {col("Codigo", adSmallInt)};
    PreparaChavePrimaria({QStringLiteral("Codigo")}, uma.colunas, false, uma.chave);
    EXPECT_TRUE(golden("uma_coluna_primeiro_estilo.txt", GeraPrimeiroEstilo(uma)));
    // Only the option changes. The key was made with vbNet off and still says "Integer" for the
    // adSmallInt column, where a key made with it on would say "Short"; the golden file belongs to
    // that combination.
    uma.opcoes.vbNet = true;
    EXPECT_TRUE(golden("uma_coluna_vbnet.txt", GeraEstiloNet(uma)));

    ModeloClasse semChave = movimentoTeste();
    // Clearing the list after the model is built leaves columns and options alone, so the text
    // differs from the keyed one only by what the key contributes.
    semChave.chave.clear();
    EXPECT_TRUE(golden("sem_chave_primeiro_estilo.txt", GeraPrimeiroEstilo(semChave)));
}

TEST(GeradorClasse, NamingRules)
{
    struct Caso {
        const char* nome;
        const char* classe;
        const char* coluna;        // column-name rule
        const char* propriedade;   // .NET property rule
        const char* maiusculas;    // .NET property rule under VB.Net 2010 with Postgre
    };
    // The rules differ in small ways. NomeClasse drops underscores, keeps spaces and shortens each
    // "Movimento" to "Mov", but not "movimento". The column rule drops spaces and " de " or " do
    // ", but only the underscores of "_do_". The property rule removes "_do_" whole. "Da" with a
    // capital stays in all of them.
    const Caso casos[] = {
        {"Movimento_Cupom_Fiscal", "MovCupomFiscal", "MovimentoCupomFiscal", "MovimentoCupomFiscal", "MovimentoCupomFiscal"},
        {"Contas_Pagar", "ContasPagar", "ContasPagar", "ContasPagar", "ContasPagar"},
        {"movimento_x", "movimentox", "movimentox", "movimentox", "MovimentoX"},
        {"Data de Emissao", "Data de Emissao", "DataEmissao", "DataEmissao", "DataEmissao"},
        {"Codigo do Cliente", "Codigo do Cliente", "CodigoCliente", "CodigoCliente", "CodigoCliente"},
        {"Numero_do_Cupom", "NumerodoCupom", "NumerodoCupom", "NumeroCupom", "NumeroCupom"},
        {"Valor Da Nota", "Valor Da Nota", "ValorDaNota", "ValorDaNota", "ValorDaNota"},
        {"Nome_do_Cliente", "NomedoCliente", "NomedoCliente", "NomeCliente", "NomeCliente"},
        {"numero_do_cupom", "numerodocupom", "numerodocupom", "numerocupom", "NumeroCupom"},
        {"valor_total", "valortotal", "valortotal", "valortotal", "ValorTotal"},
        {"MovimentoMovimento", "MovMov", "MovimentoMovimento", "MovimentoMovimento", "MovimentoMovimento"},
    };
    for (const Caso& c : casos) {
        const QString n = QString::fromUtf8(c.nome);
        EXPECT_EQ(NomeClasse(n), QString::fromUtf8(c.classe)) << c.nome;
        EXPECT_EQ(RegraNomeColuna(n), QString::fromUtf8(c.coluna)) << c.nome;
        EXPECT_EQ(PreparaNomePropriedade(n, false), QString::fromUtf8(c.propriedade)) << c.nome;
        // With true, each part between underscores also gets a capital: "numero_do_cupom" becomes
        // "NumeroCupom", while false leaves "numerocupom". Names that already have their capitals
        // come out the same.
        EXPECT_EQ(PreparaNomePropriedade(n, true), QString::fromUtf8(c.maiusculas)) << c.nome;
    }
    EXPECT_EQ(NomeSql(QStringLiteral("Data de Emissao")), u"[Data de Emissao]");
    // An underscore needs no brackets; the space in the name above does.
    EXPECT_EQ(NomeSql(QStringLiteral("Valor_Total")), u"Valor_Total");
}

TEST(GeradorClasse, TypeWordsAndValueFunctions)
{
    struct Caso {
        ColunaAdo c;
        const char* declarado;                 // first style
        const char* chave;                     // key word, "VB.Net" not ticked
        const char* chaveNet;                  // key word, "VB.Net" ticked
        const char* net;                       // .NET word, other option
        const char* netPostgre;                // .NET word, "Postgre"
        const char* funcao;                    // Access and SQL Server kinds
        const char* funcaoPostgre;
    };
    // Precision and scale matter for adNumeric: (10, 2) is STRING, (5, 0) LONG and (3, 0) INTEGER.
    // The comparison respects case, so STRING and String are different answers. An empty text is
    // an expected result too: BuscaTipoNet has no word for (10, 2) under "Postgre".
    const Caso casos[] = {
        {col("n2", adNumeric, 10, 2), "STRING", "String", "String", "STRING", "", "sqlTexto", "sqlValor"},
        {col("n4", adNumeric, 5, 0), "LONG", "Long", "Integer", "Integer", "Short", "sqlTexto", "sqlValor"},
        {col("n3", adNumeric, 3, 0), "INTEGER", "Integer", "Short", "Short", "Short", "sqlTexto", "sqlValor"},
        {col("n39", adNumeric, 39, 0), "LONG", "Long", "Integer", "Integer", "Decimal", "sqlTexto", "sqlValor"},
        {col("s", adSmallInt), "Integer", "Integer", "Short", "Short", "Short", "sqlNumero", "sqlNumero"},
        {col("i", adInteger), "Long", "Long", "Integer", "Integer", "Integer", "sqlNumero", "sqlNumero"},
        {col("b", adBigInt), "String", "String", "String", "Integer", "Integer", "sqlTexto", "sqlNumero"},
        {col("m", adCurrency), "Currency", "Currency", "Decimal", "Decimal", "Decimal", "sqlValor", "sqlValor"},
        {col("d", adDate), "Date", "Date", "Date", "Date", "Date", "sqlTexto", "sqlTexto"},
        {col("t", adDBTimeStamp), "Date", "Date", "Date", "Date", "Date", "sqlData", "sqlData"},
        {col("dd", adDBDate), "String", "String", "String", "Date", "Date", "sqlTexto", "sqlData"},
        {col("l", adBoolean), "Boolean", "String", "String", "Boolean", "Boolean", "sqlBoolean", "sqlBoolean"},
        {col("c", adChar), "String", "String", "String", "String", "String", "sqlTexto", "sqlTexto"},
        {col("v", adVarChar), "String", "String", "String", "String", "String", "sqlTexto", "sqlTexto"},
        {col("w", adVarWChar), "String", "String", "String", "String", "String", "sqlTexto", "sqlTexto"},
    };
    for (const Caso& c : casos) {
        // The checks below do not print the column, so the trace adds its name to a failure.
        SCOPED_TRACE(c.c.nome.toStdString());
        EXPECT_EQ(TipoDeclarado(c.c), QString::fromUtf8(c.declarado));
        EXPECT_EQ(TipoChave(c.c, false), QString::fromUtf8(c.chave));
        EXPECT_EQ(TipoChave(c.c, true), QString::fromUtf8(c.chaveNet));
        EXPECT_EQ(BuscaTipoNet(c.c, false), QString::fromUtf8(c.net));
        EXPECT_EQ(BuscaTipoNet(c.c, true), QString::fromUtf8(c.netPostgre));
        // Access and SQL Server must agree on each function. Under "Postgre" just three types
        // change: adNumeric goes to sqlValor, adBigInt to sqlNumero and adDBDate to sqlData.
        for (TipoBanco banco : {TipoBanco::Access, TipoBanco::SqlServer}) {
            EXPECT_EQ(FuncaoSqlPrimeiroEstilo(c.c, banco), QString::fromUtf8(c.funcao));
            EXPECT_EQ(BuscaFuncaoSql(c.c, {.banco = banco}), QString::fromUtf8(c.funcao));
            EXPECT_EQ(BuscaFuncaoSql(c.c, {.postgre = true, .banco = banco}), QString::fromUtf8(c.funcaoPostgre));
        }
        // The Oracle kind has no value function, "Postgre" or not; another kind only under "Postgre".
        EXPECT_EQ(BuscaFuncaoSql(c.c, {.postgre = true, .banco = TipoBanco::Oracle}), QString());
        EXPECT_EQ(FuncaoSqlPrimeiroEstilo(c.c, TipoBanco::Oracle), QString());
        EXPECT_EQ(BuscaFuncaoSql(c.c, {.banco = TipoBanco::Outro}), QString());
        EXPECT_EQ(BuscaFuncaoSql(c.c, {.postgre = true, .banco = TipoBanco::Outro}), QString::fromUtf8(c.funcaoPostgre));
    }
    // The ASP.Net forms.
    const OpcoesGerador asp{.aspNet = true};
    EXPECT_EQ(BuscaFuncaoSql(col("i", adInteger), asp), u"sqlNumeroSB");
    EXPECT_EQ(BuscaFuncaoSql(col("m", adCurrency), asp), u"sqlValorSB");
    EXPECT_EQ(BuscaFuncaoSql(col("t", adDBTimeStamp), asp), u"sqlDataSB");
    EXPECT_EQ(BuscaFuncaoSql(col("v", adVarChar), asp), u"sqlTextoSB");
    // The boolean form is not the plain name with SB added: sqlBoolean turns into sqlBoleanoSB.
    EXPECT_EQ(BuscaFuncaoSql(col("l", adBoolean), asp), u"sqlBoleanoSB");
}

TEST(GeradorClasse, KeyList)
{
    const std::vector<ColunaAdo> amostra = {col("Empresa", adSmallInt), col("Data de Emissao", adDBTimeStamp),
                                            col("Valor Base", adNumeric, 10, 2)};
    std::vector<ColunaChave> chave;
    ASSERT_TRUE(PreparaChavePrimaria({QStringLiteral("Empresa"), QStringLiteral("Data de Emissao"), QStringLiteral("Valor Base")},
                                     amostra, false, chave));
    ASSERT_EQ(chave.size(), 3u);
    EXPECT_EQ(chave[0].nomeSql, u"Empresa");
    EXPECT_EQ(chave[0].tipo, u"Integer");
    EXPECT_EQ(chave[1].nomeSql, u"[Data de Emissao]");
    EXPECT_EQ(chave[1].propriedade, u"DataEmissao");
    EXPECT_EQ(chave[1].tipo, u"Date");
    EXPECT_EQ(chave[2].tipo, u"String");
    // The same list is passed again and is refilled. With vbNet on, the adSmallInt column Empresa
    // is now "Short" instead of "Integer".
    ASSERT_TRUE(PreparaChavePrimaria({QStringLiteral("Empresa")}, amostra, true, chave));
    EXPECT_EQ(chave[0].tipo, u"Short");

    // A key column missing from the sample keeps its word; no key, or more than 11, leaves the list.
    ASSERT_TRUE(PreparaChavePrimaria({QStringLiteral("Outra")}, amostra, true, chave));
    // Outra has no column in amostra to take a type from. "Short" is the word the call before gave
    // to this position, so the order of the calls matters.
    EXPECT_EQ(chave[0].tipo, u"Short");
    EXPECT_FALSE(PreparaChavePrimaria({}, amostra, true, chave));
    QStringList doze;
    // Twelve entries, one past the limit; each names a column the sample holds, so a missing
    // column is not the reason for the refusal.
    for (int i = 0; i < 12; ++i) doze << QStringLiteral("Empresa");
    EXPECT_FALSE(PreparaChavePrimaria(doze, amostra, true, chave));
    // After both refusals the list still holds Outra, so a caller has to go by the returned bool
    // and not by whether the list is empty.
    EXPECT_EQ(chave.size(), 1u);
    EXPECT_EQ(chave[0].nome, u"Outra");

    // On the Access kind an Access date takes "sqlTexto" while its key condition uses "preparaData(".
    ModeloClasse m;
    m.tabela = QStringLiteral("T");
    m.colunas = {col("Dia", adDate)};
    PreparaChavePrimaria({QStringLiteral("Dia")}, m.colunas, false, m.chave);
    const QStringList l = GeraPrimeiroEstilo(m);
    // The insert takes the member mDia and, as the only column, closes the value list with " )"
    // where other columns are followed by a comma. The condition below takes the parameter pDia.
    EXPECT_TRUE(l.contains(QStringLiteral("    Call sqlTexto(1, mDia, \" )\")")));
    EXPECT_TRUE(l.contains(QStringLiteral("    gSQL = gSQL & \" WHERE Dia = \" & preparaData(pDia)")));
}

}  // namespace

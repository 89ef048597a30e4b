#pragma once
// The class texts of the developer code generator: for one table (its columns with their ADO type
// codes, its primary key) the data-access class of the receiving projects, in the first style (a
// Visual Basic class module over ADO) or the .NET style (VB.Net, ASP.Net, VB.Net 2010). Text only;
// this program never compiles or runs it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace kvt::devtools {

// ADO data type codes the naming and type rules test.
enum AdoTipo : int {
    adSmallInt = 2, adInteger = 3, adDouble = 5, adCurrency = 6, adDate = 7, adBoolean = 11,
    adBigInt = 20, adChar = 129, adNumeric = 131, adDBDate = 133, adDBTime = 134,
    adDBTimeStamp = 135, adVarChar = 200, adLongVarChar = 201, adVarWChar = 202,
};

// A column of the table sample.
struct ColunaAdo {
    QString nome;
    int tipo = adVarChar;
    int precisao = 0;
    int escala = 0;
};

// A column of the primary key.
struct ColunaChave {
    QString nome;
    QString nomeSql;
    QString propriedade;   // by the column-name rule
    QString tipo;          // key type word
};

// The database kind the program itself runs on (decides the value function names).
enum class TipoBanco { Access, SqlServer, Oracle, Outro };

struct OpcoesGerador {
    bool vbNet = false;
    bool vbNet2010 = false;
    bool aspNet = false;
    bool postgre = false;                 // the "Postgre" option is chosen
    TipoBanco banco = TipoBanco::Access;
    QString quebraCampos = QStringLiteral("5");
    QString quebraVariaveis = QStringLiteral("1");
};

// Names.
QString NomeClasse(const QString& tabela);            // "Movimento" -> "Mov", "_" dropped
QString NomeSql(const QString& coluna);               // [..] when it holds a blank
QString RegraNomeColuna(const QString& coluna);       // " da ", " de ", " do ", blanks, "_" dropped
QString PreparaNomePropriedade(const QString& coluna, bool maiusculas);

// Type words and value functions.
QString TipoDeclarado(const ColunaAdo& c);            // first style
QString TipoChave(const ColunaAdo& c, bool vbNet);
QString BuscaTipoNet(const ColunaAdo& c, bool postgre);
QString FuncaoSqlPrimeiroEstilo(const ColunaAdo& c, TipoBanco banco);
QString BuscaFuncaoSql(const ColunaAdo& c, const OpcoesGerador& o);

// The key list from the key columns of the table's own declaration and the sample: false (the
// list left as it was) when there is no key or more than 11 columns. A key column absent from the
// sample keeps the type word it had.
bool PreparaChavePrimaria(const QStringList& colunasChave, const std::vector<ColunaAdo>& amostra,
                          bool vbNet, std::vector<ColunaChave>& chave);

// Everything a writer reads.
struct ModeloClasse {
    QString tabela;
    std::vector<ColunaAdo> colunas;
    std::vector<ColunaChave> chave;
    OpcoesGerador opcoes;
};

// The lines of the whole class text, writers in their order: the .NET style when "VB.Net" or
// "VB.Net 2010" is ticked, the first style otherwise.
QStringList GeraClasse(const ModeloClasse& m);
QStringList GeraPrimeiroEstilo(const ModeloClasse& m);
QStringList GeraEstiloNet(const ModeloClasse& m);

// The generated file's bytes: Windows-1252, each line ended by CR LF.
QByteArray TextoArquivo(const QStringList& linhas);

}  // namespace kvt::devtools

/*
 * Builds the source text of a Visual Basic data-access class for one table, as a list of lines; it
 * opens no connection and runs no SQL itself. GeraClasse picks between an older VB style and a
 * .NET style, and each step appends to the same list, so the order of calls is the order of the
 * text. In the generated class, a search method sets a condition, a prepare routine joins it to
 * the SELECT, Localizar runs it and AtribuiValor copies the record into the properties. The naming
 * and type helpers are shared by several steps, so changing one changes each place in the
 * generated text where that name or type occurs. TextoArquivo finally turns the lines into bytes
 * for the file.
 */
#include "devtools/gerador_classe.h"

#include "platform/codec.h"

namespace kvt::devtools {

namespace {

// The quote character of the generated VB. A generated literal is opened by one Q and closed by
// another, often added by a different expression or function, so moving one means checking its
// partner.
const QString Q = QStringLiteral("\"");

// Tests whether a connecting word, with its separators on both sides, starts at position i. The
// match is case-sensitive and needs all four characters: in "Data da Venda" it holds at i = 4 and
// nowhere else. Near the end of the name mid() returns fewer than four characters, so nothing
// matches and no bounds check is needed.
bool palavraLigacao(const QString& nome, int i, bool comSublinhado)
{
    const QString quatro = nome.mid(i, 4);
    for (const char* p : {" da ", " de ", " do "})
        if (quatro == QLatin1String(p)) return true;
    if (comSublinhado)
        for (const char* p : {"_da_", "_de_", "_do_"})
            if (quatro == QLatin1String(p)) return true;
    return false;
}

// "Quebra Campos" and "Quebra Variáveis" read as numbers; empty or not a number is 0.
int numero(const QString& texto)
{
    // toInt sets ok to false for text such as "3x" or an empty box. Negative numbers pass through
    // unchanged, so the callers must cope with them.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Finds a column by its exact name, case included. The pointer refers into the vector that was
// passed in, so it holds only while that vector is not changed; null means the name is not there.
const ColunaAdo* colunaDe(const std::vector<ColunaAdo>& colunas, const QString& nome)
{
    for (const ColunaAdo& c : colunas)
        if (c.nome == nome) return &c;
    return nullptr;
}

// The value written after a key comparison of the update and delete methods.
QString valorChave(const ModeloClasse& m, const ColunaChave& k)
{
    const ColunaAdo* c = colunaDe(m.colunas, k.nome);
    // A key column that is not in the column list is treated as an integer, so its parameter is
    // written bare, as in pCodigo. The decision here rests on the ADO type, while valorBusca
    // decides by the type word stored in the key.
    const int tipo = c ? c->tipo : adInteger;
    if (tipo == adDBTimeStamp || tipo == adDate) return QStringLiteral("preparaData(p") + k.propriedade + u')';
    if (tipo == adChar || tipo == adVarChar) return QStringLiteral("preparaTexto(p") + k.propriedade + u')';
    return QStringLiteral("p") + k.propriedade;
}

// The value of a search condition, by the key type word: p/m + property, wrapped for dates and texts.
QString valorBusca(const ColunaChave& k, const QString& prefixo)
{
    // The words compared here are the exact spellings that TipoChave returns. Any other word
    // leaves the value unwrapped, so a new spelling in TipoChave would silently drop the
    // preparaData or preparaTexto call.
    if (k.tipo == u"Date") return QStringLiteral("preparaData(") + prefixo + k.propriedade + u')';
    if (k.tipo == u"String") return QStringLiteral("preparaTexto(") + prefixo + k.propriedade + u')';
    return prefixo + k.propriedade;
}

// Builds the VB parameter list from the key, in key order, for example "ByVal pEmpresa As Integer,
// ByVal pCodigo As Long". An empty key gives an empty list. The p prefix has to match the one used
// by valorChave and by the search conditions.
QString parametros(const ModeloClasse& m)
{
    QStringList p;
    for (const ColunaChave& k : m.chave) p << QStringLiteral("ByVal p") + k.propriedade + QStringLiteral(" As ") + k.tipo;
    return p.join(QStringLiteral(", "));
}

// The values index the method name table in GeraMetodoBusca, so the order of both must stay the
// same.
enum class Busca { Codigo, Anterior, Primeiro, Proximo, Ultimo };

// The condition lines of a search method; `recuo` is the indentation of the style.
void condicoes(QStringList& l, const ModeloClasse& m, Busca b, const QString& recuo)
{
    bool primeira = true;
    for (const ColunaChave& k : m.chave) {
        // The first key column assigns xCondicao and the later ones append to it, which gives one
        // VB statement per column. The literal opened here stays open until the switch below adds
        // the column, the operator and the closing quote, for example: xCondicao = " WHERE Codigo
        // = " & pCodigo.
        QString linha = recuo + (primeira ? QStringLiteral("xCondicao = ") + Q + QStringLiteral(" WHERE ")
                                          : QStringLiteral("xCondicao = xCondicao & ") + Q + QStringLiteral(" AND "));
        primeira = false;
        const bool empresa = k.nome == u"Empresa";
        switch (b) {
        case Busca::Codigo:
            linha += k.nomeSql + QStringLiteral(" = ") + Q + QStringLiteral(" & ") + valorBusca(k, QStringLiteral("p"));
            break;
        case Busca::Ultimo:
            // Empresa is compared with the bare parameter whatever its type word is, while the
            // other key columns go through valorBusca and may be wrapped. Unlike the lookup by
            // code, this search is later ordered, so the record taken is the one at the end of the
            // order.
            linha += k.nomeSql + QStringLiteral(" = ") + Q + QStringLiteral(" & ") +
                     (empresa ? QStringLiteral("p") + k.propriedade : valorBusca(k, QStringLiteral("p")));
            break;
        case Busca::Anterior:
        case Busca::Primeiro:
        case Busca::Proximo: {
            // Empresa is held equal to the object's current value, so moving between records stays
            // inside the same Empresa. With Empresa 1 and Codigo 10 loaded, the next record is
            // sought with Empresa = 1 AND Codigo > 10.
            if (empresa) {
                linha += k.nomeSql + QStringLiteral(" = ") + Q + QStringLiteral(" & m") + k.propriedade;
            } else {
                // The comparison is strict, so the loaded record itself is not found again.
                // Primeiro and Proximo both get the greater-than form; only Anterior looks
                // downwards.
                const QString op = b == Busca::Anterior ? QStringLiteral(" < ") : QStringLiteral(" > ");
                linha += k.nomeSql + op + Q + QStringLiteral(" & ") + valorBusca(k, QStringLiteral("m"));
            }
            break;
        }
        }
        l << linha;
    }
}

// Gives every key column the same direction, for example "ORDER BY Empresa DESC, Codigo DESC". The
// direction has to suit the operator written by condicoes, because the search keeps only the first
// row.
QString ordem(const ModeloClasse& m, const QString& sentido)
{
    QString o = QStringLiteral("ORDER BY");
    bool primeira = true;
    for (const ColunaChave& k : m.chave) {
        if (!primeira) o += u',';
        primeira = false;
        o += u' ' + k.nomeSql + u' ' + sentido;
    }
    return o;
}

// The text must begin with the six letters of SELECT and nothing before them: the generated code
// cuts gSQL after its sixth character to insert the TOP clause.
QString listaSelect(const ModeloClasse& m)
{
    QString s = QStringLiteral("SELECT");
    bool primeira = true;
    for (const ColunaAdo& c : m.colunas) {
        if (!primeira) s += u',';
        primeira = false;
        s += u' ' + NomeSql(c.nome);
    }
    return s;
}

// The insert column list, broken every "Quebra Campos" columns.
void listaInsert(QStringList& l, const ModeloClasse& m, const QString& inicio, const QString& continuacao,
                 const QString& fechaQuebra, const QString& fim)
{
    // The break comes before a column once the line already holds that many. With 3 and seven
    // columns the lines carry 3, 3 and 1 columns. With 0 the test holds at the very first column,
    // so the opening text stands alone on its line and all columns follow on the next one; a
    // negative number gives no break.
    const int quebra = numero(m.opcoes.quebraCampos);
    QString linha = inicio;
    int contador = 0;
    for (const ColunaAdo& c : m.colunas) {
        if (contador == quebra) {
            // The comma after the last column of the line stays inside the literal, so the next
            // line can start directly with a column name.
            l << linha + fechaQuebra;
            linha = continuacao;
            contador = 0;
        }
        linha += NomeSql(c.nome) + QStringLiteral(", ");
        ++contador;
    }
    // Each column is added with a trailing comma and blank, so the last pair has to go before the
    // closing text. The test keeps the opening text whole when there are no columns.
    if (linha.endsWith(QStringLiteral(", "))) linha.chop(2);
    l << linha + fim;
}

// Value lines: one complete call per column, "Quebra Variáveis" calls to a line (at least one).
void linhasValor(QStringList& l, const QStringList& chamadas, const QString& recuo, const QString& separador,
                 const ModeloClasse& m)
{
    // A step of zero or less would keep the loop below from advancing, so at least one call goes
    // on each line. With 2 and five calls the lines hold 2, 2 and 1; mid() accepts a last group
    // that is too short.
    const int porLinha = qMax(1, numero(m.opcoes.quebraVariaveis));
    for (int i = 0; i < chamadas.size(); i += porLinha)
        l << recuo + chamadas.mid(i, porLinha).join(separador);
}

// ---- First style ----

void GeraDeclaracao(QStringList& l, const ModeloClasse& m, const QString& n)
{
    // Option Explicit and the module variables must stand above the first procedure in a VB
    // module, so this step runs before all the others of the first style.
    l << QStringLiteral("Option Explicit") << QString();
    for (const ColunaAdo& c : m.colunas)
        l << QStringLiteral("Private m") + RegraNomeColuna(c.nome) + QStringLiteral(" As ") + TipoDeclarado(c);
    l << QString() << QStringLiteral("Private rs") + n + QStringLiteral(" As New adodb.Recordset");
}

// Writes a Get and Let pair for each column over the private m field declared by GeraDeclaracao.
// Both steps take the name from RegraNomeColuna and the type from TipoDeclarado; if they differed,
// the property would refer to a field that does not exist.
void GeraPropriedade(QStringList& l, const ModeloClasse& m)
{
    l << QString() << QString() << QStringLiteral("'Inicio das Propriedades da Classe");
    bool primeira = true;
    for (const ColunaAdo& c : m.colunas) {
        if (!primeira) l << QString() << QString();
        primeira = false;
        const QString p = RegraNomeColuna(c.nome);
        const QString y = TipoDeclarado(c);
        l << QStringLiteral("Public Property Get ") + p + QStringLiteral("() AS ") + y
          << QStringLiteral("    ") + p + QStringLiteral(" = m") + p
          << QStringLiteral("End Property")
          << QStringLiteral("Public Property Let ") + p + QStringLiteral("(ByVal Valor As ") + y + u')'
          << QStringLiteral("    m") + p + QStringLiteral(" = Valor")
          << QStringLiteral("End Property");
    }
    l << QStringLiteral("'Fim das Propriedades da Classe");
}

// Writes the common end of the first-style searches: run the query for one record, copy it if
// found, then release the recordset. AtribuiValor has to come before the Close because it reads
// the recordset's fields. Exit Function keeps a normal run from reaching the error label, to which
// the On Error line written by the caller jumps.
void fechamentoBusca(QStringList& l, const QString& x, const QString& n)
{
    l << QStringLiteral("    ") + x + QStringLiteral(" = Localizar(1)")
      << QStringLiteral("    If ") + x + QStringLiteral(" = True Then")
      << QStringLiteral("        AtribuiValor")
      << QStringLiteral("    End If")
      << QStringLiteral("    rs") + n + QStringLiteral(".Close")
      << QStringLiteral("    Set rs") + n + QStringLiteral(" = Nothing")
      << QStringLiteral("    Exit Function")
      << QString()
      << QStringLiteral("trata_erro:")
      << QStringLiteral("    MsgBox Err.Number & ") + Q + QStringLiteral(" - ") + Q + QStringLiteral(" & Err.Description")
      << QStringLiteral("End Function");
}

void GeraMetodoBusca(QStringList& l, const ModeloClasse& m, const QString& n, Busca b)
{
    static const char* nomes[] = {"LocalizarCodigo", "LocalizarAnterior", "LocalizarPrimeiro", "LocalizarProximo",
                                  "LocalizarUltimo"};
    // The name serves both as the function name and as the variable VB returns, so the same x is
    // passed on to fechamentoBusca.
    const QString x = QLatin1String(nomes[int(b)]);
    l << QString() << QString();
    if (b == Busca::Codigo) l << QStringLiteral("'Inicio Métodos da Classe");
    // Only these two searches get their key values from the caller. The other three start from the
    // values already held in the object's m fields, so their generated functions take no
    // arguments.
    const bool comParametros = b == Busca::Codigo || b == Busca::Ultimo;
    l << QStringLiteral("Public Function ") + x + u'(' + (comParametros ? parametros(m) : QString()) +
             QStringLiteral(") As Boolean");
    l << QStringLiteral("Dim xCondicao As String") << QStringLiteral("On Error GoTo trata_erro") << QString()
      << QStringLiteral("    ") + x + QStringLiteral(" = False");
    condicoes(l, m, b, QStringLiteral("    "));
    // A lookup by the full key needs no order and passes an empty one. The others rely on it: with
    // Codigo 10 loaded and rows 7, 8 and 12, Anterior asks for less than 10 in descending order
    // and takes 8, while Proximo asks for more than 10 in ascending order and takes 12.
    if (b == Busca::Codigo)
        l << QStringLiteral("    gSQL = PreparaSQL(xCondicao, ") + Q + Q + u')';
    else
        l << QStringLiteral("    gSQL = PreparaSQL(xCondicao, ") + Q +
                 ordem(m, b == Busca::Anterior || b == Busca::Ultimo ? QStringLiteral("DESC") : QStringLiteral("ASC")) +
                 Q + u')';
    fechamentoBusca(l, x, n);
}

// Works without the key: the column Nome is written literally, whatever columns the model holds.
// The condition goes straight into PreparaSQL, so no xCondicao variable is declared.
void GeraMetodoLocalizarNome(QStringList& l, const QString& n)
{
    l << QString() << QString() << QStringLiteral("Public Function LocalizarNome(ByVal pNome As String) As Boolean")
      << QString() << QStringLiteral("On Error GoTo trata_erro") << QStringLiteral("    ")
      << QStringLiteral("    LocalizarNome = False")
      << QStringLiteral("    gSQL = PreparaSQL(") + Q + QStringLiteral(" WHERE Nome = ") + Q +
             QStringLiteral(" & preparaTexto(pNome), ") + Q + Q + u')';
    fechamentoBusca(l, QStringLiteral("LocalizarNome"), n);
}

// Opens a function that writes to the database. It must be paired with execucao for the same x,
// since the On Error line refers to the label Err_ plus x that only execucao writes.
void inicioEscrita(QStringList& l, const QString& x, const QString& params)
{
    l << QString() << QString() << QStringLiteral("Public Function ") + x + u'(' + params + QStringLiteral(") As Boolean")
      << QStringLiteral("Dim lRecordsAffected As Long") << QString() << QStringLiteral("On Error GoTo Err_") + x
      << QString() << QStringLiteral("    ") + x + QStringLiteral(" = False");
}

// The generated function returns True only if the command changed at least one row, so an update
// or delete whose key matches nothing returns False. On an error, control jumps to the label,
// which has no statements, and the False set at the start is what the caller sees.
void execucao(QStringList& l, const QString& x)
{
    l << QStringLiteral("    gConn.Execute gSQL, lRecordsAffected, adCmdText + adExecuteNoRecords")
      << QStringLiteral("    If lRecordsAffected > 0 Then") << QStringLiteral("        ") + x + QStringLiteral(" = True")
      << QStringLiteral("    End If") << QStringLiteral("    Exit Function") << QString()
      << QStringLiteral("Err_") + x + u':' << QStringLiteral("End Function");
}

// Writes one appending statement per key column, the first with WHERE and the rest with AND. The
// blank at the start of each literal separates it from the SQL before it. With an empty key no
// line is written and the statement gets no WHERE, so the key must be filled before the update and
// delete methods are generated.
void condicoesChave(QStringList& l, const ModeloClasse& m, const QString& inicio)
{
    bool primeira = true;
    for (const ColunaChave& k : m.chave) {
        l << inicio + Q + (primeira ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + k.nomeSql +
                 QStringLiteral(" = ") + Q + QStringLiteral(" & ") + valorChave(m, k);
        primeira = false;
    }
}

void GeraMetodoIncluir(QStringList& l, const ModeloClasse& m)
{
    inicioEscrita(l, QStringLiteral("Incluir"), QString());
    // The last piece already opens the VALUES list inside the same literal, so the value calls
    // that follow only have to supply the values, their separators and the closing parenthesis.
    listaInsert(l, m, QStringLiteral("    gSQL = ") + Q + QStringLiteral("INSERT INTO ") + m.tabela + QStringLiteral(" ( "),
                QStringLiteral("    gSQL = gSQL & ") + Q, Q, QStringLiteral(" ) VALUES ( ") + Q);
    QStringList chamadas;
    for (size_t i = 0; i < m.colunas.size(); ++i) {
        const ColunaAdo& c = m.colunas[i];
        // The separator travels as the third argument of each call: a comma after a middle column,
        // the closing parenthesis after the last. For two columns this gives Call sqlNumero(1,
        // mCodigo, ", ") and then Call sqlTexto(1, mNome, " )").
        const bool ultima = i + 1 == m.colunas.size();
        chamadas << QStringLiteral("Call ") + FuncaoSqlPrimeiroEstilo(c, m.opcoes.banco) + QStringLiteral("(1, m") +
                        RegraNomeColuna(c.nome) + QStringLiteral(", ") + Q + (ultima ? QStringLiteral(" )") : QStringLiteral(", ")) +
                        Q + u')';
    }
    // The colon separates statements on one line in VB, so several complete calls can share a
    // line.
    linhasValor(l, chamadas, QStringLiteral("    "), QStringLiteral(": "), m);
    execucao(l, QStringLiteral("Incluir"));
}

// The p parameters say which row to change and the m fields hold the new values. As the key
// columns are part of the SET list too, the generated method can also change a record's key.
void GeraMetodoAlterar(QStringList& l, const ModeloClasse& m)
{
    inicioEscrita(l, QStringLiteral("Alterar"), parametros(m));
    l << QStringLiteral("    gSQL = ") + Q + QStringLiteral("UPDATE ") + m.tabela + QStringLiteral(" SET ") + Q;
    bool primeira = true;
    for (const ColunaAdo& c : m.colunas) {
        // In this form the text before the value is passed, so the comma leads instead of
        // trailing: the first column gets "Codigo = " and the next ones ", Nome = ". That is why
        // the first column is singled out here, and the last one in GeraMetodoIncluir.
        l << QStringLiteral("    Call ") + FuncaoSqlPrimeiroEstilo(c, m.opcoes.banco) + QStringLiteral("(2, ") + Q +
                 (primeira ? QString() : QStringLiteral(", ")) + NomeSql(c.nome) + QStringLiteral(" = ") + Q +
                 QStringLiteral(", m") + RegraNomeColuna(c.nome) + u')';
        primeira = false;
    }
    condicoesChave(l, m, QStringLiteral("    gSQL = gSQL & "));
    execucao(l, QStringLiteral("Alterar"));
}

void GeraMetodoExcluir(QStringList& l, const ModeloClasse& m)
{
    inicioEscrita(l, QStringLiteral("Excluir"), parametros(m));
    l << QStringLiteral("    gSQL = ") + Q + QStringLiteral("DELETE FROM ") + m.tabela + Q;
    condicoesChave(l, m, QStringLiteral("    gSQL = gSQL & "));
    execucao(l, QStringLiteral("Excluir"));
}

void GeraFuncoesInternas(QStringList& l, const ModeloClasse& m, const QString& n)
{
    // Joins the SELECT list, the condition and the order with a blank between them. Trim takes
    // away the blanks left at the end when the order is empty, as in a lookup by code.
    l << QString() << QString() << QStringLiteral("'Funções / Procedures internas")
      << QStringLiteral("Private Function PreparaSQL(ByVal xCondicao As String, ByVal xTipoOrdem As String) As String")
      << QStringLiteral("    PreparaSQL = Trim(") + Q + listaSelect(m) + QStringLiteral(" FROM ") + m.tabela + Q +
             QStringLiteral(" & ") + Q + u' ' + Q + QStringLiteral(" & xCondicao & ") + Q + u' ' + Q +
             QStringLiteral(" & xTipoOrdem)")
      << QStringLiteral("End Function");
    // Each search gets a new recordset, which fits fechamentoBusca setting the old one to Nothing.
    // For a count above zero, TOP is inserted after the sixth character: "SELECT Codigo FROM T"
    // becomes "SELECT TOP 1 Codigo FROM T". A count of 0 leaves the text as it is, with no row
    // limit.
    l << QString() << QString()
      << QStringLiteral("Private Function AtualizaRecordset(ByVal pQtdRegistro As Integer) As Boolean")
      << QStringLiteral("    Dim i As Integer") << QStringLiteral("    AtualizaRecordset = False")
      << QStringLiteral("    Set rs") + n + QStringLiteral(" = New adodb.Recordset")
      << QStringLiteral("    rs") + n + QStringLiteral(".CursorLocation = adUseClient")
      << QStringLiteral("    i = Len(gSQL)") << QStringLiteral("    If pQtdRegistro > 0 Then")
      << QStringLiteral("        gSQL = Mid(gSQL, 1, 6) & ") + Q + QStringLiteral(" TOP ") + Q +
             QStringLiteral(" & pQtdRegistro & Mid(gSQL, 7, i - 6)")
      << QStringLiteral("    End If")
      << QStringLiteral("    rs") + n + QStringLiteral(".Open gSQL, gConn, adOpenForwardOnly, adLockReadOnly")
      << QStringLiteral("    If Not rs") + n + QStringLiteral(".EOF Then") << QStringLiteral("        AtualizaRecordset = True")
      << QStringLiteral("    End If") << QStringLiteral("End Function");
    l << QString() << QString() << QStringLiteral("Private Sub AtribuiValor()");
    // The left side is the property, so the value passes through its Let procedure into the m
    // field. The field is looked up by the plain column name, without the brackets of NomeSql,
    // which belong only to the SQL text.
    for (const ColunaAdo& c : m.colunas)
        l << QStringLiteral("    ") + RegraNomeColuna(c.nome) + QStringLiteral(" = rs") + n + u'(' + Q + c.nome + Q +
                 QStringLiteral(").Value");
    l << QStringLiteral("End Sub");
    l << QString() << QString() << QStringLiteral("Private Function Localizar(ByVal pQtdRegistro As Integer) As Boolean")
      << QStringLiteral("    Localizar = False") << QStringLiteral("    If AtualizaRecordset(pQtdRegistro) Then")
      << QStringLiteral("        Localizar = True") << QStringLiteral("    End If") << QStringLiteral("End Function");
}

// ---- .NET style ----

enum class Variante { VbNet, AspNet, VbNet2010 };

// VB.Net 2010 wins if the ASP.Net box is ticked as well; with neither, the plain .NET form is
// used. The later steps of this style ask for this value rather than for the boxes, so the
// precedence is settled here.
Variante variante(const OpcoesGerador& o)
{
    if (o.vbNet2010) return Variante::VbNet2010;
    return o.aspNet ? Variante::AspNet : Variante::VbNet;
}

// The value function of a column in the .NET text: under VB.Net 2010 the plain name (the 2010
// calls add their own "Sb"), otherwise with its ASP.Net form when that box is ticked.
QString funcaoNet(const ColunaAdo& c, const ModeloClasse& m, Variante v)
{
    OpcoesGerador o = m.opcoes;
    // Works on a copy so that the model's options stay as they are. With the ASP.Net ending left
    // on, a 2010 call would carry two endings, sqlTextoSBSb, and the callers' comparisons with the
    // plain names sqlTexto and sqlBoolean would fail.
    if (v == Variante::VbNet2010) o.aspNet = false;
    return BuscaFuncaoSql(c, o);
}

// The generated class declares no sbSQL of its own, so the builder may still hold the text of an
// earlier method. It has to be emptied before the first Append; both forms keep the object and
// drop only its content.
QString limpezaSb(Variante v)
{
    return v == Variante::AspNet ? QStringLiteral("            sbSQL.Remove(0, sbSQL.Length)")
                                 : QStringLiteral("            sbSQL.Clear()");
}

// Writes one log call, for example CriaLogRN(Me.GetType.Name & ":Incluir - Erro não
// identificado.", Err.Description, gSQL). The arguments d and r are inserted as VB expressions,
// without quotes, so a caller that wants literal text must add Q around it.
QString logLinha(int recuo, const QString& funcao, const QString& metodo, const QString& texto, const QString& d,
                 const QString& r)
{
    return QString(recuo, u' ') + funcao + QStringLiteral("(Me.GetType.Name & ") + Q + u':' + metodo +
           QStringLiteral(" - ") + texto + Q + QStringLiteral(", ") + d + QStringLiteral(", ") + r + u')';
}

const QString kNaoIdentificado = QStringLiteral("Erro não identificado.");

// The last argument names the variable that the method's execution line uses: gSQL for Incluir in
// the plain .NET form, sbSQL in the other cases. If an execution line changes its source, this
// choice must change with it.
QString logCatch(Variante v, const QString& metodo)
{
    if (v == Variante::AspNet)
        return logLinha(12, QStringLiteral("CriaLogRN"), metodo, kNaoIdentificado, QStringLiteral("Err.Description"),
                        QStringLiteral("sbSQL.ToString"));
    if (v == Variante::VbNet && metodo == u"Incluir")
        return logLinha(12, QStringLiteral("CriaLogRN"), metodo, kNaoIdentificado, QStringLiteral("Err.Description"),
                        QStringLiteral("gSQL"));
    return logLinha(12, QStringLiteral("gFuncoesDiversas.CriaLog"), metodo, kNaoIdentificado,
                    QStringLiteral("Err.Description"), QStringLiteral("sbSQL.ToString"));
}

// Any method name other than Alterar and Excluir gets the insert message.
QString textoErro(const QString& metodo)
{
    if (metodo == u"Alterar") return QStringLiteral("Erro ao alterar registro.");
    if (metodo == u"Excluir") return QStringLiteral("Erro ao excluir registro.");
    return QStringLiteral("Erro ao incluir registro.");
}

QString logAposExecucao(Variante v, const QString& metodo)
{
    return logLinha(16, QStringLiteral("CriaLogRN"), metodo, textoErro(metodo), Q + QStringLiteral("Err.Description") + Q,
                    v == Variante::AspNet ? QStringLiteral("sbSQL.ToString") : QStringLiteral("gSQL"));
}

// The log line for the Catch of the internal routines. The method that failed and the expression
// to record are given by the caller, since these routines do not all work on the same SQL text.
QString logInterno(Variante v, const QString& metodo, const QString& r)
{
    return logLinha(12, v == Variante::VbNet2010 ? QStringLiteral("gFuncoesDiversas.CriaLog") : QStringLiteral("CriaLogRN"),
                    metodo, kNaoIdentificado, QStringLiteral("Err.Description"), r);
}

void GeraDeclaracaoNet(QStringList& l, const ModeloClasse& m, const QString& n, Variante v)
{
    l << QStringLiteral("Imports System.Data.SqlClient") << QString() << QStringLiteral("Public Class c") + n << QString()
      << QStringLiteral("#Region ") + Q + QStringLiteral(" Declaração ") + Q << QString();
    // The 2010 form writes auto-implemented properties, so it declares no private fields. It also
    // needs no reader, adapter or command at class level: the data comes through
    // gBdFuncoesDiversas, and MontaDS declares its own adapter.
    if (v != Variante::VbNet2010) {
        for (const ColunaAdo& c : m.colunas)
            l << QStringLiteral("    Private m") + RegraNomeColuna(c.nome) + QStringLiteral(" As ") +
                     BuscaTipoNet(c, m.opcoes.postgre);
        l << QString();
        l << (v == Variante::AspNet ? QStringLiteral("    Dim oleConn As New OleDbConnection(gStringConexao)")
                                    : QStringLiteral("    Dim daTabela As OleDbDataAdapter"));
        l << QStringLiteral("    Dim drTabela As OleDbDataReader") << QStringLiteral("    Dim cmd As OleDbCommand");
    }
    l << QString() << QStringLiteral("#End Region");
}

// Capital initials are used only when both the 2010 and the PostgreSQL options are on:
// codigo_da_conta then becomes CodigoConta, and otherwise codigoconta. The .NET steps that write a
// property name go through here, so declaration, calls and AtribuiValor agree.
QString propriedadeNet(const ColunaAdo& c, const ModeloClasse& m)
{
    return PreparaNomePropriedade(c.nome, m.opcoes.vbNet2010 && m.opcoes.postgre);
}

void GeraPropriedadeNet(QStringList& l, const ModeloClasse& m, Variante v)
{
    l << QString() << QStringLiteral("#Region ") + Q + QStringLiteral(" Propriedades da Classe ") + Q << QString();
    for (const ColunaAdo& c : m.colunas) {
        const QString p = propriedadeNet(c, m);
        const QString y = BuscaTipoNet(c, m.opcoes.postgre);
        // A one-line Property without Get and Set is complete in VB 2010, as the compiler supplies
        // the storage. The older forms need the full block around an m field.
        if (v == Variante::VbNet2010) {
            l << QStringLiteral("    Property ") + p + QStringLiteral("() AS ") + y;
            continue;
        }
        l << QStringLiteral("    Public Property ") + p + QStringLiteral("() AS ") + y << QStringLiteral("        Get")
          << QStringLiteral("            Return m") + p << QStringLiteral("        End Get")
          << QStringLiteral("        Set(ByVal Value As ") + y + u')' << QStringLiteral("            m") + p + QStringLiteral(" = Value")
          << QStringLiteral("        End Set") << QStringLiteral("    End Property");
    }
    l << QString() << QStringLiteral("#End Region");
}

// Steps of the update and delete methods after their SET or DELETE line.
void fimAlterarExcluir(QStringList& l, const ModeloClasse& m, Variante v, const QString& x)
{
    condicoesChave(l, m, QStringLiteral("            gSQL += "));
    if (v == Variante::AspNet)
        l << QStringLiteral("            oleConn.Open()") << QStringLiteral("            cmd = New OleDbCommand(sbSQL.ToString, oleConn)");
    // The function's result is whatever ExecutaCmdAzure returns. The second argument labels the
    // call with class and method, such as the type name followed by ":Alterar".
    l << QStringLiteral("            ") + x + QStringLiteral(" = gBdFuncoesDiversas.ExecutaCmdAzure(sbSQL.ToString, Me.GetType.Name & ") +
             Q + u':' + x + Q + u')';
    if (v == Variante::AspNet) l << logAposExecucao(v, x);
    // Closes the Try and the function that the calling step opened, so GeraMetodoAlterarNet and
    // GeraMetodoExcluirNet must not write these endings themselves.
    l << QStringLiteral("        Catch") << logCatch(v, x);
    if (v == Variante::AspNet) l << QStringLiteral("            oleConn.Close()");
    l << QStringLiteral("        End Try") << QStringLiteral("    End Function");
}

void GeraMetodoAlterarNet(QStringList& l, const ModeloClasse& m, Variante v)
{
    // Opens the region that holds the public methods. It is closed only in GeraFuncoesInternasNet,
    // after MontaDS, so this step has to be the first of the method steps.
    l << QString() << QStringLiteral("#Region ") + Q + QStringLiteral(" Métodos da Classe ") + Q << QString();
    l << QStringLiteral("    Public Function Alterar(") + parametros(m) + QStringLiteral(") As Boolean")
      << QStringLiteral("        Alterar = False") << QStringLiteral("        Try") << limpezaSb(v)
      << QStringLiteral("            sbSQL.Append(") + Q + QStringLiteral("UPDATE ") + m.tabela + QStringLiteral(" SET ") + Q + u')';
    bool primeira = true;
    for (const ColunaAdo& c : m.colunas) {
        const QString f = funcaoNet(c, m, v);
        const QString e = primeira ? QString() : QStringLiteral(", ");
        primeira = false;
        const QString p = propriedadeNet(c, m);
        // The 2010 calls read the property, get an Sb ending and take the database as an extra
        // argument. Text is passed as it is and other types as .ToString, for example
        // gBdFuncoesDiversas.sqlNumeroSb(2, ", Codigo = ", Codigo.ToString,
        // gBdFuncoesDiversas.bdEnumAzure). Booleans have their own branch because sqlBoleanoSb is
        // spelled differently from sqlBoolean and cannot be formed by adding the ending.
        if (v == Variante::VbNet2010) {
            const QString alvo = Q + e + NomeSql(c.nome) + QStringLiteral(" = ") + Q + QStringLiteral(", ");
            if (f == u"sqlTexto")
                l << QStringLiteral("            gBdFuncoesDiversas.") + f + QStringLiteral("Sb(2, ") + alvo + p +
                         QStringLiteral(", gBdFuncoesDiversas.bdEnumAzure)");
            else if (f == u"sqlBoolean")
                l << QStringLiteral("            gBdFuncoesDiversas.sqlBoleanoSb(2, ") + alvo + p +
                         QStringLiteral(".ToString, gBdFuncoesDiversas.bdEnumAzure)");
            else
                l << QStringLiteral("            gBdFuncoesDiversas.") + f + QStringLiteral("Sb(2, ") + alvo + p +
                         QStringLiteral(".ToString, gBdFuncoesDiversas.bdEnumAzure)");
        } else {
            l << QStringLiteral("            ") + f + QStringLiteral("(2, ") + Q + e + NomeSql(c.nome) + QStringLiteral(" = ") + Q +
                     QStringLiteral(", m") + p + (f == u"sqlTexto" ? QString() : QStringLiteral(".ToString")) + u')';
        }
    }
    fimAlterarExcluir(l, m, v, QStringLiteral("Alterar"));
}

void GeraMetodoExcluirNet(QStringList& l, const ModeloClasse& m, Variante v)
{
    l << QStringLiteral("    Public Function Excluir(") + parametros(m) + QStringLiteral(") As Boolean")
      << QStringLiteral("        Excluir = False") << QStringLiteral("        Try") << limpezaSb(v)
      << QStringLiteral("            sbSQL.Append(") + Q + QStringLiteral("DELETE FROM ") + m.tabela + Q + u')';
    fimAlterarExcluir(l, m, v, QStringLiteral("Excluir"));
}

void GeraMetodoIncluirNet(QStringList& l, const ModeloClasse& m, Variante v)
{
    l << QStringLiteral("    Public Function Incluir() As Boolean") << QStringLiteral("        Incluir = False")
      << QStringLiteral("        Try") << limpezaSb(v);
    // Here each broken line is a complete sbSQL.Append call, so the text that ends a line includes
    // the closing parenthesis. In the first style a line is a plain assignment and ends with the
    // quote alone.
    listaInsert(l, m, QStringLiteral("            sbSQL.Append(") + Q + QStringLiteral("INSERT INTO ") + m.tabela + QStringLiteral(" ( "),
                QStringLiteral("            sbSQL.Append(") + Q, Q + u')', QStringLiteral(" ) VALUES ( ") + Q + u')');
    QStringList chamadas;
    for (size_t i = 0; i < m.colunas.size(); ++i) {
        const ColunaAdo& c = m.colunas[i];
        const bool ultima = i + 1 == m.colunas.size();
        const QString f = funcaoNet(c, m, v);
        const QString p = propriedadeNet(c, m);
        // As in the first style, the text after the value is a comma, or the closing parenthesis
        // of VALUES for the last column. The 2010 call places it before the database argument, the
        // other forms as the last argument.
        const QString fim = Q + (ultima ? QStringLiteral(" )") : QStringLiteral(", ")) + Q;
        if (v == Variante::VbNet2010) {
            QString chamada;
            if (f == u"sqlTexto")
                chamada = QStringLiteral("gBdFuncoesDiversas.") + f + QStringLiteral("Sb(1, ") + p + QStringLiteral(", ");
            else if (f == u"sqlBoolean")
                chamada = QStringLiteral("gBdFuncoesDiversas.sqlBoleanoSb(1, ") + p + QStringLiteral(", ");
            else
                chamada = QStringLiteral("gBdFuncoesDiversas.") + f + QStringLiteral("Sb(1, ") + p + QStringLiteral(".ToString, ");
            chamadas << chamada + fim + QStringLiteral(", gBdFuncoesDiversas.bdEnumAzure)");
        } else {
            chamadas << f + QStringLiteral("(1, ") + p + (f == u"sqlTexto" ? QString() : QStringLiteral(".ToString")) +
                            QStringLiteral(", ") + fim + u')';
        }
    }
    // The calls are joined only after the list is complete, so the number per line does not affect
    // which column gets the closing parenthesis.
    linhasValor(l, chamadas, QStringLiteral("            "), QStringLiteral(": "), m);
    if (v == Variante::AspNet)
        l << QStringLiteral("            oleConn.Open()") << QStringLiteral("            cmd = New OleDbCommand(sbSQL.ToString, oleConn)");
    else if (v == Variante::VbNet)
        l << QStringLiteral("            cmd = New OleDbCommand(gSQL, gConn)");
    // The 2010 form hands the whole execution to ExecutaCmdAzure and takes over its result. The
    // other forms run the command created just above and report success only if at least one row
    // was written; otherwise they write a log line and the result stays False.
    if (v == Variante::VbNet2010) {
        l << QStringLiteral("            Incluir = gBdFuncoesDiversas.ExecutaCmdAzure(sbSQL.ToString, Me.GetType.Name & ") + Q +
                 QStringLiteral(":Incluir") + Q + u')';
    } else {
        l << QStringLiteral("            If cmd.ExecuteNonQuery() > 0 Then") << QStringLiteral("                Incluir = True")
          << QStringLiteral("            Else") << logAposExecucao(v, QStringLiteral("Incluir")) << QStringLiteral("            End If");
    }
    l << QStringLiteral("        Catch") << logCatch(v, QStringLiteral("Incluir"));
    // Finally runs after success and after an error alike, so the command is released in both
    // cases.
    if (v == Variante::VbNet) l << QStringLiteral("        Finally") << QStringLiteral("            cmd.Dispose()");
    if (v == Variante::AspNet) l << QStringLiteral("            oleConn.Close()");
    l << QStringLiteral("        End Try") << QStringLiteral("    End Function");
}

// The values index the name table in GeraMetodoBuscaNet. The order differs from that of Busca, so
// a value of one enum must not be cast to the other; the switch there does the mapping.
enum class BuscaNet { Anterior, Codigo, Nome, Primeiro, Proximo, Ultimo };

void GeraMetodoBuscaNet(QStringList& l, const ModeloClasse& m, Variante v, BuscaNet b)
{
    static const char* nomes[] = {"LocalizarAnterior", "LocalizarCodigo", "LocalizarNome",
                                  "LocalizarPrimeiro", "LocalizarProximo", "LocalizarUltimo"};
    const QString x = QLatin1String(nomes[int(b)]);
    // The call is left open here and completed by the switch below. PreparaSQL is a function whose
    // result goes into gSQL, while PreparaSbSQL is a Sub that fills sbSQL, so the 2010 text has no
    // assignment. Both take the condition and the order in the same sequence.
    const QString consulta = v == Variante::VbNet2010 ? QStringLiteral("        PreparaSbSQL(")
                                                      : QStringLiteral("        gSQL = PreparaSQL(");
    // This first switch writes only the head of the function. LocalizarNome declares no xCondicao
    // because its condition is passed directly; only LocalizarCodigo and LocalizarUltimo take the
    // key as parameters.
    switch (b) {
    case BuscaNet::Anterior:
    case BuscaNet::Primeiro:
    case BuscaNet::Proximo:
        l << QStringLiteral("    Public Function ") + x + QStringLiteral("() As Boolean") << QStringLiteral("    Dim xCondicao As String")
          << QString() << QStringLiteral("        ") + x + QStringLiteral(" = False");
        break;
    case BuscaNet::Codigo:
        l << QStringLiteral("    Public Function LocalizarCodigo(") + parametros(m) + QStringLiteral(") As Boolean")
          << QStringLiteral("        Dim xCondicao As String") << QString() << QStringLiteral("        LocalizarCodigo = False");
        break;
    case BuscaNet::Nome:
        l << QStringLiteral("    Public Function LocalizarNome(ByVal pNome As String) As Boolean")
          << QStringLiteral("        LocalizarNome = False");
        break;
    case BuscaNet::Ultimo:
        l << QStringLiteral("    Public Function LocalizarUltimo(") + parametros(m) + QStringLiteral(") As Boolean")
          << QStringLiteral("    Dim xCondicao As String") << QString() << QStringLiteral("        LocalizarUltimo = False");
        break;
    }
    const QString recuo = QStringLiteral("        ");
    switch (b) {
    case BuscaNet::Anterior:
        // Descending order puts the nearest smaller key first, and that is the one record
        // Localizar(1, ...) fetches. With ascending order it would fetch the smallest key instead.
        condicoes(l, m, Busca::Anterior, recuo);
        l << consulta + QStringLiteral("xCondicao, ") + Q + ordem(m, QStringLiteral("DESC")) + Q + u')';
        break;
    // Both names share one query: keys greater than the current ones, in ascending order. A change
    // here therefore affects the two generated methods together.
    case BuscaNet::Primeiro:
    case BuscaNet::Proximo:
        condicoes(l, m, Busca::Proximo, recuo);
        l << consulta + QStringLiteral("xCondicao, ") + Q + ordem(m, QStringLiteral("ASC")) + Q + u')';
        break;
    case BuscaNet::Codigo:
        condicoes(l, m, Busca::Codigo, recuo);
        l << consulta + QStringLiteral("xCondicao, ") + Q + Q + u')';
        break;
    case BuscaNet::Nome:
        l << consulta + Q + QStringLiteral(" WHERE Nome = ") + Q + QStringLiteral(" & preparaTexto(pNome), ") + Q + Q + u')';
        break;
    case BuscaNet::Ultimo:
        condicoes(l, m, Busca::Ultimo, recuo);
        l << consulta + QStringLiteral("xCondicao, ") + Q + ordem(m, QStringLiteral("DESC")) + Q + u')';
        break;
    }
    // The arguments ask for one record, to be read, copied into the properties, and the reader to
    // be closed afterwards. The head written above has already set the result to False, and this
    // call replaces it.
    l << QStringLiteral("        ") + x + QStringLiteral(" = Localizar(1, True, True, True)") << QStringLiteral("    End Function");
}

void GeraFuncoesInternasNet(QStringList& l, const ModeloClasse& m, Variante v)
{
    const bool v2010 = v == Variante::VbNet2010;
    l << QStringLiteral("    Public Function MontaDS(ByVal pSQL As String) As DataSet") << QStringLiteral("        Dim dsTabela As New DataSet");
    const QString fill = QStringLiteral("            daTabela.Fill(dsTabela, ") + Q + m.tabela + Q + u')';
    // On an error the 2010 form returns the data set as it stands, while the other forms fall out
    // of the Try without a Return, so their caller receives Nothing.
    if (!v2010) {
        l << QString() << QStringLiteral("        Try") << QStringLiteral("            daTabela = New OleDbDataAdapter(pSQL, gConn)") << fill
          << QStringLiteral("            Return dsTabela") << QStringLiteral("        Catch")
          << logInterno(v, QStringLiteral("MontaDS"), QStringLiteral("pSQL")) << QStringLiteral("        Finally");
    } else {
        l << QStringLiteral("        Dim daTabela As New SqlDataAdapter") << QString() << QStringLiteral("        Try")
          << QStringLiteral("            daTabela = New SqlDataAdapter(pSQL, gBdFuncoesDiversas.gConnAzure)") << fill
          << QStringLiteral("            Return dsTabela") << QStringLiteral("        Catch")
          << logInterno(v, QStringLiteral("MontaDS"), QStringLiteral("pSQL")) << QStringLiteral("            Return dsTabela");
    }
    // Closes the region opened in GeraMetodoAlterarNet and opens the one for internal routines,
    // which ends just before End Class.
    l << QStringLiteral("        End Try") << QStringLiteral("    End Function") << QString() << QStringLiteral("#End Region") << QString()
      << QStringLiteral("#Region ") + Q + QStringLiteral(" Funções/Procedures Internas da Classe ") + Q << QString();

    l << QStringLiteral("    Private Sub AtribuiValor()") << QStringLiteral("        Dim xLocal As Short") << QStringLiteral("        Try");
    int numeroColuna = 0;
    for (const ColunaAdo& c : m.colunas) {
        // The column's number is stored before it is copied, so the Catch can tell which one
        // failed: a logged "xLocal=3" points to the third column of the list. Counting starts at
        // 1, and columns after the failing one are not copied.
        l << QStringLiteral("            xLocal = ") + QString::number(++numeroColuna);
        l << QStringLiteral("            ") + propriedadeNet(c, m) +
                 (v2010 ? QStringLiteral(" = gBdFuncoesDiversas.gDrTabelaAzure.Item(") : QStringLiteral(" = drTabela.Item(")) + Q +
                 c.nome + Q + u')';
    }
    l << QStringLiteral("        Catch ex As Exception") << logInterno(v, QStringLiteral("AtribuiValor"), Q + QStringLiteral("xLocal=") + Q + QStringLiteral(" & xLocal"))
      << QStringLiteral("        End Try") << QStringLiteral("    End Sub");

    l << QStringLiteral("    Private Function Localizar(ByVal pQtdRegistro As Short, ByVal pLeRegistro As Boolean, ByVal pAtribuiValor As "
                        "Boolean, ByVal pFecha As Boolean) As Boolean");
    // TOP goes in after the sixth character, as in the first style, so gSQL must begin with
    // SELECT. With pLeRegistro False the result is True as soon as the reader is open, without
    // testing for a row. With pFecha False the reader and the command stay open, and the caller
    // has to close them.
    if (!v2010) {
        l << QStringLiteral("        Dim i As Short") << QString() << QStringLiteral("        Localizar = False")
          << QStringLiteral("        i = Len(gSQL)") << QStringLiteral("        If pQtdRegistro > 0 Then")
          << QStringLiteral("            gSQL = Mid(gSQL, 1, 6) & ") + Q + QStringLiteral(" Top ") + Q +
                 QStringLiteral(" & pQtdRegistro & Mid(gSQL, 7, i - 6)")
          << QStringLiteral("        End If") << QStringLiteral("        Try") << QStringLiteral("            cmd = New OleDbCommand(gSQL, gConn)")
          << QStringLiteral("            drTabela = cmd.ExecuteReader") << QStringLiteral("            If pLeRegistro = True Then")
          << QStringLiteral("                If drTabela.Read() Then") << QStringLiteral("                    Localizar = True")
          << QStringLiteral("                    If pAtribuiValor Then") << QStringLiteral("                        AtribuiValor()")
          << QStringLiteral("                    End If") << QStringLiteral("                End If") << QStringLiteral("            Else")
          << QStringLiteral("                Localizar = True") << QStringLiteral("            End If") << QStringLiteral("        Catch")
          << logInterno(v, QStringLiteral("Localizar"), QStringLiteral("gSQL")) << QStringLiteral("        Finally")
          << QStringLiteral("            If pFecha Then") << QStringLiteral("                drTabela.Close()")
          << QStringLiteral("                cmd.Dispose()") << QStringLiteral("            End If") << QStringLiteral("        End Try");
    } else {
        // LocalizarRegistroAzure does the reading here, and AtribuiValor then takes the values
        // from gDrTabelaAzure. For that reason the reader is closed only after the copy.
        l << QStringLiteral("        Localizar = False")
          << QStringLiteral("        If gBdFuncoesDiversas.LocalizarRegistroAzure(pQtdRegistro, pLeRegistro, pAtribuiValor, pFecha, "
                            "Me.GetType.Name & ") + Q + QStringLiteral(":Localizar:") + Q + QStringLiteral(") Then")
          << QStringLiteral("            Localizar = True") << QStringLiteral("            If pAtribuiValor Then")
          << QStringLiteral("                AtribuiValor()") << QStringLiteral("                If pFecha Then")
          << QStringLiteral("                    gBdFuncoesDiversas.FechaCmdDataReaderAzure(True, True)")
          << QStringLiteral("                End If") << QStringLiteral("            End If") << QStringLiteral("        End If");
    }
    l << QStringLiteral("    End Function");

    if (!v2010) {
        l << QStringLiteral("    Private Function PreparaSQL(ByVal pCondicao As String, ByVal pTipoOrdem As String) As String")
          << QStringLiteral("        PreparaSQL = Trim(") + Q + listaSelect(m) + QStringLiteral(" FROM ") + m.tabela + Q +
                 QStringLiteral(" & ") + Q + u' ' + Q + QStringLiteral(" & pCondicao & ") + Q + u' ' + Q +
                 QStringLiteral(" & pTipoOrdem)")
          << QStringLiteral("    End Function");
    } else {
        // Clears sbSQL first, then adds the SELECT list, the FROM, the condition and the order
        // with blanks between them. Without the Clear the new query would be joined to the text of
        // the previous command.
        l << QStringLiteral("    Private Sub PreparaSbSQL(ByVal pCondicao As String, ByVal pTipoOrdem As String)")
          << QStringLiteral("        sbSQL.Clear()") << QStringLiteral("        sbSQL.Append(") + Q + listaSelect(m) + Q + u')'
          << QStringLiteral("        sbSQL.Append(") + Q + QStringLiteral(" FROM ") + m.tabela + Q + u')'
          << QStringLiteral("        sbSQL.Append(") + Q + u' ' + Q + u')' << QStringLiteral("        sbSQL.Append(pCondicao)")
          << QStringLiteral("        sbSQL.Append(") + Q + u' ' + Q + u')' << QStringLiteral("        sbSQL.Append(pTipoOrdem)")
          << QStringLiteral("    End Sub");
    }
    l << QString() << QStringLiteral("#End Region") << QString() << QStringLiteral("End Class");
}

}  // namespace

// Drops underscores and shortens Movimento, wherever it occurs, to Mov: Movimento_Caixa becomes
// MovCaixa. The word has nine letters, so the loop skips eight and its own increment does the
// ninth. The test is case-sensitive, and the result names the .NET class and the first style's
// recordset variable.
QString NomeClasse(const QString& tabela)
{
    QString n;
    for (int i = 0; i < tabela.size(); ++i) {
        if (QStringView(tabela).mid(i, 9) == u"Movimento") {
            n += QStringLiteral("Mov");
            i += 8;
        } else if (tabela[i] != u'_') {
            n += tabela[i];
        }
    }
    return n;
}

// Only a name with a space gets brackets, as in [Data Venda]; any other name goes into the SQL
// unchanged. The result is for SQL text only, not for looking up a field in a recordset or reader.
QString NomeSql(const QString& coluna)
{
    return coluna.contains(u' ') ? u'[' + coluna + u']' : coluna;
}

// Forms the VB name by dropping spaces, underscores and connecting words that stand between
// spaces. "Data da Venda" gives DataVenda, but Codigo_da_Conta gives CodigodaConta, since the
// underscore form of the word is not recognised here. Columns of one table must still differ after
// this, or the generated class would declare the same name twice.
QString RegraNomeColuna(const QString& coluna)
{
    QString n;
    for (int i = 0; i < coluna.size(); ++i) {
        if (palavraLigacao(coluna, i, false)) {
            // Skips the four characters of the word together with the loop's own increment. In
            // "Data da Venda" i goes from 4 to 7 and then to 8, the V.
            i += 3;
            continue;
        }
        if (coluna[i] == u' ' || coluna[i] == u'_') continue;
        n += coluna[i];
    }
    return n;
}

// Differs from RegraNomeColuna in two ways: connecting words between underscores are dropped too,
// and, if asked, the first letter and each letter after an underscore or connecting word become
// capitals. nome_cliente gives NomeCliente with capitals and nomecliente without.
QString PreparaNomePropriedade(const QString& coluna, bool maiusculas)
{
    QString n;
    bool proximaMaiuscula = maiusculas;
    for (int i = 0; i < coluna.size(); ++i) {
        if (palavraLigacao(coluna, i, true)) {
            i += 3;
            proximaMaiuscula = maiusculas;
            continue;
        }
        if (coluna[i] == u'_') {
            proximaMaiuscula = maiusculas;
            continue;
        }
        // A plain space is dropped without asking for a capital, so "nome cliente" gives
        // Nomecliente when capitals are on.
        if (coluna[i] == u' ') continue;
        n += proximaMaiuscula ? coluna[i].toUpper() : coluna[i];
        proximaMaiuscula = false;
    }
    return n;
}

// A numeric of scale 2 is held as text; any other numeric is chosen by precision alone, so
// precision 3 gives INTEGER and precision 4 gives LONG. VB ignores the case of type words, so
// STRING and String are the same type. Types without a case become String.
QString TipoDeclarado(const ColunaAdo& c)
{
    switch (c.tipo) {
    case adNumeric:
        if (c.escala == 2) return QStringLiteral("STRING");
        return c.precisao > 3 ? QStringLiteral("LONG") : QStringLiteral("INTEGER");
    case adSmallInt: return QStringLiteral("Integer");
    case adInteger: return QStringLiteral("Long");
    case adCurrency: return QStringLiteral("Currency");
    case adDate:
    case adDBTimeStamp: return QStringLiteral("Date");
    case adBoolean: return QStringLiteral("Boolean");
    default: return QStringLiteral("String");
    }
}

// The same ADO type needs different words in the two languages: a 16-bit whole number is Integer
// in VB6 and Short in .NET, a 32-bit one Long and Integer. The spellings "Date" and "String"
// matter, because valorBusca compares them exactly to decide how to wrap a key value.
QString TipoChave(const ColunaAdo& c, bool vbNet)
{
    switch (c.tipo) {
    case adNumeric:
        if (c.escala == 2) return QStringLiteral("String");
        if (c.precisao > 3) return vbNet ? QStringLiteral("Integer") : QStringLiteral("Long");
        return vbNet ? QStringLiteral("Short") : QStringLiteral("Integer");
    case adSmallInt: return vbNet ? QStringLiteral("Short") : QStringLiteral("Integer");
    case adInteger: return vbNet ? QStringLiteral("Integer") : QStringLiteral("Long");
    case adCurrency: return vbNet ? QStringLiteral("Decimal") : QStringLiteral("Currency");
    case adDate:
    case adDBTimeStamp: return QStringLiteral("Date");
    default: return QStringLiteral("String");
    }
}

QString BuscaTipoNet(const ColunaAdo& c, bool postgre)
{
    switch (c.tipo) {
    case adNumeric:
        if (postgre) {
            if (c.escala != 0) return QString();   // no type word for a scaled numeric there
            // For a numeric without decimals on PostgreSQL, only a precision of exactly 39 gives
            // Decimal; every other precision gives Short. The rule by precision below applies to
            // the other databases.
            return c.precisao == 39 ? QStringLiteral("Decimal") : QStringLiteral("Short");
        }
        if (c.escala == 2) return QStringLiteral("STRING");
        return c.precisao > 3 ? QStringLiteral("Integer") : QStringLiteral("Short");
    case adSmallInt: return QStringLiteral("Short");
    case adInteger:
    case adBigInt: return QStringLiteral("Integer");
    case adCurrency: return QStringLiteral("Decimal");
    case adDate:
    case adDBTimeStamp:
    case adDBDate: return QStringLiteral("Date");
    case adBoolean: return QStringLiteral("Boolean");
    default: return QStringLiteral("String");
    }
}

// Names the helper that writes a value into the SQL. Databases other than Access and SQL Server
// give an empty name, and types without their own case, adNumeric among them, go through sqlTexto.
QString FuncaoSqlPrimeiroEstilo(const ColunaAdo& c, TipoBanco banco)
{
    if (banco != TipoBanco::Access && banco != TipoBanco::SqlServer) return QString();
    switch (c.tipo) {
    case adSmallInt:
    case adInteger: return QStringLiteral("sqlNumero");
    case adCurrency: return QStringLiteral("sqlValor");
    case adDBTimeStamp: return QStringLiteral("sqlData");
    case adBoolean: return QStringLiteral("sqlBoolean");
    default: return QStringLiteral("sqlTexto");
    }
}

QString BuscaFuncaoSql(const ColunaAdo& c, const OpcoesGerador& o)
{
    QString f;
    // Tested before the PostgreSQL option, so Oracle gives an empty name even with that option on.
    if (o.banco == TipoBanco::Oracle) return QString();
    // The PostgreSQL option decides on its own here, without a look at the chosen database. Its
    // table also covers adBigInt and adDBDate and sends numerics to sqlValor, unlike the
    // first-style table.
    if (o.postgre) {
        switch (c.tipo) {
        case adSmallInt:
        case adInteger:
        case adBigInt: f = QStringLiteral("sqlNumero"); break;
        case adCurrency:
        case adNumeric: f = QStringLiteral("sqlValor"); break;
        case adDBTimeStamp:
        case adDBDate: f = QStringLiteral("sqlData"); break;
        case adBoolean: f = QStringLiteral("sqlBoolean"); break;
        default: f = QStringLiteral("sqlTexto"); break;
        }
    } else {
        f = FuncaoSqlPrimeiroEstilo(c, o.banco);
    }
    // An empty name must stay empty, or the ending alone would look like a function name. The
    // boolean helper is spelled differently in its SB form, so it is replaced as a whole instead
    // of getting the ending.
    if (o.aspNet && !f.isEmpty()) f = f == u"sqlBoolean" ? QStringLiteral("sqlBoleanoSB") : f + QStringLiteral("SB");
    return f;
}

bool PreparaChavePrimaria(const QStringList& colunasChave, const std::vector<ColunaAdo>& amostra, bool vbNet,
                          std::vector<ColunaChave>& chave)
{
    // Accepts one to eleven key columns. On refusal the key list from an earlier run is left as it
    // was, so the caller must look at the result before using it.
    if (colunasChave.isEmpty() || colunasChave.size() > 11) return false;
    // The new key is built apart because the old list is still read in the loop. A column missing
    // from the sample takes the type of the old key at the same position: the second column takes
    // the old second type. If the old list is shorter, the type stays as ColunaChave sets it.
    std::vector<ColunaChave> nova;
    for (int i = 0; i < colunasChave.size(); ++i) {
        ColunaChave k;
        k.nome = colunasChave[i];
        k.nomeSql = NomeSql(k.nome);
        k.propriedade = RegraNomeColuna(k.nome);
        if (const ColunaAdo* c = colunaDe(amostra, k.nome))
            k.tipo = TipoChave(*c, vbNet);
        else if (size_t(i) < chave.size())
            k.tipo = chave[size_t(i)].tipo;
        nova.push_back(k);
    }
    // Replaced only once all the columns are done, so the old types were available throughout the
    // loop.
    chave = std::move(nova);
    return true;
}

// The declarations must come first in the module. LocalizarCodigo leads the methods because its
// step also writes the comment that opens the methods section.
QStringList GeraPrimeiroEstilo(const ModeloClasse& m)
{
    QStringList l;
    const QString n = NomeClasse(m.tabela);
    GeraDeclaracao(l, m, n);
    GeraPropriedade(l, m);
    GeraMetodoBusca(l, m, n, Busca::Codigo);
    GeraMetodoBusca(l, m, n, Busca::Anterior);
    GeraMetodoLocalizarNome(l, n);
    GeraMetodoBusca(l, m, n, Busca::Primeiro);
    GeraMetodoBusca(l, m, n, Busca::Proximo);
    GeraMetodoBusca(l, m, n, Busca::Ultimo);
    GeraMetodoIncluir(l, m);
    GeraMetodoAlterar(l, m);
    GeraMetodoExcluir(l, m);
    GeraFuncoesInternas(l, m, n);
    return l;
}

// The order matters for the regions: Alterar opens the one for methods, and the internal functions
// close it, write the last region and end the class. A new public method therefore belongs between
// those two steps.
QStringList GeraEstiloNet(const ModeloClasse& m)
{
    QStringList l;
    const QString n = NomeClasse(m.tabela);
    const Variante v = variante(m.opcoes);
    GeraDeclaracaoNet(l, m, n, v);
    GeraPropriedadeNet(l, m, v);
    GeraMetodoAlterarNet(l, m, v);
    GeraMetodoExcluirNet(l, m, v);
    GeraMetodoIncluirNet(l, m, v);
    for (BuscaNet b : {BuscaNet::Anterior, BuscaNet::Codigo, BuscaNet::Nome, BuscaNet::Primeiro, BuscaNet::Proximo,
                       BuscaNet::Ultimo})
        GeraMetodoBuscaNet(l, m, v, b);
    GeraFuncoesInternasNet(l, m, v);
    return l;
}

// Ends every line with CR LF, the last one included; an empty list gives no bytes. The conversion
// to Windows-1252 stores accented letters, such as those in "Funções", as single bytes.
QByteArray TextoArquivo(const QStringList& linhas)
{
    QString texto;
    for (const QString& l : linhas) texto += l + QStringLiteral("\r\n");
    return kvt::codec::toWindows1252(texto);
}

// Either VB.Net box leads to the .NET style. The ASP.Net box alone does not: it only changes the
// form within that style, so without a VB.Net box the first style is written.
QStringList GeraClasse(const ModeloClasse& m)
{
    return m.opcoes.vbNet || m.opcoes.vbNet2010 ? GeraEstiloNet(m) : GeraPrimeiroEstilo(m);
}

}  // namespace kvt::devtools

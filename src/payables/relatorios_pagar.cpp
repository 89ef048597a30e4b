/*
 * Defines three payables reports and builds the requests that their screens send for them. Each
 * definition carries a query builder, the sortable fields, the columns, the groups and the texts,
 * and registraRelatoriosPagar passes it to the report layer. On the other side, a screen's
 * MontaPedido calls pedido, which turns the typed fields into heading values and a selection. The
 * definition's consulta then makes SQL of that selection, with filtros adding the conditions. The
 * two sides meet through string keys such as "data_inicial" or "f_fornecedor", so a key renamed on
 * one side must be renamed on the other.
 */
#include "payables/relatorios_pagar.h"

#include "platform/db/conexao.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QLineEdit>
#include <utility>
#include <vector>

namespace kvt::payables {

using namespace kvt::shell;

namespace {

// The date range, the account and the supplier of a request, as conditions on `data` and the
// table's alias `t`.
void filtros(const PedidoRelatorio& p, const QString& data, ConsultaRelatorio& c)
{
    // The text begins with AND, so c.sql must already hold a WHERE clause. Both ends of the range
    // are included, and a row with a null date falls out, since a comparison with null is not true
    // in SQL.
    c.sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(data);
    // The parameters are positional: each push_back must keep the order in which its question mark
    // enters the text. With account 12 and no supplier, this function adds three values: first
    // date, last date, 12.
    c.parametros.push_back(p.data(QStringLiteral("data_inicial")));
    c.parametros.push_back(p.data(QStringLiteral("data_final")));
    // A code of zero or less means no restriction, so the condition and its parameter are left out
    // together.
    if (p.inteiro(QStringLiteral("conta")) > 0) {
        c.sql += QStringLiteral(" AND t.Codigo_Conta = ?");
        c.parametros.push_back(p.inteiro(QStringLiteral("conta")));
    }
    if (p.inteiro(QStringLiteral("fornecedor")) > 0) {
        c.sql += QStringLiteral(" AND t.Codigo_Fornecedor = ?");
        c.parametros.push_back(p.inteiro(QStringLiteral("fornecedor")));
    }
}

// A payable or settlement whose place or account is missing from its register is still listed
// (its name blank), so the totals hold every row.
const QString kJuncoes = QStringLiteral(" LEFT JOIN Local_Cobrancas l ON l.Codigo = t.Local_Cobranca"
                                        " LEFT JOIN Contas c ON c.Codigo = t.Codigo_Conta");

// Titles are read as UTF-8 because they carry accents ("Emissão"); field names are plain column
// names or aliases, for which Latin-1 is enough.
ColunaRelatorio data(const char* titulo, const char* campo)
{
    // Ten characters hold a date written as dd/MM/yyyy.
    return {.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .largura = 10,
            .tipo = TipoColuna::Data, .alinhamento = Alinhamento::Centro};
}

// Room for the accounts' names ("ESTOQUE DE MERCADORIAS").
constexpr int kLarguraConta = 23;

// The field must be a column or alias of the report's SELECT. Type and alignment are not set here,
// so the defaults of ColunaRelatorio apply.
ColunaRelatorio texto(const char* titulo, const char* campo, int largura)
{
    return {.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .largura = largura};
}

ColunaRelatorio valor(const char* titulo, const char* campo)
{
    // The totaliza mark is what puts the column into the totals; of the column helpers here, just
    // this one sets it. Fourteen characters have room for 999.999.999,99.
    return {.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .largura = 14,
            .tipo = TipoColuna::Valor, .alinhamento = Alinhamento::Direita, .totaliza = true};
}

ColunaRelatorio empresa()
{
    // Used by the two supplier reports, whose rows mix companies; the report of a single company
    // has no need of it.
    return {.titulo = QStringLiteral("Emp"), .campo = QStringLiteral("Empresa"), .largura = 3,
            .tipo = TipoColuna::Inteiro, .alinhamento = Alinhamento::Direita};
}

// Grouping goes by the supplier's name as stored in the row, not by Codigo_Fornecedor. The sort
// must therefore begin with the name, and the SELECT must return it, since the heading reads it
// from the row too.
GrupoRelatorio porFornecedor()
{
    return {.campo = QStringLiteral("Nome_Fornecedor"),
            .cabecalho = [](const kvt::db::Recordset& r, int linha) {
                return QStringLiteral("Fornecedor: ") + r.at(linha, QStringLiteral("Nome_Fornecedor")).toString().trimmed();
            },
            .total = [](int n) { return QStringLiteral("Total do fornecedor (%1)").arg(n); }};
}

QString textoTotalGeral(int n) { return QStringLiteral("Total geral (%1)").arg(n); }

// Heading of the two supplier reports. It has no account line because their screens pass no
// account to pedido, which then leaves "f_conta" out of the values.
const QStringList kCabecalhoPeriodo = {QStringLiteral("Período: {f_data_inicial} a {f_data_final}"),
                                       QStringLiteral("Fornecedor: {f_fornecedor}")};

// "Relação de Contas à Pagar": the current company's payables due in the range, by due date.
DefinicaoRelatorio contasPagar()
{
    DefinicaoRelatorio d;
    d.nome = QStringLiteral("lst_contas_pagar");
    d.titulo = QStringLiteral("Relação de Contas à Pagar");
    d.largura = 137;
    // Each name in braces is a key that pedido fills in p.valores.
    d.linhasCabecalho = {QStringLiteral("Período: {f_data_inicial} a {f_data_final}"), QStringLiteral("Conta: {f_conta}"),
                         QStringLiteral("Fornecedor: {f_fornecedor}")};
    d.consulta = [](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        // Both joined tables call their column Nome, so the aliases NomeLocal and NomeConta are
        // needed to tell them apart; the columns below refer to these aliases.
        c.sql = QStringLiteral("SELECT t.Data_Vencimento, t.Nome_Fornecedor, t.Numero_Documento, t.Data_Emissao,"
                               " l.Nome AS NomeLocal, c.Nome AS NomeConta, t.Complemento, t.Valor"
                               " FROM Contas_Pagar t") +
                kJuncoes + QStringLiteral(" WHERE t.Empresa = ?");
        // This assignment replaces the whole list, so it has to come before filtros appends to it.
        // The company is also the first question mark in the text.
        c.parametros = {p.inteiro(QStringLiteral("empresa"))};
        filtros(p, QStringLiteral("t.Data_Vencimento"), c);
        return c;
    };
    // Maps the field names used in sort expressions to real columns. Registro can be sorted on
    // without being selected or printed.
    d.ordenaveis = {{QStringLiteral("contas_pagar.data_vencimento"), QStringLiteral("t.Data_Vencimento")},
                    {QStringLiteral("contas_pagar.nome_fornecedor"), QStringLiteral("t.Nome_Fornecedor")},
                    {QStringLiteral("contas_pagar.registro"), QStringLiteral("t.Registro")}};
    // The due date comes first so that the rows of one date stand together for the group below;
    // the register comes last to settle ties between payables of the same supplier and date.
    d.ordenacaoPadrao = {QStringLiteral("+{contas_pagar.data_vencimento}"), QStringLiteral("+{contas_pagar.nome_fornecedor}"),
                         QStringLiteral("+{contas_pagar.registro}")};
    // The widths add up to 128 of the 137 characters, which leaves 9 for the spaces between eight
    // columns. Check this sum when widening one.
    d.colunas = {data("Vencimento", "Data_Vencimento"), texto("Fornecedor", "Nome_Fornecedor", 30),
                 texto("Documento", "Numero_Documento", 10), data("Emissão", "Data_Emissao"),
                 texto("Local", "NomeLocal", 15), texto("Conta", "NomeConta", kLarguraConta),
                 texto("Complemento", "Complemento", 16), valor("Valor", "Valor")};
    d.grupos = {{.campo = QStringLiteral("Data_Vencimento"),
                 .cabecalho = [](const kvt::db::Recordset& r, int linha) {
                     return QStringLiteral("Vencimento: ") +
                            r.at(linha, QStringLiteral("Data_Vencimento")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
                 },
                 .total = [](int n) { return QStringLiteral("Total do vencimento (%1)").arg(n); }}};
    d.totalGeral = textoTotalGeral;
    d.semRegistros = QStringLiteral("Não existe conta à pagar no período informado!");
    return d;
}

// Every company's rows of `tabela` whose `data` falls in the range, by supplier with subtotals;
// sorted by supplier, that date, company and register.
DefinicaoRelatorio todasPorFornecedor(const char* nome, const char* titulo, const char* tabela, const char* data,
                                      const char* selecao, std::vector<ColunaRelatorio> colunas, const char* semRegistros)
{
    // The table must have the columns that the joins, filters and sort name on t: Empresa,
    // Registro, Nome_Fornecedor, Codigo_Fornecedor, Local_Cobranca and Codigo_Conta. Names of
    // tables and columns go straight into the SQL text, so they must stay literals from this code;
    // values typed by the user travel as parameters.
    DefinicaoRelatorio d;
    d.nome = QString::fromLatin1(nome);
    d.titulo = QString::fromUtf8(titulo);
    d.largura = 137;
    d.linhasCabecalho = kCabecalhoPeriodo;
    const QString campoData = QStringLiteral("t.") + QString::fromLatin1(data);
    // The fixed part of the query is built once and captured by value, as is campoData, because
    // the lambda lives on in the definition after this function returns. The condition 1 = 1
    // restricts nothing; it gives filtros a WHERE to which its AND can attach.
    d.consulta = [sql = QStringLiteral("SELECT %1 FROM %2 t").arg(QString::fromLatin1(selecao), QString::fromLatin1(tabela)) +
                        kJuncoes + QStringLiteral(" WHERE 1 = 1"),
                  campoData](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        c.sql = sql;
        filtros(p, campoData, c);
        return c;
    };
    const QString chave = QString::fromLatin1(tabela) + u'.';
    // The order of these pairs is the default sort order, with the supplier first as the group
    // requires. For Contas_Pagar and Data_Vencimento, the second pass maps
    // "Contas_Pagar.data_vencimento" to t.Data_Vencimento and adds
    // "+{Contas_Pagar.data_vencimento}" to the default sort. The table keeps its capitals in the
    // key, while the date column is lowered.
    for (const auto& [campo, coluna] : {std::pair{QStringLiteral("nome_fornecedor"), QStringLiteral("t.Nome_Fornecedor")},
                                        std::pair{QString::fromLatin1(data).toLower(), campoData},
                                        std::pair{QStringLiteral("empresa"), QStringLiteral("t.Empresa")},
                                        std::pair{QStringLiteral("registro"), QStringLiteral("t.Registro")}}) {
        d.ordenaveis.insert(chave + campo, coluna);
        d.ordenacaoPadrao << QStringLiteral("+{") + chave + campo + u'}';
    }
    d.colunas = std::move(colunas);
    d.grupos = {porFornecedor()};
    d.totalGeral = textoTotalGeral;
    d.semRegistros = QString::fromUtf8(semRegistros);
    return d;
}

// "Relação de Contas à Pagar por Fornecedor": every company's payables due in the range.
DefinicaoRelatorio contasPagarFornecedor()
{
    // The SELECT list and the columns must agree by field name, not by position: Nome_Fornecedor
    // is selected for the group heading and has no column of its own. The widths add up to 120 of
    // 137.
    return todasPorFornecedor(
        "lst_contas_a_pagar_fornecedor", "Relação de Contas à Pagar por Fornecedor", "Contas_Pagar", "Data_Vencimento",
        "t.Nome_Fornecedor, t.Empresa, t.Data_Vencimento, t.Data_Emissao, t.Numero_Documento,"
        " l.Nome AS NomeLocal, c.Nome AS NomeConta, t.Complemento, t.Valor",
        {empresa(), data("Vencimento", "Data_Vencimento"), data("Emissão", "Data_Emissao"),
         texto("Documento", "Numero_Documento", 10), texto("Local", "NomeLocal", 20), texto("Conta", "NomeConta", kLarguraConta),
         texto("Complemento", "Complemento", 30), valor("Valor", "Valor")},
        "Não existe conta à pagar no período informado!");
}

// "Relação de Baixas das Contas à Pagar por Fornecedor": every company's settlements paid in the
// range.
DefinicaoRelatorio baixasFornecedor()
{
    // The date given here drives both the range and the sort, so the period means the payment
    // date; the due date is merely printed. Two value columns are totalled, the amount due and the
    // amount paid, and the widths add up to 126 of 137.
    return todasPorFornecedor(
        "lst_baixa_contas_a_pagar_fornecedor", "Relação de Baixas das Contas à Pagar por Fornecedor", "Baixa_Pagar",
        "Data_Pagamento",
        "t.Nome_Fornecedor, t.Empresa, t.Data_Pagamento, t.Data_Vencimento, t.Numero_Documento,"
        " l.Nome AS NomeLocal, c.Nome AS NomeConta, t.Complemento, t.Valor, t.Valor_Pagamento",
        {empresa(), data("Pagamento", "Data_Pagamento"), data("Vencimento", "Data_Vencimento"),
         texto("Documento", "Numero_Documento", 10), texto("Local", "NomeLocal", 18), texto("Conta", "NomeConta", kLarguraConta),
         texto("Complemento", "Complemento", 24), valor("Valor", "Valor"), valor("Valor Pago", "Valor_Pagamento")},
        "Não existe baixa de vencimento no período informado!");
}

// The request of the three screens: the heading values and the typed selection.
PedidoRelatorio pedido(const QString& arquivo, const QString& empresa, QLineEdit* emissao,
                       QLineEdit* inicial, QLineEdit* final_, QComboBox* conta, QComboBox* fornecedor)
{
    // The account box may be null, for screens without one; the supplier box and the date fields
    // are used unchecked and must exist.
    PedidoRelatorio p;
    p.arquivo = arquivo;
    // These are the texts as shown on the screen, for the heading; the query works from the typed
    // values in p.selecao.
    p.valores = {{QStringLiteral("f_empresa"), empresa},
                 {QStringLiteral("f_data_hoje"), emissao->text()},
                 {QStringLiteral("f_data_inicial"), inicial->text()},
                 {QStringLiteral("f_data_final"), final_->text()},
                 {QStringLiteral("f_fornecedor"), fornecedor->currentText()}};
    if (conta) p.valores.insert(QStringLiteral("f_conta"), conta->currentText());
    // The company code is sent with each request, but of the three queries just the one in
    // contasPagar uses it.
    p.selecao = {{QStringLiteral("empresa"), gEmpresa},
                 {QStringLiteral("data_inicial"), kvt::shell::DataDoCampo(inicial)},
                 {QStringLiteral("data_final"), kvt::shell::DataDoCampo(final_)}};
    // No chosen item, or an item whose data is not a number, gives 0. The key is then not
    // inserted, and filtros adds no condition for it.
    const int codigoConta = conta && conta->currentIndex() >= 0 ? conta->currentData().toInt() : 0;
    const int codigoFornecedor = fornecedor->currentIndex() >= 0 ? fornecedor->currentData().toInt() : 0;
    if (codigoConta > 0) p.selecao.insert(QStringLiteral("conta"), codigoConta);
    if (codigoFornecedor > 0) p.selecao.insert(QStringLiteral("fornecedor"), codigoFornecedor);
    return p;
}

}  // namespace

// The name of each definition is also the base name of the .rpt file in its screen's request, so
// the two should change together.
void registraRelatoriosPagar()
{
    RegistraRelatorio(contasPagar());
    RegistraRelatorio(contasPagarFornecedor());
    RegistraRelatorio(baixasFornecedor());
}

// The shortcut letters must differ within the screen: F is taken by "Data &Final", so the supplier
// label uses its second letter.
lst_contas_pagar::lst_contas_pagar(QWidget* parent)
    : TelaRelatorioPagar({.nome = "lst_contas_pagar",
                          .titulo = "Relação de Contas à Pagar",
                          .rotuloEmissao = "Data de &Emissão",
                          .rotuloInicial = "Data &Inicial",
                          .rotuloFinal = "Data &Final",
                          .rotuloConta = "&Conta",
                          .rotuloFornecedor = "F&ornecedor"},
                         parent)
{
}

PedidoRelatorio lst_contas_pagar::MontaPedido()
{
    PedidoRelatorio p = pedido(QStringLiteral("\\VB5\\Kvt\\Data\\lst_contas_pagar.rpt"), gNomeEmpresa, msk_data,
                               msk_data_i, msk_data_f, cbo_conta, cbo_fornecedor);
    // The same sort as the definition's default, stated in the request. Its names must be among
    // the ordenaveis of contasPagar, and the due date must stay first for the subtotals.
    p.ordenacao = {QStringLiteral("+{contas_pagar.data_vencimento}"), QStringLiteral("+{contas_pagar.nome_fornecedor}"),
                   QStringLiteral("+{contas_pagar.registro}")};
    return p;
}

lst_contas_a_pagar_fornecedor::lst_contas_a_pagar_fornecedor(QWidget* parent)
    : TelaRelatorioPagar({.nome = "lst_contas_a_pagar_fornecedor",
                          .titulo = "Relação de Contas à Pagar por Fornecedor",
                          .rotuloEmissao = "Data de Emissão",
                          .rotuloInicial = "Data Inicial",
                          .rotuloFinal = "Data Final",
                          .rotuloFornecedor = "Fornecedor"},
                         parent)
{
}

PedidoRelatorio lst_contas_a_pagar_fornecedor::MontaPedido()
{
    // The heading shows the name of the group of companies, since the rows are not limited to one.
    // No sort is set here, which leaves it to the definition's ordenacaoPadrao.
    return pedido(QStringLiteral("\\VB5\\Kvt\\Data\\lst_contas_a_pagar_fornecedor.rpt"), NomeGrupoEmpresas(),
                  msk_data, msk_data_i, msk_data_f, nullptr, cbo_fornecedor);
}

lst_baixa_contas_a_pagar_fornecedor::lst_baixa_contas_a_pagar_fornecedor(QWidget* parent)
    : TelaRelatorioPagar({.nome = "lst_baixa_contas_a_pagar_fornecedor",
                          .titulo = "Relação de Baixas das Contas à Pagar por Fornecedor",
                          .rotuloEmissao = "Data de Emissão",
                          .rotuloInicial = "Data Inicial",
                          .rotuloFinal = "Data Final",
                          .rotuloFornecedor = "Fornecedor",
                          .todosFornecedores = true,
                          .periodo = PoliticaRelatorioPagar::Periodo::UltimosDias},
                         parent)
{
}

// The database server reads the report under its own file; the layer serves both names.
PedidoRelatorio lst_baixa_contas_a_pagar_fornecedor::MontaPedido()
{
    // With no connection object the test is false and the plain file name is used. Just the name
    // depends on the database; the selection and heading values are the same.
    const bool servidor = gConexao && gConexao->isPostgres();
    return pedido(servidor ? QStringLiteral("\\VB5\\Kvt\\Data\\SQL_lst_baixa_contas_a_pagar_fornecedor.rpt")
                           : QStringLiteral("\\VB5\\Kvt\\Data\\lst_baixa_contas_a_pagar_fornecedor.rpt"),
                  NomeGrupoEmpresas(), msk_data, msk_data_i, msk_data_f, nullptr, cbo_fornecedor);
}

}  // namespace kvt::payables

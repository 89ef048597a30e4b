/*
 * Describes six database lookups as data and hands the chosen description to the search screen
 * this class derives from, so no query runs in the code here. Each description pairs one SELECT,
 * limited to a company and left open for a further condition, with an ordering, the grid's
 * columns, their data types and the columns that go back as the answer. The lists are matched by
 * position, so a column added to a SELECT needs its place in the others too. The constructor picks
 * the description by the kind it receives, and the small subclasses in the header fix that kind.
 */
#include "cash/consulta_caixa.h"

#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cMovimentoHistorico.h"
#include "records/cMovimentoValeCaixa.h"

namespace kvt::cash {

namespace {

using kvt::records::Tipo;

// Builds the whole description for one kind through a chain of tests, and a kind that matches none
// of them gets the cash-book lookup at the end, whose answer is date and movement number. Each SQL
// text stops right after "AND ", because a condition has to be placed there before the text in
// ordem can follow; run alone it is not a complete statement. The single "?" stands for the
// company. The plain name Tipo means the column data types here, which is why the kinds are
// written consulta_caixa::Tipo. Designated initialisers must keep the order in which the fields
// are declared.
kvt::shell::DefinicaoPesquisa definicaoConsulta(consulta_caixa::Tipo t)
{
    // The answer {0, 1, 2, 3, 4} counts from zero over the SELECT: date, shift, island, movement
    // type and composition code, which leaves out the name at position 5 and what follows. The
    // employee is joined on company and code together, since a join on the code alone could match
    // employees of other companies and repeat a line. The composition kind is joined on its code
    // alone. No chaveCondicao is given for this kind.
    if (t == consulta_caixa::Tipo::Composicao)
        // A line whose kind or employee is no longer registered still shows, those names blank.
        return {.nome = QStringLiteral("consulta_movimento_composicao_caixa"),
                .titulo = QStringLiteral("Consulta Movimento de Composição de Caixa"),
                .tabela = &cMovimentoComposicaoCaixa::declaracao(),
                .colchetes = true,
                .sql = QStringLiteral(R"(SELECT Movimento_Composicao_Caixa.Data, Movimento_Composicao_Caixa.Periodo,
       Movimento_Composicao_Caixa.[Numero da Ilha], Movimento_Composicao_Caixa.[Tipo do Movimento],
       Movimento_Composicao_Caixa.[Codigo da Composicao], Composicao_Caixa.Nome AS NomeComposicao,
       Movimento_Composicao_Caixa.Valor, Movimento_Composicao_Caixa.[Codigo do Funcionario], Funcionario.Nome
  FROM Movimento_Composicao_Caixa
  LEFT JOIN Composicao_Caixa ON Composicao_Caixa.Codigo = Movimento_Composicao_Caixa.[Codigo da Composicao]
  LEFT JOIN Funcionario ON Funcionario.Empresa = Movimento_Composicao_Caixa.Empresa
                       AND Funcionario.Codigo = Movimento_Composicao_Caixa.[Codigo do Funcionario]
 WHERE Movimento_Composicao_Caixa.Empresa = ?
   AND )"),
                .ordem = QStringLiteral(" ORDER BY Movimento_Composicao_Caixa.Data, Movimento_Composicao_Caixa.Periodo,"
                               " Movimento_Composicao_Caixa.[Numero da Ilha], Movimento_Composicao_Caixa.[Tipo do Movimento]"),
                .colunas = {{"Data", 1000, Qt::AlignCenter}, {"Período", 700, Qt::AlignCenter},
                 {"Número da Ilha", 800, Qt::AlignCenter}, {"Tipo do Movimento", 900, Qt::AlignCenter},
                 {"Código da Composição", 1000, Qt::AlignCenter}, {"Nome da Composição", 2500, Qt::AlignLeft},
                 {"Valor", 1100, Qt::AlignRight}, {"Cod.", 600, Qt::AlignRight}, {"Nome", 2500, Qt::AlignLeft}},
                .tipos = {Tipo::Data, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Texto,
                          Tipo::Moeda, Tipo::Inteiro, Tipo::Texto},
                .resposta = {0, 1, 2, 3, 4}};
    // The answer {0, 1, 2, 6} skips the employee's name, the value and the remark at positions 3
    // to 5 and takes the type letter from the last column, so moving that column in the SELECT
    // means changing the 6 as well. The shift is declared as text here, while the composition,
    // history and voucher lookups declare it as an integer. Rows of the same date and shift are
    // ordered by the employee's name.
    if (t == consulta_caixa::Tipo::FaltaCaixa)
        // An entry whose employee is gone still shows, the name blank; the answer is the key the
        // shortage screen finds it by (date, shift, employee, type letter).
        return {.nome = QStringLiteral("consulta_movimento_falta_caixa"),
                .titulo = QStringLiteral("Consulta Movimento de Falta de Caixa"),
                .tabela = &cMovimentoFaltaCaixa::declaracao(),
                .colchetes = true,
                .sql = QStringLiteral(R"(SELECT Movimento_Falta_Caixa.Data, Movimento_Falta_Caixa.Periodo,
       Movimento_Falta_Caixa.[Codigo do Funcionario], Funcionario.Nome, Movimento_Falta_Caixa.Valor,
       Movimento_Falta_Caixa.Observacao, Movimento_Falta_Caixa.[Tipo de Movimento]
  FROM Movimento_Falta_Caixa
  LEFT JOIN Funcionario ON Funcionario.Empresa = Movimento_Falta_Caixa.Empresa
                       AND Funcionario.Codigo = Movimento_Falta_Caixa.[Codigo do Funcionario]
 WHERE Movimento_Falta_Caixa.Empresa = ?
   AND )"),
                .ordem = QStringLiteral(" ORDER BY Movimento_Falta_Caixa.Data, Movimento_Falta_Caixa.Periodo, Funcionario.Nome"),
                .colunas = {{"Data", 1000, Qt::AlignCenter}, {"Per.", 400, Qt::AlignCenter}, {"Func.", 600, Qt::AlignCenter},
                 {"Nome do Funcionario", 2500, Qt::AlignLeft}, {"Valor", 700, Qt::AlignRight},
                 {"Observação", 2300, Qt::AlignLeft}, {"Topo Mov.", 850, Qt::AlignCenter}},
                .tipos = {Tipo::Data, Tipo::Texto, Tipo::Inteiro, Tipo::Texto, Tipo::Moeda, Tipo::Texto, Tipo::Texto},
                .resposta = {0, 1, 2, 6},
                .chaveCondicao = QStringLiteral("consulta_movimento_falta_caixa")};
    // The record number alone, position 0, identifies an expense, so the answer has a single
    // column. The LEFT JOIN keeps an expense whose supplier is not registered, with the supplier's
    // name blank. This is the one kind that names a campoPadrao; the field is written in square
    // brackets because its name contains spaces, and it must be a column of the expense table.
    // Both the movement date and the typing date are shown, but only the movement date takes part
    // in the ordering.
    if (t == consulta_caixa::Tipo::DespesaCaixa)
        return {.nome = QStringLiteral("consulta_movimento_despesa_caixa"),
                .titulo = QStringLiteral("Consulta Movimento de Despesa de Caixa"),
                .tabela = &cMovimentoDespesaCaixa::declaracao(),
                .colchetes = true,
                .sql = QStringLiteral(R"(SELECT Movimento_Despesa_Caixa.Registro, Movimento_Despesa_Caixa.[Codigo do Fornecedor],
       Fornecedor.Nome, Movimento_Despesa_Caixa.[Data do Movimento], Movimento_Despesa_Caixa.Valor,
       Movimento_Despesa_Caixa.[Numero do Documento], Movimento_Despesa_Caixa.[Codigo da Conta],
       Movimento_Despesa_Caixa.Complemento, Movimento_Despesa_Caixa.[Data da Digitacao]
  FROM Movimento_Despesa_Caixa
  LEFT JOIN Fornecedor ON Fornecedor.Empresa = Movimento_Despesa_Caixa.Empresa
                      AND Fornecedor.Codigo = Movimento_Despesa_Caixa.[Codigo do Fornecedor]
 WHERE Movimento_Despesa_Caixa.Empresa = ?
   AND )"),
                .ordem = QStringLiteral(" ORDER BY Movimento_Despesa_Caixa.[Data do Movimento], Fornecedor.Nome"),
                .colunas = {{"Número do Registro", 800, Qt::AlignCenter}, {"Código do Fornecedor", 800, Qt::AlignCenter},
                 {"Fornecedor", 3000, Qt::AlignLeft}, {"Data", 1000, Qt::AlignCenter}, {"Valor", 1000, Qt::AlignRight},
                 {"N.Doc.", 1000, Qt::AlignLeft}, {"Conta", 700, Qt::AlignRight}, {"Complemento", 2000, Qt::AlignLeft},
                 {"Digitação", 1000, Qt::AlignCenter}},
                .tipos = {Tipo::Inteiro, Tipo::Inteiro, Tipo::Texto, Tipo::Data, Tipo::Moeda, Tipo::Texto, Tipo::Inteiro,
                 Tipo::Texto, Tipo::Data},
                .resposta = {0},
                .chaveCondicao = QStringLiteral("consulta_movimento_despesa_caixa"),
                .campoPadrao = QStringLiteral("[Data do Movimento]")};
    // Eighteen columns must line up across the SELECT, colunas and tipos. Positions 0 to 3 are the
    // date and three integers that form the answer, positions 4 to 15 are the twelve money columns
    // from the pre-dated cheque to the total, and 16 and 17 are the employee's code and name. A
    // new payment column therefore goes in before the total in all three lists, and the answer
    // keeps its indexes as long as the first four columns stay in place.
    if (t == consulta_caixa::Tipo::Historico)
        // A row whose employee is not registered is not listed.
        return {.nome = QStringLiteral("consulta_historico"),
                .titulo = QStringLiteral("Consulta de Histórico"),
                .tabela = &cMovimentoHistorico::declaracao(),
                .colchetes = true,
                .sql = QStringLiteral(R"(SELECT Movimento_Historico.Data, Movimento_Historico.Periodo, Movimento_Historico.[Numero da Ilha],
       Movimento_Historico.[Tipo do Movimento], Movimento_Historico.[Cheque Pre-Datado], Movimento_Historico.[Cheque A Vista],
       Movimento_Historico.Dinheiro, Movimento_Historico.Nota, Movimento_Historico.Amex, Movimento_Historico.Visa,
       Movimento_Historico.Dinners, Movimento_Historico.Hipercheque, Movimento_Historico.Assalto,
       Movimento_Historico.Afericao, Movimento_Historico.Transferencia, Movimento_Historico.Total,
       Movimento_Historico.[Codigo do Funcionario], Funcionario.Nome
  FROM Movimento_Historico
  JOIN Funcionario ON Funcionario.Empresa = Movimento_Historico.Empresa
                  AND Funcionario.Codigo = Movimento_Historico.[Codigo do Funcionario]
 WHERE Movimento_Historico.Empresa = ?
   AND )"),
                .ordem = QStringLiteral(" ORDER BY Movimento_Historico.Data, Movimento_Historico.Periodo, Movimento_Historico.[Numero da Ilha],"
                               " Movimento_Historico.[Tipo do Movimento]"),
                .colunas = {{"Data", 1000, Qt::AlignCenter}, {"Período", 800, Qt::AlignCenter}, {"Número da Ilha", 800, Qt::AlignCenter},
                 {"Tipo do Movimento", 950, Qt::AlignCenter}, {"Cheque Pré-Datado", 1000, Qt::AlignRight},
                 {"Cheque à Vista", 1000, Qt::AlignRight}, {"Valor em Dinheiro", 1000, Qt::AlignRight},
                 {"Valor em Nota", 1000, Qt::AlignRight}, {"Valor em Amex/Sollo", 1000, Qt::AlignRight},
                 {"Valor em Visa", 1000, Qt::AlignRight}, {"Vlr.CredCard /Dinners", 1000, Qt::AlignRight},
                 {"Valor em Hipercheque", 1000, Qt::AlignRight}, {"Valor em Assalto", 1000, Qt::AlignRight},
                 {"Valor em Aferição", 1000, Qt::AlignRight}, {"Valor em Transferência", 1100, Qt::AlignRight},
                 {"Total", 1000, Qt::AlignRight}, {"Cod.", 800, Qt::AlignRight}, {"Nome", 3000, Qt::AlignLeft}},
                .tipos = {Tipo::Data, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda,
                 Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda,
                 Tipo::Inteiro, Tipo::Texto},
                .resposta = {0, 1, 2, 3}};
    // With soMostra set and no resposta listed, this description offers no key columns to send
    // back. The inner join drops a voucher whose employee is not registered for the same company,
    // unlike the LEFT JOIN of the composition and shortage lookups. The grid shows who had
    // vouchers on which date, shift and island, and the SELECT reads no amount. This is the last
    // kind tested by name; the cash book follows as the default return.
    if (t == consulta_caixa::Tipo::ValeCaixa)
        // For viewing: a row answers nothing, and no condition is offered again.
        return {.nome = QStringLiteral("consulta_movimento_vale_caixa"),
                .titulo = QStringLiteral("Consulta Movimento de Vales de Caixa"),
                .tabela = &cMovimentoValeCaixa::declaracao(),
                .colchetes = true,
                .sql = QStringLiteral(R"(SELECT Movimento_Vale_Caixa.Data, Movimento_Vale_Caixa.Periodo, Movimento_Vale_Caixa.[Numero da Ilha],
       Movimento_Vale_Caixa.[Tipo do Movimento], Movimento_Vale_Caixa.[Codigo do Funcionario], Funcionario.Nome AS NomeFuncionario
  FROM Movimento_Vale_Caixa
  JOIN Funcionario ON Funcionario.Empresa = Movimento_Vale_Caixa.Empresa
                  AND Funcionario.Codigo = Movimento_Vale_Caixa.[Codigo do Funcionario]
 WHERE Movimento_Vale_Caixa.Empresa = ?
   AND )"),
                .ordem = QStringLiteral(" ORDER BY Movimento_Vale_Caixa.Data, Movimento_Vale_Caixa.Periodo, Movimento_Vale_Caixa.[Numero da Ilha],"
                               " Movimento_Vale_Caixa.[Tipo do Movimento]"),
                .colunas = {{"Data", 900, Qt::AlignLeft}, {"Período", 500, Qt::AlignCenter}, {"Ilha", 500, Qt::AlignCenter},
                 {"Tipo do Movimento", 500, Qt::AlignCenter}, {"Código do Funcionário", 800, Qt::AlignRight},
                 {"Nome", 3000, Qt::AlignLeft}},
                .tipos = {Tipo::Data, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Texto},
                .soMostra = true};
    // The history is the standard entry the cash book keeps; an entry without one still shows.
    return {.nome = QStringLiteral("consulta_movimento_caixa"),
            .titulo = QStringLiteral("Consulta Movimento de Caixa"),
            .tabela = &cMovimentoFinanceiro::declaracao(),
            .colchetes = true,
            .sql = QStringLiteral(R"(SELECT Movimento_Caixa.Data, Movimento_Caixa.[Numero do Movimento], Movimento_Caixa.Valor,
       Movimento_Caixa.[Numero da Conta Debito], Movimento_Caixa.[Codigo do Historico], HistoricoPadrao.Nome,
       Movimento_Caixa.[Numero do Documento], Movimento_Caixa.Complemento
  FROM Movimento_Caixa
  LEFT JOIN HistoricoPadrao ON HistoricoPadrao.Codigo = Movimento_Caixa.[Codigo do Historico]
 WHERE Movimento_Caixa.Empresa = ?
   AND )"),
            .ordem = QStringLiteral(" ORDER BY Movimento_Caixa.Data, Movimento_Caixa.[Numero do Movimento]"),
            .colunas = {{"Data", 1000, Qt::AlignCenter}, {"Número do Movimento", 1000, Qt::AlignRight},
             {"Valor", 1100, Qt::AlignRight}, {"Número da Conta Débito", 1200, Qt::AlignCenter},
             {"Código do Histórico", 900, Qt::AlignRight}, {"Histórico", 2500, Qt::AlignLeft},
             {"Número do Documento", 1200, Qt::AlignLeft}, {"Complemento", 3000, Qt::AlignLeft}},
            .tipos = {Tipo::Data, Tipo::Inteiro, Tipo::Moeda, Tipo::Texto, Tipo::Inteiro, Tipo::Texto, Tipo::Texto,
                      Tipo::Texto},
            .resposta = {0, 1},
            .chaveCondicao = QStringLiteral("consulta_movimento_caixa")};
}

}  // namespace

// The description is computed as an argument of the base constructor, before any member of this
// class exists, so it comes from a free function that depends on the kind alone. In this parameter
// list Tipo is the class's own enumeration, not the column type used in the function above.
consulta_caixa::consulta_caixa(Tipo tipo, QWidget* parent) : TelaPesquisa(definicaoConsulta(tipo), parent)
{
    // Gives the base screen's grid a second name for code that reaches it through this public
    // member. It can only be set here, once the base part has been constructed.
    grid_consulta = grade();
}

}  // namespace kvt::cash

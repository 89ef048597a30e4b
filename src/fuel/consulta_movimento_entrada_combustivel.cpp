/*
 * Describes the search for fuel deliveries and leaves the work to the base class:
 * definicaoConsulta assembles the statement, the grid's columns and the answer for the current
 * user's set, and the constructor hands them to TelaPesquisa. The set is read once, when the
 * dialog is built.
 */
#include "fuel/consulta_movimento_entrada_combustivel.h"

#include "fuel/conjunto_combustivel.h"
#include "platform/ui.h"
#include "records/cEntradaCombustivel.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::fuel {

namespace {

using kvt::records::Tipo;

// The table is read under the cash set's name, so that the condition names its columns alike in
// both sets; the user "L.M.C." looks in the LMC set.
kvt::shell::DefinicaoPesquisa definicaoConsulta()
{
    const ConjuntoCombustivel conjunto = ConjuntoCombustivelDoUsuario();
    const bool lmc = conjunto.lmc;
    const QString tabela = conjunto.entradas;
    // The SELECT list, colunas and tipos run in parallel, eleven entries each, so a column added
    // to one must go into the others at the same place. resposta counts from zero in that list: 0,
    // 1, 4 and 10 are the date, the fuel, the invoice number and the order, and inserting a column
    // before them shifts these positions. The statement ends in "AND", so a condition must follow
    // it before the ordering. The inner join leaves out deliveries whose supplier is not
    // registered for the company.
    return {
        .nome = QStringLiteral("consulta_movimento_entrada_combustivel"),
        .titulo = QStringLiteral("Consulta Movimento de Entrada de Combustível") + (lmc ? QStringLiteral(" - LMC") : QString()),
        .nomeGrade = QStringLiteral("MSFlexGrid1"),
        .tabela = &cEntradaCombustivel::declaracao(),
        .sql = QStringLiteral(R"(SELECT Entrada_Combustivel.Data, Entrada_Combustivel.[Tipo de Combustivel],
       Entrada_Combustivel.[Codigo do Fornecedor], Fornecedor.Nome, Entrada_Combustivel.[Numero da Nota],
       Entrada_Combustivel.Item, Entrada_Combustivel.[Valor do Litro], Entrada_Combustivel.Quantidade,
       Entrada_Combustivel.[Valor da Entrada], Entrada_Combustivel.[Tipo de Transporte], Entrada_Combustivel.Ordem
  FROM [)") + tabela + QStringLiteral(R"(] Entrada_Combustivel
  JOIN Fornecedor ON Fornecedor.Empresa = Entrada_Combustivel.Empresa
                 AND Fornecedor.Codigo = Entrada_Combustivel.[Codigo do Fornecedor]
 WHERE Entrada_Combustivel.Empresa = ? AND )"),
        .ordem = QStringLiteral(" ORDER BY Entrada_Combustivel.Data, Entrada_Combustivel.[Numero da Nota], "
                                "Entrada_Combustivel.[Tipo de Combustivel]"),
        .colunas = {{"Data", 1000, Qt::AlignCenter},
                    {"Comb", 500, Qt::AlignCenter},
                    {"Cód.", 500, Qt::AlignRight},
                    {"Nome do Fornecedor", 2000, Qt::AlignLeft},
                    {"N. da NF", 800, Qt::AlignLeft},
                    {"Ítem", 500, Qt::AlignLeft},
                    {"Valor do Litro", 1100, Qt::AlignRight},
                    {"Quantidade", 1000, Qt::AlignRight},
                    {"Valor da Entrada", 1300, Qt::AlignRight},
                    {"Tipo de Transporte", 1500, Qt::AlignCenter},
                    {"Ordem", 300, Qt::AlignCenter}},
        .tipos = {Tipo::Data, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Moeda, Tipo::Moeda,
                  Tipo::Moeda, Tipo::Texto, Tipo::Texto},
        .resposta = {0, 1, 4, 10},
        .chaveCondicao = QStringLiteral("consulta_movimento_entrada_combustivel"),
        .iconeErro = kvt::ui::vbInformation,
    };
}

}  // namespace

consulta_movimento_entrada_combustivel::consulta_movimento_entrada_combustivel(QWidget* parent)
    : TelaPesquisa(definicaoConsulta(), parent)
{
    // The same grid the base class built, under the name this screen's users know; no second table
    // is created.
    MSFlexGrid1 = grade();
}

}  // namespace kvt::fuel

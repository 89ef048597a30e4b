/*
 * Describes the search over customers' discount rules and hands it to TelaPesquisa, which is given
 * the query, the columns and the key positions. Rules are joined to customer and product so that
 * both names can be shown and sorted on. The SELECT list, the headings and the types match by
 * position and must change together.
 */
#include "receivables/consulta_movimento_desconto_personalizado.h"

#include "records/cCliente.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "shell/kvt_tela_pesquisa.h"

#include <QTableWidget>

#include <iterator>

namespace kvt::receivables {

namespace {

using kvt::records::Tipo;

// This is a column of Cliente, not of the rules table, so the definition offers it apart from the
// rules' own fields, together with the table that declares it.
const QString kNomeCliente = QStringLiteral("Razao Social");

const kvt::shell::ColunaGrade kColunasConsulta[] = {
    {"Código do Cliente", 800, Qt::AlignRight}, {"Razão Social", 3000, Qt::AlignLeft},
    {"Prod.", 600, Qt::AlignRight},             {"Nome do Produto", 2500, Qt::AlignLeft},
    {"Percent.à Desc.", 1100, Qt::AlignRight},  {"Valor à Desc.", 1100, Qt::AlignRight},
    {"Preço Fixo", 1100, Qt::AlignRight},       {"Preço ECF", 1100, Qt::AlignRight},
};
// Four texts, then four money columns; the percentage is typed as money too, like the amounts
// beside it.
const Tipo kTiposConsulta[] = {Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto,
                               Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda};

// Only rules whose customer and product both exist.
const QString kSelectConsulta = QStringLiteral(R"(SELECT Movimento_Desconto_Personalizado.[Codigo do Cliente], Cliente.[Razao Social],
       Movimento_Desconto_Personalizado.[Codigo do Produto], Produto.Nome,
       Movimento_Desconto_Personalizado.[Percentual a Descontar], Movimento_Desconto_Personalizado.[Valor a Descontar],
       Movimento_Desconto_Personalizado.[Preco Fixo], Movimento_Desconto_Personalizado.[Preco para ECF]
  FROM Movimento_Desconto_Personalizado, Cliente, Produto
 WHERE Cliente.Codigo = Movimento_Desconto_Personalizado.[Codigo do Cliente]
   AND Produto.Codigo = Movimento_Desconto_Personalizado.[Codigo do Produto]
   AND )");
// Sorting by the two names keeps a customer's rules together, with products in alphabetical order
// inside them.
const QString kOrdemConsulta = QStringLiteral(" ORDER BY Cliente.[Razao Social], Produto.Nome");

// The SELECT has no placeholder of its own, which is why the class returns an empty parameter
// list; a ? added here would need a value there.
kvt::shell::DefinicaoPesquisa definicaoConsulta()
{
    // Answer indexes 0 and 2 are the customer and product codes; 1 is the customer's name, shown
    // but not part of the key.
    return {
        .nome = QStringLiteral("consulta_movimento_desconto_personalizado"),
        .titulo = QStringLiteral("Consulta Movimento de Desconto Personalizado"),
        .nomeGrade = QStringLiteral("MSFlexGrid1"),
        .tabela = &cMovimentoDescontoPersonalizado::declaracao(),
        .outrosCampos = {kNomeCliente},
        .outraTabela = &cCliente::declaracao(),
        .sql = kSelectConsulta,
        .ordem = kOrdemConsulta,
        .colunas = {std::begin(kColunasConsulta), std::end(kColunasConsulta)},
        .tipos = {std::begin(kTiposConsulta), std::end(kTiposConsulta)},
        .resposta = {0, 2},
        .chaveCondicao = QStringLiteral("consulta_movimento_desconto_personalizado"),
        .campoPadrao = QStringLiteral("Codigo do Cliente"),
        .alinhaTitulos = true,
    };
}

}  // namespace

consulta_movimento_desconto_personalizado::consulta_movimento_desconto_personalizado(QWidget* parent)
    : TelaPesquisa(definicaoConsulta(), parent)
{
    // Gives the base's grid its form-specific name; no second grid is created.
    MSFlexGrid1 = grade();
}

}  // namespace kvt::receivables

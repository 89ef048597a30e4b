/*
 * Searches a company's sundry-sale lines by describing the lookup as data and leaving the work to
 * TelaPesquisa. The definition carries the query, the grid columns with their types, and the
 * positions that make up the answer; the class adds only the opening condition and a name for the
 * grid. Query, columns, types and answer are tied together by position alone, so they must be
 * changed together.
 */
#include "stock/consulta_movimento_oleo.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "records/cMovimentoLubrificante.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

namespace kvt::stock {

namespace {

using kvt::records::Tipo;
constexpr Qt::Alignment kC = Qt::AlignCenter, kR = Qt::AlignRight | Qt::AlignVCenter, kL = Qt::AlignLeft | Qt::AlignVCenter;

// Ten selected fields match ten columns and ten types, one for one. The answer counts from 0: 9 is
// the product code, 8 the typing order and 4 the attendant, so inserting a field in the SELECT
// shifts these numbers. The LEFT JOINs keep a sale in the list even when its attendant or product
// no longer exists.
kvt::shell::DefinicaoPesquisa definicaoConsulta()
{
    // The query stops after "AND ", so it is complete only once a condition is added, and the
    // ORDER BY text starts with a blank to follow it. Designated initializers must keep the order
    // in which DefinicaoPesquisa declares its members.
    return {
        .nome = QStringLiteral("consulta_movimento_oleo"),
        .titulo = QStringLiteral("Consulta Movimento de Óleos/Diversos"),
        .nomeGrade = QStringLiteral("MSFlexGrid1"),
        .tabela = &cMovimentoLubrificante::declaracao(),
        .sql = QStringLiteral(
            "SELECT Movimento_Lubrificante.Data, Movimento_Lubrificante.Periodo, Movimento_Lubrificante.[Numero da Ilha],"
            " Movimento_Lubrificante.[Codigo do Tipo do SubEstoque], Movimento_Lubrificante.[Codigo do Funcionario],"
            " Funcionario.Nome, Produto.Nome, Movimento_Lubrificante.[Valor Total], Movimento_Lubrificante.[Ordem da Digitacao],"
            " Movimento_Lubrificante.[Codigo do Produto2]"
            " FROM (Movimento_Lubrificante LEFT JOIN Funcionario ON Funcionario.Empresa = Movimento_Lubrificante.Empresa"
            " AND Funcionario.Codigo = Movimento_Lubrificante.[Codigo do Funcionario])"
            " LEFT JOIN Produto ON Produto.Codigo = Movimento_Lubrificante.[Codigo do Produto2]"
            " WHERE Movimento_Lubrificante.Empresa = ? AND "),
        .ordem = QStringLiteral(
            " ORDER BY Movimento_Lubrificante.Data, Movimento_Lubrificante.Periodo,"
            " Movimento_Lubrificante.[Numero da Ilha], Movimento_Lubrificante.[Codigo do Tipo do SubEstoque],"
            " Movimento_Lubrificante.[Ordem da Digitacao], Movimento_Lubrificante.[Codigo do Produto2]"),
        .colunas = {{"Data", 1000, kC}, {"Per.", 400, kC}, {"Ilha", 400, kC}, {"SubEstoque", 400, kC},
                    {"Func.", 400, kR}, {"Nome do Funcionário", 2500, kL}, {"Produto", 2300, kL},
                    {"Valor Total", 1000, kR}, {"Ordem da Digitação", 1000, kR}, {"Cod.Prod", 600, kR}},
        .tipos = {Tipo::Data, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Texto, Tipo::Texto,
                  Tipo::Moeda, Tipo::Inteiro, Tipo::Inteiro},
        .resposta = {0, 1, 2, 3, 9, 8, 4},
        .chaveCondicao = QStringLiteral("consulta_movimento_oleo"),
        .ausente = kvt::shell::ItemAusente::UltimoDaLista,
        .erroDoBanco = true,
        .alinhaTitulos = true,
        .ocultaAoEncher = true,
        .saiLimpa = true,
        .tamanho = {960, 480},
    };
}

}  // namespace

consulta_movimento_oleo::consulta_movimento_oleo(QWidget* parent) : TelaPesquisa(definicaoConsulta(), parent)
{
    // Another name for the grid that the base already built, not a second widget.
    MSFlexGrid1 = grade();
}

// The lookup opens on the machine's today, not the default date.
QString consulta_movimento_oleo::CondicaoPadrao() const { return Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")); }

}  // namespace kvt::stock

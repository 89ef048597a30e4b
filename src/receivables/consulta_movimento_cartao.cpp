/*
 * Sets up the card movement search as pure data: a query, its column layout and the answer key are
 * packed into one definition, and the base TelaPesquisa receives it at construction. The grid
 * headings, the column types and the SELECT list are tied together only by position, so a change
 * to one has to be made in the other two.
 */
#include "receivables/consulta_movimento_cartao.h"

#include "records/cMovimentoCartaoCredito.h"

#include <iterator>

namespace kvt::receivables {

namespace {

using kvt::records::Tipo;

// Eleven entries in the order of the SELECT list; the texts are headings only and differ from the
// database names.
const kvt::shell::ColunaGrade kCmcColunas[] = {
    {"Dt.Emissão", 1500, Qt::AlignHCenter},   {"Período", 700, Qt::AlignHCenter},
    {"Tipo do Movimento", 800, Qt::AlignHCenter}, {"Código do Cartão", 600, Qt::AlignRight},
    {"Nome do Cartão", 2300, Qt::AlignLeft},  {"Dt.Vencimento", 1500, Qt::AlignHCenter},
    {"Valor", 1200, Qt::AlignRight},          {"Autorização", 1200, Qt::AlignRight},
    {"NSU", 1200, Qt::AlignRight},            {"N.Cartão", 1200, Qt::AlignRight},
    {"N.Lancamento", 1200, Qt::AlignRight},
};
// Position n types column n of the SELECT: 0 and 5 are dates, 6 is money, and the codes and
// numbers are kept as text.
const Tipo kCmcTipos[] = {Tipo::Data,  Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Data,
                       Tipo::Moeda, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto};

// Only cards whose brand exists are listed.
const QString kCmcSelect = QStringLiteral(R"(SELECT Movimento_Cartao_Credito.[Data de Emissao], Movimento_Cartao_Credito.Periodo,
       Movimento_Cartao_Credito.[Tipo do Movimento], Movimento_Cartao_Credito.[Codigo do Cartao],
       Cartao_Credito.Nome AS NomeCartao, Movimento_Cartao_Credito.[Data do Vencimento], Movimento_Cartao_Credito.Valor,
       Movimento_Cartao_Credito.Autorizacao, Movimento_Cartao_Credito.NSU,
       Movimento_Cartao_Credito.[Numero do Cartao], Movimento_Cartao_Credito.[Numero do Lancamento]
  FROM Movimento_Cartao_Credito, Cartao_Credito
 WHERE Movimento_Cartao_Credito.Empresa = ?
   AND Cartao_Credito.Codigo = Movimento_Cartao_Credito.[Codigo do Cartao]
   AND )");

// The SELECT ends in an open AND, so a condition has to be appended before the ORDER BY text. Its
// one parameter, the company, comes ahead of whatever the condition brings.
kvt::shell::DefinicaoPesquisa definicaoCartao()
{
    // The answer indexes 0, 1 and 10 point at issue date, shift and entry number in the SELECT;
    // inserting a column before them shifts the key.
    return {
        .nome = QStringLiteral("consulta_movimento_cartao"),
        .titulo = QStringLiteral("Consulta Movimento de Cartão de Crédito"),
        .nomeGrade = QStringLiteral("MSFlexGrid1"),
        .tabela = &cMovimentoCartaoCredito::declaracao(),
        .sql = kCmcSelect,
        .ordem = QStringLiteral(" ORDER BY Movimento_Cartao_Credito.[Data de Emissao], Movimento_Cartao_Credito.[Codigo do Cartao],"
                                " Movimento_Cartao_Credito.Valor, Movimento_Cartao_Credito.[Numero do Lancamento]"),
        .colunas = {std::begin(kCmcColunas), std::end(kCmcColunas)},
        .tipos = {std::begin(kCmcTipos), std::end(kCmcTipos)},
        .resposta = {0, 1, 10},
        .chaveCondicao = QStringLiteral("consulta_movimento_cartao"),
        .campoPadrao = QStringLiteral("Data de Emissao"),
        .alinhaTitulos = true,
        .ocultaAoEncher = true,
    };
}

}  // namespace

consulta_movimento_cartao::consulta_movimento_cartao(QWidget* parent) : TelaPesquisa(definicaoCartao(), parent)
{
    MSFlexGrid1 = grade();
}

}  // namespace kvt::receivables

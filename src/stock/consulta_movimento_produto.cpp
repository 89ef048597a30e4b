/*
 * Declares two lookups, one over product entries and one over product transfers sent to other
 * companies, both run by TelaPesquisa. Each has a definition function that joins a query with the
 * column and type tables above it, which correspond by position. The two answer with the same
 * three fields but differ in how they start: the entry lookup has a key for its condition and
 * supplies today as the default, while the transfer lookup has neither and searches again on each
 * activation.
 */
#include "stock/consulta_movimento_produto.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEntradaProduto.h"
#include "records/cSaidaTransferenciaProduto.h"
#include "shell/kvt_tela_pesquisa.h"

#include <QTableWidget>

#include <iterator>

namespace kvt::stock {

using kvt::records::Tipo;
using kvt::shell::ColunaGrade;

namespace {

constexpr Qt::Alignment kCp = Qt::AlignCenter, kRp = Qt::AlignRight | Qt::AlignVCenter, kLp = Qt::AlignLeft | Qt::AlignVCenter;

// Follows the SELECT of definicaoEntrada field by field. The product code stands last, at index 8,
// where the answer picks it up; a column added before it would move that index.
const ColunaGrade kGradeEntrada[] = {
    {"Data da Entrada", 1000, kCp}, {"Número do Documento", 1000, kRp}, {"Nome", 2000, kLp},
    {"Preço de Custo", 1000, kRp},  {"Quantidade", 1000, kRp},          {"Tipo Ent.", 400, kCp},
    {"Data da Digitação", 1000, kCp}, {"Observação", 2000, kLp},        {"Código do Produto", 700, kLp},
};
// One type for each column above, in the same order. The document number is text here but an
// integer in the transfer table, so the two type lists cannot be exchanged.
const Tipo kTiposEntrada[] = {Tipo::Data, Tipo::Texto, Tipo::Texto, Tipo::Moeda, Tipo::Moeda,
                              Tipo::Inteiro, Tipo::Data, Tipo::Texto, Tipo::Inteiro};
// Column 2 is the product's name and column 5 the name of the receiving company, both brought in
// by joins; the product code is again at index 8.
const ColunaGrade kGradeTransferencia[] = {
    {"Data da Transferência", 1000, kCp}, {"Número do Documento", 1000, kRp}, {"Produto", 2000, kLp},
    {"Preço de Custo", 700, kRp},         {"Quant.", 700, kRp},               {"Entrou na Empresa", 2500, kLp},
    {"Data da Digitacao", 1000, kCp},     {"Observação", 2000, kLp},          {"Código do Produto", 700, kRp},
};
const Tipo kTiposTransferencia[] = {Tipo::Data, Tipo::Inteiro, Tipo::Texto, Tipo::Moeda, Tipo::Moeda,
                                    Tipo::Texto, Tipo::Data, Tipo::Texto, Tipo::Inteiro};

// The answer of both: date|@|product|@|document|@|.
kvt::shell::DefinicaoPesquisa definicaoEntrada()
{
    // The answer takes columns 0, 8 and 1: a row for product 12 on document 887 gives its date,
    // then 12, then 887. The LEFT JOIN keeps entries whose product is no longer registered, with
    // an empty name. The query ends in "AND " and needs a condition before the ORDER BY is added.
    return {
        .nome = QStringLiteral("consulta_movimento_entrada_produto"),
        .titulo = QStringLiteral("Consulta Movimento de Entrada de Produtos"),
        .nomeGrade = QStringLiteral("MSFlexGrid1"),
        .tabela = &cEntradaProduto::declaracao(),
        .sql = QStringLiteral(
            "SELECT Entrada_Produto.[Data da Entrada], Entrada_Produto.[Numero do Documento], Produto.Nome,"
            " Entrada_Produto.[Preco de Custo], Entrada_Produto.Quantidade, Entrada_Produto.[Tipo da Entrada],"
            " Entrada_Produto.[Data da Digitacao], Entrada_Produto.Observacao, Entrada_Produto.[Codigo do Produto]"
            " FROM Entrada_Produto LEFT JOIN Produto ON Produto.Codigo = Entrada_Produto.[Codigo do Produto]"
            " WHERE Entrada_Produto.Empresa = ? AND "),
        .ordem = QStringLiteral(" ORDER BY Entrada_Produto.[Data da Entrada], Entrada_Produto.[Codigo do Produto],"
                                " Entrada_Produto.[Numero do Documento]"),
        .colunas = {std::begin(kGradeEntrada), std::end(kGradeEntrada)},
        .tipos = {std::begin(kTiposEntrada), std::end(kTiposEntrada)},
        .resposta = {0, 8, 1},
        .chaveCondicao = QStringLiteral("consulta_movimento_entrada_produto"),
        .ausente = kvt::shell::ItemAusente::UltimoDaLista,
        .campoPadrao = QStringLiteral("Data da Entrada"),
        .iconeErro = kvt::ui::vbInformation,
        .erroDoBanco = true,
        .alinhaTitulos = true,
        .ocultaAoEncher = true,
        .saiLimpa = true,
        .tamanho = {960, 480},
    };
}

// Keeps no condition: every activation looks up again from the working date.
kvt::shell::DefinicaoPesquisa definicaoTransferencia()
{
    // The company in the WHERE is the one the goods left; the receiving one is reached through
    // [Entrou na Empresa] and only lends its name to the grid. The product field is [Codigo do
    // Produto2] here, unlike the entry table. The default field is written with its brackets,
    // together with colchetes, whereas the entry definition gives it bare.
    return {
        .nome = QStringLiteral("consulta_movimento_saida_transferencia_produto"),
        .titulo = QStringLiteral("Consulta Movimento de Saida de Transferência de Produtos"),
        .nomeGrade = QStringLiteral("TDBGrid1"),
        .tabela = &cSaidaTransferenciaProduto::declaracao(),
        .colchetes = true,
        .sql = QStringLiteral(
            "SELECT Saida_Transferencia_Produto.[Data da Transferencia], Saida_Transferencia_Produto.[Numero do Documento],"
            " Produto.Nome, Saida_Transferencia_Produto.[Preco de Custo], Saida_Transferencia_Produto.Quantidade,"
            " Empresas.Nome AS NomeEmpresa, Saida_Transferencia_Produto.[Data da Digitacao],"
            " Saida_Transferencia_Produto.Observacao, Saida_Transferencia_Produto.[Codigo do Produto2]"
            " FROM (Saida_Transferencia_Produto LEFT JOIN Produto ON Produto.Codigo = Saida_Transferencia_Produto.[Codigo do Produto2])"
            " LEFT JOIN Empresas ON Empresas.Codigo = Saida_Transferencia_Produto.[Entrou na Empresa]"
            " WHERE Saida_Transferencia_Produto.Empresa = ? AND "),
        .ordem = QStringLiteral(
            " ORDER BY Saida_Transferencia_Produto.[Data da Transferencia], Saida_Transferencia_Produto.[Codigo do Produto2],"
            " Saida_Transferencia_Produto.[Numero do Documento]"),
        .colunas = {std::begin(kGradeTransferencia), std::end(kGradeTransferencia)},
        .tipos = {std::begin(kTiposTransferencia), std::end(kTiposTransferencia)},
        .resposta = {0, 8, 1},
        .campoPadrao = QStringLiteral("[Data da Transferencia]"),
        .erroDoBanco = true,
        .alinhaTitulos = true,
        .ocultaAoEncher = true,
        .cadaAtivacao = true,
        .saiLimpa = true,
        .tamanho = {960, 480},
    };
}

}  // namespace

consulta_movimento_entrada_produto::consulta_movimento_entrada_produto(QWidget* parent)
    : TelaPesquisa(definicaoEntrada(), parent)
{
    // Points to the grid built by the base constructor, which has already run by the time this
    // body starts.
    MSFlexGrid1 = grade();
}

// The entry lookup opens on the machine's today.
QString consulta_movimento_entrada_produto::CondicaoPadrao() const
{
    // The condition is text, so the date is written out as day, month and year. It goes with
    // campoPadrao, the entry date, so the lookup first lists the entries of the day.
    return Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy"));
}

// Does not override CondicaoPadrao, so the opening condition is the one the base provides.
consulta_movimento_saida_transferencia_produto::consulta_movimento_saida_transferencia_produto(QWidget* parent)
    : TelaPesquisa(definicaoTransferencia(), parent)
{
    TDBGrid1 = grade();
}

}  // namespace kvt::stock

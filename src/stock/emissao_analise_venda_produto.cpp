/*
 * Prints what each product sold over a range of dates and shifts, from the sundry-sale movements
 * of the current station. The database sums the movements per product; GeraRelatorio loads those
 * rows, builds the grand totals and then prints, because the share columns need the totals before
 * the first line. The two helper functions give mark-up and margin for the lines and for the total
 * alike. The filters and most of the form come from the base class, to which the constructor adds
 * the group row and the order of the fields.
 */
#include "stock/emissao_analise_venda_produto.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QPushButton>
#include <vector>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;

namespace {

const QString kTelaVendaProduto = QStringLiteral("emissao_analise_venda_produto");
constexpr int kLinhasVendaProduto = 60;
// Twelve separators make thirteen columns, and each title list below has thirteen entries. Moving
// a separator means moving it in the rule, the body and both total layouts, and with it the print
// positions in GeraRelatorio.
const QString kReguaVendaProduto = Regua(137, {8, 40, 44, 53, 61, 73, 81, 89, 97, 109, 117, 125});
const QString kCorpoVendaProduto = Moldura(137, {8, 40, 44, 53, 61, 73, 81, 89, 97, 109, 117, 125});
// Leaves out the separators at 8 and 40, which gives the total label the space of code, name and
// unit.
const QString kReguaTotalVendaProduto = Regua(137, {44, 53, 61, 73, 81, 89, 97, 109, 117, 125});
const QString kCorpoTotalVendaProduto = Moldura(137, {44, 53, 61, 73, 81, 89, 97, 109, 117, 125});

// The two prices are the highest of the range and serve for display only; the percentages and the
// profit come from the totals.
struct VendaProduto {
    int codigo = 0;
    QString nome, unidade;
    Currency quantidade, totalCusto, totalVenda, precoCusto, precoVenda;
};

QString dinheiroVendaProduto(Currency v) { return Format(v, QStringLiteral("####,##0.00")); }
QString precoVendaProduto(Currency v) { return Format(v, QStringLiteral("###0.00")); }
QString pctVendaProduto(Currency v) { return Format(v, QStringLiteral("##0.00")); }
// Gain as a percentage of the cost: cost 60,00 and sales 100,00 give 66,67. Sales without a cost
// count as 100, which also avoids the division by zero.
Currency markupVendaProduto(Currency venda, Currency custo)
{
    return custo > Currency() ? Currency(100) * (venda - custo) / custo : Currency(100);
}
// The same gain as a percentage of the sales: cost 60,00 and sales 100,00 give 40. Sales of zero
// or less give 0.
Currency margemVendaProduto(Currency venda, Currency custo)
{
    return venda > Currency() ? Currency(100) * (venda - custo) / venda : Currency();
}

}  // namespace

emissao_analise_venda_produto::emissao_analise_venda_produto(QWidget* parent)
    : TelaAnaliseProdutos(kTelaVendaProduto, QStringLiteral("Emissão da Análise da Venda de Produtos"), parent)
{
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    // The order of this list is the order of the fields, from the first period to the print
    // button.
    encadeia({cbo_periodo_i, cbo_periodo_f, cbo_grupo, cmd_imprimir});
    CentralizaForm(this);
}

bool emissao_analise_venda_produto::GeraRelatorio(bool imprimir)
{
    // The cost is summed with the value stored in each movement, not with the product's present
    // cost, while MAX picks one price to show. Two units at cost 10,00 and three at 12,00 give a
    // total cost of 56,00 beside a price of 12,00, so quantity times price need not match the
    // total.
    QString sql = QStringLiteral(R"(SELECT p.Codigo, p.Nome, p.Unidade, SUM(m.Quantidade), SUM(m.Quantidade * m.[Valor Custo]),
 SUM(m.[Valor Total]), MAX(m.[Valor Custo]), MAX(m.[Valor Venda])
 FROM Produto p INNER JOIN Movimento_Lubrificante m ON m.[Codigo do Produto2] = p.Codigo
 WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?)");
    // Dates and shifts are independent limits: shifts 1 to 2 from the 5th to the 7th take those
    // two shifts on each of the three days, not everything between the first shift and the last.
    kvt::db::Params p{gEmpresa, dataInicial(), dataFinal(), periodoInicial().toInt(), periodoFinal().toInt()};
    if (grupo() != 0) {
        sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
        p.push_back(grupo());
    }
    // Products are ordered by name across the groups; the code settles the order of equal names.
    sql += QStringLiteral(" GROUP BY p.Codigo, p.Nome, p.[Codigo do Grupo], p.Unidade ORDER BY p.Nome, p.Codigo");
    std::vector<VendaProduto> linhas;
    Currency qt, tc, tv;
    {
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int r = 0; r < rs.count(); ++r) {
            VendaProduto v{.codigo = rs.at(r, 0).toInt(),
                           .nome = rs.at(r, 1).toString(),
                           .unidade = rs.at(r, 2).toString(),
                           .quantidade = rs.at(r, 3).toCurrency(),
                           .totalCusto = rs.at(r, 4).toCurrency(),
                           .totalVenda = rs.at(r, 5).toCurrency(),
                           .precoCusto = rs.at(r, 6).toCurrency(),
                           .precoVenda = rs.at(r, 7).toCurrency()};
            // Added before any line is left out, so the shares on the printed lines may not add up
            // to exactly 100.
            qt = qt + v.quantidade;
            tc = tc + v.totalCusto;
            tv = tv + v.totalVenda;
            linhas.push_back(v);
        }
    }
    const CabecalhoEstreito cab{
        .titulo = QStringLiteral("ANÁLISE DA VENDA DE PRODUTOS"),
        .cidade = gCidadeEmpresa.trimmed(),
        .emissao = dataEmissao(),
        .proprias = {LinhaPeriodoAnalise(dataInicial(), dataFinal(), periodoInicial(), periodoFinal()),
                     LinhaModelo(Moldura(80))
                         .escreve(3, QStringLiteral("GRUPO.: "))
                         .escreve(11, Format(grupo(), QStringLiteral("000")))
                         .escreve(15, nomeGrupo(), 30)},
        .colunas = {kReguaVendaProduto,
                    TitulosCentrados(kCorpoVendaProduto, {"", "", "", "QUANT.", "PREÇO", "TOTAL", "% CUSTO", "% SOBRE", "PREÇO", "TOTAL", "% VENDA", "% SOBRE", "VALOR"}),
                    TitulosCentrados(kCorpoVendaProduto, {"CÓDIGO", "DISCRIMINAÇÃO DOS PRODUTOS", "UN.", "VENDIDAS", "DE", "DO", "PARA", "TOTAL", "DE", "DA", "PARA", "TOTAL", "DO"}),
                    TitulosCentrados(kCorpoVendaProduto, {"", "", "", "", "CUSTO", "CUSTO", "VENDA", "CUSTO", "VENDA", "VENDA", "CUSTO", "VENDAS", "LUCRO"}),
                    kReguaVendaProduto}};

    return EmiteRoteiro(imprimir, QStringLiteral("Análise da Venda dos Produto"), [&](RoteiroTexto& r) {
        for (const VendaProduto& v : linhas) {
            // Returns that bring a product to zero count in the totals but print no line.
            if (v.quantidade <= Currency()) continue;
            // The first line that qualifies opens the report with its heading; later ones start a
            // new page once 60 lines are reached.
            if (!r.aberto()) ImprimeCabecalhoEstreito(r, cab);
            else if (r.linhas() >= kLinhasVendaProduto) {
                QuebraComBanner(r, kReguaVendaProduto, 12);
                ImprimeCabecalhoEstreito(r, cab);
            }
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            // The name is cut at 31 characters, from 9 to 39, because the next separator stands at
            // 40. Mark-up and margin use the totals, so they reflect the whole quantity sold and
            // not the highest price shown beside them.
            r.imprime(LinhaModelo(kCorpoVendaProduto)
                          .direita(7, Format(v.codigo, QStringLiteral("##,000")))
                          .escreve(9, v.nome, 31)
                          .escreve(41, v.unidade, 3)
                          .direita(52, Format(v.quantidade, QStringLiteral("####,##0")))
                          .direita(60, precoVendaProduto(v.precoCusto))
                          .direita(72, dinheiroVendaProduto(v.totalCusto))
                          .direita(79, pctVendaProduto(markupVendaProduto(v.totalVenda, v.totalCusto)))
                          .escreve(80, QStringLiteral("%"))
                          .direita(87, pctVendaProduto(Percentual(v.totalCusto, tc)))
                          .escreve(88, QStringLiteral("%"))
                          .direita(96, precoVendaProduto(v.precoVenda))
                          .direita(108, dinheiroVendaProduto(v.totalVenda))
                          .direita(115, pctVendaProduto(margemVendaProduto(v.totalVenda, v.totalCusto)))
                          .escreve(116, QStringLiteral("%"))
                          .direita(123, pctVendaProduto(Percentual(v.totalVenda, tv)))
                          .escreve(124, QStringLiteral("%"))
                          .direita(136, dinheiroVendaProduto(v.totalVenda - v.totalCusto)));
        }
        // Without a printed line there is no heading either, and the total is not written.
        if (!r.aberto()) return false;
        r.negrito(true);
        // With sales of 500,00 and a cost of 400,00 this line shows a mark-up of 25%, a margin of
        // 20% and a profit of 100,00. The two shares are fixed text, since these amounts are the
        // base of the shares above.
        r.imprime(LinhaModelo(kCorpoTotalVendaProduto)
                      .direita(42, QStringLiteral("*** TOTAL"))
                      .direita(52, Format(qt, QStringLiteral("####,##0")))
                      .direita(72, dinheiroVendaProduto(tc))
                      .direita(79, pctVendaProduto(markupVendaProduto(tv, tc)))
                      .escreve(80, QStringLiteral("%"))
                      .escreve(82, QStringLiteral("100,00%"))
                      .direita(108, dinheiroVendaProduto(tv))
                      .direita(115, Format(margemVendaProduto(tv, tc), QStringLiteral("###.##")))
                      .escreve(116, QStringLiteral("%"))
                      .escreve(118, QStringLiteral("100,00%"))
                      .direita(136, dinheiroVendaProduto(tv - tc)));
        r.negrito(false);
        r.imprime(kvt::shell::ComBanner(kReguaTotalVendaProduto, 5));
        // Returns from the narrow font of the 137-column body to 10 cpi before the last, empty
        // line.
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QString());
        return true;
    });
}

}  // namespace kvt::stock

/*
 * Prints, for each product of a group or of all groups, the opening stock, what came in, what went
 * out and the resulting stock over a range of dates. The sums are read first into tables keyed by
 * product code, so the printing loop runs no query per product. Entry invoices are split between
 * the incoming and outgoing tables by the direction of their posting. The lines are then written
 * through a callback given to EmiteRoteiro, which reports by its result whether anything was
 * printed.
 */
#include "stock/EmissaoAnaliseMovEstoque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cCfop.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/entrada_produto.h"

#include <QComboBox>
#include <QHash>
#include <QPushButton>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;

namespace {

constexpr int kLinhasMovEstoque = 60;
// Rule and frame share the same column borders, and the positions in the product line below are
// counted from them: the name starts at 9, after the border at 8, and its 31 characters end at 39,
// before the one at 40. Move them together.
const QString kReguaMovEstoque = Regua(80, {8, 40, 44, 53, 62, 71});
const QString kCorpoMovEstoque = Moldura(80, {8, 40, 44, 53, 62, 71});

// Quantity per product of one grouped query.
QHash<int, Currency> somaPorProduto(const QString& sql, const kvt::db::Params& p)
{
    // A product without rows gets no entry; the callers read it with value(), which then gives a
    // zero Currency. GROUP BY yields one row per product, so insert overwrites nothing.
    QHash<int, Currency> out;
    const auto rs = gConexao->AbreRecordset(sql, p);
    for (int r = 0; r < rs.count(); ++r) out.insert(rs.at(r, 0).toInt(), rs.at(r, 1).toCurrency());
    return out;
}

}  // namespace

EmissaoAnaliseMovEstoque::EmissaoAnaliseMovEstoque(QWidget* parent)
    : TelaAnaliseProdutos(QStringLiteral("EmissaoAnaliseMovEstoque"), QStringLiteral("Emissão da Análise da Movimentação do Estoque"),
                          parent)
{
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    encadeia({cbo_periodo_i, cbo_periodo_f, cbo_grupo, cmd_imprimir});
    CentralizaForm(this);
}

bool EmissaoAnaliseMovEstoque::GeraRelatorio(bool imprimir)
{
    const QDate inicial = dataInicial(), final = dataFinal();
    QString sql = QStringLiteral("SELECT Codigo, Nome, Unidade FROM Produto");
    kvt::db::Params p;
    // Group 0 stands for all groups and adds no condition.
    if (grupo() != 0) {
        sql += QStringLiteral(" WHERE [Codigo do Grupo] = ?");
        p.push_back(grupo());
    }
    sql += QStringLiteral(" ORDER BY Nome, Codigo");
    const auto produtos = gConexao->AbreRecordset(sql, p);
    if (produtos.count() == 0) return false;
    // The figures of every product at once: whole days, whatever the shifts.
    const QHash<int, Currency> anterior =
        somaPorProduto(QStringLiteral("SELECT [Codigo do Produto2], SUM(Quantidade) FROM Estoque2 WHERE Empresa = ? AND Data = ?"
                                      " GROUP BY [Codigo do Produto2]"),
                       {gEmpresa, inicial.addDays(-1)});
    // Cancelled coupons and cancelled single items stay out of the sales. This table is completed
    // below with the invoices that take stock out.
    QHash<int, Currency> entradas, saidas = somaPorProduto(
        QStringLiteral("SELECT [Codigo do Produto], SUM(Quantidade) FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data >= ?"
                       " AND Data <= ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 GROUP BY [Codigo do Produto]"),
        {gEmpresa, inicial, final});
    {
        // Each entry line as its posting moved the stock: an invoice leaving by its CFOP is an
        // output of the period, one of a "=" CFOP none.
        SinaisEstoqueCfop sinais;
        // The signs must be loaded before the loop asks for them. The query groups by entry type
        // and CFOP as well as product, because the direction depends on both; a null CFOP counts
        // as an empty one.
        sinais.Carrega();
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Codigo do Produto], [Tipo da Entrada], COALESCE(CFOP, ''), SUM(Quantidade) FROM Entrada_Produto"
                           " WHERE Empresa = ? AND [Data da Entrada] >= ? AND [Data da Entrada] <= ?"
                           " GROUP BY [Codigo do Produto], [Tipo da Entrada], COALESCE(CFOP, '')"),
            {gEmpresa, inicial, final});
        for (int r = 0; r < rs.count(); ++r) {
            const int sentido = EfeitoDaEntrada(rs.at(r, 1).toInt(), sinais.Sinal(rs.at(r, 2).toString())).sentido;
            // The quantity is added to one table or the other, so with positive quantities both
            // columns stay positive. A direction of 0 changes neither. The operator [] starts a
            // product not seen before at zero.
            if (sentido > 0) entradas[rs.at(r, 0).toInt()] += rs.at(r, 3).toCurrency();
            else if (sentido < 0) saidas[rs.at(r, 0).toInt()] += rs.at(r, 3).toCurrency();
        }
    }
    // Built once and reused for every page, so all pages carry the same period, group and issue
    // date.
    const CabecalhoEstreito cab{
        .titulo = QStringLiteral("ANÁLISE DA MOVIMENTAÇÃO DO ESTOQUE"),
        .cidade = gCidadeEmpresa.trimmed(),
        .emissao = dataEmissao(),
        .proprias = {LinhaPeriodoAnalise(inicial, final, periodoInicial(), periodoFinal()),
                     LinhaModelo(Moldura(80))
                         .escreve(3, QStringLiteral("GRUPO.: "))
                         .escreve(11, Format(grupo(), QStringLiteral("000")))
                         .escreve(15, nomeGrupo(), 30)},
        .colunas = {kReguaMovEstoque,
                    TitulosCentrados(kCorpoMovEstoque, {"", "", "", "QUANT.", "ENTRADA", "SAIDAS", "QUANT."}),
                    TitulosCentrados(kCorpoMovEstoque, {"CÓDIGO", "DISCRIMINAÇÃO DOS PRODUTOS", "UN.", "ESTOQUE", "NO", "NO", "ESTOQUE"}),
                    TitulosCentrados(kCorpoMovEstoque, {"", "", "", "ANTERIOR", "PERIODO", "PERIODO", "ATUAL"}),
                    kReguaMovEstoque},
        .condensado = false};
    const QString inteiro = QStringLiteral("####,##0");
    // The callback holds these locals by reference and can therefore run only before this method
    // returns.
    return EmiteRoteiro(imprimir, QStringLiteral("Análise da Movimentação do Estoque"), [&](RoteiroTexto& r) {
        for (int i = 0; i < produtos.count(); ++i) {
            const int codigo = produtos.at(i, 0).toInt();
            const Currency abertura = anterior.value(codigo), entrou = entradas.value(codigo), saiu = saidas.value(codigo);
            // An opening stock of 100 with 30 in and 45 out gives 85. A product without an
            // archived row for the day before the range opens at 0.
            const Currency atual = abertura + entrou - saiu;
            // Skips a product only when nothing came in, nothing went out and the result is not
            // above zero. Stock of 5 without movement is printed; 0 without movement is not; an
            // opening 0 with 3 sold is printed as -3.
            if (entrou <= Currency() && saiu <= Currency() && atual <= Currency()) continue;
            // The first heading waits for the first product that passes the test above, so a
            // report with nothing to show is never opened. Later pages break before a line is
            // written, once the limit is reached.
            if (!r.aberto()) ImprimeCabecalhoEstreito(r, cab);
            else if (r.linhas() >= kLinhasMovEstoque) {
                QuebraComBanner(r, kReguaMovEstoque, 10);
                ImprimeCabecalhoEstreito(r, cab);
            }
            r.imprime(LinhaModelo(kCorpoMovEstoque)
                          .direita(7, Format(codigo, QStringLiteral("##,000")))
                          .escreve(9, produtos.at(i, 1).toString(), 31)
                          .escreve(41, produtos.at(i, 2).toString(), 3)
                          .direita(52, Format(abertura, inteiro))
                          .direita(61, Format(entrou, inteiro))
                          .direita(70, Format(saiu, inteiro))
                          .direita(79, Format(atual, inteiro)));
        }
        // Every product was skipped: no closing lines are written and the caller learns that there
        // was nothing to print.
        if (!r.aberto()) return false;
        r.imprime(kvt::shell::ComBanner(kReguaMovEstoque, 10));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QString());
        return true;
    });
}

}  // namespace kvt::stock

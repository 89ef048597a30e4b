/*
 * Builds the report of product sales recorded in Movimento_Lubrificante: a form gathers dates,
 * shifts and filters, and a text report prints the matching rows with their totals. GeraRelatorio
 * copies the widgets into a SelecaoLubrificante, selecionaLubrificantes turns that into a query,
 * and RelatorioLubrificante writes the rows in page-sized blocks. The sales total is built up
 * while the item lines are written, so the test for an empty result and the closing section (cash
 * summary or award) can only come after them. The first entry of each filter list carries the
 * value 0, which the query reads as "no filter".
 */
#include "stock/emissao_movimento_lubrificante.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEstoque.h"
#include "records/cProduto.h"
#include "records/cTabelaPremiacao.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaLubrificante = QStringLiteral("emissao_movimento_lubrificante");
// Lines a page may hold before quebra closes it and starts the next one.
constexpr int kLinhasLubrificante = 60;

// The rule and the item frame must keep the same column positions, or the borders stop meeting.
// linhaProduto writes between them: the name starts at 14 and takes at most 40 characters, ending
// at 53, just before the border at 55.
const QString kReguaItens = Regua(137, {12, 55, 61, 80, 96, 115, 126, 130});
const QString kItemLubrificante = Moldura(137, {12, 55, 61, 80, 96, 115, 126, 130});
const QString kReguaCaixa = Regua(80, {24, 43});
const QString kLinhaCaixa = Moldura(80, {24, 43});

QString preco(Currency v) { return Format(v, QStringLiteral("##,###,##0.00")); }
QString quantidade(Currency v) { return Format(v, QStringLiteral("####,##0.00")); }

// What a run selects and prints in its heading.
struct SelecaoLubrificante {
    // Both ends of the range are included in the query.
    QDate emissao, inicial, final;
    // The shifts stay as text because the heading prints their first character; the queries
    // convert them to numbers.
    QString periodoInicial, periodoFinal;
    // When true, the initial shift limits only the first date and the final shift only the last
    // date; otherwise both shifts limit each date of the range.
    bool apenasDataInicial = false;
    // Codes taken from the lists; 0 means that no filter is applied.
    int subEstoque = 0, grupo = 0, produto = 0, funcionario = 0;
    // The list entries as the user saw them, used only in the heading.
    QString textoSubEstoque, textoGrupo, textoProduto, textoFuncionario;
    // acumulado gives one line per product instead of one per movement. comissao restricts the
    // rows to products with Comissao = 1 and replaces the cash summary with the award.
    // comissaoProduto takes the award from each product's own percentage instead of the month's
    // award table.
    bool acumulado = false, comissao = false, comissaoProduto = false;
};

// One movement row joined with its product's name and unit; valorVenda is the price stored with
// the movement, not the price now registered in stock.
struct LinhaLubrificante {
    int produto = 0;
    Currency valorVenda, quantidade, total;
    QDate data;
    QString periodo;
    int funcionario = 0;
    QString nome, unidade;
};

// Builds the statement piece by piece, adding the values to p in the same order as their question
// marks. The parameters are positional, so a condition inserted in one place needs its value
// inserted at the matching place.
std::vector<LinhaLubrificante> selecionaLubrificantes(const SelecaoLubrificante& s)
{
    QString sql = QStringLiteral(R"(SELECT m.[Codigo do Produto2], m.[Valor Venda], m.Quantidade, m.[Valor Total], m.Data,
 m.Periodo, m.[Codigo do Funcionario], p.Nome, p.Unidade
 FROM Movimento_Lubrificante m INNER JOIN Produto p ON p.Codigo = m.[Codigo do Produto2]
 WHERE m.Empresa = ?)");
    kvt::db::Params p{gEmpresa};
    const int pi = s.periodoInicial.toInt(), pf = s.periodoFinal.toInt();
    // The shifts act as the two ends of one continuous stretch. From the 10th to the 12th with
    // shifts 2 and 3, the query takes shifts 2 and up on the 10th, the whole of the 11th, and
    // shifts up to 3 on the 12th.
    if (s.apenasDataInicial) {
        sql += QStringLiteral(" AND ((m.Data = ? AND m.Periodo >= ?) OR (m.Data > ? AND m.Data < ?) OR (m.Data = ? AND m.Periodo <= ?))");
        p.insert(p.end(), {s.inicial, pi, s.inicial, s.final, s.final, pf});
    } else {
        // Here the same dates and shifts give shifts 2 and 3 on each of the three days.
        sql += QStringLiteral(" AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?");
        p.insert(p.end(), {s.inicial, s.final, pi, pf});
    }
    // Adds the condition and its value together, or neither when the code is 0, so the text and
    // the parameters stay in step.
    auto filtro = [&](int valor, const char* condicao) {
        if (valor == 0) return;
        sql += QString::fromLatin1(condicao);
        p.insert(p.end(), {valor});
    };
    filtro(s.funcionario, " AND m.[Codigo do Funcionario] = ?");
    filtro(s.grupo, " AND p.[Codigo do Grupo] = ?");
    filtro(s.produto, " AND m.[Codigo do Produto2] = ?");
    filtro(s.subEstoque, " AND m.[Codigo do Tipo do SubEstoque] = ?");
    if (s.comissao) sql += QStringLiteral(" AND p.Comissao = 1");
    // acumuladas joins only neighbouring rows of the same product, so changing this order changes
    // its groups and also which row counts as the last of each group.
    sql += QStringLiteral(" ORDER BY p.Nome, m.Data, m.Periodo, m.[Codigo do Funcionario]");
    const auto rs = gConexao->AbreRecordset(sql, p);
    std::vector<LinhaLubrificante> out;
    out.reserve(size_t(rs.count()));
    for (int r = 0; r < rs.count(); ++r) {
        LinhaLubrificante l;
        // The column numbers follow the SELECT list above; a column added in the middle shifts the
        // ones after it.
        l.produto = rs.at(r, 0).toInt();
        l.valorVenda = rs.at(r, 1).toCurrency();
        l.quantidade = rs.at(r, 2).toCurrency();
        l.total = rs.at(r, 3).toCurrency();
        l.data = rs.at(r, 4).toDate();
        l.periodo = rs.at(r, 5).toString();
        l.funcionario = rs.at(r, 6).toInt();
        l.nome = rs.at(r, 7).toString();
        l.unidade = rs.at(r, 8).toString();
        out.push_back(l);
    }
    return out;
}

// The shift's cash composition of the range: one total per composition (at most 31) and, for one
// date and period, the attendant responsible for it.
struct ResumoCaixa {
    // Name and total of each composition, in the order of cc.Ordem.
    std::vector<std::pair<QString, Currency>> totais;
    // Sum of the entries kept in totais; resumoCaixa compares it with the sales total.
    Currency soma;
    // Stays empty unless the range is a single shift of a single date.
    QString responsavel;
};

// Runs up to two queries on Movimento_Composicao_Caixa, both limited to island 1: one for the name
// of the person responsible, one for the totals by composition.
ResumoCaixa carregaResumoCaixa(const SelecaoLubrificante& s)
{
    ResumoCaixa r;
    // A longer range can have several people responsible, so the name is looked up only when both
    // dates and both shifts are equal.
    if (s.inicial == s.final && s.periodoInicial == s.periodoFinal) {
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT f.Nome FROM Movimento_Composicao_Caixa c INNER JOIN Funcionario f ON f.Empresa = c.Empresa"
                           " AND f.Codigo = c.[Codigo do Funcionario] WHERE c.Empresa = ? AND c.Data = ? AND c.Periodo = ?"
                           " AND c.[Numero da Ilha] = 1 AND c.[Tipo do Movimento] = 2 LIMIT 1"),
            {gEmpresa, s.inicial, s.periodoInicial.toInt()});
        if (rs.count() > 0) r.responsavel = rs.at(0, 0).toString();
    }
    // The last parameter selects the movement type: the chosen sub-stock code is used directly as
    // the type, and 2 stands in when all sub-stocks are selected.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT cc.Ordem, cc.Codigo, cc.Nome, SUM(c.Valor) FROM Movimento_Composicao_Caixa c"
                       " INNER JOIN Composicao_Caixa cc ON cc.Codigo = c.[Codigo da Composicao]"
                       " WHERE c.Empresa = ? AND c.Data >= ? AND c.Data <= ? AND c.Periodo >= ? AND c.Periodo <= ?"
                       " AND c.[Numero da Ilha] = 1 AND c.[Tipo do Movimento] = ?"
                       " GROUP BY cc.Ordem, cc.Codigo, cc.Nome ORDER BY cc.Ordem, cc.Codigo, cc.Nome"),
        {gEmpresa, s.inicial, s.final, s.periodoInicial.toInt(), s.periodoFinal.toInt(),
         s.subEstoque == 0 ? 2 : s.subEstoque});
    // Stops after 31 compositions; soma grows in the same loop, so it always matches the lines
    // that will be printed.
    for (int i = 0; i < rs.count() && i < 31; ++i) {
        r.totais.emplace_back(rs.at(i, 2).toString(), rs.at(i, 3).toCurrency());
        r.soma = r.soma + rs.at(i, 3).toCurrency();
    }
    return r;
}

// Writes one report from the selected rows. The totals start at zero and are never reset, so each
// report needs its own object.
class RelatorioLubrificante {
public:
    explicit RelatorioLubrificante(const SelecaoLubrificante& s) : s_(s) {}

    // False when the selection's total is zero: nothing is shown.
    bool emite(const std::vector<LinhaLubrificante>& linhas, bool imprimir)
    {
        // The cash summary gives way to the award in a commission report, so its queries are
        // skipped there.
        if (!s_.comissao) resumo_ = carregaResumoCaixa(s_);
        cabecalho();
        if (s_.acumulado) acumuladas(linhas);
        else detalhadas(linhas);
        // The total is known only now, with the heading and items already in the script, so the
        // script is thrown away. Rows that cancel out, such as 50.00 and -50.00, end here just
        // like no sales at all.
        if (total_ == Currency()) {
            roteiro_.descarta();
            return false;
        }
        totalVendas();
        // With a unified cash register the items are closed by a plain rule and banner, and no
        // cash summary is printed.
        if (gCaixaUnificado) {
            roteiro_.cabecalho(kvt::shell::ComBanner(Regua(137, {61, 80, 96, 115}), 5));
            roteiro_.fonte(QStringLiteral("Draft 10cpi"));
            roteiro_.imprime(QString());
        } else if (!s_.comissao) {
            resumoCaixa();
        }
        // Stands outside the choice above, so a commission report prints its award under a unified
        // cash register too.
        if (s_.comissao) premiacao();
        roteiro_.mostra(QStringLiteral("Relatório da Venda de Produtos"), imprimir);
        return true;
    }

private:
    // Writes the page heading: 80-column lines with company, dates and filters, then the
    // 137-column item titles. emite calls it for the first page and quebra for the following ones.
    void cabecalho()
    {
        // Only the first page opens the script; later calls just start a new page in it.
        if (!roteiro_.aberto()) roteiro_.abre();
        roteiro_.iniciaPagina();
        roteiro_.cabecalho(Regua(80));
        roteiro_.negrito(true);
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, gNomeEmpresa, 40)
                               .escreve(68, QStringLiteral("Página, ") + Format(roteiro_.pagina(), QStringLiteral("000"))));
        roteiro_.negrito(false);
        // A city set in the configuration file takes precedence; when it is blank, the company's
        // own city is printed.
        const QString cidade =
            LeIni(QStringLiteral("MOVIMENTO OLEO"), QStringLiteral("Cidade do Relatório"), gArquivoIni).trimmed();
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, QStringLiteral("VENDAS DE PRODUTOS"))
                               .direita(66, cidade.isEmpty() ? gCidadeEmpresa.trimmed() : cidade)
                               .escreve(67, QStringLiteral(", "))
                               .escreve(69, DataTexto(s_.emissao)));
        // The dates overwrite the blanks of the template, which begin at columns 29 and 42;
        // changing the text before them means moving these numbers too.
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE AO PERIODO DE.: __/__/____ A __/__/____                            |"))
                               .escreve(29, DataTexto(s_.inicial))
                               .escreve(42, DataTexto(s_.final)));
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("| CAIXA INICIAL...........: X    CAIXA FINAL..: X                              |"))
                               .escreve(29, s_.periodoInicial.left(1))
                               .escreve(49, s_.periodoFinal.left(1)));
        // With all employees selected the code prints as 000, followed by the text of the first
        // list entry.
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, QStringLiteral("FUNCIONARIO.............:"))
                               .escreve(29, Format(s_.funcionario, QStringLiteral("000")))
                               .escreve(33, s_.textoFuncionario, 40));
        roteiro_.cabecalho(LinhaModelo(Moldura(80)).escreve(3, QStringLiteral("GRUPO...................:")).escreve(29, s_.textoGrupo, 40));
        roteiro_.cabecalho(LinhaModelo(Moldura(80)).escreve(3, QStringLiteral("PRODUTO.................:")).escreve(29, s_.textoProduto, 40));
        roteiro_.cabecalho(
            LinhaModelo(Moldura(80)).escreve(3, QStringLiteral("TIPO DO SUB-ESTOQUE.....:")).escreve(29, s_.textoSubEstoque, 40));
        // The item table needs the narrower font: 137 columns at 17 per inch take about 8.1
        // inches, close to the 8 inches of an 80-column line at 10 per inch.
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.cabecalho(kReguaItens);
        LinhaModelo titulos(QStringLiteral("|  CODIGO  | DISCRIMINACAO DOS PRODUTOS               | UN  |  PRECO DE VENDA  |"
                                           "   QUANTIDADE  |  TOTAL DE VENDA  |DATA SAIDA|PER| FUNC.|"));
        // Six letters exactly fill columns 131 to 136, between the borders at 130 and 137.
        if (s_.comissaoProduto) titulos.escreve(131, QStringLiteral("PERCEN"));
        roteiro_.cabecalho(titulos);
        roteiro_.cabecalho(kReguaItens);
    }

    // Starts a new page once the current one has reached its limit. The closing rule and banner
    // must be written before the page directive so that they stay on the old page, and the new
    // heading after it.
    void quebra()
    {
        if (roteiro_.linhas() < kLinhasLubrificante) return;
        roteiro_.cabecalho(kvt::shell::ComBanner(kReguaItens, 14));
        roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho();
    }

    // Prints one item line for both layouts. The numbers given to direita are the columns where
    // right-aligned text ends, those given to escreve are where text starts. ultimaColuna is an
    // employee code or a commission percentage, as the caller decides.
    void linhaProduto(int produto, const QString& nome, const QString& unidade, Currency valor, Currency qtd, Currency total,
                      const QDate& data, const QString& periodo, int ultimaColuna)
    {
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.imprime(LinhaModelo(kItemLubrificante)
                             .direita(8, Format(produto, QStringLiteral("#000")))
                             .escreve(14, nome, 40)
                             .escreve(57, unidade, 3)
                             .direita(78, preco(valor))
                             .direita(94, quantidade(qtd))
                             .direita(113, preco(total))
                             .escreve(116, DataTexto(data))
                             .escreve(128, periodo, 1)
                             .direita(134, Format(ultimaColuna, QStringLiteral("#00"))));
    }

    // One line per movement, with the price stored in it. The page check comes before the line, so
    // a new page is started only when there is another row to put on it.
    void detalhadas(const std::vector<LinhaLubrificante>& linhas)
    {
        for (const LinhaLubrificante& l : linhas) {
            quebra();
            linhaProduto(l.produto, l.nome, l.unidade, l.valorVenda, l.quantidade, l.total, l.data, l.periodo, l.funcionario);
            soma(l);
        }
    }

    // One line per product. The outer loop takes a run of rows with the same product code, from
    // inicio up to but not including fim, adds them up and then jumps to fim. For products 7, 7, 9
    // the first run is rows 0 and 1 with fim = 2, the second is row 2 with fim = 3.
    void acumuladas(const std::vector<LinhaLubrificante>& linhas)
    {
        size_t inicio = 0;
        while (inicio < linhas.size()) {
            size_t fim = inicio;
            Currency qtd, total;
            while (fim < linhas.size() && linhas[fim].produto == linhas[inicio].produto) {
                qtd = qtd + linhas[fim].quantidade;
                total = total + linhas[fim].total;
                // Each row enters the report totals here, before it is known whether its product
                // gets a line.
                soma(linhas[fim]);
                ++fim;
            }
            // The run has at least one row, so fim - 1 is valid. Its last row supplies the name,
            // unit, date, shift and employee shown for the whole product.
            const LinhaLubrificante& ultima = linhas[fim - 1];
            // A product whose sales add up to zero gets no line.
            const bool imprime = fim < linhas.size() ? total > Currency() : total != Currency();
            if (imprime) {
                cEstoque e;
                // The movements of a run may have different prices, so the line shows the price
                // now registered in the company's stock, or zero when the product is not found
                // there or has no positive price.
                const Currency valor = e.LocalizarCodigo(gEmpresa, ultima.produto) && e.PrecoVenda > Currency() ? e.PrecoVenda
                                                                                                               : Currency();
                int coluna = ultima.funcionario;
                // With commission by product, the last column shows the product's percentage
                // instead of the employee; it stays 0 when the product is not found, and nothing
                // is added to the award.
                if (s_.comissaoProduto) {
                    cProduto p;
                    coluna = 0;
                    if (p.LocalizarCodigo(ultima.produto)) {
                        // The column has room for a whole number only. The award below uses the
                        // full percentage: 2.5% on sales of 200.00 adds 5.00.
                        coluna = static_cast<int>(p.PercentualComissao.toInt64());
                        comissao_ = comissao_ + total * p.PercentualComissao / Currency(100);
                    }
                }
                linhaProduto(ultima.produto, ultima.nome, ultima.unidade, valor, qtd, total, ultima.data, ultima.periodo, coluna);
                // Checked after the line, unlike in detalhadas, so when the last product fills the
                // page the totals go under a fresh heading.
                quebra();
            }
            inicio = fim;
        }
    }

    // Feeds the totals of the whole report; both layouts must call it once for each row, since
    // emite decides by total_ whether there is a report.
    void soma(const LinhaLubrificante& l)
    {
        total_ = total_ + l.total;
        quantidade_ = quantidade_ + l.quantidade;
    }

    // Keeps four of the item table's borders, so the quantity and the amount fall under their own
    // columns at 94 and 113.
    void totalVendas()
    {
        roteiro_.cabecalho(kReguaItens);
        roteiro_.negrito(true);
        roteiro_.imprime(LinhaModelo(Moldura(137, {61, 80, 96, 115}))
                             .escreve(63, QStringLiteral("TOTAL DAS VENDAS"))
                             .direita(94, quantidade(quantidade_))
                             .direita(113, preco(total_)));
        roteiro_.negrito(false);
    }

    // Sets the cash compositions against the sales. It relies on emite having loaded resumo_ and
    // on the item lines having completed total_.
    void resumoCaixa()
    {
        // Positive when the cash compositions exceed the sales: 950.00 in cash against 1,000.00
        // sold gives -50.00.
        const Currency diferenca = resumo_.soma - total_;
        roteiro_.cabecalho(kReguaItens);
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.imprime(QStringLiteral("|                             RESUMO DO CAIXA                                  |"));
        roteiro_.imprime(kReguaCaixa);
        roteiro_.imprime(QStringLiteral("| NOME DA OPERACAO     |     V A L O R    |                                    |"));
        roteiro_.imprime(kReguaCaixa);
        for (size_t i = 0; i < resumo_.totais.size(); ++i) {
            const auto& [nome, valor] = resumo_.totais[i];
            LinhaModelo l(kLinhaCaixa);
            l.escreve(3, nome, 20);
            // A zero or negative amount leaves the column blank.
            if (valor > Currency()) l.direita(41, preco(valor));
            // The difference shares the line of the last composition and is left out when cash and
            // sales agree. The second part of the format applies to negative values and puts the
            // minus sign after the number.
            if (i + 1 == resumo_.totais.size() && diferenca != Currency())
                l.escreve(45, QStringLiteral("DIFERENÇA DE CAIXA.:"))
                    .direita(78, Format(diferenca, QStringLiteral("###,###,##0.00;##,###,##0.00-")));
            roteiro_.imprime(l);
        }
        LinhaModelo t(QStringLiteral("| TOTAL............... |                  | RESP..:                            |"));
        if (resumo_.soma > Currency()) t.direita(41, preco(resumo_.soma));
        t.escreve(53, resumo_.responsavel, 24);
        roteiro_.imprime(t);
        roteiro_.imprime(kReguaCaixa);
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.imprime(QString());
    }

    // Prints the award in one of two forms: the sum of the products' commissions gathered by
    // acumuladas, or a percentage of the total sales chosen from the month's award table.
    void premiacao()
    {
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.imprime(QStringLiteral("+--------------------------------------------+--------------+---------------+--+---------------+------------------++--------------------+"));
        Currency premio;
        if (s_.comissaoProduto) {
            premio = comissao_;
            roteiro_.imprime(LinhaModelo(QStringLiteral("|                                            |                              | VALOR DO PREMIO...:                  |                    |"))
                                 .direita(114, preco(premio)));
        } else {
            Currency indice, percentual;
            cTabelaPremiacao t;
            // The award table is looked up by the first day of the initial date's month, so a
            // range starting on 10 March uses the record of 1 March. The test for a zero target
            // prevents a division by zero.
            if (t.LocalizarCodigo(gEmpresa, QDate(s_.inicial.year(), s_.inicial.month(), 1)) && t.MetaVenda != Currency()) {
                indice = Currency(100) * total_ / t.MetaVenda;
                // The first tier that fits wins, so tier 1 must hold the highest index. If the
                // target is 10,000.00, sales of 12,000.00 give an index of 120; with tier 1
                // starting at 120 and paying 3%, the award is 360.00, taken on all the sales and
                // not just on the part above the target.
                percentual = indice >= t.IndiceFaixa1   ? t.PercentualFaixa1
                             : indice >= t.IndiceFaixa2 ? t.PercentualFaixa2
                             : indice >= t.IndiceFaixa3 ? t.PercentualFaixa3
                                                        : Currency();
                premio = total_ * percentual / Currency(100);
            }
            // Without a record or a target, index, percentage and award are still at their
            // starting value and print as zeros, the case ConfirmaRelatorio asks about beforehand.
            roteiro_.imprime(LinhaModelo(QStringLiteral("| ÍNDICE ALCANCADO.:                         | PERCENTUAL DO PREMIO...:     | VALOR DO PREMIO...:                  |                    |"))
                                 .direita(43, Format(indice, QStringLiteral("##0")))
                                 .escreve(44, QStringLiteral("%"))
                                 .direita(74, Format(percentual, QStringLiteral("##0")))
                                 .escreve(75, QStringLiteral("%"))
                                 .direita(114, preco(premio)));
        }
        roteiro_.imprime(QStringLiteral("+--------------------------------------------+------------------------------+--------------------------------------+--------------------+"));
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.imprime(QString());
    }

    // A copy of its own, so the report does not depend on the caller's selection staying alive.
    SelecaoLubrificante s_;
    kvt::shell::RoteiroTexto roteiro_;
    // Left empty in a commission report.
    ResumoCaixa resumo_;
    // total_ and quantidade_ are fed by soma for each row; comissao_ grows only in acumuladas when
    // commission by product is on.
    Currency total_, quantidade_, comissao_;
};

// The parent widget owns the list and deletes it.
QComboBox* novaLista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// The caption is read as UTF-8 because it may hold accented letters; the object name is plain
// ASCII.
QCheckBox* novaMarca(QWidget* pai, const char* nome, const char* texto)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

}  // namespace

// Creates the lists and checkboxes, fills the lists from the database and connects the events. The
// starting values are left to Form_Activate.
emissao_movimento_lubrificante::emissao_movimento_lubrificante(QWidget* parent)
    : RelatorioComDatas(kTelaLubrificante, QStringLiteral("Emissão do Movimento de Diversos (Óleo/Borr.)"), true, parent)
{
    msk_data->setObjectName(QStringLiteral("txtDataEmissao"));
    msk_data_i->setObjectName(QStringLiteral("txtDataInicial"));
    msk_data_f->setObjectName(QStringLiteral("txtDataFinal"));
    cbo_periodo_i = novaLista(frm_dados, "cbo_periodo_i");
    cbo_periodo_f = novaLista(frm_dados, "cbo_periodo_f");
    // Index 0 is shift 1 and index 3 is shift 4; Form_Activate sets the shifts by these positions.
    for (QComboBox* c : {cbo_periodo_i, cbo_periodo_f})
        for (int p = 1; p <= 4; ++p) c->addItem(QString::number(p), p);
    cboTipoSubEstoque = novaLista(frm_dados, "cboTipoSubEstoque");
    cbo_grupo = novaLista(frm_dados, "cbo_grupo");
    cbo_produto = novaLista(frm_dados, "cbo_produto");
    cbo_funcionario = novaLista(frm_dados, "cbo_funcionario");
    linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
    linha(QStringLiteral("Período &final"), cbo_periodo_f);
    linha(QStringLiteral("&Tipo do Sub-Estoque"), cboTipoSubEstoque);
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    linha(QStringLiteral("P&roduto"), cbo_produto);
    chk_acumulado = novaMarca(frm_dados, "chk_acumulado", "Acumular Vendas");
    chk_comissao = novaMarca(frm_dados, "chk_comissao", "&Imprimir Comissão");
    chkComissaoProduto = novaMarca(frm_dados, "chkComissaoProduto", "Comissão conforme cadastro de produto");
    chkPeriodoInicial = novaMarca(frm_dados, "chkPeriodoInicial", "Apenas para a data inicial");
    // Read after the lists above were placed, so it is the first free row, and the checkboxes take
    // it and the three below.
    const int l = grade()->rowCount();
    grade()->addWidget(chk_acumulado, l, 1, Qt::AlignLeft);
    grade()->addWidget(chk_comissao, l + 1, 1, Qt::AlignLeft);
    grade()->addWidget(chkComissaoProduto, l + 2, 1, 1, 2, Qt::AlignLeft);
    grade()->addWidget(chkPeriodoInicial, l + 3, 1, 1, 2, Qt::AlignLeft);
    linha(QStringLiteral("F&uncionário"), cbo_funcionario);

    // Puts the "all" entry first with the value 0, then one entry per record with its code as the
    // value. Position 0 therefore means "all" in the four lists filled here, which ValidaCampos
    // and Form_Activate rely on.
    auto enche = [](QComboBox* c, const QString& primeiro, const QString& sql, const kvt::db::Params& p, bool codigoAntes) {
        c->addItem(primeiro, 0);
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int r = 0; r < rs.count(); ++r)
            c->addItem(codigoAntes ? rs.at(r, 0).toString() + u' ' + rs.at(r, 1).toString() : rs.at(r, 1).toString(),
                       rs.at(r, 0).toInt());
    };
    enche(cboTipoSubEstoque, QStringLiteral("Todos os Tipos de Sub-Estoque"),
          QStringLiteral("SELECT Codigo, Nome FROM TipoSubEstoque ORDER BY Codigo"), {}, true);
    enche(cbo_grupo, QStringLiteral("Todos os Grupos"), QStringLiteral("SELECT Codigo, Nome FROM Grupo ORDER BY Nome, Codigo"), {},
          false);
    enche(cbo_produto, QStringLiteral("Todos os Produtos"), QStringLiteral("SELECT Codigo, Nome FROM Produto ORDER BY Nome, Codigo"),
          {}, false);
    enche(cbo_funcionario, QStringLiteral("Todos os Funcionários"),
          QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND Periodo < 5"
                         " ORDER BY Nome, Codigo"),
          {gEmpresa}, false);

    // chkComissaoProduto and chkPeriodoInicial are not in this sequence, so Enter goes from
    // chk_comissao straight to the employee list.
    QWidget* ordem[] = {msk_data,      msk_data_i,   msk_data_f,   cbo_periodo_i,   cbo_periodo_f,  cboTipoSubEstoque,
                        cbo_grupo,     cbo_produto,  chk_acumulado, chk_comissao,   cbo_funcionario, cmd_imprimir};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    // Enter walks the fields in the same order.
    for (size_t i = 3; i + 1 < std::size(ordem); ++i) {
        // The initial shift is left out because its own handler also copies the shift; the three
        // dates before it have handlers of their own too.
        if (ordem[i] == cbo_periodo_i) continue;
        QWidget* proximo = ordem[i + 1];
        // The next widget is captured by value, since the handler runs long after this loop has
        // ended.
        eventos().keyPress(ordem[i], [proximo](int& k) {
            if (TeclaEnter(k)) proximo->setFocus();
        });
    }
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { txtDataEmissao_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { txtDataInicial_KeyPress(k); })
        .lostFocus(msk_data_i, [this] { txtDataInicial_LostFocus(); })
        .keyPress(msk_data_f, [this](int& k) { txtDataFinal_KeyPress(k); })
        .keyPress(cbo_periodo_i, [this](int& k) { cbo_periodo_i_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

// Sets the starting values. Activation can happen many times in a window's life, so a valid issue
// date is taken as the sign that the fields are already filled and must not be overwritten; the
// audit record is written each time.
void emissao_movimento_lubrificante::Form_Activate()
{
    GravaAuditoria(1, kTelaLubrificante, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(kvt::clock::today()));
    for (QComboBox* c : {cboTipoSubEstoque, cbo_grupo, cbo_produto, cbo_funcionario}) c->setCurrentIndex(0);
    // This access level starts with a monthly commission report: accumulated sales, commission on,
    // and only the employee left to choose.
    if (gNivelAcessoUsuario == 4) {
        // The whole month before the working date's month.
        const QDate primeiro = QDate(gDataDef.year(), gDataDef.month(), 1).addMonths(-1);
        // With a working date of 15 March the range runs from 1 February to the last day of
        // February, whether that is the 28th or the 29th.
        msk_data_i->setText(DataTexto(primeiro));
        msk_data_f->setText(DataTexto(primeiro.addDays(primeiro.daysInMonth() - 1)));
        cbo_periodo_i->setCurrentIndex(0);
        // Position 3 is shift 4, so together with shift 1 above the range covers all the shifts
        // offered.
        cbo_periodo_f->setCurrentIndex(3);
        chk_acumulado->setChecked(true);
        chk_comissao->setChecked(true);
        cbo_funcionario->setFocus();
        return;
    }
    // Other users start with shift 1 of the day before the working date.
    const QString ontem = DataTexto(gDataDef.addDays(-1));
    msk_data_i->setText(ontem);
    msk_data_f->setText(ontem);
    cbo_periodo_i->setCurrentIndex(0);
    cbo_periodo_f->setCurrentIndex(0);
    cbo_periodo_i->setFocus();
}

void emissao_movimento_lubrificante::txtDataEmissao_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_i->setFocus();
}
void emissao_movimento_lubrificante::txtDataInicial_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_f->setFocus();
}
// Leaving the initial date copies it to the final date, replacing what was there, so a longer
// range needs the final date typed afterwards. An invalid date is not copied.
void emissao_movimento_lubrificante::txtDataInicial_LostFocus()
{
    if (dataInicial().isValid()) msk_data_f->setText(msk_data_i->text());
}
void emissao_movimento_lubrificante::txtDataFinal_KeyPress(int& k)
{
    if (TeclaEnter(k)) cbo_periodo_i->setFocus();
}
// Enter proposes the same shift as the final one; leaving the field by Tab keeps the final shift
// as it was.
void emissao_movimento_lubrificante::cbo_periodo_i_KeyPress(int& k)
{
    if (!TeclaEnter(k)) return;
    cbo_periodo_f->setCurrentIndex(cbo_periodo_i->currentIndex());
    cbo_periodo_f->setFocus();
}
void emissao_movimento_lubrificante::cmd_data_Click() { Calendario(msk_data, msk_data_i, cbo_periodo_i, QString()); }
void emissao_movimento_lubrificante::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cbo_periodo_i, QString()); }
void emissao_movimento_lubrificante::cmd_data_f_Click() { Calendario(msk_data_f, cbo_periodo_i, cbo_periodo_i, QString()); }

// Stops at the first field refused, dates first. A position below 0 means that nothing is selected
// in the list.
bool emissao_movimento_lubrificante::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Selecione o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Selecione o período final."));
    // Comparing as text gives the numeric order here because the shifts are single digits, 1 to 4.
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return Recusa(cbo_periodo_f, QStringLiteral("Periodo final deve ser maior."));
    if (cboTipoSubEstoque->currentIndex() < 0) return Recusa(cboTipoSubEstoque, QStringLiteral("Selecione o tipo do Sub-Estoque."));
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Selecione o grupo."));
    if (cbo_funcionario->currentIndex() < 0) return Recusa(cbo_funcionario, QStringLiteral("Selecione o funcionario."));
    // Position 0 is the entry for all employees, and a commission report needs one in particular.
    if (chk_comissao->isChecked() && cbo_funcionario->currentIndex() == 0)
        return Recusa(cbo_funcionario, QStringLiteral("Para tirar comissão, tem que selecionar um funcionario."));
    return true;
}

// Without the month's award table the report goes only when the user accepts a zero award.
bool emissao_movimento_lubrificante::ConfirmaRelatorio(bool imprimir)
{
    const QDate inicial = dataInicial();
    // A report that is not being printed skips the question when commission goes by product,
    // because premiacao then does not use the award table.
    if (chk_comissao->isChecked() && (imprimir || !chkComissaoProduto->isChecked())) {
        cTabelaPremiacao t;
        // Uses the same key as premiacao, the first day of the initial date's month; the two must
        // change together. "No" is the default button, and any answer other than "Yes" stops the
        // report.
        if (!t.LocalizarCodigo(gEmpresa, QDate(inicial.year(), inicial.month(), 1)) &&
            kvt::ui::MsgBox(QStringLiteral("Não existe o registro ") + Format(inicial, QStringLiteral("mm/yyyy")) +
                                QStringLiteral(" cadastrado na tabela de premiação.\nA premiação não será calculada.\nImprime com a premiação zerada?"),
                            kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                            QStringLiteral("Erro de Verificação!")) != kvt::ui::vbYes) {
            FocoAoFim(cmd_sair);
            return false;
        }
    }
    return true;
}

// Chooses the field that gets the focus after a report, or none if GeraRelatorio has not run since
// the last call. With accumulated sales it moves on to the next employee, staying on the last one
// at the end of the list, so a series of reports can be made one after another.
QWidget* emissao_movimento_lubrificante::FocoDepois(bool, bool)
{
    if (!gerou_) return nullptr;
    // Cleared at once so that one run moves the employee list forward only once.
    gerou_ = false;
    if (!chk_acumulado->isChecked()) return cmd_sair;
    // Ready for the next attendant's report.
    if (cbo_funcionario->currentIndex() + 1 < cbo_funcionario->count())
        cbo_funcionario->setCurrentIndex(cbo_funcionario->currentIndex() + 1);
    return cbo_funcionario;
}

bool emissao_movimento_lubrificante::GeraRelatorio(bool imprimir)
{
    // Set before anything else, so FocoDepois also acts when the report turns out empty.
    gerou_ = true;
    SelecaoLubrificante s;
    s.emissao = dataEmissao();
    s.inicial = dataInicial();
    s.final = dataFinal();
    s.periodoInicial = cbo_periodo_i->currentText();
    s.periodoFinal = cbo_periodo_f->currentText();
    s.apenasDataInicial = chkPeriodoInicial->isChecked();
    // The filters use the code stored with each entry, not its position. With nothing selected, Qt
    // returns an empty value that converts to 0, the same as "all".
    s.subEstoque = cboTipoSubEstoque->currentData().toInt();
    s.grupo = cbo_grupo->currentData().toInt();
    s.produto = cbo_produto->currentData().toInt();
    s.funcionario = cbo_funcionario->currentData().toInt();
    s.textoSubEstoque = cboTipoSubEstoque->currentText();
    s.textoGrupo = cbo_grupo->currentText();
    s.textoProduto = cbo_produto->currentText();
    s.textoFuncionario = cbo_funcionario->currentText();
    s.acumulado = chk_acumulado->isChecked();
    s.comissao = chk_comissao->isChecked();
    s.comissaoProduto = chkComissaoProduto->isChecked();
    const auto linhas = selecionaLubrificantes(s);
    // With no rows the report object is not even created. False also comes back when emite finds a
    // zero total, so the caller sees both cases alike.
    return !linhas.empty() && RelatorioLubrificante(s).emite(linhas, imprimir);
}

}  // namespace kvt::stock

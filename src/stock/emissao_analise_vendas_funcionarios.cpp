/*
 * Lists the sales of each employee of several stations, with the premium those sales earn against
 * a monthly target. GeraRelatorio reads the sales into a map by station and employee, then walks
 * the stations and the employees side by side, both sorted by station code, and looks up each
 * employee's sum. The premium comes from one table row, found for the current station and the
 * month of the starting date. Each station closes with its own total and the report with a grand
 * total.
 */
#include "stock/emissao_analise_vendas_funcionarios.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cTabelaPremiacao.h"
#include "shell/event_wiring.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <map>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;

namespace {

const QString kTelaFuncionarios = QStringLiteral("emissao_analise_vendas_funcionarios");
// The page breaks when more than 54 lines are in use. Only employee lines are tested, so a
// station's total and its rule stay on the page of its last printed employee.
constexpr int kLinhasFuncionarios = 54;
const QString kReguaFuncionarios = Regua(137, {7, 50, 69, 79, 89, 108});
const QString kCorpoFuncionarios = Moldura(137, {7, 50, 69, 79, 89, 108});
// The separator at 79 is left out: index and percentage have no grand total, so their two cells
// become one empty cell.
const QString kReguaTotalFuncionarios = Regua(137, {7, 50, 69, 89, 108});
const QString kCorpoTotalFuncionarios = Moldura(137, {7, 50, 69, 89, 108});

QString valorFuncionario(Currency v) { return Format(v, QStringLiteral("##,###,##0.00")); }
QString indiceFuncionario(Currency v) { return Format(v, QStringLiteral("##0.00")); }

// The tier of the month's premium row reached by `vendas`: index, percent, premium.
struct Premio {
    Currency indice, percentual, valor;
};
// Compares the sales with the target and takes the first tier whose threshold is reached. The
// tests run from tier 1 to tier 3, so tier 1 must hold the highest threshold. With a target of
// 10.000,00, thresholds of 120, 100 and 80 and percentages of 3, 2 and 1, sales of 9.000,00 reach
// index 90, fall in tier 3 and earn 90,00. A null table gives zeros, and the employee is still
// listed.
Premio premioFuncionario(const cTabelaPremiacao* t, Currency vendas)
{
    Premio p;
    // A row without a target grants no tier.
    if (!t || t->MetaVenda == Currency()) return p;
    p.indice = vendas * Currency(100) / t->MetaVenda;
    p.percentual = p.indice >= t->IndiceFaixa1   ? t->PercentualFaixa1
                   : p.indice >= t->IndiceFaixa2 ? t->PercentualFaixa2
                   : p.indice >= t->IndiceFaixa3 ? t->PercentualFaixa3
                                                 : Currency();
    // The percentage applies to the whole amount sold, not just to the part above the target.
    p.valor = vendas * p.percentual / Currency(100);
    return p;
}

}  // namespace

// Highest station code to include, read from the INI file. Text that is not a number, an empty one
// included, gives 11; a stored 0 is a valid number and is returned as 0.
int emissao_analise_vendas_funcionarios::UltimaEmpresa()
{
    bool ok = false;
    const int n = LeIni(QStringLiteral("ANALISE FUNCIONARIOS"), QStringLiteral("Ultima Empresa"), gArquivoIni).trimmed().toInt(&ok);
    return ok ? n : 11;
}

emissao_analise_vendas_funcionarios::emissao_analise_vendas_funcionarios(QWidget* parent)
    : TelaAnaliseProdutos(kTelaFuncionarios, QStringLiteral("Emissão da Análise de Vendas dos Funcionários"), parent)
{
    cbo_tipo_movimento = new QComboBox(frm_dados);
    cbo_tipo_movimento->setObjectName(QStringLiteral("cbo_tipo_movimento"));
    cbo_tipo_movimento->addItem(QStringLiteral("Todos os Caixas"), 0);
    cbo_tipo_movimento->addItem(QStringLiteral("Caixa de Óleo/Diversos"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("Caixa da Borr./Lavador"), 2);
    linha(QStringLiteral("&Tipo de Movimento"), cbo_tipo_movimento);
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    chkExclusivoPosto = new QCheckBox(QStringLiteral("Exclusivo do Posto"), frm_dados);
    chkExclusivoPosto->setObjectName(QStringLiteral("chkExclusivoPosto"));
    chkExclusivoLoja = new QCheckBox(QStringLiteral("Exclusivo da Loja"), frm_dados);
    chkExclusivoLoja->setObjectName(QStringLiteral("chkExclusivoLoja"));
    // linha returns the grid row it used, and the second check box is placed beside the first in
    // that same row.
    const int r = linha(QStringLiteral("I&mprimir Produto"), chkExclusivoPosto);
    grade()->addWidget(chkExclusivoLoja, r, 2);
    encadeia({cbo_periodo_i, cbo_periodo_f, cbo_tipo_movimento, cbo_grupo, chkExclusivoPosto, chkExclusivoLoja, cmd_visualizar});
    CentralizaForm(this);
}

// Index 1 is the second entry, "Caixa de Óleo/Diversos".
void emissao_analise_vendas_funcionarios::PadroesProprios() { cbo_tipo_movimento->setCurrentIndex(1); }

// The heading prints the text of the selected entry, so the report is refused while none is
// selected.
bool emissao_analise_vendas_funcionarios::ValidaProprios()
{
    if (cbo_tipo_movimento->currentIndex() < 0)
        return Recusa(cbo_tipo_movimento, QStringLiteral("Selecione o tipo de movimento."));
    return true;
}

bool emissao_analise_vendas_funcionarios::GeraRelatorio(bool imprimir)
{
    // Read again for each report, so a changed setting takes effect without opening the window
    // again. The same limit goes into all three queries, which keeps sales, stations and employees
    // to one range.
    const int ultima = UltimaEmpresa();
    const int grupoEscolhido = grupo();
    const QDate inicial = dataInicial(), final = dataFinal();

    // The sales of every station and employee per group, in one query.
    QString sql = QStringLiteral(R"(SELECT m.Empresa, m.[Codigo do Funcionario], p.[Codigo do Grupo], SUM(m.[Valor Total]) AS TotalVenda
 FROM Movimento_Lubrificante m INNER JOIN Produto p ON p.Codigo = m.[Codigo do Produto2]
 WHERE m.Empresa <= ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?)");
    kvt::db::Params p{ultima, inicial, final, periodoInicial().toInt(), periodoFinal().toInt()};
    // Adds text only and pushes no value, so the group remains the last parameter, as its question
    // mark is the last in the statement.
    sql += FiltroExclusivo(chkExclusivoPosto->isChecked(), chkExclusivoLoja->isChecked());
    if (grupoEscolhido != 0) {
        sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
        p.push_back(grupoEscolhido);
    }
    sql += QStringLiteral(" GROUP BY m.Empresa, m.[Codigo do Funcionario], p.[Codigo do Grupo]");
    std::map<std::pair<int, int>, Currency> vendas;
    {
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int r = 0; r < rs.count(); ++r) {
            // The query returns one row per product group, and the group is not part of the key,
            // so several rows add up to one employee: 300,00 in one group and 200,00 in another
            // become 500,00. A key seen for the first time starts at zero.
            Currency& v = vendas[{rs.at(r, 0).toInt(), rs.at(r, 1).toInt()}];
            v = v + rs.at(r, 3).toCurrency();
        }
    }
    const auto empresas =
        gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Empresas WHERE Codigo <= ? ORDER BY Codigo"), {ultima});
    // Must stay ordered by station first, like the list of stations: the loop below goes through
    // both only once. Within a station the employees print by name.
    const auto funcionarios = gConexao->AbreRecordset(
        QStringLiteral("SELECT Empresa, Codigo, Nome FROM Funcionario WHERE Empresa <= ? ORDER BY Empresa, Nome, Codigo"), {ultima});

    // The current station's premium row serves the employees of every station.
    cTabelaPremiacao tabela;
    // The row is looked up by the first day of the month in which the range starts: a report from
    // 20 March to 10 April uses the row of 1 March for all its sales.
    const bool comTabela = tabela.LocalizarCodigo(gEmpresa, QDate(inicial.year(), inicial.month(), 1));

    const QString cidade = gCidadeEmpresa.trimmed();
    // Each centred title spans the space between two separators, such as 8 to 49 for the name
    // between 7 and 50, so the ranges must follow any change to the layout.
    CabecalhoEstreito cab{.titulo = QStringLiteral("ANÁLISE DAS VENDAS DOS FUNCIONÁRIOS"),
                          .cidade = cidade,
                          .emissao = dataEmissao(),
                          .proprias = {LinhaPeriodoAnalise(inicial, final, periodoInicial(), periodoFinal()),
                                       LinhaModelo(Moldura(80))
                                           .escreve(3, QStringLiteral("TIPO DO MOVIMENTO.......: "))
                                           .escreve(29, cbo_tipo_movimento->currentText(), 30),
                                       LinhaModelo(Moldura(80))
                                           .escreve(3, QStringLiteral("GRUPO...................: "))
                                           .escreve(29, Format(grupoEscolhido, QStringLiteral("000")))
                                           .escreve(33, nomeGrupo(), 30)},
                          .colunas = {kReguaFuncionarios,
                                      LinhaModelo(kCorpoFuncionarios)
                                          .centro(2, 6, QStringLiteral("COD."))
                                          .centro(8, 49, QStringLiteral("NOME DO FUNCIONÁRIO"))
                                          .centro(51, 68, QStringLiteral("TOTAL DAS VENDAS"))
                                          .centro(70, 78, QStringLiteral("ÍNDICE"))
                                          .centro(80, 88, QStringLiteral("PERCENT."))
                                          .centro(90, 107, QStringLiteral("VALOR DA PREMIAÇÃO"))
                                          .centro(109, 136, QStringLiteral("EMPRESA")),
                                      LinhaModelo(kCorpoFuncionarios)
                                          .centro(70, 78, QStringLiteral("ALCANCADO"))
                                          .centro(80, 88, QStringLiteral("PREMIAÇÃO")),
                                      kReguaFuncionarios}};

    return EmiteRoteiro(imprimir, QStringLiteral("Análise de Vendas dos Funcionários"), [&](RoteiroTexto& r) {
        Currency totalVendas, totalPremios;
        // Declared outside the station loop because it is one position in the whole employee list
        // and only moves forward. For each station it first passes over employees with a lower
        // station code, which have no station in the list, and then consumes those of the station
        // itself.
        int f = 0;
        for (int e = 0; e < empresas.count(); ++e) {
            const int empresa = empresas.at(e, 0).toInt();
            const QString nomeEmpresa = empresas.at(e, 1).toString();
            Currency vendasEmpresa, premiosEmpresa;
            while (f < funcionarios.count() && funcionarios.at(f, 0).toInt() < empresa) ++f;
            for (; f < funcionarios.count() && funcionarios.at(f, 0).toInt() == empresa; ++f) {
                const int codigo = funcionarios.at(f, 1).toInt();
                const auto it = vendas.find({empresa, codigo});
                // An employee without sales in the range is missing from the map and counts as
                // zero.
                const Currency v = it == vendas.end() ? Currency() : it->second;
                // Added before the line is skipped, so a negative sum lowers the totals without
                // being printed: sums of 500,00 and -20,00 show one line of 500,00 and a station
                // total of 480,00.
                vendasEmpresa = vendasEmpresa + v;
                totalVendas = totalVendas + v;
                if (v <= Currency()) continue;
                // The target is applied to each employee's own sum, not to the station's. Without
                // a table row the null pointer yields zeros in the three premium columns.
                const Premio pr = premioFuncionario(comTabela ? &tabela : nullptr, v);
                if (!r.aberto()) ImprimeCabecalhoEstreito(r, cab);
                else if (r.linhas() > kLinhasFuncionarios) {
                    QuebraComBanner(r, kReguaFuncionarios, 11);
                    ImprimeCabecalhoEstreito(r, cab);
                }
                r.fonte(QStringLiteral("Sans Serif 17cpi"));
                r.imprime(LinhaModelo(kCorpoFuncionarios)
                              .escreve(3, Format(codigo, QStringLiteral("000")))
                              .escreve(9, funcionarios.at(f, 2).toString(), 40)
                              .direita(67, valorFuncionario(v))
                              .direita(76, indiceFuncionario(pr.indice))
                              .escreve(77, QStringLiteral("%"))
                              .direita(86, indiceFuncionario(pr.percentual))
                              .escreve(87, QStringLiteral("%"))
                              .direita(106, valorFuncionario(pr.valor))
                              .escreve(110, nomeEmpresa, 26));
                // Only printed employees reach this point, so the premium totals match the lines
                // above them.
                premiosEmpresa = premiosEmpresa + pr.valor;
                totalPremios = totalPremios + pr.valor;
            }
            // A station whose sum is zero or negative gets no total line, even if some of its
            // employees were printed.
            if (vendasEmpresa > Currency() && r.aberto()) {
                // The station total keeps the layout of the employee lines, with index and
                // percentage left blank.
                r.fonte(QStringLiteral("Sans Serif 17cpi"));
                r.negrito(true);
                r.imprime(LinhaModelo(kCorpoFuncionarios)
                              .escreve(9, QStringLiteral("** TOTAL DA EMPRESA"))
                              .direita(67, valorFuncionario(vendasEmpresa))
                              .direita(106, valorFuncionario(premiosEmpresa))
                              .escreve(110, nomeEmpresa, 26));
                r.negrito(false);
                r.imprime(kReguaFuncionarios);
            }
        }
        // A net total of zero or less also returns false, even when lines have already been
        // printed.
        if (totalVendas <= Currency() || !r.aberto()) return false;
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(true);
        // Both amounts are sums over all stations, built up in the employee loop and not from the
        // station totals.
        r.imprime(LinhaModelo(kCorpoTotalFuncionarios)
                      .escreve(9, QStringLiteral("** TOTAL GERAL DAS EMPRESAS"))
                      .direita(67, valorFuncionario(totalVendas))
                      .direita(106, valorFuncionario(totalPremios)));
        // Bold is switched off before the closing rule, as after each station total.
        r.negrito(false);
        r.imprime(kvt::shell::ComBanner(kReguaTotalFuncionarios, 11));
        return true;
    });
}

}  // namespace kvt::stock

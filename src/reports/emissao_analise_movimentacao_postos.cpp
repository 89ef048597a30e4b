/*
 * Works out cost, sale and gross profit per station for a range of days and shifts, and prints
 * them as up to two tables, fuel and products. The form picks the stations and sections, then
 * builds an AnalisePostos inside the EmiteRoteiro callback. Its reading methods fill two maps
 * keyed by station code, and its printing methods walk the station list and look those maps up, so
 * reading has to come first. A line whose sale is not above zero is left off the page, yet its
 * amounts still count in the totals.
 */
#include "reports/emissao_analise_movimentacao_postos.h"

#include "reports/kvt_relatorios_caixa.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include <array>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

// Bars fall at columns 1, 34, 39, 51, 66, 81, 96, 105, 114 and 137. The heading, the template in
// linhaCombustivel and the column numbers there follow the same widths, so a change to one needs
// all of them changed.
const QString kReguaCombustivelPostos = QStringLiteral(
    "+--------------------------------+----+-----------+--------------+--------------+--------------+--------+--------+----------------------+");
const QString kReguaProdutoPostos = QStringLiteral(
    "+----------------------+---------------+---------------+---------------+--------+--------+----------------------------------------------+");

struct VendaPosto {
    Currency litros, custo, venda;
    VendaPosto& operator+=(const VendaPosto& o)
    {
        litros += o.litros;
        custo += o.custo;
        venda += o.venda;
        return *this;
    }
};
// The six fuels, or the three product groups, of a station.
using VendasCombustivel = std::array<VendaPosto, 6>;
using VendasProduto = std::array<VendaPosto, 3>;

class AnalisePostos {
public:
    // Keeps references to the script and the station list, so both must outlive the object. One
    // filter text and one parameter list serve the three statements; the parameters must stay in
    // the order of the question marks.
    AnalisePostos(kvt::shell::RoteiroTexto& r, const std::vector<Posto>& postos, const QDate& inicial, const QDate& final, int periodoI,
                  int periodoF)
        : r_(r), postos_(postos)
    {
        p_ = {inicial, final, periodoI, periodoF};
        filtro_ = QStringLiteral(" Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?");
        // With one station the database narrows the rows. With several, rows of any station are
        // read, and those outside postos_ drop out because printing goes by the list. An empty
        // list would also read everything; GeraRelatorio skips the reads in that case.
        if (postos_.size() == 1) {
            filtro_ += QStringLiteral(" AND Empresa = ?");
            p_.push_back(postos_.front().codigo);
        }
    }

    // Pump sales less the calibrations that are not transfers, one statement each for every station.
    void leCombustiveis()
    {
        // Sums one table by station and fuel and adds the result to combustiveis_ with the given
        // sign. The table and column names go into the SQL as text and come from the literals
        // below; dates, shifts and station are bound.
        auto soma = [&](const QString& tabela, const QString& quantidade, const QString& extra, bool aviso, int sinal) {
            kvt::db::Params p = p_;
            const auto rs = gConexao->AbreRecordset(
                QStringLiteral("SELECT Empresa, [Tipo de Combustivel], SUM(%1), SUM(%1 * [Preco de Custo]), SUM(%1 * [Preco de Venda])"
                               " FROM %2 WHERE")
                        .arg(quantidade, tabela) +
                    filtro_ + extra + QStringLiteral(" GROUP BY Empresa, [Tipo de Combustivel] ORDER BY Empresa, [Tipo de Combustivel]"),
                p);
            for (int i = 0; i < rs.count(); ++i) {
                const QString tipo = rs.at(i, 1).toString();
                const int c = IndiceCombustivelCaixa(tipo);
                // A fuel code without an index is left out of the figures. The pump pass shows a
                // message for it; the calibration pass goes on silently.
                if (c < 0) {
                    if (aviso) kvt::ui::MsgBox(QStringLiteral("teste") + tipo.trimmed());
                    continue;
                }
                // Cost and sale are rounded per station and fuel before they are added up, so
                // totals agree with the printed lines: two sales of 10.0040 count as 10.00 each
                // and total 20.00, where the raw sum of 20.0080 would print 20.01.
                VendaPosto v{rs.at(i, 2).toCurrency(), rs.at(i, 3).toCurrency().round(2), rs.at(i, 4).toCurrency().round(2)};
                if (sinal < 0) v = {-v.litros, -v.custo, -v.venda};
                // Both passes land in the same slot: 1,000 litres pumped and 20 calibrated leave
                // 980. The first row of a station creates its entry with zeros.
                combustiveis_[rs.at(i, 0).toInt()][size_t(c)] += v;
            }
        };
        soma(QStringLiteral("Movimento_Bomba"), QStringLiteral("[Quantidade da Saida]"), {}, true, 1);
        // COALESCE counts a null Transferencia as 0, so calibrations without the mark are
        // subtracted too.
        soma(QStringLiteral("Movimento_Afericao"), QStringLiteral("Quantidade"), QStringLiteral(" AND COALESCE(Transferencia, 0) = 0"),
             false, -1);
    }

    // Sums products by station and group. The cost is the quantity times the unit cost of each
    // movement, while the sale is taken from the stored line total.
    void leProdutos()
    {
        kvt::db::Params p = p_;
        QString filtro = filtro_;
        // The join needs table-qualified columns. Each replacement matches on the leading space,
        // so filtro_ must go on starting with a space and naming the columns without brackets.
        filtro.replace(QStringLiteral(" Data"), QStringLiteral(" Movimento_Lubrificante.Data"))
            .replace(QStringLiteral(" Periodo"), QStringLiteral(" Movimento_Lubrificante.Periodo"))
            .replace(QStringLiteral(" Empresa"), QStringLiteral(" Movimento_Lubrificante.Empresa"));
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Movimento_Lubrificante.Empresa, Produto.[Codigo do Grupo],"
                           " SUM(Movimento_Lubrificante.Quantidade * Movimento_Lubrificante.[Valor Custo]),"
                           " SUM(Movimento_Lubrificante.[Valor Total]) FROM Movimento_Lubrificante, Produto"
                           " WHERE Produto.Codigo = Movimento_Lubrificante.[Codigo do Produto2] AND") +
                filtro +
                QStringLiteral(" GROUP BY Movimento_Lubrificante.Empresa, Produto.[Codigo do Grupo]"
                               " ORDER BY Movimento_Lubrificante.Empresa, Produto.[Codigo do Grupo]"),
            p);
        for (int i = 0; i < rs.count(); ++i) {
            const int grupo = rs.at(i, 1).toInt();
            if (grupo < 1) {
                kvt::ui::MsgBox(QStringLiteral("teste") + QString::number(grupo));
                continue;
            }
            // Group 1 goes to slot 0, group 2 to slot 1 and any higher one to slot 2, so groups 3
            // and 7 of a station add up there; hence += and not an assignment. The labels in
            // produtos() follow this order.
            const size_t g = grupo == 1 ? 0 : grupo == 2 ? 1 : 2;
            produtos_[rs.at(i, 0).toInt()][g] += VendaPosto{{}, rs.at(i, 2).toCurrency().round(2), rs.at(i, 3).toCurrency()};
        }
    }

    // The fuel section: each station's fuels and its total, then the total of the stations; the
    // number of stations listed.
    int combustiveis()
    {
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        r_.negrito(false);
        r_.imprime(kReguaCombustivelPostos);
        r_.imprime(QStringLiteral("| EMPRESA                        |PROD|   LITROS  | TOTAL  VENDA | TOTAL  CUSTO | LUCRO BRUTO  |% S/CUST|"
                                  "% S/VEND| LUCRO MEDIO POR LITRO|"));
        r_.imprime(kReguaCombustivelPostos);
        VendasCombustivel total{};
        for (const Posto& p : postos_) {
            const auto it = combustiveis_.find(p.codigo);
            const VendasCombustivel v = it == combustiveis_.end() ? VendasCombustivel{} : it->second;
            VendaPosto posto;
            for (size_t c = 0; c < v.size(); ++c) {
                // The slot found by IndiceCombustivelCaixa is used as the index into
                // kCombustiveisCaixa, so both must keep one order.
                linhaCombustivel(p.nome.left(40), QString::fromLatin1(kCombustiveisCaixa[c].codigo).leftJustified(2), v[c]);
                // Added even when the line above was suppressed: a fuel with a net sale of -50.00
                // is not printed but lowers the station's total by 50.00.
                posto += v[c];
                total[c] += v[c];
            }
            linhaCombustivel(p.nome.left(40), QStringLiteral("**"), posto);
            if (posto.litros > Currency()) linhaRegua(kReguaCombustivelPostos);
        }
        VendaPosto todos;
        for (const VendaPosto& v : total) todos += v;
        linhaCombustivel(QStringLiteral("*** TOTAL DOS POSTOS"), QStringLiteral("**"), todos);
        linhaRegua(kReguaCombustivelPostos);
        r_.imprime(QStringLiteral(" "));
        // Counts the stations in the list, including those that printed nothing; GeraRelatorio
        // decides on the page break by it.
        return int(postos_.size());
    }

    void produtos()
    {
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        r_.negrito(false);
        r_.imprime(kReguaProdutoPostos);
        r_.imprime(QStringLiteral("| PRODUTOS             | TOTAL DE VENDA| TOTAL DE CUSTO| TOTAL DO LUCRO|% S/CUST|% S/VEND|"
                                  " EMPRESA                                      |"));
        r_.imprime(kReguaProdutoPostos);
        static const char* const rotulos[] = {"ÓLEO/LUBRIFICANTES", "FILTROS", "DIVERSOS"};
        VendaPosto todos;
        for (const Posto& p : postos_) {
            const auto it = produtos_.find(p.codigo);
            const VendasProduto v = it == produtos_.end() ? VendasProduto{} : it->second;
            VendaPosto posto;
            for (size_t g = 0; g < v.size(); ++g) {
                linhaProduto(QString::fromUtf8(rotulos[g]), p.nome.left(40), v[g]);
                posto += v[g];
            }
            linhaProduto(QStringLiteral("*** TOTAL"), p.nome.left(40), posto);
            todos += posto;
            // Same test as linhaProduto makes, so the rule appears exactly when the station's
            // total line does.
            if (posto.venda > Currency()) linhaRegua(kReguaProdutoPostos);
        }
        linhaProduto(QStringLiteral("*** TOTAL GERAL"), QStringLiteral("** TODOS OS POSTOS **"), todos);
        linhaRegua(kReguaProdutoPostos);
        r_.imprime(QStringLiteral(" "));
    }

private:
    void corpo(const QString& texto, bool negrito)
    {
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        if (negrito) r_.negrito(true);
        r_.imprime(texto);
        r_.negrito(false);
    }
    void linhaRegua(const QString& regua) { corpo(regua, false); }

    void linhaCombustivel(const QString& nome, const QString& codigo, const VendaPosto& v)
    {
        if (v.venda <= Currency()) return;
        // A sale of 5,000.00, a cost of 4,500.00 and 1,000 litres give a profit of 500.00 and
        // 0.5000 per litre.
        const Currency lucro = v.venda - v.custo;
        const QString m = QStringLiteral("##,###,##0.00");
        LinhaModelo l(QStringLiteral("|                                |    |           |              |              |              |        |"
                                     "        |                      |"));
        l.escreve(3, nome, 30)
            .escreve(36, codigo, 2)
            .direita(49, Format(v.litros, QStringLiteral("####,##0.0")))
            .direita(64, Format(v.venda, m))
            .direita(79, Format(v.custo, m))
            .direita(94, Format(lucro, m))
            .direita(103, PercentualPostos(lucro, v.custo, QStringLiteral("##0.00")))
            .direita(112, PercentualPostos(lucro, v.venda, QStringLiteral("##0.00")));
        // No litres: no profit per litre.
        if (!v.litros.isZero()) l.direita(135, Format((lucro / v.litros).round(4), QStringLiteral("##0.0000")));
        corpo(l, codigo == u"**");
    }

    void linhaProduto(const QString& rotulo, const QString& nome, const VendaPosto& v)
    {
        if (v.venda <= Currency()) return;
        const Currency lucro = v.venda - v.custo;
        const QString m = QStringLiteral("##,###,##0.00");
        // Here the sale comes before the cost and the station's name stands last, unlike the fuel
        // table. A label starting with *** makes the line bold.
        corpo(LinhaModelo(QStringLiteral("|                      |               |               |               |        |        |"
                                         "                                              |"))
                  .escreve(3, rotulo, 20)
                  .direita(38, Format(v.venda, m))
                  .direita(54, Format(v.custo, m))
                  .direita(70, Format(lucro, m))
                  .direita(79, PercentualPostos(lucro, v.custo, QStringLiteral("##0.00")))
                  .direita(88, PercentualPostos(lucro, v.venda, QStringLiteral("##0.00")))
                  .escreve(92, nome, 40),
              rotulo.startsWith(u"***"));
    }

    kvt::shell::RoteiroTexto& r_;
    const std::vector<Posto>& postos_;
    QString filtro_;
    kvt::db::Params p_;
    std::map<int, VendasCombustivel> combustiveis_;
    std::map<int, VendasProduto> produtos_;
};

}  // namespace

emissao_analise_movimentacao_postos::emissao_analise_movimentacao_postos(QWidget* parent)
    : RelatorioPostos(QStringLiteral("emissao_analise_movimentacao_postos"), QStringLiteral("Emissão de Análise da Movimentação dos Postos"),
                      true, parent)
{
    auto caixa = [this](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
        return c;
    };
    chkVendaCombustivel = caixa("chkVendaCombustivel", "Venda de &Combustíveis");
    chkVendaProduto = caixa("chkVendaProduto", "Venda de P&rodutos");
    chkSomenteUmaEmpresa = caixa("chkSomenteUmaEmpresa", "Somente a Empresa Selecionada");
    encadeia(cmd_imprimir);
}

void emissao_analise_movimentacao_postos::PrimeiraAtivacao()
{
    RelatorioPostos::PrimeiraAtivacao();
    for (QCheckBox* c : {chkVendaCombustivel, chkVendaProduto, chkSomenteUmaEmpresa}) c->setChecked(true);
}

bool emissao_analise_movimentacao_postos::ValidaCampos()
{
    if (!RelatorioPostos::ValidaCampos()) return false;
    // Without a section the report would be a page heading alone.
    if (!chkVendaCombustivel->isChecked() && !chkVendaProduto->isChecked())
        return Recusa(chkVendaCombustivel, QStringLiteral("Escolha um tipo de venda."));
    return true;
}

bool emissao_analise_movimentacao_postos::GeraRelatorio(bool imprimir)
{
    std::vector<Posto> postos = LePostos();
    // Leaves the station whose code is gEmpresa, or none if the list lacks it; a single one makes
    // AnalisePostos add the Empresa filter.
    if (chkSomenteUmaEmpresa->isChecked())
        std::erase_if(postos, [](const Posto& p) { return p.codigo != gEmpresa; });
    const bool combustivel = chkVendaCombustivel->isChecked();
    const bool produto = chkVendaProduto->isChecked();
    const QString titulo = QStringLiteral("ANÁLISE DA MOVIMENTAÇÃO GERAL DOS POSTOS");
    return EmiteRoteiro(imprimir, QStringLiteral("Análise da Movimentação dos Postos"), [&](kvt::shell::RoteiroTexto& r) {
        AnalisePostos a(r, postos, dataInicial(), dataFinal(), periodoInicial(), periodoFinal());
        // No station passes the filter: the headings and rules alone, and no figure read.
        if (!postos.empty()) {
            if (combustivel) a.leCombustiveis();
            if (produto) a.leProdutos();
        }
        cabecalho(r, titulo, true);
        // The condition itself prints the fuel section, so combustiveis() must stay before the
        // test of produto, or the fuel table would be lost when products are not chosen. With one
        // station the products follow on the same page; with five they start a new page with its
        // own heading.
        if (combustivel && a.combustiveis() > 1 && produto) {
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho(r, titulo, true);
        }
        if (produto) a.produtos();
        return true;
    });
}

}  // namespace kvt::reports

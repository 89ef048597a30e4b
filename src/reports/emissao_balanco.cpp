/*
 * Draws up a profit statement per station and for the group over a range of days: fuel and product
 * sales with their cost, expenses, other receipts, investments and net profit. The form hands the
 * stations to a Balanco, whose le() gathers the figures into maps keyed by station code and whose
 * emite() prints them, so le() has to run first. Amounts are held as the database sums them and
 * rounded to the cent where a line or a profit is made. The line helpers drop lines with nothing
 * to show and open a new page as the sheet fills.
 */
#include "reports/emissao_balanco.h"

#include "reports/kvt_relatorios_caixa.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoCartaoCredito.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;

namespace {

// Bars fall at columns 1, 34, 67, 82, 97, 112, 121 and 137 in the rule, the model and the heading
// text; linha, linhaVenda and linhaValor write at fixed columns that fit between them.
const QString kReguaBalanco = QStringLiteral(
    "+--------------------------------+--------------------------------+--------------+--------------+--------------+--------+---------------+");
const QString kModeloBalanco = QStringLiteral(
    "|                                |                                |              |              |              |        |               |");

struct CustoVenda {
    Currency custo, venda;
    CustoVenda& operator+=(const CustoVenda& o)
    {
        custo += o.custo;
        venda += o.venda;
        return *this;
    }
};

// A figure as a line prints it: to the cent, a half away from zero.
Currency Impresso(Currency v) { return v.round(2, kvt::Rounding::HalfAwayFromZero); }

// The figures of a station, or of the group.
struct FigurasBalanco {
    std::array<CustoVenda, 6> combustiveis{};
    std::array<CustoVenda, 3> produtos{};  // oils and lubricants, filters, sundries
    Currency fixas, variaveis, devolvidos, cartoes, investimentos, outras;

    CustoVenda totalCombustiveis() const
    {
        CustoVenda t;
        for (const auto& c : combustiveis) t += c;
        return t;
    }
    CustoVenda totalProdutos() const
    {
        CustoVenda t;
        for (const auto& c : produtos) t += c;
        return t;
    }
    CustoVenda vendas() const
    {
        CustoVenda t = totalCombustiveis();
        t += totalProdutos();
        return t;
    }
    // Investments are not an expense here; lucros() takes them off afterwards on a line of its
    // own.
    Currency despesas() const { return fixas + variaveis + devolvidos + cartoes; }
    // From the figures as their lines print them.
    Currency lucroLiquido() const
    {
        // A sale of 1,000.0040 and a cost of 800.0060 count as 1,000.00 less 800.01, a profit of
        // 199.99 that can be checked on paper; the raw difference of 199.9980 would print 200.00.
        return Impresso(vendas().venda) - Impresso(vendas().custo) - Impresso(despesas()) + Impresso(outras);
    }
    // Adds unrounded amounts, so the group's net profit is rounded from the group's own sums and
    // can differ by cents from the stations' profits added up. A new field must be added here as
    // well, or the group total will lack it.
    FigurasBalanco& operator+=(const FigurasBalanco& o)
    {
        for (size_t i = 0; i < combustiveis.size(); ++i) combustiveis[i] += o.combustiveis[i];
        for (size_t i = 0; i < produtos.size(); ++i) produtos[i] += o.produtos[i];
        fixas += o.fixas;
        variaveis += o.variaveis;
        devolvidos += o.devolvidos;
        cartoes += o.cartoes;
        investimentos += o.investimentos;
        outras += o.outras;
        return *this;
    }
};

// One payment row of account 6, kept apart because a station lists each with its complement.
struct OutraReceita {
    QString conta, complemento;
    Currency valor;
};

// Labels are padded to 30 characters, the width linha writes. Their order must be that of the
// slots: IndiceCombustivelCaixa for the fuels, and the group mapping in le() for the products.
constexpr const char* kRotulosCombustivel[] = {"Álcool Hidratado              ", "Álcool Aditivado              ",
                                              "Diesel                        ", "Diesel Aditivado              ",
                                              "Gasolina                      ", "Gasolina Aditivada            "};
constexpr const char* kRotulosProduto[] = {"Óleos e Lubrificantes         ", "Filtros                       ",
                                          "Diversos                      "};

class Balanco {
public:
    Balanco(kvt::shell::RoteiroTexto& r, const QDate& emissao, const QDate& inicial, const QDate& final)
        : r_(r), emissao_(emissao), inicial_(inicial), final_(final)
    {
    }

    // Every figure of every station, one statement each.
    void le(const std::vector<Posto>& postos)
    {
        for (const Posto& p : postos) figuras_[p.codigo];
        // Adds one table's fuel sale and cost to figuras_ with the given sign. With -1 each
        // calibration in the range is subtracted, whatever its Transferencia: sales of 9,000.00
        // and calibrations of 100.00 leave 8,900.00.
        auto combustivel = [&](const QString& tabela, const QString& quantidade, int sinal) {
            const auto rs = gConexao->AbreRecordset(
                QStringLiteral("SELECT Empresa, [Tipo de Combustivel], SUM([Preco de Venda] * %1), SUM([Preco de Custo] * %1) FROM %2"
                               " WHERE Empresa < 12 AND Data BETWEEN ? AND ? GROUP BY Empresa, [Tipo de Combustivel]"
                               " ORDER BY Empresa, [Tipo de Combustivel]")
                    .arg(quantidade, tabela),
                {inicial_, final_});
            for (int i = 0; i < rs.count(); ++i) {
                const QString tipo = rs.at(i, 1).toString();
                const int c = IndiceCombustivelCaixa(tipo);
                if (c < 0) {
                    kvt::ui::MsgBox(QStringLiteral("teste") + tipo);
                    continue;
                }
                CustoVenda& cv = figuras_[rs.at(i, 0).toInt()].combustiveis[size_t(c)];
                cv.venda += Currency(sinal) * rs.at(i, 2).toCurrency();
                cv.custo += Currency(sinal) * rs.at(i, 3).toCurrency();
            }
        };
        combustivel(QStringLiteral("Movimento_Bomba"), QStringLiteral("[Quantidade da Saida]"), 1);
        combustivel(QStringLiteral("Movimento_Afericao"), QStringLiteral("Quantidade"), -1);
        // Joining Grupo as well drops sales of products whose group has no record there.
        const auto pr = gConexao->AbreRecordset(
            QStringLiteral("SELECT Movimento_Lubrificante.Empresa, Grupo.Codigo, SUM(Movimento_Lubrificante.[Valor Total]),"
                           " SUM(Movimento_Lubrificante.[Valor Custo] * Movimento_Lubrificante.Quantidade)"
                           " FROM Movimento_Lubrificante, Produto, Grupo WHERE Produto.Codigo = Movimento_Lubrificante.[Codigo do Produto2]"
                           " AND Grupo.Codigo = Produto.[Codigo do Grupo] AND Movimento_Lubrificante.Empresa < 12"
                           " AND Movimento_Lubrificante.Data BETWEEN ? AND ?"
                           " GROUP BY Movimento_Lubrificante.Empresa, Grupo.Codigo ORDER BY Movimento_Lubrificante.Empresa, Grupo.Codigo"),
            {inicial_, final_});
        for (int i = 0; i < pr.count(); ++i) {
            const int g = pr.at(i, 1).toInt();
            if (g < 1) continue;
            // CustoVenda takes the cost first, hence column 3 before column 2. Groups 3 and up
            // share the last slot, so they are added, not assigned.
            figuras_[pr.at(i, 0).toInt()].produtos[g == 1 ? 0 : g == 2 ? 1 : 2] += {pr.at(i, 3).toCurrency(), pr.at(i, 2).toCurrency()};
        }
        const auto dp = gConexao->AbreRecordset(
            QStringLiteral("SELECT Empresa, Codigo_Conta, SUM(Valor_Pagamento) FROM Baixa_Pagar WHERE Empresa < 12"
                           " AND Data_Pagamento BETWEEN ? AND ? AND Codigo_Conta <= 5 GROUP BY Empresa, Codigo_Conta"),
            {inicial_, final_});
        for (int i = 0; i < dp.count(); ++i) {
            FigurasBalanco& f = figuras_[dp.at(i, 0).toInt()];
            const Currency v = dp.at(i, 2).toCurrency();
            // Account 2 is fixed expenses, 3 investments, 4 variable expenses and 5 returned
            // cheques. Lower accounts pass the query's bound and are ignored here; account 6 is
            // read on its own below.
            switch (dp.at(i, 1).toInt()) {
            case 2: f.fixas += v; break;
            case 3: f.investimentos += v; break;
            case 4: f.variaveis += v; break;
            case 5: f.devolvidos += v; break;
            default: break;
            }
        }
        // The call takes dates and no station limit, so the bound of the SQL statements is applied
        // here by hand.
        for (const auto& [empresa, taxa] : cMovimentoCartaoCredito().TotalizaTaxaAdministracaoEmpresas(inicial_, final_))
            if (empresa < 12) figuras_[empresa].cartoes += taxa;
        const auto ou = gConexao->AbreRecordset(
            QStringLiteral("SELECT Empresa, Nome_Fornecedor, Valor_Pagamento, Complemento FROM Baixa_Pagar WHERE Empresa < 12"
                           " AND Data_Pagamento BETWEEN ? AND ? AND Codigo_Conta = 6 ORDER BY Empresa, Nome_Fornecedor, Registro"),
            {inicial_, final_});
        for (int i = 0; i < ou.count(); ++i) {
            const int e = ou.at(i, 0).toInt();
            outras_[e].push_back({ou.at(i, 1).toString(), ou.at(i, 3).toString(), ou.at(i, 2).toCurrency()});
            // The same value goes into the total that lucroLiquido adds, so the listed rows and
            // the profit stay in step.
            figuras_[e].outras += ou.at(i, 2).toCurrency();
        }
    }

    void emite(const std::vector<Posto>& postos)
    {
        const QString grupo = LeGrupoEmpresas().nome;
        // Set before cabecalho(), which prints it on each page.
        grupo_ = grupo;
        cabecalho();
        FigurasBalanco todos;
        for (const Posto& p : postos) {
            // Stations 6 and 11 start a new page. The test is on the code, so without station 6 in
            // the list there is no such break.
            if (p.codigo == 6 || p.codigo == 11) fechaPagina();
            const FigurasBalanco& f = figuras_[p.codigo];
            todos += f;
            nome_ = p.nome.left(30);
            combustiveis(f);
            linhaVenda(QStringLiteral("** Sub-Total dos Combustíveis "), f.totalCombustiveis());
            produtos(f);
            linhaVenda(QStringLiteral("** Sub-Total dos Produtos     "), f.totalProdutos());
            linhaVenda(QStringLiteral("** Total das Vendas           "), f.vendas());
            despesas(f);
            for (const OutraReceita& o : outras_[p.codigo]) linhaValor(o.conta, o.valor, o.complemento);
            linhaValor(QStringLiteral("*** Lucro Líquido             "), f.lucroLiquido());
            lucros(f);
            if (f.vendas().venda > Currency() || f.despesas() > Currency()) imprime(kReguaBalanco, false);
        }
        nome_ = QStringLiteral("*** TODOS OS POSTOS ***");
        combustiveis(todos);
        linhaVenda(QStringLiteral("** Total dos Combustíveis     "), todos.totalCombustiveis());
        produtos(todos);
        linhaVenda(QStringLiteral("** Sub-Total dos Produtos     "), todos.totalProdutos());
        linhaVenda(QStringLiteral("** Total das Vendas           "), todos.vendas());
        despesas(todos);
        linhaValor(QStringLiteral("** Outras Receitas            "), todos.outras);
        linhaValor(QStringLiteral("*** Lucro Líquido             "), todos.lucroLiquido());
        lucros(todos);
        r_.imprime(kvt::shell::ComBanner(kReguaBalanco, 5));
        r_.fonte(QStringLiteral("Draft 10cpi"));
        r_.imprime(QStringLiteral(" "));
    }

private:
    void combustiveis(const FigurasBalanco& f)
    {
        for (size_t c = 0; c < f.combustiveis.size(); ++c) linhaVenda(QString::fromUtf8(kRotulosCombustivel[c]), f.combustiveis[c]);
    }
    void produtos(const FigurasBalanco& f)
    {
        for (size_t g = 0; g < f.produtos.size(); ++g) linhaVenda(QString::fromUtf8(kRotulosProduto[g]), f.produtos[g]);
    }
    void despesas(const FigurasBalanco& f)
    {
        linhaValor(QStringLiteral("Despesas Fixas                "), f.fixas);
        linhaValor(QStringLiteral("Despesas Variáveis            "), f.variaveis);
        linhaValor(QStringLiteral("Cheques Devolvidos            "), f.devolvidos);
        linhaValor(QStringLiteral("Administradoras de Cartões    "), f.cartoes);
        linhaValor(QStringLiteral("** Total das Despesas         "), f.despesas());
    }
    void lucros(const FigurasBalanco& f)
    {
        linhaValor(QStringLiteral("Investimentos                 "), f.investimentos);
        // A net profit of 12,000.00 with investments of 5,000.00 gives 7,000.00. Without
        // investments the line would repeat the net profit, so it is left out.
        if (f.investimentos > Currency())
            linhaValor(QStringLiteral("*** Lucro Líquido Capitalizado"), f.lucroLiquido() - f.investimentos);
    }

    void cabecalho()
    {
        // Runs for the first page and again from fechaPagina(), so the script is opened just when
        // it is not open yet.
        if (!r_.aberto()) r_.abre();
        r_.iniciaPagina();
        r_.imprime(kvt::shell::Regua(80));
        r_.negrito(true);
        LinhaModelo pagina(QStringLiteral("| GRUPO X                                                          Página, ") +
                           Format(r_.pagina(), QStringLiteral("000")) + QStringLiteral(" |"));
        // Clears 40 columns first, so a name shorter than the placeholder leaves none of it
        // behind. Without a group name the placeholder stays.
        if (!grupo_.isEmpty()) pagina.escreve(3, QString(40, u' ')).escreve(3, grupo_, 40);
        r_.imprime(pagina);
        r_.negrito(false);
        r_.imprime(LinhaModelo(kvt::shell::Moldura(80))
                       .escreve(3, QStringLiteral("BALANÇO DOS POSTOS"))
                       .direita(66, gCidadeEmpresa.trimmed())
                       .escreve(67, QStringLiteral(", "))
                       .escreve(69, DataTexto(emissao_)));
        r_.imprime(LinhaModelo(kvt::shell::Moldura(80))
                       .escreve(3, QStringLiteral("REFERENTE AO PERIODO DE.: "))
                       .escreve(29, DataTexto(inicial_))
                       .escreve(40, QStringLiteral("A "))
                       .escreve(42, DataTexto(final_)));
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        r_.negrito(false);
        r_.imprime(kReguaBalanco);
        r_.imprime(QStringLiteral("| EMPRESA                        | CONTA                          | TOTAL  CUSTO | TOTAL  VENDA |"
                                  " LUCRO BRUTO  |%S/VENDA|COMPLEMENTO    |"));
        r_.imprime(kReguaBalanco);
    }
    // The rule must go out before the page directive, or it would land on the new sheet above the
    // heading.
    void fechaPagina()
    {
        r_.imprime(kvt::shell::ComBanner(kReguaBalanco, 5));
        r_.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho();
    }
    void imprime(const QString& texto, bool negrito)
    {
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        if (negrito) r_.negrito(true);
        r_.imprime(texto);
        r_.negrito(false);
    }
    // The station's name on its first line only, not again after a page break.
    LinhaModelo linha(const QString& rotulo)
    {
        LinhaModelo l(kModeloBalanco);
        // Marks the name as written, so call this just for a line that will be printed; both
        // callers test the amount first. Neighbouring stations whose names share the first 30
        // characters show the name once.
        if (nome_ != nomeEscrito_) {
            l.escreve(3, nome_, 30);
            nomeEscrito_ = nome_;
        }
        l.escreve(36, rotulo, 30);
        return l;
    }
    void linhaVenda(const QString& rotulo, const CustoVenda& cv)
    {
        // Suppressed lines still count: the totals come from FigurasBalanco, not from what was
        // printed.
        if (cv.venda <= Currency()) return;
        // Sales lines give way from 60 lines on and value lines from 64, so expenses and profit
        // may use four lines more before the page turns.
        if (r_.linhas() >= 60) fechaPagina();
        // The profit is the printed sale less the printed cost, to the cent.
        const Currency lucro = Impresso(cv.venda) - Impresso(cv.custo);
        const QString m = QStringLiteral("##,###,##0.00");
        LinhaModelo l = linha(rotulo);
        l.direita(80, Format(cv.custo, m))
            .direita(95, Format(cv.venda, m))
            .direita(110, Format(lucro, m))
            .direita(118, PercentualPostos(lucro, Impresso(cv.venda), QStringLiteral("##0.00")));
        imprime(l, rotulo.startsWith(u"**"));
    }
    void linhaValor(const QString& rotulo, Currency v, const QString& complemento = {})
    {
        // Zero is dropped but a negative amount prints, so a net loss shows.
        if (v.isZero()) return;
        if (r_.linhas() >= 64) fechaPagina();
        LinhaModelo l = linha(rotulo);
        // An amount of -1,234.50 prints as 1,234.50- and ends one column further right, so its
        // digits line up with the positive amounts and the minus sits beside the bar.
        if (v > Currency()) l.direita(110, Format(v, QStringLiteral("##,###,##0.00")));
        else l.direita(111, Format(v, QStringLiteral("##,###,##0.00;##,###,##0.00-")));
        l.escreve(122, complemento, 15);
        imprime(l, rotulo.startsWith(u"**"));
    }

    kvt::shell::RoteiroTexto& r_;
    QDate emissao_, inicial_, final_;
    QString grupo_, nome_, nomeEscrito_;
    std::map<int, FigurasBalanco> figuras_;
    std::map<int, std::vector<OutraReceita>> outras_;
};

}  // namespace

emissao_balanco::emissao_balanco(QWidget* parent)
    : RelatorioPostos(QStringLiteral("emissao_balanco"), QStringLiteral("Emissão do Balanço"), false, parent)
{
    encadeia(cmd_visualizar);
}

bool emissao_balanco::GeraRelatorio(bool imprimir)
{
    // The codes dropped below match the Empresa < 12 of the statements in le() and its test on the
    // card fees; change them together.
    std::vector<Posto> postos = LePostos();
    // The balance is of the stations coded 1 to 11.
    std::erase_if(postos, [](const Posto& p) { return p.codigo >= 12; });
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Balanço"), [&](kvt::shell::RoteiroTexto& r) {
        // Each run needs a fresh Balanco, since le() adds to its maps and a second call would
        // double the figures.
        Balanco b(r, dataEmissao(), dataInicial(), dataFinal());
        b.le(postos);
        b.emite(postos);
        return true;
    });
}

}  // namespace kvt::reports

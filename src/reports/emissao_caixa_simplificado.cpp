/*
 * Turns the pump, lubricant, voucher and cash composition records of a range of days, shifts and
 * islands into an 80-column text report that ends in a verdict: the cash matches, is short or is
 * over. The form collects and checks the selection, and GeraRelatorio copies it into one structure
 * that a reader object refers to for the whole run. That object first gathers the composition and
 * the lubricant total, then the nozzle figures, and prints if litres remain once the calibrations
 * are taken off. The product list and the deposit tables run their own queries while the report is
 * being printed. The user name and the fiscal printer decide, when the form is built, which pump
 * and calibration tables are read.
 */
#include "reports/emissao_caixa_simplificado.h"

#include "reports/kvt_relatorios_caixa.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCartaFrete.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cSuprimentoCaixa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <map>
#include <vector>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;

namespace {

// Names the screen both to the base class and in the audit record, so the two stay the same.
const QString kTelaSimplificado = QStringLiteral("emissao_caixa_simplificado");
const QString kTituloSimplificado = QStringLiteral("Relatório do Caixa (Simplificado)");

QString numeroSimplificado(Currency v) { return Format(v, QStringLiteral("#,###,##0.00")); }

// The choices of one run, filled in GeraRelatorio and not changed afterwards. CaixaSimplificado
// holds it by reference.
struct SelecaoSimplificado {
    // The issue date goes on the heading alone; the other two bound the queries, both ends
    // included.
    QDate emissao, inicial, final;
    int periodoI = 1, periodoF = 1, ilhaI = 1, ilhaF = 1;
    bool lubrificante = false;
    bool umTurno = false;  // one date, one shift and one island: the responsible employee is named
    // These names are placed into the SQL text, because a table name cannot be a bound parameter.
    // They must stay the fixed names the constructor picks, not text typed by a user.
    QString tabelaBomba, tabelaAfericao;
};

// One line of the nozzle table. It has no code of its own: the code is its position in bicos_ plus
// one.
struct BicoSimplificado {
    Currency abertura, encerrante, litros, valor;
    QString tipoPreco, combustivel;
    // Set by the first row found in the chosen islands. It keeps the fuel of that row from being
    // replaced by a later row or by the nozzle's register.
    bool movimento = false;
    bool outraIlha = false;  // sold only at islands outside the range: not listed
};

// A default one has a blank name and a zero amount, which resumo uses to fill the right side once
// the composition runs out.
struct EntradaComposicao {
    QString nome;
    Currency total;
};

// The figures of one run, all read before a line is written.
class CaixaSimplificado {
public:
    // The selection is not copied, so it must outlive this object; GeraRelatorio keeps both as
    // locals, the selection declared first.
    explicit CaixaSimplificado(const SelecaoSimplificado& s) : s_(s) {}

    // The composition typed for the shifts and its responsible employee.
    void leComposicao()
    {
        // One employee can be named for a single shift, so the query binds just the initial date,
        // shift and island. Of the entries of movement type 1 it takes the one with the lowest
        // composition code.
        if (s_.umTurno) {
            const auto rs = gConexao->AbreRecordset(
                QStringLiteral("SELECT Funcionario.Nome FROM Movimento_Composicao_Caixa, Funcionario"
                               " WHERE Movimento_Composicao_Caixa.Empresa = ? AND Funcionario.Empresa = ?"
                               " AND Funcionario.Codigo = Movimento_Composicao_Caixa.[Codigo do Funcionario]"
                               " AND Movimento_Composicao_Caixa.Data = ? AND Movimento_Composicao_Caixa.Periodo = ?"
                               " AND Movimento_Composicao_Caixa.[Numero da Ilha] = ?"
                               " AND Movimento_Composicao_Caixa.[Tipo do Movimento] = 1"
                               " ORDER BY Movimento_Composicao_Caixa.[Codigo da Composicao] LIMIT 1"),
                {gEmpresa, gEmpresa, s_.inicial, s_.periodoI, s_.ilhaI});
            // With no such entry the name stays empty and the report prints the label alone.
            if (rs.count() > 0) responsavel_ = rs.at(0, 0).toString();
        }
        // Every entry of the range, however many there are.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Composicao_Caixa.Ordem, Movimento_Composicao_Caixa.[Codigo da Composicao],"
                           " Composicao_Caixa.Nome, SUM(Movimento_Composicao_Caixa.Valor) AS Total"
                           " FROM Movimento_Composicao_Caixa, Composicao_Caixa"
                           " WHERE Composicao_Caixa.Codigo = Movimento_Composicao_Caixa.[Codigo da Composicao]"
                           " AND Movimento_Composicao_Caixa.Empresa = ? AND Movimento_Composicao_Caixa.Data BETWEEN ? AND ?"
                           " AND Movimento_Composicao_Caixa.Periodo BETWEEN ? AND ?"
                           " AND Movimento_Composicao_Caixa.[Numero da Ilha] BETWEEN ? AND ?"
                           " GROUP BY Composicao_Caixa.Ordem, Movimento_Composicao_Caixa.[Codigo da Composicao], Composicao_Caixa.Nome"
                           " ORDER BY Composicao_Caixa.Ordem, Movimento_Composicao_Caixa.[Codigo da Composicao]"),
            {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF});
        // The total takes in every entry of every movement type, including those that resumo
        // leaves off the page, so the printed lines may add up to less than the total.
        for (int i = 0; i < rs.count(); ++i) {
            composicao_.push_back({rs.at(i, QStringLiteral("Nome")).toString(), rs.at(i, QStringLiteral("Total")).toCurrency()});
            totalGeral_ += composicao_.back().total;
        }
    }

    // Read whether or not the detailed list was asked for, because the amount enters the summary
    // and the verdict in both cases. No sales give zero through COALESCE.
    void leLubrificantes()
    {
        lubrificantes_ = gConexao
                             ->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante"
                                                             " WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"
                                                             " AND [Numero da Ilha] BETWEEN ? AND ?"),
                                              {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF})
                             .toCurrency();
    }

    // A quick test that spares the heavier reads. It ignores the islands: a shift that sold only
    // at islands outside the range passes here and is stopped later by temLitros, as no nozzle of
    // the range has litres.
    bool existeMovimento() const
    {
        return gConexao
                   ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE Empresa = ? AND Data BETWEEN ? AND ?"
                                                   " AND Periodo BETWEEN ? AND ?")
                                        .arg(s_.tabelaBomba),
                                    {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF})
                   .toInt() > 0;
    }

    // The nozzles, the calibrations and the other amounts of the left column.
    void leFiguras()
    {
        // The figures are accumulated in the members, so this runs once per object; a second call
        // would double them.
        leBicos();
        cMovimentoAfericao af;
        af.setTabela(s_.tabelaAfericao);
        const auto afericoes = af.TotalizaPorCombustivel(gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF);
        for (auto it = afericoes.cbegin(); it != afericoes.cend(); ++it) {
            // The same index serves litros_, valor_ and the fuel names of kCombustiveisCaixa. A
            // calibration whose fuel is not in that table is left out altogether, neither
            // subtracted nor listed.
            const int i = IndiceCombustivelCaixa(it.key());
            if (i < 0) continue;
            litrosAfericao_ += it.value().quantidade;
            valorAfericao_ += it.value().valorVenda;
            litros_[size_t(i)] -= it.value().quantidade;
            valor_[size_t(i)] -= it.value().valorVenda;
        }
        totalLitros_ -= litrosAfericao_;
        totalValor_ -= valorAfericao_;
        // Adds the vouchers issued to those received, the latter by their date and shift of
        // receipt. Each subquery needs its own company, dates and shifts, hence the repeated
        // parameters. The islands take no part, so the amount is that of the whole shifts.
        vales_ = gConexao
                     ->ExecutaEscalar(
                         QStringLiteral("SELECT (SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Vale_Abastecimento_Emitido"
                                        " WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"
                                        " AND [Tipo de Movimento] >= 0) + (SELECT COALESCE(SUM(Valor), 0)"
                                        " FROM Movimento_Vale_Abastecimento_Recebido WHERE Empresa = ?"
                                        " AND [Data do Recebimento] BETWEEN ? AND ? AND [Periodo do Recebimento] BETWEEN ? AND ?"
                                        " AND [Tipo de Movimento do Recebimento] >= 0)"),
                         {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, gEmpresa, s_.inicial, s_.final, s_.periodoI,
                          s_.periodoF})
                     .toCurrency();
        cartaFrete_ = cMovimentoCartaFrete().TotalizaValor(gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, 1);
        suprimento_ = cSuprimentoCaixa().TotalizaValor(gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF);
        acrescimo_ = cMovimentoCupomFiscalItem().TotalizaValor(gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, true);
        // A negative surcharge counts as none.
        if (acrescimo_ < Currency()) acrescimo_ = Currency();
    }

    // Tells something only after leFiguras, when the total is already net of calibrations; before
    // that it is zero and the answer is no.
    bool temLitros() const { return totalLitros_ > Currency(); }

    // Prints the sections in page order from figures already gathered. It is const, so printing
    // changes none of them.
    void emite(kvt::shell::RoteiroTexto& r) const
    {
        r.abre();
        // The page is started before the heading because cabecalho prints the page number.
        r.iniciaPagina();
        cabecalho(r);
        bicos(r);
        if (s_.lubrificante) produtos(r);
        resumo(r);
        quadros(r);
    }

private:
    // Builds the nozzle list in passes: sales of the chosen islands, a mark on nozzles that sold
    // only elsewhere, meter readings, register data and last-shift prices. The closing loop joins
    // them by nozzle code and adds up the totals per fuel.
    void leBicos()
    {
        cMovimentoBomba m;
        m.setTabela(s_.tabelaBomba);
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Codigo da Bomba], [Quantidade da Saida], [Preco de Venda], [Tipo de Combustivel] FROM [%1]"
                           " WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"
                           " AND [Numero da Ilha] BETWEEN ? AND ? ORDER BY Data, Periodo, [Codigo da Bomba], SubCaixa")
                .arg(s_.tabelaBomba),
            {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF});
        for (int i = 0; i < rs.count(); ++i) {
            const int n = rs.at(i, 0).toInt();
            // Codes start at 1, since the position is the code less one; zero or a negative code
            // would fall outside the vector.
            if (n < 1) continue;
            // The vector grows to the highest code met, and skipped codes get empty entries: sales
            // at nozzles 1 and 4 give four entries, 2 and 3 without movement. The reference below
            // is taken after the resize, which may move the elements.
            if (n > int(bicos_.size())) bicos_.resize(size_t(n));
            BicoSimplificado& b = bicos_[size_t(n - 1)];
            const Currency q = rs.at(i, 1).toCurrency();
            // Each row is rounded to cents before it is added, so the total is a sum of rounded
            // rows. Two rows of 2 litres at 2.002 give 4.00 each and 8.00 together, where rounding
            // once at the end would give 8.01.
            const Currency v = (rs.at(i, 2).toCurrency() * q).round(2);
            // Rows come by date and shift, so the earliest one names the fuel. If a nozzle changed
            // fuel within the range, all its litres count under that first fuel.
            if (!b.movimento) b.combustivel = rs.at(i, 3).toString();
            b.movimento = true;
            b.litros += q;
            b.valor += v;
        }
        // A nozzle that sold in the range only at other islands is not one of these islands'.
        const auto fora = gConexao->AbreRecordset(
            QStringLiteral("SELECT DISTINCT [Codigo da Bomba] FROM [%1] WHERE Empresa = ? AND Data BETWEEN ? AND ?"
                           " AND Periodo BETWEEN ? AND ? AND [Numero da Ilha] NOT BETWEEN ? AND ?")
                .arg(s_.tabelaBomba),
            {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF});
        for (int i = 0; i < fora.count(); ++i) {
            const int n = fora.at(i, 0).toInt();
            // A nozzle that also sold at the chosen islands stays listed, and so does one with no
            // sales anywhere in the range. Codes above the vector's size have no line to hide.
            if (n >= 1 && n <= int(bicos_.size()) && !bicos_[size_t(n - 1)].movimento) bicos_[size_t(n - 1)].outraIlha = true;
        }
        // The opening readings are asked for the first date and shift and the closing ones for the
        // last, so the two columns frame the whole range. A nozzle missing from either result
        // keeps zero there.
        const auto aberturas = m.BuscaEncerrantes(gEmpresa, s_.inicial, s_.periodoI, false);
        const auto fechamentos = m.BuscaEncerrantes(gEmpresa, s_.final, s_.periodoF, true);
        const auto bombas = gConexao->AbreRecordset(
            QStringLiteral("SELECT Codigo, [Tipo de Preco], [Tipo de Combustivel] FROM Bomba WHERE Empresa = ?"), {gEmpresa});
        // Register data by nozzle code: the price type first, then the fuel. The price type is
        // trimmed because bicos compares it exactly with V and P.
        std::map<int, std::pair<QString, QString>> cadastro;
        for (int i = 0; i < bombas.count(); ++i)
            cadastro[bombas.at(i, 0).toInt()] = {bombas.at(i, 1).toString().trimmed(), bombas.at(i, 2).toString()};
        const auto precos = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Codigo da Bomba], [Preco de Venda] FROM [%1] WHERE Empresa = ? AND Data = ? AND Periodo = ?"
                           " AND SubCaixa = 999")
                .arg(s_.tabelaBomba),
            {gEmpresa, s_.final, s_.periodoF});
        // Prices of the last date and shift, which bicos uses for nozzles with no litres to derive
        // a price from. Should a nozzle have several such rows, the last one read stays.
        for (int i = 0; i < precos.count(); ++i) precoPeriodo_[precos.at(i, 0).toInt()] = precos.at(i, 1).toCurrency();
        for (size_t k = 0; k < bicos_.size(); ++k) {
            const int n = int(k) + 1;
            BicoSimplificado& b = bicos_[k];
            if (auto it = aberturas.find(n); it != aberturas.end()) b.abertura = it->second;
            if (auto it = fechamentos.find(n); it != fechamentos.end()) b.encerrante = it->second;
            if (auto it = cadastro.find(n); it != cadastro.end()) {
                b.tipoPreco = it->second.first;
                // A nozzle without movement of its own in the range shows its register's fuel.
                if (!b.movimento) b.combustivel = it->second.second;
            }
            // Litres of a fuel that is not in the summary's table get no fuel line, yet they still
            // enter the totals below and so the subtotal.
            if (const int c = IndiceCombustivelCaixa(b.combustivel); c >= 0) {
                litros_[size_t(c)] += b.litros;
                valor_[size_t(c)] += b.valor;
            }
            totalLitros_ += b.litros;
            totalValor_ += b.valor;
        }
    }

    static void linha(kvt::shell::RoteiroTexto& r, const QString& texto) { r.imprime(texto); }

    void cabecalho(kvt::shell::RoteiroTexto& r) const
    {
        const QString moldura = kvt::shell::Moldura(80);
        linha(r, kvt::shell::Regua(80));
        // Bold covers the company line alone; without the matching switch-off it would carry on
        // into the lines that follow.
        r.negrito(true);
        linha(r, LinhaEmpresaPagina(r.pagina()));
        r.negrito(false);
        // The template is a full line with its borders, and texts are written over it by column,
        // counted from 1. escreve starts at the column given and direita ends at it, so the
        // borders stay in place.
        LinhaModelo titulo(moldura);
        titulo.escreve(3, QStringLiteral("RELATÓRIO DO CAIXA (SIMPLIFICADO)"));
        if (gNomeUsuario == u"L.M.C.") titulo.escreve(37, QStringLiteral("- L.M.C."));
        if (EcfInstalada()) titulo.escreve(37, QStringLiteral("- E.C.F."));
        // The city ends at column 66 whatever its length, so the comma at 67 and the date at 69
        // follow it directly.
        titulo.direita(66, gCidadeEmpresa.trimmed()).escreve(67, QStringLiteral(", ")).escreve(69, DataTexto(s_.emissao));
        linha(r, titulo);
        linha(r, LinhaModelo(moldura)
                     .escreve(3, QStringLiteral("REFERENTE AO PERIODO DE.: "))
                     .escreve(29, DataTexto(s_.inicial))
                     .escreve(40, QStringLiteral("A "))
                     .escreve(42, DataTexto(s_.final)));
        // The two X marks hold columns 29 and 49 for the shifts. Each has room for one character,
        // which is enough for the shifts 1 to 4 that the lists offer.
        linha(r, LinhaModelo(QStringLiteral("| CAIXA INICIAL...........: X    CAIXA FINAL..: X                              |"))
                     .escreve(29, QString::number(s_.periodoI).left(1))
                     .escreve(49, QString::number(s_.periodoF).left(1)));
        const QString regua = QStringLiteral("+--+-------------+-------------+---------+----------+--------------+--------+--+");
        linha(r, regua);
        linha(r, QStringLiteral("|N.|   ABERTURA  |  ENCERRANTE |LTS.SAIDA|VLR LITRO |VALOR DA SAIDA| PREÇO  |CB|"));
        linha(r, regua);
    }

    // Prints one line per entry of bicos_, gaps included, except those marked as belonging to
    // other islands. Every column number here is tied to the template: the opening reading, for
    // one, fills columns 5 to 17 between the borders at 4 and 18.
    void bicos(kvt::shell::RoteiroTexto& r) const
    {
        const QString modelo = QStringLiteral("|  |             |             |         |          |              |        |  |");
        for (size_t k = 0; k < bicos_.size(); ++k) {
            const int n = int(k) + 1;
            const BicoSimplificado& b = bicos_[k];
            if (b.outraIlha) continue;
            Currency preco;
            // The price shown is the average over the range: 100 litres at 5.00 and 100 at 5.20
            // make 1,020.00 over 200 litres, or 5.1000. Zero litres cannot be divided by, so the
            // last shift's price is shown, or zero if there is none.
            if (!b.litros.isZero()) preco = (b.valor / b.litros).round(4);
            else if (auto it = precoPeriodo_.find(n); it != precoPeriodo_.end()) preco = it->second;
            linha(r, LinhaModelo(modelo)
                         .escreve(2, Format(n, QStringLiteral("00")), 2)
                         .direita(17, numeroSimplificado(b.abertura))
                         .direita(31, numeroSimplificado(b.encerrante))
                         .direita(41, Format(b.litros, QStringLiteral("##,##0.00")))
                         .direita(51, Format(preco, QStringLiteral("###0.0000")))
                         .direita(66, Format(b.valor, QStringLiteral("##,###,##0.00")))
                         .escreve(70, b.tipoPreco == u"V" ? QStringLiteral("Vista") : b.tipoPreco == u"P" ? QStringLiteral("Prazo") : QString(), 5)
                         .escreve(78, b.combustivel.trimmed(), 2));
        }
    }

    // Sums each product's sales into one line, ordered by name. The join needs the product in the
    // register, so a sale of an unregistered code is missing from this list while it still counts
    // in the total of leLubrificantes.
    void produtos(kvt::shell::RoteiroTexto& r) const
    {
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Produto.Nome AS Nome, Movimento_Lubrificante.[Codigo do Produto2] AS Codigo,"
                           " SUM(Movimento_Lubrificante.Quantidade) AS Quantidade, SUM(Movimento_Lubrificante.[Valor Total]) AS Total"
                           " FROM Movimento_Lubrificante, Produto WHERE Produto.Codigo = Movimento_Lubrificante.[Codigo do Produto2]"
                           " AND Movimento_Lubrificante.Empresa = ? AND Movimento_Lubrificante.Data BETWEEN ? AND ?"
                           " AND Movimento_Lubrificante.Periodo BETWEEN ? AND ?"
                           " AND Movimento_Lubrificante.[Numero da Ilha] BETWEEN ? AND ?"
                           " GROUP BY Produto.Nome, Movimento_Lubrificante.[Codigo do Produto2]"
                           " ORDER BY Produto.Nome, Movimento_Lubrificante.[Codigo do Produto2]"),
            {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF});
        // With nothing sold the whole section is left out, headings included.
        if (rs.count() == 0) return;
        linha(r, QStringLiteral("+--+-+-----------+-------------+---------+----+-----+------+------++--------+--+"));
        linha(r, QStringLiteral("|COD.|NOME DO PRODUTO                         |VLR.UNITARIO|QUANT.| VLR. TOTAL |"));
        linha(r, QStringLiteral("+----+----------------------------------------+------------+------+------------+"));
        for (int i = 0; i < rs.count(); ++i) {
            const Currency q = rs.at(i, QStringLiteral("Quantidade")).toCurrency();
            const Currency total = rs.at(i, QStringLiteral("Total")).toCurrency();
            LinhaModelo l(QStringLiteral("|    |                                        |            |      |            |"));
            l.direita(5, Format(rs.at(i, QStringLiteral("Codigo")).toInt(), QStringLiteral("###0")))
                .escreve(7, rs.at(i, QStringLiteral("Nome")).toString(), 40);
            // A quantity summing to zero has no unit value.
            if (!q.isZero()) l.direita(59, Format((total / q).round(2, kvt::Rounding::HalfAwayFromZero), QStringLiteral("#,###,###.00")));
            // The quantity cell shows no decimals, but the unit value above was worked out from
            // the unrounded quantity: a total of 10.00 for 3 units shows 3.33.
            l.direita(66, Format(q, QStringLiteral("##,###"))).direita(79, Format(total, QStringLiteral("#,###,###.00")));
            linha(r, l);
        }
    }

    // A summary line: the left part (label, litres, value) and the right part (a text and an
    // amount, or the right border).
    static QString resumoLinha(const QString& rotulo, Currency litros, Currency valor, const QString& texto, Currency quantia)
    {
        // The left part ends at the border in column 41 and the right part at the one in column
        // 80. The cells written below must stay inside these borders.
        LinhaModelo l(QStringLiteral("|           |             |             |                                      |"));
        // This label is a marker, not a text to print: it turns the left half into a dividing
        // rule.
        if (rotulo == u"----------") {
            l.escreve(1, QStringLiteral("+-----------+-------------+-------------+"));
        } else {
            // Ten characters from column 3 end just before the border at 13. Litres and values
            // that are zero or negative leave their cells blank.
            l.escreve(3, rotulo, 10);
            if (litros > Currency()) l.direita(26, numeroSimplificado(litros));
            if (valor > Currency()) l.direita(39, numeroSimplificado(valor));
        }
        // Recognised by its exact text, so the border string in resumo must stay identical to this
        // one; otherwise it would be written as an ordinary text and cut.
        if (texto == u"+--------------------------------------+") {
            l.escreve(41, texto);
        } else {
            // The responsible employee's line has no amount and may use the full 37 columns up to
            // the border. Other texts stop at 20 to leave room for the amount that ends at column
            // 78.
            l.escreve(43, texto, texto.startsWith(u"Responsavel:") ? 37 : 20);
            if (quantia > Currency()) l.direita(78, numeroSimplificado(quantia));
            else if (quantia < Currency()) l.direita(78, Format(quantia, QStringLiteral("#,###,##0.00;####,##0.00-")));
        }
        return l;
    }

    // Prints two independent columns side by side: sales and other amounts on the left, the cash
    // composition on the right. The left column is built as a list first because its length
    // depends on which amounts are positive.
    void resumo(kvt::shell::RoteiroTexto& r) const
    {
        // With the lubricant detail asked for, the rule carries the crosses of the product list's
        // columns; without it, those of the nozzle table.
        linha(r, s_.lubrificante ? QStringLiteral("+----+------+-------------+-------------+-----+------------+------+------------+")
                                 : QStringLiteral("+--+--------+----+--------+----+--------++----------+--------------+--------+--+"));
        linha(r, QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |          COMPOSIÇÃO DE CAIXA         |"));
        linha(r, QStringLiteral("+-----------+-------------+-------------+--------------------------------------+"));
        struct Esquerda {
            QString rotulo;
            Currency litros, valor;
        };
        std::vector<Esquerda> esquerda;
        // A fuel whose litres are all calibration has nothing left and gets no line.
        for (size_t i = 0; i < kCombustiveisCaixa.size(); ++i)
            if (litros_[i] > Currency()) esquerda.push_back({QString::fromUtf8(kCombustiveisCaixa[i].nome), litros_[i], valor_[i]});
        esquerda.push_back({QStringLiteral("----------"), {}, {}});
        esquerda.push_back({QStringLiteral("SUB-TOTAL "), totalLitros_, totalValor_});
        esquerda.push_back({QStringLiteral("----------"), {}, {}});
        esquerda.push_back({QStringLiteral("ÓLEOS/LUBR"), {}, lubrificantes_});
        // Calibrations come after the subtotal, which is already net of them.
        if (litrosAfericao_ > Currency()) esquerda.push_back({QStringLiteral("AFERIÇÕES"), litrosAfericao_, valorAfericao_});
        // These rows appear only when positive, and their labels are cut to ten characters by
        // resumoLinha.
        for (const auto& [rotulo, v] : {std::pair{QStringLiteral("V.ABAST.EMI"), vales_}, std::pair{QStringLiteral("ACRES.PREÇO"), acrescimo_},
                                        std::pair{QStringLiteral("CARTA FRETE"), cartaFrete_},
                                        std::pair{QStringLiteral("SUPR. CAIXA"), suprimento_}})
            if (v > Currency()) esquerda.push_back({rotulo, {}, v});
        size_t k = 0;
        for (; k < esquerda.size(); ++k) {
            // Beyond the last composition entry the right side is a blank entry, so the left
            // column still prints to its end.
            const EntradaComposicao e = k < composicao_.size() ? composicao_[k] : EntradaComposicao{};
            linha(r, resumoLinha(esquerda[k].rotulo, esquerda[k].litros, esquerda[k].valor, e.nome, e.total));
        }
        // The entries the left column did not reach, up to the twenty-first, until one is not positive.
        for (; k < composicao_.size() && k <= 20 && composicao_[k].total > Currency(); ++k)
            linha(r, resumoLinha({}, {}, {}, composicao_[k].nome, composicao_[k].total));
        const QString borda = QStringLiteral("+--------------------------------------+");
        linha(r, resumoLinha({}, {}, {}, borda, {}));
        linha(r, resumoLinha({}, {}, {}, QStringLiteral("Responsavel: ") + responsavel_, {}));
        linha(r, resumoLinha({}, {}, {}, QStringLiteral("Total Geral:"), totalGeral_));
        linha(r, resumoLinha(QStringLiteral("----------"), {}, {}, borda, {}));
        // Calibrations are added back, so the cash is compared with the gross sales. With 4,900
        // net fuel, 100 of calibrations and 200 of lubricants the total is 5,200; a composition of
        // 5,150 gives a difference of -50.
        const Currency totalValor = totalValor_ + lubrificantes_ + valorAfericao_ + vales_ + cartaFrete_ + suprimento_ + acrescimo_;
        const Currency diferenca = totalGeral_ - totalValor;
        // Composition less sales: negative means money is missing, positive means there is more
        // than was sold. The comparison is exact, so a single cent already changes the verdict.
        const QString veredito = diferenca.isZero()       ? QStringLiteral("CAIXA OK            ")
                                 : diferenca < Currency() ? QStringLiteral("FALTOU NO CAIXA     ")
                                                          : QStringLiteral("PASSOU NO CAIXA     ");
        linha(r, resumoLinha(QStringLiteral("TOT. GERAL"), totalLitros_ + litrosAfericao_, totalValor, veredito, diferenca));
        linha(r, resumoLinha(QStringLiteral("----------"), {}, {}, borda, {}));
    }

    // The deposit tables the company's settings ask for: blank, and filled with the cash and the
    // at-sight cheques of the composition.
    void quadros(kvt::shell::RoteiroTexto& r) const
    {
        // The two settings are independent: with both on, the blank table comes first and the
        // filled one after it.
        const bool branco = kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("ImprimeQuadroDepositoEmBranco"));
        const bool preenchido = kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("ImprimeQuadroDepositoPreenchido"));
        if (branco) {
            r.imprime(QString());
            r.imprime(QString());
            quadro(r, nullptr);
        }
        if (!preenchido) return;
        // The lowest code whose name holds the word, without regard to case, on both engines.
        const auto codigos = gConexao->AbreRecordset(
            QStringLiteral("SELECT MIN(CASE WHEN UPPER(Nome) LIKE ? THEN Codigo END) AS Dinheiro,"
                           " MIN(CASE WHEN UPPER(Nome) LIKE ? THEN Codigo END) AS Vista FROM Composicao_Caixa"),
            {QStringLiteral("%DINHEIRO%"), QStringLiteral("%VISTA%")});
        // Code 0 is taken as no match, and soma answers zero for it without looking at the rows.
        const int dinheiro = codigos.count() ? codigos.at(0, 0).toInt() : 0;
        const int vista = codigos.count() ? codigos.at(0, 1).toInt() : 0;
        const auto somas = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Codigo da Composicao], [Tipo do Movimento], SUM(Valor) FROM Movimento_Composicao_Caixa"
                           " WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ? AND [Numero da Ilha] BETWEEN ? AND ?"
                           " AND [Codigo da Composicao] IN (?, ?) GROUP BY [Codigo da Composicao], [Tipo do Movimento]"),
            {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF, dinheiro, vista});
        // Picks one code and movement type out of the grouped result, so the three amounts need a
        // single query.
        auto soma = [&](int codigo, int tipo) {
            Currency t;
            if (codigo == 0) return t;
            for (int i = 0; i < somas.count(); ++i)
                if (somas.at(i, 0).toInt() == codigo && somas.at(i, 1).toInt() == tipo) t += somas.at(i, 2).toCurrency();
            return t;
        };
        // The order is a contract with quadro, which reads by position: cash of movement type 1,
        // cash of type 2, then at-sight cheques of type 1.
        const std::array<Currency, 3> valores{soma(dinheiro, 1), soma(dinheiro, 2), soma(vista, 1)};
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QString());
        r.imprime(QString());
        quadro(r, &valores);
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QString());
    }

    // Draws the same rows in both forms; a null pointer gives the blank one. Only the first value
    // column is ever filled, and the sum of the three amounts appears both as subtotal and as
    // total.
    static void quadro(kvt::shell::RoteiroTexto& r, const std::array<Currency, 3>* valores)
    {
        const QString borda = QStringLiteral("+-------------------------+-------------+------------------------+-------------+");
        const QString vazia = QStringLiteral("|                         |             |                        |             |");
        const Currency total = valores ? (*valores)[0] + (*valores)[1] + (*valores)[2] : Currency();
        // Writes the amount so that it ends at column 40, just before the border. Each row below
        // tests the pointer before calling it, because the amount is read through that pointer to
        // build the argument.
        auto com = [&](const char* texto, Currency v) {
            LinhaModelo l(QString::fromUtf8(texto));
            if (valores) l.direita(40, Format(v, QStringLiteral("##,###,##0.00")));
            return QString(l);
        };
        const QStringList linhas{
            borda,
            QStringLiteral("| DESCRIÇAO               |    VALOR    | DESCRIÇAO              |    VALOR    |"),
            borda,
            valores ? com("| Combustiveis Dinheiro   |             | Depósitos Bancários    |             |", (*valores)[0])
                    : QStringLiteral("| Combustiveis Dinheiro   |             | Depósitos Bancários    |             |"),
            vazia,
            borda,
            valores ? com("| Lub.Adit.Outros Dinheiro|             |                        |             |", (*valores)[1])
                    : QStringLiteral("| Lub.Adit.Outros Dinheiro|             |                        |             |"),
            vazia,
            borda,
            valores ? com("| Combustíveis Cheques    |             | Boletos                |             |", (*valores)[2])
                    : QStringLiteral("| Combustíveis Cheques    |             | Boletos                |             |"),
            vazia,
            borda,
            valores ? com("| *** SUB-TOTAL           |             |                        |             |", total)
                    : QStringLiteral("| *** SUB-TOTAL           |             |                        |             |"),
            borda,
            QStringLiteral("| Cheques Pré p/ Dia      |             |                        |             |"),
            borda,
            QStringLiteral("| Recebimento de Notas    |             |                        |             |"),
            borda,
            QStringLiteral("|                         |             | Fundo Caixa            |             |"),
            borda,
            QStringLiteral("| Cheques Troco           |             |                        |             |"),
            borda,
            QStringLiteral("| Fundo de Caixa          |             |                        |             |"),
            borda,
            valores ? com("| *** TOTAIS              |             |                        |             |", total)
                    : QStringLiteral("| *** TOTAIS              |             |                        |             |"),
            borda};
        for (const QString& l : linhas) r.imprime(l);
    }

    // Refers to the caller's selection, which has to live as long as this object.
    const SelecaoSimplificado& s_;
    // Position is the nozzle code less one.
    std::vector<BicoSimplificado> bicos_;
    std::map<int, Currency> precoPeriodo_;
    // Net of calibrations once leFiguras has run. Both are indexed like kCombustiveisCaixa, so
    // that table may not have more fuels than the six places here.
    std::array<Currency, 6> litros_{}, valor_{};
    // The totals are net and the calibrations are kept apart; resumo adds the two together for the
    // gross figure.
    Currency totalLitros_, totalValor_, litrosAfericao_, valorAfericao_;
    Currency lubrificantes_, vales_, cartaFrete_, suprimento_, acrescimo_;
    // In the order of the composition's register, which is the order resumo prints.
    std::vector<EntradaComposicao> composicao_;
    Currency totalGeral_;
    // Filled only when the run covers one date, one shift and one island.
    QString responsavel_;
};

}  // namespace

// Builds the fields below those of the base class, picks the tables by user and printer, then sets
// the tab order and the event handlers.
emissao_caixa_simplificado::emissao_caixa_simplificado(QWidget* parent)
    : RelatorioComDatas(kTelaSimplificado, QStringLiteral("Emissão do Caixa Simplificado"), true, parent)
{
    // Each item carries its number both as text and as data: ValidaCampos compares the texts,
    // GeraRelatorio reads the data.
    auto lista = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        for (int i = 1; i <= 4; ++i) c->addItem(QString::number(i), i);
        return c;
    };
    auto caixa = [this](const char* nome) {
        auto* t = new QLineEdit(frm_dados);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    cbo_periodo_i = lista("cbo_periodo_i");
    cbo_periodo_f = lista("cbo_periodo_f");
    txt_ilha_i = caixa("txt_ilha_i");
    txt_ilha_f = caixa("txt_ilha_f");
    linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
    linha(QStringLiteral("Período &final"), cbo_periodo_f);
    linha(QStringLiteral("Ilha Inicial"), txt_ilha_i);
    linha(QStringLiteral("Ilha Final"), txt_ilha_f);
    chkImprimeLubrificante = new QCheckBox(QStringLiteral("Imprime Venda de Lubrificante Detalhada"), frm_dados);
    chkImprimeLubrificante->setObjectName(QStringLiteral("chkImprimeLubrificante"));
    grade()->addWidget(chkImprimeLubrificante, proximaLinha(), 1, 1, 2, Qt::AlignLeft);

    // The fuel record set of the user; the calibrations stay the cash set's but for the LMC user.
    tabelaBomba_ = QStringLiteral("Movimento_Bomba");
    tabelaAfericao_ = QStringLiteral("Movimento_Afericao");
    // Tested before the fiscal printer, so this user gets the LMC tables even where a printer is
    // installed.
    if (gNomeUsuario == u"L.M.C.") {
        tabelaBomba_ = QStringLiteral("Movimento_Bomba_LMC");
        tabelaAfericao_ = QStringLiteral("Movimento_Afericao_LMC");
        setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
    } else if (EcfInstalada() || gNomeUsuario.toUpper() == u"CUPOM FISCAL") {
        tabelaBomba_ = QStringLiteral("Movimento_Bomba_Cupom");
        setWindowTitle(windowTitle() + QStringLiteral(" - ECF"));
    }

    QWidget* ordem[] = {msk_data, msk_data_i, msk_data_f, cbo_periodo_i, cbo_periodo_f, txt_ilha_i, txt_ilha_f,
                        chkImprimeLubrificante, cmd_visualizar};
    // Links each control to the next, so the loop stops one short of the end and the array's order
    // is the tab order.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    const auto enter = EnterVaiPara;
    // Makes the key handler of an island field. Enter moves on and returns at once, so it does not
    // reach the number filter that handles the other keys.
    auto ilha = [](QWidget* proximo) {
        return [proximo](int& k) {
            if (kvt::shell::TeclaEnter(k)) {
                proximo->setFocus();
                return;
            }
            FiltraTeclaNumero(k);
        };
    };
    // Enter follows a shorter path than Tab: from the final shift it goes straight to the view
    // button, passing over the islands, which Form_Activate presets to 1.
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, enter(msk_data_i))
        .keyPress(msk_data_i, enter(msk_data_f))
        .keyPress(msk_data_f, enter(cbo_periodo_i))
        .keyPress(cbo_periodo_i, [this](int& k) { cbo_periodo_i_KeyPress(k); })
        .keyPress(cbo_periodo_f, enter(cmd_visualizar))
        .keyPress(txt_ilha_i, ilha(txt_ilha_f))
        .keyPress(txt_ilha_f, ilha(cmd_imprimir))
        .lostFocus(msk_data_i, [this] { msk_data_i_LostFocus(); })
        .gotFocus(txt_ilha_i, [this] { txt_ilha_i->selectAll(); })
        .gotFocus(txt_ilha_f, [this] { txt_ilha_f->selectAll(); })
        .gotFocus(cbo_periodo_i, [this] { kvt::shell::AbreLista(cbo_periodo_i); })
        .gotFocus(cbo_periodo_f, [this] { kvt::shell::AbreLista(cbo_periodo_f); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    DiaSelecionadoAoEntrar();
    CentralizaForm(this);
}

// Runs each time the form is activated. The opening is audited every time, but the fields are
// filled only while the issue date is not valid, so a selection already made survives a return to
// the screen.
void emissao_caixa_simplificado::Form_Activate()
{
    GravaAuditoria(1, kTelaSimplificado, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(kvt::clock::today()));
    // The range starts as the single day before gDataDef, while the issue date is today's.
    msk_data_i->setText(DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(DataTexto(gDataDef.addDays(-1)));
    cbo_periodo_i->setCurrentIndex(0);
    cbo_periodo_f->setCurrentIndex(0);
    txt_ilha_i->setText(QStringLiteral("1"));
    txt_ilha_f->setText(QStringLiteral("1"));
    cbo_periodo_i->setFocus();
}

// Leaving the initial date copies it over the final one, even if another had been typed there, so
// a longer range needs the final date entered last. An invalid date copies nothing.
void emissao_caixa_simplificado::msk_data_i_LostFocus()
{
    if (dataInicial().isValid()) msk_data_f->setText(msk_data_i->text());
}

void emissao_caixa_simplificado::cbo_periodo_i_KeyPress(int& k) { EnterCopiaLista(k, cbo_periodo_i, cbo_periodo_f); }

void emissao_caixa_simplificado::cmd_data_Click() { Calendario(msk_data, msk_data_i, cbo_periodo_i, QStringLiteral(" ")); }
void emissao_caixa_simplificado::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cbo_periodo_i, QStringLiteral(" ")); }
void emissao_caixa_simplificado::cmd_data_f_Click() { Calendario(msk_data_f, cbo_periodo_i, cbo_periodo_i, QStringLiteral(" ")); }

// Stops at the first field that fails, with a message and that field as the target. GeraRelatorio
// reads the same fields without checking them again.
bool emissao_caixa_simplificado::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Selecione o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Selecione o período final."));
    // Compares texts, which follows the numeric order only while the shifts have one digit; as
    // text, 10 would come before 2.
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return Recusa(cbo_periodo_f, QStringLiteral("Periodo final deve ser maior."));
    // An empty or non-numeric field converts to 0 and is refused here. An empty final island also
    // becomes 0 and fails the next test, being below the initial one.
    const int ilhaI = txt_ilha_i->text().trimmed().toInt();
    if (ilhaI <= 0) return Recusa(txt_ilha_i, QStringLiteral("A ilha inicial deve ser maior que 0."));
    if (ilhaI > txt_ilha_f->text().trimmed().toInt())
        return Recusa(txt_ilha_f, QStringLiteral("A ilha final deve ser igual ou maior que ") + QString::number(ilhaI) + u'.');
    return true;
}

// Copies the fields into the selection, asks about a missing composition, reads the figures and
// prints them. The result is true only if the printing step ran and reported success; a refusal,
// no movement or no litres give false.
bool emissao_caixa_simplificado::GeraRelatorio(bool imprimir)
{
    // Sets the control to focus when the run ends; the later calls name another one for a declined
    // question or for advanced dates.
    FocoAoFim(cmd_sair);
    SelecaoSimplificado s;
    s.emissao = dataEmissao();
    s.inicial = dataInicial();
    s.final = dataFinal();
    s.periodoI = cbo_periodo_i->currentData().toInt();
    s.periodoF = cbo_periodo_f->currentData().toInt();
    s.ilhaI = txt_ilha_i->text().trimmed().toInt();
    s.ilhaF = txt_ilha_f->text().trimmed().toInt();
    s.lubrificante = chkImprimeLubrificante->isChecked();
    // Allows the responsible employee to be named, as leComposicao looks up a single shift.
    s.umTurno = msk_data_i->text() == msk_data_f->text() && cbo_periodo_i->currentText() == cbo_periodo_f->currentText() &&
                txt_ilha_i->text() == txt_ilha_f->text();
    s.tabelaBomba = tabelaBomba_;
    s.tabelaAfericao = tabelaAfericao_;

    bool emitido = false;
    bool segue = true;
    // Looks only at the first date, shift and island of the range; a composition missing further
    // on raises no question.
    if (!cMovimentoComposicaoCaixa().ExisteComposicao(gEmpresa, s.inicial, s.ilhaI, s.periodoI, 1)) {
        FechaAguarde();
        // No is the default button, so a hasty Enter does not print a report without its
        // composition. Declining sends the focus back to the initial date.
        segue = kvt::ui::MsgBox(QStringLiteral("Composição não cadastrada!\nDeseja continuar?"),
                                kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2,
                                QStringLiteral("Erro de integridade!")) == kvt::ui::vbYes;
        if (!segue) FocoAoFim(msk_data_i);
    }
    if (segue) {
        // The reads must come before emite, which only prints what the members hold; the
        // composition and lubricants are read even if there turns out to be no movement.
        CaixaSimplificado caixa(s);
        caixa.leComposicao();
        caixa.leLubrificantes();
        if (caixa.existeMovimento()) {
            caixa.leFiguras();
            // No litres left after the calibrations: nothing to print.
            if (caixa.temLitros())
                emitido = EmiteRoteiro(imprimir, kTituloSimplificado, [&](kvt::shell::RoteiroTexto& r) {
                    // The object is captured by reference, so the printing has to take place
                    // within this call.
                    caixa.emite(r);
                    return true;
                });
        }
        // Reached even when nothing was printed, provided the user did not decline; if the dates
        // moved on, the focus goes to the print button for the next run.
        if (AvancaDatasAposRodada(msk_data_i, msk_data_f, s.inicial, s.final)) FocoAoFim(cmd_imprimir);
    }
    return emitido;
}

}  // namespace kvt::reports

/*
 * Adds up the pump movement of a range of dates, shifts and islands and prints it beside the
 * composition of the cash. GeraRelatorio turns the fields into a SelecaoMovimentoBomba,
 * ApuracaoMovimentoBomba::Apura gathers the figures from the database, and ImprimeRelatorio lays
 * them out and hands the script on to ResumoMovimentoBomba. Which tables are read is settled once,
 * when the form is built, by TabelasMovimentoBomba::DoUsuario. The gathering object stays alive
 * through the printing because it also holds the costs already looked up.
 */
#include "pumps/relatorio_movimento_bomba.h"

#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pumps/relatorio_movimento_bomba_resumo.h"
#include "records/cEntradaCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoCartaFrete.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cSuprimentoCaixa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_listas_empresas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::pumps {

using kvt::Currency;
using kvt::shell::LinhaModelo;

// The position of a code here is its position in FigurasMovimentoBomba::combustiveis, so the order
// must not change on its own. One-letter codes carry a blank, which indiceCombustivel ignores.
const std::array<const char*, kCombustiveisResumo> kCodigosResumo{"A ", "AA", "D ", "DA", "G ", "GA"};

namespace {

// The name is compared without regard to case.
bool usuarioCupomFiscal() { return gNomeUsuario.toUpper() == QStringLiteral("CUPOM FISCAL"); }

// Blanks at the ends are ignored on both sides, so "G" and "G " both give 4; upper and lower case
// still count as different. A fuel outside the list gives -1, which callers must test before using
// it as an index.
int indiceCombustivel(const QString& tipo)
{
    const QStringView t = QStringView(tipo).trimmed();
    for (int i = 0; i < kCombustiveisResumo; ++i)
        if (t == QLatin1StringView(kCodigosResumo[size_t(i)]).trimmed()) return i;
    return -1;
}


}  // namespace

// Halves move away from zero on both sides: 0.125 becomes 0.13 and -0.125 becomes -0.13.
Currency DuasCasas(Currency v) { return v.round(2, kvt::Rounding::HalfAwayFromZero); }

// Divides with whole numbers and rounds once, to the given number of decimals. Both raw values
// carry the same scale, which cancels out: 10 / 3 to two decimals is 1000 / 3, rounded to 333,
// that is 3.33. The divisor must not be zero, and casas must not exceed the decimals of Currency,
// or Scale / escala would be 0 and so would the result.
Currency Quociente(Currency a, Currency b, int casas)
{
    // The sign moves to the dividend so that the divisor handed to roundScaled is positive; 10 /
    // -4 becomes -10 / 4, the same value.
    if (b < Currency()) {
        a = -a;
        b = -b;
    }
    int64_t escala = 1;
    for (int i = 0; i < casas; ++i) escala *= 10;
    // The product is formed in 128 bits because a large raw amount times the power of ten may not
    // fit in 64.
    const int64_t q = kvt::roundScaled(kvt::Int128(a.raw()) * escala, b.raw(), kvt::Rounding::HalfAwayFromZero);
    // Brings the quotient from units of the last wanted decimal back to the scale of Currency.
    return Currency::fromRaw(q * (Currency::Scale / escala));
}

// Picks the tables for the logged-in user. The LMC user is settled first, so an installed ECF has
// no effect on that set. The values are given by position and must follow the order of the
// struct's fields.
TabelasMovimentoBomba TabelasMovimentoBomba::DoUsuario()
{
    if (UsuarioLmc())
        return {QStringLiteral("Movimento_Bomba_LMC"), QStringLiteral("Movimento_Bomba_LMC"),
                QStringLiteral("Movimento_Afericao_LMC"), QStringLiteral("Entrada_Combustivel_LMC"),
                QStringLiteral("MedicaoCombustivelLMC")};
    const bool ecf = EcfInstalada();
    // The nozzle table of the user "CUPOM FISCAL" is the fiscal set's even without an ECF; the
    // stock table's pump movement follows the ECF alone.
    return {ecf || usuarioCupomFiscal() ? QStringLiteral("Movimento_Bomba_Cupom") : QStringLiteral("Movimento_Bomba"),
            ecf ? QStringLiteral("Movimento_Bomba_Cupom") : QStringLiteral("Movimento_Bomba"),
            QStringLiteral("Movimento_Afericao"), QStringLiteral("Entrada_Combustivel"),
            QStringLiteral("MedicaoCombustivel")};
}

// ---------------------------------------------------------------------------------------------
// Gathering

Currency ApuracaoMovimentoBomba::CustoUltimaEntrada(const QString& tipoCombustivel, const QDate& data)
{
    // The stored costs belong to one date only; asking for another date empties them, otherwise a
    // fuel would keep the cost of the earlier day.
    if (data != dataCustos_) {
        custos_.clear();
        dataCustos_ = data;
    }
    // A stored zero counts as found too, so a fuel without an entry is searched for once per date
    // and not again for each pump row.
    const auto achado = custos_.constFind(tipoCombustivel);
    if (achado != custos_.constEnd()) return *achado;
    cEntradaCombustivel e;
    e.setTabela(tabelas_.entrada);
    // Without an entry the cost is zero, and Apura then takes the whole selling price as margin.
    const Currency custo = e.LocalizarDataCombustivel(gEmpresa, data.addDays(1), tipoCombustivel) ? Currency(e.ValorLitro)
                                                                                                   : Currency();
    custos_.insert(tipoCombustivel, custo);
    return custo;
}

// Returns the compositions of the shift, of the oil cash and of all movement types from a single
// query. It relies on the query's order: rows that differ only in the movement type come one after
// the other.
ApuracaoMovimentoBomba::Composicoes ApuracaoMovimentoBomba::CarregaComposicoes(const SelecaoMovimentoBomba& s)
{
    // Every movement type above 0 in one statement, each type's lines apart: the shift's (1), the
    // oil cash's (2), and all of them together, line by line, as their own grouping would give.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Composicao_Caixa.Ordem, m.[Codigo da Composicao], Composicao_Caixa.Nome, m.[Tipo do Movimento],"
                       " SUM(m.Valor) FROM Movimento_Composicao_Caixa m, Composicao_Caixa"
                       " WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?"
                       " AND m.[Numero da Ilha] >= ? AND m.[Numero da Ilha] <= ? AND m.[Tipo do Movimento] > 0"
                       " AND Composicao_Caixa.Codigo = m.[Codigo da Composicao]"
                       " GROUP BY Composicao_Caixa.Ordem, m.[Codigo da Composicao], Composicao_Caixa.Nome, m.[Tipo do Movimento]"
                       " ORDER BY Composicao_Caixa.Ordem, m.[Codigo da Composicao], Composicao_Caixa.Nome, m.[Tipo do Movimento]"),
        {gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial, s.periodoFinal, s.ilhaInicial, s.ilhaFinal});
    // Lines past the 31st have no place on the page; they still count in the total.
    const auto soma = [](Composicao& c, const QString& nome, Currency total) {
        // With 33 lines, 31 are kept and the total covers 33.
        if (c.linhas.size() < 31) c.linhas.push_back({nome, total});
        c.total += total;
    };
    // Two rows are the same line when order, code and name agree. Nulls are compared apart, so a
    // null never matches a filled value.
    const auto mesmaLinha = [&rs](int a, int b) {
        for (int col = 0; col < 3; ++col) {
            const kvt::db::Field x = rs.at(a, col), y = rs.at(b, col);
            if (x.isNull() != y.isNull() || x.variant() != y.variant()) return false;
        }
        return true;
    };
    Composicoes c;
    // The loop has no step of its own; i jumps to the first row of the next line at the end of the
    // body.
    for (int i = 0; i < rs.count();) {
        const QString nome = rs.at(i, 2).toString();
        Currency todos;
        int j = i;
        // The test j == i lets the first row in without a comparison, so every round moves on by
        // at least one row. A line with 100 of type 1, 30 of type 2 and 5 of type 3 puts 100 in
        // the shift's list, 30 in the oil cash's and 135 in the common one.
        for (; j < rs.count() && (j == i || mesmaLinha(i, j)); ++j) {
            const Currency total = rs.at(j, 4).toCurrency();
            const int tipo = rs.at(j, 3).toInt();
            if (tipo == 1) soma(c.turno, nome, total);
            else if (tipo == 2) soma(c.oleo, nome, total);
            todos += total;
        }
        soma(c.todas, nome, todos);
        i = j;
    }
    // Counted after the lists are complete, so the number is that of the lines kept, at most 31,
    // and not that of the lines found.
    for (Composicao* k : {&c.turno, &c.oleo, &c.todas}) k->quantidade = int(k->linhas.size());
    return c;
}

// Gathers everything the report prints, in one object. The composition and the products are read
// first; if the pumps have no rows, the result returns with temMovimento false and all later
// figures untouched. The caller has to look at temMovimento before it uses the rest.
FigurasMovimentoBomba ApuracaoMovimentoBomba::Apura(const SelecaoMovimentoBomba& s, bool caixaUnificado)
{
    FigurasMovimentoBomba f;

    // The shift's composition and, for one date, period and island, its responsible employee.
    if (s.dataInicial == s.dataFinal && s.periodoInicial == s.periodoFinal && s.ilhaInicial == s.ilhaFinal) {
        // Only a selection of a single shift can name one person. One row is enough, as the
        // employee is the same question for the whole shift; without a row the name stays empty.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT m.[Codigo do Funcionario], Funcionario.Nome FROM Movimento_Composicao_Caixa m,"
                           " Funcionario WHERE m.Empresa = ? AND m.Data = ? AND m.Periodo = ? AND m.[Numero da Ilha] = ?"
                           " AND m.[Tipo do Movimento] = 1 AND Funcionario.Empresa = ?"
                           " AND Funcionario.Codigo = m.[Codigo do Funcionario] LIMIT 1"),
            {gEmpresa, s.dataInicial, s.periodoInicial, s.ilhaInicial, gEmpresa});
        if (rs.count() > 0) f.responsavel = rs.at(0, 1).toString();
    }
    Composicoes composicoes = CarregaComposicoes(s);
    // The chosen list is moved out, not copied. With unified cash that is composicoes.todas, which
    // is therefore not used again at the end of this method.
    f.composicao = std::move(caixaUnificado ? composicoes.todas : composicoes.turno);

    // The oil and sundry sales by product, and their total with those of products not registered.
    {
        // The LEFT JOIN keeps sales whose product is not registered. COUNT(Produto.Codigo) skips
        // nulls, so it is 0 for exactly those.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT m.[Codigo do Produto2], SUM(m.Quantidade), SUM(m.[Valor Total]), Produto.Nome, COUNT(Produto.Codigo)"
                           " FROM Movimento_Lubrificante m LEFT JOIN Produto ON Produto.Codigo = m.[Codigo do Produto2]"
                           " WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?"
                           " AND m.[Numero da Ilha] >= ? AND m.[Numero da Ilha] <= ?"
                           " GROUP BY Produto.Nome, m.[Codigo do Produto2] ORDER BY Produto.Nome, m.[Codigo do Produto2]"),
            {gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial, s.periodoFinal, s.ilhaInicial, s.ilhaFinal});
        for (int i = 0; i < rs.count(); ++i) {
            const Currency total = rs.at(i, 2).toCurrency();
            // Added before the test for a registered product, so the total can be higher than the
            // sum of the products listed.
            f.lubrificantes += total;
            if (rs.at(i, 4).toInt() > 0) f.produtos.push_back({rs.at(i, 0).toInt(), rs.at(i, 3).toString(), rs.at(i, 1).toCurrency(), total});
        }
    }

    // The order matters: the loop below takes a nozzle's opening from its earliest row and its
    // closing from its latest. The table name comes from tabelas_, the limits are bound.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Abertura, Encerrante, [Codigo da Bomba], [Quantidade da Saida], [Preco de Venda], [Numero do Tanque],"
                       " [Preco de Custo], [Tipo de Combustivel] FROM [") +
            tabelas_.movimento +
            QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                           " AND [Numero da Ilha] >= ? AND [Numero da Ilha] <= ?"
                           " ORDER BY Data, Periodo, [Numero da Ilha], SubCaixa, [Codigo da Bomba]"),
        {gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial, s.periodoFinal, s.ilhaInicial, s.ilhaFinal});
    f.temMovimento = rs.count() > 0;
    if (!f.temMovimento) return f;

    // Row by row: the nozzles keep their first non-zero opening and their last closing.
    for (int i = 0; i < rs.count(); ++i) {
        const int bico = rs.at(i, 2).toInt();
        const Currency abertura = rs.at(i, 0).toCurrency();
        const Currency encerrante = rs.at(i, 1).toCurrency();
        const Currency saida = rs.at(i, 3).toCurrency();
        const Currency preco = rs.at(i, 4).toCurrency();
        const QString tipo = rs.at(i, 7).toString();
        // Nozzles outside 1 to 20 have no line on the page; they count in the totals.
        if (bico >= 1 && bico <= 20) {
            // The array is indexed by the nozzle's own number, so position 0 stays unused.
            auto& b = f.bicos[size_t(bico)];
            // Zero stands for "not set yet", so opening readings of zero are passed over until
            // another value appears. Shifts running 1000 to 1200, 1200 to 1500 and 1500 to 1700
            // show as 1000 to 1700.
            if (b.abertura == Currency()) b.abertura = abertura;
            b.encerrante = encerrante;
            b.litros += saida;
            // Added without rounding to cents, unlike the values by fuel and in total, so the
            // nozzles' sum can differ from the total by small fractions.
            b.valor += preco * saida;
        }
        // For a single day the cost is that of the fuel's entry found by CustoUltimaEntrada; over
        // several days each row brings the cost recorded with it.
        const Currency custo = s.umDia() ? CustoUltimaEntrada(tipo, s.dataInicial) : rs.at(i, 6).toCurrency();
        // Rounded row by row, so the totals are sums of whole cents. 10.5 litres at 5.999 make
        // 62.9895, which counts as 62.99; with a cost of 5.50 the margin is 0.499 x 10.5 = 5.2395,
        // counted as 5.24.
        const Currency valor = DuasCasas(preco * saida);
        const Currency margem = DuasCasas((preco - custo) * saida);
        // A fuel outside kCodigosResumo has no place by fuel, but the lines after this block still
        // count it in the totals.
        if (const int c = indiceCombustivel(tipo); c >= 0) {
            auto& k = f.combustiveis[size_t(c)];
            k.litros += saida;
            k.valor += valor;
            k.margem += margem;
        }
        f.margem += margem;
        f.litros += saida;
        f.valor += valor;
        // The value sold from tank 2 is a part of the total value and is taken before the
        // calibrations are deducted.
        if (rs.at(i, 5).toInt() == 2) f.valorTanque2 += valor;
    }

    // The calibrations leave the litres and values by fuel and in total; the nozzles keep them.
    cMovimentoAfericao afericao;
    afericao.setTabela(tabelas_.afericao);
    const auto afericoes = afericao.TotalizaPorCombustivel(gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial, s.periodoFinal);
    // Matched as the sales are, blanks aside, so "G" and "G " deduct from the same fuel.
    for (auto a = afericoes.cbegin(); a != afericoes.cend(); ++a) {
        const int c = indiceCombustivel(a.key());
        // A calibration of a fuel outside the list is passed over entirely, so it lowers the
        // general totals no more than the figures by fuel.
        if (c < 0) continue;
        const auto& t = a.value();
        auto& k = f.combustiveis[size_t(c)];
        k.litros -= t.quantidade;
        k.afericao += t.quantidade;
        f.litrosAfericao += t.quantidade;
        // A calibration takes back the margin its litres had added: 20 litres worth 120.00 at the
        // selling price and 100.00 at cost lower it by 20.00.
        f.margem -= t.valorVenda - t.valorCusto;
        k.margem -= t.valorVenda - t.valorCusto;
        k.valor -= t.valorVenda;
        f.valorAfericao += t.valorVenda;
    }
    // The general litres and value are reduced once, after the loop has added up the calibrations
    // of all listed fuels. Doing it inside the loop would deduct the first ones again with every
    // further fuel.
    f.litros -= f.litrosAfericao;
    f.valor -= f.valorAfericao;

    // Vouchers issued and vouchers received are added together. The issued ones are picked by
    // their own date and shift, the received ones by the date and shift of receipt, so a voucher
    // can count on one day as issued and on another as received.
    f.vales = gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Vale_Abastecimento_Emitido"
                                                  " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ?"
                                                  " AND Periodo <= ? AND [Tipo de Movimento] >= 0"),
                                   {gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial, s.periodoFinal})
                  .toCurrency() +
              gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Vale_Abastecimento_Recebido"
                                                  " WHERE Empresa = ? AND [Data do Recebimento] >= ?"
                                                  " AND [Data do Recebimento] <= ? AND [Periodo do Recebimento] >= ?"
                                                  " AND [Periodo do Recebimento] <= ?"
                                                  " AND [Tipo de Movimento do Recebimento] >= 0"),
                                   {gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial, s.periodoFinal})
                  .toCurrency();
    f.cartasFrete = cMovimentoCartaFrete().TotalizaValor(gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial,
                                                         s.periodoFinal, 1);
    f.suprimento = cSuprimentoCaixa().TotalizaValor(gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial, s.periodoFinal);
    f.acrescimos = cMovimentoCupomFiscalItem().TotalizaValor(gEmpresa, s.dataInicial, s.dataFinal, s.periodoInicial,
                                                             s.periodoFinal, true);
    // Filled only for separate cash desks. ImprimeRelatorio decides by gCaixaUnificado whether to
    // print these lists, so Apura has to be called with that same flag, as GeraRelatorio does.
    if (!caixaUnificado) {
        f.composicaoOleo = std::move(composicoes.oleo);
        f.composicaoCaixas = std::move(composicoes.todas);
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// Screen

emissao_movimento_bomba::emissao_movimento_bomba(QWidget* parent)
    : RelatorioBombas(QStringLiteral("emissao_movimento_bomba"), QStringLiteral("Emissão do Movimento de Bombas"), true,
                      parent),
      tabelas_(TabelasMovimentoBomba::DoUsuario())
{
    // The title follows the order of DoUsuario: LMC goes before ECF, so it names the set of tables
    // that the nozzles are read from.
    if (UsuarioLmc()) setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
    else if (EcfInstalada() || usuarioCupomFiscal()) setWindowTitle(windowTitle() + QStringLiteral(" - ECF"));

    auto periodo = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        // The shift number is both the text and the data of the entry: selecao reads the data,
        // while the validation and the page heading use the text.
        for (int p = 1; p <= 4; ++p) c->addItem(QString::number(p), p);
        return c;
    };
    cbo_periodo_i = periodo("cbo_periodo_i");
    cbo_periodo_f = periodo("cbo_periodo_f");
    txt_ilha_i = kvt::shell::Campo(frm_dados, "txt_ilha_i");
    txt_ilha_f = kvt::shell::Campo(frm_dados, "txt_ilha_f");
    const struct {
        const char* rotulo;
        QWidget* campo;
    } linhas[] = {{"&Período inicial", cbo_periodo_i},
                  {"Período &final", cbo_periodo_f},
                  {"Ilha Inicial", txt_ilha_i},
                  {"Ilha Final", txt_ilha_f}};
    for (const auto& l : linhas) {
        const int linha = proximaLinha();
        // The labels are UTF-8 literals with accents, so they are converted as such.
        auto* r = new QLabel(QString::fromUtf8(l.rotulo), frm_dados);
        // The buddy makes the letter marked with & in a label move the focus to the field beside
        // it.
        r->setBuddy(l.campo);
        grade()->addWidget(r, linha, 0);
        grade()->addWidget(l.campo, linha, 1);
    }
    // These fields are created after those of the base class, and by default Qt follows the order
    // of creation; the chain puts them between the final date and the print button.
    setTabOrder(msk_data, msk_data_i);
    setTabOrder(msk_data_i, msk_data_f);
    setTabOrder(msk_data_f, cbo_periodo_i);
    setTabOrder(cbo_periodo_i, cbo_periodo_f);
    setTabOrder(cbo_periodo_f, txt_ilha_i);
    setTabOrder(txt_ilha_i, txt_ilha_f);
    setTabOrder(txt_ilha_f, cmd_imprimir);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .keyPress(cbo_periodo_i, [this](int& k) { cbo_periodo_i_KeyPress(k); })
        .keyPress(cbo_periodo_f, [this](int& k) { cbo_periodo_f_KeyPress(k); })
        .keyPress(txt_ilha_i, [this](int& k) { txt_ilha_i_KeyPress(k); })
        .keyPress(txt_ilha_f, [this](int& k) { txt_ilha_f_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(cbo_periodo_i, [this] { cbo_periodo_i_GotFocus(); })
        .gotFocus(cbo_periodo_f, [this] { cbo_periodo_f_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .gotFocus(txt_ilha_i, [this] { txt_ilha_i_GotFocus(); })
        .gotFocus(txt_ilha_f, [this] { txt_ilha_f_GotFocus(); })
        .lostFocus(msk_data_i, [this] { msk_data_i_LostFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void emissao_movimento_bomba::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // With a valid issue date the form is already filled, and activating it again must not replace
    // the user's selection.
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(kvt::clock::today()));
    // The issue date comes from the clock, but the period follows the default date: a gDataDef of
    // the 15th proposes the 14th as both start and end.
    msk_data_i->setText(DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(msk_data_i->text());
    cbo_periodo_i->setCurrentIndex(0);
    cbo_periodo_f->setCurrentIndex(0);
    txt_ilha_i->setText(QStringLiteral("1"));
    txt_ilha_f->setText(QStringLiteral("1"));
    cbo_periodo_i->setFocus();
}

void emissao_movimento_bomba::msk_data_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) msk_data_i->setFocus();
}

void emissao_movimento_bomba::msk_data_i_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) msk_data_f->setFocus();
}

void emissao_movimento_bomba::msk_data_f_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cbo_periodo_i->setFocus();
}

void emissao_movimento_bomba::cbo_periodo_i_KeyPress(int& keyAscii)
{
    // EnterNaLista tells whether the key confirmed the choice; any other key leaves both lists as
    // they are.
    if (!EnterNaLista(cbo_periodo_i, keyAscii)) return;
    // Confirming the initial shift proposes the same one as final, so a single shift needs no
    // second choice and the final shift does not start out below the initial one.
    cbo_periodo_f->setCurrentIndex(cbo_periodo_i->currentIndex());
    cbo_periodo_f->setFocus();
}

void emissao_movimento_bomba::cbo_periodo_f_KeyPress(int& keyAscii)
{
    if (EnterNaLista(cbo_periodo_f, keyAscii)) txt_ilha_i->setFocus();
}

void emissao_movimento_bomba::cbo_periodo_i_GotFocus() { AbreLista(cbo_periodo_i); }
void emissao_movimento_bomba::cbo_periodo_f_GotFocus() { AbreLista(cbo_periodo_f); }

void emissao_movimento_bomba::txt_ilha_i_KeyPress(int& keyAscii)
{
    // The key is passed by reference, so the number filter can change what reaches the field.
    // Enter is taken first and never gets to the filter.
    if (TeclaEnter(keyAscii)) txt_ilha_f->setFocus();
    else FiltraTeclaNumero(keyAscii);
}

void emissao_movimento_bomba::txt_ilha_f_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cmd_imprimir->setFocus();
    else FiltraTeclaNumero(keyAscii);
}

// Selects the two characters before the first slash, so typing replaces them and leaves the rest
// of the date.
void emissao_movimento_bomba::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 2); }
void emissao_movimento_bomba::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 2); }
void emissao_movimento_bomba::txt_ilha_i_GotFocus() { txt_ilha_i->selectAll(); }
void emissao_movimento_bomba::txt_ilha_f_GotFocus() { txt_ilha_f->selectAll(); }

void emissao_movimento_bomba::msk_data_i_LostFocus()
{
    // Leaving the initial date overwrites the final one every time, even one chosen earlier, so a
    // longer range has to be given from the first field to the second. An incomplete date changes
    // nothing.
    if (dataInicial().isValid()) msk_data_f->setText(msk_data_i->text());
}

void emissao_movimento_bomba::cmd_data_Click() { Calendario(msk_data, msk_data_i, cbo_periodo_i, QString()); }
void emissao_movimento_bomba::cmd_data_i_Click()
{
    Calendario(msk_data_i, msk_data_f, cbo_periodo_i, QStringLiteral(" "));
}
void emissao_movimento_bomba::cmd_data_f_Click()
{
    Calendario(msk_data_f, cbo_periodo_i, cbo_periodo_i, QStringLiteral(" "));
}

// Checks the fields in order and stops at the first refusal, so the user sees one message at a
// time. Once it returns true, dates, shifts and islands each run from a lower or equal start to
// their end, as the BETWEEN-like limits in Apura need; an inverted range would find no rows.
bool emissao_movimento_bomba::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Selecione o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Selecione o período final."));
    // The comparison is of texts, which agrees with the order of the numbers because the shifts
    // are single digits from 1 to 4.
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return Recusa(cbo_periodo_f, QStringLiteral("Periodo final deve ser maior."));
    // An empty or unreadable field converts to 0 and is refused here. An empty final island also
    // becomes 0 and fails the next test, being below the initial one.
    if (txt_ilha_i->text().toInt() <= 0) return Recusa(txt_ilha_i, QStringLiteral("A ilha inicial deve ser maior que 0."));
    if (txt_ilha_i->text().toInt() > txt_ilha_f->text().toInt())
        return Recusa(txt_ilha_f,
                      QStringLiteral("A ilha final deve ser igual ou maior que ") + txt_ilha_i->text() + u'.');
    return true;
}

// Does no checking of its own and expects fields that ValidaCampos has accepted: a list without a
// choice would give shift 0 and an empty island 0.
SelecaoMovimentoBomba emissao_movimento_bomba::selecao() const
{
    SelecaoMovimentoBomba s;
    s.dataInicial = dataInicial();
    s.dataFinal = dataFinal();
    s.periodoInicial = cbo_periodo_i->currentData().toInt();
    s.periodoFinal = cbo_periodo_f->currentData().toInt();
    s.ilhaInicial = txt_ilha_i->text().toInt();
    s.ilhaFinal = txt_ilha_f->text().toInt();
    return s;
}

// The accountant's user and level-4 users move on to the next day after every run.
void emissao_movimento_bomba::AvancaData(bool contabil)
{
    if (gNivelAcessoUsuario != 4 && !contabil) return;
    // Both ends move by one day, so the length of the range stays: the 1st to the 3rd becomes the
    // 2nd to the 4th.
    msk_data_i->setText(DataTexto(dataInicial().addDays(1)));
    msk_data_f->setText(DataTexto(dataFinal().addDays(1)));
    FocoAoFim(cmd_imprimir);
}

bool emissao_movimento_bomba::GeraRelatorio(bool imprimir)
{
    const SelecaoMovimentoBomba s = selecao();
    cMovimentoComposicaoCaixa composicao;
    // Looks only at the first date, island and shift of the selection, not at the whole range. No
    // is the default button, and any answer other than yes ends the run without a report.
    if (!composicao.ExisteComposicao(gEmpresa, s.dataInicial, s.ilhaInicial, s.periodoInicial, 1) &&
        kvt::ui::MsgBox(QStringLiteral("Composição não cadastrada!\nDeseja continuar?"),
                        kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2, QStringLiteral("Erro de integridade!")) !=
            kvt::ui::vbYes) {
        FocoAoFim(msk_data_i);
        return false;
    }
    // Whether the logged-in user is the accountant's, read once for the run.
    const int codigoContabil = kvt::shell::UsuarioDaConfiguracao(QStringLiteral("CodigoUsuarioContabil"));
    // Code 0 means that no accountant's user is set, so it must not match anybody.
    const bool contabil = codigoContabil != 0 && gUsuario == codigoContabil;
    ApuracaoMovimentoBomba apuracao(tabelas_);
    const FigurasMovimentoBomba f = apuracao.Apura(s, gCaixaUnificado);
    // The litres tested are those left after the calibrations. When there are none the page is
    // skipped, but the run still counts as done and AvancaData still moves the dates on.
    if (f.temMovimento && f.litros > Currency()) ImprimeRelatorio(f, s, apuracao, contabil, imprimir);
    FocoAoFim(cmd_sair);
    AvancaData(contabil);
    return true;
}

// Writes the page from top to bottom into a single script. The lines are 80-column models in which
// positions count from 1, so a field's column must agree with the borders drawn in its model. The
// figures come ready from Apura; only the unit price of the products is worked out here.
void emissao_movimento_bomba::ImprimeRelatorio(const FigurasMovimentoBomba& f, const SelecaoMovimentoBomba& s,
                                               ApuracaoMovimentoBomba& apuracao, bool contabil, bool imprimir)
{
    kvt::shell::RoteiroTexto r;
    r.iniciaPagina();
    r.cabecalho(QStringLiteral("+------------------------------------------------------------------------------+"));
    r.negrito(true);
    r.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                    .escreve(68, QStringLiteral("Página, ") + Format(r.pagina(), QStringLiteral("000")))
                    .escreve(3, gNomeEmpresa, 40));
    r.negrito(false);
    LinhaModelo titulo(kvt::shell::Moldura(80));
    titulo.escreve(1, QStringLiteral("| MOVIMENTO DAS BOMBAS"));
    if (UsuarioLmc()) titulo.escreve(24, QStringLiteral("- L.M.C."));
    if (EcfInstalada()) titulo.escreve(24, QStringLiteral("- E.C.F."));
    // The city ends at column 66 whatever its length, the comma follows at 67 and the date fills
    // 69 to 78, just inside the border at 80.
    titulo.direita(66, gCidadeEmpresa.trimmed()).escreve(67, QStringLiteral(", ")).escreve(69, msk_data->text(), 10);
    r.cabecalho(titulo);
    r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE AO PERIODO DE.: __/__/____ A __/__/____                            |"))
                    .escreve(29, DataTexto(s.dataInicial), 10)
                    .escreve(42, DataTexto(s.dataFinal), 10));
    r.cabecalho(LinhaModelo(QStringLiteral("| CAIXA INICIAL...........: X    CAIXA FINAL..: X                              |"))
                    .escreve(29, cbo_periodo_i->currentText(), 1)
                    .escreve(49, cbo_periodo_f->currentText(), 1));
    const QString reguaBicos =
        QStringLiteral("+--+----------+----------+---------+--------------+----------------------------+");
    r.cabecalho(reguaBicos);
    r.cabecalho(QStringLiteral("|N.| ABERTURA |ENCERRANTE|LTS.SAIDA|VALOR DA SAIDA| COMPOSIÇÃO DO CAIXA        |"));
    r.cabecalho(reguaBicos);

    // The nozzles beside the composition: lines 1 to 12, the responsible employee, the total.
    for (int n = 1; n <= 20; ++n) {
        const auto& b = f.bicos[size_t(n)];
        // The first 14 lines are printed even for nozzles without movement, because their right
        // side carries the composition, the employee and the total. From 15 on a line appears only
        // for a nozzle with a closing reading above zero.
        if (n > 14 && b.encerrante <= Currency()) continue;
        r.fonte(QStringLiteral("Draft 10cpi"));
        LinhaModelo l(QStringLiteral("|  |          |          |         |              |                            |"));
        l.escreve(2, Format(n, QStringLiteral("00")), 2);
        // A nozzle without readings keeps its number and blank figures. An opening of 0.4 rounds
        // to 0 and counts as none unless the closing is above zero.
        if (b.abertura.round(0, kvt::Rounding::HalfAwayFromZero) != Currency() || b.encerrante > Currency())
            l.direita(14, Format(b.abertura, QStringLiteral("####,##0.0")))
                .direita(25, Format(b.encerrante, QStringLiteral("####,##0.0")))
                .direita(35, Format(b.litros, QStringLiteral("###,##0.0")))
                .direita(49, Format(b.valor, QStringLiteral("##,###,##0.00")));
        // The label is written in any case, cut to 13 characters so it ends before the amount; an
        // amount of zero or less leaves its place blank.
        auto quantia = [&l](const QString& rotulo, Currency v) {
            l.escreve(52, rotulo, 13);
            if (v > Currency()) l.direita(78, Format(v, QStringLiteral("##,###,##0.00")));
        };
        if (n <= 12) {
            if (n <= int(f.composicao.linhas.size()))
                quantia(f.composicao.linhas[size_t(n - 1)].nome, f.composicao.linhas[size_t(n - 1)].total);
        } else if (n == 13) {
            l.escreve(52, QStringLiteral("Responsavel: "), 13).escreve(65, f.responsavel, 15);
        } else if (n == 14) {
            quantia(QStringLiteral("Total Geral: "), f.composicao.total);
        }
        r.imprime(l.texto());
    }

    // The oil and sundry products of the selection.
    if (!f.produtos.empty()) {
        r.imprime(QStringLiteral("+--+-+--------+----------+---------+----------+---+--------+------+------------+"));
        r.imprime(QStringLiteral("|COD.|NOME DO PRODUTO                         |VLR.UNITARIO|QUANT.| VLR. TOTAL |"));
        r.imprime(QStringLiteral("+----+----------------------------------------+------------+------+------------+"));
        for (const auto& p : f.produtos) {
            // The unit price is an average over the selection, the total divided by the quantity:
            // 100.00 for 3 units prints 33.33, even if the units were sold at different prices.
            LinhaModelo l(QStringLiteral("|    |                                        |            |      |            |"));
            l.direita(5, Format(p.codigo, QStringLiteral("###0"))).escreve(7, p.nome, 40);
            // A product sold in no quantity has no unit price.
            if (p.quantidade != Currency())
                l.direita(59, Format(Quociente(p.total, p.quantidade, 2), QStringLiteral("#,###,###.00")));
            l.direita(66, Format(p.quantidade, QStringLiteral("##,###"))).direita(79, Format(p.total, QStringLiteral("#,###,###.00")));
            r.imprime(l.texto());
        }
    }

    // The compositions of separate cash desks: the oil cash beside all cashes.
    if (!gCaixaUnificado) {
        r.imprime(QStringLiteral("+----+----------------------------------+-----+------------+------+------------+"));
        r.imprime(QStringLiteral("|  COMPOSIÇÃO DO CAIXA DE ÓLEO/LUBRIF.  |   COMPOSIÇÃO DOS CAIXAS UNIFICADOS   |"));
        r.imprime(QStringLiteral("+---------------------------------------+--------------------------------------+"));
        const auto& oleo = f.composicaoOleo.linhas;
        const auto& caixas = f.composicaoCaixas.linhas;
        // Going through the common list is enough: each line of the oil cash also makes a line
        // there and both lists stop at 31, so the oil list is never the longer one.
        for (size_t k = 0; k < caixas.size(); ++k) {
            LinhaModelo l(QStringLiteral("| .....................:                | ....................:                |"));
            // The two sides are matched by position only; names on the same printed row need not
            // belong together.
            if (k < oleo.size()) {
                l.escreve(3, oleo[k].nome, 20);
                if (oleo[k].total > Currency()) l.direita(39, Format(oleo[k].total, QStringLiteral("#,###,##0.00")));
            }
            l.escreve(43, caixas[k].nome, 20);
            if (caixas[k].total > Currency()) l.direita(79, Format(caixas[k].total, QStringLiteral("#,###,##0.00")));
            r.imprime(l.texto());
        }
        LinhaModelo t(QStringLiteral("| Total................:                | Total Geral.........:                |"));
        // These totals also cover lines beyond the 31 kept, so they can exceed the sum of the rows
        // printed above them.
        if (f.composicaoOleo.total > Currency()) t.direita(39, Format(f.composicaoOleo.total, QStringLiteral("#,###,##0.00")));
        if (f.composicaoCaixas.total > Currency())
            t.direita(79, Format(f.composicaoCaixas.total, QStringLiteral("#,###,##0.00")));
        r.imprime(t.texto());
    }

    // The summary is given the same script, figures and gathering object, so it continues the page
    // just written and can ask for costs already looked up. It has to run before r.mostra, which
    // hands the script over for viewing or printing.
    ResumoMovimentoBomba resumo{r, f, s, tabelas_, apuracao, contabil};
    resumo.Imprime();
    r.mostra(QStringLiteral("Relatório do Movimento de Bomba/Composição do Caixa"), imprimir);
}

}  // namespace kvt::pumps

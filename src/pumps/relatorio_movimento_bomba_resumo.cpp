/*
 * Turns the gathered figures in f_ into fixed-width text lines and sends them one after another
 * through r_. The fuel summary and the cash difference rest on those figures, while pre-dated
 * cheques, trade bills, payables and most of the stock table are queried here for the selection in
 * s_. Blocks are laid out for 80 columns at 10 cpi or 137 at 17 cpi, about eight inches either
 * way. A block that changes to the narrow font goes back to Draft 10cpi before it ends, because
 * the 80-column blocks set no font themselves.
 */
#include "pumps/relatorio_movimento_bomba_resumo.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cEntradaCombustivel.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCheque.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::pumps {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

const QString kRegua80 = QStringLiteral("+------------------------------------------------------------------------------+");
const QString kReguaResumo =
    QStringLiteral("+-----------+-------------+-------------+------------+------------+------------+");
// Two sections, positive then negative: a shortage of 150 prints as 150.00 with the minus sign
// behind it, so the sign takes the last column of the cell.
const QString kDiferenca = QStringLiteral("#,###,##0.00;####,##0.00-");
const QString kTotalLinha = QStringLiteral("###,###,##0.00");
// 137 columns wide, with the same joints as kLinhaEstoque below; change both together, along with
// the column numbers in ImprimeEstoqueCombustiveis.
const QString kReguaEstoque = QStringLiteral(
    "+-----------+-------------+-------------+-------------+-------------+-------------+-------------+-------------+"
    "-------------+-----------+");
const QString kLinhaEstoque = QStringLiteral(
    "|           |             |             |             |             |             |             |             |"
    "             |           |");

}  // namespace

// The call order is the order on paper, since each block just appends lines. Blocks with nothing
// to show return without printing their closing rule, so a new block must bring its own rule and
// leave the 10 cpi font set.
void ResumoMovimentoBomba::Imprime()
{
    ImprimeResumoCombustiveis();
    ImprimeChequesPreDatados();
    ImprimeDuplicatasRecebidas();
    ImprimeContasPagas();
    ImprimeChequesVistaDinheiro();
    ImprimeEstoqueCombustiveis();
    ImprimeQuadroLancamentos();
}

// Prints one row of the summary, leaving blank the cells that have no positive figure. The code
// does more than name a fuel: it decides whether an empty row is dropped, whether the margin cells
// are filled and how the average margin is found. The column numbers count from 1 and point at the
// last position inside each cell, for example 26 just before the border at 27.
void ResumoMovimentoBomba::ImprimeLinhaResumo(const QString& rotulo, Currency litros, Currency valor, Currency margem,
                                              const QString& codigo)
{
    const Currency zero;
    // With no value these rows are dropped; any other code keeps its row even when it is empty.
    // The blank code is two spaces, as the oil row passes it, so an empty string would not match.
    if ((codigo == QStringLiteral("  ") || codigo == QStringLiteral("AF") || codigo == QStringLiteral("AA") ||
         codigo == QStringLiteral("DA") || codigo == QStringLiteral("GA")) &&
        valor == zero)
        return;
    LinhaModelo l(QStringLiteral("|           |             |             |            |            |            |"));
    l.escreve(3, rotulo, 10);
    if (litros > zero) l.direita(26, Format(litros, QStringLiteral("##,###,##0.0")));
    if (valor > zero) {
        l.direita(39, Format(valor, QStringLiteral("#,###,##0.00")));
        // Both divisors below are above zero at this point, as Quociente requires. Calibrations
        // have litres and a value but no margin, so they stop at the value cell.
        if (litros > zero && codigo != QStringLiteral("AF")) {
            Currency media;
            // The subtotal mixes fuels and a longer range mixes delivery costs, so there the
            // average is the gathered margin over the litres. For a single day it is the average
            // price less the last delivery's cost: 5000.00 for 1000 litres at a cost of 4.20 gives
            // 5.0000 - 4.2000 = 0.8000.
            if (codigo == QStringLiteral("TT") || !s_.umDia()) media = Quociente(margem, litros, 4);
            else media = Quociente(valor, litros, 4) - apuracao_.CustoUltimaEntrada(codigo, s_.dataInicial);
            l.direita(53, Format(media.round(4, kvt::Rounding::HalfAwayFromZero), QStringLiteral("###,##0.0000")));
            l.direita(66, Format(margem, QStringLiteral("#,###,##0.00")));
            // Margin as a percentage of the sale value, not of the cost: 800.00 on 5000.00 gives
            // 16.0000. Multiplying by 100 before dividing keeps all four places of the quotient.
            l.direita(79, Format(Quociente(Currency(100) * margem, valor, 4), QStringLiteral("##0.0000")));
        }
    }
    r_.imprime(l.texto());
}

void ResumoMovimentoBomba::ImprimeResumoCombustiveis()
{
    const Currency zero;
    // The unified cash rule has the seven joints of kReguaResumo plus five more, at columns 4, 15,
    // 26, 36 and 51, so it can close a block with other columns and open this table in one line.
    r_.imprime(gCaixaUnificado
                   ? QStringLiteral("+--+--------+-+----------++--------+----+---------+--+------------+------------+")
                   : kReguaResumo);
    r_.imprime(QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |LUCRO  MEDIO|LUCRO  VENDA| % DO LUCRO |"));
    r_.imprime(kReguaResumo);
    // Labels, kCodigosResumo and f_.combustiveis are matched by index alone, so all three must
    // keep the same order.
    const char* rotulos[kCombustiveisResumo] = {"ÁLCOOL    ", "ÁLCOOL +  ", "DIESEL    ", "DIESEL +  ", "GASOLINA  ",
                                                "GASOLINA +"};
    for (int c = 0; c < kCombustiveisResumo; ++c) {
        const auto& k = f_.combustiveis[size_t(c)];
        ImprimeLinhaResumo(QString::fromUtf8(rotulos[c]), k.litros, k.valor, k.margem,
                           QString::fromLatin1(kCodigosResumo[size_t(c)]));
    }
    r_.imprime(kReguaResumo);
    ImprimeLinhaResumo(QStringLiteral("SUB-TOTAL "), f_.litros, f_.valor, f_.margem, QStringLiteral("TT"));
    r_.imprime(kReguaResumo);
    ImprimeLinhaResumo(QStringLiteral("ÓLEOS/LUBR"), zero, f_.lubrificantes, zero, QStringLiteral("  "));
    ImprimeLinhaResumo(QStringLiteral("AFERIÇÕES"), f_.litrosAfericao, f_.valorAfericao, zero, QStringLiteral("AF"));
    // These rows carry zero litres, so only the label and the amount appear, and the code has no
    // effect on what is printed. Amounts of zero or less are left out by the loop.
    const struct {
        const char* rotulo;
        Currency valor;
        const char* codigo;
    } outros[] = {{"V.ABAST.EMI", f_.vales, "VE"},
                  {"ACRES.PREÇO", f_.acrescimos, "AP"},
                  {"CARTA FRETE", f_.cartasFrete, "CF"},
                  {"SUPR. CAIXA", f_.suprimento, "CF"}};
    for (const auto& o : outros)
        if (o.valor > zero) ImprimeLinhaResumo(QString::fromUtf8(o.rotulo), zero, o.valor, zero, QString::fromLatin1(o.codigo));
    r_.imprime(kReguaResumo);

    // The cash difference: the composition against the sales, then, only when they differ, the
    // other cash movements of the shift.
    LinhaModelo total(QStringLiteral("|TOTAL GERAL|             |             | DIFERENÇA DE CAIXA...:               |"));
    // The gathering takes calibrations off the fuel figures, so they are added back here, in value
    // as in litres, to reach the grand total.
    const Currency w = f_.valor + f_.lubrificantes + f_.valorAfericao;
    total.direita(26, Format(f_.litros + f_.litrosAfericao, QStringLiteral("##,###,##0.0")))
        .direita(39, Format(w, QStringLiteral("#,###,##0.00")));
    Currency d = f_.composicao.total - w;
    if (gCaixaUnificado) d = d - f_.lubrificantes - f_.cartasFrete - f_.suprimento;
    if (d != zero) {
        // With separate desks, fuel 10000, oil 300 and calibrations 100 make w 10400. A
        // composition of 10500 gives d = 100; then adding the oil 300 and taking off vouchers of
        // 50 and a cash supply of 200 prints 150. The cell stays blank only when the first
        // comparison is exactly zero.
        d = d + f_.lubrificantes - f_.vales - f_.acrescimos - f_.cartasFrete - f_.suprimento;
        total.direita(78, Format(d, kDiferenca));
    }
    r_.imprime(total.texto());
    // The oil desk has a composition of its own only when the desks are separate, so only then is
    // it compared with the oil sales.
    if (!gCaixaUnificado) {
        LinhaModelo oleo(QStringLiteral("|           |             |             | DIFERENÇA CAIXA ÓLEOS:               |"));
        const Currency diferenca = f_.composicaoOleo.total - f_.lubrificantes;
        if (diferenca != zero) oleo.direita(78, Format(diferenca, kDiferenca));
        r_.imprime(oleo.texto());
    }
    r_.imprime(QStringLiteral("+-----------+-------------+-------------+--------------------------------------+"));
}

void ResumoMovimentoBomba::ImprimeChequesPreDatados()
{
    const Currency t = cMovimentoCheque().TotalizaValor(gEmpresa, s_.dataInicial, s_.dataFinal,
                                                        QString::number(s_.periodoInicial),
                                                        QString::number(s_.periodoFinal), QStringLiteral("0"),
                                                        QStringLiteral("P"));
    if (t <= Currency()) return;
    // The due date shown is the day after the initial date, so a run from the 10th prints the
    // 11th, whatever the final date is.
    r_.imprime(LinhaModelo(QStringLiteral("| CHEQUES PRÉ-DATADOS PARA VENCIMENTO EM.:             TOTAL.:                 |"))
                   .escreve(44, DataTexto(s_.dataInicial.addDays(1)), 10)
                   .direita(77, Format(t, kTotalLinha))
                   .texto());
    r_.imprime(usuarioContabil() ? kvt::shell::ComBanner(kRegua80, 5) : kRegua80);
}

void ResumoMovimentoBomba::ImprimeDuplicatasRecebidas()
{
    // A SUM without GROUP BY yields one row even when nothing matches, with NULL sums. The
    // parameters are bound by position and must follow the order of the question marks.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT SUM([Valor Pago]) AS TotalDinheiro, SUM([Valor Pago Cheque Vista]) AS TotalChVista,"
                       " SUM([Valor Pago Cheque Prazo]) AS TotalChPrazo FROM Baixa_Duplicata_Receber"
                       " WHERE Empresa = ? AND [Data do Pagamento] >= ? AND [Data do Pagamento] <= ?"
                       " AND Periodo >= ? AND Periodo <= ?"),
        {gEmpresa, s_.dataInicial, s_.dataFinal, s_.periodoInicial, s_.periodoFinal});
    const Currency c = rs.count() ? rs.at(0, 0).toCurrency() : Currency();
    const Currency v = rs.count() ? rs.at(0, 1).toCurrency() : Currency();
    const Currency p = rs.count() ? rs.at(0, 2).toCurrency() : Currency();
    const Currency zero;
    if (c > zero)
        r_.imprime(LinhaModelo(QStringLiteral("| DUPLICATAS RECEBIDAS EM DINHEIRO.......:                                     |"))
                       .direita(57, Format(c, kTotalLinha))
                       .texto());
    // The right-hand column is a running total: cash 100, sight cheques 50 and term cheques 30
    // show 150 on this line and 180 on the next. The cash line has none, as it would only repeat
    // its own amount.
    if (v > zero)
        r_.imprime(LinhaModelo(QStringLiteral("| DUPLICATAS RECEBIDAS EM CHEQUE A VISTA.:                                     |"))
                       .direita(57, Format(v, kTotalLinha))
                       .direita(77, Format(c + v, kTotalLinha))
                       .texto());
    if (p > zero)
        r_.imprime(LinhaModelo(QStringLiteral("| DUPLICATAS RECEBIDAS EM CHEQUE A PRAZO.:                                     |"))
                       .direita(57, Format(p, kTotalLinha))
                       .direita(77, Format(c + v + p, kTotalLinha))
                       .texto());
    if (c + v + p > zero) r_.imprime(kRegua80);
}

void ResumoMovimentoBomba::ImprimeContasPagas()
{
    // Filtered by company and payment date only, so the amount covers whole days whichever periods
    // were selected.
    const Currency total = gConexao
                               ->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor_Pagamento) FROM Baixa_Pagar WHERE Empresa = ?"
                                                               " AND Data_Pagamento >= ? AND Data_Pagamento <= ?"),
                                                {gEmpresa, s_.dataInicial, s_.dataFinal})
                               .toCurrency();
    if (total <= Currency()) return;
    r_.imprime(LinhaModelo(QStringLiteral("| PAGAMENTO EFETUADO DE CONTAS À PAGAR...:                                     |"))
                   .direita(57, Format(total, kTotalLinha))
                   .texto());
    r_.imprime(kRegua80);
}

// The block depends on f_.valorTanque2 being positive, not on the sum it prints. That test comes
// before the font change, so the early return leaves the font as it was.
void ResumoMovimentoBomba::ImprimeChequesVistaDinheiro()
{
    if (f_.valorTanque2 <= Currency()) return;
    r_.fonte(QStringLiteral("Sans Serif 17cpi"));
    Currency soma;
    // The label holds only if the first two lines of the composition are the sight cheques and the
    // cash; reordering them changes this sum. The size test covers a shorter composition, and
    // under unified cash the sum stays zero.
    if (!gCaixaUnificado)
        for (size_t k = 0; k < 2 && k < f_.composicaoCaixas.linhas.size(); ++k) soma += f_.composicaoCaixas.linhas[k].total;
    r_.imprime(LinhaModelo(kvt::shell::Moldura(137))
                   .escreve(1, QStringLiteral("| Cheques A Vista + Dinheiro.:"))
                   .direita(45, Format(soma, kTotalLinha))
                   .texto());
    const QString regua = kvt::shell::Regua(137);
    r_.imprime(usuarioContabil() ? kvt::shell::ComBanner(regua, 5) : regua);
    r_.fonte(QStringLiteral("Draft 10cpi"));
}

// The table appears only when the selection spans more than one period. Totals are fetched per
// fuel before the loop, so the number of queries does not grow with the fuels, and each record
// class gets its table name before it is asked for a total.
void ResumoMovimentoBomba::ImprimeEstoqueCombustiveis()
{
    if (s_.periodoInicial != s_.periodoFinal) {
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        r_.imprime(kReguaEstoque);
        r_.imprime(QStringLiteral("|COMBUSTÍVEL| EST.INICIAL | ENTRADAS    | QTD. SAIDAS | EST.ESCRIT. | EST.  FINAL |"
                                  " PERDA/SOBRA | PER.SOB. R$ |LASTRO TANQUE|           |"));
        r_.imprime(kReguaEstoque);
        // Each figure of every fuel in one statement.
        QMap<QString, QString> nomes;
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ?"), {gEmpresa});
        for (int i = 0; i < rs.count(); ++i) nomes.insert(rs.at(i, 0).toString(), rs.at(i, 1).toString());
        cMedicaoCombustivel medicao;
        medicao.setTabela(tabelas_.medicao);
        // Closing stock is the measurement of the day after the final date: for the 1st to the
        // 5th, the readings of the 1st and the 6th are used. Deliveries and sales below stop at
        // the final date itself.
        const auto [iniciais, finais] = medicao.TotalizaPorCombustivel(gEmpresa, s_.dataInicial, s_.dataFinal.addDays(1));
        cEntradaCombustivel entrada;
        entrada.setTabela(tabelas_.entrada);
        const auto entradasDe = entrada.TotalizaPorCombustivel(gEmpresa, s_.dataInicial, s_.dataFinal);
        cMovimentoBomba bomba;
        bomba.setTabela(tabelas_.movimentoClasse);
        const auto vendidos = bomba.TotalizaPorCombustivel(gEmpresa, s_.dataInicial, s_.dataFinal, s_.periodoInicial, s_.periodoFinal);
        const Currency zero;
        for (int k = 0; k < kCombustiveisResumo; ++k) {
            const QString codigo = QString::fromLatin1(kCodigosResumo[size_t(k)]);
            // A code missing from the map gives an empty name, and the row can still print.
            const QString nome = nomes.value(codigo);
            const Currency inicial = iniciais.value(codigo);
            const Currency final_ = finais.value(codigo);
            const auto entradas_ = entradasDe.value(codigo);
            const Currency entradas = entradas_.quantidade;
            // The calibrations of the fuel are those the gathering took off its litres.
            const Currency saidas = vendidos.value(codigo) - f_.combustiveis[size_t(k)].afericao;
            // Book stock: 10000 at the start plus 5000 delivered, less 4000 out (4200 pumped minus
            // 200 of calibration), is 11000. A measured 10950 then shows -50 in the loss or
            // surplus column, which is measured minus book.
            const Currency escritural = inicial + entradas - saidas;
            if (inicial != zero || final_ != zero || saidas != zero)
                r_.imprime(LinhaModelo(kLinhaEstoque)
                               .escreve(2, nome, 11)
                               .direita(25, Format(inicial, QStringLiteral("####,###,##0")))
                               .direita(39, Format(entradas, QStringLiteral("####,###,##0")))
                               .direita(53, Format(saidas, QStringLiteral("#,###,##0.00")))
                               .direita(67, Format(escritural, QStringLiteral("#,###,##0.00")))
                               .direita(81, Format(final_, QStringLiteral("####,###,##0")))
                               .direita(95, Format(final_ - escritural, QStringLiteral("#,###,##0.00")))
                               .texto());
            // Shown on a row of its own in the deliveries column; the book stock above counts only
            // entradas_.quantidade. This test stands apart from the one before it, so the row can
            // appear without the fuel's main row.
            const Currency outras = entradas_.outras;
            if (outras > zero)
                r_.imprime(LinhaModelo(kLinhaEstoque)
                               .escreve(2, nome, 11)
                               .direita(39, Format(outras, QStringLiteral("####,###,##0")))
                               .texto());
        }
        r_.imprime(kReguaEstoque);
    }
    // Outside the condition, so the 10 cpi font is set even when no table was printed.
    r_.fonte(QStringLiteral("Draft 10cpi"));
}

// Needs both separate cash desks and the accountant's user. The form is fixed text: no figure of
// the run goes into it.
void ResumoMovimentoBomba::ImprimeQuadroLancamentos()
{
    if (gCaixaUnificado || !usuarioContabil()) return;
    r_.fonte(QStringLiteral("Sans Serif 17cpi"));
    // Each line is 137 columns wide to match the narrow font. Decoding as UTF-8 makes an accented
    // letter count as one character, so the right border stays in line.
    const char* linhas[] = {
        "|        VENDA A VISTA       | VENDAS C/CHEQUE POS DATADO |                            |                            |                   |",
        "| DEBITAR...:   1-9          | DEBITAR...:                |                            |                            |                   |",
        "| CREDITAR..: 185-6          | CREDITAR..:                |                            |                            |                   |",
        "| HISTORICO.:   2-7          | HISTORICO.:                |                            |                            |                   |",
        "| VALOR.....:                | VALOR.....:                |                            |                            |                   |",
        "+----------------------------+----------------------------+----------------------------+----------------------------+-------------------+",
        "|    VENDAS C/ CARTAO VISA   | VENDAS C/ CARTAO CREDICARD |    VENDAS C/ CARTAO SOLO   | VENDAS C/ CARTAO HIPERCHEQ |                   |",
        "| DEBITAR...:                | DEBITAR...:                | DEBITAR...:                | DEBITAR...:                |                   |",
        "| CREDITAR..:                | CREDITAR..:                | CREDITAR..:                | CREDITAR..:                |                   |",
        "| HISTORICO.:                | HISTORICO.:                | HISTORICO.:                | HISTORICO.:                |                   |",
        "| VALOR.....:                | VALOR.....:                | VALOR.....:                | VALOR.....:                |                   |",
        "+--- Varneto Informática. ---+----------------------------+----------------------------+----------------------------+-------------------+",
    };
    for (const char* l : linhas) r_.imprime(QString::fromUtf8(l));
    r_.fonte(QStringLiteral("Draft 10cpi"));
}

}  // namespace kvt::pumps

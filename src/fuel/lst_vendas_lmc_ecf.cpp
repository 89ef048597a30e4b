/*
 * Sets the pump sales of each fuel against its fiscal sales, day by day or for the whole period as
 * one block. The constructor fixes the table set for the user; GeraRelatorio then reads the
 * options, loads grouped totals into maps keyed by fuel and day, and walks the days through nested
 * lambdas that compute, print and accumulate a line per fuel. The accumulators filled on the way
 * feed the closing totals, so those have to print last. With the automatic discount on, the same
 * pass also writes to the measurements through GravaDescontoDiaAnterior, and the failures gathered
 * there are told once the report is done.
 */
#include "fuel/lst_vendas_lmc_ecf.h"

#include "fuel/conjunto_combustivel.h"
#include "fuel/lmc_pagina.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMedicaoCombustivel.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QGridLayout>
#include <algorithm>
#include <array>
#include <limits>
#include <map>

namespace kvt::fuel {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;
namespace ui = kvt::ui;

namespace {

const QString kTela = QStringLiteral("lst_vendas_lmc_ecf");
// The rule and kLinha are 137 characters wide, like the page frame built in GeraRelatorio (a bar,
// 135 blanks, a bar). The print positions used below fit this layout counted from 1, so a column
// resized here must also be resized in kLinha, in the heading texts and in those positions.
const QString kRegua = QStringLiteral(
    "+------------+---------------------+-------------+-------------+-------------+-------------+-------------+-------------+-------------+--+");
const QString kLinha = QStringLiteral(
    "|            |                     |             |             |             |             |             |             |             |  |");
const QString kValor = QStringLiteral("####,##0.00");
const QString kUnitario = QStringLiteral("##,##0.0000");
// The fuels with totals of their own, in the order the totals print.
const std::array<QString, 6> kCombustiveisTotal{QStringLiteral("A "), QStringLiteral("AA"), QStringLiteral("D "),
                                                QStringLiteral("DA"), QStringLiteral("G "), QStringLiteral("GA")};

QString Moeda(Currency c) { return Format(c, kValor); }
QString ValorAuditoria(Currency c) { return c.toBR(2); }

// The figures of a grouped total, by fuel and (unless the whole period) by day.
struct Soma {
    // quantidade takes the first summed column whatever it is: litres in the sales totals, but
    // money in the discounts total, which has that single column and leaves valor and desconto at
    // zero.
    Currency quantidade, valor, desconto;
};
// A day's key in the totals: its julian day; the whole period's, one of its own.
qint64 chaveDia(const QDate& dia) { return dia.isValid() ? dia.toJulianDay() : std::numeric_limits<qint64>::min(); }

// The sums by fuel code as stored, then by day.
using SomasPorCombustivel = std::map<QString, std::map<qint64, Soma>>;

// Null means the fuel or the day has no row, which callers tell apart from a sum of zero. The
// pointer leads into the map, so it is good only while that map lives, and the lookup inserts
// nothing.
const Soma* somaDe(const SomasPorCombustivel& somas, const QString& combustivel, const QDate& dia)
{
    const auto c = somas.find(combustivel);
    if (c == somas.end()) return nullptr;
    const auto d = c->second.find(chaveDia(dia));
    return d == c->second.end() ? nullptr : &d->second;
}

// One grouped query held in memory, so that the report can ask for a fuel and day without going
// back to the database for each line. Its statement comes from Agrupado, and the two must agree on
// the column order.
class Totais {
public:
    // Columns are read by position: the fuel, then the day when porDia, then one to three sums as
    // colunas says. With porDia false, column 1 is already the first sum and the rows go under the
    // whole-period key.
    Totais(const QString& sql, const kvt::db::Params& p, bool porDia, int colunas)
    {
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int r = 0; r < rs.count(); ++r) {
            // Rows that meet on the same fuel and day are added together, not overwritten.
            Soma& s = linhas_[rs.at(r, 0).toString()][chaveDia(porDia ? rs.at(r, 1).toDate() : QDate())];
            const int c = porDia ? 2 : 1;
            s.quantidade += rs.at(r, c).toCurrency();
            if (colunas > 1) s.valor += rs.at(r, c + 1).toCurrency();
            if (colunas > 2) s.desconto += rs.at(r, c + 2).toCurrency();
        }
    }
    const Soma* de(const QString& combustivel, const QDate& dia) const { return somaDe(linhas_, combustivel, dia); }

private:
    SomasPorCombustivel linhas_;
};

// The grouped statement of one total: the columns after the fuel (and day), the table and its conditions.
QString Agrupado(const QString& colunas, const QString& tabela, const QString& condicoes, bool porDia)
{
    // The same list heads the SELECT and forms the GROUP BY, which puts the fuel and the day in
    // the first columns, where Totais reads them. The three placeholders take the company, the
    // first day and the last day, in that order.
    const QString grupo = porDia ? QStringLiteral("[Tipo de Combustivel], Data") : QStringLiteral("[Tipo de Combustivel]");
    return QStringLiteral("SELECT ") + grupo + QStringLiteral(", ") + colunas + QStringLiteral(" FROM ") + tabela +
           QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ?") + condicoes + QStringLiteral(" GROUP BY ") + grupo +
           QStringLiteral(" ORDER BY ") + grupo;
}

struct Figuras {
    Currency litrosLmc, valorLmc, litrosFiscal, valorFiscal, difLitros, difValor;
    // Differences are summed like the other figures instead of being worked out again. Both ways
    // agree, as a difference of sums is the sum of the differences.
    void soma(const Figuras& f)
    {
        litrosLmc += f.litrosLmc;
        valorLmc += f.valorLmc;
        litrosFiscal += f.litrosFiscal;
        valorFiscal += f.valorFiscal;
        difLitros += f.difLitros;
        difValor += f.difValor;
    }
};

LinhaModelo& Colunas(LinhaModelo& l, const Figuras& f)
{
    // The positions are right edges. A column is 13 characters plus its bar, so the edges step by
    // 14, and 48 leaves one blank before the bar at 50.
    return l.direita(48, Moeda(f.litrosLmc))
        .direita(62, Moeda(f.valorLmc))
        .direita(76, Moeda(f.litrosFiscal))
        .direita(90, Moeda(f.valorFiscal))
        .direita(104, Moeda(f.difLitros))
        .direita(118, Moeda(f.difValor));
}

}  // namespace

DescontoGravado GravaDescontoDiaAnterior(const QString& tabelaMedicao, int empresa, const QDate& seguinte, const QString& combustivel,
                                         Currency diferenca)
{
    // The day's sum and the row it is written to are read once the measurements' writes of every
    // other workstation wait for this transaction: what is written follows them as stored.
    kvt::db::Transacao t(*gConexao);
    // The lock comes before the first read. Taken later, another workstation could change a
    // discount between the sum and the write, and the day would no longer total diferenca.
    if (!t.aberta() || !gConexao->TravaEscritas(tabelaMedicao)) return DescontoGravado::Falhou;
    cMedicaoCombustivel m;
    m.setTabela(tabelaMedicao);
    // The row found here plays two parts: its own discount is the one replaced, and its tank
    // number is part of the key of the update below.
    if (!m.LocalizarPrimeiroCombustivel(empresa, seguinte, combustivel)) return DescontoGravado::Nenhum;
    const Currency total = m.TotalizaDescontoDiaAnterior(empresa, seguinte, seguinte, combustivel);
    const Currency antigo = m.DescontoDiaAnterior;
    // The row takes what the other tanks leave of the target. With diferenca 100, a day's total of
    // 30 and 10 of it in this row, the others hold 20 and the row becomes 80. Had the others held
    // 120, the result would be -20, which the next test turns away.
    const Currency novo = diferenca - (total - antigo);
    if (total == diferenca || novo < Currency()) return DescontoGravado::Nenhum;
    m.DescontoDiaAnterior = novo;
    const int tanque = int(m.NumeroTanque);
    // The chain stops at the first failure, so the transaction is confirmed only after both the
    // audit row and the measurement were written. The audit text needs antigo, read before the
    // field was overwritten.
    const bool feito = GravaAuditoria(1, kTela, 26,
                                      QStringLiteral("Desconto Data:") + DataTexto(seguinte) + QStringLiteral(" Comb:") + combustivel +
                                          QStringLiteral(" Tq:") + QString::number(tanque) + QStringLiteral(" De:") +
                                          ValorAuditoria(antigo) + QStringLiteral(" Para:") + ValorAuditoria(novo)) &&
                       m.Alterar(empresa, seguinte, tanque) && t.Confirma();
    return feito ? DescontoGravado::Gravado : DescontoGravado::Falhou;
}

lst_vendas_lmc_ecf::lst_vendas_lmc_ecf(QWidget* parent)
    : RelatorioComDatas(kTela, QStringLiteral("Vendas do L.M.C. x E.C.F."), true, parent)
{
    // The three table names are taken from one set, so measurements, pumps and calibrations are
    // compared within the same book. GeraRelatorio uses these members and does not look at the
    // user again.
    const ConjuntoCombustivel conjunto = ConjuntoCombustivelDoUsuario(ConjuntoFiscalEscolhido());
    lmc_ = conjunto.lmc;
    ecf_ = conjunto.fiscal;
    tabelaMedicao_ = conjunto.medicoes;
    tabelaBomba_ = conjunto.bombas;
    tabelaAfericao_ = conjunto.afericoes;
    if (lmc_) setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
    else if (ecf_) setWindowTitle(windowTitle() + QStringLiteral(" - ECF"));

    // The pointer is taken by reference so that the helper fills the member itself; GeraRelatorio
    // later reads the boxes through those members.
    const auto caixa = [this](QCheckBox*& c, const char* nome, const QString& texto) {
        c = new QCheckBox(texto, frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 2);
    };
    caixa(chkSomaCupomFiscal, "chkSomaCupomFiscal", QStringLiteral("Soma &Cupom Fiscal"));
    caixa(chkCalculaNFe, "chkCalculaNFe", QStringLiteral("Calcula &NFe (Saída e Devolução)"));
    caixa(chkSomenteResumo, "chkSomenteResumo", QStringLiteral("Somente &Resumo"));
    caixa(chkImprimirDescontoUnitario, "chkImprimirDescontoUnitario", QStringLiteral("Imprimir Desconto &Unitário"));
    caixa(chkSemDesconto, "chkSemDesconto", QStringLiteral("Desconsidera &Desconto"));
    caixa(chkGeraDesconto, "chkGeraDesconto", QStringLiteral("&Gera desconto automático"));
    chkSomaCupomFiscal->setChecked(true);
    // Outside the extended mode the two boxes are hidden, and GeraRelatorio tests the mode again
    // before it heeds them.
    const bool estendido = gFlagLmc == 2;
    chkSemDesconto->setVisible(estendido);
    chkGeraDesconto->setVisible(estendido);
    DiaSelecionadoAoEntrar();
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

// The first activation proposes last month to the "L.M.C." user, this month to the day before
// today to anyone else.
void lst_vendas_lmc_ecf::Form_Activate()
{
    // The audit row is written before the date test, so an activation that keeps the dates already
    // typed is recorded as well.
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura, QString());
    if (dataEmissao().isValid()) return;
    const QDate hoje = kvt::clock::today();
    msk_data->setText(DataTexto(hoje));
    if (lmc_) {
        msk_data_i->setText(PrimeiroDiaMesAnterior(hoje));
        msk_data_f->setText(UltimoDiaMesAnterior(hoje));
    } else {
        // On the first of the month, yesterday would fall before the start date, so the period
        // becomes that single day. On 15 March the proposal is 1 to 14 March; on 1 March it is 1
        // to 1 March.
        const bool primeiro = hoje.day() == 1;
        msk_data_i->setText(DataTexto(QDate(hoje.year(), hoje.month(), 1)));
        msk_data_f->setText(DataTexto(primeiro ? hoje : hoje.addDays(-1)));
    }
    cmd_visualizar->setFocus();
}

void lst_vendas_lmc_ecf::msk_data_KeyPress(int& k) { if (TeclaEnter(k)) msk_data_i->setFocus(); }
void lst_vendas_lmc_ecf::msk_data_i_KeyPress(int& k) { if (TeclaEnter(k)) msk_data_f->setFocus(); }
void lst_vendas_lmc_ecf::msk_data_f_KeyPress(int& k) { if (TeclaEnter(k)) cmd_visualizar->setFocus(); }

void lst_vendas_lmc_ecf::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_visualizar, QString()); }
void lst_vendas_lmc_ecf::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QString()); }
void lst_vendas_lmc_ecf::cmd_data_f_Click() { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QString()); }

bool lst_vendas_lmc_ecf::ValidaCampos() { return ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial.")); }

QWidget* lst_vendas_lmc_ecf::FocoDepois(bool, bool) { return cmd_sair; }

// The totals are loaded first, for the whole period, and the printing callback then works from
// memory. In summary mode the day is replaced by an invalid date, both when the maps are filled
// and when they are read; the two sides have to agree or the lookups find nothing.
bool lst_vendas_lmc_ecf::GeraRelatorio(bool imprimir)
{
    const QDate inicio = dataInicial();
    const QDate fim = dataFinal();
    const bool resumo = chkSomenteResumo->isChecked();
    const bool unitario = chkImprimirDescontoUnitario->isChecked();
    const bool estendido = gFlagLmc == 2;
    const bool semDesconto = estendido && chkSemDesconto->isChecked();
    // Writing discounts needs the extended mode, the LMC set and the daily layout: a summary has
    // no single day whose following measurements could take the discount. The callback does not
    // look at imprimir, so this choice does not depend on it.
    const bool geraDesconto = estendido && lmc_ && !resumo && chkGeraDesconto->isChecked();
    const bool cupom = chkSomaCupomFiscal->isChecked();
    const bool nfe = chkCalculaNFe->isChecked();

    std::vector<std::pair<QString, QString>> combustiveis;
    std::map<QString, QString> nomes;
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Codigo, Nome"),
                                                {gEmpresa});
        for (int r = 0; r < rs.count(); ++r) {
            combustiveis.emplace_back(rs.at(r, 0).toString(), rs.at(r, 1).toString());
            // The vector keeps the print order and the map serves the name lookups. emplace does
            // not overwrite, so for a repeated code the first name read is the one used.
            nomes.emplace(rs.at(r, 0).toString(), rs.at(r, 1).toString());
        }
    }
    const auto nomeDe = [&](const QString& codigo) {
        const auto it = nomes.find(codigo);
        return it != nomes.end() ? it->second : QStringLiteral("** Inexistente: ") + codigo + QStringLiteral(" **");
    };

    // The six grouped totals. The pump value is each price's litres at that price, summed and
    // rounded to the cent, so the sum is exact on every engine.
    const kvt::db::Params periodo{gEmpresa, inicio, fim};
    // The price joins the grouping because the product of price and litres has to be taken per
    // price: 10 litres at 5.00 and 10 at 6.00 make 110.00, which the 20 litres alone could not
    // tell.
    SomasPorCombustivel bombas;
    {
        const QString grupo = resumo ? QStringLiteral("[Tipo de Combustivel]") : QStringLiteral("[Tipo de Combustivel], Data");
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT ") + grupo + QStringLiteral(", [Preco de Venda], SUM([Quantidade da Saida]) FROM ") +
                                                    tabelaBomba_ + QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ? GROUP BY ") + grupo +
                                                    QStringLiteral(", [Preco de Venda]"),
                                                periodo);
        std::map<std::pair<QString, qint64>, Currency> exato;
        for (int r = 0; r < rs.count(); ++r) {
            const QString combustivel = rs.at(r, 0).toString();
            const qint64 dia = chaveDia(resumo ? QDate() : rs.at(r, 1).toDate());
            const int c = resumo ? 1 : 2;
            const Currency litros = rs.at(r, c + 1).toCurrency();
            bombas[combustivel][dia].quantidade += litros;
            exato[{combustivel, dia}] += rs.at(r, c).toCurrency() * litros;
        }
        // Rounding waits until the products of a fuel and day are added. Two products of 0.004
        // give 0.008 and so 0.01, while rounding them one by one would give 0.00.
        for (auto& [combustivel, dias] : bombas)
            for (auto& [dia, s] : dias) s.valor = exato[{combustivel, dia}].round(2, kvt::Rounding::HalfAwayFromZero);
    }
    const auto bomba = [&](const QString& combustivel, const QDate& dia) { return somaDe(bombas, combustivel, resumo ? QDate() : dia); };
    const Totais afericoes(Agrupado(QStringLiteral("SUM(Quantidade), SUM([Valor Total])"), tabelaAfericao_, QString(), !resumo), periodo,
                           !resumo, 2);
    // The discount of a day's sales is stored on the measurement of the day after, so the period
    // is moved one day: sales from 1 to 31 March read the measurements of 2 March to 1 April. The
    // lookup by day adds the same day back.
    const Totais descontos(Agrupado(QStringLiteral("SUM([Desconto Dia Anterior])"), tabelaMedicao_, QString(), !resumo),
                           {gEmpresa, inicio.addDays(1), fim.addDays(1)}, !resumo, 1);
    // Cancelled coupons, cancelled items and items without a fuel code are left out. The discounts
    // come as a third sum because the item values are summed before them.
    const Totais cupons(Agrupado(QStringLiteral("SUM(Quantidade), SUM([Valor Total]), SUM([Valor do Desconto])"),
                                 QStringLiteral("Movimento_Cupom_Fiscal"),
                                 QStringLiteral(" AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 AND [Tipo de Combustivel] <> '  '"), !resumo),
                        periodo, !resumo, 3);
    // CFOPs beginning with 1 or 2 are kept out of the outputs; two of them, 1662 and 2662, are
    // picked up by the next total, which is subtracted from these sales.
    const Totais saidas(Agrupado(QStringLiteral("SUM(Quantidade), SUM([Valor Total])"), QStringLiteral("MovimentoNotaFiscalSaidaItem"),
                                 QStringLiteral(" AND Cancelado = 0 AND CFOP NOT IN ('5929', '6929', '5664', '6664')"
                                                " AND CFOP NOT LIKE '1%' AND CFOP NOT LIKE '2%'"),
                                 !resumo),
                        periodo, !resumo, 2);
    const Totais devolucoes(Agrupado(QStringLiteral("SUM(Quantidade), SUM([Valor Total])"), QStringLiteral("MovimentoNotaFiscalSaidaItem"),
                                     QStringLiteral(" AND Cancelado = 0 AND CFOP IN ('1662', '2662')"), !resumo),
                            periodo, !resumo, 2);

    // Filled line by line while the days print and read after the last day, so the totals come
    // from the same figures as the lines above them.
    std::map<QString, Figuras> porCombustivel;
    std::map<QString, Currency> descontoPorCombustivel;
    QStringList falhas;

    const bool feito = EmiteRoteiro(imprimir, QStringLiteral("Relatório de Vendas do LMC x ECF"), [&](kvt::shell::RoteiroTexto& r) {
        const QString cidade = CidadeCabecalhoLmc();
        const QString titulo = lmc_ ? QStringLiteral("VENDAS DO L.M.C. x E.C.F.")
                                    : ecf_ ? QStringLiteral("VENDAS DA PISTA x E.C.F.") : QStringLiteral("VENDAS MOV.BOMBA x E.C.F.");
        QString fontes;
        if (cupom) fontes = QStringLiteral("(CUPOM FISCAL)");
        if (cupom && nfe) fontes += QStringLiteral(" +/- ");
        if (nfe) fontes += QStringLiteral("(NF-e)");
        // 135 blanks between two bars match the width of kRegua, so that the page heading and the
        // table share their borders.
        const QString moldura = u'|' + QString(135, u' ') + u'|';
        const auto cabecalho = [&] {
            r.iniciaPagina();
            r.diretiva(QStringLiteral("@@Printer.Print \" \""));
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
            r.cabecalho(u'+' + QString(135, u'-') + u'+');
            r.negrito(true);
            r.cabecalho(LinhaModelo(moldura)
                            .escreve(3, gNomeEmpresa, 40)
                            .escreve(125, QStringLiteral("Página: "))
                            .escreve(133, Format(r.pagina(), QStringLiteral("000")), 3)
                            .texto());
            r.negrito(false);
            LinhaModelo t(moldura);
            t.escreve(3, titulo);
            if (semDesconto) t.escreve(60, QStringLiteral("DESCONTO DESCONSIDERADO"));
            if (!cidade.isEmpty()) t.direita(125, cidade + QStringLiteral(", "));
            r.cabecalho(t.escreve(126, msk_data->text(), 10).texto());
            LinhaModelo ref(moldura);
            ref.escreve(3, QStringLiteral("REFERENTE A.: "))
                .escreve(17, DataTexto(inicio), 10)
                .escreve(27, QStringLiteral(" A "))
                .escreve(30, DataTexto(fim), 10)
                .escreve(42, QStringLiteral("SOMATORIA FISCAL:"));
            if (!fontes.isEmpty()) ref.escreve(60, fontes);
            r.cabecalho(ref.texto());
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.cabecalho(kRegua);
            // Both alternatives for the last heading are 13 characters long, which keeps the bars
            // aligned. The choice follows the same flag that decides the figure printed in that
            // column.
            r.cabecalho(QStringLiteral("|  DATA  DO  | COMBUSTIVEL         |VENDA  BOMBAS|VENDA  BOMBAS|  VENDA ECF  |  VENDA ECF  |  DIFERENÇA  |  DIFERENÇA  |") +
                        (unitario ? QStringLiteral("DESCONTO  ECF") : QStringLiteral("PRECO   VENDA")) + QStringLiteral("|  |"));
            r.cabecalho(QStringLiteral(
                "|  MOVIMENTO |                     |  EM LITROS  | EM  VALORES |  EM LITROS  | EM  VALORES |  EM LITROS  | EM VALORES  |  UNITARIO   |  |"));
        };
        const QString rodape = kvt::shell::ComBanner(kRegua, 5);
        const auto fechaPagina = [&] {
            r.cabecalho(rodape);
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        };
        // Computes one fuel's line, adds it to the day's subtotal and to the fuel's total, may
        // write a discount, and prints. The order matters: calibrations go off before the unit
        // price, the coupon discount goes off after the notes are added, and the differences are
        // taken last.
        const auto linhaCombustivel = [&](const QString& codigo, const QDate& dia, const QString& textoDia, Figuras& subtotal) {
            Figuras f;
            if (const Soma* b = bomba(codigo, dia)) {
                f.litrosLmc = b->quantidade;
                f.valorLmc = b->valor;
            }
            if (const Soma* a = afericoes.de(codigo, resumo ? QDate() : dia)) {
                f.litrosLmc -= a->quantidade;
                f.valorLmc -= a->valor;
            }
            // Kept before the discount is taken off, since the automatic discount below has to
            // cover the whole gap and not what an earlier discount left of it.
            const Currency valorAntes = f.valorLmc;
            Currency unit;
            // The pump price per litre is taken before the previous-day discount, and the fiscal
            // price is subtracted from it further on. With 5.00 at the pump and 4.90 fiscal, the
            // unit discount is 0.10. The litre tests avoid a division by zero.
            if (unitario && f.litrosLmc > Currency()) unit = f.valorLmc / f.litrosLmc;
            Currency desconto;
            const Soma* seguinte = descontos.de(codigo, resumo ? QDate() : dia.addDays(1));
            if (!semDesconto) {
                if (seguinte) desconto = seguinte->quantidade;
                f.valorLmc -= desconto;
            }
            // Holds the coupon discount apart until coupons and notes are both in valorFiscal; it
            // stays zero when coupons are not included.
            Currency z;
            if (cupom)
                if (const Soma* c = cupons.de(codigo, resumo ? QDate() : dia)) {
                    f.litrosFiscal = c->quantidade;
                    f.valorFiscal = c->valor;
                    z = c->desconto;
                }
            if (nfe) {
                if (const Soma* s = saidas.de(codigo, resumo ? QDate() : dia)) {
                    f.litrosFiscal += s->quantidade;
                    f.valorFiscal += s->valor;
                }
                if (const Soma* d = devolucoes.de(codigo, resumo ? QDate() : dia)) {
                    f.litrosFiscal -= d->quantidade;
                    f.valorFiscal -= d->valor;
                }
            }
            f.valorFiscal -= z;
            f.difLitros = f.litrosLmc - f.litrosFiscal;
            f.difValor = f.valorLmc - f.valorFiscal;
            if (unitario && f.litrosFiscal > Currency()) unit -= f.valorFiscal / f.litrosFiscal;
            subtotal.soma(f);
            // The match is exact, trailing blank included: a code stored as \"A \" has a total and
            // one stored as \"A\" has not. Other fuels still print and count in the day's
            // subtotal.
            if (std::find(kCombustiveisTotal.begin(), kCombustiveisTotal.end(), codigo) != kCombustiveisTotal.end()) {
                porCombustivel[codigo].soma(f);
                descontoPorCombustivel[codigo] += desconto;
            }
            // The day's discounts booked on the next day's measurements brought to the whole
            // difference between its LMC value and its fiscal value.
            const Currency inteira = valorAntes - f.valorFiscal;
            const Currency limite(5);
            // A discount is generated when the litres nearly agree, within less than 5 either way,
            // so that a gap in value comes from price and not from missing litres. The next day
            // must already have measurements, and a total already equal to the gap opens no
            // transaction. The line printed below keeps the discount read at the start of the
            // report.
            if (geraDesconto && f.difLitros > -limite && f.difLitros < limite && inteira > Currency() && seguinte &&
                seguinte->quantidade != inteira) {
                if (GravaDescontoDiaAnterior(tabelaMedicao_, gEmpresa, dia.addDays(1), codigo, inteira) == DescontoGravado::Falhou)
                    falhas << DataTexto(dia);
            }
            LinhaModelo l(kLinha);
            l.escreve(3, textoDia, 10).escreve(16, nomeDe(codigo), 20);
            Colunas(l, f);
            if (!unitario) {
                if (f.litrosLmc > Currency()) l.direita(132, Format(f.valorLmc / f.litrosLmc, kUnitario));
                else l.direita(132, Format(Currency(), kUnitario));
            } else if (f.litrosFiscal > Currency() && f.litrosLmc > Currency()) {
                l.direita(132, Format(unit, kUnitario));
            }
            QString texto = l.texto();
            // Outside the frame goes the part of the value difference that the litre difference
            // does not explain. With fiscal sales of 1000 litres for 5000.00 and 2 litres over,
            // 10.00 is expected; a difference of 12.00 prints 2.00.
            if (estendido && f.difLitros > Currency() && f.valorFiscal > Currency() && f.litrosFiscal > Currency() &&
                f.difValor != Currency()) {
                const Currency esperado = (f.valorFiscal / f.litrosFiscal) * f.difLitros;
                if (esperado != f.difValor) texto += u' ' + Format(f.difValor - esperado, QStringLiteral("####,##0.00"));
            }
            r.imprime(texto);
        };
        // The page test is made once per day, before its first line, so a day's fuels are not
        // parted here. Page 0 means that nothing was printed yet and the first heading is due. A
        // registered fuel without movement still gets its line, with zeros.
        const auto bloco = [&](const QDate& dia, Figuras& subtotal) {
            if (r.pagina() == 0) cabecalho();
            else if (r.linhas() > 61) fechaPagina();
            r.cabecalho(kRegua);
            const QString textoDia = DataTexto(dia);
            for (const auto& [codigo, nome] : combustiveis) linhaCombustivel(codigo, dia, textoDia, subtotal);
        };
        // The summary is one block. The start date serves as the text of its lines, while the
        // lookups use the whole-period key; the subtotal is discarded because the grand total
        // follows at once.
        if (resumo) {
            Figuras nenhum;
            bloco(inicio, nenhum);
        } else {
            for (QDate d = inicio; d <= fim; d = d.addDays(1)) {
                Figuras subtotal;
                bloco(d, subtotal);
                LinhaModelo s(kLinha);
                s.escreve(11, QStringLiteral("**")).escreve(16, QStringLiteral("  SUB-TOTAL"));
                r.imprime(Colunas(s, subtotal).texto());
            }
        }
        if (r.linhas() >= 62) fechaPagina();
        else r.cabecalho(kRegua);
        Figuras geral;
        for (const QString& codigo : kCombustiveisTotal) {
            const auto it = porCombustivel.find(codigo);
            // A fuel whose LMC litres are zero or negative is left out here and also out of the
            // grand total, which adds the lines printed in this loop.
            if (it == porCombustivel.end() || it->second.litrosLmc <= Currency()) continue;
            LinhaModelo l(kLinha);
            l.escreve(16, nomeDe(codigo), 20);
            r.cabecalho(Colunas(l, it->second).texto());
            geral.soma(it->second);
        }
        {
            LinhaModelo l(kLinha);
            l.escreve(11, QStringLiteral("**")).escreve(16, QStringLiteral("TOTAL GERAL"));
            r.cabecalho(Colunas(l, geral).texto());
        }
        r.cabecalho(rodape);
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        if (unitario) {
            const QString regua = QStringLiteral("+------------+---------------------+-------------+");
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            if (r.linhas() > 61) fechaPagina();
            r.cabecalho(QStringLiteral(" "));
            r.cabecalho(QStringLiteral(" TOTAL DOS DESCONTOS CONCEDIDOS"));
            r.cabecalho(QStringLiteral(" "));
            r.cabecalho(regua);
            r.cabecalho(QStringLiteral("|  DATA  DO  | COMBUSTIVEL         |VLR. DESCONTO|"));
            r.cabecalho(QStringLiteral("|  MOVIMENTO |                     |  CONCEDIDO  |"));
            r.cabecalho(regua);
            Currency total;
            const QString modelo = QStringLiteral("|            |                     |             |");
            for (const QString& codigo : kCombustiveisTotal) {
                // A fuel that never received a discount is created here with zero and skipped by
                // the next test.
                const Currency d = descontoPorCombustivel[codigo];
                if (d <= Currency()) continue;
                r.cabecalho(LinhaModelo(modelo).escreve(16, nomeDe(codigo), 20).direita(48, Moeda(d)).texto());
                total += d;
            }
            r.cabecalho(LinhaModelo(modelo).escreve(16, QStringLiteral("TOTAL GERAL")).direita(48, Moeda(total)).texto());
            r.cabecalho(kvt::shell::ComBanner(regua, 5));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.cabecalho(QStringLiteral(" "));
        }
        return true;
    });
    // Failures did not stop the report: their lines were printed, and one message is shown for
    // each write that failed.
    for (int i = 0; i < falhas.size(); ++i)
        ui::MsgBox(QStringLiteral("Não foi possível alterar o desconto."), ui::vbCritical, QStringLiteral("Erro de Integridade!"));
    return feito;
}

}  // namespace kvt::fuel

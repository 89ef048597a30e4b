/*
 * Prints the stock of the current station valued at cost and at sale price, for one product group
 * or for all. The constructor builds the form and Form_Activate fills in its defaults;
 * ValidaCampos checks the date and the group that GeraRelatorio then uses. GeraRelatorio first
 * loads every product and adds up the totals, since each printed line shows its share of them, and
 * only then writes the lines. The text report opens with its first printed line, and that is how
 * an empty report is recognised at the end.
 */
#include "stock/emissao_analise_inventario.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/analise_saida.h"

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
using kvt::shell::RoteiroTexto;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaInventario = QStringLiteral("emissao_analise_inventario");
// Tested before each product line; the closing total is printed without a test of its own.
constexpr int kLinhasInventario = 60;
// The separator positions of the rule and of the body must match, and the positions written in
// GeraRelatorio fall between them: the name starts at 10 and takes 40 characters, ending at 49,
// before the separator at 52. Eleven separators make twelve columns, hence twelve entries in each
// title list.
const QString kReguaInventario = Regua(137, {8, 52, 56, 65, 73, 85, 93, 101, 109, 121, 129});
const QString kCorpoInventario = Moldura(137, {8, 52, 56, 65, 73, 85, 93, 101, 109, 121, 129});
// Without the separators at 8 and 52, so the code, name and unit cells merge into one for the
// total label.
const QString kReguaTotalInventario = Regua(137, {56, 65, 73, 85, 93, 101, 109, 121, 129});
const QString kCorpoTotalInventario = Moldura(137, {56, 65, 73, 85, 93, 101, 109, 121, 129});

struct ItemInventario {
    int codigo = 0;
    QString nome, unidade;
    Currency quantidade, custo, venda, totalCusto, totalVenda;
};

QString dinheiroInventario(Currency v) { return Format(v, QStringLiteral("####,##0.00")); }
QString precoInventario(Currency v) { return Format(v, QStringLiteral("###0.00")); }

}  // namespace

emissao_analise_inventario::emissao_analise_inventario(QWidget* parent)
    : RelatorioComDatas(kTelaInventario, QStringLiteral("Emissão da Análise do Inventário"), false, parent)
{
    // The opening is recorded by Form_Activate instead, at each activation of the window.
    setAuditoriaAbertura(false);
    cbo_grupo = ListaGrupos(frm_dados);
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    chkImprimeEstoqueZerado = new QCheckBox(QStringLiteral("Imprime produtos sem estoque"), frm_dados);
    chkImprimeEstoqueZerado->setObjectName(QStringLiteral("chkImprimeEstoqueZerado"));
    grade()->addWidget(chkImprimeEstoqueZerado, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
    setTabOrder(msk_data, cbo_grupo);
    setTabOrder(cbo_grupo, chkImprimeEstoqueZerado);
    // Enter goes from the date to the group and from there straight to the print button, passing
    // over the check box; Enter on the check box leads to the preview button.
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .keyPress(msk_data, [this](int& k) { if (TeclaEnter(k)) cbo_grupo->setFocus(); })
        .keyPress(cbo_grupo, [this](int& k) { if (kvt::shell::EnterNaLista(cbo_grupo, k)) cmd_imprimir->setFocus(); })
        .gotFocus(cbo_grupo, [this] { kvt::shell::AbreLista(cbo_grupo); })
        .keyPress(chkImprimeEstoqueZerado, [this](int& k) { if (TeclaEnter(k)) cmd_visualizar->setFocus(); });
    CentralizaForm(this);
}

// The audit entry comes before the early return, so it is written on each activation. The defaults
// are set only while the date is not valid, which keeps the user's choices when the window is
// activated again.
void emissao_analise_inventario::Form_Activate()
{
    GravaAuditoria(1, kTelaInventario, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(kvt::clock::today()));
    cbo_grupo->setCurrentIndex(0);
    cbo_grupo->setFocus();
}

void emissao_analise_inventario::cmd_data_Click() { Calendario(msk_data, cbo_grupo, nullptr, QString()); }

bool emissao_analise_inventario::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Selecione o grupo."));
    return true;
}

// Focus goes to the exit button whatever the two flags say.
QWidget* emissao_analise_inventario::FocoDepois(bool, bool) { return cmd_sair; }

bool emissao_analise_inventario::GeraRelatorio(bool imprimir)
{
    const int grupo = GrupoEscolhido(cbo_grupo);
    QString sql = QStringLiteral(R"(SELECT p.Codigo, p.Nome, p.Unidade, e.Quantidade, p.[Preco de Custo], e.[Preco de Venda]
 FROM Produto p INNER JOIN Estoque e ON e.[Codigo do Produto2] = p.Codigo
 WHERE e.Empresa = ? AND COALESCE(p.Inativo, 0) = 0)");
    // The values follow the order of the question marks: the company first, then the group if one
    // was chosen. Group 0 adds no condition and lists all groups.
    kvt::db::Params p{gEmpresa};
    if (grupo != 0) {
        sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
        p.push_back(grupo);
    }
    sql += QStringLiteral(" ORDER BY p.[Codigo do Grupo], p.Nome, p.Codigo");
    std::vector<ItemInventario> itens;
    Currency qt, tc, tv;
    {
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int r = 0; r < rs.count(); ++r) {
            ItemInventario i{.codigo = rs.at(r, 0).toInt(),
                             .nome = rs.at(r, 1).toString(),
                             .unidade = rs.at(r, 2).toString(),
                             .quantidade = rs.at(r, 3).toCurrency(),
                             .custo = rs.at(r, 4).toCurrency(),
                             .venda = rs.at(r, 5).toCurrency()};
            // Rounded per product before being added, so the totals equal the sum of the amounts
            // on the lines: 3 units at 1,335 give 4,005, which is kept as 4,01.
            i.totalCusto = (i.quantidade * i.custo).round(2, kvt::Rounding::HalfAwayFromZero);
            i.totalVenda = (i.quantidade * i.venda).round(2, kvt::Rounding::HalfAwayFromZero);
            // Products with zero or negative stock stay out of the totals even when the check box
            // lets them print: stocks of 10 and -4 give a total quantity of 10.
            if (i.quantidade > Currency()) {
                qt = qt + i.quantidade;
                tc = tc + i.totalCusto;
                tv = tv + i.totalVenda;
            }
            // All rows are kept, with or without stock; the check box is applied when printing.
            itens.push_back(i);
        }
    }
    const QString nomeGrupo = cbo_grupo->currentText();
    const CabecalhoEstreito cab{
        .titulo = QStringLiteral("ANÁLISE DO INVENTÁRIO"),
        .cidade = gCidadeEmpresa.trimmed(),
        .emissao = dataEmissao(),
        .proprias = {LinhaModelo(Moldura(80))
                         .escreve(3, QStringLiteral("GRUPO.: "))
                         .escreve(11, Format(grupo, QStringLiteral("000")))
                         .escreve(15, nomeGrupo, 30)},
        .colunas = {kReguaInventario,
                    TitulosCentrados(kCorpoInventario, {"", "", "", "QUANT.", "PREÇO", "TOTAL", "% CUSTO", "% SOBRE", "PREÇO",
                                                        "TOTAL", "% VENDA", "% SOBRE"}),
                    TitulosCentrados(kCorpoInventario, {"CÓDIGO", "DISCRIMINAÇÃO DOS PRODUTOS", "UN.", "EM", "DE", "DO", "PARA",
                                                        "TOTAL", "DE", "DA", "PARA", "TOTAL"}),
                    TitulosCentrados(kCorpoInventario, {"", "", "", "ESTOQUE", "CUSTO", "CUSTO", "VENDA", "ESTOQUE", "VENDA",
                                                        "VENDA", "CUSTO", "ESTOQUE"}),
                    kReguaInventario}};
    const bool zerados = chkImprimeEstoqueZerado->isChecked();
    return EmiteRoteiro(imprimir, QStringLiteral("Análise do Inventário"), [&](RoteiroTexto& r) {
        for (const ItemInventario& i : itens) {
            // Hides negative stock as well as zero unless the box is checked.
            if (i.quantidade <= Currency() && !zerados) continue;
            // The heading is printed only once a line is certain to follow, so a list with nothing
            // to show never opens the report.
            if (!r.aberto()) ImprimeCabecalhoEstreito(r, cab);
            else if (r.linhas() >= kLinhasInventario) {
                QuebraComBanner(r, kReguaInventario, 12);
                ImprimeCabecalhoEstreito(r, cab);
            }
            // Mark-up is measured against the cost and margin against the sale price: cost 4,00
            // and sale 5,00 give 25% and 20%. The conditions avoid a division by zero, with 100%
            // standing for a product without cost and 0% for one without sale price.
            const Currency markup = i.custo > Currency() ? Currency(100) * (i.venda - i.custo) / i.custo : Currency(100);
            const Currency margem = i.venda > Currency() ? Currency(100) * (i.venda - i.custo) / i.venda : Currency();
            LinhaModelo l(kCorpoInventario);
            // The three zeros of the pattern pad short codes, so 7 prints as 007.
            l.direita(7, Format(i.codigo, QStringLiteral("##,000")))
                .escreve(10, i.nome, 40)
                .escreve(53, i.unidade, 3)
                .direita(64, Format(i.quantidade, QStringLiteral("####,###")))
                .direita(72, precoInventario(i.custo))
                .direita(91, Format(markup, QStringLiteral("##0.00")))
                .escreve(92, QStringLiteral("%"))
                .direita(108, precoInventario(i.venda))
                .direita(127, Format(margem, QStringLiteral("###.##")))
                .escreve(128, QStringLiteral("%"));
            // Zero amounts leave their cells blank, and the shares need a positive amount:
            // negative stock of a product with a positive cost prints its negative total without a
            // percentage.
            if (i.totalCusto != Currency()) l.direita(84, dinheiroInventario(i.totalCusto));
            if (i.totalVenda != Currency()) l.direita(120, dinheiroInventario(i.totalVenda));
            if (i.totalCusto > Currency())
                l.direita(99, Format(Percentual(i.totalCusto, tc), QStringLiteral("##0.00"))).escreve(100, QStringLiteral("%"));
            if (i.totalVenda > Currency())
                l.direita(135, Format(Percentual(i.totalVenda, tv), QStringLiteral("##0.00"))).escreve(136, QStringLiteral("%"));
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.imprime(l);
        }
        // No line was printed, so there is no total to close and the caller learns that the report
        // is empty.
        if (!r.aberto()) return false;
        // Worked out from the summed amounts, not as an average of the lines: totals of 100,00 at
        // cost and 150,00 at sale give a mark-up of 50% and a margin of 33,33%. Without any cost
        // the result here is 0, whereas a single line shows 100.
        const Currency markup = tc > Currency() ? Currency(100) * (tv - tc) / tc : Currency();
        const Currency margem = tv > Currency() ? Currency(100) * (tv - tc) / tv : Currency();
        r.negrito(true);
        r.imprime(LinhaModelo(kCorpoTotalInventario)
                      .direita(54, QStringLiteral("*** TOTAL"))
                      .direita(64, Format(qt, QStringLiteral("####,###")))
                      .direita(84, dinheiroInventario(tc))
                      .direita(91, Format(markup, QStringLiteral("###.##")))
                      .escreve(92, QStringLiteral("%"))
                      .escreve(94, QStringLiteral("100,00%"))
                      .direita(120, dinheiroInventario(tv))
                      .direita(127, Format(margem, QStringLiteral("###.##")))
                      .escreve(128, QStringLiteral("%"))
                      .escreve(130, QStringLiteral("100,00%")));
        r.negrito(false);
        // The closing rule uses the same merged layout as the total line above it, so their
        // separators meet.
        r.imprime(kvt::shell::ComBanner(kReguaTotalInventario, 5));
        // The body is 137 columns wide and needs the 17 cpi font to fit in about 8 inches; the
        // report ends by returning to 10 cpi.
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QString());
        return true;
    });
}

}  // namespace kvt::stock

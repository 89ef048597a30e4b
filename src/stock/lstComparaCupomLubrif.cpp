/*
 * Prints, for a date range, the products whose quantity sold on fiscal coupons differs from the
 * quantity in the sundry sale lines. The constructor lays out the filters, Form_Activate gives
 * them their first values and ValidaCampos refuses incomplete ones. GeraRelatorio reads the
 * products in group order, loads coupon, sundry and sub-stock quantities into maps keyed by
 * product code, and joins them in memory while it writes the lines. The closing total is a stock
 * value at sale price, not a sum of the differences.
 */
#include "stock/lstComparaCupomLubrif.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/analise_saida.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaCompara = QStringLiteral("lstComparaCupomLubrif");
constexpr int kLinhasCompara = 60;
// The rule and the body frame share their column stops, so a column moved in one must move in the
// other and in the positions GeraRelatorio writes to.
const QString kReguaCompara = Regua(137, {13, 60, 70, 88, 109, 130});
const QString kCorpoCompara = Moldura(137, {13, 60, 70, 88, 109, 130});
// Without the stop at 109, so that the "V  A  L  O  R  E  S" heading spans both quantity columns.
const QString kCorpoTitulosCompara = Moldura(137, {13, 60, 70, 88, 130});
// Without the stops at 13 and 60, which leaves one wide cell for the total's label.
const QString kCorpoTotalCompara = Moldura(137, {70, 88, 109, 130});

// Quantities per product of one grouped query.
std::map<int, Currency> quantidades(const QString& sql, const kvt::db::Params& p)
{
    std::map<int, Currency> out;
    const auto rs = gConexao->AbreRecordset(sql, p);
    // A code that comes twice keeps the last row's quantity, so a query with several rows per
    // product has to sum them itself.
    for (int r = 0; r < rs.count(); ++r) out[rs.at(r, 0).toInt()] = rs.at(r, 1).toCurrency();
    return out;
}

// A whole number; a negative difference under one unit keeps its sign ("-0"), as the book shows it.
QString diferencaCompara(Currency d)
{
    const QString t = Format(d, QStringLiteral("##0"));
    // For -0.30 the whole-number format can leave just "0", and the sign is put back to give "-0";
    // -3 already starts with the sign and is left alone.
    return d < Currency() && !t.startsWith(u'-') ? u'-' + t : t;
}

Currency de(const std::map<int, Currency>& m, int produto)
{
    // A product absent from the map sold nothing, so it counts as zero.
    const auto it = m.find(produto);
    return it == m.end() ? Currency() : it->second;
}

QComboBox* listaCompara(QWidget* pai, const char* nome, const QString& primeiro, const QString& sql)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    // The first entry has code 0, and as the first item of an empty list it also becomes the
    // chosen one.
    c->addItem(primeiro, 0);
    const auto rs = gConexao->AbreRecordset(sql);
    for (int r = 0; r < rs.count(); ++r) c->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    return c;
}

}  // namespace

lstComparaCupomLubrif::lstComparaCupomLubrif(QWidget* parent)
    : RelatorioComDatas(kTelaCompara, QStringLiteral("Compara Venda Lubrificante x Cupom Fiscal"), true, parent)
{
    // Form_Activate writes the opening audit row itself.
    setAuditoriaAbertura(false);
    msk_data_i->setObjectName(QStringLiteral("txtDataInicial"));
    msk_data_f->setObjectName(QStringLiteral("txtDataFinal"));
    chkExclusivoPosto = new QCheckBox(QStringLiteral("Exclusivo do Posto"), frm_dados);
    chkExclusivoPosto->setObjectName(QStringLiteral("chkExclusivoPosto"));
    chkExclusivoLoja = new QCheckBox(QStringLiteral("Exclusivo da Loja"), frm_dados);
    chkExclusivoLoja->setObjectName(QStringLiteral("chkExclusivoLoja"));
    // The second check box goes into the row number returned here, so both stand side by side.
    const int r = linha(QStringLiteral("I&mprimir Produto"), chkExclusivoPosto);
    grade()->addWidget(chkExclusivoLoja, r, 2);
    cbo_grupo = ListaGrupos(frm_dados);
    cbo_produto = listaCompara(frm_dados, "cbo_produto", QStringLiteral("Todos os Produtos"),
                               QStringLiteral("SELECT Codigo, Nome FROM Produto ORDER BY Nome, Codigo"));
    cboTipoEstoque = listaCompara(frm_dados, "cboTipoEstoque", QStringLiteral("Geral"),
                                  QStringLiteral("SELECT Codigo, Nome FROM TipoSubEstoque ORDER BY Nome, Codigo"));
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    linha(QStringLiteral("&Produto"), cbo_produto);
    linha(QStringLiteral("&Tipo de Estoque"), cboTipoEstoque);

    // The one list drives both the Tab order and the Enter key, so a new field needs only its
    // place here. The last element, the preview button, gets no Enter handler from the loop.
    QWidget* ordem[] = {msk_data_i, msk_data_f, chkExclusivoPosto, chkExclusivoLoja, cbo_grupo, cbo_produto, cboTipoEstoque,
                        cmd_visualizar};
    // The emission date stands outside the list: Tab leads from it to the start of the range, but
    // Enter, wired below, jumps over the range to the first check box.
    setTabOrder(msk_data, msk_data_i);
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
        setTabOrder(ordem[i], ordem[i + 1]);
        QWidget* proximo = ordem[i + 1];
        eventos().keyPress(ordem[i], [proximo](int& k) {
            if (TeclaEnter(k)) proximo->setFocus();
        });
    }
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { if (TeclaEnter(k)) chkExclusivoPosto->setFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        // The range's calendar buttons have no action on this screen.
        .click(cmd_data_i, [] {})
        .click(cmd_data_f, [] {});
    CentralizaForm(this);
}

void lstComparaCupomLubrif::Form_Activate()
{
    GravaAuditoria(1, kTelaCompara, kvt::shell::AuditoriaAbertura);
    // The window may be activated many times; a valid emission date means the defaults were
    // already set, so the user's choices are kept. The audit row above is written on each
    // activation.
    if (dataEmissao().isValid()) return;
    for (QLineEdit* c : {msk_data, msk_data_i, msk_data_f}) c->setText(DataTexto(gDataDef));
    // A company name containing "LOJA", in upper or lower case, starts with only the shop box
    // ticked; any other name starts with only the forecourt box ticked.
    const bool loja = gNomeEmpresa.toUpper().contains(QStringLiteral("LOJA"));
    chkExclusivoPosto->setChecked(!loja);
    chkExclusivoLoja->setChecked(loja);
    cbo_grupo->setCurrentIndex(0);
    cbo_produto->setCurrentIndex(0);
    // Left without a choice, unlike the group and the product, so ValidaCampos refuses the report
    // until the user picks a type, even if it is "Geral".
    cboTipoEstoque->setCurrentIndex(-1);
    msk_data_i->setFocus();
}

void lstComparaCupomLubrif::cmd_data_Click() { Calendario(msk_data, chkExclusivoPosto, nullptr, QString()); }

bool lstComparaCupomLubrif::ValidaCampos()
{
    // The range is checked too, so that no text but a date reaches the totals.
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    // Index 0, the entry for all, passes these tests; only a list with nothing chosen is refused.
    // The first refusal ends the check.
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Escolha o grupo."));
    if (cbo_produto->currentIndex() < 0) return Recusa(cbo_produto, QStringLiteral("Escolha o produto."));
    if (cboTipoEstoque->currentIndex() < 0) return Recusa(cboTipoEstoque, QStringLiteral("Escolha o tipo de estoque."));
    // At least one box must be ticked; both together are accepted.
    if (!chkExclusivoPosto->isChecked() && !chkExclusivoLoja->isChecked())
        return Recusa(chkExclusivoPosto, QStringLiteral("Selecione produto a imprimir."));
    return true;
}

QWidget* lstComparaCupomLubrif::FocoDepois(bool, bool) { return cmd_sair; }

bool lstComparaCupomLubrif::GeraRelatorio(bool imprimir)
{
    const QDate inicial = dataInicial(), final = dataFinal();
    // Here 0 means no filter: the first entry of each list adds no condition to the queries.
    const int grupo = GrupoEscolhido(cbo_grupo);
    const int produto = cbo_produto->currentIndex() > 0 ? cbo_produto->currentData().toInt() : 0;
    const int tipo = cboTipoEstoque->currentIndex() > 0 ? cboTipoEstoque->currentData().toInt() : 0;

    // The group is a LEFT JOIN so that a product whose group is not registered still appears; its
    // null g.Codigo is what later selects the substitute heading.
    QString sql = QStringLiteral(R"(SELECT p.Codigo, p.Nome, p.[Codigo do Grupo], p.Unidade, e.Quantidade, e.[Preco de Venda], g.Nome, g.Codigo
 FROM Produto p INNER JOIN Estoque e ON e.[Codigo do Produto2] = p.Codigo LEFT JOIN Grupo g ON g.Codigo = p.[Codigo do Grupo]
 WHERE e.Empresa = ? AND COALESCE(p.Inativo, 0) = 0)");
    // Parameters are bound by position, so each condition below must be added together with its
    // value, in the same order.
    kvt::db::Params p{gEmpresa};
    if (grupo != 0) {
        sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
        p.push_back(grupo);
    }
    if (produto != 0) {
        sql += QStringLiteral(" AND p.Codigo = ?");
        p.push_back(produto);
    }
    sql += FiltroExclusivo(chkExclusivoPosto->isChecked(), chkExclusivoLoja->isChecked());
    // The group comes first in the order because the report prints a heading whenever the group
    // code changes; another order would repeat headings.
    sql += QStringLiteral(" ORDER BY p.[Codigo do Grupo], p.Nome, p.Codigo");
    const auto produtos = gConexao->AbreRecordset(sql, p);
    // No matching product ends the report here, before the sales are read.
    if (produtos.count() == 0) return false;

    // Coupon lines of shifts 1 to 4 that were sold (neither the coupon nor the item cancelled);
    // sundry lines of every shift.
    const auto cupom = quantidades(QStringLiteral(R"(SELECT [Codigo do Produto], SUM(Quantidade) FROM Movimento_Cupom_Fiscal
 WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= '1' AND Periodo <= '4'
 AND COALESCE([Cupom Cancelado], 0) = 0 AND COALESCE([Item Cancelado], 0) = 0 GROUP BY [Codigo do Produto])"),
                                   {gEmpresa, inicial, final});
    const auto diversos = quantidades(QStringLiteral(R"(SELECT [Codigo do Produto2], SUM(Quantidade) FROM Movimento_Lubrificante
 WHERE Empresa = ? AND Data >= ? AND Data <= ? GROUP BY [Codigo do Produto2])"),
                                      {gEmpresa, inicial, final});
    // Stays empty for "Geral", where the product's whole stock is used.
    std::map<int, Currency> sub;
    if (tipo != 0)
        sub = quantidades(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM SubEstoque WHERE Empresa = ?"
                                         " AND [Codigo do Tipo do SubEstoque] = ?"),
                          {gEmpresa, tipo});

    const QString textoGrupo = cbo_grupo->currentText(), textoTipo = cboTipoEstoque->currentText();
    // The group whose heading was last printed, shared by the header and the line loop; 0 means
    // none on this page yet.
    int grupoAtual = 0;
    auto cabecalho = [&](RoteiroTexto& r) {
        ImprimeCabecalhoLargo(r, true);
        r.cabecalho(LinhaModelo(Moldura(137))
                        .escreve(3, QStringLiteral("COMPARA VENDA LUBRIFICANTE X CUPOM FISCAL"))
                        .escreve(60, QStringLiteral("GRUPO.: "))
                        .escreve(68, textoGrupo, 30)
                        .direita(123, gCidadeEmpresa.trimmed())
                        .escreve(124, QStringLiteral(","))
                        .escreve(126, DataTexto(dataEmissao())));
        r.cabecalho(LinhaModelo(Moldura(137)).escreve(3, QStringLiteral("ESTOQUE.: ")).escreve(13, textoTipo, 30));
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.cabecalho(Regua(137, {13, 60, 70, 88, 130}));
        r.cabecalho(TitulosCentrados(kCorpoTitulosCompara, {"CODIGO", "", "", "", "V  A  L  O  R  E  S", ""}));
        r.cabecalho(LinhaModelo(TitulosCentrados(kCorpoTitulosCompara, {"DO", "DISCRIMINAÇÃO DOS PRODUTOS", "UNIDADE", "QUANTIDADE"}))
                        .escreve(89, QString(20, u'-') + u'+' + QString(20, u'-')));
        r.cabecalho(TitulosCentrados(kCorpoCompara, {"PRODUTO", "", "", "EM ESTOQUE", "VENDA DO CUPOM", "QUANTIDADE DA"}));
        r.cabecalho(TitulosCentrados(kCorpoCompara, {"", "", "", "", "FISCAL", "VENDA  INTERNA"}));
        // Reset with each page header, so the current group's heading is printed again at the top
        // of the new page.
        grupoAtual = 0;
    };

    return EmiteRoteiro(imprimir, QStringLiteral("Compara Venda Lubrificante x Cupom Fiscal"), [&](RoteiroTexto& r) {
        Currency total;
        for (int i = 0; i < produtos.count(); ++i) {
            const int codigo = produtos.at(i, 0).toInt();
            // The first product opens the first page. Later ones are tested once, before they
            // print up to three lines (rule, group, product), so a page can run slightly past the
            // limit.
            if (!r.aberto()) cabecalho(r);
            else if (r.linhas() >= kLinhasCompara) {
                QuebraComBanner(r, kReguaCompara, 15);
                cabecalho(r);
            }
            // Without the chosen sub-stock's row the product's whole stock stands.
            const auto s = sub.find(codigo);
            // With a type chosen, a sub-stock row of 12 wins over a product stock of 40, and a row
            // holding 0 counts as 0; only a missing row falls back to 40.
            const Currency estoque = tipo != 0 && s != sub.end() ? s->second : produtos.at(i, 4).toCurrency();
            const Currency valor = produtos.at(i, 5).toCurrency() * estoque;
            const int grupoProduto = produtos.at(i, 2).toInt();
            // This runs before the sales test, so a group gets its heading even when none of its
            // products prints a line.
            if (grupoProduto != grupoAtual) {
                r.imprime(kReguaCompara);
                r.imprime(LinhaModelo(kCorpoCompara)
                              .escreve(15, QStringLiteral("GRUPO: ") + (produtos.at(i, 7).isNull() ? QStringLiteral("** Grupo Não Cadastrado **")
                                                                                                    : produtos.at(i, 6).toString()),
                                       40));
                grupoAtual = grupoProduto;
            }
            const Currency c = de(cupom, codigo), sd = de(diversos, codigo);
            // A product with no positive quantity on either side is left out of both the lines and
            // the total.
            if (c <= Currency() && sd <= Currency()) continue;
            // Coupon minus sundry sales: 10 on coupons against 12 in the lines gives -2, and a
            // positive figure means more on coupons.
            const Currency d = c - sd;
            if (d != Currency()) {
                r.fonte(QStringLiteral("Sans Serif 17cpi"));
                r.imprime(LinhaModelo(kCorpoCompara)
                              .direita(9, Format(codigo, QStringLiteral("#,000")))
                              .escreve(17, produtos.at(i, 1).toString(), 40)
                              .escreve(64, produtos.at(i, 3).toString(), 3)
                              .direita(84, Format(estoque, QStringLiteral("###,###,##0")))
                              .direita(105, Format(c, QStringLiteral("###,###,##0.00")))
                              .direita(126, Format(sd, QStringLiteral("###,###,##0.00")))
                              .direita(134, diferencaCompara(d)));
            }
            // Outside the test above, so a product whose quantities agree prints no line but still
            // counts. A stock of 5 at 20.00 adds 100.00; zero or negative stock adds nothing.
            if (estoque > Currency()) total = total + valor;
        }
        r.imprime(kReguaCompara);
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        // The vertical position is kept in y_local and set back afterwards, so this directive has
        // to come before the ones that restore it.
        r.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        r.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
        r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        // Bold covers only the total line and is switched off again before the closing rule.
        r.negrito(true);
        r.imprime(LinhaModelo(kCorpoTotalCompara)
                      .direita(68, QStringLiteral("TOTAL DO RELATÓRIO"))
                      .direita(126, Format(total, QStringLiteral("###,###,##0.00"))));
        r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        r.diretiva(QStringLiteral("@@Printer.Print \" \""));
        r.negrito(false);
        r.imprime(kvt::shell::ComBanner(Regua(137, {70, 88, 109, 130}), 3));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QString());
        return true;
    });
}

}  // namespace kvt::stock

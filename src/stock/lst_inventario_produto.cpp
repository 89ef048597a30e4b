/*
 * Prints or previews the stock inventory of the current company, with quantity, price, value and
 * tax rate per product, grouped by product group and closed by a total. The form gathers the
 * options into a SelecaoInventario, and RelatorioInventario turns them into one query and walks
 * its rows. Each row may open a page, break it, start a group, print a line and add to the totals.
 * The text is gathered in roteiro_, which is shown or printed at the end. The query's column order
 * and sorting are part of the contract with that loop.
 */
#include "stock/lst_inventario_produto.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/linhas_estoque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

const QString kTelaInventario = QStringLiteral("lst_inventario_produto");
// The plus signs fix the column borders for the whole report: moldura() derives the blank line
// from this string, and the column numbers in emite() must fall between them. The line is 137
// columns wide, like the heading's rulers.
const QString kSeparadorInv = QStringLiteral(
    "+-----------+----------------------------------------------+---------+-----------------+--------------------+--------------------+------+");

// What the user chose, detached from the controls. A code of 0 in grupo, produto, subEstoque or
// localizacao means no restriction; the three texts serve the page heading.
struct SelecaoInventario {
    QDate emissao;
    bool posto = true, loja = false;
    int grupo = 0, produto = 0, subEstoque = 0, localizacao = 0;
    bool custo = false, quantidades = true, semEstoque = false, separador = false;
    QString textoGrupo, textoEstoque, textoLocalizacao;
};

class RelatorioInventario {
public:
    explicit RelatorioInventario(const SelecaoInventario& s) : s_(s) {}

    // Returns false when the query brings no product, in which case nothing is shown or printed.
    // The page is opened by the first row and not before the loop, so an unopened roteiro_ is the
    // sign of an empty result.
    bool emite(bool imprimir)
    {
        const auto rs = seleciona();
        const int linhasPagina = gImpressoraMatricial ? 60 : 92;
        Currency totalQuantidade, totalValor;
        // No heading has been printed yet; the first row's group differs from -1 and so gets one.
        int ultimoGrupo = -1;
        for (int r = 0; r < rs.count(); ++r) {
            if (!roteiro_.aberto()) pagina();
            else if (roteiro_.linhas() >= linhasPagina) {
                // The order matters: the rule closes the full page, then the break starts the next
                // one, then the heading goes on it. Resetting ultimoGrupo makes the group title
                // appear again at the top of the new page, even in the middle of a group.
                roteiro_.cabecalho(kvt::shell::ComBanner(kSeparadorInv, 15));
                roteiro_.quebraPagina();
                cabecalho();
                ultimoGrupo = -1;
            }
            const int grupo = rs.at(r, 1).toInt();
            // The cost price comes from the product itself, the sale price from the company's
            // stock row.
            const Currency preco = s_.custo ? rs.at(r, 4).toCurrency() : rs.at(r, 5).toCurrency();
            // The chosen sub-stock's quantity where the product keeps that row, else its stock.
            Currency quantidade = rs.at(r, 3).toCurrency();
            // The join leaves this column null for a product without the chosen sub-stock row.
            // With "Geral" chosen the code is 0 and the column is ignored, whatever it holds.
            if (s_.subEstoque != 0 && !rs.at(r, 8).isNull()) quantidade = rs.at(r, 8).toCurrency();
            // The value at the cent it is printed with, so the lines add up to the total.
            const Currency valor = (preco * quantidade).round(2, kvt::Rounding::HalfAwayFromZero);
            if (grupo != ultimoGrupo) {
                ultimoGrupo = grupo;
                roteiro_.imprime(kSeparadorInv);
                // The group is joined with a LEFT JOIN, so a product whose group code has no match
                // still prints, under the substitute title.
                roteiro_.imprime(LinhaModelo(moldura()).escreve(
                    15, QStringLiteral("GRUPO: ") +
                            (rs.at(r, 9).isNull() ? QStringLiteral("** Grupo Não Cadastrado **") : rs.at(r, 9).toString()),
                    40));
            }
            // The query has already filtered on the general stock, but a sub-stock may differ: a
            // product with 10 in general and 0 in the chosen sub-stock is fetched and then left
            // out here, unless products without stock were asked for.
            if (quantidade > Currency() || s_.semEstoque) {
                if (s_.separador) roteiro_.imprime(kSeparadorInv);
                // With quantities switched off the line still prints its price, while quantity and
                // value appear as zero.
                const Currency qMostrada = s_.quantidades ? quantidade : Currency();
                const Currency vMostrado = s_.quantidades ? valor : Currency();
                LinhaModelo l(moldura());
                // Numbers are placed by their last column and texts by their first, so figures
                // line up at the right: quantity ends at 84, price at 105, value at 126.
                l.direita(9, Format(rs.at(r, 2).toInt(), QStringLiteral("#,000")))
                    .escreve(17, rs.at(r, 0).toString(), 40)
                    .escreve(64, rs.at(r, 6).toString(), 3)
                    .direita(84, Format(qMostrada, QStringLiteral("###,###,##0")))
                    .direita(105, Format(preco, QStringLiteral("###,###,##0.00")))
                    .direita(126, Format(vMostrado, QStringLiteral("###,###,##0.00")));
                const QString descricao = rs.at(r, 11).toString().toUpper();
                QString marca;
                // The tests are not exclusive and the last match wins: a description holding both
                // ISEN and SUBST prints SUB.TR., and INCID overrides either. Changing their order
                // changes the mark. The description was put in capitals above, so its case does
                // not matter.
                if (descricao.contains(QStringLiteral("ISEN"))) marca = QStringLiteral("ISENTA");
                if (descricao.contains(QStringLiteral("SUBST"))) marca = QStringLiteral("SUB.TR");
                if (descricao.contains(QStringLiteral("INCID"))) marca = QStringLiteral("N.INC.");
                // Without a mark the rate is printed, ending at column 134 with the percent sign
                // at 135. A mark is six characters long and fills columns 131 to 136, the whole
                // width between the borders.
                if (marca.isEmpty()) l.direita(134, Format(rs.at(r, 10).toCurrency(), QStringLiteral("##0"))).escreve(135, QStringLiteral("%"));
                else l.escreve(131, marca);
                roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
                roteiro_.imprime(l.texto());
            }
            // Totals take in positive quantities alone: lines of 5, 0 and -2 give a total of 5,
            // though all three can be listed when products without stock are included. With
            // quantities switched off both totals stay at zero.
            if (quantidade > Currency() && s_.quantidades) {
                totalQuantidade += quantidade;
                totalValor += valor;
            }
        }
        // A page is open as soon as one row was read, so a result whose rows were all skipped
        // still prints a heading and a zero total.
        if (!roteiro_.aberto()) return false;
        roteiro_.cabecalho(kSeparadorInv);
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        // These directives are text carried in the roteiro: the vertical position is kept, a text
        // is printed, and the position is restored so that the total line starts at the same
        // height.
        roteiro_.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        roteiro_.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        roteiro_.negrito(true);
        // The literal part is 70 columns long and the spaces bring it to 137, so the totals end at
        // columns 84 and 126, right under the quantities and values of the lines.
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("|                                                 TOTAL DO RELATÓRIO |") +
                                       QString(137 - 70, u' '))
                               .direita(84, Format(totalQuantidade, QStringLiteral("###,###,###")))
                               .direita(126, Format(totalValor, QStringLiteral("###,###,##0.00"))));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        roteiro_.diretiva(QStringLiteral("@@Printer.Print   "));
        roteiro_.negrito(false);
        roteiro_.cabecalho(kvt::shell::ComBanner(
            QStringLiteral("+--------------------------------------------------------------------+-----------------+--------------------+--------------------+------+"),
            3));
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.cabecalho(QStringLiteral("  "));
        roteiro_.mostra(QStringLiteral("Relatório do Inventário de Produtos"), imprimir);
        return true;
    }

private:
    static QString moldura()
    {
        // Works on a copy, so the shared separator stays as it is. Dashes become blanks and plus
        // signs become bars, which gives an empty line with its borders in the right columns.
        QString t = kSeparadorInv;
        return t.replace(u'-', u' ').replace(u'+', u'|');
    }

    // One query: the products with their stock row, the chosen sub-stock row, group, rate and,
    // with a location chosen, only those standing there.
    kvt::db::Recordset seleciona() const
    {
        // emite() reads these columns by position, 0 to 11, so a new one belongs at the end. The
        // inner join drops products without a stock row in this company. Rate and description come
        // from subqueries limited to the first Serie Ecf, because joining a rate code that has
        // several rows would repeat the product and count it more than once in the totals.
        QString sql = QStringLiteral(
            "SELECT p.Nome, p.[Codigo do Grupo], p.Codigo, e.Quantidade, p.[Preco de Custo], e.[Preco de Venda], p.Unidade,"
            " p.[Codigo da Aliquota], s.Quantidade, g.Nome,"
            " (SELECT a.[Aliquota Imposto] FROM Aliquota a WHERE a.Codigo = p.[Codigo da Aliquota] ORDER BY a.[Serie Ecf] LIMIT 1),"
            " (SELECT a.Descricao FROM Aliquota a WHERE a.Codigo = p.[Codigo da Aliquota] ORDER BY a.[Serie Ecf] LIMIT 1)"
            " FROM ((Produto p INNER JOIN Estoque e ON e.[Codigo do Produto2] = p.Codigo AND e.Empresa = ?)"
            " LEFT JOIN SubEstoque s ON s.Empresa = e.Empresa AND s.[Codigo do Produto2] = p.Codigo"
            " AND s.[Codigo do Tipo do SubEstoque] = ?)"
            " LEFT JOIN Grupo g ON g.Codigo = p.[Codigo do Grupo]"
            " WHERE COALESCE(p.Inativo, 0) = 0");
        // The values must follow the order of the question marks: company and sub-stock stand in
        // the joins, then each filter below appends its clause and its value together.
        kvt::db::Params p{gEmpresa, s_.subEstoque};
        if (s_.grupo != 0) {
            sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
            p.push_back(s_.grupo);
        }
        if (s_.produto != 0) {
            sql += QStringLiteral(" AND p.Codigo = ?");
            p.push_back(s_.produto);
        }
        // One ticked box restricts the list to products with that flag; both ticked add no
        // condition, so products with neither flag are listed as well.
        if (s_.posto && !s_.loja) sql += QStringLiteral(" AND p.[Exclusivo Posto] = 1");
        if (s_.loja && !s_.posto) sql += QStringLiteral(" AND p.[Exclusivo Loja] = 1");
        // This looks at the general stock, not at the chosen sub-stock.
        if (!s_.semEstoque) sql += QStringLiteral(" AND e.Quantidade > 0");
        // EXISTS keeps a product to a single row even if it is registered more than once at the
        // location; a join would repeat it.
        if (s_.localizacao != 0) {
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ProdutoLocalizacao l WHERE l.Empresa = e.Empresa"
                                  " AND l.[Codigo da Localizacao] = ? AND l.[Codigo do Produto] = p.Codigo)");
            p.push_back(s_.localizacao);
        }
        // emite() starts a group whenever the code changes from one row to the next, so the rows
        // must come sorted by group first, or titles would be repeated. Groups therefore follow
        // their code, not their name.
        sql += QStringLiteral(" ORDER BY p.[Codigo do Grupo], p.Nome");
        return gConexao->AbreRecordset(sql, p);
    }

    // Opens the first page; later pages are started by the break in emite(), which calls
    // cabecalho() itself.
    void pagina()
    {
        roteiro_.iniciaPagina();
        cabecalho();
    }

    void cabecalho()
    {
        roteiro_.diretiva(QStringLiteral("@@Printer.Print   "));
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        roteiro_.cabecalho(kvt::shell::Regua(137));
        roteiro_.negrito(true);
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(137))
                               .escreve(3, gNomeEmpresa.trimmed(), 40)
                               .escreve(125, QStringLiteral("Página: "))
                               .escreve(133, Format(roteiro_.pagina(), QStringLiteral("000"))));
        roteiro_.negrito(false);
        // The city is placed so that it ends at column 123, whatever its length, right before the
        // comma at 124 and the date at 126.
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(137))
                               .escreve(1, QStringLiteral("| INVENTÁRIO DE PRODUTOS"))
                               .escreve(60, QStringLiteral("GRUPO.: "))
                               .escreve(68, s_.textoGrupo, 30)
                               .direita(123, gCidadeEmpresa.trimmed())
                               .escreve(124, QStringLiteral(", "))
                               .escreve(126, Format(s_.emissao, QStringLiteral("dd/mm/yyyy"))));
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(137))
                               .escreve(1, QStringLiteral("| ESTOQUE.: "))
                               .escreve(13, s_.textoEstoque, 30)
                               .escreve(55, QStringLiteral("LOCALIZAÇÃO: "))
                               .escreve(68, s_.textoLocalizacao, 30));
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        const QString preco = s_.custo ? QStringLiteral("CUSTO") : QStringLiteral("VENDA");
        roteiro_.cabecalho(QStringLiteral(
            "+-----------+----------------------------------------------+---------+-----------------+-----------------------------------------+------+"));
        roteiro_.cabecalho(QStringLiteral(
            "|  CODIGO   |                                              |         |                 |           V  A  L  O  R  E  S           |      |"));
        roteiro_.cabecalho(QStringLiteral(
            "|    DO     |   DISCRIMINAÇÃO DOS PRODUTOS                 | UNIDADE |    QUANTIDADE   +--------------------+--------------------+      |"));
        // CUSTO and VENDA both have five letters and exactly cover the five underscores at columns
        // 101 and 122. A longer word would run into the blanks and the border after them.
        roteiro_.cabecalho(LinhaModelo(QStringLiteral(
                                           "|  PRODUTO  |                                              |         |    EM ESTOQUE   |   PREÇO DE _____   |   PREÇO DE _____   |      |"))
                               .escreve(101, preco)
                               .escreve(122, preco));
        roteiro_.cabecalho(QStringLiteral(
            "|           |                                              |         |                 |      UNITÁRIO      |       TOTAL        |      |"));
    }

    // A reference, not a copy: the selection must outlive this object. GeraRelatorio keeps it in a
    // local variable while emite() runs.
    const SelecaoInventario& s_;
    kvt::shell::RoteiroTexto roteiro_;
};

// The parent given here owns the check box, as usual in Qt, so nobody deletes it by hand.
QCheckBox* marcaInv(QWidget* pai, const char* nome, const char* texto)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

}  // namespace

lst_inventario_produto::lst_inventario_produto(QWidget* parent)
    : RelatorioComDatas(kTelaInventario, QStringLiteral("Emissão do Inventário de Produtos"), false, parent)
{
    setAuditoriaAbertura(false);
    chkExclusivoPosto = marcaInv(frm_dados, "chkExclusivoPosto", "Exclusivo do Posto");
    chkExclusivoLoja = marcaInv(frm_dados, "chkExclusivoLoja", "Exclusivo da Loja");
    // The row count is read once before either box is added, since adding the first one would
    // change it.
    const int l = grade()->rowCount();
    grade()->addWidget(chkExclusivoPosto, l, 1, Qt::AlignLeft);
    grade()->addWidget(chkExclusivoLoja, l + 1, 1, Qt::AlignLeft);
    auto lista = [this](const char* nome) { return ListaNomeada(frm_dados, nome); };
    cbo_grupo = lista("cbo_grupo");
    cbo_produto = lista("cbo_produto");
    cboTipoEstoque = lista("cboTipoEstoque");
    cboLocalizacao = lista("cboLocalizacao");
    cbo_preco = lista("cbo_preco");
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    linha(QStringLiteral("&Produto"), cbo_produto);
    linha(QStringLiteral("&Tipo de Estoque"), cboTipoEstoque);
    linha(QStringLiteral("&Localização"), cboLocalizacao);
    linha(QStringLiteral("&Tipo de Preço"), cbo_preco);
    chk_quantidade = marcaInv(frm_dados, "chk_quantidade", "Imprimir &Quantidade");
    chkImprimeEstoqueZerado = marcaInv(frm_dados, "chkImprimeEstoqueZerado", "Imprime produtos sem estoque");
    chk_linha_separadora = marcaInv(frm_dados, "chk_linha_separadora", "Imprime linha separadora");
    // Counted afresh so that these boxes go below the lists added in between.
    const int m = grade()->rowCount();
    grade()->addWidget(chk_quantidade, m, 1, Qt::AlignLeft);
    grade()->addWidget(chkImprimeEstoqueZerado, m + 1, 1, Qt::AlignLeft);
    grade()->addWidget(chk_linha_separadora, m + 2, 1, Qt::AlignLeft);
    EncheListaComTodos(cbo_grupo, QStringLiteral("Todos os Grupos"), QStringLiteral("SELECT Codigo, Nome FROM Grupo ORDER BY Nome, Codigo"));
    EncheListaComTodos(cbo_produto, QStringLiteral("Todos os Produtos"), QStringLiteral("SELECT Codigo, Nome FROM Produto ORDER BY Nome, Codigo"));
    EncheListaComTodos(cboTipoEstoque, QStringLiteral("Geral"), QStringLiteral("SELECT Codigo, Nome FROM TipoSubEstoque ORDER BY Nome, Codigo"));
    EncheListaComTodos(cboLocalizacao, QStringLiteral("Todas as Localizações"),
                       QStringLiteral("SELECT Codigo, Nome FROM LocalizacaoProduto ORDER BY Nome, Codigo"));
    // These codes are tested in GeraRelatorio, where 1 means the cost price; Form_Activate relies
    // on the position, taking index 1 for "Venda".
    cbo_preco->addItem(QStringLiteral("Custo"), 1);
    cbo_preco->addItem(QStringLiteral("Venda"), 2);
    QWidget* ordem[] = {msk_data, chkExclusivoPosto, chkExclusivoLoja, cbo_grupo, cbo_produto, cboTipoEstoque,
                        cboLocalizacao, cbo_preco, chk_quantidade, cmd_imprimir};
    EnterEncadeado(eventos(), ordem);
    // This box stands outside the Enter sequence above, so it gets its own handler, which leads on
    // to the preview button.
    eventos().keyPress(chkImprimeEstoqueZerado, [this](int& k) {
        if (kvt::shell::TeclaEnter(k)) cmd_visualizar->setFocus();
    });
    eventos().activate([this] { Form_Activate(); }).click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
}

void lst_inventario_produto::Form_Activate()
{
    GravaAuditoria(1, kTelaInventario, kvt::shell::AuditoriaAbertura);
    // A valid issue date shows the form was filled before, so returning to it does not undo the
    // user's choices.
    if (dataEmissao().isValid()) return;
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    // A shop's company lists the shop's products by default.
    const bool loja = gNomeEmpresa.toUpper().contains(QStringLiteral("LOJA"));
    // The company's name decides, in capitals so that its case does not count: a name containing
    // "Loja" ticks the shop box and clears the station box, and another name does the reverse.
    chkExclusivoPosto->setChecked(!loja);
    chkExclusivoLoja->setChecked(loja);
    for (QComboBox* c : {cbo_grupo, cbo_produto, cboTipoEstoque, cboLocalizacao}) c->setCurrentIndex(0);
    cbo_preco->setCurrentIndex(1);
    chk_quantidade->setChecked(true);
    cmd_imprimir->setFocus();
}

void lst_inventario_produto::cmd_data_Click() { Calendario(msk_data, chkExclusivoPosto, chkExclusivoPosto, QString()); }

bool lst_inventario_produto::ValidaCampos()
{
    // This report shows the stock as it stands and has no date range, so the issue date is the one
    // date checked.
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Escolha o grupo."));
    if (cbo_produto->currentIndex() < 0) return Recusa(cbo_produto, QStringLiteral("Escolha o produto."));
    if (cbo_preco->currentIndex() < 0) return Recusa(cbo_preco, QStringLiteral("Escolha o tipo de preço."));
    if (cboTipoEstoque->currentIndex() < 0) return Recusa(cboTipoEstoque, QStringLiteral("Escolha o tipo de estoque."));
    // With neither box ticked the query would add no condition and list the same products as with
    // both ticked, so the choice is demanded here.
    if (!chkExclusivoPosto->isChecked() && !chkExclusivoLoja->isChecked())
        return Recusa(chkExclusivoPosto, QStringLiteral("Selecione produto a imprimir."));
    return true;
}

// Sair takes the focus after a preview as after a print.
QWidget* lst_inventario_produto::FocoDepois(bool, bool) { return cmd_sair; }

bool lst_inventario_produto::GeraRelatorio(bool imprimir)
{
    SelecaoInventario s;
    s.emissao = dataEmissao();
    s.posto = chkExclusivoPosto->isChecked();
    s.loja = chkExclusivoLoja->isChecked();
    s.grupo = CodigoDaLista(cbo_grupo);
    s.produto = CodigoDaLista(cbo_produto);
    s.subEstoque = CodigoDaLista(cboTipoEstoque);
    s.localizacao = CodigoDaLista(cboLocalizacao);
    s.custo = CodigoDaLista(cbo_preco) == 1;
    s.quantidades = chk_quantidade->isChecked();
    s.semEstoque = chkImprimeEstoqueZerado->isChecked();
    s.separador = chk_linha_separadora->isChecked();
    s.textoGrupo = cbo_grupo->currentText();
    s.textoEstoque = cboTipoEstoque->currentText();
    s.textoLocalizacao = cboLocalizacao->currentText();
    // The report object lives just for this statement, and s outlasts it. The result is false when
    // no product matched the filters.
    return RelatorioInventario(s).emite(imprimir);
}

}  // namespace kvt::stock

/*
 * Types, shows, alters and deletes the lines of Movimento_Lubrificante, found by company, date,
 * period, island, cash type, sub-stock, product and employee. Form_Activate starts the screen on
 * the company's last line or, when gString carries a CaixaPista request, in call mode, where
 * chamada_ gives the header. The typed fields become a LinhaOleo in LinhaDigitada, VerificaCampos
 * checks it and LancaVendaOleo posts it. The grid is then filled again from the header on the
 * screen, so the header has to be set before CarregaVendasCaixa runs. mov_ and atual_ hold the
 * current line, one for moving and one for posting, and temAtual_ tells whether there is one.
 */
#include "stock/movimento_oleo_diverso.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cAberturaCaixa.h"
#include "records/cConfiguracao.h"
#include "records/cEstoque.h"
#include "records/cFuncionario.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "shell/kvt_caixa_data.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/consulta_movimento_oleo.h"
#include "stock/copia_vendas_oleo.h"
#include "stock/linhas_estoque.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::Campo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

const QString kTelaOleo = QStringLiteral("movimento_oleo_diverso");
const QString kAtencao = QStringLiteral("Atenção!");
// Quantities and totals show two decimals, unit prices four; the price box is therefore read back
// with 4 decimals in LinhaDigitada and in the field rules, or the last two would be lost.
const QString kValorOleo = QStringLiteral("###,##0.00");
const QString kPrecoOleo = QStringLiteral("###,##0.0000");
// The limit itself is accepted: VerificaCampos refuses 1000,01 but takes 1000,00.
constexpr Currency kLimiteQuantidade = Currency(1000);

// No selection reads as 0, so a key built from the lists carries 0 for a field not chosen yet.
int valorDaLista(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }
// A value that is not in the list gives index -1 from findData, which leaves the list without a
// selection instead of keeping the former one.
void escolhe(QComboBox* lista, int valor) { lista->setCurrentIndex(lista->findData(valor)); }

// A company parameter read for company 1 (the parameters are kept there), `padrao` when missing.
bool parametroLogico(const QString& nome, bool padrao)
{
    cParametro p;
    return p.LocalizarCodigo(1, nome) ? p.ValorLogico : padrao;
}

// The companies exempt from the quantity limit: a list of company codes in the settings file.
bool empresaSemLimite()
{
    // Entries are trimmed and blank ones skipped, so "1, 3,,7" exempts companies 1, 3 and 7.
    const QString lista = LeIni(QStringLiteral("MOVIMENTO OLEO"), QStringLiteral("Empresas Sem Limite de Quantidade"), gArquivoIni);
    for (const QString& e : lista.split(u',', Qt::SkipEmptyParts))
        if (e.trimmed().toInt() == gEmpresa) return true;
    return false;
}

// One grid column: its title, its width counted in digits of the grid's font, and the alignment of
// its cells.
struct ColunaOleo {
    const char* titulo;
    int digitos;
    Qt::Alignment alinhamento;
};
constexpr Qt::Alignment kCentro = Qt::AlignCenter, kDireita = Qt::AlignRight | Qt::AlignVCenter,
                        kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
// The order is a contract: it must match the SELECT and the texts in CarregaVendasCaixa, and
// grid_oleo_Click reads the key back by column number (0 to 4, 9 and 10). A column moved here has
// to be moved there too.
const ColunaOleo kColunasOleo[] = {
    {"Data", 11, kCentro},      {"Per.", 4, kCentro},        {"Ilha", 4, kCentro},      {"Sub.", 5, kCentro},
    {"Func.", 5, kDireita},     {"Nome", 25, kEsquerda},     {"Produto", 22, kEsquerda}, {"Valor", 8, kDireita},
    {"Ordem Dig.", 6, kDireita}, {"Codigo Prod", 6, kDireita}, {"Tipo Mov.", 4, kDireita},
};

}  // namespace

// Creates the fields, lays them out, adds the grid and then ties the events to the methods. The
// company's lists are not filled here but in Form_Activate, because they depend on gEmpresa, which
// can change while the screen is open.
movimento_oleo_diverso::movimento_oleo_diverso(QWidget* parent) : TelaCadastro(kTelaOleo, parent)
{
    setWindowTitle(QStringLiteral("Movimento de Óleos/Filtros e Diversos"));
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    txtData = Campo(frmDados, "txtData");
    txtData->setMaxLength(10);
    auto lista = [this](const char* nome) {
        auto* c = new QComboBox(frmDados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbo_periodo = lista("cbo_periodo");
    cboIlha = lista("cboIlha");
    cboTipoSubEstoque = lista("cboTipoSubEstoque");
    cboTipoMovimento = lista("cboTipoMovimento");
    txt_funcionario = Campo(frmDados, "txt_funcionario");
    dtcboFuncionario = lista("dtcboFuncionario");
    txt_produto = Campo(frmDados, "txt_produto");
    dtcboProduto = lista("dtcboProduto");
    // These two lists accept typed text for searching; NoInsert keeps that text from becoming a
    // new item, which would have no code behind it.
    for (QComboBox* c : {dtcboFuncionario, dtcboProduto}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    cmdPesquisa = kvt::shell::Botao(frmDados, "cmdPesquisa", QStringLiteral("&Pesquisa"));
    txt_quantidade = Campo(frmDados, "txt_quantidade");
    txt_valor_unitario = Campo(frmDados, "txt_valor_unitario");
    txt_valor_total = Campo(frmDados, "txt_valor_total");
    for (QLineEdit* c : {txt_quantidade, txt_valor_unitario, txt_valor_total}) c->setAlignment(Qt::AlignRight);
    for (QLineEdit* c : {txt_funcionario, txt_produto}) c->setMaximumWidth(80);
    btnTransfereVendaECF = kvt::shell::Botao(frmDados, "btnTransfereVendaECF", QStringLiteral("&Transfere do ECF"));
    frmTotalNota = new QGroupBox(QStringLiteral("Total de Vendas do Caixa"), this);
    frmTotalNota->setObjectName(QStringLiteral("frmTotalNota"));
    lblTotalVenda = new QLabel(frmTotalNota);
    lblTotalVenda->setObjectName(QStringLiteral("lblTotalVenda"));
    lblTotalVenda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalVenda->setMinimumWidth(120);
    (new QVBoxLayout(frmTotalNota))->addWidget(lblTotalVenda);

    auto* g = new QGridLayout(frmDados);
    auto rotulo = [&](const QString& texto, QWidget* campo, int linha, int coluna, int largura = 1) {
        CampoRotulado(g, texto, campo, linha, coluna, largura);
    };
    rotulo(QStringLiteral("&Data do movimento"), txtData, 0, 0);
    rotulo(QStringLiteral("&Período"), cbo_periodo, 0, 2);
    rotulo(QStringLiteral("Número da &Ilha"), cboIlha, 0, 4);
    rotulo(QStringLiteral("&Tipo do SubEstoque"), cboTipoSubEstoque, 1, 0, 2);
    rotulo(QStringLiteral("&Tipo do Movimento"), cboTipoMovimento, 1, 3, 2);
    rotulo(QStringLiteral("&Funcionário"), txt_funcionario, 2, 0);
    g->addWidget(dtcboFuncionario, 2, 2, 1, 3);
    rotulo(QStringLiteral("P&roduto"), txt_produto, 3, 0);
    g->addWidget(dtcboProduto, 3, 2, 1, 3);
    g->addWidget(cmdPesquisa, 3, 5);
    rotulo(QStringLiteral("&Quantidade"), txt_quantidade, 4, 0);
    rotulo(QStringLiteral("Preço &unitário"), txt_valor_unitario, 4, 2);
    rotulo(QStringLiteral("Pr&eço total"), txt_valor_total, 4, 4);
    g->addWidget(btnTransfereVendaECF, 5, 0, 1, 2);

    grid_oleo = new QTableWidget(this);
    grid_oleo->setObjectName(QStringLiteral("grid_oleo"));
    grid_oleo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_oleo->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_oleo->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_oleo->verticalHeader()->hide();
    grid_oleo->setMinimumHeight(200);
    // The total stays legible while the fields are locked for browsing.
    auto* abaixo = new QHBoxLayout;
    abaixo->addStretch(1);
    abaixo->addWidget(frmTotalNota);
    areaCampos()->addWidget(frmDados);
    areaCampos()->addLayout(abaixo);
    areaCampos()->addWidget(grid_oleo);

    // The number is both the text and the item data, since escolhe and valorDaLista work on the
    // data.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    // Adding the first item selects it; the selection is removed so that a period has to be chosen
    // or set by the code.
    cbo_periodo->setCurrentIndex(-1);
    // Shown only while a new line is typed; its place is kept, so the screen never changes size.
    QSizePolicy politica = btnTransfereVendaECF->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    btnTransfereVendaECF->setSizePolicy(politica);
    btnTransfereVendaECF->setVisible(false);

    // The handlers that take an int& may change the key: setting it to 0 swallows it, as the Enter
    // handling below does.
    eventos()
        .activate([this] { Form_Activate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .gotFocus(txtData, [this] { txtData_GotFocus(); })
        .keyPress(txtData, [this](int& k) { txtData_KeyPress(k); })
        .lostFocus(txtData, [this] { txtData_LostFocus(); })
        .gotFocus(txt_funcionario, [this] { txt_funcionario_GotFocus(); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .lostFocus(dtcboFuncionario, [this] { dtcboFuncionario_LostFocus(); })
        .keyPress(txt_produto, [this](int& k) { txt_produto_KeyPress(k); })
        .lostFocus(txt_produto, [this] { txt_produto_LostFocus(); })
        .lostFocus(dtcboProduto, [this] { dtcboProduto_LostFocus(); })
        .click(cmdPesquisa, [this] { cmdPesquisa_Click(); })
        .gotFocus(txt_quantidade, [this] { txt_quantidade_GotFocus(); })
        .keyPress(txt_quantidade, [this](int& k) { txt_quantidade_KeyPress(k); })
        .lostFocus(txt_quantidade, [this] { txt_quantidade_LostFocus(); })
        .gotFocus(txt_valor_unitario, [this] { txt_valor_unitario_GotFocus(); })
        .keyPress(txt_valor_unitario, [this](int& k) { txt_valor_unitario_KeyPress(k); })
        .lostFocus(txt_valor_unitario, [this] { txt_valor_unitario_LostFocus(); })
        .gotFocus(txt_valor_total, [this] { txt_valor_total_GotFocus(); })
        .keyPress(txt_valor_total, [this](int& k) { txt_valor_total_KeyPress(k); })
        .lostFocus(txt_valor_total, [this] { txt_valor_total_LostFocus(); })
        .click(btnTransfereVendaECF, [this] { btnTransfereVendaECF_Click(); })
        .click(grid_oleo, [this] { grid_oleo_Click(); })
        .keyPress(grid_oleo, [this](int& k) { grid_oleo_KeyPress(k); })
        // In call mode Cancelar, after the base has run it, ends the call.
        .click(cmd_cancelar, [this] { cmd_cancelar_Fecha(); }, QStringLiteral("cmd_cancelar_Fecha"));
    // Each list keeps the order of the lists as Enter walks them.
    auto enter = [this](QWidget* de, QWidget* para) {
        // Enter (13) moves the focus on and is zeroed so that the list does not handle it as well;
        // other keys pass untouched.
        eventos().keyPress(de, [para](int& k) {
            if (k != 13) return;
            k = 0;
            para->setFocus();
        });
    };
    enter(cbo_periodo, cboIlha);
    enter(cboIlha, cboTipoSubEstoque);
    enter(cboTipoSubEstoque, cboTipoMovimento);
    enter(cboTipoMovimento, txt_funcionario);
    enter(dtcboFuncionario, txt_produto);
    enter(dtcboProduto, txt_quantidade);
}

// Refills the choice lists for the current company and leaves them without a selection. Whatever
// was selected is lost, so the header must be set after this call.
void movimento_oleo_diverso::CarregaListas()
{
    // Expects the code in column 0 and the name in column 1 of the query. The code becomes the
    // item data; with comCodigo it also goes in front of the name in the text.
    auto enche = [](QComboBox* c, const QString& sql, const kvt::db::Params& p, bool comCodigo) {
        c->clear();
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int r = 0; r < rs.count(); ++r)
            c->addItem(comCodigo ? rs.at(r, 0).toString() + u' ' + rs.at(r, 1).toString() : rs.at(r, 1).toString(),
                       rs.at(r, 0).toInt());
        c->setCurrentIndex(-1);
    };
    cboIlha->clear();
    // The islands are numbered from 1 to the configured quantity; without a configuration for the
    // company the list stays empty and VerificaCampos refuses the line for want of an island.
    cConfiguracao conf;
    if (conf.LocalizarCodigo(gEmpresa))
        for (int i = 1; i <= conf.QuantidadeIlhas; ++i) cboIlha->addItem(QString::number(i), i);
    cboIlha->setCurrentIndex(-1);
    enche(cboTipoSubEstoque, QStringLiteral("SELECT Codigo, Nome FROM TipoSubEstoque ORDER BY Codigo"), {}, true);
    enche(cboTipoMovimento, QStringLiteral("SELECT Codigo, Nome FROM TipoMovimentoCaixa ORDER BY Codigo"), {}, true);
    // Employees outside this filter are missing from the list, so showing an old line of theirs
    // fills the code box but leaves the list without a selection.
    enche(dtcboFuncionario,
          QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND Periodo < 5"
                         " ORDER BY Nome"),
          {gEmpresa}, false);
    // CONVENIENCIA lists the products marked for the shop, CUPOM FISCAL/CONVENIENCIA lists both
    // kinds, and any other value, a missing setting included, lists those marked for the
    // forecourt. The filter narrows the list only; ConfereProduto does not apply it to a typed
    // code.
    const QString venda = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Tipo de Venda"), gArquivoIni).trimmed().toUpper();
    QString filtro;
    if (venda == u"CONVENIENCIA") filtro = QStringLiteral(" AND [Exclusivo Loja] = 1");
    else if (venda != u"CUPOM FISCAL/CONVENIENCIA") filtro = QStringLiteral(" AND [Exclusivo Posto] = 1");
    enche(dtcboProduto, QStringLiteral("SELECT Codigo, Nome FROM Produto WHERE COALESCE(Inativo, 0) = 0") + filtro +
                            QStringLiteral(" ORDER BY Nome"),
          {}, false);
}

// Runs at each activation but does its work on the first one, after a change of company or when a
// new CaixaPista request waits in gString. It reads the parameters and lists first, because both
// ways of starting depend on them.
void movimento_oleo_diverso::Form_Activate()
{
    // Back from another screen: what is being typed stays, unless the company changed.
    if (empresaAtivada_ == gEmpresa && !gString.startsWith(QStringLiteral("CaixaPista|@|"))) return;
    empresaAtivada_ = gEmpresa;
    caixaIndividual_ = parametroLogico(QStringLiteral("CAIXA DE PISTA INDIVIDUAL"), false);
    priorizaSeguranca_ = parametroLogico(QStringLiteral("Prioriza Segurança"), true);
    cConfiguracao conf;
    // A missing or zero quantity of periods counts as 1, so that BuscaProximoCaixa moves on to the
    // next day after each period.
    periodosDia_ = conf.LocalizarCodigo(gEmpresa) && conf.QuantidadePeriodos > 0 ? conf.QuantidadePeriodos : 1;
    CarregaListas();
    // A header kept from the former company or call must not survive into the new start, so
    // LimpaCampos is allowed to clear it again.
    manterCabecalho_ = false;
    if (RetiraGString(1) == u"CaixaPista") {
        IniciaChamadaCaixaPista();
        return;
    }
    // Opened on its own: no call, with the defaults for cash type and origin that GravaRegistro
    // and ExcluiRegistro hand to the posting, under the logged user.
    modoChamada_ = 0;
    tipoMovimentoCaixa_ = 2;
    origem_ = 1;
    usuarioChamada_ = gUsuario;
    // A line being typed is left on the screen rather than replaced by the last one.
    if (editando()) return;
    if (LocalizaRegistro(Movimento::Ultimo)) registroCarregado(true);
    else {
        // With no line to show, the fields are emptied first; the empty date then makes
        // CarregaVendasCaixa list by company alone.
        LimpaCampos();
        registroCarregado(false);
        CarregaVendasCaixa();
    }
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

// Reads the request from gString by field number: 2 the mode, 3 the date, 4 the period, 5 the cash
// type, 6 the island, 7 the sub-stock, 8 the employee, 9 the origin and 10 the user. Adding goes
// straight to a new line; altering and deleting list the combination's sales and take the last
// one.
void movimento_oleo_diverso::IniciaChamadaCaixaPista()
{
    static const QMap<QString, int> modos{{QStringLiteral("Incluir"), 1}, {QStringLiteral("Alterar"), 2},
                                          {QStringLiteral("Excluir"), 3}};
    // 1 adds, 2 alters and 3 deletes; 0 is what the rest of the class reads as "not in a call".
    modoChamada_ = modos.value(RetiraGString(2), 0);
    chamada_ = {};
    chamada_.empresa = gEmpresa;
    chamada_.data = LeData(RetiraGString(3));
    chamada_.periodo = RetiraGString(4).toInt();
    tipoMovimentoCaixa_ = RetiraGString(5).toInt();
    chamada_.tipoMovimento = tipoMovimentoCaixa_;
    chamada_.ilha = RetiraGString(6).toInt();
    chamada_.subEstoque = RetiraGString(7).toInt();
    chamada_.funcionario = RetiraGString(8).toInt();
    origem_ = RetiraGString(9).toInt();
    usuarioChamada_ = RetiraGString(10).toInt();
    // Emptied once read, otherwise the next activation would find the CaixaPista prefix again and
    // restart the call over what is being typed.
    gString.clear();
    auto cabecalho = [this] {
        txtData->setText(Format(chamada_.data, QStringLiteral("dd/mm/yyyy")));
        escolhe(cbo_periodo, chamada_.periodo);
        escolhe(cboIlha, chamada_.ilha);
        escolhe(cboTipoSubEstoque, chamada_.subEstoque);
        escolhe(cboTipoMovimento, chamada_.tipoMovimento);
        txt_funcionario->setText(QString::number(chamada_.funcionario));
        escolhe(dtcboFuncionario, chamada_.funcionario);
    };
    // The header is not filled here: the click leads to HabilitaCampos, which writes it from
    // chamada_ after the fields were cleared.
    if (modoChamada_ == 1) {
        // click() does nothing on a disabled button, so it is enabled first.
        cmd_novo->setEnabled(true);
        cmd_novo->click();
        return;
    }
    // The header goes in before the query, as CarregaVendasCaixa takes its filter from these
    // fields.
    cabecalho();
    CarregaVendasCaixa();
    // The grid has one blank row after the sales: three sales give rowCount 4 and last index 2,
    // while none gives rowCount 1 and index -1, which the test below catches.
    const int ultima = grid_oleo->rowCount() - 2;
    if (ultima < 0 || grid_oleo->item(ultima, 0) == nullptr || grid_oleo->item(ultima, 0)->text().isEmpty()) {
        ui::MsgBox(modoChamada_ == 2 ? QStringLiteral("Não existe venda a ser alterada!")
                                     : QStringLiteral("Não existe venda a ser excluída!"),
                   ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        // A call with nothing to alter or delete has no use for the screen, so it closes itself
        // after the message.
        kvt::shell::EventWiring::of(this)->unloadMe();
        return;
    }
    grid_oleo->setCurrentCell(ultima, 0);
    // Loads the selected sale as if the user had clicked it, so atual_ is set before Alterar or
    // Excluir can be used.
    grid_oleo_Click();
    if (modoChamada_ == 2) grid_oleo->setFocus();
    else cmd_excluir->setFocus();
}

// Empties the grid down to one blank row and builds the header again, since clear() also removes
// the header items.
void movimento_oleo_diverso::LimpaGrid()
{
    grid_oleo->clear();
    grid_oleo->setColumnCount(static_cast<int>(std::size(kColunasOleo)));
    grid_oleo->setRowCount(1);
    const QFontMetrics fm(grid_oleo->font());
    for (int c = 0; c < grid_oleo->columnCount(); ++c) {
        auto* h = new QTableWidgetItem(QString::fromUtf8(kColunasOleo[c].titulo));
        grid_oleo->setHorizontalHeaderItem(c, h);
        // The wider of the column's digits and its title, plus 12 pixels of margin: "Ordem Dig."
        // is given 6 digits but is not cut when its title is wider than that.
        grid_oleo->setColumnWidth(c, std::max(fm.horizontalAdvance(QString(kColunasOleo[c].digitos, u'0')),
                                              fm.horizontalAdvance(h->text())) + 12);
    }
}

// Lists the sales of the combination in the header, with their total, and makes the last one
// current. Without a valid date the filter falls away and the list covers the whole company. The
// LEFT JOINs keep a sale on the list, and in the total, even when its employee or product is not
// found.
void movimento_oleo_diverso::CarregaVendasCaixa()
{
    LimpaGrid();
    QString sql = QStringLiteral(
        "SELECT m.Data, m.Periodo, m.[Numero da Ilha], m.[Codigo do Tipo do SubEstoque], m.[Codigo do Funcionario],"
        " f.Nome, p.Nome, m.[Valor Total], m.[Ordem da Digitacao], m.[Codigo do Produto2], m.[Tipo do Movimento]"
        " FROM (Movimento_Lubrificante m LEFT JOIN Funcionario f ON f.Empresa = m.Empresa AND f.Codigo = m.[Codigo do Funcionario])"
        " LEFT JOIN Produto p ON p.Codigo = m.[Codigo do Produto2] WHERE m.Empresa = ?");
    kvt::db::Params p{gEmpresa};
    const QDate data = kvt::shell::DataDaCaixa(txtData);
    if (data.isValid()) {
        sql += QStringLiteral(" AND m.Data = ? AND m.Periodo = ? AND m.[Numero da Ilha] = ? AND m.[Codigo do Tipo do SubEstoque] = ?"
                              " AND m.[Tipo do Movimento] = ?");
        // The values must follow the order of the question marks just added; a list without a
        // selection sends 0.
        p.insert(p.end(), {data, valorDaLista(cbo_periodo), valorDaLista(cboIlha), valorDaLista(cboTipoSubEstoque), valorDaLista(cboTipoMovimento)});
        // With individual forecourt cash the combination is one attendant's: the call's, or the
        // attendant of the line being typed or shown.
        if (caixaIndividual_) {
            // One more condition and one more value, added together so that the placeholders and
            // the parameters stay in step.
            sql += QStringLiteral(" AND m.[Codigo do Funcionario] = ?");
            p.insert(p.end(), {(modoChamada_ ? chamada_.funcionario : valorDaLista(dtcboFuncionario))});
        }
    }
    sql += QStringLiteral(" ORDER BY m.[Codigo do Produto2]");
    const auto rs = gConexao->AbreRecordset(sql, p);
    Currency total;
    // One row more than the sales found: IniciaChamadaCaixaPista counts on this blank last row,
    // and grid_oleo_Click ignores a click on it.
    grid_oleo->setRowCount(rs.count() + 1);
    for (int r = 0; r < rs.count(); ++r) {
        // One text per grid column, in the order of kColunasOleo; the loop below uses the column
        // count as its limit, so a column added there needs its text here.
        const QString textos[] = {
            Format(rs.at(r, 0).toDate(), QStringLiteral("dd/mm/yyyy")), rs.at(r, 1).toString(), rs.at(r, 2).toString(),
            rs.at(r, 3).toString(), rs.at(r, 4).toString(), rs.at(r, 5).toString(), rs.at(r, 6).toString(),
            Format(rs.at(r, 7).toCurrency(), kValorOleo), rs.at(r, 8).toString(), rs.at(r, 9).toString(),
            rs.at(r, 10).toString()};
        for (int c = 0; c < grid_oleo->columnCount(); ++c) {
            auto* it = new QTableWidgetItem(textos[c]);
            it->setTextAlignment(kColunasOleo[c].alinhamento);
            grid_oleo->setItem(r, c, it);
        }
        // Added up from the stored amounts, not from the formatted texts, so the display format
        // does not affect the sum.
        total = total + rs.at(r, 7).toCurrency();
    }
    lblTotalVenda->setText(Format(total, kValorOleo));
    if (rs.count() > 0) grid_oleo->setCurrentCell(rs.count() - 1, 0);
}

// Clears the product part, and the header too unless manterCabecalho_ is set. GravaRegistro sets
// that after adding a line, so that the next product goes into the same combination without typing
// the header again.
void movimento_oleo_diverso::LimpaCampos()
{
    for (QLineEdit* c : {txt_produto, txt_quantidade, txt_valor_unitario, txt_valor_total}) c->clear();
    dtcboProduto->setCurrentIndex(-1);
    dtcboProduto->setEditText(QString());
    if (manterCabecalho_) return;
    txtData->clear();
    for (QComboBox* c : {cbo_periodo, cboIlha, cboTipoSubEstoque, cboTipoMovimento}) c->setCurrentIndex(-1);
    txt_funcionario->clear();
    dtcboFuncionario->setCurrentIndex(-1);
    dtcboFuncionario->setEditText(QString());
}

// Copies atual_ to the fields, locks them and lists the sales around it. Does nothing while there
// is no current line.
void movimento_oleo_diverso::MostraRegistro()
{
    if (!temAtual_) return;
    const LinhaOleo& x = atual_;
    txtData->setText(Format(x.data, QStringLiteral("dd/mm/yyyy")));
    escolhe(cbo_periodo, x.periodo);
    escolhe(cboIlha, x.ilha);
    escolhe(cboTipoSubEstoque, x.subEstoque);
    escolhe(cboTipoMovimento, x.tipoMovimento);
    txt_funcionario->setText(QString::number(x.funcionario));
    escolhe(dtcboFuncionario, x.funcionario);
    txt_produto->setText(QString::number(x.produto));
    escolhe(dtcboProduto, x.produto);
    txt_valor_unitario->setText(Format(x.valorVenda, kPrecoOleo));
    txt_quantidade->setText(Format(x.quantidade, kValorOleo));
    txt_valor_total->setText(Format(x.valorTotal, kValorOleo));
    // The cost has no field on the screen; it is kept here so that LinhaDigitada gives the same
    // cost back when the line is altered without changing its product.
    custoUnitario_ = x.valorCusto;
    frmDados->setEnabled(false);
    // Placed after the header fields because the query reads them; earlier it would list the
    // previous line's combination.
    CarregaVendasCaixa();
    // A line saved: the next one is typed at once, in the same combination.
    NovoEmSeguida(novoEmSeguida_, this, cmd_novo);
}

// Opens or locks the fields and, when opening, chooses where typing starts: the quantity when
// altering, the product when the header is already known from the line before or from the call,
// and the employee or the date otherwise.
void movimento_oleo_diverso::HabilitaCampos(bool habilita, bool novo)
{
    frmDados->setEnabled(habilita);
    btnTransfereVendaECF->setVisible(habilita && novo);
    btnTransfereVendaECF->setEnabled(habilita && novo);
    // In call mode date, period and island are the call's.
    for (QWidget* w : {static_cast<QWidget*>(txtData), static_cast<QWidget*>(cbo_periodo), static_cast<QWidget*>(cboIlha)})
        w->setEnabled(modoChamada_ == 0);
    if (!habilita) return;
    if (!novo) {
        txt_quantidade->setFocus();
        return;
    }
    // Tested before the call mode: after the first line of a call the kept header is still on the
    // screen and needs no refilling.
    if (manterCabecalho_) {
        txt_produto->setFocus();
        return;
    }
    // The fields have been emptied for the new line, so the call's header is written again;
    // sub-stock, cash type and employee stay open to change.
    if (modoChamada_) {
        txtData->setText(Format(chamada_.data, QStringLiteral("dd/mm/yyyy")));
        escolhe(cbo_periodo, chamada_.periodo);
        escolhe(cboIlha, chamada_.ilha);
        escolhe(cboTipoSubEstoque, chamada_.subEstoque);
        escolhe(cboTipoMovimento, chamada_.tipoMovimento);
        txt_funcionario->setText(QString::number(chamada_.funcionario));
        escolhe(dtcboFuncionario, chamada_.funcionario);
        txt_produto->setFocus();
        return;
    }
    // When a last movement was found, date and period are proposed and typing starts at the
    // employee; otherwise the date is just a guess and gets the focus.
    if (BuscaProximoCaixa()) txt_funcionario->setFocus();
    else txtData->setFocus();
}

// Proposes the period after the company's last line. With 3 periods a day, a last line in period 2
// of 10/05 proposes period 3 of 10/05, and one in period 3 proposes period 1 of 11/05. Returns
// false when the company has no line yet.
bool movimento_oleo_diverso::BuscaProximoCaixa()
{
    cMovimentoLubrificante m;
    const bool achou = m.LocalizarUltimo(gEmpresa);
    if (achou) {
        // The comparison is >= so that a line whose period is above the configured quantity also
        // leads to the next day.
        const bool ultimoDoDia = m.Periodo >= periodosDia_;
        txtData->setText(Format(ultimoDoDia ? m.Data.addDays(1) : m.Data, QStringLiteral("dd/mm/yyyy")));
        escolhe(cbo_periodo, ultimoDoDia ? 1 : m.Periodo + 1);
    } else {
        // Without earlier movement the proposal is period 1 of the day before gDataDef.
        txtData->setText(Format(gDataDef.addDays(-1), QStringLiteral("dd/mm/yyyy")));
        escolhe(cbo_periodo, 1);
    }
    // The other lists start on their first item, or on none when the list is empty.
    for (QComboBox* c : {cboIlha, cboTipoSubEstoque, cboTipoMovimento}) c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    return achou;
}

// Loads the line with the given key as the current one. The search runs on a local record and the
// members change only on success, so a failed search leaves the current line as it was.
bool movimento_oleo_diverso::Localiza(const LinhaOleo& k)
{
    cMovimentoLubrificante m;
    if (!m.LocalizarCodigo(k.empresa, k.data, k.periodo, k.ilha, k.tipoMovimento, k.subEstoque, k.produto, k.funcionario))
        return false;
    mov_ = m;
    atual_ = LinhaOleo::de(m);
    temAtual_ = true;
    return true;
}

// The same search as Localiza without touching the current line, for testing a key while another
// line is being typed.
bool movimento_oleo_diverso::ExisteLinha(const LinhaOleo& k) const
{
    cMovimentoLubrificante m;
    return m.LocalizarCodigo(k.empresa, k.data, k.periodo, k.ilha, k.tipoMovimento, k.subEstoque, k.produto, k.funcionario);
}

// Builds a line from the screen. Employee and product come from the lists, not from the code
// boxes, so a code typed but refused does not get in. A number that cannot be read becomes 0,
// which VerificaCampos then refuses.
LinhaOleo movimento_oleo_diverso::LinhaDigitada() const
{
    LinhaOleo x;
    x.empresa = gEmpresa;
    x.data = kvt::shell::DataDaCaixa(txtData);
    x.periodo = valorDaLista(cbo_periodo);
    x.ilha = valorDaLista(cboIlha);
    x.subEstoque = valorDaLista(cboTipoSubEstoque);
    x.tipoMovimento = valorDaLista(cboTipoMovimento);
    x.funcionario = valorDaLista(dtcboFuncionario);
    x.produto = valorDaLista(dtcboProduto);
    x.quantidade = kvt::shell::ValorDaCaixa(txt_quantidade).value_or(Currency());
    x.valorVenda = kvt::shell::ValorDaCaixa(txt_valor_unitario, 4).value_or(Currency());
    x.valorTotal = kvt::shell::ValorDaCaixa(txt_valor_total).value_or(Currency());
    // Set by ConfereProduto for a product just chosen, or by MostraRegistro for the line shown.
    x.valorCusto = custoUnitario_;
    // The typing order is carried over from the current line, if there is one; it is not on the
    // screen as a field.
    x.ordem = temAtual_ ? atual_.ordem : 0;
    return x;
}

// Moves to the first, previous, next or last line, with a message and a change of focus to the
// button that still leads somewhere. Previous and next start from the position held in mov_ and
// need a current line.
bool movimento_oleo_diverso::LocalizaRegistro(Movimento movimento)
{
    // Works on a copy: reaching the start or the end of the data must not lose the position in
    // mov_.
    cMovimentoLubrificante m = mov_;
    bool achou = false;
    switch (movimento) {
    case Movimento::Primeiro:
        achou = m.LocalizarPrimeiro(gEmpresa);
        if (!achou) ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbOKOnly, QStringLiteral("Erro de Verificação!"));
        else cmd_proximo->setFocus();
        break;
    case Movimento::Anterior:
        achou = temAtual_ && m.LocalizarAnterior();
        if (!achou) {
            ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbOKOnly, kAtencao);
            cmd_proximo->setFocus();
        }
        break;
    case Movimento::Proximo:
        achou = temAtual_ && m.LocalizarProximo();
        if (!achou) {
            ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbOKOnly, kAtencao);
            cmd_anterior->setFocus();
        }
        break;
    case Movimento::Ultimo:
        achou = m.LocalizarUltimo(gEmpresa);
        // Here the message waits for a visible screen that had a line; opening the screen on an
        // empty company stays silent.
        if (achou) cmd_anterior->setFocus();
        else if (isVisible() && temAtual_)
            ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbOKOnly, QStringLiteral("Erro de Verificação!"));
        break;
    }
    if (!achou) return false;
    // Record and line are replaced together, so that the next move and the next posting refer to
    // the same sale.
    mov_ = m;
    atual_ = LinhaOleo::de(m);
    temAtual_ = true;
    return true;
}

// Tells whether the line shown may be altered or deleted. Users of level 5 are held to their
// ranges of company, date and period; other levels pass. A call to alter or delete gives a refused
// user a second chance through the cash opening.
bool movimento_oleo_diverso::RegistroAlteravel() const
{
    bool pode = true;
    // The period is compared as text because its limits are texts; with the single-digit periods 1
    // to 4 this gives the same order as comparing numbers.
    if (gNivelAcessoUsuario == 5 && temAtual_)
        pode = atual_.empresa >= gEmpresaInicial && atual_.empresa <= gEmpresaFinal && atual_.data >= gDataInicial &&
               atual_.data <= gDataFinal && QString::number(atual_.periodo) >= gPeriodoInicial &&
               QString::number(atual_.periodo) <= gPeriodoFinal;
    if (!pode && modoChamada_ >= 2) {
        // The attendant's cash of the call still open.
        cAberturaCaixa a;
        // Accepted when the opening for this date, period, island, cash type and employee is found
        // and has no closing date.
        pode = a.LocalizarCodigo(gEmpresa, chamada_.data, QStringLiteral("NF"), chamada_.periodo, chamada_.ilha,
                                 chamada_.tipoMovimento, chamada_.funcionario) &&
               !a.DataFechamento.isValid();
    }
    return pode;
}

void movimento_oleo_diverso::AjustaBotoes()
{
    // Applies to calls that alter or delete, and only while browsing; during typing the buttons
    // are left as the base set them.
    if (modoChamada_ < 2 || estado() != Estado::Navegando) return;
    // A call to alter offers only Alterar, a call to delete only Excluir; no lookup, no moves.
    cmd_pesquisa->setEnabled(false);
    (modoChamada_ == 2 ? cmd_excluir : cmd_alterar)->setEnabled(false);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setVisible(false);
}

bool movimento_oleo_diverso::NovoPermitido() const
{
    // The typing clerks (level 5) add lines only through the cash program's call.
    if (modoChamada_ != 0) return modoChamada_ == 1;
    return gNivelAcessoUsuario != 5;
}

// Called when an alteration would move the line onto a product already sold in the same
// combination. Besides the message it cancels the alteration, so the stored line stays as it was.
void movimento_oleo_diverso::RecusaProdutoNaAlteracao(const QString& nome)
{
    ui::MsgBox(QStringLiteral("O produto ") + nome + QStringLiteral("\nJá tem venda neste caixa.\nPor este motivo esta alteração não será aceita.\nSe o produto estiver errado, deverá ser excluído."),
               ui::vbInformation, QStringLiteral("Atenção! Procedimento não aceito."));
    txt_produto->clear();
    cmd_cancelar->click();
}

// Checks a product code and, if accepted, fills in the list, cost and price and sends the focus to
// the quantity. Each refusal shows its message and returns false. Both the code box and the list
// come through here, so the two ways of choosing follow the same rules.
bool movimento_oleo_diverso::ConfereProduto(int codigo)
{
    cProduto p;
    if (!p.LocalizarCodigo(codigo)) {
        ui::MsgBox(QStringLiteral("Produto não cadastrado."), ui::vbInformation, kAtencao);
        txt_produto->setFocus();
        return false;
    }
    if (p.Inativo) {
        ui::MsgBox(QStringLiteral("O produto ") + p.Nome.trimmed() + QStringLiteral(" está inativo."), ui::vbInformation,
                   QStringLiteral("Produto Inativo!"));
        txt_produto->setFocus();
        return false;
    }
    // Only when altering: the key typed so far, with the new product in it, must not belong to a
    // stored line. When adding, dtcboProduto_LostFocus and VerificaCampos make this test.
    if (estado() == Estado::Alterando) {
        LinhaOleo k = LinhaDigitada();
        k.produto = codigo;
        if (ExisteLinha(k)) {
            RecusaProdutoNaAlteracao(p.Nome.trimmed());
            return false;
        }
    }
    escolhe(dtcboProduto, codigo);
    // Kept aside for the posting, since the cost is not shown.
    custoUnitario_ = p.PrecoCusto;
    cEstoque e;
    // The product stays chosen but its price is emptied; VerificaCampos then refuses the line, and
    // dtcboProduto_LostFocus checks the product again because the price is blank.
    if (!e.LocalizarCodigo(gEmpresa, codigo)) {
        ui::MsgBox(QStringLiteral("Estoque não cadastrado."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        txt_valor_unitario->clear();
        txt_valor_unitario->setFocus();
        return false;
    }
    // The company's own price comes first and the product's general price stands in when that one
    // is zero: 0 in the stock record and 25,50 in the product shows 25,5000.
    txt_valor_unitario->setText(Format(e.PrecoVenda != Currency() ? e.PrecoVenda : p.PrecoVenda, kPrecoOleo));
    txt_quantidade->setFocus();
    return true;
}

bool movimento_oleo_diverso::ConfereFuncionario(int codigo)
{
    cFuncionario f;
    if (!f.LocalizarCodigo(gEmpresa, codigo)) {
        ui::MsgBox(QStringLiteral("Funcionário não cadastrado."), ui::vbInformation, kAtencao);
        txt_funcionario->setFocus();
        return false;
    }
    if (f.Situacao.trimmed() == u"I") {
        ui::MsgBox(QStringLiteral("O funcionário ") + f.Nome.trimmed() + QStringLiteral(" está inativo."), ui::vbInformation, kAtencao);
        txt_funcionario->setFocus();
        return false;
    }
    escolhe(dtcboFuncionario, codigo);
    txt_produto->setFocus();
    return true;
}

// --- Field rules -------------------------------------------------------------------------------

void movimento_oleo_diverso::txtData_GotFocus()
{
    kvt::shell::EntraNaCaixaData(txtData);
}

void movimento_oleo_diverso::txtData_KeyPress(int& k) { TeclaDoNumero(k, cbo_periodo); }

void movimento_oleo_diverso::txtData_LostFocus()
{
    kvt::shell::SaiDaCaixaData(txtData);
}

void movimento_oleo_diverso::txt_funcionario_GotFocus()
{
    // Emptied for quick retyping. The list keeps its selection, so leaving the box blank keeps the
    // employee already chosen.
    if (estado() == Estado::Incluindo) txt_funcionario->clear();
}

void movimento_oleo_diverso::txt_funcionario_KeyPress(int& k) { TeclaDoNumero(k, dtcboFuncionario); }

void movimento_oleo_diverso::txt_funcionario_LostFocus()
{
    if (!editando()) return;
    // Blank or non-numeric text gives 0 and is not checked; the list then decides.
    const int codigo = txt_funcionario->text().trimmed().toInt();
    if (codigo > 0) ConfereFuncionario(codigo);
}

void movimento_oleo_diverso::dtcboFuncionario_LostFocus()
{
    if (!editando() || dtcboFuncionario->currentIndex() < 0) return;
    const int codigo = valorDaLista(dtcboFuncionario);
    // The code box already agrees with the list, so the employee was handled there; checking again
    // would pull the focus to the product once more.
    if (txt_funcionario->text().trimmed().toInt() == codigo) return;
    txt_funcionario->setText(QString::number(codigo));
    ConfereFuncionario(codigo);
}

void movimento_oleo_diverso::txt_produto_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        dtcboProduto->setFocus();
    }
}

// Accepts either a code or the beginning of a name in the same box. Text with a letter goes to the
// product list; a number is checked as a code.
void movimento_oleo_diverso::txt_produto_LostFocus()
{
    if (!editando()) return;
    const QString texto = txt_produto->text().trimmed();
    if (ContemLetra(texto)) {
        // A name typed: the product list searches it.
        txt_produto->clear();
        dtcboProduto->setEditText(texto);
        // MatchStartsWith without the case flag ignores upper and lower case, so "oleo" finds a
        // name starting with "OLEO". With no match the text stays in the list for the user to
        // complete.
        const int i = dtcboProduto->findText(texto, Qt::MatchStartsWith);
        if (i >= 0) dtcboProduto->setCurrentIndex(i);
        dtcboProduto->setFocus();
        return;
    }
    const int codigo = texto.toInt();
    // An unchanged code is not checked again: when altering, that keeps the line's own price
    // instead of replacing it with today's, and keeps the line from being taken for a duplicate of
    // itself.
    if (codigo > 0 && codigo != valorDaLista(dtcboProduto)) ConfereProduto(codigo);
}

void movimento_oleo_diverso::dtcboProduto_LostFocus()
{
    if (!editando() || dtcboProduto->currentIndex() < 0) return;
    const int codigo = valorDaLista(dtcboProduto);
    // Same code and a price present means the product was already accepted; a blank price means it
    // was not, so the check runs again.
    if (txt_produto->text().trimmed().toInt() == codigo && !txt_valor_unitario->text().isEmpty()) return;
    txt_produto->setText(QString::number(codigo));
    // A new line must not repeat a product of the same combination. It is caught here, before
    // price and quantity are typed, and once more in VerificaCampos, because the header may change
    // afterwards.
    if (estado() == Estado::Incluindo) {
        LinhaOleo k = LinhaDigitada();
        k.produto = codigo;
        if (ExisteLinha(k)) {
            ui::MsgBox(QStringLiteral("Já existe movimento com este produto.\n\nMude o produto informado."), ui::vbInformation,
                       QStringLiteral("Duplicidade de Registro!"));
            txt_produto->clear();
            dtcboProduto->setFocus();
            return;
        }
    }
    ConfereProduto(codigo);
}

// Lets the user pick a product in the lookup screen, which answers through gString. A code found
// there follows the same path as a typed one.
void movimento_oleo_diverso::cmdPesquisa_Click()
{
    // gString is shared between screens, so its content is put aside and restored once the answer
    // has been read.
    const QString guardado = gString;
    gString.clear();
    if (QWidget* w = kvt::shell::CriaTela(QStringLiteral("consulta_produto"))) {
        if (auto* d = qobject_cast<QDialog*>(w)) ui::ShowModal(d);
        // The screen is owned here and deleted after it closes; its answer remains in gString.
        delete w;
    } else {
        gString.clear();
    }
    // Closing the lookup without a choice leaves gString empty, which gives code 0 and changes
    // nothing.
    const int codigo = RetiraGString(1).trimmed().toInt();
    gString = guardado;
    if (codigo > 0) {
        txt_produto->setText(QString::number(codigo));
        ConfereProduto(codigo);
    }
}

void movimento_oleo_diverso::txt_quantidade_GotFocus() { txt_quantidade->selectAll(); }
void movimento_oleo_diverso::txt_quantidade_KeyPress(int& k) { TeclaValor(k, cmd_ok); }

// Formats the quantity and works out the total from it. A quantity that cannot be read leaves both
// fields as they are; an unreadable price counts as 0 and so gives a total of 0.
void movimento_oleo_diverso::txt_quantidade_LostFocus()
{
    const auto q = kvt::shell::ValorDaCaixa(txt_quantidade);
    if (!q) return;
    txt_quantidade->setText(Format(*q, kValorOleo));
    const Currency preco = kvt::shell::ValorDaCaixa(txt_valor_unitario, 4).value_or(Currency());
    // Rounded to cents with halves away from zero: 1 unit at 1,2350 gives 1,235 and a total of
    // 1,24. A total typed by hand is replaced the next time the quantity field is left.
    txt_valor_total->setText(Format((preco * *q).round(2, kvt::Rounding::HalfAwayFromZero), kValorOleo));
}

// Decides on entering a price field whether the user may stay in it: users above level 2 are sent
// on to the next field while typing, the others get the text selected for overwriting.
void movimento_oleo_diverso::EntraPreco(QLineEdit* campo, QWidget* seguinte)
{
    // With security first, only the higher levels type prices.
    if (priorizaSeguranca_ && gNivelAcessoUsuario > 2 && editando()) seguinte->setFocus();
    else campo->selectAll();
}

void movimento_oleo_diverso::TeclaValor(int& k, QWidget* seguinte)
{
    if (k == 13) {
        k = 0;
        seguinte->setFocus();
        return;
    }
    // The point of the numeric keypad is taken as the decimal comma, before the filter sees the
    // key.
    if (k == '.') k = ',';
    FiltraTeclaDecimal(k);
}

void movimento_oleo_diverso::txt_valor_unitario_GotFocus() { EntraPreco(txt_valor_unitario, txt_quantidade); }
// Enter goes back to the quantity and not on to the total, because leaving the quantity is what
// recalculates the total with the new price.
void movimento_oleo_diverso::txt_valor_unitario_KeyPress(int& k) { TeclaValor(k, txt_quantidade); }

void movimento_oleo_diverso::txt_valor_unitario_LostFocus()
{
    // Text that cannot be read as a number stays as typed; VerificaCampos later treats it as a
    // missing price.
    if (const auto v = kvt::shell::ValorDaCaixa(txt_valor_unitario, 4)) txt_valor_unitario->setText(Format(*v, kPrecoOleo));
}

void movimento_oleo_diverso::txt_valor_total_GotFocus() { EntraPreco(txt_valor_total, cmd_ok); }
void movimento_oleo_diverso::txt_valor_total_KeyPress(int& k) { TeclaValor(k, cmd_ok); }

void movimento_oleo_diverso::txt_valor_total_LostFocus()
{
    if (const auto v = kvt::shell::ValorDaCaixa(txt_valor_total)) txt_valor_total->setText(Format(*v, kValorOleo));
}

// --- Saving ---------------------------------------------------------------------------------------

Verificacao movimento_oleo_diverso::VerificaCampos()
{
    // The tests run in the order of the screen and the first failure ends them, giving the
    // message, its title and the field to return to.
    const LinhaOleo x = LinhaDigitada();
    if (!x.data.isValid()) return {QStringLiteral("Informe a data."), kAtencao, txtData};
    if (cbo_periodo->currentIndex() < 0) return {QStringLiteral("Escolha o período."), kAtencao, cbo_periodo};
    if (cboIlha->currentIndex() < 0) return {QStringLiteral("Selecione uma Ilha."), kAtencao, cboIlha};
    if (cboTipoSubEstoque->currentIndex() < 0)
        return {QStringLiteral("Escolha um tipo de sub-estoque."), kAtencao, cboTipoSubEstoque};
    if (cboTipoMovimento->currentIndex() < 0)
        return {QStringLiteral("Escolha um tipo de movimento."), kAtencao, cboTipoMovimento};
    if (dtcboFuncionario->currentIndex() < 0) return {QStringLiteral("Escolha o funcionario."), kAtencao, dtcboFuncionario};
    if (dtcboProduto->currentIndex() < 0) return {QStringLiteral("Escolha o produto."), kAtencao, dtcboProduto};
    // Zero stands for blank or unreadable here, because LinhaDigitada turns both into 0.
    if (x.valorVenda <= Currency())
        return {QStringLiteral("Informe o valor unitário do produto."), kAtencao, txt_valor_unitario};
    if (x.quantidade <= Currency()) return {QStringLiteral("Informe a quantidade."), kAtencao, txt_quantidade};
    // The settings file is read only when the quantity is above the limit.
    if (x.quantidade > kLimiteQuantidade && !empresaSemLimite())
        return {QStringLiteral("Quantidade acima de 1.000 não será aceita."), kAtencao, txt_quantidade};
    if (x.valorTotal <= Currency()) return {QStringLiteral("Informe o valor total."), kAtencao, txt_valor_total};
    // Only when adding: an altered line finds its own key, so a changed product is tested in
    // ConfereProduto instead.
    if (estado() == Estado::Incluindo && ExisteLinha(x))
        return {QStringLiteral("O produto ") + dtcboProduto->currentText().trimmed() +
                    QStringLiteral("\nJá tem venda neste caixa.\nPor este motivo esta alteração não será aceita."),
                QStringLiteral("Atenção! Procedimento não aceito."), txt_produto};
    // In a call the date is locked and cannot take the focus, so Cancelar stands in for it.
    QWidget* campoData = txtData->isEnabled() ? static_cast<QWidget*>(txtData) : cmd_cancelar;
    if (!kvt::shell::LiberacaoDigitacao(x.data, QString::number(x.periodo), campoData, cbo_periodo))
        return Verificacao::recusa(nullptr);
    return Verificacao::ok();
}

// Posts the typed line through LancaVendaOleo and returns whether it was accepted. On refusal the
// current line stays untouched, and the messages wait in avisosGravacao_ for MostraFalhaGravacao.
bool movimento_oleo_diverso::GravaRegistro(bool novo)
{
    LancamentoOleo l;
    l.operacao = novo ? OperacaoOleo::Inclusao : OperacaoOleo::Alteracao;
    l.nova = LinhaDigitada();
    // The line as it was loaded goes along with the new one, so the posting receives both the old
    // and the new values.
    if (temAtual_) l.atual = atual_;
    l.tipoMovimentoCaixa = tipoMovimentoCaixa_;
    l.origem = origem_;
    // In a call the sale is recorded under the user the call named, not under the one logged in.
    l.codigoUsuario = modoChamada_ ? usuarioChamada_ : gUsuario;
    l.caixaIndividual = caixaIndividual_;
    l.chamada = modoChamada_ != 0;
    const ResultadoOleo r = LancaVendaOleo(l);
    avisosGravacao_ = r.avisos;
    recarregar_ = r.alteradaEmOutraEstacao;
    if (!r.ok) return false;
    atual_ = r.gravada;
    temAtual_ = true;
    // Reads the saved line again by its key so that mov_ stands on it too and the move buttons
    // continue from there.
    Localiza(atual_);
    if (novo) {
        // After an addition the header is kept and MostraRegistro is told to start the next line;
        // an alteration returns to browsing.
        manterCabecalho_ = true;
        novoEmSeguida_ = true;
    }
    return true;
}

// A line whose quantity or total is zero or negative is turned down without a question; otherwise
// the user is asked, with No as the default button.
bool movimento_oleo_diverso::ConfirmaExclusao()
{
    if (atual_.quantidade <= Currency() || atual_.valorTotal <= Currency()) return false;
    return ui::MsgBox(QStringLiteral("Deseja excluir este registro?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                      QStringLiteral("Exclusão de Registro!")) == ui::vbYes;
}

// Posts the deletion of the current line. The messages are joined, one per row, into ultimoErro_,
// which MensagemExclusaoRecusada hands out.
bool movimento_oleo_diverso::ExcluiRegistro()
{
    LancamentoOleo l;
    l.operacao = OperacaoOleo::Exclusao;
    l.atual = atual_;
    l.tipoMovimentoCaixa = tipoMovimentoCaixa_;
    l.origem = origem_;
    l.codigoUsuario = modoChamada_ ? usuarioChamada_ : gUsuario;
    l.caixaIndividual = caixaIndividual_;
    l.chamada = modoChamada_ != 0;
    const ResultadoOleo r = LancaVendaOleo(l);
    ultimoErro_.clear();
    for (const AvisoOleo& a : r.avisos) ultimoErro_ += (ultimoErro_.isEmpty() ? QString() : QStringLiteral("\n")) + a.texto;
    // The line was changed at another station: the screen shows its present state, so a second try
    // starts from current values.
    if (r.alteradaEmOutraEstacao) RecarregaAtual();
    return r.ok;
}

// Each message of the posting in its own box, with its own title (the integration missing, then
// the posting refused), once the transaction is undone.
bool movimento_oleo_diverso::MostraFalhaGravacao()
{
    // With no message from the posting this returns false, as nothing has been shown here.
    if (avisosGravacao_.empty()) return false;
    MostraAvisosOleo(avisosGravacao_);
    // The flag is read and reset in one step, so that a later failure does not reload because of
    // this one.
    if (std::exchange(recarregar_, false)) {
        RecarregaAtual();
        // What was typed rests on outdated values, so typing ends and the user starts over from
        // the line just read.
        cmd_cancelar_Click();
    }
    return true;
}

// Reads the current line again by its own key. If it is gone there is no current line any more,
// and temAtual_ goes to false so that moving and showing do not use the old values.
void movimento_oleo_diverso::RecarregaAtual()
{
    if (Localiza(atual_)) MostraRegistro();
    else {
        temAtual_ = false;
        LimpaCampos();
    }
}

QString movimento_oleo_diverso::MensagemExclusaoRecusada() const
{
    // The posting's own messages take precedence; the general text serves when it gave none.
    return ultimoErro_.isEmpty() ? QStringLiteral("Não foi possível excluir o registro!") : ultimoErro_;
}

// Chooses what to show after a deletion: the company's last line, not the neighbour of the deleted
// one. A call has done its work at this point, so the screen closes instead.
bool movimento_oleo_diverso::LocalizaDepoisDeExcluir()
{
    if (modoChamada_) {
        kvt::shell::EventWiring::of(this)->unloadMe();
        return false;
    }
    temAtual_ = false;
    cMovimentoLubrificante m;
    if (m.LocalizarUltimo(gEmpresa)) {
        mov_ = m;
        atual_ = LinhaOleo::de(m);
        temAtual_ = true;
        return true;
    }
    // No line is left: the header must go as well, and with the date empty the grid is listed by
    // company alone.
    manterCabecalho_ = false;
    LimpaCampos();
    CarregaVendasCaixa();
    return false;
}

// Opens the lookup and loads the line chosen there. gString carries the answer, so it is emptied
// before the lookup and again after reading; still empty on return means that nothing was chosen.
bool movimento_oleo_diverso::PesquisaRegistro()
{
    gString.clear();
    {
        // The inner block destroys the lookup before its answer is used.
        consulta_movimento_oleo consulta(this);
        ui::ShowModal(&consulta);
    }
    if (gString.isEmpty()) return false;
    LinhaOleo k;
    k.empresa = gEmpresa;
    k.data = LeData(RetiraGString(1));
    k.periodo = RetiraGString(2).toInt();
    k.ilha = RetiraGString(3).toInt();
    k.subEstoque = RetiraGString(4).toInt();
    k.produto = RetiraGString(5).toInt();
    // Field 7 of the answer is the employee; field 6 is not used for the key.
    k.funcionario = RetiraGString(7).toInt();
    // The lookup gives no cash type: the one of the line shown.
    k.tipoMovimento = atual_.tipoMovimento;
    gString.clear();
    if (!Localiza(k)) {
        ui::MsgBox(QStringLiteral("Não foi possível localizar o registro!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return false;
    }
    return true;
}

// --- The grid, the copy, the call's end -------------------------------------------------------

void movimento_oleo_diverso::grid_oleo_Click()
{
    // Clicks are ignored during typing, as loading another line would overwrite what is being
    // typed.
    if (editando()) return;
    const int r = grid_oleo->currentRow();
    auto celula = [this, r](int c) {
        const QTableWidgetItem* it = grid_oleo->item(r, c);
        return it ? it->text() : QString();
    };
    // Catches the blank last row and a grid without a current row.
    if (r < 0 || celula(0).isEmpty()) return;
    LinhaOleo k;
    k.empresa = gEmpresa;
    k.data = LeData(celula(0));
    k.periodo = celula(1).toInt();
    k.ilha = celula(2).toInt();
    k.subEstoque = celula(3).toInt();
    // The product's code sits in column 9, because column 6 shows its name.
    k.produto = celula(9).toInt();
    k.funcionario = celula(4).toInt();
    k.tipoMovimento = celula(10).toInt();
    if (!Localiza(k)) {
        ui::MsgBox(QStringLiteral("Não foi possível localizar o registro!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return;
    }
    const int linha = r;
    registroCarregado(true);
    // MostraRegistro fills the grid again and leaves its last row current, so the row number that
    // was clicked is put back.
    grid_oleo->setCurrentCell(linha, 0);
    if (cmd_alterar->isEnabled()) cmd_alterar->setFocus();
}

void movimento_oleo_diverso::grid_oleo_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    grid_oleo_Click();
}

// Copies the sales of the typed date and period from the fiscal printer's records or from the
// shop's, as the settings file says, after the user confirms. An invalid date does nothing.
// Afterwards typing is cancelled, whether or not the copy was made, and the company's last line
// becomes the current one.
void movimento_oleo_diverso::btnTransfereVendaECF_Click()
{
    const QDate data = kvt::shell::DataDaCaixa(txtData);
    if (!data.isValid()) return;
    const int periodo = valorDaLista(cbo_periodo);
    const bool loja = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Tipo de Venda"), gArquivoIni).trimmed().toUpper() ==
                      u"CONVENIENCIA";
    const QString fonte = loja ? QStringLiteral("de Conveniência") : QStringLiteral("do ECF");
    if (ui::MsgBox(QStringLiteral("Na empresa ") + gNomeEmpresa + QStringLiteral("\nSerá transferida a venda ") + fonte +
                       QStringLiteral(" na data ") + txtData->text() + QStringLiteral("\nDo período ") + cbo_periodo->currentText() +
                       QStringLiteral(".\n\nDeseja realmente fazer esta transferência?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   loja ? QStringLiteral("Transfere a Venda de Conveniência!") : QStringLiteral("Transfere a Venda do ECF!")) ==
        ui::vbYes) {
        // Messages are shown on success as well as on failure; the closing message appears only
        // when the copy succeeded.
        const ResultadoCopiaOleo r = CopiaVendasOleo(loja ? OrigemCopiaOleo::Conveniencia : OrigemCopiaOleo::Ecf, data, periodo);
        MostraAvisosOleo(r.avisos);
        if (r.ok)
            ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa +
                           (loja ? QStringLiteral("\nEstá com a venda de Conveniência transferida!")
                                 : QStringLiteral("\nEstá com a venda de ECF transferida!")),
                       ui::vbInformation, QStringLiteral("Transferência Concluida!"));
    }
    // The copy may have added lines, so the last one is looked up again before the cancel, which
    // then returns to it.
    cMovimentoLubrificante m;
    if (m.LocalizarUltimo(gEmpresa)) {
        mov_ = m;
        atual_ = LinhaOleo::de(m);
        temAtual_ = true;
    }
    // Released so that the header of the line being typed is not carried into the next one.
    manterCabecalho_ = false;
    cmd_cancelar->click();
}

void movimento_oleo_diverso::cmd_cancelar_Fecha()
{
    // Outside a call Cancelar just returns to browsing and the screen stays open.
    if (modoChamada_) kvt::shell::EventWiring::of(this)->unloadMe();
}

void movimento_oleo_diverso::Form_Unload(int& cancel)
{
    // The base handles the closing first; GravaRetornoFim then runs whatever value it left in
    // cancel.
    TelaCadastro::Form_Unload(cancel);
    GravaRetornoFim();
}

}  // namespace kvt::stock

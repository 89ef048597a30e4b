/*
 * Brings a shop sale into a fiscal coupon. A dialog lists the latest sales, one row per sale, and
 * hands the key of the chosen one back through the global gString, empty when none was chosen. The
 * import reads that sale's lines again by the key, and for each one writes a coupon line and its
 * item record in one transaction, fills the sale screen, prints the item and rebuilds the coupon
 * text. The coupon number has to be fetched before the first line is built. A line that cannot be
 * written is logged, told and skipped, and the import goes on with the next.
 */
#include "pos/venda_conveniencia.h"

#include "fiscal/kvt_fiscal.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pos/telas_venda.h"
#include "records/cAliquota.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <iterator>
#include <vector>

namespace kvt::pos {

using kvt::shell::EventWiring;
using kvt::ui::MsgBox;

namespace {
// Written after each field of the answer, the last one included; ImportaVendaConveniencia takes
// the fields out by position.
const QString kSeparador = QStringLiteral("|@|");
// The columns stand in the order of the query's fields, and the first four are the key that
// RetornaVenda hands back. "Caixa" shows the origin of the sale. Changing the order means changing
// the query, the filling loop and the import together.
constexpr kvt::shell::ColunaGrade kColunasUltimas[] = {
    {"Data", 1000, Qt::AlignHCenter},        {"Número Cupom", 800, Qt::AlignLeft}, {"Período", 800, Qt::AlignHCenter},
    {"Caixa", 700, Qt::AlignHCenter},        {"Valor da Venda", 1000, Qt::AlignRight}};
}  // namespace

void registraVendaConveniencia()
{
    kvt::shell::registraTela(QStringLiteral("ConsultaUltimasVendasConveniencia"),
                             [] { return new ConsultaUltimasVendasConveniencia(); });
}

// --- The list of recent shop sales ----------------------------------------------------------------

ConsultaUltimasVendasConveniencia::ConsultaUltimasVendasConveniencia(QWidget* parent)
    : QDialog(parent),
      txt_condicao(kvt::shell::Campo(this, "txt_condicao")),
      cmd_ok(kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"))),
      cmd_sair(kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"))),
      MSFlexGrid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("ConsultaUltimasVendasConveniencia"));
    setWindowTitle(QStringLiteral("Consulta Últimas Vendas da Conveniência"));
    MSFlexGrid->setObjectName(QStringLiteral("MSFlexGrid"));
    // The cells must stay as they were filled, because RetornaVenda reads the key of the sale back
    // from their text.
    MSFlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid->verticalHeader()->hide();
    MSFlexGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    kvt::shell::PreparaGrade(MSFlexGrid);
    auto* topo = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Quantidade de últimas vendas a serem mostradas"), this);
    rotulo->setBuddy(txt_condicao);
    topo->addWidget(rotulo);
    topo->addWidget(txt_condicao);
    topo->addStretch();
    topo->addWidget(cmd_ok);
    topo->addWidget(cmd_sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(MSFlexGrid, 1);
    resize(620, 380);

    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .lostFocus(txt_condicao, [this] { txt_condicao_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair)
        .dblClick(MSFlexGrid, [this] { MSFlexGrid_DblClick(); })
        .keyDown(MSFlexGrid, [this](int& k, int s) { MSFlexGrid_KeyDown(k, s); })
        .keyPress(MSFlexGrid, [this](int& k) { MSFlexGrid_KeyPress(k); });
}

void ConsultaUltimasVendasConveniencia::Form_Load()
{
    CentralizaForm(this);
    // Cleared at the start, so a window closed without a choice leaves the caller an empty answer.
    gString.clear();
}

void ConsultaUltimasVendasConveniencia::Form_Activate()
{
    // A window is activated again each time it regains the focus, for instance after a message
    // box. Without this flag the count would go back to 20 and the query would run again.
    if (ativada_) return;
    ativada_ = true;
    // Set before the search, which takes its row limit from this box.
    txt_condicao->setText(QStringLiteral("20"));
    BuscaUltimasVendas();
    txt_condicao->setFocus();
}

// Groups the company's uncancelled lines whose origin starts with "CON" into one row per date,
// number, period and origin. Three lines of 4, 5 and 1 in the same sale show as one row with a
// total of 10. The newest sales come first, and the count in the box limits the sales, not their
// lines.
void ConsultaUltimasVendasConveniencia::BuscaUltimasVendas()
{
    if (txt_condicao->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Informe a condição testada."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_condicao->setFocus();
        return;
    }
    // One grouped query, served by the index of the company's lines by date, number, period and origin.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Data, [Numero do Cupom], Periodo, [Origem da Venda], SUM([Valor Total]) AS Total"
                       "  FROM Movimento_Venda_Conveniencia"
                       " WHERE Empresa = ? AND [Origem da Venda] LIKE ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"
                       " GROUP BY Data, [Numero do Cupom], Periodo, [Origem da Venda]"
                       " ORDER BY Data DESC, [Numero do Cupom] DESC, Periodo DESC, [Origem da Venda] DESC LIMIT ?"),
        {gEmpresa, QStringLiteral("CON%"), txt_condicao->text().trimmed().toInt()});
    // Leaving here keeps the rows of the previous search on show, since the grid is rebuilt
    // further down, after a good read.
    if (rs.failed()) {
        MsgBox(gConexao->lastErrorNumber() == 3075 ? QStringLiteral("Condição inválida.") : gConexao->lastError(),
               kvt::ui::vbInformation, QStringLiteral("Erro de Consulta"));
        return;
    }
    // Each cell the field as plain text: the date in its short form, the sum without fixed decimals.
    std::vector<QString> textos;
    // One flat list, row after row, five texts to each: row 2, column 4 is at 2 * 5 + 4 = 14. Each
    // pass must add exactly five.
    textos.reserve(size_t(rs.count()) * std::size(kColunasUltimas));
    for (int r = 0; r < rs.count(); ++r) {
        const kvt::db::Field data = rs.at(r, 0), total = rs.at(r, 4);
        // A null date or total still adds an empty text; skipping it would shift the cells that
        // follow.
        textos.push_back(data.isNull() ? QString() : data.toDate().toString(u"dd/MM/yyyy"));
        // Number, period and origin stay as the database gives them, because the import uses them
        // again as search values.
        for (int c = 1; c < 4; ++c) textos.push_back(rs.at(r, c).toString());
        textos.push_back(total.isNull() ? QString() : total.toCurrency().toPlainString().replace(u'.', u','));
    }
    kvt::shell::MontaGradePesquisa(MSFlexGrid, kColunasUltimas);
    kvt::shell::EncheGradePesquisa(MSFlexGrid, kColunasUltimas, rs.count(), textos);
}

void ConsultaUltimasVendasConveniencia::RetornaVenda()
{
    // Emptied first, so that a choice without a valid row ends like leaving the dialog: nothing is
    // returned.
    gString.clear();
    const int r = MSFlexGrid->currentRow();
    const QTableWidgetItem* data = r >= 0 ? MSFlexGrid->item(r, 0) : nullptr;
    // The date is read back with the pattern used to write it, which tells a sale from an empty or
    // missing row. The answer has the form "date|@|120|@|2|@|CON1|@|"; the total is left out, as
    // the import reads the values again.
    if (data && QDate::fromString(data->text(), QStringLiteral("dd/MM/yyyy")).isValid())
        for (int k = 0; k < 4; ++k) gString += MSFlexGrid->item(r, k)->text() + kSeparador;
    EventWiring::of(this)->unloadMe();
}

void ConsultaUltimasVendasConveniencia::Form_KeyDown(int& k, int)
{
    if (k == kvt::shell::vbKeyF6) {
        k = 0;
        kvt::shell::clickByKey(cmd_sair);
    } else if (k == kvt::shell::vbKeyF11) {
        k = 0;
        kvt::shell::clickByKey(cmd_ok);
    }
}

void ConsultaUltimasVendasConveniencia::txt_condicao_GotFocus() { txt_condicao->selectAll(); }

void ConsultaUltimasVendasConveniencia::txt_condicao_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        // With sales listed the focus does not stay on the grid: the box's lost-focus handler then
        // moves it to Ok.
        MSFlexGrid->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void ConsultaUltimasVendasConveniencia::txt_condicao_LostFocus()
{
    // With no sale listed the focus cannot leave the count.
    QWidget* proximo = MSFlexGrid->rowCount() == 0 ? static_cast<QWidget*>(txt_condicao) : cmd_ok;
    // Delayed until the present focus change is over, as a direct call would be undone by it. The
    // target is also the timer's context, so the call is dropped if that widget is destroyed
    // first.
    QTimer::singleShot(0, proximo, [proximo] { proximo->setFocus(); });
}

void ConsultaUltimasVendasConveniencia::cmd_ok_Click() { BuscaUltimasVendas(); }

void ConsultaUltimasVendasConveniencia::cmd_sair_Click()
{
    // A row may be selected when the user leaves, so the answer is emptied here and not taken from
    // the grid.
    gString.clear();
    EventWiring::of(this)->unloadMe();
}

void ConsultaUltimasVendasConveniencia::MSFlexGrid_DblClick() { RetornaVenda(); }

void ConsultaUltimasVendasConveniencia::MSFlexGrid_KeyDown(int& k, int)
{
    // A key that the grid helper has used is marked, so that the key press that follows is not
    // taken as a choice.
    if (kvt::shell::AndaGradePeloTeclado(MSFlexGrid, k)) teclaDaGrade_ = true;
}

void ConsultaUltimasVendasConveniencia::MSFlexGrid_KeyPress(int& k)
{
    if (teclaDaGrade_) {
        // The mark serves for one key press and is then cleared, or the next Enter would be lost.
        teclaDaGrade_ = false;
        k = 0;
        return;
    }
    // Enter and the space bar choose the row, like a double click.
    if (k == 13 || k == 32) {
        k = 0;
        RetornaVenda();
    }
}

// --- The shop sale into the coupon ----------------------------------------------------------------

void movimento_cupom_fiscal::ImportaVendaConveniencia()
{
    // The new lines take the period selected on the screen, so without one the import stops before
    // the list is even shown.
    if (cbo_periodo->currentIndex() < 0) {
        MsgBox(QStringLiteral("O período não foi selecionado automaticamente!\nClique no botão SENHA e tente novamente."),
               kvt::ui::vbInformation, QStringLiteral("Erro Desconhecido!"));
        return;
    }
    const int periodo = cbo_periodo->currentData().toInt();
    gString.clear();
    {
        // The block destroys the dialog before its answer is worked on; the answer lives in
        // gString, not in the dialog.
        ConsultaUltimasVendasConveniencia lista(this);
        kvt::ui::ShowModal(&lista);
    }
    if (gString.isEmpty()) return;
    const QDate dataVenda = QDate::fromString(RetiraCampoTexto(1, gString).trimmed(), QStringLiteral("dd/MM/yyyy"));
    const int numeroVenda = RetiraCampoTexto(2, gString).trimmed().toInt();
    // This period just finds the shop sale. The coupon lines get the screen's period, so a sale of
    // period 1 can go into a coupon of period 2.
    const QString periodoVenda = RetiraCampoTexto(3, gString).trimmed();
    const QString origem = RetiraCampoTexto(4, gString).trimmed();
    // Cleared once the four fields are copied, so that the key is not taken for another dialog's
    // answer.
    gString.clear();

    auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT * FROM Movimento_Venda_Conveniencia WHERE Empresa = ? AND Data = ? AND [Origem da Venda] = ?"
                       "   AND [Numero do Cupom] = ? AND Periodo = ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"
                       " ORDER BY Ordem"),
        {gEmpresa, dataVenda, origem, numeroVenda, periodoVenda});
    // The lines may have been cancelled since the list was read. Leaving here comes before a
    // coupon number is fetched.
    if (rs.count() == 0) return;

    // Must come before c.numero is read below: the number is copied once and used for all the
    // lines.
    motor_.BuscaNumeroCupomEcf();
    // A reference, so that the order set at the end of each pass reaches the engine's own coupon.
    auto& c = motor_.cupom;
    // A valid date or time on the screen wins; otherwise the coupon's own is used. Both are
    // settled before the loop, so the lines of one import share them.
    const QDate digitada = QDate::fromString(msk_data->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate data = digitada.isValid() ? digitada : c.data;
    const QTime lida = QTime::fromString(msk_hora->text().trimmed(), QStringLiteral("HH:mm:ss"));
    const QTime hora = lida.isValid() ? lida : c.hora;
    const int numero = c.numero;
    const int ecf = motor_.cfg.numeroEcf;

    for (int i = 0; i < rs.count(); ++i) {
        cMovimentoVendaConveniencia v;
        rs.setPosition(i);
        v.carregar(rs);
        const int ordem = i + 1;
        // Also a reference: the product found here stays in item_ for the printing further down.
        cProduto& produto = item_.produto;
        if (!produto.LocalizarCodigo(v.CodigoProduto)) {
            CriaLogCupom(QStringLiteral("Produto Inexistente =") + QString::number(v.CodigoProduto));
            MsgBox(QStringLiteral("Produto Inexistente!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
            // The import goes on with the code and values of the sale. The blank product keeps the
            // previous line's fuel type and tax code from slipping into this one.
            produto = cProduto();
        }
        cMovimentoCupomFiscal& l = motor_.linha();
        // The engine's line is reused from item to item, so it is reset before it is filled.
        l = cMovimentoCupomFiscal();
        l.Empresa = v.Empresa;
        l.NumeroCupom = numero;
        l.Data = l.DataCupom = data;
        l.Ordem = ordem;
        l.Hora = hora;
        l.Periodo = QString::number(periodo);
        l.TipoMovimento = QString::number(motor_.tipoMovimento);
        l.CodigoCliente = v.CodigoCliente;
        l.CodigoConveniado = 0;
        l.CodigoProduto = v.CodigoProduto;
        // Prices, quantities, totals and discounts are those of the shop sale, not worked out
        // again from the product's present price.
        l.ValorUnitario = v.ValorUnitario;
        l.Quantidade = v.Quantidade;
        l.ValorTotal = v.ValorTotal;
        l.FormaPagamento = v.FormaPagamento;
        l.ValorRecebido = v.ValorRecebido;
        l.Operador = v.Operador;
        l.CupomCancelado = l.ItemCancelado = false;
        l.CodigoAliquota = v.CodigoAliquota;
        l.ValorDesconto = v.ValorDesconto;
        l.TipoCombustivel = produto.TipoCombustivel;
        l.CodigoEcf = ecf;
        l.CodigoGrupo = v.CodigoGrupo;
        l.TipoSubEstoque = 1;
        l.ValorDescontoEmbutido = Currency();
        // The shop sale took the stock: the line says whose it is.
        l.OrigemVenda = v.OrigemVenda;

        // The second record of the same item. It shares company, number, date and order with the
        // line above, so those four must be kept equal in both.
        cMovimentoCupomFiscalItem d;
        d.Empresa = v.Empresa;
        d.NumeroCupom = numero;
        d.Data = data;
        d.Ordem = ordem;
        d.CodigoProduto = v.CodigoProduto;
        d.ValorUnitario = v.ValorUnitario;
        d.Quantidade = v.Quantidade;
        d.ValorTotal = v.ValorTotal;
        d.Cancelado = false;
        d.ValorDesconto = v.ValorDesconto;
        d.ValorAcrescimo = Currency();
        d.DescontoItem = false;
        d.Periodo = periodo;
        d.TipoCombustivel = produto.TipoCombustivel;
        d.CodigoEcf = ecf;
        d.CodigoAliquota = v.CodigoAliquota;
        d.CodigoGrupo = v.CodigoGrupo;

        // The line and its item are written together; an item refused leaves the line, as the
        // import has always kept it, and both failures are told once the transaction is over.
        const QString cauda = QString::number(numeroVenda) + QStringLiteral(" - Ordem=") + QString::number(v.Ordem) +
                              QStringLiteral(" - para cupom n=") + QString::number(numero) + QStringLiteral(" - ordem=") +
                              QString::number(ordem);
        bool linhaOk = false, itemOk = false;
        {
            // The block ends the transaction before a message box waits for the user, so no
            // transaction stays open meanwhile.
            kvt::db::Transacao t(*gConexao);
            linhaOk = kvt::db::EmPasso(*gConexao, [&] { return l.Incluir(); });
            // The item is tried just when its line went in, so there is no item without a line.
            if (linhaOk) itemOk = kvt::db::EmPasso(*gConexao, [&] { return d.Incluir(); });
            // A failed commit keeps neither record, so both flags fall and the failure is told as
            // that of the line.
            if (!t.Confirma()) linhaOk = itemOk = false;
        }
        if (!linhaOk) {
            CriaLogCupom(QStringLiteral("Erro ao importar cabecalho da conveniencia n=") + cauda);
            MsgBox(QStringLiteral("Não foi possível incluir o cupom fiscal."), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade."));
            continue;
        }
        if (!itemOk) {
            CriaLogCupom(QStringLiteral("Erro ao importar ítem da conveniencia n=") + cauda);
            MsgBox(QStringLiteral("Não foi possível incluir o item de cupom fiscal."), kvt::ui::vbInformation,
                   QStringLiteral("Erro de Integridade."));
            // The line stays recorded, but it is neither printed nor shown in this pass, and
            // c.ordem does not move on.
            continue;
        }
        // The rate is looked up by the printer's series and the product's tax code, and stays in
        // item_ for the steps below. A missing rate is logged and told, but does not stop the
        // line.
        if (!item_.aliquota.LocalizarCodigo(motor_.cfg.serieEcf, produto.CodigoAliquota)) {
            CriaLogCupom(QStringLiteral("Aliquota Inexistente =") + QString::number(produto.CodigoAliquota));
            MsgBox(QStringLiteral("Aliquota Inexistente!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        }
        txt_cliente->setText(QString::number(v.CodigoCliente));
        // Customer 0 means none and clears the selection; findData also gives -1 for a code that
        // is not in the list.
        dtcboCliente->setCurrentIndex(v.CodigoCliente > 0 ? dtcboCliente->findData(int(v.CodigoCliente)) : -1);
        txt_valor_unitario->setText(Format(v.ValorUnitario, QStringLiteral("###,##0.0000")));
        txt_quantidade->setText(Format(v.Quantidade, QStringLiteral("###,##0.000")));
        txt_valor_total->setText(Format(v.ValorTotal, QStringLiteral("###,##0.00")));
        // Called after the boxes are filled, so that it reads this line's values and not those of
        // the previous one. The product code is set after it, straight from the sale.
        leItem();
        item_.tela.produtoCombo = int(v.CodigoProduto);
        // It takes no arguments: the item comes from the state prepared above, which is why
        // lookups, boxes and leItem() must come first.
        item_.ImprimeCupomFiscal();
        item_.GravaAjusteImpressora(numero, data, ordem);
        // The order for the next item of the coupon: after the third line it is 4.
        c.ordem = ordem + 1;
        // Read again from the database after each item, so the view shows what was really
        // recorded. The printer's date is used when there is one, otherwise the date given to the
        // lines.
        item_.texto.MontaTextoCupom(gEmpresa, ecf, numero, c.dataImpressora.isValid() ? c.dataImpressora : data,
                                    motor_.cfg.serieEcf);
        txt_cupom_fiscal->setPlainText(item_.texto.texto());
    }
}

// Character 9 in the product box with no coupon open: the shop sale brought in, the drawer opened
// in shop mode and the closing shown.
void movimento_cupom_fiscal::TeclaImportaVenda()
{
    // The import starts a coupon of its own, with orders from 1, so the key does nothing while one
    // is open.
    if (motor_.cupom.aberto()) return;
    ImportaVendaConveniencia();
    // The drawer is driven through the fiscal printer, so it is opened just in shop mode with the
    // printer online.
    if (motor_.cfg.modoLoja && motor_.ecf.online) {
        AcionaGaveta(motor_.ecf.marca);
    }
    // The hook is optional: a screen that has not set it goes without the closing frame.
    if (motor_.ganchos.abreFechamento) motor_.ganchos.abreFechamento();
}

}  // namespace kvt::pos

// The cancellations of the shop sale screens: F8 (an item of the open sale, with the item and
// justification dialogs; on the older screen the last item recorded), F12 (the till's last sale)
// and "Ca&ncela Pedido" (the order-cancellation screen). Each cancellation is one transaction:
// the stock, ledger and product-sale take-backs and the mark are kept together or undone, so a
// repeat never gives the stock back twice.

#include "convenience/venda_conveniencia.h"

#include "convenience/cancelamento_item.h"
#include "convenience/justificativa.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace kvt::convenience {

using kvt::ui::MsgBox;

namespace {

const QString kIntegridadeCancelamento = QStringLiteral("Erro de Integridade!");
const QString kNegado = QStringLiteral("Cancelamento Negado!");
constexpr int kOperacao = 25;

// The texts that tell a sale from an order.
struct TextosCancelamento {
    // Both tables in textos() fill these fields by position, and all of them are QString: a field
    // moved or inserted here without the same change in both tables puts texts under the wrong
    // names and still compiles. The names with Audit are openings for the audit log, to which the
    // number is appended.
    QString naoLocalizadoAudit, naoLocalizado;
    QString jaCanceladaAudit, jaCancelada, itemJaCanceladoAudit, itemJaCancelado;
    QString ultimaNaoLocalizadaAudit, ultimaNaoLocalizada;
    QString totalmenteCancelada;
    QString naoCancelou, naoCancelouAudit, linhaNaoLocalizada, linhaNaoLocalizadaAudit;
};

// Both tables are built on the first call and live until the program ends, so the reference
// returned stays valid for a caller that keeps it.
const TextosCancelamento& textos(TipoLoja tela)
{
    static const TextosCancelamento venda{
        QStringLiteral("Não foi possível localizar a Venda de Conveniência:"),
        QStringLiteral("Não foi possível localizar a Venda de Conveniência para cancelar!"),
        QStringLiteral("Cancelamento abortado. Já está cancelado a Venda de Conv:"),
        QStringLiteral("Esta Venda de Conveniência já encontra-se cancelada."),
        QStringLiteral("Cancelamento abortado. Já está cancelada a Venda de Conv:"),
        QStringLiteral("Este ítem de Venda de Conveniência já encontra-se cancelada."),
        QStringLiteral("Não foi possível localizar ultima Venda de Conveniência Ilha:"),
        QStringLiteral("Não foi possível localizar a última Venda de Conveniência para cancelar!"),
        QStringLiteral("Última Venda de Conveniência encontra-se totalmente cancelada!"),
        QStringLiteral("Não foi possível cancelar a Venda de Conveniência."),
        QStringLiteral("Erro ao cancelar no sistema a Venda de Conveniência:"),
        QStringLiteral("Não foi possível localizar a Venda de Conveniência."),
        QStringLiteral("Erro ao localizar Venda de Conveniência:"),
    };
    static const TextosCancelamento pedido{
        QStringLiteral("Não foi possível localizar o Pedido:"),
        QStringLiteral("Não foi possível localizar o pedido para cancelar!"),
        QStringLiteral("Cancelamento abortado. Já está cancelado o Pedido:"),
        QStringLiteral("Este pedido já encontra-se cancelado."),
        QStringLiteral("Cancelamento abortado. Já está cancelado o Pedido:"),
        QStringLiteral("Este ítem de pedido já encontra-se cancelado."),
        QStringLiteral("Não foi possível localizar ultimo Pedido Ilha:"),
        QStringLiteral("Não foi possível localizar o último pedido para cancelar!"),
        QStringLiteral("Último pedido encontra-se totalmente cancelado!"),
        QStringLiteral("Não foi possível cancelar o pedido."),
        QStringLiteral("Erro ao cancelar no sistema o Pedido:"),
        QStringLiteral("Não foi possível localizar o pedido."),
        QStringLiteral("Erro ao localizar o pedido:"),
    };
    // Sale wording belongs to Venda2 alone; whatever other kind of screen calls gets the order
    // wording.
    return tela == TipoLoja::Venda2 ? venda : pedido;
}

QString numero(int v) { return QString::number(v); }

}  // namespace

// Puts the quantity of one line back into sub-stock 2 and then takes the line off the product
// sales. A failure of the first step skips the second, and the reasons collect in avisos. It opens
// no transaction, so the caller must hold one: without it a failed second step would leave the
// stock already given back.
bool TelaVendaConveniencia::estornaLinha(const cMovimentoVendaConveniencia& linha, kvt::pos_services::Avisos& avisos)
{
    const kvt::pos_services::ContextoVenda ctx = contextoLoja();
    return kvt::pos_services::AdicionaEstoque(ctx, linha.CodigoProduto, linha.Quantidade, 2, &avisos) &&
           kvt::pos_services::SubtraiVendaProduto(ctx, linha, &avisos);
}

// Cancels one item of the sale on screen and returns true only once the transaction is confirmed.
// The line, its marks and its product are checked first, each refusal being logged and shown
// before anything is changed. justificativa is stored on the sale route; on the order route it is
// not used, and teclaCancelaItem passes 0.
bool TelaVendaConveniencia::CancelamentoCupomFiscalItem(int item, int justificativa)
{
    const TextosCancelamento& tx = textos(pol_->tela);
    const bool pedido = pol_->tela == TipoLoja::Pedido;
    cMovimentoVendaConveniencia linha;
    const QString cauda = numero(numeroVenda_) + QStringLiteral(" Ítem:") + numero(item);
    if (!linha.LocalizarCodigo(gEmpresa, numeroVenda_, dataVenda_, caixa_.ilha, caixa_.origem, item)) {
        GravaAuditoria(1, pol_->formulario, kOperacao, tx.naoLocalizadoAudit + cauda);
        MsgBox(tx.naoLocalizado, kvt::ui::vbCritical, kIntegridadeCancelamento);
        return false;
    }
    if (linha.CupomCancelado || linha.ItemCancelado) {
        // A line with both marks is reported as a cancelled sale, the wider of the two. On the
        // order screen that case logs the number alone, 120, while the others log 120 Ítem:3.
        const bool cupom = linha.CupomCancelado;
        GravaAuditoria(1, pol_->formulario, kOperacao,
                       (cupom ? tx.jaCanceladaAudit : tx.itemJaCanceladoAudit) + (pedido && cupom ? numero(numeroVenda_) : cauda));
        MsgBox(QStringLiteral("Não será possível continuar o cancelamento!\n") + (cupom ? tx.jaCancelada : tx.itemJaCancelado),
               kvt::ui::vbInformation, kNegado);
        return false;
    }
    // The record itself is not used further on; finding it makes sure the line's product still
    // exists before its stock is touched.
    cProduto produto;
    if (!produto.LocalizarCodigo(linha.CodigoProduto)) {
        MsgBox(QStringLiteral("Não foi possível localizar o produto:") + numero(linha.CodigoProduto), kvt::ui::vbCritical, kIntegridadeCancelamento);
        GravaAuditoria(1, pol_->formulario, kOperacao, QStringLiteral("Erro ao localizar o produto:") + numero(linha.CodigoProduto));
        return false;
    }
    // Take-back and mark together. A company that keeps no stock marks the item with its
    // justification and takes nothing back, as the sale cancellation marks the sale.
    kvt::pos_services::Avisos avisos;
    bool ok = false;
    {
        // The inner block ends the transaction before the message boxes below, so none is held
        // open while the operator reads one.
        kvt::db::Transacao t(*gConexao);
        // The chain runs from left to right and stops at the first failure, so Confirma is reached
        // only when the take-back, if the company keeps stock, and the mark have both succeeded.
        ok = t.aberta() && (!caixa_.atualizaEstoque || estornaLinha(linha, avisos)) &&
             (pedido ? linha.CancelarItem(gEmpresa, numeroVenda_, dataVenda_, caixa_.ilha, caixa_.origem, item)
                     : linha.CancelarItemJustificativa(gEmpresa, numeroVenda_, dataVenda_, caixa_.ilha, caixa_.origem, item,
                                                       justificativa)) &&
             t.Confirma();
    }
    kvt::pos_services::MostraAvisos(avisos);
    // A step that left its own reason in avisos has been shown already; the general message is for
    // a failure that gave none.
    if (!ok && avisos.empty())
        MsgBox(pedido ? QStringLiteral("Não foi possível cancelar o ítem anterior do pedido de compra.")
                      : QStringLiteral("Não foi possível cancelar o ítem anterior da Venda de Conveniência."),
               kvt::ui::vbCritical, kIntegridadeCancelamento);
    return ok;
}

// Cancels the last sale found for this island and origin, whatever number is on the screen. Only
// its live lines are given back, since an item cancelled earlier has had its own take-back. True
// means that the mark, the notes, the stock and the product sales were confirmed together.
bool TelaVendaConveniencia::CancelamentoCupomFiscal()
{
    const TextosCancelamento& tx = textos(pol_->tela);
    cMovimentoVendaConveniencia ultima;
    if (!ultima.LocalizarUltimo(gEmpresa, caixa_.ilha, caixa_.origem)) {
        GravaAuditoria(1, pol_->formulario, kOperacao,
                       tx.ultimaNaoLocalizadaAudit + numero(caixa_.ilha) + QStringLiteral(" Origem:") + caixa_.origem);
        MsgBox(tx.ultimaNaoLocalizada, kvt::ui::vbCritical, kIntegridadeCancelamento);
        return false;
    }
    // This tests the mark of the whole sale; a sale whose items were cancelled one by one passes
    // here and is stopped by the empty query below.
    if (ultima.CupomCancelado) {
        GravaAuditoria(1, pol_->formulario, kOperacao,
                       (pol_->tela == TipoLoja::Venda2 ? QStringLiteral("Cancelamento abortado. Já está cancelado a Venda de Conveniência:")
                                                       : tx.jaCanceladaAudit) +
                           numero(ultima.NumeroCupom));
        MsgBox(QStringLiteral("Não será possível continuar o cancelamento!\n") + tx.jaCancelada, kvt::ui::vbInformation, kNegado);
        return false;
    }
    // Read ahead of CancelarCupom, because the filter on Cupom Cancelado would leave the lines out
    // once the sale is marked. With items 1, 2 and 3, of which 2 is cancelled, it gives 1 and 3.
    const kvt::db::Recordset validas = gConexao->AbreRecordset(
        QStringLiteral("SELECT Ordem FROM Movimento_Venda_Conveniencia WHERE Empresa = ? AND Data = ? AND [Numero do Cupom] = ?"
                       " AND Ilha = ? AND [Origem da Venda] = ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"
                       " ORDER BY Ordem"),
        {gEmpresa, ultima.Data, ultima.NumeroCupom, ultima.Ilha, caixa_.origem});
    if (validas.count() == 0) {
        MsgBox(tx.totalmenteCancelada, kvt::ui::vbCritical, QStringLiteral("Operação Negada!"));
        GravaAuditoria(1, pol_->formulario, kOperacao,
                       QStringLiteral("O Pedido:") + numero(ultima.NumeroCupom) + QStringLiteral(" encontra-se totalmente cancelado."));
        return false;
    }
    // The sale marked and its live lines taken back, all or nothing.
    kvt::pos_services::Avisos avisos;
    // notas starts as true and turns false only when the notes step refuses, which lets the end
    // tell that refusal from other failures.
    bool ok = false, notas = true;
    {
        kvt::db::Transacao t(*gConexao);
        // A sale on note takes its notes of this till and their entry back first; a note already
        // settled keeps the whole sale.
        if (t.aberta() && ultima.FormaPagamento == 5) {
            // A copy of its own, since the printer's number is set on it for the notes alone; the
            // stock step below asks for a fresh context.
            kvt::pos_services::ContextoVenda ctx = contextoLoja();
            ctx.codigoEcf = caixa_.numeroEcf;
            notas = kvt::pos_services::ExcluiNotasVendaLoja(ctx, ultima, &avisos);
        }
        ok = notas && t.aberta() && ultima.CancelarCupom(gEmpresa, ultima.NumeroCupom, ultima.Data, ultima.Ilha, caixa_.origem);
        std::vector<cMovimentoVendaConveniencia> linhas;
        for (int i = 0; ok && i < validas.count(); ++i) {
            linhas.emplace_back();
            ok = linhas.back().LocalizarCodigo(gEmpresa, ultima.NumeroCupom, ultima.Data, ultima.Ilha, caixa_.origem,
                                               validas.at(i, 0).toInt());
        }
        // The locks in the order an item takes them: every stock row first (by product, as any
        // other cancellation), then the shift's entry and the product-sale records. So a till
        // recording an item meanwhile waits or is waited for, never both.
        if (ok && caixa_.atualizaEstoque) {
            const kvt::pos_services::ContextoVenda ctx = contextoLoja();
            // Pointers into linhas hold only because the vector is complete by now: growing it
            // later could move its elements.
            std::vector<const cMovimentoVendaConveniencia*> porProduto;
            for (const auto& l : linhas) porProduto.push_back(&l);
            // Lines of the same product keep their item order: items 1, 2 and 3 with products 30,
            // 10 and 30 are taken as 2, 1, 3.
            std::stable_sort(porProduto.begin(), porProduto.end(),
                             [](const auto* a, const auto* b) { return a->CodigoProduto < b->CodigoProduto; });
            for (std::size_t i = 0; ok && i < porProduto.size(); ++i)
                ok = kvt::pos_services::AdicionaEstoque(ctx, porProduto[i]->CodigoProduto, porProduto[i]->Quantidade, 2, &avisos);
            for (std::size_t i = 0; ok && i < linhas.size(); ++i) ok = kvt::pos_services::SubtraiVendaProduto(ctx, linhas[i], &avisos);
        }
        ok = ok && t.Confirma();
    }
    kvt::pos_services::MostraAvisos(avisos);
    // When the notes refused, what they left in avisos stands alone. Every other failure gets the
    // general message and a log entry, even after avisos showed something.
    if (!ok && notas) {
        MsgBox(tx.naoCancelou, kvt::ui::vbCritical, kIntegridadeCancelamento);
        GravaAuditoria(1, pol_->formulario, kOperacao, tx.naoCancelouAudit + numero(ultima.NumeroCupom));
    }
    return ok;
}

void TelaVendaConveniencia::teclaCancelaItem()
{
    // Kept aside so that the text rebuilt after PreparaVenda is that of the sale just worked on,
    // whatever PreparaVenda does to numeroVenda_.
    const int numero = numeroVenda_;
    if (pol_->tela == TipoLoja::Pedido) {
        if (MsgBox(QStringLiteral("Deseja cancelar o último item?"), kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2,
                   QStringLiteral("Cancela Item")) != kvt::ui::vbYes)
            return;
        GravaAuditoria(1, pol_->formulario, kOperacao,
                       QStringLiteral("Inicio. Pedido:") + QString::number(numero) + QStringLiteral(" Ordem:") + QString::number(ordemVenda_));
        if (!CancelamentoCupomFiscalItem(ordemVenda_, 0)) return;
        PreparaVenda();
        MontaTextoVenda(numero, dataVenda_);
        return;
    }
    // A text that is not a number reads as 0 and is refused like 1; the dialog opens from 2 on.
    if (txt_ordem->text().trimmed().toInt() <= 1) {
        MsgBox(QStringLiteral("Não existe ítem a ser cancelado!"), kvt::ui::vbInformation, QStringLiteral("Operação não aceita."));
        return;
    }
    // gString carries the arguments and the answers of both dialogs, so its content is saved here
    // and put back at the end. A return added in between would have to restore it too.
    const QString guardado = gString;
    gString = Format(dataVenda_, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("|@|") + QString::number(numero) + QStringLiteral("|@|") +
              QString::number(caixa_.ilha) + QStringLiteral("|@|") + caixa_.origem + QStringLiteral("|@|");
    {
        CancelamentoItemConveniencia dialogo(this);
        kvt::ui::ShowModal(&dialogo);
    }
    const int item = RetiraCampoTexto(1, gString).trimmed().toInt();
    gString.clear();
    if (item > 0) {
        gString = QStringLiteral("Cancela Venda de Conveniência|@|") + pol_->formulario + QStringLiteral("|@|") +
                  QString::number(operadorCodigo_) + QStringLiteral("|@|");
        {
            MovimentoJustificativa dialogo(this);
            kvt::ui::ShowModal(&dialogo);
        }
        if (RetiraCampoTexto(1, gString) == u"OK") {
            const int justificativa = RetiraCampoTexto(2, gString).trimmed().toInt();
            gString.clear();
            GravaAuditoria(1, pol_->formulario, kOperacao,
                           QStringLiteral("Inicio. Pedido:") + QString::number(numero) + QStringLiteral(" Ordem:") + QString::number(item));
            CancelamentoCupomFiscalItem(item, justificativa);
            PreparaVenda();
            MontaTextoVenda(numero, dataVenda_);
        }
    }
    gString = guardado;
}

void TelaVendaConveniencia::teclaCancelaVenda()
{
    const bool venda = pol_->tela == TipoLoja::Venda2;
    if (MsgBox(venda ? QStringLiteral("Deseja cancelar a última Venda de Conveniência?") : QStringLiteral("Deseja cancelar o último pedido de compra?"),
               kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2,
               venda ? QStringLiteral("Cancela Venda de Conveniência") : QStringLiteral("Cancela Pedido de Compra")) != kvt::ui::vbYes)
        return;
    GravaAuditoria(1, pol_->formulario, kOperacao, QStringLiteral("Inicio. PEDIDO:") + QString::number(numeroVenda_));
    if (CancelamentoCupomFiscal()) {
        // The cancelled sale is over: the next item opens a new sale instead of joining it.
        estado_ = QStringLiteral("F");
        MostraBotoes(true);
    }
    const int numero = numeroVenda_;
    const QDate data = dataVenda_;
    PreparaVenda();
    MontaTextoVenda(numero, data);
}

// Opens the order-cancellation screen, and only while estado_ is F, the state teclaCancelaVenda
// sets when a sale is over.
void TelaVendaConveniencia::cmdCancelaVenda_Click()
{
    if (estado_ != u"F") return;
    GravaAuditoria(1, pol_->formulario, 23, cmdCancelaVenda->toolTip() + QStringLiteral(" Func.:") + operadorNome_);
    // Five fields in the order that screen's Form_Activate takes them: date, shift, operator,
    // island, origin.
    gString = msk_data->text() + QStringLiteral("|@|") + cbo_periodo->currentText() + QStringLiteral("|@|") +
              QString::number(operadorCodigo_) + QStringLiteral("|@|") + QString::number(caixa_.ilha) + QStringLiteral("|@|") +
              caixa_.origem + QStringLiteral("|@|");
    // The screen is made by name and may come back null. It belongs to this method: ShowModal
    // returns when the dialog is closed, and only then is it deleted.
    if (QWidget* w = kvt::shell::CriaTela(QStringLiteral("cancelamento_venda_conveniencia"))) {
        if (auto* d = qobject_cast<QDialog*>(w)) kvt::ui::ShowModal(d);
        delete w;
    }
    gString.clear();
    // Lines of the sale on show may have been cancelled or returned in that screen, so its text is
    // built again.
    MontaTextoVenda(numeroVenda_, dataVenda_);
    txt_produto->setFocus();
}

}  // namespace kvt::convenience

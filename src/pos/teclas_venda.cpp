// The function keys of the sale screens' product and customer boxes: F8 cancels the last item,
// F10 opens the closing frame, F12 cancels the last coupon once the printer allows it.

#include "pos/telas_venda.h"

#include "devices/bematech.h"
#include "devices/daruma.h"
#include "devices/elgin.h"
#include "fiscal/kvt_ecf_quick.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_logs.h"

#include <utility>
#include <QLineEdit>

namespace kvt::pos {

using kvt::ui::MsgBox;
using namespace kvt::shell;

namespace {
const QString kNaoPermitido = QStringLiteral("Cancelamento Não Permitido!");
bool permiteCancelar(int flags) { return flags == 32 || flags == 36; }
bool confirmaCancelamentoCupom()
{
    return MsgBox(QStringLiteral("Deseja cancelar o último cupom fiscal?"),
                  kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                  QStringLiteral("Cancela Cupom Fiscal")) == kvt::ui::vbYes;
}
}  // namespace

void TelaVenda::txt_cliente_KeyDown(int& k, int)
{
    if (k != vbKeyF12) return;
    k = 0;
    if (motor_.pol().manual) CancelaUltimoCupomManual();
    else CancelaUltimoCupomAutomacao(false);
}

void TelaVendaAutomacao::txt_produto_KeyDown(int& k, int)
{
    if (k != vbKeyF8 && k != vbKeyF10 && k != vbKeyF12) return;
    const int tecla = std::exchange(k, 0);
    // The code typed in the box is checked first, as leaving the box would check it.
    leaveByKey(txt_produto, [&] {
        if (tecla == vbKeyF8) {
            if (motor_.cupom.ordem < 2) {
                MsgBox(QStringLiteral("Não existe ítem a ser cancelado!"), kvt::ui::vbInformation,
                       QStringLiteral("Operação não aceita."));
                return;
            }
            if (MsgBox(QStringLiteral("Deseja cancelar o último item?"),
                       kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                       QStringLiteral("Cancela Item")) != kvt::ui::vbYes)
                return;
            GravaAuditoria(1, motor_.pol().formulario, 25,
                           QStringLiteral("Inicio. ECF:") + QString::number(motor_.cupom.numero) +
                               QStringLiteral(" Ordem:") + QString::number(motor_.cupom.ordem - 1));
            if (cancelaItemCupom) cancelaItemCupom();
            motor_.NovoCupom();
            mostraCupom(motor_.cupom.numero, motor_.cupom.data);
        } else if (tecla == vbKeyF10) {
            if (!motor_.cupom.aberto()) return;
            MostraFechamentoCupom(true);
        } else if (tecla == vbKeyF12) {
            CancelaUltimoCupomAutomacao(true);
        }
    });
}

void TelaVenda::CancelaUltimoCupomAutomacao(bool doProduto)
{
    const QString numero = QString::number(motor_.cupom.numero);
    const QString& form = motor_.pol().formulario;
    const bool bematech = motor_.ecf.marca == MarcaEcf::Bematech;
    // The printer's fiscal flags must allow the cancellation (32 or 36); both readings are logged.
    auto flagsPermitem = [&](const QString& auditoria, int mensagem) {
        CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(i)"));
        int flags = 0;
        const int r = kvt::devices::bematech::Bematech_FI_FlagsFiscais(flags);
        CriaLogCupom((doProduto ? QStringLiteral("Bematech_FI_FlagsFiscais(i) - i=") : QStringLiteral("Bematech_FI_FlagsFiscais(i)=")) +
                     QString::number(flags) + QStringLiteral(" - BemaRetorno=") + QString::number(r));
        if (permiteCancelar(flags)) return true;
        GravaAuditoria(1, form, 25, auditoria + numero);
        MsgBox(QStringLiteral("Cancelamento do último cupom não permitido(") + QString::number(mensagem) + QStringLiteral(").\nTempo excedido!"),
               kvt::ui::vbInformation, kNaoPermitido);
        return false;
    };
    // The NFC-e screen's sales are never on the printer: its flags tell another screen's coupon, so
    // the NFC-e is cancelled as with no printer, from either box.
    const bool nfce = motor_.pol().semImpressoraItens;
    const bool online = motor_.ecf.online && !nfce;
    if (online && bematech &&
        !flagsPermitem(QStringLiteral("Tentativa não permitida por tempo excedido. ECF:"), doProduto ? 5 : 3))
        return;
    if (!confirmaCancelamentoCupom()) return;
    if (online) {
        if (bematech) {
            if (!flagsPermitem(QStringLiteral("Não permitido por tempo excedido. ECF:"), doProduto ? 6 : 4)) return;
        } else if (doProduto && motor_.ecf.marca != MarcaEcf::Daruma) {
            return;
        }
    } else if (doProduto && !nfce) {
        return;
    }
    GravaAuditoria(1, form, 25, QStringLiteral("Inicio. ECF:") + numero);
    if (cancelaCupomFiscal && cancelaCupomFiscal()) aposCancelarCupom();
}

void TelaVenda::CancelaUltimoCupomManual()
{
    const QString numero = QString::number(motor_.cupom.numero);
    const QString& form = motor_.pol().formulario;
    const bool online = motor_.ecf.online;
    auto recusa = [&](const QString& auditoria) {
        GravaAuditoria(1, form, 25, auditoria + numero);
        MsgBox(QStringLiteral("Cancelamento do último cupom não permitido.\nTempo excedido!"), kvt::ui::vbInformation, kNaoPermitido);
    };
    auto flagsPermitem = [] {
        int flags = 0;
        kvt::devices::bematech::Bematech_FI_FlagsFiscais(flags);
        return permiteCancelar(flags);
    };
    if (online && motor_.ecf.marca == MarcaEcf::Bematech && !flagsPermitem()) {
        recusa(QStringLiteral("Tentativa não permitida por tempo excedido. ECF:"));
        return;
    }
    if (!confirmaCancelamentoCupom()) return;
    // The cancellation itself sends the coupon's cancel to the printer of each brand and tells its
    // refusal.
    GravaAuditoria(1, form, 25, QStringLiteral("Inicio. ECF:") + numero);
    if (cancelaCupomFiscal && cancelaCupomFiscal()) aposCancelarCupom();
}

// A cancelled coupon leaves the screen on a new coupon and the operator identifies again.
void TelaVenda::aposCancelarCupom()
{
    motor_.NovoCupom();
    mostraCupom(motor_.cupom.numero, motor_.cupom.data);
    MostraIdentificacaoFuncionario();
}

}  // namespace kvt::pos

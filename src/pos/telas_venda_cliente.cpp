// The customer combo of the sale screens and, on the typed-items screen, the agreement member of
// a customer with an agreement (its members listed under the customer's TipoCliente); the
// product's message window of the typed-items screen.

#include "pos/telas_venda.h"

#include "platform/ui.h"
#include "records/cCliente.h"
#include "records/cClienteConveniado.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace kvt::pos {

using kvt::ui::MsgBox;

namespace {
// Gives 0 when no row is selected or the row's data is not a number, so callers treat any code of
// 0 or less as no customer or member chosen.
int codigoDo(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }
// Matches only these two exact texts. An empty box or "000" does not count as a sale without a
// customer.
bool semCliente(const QString& t) { return t == u"0" || t == u"00"; }
}  // namespace

// --- Customer combo ------------------------------------------------------------------------------

void TelaVenda::dtcboCliente_GotFocus()
{
    ultimoControle_ = QStringLiteral("dtcboCliente");
    motor_.defineStatus(QStringLiteral("Selecione o cliente."));
}

void TelaVenda::dtcboCliente_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    // The member box is only a first stop on the typed-items screen: moving the focus runs
    // dtcboCliente_LostFocus, which sends an ordinary customer on to the product.
    if (motor_.pol().manual) focaControle(QStringLiteral("txt_cliente_conveniado"));
    else txt_produto->setFocus();
}

// Copies the chosen customer's code into txt_cliente and decides where the entry goes next: the
// member box for an agreement customer on the typed-items screen, otherwise the product box.
void TelaVenda::dtcboCliente_LostFocus()
{
    const bool m = motor_.pol().manual;
    if (m) ultimoControle_ = QStringLiteral("dtcboCliente");
    const int codigo = codigoDo(dtcboCliente);
    if (codigo <= 0) {
        // With no row chosen, a typed "0" or "00" goes straight to the product. The automation
        // screens do this only while the item frame is enabled; any other text leaves the focus
        // alone.
        if (semCliente(txt_cliente->text().trimmed()) && (m || frmDados->isEnabled())) focaControle(QStringLiteral("txt_produto"));
        return;
    }
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) {
        // The automation screens pass over a bound code that is no customer.
        if (m) MsgBox(QStringLiteral("Cliente Inexistente!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return;
    }
    txt_cliente->setText(QString::number(c.Codigo));
    if (m) {
        // The cast is unchecked, so the manual policy must belong to movimento_cupom_fiscal alone.
        auto* tela = static_cast<movimento_cupom_fiscal*>(this);
        // TipoCliente 1 is an ordinary customer. Any other value doubles as the agreement's code:
        // a customer with TipoCliente 7 lists the members whose Codigo do Convenio is 7.
        if (c.TipoCliente != 1) {
            tela->CarregaConveniados(c.TipoCliente);
            tela->txt_cliente_conveniado->setFocus();
            return;
        }
        tela->txt_cliente_conveniado->clear();
        tela->dtcboClienteConveniado->setCurrentIndex(-1);
    }
    focaControle(QStringLiteral("txt_produto"));
}

// --- Agreement member (typed-items screen) ---------------------------------------------------------

void movimento_cupom_fiscal::ligaEventosConveniado()
{
    wiring_->gotFocus(txt_cliente_conveniado, [this] { txt_cliente_conveniado_GotFocus(); })
        .keyPress(txt_cliente_conveniado, [this](int& k) { txt_cliente_conveniado_KeyPress(k); })
        .lostFocus(txt_cliente_conveniado, [this] { txt_cliente_conveniado_LostFocus(); })
        .gotFocus(dtcboClienteConveniado, [this] { dtcboClienteConveniado_GotFocus(); })
        .keyPress(dtcboClienteConveniado, [this](int& k) { dtcboClienteConveniado_KeyPress(k); })
        .lostFocus(dtcboClienteConveniado, [this] { dtcboClienteConveniado_LostFocus(); });
    // The product's message is shown beside the sale, which goes on.
    item_.abreMensagemProduto = [](const QString& parametros) {
        gString = parametros;
        auto* janela = new kvt::shell::MensagemImportante();
        // No pointer to the window is kept and it has no parent, so Qt must delete it when it
        // closes.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
    };
}

void movimento_cupom_fiscal::CarregaConveniados(int convenio)
{
    dtcboClienteConveniado->clear();
    auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Codigo do Conveniado], Nome FROM Cliente_Conveniado"
                                                     " WHERE [Codigo do Convenio] = ? ORDER BY Nome"),
                                      {convenio});
    for (int i = 0; i < rs.count(); ++i)
        dtcboClienteConveniado->addItem(rs.at(i, QStringLiteral("Nome")).toString(),
                                        rs.at(i, QStringLiteral("Codigo do Conveniado")).toInt());
    // Qt selects the first row added to an empty combo. Without this reset the first member by
    // name would count as chosen.
    dtcboClienteConveniado->setCurrentIndex(-1);
}

void movimento_cupom_fiscal::limpaConveniado()
{
    txt_cliente_conveniado->clear();
    dtcboClienteConveniado->setCurrentIndex(-1);
}

// Fills in the code only when txt_cliente is empty, so a typed code is never replaced by the
// combo's. An unknown customer changes nothing.
void movimento_cupom_fiscal::completaClienteDoCombo()
{
    const int codigo = codigoDo(dtcboCliente);
    if (codigo <= 0 || !txt_cliente->text().trimmed().isEmpty()) return;
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) return;
    txt_cliente->setText(QString::number(c.Codigo));
    if (c.TipoCliente == 1) limpaConveniado();
    else CarregaConveniados(c.TipoCliente);
}

bool movimento_cupom_fiscal::ValidaClienteConveniado()
{
    // The check works on the item, so the boxes must be read into it first.
    leItem();
    return item_.ValidaClienteConveniado();
}

void movimento_cupom_fiscal::txt_cliente_conveniado_GotFocus()
{
    ultimoControle_ = QStringLiteral("txt_cliente_conveniado");
    motor_.defineStatus(QStringLiteral("Informe o código do cliente conveniado.  |  Tecle enter para informar o nome do cliente conveniado."));
    // Starts a new member entry. The counter lets the combo's leave step run at 1 and holds it
    // back at other values.
    contadorConveniado_ = 0;
    txt_cliente_conveniado->clear();
}

void movimento_cupom_fiscal::txt_cliente_conveniado_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        dtcboClienteConveniado->setFocus();
    } else if (k != 8) {
        FiltraTeclaNumero(k);
    }
}

void movimento_cupom_fiscal::txt_cliente_conveniado_LostFocus()
{
    ++contadorConveniado_;
    const int codigo = txt_cliente_conveniado->text().trimmed().toInt();
    if (codigo <= 0) return;
    cCliente c;
    // The agreement is read again from the customer box; an unknown customer gives agreement 0.
    const int convenio = c.LocalizarCodigo(txt_cliente->text().trimmed().toInt()) ? c.TipoCliente : 0;
    cClienteConveniado membro;
    if (!membro.LocalizarCodigo(convenio, codigo)) {
        MsgBox(QStringLiteral("Cliente conveniado não cadastro."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        dtcboClienteConveniado->setCurrentIndex(-1);
        // Returning the focus runs the GotFocus step, which clears the rejected code and resets
        // the counter.
        txt_cliente_conveniado->setFocus();
        return;
    }
    dtcboClienteConveniado->setCurrentIndex(dtcboClienteConveniado->findData(codigo));
    // Called directly because the combo never had the focus. For typed code 12 the counter is 1
    // and the combo holds 12, so the step runs once, raises it to 2 and moves to the product.
    dtcboClienteConveniado_LostFocus();
    ultimoControle_ = QStringLiteral("txt_cliente_conveniado");
}

void movimento_cupom_fiscal::dtcboClienteConveniado_GotFocus()
{
    ultimoControle_ = QStringLiteral("dtcboClienteConveniado");
    motor_.defineStatus(QStringLiteral("Selecione o cliente conveniado."));
}

void movimento_cupom_fiscal::dtcboClienteConveniado_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    focaControle(QStringLiteral("txt_produto"));
}

// Runs once per member entry: from the code box's leave step or when a name was chosen.
void movimento_cupom_fiscal::dtcboClienteConveniado_LostFocus()
{
    const int codigo = codigoDo(dtcboClienteConveniado);
    // A name that differs from the typed code reopens the step. With the box empty and member 5
    // chosen, 5 differs from 0, so the step runs and writes 5; leaving again unchanged finds 5
    // equal to 5 and the counter at 2, and stops.
    if (codigo != txt_cliente_conveniado->text().trimmed().toInt()) contadorConveniado_ = 1;
    if (contadorConveniado_ != 1) return;
    ++contadorConveniado_;
    if (codigo > 0) {
        cCliente c;
        const int convenio = c.LocalizarCodigo(txt_cliente->text().trimmed().toInt()) ? c.TipoCliente : 0;
        cClienteConveniado membro;
        if (membro.LocalizarCodigo(convenio, codigo)) txt_cliente_conveniado->setText(QString::number(membro.CodigoConveniado));
        else dtcboClienteConveniado->setCurrentIndex(-1);
    }
    // Reached also when no member was chosen or the lookup failed, so the entry goes on to the
    // product.
    focaControle(QStringLiteral("txt_produto"));
}

}  // namespace kvt::pos

/*
 * Moves a settled returned cheque into the discounted table and back, and lets the employee,
 * payment date and inactive mark of a discounted one be edited. The screen fills in the hooks of
 * TelaCadastro: HabilitaCampos has a settled cheque chosen into baixa_, MostraBaixado puts it on
 * the panel, and GravaRegistro files it or alters the row held in desconto_. Both members keep the
 * row as the user saw it, and the record helpers compare it with the stored one before anything is
 * written. A mismatch raises alterado_, which selects the message to show.
 */
#include "cheques/baixa_cheque_devolvido_descontado.h"

#include "cheques/navegacao_cheque.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cFuncionario.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

using kvt::shell::DataDoCampo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

}  // namespace

// `baixa` is passed twice: as the row to look for and as the one the user saw, which the stored
// row must still match. Three fields of `d` are used; a change to any other field of it is lost
// here.
kvt::records::Movimentacao DescontaChequeDevolvido(const cBaixaChequeDevolvido& baixa, const Baixa_Cheque_Devolvido_Descontado& d)
{
    // The discounted row takes the typed fields; the cheque's own columns come from the stored row.
    return kvt::records::MovimentaRegistro(baixa, &baixa, [&d](const cBaixaChequeDevolvido& b) {
        Baixa_Cheque_Devolvido_Descontado novo = Baixa_Cheque_Devolvido_Descontado::DoBaixado(b);
        novo.NomeFuncionario = d.NomeFuncionario;
        novo.DataPagamento = d.DataPagamento;
        novo.Inativo = d.Inativo;
        return novo;
    });
}

kvt::records::Movimentacao EstornaDescontoChequeDevolvido(const Baixa_Cheque_Devolvido_Descontado& d)
{
    // The screen passes desconto_ and not its field texts, so edits that were not saved do not
    // reach the settled row.
    return kvt::records::MovimentaRegistro(d, &d, [](const Baixa_Cheque_Devolvido_Descontado& x) { return x.Baixado(); });
}

baixa_cheque_devolvido_descontado::baixa_cheque_devolvido_descontado(QWidget* parent)
    : TelaCadastro(QStringLiteral("baixa_cheque_devolvido_descontado"), parent)
{
    setWindowTitle(QStringLiteral("Baixa de Cheque Devolvido Descontado"));
    cmd_excluir->setText(QStringLiteral("&Extornar"));
    setTeclaExcluir(false);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    lbl_banco = PainelCheque(frm_dados, "lbl_banco");
    lbl_agencia = PainelCheque(frm_dados, "lbl_agencia");
    lbl_cheque = PainelCheque(frm_dados, "lbl_cheque");
    lbl_valor = PainelCheque(frm_dados, "lbl_valor");
    lbl_emitente = PainelCheque(frm_dados, "lbl_emitente");
    lbl_data_entrega = PainelCheque(frm_dados, "lbl_data_entrega");
    lbl_motivo = PainelCheque(frm_dados, "lbl_motivo");
    txt_funcionario = kvt::shell::Campo(frm_dados, "txt_funcionario");
    msk_data_pagamento = kvt::shell::CampoData(frm_dados, "msk_data_pagamento");
    chk_inativo = new QCheckBox(QStringLiteral("Inativo"), frm_dados);
    chk_inativo->setObjectName(QStringLiteral("chk_inativo"));
    auto* f = new QFormLayout(frm_dados);
    f->addRow(QStringLiteral("Número do Banco"), lbl_banco);
    f->addRow(QStringLiteral("Número da Agência"), lbl_agencia);
    f->addRow(QStringLiteral("Número do Cheque"), lbl_cheque);
    f->addRow(QStringLiteral("Valor do Cheque"), lbl_valor);
    f->addRow(QStringLiteral("Nome do Emitente"), lbl_emitente);
    f->addRow(QStringLiteral("Data da Entrega"), lbl_data_entrega);
    f->addRow(QStringLiteral("Motivo"), lbl_motivo);
    f->addRow(QStringLiteral("Funcionário"), txt_funcionario);
    f->addRow(QStringLiteral("Data do Pagamento"), msk_data_pagamento);
    f->addRow(QString(), chk_inativo);
    areaCampos()->addWidget(frm_dados);
    setGravaAuditoria(false);

    // Enter is routed to handlers that walk the focus from employee to payment date, inactive mark
    // and Ok.
    eventos()
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); })
        .keyPress(msk_data_pagamento, [this](int& k) { msk_data_pagamento_KeyPress(k); })
        .keyPress(chk_inativo, [this](int& k) { chk_inativo_KeyPress(k); });
}

// Coming back from another window must not reload the record, or the fields being typed would be
// lost. Form_Deactivate raises retornando_ and this consumes it once. A change of gEmpresa in
// between drops the flag, so the other company's last record is loaded in full.
void baixa_cheque_devolvido_descontado::Form_Activate()
{
    if (gEmpresa != empresaAtivada_) retornando_ = false;
    if (retornando_) {
        retornando_ = false;
        return;
    }
    AtivacaoCompleta();
}

void baixa_cheque_devolvido_descontado::Form_Deactivate() { retornando_ = true; }

void baixa_cheque_devolvido_descontado::AtivacaoCompleta()
{
    empresaAtivada_ = gEmpresa;
    // An edit still open is abandoned before the load, since its cheque may belong to the previous
    // company.
    if (estado() != Estado::Navegando) {
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    if (desconto_.LocalizarUltimo(gEmpresa)) {
        registroCarregado(true);
    } else {
        LimpaCampos();
        registroCarregado(false);
    }
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

// Dropping temBaixa_ together with the labels keeps GravaRegistro from filing a cheque chosen
// earlier that is no longer on the panel.
void baixa_cheque_devolvido_descontado::LimpaCampos()
{
    for (QLabel* l : {lbl_banco, lbl_agencia, lbl_cheque, lbl_valor, lbl_emitente, lbl_motivo}) l->clear();
    lbl_data_entrega->setText(QStringLiteral("__/__/____"));
    txt_funcionario->clear();
    msk_data_pagamento->setText(QStringLiteral("__/__/____"));
    chk_inativo->setChecked(false);
    temBaixa_ = false;
}

// Fills the cheque's own labels and leaves the typed fields alone. HabilitaCampos and
// GravaRegistro rely on this to show a settled cheque that has no discounted row yet.
void baixa_cheque_devolvido_descontado::MostraBaixado(const Baixa_Cheque_Devolvido_Descontado& d)
{
    // Pads the bank with zeros to three digits: 1 shows as 001, 41 as 041.
    lbl_banco->setText(QStringLiteral("%1").arg(d.NumeroBanco, 3, 10, QLatin1Char('0')));
    lbl_agencia->setText(d.NumeroAgencia);
    lbl_cheque->setText(d.NumeroCheque);
    lbl_valor->setText(Format(d.Valor, QStringLiteral("###,##0.00")));
    lbl_emitente->setText(d.Emitente);
    lbl_data_entrega->setText(DataCheque(d.DataEntrega, QStringLiteral("__/__/____")));
    lbl_motivo->setText(d.Motivo);
}

void baixa_cheque_devolvido_descontado::MostraRegistro()
{
    MostraBaixado(desconto_);
    txt_funcionario->setText(desconto_.NomeFuncionario);
    msk_data_pagamento->setText(DataCheque(desconto_.DataPagamento, QStringLiteral("__/__/____")));
    chk_inativo->setChecked(desconto_.Inativo);
    // A stored row is shown locked; a caller that goes on editing has to enable the frame again,
    // as GravaRegistro does.
    frm_dados->setEnabled(false);
}

// An alteration keeps its cheque and goes straight to the payment date. A new record first needs a
// settled cheque, and without one the insertion is cancelled on the spot.
void baixa_cheque_devolvido_descontado::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    if (!habilita) return;
    if (!novo) {
        msk_data_pagamento->setFocus();
        return;
    }
    // The settled returned cheque is chosen by its own key (emission date, account, cheque).
    gString.clear();
    if (kvt::shell::telaRegistrada(QStringLiteral("consulta_cheque_devolvido_baixado")))
        kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque_devolvido_baixado"), true);
    // The whole answer is kept so that an empty one can still be recognised after gString is
    // cleared. When the search screen is not registered, gString stays empty and the insertion
    // ends the same way.
    const QString escolha = gString;
    const QDate emissao = LeData(RetiraGString(1));
    const QString conta = RetiraGString(2);
    const QString numero = RetiraGString(3);
    gString.clear();
    if (escolha.isEmpty() || !baixa_.LocalizarCodigo(gEmpresa, emissao, conta, numero)) {
        cmd_cancelar_Click();
        return;
    }
    // GravaRegistro accepts a new record from here on; the flag is raised nowhere else.
    temBaixa_ = true;
    MostraBaixado(Baixa_Cheque_Devolvido_Descontado::DoBaixado(baixa_));
    txt_funcionario->clear();
    chk_inativo->setChecked(false);
    txt_funcionario->setFocus();
}

// Code 13 is Enter. Setting it to zero follows the Visual Basic convention for a key already
// handled; other keys pass untouched.
void baixa_cheque_devolvido_descontado::txt_funcionario_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    msk_data_pagamento->setFocus();
}

void baixa_cheque_devolvido_descontado::msk_data_pagamento_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    chk_inativo->setFocus();
}

void baixa_cheque_devolvido_descontado::chk_inativo_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok->setFocus();
}

bool baixa_cheque_devolvido_descontado::ValidaCampos()
{
    auto falha = [](const QString& texto, QWidget* foco) { return kvt::shell::RecusaCampo(texto, foco); };
    if (txt_funcionario->text().trimmed().isEmpty()) return falha(QStringLiteral("Informe o nome do funcionário."), txt_funcionario);
    const QDate data = DataDoCampo(msk_data_pagamento);
    if (!data.isValid()) return falha(QStringLiteral("Informe a data do pagamento."), msk_data_pagamento);
    // The dates are compared only when the label reads as a valid date. For a delivery on 10/03, a
    // payment on 09/03 is refused and one on 10/03 accepted.
    const QDate entrega = LeData(lbl_data_entrega->text());
    if (entrega.isValid() && data < entrega)
        return falha(QStringLiteral("A data do pagamento deve ser maior ou igual que ") + lbl_data_entrega->text() + QStringLiteral("."),
                     msk_data_pagamento);
    return true;
}

Verificacao baixa_cheque_devolvido_descontado::VerificaCampos()
{
    // No widget is named here because ValidaCampos has already handed the failing field to
    // RecusaCampo.
    return ValidaCampos() ? Verificacao::ok() : Verificacao::recusa(nullptr);
}

bool baixa_cheque_devolvido_descontado::GravaRegistro(bool novo)
{
    alterado_ = false;
    Baixa_Cheque_Devolvido_Descontado d;
    if (novo) {
        if (!temBaixa_) return false;
        d = Baixa_Cheque_Devolvido_Descontado::DoBaixado(baixa_);
    } else {
        d = desconto_;
        // The row is read again before the typed fields go into `d`, so the comparison with
        // desconto_ is between stored values and the user's own edits do not count as a change.
        const kvt::records::Movimentacao lida = kvt::records::RelerParaAtualizar(d, &desconto_);
        if (lida == kvt::records::Movimentacao::Alterado) {
            alterado_ = true;
            recarregaDesconto();
            // Reloading went through MostraRegistro, which locks the frame. The edit is still
            // open, now over the stored values, so the frame is unlocked.
            frm_dados->setEnabled(true);
        }
        if (lida != kvt::records::Movimentacao::Feita) return false;
    }
    // Names are cut to 30 characters before they reach the record.
    d.NomeFuncionario = txt_funcionario->text().left(30);
    d.DataPagamento = DataDoCampo(msk_data_pagamento);
    d.Inativo = chk_inativo->isChecked();
    // A new record moves between tables; an existing one is altered in place under the key in
    // desconto_, the old one. The payment date is part of that key and may just have been edited,
    // so `d` cannot supply it.
    if (novo) {
        const kvt::records::Movimentacao m = DescontaChequeDevolvido(baixa_, d);
        if (m == kvt::records::Movimentacao::Alterado) {
            // The settled cheque as stored now goes back on the panel; the typed fields stay.
            alterado_ = true;
            if (baixa_.LocalizarCodigo(gEmpresa, baixa_.DataEmissao, baixa_.NumeroConta, baixa_.NumeroCheque))
                MostraBaixado(Baixa_Cheque_Devolvido_Descontado::DoBaixado(baixa_));
        }
        if (m != kvt::records::Movimentacao::Feita) return false;
    } else if (!d.Alterar(gEmpresa, desconto_.DataPagamento, desconto_.NumeroBanco, desconto_.NumeroAgencia,
                          desconto_.NumeroCheque)) {
        return false;
    }
    // Found again under the new key: if the payment date went from 10/03 to 12/03, the row altered
    // was the one of the 10th and the row read here is that of the 12th. This also renews
    // desconto_ for the next comparison.
    return desconto_.LocalizarCodigo(gEmpresa, d.DataPagamento, d.NumeroBanco, d.NumeroAgencia, d.NumeroCheque);
}

// Returning true means the message was shown here. The flag is lowered first, so one refused save
// gives one message.
bool baixa_cheque_devolvido_descontado::MostraFalhaGravacao()
{
    if (!alterado_) return false;
    alterado_ = false;
    ui::MsgBox(kvt::records::TextoRegistroAlterado(), ui::vbExclamation, QStringLiteral("Atenção!"));
    return true;
}

QString baixa_cheque_devolvido_descontado::MensagemExclusaoRecusada() const
{
    return alterado_ ? kvt::records::TextoRegistroAlterado() : QStringLiteral("Não foi possível excluir este registro!");
}

void baixa_cheque_devolvido_descontado::recarregaDesconto()
{
    if (desconto_.LocalizarCodigo(gEmpresa, desconto_.DataPagamento, desconto_.NumeroBanco, desconto_.NumeroAgencia,
                                  desconto_.NumeroCheque))
        MostraRegistro();
}

bool baixa_cheque_devolvido_descontado::ConfirmaExclusao()
{
    // An empty label, or one that is not a whole number, converts to 0 and stops here before the
    // question. In the question itself "No" is the default button.
    if (lbl_cheque->text().toLongLong() <= 0) return false;
    return ui::MsgBox(QStringLiteral("Deseja Realmente Extornar Este Registro?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                      QStringLiteral("Extorno de Registro!")) == ui::vbYes;
}

bool baixa_cheque_devolvido_descontado::ExcluiRegistro()
{
    alterado_ = false;
    const kvt::records::Movimentacao m = EstornaDescontoChequeDevolvido(desconto_);
    if (m == kvt::records::Movimentacao::Alterado) {
        alterado_ = true;
        // Shows the row as stored now, so a second attempt is compared with what the user has then
        // seen.
        recarregaDesconto();
    }
    return m == kvt::records::Movimentacao::Feita;
}

bool baixa_cheque_devolvido_descontado::LocalizaRegistro(Movimento movimento)
{
    // The first call alone counts as the opening one; MoveCheque receives that along with the two
    // buttons.
    const bool abertura = !carregada_;
    carregada_ = true;
    return MoveCheque(desconto_, movimento, abertura, cmd_anterior, cmd_proximo, {});
}

bool baixa_cheque_devolvido_descontado::PesquisaRegistro()
{
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_baixa_cheque_devolvido_descontado"), true);
    if (gString.isEmpty()) return false;
    // The answer holds payment date, bank, agency and cheque number in this order, unlike the
    // three-part answer read in HabilitaCampos. A bank that is not a number becomes 0.
    const QDate data = LeData(RetiraGString(1));
    const int banco = RetiraGString(2).trimmed().toInt();
    const QString agencia = RetiraGString(3);
    const QString numero = RetiraGString(4);
    gString.clear();
    return desconto_.LocalizarCodigo(gEmpresa, data, banco, agencia, numero);
}

}  // namespace kvt::cheques

/*
 * Entry screen for a company's at-sight cheques, built on TelaCadastro, which drives showing,
 * editing, saving and deleting through the overrides below. A located cheque sits in cheque_, and
 * MostraRegistro copies it to the boxes and its key to the chave fields, which a later change or
 * deletion uses to find the row. A save goes through VerificaCampos, GravaRegistro and
 * DepoisDeGravar, the last starting the next cheque with the same date, period and type. The bar
 * code lives in codigo_ rather than in a box, filled by the check reader or by hand in
 * frmCodigoBarra.
 */
#include "cheques/movimento_cheque_avista.h"

#include "cheques/navegacao_cheque.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::cheques {

using kvt::shell::DataDoCampo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

// Shared by the value box and the total, so a typed amount is shown in the same format as a stored
// one.
const QString kValorAvista = QStringLiteral("###,##0.00");

// An invalid date gives an empty text, so the box looks unfilled instead of showing a meaningless
// date.
QString dataAvista(const QDate& d) { return d.isValid() ? Format(d, QStringLiteral("dd/mm/yyyy")) : QString(); }

}  // namespace

// The lists are filled and left without a choice before the handlers are connected, so none of
// this setup passes through them.
movimento_cheque_avista::movimento_cheque_avista(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_cheque_avista"), parent)
{
    setWindowTitle(QStringLiteral("Movimentação de Cheques à Vista"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    msk_data_emissao = kvt::shell::CampoData(frm_dados, "msk_data_emissao");
    cbo_periodo = new QComboBox(frm_dados);
    cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
    cbo_tipo_movimento = new QComboBox(frm_dados);
    cbo_tipo_movimento->setObjectName(QStringLiteral("cbo_tipo_movimento"));
    msk_valor = kvt::shell::Campo(frm_dados, "msk_valor");
    msk_valor->setAlignment(Qt::AlignRight);
    kvt::shell::LarguraDoValor(msk_valor);
    lbl_total = new QLabel(frm_dados);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setFrameShape(QFrame::Panel);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_total->setMinimumWidth(120);
    frmCodigoBarra = new QuadroCodigoBarra(frm_dados);

    auto* grade = new QGridLayout(frm_dados);
    // Each label is the buddy of its field, so the letter after & moves the focus there; the order
    // of this table is the order of the rows.
    const std::pair<const char*, QWidget*> campos[] = {{"&Data de Emissão", msk_data_emissao},
                                                       {"&Período", cbo_periodo},
                                                       {"&Tipo de Movimento", cbo_tipo_movimento},
                                                       {"&Valor do Cheque", msk_valor}};
    int linha = 0;
    for (const auto& [rotulo, campo] : campos) {
        auto* r = new QLabel(QString::fromUtf8(rotulo), frm_dados);
        r->setBuddy(campo);
        grade->addWidget(r, linha, 0);
        grade->addWidget(campo, linha++, 1);
    }
    grade->addWidget(new QLabel(QStringLiteral("Total"), frm_dados), linha, 0);
    grade->addWidget(lbl_total, linha++, 1);
    grade->addWidget(frmCodigoBarra, linha, 0, 1, 2);
    areaCampos()->addWidget(frm_dados);

    // Index and period differ by one: index 0 carries period 1. The rest of the screen counts on
    // this, setting the index from a stored period and reading the period back from the item data.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    cbo_tipo_movimento->addItem(QStringLiteral("1 - Caixa de Combustíveis"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("2 - Caixa de Óleos/Diversos"), 2);
    cbo_tipo_movimento->addItem(QStringLiteral("3 - Cheque Inclusão"), 3);
    cbo_periodo->setCurrentIndex(-1);
    cbo_tipo_movimento->setCurrentIndex(-1);
    setGravaAuditoria(false);

    eventos()
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .gotFocus(msk_data_emissao, [this] { msk_data_emissao_GotFocus(); })
        .keyPress(msk_data_emissao, [this](int& k) { msk_data_emissao_KeyPress(k); })
        .lostFocus(msk_data_emissao, [this] { msk_data_emissao_LostFocus(); })
        .keyPress(cbo_periodo, [this](int& k) { cbo_periodo_KeyPress(k); })
        .keyPress(cbo_tipo_movimento, [this](int& k) { cbo_tipo_movimento_KeyPress(k); })
        .gotFocus(msk_valor, [this] { msk_valor_GotFocus(); })
        .keyPress(msk_valor, [this](int& k) { msk_valor_KeyPress(k); })
        .lostFocus(msk_valor, [this] { msk_valor_LostFocus(); })
        .keyPress(frmCodigoBarra->txt_codigo_barra_1, [this](int& k) { txt_codigo_barra_1_KeyPress(k); })
        .keyPress(frmCodigoBarra->txt_codigo_barra_2, [this](int& k) { txt_codigo_barra_2_KeyPress(k); })
        .keyPress(frmCodigoBarra->txt_codigo_barra_3, [this](int& k) { txt_codigo_barra_3_KeyPress(k); })
        .click(frmCodigoBarra->cmd_ok2, [this] { cmd_ok2_Click(); });
}

// --- Activation ------------------------------------------------------------------------------------

void movimento_cheque_avista::Form_Activate()
{
    // Coming back to the screen normally leaves the typing as it was. If the company changed
    // meanwhile, the return is treated as a first activation, because the settings and the cheque
    // shown belong to the other company.
    if (gEmpresa != empresaAtivada_) retornando_ = false;
    if (retornando_) {
        retornando_ = false;
        return;
    }
    AtivacaoCompleta();
}

void movimento_cheque_avista::Form_Deactivate() { retornando_ = true; }

// Reads the company's settings before anything is cleared, since LimpaCampos depends on
// codigoObrigatorio_. An edit in progress is dropped, the kept shift is forgotten and the
// company's last cheque is shown, or blank fields when it has none.
void movimento_cheque_avista::AtivacaoCompleta()
{
    const ConfiguracaoCheque c = LeConfiguracaoCheque(gEmpresa);
    periodos_ = c.periodos;
    codigoObrigatorio_ = c.codigoObrigatorio;
    empresaAtivada_ = gEmpresa;
    mantemCabecalho_ = false;
    if (estado() != Estado::Navegando) {
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    if (cheque_.LocalizarUltimo(gEmpresa)) {
        registroCarregado(true);
    } else {
        LimpaCampos();
        registroCarregado(false);
    }
    cmd_novo->setFocus();
}

// --- Showing and clearing ------------------------------------------------------------------------

void movimento_cheque_avista::LimpaCampos()
{
    // Between consecutive new cheques the date, period and type stay, and just the amount and the
    // code start over.
    if (!mantemCabecalho_) {
        msk_data_emissao->clear();
        cbo_periodo->setCurrentIndex(-1);
        cbo_tipo_movimento->setCurrentIndex(-1);
    }
    msk_valor->clear();
    // ValidaCampos checks the code whatever the setting says, so the setting acts here, through
    // the value a new cheque starts with: empty when a code is required, the zeroed code
    // otherwise.
    codigo_ = codigoObrigatorio_ ? CodigoBarra{} : CodigoBarraZerado();
}

void movimento_cheque_avista::MostraRegistro()
{
    // The key is kept as read, apart from the boxes, because the user may edit the date, period or
    // type and the stored row must still be found by its old values.
    temChave_ = true;
    chaveData_ = cheque_.DataEmissao;
    chavePeriodo_ = cheque_.Periodo;
    chaveTipo_ = cheque_.TipoMovimento;
    chaveOrdem_ = cheque_.OrdemDigitacao;
    codigo_ = {cheque_.CodigoBarra1, cheque_.CodigoBarra2, cheque_.CodigoBarra3};
    msk_data_emissao->setText(dataAvista(cheque_.DataEmissao));
    // Period "3" selects index 2. A period that is not a number converts to 0 and gives index -1,
    // no selection.
    cbo_periodo->setCurrentIndex(cheque_.Periodo.trimmed().toInt() - 1);
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(cheque_.TipoMovimento.trimmed().toInt()));
    msk_valor->setText(Format(cheque_.Valor, kValorAvista));
    // Total of the cheque's whole shift: same company, date, period and movement type. It is
    // queried again each time a cheque is shown.
    lbl_total->setText(Format(cMovimentoChequeAvista().TotalizaValor(gEmpresa, cheque_.DataEmissao, cheque_.Periodo,
                                                                      cheque_.TipoMovimento),
                              kValorAvista));
    frm_dados->setEnabled(false);
}

// Whether a cheque can be changed depends on its company, date and period, as stored rather than
// as typed.
bool movimento_cheque_avista::RegistroAlteravel() const
{
    return ChequeAlteravel(cheque_.Empresa, cheque_.DataEmissao, cheque_.Periodo);
}

void movimento_cheque_avista::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    if (!habilita) {
        frmCodigoBarra->hide();
        return;
    }
    // The order of the tests matters: BuscaProximoCaixa overwrites date, period and type, so it
    // must run just for a new cheque without a kept shift. When it finds no earlier cheque there
    // is nothing to propose and typing starts at the date.
    if (!novo || mantemCabecalho_ || BuscaProximoCaixa()) msk_valor->setFocus();
    else msk_data_emissao->setFocus();
}

// Proposes the shift after that of the company's last cheque, with the first movement type; false,
// with the fields untouched, when there is no cheque.
bool movimento_cheque_avista::BuscaProximoCaixa()
{
    cMovimentoChequeAvista ultimo;
    if (!ultimo.LocalizarUltimo(gEmpresa)) return false;
    cbo_tipo_movimento->setCurrentIndex(0);
    const int periodo = ultimo.Periodo.trimmed().toInt();
    // With three periods set, a last cheque in period 3 proposes period 1 of the next day. The
    // second test keeps the index inside the list should the setting exceed its four entries.
    if (periodo >= periodos_ || periodo >= cbo_periodo->count()) {
        msk_data_emissao->setText(dataAvista(ultimo.DataEmissao.addDays(1)));
        cbo_periodo->setCurrentIndex(0);
    } else {
        msk_data_emissao->setText(dataAvista(ultimo.DataEmissao));
        // The period counts from 1 and the index from 0, so using the last period as the index
        // selects the following one: after period 1, index 1 is period 2.
        cbo_periodo->setCurrentIndex(periodo);
    }
    return true;
}

// --- Moves -----------------------------------------------------------------------------------------

bool movimento_cheque_avista::LocalizaRegistro(Movimento movimento)
{
    // The screen opens on the company's last cheque without a word when it has none.
    const bool abertura = !carregada_;
    carregada_ = true;
    const bool achou = MoveCheque(cheque_, movimento, abertura, cmd_anterior, cmd_proximo,
                                  {.semRegistroUltimo = QStringLiteral("Não há registros nesta conta.")});
    // Failing to reach the first cheque means the company has none, so the fields are emptied;
    // after other failed moves the screen is left as it is.
    if (!achou && movimento == Movimento::Primeiro) {
        LimpaCampos();
        registroCarregado(false);
    }
    return achou;
}

// After a deletion the company's last cheque is shown, not the neighbour of the deleted one.
bool movimento_cheque_avista::LocalizaDepoisDeExcluir() { return cheque_.LocalizarUltimo(gEmpresa); }

bool movimento_cheque_avista::PesquisaRegistro()
{
    // gString carries the answer of the search form. It is emptied first so that an empty text
    // afterwards means nothing was chosen, and not a leftover from another screen.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque_avista"), true);
    if (gString.isEmpty()) return false;
    // The answer holds date, period, type and order, in that sequence. All four are needed, as
    // together with the company they make the cheque's key.
    const QDate data = LeData(RetiraGString(1));
    const QString periodo = RetiraGString(2).trimmed();
    const QString tipo = RetiraGString(3).trimmed();
    const int ordem = SomenteNumeros(RetiraGString(4)).toInt();
    gString.clear();
    // The chosen cheque can be gone by the time it is looked up; the fields are then cleared so
    // the previous cheque is not taken for the result.
    if (cheque_.LocalizarCodigo(gEmpresa, data, periodo, tipo, ordem)) return true;
    LimpaCampos();
    registroCarregado(false);
    ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    return false;
}

// --- Typing --------------------------------------------------------------------------------------

void movimento_cheque_avista::msk_data_emissao_GotFocus()
{
    // A missing or invalid date is replaced by the day before gDataDef.
    if (!DataDoCampo(msk_data_emissao).isValid()) msk_data_emissao->setText(dataAvista(gDataDef.addDays(-1)));
    // Selects day and month, the first five characters of dd/mm/yyyy, so typing replaces them and
    // the year stays.
    msk_data_emissao->setSelection(0, 5);
}

void movimento_cheque_avista::msk_data_emissao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cbo_periodo->setFocus();
}

// Proposes a period when the date of a new cheque is typed.
void movimento_cheque_avista::msk_data_emissao_LostFocus()
{
    const QDate data = DataDoCampo(msk_data_emissao);
    // A date equal to that of the cheque last shown or saved is left alone, so passing through the
    // box does not undo the period and type already chosen.
    if (estado() != Estado::Incluindo || !data.isValid() || (temChave_ && data == chaveData_)) return;
    cbo_periodo->setCurrentIndex(0);
    cbo_tipo_movimento->setCurrentIndex(0);
    cMovimentoChequeAvista ultimo;
    if (ultimo.LocalizarUltimo(gEmpresa) && ultimo.DataEmissao == data) {
        const int periodo = ultimo.Periodo.trimmed().toInt();
        // A last cheque of that date in period 2 selects index 2, which is period 3. After period
        // 4 the list has no further entry and the first period stays.
        if (periodo < 4) cbo_periodo->setCurrentIndex(periodo);
    }
}

void movimento_cheque_avista::cbo_periodo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_tipo_movimento->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_cheque_avista::cbo_tipo_movimento_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    msk_valor->setFocus();
}

void movimento_cheque_avista::msk_valor_GotFocus() { msk_valor->selectAll(); }

// Enter ends the typing and, when the company requires a code, has the check reader read the
// cheque. Other keys are filtered as a decimal number, with the point taken as a comma.
void movimento_cheque_avista::msk_valor_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) {
        if (keyAscii == '.') keyAscii = ',';
        FiltraTeclaDecimal(keyAscii);
        return;
    }
    keyAscii = 0;
    cmd_ok->setFocus();
    // Text that is not an amount counts as zero, so without a positive value the reader is not
    // called.
    if (kvt::shell::ValorDaCaixa(msk_valor).value_or(kvt::Currency{}) <= kvt::Currency{} ||
        !codigoObrigatorio_)
        return;
    const LeituraCheque l = LeChequeLeitora();
    // A failed reading leaves codigo_ as it was. A reading that does not validate opens the frame
    // with what was read, to be corrected by hand.
    if (l.lido) codigo_ = l.codigo;
    if (l.lido && !ValidaCodigoBarra(codigo_)) frmCodigoBarra->Mostra(codigo_);
    else cmd_ok->setFocus();
}

void movimento_cheque_avista::msk_valor_LostFocus()
{
    // An empty amount can be left without a message, so the user can go to another field or
    // cancel; ValidaCampos refuses it at the save.
    if (msk_valor->text().trimmed().isEmpty()) return;
    kvt::shell::ConfereCaixaValor(msk_valor, kValorAvista, QStringLiteral("Informe o valor do cheque."));
}

void movimento_cheque_avista::txt_codigo_barra_1_KeyPress(int& keyAscii) { frmCodigoBarra->TeclaCaixa(1, keyAscii); }
void movimento_cheque_avista::txt_codigo_barra_2_KeyPress(int& keyAscii) { frmCodigoBarra->TeclaCaixa(2, keyAscii); }
void movimento_cheque_avista::txt_codigo_barra_3_KeyPress(int& keyAscii) { frmCodigoBarra->TeclaCaixa(3, keyAscii); }

// Takes the typed code without checking it. ValidaCampos does that at the save and opens the frame
// again if it fails.
void movimento_cheque_avista::cmd_ok2_Click()
{
    codigo_ = frmCodigoBarra->Confirma();
    cmd_ok->setFocus();
}

// --- Saving ----------------------------------------------------------------------------------------

bool movimento_cheque_avista::ValidaCampos()
{
    auto falha = [](const QString& texto, QWidget* foco) { return kvt::shell::RecusaCampo(texto, foco); };
    if (!DataDoCampo(msk_data_emissao).isValid()) return falha(QStringLiteral("Informe a data de emissão."), msk_data_emissao);
    if (cbo_periodo->currentText().isEmpty()) return falha(QStringLiteral("Informe o período."), cbo_periodo);
    if (cbo_tipo_movimento->currentIndex() < 0)
        return falha(QStringLiteral("Informe o tipo de movimento."), cbo_tipo_movimento);
    if (kvt::shell::ValorDaCaixa(msk_valor).value_or(kvt::Currency{}) <= kvt::Currency{})
        return falha(QStringLiteral("Informe o valor do cheque."), msk_valor);
    if (!ValidaCodigoBarra(codigo_)) {
        ui::MsgBox(QStringLiteral("Informe o código de barra."), ui::vbInformation, QStringLiteral("Atenção!"));
        frmCodigoBarra->Mostra(codigo_);
        return false;
    }
    return true;
}

bool movimento_cheque_avista::VerificaLiberacaoDigitacao2()
{
    return kvt::shell::LiberacaoDigitacao(DataDoCampo(msk_data_emissao), cbo_periodo->currentText(), msk_data_emissao,
                                          cbo_periodo, QStringLiteral("A data de emissão deve estar entre "));
}

Verificacao movimento_cheque_avista::VerificaCampos()
{
    // The date and period are checked against the typing release just when the fields are valid.
    // No field is passed to the refusal, because the checks deal with the message and focus
    // themselves.
    if (!ValidaCampos() || !VerificaLiberacaoDigitacao2()) return Verificacao::recusa(nullptr);
    return Verificacao::ok();
}

bool movimento_cheque_avista::GravaRegistro(bool novo)
{
    // A change starts from the cheque as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cMovimentoChequeAvista guardado;
    if (!novo && !ConfereGravado(guardado, cheque_)) return false;
    cMovimentoChequeAvista m;
    m.Empresa = gEmpresa;
    m.DataEmissao = DataDoCampo(msk_data_emissao);
    m.Periodo = QString::number(cbo_periodo->currentData().toInt());
    m.TipoMovimento = QString::number(cbo_tipo_movimento->currentData().toInt());
    m.Valor = kvt::shell::ValorDaCaixa(msk_valor).value_or(kvt::Currency{});
    // For a change this is the order of the stored cheque. An insert must leave the order it was
    // given in m, as the final lookup uses it.
    m.OrdemDigitacao = chaveOrdem_;
    m.CodigoBarra1 = codigo_.parte1;
    m.CodigoBarra2 = codigo_.parte2;
    m.CodigoBarra3 = codigo_.parte3;
    if (!novo) {
        guardado.AplicaEdicoes(cheque_, m);
        // m was built from the boxes alone; starting from the stored row keeps what this screen
        // does not show.
        m = guardado;
    }
    bool gravado = false;
    if (novo) {
        gravado = m.Incluir();
    } else {
        // A cheque moved to another shift takes the next order there.
        const bool mesmoTurno = m.DataEmissao == chaveData_ && m.Periodo == chavePeriodo_.trimmed() &&
                                m.TipoMovimento == chaveTipo_.trimmed();
        // The old key goes to Alterar or Excluir, and the new values come from m. In a move the
        // insert runs just after a successful delete, so a refused delete cannot leave the cheque
        // in both shifts.
        gravado = mesmoTurno ? m.Alterar(gEmpresa, chaveData_, chavePeriodo_, chaveTipo_, chaveOrdem_)
                             : cMovimentoChequeAvista().Excluir(gEmpresa, chaveData_, chavePeriodo_, chaveTipo_, chaveOrdem_) &&
                                   m.Incluir();
    }
    if (!gravado) return false;
    // Reads the saved row back into cheque_, so the next change or deletion is compared with what
    // is stored, not with what was typed. If it cannot be found, the save counts as failed.
    return cheque_.LocalizarCodigo(gEmpresa, m.DataEmissao, m.Periodo, m.TipoMovimento, m.OrdemDigitacao);
}

void movimento_cheque_avista::DepoisDeGravar(bool novo)
{
    if (!novo) {
        cmd_novo->setFocus();
        return;
    }
    // Must be set before cmd_novo_Click, since LimpaCampos and HabilitaCampos consult it to keep
    // the shift and put the focus on the amount. It stays set until the next full activation.
    mantemCabecalho_ = true;
    cmd_novo_Click();
}

bool movimento_cheque_avista::ExcluiRegistro()
{
    cMovimentoChequeAvista gravado;
    // As in a change, the row is first compared with the cheque shown, and the deletion is refused
    // if they no longer agree.
    return ConfereGravado(gravado, cheque_) && gravado.Excluir(gEmpresa, chaveData_, chavePeriodo_, chaveTipo_, chaveOrdem_);
}

QString movimento_cheque_avista::MensagemExclusaoRecusada() const { return QStringLiteral("Registro não excluido!"); }

}  // namespace kvt::cheques

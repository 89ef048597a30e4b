/*
 * Runs the entry screen for credit card receipts and keeps each card in step with the cash ledger
 * entry posted for it. mov_ is the card on show and the chave fields are its key as loaded, by
 * which a save finds the stored row even after the date or shift box was changed. Changing and
 * deleting both check the stored card first and then withdraw its old entry, while messages gather
 * in pendencias_ to be shown afterwards. A forecourt call can also open the screen; it then fixes
 * the date, shift, island and cash type, and a change or deletion ends by closing it.
 */
#include "receivables/movimento_cartao_credito.h"

#include "shell/kvt_caixa_data.h"
#include "shell/kvt_chamada_caixa_pista.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/cartoes_receber.h"
#include "receivables/lancamento_cartao.h"
#include "records/cCartaoCredito.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/reprocesso.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <stdexcept>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::receivables {

using kvt::shell::Campo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

const QString kMcTela = QStringLiteral("movimento_cartao_credito");
const QString kMcValor = QStringLiteral("###,##0.00");
const QString kMcData = QStringLiteral("dd/mm/yyyy");
const QString kMcAtencao = QStringLiteral("Atenção!");
const QString kMcIntegridade = QStringLiteral("Erro de Integridade.");
const QString kMcSemIntegracao = QStringLiteral("Não foi possível integrar com o Caixa!");
// The first issue date the hidden re-posting posts again.
// The card number is a 16-bit whole number.
constexpr int kMcMaiorNumeroCartao = 32767;

// Gives 0 when nothing is chosen; the shift, cash type and island items start at 1, so there 0
// cannot be mistaken for a choice.
int dadoMc(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

}  // namespace

movimento_cartao_credito::movimento_cartao_credito(QWidget* parent) : TelaCadastro(kMcTela, parent)
{
    setWindowTitle(QStringLiteral("Movimentação do Cartão de Crédito"));
    setAlteracaoEmDuasLinhas(true);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    txtDataEmissao = Campo(frm_dados, "txtDataEmissao");
    txtDataEmissao->setMaxLength(10);
    cbo_periodo = combo("cbo_periodo");
    cbo_tipo_movimento = combo("cbo_tipo_movimento");
    cboIlha = combo("cboIlha");
    txt_cartao = Campo(frm_dados, "txt_cartao");
    cboCartao = combo("cboCartao");
    lbl_numero_lancamento = new QLabel(frm_dados);
    lbl_numero_lancamento->setObjectName(QStringLiteral("lbl_numero_lancamento"));
    lbl_numero_lancamento->setFrameShape(QFrame::Panel);
    txtDataVencimento = Campo(frm_dados, "txtDataVencimento");
    txtDataVencimento->setMaxLength(10);
    txtValor = Campo(frm_dados, "txtValor");
    txtValor->setAlignment(Qt::AlignRight);
    txt_numero_cartao = Campo(frm_dados, "txt_numero_cartao");
    txtAutorizacao = Campo(frm_dados, "txtAutorizacao");
    txtNSU = Campo(frm_dados, "txtNSU");
    lbl_total = new QLabel(this);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setFrameShape(QFrame::Panel);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_total->setMinimumWidth(110);

    auto* grade = new QGridLayout(frm_dados);
    int linha = 0;
    // linha is captured by reference, so each increment between the calls below moves the
    // following fields down a row. A field takes the column right after its label, which is why
    // the second pair of a row starts at column 2.
    auto rotulo = [&](const QString& texto, QWidget* campo, int coluna = 0) {
        auto* r = new QLabel(texto, frm_dados);
        r->setBuddy(campo);
        grade->addWidget(r, linha, coluna);
        grade->addWidget(campo, linha, coluna + 1);
    };
    rotulo(QStringLiteral("Data de &Emissão"), txtDataEmissao);
    rotulo(QStringLiteral("&Período"), cbo_periodo, 2);
    ++linha;
    rotulo(QStringLiteral("&Tipo de Movimento"), cbo_tipo_movimento);
    rotulo(QStringLiteral("I&lha"), cboIlha, 2);
    ++linha;
    rotulo(QStringLiteral("C&artão"), txt_cartao);
    grade->addWidget(cboCartao, linha, 2, 1, 2);
    ++linha;
    rotulo(QStringLiteral("N. do lancamento"), lbl_numero_lancamento);
    rotulo(QStringLiteral("&Data do Vencimento"), txtDataVencimento, 2);
    ++linha;
    rotulo(QStringLiteral("&Valor do Cartão"), txtValor);
    rotulo(QStringLiteral("&Número do Cartão"), txt_numero_cartao, 2);
    ++linha;
    rotulo(QStringLiteral("&N. da Autorização"), txtAutorizacao);
    rotulo(QStringLiteral("&NSU"), txtNSU, 2);
    auto* totais = new QHBoxLayout;
    totais->addStretch();
    totais->addWidget(new QLabel(QStringLiteral("Total"), this));
    totais->addWidget(lbl_total);
    areaCampos()->addWidget(frm_dados);
    areaCampos()->addLayout(totais);

    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    cbo_tipo_movimento->addItem(QStringLiteral("1 - Caixa de Combustíveis"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("2 - Caixa de Óleos/Diversos"), 2);
    cbo_tipo_movimento->addItem(QStringLiteral("3 Caixa da Borr./Lavador"), 3);
    // The islands come from the company's configuration as it stands when the screen is built.
    // Without a configuration the box stays empty, and VerificaCampos then refuses the card for
    // want of an island.
    cConfiguracao c;
    if (c.LocalizarCodigo(gEmpresa))
        for (int i = 1; i <= c.QuantidadeIlhas; ++i) cboIlha->addItem(QString::number(i), i);
    CarregaCartoes(cboCartao);
    // The signed-on user posts the entries unless a forecourt call names another one.
    usuario_ = gUsuario;

    eventos()
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& cancela) { Form_Unload(cancela); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .gotFocus(txtDataEmissao, [this] { entraNaData(txtDataEmissao); })
        .keyPress(txtDataEmissao, [this](int& k) {
            // The focus has to move before teclaNaData, which sets the Enter key to zero.
            if (k == kvt::shell::vbKeyReturn) cbo_periodo->setFocus();
            teclaNaData(k);
        })
        .lostFocus(txtDataEmissao, [this] { saiDaData(txtDataEmissao); })
        .gotFocus(txtDataVencimento, [this] { entraNaData(txtDataVencimento); })
        .keyPress(txtDataVencimento, [this](int& k) {
            if (k == kvt::shell::vbKeyReturn) txtValor->setFocus();
            teclaNaData(k);
        })
        .lostFocus(txtDataVencimento, [this] { saiDaData(txtDataVencimento); })
        .keyPress(txt_cartao, [this](int& k) { txt_cartao_KeyPress(k); })
        .lostFocus(txt_cartao, [this] { txt_cartao_LostFocus(); })
        .lostFocus(cboCartao, [this] { cboCartao_LostFocus(); })
        .gotFocus(txtValor, [this] { txtValor->selectAll(); })
        .keyPress(txtValor, [this](int& k) { txtValor_KeyPress(k); })
        .lostFocus(txtValor, [this] { txtValor_LostFocus(); })
        .gotFocus(txt_numero_cartao, [this] { txt_numero_cartao_GotFocus(); })
        .keyPress(txt_numero_cartao, [this](int& k) { txt_numero_cartao_KeyPress(k); })
        .click(cmd_cancelar, [this] {
            // Cancelling ends a forecourt call by closing the screen; opened from the menu, the
            // screen stays.
            if (chamada_) fecha();
        });
    // The date, card code, value and card number boxes are missing from this chain because their
    // own key handlers move the focus.
    EnterPassaPara(eventos(), {{cbo_periodo, cbo_tipo_movimento}, {cbo_tipo_movimento, cboIlha}, {cboIlha, txt_cartao},
                               {cboCartao, txtValor}, {txtAutorizacao, txtNSU}, {txtNSU, cmd_ok}});
}

// --- Activation, the companion's call and closing ------------------------------------------------

void movimento_cartao_credito::Form_Deactivate() { desativada_ = true; }

// Coming back from another window must not disturb what is being typed, so an activation that
// follows a deactivation just clears the flag and leaves. A change of company overrides that: the
// flag is dropped and the screen goes to the last card of the new company. empresaAtiva_ is
// negative until the first activation, which LocalizaRegistro also uses to keep quiet while
// opening.
void movimento_cartao_credito::Form_Activate()
{
    if (empresaAtiva_ != gEmpresa) desativada_ = false;
    if (desativada_) {
        desativada_ = false;
        return;
    }
    const bool primeira = empresaAtiva_ < 0;
    empresaAtiva_ = gEmpresa;
    continua_ = false;
    cConfiguracao c;
    // At least one shift is assumed, so that BuscaProximoCaixa can still roll over to the next day
    // when the company has no configuration.
    quantidadePeriodos_ = c.LocalizarCodigo(gEmpresa) ? std::max(1, int(c.QuantidadePeriodos)) : 1;
    // A pending call takes over the activation: the company's last card is not loaded, as the call
    // names the card to work on.
    if (const auto chamada = kvt::shell::RetiraChamadaCaixaPista()) {
        TrataPedidoCaixaPista(*chamada);
        return;
    }
    if (!primeira) {
        setEstado(Estado::Navegando);
        HabilitaCampos(false, false);
        const bool ha = mov_.LocalizarUltimo(gEmpresa);
        // registroCarregado is told either way, so an empty company ends with cleared boxes and no
        // card on show.
        if (!ha) LimpaCampos();
        registroCarregado(ha);
    }
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

// Reads the call, copies its fields to the members that the rest of the screen consults, and then
// presses the screen's own buttons, so a call goes through the same checks and saves as a clerk
// would.
void movimento_cartao_credito::TrataPedidoCaixaPista(const QString& chamada)
{
    // Set before anything is read: AjustaBotoes then keeps the buttons locked until
    // chamadaPeriodo_ has been filled from a valid call.
    chamada_ = true;
    atualizaBotoes();
    // A call whose fields are not what they must be changes nothing: the screen closes at once
    // and the reply is written.
    const auto cab = kvt::shell::LeCabecalhoChamada(chamada);
    const auto tipo = kvt::shell::NumeroDaChamada(kvt::shell::CampoDaChamada(chamada, 7));
    // An inclusion carries no entry number and has its user in field 9; the other operations have
    // the number in field 9 and the user in field 10. Starting from 0 lets an inclusion through
    // the test below, where a missing number is refused.
    std::optional<int> lancamento = 0;
    std::optional<int> usuario;
    if (cab && cab->inclui) usuario = kvt::shell::NumeroDaChamada(kvt::shell::CampoDaChamada(chamada, 9));
    else {
        lancamento = kvt::shell::NumeroDaChamada(kvt::shell::CampoDaChamada(chamada, 9));
        usuario = kvt::shell::NumeroDaChamada(kvt::shell::CampoDaChamada(chamada, 10));
    }
    // Covers an unreadable header as well as single fields: a cash type of 4 or a negative entry
    // number closes the screen with none of the call's members set.
    if (!cab || !tipo || *tipo < 1 || *tipo > 3 || !lancamento || *lancamento < 0 || !usuario) {
        fecha();
        return;
    }
    chamadaData_ = cab->data;
    chamadaPeriodo_ = cab->periodo;
    tipoCaixa_ = cab->tipoCaixa;
    chamadaIlha_ = cab->ilha;
    chamadaTipo_ = *tipo;
    origem_ = cab->origem;
    usuario_ = *usuario;
    // The key takes the call's date before any card is loaded, because RegistroAlteravel compares
    // chaveData_ with chamadaData_ and has to let the call's own day through.
    chaveData_ = cab->data;
    chavePeriodo_ = QString::number(cab->periodo);
    // With the shift now filled in, this second pass frees the buttons that are about to be
    // pressed.
    atualizaBotoes();
    if (cab->inclui) {
        cmd_novo->click();
        return;
    }
    const bool achou = mov_.LocalizarCodigo(gEmpresa, chamadaData_, chavePeriodo_, *lancamento);
    if (achou) registroCarregado(true);
    else {
        LimpaCampos();
        registroCarregado(false);
    }
    if (cab->operacao == QLatin1String("Alterar")) {
        if (achou) cmd_alterar->click();
        return;
    }
    if (!achou) {
        // A deletion whose card is not there leaves this text in gString before closing, so this
        // outcome differs from an ordinary close.
        gString = QStringLiteral("EXCLUSAO ESPECIAL|@|");
        fecha();
        return;
    }
    // The screen closes after the deletion was tried, whether or not it was confirmed and carried
    // out.
    cmd_excluir->click();
    fecha();
}

void movimento_cartao_credito::fecha() { eventos().unloadMe(); }

void movimento_cartao_credito::Form_Unload(int& cancel)
{
    TelaCadastro::Form_Unload(cancel);
    // Unloading can come more than once, and GravaRetornoFim must write the reply a single time.
    if (fechada_) return;
    fechada_ = true;
    GravaRetornoFim();
}

void movimento_cartao_credito::AjustaBotoes()
{
    if (!chamada_ || chamadaPeriodo_ > 0) return;
    // A call not yet read, or not understood: nothing may be done.
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo,
                           cmd_ultimo, cmd_ok, cmd_cancelar})
        b->setEnabled(false);
}

// Access level 5 is the one restricted here. Its cards must lie inside the released dates and
// shifts, and both are tested apart: with 01/05 to 03/05 and shifts 1 to 2 released, a card of
// 02/05 in shift 3 is refused although its date is inside. The shifts are compared as text, which
// holds for single digits.
bool movimento_cartao_credito::RegistroAlteravel() const
{
    if (gNivelAcessoUsuario != 5) return true;
    if (kvt::shell::EmpresaForaDaLiberacao()) return false;
    // A call may work on its own day even when that day lies outside the released range.
    if (chamada_ && chaveData_ == chamadaData_) return true;
    return chaveData_ >= gDataInicial && chaveData_ <= gDataFinal && chavePeriodo_ >= gPeriodoInicial &&
           chavePeriodo_ <= gPeriodoFinal;
}

// --- Showing and clearing ----------------------------------------------------------------------

void movimento_cartao_credito::LimpaCampos()
{
    for (QLineEdit* c : {txtValor, txt_numero_cartao, txtAutorizacao, txtNSU}) c->clear();
    lbl_total->clear();
    // After a saved inclusion the next card usually belongs to the same shift and brand, so date,
    // shift, cash type, island, card and due date stay and just the boxes above are emptied.
    if (continua_) return;
    txtDataEmissao->clear();
    cbo_periodo->setCurrentIndex(-1);
    cbo_tipo_movimento->setCurrentIndex(-1);
    cboIlha->setCurrentIndex(-1);
    lbl_numero_lancamento->clear();
    txt_cartao->clear();
    cboCartao->setCurrentIndex(-1);
    txtDataVencimento->clear();
}

// Leaves taxa_ filled for the card in every case, because GravaRegistro copies the fee from it. A
// company without its own fee gets the one of the card's general record, or zero when that is
// missing too, and the clerk is told. Filling in company and code also lets cboCartao_LostFocus
// see that the card was already looked up.
void movimento_cartao_credito::BuscaTaxa(int codigoCartao, const QString& tituloSemTaxa)
{
    if (taxa_.LocalizarCodigo(gEmpresa, codigoCartao)) return;
    cCartaoCredito c;
    taxa_.Empresa = gEmpresa;
    taxa_.CodigoCartao = codigoCartao;
    taxa_.TaxaAdministracao = c.LocalizarCodigo(codigoCartao) ? c.TaxaAdministracao : kvt::Currency();
    ui::MsgBox(QStringLiteral("Taxa de Adm de Cartão de crédito não cadastrada."), ui::vbInformation, tituloSemTaxa);
}

void movimento_cartao_credito::MostraRegistro()
{
    // What a save left to tell is told before the record shown again says anything.
    mostraPendencias();
    // Kept apart from the boxes, which the clerk may edit: changing, deleting and the ledger's
    // reference to this card all use these values and not the screen.
    chaveData_ = mov_.DataEmissao;
    chavePeriodo_ = mov_.Periodo.trimmed();
    chaveLancamento_ = mov_.NumeroLancamento;
    chaveValor_ = mov_.Valor;
    chaveCartao_ = mov_.CodigoCartao;
    numeroCaixa_ = mov_.NumeroMovimentoCaixa;
    txtDataEmissao->setText(Format(mov_.DataEmissao, kMcData));
    txtDataVencimento->setText(Format(mov_.DataVencimento, kMcData));
    // findData answers -1 for a value that is not in the list, so an unknown shift, cash type or
    // island shows as no choice, and VerificaCampos asks for one before a save.
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(mov_.Periodo.trimmed().toInt()));
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(mov_.TipoMovimento.trimmed().toInt()));
    cboIlha->setCurrentIndex(cboIlha->findData(mov_.Ilha));
    lbl_numero_lancamento->setText(QString::number(mov_.NumeroLancamento));
    txt_cartao->setText(QString::number(mov_.CodigoCartao));
    txtValor->setText(Format(mov_.Valor, kMcValor));
    txt_numero_cartao->setText(QString::number(mov_.NumeroCartao));
    txtAutorizacao->setText(mov_.Autorizacao);
    txtNSU->setText(mov_.NSU);
    // May show a message when the company has no fee for this card, on browsing as well as on
    // editing.
    BuscaTaxa(mov_.CodigoCartao);
    cboCartao->setCurrentIndex(cboCartao->findData(mov_.CodigoCartao));
    cMovimentoCartaoCredito t;
    // The total covers the cards of the same day, shift, cash type and brand as the one on show,
    // itself included.
    lbl_total->setText(Format(
        t.TotalizaTipoMovimento(gEmpresa, chaveData_, chavePeriodo_, mov_.TipoMovimento, mov_.CodigoCartao), kMcValor));
}

int movimento_cartao_credito::periodoDaTela() const { return dadoMc(cbo_periodo); }

// Proposes the shift after the one of the last card. With three shifts, a last card on 10/05 in
// shift 2 gives 10/05 shift 3, and one in shift 3 gives 11/05 shift 1. A company without cards
// gets the day before gDataDef in shift 1, and the false answer makes HabilitaCampos put the focus
// on the date to be confirmed.
bool movimento_cartao_credito::BuscaProximoCaixa()
{
    cMovimentoCartaoCredito u;
    bool achou = u.LocalizarUltimo(gEmpresa);
    QDate data = gDataDef.addDays(-1);
    int periodo = 1;
    if (achou) {
        data = u.DataEmissao;
        periodo = u.Periodo.trimmed().toInt() + 1;
        if (u.Periodo.trimmed().toInt() >= quantidadePeriodos_) {
            data = data.addDays(1);
            periodo = 1;
        }
    }
    txtDataEmissao->setText(Format(data, kMcData));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(periodo));
    cbo_tipo_movimento->setCurrentIndex(0);
    cboIlha->setCurrentIndex(cboIlha->count() > 0 ? 0 : -1);
    return achou;
}

void movimento_cartao_credito::PropoeLancamento()
{
    const QDate data = kvt::shell::DataDaCaixa(txtDataEmissao);
    // The number runs within a date and shift, so without both there is nothing to count from and
    // the label keeps what it had.
    if (!data.isValid() || cbo_periodo->currentIndex() < 0) return;
    cMovimentoCartaoCredito n;
    // This number is a proposal: GravaRegistro takes a fresh one when the card is really included.
    lbl_numero_lancamento->setText(QString::number(n.BuscaProximoLancamento(gEmpresa, data, cbo_periodo->currentText())));
}

// Opens or locks the boxes and, for a new card, prepares them in one of three ways. A card that
// follows a saved one keeps its heading and needs a new number; a call's first card takes the
// heading from the call; otherwise the next shift is proposed. In the last two the number appears
// later, once the card has been chosen.
void movimento_cartao_credito::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    // These boxes stay locked during a call, since its date, shift, island and cash type are not
    // the clerk's to change.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDataEmissao, cbo_periodo, cboIlha, cbo_tipo_movimento})
        w->setEnabled(!chamada_);
    if (!habilita) return;
    if (!novo) {
        txtValor->setFocus();
        return;
    }
    // Tested ahead of the call, so the second card of a call also keeps the brand and due date of
    // the first.
    if (continua_) {
        PropoeLancamento();
        txtValor->setFocus();
    } else if (chamada_) {
        txtDataEmissao->setText(Format(chamadaData_, kMcData));
        cbo_periodo->setCurrentIndex(cbo_periodo->findData(chamadaPeriodo_));
        cboIlha->setCurrentIndex(cboIlha->findData(chamadaIlha_));
        cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(chamadaTipo_));
        txt_cartao->setFocus();
    } else {
        (BuscaProximoCaixa() ? static_cast<QWidget*>(txt_cartao) : txtDataEmissao)->setFocus();
    }
}

// --- Moves and lookup --------------------------------------------------------------------------

bool movimento_cartao_credito::LocalizaRegistro(Movimento movimento)
{
    const QString titulo = QStringLiteral("Erro de Verificação!");
    // No company is active yet while the screen opens, so finding no card is then passed over
    // without a message and the focus is left alone.
    const bool abertura = empresaAtiva_ < 0;
    switch (movimento) {
    case Movimento::Primeiro:
        if (!mov_.LocalizarPrimeiro(gEmpresa)) {
            ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, titulo);
            return false;
        }
        cmd_proximo->setFocus();
        return true;
    case Movimento::Anterior:
        if (!mov_.LocalizarAnterior()) {
            ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbInformation, kMcAtencao);
            // At either end of the file the focus goes to the button that leads back, so the next
            // Enter moves to a card that exists.
            cmd_proximo->setFocus();
            return false;
        }
        return true;
    case Movimento::Proximo:
        if (!mov_.LocalizarProximo()) {
            ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbInformation, kMcAtencao);
            cmd_anterior->setFocus();
            return false;
        }
        return true;
    case Movimento::Ultimo:
        if (!mov_.LocalizarUltimo(gEmpresa)) {
            if (!abertura) ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, titulo);
            return false;
        }
        if (!abertura) cmd_anterior->setFocus();
        return true;
    }
    return false;
}

bool movimento_cartao_credito::PesquisaRegistro()
{
    // gString carries the answer of the search window. It is emptied first, so that a leftover is
    // not read as a choice, and again once its three parts, date, shift and entry number, are
    // taken.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_movimento_cartao"), true);
    if (gString.isEmpty()) return false;
    const QDate data = LeData(RetiraGString(1));
    const QString periodo = RetiraGString(2).trimmed();
    const int lancamento = RetiraGString(3).trimmed().toInt();
    gString.clear();
    return mov_.LocalizarCodigo(gEmpresa, data, periodo, lancamento);
}

// --- Typing ------------------------------------------------------------------------------------

void movimento_cartao_credito::cmd_novo_KeyPress(int& keyAscii)
{
    if (keyAscii != 16) return;   // Ctrl+P
    // A zero swallows the key, so it does nothing more once the re-posting has started.
    keyAscii = 0;
    ProcessaCartaoCredito();
}

void movimento_cartao_credito::entraNaData(QLineEdit* campo)
{
    kvt::shell::EntraNaCaixaData(campo);
}

void movimento_cartao_credito::teclaNaData(int& keyAscii)
{
    // Enter has done its work in the caller by now and must not reach the number filter.
    if (keyAscii == kvt::shell::vbKeyReturn) {
        keyAscii = 0;
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_cartao_credito::saiDaData(QLineEdit* campo)
{
    kvt::shell::SaiDaCaixaData(campo);
}

void movimento_cartao_credito::txt_cartao_KeyPress(int& keyAscii) { TeclaDoNumero(keyAscii, cboCartao); }

void movimento_cartao_credito::txt_cartao_LostFocus()
{
    // Leaving the box while just browsing must not look anything up or change the card on show.
    if (!editando()) return;
    const int codigo = txt_cartao->text().trimmed().toInt();
    if (codigo <= 0) return;
    cCartaoCredito c;
    if (!c.LocalizarCodigo(codigo)) {
        ui::MsgBox(QStringLiteral("Cartão de crédito não cadastrado."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        txt_cartao->setFocus();
        return;
    }
    BuscaTaxa(codigo);
    PropoeLancamento();
    cboCartao->setCurrentIndex(cboCartao->findData(codigo));
    // Fills the due date when it is still empty: issued on 10/05 with 30 days to run gives 09/06.
    // A date already there, typed or kept from the card before, is not touched, unlike in
    // cboCartao_LostFocus.
    if (!kvt::shell::DataDaCaixa(txtDataVencimento).isValid() && kvt::shell::DataDaCaixa(txtDataEmissao).isValid())
        txtDataVencimento->setText(Format(kvt::shell::DataDaCaixa(txtDataEmissao).addDays(c.DiasVencimento), kMcData));
    // A valid code has already chosen the brand, so the focus skips the brand box and lands on the
    // value.
    txtValor->setFocus();
}

void movimento_cartao_credito::cboCartao_LostFocus()
{
    if (!editando() || cboCartao->currentIndex() < 0) return;
    const int codigo = dadoMc(cboCartao);
    txt_cartao->setText(QString::number(codigo));
    PropoeLancamento();
    cCartaoCredito c;
    if (c.LocalizarCodigo(codigo)) {
        // The code box has just checked this brand's fee (and told its lack).
        if (taxa_.CodigoCartao != codigo || taxa_.Empresa != gEmpresa) BuscaTaxa(codigo);
        const QDate emissao = kvt::shell::DataDaCaixa(txtDataEmissao);
        // Here the due date is worked out again even when one is filled in, as another brand may
        // have another term.
        if (emissao.isValid()) txtDataVencimento->setText(Format(emissao.addDays(c.DiasVencimento), kMcData));
    } else {
        ui::MsgBox(QStringLiteral("Cartão de crédito não cadastrado."), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    }
}

void movimento_cartao_credito::txtValor_KeyPress(int& keyAscii)
{
    if (keyAscii == kvt::shell::vbKeyReturn) {
        keyAscii = 0;
        txt_numero_cartao->setFocus();
        return;
    }
    kvt::shell::PontoNaCaixaValor(txtValor, keyAscii);
    FiltraTeclaDecimal(keyAscii);
}

void movimento_cartao_credito::txtValor_LostFocus()
{
    if (!editando() || txtValor->text().trimmed().isEmpty()) return;
    const auto v = kvt::shell::ValorDaCaixa(txtValor);
    // A text that is no value, or one not above zero, is left as typed for VerificaCampos to
    // refuse.
    if (v && *v > kvt::Currency()) txtValor->setText(Format(*v, kMcValor));
}

void movimento_cartao_credito::txt_numero_cartao_GotFocus()
{
    // The number is required, so a new card offers 1, already selected, and typing replaces it.
    if (estado() == Estado::Incluindo && txt_numero_cartao->text().trimmed().isEmpty())
        txt_numero_cartao->setText(QStringLiteral("1"));
    txt_numero_cartao->selectAll();
}

void movimento_cartao_credito::txt_numero_cartao_KeyPress(int& keyAscii) { TeclaDoNumero(keyAscii, txtAutorizacao); }

// --- Checks ------------------------------------------------------------------------------------

Verificacao movimento_cartao_credito::VerificaCampos()
{
    // The checks follow one another and the first to fail is reported together with the box that
    // should get the focus. The order matters for the last ones: the release check uses a date and
    // a shift that are known to be filled by then.
    auto recusa = [](const QString& texto, QWidget* foco) { return Verificacao{texto, kMcAtencao, foco}; };
    const QDate emissao = kvt::shell::DataDaCaixa(txtDataEmissao);
    if (!emissao.isValid()) return recusa(QStringLiteral("Informe a data de emissão."), txtDataEmissao);
    if (cbo_periodo->currentIndex() < 0) return recusa(QStringLiteral("Selecione o período."), cbo_periodo);
    if (cbo_tipo_movimento->currentIndex() < 0)
        return recusa(QStringLiteral("Selecione o tipo de movimento."), cbo_tipo_movimento);
    if (cboIlha->currentIndex() < 0) return recusa(QStringLiteral("Selecione uma ilha."), cboIlha);
    // The clerk cannot type this number. It comes from PropoeLancamento on leaving the card boxes,
    // so it is missing while no card has been chosen.
    if (lbl_numero_lancamento->text().trimmed().toInt() <= 0)
        return recusa(QStringLiteral("Informe o número do lançamento."), cbo_tipo_movimento);
    if (cboCartao->currentIndex() < 0) return recusa(QStringLiteral("Selecione o cartão de crédito."), cboCartao);
    if (!kvt::shell::DataDaCaixa(txtDataVencimento).isValid())
        return recusa(QStringLiteral("Informe a data de vencimento."), txtDataVencimento);
    const auto valor = kvt::shell::ValorDaCaixa(txtValor);
    if (!valor || *valor <= kvt::Currency()) return recusa(QStringLiteral("Informe o valor do cartão."), txtValor);
    bool ok = false;
    const int numero = txt_numero_cartao->text().trimmed().toInt(&ok);
    // ok turns false for an empty box, for letters and for numbers too large for an int; the upper
    // limit then keeps 32767 and refuses 32768.
    if (!ok || numero <= 0 || numero > kMcMaiorNumeroCartao)
        return recusa(QStringLiteral("Informe o número do cartão."), txt_numero_cartao);
    // The companion's own day passes: its date is locked to the call's.
    if (chamada_ && emissao == chamadaData_) return Verificacao::ok();
    // The check receives the message and the boxes to send the focus to, so the refusal returned
    // here carries neither text nor box.
    if (!kvt::shell::LiberacaoDigitacao(emissao, cbo_periodo->currentText(), txtDataEmissao, cbo_periodo,
                                        QStringLiteral("A data de emissão deve estar entre ")))
        return Verificacao::recusa(nullptr);
    return Verificacao::ok();
}

QString movimento_cartao_credito::DescricaoRegistro() const
{
    return QStringLiteral("Dt:") + txtDataVencimento->text() + QStringLiteral(" Per:") + cbo_periodo->currentText() +
           QStringLiteral(" N.Mov:") + lbl_numero_lancamento->text() + QStringLiteral(" Vlr:") + txtValor->text() +
           QStringLiteral(" Cod.Cart:") + txt_cartao->text();
}

QString movimento_cartao_credito::DescricaoAnterior() const
{
    // The card as loaded: its key's issue date (the new text gives the due date).
    return QStringLiteral("Dt:") + Format(chaveData_, kMcData) + QStringLiteral(" Per:") + chavePeriodo_ + QStringLiteral(" N.Mov:") +
           QString::number(chaveLancamento_) + QStringLiteral(" Vlr:") + NumeroAuditoria(mov_.Valor) + QStringLiteral(" Cod.Cart:") +
           QString::number(mov_.CodigoCartao);
}

// --- Saving ------------------------------------------------------------------------------------

void movimento_cartao_credito::adiciona(const QString& mensagem, const QString& titulo)
{
    pendencias_.adiciona(mensagem, titulo);
}

void movimento_cartao_credito::mostraPendencias() { pendencias_.mostra(); }

// Tells the ledger where a card keeps the number of its entry: the table, its date and number
// columns, and the condition that finds the row. The four values must stay in the order of the
// question marks.
cMovimentoCaixaPista::Fonte movimento_cartao_credito::origemGravada(int empresa, const QDate& data, const QString& periodo,
                                                                   int lancamento)
{
    return {QStringLiteral("Movimento_Cartao_Credito"), QStringLiteral("Data de Emissao"),
            QStringLiteral("Numero do Movimento do Caixa"),
            QStringLiteral("Empresa = ? AND [Data de Emissao] = ? AND Periodo = ? AND [Numero do Lancamento] = ?"),
            {empresa, data, periodo, lancamento}};
}

cMovimentoCaixaPista::Fonte movimento_cartao_credito::origemGravada() const
{
    // Built from the key as loaded, because the boxes may already show a new date or shift under
    // which no stored card exists.
    return origemGravada(gEmpresa, chaveData_, chavePeriodo_, chaveLancamento_);
}

// The ledger entry's number is no choice of the clerk's: a re-run at another station renumbers
// it, and the change withdraws the entry the stored card names.
const QStringList& movimento_cartao_credito::livresCartao()
{
    static const QStringList livres{QStringLiteral("Numero do Movimento do Caixa")};
    return livres;
}

void movimento_cartao_credito::RecusaBaixado(const QString& operacao) const
{
    // A card the bulk settlement has settled is part of its audited total: it is changed or
    // deleted only once that settlement is reversed. Read locked, as stored.
    cMovimentoCartaoCredito guardado;
    if (guardado.LocalizarCodigoParaAtualizar(gEmpresa, chaveData_, chavePeriodo_, chaveLancamento_) && guardado.Baixado)
        throw std::runtime_error((QStringLiteral("Este cartão já foi baixado e não pode ser ") + operacao +
                                  QStringLiteral(".\nEstorne antes a baixa do cartão."))
                                     .toStdString());
}

// Saves in a fixed order: refuse a settled or altered card, gather the boxes, take the number or
// merge the edits, replace the ledger entry, then write the card. The entry comes before the card
// because the card stores the entry's number. mov_ changes at the very end, so a save that fails
// leaves the card on show as it was.
bool movimento_cartao_credito::GravaRegistro(bool novo)
{
    pendencias_.limpa();
    if (!novo) RecusaBaixado(QStringLiteral("alterado"));
    // A change starts from the card as stored: one settled or changed at another workstation since
    // it was shown is refused, never written back whole from the screen's copy.
    cMovimentoCartaoCredito gravado;
    // The stored card is read into gravado and compared with the one on show, leaving aside the
    // ledger number, which may have changed rightly in the meantime.
    if (!novo && !ConfereGravado(gravado, mov_, livresCartao())) return false;
    cMovimentoCartaoCredito c = mov_;
    // A new card starts blank, so nothing of the card shown before slips into a column that has no
    // box.
    if (novo) c.Limpar();
    c.Empresa = gEmpresa;
    c.DataEmissao = kvt::shell::DataDaCaixa(txtDataEmissao);
    c.Periodo = QString::number(dadoMc(cbo_periodo));
    c.TipoMovimento = QString::number(dadoMc(cbo_tipo_movimento));
    c.NumeroLancamento = lbl_numero_lancamento->text().trimmed().toInt();
    c.CodigoCartao = dadoMc(cboCartao);
    c.DataVencimento = kvt::shell::DataDaCaixa(txtDataVencimento);
    c.Valor = kvt::shell::ValorDaCaixa(txtValor).value_or(kvt::Currency());
    c.NumeroCartao = txt_numero_cartao->text().trimmed().toInt();
    c.Documento = QString();
    // The fee is stored with the card as taxa_ has it now, so a later change of the company's fee
    // does not alter this card.
    c.TaxaAdministracao = taxa_.TaxaAdministracao;
    c.Ilha = dadoMc(cboIlha);
    c.Autorizacao = txtAutorizacao->text();
    c.NSU = txtNSU->text();
    if (novo) {
        // The number the screen showed may be another workstation's by now: it is taken again
        // here, and no other card is written until this save ends.
        c.NumeroLancamento = c.ReservaProximoLancamento();
        if (c.NumeroLancamento <= 0) {
            adiciona(QStringLiteral("Não foi possível incluir este registro!"), kMcIntegridade);
            return false;
        }
    } else {
        // The typed card is not written as it stands: what differs from mov_ is applied to the
        // stored card, and that result is saved.
        gravado.AplicaEdicoes(mov_, c);
        c = gravado;
    }

    PostagemCartao p{.tipoCaixa = tipoCaixa_, .usuario = usuario_, .origem = origem_};
    if (!novo) {
        // The entry the stored card names goes and the card posts anew, so the entry follows what
        // the card now says; a change from the menu keeps the entry's shift cash type, origin and
        // user, which a forecourt call gave it.
        const auto r = cMovimentoCaixaPista::RetiraLancamentoGravado(gEmpresa, origemGravada());
        if (!r.mensagem.isEmpty()) adiciona(r.mensagem, r.titulo);
        // The original stamps go back on the new entry, so a correction keeps the date and time at
        // which the card was first keyed.
        p.dataDigitacao = r.dataDigitacao;
        p.horaDigitacao = r.horaDigitacao;
        if (r.numero > 0 && !chamada_) {
            p.tipoCaixa = r.tipoMovimento;
            p.usuario = r.usuario;
            p.origem = r.origem;
        }
    }
    {
        // The posting is a step of its own inside the save. When it fails the card is still
        // written, with entry number 0, and the clerk is told that it did not reach the ledger.
        kvt::db::Passo passo(*gConexao);
        const auto l = LancaCartao(c, cboCartao->currentText(), txtDataVencimento->text(), txtValor->text(), p);
        // The step has to close as well as yield a number; a number from a step that did not close
        // is not stored.
        const bool ok = passo.Fecha() && l.numero > 0;
        if (!ok) {
            if (!l.mensagem.isEmpty()) adiciona(l.mensagem, l.titulo);
            adiciona(kMcSemIntegracao, kMcIntegridade);
        }
        c.NumeroMovimentoCaixa = ok ? l.numero : 0;
    }
    // A change looks for the row under the old key, so moving a card from shift 1 to shift 2
    // updates the same row.
    const bool gravou = novo ? c.Incluir() : c.Alterar(gEmpresa, chaveData_, chavePeriodo_, chaveLancamento_);
    if (!gravou) {
        // Nothing of the save stays, the ledger entry neither; only the refusal is told.
        pendencias_.limpa();
        adiciona(novo ? QStringLiteral("Não foi possível incluir este registro!")
                      : QStringLiteral("Não foi possível alterar este registro!"),
                 kMcIntegridade);
        return false;
    }
    mov_ = c;
    return true;
}

bool movimento_cartao_credito::MostraFalhaGravacao()
{
    // The answer says whether anything was told here, which is the case after a refusal that left
    // its own message.
    if (pendencias_.vazia()) return false;
    mostraPendencias();
    return true;
}

void movimento_cartao_credito::DepoisDeGravar(bool novo)
{
    mostraPendencias();
    // Cards come in series, so an inclusion opens the next one at once with the heading kept.
    // During a call this goes on until the clerk cancels, which closes the screen.
    if (novo) {
        continua_ = true;
        cmd_novo->setFocus();
        cmd_novo->click();
        return;
    }
    if (chamada_) {
        fecha();
        return;
    }
    cmd_novo->setFocus();
}

bool movimento_cartao_credito::ConfirmaExclusao()
{
    // A card on show has a due date; without a valid one there is nothing to delete and the
    // question is not asked.
    if (!kvt::shell::DataDaCaixa(txtDataVencimento).isValid()) return false;
    return TelaCadastro::ConfirmaExclusao();
}

// Goes through the same refusals as a change, then withdraws the ledger entry before deleting,
// because the entry is found through the number stored in the card's row. The copy just read is
// the one deleted, not the screen's.
bool movimento_cartao_credito::ExcluiRegistro()
{
    pendencias_.limpa();
    RecusaBaixado(QStringLiteral("excluído"));
    cMovimentoCartaoCredito gravado;
    if (!ConfereGravado(gravado, mov_, livresCartao())) return false;
    const auto r = cMovimentoCaixaPista::RetiraLancamentoGravado(gEmpresa, origemGravada());
    if (!r.mensagem.isEmpty()) adiciona(r.mensagem, r.titulo);
    return gravado.Excluir();
}

bool movimento_cartao_credito::LocalizaDepoisDeExcluir()
{
    // What the withdrawal had to tell is shown first, and then the last card takes the place of
    // the deleted one.
    mostraPendencias();
    return mov_.LocalizarUltimo(gEmpresa);
}

// --- Hidden re-posting -------------------------------------------------------------------------

void movimento_cartao_credito::ProcessaCartaoCredito()
{
    ui::MsgBox(QStringLiteral("PROCESSAMENTO"), ui::vbOKOnly, QString());
    cMovimentoCartaoCredito walk;
    if (!walk.LocalizarPrimeiro(gEmpresa)) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    pendencias_.limpa();
    // Each card's entry is replaced, its stamps kept, one transaction per card, from the card as
    // stored at its turn: a second run leaves one entry per card as the first did.
    bool avisado = false;
    kvt::records::ReprocessaPercurso(
        walk, [](const cMovimentoCartaoCredito& c) { return c.DataEmissao >= kInicioReprocessamento; },
        [] { return true; },
        [&](cMovimentoCartaoCredito& c) {
            // Reset for each card, so that the general error further down is added just for a card
            // that has not yet given a reason of its own.
            avisado = false;
            cCartaoCredito cartao;
            cartao.LocalizarCodigo(c.CodigoCartao);
            // These values serve a card that had no entry; one that had keeps its own, as set
            // below.
            PostagemCartao p{.tipoCaixa = tipoCaixa_, .usuario = usuario_, .origem = origem_};
            {
                const auto r = cMovimentoCaixaPista::RetiraLancamentoGravado(
                    c.Empresa, origemGravada(c.Empresa, c.DataEmissao, c.Periodo, c.NumeroLancamento));
                p.dataDigitacao = r.dataDigitacao;
                p.horaDigitacao = r.horaDigitacao;
                // The re-run keeps the entry's shift cash type, origin and user.
                if (r.numero > 0) {
                    p.tipoCaixa = r.tipoMovimento;
                    p.usuario = r.usuario;
                    p.origem = r.origem;
                }
            }
            // The posting texts are formatted from the stored card, where a save from the screen
            // takes them from the boxes.
            const auto l = LancaCartao(c, cartao.Nome, Format(c.DataVencimento, kMcData), Format(c.Valor, kMcValor), p);
            if (l.numero == 0) {
                adiciona(l.mensagem, l.titulo);
                adiciona(QStringLiteral("Não foi possível incluir este registro no Caixa!"), kMcIntegridade);
                avisado = true;
                return false;   // rolled back: the earlier entry stays
            }
            c.NumeroMovimentoCaixa = l.numero;
            // The key has not changed, so the card is written under its own values and the entry
            // number is the one column this turn sets.
            return c.Alterar(c.Empresa, c.DataEmissao, c.Periodo, c.NumeroLancamento);
        },
        [&](const cMovimentoCartaoCredito&, kvt::records::Turno t) {
            if (t == kvt::records::Turno::Falhou && !avisado)
                adiciona(QStringLiteral("Erro ao alterar cartão de Crédito"), QStringLiteral("Erro"));
        });
    // Messages collected over the whole run come out together, ahead of the closing note.
    mostraPendencias();
    ui::MsgBox(QStringLiteral("Processamento Concluído!"), ui::vbOKOnly, QString());
    // The re-run has given the stored card a new entry number, so the card on show is read again
    // and mov_ does not keep the old one.
    if (mov_.LocalizarCodigo(gEmpresa, chaveData_, chavePeriodo_, chaveLancamento_)) registroCarregado(true);
}

}  // namespace kvt::receivables

/*
 * Records an expense paid out of a shift's till: the typed fields become a row of
 * cMovimentoDespesaCaixa, an entry in the forecourt cash ledger and a settlement in cBaixaPagar,
 * tied together by the expense's number. GravaRegistro and ExcluiRegistro do the writing and
 * gather tolerated failures in pendencias_, which DepoisDeGravar and LocalizaDepoisDeExcluir show
 * afterwards. MostraRegistro keeps the shown row's key values, from which later changes and
 * deletions find what to replace. The form works on its own or on a call string taken at its first
 * activation; a called form closes itself after a change, a deletion or a cancel.
 */
#include "cash/movimento_despesa_caixa.h"

#include "shell/kvt_auditoria.h"
#include "shell/kvt_chamada_caixa_pista.h"
#include "cash/entrada_caixa.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaPagar.h"
#include "records/cConfiguracao.h"
#include "records/cConta.h"
#include "records/cContasPagar.h"
#include "records/cFornecedor.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/reprocesso.h"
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
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace kvt::cash {

using kvt::shell::Campo;
using kvt::shell::CampoData;
using kvt::shell::DataDoCampo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;
using kvt::shell::CampoDaChamada;
using kvt::shell::LeCabecalhoChamada;
using kvt::shell::NumeroDaChamada;
using kvt::shell::RetiraChamadaCaixaPista;

namespace {

// The re-posting also uses this mask to hand the ledger an amount as text, in place of one typed
// by the user.
const QString kValorDc = QStringLiteral("###,##0.00");
const QString kAtencaoDc = QStringLiteral("Atenção!");
const QString kSistemaDc = QStringLiteral("Mensagem do Sistema!");
// The save and the re-posting both reach the ledger through IncluiMovimentoCaixa, so both post
// under this one integration name.
const QString kIntegracaoDespesa = QStringLiteral("DESPESA CAIXA");
// The first movement date the hidden re-posting posts again.

}  // namespace

// Builds the fields, fills the lists and then wires the events. Islands and suppliers are those of
// gEmpresa at the moment of construction. Every list item carries its code as item data, because
// the rest of the class finds items with findData and not by their text.
movimento_despesa_caixa::movimento_despesa_caixa(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_despesa_caixa"), parent)
{
    setWindowTitle(QStringLiteral("Movimento de Despesas do Caixa"));
    setAlteracaoEmDuasLinhas(true);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    txt_registro = Campo(frm_dados, "txt_registro");
    lbl_data_digitacao = new QLabel(frm_dados);
    lbl_data_digitacao->setObjectName(QStringLiteral("lbl_data_digitacao"));
    msk_data_movimento = CampoData(frm_dados, "msk_data_movimento");
    cmd_data_e = kvt::shell::Botao(frm_dados, "cmd_data_e", QStringLiteral("..."));
    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbo_periodo = combo("cbo_periodo");
    cbo_tipo_movimento = combo("cbo_tipo_movimento");
    cboIlha = combo("cboIlha");
    dtcbo_fornecedor = combo("dtcbo_fornecedor");
    txt_valor = Campo(frm_dados, "txt_valor");
    txt_valor->setAlignment(Qt::AlignRight);
    txt_numero_documento = Campo(frm_dados, "txt_numero_documento");
    cbo_conta = combo("cbo_conta");
    txt_complemento = Campo(frm_dados, "txt_complemento");
    lbl_total = new QLabel(this);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setFrameShape(QFrame::Panel);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_total->setMinimumWidth(110);

    auto* grade = new QGridLayout(frm_dados);
    // The lambda below captures linha by reference, so each field lands on the row that linha
    // holds at the time of the call. Fields that share a row must be added before the next
    // ++linha.
    int linha = 0;
    auto rotulo = [&](const QString& texto, QWidget* campo, int coluna = 0, int largura = 1) {
        kvt::shell::CampoRotulado(grade, texto, campo, linha, coluna, largura);
    };
    rotulo(QStringLiteral("Número do Registro"), txt_registro);
    rotulo(QStringLiteral("Data da Digitação"), lbl_data_digitacao, 2);
    ++linha;
    rotulo(QStringLiteral("&Data do Movimento"), msk_data_movimento);
    cmd_data_e->setFixedWidth(30);
    // The button shares the date field's row; the post-increment moves to the next row only after
    // the button is placed.
    grade->addWidget(cmd_data_e, linha++, 2, Qt::AlignLeft);
    rotulo(QStringLiteral("&Período"), cbo_periodo);
    rotulo(QStringLiteral("&Tipo do movimento"), cbo_tipo_movimento, 2);
    ++linha;
    rotulo(QStringLiteral("Número da &Ilha"), cboIlha);
    ++linha;
    rotulo(QStringLiteral("&Fornecedor"), dtcbo_fornecedor, 0, 3);
    ++linha;
    rotulo(QStringLiteral("&Valor da Despesa"), txt_valor);
    rotulo(QStringLiteral("&Número Documento"), txt_numero_documento, 2);
    ++linha;
    rotulo(QStringLiteral("Cont&a"), cbo_conta, 0, 3);
    ++linha;
    rotulo(QStringLiteral("Co&mplemento"), txt_complemento, 0, 3);
    auto* totais = new QHBoxLayout;
    totais->addStretch();
    totais->addWidget(new QLabel(QStringLiteral("Total"), this));
    totais->addWidget(lbl_total);
    areaCampos()->addWidget(frm_dados);
    areaCampos()->addLayout(totais);

    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    // The item data 1 to 3 is the same range TrataChamadaCaixaPista accepts for the type in a
    // call, so an accepted type can be found in this list.
    cbo_tipo_movimento->addItem(QStringLiteral("1 Caixa de combustíveis"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("2 Caixa de óleo/diversos"), 2);
    cbo_tipo_movimento->addItem(QStringLiteral("3 Caixa da Conveniência"), 3);
    // Islands are added in order from 1, so island n sits at index n - 1, and MostraRegistro
    // depends on that. When no configuration is found the list stays empty, and VerificaCampos
    // then refuses a save for want of an island.
    cConfiguracao c;
    if (c.LocalizarCodigo(gEmpresa))
        for (int i = 1; i <= c.QuantidadeIlhas; ++i) cboIlha->addItem(QString::number(i), i);
    const auto contas = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Contas ORDER BY Nome"));
    for (int r = 0; r < contas.count(); ++r) cbo_conta->addItem(contas.at(r, 1).toString(), contas.at(r, 0).toInt());
    // Suppliers are filtered by company, whereas the accounts above are one list without a company
    // condition.
    const auto forn = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Fornecedor WHERE Empresa = ? ORDER BY Nome"), {gEmpresa});
    for (int r = 0; r < forn.count(); ++r) dtcbo_fornecedor->addItem(forn.at(r, 1).toString(), forn.at(r, 0).toInt());

    eventos()
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancela) { Form_Unload(cancela); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .keyPress(txt_registro, [this](int& k) { txt_registro_KeyPress(k); })
        .lostFocus(txt_registro, [this] { txt_registro_LostFocus(); })
        .gotFocus(msk_data_movimento, [this] { msk_data_movimento_GotFocus(); })
        .click(cmd_data_e, [this] { cmd_data_e_Click(); })
        .lostFocus(dtcbo_fornecedor, [this] { dtcbo_fornecedor_LostFocus(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Fecha(); })
        .click(cmd_excluir, [this] { cmd_excluir_Fecha(); });
    // Each pair names a field and the one Enter leads to. The document number goes straight to the
    // complement, passing over the account that SugereContaFornecedor may have filled.
    // txt_registro and txt_valor are absent because their own KeyPress handlers name the next
    // field.
    OrdemDoEnter(eventos(), {
        {dtcbo_fornecedor, txt_valor},     {txt_numero_documento, txt_complemento}, {txt_complemento, cmd_ok},
        {msk_data_movimento, cbo_periodo}, {cbo_periodo, cbo_tipo_movimento},       {cbo_tipo_movimento, cboIlha},
        {cboIlha, dtcbo_fornecedor},       {cbo_conta, txt_complemento},
    });
}

// --- Opening, the call and closing -------------------------------------------------------------

void movimento_despesa_caixa::Form_Activate()
{
    // Activation can come more than once, and only the first may take the call. The flag is set
    // before the call is treated, so an activation caused by a message box or a click meanwhile
    // does not start over.
    if (ativada_) return;
    ativada_ = true;
    // A call that cannot be carried out closes the form at once, so the user is not left on a form
    // without an operation.
    if (const auto chamada = RetiraChamadaCaixaPista()) {
        if (!TrataChamadaCaixaPista(*chamada)) fecha();
        return;
    }
    (cmd_novo->isEnabled() ? cmd_novo : cmd_sair)->setFocus();
}

// Reads the call string, keeps its shift data and starts the operation by clicking the matching
// button, so a call goes through the same handlers as a user's click. False means that the call is
// malformed or names an expense that is not stored; Form_Activate then closes the form.
bool movimento_despesa_caixa::TrataChamadaCaixaPista(const QString& chamada)
{
    const auto cab = LeCabecalhoChamada(chamada);
    if (!cab) return false;
    const auto tipo = NumeroDaChamada(CampoDaChamada(chamada, 7));
    // A new expense has no number yet, so field 9 is not read and 0 takes its place. A change or a
    // deletion needs a number there: an unreadable or negative one refuses the call, just as a
    // type of 4 in field 7 does.
    const auto registro = cab->inclui ? std::optional<int>(0) : NumeroDaChamada(CampoDaChamada(chamada, 9));
    if (!tipo || *tipo < 1 || *tipo > 3 || !registro || *registro < 0) return false;
    // Must be set before HabilitaCampos and the clicks below, since HabilitaCampos consults it to
    // lock the shift fields and to fill them from the call.
    chamada_ = true;
    chamadaData_ = cab->data;
    chaveData_ = cab->data;
    chamadaPeriodo_ = cab->periodo;
    tipoCaixa_ = cab->tipoCaixa;
    chamadaIlha_ = cab->ilha;
    chamadaTipo_ = *tipo;
    origem_ = cab->origem;
    HabilitaCampos(false, false);
    if (cab->inclui) {
        cmd_novo->click();
        return true;
    }
    // An expense the call names but the table does not hold: told, and nothing changed or removed.
    if (!mov_.LocalizarCodigo(gEmpresa, *registro)) {
        ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return false;
    }
    // The form is told of the loaded expense before either button is clicked, as a change and a
    // deletion both start from an expense on show.
    registroCarregado(true);
    if (cab->operacao == QLatin1String("Alterar")) cmd_alterar->click();
    else cmd_excluir->click();
    return true;
}

void movimento_despesa_caixa::fecha() { eventos().unloadMe(); }

void movimento_despesa_caixa::Form_Unload(int& cancel)
{
    TelaCadastro::Form_Unload(cancel);
    // Lets the return be written once per form, even if the unload event comes again.
    if (fechada_) return;
    fechada_ = true;
    GravaRetornoFim();
}

void movimento_despesa_caixa::cmd_cancelar_Fecha()
{
    // A called form lives for one task, so cancelling closes it; a form opened on its own stays
    // for further work.
    if (chamada_) fecha();
}

void movimento_despesa_caixa::cmd_excluir_Fecha()
{
    // Only chamada_ is tested and not the outcome, so a called form closes after this click even
    // when the user declined the deletion.
    if (chamada_) fecha();
}

// --- Showing and clearing ------------------------------------------------------------------------

void movimento_despesa_caixa::LimpaCampos()
{
    for (QLineEdit* c : {txt_valor, txt_numero_documento, txt_complemento}) c->clear();
    dtcbo_fornecedor->setCurrentIndex(-1);
    cbo_conta->setCurrentIndex(-1);
    lbl_total->clear();
    txt_registro->clear();
    lbl_data_digitacao->clear();
    msk_data_movimento->clear();
    cbo_periodo->setCurrentIndex(-1);
    cbo_tipo_movimento->setCurrentIndex(-1);
    // Unlike the other lists, the island goes back to the first item; -1 covers a company without
    // islands.
    cboIlha->setCurrentIndex(cboIlha->count() > 0 ? 0 : -1);
}

// Shows mov_ and keeps its key values apart from the fields, which the user may then edit.
// chaveRegistro_ later locates the ledger entry and the settlement, and DescricaoAnterior
// describes the expense from the other values as it was before the edit.
void movimento_despesa_caixa::MostraRegistro()
{
    chaveRegistro_ = mov_.Registro;
    chaveData_ = mov_.DataMovimento;
    chavePeriodo_ = mov_.Periodo;
    chaveValor_ = mov_.Valor;
    chaveFornecedor_ = mov_.CodigoFornecedor;
    numeroCaixa_ = mov_.NumeroMovimentoCaixaPista;
    txt_registro->setText(QString::number(mov_.Registro));
    lbl_data_digitacao->setText(Format(mov_.DataDigitacao, QStringLiteral("dd/mm/yyyy")));
    msk_data_movimento->setText(Format(mov_.DataMovimento, QStringLiteral("dd/mm/yyyy")));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(mov_.Periodo));
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(mov_.TipoMovimento));
    // The index is computed because the constructor added the islands from 1 without gaps: island
    // 3 is at index 2.
    cboIlha->setCurrentIndex(mov_.NumeroIlha - 1);
    dtcbo_fornecedor->setCurrentIndex(dtcbo_fornecedor->findData(mov_.CodigoFornecedor));
    txt_valor->setText(Format(mov_.Valor, kValorDc));
    txt_numero_documento->setText(mov_.NumeroDocumento);
    // The account is looked up again in the table, so one deleted since the list was filled shows
    // as no selection, and ValidaConta then asks for another.
    cConta k;
    cbo_conta->setCurrentIndex(k.LocalizarCodigo(mov_.CodigoConta) ? cbo_conta->findData(mov_.CodigoConta) : -1);
    txt_complemento->setText(mov_.Complemento);
    // The total is computed by a separate object so that mov_ keeps the shown expense. It covers
    // the date, period and type of this expense; the island takes no part in it.
    cMovimentoDespesaCaixa t;
    lbl_total->setText(Format(t.TotalizaValor(gEmpresa, mov_.DataMovimento, mov_.Periodo, mov_.TipoMovimento), kValorDc));
}

// Besides enabling the fields, it prepares a new expense: proposes its number and typing date,
// fills in the shift and puts the focus where typing should start. For a change it only moves the
// focus to the supplier.
void movimento_despesa_caixa::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    // The number can be typed only for a new expense outside a call. In a change it must stay,
    // because the settlement and the ledger entry are found by it.
    txt_registro->setEnabled(novo && !chamada_);
    // In a call the shift belongs to the caller, so these stay locked in an inclusion and a change
    // alike. Outside a call they are enabled here, yet the disabled group box still blocks them
    // while habilita is false.
    for (QWidget* w : std::initializer_list<QWidget*>{msk_data_movimento, cmd_data_e, cbo_periodo, cboIlha, cbo_tipo_movimento})
        w->setEnabled(!chamada_);
    if (!habilita) return;
    if (!novo) {
        dtcbo_fornecedor->setFocus();
        return;
    }
    // The number is a proposal and reserves nothing: another workstation can take it first, which
    // is why it is checked on leaving the field and again in GravaRegistro.
    cMovimentoDespesaCaixa numeracao;
    txt_registro->setText(QString::number(numeracao.BuscaProximoRegistro(gEmpresa)));
    lbl_data_digitacao->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
    // salvas_ counts the inclusions saved by this form. From the second expense on, the values
    // last saved come before those of the call.
    if (salvas_ > 0) {
        // A run of expenses keeps its date, shift, kind and island.
        msk_data_movimento->setText(Format(ultimaData_, QStringLiteral("dd/mm/yyyy")));
        cbo_periodo->setCurrentIndex(cbo_periodo->findData(ultimoPeriodo_));
        cboIlha->setCurrentIndex(cboIlha->findData(ultimaIlha_));
        cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(ultimoTipo_));
    } else if (chamada_) {
        msk_data_movimento->setText(Format(chamadaData_, QStringLiteral("dd/mm/yyyy")));
        cbo_periodo->setCurrentIndex(cbo_periodo->findData(chamadaPeriodo_));
        cboIlha->setCurrentIndex(cboIlha->findData(chamadaIlha_));
        cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(chamadaTipo_));
    }
    // Only the first expense outside a call starts at the date; in the other cases the shift is
    // already filled in and typing starts at the supplier.
    if (salvas_ == 0 && !chamada_) msk_data_movimento->setFocus();
    else dtcbo_fornecedor->setFocus();
}

// --- Moves and lookup ----------------------------------------------------------------------------

bool movimento_despesa_caixa::LocalizaRegistro(Movimento movimento)
{
    return MoveNaEmpresa(mov_, movimento, !ativada_, cmd_anterior, cmd_proximo, {.iconeFim = ui::vbInformation});
}

bool movimento_despesa_caixa::PesquisaRegistro()
{
    // gString carries the answer of the search form. It is emptied first so that a leftover text
    // is not taken for a choice; still empty afterwards, it means that nothing was chosen.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_movimento_despesa_caixa"), true);
    if (gString.isEmpty()) return false;
    const int registro = SomenteNumeros(RetiraGString(1)).toInt();
    gString.clear();
    return mov_.LocalizarCodigo(gEmpresa, registro);
}

// --- Typing --------------------------------------------------------------------------------------

void movimento_despesa_caixa::cmd_novo_KeyPress(int& keyAscii)
{
    if (keyAscii != 16) return;   // Ctrl+P
    // Zeroed so that the key goes no further than the re-posting.
    keyAscii = 0;
    ProcessaDespesaDeCaixa();
}

void movimento_despesa_caixa::txt_registro_KeyPress(int& keyAscii)
{
    TeclaDoNumero(keyAscii, dtcbo_fornecedor);
}

// Turns the code of RegistroEmUso into the message for the user; an empty text means that the
// number is free, and both callers test just that.
QString movimento_despesa_caixa::NumeroEmUso(int registro)
{
    cMovimentoDespesaCaixa d;
    switch (d.RegistroEmUso(gEmpresa, registro)) {
    case 0: return {};
    case 1: return QStringLiteral("Já existe registro cadastrado com este número.");
    case 2: return QStringLiteral("Já existe registro de contas à pagar cadastrado com este número.");
    case 3: return QStringLiteral("Já existe registro baixado cadastrado com este número.");
    // A code not listed above counts as in use, so an unexpected answer refuses the number instead
    // of letting it through.
    default: return QStringLiteral("Já existe registro cadastrado com este número.");
    }
}

void movimento_despesa_caixa::txt_registro_LostFocus()
{
    const int registro = txt_registro->text().trimmed().toInt();
    // Only a new expense is checked, since a stored one would find its own number in use. Empty or
    // unreadable text converts to 0 and is left for VerificaCampos to refuse.
    if (estado() != Estado::Incluindo || registro <= 0) return;
    const QString uso = NumeroEmUso(registro);
    if (uso.isEmpty()) return;
    ui::MsgBox(uso + QStringLiteral("\n\nMude o número informado."), ui::vbInformation, QStringLiteral("Duplicidade de Registro!"));
    txt_registro->setFocus();
}

void movimento_despesa_caixa::msk_data_movimento_GotFocus()
{
    // The default date is proposed only when the field holds no valid date, so one carried over
    // from the previous expense or already typed survives.
    if (estado() == Estado::Incluindo && !DataDoCampo(msk_data_movimento).isValid())
        msk_data_movimento->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
    // Selects the day, the first two characters of dd/mm/yyyy, so that typing replaces it.
    msk_data_movimento->setSelection(0, 2);
}

void movimento_despesa_caixa::cmd_data_e_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_movimento->text());
    // value(0) gives an empty text for an empty list, where at(0) would be out of range.
    msk_data_movimento->setText(r.value(0));
    gString = QStringLiteral(" ");
    cbo_periodo->setFocus();
}

// Proposes the account and the complement of the supplier's latest record. With a payable of the
// 10th, a settlement of the 12th and an expense also of the 12th, the payable is taken first, the
// settlement replaces it as later, and the expense, being equal, does not: the settlement's values
// are used.
void movimento_despesa_caixa::SugereContaFornecedor()
{
    const int fornecedor = DadoDaLista(dtcbo_fornecedor);
    // The supplier's latest record among its payables, settlements and expenses; an equal date
    // keeps the earlier candidate.
    bool achou = false;
    QDate data;
    QString complemento;
    int conta = 0;
    auto candidato = [&](bool existe, const QDate& d, const QString& c, int k) {
        if (!existe || (achou && !(d > data))) return;
        achou = true;
        data = d;
        complemento = c;
        conta = k;
    };
    cContasPagar p;
    // The lookup has a statement of its own because it fills the fields passed on the next line.
    // Inside the same call, C++ would not guarantee that it ran before those fields were read.
    const bool temPagar = p.LocalizarUltimoFornecedor(gEmpresa, fornecedor);
    candidato(temPagar, p.DataEmissao, p.Complemento, p.Conta);
    cBaixaPagar b;
    const bool temBaixa = b.LocalizarUltimoFornecedor(gEmpresa, fornecedor);
    candidato(temBaixa, b.DataEmissao, b.Complemento, b.CodigoConta);
    cMovimentoDespesaCaixa d;
    const bool temDespesa = d.LocalizarUltimoFornecedor(gEmpresa, fornecedor);
    candidato(temDespesa, d.DataMovimento, d.Complemento, d.CodigoConta);
    // A supplier without any earlier record leaves the account and the complement as they are.
    if (!achou) return;
    txt_complemento->setText(complemento);
    // An account missing from the list falls back to the last item, which is the last by name.
    // ValidaConta still compares the selection with the supplier's usual account before a save.
    const int i = cbo_conta->findData(conta);
    if (i >= 0) cbo_conta->setCurrentIndex(i);
    else if (cbo_conta->count() > 0) cbo_conta->setCurrentIndex(cbo_conta->count() - 1);
}

void movimento_despesa_caixa::dtcbo_fornecedor_LostFocus()
{
    // Restricted to inclusions, so that passing through the supplier in a change does not
    // overwrite the stored account and complement.
    if (estado() == Estado::Incluindo && dtcbo_fornecedor->currentIndex() >= 0) SugereContaFornecedor();
}

void movimento_despesa_caixa::txt_valor_KeyPress(int& keyAscii)
{
    TeclaDoValor(txt_valor, keyAscii, txt_numero_documento);
}

void movimento_despesa_caixa::txt_valor_LostFocus()
{
    // An empty value may be left here without a message; VerificaCampos refuses it when the user
    // tries to save.
    if (!editando() || txt_valor->text().trimmed().isEmpty()) return;
    kvt::shell::ConfereCaixaValor(txt_valor, kValorDc, QStringLiteral("Informe o valor do vencimento."));
}

// --- Checks --------------------------------------------------------------------------------------

bool movimento_despesa_caixa::ValidaPeriodo()
{
    if (cbo_periodo->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Escolha o período."), ui::vbInformation, kAtencaoDc);
        return false;
    }
    // Period 4 goes with type 2 without a question. Any other pairing, such as period 4 with type
    // 1, passes only on an explicit Yes, with No as the default button.
    if (DadoDaLista(cbo_periodo) == 4 && DadoDaLista(cbo_tipo_movimento) != 2)
        return ui::MsgBox(QStringLiteral("Tipo de movimento não aceito para este período.\n\nDeseja cadastrar mesmo assim?"),
                          ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kAtencaoDc) == ui::vbYes;
    return true;
}

bool movimento_despesa_caixa::ValidaConta()
{
    // The account registered for the supplier is the reference. A selection equal to it passes
    // silently; a different one passes only after the user has insisted in two questions.
    cFornecedor f;
    if (!f.LocalizarCodigo(gEmpresa, DadoDaLista(dtcbo_fornecedor))) {
        ui::MsgBox(QStringLiteral("Fornecedor não cadastrado, selecione outro fornecedor."), ui::vbInformation, kSistemaDc);
        return false;
    }
    // A supplier whose own account is not registered blocks the save even when an account is
    // selected, since there is nothing to compare the selection with.
    cConta usual;
    if (!usual.LocalizarCodigo(f.CodigoConta)) {
        ui::MsgBox(QStringLiteral("Conta não cadastrada."), ui::vbInformation, kSistemaDc);
        return false;
    }
    if (cbo_conta->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Selecione uma conta."), ui::vbInformation, kSistemaDc);
        return false;
    }
    if (DadoDaLista(cbo_conta) == usual.Codigo) return true;
    const QString escolhida = cbo_conta->currentText();
    // Yes means that the user wants to correct the account, so the save is refused and
    // VerificaCampos sends the focus to the account list. No leads on to the second question.
    if (ui::MsgBox(QStringLiteral("A conta correta para este fornecedor é.: \"") + usual.Nome + QStringLiteral("\".\n\r") +
                       QStringLiteral("Porém, a conta selecionada foi.: \"") + escolhida + QStringLiteral("\".\n\r\n\r") +
                       QStringLiteral("Deseja mudar para a conta correta?"),
                   ui::vbYesNo + ui::vbQuestion, kSistemaDc) == ui::vbYes)
        return false;
    return ui::MsgBox(QStringLiteral("Caso tenha alguma dúvida deste lançamento consulte a diretoria.\n\r\n\r") +
                          QStringLiteral("Tem certeza que este lançamento é da conta.: \"") + escolhida + QStringLiteral("\".\n\r"),
                      ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kSistemaDc) == ui::vbYes;
}

// Stops at the first refusal. Where a check has already talked to the user, as ValidaPeriodo and
// ValidaConta do, the refusal carries only the field to focus, so no second message follows.
Verificacao movimento_despesa_caixa::VerificaCampos()
{
    auto recusa = [](const QString& texto, QWidget* foco) { return Verificacao{texto, kAtencaoDc, foco}; };
    if (txt_registro->text().trimmed().toInt() <= 0) return recusa(QStringLiteral("Informe o número do registro."), txt_registro);
    const QDate data = DataDoCampo(msk_data_movimento);
    if (!data.isValid()) return recusa(QStringLiteral("Informe a data do movimento."), msk_data_movimento);
    if (!ValidaPeriodo()) return Verificacao::recusa(cbo_periodo);
    if (cboIlha->currentIndex() < 0) return recusa(QStringLiteral("Selecione uma ilha."), cboIlha);
    if (cbo_tipo_movimento->currentIndex() < 0) return recusa(QStringLiteral("Escolha o tipo de movimento."), cbo_tipo_movimento);
    if (dtcbo_fornecedor->currentIndex() < 0) return recusa(QStringLiteral("Selecione o fornecedor."), dtcbo_fornecedor);
    // An unreadable amount yields no value and is refused together with zero and negative ones.
    const auto valor = kvt::shell::ValorDaCaixa(txt_valor);
    if (!valor || *valor <= kvt::Currency{}) return recusa(QStringLiteral("Informe o valor do vencimento."), txt_valor);
    // Comes after the supplier test because it looks that supplier up, and after the simple tests
    // so that its questions are not asked for a form that would be refused anyway.
    if (!ValidaConta()) return Verificacao::recusa(cbo_conta);
    // Receives the date and period fields itself, so no field to focus is named in the refusal.
    if (!kvt::shell::LiberacaoDigitacao(data, cbo_periodo->currentText(), msk_data_movimento, cbo_periodo))
        return Verificacao::recusa(nullptr);
    return Verificacao::ok();
}

// Describes the expense as it stands in the fields, with the same labels in the same order as
// DescricaoAnterior, so that the two texts can be compared.
QString movimento_despesa_caixa::DescricaoRegistro() const
{
    return QStringLiteral("Dt:") + msk_data_movimento->text() + QStringLiteral(" Per:") + cbo_periodo->currentText() +
           QStringLiteral(" N.Reg:") + txt_registro->text() + QStringLiteral(" Vlr:") + txt_valor->text() +
           QStringLiteral(" Cod.Forn:") + QString::number(DadoDaLista(dtcbo_fornecedor));
}

// Built from the values MostraRegistro kept, because during a change the fields already hold the
// edits.
QString movimento_despesa_caixa::DescricaoAnterior() const
{
    return QStringLiteral("Dt:") + Format(chaveData_, QStringLiteral("dd/mm/yyyy")) + QStringLiteral(" Per:") +
           QString::number(chavePeriodo_) + QStringLiteral(" N.Reg:") + QString::number(chaveRegistro_) + QStringLiteral(" Vlr:") +
           NumeroAuditoria(chaveValor_) + QStringLiteral(" Cod.Forn:") + QString::number(chaveFornecedor_);
}

// --- Posting ---------------------------------------------------------------------------------------

int movimento_despesa_caixa::IncluiMovimentoCaixa(const cMovimentoDespesaCaixa& d, const QString& valorDigitado,
                                                  const QDate& dataDigitacao, const QTime& horaDigitacao,
                                                  Pendencias& pendencias)
{
    // Builds the ledger entry for d and returns its number, or 0 when it was refused. The refusal
    // goes to pendencias and is not thrown, so each caller decides: GravaRegistro carries on,
    // while ProcessaDespesaDeCaixa gives up that expense.
    cFornecedor f;
    const bool temFornecedor = f.LocalizarCodigo(d.Empresa, d.CodigoFornecedor);
    cMovimentoCaixaPista::Entrada e;
    e.empresa = d.Empresa;
    e.data = d.DataMovimento;
    e.valor = d.Valor;
    e.documento = d.NumeroDocumento;
    // The ledger's complement holds 50 characters.
    e.complemento = (d.Complemento.trimmed() + QStringLiteral(" TM:") + QString::number(d.TipoMovimento) +
                     QStringLiteral(" P:") + QString::number(d.Periodo))
                        .left(50);
    // Only an accounting code of exactly 9 characters sets the debit account; with any other
    // length, or without the supplier, the field keeps its initial value.
    if (temFornecedor && f.ContaContabil.size() == 9) e.contaDebito = f.ContaContabil;
    e.tipoMovimento = tipoCaixa_;
    e.usuario = gUsuario;
    e.periodo = d.Periodo;
    e.ilha = d.NumeroIlha;
    // The key is derived from the expense's number, which ties the entry to its expense.
    e.chave = chave_pista::Despesa(d.Registro);
    e.origem = origem_;
    // Null for a new expense; for a replaced entry these are the stamps of the entry that was
    // withdrawn.
    e.dataDigitacao = dataDigitacao;
    e.horaDigitacao = horaDigitacao;
    const auto l = cMovimentoCaixaPista::LancaIntegracao(kIntegracaoDespesa, e, valorDigitado);
    if (l.numero == 0) {
        pendencias.adiciona(l.mensagem, l.titulo);
        pendencias.adiciona(QStringLiteral("Não foi possível integrar com o Caixa!"), QStringLiteral("Erro de Integridade."));
    }
    return l.numero;
}

// Tells the ledger where an expense keeps its entry's number: table, date column, number column
// and the condition with its two values in placeholder order. The number is thus taken from the
// stored row and not from mov_.
cMovimentoCaixaPista::Fonte movimento_despesa_caixa::origemGravada(int registro)
{
    return {QStringLiteral("Movimento_Despesa_Caixa"), QStringLiteral("Data do Movimento"),
            QStringLiteral("Numero do Movimento do Caixa Pista"), QStringLiteral("Empresa = ? AND Registro = ?"),
            {gEmpresa, registro}};
}

// The ledger entries' numbers are no choice of the user's: a re-post renumbers them, and a change
// or a deletion withdraws the entry the stored expense names.
static const QStringList kLivresDespesa{QStringLiteral("Numero do Movimento do Caixa"),
                                        QStringLiteral("Numero do Movimento do Caixa Pista")};

// The order of the steps matters: guard, number check, comparison with the stored row, withdrawal
// of the old ledger entry, new entry, expense, settlement. The ledger goes before the expense
// because the expense and the settlement both store the entry's number.
bool movimento_despesa_caixa::GravaRegistro(bool novo)
{
    pendencias_.limpa();
    // Does not return despite its bool: it keeps the title and throws the text. The return type
    // only lets callers write "return falha(...)". Failures that should not stop the save go
    // through pendente instead.
    auto falha = [this](const QString& texto, const QString& titulo) -> bool {
        tituloFalha_ = titulo;
        throw std::runtime_error(texto.toStdString());
    };
    auto pendente = [this](const QString& m, const QString& t) { pendencias_.adiciona(m, t); };
    // One guard over the numbering that expenses, payables and settlements share: the number is
    // checked again here, where no other workstation can take it meanwhile.
    if (!gConexao->TravaEscritas(QStringLiteral("Baixa_Pagar"))) return false;
    const int registro = txt_registro->text().trimmed().toInt();
    if (novo) {
        const QString uso = NumeroEmUso(registro);
        if (!uso.isEmpty()) return falha(uso + QStringLiteral("\n\nMude o número informado."), QStringLiteral("Duplicidade de Registro!"));
    }
    // A change starts from the expense as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cMovimentoDespesaCaixa gravado;
    if (!novo && !ConfereGravado(gravado, mov_, kLivresDespesa)) return false;
    cFornecedor f;
    // Needed for its ContaContabil, which is copied to the expense; ValidaConta has already
    // refused a supplier that is not registered.
    f.LocalizarCodigo(gEmpresa, DadoDaLista(dtcbo_fornecedor));

    // A change starts from the shown row, so columns without a field on the screen keep their
    // values; a new expense starts cleared.
    cMovimentoDespesaCaixa d = mov_;
    if (novo) d.Limpar();
    d.Empresa = gEmpresa;
    d.Registro = registro;
    // Taken from the label, so a change keeps the original typing date and a new expense gets the
    // one HabilitaCampos put there.
    d.DataDigitacao = LeData(lbl_data_digitacao->text());
    d.DataMovimento = DataDoCampo(msk_data_movimento);
    d.Periodo = DadoDaLista(cbo_periodo);
    d.TipoMovimento = DadoDaLista(cbo_tipo_movimento);
    d.NumeroIlha = DadoDaLista(cboIlha);
    d.CodigoFornecedor = DadoDaLista(dtcbo_fornecedor);
    d.Valor = kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency{});
    d.NumeroDocumento = txt_numero_documento->text();
    d.CodigoConta = DadoDaLista(cbo_conta);
    d.Complemento = txt_complemento->text().trimmed();
    d.ContaContabil = f.ContaContabil;
    if (!novo) {
        // mov_ is the row as shown and d the row as typed. The edits go onto the row just read
        // from the table, and that merged row is the one posted and written from here on.
        gravado.AplicaEdicoes(mov_, d);
        d = gravado;
    }

    QDate dataDigitacao;
    QTime horaDigitacao;
    if (!novo) {
        // Must run before d.Alterar below, which overwrites the number of the old entry in the
        // stored row. The stamps it returns go to the replacement entry, so the change does not
        // alter them.
        const auto r = cMovimentoCaixaPista::RetiraLancamentoGravado(gEmpresa, origemGravada(chaveRegistro_));
        if (!r.mensagem.isEmpty()) pendente(r.mensagem, r.titulo);
        dataDigitacao = r.dataDigitacao;
        horaDigitacao = r.horaDigitacao;
    }
    // A missing integration still saves the expense and its settlement, with ledger number 0.
    const int numeroCaixa = IncluiMovimentoCaixa(d, txt_valor->text(), dataDigitacao, horaDigitacao, pendencias_);
    d.NumeroMovimentoCaixa = numeroCaixa;
    d.NumeroMovimentoCaixaPista = numeroCaixa;

    cBaixaPagar b;
    if (!novo) {
        // The deletion is a step of its own, whose failure only leaves a message. Fecha stands
        // first in the test so that the step is closed even when Excluir has failed.
        kvt::db::Passo passo(*gConexao);
        const bool ok = b.Excluir(gEmpresa, registro);
        if (!passo.Fecha() || !ok) pendente(QStringLiteral("Não foi possível excluir registro de baixa!"), QStringLiteral("Erro de Integridade!"));
    }
    // Title for a failure on the next line, which returns false without passing through falha.
    tituloFalha_ = QStringLiteral("Erro de Verificação!");
    if (novo ? !d.Incluir() : !d.Alterar(gEmpresa, registro)) return false;

    // One settlement is included for a new expense and for a change alike, since a change removed
    // the former one above.
    b.Empresa = gEmpresa;
    b.Registro = registro;
    b.CodigoFornecedor = d.CodigoFornecedor;
    b.NomeFornecedor = dtcbo_fornecedor->currentText();
    // An expense from the till is paid on the spot, so issue, due date and payment all fall on the
    // movement date and the amount paid equals the amount owed.
    b.DataEmissao = b.DataVencimento = b.DataPagamento = d.DataMovimento;
    b.Valor = b.ValorPagamento = d.Valor;
    b.NumeroDocumento = d.NumeroDocumento;
    b.LocalCobranca = 1;
    b.CodigoConta = d.CodigoConta;
    b.Complemento = d.Complemento;
    b.DataDigitacao = d.DataDigitacao;
    b.NumeroMovimentoCaixa = numeroCaixa;
    b.NumeroMovimentoFinanceiro = 0;
    b.Origem = 2;
    b.DespesaCaixa = true;
    // Unlike a missing ledger entry, a missing settlement is not tolerated: this throws and the
    // save fails.
    if (!b.Incluir()) return falha(QStringLiteral("Não foi possível incluir o registro de baixa!"), QStringLiteral("Erro de Integridade!"));
    // Replaced only after all the writes have succeeded, so a failed save leaves mov_ as shown.
    // DepoisDeGravar takes the values for the next expense from it.
    mov_ = d;
    return true;
}

void movimento_despesa_caixa::DepoisDeGravar(bool novo)
{
    // Shown here and not during the save, where a message box would hold the guard on the
    // numbering while it waits for the user.
    pendencias_.mostra();
    if (novo) {
        ++salvas_;
        ultimaData_ = mov_.DataMovimento;
        ultimoPeriodo_ = mov_.Periodo;
        ultimaIlha_ = mov_.NumeroIlha;
        ultimoTipo_ = mov_.TipoMovimento;
    }
    // A called change is finished and closes the form. A called inclusion goes straight on to
    // another new expense and repeats until the user cancels, which closes the form through
    // cmd_cancelar_Fecha.
    if (chamada_) {
        if (!novo) {
            fecha();
            return;
        }
        cmd_novo->setFocus();
        cmd_novo->click();
        return;
    }
    cmd_novo->setFocus();
}

// Removes the settlement and the ledger entry first and only notes their failures; the deletion of
// the expense itself decides the result. The expense goes last because the number of its ledger
// entry is read from the stored row.
bool movimento_despesa_caixa::ExcluiRegistro()
{
    pendencias_.limpa();
    cMovimentoDespesaCaixa gravado;
    if (!ConfereGravado(gravado, mov_, kLivresDespesa)) return false;
    {
        cBaixaPagar b;
        kvt::db::Passo passo(*gConexao);
        const bool ok = b.Excluir(gEmpresa, chaveRegistro_);
        if (!passo.Fecha() || !ok)
            pendencias_.adiciona(QStringLiteral("Não foi possível excluir registro de baixa!"), QStringLiteral("Erro de Integridade!"));
    }
    const auto r = cMovimentoCaixaPista::RetiraLancamentoGravado(gEmpresa, origemGravada(chaveRegistro_));
    if (!r.mensagem.isEmpty()) pendencias_.adiciona(r.mensagem, r.titulo);
    return gravado.Excluir(gravado.Empresa, gravado.Registro);
}

// Runs once the deletion is done, which makes it the place to show what ExcluiRegistro gathered.
// It then moves to the company's last expense; false means that none was found.
bool movimento_despesa_caixa::LocalizaDepoisDeExcluir()
{
    pendencias_.mostra();
    return mov_.LocalizarUltimo(gEmpresa);
}

// --- Hidden re-posting -----------------------------------------------------------------------------

void movimento_despesa_caixa::ProcessaDespesaDeCaixa()
{
    ui::MsgBox(QStringLiteral("PROCESSAMENTO"), ui::vbInformation, QStringLiteral("PROCESSAMENTO"));
    // The walk has an object of its own, so mov_ keeps the expense on show while the others are
    // posted again.
    cMovimentoDespesaCaixa walk;
    if (!walk.LocalizarPrimeiro(gEmpresa)) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    pendencias_.limpa();
    // Each expense's entry is replaced, stamps kept, one transaction per expense, from the expense
    // as stored at its turn: a second run leaves one entry per expense as the first did.
    bool avisado = false;
    // The first function selects the expenses by date, the third re-posts one and returns false to
    // have its turn undone, and the last one hears how each turn ended.
    kvt::records::ReprocessaPercurso(
        walk, [](const cMovimentoDespesaCaixa& d) { return d.DataMovimento >= kInicioReprocessamento; },
        [] { return true; },
        [this, &avisado](cMovimentoDespesaCaixa& d) {
            // Tells the last function that this expense's failure has already been noted, so one
            // failure does not give two messages. It is reset at each turn so that an earlier
            // failure does not silence a later one.
            avisado = false;
            const auto r = cMovimentoCaixaPista::RetiraLancamentoGravado(d.Empresa, origemGravada(d.Registro));
            // Receives the ledger's own messages, which are not shown here; the summary message
            // below takes their place.
            Pendencias lancamento;
            const int numero = IncluiMovimentoCaixa(d, Format(d.Valor, kValorDc), r.dataDigitacao, r.horaDigitacao, lancamento);
            if (numero == 0) {
                // Rolled back: the former entry stays.
                pendencias_.adiciona(QStringLiteral("Não foi possível incluir este registro no Caixa!"),
                                     QStringLiteral("Erro de Integridade."));
                avisado = true;
                return false;
            }
            // Both columns get the same number, as in GravaRegistro.
            d.NumeroMovimentoCaixa = numero;
            d.NumeroMovimentoCaixaPista = numero;
            // The settlement must follow the new number as well, or it would still name the
            // withdrawn entry. A result of 0 from the update also passes; only a negative one
            // fails the turn.
            const bool ok = d.Alterar(d.Empresa, d.Registro) &&
                            gConexao->ExecutaSQL(QStringLiteral("UPDATE Baixa_Pagar SET Numero_Movimento_Caixa = ? WHERE Empresa = ?"
                                                                " AND Registro = ? AND [Tipo de Baixa] = 2"),
                                                 {numero, d.Empresa, d.Registro}) >= 0;
            return ok;
        },
        [this, &avisado](const cMovimentoDespesaCaixa&, kvt::records::Turno t) {
            if (t == kvt::records::Turno::Falhou && !avisado)
                pendencias_.adiciona(QStringLiteral("Erro ao alterar despesa de caixa"), QStringLiteral("Erro"));
        });
    pendencias_.mostra();
    ui::MsgBox(QStringLiteral("Processamento Concluído!"), ui::vbInformation, QStringLiteral("PROCESSAMENTO"));
    // The shown expense may have been renumbered by the run, so it is read again; otherwise mov_
    // would keep the number of an entry that no longer exists.
    if (mov_.LocalizarCodigo(gEmpresa, chaveRegistro_)) registroCarregado(true);
}

}  // namespace kvt::cash

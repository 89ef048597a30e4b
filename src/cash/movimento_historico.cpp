/*
 * Cadastro screen for the cash history: one row per company, date, period, island and movement
 * type, holding twelve amounts, their total and an employee. The constructor builds the fields,
 * fills the lists and ties the handlers. Showing a row copies mov_ into the boxes and keeps its
 * key apart, so that a later change or deletion still addresses the stored row even after the
 * boxes are edited. While editing, an amount box asks its source for a total on gaining focus and
 * renews the sum on losing it. Saving collects the boxes into a fresh record, and a separate
 * button turns stored rows into composition lines.
 */
#include "cash/movimento_historico.h"

#include "cash/entrada_caixa.h"
#include "cash/historico_fontes.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_parametros_instalacao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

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

namespace {

const QString kAtencaoHc = QStringLiteral("Atenção!");
const QString kValorHc = QStringLiteral("###,##0.00");

}  // namespace

// The order matters: the widgets must exist before valores() is called for the amount handlers,
// and the lists are filled before any event is connected.
movimento_historico::movimento_historico(QWidget* parent) : TelaCadastro(QStringLiteral("movimento_historico"), parent)
{
    setWindowTitle(QStringLiteral("Movimento do Histórico do Caixa"));
    setGravaAuditoria(false);
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    msk_data = CampoData(frmDados, "msk_data");
    cbo_periodo = new QComboBox(frmDados);
    cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
    txt_numero_ilha = Campo(frmDados, "txt_numero_ilha");
    cbo_tipo_movimento = new QComboBox(frmDados);
    cbo_tipo_movimento->setObjectName(QStringLiteral("cbo_tipo_movimento"));
    txt_cheque_predatado = Campo(frmDados, "txt_cheque_predatado");
    txt_cheque_avista = Campo(frmDados, "txt_cheque_avista");
    txt_dinheiro = Campo(frmDados, "txt_dinheiro");
    txt_nota = Campo(frmDados, "txt_nota");
    txt_dinners = Campo(frmDados, "txt_dinners");
    txt_amex = Campo(frmDados, "txt_amex");
    txt_visa = Campo(frmDados, "txt_visa");
    txt_hipercheque = Campo(frmDados, "txt_hipercheque");
    txt_afericao = Campo(frmDados, "txt_afericao");
    txt_transferencia = Campo(frmDados, "txt_transferencia");
    txt_assalto = Campo(frmDados, "txt_assalto");
    txt_despesa = Campo(frmDados, "txt_despesa");
    lbl_total = new QLabel(frmDados);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setFrameShape(QFrame::Panel);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt_funcionario = Campo(frmDados, "txt_funcionario");
    txt_funcionario->setMaximumWidth(70);
    dbcbo_funcionario = new QComboBox(frmDados);
    dbcbo_funcionario->setObjectName(QStringLiteral("dbcbo_funcionario"));
    Command2 = kvt::shell::Botao(this, "Command2", QStringLiteral("Conversao"));

    // The labelling lambda captures linha by reference, so each ++linha below moves the labels
    // that follow to the next grid row.
    auto* grade = new QGridLayout(frmDados);
    int linha = 0;
    auto rotulo = [&](const QString& texto, QWidget* campo, int coluna = 0, int largura = 1) {
        kvt::shell::CampoRotulado(grade, texto, campo, linha, coluna, largura);
    };
    rotulo(QStringLiteral("&Data do movimento"), msk_data);
    rotulo(QStringLiteral("&Período"), cbo_periodo, 2);
    ++linha;
    rotulo(QStringLiteral("Número da &Ilha"), txt_numero_ilha);
    rotulo(QStringLiteral("&Tipo do movimento"), cbo_tipo_movimento, 2);
    ++linha;
    const std::pair<const char*, QLineEdit*> campos[] = {
        {"Cheque pré-datado", txt_cheque_predatado}, {"Cheque a vista", txt_cheque_avista},
        {"Dinheiro", txt_dinheiro},                  {"Nota firma", txt_nota},
        {"CredCard/Dinners", txt_dinners},           {"Sollo/Amex", txt_amex},
        {"Visa", txt_visa},                          {"Outros Cartões", txt_hipercheque},
        {"Aferição/Devolução", txt_afericao},        {"Transferência", txt_transferencia},
        {"Sinistro", txt_assalto},                   {"Despesas do Caixa", txt_despesa},
    };
    // Two amounts share a grid row: even indexes go to column 0 and odd ones to column 2, and the
    // row advances after the odd one. For i = 3, "Nota firma", 3 % 2 * 2 gives column 2, and then
    // linha grows.
    for (int i = 0; i < 12; ++i) {
        campos[i].second->setAlignment(Qt::AlignRight);
        rotulo(QString::fromUtf8(campos[i].first), campos[i].second, (i % 2) * 2);
        if (i % 2) ++linha;
    }
    rotulo(QStringLiteral("Total"), lbl_total);
    ++linha;
    rotulo(QStringLiteral("&Funcionário"), txt_funcionario);
    grade->addWidget(dbcbo_funcionario, linha++, 2, 1, 2);
    areaCampos()->addWidget(frmDados);
    areaCampos()->addWidget(Command2);

    // Text and item data hold the same number, so the period can be read through currentText() as
    // well as through DadoDaLista.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    cbo_tipo_movimento->addItem(QStringLiteral("1 Caixa de combustíveis"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("2 Caixa de óleo/diversos"), 2);
    cbo_tipo_movimento->addItem(QStringLiteral("3 Caixa da Borracharia/Lavagem"), 3);
    // The list holds just the company's employees with Situacao 'A' and a Periodo below 5. An
    // employee outside that filter cannot be selected by code, because findData then gives -1.
    const auto func = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND Periodo < 5 ORDER BY Nome"),
        {gEmpresa});
    for (int r = 0; r < func.count(); ++r) dbcbo_funcionario->addItem(func.at(r, 1).toString(), func.at(r, 0).toInt());
    cConfiguracao c;
    // Without a configuration row, or with a count of zero or less, the company is taken to work
    // one period. The number is later handed to ProximoCaixaHistorico to propose the next shift.
    quantidadePeriodos_ = c.LocalizarCodigo(gEmpresa) && c.QuantidadePeriodos > 0 ? c.QuantidadePeriodos : 1;
    // An installation of eight companies whose configuration says three shifts works four.
    if (quantidadePeriodos_ == 3 && gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Configuracao")).toInt() == 8)
        quantidadePeriodos_ = 4;

    eventos()
        .activate([this] { Form_Activate(); })
        .lostFocus(cbo_tipo_movimento, [this] { cbo_tipo_movimento_LostFocus(); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .click(Command2, [this] { Command2_Click(); })
        .keyPress(txt_numero_ilha, [](int& k) {
            if (k != 13) FiltraTeclaNumero(k);
        });
    // Enter walks the entry order; "Nota firma" jumps to the employee when the installation skips
    // the cards.
    const bool pulaCartoes = kvt::shell::ParametroLigadoDaInstalacao(QStringLiteral("Pula Cartoes Historico"));
    // Each pair is a field and the one Enter leads to. With the installation parameter on, Enter
    // in "Nota firma" also passes over aferição, transferência, sinistro and despesas, which then
    // have to be reached by other means.
    const std::pair<QWidget*, QWidget*> ordem[] = {
        {cbo_periodo, txt_numero_ilha},
        {txt_numero_ilha, cbo_tipo_movimento},
        {cbo_tipo_movimento, txt_cheque_predatado},
        {txt_cheque_predatado, txt_cheque_avista},
        {txt_cheque_avista, txt_dinheiro},
        {txt_dinheiro, txt_nota},
        {txt_nota, pulaCartoes ? static_cast<QWidget*>(txt_funcionario) : txt_dinners},
        {txt_dinners, txt_amex},
        {txt_amex, txt_visa},
        {txt_visa, txt_hipercheque},
        {txt_hipercheque, txt_afericao},
        {txt_afericao, txt_transferencia},
        {txt_transferencia, txt_assalto},
        {txt_assalto, txt_despesa},
        {txt_despesa, txt_funcionario},
        {txt_funcionario, dbcbo_funcionario},
        {dbcbo_funcionario, cmd_ok},
    };
    // The handlers run long after this loop and its array are gone, so the target and the flags
    // are copied into locals and captured by value.
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        // Line edits other than the island and the employee are amounts. For a combo box the cast
        // gives null, so valor is false and the null caixa is not used.
        const bool valor = qobject_cast<QLineEdit*>(de) && de != txt_numero_ilha && de != txt_funcionario;
        auto* caixa = qobject_cast<QLineEdit*>(de);
        const bool ilha = de == txt_numero_ilha;
        eventos().keyPress(de, [proximo, valor, ilha, caixa](int& k) {
            if (k == 13) {
                // Zeroing the key consumes the Enter, so that it does nothing more than move the
                // focus.
                k = 0;
                proximo->setFocus();
                return;
            }
            if (valor) kvt::shell::TeclaNaCaixaValor(caixa, k, 2, true);
            else if (ilha) FiltraTeclaNumero(k);
        });
    }
    // Covers the twelve amount boxes alike: the source is consulted on entry, the text is checked
    // and the total redone on leaving.
    for (QLineEdit* campo : valores()) {
        eventos().gotFocus(campo, [this, campo] { PreencheDaFonte(campo); });
        eventos().lostFocus(campo, [this, campo] {
            if (!editando()) return;
            // A blank box becomes 0 before the check, so leaving an amount empty counts as a zero
            // amount.
            if (campo->text().trimmed().isEmpty()) campo->setText(QStringLiteral("0"));
            kvt::shell::ConfereCaixaValor(campo, kValorHc, QStringLiteral("Informe o valor de algum campo."), kAtencaoHc, 2, true);
            CalculaTotal();
        });
    }
}

// The order is a contract: MostraRegistro pairs these boxes by index with its own array of
// amounts. A box added or moved here must be added or moved there as well.
std::array<QLineEdit*, 12> movimento_historico::valores() const
{
    return {txt_cheque_predatado, txt_cheque_avista, txt_dinheiro,    txt_nota,         txt_dinners, txt_amex,
            txt_visa,             txt_hipercheque,   txt_afericao,    txt_transferencia, txt_assalto, txt_despesa};
}

// Acts on the first activation alone, so coming back to the window later does not take the focus
// from the field in use. The flag is also read by LocalizaRegistro.
void movimento_historico::Form_Activate()
{
    if (ativada_) return;
    ativada_ = true;
    (cmd_novo->isEnabled() ? cmd_novo : cmd_sair)->setFocus();
}

// --- Showing -------------------------------------------------------------------------------------

void movimento_historico::LimpaCampos()
{
    // The island number is not cleared along with the rest and keeps its last text.
    msk_data->clear();
    cbo_periodo->setCurrentIndex(-1);
    cbo_tipo_movimento->setCurrentIndex(-1);
    for (QLineEdit* c : valores()) c->clear();
    lbl_total->clear();
    txt_funcionario->clear();
    dbcbo_funcionario->setCurrentIndex(-1);
}

// The key is saved from mov_ and not from the boxes, since date, period, island and type remain
// editable in a change. RegistroAlteravel, GravaRegistro and ExcluiRegistro depend on this copy
// being that of the row on display.
void movimento_historico::MostraRegistro()
{
    temChave_ = true;
    chaveData_ = mov_.Data;
    chavePeriodo_ = mov_.Periodo;
    chaveIlha_ = mov_.NumeroIlha;
    chaveTipo_ = mov_.TipoMovimento;
    msk_data->setText(Format(mov_.Data, QStringLiteral("dd/mm/yyyy")));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(mov_.Periodo));
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(mov_.TipoMovimento));
    txt_numero_ilha->setText(QString::number(mov_.NumeroIlha));
    // Same order as valores(); the loop below matches amount i with box i, so a swap here would
    // show values under the wrong label.
    const kvt::Currency montantes[] = {mov_.ChequePreDatado, mov_.ChequeAVista, mov_.Dinheiro,      mov_.Nota,
                                       mov_.Dinners,         mov_.Amex,         mov_.Visa,          mov_.Hipercheque,
                                       mov_.Afericao,        mov_.Transferencia, mov_.Assalto,      mov_.DespesaCaixa};
    const auto campos = valores();
    for (int i = 0; i < 12; ++i) campos[i]->setText(Format(montantes[i], kValorHc));
    CalculaTotal();
    txt_funcionario->setText(QString::number(mov_.CodigoFuncionario));
    // If the row's employee is no longer in the list, findData gives -1 and nothing is selected,
    // although the code is in the text box. VerificaCampos then asks for an employee before a
    // change can be saved.
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(mov_.CodigoFuncionario));
}

// Sums what is in the boxes at this moment, not mov_. A blank or unreadable box counts as zero:
// 100,00 in cheques and 250,50 in cash with the rest blank gives 350,50. The result is shown and
// also returned, and GravaRegistro stores it as the row's Total.
kvt::Currency movimento_historico::CalculaTotal()
{
    kvt::Currency total;
    for (QLineEdit* c : valores()) total += kvt::shell::ValorDaCaixa(c, 2, true).value_or(kvt::Currency{});
    lbl_total->setText(Format(total, kValorHc));
    return total;
}

// Judged by the key of the row shown, so a date or period typed in the boxes has no influence on
// the answer.
bool movimento_historico::RegistroAlteravel() const { return RegistroNaLiberacao(chaveData_, chavePeriodo_); }

void movimento_historico::HabilitaCampos(bool habilita, bool novo)
{
    frmDados->setEnabled(habilita);
    if (!habilita) return;
    // In a change the cursor goes straight to the first amount, past the key fields, which are
    // enabled all the same.
    if (!novo) {
        txt_cheque_predatado->setFocus();
        return;
    }
    // The next shift after the company's last row.
    cMovimentoHistorico ultimo;
    // With no row yet for the company, the proposal is the day before gDataDef with the first
    // entry of both lists, period 1 and type 1. If gDataDef is the 10th, the box shows the 9th.
    // The focus goes to the date, as this is just a starting guess.
    if (!ultimo.LocalizarUltimo(gEmpresa)) {
        msk_data->setText(Format(gDataDef.addDays(-1), QStringLiteral("dd/mm/yyyy")));
        cbo_periodo->setCurrentIndex(0);
        cbo_tipo_movimento->setCurrentIndex(0);
        msk_data->setFocus();
        return;
    }
    // The proposal depends on the last row's date, period and type and on the number of periods
    // worked. Its period and type are looked up by item data, not by position in the list.
    const ProximoHistorico p = ProximoCaixaHistorico(ultimo.Data, ultimo.Periodo, ultimo.TipoMovimento, quantidadePeriodos_);
    msk_data->setText(Format(p.data, QStringLiteral("dd/mm/yyyy")));
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(p.periodo));
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(p.tipo));
    cbo_periodo->setFocus();
}

// Runs when an amount box gains the focus and replaces its text whenever the source returns a
// total, even over a typed value. It needs edit mode, a valid date and a chosen movement type,
// since these are the keys of the lookup.
void movimento_historico::PreencheDaFonte(QLineEdit* campo)
{
    if (!editando()) return;
    const QDate data = DataDoCampo(msk_data);
    // Cash has no source to consult: its text is selected, ready to be typed over, and nothing is
    // fetched.
    if (campo == txt_dinheiro || cbo_tipo_movimento->currentIndex() < 0 || !data.isValid()) {
        if (campo == txt_dinheiro) campo->selectAll();
        return;
    }
    const QString periodo = cbo_periodo->currentText();
    const QString tipo = QString::number(DadoDaLista(cbo_tipo_movimento));
    std::optional<kvt::Currency> total;
    bool seleciona = false;
    // Each branch is a single statement joined by the comma operator, so seleciona is set only
    // where the box was matched. Boxes that set it get their text selected, and typing then
    // replaces the fetched amount.
    if (campo == txt_cheque_predatado) total = BuscaChequePreDatado(gEmpresa, data, periodo, tipo), seleciona = true;
    else if (campo == txt_cheque_avista) total = BuscaChequeAvista(gEmpresa, data, periodo, tipo), seleciona = true;
    else if (campo == txt_nota) total = BuscaNotasFirma(gEmpresa, data, periodo, tipo), seleciona = true;
    else if (campo == txt_visa) total = BuscaCartaoCredito(gEmpresa, data, periodo, tipo, 1);
    else if (campo == txt_dinners) total = BuscaCartaoCredito(gEmpresa, data, periodo, tipo, 2);
    else if (campo == txt_amex) total = BuscaCartaoCredito(gEmpresa, data, periodo, tipo, 3);
    else if (campo == txt_hipercheque) total = BuscaCartaoCredito(gEmpresa, data, periodo, tipo, 4);
    else if (campo == txt_afericao) total = BuscaAfericao(gEmpresa, data, periodo, tipo, false);
    else if (campo == txt_transferencia) total = BuscaAfericao(gEmpresa, data, periodo, tipo, true);
    else if (campo == txt_despesa) total = BuscaDespesaCaixa(gEmpresa, data, periodo, tipo);
    // Sinistro has no branch above, so its total stays empty and the box is left as typed. The
    // same happens when a source returns no value.
    if (!total) return;
    campo->setText(Format(*total, kValorHc));
    if (seleciona) campo->selectAll();
}

// Shows each warning in its own message and returns true if there was at least one. It judges the
// boxes as they stand, with a blank island read as 0.
bool movimento_historico::PeriodoAnteriorAberto()
{
    const QStringList avisos = AvisosPeriodoAnterior(gEmpresa, DataDoCampo(msk_data), cbo_periodo->currentText().toInt(),
                                                     DadoDaLista(cbo_tipo_movimento), txt_numero_ilha->text().trimmed().toInt());
    for (const QString& a : avisos) ui::MsgBox(a, ui::vbInformation, QStringLiteral("Erro de Fechamento!"));
    return !avisos.isEmpty();
}

// The check waits for the movement type because that is the last part of the key in the entry
// order. On a warning the user is sent back to the date.
void movimento_historico::cbo_tipo_movimento_LostFocus()
{
    if (!editando() || !DataDoCampo(msk_data).isValid()) return;
    if (PeriodoAnteriorAberto()) msk_data->setFocus();
}

void movimento_historico::txt_funcionario_LostFocus()
{
    const int codigo = txt_funcionario->text().trimmed().toInt();
    // A blank or zero code is let through without a message, so the employee can be picked from
    // the list instead.
    if (!editando() || codigo <= 0) return;
    const QString recusa = RecusaFuncionario(codigo, true, QStringLiteral("Funcionário não cadastro."));
    // An empty text means the code is accepted. The list is then set to match and the focus skips
    // it, going directly to OK; otherwise the refusal is shown and the focus returns to the code.
    if (recusa.isEmpty()) {
        dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(codigo));
        cmd_ok->setFocus();
        return;
    }
    ui::MsgBox(recusa, ui::vbInformation, QStringLiteral("Aviso de Verificação!"));
    txt_funcionario->setFocus();
}

void movimento_historico::dbcbo_funcionario_LostFocus()
{
    // Keeps the code box in step with the list, whose selection is what GravaRegistro stores.
    if (dbcbo_funcionario->currentIndex() >= 0) txt_funcionario->setText(QString::number(DadoDaLista(dbcbo_funcionario)));
}

// --- Moves ---------------------------------------------------------------------------------------

bool movimento_historico::LocalizaRegistro(Movimento movimento)
{
    return MoveNaEmpresa(mov_, movimento, !ativada_, cmd_anterior, cmd_proximo, {.semRegistros = QStringLiteral("Não há registro nesta empresa."), .iconeFim = ui::vbExclamation});
}

bool movimento_historico::PesquisaRegistro()
{
    // gString carries the answer of the search window. It is emptied first, so that finding it
    // still empty afterwards means nothing was chosen and the current row stays.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_historico"), true);
    if (gString.isEmpty()) return false;
    // The answer is read by position: date, period, island, type. All four must be taken before
    // gString is cleared below.
    const QDate data = LeData(RetiraGString(1));
    const int periodo = RetiraGString(2).trimmed().toInt();
    const int ilha = RetiraGString(3).trimmed().toInt();
    const int tipo = RetiraGString(4).trimmed().toInt();
    gString.clear();
    return mov_.LocalizarCodigo(gEmpresa, data, periodo, ilha, tipo);
}

bool movimento_historico::ConfirmaExclusao()
{
    // With no positive employee code in the box, as on a cleared screen, the deletion is dropped
    // without asking.
    if (txt_funcionario->text().trimmed().toInt() <= 0) return false;
    return PerguntaExclusao();
}

bool movimento_historico::ExcluiRegistro()
{
    cMovimentoHistorico gravado;
    // The stored row is compared with the one shown first; if that fails, && stops and Excluir is
    // not called.
    return ConfereGravado(gravado, mov_) && mov_.Excluir(gEmpresa, chaveData_, chavePeriodo_, chaveIlha_, chaveTipo_);
}

// --- Saving --------------------------------------------------------------------------------------

Verificacao movimento_historico::VerificaCampos()
{
    // Checks run in order and stop at the first failure, returning the message and the field to
    // focus. Saving needs a valid date, a period, a type, a total other than zero, an employee
    // from the list and an island above 0.
    auto recusa = [](const QString& texto, QWidget* foco) { return Verificacao{texto, kAtencaoHc, foco}; };
    const QDate data = DataDoCampo(msk_data);
    if (!data.isValid()) return recusa(QStringLiteral("Informe a data do movimento."), msk_data);
    if (cbo_periodo->currentIndex() < 0) return recusa(QStringLiteral("Escolha o período."), cbo_periodo);
    // Period 4 normally goes with type 2; another type needs a Yes, and No is the default button.
    // Period 4 with type 1 asks, period 4 with type 2 does not. The refusal carries no text
    // because the question has already been shown.
    if (DadoDaLista(cbo_periodo) == 4 && DadoDaLista(cbo_tipo_movimento) != 2 &&
        ui::MsgBox(QStringLiteral("Tipo de movimento não aceito para este período.\n\nDeseja cadastrar mesmo assim?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kAtencaoHc) != ui::vbYes)
        return Verificacao::recusa(cbo_periodo);
    if (cbo_tipo_movimento->currentIndex() < 0) return recusa(QStringLiteral("Escolha o tipo de movimento."), cbo_tipo_movimento);
    // Must come before the total, where unreadable text would silently count as zero. Blank boxes
    // are accepted.
    for (QLineEdit* c : valores())
        if (!kvt::shell::ValorDaCaixa(c, 2, true) && !c->text().trimmed().isEmpty())
            return recusa(QStringLiteral("Informe o valor de algum campo."), c);
    if (CalculaTotal().isZero()) return recusa(QStringLiteral("Informe o valor de algum campo."), txt_dinheiro);
    if (dbcbo_funcionario->currentIndex() < 0) return recusa(QStringLiteral("Escolha o funcionario."), dbcbo_funcionario);
    if (txt_numero_ilha->text().trimmed().toInt() <= 0)
        return recusa(QStringLiteral("O número da ilha deve ser maior que 0."), txt_numero_ilha);
    // Asked last, once the entry is otherwise complete, as it can refuse the date and period on
    // its own account.
    if (!kvt::shell::LiberacaoDigitacao(data, cbo_periodo->currentText(), msk_data, cbo_periodo))
        return Verificacao::recusa(nullptr);
    return Verificacao::ok();
}

bool movimento_historico::GravaRegistro(bool novo)
{
    // A change starts from the record as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cMovimentoHistorico gravado;
    if (!novo && !ConfereGravado(gravado, mov_)) return false;
    // A change starts from the row shown, so members without a box keep their values, whereas a
    // new row is cleared first so that nothing of the last one shown carries over.
    cMovimentoHistorico h = mov_;
    if (novo) h.Limpar();
    h.Empresa = gEmpresa;
    h.Data = DataDoCampo(msk_data);
    h.Periodo = DadoDaLista(cbo_periodo);
    h.NumeroIlha = txt_numero_ilha->text().trimmed().toInt();
    h.TipoMovimento = DadoDaLista(cbo_tipo_movimento);
    auto valor = [](QLineEdit* c) { return kvt::shell::ValorDaCaixa(c, 2, true).value_or(kvt::Currency{}); };
    h.ChequePreDatado = valor(txt_cheque_predatado);
    h.ChequeAVista = valor(txt_cheque_avista);
    h.Dinheiro = valor(txt_dinheiro);
    h.Nota = valor(txt_nota);
    h.Dinners = valor(txt_dinners);
    h.Amex = valor(txt_amex);
    h.Visa = valor(txt_visa);
    h.Hipercheque = valor(txt_hipercheque);
    h.Afericao = valor(txt_afericao);
    h.Transferencia = valor(txt_transferencia);
    h.Assalto = valor(txt_assalto);
    h.DespesaCaixa = valor(txt_despesa);
    h.Total = CalculaTotal();
    // Taken from the list and not from the code box; VerificaCampos has already made sure that
    // something is selected.
    h.CodigoFuncionario = DadoDaLista(dbcbo_funcionario);
    if (!novo) {
        // mov_ is the row as shown and h the row as edited. The outcome lands in gravado, which
        // was read from the database, and that is the record written.
        gravado.AplicaEdicoes(mov_, h);
        h = gravado;
    }
    // Alterar gets the key saved by MostraRegistro, since h may hold a new one. If a row shown
    // with period 2 is changed to 3, the stored row is still found under 2.
    const bool ok = novo ? h.Incluir() : h.Alterar(gEmpresa, chaveData_, chavePeriodo_, chaveIlha_, chaveTipo_);
    // A failed write throws with the database's text, unlike the plain false returned above when
    // the stored row no longer matches.
    if (!ok) throw std::runtime_error(TextoErroBanco(QStringLiteral("Historicoo")).toStdString());
    // Replaced only after a successful write, so after a failure mov_ is still the row as shown,
    // which the next comparison needs.
    mov_ = h;
    return true;
}

// --- Conversion into composition lines -----------------------------------------------------------

void movimento_historico::Command2_Click()
{
    // Every company's history, one transaction per row; a line the composition refuses is undone
    // alone and told once the row's transaction is over.
    auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT * FROM Movimento_Historico ORDER BY Empresa, Data, Periodo,"
                                                           " [Numero da Ilha], [Tipo do Movimento]"));
    for (int r = 0; r < rs.count(); ++r) {
        cMovimentoHistorico h;
        rs.setPosition(r);
        h.carregar(rs);
        // Pairs each composition code with the amount it receives. A row with 100,00 in Dinheiro,
        // 50,00 in Visa and zeros elsewhere yields two lines, with codes 1 and 9.
        const std::pair<int, kvt::Currency> linhas[] = {
            {1, h.Dinheiro}, {2, h.ChequeAVista}, {3, h.ChequePreDatado}, {4, h.Nota},  {5, h.DespesaCaixa}, {6, h.Assalto},
            {7, h.Afericao}, {8, h.Transferencia}, {9, h.Visa},          {10, h.Dinners}, {11, h.Amex}};
        // Declared outside the block so that the count outlives the transaction, which ends with
        // the closing brace before any message box can hold it open.
        int recusadas = 0;
        {
            kvt::db::Transacao t(*gConexao);
            // If a transaction cannot be opened, the whole conversion stops; rows confirmed
            // earlier remain converted.
            if (!t.aberta()) break;
            for (const auto& [codigo, valor] : linhas) {
                if (valor.isZero()) continue;
                cMovimentoComposicaoCaixa c;
                c.Empresa = h.Empresa;
                c.Data = h.Data;
                c.Periodo = h.Periodo;
                c.NumeroIlha = h.NumeroIlha;
                c.TipoMovimento = h.TipoMovimento;
                c.CodigoFuncionario = h.CodigoFuncionario;
                c.CodigoComposicao = codigo;
                c.Valor = valor;
                kvt::db::Passo passo(*gConexao);
                const bool ok = c.Incluir();
                // Fecha() stands first so that it runs even when Incluir failed; with the operands
                // swapped, || would skip it for a refused line.
                if (!passo.Fecha() || !ok) ++recusadas;
            }
            // A failed confirmation also ends the conversion, and the refusals counted for that
            // row are then not reported.
            if (!t.Confirma()) break;
        }
        // One message per refused line, without saying which row or code it was.
        for (int i = 0; i < recusadas; ++i)
            ui::MsgBox(QStringLiteral("Registro não foi gravado!"), ui::vbInformation, QStringLiteral("Erro Interno"));
    }
}

}  // namespace kvt::cash

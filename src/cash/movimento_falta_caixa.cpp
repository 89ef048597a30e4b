/*
 * Entry screen for a shift's cash shortages, surpluses and employee vouchers. VerificaCampos
 * checks the boxes, then GravaRegistro writes the movement, its forecourt ledger entry when one
 * applies, and a payable that is already settled. MostraRegistro copies the key of the shown row
 * into the chave fields, and changes and the ledger withdrawal find the stored row through those
 * copies, not through the edited boxes. Troubles that need not stop a save or a deletion gather in
 * pendencias_ and are shown afterwards. A call from the island-cash program fills the chamada
 * fields, locks the shift boxes and starts the operation by itself.
 */
#include "cash/movimento_falta_caixa.h"

#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_data.h"
#include "shell/kvt_chamada_caixa_pista.h"
#include "cash/entrada_caixa.h"

#include "common/periodo_folha.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaPagar.h"
#include "records/cConfiguracao.h"
#include "records/cFornecedor.h"
#include "records/cFuncionario.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cParametro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_parametros_instalacao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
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
using kvt::shell::Verificacao;
namespace ui = kvt::ui;
using kvt::shell::CampoDaChamada;
using kvt::shell::LeCabecalhoChamada;
using kvt::shell::NumeroDaChamada;
using kvt::shell::RetiraChamadaCaixaPista;

namespace {

const QString kValorFc = QStringLiteral("###,##0.00");
const QString kAtencaoFc = QStringLiteral("Atenção!");
const QString kIncompleto = QStringLiteral("Dados incompleto!");

// One kind of movement: the letter stored in the row and sent in calls, the integration its ledger
// entry is posted under, and the observation filled in for a call under individual cash.
struct TipoFalta {
    const char* letra;
    const char* integracao;
    const char* observacao;
};
// The order must match the items of cboTipoMovimento, because the combo's index is used directly
// as an index here and a position here is used as a combo index. NormalizaSobra also tests index 1
// for the surplus, and MostraRegistro loops over exactly three kinds.
const TipoFalta kTiposFalta[] = {
    {"F", "FALTA DE CAIXA", "FALTA DE CAIXA"},
    {"S", "SOBRA DE CAIXA", "SOBRA DE CAIXA"},
    {"V", "VALE DE FUNCIONARIO", "VALE DE FUNCIONARIO"},
};

// Exact, case-sensitive match; null for a letter outside the table. TrataChamadaCaixaPista refuses
// a call on that null, which is why HabilitaCampos can use the result without testing it.
const TipoFalta* tipoDaLetra(const QString& letra)
{
    for (const TipoFalta& t : kTiposFalta)
        if (letra == QLatin1String(t.letra)) return &t;
    return nullptr;
}

QLabel* painelTotalFc(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(100);
    return l;
}

}  // namespace

// Builds the boxes, fills the lists and wires the events. The lists are loaded only here, so an
// employee or observation registered while the screen is open is not offered until it is opened
// again.
movimento_falta_caixa::movimento_falta_caixa(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_falta_caixa"), parent)
{
    setWindowTitle(QStringLiteral("Movimentação da Falta de Caixa"));
    setAlteracaoEmDuasLinhas(true);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    txtData = Campo(frm_dados, "txtData");
    txtData->setMaxLength(10);
    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cbo_periodo = combo("cbo_periodo");
    cboIlha = combo("cboIlha");
    cboTipoMovimento = combo("cboTipoMovimento");
    chkCaixaPista = new QCheckBox(QStringLiteral("Caixa da Pista"), frm_dados);
    chkCaixaPista->setObjectName(QStringLiteral("chkCaixaPista"));
    txt_funcionario = Campo(frm_dados, "txt_funcionario");
    txt_funcionario->setMaximumWidth(70);
    dtcbo_funcionario = combo("dtcbo_funcionario");
    txtValor = Campo(frm_dados, "txtValor");
    txtValor->setAlignment(Qt::AlignRight);
    txt_observacao = Campo(frm_dados, "txt_observacao");
    dtcbo_observacao = combo("dtcbo_observacao");

    auto* grade = new QGridLayout(frm_dados);
    int linha = 0;
    // Puts a label and its box on the current grid row. The row counter is captured by reference
    // and advanced by the caller, so a second widget, such as the employee list beside the code,
    // can still join the same row.
    auto rotulo = [&](const QString& texto, QWidget* campo, int largura = 1) {
        auto* r = new QLabel(texto, frm_dados);
        r->setBuddy(campo);
        grade->addWidget(r, linha, 0);
        grade->addWidget(campo, linha, 1, 1, largura);
    };
    // The short fields keep their width; the employee's name and the observations take the rest.
    txtData->setMaximumWidth(110);
    txtValor->setMaximumWidth(110);
    cbo_periodo->setMaximumWidth(70);
    cboIlha->setMaximumWidth(70);
    cboTipoMovimento->setMinimumWidth(180);
    grade->setColumnStretch(2, 1);
    rotulo(QStringLiteral("&Data do Movimento"), txtData);
    ++linha;
    rotulo(QStringLiteral("&Período"), cbo_periodo);
    ++linha;
    rotulo(QStringLiteral("I&lha"), cboIlha);
    ++linha;
    rotulo(QStringLiteral("&Tipo do Movimento"), cboTipoMovimento);
    ++linha;
    rotulo(QStringLiteral("&Vale Efetuado pelo"), chkCaixaPista, 2);
    ++linha;
    rotulo(QStringLiteral("&Funcionário"), txt_funcionario);
    grade->addWidget(dtcbo_funcionario, linha++, 2);
    rotulo(QStringLiteral("&Valor da Falta"), txtValor);
    ++linha;
    rotulo(QStringLiteral("O&bservação"), txt_observacao, 2);
    ++linha;
    grade->addWidget(dtcbo_observacao, linha++, 1, 1, 2);

    auto* totais = new QGroupBox(QStringLiteral("Totais no Mês"), this);
    lblTotalFalta = painelTotalFc(totais, "lblTotalFalta");
    lblTotalVale = painelTotalFc(totais, "lblTotalVale");
    lblTotalGeral = painelTotalFc(totais, "lblTotalGeral");
    auto* gt = new QGridLayout(totais);
    gt->addWidget(new QLabel(QStringLiteral("Falta de Caixa"), totais), 0, 0);
    gt->addWidget(lblTotalFalta, 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("Vales"), totais), 0, 2);
    gt->addWidget(lblTotalVale, 0, 3);
    gt->addWidget(new QLabel(QStringLiteral("Total Geral"), totais), 0, 4);
    gt->addWidget(lblTotalGeral, 0, 5);
    areaCampos()->addWidget(frm_dados);
    areaCampos()->addWidget(totais);

    // Index and period differ by one: period 3 sits at index 2. MostraRegistro and GravaRegistro
    // convert by arithmetic instead of searching, so the periods must stay consecutive and start
    // at 1.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    cboTipoMovimento->addItem(QStringLiteral("Falta de Caixa"), 0);
    cboTipoMovimento->addItem(QStringLiteral("Sobra de Caixa"), 1);
    cboTipoMovimento->addItem(QStringLiteral("Vale"), 2);
    {
        cParametro p;
        // A parameter that does not exist counts as switched off. When it is on, the employee is
        // normally bound to the operator of the call.
        caixaIndividual_ = p.LocalizarNome(1, QStringLiteral("CAIXA DE PISTA INDIVIDUAL")) && p.ValorLogico;
    }
    cConfiguracao c;
    // Two supplier codes sit in fixed four-character slots of the options text: characters 10 to
    // 13 for shortages and surpluses, 14 to 17 for vouchers. A slot holding "0123" gives 123, and
    // a blank or non-numeric one gives 0. Without a configuration row the island list stays empty,
    // and VerificaCampos then lets nothing past its island check.
    if (c.LocalizarCodigo(gEmpresa)) {
        for (int i = 1; i <= c.QuantidadeIlhas; ++i) cboIlha->addItem(QString::number(i), i);
        fornecedorFalta_ = c.OpcoesSistema.mid(9, 4).trimmed().toInt();
        fornecedorVale_ = c.OpcoesSistema.mid(13, 4).trimmed().toInt();
    }
    // The list also limits what can be saved, since VerificaCampos demands a selected item. A
    // stored movement whose employee is no longer in it shows with no name selected, and a change
    // of it is refused until an employee is picked.
    const auto func = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND Periodo < 5 ORDER BY Nome"),
        {gEmpresa});
    for (int r = 0; r < func.count(); ++r) dtcbo_funcionario->addItem(func.at(r, 1).toString(), func.at(r, 0).toInt());
    const auto obs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Observacao FROM Observacao ORDER BY Observacao"));
    for (int r = 0; r < obs.count(); ++r) dtcbo_observacao->addItem(obs.at(r, 1).toString(), obs.at(r, 0).toInt());
    // Ledger entries are posted under the logged user unless a call names another one.
    usuarioCaixa_ = gUsuario;

    eventos()
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancela) { Form_Unload(cancela); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .gotFocus(txtData, [this] { txtData_GotFocus(); })
        .keyPress(txtData, [this](int& k) { txtData_KeyPress(k); })
        .lostFocus(txtData, [this] { txtData_LostFocus(); })
        .keyPress(chkCaixaPista, [this](int& k) { chkCaixaPista_KeyPress(k); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .click(dtcbo_funcionario, [this] { dtcbo_funcionario_Click(); })
        .keyPress(txtValor, [this](int& k) { txtValor_KeyPress(k); })
        .lostFocus(txtValor, [this] { txtValor_LostFocus(); })
        .lostFocus(dtcbo_observacao, [this] { dtcbo_observacao_LostFocus(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Fecha(); })
        .click(cmd_excluir, [this] { cmd_excluir_Fecha(); });
    // Pairs of a box and the one Enter leads to. txtData, chkCaixaPista, txt_funcionario and
    // txtValor are absent because their own KeyPress handlers move the focus.
    OrdemDoEnter(eventos(), {
        {cbo_periodo, cboIlha}, {cboIlha, cboTipoMovimento}, {cboTipoMovimento, chkCaixaPista},
        {dtcbo_funcionario, txtValor}, {dtcbo_observacao, cmd_ok}, {txt_observacao, cmd_ok},
    });
}

// --- Opening, the call and closing -------------------------------------------------------------

void movimento_falta_caixa::Form_Activate()
{
    // Back from another window (the lookup): nothing is reloaded.
    if (ativada_) return;
    // Set before the call is handled, because handling it can open message boxes and clicks
    // buttons; an activation arriving meanwhile must find the flag already up.
    ativada_ = true;
    // False comes back both for a malformed call and for one whose entry is not in the table.
    // Either way the screen closes at once instead of staying open for browsing.
    if (const auto chamada = RetiraChamadaCaixaPista()) {
        if (!TrataChamadaCaixaPista(*chamada)) fecha();
        return;
    }
    (cmd_novo->isEnabled() ? cmd_novo : cmd_sair)->setFocus();
}

// Field 7 is the letter of the kind. In an inclusion, field 9 is the cash user and field 10 the
// operator. In a change or deletion, 9 is the employee and 10 the sequence of the entry, while the
// user and the operator move to 11 and 12. The shift, the island and the operation come from the
// header.
bool movimento_falta_caixa::TrataChamadaCaixaPista(const QString& chamada)
{
    // Every field is read before anything is done: a call that is not one writes nothing.
    const auto cab = LeCabecalhoChamada(chamada);
    if (!cab) return false;
    const auto campo = [&chamada](int n) { return CampoDaChamada(chamada, n); };
    const QString letra = campo(7);
    const auto f9 = NumeroDaChamada(campo(9));
    const auto f10 = NumeroDaChamada(campo(10));
    // An inclusion does not use fields 11 and 12, so they get a 0 here and cannot make the test
    // below refuse it.
    const auto f11 = cab->inclui ? std::optional<int>(0) : NumeroDaChamada(campo(11));
    const auto f12 = cab->inclui ? std::optional<int>(0) : NumeroDaChamada(campo(12));
    if (!tipoDaLetra(letra) || !f9 || !f10 || !f11 || !f12 || *f9 < 0 || *f10 < 0) return false;
    chamada_ = true;
    chamadaData_ = cab->data;
    chamadaPeriodo_ = QString::number(cab->periodo);
    tipoCaixa_ = cab->tipoCaixa;
    chamadaIlha_ = cab->ilha;
    chamadaTipo_ = letra;
    origem_ = cab->origem;
    // Must follow the setting of chamada_, which is what makes this disable the date, period,
    // island, kind and forecourt boxes.
    HabilitaCampos(false, false);
    if (cab->inclui) {
        usuarioCaixa_ = *f9;
        operador_ = *f10;
        // The chamada fields and operator_ have to be complete before this click, since
        // HabilitaCampos copies them into the boxes when a new entry opens.
        cmd_novo->click();
        return true;
    }
    usuarioCaixa_ = *f11;
    operador_ = *f12;
    // A sequence of 0 in the call is looked up as 1; 3 stays 3.
    const int ordem = *f10 == 0 ? 1 : *f10;
    // An entry the call names but the table does not hold: told, and nothing changed or removed.
    if (!mov_.LocalizarCodigo(gEmpresa, cab->data, chamadaPeriodo_, *f9, letra, ordem)) {
        ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return false;
    }
    // mov_ was filled here and not by one of the base screen's moves, so the base is told that a
    // row is loaded before a button acts on it.
    registroCarregado(true);
    if (cab->operacao == QLatin1String("Alterar")) cmd_alterar->click();
    else cmd_excluir->click();
    return true;
}

void movimento_falta_caixa::fecha() { eventos().unloadMe(); }

void movimento_falta_caixa::Form_Unload(int& cancel)
{
    TelaCadastro::Form_Unload(cancel);
    // The end notice is written once, even if the unload event comes again.
    if (fechada_) return;
    fechada_ = true;
    // The companion program learns that the screen ended, whoever opened it.
    GravaRetornoFim();
}

// Cancelling ends what the call asked for, so the screen closes; opened without a call, it stays.
void movimento_falta_caixa::cmd_cancelar_Fecha()
{
    if (chamada_) fecha();
}

// Closes whether the deletion went through or was declined, because the call asked for nothing
// else.
void movimento_falta_caixa::cmd_excluir_Fecha()
{
    if (chamada_) fecha();
}

// --- Hidden supplier rewrite ----------------------------------------------------------------------

void movimento_falta_caixa::cmd_novo_KeyPress(int& keyAscii)
{
    if (keyAscii != 16) return;   // Ctrl+P
    // A code of 0 discards the key once it has been handled, here and in the other KeyPress
    // handlers.
    keyAscii = 0;
    ProcessaRegravaFornecedorBaixa();
}

// Goes through the company's movements of January to June 2008 and gives the settlement of each
// the supplier configured now: the voucher supplier for letter V, the shortage supplier for the
// others. The movements themselves are only read, so a second run under the same configuration
// leaves the same suppliers in place.
void movimento_falta_caixa::ProcessaRegravaFornecedorBaixa()
{
    const QString titulo = QStringLiteral("PROCESSAMENTO");
    ui::MsgBox(titulo, ui::vbInformation, titulo);
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT Empresa, [Tipo de Movimento], [Numero do Registro da Baixa] FROM Movimento_Falta_Caixa
 WHERE Empresa = ? AND Data >= ? AND Data <= ?
 ORDER BY Data, Periodo, [Codigo do Funcionario], [Tipo de Movimento], Ordem)"),
        {gEmpresa, QDate(2008, 1, 1), QDate(2008, 6, 30)});
    // Told apart from an empty result, which has no rows either but is not an error.
    if (rs.failed()) {
        ui::MsgBox(QStringLiteral("Erro ao processar Falta de Caixa\n") + rs.error(), ui::vbCritical,
                   QStringLiteral("ProcessaRegravaFornecedorBaixa"));
        return;
    }
    if (rs.eof()) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    // Each settlement is one row written on its own, read locked in its own transaction so a
    // change another workstation makes meanwhile is neither lost nor overwritten: a failed one is
    // told and the next goes on.
    for (int r = 0; r < rs.count(); ++r) {
        const int empresa = rs.at(r, 0).toInt();
        const int registro = rs.at(r, 2).toInt();
        bool achou = false;
        bool alterou = false;
        {
            // The inner block ends the transaction before a message box below can open, so the
            // settlement is not kept locked while the user reads.
            kvt::db::Transacao t(*gConexao);
            cBaixaPagar b;
            // A transaction that did not open also leaves achou false and is told with the same
            // message as a settlement that was not found.
            achou = t.aberta() && b.LocalizarCodigoParaAtualizar(empresa, registro);
            if (achou) {
                b.CodigoFornecedor = rs.at(r, 1).toString() == QLatin1String("V") ? fornecedorVale_ : fornecedorFalta_;
                // The point remains as the name when the configured supplier is not registered;
                // its code is written all the same.
                b.NomeFornecedor = QStringLiteral(".");
                cFornecedor f;
                if (f.LocalizarCodigo(empresa, b.CodigoFornecedor)) b.NomeFornecedor = f.Nome;
                // True only when the row was written and the transaction was confirmed as well.
                alterou = b.Alterar(empresa, registro) && t.Confirma();
            }
        }
        if (!achou)
            ui::MsgBox(QStringLiteral("Não foi possível localizar registro de baixa!"), ui::vbInformation,
                       QStringLiteral("Erro de Integridade."));
        else if (!alterou)
            ui::MsgBox(QStringLiteral("Não foi alterar o registro de baixa!"), ui::vbInformation, QStringLiteral("Erro de Integridade."));
    }
    ui::MsgBox(QStringLiteral("Processamento Concluído!"), ui::vbInformation, titulo);
}

// --- Showing and clearing ------------------------------------------------------------------------

void movimento_falta_caixa::LimpaCampos()
{
    // Clears only what is on screen. mov_ and the chave fields go on describing the last row
    // shown, and PesquisaRegistro still uses its sequence.
    for (QLineEdit* c : {txtData, txt_funcionario, txtValor, txt_observacao}) c->clear();
    for (QComboBox* l : {cbo_periodo, cboIlha, cboTipoMovimento, dtcbo_funcionario, dtcbo_observacao})
        l->setCurrentIndex(-1);
    chkCaixaPista->setChecked(false);
    for (QLabel* l : {lblTotalFalta, lblTotalVale, lblTotalGeral}) l->clear();
}

// The letter at the combo's position in kTiposFalta, so index 2 gives V; an empty text when no
// kind is selected.
QString movimento_falta_caixa::letraTipo() const
{
    const int i = cboTipoMovimento->currentIndex();
    return i < 0 ? QString() : QString::fromLatin1(kTiposFalta[i].letra);
}

// Shows mov_ and keeps its key, island and amount aside. The copies do not follow the user's
// edits, so a change can still address the row under its old key and DescricaoAnterior can tell
// the former values.
void movimento_falta_caixa::MostraRegistro()
{
    chaveData_ = mov_.Data;
    chavePeriodo_ = mov_.Periodo;
    chaveFuncionario_ = mov_.CodigoFuncionario;
    chaveTipo_ = mov_.TipoMovimento;
    chaveOrdem_ = mov_.Ordem;
    chaveIlha_ = mov_.NumeroIlha;
    chaveValor_ = mov_.Valor;
    txtData->setText(Format(mov_.Data, QStringLiteral("dd/mm/yyyy")));
    // Period "3" selects index 2. A text that is not a number converts to 0 and so gives -1, which
    // leaves the list with no selection.
    cbo_periodo->setCurrentIndex(mov_.Periodo.toInt() - 1);
    cboIlha->setCurrentIndex(mov_.NumeroIlha - 1);
    // Stays -1, no selection, when the stored letter is not in the table.
    int tipo = -1;
    for (int i = 0; i < 3; ++i)
        if (mov_.TipoMovimento == QLatin1String(kTiposFalta[i].letra)) tipo = i;
    cboTipoMovimento->setCurrentIndex(tipo);
    txt_funcionario->setText(QString::number(mov_.CodigoFuncionario));
    dtcbo_funcionario->setCurrentIndex(dtcbo_funcionario->findData(mov_.CodigoFuncionario));
    txtValor->setText(Format(mov_.Valor, kValorFc));
    chkCaixaPista->setChecked(mov_.CaixaPista);
    txt_observacao->setText(mov_.Observacao);
    dtcbo_observacao->setCurrentIndex(-1);
    TotalizaMes();
}

// Adds up the shortages and vouchers of the employee in mov_ over the payroll period that holds
// the movement's date. The figures come from the table, so an amount still being typed is not
// counted.
void movimento_falta_caixa::TotalizaMes()
{
    const kvt::PeriodoFolha p = kvt::PeriodoDaFolhaDaData(mov_.Data);
    cMovimentoFaltaCaixa t;
    const kvt::Currency falta = t.TotalizaFaltaFuncionario(gEmpresa, mov_.CodigoFuncionario, p.inicio, p.fim);
    const kvt::Currency vale = t.TotalizaValeFuncionario(gEmpresa, mov_.CodigoFuncionario, p.inicio, p.fim);
    lblTotalFalta->setText(Format(falta, kValorFc));
    lblTotalVale->setText(Format(vale, kValorFc));
    lblTotalGeral->setText(Format(falta + vale, kValorFc));
}

// Prepares the boxes and picks where typing starts: the amount for a change, the date for a new
// entry without a call. A new entry from a call first gets its shift, island and kind filled in,
// because the user cannot reach those boxes.
void movimento_falta_caixa::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    // A call of the island-cash program fixes the shift, the island and the kind.
    for (QWidget* w : std::initializer_list<QWidget*>{txtData, cbo_periodo, cboIlha, cboTipoMovimento, chkCaixaPista})
        w->setEnabled(!chamada_);
    if (!habilita) return;
    if (!novo) {
        txtValor->setFocus();
        return;
    }
    if (!chamada_) {
        txtData->setFocus();
        return;
    }
    txtData->setText(Format(chamadaData_, QStringLiteral("dd/mm/yyyy")));
    cbo_periodo->setCurrentIndex(chamadaPeriodo_.toInt() - 1);
    cboIlha->setCurrentIndex(cboIlha->findData(chamadaIlha_));
    // Never null here, since the call's letter passed tipoDaLetra before chamada_ was set. Its
    // distance from the start of the table is the combo index: S gives 1.
    const TipoFalta* t = tipoDaLetra(chamadaTipo_);
    cboTipoMovimento->setCurrentIndex(int(t - kTiposFalta));
    // Only shortages start unticked. The tick decides whether a voucher gets a ledger entry;
    // shortages and surpluses are posted whatever it says.
    chkCaixaPista->setChecked(chamadaTipo_ != QLatin1String("F"));
    // Without individual cash the employee still has to be typed. With it the operator of the call
    // is filled in together with a ready observation, and only the amount remains.
    if (!caixaIndividual_) {
        txt_funcionario->setFocus();
        return;
    }
    txt_funcionario->setText(QString::number(operador_));
    dtcbo_funcionario->setCurrentIndex(dtcbo_funcionario->findData(operador_));
    txt_observacao->setText(QString::fromLatin1(t->observacao));
    txtValor->setFocus();
}

// --- Moves and lookup ----------------------------------------------------------------------------

bool movimento_falta_caixa::LocalizaRegistro(Movimento movimento)
{
    return MoveNaEmpresa(mov_, movimento, !ativada_, cmd_anterior, cmd_proximo, {.iconeFim = ui::vbInformation});
}

// The lookup window hands back its choice in the global gString as date, period, employee and
// kind. The text is emptied before the window opens, so finding it still empty means nothing was
// chosen, and emptied again after reading so the choice does not linger there.
bool movimento_falta_caixa::PesquisaRegistro()
{
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_movimento_falta_caixa"), true);
    if (gString.isEmpty()) return false;
    const QDate data = LeData(RetiraGString(1));
    const QString periodo = RetiraGString(2).trimmed();
    const int funcionario = RetiraGString(3).trimmed().toInt();
    const QString tipo = RetiraGString(4).trimmed();
    gString.clear();
    // The entry of the key with the sequence shown before, or the key's lowest sequence.
    return mov_.LocalizarChave(gEmpresa, data, periodo, funcionario, tipo, chaveOrdem_);
}

// --- Typing --------------------------------------------------------------------------------------

void movimento_falta_caixa::txtData_GotFocus()
{
    kvt::shell::EntraNaCaixaData(txtData);
}

void movimento_falta_caixa::txtData_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cbo_periodo->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_falta_caixa::txtData_LostFocus()
{
    kvt::shell::SaiDaCaixaData(txtData);
}

void movimento_falta_caixa::chkCaixaPista_KeyPress(int& keyAscii)
{
    // Any key moves on; the blank ticks or unticks on the way.
    if (keyAscii == 32) chkCaixaPista->toggle();
    keyAscii = 0;
    txt_funcionario->setFocus();
}

void movimento_falta_caixa::txt_funcionario_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcbo_funcionario->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Checks the typed code and moves the focus: on to the amount when it is accepted, back to the
// code when RecusaFuncionario gives a reason. Outside editing, or with an empty, zero or
// non-numeric code, it returns true without checking or moving anything.
bool movimento_falta_caixa::ConfereFuncionario()
{
    const int codigo = txt_funcionario->text().trimmed().toInt();
    if (!editando() || codigo <= 0) return true;
    const QString recusa = RecusaFuncionario(codigo);
    if (recusa.isEmpty()) {
        // The list has to follow the typed code, because VerificaCampos and GravaRegistro take the
        // employee from the list and not from the code box.
        dtcbo_funcionario->setCurrentIndex(dtcbo_funcionario->findData(codigo));
        txtValor->setFocus();
        return true;
    }
    ui::MsgBox(recusa, ui::vbInformation, kAtencaoFc);
    dtcbo_funcionario->setCurrentIndex(-1);
    txt_funcionario->setFocus();
    return false;
}

void movimento_falta_caixa::txt_funcionario_LostFocus() { ConfereFuncionario(); }

void movimento_falta_caixa::dtcbo_funcionario_Click()
{
    // Only a new entry copies the chosen employee into the code box; there the choice goes through
    // the same check as a typed code.
    if (estado() != Estado::Incluindo || dtcbo_funcionario->currentIndex() < 0) return;
    txt_funcionario->setText(QString::number(DadoDaLista(dtcbo_funcionario)));
    ConfereFuncionario();
}

void movimento_falta_caixa::txtValor_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        // An empty box counts as zero, so Enter alone is accepted and the focus moves on.
        if (txtValor->text().trimmed().isEmpty()) txtValor->setText(QStringLiteral("0"));
        const auto v = kvt::shell::ValorDaCaixa(txtValor, 2, true);
        if (v) txtValor->setText(Format(*v, kValorFc));
        // A positive amount leads on to the observations; zero, a negative or an unreadable one
        // goes straight to Ok. Under individual cash Ok comes next in every case, the observation
        // having been filled in by the call.
        if (v && *v > kvt::Currency{} && !caixaIndividual_) dtcbo_observacao->setFocus();
        else cmd_ok->setFocus();
        return;
    }
    // A typed point becomes the decimal comma before the filter sees it.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaValor(keyAscii);
}

// Turns the positive amount of a surplus negative and sets its fixed observation, returning true
// only when it did so: 50,00 becomes -50,00. A second run finds a negative amount and changes
// nothing, so both LostFocus and VerificaCampos can call it. An empty box becomes 0 for any kind.
bool movimento_falta_caixa::NormalizaSobra()
{
    if (txtValor->text().trimmed().isEmpty()) txtValor->setText(QStringLiteral("0"));
    // A surplus is always stored negative.
    const auto v = kvt::shell::ValorDaCaixa(txtValor, 2, true);
    if (!v || cboTipoMovimento->currentIndex() != 1 || *v <= kvt::Currency{}) return false;
    txtValor->setText(Format(-*v, kValorFc));
    txt_observacao->setText(QStringLiteral("SOBRA DE CAIXA"));
    return true;
}

void movimento_falta_caixa::txtValor_LostFocus()
{
    if (!editando()) return;
    // A surplus that has just been turned negative already has its observation, so the focus skips
    // the observation list. The amount is checked afterwards, in its final sign.
    if (NormalizaSobra()) cmd_ok->setFocus();
    kvt::shell::ConfereCaixaValor(txtValor, kValorFc, QStringLiteral("Informe o valor."), kAtencaoFc, 2, true);
}

// The list only supplies text for the observation box. Its selection is dropped after the copy,
// otherwise leaving the list again would overwrite what was typed in the meantime.
void movimento_falta_caixa::dtcbo_observacao_LostFocus()
{
    if (dtcbo_observacao->currentIndex() < 0) return;
    txt_observacao->setText(dtcbo_observacao->currentText());
    dtcbo_observacao->setCurrentIndex(-1);
}

// --- Saving --------------------------------------------------------------------------------------

QString movimento_falta_caixa::DescricaoRegistro() const
{
    return QStringLiteral("Data:") + txtData->text() + QStringLiteral(" Per:") + cbo_periodo->currentText() +
           QStringLiteral(" Ilha:") + cboIlha->currentText() + QStringLiteral(" Vlr:") + txtValor->text();
}

// Built from the copies made by MostraRegistro, because the boxes hold the edited values and a
// successful save replaces mov_.
QString movimento_falta_caixa::DescricaoAnterior() const
{
    return QStringLiteral("Data:") + Format(chaveData_, QStringLiteral("dd/mm/yyyy")) + QStringLiteral(" Per:") + chavePeriodo_ +
           QStringLiteral(" Ilha:") + QString::number(chaveIlha_) + QStringLiteral(" Vlr:") + NumeroAuditoria(chaveValor_);
}

// Returns the first problem found, with its message, title and the box to go to. It also changes
// the screen on the way: a refused employee is replaced by the operator, and the amount of a
// surplus gets its sign.
Verificacao movimento_falta_caixa::VerificaCampos()
{
    if (kvt::shell::ParametroLigadoDaInstalacao(QStringLiteral("Bloqueia Lancamento Operador")) && gNivelAcessoUsuario >= 4)
        return {QStringLiteral("Não é permitido lançar Vale de Funcionário para este usuário."), kAtencaoFc, nullptr};
    auto incompleto = [this](const QString& texto, QWidget* foco) { return Verificacao{texto, kIncompleto, foco}; };
    const QDate data = kvt::shell::DataDaCaixa(txtData);
    if (!data.isValid()) return incompleto(QStringLiteral("Informe a data."), txtData);
    if (cbo_periodo->currentIndex() < 0) return incompleto(QStringLiteral("Selecione o período."), cbo_periodo);
    if (cboIlha->currentIndex() < 0) return incompleto(QStringLiteral("Escolha uma Ilha."), cboIlha);
    if (dtcbo_funcionario->currentIndex() < 0) return incompleto(QStringLiteral("Selecione o funcionário."), dtcbo_funcionario);
    if (cboTipoMovimento->currentIndex() < 0)
        return incompleto(QStringLiteral("Selecione um tipo de movimento."), cboTipoMovimento);
    // Under individual cash the employee must be the operator. A parameter value of 2 lifts this
    // for everybody, 1 only for access levels up to 3, and other values for nobody: with 1, level
    // 3 may choose another employee and level 4 may not.
    if (caixaIndividual_ && DadoDaLista(dtcbo_funcionario) != operador_) {
        const int permite = kvt::shell::ParametroDaInstalacao(QStringLiteral("Permite Outro Funcionario"));
        const bool outro = permite == 2 || (permite == 1 && gNivelAcessoUsuario <= 3);
        if (!outro) {
            txt_funcionario->setText(QString::number(operador_));
            dtcbo_funcionario->setCurrentIndex(dtcbo_funcionario->findData(operador_));
            return {QStringLiteral("O código do funcionário deve ser ") + QString::number(operador_),
                    QStringLiteral("Dados inconsistente!"), dtcbo_funcionario};
        }
    }
    // The amount as its LostFocus leaves it, whichever way Ok was reached.
    NormalizaSobra();
    if (!kvt::shell::ValorDaCaixa(txtValor, 2, true)) return {QStringLiteral("Informe o valor."), kAtencaoFc, txtValor};
    if (!kvt::shell::LiberacaoDigitacao(data, cbo_periodo->currentText(), txtData, cbo_periodo))
        return Verificacao::recusa(nullptr);
    // The integration is looked up before the transaction, so its absence is told at once and
    // nothing is written.
    const TipoFalta& t = kTiposFalta[cboTipoMovimento->currentIndex()];
    // A voucher not paid by the forecourt cash makes no ledger entry and so needs no integration.
    // This is the same condition as lancaCaixa in GravaRegistro, and the two must stay alike.
    if (letraTipo() != QLatin1String("V") || chkCaixaPista->isChecked()) {
        cIntegracaoCaixa i;
        if (!i.LocalizarCodigo(gEmpresa, QString::fromLatin1(t.integracao))) {
            ui::MsgBox(QStringLiteral("Não existe a integração=") + QString::fromLatin1(t.integracao) + QStringLiteral("."),
                       ui::vbInformation, QStringLiteral("Registro Inexistente"));
            return {estado() == Estado::Incluindo ? QStringLiteral("Não foi possível incluir este registro e integrar com o Caixa!")
                                                  : QStringLiteral("Não foi possível integrar com o Caixa!"),
                    QStringLiteral("Erro de Integridade."), nullptr};
        }
    }
    return Verificacao::ok();
}

// Describes the stored row that names the ledger entry: its table, its date and entry number
// columns, and the condition that finds it. The values follow the order of the placeholders and
// come from the chave fields, so the row is found even when the boxes already show another date,
// period or employee.
cMovimentoCaixaPista::Fonte movimento_falta_caixa::origemGravada() const
{
    return {QStringLiteral("Movimento_Falta_Caixa"), QStringLiteral("Data"), QStringLiteral("Numero do Movimento do Caixa"),
            QStringLiteral("Empresa = ? AND Data = ? AND Periodo = ? AND [Codigo do Funcionario] = ? AND [Tipo de Movimento] = ?"
                           " AND Ordem = ?"),
            {gEmpresa, chaveData_, chavePeriodo_, chaveFuncionario_, chaveTipo_, chaveOrdem_}};
}

// The ledger entry's number is no choice of the user's: a change at another workstation that kept
// every value renumbers it, and the entry withdrawn is the one the stored row names.
static const QStringList kLivresFalta{QStringLiteral("Numero do Movimento do Caixa")};

// The old ledger entry is withdrawn first, while the row still has the key origemGravada looks
// for. Then come the new entry, the row, the sequence in the entry's key and the settlement. A
// false return or a call of falha gives the save up; what goes through pendente does not stop it
// and is shown by DepoisDeGravar.
bool movimento_falta_caixa::GravaRegistro(bool novo)
{
    pendencias_.limpa();
    auto pendente = [this](const QString& m, const QString& t) { pendencias_.adiciona(m, t); };
    // Ends the save by throwing, with the text in the exception and the title in tituloFalha_. No
    // value ever comes back; the bool type only lets callers write it in a return.
    auto falha = [this](const QString& texto, const QString& titulo) -> bool {
        tituloFalha_ = titulo;
        throw std::runtime_error(texto.toStdString());
    };
    // One guard over the settlement numbers, which expenses and payables share.
    if (!gConexao->TravaEscritas(QStringLiteral("Baixa_Pagar"))) return false;
    // A change starts from the row as stored: one changed or deleted at another workstation since
    // it was shown is refused, never written back from the screen's copy.
    cMovimentoFaltaCaixa gravado;
    if (!novo && !ConfereGravado(gravado, mov_, kLivresFalta)) return false;
    const TipoFalta& t = kTiposFalta[cboTipoMovimento->currentIndex()];
    const QString letra = QString::fromLatin1(t.letra);
    const QDate data = kvt::shell::DataDaCaixa(txtData);
    const kvt::Currency valor = kvt::shell::ValorDaCaixa(txtValor, 2, true).value_or(kvt::Currency{});
    const int funcionario = DadoDaLista(dtcbo_funcionario);
    const QString nome = dtcbo_funcionario->currentText();
    const QString periodo = QString::number(cbo_periodo->currentIndex() + 1);
    const int ilha = cboIlha->currentData().toInt();
    const bool lancaCaixa = letra != QLatin1String("V") || chkCaixaPista->isChecked();

    cMovimentoCaixaPista::Entrada e;
    if (!novo) {
        // Whatever the row becomes (a shortage turned into a voucher paid elsewhere too), the
        // entry the stored row names goes.
        const auto r = cMovimentoCaixaPista::RetiraLancamentoGravado(gEmpresa, origemGravada());
        if (!r.mensagem.isEmpty()) pendente(r.mensagem, r.titulo);
        // The entry that replaces the withdrawn one keeps its typing date and time.
        e.dataDigitacao = r.dataDigitacao;
        e.horaDigitacao = r.horaDigitacao;
    }
    // Stays 0 for a voucher paid elsewhere: the row then names no ledger entry, and the step that
    // completes the entry's key is skipped.
    int numeroCaixa = 0;
    if (lancaCaixa) {
        e.empresa = gEmpresa;
        e.data = data;
        // The ledger takes the amount without its sign, and the integration tells a surplus from a
        // shortage: -50,00 in the row is posted as 50,00 under SOBRA DE CAIXA.
        e.valor = valor.abs();
        // Cut to 50 characters, so a long observation loses its end and the closing bracket here;
        // the row itself gets the full text.
        e.complemento = (nome + QStringLiteral(" (") + txt_observacao->text() + QStringLiteral(")")).left(50);
        e.tipoMovimento = tipoCaixa_;
        e.usuario = usuarioCaixa_;
        e.periodo = periodo.toInt();
        e.ilha = ilha;
        // A new row has no sequence yet, so the key is posted without one and completed after the
        // row is written.
        e.chave = chave_pista::Falta(letra, funcionario);
        e.origem = origem_;
        const auto l = cMovimentoCaixaPista::LancaIntegracao(QString::fromLatin1(t.integracao), e, txtValor->text());
        // Number 0 means the entry was not posted. That ends the save, whereas trouble in
        // withdrawing the old entry is only noted.
        if (l.numero == 0)
            return falha(l.mensagem + QStringLiteral("\n") +
                             (novo ? QStringLiteral("Não foi possível incluir este registro e integrar com o Caixa!")
                                   : QStringLiteral("Não foi possível integrar com o Caixa!")),
                         QStringLiteral("Erro de Integridade."));
        numeroCaixa = l.numero;
    }

    cMovimentoFaltaCaixa r = mov_;
    if (novo) r.Limpar();
    r.Empresa = gEmpresa;
    r.Data = data;
    r.Periodo = periodo;
    r.TipoMovimento = letra;
    r.CodigoFuncionario = funcionario;
    r.Valor = valor;
    r.CaixaPista = chkCaixaPista->isChecked();
    r.Observacao = txt_observacao->text();
    r.NumeroIlha = ilha;
    if (!novo) {
        // What the user changed is the difference between the row as shown and r. It is laid over
        // the row just read, so the stored row stays the base of what is written.
        gravado.AplicaEdicoes(mov_, r);
        r = gravado;
    }
    // Set after the merge, so that the copy from gravado cannot bring back the number of the entry
    // just withdrawn.
    r.NumeroMovimentoCaixa = numeroCaixa;
    if (novo) {
        cMovimentoDespesaCaixa numeracao;
        // Picked under the lock taken at the start and used by the settlement written further
        // down. A result of 0 or less ends the save before the row is included.
        r.NumeroRegistroBaixa = numeracao.BuscaProximoRegistro(gEmpresa);
        // Goes in as 0 and is read again after Incluir, when the ledger key is completed.
        r.Ordem = 0;
        tituloFalha_ = QStringLiteral("Erro de Integridade!");
        if (r.NumeroRegistroBaixa <= 0 || !r.Incluir()) return false;
    } else {
        tituloFalha_ = QStringLiteral("Erro de Verificação!");
        // Addressed by the key as last shown, since r may already carry another date, period,
        // employee or kind.
        if (!r.Alterar(gEmpresa, chaveData_, chavePeriodo_, chaveFuncionario_, chaveTipo_, chaveOrdem_)) return false;
    }

    // The ledger entry's key gets the row's sequence.
    if (numeroCaixa > 0) {
        cMovimentoCaixaPista c;
        bool ok = c.LocalizarCodigo(gEmpresa, data, numeroCaixa);
        if (ok) {
            c.Chave = chave_pista::Falta(letra, funcionario, r.Ordem);
            kvt::db::Passo passo(*gConexao);
            ok = c.Alterar(gEmpresa, data, numeroCaixa);
            // Fecha stands first in the condition so that the step is closed even when Alterar
            // failed.
            ok = passo.Fecha() && ok;
        }
        if (!ok) pendente(QStringLiteral("Não foi possível alterar o movimento de caixa!"), QStringLiteral("Erro de Integridade!"));
    }

    // The settlement is filled in from scratch for a change too, so its typing date becomes the
    // day of the change.
    cBaixaPagar b;
    b.Empresa = gEmpresa;
    b.Registro = r.NumeroRegistroBaixa;
    const bool vale = letra == QLatin1String("V");
    // Used when no supplier has the configured code, so that the settlement can still be written.
    b.CodigoFornecedor = 1;
    b.NomeFornecedor = QStringLiteral(".,.");
    cFornecedor f;
    if (f.LocalizarCodigo(gEmpresa, vale ? fornecedorVale_ : fornecedorFalta_)) {
        b.CodigoFornecedor = f.Codigo;
        b.NomeFornecedor = f.Nome;
    }
    // Issue, due date and payment all fall on the movement's date and for the same amount, which
    // makes the payable a settled one from the start.
    b.DataEmissao = b.DataVencimento = b.DataPagamento = data;
    b.Valor = b.ValorPagamento = valor;
    // A surplus is settled as the shortage it offsets.
    b.NumeroDocumento = vale ? QStringLiteral("VALE FUNC.") : QStringLiteral("FALTA CX.");
    b.LocalCobranca = 1;
    b.CodigoConta = vale ? 2 : 4;
    b.Complemento = ((vale ? QStringLiteral("VALE ") : QStringLiteral("FALTA CX. ")) + nome).left(40);
    b.DataDigitacao = kvt::clock::today();
    // The settlement does not point to the ledger entry; that number is kept in the movement row.
    b.NumeroMovimentoCaixa = 0;
    b.NumeroMovimentoFinanceiro = 0;
    b.Origem = vale ? 4 : 3;
    tituloFalha_ = QStringLiteral("Erro de Integridade!");
    // A failure here gives up the whole save, unlike one in the key step above. A changed row
    // whose settlement number is 0 has no settlement to update and goes through.
    if (novo) {
        if (!b.Incluir())
            return falha(QStringLiteral("Não foi possível incluir registro de baixa à pagar!"), tituloFalha_);
    } else if (r.NumeroRegistroBaixa > 0 && !b.Alterar(gEmpresa, r.NumeroRegistroBaixa)) {
        return falha(QStringLiteral("Não foi possível alterar registro de baixa à pagar!"), tituloFalha_);
    }
    // Replaced only after every required write succeeded. After a failed save mov_ is still the
    // row as shown, which the next attempt compares with the stored one.
    mov_ = r;
    return true;
}

// A change made for a call closes the screen, and so does any new entry under individual cash.
// Other changes return to Novo, and other new entries open the next one at once, so several
// employees can be entered in a row.
void movimento_falta_caixa::DepoisDeGravar(bool novo)
{
    // The messages wait until the writing is over, so no box stays open in the middle of a save.
    pendencias_.mostra();
    if (chamada_ && (!novo || caixaIndividual_)) {
        fecha();
        return;
    }
    if (!novo) {
        cmd_novo->setFocus();
        return;
    }
    if (caixaIndividual_) {
        fecha();
        return;
    }
    // The saved amount leaves its box while browsing, before Novo clears it.
    cmd_novo->setFocus();
    cmd_novo->click();
}

// Adds its own conditions ahead of the base screen's question. When one fails the answer is false,
// with no message from here; an employee key of 0 or less means there is no usable row to delete.
bool movimento_falta_caixa::ConfirmaExclusao()
{
    // Deleting is for access levels 1 to 4.
    if (gNivelAcessoUsuario > 4 || chaveFuncionario_ <= 0) return false;
    return TelaCadastro::ConfirmaExclusao();
}

// The ledger entry goes first, because it is found through the movement row, which must still
// exist. A row changed since it was shown, or one that cannot be deleted, gives false; trouble
// with the ledger entry or the settlement is only noted.
bool movimento_falta_caixa::ExcluiRegistro()
{
    pendencias_.limpa();
    cMovimentoFaltaCaixa gravado;
    if (!ConfereGravado(gravado, mov_, kLivresFalta)) return false;
    {
        const auto r = cMovimentoCaixaPista::RetiraLancamentoGravado(gEmpresa, origemGravada());
        if (!r.mensagem.isEmpty()) pendencias_.adiciona(r.mensagem, r.titulo);
    }
    if (!gravado.Excluir(gravado.Empresa, gravado.Data, gravado.Periodo, gravado.CodigoFuncionario, gravado.TipoMovimento,
                         gravado.Ordem))
        return false;
    if (gravado.NumeroRegistroBaixa > 0) {
        cBaixaPagar b;
        kvt::db::Passo passo(*gConexao);
        const bool ok = b.Excluir(gEmpresa, gravado.NumeroRegistroBaixa);
        // Fecha is tested first so that the step is closed whether or not the settlement was
        // deleted.
        if (!passo.Fecha() || !ok)
            pendencias_.adiciona(QStringLiteral("Não foi possível excluir registro de baixa à pagar!"),
                                 QStringLiteral("Erro de Integridade!"));
    }
    return true;
}

// Shows what the deletion noted, then moves to the company's last movement; the result tells
// whether one was found.
bool movimento_falta_caixa::LocalizaDepoisDeExcluir()
{
    pendencias_.mostra();
    return mov_.LocalizarUltimo(gEmpresa);
}

}  // namespace kvt::cash

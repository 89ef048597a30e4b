/*
 * Runs the cash book entry screen on top of TelaCadastro: the constructor builds the fields, wires
 * the events and fills the lists, and the overrides find, show, check and save entries. The
 * functions that locate an entry load it into mov_ and report success; putting it on screen is
 * left to MostraRegistro, which also records its key in chaveData_ and chaveNumero_. The screen
 * picks accounts by reduced code while the entry stores the account code, so MostraConta
 * translates one way and VerificaCampos the other. VerificaCampos has to accept the fields before
 * GravaRegistro runs, because it leaves the resolved codes in contaDebito_ and contaCredito_.
 */
#include "cash/movimento_caixa.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoBancario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::cash {

using kvt::shell::Campo;
using kvt::shell::CampoData;
using kvt::shell::DataDoCampo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

const QString kValor = QStringLiteral("###,###,##0.00");
const QString kTituloVerificacao = QStringLiteral("Erro de Verificação!");

// Gives 0 when nothing is chosen, the same value that MostraRegistro shows as an empty history
// box.
int codigoDaLista(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

// findData gives -1 for a code that is not in the list, so an unknown code clears the selection
// instead of leaving the previous one in place.
void selecionaCodigo(QComboBox* lista, int codigo) { lista->setCurrentIndex(lista->findData(codigo)); }

// Column 0 becomes the item's data and column 1 its text, so each query passed here must select
// the code first and the name second.
void carregaLista(QComboBox* lista, const QString& sql, const kvt::db::Params& params = {})
{
    lista->clear();
    const auto rs = gConexao->AbreRecordset(sql, params);
    for (int r = 0; r < rs.count(); ++r) lista->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    // Qt selects the first item added to an empty combo box. Without this reset an untouched list
    // would count as a choice, since the checks read a negative index as "nothing chosen".
    lista->setCurrentIndex(-1);
}

}  // namespace

movimento_caixa::movimento_caixa(QWidget* parent) : TelaCadastro(QStringLiteral("movimento_caixa"), parent)
{
    setWindowTitle(QStringLiteral("Movimento do Caixa"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    txt_numero_movimento = Campo(frm_dados, "txt_numero_movimento");
    msk_data = CampoData(frm_dados, "msk_data");
    cmd_data = kvt::shell::Botao(frm_dados, "cmd_data", QStringLiteral("..."));
    txtContaReduzidaDebito = Campo(frm_dados, "txtContaReduzidaDebito");
    dtcboContaDebito = new QComboBox(frm_dados);
    dtcboContaDebito->setObjectName(QStringLiteral("dtcboContaDebito"));
    txtContaReduzidaCredito = Campo(frm_dados, "txtContaReduzidaCredito");
    dtcboContaCredito = new QComboBox(frm_dados);
    dtcboContaCredito->setObjectName(QStringLiteral("dtcboContaCredito"));
    txt_valor = Campo(frm_dados, "txt_valor");
    txt_valor->setAlignment(Qt::AlignRight);
    txtHistoricoPadrao = Campo(frm_dados, "txtHistoricoPadrao");
    dtcbo_historico = new QComboBox(frm_dados);
    dtcbo_historico->setObjectName(QStringLiteral("dtcbo_historico"));
    txt_complemento = Campo(frm_dados, "txt_complemento");
    txt_documento = Campo(frm_dados, "txt_documento");
    cbo_tipo_movimento = new QComboBox(frm_dados);
    cbo_tipo_movimento->setObjectName(QStringLiteral("cbo_tipo_movimento"));
    chkFluxoCaixa = new QCheckBox(QStringLiteral("&Fluxo de Caixa"), frm_dados);
    chkFluxoCaixa->setObjectName(QStringLiteral("chkFluxoCaixa"));
    // The total labels belong to the screen and not to frm_dados, so HabilitaCampos does not
    // disable them together with the fields.
    lblTotalDebito = new QLabel(this);
    lblTotalDebito->setObjectName(QStringLiteral("lblTotalDebito"));
    lblTotalCredito = new QLabel(this);
    lblTotalCredito->setObjectName(QStringLiteral("lblTotalCredito"));
    for (QLabel* l : {lblTotalDebito, lblTotalCredito}) {
        l->setFrameShape(QFrame::Panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
    }
    for (QLineEdit* c : {txtContaReduzidaDebito, txtContaReduzidaCredito, txtHistoricoPadrao}) c->setMaximumWidth(80);

    auto* grade = new QGridLayout(frm_dados);
    int linha = 0;
    // Puts a label and its field on the current row without advancing it; linha is captured by
    // reference and moves on only where the code increments it. The label goes in coluna and the
    // field starts in the next one: the type list, with coluna 2 and largura 2, has its label in
    // column 2 and fills columns 3 and 4.
    auto rotulo = [&](const QString& texto, QWidget* campo, int coluna, int largura = 1) {
        auto* r = new QLabel(texto, frm_dados);
        r->setBuddy(campo);
        grade->addWidget(r, linha, coluna);
        grade->addWidget(campo, linha, coluna + 1, 1, largura);
    };
    rotulo(QStringLiteral("&Número"), txt_numero_movimento, 0);
    rotulo(QStringLiteral("&Data"), msk_data, 2);
    grade->addWidget(cmd_data, linha++, 4);
    rotulo(QStringLiteral("Conta D&ébito"), txtContaReduzidaDebito, 0);
    grade->addWidget(dtcboContaDebito, linha++, 2, 1, 3);
    rotulo(QStringLiteral("Conta C&rédito"), txtContaReduzidaCredito, 0);
    grade->addWidget(dtcboContaCredito, linha++, 2, 1, 3);
    rotulo(QStringLiteral("&Valor"), txt_valor, 0);
    rotulo(QStringLiteral("&Tipo"), cbo_tipo_movimento, 2, 2);
    ++linha;
    rotulo(QStringLiteral("&Histórico"), txtHistoricoPadrao, 0);
    grade->addWidget(dtcbo_historico, linha++, 2, 1, 3);
    rotulo(QStringLiteral("C&omplemento"), txt_complemento, 0, 4);
    ++linha;
    rotulo(QStringLiteral("Do&cumento"), txt_documento, 0);
    grade->addWidget(chkFluxoCaixa, linha++, 2, 1, 3);

    auto* totais = new QGridLayout;
    totais->addWidget(new QLabel(QStringLiteral("Total de débito do dia"), this), 0, 0);
    totais->addWidget(lblTotalDebito, 0, 1);
    totais->addWidget(new QLabel(QStringLiteral("Total de crédito do dia"), this), 0, 2);
    totais->addWidget(lblTotalCredito, 0, 3);
    areaCampos()->addWidget(frm_dados);
    areaCampos()->addLayout(totais);

    // The item order is part of the data mapping: MostraRegistro selects index code - 1 and
    // GravaRegistro stores index + 1, so code 3 sits at index 2. Inserting or reordering items
    // here would change the type that gets stored.
    cbo_tipo_movimento->addItem(QStringLiteral("1 - Manual"), 1);
    cbo_tipo_movimento->addItem(QStringLiteral("2 - Automático"), 2);
    cbo_tipo_movimento->addItem(QStringLiteral("3 - Fechamento"), 3);
    // The screen writes no audit rows.
    setGravaAuditoria(false);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(cmd_novo, [this](int& k) { cmd_novo_KeyPress(k); })
        .keyPress(txt_numero_movimento, [this](int& k) { txt_numero_movimento_KeyPress(k); })
        .lostFocus(txt_numero_movimento, [this] { txt_numero_movimento_LostFocus(); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .keyPress(txtContaReduzidaDebito, [this](int& k) { txtContaReduzidaDebito_KeyPress(k); })
        .lostFocus(txtContaReduzidaDebito, [this] { txtContaReduzidaDebito_LostFocus(); })
        .lostFocus(dtcboContaDebito, [this] { dtcboContaDebito_LostFocus(); })
        .keyPress(txtContaReduzidaCredito, [this](int& k) { txtContaReduzidaCredito_KeyPress(k); })
        .lostFocus(txtContaReduzidaCredito, [this] { txtContaReduzidaCredito_LostFocus(); })
        .lostFocus(dtcboContaCredito, [this] { dtcboContaCredito_LostFocus(); })
        .gotFocus(txt_valor, [this] { txt_valor_GotFocus(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); })
        .keyPress(txtHistoricoPadrao, [this](int& k) { txtHistoricoPadrao_KeyPress(k); })
        .lostFocus(txtHistoricoPadrao, [this] { txtHistoricoPadrao_LostFocus(); })
        .lostFocus(dtcbo_historico, [this] { dtcbo_historico_LostFocus(); });
    // Enter walks the fields in the order of the entry (the boxes with handlers of their own take
    // it there).
    const std::pair<QWidget*, QWidget*> ordem[] = {
        {msk_data, dtcboContaDebito}, {dtcboContaDebito, txt_valor},       {dtcboContaCredito, txt_valor},
        {dtcbo_historico, txt_complemento}, {txt_complemento, txt_documento}, {txt_documento, cmd_ok},
    };
    // Enter in the debit list goes straight to the value, so the credit side is not on the Enter
    // path; an entry needs only one of the two accounts.
    for (const auto& [de, para] : ordem) {
        // A lambda cannot capture a structured binding before C++20, so the target is copied to a
        // plain pointer first.
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (k != 13) return;
            k = 0;
            proximo->setFocus();
        });
    }
    // The lists are filled once, here, so they hold the rows and the company current when the
    // screen was built.
    CarregaListas();
}

void movimento_caixa::CarregaListas()
{
    carregaLista(dtcbo_historico, QStringLiteral("SELECT Codigo, Nome FROM HistoricoPadrao ORDER BY Nome"));
    const QString contas = QStringLiteral("SELECT [Conta Reduzida], Nome FROM Plano_Conta WHERE Empresa = ? AND "
                                          "[Tipo da Conta] = 'A' ORDER BY Nome");
    carregaLista(dtcboContaDebito, contas, {gEmpresa});
    carregaLista(dtcboContaCredito, contas, {gEmpresa});
}

void movimento_caixa::Form_Activate()
{
    // The window can be activated many times; only the first activation moves the focus, so coming
    // back to the screen leaves the user in the same field.
    if (ativada_) return;
    ativada_ = true;
    cmd_novo->setFocus();
}

// --- Showing and clearing ------------------------------------------------------------------------

void movimento_caixa::LimpaCampos()
{
    // Clears just the input fields. mov_, the remembered key and the day totals stay, which is why
    // msk_data_GotFocus can still offer the date of the last entry shown.
    for (QLineEdit* c : {txt_numero_movimento, txt_valor, txt_documento, txt_complemento, txtContaReduzidaDebito,
                         txtContaReduzidaCredito, txtHistoricoPadrao, msk_data})
        c->clear();
    for (QComboBox* l : {dtcboContaDebito, dtcboContaCredito, dtcbo_historico}) l->setCurrentIndex(-1);
    // A blank form starts as type 1, the manual one, with the cash flow box ticked.
    cbo_tipo_movimento->setCurrentIndex(0);
    chkFluxoCaixa->setChecked(true);
}

void movimento_caixa::MostraConta(const QString& conta, QLineEdit* codigo, QComboBox* lista)
{
    // Both widgets are emptied before the lookup, so a blank or unknown account never leaves the
    // previous entry's account on screen.
    codigo->clear();
    lista->setCurrentIndex(-1);
    // An empty code is normal and gets no message: VerificaCampos accepts an entry with only a
    // debit or only a credit account.
    if (conta.trimmed().isEmpty()) return;
    cPlanoConta p;
    if (!p.LocalizarCodigo(gEmpresa, conta)) {
        ui::MsgBox(QStringLiteral("Conta não cadastrada=") + conta, ui::vbCritical, QStringLiteral("Erro de Integridade"));
        return;
    }
    codigo->setText(QString::number(p.ContaReduzida));
    selecionaCodigo(lista, p.ContaReduzida);
}

void movimento_caixa::MostraRegistro()
{
    // The key is kept apart from the fields because the user may change the date while altering,
    // and the stored row must still be found under its old one.
    temChave_ = true;
    chaveData_ = mov_.Data;
    chaveNumero_ = mov_.NumeroMovimento;
    msk_data->setText(Format(mov_.Data, QStringLiteral("dd/mm/yyyy")));
    txt_numero_movimento->setText(Format(mov_.NumeroMovimento, QStringLiteral("#,###,##0")));
    // Code 1 is index 0. A code of 0 would give index -1, which shows no type at all.
    cbo_tipo_movimento->setCurrentIndex(mov_.CodigoTipoMovimento - 1);
    txt_valor->setText(Format(mov_.Valor, kValor));
    txt_documento->setText(mov_.NumeroDocumento);
    txtHistoricoPadrao->setText(mov_.CodigoHistorico ? QString::number(mov_.CodigoHistorico) : QString());
    selecionaCodigo(dtcbo_historico, mov_.CodigoHistorico);
    txt_complemento->setText(mov_.Complemento);
    chkFluxoCaixa->setChecked(mov_.FluxoCaixa);
    MostraConta(mov_.NumeroContaDebito, txtContaReduzidaDebito, dtcboContaDebito);
    MostraConta(mov_.NumeroContaCredito, txtContaReduzidaCredito, dtcboContaCredito);
    // The day's date is passed as both ends of the range. The totals are queried again each time
    // an entry is shown, so they follow the entry's date.
    lblTotalDebito->setText(Format(mov_.TotalizaValor(gEmpresa, mov_.Data, mov_.Data, QStringLiteral("D")), kValor));
    lblTotalCredito->setText(Format(mov_.TotalizaValor(gEmpresa, mov_.Data, mov_.Data, QStringLiteral("C")), kValor));
}

// Looks at the type held in mov_, not at the one selected in cbo_tipo_movimento, so changing the
// list on screen does not change the answer.
bool movimento_caixa::RegistroAlteravel() const { return mov_.CodigoTipoMovimento == cMovimentoFinanceiro::Manual; }

void movimento_caixa::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    // The focus is moved only when the fields are enabled, since a disabled widget cannot take it.
    if (!habilita) return;
    if (novo) {
        // A separate object asks for the next number, so mov_ keeps the entry shown. The number is
        // for display: GravaRegistro does not read this box back.
        cMovimentoFinanceiro proximo;
        txt_numero_movimento->setText(Format(proximo.BuscaProximoNumero(gEmpresa), QStringLiteral("###,##0")));
        msk_data->setFocus();
    } else {
        txt_valor->setFocus();
    }
}

// --- Moves -----------------------------------------------------------------------------------------

bool movimento_caixa::LocalizaRegistro(Movimento movimento)
{
    // The screen opens on the company's last entry without a word when it has none.
    const bool abertura = !carregada_;
    // Set whatever the move and its outcome, so only the first call in the screen's life counts as
    // the opening.
    carregada_ = true;
    switch (movimento) {
    case Movimento::Primeiro:
        // With no entry to show, the fields are cleared and registroCarregado(false) tells the
        // base screen that none is loaded.
        if (!mov_.LocalizarPrimeiro(gEmpresa)) {
            LimpaCampos();
            registroCarregado(false);
            ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, kTituloVerificacao);
            return false;
        }
        cmd_proximo->setFocus();
        return true;
    case Movimento::Anterior:
        // Takes no company or key, because the step starts from the entry mov_ already holds. At
        // the edge the screen stays as it is and the focus goes to the button for the opposite
        // direction.
        if (!mov_.LocalizarAnterior()) {
            ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbInformation, QStringLiteral("Atenção!"));
            cmd_proximo->setFocus();
            return false;
        }
        return true;
    case Movimento::Proximo:
        if (!mov_.LocalizarProximo()) {
            ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbInformation, QStringLiteral("Atenção!"));
            cmd_anterior->setFocus();
            return false;
        }
        return true;
    case Movimento::Ultimo:
        if (!mov_.LocalizarUltimo(gEmpresa)) {
            if (abertura) return false;
            ui::MsgBox(QStringLiteral("Não há registros nesta conta."), ui::vbInformation, kTituloVerificacao);
            return false;
        }
        // On opening the focus is left alone, because Form_Activate gives it to cmd_novo.
        if (!abertura) cmd_anterior->setFocus();
        return true;
    }
    return false;
}

// Moves to the company's last entry, since the one mov_ held is gone; false means it could not
// find one.
bool movimento_caixa::LocalizaDepoisDeExcluir() { return mov_.LocalizarUltimo(gEmpresa); }

bool movimento_caixa::PesquisaRegistro()
{
    // gString is the shared variable through which the search form hands back its choice. It is
    // emptied first so that an old value cannot be taken for a choice, and if it is still empty
    // afterwards nothing was chosen.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_movimento_caixa"), true);
    if (gString.isEmpty()) return false;
    // The first piece is the date and the second the number, which together with the company form
    // the key of an entry.
    const QDate data = LeData(RetiraGString(1));
    const int numero = SomenteNumeros(RetiraGString(2)).toInt();
    // Emptied again so the next user of gString does not find this key in it.
    gString.clear();
    if (mov_.LocalizarCodigo(gEmpresa, data, numero)) return true;
    LimpaCampos();
    registroCarregado(false);
    ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    return false;
}

// --- Typing --------------------------------------------------------------------------------------

void movimento_caixa::cmd_novo_KeyPress(int& keyAscii)
{
    // The control character of a letter is its position in the alphabet, and R is the 18th.
    if (keyAscii != 18) return;   // Ctrl+R
    keyAscii = 0;
    // The second button, No, is the default, so a stray Enter does not start the recalculation.
    if (ui::MsgBox(QStringLiteral("Deseja realmente recalcular o saldo das contas?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Recalcula Saldo")) != ui::vbYes)
        return;
    cMovimentoFinanceiro m;
    if (m.RecalculaSaldo(gEmpresa))
        ui::MsgBox(QStringLiteral("Saldo das contas recalculado com sucesso!"), ui::vbInformation,
                   QStringLiteral("Operação Concluída"));
    else
        ui::MsgBox(QStringLiteral("Não foi possível recalcular o saldo das contas!"), ui::vbInformation,
                   QStringLiteral("Erro de Integridade!"));
}

void movimento_caixa::txt_numero_movimento_KeyPress(int& keyAscii)
{
    // 13 is Enter. It is zeroed once handled and returns before the digit filter sees it.
    if (keyAscii == 13) {
        keyAscii = 0;
        msk_data->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_caixa::txt_numero_movimento_LostFocus()
{
    // The box may already hold thousands separators from an earlier formatting, so the text is
    // reduced to digits before it is converted. An empty box stays empty for VerificaCampos to
    // refuse.
    const QString n = SomenteNumeros(txt_numero_movimento->text());
    if (!n.isEmpty()) txt_numero_movimento->setText(Format(n.toInt(), QStringLiteral("#,###,##0")));
}

void movimento_caixa::msk_data_GotFocus()
{
    // A valid date already typed is kept. Otherwise the date of the last entry shown is offered,
    // or gDataDef when none has been shown yet, which speeds up typing several entries of one day.
    if (!DataDoCampo(msk_data).isValid())
        msk_data->setText(Format(temChave_ ? chaveData_ : gDataDef, QStringLiteral("dd/mm/yyyy")));
    // Selects the five characters of day and month, "05/03" in "05/03/2024", so typing replaces
    // them and the year stays.
    msk_data->setSelection(0, 5);
}

void movimento_caixa::cmd_data_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data->text());
    // value(0) gives an empty string, not an out-of-range access, when the returned list has no
    // items.
    msk_data->setText(r.value(0));
    txt_valor->setFocus();
}

void movimento_caixa::txtContaReduzidaDebito_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboContaDebito->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_caixa::txtContaReduzidaCredito_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboContaCredito->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_caixa::txtHistoricoPadrao_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcbo_historico->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_caixa::ConfereContaDigitada(QLineEdit* codigo, QComboBox* lista)
{
    // Nothing is checked while only browsing. A blank box passes, because either side of an entry
    // may be left without an account.
    if (!editando() || codigo->text().trimmed().isEmpty()) return;
    cPlanoConta p;
    if (p.LocalizarContaReduzida(gEmpresa, codigo->text().toInt())) {
        selecionaCodigo(lista, p.ContaReduzida);
        return;
    }
    ui::MsgBox(QStringLiteral("Conta não cadastrada!"), ui::vbInformation, kTituloVerificacao);
    // The list is cleared because VerificaCampos reads the account from it and not from the box;
    // an earlier choice would otherwise be saved beside a code that was refused.
    lista->setCurrentIndex(-1);
    codigo->setFocus();
}

void movimento_caixa::ConfereContaEscolhida(QLineEdit* codigo, QComboBox* lista)
{
    // With nothing chosen the box keeps what was typed, so passing through an empty list does not
    // erase a code.
    if (lista->currentIndex() < 0) return;
    cPlanoConta p;
    if (p.LocalizarContaReduzida(gEmpresa, codigoDaLista(lista))) {
        codigo->setText(QString::number(p.ContaReduzida));
        return;
    }
    ui::MsgBox(QStringLiteral("Conta selecionada não existe!"), ui::vbInformation, QStringLiteral("Erro de Integridade."));
    lista->setFocus();
}

void movimento_caixa::txtContaReduzidaDebito_LostFocus() { ConfereContaDigitada(txtContaReduzidaDebito, dtcboContaDebito); }
void movimento_caixa::txtContaReduzidaCredito_LostFocus() { ConfereContaDigitada(txtContaReduzidaCredito, dtcboContaCredito); }
void movimento_caixa::dtcboContaDebito_LostFocus() { ConfereContaEscolhida(txtContaReduzidaDebito, dtcboContaDebito); }
void movimento_caixa::dtcboContaCredito_LostFocus() { ConfereContaEscolhida(txtContaReduzidaCredito, dtcboContaCredito); }

void movimento_caixa::txtHistoricoPadrao_LostFocus()
{
    // Works like ConfereContaDigitada, except that the history is looked up by code alone:
    // histories are not tied to a company, neither here nor in the query of CarregaListas.
    if (!editando() || txtHistoricoPadrao->text().trimmed().isEmpty()) return;
    cHistoricoPadrao h;
    if (h.LocalizarCodigo(txtHistoricoPadrao->text().toInt())) {
        selecionaCodigo(dtcbo_historico, h.Codigo);
        return;
    }
    ui::MsgBox(QStringLiteral("Histórico não cadastrado!"), ui::vbInformation, kTituloVerificacao);
    dtcbo_historico->setCurrentIndex(-1);
    txtHistoricoPadrao->setFocus();
}

void movimento_caixa::dtcbo_historico_LostFocus()
{
    // The reverse of txtHistoricoPadrao_LostFocus: the list decides and the box follows it.
    if (dtcbo_historico->currentIndex() < 0) return;
    cHistoricoPadrao h;
    if (h.LocalizarCodigo(codigoDaLista(dtcbo_historico))) {
        txtHistoricoPadrao->setText(QString::number(h.Codigo));
        return;
    }
    ui::MsgBox(QStringLiteral("Historico não existe!"), ui::vbInformation, QStringLiteral("Erro de Integridade."));
    dtcbo_historico->setFocus();
}

void movimento_caixa::txt_valor_GotFocus() { txt_valor->selectAll(); }

void movimento_caixa::txt_valor_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcbo_historico->setFocus();
        return;
    }
    // Turns the point into the decimal comma, so typing 12.50 enters 12,50. It has to come before
    // the filter, which then sees the comma.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

void movimento_caixa::txt_valor_LostFocus()
{
    if (!editando()) return;
    // A blank box becomes 0 before it is checked and formatted. This does not let a zero through
    // to the file, as VerificaCampos still refuses it when saving.
    if (txt_valor->text().trimmed().isEmpty()) txt_valor->setText(QStringLiteral("0"));
    kvt::shell::ConfereCaixaValor(txt_valor, QStringLiteral("###,##0.00"), QStringLiteral("Informe o valor."));
}

// --- Saving ----------------------------------------------------------------------------------------

Verificacao movimento_caixa::VerificaCampos()
{
    // Each refusal carries its message and the field to go back to. The checks run in order and
    // stop at the first failure, so the user sees one message at a time.
    auto recusa = [](const QString& texto, QWidget* foco) { return Verificacao{texto, QStringLiteral("Atenção!"), foco}; };
    if (SomenteNumeros(txt_numero_movimento->text()).isEmpty())
        return recusa(QStringLiteral("Informe o número do movimento de caixa."), txt_numero_movimento);
    if (!DataDoCampo(msk_data).isValid()) return recusa(QStringLiteral("Informe a data do movimento de caixa."), msk_data);
    const auto valor = kvt::shell::ValorDaCaixa(txt_valor);
    // The empty result is tested first because dereferencing it would be undefined. Zero and
    // negative values are refused: 0,00 fails and 0,01 passes.
    if (!valor || *valor <= kvt::Currency{}) return recusa(QStringLiteral("Informe o valor."), txt_valor);
    if (dtcbo_historico->currentIndex() < 0) return recusa(QStringLiteral("Selecione um histórico."), dtcbo_historico);
    // One account is enough; only an entry with neither side is refused.
    if (dtcboContaDebito->currentIndex() < 0 && dtcboContaCredito->currentIndex() < 0)
        return recusa(QStringLiteral("Selecione uma conta."), dtcboContaDebito);
    // Each side's reduced code to the account code stored in the cash book.
    for (auto [lista, conta] : {std::pair{dtcboContaDebito, &contaDebito_}, std::pair{dtcboContaCredito, &contaCredito_}}) {
        // Cleared before the side is examined, so a code resolved for an earlier entry is not
        // saved on a side that is now blank.
        conta->clear();
        if (lista->currentIndex() < 0) continue;
        cPlanoConta p;
        // Looked up again although it came from the list, because the list was loaded when the
        // screen was built and the account may have gone since.
        if (!p.LocalizarContaReduzida(gEmpresa, codigoDaLista(lista))) {
            ui::MsgBox(QStringLiteral("Conta não cadastrada=") + QString::number(codigoDaLista(lista)), ui::vbCritical,
                       QStringLiteral("Erro de Integridade"));
            // The message has already been shown, so this refusal carries only the widget to
            // return to.
            return Verificacao::recusa(lista);
        }
        *conta = p.Codigo;
    }
    return Verificacao::ok();
}

bool movimento_caixa::GravaRegistro(bool novo)
{
    // A change starts from the entry as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cMovimentoFinanceiro gravado;
    if (!novo && !ConfereGravado(gravado, mov_)) return false;
    // Starting from mov_ keeps the fields this screen does not edit. An altered entry also keeps
    // its number, since the text of txt_numero_movimento is not read here.
    cMovimentoFinanceiro m = mov_;
    m.Empresa = gEmpresa;
    m.Data = DataDoCampo(msk_data);
    if (novo) {
        m.Limpar();
        // Company and date are set a second time because Limpar has just reset the copy, including
        // the values given above.
        m.Empresa = gEmpresa;
        m.Data = DataDoCampo(msk_data);
        m.NumeroMovimento = 1;
    }
    // VerificaCampos has already refused an unreadable value, so the zero is only the fallback the
    // optional type calls for.
    m.Valor = kvt::shell::ValorDaCaixa(txt_valor).value_or(kvt::Currency{});
    m.NumeroDocumento = txt_documento->text();
    m.Complemento = txt_complemento->text();
    m.CodigoHistorico = codigoDaLista(dtcbo_historico);
    // These codes were resolved by VerificaCampos from the lists as they stood at the check; a
    // blank side holds an empty string.
    m.NumeroContaDebito = contaDebito_;
    m.NumeroContaCredito = contaCredito_;
    m.CodigoTipoMovimento = cbo_tipo_movimento->currentIndex() + 1;
    m.FluxoCaixa = chkFluxoCaixa->isChecked();
    if (!novo) {
        // AplicaEdicoes receives the entry as shown and as edited, and works on the row just read
        // again. m then takes that result, so the code below is the same for both cases.
        gravado.AplicaEdicoes(mov_, m);
        m = gravado;
    }
    // Incluir signals failure with zero or less. Alterar gets the key under which the entry was
    // shown, because m may carry a new date: an entry moved from 5 to 6 March is still stored
    // under the 5th. If either fails, mov_ keeps the entry shown before.
    if (novo) {
        if (m.Incluir() <= 0) return false;
    } else if (!m.Alterar(gEmpresa, chaveData_, chaveNumero_)) {
        return false;
    }
    // The entry as stored becomes the one shown.
    return mov_.LocalizarCodigo(gEmpresa, m.Data, m.NumeroMovimento);
}

bool movimento_caixa::ExcluiRegistro()
{
    // The row is read again first, and && makes sure nothing is deleted unless ConfereGravado
    // accepts it. The key for the deletion comes from that fresh copy, not from the fields on
    // screen.
    cMovimentoFinanceiro gravado;
    return ConfereGravado(gravado, mov_) && gravado.Excluir(gravado.Empresa, gravado.Data, gravado.NumeroMovimento);
}

QString movimento_caixa::MensagemExclusaoRecusada() const { return QStringLiteral("Registro não excluido!"); }

}  // namespace kvt::cash

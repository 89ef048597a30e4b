/*
 * Settles credit card movements in bulk for a date range, and reverses such settlements. The
 * dialog proposes the range from the dates found in the table, and both actions follow the same
 * path: ValidaCampos, a total of the matching movements, a confirmation that defaults to No, the
 * change itself through cMovimentoCartaoCredito, then a message and an audit entry. The date type,
 * range and card are read from the widgets again on each click, so the total and the change work
 * on the same selection.
 */
#include "receivables/baixa_cartao.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/cartoes_receber.h"
#include "records/cMovimentoCartaoCredito.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt::receivables {

namespace {

const QString kBcTela = QStringLiteral("baixa_cartao");
const QString kBcTituloBaixa = QStringLiteral("Baixa de Cartão de Crédito.");
const QString kBcTituloEstorno = QStringLiteral("Estorno de Cartão de Crédito.");
const QString kBcTotal = QStringLiteral("###,###,##0.00");
const QString kBcDataVazia = QStringLiteral("__/__/____");
namespace ui = kvt::ui;

// Three texts count as blank: nothing, the untouched mask and bare slashes. A partly typed date
// such as 12/__/____ is not blank, so ValidaCampos does not mistake it for an omitted date.
bool vaziaBc(const QLineEdit* c)
{
    const QString t = c->text().trimmed();
    return t.isEmpty() || t == kBcDataVazia || t == QStringLiteral("//");
}

}  // namespace

baixa_cartao::baixa_cartao(QWidget* parent) : QDialog(parent)
{
    setObjectName(kBcTela);
    setWindowTitle(QStringLiteral("Baixa de Cartão de Crédito"));
    opt_emissao = new QRadioButton(QStringLiteral("Data de e&missão"), this);
    opt_emissao->setObjectName(QStringLiteral("opt_emissao"));
    // Checked before the events are wired, so this does not run SugereDatas; Form_Activate makes
    // the first proposal.
    opt_emissao->setChecked(true);
    opt_vencimento = new QRadioButton(QStringLiteral("Data de &vencimento"), this);
    opt_vencimento->setObjectName(QStringLiteral("opt_vencimento"));
    msk_data_inicial = kvt::shell::CampoData(this, "msk_data_inicial");
    cmd_data_i = kvt::shell::Botao(this, "cmd_data_i", QStringLiteral("..."));
    msk_data_final = kvt::shell::CampoData(this, "msk_data_final");
    cmd_data_f = kvt::shell::Botao(this, "cmd_data_f", QStringLiteral("..."));
    cbo_cartao_credito = new QComboBox(this);
    cbo_cartao_credito->setObjectName(QStringLiteral("cbo_cartao_credito"));
    mskDataAntecipacao = kvt::shell::CampoData(this, "mskDataAntecipacao");
    txtTaxaAdministrativa = kvt::shell::Campo(this, "txtTaxaAdministrativa");
    txtTaxaAdministrativa->setAlignment(Qt::AlignRight);

    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(opt_emissao);
    opcoes->addWidget(opt_vencimento);
    auto comBotao = [this](QLineEdit* campo, QPushButton* botao) {
        auto* l = new QHBoxLayout;
        l->addWidget(campo);
        l->addWidget(botao);
        return l;
    };
    auto* form = new QFormLayout;
    // The buddy makes the label's & shortcut move the focus to the field, since a label cannot
    // take it itself.
    auto rotulo = [this](const QString& texto, QWidget* campo) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(campo);
        kvt::shell::RotuloInteiro(r);
        return r;
    };
    form->addRow(opcoes);
    form->addRow(rotulo(QStringLiteral("&Data inicial"), msk_data_inicial), comBotao(msk_data_inicial, cmd_data_i));
    form->addRow(rotulo(QStringLiteral("D&ata final"), msk_data_final), comBotao(msk_data_final, cmd_data_f));
    form->addRow(rotulo(QStringLiteral("&Cartão"), cbo_cartao_credito), cbo_cartao_credito);
    form->addRow(rotulo(QStringLiteral("Data da a&ntecipação"), mskDataAntecipacao), mskDataAntecipacao);
    form->addRow(rotulo(QStringLiteral("&Taxa de Antecipação"), txtTaxaAdministrativa), txtTaxaAdministrativa);
    cmd_baixa = kvt::shell::Botao(this, "cmd_baixa", QStringLiteral("&Baixar"));
    cmd_estornar = kvt::shell::Botao(this, "cmd_estornar", QStringLiteral("&Estornar"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("F6"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {cmd_baixa, cmd_estornar, cmd_sair}) botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(form);
    raiz->addLayout(botoes);

    // The dialog is the parent of the wiring, so the pointer captured by the cmd_sair handler
    // lasts as long as the button does.
    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .click(opt_emissao, [this] { SugereDatas(); })
        .click(opt_vencimento, [this] { SugereDatas(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); })
        .keyPress(txtTaxaAdministrativa, [this](int& k) {
            // Enter is consumed by zeroing the key, and the focus moves on to the settle button.
            if (k == kvt::shell::vbKeyReturn) {
                k = 0;
                cmd_baixa->setFocus();
                return;
            }
            // The point becomes a comma before the filter runs, so either key can be used for the
            // decimal separator and the filter judges the comma.
            if (k == '.') k = ',';
            FiltraTeclaDecimal(k);
        })
        .lostFocus(txtTaxaAdministrativa, [this] { txtTaxaAdministrativa_LostFocus(); })
        .click(cmd_baixa, [this] { cmd_baixa_Click(); })
        .click(cmd_estornar, [this] { cmd_estornar_Click(); })
        .click(cmd_sair, [w] { w->unloadMe(); })
        .uncheckedButton(cmd_sair);
    // The chain stops at the rate field, whose own key handler above sends Enter to cmd_baixa.
    EnterPassaPara(*w, {{msk_data_inicial, msk_data_final}, {msk_data_final, cbo_cartao_credito},
                        {cbo_cartao_credito, mskDataAntecipacao}, {mskDataAntecipacao, txtTaxaAdministrativa}});
}

void baixa_cartao::Form_Load()
{
    CentralizaForm(this);
    // The entry for all cards comes first and carries 0, the value later passed as the card when
    // no single one is chosen.
    cbo_cartao_credito->addItem(QStringLiteral("Todos os Cartões"), 0);
    CarregaCartoes(cbo_cartao_credito);
}

// Remembers the loss of activation so that the next Form_Activate skips its opening steps and
// leaves the fields alone.
void baixa_cartao::Form_Deactivate() { desativada_ = true; }

void baixa_cartao::Form_Activate()
{
    // Back from the calendar (or another window) the dates it gave stay.
    if (desativada_) {
        // The flag serves for one return only; it must be cleared here and set again by the next
        // deactivation.
        desativada_ = false;
        return;
    }
    GravaAuditoria(1, kBcTela, 1);
    SugereDatas();
    cbo_cartao_credito->setFocus();
    // Removes one override cursor from Qt's stack; with none set the call does nothing.
    QApplication::restoreOverrideCursor();
}

void baixa_cartao::Form_Unload(int&) { GravaAuditoria(1, kBcTela, 11); }

// F6 without modifiers goes through the button's click, so leaving by keyboard takes the same
// unload path as the mouse. Zeroing the code marks the key as used.
void baixa_cartao::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0 || keyCode != kvt::shell::vbKeyF6) return;
    keyCode = 0;
    kvt::shell::clickByKey(cmd_sair);
}

// Fills both dates anew and clears the anticipation fields. It also runs when either date option
// is clicked, so whatever the operator had typed in these four fields is replaced.
void baixa_cartao::SugereDatas()
{
    // The day before gDataDef is the fallback for a table with no usable date: with 10/03/2024
    // both fields show 09/03/2024.
    const QString ontem = Format(gDataDef.addDays(-1), QStringLiteral("dd/mm/yyyy"));
    msk_data_inicial->setText(ontem);
    msk_data_final->setText(ontem);
    // The proposal looks at the whole table: every company, open and settled alike.
    const QString coluna = opt_emissao->isChecked() ? QStringLiteral("[Data de Emissao]") : QStringLiteral("[Data do Vencimento]");
    // Two passes, each reading one row: ascending order yields the earliest date for the initial
    // field, DESC the latest for the final one. The test on *sentido below tells them apart,
    // because the empty string starts with the terminating zero and the other with a space. Null
    // dates are filtered out, or one could be the single row returned.
    for (const char* sentido : {"", " DESC"}) {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT ") + coluna + QStringLiteral(" AS DataX FROM Movimento_Cartao_Credito"
                                                                                                  " WHERE ") +
                                                coluna + QStringLiteral(" IS NOT NULL ORDER BY ") + coluna +
                                                QString::fromLatin1(sentido) + QStringLiteral(" LIMIT 1"));
        if (rs.count() > 0)
            (*sentido ? msk_data_final : msk_data_inicial)->setText(Format(rs.at(0, 0).toDate(), QStringLiteral("dd/mm/yyyy")));
    }
    mskDataAntecipacao->clear();
    txtTaxaAdministrativa->clear();
}

void baixa_cartao::cmd_data_i_Click()
{
    // Both fields are handed to the calendar. When it reports a period the final date needs no
    // further entry, so the focus skips to the card; otherwise it goes to the final date.
    if (kvt::shell::CalendarioDaCaixa(msk_data_inicial, msk_data_inicial, msk_data_final) == kvt::shell::EscolhaCalendario::Periodo)
        cbo_cartao_credito->setFocus();
    else msk_data_final->setFocus();
}

void baixa_cartao::cmd_data_f_Click()
{
    kvt::shell::CalendarioDaCaixa(msk_data_final, msk_data_inicial, msk_data_final);
    cbo_cartao_credito->setFocus();
}

void baixa_cartao::txtTaxaAdministrativa_LostFocus()
{
    // A blank rate stays blank rather than turning into a formatted zero, since it is only
    // required along with an anticipation date.
    if (txtTaxaAdministrativa->text().trimmed().isEmpty()) return;
    // A text that is no rate stays as typed, for the check to refuse.
    kvt::shell::FormataCaixaValor(txtTaxaAdministrativa, QStringLiteral("##0.00"));
}

// Stops at the first field that fails and reports just that one. Both actions call it before
// reading the widgets, and rely on it for valid dates in order.
bool baixa_cartao::ValidaCampos()
{
    using kvt::shell::RecusaCampo;
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final_ = kvt::shell::DataDoCampo(msk_data_final);
    if (!inicial.isValid()) return RecusaCampo(QStringLiteral("Informe a data da inicial."), msk_data_inicial);
    if (!final_.isValid()) return RecusaCampo(QStringLiteral("Informe a data da final."), msk_data_final);
    // Equal dates pass, so a single day is a valid range.
    if (final_ < inicial)
        return RecusaCampo(QStringLiteral("A data final deve ser maior ou igual a ") + msk_data_inicial->text() + QStringLiteral("."),
                           msk_data_final);
    const QDate antecipacao = kvt::shell::DataDoCampo(mskDataAntecipacao);
    // The anticipation date is optional: blank passes, but a filled field that does not parse is
    // refused instead of being treated as absent.
    if (!vaziaBc(mskDataAntecipacao) && !antecipacao.isValid())
        return RecusaCampo(QStringLiteral("Informe uma data de antecipação válida."), mskDataAntecipacao);
    // A rate that is blank, unreadable or zero is refused alike, because value_or turns the first
    // two into zero. Without an anticipation date the rate is not checked at all.
    if (antecipacao.isValid() && kvt::shell::ValorDaCaixa(txtTaxaAdministrativa).value_or(kvt::Currency()) == kvt::Currency())
        return RecusaCampo(QStringLiteral("Informe o percentual da taxa administrativa."), txtTaxaAdministrativa);
    if (cbo_cartao_credito->currentIndex() < 0)
        return RecusaCampo(QStringLiteral("Selecione um tipo de cartão de crédito."), cbo_cartao_credito);
    return true;
}

QString baixa_cartao::TextoSelecao() const
{
    return (opt_emissao->isChecked() ? QStringLiteral("Data Emissão:") : QStringLiteral("Data Vencimento:")) +
           msk_data_inicial->text() + QStringLiteral(" a ") + msk_data_final->text() + QStringLiteral(" Cartão:") +
           cbo_cartao_credito->currentText();
}

void baixa_cartao::cmd_baixa_Click()
{
    if (!ValidaCampos()) return;
    const bool porEmissao = opt_emissao->isChecked();
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final_ = kvt::shell::DataDoCampo(msk_data_final);
    const int cartao = cbo_cartao_credito->currentData().toInt();
    cMovimentoCartaoCredito m;
    // The third argument chooses the side: true totals the movements still to be settled, false in
    // cmd_estornar_Click those already settled. The figure serves the question and the later
    // comparison; BaixarPeriodo does its own selection.
    const kvt::Currency total = m.TotalizaValorPeriodo(gEmpresa, porEmissao, true, inicial, final_, cartao);
    if (total > kvt::Currency()) {
        if (ui::MsgBox(QStringLiteral("No período informado tem R$ ") + Format(total, kBcTotal) +
                           QStringLiteral(" em cartão à ser baixado.\r\n\nDeseja realmente baixá-los?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kBcTituloBaixa) == ui::vbYes) {
            // Logged after the operator confirms and before the data changes, so the attempt is on
            // record whatever the outcome; the entry with code 22 below records the result.
            GravaAuditoria(1, kBcTela, 18, TextoSelecao());
            const QDate antecipacao = kvt::shell::DataDoCampo(mskDataAntecipacao);
            if (antecipacao.isValid())
                GravaAuditoria(2, kBcTela, 18, QStringLiteral("Data Antecipação:") + mskDataAntecipacao->text() +
                                                 QStringLiteral(" Taxa ADM:") + txtTaxaAdministrativa->text());
            // After ValidaCampos an invalid anticipation date can only mean a blank field. The
            // invalid date is then passed on with a zero rate, so a rate of 2,50 typed without a
            // date has no effect.
            const auto b = m.BaixarPeriodo(gEmpresa, gUsuario, porEmissao, inicial, final_, cartao, antecipacao,
                                           antecipacao.isValid() ? kvt::shell::ValorDaCaixa(txtTaxaAdministrativa).value_or(kvt::Currency())
                                                                 : kvt::Currency());
            // On success there are three outcomes. If 1.500,00 was confirmed and the settlement
            // reports 1.200,00 in 4 cards, the totals differ and the message adds the amount and
            // count; with equal totals the plain text is enough, and a count of zero gives the
            // same notice as an empty range.
            const bool ok = b.ok;
            const QString texto = ok ? QStringLiteral("Baixa de cartão concluida!") : QStringLiteral("Baixa de cartão não foi concluida!");
            // Another workstation may have settled part of the range since the total was shown:
            // the operator is told, and the audit keeps, what this settlement took.
            if (!ok)
                ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Erro de Integridade!"));
            else if (b.quantidade == 0)
                ui::MsgBox(QStringLiteral("Não existe cartão à ser baixado no período informado!"), ui::vbExclamation, kBcTituloBaixa);
            else if (b.total != total)
                ui::MsgBox(texto + QStringLiteral("\r\n\nForam baixados R$ ") + Format(b.total, kBcTotal) + QStringLiteral(" em ") +
                               QString::number(b.quantidade) + QStringLiteral(" cartão(ões)."),
                           ui::vbExclamation, kBcTituloBaixa);
            else
                ui::MsgBox(texto, ui::vbExclamation, kBcTituloBaixa);
            // On failure the entry carries the total that was confirmed and no card count, since
            // no settled amount is reported as valid then.
            GravaAuditoria(1, kBcTela, 22,
                           texto + QStringLiteral(" Total:") + Format(ok ? b.total : total, kBcTotal) +
                               (ok ? QStringLiteral(" Cartões:") + QString::number(b.quantidade) : QString()));
        }
    } else {
        ui::MsgBox(QStringLiteral("Não existe cartão à ser baixado no período informado!"), ui::vbExclamation, kBcTituloBaixa);
    }
    // Reached after a settlement, a refusal at the question or an empty range alike; only a failed
    // validation returns earlier and leaves the focus to it.
    cmd_sair->setFocus();
}

void baixa_cartao::cmd_estornar_Click()
{
    if (!ValidaCampos()) return;
    // The buttons stay disabled through the question and the reversal, so a second action cannot
    // be started meanwhile. This comes after the validation because that return would otherwise
    // leave them disabled.
    for (QPushButton* b : {cmd_baixa, cmd_estornar, cmd_sair}) b->setEnabled(false);
    const bool porEmissao = opt_emissao->isChecked();
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final_ = kvt::shell::DataDoCampo(msk_data_final);
    const int cartao = cbo_cartao_credito->currentData().toInt();
    cMovimentoCartaoCredito m;
    const kvt::Currency total = m.TotalizaValorPeriodo(gEmpresa, porEmissao, false, inicial, final_, cartao);
    if (total > kvt::Currency()) {
        if (ui::MsgBox(QStringLiteral("No período informado tem R$ ") + Format(total, kBcTotal) +
                           QStringLiteral(" em cartão baixado à ser estornado.\r\n\nDeseja realmente estornar?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kBcTituloEstorno) == ui::vbYes) {
            GravaAuditoria(1, kBcTela, 19, TextoSelecao());
            // The reversal answers only whether it succeeded, with no amount or count, so the
            // audit entry below uses the total computed before the question.
            const bool ok = m.EstornarPeriodo(gEmpresa, porEmissao, inicial, final_, cartao);
            const QString texto = ok ? QStringLiteral("Estorno de cartão concluido!") : QStringLiteral("Estorno de cartão não foi concluido!");
            ui::MsgBox(texto, ui::vbExclamation, ok ? kBcTituloEstorno : QStringLiteral("Erro de Integridade!"));
            GravaAuditoria(1, kBcTela, 22, texto + QStringLiteral(" Total:") + Format(total, kBcTotal));
        }
    } else {
        ui::MsgBox(QStringLiteral("Não existe cartão baixado à ser estornado no período informado!"), ui::vbExclamation,
                   kBcTituloEstorno);
    }
    // Re-enabling has to come before setFocus, as a disabled widget does not take the focus in Qt.
    // Every branch above reaches this point.
    for (QPushButton* b : {cmd_baixa, cmd_estornar, cmd_sair}) b->setEnabled(true);
    cmd_sair->setFocus();
}

}  // namespace kvt::receivables

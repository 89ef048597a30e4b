/*
 * Moves cheques in bulk between Movimento_Cheque and Baixa_Cheque, one way to settle them and the
 * other way to undo it, for a date range picked in a dialog. A button handler checks the fields,
 * sums the range, shows that total and, on a yes, calls BaixaChequesDoPeriodo or
 * EstornaChequesDoPeriodo. Both hand over to moveLote, which compares the stored total with the
 * one shown before it changes a row. The outcome returns in a ResultadoLote, from which the
 * handler words its messages and audit entries. total_ holds the amount agreed to.
 */
#include "cheques/baixa_cheque.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaCheque.h"
#include "records/cMovimentoCheque.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt::cheques {

namespace {

// Serves both as the dialog's object name and as the screen name in its audit entries.
const QString kTelaLote = QStringLiteral("baixa_cheque");
const QString kTituloBaixaLote = QStringLiteral("Baixa de Cheques.");
const QString kTituloEstornoLote = QStringLiteral("Estorno de Cheque Baixado.");
// The brackets are needed because the column names hold spaces. These strings go into the SQL text
// as they are and are also what moveLote compares against, so both cheque tables must have both
// columns.
const QString kVencimento = QStringLiteral("[Data do Vencimento]");
const QString kEmissao = QStringLiteral("[Data de Emissao]");

QString valorLote(kvt::Currency v) { return Format(v, QStringLiteral("###,###,##0.00")); }

// Moves the cheques of the range from one table to the other: the range's rows read under lock
// first, so what moves is what is stored while the move runs; refused whole when their total is
// no longer the one the user agreed to. Each copy under its own savepoint (a refused one stays
// where it was), the original removed by its key once copied, all in one transaction that commits
// only when something moved and no removal failed.
template <class Origem, class Destino, class Converte>
ResultadoLote moveLote(int empresa, const QString& tabela, const QString& coluna, const QDate& inicial,
                       const QDate& final, const std::optional<kvt::Currency>& total, Converte converte)
{
    ResultadoLote r;
    // A column name cannot be bound as a parameter and is joined into the statement, so just the
    // two known names get through. Any other text ends the call before a transaction is opened.
    if (coluna != kVencimento && coluna != kEmissao) return r;
    kvt::db::cConexao& con = *gConexao;
    kvt::db::Transacao t(con);
    if (!t.aberta()) return r;
    // Both bounds are inclusive, and a null date falls outside because a comparison with NULL is
    // not true. The filter has to match the SUM in the click handlers, or the totals compared
    // below would cover different rows.
    const auto chaves = con.AbreParaAtualizar(
        QStringLiteral("SELECT [Data de Emissao], [Numero da Conta], [Numero do Cheque], Valor FROM ") + tabela +
            QStringLiteral(" WHERE Empresa = ? AND ") + coluna + QStringLiteral(" >= ? AND ") + coluna +
            QStringLiteral(" <= ? ORDER BY [Data de Emissao], [Numero da Conta], [Numero do Cheque]"),
        {empresa, inicial, final});
    if (chaves.failed()) return r;
    // Without a total the comparison is skipped. With 300.00 agreed to and a further cheque of
    // 50.00 stored since, the sum is 350.00 and the call ends with alterado set. An empty range is
    // refused too, so an agreed 0.00 cannot match it.
    if (total) {
        kvt::Currency soma;
        for (int i = 0; i < chaves.count(); ++i) soma = soma + chaves.at(i, 3).toCurrency();
        if (chaves.count() == 0 || soma != *total) {
            r.alterado = true;
            return r;
        }
    }
    bool falhou = false;
    // With three cheques and the second copy refused, movidos ends at 2, one number is listed as
    // refused and the two moves are committed. Had the removal of the third failed, the first move
    // would be cancelled as well.
    for (int i = 0; i < chaves.count() && !falhou; ++i) {
        const QDate emissao = chaves.at(i, 0).toDate();
        const QString conta = chaves.at(i, 1).toString();
        const QString numero = chaves.at(i, 2).toString();
        Origem origem;
        // The list holds just the key and the amount, so the full record is loaded by key. One
        // that cannot be loaded is passed over and counts neither as moved nor as refused.
        if (!origem.LocalizarCodigo(empresa, emissao, conta, numero)) continue;
        Destino destino = converte(origem);
        if (!kvt::db::EmPasso(con, [&destino] { return destino.Incluir(); })) {
            r.chequesRecusados << numero;
            continue;
        }
        // A copy whose original stays would leave the cheque in both tables, which is why this
        // failure gives up the whole batch while a refused copy does not.
        if (!origem.Excluir(empresa, emissao, conta, numero)) falhou = true;
        else ++r.movidos;
    }
    if (r.movidos > 0 && !falhou) r.confirmado = t.Confirma();
    else t.Cancela();
    // The commit can fail too; clearing the count keeps callers from reporting moves that were not
    // stored. The refused numbers stay in the list.
    if (!r.confirmado) r.movidos = 0;
    return r;
}

}  // namespace

// The conversion gives all copied cheques the same payment date. The lambda holds `pagamento` by
// reference, so it must not outlive this call.
ResultadoLote BaixaChequesDoPeriodo(int empresa, const QString& coluna, const QDate& inicial, const QDate& final,
                                    const QDate& pagamento, const std::optional<kvt::Currency>& total)
{
    return moveLote<cMovimentoCheque, cBaixaCheque>(
        empresa, QStringLiteral("Movimento_Cheque"), coluna, inicial, final, total,
        [&pagamento](const cMovimentoCheque& c) { return cBaixaCheque::DoCheque(c, pagamento, 1); });
}

// Same move with the two types swapped. The range still selects by the cheque's due or issue date,
// not by the day it was settled.
ResultadoLote EstornaChequesDoPeriodo(int empresa, const QString& coluna, const QDate& inicial, const QDate& final,
                                      const std::optional<kvt::Currency>& total)
{
    return moveLote<cBaixaCheque, cMovimentoCheque>(empresa, QStringLiteral("Baixa_Cheque"), coluna, inicial, final, total,
                                                    [](const cBaixaCheque& b) { return b.Cheque(); });
}

// Creates the widgets first and wires them last, since the wiring takes their pointers.
baixa_cheque::baixa_cheque(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTelaLote);
    setWindowTitle(QStringLiteral("Baixa de Cheques"));

    Label7 = new QLabel(QStringLiteral("&Periodo por"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    opt_vencimento = new QRadioButton(QStringLiteral("Vencimento"), this);
    opt_vencimento->setObjectName(QStringLiteral("opt_vencimento"));
    // One option has to start checked, because coluna() and textoPeriodo() each test a different
    // button; Qt keeps sibling radio buttons exclusive, so the two then agree.
    opt_vencimento->setChecked(true);
    opt_emissao = new QRadioButton(QStringLiteral("Emissao"), this);
    opt_emissao->setObjectName(QStringLiteral("opt_emissao"));
    Label7->setBuddy(opt_vencimento);
    msk_data_inicial = kvt::shell::CampoData(this, "msk_data_inicial");
    msk_data_final = kvt::shell::CampoData(this, "msk_data_final");
    cmd_data_i = kvt::shell::Botao(this, "cmd_data_i", QStringLiteral("..."));
    cmd_data_f = kvt::shell::Botao(this, "cmd_data_f", QStringLiteral("..."));
    // Without a focus policy the calendar buttons stay out of the Tab order, and a click on them
    // leaves the focus where it was.
    for (QPushButton* b : {cmd_data_i, cmd_data_f}) b->setFocusPolicy(Qt::NoFocus);

    auto* grade = new QGridLayout;
    grade->addWidget(Label7, 0, 0);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(opt_vencimento);
    opcoes->addWidget(opt_emissao);
    opcoes->addStretch(1);
    grade->addLayout(opcoes, 0, 1, 1, 2);
    auto* rotuloInicial = new QLabel(QStringLiteral("&Data inicial"), this);
    rotuloInicial->setBuddy(msk_data_inicial);
    auto* rotuloFinal = new QLabel(QStringLiteral("D&ata final"), this);
    rotuloFinal->setBuddy(msk_data_final);
    grade->addWidget(rotuloInicial, 1, 0);
    grade->addWidget(msk_data_inicial, 1, 1);
    grade->addWidget(cmd_data_i, 1, 2);
    grade->addWidget(rotuloFinal, 2, 0);
    grade->addWidget(msk_data_final, 2, 1);
    grade->addWidget(cmd_data_f, 2, 2);

    cmd_baixa = kvt::shell::Botao(this, "cmd_baixa", QStringLiteral("&Baixar"));
    cmd_estornar = kvt::shell::Botao(this, "cmd_estornar", QStringLiteral("&Estornar"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("F6"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {cmd_baixa, cmd_estornar, cmd_sair}) botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(grade);
    raiz->addLayout(botoes);
    resize(420, 180);

    // cmd_sair_Click finds this object again through EventWiring::of(this) to close the dialog.
    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .click(Label7, [this] { Label7_Click(); })
        .keyPress(opt_vencimento, [this](int& k) { opt_vencimento_KeyPress(k); })
        .keyPress(opt_emissao, [this](int& k) { opt_emissao_KeyPress(k); })
        .gotFocus(msk_data_inicial, [this] { msk_data_inicial_GotFocus(); })
        .keyPress(msk_data_inicial, [this](int& k) { msk_data_inicial_KeyPress(k); })
        .gotFocus(msk_data_final, [this] { msk_data_final_GotFocus(); })
        .keyPress(msk_data_final, [this](int& k) { msk_data_final_KeyPress(k); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); })
        .click(cmd_baixa, [this] { cmd_baixa_Click(); })
        .click(cmd_estornar, [this] { cmd_estornar_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void baixa_cheque::Form_Load() { CentralizaForm(this); }

// Puts the suggested dates back on activation, replacing what the fields held. The cursor call
// takes one level off Qt's override stack and does nothing when the stack is empty.
void baixa_cheque::Form_Activate()
{
    GravaAuditoria(1, kTelaLote, 1);
    SugereDatas();
    cmd_baixa->setFocus();
    QApplication::restoreOverrideCursor();
}

void baixa_cheque::Form_Unload(int& cancel)
{
    (void)cancel;
    GravaAuditoria(1, kTelaLote, 11);
}

// Reacts to F6 without a modifier key. The code is zeroed through the reference before the exit
// button is pressed, so the caller no longer sees F6.
void baixa_cheque::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0 || keyCode != kvt::shell::vbKeyF6) return;
    keyCode = 0;
    kvt::shell::clickByKey(cmd_sair);
}

QString baixa_cheque::coluna() const { return opt_vencimento->isChecked() ? kVencimento : kEmissao; }

// Reads the fields at the moment of the call and gives, for example, "Data Vencimento:02/05/2024 a
// 09/05/2024" for the audit entry.
QString baixa_cheque::textoPeriodo() const
{
    return (opt_emissao->isChecked() ? QStringLiteral("Data Emissão:") : QStringLiteral("Data Vencimento:")) +
           msk_data_inicial->text() + QStringLiteral(" a ") + msk_data_final->text();
}

// Both fields first get the day before gDataDef, then the start moves to the company's oldest open
// cheque by the chosen column. With gDataDef at 10/05/2024 and an oldest due date of 02/05/2024,
// the range becomes 02/05/2024 to 09/05/2024. With no dated cheque both stay at 09/05/2024.
void baixa_cheque::SugereDatas()
{
    const QString ontem = Format(gDataDef.addDays(-1), QStringLiteral("dd/mm/yyyy"));
    msk_data_inicial->setText(ontem);
    msk_data_final->setText(ontem);
    const QString c = coluna();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM Movimento_Cheque WHERE Empresa = ? AND ") +
                                                c + QStringLiteral(" IS NOT NULL ORDER BY ") + c + QStringLiteral(" LIMIT 1"),
                                            {gEmpresa});
    if (rs.count() > 0) msk_data_inicial->setText(Format(rs.at(0, 0).toDate(), QStringLiteral("dd/mm/yyyy")));
}

// Lets the user ask for a new suggestion after switching the option, as the switch alone does not
// change the dates.
void baixa_cheque::Label7_Click() { SugereDatas(); }

// Enter skips the date fields, which SugereDatas has already filled, and goes to the settle
// button. Other keys pass through untouched.
void baixa_cheque::opt_vencimento_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_baixa->setFocus();
}

void baixa_cheque::opt_emissao_KeyPress(int& keyAscii) { opt_vencimento_KeyPress(keyAscii); }

// Selects the first five characters, the "dd/mm" of a dd/mm/yyyy date, so typing starts on day and
// month with the year outside the selection.
void baixa_cheque::msk_data_inicial_GotFocus() { msk_data_inicial->setSelection(0, 5); }
void baixa_cheque::msk_data_final_GotFocus() { msk_data_final->setSelection(0, 5); }

void baixa_cheque::msk_data_inicial_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    msk_data_final->setFocus();
}

void baixa_cheque::msk_data_final_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_baixa->setFocus();
}

// The calendar may return one date or a pair. A pair fills both fields and goes straight to the
// settle button; a single date fills the start and leaves the end to be typed.
void baixa_cheque::cmd_data_i_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_inicial->text());
    QApplication::restoreOverrideCursor();
    // value() gives an empty string for a missing index, so a shorter list is read without a
    // bounds check.
    msk_data_inicial->setText(r.value(0));
    if (!r.value(1).isEmpty()) {
        msk_data_final->setText(r.value(1));
        cmd_baixa->setFocus();
    } else {
        msk_data_final->setFocus();
    }
    gString = QStringLiteral(" ");
}

// A single date goes to the end field here and the start is kept; a pair replaces both.
void baixa_cheque::cmd_data_f_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_final->text());
    QApplication::restoreOverrideCursor();
    if (!r.value(1).isEmpty()) {
        msk_data_inicial->setText(r.value(0));
        msk_data_final->setText(r.value(1));
    } else {
        msk_data_final->setText(r.value(0));
    }
    cmd_baixa->setFocus();
    gString = QStringLiteral(" ");
}

// Stops at the first field that fails, and the callers go no further on false. Equal dates pass,
// which makes a one-day range possible.
bool baixa_cheque::ValidaCampos()
{
    auto recusa = [](QLineEdit* campo, const QString& texto) { return kvt::shell::RecusaCampo(texto, campo); };
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final = kvt::shell::DataDoCampo(msk_data_final);
    if (!inicial.isValid()) return recusa(msk_data_inicial, QStringLiteral("Informe a data da inicial."));
    if (!final.isValid()) return recusa(msk_data_final, QStringLiteral("Informe a data da final."));
    if (final < inicial)
        return recusa(msk_data_final, QStringLiteral("A data final deve ser maior ou igual a ") + msk_data_inicial->text() +
                                          QStringLiteral("."));
    return true;
}

// Each way out of a click handler after switching the buttons off has to switch them on again, or
// the dialog is left without a usable button.
void baixa_cheque::habilitaBotoes(bool sim)
{
    for (QPushButton* b : {cmd_baixa, cmd_estornar, cmd_sair}) b->setEnabled(sim);
}

// Column and dates are read once, before the question, so the sum shown and the move cover the
// same range.
void baixa_cheque::cmd_baixa_Click()
{
    if (!ValidaCampos()) return;
    habilitaBotoes(false);
    const QString c = coluna();
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final = kvt::shell::DataDoCampo(msk_data_final);
    const auto soma = gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) AS Total FROM Movimento_Cheque WHERE Empresa = ? AND ") +
                                                   c + QStringLiteral(" >= ? AND ") + c + QStringLiteral(" <= ?"),
                                               {gEmpresa, inicial, final});
    // SUM is NULL when no row of the range has an amount. A total of 0.00 is not NULL and still
    // leads to the question.
    if (soma.isNull()) {
        kvt::ui::MsgBox(QStringLiteral("Não existe cheque à ser baixado no período informado!"), kvt::ui::vbExclamation,
                        kTituloBaixaLote);
    } else {
        total_ = soma.toCurrency();
        // The default is the second button, No, so a stray Enter does not settle the range.
        if (kvt::ui::MsgBox(QStringLiteral("No período informado tem R$ ") + valorLote(total_) +
                                QStringLiteral(" em cheques à serem baixados.\n\nDeseja realmente baixá-los?"),
                            kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                            kTituloBaixaLote) == kvt::ui::vbYes) {
            // Written before the move, so the attempt is on record even when the batch is refused.
            GravaAuditoria(1, kTelaLote, 18, textoPeriodo());
            // The agreed total goes along because cheques may be stored or changed while the
            // question is open; moveLote adds them up again under lock.
            const ResultadoLote r = BaixaChequesDoPeriodo(gEmpresa, c, inicial, final, kvt::clock::today(), total_);
            // Leaves at once, as recusaAlterado restores the buttons and the focus itself. No
            // closing audit entry is written on this path.
            if (r.alterado) return recusaAlterado();
            // Refused cheques are reported one by one, whether or not the others were moved.
            for (const QString& numero : r.chequesRecusados) {
                const QString texto = QStringLiteral("Não foi possível incluir Baixa_Cheque!");
                kvt::ui::MsgBox(texto, kvt::ui::vbCritical, QStringLiteral("Erro de Integridade."));
                GravaAuditoria(1, kTelaLote, 22, texto + QStringLiteral(" Ch:") + numero);
            }
            const QString texto = r.confirmado ? QStringLiteral("Baixa de cheques concluida!")
                                               : QStringLiteral("Não foi possível excluir Movimento_Cheque!");
            if (r.confirmado) kvt::ui::MsgBox(texto, kvt::ui::vbExclamation, QStringLiteral("Baixa de Cheque."));
            else kvt::ui::MsgBox(texto, kvt::ui::vbCritical, QStringLiteral("Erro de Integridade."));
            // The amount logged is the one agreed to for the whole range, refused cheques
            // included.
            GravaAuditoria(1, kTelaLote, 22, texto + QStringLiteral(" Total:") + valorLote(total_));
        }
    }
    habilitaBotoes(true);
    cmd_sair->setFocus();
}

// Follows the steps of cmd_baixa_Click with Baixa_Cheque as the source, and audits the start under
// 19 instead of 18. No payment date is needed on the way back.
void baixa_cheque::cmd_estornar_Click()
{
    if (!ValidaCampos()) return;
    habilitaBotoes(false);
    const QString c = coluna();
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final = kvt::shell::DataDoCampo(msk_data_final);
    const auto soma = gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) AS Total FROM Baixa_Cheque WHERE Empresa = ? AND ") +
                                                   c + QStringLiteral(" >= ? AND ") + c + QStringLiteral(" <= ?"),
                                               {gEmpresa, inicial, final});
    if (soma.isNull()) {
        kvt::ui::MsgBox(QStringLiteral("Não existe cheque baixado à ser estornado no período informado!"),
                        kvt::ui::vbExclamation, kTituloEstornoLote);
    } else {
        // Overwrites the amount of an earlier run; both handlers share total_, which counts just
        // from the question to the end of the same click.
        total_ = soma.toCurrency();
        if (kvt::ui::MsgBox(QStringLiteral("No período informado tem R$ ") + valorLote(total_) +
                                QStringLiteral(" em cheques baixados à serem estornados.\n\nDeseja realmente estorná-los?"),
                            kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                            kTituloEstornoLote) == kvt::ui::vbYes) {
            GravaAuditoria(1, kTelaLote, 19, textoPeriodo());
            const ResultadoLote r = EstornaChequesDoPeriodo(gEmpresa, c, inicial, final, total_);
            // As in the settling handler, this path skips the messages and the closing audit entry
            // below.
            if (r.alterado) return recusaAlterado();
            for (const QString& numero : r.chequesRecusados) {
                const QString texto = QStringLiteral("Não foi possível incluir Movimento_Cheque!");
                kvt::ui::MsgBox(texto, kvt::ui::vbCritical, QStringLiteral("Erro de Integridade."));
                GravaAuditoria(1, kTelaLote, 22, texto + QStringLiteral(" Ch:") + numero);
            }
            const QString texto = r.confirmado ? QStringLiteral("Estorno dos cheques baixados concluido!")
                                               : QStringLiteral("Não foi possível estornar Baixa_Cheque!");
            if (r.confirmado) kvt::ui::MsgBox(texto, kvt::ui::vbExclamation, kTituloEstornoLote);
            else kvt::ui::MsgBox(texto, kvt::ui::vbCritical, QStringLiteral("Erro de Integridade."));
            GravaAuditoria(1, kTelaLote, 22, texto + QStringLiteral(" Total:") + valorLote(total_));
        }
    }
    habilitaBotoes(true);
    cmd_sair->setFocus();
}

// Shared by both handlers as their way out when the stored total differs from the agreed one, so
// it must do what their last two lines do.
void baixa_cheque::recusaAlterado()
{
    // Nothing moved: the user asks again and is told the range's total as it is now.
    kvt::ui::MsgBox(kvt::records::TextoRegistroAlterado(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
    habilitaBotoes(true);
    cmd_sair->setFocus();
}

void baixa_cheque::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::cheques

/*
 * Rebuilds the current fuel stock in up to four steps that the user ticks. Ok checks the period
 * and the ticks, then goes through a table of steps in a fixed order; each ticked step has its own
 * question, audit rows, call to ProcessaEstoqueCombustivel and result message. A refused question
 * skips one step, while a step that does not finish ends the sequence. The date row, the key
 * handling and the check of the period come from the functions shared with the other processing
 * screens.
 */
#include "fuel/processamento_estoque_combustivel.h"

#include "fuel/estoque_combustivel.h"
#include "fuel/processamento_comum.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::fuel {

using kvt::shell::Botao;
using kvt::shell::CampoData;
using kvt::shell::DataDoCampo;
namespace ui = kvt::ui;

namespace {

const QString kTelaEstoque = QStringLiteral("processamento_estoque_combustivel");

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

}  // namespace

processamento_estoque_combustivel::processamento_estoque_combustivel(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTelaEstoque);
    setWindowTitle(QStringLiteral("Processamento de Estoque de Combustível"));
    msk_data_inicial = CampoData(this, "msk_data_inicial");
    msk_data_final = CampoData(this, "msk_data_final");
    chk_zera_estoque = caixa(this, "chk_zera_estoque", QStringLiteral("&Zera o Estoque Atual"));
    chk_move_entrada_estoque =
        caixa(this, "chk_move_entrada_estoque", QStringLiteral("&Move as Entradas (Inventário) para o Estoque Atual"));
    chk_calcula_entrada = caixa(this, "chk_calcula_entrada", QStringLiteral("&Calcula as Entradas do Período"));
    chk_calcula_saida = caixa(this, "chk_calcula_saida", QStringLiteral("Ca&lcula as Saidas do Período"));
    cmd_ok = Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("F11"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("F6"));

    QGridLayout* grade = LinhaPeriodo(this, msk_data_inicial, msk_data_final);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(grade);
    // The boxes stand on the screen in the same order in which cmd_ok_Click runs the steps; a
    // change of one calls for a change of the other.
    for (QCheckBox* c : {chk_zera_estoque, chk_move_entrada_estoque, chk_calcula_entrada, chk_calcula_saida}) raiz->addWidget(c);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_sair);
    raiz->addLayout(botoes);

    eventos_ = new kvt::shell::EventWiring(this);
    eventos_->load([this] { Form_Load(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(msk_data_inicial, [this] { msk_data_inicial_GotFocus(); })
        .keyPress(msk_data_inicial, [this](int& k) { msk_data_inicial_KeyPress(k); })
        .gotFocus(msk_data_final, [this] { msk_data_final_GotFocus(); })
        .keyPress(msk_data_final, [this](int& k) { msk_data_final_KeyPress(k); })
        .keyPress(chk_zera_estoque, [this](int& k) { chk_zera_estoque_KeyPress(k); })
        .keyPress(chk_move_entrada_estoque, [this](int& k) { chk_move_entrada_estoque_KeyPress(k); })
        .keyPress(chk_calcula_entrada, [this](int& k) { chk_calcula_entrada_KeyPress(k); })
        .keyPress(chk_calcula_saida, [this](int& k) { chk_calcula_saida_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

// Both dates start as gDataDef, so the proposed period is a single day. Zeroing the stock starts
// unticked and has to be chosen by hand, while the other three steps are proposed.
void processamento_estoque_combustivel::Form_Load()
{
    CentralizaForm(this);
    const QString hoje = Format(gDataDef, QStringLiteral("dd/mm/yyyy"));
    msk_data_inicial->setText(hoje);
    msk_data_final->setText(hoje);
    chk_zera_estoque->setChecked(false);
    chk_move_entrada_estoque->setChecked(true);
    chk_calcula_entrada->setChecked(true);
    chk_calcula_saida->setChecked(true);
}

void processamento_estoque_combustivel::Form_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    TeclaProcessamento(keyCode, cmd_ok, cmd_sair);
}

// Selects the day and month and leaves the year: in "05/03/2024" the selected part is "05/03",
// which typing then replaces.
void processamento_estoque_combustivel::msk_data_inicial_GotFocus() { msk_data_inicial->setSelection(0, 5); }
void processamento_estoque_combustivel::msk_data_inicial_KeyPress(int& k) { AvancaComEnter(k, msk_data_final); }
void processamento_estoque_combustivel::msk_data_final_GotFocus() { msk_data_final->setSelection(0, 5); }
void processamento_estoque_combustivel::msk_data_final_KeyPress(int& k) { AvancaComEnter(k, cmd_ok); }
void processamento_estoque_combustivel::chk_zera_estoque_KeyPress(int& k) { AvancaComEnter(k, chk_move_entrada_estoque); }
void processamento_estoque_combustivel::chk_move_entrada_estoque_KeyPress(int& k) { AvancaComEnter(k, chk_calcula_entrada); }
void processamento_estoque_combustivel::chk_calcula_entrada_KeyPress(int& k) { AvancaComEnter(k, chk_calcula_saida); }
// Enter on the last box goes back to the first date, so the boxes do not lead to Ok; that is
// reached from the last date.
void processamento_estoque_combustivel::chk_calcula_saida_KeyPress(int& k) { AvancaComEnter(k, msk_data_inicial); }

// The period is checked before the ticks. When this returns true at least one step is ticked, so
// the loop in cmd_ok_Click has something to ask about.
bool processamento_estoque_combustivel::ValidaCampos()
{
    if (!ValidaPeriodoProcessamento(msk_data_inicial, msk_data_final)) return false;
    if (chk_zera_estoque->isChecked() || chk_move_entrada_estoque->isChecked() || chk_calcula_entrada->isChecked() ||
        chk_calcula_saida->isChecked())
        return true;
    ui::MsgBox(QStringLiteral("Deve ser selecionada pelo menos uma das opções acima."), ui::vbInformation,
               QStringLiteral("Atenção!"));
    chk_zera_estoque->setFocus();
    return false;
}

void processamento_estoque_combustivel::cmd_ok_Click()
{
    if (!ValidaCampos()) return;
    // The dates are converted once, before the loop, so all the steps work on the same period.
    const QDate inicial = DataDoCampo(msk_data_inicial);
    const QDate final = DataDoCampo(msk_data_final);
    // The order of this table is the order of execution. Zeroing stands first because, run later,
    // it would clear what the steps before it had put into the stock.
    const struct {
        QCheckBox* marcado;
        PassoEstoque passo;
    } passos[] = {{chk_zera_estoque, PassoEstoque::Zera},
                  {chk_move_entrada_estoque, PassoEstoque::Inventario},
                  {chk_calcula_entrada, PassoEstoque::Entradas},
                  {chk_calcula_saida, PassoEstoque::Saidas}};
    for (const auto& p : passos) {
        if (!p.marcado->isChecked()) continue;
        // Anything but "Yes" skips this step alone; the next ticked step is still asked about.
        // "No" is the default button.
        if (ui::MsgBox(PerguntaEstoque(p.passo, gNomeEmpresa, msk_data_inicial->text(), msk_data_final->text()),
                       ui::vbYesNo | ui::vbDefaultButton2, TituloPerguntaEstoque(p.passo)) != ui::vbYes)
            continue;
        QString titulo = TituloPerguntaEstoque(p.passo);
        // One character is cut off whatever it is, so the titles from TituloPerguntaEstoque have
        // to end in a single character that the audit text can do without.
        titulo.chop(1);
        // The audit rows are written before the step runs, so a step that fails has left its trace
        // as well.
        AuditaPassoProcessamento(kTelaEstoque, QStringLiteral("Processamento de Estoque de Combustível: ") + titulo,
                                 msk_data_inicial->text(), msk_data_final->text());
        const AvisoProcessamento aviso = ProcessaEstoqueCombustivel(p.passo, gEmpresa, gNomeEmpresa, inicial, final);
        // Shown before the test below, so the user also reads the message of the step that stops
        // the sequence.
        ui::MsgBox(aviso.texto, aviso.estilo, aviso.titulo);
        // A database error stops the run; the steps done stay done.
        if (!aviso.concluido) break;
    }
    cmd_sair->setFocus();
}

void processamento_estoque_combustivel::cmd_sair_Click() { eventos_->unloadMe(); }

}  // namespace kvt::fuel

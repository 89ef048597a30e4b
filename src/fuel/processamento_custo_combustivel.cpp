/*
 * Runs the fuel cost calculation of the current company from a dialog. The constructor builds the
 * widgets and hands each event to a handler; Form_Load proposes a period and the state of the pump
 * box. Ok checks the fields, gathers them in a PedidoCusto, asks for a confirmation, writes the
 * audit rows and calls ProcessaCustoCombustivel behind a wait box. The notices that come back are
 * shown once the screen is usable again.
 */
#include "fuel/processamento_custo_combustivel.h"

#include "fuel/custo_combustivel.h"
#include "fuel/processamento_comum.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "shell/kvt_rotinas_texto.h"
#include "platform/ui.h"
#include "records/cLivroLmc.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvt::fuel {

using kvt::shell::Botao;
using kvt::shell::CampoData;
using kvt::shell::DataDoCampo;
namespace ui = kvt::ui;

namespace {

const QString kTelaCusto = QStringLiteral("processamento_custo_combustivel");

}  // namespace

processamento_custo_combustivel::processamento_custo_combustivel(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTelaCusto);
    setWindowTitle(QStringLiteral("Processamento de Custo de Combustível"));
    optCustoReal = new QRadioButton(QStringLiteral("Custo Real"), this);
    optCustoReal->setObjectName(QStringLiteral("optCustoReal"));
    optCustoMedio = new QRadioButton(QStringLiteral("Custo Médio"), this);
    optCustoMedio->setObjectName(QStringLiteral("optCustoMedio"));
    optCustoRealMedio = new QRadioButton(QStringLiteral("Custo Real Médio"), this);
    optCustoRealMedio->setObjectName(QStringLiteral("optCustoRealMedio"));
    msk_data_inicial = CampoData(this, "msk_data_inicial");
    msk_data_final = CampoData(this, "msk_data_final");
    chkMovimentoPista = new QCheckBox(QStringLiteral("Movimento de Pista"), this);
    chkMovimentoPista->setObjectName(QStringLiteral("chkMovimentoPista"));
    cmd_ok = Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("F11"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("F6"));

    auto* opcoes = new QHBoxLayout;
    for (QRadioButton* o : {optCustoReal, optCustoMedio, optCustoRealMedio}) opcoes->addWidget(o);
    QGridLayout* grade = LinhaPeriodo(this, msk_data_inicial, msk_data_final);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(chkMovimentoPista);
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(opcoes);
    raiz->addLayout(grade);
    raiz->addLayout(botoes);

    eventos_ = new kvt::shell::EventWiring(this);
    eventos_->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(optCustoReal, [this](int& k) { optCustoReal_KeyPress(k); })
        .keyPress(optCustoMedio, [this](int& k) { optCustoMedio_KeyPress(k); })
        .keyPress(optCustoRealMedio, [this](int& k) { optCustoRealMedio_KeyPress(k); })
        .gotFocus(msk_data_inicial, [this] { msk_data_inicial_GotFocus(); })
        .keyPress(msk_data_inicial, [this](int& k) { msk_data_inicial_KeyPress(k); })
        .gotFocus(msk_data_final, [this] { msk_data_final_GotFocus(); })
        .keyPress(msk_data_final, [this](int& k) { msk_data_final_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void processamento_custo_combustivel::Form_Load()
{
    CentralizaForm(this);
    // The date is read once and both ends of the period come from it, so a load around midnight
    // cannot mix two months.
    const QDate hoje = kvt::clock::today();
    msk_data_inicial->setText(PrimeiroDiaMesAnterior(hoje));
    msk_data_final->setText(UltimoDiaMesAnterior(hoje));
    // Only the exact text "SIM" ticks the box; any other value leaves it off.
    chkMovimentoPista->setChecked(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), gArquivoIni) == u"SIM");
    // Hiding the box does not untick it, which is why cmd_ok_Click asks for visible and checked
    // together.
    chkMovimentoPista->setVisible(!UsuarioLmc());
    GravaAuditoria(1, kTelaCusto, 1);
}

void processamento_custo_combustivel::Form_Activate()
{
    // Ok is off while a calculation runs, so an activation in that time leaves the focus alone.
    if (cmd_ok->isEnabled()) cmd_ok->setFocus();
}

void processamento_custo_combustivel::Form_Unload(int& cancel)
{
    (void)cancel;
    GravaAuditoria(1, kTelaCusto, 11);
}

void processamento_custo_combustivel::Form_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    TeclaProcessamento(keyCode, cmd_ok, cmd_sair);
}

// Enter leads from any of the three options to the first date, then to the last date and then to
// Ok.
void processamento_custo_combustivel::optCustoReal_KeyPress(int& k) { AvancaComEnter(k, msk_data_inicial); }
void processamento_custo_combustivel::optCustoMedio_KeyPress(int& k) { AvancaComEnter(k, msk_data_inicial); }
void processamento_custo_combustivel::optCustoRealMedio_KeyPress(int& k) { AvancaComEnter(k, msk_data_inicial); }
void processamento_custo_combustivel::msk_data_inicial_GotFocus() { msk_data_inicial->setSelection(0, 5); }
void processamento_custo_combustivel::msk_data_inicial_KeyPress(int& k) { AvancaComEnter(k, msk_data_final); }
void processamento_custo_combustivel::msk_data_final_GotFocus() { msk_data_final->setSelection(0, 5); }
void processamento_custo_combustivel::msk_data_final_KeyPress(int& k) { AvancaComEnter(k, cmd_ok); }

// Only the answer "NAO" lets the date through. "SIM" means the book is concluded on that date, and
// any other answer is taken as a date without registered pages. Both refusals put the focus back
// on the field that was passed in.
bool processamento_custo_combustivel::LmcLiberado(QLineEdit* campo)
{
    cLivroLmc livro;
    const QString liberacao = livro.BuscaLiberacaoLmc(gEmpresa, QStringLiteral("**"), DataDoCampo(campo));
    if (liberacao == u"NAO") return true;
    if (liberacao == u"SIM")
        ui::MsgBox(QStringLiteral("O LMC está concluído nesta data."), ui::vbCritical, QStringLiteral("LMC concluído!"));
    else
        ui::MsgBox(QStringLiteral("O LMC não está com páginas cadastradas."), ui::vbCritical,
                   QStringLiteral("Página não cadastrada!"));
    campo->setFocus();
    return false;
}

bool processamento_custo_combustivel::ValidaCampos()
{
    if (!ValidaPeriodoProcessamento(msk_data_inicial, msk_data_final)) return false;
    // The two end dates are looked up, the first one first, and the test stops at the first
    // refusal, so the user gets one message at a time.
    if (UsuarioLmc() && (!LmcLiberado(msk_data_inicial) || !LmcLiberado(msk_data_final))) return false;
    return true;
}

void processamento_custo_combustivel::cmd_ok_Click()
{
    if (!ValidaCampos()) return;
    PedidoCusto p;
    // The method comes from the marked option; with none marked the click ends here without a
    // message and without a run.
    if (optCustoReal->isChecked())
        p.metodo = MetodoCusto::Real;
    else if (optCustoRealMedio->isChecked())
        p.metodo = MetodoCusto::RealMedio;
    else if (optCustoMedio->isChecked())
        p.metodo = MetodoCusto::Medio;
    else
        return;
    p.empresa = gEmpresa;
    p.nomeEmpresa = gNomeEmpresa;
    p.inicial = DataDoCampo(msk_data_inicial);
    p.final = DataDoCampo(msk_data_final);
    // The box "Movimento de Pista" chooses the fiscal pump table; the LMC user never sees it.
    p.tabelas = ConjuntoCombustivelDoUsuario(chkMovimentoPista->isVisible() && chkMovimentoPista->isChecked());
    // "No" is the default button, so a stray Enter does not start the run. The audit rows come
    // after this test and a refused question leaves none.
    if (ui::MsgBox(PerguntaCusto(p), ui::vbYesNo | ui::vbDefaultButton2, TituloPerguntaCusto(p.metodo)) != ui::vbYes) return;
    AuditaPassoProcessamento(kTelaCusto, QStringLiteral("Calcula Custo de Combustível: ") + NomeMetodoCusto(p.metodo),
                             msk_data_inicial->text(), msk_data_final->text());

    // Declared outside the block so that the result outlives the wait box and can be shown after
    // it has closed.
    AvisoProcessamento aviso;
    {
        // The buttons off and the wait box up while the run goes, whatever ends it.
        if (cmd_ok->hasFocus()) cmd_ok->clearFocus();
        cmd_ok->setEnabled(false);
        cmd_sair->setEnabled(false);
        kvt::shell::frmAguarde aguarde(this);
        const QRect g = geometry();
        // Screen pixels times 15 give twips at 96 dots per inch (1440 / 96), so a width of 400
        // pixels is passed as 6000.
        const kvt::Currency twips(15);
        aguarde.show();
        aguarde.MostraMensagens(QStringLiteral("Processando!"), windowTitle(), kvt::Currency(g.top()) * twips,
                                kvt::Currency(g.left()) * twips, kvt::Currency(g.width()) * twips,
                                kvt::Currency(g.height()) * twips);
        // The destructor brings the buttons back and ends the wait box on every way out of the
        // block, an exception included. The object is declared after aguarde and therefore
        // destroyed before it, so the pointer to the wait box is still good when Finaliza is
        // called.
        struct Restaura {
            processamento_custo_combustivel* t;
            kvt::shell::frmAguarde* a;
            ~Restaura()
            {
                a->Finaliza();
                t->cmd_ok->setEnabled(true);
                t->cmd_sair->setEnabled(true);
            }
        } restaura{this, &aguarde};
        aviso = ProcessaCustoCombustivel(p);
    }
    // The single notices come first and the closing message of the run last.
    for (const auto& [texto, titulo] : aviso.avisos) ui::MsgBox(texto, ui::vbInformation, titulo);
    ui::MsgBox(aviso.texto, aviso.estilo, aviso.titulo);
    activateWindow();
    cmd_sair->setFocus();
}

void processamento_custo_combustivel::cmd_sair_Click() { eventos_->unloadMe(); }

}  // namespace kvt::fuel

/*
 * Gives the program's screens two base dialogs: one that maintains records and one that runs
 * reports. The record dialog is a small state machine, navigating, adding or altering, and its
 * buttons are recomputed from that state and from whether a record is loaded. Saving and deleting
 * run inside a transaction on the shared connection, and their confirmation is audited only after
 * the commit. The report dialog sends printing and preview through one guarded run that validates,
 * picks the printer, shows a wait box, emits the report and then restores buttons and focus. What
 * is specific to a screen, such as reading, writing, validating or building the report, is reached
 * through hook methods called in a fixed order.
 */
#include "shell/tela_cadastro.h"

#include "platform/printer.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRect>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>
#include <utility>

namespace kvt::shell {

// The layout for the screen's own fields is added before the button row, so whatever is put in
// campos_ stands above the buttons. The button pointers must exist before the wiring and the first
// atualizaBotoes, which use them without a null check.
TelaCadastro::TelaCadastro(const QString& nomeTela, QWidget* parent)
    : QDialog(parent), nomeTela_(nomeTela)
{
    setObjectName(nomeTela);
    auto* raiz = new QVBoxLayout(this);
    campos_ = new QVBoxLayout;
    raiz->addLayout(campos_);

    cmd_novo = Botao(this, "cmd_novo", QStringLiteral("&Novo"), QStringLiteral("Novo registro (F2)"));
    cmd_alterar = Botao(this, "cmd_alterar", QStringLiteral("&Alterar"), QStringLiteral("Altera o registro (F3)"));
    cmd_excluir = Botao(this, "cmd_excluir", QStringLiteral("&Excluir"), QStringLiteral("Exclui o registro (F4)"));
    cmd_pesquisa = Botao(this, "cmd_pesquisa", QStringLiteral("&Pesquisa"), QStringLiteral("Pesquisa (F5)"));
    cmd_primeiro = Botao(this, "cmd_primeiro", QStringLiteral("|<"), QStringLiteral("Primeiro registro (F7)"));
    cmd_anterior = Botao(this, "cmd_anterior", QStringLiteral("<"), QStringLiteral("Registro anterior (F8)"));
    cmd_proximo = Botao(this, "cmd_proximo", QStringLiteral(">"), QStringLiteral("Próximo registro (F9)"));
    cmd_ultimo = Botao(this, "cmd_ultimo", QStringLiteral(">|"), QStringLiteral("Último registro (F10)"));
    cmd_ok = Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("Confirma (F11)"));
    cmd_cancelar = Botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancela (F12)"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("Sair"));

    auto* linha = new QHBoxLayout;
    for (QPushButton* b : {cmd_novo, cmd_alterar, cmd_excluir, cmd_pesquisa, cmd_primeiro, cmd_anterior,
                           cmd_proximo, cmd_ultimo, cmd_ok, cmd_cancelar, cmd_sair})
        linha->addWidget(b);
    raiz->addLayout(linha);

    eventos_ = new EventWiring(this);
    eventos_->load([this] { Form_Load(); })
        .queryUnload([this](int& cancel, int modo) { Form_QueryUnload(cancel, modo); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .formKeyDown([this](int& tecla, int shift) { Form_KeyDown(tecla, shift); })
        .click(cmd_novo, [this] { cmd_novo_Click(); })
        .click(cmd_alterar, [this] { cmd_alterar_Click(); })
        .click(cmd_excluir, [this] { cmd_excluir_Click(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_primeiro, [this] { cmd_primeiro_Click(); })
        .click(cmd_anterior, [this] { cmd_anterior_Click(); })
        .click(cmd_proximo, [this] { cmd_proximo_Click(); })
        .click(cmd_ultimo, [this] { cmd_ultimo_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_cancelar)
        .uncheckedButton(cmd_sair);

    // While the constructor runs, calls to hooks resolve to this class's versions, so a derived
    // screen's answers count only from the next refresh, such as the one Form_Load causes through
    // registroCarregado.
    atualizaBotoes();
}

TelaCadastro::~TelaCadastro() = default;

// Changes of state go through here so that the buttons can't disagree with estado_.
void TelaCadastro::setEstado(Estado e)
{
    estado_ = e;
    atualizaBotoes();
}

// Derives each button from estado_, temRegistro_ and the screen's permissions. With an empty table
// while navigating, temRegistro_ is false: Alterar and Excluir are off, the four movement buttons
// are off unless NavegaSemRegistro says otherwise, and Novo depends only on the permissions. While
// adding or altering, just Ok and Cancelar are on. AjustaBotoes comes last so that a screen's own
// adjustments are not overwritten.
void TelaCadastro::atualizaBotoes()
{
    const bool navegando = estado_ == Estado::Navegando;
    const bool digitacao = navegando && DigitacaoPermitida();
    cmd_novo->setEnabled(digitacao && NovoPermitido());
    const bool alteravel = digitacao && temRegistro_ && RegistroAlteravel();
    cmd_alterar->setEnabled(alteravel);
    cmd_excluir->setEnabled(alteravel);
    const bool navega = navegando && (temRegistro_ || NavegaSemRegistro());
    cmd_pesquisa->setEnabled(navega && PesquisaPermitida());
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setEnabled(navega);
    cmd_ok->setEnabled(!navegando);
    cmd_cancelar->setEnabled(!navegando);
    cmd_sair->setEnabled(navegando);
    AjustaBotoes();
}

// Rows written through here obey gravaAuditoria_; Form_Unload has a separate switch that bypasses
// it.
void TelaCadastro::audita(int operacao, const QString& texto) const
{
    if (gravaAuditoria_) GravaAuditoria(1, nomeTela_, operacao, texto);
}

// Sets temRegistro_ before the refresh because atualizaBotoes reads it. With false the fields are
// left as they are, so the caller clears them itself first, as Form_Load does.
void TelaCadastro::registroCarregado(bool encontrado)
{
    temRegistro_ = encontrado;
    if (encontrado) MostraRegistro();
    atualizaBotoes();
}

// Runs its body once per dialog, so a repeated load neither audits a second opening nor moves away
// from the current record. The screen opens on the last record, or with cleared fields when none
// is found.
void TelaCadastro::Form_Load()
{
    if (carregada_) return;
    carregada_ = true;
    audita(AuditoriaAbertura, QString());
    HabilitaCampos(false, false);
    if (LocalizaRegistro(Movimento::Ultimo)) registroCarregado(true);
    else {
        LimpaCampos();
        registroCarregado(false);
    }
}

// The second button, No, is the default, so a hasty Enter keeps the user in the record being
// typed.
bool ConfirmaSaidaEmDigitacao()
{
    return ui::MsgBox(QStringLiteral("O registro em digitação não foi gravado.\nDeseja sair sem gravá-lo?"),
                      ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                      QStringLiteral("Sair da Digitação!")) == ui::vbYes;
}

// Asks only while a record is being typed. Refusing sets cancel to 1, which keeps the screen open;
// accepting returns to navigation first, so another query during the same closing finds nothing to
// ask.
void TelaCadastro::Form_QueryUnload(int& cancel, int)
{
    if (estado_ == Estado::Navegando) return;
    if (!ConfirmaSaidaEmDigitacao()) {
        cancel = 1;
        return;
    }
    // Leaving is the record's Cancelar.
    audita(AuditoriaCancelar, QString());
    HabilitaCampos(false, false);
    setEstado(Estado::Navegando);
}

// The flag keeps the closing from being audited twice. auditaFechamento_ forces the row even when
// gravaAuditoria_ is off; otherwise audita decides.
void TelaCadastro::Form_Unload(int&)
{
    if (descarregada_) return;
    descarregada_ = true;
    if (auditaFechamento_) GravaAuditoria(1, nomeTela_, AuditoriaFechamento, QString());
    else audita(AuditoriaFechamento, QString());
}

// Turns function keys into button clicks, only without Shift, Ctrl or Alt and while teclasFuncao_
// is on. Zeroing keyCode marks the key as used. An F4 with teclaExcluir_ off leaves with keyCode
// untouched, and keys not listed go to TeclaDaTela, which may change keyCode itself.
void TelaCadastro::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0 || !teclasFuncao_) return;
    QPushButton* botao = nullptr;
    switch (keyCode) {
    case vbKeyF2: botao = cmd_novo; break;
    case vbKeyF3: botao = cmd_alterar; break;
    case vbKeyF4:
        if (!teclaExcluir_) return;
        botao = cmd_excluir;
        break;
    case vbKeyF5: botao = cmd_pesquisa; break;
    case vbKeyF7: botao = cmd_primeiro; break;
    case vbKeyF8: botao = cmd_anterior; break;
    case vbKeyF9: botao = cmd_proximo; break;
    case vbKeyF10: botao = cmd_ultimo; break;
    case vbKeyF11: botao = cmd_ok; break;
    case vbKeyF12: botao = cmd_cancelar; break;
    default: TeclaDaTela(keyCode, shift); return;
    }
    keyCode = 0;
    clickByKey(botao, true);
}

// temRegistro_ keeps its value here although the fields are cleared: that is how
// cmd_cancelar_Click knows whether there is a record to show again. HabilitaCampos gets true as
// its second argument only when adding.
void TelaCadastro::cmd_novo_Click()
{
    audita(AuditoriaNovo, QString());
    descricaoAntes_.clear();
    LimpaCampos();
    setEstado(Estado::Incluindo);
    HabilitaCampos(true, true);
}

void TelaCadastro::cmd_alterar_Click()
{
    audita(AuditoriaAlterar, QString());
    if (!temRegistro_) return;
    // Taken before the fields open for typing, because cmd_ok_Click writes it as the "De:" side of
    // the audit text.
    descricaoAntes_ = DescricaoAnterior();
    setEstado(Estado::Alterando);
    HabilitaCampos(true, false);
}

// Runs trabalho between begin and commit, and rolls back when it returns false, throws a
// std::exception or the commit fails. Only a failed begin or an exception fills *erro; a plain
// refusal leaves it as it was, so callers pass an empty string and choose their own message when
// it stays empty. erro must not be null.
bool TelaCadastro::emTransacao(const std::function<bool()>& trabalho, QString* erro)
{
    db::cConexao* con = gConexao;
    if (con == nullptr || !con->IniciaTransacao()) {
        *erro = con ? con->lastError() : QString();
        return false;
    }
    bool feito = false;
    try {
        feito = trabalho();
    } catch (const std::exception& ex) {
        *erro = QString::fromUtf8(ex.what());
        feito = false;
    }
    // A failed commit turns feito false, so the next line rolls back and the caller sees a
    // failure.
    if (feito) feito = con->ConfirmaTransacao();
    if (!feito) con->CancelaTransacao();
    return feito;
}

QString TelaCadastro::MensagemRegistroExcluido() const { return records::TextoRegistroExcluido(); }

// Only notes why a write was refused and how to reload the record. The message waits for
// mostraRecusaGravado, which the callers run after emTransacao has returned, so no box stays open
// while the transaction is held.
void TelaCadastro::recusaGravado(records::Releitura r, std::function<void()> recarrega)
{
    recusa_ = r;
    recarrega_ = std::move(recarrega);
}

// Returns false when no refusal was noted, so the caller goes on to its ordinary error message.
// For an altered record it reloads and shows the stored version; for an excluded one it clears the
// fields and looks for another record. Either way the typing ends and the screen returns to
// navigation.
bool TelaCadastro::mostraRecusaGravado()
{
    // Both notes are emptied as they are read, so one refusal is reported once and can't leak into
    // a later save.
    const records::Releitura r = std::exchange(recusa_, records::Releitura::Mantido);
    const std::function<void()> recarrega = std::exchange(recarrega_, {});
    if (r == records::Releitura::Mantido) return false;
    ui::MsgBox(r == records::Releitura::Alterado ? records::TextoRegistroAlterado() : MensagemRegistroExcluido(),
               ui::vbExclamation, QStringLiteral("Atenção!"));
    HabilitaCampos(false, false);
    setEstado(Estado::Navegando);
    if (r == records::Releitura::Alterado) {
        if (recarrega) recarrega();
        registroCarregado(true);
        (cmd_alterar->isEnabled() ? cmd_alterar : cmd_novo)->setFocus();
        return true;
    }
    LimpaCampos();
    const bool outro = LocalizaDepoisDeExcluir();
    registroCarregado(outro);
    if (!outro) cmd_novo->setFocus();
    return true;
}

// Asks, deletes inside a transaction, then moves to another record. If none is left, the screen
// stays empty with the focus on Novo.
void TelaCadastro::cmd_excluir_Click()
{
    audita(AuditoriaExcluir, QString());
    if (!temRegistro_) return;
    if (!ConfirmaExclusao()) return;
    // The description is taken while the record is still on the screen and in the table, as the
    // audit row is written after it is gone.
    const QString excluido = DescricaoRegistro();
    QString erro;
    // Clears a refusal left by an earlier attempt; otherwise a failure of another kind would be
    // reported as that one.
    recusa_ = records::Releitura::Mantido;
    if (!emTransacao([this] { return ExcluiRegistro(); }, &erro)) {
        if (mostraRecusaGravado()) return;
        ui::MsgBox(erro.isEmpty() ? MensagemExclusaoRecusada() : erro,
                   ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return;
    }
    audita(AuditoriaConfirmacao, QStringLiteral("Exclusão: ") + excluido);
    LimpaCampos();
    const bool outro = LocalizaDepoisDeExcluir();
    registroCarregado(outro);
    if (!outro) cmd_novo->setFocus();
}

bool TelaCadastro::ConfirmaExclusao()
{
    return ui::MsgBox(QStringLiteral("Deseja Realmente Excluir Este Registro?"),
                      ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                      QStringLiteral("Exclusão de Registro!")) == ui::vbYes;
}

void TelaCadastro::cmd_pesquisa_Click()
{
    audita(AuditoriaPesquisa, QString());
    if (PesquisaRegistro()) registroCarregado(true);
}

// The key press is audited even if there is nowhere to go. When LocalizaRegistro finds nothing,
// for example past the last record, the current record and the buttons stay as they are.
void TelaCadastro::move(Movimento m, int operacao)
{
    audita(operacao, QString());
    if (LocalizaRegistro(m)) registroCarregado(true);
}

void TelaCadastro::cmd_primeiro_Click() { move(Movimento::Primeiro, AuditoriaPrimeiro); }
void TelaCadastro::cmd_anterior_Click() { move(Movimento::Anterior, AuditoriaAnterior); }
void TelaCadastro::cmd_proximo_Click() { move(Movimento::Proximo, AuditoriaProximo); }
void TelaCadastro::cmd_ultimo_Click() { move(Movimento::Ultimo, AuditoriaUltimo); }

// Validates, writes in a transaction, audits and only then goes back to navigation. Each failure
// returns before the state changes, except a refusal noted by recusaGravado, which drops the
// typing and shows what the table now holds.
void TelaCadastro::cmd_ok_Click()
{
    if (estado_ == Estado::Navegando) return;
    const Verificacao v = VerificaCampos();
    // An empty message refuses silently: the focus still goes to the refused field and nothing is
    // written.
    if (!v.valida()) {
        if (!v.mensagem.isEmpty()) ui::MsgBox(v.mensagem, ui::vbInformation, v.titulo);
        FocoNoCampoRecusado(v.foco);
        return;
    }
    // Kept in a local because setEstado below ends the state it is read from, and DepoisDeGravar
    // still needs it.
    const bool novo = estado_ == Estado::Incluindo;
    const QString depois = DescricaoRegistro();
    QString erro;
    recusa_ = records::Releitura::Mantido;
    if (!emTransacao([this, novo] { return GravaRegistro(novo); }, &erro)) {
        if (mostraRecusaGravado()) return;
        // The typed record stays on the screen, in the same state, so nothing typed is lost.
        if (erro.isEmpty() && MostraFalhaGravacao()) return;
        ui::MsgBox(erro.isEmpty() ? (novo ? QStringLiteral("Não foi possível incluir este registro!")
                                          : QStringLiteral("Não foi possível alterar este registro!"))
                                  : erro,
                   ui::vbInformation, TituloFalhaGravacao());
        return;
    }
    // The confirmation is audited once the record is in the database, never for a refused save.
    if (!novo && alteracaoEmDuasLinhas_) {
        audita(AuditoriaConfirmacao, QStringLiteral("De:") + separadorDuasLinhas_ + descricaoAntes_);
        audita(AuditoriaConfirmacao, QStringLiteral("Para:") + separadorDuasLinhas_ + depois);
    } else {
        audita(AuditoriaConfirmacao,
               novo ? depois : QStringLiteral("De:") + descricaoAntes_ + QStringLiteral(" Para:") + depois);
    }
    // Must precede setEstado, whose refresh would otherwise leave Alterar and Excluir off after
    // the first record of an empty table is saved.
    temRegistro_ = true;
    HabilitaCampos(false, false);
    setEstado(Estado::Navegando);
    MostraRegistro();
    // Comes last so that the buttons are already enabled: the default moves the focus to Novo,
    // which is disabled while typing.
    DepoisDeGravar(novo);
}

void TelaCadastro::DepoisDeGravar(bool) { cmd_novo->setFocus(); }

// Shows the record that was current before Novo or Alterar, or clears the fields if there was
// none. The focus is set after setEstado because the choice between Alterar and Novo reads the
// refreshed buttons.
void TelaCadastro::cmd_cancelar_Click()
{
    audita(AuditoriaCancelar, QString());
    HabilitaCampos(false, false);
    setEstado(Estado::Navegando);
    if (temRegistro_) MostraRegistro();
    else LimpaCampos();
    (cmd_alterar->isEnabled() ? cmd_alterar : cmd_novo)->setFocus();
}

void TelaCadastro::cmd_sair_Click()
{
    if (estado_ != Estado::Navegando) return;
    eventos_->unloadMe();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Whether the user, since this was made, called a print off at the PDF file's name and gave no file
// at all: nothing was printed.
struct ArquivoPdfRecusado {
    int dados = kvt::print::pdfFilesGiven();
    int recusados = kvt::print::pdfFilesRefused();
    // Compares with the counts taken at construction. Starting from 2 given and 0 refused, 2 and 1
    // afterwards means the print was called off; 3 and 1 means some file was still given, so it
    // counts as printed.
    bool desistiu() const { return kvt::print::pdfFilesRefused() > recusados && kvt::print::pdfFilesGiven() == dados; }
};

}  // namespace

TelaRelatorio::TelaRelatorio(const QString& nomeTela, QWidget* parent)
    : QDialog(parent), nomeTela_(nomeTela)
{
    setObjectName(nomeTela);
    auto* raiz = new QVBoxLayout(this);
    campos_ = new QVBoxLayout;
    raiz->addLayout(campos_);
    cmd_imprimir = Botao(this, "cmd_imprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime (F6)"));
    cmd_visualizar = Botao(this, "cmd_visualizar", QStringLiteral("&Visualizar"), QStringLiteral("Visualiza (F9)"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("Sair"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(cmd_imprimir);
    linha->addWidget(cmd_visualizar);
    linha->addWidget(cmd_sair);
    raiz->addLayout(linha);
    eventos_ = new EventWiring(this);
    eventos_->load([this] { Form_Load(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .formKeyDown([this](int& tecla, int shift) { Form_KeyDown(tecla, shift); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_visualizar, [this] { cmd_visualizar_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void TelaRelatorio::Form_Load()
{
    if (carregada_) return;
    carregada_ = true;
    if (auditoriaAbertura_) GravaAuditoria(1, nomeTela_, AuditoriaAbertura, QString());
}

void TelaRelatorio::Form_Unload(int&)
{
    if (descarregada_) return;
    descarregada_ = true;
    GravaAuditoria(1, nomeTela_, AuditoriaFechamento, QString());
}

// Here F9 means preview, while on the record screens it moves to the next record. Other keys pass
// on unchanged.
void TelaRelatorio::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0) return;
    QPushButton* botao = keyCode == vbKeyF6 ? cmd_imprimir : keyCode == vbKeyF9 ? cmd_visualizar : nullptr;
    if (!botao) return;
    keyCode = 0;
    clickByKey(botao, true);
}

// The row here is for screens whose Imprimir returns true. The default Imprimir returns false
// because Roda writes its own audit row, and returning true would record the print twice.
void TelaRelatorio::cmd_imprimir_Click()
{
    const ArquivoPdfRecusado recusa;
    if (Imprimir() && !recusa.desistiu()) GravaAuditoria(1, nomeTela_, AuditoriaImprimir, QString());
}

void TelaRelatorio::cmd_visualizar_Click()
{
    if (Visualizar()) GravaAuditoria(1, nomeTela_, AuditoriaVisualizar, QString());
}

void TelaRelatorio::cmd_sair_Click() { eventos_->unloadMe(); }

bool TelaRelatorio::Imprimir()
{
    Roda(true);
    return false;
}

bool TelaRelatorio::Visualizar()
{
    Roda(false);
    return false;
}

TelaRelatorio::~TelaRelatorio() = default;

// False means the user gave up the choice and stops the run. Fiscal and Nenhuma ask nothing and
// let the run go on.
bool TelaRelatorio::EscolheImpressoraRelatorio(ImpressoraRelatorio tipo)
{
    switch (tipo) {
    case ImpressoraRelatorio::Grafica: return EscolheImpressoraLaser(this);
    case ImpressoraRelatorio::Texto: return EscolheImpressora(this);
    case ImpressoraRelatorio::Fiscal:
    case ImpressoraRelatorio::Nenhuma: break;
    }
    return true;
}

// May be called repeatedly: the report steps close the box early and the end of Roda calls this
// again, when the null pointer makes it do nothing. deleteLater puts off the deletion until
// control is back in the event loop.
void TelaRelatorio::FechaAguarde()
{
    if (!aguarde_) return;
    aguarde_->Finaliza();
    aguarde_->deleteLater();
    aguarde_ = nullptr;
}

QWidget* TelaRelatorio::FocoDepois(bool imprimir, bool) { return imprimir ? cmd_sair : nullptr; }

// Carries one print or preview from validation to the restored focus and tells whether a report
// was emitted. EncerraRodada gets false when validation refused the fields and true when the run
// got past it, even if the printer choice was then called off.
bool TelaRelatorio::Roda(bool imprimir)
{
    // A key pressed again while the report runs (its preview is modal) starts no second run.
    if (rodando_ || !IniciaRodada(imprimir)) return false;
    if (!ValidaCampos()) {
        EncerraRodada(imprimir, false);
        return false;
    }
    rodando_ = true;
    // Read before the loop below clears a button's focus, so that the run can end where the user
    // was.
    QWidget* focoAntes = focusWidget();
    QPushButton* const botoes[] = {cmd_imprimir, cmd_visualizar, cmd_sair};
    // Remembers each button's state, so one that the screen had disabled before the run is not
    // enabled by it.
    bool habilitados[3];
    for (int i = 0; i < 3; ++i) {
        habilitados[i] = botoes[i]->isEnabled();
        // A disabled button would hand its focus on to the next field (and run that field's
        // focus events); the focus comes back after the run.
        if (botoes[i]->hasFocus()) botoes[i]->clearFocus();
        botoes[i]->setEnabled(false);
    }
    // Read after the buttons gave up their focus; a different widget at the end means the run
    // itself moved it.
    QWidget* const focoNoInicio = focusWidget();
    focoDepois_ = nullptr;
    // Whatever ends the run (an error included), the buttons come back and a next run may start.
    struct Restaura {
        TelaRelatorio* tela;
        QPushButton* const* botoes;
        const bool* habilitados;
        bool pendente = true;
        void agora()
        {
            // The exchange lets the work happen once: on the normal path the explicit call does it
            // and the destructor then finds nothing pending; when an exception leaves Roda, the
            // destructor does it.
            if (!std::exchange(pendente, false)) return;
            tela->FechaAguarde();
            for (int i = 0; i < 3; ++i) botoes[i]->setEnabled(habilitados[i]);
            tela->rodando_ = false;
        }
        ~Restaura() { agora(); }
    } restaura{this, botoes, habilitados};
    bool emitido = false;
    // A refused printer produces nothing and writes no audit row.
    if (EscolheImpressoraRelatorio(Impressora(imprimir)) && ConfirmaRelatorio(imprimir)) {
        // The wait box comes after the printer choice, so it never stands under a dialog.
        const QString textoAguarde = TextoAguarde(imprimir);
        if (!textoAguarde.isEmpty()) {
            aguarde_ = new frmAguarde(this);
            const QRect g = geometry();
            // The wait box takes its position in twips, at 1440 to the inch; with 96 pixels to the
            // inch that is 15 per pixel, so a width of 400 pixels is passed as 6000.
            const kvt::Currency twips(15);
            aguarde_->show();
            aguarde_->MostraMensagens(textoAguarde, windowTitle(), kvt::Currency(g.top()) * twips,
                                      kvt::Currency(g.left()) * twips, kvt::Currency(g.width()) * twips,
                                      kvt::Currency(g.height()) * twips);
        }
        const bool audita = AuditaRelatorio(imprimir);
        if (!imprimir || ImpressoraAtual() != kvt::print::pdfDeviceName()) {
            // For previews and for printers other than the PDF one, the row is written before the
            // report is generated, so it does not depend on the result in emitido.
            if (audita) GravaAuditoria(1, TelaAuditoria(), OperacaoAuditoria(imprimir), TextoAuditoria(imprimir));
            emitido = GeraRelatorio(imprimir);
        } else {
            // On the PDF printer the file's name is the last step of choosing where a print goes,
            // and it is asked as the document starts: the print is audited once it went to a file,
            // and a print the user called off there printed nothing and is not audited.
            const QString texto = TextoAuditoria(imprimir);
            // The counts are taken just before the report is generated, so only a refusal during
            // this print can suppress its row.
            const ArquivoPdfRecusado recusa;
            emitido = GeraRelatorio(imprimir);
            if (audita && !recusa.desistiu()) GravaAuditoria(1, TelaAuditoria(), OperacaoAuditoria(imprimir), texto);
        }
    }
    EncerraRodada(imprimir, true);
    // Called explicitly instead of waiting for the destructor: the buttons must be enabled again
    // before the focus is chosen, as a disabled one would fail the test below.
    restaura.agora();
    // The focus the run asked for; else the field the run moved it to; else the screen's choice;
    // else where it was.
    QWidget* foco = focoDepois_.data();
    if (!foco && focusWidget() != focoNoInicio) foco = focusWidget();
    if (!foco) foco = FocoDepois(imprimir, emitido);
    if (!foco) foco = focoAntes;
    if (foco && foco->isEnabled() && foco->isVisible()) foco->setFocus();
    return emitido;
}

// Default generation: the screen builds the request and the destination is set here, replacing
// whatever MontaPedido put there. The wait box covers the building and is closed before the report
// is emitted, so it does not stand over the preview.
bool TelaRelatorio::GeraRelatorio(bool imprimir)
{
    PedidoRelatorio pedido = MontaPedido();
    pedido.destino = imprimir ? PedidoRelatorio::Destino::Impressora : PedidoRelatorio::Destino::Janela;
    FechaAguarde();
    return EmiteRelatorio(pedido);
}

// Alternative for reports written as text: monta fills the script, and false from it ends quietly
// with nothing shown. A std::exception becomes a message box and a false result. Each path closes
// the wait box first, so that neither the output nor the message appears with it still open.
bool TelaRelatorio::EmiteRoteiro(bool imprimir, const QString& titulo, const std::function<bool(RoteiroTexto&)>& monta)
{
    try {
        RoteiroTexto r;
        if (!monta(r)) {
            FechaAguarde();
            return false;
        }
        FechaAguarde();
        r.mostra(titulo, imprimir);
        return true;
    } catch (const std::exception& e) {
        FechaAguarde();
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, QStringLiteral("Atenção!"));
        return false;
    }
}

}  // namespace kvt::shell

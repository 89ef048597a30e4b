#pragma once
// The data-entry button protocol every data-entry screen shares, and the print/preview keys of the
// report screens.
//
// The base owns the buttons (Novo, Alterar, Excluir, Pesquisa, the four moves, Ok, Cancelar,
// Sair), the keys F2 to F12, the states (browsing, new, altering) that enable and disable them,
// the confirmations and the audit rows of each button. A screen supplies only: empty the fields,
// show the record, check the fields (answering the message to show), save or delete the record
// (run inside one transaction), and the finds of the moves. Messages are shown only after the
// transaction has been committed or rolled back.

#include "shell/kvt_relatorio.h"
#include "shell/kvt_relatorio_texto.h"
#include "records/registro.h"

#include <QDialog>
#include <QPushButton>
#include <QPointer>
#include <QString>
#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QVBoxLayout;
class QWidget;

namespace kvt::shell {

class EventWiring;
class frmAguarde;

// The answer of a screen's check of its fields: an empty message means the record may be saved.
struct Verificacao {
    QString mensagem;
    QString titulo = QStringLiteral("Atenção!");
    QWidget* foco = nullptr;      // the field that gets the focus after the message
    bool recusada = false;        // refused without a message of the base (the screen has told it)

    static Verificacao ok() { return {}; }
    // Refused after the screen's own question or message; `foco` takes the focus.
    static Verificacao recusa(QWidget* foco) { return {QString(), QString(), foco, true}; }
    bool valida() const { return mensagem.isEmpty() && !recusada; }
};

// Audit operation codes of the screens.
enum OperacaoAuditoria : int {
    AuditoriaAbertura = 1, AuditoriaNovo = 2, AuditoriaAlterar = 3, AuditoriaExcluir = 4,
    AuditoriaPesquisa = 5, AuditoriaVisualizar = 6, AuditoriaImprimir = 7, AuditoriaEmail = 8,
    AuditoriaCancelar = 9, AuditoriaConfirmacao = 10, AuditoriaFechamento = 11,
    AuditoriaPrimeiro = 12, AuditoriaAnterior = 13, AuditoriaProximo = 14, AuditoriaUltimo = 15,
};

// The window of a data-entry screen closed while a record is being typed (new or altering): the
// typed record is never dropped without a word. Answers true when the user leaves it (Sim).
bool ConfirmaSaidaEmDigitacao();

class TelaCadastro : public QDialog {
    Q_OBJECT
public:
    enum class Estado { Navegando, Incluindo, Alterando };
    enum class Movimento { Primeiro, Anterior, Proximo, Ultimo };

    // nomeTela: the screen's internal name (also its objectName and the audit rows' screen).
    explicit TelaCadastro(const QString& nomeTela, QWidget* parent = nullptr);
    ~TelaCadastro() override;

    Estado estado() const { return estado_; }
    bool temRegistro() const { return temRegistro_; }

    // The panel the screen puts its fields in (above the buttons).
    QVBoxLayout* areaCampos() const { return campos_; }

    QPushButton* cmd_novo;
    QPushButton* cmd_alterar;
    QPushButton* cmd_excluir;
    QPushButton* cmd_pesquisa;
    QPushButton* cmd_primeiro;
    QPushButton* cmd_anterior;
    QPushButton* cmd_proximo;
    QPushButton* cmd_ultimo;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;
    QPushButton* cmd_sair;

    // The screen's wiring, for the controls of its own fields.
    EventWiring& eventos() const { return *eventos_; }

public Q_SLOTS:
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    // F2 Novo … F12 Cancelar (key codes of the screens' keyboard).
    void Form_KeyDown(int& keyCode, int shift);
    void cmd_novo_Click();
    void cmd_alterar_Click();
    void cmd_excluir_Click();
    void cmd_pesquisa_Click();
    void cmd_primeiro_Click();
    void cmd_anterior_Click();
    void cmd_proximo_Click();
    void cmd_ultimo_Click();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void cmd_sair_Click();

protected:
    // Empty the fields for a new record.
    virtual void LimpaCampos() = 0;
    // Show the record in hand on the fields.
    virtual void MostraRegistro() = 0;
    // Enable the entry fields while a record is being typed (new or altering). `novo`: a new one,
    // whose key fields may be typed too.
    virtual void HabilitaCampos(bool habilita, bool novo) { (void)habilita; (void)novo; }
    // Check the typed fields before saving.
    virtual Verificacao VerificaCampos() = 0;
    // Write the typed record (inside a transaction the base opens and closes). False rolls back.
    virtual bool GravaRegistro(bool novo) = 0;
    // Delete the record in hand (inside a transaction). False rolls back.
    virtual bool ExcluiRegistro() = 0;
    // Find the record of a move; false when there is none (the shown record stays).
    virtual bool LocalizaRegistro(Movimento movimento) = 0;
    // The screen's search (usually the generic lookup); true when a record was found and loaded.
    virtual bool PesquisaRegistro() { return false; }
    // A short description of the record in hand for the audit rows ("Codigo: 3 Nome: ANA").
    virtual QString DescricaoRegistro() const { return {}; }
    // The record as loaded, for the "De:" row of a change, taken at Alterar: by default its
    // description then.
    virtual QString DescricaoAnterior() const { return DescricaoRegistro(); }
    // The question before a deletion; true to delete. Default: "Deseja Realmente Excluir Este
    // Registro?".
    virtual bool ConfirmaExclusao();
    // The record shown after a deletion; false when none is left. Default: the last one.
    virtual bool LocalizaDepoisDeExcluir() { return LocalizaRegistro(Movimento::Ultimo); }
    // A key of the screen's own that the F keys of the base do not take (F6 ...).
    virtual void TeclaDaTela(int& keyCode, int shift) { (void)keyCode; (void)shift; }
    // Whether the record in hand may be altered and deleted (its kind, the user's rights): Alterar
    // and Excluir, and their keys, stay disabled while it answers false.
    virtual bool RegistroAlteravel() const { return true; }
    // Whether a new record may be started (the user's rights): Novo, and its key, stay disabled
    // while it answers false.
    virtual bool NovoPermitido() const { return true; }
    // The title of the message of a save that failed or was refused.
    virtual QString TituloFalhaGravacao() const { return QStringLiteral("Erro de Verificação!"); }
    // After a save that failed and was rolled back: a screen that collected its own messages of
    // the failure (each with its title) shows them and answers true; else the base tells it.
    virtual bool MostraFalhaGravacao() { return false; }
    // Whether the user may start entries on the screen at all (Novo, Alterar and Excluir, and
    // their keys, stay disabled while it answers false).
    virtual bool DigitacaoPermitida() const { return true; }
    // After the base has set its buttons for the state and the record in hand: a screen whose
    // mode narrows them further (a companion program's call) does it here.
    virtual void AjustaBotoes() {}
    // After a save has been committed and the record shown: by default the focus goes to Novo.
    virtual void DepoisDeGravar(bool novo);
    // The message of a deletion the database refused.
    virtual QString MensagemExclusaoRecusada() const { return QStringLiteral("Não foi possível excluir este registro!"); }
    // What a refusal of ConfereGravado tells of a record no longer stored (a screen whose records
    // leave their table when settled names that too).
    virtual QString MensagemRegistroExcluido() const;
    // Whether Pesquisa is offered while browsing (off for a screen without a lookup).
    virtual bool PesquisaPermitida() const { return true; }
    // Whether Pesquisa and the moves stay enabled while no record is on show.
    virtual bool NavegaSemRegistro() const { return true; }

    // Whether the base writes the audit rows of its buttons (opening, Novo, Alterar, Excluir,
    // Pesquisa, the moves, Ok, Cancelar, closing): on unless the screen writes none.
    void setGravaAuditoria(bool grava) { gravaAuditoria_ = grava; }
    bool gravaAuditoria() const { return gravaAuditoria_; }
    // For a screen that writes only its opening rows itself (at every activation): the base
    // writes the closing row and no other.
    void setAuditoriaSoFechamento() { gravaAuditoria_ = false; auditaFechamento_ = true; }
    // A change audited as two rows, "De:" with the record as it was and "Para:" as saved, each
    // word followed by `separador`, instead of one.
    void setAlteracaoEmDuasLinhas(bool sim, const QString& separador = QStringLiteral(" "))
    {
        alteracaoEmDuasLinhas_ = sim;
        separadorDuasLinhas_ = separador;
    }
    // Off for a screen without the F2 to F12 keys (its buttons only).
    void setTeclasFuncao(bool ativas) { teclasFuncao_ = ativas; }
    // Off for a screen whose Excluir is reached by its button only (F4 does nothing).
    void setTeclaExcluir(bool ativa) { teclaExcluir_ = ativa; }

    // Inside GravaRegistro or ExcluiRegistro, before anything is written: `gravado` takes, under
    // its lock, the stored row of the record the screen loaded (`mostrado`; Registro::ReleMostrado).
    // False when another workstation changed or deleted it since: the save or deletion is refused,
    // and once it is rolled back the base tells it in the system's words and shows the stored row
    // (`mostrado` becomes it) or, when it is gone, the record LocalizaDepoisDeExcluir finds. True:
    // write `gravado` with the user's edits (AplicaEdicoes) and withdraw what it names.
    template <class R> bool ConfereGravado(R& gravado, R& mostrado, const QStringList& livres = {})
    {
        const records::Releitura r = gravado.ReleMostrado(mostrado, livres);
        if (r == records::Releitura::Mantido) return true;
        recusaGravado(r, [&mostrado, guardado = gravado] { mostrado = guardado; });
        return false;
    }

    // For a screen that loads a record by itself (a typed code): shows it and enables its buttons.
    void registroCarregado(bool encontrado);
    void setEstado(Estado e);
    void atualizaBotoes();
    const QString& nomeTela() const { return nomeTela_; }

private:
    void move(Movimento m, int operacao);
    void audita(int operacao, const QString& texto = QString()) const;
    // Runs the work in one transaction; false when it failed or was rolled back (erro: the text
    // of an exception it raised).
    bool emTransacao(const std::function<bool()>& trabalho, QString* erro);
    void recusaGravado(records::Releitura r, std::function<void()> recarrega);
    // After a rollback: the refusal of ConfereGravado told and the stored row shown; false when
    // there was none.
    bool mostraRecusaGravado();

    QString nomeTela_;
    Estado estado_ = Estado::Navegando;
    bool temRegistro_ = false;
    bool carregada_ = false;
    bool descarregada_ = false;
    bool gravaAuditoria_ = true;
    bool auditaFechamento_ = false;
    bool teclasFuncao_ = true;
    bool teclaExcluir_ = true;
    bool alteracaoEmDuasLinhas_ = false;
    QString separadorDuasLinhas_;
    QString descricaoAntes_;
    records::Releitura recusa_ = records::Releitura::Mantido;
    std::function<void()> recarrega_;
    QVBoxLayout* campos_;
    EventWiring* eventos_;
};

// The printer a report asks for before it runs: the choice of graphic reports, the choice of text
// reports (the dot-matrix printer and its width), the fiscal printer, or none.
enum class ImpressoraRelatorio { Grafica, Texto, Fiscal, Nenhuma };

// Report screens: F6 prints and F9 previews. A report screen declares its report; the base runs it
// (Roda): the screen's checks, the buttons off, the wait box, the printer choice, the audit row
// with the screen's text, the report, the buttons back on and the focus.
class TelaRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TelaRelatorio(const QString& nomeTela, QWidget* parent = nullptr);
    ~TelaRelatorio() override;

    QVBoxLayout* areaCampos() const { return campos_; }
    QPushButton* cmd_imprimir;
    QPushButton* cmd_visualizar;
    QPushButton* cmd_sair;

    EventWiring& eventos() const { return *eventos_; }

public Q_SLOTS:
    void Form_Load();
    void Form_Unload(int& cancel);
    // F6 prints, F9 previews.
    virtual void Form_KeyDown(int& keyCode, int shift);
    void cmd_imprimir_Click();
    void cmd_visualizar_Click();
    void cmd_sair_Click();

protected:
    // Print or preview; true asks the base to write the print or preview audit row afterwards.
    // By default the run flow (Roda), which writes its row itself before the report.
    virtual bool Imprimir();
    virtual bool Visualizar();

    // The run of a print (`imprimir`) or a preview; false when anything stopped it.
    bool Roda(bool imprimir);

    // --- What a report screen declares for the run.
    // Before the checks (a trail line, a work file opened); false ends the run there.
    virtual bool IniciaRodada(bool imprimir) { (void)imprimir; return true; }
    // The run's last step, whatever stopped it: `conferida` once the screen's checks passed (the
    // printer may have been refused since), the buttons then still off. The fiscal printer's steps
    // after a report; the files of IniciaRodada closed.
    virtual void EncerraRodada(bool imprimir, bool conferida) { (void)imprimir; (void)conferida; }
    // The screen's checks; false when refused (the message shown, the focus on the field).
    virtual bool ValidaCampos() { return true; }
    // The wait box's title while the report is prepared ("Gerando Relatório!"); empty: no box.
    // The box closes before a preview or any question is shown.
    virtual QString TextoAguarde(bool imprimir) const { (void)imprimir; return {}; }
    // The printer the run asks for.
    virtual ImpressoraRelatorio Impressora(bool imprimir) { (void)imprimir; return ImpressoraRelatorio::Grafica; }
    // A question of the screen's once the printer is chosen (a missing table ...); false ends
    // the run without an audit row.
    virtual bool ConfirmaRelatorio(bool imprimir) { (void)imprimir; return true; }
    // The operation of the audit row: print or preview.
    virtual int OperacaoAuditoria(bool imprimir) const { return imprimir ? AuditoriaImprimir : AuditoriaVisualizar; }
    // False: the run writes no print or preview audit row (a form that records nothing).
    virtual bool AuditaRelatorio(bool imprimir) const { (void)imprimir; return true; }
    // The text of the print or preview audit row; written only once a printer was chosen.
    virtual QString TextoAuditoria(bool imprimir) const { (void)imprimir; return {}; }
    // The screen under whose name the audit rows are written.
    virtual QString TelaAuditoria() const { return nomeTela_; }
    // The report itself; by default the report of the screen's request (MontaPedido). A text
    // report writes its script through EmiteRoteiro; a drawn one draws on the program's printer.
    // True when a report was shown or printed.
    virtual bool GeraRelatorio(bool imprimir);
    // The request of the report the screen runs (its destination is set by the flow).
    virtual PedidoRelatorio MontaPedido() { return {}; }
    // Where the focus goes after the run; null keeps it where it was. By default Sair after a
    // print.
    virtual QWidget* FocoDepois(bool imprimir, bool emitido);

    // A text report: `monta` writes the script (false: nothing to show, told by the screen); the
    // wait box closes and the script goes to the preview (or to the printer) under `titulo`. An
    // error writing the script is told ("Atenção!"). True when shown or printed.
    bool EmiteRoteiro(bool imprimir, const QString& titulo, const std::function<bool(RoteiroTexto&)>& monta);
    // The focus after the run, asked for during it (the buttons are off until it ends).
    void FocoAoFim(QWidget* campo) { focoDepois_ = campo; }
    // Closes the wait box (before a modal preview or a question of the screen's run).
    void FechaAguarde();
    // The choice of `Impressora` on its own; false produces nothing.
    bool EscolheImpressoraRelatorio(ImpressoraRelatorio tipo);

    // The print or preview run of the request (the older name of Roda's request run).
    bool Emite(PedidoRelatorio::Destino destino) { return Roda(destino == PedidoRelatorio::Destino::Impressora); }
    const QString& nomeTela() const { return nomeTela_; }
    // Off for a screen that writes its opening row itself (at every activation).
    void setAuditoriaAbertura(bool grava) { auditoriaAbertura_ = grava; }

private:
    QString nomeTela_;
    bool auditoriaAbertura_ = true;
    bool carregada_ = false;
    bool descarregada_ = false;
    bool rodando_ = false;
    QVBoxLayout* campos_;
    EventWiring* eventos_;
    frmAguarde* aguarde_ = nullptr;
    QPointer<QWidget> focoDepois_;
};

}  // namespace kvt::shell

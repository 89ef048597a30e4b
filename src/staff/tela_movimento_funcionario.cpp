/*
 * Implements the common behaviour of entry screens keyed by date and employee: the two key fields,
 * the moves between records, the switch between browsing and editing, and the early duplicate
 * check. The derived screen supplies the record, its key, the existence test and the focus for
 * alterations through virtual methods. Two flags carry state between calls: ultimoSilencioso_
 * mutes one search for the last record, and gravou_ tells HabilitaCampos which button gets the
 * focus once editing ends.
 */
#include "staff/tela_movimento_funcionario.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::staff {

using kvt::shell::Verificacao;

TelaMovimentoFuncionario::TelaMovimentoFuncionario(const QString& nomeTela, const QString& titulo, QWidget* parent)
    : TelaCadastro(nomeTela, parent)
{
    setGravaAuditoria(false);   // these screens write no audit rows
    setWindowTitle(titulo);
    cmd_pesquisa->hide();
    fra_dados = Controle<QGroupBox>(this, "fra_dados");
    msk_data = kvt::shell::CampoData(fra_dados, "msk_data");
    dbcbo_funcionario = Controle<QComboBox>(fra_dados, "dbcbo_funcionario");
    // The grid has to exist before the first call of rotulo, which adds its label to it.
    grade_ = new QGridLayout(fra_dados);
    rotulo("Data", msk_data, 0);
    grade_->addWidget(msk_data, 0, 1);
    rotulo("Funcionário", dbcbo_funcionario, 1);
    grade_->addWidget(dbcbo_funcionario, 1, 1, 1, 2);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); });
}

void TelaMovimentoFuncionario::rotulo(const char* texto, QWidget* campo, int linha)
{
    auto* l = new QLabel(QString::fromUtf8(texto), fra_dados);
    l->setBuddy(campo);
    grade_->addWidget(l, linha, 0);
}

void TelaMovimentoFuncionario::CarregaFuncionarios()
{
    // The chosen code is remembered because refilling the list loses the selection. If that
    // employee is no longer listed, findData gives -1, nothing is selected and funcionarioDaLista
    // returns 0.
    const int escolhido = funcionarioDaLista();
    CarregaListaFuncionarios(dbcbo_funcionario, gEmpresa, false);
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(escolhido));
}

int TelaMovimentoFuncionario::funcionarioDaLista() const
{
    // Zero stands for no choice, and the callers treat zero or less that way.
    return dbcbo_funcionario->currentIndex() < 0 ? 0 : dbcbo_funcionario->currentData().toInt();
}

// Every activation reloads the employees; the first one shows the last record, focus on Novo.
void TelaMovimentoFuncionario::Form_Activate()
{
    CarregaFuncionarios();
    if (!primeiraAtivacao_) return;
    // Cleared before the record is shown, so later activations stop at the reload and leave the
    // record and focus alone.
    primeiraAtivacao_ = false;
    if (temRegistro()) MostraRegistro();
    cmd_novo->setFocus();
}

bool TelaMovimentoFuncionario::LocalizaRegistro(Movimento movimento)
{
    // Silence covers one search only: the first Ultimo uses up the flag whether or not it finds a
    // record, while the other moves leave it set. A silent search neither warns nor moves the
    // focus.
    const bool silencioso = ultimoSilencioso_ && movimento == Movimento::Ultimo;
    if (movimento == Movimento::Ultimo) ultimoSilencioso_ = false;
    const auto semRegistros = [this, silencioso] {
        if (silencioso || !avisaSemRegistros()) return;
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Verificação!"));
    };
    switch (movimento) {
    case Movimento::Primeiro:
        if (registro().LocalizarPrimeiro(gEmpresa)) {
            cmd_proximo->setFocus();
            return true;
        }
        semRegistros();
        return false;
    case Movimento::Ultimo:
        if (registro().LocalizarUltimo(gEmpresa)) {
            if (!silencioso) cmd_anterior->setFocus();
            return true;
        }
        semRegistros();
        return false;
    case Movimento::Anterior:
        // Previous and next start from the record in hand; without one they do nothing and give no
        // message.
        if (!temRegistro()) return false;
        if (registro().LocalizarAnterior()) return true;
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        cmd_proximo->setFocus();
        return false;
    case Movimento::Proximo:
        if (!temRegistro()) return false;
        if (registro().LocalizarProximo()) return true;
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        cmd_anterior->setFocus();
        return false;
    }
    return false;
}

void TelaMovimentoFuncionario::HabilitaCampos(bool habilita, bool novo)
{
    fra_dados->setEnabled(habilita);
    // The move buttons and the OK and Cancel pair replace each other, so no move can be clicked
    // during an entry.
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setVisible(!habilita);
    cmd_ok->setVisible(habilita);
    cmd_cancelar->setVisible(habilita);
    if (!habilita) {
        // Once the buttons are set: Novo after a save, Alterar after a cancel that shows a record.
        const bool gravou = gravou_;
        // The flag is reset here for the next entry, so the queued call below works on its own
        // copy. Whether cmd_alterar is enabled is read only when that call runs, after the current
        // event has finished.
        gravou_ = false;
        if (isVisible())
            QMetaObject::invokeMethod(
                this, [this, gravou] { (!gravou && cmd_alterar->isEnabled() ? cmd_alterar : cmd_novo)->setFocus(); },
                Qt::QueuedConnection);
        return;
    }
    if (novo) msk_data->setFocus();
    else focoAlteracao()->setFocus();
}

bool TelaMovimentoFuncionario::Duplicado(const QDate& data, int funcionario) const
{
    // An altered record that keeps its key would otherwise find itself. Altering employee 7 on 10
    // March and leaving both as they are gives false; changing to employee 8 asks ExisteRegistro.
    if (estado() == Estado::Alterando && temRegistro() && std::pair(data, funcionario) == chaveRegistro()) return false;
    return ExisteRegistro(data, funcionario);
}

Verificacao TelaMovimentoFuncionario::VerificaDataEFuncionario() const
{
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) return {QStringLiteral("Informe a data."), QStringLiteral("Atenção!"), msk_data};
    if (funcionarioDaLista() <= 0)
        return {QStringLiteral("Escolha o funcionário."), QStringLiteral("Atenção!"), dbcbo_funcionario};
    return Verificacao::ok();
}

void TelaMovimentoFuncionario::msk_data_KeyPress(int& keyAscii) { EnterPara(keyAscii, dbcbo_funcionario); }

void TelaMovimentoFuncionario::dbcbo_funcionario_LostFocus()
{
    // Nothing is checked while browsing or before an employee is chosen. An invalid date is also
    // passed over here, and VerificaDataEFuncionario reports it.
    if (estado() == Estado::Navegando || funcionarioDaLista() <= 0) return;
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    if (!data.isValid() || !Duplicado(data, funcionarioDaLista())) return;
    kvt::ui::MsgBox(QStringLiteral("Registro jâ Cadastrado"), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
    dbcbo_funcionario->setFocus();
}

}  // namespace kvt::staff

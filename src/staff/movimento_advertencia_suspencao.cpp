#include "staff/movimento_advertencia_suspencao.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace kvt::staff {

using kvt::shell::Verificacao;

namespace {

const QString kAtencao = QStringLiteral("Atenção!");
const QString kTabela = QStringLiteral("Movimento_Advertencia_Suspencao");

template <class W>
W* controle(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

bool enter(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    keyAscii = 0;
    return true;
}

}  // namespace

movimento_advertencia_suspencao::movimento_advertencia_suspencao(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_advertencia_suspencao"), parent)
{
    setGravaAuditoria(false);   // the screen writes no audit rows
    setWindowTitle(QStringLiteral("Movimento de Advertência / Suspenção"));
    cmd_pesquisa->hide();

    fra_dados = controle<QGroupBox>(this, "fra_dados");
    msk_data = kvt::shell::CampoData(fra_dados, "msk_data");
    dbcbo_funcionario = controle<QComboBox>(fra_dados, "dbcbo_funcionario");
    fra_tipo = controle<QGroupBox>(fra_dados, "fra_tipo");
    fra_tipo->setTitle(QStringLiteral("Advertência ou Suspensão"));
    opt_advertencia = controle<QRadioButton>(fra_tipo, "opt_advertencia");
    opt_advertencia->setText(QStringLiteral("&Advertência"));
    opt_suspensao = controle<QRadioButton>(fra_tipo, "opt_suspensao");
    opt_suspensao->setText(QStringLiteral("&Suspensão"));
    txt_dias = controle<QLineEdit>(fra_dados, "txt_dias");
    txt_dias->setMaxLength(2);
    txt_dias->setMaximumWidth(60);
    for (int i = 0; i < 4; ++i) {
        txt_motivo[i] = controle<QLineEdit>(fra_dados, QStringLiteral("txt_motivo_%1").arg(i + 1).toLatin1().constData());
        txt_motivo[i]->setMaxLength(100);
    }

    auto* tipos = new QHBoxLayout(fra_tipo);
    tipos->addWidget(opt_advertencia);
    tipos->addWidget(opt_suspensao);
    auto* g = new QGridLayout(fra_dados);
    auto rotulo = [&](const char* texto, QWidget* w, int linha) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_dados);
        l->setBuddy(w);
        g->addWidget(l, linha, 0);
    };
    rotulo("Data", msk_data, 0);
    g->addWidget(msk_data, 0, 1);
    rotulo("Funcionário", dbcbo_funcionario, 1);
    g->addWidget(dbcbo_funcionario, 1, 1, 1, 2);
    g->addWidget(fra_tipo, 2, 1, 1, 2);
    rotulo("Dias", txt_dias, 3);
    g->addWidget(txt_dias, 3, 1);
    rotulo("Motivo", txt_motivo[0], 4);
    for (int i = 0; i < 4; ++i) g->addWidget(txt_motivo[i], 4 + i, 1, 1, 2);
    g->setColumnStretch(2, 1);
    areaCampos()->addWidget(fra_dados);
    setTabOrder(msk_data, dbcbo_funcionario);
    setTabOrder(dbcbo_funcionario, opt_advertencia);
    setTabOrder(opt_advertencia, opt_suspensao);
    setTabOrder(opt_suspensao, txt_dias);
    setTabOrder(txt_dias, txt_motivo[0]);
    for (int i = 0; i < 3; ++i) setTabOrder(txt_motivo[i], txt_motivo[i + 1]);
    resize(640, 360);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); })
        .keyPress(opt_advertencia, [this](int& k) { opt_advertencia_KeyPress(k); })
        .keyPress(opt_suspensao, [this](int& k) { opt_suspensao_KeyPress(k); })
        .keyPress(txt_dias, [this](int& k) { txt_dias_KeyPress(k); });
    for (int i = 0; i < 4; ++i) eventos().keyPress(txt_motivo[i], [this, i](int& k) { txt_motivo_KeyPress(i, k); });

    CentralizaForm(this);
    CarregaFuncionarios();
}

void movimento_advertencia_suspencao::CarregaFuncionarios()
{
    const int escolhido = funcionarioDaLista();
    dbcbo_funcionario->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = ? ORDER BY Nome"),
        {gEmpresa, QStringLiteral("A")});
    for (int i = 0; i < rs.count(); ++i) dbcbo_funcionario->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(escolhido));
}

int movimento_advertencia_suspencao::funcionarioDaLista() const
{
    return dbcbo_funcionario->currentIndex() < 0 ? 0 : dbcbo_funcionario->currentData().toInt();
}

// Every activation reloads the employees; the first one shows the last record, focus on Novo.
void movimento_advertencia_suspencao::Form_Activate()
{
    CarregaFuncionarios();
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    if (temRegistro()) MostraRegistro();
    cmd_novo->setFocus();
}

bool movimento_advertencia_suspencao::LocalizaRegistro(Movimento movimento)
{
    const bool silencioso = ultimoSilencioso_ && movimento == Movimento::Ultimo;
    if (movimento == Movimento::Ultimo) ultimoSilencioso_ = false;
    const auto semRegistros = [silencioso] {
        if (silencioso) return;
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Verificação!"));
    };
    switch (movimento) {
    case Movimento::Primeiro:
        if (medida_.LocalizarPrimeiro(gEmpresa)) {
            cmd_proximo->setFocus();
            return true;
        }
        semRegistros();
        return false;
    case Movimento::Ultimo:
        if (medida_.LocalizarUltimo(gEmpresa)) {
            if (!silencioso) cmd_anterior->setFocus();
            return true;
        }
        semRegistros();
        return false;
    case Movimento::Anterior:
        if (!temRegistro()) return false;
        if (medida_.LocalizarAnterior()) return true;
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbExclamation, kAtencao);
        cmd_proximo->setFocus();
        return false;
    case Movimento::Proximo:
        if (!temRegistro()) return false;
        if (medida_.LocalizarProximo()) return true;
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbExclamation, kAtencao);
        cmd_anterior->setFocus();
        return false;
    }
    return false;
}

void movimento_advertencia_suspencao::LimpaCampos()
{
    msk_data->clear();
    dbcbo_funcionario->setCurrentIndex(-1);
    opt_advertencia->setChecked(true);
    txt_dias->clear();
    for (QLineEdit* m : txt_motivo) m->clear();
}

void movimento_advertencia_suspencao::MostraRegistro()
{
    msk_data->setText(Format(medida_.Data, QStringLiteral("dd/mm/yyyy")));
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(medida_.CodigoFuncionario));
    (medida_.Tipo == QLatin1String("A") ? opt_advertencia : opt_suspensao)->setChecked(true);
    txt_dias->setText(medida_.Dias > 0 ? QString::number(medida_.Dias) : QString());   // "##": 0 shows empty
    const QString motivos[] = {medida_.Motivo1, medida_.Motivo2, medida_.Motivo3, medida_.Motivo4};
    for (int i = 0; i < 4; ++i) txt_motivo[i]->setText(motivos[i]);
    fra_dados->setEnabled(false);
}

void movimento_advertencia_suspencao::HabilitaCampos(bool habilita, bool novo)
{
    fra_dados->setEnabled(habilita);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) b->setVisible(!habilita);
    cmd_ok->setVisible(habilita);
    cmd_cancelar->setVisible(habilita);
    if (!habilita) {
        const bool gravou = gravou_;
        gravou_ = false;
        if (isVisible())
            QMetaObject::invokeMethod(
                this, [this, gravou] { (!gravou && cmd_alterar->isEnabled() ? cmd_alterar : cmd_novo)->setFocus(); },
                Qt::QueuedConnection);
        return;
    }
    if (novo) msk_data->setFocus();
    else (opt_suspensao->isChecked() ? opt_suspensao : opt_advertencia)->setFocus();
}

bool movimento_advertencia_suspencao::Duplicado(const QDate& data, int funcionario) const
{
    if (estado() == Estado::Alterando && temRegistro() && data == medida_.Data && funcionario == medida_.CodigoFuncionario)
        return false;
    cMovimentoAdvertenciaSuspencao outro;
    return outro.LocalizarCodigo(gEmpresa, data, funcionario);
}

void movimento_advertencia_suspencao::msk_data_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) dbcbo_funcionario->setFocus();
}

void movimento_advertencia_suspencao::dbcbo_funcionario_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) opt_advertencia->setFocus();
}

void movimento_advertencia_suspencao::dbcbo_funcionario_LostFocus()
{
    if (estado() == Estado::Navegando || funcionarioDaLista() <= 0) return;
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    if (!data.isValid() || !Duplicado(data, funcionarioDaLista())) return;
    kvt::ui::MsgBox(QStringLiteral("Registro jâ Cadastrado"), kvt::ui::vbExclamation, kAtencao);
    dbcbo_funcionario->setFocus();
}

void movimento_advertencia_suspencao::opt_advertencia_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) txt_dias->setFocus();
}

void movimento_advertencia_suspencao::opt_suspensao_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) txt_dias->setFocus();
}

void movimento_advertencia_suspencao::txt_dias_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) {
        txt_motivo[0]->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_advertencia_suspencao::txt_motivo_KeyPress(int indice, int& keyAscii)
{
    if (!enter(keyAscii)) return;
    if (indice < 3) txt_motivo[indice + 1]->setFocus();
    else cmd_ok->setFocus();
}

Verificacao movimento_advertencia_suspencao::VerificaCampos()
{
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    const int dias = txt_dias->text().trimmed().toInt();
    if (!data.isValid()) return {QStringLiteral("Informe a data."), kAtencao, msk_data};
    if (funcionarioDaLista() <= 0) return {QStringLiteral("Escolha o funcionário."), kAtencao, dbcbo_funcionario};
    if (!opt_advertencia->isChecked() && !opt_suspensao->isChecked())
        return {QStringLiteral("Escolha o tipo de falta."), kAtencao, opt_advertencia};
    if (opt_suspensao->isChecked() && dias <= 0)
        return {QStringLiteral("Informe os dias de suspenção."), kAtencao, txt_dias};
    if (opt_advertencia->isChecked() && dias > 0)
        return {QStringLiteral("Advertência não pode ter dias."), kAtencao, txt_dias};
    if (txt_motivo[0]->text().trimmed().isEmpty()) return {QStringLiteral("Informe o motivo."), kAtencao, txt_motivo[0]};
    // One record per employee and day: told before anything is written.
    if (Duplicado(data, funcionarioDaLista())) return {QStringLiteral("Registro jâ Cadastrado"), kAtencao, dbcbo_funcionario};
    return Verificacao::ok();
}

bool movimento_advertencia_suspencao::GravaRegistro(bool novo)
{
    gravou_ = false;
    cMovimentoAdvertenciaSuspencao m;
    m.Empresa = gEmpresa;
    m.Data = kvt::shell::DataDoCampo(msk_data);
    m.CodigoFuncionario = funcionarioDaLista();
    m.Tipo = opt_advertencia->isChecked() ? QStringLiteral("A") : QStringLiteral("S");
    m.Dias = txt_dias->text().trimmed().toInt();
    m.Motivo1 = txt_motivo[0]->text();
    m.Motivo2 = txt_motivo[1]->text();
    m.Motivo3 = txt_motivo[2]->text();
    m.Motivo4 = txt_motivo[3]->text();
    const bool feito = novo ? m.Incluir() : m.Alterar(gEmpresa, medida_.Data, medida_.CodigoFuncionario);
    if (!feito && Duplicado(m.Data, m.CodigoFuncionario))
        throw std::runtime_error(QStringLiteral("Registro jâ Cadastrado").toStdString());
    if (!feito) return false;
    medida_ = m;
    gravou_ = true;
    return true;
}

bool movimento_advertencia_suspencao::ExcluiRegistro()
{
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) return false;
    if (!medida_.Excluir(gEmpresa, medida_.Data, funcionarioDaLista() > 0 ? funcionarioDaLista() : medida_.CodigoFuncionario))
        return false;
    ultimoSilencioso_ = true;
    return true;
}

QString movimento_advertencia_suspencao::MensagemExclusaoRecusada() const
{
    return QStringLiteral("Não foi possível excluir este registro.");
}

QString movimento_advertencia_suspencao::DescricaoRegistro() const
{
    return QStringLiteral("Data: ") + msk_data->text() + QStringLiteral(" Funcionario: ") +
           QString::number(funcionarioDaLista());
}

}  // namespace kvt::staff

/*
 * Lets a user enter, show, change and delete warnings and suspensions, held as one record per
 * company, employee and day. The constructor builds the controls inside areas supplied by the base
 * class and connects the key handlers; the overrides then move data between the controls and
 * medida_. MostraRegistro copies medida_ to the screen, while GravaRegistro gathers the fields
 * into a separate record and replaces medida_ only once the write has succeeded. Until then
 * medida_ still holds the stored key, which the update and the delete depend on.
 */
#include "staff/movimento_advertencia_suspencao.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace kvt::staff {

using kvt::shell::Verificacao;

namespace {

const QString kAtencao = QStringLiteral("Atenção!");

}  // namespace

movimento_advertencia_suspencao::movimento_advertencia_suspencao(QWidget* parent)
    : TelaMovimentoFuncionario(QStringLiteral("movimento_advertencia_suspencao"),
                               QStringLiteral("Movimento de Advertência / Suspenção"), parent)
{
    fra_tipo = Controle<QGroupBox>(fra_dados, "fra_tipo");
    fra_tipo->setTitle(QStringLiteral("Advertência ou Suspensão"));
    // Radio buttons exclude each other only among siblings, so both must have fra_tipo as parent.
    opt_advertencia = Controle<QRadioButton>(fra_tipo, "opt_advertencia");
    opt_advertencia->setText(QStringLiteral("&Advertência"));
    opt_suspensao = Controle<QRadioButton>(fra_tipo, "opt_suspensao");
    opt_suspensao->setText(QStringLiteral("&Suspensão"));
    txt_dias = Controle<QLineEdit>(fra_dados, "txt_dias");
    txt_dias->setMaxLength(2);
    txt_dias->setMaximumWidth(60);
    for (int i = 0; i < 4; ++i) {
        // Index 0 to 3 gives the names txt_motivo_1 to txt_motivo_4. The temporary byte array
        // lives until the call ends, so the pointer is valid only during it.
        txt_motivo[i] = Controle<QLineEdit>(fra_dados, QStringLiteral("txt_motivo_%1").arg(i + 1).toLatin1().constData());
        txt_motivo[i]->setMaxLength(100);
    }

    auto* tipos = new QHBoxLayout(fra_tipo);
    tipos->addWidget(opt_advertencia);
    tipos->addWidget(opt_suspensao);
    QGridLayout* g = grade();
    g->addWidget(fra_tipo, 2, 1, 1, 2);
    rotulo("Dias", txt_dias, 3);
    g->addWidget(txt_dias, 3, 1);
    rotulo("Motivo", txt_motivo[0], 4);
    for (int i = 0; i < 4; ++i) g->addWidget(txt_motivo[i], 4 + i, 1, 1, 2);
    g->setColumnStretch(2, 1);
    areaCampos()->addWidget(fra_dados);
    // Each call places the second control right after the first, so the pairs must stay in this
    // order to form one chain.
    setTabOrder(msk_data, dbcbo_funcionario);
    setTabOrder(dbcbo_funcionario, opt_advertencia);
    setTabOrder(opt_advertencia, opt_suspensao);
    setTabOrder(opt_suspensao, txt_dias);
    setTabOrder(txt_dias, txt_motivo[0]);
    for (int i = 0; i < 3; ++i) setTabOrder(txt_motivo[i], txt_motivo[i + 1]);
    resize(640, 360);

    eventos()
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .keyPress(opt_advertencia, [this](int& k) { opt_advertencia_KeyPress(k); })
        .keyPress(opt_suspensao, [this](int& k) { opt_suspensao_KeyPress(k); })
        .keyPress(txt_dias, [this](int& k) { txt_dias_KeyPress(k); });
    // The index is captured by value, because i is gone by the time a key is pressed.
    for (int i = 0; i < 4; ++i) eventos().keyPress(txt_motivo[i], [this, i](int& k) { txt_motivo_KeyPress(i, k); });

    CentralizaForm(this);
    CarregaFuncionarios();
}

// Starts from a warning without days, a pair that VerificaCampos accepts. medida_ is left alone.
void movimento_advertencia_suspencao::LimpaCampos()
{
    msk_data->clear();
    dbcbo_funcionario->setCurrentIndex(-1);
    opt_advertencia->setChecked(true);
    txt_dias->clear();
    for (QLineEdit* m : txt_motivo) m->clear();
}

// Any Tipo other than "A" is shown as a suspension. The frame is disabled at the end, so a record
// on show can't be edited.
void movimento_advertencia_suspencao::MostraRegistro()
{
    msk_data->setText(Format(medida_.Data, QStringLiteral("dd/mm/yyyy")));
    // findData gives -1 for an employee missing from the list, which leaves the list without a
    // selection.
    dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(medida_.CodigoFuncionario));
    (medida_.Tipo == QLatin1String("A") ? opt_advertencia : opt_suspensao)->setChecked(true);
    txt_dias->setText(medida_.Dias > 0 ? QString::number(medida_.Dias) : QString());   // "##": 0 shows empty
    const QString motivos[] = {medida_.Motivo1, medida_.Motivo2, medida_.Motivo3, medida_.Motivo4};
    for (int i = 0; i < 4; ++i) txt_motivo[i]->setText(motivos[i]);
    fra_dados->setEnabled(false);
}

std::pair<QDate, int> movimento_advertencia_suspencao::chaveRegistro() const
{
    return {medida_.Data, medida_.CodigoFuncionario};
}

// Searches with a record of its own, so that the lookup can't overwrite medida_.
bool movimento_advertencia_suspencao::ExisteRegistro(const QDate& data, int funcionario) const
{
    cMovimentoAdvertenciaSuspencao outro;
    return outro.LocalizarCodigo(gEmpresa, data, funcionario);
}

QWidget* movimento_advertencia_suspencao::focoAlteracao() const
{
    return opt_suspensao->isChecked() ? opt_suspensao : opt_advertencia;
}

void movimento_advertencia_suspencao::dbcbo_funcionario_KeyPress(int& keyAscii) { EnterPara(keyAscii, opt_advertencia); }

void movimento_advertencia_suspencao::opt_advertencia_KeyPress(int& keyAscii) { EnterPara(keyAscii, txt_dias); }
void movimento_advertencia_suspencao::opt_suspensao_KeyPress(int& keyAscii) { EnterPara(keyAscii, txt_dias); }

void movimento_advertencia_suspencao::txt_dias_KeyPress(int& keyAscii)
{
    // The number filter sees only the keys that EnterPara did not take.
    if (!EnterPara(keyAscii, txt_motivo[0])) FiltraTeclaNumero(keyAscii);
}

void movimento_advertencia_suspencao::txt_motivo_KeyPress(int indice, int& keyAscii)
{
    EnterPara(keyAscii, indice < 3 ? static_cast<QWidget*>(txt_motivo[indice + 1]) : cmd_ok);
}

Verificacao movimento_advertencia_suspencao::VerificaCampos()
{
    if (const Verificacao v = VerificaDataEFuncionario(); !v.valida()) return v;
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    // Empty or non-numeric text reads as 0 days: a blank field passes for a warning and is refused
    // for a suspension, while "3" does the opposite.
    const int dias = txt_dias->text().trimmed().toInt();
    if (!opt_advertencia->isChecked() && !opt_suspensao->isChecked())
        return {QStringLiteral("Escolha o tipo de falta."), kAtencao, opt_advertencia};
    if (opt_suspensao->isChecked() && dias <= 0)
        return {QStringLiteral("Informe os dias de suspenção."), kAtencao, txt_dias};
    if (opt_advertencia->isChecked() && dias > 0)
        return {QStringLiteral("Advertência não pode ter dias."), kAtencao, txt_dias};
    // Only the first reason line is required; the other three may stay blank.
    if (txt_motivo[0]->text().trimmed().isEmpty()) return {QStringLiteral("Informe o motivo."), kAtencao, txt_motivo[0]};
    // One record per employee and day: told before anything is written.
    if (Duplicado(data, funcionarioDaLista())) return {QStringLiteral("Registro jâ Cadastrado"), kAtencao, dbcbo_funcionario};
    return Verificacao::ok();
}

bool movimento_advertencia_suspencao::GravaRegistro(bool novo)
{
    // Cleared first, so that every early return and the exception below leave it false.
    gravou_ = false;
    // A change starts from the measure as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cMovimentoAdvertenciaSuspencao gravado;
    if (!novo && !ConfereGravado(gravado, medida_)) return false;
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
    // On a change, the record written is the stored one after it has taken the edits, worked out
    // from the record as shown and the record as typed.
    if (!novo) {
        gravado.AplicaEdicoes(medida_, m);
        m = gravado;
    }
    // The update is addressed by the old key in medida_, so the date or the employee may
    // themselves be changed.
    const bool feito = novo ? m.Incluir() : m.Alterar(gEmpresa, medida_.Data, medida_.CodigoFuncionario);
    // Another workstation may have inserted the same key after VerificaCampos ran. That case is
    // told by an exception; other failures return false.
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
    cMovimentoAdvertenciaSuspencao gravado;
    // The delete runs only if the stored record passes the comparison with the one shown.
    if (!ConfereGravado(gravado, medida_) || !gravado.Excluir(gEmpresa, gravado.Data, gravado.CodigoFuncionario)) return false;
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

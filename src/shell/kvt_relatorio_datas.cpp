/*
 * Builds and checks the date fields that report screens derived from this class share. The
 * constructor creates the emission date and, if asked, the range; without a range those pointers
 * stay null, and the other methods test them to tell which kind of screen they serve. Derived
 * screens add their own rows below, then call ValidaDatas before running a report. Each refusal
 * goes through Recusa, which shows the message and takes the user back to the field.
 */
#include "shell/kvt_relatorio_datas.h"

#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::shell {

bool TeclaEnter(int& keyAscii)
{
    if (keyAscii != vbKeyReturn) return false;
    keyAscii = 0;
    return true;
}

// An invalid date gives an empty string.
QString DataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

RelatorioComDatas::RelatorioComDatas(const QString& nomeTela, const QString& titulo, bool intervalo, QWidget* parent)
    : TelaRelatorio(nomeTela, parent)
{
    setWindowTitle(titulo);
    setAuditoriaAbertura(false);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    grade_ = new QGridLayout(frm_dados);
    const struct {
        const char* rotulo;
        const char* campo;
        const char* botao;
        QLineEdit** c;
        QPushButton** b;
    } datas[] = {{"Data de &emissão", "msk_data", "cmd_data", &msk_data, &cmd_data},
                 {"&Data inicial", "msk_data_i", "cmd_data_i", &msk_data_i, &cmd_data_i},
                 {"D&ata final", "msk_data_f", "cmd_data_f", &msk_data_f, &cmd_data_f}};
    for (const auto& d : datas) {
        // Relies on the emission date being first in the table: without a range the loop stops
        // after it and the other four pointers remain null.
        if (!intervalo && d.c != &msk_data) break;
        *d.c = CampoData(frm_dados, d.campo);
        *d.b = Botao(frm_dados, d.botao, QStringLiteral("..."));
        linhaData(QString::fromUtf8(d.rotulo), *d.c, *d.b);
    }
    grade_->setColumnStretch(3, 1);
    areaCampos()->addWidget(frm_dados);
}

void RelatorioComDatas::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowTitleChange) LarguraParaOTitulo(this);
    TelaRelatorio::changeEvent(e);
}

int RelatorioComDatas::proximaLinha() const { return grade_->rowCount(); }

int RelatorioComDatas::linha(const QString& rotulo, QWidget* campo)
{
    // Read before anything is added, because adding the label already raises the grid's row count.
    const int l = proximaLinha();
    auto* r = new QLabel(rotulo, frm_dados);
    r->setBuddy(campo);
    grade_->addWidget(r, l, 0);
    grade_->addWidget(campo, l, 1);
    return l;
}

void RelatorioComDatas::linhaData(const QString& rotulo, QLineEdit* campo, QPushButton* botao)
{
    grade_->addWidget(botao, linha(rotulo, campo), 2);
}

// A null `seIntervalo` also keeps the range boxes from the calendar, so such a call can only fill
// `campo`.
void RelatorioComDatas::Calendario(QLineEdit* campo, QWidget* seUnica, QWidget* seIntervalo, const QString& restante)
{
    const EscolhaCalendario escolha =
        CalendarioDaCaixa(campo, seIntervalo ? msk_data_i : nullptr, seIntervalo ? msk_data_f : nullptr, restante);
    QWidget* proximo = escolha == EscolhaCalendario::Periodo ? seIntervalo : seUnica;
    if (proximo) proximo->setFocus();
}

void RelatorioComDatas::DiaSelecionadoAoEntrar()
{
    diaAoEntrar_ = true;
    // Boxes the screen lacks are skipped. In "15/03/2024" the selection covers "15", so typing
    // replaces the day first.
    for (QLineEdit* c : {msk_data, msk_data_i, msk_data_f})
        if (c) eventos().gotFocus(c, [c] { c->setSelection(0, 2); }, c->objectName() + QStringLiteral("_GotFocus"));
}

bool RelatorioComDatas::Recusa(QWidget* campo, const QString& mensagem, const QString& titulo)
{
    // RecusaCampo runs first so that the selection set below is the one that remains.
    const bool r = RecusaCampo(mensagem, campo, titulo);
    // A refused date keeps the selection its box takes on entry (the day), not the whole text.
    if (auto* data = qobject_cast<QLineEdit*>(campo); diaAoEntrar_ && data && (data == msk_data || data == msk_data_i || data == msk_data_f))
        data->setSelection(0, 2);
    return r;
}

QDate RelatorioComDatas::dataEmissao() const { return DataDoCampo(msk_data); }
QDate RelatorioComDatas::dataInicial() const { return msk_data_i ? DataDoCampo(msk_data_i) : QDate(); }
QDate RelatorioComDatas::dataFinal() const { return msk_data_f ? DataDoCampo(msk_data_f) : QDate(); }

// Stops at the first refusal, so one message is shown at a time. The order test comes last, as it
// needs two valid dates.
bool RelatorioComDatas::ValidaDatas(const QString& ordem, const QString& titulo)
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."), titulo);
    if (!msk_data_i) return true;
    if (!dataInicial().isValid()) return Recusa(msk_data_i, QStringLiteral("Informe a data inicial."), titulo);
    if (!dataFinal().isValid()) return Recusa(msk_data_f, QStringLiteral("Informe a data final."), titulo);
    // Equal dates pass, which allows a one-day range. An `ordem` of "A data final não pode ser
    // anterior a " gets the initial date's text and a full stop; one that already ends in "." is
    // shown unchanged.
    if (dataFinal() < dataInicial())
        return Recusa(msk_data_f, ordem.endsWith(u'.') ? ordem : ordem + msk_data_i->text() + u'.', titulo);
    return true;
}

// Callers must switch the buttons on again on every way out of a run, Sair being among them.
void RelatorioComDatas::habilitaBotoes(bool sim)
{
    cmd_visualizar->setEnabled(sim);
    cmd_imprimir->setEnabled(sim);
    cmd_sair->setEnabled(sim);
}

}  // namespace kvt::shell

/*
 * Builds the date frame shared by the shop's text reports and supplies the helpers their screens
 * call. The constructor creates the three date rows through one table, and linha() appends further
 * rows below them in the same grid. Calendario() exchanges its dates with the calendar window
 * through the global gString, so nothing else may write to it between the call and the reading of
 * the answer. ValidaDatas() and Recusa() work as a chain that stops at the first refused field.
 */
#include "convenience/relatorio_loja.h"

#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::convenience {

bool EnterAvanca(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    // The key code is passed by reference, so the zero reaches the caller's key event.
    keyAscii = 0;
    return true;
}

QString DataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

RelatorioLoja::RelatorioLoja(const QString& nomeTela, const QString& titulo, QWidget* parent)
    : TelaRelatorio(nomeTela, parent)
{
    setWindowTitle(titulo);
    setAuditoriaAbertura(false);
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    grade_ = new QGridLayout(frm_dados);
    // The addresses of the member pointers are kept in the table so that one loop can both create
    // the controls and store them. The "&" in a label marks its accelerator letter.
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
        *d.c = kvt::shell::CampoData(frm_dados, d.campo);
        *d.b = kvt::shell::Botao(frm_dados, d.botao, QStringLiteral("..."));
        // Taken before linha() adds its row, because linha() reads the same rowCount(). Read
        // afterwards, it would put the button one row below its field.
        const int l = grade_->rowCount();
        linha(QString::fromUtf8(d.rotulo), *d.c);
        grade_->addWidget(*d.b, l, 2);
    }
    grade_->setColumnStretch(3, 1);
    areaCampos()->addWidget(frm_dados);
}

void RelatorioLoja::linha(const QString& rotulo, QWidget* campo)
{
    const int l = grade_->rowCount();
    auto* r = new QLabel(rotulo, frm_dados);
    r->setBuddy(campo);
    grade_->addWidget(r, l, 0);
    grade_->addWidget(campo, l, 1);
}

void RelatorioLoja::Calendario(QLineEdit* campo, QWidget* seUnica, QWidget* seIntervalo, const QString& restante)
{
    // The calendar receives the current text as the first field, closed by the "|@|" separator.
    gString = campo->text() + QStringLiteral("|@|");
    {
        // The inner block destroys the calendar window before its answer is read from gString.
        kvt::shell::varneto_calendario calendario;
        kvt::ui::ShowModal(&calendario);
    }
    const QDate inicio = LeData(RetiraGString(1));
    const QDate fim = LeData(RetiraGString(2));
    gString = restante;
    // A range needs both dates and a target for the focus. With `seIntervalo` null, the initial
    // date alone goes into `campo`, even if a final one came back.
    if (seIntervalo && inicio.isValid() && fim.isValid()) {
        msk_data_i->setText(DataTexto(inicio));
        msk_data_f->setText(DataTexto(fim));
        seIntervalo->setFocus();
        return;
    }
    // Without a valid date the field keeps its text, but the focus still moves on.
    if (inicio.isValid()) campo->setText(DataTexto(inicio));
    if (seUnica) seUnica->setFocus();
}

// Returns false so that a check can show the message, move the focus and fail in one return
// statement.
bool RelatorioLoja::Recusa(QWidget* campo, const QString& mensagem, const QString& titulo)
{
    kvt::ui::MsgBox(mensagem, kvt::ui::vbInformation, titulo);
    campo->setFocus();
    return false;
}

QDate RelatorioLoja::dataEmissao() const { return kvt::shell::DataDoCampo(msk_data); }
QDate RelatorioLoja::dataInicial() const { return kvt::shell::DataDoCampo(msk_data_i); }
QDate RelatorioLoja::dataFinal() const { return kvt::shell::DataDoCampo(msk_data_f); }

bool RelatorioLoja::ValidaDatas(const QString& ordem, const QString& titulo)
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."), titulo);
    if (!dataInicial().isValid()) return Recusa(msk_data_i, QStringLiteral("Informe a data inicial."), titulo);
    if (!dataFinal().isValid()) return Recusa(msk_data_f, QStringLiteral("Informe a data final."), titulo);
    // Equal dates pass, so a report of a single day is accepted.
    if (dataFinal() < dataInicial()) return Recusa(msk_data_f, ordem, titulo);
    return true;
}

void RelatorioLoja::habilitaBotoes(bool sim)
{
    cmd_visualizar->setEnabled(sim);
    cmd_imprimir->setEnabled(sim);
    cmd_sair->setEnabled(sim);
}

}  // namespace kvt::convenience

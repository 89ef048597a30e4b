/*
 * A modal month calendar on which the user marks a start and an end date, handed back as text
 * through the global gString. EscolheNoCalendario seeds gString, shows the dialog and splits the
 * answer; CalendarioDaCaixa builds on it to fill a screen's date boxes. Form_Load must run before
 * Form_Activate, because the first drawing uses the dates and the next mark it sets. After that, a
 * picked day or a typed number of days changes the two dates, and escreveResposta rewrites gString
 * and redraws the month chosen in the two lists.
 */
#include "shell/varneto_calendario.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::shell {

namespace {

// Dynamic property that keeps the picture's file name on the button, since a QIcon cannot be asked
// which file it came from.
const char* const kImagem = "imagemDia";
const QString kVermelho = QStringLiteral("\\vb5\\kvt\\icons\\dia_vermelho.bmp");
const QString kAzul = QStringLiteral("\\vb5\\kvt\\icons\\dia_azul.bmp");
const QString kInicial = QStringLiteral("\\vb5\\kvt\\icons\\dia_inicial.bmp");
const QString kFinal = QStringLiteral("\\vb5\\kvt\\icons\\dia_final.bmp");

// In the pattern of Format, mm is the month; QDate::toString, used in CalendarioDaCaixa, needs MM
// for the same thing.
QString dmy(const QDate& d)
{
    return Format(d, QStringLiteral("dd/mm/yyyy"));
}

}  // namespace

varneto_calendario::varneto_calendario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("varneto_calendario"));
    setWindowTitle(QStringLiteral("Calendário Varneto"));

    cbo_mes = new QComboBox(this);
    cbo_mes->setObjectName(QStringLiteral("cbo_mes"));
    // Both lists carry their number as item data, so month and year are read and selected by
    // value, not by position.
    for (int m = 1; m <= 12; ++m) cbo_mes->addItem(NomeMesNumero(m).trimmed(), m);
    cbo_ano = new QComboBox(this);
    cbo_ano->setObjectName(QStringLiteral("cbo_ano"));
    for (int a = 1900; a <= 2030; ++a) cbo_ano->addItem(QString::number(a), a);
    auto* listas = new QHBoxLayout;
    listas->addWidget(cbo_mes);
    listas->addWidget(cbo_ano);

    auto* grade = new QGridLayout;
    const char* const cabecalhos[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    for (int c = 0; c < 7; ++c) {
        auto* l = new QLabel(QString::fromLatin1(cabecalhos[c]), this);
        l->setAlignment(Qt::AlignCenter);
        grade->addWidget(l, 0, c);
    }
    for (int i = 1; i <= 42; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmd_dia_%1").arg(i));
        // With autoDefault on, QDialog would let Enter press a button, while the difference box
        // and the lists give that key a meaning of their own.
        b->setAutoDefault(false);
        botoesDia[size_t(i - 1)] = b;
        // Row 0 holds the weekday names, so button 9 lands in row 2, column 1, under Seg.
        grade->addWidget(b, (i - 1) / 7 + 1, (i - 1) % 7);
    }

    cmd_data_inicial = new QPushButton(this);
    cmd_data_inicial->setObjectName(QStringLiteral("cmd_data_inicial"));
    cmd_data_final = new QPushButton(this);
    cmd_data_final->setObjectName(QStringLiteral("cmd_data_final"));
    cmd_data_hoje = new QPushButton(this);
    cmd_data_hoje->setObjectName(QStringLiteral("cmd_data_hoje"));
    lbl_diferenca_ = new QLabel(QStringLiteral("&Diferença"), this);
    txt_diferenca = new QLineEdit(this);
    txt_diferenca->setObjectName(QStringLiteral("txt_diferenca"));
    lbl_diferenca_->setBuddy(txt_diferenca);
    cmd_sair = new QPushButton(QStringLiteral("&Sair"), this);
    cmd_sair->setObjectName(QStringLiteral("cmd_sair"));
    for (QPushButton* b : {cmd_data_inicial, cmd_data_final, cmd_data_hoje, cmd_sair}) b->setAutoDefault(false);

    auto* datas = new QHBoxLayout;
    datas->addWidget(cmd_data_inicial);
    datas->addWidget(cmd_data_final);
    datas->addWidget(lbl_diferenca_);
    datas->addWidget(txt_diferenca);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(listas);
    raiz->addLayout(grade);
    raiz->addLayout(datas);
    raiz->addWidget(cmd_data_hoje);
    raiz->addWidget(cmd_sair);

    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .click(cmd_data_inicial, [this] { cmd_data_inicial_Click(); })
        .click(cmd_data_final, [this] { cmd_data_final_Click(); })
        .click(cmd_data_hoje, [this] { cmd_data_hoje_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .gotFocus(txt_diferenca, [this] { txt_diferenca_GotFocus(); })
        .keyPress(txt_diferenca, [this](int& k) { txt_diferenca_KeyPress(k); })
        .lostFocus(txt_diferenca, [this] { txt_diferenca_LostFocus(); })
        .click(cbo_mes, [this] { cbo_mes_Click(); })
        .keyPress(cbo_mes, [this](int& k) { cbo_mes_KeyPress(k); })
        .keyUp(cbo_mes, [this](int& k, int s) { cbo_mes_KeyUp(k, s); })
        .click(cbo_ano, [this] { cbo_ano_Click(); })
        .keyPress(cbo_ano, [this](int& k) { cbo_ano_KeyPress(k); })
        .keyUp(cbo_ano, [this](int& k, int s) { cbo_ano_KeyUp(k, s); });
    // The index is captured by value because the handlers outlive the loop.
    for (int i = 1; i <= 42; ++i) ev->click(cmd_dia(i), [this, i] { cmd_dia_Click(i); }, QStringLiteral("cmd_dia_Click"));
}

void varneto_calendario::Form_Load()
{
    CentralizaForm(this);
    dataInicial_ = dataFinal_ = kvt::clock::today();
    mostraDatas();
    cmd_data_hoje->setText(textoHoje());
    proxima_ = QLatin1Char('i');
    // EscolheNoCalendario has already stored the caller's text and one separator; this second one
    // closes an empty field 2. Closing without a pick therefore leaves 10/03/2024|@||@| for a box
    // that held 10/03/2024.
    gString += QStringLiteral("|@|");
    escolhas_ = 0;
}

QString varneto_calendario::textoHoje()
{
    const QDate hoje = kvt::clock::today();
    return Format(hoje, QStringLiteral("dddd")) + QStringLiteral(", ") + QString::number(hoje.day())
           + QStringLiteral(" de ") + Format(hoje, QStringLiteral("mmmm")) + QStringLiteral(" de ")
           + QString::number(hoje.year());
}

QString varneto_calendario::imagemDia(const QPushButton* botao)
{
    return botao->property(kImagem).toString();
}

// The bare file name is recorded even when the picture is not on disk, so imagemDia tells the mark
// whether or not an icon shows. An empty path clears both the name and the icon.
void varneto_calendario::poeImagem(QPushButton* b, const QString& arquivo)
{
    const int barra = arquivo.lastIndexOf(QLatin1Char('\\'));
    b->setProperty(kImagem, arquivo.isEmpty() ? QString() : arquivo.mid(barra + 1));
    const QString local = arquivo.isEmpty() ? QString() : kvt::paths::toLocal(arquivo);
    b->setIcon(!local.isEmpty() && QFileInfo::exists(local) ? QIcon(local) : QIcon());
}

void varneto_calendario::Form_Activate()
{
    // The first activation shows this month; coming back to the calendar from another window
    // keeps the month the user was looking at.
    if (mesMostrado_) return;
    mesMostrado_ = true;
    for (QPushButton* b : botoesDia) {
        b->setText(QString());
        b->setVisible(true);
    }
    const QDate hoje = kvt::clock::today();
    selecionaMes(hoje.month(), hoje.year());
    MostraMes();
}

// Signals are blocked so that no handler sees the new month together with the old year. Nothing is
// drawn here: the caller has to call MostraMes afterwards.
void varneto_calendario::selecionaMes(int mes, int ano)
{
    const QSignalBlocker b1(cbo_mes);
    const QSignalBlocker b2(cbo_ano);
    cbo_mes->setCurrentIndex(cbo_mes->findData(mes));
    cbo_ano->setCurrentIndex(cbo_ano->findData(ano));
}

// Redraws in passes: reset all buttons, number the days, hide those left without a number, then
// mark the two dates. The reset shows the buttons again because the month drawn before may have
// hidden some that this one needs.
void varneto_calendario::MostraMes()
{
    const int mes = cbo_mes->currentData().toInt();
    const int ano = cbo_ano->currentData().toInt();
    for (int i = 1; i <= 42; ++i) {
        QPushButton* b = cmd_dia(i);
        b->setText(QString());
        b->setVisible(true);
        b->setToolTip(proxima_ == QLatin1Char('i') ? QStringLiteral("Marca a data inicial.")
                                                   : QStringLiteral("Marca a data final."));
        const int coluna = (i - 1) % 7;
        poeImagem(b, coluna == 0 ? kVermelho : coluna == 6 ? kAzul : QString());
    }
    const QDate primeiro(ano, mes, 1);
    // A list with nothing selected gives 0, which makes no valid date; the buttons then stay
    // blank.
    if (!primeiro.isValid()) return;
    // dayOfWeek runs from Monday 1 to Sunday 7, and the remainder turns Sunday into 0. March 2024
    // begins on a Friday, so 5 % 7 + 1 puts day 1 on button 6 and day 31 on button 36. The latest
    // start, button 7, ends at 37 at most, within the 42.
    const int inicio = primeiro.dayOfWeek() % 7 + 1;   // Sunday is button 1
    for (int d = 1; d <= primeiro.daysInMonth(); ++d) {
        QPushButton* b = cmd_dia(inicio + d - 1);
        b->setText(QString::number(d));
        b->setEnabled(true);
    }
    for (QPushButton* b : botoesDia)
        if (b->text().isEmpty()) b->setVisible(false);
    if (dataInicial_.month() == mes && dataInicial_.year() == ano)
        poeImagem(cmd_dia(inicio + dataInicial_.day() - 1), kInicial);
    // Marked after the start, so a day that is both shows the end picture, as today does when the
    // calendar opens.
    if (dataFinal_.month() == mes && dataFinal_.year() == ano)
        poeImagem(cmd_dia(inicio + dataFinal_.day() - 1), kFinal);
}

void varneto_calendario::mostraDatas()
{
    cmd_data_inicial->setText(dmy(dataInicial_));
    cmd_data_final->setText(dmy(dataFinal_));
}

// Counts the choice and replaces the whole of gString. Picking 10/03/2024 and then 15/03/2024
// gives 10/03/2024|@| first, then 10/03/2024|@|15/03/2024|@| with 5 in the difference box. The
// count keeps the end date preset by Form_Load out of the answer after a single choice.
void varneto_calendario::escreveResposta()
{
    ++escolhas_;
    gString = dmy(dataInicial_) + QStringLiteral("|@|");
    if (escolhas_ >= 2 && dataInicial_ != dataFinal_) gString += dmy(dataFinal_) + QStringLiteral("|@|");
    MostraMes();
    txt_diferenca->setText(QString::number(dataInicial_.daysTo(dataFinal_)));
}

void varneto_calendario::cmd_dia_Click(int indice)
{
    QPushButton* b = cmd_dia(indice);
    bool ok = false;
    // The day comes from the caption but month and year from the lists, so a change of the lists
    // must be followed by a redraw. A caption without a number ends the click here.
    const int dia = b->text().toInt(&ok);
    if (!ok) return;
    const QDate data(cbo_ano->currentData().toInt(), cbo_mes->currentData().toInt(), dia);
    if (!data.isValid()) return;
    // A pick hands the turn to the other mark, so picks alternate between start and end. The turn
    // changes before escreveResposta, whose redraw writes the tooltips from it.
    if (proxima_ == QLatin1Char('f')) {
        dataFinal_ = data;
        proxima_ = QLatin1Char('i');
        cmd_data_inicial->setFocus();
    } else {
        dataInicial_ = data;
        proxima_ = QLatin1Char('f');
        cmd_data_final->setFocus();
    }
    mostraDatas();
    escreveResposta();
}

// Changes only which date the next pick sets, so the start can be picked again without touching
// the end.
void varneto_calendario::cmd_data_inicial_Click()
{
    proxima_ = QLatin1Char('i');
}

void varneto_calendario::cmd_data_final_Click()
{
    proxima_ = QLatin1Char('f');
}

// Returns to the current month without picking anything: both dates and gString stay. The caption
// is rewritten because the day may have changed while the calendar was open.
void varneto_calendario::cmd_data_hoje_Click()
{
    cmd_data_hoje->setText(textoHoje());
    const QDate hoje = kvt::clock::today();
    selecionaMes(hoje.month(), hoje.year());
    MostraMes();
}

void varneto_calendario::txt_diferenca_GotFocus()
{
    txt_diferenca->selectAll();
}

void varneto_calendario::txt_diferenca_KeyPress(int& keyAscii)
{
    // Only Enter acts. Moving the focus away is what applies the typed days, through
    // txt_diferenca_LostFocus.
    if (keyAscii != 13) return;
    proxima_ = QLatin1Char('f');
    cmd_data_final->setFocus();
}

// Sets the end date by counting from the start: 5 typed with a start of 10/03/2024 gives
// 15/03/2024. It ends in escreveResposta, so leaving the box with a usable number counts as a
// choice, like a picked day.
void varneto_calendario::txt_diferenca_LostFocus()
{
    bool ok = false;
    const int dias = txt_diferenca->text().trimmed().toInt(&ok);
    // A text that is no number leaves the dates as they are.
    if (!ok) return;
    const QDate fim = dataInicial_.addDays(dias);
    if (!fim.isValid()) return;
    dataFinal_ = fim;
    mostraDatas();
    escreveResposta();
}

void varneto_calendario::cbo_mes_Click() { MostraMes(); }

void varneto_calendario::cbo_mes_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_ano->setFocus();
}

// Keys can change the selection without a click, so the days are redrawn when the key is released.
void varneto_calendario::cbo_mes_KeyUp(int&, int) { MostraMes(); }

void varneto_calendario::cbo_ano_Click() { MostraMes(); }

void varneto_calendario::cbo_ano_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_mes->setFocus();
    else MostraMes();
}

void varneto_calendario::cbo_ano_KeyUp(int&, int) { MostraMes(); }

void varneto_calendario::cmd_sair_Click()
{
    EventWiring::of(this)->unloadMe();
}

QStringList EscolheNoCalendario(const QString& texto)
{
    // Must be set before the dialog loads, because Form_Load appends to it. Whatever gString held
    // before is lost.
    gString = texto + QStringLiteral("|@|");
    varneto_calendario tela;
    kvt::ui::ShowModal(&tela);
    QStringList campos{RetiraGString(1), RetiraGString(2)};
    gString.clear();
    return campos;
}

EscolhaCalendario CalendarioDaCaixa(QLineEdit* campo, QLineEdit* inicial, QLineEdit* final, const QString& restante)
{
    const QStringList escolha = EscolheNoCalendario(campo->text());
    // EscolheNoCalendario leaves gString empty, so the caller's remaining text can only be put
    // back after it returns.
    gString = restante;
    const QDate inicio = LeData(escolha.value(0));
    const QDate fim = LeData(escolha.value(1));
    const auto texto = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    // A period needs both boxes and both dates. On a screen without the two boxes, a marked range
    // falls through and only its start is written to the field.
    if (inicial && final && inicio.isValid() && fim.isValid()) {
        inicial->setText(texto(inicio));
        final->setText(texto(fim));
        return EscolhaCalendario::Periodo;
    }
    // With nothing picked, field 1 is still the box's own text, so a valid date there is written
    // back and answered as Data.
    if (!inicio.isValid()) return EscolhaCalendario::Nenhuma;
    campo->setText(texto(inicio));
    return EscolhaCalendario::Data;
}

}  // namespace kvt::shell

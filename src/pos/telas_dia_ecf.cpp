// The sale screens' side of the fiscal printer's day routines: the Leitura X and Redução Z
// commands, the staff clock, the typed-items screen's end-of-day schedule, the daylight-saving
// change and the CAT52 capture with their notice over the coupon box.

#include "pos/rotinas_dia_ecf.h"
#include "pos/telas_venda.h"

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "fiscal/kvt_log_ecf.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "records/cReducaoZ.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

namespace kvt::pos {

using kvt::ui::MsgBox;
namespace bema = kvt::devices::bematech;

namespace {

// Section of gArquivoIni that holds both the CAT52 switch and the date and time of the totalizer,
// so a different name here moves all of those settings at once.
const QString kSecao = QStringLiteral("CUPOM FISCAL");

// The command handlers that catch LibraryMissing report it here. The log line comes first, so it
// is already written while the box waits for the operator. VerificaHorarioVerao and
// GeraArquivoCat52 catch the same exception with a log line alone.
void erroBiblioteca(const QString& rotina, const kvt::devices::LibraryMissing& e)
{
    CriaLogCupom(rotina + QStringLiteral(": Erro=%1 - %2").arg(e.number()).arg(e.description()));
    MsgBox(QStringLiteral("Erro ao Acessar Driver da ECF.\r\n") + e.description(), kvt::ui::vbCritical,
           QStringLiteral("Erro de Comunicação!"));
}

// True means refused and already explained to the operator, so the caller only has to return. The
// automation menu asks this before a Leitura X or a Redução Z.
bool recusaCupomAberto(const MotorVenda& m)
{
    if (!m.cupom.aberto()) return false;
    MsgBox(QStringLiteral("Esta função não poderá ser executada com cupom aberto.\r\nFeche o cupom que encontra-se aberto."),
           kvt::ui::vbInformation, QStringLiteral("Cupom Fiscal Aberto!"));
    return true;
}

// vbDefaultButton2 puts the focus on "No", so a stray Enter does not print a Z, which closes the
// printer's fiscal day and cannot be taken back.
bool confirmaReducaoZ()
{
    return MsgBox(QStringLiteral("Deseja realmente imprimir a redução Z?"),
                  kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2 | kvt::ui::vbQuestion,
                  QStringLiteral("Impressão de Redução Z!")) == kvt::ui::vbYes;
}

// A date or time of the settings as the system writes them.
QDate lerData(const QString& t)
{
    // The first format that fits wins: 05/03/2024 is taken by the first, 5/3/2024 by the second.
    // Text that fits none gives a null date, which VerificaDataHora takes as no moment set.
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy"}) {
        const QDate d = QDate::fromString(t.trimmed(), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}
QTime lerHora(const QString& t)
{
    // A time without seconds, such as 23:30, falls through to the shorter formats and gets zero
    // seconds; unreadable text gives a null time.
    for (const char* f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime h = QTime::fromString(t.trimmed(), QString::fromLatin1(f));
        if (h.isValid()) return h;
    }
    return {};
}

// Shows the box and nothing more. Ending the program is left to the caller: of the two places in
// VerificaDataHora that come here, only the exception handler does it.
void avisoTemporizador()
{
    MsgBox(QStringLiteral("O arquivo temporizador DATAHORA.TXT não foi encontrado, e o\r\n") +
               QStringLiteral("sistema será fechado por motivo de segurança.\r\n") + QStringLiteral("Favor executá-lo novamente."),
           kvt::ui::vbCritical, QStringLiteral("Arquivo não Encontrado!"));
}

// The schedule's own modal screens (the pump movement, the complementary coupon), opened from the
// sale screen itself; a screen this program does not have is logged and skipped.
void mostraModal(const QString& nome)
{
    QWidget* tela = kvt::shell::CriaTela(nome);
    auto* dialogo = qobject_cast<QDialog*>(tela);
    // The cast gives null both for a screen that was not created and for one that is not a dialog.
    // Deleting a null pointer does nothing, so one branch serves both cases.
    if (!dialogo) {
        delete tela;
        CriaLogCupom(QStringLiteral("Cupom Fiscal: O programa ") + nome + QStringLiteral(" não está disponível."));
        return;
    }
    // The screen's answer travels in gString, which VerificaDataHora reads afterwards, so the
    // dialog can be deleted as soon as the modal call returns.
    kvt::ui::ShowModal(dialogo);
    delete dialogo;
}

// Besides the log, this text goes into the grava_cat52 request, into the Bematech capture call and
// into gString for the pump screen, so changing the format changes all of them.
QString dataCurta(const QDate& d) { return Format(d, QStringLiteral("dd/MM/yyyy")); }
QString horaCurta(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

// --- What the three screens share -----------------------------------------------------------------

void TelaVenda::cobreCupom(const QString& aviso)
{
    // Only the first call saves the coupon text. A second call while the box is covered just
    // replaces the notice; saving again would store the old notice as if it were the coupon.
    if (!cupomCoberto_) {
        textoCupomGuardado_ = txt_cupom_fiscal->toPlainText();
        cupomCoberto_ = true;
        // The notice holds the screen: nothing can be typed, chosen or sold until the change.
        for (QWidget* w = txt_cupom_fiscal; w && w != this; w = w->parentWidget()) {
            // The walk climbs from the coupon box to the screen and disables the siblings at each
            // level, never the ancestors themselves, because disabling a parent would disable the
            // box too. With the box inside a group, the group's other children go first, then the
            // group's own siblings.
            for (QWidget* irmao : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // Widgets that are already disabled are not put on the list; otherwise
                // devolveCupom would enable something that was off before the notice.
                if (irmao == w || irmao->isWindow() || irmao->testAttribute(Qt::WA_Disabled)) continue;
                irmao->setEnabled(false);
                // Kept as a QPointer, which turns null if the widget is destroyed while the notice
                // is up; devolveCupom tests for that.
                bloqueados_.emplace_back(irmao);
            }
        }
    }
    txt_cupom_fiscal->raise();
    txt_cupom_fiscal->setEnabled(true);
    txt_cupom_fiscal->setPlainText(aviso);
    txt_cupom_fiscal->setFocus();
    // The capture call that follows blocks the event loop, so without this the notice would not
    // appear until it was over. Keys and clicks are left in the queue instead of being handled
    // halfway through.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);   // the notice is painted now
}

void TelaVenda::devolveCupom()
{
    // Without the test, a call with no notice up would replace the coupon on the screen with the
    // empty saved text.
    if (cupomCoberto_) txt_cupom_fiscal->setPlainText(textoCupomGuardado_);
    for (const QPointer<QWidget>& w : bloqueados_)
        if (w) w->setEnabled(true);
    bloqueados_.clear();
    cupomCoberto_ = false;
    textoCupomGuardado_.clear();
    lbl_mensagem->setToolTip(QString());
}

void TelaVenda::VerificaHorarioVerao()
{
    // The main timer can come here again while a change is running; returning keeps the running
    // object alive. A finished one is deleted and replaced below, and on the first call the delete
    // meets a null pointer.
    if (verao_ && verao_->ativa()) return;
    delete verao_;
    MudancaHorarioVerao::Acoes a;
    a.cobreTela = [this](const QString& t) { cobreCupom(t); };
    // The callbacks turn a missing library into a plain false, so the exception does not travel
    // through MudancaHorarioVerao and the failure is handled like a refusal by the printer.
    a.imprimeReducaoZ = [this] {
        try {
            return ReducaoZ(motor_);
        } catch (const kvt::devices::LibraryMissing& e) {
            CriaLogCupom(QStringLiteral("VerificaHorarioVerao: Erro=%1 - %2").arg(e.number()).arg(e.description()));
            return false;
        }
    };
    a.enviaMudanca = [this] {
        try {
            return enviaMudancaHorario();
        } catch (const kvt::devices::LibraryMissing& e) {
            CriaLogCupom(QStringLiteral("VerificaHorarioVerao: Erro=%1 - %2").arg(e.number()).arg(e.description()));
            return false;
        }
    };
    // Only the typed-items policy writes these steps to the audit; on the other screens this
    // callback is left unset.
    if (motor_.pol().manual)
        a.audita = [this](const QString& t) { GravaAuditoria(1, motor_.pol().formulario, 26, t); };
    // Undoes both things done to the screen: the notice over the coupon and the main timer stopped
    // below. The interval is set back before the timer is enabled because it was put to zero.
    a.devolveTela = [this] {
        devolveCupom();
        if (timerPrincipal_) {
            timerPrincipal_->setInterval(intervaloPrincipal_);
            timerPrincipal_->setEnabled(true);
        }
        MostraIdentificacaoFuncionario();
    };
    verao_ = new MudancaHorarioVerao(motor_, std::move(a), this);
    // The main timer stands still during the change, so its tick cannot start the day's schedule
    // or a second change in the middle of this one.
    if (timerPrincipal_) {
        timerPrincipal_->setInterval(0);
        timerPrincipal_->setEnabled(false);
    }
    // When the change does not start, the timer is turned on again here. Once it has started, that
    // is the work of the devolveTela callback.
    if (!verao_->inicia() && timerPrincipal_) {
        timerPrincipal_->setInterval(intervaloPrincipal_);
        timerPrincipal_->setEnabled(true);
    }
}

void TelaVenda::geraCat52Ativacao()
{
    if (motor_.ecf.marca != MarcaEcf::Bematech) return;
    // Only the exact value NAO turns the capture off; an empty or different value leaves it on.
    if (LeIni(kSecao, QStringLiteral("Grava CAT52"), gArquivoIni) == u"NAO") return;
    // Yesterday is the latest day that is complete, since today can still receive sales. On 05/03
    // this asks for 04/03 only; older days are requested by date from the automation menu.
    const QDate ontem = kvt::clock::today().addDays(-1);
    GeraArquivoCat52(ontem, ontem);
}

void TelaVenda::GeraArquivoCat52(const QDate& inicial, const QDate& final)
{
    const bool manual = motor_.pol().manual;
    const bool nfce = motor_.pol().semImpressoraItens;
    try {
        // Both ends are included, and an initial date after the final one makes no pass. A day
        // that is skipped or fails does not stop the following ones, but LibraryMissing does,
        // because the try is around the whole loop.
        for (QDate dia = inicial; dia <= final; dia = dia.addDays(1)) {
            CriaLogCupom(QStringLiteral("Bematech_FI_NumeroSerieMFD"));
            // The library writes its answer into this text, so it is handed over already filled
            // with blanks and trimmed afterwards.
            QString serie(21, ' ');
            // The NFC-e screen reads neither the serial number nor the model from the printer.
            const int rs = nfce ? 1 : bema::Bematech_FI_NumeroSerieMFD(serie);
            // With the serial number empty, the length test further down skips the day, so the
            // NFC-e screen never reaches the capture.
            if (nfce) serie.clear();
            const QString lida = serie.trimmed();
            CriaLogCupom(QStringLiteral("Bematech_FI_NumeroSerieMFD - BemaRetorno=") + QString::number(rs) +
                         (manual ? QStringLiteral(" - NS=") + lida : QStringLiteral(" - NS->") + lida + QStringLiteral("<-")));
            // These lines serve the log only; the file name further down is still built from the
            // whole of lida.
            if (!manual) {
                const QString ultimo = lida.right(1);
                CriaLogCupom(QStringLiteral("** ULTIMO CARACTER ->") + ultimo + QStringLiteral("<-"));
                if (ultimo.isEmpty() || !ultimo.at(0).isDigit()) {
                    CriaLogCupom(QStringLiteral("** tem espaco no final do ns da ecf **"));
                    CriaLogCupom(QStringLiteral("** valor da variavel xteste->") + lida.left(lida.size() - 1) + QStringLiteral("<"));
                    CriaLogCupom(QStringLiteral("** valor da variavel xNumeroSerie->") + lida.left(lida.size() - 1) +
                                 QStringLiteral("<"));
                } else {
                    CriaLogCupom(QStringLiteral("** nao tem espaco no final do ns da ecf **"));
                }
            }
            CriaLogCupom(QStringLiteral("Bematech_FI_MarcaModeloTipoImpressoraMFD"));
            QString marca(16, ' '), modelo(21, ' '), tipo(8, ' ');
            const int rm = nfce ? 1 : bema::Bematech_FI_MarcaModeloTipoImpressoraMFD(marca, modelo, tipo);
            if (nfce) modelo.clear();
            CriaLogCupom(QStringLiteral("Bematech_FI_MarcaModeloTipoImpressoraMFD - BemaRetorno=") + QString::number(rm) +
                         QStringLiteral(" - xModelo=") + modelo.trimmed());
            if (lida.size() < 6 || modelo.trimmed().isEmpty()) {
                // Without the serial number and the model there is no file name: nothing to capture.
                CriaLogCupom(QStringLiteral("Cat52 não gerado: número de série ou modelo da ECF não lido."));
                continue;
            }
            const QString arquivo = ArquivoCat52(modelo.trimmed(), lida, dia);
            // An existing file means the day was captured, so the printer is not asked again. The
            // grava_cat52 request is still sent, which repeats the registration of that file on
            // each run.
            if (kvt::paths::exists(arquivo)) {
                CriaLogCupom(QStringLiteral("Arquivo Cat52 Existente:") + arquivo);
                // The request's parameters go through this global, each field closed by the
                // separator: ECF 1 on 05/03/2024 gives 1|@|05/03/2024|@|, then the file and a last
                // |@|. It is filled just before the request and cleared right after, so nothing is
                // left for the next one.
                gStringChamada = QString::number(motor_.cfg.numeroEcf) + QStringLiteral("|@|") + dataCurta(dia) +
                                 QStringLiteral("|@|") + arquivo + QStringLiteral("|@|");
                CriaLogCupom(QStringLiteral("String para grava_cat52 no banco =") + gStringChamada);
                kvt::shell::EnviaRequisicao(kvt::shell::Destino::KvtNet, QStringLiteral("grava_cat52"));
                gStringChamada.clear();
                continue;
            }
            CriaLogCupom(QStringLiteral("Bematech_FI_GeraRegistrosCAT52MFDEx de: ") + dataCurta(dia));
            CriaLogCupom(QStringLiteral("Bematech_FI_GeraRegistrosCAT52MFDEx xNomeArquivo: ") + arquivo);
            // Tested after the existing-file branch, so the parameter stops new captures but not
            // the request for a file already there. The typed-items screen does not look at it.
            if (!manual && kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("SuprimeGeracaoCat52"))) continue;
            CapturaArquivoCat52(dia, arquivo);
        }
    } catch (const kvt::devices::LibraryMissing& e) {
        CriaLogCupom(QStringLiteral("GeraArquivoCat52: Erro=%1 - %2").arg(e.number()).arg(e.description()));
    }
}

bool TelaVenda::CapturaArquivoCat52(const QDate& dia, const QString& arquivo)
{
    const bool manual = motor_.pol().manual;
    const bool tresBrancos = arquivo.contains(QStringLiteral("   "));
    QString buffer(512, ' ');
    // Remembered only to know whether the status line was moving: devolve restarts it with the
    // policy's interval, or leaves zero if it was stopped.
    const int intervaloStatus = Timer2.interval();
    Timer2.setInterval(0);
    const QString marquee = motor_.status();
    lbl_mensagem->setText(QStringLiteral(" Aguarde! Gerando CAT-52."));
    CriaLogCupom(QStringLiteral("pArqDestino=") + buffer + QStringLiteral(" - pNomeArquivo=") + arquivo);
    // The message boxes below keep events running, so a live main timer could start the day's
    // schedule in the middle of the capture.
    if (timerPrincipal_) {
        timerPrincipal_->setInterval(0);
        timerPrincipal_->setEnabled(false);
    }
    GravaAuditoria(1, motor_.pol().formulario, 26, QStringLiteral("Capturando CAT-52 da ECF."));
    cobreCupom(QStringLiteral("Aguarde! Capturando CAT-52 da ECF.\r\n") +
               QStringLiteral("Este procedimento pode demorar 10 minutos ou pouco mais.\r\n\r\n") +
               QStringLiteral("Favor não utilizar o sistema neste computador até o término desta operação.\r\n") +
               QStringLiteral("Após a conclusão deste processo irá aparecer uma mensagem autorizando o uso deste computador.\r\n") +
               QStringLiteral("Por este motivo não será permitido tirar qualquer tipo cupom/documento neste ECF."));

    // Both exits call this after their message box, so the screen stays blocked until the operator
    // has answered. A new exit from here on must call it too, or the notice, the disabled controls
    // and the stopped timers would remain.
    auto devolve = [&] {
        devolveCupom();
        motor_.defineStatus(marquee.trimmed());
        Timer2.setInterval(intervaloStatus > 0 ? motor_.pol().intervaloStatusReligado : 0);
        Timer2.setEnabled(true);
        if (timerPrincipal_) {
            timerPrincipal_->setInterval(900);
            timerPrincipal_->setEnabled(true);
        }
        MostraIdentificacaoFuncionario();
    };

    int r = 1;
    bool gerado = true;
    if (!(manual && tresBrancos)) {
        try {
            r = bema::Bematech_FI_GeraRegistrosCAT52MFDEx(QString(), dataCurta(dia), buffer);
        } catch (const kvt::devices::LibraryMissing& e) {
            CriaLogCupom(QStringLiteral("CapturaArquivoCat52: Erro=%1 - %2").arg(e.number()).arg(e.description()));
            // A missing library becomes a refused capture and takes the ordinary failure path. If
            // the exception left this method, the screen would stay covered and its timers
            // stopped.
            r = 0;
        }
        buffer = buffer.trimmed();
        // The file is the mark of a day done: a capture the printer refused leaves none behind,
        // so the next activation tries that day again.
        gerado = r == 1 && kvt::paths::exists(arquivo);
    }
    CriaLogCupom(QStringLiteral("Bematech_FI_GeraRegistrosCAT52MFDEx - BemaRetorno=") + QString::number(r) +
                 QStringLiteral(" - pArqDestino=") + buffer);
    if (!gerado) {
        // An incomplete file left on disk would be taken by GeraArquivoCat52 for a finished day,
        // and that day would not be captured again.
        if (kvt::paths::exists(arquivo)) QFile::remove(kvt::paths::toLocal(arquivo));
        CriaLogCupom(QStringLiteral("Arquivo Cat52 Não Gerado! :") + arquivo);
        GravaAuditoria(1, motor_.pol().formulario, 26, QStringLiteral("Arquivo CAT-52 não capturado."));
        txt_cupom_fiscal->setPlainText(QStringLiteral("Arquivo CAT-52 não capturado!"));
        MsgBox(QStringLiteral("Não foi possível capturar o arquivo CAT-52 da ECF do dia ") + dataCurta(dia) +
                   QStringLiteral(".\r\nUma nova tentativa será feita na próxima abertura do cupom fiscal.\r\n") +
                   QStringLiteral("Computador liberado para uso."),
               kvt::ui::vbCritical, QStringLiteral("Captura do Cat-52 não concluída!"));
        devolve();
        return false;
    }
    CriaLogCupom(QStringLiteral("Arquivo Cat52 Gerado com sucesso! :") + arquivo);
    gStringChamada = QString::number(motor_.cfg.numeroEcf) + QStringLiteral("|@|") + dataCurta(dia) + QStringLiteral("|@|") +
                     arquivo + QStringLiteral("|@|");
    CriaLogCupom(QStringLiteral("String para grava_cat52 no banco =") + gStringChamada);
    if (!(manual && tresBrancos)) kvt::shell::EnviaRequisicao(kvt::shell::Destino::KvtNet, QStringLiteral("grava_cat52"));
    gStringChamada.clear();
    GravaAuditoria(1, motor_.pol().formulario, 26, QStringLiteral("Arquivo CAT-52 capturando com sucesso."));
    txt_cupom_fiscal->setPlainText(QStringLiteral("Arquivo CAT-52 capturando com sucesso!"));
    MsgBox(QStringLiteral("Arquivo CAT-52 capturando com sucesso!\r\nComputador liberado para uso."), kvt::ui::vbInformation,
           QStringLiteral("Captura do Cat-52 concluída!"));
    devolve();
    return true;
}

// --- movimento_cupom_fiscal -----------------------------------------------------------------------

void movimento_cupom_fiscal::ligaRotinasDia()
{
    // Hands the screen's own timer to the shared routines of TelaVenda, which stop it and start it
    // again through this pointer and skip it when it is null.
    timerPrincipal_ = &Timer1;
    intervaloPrincipal_ = 900;
    wiring_->click(cmd_leitura_x, [this] { cmd_leitura_x_Click(); })
        .click(cmd_reducao_z, [this] { cmd_reducao_z_Click(); })
        .click(cmd_horario_verao, [this] { cmd_horario_verao_Click(); })
        .click(cmd_ponto, [this] { cmd_ponto_Click(); })
        .timer(Timer1, [this] { Timer1_Timer(); });
}

bool movimento_cupom_fiscal::enviaMudancaHorario()
{
    // Sends the open coupon's date when it is valid, otherwise today's. The hour typed on the
    // screen counts only when complete: 12:30:00 goes as it is, while 12:3_:__ still has mask
    // positions to fill and gives way to the clock.
    return EnviaHorarioVerao(motor_, motor_.cupom.data.isValid() ? motor_.cupom.data : kvt::clock::today(),
                             msk_hora->text().contains(QLatin1Char('_')) || msk_hora->text().trimmed().size() < 8
                                 ? kvt::clock::time().toString(QStringLiteral("HH:mm:ss"))
                                 : msk_hora->text());
}

void movimento_cupom_fiscal::cmd_leitura_x_Click()
{
    // Audited before printing, so the request stays on record even when the printer library fails.
    GravaAuditoria(1, motor_.pol().formulario, 23, cmd_leitura_x->toolTip() + QStringLiteral(" Func.:") + motor_.operador.nome);
    try {
        LeituraX(motor_);
    } catch (const kvt::devices::LibraryMissing& e) {
        erroBiblioteca(QStringLiteral("LeituraX"), e);
    }
    MostraIdentificacaoFuncionario();
}

void movimento_cupom_fiscal::cmd_reducao_z_Click()
{
    // Asked before the audit line, so a "No" leaves neither a record nor a print.
    if (!confirmaReducaoZ()) return;
    GravaAuditoria(1, motor_.pol().formulario, 23, cmd_reducao_z->toolTip() + QStringLiteral(" Func.:") + motor_.operador.nome);
    try {
        motor_.ImprimeReducaoZ();
    } catch (const kvt::devices::LibraryMissing& e) {
        erroBiblioteca(QStringLiteral("ImprimeReducaoZ"), e);
    }
}

void movimento_cupom_fiscal::cmd_horario_verao_Click()
{
    bool ok = false;
    try {
        ok = enviaMudancaHorario();
    } catch (const kvt::devices::LibraryMissing& e) {
        erroBiblioteca(QStringLiteral("HorarioVerao"), e);
        // The operator has already been told by erroBiblioteca; returning avoids a second box for
        // the same failure.
        return;
    }
    if (!ok)
        MsgBox(QStringLiteral("Não foi possível mudar o horário de/para verão!"), kvt::ui::vbCritical,
               QStringLiteral("Comando não Executado!"));
}

void movimento_cupom_fiscal::cmd_ponto_Click()
{
    GravaAuditoria(1, motor_.pol().formulario, 23, cmd_ponto->toolTip() + QStringLiteral(" Func.:") + motor_.operador.nome);
    try {
        RegistraPontoEcf(motor_);
    } catch (const kvt::devices::LibraryMissing& e) {
        erroBiblioteca(QStringLiteral("Ponto"), e);
    }
    // Outside the try, so the screen goes on to a new coupon also when the clock entry failed.
    motor_.NovoCupom();
}

void movimento_cupom_fiscal::Timer1_Timer()
{
    // With a coupon open the schedule is not even looked at, so neither the automatic Z nor the
    // closing of the program can cut a sale in half. The daylight-saving check runs in both cases.
    if (!motor_.cupom.aberto()) VerificaDataHora();
    if (HorarioVeraoDevido(motor_)) VerificaHorarioVerao();
}

// Runs at every tick with no coupon open and returns 0 on every path, so the result says nothing;
// what matters is which steps ran. The order is the fixed closing from 23:45, then the totalizer
// moment with the pump movement, the complementary coupon and, last, the automatic Z.
int movimento_cupom_fiscal::VerificaDataHora()
{
    const QString formulario = motor_.pol().formulario;
    auto fecha = [&](const QString& antes, const QString& depois) {
        if (!antes.isEmpty()) CriaLogCupom(antes);
        // The complementary coupon's automatic Z may have told the operator and begun the end already.
        if (!kvt::shell::programaEncerrado())
            MsgBox(QStringLiteral("Este programa será fechado e somente funcionará após as 00:00 horas."),
                   kvt::ui::vbInformation, QStringLiteral("Fechamento para Reprogramação"));
        if (!depois.isEmpty()) CriaLogCupom(depois);
        // Stopped before the program is told to end, so no further tick starts the schedule again
        // during the shutdown.
        Timer1.setEnabled(false);
        kvt::shell::EncerraPrograma();
    };
    try {
        cConfiguracao c;
        // Without a configuration record the fixed closing and the automatic Z are both off, but
        // the pump movement and the complementary coupon still follow the settings.
        const bool temConfiguracao = c.LocalizarCodigo(gEmpresa);
        // The clock is read once and the date taken from that reading, so a tick at midnight
        // cannot join one day's date to the other day's time.
        const QDateTime agora = kvt::clock::now();
        const QDate hoje = agora.date();

        // 1. The fixed closing of a station whose complementary coupon is automatic.
        if (temConfiguracao && c.CupomComplementarAutomatico && agora.time() >= QTime(23, 45)) {
            cReducaoZ z;
            // A record for today means the Z was already printed, so it is not repeated. The
            // closing below happens either way: a program reopened at 23:50 is closed again
            // without a second Z.
            if (!z.LocalizarCodigo(hoje)) {
                if (motor_.ecf.marca == MarcaEcf::Bematech) {
                    bema::Bematech_FI_AbrePortaSerial();
                    // The departments are printed before the Z, because the Z closes the day's
                    // totals.
                    if (motor_.ecf.imprimeDepartamento) bema::Bematech_FI_ImprimeDepartamentos();
                    bema::Bematech_FI_FechaPortaSerial();
                }
                motor_.ImprimeReducaoZ();
                // The day's record is written only after the print call returns; an exception in
                // between leaves the day without one.
                z.Data = hoje;
                if (!z.Incluir())
                    MsgBox(QStringLiteral("Não possível incluir ReduçaoZ!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
            }
            fecha({}, {});
            return 0;
        }

        // 2, 3. The totalizer moment of the settings, compared as one moment.
        const QString textoData = LeIni(kSecao, QStringLiteral("Informa Encerrante na Data"), gArquivoIni);
        const QString textoHora = LeIni(kSecao, QStringLiteral("Informa Encerrante na Hora"), gArquivoIni);
        const QDate data = lerData(textoData);
        const QTime hora = lerHora(textoHora);
        if (!data.isValid() || !hora.isValid()) {
            // No totalizer moment to read (none set, or not a date): the operator is told once and
            // goes on selling; the schedule is silent until the settings hold a moment again.
            if (!momentoIlegivelAvisado_) {
                momentoIlegivelAvisado_ = true;
                CriaLogCupom(QStringLiteral("VerificaDataHora: Erro - data e hora do encerrante: '") + textoData +
                             QStringLiteral("' '") + textoHora + QStringLiteral("'"));
                avisoTemporizador();
            }
            return 0;
        }
        // A readable moment rearms the warning, so if the settings become unreadable later the
        // operator is told once more.
        momentoIlegivelAvisado_ = false;
        auto linhaMomento = [](const QDate& d, const QTime& h) {
            return QStringLiteral("Cupom Fiscal: A Data_Hora Estava Configurado: Data=") + dataCurta(d) + QStringLiteral(" Hora=") +
                   horaCurta(h);
        };
        // A moment of an earlier day is due today at 01:00 (the settings keep theirs).
        QDate dataDevida = data;
        QTime horaDevida = hora;
        if (hoje > data) {
            CriaLogCupom(QString());
            CriaLogCupom(linhaMomento(data, hora));
            dataDevida = hoje;
            // Example: set for 04/03 at 22:00 and looked at on 05/03 at 00:30, the moment becomes
            // 05/03 at 01:00 and the test below still returns; from 01:00 on the schedule goes
            // ahead.
            horaDevida = QTime(1, 0, 0);
        }
        // Date and time are compared together; comparing the hour alone would fire a moment set
        // for a future day as soon as that hour passed today.
        if (agora < QDateTime(dataDevida, horaDevida)) return 0;

        CriaLogCupom(QString());
        CriaLogCupom(linhaMomento(dataDevida, horaDevida));
        // gString works both ways: it carries the request to the pump screen and brings back the
        // answer, whose first field is read by RetiraGString(1).
        gString = QStringLiteral("DigitaEncerrantes|@|") + dataCurta(dataDevida) + QStringLiteral("|@|") + horaCurta(agora.time()) +
                  QStringLiteral("|@|");
        CriaLogCupom(QStringLiteral("Cupom Fiscal: O Movimento de Bomba Foi Chamado Automaticamente."));
        mostraModal(QStringLiteral("movimento_bomba"));
        CriaLogCupom(QStringLiteral("Cupom Fiscal: Foi Retornado ao Cupom Fiscal com o Retorno: '") + RetiraGString(1) +
                     QStringLiteral("'"));
        // Any other answer ends this pass. Nothing here moves the configured moment, so while the
        // settings still hold a past one the next tick opens the pump screen again.
        if (RetiraGString(1) != u"cupom_complementar") return 0;
        CriaLogCupom(QStringLiteral("Cupom Fiscal: A Emissão do Cupom Complementar Foi Chamada Automaticamente."));
        mostraModal(QStringLiteral("emissao_cupom_complementar"));
        // On these stations the Z belongs to the 23:45 closing above, so the schedule stops after
        // the complementary coupon.
        if (temConfiguracao && c.CupomComplementarAutomatico) {
            gString.clear();
            return 0;
        }
        CriaLogCupom(QStringLiteral("Cupom Fiscal: Foi Retornado ao Cupom Fiscal com o Retorno: '") + RetiraGString(1) +
                     QStringLiteral("'"));
        if (RetiraGString(1) != u"imprimiu") return 0;
        gString.clear();

        // The clock is read again because the two modal screens may have stayed open for a long
        // time since the reading at the top.
        if (!temConfiguracao || !c.ReducaoZAutomatica || kvt::clock::time() < BuscaUltimaHora(c)) return 0;
        cReducaoZ z;
        // As in the fixed closing, today's record prevents a second Z, and the program is closed
        // whether or not one was printed now.
        if (!z.LocalizarCodigo(hoje)) {
            if (motor_.ecf.imprimeDepartamento && motor_.ecf.marca == MarcaEcf::Bematech) {
                CriaLogCupom(QStringLiteral("Cupom Fiscal: Foi Acionado a Emissão da Leitura X (Departamentos) Automaticamente."));
                bema::Bematech_FI_AbrePortaSerial();
                bema::Bematech_FI_ImprimeDepartamentos();
                bema::Bematech_FI_FechaPortaSerial();
                CriaLogCupom(QStringLiteral("Cupom Fiscal: Foi Acionado a Emissão da Leitura X (Combustíveis) Automaticamente."));
                ImprimeLeituraXCombustivel(motor_);
            }
            CriaLogCupom(QStringLiteral("Cupom Fiscal: Foi Acionado a Emissão da Redução Z Automaticamente."));
            motor_.ImprimeReducaoZ();
            CriaLogCupom(QStringLiteral("Cupom Fiscal: Foi Finalizado a Emissão dos Relatórios."));
            z.Data = hoje;
            if (!z.Incluir())
                MsgBox(QStringLiteral("Erro ao incluir ReduçãoZ"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade"));
        }
        fecha(QStringLiteral("Cupom Fiscal: O Usuário Está Sendo Informado do Fechamento Automatico do KVT."),
              QStringLiteral("Cupom Fiscal: O Kavetra Está Sendo Fechado Automaticamente."));
    } catch (const std::exception& e) {
        CriaLogCupom(QStringLiteral("VerificaDataHora: Erro - ") + QString::fromUtf8(e.what()));
        // Stopped before the box, because a modal box keeps events running and the next tick would
        // enter here again while the operator reads it.
        Timer1.setEnabled(false);
        avisoTemporizador();
        kvt::shell::EncerraPrograma();
    }
    return 0;
}

// --- The automation screens -----------------------------------------------------------------------

void TelaVendaAutomacao::ligaRotinasDia()
{
    // The same contract as on the typed-items screen, with this screen's own timer and a rest
    // interval of one second.
    timerPrincipal_ = &TimerAutomacao;
    intervaloPrincipal_ = 1000;
    wiring_->click(mnuLeituraX, [this] { mnuLeituraX_Click(); })
        .click(mnuReducaoZ, [this] { mnuReducaoZ_Click(); })
        .click(mnuGeraCat52, [this] { mnuGeraCat52_Click(); })
        .click(mnuPontoFuncionario, [this] { mnuPontoFuncionario_Click(); })
        .timer(TimerAutomacao, [this] { TimerAutomacao_Timer(); });
}

// These screens pass no date or hour of their own, unlike the typed-items screen, which sends what
// it shows.
bool TelaVendaAutomacao::enviaMudancaHorario() { return EnviaHorarioVerao(motor_, {}, {}); }

void TelaVendaAutomacao::MudaHorarioVerao()
{
    if (!enviaMudancaHorario())
        MsgBox(QStringLiteral("Não foi possível mudar o horário de/para verão!"), kvt::ui::vbCritical,
               QStringLiteral("Comando não Executado!"));
}

void TelaVendaAutomacao::mnuLeituraX_Click()
{
    // Checked before the audit line, so a refused command is not recorded as carried out.
    if (recusaCupomAberto(motor_)) return;
    GravaAuditoria(1, motor_.pol().formulario, 23, mnuLeituraX->text() + QStringLiteral(" Func.:") + motor_.operador.nome);
    try {
        LeituraX(motor_);
    } catch (const kvt::devices::LibraryMissing& e) {
        erroBiblioteca(QStringLiteral("LeituraX"), e);
    }
}

void TelaVendaAutomacao::mnuReducaoZ_Click()
{
    // The open coupon is tested first, so the operator is not asked to confirm a Z that would then
    // be refused.
    if (recusaCupomAberto(motor_)) return;
    if (!confirmaReducaoZ()) return;
    GravaAuditoria(1, motor_.pol().formulario, 23, mnuReducaoZ->text() + QStringLiteral(" Func.:") + motor_.operador.nome);
    try {
        motor_.ImprimeReducaoZ();
    } catch (const kvt::devices::LibraryMissing& e) {
        erroBiblioteca(QStringLiteral("ImprimeReducaoZ"), e);
    }
}

void TelaVendaAutomacao::mnuGeraCat52_Click()
{
    // Keeps the screen's timers from firing while the date box waits and the capture runs.
    HabilitaTimers(false);
    if (motor_.ecf.marca == MarcaEcf::Bematech) {
        const QString texto = kvt::ui::InputBox(QStringLiteral("Informe a Data para gerar o Cat52 no formato dd/mm/yyyy."),
                                                QStringLiteral("Data Inicial!"), QString());
        // Stricter than lerData: only the format shown in the question is accepted, so 5/3/2024 or
        // an empty text is refused.
        const QDate dia = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!dia.isValid()) {
            MsgBox(QStringLiteral("Não será possível gerar o Cat52 na data: ") + texto, kvt::ui::vbCritical,
                   QStringLiteral("Cat52 não será gerado!"));
            GravaAuditoria(1, motor_.pol().formulario, 26, QStringLiteral("Não será possível gerar o Cat52 na data: ") + texto);
            return;
        }
        GravaAuditoria(1, motor_.pol().formulario, 26, QStringLiteral("Pedida geração do Cat52 na data: ") + texto);
        // The same day at both ends captures just that day. This path does not consult the "Grava
        // CAT52" setting, which belongs to the capture at activation, but SuprimeGeracaoCat52
        // still applies.
        GeraArquivoCat52(dia, dia);
    } else {
        MsgBox(QStringLiteral("Esta ECF não tem recurso para gerar Cat52 pelo KVT."), kvt::ui::vbCritical,
               QStringLiteral("Cat52 não será gerado Nesta ECF!"));
    }
    HabilitaTimers(true);
    MostraIdentificacaoFuncionario();
}

void TelaVendaAutomacao::mnuPontoFuncionario_Click()
{
    GravaAuditoria(1, motor_.pol().formulario, 23, mnuPontoFuncionario->text() + QStringLiteral(" Func.:") + motor_.operador.nome);
    try {
        RegistraPontoEcf(motor_);
    } catch (const kvt::devices::LibraryMissing& e) {
        erroBiblioteca(QStringLiteral("Ponto"), e);
    }
    motor_.NovoCupom();
}

}  // namespace kvt::pos

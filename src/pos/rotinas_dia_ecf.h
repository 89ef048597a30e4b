#pragma once
// The fiscal printer's day routines of the sale screens: the Leitura X and the Redução Z of the
// configured brand (the Mapa Resumo sheet of the Z written right after it), the typed-items
// screen's end-of-day schedule, the daylight-saving change (a step machine on a screen timer:
// the screen stays responsive while it waits), the CAT52 file of a day handed to KvtNet, the
// staff-clock coupon and the cash-withdrawal receipt.
//
// Every printer command goes to the screen's own brand only; a brand without the command is
// skipped. Moments are compared as one date and time.

#include "platform/timer.h"
#include "pos/motor_venda.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class cConfiguracao;
class cHorarioVerao;

namespace kvt::pos {

// --- Leitura X and Redução Z
// The Leitura X of the screen's brand; answers whether the printer printed it (false also for a
// brand the screen sends none to).
bool LeituraX(MotorVenda& m);
// The Redução Z of the screen's brand (MotorVenda::ImprimeReducaoZ); answers whether it was done.
// The Mapa Resumo sheet of that Z is written at once.
bool ReducaoZ(MotorVenda& m);

// --- Daylight-saving change
// Sends the change of time to the printer: the typed-items screen's "&Verão" (`dataCupom` and
// `horaTela` are its coupon date and time field, the Schalter clock set from them) and the
// automation screens' MudaHorarioVerao. Answers whether the printer took it; a brand without the
// command answers true. The refusal message is the caller's.
bool EnviaHorarioVerao(MotorVenda& m, const QDate& dataCupom, const QString& horaTela);

// One programmed change from the lock to the change of time. The screen covers itself with the
// notice and stops its main timer; the machine then runs on its own timer `passo`, one step a
// tick, reading the platform clock; the screen gets everything back at the end. A Redução Z or a
// change the printer refused is not marked done: it is told and tried again a minute later.
class MudancaHorarioVerao : public QObject {
    Q_OBJECT
public:
    enum class Etapa { Aviso, AguardaReducao, PausaReducao, AguardaMudanca, Concluida };
    struct Acoes {
        std::function<void(const QString&)> cobreTela;   // the notice over the screen
        std::function<bool()> imprimeReducaoZ;
        std::function<bool()> enviaMudanca;
        std::function<void(const QString&)> audita;      // the typed-items screen's audit trail
        std::function<void()> devolveTela;               // the end: the screen back
    };
    MudancaHorarioVerao(MotorVenda& m, Acoes acoes, QObject* parent);
    ~MudancaHorarioVerao() override;

    static constexpr int kIntervaloPasso = 1000;
    static constexpr int kSegundosNovaTentativa = 60;

    // Loads the row of the screen's printer and starts; false when it has none pending.
    bool inicia();
    Etapa etapa() const { return etapa_; }
    bool ativa() const { return etapa_ != Etapa::Concluida && iniciada_; }
    kvt::Timer passo;

    static QString TextoAviso(bool entra, const QDateTime& mudanca);

private:
    void Passo();
    bool chegou(const QDateTime& momento) const;
    // Marks the step `feito` done on the printer's row.
    void grava(bool cHorarioVerao::*feito, const QString& erro);

    MotorVenda& m_;
    Acoes a_;
    Etapa etapa_ = Etapa::Concluida;
    bool iniciada_ = false;
    QDateTime ate_;          // end of the current wait
    std::unique_ptr<cHorarioVerao> h_;
};

// Whether the screen's programmed change is due now (no coupon open, the lock moment reached).
bool HorarioVeraoDevido(const MotorVenda& m);

// --- End of day of the typed-items screen
// The day's last totalizer time of the configuration (00:00:00 when none is in use).
QTime BuscaUltimaHora(const cConfiguracao& c);
// The fuel sales of a day as the 48-column report of the printer.
QString TextoLeituraXCombustivel(const QDate& dia);
void ImprimeLeituraXCombustivel(MotorVenda& m);

// --- CAT52
// The full path of the CAT52 file of a day: folder, model code, five digits of the serial
// number, the day code.
QString ArquivoCat52(const QString& modeloEcf, const QString& serieLida, const QDate& dia);

// --- Staff clock and cash withdrawal
// The one-item coupon in the operator's name, cancelled at once.
void RegistraPontoEcf(MotorVenda& m);
// The six 48-column lines of the withdrawal receipt, joined.
QString TextoSangria(const QDate& data, const QString& funcionario, const QString& valor, const QString& periodo);
void EmiteSangria(MotorVenda& m, const QString& valor, const QString& periodo);
// The automation screen's status-line tick: a withdrawal the companion program asked for is
// printed once no coupon is open and the station prints withdrawals ("Imprime Sangria").
void AtendeSolicitacaoSangria(MotorVenda& m);

}  // namespace kvt::pos

#pragma once
// The fuel complementary coupon on the fiscal printer: the state the screen
// "emissao_cupom_complementar" holds while it runs, and the printer side of its runs — one coupon
// per line of the work file (Bematech, Daruma, QUICK), each item recorded once as a cash coupon
// line with the printer's number, date and time; the pump readings as a management report; the
// automatic Redução Z after a print run.
//
// The screen keeps one EstadoCupomComplementar, fills it when it loads (settings, company,
// printer) and before each run (the dates, the mode), and hands it to these routines, which keep
// the printer's last answer and the coupon being issued in it.

#include "fiscal/kvt_fiscal.h"
#include "platform/currency.h"

#include <QChar>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class QWidget;

namespace kvt::fiscal {

struct EstadoCupomComplementar {
    // 0 = preview ("Visualizar", "Imprimir Encerrante Atual"), 1 = print ("Imprimir").
    int ModoEmissao = 0;
    // The printer's brand; at most one is set (see defineMarca).
    bool ImpBematech = false;
    bool ImpSchalter = false;
    bool ImpMecaf = false;
    bool ImpQuick = false;
    bool ImpDaruma = false;
    // Return code of the last fiscal-printer call.
    int RetornoEcf = 0;
    // Nozzles of the company (0 without a configuration record).
    int QuantidadeBicos = 0;
    // Shift written into the coupon records.
    int PeriodoCupom = 5;
    // The company works with pump automation.
    bool AutomacaoEmpresa = false;
    // Series of this workstation's printer and its number in the company's printer register.
    QString SerieEcf;
    int NumeroEcf = 1;
    // The coupons are really issued on "Imprimir".
    bool ImprimeCupom = false;
    // The per-employee mode is allowed, and its employee.
    bool PermitePorFuncionario = false;
    int CodigoFuncionario = 0;

    // The company of the run (gEmpresa when 0).
    int Empresa = 0;
    // The range of the run.
    QDate DataInicial;
    QDate DataFinal;
    // The work file (Windows path); empty: ArquivoCupomComplementar(). The print run reads the
    // work file at ArquivoCupomComplementar(), where the screen writes it.
    QString ArquivoTrabalho;
    // Parent of the messages shown; the name written in the audit records.
    QWidget* Pai = nullptr;
    QString NomeTela = QStringLiteral("emissao_cupom_complementar");

    // The coupon being issued: "F" while its number must be read, "A" once read; its number and
    // the printer's date and time.
    QChar MarcaNumero = u'F';
    int NumeroCupom = 0;
    QDate DataCupom;
    QTime HoraCupom;

    // The live coupon litres of the range per fuel type as the comparison read them; unset when
    // no comparison ran, and then the print run reads them as it starts. A fuel missing from the
    // map had no coupon litres. Litres a fuel's coupons have gained since (another till's
    // complementary coupon, a sale) are taken off what this run issues of that fuel.
    std::optional<QMap<QString, kvt::Currency>> LitrosCupomApurados;

    // Sets the one flag of the brand (none for the others).
    void defineMarca(MarcaEcf marca)
    {
        ImpBematech = marca == MarcaEcf::Bematech;
        ImpSchalter = marca == MarcaEcf::Schalter;
        ImpMecaf = marca == MarcaEcf::Mecaf;
        ImpQuick = marca == MarcaEcf::Quick;
        ImpDaruma = marca == MarcaEcf::Daruma;
    }
    int empresa() const;
    QString arquivoTrabalho() const;
};

// What a print run put on the printer.
struct EmissaoCupomComplementar {
    int impressos = 0;        // coupons printed and recorded
    int recusados = 0;        // lines the printer or the database refused (nothing recorded)
    bool interrompida = false;  // the run stopped before the end of the file
    // Each line (or part of one) a refusal kept off the printer: product name and litres.
    QStringList naoEmitidos;
    // Every line went out, or was covered by another coupon.
    bool completa() const { return !interrompida && naoEmitidos.isEmpty(); }
};

// The clerk told which fuels a run left without their complementary coupon (and the log).
void AvisaCupomComplementarNaoEmitido(const QStringList& naoEmitidos, const QString& assunto);

// Issues one coupon per line of the work file (written and closed by the run, ended by "FIM")
// on the brand's printer and records each item the printer sold. Runs only with ModoEmissao 1
// and ImprimeCupom set. A coupon an interrupted run left open on the printer is settled first.
EmissaoCupomComplementar ImpCupomComplementar(EstadoCupomComplementar& estado);
// A complementary coupon that a run cut short left open on the printer is settled: closed in cash
// with its recorded item, or cancelled when its item was not recorded; each step in the ECF log.
// False (the clerk told "Não foi possível criar o novo cupom fiscal.") when the coupon open on the
// printer is another screen's. The screen calls it before it checks for an open coupon.
bool ConcluiCupomComplementarInterrompido(EstadoCupomComplementar& estado);
// Reads the next coupon's number and the printer's date and time into the state; false (after
// "Não foi possível criar o novo cupom fiscal.") when the printer is off or does not answer.
bool BuscaNumeroCupom(EstadoCupomComplementar& estado);

// The current totalizers of the company's nozzles, as a management report on the printer.
void ImprimeEncerranteAtual(EstadoCupomComplementar& estado);
// The nozzle readings of the range (mark "V" after a preview, "I" after a print run).
void ImprimeEncerrantesEcf(EstadoCupomComplementar& estado, QChar marca);

// The company's last pump-reading time of the day (midnight when it has none).
QTime BuscaUltimaHora(const EstadoCupomComplementar& estado);
// The company's setting and forecourt window allow the automatic Z now.
bool PermiteReducaoZAutomatica(const EstadoCupomComplementar& estado);
// Issues the Redução Z on the brand's printer; true when the printer took it.
bool ImprimeReducaoZ(EstadoCupomComplementar& estado);

enum class ReducaoZAutomatica {
    NaoDevida,    // the company does not want it, or not yet
    Recusada,     // the printer refused the Z: the day is not registered, the program goes on
    Emitida,      // done and registered; the program goes on (pump automation)
    Encerrando,   // done and registered; the program is being ended
};
// The check that ends a print run: the automatic Z when the company wants it and the day's last
// reading time has passed.
ReducaoZAutomatica VerificaReducaoZAutomatica(EstadoCupomComplementar& estado);

}  // namespace kvt::fiscal

/*
 * Runs the fiscal printer's day routines: X and Z readings, the daylight-saving change, the fuel
 * report, the staff clock coupon and the cash withdrawal slip. The printing routines switch on
 * m.ecf.marca to pick a device library, and those that answer a bool translate that library's own
 * success code. The screen's policy, m.pol(), decides whether commands are logged and which brands
 * are served. The daylight-saving change is a timed sequence: once HorarioVeraoDevido says it is
 * due, inicia loads the programmed row and starts the timer, and Passo moves through the stages,
 * reaching the printer through callbacks the screen supplies.
 */
#include "pos/rotinas_dia_ecf.h"

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/daruma.h"
#include "devices/elgin.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_fiscal.h"
#include "fiscal/mapa_resumo_cat52.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "records/cHorarioVerao.h"
#include "records/movimenta_registro.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::pos {

using kvt::ui::MsgBox;
namespace bema = kvt::devices::bematech;
namespace daru = kvt::devices::daruma;
namespace elg = kvt::devices::elgin;
namespace mecaf = kvt::devices::mecaf;
namespace schalter = kvt::devices::schalter;

namespace {

QString dataHoje() { return Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")); }
QString horaAgora() { return kvt::clock::now().toString(QStringLiteral("HH:mm:ss")); }

// A 48-column line: `texto` from column `coluna` (1-based), at most up to column 48.
void poeEm(QString& linha, int coluna, const QString& texto)
{
    // The text overwrites what is in the line instead of pushing it along, so a line of 48
    // characters keeps its length and its later columns stay put. From column 15 there is room for
    // 48 - 14 = 34 characters and the rest is cut. The line must already be filled to 48 and the
    // column must lie within it.
    const int cabe = 48 - (coluna - 1);
    const QString t = texto.left(cabe);
    linha.replace(coluna - 1, t.size(), t);
}

}  // namespace

// --- Leitura X and Redução Z ----------------------------------------------------------------------

bool LeituraX(MotorVenda& m)
{
    // Success is 1 for Bematech, Elgin and Daruma but 0 for Schalter and Mecaf, so the comparisons
    // cannot be made uniform. Schalter, Mecaf and Elgin are only driven from a manual screen;
    // elsewhere they answer false with no command sent. retornoBematech also receives Schalter's
    // code, despite its name.
    const bool manual = m.pol().manual;
    switch (m.ecf.marca) {
    case MarcaEcf::Bematech: {
        if (!manual) CriaLogCupom(QStringLiteral("Bematech_FI_LeituraX"));
        const int r = bema::Bematech_FI_LeituraX();
        m.ecf.retornoBematech = r;
        if (!manual) CriaLogCupom(QStringLiteral("Bematech_FI_LeituraX - BemaRetorno=") + QString::number(r));
        return r == 1;
    }
    case MarcaEcf::Schalter:
        if (!manual) return false;
        m.ecf.retornoBematech = schalter::ecfLeituraX(QStringLiteral("caixa"));
        return m.ecf.retornoBematech == 0;
    case MarcaEcf::Mecaf: return manual && mecaf::LeituraX() == 0;
    case MarcaEcf::Quick: return EcfQuickLeituraX();
    case MarcaEcf::Elgin: return manual && elg::Elgin_LeituraX() == 1;
    case MarcaEcf::Daruma: return daru::Daruma_FI_LeituraX() == 1;
    default: return false;
    }
}

bool ReducaoZ(MotorVenda& m)
{
    // A brand case either leaves by break, with feita telling whether the printer closed the day,
    // or returns early. Only the break path reaches the summary sheet below, and the sheet is
    // written only when feita is true, because it is taken from the Z just printed.
    const PoliticaVenda& p = m.pol();
    const QString data = dataHoje();
    const QString hora = horaAgora();
    bool feita = false;
    switch (m.ecf.marca) {
    case MarcaEcf::Bematech:
        // The manual screen sends the command without log lines and does not look at
        // semImpressoraItens. This break leaves the switch, so the summary sheet still follows a
        // successful Z.
        if (p.manual) {
            m.ecf.retornoBematech = bema::Bematech_FI_ReducaoZ(data, hora);
            feita = m.ecf.retornoBematech == 1;
            break;
        }
        CriaLogCupom(QStringLiteral("Bematech_FI_ReducaoZ(xData, xHora) - xData=") + data + QStringLiteral(" - xHora=") + hora);
        // The NFC-e screen sends no Redução Z: its fiscal day is not on a printer.
        m.ecf.retornoBematech = p.semImpressoraItens ? 1 : bema::Bematech_FI_ReducaoZ(data, hora);
        CriaLogCupom(QStringLiteral("Bematech_FI_ReducaoZ - BemaRetorno=") + QString::number(m.ecf.retornoBematech));
        // With semImpressoraItens the code 1 was set above without a command. Returning here
        // reports success and skips the summary sheet, since no printer holds a new Z to read it
        // from.
        if (p.semImpressoraItens) return true;
        feita = m.ecf.retornoBematech == 1;
        break;
    case MarcaEcf::Schalter:
        if (!p.manual) return false;
        m.ecf.retornoBematech = schalter::ecfReducaoZ(QStringLiteral("caixa"));
        feita = m.ecf.retornoBematech == 0;
        break;
    case MarcaEcf::Mecaf:
        if (!p.manual) return false;
        feita = mecaf::ReducaoZ(48) == 0;
        break;
    case MarcaEcf::Quick: feita = EcfQuickReducaoZ(); break;
    case MarcaEcf::Elgin: {
        if (!p.manual) return false;
        // One clock reading supplies both texts, so date and time belong to the same instant.
        // Elgin takes them without separators: 5 March 2024 at 09:07:02 goes out as 05032024 and
        // 090702.
        const QDateTime agora = kvt::clock::now();
        feita = elg::Elgin_ReducaoZ(agora.toString(QStringLiteral("ddMMyyyy")), agora.toString(QStringLiteral("HHmmss"))) == 1;
        break;
    }
    case MarcaEcf::Daruma: feita = daru::Daruma_FI_ReducaoZAjustaDataHora(data, hora) == 1; break;
    default: return false;
    }
    // The sheet of the day just closed, from the Z the printer now holds.
    if (feita) m.GravaMapaResumoReducaoZ(true);
    return feita;
}

// --- Daylight-saving change -----------------------------------------------------------------------

bool EnviaHorarioVerao(MotorVenda& m, const QDate& dataCupom, const QString& horaTela)
{
    // The audit entry is written before the brand is looked at, so it records the attempt and not
    // the result. A true answer also covers the cases where nothing was sent: Schalter, Mecaf and
    // Elgin outside the manual screen, and brands that fall to the default.
    GravaAuditoria(1, m.pol().formulario, 26, QStringLiteral(" Horário de Verão. Func.:") + m.operador.nome);
    const bool manual = m.pol().manual;
    switch (m.ecf.marca) {
    case MarcaEcf::Bematech: {
        if (!manual) CriaLogCupom(QStringLiteral("Bematech_FI_ProgramaHorarioVerao"));
        const int r = bema::Bematech_FI_ProgramaHorarioVerao();
        m.ecf.retornoBematech = r;
        if (!manual) CriaLogCupom(QStringLiteral("Bematech_FI_ProgramaHorarioVerao - BemaRetorno=") + QString::number(r));
        return r == 1;
    }
    case MarcaEcf::Schalter: {
        if (!manual) return true;
        // The printer's clock one hour ahead of the screen's time, whatever the direction.
        const QString h = horaTela;
        // The pieces are cut at fixed positions, so horaTela must be in the form HH:mm:ss. The
        // numbers go out without leading zeros, separated by blanks: 5 February 2024 with 09:05:07
        // gives "5 2 2024 10 5 7".
        const QString texto = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                  .arg(dataCupom.day())
                                  .arg(dataCupom.month())
                                  .arg(dataCupom.year())
                                  .arg(h.mid(0, 2).toInt() + 1)
                                  .arg(h.mid(3, 2).toInt())
                                  .arg(h.mid(6, 2).toInt());
        m.ecf.retornoBematech = schalter::ecfAcertaData(texto);
        return m.ecf.retornoBematech == 0;
    }
    case MarcaEcf::Mecaf: return !manual || mecaf::ProgramaHorarioVerao() == 0;
    case MarcaEcf::Quick: return EcfQuickAcertaHorarioVerao();
    case MarcaEcf::Elgin: return !manual || elg::Elgin_ProgramaHorarioVerao() == 1;
    default: return true;   // Daruma: the printer follows its own clock
    }
}

bool HorarioVeraoDevido(const MotorVenda& m)
{
    // The two tests in memory come first, so the table is read only when a change is programmed
    // and no coupon is open. The moment compared here, DataProgramada with HoraProgramada, only
    // opens the sequence; the change itself waits for DataSaida with HoraSaida in Passo.
    if (!m.cfg.programacaoHorario || m.cupom.aberto()) return false;
    cHorarioVerao h;
    if (!h.LocalizarCodigo(gEmpresa, m.cfg.numeroEcf) || h.MudancaExecutada) return false;
    return kvt::clock::now() >= QDateTime(h.DataProgramada, h.HoraProgramada);
}

MudancaHorarioVerao::MudancaHorarioVerao(MotorVenda& m, Acoes acoes, QObject* parent)
    : QObject(parent), passo(this), m_(m), a_(std::move(acoes))
{
    // The timer is wired but left off: Passo reads h_, which is empty until inicia has loaded the
    // row.
    passo.setHandler([this] { Passo(); });
    passo.setEnabled(false);
    passo.setInterval(kIntervaloPasso);
}

// Defined here, where cHorarioVerao is a complete type, because destroying h_ deletes that record.
MudancaHorarioVerao::~MudancaHorarioVerao() = default;

QString MudancaHorarioVerao::TextoAviso(bool entra, const QDateTime& mudanca)
{
    return (entra ? QStringLiteral("ECF programado para entrar no") : QStringLiteral("ECF programado para sair do")) +
           QStringLiteral(" horário de verão!\r\n") + QStringLiteral("Na data ") +
           Format(mudanca.date(), QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ") +
           mudanca.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Favor não utilizar o sistema neste computador até a mudança do horário.\r\n") +
           QStringLiteral("Após a conclusão deste processo irá aparecer uma mensagem autorizando o uso deste computador.\r\n") +
           QStringLiteral("Por este motivo não será permitido tirar qualquer tipo documento neste ECF.");
}

bool MudancaHorarioVerao::inicia()
{
    // The row is read afresh rather than taken from HorarioVeraoDevido. With no row for this
    // company and printer, or with the change already made, the answer is false and neither the
    // screen nor the timer is touched.
    h_ = std::make_unique<cHorarioVerao>();
    if (!h_->LocalizarCodigo(gEmpresa, m_.cfg.numeroEcf) || h_->MudancaExecutada) return false;
    // The screen has no programmed change any more: the trigger does not fire again.
    m_.cfg.programacaoHorario = false;
    iniciada_ = true;
    // audita, cobreTela and devolveTela are optional and tested before each call. imprimeReducaoZ
    // and enviaMudanca are called untested in Passo, so the screen must supply both.
    if (a_.audita) a_.audita(QStringLiteral("Início de Programação de Horário de Verão."));
    if (a_.cobreTela) a_.cobreTela(TextoAviso(h_->EntraHorarioVerao, QDateTime(h_->DataSaida, h_->HoraSaida)));
    etapa_ = Etapa::Aviso;
    // The notice stage lasts at least three seconds; the first timer tick after that chooses the
    // next stage.
    ate_ = kvt::clock::now().addSecs(3);
    passo.setEnabled(true);
    return true;
}

// At or after the moment counts as arrived, so a tick need not hit the exact second, and a moment
// already past when the stage begins is acted on at the next tick.
bool MudancaHorarioVerao::chegou(const QDateTime& momento) const { return kvt::clock::now() >= momento; }

void MudancaHorarioVerao::grava(bool cHorarioVerao::*feito, const QString& erro)
{
    // The step goes on the printer's row as stored: a programming changed at another workstation
    // while the change waited stays.
    if (!kvt::records::AlteraGuardado(*h_, [&](cHorarioVerao& h) { return h.*feito = true; }))
        MsgBox(erro, kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!"));
}

void MudancaHorarioVerao::Passo()
{
    // Each tick does at most one stage and leaves at once while ate_ is still ahead, so the wait
    // does not block the program. Example: started at 23:00:00 with the Z set for 23:30 and the
    // change for 00:00, the notice ends from 23:00:03, the Z is requested from 23:30, the pause
    // lasts five seconds after it, and the change is sent from 00:00.
    switch (etapa_) {
    case Etapa::Aviso:
        if (!chegou(ate_)) return;
        // An empty DataExecucao means no Z is programmed. Executado means it was already printed,
        // perhaps in an earlier run, so a restarted sequence goes straight to waiting for the
        // change and does not print a second Z.
        if (!h_->DataExecucao.isNull() && !h_->Executado) {
            if (a_.audita) a_.audita(QStringLiteral("Início de Loop da Redução Z - Verão."));
            etapa_ = Etapa::AguardaReducao;
            ate_ = QDateTime(h_->DataExecucao, h_->HoraExecucao);
        } else {
            if (a_.audita) a_.audita(QStringLiteral("Início de Loop do Horário de Verão."));
            etapa_ = Etapa::AguardaMudanca;
            ate_ = QDateTime(h_->DataSaida, h_->HoraSaida);
        }
        return;
    case Etapa::AguardaReducao:
        if (!chegou(ate_)) return;
        if (a_.audita) a_.audita(QStringLiteral("Chama Impressão da Redução Z - Verão."));
        // The stage moves on only after a printed Z. On failure etapa_ stays as it is and only
        // ate_ moves, so the same request is repeated until it succeeds, even if the programmed
        // time of the change passes meanwhile.
        if (!a_.imprimeReducaoZ()) {
            // Not done: the change must not fall inside an open fiscal day. Tried again later.
            ate_ = kvt::clock::now().addSecs(kSegundosNovaTentativa);
            // ate_ was set before this box opens, so the wait counts from the failure and not from
            // the moment the user closes the box. The text names one minute: keep it in step with
            // kSegundosNovaTentativa.
            MsgBox(QStringLiteral("A Redução Z não foi impressa pelo ECF.\r\nUma nova tentativa será feita em 1 minuto."),
                   kvt::ui::vbCritical, QStringLiteral("Comando não Executado!"));
            return;
        }
        // Marked as soon as the Z is out, since this flag is what prevents a repeat after a
        // restart. If the mark cannot be stored, grava shows the message and the sequence still
        // goes on.
        grava(&cHorarioVerao::Executado, QStringLiteral("Erro ao concluir mudança de impressão da redução Z."));
        etapa_ = Etapa::PausaReducao;
        ate_ = kvt::clock::now().addSecs(5);
        return;
    case Etapa::PausaReducao:
        if (!chegou(ate_)) return;
        if (a_.audita) a_.audita(QStringLiteral("Início de Loop do Horário de Verão."));
        etapa_ = Etapa::AguardaMudanca;
        ate_ = QDateTime(h_->DataSaida, h_->HoraSaida);
        return;
    case Etapa::AguardaMudanca:
        if (!chegou(ate_)) return;
        if (a_.audita) a_.audita(QStringLiteral("Chama Mudança do Horário de Verão."));
        // A refused command is handled like a refused Z: the stage is kept, the next attempt time
        // is set, then the user is told. MudancaExecutada is stored only after the command
        // succeeded, as it stops both HorarioVeraoDevido and inicia from starting the change
        // again.
        if (!a_.enviaMudanca()) {
            ate_ = kvt::clock::now().addSecs(kSegundosNovaTentativa);
            MsgBox(QStringLiteral("Não foi possível mudar o horário de/para verão!\r\nUma nova tentativa será feita em 1 minuto."),
                   kvt::ui::vbCritical, QStringLiteral("Comando não Executado!"));
            return;
        }
        grava(&cHorarioVerao::MudancaExecutada, QStringLiteral("Erro ao concluir mudança de horário de verão."));
        if (a_.audita) a_.audita(QStringLiteral("Fim da Programação do Horário de Verão."));
        // The stage is closed and the timer stopped before the final message, so no tick can
        // repeat the change while the box is open. The screen is given back only after MsgBox
        // returns.
        etapa_ = Etapa::Concluida;
        passo.setEnabled(false);
        if (a_.cobreTela) a_.cobreTela(QStringLiteral("Mudança de horário de verão concluída com sucesso!"));
        MsgBox(QStringLiteral("Mudança de horário de verão concluída com sucesso!\r\nComputador liberado para uso."),
               kvt::ui::vbInformation, QStringLiteral("Programação Automática de Verão Concluído"));
        if (a_.devolveTela) a_.devolveTela();
        return;
    case Etapa::Concluida: passo.setEnabled(false); return;
    }
}

// --- End of day of the typed-items screen ---------------------------------------------------------

QTime BuscaUltimaHora(const cConfiguracao& c)
{
    // Searches from the eighth closing time back to the first, so the answer is the
    // highest-numbered one filled in, not the latest by the clock. With 06:00, 14:00 and 22:00 in
    // the first three and the rest empty, it gives 22:00. Midnight counts as not filled in, and is
    // also the answer when none is.
    for (const QTime& t : {c.HoraEncerrante8, c.HoraEncerrante7, c.HoraEncerrante6, c.HoraEncerrante5, c.HoraEncerrante4,
                           c.HoraEncerrante3, c.HoraEncerrante2, c.HoraEncerrante1})
        if (t.isValid() && t != QTime(0, 0)) return t;
    return QTime(0, 0);
}

QString TextoLeituraXCombustivel(const QDate& dia)
{
    // One grouped query: each fuel of the company with the day's sales of its nozzles' products.
    auto rs = gConexao->AbreRecordset(QStringLiteral(R"(
        SELECT c.Codigo, c.Nome, SUM(m.Quantidade) AS Quantidade, SUM(m.[Valor Total]) AS Valor
          FROM Combustivel c
          LEFT JOIN Movimento_Cupom_Fiscal m
            ON m.Empresa = c.Empresa AND m.[Data do Cupom] = ? AND m.[Cupom Cancelado] = ? AND m.[Item Cancelado] = ?
           AND m.[Codigo do Produto] IN (SELECT b.[Codigo do Produto] FROM Bomba b
                                          WHERE b.Empresa = c.Empresa AND b.[Tipo de Combustivel] = c.Codigo)
         WHERE c.Empresa = ?
         GROUP BY c.Codigo, c.Nome
         ORDER BY c.Nome)"),
                                      {dia, 0, 0, gEmpresa});
    // The heading is exactly 48 characters and so is every row added below. The text has no line
    // breaks, so the layout rests on the 48-column width: one character more or less would shift
    // everything after it.
    QString texto = QStringLiteral("NOME DO COMBUSTIVEL      QUANTIDADE        VALOR");
    for (int i = 0; i < rs.count(); ++i) {
        // The template is 1 + 30 + 4 + 9 + 4 = 48 characters, with the zero amounts ending in
        // columns 35 and 48. The fuel's name overwrites the letter in column 1.
        QString linha = QStringLiteral("A") + QString(30, ' ') + QStringLiteral("0,00") + QString(9, ' ') + QStringLiteral("0,00");
        poeEm(linha, 1, rs.at(i, QStringLiteral("Nome")).toString().left(20));
        // The left join keeps a fuel without sales that day, and its sums come back null; the row
        // then keeps the template's zeros. The sale conditions must stay in the join, because in
        // the WHERE clause they would drop such fuels.
        if (!rs.at(i, QStringLiteral("Quantidade")).isNull() && !rs.at(i, QStringLiteral("Valor")).isNull()) {
            const QString tq = Format(rs.at(i, QStringLiteral("Quantidade")).toCurrency(), QStringLiteral("#,###,##0.00"));
            const QString tv = Format(rs.at(i, QStringLiteral("Valor")).toCurrency(), QStringLiteral("#,###,##0.00"));
            // Right-aligned by the length of the text: an amount of 8 characters starts at column
            // 35 - 8 + 1 = 28 and ends at 35, and the value likewise ends at 48. The format gives
            // at least four characters, so the template's zeros are fully covered.
            poeEm(linha, 35 - tq.size() + 1, tq);
            poeEm(linha, 48 - tv.size() + 1, tv);
        }
        texto += linha;
    }
    return texto;
}

void ImprimeLeituraXCombustivel(MotorVenda& m)
{
    const QString texto = TextoLeituraXCombustivel(kvt::clock::today());
    switch (m.ecf.marca) {
    case MarcaEcf::Bematech:
        // Bematech opens the report with the first text sent, so there is no separate open call as
        // for Daruma below; both need the closing call.
        bema::Bematech_FI_RelatorioGerencial(texto);
        bema::Bematech_FI_FechaRelatorioGerencial();
        break;
    case MarcaEcf::Daruma:
        daru::Daruma_FI_AbreRelatorioGerencial();
        daru::Daruma_FI_RelatorioGerencial(texto);
        daru::Daruma_FI_FechaRelatorioGerencial();
        break;
    case MarcaEcf::Quick:
        // The report must be defined and then opened by the same name. If either step fails,
        // nothing is printed and there is no document to end.
        if (EcfQuickDefineGerencial(QStringLiteral("Gerencial")) && EcfQuickAbreGerencial(QStringLiteral("Gerencial"))) {
            EcfQuickImprimeTexto(texto);
            EcfQuickEncerraDocumento(QString(), QStringLiteral("Varneto Informatica"));
        }
        break;
    default: break;   // no management report on the other brands
    }
}

// --- CAT52 ----------------------------------------------------------------------------------------

QString ArquivoCat52(const QString& modeloEcf, const QString& serieLida, const QDate& dia)
{
    // The library answers the serial number followed by its terminator: the five characters
    // before the last one are the serial number's last five digits.
    const QString s = serieLida.trimmed();
    // Example: a serial ending in 12345 and read as ABC12345 plus one terminator has 9 characters,
    // and five taken from position 3 give 12345. A shorter answer only loses its last character,
    // and an empty one gives an empty piece instead of a negative length.
    const QString cinco = s.size() >= 6 ? s.mid(s.size() - 6, 5) : s.left(qMax(0, s.size() - 1));
    return QString::fromLatin1(bema::kPastaCat52) + CodigoModeloEcf(modeloEcf) + cinco + QStringLiteral(".") +
           kvt::fiscal::CodigoDiaCat52(dia) + QStringLiteral(".mfd");
}

// --- Staff clock and cash withdrawal ---------------------------------------------------------------

void RegistraPontoEcf(MotorVenda& m)
{
    // The entry is a coupon whose single item carries the operator's code and name, cancelled
    // straight away so that no sale remains. The routine answers nothing, and outside Quick the
    // steps follow each other whatever the printer replies.
    const bool loga = !m.pol().manual;
    const QString codigo = Format(m.operador.codigo, QStringLiteral("#,##0"));
    const QString nome = m.operador.nome;
    auto log = [&](const QString& t) {
        if (loga) CriaLogCupom(t);
    };
    // The coupon goes to the screen's own printer: printed and cancelled at once.
    switch (m.ecf.marca) {
    case MarcaEcf::Bematech: {
        log(QStringLiteral("Bematech_FI_AbreCupom"));
        int r = bema::Bematech_FI_AbreCupom(QString());
        log(QStringLiteral("Bematech_FI_AbreCupom - BemaRetorno=") + QString::number(r));
        log(QStringLiteral("Bematech_FI_VendeItemDepartamento(... l_nome_funcionario ...) - l_nome_funcionario=") + nome);
        r = bema::Bematech_FI_VendeItemDepartamento(codigo, nome, QStringLiteral("II"), QStringLiteral("000000010"),
                                                    QStringLiteral("0001000"), QStringLiteral("0000000000"),
                                                    QStringLiteral("0000000000"), QStringLiteral("05"), QStringLiteral("PO"));
        log(QStringLiteral("Bematech_FI_VendeItemDepartamento - BemaRetorno=") + QString::number(r));
        log(QStringLiteral("Bematech_FI_CancelaCupom"));
        r = bema::Bematech_FI_CancelaCupom();
        log(QStringLiteral("Bematech_FI_CancelaCupom - BemaRetorno=") + QString::number(r));
        // The code kept is the cancellation's; those of the opening and the item are only logged,
        // and only outside the manual screen.
        m.ecf.retornoBematech = r;
        break;
    }
    case MarcaEcf::Daruma:
        daru::Daruma_FI_AbreCupom(QString());
        daru::Daruma_FI_VendeItem(codigo, nome, QStringLiteral("II"), QStringLiteral("I"), QStringLiteral("1"), 0,
                                  QStringLiteral("0,10"), QStringLiteral("$"), QStringLiteral("0,00"));
        daru::Daruma_FI_CancelaCupom();
        break;
    case MarcaEcf::Elgin:
        elg::Elgin_AbreCupomMFD(QString(), QString(), QString());
        elg::Elgin_VendeItemDepartamento(codigo, nome, QStringLiteral("II"), QStringLiteral("0,10"), QStringLiteral("1,000"),
                                         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("05"), QStringLiteral("PO"));
        elg::Elgin_CancelaCupomMFD(QString(), QString(), QString());
        break;
    case MarcaEcf::Quick:
        // The item and the cancellation depend on the coupon having opened, so a failed opening
        // cannot lead to cancelling some other document.
        if (EcfQuickAbreCupomFiscal(QString(), QString(), QString())) {
            EcfQuickVendeItem(false, -3, 5, codigo, QString(), nome, Currency(), Currency::fromRaw(1000), Currency(1),
                              QStringLiteral("PO"));
            EcfQuickCancelaCupom();
        }
        break;
    case MarcaEcf::Mecaf:
        mecaf::AbreCupomFiscal();
        mecaf::VendaItem(codigo, nome, QStringLiteral("1,000"), QStringLiteral("0,10"), QStringLiteral("II"));
        mecaf::CancelaCupomFiscal();
        break;
    case MarcaEcf::Schalter: {
        schalter::ecfVendaItem3d(codigo, nome, QStringLiteral("1,000"), QStringLiteral("0,10"), QStringLiteral("II"));
        QString t;
        schalter::ecfCancDoc(t);
        break;
    }
    default: break;
    }
}

QString TextoSangria(const QDate& data, const QString& funcionario, const QString& valor, const QString& periodo)
{
    // Each label is 14 characters long, so a value placed at column 15 follows its colon directly
    // and has 34 columns before it is cut.
    auto linha = [](const QString& rotulo, const QString& v) {
        QString l = rotulo.leftJustified(48, ' ');
        poeEm(l, 15, v);
        return l;
    };
    QString centro(48, ' ');
    // Column (48 - length) / 2, rounded half to even, as the system rounds.
    const int n = funcionario.size();
    // Working with twice the column keeps the half exact in integers. A name of 5 letters gives
    // 43, so 21.5 becomes 22; one of 7 gives 41, so 20.5 stays 20. A name of 48 letters or more
    // would give column 0 or less and is put at column 1.
    const int dobro = 48 - n;   // twice the exact column
    int col = dobro / 2;
    if (dobro % 2 != 0 && col % 2 != 0) ++col;
    if (col < 1) col = 1;
    poeEm(centro, col, funcionario);
    // Six lines of 48 columns, 288 characters in all, joined without line breaks: four labelled
    // lines, a rule, and the name centred beneath it as the signature line.
    return linha(QStringLiteral("Data.........:"), Format(data, QStringLiteral("dd/mm/yyyy"))) +
           linha(QStringLiteral("Funcionario..:"), funcionario) + linha(QStringLiteral("Valor........:"), valor) +
           linha(QStringLiteral("Periodo......:"), periodo) + QString(48, '-') + centro;
}

void EmiteSangria(MotorVenda& m, const QString& valor, const QString& periodo)
{
    // The slip bears the coupon's date when there is a valid one, otherwise today's.
    const QString texto = TextoSangria(m.cupom.data.isValid() ? m.cupom.data : kvt::clock::today(), m.operador.nome, valor, periodo);
    auto hora = [] { return kvt::clock::now().toString(QStringLiteral("HH:mm:ss")); };
    switch (m.ecf.marca) {
    case MarcaEcf::Bematech: {
        CriaLogCupom(QStringLiteral("Bematech_FI_Sangria(pValor)"));
        // Only Bematech receives a withdrawal command with the amount; Quick and Daruma print just
        // the report. The slip follows even if this command fails, and its answer is kept only in
        // the log.
        int r = bema::Bematech_FI_Sangria(valor);
        CriaLogCupom(QStringLiteral("Bematech_FI_Sangria - Valor=") + valor + QStringLiteral(" - BemaRetorno=") + QString::number(r));
        CriaLogCupom(hora() + QStringLiteral(" - Emissão de Sangria: xString=") + texto);
        r = bema::Bematech_FI_RelatorioGerencial(texto);
        bema::Bematech_FI_FechaRelatorioGerencial();
        CriaLogCupom(hora() + QStringLiteral(" - Emissão do Cupom Complementar: Bematech_FI_RelatorioGerencial=") + QString::number(r));
        CriaLogCupom(hora() + QStringLiteral(" - Emissão de Sangria: Bematech_FI_RelatorioGerencial=") + QString::number(r));
        break;
    }
    case MarcaEcf::Quick: {
        CriaLogCupom(hora() + QStringLiteral(" - Emissão de Sangria: xString=") + texto);
        // ok ends up true only if the report was defined, opened and closed; the log line below
        // turns it into 1 or -1.
        bool ok = EcfQuickDefineGerencial(QStringLiteral("Gerencial")) && EcfQuickAbreGerencial(QStringLiteral("Gerencial"));
        if (ok) {
            if (texto.size() > 618) {
                EcfQuickImprimeTexto(texto.left(576));
                EcfQuickImprimeTexto(texto.mid(576));
            } else {
                EcfQuickImprimeTexto(texto);
            }
            ok = EcfQuickEncerraDocumento(QString(), QStringLiteral("Varneto Informatica"));
        }
        CriaLogCupom(hora() + QStringLiteral(" - Emissão do Cupom Complementar: EcfQuickEncerraDocumento=") +
                     (ok ? QStringLiteral("1") : QStringLiteral("-1")));
        break;
    }
    case MarcaEcf::Daruma: {
        daru::Daruma_FI_AbreRelatorioGerencial();
        int r = 0;
        if (texto.size() > 618) {
            daru::Daruma_FI_RelatorioGerencial(texto.left(576));
            r = daru::Daruma_FI_RelatorioGerencial(texto.mid(576));
        } else {
            CriaLogCupom(hora() + QStringLiteral(" - Emissão do Cupom Complementar: xString=") + texto);
            r = daru::Daruma_FI_RelatorioGerencial(texto);
        }
        daru::Daruma_FI_FechaRelatorioGerencial();
        CriaLogCupom(hora() + QStringLiteral(" - Emissão de Sangria: Bematech_FI_RelatorioGerencial=") + QString::number(r));
        break;
    }
    default: break;
    }
    // Reached for every brand, including those that print nothing, so this line shows that the
    // routine ran to its end and not that a slip came out. An exception from a device library
    // skips it.
    CriaLogCupom(hora() + QStringLiteral(" - Emissão de Sangria: Foi Concluído a Impressão dos Encerrantes"));
}

void AtendeSolicitacaoSangria(MotorVenda& m)
{
    // Leaving here or at the parameter test keeps the request in gSolicitacaoSangria, so one that
    // arrives during an open coupon is served by a later call once the coupon is closed.
    if (gSolicitacaoSangria.isEmpty() || m.cupom.aberto()) return;
    if (!kvt::shell::ParametroLigado(1, QStringLiteral("Imprime Sangria"))) return;
    const QString pedido = gSolicitacaoSangria;
    // Cleared before printing, from a copy, so one request is tried once: a failure half-way is
    // not followed by a second withdrawal on the next call.
    gSolicitacaoSangria.clear();
    try {
        // Field 2 of the request is the amount and field 3 the period. A missing device library is
        // logged and the request is not put back; other exceptions pass on to the caller.
        EmiteSangria(m, RetiraCampo(pedido, 2), RetiraCampo(pedido, 3));
    } catch (const kvt::devices::LibraryMissing& e) {
        CriaLogCupom(QStringLiteral("Emissão de Sangria: Erro=%1 - %2").arg(e.number()).arg(e.description()));
    }
}

}  // namespace kvt::pos

// The fiscal-printer routines of the sale engine: start checks, printer programming, the Mapa
// Resumo sheet of the last Redução Z, the coupon left open at load and the coupon number.

#include "pos/motor_venda.h"
#include "pos/cancelamento_venda.h"
#include "pos/fechamento_venda.h"
#include "pos/rotinas_dia_ecf.h"

#include "devices/bematech.h"
#include "devices/daruma.h"
#include "devices/elgin.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/ecf_mecaf.h"
#include "fiscal/ecf_schalter.h"
#include "fiscal/kvt_ecf_compartilhada.h"
#include "fiscal/kvt_ecf_quick.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cFechamentoPendente.h"
#include "records/cMapaResumo.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cParametro.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

namespace kvt::pos {

using namespace kvt::devices::bematech;
using namespace kvt::devices::daruma;
using namespace kvt::devices::elgin;
using kvt::ui::MsgBox;

namespace {

// Section that ini() reads from the station's file. The computer name and the column of the
// sheet's ICMS total are kept in other sections and read with LeIni directly.
const QString kSecao = QStringLiteral("CUPOM FISCAL");
QString ini(const QString& chave) { return LeIni(kSecao, chave, gArquivoIni); }

// "ddmmyy" as day "/" month "/20" year; a null date when it is no date.
QDate dataDdmmyy(const QString& t)
{
    // Six zeros or a shorter text mean no date. Text after the sixth character is ignored, and
    // digits that form no calendar day come back invalid from fromString, so callers must still
    // test the result.
    if (t.size() < 6 || t.left(6) == u"000000") return {};
    return QDate::fromString(t.mid(0, 2) + "/" + t.mid(2, 2) + "/20" + t.mid(4, 2), QStringLiteral("dd/MM/yyyy"));
}

// An amount of the Z data: the integer positions, a comma, the two decimal positions (1-based).
Currency valorZ(const QString& d, int inicio, int fimInteiro)
{
    // For valorZ(d, 4, 19) the integer part is positions 4 to 19 and the decimals are positions 20
    // and 21. Digits ending in 12345 followed by 67 give 12345,67.
    return ConverteValor(d.mid(inicio - 1, fimInteiro - inicio + 1) + "," + d.mid(fimInteiro, 2));
}

// The position in the list is the department number less one, so changing the order renames
// departments on the printer. Each name is padded to ten characters.
const char* const kDepartamentos[] = {"RETIDOS   ", "COMBUST.  ", "TRIBUTADO ", "AFERICAO  ",
                                      "ISENTO    ", "NAO INCID.", "SERVICOS  "};

// One payment form for two brands: the name is looked up on the printer and defined when absent.
// The description and the error text serve the Quick, the argument serves the Elgin.
struct FormaProgramada {
    const char* nome;
    const char* descricaoQuick;
    const char* argumentoElgin;
    const char* erroQuick;
};
const FormaProgramada kFormas[] = {
    {"Nota Vinculada", "Nota de Abastecimento com opcao de ser vinculada ao ecf.", "0",
     "Erro ao programar forma de pagamento (Nota Vinculada)."},
    {"TEF", "Transferencia Eletronica de Fundos.", "1", "Erro ao programar forma de pagamento (TEF)."},
    {"CONSULTA CHEQUE", "CONSULTA CHEQUE", "1", "Erro ao programar forma de pagamento (CONSULTA CHEQUE TEF)."},
};

// The Daruma takes all its forms in one call, separated by semicolons, with no check of what it
// already holds.
const QString kFormasDaruma = QStringLiteral("Ch. A Vista;Ch. Pre-Datado;Cartao Credito;Nota Vinculada;TEF");

}  // namespace

// The automation screens log each Bematech call that passes here; the typed-items screen does so
// when its policy asks for it.
void MotorVenda::logBema(const QString& texto)
{
    if (pol_->logaChamadasBematech || !pol_->manual) CriaLogCupom(texto);
}

// Both flags go up before the shutdown starts, so whatever runs during it finds them set. Control
// returns to the caller, which must leave by itself if the rest of its work should not run.
void MotorVenda::encerra()
{
    encerrando = true;
    fechamentoSilencioso = true;
    kvt::shell::EncerraPrograma();
}

// The Bematech driver takes its serial port from its own ini file, so the station's setting is
// copied there; a blank setting becomes COM1.
void MotorVenda::GravaPortaBemafi()
{
    QString porta = ini(QStringLiteral("Porta ECF"));
    if (porta.trimmed().isEmpty()) porta = QStringLiteral("COM1");
    GravaIni(QStringLiteral("Sistema"), QStringLiteral("Porta"), porta, QStringLiteral("c:\\windows\\system32\\bemafi32.ini"));
}

// --- Start checks ---------------------------------------------------------------------------------

void MotorVenda::TestaCupomDemonstracao()
{
    // Loads the printer settings into ecf and then runs the start check of the brand found. The
    // other routines choose their path by ecf.marca and ecf.instalada, so this has to run before
    // them.
    const bool manual = pol_->manual;
    ecf.demonstracao = ini(QStringLiteral("Cupom Demonstracao")) == u"SIM";
    if (manual) ecf.imprimeDepartamento = ini(QStringLiteral("Imprime Departamento")) == u"SIM";
    ecf.instalada = ini(QStringLiteral("ECF Instalada")) == u"SIM";
    // The brand stays at none when the screen does not support the configured printer. textoMarca
    // keeps the configured text in any case, because requests to a shared printer carry it.
    ecf.marca = MarcaEcf::Nenhuma;
    ecf.textoMarca = ini(QStringLiteral("Impressora Fiscal"));
    const MarcaEcf m = MarcaEcfDoTexto(ecf.textoMarca);
    // M knows no Daruma framework printer, A and N no Elgin printer.
    if (!((manual && m == MarcaEcf::DarumaFW) || (!manual && m == MarcaEcf::Elgin))) ecf.marca = m;
    // Sharing is a matter for the typed-items screen: the automation screens neither read these
    // settings nor test for them when numbering coupons.
    if (manual) {
        ecf.compartilhada = ini(QStringLiteral("Compartilha ECF")) == u"SIM";
        ecf.nomeComputador = LeIni(QStringLiteral("COMPUTADOR"), QStringLiteral("Nome"), gArquivoIni);
        ecf.unidade = ini(QStringLiteral("ECF Instalada na Unidade"));
    }
    const QString hoje = Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy"));
    try {
        if (!manual) {
            // The automation screens check one case, a pending Redução Z on a Bematech, and the
            // NFC-e screen is left out of it, so it sends the printer nothing here.
            if (pol_->tela == TipoTela::Automacao && ecf.marca == MarcaEcf::Bematech && EcfBematechReducaoZPendente()) {
                MsgBox(QStringLiteral("Existe uma Reducao Z pendente.\nO sistema irá imprimi-la automaticamente agora."),
                       kvt::ui::vbInformation, QStringLiteral("Redução Z Pendente!"));
                ImprimeReducaoZ();
            }
            return;
        }
        switch (ecf.marca) {
        case MarcaEcf::Bematech: {
            int flags = 0;
            if (ecf.compartilhada) {
                // A shared printer is reached by named requests carrying the unit and computer
                // names, and the answer comes back as text; a local one is called through the
                // driver.
                PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca, QStringLiteral("Abre Porta Serial"), {});
                ecf.retornoBematech = PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca,
                                                                QStringLiteral("Flags Fiscais"), QString::number(flags))
                                          .toInt();
            } else {
                Bematech_FI_AbrePortaSerial();
                ecf.retornoBematech = Bematech_FI_FlagsFiscais(flags);
            }
            if (flags == 8 || flags == 12) {
                MsgBox(QStringLiteral("Redução Z do dia já foi impressa.\nSerá aceito imprimir Cupom Fiscal somente após: ") +
                           hoje + QStringLiteral("\nO Sistema Será Fechado Automaticamente."),
                       kvt::ui::vbInformation, QStringLiteral("Fechando o Sistema!"));
                // Users of level 1 or below are warned and may stay in the program; for the others
                // it closes, and the return keeps the remaining printer calls from running.
                if (gNivelAcessoUsuario > 1) {
                    encerra();
                    return;
                }
            }
            // The driver writes its answer into the string it is given, so the string is created
            // with the length of the answer. "1" means the printer truncates totals instead of
            // rounding them.
            QString t(1, ' ');
            Bematech_FI_VerificaTruncamento(t);
            ecf.truncamento = t == u"1";
            if (EcfBematechReducaoZPendente()) {
                MsgBox(QStringLiteral("Existe uma Reducao Z pendente.\nO sistema irá imprimi-la automaticamente agora."),
                       kvt::ui::vbInformation, QStringLiteral("Redução Z Pendente!"));
                ImprimeReducaoZ();
            }
            break;
        }
        case MarcaEcf::Quick:
            EcfQuickSetaArquivoLog();
            EcfQuickObtemNomeLog();
            // A pending Redução Z is printed before the date is compared, so the test below sees
            // the printer as that leaves it.
            if (EcfQuickReducaoZPendente()) EcfQuickReducaoZ();
            if (EcfQuickDataReducaoZ() == kvt::clock::today()) {
                MsgBox(QStringLiteral("Reducao Z já foi impressa.\nSerá aceito imprimir Cupom Fiscal somente após: ") + hoje +
                           QStringLiteral("\nO Sistema Será Fechado Automaticamente."),
                       kvt::ui::vbOKOnly, QStringLiteral("Fechando o Sistema!"));
                // The same rule of levels as for the Bematech: level 1 or below may go on after
                // the message.
                if (gNivelAcessoUsuario > 1) encerra();
            }
            break;
        case MarcaEcf::Elgin: {
            int flag = 0;
            // Both the call's result and the flag must be 1. The reduction is issued with the
            // computer's date and time, and the program then closes whatever the user's level.
            if (Elgin_VerificaZPendente(flag) == 1 && flag == 1) {
                const QDateTime agora = kvt::clock::now();
                Elgin_ReducaoZ(agora.toString(QStringLiteral("ddMMyy")), agora.toString(QStringLiteral("HHmmss")));
                encerra();
            }
            break;
        }
        case MarcaEcf::Daruma: {
            Daruma_FI_VerificaImpressoraLigada();
            QString z(2, ' ');
            Daruma_FI_VerificaZPendente(z);
            // For this brand a pending reduction is announced but not printed. Two positions are
            // reserved and the first one is the answer.
            if (z.left(1) == u"1")
                MsgBox(QStringLiteral("Existe uma redução Z pendente."), kvt::ui::vbInformation,
                       QStringLiteral("Redução Z Pendente."));
            QString t(2, ' ');
            Daruma_FI_VerificaTruncamento(t);
            ecf.truncamento = t.left(1) == u"1";
            break;
        }
        default:
            break;
        }
    } catch (const kvt::devices::LibraryMissing&) {
        // A missing Elgin driver closes the typed-items screen's program; for the other brands the
        // operator is told and loading goes on.
        if (manual && ecf.marca == MarcaEcf::Elgin) {
            MsgBox(QStringLiteral("Erro ao Acessar Driver da ECF Elgin.\r\nVerifique a existência do arquivo Elgin.dll"),
                   kvt::ui::vbCritical, QStringLiteral("Erro de Comunicação!"));
            encerra();
            return;
        }
        MsgBox(QStringLiteral("Erro ao Acessar Driver da ECF."), kvt::ui::vbCritical, QStringLiteral("Erro de Comunicação!"));
    }
}

// The Bematech checks print their pending reduction through here; the Quick, Elgin, Schalter and
// Mecaf branches call their own driver's command.
void MotorVenda::ImprimeReducaoZ() { ReducaoZ(*this); }

// Asks the Bematech for two dates, that of the current movement and that of the last Redução Z,
// and offers to print the reduction when they show one pending. Both calls must return 1;
// otherwise the communication error at the end is shown.
void MotorVenda::VerificaReducaoZPendente()
{
    // The NFC-e screen sends no date query to the printer: no Redução Z is pending there.
    if (pol_->semImpressoraItens) {
        // Writes the lines of a query answered with a blank date, so this screen's log has the
        // same steps as the others.
        CriaLogCupom(QStringLiteral("Bematech_FI_DataMovimento(xString) - xString=      "));
        CriaLogCupom(QStringLiteral("Bematech_FI_DataMovimento xString=       - BemaRetorno=1"));
        return;
    }
    QString mov(6, ' ');
    CriaLogCupom(QStringLiteral("Bematech_FI_DataMovimento(xString) - xString=") + mov);
    int r = Bematech_FI_DataMovimento(mov);
    CriaLogCupom(QStringLiteral("Bematech_FI_DataMovimento xString=") + mov + QStringLiteral(" - BemaRetorno=") + QString::number(r));
    if (r == 1) {
        // Six zeros become 01/01/1900, a marker for "no date" that can be compared below and kept
        // apart from a real movement date.
        const QDate dataMov = mov.left(6) == u"000000" ? QDate(1900, 1, 1) : dataDdmmyy(mov);
        QString ultZ(6, ' ');
        CriaLogCupom(QStringLiteral("Bematech_FI_DataMovimentoUltimaReducaoMFD(xString) - xString=") + ultZ);
        r = Bematech_FI_DataMovimentoUltimaReducaoMFD(ultZ);
        CriaLogCupom(QStringLiteral("Bematech_FI_DataMovimentoUltimaReducaoMFD(xString)=") + ultZ +
                     QStringLiteral(" - BemaRetorno=") + QString::number(r));
        if (r == 1) {
            const QDate dataZ = ultZ.left(6) == u"000000" ? QDate(1900, 1, 1) : dataDdmmyy(ultZ);
            // Three things together make a reduction pending: a real movement date, that date
            // before today, and a last reduction reported as zeros. A movement opened today, or a
            // dated last reduction, asks nothing.
            if (dataMov != QDate(1900, 1, 1) && dataMov < kvt::clock::today() && dataZ == QDate(1900, 1, 1)) {
                // Audited before the question, so the detection stays on record even when the
                // operator declines.
                GravaAuditoria(1, pol_->formulario, 23, QStringLiteral("Foi detectado uma Redução Z pendente"));
                // No is the default button, so a hasty Enter does not print the reduction.
                if (MsgBox(QStringLiteral("Existe uma Redução Z pendente, Deseja realmente imprimi-la?"),
                           kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2 | kvt::ui::vbQuestion,
                           QStringLiteral("Redução Z Pendente!")) != kvt::ui::vbYes)
                    return;
                GravaAuditoria(1, pol_->formulario, 23, QStringLiteral("Foi confirmado a emissao da Redução Z pendente"));
                ImprimeReducaoZ();
                GravaAuditoria(1, pol_->formulario, 23, QStringLiteral("Será impresso uma Leitura X automaticamente."));
                CriaLogCupom(QStringLiteral("Bematech_FI_LeituraX"));
                const int x = Bematech_FI_LeituraX();
                CriaLogCupom(QStringLiteral("Bematech_FI_LeituraX - BemaRetorno=") + QString::number(x));
            }
            // Both queries were answered, so the method leaves here whether or not something was
            // pending; the message below belongs to a failed call.
            return;
        }
    }
    MsgBox(QStringLiteral("Erro de Comunicação com a ECF\r\nAo verificar redução Z pendente."), kvt::ui::vbCritical,
           QStringLiteral("Ecf Não Responde"));
}

// --- Printer programming --------------------------------------------------------------------------

void MotorVenda::NomeiaDepartamentosBematech()
{
    // Names departments 1 to 7, with the first one as a probe: the other six follow when the
    // printer's status bytes are clear after it. Sharing counts here only if the screen's policy
    // allows it too.
    const bool compartilhada = pol_->bematechCompartilhavel && ecf.compartilhada;
    // One path for local and shared printers, logged before and after. The number sent is i and
    // the name comes from index i - 1 of the table.
    auto nomeia = [&](int i) {
        const QString nome = QString::fromLatin1(kDepartamentos[i - 1]);
        logBema(QStringLiteral("Bematech_FI_NomeiaDepartamento(%1, '%2')").arg(i).arg(nome));
        int r;
        if (compartilhada)
            r = PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca,
                                          QStringLiteral("Nomeia Departamento"),
                                          QString::number(i) + "|@|" + nome + "|@|")
                    .toInt();
        else
            r = Bematech_FI_NomeiaDepartamento(i, nome);
        logBema(QStringLiteral("Bematech_FI_NomeiaDepartamento - BemaRetorno=") + QString::number(r));
        return r;
    };
    const int r1 = nomeia(1);
    // The manual screen stops at a refused first department; the automation screens read the status anyway.
    if (pol_->manual && r1 != 1) return;
    // The driver's result tells whether the command was sent; the status bytes read here tell what
    // the printer made of it.
    logBema(QStringLiteral("Bematech_FI_RetornoImpressora(ACK, ST1, ST2)"));
    const int r = compartilhada ? PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca,
                                                            QStringLiteral("Retorno Impressora"),
                                                            QString::number(ecf.ack) + "|@|" + QString::number(ecf.st1) +
                                                                "|@|" + QString::number(ecf.st2) + "|@|")
                                      .toInt()
                                : Bematech_FI_RetornoImpressora(ecf.ack, ecf.st1, ecf.st2);
    logBema(QStringLiteral("Bematech_FI_RetornoImpressora(ACK, ST1, ST2) ACM=%1 - ST1=%2 - ST2=%3 - BemaRetorno=%4")
                .arg(ecf.ack)
                .arg(ecf.st1)
                .arg(ecf.st2)
                .arg(r));
    // Any bit set in either status byte stops the naming after the first department.
    if (ecf.st1 == 0 && ecf.st2 == 0)
        for (int i = 2; i <= 7; ++i) nomeia(i);
}

void MotorVenda::ProgramaFormasQuick()
{
    for (const FormaProgramada& f : kFormas) {
        // A form the printer already holds is skipped, so the routine can run at each start
        // without defining it again. A failed definition is told and the loop goes on with the
        // next form.
        if (EcfQuickLeMeioPagamento(QString::fromLatin1(f.nome))) continue;
        if (!EcfQuickDefineMeioPagamento(QString::fromLatin1(f.nome), QString::fromLatin1(f.descricaoQuick), true))
            MsgBox(QString::fromLatin1(f.erroQuick), kvt::ui::vbCritical, QStringLiteral("Erro Inesperado!"));
    }
}

// Decides ecf.online for the rest of the load and, when the printer answers, prepares it: payment
// forms, department names and the sheet of the last Redução Z. The typed-items branch is complete
// in itself and returns; the automation branch below handles Bematech, Quick and the two Daruma
// drivers.
void MotorVenda::ImprimeProgramaFormaPagamento()
{
    // Starts as reachable and is lowered by whichever check fails; the programming steps depend on
    // this value.
    ecf.online = true;
    if (pol_->manual) {
        try {
            // Examined only while the screen has no open coupon, since a state other than 0 is
            // expected in the middle of a sale.
            if (ecf.marca == MarcaEcf::Schalter && !cupom.aberto()) {
                const int estado = EstadoImpressoraSchalter();
                if (estado != 0) {
                    // Offline until corrected: each repair below is followed by a new reading of
                    // the state.
                    ecf.online = false;
                    QString texto = QStringLiteral("caixa");
                    if (estado == 'q') {
                        // State q is answered by issuing the Redução Z.
                        kvt::devices::schalter::ecfReducaoZ(texto);
                    } else if (estado == 'A' || estado == 'Z' || estado == '{') {
                        // A coupon in its payment here has no closing left to finish it: it is
                        // corrected as an open one. The printer's cancellation is followed by the
                        // coupon's records.
                        MsgBox(QStringLiteral("O atual cupom fiscal será finalizado e posteriormente cancelado."),
                               kvt::ui::vbInformation, QStringLiteral("Auto Correção!"));
                        CupomSchalter aberto;
                        // The number has to be read now, because once the coupon is paid and
                        // cancelled the printer no longer reports it as open.
                        const bool lido = LeCupomSchalter(aberto) && aberto.aberto();
                        // The payment is completed and the transaction ended first, and the
                        // finished coupon is then cancelled.
                        PagamentoSchalter(0, QStringLiteral("01"), QStringLiteral("0000100000"), 0);
                        FimTransacaoSchalter(texto);
                        // The records are reversed when the printer accepted the cancellation
                        // (result 0) and the open coupon's number had been read. If it refuses,
                        // the lines stay as sold, in step with the printer.
                        if (CancelaDocumentoSchalter(texto) == 0 && lido) CancelaCupomCanceladoNaImpressora(*this, aberto.numero);
                    }
                    // Whatever the repair did, the printer counts as reachable only if it now
                    // reports state 0.
                    ecf.online = EstadoImpressoraSchalter() == 0;
                }
            }
            if (ecf.marca == MarcaEcf::Mecaf) {
                if (!cupom.aberto()) {
                    // Opens the port to the printer. Any result other than 0 ends the preparation,
                    // and -92 also tells the operator about the paper.
                    const int r = kvt::devices::mecaf::OpenCif();
                    if (r != 0) {
                        ecf.online = false;
                        if (r == -92)
                            MsgBox(QStringLiteral("A Impressora está acusando falta de papel!\nFavor abrir a tampa trazeira e verificar."),
                                   kvt::ui::vbInformation, QStringLiteral("Falta de Papel!"));
                        return;
                    }
                } else if (BitStatusMecaf(1)) {
                    kvt::devices::mecaf::CancelaCupomFiscal();
                }
                // The reduction is sent only when status bit 6 is set, since && stops before the
                // command otherwise; a result of 0 confirms the printer as reachable.
                if (BitStatusMecaf(6) && kvt::devices::mecaf::ReducaoZ('0') == 0) ecf.online = true;
            }
            // Schalter and Mecaf answered above (state and port).
            if (ecf.marca != MarcaEcf::Schalter && ecf.marca != MarcaEcf::Mecaf && !TestaImpressoraBematech()) ecf.online = false;
            cMapaResumo mapa;
            // A sheet already recorded for yesterday is taken as a sign that this printer has been
            // prepared, so everything below is skipped. This comes before the paper test of the
            // Quick.
            if (mapa.LocalizarData(gEmpresa, kvt::clock::today().addDays(-1), cfg.numeroEcf)) return;
            // The paper indicator must read 0; any other answer, an empty one included, takes the
            // printer offline.
            if (ecf.marca == MarcaEcf::Quick) ecf.online = EcfQuickLeRegistrador(QStringLiteral("SemPapel"), QStringLiteral("Indicador"), 0) == u"0";
            if (!ecf.online) return;
            switch (ecf.marca) {
            case MarcaEcf::Bematech: {
                GravaMapaResumoReducaoZ();
                int flags = 0;
                if (ecf.compartilhada)
                    PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca, QStringLiteral("Flags Fiscais"),
                                              QString::number(flags));
                else
                    Bematech_FI_FlagsFiscais(flags);
                // With flags 1, 5 or 37 the department names are left as they are; for any other
                // value they are sent again.
                if (flags != 1 && flags != 5 && flags != 37) NomeiaDepartamentosBematech();
                break;
            }
            case MarcaEcf::Quick:
                ProgramaFormasQuick();
                GravaMapaResumoReducaoZ();
                break;
            case MarcaEcf::Elgin: {
                // The driver fills this text with the forms the printer holds, and a form whose
                // name does not occur in it is programmed.
                QString formas(919, ' ');
                Elgin_VerificaFormasPagamentoMFD(formas);
                for (const FormaProgramada& f : kFormas)
                    if (!formas.contains(QString::fromLatin1(f.nome)))
                        Elgin_ProgramaFormaPagamentoMFD(QString::fromLatin1(f.nome), QString::fromLatin1(f.argumentoElgin));
                GravaMapaResumoReducaoZ();
                break;
            }
            case MarcaEcf::Mecaf:
                // Each legend is a two-digit position followed by the name padded to sixteen
                // characters; the positions used are 02 to 05.
                for (const char* l : {"02Ch. A Vista     ", "03Ch. Pre-Datado  ", "04Cartao Credito  ", "05Nota Vinculada  "})
                    kvt::devices::mecaf::ProgramaLegenda(QString::fromLatin1(l));
                break;
            case MarcaEcf::Daruma: Daruma_FI_ProgramaFormasPagamento(kFormasDaruma); break;
            default: break;
            }
        } catch (const std::exception& e) {
            // Any exception, a missing driver included, ends the preparation with a message, and
            // the load carries on.
            MsgBox(QStringLiteral("53 - ") + QString::fromUtf8(e.what()));
        }
        return;
    }

    try {
        if (ecf.marca == MarcaEcf::Quick)
            ecf.online = EcfQuickLeRegistrador(QStringLiteral("SemPapel"), QStringLiteral("Indicador"), 0) == u"0";
        // On the automation screens the Bematech has its own test; the Quick is judged by its
        // paper indicator just above.
        if (ecf.marca == MarcaEcf::Bematech && !ImpressoraBematechLigada()) ecf.online = false;
        if (!ecf.online) return;
        switch (ecf.marca) {
        case MarcaEcf::Bematech: {
            if (ecf.verificaZPendente) {
                // Cleared before the check runs, so the question about a pending reduction is put
                // once even if this method runs again.
                ecf.verificaZPendente = false;
                VerificaReducaoZPendente();
            }
            // The sheet is stored under the printer's number, so without a number none is written.
            if (cfg.numeroEcf > 0) GravaMapaResumoReducaoZ();
            int flags = 0;
            CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(i) - i=") + QString::number(flags));
            const int r = Bematech_FI_FlagsFiscais(flags);
            CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(i)=%1 - BemaRetorno=%2").arg(flags).arg(r));
            if (flags != 1 && flags != 5 && flags != 37) NomeiaDepartamentosBematech();
            // The station's own name of the credit note is a payment form the closing pays under.
            {
                cParametro nota;
                // Cut to sixteen characters after trimming. A missing or blank parameter programs
                // no extra form.
                const QString nome = nota.LocalizarNome(1, QStringLiteral("ECF: Nome Doc.Vinculado (Nota Abast.)"))
                                         ? QString(nota.ValorTexto).trimmed().left(16)
                                         : QString();
                if (!nome.isEmpty()) {
                    CriaLogCupom(QStringLiteral("Bematech_FI_ProgramaFormaPagamentoMFD('") + nome + QStringLiteral("', '1')"));
                    const int rp = Bematech_FI_ProgramaFormaPagamentoMFD(nome, QStringLiteral("1"));
                    CriaLogCupom(QStringLiteral("Bematech_FI_ProgramaFormaPagamentoMFD - BemaRetorno=") + QString::number(rp));
                }
            }
            QString t(1, ' ');
            CriaLogCupom(QStringLiteral("Bematech_FI_VerificaTruncamento(x_string) - x_string") + t);
            const int rt = Bematech_FI_VerificaTruncamento(t);
            CriaLogCupom(QStringLiteral("Bematech_FI_VerificaTruncamento - x_string") + t + QStringLiteral(" - BemaRetorno=") +
                         QString::number(rt));
            ecf.truncamento = t == u"1";
            break;
        }
        case MarcaEcf::Quick:
            ProgramaFormasQuick();
            GravaMapaResumoReducaoZ();
            break;
        case MarcaEcf::Daruma: {
            Daruma_FI_VerificaImpressoraLigada();
            QString z(2, ' ');
            Daruma_FI_VerificaZPendente(z);
            // As at the start check, a pending reduction on this printer is announced and not
            // printed.
            if (z.left(1) == u"1")
                MsgBox(QStringLiteral("Existe uma redução Z pendente."), kvt::ui::vbInformation,
                       QStringLiteral("Redução Z Pendente."));
            GravaMapaResumoReducaoZ();
            QString t(2, ' ');
            Daruma_FI_VerificaTruncamento(t);
            ecf.truncamento = t.left(1) == u"1";
            Daruma_FI_ProgramaFormasPagamento(kFormasDaruma);
            break;
        }
        case MarcaEcf::DarumaFW: {
            // The product is chosen and its error option set before the port search. A failed
            // search is told, and the pending-reduction query is still sent.
            eDefinirProduto_Daruma(QStringLiteral("ECF"));
            regAlterarValor_Daruma(QStringLiteral("ECF\\RetornarAvisoErro"), QStringLiteral("1"));
            if (eBuscarPortaVelocidade_ECF_Daruma() != 1)
                MsgBox(QStringLiteral("Problema ao comunicar dom Daruma FW"), kvt::ui::vbCritical,
                       QStringLiteral("Erro de Comunicação com ECF!"));
            QString z(1, ' ');
            rVerificarReducaoZ_ECF_Daruma(z);
            if (z == u"1")
                MsgBox(QStringLiteral("Existe uma redução Z pendente."), kvt::ui::vbInformation,
                       QStringLiteral("Redução Z Pendente."));
            ecf.truncamento = false;
            break;
        }
        default: break;
        }
    } catch (const kvt::devices::LibraryMissing& e) {
        // A missing driver is only logged on these screens, with no message to the operator.
        CriaLogCupom(QStringLiteral("Erro ImprimeProgramaFormaPagamento: Erro=%1 - %2").arg(e.number()).arg(e.description()));
    }
}

// --- Mapa Resumo sheet of the last Redução Z ------------------------------------------------------

void MotorVenda::GravaMapaResumoReducaoZ(bool aposReducao)
{
    // Kept outside the try block so the raw text of the printer can still be logged when a step
    // fails.
    QString dados;
    try {
        // The start of the 17% ICMS total varies between stations: the ini value is used when
        // positive, else 118, and the company parameter overrides both with 132.
        int inicio17 = LeIni(QStringLiteral("MAPA RESUMO"), QStringLiteral("COLUNA ICMS 17,00%"), gArquivoIni).trimmed().toInt();
        if (inicio17 <= 0) inicio17 = 118;
        if (kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("MapaResumoIcms17Fixo"))) inicio17 = 132;
        cMapaResumo mapa;
        const QDate hoje = kvt::clock::today();
        // At a normal start, a sheet for yesterday means there is nothing to fetch. Right after a
        // reduction this shortcut is skipped, because the new data has to be read.
        if (!aposReducao && mapa.LocalizarData(gEmpresa, hoje.addDays(-1), cfg.numeroEcf)) return;
        QString regua1 = QStringLiteral("Reducao Z: "), regua2 = QStringLiteral("Reducao Z: ");
        // Two rulers of 63 blocks of ten columns, 630 in all, logged with the same prefix as the
        // data. Anyone checking the positions used below can count them against the log.
        for (int n = 1; n <= 63; ++n) regua1 += QString(8, ' ') + Format(n, QStringLiteral("00"));
        for (int n = 1; n <= 63; ++n) regua2 += QStringLiteral("1234567890");
        CriaLogCupom(QString());
        CriaLogCupom(regua1);
        CriaLogCupom(regua2);

        // Chooses the layout of the data. Quick and Elgin have their own when the policy allows
        // it; any other case is read as a Bematech.
        MarcaEcf fonte = MarcaEcf::Bematech;
        if (pol_->mapaResumoQuickElgin && (ecf.marca == MarcaEcf::Quick || ecf.marca == MarcaEcf::Elgin)) fonte = ecf.marca;
        QDate dataZ;
        if (fonte == MarcaEcf::Bematech) {
            dados = QString(631, ' ');
            if (pol_->manual && ecf.compartilhada) {
                PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca,
                                          QStringLiteral("Dados Ultima Reducao"), {});
                // A shared printer's answer is too long for the return value used elsewhere in
                // this step and is taken from the global instead.
                dados = gParametroRetornoEcf;
            } else {
                if (!pol_->manual) CriaLogCupom(QStringLiteral("Bematech_FI_DadosUltimaReducao(xString)"));
                const int r = Bematech_FI_DadosUltimaReducao(dados);
                if (!pol_->manual)
                    CriaLogCupom(QStringLiteral("Bematech_FI_DadosUltimaReducao(xString) - xString=") + dados +
                                 QStringLiteral(" - BemaRetorno=") + QString::number(r));
            }
            CriaLogCupom(QStringLiteral("Reducao Z: ") + dados);
            // mid counts from 0, so this is positions 596 to 601 in the 1-based count that valorZ
            // uses.
            dataZ = dataDdmmyy(dados.mid(595, 6));
        } else if (fonte == MarcaEcf::Quick) {
            dados = EcfQuickLeRegistrador(QStringLiteral("DadosUltimaReducaoZ"), QStringLiteral("String"), 7);
            CriaLogCupom(QStringLiteral("Reducao Z: ") + dados);
            // The amounts are cut out by fixed position, so a text of another length cannot be
            // read with this layout and no sheet is written.
            if (dados.size() != 470) {
                MsgBox(QStringLiteral("Tamanho da xString desconhecida=") + QString::number(dados.size()));
                return;
            }
            dataZ = dataDdmmyy(dados.mid(463, 6));
        } else {
            dados = QString(1278, ' ');
            Elgin_DadosUltimaReducaoMFD(dados);
            CriaLogCupom(QStringLiteral("Reducao Z: ") + dados);
            // The same length rule as for the Quick, with the Elgin's longer layout.
            if (dados.size() != 1278) {
                MsgBox(QStringLiteral("Tamanho da xString desconhecida=") + QString::number(dados.size()));
                return;
            }
            dataZ = dataDdmmyy(dados.mid(1272, 6));
        }
        // The sheet is stored by date, so without one the work stops here; the handler at the end
        // logs the raw text.
        if (!dataZ.isValid()) throw std::runtime_error("data da Reducao Z");
        // One sheet per printer and date: the last reduction can be read again at every start
        // without recording it twice.
        if (mapa.LocalizarData(gEmpresa, dataZ, cfg.numeroEcf)) return;

        // The sheet to continue from is, by policy, the printer's latest one for that date or
        // strictly that of the day before. In the second case a day without a sheet makes the
        // numbering start again.
        const bool achou = pol_->mapaResumoDoUltimoEcf ? mapa.LocalizarUltimoEcf(gEmpresa, cfg.numeroEcf, dataZ)
                                                       : mapa.LocalizarData(gEmpresa, dataZ.addDays(-1), cfg.numeroEcf);
        if (achou) {
            // After the search mapa holds the previous sheet, and the new one is built over it. If
            // that one ended at operation 1500, this one starts at 1501, and its opening grand
            // total is the other's closing one.
            mapa.Numero = mapa.Numero + 1;
            mapa.ContagemOperacaoInicial = mapa.ContagemOperacaoFinal + 1;
            mapa.TotalizadorGeralInicial = mapa.TotalizadorGeralFinal;
        } else {
            // No earlier sheet: numbering starts at 1 and the totals at zero. The reduction
            // counter is set to 0 because it is raised by one further down.
            mapa.Numero = 1;
            mapa.ContagemOperacaoInicial = 0;
            mapa.TotalizadorGeralInicial = 0;
            mapa.ContadorReducoesZ = 0;
            mapa.ContagemReinicioOperacao = 1;
        }
        // The key fields still belong to the sheet found above and must be replaced, or the new
        // record would take the old date.
        mapa.Empresa = gEmpresa;
        mapa.Data = dataZ;
        mapa.ECFNumero = cfg.numeroEcf;
        cMovimentoCupomFiscal cupons;
        if (fonte == MarcaEcf::Bematech) {
            // On the automation screens the first coupon recorded that day, when there is one,
            // replaces the count carried over from the previous sheet.
            if (!pol_->manual && cupons.LocalizarPrimeiroData(gEmpresa, cfg.numeroEcf, dataZ))
                mapa.ContagemOperacaoInicial = cupons.NumeroCupom;
            mapa.ContagemOperacaoFinal = dados.mid(578, 6).toInt();
            mapa.TotalizadorGeralFinal = valorZ(dados, 4, 19);
            mapa.CancelamentoItem = valorZ(dados, 23, 34);
            mapa.Desconto = valorZ(dados, 38, 49);
            mapa.Acrescimo = valorZ(dados, 603, 614);
            mapa.Isentas = valorZ(dados, 342, 353);
            mapa.NaoIncidencia = valorZ(dados, 356, 367);
            mapa.SubstituicaoTributaria = valorZ(dados, 370, 381);
            mapa.ICMS12 = 0;
            // Twelve integer positions and two decimals from the chosen start: with 118 the
            // integers are 118 to 129 and the decimals 130 and 131, with 132 they are 132 to 143
            // and 144 and 145.
            mapa.ICMS17 = valorZ(dados, inicio17, inicio17 + 11);
        } else {
            if (fonte == MarcaEcf::Quick) {
                // For this layout the sheet takes the number the printer itself reports, while the
                // coupons are still searched under the configured number.
                mapa.ECFNumero = EcfQuickLeRegistrador(QStringLiteral("ECF"), QStringLiteral("Inteiro"), 4).trimmed().toInt();
            } else {
                QString n(4, ' ');
                Elgin_NumeroCaixa(n);
                mapa.ECFNumero = n.trimmed().toInt();
            }
            if (cupons.LocalizarPrimeiroData(gEmpresa, cfg.numeroEcf, dataZ)) mapa.ContagemOperacaoInicial = cupons.NumeroCupom;
            // The closing count comes from the till's recorded coupons, and is 0 when that day has
            // none.
            mapa.ContagemOperacaoFinal =
                cupons.LocalizarUltimoData(gEmpresa, cfg.numeroEcf, dataZ) ? cupons.NumeroCupom : 0;
            mapa.NaoIncidencia = 0;
            mapa.ICMS17 = 0;
            if (fonte == MarcaEcf::Quick) {
                mapa.TotalizadorGeralFinal = valorZ(dados, 4, 19);
                mapa.CancelamentoItem = valorZ(dados, 22, 33);
                mapa.Desconto = valorZ(dados, 36, 47);
                mapa.Acrescimo = valorZ(dados, 50, 61);
                mapa.Isentas = valorZ(dados, 50, 61);
                mapa.SubstituicaoTributaria = valorZ(dados, 78, 89);
                mapa.ICMS12 = 0;
            } else {
                mapa.TotalizadorGeralFinal = valorZ(dados, 316, 331);
                // The Elgin data holds this total in two places, which are added together.
                mapa.Isentas = valorZ(dados, 560, 571) + valorZ(dados, 575, 586);
                mapa.SubstituicaoTributaria = valorZ(dados, 590, 601);
                mapa.Desconto = valorZ(dados, 650, 661);
                mapa.CancelamentoItem = valorZ(dados, 710, 721);
                mapa.Acrescimo = 0;
            }
        }
        // The accounting value depends on the screen. With 10 cancelled, 500 under tax
        // substitution, 90 at 17%, 5 of discount and the rest zero, a Bematech gives 590 on the
        // typed-items screen, 600 on the automation screen and 605 on the NFC-e one.
        switch (pol_->tela) {
        case TipoTela::Manual:
            if (fonte == MarcaEcf::Bematech)
                mapa.ValorContabil = mapa.Isentas + mapa.NaoIncidencia + mapa.SubstituicaoTributaria + mapa.ICMS12 + mapa.ICMS17;
            else if (fonte == MarcaEcf::Quick)
                mapa.ValorContabil = valorZ(dados, 78, 89);
            else
                mapa.ValorContabil = mapa.Isentas + mapa.SubstituicaoTributaria + mapa.ICMS17;
            break;
        case TipoTela::Automacao:
            mapa.ValorContabil = mapa.CancelamentoItem + mapa.Isentas + mapa.SubstituicaoTributaria + mapa.ICMS17 +
                                 mapa.NaoIncidencia;
            break;
        case TipoTela::Nfce:
            mapa.ValorContabil = mapa.CancelamentoItem + mapa.Isentas + mapa.SubstituicaoTributaria + mapa.ICMS17 +
                                 mapa.Desconto + mapa.NaoIncidencia;
            break;
        }
        // Applies to both cases above: a first sheet gets 1, a continued one the previous count
        // plus one.
        mapa.ContadorReducoesZ = mapa.ContadorReducoesZ + 1;
        // These fields may still carry the previous sheet's contents, so they are emptied before
        // the record is added.
        mapa.Observacao1.clear();
        mapa.Observacao2.clear();
        mapa.ICMS3 = mapa.ICMS7 = mapa.ICMS25 = mapa.ICMS13 = mapa.ICMS19 = 0;
        if (!mapa.Incluir())
            MsgBox(QStringLiteral("Não foi possível incluir o registro do Mapa Resumo!"), kvt::ui::vbInformation,
                   QStringLiteral("Erro de Verificação!"));
    } catch (const std::exception&) {
        // A failure here does not stop the load or the sale: it is logged with the printer's text,
        // from which the sheet can be checked by hand.
        CriaLogCupom(QStringLiteral("Reducao Z: Erro ao Gravar o Mapa Resumo") + dados);
    }
}

// --- Coupon left open on the printer ---------------------------------------------------------------

void MotorVenda::AlteraFormaPagamentoCupom()
{
    // Records the till's latest coupon as paid in full under payment form 1, with the sum of its
    // lines as the amount received. Lines of 10,00, 20,00 and 5,50 give 35,50.
    cMovimentoCupomFiscal l;
    if (!l.LocalizarUltimo(gEmpresa, cfg.numeroEcf)) return;
    // Number and date are copied because the loop reuses the same record object for each line it
    // reads.
    const int numero = l.NumeroCupom;
    const QDate data = l.Data;
    Currency total;
    int ordem = 0;
    while (l.LocalizarProximoItem(gEmpresa, cfg.numeroEcf, numero, data, ordem)) {
        total += l.ValorTotal;
        // The search returns the line after this order, so the order must advance for the loop to
        // end.
        ordem = l.Ordem;
    }
    if (!l.LocalizarCodigo(gEmpresa, cfg.numeroEcf, numero, data, 1)) {
        MsgBox(QStringLiteral("Não foi localizar o cupom fiscal"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade"));
        return;
    }
    l.FormaPagamento = 1;
    l.ValorRecebido = total;
    if (!l.AlterarPagamentoCupom(gEmpresa, cfg.numeroEcf, numero, data))
        MsgBox(QStringLiteral("Não foi possível alterar a forma de pagamento!"), kvt::ui::vbInformation,
               QStringLiteral("Erro de Integridade"));
}

namespace {

// The number of the Bematech printer's last coupon (the one it just closed); 0 unread.
int NumeroUltimoCupomBematech()
{
    QString numero(6, ' ');
    return Bematech_FI_NumeroCupom(numero) == 1 ? numero.trimmed().toInt() : 0;
}

}  // namespace

// Finishes a coupon the printer still holds when the screen loads: it starts the closing with no
// discount, pays the whole subtotal in cash and ends it with the footer. cupomFechadoNaCarga
// receives the number when the last step succeeds, which lets other code bring the records into
// line.
void MotorVenda::TestaEncerramentoCupomFiscal()
{
    if (!ecf.online) return;
    const QString rodape = parametroTexto(QStringLiteral("RodapeCupomFiscal"));
    const QString idAplicativo = parametroTexto(QStringLiteral("IdAplicativoEcf"));
    if (pol_->manual) {
        try {
            if (ecf.marca == MarcaEcf::Bematech) {
                // An open management report is closed first, because the printer takes no coupon
                // commands while one is open.
                Bematech_FI_FechaRelatorioGerencial();
                int flags = 0;
                if (ecf.compartilhada)
                    PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca, QStringLiteral("Flags Fiscais"),
                                              QString::number(flags));
                else
                    Bematech_FI_FlagsFiscais(flags);
                // Flags from 33 to 127 are read as a coupon still open; other values need no
                // closing.
                if (flags > 32 && flags < 128) {
                    // A discount by value of zero: fourteen digits, the last two being the cents.
                    Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("00000000000000"));
                    Bematech_FI_RetornoImpressora(ecf.ack, ecf.st1, ecf.st2);
                    // The second status byte must be clear. If the printer refused to start the
                    // closing, no payment is sent.
                    if (ecf.st2 == 0) {
                        // The subtotal the printer writes here goes back to it unchanged as the
                        // amount paid, so no balance is left and the coupon can be ended.
                        QString sub(14, ' ');
                        Bematech_FI_SubTotal(sub);
                        Bematech_FI_EfetuaFormaPagamento(QStringLiteral("Dinheiro        "), sub);
                        if (Bematech_FI_TerminaFechamentoCupom(rodape) == 1) cupomFechadoNaCarga = NumeroUltimoCupomBematech();
                    }
                }
                CriaLogCupom(QStringLiteral("Bematech_FI_ProgramaIdAplicativoMFD ('") + idAplicativo + QStringLiteral("')"));
                const int r = Bematech_FI_ProgramaIdAplicativoMFD(idAplicativo);
                CriaLogCupom(QStringLiteral("Bematech_FI_ProgramaIdAplicativoMFD  - BemaRetorno=") + QString::number(r));
            } else if (ecf.marca == MarcaEcf::Schalter) {
                QString t = QStringLiteral("caixa");
                // On this brand whatever document is open is cancelled, not paid and closed.
                CancelaDocumentoSchalter(t);
            }
        } catch (const std::exception&) {
            MsgBox(QStringLiteral("teste"));
        }
        return;
    }
    // Of the automation screens' brands, the others are dealt with in FechaCupomAbertoNaCarga.
    if (ecf.marca != MarcaEcf::Bematech) return;
    const bool semImpressora = pol_->semImpressoraItens;   // N calls no printer routine here
    try {
        int flags = 0;
        CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(i)"));
        // Without an item printer the call counts as answered and the flags stay 0, so the closing
        // block below is skipped.
        int r = semImpressora ? 1 : Bematech_FI_FlagsFiscais(flags);
        CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(i)=%1 - BemaRetorno=%2").arg(flags).arg(r));
        if (flags > 32 && flags < 128) {
            CriaLogCupom(QStringLiteral("Bematech_FI_IniciaFechamentoCupom"));
            r = Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("00000000000000"));
            CriaLogCupom(QStringLiteral("Bematech_FI_IniciaFechamentoCupom - BemaRetorno=") + QString::number(r));
            CriaLogCupom(QStringLiteral("Bematech_FI_RetornoImpressora(ACK, ST1, ST2)"));
            Bematech_FI_RetornoImpressora(ecf.ack, ecf.st1, ecf.st2);
            CriaLogCupom(QStringLiteral("Bematech_FI_RetornoImpressora(ACK, ST1, ST2) ACM=%1 - ST1=%2 - ST2=%3")
                             .arg(ecf.ack)
                             .arg(ecf.st1)
                             .arg(ecf.st2));
            // The payment steps depend on the printer having accepted the start of the closing.
            if (ecf.st2 == 0) {
                QString sub(14, ' ');
                CriaLogCupom(QStringLiteral("Bematech_FI_SubTotal(xValor)=") + sub);
                r = Bematech_FI_SubTotal(sub);
                CriaLogCupom(QStringLiteral("Bematech_FI_SubTotal - BemaRetorno=") + QString::number(r));
                CriaLogCupom(QStringLiteral("Bematech_FI_EfetuaFormaPagamento('Dinheiro        ', xValor=") + sub);
                r = Bematech_FI_EfetuaFormaPagamento(QStringLiteral("Dinheiro        "), sub);
                CriaLogCupom(QStringLiteral("Bematech_FI_EfetuaFormaPagamento - BemaRetorno=") + QString::number(r));
                CriaLogCupom(QStringLiteral("Bematech_FI_TerminaFechamentoCupom('") + rodape + QStringLiteral("')"));
                r = Bematech_FI_TerminaFechamentoCupom(rodape);
                CriaLogCupom(QStringLiteral("Bematech_FI_TerminaFechamentoCupom - BemaRetorno=") + QString::number(r));
                if (r == 1) cupomFechadoNaCarga = NumeroUltimoCupomBematech();
            }
        }
        CriaLogCupom(QStringLiteral("Bematech_FI_NumeroCupom(xString)"));
        QString buf(6, ' ');
        r = semImpressora ? 1 : Bematech_FI_NumeroCupom(buf);
        CriaLogCupom(QStringLiteral("Bematech_FI_NumeroCupom xString=") + buf + QStringLiteral(" - BemaRetorno=") + QString::number(r));
        // The printer reports its last coupon, so the next is one more: 500 gives 501. On the
        // NFC-e screen the text stays blank, reads as 0 and gives 1.
        cupom.numero = buf.trimmed().toInt() + 1;
        if (!semImpressora) {
            CriaLogCupom(QStringLiteral("Bematech_FI_ProgramaIdAplicativoMFD ('") + idAplicativo + QStringLiteral("')"));
            CriaLogCupom(QStringLiteral("Bematech_FI_ProgramaIdAplicativoMFD  - BemaRetorno=") + QString::number(r));
        }
    } catch (const kvt::devices::LibraryMissing& e) {
        CriaLogCupom(QStringLiteral("Erro TestaEncerramentoCupomFiscal: Erro=%1 - %2").arg(e.number()).arg(e.description()));
        MsgBox(QStringLiteral("Erro ao tentar fechar cupom fiscal em aberto"), kvt::ui::vbInformation,
               QStringLiteral("TestaEncerramentoCupomFiscal"));
    }
}

// Cancels the coupon the Quick holds open and then its records, in a fixed order: read the number,
// store a mark, let the printer cancel, reverse the lines. The result tells about the printer
// alone; it is true even if the number could not be read or no lines were found.
bool MotorVenda::CancelaCupomAbertoQuick()
{
    // The open coupon's number, read before the printer cancels it.
    const int numero = EcfQuickLeRegistrador(QStringLiteral("COO"), QStringLiteral("Long"), 5).trimmed().toInt();
    // Marked before the printer acts: a cut once it has cancelled still brings the records along
    // at the next start (FechamentoVenda::RecuperaFechamentoPendente).
    cFechamentoPendente marca;
    bool marcado = false;
    // A mark already pending for this printer is not overwritten. The cancellation then goes on
    // without one of its own.
    if (numero > 0 && !marca.LocalizarCodigo(gEmpresa, cfg.numeroEcf)) {
        marca.Empresa = gEmpresa;
        marca.CodigoEcf = cfg.numeroEcf;
        marca.NumeroCupom = numero;
        marca.Data = kvt::clock::today();
        marca.DataDigitacao = kvt::clock::today();
        marca.HoraDigitacao = kvt::clock::time();
        marca.Etapa = cFechamentoPendente::kACancelar;
        // Remembered so that a refusal by the printer removes this mark and not one that was there
        // before.
        marcado = marca.Grava();
    }
    if (!EcfQuickCancelaCupom()) {
        // The printer kept the coupon, so the mark must go, or the next start would reverse a sale
        // that still stands.
        if (marcado) marca.ExcluirCancelamento(gEmpresa, cfg.numeroEcf, numero);
        return false;
    }
    // The last argument also returns the coupon's fuellings to unpaid and removes the mark, in the
    // same transaction as the lines.
    if (numero > 0) CancelaCupomCanceladoNaImpressora(*this, numero, true);
    return true;
}

// Settles, brand by brand, a document left open on the printer. False comes back in one case, when
// the Elgin reports its day as already reduced and the program is closing; otherwise the load may
// go on, even after an error. The Bematech is not handled here but in
// TestaEncerramentoCupomFiscal.
bool MotorVenda::FechaCupomAbertoNaCarga()
{
    try {
        if (ecf.marca == MarcaEcf::Quick) {
            // Read afresh at each test, because every command below may move the printer to
            // another state.
            auto estado = [] { return EcfQuickLeRegistrador(QStringLiteral("EstadoFiscal"), QStringLiteral("Long"), 5).trimmed(); };
            const QString titulo = QStringLiteral("Erro ao Finalizar Cupom");
            if (estado() == u"2") {
                if (pol_->pagaCupomAbertoQuick) {
                    // Total and number are read before the payment, while the printer still refers
                    // to this coupon.
                    const Currency total = ConverteValor(
                        EcfQuickLeRegistrador(QStringLiteral("TotalDocLiquido"), QStringLiteral("Monetario"), 6));
                    const int numero = EcfQuickLeRegistrador(QStringLiteral("COO"), QStringLiteral("Long"), 5).trimmed().toInt();
                    if (!EcfQuickPagaCupom(0, QStringLiteral("Dinheiro"),
                                           QStringLiteral("** Fechado Automaticamente pelo Sistema **"), total))
                        MsgBox(QStringLiteral("Erro ao pagar cupom fiscal na Ecf Quick"), kvt::ui::vbOKOnly, titulo);
                    else
                        cupomFechadoNaCarga = numero;
                } else {
                    // Screens that do not pay an open coupon cancel it, together with its records.
                    CancelaCupomAbertoQuick();
                }
            }
            const QString e = estado();
            // In state 32 or 64 the open document is ended as a management report.
            if (e == u"32" || e == u"64") EcfQuickEncerraDocumento(QStringLiteral("0"), QStringLiteral("Gerencial"));
            // State 8 is a coupon still waiting for its ending. The command is sent only in that
            // state, since && stops before it otherwise, and the message tells of a refusal.
            if (estado() == u"8" &&
                !EcfQuickEncerraDocumento(operador.nome, parametroTexto(QStringLiteral("TextoSuporteEcf"))))
                MsgBox(QStringLiteral("Erro ao finalizar cupom fiscal na Ecf Quick"), kvt::ui::vbOKOnly, titulo);
            if (pol_->pagaCupomAbertoQuick && estado() == u"16" && !EcfQuickEncerraDocumento(QString(), QString()))
                MsgBox(QStringLiteral("Erro ao finalizar cupom fiscal na Ecf Quick"), kvt::ui::vbOKOnly, titulo);
        } else if (ecf.marca == MarcaEcf::Elgin && pol_->elginNaCarga) {
            int flags = 0;
            Elgin_FlagsFiscais(flags);
            // For these flag values the coupon is closed by the usual steps: subtotal, start of
            // closing, cash for the whole amount, end.
            if (flags == 1 || flags == 33 || flags == 35 || flags == 37 || flags == 39) {
                QString sub(14, ' ');
                Elgin_SubTotal(sub);
                Elgin_IniciaFechamentoCupomMFD(QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("0"), QStringLiteral("0"));
                Elgin_EfetuaFormaPagamentoMFD(QStringLiteral("Dinheiro"), sub, QStringLiteral("0"), QString());
                if (Elgin_TerminaFechamentoCupom(QStringLiteral("Fechado Automaticamente pelo Sistema")) == 1) {
                    QString numero(6, ' ');
                    // The number is asked for after the coupon has ended, and kept only if both
                    // calls return 1.
                    if (Elgin_NumeroCupom(numero) == 1) cupomFechadoNaCarga = numero.trimmed().toInt();
                }
            } else if (flags == 8 || flags == 12) {
                MsgBox(QStringLiteral("Redução Z do dia já foi impressa.\nSerá aceito imprimir Cupom Fiscal somente após: ") +
                           Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")) +
                           QStringLiteral("\nO Sistema Será Fechado Automaticamente."),
                       kvt::ui::vbOKOnly, QStringLiteral("Fechando o Sistema!"));
                // Here the program closes for every user level, unlike at the start check, and
                // false tells the caller to stop loading.
                encerra();
                return false;
            }
        } else if (ecf.marca == MarcaEcf::Mecaf && pol_->manual) {
            CancelaCupomMecafDeixadoAberto();
        } else if (ecf.marca == MarcaEcf::Daruma) {
            QString st(2, ' ');
            Daruma_FI_StatusCupomFiscal(st);
            if (st.left(1) == u"1") {
                // Reads status and extended error into ecf before the closing commands are sent.
                RetornoErroDaruma();
                // The open coupon's number (once closed, the printer gives the next one).
                QString numero(6, ' ');
                const int aberto = Daruma_FI_NumeroCupom(numero) == 1 ? numero.trimmed().toInt() : 0;
                QString saldo(18, ' ');
                // The balance still due, not the subtotal, is paid in cash, so amounts already
                // paid on the coupon are taken into account.
                Daruma_FI_SaldoAPagar(saldo);
                Daruma_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("0,00"));
                Daruma_FI_EfetuaFormaPagamentoDescricaoForma(QStringLiteral("Dinheiro"), saldo.trimmed(), QString());
                if (Daruma_FI_TerminaFechamentoCupom(QStringLiteral("Fechado Automaticamente pelo Sistema")) == 1)
                    cupomFechadoNaCarga = aberto;
            }
        }
    } catch (const kvt::devices::LibraryMissing& e) {
        // A missing driver is logged and the method still returns true, so the screen loads
        // without having settled the coupon.
        CriaLogCupom(QStringLiteral("Erro FechaCupomAberto: Erro=%1 - %2").arg(e.number()).arg(e.description()));
    }
    return true;
}

// Brings printer and records together after an interrupted sale, in two cases: the coupon is still
// open, and is cancelled now, or the printer had already cancelled it and the lines had not
// followed. Both end in the same reversal.
void MotorVenda::CancelaCupomMecafDeixadoAberto()
{
    // What is still open once a cut closing is settled was never paid (its card is undone): the
    // printer cancels it, and its lines follow, so the next sale opens a coupon of its own.
    const CupomImpressora c = LeCupomImpressora(*this);
    // Without a coupon number from the printer nothing can be matched, so nothing is touched.
    if (c.coo <= 0) return;
    int numero = c.coo;
    if (c.aberto) {
        const int r = kvt::devices::mecaf::CancelaCupomFiscal();
        CriaLogCupom(QStringLiteral("CancelaCupomFiscal (cupom aberto na carga) - Retorno=") + QString::number(r) +
                     QStringLiteral(" Cupom=") + QString::number(numero));
        // When the printer refuses, the lines stay sold, because the coupon is still valid on
        // paper.
        if (r != 0) {
            MsgBox(QStringLiteral("Não foi possível cancelar o cupom fiscal aberto na impressora."), kvt::ui::vbCritical,
                   QStringLiteral("Auto Correção!"));
            return;
        }
    } else {
        // Cut after the printer cancelled it and before its lines followed: the printer has gone
        // past this till's newest coupon, which has lines still sold and unpaid and no closing
        // pending (that one is settled from its marker).
        if (cFechamentoPendente().LocalizarCodigo(gEmpresa, cfg.numeroEcf)) return;
        // Looks no further back than yesterday, so a number from an earlier round of the printer's
        // counter is not picked up, while a sale that crossed midnight still is. With no coupon
        // the result is 0.
        numero = gConexao
                     ->ExecutaEscalar(QStringLiteral("SELECT MAX([Numero do Cupom]) FROM Movimento_Cupom_Fiscal WHERE Empresa = ?"
                                                     " AND [Codigo da Ecf] = ? AND Data >= ?"),
                                      {gEmpresa, cfg.numeroEcf, kvt::clock::today().addDays(-1)})
                     .toInt();
        // The coupon must not be beyond the printer's counter and must have a line neither
        // cancelled nor paid. With the printer at 501 and an unpaid coupon 500 the lines are
        // reversed; a newest coupon of 502 is left alone.
        const bool semPagamento =
            numero > 0 && numero <= c.coo &&
            gConexao
                    ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Empresa = ?"
                                                    " AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data >= ?"
                                                    " AND [Cupom Cancelado] = 0 AND [Forma de Pagamento] = 0"),
                                     {gEmpresa, cfg.numeroEcf, numero, kvt::clock::today().addDays(-1)})
                    .toInt() > 0;
        if (!semPagamento) return;
    }
    // Runs after either case; the printer is known to have voided this coupon, so only the records
    // are left to follow.
    CancelaCupomCanceladoNaImpressora(*this, numero);
    GravaAuditoria(1, pol_->formulario, 25, QStringLiteral("Cancelado na carga o ECF:") + QString::number(numero));
    MsgBox(QStringLiteral("O cupom fiscal ") + QString::number(numero) +
               QStringLiteral(" ficou aberto na impressora e foi cancelado."),
           kvt::ui::vbInformation, QStringLiteral("Auto Correção!"));
}

// Used for several brands, not just the one in its name. Schalter, Mecaf and any brand without a
// case here give false, so callers that handle those must not rely on this answer.
bool MotorVenda::TestaImpressoraBematech()
{
    switch (ecf.marca) {
    case MarcaEcf::Bematech: {
        const int r = ecf.compartilhada ? PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca,
                                                                    QStringLiteral("Verifica Impressora Ligada"), {})
                                              .toInt()
                                        : Bematech_FI_VerificaImpressoraLigada();
        // Keeps the driver's code in ecf; in demonstration mode a failure returns false without a
        // message.
        ecf.retornoBematech = r;
        if (r == 1) return true;
        if (!ecf.demonstracao)
            MsgBox(MensagemRetornoBematech(r), kvt::ui::vbInformation, QStringLiteral("TestaImpressoraBematech"));
        return false;
    }
    // This printer is taken as connected when it returns a date that can be read.
    case MarcaEcf::Quick: return QDate::fromString(EcfQuickBuscaData(), QStringLiteral("dd/MM/yyyy")).isValid();
    case MarcaEcf::Elgin: return Elgin_VerificaImpressoraLigada() == 1;
    case MarcaEcf::Daruma: return Daruma_FI_VerificaImpressoraLigada() == 1;
    default: return false;
    }
}

// Gives one of three answers: "OK" when the closing may go ahead, an empty text when there is no
// coupon to close, and "ECF SEM COMUNICACAO" when the printer cannot be asked.
QString MotorVenda::TestaConsistenciaCupom()
{
    // Offline counts as an error only where a printer is installed; a station without one gets the
    // empty answer.
    if (!ecf.online) return ecf.instalada ? QStringLiteral("ECF SEM COMUNICACAO") : QString();
    switch (ecf.marca) {
    case MarcaEcf::Bematech: {
        QString n(6, ' ');
        if (Bematech_FI_NumeroCupom(n) != 1) return QStringLiteral("ECF SEM COMUNICACAO");
        int flags = 0;
        if (ecf.compartilhada)
            PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca, QStringLiteral("Flags Fiscais"),
                                      QString::number(flags));
        else
            Bematech_FI_FlagsFiscais(flags);
        // The same range as at load: flags 33 to 127 mean a coupon is open.
        return flags > 32 && flags < 128 ? QStringLiteral("OK") : QString();
    }
    case MarcaEcf::Daruma:
    case MarcaEcf::Quick:
    // For these three brands the answer is given without asking the printer, so being online is
    // all that is checked.
    case MarcaEcf::Elgin: return QStringLiteral("OK");
    case MarcaEcf::Schalter: {
        // A coupon open on the printer (its header, its items or its payment) goes on to its
        // closing; cancelling it here would leave its lines sold with a coupon the printer voided.
        // A report or commercial line left open is cancelled, and there is no coupon to close.
        const int estado = LeEstadoSchalter();
        // A negative value means that the state could not be read at all.
        if (estado < 0) return QStringLiteral("ECF SEM COMUNICACAO");
        if (estado == 'A' || estado == 'Z' || estado == '{') return QStringLiteral("OK");
        if (estado == 'z' || estado == '|') {
            QString t = QStringLiteral("caixa");
            CancelaDocumentoSchalter(t);
        }
        return {};
    }
    case MarcaEcf::Mecaf: {
        // Status bit 2: a coupon is open, and it goes on to its closing.
        QString status(40, u' ');
        if (kvt::devices::mecaf::TransStatus(0, status) != 0) return QStringLiteral("ECF SEM COMUNICACAO");
        return BitDoStatusMecaf(status, 2) ? QStringLiteral("OK") : QString();
    }
    default: return {};
    }
}

// The three status fields are zeroed first, so a call that writes nothing does not leave the codes
// of an earlier error.
void MotorVenda::RetornoErroDaruma()
{
    ecf.ack = ecf.st1 = ecf.st2 = 0;
    Daruma_FI_RetornoImpressora(ecf.ack, ecf.st1, ecf.st2);
    ecf.erroDaruma = QString(4, ' ');
    Daruma_FI_RetornaErroExtendido(ecf.erroDaruma);
}

// True while the sale may go on: printer online, demonstration mode, or a typed-items station with
// no printer installed. Otherwise the operator is told and the program closes; encerra returns, so
// the caller must stop on false.
bool MotorVenda::ImpressoraResponde()
{
    const bool exigeInstalada = pol_->manual;
    if (ecf.online || ecf.demonstracao || (exigeInstalada && !ecf.instalada)) return true;
    MsgBox(QStringLiteral("Problemas de comunicação com a Impresão.\rNão será possível imprimir cupom fiscal."),
           kvt::ui::vbCritical, QStringLiteral("Erro de Comunicação!"));
    encerra();
    return false;
}

// --- Coupon number --------------------------------------------------------------------------------

void MotorVenda::dataHoraDe(const QString& d, const QString& h, bool formata)
{
    // Cuts six digits into pairs. With formata each pair goes through a number, so a blank one
    // becomes 00: a blank time turns into midnight, while a blank date gives day 00 and stays
    // invalid. Without it the printer's text is used as it comes.
    auto parte = [&](const QString& t, int i) { return formata ? Format(t.mid(i, 2).toInt(), QStringLiteral("00")) : t.mid(i, 2); };
    cupom.data = QDate::fromString(parte(d, 0) + "/" + parte(d, 2) + "/20" + parte(d, 4), QStringLiteral("dd/MM/yyyy"));
    cupom.hora = QTime::fromString(parte(h, 0) + ":" + parte(h, 2) + ":" + parte(h, 4), QStringLiteral("HH:mm:ss"));
    cupom.dataImpressora = cupom.data;
}

// Fills in the number, order, date and time for the next item. A closed coupon gets a new number
// and order 1; an open one keeps its number and advances the order. The source is the till's
// records on the NFC-e screen, the printer where it does the numbering, or the records again on a
// station with no printer installed. Each successful path ends with VerificaCupomExistente.
QString MotorVenda::BuscaNumeroCupomEcf()
{
    const bool aberto = cupom.aberto();
    // A new coupon has sent no subtotal discount or surcharge yet, while an open one must remember
    // what the printer already received.
    if (!aberto) cupom.descontoSubtotalEnviado = cupom.acrescimoSubtotalEnviado = false;
    // An open coupon keeps its own date: an item recorded after midnight still belongs to it, and
    // its closing finds all its lines.
    const QDate dataDoCupom = aberto ? cupom.data : QDate();
    // Has to be called after the date was taken from clock or printer, since it puts the open
    // coupon's date back over it. For a new coupon it changes nothing.
    auto mantemData = [&] {
        if (dataDoCupom.isValid()) cupom.data = cupom.dataImpressora = dataDoCupom;
    };
    if (pol_->semImpressoraItens) {
        cupom.ordem = 1;
        cupom.data = cupom.dataImpressora = kvt::clock::today();
        mantemData();
        cupom.hora = kvt::clock::time();
        cMovimentoCupomFiscal u;
        // If the last recorded line is order 3 of coupon 120, an open coupon goes on as 120 with
        // order 4 and a closed one is followed by 121 with order 1.
        if (u.LocalizarUltimo(gEmpresa, cfg.numeroEcf)) {
            if (aberto) {
                cupom.numero = u.NumeroCupom;
                cupom.ordem = u.Ordem + 1;
            } else {
                cupom.numero = u.NumeroCupom + 1;
            }
        } else if (!aberto) {
            cupom.numero = 1;   // the printer's first coupon
        }
        VerificaCupomExistente();
        return QStringLiteral("OK");
    }
    const bool manual = pol_->manual;
    // The automation screens let Bematech, Quick and Daruma number the coupons; the typed-items
    // screen adds Schalter, Mecaf and Elgin. Everything else, any offline printer included, takes
    // the other branch below.
    const bool numeraPelaImpressora =
        ecf.online && (ecf.marca == MarcaEcf::Bematech || ecf.marca == MarcaEcf::Quick || ecf.marca == MarcaEcf::Daruma ||
                       (manual && (ecf.marca == MarcaEcf::Schalter || ecf.marca == MarcaEcf::Mecaf ||
                                   ecf.marca == MarcaEcf::Elgin)));
    // Searches under cupom.numero and cupom.data, so both must be set before it is called.
    auto proximaOrdem = [&] {
        return linha_->BuscaProximaOrdem(gEmpresa, cfg.numeroEcf, cupom.numero, cupom.data);
    };
    try {
        if (numeraPelaImpressora) {
            switch (ecf.marca) {
            case MarcaEcf::Bematech: {
                // The result is not used for a decision: the call refreshes ecf.retornoBematech
                // and tells the operator if the printer is off.
                if (manual) TestaImpressoraBematech();
                QString d(6, ' '), h(6, ' ');
                if (manual && ecf.compartilhada) {
                    PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca, QStringLiteral("Data e Hora"), {});
                    // The shared answer is one field of twelve characters, the first six for the
                    // date and the next six for the time.
                    const QString campo = RetiraCampoTexto(1, gParametroRetornoEcf);
                    d = campo.left(6);
                    h = campo.mid(6, 6);
                } else {
                    logBema(QStringLiteral("Bematech_FI_DataHoraImpressora(xData, xHora)"));
                    const int r = Bematech_FI_DataHoraImpressora(d, h);
                    logBema(QStringLiteral("Bematech_FI_DataHoraImpressora(xData, xHora) - xData=") + d +
                            QStringLiteral(" - xHora=") + h + QStringLiteral(" - BemaRetorno=") + QString::number(r));
                }
                dataHoraDe(d, h, true);
                // Comes before the order is worked out, because that search depends on the
                // coupon's own date.
                mantemData();
                if (aberto) {
                    // The number of an open coupon comes from its last line, not from the printer.
                    cupom.numero = linha_->NumeroCupom;
                    // By policy the order follows the line held in memory or is looked up again in
                    // the table.
                    cupom.ordem = pol_->ordemBematechDaLinha ? linha_->Ordem + 1 : proximaOrdem();
                } else {
                    QString n(6, ' ');
                    if (manual && ecf.compartilhada) {
                        PedidoCompartilhamentoECF(ecf.unidade, ecf.nomeComputador, ecf.textoMarca,
                                                  QStringLiteral("Numero do Cupom"), {});
                        n = RetiraCampoTexto(1, gParametroRetornoEcf);
                    } else {
                        logBema(QStringLiteral("Bematech_FI_NumeroCupom(xString)"));
                        const int r = Bematech_FI_NumeroCupom(n);
                        logBema(QStringLiteral("Bematech_FI_NumeroCupom(xString) - xString=") + n +
                                QStringLiteral(" - BemaRetorno=") + QString::number(r));
                    }
                    // The printer reports the last coupon it issued, so the new one takes the next
                    // number.
                    cupom.numero = n.trimmed().toInt() + 1;
                    cupom.ordem = 1;
                }
                break;
            }
            case MarcaEcf::Schalter:
            case MarcaEcf::Mecaf:
                if (aberto) {
                    // An open coupon takes its date and time from its last line, with no call to
                    // the printer.
                    cupom.data = cupom.dataImpressora = linha_->Data;
                    cupom.hora = linha_->Hora;
                    cupom.numero = linha_->NumeroCupom;
                    cupom.ordem = proximaOrdem();
                } else if (ecf.marca == MarcaEcf::Schalter) {
                    QString b1(4, 't'), b2(1, 't'), b3(6, 't'), b4(8, 't'), b5(6, 't'), b6(22, 't'), b7(22, 't');
                    // The driver overwrites these buffers. With the answer "0" the third holds the
                    // number, the fourth the date and the fifth the time; the number is used as it
                    // comes, without adding one.
                    if (StatusCupomSchalter(b1, b2, b3, b4, b5, b6, b7) == u"0") {
                        cupom.numero = b3.trimmed().toInt();
                        // The date as dd/mm/yy.
                        cupom.data = cupom.dataImpressora =
                            QDate::fromString(b4.trimmed(), QStringLiteral("dd/MM/yy")).addYears(100);
                        cupom.hora = QTime::fromString(b5.mid(0, 2) + ":" + b5.mid(2, 2) + ":" + b5.mid(4, 2),
                                                       QStringLiteral("HH:mm:ss"));
                        cupom.ordem = 1;
                    }
                } else {
                    int codigo = 0;
                    // Two separate queries: the first gives date and time, the second the
                    // counters. RetornoMecaf fetches the reply, so it must be called after each
                    // command and before the next.
                    if (kvt::devices::mecaf::TransDataHora() == 0) {
                        const QString r = RetornoMecaf(codigo);
                        // Qt reads a two-digit year as 19xx, so a hundred years are added: 24 is
                        // read as 1924 and becomes 2024.
                        cupom.data = cupom.dataImpressora = QDate::fromString(r.mid(5, 8), QStringLiteral("dd/MM/yy")).addYears(100);
                        // Steps of three positions skip the separators between hours, minutes and
                        // seconds.
                        cupom.hora = QTime::fromString(r.mid(14, 2) + ":" + r.mid(17, 2) + ":" + r.mid(20, 2),
                                                       QStringLiteral("HH:mm:ss"));
                        kvt::devices::mecaf::TransTotCont();
                        cupom.numero = RetornoMecaf(codigo).mid(11, 6).toInt() + 1;
                        cupom.ordem = 1;
                    }
                }
                break;
            case MarcaEcf::Quick:
            case MarcaEcf::Elgin:
            case MarcaEcf::Daruma: {
                if (ecf.marca == MarcaEcf::Quick) {
                    cupom.data = cupom.dataImpressora = QDate::fromString(EcfQuickBuscaData(), QStringLiteral("dd/MM/yyyy"));
                    cupom.hora = QTime::fromString(EcfQuickBuscaHora(), QStringLiteral("HH:mm:ss"));
                } else {
                    QString d(6, ' '), h(6, ' ');
                    if (ecf.marca == MarcaEcf::Elgin) {
                        Elgin_DataHoraImpressora(d, h);
                    } else {
                        CriaLogCupom(QStringLiteral("Daruma_FI_DataHoraImpressora(xData, xHora)"));
                        const int r = Daruma_FI_DataHoraImpressora(d, h);
                        CriaLogCupom(QStringLiteral("Daruma_FI_DataHoraImpressora() - xData=") + d + QStringLiteral(" - xHora=") +
                                     h + QStringLiteral(" - BemaRetorno=") + QString::number(r));
                    }
                    dataHoraDe(d, h, false);
                }
                // Before the order, as for the Bematech: the search for the next order uses the
                // restored date.
                mantemData();
                if (aberto) {
                    cupom.numero = linha_->NumeroCupom;
                    cupom.ordem = proximaOrdem();
                } else {
                    QString n(6, ' ');
                    if (ecf.marca == MarcaEcf::Quick) {
                        // The register gives the last number used, so one is added, as for the
                        // Elgin below.
                        cupom.numero = EcfQuickLeRegistrador(QStringLiteral("COO"), QStringLiteral("Long"), 5).trimmed().toInt() + 1;
                    } else if (ecf.marca == MarcaEcf::Elgin) {
                        Elgin_NumeroCupom(n);
                        cupom.numero = n.trimmed().toInt() + 1;
                    } else {
                        CriaLogCupom(QStringLiteral("Daruma_FI_NumeroCupom(xString)"));
                        const int r = Daruma_FI_NumeroCupom(n);
                        CriaLogCupom(QStringLiteral("Daruma_FI_NumeroCupom - xString=") + n + QStringLiteral(" - BemaRetorno=") +
                                     QString::number(r));
                        cupom.numero = n.trimmed().toInt();   // the Daruma counter is the coupon's own number
                    }
                    cupom.ordem = 1;
                }
                break;
            }
            default: break;
            }
        } else {
            // Where a printer is installed but cannot number the coupon, the sale gets no number
            // from the records, which could clash with the printer's own count.
            if (ecf.instalada) return QStringLiteral("ECF SEM COMUNICACAO");
            if (aberto) {
                cupom.numero = linha_->NumeroCupom;
                cupom.ordem = pol_->ordemBematechDaLinha ? linha_->Ordem + 1 : proximaOrdem();
            } else {
                cMovimentoCupomFiscal u;
                // Without a printer the till's last recorded coupon is continued, starting at 1
                // when there is none.
                cupom.numero = u.LocalizarUltimo(gEmpresa, cfg.numeroEcf) ? u.NumeroCupom + 1 : 1;
                cupom.ordem = 1;
            }
            // The date comes from the program's working date and not from the clock; an open
            // coupon gets its own back on the next line.
            cupom.data = cupom.dataImpressora = gDataDef;
            mantemData();
            cupom.hora = kvt::clock::time();
        }
        // The automation screens also stamp the moment of this call as the coupon's start, taken
        // from the computer's clock.
        if (!manual) cupom.inicio = kvt::clock::now();
        // Runs once number and date are final, whichever branch set them.
        VerificaCupomExistente();
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Não foi possível criar o novo cupom fiscal."), kvt::ui::vbCritical, QStringLiteral("Erro Grave!"));
    }
    return QStringLiteral("OK");
}

}  // namespace kvt::pos

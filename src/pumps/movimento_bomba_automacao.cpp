// The pump controller link of the pump movement screen: the totalizer of every nozzle read over
// the serial port, one request a tick and its answer the next, each reading stored as the
// nozzle's movement of sub-cash 999; the status test; and the closing record of the shift.

#include "pumps/movimento_bomba.h"

#include "devices/automacao_serial.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "pumps/bombas_comum.h"
#include "records/cBomba.h"
#include "records/cFechamentoCaixa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSerialPort>

namespace kvt::pumps {

using kvt::Currency;
namespace ui = kvt::ui;

namespace {

// Readings from the controller are stored, looked up and deleted under this sub-cash number only,
// so the deletions here leave movements of other sub-cashes alone.
constexpr int kSubCaixaAutomacao = 999;
// Busy replies after which a nozzle is passed over. A try takes two ticks, so six tries last about
// six seconds plus the time their messages stay open.
constexpr int kOcupadoMaximo = 6;

}  // namespace

// Only text that does not parse falls back to 2; a number is returned as it stands, without a
// range check.
int movimento_bomba::PortaDaAutomacao()
{
    bool ok = false;
    const int porta = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Porta da Automacao"), gArquivoIni).trimmed().toInt(&ok);
    return ok ? porta : 2;
}

// The translated address serves both for the request and for checking which nozzle the answer came
// from, so both ticks must use this conversion.
QString movimento_bomba::ConverteBico(const QString& bico)
{
    if (!EmpresaListada(QStringLiteral("EmpresasEnderecoBico"), gEmpresa, gNomeEmpresa)) return bico;
    return kvt::devices::EnderecoTraduzido(bico);
}

// Runs at each activation and after each saved new movement, so leituraIniciada_ is what limits
// the screen to one run. It is set before the port is opened and a failed opening does not clear
// it: activating the screen again does not retry.
void movimento_bomba::AoAtivar()
{
    // modoPedido_ keeps the mode of the first activation even if the global gString changes
    // afterwards; the tests below read gString afresh.
    if (!ativado_) {
        ativado_ = true;
        modoPedido_ = RetiraGString(1);
    }
    if (!gAutomacao || leituraIniciada_) return;
    if (RetiraGString(1) == u"ConsultaVenda") {
        // The sales so far, then the screen closes.
        leituraIniciada_ = true;
        ImprimeResumoVenda(QStringLiteral("ConsultaVenda"));
        cmd_sair_Click();
        return;
    }
    if (RetiraGString(1) != u"Automacao") return;
    leituraIniciada_ = true;
    if (!AutomacaoAbrePorta()) return;
    faseAutomacao_ = 0;
    bicoAutomacao_ = 1;
    ocupadoAutomacao_ = 0;
    repeteAutomacao_ = -1;
    // Each nozzle needs at least two ticks, one to send and one to read: 8 nozzles take 8 x 2 x
    // 500 ms = 8 seconds when each answers the first time.
    TimerAutomacao.setInterval(500);
    TimerAutomacao.setEnabled(true);
}

// Leaves an open port as it is, so both the reading run and the status test can call it first. On
// failure the user has already been told through FalhaPorta and the caller just returns.
bool movimento_bomba::AutomacaoAbrePorta()
{
    if (MSCommAutomacao->isOpen()) return true;
    MSCommAutomacao->setPortName(kvt::serial::nomePorta(PortaDaAutomacao()));
    MSCommAutomacao->setBaudRate(QSerialPort::Baud9600);
    MSCommAutomacao->setDataBits(QSerialPort::Data8);
    MSCommAutomacao->setParity(QSerialPort::NoParity);
    MSCommAutomacao->setStopBits(QSerialPort::OneStop);
    MSCommAutomacao->setFlowControl(QSerialPort::NoFlowControl);
    if (MSCommAutomacao->open(QIODevice::ReadWrite)) return true;
    FalhaPorta(QStringLiteral("abrir a"));
    return false;
}

// A port that cannot be opened or written ends the run, without a closing record.
void movimento_bomba::FalhaPorta(const QString& acao)
{
    // The text is built before the port is closed, because closing a Qt device also resets its
    // error string.
    const QString texto = QStringLiteral("Não foi possível %1 porta da automação COM%2 (%3): %4")
                              .arg(acao)
                              .arg(PortaDaAutomacao())
                              .arg(kvt::serial::nomePorta(PortaDaAutomacao()), MSCommAutomacao->errorString());
    // The run is stopped before the message box opens: the box keeps processing events, and a
    // running timer would go on ticking behind it. Nozzle 0 is the mark for "no run" that the
    // timer slot tests.
    TimerAutomacao.setEnabled(false);
    bicoAutomacao_ = 0;
    if (MSCommAutomacao->isOpen()) MSCommAutomacao->close();
    CriaLogCupom(QStringLiteral("ERRO Movimento de Bomba: ") + texto);
    ui::MsgBox(texto, ui::vbCritical, QStringLiteral("Erro de Comunicação!"));
}

// A small state machine over faseAutomacao_. The nozzle does not change between sending and
// reading, and a tick that yields no reading goes back to phase 0 with the same nozzle, which
// repeats the request. Moving on happens in GravaEncerranteAutomacao after a reading, or below
// after too many busy replies.
void movimento_bomba::TimerAutomacao_Timer()
{
    if (bicoAutomacao_ <= 0) return;
    const QString endereco = ConverteBico(Format(bicoAutomacao_, QStringLiteral("00")));
    if (faseAutomacao_ == 0) {
        if (AutomacaoEnviaComandoEncerrantes(endereco)) faseAutomacao_ = 1;
        return;
    }
    AutomacaoBuscaEncerrantes(endereco);
    faseAutomacao_ = 0;
    // The read may have stored the last nozzle and already ended the run; going on would end it a
    // second time.
    if (!TimerAutomacao.isEnabled() || bicoAutomacao_ <= 0) return;
    // A nozzle passed over gets no movement in this run. If it is the last one, say 8 of 8, the
    // counter becomes 9 and the run ends here.
    if (ocupadoAutomacao_ >= kOcupadoMaximo) {
        ocupadoAutomacao_ = 0;
        if (++bicoAutomacao_ > quantidadeBicos_) FimLeituraAutomacao();
    }
}

bool movimento_bomba::AutomacaoEnviaComandoEncerrantes(const QString& endereco)
{
    // Leftovers of an earlier answer must go, because the reading step recognises an answer by its
    // exact byte count.
    MSCommAutomacao->clear(QSerialPort::Input);
    MSCommAutomacao->readAll();
    const QString pedido = kvt::devices::PedidoEncerranteAutomacao(endereco);
    CriaLogCupom(QStringLiteral("Movimento de Bomba: AutomacaoEnviaComandoEncerrantes: x_string=") + pedido +
                 QStringLiteral(" Bico") + QString::number(bicoAutomacao_));
    const QByteArray bytes = pedido.toLatin1();
    // write returns the bytes accepted, or -1 on error; anything but the full length ends the run,
    // and false keeps the phase at sending.
    if (MSCommAutomacao->write(bytes) != bytes.size()) {
        FalhaPorta(QStringLiteral("escrever na"));
        return false;
    }
    MSCommAutomacao->flush();
    return true;
}

// Sorts the answer by length: 5 bytes mean the nozzle is busy, 16 carry a totalizer. For the
// listed companies the readings come from a table instead, all of them in this one tick.
void movimento_bomba::AutomacaoBuscaEncerrantes(const QString& endereco)
{
    if (EmpresaListada(QStringLiteral("EmpresasEncerranteSituacaoBico"), gEmpresa, gNomeEmpresa)) {
        LeSituacaoBicos();
        return;
    }
    const qint64 aguardando = MSCommAutomacao->bytesAvailable();
    if (aguardando == 5) {
        ++ocupadoAutomacao_;
        const QString resposta = QString::fromLatin1(MSCommAutomacao->readAll());
        CriaLogCupom(QStringLiteral("ERRO Movimento de Bomba: AutomacaoBuscaEncerrantes: x_string=") + resposta +
                     QStringLiteral(" Tentativa=") + QString::number(ocupadoAutomacao_));
        ui::MsgBox(QStringLiteral("Não foi possível ler o encerrante."), ui::vbInformation,
                   QStringLiteral("Bico ") + Format(bicoAutomacao_, QStringLiteral("00")) + QStringLiteral(" em uso!"));
        return;
    }
    // An answer missing or still incomplete, say 9 of 16 bytes, is left alone: the next request
    // discards it and asks again. Such a try does not count towards the busy limit.
    if (aguardando != 16) return;
    ocupadoAutomacao_ = 0;
    const QString resposta = QString::fromLatin1(MSCommAutomacao->readAll());
    Currency leitura;
    if (!kvt::devices::LeituraDaResposta(resposta, endereco, &leitura)) {
        // Not a number where the reading stands, another nozzle's reply or a checksum that does
        // not add up: no reading; the request goes again.
        CriaLogCupom(QStringLiteral("ERRO Movimento de Bomba: AutomacaoBuscaEncerrantes: x_string=") + resposta);
        return;
    }
    CriaLogCupom(QStringLiteral("Movimento de Bomba: AutomacaoBuscaEncerrantes: x_string=") + resposta);
    GravaEncerranteAutomacao(bicoAutomacao_, leitura, false);
}

// The automation program's nozzle states of the current company, each for its own nozzle.
void movimento_bomba::LeSituacaoBicos()
{
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Bico, Encerrante FROM SituacaoBico WHERE Empresa = ? ORDER BY Bico"), {gEmpresa});
    // The nozzle numbers come from the rows, not from counting, so gaps are fine. Passing true
    // stops GravaEncerranteAutomacao from advancing the nozzle or ending the run; the end is
    // called once, after the loop, even when there are no rows.
    for (int r = 0; r < rs.count(); ++r) {
        bicoAutomacao_ = rs.at(r, 0).toInt();
        GravaEncerranteAutomacao(bicoAutomacao_, rs.at(r, 1).toCurrency(), true);
    }
    FimLeituraAutomacao();
}

// Stores one reading as a movement whose opening is the nozzle's previous closing. The requested
// date and period come from fields 4 and 5 of gString. A nozzle that fails is reported and the run
// goes on with the next.
void movimento_bomba::GravaEncerranteAutomacao(int bico, Currency leitura, bool situacao)
{
    const QDate dataPedido = LeData(RetiraGString(4));
    const int periodoPedido = RetiraGString(5).toInt();
    Currency abertura;
    QDate data;
    int periodo = 1;
    // The nozzle's last reading up to the run's date and period; none: today, period 1.
    auto buscaUltimaLeitura = [&] {
        cMovimentoBomba m;
        m.setTabela(tabela_);
        if (m.LocalizarBomba(gEmpresa, dataPedido, periodoPedido, bico)) {
            abertura = m.Encerrante;
            // The date and period are those requested, not those of the row found, which may be
            // older; only its closing is used.
            data = dataPedido;
            periodo = periodoPedido;
        } else {
            abertura = Currency{};
            data = kvt::clock::today();
            periodo = 1;
        }
    };
    // Looks at data and periodo as they stand at the moment of the call, so after ++periodo it
    // tests the next period.
    auto existe = [&] {
        cMovimentoBomba m;
        m.setTabela(tabela_);
        return m.LocalizarCodigo(gEmpresa, data, periodo, bico, kSubCaixaAutomacao);
    };
    auto proximo = [&] {
        if (!situacao && ++bicoAutomacao_ > quantidadeBicos_) FimLeituraAutomacao();
    };
    buscaUltimaLeitura();
    cBomba cadastro;
    if (!cadastro.LocalizarCodigo(gEmpresa, bico)) {
        ui::MsgBox(QStringLiteral("Bomba não cadastrada!"), ui::vbInformation, QStringLiteral("AutomacaoAtualTabe"));
        proximo();
        return;
    }
    // Asked once, at nozzle 1, before anything is written; the other nozzles follow the answer.
    if (bico == 1 && repeteAutomacao_ < 0 && existe() && periodo < quantidadePeriodos_)
        repeteAutomacao_ = ui::MsgBox(QStringLiteral("O período ") + QString::number(periodo) +
                                          QStringLiteral(" já foi encerrado.\rDeseja encerrar o mesmo período novamente?"),
                                      ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Período já Encerrado!")) ==
                                   ui::vbYes
                               ? 1
                               : 0;
    // Not asked (-1) counts as no. In the last period the question is not put, and the branch
    // below replaces the row anyway because there is no later period to move to.
    const bool repete = repeteAutomacao_ == 1;

    // The nozzle's reading, with the movements it replaces, is one posting: a refused insert keeps
    // the old readings.
    bool falhaExclusao = false, gravou = false;
    cMovimentoBomba m;
    m.setTabela(tabela_);
    {
        kvt::db::Transacao t(*gConexao);
        if (t.aberta()) {
            // Zero rows deleted is a failure too, since existe() has just found the row. The
            // failure is only noted here and told after the transaction has ended, so no message
            // box holds it open.
            auto exclui = [&] {
                if (gConexao->ExecutaSQL(QStringLiteral("DELETE FROM [") + tabela_ +
                                             QStringLiteral("] WHERE Empresa = ? AND Data = ? AND Periodo = ? AND "
                                                            "[Codigo da Bomba] = ? AND SubCaixa = ?"),
                                         {gEmpresa, data, periodo, bico, kSubCaixaAutomacao}) <= 0)
                    falhaExclusao = true;
            };
            // With 3 periods and period 1 requested and already stored: without a repeat the
            // reading goes to period 2, opening at the closing found before. With a repeat, row 1
            // is deleted and the opening is searched again, as it had come from a row that may now
            // be gone.
            if (existe()) {
                if (periodo < quantidadePeriodos_ && !repete) {
                    ++periodo;
                } else {
                    exclui();
                    buscaUltimaLeitura();
                }
            }
            // The next period may be stored as well. In the example row 2 is deleted, the search
            // puts periodo back to 1 with its closing as opening, and the increment leads to 2
            // again, so row 2 is replaced.
            if (existe()) {
                exclui();
                buscaUltimaLeitura();
                ++periodo;
            }
            // Without an earlier closing the opening equals the reading: a first reading of
            // 45,210.50 gives 0 litres out instead of the whole totalizer.
            if (abertura == Currency{}) abertura = leitura;
            m.Empresa = gEmpresa;
            m.Data = data;
            m.Periodo = periodo;
            m.CodigoBomba = bico;
            m.SubCaixa = kSubCaixaAutomacao;
            m.Abertura = abertura;
            m.Encerrante = leitura;
            m.QuantidadeSaida = leitura - abertura;
            // Prices, fuel, tank and island are copied from the nozzle's register entry as it is
            // at the time of the reading.
            m.PrecoCusto = cadastro.PrecoCusto;
            m.PrecoVenda = cadastro.PrecoVenda;
            m.TipoCombustivel = cadastro.TipoCombustivel;
            m.NumeroTanque = cadastro.NumeroTanque;
            m.NumeroIlha = cadastro.NumeroIlha;
            if (m.Incluir()) gravou = t.Confirma();
        }
    }
    if (falhaExclusao)
        ui::MsgBox(QStringLiteral("Erro ao excluir registro de mov. bomba!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    if (!gravou) {
        ui::MsgBox(QStringLiteral("Não foi possível incluir o registro de movimento de bomba!"), ui::vbCritical,
                   QStringLiteral("Erro de Integridade!"));
    } else {
        dataAutomacao_ = data;
        periodoAutomacao_ = periodo;
        // The stored row is read back and shown. GravaFechamentoCaixa takes its date and period
        // from the screen fields, so what is shown when the run ends decides which shift is
        // closed.
        if (mov_.LocalizarCodigo(gEmpresa, data, periodo, bico, kSubCaixaAutomacao)) MostraMovimento();
    }
    proximo();
}

// The run is switched off first because the closing record may open a message box, during which
// ticks could still arrive. The unload comes last, as the closing record still reads the screen's
// fields.
void movimento_bomba::FimLeituraAutomacao()
{
    bicoAutomacao_ = 0;
    TimerAutomacao.setEnabled(false);
    GravaFechamentoCaixa();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void movimento_bomba::cmd_novo_KeyPress(int& keyAscii)
{
    if (keyAscii != 19) return;   // Ctrl+S
    keyAscii = 0;
    AutomacaoLeStatusBomba();
}

// Sends a status request and shows the raw answer with its length, without interpreting it. The
// first message box also serves as the waiting time.
void movimento_bomba::AutomacaoLeStatusBomba()
{
    if (!AutomacaoAbrePorta()) return;
    MSCommAutomacao->clear(QSerialPort::Input);
    MSCommAutomacao->readAll();
    MSCommAutomacao->write("(&S)");
    MSCommAutomacao->flush();
    ui::MsgBox(QStringLiteral("Tecle Enter para visualizar a situaçao das Bombas!"), ui::vbInformation,
               QStringLiteral("Testa Automação das Bombas!"));
    // The confirmation gave the controller its time; a reply still on its way gets a moment more.
    if (MSCommAutomacao->bytesAvailable() == 0) MSCommAutomacao->waitForReadyRead(300);
    // Counted before readAll, which empties the buffer.
    const qint64 quantidade = MSCommAutomacao->bytesAvailable();
    const QString resposta = QString::fromLatin1(MSCommAutomacao->readAll());
    const QString texto = QStringLiteral("x_string=") + resposta + QStringLiteral(" x_quant=") + QString::number(quantidade);
    CriaLogCupom(QStringLiteral("AutomacaoLeStatusBomba: ") + texto);
    ui::MsgBox(texto, ui::vbOKOnly, QString());
    MSCommAutomacao->close();
}

void movimento_bomba::GravaFechamentoCaixa()
{
    const QDate data = LeData(txtData->text());
    const int periodo = cbo_periodo->currentText().toInt();
    // Without a valid date and period on the screen no record is written and no message appears.
    if (!data.isValid() || periodo <= 0) return;
    // The shift before this one gives the first coupon and the start; never the record replaced.
    const kvt::db::Recordset anterior = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Numero do Cupom], [Hora do Fechamento] FROM Fechamento_Caixa WHERE Empresa = ? AND "
                       "(Data < ? OR (Data = ? AND Periodo < ?)) ORDER BY Data DESC, Periodo DESC LIMIT 1"),
        {gEmpresa, data, data, periodo});
    cFechamentoCaixa f;
    f.Empresa = gEmpresa;
    f.Data = data;
    f.Periodo = periodo;
    // Start and first coupon when no earlier closing is found or the query fails.
    QTime inicio(0, 0, 1);
    f.NumeroCupomInicial = 1;
    if (!anterior.failed() && anterior.count() > 0) {
        // The shift continues where the earlier one stopped: last coupon 1200 gives 1201, and a
        // closing at 13:59:59 gives a start at 14:00:00. QTime wraps at midnight, so 23:59:59
        // gives 00:00:00.
        f.NumeroCupomInicial = anterior.at(0, 0).toInt() + 1;
        const QTime fim = anterior.at(0, 1).toTime();
        inicio = (fim.isValid() ? fim : QTime(0, 0)).addSecs(1);
    }
    // The first period starts at 05:00 whatever the earlier closing says.
    if (periodo == 1) inicio = QTime(5, 0);
    // This field receives the shift's start time, not a date.
    f.DataFechamento = inicio;
    f.NumeroCupom = gConexao
                        ->ExecutaEscalar(QStringLiteral("SELECT [Numero do Cupom] FROM Movimento_Cupom_Fiscal WHERE Empresa = ? "
                                                        "AND [Codigo da Ecf] = ? ORDER BY [Numero do Cupom] DESC LIMIT 1"),
                                         {gEmpresa, numeroEcf_})
                        .toInt();
    // The company's latest fuelling gives the closing time, not limited to the shift's date;
    // without one it is 00:00.
    const QTime ultimo = gConexao
                             ->ExecutaEscalar(QStringLiteral("SELECT Hora FROM Movimento_Abastecimento WHERE Empresa = ? "
                                                             "ORDER BY Data DESC, Hora DESC LIMIT 1"),
                                              {gEmpresa})
                             .toTime();
    f.HoraFechamento = ultimo.isValid() ? ultimo : QTime(0, 0);
    bool feito = false;
    {
        // The shift's closing replaced at once: a refused insert keeps the old record. Two tills
        // closing the same shift replace it one after the other.
        kvt::db::Transacao t(*gConexao);
        // Each step runs only if the one before succeeded, and the lock must come before the
        // deletion. Here zero deleted rows is fine, as a shift closed for the first time has no
        // record to replace; only a negative result stops the insert.
        if (t.aberta() && gConexao->TravaEscritas(QStringLiteral("Fechamento_Caixa")) &&
            gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Fechamento_Caixa WHERE Empresa = ? AND Data = ? AND Periodo = ?"),
                                 {gEmpresa, data, periodo}) >= 0 &&
            f.Incluir())
            feito = t.Confirma();
    }
    if (!feito)
        ui::MsgBox(QStringLiteral("Não foi possível incluir registro Fechamento_Caixa!"), ui::vbInformation,
                   QStringLiteral("Erro de Integridade!"));
}

}  // namespace kvt::pumps

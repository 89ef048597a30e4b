// The pump movement screen as the sale screens open it: the due reading ("DigitaEncerrantes",
// "deletar"), the till closing ("FechamentoCaixa") and the controller's readings ("Automacao").
// When the screen closes it plans the next due reading, writes the shift's closing record and
// answers its caller through gString.

#include "pumps/movimento_bomba.h"

#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "records/cConfiguracao.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "platform/ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSerialPort>

namespace kvt::pumps {

namespace ui = kvt::ui;

namespace {

void LogModo(const QString& texto)
{
    CriaLogCupom(QStringLiteral("Movimento de Bomba: ") + texto);
}

}  // namespace

int movimento_bomba::PeriodoDaHora(const QTime& hora)
{
    if (hora >= QTime(6, 0) && hora < QTime(14, 0)) return 1;
    if (hora >= QTime(14, 0) && hora < QTime(22, 0)) return 2;
    if (hora >= QTime(22, 0) && hora < QTime(23, 0)) return 3;
    if (hora >= QTime(23, 0) && hora < QTime(23, 59)) return 4;
    return 1;
}

std::pair<QDate, QTime> movimento_bomba::ProximaLeitura(const QDate& data, const QTime& referencia,
                                                        const std::vector<QTime>& horas)
{
    std::vector<QTime> validas;
    for (const QTime& h : horas)
        if (h.isValid() && h != QTime(0, 0)) validas.push_back(h);
    for (const QTime& h : validas)
        if (referencia.isValid() && h > referencia) return {data, h};
    if (validas.empty()) return {data.addDays(1), QTime()};
    return {data.addDays(1), validas.front()};
}

bool movimento_bomba::RegravaDataHora(const QDate& data)
{
    // The time the sale screen called; the "deletar" mode sends none: the time now.
    QTime referencia = QTime::fromString(RetiraGString(3), QStringLiteral("hh:mm:ss"));
    if (!referencia.isValid()) referencia = kvt::clock::time();
    cConfiguracao c;
    if (!c.LocalizarCodigo(gEmpresa)) return false;
    const auto [dia, hora] =
        ProximaLeitura(data, referencia,
                       {c.HoraEncerrante1, c.HoraEncerrante2, c.HoraEncerrante3, c.HoraEncerrante4, c.HoraEncerrante5,
                        c.HoraEncerrante6, c.HoraEncerrante7, c.HoraEncerrante8});
    const QString textoData = dia.toString(QStringLiteral("dd/MM/yyyy"));
    const QString textoHora = hora.isValid() ? hora.toString(QStringLiteral("hh:mm:ss")) : QString();
    const QString secao = QStringLiteral("CUPOM FISCAL");
    if (!kvt::profile::write(secao, QStringLiteral("Informa Encerrante na Data"), textoData, gArquivoIni) ||
        !kvt::profile::write(secao, QStringLiteral("Informa Encerrante na Hora"), textoHora, gArquivoIni)) {
        ui::MsgBox(QStringLiteral("O arquivo temporizador DATAHORA.TXT não foi regravado!"), ui::vbInformation,
                   QStringLiteral("RegravaDataHora"));
        return false;
    }
    LogModo(QStringLiteral("O arquivo DataHora foi alterado Para:DATA=") + textoData + QStringLiteral(" - HORA=") + textoHora);
    return true;
}

int movimento_bomba::SubCaixaTela() const
{
    if (!chkSubCaixa->isChecked()) return 999;
    bool ok = false;
    const int n = txtNumeroSubCaixa->text().trimmed().toInt(&ok);
    return ok ? n : 999;
}

bool movimento_bomba::ExisteRegistro(const QDate& data)
{
    cMovimentoBomba m;
    m.setTabela(tabela_);
    if (m.LocalizarCodigo(gEmpresa, data, 1, quantidadeBicos_, SubCaixaTela())) return true;
    LogModo(QStringLiteral("Registro Inexistente: Data=") + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Ilha=") +
            QString::number(quantidadeIlhas_) + QStringLiteral(" SubCaixa=") + QString::number(SubCaixaTela()) +
            QStringLiteral(" Bico=") + QString::number(quantidadeBicos_));
    return false;
}

bool movimento_bomba::ExisteRegistroDataPeriodo(const QDate& data, int periodo)
{
    if (RetiraGString(1) == u"deletar") periodo = PeriodoDaHora(kvt::clock::time());
    cMovimentoBomba m;
    m.setTabela(tabela_);
    return m.LocalizarCodigo(gEmpresa, data, periodo, quantidadeBicos_, SubCaixaTela());
}

void movimento_bomba::AoFechar()
{
    TimerAutomacao.setEnabled(false);
    const QString modo = RetiraGString(1);
    if (modo == u"DigitaEncerrantes") {
        const QDate data = LeData(RetiraGString(2));
        if (ExisteRegistro(data)) {
            RegravaDataHora(data);
            gString.clear();
        }
    } else if (modo == u"deletar") {
        const QDate data = LeData(RetiraGString(2));
        if (ExisteRegistroDataPeriodo(data, PeriodoDaHora(kvt::clock::time()))) {
            RegravaDataHora(data);
            GravaFechamentoCaixa();
            gString.clear();
        }
    } else if (modo == u"FechamentoCaixa") {
        if (temChave_ && ExisteRegistroDataPeriodo(chaveData_, chavePeriodo_)) {
            GravaFechamentoCaixa();
            gString.clear();
        }
    }
    // A reading run of the controller took place: its summary, and its answer to the caller.
    if (gAutomacao && MSCommAutomacao->isOpen()) {
        ImprimeResumoVenda(RetiraGString(1));
        gString = QStringLiteral("cupom_complementar|@|");
    }
    if (modoPedido_ == u"ConsultaVenda") gString.clear();
    // The modes a companion program asks for: it learns that the screen ended, with its answer.
    // No sale screen here opens "deletar"; the forecourt cash program does.
    if (modoPedido_ == u"Automacao" || modoPedido_ == u"ConsultaVenda" || modoPedido_ == u"deletar") GravaRetornoFim();
}

}  // namespace kvt::pumps

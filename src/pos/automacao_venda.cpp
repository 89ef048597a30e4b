/*
 * Shows the state of the fuel pump nozzles on screen buttons and sends requests to the program
 * that drives the pumps. One half is a timer-driven poll: the latest unpaid fuelling of each
 * nozzle is read into slots_ and rotulos_, then combined with the live states in SituacaoBico, and
 * vistas_ remembers what was last drawn so that unchanged widgets are left alone. The other half
 * writes a request, waits for its answer within a time limit and judges it, either through a
 * database table or through files in a shared folder. In the table exchange nsu_ identifies the
 * request in progress, so it must be set from the inserted row before either wait runs.
 */
#include "pos/automacao_venda.h"

#include "pos/motor_venda.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "records/cCartaoAbastecimento.h"
#include "records/movimenta_registro.h"
#include "records/solicitacao.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rede.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace kvt::pos {

using kvt::Currency;
using kvt::ui::MsgBox;

namespace {

const QString kMascaraValor = QStringLiteral("###,##0.00");

// Indexed by int(FiguraBico), so the order must follow the enum exactly. A state added to the enum
// also needs an entry here, a colour in desenhaFigura and a larger cache in figura.
const char* const kFiguras[] = {"BICO_LIVRE.BMP", "BICO_PAGAR.BMP", "BICO_ABASTECENDO.BMP", "BICO_ABASTECENDO2.BMP",
                                "BICO_ERRO.BMP"};

// The installation's bitmap when present, else our own drawing of the same state.
QPixmap desenhaFigura(FiguraBico f)
{
    QPixmap p;
    if (p.load(kvt::paths::toLocal(QStringLiteral("\\VB5\\KVT\\ICONS\\") + NomeFiguraBico(f)))) return p;
    // Same order as the enum, since the brush is picked with int(f): Pagar is 1 and takes the
    // yellow at index 1.
    static const QColor cores[] = {QColor(0, 150, 0), QColor(220, 180, 0), QColor(0, 110, 220), QColor(0, 60, 160),
                                   QColor(200, 0, 0)};
    p = QPixmap(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cores[int(f)]);
    g.setPen(Qt::black);
    g.drawRoundedRect(4, 2, 24, 28, 4, 4);
    // The bar across the middle sets the second fuelling picture apart by shape as well as by its
    // darker blue.
    if (f == FiguraBico::Abastecendo2) g.drawLine(8, 16, 24, 16);
    return p;
}

// Loads or draws a picture the first time its state is asked for and then returns the stored copy.
// The array is static, so the returned reference stays valid; a bitmap replaced on disk is picked
// up only after a restart.
const QPixmap& figura(FiguraBico f)
{
    static std::array<QPixmap, 5> cache;
    static std::array<bool, 5> feita{};
    const auto i = size_t(f);
    if (!feita[i]) {
        cache[i] = desenhaFigura(f);
        feita[i] = true;
    }
    return cache[i];
}

// The NOT EXISTS part keeps only the newest unpaid row of each nozzle: with unpaid fuellings at
// 10:00 and 10:05 on the same day, only the 10:05 one is returned. Two rows with equal date and
// time both come back, and the reading loop then keeps the later one in the result. A missing
// discount counts as zero. %1 and %2 take the optional operator filter, once for the outer query
// and once for the inner one.
const QString kSelecaoAbastecimento = QStringLiteral(
    R"(SELECT a.Bico, a.[Valor Unitario], a.Quantidade,
 (a.[Valor Total] - COALESCE(a.[Valor do Desconto], 0)) AS [Valor Total], a.Data, a.Hora, a.[Codigo do Produto],
 a.[Tempo de Abastecimento]
 FROM Movimento_Abastecimento a
 WHERE a.Empresa = ? AND a.Acerto = 0 AND a.Bico BETWEEN 1 AND ?%1
   AND NOT EXISTS (SELECT 1 FROM Movimento_Abastecimento b
                    WHERE b.Empresa = a.Empresa AND b.Acerto = 0 AND b.Bico = a.Bico%2
                      AND (b.Data > a.Data OR (b.Data = a.Data AND b.Hora > a.Hora))))");

}  // namespace

QString NomeFiguraBico(FiguraBico f) { return QString::fromLatin1(kFiguras[int(f)]); }

// --- Nozzle buttons -------------------------------------------------------------------------------

AutomacaoBicos::AutomacaoBicos(std::vector<QPushButton*> botoes, std::vector<QLabel*> valores)
    : botoes_(std::move(botoes)), valores_(std::move(valores))
{
}

void AutomacaoBicos::inicia(int quantidadeBicos)
{
    bicos_ = quantidadeBicos;
    slots_.fill(SlotBico{});
    rotulos_.fill(QString());
    for (int i = 0; i < bicos_ && i < kMaximoBicos && i < int(valores_.size()); ++i) valores_[size_t(i)]->clear();
    // Step 0 makes the first Timer call do nothing but move to step 1, so the first read happens
    // on the second tick.
    passo_ = 0;
}

// An index outside the array is ignored. The emptying is only on screen: while the row still has
// Acerto = 0, the next AtualizaBombasAbastecimento puts the fuelling back on its nozzle.
void AutomacaoBicos::esvaziaSlot(int indice)
{
    if (indice < 0 || indice >= kMaximoBicos) return;
    const auto k = size_t(indice);
    slots_[k] = SlotBico{};
    rotulos_[k].clear();
    // The value label empties at once; the next read shows the nozzle's next unpaid fuelling.
    if (k < valores_.size()) valores_[k]->clear();
    // Keeps the record of what is shown in step with the label just cleared. Otherwise a following
    // fuelling of the same amount would compare as unchanged and the label would stay blank.
    vistas_[k].valor.clear();
}

// After the idle first tick, passo_ runs 1, 2, 3, 4, 5 and back to 1, and the fuellings are read
// only on a tick that starts at 1. The read comes before the drawing, so that tick already paints
// the new slots.
void AutomacaoBicos::Timer()
{
    // marcaErro_ records how far the tick got; AutomacaoMostraBicos writes it to the log when its
    // query fails.
    marcaErro_ = 1;
    if (passo_ == 0) {
        passo_ = 1;
        return;
    }
    if (passo_ == 1) {
        marcaErro_ = 2;
        AtualizaBombasAbastecimento();
        marcaErro_ = 3;
        // The callback is optional, and calling an empty std::function would throw.
        if (verificaHorarioVerao) verificaHorarioVerao();
    }
    // Incremented before the test: 5 becomes 6 and wraps to 1, never to 0, so the idle tick is not
    // repeated within the cycle.
    if (++passo_ >= 6) passo_ = 1;
    marcaErro_ = 4;
    AutomacaoMostraBicos();
}

// Rewrites the slots of the nozzles in use: a nozzle with a row gets that fuelling, one without a
// row is emptied. A failed query returns before any slot is touched, so the previous fuellings
// stay on screen until a later read succeeds.
void AutomacaoBicos::AtualizaBombasAbastecimento()
{
    // slots_ and rotulos_ hold kMaximoBicos entries, so a larger configured count is cut down to
    // that.
    const int n = std::min(bicos_, kMaximoBicos);
    if (n <= 0) return;
    // Only the station's own fuellings: two companies may share one database.
    static const QString todos = kSelecaoAbastecimento.arg(QString(), QString());
    // The filter must stand in both queries. If attendant 5 has an unpaid fuelling at 10:00 and
    // attendant 7 one at 10:05 on the same nozzle, attendant 5 must see the 10:00 row; without the
    // inner filter the 10:05 row would suppress it and the nozzle would look empty. Rows carrying
    // '11111' pass for every operator.
    static const QString doOperador = kSelecaoAbastecimento.arg(
        QStringLiteral(" AND (a.[Codigo do Funcionario] = ? OR a.[Tempo de Abastecimento] = '11111')"),
        QStringLiteral(" AND (b.[Codigo do Funcionario] = ? OR b.[Tempo de Abastecimento] = '11111')"));
    // The restriction needs both conditions: individual cash control switched on and a level other
    // than 1.
    const bool soDoOperador = filtro_.caixaPistaIndividual && filtro_.nivelAcesso != 1;
    // Parameters are bound by position: company, highest nozzle, then the employee code twice, for
    // the outer and the inner filter.
    const auto rs = soDoOperador
                        ? gConexao->AbreRecordset(doOperador, {gEmpresa, n, filtro_.funcionario, filtro_.funcionario})
                        : gConexao->AbreRecordset(todos, {gEmpresa, n});
    if (rs.failed()) {
        CriaLogCupom(QStringLiteral("Erro AtualizaBombasAbastecimento: Erro=%1 - %2")
                         .arg(gConexao->lastErrorNumber())
                         .arg(rs.error()));
        return;
    }
    std::array<bool, kMaximoBicos> achado{};
    for (int r = 0; r < rs.count(); ++r) {
        const int bico = rs.at(r, 0).toInt();
        if (bico < 1 || bico > n) continue;
        const auto i = size_t(bico - 1);
        achado[i] = true;
        SlotBico& s = slots_[i];
        s.estado = 6;
        s.valorUnitario = rs.at(r, 1).toCurrency();
        s.quantidade = rs.at(r, 2).toCurrency();
        s.valorTotal = rs.at(r, 3).toCurrency();
        s.data = rs.at(r, 4).toDate();
        s.hora = rs.at(r, 5).toTime();
        s.produto = rs.at(r, 6).toInt();
        s.tempoAbastecimento = rs.at(r, 7).toString();
        s.bico = bico;
        rotulos_[i] = Format(s.valorTotal, kMascaraValor);
    }
    for (int i = 0; i < n; ++i) {
        // No row means nothing is left to pay on that nozzle, for instance because it was settled
        // at another workstation, so the old slot must not linger.
        if (achado[size_t(i)]) continue;
        slots_[size_t(i)] = SlotBico{};
        rotulos_[size_t(i)].clear();
    }
}

// Chooses picture, tip and value for each nozzle in two steps: first from the slot (unpaid or
// free), then from the live state, which may override it. A state not listed here, or a nozzle
// without a row, keeps the choice made from the slot.
void AutomacaoBicos::AutomacaoMostraBicos()
{
    // mostra indexes both widget lists without a check, so the shorter of them also limits the
    // count.
    const int n = std::min({bicos_, kMaximoBicos, int(botoes_.size()), int(valores_.size())});
    if (n <= 0) return;
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Bico, Situacao, Valor FROM SituacaoBico WHERE Empresa = ? AND Bico BETWEEN 1 AND ?"),
        {gEmpresa, n});
    // On failure the buttons keep their last look, and the next tick tries again.
    if (rs.failed()) {
        CriaLogAutomacao(Format(kvt::clock::time(), QStringLiteral("HH:mm:ss")) +
                         QStringLiteral(" ERRO AutomacaoMostraBicos: i=0 - ") + rs.error() +
                         QStringLiteral(" - xPassoDebugarErro:%1 - Err: %2").arg(marcaErro_).arg(gConexao->lastErrorNumber()));
        return;
    }
    // Maps each nozzle to its result row, with -1 for none, because rows may be absent or come in
    // any order. If a nozzle has two rows, the last one read is used.
    std::array<int, kMaximoBicos> linha;
    linha.fill(-1);
    for (int r = 0; r < rs.count(); ++r) {
        const int bico = rs.at(r, 0).toInt();
        if (bico >= 1 && bico <= n) linha[size_t(bico - 1)] = r;
    }
    for (int i = 0; i < n; ++i) {
        const auto k = size_t(i);
        Vista v;
        v.mostrada = true;
        if (slots_[k].estado == 6) {
            v.figura = FiguraBico::Pagar;
            v.dica = QStringLiteral("Bico Aguardando Pagamento.");
        } else {
            v.figura = FiguraBico::Livre;
            v.dica = QStringLiteral("Bico Livre para Abastecimento.");
        }
        if (linha[k] >= 0) {
            // Trimmed because the comparisons below need the exact text, and padding from a
            // fixed-width column would make them fail.
            const QString situacao = rs.at(linha[k], 1).toString().trimmed();
            if (situacao == u"INVALIDA") {
                v.figura = FiguraBico::Erro;
                v.dica = QStringLiteral("Bico inválido.");
            } else if (situacao == u"NAO RESPON") {
                v.figura = FiguraBico::Erro;
                v.dica = QStringLiteral("Bico NÃO respondendo.");
            } else if (situacao == u"AUTORIZADA" && slots_[k].estado != 6) {
                // An authorised pump with an unpaid fuelling keeps the payment picture, so the
                // operator still sees that money is due. The started and fuelling states below
                // have no such condition and replace it.
                v.figura = FiguraBico::Livre;
                v.dica = QStringLiteral("Bico autorizado para Abastecimento (Livre).");
            } else if (situacao == u"INICIADA") {
                v.figura = FiguraBico::Abastecendo;
                v.dica = QStringLiteral("Bico iniciando o Abastecimento.");
            } else if (situacao == u"ABASTECEND") {
                v.figura = FiguraBico::Abastecendo2;
                v.dica = QStringLiteral("Bico com Abastecimento em Andamento.");
                // Shows the running amount of the fuelling in progress. It is written into
                // rotulos_, so it stays on the label after the state changes, until the next read
                // of the fuellings replaces or clears it.
                rotulos_[k] = Format(rs.at(linha[k], 2).toCurrency(), kMascaraValor);
            } else if (situacao == u"CONCLUIDA" || situacao == u"CONCLUIDO" || situacao == u"FINALIZADO") {
                // The pump can report the end before the unpaid row has been read, as that happens
                // on one tick in five; the payment picture does not wait for it.
                v.figura = FiguraBico::Pagar;
            }
        }
        v.valor = rotulos_[k];
        if (!(v == vistas_[k])) mostra(i, v);
    }
}

// Updates only the parts that differ from the last view. The first call for a nozzle writes all of
// them, since mostrada is still false. The index must be valid in both widget lists.
void AutomacaoBicos::mostra(int i, const Vista& v)
{
    const auto k = size_t(i);
    const Vista& antes = vistas_[k];
    QPushButton* b = botoes_[k];
    if (!antes.mostrada || antes.figura != v.figura) {
        b->setIcon(figura(v.figura));
        b->setProperty("figura", NomeFiguraBico(v.figura));
    }
    if (!antes.mostrada || antes.dica != v.dica) b->setToolTip(v.dica);
    if (!antes.mostrada || antes.valor != v.valor) valores_[k]->setText(v.valor);
    // Must come last: antes refers to this same element, so storing the new view earlier would
    // make every comparison above find no change.
    vistas_[k] = v;
}

// --- Requests to the automation program -----------------------------------------------------------

QString ArquivoAutomacaoIni(QString& marca)
{
    // An empty brand is reported and replaced by a default, which the caller also receives through
    // marca. A single dot is the setting for no automation and gives an empty path; an unknown
    // brand gives one too, without a message.
    marca = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Marca da Automacao"), gArquivoIni);
    if (marca.isEmpty()) {
        MsgBox(QStringLiteral("Marca da automação nao informada"), kvt::ui::vbCritical, QStringLiteral("Erro de Configuracao"));
        marca = QStringLiteral("EZTECH");
    }
    if (marca == u".") return {};
    QString caminho;
    if (marca == u"COMPANY") caminho = QStringLiteral("C:\\Varneto\\AutoVarnetoCompany\\AutoVarnetoCompany.INI");
    else if (marca == u"HOROUSTECH")
        caminho = QStringLiteral("C:\\Varneto.Net\\AutoVarnetoHorousTech\\AutoVarnetoHorousTech.INI");
    else if (marca == u"EZTECH") caminho = QStringLiteral("C:\\Varneto\\AutoVarnetoEZ\\AutoVarnetoEZ.INI");
    else if (marca == u"IONICS") caminho = QStringLiteral("C:\\Varneto\\AutoVarnetoIonics\\AutoVarnetoIonics.INI");
    // A missing file only raises the message; the path is still returned, so a non-empty result
    // does not prove that the file exists.
    if (!caminho.isEmpty() && !kvt::paths::exists(caminho))
        MsgBox(QStringLiteral("O Arquivo -->") + caminho + QStringLiteral("<-- não foi encontrado.\r\n") +
                   QStringLiteral("O mesmo é necessário para o funcionamento completo da automação."),
               kvt::ui::vbCritical, QStringLiteral("Arquivo Inexistente!"));
    return caminho;
}

QString TextoDoRetornoAutomacao(const QString& retorno)
{
    QStringList campos = retorno.split(QStringLiteral("|@|"));
    // Trimming comes before the empty fields are removed, so a field of blanks disappears too:
    // "OK|@| |@|" splits into "OK", " " and "" and ends as "OK".
    for (QString& c : campos) c = c.trimmed();
    campos.removeAll(QString());
    return campos.join(QStringLiteral(" - "));
}

AutomacaoPedidos::AutomacaoPedidos(QLabel* mensagem, QString formulario)
    : mensagem_(mensagem), formulario_(std::move(formulario))
{
}

// Without a pausa callback a local event loop runs for the given time, so the window keeps
// repainting and timers and clicks are still handled. No second request should be started on this
// object meanwhile, because nsu_ and solicitacao_ are shared by the whole exchange.
void AutomacaoPedidos::espera(int ms)
{
    if (pausa) {
        pausa(ms);
        return;
    }
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

void AutomacaoPedidos::mostraSituacao()
{
    if (mensagem_) mensagem_->setText(solicitacao_.BuscaSituacao(nsu_));
    // Lets the label repaint at once, even when the wait ends right after this call.
    QCoreApplication::processEvents();
}

bool AutomacaoPedidos::AtualizaTabelaSolicitacaoAutomacao(const QString& comando, const QString& parametro)
{
    // The same record object serves one request after another, so it is cleared first to keep the
    // previous request's answer and times out of the new row.
    solicitacao_.Limpar();
    solicitacao_.NSU = 0;   // the table hands the number out on insert
    kvt::records::preencheCabecalhoSolicitacao(
        solicitacao_, {gIdentificacaoTef, kvt::clock::today(), kvt::clock::time(), comando, gEmpresa, BuscaEnderecoIP(),
                       gUsuario, gVersao});
    solicitacao_.Parametro = parametro;
    return kvt::records::IncluiSolicitacao(solicitacao_, [](const QString& erro) {
        CriaLogAutomacao(QStringLiteral("AtualizaTabelaSolicitacaoAutomacao - Não foi possível gravar "
                                        "SolicitacaoFuncaoAutomacao - Error: ") + erro);
    });
}

// Asks about every 500 ms, for up to 7 seconds, whether the automation program has taken up the
// request. The limit is measured by the clock and not by counting pauses, so slow queries use it
// up as well. On timeout the request is marked as cancelled from this side before the message is
// shown.
bool AutomacaoPedidos::AguardaServicoAutomacao()
{
    if (mensagem_) mensagem_->setText(QStringLiteral("Aguarde... Verificando Serviço."));
    const QDateTime inicio = kvt::clock::now();
    while (inicio.msecsTo(kvt::clock::now()) < 7000) {
        const bool servido = solicitacao_.VerificaServico(nsu_);
        mostraSituacao();
        if (servido) return true;
        espera(500);
    }
    if (solicitacao_.DefineCancelamentoAC(nsu_, kvt::clock::time()))
        MsgBox(QStringLiteral("Tempo de solicitação de Serviço de Automação excedido."), kvt::ui::vbCritical,
               QStringLiteral("Tempo Excedido!"));
    else
        MsgBox(QStringLiteral("Não será possível definir cancelamento de Solicitação pela AC."), kvt::ui::vbCritical,
               QStringLiteral("Erro de Integridade!"));
    return false;
}

// Waits for approval or cancellation and returns true only if a poll saw the approval. Whatever
// ended the loop, the row is then loaded again and closed: confirmed when it carries an answer
// time, cancelled when it does not.
bool AutomacaoPedidos::AguardaRetornoAutomacao(int limiteSegundos)
{
    if (mensagem_) mensagem_->setText(QStringLiteral("Aguarde... Verificando Serviço."));
    const QDateTime inicio = kvt::clock::now();
    bool resultado = false;
    while (inicio.msecsTo(kvt::clock::now()) < qint64(limiteSegundos) * 1000) {
        if (solicitacao_.VerificaAprovacao(nsu_)) {
            resultado = true;
            mostraSituacao();
            break;
        }
        if (solicitacao_.VerificaCancelamento(nsu_)) {
            mostraSituacao();
            break;
        }
        mostraSituacao();
        espera(500);
    }
    if (!solicitacao_.LocalizarCodigo(nsu_)) {
        MsgBox(QStringLiteral("Não será possível localizar Solicitação de Função de Automação."), kvt::ui::vbCritical,
               QStringLiteral("Erro de Integridade!"));
        return resultado;
    }
    if (mensagem_) mensagem_->setText(TextoDoRetornoAutomacao(solicitacao_.Retorno));
    // Either time being set counts as an answer from the automation program. Failing to store the
    // confirmation is reported but does not change the result.
    if (solicitacao_.Hora2.isValid() || solicitacao_.Hora3.isValid()) {
        if (!solicitacao_.DefineConfirmacaoAC(nsu_, kvt::clock::time()))
            MsgBox(QStringLiteral("Não será possível definir confirmação de Solicitação pela AC."), kvt::ui::vbCritical,
                   QStringLiteral("Erro de Integridade!"));
        return resultado;
    }
    if (solicitacao_.DefineCancelamentoAC(nsu_, kvt::clock::time()))
        MsgBox(QStringLiteral("Tempo de aprovação/cancelamento de Serviço de Automação excedido."), kvt::ui::vbCritical,
               QStringLiteral("Tempo Excedido!"));
    else
        MsgBox(QStringLiteral("Não será possível definir cancelamento de Solicitação pela AC."), kvt::ui::vbCritical,
               QStringLiteral("Erro de Integridade!"));
    return resultado;
}

// Runs one request from start to end: insert the row, wait for the service, wait for the answer,
// then judge it by command. A failure at any stage returns false.
bool AutomacaoPedidos::ComunicaAutomacaoVarnetoBD(const QString& comando, const QString& parametro,
                                                  cCartaoAbastecimento* cartao)
{
    // Seconds allowed for the answer, apart from the 7 spent at most waiting for the service. The
    // meter reading grows with the station: 8 nozzles give 10 * 8 = 80 seconds, so
    // setQuantidadeBicos must be called first if the count is not the default.
    int limite = 7;
    if (comando == u"AUTOMACAO LEITURA ENCERRANTE") limite = 10 * bicos_;
    else if (comando == u"INCLUI CARTAO RFID") limite = 45;
    else if (comando == u"EXCLUI CARTOES RFID") limite = 50;

    if (!AtualizaTabelaSolicitacaoAutomacao(comando, parametro)) {
        MsgBox(QStringLiteral("Não foi possível incluir SolicitaçãoFunçãoAutomação."), kvt::ui::vbCritical,
               QStringLiteral("Erro de Integridade!"));
        return false;
    }
    // The number exists only after the insert; both waits and the later lookups use this copy.
    nsu_ = solicitacao_.NSU;
    if (!AguardaServicoAutomacao()) return false;
    if (!AguardaRetornoAutomacao(limite)) return false;
    if (!solicitacao_.LocalizarCodigo(nsu_)) {
        MsgBox(QStringLiteral("Não foi possível localizar SolicitaçãoFunçãoAutomação!\r\nNSU=%1").arg(nsu_),
               kvt::ui::vbCritical, QStringLiteral("Solicitação Função Inexistente!"));
        return false;
    }
    if (!solicitacao_.Hora2.isValid()) return false;
    if (comando == u"INCLUI CARTAO RFID") {
        // The badge is needed only here, after the program has answered, so a caller sending this
        // command must always pass one.
        if (!cartao) return false;
        const QString posicao = RetiraCampo(solicitacao_.Retorno, 2);
        // The position must have exactly six characters: "000123" is stored, "123" is refused and
        // the badge stays unchanged.
        if (posicao.size() != 6) {
            MsgBox(QStringLiteral("Erro ao criticar retorno da Inclusão de Cartão de Abastecimento!\r\nPosicao do Registro=") +
                       posicao,
                   kvt::ui::vbCritical, QStringLiteral("Cartão Não Incluído!"));
            return false;
        }
        // The position goes on the badge as stored: what another workstation changed on it since it
        // was found stays; a badge deleted meanwhile is not written back.
        const bool gravou = kvt::records::AlteraGuardado(*cartao, [&](cCartaoAbastecimento& c) {
            c.PosicaoRegistro = posicao;
            return true;
        });
        if (!gravou) {
            MsgBox(QStringLiteral("Erro ao alterar o Registro do Cartão de Abastecimento!"), kvt::ui::vbCritical,
                   QStringLiteral("Cartão Não Alterado!"));
            return false;
        }
        MsgBox(QStringLiteral("Cartão Incluído no IdentFID!"), kvt::ui::vbInformation, QStringLiteral("Cartão Incluído!"));
        return true;
    }
    if (comando == u"AUTOMACAO LEITURA ENCERRANTE" || comando == u"EXCLUI CARTOES RFID") return true;
    // This command also needs OK in the first field of the answer, while for the two above the
    // approval is enough. A new command needs its own branch here, or it ends in the message below
    // even after being approved.
    if (comando == u"AUTOMACAO ATIVADA") return RetiraCampo(solicitacao_.Retorno, 1) == u"OK";
    MsgBox(QStringLiteral("Operação desconhecida!\r\nTipoOperação=") + comando, kvt::ui::vbCritical,
           QStringLiteral("Erro de Comando!"));
    return false;
}

// Writes a request file to the shared folder and polls for a reply file. Trouble creating the
// request is logged and shown; a reply that does not arrive in time just returns false.
bool AutomacaoPedidos::ComunicaAutomacaoIonics(const QString& comando, const QString& parametro)
{
    const QString ini = QStringLiteral("C:\\Varneto\\AutoVarnetoIonics\\AutoVarnetoIonics.INI");
    const QString computador = kvt::profile::read(QStringLiteral("LOCALIZACAO"), QStringLiteral("Computador com automacao"),
                                                  ini, BuscaNomeHost());
    const QString pasta = kvt::profile::read(QStringLiteral("LOCALIZACAO"), QStringLiteral("Pasta da automacao"), ini,
                                             QStringLiteral("Automacao"));
    // Builds a network path: computer PC1 with the default folder gives \\PC1\Automacao\. When no
    // computer is configured, this machine's own name is used.
    const QString base = QStringLiteral("\\\\") + computador + u'\\' + pasta + u'\\';
    const QString tmp = base + QStringLiteral("Solicitacao.TMP");
    const QString pedido = base + QStringLiteral("Solicitacao.TXT");
    const QString resposta = base + QStringLiteral("Resposta.TXT");
    // Returns false so that each failing step can report and leave in a single statement.
    auto falha = [&](const QString& erro) {
        CriaLogCupom(QStringLiteral("Erro ComunicaAutomacaoIonics: Erro=0 - ") + erro);
        CriaLogCupom(QStringLiteral("     Arquivo xArquivoTmp: ") + tmp);
        CriaLogCupom(QStringLiteral("     Arquivo xArquivoPedido: ") + pedido);
        MsgBox(QStringLiteral("Erro ao tentar comunicação com o programa AutoVarneto!"), kvt::ui::vbCritical,
               QStringLiteral("Erro na Automação de Bomba!"));
        return false;
    };
    const QString localTmp = kvt::paths::toLocal(tmp);
    const QString localPedido = kvt::paths::toLocal(pedido);
    if (localTmp.isEmpty() || localPedido.isEmpty()) return falha(QStringLiteral("pasta da automação inválida"));
    QFile::remove(localTmp);
    {
        // The text goes to the TMP name first, so Solicitacao.TXT appears only once its content is
        // written. The inner block closes the file before the rename, which Windows would refuse
        // on an open file.
        QFile f(localTmp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return falha(f.errorString());
        const QString texto = QStringLiteral("[PEDIDO AUTOMACAO]\r\nComando=") + comando + QStringLiteral("\r\nOrigem=") +
                              BuscaNomeHost() + QStringLiteral("\r\nParametro=") + parametro + QStringLiteral("\r\n");
        f.write(kvt::codec::toWindows1252(texto));
    }
    espera(1000);
    // QFile::rename does not overwrite, so a request left from before has to be removed first.
    QFile::remove(localPedido);
    if (!QFile::rename(localTmp, localPedido)) return falha(QStringLiteral("não foi possível completar o pedido"));

    // In milliseconds: a meter reading with 8 nozzles gets 2 * 8 * 1000 = 16000, any other command
    // 2000.
    const int limite = (comando == u"AUTOMACAO LEITURA ENCERRANTE" ? 2 * bicos_ : 2) * 1000;
    const QDateTime inicio = kvt::clock::now();
    bool chegou = kvt::paths::exists(resposta);
    while (!chegou && inicio.msecsTo(kvt::clock::now()) < limite) {
        espera(50);
        chegou = kvt::paths::exists(resposta);
    }
    if (!chegou) {
        // Withdraws the unanswered request, so that it is not picked up after the caller has given
        // up on it.
        QFile::remove(localPedido);
        return false;
    }
    const QString secao = QStringLiteral("RETORNO AUTOMACAO");
    const QString retorno = kvt::profile::read(secao, QStringLiteral("Retorno"), resposta);
    // Removed once read; otherwise the next request would find this reply and take it for its own.
    QFile::remove(kvt::paths::toLocal(resposta));
    return retorno == u"OK";
}

// Starts the program, gives it 2 seconds and asks whether it is active, repeating until it answers
// OK or the user declines. Each retry launches the program again. A brand without an entry here
// returns at once, with no audit record.
void AutomacaoPedidos::AbreProgramaAutomacao()
{
    QString programa;
    QString nome;
    if (marca_ == u"COMPANY") nome = QStringLiteral("AutoVarnetoCompany");
    else if (marca_ == u"HOROUSTECH") nome = QStringLiteral("AutoVarnetoHorousTech");
    else if (marca_ == u"EZTECH") nome = QStringLiteral("AutoVarnetoEZ");
    else return;
    // Folder and executable share the name in nome, and one brand lives under a different root
    // folder.
    programa = (marca_ == u"HOROUSTECH" ? QStringLiteral("C:\\Varneto.Net\\") : QStringLiteral("C:\\Varneto\\")) + nome +
               u'\\' + nome + QStringLiteral(".EXE");
    QString texto;
    for (;;) {
        kvt::process::start(programa);
        espera(2000);
        if (ComunicaAutomacaoVarnetoBD(QStringLiteral("AUTOMACAO ATIVADA"), QString())) {
            texto = nome + QStringLiteral(" Aberto e Respondendo normalmente");
            break;
        }
        if (MsgBox(QStringLiteral("Deseja tentar abrir programa de comunicação com o equipamento de Automação novamente?"),
                   kvt::ui::vbYesNo, QStringLiteral("Erro ao Abrir Progrma da Automação!")) != kvt::ui::vbYes) {
            texto = QStringLiteral("Usuário desistiu de abrir ") + nome;
            break;
        }
    }
    // Reached on both ways out of the loop, so a refusal by the user is audited as well as a
    // successful start.
    GravaAuditoria(1, formulario_, 26, texto);
}

}  // namespace kvt::pos

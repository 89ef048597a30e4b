#include "pos/fechamento_venda.h"

#include "pos/cancelamento_venda.h"
#include "pos/encerramento_ecf.h"
#include "pos/item_venda.h"
#include "pos/motor_venda.h"
#include "pos/pedido_nfce.h"
#include "pos/tef_venda.h"
#include "pos_services/lancamentos_venda.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "devices/bematech.h"
#include "devices/daruma.h"
#include "devices/elgin.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/mecaf_schalter.h"
#include "devices/tef_sim.h"
#include "fiscal/ecf_mecaf.h"
#include "fiscal/ecf_schalter.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "records/cCliente.h"
#include "records/cFechamentoPendente.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QHash>
#include <exception>

namespace kvt::pos {

namespace ps = kvt::pos_services;
using kvt::ui::MsgBox;

namespace {
const QString kIntegridade = QStringLiteral("Erro de Integridade");
const QString kIntegridadeX = QStringLiteral("Erro de Integridade!");
}  // namespace

bool FormaCheque(int forma) { return forma == 2 || forma == 3; }

ChequeFechamento ChequeDoFechamento(const FechamentoCupom& f)
{
    if (!FormaCheque(f.formaPagamento)) return {};
    return {f.numeroCheque.trimmed(), SomenteNumeros(RetiraFormatoTelefone(f.telefone))};
}

bool FormaTef(int forma) { return forma == 4 || (forma >= 6 && forma <= 15) || forma == 17; }

void CarregaFormasPagamento(QComboBox* lista)
{
    lista->clear();
    for (const auto& f : FormasPagamentoCupom()) lista->addItem(f.texto, f.codigo);
}

FechamentoVenda::FechamentoVenda(MotorVenda& motor, ItemVenda& item) : motor_(motor), item_(item) {}

Currency FechamentoVenda::TotalBruto() const
{
    const auto f = gConexao->ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Cupom_Fiscal"
                       " WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data = ?"
                       "   AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"),
        {gEmpresa, motor_.cfg.numeroEcf, motor_.cupom.numero, motor_.cupom.data});
    return f.toCurrency();
}

FechamentoVenda::Resultado FechamentoVenda::Fecha(FechamentoCupom& f)
{
    MotorVenda& m = motor_;
    const bool manual = m.pol().manual;
    valorCompra = ConverteValor(f.textoCompra);
    GravaAuditoria(1, m.pol().formulario, 23,
                   QStringLiteral("ECF fechado em:") + f.textoFormaPagamento + QStringLiteral(" Vlr.Recebido:") + f.textoRecebido);
    f.prefixoImpostos = m.cfg.exigeNcm ? item_.CalculaImpostos(m.cupom.numero, m.cupom.data) : QString();

    if (manual) {
        const QString estado = m.TestaConsistenciaCupom();
        if (estado == u"ECF SEM COMUNICACAO") {
            MsgBox(QStringLiteral("ECF sem comunicação!"), kvt::ui::vbCritical, QStringLiteral("ECF sem comunicação!"));
            return Resultado::Recusado;
        }
        if (estado.isEmpty()) return Resultado::SemCupom;
    }

    const bool cartao = m.cfg.tefNoFechamento && FormaTef(f.formaPagamento);
    // On a QUICK printer the TEF client itself pays and ends the coupon: the closing is marked
    // before it is asked, so a cut once the client has ended the coupon still books the sale.
    const bool marcaAntesDoTef = cartao && m.ecf.marca == MarcaEcf::Quick;
    if (marcaAntesDoTef) gravaMarcador(f, false);
    if (cartao && !SolicitaPagamentoTef(m, f)) {
        if (marcaAntesDoTef) cFechamentoPendente().Excluir(gEmpresa, m.cfg.numeroEcf);
        return Resultado::Recusado;
    }
    // The card of the reply is read before the print, so the marker holds it and a closing cut
    // after the print books the same card.
    const bool identificado = cartao && IdentificaCartaoTef(m, f);
    gravaMarcador(f, identificado);

    // The coupon is paid only once the printer has closed it.
    depoisImpressao = f;
    m.ecf.recusaFechamento.clear();
    if (!ImprimeEncerramentoCupomFiscal(m, f, &depoisImpressao)) {
        // The card approved for a coupon the printer did not close is undone, so another try
        // never charges the card twice.
        if (cartao) DesfazPagamentoTef(m);
        cFechamentoPendente().Excluir(gEmpresa, m.cfg.numeroEcf);
        CriaLogCupom(QStringLiteral("Erro cmd_ok2:Fechamento recusado pela ECF. Cupom=") + QString::number(m.cupom.numero) +
                     QStringLiteral(" - Nenhum pagamento gravado."));
        // What the printer refused, in the brand's words, comes first.
        const QString motivo = m.ecf.recusaFechamento.isEmpty() ? QString() : m.ecf.recusaFechamento + QStringLiteral("\n\n");
        MsgBox(motivo + QStringLiteral("A impressora fiscal não fechou o cupom.") + QStringLiteral("\n\n") +
                   QStringLiteral("O cupom continua aberto e nenhum pagamento foi gravado."),
               kvt::ui::vbInformation, QStringLiteral("Erro de Comunicação!"));
        return Resultado::NaoFechado;
    }
    ps::Avisos avisos;
    const int transacao = m.tef.transacaoAprovada;
    const bool escrito = escrevePagamento(f, identificado, avisos);
    // The card transaction is final once its sale's payment is in the database; otherwise it
    // stays pending with the marker and the next start settles both. The NFC-e screen's marker
    // stays until the hand-off that follows the closing (aposFechamento).
    if (escrito && transacao > 0) confirmaCartaoPago(transacao);
    m.tef.transacaoAprovada = 0;
    ps::MostraAvisos(avisos);
    return Resultado::Fechado;
}

bool FechamentoVenda::escrevePagamento(const FechamentoCupom& f, bool cartaoIdentificado, ps::Avisos& avisos)
{
    MotorVenda& m = motor_;
    kvt::db::Transacao t(*gConexao);
    // The card sale is booked once the coupon it paid is closed.
    if (cartaoIdentificado) {
        AtualizaTabelaCartaoCredito(m, f, &avisos);
        if (!m.pol().manual && f.cartaoCorreios && f.valorCartaoDesconto > Currency()) postaDescontoCorreios(f, avisos);
    }
    gravaPagamento(f, avisos);
    // The marker goes with the payment, unless a card's confirmation or the hand-off to KvtNet
    // is still to follow: then it stays, paid, until they are done.
    const bool segue = m.tef.transacaoAprovada > 0 || m.pol().tela == TipoTela::Nfce;
    const bool marcadorFora = kvt::db::EmPasso(*gConexao, [&] {
        cFechamentoPendente p;
        return segue ? p.AtualizaPago(gEmpresa, m.cfg.numeroEcf) : p.Excluir(gEmpresa, m.cfg.numeroEcf);
    });
    if (marcadorFora && t.Confirma()) return true;
    t.Cancela();
    // Nothing of the payment reached the database: the marker stays for the next start, and the
    // coupon keeps payment form 0.
    avisos.clear();
    avisos.push_back({QStringLiteral("Não foi possível alterar a forma de pagamento!"), kvt::ui::vbInformation, kIntegridade});
    return false;
}

// --- The marker of a closing ------------------------------------------------------------------

namespace {

QString codifica(const QList<std::pair<QString, QString>>& campos)
{
    QStringList linhas;
    for (const auto& [nome, valor] : campos)
        linhas << nome + u'=' + QString::fromLatin1(valor.toUtf8().toPercentEncoding());
    return linhas.join(u'\n');
}

QHash<QString, QString> decodifica(const QString& texto)
{
    QHash<QString, QString> campos;
    for (const QString& linha : texto.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype i = linha.indexOf(u'=');
        if (i > 0) campos.insert(linha.left(i), QString::fromUtf8(QByteArray::fromPercentEncoding(linha.mid(i + 1).toLatin1())));
    }
    return campos;
}

QString moeda(Currency v) { return v.toString(); }
Currency moeda(const QString& t) { return Currency::parse(t).value_or(Currency()); }

enum class CupomNaImpressora { Fechado, Aberto, Desconhecido };

// What the printer shows of the coupon: closed once its number is the last document and no
// coupon is open, open while it is still the open one.
CupomNaImpressora estadoNaImpressora(const MotorVenda& m, int numero, int* ultimo)
{
    namespace bema = kvt::devices::bematech;
    CupomImpressora c = LeCupomImpressora(m);
    // Paid and cut while its closing message printed: the printer ends it.
    // A printer that has not taken the whole payment refuses the end, and the coupon stays open.
    if (c.aberto && c.coo == numero) {
        bool terminado = false;
        try {
            if (m.ecf.marca == MarcaEcf::Bematech && c.fechamentoIniciado)
                terminado = bema::Bematech_FI_TerminaFechamentoCupom(QString()) == 1;
            if (m.ecf.marca == MarcaEcf::Schalter && c.fechamentoIniciado) {
                QString caixa = QStringLiteral("caixa");
                terminado = FimTransacaoSchalter(caixa) == 0;
            }
            if (m.ecf.marca == MarcaEcf::Mecaf && c.fechamentoIniciado)
                terminado = kvt::devices::mecaf::FechaCupomFiscal(QStringLiteral("S000"), QString()) == 0;
            if (m.ecf.marca == MarcaEcf::Quick && c.fechamentoIniciado) terminado = EcfQuickEncerraDocumento(QString(), QString());
        } catch (const kvt::devices::LibraryMissing&) {
        }
        if (terminado) c = LeCupomImpressora(m);
    }
    if (ultimo) *ultimo = c.coo;
    if (c.coo < 0) return CupomNaImpressora::Desconhecido;
    if (c.aberto && c.coo == numero) return CupomNaImpressora::Aberto;
    if (!c.aberto && c.coo >= numero) return CupomNaImpressora::Fechado;
    return CupomNaImpressora::Desconhecido;
}

}  // namespace

CupomImpressora LeCupomImpressora(const MotorVenda& m)
{
    namespace bema = kvt::devices::bematech;
    namespace daruma = kvt::devices::daruma;
    CupomImpressora c;
    try {
        switch (m.ecf.marca) {
        case MarcaEcf::Bematech: {
            QString n(6, u' '), itens(4, u' ');
            int flags = 0;
            if (bema::Bematech_FI_NumeroCupom(n) != 1 || bema::Bematech_FI_FlagsFiscais(flags) != 1) break;
            c.coo = n.trimmed().toInt();
            c.aberto = (flags & bema::Flag_CupomAberto) != 0;
            c.fechamentoIniciado = (flags & bema::Flag_FechamentoIniciado) != 0;
            if (bema::Bematech_FI_UltimoItemVendido(itens) == 1) c.itens = itens.trimmed().toInt();
            break;
        }
        case MarcaEcf::Elgin: {
            QString n(6, u' ');
            int flags = 0;
            if (kvt::devices::elgin::Elgin_NumeroCupom(n) != 1 || kvt::devices::elgin::Elgin_FlagsFiscais(flags) != 1) break;
            c.coo = n.trimmed().toInt();
            c.aberto = (flags & bema::Flag_CupomAberto) != 0;
            break;
        }
        case MarcaEcf::Daruma:
        case MarcaEcf::DarumaFW: {
            QString n(6, u' '), st(1, u' '), itens(4, u' ');
            if (daruma::Daruma_FI_NumeroCupom(n) != 1 || daruma::Daruma_FI_StatusCupomFiscal(st) != 1) break;
            c.coo = n.trimmed().toInt();
            c.aberto = st.trimmed() == u"1";
            if (daruma::Daruma_FI_UltimoItemVendido(itens) == 1) c.itens = itens.trimmed().toInt();
            break;
        }
        case MarcaEcf::Mecaf: {
            // Status bit 2: a coupon is open; bit 1: its closing has begun. The counters' reply
            // holds the COO at 12 to 17.
            namespace mecaf = kvt::devices::mecaf;
            QString status(40, u' ');
            if (mecaf::TransStatus(0, status) != 0) break;
            int codigo = mecaf::TransTotCont();
            const QString contadores = RetornoMecaf(codigo);
            if (codigo != 0) break;
            bool ok = false;
            const int coo = contadores.mid(11, 6).toInt(&ok);
            if (!ok) break;
            c.coo = coo;
            c.aberto = BitDoStatusMecaf(status, 2);
            c.fechamentoIniciado = BitDoStatusMecaf(status, 1);
            break;
        }
        case MarcaEcf::Schalter: {
            // The state: "A" in sale, "Z" a coupon opened, "{" in its payment. The coupon status
            // holds the open coupon's number, or else the next coupon's.
            CupomSchalter s;
            if (!LeCupomSchalter(s)) break;
            c.aberto = s.aberto();
            c.coo = c.aberto ? s.numero : s.numero - 1;
            c.fechamentoIniciado = s.estado == '{';
            break;
        }
        case MarcaEcf::Quick: {
            // The fiscal state: 2 a coupon in its sale, 4 in its payment, 8 paid and awaiting its
            // end; the COO is the open coupon's while one is open.
            const QString n = EcfQuickLeRegistrador(QStringLiteral("COO"), QStringLiteral("Long"), 5).trimmed();
            const QString estado = EcfQuickLeRegistrador(QStringLiteral("EstadoFiscal"), QStringLiteral("Long"), 5).trimmed();
            if (n.isEmpty() || estado.isEmpty()) break;
            c.coo = n.toInt();
            c.aberto = estado == u"2" || estado == u"4" || estado == u"8";
            c.fechamentoIniciado = estado == u"8";
            if (estado == u"2") {
                const QString total = EcfQuickLeRegistrador(QStringLiteral("TotalDocLiquido"), QStringLiteral("Monetario"), 6);
                if (!total.trimmed().isEmpty()) c.totalAberto = ConverteValor(total);
            }
            break;
        }
        default: break;
        }
    } catch (const kvt::devices::LibraryMissing&) {
        // A printer whose library is not there tells nothing.
        return CupomImpressora{};
    }
    return c;
}

void FechamentoVenda::gravaMarcador(const FechamentoCupom& f, bool cartaoIdentificado)
{
    MotorVenda& m = motor_;
    const EstadoTef& t = m.tef;
    cFechamentoPendente p;
    p.Empresa = gEmpresa;
    p.CodigoEcf = m.cfg.numeroEcf;
    p.NumeroCupom = m.cupom.numero;
    p.Data = m.cupom.data;
    p.FormaPagamento = f.formaPagamento;
    p.ValorRecebido = ConverteValor(f.textoRecebido);
    p.TransacaoTef = t.transacaoAprovada;
    p.DataDigitacao = kvt::clock::today();
    p.HoraDigitacao = kvt::clock::time();
    p.Etapa = cFechamentoPendente::kAImprimir;
    p.Dados = codifica({
        {QStringLiteral("textoFormaPagamento"), f.textoFormaPagamento},
        {QStringLiteral("textoRecebido"), f.textoRecebido},
        {QStringLiteral("textoDesconto"), f.textoDesconto},
        {QStringLiteral("textoCompra"), f.textoCompra},
        {QStringLiteral("numeroCheque"), f.numeroCheque},
        {QStringLiteral("telefone"), f.telefone},
        {QStringLiteral("cpf"), f.cpf},
        {QStringLiteral("nomeCliente"), f.nomeCliente},
        {QStringLiteral("observacao"), f.observacao},
        {QStringLiteral("observacao2"), f.observacao2},
        {QStringLiteral("numeroNotaAbastecimento"), f.numeroNotaAbastecimento},
        {QStringLiteral("placaLetra"), f.placaLetra},
        {QStringLiteral("placaNumero"), QString::number(f.placaNumero)},
        {QStringLiteral("kilometragemVeiculo"), QString::number(f.kilometragemVeiculo)},
        {QStringLiteral("codigoConveniado"), QString::number(f.codigoConveniado)},
        {QStringLiteral("codigoCliente"), QString::number(f.codigoCliente)},
        {QStringLiteral("valorCartaoDesconto"), moeda(f.valorCartaoDesconto)},
        {QStringLiteral("cartaoCorreios"), f.cartaoCorreios ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("cartaoIdentificado"), cartaoIdentificado ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("codigoCartao"), QString::number(t.codigoCartao)},
        {QStringLiteral("nomeCartao"), t.nomeCartao},
        {QStringLiteral("taxaCartao"), moeda(t.taxaCartao)},
        {QStringLiteral("diasVencimentoCartao"), QString::number(t.diasVencimentoCartao)},
        {QStringLiteral("valorVenda"), moeda(t.valorVenda)},
        {QStringLiteral("vencimento"), t.vencimento},
        {QStringLiteral("autorizacao"), t.autorizacao},
        {QStringLiteral("nsu"), t.nsu},
        {QStringLiteral("operador"), QString::number(m.operador.codigo)},
        {QStringLiteral("usuario"), QString::number(gUsuario)},
        {QStringLiteral("tipoMovimento"), QString::number(m.tipoMovimento)},
        {QStringLiteral("periodoVenda"), QString::number(m.periodoVenda)},
        {QStringLiteral("valorCompra"), moeda(valorCompra)},
    });
    if (!p.Grava())
        CriaLogCupom(QStringLiteral("Erro cmd_ok2:Marcador do fechamento não gravado. Cupom=") + QString::number(m.cupom.numero));
}

void FechamentoVenda::RecuperaFechamentoPendente()
{
    MotorVenda& m = motor_;
    cFechamentoPendente p;
    if (!p.LocalizarCodigo(gEmpresa, m.cfg.numeroEcf)) return;
    const int numero = int(p.NumeroCupom);
    if (p.Etapa == cFechamentoPendente::kACancelar) {
        // A coupon left open, cut once the start had it cancelled on the printer: its records follow
        // now. While the printer still holds it the start cancels it as it cancels any left open.
        const CupomImpressora c = LeCupomImpressora(m);
        if (c.coo < 0 || (c.aberto && c.coo == numero)) return;
        CancelaCupomCanceladoNaImpressora(m, numero, true);
        CriaLogCupom(QStringLiteral("Cancelamento pendente concluído. Cupom=") + QString::number(numero));
        GravaAuditoria(1, m.pol().formulario, 25, QStringLiteral("Cancelado na carga o ECF:") + QString::number(numero));
        return;
    }
    // The closing as the screen had it when it marked it.
    const QHash<QString, QString> d = decodifica(p.Dados);
    auto texto = [&d](const char* nome) { return d.value(QString::fromLatin1(nome)); };
    auto inteiro = [&d](const char* nome) { return d.value(QString::fromLatin1(nome)).toInt(); };
    FechamentoCupom f;
    f.formaPagamento = p.FormaPagamento;
    f.numeroCheque = texto("numeroCheque");
    f.telefone = texto("telefone");
    if (p.Etapa == cFechamentoPendente::kPago) {
        // Cut after its payment went in: only what follows the payment is still due.
        CriaLogCupom(QStringLiteral("Fechamento pendente: pagamento gravado, concluindo. Cupom=") + QString::number(numero) +
                     QStringLiteral(" Transacao=") + QString::number(p.TransacaoTef));
        concluiPago(p.TransacaoTef, numero, p.Data, ChequeDoFechamento(f));
        return;
    }
    f.textoFormaPagamento = texto("textoFormaPagamento");
    f.textoRecebido = texto("textoRecebido");
    f.textoDesconto = texto("textoDesconto");
    f.textoCompra = texto("textoCompra");
    f.cpf = texto("cpf");
    f.nomeCliente = texto("nomeCliente");
    f.observacao = texto("observacao");
    f.observacao2 = texto("observacao2");
    f.numeroNotaAbastecimento = texto("numeroNotaAbastecimento");
    f.placaLetra = texto("placaLetra");
    f.placaNumero = inteiro("placaNumero");
    f.kilometragemVeiculo = inteiro("kilometragemVeiculo");
    f.codigoConveniado = inteiro("codigoConveniado");
    f.codigoCliente = inteiro("codigoCliente");
    f.valorCartaoDesconto = moeda(texto("valorCartaoDesconto"));
    f.cartaoCorreios = inteiro("cartaoCorreios") != 0;
    bool identificado = inteiro("cartaoIdentificado") != 0;
    // A Schalter coupon cut inside its payment: the printer takes what the closing still had to
    // pay; the lines the closing sent after its payment died with it in the library's buffer, so
    // the message, a cheque's authentication and the end follow as the closing makes them.
    if (m.ecf.marca == MarcaEcf::Schalter && PagaRestanteSchalter(numero, p.FormaPagamento, p.ValorRecebido))
        TerminaCupomSchalter(m, f, numero, p.Etapa != cFechamentoPendente::kAutenticado);
    // A Mecaf coupon cut after its payment began is ended with the closing's own message.
    if (m.ecf.marca == MarcaEcf::Mecaf) {
        const CupomImpressora c = LeCupomImpressora(m);
        if (c.aberto && c.fechamentoIniciado && c.coo == numero) TerminaCupomMecaf(m, f);
    }
    int ultimo = -1;
    const CupomNaImpressora estado = estadoNaImpressora(m, numero, &ultimo);
    const QString cupomTexto = QStringLiteral(" Cupom=") + QString::number(numero) + QStringLiteral(" Transacao=") +
                               QString::number(p.TransacaoTef) + QStringLiteral(" ECF.COO=") + QString::number(ultimo);
    if (estado == CupomNaImpressora::Desconhecido) {
        // Settled at a start when the printer tells; its card stays pending meanwhile.
        CriaLogCupom(QStringLiteral("Fechamento pendente: estado da ECF desconhecido.") + cupomTexto);
        return;
    }
    if (estado == CupomNaImpressora::Aberto) {
        // The printer never closed the coupon: nothing was paid, the card is undone.
        if (p.TransacaoTef > 0) {
            m.tef.transacaoAprovada = int(p.TransacaoTef);
            DesfazPagamentoTef(m);
        }
        p.Excluir(gEmpresa, m.cfg.numeroEcf);
        CriaLogCupom(QStringLiteral("Fechamento pendente: cupom aberto na ECF, cartão desfeito.") + cupomTexto);
        GravaAuditoria(1, m.pol().formulario, 23, QStringLiteral("Fechamento pendente desfeito. ECF:") + QString::number(numero));
        return;
    }

    // Closed on the printer: the payment is written as the closing would have written it. The
    // screen's state of the coupon as the closing had it; the session's own is put back after.
    const CupomAtual cupomAntes = m.cupom;
    const EstadoTef tefAntes = m.tef;
    const int operadorAntes = m.operador.codigo, usuarioAntes = gUsuario;
    const int tipoAntes = m.tipoMovimento, periodoAntes = m.periodoVenda;
    const Currency compraAntes = valorCompra;
    m.cupom.numero = numero;
    m.cupom.data = p.Data;
    EstadoTef& t = m.tef;
    t.codigoCartao = inteiro("codigoCartao");
    t.nomeCartao = texto("nomeCartao");
    t.taxaCartao = moeda(texto("taxaCartao"));
    t.diasVencimentoCartao = inteiro("diasVencimentoCartao");
    t.valorVenda = moeda(texto("valorVenda"));
    t.vencimento = texto("vencimento");
    t.autorizacao = texto("autorizacao");
    t.nsu = texto("nsu");
    t.transacaoAprovada = int(p.TransacaoTef);
    m.operador.codigo = inteiro("operador");
    gUsuario = inteiro("usuario");
    m.tipoMovimento = inteiro("tipoMovimento");
    m.periodoVenda = inteiro("periodoVenda");
    valorCompra = moeda(texto("valorCompra"));
    qint64 transacao = p.TransacaoTef;
    if (transacao == 0 && FormaTef(f.formaPagamento)) {
        // Marked before the TEF client was asked (it ends a QUICK coupon itself): the transaction
        // is the one the client holds pending for this coupon, and its card is read from its reply.
        const kvt::devices::cTef::Pendencia pendente = kvt::devices::cTef().TransacaoPendente();
        if (pendente.transacao > 0 && pendente.cupom == numero) {
            transacao = pendente.transacao;
            t.transacaoAprovada = pendente.transacao;
            gIdentificacaoTef = pendente.transacao;
            t.valorVenda = ConverteValor(f.textoCompra);
            identificado = IdentificaCartaoTef(m, f);
        }
    }

    ps::Avisos avisos;
    bool escrito = false;
    cMovimentoCupomFiscal& linha = m.linha();
    const int ordem = linha.BuscaProximaOrdem(gEmpresa, m.cfg.numeroEcf, numero, p.Data) - 1;
    if (ordem > 0 && linha.LocalizarCodigo(gEmpresa, m.cfg.numeroEcf, numero, p.Data, ordem)) {
        escrito = escrevePagamento(f, identificado, avisos);
        // The card's confirmation and the hand-off to KvtNet follow the payment: the cut came before them.
        if (escrito) concluiPago(transacao, numero, p.Data, ChequeDoFechamento(f));
    } else {
        // A coupon without lines has no payment to write; its card is not this sale's.
        if (transacao > 0) DesfazPagamentoTef(m);
        escrito = p.Excluir(gEmpresa, m.cfg.numeroEcf);
    }
    CriaLogCupom(QStringLiteral("Fechamento pendente: cupom fechado na ECF, pagamento ") +
                 (escrito ? QStringLiteral("gravado.") : QStringLiteral("não gravado.")) + cupomTexto);
    GravaAuditoria(1, m.pol().formulario, 23, QStringLiteral("Fechamento pendente recuperado. ECF:") + QString::number(numero));

    m.cupom = cupomAntes;
    m.tef = tefAntes;
    m.tef.transacaoAprovada = 0;
    m.operador.codigo = operadorAntes;
    gUsuario = usuarioAntes;
    m.tipoMovimento = tipoAntes;
    m.periodoVenda = periodoAntes;
    valorCompra = compraAntes;
    ps::MostraAvisos(avisos);
}

void FechamentoVenda::PagaCupomFechadoNaCarga(int numero)
{
    MotorVenda& m = motor_;
    if (numero <= 0) return;
    const QDate data = DataUltimoCupomDoNumero(m, numero);
    cMovimentoCupomFiscal& linha = m.linha();
    if (!data.isValid() || !linha.LocalizarCupom(gEmpresa, m.cfg.numeroEcf, numero, data)) return;
    if (linha.CupomCancelado || linha.FormaPagamento != 0) return;
    const int ordem = linha.BuscaProximaOrdem(gEmpresa, m.cfg.numeroEcf, numero, data) - 1;
    if (ordem <= 0 || !linha.LocalizarCodigo(gEmpresa, m.cfg.numeroEcf, numero, data, ordem)) return;

    // The screen's state of the coupon as the printer closed it; the session's own is put back after.
    const CupomAtual cupomAntes = m.cupom;
    const int operadorAntes = m.operador.codigo;
    const Currency compraAntes = valorCompra;
    m.cupom.numero = numero;
    m.cupom.data = data;
    m.operador.codigo = linha.Operador;
    valorCompra = TotalBruto();
    FechamentoCupom f;
    f.formaPagamento = 1;
    f.textoRecebido = Format(valorCompra, QStringLiteral("#,##0.00"));
    f.codigoCliente = linha.CodigoCliente;
    f.numeroCheque = linha.NumeroCheque;
    f.telefone = linha.Telefone;
    f.nomeCliente = linha.Nome;
    f.cpf = linha.CPFCNPJ;
    f.codigoConveniado = linha.CodigoConveniado;
    ps::Avisos avisos;
    gravaPagamento(f, avisos);
    CriaLogCupom(QStringLiteral("Cupom fechado automaticamente na carga: pagamento em dinheiro gravado. Cupom=") +
                 QString::number(numero));
    m.cupom = cupomAntes;
    m.operador.codigo = operadorAntes;
    valorCompra = compraAntes;
    ps::MostraAvisos(avisos);
}

void FechamentoVenda::concluiPago(qint64 transacaoTef, int numeroCupom, const QDate& data, const ChequeFechamento& cheque)
{
    MotorVenda& m = motor_;
    if (transacaoTef > 0) confirmaCartaoPago(transacaoTef);
    if (m.pol().tela == TipoTela::Nfce)
        EnviaDadosParaNFCe(m, numeroCupom, data, cheque);
    else if (transacaoTef <= 0)
        cFechamentoPendente().Excluir(gEmpresa, m.cfg.numeroEcf);
}

bool FechamentoVenda::confirmaCartaoPago(qint64 transacaoTef)
{
    MotorVenda& m = motor_;
    m.tef.transacaoAprovada = int(transacaoTef);
    if (!ConfirmaPagamentoTef(m)) return false;
    // The NFC-e screen's marker waits for the hand-off; any other has nothing left to do.
    cFechamentoPendente p;
    return m.pol().tela == TipoTela::Nfce ? p.AtualizaTransacaoConfirmada(gEmpresa, m.cfg.numeroEcf, transacaoTef)
                                          : p.Excluir(gEmpresa, m.cfg.numeroEcf);
}

void FechamentoVenda::postaDescontoCorreios(const FechamentoCupom& f, ps::Avisos& avisos)
{
    MotorVenda& m = motor_;
    ps::LancamentoCaixa l;
    l.data = m.cupom.data;
    l.periodo = m.periodoVenda;
    l.desconto = true;
    l.tipo = QStringLiteral("DescontoCartaoCorreios");
    l.valor = f.valorCartaoDesconto;
    l.complementoCaixa = QStringLiteral("Cartão Desconto Correios");
    l.linha = &m.linha();
    if (kvt::db::EmPasso(*gConexao, [&] { return ps::IncluiMovimentoCaixa(m.contextoPostagens(), l, &avisos) > 0; })) return;
    CriaLogCupom(QStringLiteral("Erro cmd_DescontoCorreio_Click:Desconto Cartao Correios não integrada no caixa."));
    avisos.push_back({QStringLiteral("Não foi possível integrar Desconto Cartão Correios no caixa!"), kvt::ui::vbInformation,
                      kIntegridadeX});
}

void FechamentoVenda::gravaPagamento(const FechamentoCupom& f, ps::Avisos& avisos)
{
    MotorVenda& m = motor_;
    const PoliticaVenda& pol = m.pol();
    const bool manual = pol.manual;
    const int ecf = m.cfg.numeroEcf, numero = m.cupom.numero;
    const QDate data = m.cupom.data;
    const Currency recebido = ConverteValor(f.textoRecebido);
    const Currency desconto = ConverteValor(f.textoDesconto);
    const Currency bruto = TotalBruto();
    const ps::ContextoVenda ctx = m.contextoPostagens();

    cMovimentoCupomFiscal& l = m.linha();
    l.FormaPagamento = f.formaPagamento;
    l.ValorRecebido = recebido;
    l.Operador = m.operador.codigo;
    l.CodigoCliente = f.codigoCliente;
    if (pol.tela == TipoTela::Automacao) {
        l.Telefone = SomenteNumeros(RetiraFormatoTelefone(f.telefone));
        // A cheque keeps its number, as the tape prints it; any other payment the number of the
        // customer's paper fuelling note.
        const qint64 nota = SomenteNumeros(f.numeroNotaAbastecimento).toLongLong();
        l.NumeroCheque = FormaCheque(f.formaPagamento) ? ChequeDoFechamento(f).numero
                         : nota > 0                   ? QString::number(nota)
                                                      : QStringLiteral("0");
    } else if (manual) {
        l.NumeroCheque = f.numeroCheque;
        l.Telefone = SomenteNumeros(RetiraFormatoTelefone(f.telefone));
        l.CodigoConveniado = f.codigoConveniado;
        l.Nome = f.nomeCliente;
        l.CPFCNPJ = f.cpf;
    }

    auto aviso = [&avisos](const QString& texto, const QString& titulo, int estilo = kvt::ui::vbInformation) {
        avisos.push_back({texto, estilo, titulo});
    };
    kvt::db::Transacao t(*gConexao);
    // One step of the closing: its failure undoes its own work only.
    auto passo = [](const std::function<bool()>& corpo) { return kvt::db::EmPasso(*gConexao, corpo); };

    const bool pago = passo([&] { return l.AlterarFormaPagamento(gEmpresa, ecf, numero, data, pol.camposPagamento); });
    if (!pago) {
        // The printer has closed the coupon: the failure stays in the ECF log beside the message.
        CriaLogCupom(QStringLiteral("Erro cmd_ok2:Forma de pagamento não gravada. Cupom=%1 Data=%2 Forma=%3")
                         .arg(numero)
                         .arg(Format(data, QStringLiteral("dd/mm/yyyy")))
                         .arg(f.formaPagamento));
        aviso(QStringLiteral("Não foi possível alterar a forma de pagamento!"), kIntegridade);
    }

    if (pago && recebido.isZero() && valorCompra.isZero()) {
        l.CupomCancelado = true;
        if (!passo([&] { return l.CancelarCupom(gEmpresa, ecf, numero, data); }))
            aviso(QStringLiteral("Não foi possível alterar cupom para cancelado!"), kIntegridade);
    }
    // The typed-items screen spreads the discount even when the payment was not written.
    if ((pago || manual) && desconto > Currency()) {
        if (!passo([&] { return l.AlterarDesconto(gEmpresa, ecf, numero, data, bruto, desconto); })) {
            aviso(QStringLiteral("Não foi possível alterar o desconto do cupom!"), kIntegridade);
        } else {
            cMovimentoCupomFiscalItem item;
            if (!passo([&] { return item.AlterarDesconto(gEmpresa, ecf, numero, data, bruto, desconto); }))
                aviso(QStringLiteral("Não foi possível alterar o desconto no item de cupom!"), kIntegridade);
        }
    }

    if (pago && !manual) {
        // Cash and at-sight cheques into the forecourt ledger, when the station posts them.
        auto caixa = [&](const QString& nome, Currency valor) {
            cIntegracaoCaixa integracao;
            if (!integracao.LocalizarCodigo(gEmpresa, nome)) {
                CriaLogCupom(QStringLiteral("Erro cmd_ok2:Integração de caixa inexistente. ") + nome);
                aviso(QStringLiteral("Não será possível integrar com o caixa!"), kIntegridade);
                return;
            }
            ps::LancamentoCaixa lc;
            lc.data = l.Data;
            lc.periodo = l.Periodo.trimmed().toInt();
            lc.tipo = nome;
            lc.valor = valor;
            lc.complementoCaixa = QStringLiteral("CF:") + QString::number(l.NumeroCupom);
            lc.numeroCheque = f.numeroCheque;
            lc.linha = &l;
            if (!passo([&] { return ps::IncluiMovimentoCaixa(ctx, lc, &avisos) > 0; })) {
                CriaLogCupom(QStringLiteral("Erro cmd_ok2:Não integrada no caixa. ") + nome);
                aviso(QStringLiteral("Não foi possível integrar no caixa!"), kIntegridadeX);
            }
        };
        // The change goes back to the customer: the ledger keeps what the sale brought in.
        if (f.formaPagamento == 1 && m.cfg.geraCaixaDinheiro)
            caixa(QStringLiteral("DINHEIRO"), recebido > valorCompra ? valorCompra : recebido);
        // An at-sight cheque pays the purchase: the coupon's total less its discount.
        if (f.formaPagamento == 2 && m.cfg.geraCaixaChequeVista) caixa(QStringLiteral("CHEQUE A VISTA"), valorCompra);
        if (f.formaPagamento == 5) {
            ps::NotasCupom n;
            n.codigoCliente = f.codigoCliente;
            n.numeroCupom = numero;
            n.dataCupom = data;
            // The plate and odometer of the plate dialog go into every note of the coupon.
            n.placa = f.placaLetra;
            n.numeroPlaca = f.placaNumero;
            n.kilometragem = f.kilometragemVeiculo;
            ItemVenda& item = item_;
            n.desconto = [&item](int cliente, int produto, Currency preco) {
                return item.DescontoPersonalizado(cliente, produto, preco);
            };
            passo([&] { return ps::IncluiNotaAbastecimento(ctx, n, &avisos) >= 0; });
        }
    }

    if (manual && f.codigoCliente > 0 && f.formaPagamento == 5 &&
        (!f.placaLetra.trimmed().isEmpty() || f.placaNumero > 0 || f.kilometragemVeiculo > 0)) {
        // The plate and odometer typed in the plate dialog go into the coupon's notes.
        const auto notas = gConexao->AbreRecordset(
            QStringLiteral(R"(SELECT DISTINCT [Codigo do Cliente], [Data do Abastecimento], [Numero da Nota], Periodo
  FROM Movimento_Nota_Abastecimento
 WHERE Empresa = ? AND [Numero do Cupom] = ? AND [Codigo do Cliente] = ? AND [Data do Abastecimento] = ?
   AND [Codigo da Ecf] = ?)"),
            {gEmpresa, numero, f.codigoCliente, data, ctx.codigoEcf});
        for (int r = 0; r < notas.count(); ++r) {
            cMovimentoNotaAbastecimento nota;
            nota.Placa = f.placaLetra;
            nota.Referencia = QString::number(f.placaNumero);
            nota.Kilometragem = Currency(f.kilometragemVeiculo);
            if (!passo([&] {
                    return nota.AlterarKilometragem(gEmpresa, notas.at(r, 0).toInt(), notas.at(r, 1).toDate(),
                                                    notas.at(r, 2).toInt64(), notas.at(r, 3).toString());
                }))
                aviso(QStringLiteral("Não foi possível alterar KM da nota de abastecimento!"), kIntegridade,
                      kvt::ui::vbCritical);
        }
    }

    if (manual && f.codigoCliente > 0 && f.formaPagamento != 5 && m.cfg.opcoesSistema.mid(8, 1) == u"S") {
        // A customer's coupon not paid by note loses the notes its items wrote, unless the customer
        // keeps them under the special-discount rule.
        cCliente cliente;
        const bool achado = cliente.LocalizarCodigo(f.codigoCliente);
        const bool mantem = m.cfg.descontoEspecialCliente && achado && cliente.BloqueiaDesconto;
        // A customer without credit control had no notes written: there is nothing to take back.
        if (!mantem && achado && cliente.ControlaLimite) {
            cMovimentoCupomFiscal linha;
            int ordem = 0;
            while (linha.LocalizarProximoItem(gEmpresa, ecf, numero, data, ordem)) {
                ordem = linha.Ordem;
                if (linha.CupomCancelado || linha.ItemCancelado) continue;
                passo([&] { return ps::ExcluiNotaAbastecimento(ctx, linha, &avisos); });
            }
        }
    }

    if (!t.Confirma()) {
        // Nothing of the payment reached the database: the coupon keeps payment form 0, which the
        // repair of coupons without payment form finds.
        avisos.clear();
        aviso(QStringLiteral("Não foi possível alterar a forma de pagamento!"), kIntegridade);
    }
}

}  // namespace kvt::pos

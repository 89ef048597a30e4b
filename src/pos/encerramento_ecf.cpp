// The closing print of the three sale screens: each brand's sequence of start of closing, payment
// and end of closing with its closing message, and the customer copy of a credit-note sale. The
// printer's answers are kept as the screen's last return code and every step is sent whatever the
// previous one answered; whether the coupon ended closed on the printer is the routine's answer.

#include "pos/encerramento_ecf.h"

#include "pos/mensagem_encerramento.h"
#include "pos/motor_venda.h"
#include "pos/texto_cupom.h"

#include "devices/bematech.h"
#include "devices/daruma.h"
#include "devices/elgin.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/cupom_complementar_arquivo.h"
#include "fiscal/ecf_mecaf.h"
#include "fiscal/ecf_schalter.h"
#include "fiscal/kvt_ecf_compartilhada.h"
#include "fiscal/kvt_ecf_quick.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCliente.h"
#include "records/cFechamentoPendente.h"
#include "records/cParametro.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace kvt::pos {

using namespace kvt::devices::bematech;
using namespace kvt::devices::daruma;
using namespace kvt::devices::elgin;
using kvt::ui::MsgBox;

// --- Amount and payment texts --------------------------------------------------------------------

QString ValorEcf14(Currency valor) { return kvt::fiscal::ValorBematech(valor); }

QString ValorEcfVirgula(Currency valor)
{
    const QString t = Format(valor, QStringLiteral("00000000000.00"));
    return t.mid(0, 11) + u',' + t.mid(12, 2);
}

// Twelve integer digits here, one more than the comma form, and the separator stays as Format
// writes it: 15 characters in all.
QString ValorEcfDaruma(Currency valor) { return Format(valor, QStringLiteral("000000000000.00")); }

// The BEMATECH and DARUMA names are blank-filled to 16 characters and must keep that width; the
// QUICK and ELGIN names go unpadded. For those two, forms 2 and 3 share one cheque name, and each
// form without a case of its own is paid as a credit card.
QString TextoFormaPagamento(DescricaoPagamento tabela, int forma)
{
    switch (tabela) {
    case DescricaoPagamento::Quick:
    case DescricaoPagamento::Elgin:
        switch (forma) {
        case 1: return QStringLiteral("Dinheiro");
        case 2:
        case 3: return QStringLiteral("Cheque");
        case 5: return QStringLiteral("Nota Vinculada");
        default: return QStringLiteral("Cartao Credito");
        }
    case DescricaoPagamento::BematechAutomacao:
    case DescricaoPagamento::BematechManualDaruma:
        switch (forma) {
        case 1: return kvt::fiscal::FormaDinheiroBematech();
        case 2: return QStringLiteral("Ch. A Vista     ");
        case 3: return QStringLiteral("Ch. Pre-Datado  ");
        case 4: return QStringLiteral("Cartao Credito  ");
        case 5: return QStringLiteral("Nota Vinculada  ");
        case 6: return QStringLiteral("Cartao TecBan   ");
        case 7: return QStringLiteral("Cheque TecBan   ");
        // A form the printer has no name of its own for is paid under the printer's card forms,
        // never under an empty name the printer refuses (the coupon would stay open).
        case 16: return tabela == DescricaoPagamento::BematechAutomacao ? QStringLiteral("Cartao          ")
                                                                        : QStringLiteral("Cartao Credito  ");
        default: return QStringLiteral("TEF             ");
        }
    }
    return QString();
}

// At most 31 characters with a code of up to three digits: 12 of label, 3 of code, a blank and 15
// of name. That fits the 32 columns left after the cheque text, from 49 to 80. Code 7 and Maria
// give "Funcionario:007 Maria".
QString TextoFuncionario(int codigo, const QString& nome)
{
    return QStringLiteral("Funcionario:") + Format(codigo, QStringLiteral("000")) + u' ' + nome.left(15);
}

// With a cheque the text is built on 80 columns, and largura counts only for the text that carries
// the employee alone.
QString TextoAdicionalPagamento(bool cheque, const QString& numeroCheque, const QString& telefone,
                                const QString& funcionario, int largura)
{
    if (cheque) {
        auto texto = [&](const QString& fone) {
            return QStringLiteral("Cheque Numero:") + numeroCheque + QStringLiteral("  -  Telefone:") + fone;
        };
        // The cheque text has 48 columns before the employee's: a phone that would lose its end
        // there (11 digits behind a 6-digit cheque) goes in digits only, whole.
        QString c = texto(telefone);
        // The two labels take 28 characters. A 6-digit cheque with the phone (11) 98765-4321 makes
        // 28 + 6 + 15 = 49, one too many; with the digits alone it makes 45 and fits.
        if (c.size() > 48) c = texto(SomenteNumeros(telefone));
        return EscreveNaColuna(EscreveNaColuna(QString(80, u' '), 1, c, 48), 49, funcionario, 80);
    }
    return EscreveNaColuna(QString(largura, u' '), 1, funcionario, largura);
}

// The pause grows by one second for each 48 characters of message, so 96 characters wait 2000 ms.
// The division is done in whole numbers, with the remainder deciding the rounding.
qint64 EsperaMensagemMecaf(int comprimento)
{
    // L × 1000 ÷ 48 milliseconds; a half goes to the even neighbour.
    const qint64 n = qint64(comprimento) * 1000;
    qint64 q = n / 48;
    const qint64 resto = n % 48;
    // A remainder of 24 is the exact half. Length 3 gives 62.5 and stays at the even 62; length 9
    // gives 187.5 and goes up to 188.
    if (resto * 2 > 48 || (resto * 2 == 48 && q % 2 != 0)) ++q;
    return q;
}

// --- The closing ---------------------------------------------------------------------------------

QString CodigoPagamentoSchalter(int forma)
{
    // Indexed by form minus 1, and the codes do not follow the order of the forms: form 2 takes 04
    // and form 3 takes 02. A form outside 1 to 5, zero included, never reaches the table and gets
    // 06.
    static const char* const kCodigos[] = {"01", "04", "02", "06", "05"};
    // Forms 6 to 17 are card payments: the card register.
    return QString::fromLatin1(forma >= 1 && forma <= 5 ? kCodigos[forma - 1] : "06");
}

// Cents without a separator and without zero filling: 12.50 becomes 1250 and 0.05 becomes 005. The
// last three characters are the separator and the two decimals, so the format must keep exactly
// two decimals.
QString ValorSchalter(Currency valor)
{
    const QString t = Format(valor, QStringLiteral("#########0.00"));
    return t.left(t.size() - 3) + t.right(2);
}

// Completes the payment of a coupon that may already be partly paid, going by what the printer
// itself reports. True means the printer shows this very coupon paid in full; a missing library,
// an unreadable state or another coupon's number gives false.
bool PagaRestanteSchalter(int numero, int forma, Currency recebido)
{
    try {
        CupomSchalter c;
        // Nothing may be paid unless the printer is in the expected state with the same coupon
        // number, or the amount would fall on another coupon.
        if (!LeCupomSchalter(c) || c.estado != '{' || c.numero != numero) return false;
        // Already covered, so paying again would register the money twice.
        if (c.pago >= c.subtotal) return true;
        // Aims at the received amount but never at less than the subtotal. With subtotal 50, paid
        // 20 and received 60 it sends 40; with received 40 the first difference is 20 and the
        // second is 30, so it sends 30.
        const Currency falta = std::max(recebido - c.pago, c.subtotal - c.pago);
        if (PagamentoSchalter(0, CodigoPagamentoSchalter(forma), ValorSchalter(falta), 0) != 0) return false;
        // The accepted payment is not taken as proof: the coupon is read again, and its number and
        // totals must agree.
        return LeCupomSchalter(c) && c.numero == numero && c.pago >= c.subtotal;
    } catch (const kvt::devices::LibraryMissing&) {
        return false;
    }
}

namespace {

// The number a text begins with (blanks skipped), as the system reads a combo's text.
int numeroDoTexto(const QString& t)
{
    // Only leading blanks are skipped; the first other character ends the number. "5 - Nota" gives
    // 5, and a text with no leading digit gives 0.
    QString d;
    for (const QChar ch : t) {
        if (ch == u' ' && d.isEmpty()) continue;
        if (!ch.isDigit()) break;
        d += ch;
    }
    // Nine digits always fit an int, so a long run of digits is cut instead of failing the
    // conversion.
    return d.left(9).toInt();
}

// A missing parameter and an empty one both come back as an empty text; existe is what tells them
// apart.
QString parametroTexto(const QString& nome, bool* existe = nullptr)
{
    cParametro p;
    const bool achou = p.LocalizarNome(1, nome);
    if (existe) *existe = achou;
    return achou ? QString(p.ValorTexto) : QString();
}

// The default holds only when the parameter does not exist; a stored false is returned as false.
bool parametroLogico(const QString& nome, bool padrao)
{
    cParametro p;
    return p.LocalizarNome(1, nome) ? bool(p.ValorLogico) : padrao;
}

// One closing of one coupon. The constructor turns the screen's texts into amounts once, and a
// method per brand then sends its steps, sharing the message, the payment refusal and the last
// return code. It keeps references to the engine and to the closing data, so both must outlive it.
// What must survive a second try, such as the discount already sent, lives in the engine's coupon
// and not here.
class Encerramento {
public:
    Encerramento(MotorVenda& m, const FechamentoCupom& f, FechamentoCupom* tela)
        : m_(m), f_(f), tela_(tela), manual_(m.pol().manual), nfce_(m.pol().semImpressoraItens)
    {
        D = ConverteValor(f.textoDesconto);
        R = ConverteValor(f.textoRecebido);
        P = ConverteValor(f.textoCompra);
        n = f.formaPagamento;
        // The form is known twice: n chooses how the coupon is paid, while the number written in
        // the form's text decides on the customer copy. An empty text falls back to n; a text
        // without a leading number gives 0 and so no copy.
        formaNoTexto = f.textoFormaPagamento.trimmed().isEmpty() ? n : numeroDoTexto(f.textoFormaPagamento);
        // Without a positive client code that is found, imprimeDados_ stays false, and no copy or
        // linked voucher is printed.
        if (f.codigoCliente > 0 && cliente_.LocalizarCodigo(f.codigoCliente)) imprimeDados_ = cliente_.ImprimeDadosCupom;
        funcionario_ = TextoFuncionario(m.operador.codigo, m.operador.nome);
        cheque_ = n == 2 || n == 3;
    }

    bool bematechAutomacao();
    bool bematechManual();
    bool quick();
    // The closing message of a QUICK coupon (composition of QUICK and ELGIN).
    QString mensagemQuick() { return mensagem(ComposicaoMensagem::QuickElgin); }
    bool daruma();
    bool elgin();
    bool schalter();
    // After the payment: the message's lines, the cheque's authentication unless `autentica` is
    // false (it was made), the end of the transaction.
    bool terminaSchalter(int numero, bool autentica);
    bool mecaf();
    bool terminaMecaf();   // after the payment: the end of closing with the message

private:
    DadosMensagem dadosMensagem() const;
    QString mensagem(ComposicaoMensagem c);
    // A logged BEMATECH call of the automation screens (no call on the NFC-e screen: answer 1).
    int bema(const QString& antes, const QString& depois, const std::function<int()>& chamada);
    // Keeps the answer and hands it back, so a call can be stored and compared in one expression.
    // The next call overwrites the kept code, which is why the routines hold the end-of-closing
    // answer in a local r before printing anything more.
    int guarda(int r) { return m_.ecf.retornoBematech = r; }
    // The answer comes as text and the callers convert it with toInt: a text that is not a number
    // becomes 0, which is not the success value 1.
    QString compartilhada(const QString& comando, const QString& parametro)
    {
        return PedidoCompartilhamentoECF(m_.ecf.unidade, m_.ecf.nomeComputador, m_.ecf.textoMarca, comando, parametro);
    }
    // Tests formaNoTexto and not n, so the copy follows what the form's text says. The client must
    // also be marked to have its data printed.
    bool copiaDevida() const
    {
        return f_.codigoCliente > 0 && formaNoTexto == 5 && imprimeDados_;
    }
    void viaCliente(bool bematech);
    // The printer already has this coupon's closing started (an earlier try, the loyalty card's
    // discount, or a run of the program cut after the start): the subtotal is not adjusted again.
    bool fechamentoIniciadoBematech();
    // A payment the printer refused (a form it lacks, an amount it does not take), told to the
    // operator after the closing in the brand's terms.
    void pagamentoRecusado(const QString& forma, int retorno, const QString& detalhe)
    {
        m_.ecf.recusaFechamento = QStringLiteral("A impressora fiscal (") + m_.ecf.textoMarca +
                                  QStringLiteral(") não aceitou o pagamento \"") + forma.trimmed() +
                                  QStringLiteral("\": retorno ") + QString::number(retorno) + detalhe + u'.';
    }
    // Must run right after the refused command, since the printer's status describes the last one.
    // The ack value is read because the call returns it, but it is left out of the text.
    QString statusBematech()
    {
        int ack = 0, st1 = 0, st2 = 0;
        Bematech_FI_RetornoImpressora(ack, st1, st2);
        return QStringLiteral(", ST1=") + QString::number(st1) + QStringLiteral(", ST2=") + QString::number(st2);
    }
    void comprovanteVinculado(bool partilhada);
    QString textoCupom() const;

    MotorVenda& m_;
    const FechamentoCupom& f_;
    // May be null, when the closing is finished without a screen; whoever writes through it must
    // test it first.
    FechamentoCupom* tela_;
    const bool manual_, nfce_;
    cCliente cliente_;
    bool imprimeDados_ = false;
    QString funcionario_;
    bool cheque_ = false;

public:
    Currency D, R, P;
    int n = 0;
    int formaNoTexto = 0;
};

// Collected afresh for each message, with the two special messages read from the parameters each
// time. The address comes from the client's record, while tax number and name come from the
// closing data.
DadosMensagem Encerramento::dadosMensagem() const
{
    DadosMensagem d;
    d.prefixo = f_.prefixoImpostos;
    d.codigoCliente = f_.codigoCliente;
    d.imprimeDadosCupom = imprimeDados_;
    d.razaoSocial = cliente_.RazaoSocial;
    d.endereco = cliente_.Endereco;
    d.bairro = cliente_.Bairro;
    d.cidade = cliente_.Cidade;
    d.estado = cliente_.Estado;
    d.inscricaoEstadual = cliente_.InscricaoEstadual;
    d.cpf = f_.cpf;
    d.nomeCliente = f_.nomeCliente;
    d.observacao = f_.observacao;
    d.observacao2 = f_.observacao2;
    d.placa = f_.placa;
    d.kilometragem = f_.kilometragem;
    d.veiculo = f_.veiculo;
    d.docVinculado = m_.cfg.docVinculadoNota;
    d.mensagemEspecial1 = parametroTexto(QStringLiteral("ECF: Mensagem Especial 1"));
    d.mensagemEspecial2 = parametroTexto(QStringLiteral("ECF: Mensagem Especial 2"));
    return d;
}

// When the composition asks for it, the tax number and name are also cleared on the screen, if
// there is one. SCHALTER and MECAF build their message directly and so never clear these fields.
QString Encerramento::mensagem(ComposicaoMensagem c)
{
    const MensagemEncerramento msg = MontaMensagemEncerramento(c, dadosMensagem());
    if (msg.limpaCpfNome && tela_) {
        tela_->cpf.clear();
        tela_->nomeCliente.clear();
    }
    return msg.texto();
}

// Logs before and after, so a call that throws still leaves its first line in the log. On the
// NFC-e screen the answer 1 lets the steps go on as accepted, with no printer touched.
int Encerramento::bema(const QString& antes, const QString& depois, const std::function<int()>& chamada)
{
    CriaLogCupom(antes);
    const int r = guarda(nfce_ ? 1 : chamada());
    CriaLogCupom(depois + QStringLiteral(" - BemaRetorno=") + QString::number(r));
    return r;
}

// The text handed in with the closing has priority; only without it is the current coupon's text
// built again from its number, date and printer.
QString Encerramento::textoCupom() const
{
    if (!f_.textoCupom.isEmpty()) return f_.textoCupom;
    TextoCupom t(manual_);
    t.MontaTextoCupom(gEmpresa, m_.cfg.numeroEcf, m_.cupom.numero, m_.cupom.data, m_.cfg.serieEcf);
    return t.texto();
}

bool Encerramento::bematechAutomacao()
{
    const QString inicia = QStringLiteral("Bematech_FI_IniciaFechamentoCupom");
    // An unloading discount: the purchase and the received amount become the gross total minus D.
    if (m_.cupom.descontoDescarregamento > Currency()) {
        Currency bruto = f_.totalBruto;
        // The gross total is rebuilt from the coupon only when the closing brought neither a total
        // nor a text.
        if (bruto.isZero() && f_.textoCupom.isEmpty()) {
            TextoCupom t(false);
            t.MontaTextoCupom(gEmpresa, m_.cfg.numeroEcf, m_.cupom.numero, m_.cupom.data, m_.cfg.serieEcf);
            bruto = t.totalBruto();
        }
        // The amount passes through its screen text and back, so what is paid is exactly what is
        // shown. With a gross of 100.00 and D of 5.00 both amounts become 95.00, and as R then
        // equals P the surcharge below is not sent.
        const QString texto = Format(bruto - D, QStringLiteral("###,##0.00"));
        if (tela_) tela_->textoCompra = tela_->textoRecebido = texto;
        P = R = ConverteValor(texto);
    }
    CupomAtual& c = m_.cupom;
    // The printer is asked only when the engine has no record of the discount. If that record
    // exists, iniciado is false and a surcharge can still be sent; if only the printer knows of
    // the start, both adjustments are skipped.
    const bool iniciado = !c.descontoSubtotalEnviado && fechamentoIniciadoBematech();
    // A zero discount is sent too, because this command is what starts the closing and the payment
    // needs it started. The mark is set only on answer 1, so a refused start can be tried again.
    if (D >= Currency() && !c.descontoSubtotalEnviado && !iniciado) {
        const QString valor = ValorEcf14(D > Currency() ? D : Currency());
        if (bema(inicia + QStringLiteral("('D', '$', xString) xString=") + valor, inicia,
                 [&] { return Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), valor); }) == 1)
            c.descontoSubtotalEnviado = true;
    }
    // A linked note received above the purchase value carries the difference as a surcharge:
    // purchase 100.00 and received 103.00 send 3.00. Without it the coupon's total would stay
    // below the amount paid.
    if (n == 5 && R > P && !c.acrescimoSubtotalEnviado && !iniciado) {
        const QString valor = ValorEcf14(R - P);
        if (bema(inicia + QStringLiteral("('A', '$', xString) xString=") + valor, inicia,
                 [&] { return Bematech_FI_IniciaFechamentoCupom(QStringLiteral("A"), QStringLiteral("$"), valor); }) == 1)
            c.acrescimoSubtotalEnviado = true;
    }
    QString descricao = TextoFormaPagamento(DescricaoPagamento::BematechAutomacao, n);
    if (n == 5) {
        // The shop may give its own name to the linked-note form; it is laid on 16 columns to keep
        // the width of the built-in names.
        const QString nome = parametroTexto(QStringLiteral("ECF: Nome Doc.Vinculado (Nota Abast.)")).trimmed();
        if (!nome.isEmpty()) descricao = EscreveNaColuna(QString(16, u' '), 1, nome, 16);
    }
    const QString adicional = TextoAdicionalPagamento(cheque_, f_.numeroCheque, f_.telefone, funcionario_);
    const QString valor = ValorEcfVirgula(R);
    const QString paga = QStringLiteral("Bematech_FI_EfetuaFormaPagamentoDescricaoForma");
    const int pago = bema(paga + QStringLiteral("(xFormaPagamento, xString2, xDescricao) xFormaPagamento=") + descricao +
                              QStringLiteral(" - xString2=") + valor + QStringLiteral(" - xDescricao=") + adicional,
                          paga, [&] { return Bematech_FI_EfetuaFormaPagamentoDescricaoForma(descricao, valor, adicional); });
    // Noted here, before the next command changes the printer's status. On the NFC-e screen the
    // answer is 1, so the printer is not asked.
    if (pago != 1) pagamentoRecusado(descricao, pago, statusBematech());
    const QString msg = mensagem(ComposicaoMensagem::BematechAutomacao);
    const QString termina = QStringLiteral("Bematech_FI_TerminaFechamentoCupom");
    const int r = bema(termina + QStringLiteral("(xString) - xString=") + msg, termina,
                       [&] { return Bematech_FI_TerminaFechamentoCupom(msg); });
    if (m_.cfg.docVinculadoNota && copiaDevida()) viaCliente(true);
    return r == 1;
}

bool Encerramento::bematechManual()
{
    // A shared printer is reached through requests to the machine that holds it, a local one
    // through the library. Each step below has both routes and must keep them in the same order.
    const bool partilhada = m_.pol().bematechCompartilhavel && m_.ecf.compartilhada;
    const QString sep = QStringLiteral("|@|");
    CupomAtual& c = m_.cupom;
    // The start flag is read straight from a local printer, so on a shared one only the engine's
    // own mark prevents a second start.
    if (D >= Currency() && !c.descontoSubtotalEnviado && (partilhada || !fechamentoIniciadoBematech())) {
        const QString valor = ValorEcf14(D > Currency() ? D : Currency());
        // The parameters travel as one text, each one followed by the separator, the last
        // included: D|@|$|@|value|@|.
        const int r = partilhada ? guarda(compartilhada(QStringLiteral("Inicia Fechamento Cupom"),
                                                        QStringLiteral("D") + sep + u'$' + sep + valor + sep).toInt())
                                 : guarda(Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), valor));
        if (r == 1) c.descontoSubtotalEnviado = true;
    }
    const QString descricao = TextoFormaPagamento(DescricaoPagamento::BematechManualDaruma, n);
    const QString valor = ValorEcf14(R);
    // On this screen the employee's name goes only with a cheque; other payments carry no
    // additional text.
    const QString adicional = cheque_ ? TextoAdicionalPagamento(true, f_.numeroCheque, f_.telefone, funcionario_) : QString();
    if (partilhada)
        guarda(compartilhada(QStringLiteral("Efetua Forma Pagamento Descricao Forma"), descricao + sep + valor + sep + adicional + sep)
                   .toInt());
    else if (const int pago = guarda(Bematech_FI_EfetuaFormaPagamentoDescricaoForma(descricao, valor, adicional)); pago != 1)
        pagamentoRecusado(descricao, pago, statusBematech());
    const QString msg = mensagem(ComposicaoMensagem::Manual);
    int r;
    if (partilhada) {
        r = guarda(compartilhada(QStringLiteral("Termina Fechamento Cupom"), msg + sep).toInt());
    } else {
        CriaLogCupom(QStringLiteral("Bematech_FI_TerminaFechamentoCupom(xString) - xString=") + msg);
        r = guarda(Bematech_FI_TerminaFechamentoCupom(msg));
    }
    // The voucher is a document of its own and must wait for the coupon to end. Its answers
    // replace the kept return code, but r still holds the answer for the coupon.
    if (copiaDevida() && f_.documentoVinculado) comprovanteVinculado(partilhada);
    return r == 1;
}

// The first test skips the whole closing when the card step already ended the coupon. The closed
// state alone is not enough, since the counter must also have reached this coupon: for coupon 120,
// a counter of 119 does not count, while 120 or 121 does.
bool Encerramento::quick()
{
    // The card client pays and ends the coupon itself on this printer, and the card step has
    // ended its receipt: a coupon the printer already closed is not paid again.
    if (m_.tef.transacaoAprovada > 0 &&
        EcfQuickLeRegistrador(QStringLiteral("EstadoFiscal"), QStringLiteral("Long"), 5).trimmed() == u"1" &&
        EcfQuickLeRegistrador(QStringLiteral("COO"), QStringLiteral("Long"), 5).trimmed().toInt() >= m_.cupom.numero)
        return true;
    // No start is needed here, so a zero discount sends nothing. The mark is set only after
    // success, so a second try does not discount twice.
    if (D > Currency() && !m_.cupom.descontoSubtotalEnviado && EcfQuickAcresceSubTotal(false, Currency(), D))
        m_.cupom.descontoSubtotalEnviado = true;
    // Unlike the other brands, a refused payment stops the routine: neither the message nor the
    // end of the document is sent.
    if (!EcfQuickPagaCupom(0, TextoFormaPagamento(DescricaoPagamento::Quick, n), QString(), R)) {
        MsgBox(QStringLiteral("Erro ao pagar cupom fiscal na Ecf Quick"), kvt::ui::vbCritical,
               QStringLiteral("Erro ao Finalizar Cupom"));
        return false;
    }
    const QString msg = mensagem(ComposicaoMensagem::QuickElgin);
    if (!msg.isEmpty()) EcfQuickImprimeTexto(msg);
    return EcfQuickEncerraDocumento(QString(), QString());
}

bool Encerramento::daruma()
{
    QString valor;
    // A zero discount goes as the short 0,00 and not as the 15-character amount, and it is still
    // sent because the command starts the closing.
    if (D > Currency()) valor = ValorEcfDaruma(D);
    else if (D.isZero()) valor = QStringLiteral("0,00");
    if (!m_.cupom.descontoSubtotalEnviado &&
        guarda(Daruma_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), valor)) == 1)
        m_.cupom.descontoSubtotalEnviado = true;
    QString adicional;
    // The automation screens always send the employee, on 81 columns when there is no cheque; the
    // manual screen sends a text only for a cheque. The cheque text keeps its 80 columns on both.
    if (!manual_) adicional = TextoAdicionalPagamento(cheque_, f_.numeroCheque, f_.telefone, funcionario_, 81);
    else if (cheque_) adicional = TextoAdicionalPagamento(true, f_.numeroCheque, f_.telefone, funcionario_);
    const QString descricao = TextoFormaPagamento(DescricaoPagamento::BematechManualDaruma, n);
    if (const int pago = guarda(Daruma_FI_EfetuaFormaPagamentoDescricaoForma(descricao, ValorEcfDaruma(R), adicional)); pago != 1) {
        // Fetches the printer's error into the engine first, because the text on the next line
        // reads it from there.
        m_.RetornoErroDaruma();
        pagamentoRecusado(descricao, pago, QStringLiteral(", erro ") + m_.ecf.erroDaruma.trimmed());
    }
    const QString msg = mensagem(manual_ ? ComposicaoMensagem::Manual : ComposicaoMensagem::DarumaAutomacao);
    const int r = guarda(Daruma_FI_TerminaFechamentoCupom(msg));
    if (!manual_ && m_.cfg.docVinculadoNota && copiaDevida()) viaCliente(false);
    return r == 1;
}

bool Encerramento::elgin()
{
    // The discount goes as the text typed on the screen, not as a formatted amount; D only decides
    // whether there is one.
    const QString inicia = D > Currency() ? f_.textoDesconto : QStringLiteral("0");
    if (!m_.cupom.descontoSubtotalEnviado &&
        guarda(Elgin_IniciaFechamentoCupomMFD(QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("0"), inicia)) == 1)
        m_.cupom.descontoSubtotalEnviado = true;
    // The 14 blanks are the room the library writes the subtotal into.
    QString sub(14, u' ');
    guarda(Elgin_SubTotal(sub));
    // The subtotal in cents, read as a number and divided by 100.
    bool ok = false;
    const qint64 centavos = sub.trimmed().toLongLong(&ok);
    // The raw unit is a ten-thousandth, so cents are multiplied by 100: 12345 cents become raw
    // 1234500, which is 123.45.
    const Currency subtotal = ok ? Currency::fromRaw(centavos * 100) : Currency();
    auto texto = [](Currency v) { return v.toPlainString().replace(u'.', u','); };
    // Brings the printer's subtotal to the purchase value before the payment. A subtotal of 100.00
    // against 98.50 sends a discount of 1.50, against 101.00 a surcharge of 1.00; equal values
    // send nothing.
    if (subtotal > P)
        guarda(Elgin_IniciaFechamentoCupomMFD(QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("0"), texto(subtotal - P)));
    else if (subtotal < P)
        guarda(Elgin_IniciaFechamentoCupomMFD(QStringLiteral("A"), QStringLiteral("$"), texto(P - subtotal), QStringLiteral("0")));
    guarda(Elgin_EfetuaFormaPagamentoMFD(TextoFormaPagamento(DescricaoPagamento::Elgin, n), f_.textoRecebido,
                                         QStringLiteral("0"), QString()));
    return guarda(Elgin_TerminaFechamentoCupom(mensagem(ComposicaoMensagem::QuickElgin))) == 1;
}

// Payment and ending are kept apart so that a coupon whose payment was already made can be ended
// by terminaSchalter alone.
bool Encerramento::schalter()
{
    PagamentoSchalter(0, CodigoPagamentoSchalter(n), ValorSchalter(R), 0);
    return terminaSchalter(m_.cupom.numero, true);
}

bool Encerramento::terminaSchalter(int numero, bool autentica)
{
    using namespace kvt::devices::schalter;
    // This brand takes the message line by line, so the separate pieces are printed and not the
    // joined text.
    for (const QString& linha : MontaMensagemEncerramento(ComposicaoMensagem::Schalter, dadosMensagem()).pecas)
        ecfImpLinha(linha);
    if (cheque_ && autentica) {
        MsgBox(QStringLiteral("Coloque o cheque para ser autenticado"), kvt::ui::vbInformation, QStringLiteral("Autenticação!"));
        // On 127 the operator is told that there was no paper, and the pending closing is not
        // marked as authenticated.
        if (ecfAutentica(QStringLiteral("CHEQUE AUTENTICADO")) == 127)
            MsgBox(QStringLiteral("Autenticação sem papel."), kvt::ui::vbOKOnly, QStringLiteral("Autenticação Cancelada"));
        else
            // A cut before the end must not have the cheque authenticated again.
            cFechamentoPendente().AtualizaAutenticado(gEmpresa, m_.cfg.numeroEcf, numero);
    }
    QString caixa = QStringLiteral("caixa");
    // Kept before the paper is advanced; here 0 means success, not 1 as in the BEMATECH and DARUMA
    // routines.
    const int r = FimTransacaoSchalter(caixa);
    ecfLineFeed(1, 9);
    return r == 0;
}

// Totals the coupon, registers the payment and leaves the end to terminaMecaf. Fixed pauses
// separate the commands, and removing one would send the next command earlier.
bool Encerramento::mecaf()
{
    using namespace kvt::devices::mecaf;
    int codigo = TransTotCont();
    RetornoMecaf(codigo);
    kvt::clock::wait(500);
    // Rounding difference and discount go as one adjustment, with the sign moved into tipo. A
    // discount of 2.00 with a difference of -0.03 gives 1.97 of type Z; the same difference
    // without a discount gives 0.03 of type @.
    Currency e = f_.diferencaArredondamento + ConverteValor(f_.textoDesconto);
    int tipo = 0;
    if (e > Currency()) {
        tipo = 'Z';
    } else if (e < Currency()) {
        e = -e;
        tipo = '@';
    }
    // Fifteen digits without separator, 13 for the units and 2 for the cents: 1.97 becomes
    // 000000000000197. The sign has no place here, so it must be removed before.
    auto valor15 = [](Currency v) {
        const QString t = Format(v, QStringLiteral("0000000000000.00"));
        return t.mid(0, 13) + t.mid(14, 2);
    };
    TotalizarCupom(tipo, 38, valor15(e), QString());
    // The parameter moves the codes of forms 4 and 5 down by one, from 08 and 07 to 07 and 06.
    // Code 07 therefore stands for a different form in each setting, and the two lines must change
    // together.
    const bool opcao = parametroLogico(QStringLiteral("ECF: Codigos Pagamento Mecaf"), false);
    QString forma = QStringLiteral("01");
    switch (n) {
    case 2: forma = QStringLiteral("04"); break;
    case 3: forma = QStringLiteral("02"); break;
    case 4: forma = opcao ? QStringLiteral("07") : QStringLiteral("08"); break;
    case 5: forma = opcao ? QStringLiteral("06") : QStringLiteral("07"); break;
    default: break;
    }
    kvt::clock::wait(2000);
    Pagamento(forma, valor15(R), 48);
    return terminaMecaf();
}

bool Encerramento::terminaMecaf()
{
    using namespace kvt::devices::mecaf;
    const QString msg = MontaMensagemEncerramento(ComposicaoMensagem::Mecaf, dadosMensagem()).texto();
    kvt::clock::wait(3000);
    // The header is S and the message length in three digits, so 96 characters send S096. It must
    // be counted on the very text that is sent.
    const int r = guarda(FechaCupomFiscal(QStringLiteral("S") + Format(int(msg.size()), QStringLiteral("000")), msg));
    // Waits for the message to print before the caller goes on; r was kept before, and 0 means
    // success.
    kvt::clock::wait(EsperaMensagemMecaf(int(msg.size())));
    return r == 0;
}

bool Encerramento::fechamentoIniciadoBematech()
{
    // There is no printer to ask on this screen, so the closing counts as not started.
    if (nfce_) return false;
    int flags = 0;
    if (!manual_) CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(i) - i=") + QString::number(flags));
    const int r = Bematech_FI_FlagsFiscais(flags);
    if (!manual_)
        CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(i)=") + QString::number(flags) + QStringLiteral(" - BemaRetorno=") +
                     QString::number(r));
    // Only the one bit is tested, as the flags carry other states too. If the flags cannot be read
    // the answer is false, and the closing is started as usual.
    return r == 1 && (flags & Flag_FechamentoIniciado) != 0;
}

// Prints the customer copy as a management report: open, the copies, close. It runs after the end
// of the coupon, and each command passes through logado, which logs it and keeps its answer.
void Encerramento::viaCliente(bool bematech)
{
    // On the NFC-e screen with BEMATECH the steps are only logged, with answer 1; DARUMA always
    // calls its library.
    const bool chama = !(bematech && nfce_);
    auto logado = [&](const QString& antes, const QString& depois, const std::function<int()>& chamada) {
        CriaLogCupom(antes);
        const int r = guarda(chama ? chamada() : 1);
        CriaLogCupom(depois + QStringLiteral(" - BemaRetorno=") + QString::number(r));
    };
    const QString marca = bematech ? QStringLiteral("Bematech_FI_") : QStringLiteral("Daruma_FI_");
    auto imprime = [&](const QString& texto) {
        logado(marca + QStringLiteral("RelatorioGerencial(xString) - xString=") + texto, marca + QStringLiteral("RelatorioGerencial"),
               [&] { return bematech ? Bematech_FI_RelatorioGerencial(texto) : Daruma_FI_RelatorioGerencial(texto); });
    };
    if (bematech)
        logado(QStringLiteral("Bematech_FI_AbreRelatorioGerencialMFD(1)"), QStringLiteral("Bematech_FI_AbreRelatorioGerencialMFD(1)"),
               [] { return Bematech_FI_AbreRelatorioGerencialMFD(QStringLiteral("1")); });
    else
        logado(QStringLiteral("Daruma_FI_AbreRelatorioGerencial"), QStringLiteral("Daruma_FI_AbreRelatorioGerencial"),
               [] { return Daruma_FI_AbreRelatorioGerencial(); });
    if (bematech && parametroLogico(QStringLiteral("ECF: Pergunta Via Cliente"), false)) {
        // The default button is No, so a hurried Enter prints a single copy. Yes takes the number
        // from the parameter, or 1 if it is missing. The result is written to the engine's
        // settings and stays there after this coupon.
        const int resposta = MsgBox(QStringLiteral("Deseja imprimir a via do cliente?"),
                                    kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                                    QStringLiteral("Imprime Via de Cliente?"));
        if (resposta == kvt::ui::vbYes) {
            cParametro p;
            m_.cfg.viasDocVinculado = p.LocalizarNome(1, QStringLiteral("ECF: Doc.Vinculado Qtd Vias a Imprimir")) ? int(p.ValorInteiro) : 1;
        } else {
            m_.cfg.viasDocVinculado = 1;
        }
    }
    const QString corpo = CorpoViaCliente(textoCupom());
    const QString assinatura =
        AssinaturaViaCliente(cliente_.RazaoSocial, f_.placa, f_.kilometragem, m_.operador.codigo, m_.operador.nome);
    // Each copy has body and signature, and a separator comes before the second and later ones.
    // With a count of zero the report is opened and closed empty.
    for (int k = 1; k <= m_.cfg.viasDocVinculado; ++k) {
        if (k > 1) imprime(SeparadorVia(k));
        if (!corpo.isEmpty()) {
            // The split applies to BEMATECH only. A body of 600 characters goes whole; one of 700
            // goes as 576 and 124.
            if (!bematech || corpo.size() <= 618) {
                imprime(corpo);
            } else {
                // Longer bodies go in pieces of 576 characters, the last one shorter.
                for (int i = 0; i < corpo.size(); i += 576) imprime(corpo.mid(i, 576));
            }
        }
        imprime(assinatura);
    }
    if (bematech)
        logado(QStringLiteral("Bematech_FI_FechaRelatorioGerencial"), QStringLiteral("Bematech_FI_FechaRelatorioGerencial"),
               [] { return Bematech_FI_FechaRelatorioGerencial(); });
    else
        logado(QStringLiteral("Daruma_FI_FechaRelatorioGerencial"), QStringLiteral("Daruma_FI_FechaRelatorioGerencial"),
               [] { return Daruma_FI_FechaRelatorioGerencial(); });
}

void Encerramento::comprovanteVinculado(bool partilhada)
{
    const QString sep = QStringLiteral("|@|");
    // Must match, blanks included, the name form 5 was paid under on the manual screen, because
    // the voucher is opened against that payment.
    const QString forma = QStringLiteral("Nota Vinculada  ");
    const QString texto = TextoComprovanteVinculado(cliente_.RazaoSocial, cliente_.TipoCliente, f_.nomeConveniado,
                                                    m_.operador.codigo, m_.operador.nome);
    if (partilhada) {
        guarda(compartilhada(QStringLiteral("Abre Comprovante Nao Fiscal Vinculado"), forma + sep + sep + sep).toInt());
        guarda(compartilhada(QStringLiteral("Usa Comprovante Nao Fiscal Vinculado"), texto + sep).toInt());
        guarda(compartilhada(QStringLiteral("Fecha Comprovante Nao Fiscal Vinculado"), texto + sep).toInt());
    } else {
        guarda(Bematech_FI_AbreComprovanteNaoFiscalVinculado(forma, QString(), QString()));
        guarda(Bematech_FI_UsaComprovanteNaoFiscalVinculado(texto));
        guarda(Bematech_FI_FechaComprovanteNaoFiscalVinculado());
    }
}

}  // namespace

// Ends a coupon whose payment was already made; numero names the coupon whose cheque is marked as
// authenticated. With no screen passed nothing is cleared there, and a missing library gives false
// without a message.
bool TerminaCupomSchalter(MotorVenda& motor, const FechamentoCupom& fechamento, int numero, bool autentica)
{
    try {
        return Encerramento(motor, fechamento, nullptr).terminaSchalter(numero, autentica);
    } catch (const kvt::devices::LibraryMissing&) {
        return false;
    }
}

// The payment must already be registered, since only the end of closing with its message is sent.
bool TerminaCupomMecaf(MotorVenda& motor, const FechamentoCupom& fechamento)
{
    try {
        return Encerramento(motor, fechamento, nullptr).terminaMecaf();
    } catch (const kvt::devices::LibraryMissing&) {
        return false;
    }
}

// Only builds the text and prints nothing. As no screen is passed, the tax number and name shown
// there are left as they are.
QString MensagemFechamentoQuick(MotorVenda& motor, const FechamentoCupom& fechamento)
{
    Encerramento e(motor, fechamento, nullptr);
    return e.mensagemQuick();
}

// Picks the brand's routine and turns exceptions into a message and false. True also covers the
// cases with nothing to close, so it does not prove that something was printed; an offline printer
// gives false at once.
bool ImprimeEncerramentoCupomFiscal(MotorVenda& motor, const FechamentoCupom& fechamento, FechamentoCupom* tela)
{
    if (!motor.ecf.online) return false;
    const bool manual = motor.pol().manual;
    const MarcaEcf marca = motor.ecf.marca;
    // BEMATECH, QUICK and DARUMA close on each screen, while SCHALTER, MECAF and ELGIN do so only
    // on the manual one.
    const bool servida = marca == MarcaEcf::Bematech || marca == MarcaEcf::Quick || marca == MarcaEcf::Daruma ||
                         (manual && (marca == MarcaEcf::Schalter || marca == MarcaEcf::Mecaf || marca == MarcaEcf::Elgin));
    // A brand this screen has no closing for: nothing is open on a printer to close. The NFC-e
    // screen prints no item, so a QUICK or DARUMA printer there has no coupon to close either.
    if (!servida) return true;
    if (motor.pol().semImpressoraItens && marca != MarcaEcf::Bematech) return true;
    try {
        // Built inside the try because the constructor already looks up the client, and a failure
        // there must end in the same message.
        Encerramento e(motor, fechamento, tela);
        switch (marca) {
        case MarcaEcf::Bematech: return manual ? e.bematechManual() : e.bematechAutomacao();
        case MarcaEcf::Schalter: return e.schalter();
        case MarcaEcf::Mecaf: return e.mecaf();
        case MarcaEcf::Quick: return e.quick();
        case MarcaEcf::Elgin: return e.elgin();
        case MarcaEcf::Daruma: return e.daruma();
        default: return true;
        }
    } catch (const kvt::devices::LibraryMissing& erro) {
        if (!manual)
            CriaLogCupom(QStringLiteral("Erro ImprimeEncerramentoCupomFiscal: Erro=") + QString::number(erro.number()) +
                         QStringLiteral(" - ") + erro.description());
    } catch (const std::exception& erro) {
        if (!manual)
            CriaLogCupom(QStringLiteral("Erro ImprimeEncerramentoCupomFiscal: Erro=5 - ") + QString::fromLocal8Bit(erro.what()));
    }
    // Reached only after an exception. A printer that merely refuses the end of closing makes the
    // routine return false without this box.
    MsgBox(QStringLiteral("Não foi possível imprimir o fechamento do cupom fiscal."), kvt::ui::vbCritical,
           QStringLiteral("Erro Grave!"));
    return false;
}

}  // namespace kvt::pos

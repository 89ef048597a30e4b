/*
 * Asks the Schalter printer for its state and its coupon, and passes the header, payment, closing
 * and cancelling calls on to the driver. The state comes in two forms: EstadoImpressoraSchalter
 * tells the clerk what it found, while LeEstadoSchalter stays silent and gives the code as read.
 * LeCupomSchalter builds on the silent one, so it can be called without a message appearing.
 */
#include "fiscal/ecf_schalter.h"

#include "devices/mecaf_schalter.h"
#include "platform/ui.h"

using namespace kvt::devices::schalter;

QString TextoEstadoSchalter(int codigo)
{
    switch (codigo) {
    case 0: return QStringLiteral("livre");
    case 65: return QStringLiteral("em venda");
    case 90: return QStringLiteral("com cupom aberto");
    case 99: return QStringLiteral("em intervenção técnica");
    case 100: return QStringLiteral("em período de venda");
    case 113: return QStringLiteral("esperando fechamento");
    case 115: return QStringLiteral("com o fechamento do dia feito");
    case 122: return QStringLiteral("em relatório");
    case 123: return QStringLiteral("em pagamento");
    case 124: return QStringLiteral("em linha comercial");
    default: return QString();
    }
}

int EstadoImpressoraSchalter()
{
    QString t1("t"), t2("t"), t3("t");
    const int r = ecfParamStatusImp(t1, t2, t3);
    const QString titulo = QStringLiteral("Erro de Comunicação! - Schalter");
    if (r != 0) {
        kvt::ui::MsgBox("Erro de número: " + QString::number(r) + "\nVerifique se a impressora está ligada.",
                        kvt::ui::vbInformation, titulo);
        // The driver's error goes back through the same int as a printer state; a caller can rely
        // only on zero against nonzero.
        return r;
    }
    int estado = t2.isEmpty() ? 0 : t2[0].unicode();
    // The sales period (100) counts as ready, so it gives 0 and no message.
    if (estado == 100) estado = 0;
    if (estado != 0)
        kvt::ui::MsgBox("Erro de número: " + QString::number(estado) + "\nDescrição do erro: " + TextoEstadoSchalter(estado),
                        kvt::ui::vbInformation, titulo);
    return estado;
}

int LeEstadoSchalter()
{
    QString t1("t"), t2("t"), t3("t");
    if (ecfParamStatusImp(t1, t2, t3) != 0) return -1;
    return t2.isEmpty() ? 0 : t2[0].unicode();
}

bool LeCupomSchalter(CupomSchalter& c)
{
    // Cleared first, so a failed read leaves estado at -1 and numero at 0 instead of an earlier
    // coupon's values.
    c = CupomSchalter{};
    const int estado = LeEstadoSchalter();
    QString b1(4, u't'), b2(1, u't'), b3(6, u't'), b4(8, u't'), b5(6, u't'), b6(22, u't'), b7(22, u't');
    if (estado < 0 || ecfParamStatusCup(b1, b2, b3, b4, b5, b6, b7) != 0) return false;
    bool ok = false;
    const int numero = b3.trimmed().toInt(&ok);
    // A reply without a readable number is treated like no answer, before any field is filled.
    if (!ok) return false;
    c.estado = estado;
    c.numero = numero;
    // Amounts in cents: the digits the buffer begins with.
    auto centavos = [](const QString& t) {
        qint64 v = 0;
        for (QChar ch : t.trimmed()) {
            // Stops at the first character that is not a digit; a text that begins with none gives
            // zero.
            if (!ch.isDigit()) break;
            v = v * 10 + ch.digitValue();
        }
        // Raw units are ten-thousandths: the digits 1234 become 123400, which is 12.34.
        return kvt::Currency::fromRaw(v * 100);
    };
    c.subtotal = centavos(b6);
    c.pago = centavos(b7);
    return true;
}

QString StatusCupomSchalter(QString& numeroEcf, QString& tipoDocumento, QString& numeroCupom, QString& data,
                            QString& hora, QString& texto6, QString& texto7)
{
    const int r = ecfParamStatusCup(numeroEcf, tipoDocumento, numeroCupom, data, hora, texto6, texto7);
    if (r != 0) kvt::ui::MsgBox("ERRO! Ocorreu o erro de código " + QString::number(r));
    return QString::number(r);
}

int ImprimeCabecalhoSchalter(int n) { return ecfImpCab(n); }
int PagamentoSchalter(int forma, const QString& texto1, const QString& texto2, int flag)
{
    return ecfPagamento(forma, texto1, texto2, flag);
}
int FimTransacaoSchalter(QString& texto) { return ecfFimTrans(texto); }
int CancelaDocumentoSchalter(QString& texto) { return ecfCancDoc(texto); }

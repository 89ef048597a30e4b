/*
 * Posts a credit card entry to the forecourt cash movement. LancaCartao copies the card record and
 * the caller's posting data into one cash entry, with the text and the key built by the two
 * helpers above it.
 */
#include "receivables/lancamento_cartao.h"

#include "records/cMovimentoCaixaPista.h"

namespace kvt::receivables {

QString ComplementoCartao(const QString& vencimento, int tipoMovimento, int periodo)
{
    // The cut to 40 characters takes from the end, so an overlong due date text would lose the
    // period first.
    return (QStringLiteral("P/ ") + vencimento + QStringLiteral(" TM:") + QString::number(tipoMovimento) +
            QStringLiteral(" P:") + QString::number(periodo))
        .left(40);
}

QString ChaveCartao(int codigoCartao, int numeroLancamento)
{
    return chave_pista::Cartao(codigoCartao, numeroLancamento);
}

cMovimentoCaixaPista::Lancamento LancaCartao(const cMovimentoCartaoCredito& c, const QString& nomeCartao,
                                             const QString& vencimento, const QString& valorDigitado,
                                             const PostagemCartao& p)
{
    // Text that is not a number becomes period 0.
    const int periodo = c.Periodo.trimmed().toInt();
    cMovimentoCaixaPista::Entrada e;
    e.empresa = c.Empresa;
    e.data = c.DataEmissao;
    e.valor = c.Valor;
    e.documento = QString::number(c.NumeroCartao);
    e.complemento = ComplementoCartao(vencimento, c.TipoMovimento.trimmed().toInt(), periodo);
    e.tipoMovimento = p.tipoCaixa;
    e.usuario = p.usuario;
    e.periodo = periodo;
    e.ilha = c.Ilha;
    // The key joins card code and entry number, so it stays the same when amount or dates change.
    e.chave = ChaveCartao(c.CodigoCartao, c.NumeroLancamento);
    e.origem = p.origem;
    e.dataDigitacao = p.dataDigitacao;
    e.horaDigitacao = p.horaDigitacao;
    return cMovimentoCaixaPista::LancaIntegracao(QStringLiteral("CARTAO ") + nomeCartao, e, valorDigitado);
}

}  // namespace kvt::receivables

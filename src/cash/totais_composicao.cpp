/*
 * Works out one proposed amount for a shift composition by sending a configuration code to the
 * lookup that answers it. BuscaTotais is the dispatcher; the at-sight cheque and fuel voucher sums
 * are functions of their own, which it also calls. The lookups are given the global company
 * gEmpresa with the date and shift of ChaveComposicao, so gEmpresa must be set first. An unknown
 * code yields a zero Currency.
 */
#include "cash/totais_composicao.h"

#include "platform/db/conexao.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoCartaFrete.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::cash {

using kvt::Currency;

namespace {

// The four placeholders of `sql` must stand in the order company, date, shift, cash type, whatever
// the columns are called. SUM over no rows gives NULL, which becomes zero here.
Currency somaVales(const QString& sql, const ChaveComposicao& t)
{
    const auto f = gConexao->ExecutaEscalar(sql, {gEmpresa, t.data, t.periodo, t.tipoMovimento});
    return f.isNull() ? Currency{} : f.toCurrency();
}

}  // namespace

// The at-sight cheques of the shift: those of their own screen and those typed as "V" with the
// post-dated ones.
Currency BuscaChequeAvista(const ChaveComposicao& t)
{
    // Both record classes take shift and cash type as text. The second sum works on ranges, so the
    // same date and shift go in twice to confine it to one shift.
    const QString periodo = QString::number(t.periodo);
    const QString tipo = QString::number(t.tipoMovimento);
    cMovimentoChequeAvista avista;
    cMovimentoCheque cheque;
    return avista.TotalizaValor(gEmpresa, t.data, periodo, tipo) +
           cheque.TotalizaValor(gEmpresa, t.data, t.data, periodo, periodo, tipo, QStringLiteral("V"));
}

Currency BuscaValeTrocoEmitido(const ChaveComposicao& t)
{
    return somaVales(QStringLiteral("SELECT SUM(Valor) AS Total FROM Movimento_Vale_Abastecimento_Emitido"
                                    " WHERE Empresa = ? AND Data = ? AND Periodo = ? AND [Tipo de Movimento] = ?"),
                     t);
}

Currency BuscaValeTrocoRecebido(const ChaveComposicao& t)
{
    return somaVales(QStringLiteral("SELECT SUM(Valor) AS Total FROM Movimento_Vale_Abastecimento_Recebido"
                                    " WHERE Empresa = ? AND [Data do Recebimento] = ? AND [Periodo do Recebimento] = ?"
                                    " AND [Tipo de Movimento do Recebimento] = ?"),
                     t);
}

Currency BuscaTotais(const QString& configuracao, const ChaveComposicao& t, cMovimentoAfericao& afericao)
{
    const QString periodo = QString::number(t.periodo);
    const QString tipo = QString::number(t.tipoMovimento);
    // Cash type 1 gates AFERI, TRANS and VALEF: with type 2 those codes give zero without a
    // lookup.
    const bool caixaCombustivel = t.tipoMovimento == 1;
    if (configuracao.left(3) == u"CAR") {
        // Characters 4 and 5 are the card's code; anything but digits is card 0.
        const QString cartao = configuracao.mid(3, 2);
        // Digits build the number from the left and the first other character ends it: "CAR12"
        // gives 12, "CAR7" gives 7, "CAR1X" gives 1 and "CARX1" gives 0.
        int codigo = 0;
        for (QChar c : cartao) {
            if (!c.isDigit()) break;
            codigo = codigo * 10 + c.digitValue();
        }
        cMovimentoCartaoCredito cartoes;
        return cartoes.TotalizaTipoMovimento(gEmpresa, t.data, periodo, tipo, codigo);
    }
    // Both codes ask the same record object; the last argument, true just for TRANS, tells them
    // apart.
    if (configuracao == u"AFERI" || configuracao == u"TRANS")
        return caixaCombustivel ? afericao.TotalizaValor(gEmpresa, t.data, t.periodo, configuracao == u"TRANS") : Currency{};
    if (configuracao == u"CHVIS") return BuscaChequeAvista(t);
    if (configuracao == u"CHPRE") {
        cMovimentoCheque cheque;
        return cheque.TotalizaValor(gEmpresa, t.data, t.data, periodo, periodo, tipo, QStringLiteral("P"));
    }
    if (configuracao == u"DESPC") {
        cMovimentoDespesaCaixa despesa;
        return despesa.TotalizaValor(gEmpresa, t.data, t.periodo, t.tipoMovimento);
    }
    if (configuracao == u"VLTRE") return BuscaValeTrocoEmitido(t);
    if (configuracao == u"VLTRR") return BuscaValeTrocoRecebido(t);
    if (configuracao == u"NOTAA") {
        cMovimentoNotaAbastecimento nota;
        return nota.TotalizaTipoMovimento(gEmpresa, t.data, periodo, tipo);
    }
    if (configuracao == u"CFRET") {
        cMovimentoCartaFrete carta;
        return carta.TotalizaValor(gEmpresa, t.data, t.data, t.periodo, t.periodo, t.tipoMovimento);
    }
    // Looked up by shift and island; the cash type is not passed on.
    if (configuracao == u"FALCX") {
        cMovimentoFaltaCaixa falta;
        return falta.TotalizaFalta(gEmpresa, t.data, t.data, periodo, t.ilha);
    }
    if (configuracao == u"VALEF") {
        cMovimentoFaltaCaixa falta;
        return caixaCombustivel ? falta.TotalizaVale(gEmpresa, t.data, t.data, periodo, t.ilha) : Currency{};
    }
    return {};
}

}  // namespace kvt::cash

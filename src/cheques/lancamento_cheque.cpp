/*
 * Turns a received cheque into a cash ledger entry, tests whether an existing entry still matches
 * the cheque, and takes an entry out again. Posting and comparison fill the expected entry through
 * the same private builder, so they cannot disagree on what a cheque posts. For a change the
 * removal must run first, because it leaves the old typing stamps in the cheque and the posting
 * writes them back. Failures are gathered as notices, which the caller hands to MostraAvisos
 * later.
 */
#include "cheques/lancamento_cheque.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCaixaPista.h"
#include "shell/kvt_rotinas_sql.h"

namespace kvt::cheques {

void MostraAvisos(const Avisos& avisos)
{
    for (const Aviso& a : avisos) kvt::ui::MsgBox(a.texto, a.estilo, a.titulo);
}

namespace {

// The entry the cheque posts, its number and its typing and change stamps aside; false (and the
// message) when the company has no integration of the posting name.
bool montaLancamento(int empresa, const ChequeCaixa& c, cMovimentoCaixaPista& m, Avisos* avisos)
{
    QString nome = QStringLiteral("CHEQUE PRE-DATADO");
    int origem = c.origem;
    // Both conditions are needed. With the setting on, a cheque issued and due on 10/05 posts as
    // at sight with origin 13; due on 11/05, or with the setting off, it keeps the post-dated name
    // and the screen's origin.
    if (c.avistaDetalhado && c.emissao == c.vencimento) {
        nome = QStringLiteral("CHEQUE A VISTA");
        origem = 13;
    }
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(empresa, nome)) {
        // The comparison passes no list, so there a missing integration just means no match.
        if (avisos)
            avisos->push_back({QStringLiteral("Não existe a integração=") + nome + u'.', kvt::ui::vbInformation,
                               QStringLiteral("Registro Inexistente")});
        return false;
    }
    m.Empresa = empresa;
    m.Data = c.emissao;
    // The number handed back to the caller is read from this field after Incluir.
    m.NumeroMovimento = 1;
    m.Valor = c.valor;
    m.NumeroDocumento = c.numeroCheque;
    m.CodigoLancamentoPadrao = integracao.CodigoLancamentoPadrao;
    m.Complemento = QStringLiteral("TM:") + c.tipoMovimento + QStringLiteral(" P:") + QString::number(c.periodo) +
                    u' ' + c.emitente;
    m.NumeroContaDebito = integracao.NumeroContaDebito;
    m.NumeroContaCredito = integracao.NumeroContaCredito;
    m.TipoMovimento = c.tipoMovimentoCaixa;
    m.CodigoUsuario = c.usuario;
    m.Periodo = c.periodo;
    m.NumeroIlha = c.ilha;
    m.Chave = chave_pista::ChequePrazo(c.conta);
    m.Origem = origem;
    return true;
}

}  // namespace

int IncluiMovimentoCaixa(int empresa, const ChequeCaixa& c, Avisos& avisos)
{
    cMovimentoCaixaPista m;
    if (!montaLancamento(empresa, c, m, &avisos)) return 0;
    if (c.novo) {
        m.DataDigitacao = kvt::clock::today();
        m.HoraDigitacao = kvt::clock::time();
        m.DataAlteracao = QDate();
        m.HoraAlteracao = QTime(0, 0);
    } else {
        // These are the stamps ExcluiMovimentoCaixa copied into the cheque; without that call they
        // are still null.
        m.DataDigitacao = c.dataDigitacao;
        m.HoraDigitacao = c.horaDigitacao;
        m.DataAlteracao = kvt::clock::today();
        m.HoraAlteracao = kvt::clock::time();
    }
    if (!kvt::db::EmPasso(m.conexao(), [&m] { return m.Incluir(); })) {
        avisos.push_back({QStringLiteral("Não foi integrado no caixa o valor=") + Format(c.valor, QStringLiteral("###,##0.00")), kvt::ui::vbInformation,
                          QStringLiteral("Erro de Integridade")});
        // LancamentoConfere rejects 0, so a cheque that kept this result is not taken as posted.
        return 0;
    }
    return m.NumeroMovimento;
}

bool LancamentoConfere(int empresa, const ChequeCaixa& c, int numeroMovimento)
{
    cMovimentoCaixaPista esperado, lancado;
    // The number is tested first, so a cheque without an entry costs no lookup.
    if (numeroMovimento <= 0 || !montaLancamento(empresa, c, esperado, nullptr) ||
        !lancado.LocalizarCodigo(empresa, c.emissao, numeroMovimento))
        return false;
    // User and stamps are left out: an entry typed by someone else on another day still matches.
    return lancado.Valor == esperado.Valor && lancado.NumeroDocumento == esperado.NumeroDocumento &&
           lancado.CodigoLancamentoPadrao == esperado.CodigoLancamentoPadrao &&
           lancado.Complemento == esperado.Complemento && lancado.NumeroContaDebito == esperado.NumeroContaDebito &&
           lancado.NumeroContaCredito == esperado.NumeroContaCredito && lancado.TipoMovimento == esperado.TipoMovimento &&
           lancado.Periodo == esperado.Periodo && lancado.NumeroIlha == esperado.NumeroIlha &&
           lancado.Chave == esperado.Chave && lancado.Origem == esperado.Origem;
}

void ExcluiMovimentoCaixa(int empresa, const QDate& emissao, int numeroMovimento, ChequeCaixa& c, Avisos& avisos)
{
    const QString titulo = QStringLiteral("Erro de Integridade.");
    cMovimentoCaixaPista m;
    if (!m.LocalizarCodigo(empresa, emissao, numeroMovimento)) {
        avisos.push_back({QStringLiteral("Não foi possível localizar o movimento do caixa!"), kvt::ui::vbInformation, titulo});
        return;
    }
    // Copied before the delete, while the record just located still holds them.
    c.dataDigitacao = m.DataDigitacao;
    c.horaDigitacao = m.HoraDigitacao;
    if (!kvt::db::EmPasso(m.conexao(), [&] { return m.Excluir(empresa, emissao, numeroMovimento); }))
        avisos.push_back({QStringLiteral("Não foi excluído o movimento do caixa!"), kvt::ui::vbInformation, titulo});
}

}  // namespace kvt::cheques

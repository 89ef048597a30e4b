/*
 * Posts the inclusion, alteration or deletion of a sundry sale line in one transaction that covers
 * the sale record, the stock, the sub-stock, the replenishment record and the cash entry.
 * LancaVendaOleo runs a Posting, whose roda takes a lock, compares the stored line with the one
 * the screen loaded and goes to inclui, altera or exclui. A step answers false to stop the
 * posting, and its messages are gathered for the caller instead of being shown while locks are
 * held. The cash entry is set to a fresh sum of the sale lines, so ajustaCaixa has to run after
 * the line itself was written or deleted.
 */
#include "stock/lancamento_oleo.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEstoque.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cTransferenciaInternaEstoque.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/entrada_produto.h"

#include <QStringList>

namespace kvt::stock {

using kvt::Currency;

namespace {

// This name picks the Integracao_Caixa row that plays two parts: trava locks it, and ajustaCaixa
// takes the accounts and the standard entry code from it.
const QString kIntegracaoOleo = QStringLiteral("VENDA DE LUBRIFICANTES");
const QString kTituloOleo = QStringLiteral("Erro de Integridade!");
constexpr int kAuditoriaDados = 10;

QString valorOleo(Currency v) { return Format(v, QStringLiteral("###,##0.00")); }
QString dataOleo(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }

// The work of one posting: what it tells, what it audits, the failure that stops it.
class Posting {
public:
    explicit Posting(const LancamentoOleo& l) : l_(l) {}

    ResultadoOleo roda()
    {
        db::cConexao& con = *gConexao;
        bool ok = false;
        {
            db::Transacao t(con);
            if (t.aberta()) {
                try {
                    // The lock comes first, so that what passos reads and sums cannot be changed
                    // by another posting of the same company in between.
                    ok = trava() && passos();
                } catch (const std::exception&) {
                    ok = false;
                    // Messages gathered before the exception are dropped, so the user gets one
                    // general message and not a partial account.
                    r_.avisos.clear();
                    aviso(QStringLiteral("Erro desconhecido na atualização de registro!"), kvt::ui::vbInformation,
                          QStringLiteral("Erro de Integridade"));
                }
                // The posting counts as done only once the commit has succeeded; a refused commit
                // turns ok back to false.
                if (ok) ok = t.Confirma();
            }
            // Gives a message to the failures that bring none of their own: a transaction that did
            // not open, a failed lock, locked read or commit, and an alteration without the
            // integration row.
            if (!ok && r_.avisos.empty())
                aviso(QStringLiteral("Erro desconhecido na atualização de registro!"), kvt::ui::vbInformation,
                      QStringLiteral("Erro de Integridade"));
        }
        // Runs after the block that holds the transaction, so the audit entries do not depend on
        // its outcome: an attempt that failed after queuing its text is audited too.
        for (const QString& a : auditorias_) GravaAuditoria(1, l_.tela, kAuditoriaDados, a);
        r_.ok = ok;
        // The steps fill gravada before the last of them has passed, so a failure must empty it
        // again; otherwise the caller would take an unsaved line for a stored one.
        if (!ok) r_.gravada = {};
        return r_;
    }

private:
    void aviso(const QString& texto, int estilo = kvt::ui::vbInformation, const QString& titulo = kTituloOleo)
    {
        r_.avisos.push_back({texto, estilo, titulo});
    }
    bool falha(const QString& texto)
    {
        // Answering false lets a step report and stop in a single return.
        aviso(texto);
        return false;
    }

    // Two workstations posting sundry sales of a company run one after the other: each reads the
    // combination's total it writes into the cash entry.
    bool trava()
    {
        // Setting Nome to itself changes no data but holds the row's write lock until the
        // transaction ends. Only a negative answer is a failure: a company without the row passes
        // here and is stopped later, when the integration is looked up.
        return gConexao->ExecutaSQL(QStringLiteral("UPDATE Integracao_Caixa SET Nome = Nome WHERE Empresa = ? AND Nome = ?"),
                                    {gEmpresa, kIntegracaoOleo}) >= 0;
    }

    bool passos()
    {
        // An inclusion has no stored line to compare. The other two must pass this check before
        // they write anything, since they give back the quantities held in atual.
        if (l_.operacao != OperacaoOleo::Inclusao && !atualComoGuardada()) return false;
        switch (l_.operacao) {
        case OperacaoOleo::Inclusao: return inclui();
        case OperacaoOleo::Alteracao: return altera();
        case OperacaoOleo::Exclusao: return exclui();
        }
        return false;
    }

    // The line as stored, locked until the posting ends: what the screen loaded, unless another
    // workstation (or a till selling into the same line) changed or deleted it since.
    bool atualComoGuardada()
    {
        const LinhaOleo& a = l_.atual;
        const auto rs = gConexao->AbreParaAtualizar(
            QStringLiteral("SELECT Quantidade, [Valor Total] FROM Movimento_Lubrificante WHERE Empresa = ? AND Data = ? AND Periodo = ?"
                           " AND [Numero da Ilha] = ? AND [Tipo do Movimento] = ? AND [Codigo do Tipo do SubEstoque] = ?"
                           " AND [Codigo do Produto2] = ? AND [Codigo do Funcionario] = ?"),
            {a.empresa, a.data, a.periodo, a.ilha, a.tipoMovimento, a.subEstoque, a.produto, a.funcionario});
        // A failed read is not taken for a deleted line; roda supplies the general message.
        if (rs.failed()) return false;
        // Quantity and total value decide whether the line is still the same. If the screen loaded
        // 2 units and a till has since made it 3, the posting stops, because giving back 2 would
        // leave the stock wrong by 1.
        if (rs.count() > 0 && rs.at(0, 0).toCurrency() == a.quantidade && rs.at(0, 1).toCurrency() == a.valorTotal) return true;
        r_.alteradaEmOutraEstacao = true;
        // No row found means the line was deleted, and the text says so; otherwise it was changed.
        return falha(TextoAlteradoEmOutraEstacao(rs.count() == 0));
    }

    QString textoAuditoria(const LinhaOleo& x, bool comSubEstoque) const
    {
        QString t = QStringLiteral("Dt:") + dataOleo(x.data) + QStringLiteral(" Per:") + QString::number(x.periodo) +
                    QStringLiteral(" Ilha:") + QString::number(x.ilha);
        // The sub-stock is named for an inclusion only; the texts of alterations and deletions
        // leave it out.
        if (comSubEstoque) t += QStringLiteral(" S.Est:") + QString::number(x.subEstoque);
        return t + QStringLiteral(" Vlr:") + valorOleo(x.valorTotal) + QStringLiteral(" Cod.Prod:") +
               QString::number(x.produto);
    }

    // The stock and the sale's sub-stock, through the stock mover; a product the company does not
    // stock is refused.
    bool estoque(const LinhaOleo& x, bool adiciona) { return move(x, adiciona, false); }
    bool subEstoque(const LinhaOleo& x, bool adiciona) { return move(x, adiciona, true); }
    bool move(const LinhaOleo& x, bool adiciona, bool sub)
    {
        MovimentoEstoque m;
        m.empresa = x.empresa;
        m.produto = x.produto;
        // The sign carries the direction: a sale of 3 sends -3, and taking that sale back sends
        // +3.
        m.quantidade = adiciona ? x.quantidade : -x.quantidade;
        // Each call moves either the stock or the sub-stock, never both, so a refusal can say
        // which one failed. A complete sale therefore needs both calls.
        m.estoque = !sub;
        m.subEstoque = sub ? x.subEstoque : 0;
        if (MovimentaEstoque(m) == EfeitoEstoque::Movido) return true;
        return falha(sub ? QStringLiteral("Não foi possível alterar o Sub-Estoque!") : QStringLiteral("Não foi possível alterar o Estoque!"));
    }

    static bool localizaTransferencia(cTransferenciaInternaEstoque& t, const LinhaOleo& x)
    {
        // The key has no movement type, which is why several sale lines can meet in one record.
        return t.LocalizarCodigo(x.empresa, x.data, x.periodo, x.ilha, x.subEstoque, x.produto, x.funcionario);
    }
    static void preencheTransferencia(cTransferenciaInternaEstoque& t, const LinhaOleo& x, Currency quantidade)
    {
        t.Empresa = x.empresa;
        t.Data = x.data;
        t.Periodo = x.periodo;
        t.NumeroIlha = x.ilha;
        t.CodigoSubEstoqueEntrada = x.subEstoque;
        t.CodigoProduto = x.produto;
        t.CodigoFuncionario = x.funcionario;
        t.CodigoSubEstoqueSaida = 1;
        t.Quantidade = quantidade;
        // A new record starts as not transferred. Once the flag is set, the postings here no
        // longer change the record.
        t.Transferido = false;
    }
    // A new line's replenishment. Lines that differ only in cash type share one record: the
    // quantity of the second adds to it.
    bool incluiTransferencia(const LinhaOleo& x)
    {
        cTransferenciaInternaEstoque t;
        if (localizaTransferencia(t, x)) {
            // A record already transferred keeps its quantity, and the sale still goes through.
            if (t.Transferido) return true;
            // A record of 2 that meets a new line of 3 becomes 5.
            t.Quantidade = t.Quantidade + x.quantidade;
            if (!t.Alterar(x.empresa, x.data, x.periodo, x.ilha, x.subEstoque, x.produto, x.funcionario))
                return falha(QStringLiteral("Não foi possível alterar o registro de transferência!"));
            return true;
        }
        preencheTransferencia(t, x, x.quantidade);
        if (!t.Incluir()) return falha(QStringLiteral("Não foi possível incluir o registro de transferência!"));
        return true;
    }

    // An altered line's replenishment. Lines that differ only in cash type share one record: the
    // record moves by this line's share only, and when the line leaves for another record (its
    // date, shift, island, sub-stock, product or attendant changed) the old one keeps the rest.
    bool alteraTransferencia(const LinhaOleo& a, const LinhaOleo& x)
    {
        cTransferenciaInternaEstoque t;
        const bool achou = localizaTransferencia(t, a);
        // This test comes before the keys are compared, so a transferred record ends the step
        // whether or not the line moved to another key.
        if (achou && t.Transferido) return true;
        const bool mesma = a.empresa == x.empresa && a.data == x.data && a.periodo == x.periodo && a.ilha == x.ilha &&
                           a.subEstoque == x.subEstoque && a.produto == x.produto && a.funcionario == x.funcionario;
        // Without a record for the old line there is no share to take back, and the new quantity
        // enters in full.
        if (!achou) return incluiTransferencia(x);
        if (mesma) {
            // Only this line's share is exchanged: in a record of 10, a line going from 4 to 6
            // gives 10 - 4 + 6 = 12.
            t.Quantidade = t.Quantidade - a.quantidade + x.quantidade;
            if (!t.Alterar(a.empresa, a.data, a.periodo, a.ilha, a.subEstoque, a.produto, a.funcionario))
                return falha(QStringLiteral("Não foi possível alterar o registro de transferência!"));
            return true;
        }
        // What the other lines still need under the old key. A record of 10 losing a line of 4
        // keeps 6; a record of 4 losing that line has nothing left and is deleted.
        const Currency resta = t.Quantidade - a.quantidade;
        // The comma operator sets the new quantity before Alterar writes the record, both within
        // the condition's branch.
        const bool ok = resta > Currency()
                            ? (t.Quantidade = resta,
                               t.Alterar(a.empresa, a.data, a.periodo, a.ilha, a.subEstoque, a.produto, a.funcionario))
                            : t.Excluir(a.empresa, a.data, a.periodo, a.ilha, a.subEstoque, a.produto, a.funcionario);
        if (!ok) return falha(QStringLiteral("Não foi possível alterar o registro de transferência!"));
        // The line then enters its new key like a new one, adding to a record that may already be
        // there.
        return incluiTransferencia(x);
    }

    // The combination's cash entry made equal to its lines' total: the entry found is replaced by
    // a new one (its typing date and time kept), or, for a deletion, rewritten in place; no entry
    // is left for a total of zero.
    bool ajustaCaixa(const LinhaOleo& x, bool alteracao, bool exclusao)
    {
        cIntegracaoCaixa integracao;
        // Without the integration there are no accounts to post to, so the answer is false. The
        // detailed message is for inclusions; a deletion gets its message from exclui.
        if (!integracao.LocalizarCodigo(gEmpresa, kIntegracaoOleo)) {
            if (!alteracao && !exclusao)
                aviso(QStringLiteral("Não existe a integração=") + kIntegracaoOleo + u'.', kvt::ui::vbInformation,
                      QStringLiteral("Registro Inexistente"));
            return false;
        }
        // This text identifies the combination among the cash entries, so the searches below and
        // the new entry must use the same one.
        const QString complemento = ComplementoOleo(x.periodo, x.ilha, x.subEstoque, x.tipoMovimento);
        // Summed within the transaction, so the total reflects the line as just written. If lines
        // of 30.00 and 20.00 stood there and the second was deleted, the total is now 30.00. The
        // attendant narrows the sum only when the cash is kept individually.
        const Currency total = TotalCombinacaoOleo(x, l_.caixaIndividual ? x.funcionario : 0);
        // With the cash kept per attendant, the clerk typing from the menu posts each attendant's
        // sales to an entry of that attendant's own, which the key text names; the cash
        // program's call posts to its user's entry.
        const bool porFuncionario = l_.caixaIndividual && !l_.chamada;
        // For sub-stock 2 the key is LUBRI|@|2|@|, and with attendant 15 it is LUBRI|@|2|@|15|@|.
        // The search by attendant compares the whole text, so a change of format would no longer
        // find entries stored before.
        QString chave = QStringLiteral("LUBRI|@|") + QString::number(x.subEstoque) + QStringLiteral("|@|");
        if (porFuncionario) chave += QString::number(x.funcionario) + QStringLiteral("|@|");
        cMovimentoCaixaPista m;
        bool achou = false;
        if (porFuncionario) {
            // MIN picks the lowest number should several entries match. With no match it yields
            // NULL, and the test for a number above zero below then counts the entry as not found.
            const int numero = gConexao
                                   ->ExecutaEscalar(QStringLiteral("SELECT MIN([Numero do Movimento]) FROM MovimentoCaixaPista"
                                                                   " WHERE Empresa = ? AND Data = ? AND Periodo = ? AND"
                                                                   " [Numero da Ilha] = ? AND Complemento = ? AND"
                                                                   " [Numero da Conta Credito] = ? AND [Dados Interno] = ?"),
                                                    {gEmpresa, x.data, x.periodo, x.ilha, complemento,
                                                     integracao.NumeroContaCredito, chave})
                                   .toInt();
            achou = numero > 0 && m.LocalizarCodigo(gEmpresa, x.data, numero);
        } else {
            // In this branch an individual cash means a call from the cash program, so the search
            // is narrowed to its user; a shared cash is searched by the combination alone.
            achou = l_.caixaIndividual
                        ? m.LocalizarComplementoTipo(gEmpresa, x.data, x.periodo, x.ilha, complemento,
                                                     integracao.NumeroContaCredito, QStringLiteral("C"), l_.codigoUsuario)
                        : m.LocalizarComplemento(gEmpresa, x.data, x.periodo, x.ilha, complemento,
                                                 integracao.NumeroContaCredito, QStringLiteral("C"));
        }
        const QDate agoraData = kvt::clock::today();
        const QTime agoraHora = kvt::clock::now().time();
        // These defaults serve a first entry; an entry found below passes on its own typing date
        // and time.
        QDate dataDigitacao = agoraData;
        QTime horaDigitacao = agoraHora;
        if (achou) {
            dataDigitacao = m.DataDigitacao;
            horaDigitacao = m.HoraDigitacao;
            // With sales still left in the combination, the existing entry gets the smaller value
            // and keeps its number and remaining fields. An alteration that moves a line away
            // comes through here too, for the combination it leaves.
            if (exclusao && total != Currency()) {
                m.Valor = total;
                if (!m.Alterar(gEmpresa, m.Data, m.NumeroMovimento)) {
                    aviso(QStringLiteral("Não foi possível alterar o movimento do caixa!"), kvt::ui::vbInformation,
                          QStringLiteral("Erro de Integridade."));
                    return false;
                }
                return true;
            }
            // Reached when the entry is to be replaced, or when a deletion has brought the total
            // to zero.
            if (!m.Excluir(gEmpresa, m.Data, m.NumeroMovimento)) {
                aviso(QStringLiteral("Não foi possível excluir o movimento caixa!"), kvt::ui::vbInformation,
                      QStringLiteral("Erro de Integridade"));
                return false;
            }
        }
        // The old entry is already gone, so stopping here leaves none. A deletion that found no
        // entry while other sales remain goes on and creates one for them.
        if (total == Currency()) return true;
        cMovimentoCaixaPista n;
        n.Empresa = gEmpresa;
        n.Data = x.data;
        n.NumeroMovimento = 1;
        n.Valor = total;
        n.NumeroDocumento = QString();
        n.CodigoLancamentoPadrao = integracao.CodigoLancamentoPadrao;
        n.Complemento = complemento;
        n.NumeroContaDebito = integracao.NumeroContaDebito;
        n.NumeroContaCredito = integracao.NumeroContaCredito;
        n.TipoMovimento = l_.tipoMovimentoCaixa;
        n.CodigoUsuario = l_.codigoUsuario;
        n.Periodo = x.periodo;
        n.NumeroIlha = x.ilha;
        n.Chave = chave;
        n.Origem = l_.origem;
        n.DataDigitacao = dataDigitacao;
        n.HoraDigitacao = horaDigitacao;
        // Only an alteration stamps these fields; otherwise the date stays null and the time is
        // midnight.
        n.DataAlteracao = alteracao ? agoraData : QDate();
        n.HoraAlteracao = alteracao ? agoraHora : QTime(0, 0);
        if (!n.Incluir()) {
            aviso(QStringLiteral("Não foi integrado no caixa o valor=") + valorOleo(l_.nova.valorTotal),
                  kvt::ui::vbInformation, QStringLiteral("Erro de Integridade"));
            return false;
        }
        return true;
    }

    bool inclui()
    {
        const LinhaOleo& x = l_.nova;
        // Queued before the first write, so that a refused inclusion leaves its trace too.
        auditorias_ << textoAuditoria(x, true);
        cMovimentoLubrificante m;
        x.preenche(m);
        if (!m.Incluir()) return falha(QStringLiteral("Não foi possível incluir o registro!"));
        r_.gravada = x;
        // The goods leave the stock and the sub-stock, and the replenishment record between the
        // two notes the same quantity. The first refusal stops the rest.
        if (!estoque(x, false) || !incluiTransferencia(x) || !subEstoque(x, false)) return false;
        // Comes last because the sum must already contain the new line. A failure here refuses the
        // whole sale, with the cause from ajustaCaixa listed before this message.
        if (!ajustaCaixa(x, false, false)) {
            aviso(QStringLiteral("Erro ao incluir registro!\nNão foi possível integrar com o Caixa!"), kvt::ui::vbCritical,
                  QStringLiteral("Erro na Inclusão."));
            return false;
        }
        return true;
    }

    bool altera()
    {
        const LinhaOleo& a = l_.atual;
        LinhaOleo x = l_.nova;
        // The line keeps its place in the typing order, whatever the caller put in nova.
        x.ordem = a.ordem;
        cIntegracaoCaixa integracao;
        // Without the integration an alteration stops without a word.
        if (!integracao.LocalizarCodigo(gEmpresa, kIntegracaoOleo)) return false;
        // The old quantities go back in full before the new ones are taken out below. A line going
        // from 5 to 3 returns 5 and takes 3, and when the product or sub-stock changes, each side
        // gets its own move.
        if (!estoque(a, true) || !subEstoque(a, true)) return false;
        auditorias_ << QStringLiteral("De: ") + textoAuditoria(a, false) << QStringLiteral("Para: ") + textoAuditoria(x, false);
        cMovimentoLubrificante m;
        x.preenche(m);
        // The record carries the new values, while the arguments are the old key that finds the
        // stored row.
        if (!m.Alterar(a.empresa, a.data, a.periodo, a.ilha, a.tipoMovimento, a.subEstoque, a.produto, a.funcionario))
            return falha(QStringLiteral("Não foi possível alterar o registro!"));
        if (!alteraTransferencia(a, x)) return false;
        r_.gravada = x;
        if (!estoque(x, false) || !subEstoque(x, false)) return false;
        // The old combination gives up the line's total; the new one takes it.
        const bool outraCombinacao = a.data != x.data || a.periodo != x.periodo || a.ilha != x.ilha ||
                                     a.subEstoque != x.subEstoque || a.tipoMovimento != x.tipoMovimento ||
                                     (l_.caixaIndividual && a.funcionario != x.funcionario);
        // The line is already rewritten, so the old combination's sum no longer holds it. If a
        // line of 20 moves from a shift totalling 50 to one totalling 10, the first entry falls to
        // 30 and the second rises to 30. Within the same combination the second call alone is
        // enough.
        if ((outraCombinacao && !ajustaCaixa(a, true, true)) || !ajustaCaixa(x, true, false)) {
            aviso(QStringLiteral("Não foi possível integrar com o Caixa!"), kvt::ui::vbInformation,
                  QStringLiteral("Erro de Integridade."));
            return false;
        }
        return true;
    }

    bool exclui()
    {
        const LinhaOleo& a = l_.atual;
        auditorias_ << textoAuditoria(a, false);
        cTransferenciaInternaEstoque t;
        const bool temTransferencia = localizaTransferencia(t, a);
        cMovimentoLubrificante m;
        // A lost transaction stops the deletion even when Excluir answered true, before any stock
        // is moved.
        if (!m.Excluir(a.empresa, a.data, a.periodo, a.ilha, a.tipoMovimento, a.subEstoque, a.produto, a.funcionario) ||
            gConexao->transacaoPerdida())
            return falha(QStringLiteral("Não foi possível excluir o registro!"));
        if (!estoque(a, true)) return false;
        // Called after the sale line is gone, so that the remaining total leaves it out.
        if (!ajustaCaixa(a, false, true)) return falha(QStringLiteral("Não foi possível excluir o movimento no caixa!"));
        if (!subEstoque(a, true)) return false;
        // Only this line's share goes: a record of 7 shared with others keeps 4 after a line of 3
        // is deleted, and is removed when nothing is left. A transferred record stays as it is.
        if (temTransferencia && !t.Transferido) {
            const Currency resta = t.Quantidade - a.quantidade;
            const bool ok = resta > Currency()
                                ? (t.Quantidade = resta, t.Alterar(a.empresa, a.data, a.periodo, a.ilha, a.subEstoque,
                                                                   a.produto, a.funcionario))
                                : t.Excluir(a.empresa, a.data, a.periodo, a.ilha, a.subEstoque, a.produto, a.funcionario);
            if (!ok) return falha(QStringLiteral("Não foi possível excluir o registro de transferência!"));
        }
        return true;
    }

    // Held by reference, so the request must outlive the Posting; LancaVendaOleo uses both within
    // one expression.
    const LancamentoOleo& l_;
    ResultadoOleo r_;
    // Filled during the steps and written by roda once the transaction's block has ended.
    QStringList auditorias_;
};

}  // namespace

LinhaOleo LinhaOleo::de(const cMovimentoLubrificante& m)
{
    // This and preenche carry the same thirteen fields in opposite directions. A field added to
    // only one of them would be lost when a loaded line is written back.
    LinhaOleo x;
    x.empresa = m.Empresa;
    x.data = m.Data;
    x.periodo = m.Periodo;
    x.ilha = m.NumeroIlha;
    x.tipoMovimento = m.TipoMovimento;
    x.subEstoque = m.CodigoTipoSubEstoque;
    x.produto = m.CodigoProduto2;
    x.funcionario = m.CodigoFuncionario;
    x.quantidade = m.Quantidade;
    x.valorCusto = m.ValorCusto;
    x.valorVenda = m.ValorVenda;
    x.valorTotal = m.ValorTotal;
    x.ordem = m.OrdemDigitacao;
    return x;
}

void LinhaOleo::preenche(cMovimentoLubrificante& m) const
{
    // Sets the fields a line knows and leaves the rest of the record as the caller has it.
    m.Empresa = empresa;
    m.Data = data;
    m.Periodo = periodo;
    m.NumeroIlha = ilha;
    m.TipoMovimento = tipoMovimento;
    m.CodigoTipoSubEstoque = subEstoque;
    m.CodigoProduto2 = produto;
    m.CodigoFuncionario = funcionario;
    m.Quantidade = quantidade;
    m.ValorCusto = valorCusto;
    m.ValorVenda = valorVenda;
    m.ValorTotal = valorTotal;
    m.OrdemDigitacao = ordem;
}

bool LinhaOleo::mesmaChave(const LinhaOleo& o) const
{
    // Compares the eight fields by which atualComoGuardada finds a stored line; quantity, prices
    // and order play no part.
    return empresa == o.empresa && data == o.data && periodo == o.periodo && ilha == o.ilha &&
           tipoMovimento == o.tipoMovimento && subEstoque == o.subEstoque && produto == o.produto &&
           funcionario == o.funcionario;
}

QString ComplementoOleo(int periodo, int ilha, int subEstoque, int tipoMovimento)
{
    // An example is LUBRIFICANTES Per:1 Ilha:2 S.Est:3 T.Mov:4. The fixed wording takes 38 of the
    // 50 characters, which leaves 12 for the four numbers. Cash entries are found again by this
    // text, so new wording would miss those already stored.
    return (QStringLiteral("LUBRIFICANTES Per:") + QString::number(periodo) + QStringLiteral(" Ilha:") +
            QString::number(ilha) + QStringLiteral(" S.Est:") + QString::number(subEstoque) + QStringLiteral(" T.Mov:") +
            QString::number(tipoMovimento))
        .left(50);
}

Currency TotalCombinacaoOleo(const LinhaOleo& c, int funcionario)
{
    QString sql = QStringLiteral(
        "SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante WHERE Empresa = ? AND Data = ? AND Periodo = ?"
        " AND [Numero da Ilha] = ? AND [Codigo do Tipo do SubEstoque] = ? AND [Tipo do Movimento] = ?");
    // The order follows the question marks, with the sub-stock ahead of the movement type, unlike
    // the line's key elsewhere.
    db::Params p{c.empresa, c.data, c.periodo, c.ilha, c.subEstoque, c.tipoMovimento};
    // Zero means all attendants together.
    if (funcionario > 0) {
        sql += QStringLiteral(" AND [Codigo do Funcionario] = ?");
        p.push_back(funcionario);
    }
    // A combination without lines sums to zero through COALESCE, which ajustaCaixa takes as no
    // entry being due.
    return gConexao->ExecutaEscalar(sql, p).toCurrency().round(4, kvt::Rounding::HalfEven);
}

// Each call needs a fresh Posting, since messages and audit texts pile up in the object and are
// not reset.
ResultadoOleo LancaVendaOleo(const LancamentoOleo& l) { return Posting(l).roda(); }

void MostraAvisosOleo(const std::vector<AvisoOleo>& avisos)
{
    // Shown in the order they were gathered. Keeping this apart from LancaVendaOleo means that no
    // lock waits for the user to answer a box.
    for (const AvisoOleo& a : avisos) kvt::ui::MsgBox(a.texto, a.estilo, a.titulo);
}

}  // namespace kvt::stock

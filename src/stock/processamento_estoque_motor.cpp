/*
 * Recalculates a company's stock from its recorded movements, one step per call, each step in a
 * transaction of its own. ProcessaPassoEstoque builds an Execucao, whose roda locks the stock
 * tables, loads the CFOP signs and sends the step to its method. Most of those methods sum the
 * period's rows by product and pass each sum to movimenta, which moves stock and sub-stock through
 * MovimentaEstoque. Messages and audit texts raised on the way are queued and released after the
 * transaction ends, so a rollback cannot take them. TextosDoPasso words each step for the
 * question, the audit and the conclusion.
 */
#include "stock/processamento_estoque_motor.h"

#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cCfop.h"
#include "records/cEstoque.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_datas.h"
#include "stock/entrada_produto.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <utility>

namespace kvt::stock {

using kvt::Currency;
using kvt::db::Params;
using kvt::shell::MensagemProcessamento;

namespace {

// The first 20 characters of the company's name, for the audit texts that also carry dates; a
// shorter name comes back whole.
QString nome20(const PedidoEstoque& p) { return p.nomeEmpresa.left(20); }
QString de(const PedidoEstoque& p) { return kvt::shell::DataTexto(p.inicial); }
QString ate(const PedidoEstoque& p) { return kvt::shell::DataTexto(p.final); }
QString periodo(const PedidoEstoque& p) { return QStringLiteral(" De:") + de(p) + QStringLiteral(" a ") + ate(p); }

// How the steps that fail on a row end: undone with a cancel message, or with the error alone.
QString mensagemCancelamento(PassoEstoque passo)
{
    switch (passo) {
    case PassoEstoque::CalculaSaidasInternas: return QStringLiteral("Todo o processamento de cálculo da saída interna está cancelado!");
    case PassoEstoque::CalculaSaidasCupom: return QStringLiteral("Todo o processamento de cálculo da saída ECF está cancelado!");
    case PassoEstoque::CalculaSaidasNfe: return QStringLiteral("Todo o processamento de cálculo da NFe está cancelado!");
    // No step calls cancela to reach this; an empty text would make roda report the database error
    // instead.
    default: return {};
    }
}

// Outcome of one movement. The steps stop at Falhou alone, whose message and audit text are queued
// by then; SemEstoque means nothing was moved and the loop goes on.
enum class Efeito { Feito, SemEstoque, Falhou };

// The sub-stock the shop's sales leave.
constexpr int kSubEstoqueLoja = 2;
// The product group of the fuels.
constexpr int kGrupoCombustivel = 4;

// One run over the shared connection; the step in hand holds its savepoint.
class Execucao {
public:
    // Request and message list are kept by reference, so both must outlive the object; nothing is
    // read from the database yet.
    Execucao(const PedidoEstoque& p, kvt::db::cConexao& con, kvt::shell::MensagensProcessamento& msgs)
        : p_(p), con_(con), msgs_(msgs)
    {
    }

    // The step in its own transaction, which holds the stock's writes: a sale at another
    // workstation waits for its end, in the order the sales take the two tables. A step that did
    // not end well leaves nothing behind. False when the database refused the transaction itself.
    bool roda(PassoEstoque passo)
    {
        const TextosPassoEstoque t = TextosDoPasso(passo, p_);
        // Written before the step's transaction opens, so the attempt stays on record even when
        // the step is undone.
        GravaAuditoria(1, p_.tela, kvt::shell::AuditoriaProcessamento, t.auditoria);
        pendentes_.clear();
        auditoriasPendentes_.clear();
        cancelamento_.clear();
        bool ok = false;
        // Kept apart from ok: this one says whether the transaction, the locks, the CFOP signs and
        // the commit were granted, ok whether the step itself ended well. A row refused in
        // mid-step gives ok false and transacao true, and roda returns true with the failure told
        // in its messages.
        bool transacao = true;
        QString erro;
        int numero = 0;
        {
            kvt::db::Transacao degrau(con_);
            // falhou reads the connection's last error, so one left by earlier work would make a
            // good step look failed.
            con_.clearError();
            try {
                // The chain stops at the first refusal. The signs are loaded after the locks and
                // before the step, whose sinal looks codes up in them.
                transacao = degrau.aberta() && con_.TravaEscritas(QStringLiteral("Estoque")) &&
                            con_.TravaEscritas(QStringLiteral("SubEstoque")) && sinais_.Carrega();
                // A step may return true although a statement under it failed without its result
                // being tested; the check of the last error catches that.
                ok = transacao && executa(passo) && !falhou();
            } catch (const std::exception& e) {
                ok = false;
                erro = QString::fromUtf8(e.what());
            }
            // Read before Cancela, so the undo cannot replace the error. An exception has its text
            // already and no number, so its message starts with 0.
            if (!ok && erro.isEmpty()) {
                erro = con_.lastError();
                numero = con_.lastErrorNumber();
            }
            if (ok) {
                ok = degrau.Confirma();
                // A refused commit counts against the transaction, not the step: this is the late
                // case in which roda returns false.
                transacao = ok;
                if (!ok) {
                    erro = con_.lastError();
                    numero = con_.lastErrorNumber();
                }
            } else {
                degrau.Cancela();
            }
        }
        // Now outside the transaction, the queued audit texts are out of the undo's reach. The
        // queued messages go out on success as well: an unknown CFOP is told even if the step was
        // committed.
        for (const QString& a : auditoriasPendentes_) GravaAuditoria(1, p_.tela, kvt::shell::AuditoriaProcessamento, a);
        msgs_.insert(msgs_.end(), pendentes_.begin(), pendentes_.end());
        if (ok) {
            msgs_.push_back({QStringLiteral("A empresa ") + p_.nomeEmpresa + u'\n' + t.conclusao, kvt::ui::vbInformation,
                             QStringLiteral("Operação Concluida!")});
            return true;
        }
        // A step that named its cancellation gets that text, in the audit too; otherwise the error
        // number and text are what is left to tell.
        if (!cancelamento_.isEmpty()) {
            GravaAuditoria(1, p_.tela, kvt::shell::AuditoriaProcessamento, cancelamentoAuditoria_);
            msgs_.push_back({cancelamento_, kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!")});
        } else {
            msgs_.push_back({QString::number(numero) + QStringLiteral(" - ") + erro, 0, QString()});
        }
        return transacao;
    }

private:
    bool executa(PassoEstoque passo);

    // The stock of the product moved through the postings' own mover; `sub`: its sub-stock too
    // (`estoque` false: the sub-stock alone). A product the company does not stock passes (coupon
    // fuels), as it passes in the postings.
    Efeito movimenta(bool estoque, bool sub, int codigo, int tipoSub, Currency q, bool adiciona)
    {
        const QString palavra = adiciona ? QStringLiteral("Adicionar") : QStringLiteral("Subtrair");
        // The fiscal run moves no sub-stock, so a movement of the sub-stock alone has nothing to
        // do there.
        if (p_.fiscal && !estoque) return Efeito::SemEstoque;
        MovimentoEstoque m;
        m.empresa = p_.empresa;
        m.produto = codigo;
        // The direction becomes the sign: 3 to subtract goes as -3. A negative sum turns round by
        // the same rule, so subtracting -2 puts 2 back.
        m.quantidade = adiciona ? q : -q;
        m.subEstoque = sub && !p_.fiscal ? tipoSub : 0;
        m.estoque = estoque;
        m.fiscal = p_.fiscal;
        switch (MovimentaEstoque(m)) {
        case EfeitoEstoque::Movido: return Efeito::Feito;
        case EfeitoEstoque::SemEstoque: return Efeito::SemEstoque;
        case EfeitoEstoque::EstoqueRecusado: return falhaEstoque(palavra, codigo, q);
        // Leaves the switch for the sub-stock's own audit text and message below; that audit text
        // also carries the sub-stock type.
        case EfeitoEstoque::SubEstoqueRecusado: break;
        }
        auditoriasPendentes_ << QStringLiteral("Erro ") + palavra + QStringLiteral(" SubEstoque. Cod:") + QString::number(codigo) +
                                    QStringLiteral(" SubEst:") + QString::number(tipoSub) + QStringLiteral(" Qtd:") +
                                    q.toPlainString();
        pendentes_.push_back({QStringLiteral("Não foi possível ") + palavra + QStringLiteral(" SubEstoque!"), kvt::ui::vbCritical,
                              QStringLiteral("Erro de Integridade!")});
        return Efeito::Falhou;
    }

    // Queues rather than writes, since the transaction is still open and about to be undone. The
    // quantity is told as the step summed it, without the direction's sign: palavra gives the
    // direction.
    Efeito falhaEstoque(const QString& palavra, int codigo, Currency q)
    {
        auditoriasPendentes_ << QStringLiteral("Erro ") + palavra + QStringLiteral(" Estoque. Cod:") + QString::number(codigo) +
                                    QStringLiteral(" Qtd:") + q.toPlainString();
        pendentes_.push_back({QStringLiteral("Não foi possível ") + palavra + QStringLiteral(" Estoque o produto:") +
                                  QString::number(codigo),
                              kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!")});
        return Efeito::Falhou;
    }

    // A statement of the step failed (an update answering false for a missing row is none).
    bool falhou() const { return !con_.lastError().isEmpty(); }

    // A step's failure on a row: the step is undone; the steps that cancel say so.
    bool cancela(PassoEstoque passo, const QString& auditoria = {})
    {
        // A text set here is what makes roda choose the cancellation message. The fixed false lets
        // a step end by returning this call directly.
        cancelamento_ = mensagemCancelamento(passo);
        cancelamentoAuditoria_ = auditoria.isEmpty() ? cancelamento_ : auditoria;
        return false;
    }

    // The sign of a row's CFOP; empty when the code is empty or the register lacks it, which is
    // told (after the run, with the other messages) and the row goes its natural way.
    std::optional<QString> sinal(const QString& cfop)
    {
        // Called once per row, not per code: two products entered under the same unknown CFOP
        // produce two messages.
        if (auto s = sinais_.Sinal(cfop)) return s;
        pendentes_.push_back({SinaisEstoqueCfop::MensagemInexistente(cfop), kvt::ui::vbCritical, QStringLiteral("Erro de Integridade")});
        return std::nullopt;
    }

    // The sundry sales are ticked beside the step: they count the till's items other than fuel
    // and the shop's sales.
    bool comSaidasInternas() const
    {
        // Relies on the request's list holding the internal sales before the coupon or shop step
        // runs; the answer decides which step counts the till's other items and the shop's sales.
        return !p_.fiscal && std::find(p_.passos.begin(), p_.passos.end(), PassoEstoque::CalculaSaidasInternas) != p_.passos.end();
    }

    // The product filter, else (or also, with `ambos`) the group's through Produto.
    QString filtro(const QString& colunaProduto, Params& params, bool ambos, const QString& colunaGrupo = {}) const
    {
        // Appends its values to params as it adds each placeholder, so the values of earlier
        // placeholders must be in params already. With product 15 and group 4 the result is the
        // product condition alone, or both conditions if ambos is set; with both at zero it is
        // empty and nothing is filtered.
        QString sql;
        if (p_.produto > 0) {
            sql += QStringLiteral(" AND ") + colunaProduto + QStringLiteral(" = ?");
            params.push_back(p_.produto);
            if (!ambos) return sql;
        }
        if (p_.grupo > 0) {
            if (!colunaGrupo.isEmpty()) sql += QStringLiteral(" AND ") + colunaGrupo + QStringLiteral(" = ?");
            else
                sql += QStringLiteral(" AND ") + colunaProduto +
                       QStringLiteral(" IN (SELECT Codigo FROM Produto WHERE [Codigo do Grupo] = ?)");
            params.push_back(p_.grupo);
        }
        return sql;
    }

    bool linhas(const QString& sql, const Params& params, kvt::db::Recordset& rs)
    {
        // An empty result is a success with count zero; false stands for a failed query.
        rs = con_.AbreRecordset(sql, params);
        return !rs.failed();
    }

    // The direction of a movement step, reversed by "Cálculo Inverso".
    bool direcao(bool adiciona) const { return p_.inverso ? !adiciona : adiciona; }

    bool zera();
    bool somaInventario();
    bool moveInventarioContabil();
    bool entradas();
    bool saidasInternas();
    // The till's coupon lines summed by product and the sub-stock each was sold from: the fuels'
    // (true), the other items' (false) or all. A line brought in from a shop sale moved no stock
    // (the shop sale did): only the fiscal stock counts it.
    bool vendasCaixa(std::optional<bool> combustiveis, kvt::db::Recordset& rs);
    // The shop's sales summed by product, not the till's copies of its own coupon lines.
    bool vendasLoja(kvt::db::Recordset& rs);
    bool saidasCupom();
    bool saidasNfe();
    bool saidasConveniencia();
    bool transferenciasSubEstoque();

    const PedidoEstoque& p_;
    kvt::db::cConexao& con_;
    kvt::shell::MensagensProcessamento& msgs_;
    SinaisEstoqueCfop sinais_;
    // Held until the transaction is over; movimenta, falhaEstoque, sinal and the transfers out
    // fill it.
    kvt::shell::MensagensProcessamento pendentes_;
    QStringList auditoriasPendentes_;
    QString cancelamento_;
    QString cancelamentoAuditoria_;
};

bool Execucao::executa(PassoEstoque passo)
{
    switch (passo) {
    case PassoEstoque::ZeraEstoque: return zera();
    case PassoEstoque::SomaEntradasInventario: return somaInventario();
    case PassoEstoque::MoveInventarioContabil: return moveInventarioContabil();
    case PassoEstoque::CalculaEntradas: return entradas();
    case PassoEstoque::CalculaSaidasInternas: return saidasInternas();
    case PassoEstoque::CalculaSaidasCupom: return saidasCupom();
    case PassoEstoque::CalculaSaidasNfe: return saidasNfe();
    case PassoEstoque::CalculaSaidasConveniencia: return saidasConveniencia();
    case PassoEstoque::CalculaTransferenciaSubEstoque: return transferenciasSubEstoque();
    }
    // Reached only by a value outside the enumeration; it ends as a failed step.
    return false;
}

bool Execucao::zera()
{
    Params pe{p_.empresa};
    // The fiscal quantity is a second column of the same Estoque rows, so zeroing one leaves the
    // other as it was.
    QString sql = p_.fiscal ? QStringLiteral("UPDATE Estoque SET [Quantidade Temporaria] = 0 WHERE Empresa = ?")
                            : QStringLiteral("UPDATE Estoque SET Quantidade = 0 WHERE Empresa = ?");
    if (p_.grupo > 0) {
        sql += QStringLiteral(" AND [Grupo do Produto] = ?");
        pe.push_back(p_.grupo);
    }
    if (p_.produto > 0) {
        sql += QStringLiteral(" AND [Codigo do Produto2] = ?");
        pe.push_back(p_.produto);
    }
    // Below zero is a failed statement; zero rows changed passes, as when the filter finds no
    // product in stock.
    if (con_.ExecutaSQL(sql, pe) < 0) return false;
    if (p_.fiscal) return true;
    Params ps{p_.empresa};
    // Sub-stocks are zeroed along with the stock, so that later steps add to both from the same
    // start. The group is looked up through Produto here, while Estoque has a column of its own
    // for it.
    const QString onde = filtro(QStringLiteral("[Codigo do Produto2]"), ps, false);
    return con_.ExecutaSQL(QStringLiteral("UPDATE SubEstoque SET Quantidade = 0 WHERE Empresa = ?") + onde, ps) >= 0;
}

// Adds the inventory entries (type 3) of the period on top of what the stock holds, whatever the
// setting of Cálculo Inverso: direcao is not asked.
bool Execucao::somaInventario()
{
    Params params{p_.empresa, p_.inicial, p_.final};
    // A null sub-stock counts as 1 in both the SELECT and the GROUP BY: 10 without sub-stock and 5
    // in sub-stock 1 come back as one row of 15.
    const QString sql = QStringLiteral("SELECT [Codigo do Produto], COALESCE(SubEstoque, 1), SUM(Quantidade) FROM Entrada_Produto"
                                       " WHERE Empresa = ? AND [Data da Entrada] >= ? AND [Data da Entrada] <= ?"
                                       " AND [Tipo da Entrada] = 3") +
                        filtro(QStringLiteral("[Codigo do Produto]"), params, false) +
                        QStringLiteral(" GROUP BY [Codigo do Produto], COALESCE(SubEstoque, 1) ORDER BY 1, 2");
    kvt::db::Recordset rs;
    if (!linhas(sql, params, rs)) return false;
    for (int r = 0; r < rs.count(); ++r)
        if (movimenta(true, true, rs.at(r, 0).toInt(), rs.at(r, 1).toInt(), rs.at(r, 2).toCurrency(), true) == Efeito::Falhou)
            return false;
    return true;
}

// Adds the archived quantities, it does not replace the present ones: a stock of 5 with 20
// archived becomes 25, and 20 only if the zeroing step ran before. The archive is read without a
// sub-stock, so the whole quantity goes to sub-stock 1 too.
bool Execucao::moveInventarioContabil()
{
    // The accounting inventory of the date the step names (its question and audit row name it).
    Params params{p_.empresa, p_.inicial};
    QString sql = QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque2 WHERE Empresa = ? AND Data = ?");
    if (p_.grupo > 0) {
        sql += QStringLiteral(" AND [Grupo do Produto] = ?");
        params.push_back(p_.grupo);
    }
    if (p_.produto > 0) {
        sql += QStringLiteral(" AND [Codigo do Produto2] = ?");
        params.push_back(p_.produto);
    }
    sql += QStringLiteral(" ORDER BY [Codigo do Produto2]");
    kvt::db::Recordset rs;
    if (!linhas(sql, params, rs)) return false;
    for (int r = 0; r < rs.count(); ++r)
        if (movimenta(true, true, rs.at(r, 0).toInt(), 1, rs.at(r, 1).toCurrency(), true) == Efeito::Falhou) return false;
    return true;
}

bool Execucao::entradas()
{
    // Invoices, signed by their CFOP.
    Params params{p_.empresa, p_.inicial, p_.final};
    // CFOP is part of the grouping because the sign depends on it; one product may return one row
    // to add and another to subtract.
    const QString sql =
        QStringLiteral("SELECT [Codigo do Produto], COALESCE(SubEstoque, 1), COALESCE(CFOP, ''), SUM(Quantidade) FROM Entrada_Produto"
                       " WHERE Empresa = ? AND [Data da Entrada] >= ? AND [Data da Entrada] <= ? AND [Tipo da Entrada] = 1") +
        filtro(QStringLiteral("[Codigo do Produto]"), params, !p_.fiscal) +
        QStringLiteral(" GROUP BY [Codigo do Produto], COALESCE(SubEstoque, 1), COALESCE(CFOP, '') ORDER BY 1, 2, 3");
    kvt::db::Recordset rs;
    if (!linhas(sql, params, rs)) return false;
    for (int r = 0; r < rs.count(); ++r) {
        // sentido gives the natural direction, which direcao may turn. Rows of 100 with a positive
        // sentido and 10 with a negative one leave the stock up by 90, or down by 90 under Cálculo
        // Inverso; zero moves nothing.
        const EfeitoEntrada e = EfeitoDaEntrada(EntradaNormal, sinal(rs.at(r, 2).toString()));
        if (e.sentido == 0) continue;
        if (movimenta(true, e.subEstoque, rs.at(r, 0).toInt(), rs.at(r, 1).toInt(), rs.at(r, 3).toCurrency(),
                      direcao(e.sentido > 0)) == Efeito::Falhou)
            return false;
    }
    if (p_.fiscal) return true;
    // The stock adjustments (into their sub-stock) and the transfers received from another
    // station of the group (the stock alone), as the entry and transfer screens moved them.
    Params pa{p_.empresa, p_.inicial, p_.final};
    const QString sa =
        QStringLiteral("SELECT [Codigo do Produto], [Tipo da Entrada], COALESCE(SubEstoque, 1), SUM(Quantidade) FROM Entrada_Produto"
                       " WHERE Empresa = ? AND [Data da Entrada] >= ? AND [Data da Entrada] <= ? AND [Tipo da Entrada] IN (2, 4)") +
        filtro(QStringLiteral("[Codigo do Produto]"), pa, true) +
        QStringLiteral(" GROUP BY [Codigo do Produto], [Tipo da Entrada], COALESCE(SubEstoque, 1) ORDER BY 1, 2, 3");
    kvt::db::Recordset ra;
    if (!linhas(sa, pa, ra)) return false;
    for (int r = 0; r < ra.count(); ++r) {
        // The entry's type alone decides here; no CFOP is passed, so no unknown code is told for
        // these rows.
        const EfeitoEntrada e = EfeitoDaEntrada(ra.at(r, 1).toInt(), std::nullopt);
        if (movimenta(true, e.subEstoque, ra.at(r, 0).toInt(), ra.at(r, 2).toInt(), ra.at(r, 3).toCurrency(),
                      direcao(e.sentido > 0)) == Efeito::Falhou)
            return false;
    }
    return true;
}

bool Execucao::saidasInternas()
{
    // Each sale leaves the stock and the sub-stock it was sold from, once, as its posting moved
    // them (the replenishment from sub-stock 1 is the transfers' step): the sundry lines typed as
    // such, the till's items other than fuel, the shop's sales. What the sundry lines hold besides
    // (the copies of the till's and the shop's sales, the product-sale rows the till and the shop
    // keep beside their own lines) moved no stock and is booked apart: it is left out.
    Params params{p_.empresa, p_.inicial, p_.final};
    const QString sql = QStringLiteral("SELECT [Codigo do Produto2], [Codigo do Tipo do SubEstoque], SUM(Quantidade)"
                                       " FROM Movimento_Lubrificante WHERE Empresa = ? AND Data >= ? AND Data <= ?") +
                        filtro(QStringLiteral("[Codigo do Produto2]"), params, false) +
                        QStringLiteral(" GROUP BY [Codigo do Produto2], [Codigo do Tipo do SubEstoque]");
    Params pc{p_.empresa, p_.inicial, p_.final};
    const QString sc = QStringLiteral("SELECT [Codigo do Produto], [Codigo do Tipo do SubEstoque], SUM(Quantidade)"
                                      " FROM Venda_Transferida_Lubrificante WHERE Empresa = ? AND Data >= ? AND Data <= ?") +
                       filtro(QStringLiteral("[Codigo do Produto]"), pc, false) +
                       QStringLiteral(" GROUP BY [Codigo do Produto], [Codigo do Tipo do SubEstoque]");
    kvt::db::Recordset rs, rc, rv, rl;
    // All four sets are read before the first movement, so a failed query ends the step with
    // nothing moved.
    if (!linhas(sql, params, rs) || !linhas(sc, pc, rc) || !vendasCaixa(false, rv) || !vendasLoja(rl)) return false;
    // Keyed by product and sub-stock, so each pair moves once by its net quantity. With 12 in the
    // sundry lines, 4 of them transferred copies, 3 from the till and none from the shop, 12 - 4 +
    // 3 = 11 leave the stock.
    std::map<std::pair<int, int>, Currency> vendidos;
    for (int r = 0; r < rs.count(); ++r) vendidos[{rs.at(r, 0).toInt(), rs.at(r, 1).toInt()}] += rs.at(r, 2).toCurrency();
    for (int r = 0; r < rc.count(); ++r) vendidos[{rc.at(r, 0).toInt(), rc.at(r, 1).toInt()}] -= rc.at(r, 2).toCurrency();
    for (int r = 0; r < rv.count(); ++r) vendidos[{rv.at(r, 0).toInt(), rv.at(r, 1).toInt()}] += rv.at(r, 2).toCurrency();
    for (int r = 0; r < rl.count(); ++r) vendidos[{rl.at(r, 0).toInt(), kSubEstoqueLoja}] += rl.at(r, 1).toCurrency();
    const bool sentido = direcao(false);
    for (const auto& [chave, q] : vendidos) {
        // Sales fully cancelled out by their copies need no movement. A negative net is not
        // skipped: movimenta turns the sign round with the direction.
        if (q == Currency()) continue;
        if (movimenta(true, true, chave.first, chave.second, q, sentido) == Efeito::Falhou)
            return cancela(PassoEstoque::CalculaSaidasInternas);
    }
    // The transfers out to another station leave the stock only, never reversed.
    Params pt{p_.empresa, p_.inicial, p_.final};
    const QString st = QStringLiteral("SELECT [Codigo do Produto2], SUM(Quantidade) FROM Saida_Transferencia_Produto"
                                      " WHERE Empresa = ? AND [Data da Transferencia] >= ? AND [Data da Transferencia] <= ?") +
                       filtro(QStringLiteral("[Codigo do Produto2]"), pt, false) +
                       QStringLiteral(" GROUP BY [Codigo do Produto2] ORDER BY 1");
    kvt::db::Recordset rt;
    if (!linhas(st, pt, rt)) return false;
    for (int r = 0; r < rt.count(); ++r) {
        // Goes straight to MovimentaEstoque because movimenta is given a direction and a
        // sub-stock, neither of which applies; the minus sign fixes the way out.
        MovimentoEstoque m;
        m.empresa = p_.empresa;
        m.produto = rt.at(r, 0).toInt();
        m.quantidade = -rt.at(r, 1).toCurrency();
        // Anything but a refused stock passes, a product without stock included. A refusal undoes
        // the sales moved above as well, since all belong to one transaction.
        if (MovimentaEstoque(m) != EfeitoEstoque::EstoqueRecusado) continue;
        pendentes_.push_back({QStringLiteral("Não foi possível alterar o estoque!"), kvt::ui::vbCritical,
                              QStringLiteral("Erro de Integridade!")});
        return false;
    }
    return true;
}

bool Execucao::vendasCaixa(std::optional<bool> combustiveis, kvt::db::Recordset& rs)
{
    Params params{p_.empresa, p_.inicial, p_.final};
    QString sql = QStringLiteral("SELECT [Codigo do Produto], COALESCE([Tipo do SubEstoque], 1), SUM(Quantidade)"
                                 " FROM Movimento_Cupom_Fiscal"
                                 " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Cupom Cancelado] = 0"
                                 " AND [Item Cancelado] = 0");
    if (!p_.fiscal) sql += QStringLiteral(" AND COALESCE([Origem da Venda], '') = ''");
    // COALESCE keeps lines without a group among the non-fuels. A bare <> would be unknown for
    // null, and such a line would fall out of both halves, counted by neither step.
    if (combustiveis)
        sql += *combustiveis ? QStringLiteral(" AND [Codigo do Grupo] = ?") : QStringLiteral(" AND COALESCE([Codigo do Grupo], 0) <> ?");
    // Pushed before filtro runs, because the group's placeholder stands ahead of the filter's;
    // swapped, the product code would be compared with the group.
    if (combustiveis) params.push_back(kGrupoCombustivel);
    sql += filtro(QStringLiteral("[Codigo do Produto]"), params, false, QStringLiteral("[Codigo do Grupo]")) +
           QStringLiteral(" GROUP BY [Codigo do Produto], COALESCE([Tipo do SubEstoque], 1) ORDER BY 1, 2");
    rs = con_.AbreRecordsetTempo(sql, 300, params);
    return !rs.failed();
}

bool Execucao::vendasLoja(kvt::db::Recordset& rs)
{
    // The pattern sits fourth, matching its placeholder after the two dates. COALESCE lets a sale
    // without origin through, as NOT LIKE on null would drop it.
    Params params{p_.empresa, p_.inicial, p_.final, QStringLiteral("ECF%")};
    const QString sql = QStringLiteral("SELECT [Codigo do Produto], SUM(Quantidade) FROM Movimento_Venda_Conveniencia"
                                       " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Cupom Cancelado] = 0"
                                       " AND [Item Cancelado] = 0 AND COALESCE([Origem da Venda], '') NOT LIKE ?") +
                        filtro(QStringLiteral("[Codigo do Produto]"), params, false, QStringLiteral("[Codigo do Grupo]")) +
                        QStringLiteral(" GROUP BY [Codigo do Produto] ORDER BY 1");
    return linhas(sql, params, rs);
}

bool Execucao::saidasCupom()
{
    // Each item leaves the sub-stock the till sold it from. Beside the sundry sales, only the
    // fuels: that step counts the other items.
    kvt::db::Recordset rs;
    // Say the till sold 40 of a fuel and 3 of an oil: with the internal sales accepted, that step
    // counts the 3 and this one the 40; alone, this one counts both. An absent optional means all
    // items.
    if (!vendasCaixa(comSaidasInternas() ? std::optional<bool>(true) : std::nullopt, rs)) return false;
    const bool sentido = direcao(false);
    for (int r = 0; r < rs.count(); ++r)
        if (movimenta(true, true, rs.at(r, 0).toInt(), rs.at(r, 1).toInt(), rs.at(r, 2).toCurrency(), sentido) == Efeito::Falhou)
            return cancela(PassoEstoque::CalculaSaidasCupom);
    return true;
}

bool Execucao::saidasNfe()
{
    Params params{p_.empresa, p_.inicial, p_.final};
    // Rows with a fuel type and cancelled items stay out. So do CFOPs 5929 and 6929, which in the
    // fiscal table mark a note issued for a sale already registered on a coupon, and would count
    // it twice beside the coupon step.
    const QString sql =
        QStringLiteral("SELECT [Codigo de Produto], COALESCE(CFOP, ''), SUM(Quantidade) FROM MovimentoNotaFiscalSaidaItem"
                       " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND COALESCE(TRIM([Tipo de Combustivel]), '') = ''"
                       " AND Cancelado = 0 AND COALESCE(CFOP, '') NOT IN ('5929', '6929')") +
        filtro(QStringLiteral("[Codigo de Produto]"), params, false) +
        QStringLiteral(" GROUP BY [Codigo de Produto], COALESCE(CFOP, '') ORDER BY 1, 2");
    kvt::db::Recordset rs;
    if (!linhas(sql, params, rs)) return false;
    for (int r = 0; r < rs.count(); ++r) {
        // An unknown CFOP gives an empty text and so counts as an exit; plus brings goods back in,
        // and the equals sign moves nothing.
        const QString s = sinal(rs.at(r, 1).toString()).value_or(QString());
        if (s == u"=") continue;
        if (movimenta(true, true, rs.at(r, 0).toInt(), 1, rs.at(r, 2).toCurrency(), direcao(s == u"+")) == Efeito::Falhou)
            return cancela(PassoEstoque::CalculaSaidasNfe);
    }
    return true;
}

bool Execucao::saidasConveniencia()
{
    // The shop sells from sub-stock 2. Beside the sundry sales, which count the shop's sales, this
    // step has nothing left to count.
    if (comSaidasInternas()) return true;
    kvt::db::Recordset rs;
    if (!vendasLoja(rs)) return false;
    const bool sentido = direcao(false);
    for (int r = 0; r < rs.count(); ++r)
        if (movimenta(true, true, rs.at(r, 0).toInt(), kSubEstoqueLoja, rs.at(r, 1).toCurrency(), sentido) == Efeito::Falhou)
            return false;
    return true;
}

bool Execucao::transferenciasSubEstoque()
{
    Params params{p_.empresa, p_.inicial, p_.final};
    const QString sql = QStringLiteral("SELECT [Codigo do Produto], [Codigo do SubEstoque Saida], [Codigo do SubEstoque Entrada],"
                                       " SUM(Quantidade) FROM TransferenciaInternaEstoque"
                                       " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Transferido = 1") +
                        filtro(QStringLiteral("[Codigo do Produto]"), params, false) +
                        QStringLiteral(" GROUP BY [Codigo do Produto], [Codigo do SubEstoque Saida], [Codigo do SubEstoque Entrada]"
                                       " ORDER BY 1, 2, 3");
    kvt::db::Recordset rs;
    if (!linhas(sql, params, rs)) return false;
    // Two movements on sub-stocks only, the stock itself being left alone: 6 from sub-stock 1 to 2
    // take 6 from 1 and give 6 to 2, and Cálculo Inverso swaps the two.
    for (int r = 0; r < rs.count(); ++r) {
        const int codigo = rs.at(r, 0).toInt();
        const Currency q = rs.at(r, 3).toCurrency();
        if (movimenta(false, true, codigo, rs.at(r, 1).toInt(), q, direcao(false)) == Efeito::Falhou) {
            // Set here and not through cancela, as this step has two texts, one for each side.
            cancelamento_ = QStringLiteral("Todo o processamento de cálculo da Saída do SubEstoque está cancelado!");
            cancelamentoAuditoria_ = cancelamento_;
            return false;
        }
        // A failure of this second half undoes the first with the transaction.
        if (movimenta(false, true, codigo, rs.at(r, 2).toInt(), q, direcao(true)) == Efeito::Falhou) {
            cancelamento_ = QStringLiteral("Todo o processamento de cálculo da Entrada do SubEstoque está cancelado!");
            cancelamentoAuditoria_ = cancelamento_;
            return false;
        }
    }
    return true;
}

}  // namespace

// The order inside the braces is question, question title, audit text, conclusion. The screen asks
// with the same request that roda later audits, so both name the same company and dates.
TextosPassoEstoque TextosDoPasso(PassoEstoque passo, const PedidoEstoque& p)
{
    const QString empresa = QStringLiteral("Empresa:") + QString::number(p.empresa) + u'-';
    const QString intervalo = de(p) + QStringLiteral(" até ") + ate(p);
    switch (passo) {
    case PassoEstoque::ZeraEstoque:
        return {QStringLiteral("Será feito o processamento para zerar todo seu estoque."), QStringLiteral("Zeramento de Estoque!"),
                QStringLiteral("Zera Estoque Atual - ") + empresa + p.nomeEmpresa, QStringLiteral("Está com todo seu estoque zerado.")};
    case PassoEstoque::SomaEntradasInventario:
        return {QStringLiteral("Será somado as entradas (inventário do estoque inicial do dia) da data ") + de(p) +
                    QStringLiteral(" no o estoque."),
                QStringLiteral("Soma Entradas do Inventário no Estoque!"),
                QStringLiteral("Soma Ent(Invent)no Est.") + empresa + nome20(p) + QStringLiteral(" Dt:") + de(p),
                QStringLiteral("Está com as entradas (inventário) movidas para o estoque.")};
    case PassoEstoque::MoveInventarioContabil:
        return {QStringLiteral("Será movido o inventário Contábil da data ") + de(p) + QStringLiteral(" para todo estoque."),
                QStringLiteral("Move Entradas para o Estoque!"),
                QStringLiteral("Move Invent.Contábil p/Est.") + empresa + nome20(p) + QStringLiteral(" Dt:") + de(p),
                QStringLiteral("Está com o inventário Contábil movido para o estoque atual.")};
    case PassoEstoque::CalculaEntradas:
        return {QStringLiteral("Será calculado as entradas de ") + intervalo + QStringLiteral(" para todo estoque."),
                QStringLiteral("Calcula Entradas para o Estoque!"),
                QStringLiteral("Calcula Entradas ") + empresa + nome20(p) + periodo(p),
                QStringLiteral("Está com as entradas calculadas para o estoque.")};
    case PassoEstoque::CalculaSaidasInternas:
        return {QStringLiteral("Será calculado as saidas internas de ") + intervalo + QStringLiteral(" para todo estoque."),
                QStringLiteral("Calcula Saidas Internas para o Estoque!"),
                QStringLiteral("Saídas Interna ") + empresa + nome20(p) + periodo(p),
                QStringLiteral("Está com as saidas internas calculadas para o estoque.")};
    case PassoEstoque::CalculaSaidasCupom:
        return {QStringLiteral("Será calculado as saidas de cupom de ") + intervalo + QStringLiteral(" para todo estoque."),
                QStringLiteral("Calcula Saidas de Cupom para o Estoque!"),
                QStringLiteral("Saídas Cupom ") + empresa + nome20(p) + periodo(p),
                QStringLiteral("Está com as saidas de cupom calculadas para o estoque.")};
    case PassoEstoque::CalculaSaidasNfe:
        return {QStringLiteral("Será calculado as NFe de ") + intervalo + QStringLiteral(" para todo estoque."),
                QStringLiteral("Calcula NFe para o Estoque!"), QStringLiteral("NFe ") + empresa + nome20(p) + periodo(p),
                QStringLiteral("Está com as NFe calculadas para o estoque.")};
    case PassoEstoque::CalculaSaidasConveniencia:
        return {QStringLiteral("Será calculado as saidas de conveniencia de ") + intervalo + QStringLiteral(" para todo estoque."),
                QStringLiteral("Calcula Saidas de Conveniencia para o Estoque!"),
                QStringLiteral("Saídas Conveniência ") + empresa + nome20(p) + periodo(p),
                QStringLiteral("Está com as saidas de conveniencia calculadas para o estoque.")};
    case PassoEstoque::CalculaTransferenciaSubEstoque:
        return {QStringLiteral("Será calculado as transferências internas de ") + intervalo +
                    QStringLiteral(" para todo Sub-Estoque."),
                QStringLiteral("Calcula Transf. Interna!"),
                QStringLiteral("Calcula transf.interna ") + empresa + nome20(p) + periodo(p),
                QStringLiteral("Está com as transferências internas calculadas para todo Sub-Estoque.")};
    }
    return {};
}

// One Execucao per step, so no queued text passes to the next. pedido.passos must already list the
// internal sales if they were accepted, and gConexao must be set.
ResultadoEstoque ProcessaPassoEstoque(const PedidoEstoque& pedido, PassoEstoque passo)
{
    ResultadoEstoque r;
    Execucao execucao(pedido, *gConexao, r.mensagens);
    r.confirmado = execucao.roda(passo);
    return r;
}

// Runs the listed steps without asking. A failed one does not stop those after it, and the coupon
// and shop steps see the whole list from the start, wherever the internal sales stand in it. An
// empty list comes back confirmed, with no message.
ResultadoEstoque ProcessaEstoque(const PedidoEstoque& pedido)
{
    ResultadoEstoque r;
    r.confirmado = true;
    for (PassoEstoque passo : pedido.passos) {
        ResultadoEstoque doPasso = ProcessaPassoEstoque(pedido, passo);
        r.confirmado = r.confirmado && doPasso.confirmado;
        r.mensagens.insert(r.mensagens.end(), doPasso.mensagens.begin(), doPasso.mensagens.end());
    }
    return r;
}

}  // namespace kvt::stock

/*
 * Books only the difference between what the tills sold in one date and period and what earlier
 * runs already booked. The sales are summed into a map by attendant, product and sub-stock; each
 * entry is compared with its stored mark, and the remainder goes into the sundry-sale line, then
 * the replenishment (fiscal coupons only), then the new mark. One transaction spans the run, and
 * its locks must be taken before the sales and marks are read. A refused row becomes a notice in
 * the result and does not stop the loop.
 */
#include "stock/copia_vendas_oleo.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cTransferenciaInternaEstoque.h"
#include "records/cVendaTransferidaLubrificante.h"
#include "shell/kvt_variaveis_globais.h"

#include <map>
#include <tuple>

namespace kvt::stock {

using kvt::Currency;

namespace {

const QString kTituloCopia = QStringLiteral("Erro de Integridade!");

struct Vendido {
    Currency quantidade, total;
    Currency valorVenda, valorCusto;   // of the first row
};
using ChaveCopia = std::tuple<int, int, int>;   // attendant, product, sub-stock

// The period's sold rows added up per attendant, product and sub-stock, in the order of the
// attendant and the product: one query.
std::map<ChaveCopia, Vendido> vendidos(OrigemCopiaOleo origem, const QDate& data, int periodo)
{
    const bool ecf = origem == OrigemCopiaOleo::Ecf;
    const QString sql =
        ecf ? QStringLiteral(
                  "SELECT c.Operador, c.[Codigo do Produto], c.Quantidade, c.[Valor Unitario], c.[Valor Total],"
                  " c.[Tipo do Movimento], p.[Preco de Custo] FROM Movimento_Cupom_Fiscal c"
                  " INNER JOIN Produto p ON p.Codigo = c.[Codigo do Produto]"
                  " WHERE c.Empresa = ? AND c.Data = ? AND c.Periodo = ? AND COALESCE(c.[Cupom Cancelado], 0) = 0"
                  " AND COALESCE(c.[Item Cancelado], 0) = 0 AND COALESCE(p.[Codigo do Grupo], 0) <> 4"
                  " ORDER BY c.Operador, c.[Codigo do Produto], c.[Codigo da Ecf], c.[Numero do Cupom], c.Ordem")
            : QStringLiteral(
                  "SELECT c.Operador, c.[Codigo do Produto], c.Quantidade, c.[Valor Unitario], c.[Valor Total],"
                  " c.[Tipo do Movimento], p.[Preco de Custo] FROM Movimento_Venda_Conveniencia c"
                  " INNER JOIN Produto p ON p.Codigo = c.[Codigo do Produto]"
                  " WHERE c.Empresa = ? AND c.Data = ? AND c.Periodo = ? AND COALESCE(c.[Cupom Cancelado], 0) = 0"
                  " AND COALESCE(c.[Item Cancelado], 0) = 0"
                  " ORDER BY c.Operador, c.[Codigo do Produto], c.[Numero do Cupom], c.Ilha, c.[Origem da Venda], c.Ordem");
    const db::Recordset rs = gConexao->AbreRecordset(sql, {gEmpresa, data, QString::number(periodo)});
    std::map<ChaveCopia, Vendido> out;
    for (int r = 0; r < rs.count(); ++r) {
        // A coupon item carries its sub-stock as text in Tipo do Movimento; blank or non-numeric
        // text converts to 0.
        const int subEstoque = ecf ? rs.at(r, 5).toString().trimmed().toInt() : 2;
        auto [it, novo] = out.try_emplace({rs.at(r, 0).toInt(), rs.at(r, 1).toInt(), subEstoque});
        Vendido& v = it->second;
        // Only the row that creates the entry sets the prices, so the ORDER BY decides which ones
        // are kept: one unit at 10,00 followed by one at 12,00 gives valorVenda 10,00 and total
        // 22,00.
        if (novo) {
            v.valorVenda = rs.at(r, 3).toCurrency();
            v.valorCusto = rs.at(r, 6).toCurrency();
        }
        v.quantidade = v.quantidade + rs.at(r, 2).toCurrency();
        v.total = v.total + rs.at(r, 4).toCurrency();
    }
    return out;
}

// Serves a single run: r_ collects the count and the notices and is not reset, so CopiaVendasOleo
// builds a new object for each call.
class Copia {
public:
    Copia(OrigemCopiaOleo origem, const QDate& data, int periodo) : origem_(origem), data_(data), periodo_(periodo) {}

    ResultadoCopiaOleo roda()
    {
        db::cConexao& con = *gConexao;
        db::Transacao t(con);
        // Two copies of one period never read what is booked at the same time; a sundry sale typed
        // meanwhile (which takes the company's "VENDA DE LUBRIFICANTES" row first, as here) never
        // rewrites a replenishment record the copy is adding to.
        if (!t.aberta() || !con.TravaEscritas(QStringLiteral("Venda_Transferida_Lubrificante")) ||
            con.ExecutaSQL(QStringLiteral("UPDATE Integracao_Caixa SET Nome = Nome WHERE Empresa = ? AND Nome = ?"),
                           {gEmpresa, QStringLiteral("VENDA DE LUBRIFICANTES")}) < 0) {
            aviso(QStringLiteral("Erro: TransfereDadosECF"));
            return r_;
        }
        int ordem = 0;
        for (const auto& [chave, vendido] : vendidos(origem_, data_, periodo_)) {
            const auto& [funcionario, produto, subEstoque] = chave;
            cVendaTransferidaLubrificante marca;
            const bool marcada = marca.LocalizarCodigo(gEmpresa, data_, periodo_, static_cast<int>(origem_), subEstoque,
                                                       funcionario, produto);
            // The mark holds the sums as they stood at the last copy. With 10 units marked and 12
            // sold now, 2 are booked; if a cancelled item has brought the sum down to 9, the
            // booking is -1, so negative amounts are normal from here on.
            const Currency quantidade = vendido.quantidade - (marcada ? marca.Quantidade : Currency());
            const Currency total = vendido.total - (marcada ? marca.ValorTotal : Currency());
            // Both must be zero to skip: a changed total with an unchanged quantity still has to
            // be booked.
            if (quantidade == Currency() && total == Currency()) continue;
            // Counts the rows attempted from 1 in every run, so a refused row leaves a gap in the
            // numbering.
            ++ordem;
            LinhaOleo x;
            x.empresa = gEmpresa;
            x.data = data_;
            x.periodo = periodo_;
            x.ilha = 1;
            x.tipoMovimento = origem_ == OrigemCopiaOleo::Ecf ? 2 : 1;
            x.subEstoque = subEstoque;
            x.funcionario = funcionario;
            x.produto = produto;
            x.quantidade = quantidade;
            x.valorTotal = total;
            x.valorVenda = vendido.valorVenda;
            x.valorCusto = vendido.valorCusto;
            x.ordem = ordem;
            QString erro;
            // The writes of one row form one step, and && stops at the first that fails. The mark
            // comes last because it declares the amount as booked: written without the line, it
            // would make the next copy leave that amount out.
            const bool ok = db::EmPasso(con, [&] {
                return linha(x, erro) && (origem_ != OrigemCopiaOleo::Ecf || transferencia(x, erro)) &&
                       marcaCopia(marca, marcada, x, vendido, erro);
            });
            if (ok) ++r_.linhas;
            else aviso(erro.isEmpty() ? QStringLiteral("Não foi possível incluir o registro!") : erro);
        }
        // Until the commit succeeds nothing counts as copied, so a failed one also takes back the
        // number of lines, while the notices gathered so far stay in the result.
        r_.ok = t.Confirma();
        if (!r_.ok) {
            r_.linhas = 0;
            aviso(QStringLiteral("Erro: TransfereDadosECF"));
        }
        return r_;
    }

private:
    // Collects the text instead of showing it, so no message box waits for the user while the
    // transaction holds its locks.
    void aviso(const QString& texto) { r_.avisos.push_back({texto, kvt::ui::vbInformation, kTituloCopia}); }

    // Adds the difference to the line that already has this key, or inserts a new one. An existing
    // line receives only quantity and total here; the prices and ordem of x matter to the insert.
    static bool linha(const LinhaOleo& x, QString& erro)
    {
        cMovimentoLubrificante m;
        x.preenche(m);
        if (m.LocalizarCodigo(x.empresa, x.data, x.periodo, x.ilha, x.tipoMovimento, x.subEstoque, x.produto,
                              x.funcionario)) {
            if (m.Acumula(x.quantidade, x.valorTotal) > 0) return true;
            erro = QStringLiteral("Não foi possível alterar o registro!");
            return false;
        }
        // Filled again so that the insert depends on x alone and not on what the unsuccessful
        // lookup left in m.
        x.preenche(m);
        if (m.Incluir()) return true;
        erro = QStringLiteral("Não foi possível incluir o registro!");
        return false;
    }

    static bool transferencia(const LinhaOleo& x, QString& erro)
    {
        cTransferenciaInternaEstoque t;
        if (t.LocalizarCodigo(x.empresa, x.data, x.periodo, x.ilha, x.subEstoque, x.produto, x.funcionario)) {
            // Read, add and write back: this is correct only while the lock taken in roda keeps
            // others from changing the record in between. Transferido is left as it was found;
            // only a new record starts as false.
            t.Quantidade = t.Quantidade + x.quantidade;
            if (t.Alterar(x.empresa, x.data, x.periodo, x.ilha, x.subEstoque, x.produto, x.funcionario)) return true;
            erro = QStringLiteral("Não foi possível alterar o registro de transferência!");
            return false;
        }
        t.Empresa = x.empresa;
        t.Data = x.data;
        t.Periodo = x.periodo;
        t.NumeroIlha = x.ilha;
        t.CodigoSubEstoqueEntrada = x.subEstoque;
        t.CodigoProduto = x.produto;
        t.CodigoFuncionario = x.funcionario;
        t.CodigoSubEstoqueSaida = 1;
        t.Quantidade = x.quantidade;
        t.Transferido = false;
        if (t.Incluir()) return true;
        erro = QStringLiteral("Não foi possível incluir o registro de transferência!");
        return false;
    }

    // Stores the full sums of the period, not the difference in x. After copies of 10 and then 2
    // units the mark must read 12; storing 2 would make the next run book 10 units a second time.
    bool marcaCopia(cVendaTransferidaLubrificante& m, bool marcada, const LinhaOleo& x, const Vendido& v, QString& erro)
    {
        m.Empresa = x.empresa;
        m.Data = x.data;
        m.Periodo = x.periodo;
        m.Origem = static_cast<int>(origem_);
        m.SubEstoque = x.subEstoque;
        m.CodigoFuncionario = x.funcionario;
        m.CodigoProduto = x.produto;
        m.Quantidade = v.quantidade;
        m.ValorTotal = v.total;
        const bool ok = marcada ? m.Alterar(x.empresa, x.data, x.periodo, m.Origem, x.subEstoque, x.funcionario, x.produto)
                                : m.Incluir();
        if (!ok) erro = QStringLiteral("Não foi possível incluir o registro!");
        return ok;
    }

    OrigemCopiaOleo origem_;
    QDate data_;
    int periodo_;
    ResultadoCopiaOleo r_;
};

}  // namespace

ResultadoCopiaOleo CopiaVendasOleo(OrigemCopiaOleo origem, const QDate& data, int periodo)
{
    return Copia(origem, data, periodo).roda();
}

}  // namespace kvt::stock

/*
 * Saves and deletes product entry lines and transfers between companies, keeping stock in step
 * with them. A change first takes back the stock move of the stored line and then posts that of
 * the new one, while a document header is recalculated from the lines that remain. Stored lines
 * are read under lock and compared with what the screen loaded, so a stale edit is refused. Nearly
 * every failure is thrown as an exception after some writes may have been made, and no transaction
 * is opened here, so callers must run these functions inside one and roll it back on an exception.
 */
#include "stock/entrada_produto.h"

#include "platform/db/conexao.h"
#include "records/cCfop.h"
#include "records/cEntradaProdutoCabecalho.h"
#include "records/cEstoque.h"
#include "records/cProduto.h"
#include "records/movimenta_registro.h"
#include "shell/kvt_variaveis_globais.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace kvt::stock {

using kvt::Currency;

namespace {

// Throwing, rather than returning false, abandons all the steps that remain; the ones already done
// are left for the caller's rollback.
[[noreturn]] void recusaEnt(const char* mensagem) { throw std::runtime_error(mensagem); }

// Has its own exception type so that a caller can tell a line changed elsewhere from a failed
// write.
[[noreturn]] void alteradoEmOutraEstacao(bool excluido)
{
    throw AlteradoEmOutraEstacao(TextoAlteradoEmOutraEstacao(excluido).toStdString());
}

// What an entry line moves in the stock: the columns that decide its move, and the sign it was
// posted with (empty: none kept, the CFOP register decides).
struct MovimentoEntradaEnt {
    // movimentoDaLinhaEnt and guardadaEnt fill this struct by position, so reordering or inserting
    // a field means changing both.
    int empresa = 0;
    int produto = 0;
    int tipo = EntradaNormal;
    QString cfop;
    int subEstoque = 1;
    Currency quantidade;
    QString sinal;
};

// The move a new line makes, signed by the CFOP register as the stock processing signs it.
EfeitoEntrada efeitoNovoEnt(int tipo, const QString& cfop)
{
    SinaisEstoqueCfop sinais;
    // The register is loaded just for normal entries. For other types the sign looked up below
    // does not matter, because EfeitoDaEntrada ignores it.
    if (tipo == EntradaNormal && !sinais.Carrega()) recusaEnt("Não foi possível alterar o Estoque!");
    return EfeitoDaEntrada(tipo, sinais.Sinal(cfop));
}

// The move of an entry line made (`posta`) or taken back: the one it was posted with when the
// line keeps it.
void moveEstoqueEnt(const MovimentoEntradaEnt& l, bool posta)
{
    // The stored sign wins over the register: a line posted with "+" is still taken back as "+"
    // after its CFOP has been changed to "-". Otherwise the undo would not cancel the original
    // move.
    const std::optional<EfeitoEntrada> guardado = EfeitoDoSinal(l.tipo, l.sinal);
    const EfeitoEntrada efeito = guardado ? *guardado : efeitoNovoEnt(l.tipo, l.cfop);
    // The "=" sign: the entry is recorded but moves no stock, so there is nothing to post or to
    // take back.
    if (efeito.sentido == 0) return;
    MovimentoEstoque m;
    m.empresa = l.empresa;
    m.produto = l.produto;
    // Taking back flips the direction. For a quantity of 12, "+" posts 12 and takes back -12,
    // while "-" posts -12 and takes back 12.
    m.quantidade = (efeito.sentido > 0) == posta ? l.quantidade : -l.quantidade;
    m.subEstoque = efeito.subEstoque ? l.subEstoque : 0;
    switch (MovimentaEstoque(m)) {
    case EfeitoEstoque::Movido: return;
    // A missing stock row refuses the entry here, unlike transfers, where aplicaMovimentosEnt
    // accepts it.
    case EfeitoEstoque::SemEstoque:
    case EfeitoEstoque::EstoqueRecusado: recusaEnt("Não foi possível alterar o Estoque!");
    case EfeitoEstoque::SubEstoqueRecusado: recusaEnt("Não foi possível alterar o Sub-Estoque!");
    }
}

MovimentoEntradaEnt movimentoDaLinhaEnt(const cEntradaProduto& e)
{
    return {e.Empresa, e.CodigoProduto, e.TipoEntrada, e.CFOP, e.SubEstoque, e.Quantidade, e.SinalEstoque};
}

// The entry line as stored, locked until the transaction ends; a line changed or deleted since the
// screen loaded it is refused.
MovimentoEntradaEnt guardadaEnt(const ChaveEntrada& c)
{
    // Lines with null columns get workable values: sub-stock 1, and an empty sign that sends
    // moveEstoqueEnt to the CFOP register.
    const auto rs = gConexao->AbreParaAtualizar(QStringLiteral("SELECT Quantidade, [Tipo da Entrada], COALESCE(CFOP, ''),"
                                                               " COALESCE(SubEstoque, 1), COALESCE([Sinal Estoque], '')"
                                                               " FROM Entrada_Produto WHERE Empresa = ?"
                                                               " AND [Data da Entrada] = ? AND [Codigo do Produto] = ?"
                                                               " AND [Numero do Documento] = ?"),
                                                {c.empresa, c.data, c.produto, c.documento});
    // A failed query is told apart from an empty result; only the latter means the line was
    // deleted elsewhere.
    if (rs.failed()) recusaEnt("Não foi possível alterar o Estoque!");
    if (rs.count() == 0) alteradoEmOutraEstacao(true);
    const MovimentoEntradaEnt g{c.empresa,           c.produto,           rs.at(0, 1).toInt(), rs.at(0, 2).toString().trimmed(),
                                rs.at(0, 3).toInt(), rs.at(0, 0).toCurrency(), rs.at(0, 4).toString().trimmed()};
    // The stored CFOP was trimmed when read, so the screen's one is trimmed too; otherwise padding
    // alone would count as a change.
    if (g.quantidade != c.quantidade || g.tipo != c.tipo || g.cfop != c.cfop.trimmed()) alteradoEmOutraEstacao(false);
    return g;
}

// The entry saves of every workstation one after the other, so a header's total is summed with
// the lines another workstation is saving at the same time already written.
void travaCabecalhosEnt()
{
    if (!gConexao->TravaEscritas(QStringLiteral("EntradaProdutoCabecalho"))) recusaEnt("Não foi possível alterar Cabecalho de Nota!");
}

bool mesmoDocumentoEnt(const ChaveEntrada& a, const cEntradaProduto& b)
{
    // The product is left out because the lines of one document share a header, identified by
    // company, date and number.
    return a.empresa == b.Empresa && a.data == b.DataEntrada && a.documento == b.NumeroDocumento;
}

}  // namespace

// Only a normal entry follows the CFOP sign. Any other type, a CFOP without a sign, or a sign
// other than "-" and "=" keeps the default direction of EfeitoEntrada. Transfers leave the
// sub-stock out.
EfeitoEntrada EfeitoDaEntrada(int tipo, const std::optional<QString>& sinalCfop)
{
    EfeitoEntrada e;
    e.subEstoque = tipo != EntradaTransferencia;
    if (tipo != EntradaNormal || !sinalCfop) return e;
    if (*sinalCfop == u"-") e.sentido = -1;
    else if (*sinalCfop == u"=") e.sentido = 0;
    return e;
}

// Gives the text kept with the line; EfeitoDoSinal reads it back, so the two must agree on the
// three signs.
QString SinalDoEfeito(const EfeitoEntrada& efeito)
{
    return efeito.sentido > 0 ? QStringLiteral("+") : efeito.sentido < 0 ? QStringLiteral("-") : QStringLiteral("=");
}

std::optional<EfeitoEntrada> EfeitoDoSinal(int tipo, const QString& sinalGuardado)
{
    const QString s = sinalGuardado.trimmed();
    // Anything but the three known signs, an empty one included, counts as none kept, and the
    // caller falls back to the register.
    if (s != u"+" && s != u"-" && s != u"=") return std::nullopt;
    // Called without a CFOP sign just to get the sub-stock rule of the type; the direction is then
    // set from the stored sign.
    EfeitoEntrada e = EfeitoDaEntrada(tipo, std::nullopt);
    e.sentido = s == u"+" ? 1 : s == u"-" ? -1 : 0;
    return e;
}

QString TextoAlteradoEmOutraEstacao(bool excluido)
{
    return excluido ? kvt::records::TextoRegistroExcluido() : kvt::records::TextoRegistroAlterado();
}

// Sums the document's lines again instead of adding a difference, so it must run after the line
// has been written or deleted. With a modelo, the header also takes that line's supplier, type,
// CFOP and so on; with null, an existing header changes only its totals.
void AjustaCabecalhoEntrada(int empresa, const QDate& data, const QString& documento, const cEntradaProduto* modelo)
{
    auto& con = *gConexao;
    const auto rs = con.AbreRecordset(QStringLiteral("SELECT COUNT(*), COALESCE(SUM([Total do Custo]), 0) FROM Entrada_Produto"
                                                     " WHERE Empresa = ? AND [Data da Entrada] = ? AND [Numero do Documento] = ?"),
                                      {empresa, data, documento});
    const int linhas = rs.count() > 0 ? rs.at(0, 0).toInt() : 0;
    const Currency total = rs.count() > 0 ? rs.at(0, 1).toCurrency() : Currency();
    // The last line is gone, so the header goes too. Deleting no row is accepted; only a negative
    // result is an error.
    if (linhas == 0) {
        if (con.ExecutaSQL(QStringLiteral("DELETE FROM EntradaProdutoCabecalho WHERE Empresa = ? AND [Data da Entrada] = ?"
                                          " AND [Numero do Documento] = ?"),
                           {empresa, data, documento}) < 0)
            recusaEnt("Não foi possível excluir o registro de cabecalho!");
        return;
    }
    int alteradas = 0;
    if (modelo)
        alteradas = con.ExecutaSQL(
            QStringLiteral("UPDATE EntradaProdutoCabecalho SET [Total dos Produtos] = ?, [Total da Nota] = ?,"
                           " [Codigo do Fornecedor] = ?, [Tipo da Entrada] = ?, [Data da Digitacao] = ?, [Codigo do Usuario] = ?,"
                           " Observacao = ?, CFOP = ?, Modelo = ?, Serie = ? WHERE Empresa = ? AND [Data da Entrada] = ?"
                           " AND [Numero do Documento] = ?"),
            {total, total, modelo->CodigoFornecedor, modelo->TipoEntrada, modelo->DataDigitacao, gUsuario, modelo->Observacao,
             modelo->CFOP, modelo->Modelo, modelo->Serie, empresa, data, documento});
    else
        alteradas = con.ExecutaSQL(QStringLiteral("UPDATE EntradaProdutoCabecalho SET [Total dos Produtos] = ?, [Total da Nota] = ?"
                                                  " WHERE Empresa = ? AND [Data da Entrada] = ? AND [Numero do Documento] = ?"),
                                   {total, total, empresa, data, documento});
    // Negative is a failed update, and zero means no header matched, which leads on to the insert
    // below.
    if (alteradas < 0) recusaEnt("Não foi possível alterar Cabecalho de Nota!");
    if (alteradas > 0) return;
    // A document without its header (typed before headers were kept, or its header lost): made.
    cEntradaProdutoCabecalho c;
    c.Empresa = empresa;
    c.DataEntrada = data;
    c.NumeroDocumento = documento;
    if (modelo) {
        c.CodigoFornecedor = modelo->CodigoFornecedor;
        c.TipoEntrada = modelo->TipoEntrada;
        c.DataDigitacao = modelo->DataDigitacao;
        c.Observacao = modelo->Observacao;
        c.CFOP = modelo->CFOP;
        c.Modelo = modelo->Modelo;
        c.Serie = modelo->Serie;
    } else {
        // With no line given as model, the data comes from the document's line with the lowest
        // product code, so the choice is the same each time.
        const auto l = con.AbreRecordset(QStringLiteral("SELECT [Codigo do Fornecedor], [Tipo da Entrada], [Data da Digitacao], Observacao"
                                                        " FROM Entrada_Produto WHERE Empresa = ? AND [Data da Entrada] = ?"
                                                        " AND [Numero do Documento] = ? ORDER BY [Codigo do Produto] LIMIT 1"),
                                         {empresa, data, documento});
        if (l.count() > 0) {
            c.CodigoFornecedor = l.at(0, 0).toInt();
            c.TipoEntrada = l.at(0, 1).toInt();
            c.DataDigitacao = l.at(0, 2).toDate();
            c.Observacao = l.at(0, 3).toString();
        }
    }
    c.NumeroCabecalho = 1;
    c.TotalProdutos = total;
    c.TotalNota = total;
    c.CodigoUsuario = gUsuario;
    if (!c.Incluir()) recusaEnt("Não foi possível incluir o registro de cabecalho!");
}

// Every failure up to the header throws; false can only come from the cost update at the end. An
// empty antiga means a new line, and an empty novoCusto leaves the product's cost alone.
bool GravaEntradaProduto(cEntradaProduto& linha, const std::optional<ChaveEntrada>& antiga, std::optional<Currency> novoCusto)
{
    // Taken before any line is read or locked, here and in ExcluiEntradaProduto, so both lock in
    // the same order.
    travaCabecalhosEnt();
    // The line keeps the move it makes now, for its next change or deletion to take back.
    linha.SinalEstoque = SinalDoEfeito(efeitoNovoEnt(linha.TipoEntrada, linha.CFOP));
    if (antiga) {
        // Has to come before Alterar, which overwrites the quantity and sign needed for the undo.
        // Changing 10 to 12 on a "+" line moves -10 here and +12 below, a net 2.
        moveEstoqueEnt(guardadaEnt(*antiga), false);
        // Located by the old key, because date, product or document may be among the things
        // changed.
        if (!linha.Alterar(antiga->empresa, antiga->data, antiga->produto, antiga->documento))
            recusaEnt("Não foi possível alterar este registro!");
    } else if (!linha.Incluir()) {
        recusaEnt("Não foi possível incluir este registro!");
    }
    // Uses the sign just stored in the line, so what is posted now is what a later change will
    // take back.
    moveEstoqueEnt(movimentoDaLinhaEnt(linha), true);
    AjustaCabecalhoEntrada(linha.Empresa, linha.DataEntrada, linha.NumeroDocumento, &linha);
    // The line moved to another document, so the one it left is recalculated as well, or deleted
    // if that was its only line. Null keeps this line's data out of the old header.
    if (antiga && !mesmoDocumentoEnt(*antiga, linha))
        AjustaCabecalhoEntrada(antiga->empresa, antiga->data, antiga->documento, nullptr);
    if (!novoCusto) return true;
    cProduto p;
    return p.AlterarPrecoCusto(linha.CodigoProduto, linha.Empresa, *novoCusto);
}

void ExcluiEntradaProduto(const ChaveEntrada& linha)
{
    travaCabecalhosEnt();
    // Read before the deletion, since afterwards neither the quantity nor the sign could be
    // recovered for the undo.
    const MovimentoEntradaEnt guardada = guardadaEnt(linha);
    cEntradaProduto e;
    if (!e.Excluir(linha.empresa, linha.data, linha.produto, linha.documento)) recusaEnt("Não foi possível excluir este registro!");
    moveEstoqueEnt(guardada, false);
    AjustaCabecalhoEntrada(linha.empresa, linha.data, linha.documento, nullptr);
}

// --- Transfers between companies ---------------------------------------------------------------

QString DocumentoEntradaTransferencia(int numeroDocumento) { return QString::number(numeroDocumento); }

namespace {

struct MovimentoEstoqueEnt {
    int empresa;
    int produto;
    Currency quantidade;   // signed
};

// The stock moves of a transfer, each through the stock mover, the rows taken in company and
// product order so that two workstations transferring A→B and B→A at once never wait on each
// other crosswise. A company without a stock row for the product is left as it is.
void aplicaMovimentosEnt(std::vector<MovimentoEstoqueEnt> movimentos)
{
    // Adds up the moves per company and product, so each stock row is moved at most once. Changing
    // a transfer from 10 to 12 gives the sender +10 - 12 = -2 and the receiver -10 + 12 = 2.
    std::vector<MovimentoEstoqueEnt> somados;
    for (const auto& m : movimentos) {
        auto it = std::find_if(somados.begin(), somados.end(),
                               [&](const MovimentoEstoqueEnt& s) { return s.empresa == m.empresa && s.produto == m.produto; });
        if (it == somados.end()) somados.push_back(m);
        else it->quantidade += m.quantidade;
    }
    std::sort(somados.begin(), somados.end(), [](const MovimentoEstoqueEnt& a, const MovimentoEstoqueEnt& b) {
        return a.empresa != b.empresa ? a.empresa < b.empresa : a.produto < b.produto;
    });
    for (const auto& m : somados) {
        // Moves that cancel out, as when only the note was edited, leave the stock row untouched.
        if (m.quantidade == Currency()) continue;
        MovimentoEstoque e;
        e.empresa = m.empresa;
        e.produto = m.produto;
        e.quantidade = m.quantidade;
        if (MovimentaEstoque(e) == EfeitoEstoque::EstoqueRecusado) recusaEnt("Não foi possível alterar registro de estoque.");
    }
}

// The transfer line as stored (quantity and receiving company), locked until the transaction
// ends; a line changed or deleted since the screen loaded it is refused.
ChaveTransferencia guardadaTransferencia(const ChaveTransferencia& c)
{
    const auto rs = gConexao->AbreParaAtualizar(QStringLiteral("SELECT Quantidade, [Entrou na Empresa] FROM Saida_Transferencia_Produto"
                                                               " WHERE Empresa = ? AND [Data da Transferencia] = ?"
                                                               " AND [Codigo do Produto2] = ? AND [Numero do Documento] = ?"),
                                                {c.empresa, c.data, c.produto, c.documento});
    if (rs.failed()) recusaEnt("Não foi possível alterar registro de transferência.");
    if (rs.count() == 0) alteradoEmOutraEstacao(true);
    // Keeps the key as given and takes quantity and receiving company from the stored row, after
    // which both are compared with the screen's.
    ChaveTransferencia g = c;
    g.quantidade = rs.at(0, 0).toCurrency();
    g.destino = rs.at(0, 1).toInt();
    if (g.quantidade != c.quantidade || g.destino != c.destino) alteradoEmOutraEstacao(false);
    return g;
}

}  // namespace

// A transfer is stored twice: as an outgoing line in the sending company and as an entry in the
// receiving one. The two are linked by date, product and document number, so they have to be
// written, changed and deleted together.
void GravaTransferenciaProduto(const cSaidaTransferenciaProduto& linha, int codigoUsuario,
                               const std::optional<ChaveTransferencia>& antiga)
{
    cSaidaTransferenciaProduto t = linha;
    cEntradaProduto e;
    e.Empresa = linha.EntrouNaEmpresa;
    e.DataEntrada = linha.DataTransferencia;
    e.CodigoProduto = linha.CodigoProduto2;
    // The number is stored as text in the entry, and the same conversion finds that entry again on
    // a change or deletion.
    e.NumeroDocumento = DocumentoEntradaTransferencia(linha.NumeroDocumento);
    e.TipoEntrada = EntradaTransferencia;
    e.PrecoCusto = linha.PrecoCusto;
    e.Quantidade = linha.Quantidade;
    e.TotalCusto = linha.PrecoCusto * linha.Quantidade;
    e.CodigoFornecedor = 0;
    e.DataDigitacao = linha.DataDigitacao;
    e.Observacao = linha.Observacao;
    e.CodigoUsuario = codigoUsuario;
    e.PrecoCustoUnitario = linha.PrecoCusto;
    e.SubEstoque = 1;
    // Passing no CFOP sign gives the transfer type's own effect, so the entry keeps a sign like
    // any other line.
    e.SinalEstoque = SinalDoEfeito(EfeitoDaEntrada(EntradaTransferencia, std::nullopt));
    std::vector<MovimentoEstoqueEnt> movimentos;
    if (antiga) {
        const ChaveTransferencia g = guardadaTransferencia(*antiga);
        if (!t.Alterar(g.empresa, g.data, g.produto, g.documento)) recusaEnt("Não foi possível alterar registro de transferência.");
        // Looked up in the old receiving company, since the change may send the goods to a
        // different one.
        if (!e.Alterar(g.destino, g.data, g.produto, DocumentoEntradaTransferencia(g.documento)))
            recusaEnt("Não foi possível alterar registro de entrada.");
        // Undoes the old transfer in full, which also covers a new destination. Redirecting 10
        // units from company 2 to 3 gives the sender +10 - 10 = 0, company 2 -10 and company 3
        // +10.
        movimentos.push_back({g.empresa, g.produto, g.quantidade});
        movimentos.push_back({g.destino, g.produto, -g.quantidade});
    } else {
        if (!t.Incluir()) recusaEnt("Não foi possível incluir registro de transferência.");
        if (!e.Incluir()) recusaEnt("Não foi possível incluir registro de entrada.");
    }
    movimentos.push_back({linha.Empresa, linha.CodigoProduto2, -linha.Quantidade});
    movimentos.push_back({linha.EntrouNaEmpresa, linha.CodigoProduto2, linha.Quantidade});
    aplicaMovimentosEnt(std::move(movimentos));
}

void ExcluiTransferenciaProduto(const ChaveTransferencia& linha)
{
    // The stored quantity and destination drive both deletions and the reversal below, which
    // returns the goods to the sender and takes them off the receiver.
    const ChaveTransferencia g = guardadaTransferencia(linha);
    cSaidaTransferenciaProduto t;
    if (!t.Excluir(g.empresa, g.data, g.produto, g.documento)) recusaEnt("Não foi possível excluir registro de transferência.");
    cEntradaProduto e;
    if (!e.Excluir(g.destino, g.data, g.produto, DocumentoEntradaTransferencia(g.documento)))
        recusaEnt("Não foi possível excluir registro de entrada.");
    aplicaMovimentosEnt({{g.empresa, g.produto, g.quantidade}, {g.destino, g.produto, -g.quantidade}});
}

}  // namespace kvt::stock

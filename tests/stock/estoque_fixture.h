/*
 * Fills a test database with a small, fully known set of products, stocks and movements, and reads
 * the quantities back as sorted text lists. SetUp assigns the globals, then inserts the register
 * rows, the opening stocks and, last, one identical set of movements for company 1 and for company
 * 2. Each insert helper writes one row and holds constant the fields its callers do not vary, so a
 * test can add rows through them too. The readers at the end turn the stock tables into lists that
 * can be compared whole, before and after a run.
 */
#pragma once
// A station (company 1) with a month of movements of every source the stock processing reads, in
// June 2024, a few more on the days around it, and a second station whose stock no run of the
// first may touch. Products: 101 oil and 103 additive (group 1), 102 filter (group 2), each with
// its stock row; 1 petrol (group 4), sold on coupons, with none.

#include "records/cCfop.h"
#include "records/cEntradaProduto.h"
#include "records/cEstoque.h"
#include "records/cEstoque2.h"
#include "records/cGrupo.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoNotaFiscalSaidaItem.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cProduto.h"
#include "records/cSaidaTransferenciaProduto.h"
#include "records/cSubEstoque.h"
#include "records/cTransferenciaInternaEstoque.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/livros.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace kvt::test {

// The connection `db` used by the readers comes from the base class. The insert helpers use
// ASSERT_TRUE, which needs a void function and leaves only that function: after a failed insert
// SetUp still goes on to the next row, so the first failure reported is the one to look at.
class EstoqueTest : public KvtDbTest {
protected:
    const QDate kInicio{2024, 6, 1};

    void SetUp() override
    {
        // The reset comes before the assignments because the company, user and date set below it
        // have to survive until the test body runs.
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL DE CURITIBA LTDA");
        gCidadeEmpresa = QStringLiteral("CURITIBA");
        gUsuario = 3;
        gNomeUsuario = QStringLiteral("GERENTE");
        gNivelAcessoUsuario = 3;
        gDataDef = QDate(2024, 6, 15);
        for (auto [codigo, nome] : {std::pair{1, "LUBRIFICANTES"}, std::pair{2, "FILTROS"}, std::pair{4, "COMBUSTIVEIS"}}) {
            cGrupo g;
            g.Codigo = codigo;
            g.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(g.Incluir());
        }
        // The fuel code is two characters wide, a letter and a blank, for the petrol; the other
        // products carry an empty one. The same "G " is repeated on the petrol's coupon and
        // invoice lines.
        struct P {
            int codigo;
            const char* nome;
            int grupo;
            const char* combustivel;
        };
        for (const P& p : {P{101, "OLEO 20W50", 1, ""}, P{102, "FILTRO DE OLEO", 2, ""}, P{103, "ADITIVO RADIADOR", 1, ""},
                           P{1, "GASOLINA COMUM", 4, "G "}}) {
            cProduto r;
            r.Codigo = p.codigo;
            r.Nome = QString::fromLatin1(p.nome);
            r.CodigoGrupo = p.grupo;
            // The unit follows from the group: group 4 is sold in LT, so product 1 gets LT and
            // 101, 102 and 103 get UN.
            r.Unidade = p.grupo == 4 ? QStringLiteral("LT") : QStringLiteral("UN");
            r.PrecoCusto = kvt::Currency(10);
            r.PrecoVenda = kvt::Currency(20);
            r.TipoCombustivel = QString::fromLatin1(p.combustivel);
            ASSERT_TRUE(r.Incluir());
        }
        // The sub-stocks of a product add up to its stock: 60 + 40 = 100 for the oil, a single 100
        // for each of the others. Keep that sum when changing a quantity. Both companies open with
        // the same figures.
        for (int empresa : {1, 2}) {
            estoque(empresa, 101, 1, 100);
            estoque(empresa, 102, 2, 100);
            estoque(empresa, 103, 1, 100);
            sub(empresa, 101, 1, 60);
            sub(empresa, 101, 2, 40);
            sub(empresa, 102, 1, 100);
            sub(empresa, 103, 1, 100);
        }
        // Each sign is represented: "+" enters, "-" leaves, "=" moves nothing. 9999 is left out on
        // purpose of the entry NF105, which needs a CFOP with no row here. 5929 is registered with
        // "-", so its being passed over does not come from a missing row.
        for (auto [codigo, sinal] : {std::pair{"1102", "+"}, std::pair{"1202", "+"}, std::pair{"5202", "-"},
                                     std::pair{"5102", "-"}, std::pair{"1949", "="}, std::pair{"5929", "-"}}) {
            cCfop c;
            c.Codigo = QString::fromLatin1(codigo);
            c.Descricao = QStringLiteral("OPERACAO ") + c.Codigo;
            c.SinalEstoque = QString::fromLatin1(sinal);
            ASSERT_TRUE(c.Incluir());
        }
        // The movements are inserted as plain records, not through the posting routines, so the
        // opening quantities above are not meant to be their result.
        movimentos(1);
        movimentos(2);
    }

    // Both quantities open at the same value, so a run that writes only one of them leaves the
    // other at its opening figure and the difference shows in `estoques`.
    void estoque(int empresa, int produto, int grupo, int q)
    {
        cEstoque e;
        e.Empresa = empresa;
        e.CodigoProduto = produto;
        e.GrupoProduto = grupo;
        e.Quantidade = kvt::Currency(q);
        e.QuantidadeTemporaria = kvt::Currency(q);
        e.PrecoVenda = kvt::Currency(20);
        ASSERT_TRUE(e.Incluir());
    }
    void sub(int empresa, int produto, int tipo, int q)
    {
        cSubEstoque s;
        s.Empresa = empresa;
        s.CodigoProduto = produto;
        s.CodigoTipoSubEstoque = tipo;
        s.Quantidade = kvt::Currency(q);
        ASSERT_TRUE(s.Incluir());
    }

    // The values of `tipo` used here are 1 for an entry, 2 for an adjustment, 3 for an inventory
    // count and 4 for a transfer received. An empty `cfop` stands for a line without one.
    void entrada(int empresa, const QDate& d, int produto, const char* doc, int tipo, int q, int sub, const char* cfop)
    {
        cEntradaProduto e;
        e.Empresa = empresa;
        e.DataEntrada = d;
        e.CodigoProduto = produto;
        e.NumeroDocumento = QString::fromLatin1(doc);
        e.TipoEntrada = tipo;
        e.Quantidade = kvt::Currency(q);
        e.SubEstoque = sub;
        e.CFOP = QString::fromLatin1(cfop);
        ASSERT_TRUE(e.Incluir());
    }
    // Writes the archived stock of one product on one date, a record apart from the current stock
    // that `estoque` writes.
    void arquivo(int empresa, const QDate& d, int produto, int grupo, int q)
    {
        cEstoque2 a;
        a.Empresa = empresa;
        a.Data = d;
        a.CodigoProduto2 = produto;
        a.GrupoProduto = grupo;
        a.Quantidade = kvt::Currency(q);
        ASSERT_TRUE(a.Incluir());
    }
    void oleo(int empresa, const QDate& d, int periodo, int produto, int q, int sub, int funcionario = 7)
    {
        cMovimentoLubrificante m;
        m.Empresa = empresa;
        m.Data = d;
        m.Periodo = periodo;
        m.NumeroIlha = 1;
        m.TipoMovimento = 2;
        m.CodigoTipoSubEstoque = sub;
        m.CodigoProduto2 = produto;
        m.CodigoFuncionario = funcionario;
        m.Quantidade = kvt::Currency(q);
        m.ValorVenda = kvt::Currency(20);
        // The total is kept equal to price times quantity: 4 units at 20 give 80.
        m.ValorTotal = kvt::Currency(20 * q);
        ASSERT_TRUE(m.Incluir());
        // Runs after the insert so that the new line is already in the table, and on the global
        // connection, which must therefore be open before this helper is called.
        kvt::test::AcertaLancamentosDeLubrificantes(*gConexao);
    }
    // Each coupon holds a single line, order 1, sold from sub-stock 1, so every call takes a new
    // number. A product that is no fuel carries two blanks as its fuel code here, where `nota`
    // leaves it empty.
    void cupom(int empresa, const QDate& d, int numero, int produto, int grupo, int q, bool cancelado = false,
               const char* combustivel = "  ", const char* periodo = "1")
    {
        cMovimentoCupomFiscal c;
        c.Empresa = empresa;
        c.CodigoEcf = 1;
        c.NumeroCupom = numero;
        c.Data = d;
        c.DataCupom = d;
        c.Ordem = 1;
        c.Periodo = QString::fromLatin1(periodo);
        c.CodigoProduto = produto;
        c.CodigoGrupo = grupo;
        c.Quantidade = kvt::Currency(q);
        c.ValorUnitario = kvt::Currency(20);
        c.ValorTotal = kvt::Currency(20 * q);
        c.ItemCancelado = cancelado;
        c.TipoCombustivel = QString::fromLatin1(combustivel);
        c.TipoSubEstoque = 1;
        c.Operador = 7;
        ASSERT_TRUE(c.Incluir());
    }
    void nota(int empresa, const QDate& d, int numero, int produto, int q, const char* cfop, const char* combustivel = "",
              bool cancelado = false)
    {
        cMovimentoNotaFiscalSaidaItem n;
        n.Empresa = empresa;
        n.NumeroNota = numero;
        n.Serie = QStringLiteral("1");
        n.Ordem = 1;
        n.Data = d;
        n.CodigoProduto = produto;
        n.Quantidade = kvt::Currency(q);
        n.CFOP = QString::fromLatin1(cfop);
        n.TipoCombustivel = QString::fromLatin1(combustivel);
        n.SubEstoque = 1;
        n.Cancelado = cancelado;
        ASSERT_TRUE(n.Incluir());
    }
    // The cancellation marks the whole coupon, where `cupom` marks the item. No sub-stock is set
    // on the line.
    void loja(int empresa, const QDate& d, int numero, int produto, int grupo, int q, bool cancelado = false)
    {
        cMovimentoVendaConveniencia v;
        v.Empresa = empresa;
        v.NumeroCupom = numero;
        v.Data = d;
        v.DataCupom = d;
        v.Ordem = 1;
        v.Ilha = 1;
        v.OrigemVenda = QStringLiteral("CON");
        v.Periodo = QStringLiteral("1");
        v.CodigoProduto = produto;
        v.CodigoGrupo = grupo;
        v.Quantidade = kvt::Currency(q);
        v.CupomCancelado = cancelado;
        ASSERT_TRUE(v.Incluir());
    }
    void transferencia(int empresa, const QDate& d, int produto, int q)
    {
        cSaidaTransferenciaProduto t;
        t.Empresa = empresa;
        t.DataTransferencia = d;
        t.CodigoProduto2 = produto;
        // The document number is derived from the quantity: 2 gives 502 and 40 gives 540. Two
        // transfers of equal quantity would share a number.
        t.NumeroDocumento = 500 + q;
        // The receiver is company 3, which has no stock in this fixture, so a transfer sent by one
        // station adds nothing to the other.
        t.EntrouNaEmpresa = 3;
        t.Quantidade = kvt::Currency(q);
        ASSERT_TRUE(t.Incluir());
    }
    void interna(int empresa, const QDate& d, int periodo, int produto, int de, int para, int q, bool transferido)
    {
        cTransferenciaInternaEstoque t;
        t.Empresa = empresa;
        t.Data = d;
        t.Periodo = periodo;
        t.NumeroIlha = 1;
        // The arguments run from, then to, while the fields name the entry first: `de` 1 and
        // `para` 2 take the quantity out of sub-stock 1 and into 2.
        t.CodigoSubEstoqueEntrada = para;
        t.CodigoSubEstoqueSaida = de;
        t.CodigoProduto = produto;
        t.CodigoFuncionario = 7;
        t.Quantidade = kvt::Currency(q);
        t.Transferido = transferido;
        ASSERT_TRUE(t.Incluir());
    }

    // Every source, inside June and on the days around it (which no run of June reads).
    void movimentos(int e)
    {
        const QDate d10(2024, 6, 10), d20(2024, 6, 20);
        // These two dates sit directly outside the month, so a range that is off by one day at
        // either end picks up their rows. Their quantities, such as 999 and 777, are mostly far
        // larger than those inside June and stand out in a wrong total.
        const QDate antes(2024, 5, 31), depois(2024, 7, 1);
        // Inventory counts on the first day, and one the day before.
        entrada(e, kInicio, 101, "INV1", 3, 30, 1, "");
        entrada(e, kInicio, 102, "INV1", 3, 20, 1, "");
        entrada(e, antes, 101, "INV0", 3, 999, 1, "");
        // The archived inventory of the first day and of the day before it (the opening of June).
        arquivo(e, kInicio, 101, 1, 25);
        arquivo(e, kInicio, 102, 2, 15);
        // The additive is archived only on this day, and the oil and filter only on the first, so
        // the products in a result tell which date was read.
        arquivo(e, antes, 103, 1, 777);
        // Entries: by CFOP sign, one without a CFOP, one of a CFOP the register lacks, a transfer
        // received (the stock alone), an adjustment (type 2, into its sub-stock).
        entrada(e, d10, 101, "NF100", 1, 10, 1, "1102");
        // With the line before it, the oil gains 10 + 5 = 15 in stock, but split: 10 in sub-stock
        // 1 and 5 in sub-stock 2.
        entrada(e, d10, 101, "NF101", 1, 5, 2, "1102");
        entrada(e, d10, 102, "NF102", 1, 2, 1, "5202");
        entrada(e, d10, 103, "NF103", 1, 7, 1, "1949");
        entrada(e, d20, 103, "NF104", 1, 4, 1, "");
        entrada(e, d20, 102, "NF105", 1, 1, 1, "9999");
        entrada(e, d20, 101, "TR106", 4, 3, 1, "");
        entrada(e, d20, 101, "AC107", 2, 50, 1, "");
        entrada(e, depois, 101, "NF108", 1, 100, 1, "1102");
        // Sundry sales from the forecourt's sub-stock, two lines of one product summed.
        oleo(e, d10, 1, 101, 4, 2);
        // Differs from the first oil line in date, period and employee; the June quantity for the
        // oil is still one sum, 4 + 2 = 6.
        oleo(e, d20, 2, 101, 2, 2, 8);
        // SetUp gives the filter no row in sub-stock 2, so this sale leaves a sub-stock that the
        // product does not yet have.
        oleo(e, d20, 1, 102, 1, 2);
        oleo(e, depois, 1, 101, 50, 2);
        transferencia(e, d20, 101, 2);
        transferencia(e, antes, 101, 40);
        // Coupon lines: a fuel without stock row, a cancelled item, a shop product.
        cupom(e, d10, 1, 101, 1, 3);
        cupom(e, d20, 2, 101, 1, 1, false, "  ", "2");
        // The valid oil lines of June make 3 + 1 = 4; counting this cancelled one would make 54.
        cupom(e, d20, 3, 101, 1, 50, true);
        cupom(e, d20, 4, 1, 4, 30, false, "G ");
        cupom(e, d20, 5, 103, 1, 1);
        cupom(e, depois, 6, 103, 1, 60);
        // Invoice items: leaving, entering, no effect, 5929 and a fuel item never read, cancelled.
        nota(e, d10, 1, 102, 1, "5102");
        nota(e, d10, 2, 101, 1, "1202");
        nota(e, d10, 3, 103, 5, "1949");
        nota(e, d20, 4, 101, 9, "5929");
        nota(e, d20, 5, 1, 9, "5102", "G ");
        nota(e, d20, 6, 101, 9, "5102", "", true);
        // Shop sales, one cancelled.
        loja(e, d10, 1, 103, 1, 2);
        loja(e, d20, 2, 103, 1, 9, true);
        // Transfers between sub-stocks: one marked transferred, one still pending.
        interna(e, d10, 1, 101, 1, 2, 3, true);
        // The pending 100 exceeds the 60 that sub-stock 1 opens with, so moving it by mistake
        // could not pass unnoticed.
        interna(e, d20, 1, 101, 1, 2, 100, false);
    }

    // The stock of company 1 as "product:quantity" and the sub-stocks as "product/type:quantity".
    QStringList estoques(int empresa = 1, bool fiscal = false)
    {
        QStringList out;
        // Only the selected column depends on `fiscal`. The ordering by product is needed because
        // the lists are compared position by position.
        const auto rs = db->AbreRecordset(
            (fiscal ? QStringLiteral("SELECT [Codigo do Produto2], [Quantidade Temporaria] FROM Estoque")
                    : QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque")) +
                QStringLiteral(" WHERE Empresa = ? ORDER BY 1"),
            {empresa});
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toString() + u':' + rs.at(r, 1).toCurrency().toPlainString();
        return out;
    }
    QStringList subEstoques(int empresa = 1)
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade"
                                                         " FROM SubEstoque WHERE Empresa = ? ORDER BY 1, 2"),
                                          {empresa});
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toString() + u'/' + rs.at(r, 1).toString() + u':' + rs.at(r, 2).toCurrency().toPlainString();
        return out;
    }
    // One snapshot of both stations: company 1 with its fiscal quantities, company 2 with stock
    // and sub-stocks. The rows SetUp inserts through `estoque` and `sub` make 3 + 3 + 4 + 3 + 4 =
    // 17 entries.
    QStringList tudo() { return estoques(1) + estoques(1, true) + subEstoques(1) + estoques(2) + subEstoques(2); }
};

}  // namespace kvt::test

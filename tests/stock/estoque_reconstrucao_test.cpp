// A month of live postings of every kind at two stations of the group (entries, adjustments, an
// inventory count, transfers both ways, sundry sales from two sub-stocks, till and shop sales, a
// cancelled item, an alteration and a deletion of each) over the closing of the month before;
// then the stock processing of that month gives back, to the unit, the stock and every sub-stock
// the postings left, and a second run changes nothing; the fiscal run gives the fiscal documents'
// sums.

#include "entrada_fixture.h"

#include "platform/db/conexao.h"
#include "records/cCfop.h"
#include "records/cEstoque.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cSaidaTransferenciaProduto.h"
#include "records/cSubEstoque.h"
#include "stock/copia_vendas_oleo.h"
#include "stock/entrada_produto.h"
#include "stock/lancamento_oleo.h"
#include "stock/pro_encerramento_inventario.h"
#include "stock/processamento_estoque_motor.h"
#include "support/livros.h"

#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace estoque_reconstrucao {

using kvt::Currency;
using kvt::stock::ChaveEntrada;
using kvt::stock::ChaveTransferencia;
using kvt::stock::LancamentoOleo;
using kvt::stock::LinhaOleo;
using kvt::stock::OperacaoOleo;
using kvt::stock::PassoEstoque;
using P = PassoEstoque;

QDate junho(int dia) { return QDate(2024, 6, dia); }

class ReconstrucaoEstoque : public kvt::test::EntradaTest {
protected:
    void SetUp() override
    {
        EntradaTest::SetUp();
        for (auto [codigo, sinal] : {std::pair{"1102", "+"}, std::pair{"5102", "-"}}) {
            cCfop c;
            c.Codigo = QString::fromLatin1(codigo);
            c.SinalEstoque = QString::fromLatin1(sinal);
            ASSERT_TRUE(c.Incluir());
        }
        // The stock of 31/05 stands in the deposit (sub-stock 1); the forecourt's (2) is empty.
        db->ExecutaSQL(QStringLiteral("DELETE FROM SubEstoque"));
        db->ExecutaSQL(QStringLiteral("INSERT INTO SubEstoque (Empresa, [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade)"
                                      " SELECT Empresa, [Codigo do Produto2], 1, Quantidade FROM Estoque"));
        db->ExecutaSQL(QStringLiteral("INSERT INTO SubEstoque (Empresa, [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade)"
                                      " SELECT Empresa, [Codigo do Produto2], 2, 0 FROM Estoque WHERE Empresa = 1 AND"
                                      " [Codigo do Produto2] <> 1"));
        // The petrol's tanks measured on the morning of 01/06: its closing of 31/05.
        cMedicaoCombustivel m;
        m.setTabela(QStringLiteral("MedicaoCombustivelLMC"));
        m.Empresa = 1;
        m.Data = junho(1);
        m.NumeroTanque = 1;
        m.TipoCombustivel = QStringLiteral("G ");
        m.Quantidade = Currency(50);
        ASSERT_TRUE(m.Incluir());
        db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Tipo de Combustivel] = 'G ' WHERE Codigo = 1"));
        for (int empresa : {1, 2}) {
            const auto r = kvt::stock::ArquivaInventario(empresa, QDate(2024, 5, 31), 0, 0);
            ASSERT_TRUE(r.confirmado);
            ASSERT_TRUE(r.mensagens.empty()) << r.mensagens.front().texto.toStdString();
        }
    }

    // One posting in one transaction, as the screens run it.
    static void posta(const std::function<void()>& posting)
    {
        kvt::db::Transacao t(*gConexao);
        ASSERT_TRUE(t.aberta());
        try {
            posting();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        ASSERT_TRUE(t.Confirma());
    }

    static cEntradaProduto linhaEntrada(int empresa, const QDate& d, int produto, const char* doc, int tipo, int q,
                                        const char* cfop)
    {
        cEntradaProduto e;
        e.Empresa = empresa;
        e.DataEntrada = d;
        e.CodigoProduto = produto;
        e.NumeroDocumento = QString::fromLatin1(doc);
        e.TipoEntrada = tipo;
        e.Quantidade = Currency(q);
        e.PrecoCusto = Currency(10);
        e.PrecoCustoUnitario = Currency(10);
        e.TotalCusto = Currency(10 * q);
        e.CodigoFornecedor = 5;
        e.SubEstoque = 1;
        e.DataDigitacao = d;
        e.CFOP = QString::fromLatin1(cfop);
        return e;
    }
    void entrada(const cEntradaProduto& linha, std::optional<int> antiga = std::nullopt)
    {
        posta([&] {
            cEntradaProduto e = linha;
            std::optional<ChaveEntrada> chave;
            if (antiga) {
                chave = ChaveEntrada::de(e);
                chave->quantidade = Currency(*antiga);
            }
            kvt::stock::GravaEntradaProduto(e, chave, std::nullopt);
        });
    }
    void excluiEntrada(const cEntradaProduto& e)
    {
        posta([&] { kvt::stock::ExcluiEntradaProduto(ChaveEntrada::de(e)); });
    }

    static cSaidaTransferenciaProduto linhaTransferencia(int de, int para, const QDate& d, int produto, int doc, int q)
    {
        cSaidaTransferenciaProduto t;
        t.Empresa = de;
        t.DataTransferencia = d;
        t.CodigoProduto2 = produto;
        t.NumeroDocumento = doc;
        t.EntrouNaEmpresa = para;
        t.PrecoCusto = Currency(10);
        t.Quantidade = Currency(q);
        t.DataDigitacao = d;
        return t;
    }
    void transferencia(const cSaidaTransferenciaProduto& t, std::optional<int> antiga = std::nullopt)
    {
        posta([&] {
            std::optional<ChaveTransferencia> chave;
            if (antiga) {
                chave = ChaveTransferencia::de(t);
                chave->quantidade = Currency(*antiga);
            }
            kvt::stock::GravaTransferenciaProduto(t, 3, chave);
        });
    }

    static LinhaOleo linhaOleo(const QDate& d, int sub, int produto, int q)
    {
        LinhaOleo x;
        x.empresa = 1;
        x.data = d;
        x.periodo = 1;
        x.ilha = 1;
        x.tipoMovimento = 2;
        x.subEstoque = sub;
        x.produto = produto;
        x.funcionario = 7;
        x.quantidade = Currency(q);
        x.valorCusto = Currency(10);
        x.valorVenda = Currency(20);
        x.valorTotal = Currency(20 * q);
        x.ordem = 1;
        return x;
    }
    void oleo(OperacaoOleo operacao, const LinhaOleo& nova, const LinhaOleo& atual = {})
    {
        LancamentoOleo l;
        l.operacao = operacao;
        l.nova = nova;
        l.atual = atual;
        l.codigoUsuario = gUsuario;
        const auto r = kvt::stock::LancaVendaOleo(l);
        ASSERT_TRUE(r.ok) << (r.avisos.empty() ? std::string() : r.avisos.front().texto.toStdString());
    }

    // A till's item as the sale screens post it: the coupon line, the stock and the sub-stock it
    // was sold from, and (but for fuels) its line among the sundry sales.
    void vendaCaixa(int numero, int produto, int grupo, int q)
    {
        posta([&] {
            cMovimentoCupomFiscal c;
            c.Empresa = 1;
            c.CodigoEcf = 1;
            c.NumeroCupom = numero;
            c.Data = c.DataCupom = junho(14);
            c.Ordem = 1;
            c.Periodo = QStringLiteral("1");
            c.CodigoProduto = produto;
            c.CodigoGrupo = grupo;
            c.Quantidade = Currency(q);
            c.ValorUnitario = Currency(20);
            c.ValorTotal = Currency(20 * q);
            c.TipoCombustivel = grupo == 4 ? QStringLiteral("G ") : QStringLiteral("  ");
            c.TipoSubEstoque = 1;
            c.TipoMovimento = QStringLiteral("1");
            c.Operador = 7;
            ASSERT_TRUE(c.Incluir());
            ASSERT_TRUE(cEstoque().AtualizaEstoque(1, produto, Currency(q), false));
            ASSERT_TRUE(cSubEstoque().AtualizaEstoque(1, produto, 1, Currency(q), false));
            if (grupo != 4) vendaProduto(junho(14), 2, 1, produto, q);
        });
    }
    // The cancellation of that item: marked cancelled, the stock back, its sundry line taken back.
    void cancelaItem(int numero, int produto, int q)
    {
        posta([&] {
            ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Item Cancelado] = 1 WHERE [Numero do Cupom] = ?"),
                                           {numero}),
                      1);
            ASSERT_TRUE(cEstoque().AtualizaEstoque(1, produto, Currency(q), true));
            ASSERT_TRUE(cSubEstoque().AtualizaEstoque(1, produto, 1, Currency(q), true));
            vendaProduto(junho(14), 2, 1, produto, -q);
        });
    }
    // A shop sale: its line, the shop's sub-stock (2), its sundry line.
    void vendaLoja(int numero, int produto, int q)
    {
        posta([&] {
            cMovimentoVendaConveniencia v;
            v.Empresa = 1;
            v.NumeroCupom = numero;
            v.Data = v.DataCupom = junho(15);
            v.Ordem = 1;
            v.Ilha = 1;
            v.OrigemVenda = QStringLiteral("ECF01");
            v.Periodo = QStringLiteral("1");
            v.TipoMovimento = QStringLiteral("1");
            v.CodigoProduto = produto;
            v.CodigoGrupo = 1;
            v.Quantidade = Currency(q);
            v.ValorTotal = Currency(20 * q);
            ASSERT_TRUE(v.Incluir());
            ASSERT_TRUE(cEstoque().AtualizaEstoque(1, produto, Currency(q), false));
            ASSERT_TRUE(cSubEstoque().AtualizaEstoque(1, produto, 2, Currency(q), false));
            vendaProduto(junho(15), 1, 2, produto, q);
        });
    }
    // The product-sale row of the key, accumulated (deleted when back to zero).
    static void vendaProduto(const QDate& d, int tipoMovimento, int sub, int produto, int q)
    {
        cMovimentoLubrificante m;
        m.Empresa = 1;
        m.Data = d;
        m.Periodo = 1;
        m.NumeroIlha = 1;
        m.TipoMovimento = tipoMovimento;
        m.CodigoTipoSubEstoque = sub;
        m.CodigoProduto2 = produto;
        m.CodigoFuncionario = 7;
        const int acumuladas = m.Acumula(Currency(q), Currency(20 * q));
        ASSERT_GE(acumuladas, 0);
        if (acumuladas == 0) {
            m.Quantidade = Currency(q);
            m.ValorVenda = Currency(20);
            m.ValorTotal = Currency(20 * q);
            m.OrdemDigitacao = 1;
            ASSERT_TRUE(m.Incluir());
        }
        ASSERT_GE(m.ExcluiZerado(), 0);
    }

    void mesDePostagens()
    {
        // Entries, one altered and one deleted; adjustments, one altered; an inventory count.
        entrada(linhaEntrada(1, junho(3), 101, "NF10", 1, 20, "1102"));
        entrada(linhaEntrada(1, junho(3), 102, "NF10", 1, 6, "1102"));
        entrada(linhaEntrada(1, junho(4), 103, "NF11", 1, 5, "1102"));
        entrada(linhaEntrada(1, junho(3), 101, "NF10", 1, 18, "1102"), 20);
        const cEntradaProduto desfeita = linhaEntrada(1, junho(4), 103, "NF12", 1, 7, "1102");
        entrada(desfeita);
        excluiEntrada(desfeita);
        entrada(linhaEntrada(1, junho(5), 101, "AJ1", 2, -3, ""));
        entrada(linhaEntrada(1, junho(5), 103, "AJ2", 2, 4, ""));
        entrada(linhaEntrada(1, junho(5), 103, "AJ2", 2, 2, ""), 4);
        entrada(linhaEntrada(1, junho(6), 102, "INV1", 3, 2, ""));
        entrada(linhaEntrada(2, junho(7), 101, "NF20", 1, 10, "1102"));
        // Transfers both ways, one altered, one deleted.
        transferencia(linhaTransferencia(1, 2, junho(8), 101, 501, 4));
        transferencia(linhaTransferencia(2, 1, junho(9), 102, 601, 5));
        transferencia(linhaTransferencia(1, 2, junho(10), 103, 502, 2));
        transferencia(linhaTransferencia(1, 2, junho(10), 103, 502, 3), 2);
        const cSaidaTransferenciaProduto volta = linhaTransferencia(2, 1, junho(11), 103, 602, 1);
        transferencia(volta);
        posta([&] { kvt::stock::ExcluiTransferenciaProduto(ChaveTransferencia::de(volta)); });
        // Sundry sales from the forecourt (with its replenishment from the deposit) and from the
        // deposit itself; one altered, one deleted.
        oleo(OperacaoOleo::Inclusao, linhaOleo(junho(12), 2, 101, 2));
        oleo(OperacaoOleo::Inclusao, linhaOleo(junho(12), 1, 102, 1));
        oleo(OperacaoOleo::Inclusao, linhaOleo(junho(13), 2, 103, 3));
        oleo(OperacaoOleo::Alteracao, linhaOleo(junho(13), 2, 103, 1), linhaOleo(junho(13), 2, 103, 3));
        oleo(OperacaoOleo::Inclusao, linhaOleo(junho(13), 2, 102, 2));
        oleo(OperacaoOleo::Exclusao, {}, linhaOleo(junho(13), 2, 102, 2));
        // The till: an oil, the petrol, an item cancelled; the shop.
        vendaCaixa(1, 101, 1, 1);
        vendaCaixa(2, 1, 4, 10);
        vendaCaixa(3, 102, 2, 1);
        cancelaItem(3, 102, 1);
        vendaLoja(1, 103, 2);
        // Both copied into the sundry sales as well: lines that moved no stock.
        for (const auto [origem, dia] : {std::pair{kvt::stock::OrigemCopiaOleo::Ecf, 14}, std::pair{kvt::stock::OrigemCopiaOleo::Conveniencia, 15}})
            ASSERT_TRUE(kvt::stock::CopiaVendasOleo(origem, junho(dia), 1).ok);
        ASSERT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Venda_Transferida_Lubrificante")).toInt(), 2);
    }

    QStringList estoqueESub(int empresa)
    {
        return linhas(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque WHERE Empresa = %1 ORDER BY 1").arg(empresa)) +
               linhas(QStringLiteral("SELECT [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade FROM SubEstoque"
                                     " WHERE Empresa = %1 ORDER BY 1, 2")
                          .arg(empresa));
    }
    QStringList fiscal(int empresa)
    {
        return linhas(
            QStringLiteral("SELECT [Codigo do Produto2], [Quantidade Temporaria] FROM Estoque WHERE Empresa = %1 ORDER BY 1").arg(empresa));
    }
    static void processa(int empresa, bool fiscal)
    {
        kvt::stock::PedidoEstoque p;
        p.tela = fiscal ? QStringLiteral("processamento_estoque_fiscal") : QStringLiteral("processamento_estoque");
        p.fiscal = fiscal;
        p.empresa = empresa;
        p.nomeEmpresa = QStringLiteral("POSTO");
        p.inicial = junho(1);
        p.final = junho(30);
        p.passos = fiscal ? std::vector<PassoEstoque>{P::ZeraEstoque, P::SomaEntradasInventario, P::MoveInventarioContabil,
                                                      P::CalculaEntradas, P::CalculaSaidasCupom, P::CalculaSaidasNfe}
                          : std::vector<PassoEstoque>{P::ZeraEstoque,          P::SomaEntradasInventario,
                                                      P::MoveInventarioContabil, P::CalculaEntradas,
                                                      P::CalculaSaidasInternas,  P::CalculaSaidasCupom,
                                                      P::CalculaSaidasNfe,       P::CalculaSaidasConveniencia,
                                                      P::CalculaTransferenciaSubEstoque};
        const auto r = kvt::stock::ProcessaEstoque(p);
        ASSERT_TRUE(r.confirmado);
        for (const auto& m : r.mensagens) EXPECT_EQ(m.titulo, QStringLiteral("Operação Concluida!")) << m.texto.toStdString();
    }
};

TEST_F(ReconstrucaoEstoque, TheMonthsRunGivesBackWhatItsPostingsMoved)
{
    mesDePostagens();
    const QStringList vivo1 = estoqueESub(1), vivo2 = estoqueESub(2);
    // What the postings left, by hand for the oil: 50 + 18 entered, 3 adjusted away, 4 sent,
    // 2 sold from the forecourt, 1 at the till; the deposit never saw the transfer.
    EXPECT_TRUE(vivo1.contains(QStringLiteral("101|58"))) << vivo1.join(u' ').toStdString();
    EXPECT_TRUE(vivo1.contains(QStringLiteral("101|1|64")) && vivo1.contains(QStringLiteral("101|2|-2")))
        << vivo1.join(u' ').toStdString();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "first run" : "second run");
        for (int empresa : {1, 2}) processa(empresa, false);
        EXPECT_EQ(estoqueESub(1), vivo1);
        EXPECT_EQ(estoqueESub(2), vivo2);
    }
    // The fiscal stock: the closing of 31/05, the invoices, the count and the coupons alone.
    for (int vez = 0; vez < 2; ++vez) {
        for (int empresa : {1, 2}) processa(empresa, true);
        EXPECT_EQ(fiscal(1), (QStringList{QStringLiteral("1|40"), QStringLiteral("101|67"), QStringLiteral("102|58"),
                                          QStringLiteral("103|55")}));
        EXPECT_EQ(fiscal(2), (QStringList{QStringLiteral("101|40"), QStringLiteral("102|30"), QStringLiteral("103|30")}));
    }
    EXPECT_EQ(estoqueESub(1), vivo1) << "the fiscal run leaves the stock";
    // The sundry sales' cash entries against their lines.
    kvt::test::ConfereLivros(*db.operator->());
}

}  // namespace estoque_reconstrucao

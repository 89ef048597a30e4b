// A month of live postings of every kind at two stations of the group (entries, adjustments, an
// inventory count, transfers both ways, sundry sales from two sub-stocks, till and shop sales, a
// cancelled item, an alteration and a deletion of each) over the closing of the month before;
// then the stock processing of that month gives back, to the unit, the stock and every sub-stock
// the postings left, and a second run changes nothing; the fiscal run gives the fiscal documents'
// sums.

#include "entrada_fixture.h"

#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "pos_services/lancamentos_venda.h"
#include "records/cCfop.h"
#include "records/cEstoque.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cSaidaTransferenciaProduto.h"
#include "records/cSubEstoque.h"
#include "records/cVendaTransferidaLubrificante.h"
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
#include <map>
#include <string>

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
        // The tills' day log.
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA\\"));
        for (auto [codigo, sinal] : {std::pair{"1102", "+"}, std::pair{"5102", "-"}, std::pair{"1949", "="}}) {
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

    enum class VendaProduto { Posta, DoAbastecimento };
    // A till's item as the sale screens post it, each posting a step of its own: the coupon line,
    // the stock and the sub-stock it was sold from and, but for the fuels and a product sold from
    // a fuelling, its product-sale record (refused without the sundry sales' integration, the
    // rest kept).
    void vendaCaixa(int numero, int produto, int grupo, int q, int sub = 1, VendaProduto venda = VendaProduto::Posta,
                    const kvt::pos_services::ContextoVenda& ctx = {})
    {
        posta([&] {
            const cMovimentoCupomFiscal c = linhaCupom(numero, produto, grupo, q, sub);
            ASSERT_TRUE(cMovimentoCupomFiscal(c).Incluir());
            if (ctx.manual) ASSERT_TRUE(kvt::pos_services::GravaVendaConveniencia(ctx, c));
            estoqueDoCaixa(ctx, produto, q, sub, false);
            if (grupo != 4 && venda == VendaProduto::Posta) vendaProduto(ctx, c, true);
        });
    }
    static cMovimentoCupomFiscal linhaCupom(int numero, int produto, int grupo, int q, int sub)
    {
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
        c.TipoSubEstoque = sub;
        c.TipoMovimento = QStringLiteral("1");
        c.Operador = 7;
        return c;
    }
    // The till's line of the shop mode: its copy among the shop's lines beside the coupon line.
    void vendaModoLoja(int numero, int produto, int q, int sub)
    {
        kvt::pos_services::ContextoVenda ctx;
        ctx.formulario = QStringLiteral("movimento_cupom_fiscal");
        ctx.manual = true;
        vendaCaixa(numero, produto, 1, q, sub, VendaProduto::Posta, ctx);
    }
    static void estoqueDoCaixa(const kvt::pos_services::ContextoVenda& ctx, int produto, int q, int sub, bool adiciona)
    {
        kvt::pos_services::Avisos avisos;
        const bool ok = adiciona ? kvt::pos_services::AdicionaEstoque(ctx, produto, Currency(q), sub, &avisos)
                                 : kvt::pos_services::SubtraiEstoque(ctx, produto, Currency(q), sub, &avisos);
        ASSERT_TRUE(ok) << (avisos.empty() ? std::string() : avisos.front().texto.toStdString());
    }
    // The product-sale record of a till's line posted (or taken back): refused without the sundry
    // sales' integration.
    void vendaProduto(const kvt::pos_services::ContextoVenda& ctx, const cMovimentoCupomFiscal& c, bool adiciona)
    {
        kvt::pos_services::Avisos avisos;
        const bool ok = adiciona ? kvt::pos_services::AdicionaVendaProduto(ctx, c, {}, &avisos)
                                 : kvt::pos_services::SubtraiVendaProduto(ctx, c, &avisos);
        expectIntegrada(ok, avisos);
    }
    void expectIntegrada(bool ok, const kvt::pos_services::Avisos& avisos)
    {
        if (integrada_) {
            EXPECT_TRUE(ok) << (avisos.empty() ? std::string() : avisos.front().texto.toStdString());
            return;
        }
        EXPECT_FALSE(ok);
        ASSERT_FALSE(avisos.empty());
        EXPECT_EQ(avisos.front().texto, QStringLiteral("Não será possível integrar com o caixa!"));
    }
    static kvt::pos_services::ContextoVenda loja() { return kvt::pos_services::ContextoLoja(QStringLiteral("MovimentoVendaConveniencia2"), 1); }
    // The cancellation of that item: marked cancelled, the stock back, its product-sale record
    // taken back.
    void cancelaItem(int numero, int produto, int q, int sub = 1)
    {
        posta([&] {
            ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Item Cancelado] = 1 WHERE [Numero do Cupom] = ?"),
                                           {numero}),
                      1);
            estoqueDoCaixa(kvt::pos_services::ContextoVenda{}, produto, q, sub, true);
            vendaProduto({}, linhaCupom(numero, produto, 1, q, sub), false);
        });
    }
    static cMovimentoVendaConveniencia linhaLoja(int numero, int produto, int q)
    {
        cMovimentoVendaConveniencia v;
        v.Empresa = 1;
        v.NumeroCupom = numero;
        v.Data = v.DataCupom = junho(15);
        v.Ordem = 1;
        v.Ilha = 1;
        v.OrigemVenda = QStringLiteral("CON01");
        v.Periodo = QStringLiteral("1");
        v.TipoMovimento = QStringLiteral("1");
        v.CodigoProduto = produto;
        v.CodigoGrupo = 1;
        v.Quantidade = Currency(q);
        v.ValorUnitario = Currency(20);
        v.ValorTotal = Currency(20 * q);
        v.Operador = 7;
        return v;
    }
    // A shop sale: its line, the shop's sub-stock (2), its product-sale record.
    void vendaLoja(int numero, int produto, int q)
    {
        posta([&] {
            cMovimentoVendaConveniencia v = linhaLoja(numero, produto, q);
            ASSERT_TRUE(v.Incluir());
            estoqueDoCaixa(loja(), produto, q, 2, false);
            kvt::pos_services::Avisos avisos;
            expectIntegrada(kvt::pos_services::AdicionaVendaProduto(loja(), v, &avisos), avisos);
        });
    }
    // Its cancellation at the shop: the stock back, the product-sale record taken back, the line
    // marked cancelled.
    void cancelaLoja(int numero, int produto, int q)
    {
        posta([&] {
            const cMovimentoVendaConveniencia v = linhaLoja(numero, produto, q);
            estoqueDoCaixa(loja(), produto, q, 2, true);
            kvt::pos_services::Avisos avisos;
            expectIntegrada(kvt::pos_services::SubtraiVendaProduto(loja(), v, &avisos), avisos);
            ASSERT_EQ(gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Item Cancelado] = 1"
                                                          " WHERE [Numero do Cupom] = ?"),
                                           {numero}),
                      1);
        });
    }
    // The shop sale brought into a coupon, its lines as the typed-items screen writes them: the
    // shop sale's origin on each, no stock moved.
    void importaLoja(int numero, int cupom)
    {
        posta([&] {
            const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT * FROM Movimento_Venda_Conveniencia WHERE Empresa = 1"
                                                                   " AND [Numero do Cupom] = ? ORDER BY Ordem"),
                                                    {numero});
            ASSERT_GT(rs.count(), 0);
            for (int i = 0; i < rs.count(); ++i) {
                cMovimentoVendaConveniencia v;
                auto r = rs;
                r.setPosition(i);
                v.carregar(r);
                cMovimentoCupomFiscal c = linhaCupom(cupom, int(v.CodigoProduto), v.CodigoGrupo, 0, 1);
                c.Ordem = i + 1;
                c.Quantidade = v.Quantidade;
                c.ValorTotal = v.ValorTotal;
                c.OrigemVenda = v.OrigemVenda;
                ASSERT_TRUE(c.Incluir());
            }
        });
    }
    // What follows runs without the sundry sales' integration.
    void semIntegracao(const std::function<void()>& corpo)
    {
        ASSERT_EQ(db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa WHERE Nome = 'VENDA DE LUBRIFICANTES'")), 1);
        integrada_ = false;
        corpo();
        integrada_ = true;
        integracao();
    }
    bool integrada_ = true;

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
        // The till sells from a sub-stock the product has no row of yet.
        vendaCaixa(4, 103, 1, 1, 3);
        // Both copied into the sundry sales as well: lines that moved no stock.
        for (const auto [origem, dia] : {std::pair{kvt::stock::OrigemCopiaOleo::Ecf, 14}, std::pair{kvt::stock::OrigemCopiaOleo::Conveniencia, 15}})
            ASSERT_TRUE(kvt::stock::CopiaVendasOleo(origem, junho(dia), 1).ok);
        ASSERT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Venda_Transferida_Lubrificante WHERE Origem IN (?, ?)"),
                                     {int(OrigemCopiaCupom), int(OrigemCopiaConveniencia)})
                      .toInt(),
                  3);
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
    // The stock zeroed and the inventory closed on 31/05 moved in, then the month's movements: the
    // `saidas` steps, all by default.
    static void processa(int empresa, bool fiscal, std::optional<std::vector<PassoEstoque>> saidas = std::nullopt)
    {
        kvt::stock::PedidoEstoque p;
        p.tela = fiscal ? QStringLiteral("processamento_estoque_fiscal") : QStringLiteral("processamento_estoque");
        p.fiscal = fiscal;
        p.empresa = empresa;
        p.nomeEmpresa = QStringLiteral("POSTO");
        p.inicial = p.final = QDate(2024, 5, 31);
        p.passos = {P::ZeraEstoque, P::MoveInventarioContabil};
        const auto abertura = kvt::stock::ProcessaEstoque(p);
        ASSERT_TRUE(abertura.confirmado);
        p.inicial = junho(1);
        p.final = junho(30);
        p.passos = {P::SomaEntradasInventario, P::CalculaEntradas};
        if (saidas) p.passos.insert(p.passos.end(), saidas->begin(), saidas->end());
        else if (fiscal) p.passos.insert(p.passos.end(), {P::CalculaSaidasCupom, P::CalculaSaidasNfe});
        else
            p.passos.insert(p.passos.end(), {P::CalculaSaidasInternas, P::CalculaSaidasCupom, P::CalculaSaidasNfe,
                                             P::CalculaSaidasConveniencia, P::CalculaTransferenciaSubEstoque});
        const auto r = kvt::stock::ProcessaEstoque(p);
        ASSERT_TRUE(r.confirmado);
        for (const auto* run : {&abertura, &r})
            for (const auto& m : run->mensagens) EXPECT_EQ(m.titulo, QStringLiteral("Operação Concluida!")) << m.texto.toStdString();
    }

    // Company 1's stock as "101" and its sub-stocks as "101/2", each to its quantity.
    using Estado = std::map<QString, Currency>;
    Estado estado()
    {
        Estado e;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque WHERE Empresa = 1"));
        for (int r = 0; r < rs.count(); ++r) e[rs.at(r, 0).toString()] = rs.at(r, 1).toCurrency();
        const auto rt = db->AbreRecordset(QStringLiteral("SELECT [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade"
                                                         " FROM SubEstoque WHERE Empresa = 1"));
        for (int r = 0; r < rt.count(); ++r) e[rt.at(r, 0).toString() + u'/' + rt.at(r, 1).toString()] = rt.at(r, 2).toCurrency();
        return e;
    }
    // Row by row, a missing row read as 0.
    static QString texto(const Estado& e, bool zeros = false)
    {
        QStringList out;
        for (const auto& [chave, q] : e)
            if (zeros || q != Currency()) out << chave + u':' + q.toPlainString();
        return out.join(u' ');
    }
    static Estado soma(Estado a, const Estado& b, int sinal = 1)
    {
        for (const auto& [chave, q] : b) a[chave] += sinal > 0 ? q : -q;
        return a;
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
    EXPECT_TRUE(vivo1.contains(QStringLiteral("103|3|-1"))) << vivo1.join(u' ').toStdString();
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
                                          QStringLiteral("103|54")}));
        EXPECT_EQ(fiscal(2), (QStringList{QStringLiteral("101|40"), QStringLiteral("102|30"), QStringLiteral("103|30")}));
    }
    EXPECT_EQ(estoqueESub(1), vivo1) << "the fiscal run leaves the stock";
    // The sundry sales' cash entries against their lines.
    kvt::test::ConfereLivros(*db.operator->());
}

// A day of every kind of sale, each through its own postings; then the run of the day under every
// combination of the three sale boxes. Each sale is counted once, from the sub-stock it left, when
// a box that counts it is ticked: the rebuilt stock and sub-stocks are, row by row, the opening
// and what the counted sales moved; with every box, the live stock.
TEST_F(ReconstrucaoEstoque, EverySaleIsCountedOnceUnderEachCombinationOfTheSaleBoxes)
{
    enum Caixa { Interna = 1, Cupom = 2, Conveniencia = 4 };
    struct Venda {
        const char* nome;
        int caixas;            // the boxes that count it
        const char* moveu;     // what its postings moved
        std::function<void()> posta;
    };
    const Venda vendas[] = {
        {"sundry line typed", Interna, "101:-2 101/2:-2", [&] { oleo(OperacaoOleo::Inclusao, linhaOleo(junho(14), 2, 101, 2)); }},
        {"till oil", Interna | Cupom, "101:-1 101/1:-1", [&] { vendaCaixa(1, 101, 1, 1); }},
        {"till filter without the integration", Interna | Cupom, "102:-1 102/2:-1",
         [&] { semIntegracao([&] { vendaCaixa(2, 102, 2, 1, 2); }); }},
        {"till item sold from a fuelling", Interna | Cupom, "103:-2 103/1:-2",
         [&] { vendaCaixa(3, 103, 1, 2, 1, VendaProduto::DoAbastecimento); }},
        {"till petrol", Cupom, "1:-10 1/1:-10", [&] { vendaCaixa(4, 1, 4, 10); }},
        {"till item cancelled", Interna | Cupom, "", [&] {
             vendaCaixa(5, 102, 2, 1);
             cancelaItem(5, 102, 1);
         }},
        {"till line of the shop mode", Interna | Cupom, "103:-1 103/3:-1", [&] { vendaModoLoja(6, 103, 1, 3); }},
        {"shop sale", Interna | Conveniencia, "103:-2 103/2:-2", [&] { vendaLoja(1, 103, 2); }},
        {"shop sale without the integration", Interna | Conveniencia, "101:-1 101/2:-1",
         [&] { semIntegracao([&] { vendaLoja(2, 101, 1); }); }},
        {"shop sale cancelled", Interna | Conveniencia, "", [&] {
             vendaLoja(3, 102, 1);
             cancelaLoja(3, 102, 1);
         }},
        {"shop sale brought into a coupon", Interna | Conveniencia, "102:-2 102/2:-2", [&] {
             vendaLoja(4, 102, 2);
             importaLoja(4, 7);
         }},
    };
    const Estado abertura = estado();
    std::vector<Estado> movidos;
    for (const Venda& v : vendas) {
        SCOPED_TRACE(v.nome);
        const Estado antes = estado();
        v.posta();
        movidos.push_back(soma(estado(), antes, -1));
        EXPECT_EQ(texto(movidos.back()), QString::fromLatin1(v.moveu));
    }
    const Estado vivo = estado();
    for (int marcadas = 0; marcadas <= (Interna | Cupom | Conveniencia); ++marcadas) {
        QStringList nomes;
        std::vector<PassoEstoque> saidas;
        if (marcadas & Interna) {
            nomes << QStringLiteral("Interna");
            saidas.push_back(P::CalculaSaidasInternas);
        }
        if (marcadas & Cupom) {
            nomes << QStringLiteral("Cupom");
            saidas.insert(saidas.end(), {P::CalculaSaidasCupom, P::CalculaSaidasNfe});
        }
        if (marcadas & Conveniencia) {
            nomes << QStringLiteral("Conveniência");
            saidas.push_back(P::CalculaSaidasConveniencia);
        }
        SCOPED_TRACE(nomes.join(u'+').toStdString());
        processa(1, false, saidas);
        Estado esperado = abertura;
        for (std::size_t i = 0; i < std::size(vendas); ++i)
            if (vendas[i].caixas & marcadas) esperado = soma(esperado, movidos[i]);
        const Estado refeito = estado();
        EXPECT_EQ(texto(soma(refeito, esperado, -1)), QString()) << "rebuilt less expected; rebuilt: " << texto(refeito, true).toStdString();
        if (marcadas == (Interna | Cupom | Conveniencia))
            EXPECT_EQ(texto(soma(refeito, vivo, -1)), QString()) << "the live stock";
    }
    // The fiscal stock counts every coupon line, the one brought in from the shop too.
    processa(1, true);
    EXPECT_EQ(fiscal(1), (QStringList{QStringLiteral("1|40"), QStringLiteral("101|49"), QStringLiteral("102|47"),
                                      QStringLiteral("103|47")}));
}

// Each entry posting, then the run of the month: the run gives back the stock and sub-stocks the
// posting left, and the oil's stock moved as its CFOP says, on entry, alteration and deletion.
TEST_F(ReconstrucaoEstoque, AnEntryMovesTheStockAsItsCfopSaysAndTheRunAgrees)
{
    enum Op { Nova, Altera, Exclui };
    struct Passo {
        const char* nome;
        Op op;
        const char* doc;
        int produto;
        int tipo;
        int q;
        const char* cfop;
        int lembrada;        // the quantity the screen loaded (alteration and deletion)
        const char* cfopLembrado;
        int estoque101;      // the oil's stock and sub-stock 1 against the month's opening
        int estoque102;      // the filter's stock against its opening (sub-stock 1 unmoved: -1)
    };
    const Passo passos[] = {
        {"invoice in", Nova, "NF30", 101, 1, 10, "1102", 0, "", 10, 0},
        {"return out", Nova, "NF31", 101, 1, 4, "5102", 0, "", 6, 0},
        {"consignment, no stock", Nova, "NF32", 101, 1, 7, "1949", 0, "", 6, 0},
        {"return altered", Altera, "NF31", 101, 1, 5, "5102", 4, "5102", 5, 0},
        {"no-stock becomes in", Altera, "NF32", 101, 1, 7, "1102", 7, "1949", 12, 0},
        {"in becomes out", Altera, "NF30", 101, 1, 10, "5102", 10, "1102", -8, 0},
        {"out becomes no-stock", Altera, "NF30", 101, 1, 10, "1949", 10, "5102", 2, 0},
        {"transfer typed here", Nova, "TR1", 102, 4, 3, "", 0, "", 2, 3},
        {"return deleted", Exclui, "NF31", 101, 1, 5, "5102", 5, "5102", 7, 3},
        {"in deleted", Exclui, "NF32", 101, 1, 7, "1102", 7, "1102", 0, 3},
        {"no-stock deleted", Exclui, "NF30", 101, 1, 10, "1949", 10, "1949", 0, 3},
        {"transfer deleted", Exclui, "TR1", 102, 4, 3, "", 3, "", 0, 0},
    };
    const auto quantidadeDe = [&](const QString& sql) { return db->ExecutaEscalar(sql).toCurrency(); };
    const QString estoque = QStringLiteral("SELECT Quantidade FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = %1");
    const QString sub1 = QStringLiteral("SELECT Quantidade FROM SubEstoque WHERE Empresa = 1 AND [Codigo do Produto2] = %1"
                                        " AND [Codigo do Tipo do SubEstoque] = 1");
    const Currency abre101 = quantidadeDe(estoque.arg(101)), abreSub101 = quantidadeDe(sub1.arg(101));
    const Currency abre102 = quantidadeDe(estoque.arg(102)), abreSub102 = quantidadeDe(sub1.arg(102));
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        cEntradaProduto e = linhaEntrada(1, junho(3), p.produto, p.doc, p.tipo, p.q, p.cfop);
        if (p.op == Nova) {
            entrada(e);
        } else {
            ChaveEntrada antiga = ChaveEntrada::de(e);
            antiga.quantidade = Currency(p.lembrada);
            antiga.cfop = QString::fromLatin1(p.cfopLembrado);
            posta([&] {
                if (p.op == Altera) kvt::stock::GravaEntradaProduto(e, antiga, std::nullopt);
                else kvt::stock::ExcluiEntradaProduto(antiga);
            });
        }
        EXPECT_EQ(quantidadeDe(estoque.arg(101)), abre101 + Currency(p.estoque101));
        EXPECT_EQ(quantidadeDe(sub1.arg(101)), abreSub101 + Currency(p.estoque101));
        EXPECT_EQ(quantidadeDe(estoque.arg(102)), abre102 + Currency(p.estoque102));
        EXPECT_EQ(quantidadeDe(sub1.arg(102)), abreSub102) << "a transfer received leaves the sub-stock";
        const QStringList vivo = estoqueESub(1);
        processa(1, false);
        EXPECT_EQ(estoqueESub(1), vivo);
    }
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Entrada_Produto")).toInt(), 0);
}

// The CFOP register changed after a line was posted: the line's change or deletion takes back what
// it moved when it was posted, and a change moves it anew as the register reads now; then the run
// of the month agrees with the stock.
TEST_F(ReconstrucaoEstoque, AnEntryTakesBackWhatItMovedWhateverTheRegisterSaysSince)
{
    struct Caso {
        const char* nome;
        const char* cfop;
        const char* sinalAntes;    // nullptr: not registered when the line is posted
        int q;
        int movido;                // the oil's stock against the opening once the line is posted
        const char* sinalDepois;   // the register's sign when the line is changed or deleted
        int corrigida;             // the quantity of the change (0: the line is deleted)
        int depois;                // the oil's stock against the opening afterwards
    };
    const Caso casos[] = {
        {"unregistered, then registered as out, corrected to 8", "5202", nullptr, 10, 10, "-", 8, -8},
        {"in, then no stock, deleted", "1403", "+", 10, 10, "=", 0, 0},
        {"out, then in, deleted", "5411", "-", 4, -4, "+", 0, 0},
        {"no stock, then out, corrected to 6", "5949", "=", 5, 0, "-", 6, -6},
        {"unregistered, then registered as in, deleted", "1556", nullptr, 3, 3, "+", 0, 0},
    };
    const auto quantidadeDe = [&](const QString& sql) { return db->ExecutaEscalar(sql).toCurrency().toPlainString(); };
    const auto mais = [](const QString& q, int n) { return (*Currency::parse(q) + Currency(n)).toPlainString(); };
    const QString estoque = QStringLiteral("SELECT Quantidade FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = 101");
    const QString sub1 = QStringLiteral("SELECT Quantidade FROM SubEstoque WHERE Empresa = 1 AND [Codigo do Produto2] = 101"
                                        " AND [Codigo do Tipo do SubEstoque] = 1");
    const auto registra = [&](const char* codigo, const char* sinal) {
        if (db->ExecutaSQL(QStringLiteral("UPDATE Cfop SET [Sinal Estoque] = ? WHERE Codigo = ?"),
                           {QString::fromLatin1(sinal), QString::fromLatin1(codigo)}) > 0)
            return;
        cCfop c;
        c.Codigo = QString::fromLatin1(codigo);
        c.SinalEstoque = QString::fromLatin1(sinal);
        ASSERT_TRUE(c.Incluir());
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString abre = quantidadeDe(estoque), abreSub = quantidadeDe(sub1);
        if (c.sinalAntes) registra(c.cfop, c.sinalAntes);
        cEntradaProduto e = linhaEntrada(1, junho(3), 101, c.cfop, 1, c.q, c.cfop);
        entrada(e);
        EXPECT_EQ(quantidadeDe(estoque), mais(abre, c.movido));
        registra(c.cfop, c.sinalDepois);
        ChaveEntrada antiga = ChaveEntrada::de(e);
        if (c.corrigida > 0) {
            e.Quantidade = Currency(c.corrigida);
            e.TotalCusto = Currency(10 * c.corrigida);
            posta([&] { kvt::stock::GravaEntradaProduto(e, antiga, std::nullopt); });
            EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT [Sinal Estoque] FROM Entrada_Produto WHERE [Numero do Documento] = ?"),
                                         {QString::fromLatin1(c.cfop)})
                          .toString(),
                      QString::fromLatin1(c.sinalDepois))
                << "the line keeps the move it made now";
        } else {
            posta([&] { kvt::stock::ExcluiEntradaProduto(antiga); });
        }
        EXPECT_EQ(quantidadeDe(estoque), mais(abre, c.depois));
        EXPECT_EQ(quantidadeDe(sub1), mais(abreSub, c.depois));
        const QStringList vivo = estoqueESub(1);
        processa(1, false);
        EXPECT_EQ(estoqueESub(1), vivo);
        if (c.corrigida > 0) posta([&] { kvt::stock::ExcluiEntradaProduto(ChaveEntrada::de(e)); });
        EXPECT_EQ(quantidadeDe(estoque), abre) << "the line gone, its move gone";
    }
}

// A line whose CFOP changed at another workstation since the screen loaded it is refused, as one
// whose quantity changed: its stock is taken back as stored.
TEST_F(ReconstrucaoEstoque, AnEntryWhoseCfopChangedElsewhereIsRefused)
{
    entrada(linhaEntrada(1, junho(3), 101, "NF30", 1, 10, "1102"));
    const QStringList antes = estoqueESub(1);
    cEntradaProduto e = linhaEntrada(1, junho(3), 101, "NF30", 1, 12, "1102");
    ChaveEntrada antiga = ChaveEntrada::de(e);
    antiga.quantidade = Currency(10);
    antiga.cfop = QStringLiteral("5102");
    for (bool exclui : {false, true}) {
        SCOPED_TRACE(exclui ? "delete" : "alter");
        kvt::db::Transacao t(*gConexao);
        if (exclui) EXPECT_THROW(kvt::stock::ExcluiEntradaProduto(antiga), kvt::stock::AlteradoEmOutraEstacao);
        else EXPECT_THROW(kvt::stock::GravaEntradaProduto(e, antiga, std::nullopt), kvt::stock::AlteradoEmOutraEstacao);
        t.Cancela();
        EXPECT_EQ(estoqueESub(1), antes);
    }
}

// The till sells from a sub-stock the product has no row of: the row is made and the sale leaves
// it; the item cancelled gives it back; the run of the month gives back what the till left.
TEST_F(ReconstrucaoEstoque, ATillSaleFromASubStockWithoutItsRowIsRebuilt)
{
    ASSERT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM SubEstoque WHERE Empresa = 1 AND"
                                                " [Codigo do Produto2] = 103 AND [Codigo do Tipo do SubEstoque] = 3"))
                  .toInt(),
              0);
    const QStringList antes = estoqueESub(1);
    vendaCaixa(1, 103, 1, 2, 3);
    vendaCaixa(2, 103, 1, 1, 3);
    const QStringList vivo = estoqueESub(1);
    EXPECT_TRUE(vivo.contains(QStringLiteral("103|3|-3"))) << vivo.join(u' ').toStdString();
    EXPECT_TRUE(antes.contains(QStringLiteral("103|50")) && vivo.contains(QStringLiteral("103|47")))
        << vivo.join(u' ').toStdString();
    processa(1, false);
    EXPECT_EQ(estoqueESub(1), vivo);
    cancelaItem(2, 103, 1, 3);
    const QStringList cancelado = estoqueESub(1);
    EXPECT_TRUE(cancelado.contains(QStringLiteral("103|3|-2"))) << cancelado.join(u' ').toStdString();
    processa(1, false);
    EXPECT_EQ(estoqueESub(1), cancelado);
}

}  // namespace estoque_reconstrucao

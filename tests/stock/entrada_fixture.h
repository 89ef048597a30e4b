/*
 * Seeds the companies, supplier, product and stock rows that the entry, transfer and lookup tests
 * start from, and reads the tables a posting touches back as text. The kill test is built on those
 * readings: it takes a snapshot, runs one operation in a child process and compares the tables
 * with the snapshot afterwards. Parent and child share no counter; the child sets its own just
 * before it installs the probe, so opening the screen and typing are not counted. A derived
 * fixture with its own `SetUp` has to call this one first.
 */
#pragma once
// The station of the sundry sales (company 1) with its supplier, a third product, and two more
// companies of the group: company 2 keeps stock rows of the products, company 3 has none.

#include "oleo_fixture.h"

#include "../devices/child_process.h"
#include "support/screen_driver.h"

#include "records/cEmpresa.h"
#include "records/cEntradaProduto.h"
#include "records/cFornecedor.h"

#include <csignal>
#include <functional>

namespace kvt::test {

// `inline` lets several test files include this header and still share one definition.
inline int gComandosAteMorte = 0;
inline void morreNaTransacao(bool emTransacao)
{
    // Statements outside a transaction do not count down, because each of them is already whole by
    // itself.
    if (emTransacao && --gComandosAteMorte == 0) ::raise(SIGKILL);
}

class EntradaTest : public OleoTest {
protected:
    void SetUp() override
    {
        OleoTest::SetUp();
        for (auto [codigo, nome] : {std::pair{1, "POSTO CENTRAL"}, std::pair{2, "POSTO NORTE"}, std::pair{3, "POSTO SUL"}}) {
            cEmpresa e;
            e.Codigo = codigo;
            e.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(e.Incluir());
        }
        cFornecedor f;
        f.Empresa = 1;
        f.Codigo = 5;
        f.Nome = QStringLiteral("DISTRIBUIDORA SUL");
        ASSERT_TRUE(f.Incluir());
        cProduto p;
        p.Codigo = 103;
        p.Nome = QStringLiteral("ADITIVO RADIADOR");
        p.CodigoGrupo = 1;
        p.Unidade = QStringLiteral("UN");
        p.PrecoCusto = kvt::Currency(8);
        p.PrecoVenda = kvt::Currency(15);
        ASSERT_TRUE(p.Incluir());
        // Product 103 has 50 in stock but 40 in sub-stock 1, so a test can tell which of the two
        // figures moved. In company 2 both are 30.
        estoque(1, 103, 50, 40);
        for (int produto : {101, 102, 103}) estoque(2, produto, 30, 30);
    }

    // Creates the stock row together with its row for sub-stock 1. `sub1` may be lower than
    // `quantidade`; the difference is not assigned to another sub-stock.
    void estoque(int empresa, int produto, int quantidade, int sub1)
    {
        cEstoque e;
        e.Empresa = empresa;
        e.CodigoProduto = produto;
        e.Quantidade = kvt::Currency(quantidade);
        ASSERT_TRUE(e.Incluir());
        cSubEstoque s;
        s.Empresa = empresa;
        s.CodigoProduto = produto;
        s.CodigoTipoSubEstoque = 1;
        s.Quantidade = kvt::Currency(sub1);
        ASSERT_TRUE(s.Incluir());
    }

    // Everything an entry or a transfer moves.
    QStringList estadoEntradas()
    {
        // The fixed order of each query lets two snapshots be compared as plain lists. Only the
        // selected columns take part in the comparison.
        return linhas(QStringLiteral("SELECT Empresa, [Data da Entrada], [Codigo do Produto], [Numero do Documento], [Tipo da Entrada],"
                                     " Quantidade, [Total do Custo], [Preco de Custo] FROM Entrada_Produto ORDER BY 1, 2, 3, 4")) +
               cabecalhos() +
               linhas(QStringLiteral("SELECT Empresa, [Data da Transferencia], [Codigo do Produto2], [Numero do Documento],"
                                     " [Entrou na Empresa], Quantidade FROM Saida_Transferencia_Produto ORDER BY 1, 2, 3, 4")) +
               linhas(QStringLiteral("SELECT Empresa, [Codigo do Produto2], Quantidade FROM Estoque ORDER BY 1, 2")) +
               linhas(QStringLiteral("SELECT Empresa, [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade FROM SubEstoque"
                                     " ORDER BY 1, 2, 3")) +
               linhas(QStringLiteral("SELECT Codigo, [Preco de Custo] FROM Produto ORDER BY 1"));
    }
    QStringList cabecalhos()
    {
        // An entry of 5 at a cost of 12 reads `NF100|2024-06-14|5|1|60|60`: number, date,
        // supplier, type and the two totals.
        return linhas(QStringLiteral("SELECT [Numero do Documento], [Data da Entrada], [Codigo do Fornecedor], [Tipo da Entrada],"
                                     " [Total dos Produtos], [Total da Nota] FROM EntradaProdutoCabecalho ORDER BY 1, 2"));
    }
    QString quantidade(int empresa, int produto, bool sub = false)
    {
        const QString sql = sub ? QStringLiteral("SELECT Quantidade FROM SubEstoque WHERE Empresa = %1 AND [Codigo do Produto2] = %2"
                                                 " AND [Codigo do Tipo do SubEstoque] = 1")
                                : QStringLiteral("SELECT Quantidade FROM Estoque WHERE Empresa = %1 AND [Codigo do Produto2] = %2");
        const QStringList l = linhas(sql.arg(empresa).arg(produto));
        // `none` keeps a missing stock row apart from a row that holds 0.
        return l.isEmpty() ? QStringLiteral("none") : l.first();
    }

    enum Operacao { Novo, Altera, Exclui };
    // A new line, an alter and a delete, each in a forked child killed at its n-th statement inside
    // a transaction, n = 1, 2, ... until the child finishes: the database holds the whole posting or
    // none of it. `prepara` types the operation on the screen, short of saving; `codigo` is the
    // exit code the finished child gives.
    template <class Tela>
    void MorteEmCadaComando(const std::function<void(Operacao, ScreenDriver&)>& prepara,
                            const std::function<int(Operacao)>& codigo)
    {
        // A finished operation stays in the database, so the alter starts from what the new line
        // left, and the delete from what the alter left. `prepara` has to find its line in that
        // state.
        for (Operacao op : {Novo, Altera, Exclui}) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << "operation " << op << " statement " << n);
                const QStringList antes = estadoEntradas();
                const auto fim = inChild([&] {
                    // The screen uses `gConexao`, so it is pointed at the child's own connection
                    // before the screen is built.
                    auto con = db.another();
                    gConexao = con.get();
                    Tela tela;
                    tela.setUpdatesEnabled(false);
                    ScreenDriver d(&tela);
                    prepara(op, d);
                    // Set after `prepara`, so that n = 1 is the first statement of the save or
                    // delete itself.
                    gComandosAteMorte = n;
                    kvt::db::cConexao::setStatementProbe(morreNaTransacao);
                    d.key(op == Exclui ? Qt::Key_F4 : Qt::Key_F11);
                    kvt::db::cConexao::setStatementProbe(nullptr);
                    return codigo(op);
                });
                if (!fim.killed) {
                    EXPECT_EQ(fim.code, 0);
                    // Without this check an operation that did nothing would pass, since it also
                    // leaves no half posting.
                    EXPECT_NE(estadoEntradas(), antes) << "the posting done whole";
                    break;
                }
                EXPECT_EQ(estadoEntradas(), antes);
                // Ends the loop with a failure if the child is still being killed at statement 20.
                ASSERT_LT(n, 20);
            }
        }
    }
};

}  // namespace kvt::test

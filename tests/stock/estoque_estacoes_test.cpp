// Two workstations on one stock: an entry or a transfer altered or deleted while another
// workstation holds a change of the same line open moves the stock by the line as stored, or is
// refused when the line is no longer the one the screen showed; two lines of one document saved
// at once both reach its header's total; stock quantities keep no binary residue.

#include "entrada_fixture.h"

#include "../devices/child_process.h"
#include "platform/db/conexao.h"
#include "records/cEstoque.h"
#include "records/cSubEstoque.h"
#include "stock/entrada_produto.h"
#include "stock/movimento_entrada_produto.h"
#include "stock/movimento_saida_transferencia_produto.h"
#include "records/movimenta_registro.h"
#include "stock/lancamento_oleo.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace estoque_estacoes {

using kvt::Currency;
using kvt::stock::AlteradoEmOutraEstacao;
using kvt::stock::ChaveEntrada;
using kvt::stock::ChaveTransferencia;
using kvt::test::EntradaTest;

// The rows, both keys and the screens' lines share this date, and the header test spells it out as
// 2024-06-14 in its expected text, so the two change together.
const QDate kDia(2024, 6, 14);

Currency q(int n) { return Currency(n); }

// A line costs 12 a unit, so its total follows the quantity: 10 gives 120. The header test relies
// on this, with 5 and 2 units on one document adding up to 84.
cEntradaProduto linhaEntrada(int quantidade, const char* documento = "NF200", int produto = 101)
{
    cEntradaProduto e;
    e.Empresa = 1;
    e.DataEntrada = kDia;
    e.CodigoProduto = produto;
    e.NumeroDocumento = QString::fromLatin1(documento);
    e.TipoEntrada = 1;
    e.Quantidade = q(quantidade);
    e.PrecoCusto = q(12);
    e.PrecoCustoUnitario = q(12);
    e.TotalCusto = q(12 * quantidade);
    e.CodigoFornecedor = 5;
    e.SubEstoque = 1;
    e.DataDigitacao = kDia;
    e.CodigoUsuario = 3;
    // A supplier's invoice, as the entry screen takes it.
    e.CFOP = QStringLiteral("1102");
    e.Modelo = QStringLiteral("55");
    e.Serie = QStringLiteral("1");
    return e;
}

// The transfer takes product 101 out of company 1 and into company 2, so one posting moves two
// stocks in opposite directions.
cSaidaTransferenciaProduto linhaTransferencia(int quantidade)
{
    cSaidaTransferenciaProduto t;
    t.Empresa = 1;
    t.DataTransferencia = kDia;
    t.CodigoProduto2 = 101;
    t.NumeroDocumento = 300;
    t.EntrouNaEmpresa = 2;
    t.PrecoCusto = q(12);
    t.Quantidade = q(quantidade);
    t.DataDigitacao = kDia;
    return t;
}

// The key names the line by the same values linhaEntrada writes, and also carries the quantity the
// screen last saw. With NF200 and product 101 fixed here, it reaches only lines built with
// linhaEntrada's defaults. A remembered quantity other than the stored one is what makes a posting
// stale in these tests.
ChaveEntrada chaveEntrada(int lembrada) { return {1, kDia, 101, QStringLiteral("NF200"), q(lembrada), 1, QStringLiteral("1102")}; }
// As with the entry's key, everything but the remembered quantity must stay equal to what
// linhaTransferencia writes, or the line is not found for the wrong reason.
ChaveTransferencia chaveTransferencia(int lembrada) { return {1, kDia, 101, 300, 2, q(lembrada)}; }

// One workstation's posting, as the screens run it: one transaction; 7 when it was refused
// because the line changed elsewhere, 8 on any other refusal.
int posta(kvt::db::cConexao& con, const std::function<void()>& posting)
{
    // The postings take no connection, so the caller must already have made `con` the current one;
    // otherwise this transaction would open on one connection and the posting run on another.
    kvt::db::Transacao t(con);
    try {
        posting();
    } catch (const AlteradoEmOutraEstacao&) {
        // Handlers are tried in order, so this one stands ahead of the general one to keep its own
        // code, 7. The rollback drops whatever the posting had written before it was refused.
        t.Cancela();
        return 7;
    } catch (const std::exception&) {
        t.Cancela();
        return 8;
    }
    // A commit that fails gives 9, apart from both refusals, so a test waiting for 0 or 7 cannot
    // mistake it for either.
    return t.Confirma() ? 0 : 9;
}

struct Caso {
    // Used only as trace text. The screen test leaves it null, since it builds a Caso just to call
    // linha(), which reads nothing but `transferencia`.
    const char* nome;
    bool transferencia;
    bool exclui;   // this workstation deletes (else alters to 12)
};

const Caso kCasos[] = {
    {"entry altered", false, false},
    {"entry deleted", false, true},
    {"transfer altered", true, false},
    {"transfer deleted", true, true},
};

class EstoqueEstacoes : public EntradaTest {
protected:
    // This workstation's posting in a process of its own, connected before the other
    // workstation's transaction opens (`abre`), started once it is open; the other commits while
    // this one works. The child's exit code.
    int postaDuranteOutra(const std::function<void()>& abre, const std::function<void()>& posting,
                          kvt::db::cConexao& outra)
    {
        // `pronto` carries the child's word that it is connected, and `vai` the parent's word that
        // the other transaction is open. Together they fix the order: child connects, other
        // workstation posts, child posts, other commits.
        int pronto[2], vai[2];
        EXPECT_EQ(::pipe(pronto), 0);
        EXPECT_EQ(::pipe(vai), 0);
        // The result of this lambda is the child's exit code, so it has to stay a small number
        // such as posta's 0, 7, 8 or 9. Each process closes the pipe ends it does not use.
        const pid_t aqui = kvt::test::startChild([&] {
            ::close(pronto[0]);
            ::close(vai[1]);
            // The child opens a connection of its own because one database connection cannot be
            // shared by two processes.
            auto con = db.another();
            // The postings find their connection through this global, so it is set before
            // `posting` runs. `con` owns the connection and lives until the lambda returns.
            gConexao = con.get();
            // The byte's value means nothing; its arrival is the signal. The read that follows
            // blocks the child until the parent has run `abre`.
            char c = 0;
            (void)!::write(pronto[1], &c, 1);
            (void)!::read(vai[0], &c, 1);
            return posta(*con, posting);
        });
        ::close(pronto[1]);
        ::close(vai[0]);
        // The parent has closed its own copy of the writing end by now, so if the child dies
        // before it is ready this read meets end of file and returns instead of blocking for good.
        char c = 0;
        (void)!::read(pronto[0], &c, 1);
        abre();
        (void)!::write(vai[1], &c, 1);
        // On PostgreSQL the other commits once this one waits on a lock, wherever the posting
        // takes it; SQLite's posting waits at its BEGIN for the other's write lock.
        if (db->isPostgres())
            for (int i = 0; i < 2000 && db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE"
                                                                          " wait_event_type = 'Lock' AND datname = current_database()"))
                                                .toInt() == 0;
                 ++i)
                ::usleep(5000);
        // The wait above ends after at most 2000 rounds of 5 ms, about 10 seconds plus the
        // queries, and then the commit goes ahead anyway. A posting that never waits on a lock
        // therefore shows up in the caller's checks and does not hang the test.
        EXPECT_TRUE(outra.ConfirmaTransacao());
        ::close(pronto[0]);
        ::close(vai[1]);
        // Waiting for the child before returning means the caller's checks on lines and stock read
        // what both workstations left, not a posting still under way.
        return kvt::test::waitChild(aqui).code;
    }

    // The other workstation's alteration of the line from 10 to 13, left open on `outra`.
    void alteraNaOutra(kvt::db::cConexao& outra, const Caso& c)
    {
        // The guard stands before the posting because the posting takes no connection argument: it
        // is what sends the work through `outra`. The transaction is left open on purpose when the
        // scope ends, and postaDuranteOutra confirms it.
        kvt::test::NaOutraEstacao na(outra);
        // A failed ASSERT leaves this function only. postaDuranteOutra still releases the child
        // and waits for it, and the test goes on to its later checks.
        ASSERT_TRUE(outra.IniciaTransacao());
        if (c.transferencia) kvt::stock::GravaTransferenciaProduto(linhaTransferencia(13), 3, chaveTransferencia(10));
        else {
            cEntradaProduto e = linhaEntrada(13);
            kvt::stock::GravaEntradaProduto(e, chaveEntrada(10), std::nullopt);
        }
    }
    // This workstation's alteration to 12 or deletion, from the line as its screen remembers it.
    void postaAqui(const Caso& c, int lembrada)
    {
        // `lembrada` goes into the key alone and never into the new line: 10 is the stale copy
        // once the other workstation has saved 13, and 13 is the line as stored.
        if (c.transferencia && c.exclui) kvt::stock::ExcluiTransferenciaProduto(chaveTransferencia(lembrada));
        else if (c.transferencia) kvt::stock::GravaTransferenciaProduto(linhaTransferencia(12), 3, chaveTransferencia(lembrada));
        else if (c.exclui) kvt::stock::ExcluiEntradaProduto(chaveEntrada(lembrada));
        else {
            cEntradaProduto e = linhaEntrada(12);
            kvt::stock::GravaEntradaProduto(e, chaveEntrada(lembrada), std::nullopt);
        }
    }
    // All the quantities found are joined, so a line written twice shows as "13,13" and fails the
    // comparison, where reading a single value would miss it. No line at all reads "none".
    QString linha(const Caso& c)
    {
        const QStringList l =
            linhas(c.transferencia ? QStringLiteral("SELECT Quantidade FROM Saida_Transferencia_Produto")
                                   : QStringLiteral("SELECT Quantidade FROM Entrada_Produto WHERE Empresa = 1"));
        return l.isEmpty() ? QStringLiteral("none") : l.join(u',');
    }
};

TEST_F(EstoqueEstacoes, AChangeHeldOpenElsewhereIsNeverMovedAsTheScreenRemembersIt)
{
    // The starting stocks are read once, before any case, and each case is put back to them. They
    // must be whole numbers, because toInt gives 0 for text with decimals.
    const QString base1 = quantidade(1, 101), base2 = quantidade(2, 101);
    const int b1 = base1.toInt(), b2 = base2.toInt(), s1 = quantidade(1, 101, true).toInt();
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        // Deleting the rows by SQL does not take their quantities back out of the stock, so the
        // stocks are restored by hand just below. Without that, each case would start from what
        // the last one left.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Entrada_Produto"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM EntradaProdutoCabecalho"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Saida_Transferencia_Produto"));
        db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = ? WHERE Empresa = 1 AND [Codigo do Produto2] = 101"), {q(b1)});
        db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = ? WHERE Empresa = 2 AND [Codigo do Produto2] = 101"), {q(b2)});
        db->ExecutaSQL(QStringLiteral("UPDATE SubEstoque SET Quantidade = ? WHERE Empresa = 1 AND [Codigo do Produto2] = 101"
                                      " AND [Codigo do Tipo do SubEstoque] = 1"),
                       {q(s1)});
        // The line of 10, as both screens loaded it.
        ASSERT_EQ(posta(*db.operator->(), [&] {
                      // No key means a new line; the alterations pass the key of the line they
                      // replace.
                      if (c.transferencia) kvt::stock::GravaTransferenciaProduto(linhaTransferencia(10), 3, std::nullopt);
                      else {
                          cEntradaProduto e = linhaEntrada(10);
                          kvt::stock::GravaEntradaProduto(e, std::nullopt, std::nullopt);
                      }
                  }),
                  0);
        // An entry adds to company 1 and a transfer takes from it, so a line of 10 leaves b1 + 10
        // or b1 - 10.
        const int sinal = c.transferencia ? -1 : 1;
        ASSERT_EQ(quantidade(1, 101), QString::number(b1 + sinal * 10));

        // The other workstation alters the line to 13 and holds its transaction open while this one
        // posts from the screen's 10; then the other commits.
        auto outra = db.another();
        EXPECT_EQ(postaDuranteOutra([&] { alteraNaOutra(*outra, c); }, [&] { postaAqui(c, 10); }, *outra), 7)
            << "refused: the line is no longer the one shown";
        EXPECT_EQ(linha(c), QStringLiteral("13"));
        // Moving from the screen's 10 would show here. For an entry, altering to 12 would add 2 on
        // top of the other's 13 and leave b1 + 15, and deleting would take back 10 and leave b1 +
        // 3.
        EXPECT_EQ(quantidade(1, 101), QString::number(b1 + sinal * 13));
        EXPECT_EQ(quantidade(2, 101), QString::number(b2 + (c.transferencia ? 13 : 0)));

        // Shown again as stored, the line posts from what it holds.
        ASSERT_EQ(posta(*db.operator->(), [&] { postaAqui(c, 13); }), 0);
        // What the line still holds once the posting goes through. A transfer altered to 12 leaves
        // company 1 at b1 - 12 and company 2 at b2 + 12; a deleted one leaves both at their
        // starting values.
        const int fica = c.exclui ? 0 : 12;
        EXPECT_EQ(linha(c), c.exclui ? QStringLiteral("none") : QStringLiteral("12"));
        EXPECT_EQ(quantidade(1, 101), QString::number(b1 + sinal * fica));
        EXPECT_EQ(quantidade(2, 101), QString::number(b2 + (c.transferencia ? fica : 0)));
        if (!c.transferencia) EXPECT_EQ(quantidade(1, 101, true), QString::number(s1 + fica)) << "sub-stock 1 follows the stock";
        else EXPECT_EQ(quantidade(1, 101, true), QString::number(s1)) << "a transfer leaves the sub-stocks";
    }
}

TEST_F(EstoqueEstacoes, TwoLinesOfOneDocumentSavedAtOnceBothReachItsHeader)
{
    auto outra = db.another();
    const auto abre = [&] {
        kvt::test::NaOutraEstacao na(*outra);
        ASSERT_TRUE(outra->IniciaTransacao());
        // This line is worth 5 x 12 = 60 and stays uncommitted while the second, worth 2 x 12 =
        // 24, is posted to the same document.
        cEntradaProduto primeira = linhaEntrada(5, "NF300", 101);
        kvt::stock::GravaEntradaProduto(primeira, std::nullopt, std::nullopt);
    };
    const auto segunda = [] {
        cEntradaProduto e = linhaEntrada(2, "NF300", 102);
        kvt::stock::GravaEntradaProduto(e, std::nullopt, std::nullopt);
    };
    // The two lines are of different products, so neither is stale and the second must succeed
    // after its wait, not be refused.
    EXPECT_EQ(postaDuranteOutra(abre, segunda, *outra), 0);
    // One header row holding 84, which is 60 + 24. A posting that worked from a total read before
    // the other's commit would leave only one line's share.
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("NF300|2024-06-14|5|1|84|84")});
}

// A sundry sale altered or deleted from the screen's copy while another workstation alters it.
TEST_F(EstoqueEstacoes, ASundryLineChangedElsewhereIsRefusedNotMovedTwice)
{
    // Within this test the lambda hides the fixture's linha(const Caso&). The total follows the
    // quantity at 20 a unit.
    const auto linha = [](int quantidade) {
        kvt::stock::LinhaOleo x;
        x.empresa = 1;
        x.data = kDia;
        x.periodo = 1;
        x.ilha = 1;
        x.tipoMovimento = 2;
        x.subEstoque = 2;
        x.produto = 101;
        x.funcionario = 7;
        x.quantidade = q(quantidade);
        x.valorVenda = q(20);
        x.valorTotal = q(20 * quantidade);
        x.ordem = 1;
        return x;
    };
    // Both lines are filled whatever the operation: `atual` is the line as the screen remembers it
    // and `nova` the one it asks for. The insertion passes 0 for `atual`, having no earlier line.
    const auto lanca = [&](kvt::stock::OperacaoOleo op, int nova, int atual) {
        kvt::stock::LancamentoOleo l;
        l.operacao = op;
        l.nova = linha(nova);
        l.atual = linha(atual);
        l.codigoUsuario = 3;
        return kvt::stock::LancaVendaOleo(l);
    };
    const int base = quantidade(1, 101).toInt();
    for (const auto op : {kvt::stock::OperacaoOleo::Alteracao, kvt::stock::OperacaoOleo::Exclusao}) {
        SCOPED_TRACE(op == kvt::stock::OperacaoOleo::Alteracao ? "altered" : "deleted");
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Lubrificante"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM TransferenciaInternaEstoque"));
        db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = ? WHERE Empresa = 1 AND [Codigo do Produto2] = 101"), {q(base)});
        ASSERT_TRUE(lanca(kvt::stock::OperacaoOleo::Inclusao, 2, 0).ok);
        auto outra = db.another();
        const auto abre = [&] {
            kvt::test::NaOutraEstacao na(*outra);
            ASSERT_TRUE(outra->IniciaTransacao());
            ASSERT_TRUE(lanca(kvt::stock::OperacaoOleo::Alteracao, 3, 2).ok);
        };
        const int fim = postaDuranteOutra(abre, [&] {
            const auto r = lanca(op, 5, 2);
            // LancaVendaOleo reports the refusal in its result, so it is turned into the exception
            // that makes posta roll back and return 7. A refusal for another reason is not thrown,
            // ends as 0 and fails the check on `fim`.
            if (r.alteradaEmOutraEstacao) throw AlteradoEmOutraEstacao("");
        }, *outra);
        EXPECT_EQ(fim, 7);
        EXPECT_EQ(linhas(QStringLiteral("SELECT Quantidade FROM Movimento_Lubrificante")), QStringList{QStringLiteral("3")});
        // The sale of 2 became 3 on the other workstation, so 3 units are out. Moving from the
        // screen's 2 as well would leave base - 6 when altering to 5, or base - 1 when deleting.
        EXPECT_EQ(quantidade(1, 101), QString::number(base - 3));
        kvt::test::ConfereLivros(*db.operator->(), 1);
    }
}

// The entry screen told that its line changed elsewhere shows the line as stored, idle.
TEST_F(EstoqueEstacoes, TheEntryScreenRefusesALineChangedElsewhereAndShowsItAgain)
{
    ASSERT_EQ(posta(*db.operator->(), [&] {
                  cEntradaProduto e = linhaEntrada(10);
                  kvt::stock::GravaEntradaProduto(e, std::nullopt, std::nullopt);
              }),
              0);
    // Read with the line of 10 already in stock, so the later checks count from there: 13 is 3
    // more and 12 is 2 more.
    const QString antes = quantidade(1, 101);
    kvt::stock::movimento_entrada_produto tela;
    kvt::test::ScreenDriver d(&tela);
    d.key(Qt::Key_F10);
    ASSERT_EQ(tela.txt_quantidade->text(), QStringLiteral("10,00"));
    {
        // The block ends the guard before the screen is used again, so the keys that follow post
        // through this workstation's connection. The other's change is committed by then, so no
        // lock is waited on and no second process is needed.
        auto outra = db.another();
        kvt::test::NaOutraEstacao na(*outra);
        ASSERT_EQ(posta(*outra, [&] {
                      cEntradaProduto e = linhaEntrada(13);
                      kvt::stock::GravaEntradaProduto(e, chaveEntrada(10), std::nullopt);
                  }),
                  0);
    }
    // The alteration starts after the other workstation has committed, yet it still counts as made
    // from the 10 on show, which is why F11 is to be refused.
    d.key(Qt::Key_F3);
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("12"));
    // The expected message is registered before the key that raises it.
    ui.expectMessage(QStringLiteral("Este registro foi alterado em outra estação."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(tela.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
    EXPECT_EQ(tela.txt_quantidade->text(), QStringLiteral("13,00"));
    EXPECT_EQ(quantidade(1, 101), QString::number(antes.toInt() + 3));
    // Altered now from the line as shown.
    d.key(Qt::Key_F3);
    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("12"));
    d.key(Qt::Key_F11);
    // This time the line goes from 13 to 12, taking 1 from the 3 added: 2 more than at the start.
    EXPECT_EQ(quantidade(1, 101), QString::number(antes.toInt() + 2));
}

// Two workstations at one line of 10 (an entry, a transfer): while this one's screen shows it (a
// change to 12 typed, or a deletion asked), the other changes its quantity to 13 with the stock,
// only its observation, or deletes it. This one's change or deletion is refused in the system's
// words, and the line and both stocks stay as the other left them; with nothing done there, it
// goes through.
TEST_F(EstoqueEstacoes, AStockScreenNeverWritesBackALineChangedOrDeletedElsewhere)
{
    enum class La { Nada, Quantidade, Observacao, Exclui };
    // Indexed by the value of La, so the names must keep the order of the enumerators.
    const char* nomes[] = {"nothing there", "quantity changed there", "observation changed there", "deleted there"};
    const int b1 = quantidade(1, 101).toInt(), b2 = quantidade(2, 101).toInt();
    auto outra = db.another();
    ASSERT_TRUE(outra);
    for (const bool transferencia : {false, true})
        for (const La la : {La::Nada, La::Quantidade, La::Observacao, La::Exclui})
            for (const bool exclui : {false, true}) {
                const Caso c{nullptr, transferencia, exclui};
                SCOPED_TRACE(std::string(transferencia ? "transfer, " : "entry, ") + nomes[int(la)] +
                             (exclui ? ", deleted here" : ", changed here"));
                // The deletions may find nothing, so 0 rows is accepted and only a negative result
                // stops the test.
                for (const char* t : {"Entrada_Produto", "EntradaProdutoCabecalho", "Saida_Transferencia_Produto"})
                    ASSERT_GE(db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)), 0);
                for (const auto [empresa, base] : {std::pair{1, b1}, std::pair{2, b2}})
                    ASSERT_GE(db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = ? WHERE Empresa = ? AND [Codigo do Produto2] = 101"),
                                             {q(base), empresa}),
                              0);
                ASSERT_EQ(posta(*db.operator->(), [&] {
                              if (transferencia) kvt::stock::GravaTransferenciaProduto(linhaTransferencia(10), 3, std::nullopt);
                              else {
                                  cEntradaProduto e = linhaEntrada(10);
                                  kvt::stock::GravaEntradaProduto(e, std::nullopt, std::nullopt);
                              }
                          }),
                          0);
                std::unique_ptr<kvt::shell::TelaCadastro> tela;
                if (transferencia) tela = std::make_unique<kvt::stock::movimento_saida_transferencia_produto>();
                else tela = std::make_unique<kvt::stock::movimento_entrada_produto>();
                kvt::test::ScreenDriver d(tela.get());
                d.key(Qt::Key_F10);
                // The screen has to be showing 10 before the other workstation acts, since this is
                // the copy its change or deletion is made from.
                ASSERT_EQ(d.get<QLineEdit>(QStringLiteral("txt_quantidade"))->text(), QStringLiteral("10,00"));
                if (!exclui) {
                    d.key(Qt::Key_F3);
                    d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("12"));
                }
                {
                    kvt::test::NaOutraEstacao na(*outra);
                    const QString tabela = transferencia ? QStringLiteral("Saida_Transferencia_Produto") : QStringLiteral("Entrada_Produto");
                    // Only the observation differs here: quantity and stock stay as the screen saw
                    // them. The refusal therefore cannot rest on the remembered quantity alone.
                    if (la == La::Observacao)
                        ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET Observacao = 'CONFERIDA' WHERE Empresa = 1")), 1);
                    else if (la != La::Nada)
                        ASSERT_EQ(posta(*outra, [&] {
                                      if (transferencia && la == La::Exclui) kvt::stock::ExcluiTransferenciaProduto(chaveTransferencia(10));
                                      else if (transferencia) kvt::stock::GravaTransferenciaProduto(linhaTransferencia(13), 3, chaveTransferencia(10));
                                      else if (la == La::Exclui) kvt::stock::ExcluiEntradaProduto(chaveEntrada(10));
                                      else {
                                          cEntradaProduto e = linhaEntrada(13);
                                          kvt::stock::GravaEntradaProduto(e, chaveEntrada(10), std::nullopt);
                                      }
                                  }),
                                  0);
                }
                // Taken after the other workstation's change and before this screen's key, so the
                // checks below compare with what the other left, whether 13, 10 or "none".
                const QString linhaLa = linha(c), estoque1 = quantidade(1, 101), estoque2 = quantidade(2, 101);
                // The deletion asks first and is answered yes; the refusal comes only after that,
                // so the two messages are registered in this order.
                if (exclui) ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), kvt::ui::vbYes);
                if (la != La::Nada)
                    ui.expectMessage(la == La::Exclui ? kvt::records::TextoRegistroExcluido() : kvt::records::TextoRegistroAlterado());
                d.key(exclui ? Qt::Key_F4 : Qt::Key_F11);
                EXPECT_EQ(tela->estado(), kvt::shell::TelaCadastro::Estado::Navegando);
                if (la == La::Nada) {
                    // The case with nothing done elsewhere keeps the others honest: a screen that
                    // refused everything would fail here.
                    const int fica = exclui ? 0 : 12;
                    EXPECT_EQ(linha(c), exclui ? QStringLiteral("none") : QStringLiteral("12"));
                    EXPECT_EQ(quantidade(1, 101), QString::number(b1 + (transferencia ? -fica : fica)));
                    EXPECT_EQ(quantidade(2, 101), QString::number(b2 + (transferencia ? fica : 0)));
                } else {
                    EXPECT_EQ(linha(c), linhaLa);
                    EXPECT_EQ(quantidade(1, 101), estoque1);
                    EXPECT_EQ(quantidade(2, 101), estoque2);
                }
                kvt::test::ConfereLivros(*db.operator->(), 1);
            }
}

// Tenths added and taken back leave exactly nothing, whatever the mover or the column.
TEST_F(EstoqueEstacoes, StockQuantitiesKeepNoBinaryResidue)
{
    struct Movimento {
        const char* nome;
        // The amount travels as text so that it is parsed as a decimal. A double holding 0.1 would
        // already carry the residue the test looks for.
        std::function<void(const char*)> move;
    };
    const auto mover = [](bool fiscal, int sub) {
        return [fiscal, sub](const char* texto) {
            MovimentoEstoque m;
            m.empresa = 2;
            m.produto = 102;
            m.quantidade = *Currency::parse(QString::fromLatin1(texto));
            m.subEstoque = sub;
            m.fiscal = fiscal;
            // The move must report that it took effect, or a column that was never touched would
            // pass as having returned to zero.
            ASSERT_EQ(MovimentaEstoque(m), EfeitoEstoque::Movido);
        };
    };
    const Movimento casos[] = {
        {"stock and sub-stock", mover(false, 1)},
        {"a sub-stock made at 0", mover(false, 3)},
        {"fiscal quantity", mover(true, 0)},
        {"till's add and subtract", [](const char* texto) {
             // These two calls take a positive amount and a direction, so "-0.3" becomes 0.3 with
             // `adiciona` false.
             const Currency v = *Currency::parse(QString::fromLatin1(texto));
             const bool adiciona = v >= Currency();
             ASSERT_TRUE(cEstoque().AtualizaEstoque(2, 102, adiciona ? v : -v, adiciona));
             ASSERT_TRUE(cSubEstoque().AtualizaEstoque(2, 102, 1, adiciona ? v : -v, adiciona));
         }},
    };
    for (const Movimento& c : casos) {
        SCOPED_TRACE(c.nome);
        db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = 0, [Quantidade Temporaria] = 0 WHERE Empresa = 2"));
        db->ExecutaSQL(QStringLiteral("UPDATE SubEstoque SET Quantidade = 0 WHERE Empresa = 2"));
        // Each series adds up to zero in decimal, and the second starts from what the first left,
        // with no reset between. In binary doubles 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which the
        // first series would expose.
        for (const auto& serie : {std::vector<const char*>{"0.1", "0.2", "-0.3"}, std::vector<const char*>{"0.7", "-0.35", "-0.35"}}) {
            for (const char* v : serie) c.move(v);
            // The comparison is made in the database with no tolerance, so a residue too small to
            // appear in a formatted quantity still counts as a row.
            for (const char* sql : {"SELECT COUNT(*) FROM Estoque WHERE Empresa = 2 AND (Quantidade <> 0 OR [Quantidade Temporaria] <> 0)",
                                    "SELECT COUNT(*) FROM SubEstoque WHERE Empresa = 2 AND Quantidade <> 0",
                                    "SELECT COUNT(*) FROM Estoque WHERE Empresa = 2 AND (Quantidade > 0 OR Quantidade < 0)"})
                EXPECT_EQ(db->ExecutaEscalar(QString::fromLatin1(sql)).toInt(), 0) << sql;
        }
    }
}

}  // namespace estoque_estacoes

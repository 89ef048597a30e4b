// Two workstations taking a next number at once: right after this connection read its number, the
// other stores a row under that same number (a statement probe between the read and the write).
// Every numbering then writes its row under the next one, both rows stay, and inside the caller's
// transaction the refusal is undone so that the transaction commits.

#include "fixtures.h"
#include "records/cContasPagar.h"
#include "records/cEntradaCombustivel.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoChequeAvista.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/cMovimentoFinanceiroPortador.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

using namespace kvt::test;
using kvt::db::cConexao;

namespace {

// The other workstation's write, run once after this connection's `leitura`-th statement.
struct Outra {
    static inline std::function<void()> acao;
    static inline int leitura = 1;
    static inline int vistos = 0;
    static inline bool dentro = false;
    static inline bool feito = false;
    static void sonda(bool)
    {
        if (feito || dentro || ++vistos < leitura) return;
        dentro = feito = true;
        acao();
        dentro = false;
    }
};

const QDate kDia(2024, 6, 14);

// A new row of company 1 on the day, of 10,00.
template <class R>
R doDia(cConexao& con)
{
    R m(&con);
    m.Empresa = 1;
    m.Data = kDia;
    m.Valor = kvt::Currency(10);
    return m;
}

int caixa(cConexao& con) { return doDia<cMovimentoFinanceiro>(con).Incluir(); }

template <class R>
int numerada(cConexao& con)
{
    R m = doDia<R>(con);
    return m.Incluir() ? m.NumeroMovimento : 0;
}

int chequeVista(cConexao& con)
{
    cMovimentoChequeAvista m(&con);
    m.Empresa = 1;
    m.DataEmissao = kDia;
    m.Periodo = QStringLiteral("2");
    m.TipoMovimento = QStringLiteral("1");
    m.Valor = kvt::Currency(10);
    return m.Incluir() ? m.OrdemDigitacao : 0;
}

cMovimentoFaltaCaixa falta(cConexao& con, const char* periodo)
{
    cMovimentoFaltaCaixa m(&con);
    m.Empresa = 1;
    m.Data = kDia;
    m.Periodo = QString::fromLatin1(periodo);
    m.CodigoFuncionario = 12;
    m.TipoMovimento = QStringLiteral("F");
    m.Valor = kvt::Currency(7);
    return m;
}

int faltaNova(cConexao& con)
{
    cMovimentoFaltaCaixa m = falta(con, "2");
    return m.Incluir() ? m.Ordem : 0;
}

int entrada(cConexao& con)
{
    cEntradaCombustivel m(&con);
    m.Empresa = 1;
    m.Data = kDia;
    m.TipoCombustivel = QStringLiteral("G ");
    m.NumeroNota = QStringLiteral("1234");
    m.CodigoFornecedor = 60;
    m.Quantidade = kvt::Currency(5000);
    return m.Incluir(false) ? m.Ordem : 0;
}

cContasPagar pagar(cConexao& con, int registro)
{
    cContasPagar p(&con);
    p.Empresa = 1;
    p.Registro = registro;
    p.CodigoFornecedor = 60;
    p.DataEmissao = p.DataVencimento = QDate(2024, 6, 20);
    p.Valor = kvt::Currency(99);
    return p;
}

// A payable written by a path that takes no guard (the number read, then the bare insert).
int pagarSemGuarda(cConexao& con)
{
    cContasPagar p = pagar(con, kvt::records::ProximoRegistroPagar(con, 1));
    return p.kvt::records::Registro::Incluir() ? p.Registro : 0;
}

struct Caso {
    const char* nome;
    std::function<int(cConexao&)> inclui;   // one row under the next number; that number, or 0
    std::function<int(cConexao&)> outra;    // the other workstation's (empty: the same as `inclui`)
    std::function<void(cConexao&)> antes;   // rows stored before (empty: none)
    bool guarda = false;                    // a guard of another table is taken before the read
    bool transacaoPropria = false;          // it opens its own: on SQLite nobody writes inside it
};

class ProximoNumero : public KvtDbTest {};

TEST_F(ProximoNumero, ANumberTakenByAnotherWorkstationBetweenTheReadAndTheWriteGivesTheNext)
{
    const Caso casos[] = {
        {"cash book", caixa},
        {"forecourt cash", numerada<cMovimentoCaixaPista>},
        {"holder movement", numerada<cMovimentoFinanceiroPortador>},
        {"cash cheque order", chequeVista},
        {"shortage", faltaNova},
        {"shortage moved to another shift",
         [](cConexao& con) {
             cMovimentoFaltaCaixa m = falta(con, "2");
             return m.Alterar(1, kDia, QStringLiteral("1"), 12, QStringLiteral("F"), 1) ? m.Ordem : 0;
         },
         faltaNova, [](cConexao& con) { ASSERT_TRUE(falta(con, "1").Incluir()); }},
        {"fuel delivery line", entrada},
        {"payable",
         [](cConexao& con) {
             cContasPagar p = pagar(con, 0);
             return p.Incluir() ? p.Registro : 0;
         },
         pagarSemGuarda, {}, true, true},
        {"payable renumbered", [](cConexao& con) { return cContasPagar(&con).AlterarRegistro(1, 50); }, pagarSemGuarda,
         [](cConexao& con) { ASSERT_TRUE(pagar(con, 50).Incluir()); }, true},
    };
    auto outra = db.another();
    ASSERT_TRUE(outra);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.transacaoPropria && !onPostgres()) continue;
        if (c.antes) c.antes(db.con());
        int recusas = 0;
        db->setErrorHook([&](const QString&, const QString&) { ++recusas; });
        int doOutro = 0;
        Outra::acao = [&] { doOutro = (c.outra ? c.outra : c.inclui)(*outra); };
        Outra::leitura = c.guarda && onPostgres() ? 2 : 1;
        Outra::vistos = 0;
        Outra::feito = false;
        int nosso = 0;
        {
            // On PostgreSQL inside the caller's transaction, as the postings take their numbers.
            // SQLite's transaction holds the write lock from its start: there each statement
            // commits alone and the other connection writes between them.
            std::optional<kvt::db::Transacao> t;
            if (onPostgres()) t.emplace(db.con());
            cConexao::setStatementProbe(&Outra::sonda);
            nosso = c.inclui(db.con());
            cConexao::setStatementProbe(nullptr);
            if (t) {
                EXPECT_TRUE(t->Confirma()) << db->lastError().toStdString();
            }
        }
        db->setErrorHook(nullptr);
        EXPECT_TRUE(Outra::feito);
        EXPECT_GT(doOutro, 0);
        EXPECT_EQ(nosso, doOutro + 1) << "refused under the other's number, written under the next";
        EXPECT_EQ(recusas, 1) << "the write refused by the key, once";
    }
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Caixa")).toInt(), 2);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Falta_Caixa WHERE Periodo = '2'")).toInt(), 4);
}

}  // namespace

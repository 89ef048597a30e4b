/*
 * Prepares the database and global state for tests of lubricant sales, and reads the outcome back
 * as plain strings that a test can compare. SetUp fills the session globals and inserts the
 * configuration, sub-stock types, cash movement types, employees, products and stock. A test then
 * adds sales with linha and takes a snapshot with estado, or with caixa for the cash entries
 * alone. Posting goes through gConexao while the snapshots read through db, so swapping the global
 * connection with NaOutraEstacao does not change where the snapshots look.
 */
#pragma once
// A forecourt station (company 1, two islands, two periods a day) selling oils and filters from
// the forecourt's sub-stock, its cash-ledger integration for sundry sales, two attendants, a
// manager logged in on 15/06/2024.

#include "platform/db/conexao.h"
#include "records/cConfiguracao.h"
#include "records/cEstoque.h"
#include "records/cFuncionario.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cProduto.h"
#include "records/cSubEstoque.h"
#include "records/cTipoMovimentoCaixa.h"
#include "records/cTipoSubEstoque.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/livros.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kvt::test {

// The shared connection pointed at another workstation's for a scope.
struct NaOutraEstacao {
    // The initializer saves the current pointer before the body replaces it, so nested scopes
    // unwind in reverse order. Nothing is owned here: outra must outlive the scope, because
    // gConexao points straight at it.
    explicit NaOutraEstacao(kvt::db::cConexao& outra) : antes(gConexao) { gConexao = &outra; }
    ~NaOutraEstacao() { gConexao = antes; }
    kvt::db::cConexao* antes;
};

// GoogleTest builds a new fixture object and runs SetUp for each test. A failed ASSERT_TRUE in
// SetUp ends it early, and the test body is then not run.
class OleoTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        // Runs ahead of the assignments below so that it cannot overwrite them.
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
        gCidadeEmpresa = QStringLiteral("CURITIBA");
        gUsuario = 3;
        gNomeUsuario = QStringLiteral("GERENTE");
        gNivelAcessoUsuario = 3;
        gDataDef = QDate(2024, 6, 15);
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        // Written under the same path that gArquivoIni holds; change the two together.
        root.write(gArquivoIni, "[CUPOM FISCAL]\r\nTipo de Venda=CUPOM FISCAL\r\n");
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadePeriodos = 2;
        c.QuantidadeIlhas = 2;
        ASSERT_TRUE(c.Incluir());
        // The stock loop further down gives rows only to types 1 and 2, so type 3 exists with no
        // sub-stock quantity for any product.
        for (auto [codigo, nome] : {std::pair{1, "DEPOSITO"}, std::pair{2, "PISTA"}, std::pair{3, "LOJA"}}) {
            cTipoSubEstoque t;
            t.Codigo = codigo;
            t.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(t.Incluir());
        }
        // Code 2 is the movement type linha uses by default.
        for (auto [codigo, nome] : {std::pair{1, "LOJA"}, std::pair{2, "PISTA"}}) {
            cTipoMovimentoCaixa t;
            t.Codigo = codigo;
            t.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(t.Incluir());
        }
        for (auto [codigo, nome] : {std::pair{7, "JOAO DA SILVA"}, std::pair{8, "MARIA SOUZA"}}) {
            cFuncionario f;
            f.Empresa = 1;
            f.Codigo = codigo;
            f.Nome = QString::fromLatin1(nome);
            f.Situacao = QStringLiteral("A");
            f.Periodo = 1;
            ASSERT_TRUE(f.Incluir());
        }
        struct P {
            int codigo;
            const char* nome;
            int grupo;
            const char* custo;
            const char* venda;
        };
        // Group 4 decides the unit: product 1 is sold in LT, while 101 and 102 are in UN.
        for (const P& p : {P{101, "OLEO 20W50", 1, "12", "20"}, P{102, "FILTRO DE OLEO", 2, "20", "35"},
                           P{1, "GASOLINA COMUM", 4, "5", "6.29"}}) {
            cProduto r;
            r.Codigo = p.codigo;
            r.Nome = QString::fromLatin1(p.nome);
            r.CodigoGrupo = p.grupo;
            r.Unidade = p.grupo == 4 ? QStringLiteral("LT") : QStringLiteral("UN");
            // The parse result is dereferenced unchecked, so the prices in the table must be valid
            // amounts.
            r.PrecoCusto = *kvt::Currency::parse(QString::fromLatin1(p.custo));
            r.PrecoVenda = *kvt::Currency::parse(QString::fromLatin1(p.venda));
            r.ExclusivoPosto = true;
            r.PercentualComissao = kvt::Currency(5);
            r.Comissao = true;
            ASSERT_TRUE(r.Incluir());
            cEstoque e;
            e.Empresa = 1;
            e.CodigoProduto = p.codigo;
            e.Quantidade = kvt::Currency(50);
            e.PrecoVenda = r.PrecoVenda;
            e.GrupoProduto = p.grupo;
            ASSERT_TRUE(e.Incluir());
            // The two sub-stocks add up to the Estoque quantity, 40 + 10 = 50. Keep that sum if
            // any of the three figures changes.
            for (int sub : {1, 2}) {
                cSubEstoque s;
                s.Empresa = 1;
                s.CodigoProduto = p.codigo;
                s.CodigoTipoSubEstoque = sub;
                s.Quantidade = kvt::Currency(sub == 1 ? 40 : 10);
                ASSERT_TRUE(s.Incluir());
            }
        }
        integracao();
    }

    // Returns void because ASSERT_TRUE needs it. A failure leaves only this method, which is why
    // SetUp calls it last, with no later step depending on it.
    void integracao()
    {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QStringLiteral("VENDA DE LUBRIFICANTES");
        i.NumeroContaDebito = QStringLiteral("111010001");
        i.NumeroContaCredito = QStringLiteral("311020001");
        i.CodigoLancamentoPadrao = 5;
        ASSERT_TRUE(i.Incluir());
    }

    // A line as another screen or the till writes it, with its oils entry (`posta`).
    void linha(const QDate& data, int periodo, int funcionario, int produto, const char* qtd, const char* preco,
               int sub = 2, int tipo = 2, int ordem = 1, bool posta = true)
    {
        // The company and island are fixed at 1, and the defaults put the sale in sub-stock 2. The
        // quantity and price strings must parse, as both results are dereferenced unchecked.
        cMovimentoLubrificante m;
        m.Empresa = 1;
        m.Data = data;
        m.Periodo = periodo;
        m.NumeroIlha = 1;
        m.TipoMovimento = tipo;
        m.CodigoTipoSubEstoque = sub;
        m.CodigoFuncionario = funcionario;
        m.CodigoProduto2 = produto;
        m.Quantidade = *kvt::Currency::parse(QString::fromLatin1(qtd));
        m.ValorVenda = *kvt::Currency::parse(QString::fromLatin1(preco));
        // For example, quantity "2" at price "20" stores a total of 40.
        m.ValorTotal = m.Quantidade * m.ValorVenda;
        m.OrdemDigitacao = ordem;
        ASSERT_TRUE(m.Incluir());
        // The posting call receives only the connection, not the line, so the line has to be
        // inserted first. Passing posta as false leaves the line without this call.
        if (posta) kvt::test::AcertaLancamentosDeLubrificantes(*gConexao);
    }

    // Gives one string per row with the columns joined by a bar, in the order the query returns
    // them. The SQL therefore needs its own ORDER BY for a stable comparison. A null becomes "-",
    // which keeps it distinct from empty text.
    QStringList linhas(const QString& sql)
    {
        QStringList out;
        const auto rs = db->AbreRecordset(sql);
        for (int r = 0; r < rs.count(); ++r) {
            QStringList cols;
            for (int c = 0; c < rs.fieldNames().size(); ++c) {
                const auto f = rs.at(r, c);
                // Amounts read alike from both engines ("2.0000" and "2" are one quantity).
                QString t = f.isNull() ? QStringLiteral("-") : f.toString();
                bool numero = false;
                t.toDouble(&numero);
                // Both conditions matter: "101" has no point and stays as it is, and text that
                // does not parse as a number is never converted.
                if (numero && t.contains(u'.')) t = f.toCurrency().toPlainString();
                cols << t;
            }
            out << cols.join(u'|');
        }
        return out;
    }
    // Everything a sundry sale moves: the lines, the stock and sub-stocks, the replenishments and
    // the cash entries.
    QStringList estado()
    {
        // The five lists are joined in a fixed order with no marker between them, so snapshots are
        // best compared whole. With the stock from SetUp, product 1 contributes "1|50" from
        // Estoque, then "1|1|40" and "1|2|10" from SubEstoque.
        return linhas(QStringLiteral("SELECT Data, Periodo, [Numero da Ilha], [Tipo do Movimento], [Codigo do Tipo do SubEstoque],"
                                     " [Codigo do Funcionario], [Codigo do Produto2], Quantidade, [Valor Total] FROM Movimento_Lubrificante"
                                     " ORDER BY Data, Periodo, [Codigo do Produto2], [Codigo do Funcionario]")) +
               linhas(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque ORDER BY 1")) +
               linhas(QStringLiteral("SELECT [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade FROM SubEstoque ORDER BY 1, 2")) +
               linhas(QStringLiteral("SELECT Data, Periodo, [Codigo do SubEstoque Entrada], [Codigo do Produto], [Codigo do Funcionario],"
                                     " Quantidade, Transferido FROM TransferenciaInternaEstoque ORDER BY 1, 2, 3, 4, 5")) +
               caixa();
    }
    // "value|complement|key|debit|credit" of the cash entries.
    QStringList caixa()
    {
        QStringList out;
        // Rows are sorted by date and movement number, though neither appears in the output. Each
        // string also ends with a sixth field, the movement type.
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Valor, Complemento, [Dados Interno], [Numero da Conta Debito], [Numero da Conta Credito], [Tipo do Movimento]"
            " FROM MovimentoCaixaPista ORDER BY Data, [Numero do Movimento]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toCurrency().toPlainString() + u'|' + rs.at(r, 1).toString() + u'|' + rs.at(r, 2).toString() +
                       u'|' + rs.at(r, 3).toString() + u'|' + rs.at(r, 4).toString() + u'|' + rs.at(r, 5).toString();
        return out;
    }
};

}  // namespace kvt::test

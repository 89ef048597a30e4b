/*
 * Gives the sale-posting tests a known starting state and the means to compare what changed.
 * PostoTest resets the globals and calls montaPosto() before a test; the test then builds lines
 * with linhaCupom(), posts them under an automacao() or manual() context, and reads the result
 * through conta(), valor() and tudo(). montaProdutosDoCupom() updates products that montaPosto()
 * stored, so it must come second. The codes are tied together across the helpers and repeated in
 * the tests' expected values, so changing one means following it everywhere.
 */
#pragma once
// A forecourt with its posting names, a credit customer, an oil and a fuel with their stock, a
// nozzle and its fuel register; helpers to make coupon lines and read what the postings left.

#include "pos_services/lancamentos_venda.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cCliente.h"
#include "records/cCombustivel.h"
#include "records/cEstoque.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "records/cSubEstoque.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kvt::test {

// For literals that are valid amounts, such as M("4.90"): the parse result is dereferenced at
// once, so the text has to parse.
inline kvt::Currency M(const char* v) { return *kvt::Currency::parse(QString::fromLatin1(v)); }

// Plain literals, turned into QString when stored; historico becomes the entry's
// CodigoLancamentoPadrao.
struct ContaIntegracao {
    const char* nome;
    const char* debito;
    const char* credito;
    int historico;
};

// The posting names of the forecourt and their accounts.
inline const std::vector<ContaIntegracao>& contasIntegracao()
{
    // Built on the first call and kept, so the returned reference stays valid. Tests query some of
    // these accounts and codes directly, for example 411010010 for the discount.
    static const std::vector<ContaIntegracao> c{
        {"NOTA ABASTECIMENTO", "112010001", "311010001", 10},
        {"NOTA ABASTECIMENTO DESCONTO", "411010010", "112010001", 11},
        {"NOTA ABASTECIMENTO ACRESCIMO", "112010002", "311010002", 12},
        {"VENDA DE LUBRIFICANTES", "111010001", "311030003", 13},
        {"CARTAO VISA", "112030001", "111010001", 14},
        {"DINHEIRO", "111010001", "111010009", 15},
        {"CHEQUE A VISTA", "111020001", "111010009", 16},
        {"DESCONTO AUTORIZADO", "411010020", "111010001", 17},
        {"DESCONTO CARTÃO FIDELIDADE", "411010030", "111010001", 18},
        {"DESCONTO CARTÃO CORREIOS", "411010040", "111010001", 19},
    };
    return c;
}

// Puts the forecourt into the current database (gConexao).
inline void montaPosto()
{
    for (const ContaIntegracao& c : contasIntegracao()) {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        // Read as UTF-8 because some names hold Ã; the account numbers are plain digits, for which
        // Latin-1 is enough.
        i.Nome = QString::fromUtf8(c.nome);
        i.NumeroContaDebito = QString::fromLatin1(c.debito);
        i.NumeroContaCredito = QString::fromLatin1(c.credito);
        i.CodigoLancamentoPadrao = c.historico;
        ASSERT_TRUE(i.Incluir());
    }
    // A failed ASSERT_TRUE leaves only the lambda: the failure is recorded, but montaPosto() goes
    // on with the next rows.
    auto cliente = [](int codigo, const QString& nome, bool controla) {
        cCliente c;
        c.Codigo = codigo;
        c.Empresa = 1;
        c.RazaoSocial = nome;
        c.ControlaLimite = controla;
        ASSERT_TRUE(c.Incluir());
    };
    // 500 and 502 are under credit control and 501 is not, which gives the tests a customer who
    // must get no note.
    cliente(500, QStringLiteral("TRANSPORTADORA RIO SUL LTDA"), true);
    cliente(501, QStringLiteral("CONSUMIDOR SEM LIMITE"), false);
    cliente(502, QStringLiteral("COOPERATIVA DOS TRANSPORTADORES AUTONOMOS DE CARGAS DO VALE DO ITAJAI"), true);
    auto produto = [](int codigo, const char* nome, int grupo, const char* custo) {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.CodigoGrupo = grupo;
        p.PrecoCusto = M(custo);
        ASSERT_TRUE(p.Incluir());
    };
    produto(10, "OLEO MOTOR 1L", 2, "12.50");
    produto(11, "ADITIVO RADIADOR", 2, "6.00");
    produto(20, "GASOLINA COMUM", 4, "4.10");
    produto(30, "FLUIDO DE FREIO", 2, "9.00");   // no stock row
    // Product 30 is left out on purpose, to have a product without stock.
    for (int p : {10, 11, 20}) {
        cEstoque e;
        e.Empresa = 1;
        e.CodigoProduto = p;
        e.Quantidade = M("100");
        ASSERT_TRUE(e.Incluir());
        cSubEstoque s;
        s.Empresa = 1;
        s.CodigoProduto = p;
        // The same sub-stock type that linhaCupom() puts on its lines, so a sale finds this row.
        s.CodigoTipoSubEstoque = 2;
        s.Quantidade = M("40");
        ASSERT_TRUE(s.Incluir());
    }
    cCombustivel f;
    f.Empresa = 1;
    // This code ties the fuel register to the nozzle, whose TipoCombustivel is also 01; the nozzle
    // in turn points to product 20.
    f.Codigo = QStringLiteral("01");
    f.Nome = QStringLiteral("GASOLINA");
    f.Quantidade = M("10000");
    ASSERT_TRUE(f.Incluir());
    cBomba b;
    b.Empresa = 1;
    b.Codigo = 1;
    b.NumeroIlha = 1;
    b.TipoCombustivel = QStringLiteral("01");
    b.NumeroTanque = 1;
    b.CodigoProduto = 20;
    ASSERT_TRUE(b.Incluir());
}

// The forecourt's products printed on the coupon (unit "UN") under tax rate 3, "II" on printer
// BE0001, with no NCM asked of them.
inline void montaProdutosDoCupom()
{
    // There is no WHERE, so it changes every product stored by then; products added later keep
    // their own values.
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Imprime Cupom Fiscal] = 1, [Exclusivo Posto] = 1, "
                                        "[Codigo da Aliquota] = 3, Unidade = 'UN'"));
    cAliquota a;
    a.SerieEcf = QStringLiteral("BE0001");
    // Must equal the [Codigo da Aliquota] set on the products above, or they would point to a rate
    // without a row.
    a.Codigo = 3;
    a.CodigoFiscal = QStringLiteral("II");
    ASSERT_TRUE(a.Incluir());
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("ECF: Exige NCM");
    p.ValorLogico = false;
    ASSERT_TRUE(p.Incluir());
}

// A coupon line of ECF 1 on 15/06/2024, period 1, sub-stock 2, operator 7.
inline cMovimentoCupomFiscal linhaCupom(int cupom, int ordem, int produto, const char* quantidade, const char* unitario,
                                        const char* total, int cliente = 0)
{
    // The line is only filled in, not stored, so a caller can still change fields before Incluir
    // or use it without a row.
    cMovimentoCupomFiscal l;
    l.Empresa = 1;
    l.CodigoEcf = 1;
    l.NumeroCupom = cupom;
    l.Ordem = ordem;
    l.Data = QDate(2024, 6, 15);
    l.DataCupom = l.Data;
    l.Periodo = QStringLiteral("1");
    l.TipoMovimento = QStringLiteral("2");
    l.CodigoCliente = cliente;
    l.CodigoProduto = produto;
    l.Quantidade = M(quantidade);
    l.ValorUnitario = M(unitario);
    l.ValorTotal = M(total);
    l.Operador = 7;
    l.TipoSubEstoque = 2;
    return l;
}

// The rows a sale writes beside the note and card entries it posts, naming the entry: the note
// line of a credit customer (printer `ecf`) and the card receivable.
inline void gravaNotaDoLancamento(const cMovimentoCupomFiscal& linha, int movimento, int ecf = 1, int ilha = 1)
{
    cMovimentoNotaAbastecimento n;
    n.Empresa = linha.Empresa;
    n.CodigoCliente = linha.CodigoCliente;
    n.DataAbastecimento = linha.Data;
    // Numbered by the same function as the code under test, so the row can be found by its usual
    // number. The printer comes from the ecf argument, not from the line.
    n.NumeroNota = kvt::pos_services::NumeroNotaAbastecimento(ecf, linha.NumeroCupom, linha.Ordem);
    n.CodigoProduto2 = linha.CodigoProduto;
    n.Periodo = linha.Periodo;
    n.Ordem = linha.Ordem;
    n.Quantidade = linha.Quantidade;
    n.ValorUnitario = linha.ValorUnitario;
    n.ValorTotal = linha.ValorTotal;
    n.TipoMovimento = linha.TipoMovimento;
    n.Emitente = QStringLiteral("E.C.F.");
    n.NumeroCupom = linha.NumeroCupom;
    // The link to the ledger: movimento must be the number of the entry already posted for this
    // line.
    n.NumeroMovimentoCaixa = movimento;
    n.Ilha = ilha;
    n.CodigoEcf = ecf;
    n.Origem = QStringLiteral("CF");
    ASSERT_TRUE(n.Incluir());
}

// Takes the printer from the line, unlike gravaNotaDoLancamento, and the card, value and entry
// number from the caller.
inline void gravaCartaoDoLancamento(const cMovimentoCupomFiscal& linha, int codigoCartao, int lancamento,
                                    kvt::Currency valor, int movimento, int ilha = 1)
{
    cMovimentoCartaoCredito c;
    c.Empresa = linha.Empresa;
    c.DataEmissao = linha.Data;
    c.Periodo = linha.Periodo;
    c.TipoMovimento = linha.TipoMovimento;
    c.NumeroLancamento = lancamento;
    c.CodigoCartao = codigoCartao;
    // Thirty days on, so a line of 15/06/2024 falls due on 15/07/2024.
    c.DataVencimento = linha.Data.addDays(30);
    c.Valor = valor;
    c.NumeroCartao = 1;
    c.Documento = QStringLiteral("E.C.F. ") + QString::number(linha.NumeroCupom);
    c.NumeroMovimentoCaixa = movimento;
    c.Ilha = ilha;
    c.CodigoEcf = linha.CodigoEcf;
    ASSERT_TRUE(c.Incluir());
}

// Base for tests that need the forecourt in the database; it adds the contexts and the readers
// used to compare states.
class PostoTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        // The reset comes first: it keeps values of an earlier test out, and would undo the
        // company and user if it ran after them.
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gUsuario = 3;
        QDir().mkpath(root.local(QStringLiteral("C:\\VB5\\KVT\\DATA")));
        montaPosto();
    }

    // A default-built context, as used for postings not made from the manual screen.
    kvt::pos_services::ContextoVenda automacao() const { return {}; }
    kvt::pos_services::ContextoVenda manual() const
    {
        kvt::pos_services::ContextoVenda c;
        c.formulario = QStringLiteral("movimento_cupom_fiscal");
        c.manual = true;
        // Differs from island 1 of the nozzle, so a test can tell that the note took its island
        // from the context.
        c.ilha = 2;
        return c;
    }

    int conta(const QString& sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toInt(); }
    kvt::Currency valor(const QString& sql, const kvt::db::Params& p = {})
    {
        return db->ExecutaEscalar(sql, p).toCurrency();
    }
    // Every row of a table as text, for before/after comparisons.
    QStringList linhas(const char* tabela)
    {
        // One string per row with its fields joined by a bar; equal rows stay as separate strings,
        // so a duplicated row shows up too.
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(tabela)));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < rs.fieldNames().size(); ++c) campos << rs.at(r, c).toString();
            out << campos.join(QLatin1Char('|'));
        }
        // The query has no ORDER BY, so sorting keeps a change of row order from looking like a
        // change of data.
        out.sort();
        return out;
    }
    // The ledger, stock, product sales and notes together.
    QStringList tudo()
    {
        // Each table's name goes ahead of its rows, so the same text in another table still counts
        // as a difference. Coupon, card and audit tables are not included, and changes there need
        // their own check.
        QStringList t;
        for (const char* tabela : {"MovimentoCaixaPista", "Movimento_Lubrificante", "Movimento_Nota_Abastecimento",
                                   "Estoque", "SubEstoque", "Combustivel"})
            t << QString::fromLatin1(tabela) << linhas(tabela);
        return t;
    }
    // Joins the notices in the order they were given, so tests can compare text and order in one
    // string; no notices give an empty string.
    static QString textos(const kvt::pos_services::Avisos& a)
    {
        QStringList t;
        for (const auto& x : a) t << x.texto;
        return t.join(QStringLiteral(" / "));
    }
};

}  // namespace kvt::test

/*
 * Builds a small register in the test database and reads back what postings leave there. SetUp
 * fixes company 1, user 3 and 15/06/2024 as the working date, then registers what the postings
 * look up. lanca enters a payable through GravaContaPagar and answers the register number, which
 * pagamento takes to fill a settlement request without posting it. linhas and the SQL form of
 * conta read the tables through db.
 */
#pragma once
// A company with two suppliers, their expense accounts, a place of payment and the standard
// financial entry of the settlements; helpers to count what the postings left.

#include "payables/lancamentos_pagar.h"
#include "records/cContasPagar.h"
#include "records/cConta.h"
#include "records/cFornecedor.h"
#include "records/cLancamentoFinanceiro.h"
#include "records/cLocalCobranca.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvt::test {

class PagarTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        // The reset comes first, since it would undo the globals set below; lanca later reads
        // gDataDef as the typing date.
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gUsuario = 3;
        gDataDef = QDate(2024, 6, 15);
        conta(1, "ESTOQUE DE MERCADORIAS");
        conta(5, "ENERGIA ELETRICA");
        conta(7, "MANUTENCAO");
        fornecedor(10, "DISTRIBUIDORA PETRO SUL", 1, "");
        fornecedor(20, "COMPANHIA DE ENERGIA", 5, "211010020");
        cLocalCobranca l;
        l.Codigo = 1;
        l.Nome = QStringLiteral("BANCO DO BRASIL");
        ASSERT_TRUE(l.Incluir());
        cLancamentoFinanceiro f;
        f.Codigo = 9;
        f.Nome = QStringLiteral("BAIXA DE CONTAS A PAGAR");
        f.NumeroContaDebito = QStringLiteral("221050003");
        f.NumeroContaCredito = QStringLiteral("111010001");
        f.CodigoHistorico = 29;
        ASSERT_TRUE(f.Incluir());
    }

    // ASSERT_TRUE leaves this helper only: SetUp goes on with its next line after a failure here.
    void conta(int codigo, const char* nome)
    {
        cConta c;
        c.Codigo = codigo;
        c.Nome = QString::fromUtf8(nome);
        ASSERT_TRUE(c.Incluir());
    }
    void fornecedor(int codigo, const char* nome, int conta, const char* contabil)
    {
        cFornecedor f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = QString::fromUtf8(nome);
        f.CodigoConta = conta;
        f.ContaContabil = QString::fromUtf8(contabil);
        ASSERT_TRUE(f.Incluir());
    }

    // A payable entered as the entry screen saves it; answers its register number.
    int lanca(int fornecedorCodigo, const QDate& emissao, const char* valor, int registro = 0,
              const char* complemento = "NF 123")
    {
        cContasPagar cp;
        cp.Empresa = 1;
        // A registro of 0 asks for company 1's next number; a positive one is used as given.
        cp.Registro = registro > 0 ? registro : cp.BuscaProximoRegistro(1);
        cp.CodigoFornecedor = fornecedorCodigo;
        // Name and account come from the register, so the supplier must exist in company 1.
        const kvt::payables::DadosFornecedor f = kvt::payables::FornecedorDe(1, fornecedorCodigo);
        cp.NomeFornecedor = f.nome;
        cp.DataEmissao = emissao;
        cp.DataVencimento = emissao.addDays(10);
        // The parsed value is dereferenced unchecked: valor must be a readable amount with a
        // decimal point, such as "100.00".
        cp.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        cp.NumeroDocumento = QStringLiteral("123");
        cp.LocalCobranca = 1;
        cp.Conta = f.codigoConta;
        cp.Complemento = QString::fromUtf8(complemento);
        cp.DataDigitacao = gDataDef;
        kvt::payables::Avisos avisos;
        kvt::db::Transacao t(db.con());
        // EXPECT and not ASSERT, because ASSERT's bare return does not compile in a function that
        // answers an int. A posting that raises any warning fails the calling test.
        EXPECT_TRUE(kvt::payables::GravaContaPagar(cp, true, {}, 0, f, avisos));
        EXPECT_TRUE(t.Confirma());
        EXPECT_TRUE(avisos.empty());
        return cp.Registro;
    }

    kvt::payables::Pagamento pagamento(int registro, const QDate& data, const char* valor,
                                       const char* forma = "DINHEIRO")
    {
        kvt::payables::Pagamento p;
        p.registro = registro;
        p.dataPagamento = data;
        p.valorPagamento = *kvt::Currency::parse(QString::fromLatin1(valor));
        p.formaPagamento = QString::fromLatin1(forma);
        p.nomeFornecedor = QStringLiteral("DISTRIBUIDORA PETRO SUL");
        return p;
    }

    int conta(const char* sql) { return db->ExecutaEscalar(QString::fromUtf8(sql)).toInt(); }
    // Every row of a table as text, for before/after comparisons.
    QStringList linhas(const char* tabela, const char* ordem)
    {
        QStringList out;
        // Table and order are pasted into the SQL as text. The order must settle ties, or two
        // equal tables could compare as different.
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                              .arg(QString::fromLatin1(tabela), QString::fromLatin1(ordem)));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < rs.fieldNames().size(); ++c) campos << rs.at(r, c).toString();
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    }
    static QString textos(const kvt::payables::Avisos& a)
    {
        QStringList t;
        for (const auto& x : a) t << x.texto;
        return t.join(QStringLiteral(" / "));
    }
};

}  // namespace kvt::test

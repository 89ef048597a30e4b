#pragma once
// The station the till tests sell on: the demo station's products at 25,00 each on tax rate 3
// ("II") of both printers, a second ECF (4, island 2), stock updated by the sale, cash entries for
// cash sales, TEF at the closing with the VISA CREDITO card and its cash integration.

#include "../pos_services/venda_fixture.h"
#include "records/cAliquota.h"
#include "records/cCartaoCredito.h"
#include "records/cConfiguracao.h"
#include "records/cEcf.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cParametro.h"
#include "records/cTaxaCartao.h"
#include "shell/kvt_variaveis_globais.h"

#include <cstring>
#include <gtest/gtest.h>

namespace kvt::test {

inline void montaPostoDasCaixas()
{
    kvt::test::montaPosto();
    gConexao->ExecutaSQL("UPDATE Produto SET [Imprime Cupom Fiscal] = 1, [Exclusivo Posto] = 1, [Codigo da Aliquota] = 3, Unidade = 'UN'");
    gConexao->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 25 WHERE [Codigo do Produto2] IN (10, 11)");
    for (const char* serie : {"BE0001", "BE0002"}) {
        cAliquota a;
        a.SerieEcf = QString::fromLatin1(serie);
        a.Codigo = 3;
        a.CodigoFiscal = QStringLiteral("II");
        ASSERT_TRUE(a.Incluir());
    }
    cEcf quatro;
    quatro.Empresa = 1;
    quatro.NumeroEcf = 4;
    quatro.NumeroIlha = 2;
    quatro.Serie = QStringLiteral("BE0002");
    ASSERT_TRUE(quatro.Incluir());
    for (const char* nome : {"ECF: Exige NCM", "ECF: GERA CAIXA DINHEIRO"}) {
        cParametro p;
        p.Empresa = 1;
        p.Nome = QString::fromLatin1(nome);
        p.ValorLogico = std::strcmp(nome, "ECF: GERA CAIXA DINHEIRO") == 0;
        ASSERT_TRUE(p.Incluir());
    }
    cConfiguracao cfg;
    cfg.Empresa = 1;
    cfg.AtualizaEstoque = true;
    cfg.SolicitaSenhaCupom = true;
    cfg.ModoTef = 2;
    cfg.OpcoesSistema = QStringLiteral("NNSNN00NN00000000   ");   // TEF at the closing
    ASSERT_TRUE(cfg.Incluir());
    cCartaoCredito c;
    c.Codigo = 1;
    c.Nome = QStringLiteral("VISA CREDITO");
    c.TaxaAdministracao = kvt::test::M("3.50");
    c.DiasVencimento = 30;
    ASSERT_TRUE(c.Incluir());
    cTaxaCartao tx;
    tx.Empresa = 1;
    tx.CodigoCartao = 1;
    tx.TaxaAdministracao = kvt::test::M("2.00");
    ASSERT_TRUE(tx.Incluir());
    cIntegracaoCaixa i;
    i.Empresa = 1;
    i.Nome = QStringLiteral("CARTAO VISA CREDITO");
    i.NumeroContaDebito = QStringLiteral("112030001");
    i.NumeroContaCredito = QStringLiteral("111010001");
    i.CodigoLancamentoPadrao = 14;
    ASSERT_TRUE(i.Incluir());
}

}  // namespace kvt::test

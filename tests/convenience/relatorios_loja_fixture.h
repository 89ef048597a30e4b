#pragma once
// The shop's fiscal cover and sales report over the till of LojaTest: the products' sub-groups,
// shop lines of any product, date and flags, coupon lines, and the clerk's answers to the printer
// choice and to the preview on the real screens.

#include "loja_fixture.h"

#include "records/cMovimentoCupomFiscal.h"
#include "records/cSubGrupo.h"
#include "shell/kvt_impressao.h"
#include "support/respostas_relatorio.h"

namespace kvt::test {

class RelatoriosLojaTest : public LojaTest, protected RespostasRelatorio {
protected:
    RelatoriosLojaTest() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        LojaTest::SetUp();
        gCidadeEmpresa = QStringLiteral("CAMPINAS");
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        subGrupo(1, "BEBIDAS");
        subGrupo(2, "TABACARIA...");
        db->ExecutaSQL("UPDATE Produto SET [Codigo do SubGrupo] = 1");
    }
    void TearDown() override
    {
        // What the runs leave in the parameter string is not the next test's.
        gString.clear();
        gCidadeEmpresa.clear();
        LojaTest::TearDown();
    }
    static void subGrupo(int codigo, const char* nome)
    {
        cSubGrupo s;
        s.Codigo = codigo;
        s.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(s.Incluir());
    }
    static void produtoLoja(int codigo, const char* nome, const char* unidade, int aliquota, int subGrupo)
    {
        produto(codigo, nome, unidade, aliquota);
        cProduto p;
        ASSERT_TRUE(p.LocalizarCodigo(codigo));
        p.CodigoSubGrupo = subGrupo;
        ASSERT_TRUE(p.Alterar());
    }
    // One shop line: quantity and total as texts ("2", "10.5").
    static void venda(int numero, int ordem, int produto, const char* quantidade, const char* total, const QDate& dia,
                      bool itemCancelado = false, bool cupomCancelado = false)
    {
        auto l = linha(numero, ordem, kvt::Currency::parse(QString::fromLatin1(total)).value(), dia, produto);
        l.Quantidade = kvt::Currency::parse(QString::fromLatin1(quantidade)).value();
        if (!l.Quantidade.isZero()) l.ValorUnitario = l.ValorTotal / l.Quantidade;
        l.ItemCancelado = itemCancelado;
        l.CupomCancelado = cupomCancelado;
        grava(l);
    }
    static void cupom(int numero, int ordem, int produto, const char* quantidade, const char* total, const QDate& dia,
                      bool cancelado = false)
    {
        cMovimentoCupomFiscal c;
        c.Empresa = 1;
        c.CodigoEcf = 1;
        c.NumeroCupom = numero;
        c.Ordem = ordem;
        c.Data = c.DataCupom = dia;
        c.Periodo = QStringLiteral("1");
        c.CodigoProduto = produto;
        c.Quantidade = kvt::Currency::parse(QString::fromLatin1(quantidade)).value();
        c.ValorTotal = kvt::Currency::parse(QString::fromLatin1(total)).value();
        c.CupomCancelado = cancelado;
        ASSERT_TRUE(c.Incluir());
    }
    QString texto(const char* sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toString(); }
    kvt::Currency valor(const char* sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toCurrency(); }
    int conta(const char* sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toInt(); }
};

}  // namespace kvt::test

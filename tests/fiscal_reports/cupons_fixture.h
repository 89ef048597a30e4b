/*
 * Gives each coupon test the same small set of records in the test database, plus the program's
 * globals set as if a user had already entered company 1. SetUp sets the globals first, because
 * the INI helper and the company record read them, and then inserts the records through the
 * program's own record classes. A test adds its coupon lines with cupom(), whose Linha argument
 * needs only the fields that matter to that test. The codes tie the records together: lines point
 * to products, rates and employees made in SetUp, and rates to the printer's series.
 */
#pragma once
// The coupon reports over a small station: company 1 with its printer BE0001, the fuel and shop
// groups, a fuel and two shop products, three tax rates, two employees, and coupon lines of any
// product, day and mark; the clerk's answers to the printer choice and the preview on the real
// screens.

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "records/cAliquota.h"
#include "records/cEcf.h"
#include "records/cEmpresa.h"
#include "records/cFuncionario.h"
#include "records/cGrupo.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cProduto.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

namespace kvt::test {

class CuponsTest : public KvtDbTest, protected RespostasRelatorio {
protected:
    // KvtDbTest is the first base, so its ui is already built when it is handed to
    // RespostasRelatorio.
    CuponsTest() : RespostasRelatorio(ui) {}

    // An ASSERT that fails inside a helper leaves that helper alone and the next records are still
    // tried, but GoogleTest then skips the test body.
    void SetUp() override
    {
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        gUsuario = 1;
        gNomeUsuario = QStringLiteral("DESENVOLVIMENTO");
        gDataDef = QDate(2024, 6, 15);
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA\\"));
        ini("Porta ECF", "COM1");
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = gNomeEmpresa;
        ASSERT_TRUE(e.Incluir());
        cEcf ecf;
        ecf.Empresa = 1;
        ecf.NumeroEcf = 1;
        ecf.Serie = QStringLiteral("BE0001");
        ASSERT_TRUE(ecf.Incluir());
        grupo(3, "CONVENIENCIA");
        grupo(4, "COMBUSTIVEIS");
        produto(1, "GASOLINA COMUM", "LT", 4);
        produto(101, "REFRIGERANTE LATA", "UN", 3);
        produto(102, "SALGADINHO", "PC", 3);
        aliquota(1, "SUBSTITUICAO TRIBUTARIA", "FF", "0");
        aliquota(2, "ICMS 17%", "01", "17");
        aliquota(3, "ISENTO", "II", "0");
        funcionario(7, "JOAO BATISTA MOREIRA");
        funcionario(8, "MARIA APARECIDA SOUZA");
    }
    // These globals outlive the test, so what one test left in them would be seen by the next.
    void TearDown() override
    {
        gString.clear();
        gCidadeEmpresa.clear();
    }

    // Writes under the section CUPOM FISCAL of the file named by gArquivoIni, which must be set
    // before the call.
    static void ini(const char* chave, const char* valor)
    {
        kvt::profile::write(QStringLiteral("CUPOM FISCAL"), QString::fromLatin1(chave), QString::fromLatin1(valor), gArquivoIni);
    }
    static void grupo(int codigo, const char* nome)
    {
        cGrupo g;
        g.Codigo = codigo;
        g.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(g.Incluir());
    }
    // Group 4 marks the product as the station's own and any other group as the shop's, so exactly
    // one of the two marks is set.
    static void produto(int codigo, const char* nome, const char* unidade, int grupo)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.Unidade = QString::fromLatin1(unidade);
        p.CodigoGrupo = grupo;
        p.ExclusivoPosto = grupo == 4;
        p.ExclusivoLoja = grupo != 4;
        ASSERT_TRUE(p.Incluir());
    }
    static void aliquota(int codigo, const char* nome, const char* fiscal, const char* taxa)
    {
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = codigo;
        a.Nome = QString::fromLatin1(nome);
        a.CodigoFiscal = QString::fromLatin1(fiscal);
        a.AliquotaImposto = kvt::Currency::parse(QString::fromLatin1(taxa)).value();
        ASSERT_TRUE(a.Incluir());
    }
    static void funcionario(int codigo, const char* nome)
    {
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = QString::fromLatin1(nome);
        f.Situacao = QStringLiteral("A");
        f.Periodo = 1;
        ASSERT_TRUE(f.Incluir());
    }

    // A coupon line: amounts as texts ("2", "10.5"); the group follows the product.
    struct Linha {
        // The first five fields have no default and come in this order: {12, 1, 101, "2", "10.5"}
        // is coupon 12, order 1, two units of product 101 for 10.5, with rate 2 and employee 7
        // from the defaults below.
        int cupom, ordem, produto;
        const char* quantidade;
        const char* total;
        QDate dia = QDate(2024, 6, 15);
        int aliquota = 2;
        const char* desconto = "0";
        const char* recebido = "0";
        int operador = 7;
        const char* periodo = "1";
        bool cupomCancelado = false, itemCancelado = false;
        int ecf = 1;
    };
    static kvt::Currency v(const char* texto) { return kvt::Currency::parse(QString::fromLatin1(texto)).value(); }
    static void cupom(const Linha& l)
    {
        cMovimentoCupomFiscal c;
        c.Empresa = 1;
        c.CodigoEcf = l.ecf;
        c.NumeroCupom = l.cupom;
        c.Ordem = l.ordem;
        c.Data = c.DataCupom = l.dia;
        // The hour follows the coupon number, one minute each: coupon 12 is at 08:12. From 960 on
        // it wraps past midnight, to 00:00.
        c.Hora = QTime(8, 0, 0).addSecs(60 * l.cupom);
        c.Periodo = QString::fromLatin1(l.periodo);
        c.CodigoProduto = l.produto;
        // Must agree with the groups given to the products in SetUp; another fuel product would
        // need its code here too.
        c.CodigoGrupo = l.produto == 1 ? 4 : 3;
        c.Quantidade = v(l.quantidade);
        c.ValorTotal = v(l.total);
        // A total of 10.5 for 2 gives 5.25; 10 for 3 gives 3.3333, so price times quantity may
        // differ a little from the total. A zero quantity takes the total as the price, which
        // avoids dividing by zero.
        c.ValorUnitario = c.Quantidade.isZero() ? c.ValorTotal : (c.ValorTotal / c.Quantidade).round(4);
        c.ValorDesconto = v(l.desconto);
        c.ValorRecebido = v(l.recebido);
        c.CodigoAliquota = l.aliquota;
        c.Operador = l.operador;
        c.FormaPagamento = 1;
        c.CupomCancelado = l.cupomCancelado;
        c.ItemCancelado = l.itemCancelado;
        ASSERT_TRUE(c.Incluir());
    }

    QString script() const { return kvt::codec::fromWindows1252(roteiro); }
};

}  // namespace kvt::test

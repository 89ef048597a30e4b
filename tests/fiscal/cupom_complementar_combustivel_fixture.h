/*
 * Prepares the globals, INI settings and master records before each test; the test then adds its
 * own movement through the static helpers and opens the screen with abre. Input goes through d(),
 * and results are read back from the work file, the log, the database or the flag set by the
 * shutdown hook. Readings refer to a nozzle and a fuel letter, coupons to a product and the same
 * letter, so those codes must agree across the records. Parameters and INI values are put in place
 * before the screen opens.
 */
#pragma once
// A station for the fuel complementary coupon: company 1 with a Bematech printer (number 2 of
// series BE0002), three fuels on their nozzles with products, stock prices and average prices,
// pump readings and coupons of chosen days, and the clerk's answers to the printer choice and the
// preview on the real screens.

#include "fiscal/emissao_cupom_complementar.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cEcf.h"
#include "records/cEmpresa.h"
#include "records/cEstoque.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <memory>

namespace kvt::test {

inline kvt::Currency valorTexto(const char* v) { return kvt::Currency::parse(QString::fromLatin1(v)).value(); }

class CupomComplementarCombustivelTest : public KvtDbTest, protected RespostasRelatorio {
protected:
    // KvtDbTest is the first base, so its ui already exists when RespostasRelatorio receives it.
    CupomComplementarCombustivelTest() : RespostasRelatorio(ui) {}
    // Set by the hook in SetUp, so a test can see that the screen asked to end the program while
    // the test process goes on.
    bool programaEncerrado = false;

    void SetUp() override
    {
        // The hook captures this fixture; TearDown has to replace it before the object goes away.
        kvt::shell::setEncerramento([this] { programaEncerrado = true; });
        // Must be set before the ini calls below, which write to this path.
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gCidadeEmpresa = QStringLiteral("CAMPINAS");
        gUsuario = 1;
        gAutomacao = false;
        gString.clear();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        ini("Impressora Fiscal", "BEMATECH");
        // The same series as the cEcf record below, which ties the configured printer to number 2.
        ini("Serie ECF", "BE0002");
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA\\"));
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = gNomeEmpresa;
        ASSERT_TRUE(e.Incluir());
        cEcf ecf;
        ecf.Empresa = 1;
        ecf.NumeroEcf = 2;
        ecf.Serie = QStringLiteral("BE0002");
        ASSERT_TRUE(ecf.Incluir());
        // The prices are cost, sale and average. Gasoline's average lies strictly between the
        // other two and is the one charged: a difference of 1600 litres at 5.50 gives the 8800
        // expected of its coupon. The next two fuels put the average on either limit.
        combustivel(1, "GASOLINA COMUM", "G", 1, "5.0000", "5.8900", "5.5000");
        combustivel(2, "ETANOL HIDRATADO", "A", 2, "3.0000", "3.9900", "3.9900");   // average = sale price
        combustivel(3, "OLEO DIESEL S10", "D", 3, "4.5000", "6.1900", "4.5000");    // average = cost price
    }
    void TearDown() override
    {
        // The screen leaves its result for the caller in this global, so a leftover would be taken
        // for the next test's outcome.
        gString.clear();
        gCidadeEmpresa.clear();
        kvt::shell::setEncerramento({});
    }
    void ini(const QString& chave, const QString& valor, const QString& secao = QStringLiteral("CUPOM FISCAL"))
    {
        kvt::profile::write(secao, chave, valor, gArquivoIni);
    }
    // A fuel with its product, nozzle, stock price and average price.
    static void combustivel(int codigo, const char* nome, const char* tipo, int bico, const char* custo,
                            const char* venda, const char* medio)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.Unidade = QStringLiteral("LT");
        p.CodigoGrupo = 4;
        // SetUp creates no rate 1; a test that issues coupons adds it for series BE0002 first.
        p.CodigoAliquota = 1;
        p.TipoCombustivel = QString::fromLatin1(tipo);
        p.PrecoCusto = valorTexto(custo);
        p.PrecoVenda = valorTexto(venda);
        ASSERT_TRUE(p.Incluir());
        cBomba b;
        b.Empresa = 1;
        b.Codigo = bico;
        b.TipoCombustivel = p.TipoCombustivel;
        b.CodigoProduto = codigo;
        ASSERT_TRUE(b.Incluir());
        cEstoque s;
        s.Empresa = 1;
        s.CodigoProduto = codigo;
        // The screen takes the sale price from stock: a test that sets it to zero here gets no
        // coupon for that fuel, although the product still has its price.
        s.PrecoVenda = p.PrecoVenda;
        ASSERT_TRUE(s.Incluir());
        cCombustivel c;
        c.Empresa = 1;
        c.Codigo = p.TipoCombustivel;
        c.Nome = p.Nome;
        c.PrecoMedio = valorTexto(medio);
        ASSERT_TRUE(c.Incluir());
    }
    // A reading of the fiscal pump set: litres out at a price.
    static void leitura(const QDate& dia, int periodo, int bico, const char* tipo, const char* litros, const char* preco)
    {
        cMovimentoBomba m;
        // The table has to be chosen before Incluir, as the row is meant for the fiscal set.
        m.setTabela(QStringLiteral("Movimento_Bomba_Cupom"));
        m.Empresa = 1;
        m.Data = dia;
        m.Periodo = periodo;
        m.CodigoBomba = bico;
        m.TipoCombustivel = QString::fromLatin1(tipo);
        m.QuantidadeSaida = valorTexto(litros);
        m.PrecoVenda = valorTexto(preco);
        ASSERT_TRUE(m.Incluir());
    }
    // One item per coupon. A cancelled one is stored like the others, but its litres do not count
    // as sold.
    static void cupom(int numero, const QDate& dia, int produto, const char* tipo, const char* litros, const char* total,
                      bool cancelado = false)
    {
        cMovimentoCupomFiscal c;
        c.Empresa = 1;
        // Printer 1, not the station's number 2, so tests can pick out the coupons issued by the
        // screen itself by ECF number.
        c.CodigoEcf = 1;
        c.NumeroCupom = numero;
        c.Ordem = 1;
        c.Data = c.DataCupom = dia;
        c.Periodo = QStringLiteral("1");
        c.CodigoProduto = produto;
        c.TipoCombustivel = QString::fromLatin1(tipo);
        c.Quantidade = valorTexto(litros);
        c.ValorTotal = valorTexto(total);
        c.CupomCancelado = cancelado;
        ASSERT_TRUE(c.Incluir());
    }
    // Both values are stored; a numeric limit is passed with false, a switch with true and the
    // default zero.
    static void parametro(const QString& nome, bool logico, const char* numero = "0")
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = nome;
        p.ValorLogico = logico;
        p.ValorNumerico = valorTexto(numero);
        ASSERT_TRUE(p.Incluir());
    }

    // The caller owns the screen and must keep it alive while using d(), since the driver holds a
    // plain pointer to it. Another call replaces the driver. The issue date, msk_data, is left as
    // the screen sets it.
    std::unique_ptr<kvt::fiscal::emissao_cupom_complementar> abre(const QDate& de, const QDate& ate)
    {
        auto t = std::make_unique<kvt::fiscal::emissao_cupom_complementar>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        d_->replace(QStringLiteral("msk_data_i"), de.toString(QStringLiteral("dd/MM/yyyy")));
        d_->replace(QStringLiteral("msk_data_f"), ate.toString(QStringLiteral("dd/MM/yyyy")));
        return t;
    }
    // Valid after abre; before that there is no driver to dereference.
    ScreenDriver& d() { return *d_; }
    // Raw bytes, so that tests can compare line ends and column positions exactly.
    QByteArray arquivo() const { return root.read(kvt::fiscal::ArquivoCupomComplementar()); }
    // Decoded from Windows-1252 so that accented messages can be searched as text.
    QString log() const { return kvt::codec::fromWindows1252(root.read(ArquivoLogCupom())); }
    int conta(const char* sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toInt(); }

    std::unique_ptr<ScreenDriver> d_;
};

}  // namespace kvt::test

/*
 * Gives each test a known starting point, then lets it compare what a run left in three places:
 * the printer's memory, the database and the log. SetUp registers company, printer, rates and
 * products, and points estado at that same printer through its serial and ECF number. A test
 * writes the work file with arquivo before it calls ImpCupomComplementar, then reads the outcome
 * through impressos, conta and logEcf.
 */
#pragma once
// The fuel complementary coupon's printer side over the simulated printer: company 1 with its
// printer BE0001 registered as ECF 3, two fuels with their tax rates, the work file of a print run
// written as the screen writes it, and the coupons the printer printed read from its memory.

#include "devices/fiscal_printer_sim.h"
#include "fiscal/cupom_complementar_arquivo.h"
#include "fiscal/cupom_complementar_ecf.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "records/cAliquota.h"
#include "records/cEcf.h"
#include "records/cEmpresa.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cProduto.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"

#include <vector>

namespace kvt::test {

// A coupon the printer closed (or cancelled) on the day, its one item.
struct CupomImpresso {
    int coo = 0;
    bool cancelado = false;
    Currency total;
    // These and the amounts below keep their defaults when the printer's document has no item
    // line.
    QString codigo, aliquota;
    Currency quantidade, preco, acrescimo, desconto;
};

class CupomComplementarEcfTest : public KvtDbTest {
protected:
    kvt::fiscal::EstadoCupomComplementar estado;
    bool programaEncerrado = false;

    void SetUp() override
    {
        // The hook captures this, so TearDown has to reset it before the fixture object goes away.
        kvt::shell::setEncerramento([this] { programaEncerrado = true; });
        // Set before the profile write below, which takes this path as its target file.
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        gEmpresa = 1;
        gNomeUsuario = QStringLiteral("DESENVOLVIMENTO");
        kvt::profile::write(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Porta ECF"), QStringLiteral("COM1"), gArquivoIni);
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA\\"));
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = QStringLiteral("POSTO KAVETRA CENTRO");
        e.Incluir();
        cEcf ecf;
        ecf.Empresa = 1;
        ecf.NumeroEcf = 3;
        ecf.Serie = QStringLiteral("BE0001");
        ecf.Incluir();
        // Both products below use rate 1; a test that needs another rate passes its code to
        // produto and item.
        aliquota(1, "FF");
        aliquota(2, "T1");
        produto(1, "GASOLINA COMUM", "GC", 1);
        produto(2, "OLEO DIESEL", "OD", 1);
        estado.defineMarca(MarcaEcf::Bematech);
        estado.SerieEcf = QStringLiteral("BE0001");
        estado.NumeroEcf = 3;
        estado.PeriodoCupom = 2;
        // With this false, or ModoEmissao 0, a run issues no coupon.
        estado.ImprimeCupom = true;
        estado.ModoEmissao = 1;
        estado.DataInicial = estado.DataFinal = QDate(2024, 6, 15);
    }
    void TearDown() override { kvt::shell::reiniciaEncerramento(); }

    static void aliquota(int codigo, const char* fiscal, const char* serie = "BE0001")
    {
        cAliquota a;
        // Rates belong to one printer serial, so a second printer needs its own entry, as the
        // two-till test adds for BE0002.
        a.SerieEcf = QString::fromLatin1(serie);
        a.Codigo = codigo;
        a.CodigoFiscal = QString::fromLatin1(fiscal);
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(a.Incluir());
    }
    static void produto(int codigo, const char* nome, const char* tipo, int aliquota)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.Unidade = QStringLiteral("LT");
        p.TipoCombustivel = QString::fromLatin1(tipo);
        p.CodigoGrupo = 7;
        p.CodigoAliquota = aliquota;
        ASSERT_TRUE(p.Incluir());
    }
    static kvt::fiscal::ItemCupomComplementar item(int codigo, const char* nome, const char* litros, const char* preco,
                                                    const char* valor, int aliquota = 1)
    {
        // The total is passed in, not computed: 33,333 at 2,4590 is 81,965847, which a test gives
        // as 81,97 while a truncating printer reaches 81,96.
        return {codigo,
                QString::fromLatin1(nome),
                QStringLiteral("LT"),
                aliquota,
                Currency::parseBR(QString::fromLatin1(litros)).value(),
                Currency::parseBR(QString::fromLatin1(preco)).value(),
                Currency::parseBR(QString::fromLatin1(valor)).value()};
    }
    // The work file of a print run: these lines, then "FIM".
    static void arquivo(const std::vector<kvt::fiscal::ItemCupomComplementar>& itens)
    {
        kvt::fiscal::GravacaoCupomComplementar g(kvt::fiscal::kLayoutCupomCombustivel);
        ASSERT_TRUE(g.cria());
        // An empty list skips this loop and leaves a file holding just the end mark.
        for (const auto& i : itens) ASSERT_TRUE(g.escreve(i));
        ASSERT_TRUE(g.escreveFim());
        g.fecha();
    }
    // The day's fiscal coupons on the printer.
    static std::vector<CupomImpresso> impressos(const QDate& dia = QDate(2024, 6, 15))
    {
        std::vector<CupomImpresso> l;
        for (const auto& d : kvt::devices::FiscalPrinterSim().dayDocuments(dia)) {
            if (d.kind != u"CF") continue;
            CupomImpresso c;
            c.coo = d.coo;
            c.cancelado = d.cancelled;
            c.total = d.total;
            if (!d.lines.isEmpty()) {
                // Only the first item is read, enough for coupons of one item each.
                const QStringList f = d.lines.first().split(u'|');
                c.codigo = f.value(0);
                c.aliquota = f.value(2);
                // Amounts are stored as raw Currency integers, so they are not parsed as decimal
                // text. A missing field reads as zero.
                c.quantidade = Currency::fromRaw(f.value(3).toLongLong());
                c.preco = Currency::fromRaw(f.value(4).toLongLong());
                // The discount comes before the surcharge here, the reverse of the order in
                // CupomImpresso.
                c.desconto = Currency::fromRaw(f.value(7).toLongLong());
                c.acrescimo = Currency::fromRaw(f.value(8).toLongLong());
            }
            l.push_back(c);
        }
        return l;
    }
    // Reads any single integer, not just counts; one test fetches a coupon number with it.
    int conta(const char* sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toInt(); }
    // Decoded from Windows-1252 so that accented text in the log matches the tests' literals.
    QString logEcf() const { return kvt::codec::fromWindows1252(root.read(ArquivoLogCupom())); }
};

}  // namespace kvt::test

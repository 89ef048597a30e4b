// The fuel complementary coupon screen: the comparison of the pumps with the coupons per fuel
// (calibrations, the day's ECF adjustment, other fiscal documents, average prices), its report,
// the work file with the large differences split, the checks of the entry and the runs that stop.

#include "cupom_complementar_combustivel_fixture.h"

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "records/cConfiguracao.h"
#include "records/cDocumentoFiscalCombustivel.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoAcertoVendaEcf.h"
#include "records/cMovimentoAfericao.h"
#include "support/golden.h"
#include "support/grade_inteira.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using kvt::Currency;
using kvt::test::ScreenDriver;
using kvt::test::valorTexto;

const QDate k14(2024, 6, 14), k15(2024, 6, 15);

class CupomComplementarCombustivel : public kvt::test::CupomComplementarCombustivelTest {
protected:
    // Two days: gasoline partly couponed (a calibration, a cancelled coupon, an invoice), more
    // ethanol on coupons than the pumps gave, diesel above 10 000 litres with a "+" adjustment.
    void movimento()
    {
        leitura(k14, 1, 1, "G", "1000", "5.89");
        leitura(k15, 1, 1, "G", "1500", "5.89");
        leitura(k15, 1, 2, "A", "500", "3.99");
        leitura(k15, 2, 3, "D", "12000", "6.19");
        leitura(k15, 2, 9, "X", "700", "1");          // no such fuel: counts for nothing
        cupom(10, k14, 1, "G", "800", "4712");
        cupom(11, k15, 1, "G", "100", "589", true);
        cupom(12, k15, 2, "A", "600", "2394");
        cupom(13, k15, 3, "D", "1000", "6190");
        cMovimentoAfericao a;
        a.setTabela(QStringLiteral("Movimento_Afericao"));
        a.Empresa = 1;
        a.Data = k15;
        a.Periodo = 1;
        a.CodigoBomba = 1;
        a.TipoCombustivel = QStringLiteral("G");
        a.Quantidade = 20;
        a.PrecoVenda = valorTexto("5.89");
        ASSERT_TRUE(a.Incluir());
        cMovimentoAcertoVendaEcf acerto;
        acerto.Empresa = 1;
        acerto.Data = k14;
        acerto.TipoCombustivel = QStringLiteral("D");
        acerto.TipoAcerto = QStringLiteral("+");
        acerto.Quantidade = 50;
        acerto.Valor = valorTexto("309.5");
        ASSERT_TRUE(acerto.Incluir());
        cDocumentoFiscalCombustivel nota;
        nota.Empresa = 1;
        nota.Data = k15;
        nota.NumeroDocumento = 501;
        nota.TipoCombustivel = QStringLiteral("G");
        nota.Quantidade = 80;
        nota.ValorTotal = 440;
        ASSERT_TRUE(nota.Incluir());
    }
    // F6: the printer choice taken, the comparison printed to a PDF file.
    void imprime(bool emiteCupons = false)
    {
        aceitaImpressora();
        esperaPreview();
        ui.expectFile(saida.filePath(QStringLiteral("complementar.pdf")));
        if (emiteCupons) ui.expectMessage(QStringLiteral("Impressão do cupom complementar concluída"));
        d().key(Qt::Key_F6);
        ScreenDriver{d().form()};
    }
    QTemporaryDir saida;
};

// Preview: one line per fuel, the calibration and the invoice taken off, the adjustment added,
// the average price where it lies between cost and sale; diesel not split; no work file.
TEST_F(CupomComplementarCombustivel, PreviewComparesThePumpsWithTheCoupons)
{
    movimento();
    auto t = abre(k14, k15);
    kvt::test::expectAllHandlersWired(t.get());
    aceitaImpressora();
    esperaPreview();
    d().key(Qt::Key_F9);
    ScreenDriver{t.get()};
    EXPECT_EQ(titulo, QStringLiteral("Emissão do Cupom Complementar"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("cupom_complementar_combustivel_visualizacao.txt"), roteiro));
    EXPECT_TRUE(arquivo().isEmpty());
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
    EXPECT_TRUE(t->cmd_imprimir->isEnabled());
    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("AFERICAO ] À Vista - Combustivel:G - Lts.Aferição:20")));
    EXPECT_TRUE(l.contains(QStringLiteral("AcertoVendaECF:14/06/2024 Comb:D + Qtd:50")));
    EXPECT_TRUE(l.contains(QStringLiteral("Qtd Bomba: 2480 - Qtd Cupom: 880 - Qtd Diferença: 1600")));
    EXPECT_TRUE(l.contains(QStringLiteral("*** ATENÇÃO *** Não existe limite configurado.")));
    EXPECT_TRUE(l.contains(QStringLiteral("Foi Visualizado")));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 33"), 9);
}

// Print: the work file holds a line per positive difference, diesel in a part of 9 500 litres
// and the rest; the comparison goes to the printer; the caller reads "imprimiu".
TEST_F(CupomComplementarCombustivel, PrintWritesTheWorkFileWithLargeDifferencesSplit)
{
    movimento();
    parametro(QStringLiteral("CUPOM COMPLEMENTAR PROD:0001 Qtd Maxima"), false, "1000");
    parametro(QStringLiteral("CUPOM COMPLEMENTAR PROD:0003 Qtd Maxima"), false, "20000");
    auto t = abre(k14, k15);
    imprime();
    EXPECT_EQ(gString, QStringLiteral("imprimiu|@|"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("cupom_complementar_combustivel_arquivo.txt"), arquivo()));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("cupom_complementar_combustivel_impressao.txt"), roteiro));
    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("Qtd Diferença passou de: 1600 para: 1600")));
    EXPECT_TRUE(l.contains(QStringLiteral("O limite: 20000 está acima da Diferença: 11050")));
    EXPECT_TRUE(l.contains(QStringLiteral("Foi Impresso")));
}

// Print with the coupons on: one Bematech coupon per line of the work file, recorded on this
// printer; the readings of the range printed after it; the automation's fuellings of the range
// settled; a second run finds the fuels covered and issues nothing.
TEST_F(CupomComplementarCombustivel, PrintIssuesTheCouponsAndALaterRunFindsThemCovered)
{
    movimento();
    parametro(QStringLiteral("Imprimir Cupom Complementar"), true);
    ini("Imprime Encerrante", "SIM");
    cAliquota a;
    a.SerieEcf = QStringLiteral("BE0002");
    a.Codigo = 1;
    a.CodigoFiscal = QStringLiteral("FF");
    ASSERT_TRUE(a.Incluir());
    gAutomacao = true;
    cMovimentoAbastecimento f;
    f.Empresa = 1;
    f.Bico = 1;
    f.Data = k15;
    f.Hora = QTime(9, 30);
    f.CodigoProduto = 1;
    f.Quantidade = 40;
    f.ValorTotal = valorTexto("235.6");
    ASSERT_TRUE(f.Incluir());

    auto t = abre(k14, k15);
    ASSERT_TRUE(t->estado().ImprimeCupom);
    imprime(true);
    EXPECT_EQ(gString, QStringLiteral("imprimiu|@|"));
    const auto rs = db->AbreRecordset(
        "SELECT [Codigo do Produto], Quantidade, [Valor Total], [Tipo de Combustivel] FROM Movimento_Cupom_Fiscal"
        " WHERE [Codigo da Ecf] = 2 ORDER BY [Numero do Cupom]");
    ASSERT_EQ(rs.count(), 3);
    EXPECT_EQ(rs.at(0, 1).toCurrency(), kvt::Currency(9500));
    EXPECT_EQ(rs.at(1, 1).toCurrency(), kvt::Currency(1550));
    EXPECT_EQ(rs.at(2, 0).toInt(), 1);
    EXPECT_EQ(rs.at(2, 2).toCurrency(), kvt::Currency(8800));
    const QString bobina = kvt::devices::FiscalPrinterSim::tape();
    EXPECT_TRUE(bobina.contains(QStringLiteral("OLEO DIESEL S10")));
    EXPECT_TRUE(bobina.contains(QStringLiteral("TOTAL DO CAIXA")));
    ASSERT_TRUE(f.LocalizarCodigo(1, k15, QTime(9, 30), 1));
    EXPECT_TRUE(f.Acerto);
    EXPECT_EQ(f.TipoAcerto, QStringLiteral("CP"));
    EXPECT_EQ(f.CodigoEcf, 2);

    const int coo = kvt::devices::FiscalPrinterSim().coo();
    imprime(true);
    EXPECT_EQ(arquivo(), QByteArray("FIM\r\n"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 2"), 3);
    EXPECT_GT(kvt::devices::FiscalPrinterSim().coo(), coo);   // only the readings' report
}

// The edge of the split: 10 000 litres give 9 500 and 500; 9 999,999 one line; 19 000 two parts
// and a last line of nothing, which the work file leaves out.
TEST_F(CupomComplementarCombustivel, DifferencesAtTheSplitEdge)
{
    const struct {
        const char* litros;
        QByteArray linhas;
    } casos[] = {
        {"10000", "009500,000|000500,000"},
        {"9999.999", "009999,999"},
        {"19000", "009500,000|009500,000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.litros);
        db->ExecutaSQL("DELETE FROM Movimento_Bomba_Cupom");
        leitura(k15, 1, 3, "D", c.litros, "6.19");
        auto t = abre(k15, k15);
        imprime();
        QList<QByteArray> litros;
        for (const QByteArray& linha : arquivo().split('\n'))
            if (linha.size() > 60) litros << linha.mid(52, 10);
        EXPECT_EQ(litros.join('|'), c.linhas);
        EXPECT_TRUE(arquivo().endsWith("FIM\r\n"));
    }
}

// The entry's checks, each told once with the focus on its box; a print run refused this way
// still empties the work file and leaves the parameter string alone.
TEST_F(CupomComplementarCombustivel, EntryChecks)
{
    movimento();
    const struct {
        const char* emissao;
        const char* inicial;
        const char* final;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"", "14/06/2024", "15/06/2024", "Informe a data de emissão.", "msk_data"},
        {"15/06/2024", "", "15/06/2024", "Informe a data inicial.", "msk_data_i"},
        {"15/06/2024", "14/06/2024", "31/06/2024", "Informe a data final.", "msk_data_f"},
        {"15/06/2024", "15/06/2024", "14/06/2024", "Data final deve ser maior ou igual a 15/06/2024.", "msk_data_f"},
    };
    root.write(kvt::fiscal::ArquivoCupomComplementar(), "antigo\r\n");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        auto t = abre(k14, k15);
        d().replace(QStringLiteral("msk_data"), QString::fromLatin1(c.emissao));
        d().replace(QStringLiteral("msk_data_i"), QString::fromLatin1(c.inicial));
        d().replace(QStringLiteral("msk_data_f"), QString::fromLatin1(c.final));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d().key(Qt::Key_F6);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
        EXPECT_EQ(d().focusedName(), QString::fromLatin1(c.foco));
        EXPECT_TRUE(gString.isEmpty());
        EXPECT_TRUE(arquivo().isEmpty());
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d().key(Qt::Key_F9);
    }
}

// A coupon open on the Bematech printer (flags 33) stops the run; no readings stop it with
// their message; a fuel's product without stock ends the program.
TEST_F(CupomComplementarCombustivel, RunsThatStop)
{
    namespace bema = kvt::devices::bematech;
    ASSERT_EQ(bema::Bematech_FI_AbreCupom(QString()), 1);
    {
        auto t = abre(k15, k15);
        ui.expectMessage(QStringLiteral("Esta função não poderá ser executada com cupom aberto.\nFeche o cupom que"));
        d().key(Qt::Key_F9);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Cupom Fiscal Aberto!"));
        EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
        EXPECT_TRUE(log().contains(QStringLiteral("ValidaECF - Cupom Fiscal Aberto - Bematech_FI_FlagsFiscais(i):33")));
    }
    ASSERT_EQ(bema::Bematech_FI_CancelaCupom(), 1);
    {
        auto t = abre(k15, k15);
        aceitaImpressora();
        ui.expectMessage(QStringLiteral("Não existe movimento de bomba digitada no período."));
        d().key(Qt::Key_F9);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Verificação!"));
        EXPECT_TRUE(t->cmd_sair->isEnabled());
    }
    movimento();
    db->ExecutaSQL("DELETE FROM Estoque WHERE [Codigo do Produto2] = 3");
    {
        auto t = abre(k14, k15);
        aceitaImpressora();
        ui.expectMessage(QStringLiteral("Não foi possível localizar o Preço do Produto!"));
        d().key(Qt::Key_F6);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro Fatal!"));
        EXPECT_TRUE(programaEncerrado);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26 AND Observacao = 'Erro ao localizar preço do produto=3'"),
                  1);
    }
}

// Gasoline and ethanol sold on the 15th, the coupons issued on "Imprimir", and the company's
// automatic Z due from 06:00 (the clock stands at 10:00).
class CupomComplementarDia : public CupomComplementarCombustivel {
protected:
    void SetUp() override
    {
        CupomComplementarCombustivel::SetUp();
        leitura(k15, 1, 1, "G", "100", "5.89");
        leitura(k15, 1, 2, "A", "50", "3.99");
        parametro(QStringLiteral("Imprimir Cupom Complementar"), true);
        aliquotaEcf(1, "FF");
        cConfiguracao c;
        c.Empresa = 1;
        c.ReducaoZAutomatica = true;
        c.HoraEncerrante1 = QTime(6, 0);
        ASSERT_TRUE(c.Incluir());
    }
    static void aliquotaEcf(int codigo, const char* fiscal)
    {
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0002");
        a.Codigo = codigo;
        a.CodigoFiscal = QString::fromLatin1(fiscal);
        ASSERT_TRUE(a.Incluir());
    }
    // F6 with the comparison printed to `pdf`, and the messages that end the run.
    void imprimeAte(const char* pdf, std::initializer_list<QString> mensagens)
    {
        aceitaImpressora();
        esperaPreview();
        ui.expectFile(saida.filePath(QString::fromLatin1(pdf)));
        for (const QString& m : mensagens) ui.expectMessage(m);
        d().key(Qt::Key_F6);
        ScreenDriver{d().form()};
    }
    Currency litrosCupom(const char* tipo)
    {
        return db->ExecutaEscalar("SELECT SUM(Quantidade) FROM Movimento_Cupom_Fiscal WHERE [Tipo de Combustivel] = ?",
                                  {QString::fromLatin1(tipo)})
            .toCurrency();
    }
    const QString etanolNaoEmitido = QStringLiteral("O cupom complementar não foi emitido para:\r\nETANOL HIDRATADO (50,000 LT)");
};

// A fuel the printer refuses: the clerk is told which, the run is not told done and the day's
// automatic Z does not follow; once the printer takes it, the next run issues that fuel alone
// and then closes the day.
TEST_F(CupomComplementarDia, AFuelLeftWithoutItsCouponKeepsTheDayOpen)
{
    aliquotaEcf(2, "T9");   // not on the printer
    db->ExecutaSQL("UPDATE Produto SET [Codigo da Aliquota] = 2 WHERE Codigo = 2");
    auto t = abre(k15, k15);
    imprimeAte("complementar.pdf", {etanolNaoEmitido});
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Impressão Não Concluída!"));
    EXPECT_EQ(litrosCupom("G"), Currency(100));
    EXPECT_EQ(litrosCupom("A"), Currency());
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().crz(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ReducaoZ"), 0);
    EXPECT_FALSE(programaEncerrado);

    db->ExecutaSQL("UPDATE Aliquota SET [Codigo Fiscal] = 'FF' WHERE Codigo = 2");
    imprimeAte("complementar2.pdf", {QStringLiteral("Impressão do cupom complementar concluída"),
                                     QStringLiteral("Este programa será fechado e somente funcionará após as 00:00 horas.")});
    EXPECT_EQ(litrosCupom("G"), Currency(100));
    EXPECT_EQ(litrosCupom("A"), Currency(50));
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().crz(), 1);
    EXPECT_TRUE(programaEncerrado);
}

// A fuel whose line the printer's fields cannot hold (no price) never reaches the work file: the
// clerk is told of it as well, and the day is not closed.
TEST_F(CupomComplementarDia, AFuelTheCouponCannotHoldIsToldAndKeepsTheDayOpen)
{
    db->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 0 WHERE [Codigo do Produto2] = 2");
    auto t = abre(k15, k15);
    imprimeAte("complementar.pdf", {etanolNaoEmitido});
    EXPECT_FALSE(QString::fromLatin1(arquivo()).contains(QStringLiteral("ETANOL")));
    EXPECT_EQ(litrosCupom("G"), Currency(100));
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().crz(), 0);
    EXPECT_FALSE(programaEncerrado);
}

// The window's title, with the printer's brand, and its captions read whole as it opens.
TEST_F(CupomComplementarCombustivel, TheTitleAndTheCaptionsReadWhole)
{
    const auto t = abre(QDate(2024, 6, 14), QDate(2024, 6, 14));
    EXPECT_TRUE(t->windowTitle().endsWith(QStringLiteral(" - ECF: BEMATECH"))) << t->windowTitle().toStdString();
    EXPECT_FALSE(kvt::test::tituloCortado(t.get())) << t->windowTitle().toStdString() << " in " << t->width();
    EXPECT_EQ(kvt::test::rotulosCortados(t.get()), QStringList());
}

// Each total of the report is the sum of its column as printed: gasoline's 100,001 litres at
// 5,50 are 550,0055 and ethanol's 100,5 at 3,99 are 400,995, printed 550,01 and 401,00, so the
// total reads 951,01 in the sales and the complementary columns; the fuel without a line (diesel,
// its coupon without readings of its own in the range) is in no column.
TEST_F(CupomComplementarCombustivel, EachTotalIsTheSumOfItsColumnAsPrinted)
{
    leitura(k15, 1, 1, "G", "100.001", "5.89");
    leitura(k15, 1, 2, "A", "100.5", "3.99");
    cupom(20, k15, 3, "D", "10.333", "63.96");
    db->ExecutaSQL(QStringLiteral("DELETE FROM Bomba WHERE Codigo = 3"));
    auto t = abre(k15, k15);
    aceitaImpressora();
    esperaPreview();
    d().key(Qt::Key_F9);
    ScreenDriver{t.get()};
    // The last six fields of a line: the coupon's, the sales' and the complementary quantity and value.
    auto campos = [](const QString& linha) {
        QStringList c = linha.split(u'|');
        c = c.mid(c.size() - 7, 6);
        QList<Currency> v;
        for (const QString& x : c) v << Currency::parseBR(x.trimmed()).value_or(Currency(-999999));
        return v;
    };
    QList<Currency> soma(6), total;
    int produtos = 0;
    for (const QString& l : QString::fromLatin1(roteiro).split(QStringLiteral("\r\n"))) {
        if (!l.startsWith(QStringLiteral("@Printer.Print |"))) continue;
        if (l.contains(QStringLiteral("TOTAL DO RELATORIO"))) {
            total = campos(l);
        } else if (l.contains(QStringLiteral("GASOLINA")) || l.contains(QStringLiteral("ETANOL"))) {
            ++produtos;
            const auto c = campos(l);
            for (int i = 0; i < 6; ++i) soma[i] += c[i];
        }
    }
    EXPECT_EQ(produtos, 2);
    ASSERT_EQ(total.size(), 6) << roteiro.toStdString();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(total[i], soma[i]) << "column " << i << "\n" << roteiro.toStdString();
    EXPECT_EQ(total[3], valorTexto("951.01"));
    EXPECT_EQ(total[5], valorTexto("951.01"));
}

}  // namespace

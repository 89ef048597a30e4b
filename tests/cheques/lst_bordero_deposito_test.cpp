// The deposit slips as the printer draws them: the custody slips numbered from the slip typed,
// each company's own count and amount in figures and in words cut at its box, copy 1 without the
// date line; the at-sight slip's two identical copies; the current company alone when the box is
// unchecked.

#include "cheques_fixture.h"
#include "deposito_fixture.h"

#include "cheques/lst_bordero_deposito.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "records/cConfiguracaoDepositoBancario.h"
#include "records/cEmpresa.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "shell/kvt_impressao.h"
#include "support/golden.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QLineEdit>
#include <vector>

namespace {

using kvt::print::PrintOperation;
using kvt::test::ScreenDriver;

class LstBordero : public kvt::test::ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        cConfiguracaoDepositoBancario geral;
        geral.Empresa = 0;
        geral.NomeBanco = QStringLiteral("BRADESCO");
        geral.RazaoSocialBanco = QStringLiteral("BANCO BRADESCO S.A.");
        geral.CgcBanco = QStringLiteral("CNPJ 60.746.948/0001-12");
        geral.CodigoAgencia = QStringLiteral("0345");
        geral.DigitoAgencia = QStringLiteral("7");
        geral.CidadeAgencia = QStringLiteral("GOIANIA");
        ASSERT_TRUE(geral.Incluir());
        cConfiguracaoDepositoBancario e;
        e.Empresa = 1;
        e.ContaCustodia = QStringLiteral("1234569");
        e.ContaAvista = QStringLiteral("7654321");
        ASSERT_TRUE(e.Incluir());
        cEmpresa emp;
        emp.Codigo = 1;
        emp.Nome = QStringLiteral("POSTO CENTRAL LTDA");
        ASSERT_TRUE(emp.Incluir());
    }
    // The run on the printer, to a PDF file; the texts drawn.
    QStringList imprime(ScreenDriver& d, const QString& campo)
    {
        respostas.aceitaImpressora();
        const QString pdf = QDir(kvt::paths::root()).filePath(QStringLiteral("bordero.pdf"));
        ui.expectFile(pdf);
        d.key(campo, Qt::Key_F6);
        QStringList textos;
        for (const PrintOperation& op : Printer().operations())
            if (op.kind == PrintOperation::Kind::Text) textos << op.text;
        return textos;
    }
    static int paginas()
    {
        int n = 1;
        for (const PrintOperation& op : Printer().operations()) n += op.kind == PrintOperation::Kind::NewPage;
        return n;
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(LstBordero, ElevenCompaniesTakeSlipsSevenToSeventeenEachWithItsOwnAmounts)
{
    for (int e = 1; e <= 11; ++e)
        kvt::test::IncluiCheque(e, QDate(2024, 6, 14), QDate(2024, 7, 14), QByteArray::number(e * 100).constData());
    kvt::test::IncluiCheque(3, QDate(2024, 6, 14), QDate(2024, 7, 14), "1234567.89");
    kvt::cheques::lst_bordero_deposito tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("txt_bordero"), QStringLiteral("7"));
    const QStringList textos = imprime(d, QStringLiteral("txt_bordero"));
    EXPECT_EQ(paginas(), 11);
    for (int n = 7; n <= 17; ++n) EXPECT_EQ(textos.count(QStringLiteral("0000%1").arg(n, 2, 10, QLatin1Char('0'))), 3) << n;
    // Company 3: two cheques, its own total; its amount in words cut at the box's edge.
    EXPECT_EQ(textos.count(QStringLiteral("1.234.867,89  ")), 3);
    EXPECT_EQ(textos.count(QStringLiteral("2  ")), 3);
    bool cortado = false;
    for (const QString& t : textos)
        if (t.startsWith(QStringLiteral("( Um Milhão"))) cortado = !t.endsWith(QStringLiteral("Centavos"));
    EXPECT_TRUE(cortado);
    EXPECT_EQ(textos.count(QStringLiteral(" )")), 33);
    // The signature date on copies 2 and 3 only.
    EXPECT_EQ(textos.count(QStringLiteral("/")), 2 * 2 * 11);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("bordero_custodia.txt"), Printer().operationLog().toUtf8()));
}

TEST_F(LstBordero, TheAtSightSlipHasTwoIdenticalCopiesAndTheBoxUncheckedTakesTheCurrentCompany)
{
    for (int e : {1, 2}) {
        cMovimentoChequeAvista a;
        a.Empresa = e;
        a.DataEmissao = QDate(2024, 6, 14);
        a.Periodo = QStringLiteral("1");
        a.TipoMovimento = QStringLiteral("1");
        a.Valor = *kvt::Currency::parse(QStringLiteral("250.5"));
        ASSERT_TRUE(a.Incluir());
    }
    kvt::cheques::lst_bordero_deposito_avista tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("chkTodasEmpresas"));
    const QStringList textos = imprime(d, QStringLiteral("msk_data_f"));
    EXPECT_EQ(paginas(), 1);
    EXPECT_EQ(textos.count(QStringLiteral("POSTO CENTRAL LTDA")), 2);
    EXPECT_EQ(textos.count(QStringLiteral("250,50  ")), 4);
    // Both copies draw the same, 8,65 cm apart.
    std::vector<std::pair<QString, double>> vias[2];
    for (const PrintOperation& op : Printer().operations()) {
        if (op.kind != PrintOperation::Kind::Text) continue;
        const int via = op.y < 9.65 ? 0 : 1;
        vias[via].emplace_back(op.text, op.y - via * 8.65);
    }
    ASSERT_EQ(vias[0].size(), vias[1].size());
    for (size_t i = 0; i < vias[0].size(); ++i) {
        EXPECT_EQ(vias[0][i].first, vias[1][i].first);
        EXPECT_NEAR(vias[0][i].second, vias[1][i].second, 1e-6);
    }
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("bordero_avista.txt"), Printer().operationLog().toUtf8()));
    // No word over another; the bank's name in its large face stops a clear millimetre short of
    // "COMPROVANTE" on both copies.
    const QString pdf = QDir(kvt::paths::root()).filePath(QStringLiteral("bordero.pdf"));
    EXPECT_EQ(kvt::test::SobreposicoesDoPdf(pdf), QStringList());
    std::vector<double> fimDoBanco, inicioDoComprovante;
    for (const kvt::test::PalavraPdf& w : kvt::test::PalavrasDoPdf(pdf)) {
        if (w.texto == u"BRADESCO") fimDoBanco.push_back(w.x2);
        if (w.texto == u"COMPROVANTE") inicioDoComprovante.push_back(w.x1);
    }
    ASSERT_EQ(fimDoBanco.size(), 2u);
    ASSERT_EQ(inicioDoComprovante.size(), 2u);
    constexpr double kMilimetro = 72 / 25.4;
    for (size_t via = 0; via < 2; ++via)
        EXPECT_LE(fimDoBanco[via] + kMilimetro, inicioDoComprovante[via]) << fimDoBanco[via] << " " << inicioDoComprovante[via];
}

}  // namespace

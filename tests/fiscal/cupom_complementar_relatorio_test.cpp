// The complementary-coupon comparison report's lines: figures wider than their fields, signed or
// not, on the fuel's and the shop's forms, keep every bar of the line in its column.

#include "fiscal/emissao_cupom_complementar_relatorio.h"
#include "platform/currency.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using kvt::Currency;
using kvt::fiscal::LinhaRelatorioComplementar;
using kvt::fiscal::ModeloRelatorioComplementar;
using kvt::fiscal::RelatorioCupomComplementar;

// Reads a dot as the decimal separator, so "217958.5" is 217958,50. The text must parse, because
// the result is dereferenced without a check.
Currency valor(const char* v) { return *Currency::parse(QString::fromLatin1(v)); }

class RelatorioComplementar : public kvt::test::KvtTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gCidadeEmpresa = QStringLiteral("CAMPINAS");
    }
    // Also runs when an ASSERT has left a test halfway, so the next test doesn't start with this
    // print file still open.
    void TearDown() override { FechaArquivoImpressao(); }

    // The product and total lines the script prints for one product.
    static QStringList linhas(const ModeloRelatorioComplementar& modelo, const LinhaRelatorioComplementar& l)
    {
        QString nome;
        {
            // The inner block ends the report's life before its file is opened for reading; the
            // name is declared outside because it is still needed then.
            RelatorioCupomComplementar r(modelo);
            r.produto(l);
            r.total();
            nome = r.roteiro().conclui();
        }
        QFile f(ArquivoImpressaoLocal(nome));
        // An unreadable file gives an empty list, which the caller's check for two lines turns
        // into a failure.
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList achadas;
        // Latin-1 gives one character per byte, so a position in the string is a printer column
        // once the script command in front is cut off.
        for (const QString& linha : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")))
            if (linha.contains(QStringLiteral("TESTE")) || linha.contains(QStringLiteral("TOTAL DO RELATORIO")))
                achadas << linha.mid(QStringLiteral("@Printer.Print ").size());
        return achadas;
    }
};

TEST_F(RelatorioComplementar, FiguresWiderThanTheirFieldsKeepTheBars)
{
    const QDate dia(2024, 6, 15);
    const ModeloRelatorioComplementar combustivel{
        RelatorioCupomComplementar::LinhaPeriodo(QStringLiteral("CUPOM COMPLEMENTAR DO PERIODO: "), 34, dia, dia, dia), 7,
        QStringLiteral("##,000"), QStringLiteral("##,##0.000")};
    const ModeloRelatorioComplementar loja{
        RelatorioCupomComplementar::LinhaPeriodo(QStringLiteral("CUPOM COMPLEMENTAR DE CONVENIENCIA DO PERIODO....: "), 54,
                                                 dia, dia, dia),
        6, QStringLiteral("#,000"), QStringLiteral("###,###,##0.00")};
    struct Caso {
        const char* nome;
        const ModeloRelatorioComplementar& modelo;
        const char* quantidadeCupom;
        const char* quantidadeVenda;
        const char* valorVenda;
        const char* complementar;   // as the product line shows it
    };
    // The complementary figure is sold minus coupons: 15030 - 2480 gives "12.550,000", exactly the
    // ten characters of its field. 0 - 217958,5 with its thousands point would be "-217.958,50",
    // eleven characters, so the point is dropped. The wide litres likewise lose their points and
    // third decimal: "1234567,89".
    const Caso casos[] = {
        // Coupons far above the shop's sales: the shop's quantity is signed and wide.
        {"shop, signed", loja, "217958.5", "0", "176.99", "176,99|-217958,50|"},
        {"fuel, signed", combustivel, "217958.5", "0", "176.99", "176,99|-217958,50|"},
        {"fuel, wide litres", combustivel, "0", "1234567.891", "7271604.88", "|1234567,89|   7.271.604,88|1234567,89|"},
        {"fuel, as it fits", combustivel, "2480", "15030", "90224.50", "90.224,50|12.550,000|"},
    };
    // Columns count from 1. The space between two bars is the field's width: 110 to 121 leaves ten
    // characters for the complementary quantity, 94 to 110 leaves fifteen for the value.
    const int barras[] = {1, 8, 52, 56, 67, 83, 94, 110, 121, 137};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LinhaRelatorioComplementar l;
        l.codigo = 1;
        l.nome = QStringLiteral("TESTE");
        l.unidade = QStringLiteral("LT");
        l.quantidadeCupom = valor(c.quantidadeCupom);
        l.quantidadeVenda = valor(c.quantidadeVenda);
        l.valorVenda = valor(c.valorVenda);
        // Goes negative when the coupons exceed the sales, which is how the signed cases arise.
        l.quantidadeComplementar = l.quantidadeVenda - l.quantidadeCupom;
        const QStringList impressas = linhas(c.modelo, l);
        ASSERT_EQ(impressas.size(), 2);
        EXPECT_TRUE(impressas[0].contains(QString::fromLatin1(c.complementar))) << impressas[0].toStdString();
        for (const QString& linha : impressas) {
            // Must stop the test on failure, since the loop below indexes up to the last column,
            // 137.
            ASSERT_EQ(linha.size(), 137) << linha.toStdString();
            for (int b : barras) {
                // The total line joins the first four fields.
                if (linha.contains(QStringLiteral("TOTAL")) && (b == 8 || b == 52)) continue;
                EXPECT_EQ(linha[b - 1], u'|') << b << ": " << linha.toStdString();
            }
        }
    }
}

}  // namespace

// The printed pages of the reports, from the program's start on the demo installation: each report
// is chosen from the Relatórios menu, filled as the clerk does and printed (F6, the focus still in
// its last field) on the PDF printer; its pages, read back from the PDF, are compared with a golden
// file, and no word of a page may stand over another. KAVETRA_PDF_PAGINAS=<folder> keeps the PDFs
// there, to be looked at.

#include "instalacao_demo.h"
#include "shell/menu_personalizado.h"
#include "support/golden.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"
#include "support/scripted_ui.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <vector>

using namespace kvt::test;

namespace {

// What the clerk does on the report screen before F6.
struct Passo {
    enum Tipo { Troca, Escolhe, Marca } tipo;
    const char* campo;
    const char* texto = "";
};

struct RelatorioPdf {
    const char* menu;    // the item of the Relatórios menu
    const char* tela;    // the screen it opens
    std::vector<Passo> passos;
    enum Impressao {
        Direta,     // straight to the program's printer
        Escolha,    // the printer choice (kept as it stands)
        Roteiro,    // the printer choice, then the preview of the script, which prints it
    } impressao;
    const char* golden;
};

void PrintTo(const RelatorioPdf& r, std::ostream* os) { *os << r.tela; }

const RelatorioPdf kRelatorios[] = {
    {"Recibo de Funcionário", "emissao_recibo",
     {{Passo::Troca, "txt_valor", "1234,56"},
      {Passo::Escolhe, "dtcboFuncionario", "JOAO BATISTA MOREIRA"},
      {Passo::Troca, "txt_proveniente", "ADIANTAMENTO DE SALARIO"}},
     RelatorioPdf::Escolha, "recibo_funcionario"},
    {"Contas à Pagar Especial", "lst_contas_pagar2", {}, RelatorioPdf::Escolha, "contas_pagar_especial"},
    {"Contas à Pagar Especial (Epson)", "lst_contas_pagar_especial", {}, RelatorioPdf::Roteiro, "contas_pagar_especial_epson"},
};

class RelatoriosPdf : public ProgramaAbertoTest, public ::testing::WithParamInterface<RelatorioPdf> {};

TEST_P(RelatoriosPdf, PagesMatchTheirGoldenAndNoWordOverprintsAnother)
{
    const RelatorioPdf& r = GetParam();
    entra(QStringLiteral("DESENVOLVIMENTO"), QStringLiteral("1111"));
    ScreenDriver dw(janela.get());
    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QString::fromUtf8(r.menu)));
    QWidget* tela = aberta(QString::fromUtf8(r.tela));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    for (const Passo& p : r.passos) {
        const QString campo = QString::fromLatin1(p.campo), texto = QString::fromUtf8(p.texto);
        switch (p.tipo) {
        case Passo::Troca: d.replace(campo, texto); break;
        case Passo::Escolhe: d.choose(campo, texto); break;
        case Passo::Marca: d.click(campo); break;
        }
    }
    RespostasRelatorio respostas(ui);
    if (r.impressao != RelatorioPdf::Direta) respostas.aceitaImpressora();
    if (r.impressao == RelatorioPdf::Roteiro) respostas.esperaPreview();
    const QString pdf = root.path() + QStringLiteral("/") + QString::fromLatin1(r.golden) + QStringLiteral(".pdf");
    ui.expectFile(pdf);
    d.key(Qt::Key_F6);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << ui.lastMessage().toStdString();
    EXPECT_TRUE(matchesGolden(QStringLiteral("paginas/") + QString::fromLatin1(r.golden) + QStringLiteral(".txt"),
                              PaginasDoPdf(pdf).toUtf8()));
    const QStringList sobre = SobreposicoesDoPdf(pdf);
    EXPECT_TRUE(sobre.isEmpty()) << sobre.join(u'\n').toStdString();
    if (qEnvironmentVariableIsSet("KAVETRA_PDF_PAGINAS"))
        QFile::copy(pdf, qEnvironmentVariable("KAVETRA_PDF_PAGINAS") + u'/' + QFileInfo(pdf).fileName());
}

INSTANTIATE_TEST_SUITE_P(Relatorios, RelatoriosPdf, ::testing::ValuesIn(kRelatorios),
                         [](const auto& info) { return std::string(info.param.golden); });

}  // namespace

// The trade bills as the manager runs them from the program's start on the demo installation: a
// bill of a fleet customer's notes saved from the Movimentação menu, then paid short on the
// settlement screen, its remainder left as a new bill, and the payment reversed; a free-form bill
// drawn on the PDF printer; a line added to the credit-sale forecast sheet.

#include "instalacao_demo.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "receivables/baixa_duplicata_receber.h"
#include "receivables/lst_impressao_duplicata.h"
#include "receivables/movimento_duplicata_receber.h"
#include "receivables/movimento_previsao_venda_prazo.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cDuplicataReceber.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Follows trade bills from creation to payment and reversal, and also prints a free-form bill and
// extends a forecast sheet. Each test logs in, builds the main window, opens a screen through item
// and aberta, then drives it by keys and field names. In the long test the document number joins
// the steps: the bill saved on the entry screen is found on the settlement screen, its remainder
// gets the next number, and the reversal must undo both. Results are read back through the record
// classes or by SQL, not only from the screen.
class DuplicatasPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        // The main window is released before the program is reset, and the other windows are
        // hidden so that aberta, which looks only at visible ones, cannot pick up a screen from an
        // earlier test.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    QAction* item(const std::vector<QAction*>& itens, const QString& texto)
    {
        // Compares the text without its accelerator mark. When nothing matches, a failure is
        // recorded and null returned, naming the text that was looked for.
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "no menu item " << texto.toStdString();
        return nullptr;
    }
    // Gives null both when no visible window has the name and when the window is of another class.
    // No failure is recorded here, so each caller asserts on the result.
    template <class T> T* aberta(const char* nome)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(nome)) return qobject_cast<T*>(w);
        return nullptr;
    }
    int conta(const char* tabela)
    {
        // A table name cannot be a bound parameter, so it is joined to the SQL text; the callers
        // pass fixed literals.
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)).toInt();
    }
};

TEST_F(DuplicatasPrograma, TheManagerBillsANotesPeriodPaysItShortAndReversesThePayment)
{
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver principal(janela.get());
    // Taken before any bill is saved, so that a lower count afterwards shows that notes left the
    // open table.
    const int notas = conta("Movimento_Nota_Abastecimento");

    principal.menu(janela->mnu_movimentacao,
                   item(janela->mnu_movimentacao_item, QStringLiteral("Movimento das Duplicatas à Receber")));
    auto* entrada = aberta<kvt::receivables::movimento_duplicata_receber>("movimento_duplicata_receber");
    ASSERT_TRUE(entrada);
    ScreenDriver e(entrada);
    e.key(Qt::Key_F2);
    // The number proposed by the screen is kept, because every later lookup of this bill, on both
    // screens and in the records, uses it.
    const int documento = entrada->txt_numero_documento->text().toInt();
    EXPECT_GT(documento, 3) << "past the demo's open and settled bills";
    e.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
    e.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024"));
    e.replace(QStringLiteral("msk_data_periodo_inicial"), QStringLiteral("01062024"));
    e.replace(QStringLiteral("msk_data_periodo_final"), QStringLiteral("15062024"));
    e.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("30062024"));
    // Moving into the amount makes the screen fill it from the customer's notes, so the customer
    // and both period dates must be entered before this step. Nothing is typed into the field
    // itself.
    e.focus(QStringLiteral("txt_valor_vencimento"));
    const QString valor = entrada->txt_valor_vencimento->text();
    EXPECT_NE(valor, QStringLiteral("0,00")) << "the customer's open notes of the period";
    e.key(Qt::Key_F11);
    cDuplicataReceber dup;
    // The record loaded here is also the source of the full amount used to check the remainder
    // further down.
    ASSERT_TRUE(dup.LocalizarCodigo(1, documento));
    EXPECT_LT(conta("Movimento_Nota_Abastecimento"), notas) << "its notes settled under it";
    EXPECT_FALSE(entrada->cmd_imprimir->isEnabled()) << "a fleet customer without bank slips";
    e.click(QStringLiteral("cmd_sair"));

    principal.menu(janela->mnu_movimentacao,
                   item(janela->mnu_movimentacao_item, QStringLiteral("Baixa de Duplicatas à Receber")));
    auto* baixa = aberta<kvt::receivables::baixa_duplicata_receber>("baixa_duplicata_receber");
    ASSERT_TRUE(baixa);
    ScreenDriver b(baixa);
    b.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
    b.key(Qt::Key_Return);
    // The line clicked next is the first one, so it must be the bill just saved and not another of
    // the same customer.
    ASSERT_EQ(baixa->MSFlexGrid->item(0, 0)->text(), QString::number(documento));
    b.click(QStringLiteral("MSFlexGrid"), 0, 0);
    b.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("30062024"));
    b.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    // Paying 100 in cash leaves the rest open: a bill of 850,00 would show 750,00 in the remainder
    // once the focus moves on.
    b.replace(QStringLiteral("txt_valor_pago_dinheiro"), QStringLiteral("100"));
    b.focus(QStringLiteral("txtValorRestante"));
    EXPECT_EQ(baixa->txtValorRestante->text(), Format(dup.ValorVencimento - kvt::Currency(100), QStringLiteral("###,###,##0.00")));
    b.enter();
    // A remainder above zero needs a due date, so Enter goes to that field. The proposed date is
    // left as it is and is checked after saving.
    EXPECT_EQ(b.focusedName(), QStringLiteral("mskDataVencimentoRestante"));
    b.key(Qt::Key_F11);
    cBaixaDuplicataReceber paga;
    // The paid bill is now found among the settled ones under its old number.
    ASSERT_TRUE(paga.LocalizarCodigo(1, documento));
    EXPECT_GT(paga.NumeroMovimentoBaixa, 0) << "posted to the cash book";
    // The screen does not tell the remainder's number, so it is taken as the one before the next
    // free number: if 6 is next, the remainder is 5. This holds only while no other bill is
    // created in between.
    const int restante = cDuplicataReceber().BuscaProximoNumeroDocumento(1) - 1;
    cDuplicataReceber resto;
    ASSERT_TRUE(resto.LocalizarCodigo(1, restante));
    // The payment was dated 30 June, so the new bill falls due on the day after it.
    EXPECT_EQ(resto.DataVencimento, QDate(2024, 7, 1));

    ui.expectMessage(QStringLiteral("Deseja realmente extornar esta duplicata?"), kvt::ui::vbYes);
    b.click(QStringLiteral("cmd_extornar"));
    EXPECT_TRUE(dup.LocalizarCodigo(1, documento)) << "back open in full";
    // The lookup must now fail: keeping the remainder beside the restored bill would charge the
    // customer for the same 100-short amount twice.
    EXPECT_FALSE(resto.LocalizarCodigo(1, restante)) << "the open remainder goes with it: one bill for one debt";
    b.click(QStringLiteral("cmd_sair"));
}

TEST_F(DuplicatasPrograma, AFreeFormBillIsDrawnWithItsPictureOnThePdfPrinter)
{
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver principal(janela.get());
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Impressão de Duplicatas")));
    auto* tela = aberta<kvt::receivables::lst_impressao_duplicata>("lst_impressao_duplicata");
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    // Field names and the text typed into them, in the order they are filled. The invoice number
    // comes last, so the Enter after the loop leaves that field.
    const std::pair<const char*, const char*> campos[] = {
        {"txtRazaoSocial", "TRANSPORTADORA RIO VERDE LTDA"}, {"txtEndereco", "RODOVIA BR 060, KM 12"},
        {"txtCidade", "RIO VERDE"}, {"txtUF", "GO"}, {"txtCep", "75900-000"}, {"txtTelefone", "6436210000"},
        {"mskDataVencimento", "15/07/2024"}, {"txtValorFatura", "850"}, {"txtNumeroFatura", "77"}};
    for (const auto& [campo, valor] : campos) d.replace(QString::fromLatin1(campo), QString::fromUtf8(valor));
    d.enter();
    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("duplicata.pdf"));
    // A temporary object is enough because the answer stays queued on ui after it is gone.
    RespostasRelatorio(ui).aceitaImpressora();
    ui.expectFile(pdf);
    d.key(Qt::Key_F6);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The process must have ended before its output is read, and also before the same object is
    // started again for the second tool.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* esperado : {"TRANSPORTADORA RIO VERDE LTDA", "850,00", "15/07/2024", "DUPLICATA DE VENDA MERCANTIL"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The tool's listing opens with two heading lines, followed by one line for each image, so 3
    // lines mean exactly one picture.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), 3) << "the issuer's picture";
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(DuplicatasPrograma, ALineIsAddedToTheForecastSheetOnShow)
{
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_movimentacao,
                   item(janela->mnu_movimentacao_item, QStringLiteral("Previsão de Venda à Prazo")));
    auto* tela = aberta<kvt::receivables::movimento_previsao_venda_prazo>("movimento_previsao_venda_prazo");
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    auto* grade = tela->fgd_composicao_caixa;
    // The grid ends in an empty spare row. With 5 rows there are 4 lines: index 3 is the last
    // filled one and index 4, equal to linhas, is where the new line goes.
    const int linhas = grade->rowCount() - 1;
    ASSERT_GT(linhas, 0) << "the demo's last sheet on show";
    const QDate data = LeData(tela->msk_data->text());
    // Turns the grid's text into an amount by dropping the thousands points and making the comma a
    // decimal point: 1.234,56 is parsed as 1234.56. The result is dereferenced by the callers, so
    // the cell must hold a valid number.
    const auto saldo = [&](int r) { return kvt::Currency::parse(grade->item(r, 5)->text().remove(u'.').replace(u',', u'.')); };
    // The balance of the last filled line is read before editing, since the new line has to
    // continue from it.
    const kvt::Currency antes = *saldo(linhas - 1);
    d.key(Qt::Key_F3);
    grade->setCurrentCell(linhas, 0);
    // Typed cell by cell, with Enter moving on. 2330 is stored as 23:30, and 100 less 40 raises
    // the balance by 60, so a sheet ending at 500,00 would go on to 560,00.
    for (const char* t : {"2330", "100", "0", "0", "40"}) d.typeHere(QString::fromLatin1(t)).enter();
    EXPECT_EQ(*saldo(linhas), antes + kvt::Currency(60)) << "the balance runs on";
    d.key(Qt::Key_F11);
    EXPECT_EQ(tela->estado(), kvt::receivables::movimento_previsao_venda_prazo::Estado::Navegando);
    // The day's rows must number the old lines plus one: the save neither loses nor doubles the
    // lines that were already there.
    EXPECT_EQ(gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Previsao_Venda_Prazo WHERE Empresa = ? AND Data = ?"),
                                   {1, data})
                  .toInt(),
              linhas + 1);
    // The date and the hour pick out the new line, showing that the running balance was stored as
    // well as displayed.
    EXPECT_EQ(gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT Saldo FROM Previsao_Venda_Prazo WHERE Empresa = ? AND Data = ? AND Hora = ?"),
                                   {1, data, QTime(23, 30)})
                  .toCurrency(),
              antes + kvt::Currency(60));
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace

// The trade bills as the manager runs them from the program's start on the demo installation: a
// bill of a fleet customer's notes saved from the Movimentação menu, then paid short on the
// settlement screen, its remainder left as a new bill, and the payment reversed.

#include "instalacao_demo.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/baixa_duplicata_receber.h"
#include "receivables/movimento_duplicata_receber.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cDuplicataReceber.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

class DuplicatasPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    QAction* item(const std::vector<QAction*>& itens, const QString& texto)
    {
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "no menu item " << texto.toStdString();
        return nullptr;
    }
    template <class T> T* aberta(const char* nome)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(nome)) return qobject_cast<T*>(w);
        return nullptr;
    }
    int conta(const char* tabela)
    {
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)).toInt();
    }
};

TEST_F(DuplicatasPrograma, TheManagerBillsANotesPeriodPaysItShortAndReversesThePayment)
{
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver principal(janela.get());
    const int notas = conta("Movimento_Nota_Abastecimento");

    principal.menu(janela->mnu_movimentacao,
                   item(janela->mnu_movimentacao_item, QStringLiteral("Movimento das Duplicatas à Receber")));
    auto* entrada = aberta<kvt::receivables::movimento_duplicata_receber>("movimento_duplicata_receber");
    ASSERT_TRUE(entrada);
    ScreenDriver e(entrada);
    e.key(Qt::Key_F2);
    const int documento = entrada->txt_numero_documento->text().toInt();
    EXPECT_GT(documento, 3) << "past the demo's open and settled bills";
    e.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
    e.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024"));
    e.replace(QStringLiteral("msk_data_periodo_inicial"), QStringLiteral("01062024"));
    e.replace(QStringLiteral("msk_data_periodo_final"), QStringLiteral("15062024"));
    e.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("30062024"));
    e.focus(QStringLiteral("txt_valor_vencimento"));
    const QString valor = entrada->txt_valor_vencimento->text();
    EXPECT_NE(valor, QStringLiteral("0,00")) << "the customer's open notes of the period";
    e.key(Qt::Key_F11);
    cDuplicataReceber dup;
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
    ASSERT_EQ(baixa->MSFlexGrid->item(0, 0)->text(), QString::number(documento));
    b.click(QStringLiteral("MSFlexGrid"), 0, 0);
    b.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("30062024"));
    b.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    b.replace(QStringLiteral("txt_valor_pago_dinheiro"), QStringLiteral("100"));
    b.focus(QStringLiteral("txtValorRestante"));
    EXPECT_EQ(baixa->txtValorRestante->text(), Format(dup.ValorVencimento - kvt::Currency(100), QStringLiteral("###,###,##0.00")));
    b.enter();
    EXPECT_EQ(b.focusedName(), QStringLiteral("mskDataVencimentoRestante"));
    b.key(Qt::Key_F11);
    cBaixaDuplicataReceber paga;
    ASSERT_TRUE(paga.LocalizarCodigo(1, documento));
    EXPECT_GT(paga.NumeroMovimentoBaixa, 0) << "posted to the cash book";
    const int restante = cDuplicataReceber().BuscaProximoNumeroDocumento(1) - 1;
    cDuplicataReceber resto;
    ASSERT_TRUE(resto.LocalizarCodigo(1, restante));
    EXPECT_EQ(resto.DataVencimento, QDate(2024, 7, 1));

    ui.expectMessage(QStringLiteral("Deseja realmente extornar esta duplicata?"), kvt::ui::vbYes);
    b.click(QStringLiteral("cmd_extornar"));
    EXPECT_TRUE(dup.LocalizarCodigo(1, documento)) << "back open in full";
    EXPECT_TRUE(resto.LocalizarCodigo(1, restante)) << "the remainder stays";
    b.click(QStringLiteral("cmd_sair"));
}

}  // namespace

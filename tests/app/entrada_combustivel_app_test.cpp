// The office clerk enters a fuel delivery from the Movimentação menu of the demo installation and
// prints the month's list of that fuel from the Relatórios menu, from the program's start.

#include "fuel/lst_entrada_combustivel.h"
#include "fuel/mov_entrada_combustiveis.h"
#include "fuel/notas_combustivel.h"
#include "platform/db/conexao.h"
#include "platform/printer.h"
#include "records/cCombustivel.h"
#include "records/cEntradaCombustivel.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "instalacao_demo.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;
namespace ui = kvt::ui;

namespace {

// Runs one whole working path through the real windows: the fixture copies the demo into a
// temporary root and fixes the day at 15 June 2024, and the test logs in, enters a delivery and
// prints the list. Every step goes through the menu window in janela, so it must be built after
// the login answers are given and before any screen is looked up. The saved record and the fuel's
// stock are read back from the database, and the report is checked by the text it sends to the
// preview.
class EntradaCombustivelPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    RespostasRelatorio relatorio{ui};
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        // Windows are hidden first because aberta picks them by visibility and name, so one left
        // showing could be taken for a later test's screen. The menu goes before the program's
        // state is reset.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    QAction* item(const std::vector<QAction*>& itens, const QString& texto)
    {
        // QAction::text returns a copy, so taking out the mnemonic mark changes only the compared
        // text and the menu keeps its shortcut.
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "no menu item " << texto.toStdString();
        return nullptr;
    }
    template <class T>
    T* aberta(const QString& nome)
    {
        // A window of the right name but another class gives null without a failure recorded here,
        // so callers assert the result.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nome) return qobject_cast<T*>(w);
        ADD_FAILURE() << nome.toStdString() << " is not open";
        return nullptr;
    }
};

TEST_F(EntradaCombustivelPrograma, TheClerkEntersADeliveryAndPrintsTheMonthsList)
{
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("DIGITACAO"), QStringLiteral("5555"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver dw(janela.get());
    cCombustivel gasolina;
    ASSERT_TRUE(gasolina.LocalizarCodigo(1, QStringLiteral("G ")));
    // Kept as the starting point, so the check after saving does not depend on how much fuel the
    // demo holds.
    const kvt::Currency estoque = gasolina.Quantidade;

    dw.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Entrada de Combustíveis")));
    auto* tela = aberta<kvt::fuel::mov_entrada_combustiveis>(QStringLiteral("mov_entrada_combustiveis"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_FALSE(tela->txt_nota->text().isEmpty()) << "the demo's last delivery is shown";
    d.key(Qt::Key_F2);
    d.replace(QStringLiteral("txtDataEmissao"), QStringLiteral("14062024")).enter().enter().enter();
    // typeHere names no field: the text goes where the focus is, so the number of enters before it
    // decides which field is filled.
    d.typeHere(QStringLiteral("1")).enter();
    // The pieces make 2 + 4 + 14 + 14 + 9 = 43 digits, and the computed check digit is the 44th.
    // 2406 agrees with the issue date typed above and 7777 with the note number typed below.
    const QString chave = QStringLiteral("52") + QStringLiteral("2406") + QStringLiteral("77888999000181") +
                          QStringLiteral("55001000007777") + QStringLiteral("112345678");
    d.replace(QStringLiteral("txtChaveAcesso"), chave + QString::number(kvt::fuel::DigitoChaveAcesso(chave))).enter();
    d.choose(QStringLiteral("cboFormaPagamento"), QStringLiteral("0-À Vista")).enter();
    d.choose(QStringLiteral("dtcbo_fornecedor"), QStringLiteral("DISTRIBUIDORA KAVETRA DE PETROLEO")).enter();
    d.replace(QStringLiteral("txt_nota"), QStringLiteral("7777")).enter().enter();
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA")).enter().enter().enter();
    d.typeHere(QStringLiteral("6000"));
    d.key(Qt::Key_F11);
    cEntradaCombustivel e;
    // The fuel code is two characters wide, so gasoline is G and a blank, here as in the combo's
    // text.
    ASSERT_TRUE(e.LocalizarNota(1, QDate(2024, 6, 14), QStringLiteral("G "), QStringLiteral("7777"), 1));
    EXPECT_EQ(e.CFOP, QStringLiteral("1652")) << "a supplier of the station's own state";
    // Located again because the object still holds the quantity read before the delivery.
    ASSERT_TRUE(gasolina.LocalizarCodigo(1, QStringLiteral("G ")));
    EXPECT_EQ(gasolina.Quantidade, estoque + kvt::Currency(6000));
    d.click(QStringLiteral("cmd_sair"));

    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Entrada de Combustíveis")));
    auto* lista = aberta<kvt::fuel::lst_entrada_combustivel>(QStringLiteral("lst_entrada_combustivel"));
    ASSERT_TRUE(lista);
    ScreenDriver l(lista);
    l.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024")).enter();
    l.replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024")).enter();
    l.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA")).enter();
    // Both answers are prepared before F9, since the report asks for them while that key is being
    // handled.
    relatorio.aceitaImpressora();
    relatorio.esperaPreview();
    l.key(Qt::Key_F9);
    ScreenDriver{lista};
    EXPECT_EQ(relatorio.titulo, QStringLiteral("Relação de Entrada de Combustível"));
    // Latin-1 is enough here, as the texts searched below are plain digits and punctuation.
    const QString texto = QString::fromLatin1(relatorio.roteiro);
    EXPECT_TRUE(texto.contains(QStringLiteral("14/06/2024 7777"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("6.000,0")));
    l.click(QStringLiteral("cmd_sair"));
}

}  // namespace

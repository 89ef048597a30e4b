// An amount box holding a text that is no amount ("12,3,5"), or a quantity box holding none, on each
// data-entry and print screen of the demo's menus that has one and a key of its own (or a button's
// accelerator), from the program's start: the screen's key
// pressed with the focus still in the box saves and prints nothing, the box's message is told
// once, and the box keeps the focus with its text selected, so the next typing replaces it.

#include "instalacao_demo.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/caixa_recusada.h"
#include "support/screen_driver.h"

#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

using ValoresRecusadosPrograma = ProgramaDemoJanelaTest;

// The rows of the tables a refused save or print would have written.
int linhas(const char* sql) { return gConexao->ExecutaEscalar(QString::fromUtf8(sql)).toInt(); }

TEST_F(ValoresRecusadosPrograma, ARefusedAmountIsNeverSavedNorPrintedAndToldOnce)
{
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver dw(janela.get());
    DefineImpressoraAtual(kvt::print::pdfDeviceName());

    struct Caso {
        bool relatorio;       // in the Relatórios menu, else Movimentação
        const char* item;
        const char* tela;
        const char* caixa;
        std::function<void(ScreenDriver&)> prepara;   // the fields before the amount
        Qt::Key tecla;
        const char* mensagem;
        const char* escritos;   // what a save or a print would have written
        Qt::KeyboardModifiers modificadores = Qt::NoModifier;   // with the key (Alt for an accelerator)
        const char* texto = "12,3,5";                           // what the box refuses
    };
    const char* auditoriaImpressao =
        "SELECT COUNT(*) FROM Auditoria WHERE Operacao = 7 AND [Nome Interno do Programa] IN "
        "('emissao_grps', 'emissao_rpa', 'emissao_cesta_basica', 'emissao_recibo', 'emissao_vale_transporte')";
    const auto novo = [](ScreenDriver& d) { d.key(Qt::Key_F2); };
    const Caso casos[] = {
        {false, "Cheques Pré-Datados", "movimento_cheque", "txtValor",
         [](ScreenDriver& d) {
             d.key(Qt::Key_F2);
             d.replace(QStringLiteral("txt_conta"), QStringLiteral("777777"));   // no drawer known
             d.replace(QStringLiteral("txt_cheque"), QStringLiteral("000999"));
         },
         Qt::Key_F11, "Informe o valor do cheque.",
         "SELECT (SELECT COUNT(*) FROM Movimento_Cheque) + (SELECT COUNT(*) FROM MovimentoCaixaPista)"},
        {false, "Cheques à Vista", "movimento_cheque_avista", "msk_valor", [](ScreenDriver& d) { d.key(Qt::Key_F2); },
         Qt::Key_F11, "Informe o valor do cheque.", "SELECT COUNT(*) FROM Movimento_Cheque_Avista"},
        {false, "Aferição/Devolução/Transferência", "movimento_afericao", "txt_valor_total",
         [](ScreenDriver& d) {
             d.click(QStringLiteral("cmd_novo")).replace(QStringLiteral("txtData"), QStringLiteral("15062024"));
             d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
             d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("2 - GASOLINA ADITIVADA"));
             d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("20")).enter();
         },
         Qt::Key_F11, "Informe o valor total.",
         "SELECT (SELECT COUNT(*) FROM Movimento_Afericao) + (SELECT COUNT(*) FROM MovimentoCaixaPista)"},
        {false, "Baixa de Notas de Abastecimento", "baixa_nota_abastecimento", "txt_valor_baixado",
         [](ScreenDriver& d) {
             d.type(QStringLiteral("txt_cliente"), QStringLiteral("1")).enter();
             d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
         },
         Qt::Key_F11, "Informe o valor baixado.",
         "SELECT (SELECT COUNT(*) FROM Baixa_Nota_Abastecimento) + (SELECT COUNT(*) FROM Movimento_Caixa)"},
        {false, "Cheques em Cobrança", "movimento_cheque_cobranca", "msk_valor",
         [](ScreenDriver& d) {
             d.key(Qt::Key_F2);
             for (const char* campo : {"txt_banco", "txt_agencia", "txt_conta"})
                 d.replace(QString::fromLatin1(campo), QStringLiteral("1"));
             d.replace(QStringLiteral("txt_cheque"), QStringLiteral("000999"));
         },
         Qt::Key_F11, "Informe o valor do cheque.", "SELECT COUNT(*) FROM Cheque_Cobranca"},
        {false, "Emissão de Cheques", "frm_emissao_cheques_folhas", "txt_valor",
         [](ScreenDriver& d) { d.click(QStringLiteral("cmd_novo")); }, Qt::Key_O, "Informe o valor do cheque.",
         "SELECT COUNT(*) FROM Cheque_Folha", Qt::AltModifier},
        {false, "Contas à Pagar", "mov_contas_pagar", "txt_valor", novo, Qt::Key_F11, "Informe o valor do vencimento.",
         "SELECT (SELECT COUNT(*) FROM Contas_Pagar) + (SELECT COUNT(*) FROM Movimento_Caixa)"},
        {false, "Falta de Caixa", "movimento_falta_caixa", "txtValor", novo, Qt::Key_F11, "Informe o valor.",
         "SELECT COUNT(*) FROM Movimento_Falta_Caixa"},
        // These boxes take only keys of an amount ("12,3,5" cannot be typed): a lone comma is refused.
        {false, "Despesas do Caixa", "movimento_despesa_caixa", "txt_valor", novo, Qt::Key_F11,
         "Informe o valor do vencimento.", "SELECT COUNT(*) FROM Movimento_Despesa_Caixa", Qt::NoModifier, ","},
        {false, "Vales do Caixa", "movimento_vale_caixa", "txt_valor", novo, Qt::Key_F11, "Informe o valor do vale.",
         "SELECT COUNT(*) FROM Movimento_Vale_Caixa", Qt::NoModifier, ","},
        {false, "Movimento das Duplicatas à Receber", "movimento_duplicata_receber", "txt_valor_vencimento", novo,
         Qt::Key_F11, "Informe o valor do vencimento.", "SELECT COUNT(*) FROM Duplicata_Receber"},
        {true, "GPS", "emissao_grps", "txt_valor", nullptr, Qt::Key_F6, "Informe o valor.", auditoriaImpressao},
        {true, "R.P.A.", "emissao_rpa", "txt_valor", nullptr, Qt::Key_F6, "Informe o valor.", auditoriaImpressao},
        {true, "Recibo de Cesta Básica", "emissao_cesta_basica", "txt_valor", nullptr, Qt::Key_F6, "Informe o valor.",
         auditoriaImpressao},
        {true, "Recibo de Funcionário", "emissao_recibo", "txt_valor", nullptr, Qt::Key_F6, "Informe o valor.",
         auditoriaImpressao},
        {true, "Recibo de Vale Transporte", "emissao_vale_transporte", "txt_quantidade",
         [](ScreenDriver& d) {
             d.choose(QStringLiteral("dbcbo_funcionario"), QStringLiteral("JOAO BATISTA MOREIRA")).enter();
         },
         Qt::Key_F6, "Informe a quantidade de vale.", auditoriaImpressao, Qt::NoModifier, "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tela);
        QMenu* menu = c.relatorio ? janela->mnu_relatorio : janela->mnu_movimentacao;
        const auto& itens = c.relatorio ? janela->mnu_relatorio_item : janela->mnu_movimentacao_item;
        QAction* item = nullptr;
        for (QAction* a : itens)
            if (a->text().remove(u'&') == QString::fromUtf8(c.item)) item = a;
        ASSERT_TRUE(item) << c.item;
        dw.menu(menu, item);
        QPointer<QWidget> tela = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(c.tela)) tela = w;
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        if (c.prepara) c.prepara(d);
        const int escritos = linhas(c.escritos);
        const QString impresso = Printer().operationLog();
        RecusaNaCaixa(d, ui, QString::fromLatin1(c.caixa), c.tecla, QString::fromUtf8(c.mensagem),
                      QString::fromLatin1(c.texto), c.modificadores);
        EXPECT_EQ(linhas(c.escritos), escritos);
        EXPECT_EQ(Printer().operationLog(), impresso);

        // Out of the screen: the box emptied, the entry cancelled.
        d.replace(QString::fromLatin1(c.caixa), QString());
        if (auto* cancelar = tela->findChild<QPushButton*>(QStringLiteral("cmd_cancelar"));
            cancelar && cancelar->isVisible() && cancelar->isEnabled())
            d.click(QStringLiteral("cmd_cancelar"));
        d.click(QStringLiteral("cmd_sair"));
        EXPECT_TRUE(!tela || !tela->isVisible());
    }
}

}  // namespace

// The pump movement as a station's staff run it from the program's start on the demo
// installation: the manager types the next reading of the week through the Movimentação menu, the
// lookup of the Consultas menu lists it, and the user "L.M.C." carries the cash set into the LMC
// set with its periods joined; the tanks are measured by dipstick and the current totalizers typed;
// the forecourt cash program's stand-in asks for a calibration of its shift, for the totalizers
// read from the pump controller and for the day's due readings; the typed-items till asks for the
// due readings at their moment, and the road station's till closing takes its typed totalizers.

#include "app/telas.h"
#include "demo/demo_data.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/timer.h"
#include "pumps/grafico_venda_combustivel.h"
#include "pumps/movimento_afericao.h"
#include "pumps/movimento_bomba.h"
#include "pumps/movimento_medicao_combustivel.h"
#include "records/cCombustivel.h"
#include "shell/frm_preview.h"
#include "platform/profile.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"
#include "instalacao_demo.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;
namespace ui = kvt::ui;

namespace {

class Bombas : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override
    {
        InstalacaoDemo::copiaPara(root.path());
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }

    // The program started (opening screen, connection) and the user logged in.
    std::unique_ptr<ScreenDriver> entra(const QString& usuario, const QString& senha)
    {
        InstalacaoDemo::esperaInicio(ui, usuario, senha);
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        auto d = std::make_unique<ScreenDriver>(janela.get());
        EXPECT_EQ(gNomeUsuario, usuario);
        return d;
    }
    void pedeDaPista(ScreenDriver& dw, QProcess& kvtNet, const QString& programa, const QString& dados)
    {
        InstalacaoDemo::pedeDaPista(*janela, dw, kvtNet, programa, dados);
    }
    static void confereFim(QProcess& kvtNet) { InstalacaoDemo::confereFimDaPista(kvtNet); }
    // The clerk answers "No" to printing the fuel sales summary and reads it in the preview.
    void esperaResumo()
    {
        ui.expectMessage(QStringLiteral("Deseja Imprimir o resumo de venda?"), ui::vbNo);
        esperaVisualizacao();
    }
    // The summary read as the preview shows it.
    void esperaVisualizacao()
    {
        ui.expectModal(QStringLiteral("frm_preview"), [this](QDialog* d) {
            QFile f(static_cast<frm_preview*>(d)->arquivoMostrado());
            resumo_ = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
            ScreenDriver(d).click(QStringLiteral("cmd_sair"));
        });
    }
    QString resumo_;
    // The clerk types every nozzle's reading on the pump movement screen, `litros` sold on each:
    // a new movement, then one nozzle after another as the screen proposes them.
    static void digitaLeituras(QWidget* tela, int bicos, int litros)
    {
        ScreenDriver d(tela);
        const QPointer<QWidget> vista(tela);   // the screen may close itself after the last nozzle
        d.click(QStringLiteral("cmd_novo"));
        for (int i = 0; i < bicos && vista && vista->isVisible(); ++i) {
            const QString abertura = d.get<QLineEdit>(QStringLiteral("txtAbertura"))->text();
            d.replace(QStringLiteral("txtEncerrante"), (ConverteValor(abertura) + kvt::Currency(litros)).toBR(2, false)).enter();
            d.click(QStringLiteral("cmd_ok"));
        }
    }
    // The next due reading as the settings file holds it: "date time".
    static QString proximaLeitura()
    {
        const QString ini = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        return kvt::profile::read(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Informa Encerrante na Data"), ini) + u' ' +
               kvt::profile::read(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Informa Encerrante na Hora"), ini);
    }
    // "first coupon|start" of the closing record of the company's shift, or "nenhum".
    static QString fechamento(int empresa, const QDate& data, int periodo)
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Numero do Cupom Inicial], [Data do Fechamento] FROM "
                                                               "Fechamento_Caixa WHERE Empresa = ? AND Data = ? AND Periodo = ?"),
                                                {empresa, data, periodo});
        if (rs.count() != 1) return QStringLiteral("nenhum");
        return rs.at(0, 0).toString() + u'|' + rs.at(0, 1).toTime().toString(QStringLiteral("hh:mm:ss"));
    }
    QAction* item(QMenu* menu, const std::vector<QAction*>& itens, const QString& texto)
    {
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "no menu item " << texto.toStdString() << " in " << menu->title().toStdString();
        return nullptr;
    }
    template <class T>
    T* aberta(const QString& nome)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nome) return qobject_cast<T*>(w);
        ADD_FAILURE() << nome.toStdString() << " is not open";
        return nullptr;
    }
    QStringList linhas(const QString& tabela, const QDate& desde, int empresa = 1)
    {
        QStringList out;
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Data, Periodo, [Codigo da Bomba], Abertura, Encerrante, "
                                                               "[Quantidade da Saida] FROM [") +
                                                    tabela +
                                                    QStringLiteral("] WHERE Empresa = ? AND Data >= ? ORDER BY Data, Periodo, "
                                                                   "[Codigo da Bomba]"),
                                                {empresa, desde});
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toString() + u'|' + rs.at(r, 5).toCurrency().toPlainString();
        return out;
    }
};

TEST_F(Bombas, TheManagerTypesTheNextReadingOfTheWeekAndFindsItInTheLookup)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao, janela->mnu_movimentacao_item,
                                            QStringLiteral("Movimento de Bombas")));
    const QPointer<kvt::pumps::movimento_bomba> tela = aberta<kvt::pumps::movimento_bomba>(QStringLiteral("movimento_bomba"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("14/06/2024")) << "the week's last day";
    cCombustivel gasolina;
    ASSERT_TRUE(gasolina.LocalizarCodigo(1, QStringLiteral("G ")));
    const kvt::Currency antes = gasolina.Quantidade;

    // The week ended on the last nozzle of period 2: the next is nozzle 1 of today's period 1.
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_periodo"))->currentText(), QStringLiteral("1"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_bomba"))->currentData().toInt(), 101);
    const QString abertura = d.get<QLineEdit>(QStringLiteral("txtAbertura"))->text();
    d.replace(QStringLiteral("txtEncerrante"), (ConverteValor(abertura) + kvt::Currency(250)).toBR(2, false)).enter();
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 15)), QStringList{QStringLiteral("15/06|1|1|250")});
    ASSERT_TRUE(gasolina.LocalizarCodigo(1, QStringLiteral("G ")));
    EXPECT_EQ(gasolina.Quantidade, antes - kvt::Currency(250));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_bomba"))->currentData().toInt(), 102) << "on to the next nozzle";
    d.click(QStringLiteral("cmd_cancelar")).click(QStringLiteral("cmd_sair"));
    EXPECT_TRUE(!tela || !tela->isVisible());

    dw->menu(janela->mnu_consulta,
             item(janela->mnu_consulta, janela->mnu_consulta_item, QStringLiteral("Movimento de Bombas")));
    auto* consulta = aberta<QDialog>(QStringLiteral("consulta_movimento_bomba"));
    ASSERT_TRUE(consulta);
    ScreenDriver c(consulta);
    auto* grade = c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
    ASSERT_EQ(grade->rowCount(), 1) << "today's movements";
    EXPECT_EQ(grade->item(0, 7)->text(), QStringLiteral("250,00"));
    c.click(QStringLiteral("cmd_sair"));
}

TEST_F(Bombas, TheLmcUserCarriesTheCashSetIntoTheLmcSet)
{
    auto dw = entra(QStringLiteral("L.M.C."), QStringLiteral("6666"));
    ASSERT_TRUE(dw);
    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao, janela->mnu_movimentacao_item,
                                            QStringLiteral("Movimento de Bombas")));
    auto* tela = aberta<kvt::pumps::movimento_bomba>(QStringLiteral("movimento_bomba"));
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->tabela(), QStringLiteral("Movimento_Bomba_LMC"));
    ScreenDriver d(tela);
    // The general transfer of each day's end left the cash set there: from the first of the month
    // to yesterday, one row per nozzle and day (the periods accumulated).
    const auto confere = [&] {
        const QStringList lmc = linhas(QStringLiteral("Movimento_Bomba_LMC"), QDate(2024, 6, 1));
        EXPECT_EQ(lmc.size(), 14 * 8) << "one row per nozzle and day of June";
        EXPECT_TRUE(lmc.filter(QStringLiteral("|2|")).filter(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d\\|2\\|"))).isEmpty());
    };
    confere();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("14/06/2024"));
    EXPECT_TRUE(d.control(QStringLiteral("cmd_alterar"))->isEnabled()) << "the LMC book is concluded a month ago";
    // Carried again from a new record, it brings the last day back as it was.
    ui.expectMessage(QStringLiteral("apartir da data 14/06/2024."), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja excluir automaticamente?"), ui::vbYes)
        .expectMessage(QStringLiteral("Está com o movimento de bomba transferido para o L.M.C.!"))
        .expectMessage(QStringLiteral("O sistema irá acumular os períodos!"))
        .expectMessage(QStringLiteral("Está com os períodos acumulados."));
    d.click(QStringLiteral("cmd_novo"));
    d.click(QStringLiteral("cmd_transfere_dados_lmc"));
    confere();
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(Bombas, TheManagerEntersACalibrationAndTheTanksOpeningStock)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    const int entradas = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1")).toInt();
    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao, janela->mnu_movimentacao_item,
                                            QStringLiteral("Aferição/Devolução/Transferência")));
    auto* afericao = aberta<kvt::pumps::movimento_afericao>(QStringLiteral("movimento_afericao"));
    ASSERT_TRUE(afericao);
    ScreenDriver a(afericao);
    EXPECT_EQ(a.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("14/06/2024")) << "yesterday's calibrations";
    a.click(QStringLiteral("cmd_novo")).replace(QStringLiteral("txtData"), QStringLiteral("15062024"));
    a.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
    a.choose(QStringLiteral("cbo_bomba"), QStringLiteral("2 - GASOLINA ADITIVADA"));
    a.replace(QStringLiteral("txtQuantidade"), QStringLiteral("20")).enter();
    a.click(QStringLiteral("cmd_ok")).click(QStringLiteral("cmd_cancelar")).click(QStringLiteral("cmd_sair"));
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1")).toInt(),
              entradas + 1) << "one entry of the integration AFERIÇÃO";

    // The demo measured the tanks this morning; the manager types today's measurement afresh.
    ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MedicaoCombustivel WHERE Empresa = 1 AND Data = ?"), {QDate(2024, 6, 15)}), 1);
    dw->menu(janela->mnu_movimentacao,
             item(janela->mnu_movimentacao, janela->mnu_movimentacao_item, QStringLiteral("Medição de Combustíveis")));
    auto* medicao = aberta<kvt::pumps::movimento_medicao_combustivel>(QStringLiteral("movimento_medicao_combustivel"));
    ASSERT_TRUE(medicao);
    ScreenDriver m(medicao);
    EXPECT_EQ(m.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("14/06/2024")) << "the month's last day";
    m.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(m.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("15/06/2024"));
    m.click(QStringLiteral("fgd_dados"), 0, 2).typeHere(QStringLiteral("7000+500")).enter();
    m.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT Quantidade FROM MedicaoCombustivel WHERE Empresa = 1 AND "
                                                      "Data = ? AND [Numero do Tanque] = 1"),
                                       {QDate(2024, 6, 15)})
                  .toCurrency(),
              kvt::Currency(7500));
    m.click(QStringLiteral("cmd_sair"));
}

TEST_F(Bombas, TheManagerMeasuresByDipstickAndTypesTheCurrentTotalizers)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    // The demo measured the tanks this morning; the manager measures today's afresh.
    ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MedicaoCombustivel WHERE Empresa = 1 AND Data = ?"), {QDate(2024, 6, 15)}), 1);
    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao, janela->mnu_movimentacao_item,
                                            QStringLiteral("Medição de Combustíveis pela Régua")));
    auto* regua = aberta<kvt::pumps::movimento_medicao_combustivel>(QStringLiteral("MovimentoMedicaoCombustivelRegua"));
    ASSERT_TRUE(regua);
    ScreenDriver r(regua);
    r.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(r.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("15/06/2024"));
    r.click(QStringLiteral("fgd_dados"), 0, 2).typeHere(QStringLiteral("150")).enter();
    r.click(QStringLiteral("cmd_ok"));
    const int capacidade =
        gConexao->ExecutaEscalar(QStringLiteral("SELECT Capacidade FROM Tanque_Combustivel WHERE Empresa = 1 AND "
                                                "[Numero do Tanque] = 1"))
            .toInt();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Medida da Regua], Quantidade FROM MedicaoCombustivel WHERE "
                                                           "Empresa = 1 AND Data = ? AND [Numero do Tanque] = 1"),
                                            {QDate(2024, 6, 15)});
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toCurrency(), kvt::Currency(150));
    EXPECT_EQ(rs.at(0, 1).toCurrency(), kvt::Currency(150 * capacidade / 300)) << "the demo's conversion table";
    r.click(QStringLiteral("cmd_sair"));

    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao, janela->mnu_movimentacao_item,
                                            QStringLiteral("Movimento do Encerrante Atual")));
    auto* atual = aberta<kvt::pumps::movimento_medicao_combustivel>(QStringLiteral("MovEncerranteAtual"));
    ASSERT_TRUE(atual);
    ScreenDriver e(atual);
    EXPECT_EQ(e.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("14/06/2024")) << "the week's last readings";
    auto* grade = e.get<QTableWidget>(QStringLiteral("fgd_dados"));
    const int bicos = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Bomba WHERE Empresa = 1")).toInt();
    EXPECT_EQ(grade->rowCount(), bicos);
    e.click(QStringLiteral("cmd_novo"));
    ASSERT_EQ(grade->rowCount(), bicos) << "one row per nozzle";
    e.click(QStringLiteral("fgd_dados"), 0, 0).typeHere(QStringLiteral("112345,5")).enter();
    e.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT Encerrante FROM MovimentoEncerranteAtual WHERE Empresa = 1 AND "
                                                      "Data = ? AND Periodo = 1 AND Ordem = 1"),
                                       {QDate(2024, 6, 15)})
                  .toCurrency(),
              *kvt::Currency::parse(QStringLiteral("112345.5")));
    e.click(QStringLiteral("cmd_sair"));
}

// The forecourt cash program (KvtNet), opened from the menu, asks for a calibration of its shift
// through the request bridge; the screen stays for another nozzle and tells its end when it closes.
TEST_F(Bombas, TheForecourtCashProgramAsksForACalibrationOfItsShift)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    const int entradas = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1")).toInt();
    QProcess kvtNet;
    pedeDaPista(*dw, kvtNet, QStringLiteral("movimento_afericao"),
                QStringLiteral("CaixaPista|@|Incluir|@|15/06/2024|@|2|@|3|@|1|@|9|@|4|@|"));
    const QPointer<kvt::pumps::movimento_afericao> afericao = aberta<kvt::pumps::movimento_afericao>(QStringLiteral("movimento_afericao"));
    ASSERT_TRUE(afericao);
    ScreenDriver a(afericao);
    EXPECT_EQ(a.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("15/06/2024"));
    EXPECT_FALSE(a.control(QStringLiteral("txtData"))->isEnabled()) << "the shift is the program's";
    a.choose(QStringLiteral("cbo_bomba"), QStringLiteral("2 - GASOLINA ADITIVADA"));
    a.replace(QStringLiteral("txtQuantidade"), QStringLiteral("20")).enter();
    a.click(QStringLiteral("cmd_ok"));
    EXPECT_TRUE(afericao->isVisible()) << "an insertion stays for another nozzle";
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Afericao WHERE Empresa = 1 AND Data = ? "
                                                      "AND Periodo = 2 AND [Codigo da Bomba] = 2"),
                                       {QDate(2024, 6, 15)})
                  .toInt(),
              1);
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1")).toInt(),
              entradas + 1);
    a.click(QStringLiteral("cmd_cancelar"));
    EXPECT_TRUE(!afericao || !afericao->isVisible());
    confereFim(kvtNet);
}

// The forecourt cash program asks for the controller's readings: the pump movement screen reads
// every nozzle from the automation stand-in's serial face, stores them and closes the shift.
TEST_F(Bombas, TheForecourtCashProgramAsksForTheTotalizersOfThePumpController)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    QProcess automacao;
    automacao.setProcessChannelMode(QProcess::MergedChannels);
    automacao.start(QStringLiteral(KAVETRA_AUTOMACAO), {kvt::paths::root(), QStringLiteral("--empresa"), QStringLiteral("1"),
                                                        QStringLiteral("--bicos"), QStringLiteral("8"), QStringLiteral("--serial"),
                                                        QStringLiteral("2")});
    ASSERT_TRUE(automacao.waitForStarted());
    const QString com2 = kvt::paths::root() + QStringLiteral("/dev/COM2");
    for (QDeadlineTimer prazo(30000); !QFileInfo(com2).isSymLink() && !prazo.hasExpired();) QThread::msleep(20);
    ASSERT_TRUE(QFileInfo(com2).isSymLink()) << automacao.readAll().toStdString();

    QProcess kvtNet;
    // The run ends with its summary, seen in the preview.
    esperaResumo();
    pedeDaPista(*dw, kvtNet, QStringLiteral("movimento_bomba"), QStringLiteral("Automacao|@||@||@|15/06/2024|@|1|@|"));
    const QPointer<kvt::pumps::movimento_bomba> tela = aberta<kvt::pumps::movimento_bomba>(QStringLiteral("movimento_bomba"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    // Two ticks a nozzle: the request, then its answer.
    for (int i = 0; i < 40 && tela && tela->isVisible(); ++i) {
        tela->TimerAutomacao.fire();
        for (int j = 0; j < 20; ++j) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
        }
    }
    EXPECT_TRUE(!tela || !tela->isVisible()) << "the run closes the screen after the last nozzle";
    confereFim(kvtNet);
    // Every nozzle read in period 1 of today, going on from the week's last closing.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT n.[Codigo da Bomba], n.Abertura, n.Encerrante, a.Encerrante FROM Movimento_Bomba n, "
                       "Movimento_Bomba a WHERE n.Empresa = 1 AND n.Data = ? AND n.Periodo = 1 AND a.Empresa = 1 AND "
                       "a.Data = ? AND a.Periodo = 2 AND a.[Codigo da Bomba] = n.[Codigo da Bomba] ORDER BY n.[Codigo da Bomba]"),
        {QDate(2024, 6, 15), QDate(2024, 6, 14)});
    ASSERT_EQ(rs.count(), 8);
    for (int r = 0; r < rs.count(); ++r) {
        EXPECT_EQ(rs.at(r, 1).toCurrency(), rs.at(r, 3).toCurrency()) << "nozzle " << rs.at(r, 0).toInt();
        EXPECT_EQ(rs.at(r, 2).toCurrency(), rs.at(r, 3).toCurrency()) << "nozzle " << rs.at(r, 0).toInt();
    }
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Fechamento_Caixa WHERE Empresa = 1 AND Data = ? "
                                                      "AND Periodo = 1"),
                                       {QDate(2024, 6, 15)})
                  .toInt(),
              1);
    EXPECT_TRUE(resumo_.contains(QStringLiteral("RELATORIO DE RESUMO DE VENDAS DE COMBUSTIVEIS"))) << resumo_.toStdString();
    EXPECT_TRUE(resumo_.contains(QStringLiteral("REFERENTE A.: 15/06/2024    DO PERIODO.: 1"))) << resumo_.toStdString();
    automacao.terminate();
    automacao.waitForFinished(10000);
    QFile transcricao(com2 + QStringLiteral(".log"));
    ASSERT_TRUE(transcricao.open(QIODevice::ReadOnly));
    EXPECT_TRUE(transcricao.readAll().startsWith("> (&T01L27)\n< (&T01"));
}

// The forecourt cash program asks for the fuel sales of a shift: the pump movement screen shows
// the summary in the preview and closes by itself, answering the program.
TEST_F(Bombas, TheForecourtCashProgramAsksForTheSalesOfAShift)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    QProcess kvtNet;
    esperaVisualizacao();
    pedeDaPista(*dw, kvtNet, QStringLiteral("movimento_bomba"), QStringLiteral("ConsultaVenda|@|14/06/2024|@|2|@|"));
    for (int i = 0; i < 50 && resumo_.isEmpty(); ++i) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
    confereFim(kvtNet);
    EXPECT_TRUE(resumo_.contains(QStringLiteral("REFERENTE A.: 14/06/2024    DO PERIODO.: 2"))) << resumo_.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == u"movimento_bomba") << "the screen closed by itself";
}

// The typed-items till, at its first tick after this morning's due reading, opens the pump
// movement screen; the clerk types every nozzle, the screen closes itself after the last one and
// the next reading is planned at the station's next change of shift.
TEST_F(Bombas, TheTypedItemsTillAsksForTheDueReadingsAndPlansTheNext)
{
    for (const auto& [chave, valor] : {std::pair{"Informa Encerrante na Data", "15/06/2024"}, {"Informa Encerrante na Hora", "06:00:00"}})
        kvt::profile::write(QStringLiteral("CUPOM FISCAL"), QString::fromLatin1(chave), QString::fromLatin1(valor),
                            QStringLiteral("C:\\Varneto.Net\\Kvt.INI"));
    auto dw = entra(QStringLiteral("OPERACAO"), QStringLiteral("4444"));
    ASSERT_TRUE(dw);
    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao, janela->mnu_movimentacao_item, QStringLiteral("Cupom Fiscal")));
    auto* till = aberta<QWidget>(QStringLiteral("movimento_cupom_fiscal"));
    ASSERT_TRUE(till);
    ScreenDriver d(till);
    ui.expectModal(QStringLiteral("movimento_bomba"), [](QDialog* tela) {
        digitaLeituras(tela, 8, 100);
    });
    // The complementary coupon the chain opens: the clerk leaves it, and the till goes on.
    ui.expectModal(QStringLiteral("emissao_cupom_complementar"), [](QDialog* tela) {
        ScreenDriver(tela).click(QStringLiteral("cmd_sair"));
    });
    d.tick(*till->findChild<kvt::Timer*>(QStringLiteral("Timer1")));
    EXPECT_EQ(proximaLeitura(), QStringLiteral("15/06/2024 14:00:00"));
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 15)).filter(QStringLiteral("|1|")).size(), 8);
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 15)).filter(QStringLiteral("|100")).size(), 8);
    QFile log(kvt::paths::toLocal(ArquivoLogCupom()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QString linhasLog = QString::fromLatin1(log.readAll());
    for (const char* linha : {"10:00:00 - Cupom Fiscal: O Movimento de Bomba Foi Chamado Automaticamente.\r\n",
                              "10:00:00 - Movimento de Bomba: Foi Fechado.\r\n",
                              "10:00:00 - Movimento de Bomba: O arquivo DataHora foi alterado Para:DATA=15/06/2024 - HORA=14:00:00",
                              "Foi Retornado ao Cupom Fiscal com o Retorno: 'cupom_complementar'"})
        EXPECT_TRUE(linhasLog.contains(QString::fromUtf8(linha))) << linha << "\n" << linhasLog.toStdString();
    d.tick(*till->findChild<kvt::Timer*>(QStringLiteral("Timer1")));   // the moment moved on: nothing opens
}

// The road station types its fuellings: the till's closing opens the pump movement screen, the
// clerk types the shift's totalizers and leaves, and the shift's closing record is written.
TEST_F(Bombas, TheRoadStationsTillClosingTakesTheTypedTotalizers)
{
    auto dw = entra(QStringLiteral("OPERACAO"), QStringLiteral("4444"));
    ASSERT_TRUE(dw);
    dw->choose(QStringLiteral("dtcbo_empresa"), QStringLiteral("POSTO KAVETRA RODOVIA")).tab();
    ASSERT_EQ(gEmpresa, 2);
    ASSERT_FALSE(gAutomacao);
    dw->menu(janela->mnu_movimentacao,
             item(janela->mnu_movimentacao, janela->mnu_movimentacao_item, QStringLiteral("Cupom Fiscal Automação")));
    auto* till = aberta<QWidget>(QStringLiteral("movimento_cupom_fiscal_auto"));
    ASSERT_TRUE(till);
    ScreenDriver d(till);
    // The shift's cashier identifies at the till.
    d.type(QStringLiteral("txt_funcionario_ponto"), QStringLiteral("1")).enter();
    d.type(QStringLiteral("txt_senha_ponto"), QStringLiteral("1111")).enter();
    ui.expectMessage(QStringLiteral("Deseja fazer leitura dos encerrantes?"), ui::vbYes);
    ui.expectModal(QStringLiteral("movimento_bomba"), [](QDialog* tela) {
        digitaLeituras(tela, 8, 50);
        ScreenDriver(tela).click(QStringLiteral("cmd_cancelar")).click(QStringLiteral("cmd_sair"));
    });
    d.menu(till->findChild<QMenu*>(QStringLiteral("mnuFuncao")), till->findChild<QAction*>(QStringLiteral("mnuFechamentoCaixa")));
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 15), 2).filter(QStringLiteral("15/06|1|")).size(), 8);
    EXPECT_EQ(fechamento(2, QDate(2024, 6, 15), 1), QStringLiteral("1|05:00:00")) << "the station's first closing";
    EXPECT_EQ(gString, QString());
}

// The forecourt cash program asks for the due readings of the day ("deletar"): the clerk types
// every nozzle and leaves; the shift of the time of day is closed and the next reading planned.
TEST_F(Bombas, TheForecourtCashProgramAsksForTheDueReadingsOfTheDay)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    QProcess kvtNet;
    pedeDaPista(*dw, kvtNet, QStringLiteral("movimento_bomba"), QStringLiteral("deletar|@|15/06/2024|@|"));
    const QPointer<kvt::pumps::movimento_bomba> tela = aberta<kvt::pumps::movimento_bomba>(QStringLiteral("movimento_bomba"));
    ASSERT_TRUE(tela);
    digitaLeituras(tela, 8, 120);
    ScreenDriver(tela).click(QStringLiteral("cmd_cancelar")).click(QStringLiteral("cmd_sair"));
    EXPECT_TRUE(!tela || !tela->isVisible());
    confereFim(kvtNet);
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 15)).filter(QStringLiteral("|120")).size(), 8);
    // 10:00 falls in period 1; the week's last closing was none.
    EXPECT_EQ(fechamento(1, QDate(2024, 6, 15), 1), QStringLiteral("1|05:00:00"));
    EXPECT_EQ(proximaLeitura(), QStringLiteral("15/06/2024 14:00:00"));
}
}  // namespace

namespace {

// The pump reports and graphs as the manager runs them from the program's start.
class RelatoriosBombas : public Bombas {
protected:
    static QStringList pontos(const kvt::pumps::GraficoCombustivel& t)
    {
        QStringList out;
        for (const auto& p : t.pontos()) out << p.rotulo + u'|' + p.legenda;
        return out;
    }
};

// Yesterday's first period of island 1, as the report opens on it: the attendant's history beside
// the nozzles and the cash short by the attendant's 15,75 and the counter coupon's discount of
// 2,65, give or take the cents of the coupons' rounding.
TEST_F(RelatoriosBombas, TheManagerPreviewsYesterdaysShiftAndSeesItsCashDifference)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    dw->menu(janela->mnu_relatorio, item(janela->mnu_relatorio, janela->mnu_relatorio_item, QStringLiteral("Movimento de Bombas")));
    auto* tela = aberta<QDialog>(QStringLiteral("emissao_movimento_bomba"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("14/06/2024"));
    // Enter through the open period lists and the islands to the print button, then F9.
    d.enter().enter().enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    RespostasRelatorio respostas(ui);
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver::settle();
    const QString texto = QString::fromLatin1(respostas.roteiro);
    EXPECT_TRUE(texto.contains(QStringLiteral("| MOVIMENTO DAS BOMBAS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("| CAIXA INICIAL...........: 1    CAIXA FINAL..: 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DINHEIRO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Responsavel: JOAO BATISTA MO")));
    const QRegularExpressionMatch diferenca =
        QRegularExpression(QStringLiteral("DIFERENÇA DE CAIXA\\.+: +([0-9.,]+)- \\|")).match(texto);
    ASSERT_TRUE(diferenca.hasMatch()) << texto.toStdString();
    const kvt::Currency falta = *kvt::Currency::parse(diferenca.captured(1).remove(u'.').replace(u',', u'.'));
    EXPECT_LE((falta - *kvt::Currency::parse(QStringLiteral("18.40"))).abs(), *kvt::Currency::parse(QStringLiteral("0.10")))
        << texto.toStdString();
    d.click(QStringLiteral("cmd_sair"));
}

// The demo's months in the year's graph and in June's graph of the group: each point the litres
// the demo's pump movement holds for the month less its calibrations, summed here from its tables.
TEST_F(RelatoriosBombas, TheFuelSalesGraphsShowTheDemosMonths)
{
    const auto vendido = [](int empresa, int mes, const char* combustivel) {
        const QDate de(2024, mes, 1), ate = de.addMonths(1).addDays(-1);
        const QString tipo = combustivel ? QStringLiteral(" AND [Tipo de Combustivel] = '") + QString::fromLatin1(combustivel) + u'\''
                                         : QString();
        const auto soma = [&](const char* sql) {
            return gConexao->ExecutaEscalar(QString::fromLatin1(sql) + tipo, {empresa, de, ate}).toCurrency();
        };
        return soma("SELECT COALESCE(SUM([Quantidade da Saida]), 0) FROM Movimento_Bomba WHERE Empresa = ? AND Data BETWEEN ? AND ?") -
               soma("SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Afericao WHERE Empresa = ? AND Data BETWEEN ? AND ?");
    };
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(dw);
    dw->menu(janela->mnu_grafico, item(janela->mnu_grafico, janela->mnu_grafico_item, QStringLiteral("Venda de Combustíveis Anual")));
    auto* anual = aberta<kvt::pumps::grafico_venda_combustivel_anual>(QStringLiteral("grafico_venda_combustivel_anual"));
    ASSERT_TRUE(anual);
    ScreenDriver a(anual);
    EXPECT_EQ(anual->titulo(), QStringLiteral("POSTO KAVETRA CENTRO - 2024"));
    const auto rotulo = [](int mes, kvt::Currency litros) {
        return QStringLiteral("%1/2024|  ").arg(mes, 2, 10, QLatin1Char('0')) + Format(litros) + QStringLiteral(" Lt");
    };
    ASSERT_GT(vendido(1, 5, nullptr), kvt::Currency(30000)) << "a whole month of the first station";
    EXPECT_EQ(pontos(*anual).mid(4, 3),
              (QStringList{rotulo(5, vendido(1, 5, nullptr)), rotulo(6, vendido(1, 6, nullptr)), QStringLiteral("07/2024|  0 Lt")}));
    a.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("D  - DIESEL")).enter();
    a.choose(QStringLiteral("cbo_ano"), QStringLiteral("2024")).enter().enter();
    EXPECT_EQ(anual->tituloEixo(), QStringLiteral("DIESEL"));
    ASSERT_GT(vendido(1, 6, "D "), kvt::Currency());
    EXPECT_EQ(pontos(*anual)[5], rotulo(6, vendido(1, 6, "D ")));
    a.click(QStringLiteral("cmd_sair"));

    dw->menu(janela->mnu_grafico, item(janela->mnu_grafico, janela->mnu_grafico_item, QStringLiteral("Venda de Combustíveis Mensal")));
    auto* mensal = aberta<kvt::pumps::grafico_venda_combustivel_mensal>(QStringLiteral("grafico_venda_combustivel_mensal"));
    ASSERT_TRUE(mensal);
    ScreenDriver m(mensal);
    m.choose(QStringLiteral("cbo_mes_ano"), QStringLiteral("06/2024")).click(QStringLiteral("optGrafico_1")).click(QStringLiteral("cmd_grafico"));
    EXPECT_EQ(mensal->titulo(), QStringLiteral("GRUPO KAVETRA - junho de 2024"));
    const auto fatia = [&](const char* posto, int empresa) {
        return QString::fromLatin1(posto) + u'|' + Format(vendido(empresa, 6, nullptr), QStringLiteral("###,###,##0")) + QStringLiteral(" Lt");
    };
    EXPECT_EQ(pontos(*mensal), (QStringList{fatia("CENTRO", 1), fatia("RODOVIA", 2)}));
    EXPECT_EQ(mensal->tipo(), kvt::shell::TipoGrafico::Pizza);
    m.click(QStringLiteral("cmd_sair"));
}

}  // namespace

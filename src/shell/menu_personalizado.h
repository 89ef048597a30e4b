#pragma once
// The main window `menu_personalizado`: its load runs the start-up (settings, legacy files, one
// running copy, the opening screen and the connection, the companion programs, the status bar,
// the company list); its first activation runs the login, builds the user's menus from table
// `Menu` and loads the company state; it carries the menus, the company combo, the buttons, the
// status bar and the 500 ms bridge timer, and runs the exit `FinalizaSistema`.

#include "platform/timer.h"
#include "shell/kvt_rede.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <vector>
#include <QPushButton>
#include <QAbstractButton>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace kvt::shell {
class EventWiring;
}

namespace kvt::process {
class SingleInstance;
}

namespace kvt::shell {

// Reads the LOCAL keys into gDrive, gDiretorioBD, gDiretorioAplicativo, gNomeBancoDados and
// gNomeInternoBD and makes drive and folder current; false (after its message) when they
// cannot be applied.
bool LeConfiguracaoLocal();
// Moves the legacy files of "C:\" into "C:\Varneto.Net\" when the settings file is missing.
void MoveArquivosAntigos();
// Makes sure the drive of the database server is reachable (maps it when needed).
bool VerificaServidorBanco();

// Ends the program (quits the event loop once it runs). Tests install their own ending.
void EncerraPrograma();
bool programaEncerrado();
void setEncerramento(std::function<void()> f);
void reiniciaEncerramento();

class menu_personalizado : public QMainWindow {
    Q_OBJECT
public:
    explicit menu_personalizado(QWidget* parent = nullptr);
    ~menu_personalizado() override;

    QMenu* mnu_cadastro;
    QMenu* mnu_consulta;
    QMenu* mnu_grafico;
    QMenu* mnu_movimentacao;
    QMenu* mnu_relatorio;
    QMenu* mnu_sobre;
    std::vector<QAction*> mnu_cadastro_item;
    std::vector<QAction*> mnu_consulta_item;
    std::vector<QAction*> mnu_grafico_item;
    std::vector<QAction*> mnu_movimentacao_item;
    std::vector<QAction*> mnu_relatorio_item;
    QComboBox* dtcbo_empresa;
    QLabel* StatusBar1_Panel1;
    QLabel* StatusBar1_Panel2;
    QLabel* StatusBar1_Panel3;
    kvt::Timer timerVbNet;
    QPushButton* cmd_configuracao;
    QPushButton* cmd_senha;
    QPushButton* cmd_calendario;
    QPushButton* cmd_calc;
    QPushButton* cmd_sql;
    QPushButton* cmdWeb;
    QPushButton* cmdConexaoZuq;
    QPushButton* cmdTransfereDadosLMC;

    void MontaMenus();
    void LimpaMenus();
    std::vector<QAction*>& itens(const QString& tipo);
    int indiceSair() const { return indiceSair_; }
    void FinalizaSistema();
    bool FechaTelasAbertas();
    void AtualizaPainelBanco();

    // The lock file that refuses a second running copy.
    static QString arquivoTrava();

public Q_SLOTS:
    // The start-up; false when the program is to end (second copy, failed connection ...). The
    // program runs it before the window is first shown; a window shown without it runs it then.
    bool Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    // A click on element `indice` of the item array of a menu type ("CA" ... "RE").
    void mnu_item_Click(const QString& tipo, int indice);
    void cmd_configuracao_Click();
    void cmd_senha_Click();
    void cmd_calendario_Click();
    void cmd_calc_Click();
    void cmd_sql_Click();
    void cmdWeb_Click();
    void cmdTransfereDadosLMC_Click();
    void dtcbo_empresa_Click();
    void dtcbo_empresa_LostFocus();
    void dtcbo_empresa_KeyPress(int& keyAscii);
    void timerVbNet_Timer();

    void AtivaVerificacaoZUQ() { zuq_.AtivaVerificacaoZUQ(cmdConexaoZuq, StatusBar1_Panel3); }
    void DesativaVerificacaoZUQ() { zuq_.DesativaVerificacaoZUQ(cmdConexaoZuq, StatusBar1_Panel3); }
    bool verificacaoZUQAtiva() const { return zuq_.ativa(); }
    // The program's main window, while one exists.
    static menu_personalizado* atual();

private:
    void criaMenus();
    void MostraLmc();
    void AplicaParametrosEmpresa();
    std::unique_ptr<kvt::process::SingleInstance> trava_;
    VerificacaoZuq zuq_;
    EventWiring* eventos_;
    int indiceSair_ = 0;
    bool carregada_ = false;
    bool ativando_ = false;
    bool finalizando_ = false;
};

}  // namespace kvt::shell

#pragma once
// "Movimentação das Bombas": the totalizer readings of every nozzle per date, period and
// sub-cash, typed nozzle after nozzle in register order, in the cash, fiscal or LMC set of the
// logged-in user. A saved or deleted movement moves the fuel's stock in the same transaction.
// The transfer between the sets and the LMC corrections of the "Calcula Encerrante" frame live
// here too. The pump-controller reading and the answers to the sale screens hook in at
// activation, after a saved new movement and at close.

#include "platform/currency.h"
#include "platform/timer.h"
#include "records/cMovimentoBomba.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSerialPort;

namespace kvt::pumps {

class movimento_bomba : public QDialog {
    Q_OBJECT
public:
    enum Modo { Navegando = 0, Incluindo = 1, Alterando = 2 };
    enum class Conjunto { Caixa, Fiscal, Lmc };

    explicit movimento_bomba(QWidget* parent = nullptr);
    ~movimento_bomba() override;

    QGroupBox* frm_dados;
    QLineEdit* txtData;
    QComboBox* cbo_periodo;
    QCheckBox* chkSubCaixa;
    QLineEdit* txtNumeroSubCaixa;
    QComboBox* cbo_bomba;
    QLineEdit* txtValorLitro;
    QLineEdit* txtAbertura;
    QLineEdit* txtEncerrante;
    QLineEdit* txtQuantidade;
    QLabel* lblValorSaida;
    QLineEdit* txt_tanque;

    QPushButton* cmd_novo;
    QPushButton* cmd_alterar;
    QPushButton* cmd_excluir;
    QPushButton* cmd_pesquisa;
    QPushButton* cmd_sair;
    QFrame* frm_move;
    QPushButton* cmd_primeiro;
    QPushButton* cmd_anterior;
    QPushButton* cmd_proximo;
    QPushButton* cmd_ultimo;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;
    QPushButton* cmd_transfere_dados_lmc;
    QPushButton* cmd_encerrante;

    QGroupBox* frm_calcula_encerrante;
    QLineEdit* txtDataInicial;
    QLineEdit* txtDataFinal;
    QComboBox* cbo_bomba_2;
    QLineEdit* txt_encerrante_inicial;
    QPushButton* cmd_ok2;
    QPushButton* cmd_cancelar2;
    // The pump controller on its serial port, and the 500 ms exchange with it.
    QSerialPort* MSCommAutomacao;
    kvt::Timer TimerAutomacao;

    Modo modo() const { return modo_; }
    Conjunto conjunto() const { return conjunto_; }
    const QString& tabela() const { return tabela_; }
    // The litres between two readings: a closing below the opening means the totalizer turned
    // over at `volta` litres.
    static kvt::Currency LitrosEntre(kvt::Currency abertura, kvt::Currency encerrante, kvt::Currency volta);
    // Whether the company turns its totalizers over at 10,000 litres: its code or a pattern of
    // its name (with "*") listed in [BOMBAS] "EmpresasEncerrante10000" of the settings file.
    static bool EmpresaEncerrante10000(int empresa, const QString& nomeEmpresa);
    // The litres at which the company's totalizers turn over: 10,000 for those listed, else 1,000,000.
    static kvt::Currency VoltaDaEmpresa(int empresa, const QString& nomeEmpresa);

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void txtData_GotFocus();
    void txtData_KeyPress(int& keyAscii);
    void txtData_LostFocus();
    void cbo_periodo_KeyPress(int& keyAscii);
    void chkSubCaixa_KeyPress(int& keyAscii);
    void chkSubCaixa_LostFocus();
    void txtNumeroSubCaixa_KeyPress(int& keyAscii);
    void cbo_bomba_KeyPress(int& keyAscii);
    void cbo_bomba_LostFocus();
    void txtValorLitro_GotFocus();
    void txtValorLitro_KeyPress(int& keyAscii);
    void txtValorLitro_LostFocus();
    void txtAbertura_GotFocus();
    void txtAbertura_KeyPress(int& keyAscii);
    void txtAbertura_LostFocus();
    void txtEncerrante_GotFocus();
    void txtEncerrante_KeyPress(int& keyAscii);
    void txtEncerrante_LostFocus();
    void txtQuantidade_GotFocus();
    void txtQuantidade_KeyPress(int& keyAscii);
    void txtQuantidade_LostFocus();
    void txt_tanque_KeyPress(int& keyAscii);
    void cmd_novo_Click();
    void cmd_alterar_Click();
    void cmd_excluir_Click();
    void cmd_pesquisa_Click();
    void cmd_primeiro_Click();
    void cmd_anterior_Click();
    void cmd_proximo_Click();
    void cmd_ultimo_Click();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void cmd_sair_Click();
    void cmd_transfere_dados_lmc_Click();
    void cmd_encerrante_Click();
    void txtDataInicial_GotFocus();
    void txtDataInicial_KeyPress(int& keyAscii);
    void txtDataInicial_LostFocus();
    void txtDataFinal_GotFocus();
    void txtDataFinal_KeyPress(int& keyAscii);
    void txtDataFinal_LostFocus();
    void cbo_bomba_2_KeyPress(int& keyAscii);
    void cbo_bomba_2_LostFocus();
    void txt_encerrante_inicial_GotFocus();
    void txt_encerrante_inicial_KeyPress(int& keyAscii);
    void txt_encerrante_inicial_LostFocus();
    void cmd_ok2_Click();
    void cmd_ok2_KeyDown(int& keyCode, int shift);
    void cmd_cancelar2_Click();
    void cmd_novo_KeyPress(int& keyAscii);
    void TimerAutomacao_Timer();

    // The controller's port: [CUPOM FISCAL] "Porta da Automacao", 2 when missing or not a number.
    static int PortaDaAutomacao();
    // The controller's address of a nozzle ("00"), translated for the companies listed in
    // [BOMBAS] "EmpresasEnderecoBico".
    static QString ConverteBico(const QString& bico);

private:
    // Where the pump-controller link and the sale screens' modes come in: at every full
    // activation (after the last movement is shown), after each saved new movement, and when the
    // screen closes.
    void AoAtivar();
    void AoFechar();
    // The controller link.
    bool AutomacaoAbrePorta();
    void FalhaPorta(const QString& acao);
    bool AutomacaoEnviaComandoEncerrantes(const QString& endereco);
    void AutomacaoBuscaEncerrantes(const QString& endereco);
    void LeSituacaoBicos();
    void GravaEncerranteAutomacao(int bico, kvt::Currency leitura, bool situacao);
    void FimLeituraAutomacao();
    void AutomacaoLeStatusBomba();
    // The fuel sales summary of a reading run ("Automacao") or of the sales so far ("ConsultaVenda").
    void ImprimeResumoVenda(const QString& modo);
    // The closing record of the shift shown.
    void GravaFechamentoCaixa();
    // The modes of the sale screens: the next due reading, and whether the shift's last nozzle was read.
    bool RegravaDataHora(const QDate& data);
    bool ExisteRegistro(const QDate& data);
    bool ExisteRegistroDataPeriodo(const QDate& data, int periodo);
    int SubCaixaTela() const;

public:
    // The period the time of day falls in, for the "deletar" mode.
    static int PeriodoDaHora(const QTime& hora);
    // The next due reading after the time `referencia` of the day `data`, from the configured
    // times (00:00:00: none): the first later one that day, else the first of the next day; no
    // time at all: the next day without a time.
    static std::pair<QDate, QTime> ProximaLeitura(const QDate& data, const QTime& referencia, const std::vector<QTime>& horas);
    // A totalizer request went out and its answer is read at the next tick.
    bool AguardaRespostaAutomacao() const { return faseAutomacao_ == 1; }

private:

    struct Aviso {
        QString texto;
        int estilo;
        QString titulo;
    };

    void Log(const QString& texto);
    void Auditoria(int operacao, const QString& texto = QString());
    void LimpaCampos();
    void MostraMovimento();
    void BotoesNavegacao();
    void BotoesEdicao();
    void SomenteNovoSair();
    void DireitosLinha();
    void LiberacaoLmc();
    bool EmpresaForaJanela() const;
    void PropoeMovimento();
    void SelecionaBomba(int ilha, int bomba);
    bool ValidaCampos();
    bool VerificaLiberacaoDigitacao2();
    void PreencheRegistro();
    QString TextoMovimento() const;
    // After a change or deletion refused because another workstation changed or deleted the row
    // since it was shown: told, and the row as stored shown (the last one when it is gone).
    void MostraRecusa(kvt::records::Releitura lida);
    // The company's last row shown, or the screen left for Novo when there is none.
    void MostraUltimo();
    bool MovimentaEstoque(const QString& combustivel, kvt::Currency litros, int sinal, std::vector<Aviso>& avisos);
    void MostraAvisos(const std::vector<Aviso>& avisos);
    void TransfereDadosCaixa();
    void TransfereDadosLMC();
    bool ValidaCampos2();
    // "Calcula Encerrante" and its keys are offered in the LMC set in the extended LMC mode only.
    bool CalculaEncerranteOferecido() const;
    void AjustaVendas(const QString& sinal);
    void FechaFrameEncerrante();
    void CampoDataGotFocus(QLineEdit* campo, bool sempre);
    void CampoDataLostFocus(QLineEdit* campo);
    void LeConfiguracao();
    kvt::Currency Volta() const;
    int ItemBomba() const;

    cMovimentoBomba mov_;
    Conjunto conjunto_ = Conjunto::Caixa;
    QString tabela_;
    Modo modo_ = Navegando;
    bool desativada_ = false;
    bool carregada_ = false;
    bool fechada_ = false;

    // The movement last shown or saved.
    QDate chaveData_;
    int chavePeriodo_ = 0, chaveBomba_ = 0, chaveIlha_ = 0, chaveSubCaixa_ = 0;
    QString chaveCombustivel_;
    bool temChave_ = false;
    // For the audit of an alteration: the readings as shown before it.
    kvt::Currency chaveAbertura_, chaveEncerrante_;

    int quantidadePeriodos_ = 1, quantidadeBicos_ = 1, quantidadeIlhas_ = 1;
    bool permiteAlterarAbertura_ = false;
    int numeroEcf_ = 1;
    int quantidadeMaxima_ = 5000;
    QDate dataEcf_;

    // The reading run: nozzle, phase (0 send, 1 read), busy replies in a row, and the answer to
    // closing the same period again (asked once, at nozzle 1: -1 not asked).
    int bicoAutomacao_ = 0, faseAutomacao_ = 0, ocupadoAutomacao_ = 0, repeteAutomacao_ = -1;
    bool leituraIniciada_ = false;
    // The mode the screen was opened in (field 1 of gString at its first activation).
    bool ativado_ = false;
    QString modoPedido_;
    // Where the run stored its last reading.
    QDate dataAutomacao_;
    int periodoAutomacao_ = 0;
};

}  // namespace kvt::pumps

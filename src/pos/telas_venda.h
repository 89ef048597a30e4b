#pragma once
// The three sale screens of the forecourt over one sale engine: the typed-items screen
// `movimento_cupom_fiscal` and the automation screens `movimento_cupom_fiscal_auto` and
// `Movimento_Nfce_Auto`. TelaVenda holds what the three share (the operator's identification
// frame, the item frame, the coupon panel, the closing frame and the status line); each screen adds
// its own controls and takes its differences from its policy.

#include "platform/timer.h"
#include "pos/fechamento_cupom.h"
#include "pos/item_venda.h"
#include "pos/motor_venda.h"
#include "pos/rotinas_dia_ecf.h"
#include "pos/veiculo_venda.h"

#include <QWidget>
#include <memory>
#include <QPointer>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QAction;
class QCheckBox;
class QPushButton;
class QSerialPort;
class QTableWidget;
class QTextEdit;
class cCartaoAbastecimento;

namespace kvt::shell {
class EventWiring;
}

namespace kvt::pos {

void registraTelasVenda();
class AutomacaoBicos;
class FechamentoVenda;
class AutomacaoPedidos;
class FechamentoCaixa;
struct SlotBico;

class TelaVenda : public QWidget {
    Q_OBJECT
public:
    ~TelaVenda() override;

    MotorVenda& motor() { return motor_; }
    // The item being entered; its postings (ServicosVenda) are connected by the program.
    ItemVenda& item() { return item_; }

    // Identification frame.
    QGroupBox* frm_ponto;
    QLineEdit* txt_funcionario_ponto;
    QComboBox* dtcboFuncionario;
    QLineEdit* txt_senha_ponto;
    QPushButton* cmd_ok_ponto;
    QPushButton* cmd_cancelar_ponto;
    // Item frame.
    QGroupBox* frmDados;
    QLineEdit* txt_cliente;
    QComboBox* dtcboCliente;
    QComboBox* cboTipoSubEstoque;
    QLineEdit* txt_produto;
    QComboBox* dtcboProduto;
    QLineEdit* txt_valor_unitario;
    QLineEdit* txt_quantidade;
    QLineEdit* txt_valor_total;
    QPushButton* cmdPesquisa;
    // Coupon panel and status line.
    QTextEdit* txt_cupom_fiscal;
    QLabel* lbl_mensagem;
    // Closing frame (frmFechamentoCupom on the typed-items screen, frm_fechamento_cupom on the others).
    QGroupBox* frameFechamento;
    QComboBox* cbo_forma_pagamento;
    QLineEdit* txt_valor_recebido;
    QLineEdit* txt_valor_desconto;
    QLineEdit* txt_numero_cheque;
    QLabel* lbl_valor_troco;
    QPushButton* cmd_ok2;
    QPushButton* cmd_cancelar2;
    // The consumer and vehicle fields of the closing frame (telas_venda_veiculo.cpp).
    QLineEdit* txt_cpf;
    QLineEdit* txt_nome_cliente;
    QLineEdit* txt_observacao;
    QLineEdit* txt_observacao_2;
    QPushButton* cmdInformaPlacaVeiculo;

    kvt::Timer Timer2;

    // The vehicle of the coupon: the customer's vehicle chosen (0: none) and the plate typed.
    int veiculoEscolhido() const { return codigoVeiculo_; }
    const PlacaVeiculo& placaVeiculo() const { return placa_; }
    // The consumer and vehicle fields into what the closing reads.
    virtual void preencheFechamentoVeiculo(FechamentoCupom& f) const;

    // The cancellations the function keys call once the printer and the operator agreed: the last
    // item of the open coupon, and the last coupon. True when done (teclas_venda.cpp).
    std::function<bool()> cancelaItemCupom;
    std::function<bool()> cancelaCupomFiscal;
    // The closing frame was opened by the operator's key (F10), not by the new-coupon routine.
    bool fechamentoPeloOperador() const { return fechamentoPeloOperador_; }
    QLabel* lbl_valor_compra;
    QLabel* lbl_numero_cheque;
    QLabel* lbl_telefone;
    QLineEdit* txt_telefone;


    // The closing of the open coupon (fechamento_venda.h) and the closing frame's routines
    // (telas_fechamento.cpp).
    FechamentoVenda& fechamento() { return *fechamento_; }
    void CarregaFormasPagamento();
    void MostraCamposCheque();
    void OcultaCamposCheque();
    // peloOperador: opened by the closing button or key (else a coupon left open is closed at once).
    void MostraFechamentoCupom(bool peloOperador);
    virtual bool ValidaCampos2();
    // What the closing reads of the frame.
    FechamentoCupom LeFechamento() const;

    // The screen's product list query (rebuilt at each activation of the typed-items screen).
    QString sqlProdutos() const { return sqlProdutos_; }

    // The screen's routines.
    void MostraIdentificacaoFuncionario();
    void ConfirmaIdentificacaoFuncionario();
    bool ValidaCamposPonto();
    void LiberaObjetos();
    bool TestaEmpresa();
    void HabilitaTimers(bool liga);

    // The fiscal printer's day routines (rotinas_dia_ecf.cpp).
    void VerificaHorarioVerao();
    MudancaHorarioVerao* mudancaHorarioVerao() const { return verao_; }
    void GeraArquivoCat52(const QDate& inicial, const QDate& final);
    bool CapturaArquivoCat52(const QDate& dia, const QString& arquivo);

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void txt_funcionario_ponto_GotFocus();
    void txt_funcionario_ponto_KeyPress(int& keyAscii);
    void txt_funcionario_ponto_LostFocus();
    void dtcboFuncionario_GotFocus();
    void dtcboFuncionario_LostFocus();
    void dtcboFuncionario_KeyPress(int& keyAscii);
    void txt_senha_ponto_GotFocus();
    void txt_senha_ponto_KeyPress(int& keyAscii);
    void cmd_ok_ponto_Click();
    void cmd_cancelar_ponto_Click();
    void Timer2_Timer();
    // Item entry.
    void txt_cliente_GotFocus();
    void txt_cliente_KeyPress(int& keyAscii);
    void txt_cliente_LostFocus();
    void txt_produto_GotFocus();
    void txt_produto_KeyPress(int& keyAscii);
    void txt_produto_LostFocus();
    void dtcboProduto_GotFocus();
    void dtcboProduto_KeyPress(int& keyAscii);
    void dtcboProduto_LostFocus();
    void txt_quantidade_GotFocus();
    void txt_quantidade_KeyPress(int& keyAscii);
    void txt_quantidade_LostFocus();
    void txt_valor_unitario_GotFocus();
    void txt_valor_unitario_KeyPress(int& keyAscii);
    void txt_valor_unitario_LostFocus();
    void txt_valor_total_GotFocus();
    void txt_valor_total_KeyPress(int& keyAscii);
    // The product lookup of the item frame.
    void cmdPesquisa_Click();
    void txt_valor_total_LostFocus();
    // Consumer and vehicle fields of the closing frame.
    void cmdInformaPlacaVeiculo_Click();
    void txt_cpf_GotFocus();
    void txt_cpf_KeyPress(int& keyAscii);
    void txt_cpf_LostFocus();
    void txt_nome_cliente_KeyPress(int& keyAscii);
    void txt_observacao_KeyPress(int& keyAscii);
    void txt_observacao_2_KeyPress(int& keyAscii);
    void txt_valor_desconto_GotFocus();
    void txt_valor_desconto_KeyPress(int& keyAscii);
    void txt_valor_desconto_LostFocus();
    // F12 cancels the last coupon.
    void txt_cliente_KeyDown(int& keyCode, int shift);
    void dtcboCliente_GotFocus();
    void dtcboCliente_KeyPress(int& keyAscii);
    void dtcboCliente_LostFocus();
    // Closing frame.
    void cbo_forma_pagamento_GotFocus();
    void cbo_forma_pagamento_KeyPress(int& keyAscii);
    void cbo_forma_pagamento_LostFocus();
    void txt_valor_recebido_GotFocus();
    void txt_valor_recebido_KeyPress(int& keyAscii);
    void txt_valor_recebido_LostFocus();
    void txt_numero_cheque_GotFocus();
    void txt_numero_cheque_KeyPress(int& keyAscii);
    void txt_telefone_GotFocus();
    void txt_telefone_KeyPress(int& keyAscii);
    void txt_telefone_LostFocus();
    void cmd_ok2_GotFocus();
    void cmd_ok2_Click();
    void cmd_cancelar2_GotFocus();
    void cmd_cancelar2_Click();

protected:
    explicit TelaVenda(TipoTela tela, QWidget* parent = nullptr);
    // A site setting of the workstation ("SIM" in section "CUPOM FISCAL").
    bool siteSetting(const QString& chave) const;
    void montaFechamento();
    void ligaEventosFechamento();
    // A closing-frame box another part of the screen adds (empty text when the screen has none).
    QLineEdit* campoFechamento(const char* nome) const;
    QString textoFechamento(const char* nome) const;
    void defineFechamento(const char* nome, const QString& texto);
    // What the closing does on the screen once the printer closed the coupon, or when it stays open.
    virtual void aposFechamento(bool fechado) = 0;
    virtual void escondeFechamento() = 0;
    // The closing frame shown over an open coupon, or gone.
    virtual void fechamentoNaTela(bool) {}
    std::unique_ptr<FechamentoVenda> fechamento_;
    bool fechamentoPeloOperador_ = false;

    // What each screen adds.
    virtual void montaControlesProprios(QGridLayout* grade) = 0;
    virtual void carga() = 0;                      // its own load steps
    virtual void preparaOperador() = 0;            // the full set-up's frame state
    virtual void liberaFuncoes(bool liberadas) = 0;   // LiberaBotoes / HabilitaMenus
    virtual void limpaCampos() = 0;
    virtual void mostraCupomExistente(const cMovimentoCupomFiscal& l);
    virtual void aposIdentificacao() {}
    // What a till cut between taking a fuelling and printing its item left taken (automation).
    virtual void recuperaAbastecimentosTomados() {}
    // The login frame's employee box: the automation screens arm and disarm the badge reader.
    virtual void entraCodigoFuncionario() {}
    virtual void saiCodigoFuncionario() {}
    // After the operator is identified: false stops the login (his own cash is not open).
    virtual bool confereCaixaOperador() { return true; }

    void montaTela();
    // The first size: the layout's, within the screen the window opens on, centred on it.
    void tamanhoInicial();
    static void mantemLugar(QWidget* w);   // hidden, it keeps its place in the layout
    void ligaEventos();
    void focaControle(const QString& nome);
    void preencheListas();
    void escolheSubEstoque(int indice);
    void mostraCupom(int numero, const QDate& data);
    // The item boxes to the item and back; the item recorded (GravaItem or GravaItemCupom).
    void ligaEventosItem();
    void limpaProduto();
    void leItem();
    void mostraItem();
    // The item recorded; on A and N true when it was printed and its line saved.
    bool gravaItem();
    // The consumer and vehicle fields: built into the closing frame, wired, the plate shown and
    // the coupon's vehicle forgotten.
    void montaCamposVeiculo();
    void ligaEventosVeiculo();
    virtual void mostraPlaca();
    void limpaPlaca() { placa_ = {}; }
    void esqueceVeiculo();
    bool okDireto() const;   // Enter on the name and second observation goes to O&K (M)

    // The day routines' screen side: the notice over the coupon box and back.
    void cobreCupom(const QString& aviso);
    void devolveCupom();
    virtual bool enviaMudancaHorario() = 0;
    void geraCat52Ativacao();

    MotorVenda motor_;
    kvt::Timer* timerPrincipal_ = nullptr;   // Timer1 / TimerAutomacao
    int intervaloPrincipal_ = 900;           // after the daylight-saving change
    MudancaHorarioVerao* verao_ = nullptr;
    bool cupomCoberto_ = false;
    QString textoCupomGuardado_;
    // What the daylight-saving notice locked: every control but the coupon box, given back after.
    std::vector<QPointer<QWidget>> bloqueados_;
    ItemVenda item_{motor_};
    QString ultimoControle_;
    kvt::shell::EventWiring* wiring_ = nullptr;
    bool desativada_ = false;
    // Set only while a badge read identifies the operator: no password is typed or read back.
    bool identificadoPorCracha_ = false;
    int empresaPreparada_ = 0;
    QString sqlProdutos_;
    int codigoVeiculo_ = 0;
    PlacaVeiculo placa_;
    // The F12 cancellation of the last coupon: the automation screens' (from the product or the
    // customer box) and the typed-items screen's.
    void CancelaUltimoCupomAutomacao(bool doProduto);
    void CancelaUltimoCupomManual();
    void aposCancelarCupom();
};

class movimento_cupom_fiscal : public TelaVenda {
    Q_OBJECT
public:
    explicit movimento_cupom_fiscal(QWidget* parent = nullptr);

    // Coupon header.
    QLineEdit* txt_numero_cupom;
    QLineEdit* msk_data;
    QLineEdit* txt_ordem;
    QLineEdit* msk_hora;
    QComboBox* cbo_periodo;
    QLineEdit* txt_cliente_conveniado;
    QComboBox* dtcboClienteConveniado;
    // Function buttons.
    QGroupBox* frm_botoes;
    QPushButton* cmdConsultaCheq;
    QPushButton* cmdCaixa;
    QPushButton* cmdPrecoTCS;
    QPushButton* cmd_cnc;
    QPushButton* cmd_adm;
    QPushButton* btnMudaPeriodo;
    QPushButton* cmd_ponto;
    QPushButton* cmd_senha;
    QPushButton* cmd_horario_verao;
    QPushButton* cmd_reducao_z;
    QPushButton* cmd_leitura_x;
    QCheckBox* chkDocumentoVinculado;

    kvt::Timer Timer1;
    kvt::Timer TimerBalanca;

    void LiberaBotoes(bool visivel);
    void IniciaLeituraBalanca();
    void CarregaPeriodos();
    // One run of the end-of-day schedule.
    int VerificaDataHora();
    // An agreement customer has its member chosen (or is an ordinary customer).
    bool ValidaClienteConveniado();
    // The members of the agreement listed in dtcboClienteConveniado.
    void CarregaConveniados(int convenio);
    // Product box entered with a customer chosen by name only: the customer's code and members.
    void completaClienteDoCombo();
    // The shop sale chosen in the recent-sales list turned into the coupon (venda_conveniencia.cpp).
    void ImportaVendaConveniencia();
    void TeclaImportaVenda();

public Q_SLOTS:
    void btnMudaPeriodo_Click();
    void cmd_leitura_x_Click();
    void cmd_reducao_z_Click();
    void cmd_horario_verao_Click();
    void cmd_ponto_Click();
    void Timer1_Timer();
    void cmd_senha_Click();
    void cmdConsultaCheq_Click();
    void cmdCaixa_Click();
    void AbreCaixaPista();
    void txt_numero_cupom_GotFocus();
    void msk_data_GotFocus();
    void msk_hora_GotFocus();
    void cbo_periodo_GotFocus();
    void TimerBalanca_Timer();
    // The agreement member of a customer with an agreement (telas_venda_cliente.cpp).
    void txt_cliente_conveniado_GotFocus();
    void txt_cliente_conveniado_KeyPress(int& keyAscii);
    void txt_cliente_conveniado_LostFocus();
    void dtcboClienteConveniado_GotFocus();
    void dtcboClienteConveniado_KeyPress(int& keyAscii);
    void dtcboClienteConveniado_LostFocus();
    // F8 cancels an item, F10 opens the closing, F12 cancels the coupon (cancelamento_venda.cpp).
    void txt_produto_KeyDown(int& keyCode, int shift);
    // The TEF client's functions outside a sale (tef_funcoes.cpp).
    void cmd_adm_Click();
    void cmd_cnc_Click();
    void cmdPrecoTCS_Click();

protected:
    void ligaFuncoesTef();
    void montaControlesProprios(QGridLayout* grade) override;
    void carga() override;
    void preparaOperador() override;
    void liberaFuncoes(bool liberadas) override;
    void limpaCampos() override;
    void mostraCupomExistente(const cMovimentoCupomFiscal& l) override;
    // The coupon header the printer gave (number, date, order, time).
    void mostraCabecalho();
    bool enviaMudancaHorario() override;
    void ligaRotinasDia();
    void ligaMudaPeriodo();
    void ligaEventosConveniado();
    void limpaConveniado();
    int contadorConveniado_ = 0;
    // The end-of-day schedule told the operator that the totalizer moment cannot be read.
    bool momentoIlegivelAvisado_ = false;
    bool ValidaCampos2() override;
    void aposFechamento(bool fechado) override;
    void escondeFechamento() override;
    void ligaCancelamento();
};

// The two automation screens: the same frame with a menu bar, the nozzle buttons and the
// automation timer.
class TelaVendaAutomacao : public TelaVenda {
    Q_OBJECT
public:
    QMenuBar* menuBar;
    QAction* mnuCaixaPista;   // a command of the menu bar itself
    QMenu* mnuConsulta;
    QAction* mnuConsultaCheque;
    QAction* mnuVisualizaVenda;
    QAction* mnuFuncaoADM;   // a command of the menu bar itself
    QAction* mnuLeituraX;   // a command of the menu bar itself
    QMenu* mnuFuncao;
    QAction* mnuTCS;
    QAction* mnuCalculadora;
    QAction* mnuCancelaCartao;
    QAction* mnuFechamentoCaixa;
    QAction* mnuGeraCat52;
    QAction* mnuLancamentoEncerrante;
    QAction* mnuMudaProximoTurno;
    QAction* mnuPontoFuncionario;
    QAction* mnuReducaoZ;
    QMenu* mnuSenha;
    QAction* mnuSenhaIdentifica;
    QPushButton* cmd_encerra_cupom;
    QPushButton* cmd_DescontoCorreio;
    QPushButton* cmdCartaoFidelidadeDesconto;
    std::vector<QPushButton*> cmd_bico;
    std::vector<QLabel*> lbl_automacao_valor;
    QGroupBox* frmDescarregar;
    QComboBox* cboBico;
    QLineEdit* txtQuantidadeDescarregamento;
    QCheckBox* chkDesconto;
    QPushButton* cmdOkDescarregar;
    QPushButton* cmdCancelarDescarregar;
    // The unpaid fuellings.
    QPushButton* cmd_abastecimentos_nao_recebidos;
    QGroupBox* frm_fila_bico;
    QTableWidget* MSFlexGrid;
    QLabel* lbl_fila_valor;
    QLabel* lbl_fila_litros;
    QLabel* lbl_fila_total;
    QPushButton* cmd_fila_ok;
    QPushButton* cmd_fila_sair;
    QPushButton* cmdDescarregar;
    // The operator badge reader ("Porta Leitor RFID").
    QSerialPort* MSCommIdentFid;
    // Plate, odometer and the customer's paper fuelling note of the closing frame.
    QLineEdit* txt_placa;
    QLineEdit* txt_kilometragem;
    QLineEdit* txt_numero_nota_abastecimento;

    kvt::Timer TimerAutomacao;
    kvt::Timer TimerIdentFid;

    void HabilitaMenus(bool habilita);
    void LiberaMenuReducaoZ();
    void CarregaBicos();
    void PosicionaBicos();
    void IniciaAutomacao();
    void MudaHorarioVerao();
    ~TelaVendaAutomacao() override;

    // The nozzle poll and the requests to the pump-automation program.
    AutomacaoBicos& automacaoBicos() { return *bicos_; }
    AutomacaoPedidos& automacaoPedidos() { return *pedidos_; }
    bool ComunicaAutomacaoVarnetoBD(const QString& comando, const QString& parametro,
                                    cCartaoAbastecimento* cartao = nullptr);
    bool ComunicaAutomacaoIonics(const QString& comando, const QString& parametro);
    // The end of a shift (fechamento_caixa.cpp).
    void MostraAguarde(const QString& texto, bool mostra);
    void GravaLogEncerrantes();

    // Fuellings into the sale, the unloading and the archive of settled fuellings
    // (abastecimento_venda.cpp).
    void HabilitaBicos(bool habilita);
    void PreparaGradeFila();
    void MostraAbastecimentoFila();
    // Marks the fuelling of nozzle slot `indice` taken by the coupon (0: received without one).
    bool AutomacaoAlteraTabelaAbastecimento(int indice, int numeroCupom);
    void DescarregaAbastecimento();
    void BaixaAbastecimentoAcertado();
    // The discount the unloading gathered for the open coupon (fuellings brought down to the fuel
    // register's price); the closing dialog shows it and the closing print gives it.
    kvt::Currency descontoDescarregamento() const { return motor_.cupom.descontoDescarregamento; }
    // The operator's own cash of that day (individual forecourt cash), opened when he asks.
    bool VerificaCaixaFuncionario(const QDate& data);
    void AbreCaixaPista();

public Q_SLOTS:
    void mnuFechamentoCaixa_Click();
    void mnuLancamentoEncerrante_Click();
    void mnuMudaProximoTurno_Click();
    void cmd_bico_Click(int index);
    void lbl_automacao_valor_Click(int index);
    void cmd_abastecimentos_nao_recebidos_Click();
    void MSFlexGrid_Click();
    void MSFlexGrid_DblClick();
    void cmd_fila_ok_Click();
    void cmd_fila_sair_Click();
    void cmdDescarregar_Click();
    void cmdOkDescarregar_Click();
    void cmdCancelarDescarregar_Click();
    void cboBico_KeyPress(int& keyAscii);
    void txtQuantidadeDescarregamento_KeyPress(int& keyAscii);
    void chkDesconto_KeyPress(int& keyAscii);
    void mnuCaixaPista_Click();
    void TimerIdentFid_Timer();
    void mnuLeituraX_Click();
    void mnuReducaoZ_Click();
    void mnuGeraCat52_Click();
    void mnuPontoFuncionario_Click();
    void TimerAutomacao_Timer();
    void mnuSenha_Click();
    void mnuCalculadora_Click();
    void mnuVisualizaVenda_Click();
    void mnuConsultaCheque_Click();
    void txt_senha_ponto_LostFocus();
    // F8 cancels the last item, F10 opens the closing, F12 cancels the last coupon.
    void txt_produto_KeyDown(int& keyCode, int shift);
    void txt_placa_KeyPress(int& keyAscii);
    void txt_kilometragem_KeyPress(int& keyAscii);
    void txt_numero_nota_abastecimento_GotFocus();
    void txt_numero_nota_abastecimento_KeyPress(int& keyAscii);

    void preencheFechamentoVeiculo(FechamentoCupom& f) const override;
    void cmd_encerra_cupom_Click();
    // The TEF client's functions outside a sale, the loyalty card of the closing and the
    // automatic discount of the unpaid-fuelling list's total (tef_funcoes.cpp).
    void mnuFuncaoADM_Click();
    void mnuCancelaCartao_Click();
    void mnuTCS_Click();
    void cmdCartaoFidelidadeDesconto_Click();
    void lbl_fila_total_Click();

protected:
    void ligaFuncoesTef();
    // A click with Ctrl held on a nozzle or its value label: the automatic discount of its fuelling.
    static bool cliqueComCtrl();
    void DescontoAutomaticoBico(int index);
    TelaVendaAutomacao(TipoTela tela, QWidget* parent);
    void aposFechamento(bool fechado) override;
    void escondeFechamento() override;
    void fechamentoNaTela(bool mostrado) override;
    void montaControlesProprios(QGridLayout* grade) override;
    void carga() override;
    void preparaOperador() override;
    void liberaFuncoes(bool liberadas) override;
    void limpaCampos() override;
    void aposIdentificacao() override;
    bool enviaMudancaHorario() override;
    void ligaRotinasDia();
    void ligaFechamentoCaixa();
    void entraCodigoFuncionario() override;
    void saiCodigoFuncionario() override;
    bool confereCaixaOperador() override;
    void mostraPlaca() override;
    void montaCamposPlaca();

private:
    void montaAbastecimento();
    void ligaAbastecimento();
    // A fuelling made the next item of the coupon; true when it was printed and saved.
    bool lancaAbastecimento(const SlotBico& s, const QString& origem);
    void recuperaAbastecimentosTomados() override;
    bool marcaAbastecimento(const QDate& data, const QTime& hora, int bico, int numeroCupom, const QString& tipoAcerto);
    void fechaLeitor();

    std::unique_ptr<AutomacaoBicos> bicos_;
    std::unique_ptr<AutomacaoPedidos> pedidos_;
    std::shared_ptr<FechamentoCaixa> fechamentoCaixa_;
};

class movimento_cupom_fiscal_auto : public TelaVendaAutomacao {
    Q_OBJECT
public:
    explicit movimento_cupom_fiscal_auto(QWidget* parent = nullptr);
};

class Movimento_Nfce_Auto : public TelaVendaAutomacao {
    Q_OBJECT
public:
    explicit Movimento_Nfce_Auto(QWidget* parent = nullptr);
    QPushButton* btnNFCe;   // writes a test request to the NFC-e issuer (pedido_nfce.cpp)

public Q_SLOTS:
    void btnNFCe_Click();
};

}  // namespace kvt::pos

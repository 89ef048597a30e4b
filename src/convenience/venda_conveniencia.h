#pragma once
// The shop till: the two shop sale screens `MovimentoVendaConveniencia2` ("Venda de Conveniência")
// and `movimento_venda_conveniencia` ("Pedido de Compra"), one screen class whose differences are
// the entries of its policy (PoliticaLoja). The till is known by the fiscal printer registered for
// this computer's address; it issues no fiscal document: its printer row is only its identity
// (island and number, the sale origin "CON" + number). The operator logs in at the till in the
// screen itself; the program's logged-in user is left as it is.

#include "platform/currency.h"
#include "platform/timer.h"
#include "pos_services/lancamentos_venda.h"
#include "pos_services/terminal_caixa.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cProduto.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace kvt::shell {
class EventWiring;
}

namespace kvt::convenience {

void registraTelasConveniencia();

enum class TipoLoja { Venda2, Pedido };

// What sets the two screens apart; each field is one difference.
struct PoliticaLoja {
    TipoLoja tela;
    QString formulario;              // program name (audit, opener)
    QString legenda;                 // caption at load and while the employee code has the focus
    QString prefixoLegenda;          // caption of the running sale, before the operator
    bool framesSeparados;            // frmDadosProduto and "Detalhes do Cupom" apart from frmDados,
                                     // with "Detalhe ECF", the total labels and the contact label
    QString legendaPonto;            // caption of the login frame
    bool rotuloCaixaOcupado;         // the label "Caixa Fechado/Ocupado"
    bool escondePontoNoLogin;        // the login hides the frame (else sends it behind)
    QString legendaFechaCaixa;       // cmd_fecha_caixa
    QString dicaFechaCaixa;          // its design-time tool tip
    QString perguntaSair, tituloSair;
    QString erroLocalizar;           // BuscaRegistro
    QString erroNumeracao;           // CriaNovaVenda
    QString erroAbreVenda;           // AbreVenda
    bool ordemDoUltimoDoCaixa;       // open sale: next item from the till's latest line (else the
                                     // line the record object holds)
    bool alternaBotoesVenda;         // PreparaVenda toggles "Ca&ncela Pedido"/"Finaliza &Venda"
    bool logFechamento;              // the closing writes the convenience log
    bool limpaRotulosTotais;         // the closing's cancellation empties the total labels
    bool leMarcaGaveta;              // the load keeps the "Impressora Fiscal" brand (cash drawer)
    QString mensagemDataLiberacao;   // start of the release-window date message
    bool totaisEmRotulos;            // the sale text's totals and contact in labels (else in the text)
};
const PoliticaLoja& politicaLoja(TipoLoja tela);

// Whether the shop's cancellations (the till's item and sale, the order-cancellation screen's
// lines, both ways) give the stock, the shift's entry and the product sale back: the company's
// configuration says; a company without one keeps only the marks.
bool CancelamentoDevolveEstoque(int empresa);

class TelaVendaConveniencia : public QWidget {
    Q_OBJECT
public:
    explicit TelaVendaConveniencia(TipoLoja tela, QWidget* parent = nullptr);
    ~TelaVendaConveniencia() override;

    const PoliticaLoja& pol() const { return *pol_; }

    // Login frame.
    QGroupBox* frm_ponto;
    QLineEdit* txt_funcionario_ponto;
    QComboBox* dtcboFuncionario;
    QLineEdit* txt_senha_ponto;
    QPushButton* cmd_ok_ponto;
    QPushButton* cmd_cancelar_ponto;
    QLabel* lblCaixaOcupado = nullptr;
    // Product frame (the older screen keeps these in frmDados).
    QGroupBox* frmDadosProduto = nullptr;
    QLineEdit* txt_produto;
    QPushButton* cmdPesquisa;
    QComboBox* dtcboProduto;
    // Item frame.
    QGroupBox* frmDados;
    QLineEdit* txt_quantidade;
    QLineEdit* txt_valor_unitario;
    QLineEdit* txt_valor_total;
    QPushButton* cmdCancelaVenda;
    QPushButton* cmdFinalizaVenda;
    // Header fields ("Detalhes do Cupom" on the newer screen).
    QGroupBox* frmDadosECF = nullptr;
    QLineEdit* msk_data;
    QLineEdit* msk_hora;
    QComboBox* cbo_periodo;
    QComboBox* cbo_tipo_movimento;
    QLineEdit* txt_numero_cupom;
    QLineEdit* txt_ordem;
    // Closing frame "Fechamento da Venda".
    QGroupBox* frmFechamentoCupom;
    QLineEdit* txtCliente;
    QComboBox* dtcboCliente;
    QComboBox* cbo_forma_pagamento;
    QLineEdit* txt_valor_desconto;
    QLineEdit* txt_valor_recebido;
    QLabel* lbl_valor_compra;
    QLabel* lbl_valor_troco;
    QLabel* lbl_valor_desconto;      // the captions hidden with their boxes
    QLabel* lbl_valor_recebido;
    QLabel* lbll_valor_compra;
    QLabel* lbl_valor_troco1;
    QPushButton* cmd_ok2;
    QPushButton* cmd_cancelar2;
    // Buttons.
    QGroupBox* frm_botoes;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdCaixa;
    QPushButton* cmd_fecha_caixa;
    QPushButton* cmd_senha;
    // Sale text, total labels, contact, status line.
    QTextEdit* txt_cupom_fiscal;
    QLabel* lblTotCompra2 = nullptr;
    QLabel* lblTotValorRecebido2 = nullptr;
    QLabel* lblTotTroco2 = nullptr;
    QLabel* lblContato = nullptr;
    QLabel* lbl_mensagem;
    kvt::Timer Timer2;

    // --- Till state (set by the activation step and the login).
    struct Caixa {
        int ilha = 1;
        int numeroEcf = 0;
        QString origem;                 // "CON" + printer number "00"
        QString serieEcf;
        int periodosPorDia = 1;
        bool ocultaPagamento = false;   // hide-payment flag of the closing step
        bool validaEstoque = false;
        bool validaSubEstoque = false;
        bool atualizaEstoque = false;   // cancellations take stock and ledger back
        bool guardaData = false;        // "Venda de Conveniencia por Planilha" = "SIM"
        QString marcaGaveta;            // older screen: "Impressora Fiscal"
    };
    const Caixa& caixa() const { return caixa_; }
    int operadorCodigo() const { return operadorCodigo_; }
    const QString& operadorNome() const { return operadorNome_; }
    int codigoCliente() const { return codigoCliente_; }
    // Sale state "F" (none open) or "A" (open), the current sale's number and date, the kept date.
    const QString& estadoVenda() const { return estado_; }
    int numeroVenda() const { return numeroVenda_; }
    const QDate& dataVenda() const { return dataVenda_; }
    const QDate& dataGuardada() const { return dataGuardada_; }
    // The text last built for the sale (lines ended by CR LF).
    const QString& textoVenda() const { return textoVenda_; }
    cMovimentoVendaConveniencia& venda() { return venda_; }

    // --- Routines of the screen.
    void MostraBotoes(bool visivel);
    void CarregaPeriodos();
    void CarregaTiposMovimento();
    void LimpaCampos();
    void CriaNovaVenda();
    void PreparaVenda();
    bool BuscaDados();
    bool BuscaRegistro(int numero, const QDate& data, int ordem);
    // An item was recorded: the sale is open.
    void AbreVenda();
    // After the login: the till's last sale, of today or (left open across midnight) of
    // yesterday, whose payment was never written (the till was cut or left before its closing) is
    // open again.
    void RetomaVendaAberta();
    bool ExisteCupom();
    void MontaTextoVenda(int numero, const QDate& data);
    void LiberaObjetos();
    // Till side.
    bool TestaEmpresa();
    // False when this computer has no printer (the program is ending).
    bool CarregaConfiguracaoCaixa();
    bool ValidaCamposPonto();
    // The item about to be recorded lies in the release window (group and total of the item).
    bool VerificaLiberacaoDigitacao2(int codigoGrupo, kvt::Currency valorTotal);
    bool CriaAberturaCaixa();
    // The login frame over the screen (activation, "Sen&ha").
    void MostraLogin();
    // Item entry.
    bool ValidaCampos();
    bool ValidaEstoque();
    void GravaItemVenda();
    void PreencheItemVenda();
    const cProduto& produto() const { return produto_; }
    // "Detalhe ECF" (the newer screen only).
    void Command1_Click();
    // The closing step "Fechamento da Venda".
    void CarregaFormasPagamento();
    void MostraFechamentoVenda();
    bool ValidaCamposFechamento();
    // The sale's gross total (its live items before discount), as the sale text last read it.
    kvt::Currency totalBruto() const { return totalBruto_; }
    // The cancellations of the screen: an item of the open sale (with its justification; the
    // older screen: the last item, without one) and the till's last sale.
    bool CancelamentoCupomFiscalItem(int item, int justificativa);
    bool CancelamentoCupomFiscal();
    // The shop till's posting context.
    kvt::pos_services::ContextoVenda contextoLoja() const;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void Timer2_Timer();
    void msk_data_GotFocus();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_LostFocus();
    void msk_hora_GotFocus();
    void msk_hora_KeyPress(int& keyAscii);
    void txt_numero_cupom_GotFocus();
    void txt_numero_cupom_KeyPress(int& keyAscii);
    void txt_ordem_GotFocus();
    void txt_ordem_KeyPress(int& keyAscii);
    void cbo_periodo_GotFocus();
    void cbo_periodo_KeyPress(int& keyAscii);
    void cbo_tipo_movimento_GotFocus();
    void cbo_tipo_movimento_KeyPress(int& keyAscii);
    void txt_funcionario_ponto_GotFocus();
    void txt_funcionario_ponto_KeyPress(int& keyAscii);
    void txt_funcionario_ponto_LostFocus();
    void dtcboFuncionario_KeyPress(int& keyAscii);
    void dtcboFuncionario_LostFocus();
    void txt_senha_ponto_GotFocus();
    void txt_senha_ponto_KeyPress(int& keyAscii);
    void cmd_ok_ponto_Click();
    void cmd_cancelar_ponto_Click();
    void cmd_senha_Click();
    void cmdCaixa_Click();
    void cmd_fecha_caixa_Click();
    void txt_produto_GotFocus();
    void txt_produto_KeyPress(int& keyAscii);
    void txt_produto_LostFocus();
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
    void txt_valor_total_LostFocus();
    void cmdPesquisa_Click();
    void txt_produto_KeyDown(int& keyCode, int shift);
    void cmdFinalizaVenda_Click();
    void cmdCancelaVenda_Click();
    void cbo_forma_pagamento_GotFocus();
    void cbo_forma_pagamento_KeyPress(int& keyAscii);
    void cbo_forma_pagamento_LostFocus();
    void txt_valor_desconto_GotFocus();
    void txt_valor_desconto_KeyPress(int& keyAscii);
    void txt_valor_desconto_LostFocus();
    // The discount as the box reads it (an empty box is none); nullopt when the text is not one amount.
    std::optional<kvt::Currency> descontoDigitado() const;
    void txt_valor_recebido_GotFocus();
    void txt_valor_recebido_KeyPress(int& keyAscii);
    void txt_valor_recebido_LostFocus();
    void txtCliente_GotFocus();
    void txtCliente_KeyPress(int& keyAscii);
    void txtCliente_LostFocus();
    void dtcboCliente_KeyPress(int& keyAscii);
    void dtcboCliente_LostFocus();
    void cmd_ok2_GotFocus();
    void cmd_ok2_Click();
    void cmd_cancelar2_GotFocus();
    void cmd_cancelar2_Click();

private:
    void monta();
    void ligaEventos();
    void ligaEventosItem();
    void ligaEventosFechamento();
    void clienteEscolhido();
    void escondeFechamento();
    void teclaCancelaItem();
    void teclaCancelaVenda();
    // The take-back of the loaded line (stock, ledger, product-sale record) inside the open transaction.
    bool estornaLinha(const cMovimentoVendaConveniencia& linha, kvt::pos_services::Avisos& avisos);
    bool localizaPorCodigoBarra(const QString& chave);
    void precoDoEstoque();
    void preencheListas();
    void defineStatus(const QString& hint);
    void focaDepois(QWidget* w);
    // The header box's date ("" or not a date: null).
    QDate dataDigitada() const;
    int periodoEscolhido() const;

    const PoliticaLoja* pol_;
    kvt::shell::EventWiring* wiring_ = nullptr;
    kvt::pos_services::RolagemStatus status_{0};
    Caixa caixa_;
    cMovimentoVendaConveniencia venda_;
    // The employee found by the code step; holds the stored password, which no control shows.
    std::unique_ptr<cFuncionario> funcionario_;
    bool funcionarioCarregado_ = false;
    int operadorCodigo_ = 0;
    QString operadorNome_;
    int codigoCliente_ = 0;
    QString estado_ = QStringLiteral("F");
    int numeroVenda_ = 0;
    int ordemVenda_ = 0;           // the item number of the last item recorded
    kvt::Currency totalBruto_;
    kvt::Currency valorCompra_;    // of the closing: gross total less the discount
    bool clientePendente_ = false; // a note sale's customer box takes the focus next
    QDate dataVenda_;
    QDate dataGuardada_;
    QString textoVenda_;
    int empresaAtivada_ = -1;
    bool reentrada_ = false;
    bool fechaSemPerguntar_ = false;
    bool detalhesVisiveis_ = false;
    // Item entry: the entry came from a barcode or a scale label (recorded without the question);
    // the product last looked up.
    bool lidoPorCodigoBarra_ = false;
    bool produtoLido_ = false;
    QString textoLido_;
    cProduto produto_;
};

}  // namespace kvt::convenience

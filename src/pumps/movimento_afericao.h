#pragma once
// "Movimentação de Aferição/Devolução/Transferência": fuel a nozzle delivered without a sale, per
// date, period and nozzle, as a calibration (or return) or as a transfer out of the stock. In the
// cash set each record books one entry of the integration "AFERIÇÃO" in the forecourt cash
// ledger; a transfer also moves the fuel's stock. A record, its cash entry and its stock are one
// transaction: the cash entry is a step of it whose failure is told and leaves the record with no
// entry; a record not written undoes the lot. Opened by the companion program with the request
// "CaixaPista" it inserts, alters or deletes one calibration of a shift.

#include "platform/currency.h"
#include "records/cMovimentoAfericao.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::pumps {

// The entry a calibration or transfer books under "AFERIÇÃO" in the forecourt cash ledger: its
// complement holds the litres and the nozzle's list text ("1 - GASOLINA") as typed.
struct EntradaAfericao {
    int empresa = 0;
    QDate data;
    kvt::Currency valor;
    int bomba = 0;
    QString litros;
    QString bombaTexto;
    int periodo = 1;
    int ilha = 1;
    int tipoMovimento = 2;
    int usuario = 0;
    int origem = 4;
    QDate dataDigitacao;   // a replacement: the typing stamps of the entry it replaces
    QTime horaDigitacao;
};
struct LancamentoAfericao {
    int numero = 0;        // the entry's number; 0 when nothing was written (told below)
    QString mensagem;
    QString titulo;
};
// Posts the entry inside the caller's transaction. A missing integration: "Não existe a
// integração=AFERIÇÃO." / "Registro Inexistente"; a refused insert: "Não foi integrado no caixa o
// valor=" + `valorDigitado` / "Erro de Integridade".
LancamentoAfericao LancaAfericaoCaixa(const EntradaAfericao& e, const QString& valorDigitado);

class movimento_afericao : public QDialog {
    Q_OBJECT
public:
    enum Modo { Navegando = 0, Incluindo = 1, Alterando = 2 };
    explicit movimento_afericao(QWidget* parent = nullptr);
    ~movimento_afericao() override;

    QGroupBox* frm_dados;
    QLineEdit* txtData;
    QComboBox* cbo_periodo;
    QComboBox* cboIlha;
    QComboBox* cbo_bomba;
    QLineEdit* txtQuantidade;
    QLineEdit* txt_valor_litro;
    QLineEdit* txt_valor_total;
    QCheckBox* chk_transferencia;
    QLabel* lbl_total;
    QPushButton* cmd_transfere_dados_lmc;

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

    Modo modo() const { return modo_; }
    const QString& tabela() const { return tabela_; }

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
    void cboIlha_KeyPress(int& keyAscii);
    void cbo_bomba_KeyPress(int& keyAscii);
    void cbo_bomba_LostFocus();
    void txtQuantidade_GotFocus();
    void txtQuantidade_KeyPress(int& keyAscii);
    void txtQuantidade_LostFocus();
    void txt_valor_litro_GotFocus();
    void txt_valor_litro_KeyPress(int& keyAscii);
    void txt_valor_litro_LostFocus();
    void txt_valor_total_GotFocus();
    void txt_valor_total_KeyPress(int& keyAscii);
    void txt_valor_total_LostFocus();
    void chk_transferencia_KeyPress(int& keyAscii);
    void cmd_novo_Click();
    void cmd_novo_KeyPress(int& keyAscii);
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

private:
    struct Aviso {
        QString texto;
        int estilo;
        QString titulo;
    };
    using Avisos = std::vector<Aviso>;

    void LimpaCampos();
    void MostraRegistro();
    void HabilitaBotoes();
    void SomenteNovoSair();
    void DireitosRegistro();
    bool ValidaCampos();
    bool VerificaLiberacaoDigitacao2();
    void PreencheRegistro(int numeroCaixa);
    QString TextoRegistro() const;
    bool IncluiMovimentoCaixa(bool primeira, Avisos& avisos);
    // The cash entry `numero` of the record's date withdrawn, its typing moment kept for the new one.
    void ExcluiMovimentoCaixa(int numero, Avisos& avisos);
    // After a change or deletion refused because another workstation changed or deleted the
    // record since it was shown: told, and the record as stored shown (the last one when it is gone).
    void MostraRecusa(kvt::records::Releitura lida);
    // The company's last record shown, or the screen left for Novo when there is none.
    void MostraUltimo();
    static const QStringList kLivresAfericao;
    bool MovimentaEstoque(const QString& combustivel, kvt::Currency litros, int sinal, Avisos& avisos);
    void ProcessaAfericao();
    void IniciaRequisicao();
    void MostraAvisos(const Avisos& avisos);
    void Fecha();
    int Periodo() const;
    int Ilha() const;
    int Bomba() const;

    cMovimentoAfericao mov_;
    QString tabela_;
    bool lancaCaixa_ = true;
    Modo modo_ = Navegando;
    bool desativada_ = false;
    bool ativada_ = false;
    bool fechada_ = false;
    bool gravou_ = false;

    // The record shown or saved last.
    bool temChave_ = false;
    QDate chaveData_;
    int chavePeriodo_ = 0, chaveBomba_ = 0, chaveIlha_ = 0;
    bool chaveTransferencia_ = false;
    QString chaveCombustivel_;
    kvt::Currency chaveValor_;
    int chaveNumeroCaixa_ = 0;

    // The request of the companion program.
    bool requisicao_ = false;
    QString acao_;
    QDate dataRequisicao_;
    int periodoRequisicao_ = 0, ilhaRequisicao_ = 0;
    int tipoMovimento_ = 2, origem_ = 4, usuarioCaixa_ = 0;

    // The typed date and time of the last cash entry withdrawn, for the entry that replaces it.
    QDate dataDigitacao_;
    QTime horaDigitacao_;
    int numeroCaixa_ = 0;
};

}  // namespace kvt::pumps

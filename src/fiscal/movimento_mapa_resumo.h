#pragma once
// Entry of the Mapa Resumo sheets of the current company, one at a time: typing, correcting,
// deleting, finding and printing them. A new sheet is proposed from the previous one, the net
// sale is recomputed while the grand totalizer is typed, and a sheet whose grand-totalizer
// difference does not balance is refused. Ctrl+V on Novo builds sheets from CAT52 files.

#include "records/cMapaResumo.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <memory>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kvt::fiscal {

class movimento_mapa_resumo : public QDialog {
    Q_OBJECT
public:
    enum Modo { Navegando = 0, Incluindo = 1, Alterando = 2 };

    explicit movimento_mapa_resumo(QWidget* parent = nullptr);
    ~movimento_mapa_resumo() override;

    QGroupBox* fra_dados;
    QLineEdit* msk_data;
    QLineEdit* txt_numero_reducao;
    QLineEdit* txt_ecf_numero;
    QLineEdit* txt_contador_inicial;
    QLineEdit* txt_contador_final;
    QLineEdit* txtContagemReinicioOperacao;
    QLineEdit* txt_gt_inicial;
    QLineEdit* txt_gt_final;
    QLineEdit* txt_cancelamento_item;
    QLineEdit* txtDescontoIcms;
    QLineEdit* txt_valor_contabil;
    QLineEdit* txtAcrescimoIcms;
    QLineEdit* txt_substituicao;
    QLineEdit* txt_isentas;
    QLineEdit* txtNaoIncidencia;
    QLineEdit* txtICMS3;
    QLineEdit* txtIcms7;
    QLineEdit* txtIcms12;
    QLineEdit* txtIcms13;
    QLineEdit* txt_icms_17;
    QLineEdit* txtIcms19;
    QLineEdit* txtIcms25;
    QLineEdit* txt_Contador_Reducoes_Z;
    QLineEdit* txt_observacao_1;
    QLineEdit* txt_observacao_2;

    QPushButton* cmd_novo;
    QPushButton* cmd_alterar;
    QPushButton* cmd_excluir;
    QPushButton* cmd_pesquisa;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_sair;
    QFrame* fra_movimentos;
    QPushButton* cmd_primeiro;
    QPushButton* cmd_anterior;
    QPushButton* cmd_proximo;
    QPushButton* cmd_ultimo;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;

    int modo() const { return modo_; }
    // The key of the sheet in hand.
    QDate chaveData() const { return chaveData_; }
    int chaveNumero() const { return chaveNumero_; }
    int chaveEcf() const { return chaveEcf_; }
    cMapaResumo& mapa();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void cmd_novo_Click();
    void cmd_novo_KeyPress(int& keyAscii);
    void cmd_alterar_Click();
    void cmd_excluir_Click();
    void cmd_pesquisa_Click();
    void cmd_imprimir_Click();
    void cmd_sair_Click();
    void cmd_primeiro_Click();
    void cmd_anterior_Click();
    void cmd_proximo_Click();
    void cmd_ultimo_Click();
    void cmd_ok_Click();
    void cmd_cancelar_Click();

public:
    // Every field of the frame has these three as its GotFocus, KeyPress and LostFocus: entering
    // selects its text, a key goes through its filter (Enter moves on), leaving formats it and
    // runs its recomputation.
    void Campo_GotFocus(QLineEdit* campo);
    void Campo_KeyPress(QLineEdit* campo, int& keyAscii);
    void Campo_LostFocus(QLineEdit* campo);

    bool ValidaCampos();

private:
    enum class Tipo { Data, Contador, Ecf, Reinicio, Moeda, Texto };

    void MostraRegistro();
    void LimpaCampos();
    // The company's last sheet shown, or the screen left for Novo when there is none.
    void MostraUltima();
    void AtribuiCampos();
    void AtribuiCampos(cMapaResumo& m) const;
    void HabilitaBotoes();
    void DesabilitaBotoes();
    void SomenteNovoSair();
    void PreparaNovo();
    void ProposicaoEcf();
    void CalculaValorContabil();
    void CalculaSubstituicao();
    void mostraTipo(QLineEdit* campo, const QString& texto);
    void chaveDosCampos();
    void chaveDoRegistro();
    Currency valor(const QLineEdit* campo) const;
    int inteiro(const QLineEdit* campo) const;
    QDate data() const;

    std::unique_ptr<cMapaResumo> mapa_;
    QHash<QLineEdit*, Tipo> tipos_;
    QHash<QLineEdit*, QString> mensagens_;   // the message of each amount box that holds no amount
    QHash<QLineEdit*, QWidget*> proximo_;
    int modo_ = Navegando;
    QDate chaveData_;
    int chaveNumero_ = 0;
    int chaveEcf_ = 0;
    int empresaAtivacao_ = -1;
    bool desativada_ = false;
};

}  // namespace kvt::fiscal

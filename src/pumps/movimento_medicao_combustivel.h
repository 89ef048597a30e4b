#pragma once
// "Medição dos Combustíveis (Abertura)": the opening stock of every tank of the company for a
// date, in litres, one grid row per tank, the date's rows entered, altered and deleted together.
// The grid cells are typed in an edit box laid over the cell. The dipstick screen
// `MovimentoMedicaoCombustivelRegua` is the same screen with the reading in centimetres typed and
// the litres looked up in the company's conversion table for the tank's capacity. An alteration replaces the grid's
// tanks of the shown date in one transaction: a row not written leaves the date as it was, and a
// row the grid does not list (its fuel left the register) stays. `MovEncerranteAtual` is the same
// screen over the current totalizer readings of a date and period, one reading a row.

#include "platform/currency.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoEncerranteAtual.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::pumps {

class movimento_medicao_combustivel : public QDialog {
    Q_OBJECT
public:
    enum Modo { Navegando = 0, Incluindo = 1, Alterando = 2 };
    enum class Medida { Litros, Regua, Encerrante };
    explicit movimento_medicao_combustivel(Medida medida = Medida::Litros, QWidget* parent = nullptr);
    // The litres of a whole-centimetre reading of the company's tank: its capacity's column of the
    // conversion table; 0 for a tank, reading or capacity the table does not know.
    static kvt::Currency LitrosDaRegua(int empresa, int tanque, int centimetros);

    QGroupBox* frm_dados;
    QLineEdit* txtData;
    QComboBox* cbo_periodo = nullptr;   // the current totalizer screen only
    QTableWidget* fgd_dados;
    QLineEdit* txt_celula;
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
    void fgd_dados_Click();
    void fgd_dados_DblClick();
    void fgd_dados_KeyPress(int& keyAscii);
    void txt_celula_GotFocus();
    void txt_celula_KeyPress(int& keyAscii);
    void txt_celula_LostFocus();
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

private:
    void ResetaGrade();
    void MostraData();
    void CarregaMedicao();
    void CarregaTanques();
    void EstadoNavegacao();
    void EstadoEdicao();
    void VerificaLiberacaoLmc();
    void EditaCelula(const QString& inicio, bool substitui);
    void PosicionaEditor();
    void GravaCelula();
    void ProximaCelula();
    bool GravaMedicao(bool alteracao);
    bool editavel(int coluna) const;
    int colunas() const;
    void Mostra(bool achou);
    // The dates of the screen's records: the measurements, or the current totalizer readings.
    bool LocalizaUltimo();
    bool LocalizaPrimeiro();
    bool LocalizaAnterior();
    bool LocalizaProximo();
    bool LocalizaChave();
    bool ExcluiData(const QDate& data);
    QDate DataAchada() const;
    void CarregaEncerrantes();
    bool GravaEncerrantes(bool alteracao);

    cMedicaoCombustivel med_;
    cMovimentoEncerranteAtual enc_;
    QString tabela_;
    Modo modo_ = Navegando;
    bool desativada_ = false;
    int empresaAtiva_ = -1;
    QDate chaveData_;
    int chaveTanque_ = 0;
    int linhaEdicao_ = -1, colunaEdicao_ = -1;
    bool editando_ = false;
    bool abrindo_ = false;
    bool regua_ = false;
    bool encerrante_ = false;
};

}  // namespace kvt::pumps

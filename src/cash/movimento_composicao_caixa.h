#pragma once
// "Movimento da Composicao do Caixa": the cash of a shift of an island counted line by line, one
// line per kind of money or document handed in. A new composition proposes the next shift and
// fills its lines with what the other entry screens recorded for it; Ok posts the composition to
// the company cash book and stores its lines, in one transaction. The lines are typed in the
// grid: the kind's code or name and the amount, each with its editor over the cell. The screen
// writes no audit rows.

#include "cash/lancamento_composicao.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "shell/tela_cadastro.h"

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::cash {

class movimento_composicao_caixa : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_composicao_caixa(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QComboBox* cbo_periodo;
    QLineEdit* txt_numero_ilha;
    QComboBox* cbo_tipo_movimento;
    QLineEdit* txt_funcionario;
    QComboBox* dtcboFuncionario;
    QTableWidget* fgd_composicao_caixa;
    QLineEdit* txt_celula;
    QComboBox* dtcbo_composicao_celula;
    QLabel* lbl_total;

    // The columns of the grid.
    enum Coluna { ColCodigo = 0, ColNome = 1, ColValor = 2, ColMovimento = 3 };

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void cmd_novo_KeyPress(int& keyAscii);
    void msk_data_GotFocus();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cbo_periodo_GotFocus();
    void cbo_periodo_KeyPress(int& keyAscii);
    void txt_numero_ilha_KeyPress(int& keyAscii);
    void cbo_tipo_movimento_GotFocus();
    void cbo_tipo_movimento_KeyPress(int& keyAscii);
    void txt_funcionario_KeyPress(int& keyAscii);
    void txt_funcionario_LostFocus();
    void dtcboFuncionario_KeyPress(int& keyAscii);
    void dtcboFuncionario_LostFocus();
    void fgd_composicao_caixa_Click();
    void fgd_composicao_caixa_DblClick();
    void fgd_composicao_caixa_KeyPress(int& keyAscii);
    void txt_celula_GotFocus();
    void txt_celula_KeyPress(int& keyAscii);
    void txt_celula_LostFocus();
    void dtcbo_composicao_celula_KeyPress(int& keyAscii);
    void dtcbo_composicao_celula_LostFocus();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool ConfirmaExclusao() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool LocalizaDepoisDeExcluir() override;
    void DepoisDeGravar(bool novo) override;
    bool PesquisaRegistro() override;
    bool RegistroAlteravel() const override;
    bool DigitacaoPermitida() const override;
    QString MensagemExclusaoRecusada() const override;
    bool MostraFalhaGravacao() override;

private:
    void CarregaFuncionarios();
    void CarregaComposicoes();
    void FormataGrade();
    void MostraComposicao();
    void CarregaGrade();
    bool BuscaProximoCaixa();
    void CarregaComposicoesAtivas();
    void SomaTotal();
    // The key typed on the screen, and the lines of the grid (the spare row left out).
    ChaveComposicao ChaveDaTela() const;
    std::vector<LinhaComposicao> LinhasDaGrade() const;
    // The cash-book entries of the lines, kept when a change or a deletion starts.
    std::vector<int> GuardaNumerosCaixa(bool zera);
    // False when the grid holds a kind twice: the save is undone whole, so that no cash entry is
    // left without its line.
    bool GravaComposicao(const ChaveComposicao& chave, const std::vector<LinhaComposicao>& linhas,
                         const std::vector<int>& numeros);
    // Ctrl+P on Novo: every composition of the company from 01/10/2004 on posted again, each one
    // in a transaction of its own; an entry that still says what it would post is kept, any other
    // is taken back first, so a second run changes nothing.
    void ProcessaComposicaoCaixa();
    // The messages of the last posting, shown only once it was committed: those of a save that
    // failed are dropped with it.
    void MostraAvisos();
    void AdicionaLinha(const QStringList& celulas);
    QString Celula(int linha, int coluna) const;
    void EscreveCelula(int linha, int coluna, const QString& texto);
    void EditaCelula(const QString& inicio, bool substitui);
    void EditaCelulaComposicao();
    void PosicionaEditores();
    void FechaEdicaoCelula();
    void AvancaCelula();
    bool editando() const { return estado() != Estado::Navegando; }

    cMovimentoComposicaoCaixa linha_;
    cMovimentoAfericao afericao_;
    cMovimentoBomba bomba_;
    // The key of the line shown or written last.
    ChaveComposicao chave_;
    int chaveComposicao_ = 0;
    std::vector<int> numerosGuardados_;
    std::vector<AvisoLancamento> avisos_;
    int periodos_ = 1;
    int empresa_ = 0;
    bool desativada_ = false;
    bool aberta_ = false;
    // The cell being edited and the editors' state.
    int linhaEdicao_ = -1;
    int colunaEdicao_ = -1;
    bool editandoCelula_ = false;
    bool editandoLista_ = false;
    bool abertoPorPonteiro_ = false;
    bool abrindo_ = false;
};

}  // namespace kvt::cash

#pragma once
// The lookups of the fuel records by one condition on any column: pump movements
// (`consulta_movimento_bomba`), calibrations and transfers (`consulta_movimento_afericao`) and
// tank measurements (`consulta_medicao_combustiveis`). One screen configured per member: its
// table for the logged-in user, the columns shown, their order and the fields answered in the
// parameter string. Only the current company's rows are listed; each member keeps its own last
// condition.

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::records { struct Tabela; }

namespace kvt::pumps {

struct MembroConsulta;

class consulta_combustivel : public QDialog {
    Q_OBJECT
public:
    enum class Membro { MovimentoBomba, MovimentoAfericao, MedicaoCombustiveis };
    explicit consulta_combustivel(Membro membro, QWidget* parent = nullptr);

    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* MSFlexGrid1;

    const QString& tabela() const { return tabela_; }
    void ExecutaPesquisa();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    // F11 Ok, F6 Sair.
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_campo_GotFocus();
    void cbo_operador_KeyPress(int& keyAscii);
    void cbo_operador_GotFocus();
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(int& keyAscii);
    void MSFlexGrid1_KeyDown(int& keyCode, int shift);
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    void MontaGrade();
    void Escolhe();
    const MembroConsulta& membro_;
    const kvt::records::Tabela* definicao_ = nullptr;
    QString tabela_;
    bool desativada_ = false;
    bool ativada_ = false;
};

}  // namespace kvt::pumps

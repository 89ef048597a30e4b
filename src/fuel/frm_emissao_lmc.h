#pragma once
// "Emissão do L.M.C.": the LMC book of one fuel over a range of days on a graphic printer, one
// print job per day, each page numbered as a page of the volume the registry holds for it.

#include "fuel/lmc_pagina.h"
#include "shell/tela_cadastro.h"

#include <initializer_list>

class QComboBox;
class cEmpresa;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::print { class Printer; }

namespace kvt::fuel {

// One day page drawn on the printer (the frame, then the values); the job is left open. The
// company heads the page as the run read it once (none: no heading).
void DesenhaPaginaLmc(kvt::print::Printer& p, const PaginaLmc& pagina, const QString& nomeCombustivel, int numero,
                      const cEmpresa* empresa);

// The frame of the LMC screens: "frm_dados" with the period's dates and their calendar buttons,
// its grid for the rows that follow.
struct QuadroPeriodoLmc {
    QGroupBox* frm_dados;
    QGridLayout* grade;
    QLineEdit* msk_data_i;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_f;
    QPushButton* cmd_data_f;
};
QuadroPeriodoLmc MontaQuadroPeriodoLmc(kvt::shell::TelaRelatorio* tela, const char* rotuloInicial, const char* rotuloFinal);
// Rows of the frame's grid below those it holds: label (with its accelerator), field, button.
struct LinhaQuadro {
    const char* rotulo;
    QWidget* campo;
    QWidget* botao = nullptr;
};
void AdicionaLinhasQuadro(const QuadroPeriodoLmc& q, std::initializer_list<LinhaQuadro> linhas);

// The company's fuels as the book lists them ("G  - GASOLINA COMUM"), in `ordem`.
QStringList CombustiveisLmc(const QString& ordem);

class frm_emissao_lmc : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit frm_emissao_lmc(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* msk_data_i;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_f;
    QPushButton* cmd_data_f;
    QComboBox* cbo_combustivel;
    QLineEdit* txt_pagina;
    QLabel* lbl_estoque_abertura;
    QLabel* lbl_total_recebido;
    QLabel* lbl_vendas_dia;
    QLabel* lbl_afericao;
    QLabel* lbl_estoque_escritural;
    QLabel* lbl_estoque_fechamento;
    QLabel* lbl_perdas_sobras;

public Q_SLOTS:
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift) override;
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cbo_combustivel_KeyPress(int& keyAscii);
    void txt_pagina_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void txt_pagina_GotFocus();
    void txt_pagina_LostFocus();
    void cbo_combustivel_LostFocus();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool ValidaCampos() override;
    QString TextoAuditoria(bool imprimir) const override;
    bool GeraRelatorio(bool imprimir) override;

private:
    bool recusa(QWidget* campo, const QString& mensagem);
    void calculaPagina(const QDate& dia);
    void mostraTotais(const PaginaLmc& p);

    QString combustivel_, nome_;
    int pagina_ = 0;
    std::optional<PaginaLivro> livro_;
};

}  // namespace kvt::fuel

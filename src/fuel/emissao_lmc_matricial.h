#pragma once
// "Emissão do L.M.C. (Impressora Matricial)": the LMC day page of one fuel as a 137-column text
// page through the print script; each print or preview moves on to the next day.

#include "fuel/lmc_pagina.h"
#include "shell/kvt_relatorio_datas.h"

class QComboBox;

namespace kvt::shell { class RoteiroTexto; }

namespace kvt::fuel {

// The page's first line: the box's top rule.
inline constexpr const char* kRegua =
    "       +--------------------------------------------------------------------------------------------------------------------------------+";

// The page's script lines after the preamble: the title for the printer kind, the 83 page lines
// and the closing font and blank line.
void EscrevePaginaLmcMatricial(kvt::shell::RoteiroTexto& r, const PaginaLmc& p, const QString& nomeCombustivel,
                               int pagina, bool matricial);

class emissao_lmc_matricial : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_lmc_matricial(QWidget* parent = nullptr);

    QComboBox* cbo_combustivel;
    QLineEdit* txt_pagina;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_GotFocus();
    void msk_data_LostFocus();
    void msk_data_KeyPress(int& keyAscii);
    void cbo_combustivel_GotFocus();
    void cbo_combustivel_KeyPress(int& keyAscii);
    void cbo_combustivel_LostFocus();
    void txt_pagina_GotFocus();
    void txt_pagina_LostFocus();
    void txt_pagina_KeyPress(int& keyAscii);
    void cmd_data_Click();

protected:
    bool ValidaCampos() override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;

private:
    void calculaPagina();

    QDate lembrada_;
    std::optional<PaginaLivro> livro_;
};

}  // namespace kvt::fuel

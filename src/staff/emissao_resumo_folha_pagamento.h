#pragma once
// "Emite Resumo da Folha de Pagamento": the payroll summary of a month as an 80-column text
// report: one block per employee (lines, totals, net and FGTS), then one line per catalogue code
// with its total over the same employees, closed by the report's totals and the INSS base.

#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "shell/tela_cadastro.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::shell {
class RoteiroTexto;
}

namespace kvt::staff {

// The kinds of employee the summary lists (the list's item numbers).
enum class TipoRegistro { Registrados = 1, NaoRegistrados = 2, Geral = 3 };

struct PedidoResumoFolha {
    int empresa = 0;
    QString mesAno;                              // "yyyymm"
    TipoRegistro tipo = TipoRegistro::Geral;
    QString textoTipo;                           // the kind's text, for the reference line
    QString nomeEmpresa;
    QString cidadeEmpresa;
    QDate dataEmissao;
};

struct TotaisResumoFolha {
    kvt::Currency proventos, descontos, liquido, fgts, baseINSS;
};

// Writes the summary into the script (pages and all) with two queries: the employees' lines in
// name order, and the catalogue with each code's total. A line whose code the catalogue lacks is
// told once per line and left out. Answers the report's totals; the caller shows the script only
// when the earnings are above 0.
TotaisResumoFolha EscreveResumoFolha(db::cConexao& con, const PedidoResumoFolha& pedido,
                                     kvt::shell::RoteiroTexto& roteiro);

class emissao_resumo_folha_pagamento : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_resumo_folha_pagamento(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QComboBox* cbo_tipo_registro;

    const QString& mesEscolhido() const { return mes_; }

public Q_SLOTS:
    void Form_Activate();
    void msk_data_GotFocus();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_LostFocus();
    void cmd_data_Click();
    void cbo_tipo_registro_GotFocus();
    void cbo_tipo_registro_KeyPress(int& keyAscii);

protected:
    bool ValidaCampos() override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    bool ExisteMovimento();
    void CarregaTipoRegistro();

    QString mes_;
};

}  // namespace kvt::staff

#pragma once
// The selection screens of the payables reports: an emission date, a date range with its calendar
// buttons, and the lists each report narrows by (account, supplier, place of payment, kind of
// settlement) with their first entry meaning all. What differs between the screens is one row of
// a table (PoliticaRelatorioPagar); each screen adds only how it runs its report.

#include "shell/tela_cadastro.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::payables {

struct PoliticaRelatorioPagar {
    const char* nome;
    const char* titulo;
    const char* rotuloEmissao;
    const char* rotuloInicial;
    const char* rotuloFinal;
    const char* rotuloConta = nullptr;        // no account list without it
    const char* rotuloFornecedor = nullptr;   // no supplier list without it
    bool todosFornecedores = false;           // every company's suppliers (else the current one's)
    bool localCobranca = false;
    bool tipoDespesa = false;
    const char* rotuloMarca = nullptr;        // the screen's check box
    const char* nomeMarca = nullptr;
    enum class Periodo { PrimeiroVencimento, UltimosDias, Digitacao, DiaAnterior } periodo = Periodo::PrimeiroVencimento;
    int dias = 30;                            // the range's length from or back to the default date
    bool hojeDoSistema = false;               // the emission date and range from the system's date
    // The message for an end before the start: "maior ou igual a <início>." or "maior que a data
    // inicial.".
    bool finalIgual = true;
    bool visualiza = true;                    // a preview button (the drawn listing prints only)
    bool focoImprimir = false;                // the first activation focuses Imprimir
    bool relatorioTexto = false;              // the printer choice of text reports
};

class TelaRelatorioPagar : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    TelaRelatorioPagar(const PoliticaRelatorioPagar& politica, QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QLineEdit* msk_data_i;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_f;
    QPushButton* cmd_data_f;
    QComboBox* cbo_conta = nullptr;
    QComboBox* cbo_fornecedor = nullptr;
    QComboBox* cboLocalizacaoCobranca = nullptr;
    QComboBox* cbo_tipo_despesa = nullptr;
    QCheckBox* marca = nullptr;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool ValidaCampos() override;
    kvt::shell::ImpressoraRelatorio Impressora(bool imprimir) override;
    const PoliticaRelatorioPagar& politica() const { return politica_; }
    // The end of the first activation, once the selection is offered.
    virtual void PrimeiraAtivacao() {}
    QDate emissao() const;
    QDate inicial() const;
    QDate final_() const;
    // The code the chosen entry of a list carries (0: all, or no list).
    static int codigo(const QComboBox* lista);
    static QString texto(const QComboBox* lista);

private:
    void Calendario(QLineEdit* campo, QWidget* proximo);
    QWidget* depoisDasDatas() const;
    void CarregaListas();
    PoliticaRelatorioPagar politica_;
    bool ativada_ = false;
};

// "dd/mm/yyyy" written digit by digit (a listing writes a few dates a row); empty for no date.
QString DataListagem(const QDate& d);

// The heading of the reports of every company: the group's name of the settings file, "GRUPO X"
// when it has none.
QString NomeGrupoEmpresas();

}  // namespace kvt::payables

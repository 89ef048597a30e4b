#pragma once
// "Demonstração dos Encerrantes": for every nozzle of the company its pump's serial number, its
// fuel, the totalizer at the start and at the end of a date range and the litres sold, marked
// where the readings do not account for the litres; then the tanks measured the day after.

#include "pumps/relatorio_base.h"

namespace kvt::pumps {

class lst_demonstracao_encerrante : public RelatorioBombas {
    Q_OBJECT
public:
    explicit lst_demonstracao_encerrante(QWidget* parent = nullptr);

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool ValidaCampos() override;
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    QString TextoAuditoria(bool imprimir) const override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
    bool GeraRelatorio(bool imprimir) override;

private:
    QString tabelaBomba_;
    QString tabelaMedicao_;
};

}  // namespace kvt::pumps

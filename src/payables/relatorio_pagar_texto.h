#pragma once
// The text reports of the payables, print scripts for the preview and the dot-matrix printer: the
// settlements paid in a range (lst_baixa_pagar), the payables typed in a range, company by
// company, for checking what was keyed in (emissao_conta_pagar_conferencia), and the special
// listing (lst_contas_pagar_especial). The drawn listing is in relatorio_pagar_grafico.

#include "payables/relatorio_pagar_tela.h"
#include "platform/currency.h"

#include <map>

namespace kvt::shell { class RoteiroTexto; }

namespace kvt::payables {

class lst_baixa_pagar : public TelaRelatorioPagar {
    Q_OBJECT
public:
    explicit lst_baixa_pagar(QWidget* parent = nullptr);

protected:
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void ImprimeCabecalho(kvt::shell::RoteiroTexto& r, const QStringList& fixas);
};

class emissao_conta_pagar_conferencia : public TelaRelatorioPagar {
    Q_OBJECT
public:
    explicit emissao_conta_pagar_conferencia(QWidget* parent = nullptr);

protected:
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void ImprimeCabecalho(kvt::shell::RoteiroTexto& r, const QStringList& fixas);
};

// "Relação de Contas à Pagar Especial (Epson)": the special listing for dot-matrix printers, with a
// subtotal per due date, and the 10-day summary of the active companies from the emission date.
class lst_contas_pagar_especial : public TelaRelatorioPagar {
    Q_OBJECT
public:
    explicit lst_contas_pagar_especial(QWidget* parent = nullptr);

protected:
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void ImprimeCabecalho(kvt::shell::RoteiroTexto& r);
};

// The company codes the conference leaves out (setting "EmpresasForaConferencia", "5" as
// delivered: codes separated by commas or blanks).
QList<int> EmpresasForaConferencia();

}  // namespace kvt::payables

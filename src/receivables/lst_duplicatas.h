#pragma once
// The trade-bill lists of the current company, drawn by the report layer: "Relação de Duplicatas
// à Receber" (the open bills due in a date range, report file lst_duplicata_receber.rpt) and
// "Relação de Duplicatas Pagas" (the bills paid in a date range, lst_duplicata_paga.rpt), by due
// or payment date or by the customer's name. They read through the program's connection.

#include "shell/kvt_relatorio_datas.h"

class QRadioButton;

namespace kvt::receivables {

// Registers the two report definitions.
void registraRelatoriosDuplicatas();

class lst_duplicatas : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    enum class Tipo { Receber, Pagas };
    lst_duplicatas(Tipo tipo, QWidget* parent = nullptr);

    QRadioButton* opt_ordem0;
    QRadioButton* opt_ordem1;

    kvt::shell::PedidoRelatorio pedido() { return MontaPedido(); }

public Q_SLOTS:
    void Form_Activate();

protected:
    bool ValidaCampos() override;
    QString TextoAuditoria(bool imprimir) const override;
    kvt::shell::PedidoRelatorio MontaPedido() override;

private:
    Tipo tipo_;
};

class lst_duplicata_receber : public lst_duplicatas {
    Q_OBJECT
public:
    explicit lst_duplicata_receber(QWidget* parent = nullptr) : lst_duplicatas(Tipo::Receber, parent) {}
};

class lst_duplicata_paga : public lst_duplicatas {
    Q_OBJECT
public:
    explicit lst_duplicata_paga(QWidget* parent = nullptr) : lst_duplicatas(Tipo::Pagas, parent) {}
};

}  // namespace kvt::receivables

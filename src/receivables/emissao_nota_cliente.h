#pragma once
// "Emissão das Notas p/ Cliente": the statement of a credit customer's open fuelling notes of a
// billing period with the bill's due date, through the report definition "lst_nota_cliente"; for
// one customer, or for every active customer of up to nine due-date rules, each with the period
// and due date of its rule. The companion program asks for it to preview the notes conferred on a
// day ("ConfereNotaAbastecimento|@|<action>|@|<customer>|@|<conference date>|@|<due date>|@|").

#include "records/cCliente.h"
#include "shell/kvt_relatorio_datas.h"

#include <QDate>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvt::receivables {

class emissao_nota_cliente : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_nota_cliente(QWidget* parent = nullptr);

    std::array<QLineEdit*, 9> txt_vencimento;
    QLineEdit* txt_cliente;
    QComboBox* dtcboCliente;
    QCheckBox* chkUnificaEmpresa;
    QCheckBox* chkNotaConferida;
    QCheckBox* chkNaoMudarData;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void Form_Unload(int& cancel);
    void txt_cliente_LostFocus();
    void dtcboCliente_LostFocus();
    void txt_vencimento_LostFocus();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Grafica; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;

private:
    // The rule codes typed, in box order; empty when every box is empty or 0.
    QList<int> Vencimentos() const;
    void AplicaPeriodo(int codigoVencimento);
    bool ImprimeNotasCliente(bool imprimir);
    bool ImprimeRelatorio(bool imprimir);

    cCliente cliente_;
    bool temCliente_ = false;
    QDate vencimento_;
    bool ativada_ = false;
    // A customer chosen in the list whose billing period is not proposed yet.
    bool escolhaNova_ = false;
    bool fechada_ = false;
};

// The definition of the statement.
void registraRelatorioNotaCliente();

}  // namespace kvt::receivables

#pragma once
// "Entrada de Combustíveis": one record per fuel line of a supplier invoice (NF-e), with the tank
// that received it, the litres, the cost per litre and the invoice's tax values. Saving a line
// adds its litres to the fuel's stock and, in the LMC set, queues the invoice header for the
// cloud; the new cost is then offered to the nozzles and products. The user "L.M.C." works on
// the LMC set (Entrada_Combustivel_LMC).

#include "records/cEntradaCombustivel.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kvt::fuel {

class mov_entrada_combustiveis : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit mov_entrada_combustiveis(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* txtDataEmissao;
    QLineEdit* txtData;
    QLineEdit* txtModelo;
    QLineEdit* txtSerie;
    QLineEdit* txtChaveAcesso;
    QComboBox* cboFormaPagamento;
    QComboBox* dtcbo_fornecedor;
    QLineEdit* txt_nota;
    QComboBox* cbo_transporte;
    QComboBox* cbo_combustivel;
    QLineEdit* txtItem;
    QComboBox* cboTanque;
    QLineEdit* txtValorLitro;
    QLineEdit* txtQuantidade;
    QLineEdit* txtValorTotal;
    QLineEdit* txtValorBcIcms;
    QLineEdit* txtAliquotaIcms;
    QLineEdit* txtValorIcms;
    QComboBox* cboCst;
    QLineEdit* txtValorBcIcmsSt;
    QLineEdit* txtValorIcmsSt;
    QLineEdit* txtValorNaoTributadoRedBcIcms;
    QLineEdit* txtValorFrete;
    QPushButton* cmd_transfere_dados_lmc;

    // The table the screen works on.
    const QString& tabela() const { return ec_.Tabela(); }

public Q_SLOTS:
    void Form_Activate();
    void txtData_GotFocus();
    void txtData_LostFocus();
    void txtDataEmissao_GotFocus();
    void txtDataEmissao_LostFocus();
    void cbo_combustivel_LostFocus();
    void cboTanque_GotFocus();
    void cboTanque_LostFocus();
    void txtQuantidade_LostFocus();
    void txtValorTotal_LostFocus();
    void txtAliquotaIcms_LostFocus();
    void txtItem_LostFocus();
    void cmd_transfere_dados_lmc_Click();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool PesquisaRegistro() override;
    QString DescricaoRegistro() const override;
    bool LocalizaDepoisDeExcluir() override;
    bool RegistroAlteravel() const override { return !lmcFechado_; }
    QString TituloFalhaGravacao() const override { return tituloFalha_; }

private:
    // The key of the record last shown or saved.
    struct Lembrado {
        QDate data;
        QString combustivel;
        QString nota;
        int fornecedor = 0;
        int item = 0;
        int ordem = 0;
        QString chaveAcesso;
        bool valido = false;
    };
    void TeclaCampo(QWidget* campo, int& keyAscii);
    void FormataValor(QLineEdit* campo, const QString& formato, int casas);
    void CarregaFornecedores();
    void CarregaTanques();
    QString CodigoCombustivel() const;
    int CodigoFornecedor() const;
    bool EhLmc() const;
    void Lembra();
    void PreencheRegistro(bool novo);
    bool ValidaChaveAcessoTela();
    bool ValidaCST();
    bool AjustaEstoque(const QString& combustivel, kvt::Currency litros);
    void IncluiIntegracaoNuvem(bool alteracao, bool exclusao);
    void OfertaPrecoCusto();
    void AtualizaBotaoTransferencia();
    QString TextoAuditoria() const;

    cEntradaCombustivel ec_;
    Lembrado lembrado_;
    bool alcoolCst060_ = false;
    bool lmcFechado_ = false;
    bool ofertaPendente_ = false;
    bool editando_ = false;
    bool primeiraBusca_ = true;
    int tanqueAntes_ = 0;
    QStringList avisos_;
    // The title of the last save's failure: the delivery's own row, or the fuel's stock.
    QString tituloFalha_ = QStringLiteral("Erro de Integridade!");
};

}  // namespace kvt::fuel

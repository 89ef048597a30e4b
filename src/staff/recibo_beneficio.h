#pragma once
// The monthly receipts of the staff benefits, through the report layer: the basic-food basket
// ("Emissão de Recibo de Cesta Básica", an amount) and the transport vouchers ("Emissão de Recibo
// de Vale Transporte", a number of vouchers). Nothing is stored.

#include "shell/tela_cadastro.h"

#include <QDate>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::staff {

// The report definitions lst_cesta_basica and lst_vale_transporte.
void registraRelatoriosBeneficio();

// The reference month of a receipt: the month before (basket) or after (vouchers) the emission,
// "Dezembro de 2004."
QString MesReferenciaBeneficio(const QDate& emissao, int deslocamento);
// The quantity in words without the currency word: 52 -> "Cinquenta e Dois".
QString QuantidadeExtenso(int quantidade);

// The setting of the alternative basket receipt: the report file replacing the server's one for
// the companies whose name in capitals matches the pattern ("*" any text); empty without it.
QString ReciboCestaAlternativo(const QString& nomeEmpresa);

class ReciboBeneficio : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QComboBox* dbcbo_funcionario;
    QLineEdit* txt_funcionario;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void dbcbo_funcionario_GotFocus();
    void dbcbo_funcionario_LostFocus();
    void dbcbo_funcionario_KeyPress(int& keyAscii);
    void txt_funcionario_Click();
    void txt_funcionario_KeyPress(int& keyAscii);

protected:
    // The differences of the two receipts.
    struct Politica {
        const char* tela;
        const char* titulo;
        bool cesta;
    };
    ReciboBeneficio(const Politica& politica, QWidget* parent);
    bool Visualizar() override;
    bool Imprimir() override;
    kvt::shell::PedidoRelatorio MontaPedido() override;

    // The middle field (amount or quantity) and where the focus goes after the date.
    virtual QLineEdit* campoMeio() const = 0;
    virtual QWidget* focoAposCalendario() const = 0;
    virtual QWidget* focoInicial() const = 0;
    virtual QDate dataOferecida(const QDate& hoje) const = 0;
    virtual void ofereceMeio() = 0;

    Politica politica_;
    QPushButton* ultimo_ = nullptr;
};

class emissao_cesta_basica : public ReciboBeneficio {
    Q_OBJECT
public:
    explicit emissao_cesta_basica(QWidget* parent = nullptr);
    QLineEdit* txt_valor;

public Q_SLOTS:
    void txt_valor_GotFocus();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();

protected:
    bool ValidaCampos() override;
    QLineEdit* campoMeio() const override { return txt_valor; }
    QWidget* focoAposCalendario() const override;
    QWidget* focoInicial() const override;
    QDate dataOferecida(const QDate& hoje) const override;
    void ofereceMeio() override;
};

class emissao_vale_transporte : public ReciboBeneficio {
    Q_OBJECT
public:
    explicit emissao_vale_transporte(QWidget* parent = nullptr);
    QLineEdit* txt_quantidade;

public Q_SLOTS:
    void txt_quantidade_KeyPress(int& keyAscii);

protected:
    bool ValidaCampos() override;
    QLineEdit* campoMeio() const override { return txt_quantidade; }
    QWidget* focoAposCalendario() const override;
    QWidget* focoInicial() const override;
    QDate dataOferecida(const QDate& hoje) const override;
    void ofereceMeio() override;
};

}  // namespace kvt::staff

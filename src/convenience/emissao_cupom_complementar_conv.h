#pragma once
// "Emissão do Cupom Complementar (Conveniência)": for a date range, the shop's sales compared
// product by product with what fiscal coupons already hold, printed as a report; a print run also
// issues one Bematech coupon with the difference, paid in cash, and records each item the printer
// accepts as a coupon line dated with the printer's date (so a later run counts it as covered).
// Each item is taken, before the printer sells it, in the transaction that records its line and
// under the lock of the coupon lines, so two tills at once never cover one sale twice; a coupon a
// run killed half way left open on the printer is settled by the next print run.

#include "shell/kvt_relatorio_datas.h"
#include "fiscal/cupom_complementar_arquivo.h"
#include "platform/currency.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <vector>

namespace kvt::convenience {

// The shop's fiscal cover and sales report, on the program opener by their names.
void registraRelatoriosConveniencia();

// One product of the comparison.
struct ProdutoComplementar {
    int codigo = 0;
    QString nome, unidade;
    int aliquota = 0;
    kvt::Currency quantidadeLoja, valorLoja, quantidadeCupom, valorCupom;
};

// The comparison of a company's range: the products the shop sold (sub-group registered and its
// name without "..."), with what live coupon lines hold, in order of name. `vendas` tells whether
// the range had shop lines at all. One grouped query for the shop and one for the coupons.
std::vector<ProdutoComplementar> ApuraComplementarConveniencia(int empresa, const QDate& inicial, const QDate& final,
                                                               bool* vendas = nullptr);

class emissao_cupom_complementar_conv : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_cupom_complementar_conv(QWidget* parent = nullptr);

    bool ValidaCampos() override;
    // Issues the coupon of the work file on the printer; false when nothing could be sent.
    bool ImpCupomComplementar();
    // The next coupon number and the printer's date and time; false when the printer is off.
    bool BuscaNumeroCupom();
    // Records one item as a coupon line (inside the transaction that takes it; the caller tells
    // the clerk when it fails, once the transaction is over).
    bool AtualizaTabelaCupomFiscal(const kvt::fiscal::ItemCupomComplementar& item, kvt::Currency precoEnviado,
                                   kvt::Currency quantidadeEnviada, kvt::Currency total);

    int periodoCupom() const { return periodoCupom_; }
    int numeroEcf() const { return numeroEcf_; }
    const std::vector<ProdutoComplementar>& lista() const { return lista_; }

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
    // The run: its trail, the coupon work file while printing, the comparison previewed or
    // printed with its coupons issued.
    bool IniciaRodada(bool imprimir) override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    void EncerraRodada(bool, bool) override;
    QWidget* FocoDepois(bool, bool) override { return nullptr; }

private:
    // The product's shop sales of the range beyond its live coupon lines (read under the lock of
    // the coupon lines); 0 or less when coupons hold them all.
    kvt::Currency QuantidadeDescoberta(const kvt::fiscal::ItemCupomComplementar& item);
    // A coupon found open on the printer: one this screen left (its lines all named ".,.", or none)
    // is closed with the items it recorded, the printed item it did not record cancelled on the
    // printer, or cancelled whole when nothing was recorded; every step in the log. False (the
    // clerk told) when the coupon is another screen's.
    bool ConcluiCupomInterrompido();
    // The closing in cash of the coupon's total, the footer last; the printer's last answer.
    int FechaCupomComplementar(kvt::Currency total, bool fechamentoIniciado = false);
    bool ApuraLista();
    void Log(const QString& texto);

    int periodoCupom_ = 5;
    QString serieEcf_;
    int numeroEcf_ = 1;
    std::vector<ProdutoComplementar> lista_;
    kvt::fiscal::GravacaoCupomComplementar arquivo_{kvt::fiscal::kLayoutCupomConveniencia};
    // Carried over from one print run to the next.
    int numeroCupom_ = 0;
    QDate dataCupom_;
    QTime horaCupom_;
    int ordem_ = 0;
    kvt::Currency totalCupom_;
    // The items of the last print run a refusal kept off the coupon.
    QStringList naoEmitidos_;
};

}  // namespace kvt::convenience

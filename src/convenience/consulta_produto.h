#pragma once
// The product lookup `consulta_produto` ("Consulta de Produtos"): any column of the product
// register by one condition, the last condition of the screen offered again. Opened with gString
// "True|@|" it is the sale counters' view (active products only, no cost, margin, stock or
// commission); it answers in gString the chosen product's code followed by "|@|", or nothing.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::convenience {

class consulta_produto : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_produto(QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid;

    bool balcao() const { return balcao_; }

protected:
    void LeParametros() override;
    QString CondicaoPadrao() const override;
    kvt::db::Recordset ConsultaPesquisa(const CondicaoPesquisa& condicao) override;
    void MontaGrade() override;
    void EncheGrade(const kvt::db::Recordset& rs) override;
    QString RespostaDaLinha(int linha) const override;
    QWidget* FocoDepoisDoOk() override;

private:
    bool balcao_ = false;
};

}  // namespace kvt::convenience

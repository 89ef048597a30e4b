#pragma once
// The lookups of the trade bills of the current company by one condition, each keeping its last
// condition: the open bills (`consulta_duplicata_receber`, any column or the customer's name;
// document|@| back in gString), the settled ones (`consulta_baixa_duplicata_receber`, document|@|)
// and the open ones by amount due (`consulta_duplicata_receber_valor`, company|@|document|@|
// customer|@|).

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::receivables {

class consulta_duplicatas : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    enum class Tipo { Abertas, Baixadas, PorValor };
    explicit consulta_duplicatas(Tipo tipo, QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1;

protected:
    QString CondicaoPadrao() const override;
    QWidget* FocoDepoisDoOk() override;

private:
    Tipo tipo_;
};
class consulta_duplicata_receber : public consulta_duplicatas {
    Q_OBJECT
public:
    explicit consulta_duplicata_receber(QWidget* parent = nullptr) : consulta_duplicatas(Tipo::Abertas, parent) {}
};

class consulta_baixa_duplicata_receber : public consulta_duplicatas {
    Q_OBJECT
public:
    explicit consulta_baixa_duplicata_receber(QWidget* parent = nullptr) : consulta_duplicatas(Tipo::Baixadas, parent) {}
};

class consulta_duplicata_receber_valor : public consulta_duplicatas {
    Q_OBJECT
public:
    explicit consulta_duplicata_receber_valor(QWidget* parent = nullptr) : consulta_duplicatas(Tipo::PorValor, parent) {}
};

}  // namespace kvt::receivables

#pragma once
// The lookups of the fuelling notes by one condition of the current company: the settled lines
// (`consulta_baixa_nota`, its last condition saved; the chosen line's key back in gString as
// customer|@|payment date|@|product|@|note|@|order|@|fuelling date|@|company|@|shift|@|) and
// the open lines (`consulta_movimento_nota`, always from the fuelling date of the default date;
// fuelling date|@|shift|@|note|@|customer|@|product|@|).

#include "shell/kvt_tela_pesquisa.h"


namespace kvt::receivables {

class consulta_notas : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    enum class Tipo { Baixadas, Abertas };
    explicit consulta_notas(Tipo tipo, QWidget* parent = nullptr);

    QTableWidget* grade;
};

class consulta_baixa_nota : public consulta_notas {
    Q_OBJECT
public:
    explicit consulta_baixa_nota(QWidget* parent = nullptr) : consulta_notas(Tipo::Baixadas, parent) {}
};

class consulta_movimento_nota : public consulta_notas {
    Q_OBJECT
public:
    explicit consulta_movimento_nota(QWidget* parent = nullptr) : consulta_notas(Tipo::Abertas, parent) {}
};

}  // namespace kvt::receivables

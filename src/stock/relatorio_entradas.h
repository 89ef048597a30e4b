#pragma once
// The two text reports of the product entries: the list of a company's entries of a range of
// entry dates (filtered by group, product and type, with the report's total) and the check list
// of the entries typed in a range of typing dates at every active company (inventory counts
// left out, a total per company and a general total). One layout of 137 columns, 60 lines a page.

#include <QDate>
#include <QString>

namespace kvt::stock {

struct SelecaoEntradas {
    bool conferencia = false;
    QDate emissao, inicial, final;
    // The list's filters (0: all) and the texts of the chosen group and type for the heading.
    int grupo = 0;
    int produto = 0;
    int tipo = 0;
    QString textoGrupo, textoTipo;
};

// Builds the report and shows it (or prints it at once); false when no line was found.
bool EmiteRelatorioEntradas(const SelecaoEntradas& s, bool imprimir);

}  // namespace kvt::stock

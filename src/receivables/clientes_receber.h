#pragma once
// The customer lists of the receivables screens (`dtcboCliente`): the active customers by name,
// each bound to its code.

#include "shell/kvt_relatorio.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kvt::receivables {

// The active customers (only those with agreement members when `comConvenio`), none chosen.
void CarregaClientes(QComboBox* lista, bool comConvenio = false);
// The customer of that code chosen; false (none chosen) when the list does not hold it.
bool EscolheCliente(QComboBox* lista, int codigo);
// Leaving the code box of a statement: an active customer is chosen in the list and the focus
// goes to `seguinte`; an unknown or inactive one is told ("Atenção!") and the focus returns.
void SaidaCodigoCliente(QLineEdit* campo, QComboBox* lista, QWidget* seguinte);
// The code of the customer chosen, 0 when none is.
int ClienteEscolhido(const QComboBox* lista);
// The agreement customer listed for every company (the settlement of trade bills, the statements
// and note reports): the installation setting [RECEBER] ClienteConvenioTodasEmpresas, 0 unless set.
int ClienteConvenioTodasEmpresas();

// An amount column of the note statements (right-aligned, 14 wide) in its own mask: litres and
// unit prices at three places, as the notes hold them.
kvt::shell::ColunaRelatorio ColunaValorNota(const char* titulo, const char* campo, bool totaliza, const char* mascara);

// A note number in a printed column `largura` characters wide: in `formato` when it fits, its
// digits alone when the thousands dots would not (a nine-digit number), so it never runs into
// the column beside it.
QString NumeroNaColuna(qint64 numero, const QString& formato, int largura);

}  // namespace kvt::receivables

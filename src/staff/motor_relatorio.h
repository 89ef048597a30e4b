#pragma once
// The report engine's place in the program: a report file run with its sort fields, named
// formulas, selection formula and destination. The report files and their layouts live outside
// the program; the screens only hand over the request and rely on no result. The engine that
// runs a request is installed by the program (and by the tests); without one a request is told
// as not possible on this workstation.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace kvt::staff {

struct PedidoRelatorio {
    enum class Destino { Janela, Impressora };
    QString arquivo;          // the report file, a Windows path
    Destino destino = Destino::Janela;
    QStringList ordenacao;    // "+{Tabela.Campo}" in order
    QStringList formulas;     // "nome = BeforeReadingRecords;\"valor\""
    QString selecao;          // the selection formula
};

// Runs a request; answers an empty text when it ran, else what went wrong.
using ExecutorRelatorio = std::function<QString(const PedidoRelatorio&)>;
// Installs the engine (an empty function restores the default); answers the previous one.
ExecutorRelatorio DefineExecutorRelatorio(ExecutorRelatorio executor);
QString ExecutaRelatorio(const PedidoRelatorio& pedido);

// A named formula with a text value: the value as a quoted literal, a quote inside it doubled.
QString FormulaRelatorio(const QString& nome, const QString& valor);
// A date inside a selection formula: "date(yyyy,mm,dd)".
QString DataSelecao(const QDate& data);

}  // namespace kvt::staff

/*
 * Passes report requests to one replaceable executor, which until another is installed only
 * answers with an error text, and builds the formula and date texts a request carries.
 */
#include "staff/motor_relatorio.h"

#include "platform/paths.h"

#include <QFileInfo>

namespace kvt::staff {

namespace {

QString semMotor(const PedidoRelatorio& p)
{
    if (!QFileInfo::exists(kvt::paths::toLocal(p.arquivo)))
        return QStringLiteral("Arquivo de relatório não encontrado: ") + p.arquivo;
    return QStringLiteral("Não há gerador de relatórios instalado nesta estação para emitir ") + p.arquivo +
           QStringLiteral(".");
}

// Built on first use, so it is ready even for a call made during static initialisation.
ExecutorRelatorio& executor()
{
    static ExecutorRelatorio e = semMotor;
    return e;
}

}  // namespace

ExecutorRelatorio DefineExecutorRelatorio(ExecutorRelatorio novo)
{
    ExecutorRelatorio anterior = executor();
    executor() = novo ? std::move(novo) : ExecutorRelatorio(semMotor);
    return anterior;
}

QString ExecutaRelatorio(const PedidoRelatorio& pedido) { return executor()(pedido); }

// A value of a"b for the name x gives x = BeforeReadingRecords;"a""b", so the quote cannot end the
// literal early.
QString FormulaRelatorio(const QString& nome, const QString& valor)
{
    QString v = valor;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return nome + QStringLiteral(" = ") + QStringLiteral("BeforeReadingRecords;\"") + v + QLatin1Char('"');
}

QString DataSelecao(const QDate& data) { return QStringLiteral("date(") + data.toString(QStringLiteral("yyyy,MM,dd")) + u')'; }

}  // namespace kvt::staff

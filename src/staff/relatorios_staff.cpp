/*
 * Describes the printed list of employee absences as data and hands it to the report layer.
 * Registration runs no query: the definition carries a function that later turns a request into
 * SQL and parameters, along with the sort keys, columns, grouping and totals used to lay out the
 * rows. The column and group fields are looked up by the aliases of that SELECT, so query and
 * layout have to change together.
 */
#include "staff/relatorios_staff.h"

#include "shell/kvt_relatorio.h"

namespace kvt::staff {

using namespace kvt::shell;

namespace {

QString simNao(const kvt::db::Field& f) { return f.toInt() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não"); }

// "Relação das Faltas dos Funcionários": the company's absences of a date range, of one employee
// or of all, grouped by employee.
DefinicaoRelatorio faltasFuncionarios()
{
    DefinicaoRelatorio d;
    d.nome = QStringLiteral("lst_falta_funcionario");
    d.titulo = QStringLiteral("Relação das Faltas dos Funcionários");
    d.linhasPagina = 50;
    d.linhasCabecalho = {QStringLiteral("Período: {f_data_inicial} a {f_data_final}")};
    d.consulta = [](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        // The LEFT JOIN keeps an absence whose employee has no row in Funcionario. Both end dates
        // belong to the range.
        c.sql = QStringLiteral(
            "SELECT m.Data, m.[Codigo do Funcionario] AS Codigo, f.Nome, m.[Tipo de Falta] AS Tipo, m.Abonada,"
            " m.Justificada, m.Motivo"
            " FROM Movimento_Falta_Funcionario m LEFT JOIN Funcionario f"
            " ON f.Empresa = m.Empresa AND f.Codigo = m.[Codigo do Funcionario]"
            " WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ?");
        // The values follow the order of the question marks: company, first date, last date.
        c.parametros = {p.inteiro(QStringLiteral("empresa")), p.data(QStringLiteral("data_inicial")),
                        p.data(QStringLiteral("data_final"))};
        // Zero or less means all employees. Otherwise the condition and its value are both
        // appended last, which keeps marks and values in step.
        if (p.inteiro(QStringLiteral("funcionario")) > 0) {
            c.sql += QStringLiteral(" AND m.[Codigo do Funcionario] = ?");
            c.parametros.push_back(p.inteiro(QStringLiteral("funcionario")));
        }
        return c;
    };
    // Two employees of one name still make two groups.
    d.ordenaveis = {{QStringLiteral("Funcionario.Nome"), QStringLiteral("f.Nome, m.[Codigo do Funcionario]")},
                    {QStringLiteral("Funcionario.Codigo"), QStringLiteral("m.[Codigo do Funcionario]")},
                    {QStringLiteral("Movimento_Falta_Funcionario.Data"), QStringLiteral("m.Data")}};
    // These keys must exist in ordenaveis. By default the rows come by name, then code, then date,
    // so one employee's absences stay together for the group on Codigo.
    d.ordenacaoPadrao = {QStringLiteral("+{Funcionario.Nome}"), QStringLiteral("+{Movimento_Falta_Funcionario.Data}")};
    d.colunas = {
        {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("Data"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Tipo de Falta"), .campo = QStringLiteral("Tipo"), .largura = 16,
         .texto = [](const kvt::db::Field& f) {
             // Only 1 prints as half a day; any other number, such as 0 or 2, prints as the whole
             // day.
             return f.toInt() == 1 ? QStringLiteral("Meio Período") : QStringLiteral("Período Integral");
         }},
        {.titulo = QStringLiteral("Abonada"), .campo = QStringLiteral("Abonada"), .largura = 7,
         .alinhamento = Alinhamento::Centro, .texto = simNao},
        {.titulo = QStringLiteral("Justificada"), .campo = QStringLiteral("Justificada"), .largura = 11,
         .alinhamento = Alinhamento::Centro, .texto = simNao},
        {.titulo = QStringLiteral("Motivo da Falta"), .campo = QStringLiteral("Motivo"), .largura = 29},
    };
    // The group breaks on the code, not on the name shown beside it in the heading.
    d.grupos = {{.campo = QStringLiteral("Codigo"),
                 .cabecalho = [](const kvt::db::Recordset& r, int linha) {
                     return QStringLiteral("Funcionário: ") + r.at(linha, QStringLiteral("Codigo")).toString() +
                            QStringLiteral(" - ") + r.at(linha, QStringLiteral("Nome")).toString().trimmed();
                 },
                 .total = [](int n) { return QStringLiteral("Total do funcionário: %1 falta(s)").arg(n); }}};
    d.totalGeral = [](int n) { return QStringLiteral("Total geral: %1 falta(s)").arg(n); };
    return d;
}

}  // namespace

void registraRelatoriosStaff() { RegistraRelatorio(faltasFuncionarios()); }

}  // namespace kvt::staff

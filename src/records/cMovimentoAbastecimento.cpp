/*
 * Moves fuellings between unpaid and taken through UPDATE statements whose WHERE repeats the state
 * a row must be in, so the count of changed rows tells whether the move took place. Acerto, Numero
 * do Cupom and Codigo da Ecf hold that state together. Tomar normally leaves a row awaiting its
 * coupon; AtribuirCupom then gives it the coupon number, or Devolver frees it. RecuperarTomados
 * settles rows still awaiting after an interruption, and the Voltar methods undo a coupon. The
 * Descarrega methods settle whole date ranges without passing through the awaiting state.
 */
#include "records/cMovimentoAbastecimento.h"

#include <algorithm>

// The unpaid rows of each nozzle, newest first: the automation screens' poll and the queue.
KVT_TABELA(cMovimentoAbastecimento, "Movimento_Abastecimento", KVT_COLUNAS_cMovimentoAbastecimento,
           .chave = {"Empresa", "Bico", "Data", "Hora"},
           .indices = {{"id_abastecimento_acerto", {"Empresa", "Acerto", "Bico", "Data", "Hora"}},
                       {"id_abastecimento_data", {"Empresa", "Data", "Hora"}},
                       {"id_abastecimento_cupom", {"Empresa", "Numero do Cupom", "Codigo da Ecf"}}})

bool cMovimentoAbastecimento::LocalizarCodigo(int empresa, const QDate& data, const QTime& hora, int bico)
{
    // Callers give the nozzle last, but the table's key is company, nozzle, date, time; the values
    // are put in key order here, as in Alterar and Excluir below.
    return Registro::LocalizarCodigo(empresa, bico, data, hora);
}

bool cMovimentoAbastecimento::Alterar(int empresa, const QDate& data, const QTime& hora, int bico)
{
    return Registro::Alterar(empresa, bico, data, hora);
}

bool cMovimentoAbastecimento::Excluir(int empresa, const QDate& data, const QTime& hora, int bico)
{
    return Registro::Excluir(empresa, bico, data, hora);
}

bool cMovimentoAbastecimento::AlterarDesconto(int empresa, const QDate& data, const QTime& hora, int bico,
                                              kvt::Currency desconto, kvt::Currency quantidade)
{
    const int n = conexao().ExecutaSQL(
        // Only an unpaid fuelling: one a coupon already took keeps the amount it was sold for.
        QStringLiteral(R"(UPDATE Movimento_Abastecimento SET [Valor do Desconto] = ?, Quantidade = ?
 WHERE Empresa = ? AND Bico = ? AND Data = ? AND Hora = ? AND Acerto = 0)"),
        {desconto, quantidade, empresa, bico, data, hora});
    // Zero rows means the fuelling is absent or already taken, a negative count that the statement
    // failed. The properties are set only past this point, so a refused discount does not reach
    // them.
    if (n <= 0) return false;
    ValorDesconto = desconto;
    Quantidade = quantidade;
    return true;
}

bool cMovimentoAbastecimento::VoltarAbastecimentoItem(int empresa, const QDate& data, int numeroCupom, int codigoEcf,
                                                     int produto, kvt::Currency quantidade)
{
    // The quantity sold is the fuelling's; among equal ones the earliest goes back first.
    auto rs = conexao().AbreRecordset(
        QStringLiteral(R"(SELECT Bico, Data, Hora, Quantidade FROM Movimento_Abastecimento
 WHERE Empresa = ? AND Data BETWEEN ? AND ? AND [Numero do Cupom] = ? AND [Codigo da Ecf] = ? AND Acerto = 1
   AND [Codigo do Produto] = ?
 ORDER BY Data, Hora, Bico)"),
        {empresa, data.addDays(-1), data, numeroCupom, codigoEcf, produto});
    if (rs.failed() || rs.count() == 0) return false;
    // Index 0, the earliest row, stands when no quantity matches exactly. With rows of 10, 20 and
    // 20 litres, a quantity of 20 picks index 1 and one of 15 falls back to index 0.
    int escolhida = 0;
    for (int i = 0; i < rs.count(); ++i) {
        rs.setPosition(i);
        if (rs.field("Quantidade").toCurrency() == quantidade) {
            escolhida = i;
            break;
        }
    }
    // Without a match the loop ends on the last row, so the position is set again before the key
    // columns are read.
    rs.setPosition(escolhida);
    // Unpaid again, as it was before the coupon took it: of no coupon and no printer.
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Abastecimento SET Acerto = 0, [Numero do Cupom] = 0, [Codigo da Ecf] = 0, [Tipo de Acerto] = ''
 WHERE Empresa = ? AND Bico = ? AND Data = ? AND Hora = ? AND Acerto = 1)"),
               {empresa, rs.field("Bico").toInt(), rs.field("Data").toDate(), rs.field("Hora").toTime()}) > 0;
}

bool cMovimentoAbastecimento::VoltarAbastecimento(int empresa, const QDate& data, int numeroCupom)
{
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Abastecimento SET Acerto = 0, [Numero do Cupom] = 0, [Tipo de Acerto] = ''
 WHERE Empresa = ? AND Data = ? AND [Numero do Cupom] = ? AND Acerto = 1)"),
               {empresa, data, numeroCupom}) > 0;
}

int cMovimentoAbastecimento::VoltarAbastecimentosCupom(int empresa, int codigoEcf, int numeroCupom, const QDate& data)
{
    // A failed statement answers below zero; the clamp turns that into a count, so a failure and a
    // coupon without fuellings both read as 0. The window starts a day early because a fuelling
    // finished before midnight can be sold on a coupon of the next date.
    return std::max(0, conexao().ExecutaSQL(
                           QStringLiteral(R"(UPDATE Movimento_Abastecimento SET Acerto = 0, [Numero do Cupom] = 0, [Codigo da Ecf] = 0, [Tipo de Acerto] = ''
 WHERE Empresa = ? AND Data BETWEEN ? AND ? AND [Numero do Cupom] = ? AND [Codigo da Ecf] = ? AND Acerto = 1)"),
                           {empresa, data.addDays(-1), data, numeroCupom, codigoEcf}));
}

bool cMovimentoAbastecimento::Tomar(int empresa, const QDate& data, const QTime& hora, int bico, int codigoEcf,
                                    const QString& tipoAcerto, int numeroCupom)
{
    const int n = conexao().ExecutaSQL(
        QStringLiteral(R"(UPDATE Movimento_Abastecimento SET Acerto = 1, [Numero do Cupom] = ?, [Codigo da Ecf] = ?, [Tipo de Acerto] = ?
 WHERE Empresa = ? AND Bico = ? AND Data = ? AND Hora = ? AND Acerto = 0)"),
        {numeroCupom, codigoEcf, tipoAcerto, empresa, bico, data, hora});
    // The properties follow the row only once it is taken; when another till was first, the object
    // keeps what it held.
    if (n <= 0) return false;
    Acerto = true;
    NumeroCupom = numeroCupom;
    CodigoEcf = codigoEcf;
    TipoAcerto = tipoAcerto;
    return true;
}

bool cMovimentoAbastecimento::Devolver(int empresa, const QDate& data, const QTime& hora, int bico, int codigoEcf)
{
    // ECF and awaiting mark must both match: a fuelling that already has its coupon number, or
    // that another ECF took, stays as it is and the answer is false.
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Abastecimento SET Acerto = 0, [Numero do Cupom] = 0, [Codigo da Ecf] = 0, [Tipo de Acerto] = ''
 WHERE Empresa = ? AND Bico = ? AND Data = ? AND Hora = ? AND Acerto = 1 AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ?)"),
               {empresa, bico, data, hora, codigoEcf, kAguardandoCupom}) > 0;
}

// Each awaiting row is tried against three cases in order: a recorded line, a printed item without
// a line, and neither. With three rows, no lines, cupomImpresso 500 and itensSemLinha 1, the
// latest row gets coupon 500, the counter drops to 0, the other two are freed and the answer is 2.
// With the default arguments, the rows without a line go to Devolver.
int cMovimentoAbastecimento::RecuperarTomados(int empresa, int codigoEcf, int cupomImpresso, int itensSemLinha)
{
    // The latest taken first: the printer's unrecorded item is the last one it printed.
    auto rs = conexao().AbreRecordset(
        QStringLiteral(R"(SELECT Bico, Data, Hora FROM Movimento_Abastecimento
 WHERE Empresa = ? AND [Numero do Cupom] = ? AND [Codigo da Ecf] = ? AND Acerto = 1 ORDER BY Data DESC, Hora DESC, Bico)"),
        {empresa, kAguardandoCupom, codigoEcf});
    int devolvidos = 0;
    for (int i = 0; i < rs.count(); ++i) {
        rs.setPosition(i);
        // These values are the row's key and also build the name searched for below. The dash
        // after the nozzle matters: without it nozzle 3 would also match lines of nozzle 31.
        const int bico = rs.field("Bico").toInt();
        const QDate data = rs.field("Data").toDate();
        const QTime hora = rs.field("Hora").toTime();
        // The item line names its fuelling "dd/mm/yyyy-hh:mm:ss-nozzle-…".
        const QString nome = data.toString(QStringLiteral("dd/MM/yyyy")) + u'-' + hora.toString(QStringLiteral("HH:mm:ss")) + u'-' +
                             QString::number(bico) + QStringLiteral("-%");
        // A coupon opened before midnight keeps its own date.
        const int cupom = conexao().ExecutaEscalar(
            QStringLiteral(R"(SELECT [Numero do Cupom] FROM Movimento_Cupom_Fiscal
 WHERE Empresa = ? AND [Codigo da Ecf] = ? AND Data >= ? AND Nome LIKE ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0
 ORDER BY Data DESC, [Numero do Cupom] DESC LIMIT 1)"),
            {empresa, codigoEcf, data.addDays(-1), nome}).toInt();
        // The search leaves out cancelled coupons and items, so a fuelling found only on those
        // goes on to the next cases. A match here does not use up itensSemLinha.
        if (cupom > 0) {
            AtribuirCupom(empresa, data, hora, bico, codigoEcf, cupom);
        } else if (cupomImpresso > 0 && itensSemLinha > 0) {
            // Printed on the coupon and cut before its line went in: sold there, never again.
            if (AtribuirCupom(empresa, data, hora, bico, codigoEcf, cupomImpresso)) --itensSemLinha;
        } else if (Devolver(empresa, data, hora, bico, codigoEcf)) {
            ++devolvidos;
        }
    }
    return devolvidos;
}

bool cMovimentoAbastecimento::AtribuirCupom(int empresa, const QDate& data, const QTime& hora, int bico, int codigoEcf,
                                            int numeroCupom)
{
    // The row need not be awaiting: a taken row of this ECF gets the new number whatever coupon it
    // held, while an unpaid one is not touched.
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Abastecimento SET [Numero do Cupom] = ?
 WHERE Empresa = ? AND Bico = ? AND Data = ? AND Hora = ? AND Acerto = 1 AND [Codigo da Ecf] = ?)"),
               {numeroCupom, empresa, bico, data, hora, codigoEcf}) > 0;
}

QList<kvt::Currency> cMovimentoAbastecimento::ValoresTomados(int empresa, int codigoEcf)
{
    // COALESCE makes a NULL discount count as zero, where the plain subtraction would give NULL:
    // 100.00 stays 100.00, and with a discount of 2.50 becomes 97.50. Keep the ORDER BY equal to
    // the one in RecuperarTomados, since a position in this list stands for the same fuelling
    // there.
    auto rs = conexao().AbreRecordset(
        QStringLiteral(R"(SELECT [Valor Total] - COALESCE([Valor do Desconto], 0) FROM Movimento_Abastecimento
 WHERE Empresa = ? AND [Numero do Cupom] = ? AND [Codigo da Ecf] = ? AND Acerto = 1 ORDER BY Data DESC, Hora DESC, Bico)"),
        {empresa, kAguardandoCupom, codigoEcf});
    QList<kvt::Currency> valores;
    for (int i = 0; i < rs.count(); ++i) valores << rs.at(i, 0).toCurrency();
    return valores;
}

bool cMovimentoAbastecimento::ExisteTomado(int empresa, int codigoEcf)
{
    return conexao()
               .ExecutaEscalar(QStringLiteral(R"(SELECT COUNT(*) FROM Movimento_Abastecimento
 WHERE Empresa = ? AND [Numero do Cupom] = ? AND [Codigo da Ecf] = ? AND Acerto = 1)"),
                               {empresa, kAguardandoCupom, codigoEcf})
               .toInt() > 0;
}

bool cMovimentoAbastecimento::DescarregaAbastecimentos(int empresa, const QDate& dataInicial, const QDate& dataFinal,
                                                       int codigoEcf, const QString& tipoAcerto)
{
    // Coupon 0 instead of kAguardandoCupom keeps these rows out of RecuperarTomados. The test is
    // >= 0, not > 0, because a range with nothing unpaid is still a success.
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Abastecimento SET Acerto = 1, [Numero do Cupom] = 0, [Codigo da Ecf] = ?,
 [Tipo de Acerto] = ? WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Acerto = 0)"),
               {codigoEcf, tipoAcerto, empresa, dataInicial, dataFinal}) >= 0;
}

bool cMovimentoAbastecimento::DescarregaAbastecimentosFuncionario(int empresa, const QDate& dataInicial,
                                                                  const QDate& dataFinal, int codigoEcf,
                                                                  const QString& tipoAcerto, int funcionario)
{
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Abastecimento SET Acerto = 1, [Numero do Cupom] = 0, [Codigo da Ecf] = ?,
 [Tipo de Acerto] = ? WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Acerto = 0 AND [Codigo do Funcionario] = ?)"),
               {codigoEcf, tipoAcerto, empresa, dataInicial, dataFinal, funcionario}) >= 0;
}

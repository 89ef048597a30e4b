/*
 * Reads a source row for update and returns the date and number of the entry it names.
 */
#include "records/lancamento_gravado.h"

namespace kvt::records {

LancamentoGravado LeLancamentoGravado(kvt::db::cConexao& con, const FonteLancamento& o)
{
    LancamentoGravado g;
    const kvt::db::Recordset rs = con.AbreParaAtualizar(QStringLiteral("SELECT [") + o.colunaData + QStringLiteral("], [") +
                                                            o.colunaNumero + QStringLiteral("] FROM ") + o.tabela +
                                                            QStringLiteral(" WHERE ") + o.onde,
                                                        o.chave);
    g.falhou = rs.failed();
    // A failed read also leaves encontrado false, so callers must test falhou before treating the
    // row as absent.
    if (g.falhou || rs.count() == 0) return g;
    g.encontrado = true;
    g.data = rs.at(0, 0).toDate();
    // A NULL number becomes 0, meaning no entry.
    g.numero = rs.at(0, 1).isNull() ? 0 : rs.at(0, 1).toInt();
    return g;
}

}  // namespace kvt::records

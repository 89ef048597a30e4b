/*
 * Moves fuelling note lines between their open and settled forms and queries the settled ones.
 * CopiaNota fills this record from an open line and RestauraNota writes the same columns back, so
 * the two lists must stay matched. Neither touches the database; saving one row and deleting the
 * other is left to the caller.
 */
#include "records/cBaixaNotaAbastecimento.h"

#include "records/cMovimentoNotaAbastecimento.h"

// The key needs all seven columns to tell lines apart, since one note can hold several lines. The
// second index leads with the customer, which suits totals taken over every company.
KVT_TABELA(cBaixaNotaAbastecimento, "Baixa_Nota_Abastecimento", KVT_COLUNAS_cBaixaNotaAbastecimento,
           .chave = {"Empresa", "Codigo do Cliente", "Data do Abastecimento", "Numero da Nota", "Ordem",
                     "Codigo do Produto2", "Periodo"},
           .escopo = {"Empresa", "Codigo do Cliente"},
           .indices = {{"id_baixa_nota_pagamento", {"Empresa", "Data do Pagamento", "Periodo"}},
                       {"id_baixa_nota_cliente_data", {"Codigo do Cliente", "Data do Abastecimento"}}})

bool cBaixaNotaAbastecimento::LocalizarUltimaBaixa(int pEmpresa)
{
    // Many lines can share a settlement date, so the remaining key columns break the tie and the
    // same line is found each time.
    return localizarOnde(QStringLiteral("Empresa = ?"), {pEmpresa},
                         QStringLiteral("[Data da Baixa] DESC, [Codigo do Cliente] DESC, [Data do Abastecimento] DESC, "
                                        "[Numero da Nota] DESC, Ordem DESC, [Codigo do Produto2] DESC, Periodo DESC"));
}

kvt::Currency cBaixaNotaAbastecimento::TotalizaValorCliente(int pEmpresa, int pCodigoCliente, const QDate& pDataInicial,
                                                           const QDate& pDataFinal, bool pConferida)
{
    // A column name cannot be a bound parameter, so it is picked from two fixed texts and joined
    // into the SQL. With the conference date, lines that have none fall outside every range.
    const QString data = pConferida ? QStringLiteral("[Data da Conferencia]") : QStringLiteral("[Data do Abastecimento]");
    // Both ends of the range count, and COALESCE turns the sum of no rows into 0.
    QString sql = QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Baixa_Nota_Abastecimento"
                                 " WHERE [Codigo do Cliente] = ? AND ") +
                  data + QStringLiteral(" >= ? AND ") + data + QStringLiteral(" <= ?");
    kvt::db::Params p{pCodigoCliente, pDataInicial, pDataFinal};
    // The company condition comes last so that its value, appended to the list, matches the last
    // placeholder.
    if (pEmpresa > 0) {
        sql += QStringLiteral(" AND Empresa = ?");
        p.push_back(pEmpresa);
    }
    return conexao().ExecutaEscalar(sql, p).toCurrency();
}

void cBaixaNotaAbastecimento::CopiaNota(const cMovimentoNotaAbastecimento& n)
{
    // Payment date, amount paid, financial movement, settlement date and bill number are not set
    // here. An object reused for several lines therefore carries those values from one line to the
    // next unless they are assigned again.
    Empresa = n.Empresa;
    CodigoCliente = n.CodigoCliente;
    DataAbastecimento = n.DataAbastecimento;
    NumeroNota = n.NumeroNota;
    Ordem = n.Ordem;
    CodigoProduto2 = n.CodigoProduto2;
    Periodo = n.Periodo;
    Quantidade = n.Quantidade;
    ValorUnitario = n.ValorUnitario;
    ValorTotal = n.ValorTotal;
    CodigoConveniado = n.CodigoConveniado;
    TipoMovimento = n.TipoMovimento;
    Placa = n.Placa;
    Referencia = n.Referencia;
    Emitente = n.Emitente;
    ValorDescontoUnitario = n.ValorDescontoUnitario;
    NumeroMovimentoCaixa = n.NumeroMovimentoCaixa;
    Situacao = n.Situacao;
    Ilha = n.Ilha;
    Origem = n.Origem;
    NumeroCupom = n.NumeroCupom;
    DataConferencia = n.DataConferencia;
    Kilometragem = n.Kilometragem;
    CodigoEcf = n.CodigoEcf;
}

void cBaixaNotaAbastecimento::RestauraNota(cMovimentoNotaAbastecimento& n) const
{
    n.Empresa = Empresa;
    n.CodigoCliente = CodigoCliente;
    n.DataAbastecimento = DataAbastecimento;
    n.NumeroNota = NumeroNota;
    n.Ordem = Ordem;
    n.CodigoProduto2 = CodigoProduto2;
    n.Periodo = Periodo;
    n.Quantidade = Quantidade;
    n.ValorUnitario = ValorUnitario;
    n.ValorTotal = ValorTotal;
    n.CodigoConveniado = CodigoConveniado;
    n.TipoMovimento = TipoMovimento;
    n.Placa = Placa;
    n.Referencia = Referencia;
    n.Emitente = Emitente;
    n.ValorDescontoUnitario = ValorDescontoUnitario;
    n.NumeroMovimentoCaixa = NumeroMovimentoCaixa;
    n.Situacao = Situacao;
    n.Ilha = Ilha;
    n.Origem = Origem;
    n.NumeroCupom = NumeroCupom;
    n.DataConferencia = DataConferencia;
    n.Kilometragem = Kilometragem;
    n.CodigoEcf = CodigoEcf;
}

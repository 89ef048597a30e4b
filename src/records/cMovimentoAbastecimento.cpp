#include "records/cMovimentoAbastecimento.h"

// The unpaid rows of each nozzle, newest first: the automation screens' poll and the queue.
KVT_TABELA(cMovimentoAbastecimento, "Movimento_Abastecimento", KVT_COLUNAS_cMovimentoAbastecimento,
           .chave = {"Empresa", "Bico", "Data", "Hora"},
           .indices = {{"id_abastecimento_acerto", {"Empresa", "Acerto", "Bico", "Data", "Hora"}},
                       {"id_abastecimento_data", {"Empresa", "Data", "Hora"}}})

bool cMovimentoAbastecimento::LocalizarCodigo(int empresa, const QDate& data, const QTime& hora, int bico)
{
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
        QStringLiteral(R"(UPDATE Movimento_Abastecimento SET [Valor do Desconto] = ?, Quantidade = ?
 WHERE Empresa = ? AND Bico = ? AND Data = ? AND Hora = ?)"),
        {desconto, quantidade, empresa, bico, data, hora});
    if (n <= 0) return false;
    ValorDesconto = desconto;
    Quantidade = quantidade;
    return true;
}

bool cMovimentoAbastecimento::VoltarAbastecimento(int empresa, const QDate& data, int numeroCupom)
{
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Abastecimento SET Acerto = 0, [Numero do Cupom] = 0, [Tipo de Acerto] = ''
 WHERE Empresa = ? AND Data = ? AND [Numero do Cupom] = ? AND Acerto = 1)"),
               {empresa, data, numeroCupom}) > 0;
}

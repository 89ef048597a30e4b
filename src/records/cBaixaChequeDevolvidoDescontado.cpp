/*
 * Converts a settled returned cheque into its discounted row and back. DoBaixado normalises the
 * agency and cheque number for the key while keeping the raw texts in other columns, and Baixado
 * rebuilds the settled row from those raw columns. A settled column added later must be carried in
 * both directions, or the round trip loses it.
 */
#include "records/cBaixaChequeDevolvidoDescontado.h"

KVT_TABELA(Baixa_Cheque_Devolvido_Descontado, "Baixa_Cheque_Devolvido_Descontado",
           KVT_COLUNAS_cBaixaChequeDevolvidoDescontado,
           .chave = {"Empresa", "Data do Pagamento", "Numero do Banco", "Numero da Agencia", "Numero do Cheque"},
           .indices = {{"id_descontado_cheque", {"Empresa", "Data de Emissao", "Numero da Conta", "Numero do Cheque Baixado"}}})

Baixa_Cheque_Devolvido_Descontado Baixa_Cheque_Devolvido_Descontado::DoBaixado(const cBaixaChequeDevolvido& b)
{
    // Data do Pagamento, which is part of the key, and Nome do Funcionario are not assigned here.
    Baixa_Cheque_Devolvido_Descontado d;
    d.Empresa = b.Empresa;
    d.NumeroBanco = b.CodigoBanco;
    // The agency is read as a number and padded to four digits: "0010045" gives "0045". Text that
    // is not a number becomes "0000".
    d.NumeroAgencia = QStringLiteral("%1").arg(b.BancoAgencia.mid(3, 4).toInt(), 4, 10, QLatin1Char('0'));
    // Six is a minimum width: "850" becomes "000850", while a longer number keeps all its digits.
    d.NumeroCheque = QStringLiteral("%1").arg(b.NumeroCheque.toLongLong(), 6, 10, QLatin1Char('0'));
    d.Valor = b.Valor;
    d.Emitente = b.Emitente;
    d.DataEntrega = b.DataDevolucao;
    d.Motivo = b.MotivoDevolucao;
    d.CodigoFuncionario = 0;
    d.Inativo = false;
    // The dates shift meaning: the return date went to DataEntrega above, so this column holds the
    // settlement's payment date. Baixado undoes both moves.
    d.DataDevolucao = b.DataPagamento;
    d.DataDigitacao = b.DataDigitacao;
    d.DataEmissao = b.DataEmissao;
    d.NumeroConta = b.NumeroConta;
    d.NumeroChequeBaixado = b.NumeroCheque;
    d.Periodo = b.Periodo;
    d.TipoMovimento = b.TipoMovimento;
    d.DataVencimento = b.DataVencimento;
    d.OrdemDigitacao = b.OrdemDigitacao;
    d.CodigoBarra1 = b.CodigoBarra1;
    d.CodigoBarra2 = b.CodigoBarra2;
    d.CodigoBarra3 = b.CodigoBarra3;
    d.BancoAgencia = b.BancoAgencia;
    d.RecebidoPor = b.RecebidoPor;
    d.ValorPagoDinheiro = b.ValorPagoDinheiro;
    d.ValorPagoChequeAVista = b.ValorPagoChequeAVista;
    d.ValorPagoChequeAPrazo = b.ValorPagoChequeAPrazo;
    d.Situacao = b.Situacao;
    d.CPFCNPJ = b.CPFCNPJ;
    return d;
}

cBaixaChequeDevolvido Baixa_Cheque_Devolvido_Descontado::Baixado() const
{
    cBaixaChequeDevolvido b;
    b.Empresa = Empresa;
    b.DataDigitacao = DataDigitacao;
    b.DataEmissao = DataEmissao;
    b.CodigoBanco = NumeroBanco;
    b.NumeroConta = NumeroConta;
    // Taken from the raw copy, since the padded NumeroCheque may differ from the original text.
    b.NumeroCheque = NumeroChequeBaixado;
    b.Periodo = Periodo;
    b.TipoMovimento = TipoMovimento;
    b.Valor = Valor;
    b.DataVencimento = DataVencimento;
    b.Emitente = Emitente;
    b.OrdemDigitacao = OrdemDigitacao;
    b.CodigoBarra1 = CodigoBarra1;
    b.CodigoBarra2 = CodigoBarra2;
    b.CodigoBarra3 = CodigoBarra3;
    b.BancoAgencia = BancoAgencia;
    b.DataDevolucao = DataEntrega;
    b.MotivoDevolucao = Motivo;
    b.RecebidoPor = RecebidoPor;
    b.DataPagamento = DataDevolucao;
    b.ValorPagoDinheiro = ValorPagoDinheiro;
    b.ValorPagoChequeAVista = ValorPagoChequeAVista;
    b.ValorPagoChequeAPrazo = ValorPagoChequeAPrazo;
    b.Situacao = Situacao;
    b.CPFCNPJ = CPFCNPJ;
    return b;
}

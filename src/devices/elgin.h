#pragma once
// The Elgin function set (Elgin.dll) over the simulated fiscal printer. 1 means done; 0 the
// printer does not answer; -1 it refused. Library fault: LibraryMissing at every call.

#include <QString>

namespace kvt::devices::elgin {

int Elgin_VerificaImpressoraLigada();
int Elgin_FlagsFiscais(int& flag);                 // the Bematech bits
int Elgin_VerificaZPendente(int& flag);            // 1 pending
int Elgin_AbreCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco);
int Elgin_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                const QString& valorUnitario, const QString& quantidade, const QString& acrescimo,
                                const QString& desconto, const QString& indiceDepartamento,
                                const QString& unidadeMedida);
// item "001"; "A" or "D"; "$" (an amount) or "%" (a percentage of the item's value); value with
// two implied decimals or with a comma ("1000" or "10,00": R$ 10,00 or 10 %).
int Elgin_AcrescimoDescontoItemMFD(const QString& item, const QString& acrescimoDesconto, const QString& tipo,
                                   const QString& valor);
int Elgin_CancelaItemGenerico(const QString& numeroItem);
int Elgin_IniciaFechamentoCupomMFD(const QString& acrescimoDesconto, const QString& tipo,
                                   const QString& valorAcrescimo, const QString& valorDesconto);
int Elgin_SubTotal(QString& subTotal);             // 14 digits, cents
int Elgin_EfetuaFormaPagamentoMFD(const QString& forma, const QString& valor, const QString& parcelas,
                                  const QString& descricao);
int Elgin_TerminaFechamentoCupom(const QString& mensagem);
int Elgin_CancelaCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco);
int Elgin_NumeroCupom(QString& numero);
int Elgin_DataHoraImpressora(QString& data, QString& hora);
int Elgin_LeituraX();
int Elgin_ReducaoZ(const QString& data, const QString& hora);
int Elgin_DadosUltimaReducaoMFD(QString& dados);   // 1278 characters
int Elgin_NumeroCaixa(QString& numero);            // 4 digits, the printer's number
int Elgin_ProgramaHorarioVerao();
int Elgin_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado);
int Elgin_VerificaFormasPagamentoMFD(QString& formas);   // 919 characters
int Elgin_AcionaGaveta();
int Elgin_LeituraMemoriaFiscalData(const QString& dataInicial, const QString& dataFinal, const QString& tipo);

// The 1278-character text of the last Redução Z.
QString DadosUltimaReducaoMFDTexto();

}  // namespace kvt::devices::elgin

#pragma once
// The Daruma function sets over the simulated fiscal printer: Daruma32.dll (Daruma_FI_*) and
// DarumaFrameWork.dll. 1 means done; 0 the printer does not answer; -1 the printer refused
// (Daruma_FI_RetornaErroExtendido tells why). Library fault: LibraryMissing at every call.

#include <QString>

namespace kvt::devices::daruma {

// Extended errors of a failed fiscal memory and of a command that could not be recorded (full disk).
enum : int { ErroMemoriaFiscal = 90, ErroGravacao = 91 };

int Daruma_FI_VerificaImpressoraLigada();
int Daruma_FI_VerificaTruncamento(QString& flag);          // "1" truncates
int Daruma_FI_StatusCupomFiscal(QString& status);          // "1" coupon open
int Daruma_FI_SaldoAPagar(QString& saldo);                 // 14 digits, cents
int Daruma_FI_RetornoImpressora(int& ack, int& st1, int& st2);
int Daruma_FI_RetornaErroExtendido(QString& erro);         // three digits, "000" without error
int Daruma_FI_VerificaZPendente(QString& status);          // "1" pending
int Daruma_FI_AbreCupom(const QString& cpfCnpj);
// tipoQuantidade "I" (whole), "F" (fraction of casasDecimais places) or the unit of measure
// ("LT", "UN": a fraction, printed with that unit); tipoDesconto "$" or "%".
int Daruma_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                        const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                        const QString& valorUnitario, const QString& tipoDesconto, const QString& desconto);
int Daruma_FI_CancelaItemAnterior();
int Daruma_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo, const QString& valor);
int Daruma_FI_EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor, const QString& descricao);
int Daruma_FI_TerminaFechamentoCupom(const QString& mensagem);
int Daruma_FI_CancelaCupom();
int Daruma_FI_NumeroCupom(QString& numero);
int Daruma_FI_UltimoItemVendido(QString& numero);   // 4 digits: items of the open (or last) coupon
int Daruma_FI_DataHoraImpressora(QString& data, QString& hora);
int Daruma_FI_LeituraX();
int Daruma_FI_ReducaoZAjustaDataHora(const QString& data, const QString& hora);
int Daruma_FI_ProgramaFormasPagamento(const QString& formas);   // names separated by ";"
int Daruma_FI_AbreRelatorioGerencial();
int Daruma_FI_RelatorioGerencial(const QString& texto);
int Daruma_FI_FechaRelatorioGerencial();
int Daruma_TEF_FechaRelatorio();

// DarumaFrameWork.dll
int eBuscarPortaVelocidade_ECF_Daruma();
int rVerificarReducaoZ_ECF_Daruma(QString& status);        // "1" pending
int iCFAbrir_ECF_Daruma(const QString& cpfCnpj, const QString& nome, const QString& endereco);
int eDefinirProduto_Daruma(const QString& produto);
int regAlterarValor_Daruma(const QString& chave, const QString& valor);

}  // namespace kvt::devices::daruma

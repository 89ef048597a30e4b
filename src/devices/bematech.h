#pragma once
// The Bematech function set (BEMAFI32.DLL) over the simulated fiscal printer: the calls, argument
// texts, fixed-width answers, status bytes and return codes the system relies on.
// Return codes: 1 done; 0 communication error (printer off); -2 invalid parameter; -3 tax rate not
// programmed; -6 printer switched off (VerificaImpressoraLigada); -8 the command could not be
// recorded (full disk); -27 the printer's status is not ACK 6, ST1 0, ST2 0 (RetornoImpressora
// tells why; a failed fiscal memory: ST1 printer in error, ST2 memory error and command not done). A text answer overwrites the caller's buffer
// from its first character. Every call raises LibraryMissing (error 53) while the library fault is on.

#include <QString>

namespace kvt::devices::bematech {

// Status bits of the answer to RetornoImpressora.
enum : int {
    ST1_FimDePapel = 128, ST1_PoucoPapel = 64, ST1_ErroRelogio = 32, ST1_ImpressoraEmErro = 16,
    ST1_ComandoInexistente = 4, ST1_CupomAberto = 2, ST1_NumeroParametrosInvalido = 1,
    ST2_TipoParametroInvalido = 128, ST2_MemoriaFiscalLotada = 64, ST2_ErroMemoriaNaoVolatil = 32,
    ST2_AliquotaNaoProgramada = 16,
    ST2_CancelamentoNaoPermitido = 4, ST2_ComandoNaoExecutado = 1,
};
// Bits of FlagsFiscais.
enum : int {
    Flag_CupomAberto = 1, Flag_FechamentoIniciado = 2, Flag_HorarioVerao = 4, Flag_ReducaoZFeita = 8,
    Flag_PermiteCancelar = 32, Flag_MemoriaFiscalSemEspaco = 128,
};

int Bematech_FI_AbrePortaSerial();
int Bematech_FI_FechaPortaSerial();
int Bematech_FI_VerificaImpressoraLigada();
int Bematech_FI_FlagsFiscais(int& flag);
int Bematech_FI_VerificaTruncamento(QString& flag);
int Bematech_FI_RetornoImpressora(int& ack, int& st1, int& st2);
int Bematech_FI_VerificaZPendente(QString& status);
int Bematech_FI_DataMovimento(QString& data);                       // "ddmmyy", "000000" when none
int Bematech_FI_DataMovimentoUltimaReducaoMFD(QString& data);       // "ddmmyy"

int Bematech_FI_AbreCupom(const QString& cpfCnpj);
// Price "000005899" (nine digits, three of them decimals: 5,899), quantity "0001000"
// (thousandths), surcharge and discount "0000000000" (cents); tax "FF", "II", "NN", an index
// "01".."16" or a rate "1700"; department "01".."20".
int Bematech_FI_VendeItemDepartamento(const QString& codigo, const QString& descricao,
                                      const QString& aliquota, const QString& valorUnitario,
                                      const QString& quantidade, const QString& acrescimo,
                                      const QString& desconto, const QString& indiceDepartamento,
                                      const QString& unidadeMedida);
int Bematech_FI_CancelaItemAnterior();
int Bematech_FI_CancelaItemGenerico(const QString& numeroItem);
// "A" or "D", "$" or "%", value of 14 digits (cents) or 4 digits (hundredths of a per cent).
int Bematech_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo,
                                      const QString& valor);
int Bematech_FI_SubTotal(QString& subTotal);                         // 14 digits, cents
int Bematech_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor);
int Bematech_FI_EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor,
                                                   const QString& descricao);
int Bematech_FI_TerminaFechamentoCupom(const QString& mensagem);
int Bematech_FI_CancelaCupom();

int Bematech_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                  const QString& numeroCupom);
int Bematech_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto);
int Bematech_FI_FechaComprovanteNaoFiscalVinculado();
int Bematech_FI_RelatorioGerencial(const QString& texto);
int Bematech_FI_FechaRelatorioGerencial();
int Bematech_FI_AbreRelatorioGerencialMFD(const QString& indice);
int Bematech_FI_UsaRelatorioGerencialMFD(const QString& texto);
int Bematech_FI_Sangria(const QString& valor);
int Bematech_FI_AcionaGaveta();

int Bematech_FI_NumeroCupom(QString& numero);                        // COO, 6 digits
int Bematech_FI_DataHoraImpressora(QString& data, QString& hora);    // "ddmmyy", "hhmmss"
int Bematech_FI_LeituraX();
int Bematech_FI_ImprimeDepartamentos();
int Bematech_FI_ReducaoZ(const QString& data, const QString& hora);  // blank: no clock change
int Bematech_FI_DadosUltimaReducao(QString& dados);                  // 631 characters
int Bematech_FI_ProgramaHorarioVerao();
int Bematech_FI_NomeiaDepartamento(int indice, const QString& departamento);
// A payment form (up to 16 characters; "1" accepts a linked receipt), between a Z and the next
// document; an existing name answers 1.
int Bematech_FI_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado);
int Bematech_FI_LeituraMemoriaFiscalData(const QString& dataInicial, const QString& dataFinal);
int Bematech_FI_ProgramaCaracterAutenticacao(const QString& parametros);
int Bematech_FI_Autenticacao();
// The day's CAT52 file (Ato COTEPE/ICMS 17/04) from the printer's detail memory; `data`
// "dd/mm/yyyy". Written at the path the buffer names or, with a blank buffer, into the installation's
// CAT52 folder under the printer's CAT52 file name; the buffer answers the full path.
inline constexpr const char* kPastaCat52 = "C:\\Varneto.Net\\Kvt\\Cat52\\";
int Bematech_FI_GeraRegistrosCAT52MFDEx(const QString& arquivoOrigem, const QString& data,
                                        QString& arquivoDestino);
int Bematech_FI_NumeroSerieMFD(QString& numeroSerie);                // 20 characters + terminator
int Bematech_FI_MarcaModeloTipoImpressoraMFD(QString& marca, QString& modelo, QString& tipo);
int Bematech_FI_NumeroOperacoesNaoFiscais(QString& numero);          // 6 digits
int Bematech_FI_ValorPagoUltimoCupom(QString& valor);
int Bematech_FI_UltimoItemVendido(QString& numero);                 // 4 digits: items of the open (or last) coupon                // 14 digits, cents
int Bematech_FI_Descontos(QString& valor);                           // 14 digits, cents
int Bematech_FI_ProgramaIdAplicativoMFD(const QString& id);

// The 631-character text of the last Redução Z as DadosUltimaReducao answers it (also what the
// shared-printer service sends back).
QString DadosUltimaReducaoTexto();

}  // namespace kvt::devices::bematech

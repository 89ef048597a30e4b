#pragma once
// The generic fiscal-printer driver (DLLG2.dll) over the simulated printer: a list of named,
// typed parameters, then a named command; an error code and a value answer per command. The
// register call tells which read command serves a register. Library fault: LibraryMissing at the
// driver start.

#include <QString>

namespace kvt::devices::dllg2 {

int DLLG2_IniciaDriver(const QString& porta);      // 0: started; the answer is also the handle
int DLLG2_EncerraDriver(int handle);               // 0 or more: closed
int DLLG2_LimpaParametros(int handle);             // 0 or more: cleared
int DLLG2_AdicionaParametro(int handle, const QString& nome, const QString& valor, int tipo);
int DLLG2_ExecutaComando(int handle, const QString& comando);   // 1: executed
int DLLG2_ObtemCodigoErro(int handle);             // 0 or less: no error
QString DLLG2_ObtemRetornos(int handle);           // "ValorTexto=..." of the last read command
// Fills `comando` (size characters) with the read command of a register, ended by one separator.
// Registers: "Indicadores", "COO", "ECF", "EstadoFiscal" (integers; the fiscal state is 1 with no
// document open, 2 a coupon in its sale, 4 its payment begun, 8 paid and awaiting its end, 16 a
// non-fiscal document, 32 a management report, 64 a linked receipt), "SemPapel" (an indicator),
// "DadosUltimaReducaoZ" (a text) and "TotalDocLiquido" (the open coupon's net total).
int DLLG2_Registrador(int handle, const QString& registrador, QString& comando, int tamanho);
int DLLG2_DefineArquivoLog(int handle, const QString& arquivo);
QString DLLG2_ObtemNomeLog(int handle);

// Error codes of the simulated driver.
enum : int {
    ErroParametro = 8001, ErroEstado = 8003, ErroAliquota = 8010, ErroMeioPagamento = 8014, ErroPapel = 8021,
    ErroReducaoPendente = 8088, ErroDiaFechado = 8089, ErroRecusado = 8000, ErroLeituraXPendente = 8087,
    ErroRelogio = 8040,
    ErroMemoriaFiscal = 8061,   // the fiscal memory failed
    ErroGravacao = 8062,        // the command could not be recorded (full disk)
};

// The file generator (DLLG2_Gerador.dll): the Ato COTEPE/ICMS 17/04 file of the movement of
// `dataRegistro` ("dd/mm/yyyy"), read from the printer on `porta`, written at `arquivo`; the
// formatted result is left as "LEITURAMFD.FMT" in the folder above the one of `arquivo` (the
// program folder, where the library lives). An earlier LEITURAMFD.FMT is removed first, so a
// failed run never leaves another day's result to be taken for this one. 1: generated; 0: the
// printer did not answer; -1: bad argument or the file could not be written. Library fault:
// LibraryMissing ("DLLG2_Gerador.dll").
int Gera_AtoCotepe1704(const QString& porta, const QString& tipo, const QString& arquivo,
                       const QString& dataRegistro);
// The result file's Windows path for a target file.
QString ArquivoResultadoAtoCotepe(const QString& arquivo);

// Test controls of the simulated driver. The next "EmiteReducaoZ" answers `codigo` without
// printing (8092: the printer asks for the command again); the next execution of `comando` raises
// an unexpected error, as a library that fails inside a call does; and the count of the drivers
// started and not yet closed.
void SimulaCodigoReducaoZ(int codigo);
void SimulaErroInesperado(const QString& comando);
int DriversAbertos();

// The 470-character register "DadosUltimaReducaoZ".
QString DadosUltimaReducaoZTexto();

}  // namespace kvt::devices::dllg2

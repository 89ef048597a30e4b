#pragma once
// The shared fiscal printer: a workstation without its own printer hands each Bematech command to
// the computer that holds the printer through a request file in that computer's shared folder
// (mapped as a drive letter) and waits for the reply file in its own C:\. A reply that names
// another workstation in its "Origem" is never taken.

#include <QString>
#include <functional>

extern QString gArquivoPedidoEcf;     // the last request under its final name
extern QString gArquivoRetornoEcf;    // the reply expected for it
extern qint16 gValorRetornoEcf;       // numeric answer of the last reply; 0 before each wait
extern QString gParametroRetornoEcf;  // "Parametro" of the last reply read

// Runs one command; answers the reply's "Retorno" when it counts as a success, "0" when it does
// not or no reply came, "" for a command name the shared printer does not know.
QString PedidoCompartilhamentoECF(const QString& unidade, const QString& origem, const QString& nomeEcf,
                                  const QString& comando, const QString& parametro);
bool CriaArquivoPedidoEcf(const QString& unidade, const QString& origem, const QString& nomeEcf,
                          const QString& comando, const QString& parametro);
bool LeArquivoRetornoEcf();
bool DeletaArquivo(const QString& arquivo);

// Called at each turn of the wait for a reply (nothing by default). Tests run the printer
// computer's service here, or move the clock.
void DefineEsperaRetornoEcf(std::function<void()> aCadaVolta);

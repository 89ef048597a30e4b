#pragma once
// The shared state of the run: the current company and user, the database kind, the data-entry
// release window, the parameter string between screens and the SQL under construction. Filled by
// the main window, the opening screen and the login; one thread touches them.
// The shared connection `gConexao` is declared with the connection (platform/db/conexao.h).

#include "platform/currency.h"
#include "platform/db/conexao.h"

#include <QDate>
#include <QString>
#include <vector>

class cMovimentoCheque;

// Current company
extern int gEmpresa;
extern QString gNomeEmpresa;
extern QString gCidadeEmpresa;
extern QString gUfEmpresa;
extern int gEmpresaGlobal;            // the company's code on the group portal

// Current user
extern int gUsuario;
extern QString gNomeUsuario;
extern int gNivelAcessoUsuario;       // 1 to 5; 0 while no user is logged in
extern int gUsuarioGlobal;            // the user's code on the group portal

// Working dates
extern QDate gDataDef;                // offered by entry and report screens; today at start
extern QDate gDataBaixa;              // offered by the fuelling-note settlement

extern int gFlagLmc;
extern bool gImpressoraMatricial;
extern int gColunasImpressora;        // 80 or 132

// Company settings
extern bool gCaixaUnificado;
extern bool gAutomacao;
extern int gQuantidadePeriodos;
extern bool gInternetBandaLarga;
extern QString gContaBancaria;        // ten characters
extern QString gNomeContaBancaria;

// Data-entry release window
extern int gEmpresaInicial;
extern int gEmpresaFinal;
extern QDate gDataInicial;
extern QDate gDataFinal;
extern QString gPeriodoInicial;       // one character
extern QString gPeriodoFinal;

// Texts between screens and programs
extern QString gString;               // the parameter string, fields ending in "|@|"
extern QString gStringChamada;        // call string of the requests to the companion programs
extern QString gSolicitacaoSangria;   // pending cash-withdrawal request

// Program and settings file
extern QString gVersao;
extern QString gArquivoIni;
extern QString gDrive;
extern QString gDiretorioBD;
extern QString gDiretorioAplicativo;
extern QString gNomeBancoDados;
extern QString gNomeInternoBD;

// Database
extern QString gServidorBD;
extern QString gPortaBD;              // port suffix of the server name, ",4949" by default
extern QString gSenhaBD;
extern bool gAccess;                  // SQLite file
extern bool gMySql;
extern bool gSqlServer;               // PostgreSQL server
extern bool gOracle;
extern QString gStringConexaoAdo;
extern QString gSql;                  // SQL text under construction (Adiciona...Sql)

extern kvt::Currency gPrecoVenda;     // unit price between the litre calculator and its caller
// The post-dated cheques the cheque screen took for a bill's settlement ("BaixaDuplicataReceber"
// call): held here while no transaction is open, written by the settlement in its own.
extern std::vector<cMovimentoCheque> gChequesBaixaDuplicata;

// Puts every shared variable back to its value at start (the tests call it before each case).
void ResetaVariaveisGlobais();

// The settings file: a value of at most 254 characters, "" when the file, section or key is
// missing; a write creates what is missing and reports nothing.
QString LeIni(const QString& secao, const QString& chave, const QString& arquivo);
void GravaIni(const QString& secao, const QString& chave, const QString& valor, const QString& arquivo);

// "Desenvolvimento", "Diretoria", "Gerência", "Operação", "Digitação" for 1 to 5; else "".
QString NomeNivelAcesso(int nivel);

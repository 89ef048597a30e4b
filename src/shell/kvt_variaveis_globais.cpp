/*
 * Defines the process-wide variables that screens read and write directly, with no locking or
 * change notice, and gives one routine that resets them together. Static initialization leaves
 * plain neutral values, so nothing here depends on the clock or a file before main starts. The
 * settings functions hold no state: each call passes its section, key and file on to kvt::profile.
 */
#include "shell/kvt_variaveis_globais.h"

#include "platform/clock.h"
#include "platform/profile.h"
#include "records/cMovimentoCheque.h"

int gEmpresa = 0;
QString gNomeEmpresa;
QString gCidadeEmpresa;
QString gUfEmpresa;
int gEmpresaGlobal = 0;

int gUsuario = 0;
QString gNomeUsuario;
int gNivelAcessoUsuario = 0;
int gUsuarioGlobal = 0;

// Invalid, not today, until ResetaVariaveisGlobais or another assignment sets it; reading the
// clock is left out of static initialization.
QDate gDataDef;
QDate gDataBaixa;

int gFlagLmc = 0;
bool gImpressoraMatricial = false;
int gColunasImpressora = 0;

bool gCaixaUnificado = false;
bool gAutomacao = false;
int gQuantidadePeriodos = 0;
bool gInternetBandaLarga = false;
QString gContaBancaria;
QString gNomeContaBancaria;

int gEmpresaInicial = 0;
int gEmpresaFinal = 0;
QDate gDataInicial;
QDate gDataFinal;
QString gPeriodoInicial;
QString gPeriodoFinal;

QString gString;
QString gStringChamada;
QString gSolicitacaoSangria;

QString gVersao;
QString gArquivoIni;
QString gDrive;
QString gDiretorioBD;
QString gDiretorioAplicativo;
QString gNomeBancoDados;
QString gNomeInternoBD;

QString gServidorBD;
// This default is repeated in ResetaVariaveisGlobais; change both together, or a reset brings the
// old port back.
QString gPortaBD = QStringLiteral(",4949");
QString gSenhaBD;
bool gAccess = false;
bool gMySql = false;
bool gSqlServer = false;
bool gOracle = false;
QString gStringConexaoAdo;
QString gSql;

kvt::Currency gPrecoVenda;
// The header only forward-declares the element type; defining the vector needs the full class,
// hence the include of cMovimentoCheque.h.
std::vector<cMovimentoCheque> gChequesBaixaDuplicata;

// A variable added above needs its line here too, or its value survives the reset. The connection
// gConexao is not touched.
void ResetaVariaveisGlobais()
{
    gEmpresa = 0;
    gNomeEmpresa.clear();
    gCidadeEmpresa.clear();
    gUfEmpresa.clear();
    gEmpresaGlobal = 0;

    gUsuario = 0;
    gNomeUsuario.clear();
    gNivelAcessoUsuario = 0;
    gUsuarioGlobal = 0;

    // The one value that differs from its definition above: it follows the program's clock, so two
    // resets on different days give different dates.
    gDataDef = kvt::clock::today();
    gDataBaixa = QDate();

    gFlagLmc = 0;
    gImpressoraMatricial = false;
    gColunasImpressora = 0;

    gCaixaUnificado = false;
    gAutomacao = false;
    gQuantidadePeriodos = 0;
    gInternetBandaLarga = false;
    gContaBancaria.clear();
    gNomeContaBancaria.clear();

    gEmpresaInicial = 0;
    gEmpresaFinal = 0;
    // A default QDate is invalid, so isValid() tells an unset limit from a real day.
    gDataInicial = QDate();
    gDataFinal = QDate();
    gPeriodoInicial.clear();
    gPeriodoFinal.clear();

    gString.clear();
    gStringChamada.clear();
    // Cheques still waiting to be written by a settlement are dropped here, not saved.
    gChequesBaixaDuplicata.clear();
    gSolicitacaoSangria.clear();

    gVersao.clear();
    gArquivoIni.clear();
    gDrive.clear();
    gDiretorioBD.clear();
    gDiretorioAplicativo.clear();
    gNomeBancoDados.clear();
    gNomeInternoBD.clear();

    gServidorBD.clear();
    gPortaBD = QStringLiteral(",4949");
    gSenhaBD.clear();
    gAccess = false;
    gMySql = false;
    gSqlServer = false;
    gOracle = false;
    gStringConexaoAdo.clear();
    gSql.clear();

    gPrecoVenda = kvt::Currency();
}

QString LeIni(const QString& secao, const QString& chave, const QString& arquivo)
{
    // The file is the caller's to name; gArquivoIni is not used as a fallback.
    return kvt::profile::read(secao, chave, arquivo);
}

void GravaIni(const QString& secao, const QString& chave, const QString& valor, const QString& arquivo)
{
    kvt::profile::write(secao, chave, valor, arquivo);
}

QString NomeNivelAcesso(int nivel)
{
    switch (nivel) {
    case 1: return QStringLiteral("Desenvolvimento");
    case 2: return QStringLiteral("Diretoria");
    case 3: return QStringLiteral("Gerência");
    case 4: return QStringLiteral("Operação");
    case 5: return QStringLiteral("Digitação");
    // Covers 0, the level with no user logged in, as well as 6 or a negative number.
    default: return QString();
    }
}

/*
 * Derived tests get a database from KvtDbTest plus a session whose outside effects land in two
 * members: requisicoes collects the calls to the companion writers and encerramentos counts the
 * requested ends of the program. SetUp clears the globals before it sets gArquivoIni, so the path
 * survives and ini() writes where the settings are read. TearDown takes the recorders out again
 * and clears the globals once more. The helpers prepare settings and company rows and count audit
 * rows through the fixture's own database.
 */
#pragma once
// Fixture of the start-up and session tests: the settings file path, the program's end and the
// companion programs' writers replaced by recorders, the shared state reset.

#include "platform/net.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"
#include "support/fixtures.h"

#include <QStringList>

namespace kvt::test {

class SessaoTest : public KvtDbTest {
protected:
    QStringList requisicoes;   // "destination:program" of each request
    int encerramentos = 0;

    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        kvt::net::setForTest(QStringLiteral("POSTO01"), QStringLiteral("192.168.0.10"));
        kvt::shell::reiniciaEncerramento();
        kvt::shell::setEncerramento([this] { ++encerramentos; });
        kvt::shell::Companheiros c;
        c.GravaKvtCadastroIni = [this](const QString& p) { requisicoes << QStringLiteral("KvtCadastro:") + p; };
        c.GravaKvtNetCadastroIni = [this](const QString& p) { requisicoes << QStringLiteral("KvtNet:") + p; };
        c.GravaZunaTelvoIni = [this](const QString& p) { requisicoes << QStringLiteral("ZunaTelvo:") + p; };
        c.MudaEmpresaVbNet2003 = [this] { requisicoes << QStringLiteral("MudaEmpresa2003"); };
        c.MudaEmpresaVbNet2008 = [this] { requisicoes << QStringLiteral("MudaEmpresa2008"); };
        kvt::shell::defineCompanheiros(c);
        kvt::shell::esvaziaRegistroTelas();
        kvt::shell::registraTelasShell();
    }
    void TearDown() override
    {
        // The recorders capture this, so they have to be replaced before the fixture object is
        // destroyed; a later call would use a dangling pointer.
        kvt::shell::restauraCompanheiros();
        kvt::shell::reiniciaEncerramento();
        kvt::net::setForTest({}, {});
        ResetaVariaveisGlobais();
    }
    void ini(const char* secao, const char* chave, const QString& valor)
    {
        GravaIni(QString::fromUtf8(secao), QString::fromUtf8(chave), valor, gArquivoIni);
    }
    void empresa(int codigo, const QString& nome, bool inativo = false)
    {
        // The global code is ten times the code, so company 2 gives 20 and the two cannot be
        // confused. The blanks around the city let a test see trimming.
        db->ExecutaSQL(QStringLiteral("INSERT INTO Empresas (Codigo, Nome, Cidade, Estado, [Codigo Global], Inativo) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {codigo, nome, QStringLiteral(" GOIANIA "), QStringLiteral("GO"), codigo * 10, inativo ? 1 : 0});
    }
    int auditorias(int operacao)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = ?"), {operacao}).toInt();
    }
};

}  // namespace kvt::test

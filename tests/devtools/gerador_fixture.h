#pragma once
// The generator screen on a fresh database, with the text editor's stand-in set (a program that
// does nothing) and the generated file read back.

#include "devtools/gera_string_insert.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace kvt::test {

class GeradorTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        ini(QStringLiteral("Editor de Texto"), QStringLiteral("true"));
    }
    void TearDown() override { ResetaVariaveisGlobais(); }

    static void ini(const QString& chave, const QString& valor)
    {
        GravaIni(QStringLiteral("GERADOR DE CODIGO"), chave, valor, gArquivoIni);
    }
    QString arquivoLocal() const { return root.local(QStringLiteral("C:\\VB5\\KVT\\DATA\\modulo_de_classe.txt")); }
    bool gerou() const { return QFileInfo::exists(arquivoLocal()); }
    QByteArray gerado() const { return root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\modulo_de_classe.txt")); }
};

}  // namespace kvt::test

#include "caixas_filhos.h"

#include "fixtures.h"
#include "platform/clock.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <memory>

namespace kvt::test {

int caixaFilho() { return qEnvironmentVariableIntValue("KVT_CAIXA_FILHO"); }

bool conectaCaixaFilho(kvt::db::cConexao& con, QString* erro)
{
    kvt::db::ConnectionSettings s;
    if (onPostgres()) {
        s = postgresSettings(qEnvironmentVariable("KVT_BANCO_FILHO"));
    } else {
        s.kind = QStringLiteral("ACCESS");
        s.file = qEnvironmentVariable("KVT_BANCO_FILHO");
    }
    const bool ok = con.Conecta(s);
    if (!ok && erro) *erro = con.lastError();
    return ok;
}

AmbienteCaixaFilho::AmbienteCaixaFilho(const QDateTime& momento) : clock(momento)
{
    conectado_ = conectaCaixaFilho(con, &erro);
    anterior_ = gConexao;
    if (conectado_) gConexao = &con;
}

AmbienteCaixaFilho::~AmbienteCaixaFilho() { gConexao = anterior_; }

void AmbienteCaixaFilho::entraNoCaixa(int caixa)
{
    root.write(QStringLiteral("C:\\VB5\\KVT\\DATA\\leia-me.txt"), QByteArray());
    ResetaVariaveisGlobais();
    gEmpresa = 1;
    gUsuario = 10 + caixa;
    gNomeUsuario = QStringLiteral("CAIXA %1").arg(caixa);
    gNivelAcessoUsuario = 3;
    gDataDef = kvt::clock::today();
}

std::vector<QString> rodaCaixasFilhos(const QString& filtro, const QString& banco, int caixas)
{
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int caixa = 1; caixa <= caixas; ++caixa) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KVT_CAIXA_FILHO"), QString::number(caixa));
        env.insert(QStringLiteral("KVT_BANCO_FILHO"), banco);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
        filhos.push_back(std::move(p));
    }
    std::vector<QString> saidas;
    for (auto& p : filhos) {
        EXPECT_TRUE(p->waitForFinished(300000));
        const QString saida = QString::fromLocal8Bit(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
        saidas.push_back(saida);
    }
    return saidas;
}

}  // namespace kvt::test

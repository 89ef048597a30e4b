#pragma once
// The demo installation as kavetra-demo writes it on 15/06/2024, made once per suite (the password
// hashes take their time) and copied into each test's drive root, its database open as the
// program's connection.

#include "demo/demo_data.h"
#include "platform/db/conexao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kvt::test {

inline const QString kIniDemo = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");

class InstalacaoDemo : public KvtTest {
protected:
    static void SetUpTestSuite()
    {
        modelo_ = new QTemporaryDir;
        // Dated as the tests' clock, so the screens' own dates fall on the demo's days.
        SetClock dia(2024, 6, 15);
        QString erro;
        if (!kvt::demo::instala(modelo_->path(), &erro)) FAIL() << erro.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete modelo_;
        modelo_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(modelo_ && QFile::exists(modelo_->path() + QStringLiteral("/C/Varneto.Net/Kvt.INI")));
        copyFolder(modelo_->path(), root.path());
        abre();
    }
    void TearDown() override
    {
        gConexao = anterior_;
        if (con_) con_->Desconecta();
    }
    void abre()
    {
        if (con_) con_->Desconecta();
        con_ = std::make_unique<kvt::db::cConexao>();
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = LeIni(QStringLiteral("LOCAL"), QStringLiteral("Drive"), kIniDemo) +
                 LeIni(QStringLiteral("LOCAL"), QStringLiteral("Diretorio BD"), kIniDemo) +
                 LeIni(QStringLiteral("LOCAL"), QStringLiteral("Nome do Banco de Dados"), kIniDemo);
        ASSERT_TRUE(con_->Conecta(s)) << s.file.toStdString() << ": " << con_->lastError().toStdString();
        gConexao = con_.get();
    }
    int conta(const QString& sql, const kvt::db::Params& p = {})
    {
        const kvt::db::Recordset rs = con_->AbreRecordset(sql, p);
        EXPECT_FALSE(rs.failed()) << rs.error().toStdString();
        return rs.field(0).toInt();
    }
    std::unique_ptr<kvt::db::cConexao> con_;
    kvt::db::cConexao* anterior_ = gConexao;

private:
    static inline QTemporaryDir* modelo_ = nullptr;
};

}  // namespace kvt::test

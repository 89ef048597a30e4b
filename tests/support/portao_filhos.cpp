/*
 * Lets two child processes wait for one another through marks, which are empty files in a folder
 * named by an environment variable. PortaoFilhos sets that variable, so it must exist before the
 * children start and inherit it. The held child marks "segurado" and waits; the other waits for
 * that mark, then sets "comecou" and "feito" around its work. A mark is not taken back, so a
 * folder serves one meeting.
 */
#include "portao_filhos.h"

#include "caixas_filhos.h"
#include "fixtures.h"
#include "platform/db/conexao.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace kvt::test {

namespace {

const char* const kVariavel = "KVT_PORTAO_FILHOS";

QString arquivo(const QString& nome) { return qEnvironmentVariable(kVariavel) + u'/' + nome; }

// Polls `pronto` every 2 ms for up to a minute.
template <class F>
bool ate(F&& pronto)
{
    const QDeadlineTimer limite(60000);
    while (!pronto()) {
        if (limite.hasExpired()) return false;
        QThread::msleep(2);
    }
    return true;
}

}  // namespace

PortaoFilhos::PortaoFilhos() { qputenv(kVariavel, pasta_.path().toLocal8Bit()); }
PortaoFilhos::~PortaoFilhos() { qunsetenv(kVariavel); }

void marcaPortao(const QString& nome)
{
    QFile f(arquivo(nome));
    // Opening for writing creates the file, and its existence is the whole signal; marking again
    // changes nothing.
    f.open(QIODevice::WriteOnly);
}

bool portaoMarcado(const QString& nome) { return QFile::exists(arquivo(nome)); }

bool esperaPortao(const QString& nome)
{
    return ate([&] { return portaoMarcado(nome); });
}

bool esperaOutroCaixa(const QString& comecou, const QString& feito)
{
    // The server's view of who waits, read outside the held transaction (which would keep the
    // first view it read to its end); kept to the process's end.
    static auto* const vigia = new kvt::db::cConexao;
    if (onPostgres() && !vigia->conectado() && !conectaCaixaFilho(*vigia, nullptr)) return false;
    return ate([&] {
        // Asked first: a till that has finished no longer waits for a lock, so the server's view
        // alone would miss it.
        if (portaoMarcado(feito)) return true;
        if (!portaoMarcado(comecou)) return false;
        if (!onPostgres()) return true;
        return vigia
                   ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                                  " AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"))
                   .toInt() > 0;
    });
}

void seguraAteOutroCaixa()
{
    marcaPortao(QStringLiteral("segurado"));
    EXPECT_TRUE(esperaOutroCaixa(QStringLiteral("comecou"), QStringLiteral("feito")));
}

namespace {
bool gSeguradoNoPrimeiro = false;
}  // namespace

void seguraNoPrimeiroComando(bool emTransacao)
{
    if (gSeguradoNoPrimeiro || !emTransacao) return;
    // Set before the wait, so a probe call made during it returns at once instead of waiting
    // again.
    gSeguradoNoPrimeiro = true;
    seguraAteOutroCaixa();
}

bool seguradoNoPrimeiroComando() { return gSeguradoNoPrimeiro; }

void rodaEnquantoSegurado(const std::function<void()>& trabalho)
{
    // A failed assertion leaves the function here, so the work does not run when the first till
    // was never held.
    ASSERT_TRUE(esperaPortao(QStringLiteral("segurado")));
    marcaPortao(QStringLiteral("comecou"));
    trabalho();
    marcaPortao(QStringLiteral("feito"));
}

namespace {
bool gComecouMarcado = false;
void marcaComecouNoPrimeiroComando(bool)
{
    if (gComecouMarcado) return;
    gComecouMarcado = true;
    marcaPortao(QStringLiteral("comecou"));
}
}  // namespace

void rodaEnquantoSeguradoAposPrimeiroComando(const std::function<void()>& trabalho)
{
    ASSERT_TRUE(esperaPortao(QStringLiteral("segurado")));
    gComecouMarcado = false;
    kvt::db::cConexao::setStatementProbe(marcaComecouNoPrimeiroComando);
    trabalho();
    kvt::db::cConexao::setStatementProbe(nullptr);
    // Covers a work that ran no statement, for which the probe marked nothing.
    marcaPortao(QStringLiteral("comecou"));
    marcaPortao(QStringLiteral("feito"));
}

}  // namespace kvt::test

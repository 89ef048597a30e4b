#include "shell/kvt_erro_interno.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "shell/kvt_logs.h"

namespace kvt::shell {

QString TextoExcecaoAtual()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

void RelataErroInterno(const QString& texto)
{
    const QString mensagem = texto.isEmpty() ? QStringLiteral("Erro não identificado.") : texto;
    // The log line is written quietly: the user is told of the error below in any case.
    const QString linha = kvt::clock::now().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - Erro Interno: ") + mensagem;
    AcrescentaLinhasLog(ArquivoLogCupom(), {linha}, nullptr);
    kvt::ui::MsgBox(mensagem, kvt::ui::vbCritical, QStringLiteral("Erro Interno!"));
}

namespace detail {

int transacoesAbertas() { return kvt::db::openTransactions(); }

void desfazTransacoesDesde(int abertasAntes)
{
    // Only what the failed handler itself opened: an outer handler's transaction is its own.
    for (int guarda = 0; gConexao && gConexao->emTransacao() && kvt::db::openTransactions() > abertasAntes &&
                         guarda < 32;
         ++guarda)
        gConexao->CancelaTransacao();
}

}  // namespace detail

}  // namespace kvt::shell

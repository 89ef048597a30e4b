#include "shell/kvt_auditoria.h"

#include "platform/clock.h"
#include "platform/net.h"
#include "records/cAuditoria.h"
#include "shell/kvt_variaveis_globais.h"

bool GravaAuditoria(int linha, const QString& nomeTela, int operacao, const QString& texto)
{
    // Without a connection (before the opening screen connects) there is nowhere to write; the
    // caller's operation goes on.
    if (gConexao == nullptr || !gConexao->conectado()) return false;

    cAuditoria auditoria;
    auditoria.CodigoUsuario = gUsuario;
    auditoria.Data = kvt::clock::today();
    auditoria.Hora = kvt::clock::time();
    auditoria.Linha = linha;
    auditoria.NomeInternoPrograma = nomeTela;
    auditoria.Operacao = operacao;
    // Host name and address are looked up once per run (kvt::net caches them).
    auditoria.Computador = kvt::net::hostName() + QStringLiteral(" - ") + kvt::net::ipAddress();
    auditoria.Observacao = texto;
    // A refused audit row is reported and the caller's transaction goes on.
    kvt::db::Passo passo(*gConexao);
    return auditoria.Incluir();
}

QString NumeroAuditoria(const kvt::Currency& valor) { return valor.toPlainString().replace(u'.', u','); }

#include "processa_nfce.h"

#include "platform/db/conexao.h"
#include "records/cSolicitacaoFuncaoNFe.h"

#include <QRegularExpression>
#include <QTime>

namespace {

QString opcao(const QStringList& a, const QString& nome)
{
    const int i = int(a.indexOf(nome));
    return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
}

}  // namespace

QString ConfereTextoPedidoNFCe(const QString& texto)
{
    if (!texto.endsWith(QStringLiteral("\r\n999-999 = 0\r\n"))) return QStringLiteral("Pedido sem linha final");
    const QStringList linhas = texto.left(texto.size() - 2).split(QStringLiteral("\r\n"));
    if (linhas.first() != QStringLiteral("000-000 = NFCe 3.10")) return QStringLiteral("Função desconhecida");
    static const QRegularExpression campo(QStringLiteral("^\\d{3}-\\d{3} = [^\\r\\n]*$"));
    int vazias = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].isEmpty()) {
            ++vazias;
            continue;
        }
        if (!campo.match(linhas[i]).hasMatch()) return QStringLiteral("Linha %1 mal formada").arg(i + 1);
    }
    if (vazias != 1) return QStringLiteral("Pedido sem separação entre cabeçalho e itens");
    if (!texto.contains(QStringLiteral("\r\n800-001 = INICIO\r\n"))) return QStringLiteral("Pedido sem itens");
    return QString();
}

ProcessadorNFCe::ProcessadorNFCe(const QStringList& argumentos) : argumentos_(argumentos) {}
ProcessadorNFCe::~ProcessadorNFCe() = default;

bool ProcessadorNFCe::conecta()
{
    if (con_) return con_->conectado();
    kvt::db::ConnectionSettings s;
    const QString arquivo = opcao(argumentos_, QStringLiteral("--db-file"));
    if (!arquivo.isEmpty()) {
        s.kind = QStringLiteral("ACCESS");
        s.file = arquivo;
    } else {
        s.kind = QStringLiteral("SQLSERVER");
        s.database = opcao(argumentos_, QStringLiteral("--db-name"));
        s.host = opcao(argumentos_, QStringLiteral("--db-host"));
        s.port = opcao(argumentos_, QStringLiteral("--db-port")).toInt();
        s.user = opcao(argumentos_, QStringLiteral("--db-user"));
        s.password = qEnvironmentVariable("KVTNET_DB_PASSWORD");
    }
    con_ = std::make_unique<kvt::db::cConexao>();
    return con_->Conecta(s);
}

bool ProcessadorNFCe::processa(const QString& stringChamada)
{
    const QStringList partes = stringChamada.split(QStringLiteral("|@|"));
    bool nsuOk = false, empresaOk = false;
    const int nsu = partes.value(0).toInt(&nsuOk);
    const int empresa = partes.value(1).toInt(&empresaOk);
    if (!nsuOk || !empresaOk || !conecta()) return false;
    cSolicitacaoFuncaoNFe r(con_.get());
    if (!r.LocalizarCodigo(nsu) || r.Empresa != empresa || r.Hora1.isValid()) return false;
    if (!r.DefineAtendimento(nsu, QTime::currentTime())) return false;
    const QString defeito = ConfereTextoPedidoNFCe(r.Texto);
    if (!defeito.isEmpty())
        return r.DefineRecusa(nsu, QTime::currentTime(), QStringLiteral("999|@|") + defeito + QStringLiteral("|@|"));
    return r.DefineEmissao(nsu, QTime::currentTime(),
                           QStringLiteral("100|@|Autorizado o uso da NFC-e|@|%1|@|%2|@|").arg(r.Numero).arg(r.Serie));
}

#pragma once
// What the KvtNet stand-in does with a "ProcessaNFCe" request: it opens the installation's
// database, takes the NFC-e request record named by the call string ("NSU|@|Empresa|@|1|@|"),
// marks it taken (Hora1) and then issued (Hora2, with the authorisation in Retorno) or refused
// (Hora3, with the reason) when its text is not a well-formed PedidoNFCe, as KvtNet does.
//
// Database options: --db-file <SQLite file> or --db-name <PostgreSQL database> [--db-host <host or
// socket folder>] [--db-port <port>] [--db-user <user>]; the password, when one is needed, comes
// from the environment variable KVTNET_DB_PASSWORD, never from the command line.

#include <QString>
#include <QStringList>
#include <memory>

namespace kvt::db {
class cConexao;
}

class ProcessadorNFCe {
public:
    explicit ProcessadorNFCe(const QStringList& argumentos);
    ~ProcessadorNFCe();
    // Handles one call string; false when the record could not be found or marked.
    bool processa(const QString& stringChamada);

private:
    bool conecta();
    QStringList argumentos_;
    std::unique_ptr<kvt::db::cConexao> con_;
};

// Why a request text is not a well-formed PedidoNFCe ("" when it is).
QString ConfereTextoPedidoNFCe(const QString& texto);

#pragma once
// The demo installation: the settings file of an Access (SQLite) workstation and its database,
// the folders of the installation and of its companion programs, the diskette drive A:, a simulated
// fiscal printer for the fiscal reports, filled with a group of two stations, one user of each access level, their menus and the
// program catalogue, the audit operations, company settings, products and fuels, tanks, nozzles,
// employees and customers.

#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kvt::demo {

struct UsuarioDemo {
    int codigo;
    QString nome;
    QString senha;   // as the user types it
    int nivel;
};

// The users the installation creates, in code order.
const std::vector<UsuarioDemo>& usuariosDemo();

// The employees who work the tills (linked to a user), with the till password they type.
struct FuncionarioCaixa {
    int empresa;
    int codigo;
    QString nome;
    int usuario;
    QString senha;
};
const std::vector<FuncionarioCaixa>& funcionariosCaixa();

// The cashier's first steps on the demo, a line each: the customer "0" for a sale without one, an
// attendant with his till password, the customer under credit control for a note sale, and a
// scale label of a demo product to type or read into the product box.
QStringList primeirosPassos();
// The scale label of the demo's product sold by weight, for `valor` reais (check digit included).
QString etiquetaBalanca(kvt::Currency valor);

// KvtNet of the installation (Windows path): the program starts it at its start, when the file
// exists, and asks it to end ("Finaliza KVT") at its exit. gravaKvtNet writes it as a launcher of
// the given KvtNet stand-in for this installation's request file and database.
QString arquivoKvtNet();
bool gravaKvtNet(const QString& root, const QString& programa, QString* erro);

// The stored form of a password: an Argon2id string of the password in capitals (the login
// upper-cases what is typed). Empty when the hash could not be made.
QString senhaArmazenada(const QString& senha);
// Whether a typed password matches a stored form made by senhaArmazenada.
bool senhaConfere(const QString& senha, const QString& armazenada);

// Windows paths of the installation.
QString arquivoIni();         // "C:\Varneto.Net\Kvt.INI"
QString arquivoBanco();       // the database file the settings name

// A folder of the installation (Windows path) and what it holds.
struct PastaDemo {
    QString caminho;
    QString conteudo;
};
// Every folder the program and its companion programs read or write.
const std::vector<PastaDemo>& pastasInstalacao();
// Creates the folders of the installation that are missing under the root; false (erro says
// which) when one cannot be made.
bool criaPastas(const QString& root, QString* erro);

// The simulated fiscal printer of the installation: brand as the settings name it, its state and
// its paper tape (Windows paths).
QString marcaImpressoraFiscal();   // "BEMATECH"
QString arquivoEstadoImpressoraFiscal();
QString arquivoBobinaImpressoraFiscal();

// The script of fuellings the pump-automation stand-in plays beside the demo (Windows path), and
// its writing when missing.
QString arquivoRoteiroAutomacao();
bool gravaRoteiroAutomacao(const QString& root, QString* erro);
// The cheques the simulated check reader finds (C:\VB5\KVT\DATA\DR10.SIM), written when missing.
bool gravaRoteiroLeitoraCheque(const QString& root, QString* erro);

// A VB.NET form source for the code generator's event mode (Windows path), written when missing.
QString arquivoFormularioExemplo();
bool gravaFormularioExemplo(const QString& root, QString* erro);
// The templates of the tank measurement report's e-mail page.
QString arquivoModeloEmailCabecalho();
QString arquivoModeloEmailRodape();
bool gravaModelosEmail(const QString& root, QString* erro);
// The templates of the staff documents kit ("\VB5\KVT\DOC\"), written when missing.
bool gravaModelosDocumentos(const QString& root, QString* erro);

// The mail server's stand-in of this installation on its own ports: [EMAIL] "Servidor SMTP" and
// "Servidor IMAP" of the settings file name 127.0.0.1 and those ports, so that two installations
// of one machine never share a mailbox. A key that names another server (the station's own) is
// kept. False (erro says why) when the file cannot be written.
bool gravaPortasCorreio(const QString& root, int smtp, int imap, QString* erro);

// An installation exists under the root when its settings file does.
bool existeInstalacao(const QString& root);

// Writes the installation under the drive root (a local folder), replacing the demo database
// when one is there and rewriting the settings keys it owns. The rows go in one transaction:
// on failure nothing is left in the database and erro says what failed.
bool instala(const QString& root, QString* erro);

// A PostgreSQL server's database for the installation: host name (port 0: the driver's) or the
// folder of its Unix socket, the database, the login and its password.
struct ServidorBanco {
    QString host;
    int porta = 0;
    QString banco;
    QString usuario;
    QString senha;
};
// "banco de dados <banco> do servidor <host[:porta]>".
QString descricaoServidor(const ServidorBanco& s);

// Writes the installation under the drive root with its database on the server: the database
// made when missing, the system's tables and the demo's rows in it (the rows in one transaction)
// unless it already holds an installation (a user), then nothing is added and `existente` says
// so; the settings file of kind "SQLSERVER" naming the server and the database; the cloud
// database beside it. `apenasEstacao`: a further workstation of a database that holds an
// installation (refused otherwise); only the files and settings under the root are written.
bool instalaNoServidor(const QString& root, const ServidorBanco& s, bool apenasEstacao, bool* existente, QString* erro);

}  // namespace kvt::demo

#pragma once
// The program opener: a menu caption becomes a program name through the catalogue `Programa`;
// the router sends a program of a companion program to its request file and opens every other
// name as a screen of this program, created by name from the registry. Each subsystem fills the
// registry through its own registra… function, called once by main() (and by tests).

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kvt::shell {

// Creates a new instance of a screen; the opener shows it (not modally) and owns nothing.
using FabricaTela = std::function<QWidget*()>;

// Registry of the screens of this program, by program name (found without regard to case, as
// the system's forms were).
void registraTela(const QString& nome, FabricaTela fabrica);
bool telaRegistrada(const QString& nome);
QStringList telasRegistradas();
void esvaziaRegistroTelas();   // tests

// The screens of this subsystem.
void registraTelasShell();

// Where a program goes.
enum class Destino { ProgramaCheque, KvtNet, KvtCadastro, Local };

// The rule of the router for a program name under a menu type (the first rule that matches).
Destino DestinoPrograma(const QString& tipo, const QString& programa);

// The program name of a menu caption under a menu type; "" when the catalogue lists none.
QString Programa(const QString& tipo, const QString& nomeParaMenu);

// The writers of the companion programs' request files (the request-file writers unless a test
// installs its own); a missing writer gets a message instead of a request.
struct Companheiros {
    std::function<void(const QString&)> GravaKvtCadastroIni;
    std::function<void(const QString&)> GravaKvtNetCadastroIni;
    std::function<void(const QString&)> GravaZunaTelvoIni;
    // The company change announced to the two companion programs.
    std::function<void()> MudaEmpresaVbNet2003;
    std::function<void()> MudaEmpresaVbNet2008;
    // Called when no company is chosen (the main window puts the focus on its company combo).
    std::function<void()> focaEmpresa;
};
void defineCompanheiros(Companheiros c);
const Companheiros& companheiros();
void restauraCompanheiros();

// Sends a program to a companion program's request file (a message when no writer is installed).
void EnviaRequisicao(Destino destino, const QString& programa);

// The router (menu type, menu caption).
void AbrePrograma(const QString& tipo, const QString& nomeParaMenu);
// The router for a program name already known (requests from the companion programs).
void AbreProgramaPorNome(const QString& tipo, const QString& programa);
// Opens a screen of this program by name; the screen opened, or nullptr when it was refused or
// the name names no screen (a message says why). `modal`: shown modally and released on return
// (the main window's buttons); nullptr is then answered as well.
QWidget* AbreFormulario(const QString& programa, bool modal = false);
// A new instance of a registered screen, not shown, without the opener's checks (a screen that
// opens another one itself); nullptr when the name names no screen.
QWidget* CriaTela(const QString& programa);

// The screens open now (top-level, visible), without the main window.
QList<QWidget*> telasAbertas();

}  // namespace kvt::shell

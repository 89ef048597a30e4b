#pragma once
// Two child tills meeting inside a transaction: one is held at the statement probe until the other
// has committed, or until the other is seen waiting for the held one's lock (then the held one
// goes on, as the lock asks). Signals are files in a folder the parent names.

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace kvt::test {

// The parent's side: a gate folder handed to the children for the scope.
class PortaoFilhos {
public:
    PortaoFilhos();
    ~PortaoFilhos();
    PortaoFilhos(const PortaoFilhos&) = delete;
    PortaoFilhos& operator=(const PortaoFilhos&) = delete;

private:
    QTemporaryDir pasta_;
};

// A child's side.
void marcaPortao(const QString& nome);
bool portaoMarcado(const QString& nome);
// Waits for the mark `nome` (false: not seen within a minute).
bool esperaPortao(const QString& nome);
// Held inside a transaction of a child till: waits until the other till marked `feito`, or marked
// `comecou` and waits for a lock of the database (on SQLite, a till that began cannot pass the
// held one's write lock). False when neither happened within a minute.
bool esperaOutroCaixa(const QString& comecou, const QString& feito);

// The usual meeting of two child tills. The held one, from its statement probe inside its
// transaction: marked "segurado", it waits for the other (esperaOutroCaixa with "comecou" and
// "feito"). The other: once the first is held, runs `trabalho` between the marks "comecou" and
// "feito". Each fails the test when the other never comes.
void seguraAteOutroCaixa();
void rodaEnquantoSegurado(const std::function<void()>& trabalho);
// The same, but "comecou" is marked only once `trabalho` has run its first statement: for a work
// that reads outside a transaction what it then writes inside one, so that on SQLite (where the
// other till passes once "comecou" is marked) that read is made while the held one is still held.
// The first statement must not be one inside the work's transaction, which waits for the held one.
void rodaEnquantoSeguradoAposPrimeiroComando(const std::function<void()>& trabalho);
// The held till's statement probe (kvt::db::cConexao::setStatementProbe): seguraAteOutroCaixa after
// the first statement run inside a transaction, once in the process; seguradoNoPrimeiroComando
// tells whether it held.
void seguraNoPrimeiroComando(bool emTransacao);
bool seguradoNoPrimeiroComando();

}  // namespace kvt::test

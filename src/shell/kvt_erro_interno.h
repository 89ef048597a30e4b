#pragma once
// An error no handler caught never ends the program: the handler that raised it is left, the
// user is told "Erro Interno!" with the error's own text, the day's ECF log keeps a line of it,
// a transaction the handler left open is undone, and the program goes on. The event wiring runs
// every handler of every screen through ProtegeHandler; the program's event loop catches what is
// left.

#include <QString>
#include <exception>

namespace kvt::shell {

// Tells the error (its text; a generic one when empty) and writes its log line.
void RelataErroInterno(const QString& texto);
// The text of the exception being handled (inside a catch block).
QString TextoExcecaoAtual();

// Runs a handler; an exception it raises is told by RelataErroInterno and goes no further.
template <class F>
void ProtegeHandler(F&& handler);

namespace detail {
int transacoesAbertas();
void desfazTransacoesDesde(int abertasAntes);
}  // namespace detail

template <class F>
void ProtegeHandler(F&& handler)
{
    const int antes = detail::transacoesAbertas();
    try {
        handler();
    } catch (...) {
        const QString texto = TextoExcecaoAtual();
        detail::desfazTransacoesDesde(antes);
        RelataErroInterno(texto);
    }
}

}  // namespace kvt::shell

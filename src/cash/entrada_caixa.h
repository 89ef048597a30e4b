#pragma once
// What the cash desk's entry screens share: Enter walking the entry order, the four moves over
// the current company's rows with their messages, the employee check of a typed code, and the
// messages a save collects for after its transaction.

#include "shell/kvt_pendencias.h"
#include "shell/tela_cadastro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

class QComboBox;
class QPushButton;
class QWidget;

namespace kvt::records {
class Registro;
}
namespace kvt::shell {
class EventWiring;
}

class QLineEdit;

namespace kvt::cash {

// Enter on the first control of each pair moves the focus to the second (the key taken).
void OrdemDoEnter(kvt::shell::EventWiring& eventos, std::initializer_list<std::pair<QWidget*, QWidget*>> ordem);

// A key typed in a money field: Enter moves the focus to `proximo` (the key taken); any other key
// as the amount box takes it (kvt::shell::TeclaNaCaixaValor, two places).
void TeclaDoValor(QLineEdit* caixa, int& keyAscii, QWidget* proximo);

// The data of the list's chosen item as a number; 0 when nothing is chosen.
int DadoDaLista(const QComboBox* lista);

struct TextosMove {
    QString semRegistros = QStringLiteral("Não há registros nesta empresa.");   // empty: said nothing
    int iconeFim;                                                                // of "Início/Fim de Arquivo."
};
// A move of the screen over the company's rows, in key order: first and last on an empty company
// say `semRegistros` (the last not at the opening), the ends say "Início de Arquivo." or "Fim de
// Arquivo."; the focus goes to the next or previous button as the moves leave it.
bool MoveNaEmpresa(kvt::records::Registro& r, kvt::shell::TelaCadastro::Movimento m, bool abertura,
                   QPushButton* anterior, QPushButton* proximo, const TextosMove& textos);

// The message that refuses a typed employee code of the current company, empty when it is
// accepted: not registered (`naoCadastrado`), or inactive ("O funcionário " + name + " está
// inativo."): situation "I", or with `soAtivo` any situation but "A".
QString RecusaFuncionario(int codigo, bool soAtivo = false,
                          const QString& naoCadastrado = QStringLiteral("Funcionário não cadastrado."));

// "Deseja excluir este registro?", asked with No as the default; true on Yes.
bool PerguntaExclusao();

// Whether a shown record of that date and shift may be altered or deleted by the logged-in user:
// a user of level 5 only inside the data-entry release window (shifts compared as text).
bool RegistroNaLiberacao(const QDate& data, int periodo);

using kvt::shell::Pendencias;

}  // namespace kvt::cash

#pragma once
// The opening screen: decides the database kind, picks the server among the configured
// connections (CONEXOES), opens the shared connection, brings the tables up to date and makes
// sure the cloud database and its tables exist. Its work is spread over five ticks of Timer1 so
// that the screen is painted and its message scrolls meanwhile.

#include "platform/db/conexao.h"
#include "platform/timer.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;

namespace kvt::shell {

class splash : public QDialog {
    Q_OBJECT
public:
    explicit splash(QWidget* parent = nullptr);

    QLabel* lblVersao;
    QLineEdit* txt_mensagem;
    kvt::Timer Timer1;
    kvt::Timer Timer2;

    int passo() const { return passo_; }
    // False until the connection is open and the steps are done (the program ends otherwise).
    bool conectou() const { return conectou_; }

public Q_SLOTS:
    void Form_Load();
    // Closing the screen while it connects ends the program.
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Timer1_Timer();
    void Timer2_Timer();

private:
    int passo_ = 0;
    bool concluido_ = false;
    int posicao_ = 0;
    bool conectou_ = false;
};

// Picks server and internal database from CONEXOES (asking with opcaoGeral when no entry is
// marked); false when none was chosen.
bool EscolheConexao();

// The connection settings the opening screen gives the connection class; the database login
// and passwords come from the settings file and are never shown.
kvt::db::ConnectionSettings ConfiguracaoConexao();
// What the start tells of a database it reached but nobody can log in to: without the system's
// tables (`temTabelas` false) or without an active user, and the command that makes them.
QString BancoSemInstalacao(bool temTabelas);

// Name of the cloud database: "kvt_nuvem", followed by the internal database name unless it is
// "kvt_data".
QString NomeBancoNuvem();
// A name that may be written into DDL: letters, digits and underscores.
bool NomeBancoValido(const QString& nome);

// Makes sure the cloud database and its tables exist (a second SQLite file beside the main one,
// or a second database on the server). Failures are shown and the start-up goes on.
void VerificaBancoNuvem();
// Creates a cloud table when missing (VersaoBancoDados, IntegracaoNuvem, MovimentoCat52).
void CriaTabelaNuvem(kvt::db::cConexao& nuvem, const QString& tabela);
void IncluiVersaoBancoDados(kvt::db::cConexao& nuvem);
// The file of the cloud database of the file kind: beside the main database's file (local path).
QString ArquivoBancoNuvem(const QString& arquivoPrincipal);
// What the first start makes in a new cloud database (its three tables and the version rows),
// without a word; answers the error text, empty on success.
QString PreparaBancoNuvem(kvt::db::cConexao& nuvem);
// The batch of a cloud table, as recorded in VersaoBancoDados.
QString LoteTabelaNuvem(const QString& tabela);

// The shared connection the opening screen opened (owned for the run); released at the end.
kvt::db::cConexao* conexaoPrincipal();
void liberaConexaoPrincipal();

}  // namespace kvt::shell

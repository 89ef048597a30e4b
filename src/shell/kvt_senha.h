#pragma once
// Stored passwords of users and employees. A password is stored as an Argon2id string (libsodium)
// of the text in capitals, so the typed text is compared without regard to case. Rows written
// before still hold the shifted form (every character raised by one fixed amount): bringing the
// schema up to date rewrites all of them as hashes at once (ConverteSenhasAntigas); a row written
// in the old form afterwards (by a companion program) is still accepted by the old comparison and
// rewritten as a hash at its next successful login.

#include "records/movimenta_registro.h"

#include <QString>
#include <QStringList>

class cUsuario;
namespace kvt::db {
class cConexao;
}

// The stored form of a password: Argon2id of the text in capitals; "" when the hash could not
// be made (the library failed to start or ran out of memory).
QString CodificaSenha(const QString& senha);

// Whether a stored text is a hash (and not the old shifted form).
bool SenhaEmHash(const QString& armazenada);

// Whether the typed password matches the stored one, in either form. `formaAntiga` tells the
// caller that the match was by the shifted form, so the row should be rewritten.
bool SenhaConfere(const QString& digitada, const QString& armazenada, bool* formaAntiga = nullptr);

// The old shifted form and its inverse, kept for rows and programs that still use it.
QString CodificaSenhaAntiga(const QString& senha);
QString DecodificaSenha(const QString& armazenada);

// A password rewritten on the row as stored: the row of `registro`'s key, read under its lock, gets
// `hash` in its member `senha` only while that still holds `conferida` (the password the typed one
// was checked against); every other column stays as stored, whatever another workstation changed
// since the record was loaded (`conferida` is a copy: it may be the record's own member). The
// record then holds the stored row. False when the row is gone, its password was changed
// meanwhile, or the write failed.
template <class R>
bool RegravaSenha(R& registro, QString R::*senha, QString conferida, const QString& hash)
{
    return kvt::records::AlteraGuardado(registro, [&](R& r) {
        if (r.*senha != conferida) return false;
        r.*senha = hash;
        return true;
    });
}

// Checks the typed password of a user found by the record; on a match by the old form the row
// is rewritten with its hash (a failed rewrite keeps the login and the old row).
bool ConfereSenhaUsuario(cUsuario& usuario, const QString& digitada);

// Rewrites every user password still in the shifted form as its hash, in one transaction (the
// hashes are made before it opens). A row changed meanwhile by another station is left to it.
// Answers how many rows were rewritten, or -1 with the reason in *erros (nothing then changes).
int ConverteSenhasAntigas(kvt::db::cConexao& con, QStringList* erros = nullptr);

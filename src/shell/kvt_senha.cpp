/*
 * Turns typed passwords into Argon2id strings and checks them against stored text in either of two
 * forms. SenhaConfere chooses the comparison by the stored text's prefix, and its formaAntiga flag
 * lets ConfereSenhaUsuario replace a shifted row after a match. ConverteSenhasAntigas converts the
 * Usuario table without typed passwords, since the shifted form can be undone. Hashing, verifying
 * and shifting all put the text in capitals first, and must go on doing so alike for stored rows
 * to match.
 */
#include "shell/kvt_senha.h"

#include "platform/db/conexao.h"
#include "records/cUsuario.h"

#include <sodium.h>

#include <vector>

namespace {

// The amount the old form adds to every character code (the companion programs use the same).
constexpr int kDeslocamento = 7;

bool iniciaSodium()
{
    // The static runs sodium_init once, at first use. It answers 1 when the library was already
    // started, so a negative result alone means failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

}  // namespace

QString CodificaSenha(const QString& senha)
{
    if (!iniciaSodium()) return {};
    const QByteArray texto = senha.toUpper().toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The string written to hash carries its own random salt and cost settings, so the same
    // password gives a different text each time. Stored hashes must therefore be checked with
    // crypto_pwhash_str_verify and not by comparing strings.
    if (crypto_pwhash_str(hash, texto.constData(), quint64(texto.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool SenhaEmHash(const QString& armazenada)
{
    return armazenada.startsWith(QLatin1String("$argon2"));
}

bool SenhaConfere(const QString& digitada, const QString& armazenada, bool* formaAntiga)
{
    if (formaAntiga) *formaAntiga = false;
    if (SenhaEmHash(armazenada)) {
        if (!iniciaSodium()) return false;
        const QByteArray texto = digitada.toUpper().toUtf8();
        const QByteArray hash = armazenada.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), texto.constData(), quint64(texto.size())) == 0;
    }
    // An empty stored text never matches: a row without password is not an open door.
    if (armazenada.isEmpty()) return false;
    const bool igual = CodificaSenhaAntiga(digitada) == armazenada;
    if (igual && formaAntiga) *formaAntiga = true;
    return igual;
}

QString CodificaSenhaAntiga(const QString& senha)
{
    QString s = senha.toUpper();
    for (QChar& c : s) c = QChar(char16_t(c.unicode() + kDeslocamento));
    return s;
}

QString DecodificaSenha(const QString& armazenada)
{
    QString s = armazenada;
    for (QChar& c : s) c = QChar(char16_t(c.unicode() - kDeslocamento));
    return s;
}

bool ConfereSenhaUsuario(cUsuario& usuario, const QString& digitada)
{
    bool antiga = false;
    if (!SenhaConfere(digitada, usuario.Senha, &antiga)) return false;
    if (antiga) {
        const QString hash = CodificaSenha(digitada);
        if (!hash.isEmpty()) RegravaSenha(usuario, &cUsuario::Senha, usuario.Senha, hash);
    }
    return true;
}

int ConverteSenhasAntigas(kvt::db::cConexao& con, QStringList* erros)
{
    const auto falha = [&](const QString& texto) {
        if (erros) *erros << texto;
        return -1;
    };
    const kvt::db::Recordset rs = con.AbreRecordset(QStringLiteral("SELECT Codigo, Senha FROM Usuario ORDER BY Codigo"));
    if (rs.failed()) return falha(QStringLiteral("Usuario: ") + con.lastError());
    struct Troca {
        int codigo;
        QString antiga, hash;
    };
    std::vector<Troca> trocas;
    for (int i = 0; i < rs.count(); ++i) {
        const QString antiga = rs.at(i, 1).toString();
        // Skipping rows already hashed makes the conversion repeatable: a run that finds none left
        // returns 0 without opening a transaction.
        if (antiga.isEmpty() || SenhaEmHash(antiga)) continue;
        const QString hash = CodificaSenha(DecodificaSenha(antiga));
        if (hash.isEmpty()) return falha(QStringLiteral("Usuario: não foi possível codificar as senhas."));
        trocas.push_back({rs.at(i, 0).toInt(), antiga, hash});
    }
    if (trocas.empty()) return 0;
    int trocadas = 0;
    kvt::db::Transacao t(con);
    if (!t.aberta()) return falha(QStringLiteral("Usuario: ") + con.lastError());
    for (const Troca& troca : trocas) {
        // With the old text in the WHERE, a row changed since the SELECT matches nothing, so n is
        // 0 and the row is not counted.
        const int n = con.ExecutaSQL(QStringLiteral("UPDATE Usuario SET Senha = ? WHERE Codigo = ? AND Senha = ?"),
                                     {troca.hash, troca.codigo, troca.antiga});
        // Returning before Confirma drops the transaction unconfirmed, which also undoes the rows
        // already updated.
        if (n < 0) return falha(QStringLiteral("Usuario: ") + con.lastError());
        trocadas += n;
    }
    if (!t.Confirma()) return falha(QStringLiteral("Usuario: ") + con.lastError());
    return trocadas;
}

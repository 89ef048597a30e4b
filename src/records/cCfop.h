#pragma once
// The CFOP register: each fiscal operation code with its effect on stock ("+" enters stock, "-"
// leaves it, "=" none).

#include "records/registro.h"

#include <QHash>
#include <QString>
#include <optional>

#define KVT_COLUNAS_cCfop(X)                                       \
    X(Codigo,        Texto,  "Codigo",          45)  \
    X(Descricao,     Texto,  "Descricao",       45)  \
    X(SinalEstoque,  Texto,  "Sinal Estoque",   45)

class cCfop : public kvt::records::Registro {
public:
    KVT_REGISTRO(cCfop, KVT_COLUNAS_cCfop)
};

// The stock signs of the CFOP register, read once in one query, for a run that signs many rows.
class SinaisEstoqueCfop {
public:
    // False when the register could not be read (the error is on the connection).
    bool Carrega();
    // The stock sign of the code ("+", "-" or "="); none when the code is empty or not registered.
    std::optional<QString> Sinal(const QString& codigo) const;
    // What a report or a run tells of a code without its register row.
    static QString MensagemInexistente(const QString& codigo);

private:
    QHash<QString, QString> sinais_;
};

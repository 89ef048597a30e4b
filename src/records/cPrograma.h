#pragma once
// The program catalogue: each menu caption of a menu type names a program, a screen of
// this program or of a companion program.

#include "records/registro.h"

#define KVT_COLUNAS_cPrograma(X)                      \
    X(Codigo,        Inteiro,  "Codigo",          1)  \
    X(Tipo,          Texto,    "Tipo",            1)  \
    X(NomeParaMenu,  Texto,    "Nome para Menu",  1)  \
    X(NomeInterno,   Texto,    "Nome Interno",    1)

class cPrograma : public kvt::records::Registro {
public:
    KVT_REGISTRO(cPrograma, KVT_COLUNAS_cPrograma)

    // The program of a menu caption under a menu type.
    bool LocalizarTipoNome(const QString& tipo, const QString& nomeParaMenu);
    // The catalogue entry of a program name.
    bool LocalizarNomeInterno(const QString& nomeInterno);
};

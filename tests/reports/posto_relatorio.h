#pragma once
// The state the report tests of this folder start from: logged in at station 1 ("POSTO KAVETRA
// CENTRO", GOIANIA) as user 1 on 12/06/2024, printing to the PDF printer.

#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDate>
#include <QString>

namespace kvt::test {

inline void EntraNoPostoCentro()
{
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    gCidadeEmpresa = QStringLiteral("GOIANIA");
    gUsuario = 1;
    gDataDef = QDate(2024, 6, 12);
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
}

// The same as ANA, at level 1.
inline void EntraNoPostoCentroComoAna()
{
    EntraNoPostoCentro();
    gNomeUsuario = QStringLiteral("ANA");
    gNivelAcessoUsuario = 1;
}

}  // namespace kvt::test

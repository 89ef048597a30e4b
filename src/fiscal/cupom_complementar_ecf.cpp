#include "fiscal/cupom_complementar_ecf.h"

#include "fiscal/cupom_complementar_arquivo.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::fiscal {

int EstadoCupomComplementar::empresa() const { return Empresa != 0 ? Empresa : gEmpresa; }

QString EstadoCupomComplementar::arquivoTrabalho() const
{
    return ArquivoTrabalho.isEmpty() ? ArquivoCupomComplementar() : ArquivoTrabalho;
}

}  // namespace kvt::fiscal

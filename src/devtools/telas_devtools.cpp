#include "devtools/telas_devtools.h"

#include "devtools/gera_string_insert.h"
#include "shell/kvt_programas.h"

namespace kvt::devtools {

void registraTelasDevtools()
{
    kvt::shell::registraTela(QStringLiteral("gera_string_insert"), [] { return new gera_string_insert(); });
}

}  // namespace kvt::devtools

#pragma once
// The developer tools' screen.

namespace kvt::devtools {

void registraTelasDevtools();

}  // namespace kvt::devtools

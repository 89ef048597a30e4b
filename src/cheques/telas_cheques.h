#pragma once
// The received-cheque screens for the program opener.

namespace kvt::cheques {

void registraTelasCheques();

}  // namespace kvt::cheques

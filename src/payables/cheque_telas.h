#pragma once
// The screens and the report of the issued cheques.

namespace kvt::payables {

void registraTelasCheques();

}  // namespace kvt::payables

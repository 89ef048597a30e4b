#pragma once
// The screens of the payables.

namespace kvt::payables {

void registraTelasPagar();

}  // namespace kvt::payables

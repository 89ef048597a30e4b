#pragma once
// The screens of the customer receivables.

namespace kvt::receivables {

void registraTelasReceber();

}  // namespace kvt::receivables

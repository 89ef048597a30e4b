#pragma once
// The screens and reports of fuel purchasing: deliveries, their lookup and list, fuel orders.

namespace kvt::fuel {

void registraTelasCombustivel();

}  // namespace kvt::fuel

#pragma once
// The screens of the pump movement: the movement of the nozzles and the fuel lookups.

namespace kvt::pumps {

void registraTelasBombas();

}  // namespace kvt::pumps

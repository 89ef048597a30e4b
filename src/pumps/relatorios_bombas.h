#pragma once
// The reports and graphs of the pumps and tanks.

namespace kvt::pumps {

void registraRelatoriosBombas();

}  // namespace kvt::pumps

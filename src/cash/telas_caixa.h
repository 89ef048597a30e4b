#pragma once
// The screens of the forecourt cash desk entry and the company cash book.

namespace kvt::cash {

void registraTelasCaixa();

}  // namespace kvt::cash

#pragma once
// The screens of products and stock.

namespace kvt::stock {

void registraTelasEstoque();

}  // namespace kvt::stock

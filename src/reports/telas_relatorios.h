#pragma once
// The management reports.

namespace kvt::reports {

void registraTelasRelatorios();

}  // namespace kvt::reports

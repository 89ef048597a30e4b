#pragma once
// The coupon sales reports and queries.

namespace kvt::fiscal_reports {

void registraTelasRelatoriosFiscais();

}  // namespace kvt::fiscal_reports

#pragma once
// The report definitions of staff and payroll, added to the report layer.

namespace kvt::staff {

void registraRelatoriosStaff();

}  // namespace kvt::staff

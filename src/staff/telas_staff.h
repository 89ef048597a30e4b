#pragma once
// The screens of staff and payroll, added to the program opener.

namespace kvt::staff {

void registraTelasStaff();

}  // namespace kvt::staff

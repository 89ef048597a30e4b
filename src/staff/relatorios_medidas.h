#pragma once

namespace kvt::staff {

// The letters of the warnings and suspensions (report files lst_advertencia and lst_suspencao).
void registraRelatoriosMedidas();

}  // namespace kvt::staff

#pragma once
// The programmed end of a fiscal day before a daylight-saving change, per company and printer:
// the moment the sale screen locks, the moment of the Redução Z and the moment of the change,
// whether the printer enters or leaves summer time, and which of the two steps are done.

#include "records/registro.h"

#define KVT_COLUNAS_cHorarioVerao(X)                          \
    X(Empresa,         Inteiro,  "Empresa",            1)     \
    X(NumeroEcf,       Inteiro,  "Numero da Ecf",      1)     \
    X(DataProgramada,  Data,     "Data Programada",    1)     \
    X(HoraProgramada,  Hora,     "Hora Programada",    1)     \
    X(DataExecucao,    Data,     "Data Execucao",      1)     \
    X(HoraExecucao,    Hora,     "Hora Execucao",      1)     \
    X(DataSaida,       Data,     "Data Saida",         1)     \
    X(HoraSaida,       Hora,     "Hora Saida",         1)     \
    X(Executado,       Logico,   "Executado",          1)     \
    X(EntraHorarioVerao, Logico, "Entra Horario Verao", 1)     \
    X(MudancaExecutada, Logico,  "Mudanca Executada",  1)

class cHorarioVerao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cHorarioVerao, KVT_COLUNAS_cHorarioVerao)
};

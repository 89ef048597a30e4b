#pragma once
// A request of a sale screen to the pump-automation program ("AUTOMACAO ATIVADA",
// "AUTOMACAO LEITURA ENCERRANTE", "INCLUI CARTAO RFID", "EXCLUI CARTOES RFID"). The screen writes
// it; the program takes it (Hora1), approves it (Hora2) or refuses it (Hora3) and writes its reply
// (fields separated by "|@|"); the screen then confirms it (Hora4) or gives it up (Hora5).
// A time not yet written is empty (null).

#include "records/registro.h"

#define KVT_COLUNAS_cSolicitacaoFuncaoAutomacao(X)            \
    X(NSU,            Contador, "NSU",             1)         \
    X(Identificacao,  Longo,    "Identificacao",   1)         \
    X(Data,           Data,     "Data",            1)         \
    X(Hora,           Hora,     "Hora",            1)         \
    X(Funcao,         Texto,    "Funcao",          1)         \
    X(Empresa,        Inteiro,  "Empresa",         1)         \
    X(EnderecoIP,     Texto,    "Endereco IP",     1)         \
    X(Constante1,     Texto,    "Constante1",      1)         \
    X(Constante2,     Texto,    "Constante2",      1)         \
    X(Usuario,        Inteiro,  "Usuario",         1)         \
    X(Versao,         Texto,    "Versao",          1)         \
    X(Constante3,     Texto,    "Constante3",      1)         \
    X(Parametro,      Texto,    "Parametro",       1)         \
    X(Hora1,          Hora,     "Hora1",           1)         \
    X(Hora2,          Hora,     "Hora2",           1)         \
    X(Hora3,          Hora,     "Hora3",           1)         \
    X(Hora4,          Hora,     "Hora4",           1)         \
    X(Hora5,          Hora,     "Hora5",           1)         \
    X(Retorno,        Memo,     "Retorno",         1)

class cSolicitacaoFuncaoAutomacao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSolicitacaoFuncaoAutomacao, KVT_COLUNAS_cSolicitacaoFuncaoAutomacao)

    // The automation program has taken the request.
    bool VerificaServico(int nsu);
    // ... has approved it.
    bool VerificaAprovacao(int nsu);
    // ... has refused or cancelled it.
    bool VerificaCancelamento(int nsu);
    // Where the request stands, as the waiting screen shows it.
    QString BuscaSituacao(int nsu);
    // The sale screen gave the request up / took note of the answer.
    bool DefineCancelamentoAC(int nsu, const QTime& hora);
    bool DefineConfirmacaoAC(int nsu, const QTime& hora);

private:
    bool horaDefinida(int nsu, const char* coluna);
};

#pragma once
// A request of the NFC-e sale screen to the NFC-e issuer KvtNet: the whole request text
// (PedidoNFCe) of a closed sale, the NFC-e number drawn for it (0 for a test request) and the
// header every request record has. KvtNet takes the request (Hora1), issues the NFC-e (Hora2) or
// refuses it (Hora3) and writes its reply; the screen never changes a request once inserted.
// A time not yet written is empty (null). NSU and the TEF identification are 32-bit numbers.

#include "records/registro.h"

#define KVT_COLUNAS_cSolicitacaoFuncaoNFe(X)                  \
    X(NSU,            Contador, "NSU",             1)         \
    X(Identificacao,  Longo,    "Identificacao",   1)         \
    X(Data,           Data,     "Data",            1)         \
    X(Hora,           Hora,     "Hora",            1)         \
    X(Funcao,         Texto,    "Funcao",          1)         \
    X(Empresa,        Inteiro,  "Empresa",         1)         \
    X(Serie,          Texto,    "Serie",           1)         \
    X(Numero,         Longo,    "Numero",          1)         \
    X(Parametro,      Texto,    "Parametro",       1)         \
    X(EnderecoIP,     Texto,    "Endereco IP",     1)         \
    X(Constante1,     Texto,    "Constante1",      1)         \
    X(Constante2,     Texto,    "Constante2",      1)         \
    X(Usuario,        Inteiro,  "Usuario",         1)         \
    X(Versao,         Texto,    "Versao",          1)         \
    X(Constante3,     Texto,    "Constante3",      1)         \
    X(Texto,          Memo,     "Texto",           1)         \
    X(Hora1,          Hora,     "Hora1",           1)         \
    X(Hora2,          Hora,     "Hora2",           1)         \
    X(Hora3,          Hora,     "Hora3",           1)         \
    X(Hora4,          Hora,     "Hora4",           1)         \
    X(Hora5,          Hora,     "Hora5",           1)         \
    X(Retorno,        Memo,     "Retorno",         1)

class cSolicitacaoFuncaoNFe : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSolicitacaoFuncaoNFe, KVT_COLUNAS_cSolicitacaoFuncaoNFe)

    // The number the next request takes. A record inserted with NSU 0 is numbered by the table
    // itself, so two workstations never share one.
    int BuscaProximoNSU();
    // The next NFC-e number of a company (1 for the first); test requests (number 0) leave the
    // sequence as it was.
    int BuscaProximoNumero(int pEmpresa);
    // KvtNet's marks: the request taken, the NFC-e issued (with its reply) or refused.
    bool DefineAtendimento(int nsu, const QTime& hora);
    bool DefineEmissao(int nsu, const QTime& hora, const QString& retorno);
    bool DefineRecusa(int nsu, const QTime& hora, const QString& retorno);
};

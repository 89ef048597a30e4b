#pragma once
// Open payables of a company: one row per supplier bill until it is settled.
//
// Contas_Pagar and Baixa_Pagar share one register-number space per company: a settlement keeps
// its payable's number and a reversal puts the payable back under it. New numbers are taken as
// the highest of both tables plus one, inside the caller's transaction; the key refuses a
// number another workstation took at the same moment, and the insert tries the next one.

#include "records/registro.h"

#include <map>

#define KVT_COLUNAS_cContasPagar(X)                                             \
    X(Empresa,               Inteiro,  "Empresa",                   1)  \
    X(Registro,              Longo,    "Registro",                  1)  \
    X(CodigoFornecedor,      Inteiro,  "Codigo_Fornecedor",         1)  \
    X(NomeFornecedor,        Texto,    "Nome_Fornecedor",           1)  \
    X(DataEmissao,           Data,     "Data_Emissao",              1)  \
    X(DataVencimento,        Data,     "Data_Vencimento",           1)  \
    X(Valor,                 Moeda,    "Valor",                     1)  \
    X(NumeroDocumento,       Texto,    "Numero_Documento",          1)  \
    X(LocalCobranca,         Inteiro,  "Local_Cobranca",            1)  \
    X(Conta,                 Inteiro,  "Codigo_Conta",              1)  \
    X(Complemento,           Texto,    "Complemento",               1)  \
    X(DataDigitacao,         Data,     "Data da Digitacao",         1)  \
    X(NumeroMovimentoCaixa,  Longo,    "Numero_Movimento_Caixa",    1)

class cContasPagar : public kvt::records::Registro {
public:
    KVT_REGISTRO(cContasPagar, KVT_COLUNAS_cContasPagar)

    bool LocalizarCodigo(int pEmpresa, int pRegistro);
    // The moves walk the company of the last find in register order.
    bool LocalizarPrimeiro();
    bool LocalizarAnterior();
    bool LocalizarProximo();
    bool LocalizarUltimo(int pEmpresa);
    // The supplier's latest one: the latest issue date, the highest number among them.
    bool LocalizarUltimoFornecedor(int pEmpresa, int pFornecedor);
    // The value of the company's open payables due in the range; the second form for every
    // company at once, one grouped query.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal);
    std::map<int, kvt::Currency> TotalizaValorEmpresas(const QDate& pDataInicial, const QDate& pDataFinal);

    // The company's earliest due date of an open payable; `semVencimento` (the screens pass
    // gDataDef) when it has none.
    QDate BuscaPrimeiroVencimento(int pEmpresa, const QDate& semVencimento);
    // The number to propose for a new payable of the company.
    int BuscaProximoRegistro(int pEmpresa);
    // "place|@|account|@|" of the supplier's latest bill (open or settled); "" when it has none.
    QString BuscaLocalContaFornecedor(int pEmpresa, int pCodigoFornecedor);
    // Inserts the payable under its Registro when that number is free in both tables, else under
    // the next free one; Registro then holds the number stored.
    bool Incluir();
    bool Alterar(int pEmpresa, int pRegistro) { return kvt::records::Registro::Alterar(pEmpresa, pRegistro); }
    bool Excluir(int pEmpresa, int pRegistro) { return kvt::records::Registro::Excluir(pEmpresa, pRegistro); }
    // Rows deleted (0 when there was none), -1 when the database failed.
    int ExcluirRegistro(int pEmpresa, int pRegistro);
    // Moves the payable to a number free in both tables and answers it; 0 when that failed.
    int AlterarRegistro(int pEmpresa, int pRegistro);

private:
    bool achou(bool ok);
    int empresaBusca_ = 0;
};

namespace kvt::records {
// The next register number of the company free in Contas_Pagar and Baixa_Pagar.
int ProximoRegistroPagar(kvt::db::cConexao& con, int empresa);
// Whether the number is taken in either table.
bool RegistroPagarUsado(kvt::db::cConexao& con, int empresa, int registro);
}  // namespace kvt::records

#pragma once
// Customers of the group (each registered by one company). TipoCliente is the agreement
// code: above 1 the customer has agreement members. Estado is the UF column.

#include "records/registro.h"

#define KVT_COLUNAS_cCliente(X)                                            \
    X(Codigo,                 Longo,    "Codigo",                      1)  \
    X(Empresa,                Inteiro,  "Empresa",                     1)  \
    X(RazaoSocial,            Texto,    "Razao Social",                1)  \
    X(CPF,                    Texto,    "CPF",                         1)  \
    X(CGC,                    Texto,    "CGC",                         1)  \
    X(InscricaoEstadual,      Texto,    "Inscricao Estadual",          1)  \
    X(Identidade,             Texto,    "Identidade",                  1)  \
    X(OrgaoEmissor,           Texto,    "Orgao Emissor",               1)  \
    X(Endereco,               Texto,    "Endereco",                    1)  \
    X(Bairro,                 Texto,    "Bairro",                      1)  \
    X(Cidade,                 Texto,    "Cidade",                      1)  \
    X(Estado,                 Texto,    "UF",                          1)  \
    X(CEP,                    Texto,    "CEP",                         1)  \
    X(Telefone,               Texto,    "Telefone",                    1)  \
    X(CodigoVencimento,       Inteiro,  "Codigo do Vencimento",        1)  \
    X(CodigoGrupoCliente,     Inteiro,  "Codigo do Grupo de Cliente",  1)  \
    X(TipoCliente,            Inteiro,  "Codigo do Convenio",          1)  \
    X(TipoDesconto,           Inteiro,  "Tipo de Desconto",            1)  \
    X(ControlaLimite,         Logico,   "Controla Limite",             1)  \
    X(BloqueiaDesconto,       Logico,   "Bloqueia Desconto",           1)  \
    X(ImprimeDadosCupom,      Logico,   "Imprime Dados Cupom",         1)  \
    X(GeraNotaAbastecimento,  Logico,   "Gera Nota de Abastecimento",  1)  \
    X(TextoComplementar,      Memo,     "Texto Complementar",          1)  \
    X(Inativo,                Logico,   "Inativo",                     1)  \
    X(EmiteBoleto,            Logico,   "Emite Boleto",                43)

class cCliente : public kvt::records::Registro {
public:
    KVT_REGISTRO(cCliente, KVT_COLUNAS_cCliente)

    // The customer's group for the group price rules: `Codigo do Grupo de Cliente`, a group only
    // above 1 (0 when the customer belongs to none). The till, the rule screens and the listings
    // all read the group from here.
    int GrupoDesconto() const { return CodigoGrupoCliente > 1 ? int(CodigoGrupoCliente) : 0; }
    // The group of customer `codigo` (0 when not found or in no group).
    static int GrupoDesconto(int codigo)
    {
        cCliente c;
        return c.LocalizarCodigo(codigo) ? c.GrupoDesconto() : 0;
    }
};

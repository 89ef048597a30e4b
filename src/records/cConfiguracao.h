/*
 * Declares the configuration record of a company as one column list plus a class built from it.
 * The same list is handed to KVT_REGISTRO here and to KVT_TABELA in the source file, so properties
 * and table columns come from a single place. The row is keyed by Empresa. TEF numbering stands
 * apart from that row: its counter lives in Numero_Tef and is reached through the record's
 * connection, so taking a number needs no configuration row to have been found first.
 */
#pragma once
// Configuration of a company, one row each. The properties keep their declaration order;
// an OpcaoN property is named after its position. OpcoesSistema is a 20-character option string
// (1 unified cash desk, 2 CMC-7 required, 3 TEF in the closing, 5 pump automation, 8 services
// sold, 9 fuelling notes of customer sales, 10-13 and 14-17 supplier codes).

#include "records/registro.h"

// Each entry gives the property, its type, the column name and a number. Order matters, because
// the OpcaoN names follow the position: HoraEncerrante1 to HoraEncerrante8 are entries 26 to 33,
// ReducaoZAutomatica is 34, ModoTef 35, and so Opcao36 is the 36th. An entry put in the middle
// would break that match for the OpcaoN names after it. Each line but the last must end in its
// backslash, and a // comment inside the list would swallow the entries that follow.
#define KVT_COLUNAS_cConfiguracao(X)                                                \
    X(Empresa,                      Inteiro,  "Empresa",                        1)  \
    X(QuantidadePeriodos,           Inteiro,  "Quantidade de Periodos",         1)  \
    X(QuantidadeBicos,              Inteiro,  "Quantidade de Bicos",            1)  \
    X(Opcao4,                       Inteiro,  "Opcao 4",                        1)  \
    X(ValorCustoDuplicata,          Moeda,    "Valor Custo Duplicata",          1)  \
    X(Opcao6,                       Moeda,    "Opcao 6",                        1)  \
    X(Opcao7,                       Moeda,    "Opcao 7",                        1)  \
    X(Opcao8,                       Moeda,    "Opcao 8",                        1)  \
    X(Opcao9,                       Moeda,    "Opcao 9",                        1)  \
    X(Opcao10,                      Moeda,    "Opcao 10",                       1)  \
    X(Opcao11,                      Moeda,    "Opcao 11",                       1)  \
    X(Opcao12,                      Moeda,    "Opcao 12",                       1)  \
    X(Opcao13,                      Moeda,    "Opcao 13",                       1)  \
    X(Opcao14,                      Moeda,    "Opcao 14",                       1)  \
    X(Opcao15,                      Moeda,    "Opcao 15",                       1)  \
    X(Opcao16,                      Moeda,    "Opcao 16",                       1)  \
    X(Opcao17,                      Moeda,    "Opcao 17",                       1)  \
    X(Opcao18,                      Moeda,    "Opcao 18",                       1)  \
    X(Opcao19,                      Moeda,    "Opcao 19",                       1)  \
    X(Opcao20,                      Moeda,    "Opcao 20",                       1)  \
    X(Opcao21,                      Moeda,    "Opcao 21",                       1)  \
    X(OpcoesSistema,                Texto,    "Opcoes do Sistema",              1)  \
    X(MensagemCobranca,             Texto,    "Mensagem de Cobranca",           1)  \
    X(QuantidadeIlhas,              Inteiro,  "Quantidade de Ilhas",            1)  \
    X(CupomComplementarAutomatico,  Logico,   "Cupom Complementar Automatico",  1)  \
    X(HoraEncerrante1,              Hora,     "Hora Encerrante 1",              1)  \
    X(HoraEncerrante2,              Hora,     "Hora Encerrante 2",              1)  \
    X(HoraEncerrante3,              Hora,     "Hora Encerrante 3",              1)  \
    X(HoraEncerrante4,              Hora,     "Hora Encerrante 4",              1)  \
    X(HoraEncerrante5,              Hora,     "Hora Encerrante 5",              1)  \
    X(HoraEncerrante6,              Hora,     "Hora Encerrante 6",              1)  \
    X(HoraEncerrante7,              Hora,     "Hora Encerrante 7",              1)  \
    X(HoraEncerrante8,              Hora,     "Hora Encerrante 8",              1)  \
    X(ReducaoZAutomatica,           Logico,   "Reducao Z Automatica",           1)  \
    X(ModoTef,                      Inteiro,  "Modo Tef",                       1)  \
    X(Opcao36,                      Inteiro,  "Opcao 36",                       1)  \
    X(Opcao37,                      Logico,   "Opcao 37",                       1)  \
    X(PermiteAlterarAbertura,       Logico,   "Permite Alterar Abertura",       1)  \
    X(Opcao39,                      Logico,   "Opcao 39",                       1)  \
    X(AtualizaEstoque,              Logico,   "Atualiza Estoque",               1)  \
    X(NomePeriodo,                  Texto,    "Nome do Periodo",                1)  \
    X(Opcao42,                      Logico,   "Opcao 42",                       1)  \
    X(Opcao43,                      Logico,   "Opcao 43",                       1)  \
    X(InverteAberturaEncerrante,    Logico,   "Inverte Abertura Encerrante",    1)  \
    X(SolicitaSenhaCupom,           Logico,   "Solicita Senha Cupom",           1)  \
    X(ImprimeNotaAbastecimento,     Logico,   "Imprime Nota Abastecimento",     1)  \
    X(ValidaEstoque,                Logico,   "Valida Estoque",                 1)  \
    X(ValidaSubEstoque,             Logico,   "Valida SubEstoque",              1)  \
    X(NumeroDuplicata,              Longo,    "Numero da Duplicata",            1)

// BuscaProximoNumeroTef works from its argument and leaves the properties alone. With the counter
// at 41 it raises the row to 42, reads 42 back and returns it once the transaction is confirmed; a
// company without a row starts at 1. It starts over, up to five times in all, when the first row
// could not be inserted or the confirmation fails. Callers must treat 0 as no number, since valid
// ones start at 1.
class cConfiguracao : public kvt::records::Registro {
public:
    // The list passed here must stay the one KVT_TABELA receives, or properties and columns would
    // part ways.
    KVT_REGISTRO(cConfiguracao, KVT_COLUNAS_cConfiguracao)

    // The company's next TEF transaction number, counted in its row of Numero_Tef inside a
    // transaction of its own (a step of the caller's), so two tills never get the same one. 0 when
    // the number could not be taken.
    int BuscaProximoNumeroTef(int pEmpresa);
};

#include "records/cChequeFormulario.h"

// The key is the browsing order of the register (company, date of issue, number).
KVT_TABELA(cChequeFormulario, "Cheque_Formulario", KVT_COLUNAS_cChequeFormulario,
           .chave = {"Empresa", "Data de Emissao", "Numero do Cheque"})

KVT_TABELA(cChequeEmitidos, "Cheque_Emitidos", KVT_COLUNAS_cChequeEmitidos,
           .chave = {"Empresa", "Data", "numero"})

#include "records/cBaixaChequeDevolvidoDescontado.h"

KVT_TABELA(Baixa_Cheque_Devolvido_Descontado, "Baixa_Cheque_Devolvido_Descontado",
           KVT_COLUNAS_cBaixaChequeDevolvidoDescontado,
           .chave = {"Empresa", "Data do Pagamento", "Numero do Banco", "Numero da Agencia", "Numero do Cheque"},
           .indices = {{"id_descontado_cheque", {"Empresa", "Data de Emissao", "Numero da Conta", "Numero do Cheque Baixado"}}})

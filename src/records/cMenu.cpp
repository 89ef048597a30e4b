/*
 * Binds the Menu table, keyed and scoped by user.
 */
#include "records/cMenu.h"

KVT_TABELA(cMenu, "Menu", KVT_COLUNAS_cMenu,
           .chave = {"Usuario", "Tipo", "Menu"}, .escopo = {"Usuario"})

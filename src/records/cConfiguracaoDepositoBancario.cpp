/*
 * Maps the deposit bank settings to their table and merges the shared and company rows into one
 * plain struct.
 */
#include "records/cConfiguracaoDepositoBancario.h"

KVT_TABELA(cConfiguracaoDepositoBancario, "Configuracao_Deposito_Bancario", KVT_COLUNAS_cConfiguracaoDepositoBancario,
           .chave = {"Empresa"})

ConfiguracaoDepositoBancario ConfiguracaoDepositoBancario::Le(int pEmpresa)
{
    ConfiguracaoDepositoBancario c;
    cConfiguracaoDepositoBancario r;
    if (r.LocalizarCodigo(0)) {
        c.CodigoBanco = r.CodigoBanco;
        c.NomeBanco = r.NomeBanco;
        c.RazaoSocialBanco = r.RazaoSocialBanco;
        c.CgcBanco = r.CgcBanco;
        c.CodigoAgencia = r.CodigoAgencia;
        c.DigitoAgencia = r.DigitoAgencia;
        c.CidadeAgencia = r.CidadeAgencia;
        c.CodigoClienteCustodia = r.CodigoClienteCustodia;
    }
    // A second record keeps the two rows apart, so the bank fields come only from row 0.
    cConfiguracaoDepositoBancario e;
    // Company 0 is left out because its row holds the shared part, not accounts.
    if (pEmpresa > 0 && e.LocalizarCodigo(pEmpresa)) {
        c.ContaCustodia = e.ContaCustodia;
        c.ContaAvista = e.ContaAvista;
        c.ContaArquivoCustodia = e.ContaArquivoCustodia;
        c.NomeDepositante = e.NomeDepositante;
    }
    return c;
}

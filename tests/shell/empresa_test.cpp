// The current company: start-up record, configuration defaults, release window, details, the
// broadband parameters and the binding of a fiscal-printer workstation.

#include "records/cConfiguracao.h"
#include "records/cConfiguracaoInicial.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cParametro.h"
#include "sessao_fixture.h"
#include "platform/profile.h"
#include "shell/kvt_empresa.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace kvt::shell;

// Checks how the session's company settings are loaded, created when absent and applied to the
// screen. Most tests prepare database rows or keys of the workstation's ini file, set gEmpresa and
// then call a loader that fills other globals. gEmpresa comes first because the loaders use it to
// choose the record. Company selection and the fiscal binding are tried on a plain combo box, and
// two tests run the menu's own handler.
class Empresa : public kvt::test::SessaoTest {
protected:
    void parametro(int emp, const char* nome, bool valor)
    {
        cParametro p;
        p.Empresa = emp;
        p.Nome = QString::fromLatin1(nome);
        p.ValorLogico = valor;
        // A fatal failure in a helper leaves only the helper, so the calling test would go on
        // without the parameter.
        ASSERT_TRUE(p.Incluir());
    }
};

TEST_F(Empresa, FirstRunOnAnEmptyDatabaseCreatesTheDefaults)
{
    // With no start-up record, the call creates one under code 1 and makes company 1 current; the
    // steps below depend on that gEmpresa.
    CarregaUltimaEmpresa();
    EXPECT_EQ(gEmpresa, 1);
    cConfiguracaoInicial inicial;
    ASSERT_TRUE(inicial.LocalizarCodigo(1));
    EXPECT_EQ(inicial.Empresa, 1);
    EXPECT_EQ(inicial.ContaBancaria, u"1");

    // Set by hand so the check after loading can tell a value that was kept from one that was
    // reset.
    gAutomacao = true;
    LeConfiguracaoEmpresa();
    EXPECT_EQ(gQuantidadePeriodos, 2);
    EXPECT_TRUE(gAutomacao);   // a company without configuration keeps it
    cConfiguracao c;
    ASSERT_TRUE(c.LocalizarCodigo(1));
    EXPECT_EQ(c.QuantidadeBicos, 6);
    EXPECT_EQ(c.Opcao6, kvt::Currency::fromRaw(6000));
    EXPECT_EQ(c.Opcao21, kvt::Currency::fromRaw(159000));
    // The three trailing spaces are part of the stored value and count in the comparison.
    EXPECT_EQ(c.OpcoesSistema, u"NNNNN00NN00000000   ");
    EXPECT_EQ(c.Opcao36, 100);
    EXPECT_TRUE(c.Opcao37);
    EXPECT_FALSE(c.Opcao39);
    EXPECT_TRUE(c.Opcao42);
    EXPECT_EQ(c.NomePeriodo, u"PERIODO");
    EXPECT_EQ(c.HoraEncerrante8, QTime(0, 0, 0));

    // A marker date that the loader would not produce, used to see whether the first call touches
    // the global.
    gDataInicial = QDate(2000, 1, 1);
    CarregaLiberacaoDigitacao();
    EXPECT_EQ(gDataInicial, QDate(2000, 1, 1));   // values unchanged on the run that creates the row
    cLiberacaoDigitacao l;
    ASSERT_TRUE(l.LocalizarCodigo(1, 1));
    EXPECT_EQ(l.DataInicial, QDate(2024, 6, 15));
    EXPECT_EQ(l.PeriodoFinal, u"1");
    // The row now exists, so this second call reads it and does fill the globals.
    CarregaLiberacaoDigitacao();
    EXPECT_EQ(gDataInicial, QDate(2024, 6, 15));
    EXPECT_EQ(gEmpresaFinal, 1);
    EXPECT_EQ(gPeriodoInicial, u"1");
}

TEST_F(Empresa, OptionStringGivesUnifiedCashAndAutomation)
{
    // Must precede the insert: the default configuration is created for the current company, and
    // the update below looks for company 3.
    gEmpresa = 3;
    ASSERT_TRUE(IncluiConfiguracaoPadrao());
    // The first 3 is the number of periods and the second the company. Since the default is 2
    // periods, reading back 3 proves that the changed row was loaded.
    db->ExecutaSQL(QStringLiteral("UPDATE Configuracao SET [Opcoes do Sistema] = ?, [Quantidade de Periodos] = ? WHERE Empresa = ?"),
                   {QStringLiteral("SNNNSNNNNNNNNNNNNNNN"), 3, 3});
    LeConfiguracaoEmpresa();
    EXPECT_TRUE(gCaixaUnificado);
    EXPECT_TRUE(gAutomacao);
    EXPECT_EQ(gQuantidadePeriodos, 3);
}

TEST_F(Empresa, MovementTypeOfTheWorkstation)
{
    struct Caso {
        const char* venda;
        const char* ecf;
        int tipo;
    };
    // Convenience decides first and gives 3 whatever the printer setting. Otherwise an installed
    // ECF gives 2, and its absence or blank settings give 1.
    for (const Caso& c : {Caso{"CONVENIENCIA", "SIM", 3}, Caso{"CUPOM FISCAL/CONVENIENCIA", "NAO", 3},
                          Caso{"CUPOM FISCAL", "SIM", 2}, Caso{"CUPOM FISCAL", "NAO", 1}, Caso{"", "", 1}}) {
        ini("CUPOM FISCAL", "Tipo de Venda", QString::fromLatin1(c.venda));
        ini("CUPOM FISCAL", "ECF Instalada", QString::fromLatin1(c.ecf));
        EXPECT_EQ(TipoMovimentoEstacao(), c.tipo) << c.venda << " " << c.ecf;
    }
}

TEST_F(Empresa, DetailsOfACompanyNotFound)
{
    empresa(1, QStringLiteral("POSTO UM"));
    gEmpresa = 1;
    LeDetalhesEmpresa();
    EXPECT_EQ(gCidadeEmpresa, u"GOIANIA");
    EXPECT_EQ(gEmpresaGlobal, 10);
    // No record exists for company 9, so the city falls to a default instead of keeping GOIANIA
    // from the load before.
    gEmpresa = 9;
    LeDetalhesEmpresa();
    EXPECT_EQ(gCidadeEmpresa, u"Vudezov");
    EXPECT_EQ(gUfEmpresa, u"GO");
    EXPECT_EQ(gEmpresaGlobal, 10);
}

TEST_F(Empresa, BroadbandParametersOfCompanyOne)
{
    // Company 2 is current, yet the parameters are stored under company 1 and must still be found.
    gEmpresa = 2;
    EXPECT_FALSE(LeParametrosEmpresa().bandaLarga);
    parametro(1, "Internet Banda Larga", true);
    parametro(1, "ZUQ: Notificacao Periodica", true);
    const ParametrosEmpresa p = LeParametrosEmpresa();
    EXPECT_TRUE(p.bandaLarga);
    EXPECT_TRUE(p.notificacaoPeriodica);
    // Besides returning the values, the call updates the global.
    EXPECT_TRUE(gInternetBandaLarga);

    menu_personalizado w;
    gEmpresa = 1;
    w.dtcbo_empresa_LostFocus();
    // Asks isHidden because the window was never shown; isVisible would be false for its children
    // in any case.
    EXPECT_FALSE(w.cmdConexaoZuq->isHidden());
}

TEST_F(Empresa, CompanyListAndAnEmptySelection)
{
    empresa(2, QStringLiteral("POSTO DOIS"));
    empresa(1, QStringLiteral("POSTO UM"));
    empresa(3, QStringLiteral("INATIVA"), true);
    QComboBox combo;
    PreencheEmpresas(&combo);
    ASSERT_EQ(combo.count(), 2);
    // Company 1 comes first although it was added second and its name sorts after "POSTO DOIS":
    // the list follows the code.
    EXPECT_EQ(combo.itemText(0), u"POSTO UM");
    // Company 3 exists but is inactive, so the list has no entry to select and the call reports
    // failure.
    EXPECT_FALSE(MostraEmpresa(&combo, 3));

    menu_personalizado w;
    w.dtcbo_empresa_LostFocus();   // nothing chosen, no company yet
    // Leaving the empty box must have no effects: no audit row, no change of company and no
    // request sent.
    EXPECT_EQ(auditorias(21), 0);
    EXPECT_EQ(gEmpresa, 0);
    EXPECT_TRUE(requisicoes.isEmpty());
}

TEST_F(Empresa, FiscalWorkstationBoundToItsCompany)
{
    empresa(1, QStringLiteral("POSTO UM"));
    empresa(2, QStringLiteral("POSTO DOIS"));
    QComboBox combo;
    PreencheEmpresas(&combo);
    combo.setCurrentIndex(0);

    // Without a fiscal printer the configured name is ignored, even one that matches no company,
    // and the selection stays.
    ini("CUPOM FISCAL", "ECF Instalada", QStringLiteral("NAO"));
    ini("CUPOM FISCAL", "Nome da Empresa", QStringLiteral("OUTRA"));
    EXPECT_TRUE(VerificaEmpresaEcf(&combo));
    EXPECT_EQ(combo.currentIndex(), 0);

    // "ECF Instalada" missing: the binding still runs.
    kvt::profile::removeKey(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), gArquivoIni);
    ini("CUPOM FISCAL", "Nome da Empresa", QStringLiteral("POSTO DOIS"));
    EXPECT_TRUE(VerificaEmpresaEcf(&combo));
    // The first company was selected before, so the call itself moved the box to the one named in
    // the ini file.
    EXPECT_EQ(combo.currentText(), u"POSTO DOIS");

    ini("CUPOM FISCAL", "Nome da Empresa", QStringLiteral("OUTRA"));
    // Demonstration mode lets an unknown company name through; with it off, the same name is
    // refused with a message.
    ini("CUPOM FISCAL", "Cupom Demonstracao", QStringLiteral("SIM"));
    EXPECT_TRUE(VerificaEmpresaEcf(&combo));
    ini("CUPOM FISCAL", "Cupom Demonstracao", QStringLiteral("NAO"));
    ui.expectMessage(QStringLiteral("Empresa não configurada para usar cupom fiscal.\nEntre em contato com o suporte técnico."));
    EXPECT_FALSE(VerificaEmpresaEcf(&combo));
}

}  // namespace

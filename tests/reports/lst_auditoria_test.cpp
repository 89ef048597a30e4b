// The audit-trail report: the plain and the detailed form, the markers of users, programs and
// operations without their rows, the computer fragment, the fuelling-note settlement programs
// with the settled customer, and a range without records.

#include "reports/lst_auditoria.h"

#include "platform/codec.h"
#include "records/cAuditoria.h"
#include "records/cCliente.h"
#include "records/cOperacaoAuditoria.h"
#include "records/cPrograma.h"
#include "records/cUsuario.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "posto_relatorio.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using kvt::reports::lst_auditoria;
using kvt::test::ScreenDriver;

// Stored as the program's menu name and rebuilt as the combo text in the tests, so both sides must
// decode it with fromUtf8 for the accented letter to match.
const char* const kBaixaPeriodo = "Baixa Nota de Abastecimento P/ Período";

// Fixture that stores six audit records around deliberate gaps in the lookup tables. A test opens
// the screen with abre, adjusts it through d(), runs visualiza and reads the printed text through
// script().
class Auditoria : public kvt::test::KvtDbTest, protected kvt::test::RespostasRelatorio {
protected:
    // Bases are built in declaration order, so KvtDbTest is complete before RespostasRelatorio
    // receives ui.
    Auditoria() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        kvt::test::EntraNoPostoCentro();
        // Only users 1 and 2 get a row; the record of user 99 below depends on that number staying
        // unregistered.
        usuario(1, "ANA");
        usuario(2, "BRUNO");
        // Operation 55 is left out on purpose, since one record needs a code without a row.
        for (const auto& [codigo, nome] : {std::pair{1, "Abertura de Tela"}, std::pair{6, "Visualizar"}, std::pair{10, "Exclusão de Baixa"},
                                           std::pair{18, "Baixa de Nota"}, std::pair{19, "Estorno de Baixa"}}) {
            cOperacaoAuditoria o;
            o.Codigo = codigo;
            o.Nome = QString::fromUtf8(nome);
            ASSERT_TRUE(o.Incluir());
        }
        programa(1, "RE", "Auditoria", "lst_auditoria");
        programa(2, "MO", kBaixaPeriodo, "baixa_nota_periodo");
        // Code 42 is the one quoted as "Cli:42" in the settlement records, and Empresa 1 is the
        // station logged in.
        cCliente c;
        c.Codigo = 42;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("TRANSPORTADORA RIO VERDE LTDA");
        ASSERT_TRUE(c.Incluir());
        // Two records fall on 10/06, three on 11/06 and one on 12/06. The ESCRITORIO computer
        // occurs only on 11/06, so the tests can count a computer's rows by date.
        registro(QDate(2024, 6, 10), QTime(8, 0, 0), 1, "lst_auditoria", 1, "CAIXA01 - 10.0.0.7", "");
        registro(QDate(2024, 6, 10), QTime(9, 30, 0), 99, "lst_auditoria", 6, "CAIXA01 - 10.0.0.7", "");
        registro(QDate(2024, 6, 11), QTime(7, 15, 0), 2, "tela_antiga", 55, "ESCRITORIO - 10.0.0.20", "texto livre");
        registro(QDate(2024, 6, 11), QTime(10, 0, 0), 2, "baixa_nota_periodo", 18, "ESCRITORIO - 10.0.0.20",
                 "Cli:42 Nota:1001 Valor:150,00");
        // Operation 1 inside the settlement program: the row that must vanish when that program is
        // chosen with every operation.
        registro(QDate(2024, 6, 11), QTime(10, 5, 0), 2, "baixa_nota_periodo", 1, "ESCRITORIO - 10.0.0.20", "");
        registro(QDate(2024, 6, 12), QTime(11, 0, 0), 1, "baixa_nota_periodo", 19, "CAIXA01 - 10.0.0.7", "Cli:42");
    }
    // These globals outlive the fixture, so they are emptied to keep one test's values from
    // reaching the next.
    void TearDown() override
    {
        gString.clear();
        gCidadeEmpresa.clear();
    }
    static void usuario(int codigo, const char* nome)
    {
        cUsuario u;
        u.Codigo = codigo;
        u.Nome = QString::fromLatin1(nome);
        u.Situacao = QStringLiteral("A");
        // A failed ASSERT leaves only this helper; SetUp carries on with the remaining rows.
        ASSERT_TRUE(u.Incluir());
    }
    // The menu name may carry accents and is read as UTF-8; the type and internal name are read as
    // Latin-1 and must stay plain ASCII.
    static void programa(int codigo, const char* tipo, const char* menu, const char* interno)
    {
        cPrograma p;
        p.Codigo = codigo;
        p.Tipo = QString::fromLatin1(tipo);
        p.NomeParaMenu = QString::fromUtf8(menu);
        p.NomeInterno = QString::fromLatin1(interno);
        ASSERT_TRUE(p.Incluir());
    }
    static void registro(const QDate& dia, const QTime& hora, int usuario, const char* tela, int operacao,
                         const char* computador, const char* texto)
    {
        cAuditoria a;
        a.CodigoUsuario = usuario;
        a.Data = dia;
        a.Hora = hora;
        a.Linha = 1;
        a.NomeInternoPrograma = QString::fromLatin1(tela);
        a.Operacao = operacao;
        a.Computador = QString::fromLatin1(computador);
        a.Observacao = QString::fromLatin1(texto);
        ASSERT_TRUE(a.Incluir());
    }
    // The caller owns the screen while d_ keeps a driver on its raw pointer, so the result must be
    // held for as long as d() is used. Only the start date is set; the untouched end date still
    // has to admit the record of 12/06.
    std::unique_ptr<lst_auditoria> abre()
    {
        auto t = std::make_unique<lst_auditoria>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        d_->replace(QStringLiteral("msk_data_i"), QStringLiteral("10/06/2024"));
        return t;
    }
    ScreenDriver& d() { return *d_; }
    // The printer answer and the expected preview are set up before F9, because the key starts the
    // report. Checks after a second call rely on roteiro holding just the latest run.
    void visualiza()
    {
        aceitaImpressora();
        esperaPreview();
        d().key(Qt::Key_F9);
        ScreenDriver{d().form()};
    }
    // roteiro holds Windows-1252 bytes; decoding them lets accented text be compared, while the
    // golden files are matched against the raw bytes.
    QString script() const { return kvt::codec::fromWindows1252(roteiro); }
    std::unique_ptr<ScreenDriver> d_;
};

// Every record of the range by date and time: the user, operation and program without their
// rows marked; then the detailed form with the computer and the text, and without the computer
// and program columns no separators and no closing border.
TEST_F(Auditoria, PlainAndDetailedForms)
{
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão de Auditoria"));
    EXPECT_TRUE(t->chkImprimeNomeComputador->isChecked());
    EXPECT_EQ(t->cboPrograma->itemText(1), QString::fromUtf8("MO - ") + QString::fromUtf8(kBaixaPeriodo));
    visualiza();
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Auditoria"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("auditoria_simples.txt"), roteiro));
    const QString s = script();
    // User 99 of the 09:30 record.
    EXPECT_TRUE(s.contains(QStringLiteral("| ** Não Logado **               |")));
    // The record with operation 55 and tela_antiga: a blank column, ** for the type, and the
    // internal name between asterisks.
    EXPECT_TRUE(s.contains(QStringLiteral("|                                | ** | ** tela_antiga **")));

    d().click(QStringLiteral("chkImprimeDetalhe"));
    ASSERT_TRUE(t->chkImprimeDetalhe->isChecked());
    visualiza();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("auditoria_detalhada.txt"), roteiro));

    // The click toggles a box that started ticked, so this run drops the computer while the detail
    // stays on.
    d().click(QStringLiteral("chkImprimeNomeComputador"));
    visualiza();
    const QString semComputador = script();
    const QString borda = QStringLiteral("+----------+--------+--------------------------------+--------------------------------+----+");
    EXPECT_EQ(semComputador.count(borda), 2) << "only the head's two borders";
    EXPECT_FALSE(semComputador.contains(QStringLiteral("CAIXA01")));
    EXPECT_TRUE(semComputador.contains(QStringLiteral("| texto livre")));
}

// A computer fragment; a settlement program with every operation lists only 18, 19 and 10 with
// the settled customer; with an operation chosen neither restriction nor name.
TEST_F(Auditoria, ComputerFragmentAndTheSettlementPrograms)
{
    auto t = abre();
    d().replace(QStringLiteral("txtIP"), QStringLiteral("0.0.20"));
    visualiza();
    EXPECT_EQ(script().count(QStringLiteral("ESCRITORIO")), 0) << "the plain form shows the operation";
    EXPECT_EQ(script().count(QStringLiteral("|11/06/2024|")), 3);
    EXPECT_EQ(script().count(QStringLiteral("|10/06/2024|")), 0);

    // The fragment has to go first: the reversal of 12/06 was made on CAIXA01 and would otherwise
    // be filtered out.
    d().replace(QStringLiteral("txtIP"), QString());
    d().click(QStringLiteral("chkImprimeDetalhe"));
    d().choose(QStringLiteral("cboPrograma"), QString::fromUtf8("MO - ") + QString::fromUtf8(kBaixaPeriodo));
    visualiza();
    QString s = script();
    // The name is found through the 42 in the record's text, which is still printed in full beside
    // it.
    EXPECT_TRUE(s.contains(QStringLiteral("| Baixa de Nota       TRANSPORTADORA RIO VERDE LTDA  | Cli:42 Nota:1001 ")));
    EXPECT_TRUE(s.contains(QStringLiteral("| Estorno de Baixa    TRANSPORTADORA RIO VERDE LTDA  | Cli:42")));
    EXPECT_FALSE(s.contains(QStringLiteral("Abertura de Tela")));

    // The program stays chosen, so this run differs from the previous one only by the operation.
    d().choose(QStringLiteral("cboOperacaoAuditoria"), QStringLiteral("Baixa de Nota"));
    visualiza();
    s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("| Baixa de Nota                                      | Cli:42 Nota:1001 ")));
    EXPECT_FALSE(s.contains(QStringLiteral("Estorno de Baixa")));
}

// The range 01/06 to 05/06 ends before the first record of 10/06. The printer is accepted but no
// preview is announced, and the focus must end on cmd_sair.
TEST_F(Auditoria, ARangeWithoutRecordsOpensNoPreview)
{
    auto t = abre();
    d().replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024")).replace(QStringLiteral("msk_data_f"), QStringLiteral("05/06/2024"));
    aceitaImpressora();
    d().key(Qt::Key_F9);
    ScreenDriver{d().form()};
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
}

}  // namespace

// The customer lists: the one-line and the card layouts, the cycle, company and fuelling-note
// conditions, and the page break of a long list; model 1 grouped by cycle and by the way the
// customer pays; the agreement's members by name, over pages.

#include "receivables/lst_cliente.h"

#include "platform/codec.h"
#include "records/cCliente.h"
#include "records/cClienteConveniado.h"
#include "records/cConvenio.h"
#include "records/cParametro.h"
#include "shell/kvt_relatorio.h"
#include "records/cVencimento.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

using kvt::receivables::lst_cliente;
using kvt::test::ScreenDriver;

// Runs two customer reports through their screens and checks the print script each one yields, by
// golden file and by searching the text. SetUp stores customers that fall on different sides of
// the report's conditions; abre opens the screen and keeps a driver for it; visualiza queues the
// dialog answers and presses F9. A run leaves its result in roteiro, titulo and paginas, which
// come from the RespostasRelatorio base. ListaConveniados adds agreements and their members on top
// of the same data.
struct ClienteLista {
    int codigo, empresa, vencimento;
    const char *nome, *cpf, *cgc, *ie;
    bool geraNota, inativo;
};

class ListaClientes : public kvt::test::KvtDbTest, protected kvt::test::RespostasRelatorio {
protected:
    // Bases are built in the order declared, so ui, inherited from KvtDbTest, exists by the time
    // RespostasRelatorio takes it.
    ListaClientes() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        kvt::receivables::registraRelatoriosClientes();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gDataDef = QDate(2024, 6, 12);
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        // The only cycle registered: days 1 to 15 fall due on the 25th and days 16 to 31 on the
        // 10th. The customer given cycle 9 below therefore points at no record.
        cVencimento v;
        v.Codigo = 1;
        v.DiaInicial1 = 1, v.DiaFinal1 = 15, v.Prazo1 = 25, v.DiaInicial2 = 16, v.DiaFinal2 = 31, v.Prazo2 = 10;
        ASSERT_TRUE(v.Incluir());
        // Customer 27 passes the usual conditions; 3 has the unregistered cycle and no fuelling
        // note, 1500 belongs to company 2, and 8 is inactive. The tests tell the conditions apart
        // by which of these names appear.
        for (const ClienteLista& c : {
                 ClienteLista{27, 1, 1, "TRANSPORTADORA RIO VERDE LTDA", "", "12345678000195", "ISENTO", true, false},
                 ClienteLista{3, 1, 9, "ANA MARIA SOUZA", "12345678909", "", "10.123.456-7", false, false},
                 ClienteLista{1500, 2, 1, "BETA AGRO S/A", "", "98765432000110", "", true, false},
                 ClienteLista{8, 1, 1, "ANTIGO CLIENTE", "11122233396", "", "", true, true},
             })
            cliente(c);
    }
    // Returns void because ASSERT_TRUE needs it. A failed insert ends only this helper, and the
    // caller's loop goes on to the next customer.
    static void cliente(const ClienteLista& d)
    {
        cCliente c;
        c.Codigo = d.codigo;
        c.Empresa = d.empresa;
        c.CodigoVencimento = d.vencimento;
        c.RazaoSocial = QString::fromLatin1(d.nome);
        c.CPF = QString::fromLatin1(d.cpf);
        c.CGC = QString::fromLatin1(d.cgc);
        c.InscricaoEstadual = QString::fromLatin1(d.ie);
        c.GeraNotaAbastecimento = d.geraNota;
        c.Inativo = d.inativo;
        c.Endereco = QStringLiteral("AV. GOIAS, 1200");
        c.Bairro = QStringLiteral("SETOR CENTRAL");
        c.Cidade = QStringLiteral("GOIANIA");
        c.Estado = QStringLiteral("GO");
        c.CEP = QStringLiteral("74015010");
        c.Telefone = QStringLiteral("6232124455");
        c.Identidade = QStringLiteral("1234567");
        c.OrgaoEmissor = QStringLiteral("SSP-GO");
        ASSERT_TRUE(c.Incluir());
    }
    // The driver in d_ works on the returned screen, so d() may be used only while the caller
    // keeps that screen alive. A second call replaces the driver.
    std::unique_ptr<lst_cliente> abre()
    {
        auto t = std::make_unique<lst_cliente>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        return t;
    }
    ScreenDriver& d() { return *d_; }
    // The printer and preview answers are queued before F9, because they must be waiting when the
    // run asks for them.
    void visualiza()
    {
        aceitaImpressora();
        esperaPreview();
        d().key(Qt::Key_F9);
        ScreenDriver{d().form()};
    }
    // The script is Windows-1252 bytes; decoding it lets the tests search it as QString. The
    // golden files are compared with the raw bytes instead.
    QString script() const { return kvt::codec::fromWindows1252(roteiro); }
    QStringList auditoria(const QString& tela)
    {
        QStringList out;
        const auto rs = db->AbreRecordset(
            QStringLiteral("SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = ? ORDER BY Codigo"), {tela});
        for (int r = 0; r < rs.count(); ++r) out << rs.at(r, 0).toString();
        return out;
    }
    std::unique_ptr<ScreenDriver> d_;
};

// The active customers of the company by name, one line each, then as cards: the CNPJ over the
// CPF, "ISENTO" left out, a cycle not registered keeps its placeholders, codes with the
// thousands separator.
TEST_F(ListaClientes, OneLineAndCardLayouts)
{
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão dos Clientes"));
    EXPECT_EQ(t->cbo_vencimento->itemText(1), QStringLiteral("1 - Dia 1 ao 15  Venc. dia 25 e Dia 16 ao 31  Venc. dia 10"));
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_visualizar"));
    visualiza();
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Clientes"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("clientes_resumido.txt"), roteiro));
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));

    d().click(QStringLiteral("optCompleto"));
    ASSERT_TRUE(t->optCompleto->isChecked());
    visualiza();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("clientes_completo.txt"), roteiro));
    const QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("|CODIGO...: 00.027 ")));
    EXPECT_FALSE(s.contains(QStringLiteral("ISENTO")));
    // Only customer 3 has cycle 9, so both placeholder lines come from one card, a cycle having
    // two day ranges.
    EXPECT_EQ(s.count(QStringLiteral("|DIA: ** A **    VENC.: ** |")), 2) << "the customer of cycle 9";
}

// The cycle filters, all companies widen, fuelling-note customers only narrow; 56 lines fill a
// page with 55 and put the last on page 2.
TEST_F(ListaClientes, ConditionsAndThePageBreak)
{
    auto t = abre();
    // With all companies and cycle 1, customers 27 and 1500 pass; 3 fails on its cycle and 8 for
    // being inactive.
    d().click(QStringLiteral("chk_geral"));
    d().choose(QStringLiteral("cbo_vencimento"), t->cbo_vencimento->itemText(1));
    visualiza();
    QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("BETA AGRO")));
    EXPECT_TRUE(s.contains(QStringLiteral("TRANSPORTADORA")));
    EXPECT_FALSE(s.contains(QStringLiteral("ANA MARIA")));
    EXPECT_FALSE(s.contains(QStringLiteral("ANTIGO")));

    // The controls keep their state between runs, so this second click unticks the box and company
    // 2's customer drops out again.
    d().click(QStringLiteral("chk_geral"));
    d().choose(QStringLiteral("cbo_vencimento"), QStringLiteral("Todos os Vencimentos"));
    d().click(QStringLiteral("chk_SomenteNota"));
    visualiza();
    s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("TRANSPORTADORA")));
    EXPECT_FALSE(s.contains(QStringLiteral("ANA MARIA")));
    EXPECT_FALSE(s.contains(QStringLiteral("BETA AGRO")));

    d().click(QStringLiteral("chk_SomenteNota"));
    for (int i = 0; i < 54; ++i)
        cliente({100 + i, 1, 1, "ZULU CLIENTE", "", "", "", false, false});
    visualiza();
    s = script();
    EXPECT_EQ(paginas, 2);
    const int quebra = s.indexOf(QStringLiteral("@@Printer.NewPage"));
    ASSERT_GT(quebra, 0);
    // ZULU CLIENTE sorts last, so the two customers stored by SetUp take the first lines: 55 - 2 =
    // 53 here and 1 on the next page.
    EXPECT_EQ(s.left(quebra).count(QStringLiteral("ZULU CLIENTE")), 53) << "55 lines on page 1";
    EXPECT_EQ(s.mid(quebra).count(QStringLiteral("ZULU CLIENTE")), 1);
}

// Model 1: each report file groups the active customers its own way, under the same conditions;
// Imprimir opens it in a window too, audited as a preview.
TEST_F(ListaClientes, ModelOneGroupsByCycleOrByTheWayTheCustomerPays)
{
    {
        cCliente c;
        ASSERT_TRUE(c.LocalizarCodigo(27));
        // Sets customer 27 apart from the others, so that the grouping by way of paying has
        // something to split.
        c.EmiteBoleto = true;
        ASSERT_TRUE(c.Alterar());
    }
    auto t = abre();
    d().click(QStringLiteral("optRel1"));
    d().click(QStringLiteral("chk_geral"));
    // One screen serves both cases, so each case clicks its own radio button before its key; F9
    // and F6 must both end in a preview.
    struct Caso {
        const char* arquivo;
        const char* golden;
        Qt::Key tecla;
    };
    const Caso casos[] = {{"optTipoVencimento", "clientes_modelo1_vencimento.txt", Qt::Key_F9},
                          {"optFormaPagamento", "clientes_modelo1_forma.txt", Qt::Key_F6}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        d().click(QString::fromLatin1(c.arquivo));
        aceitaImpressora();
        esperaPreview();
        d().key(QStringLiteral("cbo_vencimento"), c.tecla);
        EXPECT_TRUE(kvt::test::matchesGolden(QString::fromLatin1(c.golden), roteiro));
        EXPECT_FALSE(script().contains(QStringLiteral("ANTIGO CLIENTE")));
    }
    // The screen was opened once and run twice, which matches one entry 1 followed by a 6 for each
    // run.
    EXPECT_EQ(auditoria(QStringLiteral("lst_cliente")), (QStringList{QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("6")}));
    // A cycle chosen narrows it as in model 2.
    d().choose(QStringLiteral("cbo_vencimento"), t->cbo_vencimento->itemText(1));
    aceitaImpressora();
    esperaPreview();
    d().key(QStringLiteral("cbo_vencimento"), Qt::Key_F9);
    // Customer 3 drops out by its cycle 9, while 1500 stays because the all-companies box is still
    // ticked.
    EXPECT_FALSE(script().contains(QStringLiteral("ANA MARIA")));
    EXPECT_TRUE(script().contains(QStringLiteral("BETA AGRO")));
}

class ListaConveniados : public ListaClientes {
protected:
    void SetUp() override
    {
        ListaClientes::SetUp();
        for (auto [codigo, nome] : {std::pair{26, "PREFEITURA"}, std::pair{31, "COOPERATIVA"}}) {
            cConvenio c;
            c.Codigo = codigo;
            c.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(c.Incluir());
        }
    }
    static void membro(int convenio, int codigo, const QString& nome)
    {
        cClienteConveniado m;
        m.CodigoConvenio = convenio;
        m.CodigoConveniado = codigo;
        m.Nome = nome;
        ASSERT_TRUE(m.Incluir());
    }
};

// Since 37 and 65 share no factor, (i * 37) % 65 gives every number from 0 to 64 once, in the
// order 0, 37, 9, 46 and so on. The two-digit padding makes order by name equal to order by
// number, so MEMBRO 64 must be the one left for page 2.
TEST_F(ListaConveniados, TheMembersByNameOverPagesOfSixtyFour)
{
    // 65 members of the agreement typed in no order, and members of another agreement.
    for (int i = 0; i < 65; ++i) membro(26, 1000 + (i * 37) % 65, QStringLiteral("MEMBRO %1").arg((i * 37) % 65, 2, 10, QLatin1Char('0')));
    // AAA would sort ahead of the MEMBRO names, so a member let in from agreement 31 would push
    // the count on page 1 off 64.
    membro(31, 7, QStringLiteral("AAA OUTRO CONVENIO"));
    kvt::receivables::lst_cliente_conveniado tela;
    ScreenDriver c(&tela);
    EXPECT_EQ(c.focusedName(), QStringLiteral("dbcbo_convenio"));
    EXPECT_EQ(tela.dbcbo_convenio->currentIndex(), -1) << "no default agreement unless set";
    ui.expectMessage(QStringLiteral("Escolha o convênio."));
    c.key(Qt::Key_F9);
    c.choose(QStringLiteral("dbcbo_convenio"), QStringLiteral("PREFEITURA"));
    aceitaImpressora();
    esperaPreview();
    c.key(QStringLiteral("dbcbo_convenio"), Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Cliente Conveniado"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("conveniados.txt"), roteiro));
    const QString s = script();
    const int quebra = s.indexOf(QStringLiteral("@@Printer.NewPage"));
    ASSERT_GT(quebra, 0);
    EXPECT_EQ(s.left(quebra).count(QStringLiteral("| MEMBRO ")), 64);
    EXPECT_TRUE(s.mid(quebra).contains(QStringLiteral("| 001.064 | MEMBRO 64                                |                         |")));
    EXPECT_FALSE(s.contains(QStringLiteral("OUTRO CONVENIO")));
    EXPECT_EQ(auditoria(QStringLiteral("lst_cliente_conveniado")), (QStringList{QStringLiteral("1"), QStringLiteral("6")}));
}

TEST_F(ListaConveniados, TheInstallationsDefaultAgreementIsOffered)
{
    // Stored before the screen is built, because the combo is read right after construction and
    // must already show agreement 31.
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("Convenio Padrao");
    p.ValorInteiro = 31;
    ASSERT_TRUE(p.Incluir());
    kvt::receivables::lst_cliente_conveniado tela;
    ScreenDriver c(&tela);
    EXPECT_EQ(tela.dbcbo_convenio->currentText(), QStringLiteral("COOPERATIVA"));
    // An agreement without members shows nothing and says nothing.
    aceitaImpressora();
    // No esperaPreview goes with the printer answer here, since agreement 31 has no members in
    // this test and no window is due.
    c.key(QStringLiteral("dbcbo_convenio"), Qt::Key_F6);
}

}  // namespace

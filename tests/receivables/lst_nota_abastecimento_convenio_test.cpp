// The notes per agreement: the members' notes of every company grouped by member with their
// totals against the table's sums, the grand total in words and the signature; the closing on a
// page of its own from 48 lines; the checks and the agreement customer offered.

#include "receber_fixture.h"

#include "platform/format.h"
#include "receivables/lst_nota_abastecimento_convenio.h"
#include "records/cClienteConveniado.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::receivables::lst_nota_abastecimento_convenio;
using kvt::test::ScreenDriver;

// Prints the notes of an agreement's members and checks grouping, sums and page layout in the
// captured script. SetUp makes customer 26 the agreement and gives notes to two of its three
// members. Where a test needs agreementCustomer, it must run before the screen is built, since the
// combos are expected filled on opening. roda then enters the period, queues the dialog answers,
// presses F9 and hands back the script.
class NotasConvenio : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA 1");   // 15 characters: from column 62 under the line
        cCliente c;
        c.Codigo = 26;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("PREFEITURA DE VUDEZOV");
        c.TipoCliente = 26;
        ASSERT_TRUE(c.Incluir());
        // OBRAS gets no note here: one test relies on its heading being absent, and another gives
        // it notes of its own.
        for (auto [codigo, nome] : {std::pair{1, "SAUDE - AMBULANCIA"}, std::pair{2, "EDUCACAO - ONIBUS"}, std::pair{3, "OBRAS"}}) {
            cClienteConveniado m;
            m.CodigoConvenio = 26;
            m.CodigoConveniado = codigo;
            m.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(m.Incluir());
        }
        membro(1, 1, QDate(2024, 6, 3), 1, "40.000", "235.96");
        membro(2, 1, QDate(2024, 6, 4), 1, "30.000", "176.97");   // another company, listed too
        membro(1, 2, QDate(2024, 6, 5), 4, "100.000", "589.90");
        membro(1, 1, QDate(2024, 5, 31), 1, "1.000", "5.90");     // before the period
    }
    void membro(int empresa, int conveniado, const QDate& data, int produto, const char* litros, const char* total)
    {
        auto n = nota(empresa, 26, data, 1, produto, litros, total);
        n.CodigoConveniado = conveniado;
        // Day and member make the number: 3 June for member 1 gives 500000 + 30 + 1 = 500031. The
        // member must stay below 10, or it runs into the day.
        n.NumeroNota = 500000 + data.day() * 10 + conveniado;
        grava(n);
    }
    QByteArray roda(ScreenDriver& d)
    {
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
        EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Nota de Abastecimento por Convênio"));
        return respostas.roteiro;
    }
    // Names customer 26 in an INI file under the test's root and points gArquivoIni at it. Without
    // the setting the member combo holds a single entry, as the last test shows.
    void agreementCustomer()
    {
        root.write(QStringLiteral("C:\\Varneto.Net\\Kvt.INI"), "[RECEBER]\r\nClienteConvenioTodasEmpresas=26\r\n");
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(NotasConvenio, TheMembersNotesOfEveryCompanyWithTheirTotalsAndTheClosing)
{
    agreementCustomer();
    lst_nota_abastecimento_convenio tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboCliente"))->currentText(), QStringLiteral("PREFEITURA DE VUDEZOV"));
    // One standing entry plus the three members.
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_cliente_conveniado"))->count(), 4);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    ui.expectMessage(QStringLiteral("Informe a data inicial."));
    d.key(Qt::Key_F6);
    const QByteArray roteiro = roda(d);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("notas_convenio.txt"), roteiro));
    // No company condition, as in the report: 235,96 + 176,97 + 589,90 = 1.002,83, with the May
    // note left out by its date.
    const auto soma = db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE [Codigo do Cliente] = 26"
                                                        " AND [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?"),
                                         {QDate(2024, 6, 1), QDate(2024, 6, 15)})
                          .toCurrency();
    EXPECT_TRUE(roteiro.contains(("Total Geral.........: " + Format(soma, QStringLiteral("###,###,##0.00")).rightJustified(14)).toLatin1()));
    // Member 1's notes at both companies: 235,96 + 176,97.
    EXPECT_TRUE(roteiro.contains("Total do Conveniado.:         412,93"));
    EXPECT_EQ(roteiro.count("| Conveniado.: "), 2) << "a member without notes gets no heading";
    EXPECT_LT(roteiro.indexOf("EDUCACAO - ONIBUS"), roteiro.indexOf("SAUDE - AMBULANCIA")) << "members by name";
    EXPECT_TRUE(roteiro.contains(QByteArray("|") + QByteArray(60, ' ') + "POSTO KAVETRA 1"));
}

TEST_F(NotasConvenio, TheClosingStartsAPageOfItsOwnFromFortyEightLines)
{
    // 45 lines of one member: heading, 45 lines and the member total's 2 make 48 counted lines.
    agreementCustomer();
    for (int i = 0; i < 45; ++i) {
        // Date, number and customer are the same on all 45, so the order, 2 to 46, is what sets
        // them apart.
        auto n = nota(1, 26, QDate(2024, 6, 10), 2 + i, 1, "1.000", "5.90");
        n.CodigoConveniado = 3;
        n.NumeroNota = 900000;
        grava(n);
    }
    lst_nota_abastecimento_convenio tela;
    ScreenDriver d(&tela);
    // Narrowing to OBRAS keeps SetUp's notes out, so the count is exactly 1 + 45 + 2 = 48; another
    // member's lines would shift the break.
    d.choose(QStringLiteral("cbo_cliente_conveniado"), QStringLiteral("OBRAS"));
    const QByteArray roteiro = roda(d);
    const int quebra = roteiro.indexOf("@@Printer.NewPage");
    ASSERT_GT(quebra, 0);
    // The name stands in the member's heading alone, not on each of the 45 lines.
    EXPECT_EQ(roteiro.left(quebra).count("OBRAS"), 1);
    EXPECT_FALSE(roteiro.left(quebra).contains("Total Geral"));
    EXPECT_TRUE(roteiro.mid(quebra).contains("Total Geral"));
    // The page with the closing repeats the header. The script is Windows-1252, hence the single
    // byte for the accented letter.
    EXPECT_TRUE(roteiro.mid(quebra).contains("| NOME DO CONV\xcaNIO........: 026 PREFEITURA DE VUDEZOV"));
}

// Without agreementCustomer the screen opens with no customer chosen, which lets both refusals be
// reached in turn: first the customer, then the member.
TEST_F(NotasConvenio, TheChecksAfterTheDates)
{
    lst_nota_abastecimento_convenio tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_cliente_conveniado"))->count(), 1) << "no agreement customer set";
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
    ui.expectMessage(QStringLiteral("Escolha o cliente/convênio."));
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcboCliente"));
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("PREFEITURA DE VUDEZOV")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_cliente_conveniado"));
    // Choosing the customer picks no member for the user, so the next F9 meets the second refusal.
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_cliente_conveniado"))->currentIndex(), -1);
    ui.expectMessage(QStringLiteral("Escolha o cliente conveniado."));
    d.key(QStringLiteral("cbo_cliente_conveniado"), Qt::Key_F9);
}

}  // namespace

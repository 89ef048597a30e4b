// The forecourt cash report's receipt sections: the fuelling notes (open and settled, the discount
// warning to the cent), the cheques settled and the returned cheques settled, the cash expenses of
// the islands and the trade bills received, with their totals in the cash summary; the company
// that leaves the receipts out of the report.

#include "reports/emissao_caixa_pista.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cAberturaCaixa.h"
#include "records/cBaixaCheque.h"
#include "records/cBaixaChequeDevolvido.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cCliente.h"
#include "records/cConfiguracao.h"
#include "records/cFornecedor.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cParametro.h"
#include "records/cTipoMovimentoCaixa.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "copia_roteiro.h"
#include "posto_relatorio.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

namespace {

using kvt::Currency;
using kvt::reports::emissao_caixa_pista;
using kvt::test::ScreenDriver;

// Runs the forecourt cash report over receipts stored for one shift and checks the printed text
// section by section. The fixture prepares the company, cash type, employee, island openings,
// customers and supplier that the receipts refer to; static helpers then store one receipt per
// call, paid or dated on the same day. Most tests store receipts first and call relatorio(), which
// opens a new screen, previews and returns the report as text, so it can be repeated after the
// rows change. Amounts are written as text with a decimal point, must be parseable, and come back
// in the report with a comma.
Currency quantia(const char* texto) { return *Currency::parse(QString::fromLatin1(texto)); }

class RecebimentosCaixa : public kvt::test::KvtDbTest, protected kvt::test::RespostasRelatorio {
protected:
    RecebimentosCaixa() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        kvt::test::EntraNoPostoCentroComoAna();
        cConfiguracao c;
        c.Empresa = 1;
        // Two islands, matching the two openings below and the default island range of
        // relatorio().
        c.QuantidadeIlhas = 2;
        ASSERT_TRUE(c.Incluir());
        cTipoMovimentoCaixa t;
        t.Codigo = 2;
        t.Nome = QStringLiteral("PISTA");
        ASSERT_TRUE(t.Incluir());
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = 7;
        f.Nome = QStringLiteral("JOAO DA SILVA");
        f.Situacao = QStringLiteral("A");
        f.Periodo = 1;
        ASSERT_TRUE(f.Incluir());
        // The employee has openings on both islands, for shift 1 of this day only. The test of his
        // own shifts rests on this: a receipt of shift 2 belongs to no opening of his.
        for (const int ilha : {1, 2}) {
            cAberturaCaixa a;
            a.Empresa = 1;
            a.DataAbertura = kDia;
            a.TipoCaixa = QStringLiteral("NF");
            a.Periodo = 1;
            a.Ilha = ilha;
            a.Situacao = 2;
            a.CodigoFuncionario = 7;
            a.DataFechamento = kDia;
            ASSERT_TRUE(a.Incluir());
        }
        // Two customers, so that a test can tell by name whose note or bill was printed.
        for (const auto& [codigo, nome] : {std::pair{10, "AUTO PECAS BRASIL LTDA"}, std::pair{11, "TRANSPORTADORA RIO VERDE"}}) {
            cCliente cl;
            cl.Codigo = codigo;
            cl.Empresa = 1;
            cl.RazaoSocial = QString::fromLatin1(nome);
            ASSERT_TRUE(cl.Incluir());
        }
        cFornecedor fo;
        fo.Empresa = 1;
        fo.Codigo = 3;
        fo.Nome = QStringLiteral("LIMPEZA IDEAL");
        ASSERT_TRUE(fo.Incluir());
    }
    void TearDown() override
    {
        // Globals that would otherwise carry their text into the next test.
        gCidadeEmpresa.clear();
        gNomeUsuario.clear();
    }
    // A settled note is stored when tabela is "Baixa"; any other text stores an open one.
    // Quantity, unit price and total are given separately and not checked against each other,
    // which lets a test store a total that does not match the product of the other two.
    static void nota(const char* tabela, int cliente, qint64 numero, const char* quantidade, const char* unitario,
                     const char* total, const char* desconto = "0", int periodo = 1, int produto = 1)
    {
        // A generic lambda, since the two record types share field names but are filled here as
        // separate types.
        auto preenche = [&](auto& n) {
            n.Empresa = 1;
            n.CodigoCliente = cliente;
            n.DataAbastecimento = kDia;
            n.NumeroNota = numero;
            n.CodigoProduto2 = produto;
            n.Periodo = QString::number(periodo);
            n.Quantidade = quantia(quantidade);
            n.ValorUnitario = quantia(unitario);
            n.ValorTotal = quantia(total);
            n.ValorDescontoUnitario = quantia(desconto);
            n.TipoMovimento = QStringLiteral("2");
            n.Ilha = 1;
        };
        // Wrapped in QByteArray so that the text is compared and not the two pointers.
        if (QByteArray(tabela) == "Baixa") {
            cBaixaNotaAbastecimento b;
            preenche(b);
            // Settled notes also need the payment day; here it equals the fuelling day.
            b.DataPagamento = kDia;
            ASSERT_TRUE(b.Incluir());
        } else {
            cMovimentoNotaAbastecimento m;
            preenche(m);
            ASSERT_TRUE(m.Incluir());
        }
    }
    // The cheque was issued 20 days earlier in shift 1 and is settled on the report's day. The
    // periodo argument sets the shift of the payment, which is the one that decides whether an
    // employee's report shows it.
    static void cheque(const char* numero, const char* emitente, const char* valor, int periodo = 1)
    {
        cBaixaCheque c;
        c.Empresa = 1;
        c.DataEmissao = kDia.addDays(-20);
        c.NumeroConta = QStringLiteral("12345");
        c.NumeroCheque = QString::fromLatin1(numero);
        c.Periodo = QStringLiteral("1");
        c.TipoMovimento = QStringLiteral("2");
        c.Valor = quantia(valor);
        c.DataVencimento = kDia;
        c.Emitente = QString::fromLatin1(emitente);
        c.DataPagamento = kDia;
        c.PeriodoPagamento = periodo;
        ASSERT_TRUE(c.Incluir());
    }
    // A returned cheque paid back partly in cash and partly with a cheque at sight. The issuer's
    // name is fixed, so a test can look for it to know whether this section was printed.
    static void devolvido(const char* numero, const char* dinheiro, const char* vista)
    {
        cBaixaChequeDevolvido d;
        d.Empresa = 1;
        d.DataDigitacao = kDia.addDays(-30);
        d.DataEmissao = kDia.addDays(-30);
        d.NumeroConta = QStringLiteral("777");
        d.NumeroCheque = QString::fromLatin1(numero);
        d.Periodo = QStringLiteral("1");
        d.TipoMovimento = QStringLiteral("2");
        d.Emitente = QStringLiteral("CARLOS PEREIRA");
        d.DataVencimento = kDia.addDays(-25);
        d.DataPagamento = kDia;
        d.ValorPagoDinheiro = quantia(dinheiro);
        d.ValorPagoChequeAVista = quantia(vista);
        d.Situacao = 6;
        ASSERT_TRUE(d.Incluir());
    }
    // The document number is derived from the record number, 901 for record 1, so two expenses
    // stay distinguishable in the listing.
    static void despesa(int registro, int ilha, const char* valor, const char* complemento)
    {
        cMovimentoDespesaCaixa d;
        d.Empresa = 1;
        d.Registro = registro;
        d.DataMovimento = kDia;
        d.Periodo = 1;
        d.NumeroIlha = ilha;
        d.TipoMovimento = 2;
        d.CodigoFornecedor = 3;
        d.Valor = quantia(valor);
        d.NumeroDocumento = QString::number(900 + registro);
        d.Complemento = QString::fromLatin1(complemento);
        ASSERT_TRUE(d.Incluir());
    }
    // The bill's face value is the sum of its three payments, so it is always paid in full,
    // without interest or remainder: 300,00 + 300,00 + 0 gives a bill of 600,00.
    static void duplicata(qint64 numero, int cliente, const char* dinheiro, const char* vista, const char* prazo)
    {
        cBaixaDuplicataReceber b;
        b.Empresa = 1;
        b.NumeroDocumento = numero;
        b.CodigoCliente = cliente;
        b.DataPeriodoInicial = QDate(2024, 5, 1);
        b.DataPeriodoFinal = QDate(2024, 5, 31);
        b.DataVencimento = QDate(2024, 6, 10);
        b.ValorVencimento = quantia(dinheiro) + quantia(vista) + quantia(prazo);
        b.DataPagamento = kDia;
        b.Periodo = 1;
        b.ValorPago = quantia(dinheiro);
        b.ValorPagoChequeVista = quantia(vista);
        b.ValorPagoChequePrazo = quantia(prazo);
        ASSERT_TRUE(b.Incluir());
    }
    // Must be called before relatorio() for the report to find the parameter. It is stored for
    // company 1, the one all the receipts belong to.
    static void omiteRecebimentos()
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("OmiteRecebimentosCaixa");
        p.ValorLogico = true;
        ASSERT_TRUE(p.Incluir());
    }
    // The preview of the shift with both boxes of the receipts checked, island range as given.
    QString relatorio(int ilhaI = 1, int ilhaF = 2, bool notas = true, bool despesas = true)
    {
        emissao_caixa_pista t;
        ScreenDriver d(&t);
        d.choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("2 PISTA"))
            .choose(QStringLiteral("cboIlhaI"), QString::number(ilhaI))
            .choose(QStringLiteral("cboIlhaF"), QString::number(ilhaF));
        // A click toggles the box, so this relies on a new screen opening with both boxes
        // unchecked; leaving the click out is how a test asks for a report without that section.
        if (notas) d.click(QStringLiteral("chkImprimeNotaAbastecimento"));
        if (despesas) d.click(QStringLiteral("chkImprimeDespesaCaixa"));
        // Both answers must be in place before F9, which runs the report through to its preview.
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
        return kvt::test::CopiaDoRoteiro(roteiro);
    }
    // Static because the storing helpers are static and use it; the employee's openings are on
    // this day too.
    static inline const QDate kDia{2024, 6, 11};
};

// Every section of a shift with receipts: the notes with the discount warning, the settled notes
// in the same table, both cheque sections, the expenses, the trade bills and the summary's lines.
TEST_F(RecebimentosCaixa, EverySectionOfAShiftWithReceipts)
{
    // 10 x 5,00 is 50,00, so this total is 0,04 off and draws the warning, while the next note,
    // 0,03 off, does not.
    nota("Movimento", 10, 501, "10", "5.00", "50.04");
    nota("Movimento", 11, 502, "10", "5.00", "50.03");
    // A note of two lines, each line's discount rounded to the cent: 2 x 0,125 = 0,25 and 0,13.
    nota("Movimento", 11, 503, "2", "5.00", "10.00", "0.125");
    // Same note number with product 2, making it the second line of note 503.
    nota("Movimento", 11, 503, "1", "5.00", "5.00", "0.125", 1, 2);
    nota("Baixa", 10, 480, "20", "5.00", "100.00");
    cheque("000123", "MARIA OLIVEIRA", "250.00");
    cheque("000124", "JOSE ALMEIDA", "120.50");
    // Its 75,00 stays out of the settled cheques' total, which is checked against the other cheque
    // table alone.
    devolvido("009001", "40.00", "35.00");
    despesa(1, 1, "35.00", "PRODUTOS DE LIMPEZA");
    despesa(2, 2, "15.50", "PANOS");
    // Cash and cheque at sight on one bill, a term cheque on the other, so that all three forms of
    // payment reach the report.
    duplicata(7001, 10, "300.00", "300.00", "0");
    duplicata(7002, 11, "0", "0", "150.00");
    const QString c = relatorio();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("caixa_pista_recebimentos.txt"), c.toUtf8())) << qPrintable(c);

    // The sums of the fixture's own rows.
    auto soma = [](const char* sql) { return gConexao->ExecutaEscalar(QString::fromLatin1(sql)).toCurrency(); };
    // 300,00 + 300,00 + 150,00 = 750,00, whatever the form of payment.
    const Currency duplicatas =
        soma("SELECT SUM([Valor Pago] + [Valor Pago Cheque Vista] + [Valor Pago Cheque PRAZO]) FROM Baixa_Duplicata_Receber");
    // 250,00 + 120,50 = 370,50.
    const Currency cheques = soma("SELECT SUM(Valor) FROM Baixa_Cheque");
    // 35,00 of island 1 plus 15,50 of island 2 = 50,50, as the default range covers both.
    const Currency despesas = soma("SELECT SUM(Valor) FROM Movimento_Despesa_Caixa");
    const QString fmt = QStringLiteral("#,###,##0.00");
    // Format gives the number and arg() pads it on the left to the column's width. The widths
    // differ between the summary (13) and the sections (14 or 12), so each expected line keeps its
    // own.
    EXPECT_TRUE(c.contains(QStringLiteral("| *** | RECEBIMENTO DE DUPLICATAS (NOTAS)        |%1 |").arg(Format(duplicatas, fmt), 13)));
    EXPECT_TRUE(c.contains(QStringLiteral("| *** | CHEQUES BAIXADOS                         |%1 |").arg(Format(cheques, fmt), 13)));
    EXPECT_TRUE(c.contains(QStringLiteral("** TOTAL DE CHEQUES BAIXADOS    |%1 |").arg(Format(cheques, fmt), 14)));
    EXPECT_TRUE(c.contains(QStringLiteral("***  TOTAL    |%1 |").arg(Format(despesas, fmt), 14)));
    EXPECT_TRUE(c.contains(QStringLiteral("*** TOTAL DE DUPLICATAS RECEBIDAS      |%1|").arg(Format(duplicatas, fmt), 12)));
    // Open and settled notes net of their discounts, in one total.
    const Currency notas = soma("SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento") +
                           soma("SELECT SUM([Valor Total]) FROM Baixa_Nota_Abastecimento") - quantia("0.38");
    // Open notes 50,04 + 50,03 + 10,00 + 5,00 = 115,07, settled 100,00, less the discounts 0,25 +
    // 0,13 = 0,38, leaves 214,69. Rounding the discount once for the whole note would give 0,375
    // and then 0,38 as well; the lines' own roundings are what the report adds.
    EXPECT_TRUE(c.contains(QStringLiteral("|   ** TOTAL |%1 |").arg(Format(notas, fmt), 14))) << qPrintable(c);
}

// The discount warning to the cent; settled notes alone follow without a heading; no note at all
// still closes with the 0,00 total block.
TEST_F(RecebimentosCaixa, TheNotesTable)
{
    nota("Movimento", 10, 501, "10", "5.00", "50.04");
    QString c = relatorio();
    // The difference is quantity times price minus total, 50,00 - 50,04, so it prints with its own
    // minus after the separating dash.
    EXPECT_TRUE(c.contains(QStringLiteral(" ** PROBLEMA NA GERAÇÃO DE DESCONTO NA NOTA ACIMA. FAVOR ALTERA-LA. - -0,04")))
        << qPrintable(c);
    // The single stored note is changed in place to 0,03 off, one cent below the difference that
    // warns.
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Nota_Abastecimento SET [Valor Total] = 50.03"));
    c = relatorio();
    EXPECT_FALSE(c.contains(QStringLiteral("PROBLEMA NA GERAÇÃO"))) << qPrintable(c);

    // The open note has to go, or its heading would be printed and the check for settled notes
    // alone would not hold.
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Nota_Abastecimento"));
    nota("Baixa", 10, 480, "20", "5.00", "100.00");
    c = relatorio();
    EXPECT_FALSE(c.contains(QStringLiteral("|CÓDIGO | RAZÃO SOCIAL                            |")));
    // BX before the customer's name marks a settled note among the open ones of the same table.
    EXPECT_TRUE(c.contains(QStringLiteral("|    10 |BX AUTO PECAS BRASIL LTDA                |       480  |        100,00 |")))
        << qPrintable(c);

    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Baixa_Nota_Abastecimento"));
    c = relatorio();
    EXPECT_TRUE(c.contains(QStringLiteral("+-------+-----------------------------------------+------------+---------------+\n"
                                          "|       |                                         |   ** TOTAL |          0,00 |\n"
                                          "+-------+-----------------------------------------+------------+---------------+\n")))
        << qPrintable(c);
    // The box unchecked: no notes table at all.
    c = relatorio(1, 2, false, false);
    // The single space before the bar is particular to the notes' total; the cheques' and
    // expenses' total lines are worded or spaced differently and would not match.
    EXPECT_FALSE(c.contains(QStringLiteral("** TOTAL |")));
}

// Island 2 keeps the expenses to island 2; the notes, cheques and bills of every island stay.
TEST_F(RecebimentosCaixa, AnIslandRangeKeepsOnlyTheExpenses)
{
    cheque("000123", "MARIA OLIVEIRA", "250.00");
    despesa(1, 1, "35.00", "PRODUTOS DE LIMPEZA");
    despesa(2, 2, "15.50", "PANOS");
    duplicata(7001, 10, "300.00", "0", "0");
    // Both expenses are stored but the range is island 2 alone, so PANOS must stay and the
    // cleaning products of island 1 must go.
    const QString c = relatorio(2, 2);
    EXPECT_FALSE(c.contains(QStringLiteral("PRODUTOS DE LIMPEZA")));
    EXPECT_TRUE(c.contains(QStringLiteral("PANOS")));
    EXPECT_TRUE(c.contains(QStringLiteral("MARIA OLIVEIRA")));
    // The cheque and bill helpers set no island, so the range has nothing to exclude them by and
    // the full 300,00 remains.
    EXPECT_TRUE(c.contains(QStringLiteral("*** TOTAL DE DUPLICATAS RECEBIDAS      |      300,00|"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("*** DUPLICATAS RECEBIDAS EM DINHEIRO   |      300,00|")));
    // The bill was paid in cash alone, and a form of payment that adds up to zero gets no line.
    EXPECT_FALSE(c.contains(QStringLiteral("CH. A VISTA")));
}

// A company that leaves the receipts out: neither the cheque and bill sections nor their summary
// lines; the notes and expenses stay.
TEST_F(RecebimentosCaixa, TheCompanyThatLeavesTheReceiptsOut)
{
    // Stored first, then one receipt of each kind, so that what is missing from the report is
    // missing because of the parameter and not for lack of rows.
    omiteRecebimentos();
    nota("Movimento", 10, 501, "10", "5.00", "50.00");
    cheque("000123", "MARIA OLIVEIRA", "250.00");
    devolvido("009001", "40.00", "0");
    despesa(1, 1, "35.00", "PRODUTOS DE LIMPEZA");
    duplicata(7001, 10, "300.00", "0", "0");
    const QString c = relatorio();
    // Covers headings, summary lines and the issuers' names, so a section printed without its
    // title would be noticed too. CARLOS PEREIRA is the issuer that devolvido() writes.
    for (const char* ausente : {"RECEBIMENTO DE DUPLICATAS (NOTAS)", "CHEQUES BAIXADOS", "MARIA OLIVEIRA", "CARLOS PEREIRA",
                                "DUPLICATAS RECEBIDAS"})
        EXPECT_FALSE(c.contains(QString::fromLatin1(ausente))) << ausente;
    EXPECT_TRUE(c.contains(QStringLiteral("PRODUTOS DE LIMPEZA")));
    // 10 x 5,00 matches the total, so the note prints as a plain row.
    EXPECT_TRUE(c.contains(QStringLiteral("|    10 |AUTO PECAS BRASIL LTDA                   |       501  |         50,00 |")))
        << qPrintable(c);
}

// An employee over a range of days: the receipts of his own shifts only.
TEST_F(RecebimentosCaixa, TheEmployeesOwnShifts)
{
    // One cheque and one note in shift 1, one of each in shift 2, with different names, so each
    // name tells which shift was printed.
    cheque("000123", "MARIA OLIVEIRA", "250.00", 1);
    cheque("000124", "JOSE ALMEIDA", "120.50", 2);
    nota("Movimento", 10, 501, "10", "5.00", "50.00", "0", 1);
    nota("Movimento", 11, 502, "10", "5.00", "70.00", "0", 2);
    // The screen is driven here directly because relatorio() chooses neither an employee nor a
    // range of days.
    emissao_caixa_pista t;
    ScreenDriver d(&t);
    // The range runs to the 12th and to shift 2, so the receipts of shift 2 lie inside the chosen
    // range. Their absence below can then come only from the employee's openings, which are all in
    // shift 1.
    d.choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("2 PISTA"))
        .replace(QStringLiteral("txtDataFinal"), QStringLiteral("12/06/2024"))
        .choose(QStringLiteral("cbo_funcionario"), QStringLiteral("JOAO DA SILVA"))
        .choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"))
        .click(QStringLiteral("chkImprimeNotaAbastecimento"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    const QString c = kvt::test::CopiaDoRoteiro(roteiro);
    // Cheques are matched by the shift of their payment and notes by the shift of the fuelling; in
    // both the shift 1 receipt stays and the shift 2 one goes.
    EXPECT_TRUE(c.contains(QStringLiteral("MARIA OLIVEIRA"))) << qPrintable(c);
    EXPECT_FALSE(c.contains(QStringLiteral("JOSE ALMEIDA")));
    EXPECT_TRUE(c.contains(QStringLiteral("AUTO PECAS")));
    EXPECT_FALSE(c.contains(QStringLiteral("TRANSPORTADORA")));
}

}  // namespace

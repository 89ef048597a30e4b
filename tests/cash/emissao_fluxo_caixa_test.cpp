// The cash flow report as the office runs it and as the financial program asks for it: the
// accounts, balances and history texts against the table's sums, the page break that repeats the
// account line, the checks, and the statements of a run not growing with its movements.

#include "caixa_fixture.h"

#include "cash/emissao_fluxo_caixa.h"
#include "platform/format.h"
#include "records/cCliente.h"
#include "records/cFornecedor.h"
#include "records/cLancamentoFinanceiro.h"
#include "records/cMovimentoFinanceiroPortador.h"
#include "records/cPortadorFinanceiro.h"
#include "records/cSaldoFinanceiro.h"
#include "records/cTipoMovimentoCaixa.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace {

using kvt::cash::EmissaoFluxoCaixa;
using kvt::test::ScreenDriver;

// The parse result is dereferenced without a check, so the argument must be a well-formed amount
// with a decimal point, such as "1000.00".
kvt::Currency V(const char* v) { return *kvt::Currency::parse(QString::fromLatin1(v)); }

// SetUp stores the accounts, histories, holders and opening balances that the tests share, and
// junho adds movements where a test wants them. A test then fills the screen with prepara and
// marca and runs the report with F9, mostly through visualiza. The printed output is captured in
// respostas as text, which the tests compare with golden files or search for single lines.
class FluxoCaixa : public kvt::test::CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        // Codes are stored as nine digits without points; the report prints 111010001 as
        // 1.1.1.01.0001. Account 112060001, which gets a balance further down, is deliberately
        // absent from this list.
        const std::pair<const char*, const char*> plano[] = {
            {"111010001", "CAIXA GERAL"},      {"111020001", "BANCO DO BRASIL"},   {"112030002", "CLIENTES A RECEBER"},
            {"211010001", "FORNECEDORES"},     {"311010001", "RECEITA DE VENDAS"}, {"311020001", "OUTRAS RECEITAS"},
            {"511010001", "CONTAS DE COMPENSACAO"}};
        for (const auto& [codigo, nome] : plano) {
            cPlanoConta p;
            p.Empresa = 1;
            p.Codigo = QString::fromLatin1(codigo);
            p.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(p.Incluir());
        }
        // Only histories 1 and 2 exist. A movement with any other code, such as the 9 used in
        // junho, has no history to join and stays out of the report.
        for (auto [codigo, nome] : {std::pair{1, "RECEBIMENTO"}, std::pair{2, "PAGAMENTO"}}) {
            cHistoricoPadrao h;
            h.Codigo = codigo;
            h.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(h.Incluir());
        }
        // Each holder is tied to one ledger account: 1 to the cash account, 2 to the bank account.
        // The movements in junho use the matching pairs.
        for (auto [codigo, nome, conta] : {std::tuple{1, "CAIXA DA EMPRESA", "111010001"}, std::tuple{2, "BANCO DO BRASIL", "111020001"}}) {
            cPortadorFinanceiro p;
            p.Codigo = codigo;
            p.Nome = QString::fromLatin1(nome);
            p.ContaContabil = QString::fromLatin1(conta);
            ASSERT_TRUE(p.Incluir());
        }
        // Codes 2 and 0, also used by movements in junho, have no name here, so both the named and
        // the unnamed case are covered.
        for (auto [codigo, nome] : {std::pair{1, "SUPRIMENTO"}, std::pair{5, "RECEBIMENTO DE CLIENTE"}}) {
            cLancamentoFinanceiro l;
            l.Codigo = codigo;
            l.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(l.Incluir());
        }
        cCaixa caixa;
        caixa.Codigo = 2;
        caixa.Nome = QStringLiteral("Pista");
        ASSERT_TRUE(caixa.Incluir());
        // Customer 77 is the one named by the key CLI|@|77|@| of the movement of 5 June, from
        // which the report takes the customer's name.
        cCliente c;
        c.Codigo = 77;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("TRANSPORTADORA ALFA LTDA");
        ASSERT_TRUE(c.Incluir());
        cFornecedor f;
        f.Empresa = 1;
        f.Codigo = 60;
        f.Nome = QStringLiteral("COMPANHIA DE ENERGIA");
        ASSERT_TRUE(f.Incluir());
        // Expense number 9 is what the key DESP|@|9|@| in junho points at, and it leads on to
        // supplier 60. The result is compared with 1 because one row must have been inserted.
        ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO Movimento_Despesa_Caixa (Empresa, Registro, [Codigo do Fornecedor], Valor)"
                                                " VALUES (1, 9, 60, 40)")),
                  1);
        // Balances: the latest before the range counts, per holder (0: all of them).
        saldo("111010001", 0, QDate(2024, 5, 20), "5.00");
        // For a range starting on 1 June this is the opening balance of the cash account: the 5.00
        // of 20 May is older, and the 999.00 of 1 June already lies inside the range.
        saldo("111010001", 0, QDate(2024, 5, 31), "1000.00");
        saldo("111010001", 0, QDate(2024, 6, 1), "999.00");
        saldo("111010001", 1, QDate(2024, 5, 31), "700.00");
        saldo("211010001", 0, QDate(2024, 5, 31), "300.00");
        saldo("112060001", 0, QDate(2024, 5, 31), "12.34");
    }
    // The holder goes into CodigoTipoMovimento. The same account and day can therefore have one
    // balance for all holders together and another for a single one, as with 1000.00 and 700.00 on
    // 31 May.
    void saldo(const char* conta, int portador, const QDate& data, const char* valor)
    {
        cSaldoFinanceiro s;
        s.Empresa = 1;
        s.CodigoConta = QString::fromLatin1(conta);
        s.CodigoTipoMovimento = portador;
        s.Data = data;
        s.Saldo = V(valor);
        ASSERT_TRUE(s.Incluir());
    }
    // The document number is made from the day alone, so 3 June gives DOC3 and two movements of
    // one day share it. Leaving out dados stores a movement without an origin key.
    void movimento(const QDate& data, const char* valor, const char* debito, const char* credito, int historico, int lancamento,
                   int portador, const QString& complemento, const QString& dados = {}, int empresa = 1)
    {
        cMovimentoFinanceiroPortador m;
        m.Empresa = empresa;
        m.Data = data;
        m.Valor = V(valor);
        m.NumeroContaDebito = QString::fromLatin1(debito);
        m.NumeroContaCredito = QString::fromLatin1(credito);
        m.CodigoHistorico = historico;
        m.CodigoLancamentoFinanceiro = lancamento;
        m.CodigoPortador = portador;
        m.Complemento = complemento;
        m.DadosInterno = dados;
        m.NumeroDocumento = QStringLiteral("DOC") + QString::number(data.day());
        ASSERT_TRUE(m.Incluir());
    }
    // The movements of the first half of June, and some the report leaves out.
    void junho()
    {
        movimento(QDate(2024, 6, 3), "100.00", "111010001", "311010001", 1, 1, 1, QStringLiteral("CX: 2 venda do turno"));
        movimento(QDate(2024, 6, 4), "40.00", "211010001", "111010001", 2, 2, 1, QStringLiteral("CONTA DE LUZ"),
                  QStringLiteral("DESP|@|9|@|"));
        movimento(QDate(2024, 6, 5), "250.00", "111020001", "112030002", 1, 5, 2, QStringLiteral("NOTAS DE MAIO"),
                  QStringLiteral("CLI|@|77|@|"));
        // Debit and credit are the same account, so this one movement must be listed twice there,
        // once as an entry and once as an exit.
        movimento(QDate(2024, 6, 6), "10.00", "111010001", "111010001", 1, 0, 1, QStringLiteral("ACERTO"));
        movimento(QDate(2024, 6, 7), "5.00", "511010001", "111010001", 2, 0, 1, QStringLiteral("COMPENSACAO"));
        // Inside the range and of the right company; only the missing history 9 keeps it out.
        movimento(QDate(2024, 6, 8), "1.00", "311020001", "111010001", 9, 0, 1, QStringLiteral("SEM HISTORICO"));
        // One day before the range. The conspicuous 999.00 here and in the next movement would
        // upset the totals if either were let in.
        movimento(QDate(2024, 5, 31), "999.00", "111010001", "311010001", 1, 0, 1, QStringLiteral("FORA DO PERIODO"));
        movimento(QDate(2024, 6, 5), "999.00", "111010001", "311010001", 1, 0, 1, QStringLiteral("OUTRA EMPRESA"), {}, 2);
    }
    // Range, holder and the three ticks.
    void prepara(ScreenDriver& d, const char* inicio, const char* fim, const QString& portador)
    {
        // An empty holder leaves the combo box as it opened, with nothing selected, which the test
        // of the checks needs to reach the holder's message.
        d.replace(QStringLiteral("msk_data_i"), QString::fromLatin1(inicio));
        d.replace(QStringLiteral("msk_data_f"), QString::fromLatin1(fim));
        if (!portador.isEmpty()) d.choose(QStringLiteral("cboPortador"), portador);
    }
    void marca(ScreenDriver& d, const char* nome, bool sim) { d.get<QCheckBox>(QString::fromLatin1(nome))->setChecked(sim); }
    // The answers to the printer choice and the preview are queued before F9 because the whole
    // report runs inside that key press. The text returned is what respostas captured during the
    // run.
    QByteArray visualiza(ScreenDriver& d)
    {
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(Qt::Key_F9);
        EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório do Fluxo de Caixa"));
        return respostas.roteiro;
    }
    static QByteArray latin(const QString& s) { return s.toLatin1(); }
    // Built from the base fixture's ui, so the answers queued here and the messages expected by
    // the tests go through the same object.
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(FluxoCaixa, AccountsBalancesAndHistoriesAgainstTheTablesSums)
{
    junho();
    struct Caso {
        const char* golden;
        const char* portador;
        bool financeiro, resumo, disponivel;
    };
    const Caso casos[] = {
        {"emissao_fluxo_caixa_todos.txt", "Todos os Portadores", false, true, false},
        {"emissao_fluxo_caixa_portador.txt", "CAIXA DA EMPRESA", true, true, false},
        {"emissao_fluxo_caixa_disponivel.txt", "Todos os Portadores", false, true, true},
    };
    // A new screen is made for each case and all three ticks are set, so no case depends on the
    // defaults or on the one before it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        EmissaoFluxoCaixa tela;
        ScreenDriver d(&tela);
        prepara(d, "01/06/2024", "14/06/2024", QString::fromLatin1(c.portador));
        marca(d, "chkContaFinanceiro", c.financeiro);
        marca(d, "chkResumoContas", c.resumo);
        marca(d, "chkContaDisponivel", c.disponivel);
        d.focus(QStringLiteral("cboPortador"));
        const QByteArray roteiro = visualiza(d);
        EXPECT_TRUE(kvt::test::matchesGolden(QString::fromLatin1(c.golden), roteiro));
    }
    // All holders: the debits and credits of the listed movements are the table's sums of the
    // movements with a history, each once per side.
    {
        // With junho's movements this gives 405.00: 100 + 40 + 250 + 10 + 5. The join drops the
        // 1.00 without a history, and the conditions drop the two of 999.00. Each movement has one
        // debit and one credit, so both printed totals must equal this single sum.
        const auto soma = db->ExecutaEscalar(QStringLiteral(
            "SELECT SUM(m.Valor) FROM MovimentoFinanceiro m JOIN HistoricoPadrao h ON h.Codigo = m.[Codigo do Historico]"
            " WHERE m.Empresa = 1 AND m.Data >= ? AND m.Data <= ?"), {QDate(2024, 6, 1), QDate(2024, 6, 14)}).toCurrency();
        EmissaoFluxoCaixa tela;
        ScreenDriver d(&tela);
        prepara(d, "01/06/2024", "14/06/2024", QStringLiteral("Todos os Portadores"));
        const QByteArray roteiro = visualiza(d);
        // The amount is formatted and then padded to 13 characters, because the totals are looked
        // up together with their column borders.
        const QString total = Format(soma, QStringLiteral("#####,##0.00"));
        EXPECT_TRUE(roteiro.contains(latin(QStringLiteral("TOTAL DO DEBITO |") + total.rightJustified(13) + QStringLiteral(" |"))));
        EXPECT_TRUE(roteiro.contains(latin(QStringLiteral("TOTAL DO CREDITO |") + total.rightJustified(13) + QStringLiteral(" |"))));
        // Both sides on one account: "E" then "S", the balance of the cash account unchanged.
        EXPECT_TRUE(roteiro.contains("10,00 E |     1.070,00|\r\n@Printer.Print |06/06/2024|    1 |    1 | RECEBIMENTO ACERTO"));
        // The cash balance runs from 1000 through +100 and -40 to 1060; the entry of 10 makes it
        // 1070 and the exit of 10 brings it back to 1060.
        EXPECT_TRUE(roteiro.contains("10,00 S |     1.060,00|"));
        EXPECT_FALSE(roteiro.contains("OUTRA EMPRESA"));
        EXPECT_FALSE(roteiro.contains("FORA DO PERIODO"));
        EXPECT_FALSE(roteiro.contains("SEM HISTORICO"));
    }
}

TEST_F(FluxoCaixa, BalancesThatCannotBeReadAreToldNotPrintedAsZero)
{
    junho();
    // The balances' table out of reach for the run (put back for the tests that follow).
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER TABLE SaldoFinanceiro RENAME TO SaldoFinanceiroFora")), 0);
    {
        EmissaoFluxoCaixa tela;
        ScreenDriver d(&tela);
        prepara(d, "01/06/2024", "14/06/2024", QStringLiteral("Todos os Portadores"));
        respostas.aceitaImpressora();
        // Only the printer choice is answered and no preview is awaited: the run has to stop with
        // this message instead of listing accounts as if they had opened at zero.
        ui.expectMessage(QStringLiteral("Não foi possível ler os saldos anteriores das contas."));
        d.key(Qt::Key_F9);
        EXPECT_TRUE(respostas.roteiro.isEmpty()) << "no listing";
    }
    // The checks since the first rename are EXPECTs, which do not leave the test when they fail,
    // so the table gets its name back even then.
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER TABLE SaldoFinanceiroFora RENAME TO SaldoFinanceiro")), 0);
}

TEST_F(FluxoCaixa, APageBreakRepeatsTheAccountLineAndTheStatementsDoNotGrowWithTheMovements)
{
    // Stores n movements of 1.00 numbered from desde, so a second call can go on where the first
    // ended. Days cycle through 1 to 14 June, staying inside the range; the debit is always the
    // cash account, and the credit alternates with odd and even numbers. Each number is also the
    // customer code in the key, so a lookup per customer would show in the statement count.
    auto lanca = [&](int n, int desde) {
        for (int i = desde; i < desde + n; ++i)
            movimento(QDate(2024, 6, 1 + i % 14), "1.00", "111010001", i % 2 ? "311010001" : "112030002", 1, 5, 1,
                      QStringLiteral("LINHA %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("CLI|@|%1|@|").arg(i));
    };
    lanca(80, 0);
    // Only the statements issued during F9 are counted. Opening the screen and filling its fields
    // happen before the first reading and do not blur the comparison.
    auto roda = [&](int& comandos) {
        EmissaoFluxoCaixa tela;
        ScreenDriver d(&tela);
        prepara(d, "01/06/2024", "14/06/2024", QStringLiteral("Todos os Portadores"));
        d.focus(QStringLiteral("cboPortador"));
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        const int antes = db->statementCount();
        d.key(Qt::Key_F9);
        comandos = db->statementCount() - antes;
        return respostas.roteiro;
    };
    int comandos = 0;
    const QByteArray roteiro = roda(comandos);
    // 75 movements and the account line fill the first page; the second opens with the header, the
    // heads and the account line carrying the balance.
    const int quebra = roteiro.indexOf("@@Printer.NewPage");
    ASSERT_GT(quebra, 0);
    EXPECT_EQ(roteiro.count("@@Printer.NewPage"), 2) << "the cash account's page and the second account's";
    const QByteArray antes = roteiro.left(quebra);
    // The cash account is debited by all 80 movements, so 5 of its lines are left for the next
    // page.
    EXPECT_EQ(antes.count("|        1,00 E |"), 75);
    // The footer must be the last thing printed before the break. The output is Latin-1, so the
    // accented letter is the single byte \xe1 here.
    EXPECT_TRUE(antes.endsWith("\r\n@Printer.Print +----------+------+------+- Varneto Inform\xe1tica. ----------------------------------------------+----------+---------------+-------------+\r\n"));
    const QByteArray segunda = roteiro.mid(quebra, roteiro.indexOf("1,00 E|", quebra) - quebra);
    EXPECT_TRUE(segunda.contains("P\xe1gina, 002"));
    EXPECT_TRUE(segunda.contains("| 1.1.1.01.0001 - CAIXA GERAL"));
    // The balance carried over is the 1000.00 before the range plus the 75 entries of 1.00 on the
    // first page.
    EXPECT_TRUE(segunda.contains("SALDO->|     1.075,00|"));
    // Three times the movements over more customers and accounts: the same statements.
    lanca(160, 80);
    int comandos2 = 0;
    roda(comandos2);
    // The second run reads 240 movements instead of 80; a single query per movement would already
    // raise its count by 160.
    EXPECT_EQ(comandos2, comandos);
}

TEST_F(FluxoCaixa, TheChecksInTheirOrderWithTheKeyPressedFromTheField)
{
    // A null message marks the case that passes, and a null focus means the focus is not checked.
    struct Caso {
        const char* emissao;
        const char* inicio;
        const char* fim;
        const char* portador;
        const char* mensagem;
        const char* foco;
    };
    // The rows follow the order of the checks, each with the fields before the failing one valid.
    // 31/06/2024 is no real date and is treated like a missing one. An end before the start is
    // refused, but the last row shows that the same day at both ends is accepted.
    const Caso casos[] = {
        {"", "01/06/2024", "14/06/2024", "Todos os Portadores", "Informe a data de emissão.", "msk_data"},
        {"15/06/2024", "", "14/06/2024", "Todos os Portadores", "Informe a data inicial.", "msk_data_i"},
        {"15/06/2024", "01/06/2024", "31/06/2024", "Todos os Portadores", "Informe a data final.", "msk_data_f"},
        {"15/06/2024", "14/06/2024", "13/06/2024", "Todos os Portadores", "Data final deve ser maior que a data inicial.", "msk_data_f"},
        {"15/06/2024", "14/06/2024", "14/06/2024", "", "Selecione o portador financeiro.", "cboPortador"},
        {"15/06/2024", "14/06/2024", "14/06/2024", "Todos os Portadores", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "passes");
        EmissaoFluxoCaixa tela;
        ScreenDriver d(&tela);
        // These starting values matter to the cases: the holder begins unselected, so the case
        // with an empty holder only has to leave it alone.
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("14/06/2024"));
        EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cboPortador"))->currentIndex(), -1);
        d.replace(QStringLiteral("msk_data"), QString::fromLatin1(c.emissao));
        prepara(d, c.inicio, c.fim, QString::fromLatin1(c.portador));
        // F9 is pressed from the end date, so when the focus ends on another field it was the
        // failed check that moved it.
        d.focus(QStringLiteral("msk_data_f"));
        if (c.mensagem) ui.expectMessage(QString::fromUtf8(c.mensagem));
        else respostas.aceitaImpressora();   // an empty day: nothing shown, nothing said
        d.key(Qt::Key_F9);
        if (c.foco) EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
    }
}

TEST_F(FluxoCaixa, TheFinancialProgramsCallRunsOnceAndClosesWithTheReply)
{
    junho();
    root.write(gArquivoIni, "[LOCAL]\r\nDiretorio Aplicativo=\\Varneto.Net\\\r\n");
    const QString retorno = QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI");
    {
        // The call is one text with fields separated by |@|: the calling program, the action, the
        // day and the holder's code. It has to be in gString, with the answers queued, before the
        // screen is created, because the run starts by itself and no key is pressed.
        gString = QStringLiteral("Financeiro|@|Visualizar|@|05/06/2024|@|2|@|");
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        EmissaoFluxoCaixa tela;
        ScreenDriver d(&tela);
        EXPECT_FALSE(tela.isVisible());
        // The request is cleared once taken, so opening the screen again would not repeat it.
        EXPECT_TRUE(gString.isEmpty());
        // The call carries a single day, which is used as both start and end of the range.
        EXPECT_TRUE(respostas.roteiro.contains("Referente a.: 05/06/2024 a 05/06/2024"));
        EXPECT_TRUE(respostas.roteiro.contains("Portador Financeiro: BANCO DO BRASIL"));
        EXPECT_TRUE(respostas.roteiro.contains("RECEBIMENTO DE CLIENTE: NOTAS DE MAIO"));
        // One movement appears under two texts: with the name of financial entry 5 and with the
        // name of customer 77 from its key.
        EXPECT_TRUE(respostas.roteiro.contains("TRANSPORTADORA ALFA LTDA NOTAS DE MAIO"));
        EXPECT_EQ(auditoria(QStringLiteral("EmissaoFluxoCaixa")),
                  (QStringList{QStringLiteral("1|"), QStringLiteral("6|"), QStringLiteral("11|")}));
    }
    EXPECT_FALSE(root.read(retorno).isEmpty());
    struct Caso {
        const char* chamada;
        const char* mensagem;
    };
    // 31 February is no date, 99 is no stored holder and X is not a number. The last two end in
    // the same message, as if no holder had been selected.
    const Caso casos[] = {
        {"Financeiro|@|Visualizar|@|31/02/2024|@|0|@|", "Informe a data inicial."},
        {"Financeiro|@|Imprimir|@|05/06/2024|@|99|@|", "Selecione o portador financeiro."},
        {"Financeiro|@|Imprimir|@|05/06/2024|@|X|@|", "Selecione o portador financeiro."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chamada);
        // The reply of the previous run is removed first; otherwise the check at the end of the
        // loop would be satisfied by the old file.
        QFile::remove(root.local(retorno));
        gString = QString::fromLatin1(c.chamada);
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        EmissaoFluxoCaixa tela;
        ScreenDriver d(&tela);
        EXPECT_FALSE(tela.isVisible());
        // A refused call also leaves a reply and closes the screen, just like one that printed.
        EXPECT_FALSE(root.read(retorno).isEmpty());
    }
}

}  // namespace

// The typed-movement bundle on a one-day range: per period the pump sheet and its listings, then
// the pump sheet of the four periods, each printout its own job; on the PDF printer one file asked
// for, holding every job from a page of its own. The pump sheet's figures against the rows; the
// listings' order, headings and totals; a fixed number of statements however many days.

#include "reports/emissao_movimento_digitacao.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "records/cCartaoCredito.h"
#include "records/cCliente.h"
#include "records/cClienteConveniado.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoHistorico.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

using kvt::Currency;
using kvt::reports::emissao_movimento_digitacao;
using kvt::test::ScreenDriver;

Currency valorDigitado(const char* t) { return *Currency::parse(QString::fromLatin1(t)); }
const QDate kDia(2024, 6, 14);


class MovimentoDigitacao : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gUsuario = 1;
        gCaixaUnificado = false;
        gDataDef = kDia.addDays(1);
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        for (const auto& [codigo, nome] : {std::pair{1, "JOAO DA SILVA"}, std::pair{2, "MARIA SOUZA"}}) {
            cFuncionario f;
            f.Empresa = 1;
            f.Codigo = codigo;
            f.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(f.Incluir());
        }
        cCliente c;
        c.Codigo = 10;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("TRANSPORTES RIO VERDE LTDA");
        ASSERT_TRUE(c.Incluir());
        cClienteConveniado cv;
        cv.CodigoConvenio = 10;
        cv.CodigoConveniado = 5;
        cv.Nome = QStringLiteral("CARLOS MOTORISTA");
        ASSERT_TRUE(cv.Incluir());
        for (const auto& [codigo, nome, un] : {std::tuple{1, "GASOLINA COMUM", "LT"}, std::tuple{301, "OLEO 20W50", "UN"},
                                              std::tuple{302, "ADITIVO RADIADOR", "UN"}}) {
            cProduto p;
            p.Codigo = codigo;
            p.Nome = QString::fromLatin1(nome);
            p.Unidade = QString::fromLatin1(un);
            ASSERT_TRUE(p.Incluir());
        }
        for (const auto& [codigo, nome] : {std::pair{1, "VISA CREDITO"}, std::pair{2, "MASTERCARD"}, std::pair{3, "ELO DEBITO"}}) {
            cCartaoCredito k;
            k.Codigo = codigo;
            k.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(k.Incluir());
        }
        for (int periodo = 1; periodo <= 4; ++periodo) {
            bomba(periodo, 1, "G ", 1, Currency(10000 + 100 * periodo), Currency(100), "5.89");
            bomba(periodo, 2, "A ", 2, Currency(20000 + 50 * periodo), Currency(50), "3.99");
            // Pump 3 opened and closed at zero: its number only, though it sold.
            bomba(periodo, 3, "GA", 1, Currency(), Currency(7), "6.19", Currency());
            // No cell for pump 13: its litres count in the totals only.
            bomba(periodo, 13, "G ", 1, Currency(500), Currency(5), "5.89");
        }
        afericao(1, "G ", "20", "5.89");
        // A calibration of a fuel that sold nothing: its row turns negative and is left out.
        afericao(1, "D ", "10", "5.49");
        historico(1, 1, 1, "300.00", "250.50", "120.00", 1);
        historico(2, 1, 1, "0", "900.00", "0", 2);
        historico(3, 1, 1, "0", "100.00", "0", 1);
        historico(4, 1, 2, "0", "40.00", "0", 2);
        historico(1, 1, 2, "0", "60.00", "0", 2);
        venda(1, 302, 1, "2", "15.50");
        venda(1, 301, 1, "3", "29.90");
        venda(1, 301, 2, "1", "29.90");
        cheque(kDia, kDia, "150.00", "1", "1", "12345", "001122", "ANTONIO PEREIRA");
        cheque(kDia.addDays(-30), kDia, "80.25", "2", "2", "99887766554", "777", "BEATRIZ LIMA");
        cheque(kDia.addDays(-10), kDia, "42.00", "3", "1", "555", "888", "CLAUDIO ROCHA");
        // Post-dated, due after the range: on the pump sheets of its period only.
        cheque(kDia, kDia.addDays(20), "500.00", "2", "1", "4321", "55", "DANIEL COSTA");
        nota(1, 10, 0, 100, 1, "40", "235.60");
        nota(1, 10, 0, 100, 1, "10", "58.90");
        nota(1, 10, 5, 100, 1, "20", "117.80");
        nota(2, 99, 0, 7, 9, "5", "29.45");
        cartao(1, "1", 2, 1, 1, "120.00");
        cartao(1, "2", 2, 2, 2, "80.00");
        cartao(1, "1", 1, 12345, 123456, "45.10");
        cartao(2, "1", 3, 4, 4, "66.00");
        cartao(1, "1", 7, 5, 5, "10.00");
    }
    static void bomba(int periodo, int bico, const char* comb, int tanque, Currency abertura, Currency litros, const char* venda,
                      Currency encerrante = Currency(-1))
    {
        cMovimentoBomba m;
        m.setTabela(QStringLiteral("Movimento_Bomba"));
        m.Empresa = 1;
        m.Data = kDia;
        m.Periodo = periodo;
        m.CodigoBomba = bico;
        m.SubCaixa = 999;
        m.Abertura = abertura;
        m.QuantidadeSaida = litros;
        m.Encerrante = encerrante == Currency(-1) ? abertura + litros : encerrante;
        m.PrecoVenda = valorDigitado(venda);
        m.PrecoCusto = valorDigitado("4");
        m.TipoCombustivel = QString::fromLatin1(comb);
        m.NumeroTanque = bico == 2 ? 2 : tanque;
        ASSERT_TRUE(m.Incluir());
    }
    static void afericao(int periodo, const char* comb, const char* litros, const char* venda)
    {
        cMovimentoAfericao a;
        a.Empresa = 1;
        a.Data = kDia;
        a.Periodo = periodo;
        a.CodigoBomba = comb[0] == 'G' ? 1 : 9;
        a.Quantidade = valorDigitado(litros);
        a.PrecoVenda = valorDigitado(venda);
        a.ValorTotal = (a.Quantidade * a.PrecoVenda).round(2);
        a.TipoCombustivel = QString::fromLatin1(comb);
        ASSERT_TRUE(a.Incluir());
    }
    static void historico(int periodo, int ilha, int tipo, const char* preDatado, const char* dinheiro, const char* visa, int funcionario)
    {
        cMovimentoHistorico h;
        h.Empresa = 1;
        h.Data = kDia;
        h.Periodo = periodo;
        h.NumeroIlha = ilha;
        h.TipoMovimento = tipo;
        h.ChequePreDatado = valorDigitado(preDatado);
        h.Dinheiro = valorDigitado(dinheiro);
        h.Visa = valorDigitado(visa);
        h.Total = h.ChequePreDatado + h.Dinheiro + h.Visa;
        h.CodigoFuncionario = funcionario;
        ASSERT_TRUE(h.Incluir());
    }
    static void venda(int periodo, int produto, int tipo, const char* quantidade, const char* preco)
    {
        cMovimentoLubrificante v;
        v.Empresa = 1;
        v.Data = kDia;
        v.Periodo = periodo;
        v.CodigoProduto2 = produto;
        v.Quantidade = valorDigitado(quantidade);
        v.ValorVenda = valorDigitado(preco);
        v.ValorTotal = v.Quantidade * v.ValorVenda;
        v.TipoMovimento = tipo;
        v.NumeroIlha = 1;
        v.CodigoFuncionario = 2;
        ASSERT_TRUE(v.Incluir());
    }
    static void cheque(const QDate& emissao, const QDate& vencimento, const char* valor, const char* periodo, const char* tipo,
                       const char* conta, const char* numero, const char* emitente)
    {
        cMovimentoCheque c;
        c.Empresa = 1;
        c.DataEmissao = emissao;
        c.DataVencimento = vencimento;
        c.Valor = valorDigitado(valor);
        c.Periodo = QString::fromLatin1(periodo);
        c.TipoMovimento = QString::fromLatin1(tipo);
        c.NumeroConta = QString::fromLatin1(conta);
        c.NumeroCheque = QString::fromLatin1(numero);
        c.Emitente = QString::fromLatin1(emitente);
        ASSERT_TRUE(c.Incluir());
    }
    static void nota(int periodo, int cliente, int conveniado, int numero, int produto, const char* litros, const char* valor)
    {
        cMovimentoNotaAbastecimento n;
        n.Empresa = 1;
        n.DataAbastecimento = kDia;
        n.Periodo = QString::number(periodo);
        n.TipoMovimento = QStringLiteral("1");
        n.CodigoCliente = cliente;
        n.CodigoConveniado = conveniado;
        n.NumeroNota = numero;
        n.CodigoProduto2 = produto;
        n.Quantidade = valorDigitado(litros);
        n.ValorTotal = valorDigitado(valor);
        n.Ordem = ++ordemNota;
        ASSERT_TRUE(n.Incluir());
    }
    static void cartao(int periodo, const char* tipo, int codigo, int lancamento, int numero, const char* valor)
    {
        cMovimentoCartaoCredito c;
        c.Empresa = 1;
        c.DataEmissao = kDia;
        c.Periodo = QString::number(periodo);
        c.TipoMovimento = QString::fromLatin1(tipo);
        c.CodigoCartao = codigo;
        c.NumeroLancamento = lancamento;
        c.NumeroCartao = numero;
        c.DataVencimento = kDia.addDays(30);
        c.Valor = valorDigitado(valor);
        ASSERT_TRUE(c.Incluir());
    }
    static inline int ordemNota = 0;

    std::unique_ptr<emissao_movimento_digitacao> abre()
    {
        auto t = std::make_unique<emissao_movimento_digitacao>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        return t;
    }
    ScreenDriver& d() { return *d_; }
    // F6 with the focus in the final date; the file asked for once. The printouts, each as its own
    // file would read (none when nothing was written).
    QStringList imprime(emissao_movimento_digitacao& t, const QString& inicial = QStringLiteral("14/06/2024"),
                        const QString& final = QStringLiteral("14/06/2024"))
    {
        d().replace(QStringLiteral("msk_data"), QStringLiteral("15/06/2024"));
        d().replace(QStringLiteral("msk_data_i"), inicial);
        d().replace(QStringLiteral("msk_data_f"), final);
        respostas.aceitaImpressora();
        const QString pdf = QDir(kvt::paths::root()).filePath(QStringLiteral("digitacao.pdf"));
        QFile::remove(pdf);
        ui.expectFile(pdf);
        if (!pergunta.isEmpty()) ui.expectMessage(pergunta, kvt::ui::vbNo);
        d().key(QStringLiteral("msk_data_f"), Qt::Key_F6);
        ScreenDriver{d().form()};
        const QStringList arquivos = t.ArquivosGerados();
        if (arquivos.isEmpty()) return {};
        EXPECT_EQ(arquivos, QStringList{pdf});
        // The printer's own output file is left as it was: the next printout asks for its file.
        EXPECT_TRUE(Printer().outputFile().isEmpty());
        return kvt::test::TrabalhosDoPdf(pdf, QStringLiteral("Página, 001"));
    }
    static QString bundleTexto(const QStringList& trabalhos)
    {
        QString out;
        for (int i = 0; i < trabalhos.size(); ++i)
            out += QStringLiteral("=== job %1\n").arg(i + 1, 2, 10, QLatin1Char('0')) + trabalhos[i] + u'\n';
        return out;
    }
    static QStringList auditoria()
    {
        QStringList a;
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Operacao FROM Auditoria WHERE Operacao IN (6, 7) ORDER BY Codigo"));
        for (int i = 0; i < rs.count(); ++i) a << rs.at(i, 0).toString();
        return a;
    }
    kvt::test::RespostasRelatorio respostas{ui};
    std::unique_ptr<ScreenDriver> d_;
    QString pergunta;   // a question the bundle asks, answered No
};

TEST_F(MovimentoDigitacao, TheBundleOfADayEachPrintoutItsOwnNumberedFile)
{
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão do Movimento da Digitação"));
    EXPECT_EQ(t->msk_data_i->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_imprimir"));
    const QStringList trabalhos = imprime(*t);
    ASSERT_FALSE(trabalhos.isEmpty());
    const QString texto = bundleTexto(trabalhos);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimento_digitacao.txt"), texto.toUtf8()));
    // On the page printer the printer fonts are drawn in Courier New's metric-compatible face, each
    // line clear of the next.
    const QString pdf = QDir(kvt::paths::root()).filePath(QStringLiteral("digitacao.pdf"));
    for (const QString& f : kvt::test::FontesDoPdf(pdf)) EXPECT_TRUE(f.startsWith(QStringLiteral("LiberationMono"))) << f.toStdString();
    EXPECT_FALSE(kvt::test::FontesDoPdf(pdf).isEmpty());
    EXPECT_EQ(kvt::test::LinhasQueSeTocamNoPdf(pdf), QStringList());
    // The jobs in order: per period the pump sheet, cheques, notes, cards, products; then the
    // four periods' pump sheet.
    QStringList titulos;
    for (const QString& tx : trabalhos) {
        for (const char* t : {"MOVIMENTO DAS BOMBAS", "RELAÇÃO DOS CHEQUES", "RELAÇÃO DAS NOTAS", "CARTÃO DE CRÉDITO", "VENDAS DE PRODUTOS"})
            if (tx.contains(QString::fromUtf8(t))) titulos << QString::fromUtf8(t).left(10);
    }
    const QStringList esperados = {
        // period 1: pump sheet, cheques of cashes 1 and 2, the notes of cash 1, cards (1,2) (2,2) (1,1), products
        "MOVIMENTO ", "RELAÇÃO DO", "RELAÇÃO DO", "RELAÇÃO DA", "CARTÃO DE ", "CARTÃO DE ", "CARTÃO DE ", "VENDAS DE ",
        // period 2: pump sheet, cheques, notes, card (2,3)
        "MOVIMENTO ", "RELAÇÃO DO", "RELAÇÃO DO", "RELAÇÃO DA", "CARTÃO DE ",
        // periods 3 and 4: pump sheet and cheques; period 4's products asked of cash 2's history
        "MOVIMENTO ", "RELAÇÃO DO", "RELAÇÃO DO", "MOVIMENTO ", "RELAÇÃO DO", "RELAÇÃO DO",
        // periods 1 to 4
        "MOVIMENTO "};
    EXPECT_EQ(titulos, esperados);
    // The cheques of the range listed under each period, for each cash type.
    EXPECT_EQ(texto.count(QStringLiteral("ANTONIO PEREIRA")), 4 + 0);
    EXPECT_EQ(texto.count(QStringLiteral("BEATRIZ LIMA")), 4);
    EXPECT_EQ(texto.count(QStringLiteral("Período 3 ao 3")), 2);
    // Entry and card numbers whole.
    EXPECT_TRUE(texto.contains(QStringLiteral("12345")));
    EXPECT_TRUE(texto.contains(QStringLiteral("123456")));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("7")});
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
}

// The pump sheet: litres and value per pump and fuel against the rows, less the calibrations; a
// negative difference with its trailing "-"; the accounting block and the stamps only for the
// configured user.
TEST_F(MovimentoDigitacao, ThePumpSheetAgainstTheRowsAndTheConfiguredUser)
{
    auto t = abre();
    QStringList trabalhos = imprime(*t);
    ASSERT_FALSE(trabalhos.isEmpty());
    const QString folha = trabalhos.last();
    const Currency litros = gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM([Quantidade da Saida]) FROM Movimento_Bomba")).toCurrency() -
                            gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Quantidade) FROM Movimento_Afericao")).toCurrency();
    EXPECT_TRUE(folha.contains(Format(litros, QStringLiteral("##,###,##0.0")))) << qPrintable(folha);
    EXPECT_TRUE(folha.contains(QStringLiteral("DIFERENÇA CAIXA ÓLEOS:"))) << qPrintable(folha);
    EXPECT_TRUE(folha.contains(QStringLiteral("20,70-"))) << qPrintable(folha);
    EXPECT_FALSE(folha.contains(QStringLiteral("-10,0")));
    EXPECT_FALSE(folha.contains(QStringLiteral("-54,90")));
    EXPECT_FALSE(folha.contains(QStringLiteral("VENDA A VISTA")));
    EXPECT_FALSE(folha.contains(QStringLiteral("Varneto")));

    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("CodigoUsuarioLancamentosContabeis");
    p.ValorInteiro = 1;
    ASSERT_TRUE(p.Incluir());
    trabalhos = imprime(*t);
    ASSERT_FALSE(trabalhos.isEmpty());
    const QString contabil = trabalhos.last();
    EXPECT_TRUE(contabil.contains(QStringLiteral("VENDA A VISTA")));
    EXPECT_TRUE(contabil.contains(QStringLiteral("Varneto Informática")));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimento_bombas_contabil.txt"), contabil.toUtf8()));
}

// Period 4's product listing asks for cash type 2's history; No skips it, the bundle goes on.
TEST_F(MovimentoDigitacao, AMissingHistoryIsAskedAndNoSkipsTheListing)
{
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Historico WHERE Periodo = 4"));
    venda(4, 301, 1, "1", "29.90");
    auto t = abre();
    pergunta = QStringLiteral("Histórico não cadastrado!");
    const QString texto = bundleTexto(imprime(*t));
    EXPECT_EQ(texto.count(QStringLiteral("VENDAS DE PRODUTOS")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("MOVIMENTO DAS BOMBAS")), 5);
}

// The same statements for one day as for three: each table read once over the range.
TEST_F(MovimentoDigitacao, StatementsFixedWhateverTheDays)
{
    auto t = abre();
    auto comandos = [&](const QString& final) {
        const int antes = db->statementCount();
        imprime(*t, QStringLiteral("14/06/2024"), final);
        return db->statementCount() - antes;
    };
    const int umDia = comandos(QStringLiteral("14/06/2024"));
    EXPECT_EQ(comandos(QStringLiteral("16/06/2024")), umDia);
    EXPECT_LE(umDia, 40);
}

}  // namespace

namespace {

// The cheque listing breaks its page past 56 lines, its rule carrying the banner; the card
// listing at 60.
TEST_F(MovimentoDigitacao, TheListingsBreakTheirPages)
{
    for (int i = 0; i < 58; ++i) cheque(kDia, kDia, "10.00", "1", "1", "100", qPrintable(QString::number(2000 + i)), "EMITENTE");
    for (int i = 0; i < 61; ++i) cartao(1, "1", 2, 100 + i, 1, "5.00");
    auto t = abre();
    QString cheques, cartoes;
    for (const QString& tx : imprime(*t)) {
        if (cheques.isEmpty() && tx.contains(QStringLiteral("RELAÇÃO DOS CHEQUES"))) cheques = tx;
        if (cartoes.isEmpty() && tx.contains(QStringLiteral("CARTÃO DE CRÉDITO"))) cartoes = tx;
    }
    const int quebra = int(cheques.indexOf(QStringLiteral("Página, 002")));
    ASSERT_GT(quebra, 0) << qPrintable(cheques);
    // 57 lines on the first page: the cheques of the fixture sort first by their issue dates.
    EXPECT_EQ(cheques.left(quebra).count(QStringLiteral("| EMITENTE")) + cheques.left(quebra).count(QStringLiteral("ROCHA")), 57);
    EXPECT_TRUE(cheques.left(quebra).contains(QStringLiteral("+--- Varneto Informática. ---")) ||
                cheques.left(quebra).contains(QStringLiteral("Varneto Informática.")));
    const int quebraCartoes = int(cartoes.indexOf(QStringLiteral("Página, 002")));
    ASSERT_GT(quebraCartoes, 0) << qPrintable(cartoes);
    EXPECT_EQ(cartoes.left(quebraCartoes).count(QStringLiteral("MASTERCARD")), 60);
    EXPECT_EQ(cartoes.mid(quebraCartoes).count(QStringLiteral("MASTERCARD")), 2);
}

// Enter moves from box to box and on to Imprimir without printing; there is no preview; a final
// date before the initial one is refused.
TEST_F(MovimentoDigitacao, EnterMovesOnF9DoesNothingAndTheDatesAreChecked)
{
    auto t = abre();
    EXPECT_FALSE(t->cmd_visualizar->isVisible());
    d().focus(QStringLiteral("msk_data")).enter();
    EXPECT_EQ(d().focusedName(), QStringLiteral("msk_data_i"));
    EXPECT_EQ(t->msk_data_i->selectedText(), QStringLiteral("14"));
    d().enter();
    EXPECT_EQ(d().focusedName(), QStringLiteral("msk_data_f"));
    d().enter();
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_imprimir"));
    d().key(QStringLiteral("msk_data_f"), Qt::Key_F9);
    EXPECT_TRUE(auditoria().isEmpty());
    d().replace(QStringLiteral("msk_data_f"), QStringLiteral("13/06/2024"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior ou igual a 14/06/2024."));
    d().key(QStringLiteral("msk_data_f"), Qt::Key_F6);
    ScreenDriver{d().form()};
    EXPECT_EQ(d().focusedName(), QStringLiteral("msk_data_f"));
    EXPECT_TRUE(auditoria().isEmpty());
}

}  // namespace

// The forecourt tills as a cashier meets them, on a station with the six fuels stored as the
// register writes them ("A ", "AA", "D ", "DA", "G ", "GA"): each fuelling sold on the automation
// and NFC-e screens and closed by the cashier at levels 1 and 4. Each sale checks the tape, the
// coupon lines, the cash ledger (the sale's amount, never the cash handed over), the stock of the
// fuel sold and the fuelling note, to the cent; the typed-items screen selling fuel by value sends
// the printer the quantity it stores.

#include "devices/automacao_sim.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "pos/telas_venda.h"
#include "pos/texto_cupom.h"
#include "shell/kvt_datas.h"
#include "pos_fixture.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cCliente.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

using kvt::Currency;
using kvt::devices::AbastecimentoSimulado;
using kvt::devices::AutomacaoSimulada;
using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using kvt::pos::TelaVenda;
using kvt::pos::TipoTela;
using kvt::test::ScreenDriver;

namespace venda_pista {   // named: its helpers stay its own in a batched compile

struct Combustivel {
    const char* codigo;   // as stored
    const char* nome;
    const char* preco;
};
// Nozzle n sells product n, the fuel of row n.
const Combustivel kCombustiveis[] = {
    {"A ", "ALCOOL", "3.89"},    {"AA", "ALCOOL ADITIVADO", "3.99"},   {"D ", "DIESEL", "5.79"},
    {"DA", "DIESEL ADITIVADO", "5.99"}, {"G ", "GASOLINA", "5.89"}, {"GA", "GASOLINA ADITIVADA", "6.09"},
};
constexpr int kCliente = 500;   // controls his credit: a note sale writes his fuelling notes

Currency M(const char* v) { return *Currency::parse(QString::fromLatin1(v)); }
QString dinheiro(Currency v) { return Format(v, QStringLiteral("###,##0.00")); }

class VendaPista : public kvt::test::PosTelaTest {
protected:
    AutomacaoSimulada sim{db.con(), 1};

    void SetUp() override
    {
        PosTelaTest::SetUp();
        gString.clear();
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet\\"));
        kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(10, 0, 0)));
        ASSERT_TRUE(sim.configuraBicos(6, M("1000")));
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = 1;
        a.CodigoFiscal = QStringLiteral("FF");
        ASSERT_TRUE(a.Incluir());
        for (int n = 1; n <= 6; ++n) {
            const Combustivel& c = kCombustiveis[n - 1];
            cProduto p;
            p.Codigo = n;
            p.Nome = QString::fromLatin1(c.nome);
            p.CodigoGrupo = 4;
            p.Unidade = QStringLiteral("LT");
            p.CodigoAliquota = 1;
            p.ImprimeCupomFiscal = true;
            p.ExclusivoPosto = true;
            p.TipoCombustivel = QString::fromLatin1(c.codigo);
            p.CodigoNcm = QStringLiteral("27101259");
            p.Cest = QStringLiteral("0600200");
            ASSERT_TRUE(p.Incluir());
            estoqueProduto(n, M(c.preco), Currency(20000));
            cCombustivel f;
            f.Empresa = 1;
            f.Codigo = QString::fromLatin1(c.codigo);
            f.Nome = QString::fromLatin1(c.nome);
            f.PrecoVenda = M(c.preco);
            f.Quantidade = Currency(10000);
            f.Ordem = n;
            ASSERT_TRUE(f.Incluir());
            cBomba b;
            b.Empresa = 1;
            b.Codigo = n;
            b.NumeroIlha = 2;
            b.TipoCombustivel = QString::fromLatin1(c.codigo);
            b.NumeroTanque = n;
            b.CodigoProduto = n;
            b.PrecoVenda = M(c.preco);
            ASSERT_TRUE(b.Incluir());
        }
        cCliente cliente;
        cliente.Codigo = kCliente;
        cliente.Empresa = 1;
        cliente.RazaoSocial = QStringLiteral("TRANSPORTADORA RIO SUL LTDA");
        cliente.ControlaLimite = true;
        ASSERT_TRUE(cliente.Incluir());
        for (const char* nome : {"DINHEIRO", "NOTA ABASTECIMENTO"}) integracaoCaixa(QString::fromLatin1(nome));
        for (const char* nome : {"ECF: Exige NCM", "ECF: GERA CAIXA DINHEIRO"}) {
            cParametro p;
            p.Empresa = 1;
            p.Nome = QString::fromLatin1(nome);
            p.ValorLogico = QByteArray(nome) == "ECF: GERA CAIXA DINHEIRO";
            ASSERT_TRUE(p.Incluir());
        }
        cConfiguracao cfg;
        cfg.Empresa = 1;
        cfg.AtualizaEstoque = true;
        cfg.SolicitaSenhaCupom = true;
        cfg.OpcoesSistema = QStringLiteral("NNNNNNNNS00000000   ");   // fuelling notes of customer sales
        ASSERT_TRUE(cfg.Incluir());
    }
    // The cashier's user at the level of the case.
    void nivel(int n) { db->ExecutaSQL(QStringLiteral("UPDATE Usuario SET [Nivel Acesso] = ? WHERE Codigo = 4"), {n}); }
    Currency soma(const QString& sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toCurrency(); }
    QList<Currency> estoques()
    {
        QList<Currency> q;
        for (const Combustivel& c : kCombustiveis)
            q << soma(QStringLiteral("SELECT Quantidade FROM Combustivel WHERE Empresa = 1 AND Codigo = ?"),
                      {QString::fromLatin1(c.codigo)});
        return q;
    }
    // The typed-items screen with its operator identified and `itens` items of 100,00 of diesel
    // recorded (the first opens the island's cash), then F10.
    std::unique_ptr<TelaVenda> fechamentoManual(int itens)
    {
        ini("Tipo de Venda", "CUPOM FISCAL");
        auto t = tela(TipoTela::Manual);
        ScreenDriver d(t.get());
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
        EXPECT_TRUE(t->frmDados->isEnabled()) << ui.lastMessage().toStdString();
        for (int i = 0; i < itens; ++i) {
            d.focus("txt_cliente").replace("txt_cliente", "0");
            d.focus("txt_produto").typeHere("3");
            d.focus("txt_quantidade");
            d.focus("txt_valor_total").replace("txt_valor_total", "100,00");
            if (i == 0) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
            ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
            d.key("txt_valor_total", Qt::Key_Return);
        }
        EXPECT_TRUE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();
        d.key("txt_produto", Qt::Key_F10);
        EXPECT_TRUE(t->frameFechamento->isEnabled());
        return t;
    }
    static QRect area(QWidget* w, QWidget* em) { return QRect(w->mapTo(em, QPoint(0, 0)), w->size()); }
    static std::unique_ptr<TelaVenda> tela(TipoTela t)
    {
        std::unique_ptr<TelaVenda> w;
        if (t == TipoTela::Manual) w = std::make_unique<kvt::pos::movimento_cupom_fiscal>();
        else if (t == TipoTela::Automacao) w = std::make_unique<kvt::pos::movimento_cupom_fiscal_auto>();
        else w = std::make_unique<kvt::pos::Movimento_Nfce_Auto>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
};

// ---------------------------------------------------------------------------------------------
// A fuelling on its nozzle, sold and closed.

struct Venda {
    TipoTela tela;
    int bico;
    const char* litros;
    int forma;             // 1 cash, 5 credit note
    const char* recebido;  // typed in "Valor Recebido"
    const char* total;     // the coupon's total
    int nivel;
};

std::string nome(const testing::TestParamInfo<Venda>& i)
{
    const Venda& v = i.param;
    return std::string(v.tela == TipoTela::Automacao ? "A" : "N") + "_bico" + std::to_string(v.bico) + "_forma" +
           std::to_string(v.forma) + "_nivel" + std::to_string(v.nivel) + "_" + std::to_string(i.index);
}

class VendaPistaCombustivel : public VendaPista, public testing::WithParamInterface<Venda> {};

TEST_P(VendaPistaCombustivel, PostsTheSaleAndLowersTheFuelSold)
{
    const Venda& v = GetParam();
    const bool nfce = v.tela == TipoTela::Nfce;
    const Currency total = M(v.total), recebido = M(v.recebido), litros = M(v.litros);
    const Combustivel& fuel = kCombustiveis[v.bico - 1];
    ini("Tipo de Venda", "AUTOMACAO");
    nivel(v.nivel);
    AbastecimentoSimulado a;
    a.bico = v.bico;
    a.fim = QDateTime(QDate(2024, 6, 15), QTime(9, 30, 0));
    a.litros = litros;
    a.precoUnitario = M(fuel.preco);
    a.produto = v.bico;
    a.funcionario = 7;
    ASSERT_TRUE(sim.abastece(a));

    auto t = tela(v.tela);
    ScreenDriver d(t.get());
    static_cast<kvt::pos::TelaVendaAutomacao*>(t.get())->TimerAutomacao.setInterval(24 * 3600 * 1000);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    ASSERT_TRUE(t->frmDados->isEnabled()) << ui.lastMessage().toStdString();
    EXPECT_EQ(gNivelAcessoUsuario, v.nivel);
    for (int i = 0; i < 6; ++i) d.tick(static_cast<kvt::pos::TelaVendaAutomacao*>(t.get())->TimerAutomacao);
    if (v.forma == 5) d.replace("txt_cliente", QString::number(kCliente));
    const QList<Currency> antes = estoques();
    const QString fitaAntes = FiscalPrinterSim::tape();
    const int numero = t->motor().cupom.numero;

    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    d.click(QStringLiteral("cmd_bico_%1").arg(v.bico - 1));
    ASSERT_TRUE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();

    d.key("txt_produto", Qt::Key_F10);
    ASSERT_TRUE(t->frameFechamento->isEnabled());
    d.choose("cbo_forma_pagamento", t->cbo_forma_pagamento->itemText(v.forma - 1));
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", dinheiro(recebido));
    d.click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();
    EXPECT_EQ(impressora.state(), DocState::Idle);

    // The tape (the NFC-e screen prints no coupon): the total, what was paid and the change.
    const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
    if (nfce) {
        EXPECT_FALSE(fita.contains("CUPOM FISCAL")) << fita.toStdString();
    } else {
        EXPECT_TRUE(fita.contains(QString::fromLatin1(fuel.nome))) << fita.toStdString();
        EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("TOTAL R\\$ +") + dinheiro(total)))) << fita.toStdString();
        const Currency troco = recebido - total;
        if (troco > Currency())
            EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("TROCO R\\$ +") + dinheiro(troco)))) << fita.toStdString();
        else
            EXPECT_FALSE(fita.contains("TROCO")) << fita.toStdString();
    }

    // The coupon line: the fuelling's litres and amount, the payment as typed.
    const auto ls = db->AbreRecordset(QStringLiteral("SELECT [Codigo do Produto], Quantidade, [Valor Total], [Forma de Pagamento],"
                                                     " [Valor Recebido], [Codigo do Cliente] FROM Movimento_Cupom_Fiscal"
                                                     " WHERE [Numero do Cupom] = ?"),
                                      {numero});
    ASSERT_EQ(ls.count(), 1);
    EXPECT_EQ(ls.at(0, 0).toInt(), v.bico);
    EXPECT_EQ(ls.at(0, 1).toCurrency(), litros);
    EXPECT_EQ(ls.at(0, 2).toCurrency(), total);
    EXPECT_EQ(ls.at(0, 3).toInt(), v.forma);
    EXPECT_EQ(ls.at(0, 4).toCurrency(), recebido);
    EXPECT_EQ(ls.at(0, 5).toInt(), v.forma == 5 ? kCliente : 0);

    // The ledger takes the sale in cash, never the change; a note sale goes to the customer's note.
    const Currency caixa = soma(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Complemento = ?"),
                                {QStringLiteral("CF:%1").arg(numero)});
    EXPECT_EQ(caixa, v.forma == 1 ? total : Currency());
    const Currency nota = soma(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento"
                                              " WHERE [Numero do Cupom] = ? AND [Codigo do Cliente] = ?"),
                               {numero, kCliente});
    EXPECT_EQ(nota, v.forma == 5 ? total : Currency());

    // The fuel sold, and only it, lost the litres.
    const QList<Currency> depois = estoques();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kCombustiveis[i].codigo);
        EXPECT_EQ(depois[i], i == v.bico - 1 ? antes[i] - litros : antes[i]);
    }
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// Every fuel once on each automation screen, cash with change and exact, and by note; each sale at
// the cashier's levels 1 and 4.
std::vector<Venda> vendas()
{
    const Venda base[] = {
        {TipoTela::Automacao, 5, "15", 1, "100.00", "88.35", 0},    // "G ": change 11,65
        {TipoTela::Nfce, 3, "50", 1, "300.00", "289.50", 0},        // "D ": change 10,50
        {TipoTela::Automacao, 1, "10", 1, "38.90", "38.90", 0},     // "A ": exact
        {TipoTela::Nfce, 2, "10", 5, "39.90", "39.90", 0},          // "AA": by note
        {TipoTela::Automacao, 4, "20", 5, "119.80", "119.80", 0},   // "DA": by note
        {TipoTela::Nfce, 6, "10", 1, "60.90", "60.90", 0},          // "GA": exact
    };
    std::vector<Venda> v;
    for (int nivel : {1, 4})
        for (Venda b : base) {
            b.nivel = nivel;
            v.push_back(b);
        }
    return v;
}

INSTANTIATE_TEST_SUITE_P(CadaCombustivel, VendaPistaCombustivel, testing::ValuesIn(vendas()), nome);

// ---------------------------------------------------------------------------------------------
// The typed-items screen selling fuel by value.

TEST_F(VendaPista, TypedItemsScreenSendsThePrinterTheQuantityItStoresForFuelByValue)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    bool abreCaixa = true;
    for (int n : {1, 4}) {
        SCOPED_TRACE(n);
        nivel(n);
        auto t = tela(TipoTela::Manual);
        ScreenDriver d(t.get());
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
        ASSERT_TRUE(t->frmDados->isEnabled()) << ui.lastMessage().toStdString();
        EXPECT_EQ(gNivelAcessoUsuario, n);
        const int numero = t->motor().cupom.numero;
        const QList<Currency> antes = estoques();
        const QString fitaAntes = FiscalPrinterSim::tape();

        // 100,00 of diesel at 5,79: 17,271 litres, whose 100,00 the tape prints as well.
        d.focus("txt_cliente").replace("txt_cliente", "0");
        d.focus("txt_produto").typeHere("3");
        d.focus("txt_quantidade");
        d.focus("txt_valor_total").replace("txt_valor_total", "100,00");
        if (abreCaixa) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        abreCaixa = false;
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.key("txt_valor_total", Qt::Key_Return);
        ASSERT_TRUE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();

        d.key("txt_produto", Qt::Key_F10);
        ASSERT_TRUE(t->frameFechamento->isEnabled());
        d.choose("cbo_forma_pagamento", "1 - Dinheiro");
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", "100,00");
        d.click("cmd_ok2");
        EXPECT_FALSE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();
        EXPECT_EQ(impressora.state(), DocState::Idle);

        const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
        EXPECT_TRUE(fita.contains("17,271")) << fita.toStdString();
        EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("TOTAL R\\$ +100,00")))) << fita.toStdString();
        EXPECT_FALSE(fita.contains("TROCO")) << fita.toStdString();
        const auto ls = db->AbreRecordset(QStringLiteral("SELECT Quantidade, [Valor Total], [Forma de Pagamento], [Valor Recebido]"
                                                         " FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = ?"),
                                          {numero});
        ASSERT_EQ(ls.count(), 1);
        EXPECT_EQ(ls.at(0, 0).toCurrency(), M("17.271"));
        EXPECT_EQ(ls.at(0, 1).toCurrency(), M("100"));
        EXPECT_EQ(ls.at(0, 2).toInt(), 1);
        EXPECT_EQ(ls.at(0, 3).toCurrency(), M("100"));
        // The typed-items screen posts no cash and no note for a cash sale; its fuel leaves the
        // register at the pump readings.
        EXPECT_EQ(soma(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Complemento = ?"),
                       {QStringLiteral("CF:%1").arg(numero)}),
                  Currency());
        EXPECT_EQ(soma(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento")), Currency());
        EXPECT_EQ(estoques(), antes);
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
}

// ---------------------------------------------------------------------------------------------
// What the cashier sees of the coupon and of its closing.

// The coupon panel follows the sale down to its last line.
TEST_F(VendaPista, CouponPanelShowsItsLastLine)
{
    auto t = fechamentoManual(8);
    QScrollBar* barra = t->txt_cupom_fiscal->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0) << t->txt_cupom_fiscal->toPlainText().toStdString();
    EXPECT_EQ(barra->value(), barra->maximum());
    ui.expectMessage("", kvt::ui::vbYes);
    ScreenDriver(t.get()).close();
}

// "5 - Nota Vinculada" shows its box clear of the consumer's CPF/CNPJ.
TEST_F(VendaPista, TypedItemsNoteClosingShowsTheLinkedDocumentBoxClearOfTheCpf)
{
    auto t = fechamentoManual(1);
    ScreenDriver d(t.get());
    d.choose("cbo_forma_pagamento", "5 - Nota Vinculada");
    d.focus("txt_valor_recebido");
    auto* chk = d.get<QCheckBox>("chkDocumentoVinculado");
    ASSERT_TRUE(chk->isVisible());
    QWidget* quadro = t->frameFechamento;
    QLabel* rotuloCpf = nullptr;
    for (QLabel* l : quadro->findChildren<QLabel*>())
        if (l->text() == u"CPF/CNPJ") rotuloCpf = l;
    ASSERT_TRUE(rotuloCpf);
    for (QWidget* w : {static_cast<QWidget*>(rotuloCpf), static_cast<QWidget*>(t->txt_cpf)}) {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_FALSE(area(chk, quadro).intersects(area(w, quadro))) << w->objectName().toStdString();
    }
    EXPECT_TRUE(quadro->rect().contains(area(chk, quadro)));
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// Enter in the payment form goes on to the amount received whatever the form.
TEST_F(VendaPista, EnterInThePaymentFormGoesToTheAmountReceivedForEveryForm)
{
    auto t = fechamentoManual(1);
    ScreenDriver d(t.get());
    for (const char* forma : {"1 - Dinheiro", "2 - Cheque à Vista", "4 - Cartão de Crédito", "5 - Nota Vinculada"}) {
        SCOPED_TRACE(forma);
        d.choose("cbo_forma_pagamento", QString::fromUtf8(forma));
        d.focus("cbo_forma_pagamento").enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor_recebido"));
    }
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// An 11-digit phone stays whole: in its box, in the coupon panel's cheque line and in the
// printer's cheque line (at most 48 columns before the employee's).
TEST_F(VendaPista, ChequeClosingKeepsAnElevenDigitPhoneWhole)
{
    auto t = fechamentoManual(1);
    ScreenDriver d(t.get());
    const QString fitaAntes = FiscalPrinterSim::tape();
    d.choose("cbo_forma_pagamento", "2 - Cheque à Vista");
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "100,00");
    d.replace("txt_numero_cheque", "123456");
    d.replace("txt_telefone", "11987654321");
    d.focus("cmd_ok2");
    ui.expectMessage("Coloque o cheque na impressora fiscal");
    const QString fone = QStringLiteral("(11) 98765-4321");
    ASSERT_EQ(t->txt_telefone->text(), fone);
    const QMargins m = t->txt_telefone->textMargins();
    EXPECT_LE(t->txt_telefone->fontMetrics().horizontalAdvance(fone),
              t->txt_telefone->contentsRect().width() - m.left() - m.right() - 4);
    const int autenticacoes = FiscalPrinterSim().authentications();
    d.click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();
    const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
    EXPECT_TRUE(fita.contains(QStringLiteral("Cheque Numero:123456  -  Telefone:11987654321"))) << fita.toStdString();
    EXPECT_EQ(FiscalPrinterSim().authentications(), autenticacoes + 1) << "the cheque is authenticated on the printer";
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// The coupon panel's cheque line of a closed coupon, from the database, keeps the phone whole
// within the coupon's 48 columns.
TEST_F(VendaPista, CouponTextChequeLineKeepsAnElevenDigitPhoneWhole)
{
    for (const char* telefone : {"1133224455", "11987654321"}) {
        SCOPED_TRACE(telefone);
        kvt::pos::TextoCupom texto;
        cMovimentoCupomFiscal l = linha(900, 1, M("100"));
        l.FormaPagamento = 2;
        l.ValorRecebido = M("100");
        l.NumeroCheque = QStringLiteral("123456");
        l.Telefone = QString::fromLatin1(telefone);
        grava(l);
        texto.MontaTextoCupom(1, 3, 900, QDate(2024, 6, 15), QStringLiteral("BE0001"));
        const QString fone = FormataTelefone(QString::fromLatin1(telefone));
        bool achada = false;
        for (const QString& linhaTexto : texto.texto().split(u'\n')) {
            if (!linhaTexto.startsWith(u"Cheque Número:")) continue;
            achada = true;
            EXPECT_TRUE(linhaTexto.trimmed().endsWith(fone)) << linhaTexto.toStdString();
            EXPECT_LE(linhaTexto.trimmed().size(), 48) << linhaTexto.toStdString();
        }
        EXPECT_TRUE(achada) << texto.texto().toStdString();
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal"));
    }
}

}  // namespace venda_pista

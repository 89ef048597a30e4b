// Card payments at the closing: the card words of the TEF client's reply, the request handed to
// the client, a refusal that leaves the sale open, the card sale booked (cash entry and card
// receivable), a reply that does not answer the request, and a transaction left pending settled
// at the next start. The closings are driven through the closing frame of the screens.

#include "pos_fixture.h"

#include "../pos_services/venda_fixture.h"
#include "devices/bematech.h"
#include "devices/tef_sim.h"
#include "fiscal/kvt_log_ecf.h"
#include "pos/fechamento_venda.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "pos/tef_venda.h"
#include "pos/telas_venda.h"
#include "records/cAliquota.h"
#include "records/cCartaoCredito.h"
#include "records/cConfiguracao.h"
#include "records/cFechamentoPendente.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cTaxaCartao.h"
#include "shell/kvt_logs.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <cstring>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::tef_sim::RespostaTef;
using kvt::test::ScreenDriver;
namespace tef_sim = kvt::devices::tef_sim;

namespace {

// --- The card words of a reply ------------------------------------------------------------

struct CasoCartao {
    const char* nome;
    QStringList linhas;
    const char* automacao;   // "card|operation" on the automation screens
    const char* manual;      // on the typed-items screen
};

TEST(TefCartaoResposta, CardWordsOfEachScreen)
{
    const CasoCartao casos[] = {
        {"visa and electron on one line", {"029-001 = VISA ELECTRON"}, "VISA|DEBITO", "VISA|DEBITO"},
        {"maestro alone", {"029-001 = MAESTRO"}, "REDECARD|DEBITO", "REDECARD|DEBITO"},
        {"mastercard alone", {"029-001 = MASTERCARD"}, "REDECARD|CREDITO", "REDECARD|CREDITO"},
        {"maestro in installments", {"029-001 = MAESTRO", "029-002 = NUMERO DE PARCELAS: 03 "}, "REDECARD|CREDITO",
         "REDECARD|CREDITO"},
        {"installments field first", {"018-000 = 03", "029-001 = VISA", "029-002 = DEBITO"}, "VISA|CREDITO", "VISA|CREDITO"},
        {"ipiranga after visa", {"029-001 = VISA", "029-002 = IPIRANGA"}, "IPIRANGA CREDITO|CREDITO",
         "IPIRANGA CREDITO|CREDITO"},
        {"losango stops without operation", {"029-001 = LOSANGO", "029-002 = CREDITO"}, "PETROBRAS CREDITO|",
         "PETROBRAS CREDITO|"},
        {"operation before losango", {"029-001 = CREDITO", "029-002 = LOSANGO"}, "PETROBRAS CREDITO|CREDITO",
         "PETROBRAS CREDITO|CREDITO"},
        {"both words before the card", {"029-001 = CREDITO OU DEBITO", "029-002 = VISA"}, "VISA|DEBITO", "VISA|DEBITO"},
        {"amex", {"029-001 = AMERICAN EXPRESS"}, "AMERICAN EXPRESS|CREDITO", "AMERICAN EXPRESS|CREDITO"},
        {"convenio", {"029-001 = CONVENIO"}, "POLICARD|CREDITO", "|"},
        {"policard before sodexo on M", {"029-001 = SODEXO POLICARD"}, "SODEXO CREDITO|CREDITO", "POLICARD|CREDITO"},
        {"discover", {"029-001 = DISCOVER"}, "CIELO DISCOVER|CREDITO", "|"},
        {"diners before credsystem on M", {"029-001 = CREDSYSTEM DINERS"}, "CREDSYSTEM CREDITO|CREDITO",
         "DINERS CREDITO|CREDITO"},
        {"getnet of the rede network", {"029-001 = GETNET REDE GETNET", "029-002 = VISA", "029-003 = CREDITO"},
         "GOOD CARD CREDITO|CREDITO", "VISA|CREDITO"},
        {"valecard plan", {"029-001 = VALECARD", "029-002 = PLANO-123"}, "VALECARD|CREDITO", "VALECARD|CREDITO"},
        {"fitcard", {"029-001 = FITCARD CORREIOS GOIAS"}, "FITCARD|CREDITO", "FITCARD|CREDITO"},
        {"alelo", {"029-001 = ALELO", "029-002 = DEBITO"}, "ALELO|DEBITO", "ALELO|DEBITO"},
        {"header fields skipped", {"005-000 = VISA CREDITO"}, "|", "|"},
    };
    for (const CasoCartao& c : casos) {
        SCOPED_TRACE(c.nome);
        for (bool manual : {false, true}) {
            const CartaoResposta r = IdentificaCartaoResposta(c.linhas, manual, false, false);
            EXPECT_EQ(r.nome + "|" + r.operacao, QString::fromLatin1(manual ? c.manual : c.automacao)) << manual;
        }
    }
    // The network in the header is read only when the installation asks for it; with the brand
    // named after the network a Redecard card becomes its brand.
    const QStringList rede{"010-000 = REDECARD", "029-001 = MAESTRO"};
    EXPECT_EQ(IdentificaCartaoResposta(rede, false, false, false).rede, "");
    EXPECT_EQ(IdentificaCartaoResposta(rede, false, true, false).rede, "REDECARD");
    EXPECT_EQ(IdentificaCartaoResposta(rede, false, true, true).nome, "MAESTRO");
    EXPECT_EQ(IdentificaCartaoResposta({"029-001 = MASTERCARD"}, true, false, true).nome, "MASTERCARD");
    EXPECT_EQ(IdentificaCartaoResposta(rede, false, false, false).linhasLidas, 2);
}

TEST(TefCartaoResposta, CardNumberMaskedToItsLastFourDigits)
{
    EXPECT_EQ(MascaraCartao("029-003 = CARTAO 4111 1111 1111 1234 VISA"), "029-003 = CARTAO **** **** **** 1234 VISA");
    EXPECT_EQ(MascaraCartao("029-003 = 5500000000000004"), "029-003 = ************0004");
    EXPECT_EQ(MascaraCartao("012-000 = 000123"), "012-000 = 000123");
}

// --- The closing by card ------------------------------------------------------------------

class TefVendaTest : public kvt::test::PosTelaTest {
protected:
    // Coupons the simulated printer closed since `contados`.
    int contados = 0;
    int fechados() { return impressora.ccf() - contados; }

    void SetUp() override
    {
        PosTelaTest::SetUp();
        tef_sim::limpa();
        gString.clear();
        kvt::test::montaPosto();
        kvt::test::montaProdutosDoCupom();
        db->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 25 WHERE [Codigo do Produto2] IN (10, 11)");
        cConfiguracao cfg;
        cfg.Empresa = 1;
        cfg.AtualizaEstoque = true;
        cfg.SolicitaSenhaCupom = true;
        cfg.ModoTef = 2;
        cfg.OpcoesSistema = QStringLiteral("NNSNN00NN00000000   ");   // TEF at the closing
        ASSERT_TRUE(cfg.Incluir());
        cartao(1, "VISA CREDITO", "3.50", 30);
        cartao(2, "VISA DEBITO", "1.50", 1);
        cartao(3, "REDECARD CREDITO", "3.00", 30);
        taxa(1, "2.00");
        taxa(3, "2.80");
        for (const char* nome : {"CARTAO VISA CREDITO", "CARTAO VISA DEBITO"}) integracao(nome);
    }
    void TearDown() override
    {
        tef_sim::limpa();
        PosTelaTest::TearDown();
    }
    static void cartao(int codigo, const char* nome, const char* taxaCartao, int dias)
    {
        cCartaoCredito c;
        c.Codigo = codigo;
        c.Nome = QString::fromLatin1(nome);
        c.TaxaAdministracao = kvt::test::M(taxaCartao);
        c.DiasVencimento = dias;
        ASSERT_TRUE(c.Incluir());
    }
    static void taxa(int codigo, const char* valor)
    {
        cTaxaCartao t;
        t.Empresa = 1;
        t.CodigoCartao = codigo;
        t.TaxaAdministracao = kvt::test::M(valor);
        ASSERT_TRUE(t.Incluir());
    }
    static void integracao(const char* nome)
    {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QString::fromLatin1(nome);
        i.NumeroContaDebito = QStringLiteral("112030001");
        i.NumeroContaCredito = QStringLiteral("111010001");
        i.CodigoLancamentoPadrao = 14;
        ASSERT_TRUE(i.Incluir());
    }
    static void aprova(QStringList campos, bool pendente = false)
    {
        RespostaTef r;
        r.operacao = QStringLiteral("Pagamento");
        r.campos = std::move(campos);
        r.pendente = pendente;
        tef_sim::programa(r);
    }
    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }
    static QString resposta() { return kvt::paths::toLocal(tef_sim::kArquivoResposta); }
    static QStringList copiasTtf()
    {
        return QDir(kvt::paths::toLocal(QStringLiteral("C:\\VB5\\KVT\\DATA\\"))).entryList({"TTF_*.LOG"}, QDir::Files);
    }
    // The sale screens' ECF log and the fiscal module's.
    static QString logCupom()
    {
        QString texto;
        for (const QString& a : {ArquivoLogCupom(), ::fiscal::NomeArquivoLogEcf(kvt::clock::today())}) {
            QFile f(kvt::paths::toLocal(a));
            if (f.open(QIODevice::ReadOnly)) texto += kvt::codec::fromWindows1252(f.readAll());
        }
        return texto;
    }

    // The fiscal-coupon automation screen over the simulated printer.
    std::unique_ptr<movimento_cupom_fiscal_auto> abre()
    {
        auto t = std::make_unique<movimento_cupom_fiscal_auto>();
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        return t;
    }
    void identifica(ScreenDriver& d)
    {
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
    }
    // One oil of 25,00; the first sale of the test opens the operator's cash.
    void vende(ScreenDriver& d, bool caixa)
    {
        d.focus("txt_cliente");
        d.focus("txt_produto").typeHere("10");
        d.focus("txt_quantidade").typeHere("1");
        if (caixa) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_valor_total");
    }
    void pagaComCartao(ScreenDriver& d)
    {
        d.click("cmd_encerra_cupom");
        d.choose("cbo_forma_pagamento", "4 - Cartão de Crédito");
        d.focus("txt_valor_recebido");
        d.click("cmd_ok2");
    }
    static void sai(ScreenDriver& d, kvt::test::ScriptedUi& ui)
    {
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
};

// Each reply booked as its card: the cash entry under "CARTAO " + card and the card receivable
// with the fee of the company (or the card's, after the warning), the NSU without its zeros, the
// due date of a TEFVARNETO reply; an NSU beyond 32 bits keeps the cash entry only; a card the
// register does not hold is audited and its reply copied.
TEST_F(TefVendaTest, CardSaleBookedForEachReply)
{
    struct Caso {
        const char* nome;
        QStringList campos;
        const char* aviso;        // expected message ("" none)
        int cartao;               // 0: no receivable
        int caixa;                // card cash entries
        const char* taxa;
        QDate vencimento;
        const char* nsu;
        const char* autorizacao;
    };
    const QDate hoje(2024, 6, 15);
    const Caso casos[] = {
        {"visa credit", {"010-000 = CIELO", "012-000 = 000123", "013-000 = 654321", "VISA", "CREDITO A VISTA"}, "", 1, 1,
         "2.00", hoje.addDays(30), "123", "654321"},
        {"electron without a company fee", {"012-000 = 77", "013-000 = AB12", "VISA ELECTRON"},
         "Taxa de Adm de Cartão de crédito não cadastrada.", 2, 1, "1.50", hoje.addDays(1), "77", ""},
        {"tefvarneto due date", {"010-000 = TEFVARNETO", "019-000 = 20/07/2024", "VISA", "CREDITO"}, "", 1, 1, "2.00",
         QDate(2024, 7, 20), "", ""},
        {"nsu beyond 32 bits", {"012-000 = 9999999999", "013-000 = 1", "VISA", "CREDITO"}, "", 0, 1, "", {}, "", ""},
        {"card not in the register", {"012-000 = 5", "AMEX"}, "", 0, 0, "", {}, "", ""},
    };
    bool primeiro = true;
    int transacao = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db->ExecutaSQL("DELETE FROM MovimentoCaixaPista");
        db->ExecutaSQL("DELETE FROM Movimento_Cartao_Credito");
        db->ExecutaSQL("DELETE FROM Movimento_Lubrificante");
        db->ExecutaSQL("DELETE FROM Auditoria");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        aprova(c.campos);
        auto t = abre();
        ScreenDriver d(t.get());
        identifica(d);
        vende(d, primeiro);
        primeiro = false;
        if (*c.aviso) ui.expectMessage(QString::fromUtf8(c.aviso));
        pagaComCartao(d);
        EXPECT_EQ(fechados(), 1);
        contados = impressora.ccf();
        EXPECT_FALSE(t->motor().cupom.aberto());
        EXPECT_GT(gIdentificacaoTef, transacao);   // a fresh number for every request
        transacao = gIdentificacaoTef;
        const auto chamadas = tef_sim::chamadas();
        ASSERT_FALSE(chamadas.isEmpty());
        const auto& pg = chamadas.back().operacao == u"ConfirmaTransacao" ? chamadas[chamadas.size() - 2] : chamadas.back();
        EXPECT_EQ(pg.operacao, "Pagamento");
        EXPECT_EQ(pg.argumentos[5].toString(), "Outras");
        EXPECT_FALSE(pg.argumentos[6].toBool());
        EXPECT_EQ(pg.argumentos[12].toString(), QString(48, '-') + QString("Funcionario:007 JOAO BATISTA MO").leftJustified(49, ' ') +
                                                     QString(48, '-'));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 4"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2"), c.caixa);
        auto rs = db->AbreRecordset("SELECT * FROM Movimento_Cartao_Credito");
        ASSERT_EQ(rs.count(), c.cartao ? 1 : 0);
        if (c.cartao) {
            cMovimentoCartaoCredito m;
            m.carregar(rs);
            EXPECT_EQ(m.CodigoCartao, c.cartao);
            EXPECT_EQ(m.DataEmissao, hoje);
            EXPECT_EQ(m.Periodo, "1");
            EXPECT_EQ(m.NumeroLancamento, 1);
            EXPECT_EQ(m.Valor, Currency(25));
            EXPECT_EQ(m.NumeroCartao, 1);
            EXPECT_EQ(m.TaxaAdministracao, kvt::test::M(c.taxa));
            EXPECT_EQ(m.DataVencimento, c.vencimento);
            EXPECT_EQ(m.NSU, c.nsu);
            EXPECT_EQ(m.Autorizacao, c.autorizacao);
            EXPECT_EQ(m.Ilha, 1);
            EXPECT_TRUE(m.Documento.startsWith("E.C.F. "));
            EXPECT_EQ(m.NumeroMovimentoCaixa,
                      db->ExecutaEscalar("SELECT [Numero do Movimento] FROM MovimentoCaixaPista WHERE Origem = 2").toInt());
            EXPECT_FALSE(QFile::exists(resposta()));   // a reply identified is gone
        }
        if (c.caixa && !c.cartao) EXPECT_TRUE(logCupom().contains("Erro AtualizaTabelaCartaoCredito: Erro=6 - Estouro"));
        if (!c.caixa) {
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26 AND Observacao LIKE "
                            "'Cartão Não Integrado: AMERICAN EXPRESS Operação: CREDITO Valor: 25,00 Linha:%'"),
                      1);
            EXPECT_TRUE(QFile::exists(resposta()));
            EXPECT_EQ(copiasTtf().size(), 1);
        }
        // The approval is made final once the payment is written.
        EXPECT_TRUE(tef_sim::confirmadas().contains(transacao));
        sai(d, ui);
    }
}

// A refused card: the operator is told, the coupon stays open on the printer and in the
// database with no payment and nothing booked; another form closes it.
TEST_F(TefVendaTest, RefusedCardLeavesTheSaleOpen)
{
    using kvt::devices::DocState;
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, true);
    const int numero = t->motor().cupom.numero;
    const auto estado = impressora.state();
    const QString fita = kvt::devices::FiscalPrinterSim::tape();
    RespostaTef r;
    r.aprovada = false;
    tef_sim::programa(r);
    ui.expectMessage("Selecione outra forma de pagamento!");
    pagaComCartao(d);
    EXPECT_EQ(ui.messages().back().title, "Forma de Pagamento Temporariamente Não Aceita!");
    EXPECT_EQ(fechados(), 0);
    EXPECT_EQ(impressora.state(), estado);
    EXPECT_EQ(kvt::devices::FiscalPrinterSim::tape(), fita);
    EXPECT_TRUE(t->motor().cupom.aberto());
    EXPECT_EQ(t->motor().cupom.numero, numero);
    EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] <> 0"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), 0);
    EXPECT_TRUE(logCupom().contains(QStringLiteral(" TEF: N.Cupom=%1 - Retorno lRespostaTEF=Falso").arg(numero)));
    const int recusada = gIdentificacaoTef;

    // The printer refuses the closing of an approved card: the card is undone at once.
    impressora.setFault(kvt::devices::Fault::OutOfPaper);
    ui.expectMessage("A impressora fiscal não fechou o cupom.");
    d.click("cmd_ok2");
    impressora.setFault(kvt::devices::Fault::None);
    EXPECT_GT(gIdentificacaoTef, recusada);
    EXPECT_TRUE(tef_sim::desfeitas().contains(gIdentificacaoTef));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), 0);

    d.choose("cbo_forma_pagamento", "1 - Dinheiro");
    d.focus("txt_valor_recebido");
    d.click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 1"), 1);
    sai(d, ui);
}

// A reply that does not answer this request (another transaction's, or one without its trailer)
// identifies no card: the reply stays, nothing is copied, the audit tells why.
TEST_F(TefVendaTest, LateOrForeignReplyIgnored)
{
    MotorVenda m(TipoTela::Automacao);
    FechamentoCupom f;
    m.tef.valorVenda = Currency(25);
    auto escreve = [](const QString& texto) {
        QFile a(resposta());
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(texto.toLatin1());
    };
    gIdentificacaoTef = 42;
    for (const QString& texto :
         {QStringLiteral("000-000 = CRT\r\n001-000 = 41\r\n029-001 = VISA\r\n029-002 = CREDITO\r\n999-999 = 0\r\n"),
          QStringLiteral("000-000 = CRT\r\n001-000 = 42\r\n029-001 = VISA\r\n029-002 = CREDITO\r\n")}) {
        escreve(texto);
        EXPECT_FALSE(IdentificaCartaoTef(m, f));
        EXPECT_EQ(m.tef.codigoCartao, 0);
        EXPECT_TRUE(QFile::exists(resposta()));
    }
    EXPECT_TRUE(copiasTtf().isEmpty());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26 AND Observacao LIKE "
                    "'Cartão Não Integrado: resposta TEF de outra transação%'"),
              2);
    escreve(QStringLiteral("000-000 = CRT\r\n001-000 = 42\r\n029-001 = VISA\r\n029-002 = CREDITO\r\n999-999 = 0\r\n"));
    EXPECT_TRUE(IdentificaCartaoTef(m, f));
    EXPECT_EQ(m.tef.codigoCartao, 1);

    // No reply at all: nothing audited.
    EXPECT_FALSE(IdentificaCartaoTef(m, f));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26"), 2);
}

// A confirmation lost after the sale was written: the next start confirms it. A transaction whose
// sale was never paid is undone at the next start.
TEST_F(TefVendaTest, PendingTransactionSettledAtTheNextStart)
{
    aprova({"012-000 = 11", "013-000 = 22", "VISA", "CREDITO"}, true);
    {
        auto t = abre();
        ScreenDriver d(t.get());
        identifica(d);
        vende(d, true);
        pagaComCartao(d);
        EXPECT_FALSE(t->motor().cupom.aberto());
        sai(d, ui);
    }
    const int paga = gIdentificacaoTef;
    EXPECT_TRUE(tef_sim::confirmadas().isEmpty());
    EXPECT_EQ(kvt::devices::cTef().TransacaoPendente().transacao, paga);

    {
        auto t = abre();
        ScreenDriver d(t.get());
        EXPECT_EQ(tef_sim::confirmadas(), (QList<qint32>{paga}));
        EXPECT_EQ(kvt::devices::cTef().TransacaoPendente().transacao, 0);
        // An approval for a coupon whose payment never reached the database.
        kvt::devices::cTef tef;
        int r = 0;
        tef.Pagamento(paga + 1, 9999, "25,00", "0,00", 2, "Outras", false, {}, {}, {}, {}, 2, {}, false, r);
        ASSERT_EQ(r, -1);
        t->motor().fechamentoSilencioso = true;
        d.close();
    }
    auto t = abre();
    ScreenDriver d(t.get());
    EXPECT_EQ(tef_sim::desfeitas(), (QList<qint32>{paga + 1}));
    EXPECT_TRUE(logCupom().contains(QStringLiteral("IniciaTef: Transacao pendente=%1 N.Cupom=9999 - Desfeita=Verdadeiro").arg(paga + 1)));
    t->motor().fechamentoSilencioso = true;
    d.close();

    // An approval that a cut closing of another sale screen of this workstation (ECF 4) still
    // holds: this screen's start neither undoes it nor starts the client, which would.
    kvt::devices::cTef tef;
    int r = 0;
    tef.Pagamento(paga + 2, 9998, "25,00", "0,00", 2, "Outras", false, {}, {}, {}, {}, 2, {}, false, r);
    ASSERT_EQ(r, -1);
    cFechamentoPendente marcador;
    marcador.Empresa = 1;
    marcador.CodigoEcf = 4;
    marcador.NumeroCupom = 9998;
    marcador.Data = kvt::clock::today();
    marcador.FormaPagamento = 4;
    marcador.TransacaoTef = paga + 2;
    ASSERT_TRUE(marcador.Grava());
    {
        auto outra = abre();
        ScreenDriver o(outra.get());
        EXPECT_FALSE(tef_sim::desfeitas().contains(paga + 2));
        EXPECT_EQ(kvt::devices::cTef().TransacaoPendente().transacao, paga + 2);
        outra->motor().fechamentoSilencioso = true;
        o.close();
    }

    // That closing wrote its payment on ECF 4 and was cut before the confirmation: this screen's
    // start confirms it by ECF 4's payment (this ECF has no coupon 9998) and leaves the rest of
    // the marker to ECF 4's own screen.
    cMovimentoCupomFiscal paga4 = kvt::test::linhaCupom(9998, 1, 10, "1", "25", "25");
    paga4.CodigoEcf = 4;
    paga4.Data = kvt::clock::today();
    paga4.FormaPagamento = 4;
    paga4.ValorRecebido = Currency(25);
    ASSERT_TRUE(paga4.Incluir());
    ASSERT_TRUE(marcador.AtualizaPago(1, 4));
    auto outra = abre();
    ScreenDriver o(outra.get());
    EXPECT_TRUE(tef_sim::confirmadas().contains(paga + 2));
    EXPECT_FALSE(tef_sim::desfeitas().contains(paga + 2));
    EXPECT_EQ(kvt::devices::cTef().TransacaoPendente().transacao, 0);
    ASSERT_TRUE(marcador.LocalizarCodigo(1, 4));
    EXPECT_EQ(marcador.TransacaoTef, 0);
    outra->motor().fechamentoSilencioso = true;
    o.close();
}

// The typed-items screen closes by card through its frame: the item printed, the card approved and
// booked, the coupon closed on the printer. On a QUICK printer the TEF client pays and ends the
// coupon itself and leaves its card receipt, which the screen ends.
TEST_F(TefVendaTest, TypedItemsScreenClosesByCard)
{
    integracao("CARTAO REDECARD CREDITO");
    for (const char* marca : {"BEMATECH", "QUICK"}) {
        SCOPED_TRACE(marca);
        ini("Impressora Fiscal", marca);
        for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item", "MovimentoCaixaPista",
                                   "Movimento_Cartao_Credito", "Movimento_Lubrificante"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        tef_sim::limpa();
        aprova({"012-000 = 000900", "013-000 = 777", "MASTERCARD", "CREDITO"});
        movimento_cupom_fiscal t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);
        identifica(d);
        MotorVenda& m = t.motor();
        m.cfg.ilha = 1;
        if (conta("SELECT COUNT(*) FROM AberturaCaixa") == 0) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        t.msk_data->setText(QStringLiteral("15/06/2024"));
        t.cbo_periodo->setCurrentIndex(t.cbo_periodo->findData(1));
        t.cboTipoSubEstoque->setCurrentIndex(t.cboTipoSubEstoque->findData(2));
        t.txt_cliente->setText(QStringLiteral("0"));
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_produto").typeHere("10");
        d.focus("txt_quantidade").typeHere("1");
        d.focus("txt_valor_total");
        ASSERT_TRUE(m.cupom.aberto());
        d.key("txt_produto", Qt::Key_F10);
        d.choose("cbo_forma_pagamento", "4 - Cartão de Crédito").enter();
        const QString antes = kvt::devices::FiscalPrinterSim::tape();
        d.click("cmd_ok2");
        EXPECT_FALSE(m.cupom.aberto());
        const QString fita = kvt::devices::FiscalPrinterSim::tape().mid(antes.size());
        EXPECT_TRUE(fita.contains("TOTAL R$")) << fita.toStdString();
        EXPECT_EQ(impressora.state(), kvt::devices::DocState::Idle);
        if (std::strcmp(marca, "QUICK") == 0) {
            EXPECT_EQ(fita.count("Cartao Credito"), 2) << fita.toStdString();   // the payment and the receipt's form
            EXPECT_TRUE(fita.contains("COMPROVANTE NÃO FISCAL VINCULADO")) << fita.toStdString();
        }
        auto rs = db->AbreRecordset("SELECT * FROM Movimento_Cartao_Credito");
        ASSERT_EQ(rs.count(), 1);
        cMovimentoCartaoCredito c;
        c.carregar(rs);
        EXPECT_EQ(c.CodigoCartao, 3);
        EXPECT_EQ(c.NSU, "900");
        EXPECT_EQ(c.Autorizacao, "777");
        EXPECT_EQ(c.TaxaAdministracao, kvt::test::M("2.80"));
        EXPECT_EQ(c.Ilha, 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 4"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
        EXPECT_EQ(tef_sim::confirmadas(), QList<qint32>{gIdentificacaoTef});
        EXPECT_TRUE(tef_sim::desfeitas().isEmpty());
        // M logs no TEF lines of its own.
        EXPECT_FALSE(logCupom().contains("Retorno lRespostaTEF"));
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
}

// On a QUICK printer the TEF client pays and ends the coupon and prints its card receipt as a
// linked receipt, by card and through the items form (Ticket Car Smart); the screen prints in that
// receipt the closing message the coupon's closing would have printed (CPF, name, observation),
// ends it and books the sale once, without paying the coupon again, and the card is made final.
TEST_F(TefVendaTest, QuickPrinterCouponPaidByTheCardClient)
{
    ini("Impressora Fiscal", "QUICK");
    struct Caso {
        const char* forma;
        const char* operacao;
    };
    bool caixa = true;
    for (const Caso& caso : {Caso{"4 - Cartão de Crédito", "Pagamento"}, Caso{"8 - Ticket Car Smart ", "PagamentoItens"}}) {
        SCOPED_TRACE(caso.forma);
        for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item", "MovimentoCaixaPista",
                                   "Movimento_Cartao_Credito", "Movimento_Lubrificante"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        tef_sim::limpa();
        RespostaTef r;
        r.operacao = QString::fromLatin1(caso.operacao);
        r.campos = QStringList{"012-000 = 000123", "013-000 = 654321", "VISA", "CREDITO A VISTA"};
        tef_sim::programa(r);
        auto t = abre();
        ScreenDriver d(t.get());
        identifica(d);
        vende(d, std::exchange(caixa, false));
        ASSERT_TRUE(t->motor().cupom.aberto());
        const QString antes = kvt::devices::FiscalPrinterSim::tape();
        d.click("cmd_encerra_cupom");
        d.choose("cbo_forma_pagamento", QString::fromUtf8(caso.forma));
        d.replace("txt_cpf", "111.444.777-35");
        d.replace("txt_nome_cliente", "JOSE DA SILVA");
        d.replace("txt_observacao", "ENTREGA NO BALCAO");
        d.focus("txt_valor_recebido");
        d.click("cmd_ok2");
        const QString fita = kvt::devices::FiscalPrinterSim::tape().mid(antes.size());
        EXPECT_EQ(fita.count("Cartao Credito"), 2) << fita.toStdString();   // the payment and the receipt's form
        const qsizetype recibo = fita.indexOf("COMPROVANTE NÃO FISCAL VINCULADO");
        ASSERT_GE(recibo, 0) << fita.toStdString();
        EXPECT_TRUE(fita.contains("CREDITO A VISTA"));
        for (const char* linha : {"CPF/CNPJ: 111.444.777-35", "NOME..: JOSE DA SILVA", "ENTREGA NO BALCAO"})
            EXPECT_GT(fita.indexOf(QString::fromLatin1(linha)), recibo) << linha << "\n" << fita.toStdString();
        EXPECT_EQ(impressora.state(), kvt::devices::DocState::Idle);
        EXPECT_FALSE(t->motor().cupom.aberto());
        const auto chamadas = tef_sim::chamadas();
        EXPECT_TRUE(std::any_of(chamadas.begin(), chamadas.end(),
                                [&](const tef_sim::ChamadaTef& c) { return c.operacao == QLatin1String(caso.operacao); }));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = %1")
                            .arg(QString::fromUtf8(caso.forma).left(1))),
                  1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
        EXPECT_EQ(tef_sim::confirmadas(), QList<qint32>{gIdentificacaoTef});
        EXPECT_TRUE(tef_sim::desfeitas().isEmpty());
        sai(d, ui);
    }
}

// Each company draws its own TEF numbers, one after the other.
TEST_F(TefVendaTest, TefNumbersPerCompany)
{
    cConfiguracao c;
    EXPECT_EQ(c.BuscaProximoNumeroTef(1), 1);
    EXPECT_EQ(c.BuscaProximoNumeroTef(1), 2);
    EXPECT_EQ(c.BuscaProximoNumeroTef(7), 1);
    EXPECT_EQ(c.BuscaProximoNumeroTef(7), 2);
    EXPECT_EQ(c.BuscaProximoNumeroTef(1), 3);
}

}  // namespace

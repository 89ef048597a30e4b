// Cancelling an item and a whole coupon: the printer decides first, then every posting of the sale
// goes back (ledger, stock, fuel register, product sales, notes, fuellings) and the tables read
// as they did before the sale.

#include "pos_fixture.h"

#include "../pos_services/venda_fixture.h"
#include "devices/mecaf_schalter.h"
#include "platform/clock.h"
#include "pos/cancelamento_venda.h"
#include "pos/item_venda.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cAliquota.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "shell/kvt_logs.h"
#include "pos/telas_venda.h"
#include "receivables/lancamentos_receber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cParametro.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTextEdit>

#include <QFile>
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLineEdit>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::FiscalPrinterSim;
using kvt::test::ScreenDriver;
namespace ps = kvt::pos_services;

namespace {

Currency c(const char* t) { return *Currency::parseBR(QString::fromLatin1(t)); }

class CancelamentoTest : public kvt::test::PosTelaTest {
protected:
    std::unique_ptr<MotorVenda> motor;
    std::unique_ptr<ItemVenda> item;
    bool caixaAberto_ = false;

    void SetUp() override
    {
        PosTelaTest::SetUp();
        gString.clear();
        kvt::test::montaPosto();
        // Products 10 (oil, group 2) and 20 (petrol, group 4) of the forecourt, printable.
        kvt::test::montaProdutosDoCupom();
        db->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 25 WHERE [Codigo do Produto2] IN (10, 11)");
        db->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 4.9 WHERE [Codigo do Produto2] = 20");
        cConfiguracao cfg;
        cfg.Empresa = 1;
        cfg.AtualizaEstoque = true;
        ASSERT_TRUE(cfg.Incluir());
        gAutomacao = true;
        // Two fuellings of nozzle 1 waiting to be sold, and one of another day.
        abastecimento(QTime(9, 0), "10", "49,00");
        abastecimento(QTime(9, 5), "20", "98,00");
    }
    void TearDown() override
    {
        gAutomacao = false;
        PosTelaTest::TearDown();
    }

    static void abastecimento(const QTime& hora, const char* quantidade, const char* total)
    {
        cMovimentoAbastecimento a;
        a.Empresa = 1;
        a.Bico = 1;
        a.Data = QDate(2024, 6, 15);
        a.Hora = hora;
        a.CodigoProduto = 20;
        a.Quantidade = c(quantidade);
        a.ValorUnitario = c("4,90");
        a.ValorTotal = c(total);
        ASSERT_TRUE(a.Incluir());
    }

    void abre(TipoTela tela, const char* marca = "BEMATECH")
    {
        ini("Impressora Fiscal", marca);
        item.reset();
        motor = std::make_unique<MotorVenda>(tela);
        motor->CarregaConfiguracaoEcf();
        motor->TestaCupomDemonstracao();
        motor->ImprimeProgramaFormaPagamento();
        motor->BuscaNumeroCupomEcf();
        motor->cupom.inicio = kvt::clock::now();
        motor->periodoVenda = 1;
        motor->operador.codigo = 7;
        motor->operador.nome = QStringLiteral("JOAO BATISTA MOREIRA");
        if (tela == TipoTela::Manual) motor->cfg.ilha = 1;   // the forecourt's island
        if (!caixaAberto_) {
            ASSERT_TRUE(motor->CriaAberturaCaixa(2, 1));
            caixaAberto_ = true;
        }
        item = std::make_unique<ItemVenda>(*motor);
        item->servicos = ServicosDoPrograma(*item);
        item->automacao = true;
        item->tela.dataManual = QStringLiteral("15/06/2024");
        item->tela.periodoManual = 1;
    }

    // An item as the operator types it; a fuel item comes from the fuelling of `hora`.
    void vende(int produto, const char* quantidade, const QTime& abastecimentoHora = {})
    {
        vendeEm(*motor, *item, produto, quantidade, abastecimentoHora);
    }
    void vendeEm(MotorVenda& mv, ItemVenda& it, int produto, const char* quantidade, const QTime& abastecimentoHora = {})
    {
        auto& t = it.tela;
        t.cliente = QStringLiteral("0");
        t.clienteCombo = 0;
        t.tipoSubEstoque = 2;
        t.produto = QString::number(produto);
        ASSERT_TRUE(it.ValidaProduto());
        t.quantidade = QString::fromLatin1(quantidade);
        it.SaiQuantidade();
        const bool daBomba = abastecimentoHora.isValid();
        it.doAbastecimento = daBomba;
        if (!daBomba) ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        if (mv.pol().manual)
            it.GravaItem();
        else
            it.GravaItemCupom();
        if (daBomba) {
            // The fuelling taken by the coupon, as the nozzle click marks it.
            cMovimentoAbastecimento a;
            ASSERT_TRUE(a.LocalizarCodigo(1, QDate(2024, 6, 15), abastecimentoHora, 1));
            a.Acerto = true;
            a.NumeroCupom = mv.linha().NumeroCupom;
            a.CodigoEcf = 3;
            a.TipoAcerto = QStringLiteral("CF");
            ASSERT_TRUE(a.Alterar(1, a.Data, a.Hora, 1));
        }
    }

    // The coupon closed on the printer and paid in the records: cash (with its ledger entry) or a
    // credit customer's notes.
    void fecha(int cliente = 0) { fechaEm(*motor, cliente); }
    void fechaEm(MotorVenda& mv, int cliente = 0)
    {
        MotorVenda* m = &mv;
        const int numero = m->cupom.numero;
        const QDate data = m->cupom.data;
        const Currency total = impressora.couponSubtotal();
        ASSERT_EQ(impressora.startClosing({}, {}), kvt::devices::Result::Ok);
        ASSERT_EQ(impressora.pay(impressora.paymentForms().first().name, total), kvt::devices::Result::Ok);
        ASSERT_EQ(impressora.finishClosing(QString()), kvt::devices::Result::Ok);
        cMovimentoCupomFiscal l;
        l.FormaPagamento = cliente > 0 ? 5 : 1;
        l.ValorRecebido = total;
        l.Operador = 7;
        l.CodigoCliente = cliente;
        ASSERT_TRUE(l.AlterarFormaPagamento(1, 3, numero, data));
        ps::Avisos avisos;
        if (cliente > 0) {
            ps::NotasCupom n;
            n.codigoCliente = cliente;
            n.numeroCupom = numero;
            n.dataCupom = data;
            ASSERT_GT(ps::IncluiNotaAbastecimento(m->contextoPostagens(), n, &avisos), 0);
        } else if (!m->pol().manual) {   // the typed-items screen posts no cash entry
            ps::LancamentoCaixa d;
            d.data = data;
            d.periodo = 1;
            d.tipo = QStringLiteral("DINHEIRO");
            d.valor = total;
            d.complementoCaixa = QStringLiteral("CF:") + QString::number(numero);
            ASSERT_GT(ps::IncluiMovimentoCaixa(m->contextoPostagens(), d, &avisos), 0);
        }
        EXPECT_TRUE(avisos.empty()) << avisos.front().texto.toStdString();
        m->cupom.estado = QStringLiteral("F");
    }

    QStringList linhas(const char* tabela, const char* colunas = "*")
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(colunas), QString::fromLatin1(tabela)));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int k = 0; k < rs.fieldNames().size(); ++k) campos << rs.at(r, k).toString();
            out << campos.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }
    // What a sale posts, table by table.
    QStringList postagens()
    {
        QStringList t;
        for (const char* tabela : {"MovimentoCaixaPista", "Movimento_Lubrificante", "Movimento_Nota_Abastecimento", "Estoque",
                                   "SubEstoque", "Combustivel", "Movimento_Abastecimento", "Movimento_Cartao_Credito"})
            t << QString::fromLatin1(tabela) << linhas(tabela);
        return t;
    }
    // The screen active again once a modal screen it showed has gone, as after exec().
    static void reativa(QWidget& tela)
    {
        tela.activateWindow();
        ScreenDriver::settle();
    }
    Currency quantidade(const char* sql) { return db->ExecutaEscalar(QString::fromLatin1(sql)).toCurrency(); }
    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }
    static QString logCupom()
    {
        QFile f(kvt::paths::toLocal(ArquivoLogCupom()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// A sale posted and cancelled leaves every posting table as it was before the sale: paid in cash
// (the cash entry of the closing goes too) and paid on note (notes and their entries go).
TEST_F(CancelamentoTest, CouponCancelledPutsEveryPostingBack)
{
    for (int cliente : {0, 500}) {
        SCOPED_TRACE(cliente);
        abre(TipoTela::Automacao);
        db->ExecutaSQL("UPDATE Movimento_Abastecimento SET Acerto = 0, [Numero do Cupom] = 0, [Codigo da Ecf] = 0, [Tipo de Acerto] = ''");
        const QStringList antes = postagens();
        vende(20, "10", QTime(9, 0));
        vende(10, "2");
        vende(20, "20", QTime(9, 5));
        fecha(cliente);
        const int numero = motor->cupom.numero;
        // The card sale a card payment would have booked for the coupon.
        cMovimentoCartaoCredito cartao;
        cartao.Empresa = 1;
        cartao.DataEmissao = motor->cupom.data;
        cartao.Periodo = QStringLiteral("1");
        cartao.NumeroLancamento = 1;
        cartao.CodigoCartao = 3;
        cartao.Valor = Currency(10);
        cartao.Documento = QStringLiteral("E.C.F. ") + QString::number(numero);
        cartao.CodigoEcf = 3;
        ASSERT_TRUE(cartao.Incluir());
        ASSERT_NE(postagens(), antes);
        const QString fita = FiscalPrinterSim::tape();

        EXPECT_TRUE(CancelamentoCupomFiscal(*motor));
        EXPECT_EQ(postagens(), antes);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = %1"
                                       " AND [Cupom Cancelado] = 0").arg(numero)), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE [Numero do Cupom] = %1"
                                       " AND Cancelado = 0").arg(numero)), 0);
        EXPECT_GT(FiscalPrinterSim::tape().size(), fita.size());
        EXPECT_GE(conta("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE 'Cancelado o ECF:%'"), 3);

        // A second time: refused, nothing sent to the printer.
        const QString depois = FiscalPrinterSim::tape();
        ui.expectMessage("Este cupom já encontra-se cancelado.");
        EXPECT_FALSE(CancelamentoCupomFiscal(*motor));
        EXPECT_EQ(FiscalPrinterSim::tape(), depois);
        motor->NovoCupom();
    }
}

// Entries, card sale and notes written before the tills kept their ECF on them (ECF 0): the
// cancellation takes them back as its coupon's own when no other till sold a coupon of that
// number that day; when one did, they could be that till's, and stay.
TEST_F(CancelamentoTest, EntriesWithoutEcfAreTakenBackOnlyWhenNoOtherTillHadTheCoupon)
{
    struct Caso {
        int cliente;
        bool outroCaixa;
    };
    for (const Caso caso : {Caso{0, false}, Caso{500, false}, Caso{0, true}}) {
        SCOPED_TRACE(std::to_string(caso.cliente) + (caso.outroCaixa ? " with ECF 4's coupon of that number" : ""));
        abre(TipoTela::Automacao);
        db->ExecutaSQL("UPDATE Movimento_Abastecimento SET Acerto = 0, [Numero do Cupom] = 0, [Codigo da Ecf] = 0, [Tipo de Acerto] = ''");
        const QStringList antes = postagens();
        vende(10, "2");
        fecha(caso.cliente);
        const int numero = motor->cupom.numero;
        cMovimentoCartaoCredito cartao;
        cartao.Empresa = 1;
        cartao.DataEmissao = motor->cupom.data;
        cartao.Periodo = QStringLiteral("1");
        cartao.NumeroLancamento = 1;
        cartao.CodigoCartao = 3;
        cartao.Valor = Currency(10);
        cartao.Documento = QStringLiteral("E.C.F. ") + QString::number(numero);
        ASSERT_TRUE(cartao.Incluir());
        for (const char* tabela : {"MovimentoCaixaPista", "Movimento_Cartao_Credito", "Movimento_Nota_Abastecimento"})
            db->ExecutaSQL(QStringLiteral("UPDATE %1 SET [Codigo da Ecf] = 0").arg(QString::fromLatin1(tabela)));
        // ... and numbered then without the till in front.
        db->ExecutaSQL("UPDATE Movimento_Nota_Abastecimento SET [Numero da Nota] = [Numero da Nota] % 100000000");
        if (caso.outroCaixa) {
            cMovimentoCupomFiscal outro = kvt::test::linhaCupom(numero, 1, 10, "1", "25", "25");
            outro.CodigoEcf = 4;
            outro.Data = motor->cupom.data;
            ASSERT_TRUE(outro.Incluir());
        }
        ASSERT_NE(postagens(), antes);

        EXPECT_TRUE(CancelamentoCupomFiscal(*motor));
        if (caso.outroCaixa) {
            // The coupon's stock goes back; the entry and card sale without ECF stay.
            EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 8"), 1);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), 1);
        } else {
            EXPECT_EQ(postagens(), antes);
        }
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 4");
        db->ExecutaSQL("DELETE FROM Movimento_Cartao_Credito");
        db->ExecutaSQL("DELETE FROM MovimentoCaixaPista WHERE Origem <> 1");
        motor->NovoCupom();
    }
}

// A coupon paid on note whose notes the office has settled (one by one, or by the period's trade
// bill) is refused before the printer is asked, as the shop refuses its sale: the customer stays
// charged for what the settlement took, so nothing may change. Once the settlement is reversed the
// coupon cancels as any other.
TEST_F(CancelamentoTest, CouponWhoseNoteWasSettledIsRefused)
{
    namespace rc = kvt::receivables;
    PosTelaTest::integracaoCaixa(QStringLiteral("DUPLICATAS A RECEBER"));
    cParametro financeiro;
    financeiro.Empresa = 1;
    financeiro.Nome = QStringLiteral("Baixar Notas Abast. Pelo Financeiro");
    financeiro.ValorLogico = false;
    ASSERT_TRUE(financeiro.Incluir());
    for (const bool porDuplicata : {false, true}) {
        SCOPED_TRACE(porDuplicata ? "billed" : "settled");
        abre(TipoTela::Automacao);
        vende(10, "2");
        fecha(500);
        rc::Avisos avisos;
        int duplicata = 0;
        cMovimentoNotaAbastecimento nota;
        ASSERT_TRUE(nota.LocalizarPrimeiro(1));
        if (porDuplicata) {
            duplicata = rc::BaixaNotasPeriodo({500, QStringLiteral("TRANSPORTADORA RIO SUL LTDA"), QDate(2024, 6, 1),
                                               QDate(2024, 6, 30), QDate(2024, 6, 16)},
                                              false, avisos);
            ASSERT_GT(duplicata, 0);
        } else {
            cBaixaNotaAbastecimento baixa;
            ASSERT_EQ(rc::BaixaNota(rc::ChaveDe(nota), QDate(2024, 6, 16), nota.ValorTotal,
                                    QStringLiteral("TRANSPORTADORA RIO SUL LTDA"), baixa, avisos),
                      rc::Resultado::Feito);
        }
        ASSERT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 0);
        const auto tudo = [&] {
            return postagens() + linhas("Movimento_Cupom_Fiscal") + linhas("Movimento_Cupom_Fiscal_Item") +
                   linhas("Baixa_Nota_Abastecimento") + linhas("Movimento_Caixa") + linhas("Duplicata_Receber") +
                   linhas("Baixa_Duplicata_Receber");
        };
        const QStringList antes = tudo();
        const QString fita = FiscalPrinterSim::tape();

        ui.expectMessage("Existem notas desta venda já baixadas. A venda não poderá ser cancelada.");
        EXPECT_FALSE(CancelamentoCupomFiscal(*motor));
        EXPECT_EQ(tudo(), antes);
        EXPECT_EQ(FiscalPrinterSim::tape(), fita);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE 'Nota de abastecimento baixada. ECF:%'"), 1);

        // The settlement reversed: the note is open again and goes with the coupon.
        if (porDuplicata)
            ASSERT_GT(rc::ExtornaNotasPeriodo({500, QStringLiteral("TRANSPORTADORA RIO SUL LTDA"), QDate(2024, 6, 1),
                                               QDate(2024, 6, 30), QDate(2024, 6, 16)},
                                              avisos),
                      0);
        else
            ASSERT_EQ(rc::ExtornaBaixa(rc::ChaveDe(nota), avisos), rc::Resultado::Feito);
        EXPECT_TRUE(CancelamentoCupomFiscal(*motor));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"), 0);
        db->ExecutaSQL("DELETE FROM Auditoria");
        motor->NovoCupom();
    }
}

// The printer that no longer lets the coupon go decides: told with "Tempo excedido!", and not a
// row changes.
TEST_F(CancelamentoTest, RefusedByThePrinterChangesNothing)
{
    abre(TipoTela::Automacao);
    vende(10, "2");
    vende(20, "10", QTime(9, 0));
    fecha();
    // A document after the coupon: the printer can no longer cancel it.
    ASSERT_EQ(impressora.readingX(), kvt::devices::Result::Ok);
    const QStringList antes = postagens() + linhas("Movimento_Cupom_Fiscal") + linhas("Movimento_Cupom_Fiscal_Item");
    ui.expectMessage("Cancelamento do último cupom não permitido(1).\nTempo excedido!");
    EXPECT_FALSE(CancelamentoCupomFiscal(*motor));
    EXPECT_EQ(postagens() + linhas("Movimento_Cupom_Fiscal") + linhas("Movimento_Cupom_Fiscal_Item"), antes);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE 'Não permitido por tempo excedido. ECF:%'"), 1);

    // An item of a closed coupon: the same.
    ui.expectMessage("Cancelamento do último cupom não permitido(2).\nTempo excedido!");
    motor->cupom.ordem = 3;
    EXPECT_FALSE(CancelamentoCupomFiscalItem(*motor));
    EXPECT_EQ(postagens() + linhas("Movimento_Cupom_Fiscal") + linhas("Movimento_Cupom_Fiscal_Item"), antes);
}

// The item cancelled gives back its own stock and its own fuelling only; the coupon's other fuel
// item keeps its fuelling.
TEST_F(CancelamentoTest, ItemCancelGivesBackOnlyItsOwnFuellingAndStock)
{
    abre(TipoTela::Automacao);
    const Currency estoque = quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 20");
    const Currency registro = quantidade("SELECT Quantidade FROM Combustivel");
    vende(20, "10", QTime(9, 0));
    vende(10, "2");
    vende(20, "20", QTime(9, 5));
    ASSERT_EQ(motor->cupom.ordem, 4);
    EXPECT_TRUE(CancelamentoCupomFiscalItem(*motor));
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("cancelamento item 003"));
    EXPECT_EQ(quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 20"), estoque - c("10"));
    EXPECT_EQ(quantidade("SELECT Quantidade FROM Combustivel"), registro - c("10"));
    EXPECT_EQ(linhas("Movimento_Abastecimento", "Hora, Acerto"), (QStringList{"09:00:00|1", "09:05:00|0"}));
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarCodigo(1, 3, motor->cupom.numero, motor->cupom.data, 3));
    EXPECT_TRUE(l.ItemCancelado);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE Cancelado = 1"), 1);
    EXPECT_GE(conta("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE 'Cancelado o ítem de ECF:%'"), 1);

    // The same item again: refused before the printer is asked.
    const QString fita = FiscalPrinterSim::tape();
    ui.expectMessage("Este ítem de cupom já encontra-se cancelado.");
    EXPECT_FALSE(CancelamentoCupomFiscalItem(*motor, 3));
    EXPECT_EQ(FiscalPrinterSim::tape(), fita);
}

// A shop sale brought into the coupon leaves its origin on the line being written; the till's own
// item typed next is the till's sale, not the shop's, and takes its stock.
TEST_F(CancelamentoTest, AnItemTypedAfterAShopSaleBroughtInIsTheTills)
{
    abre(TipoTela::Manual);
    const Currency estoque = quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10");
    motor->linha().OrigemVenda = QStringLiteral("CON01");
    vende(10, "1");
    EXPECT_EQ(linhas("Movimento_Cupom_Fiscal", "[Codigo do Produto], COALESCE([Origem da Venda], '')"), (QStringList{"10|"}));
    EXPECT_EQ(quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque - c("1"));
    impressora.cancelCoupon();
}

// Each brand's printer cancels the item on its tape and the records follow; a Schalter printer
// has no item cancellation.
TEST_F(CancelamentoTest, ItemCancelOnEachBrand)
{
    struct Caso {
        TipoTela tela;
        const char* marca;
    };
    for (const Caso& k : {Caso{TipoTela::Automacao, "BEMATECH"}, Caso{TipoTela::Automacao, "DARUMA"},
                          Caso{TipoTela::Automacao, "QUICK"}, Caso{TipoTela::Manual, "BEMATECH"},
                          Caso{TipoTela::Manual, "ELGIN"}, Caso{TipoTela::Manual, "QUICK"}}) {
        SCOPED_TRACE(std::string(k.marca) + " " + std::to_string(int(k.tela)));
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal_Item");
        abre(k.tela, k.marca);
        const Currency estoque = quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10");
        for (int i = 0; i < 2; ++i) {
            vende(10, "1");
        }
        const QString antes = FiscalPrinterSim::tape();
        const int ordem = motor->cupom.ordem - 1;
        ASSERT_EQ(ordem, 2);
        EXPECT_TRUE(CancelamentoCupomFiscalItem(*motor, ordem));
        EXPECT_TRUE(FiscalPrinterSim::tape().mid(antes.size()).contains("cancelamento item 002"))
            << FiscalPrinterSim::tape().mid(antes.size()).toStdString();
        EXPECT_EQ(quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque - c("1"));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Item Cancelado] = 1"), 1);
        impressora.cancelCoupon();
    }

    db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
    abre(TipoTela::Manual, "SCHALTER");
    motor->ecf.online = true;
    grava(linha(motor->cupom.numero, 1, c("25")));
    motor->cupom.data = QDate(2024, 6, 15);
    ui.expectMessage("Recurso inexistente para esta impressora");
    EXPECT_FALSE(CancelamentoCupomFiscalItem(*motor, 1));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Item Cancelado] = 1"), 0);
}

// After the printer cancelled, a reversal that fails is told, audited and logged; the others are
// still made and kept.
TEST_F(CancelamentoTest, FailedReversalIsToldAndTheRestKept)
{
    abre(TipoTela::Automacao);
    vende(10, "2");
    vende(20, "10", QTime(9, 0));
    fecha();
    // The product sale of the oil is gone: its reversal cannot be made.
    db->ExecutaSQL("DELETE FROM Movimento_Lubrificante");
    const Currency estoque = quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10");
    ui.expectMessage("Não foi possível localizar venda de produtos.");
    EXPECT_TRUE(CancelamentoCupomFiscal(*motor));
    EXPECT_EQ(quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque + c("2"));
    EXPECT_EQ(linhas("Movimento_Abastecimento", "Hora, Acerto"), (QStringList{"09:00:00|0", "09:05:00|0"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE 'Não localizou venda de produto:%'"), 1);
    EXPECT_TRUE(logCupom().contains("SubtraiVendaProduto"));
    // The oils entry kept stands for the product sale taken away above: it goes too, for the books.
    db->ExecutaSQL("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'LUBRI|%'");
}

// The typed-items screen: F8 opens the item list, the item marked "X" is cancelled on the printer
// and in the records; F12, once the coupon is closed, asks and cancels the coupon, and the operator
// identifies again.
TEST_F(CancelamentoTest, TypedItemsScreenKeysCancelAnItemAndTheCoupon)
{
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    ASSERT_TRUE(t.frmDados->isEnabled());
    MotorVenda& m = t.motor();
    m.cfg.ilha = 1;
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    for (const char* q : {"1", "2"}) {
        // The coupon header as the screen shows it for the coupon in progress.
        t.msk_data->setText(QStringLiteral("15/06/2024"));
        t.cbo_periodo->setCurrentIndex(t.cbo_periodo->findData(1));
        t.cboTipoSubEstoque->setCurrentIndex(t.cboTipoSubEstoque->findData(2));
        t.txt_cliente->setText(QStringLiteral("0"));
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_produto").typeHere("10");
        d.focus("txt_quantidade").typeHere(q);
        d.focus("txt_valor_total");
    }
    const Currency estoque = quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10");
    ASSERT_EQ(m.cupom.ordem, 3);

    ui.expectModal("CancelamentoItemCupom", [](QDialog* dialogo) {
        ScreenDriver dd(dialogo);
        auto* g = dd.get<QTableWidget>("fgd_composicao_caixa");
        g->setCurrentCell(1, 6);
        dd.focus("fgd_composicao_caixa").typeHere("X").enter();
        dd.click("cmd_ok");
    });
    d.key("txt_produto", Qt::Key_F8);
    reativa(t);
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("cancelamento item 002"));
    EXPECT_EQ(quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque + c("2"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Item Cancelado] = 1 AND Ordem = 2"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE 'Inicio. ECF:% Ordem:2'"), 1);

    fechaEm(m);
    ui.expectMessage("Deseja cancelar o último cupom fiscal?", kvt::ui::vbYes);
    d.key("txt_produto", Qt::Key_F12);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"), 0);
    EXPECT_EQ(quantidade("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque + c("3"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista"), 0);
    EXPECT_TRUE(t.frm_ponto->isVisible());

    // Nothing left to cancel: the printer's flags refuse before the question.
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    ASSERT_EQ(impressora.readingX(), kvt::devices::Result::Ok);
    ui.expectMessage("Cancelamento do último cupom não permitido.\nTempo excedido!");
    d.key("txt_produto", Qt::Key_F12);
    ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
    d.close();
}

// A shop sale chosen in the recent-sales list becomes the coupon's lines 1, 2, 3 on sub-stock 1,
// printed item by item; its cancelled line stays out, a line whose product is gone still comes in.
TEST_F(CancelamentoTest, ShopSaleBroughtIntoTheCoupon)
{
    auto loja = [](int ordem, int produto, const char* total, bool cancelado = false) {
        cMovimentoVendaConveniencia v;
        v.Empresa = 1;
        v.NumeroCupom = 77;
        v.Data = v.DataCupom = QDate(2024, 6, 15);
        v.Ordem = ordem;
        v.Periodo = QStringLiteral("1");
        v.CodigoProduto = produto;
        v.Quantidade = 1;
        v.ValorUnitario = v.ValorTotal = c(total);
        v.FormaPagamento = 1;
        v.Operador = 7;
        v.CodigoAliquota = 3;
        v.CodigoGrupo = 2;
        v.ItemCancelado = cancelado;
        v.OrigemVenda = QStringLiteral("CON");
        v.Ilha = 9;
        ASSERT_TRUE(v.Incluir());
    };
    loja(1, 10, "25,00");
    loja(2, 11, "8,00", true);
    loja(3, 11, "8,00");
    loja(4, 99, "3,00");   // a product since removed

    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    if (t.cbo_periodo->currentIndex() < 0) t.cbo_periodo->setCurrentIndex(t.cbo_periodo->findData(1));
    ASSERT_GE(t.cbo_periodo->currentIndex(), 0);
    ASSERT_FALSE(t.motor().cupom.aberto());

    // Nothing chosen: nothing changes.
    ui.expectModal("ConsultaUltimasVendasConveniencia", [](QDialog* dialogo) {
        ScreenDriver dd(dialogo);
        dd.click("cmd_sair");
    });
    d.focus("txt_produto").key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 0);

    ui.expectModal("ConsultaUltimasVendasConveniencia", [](QDialog* dialogo) {
        ScreenDriver dd(dialogo);
        auto* g = dd.get<QTableWidget>("MSFlexGrid");
        EXPECT_EQ(g->rowCount(), 1);
        // Leaving the count field goes to "&Ok"; the sale is picked on the grid.
        dd.focus("MSFlexGrid");
        dd.focus("MSFlexGrid").enter();
    });
    ui.expectMessage("Produto Inexistente!");
    ui.expectMessage("Aliquota Inexistente!");
    reativa(t);
    const QStringList estoques = linhas("Estoque", "[Codigo do Produto2], Quantidade") + linhas("SubEstoque");
    d.focus("txt_produto").key(Qt::Key_I, Qt::ControlModifier);
    // Each line says whose sale it is: the shop sale took its stock, the coupon takes none.
    EXPECT_EQ(linhas("Movimento_Cupom_Fiscal", "Ordem, [Codigo do Produto], [Tipo do SubEstoque], [Origem da Venda]"),
              (QStringList{"1|10|1|CON", "2|11|1|CON", "3|99|1|CON"}));
    EXPECT_EQ(linhas("Estoque", "[Codigo do Produto2], Quantidade") + linhas("SubEstoque"), estoques);
    EXPECT_EQ(quantidade("SELECT SUM([Valor Total]) FROM Movimento_Cupom_Fiscal"), c("36"));
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT [Numero do Cupom]) FROM Movimento_Cupom_Fiscal"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item"), 3);
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("OLEO MOTOR 1L"));
    EXPECT_TRUE(t.txt_cupom_fiscal->toPlainText().contains("ADITIVO RADIADOR"));
    // The shop sale itself stays as it was.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Item Cancelado] = 0"), 3);
    impressora.cancelCoupon();
    ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
    d.close();
}

}  // namespace

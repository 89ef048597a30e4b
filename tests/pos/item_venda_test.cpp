// The sale item: amounts cut or rounded as the boxes ask, scale labels, the customer price rules,
// the credit checks, the item printed on each brand and recorded, a printer or database step that
// fails mid-item, the coupon text view and the fuel voucher.

#include "pos_fixture.h"

#include "pos/item_venda.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cDuplicataReceber.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cCliente.h"
#include "records/cConfiguracao.h"
#include "records/cDescontoGrupoCliente.h"
#include "records/cLimiteCreditoCliente.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "records/cNcm.h"
#include "platform/clock.h"
#include "shell/kvt_logs.h"
#include "support/golden.h"

#include <QFile>
#include <set>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::Fault;
using kvt::devices::FiscalPrinterSim;

namespace {

Currency c(const char* t) { return *Currency::parseBR(QString::fromLatin1(t)); }

TEST(ItemAmounts, TotalsAreCutQuantitiesFromATotalRounded)
{
    struct Caso {
        const char *unitario, *quantidade, *total;
    };
    for (const Caso& k : {Caso{"3,4567", "10", "34,56"}, Caso{"2,8999", "10", "28,99"}, Caso{"1,999", "3", "5,99"},
                          Caso{"5,899", "8,476", "49,99"}, Caso{"0", "5", "0"}})
        EXPECT_EQ(TotalItem(c(k.unitario), c(k.quantidade)), c(k.total)) << k.unitario << " x " << k.quantidade;

    EXPECT_EQ(QuantidadePeloTotal(c("50"), c("5,899")), c("8,476"));
    EXPECT_EQ(QuantidadePeloTotal(c("50"), c("0")), c("0"));   // never a division by zero
    EXPECT_EQ(QuantidadePeloTotal(c("0"), c("5,899")), c("0"));
    EXPECT_TRUE(QuantidadeInteira(c("2,000")));
    EXPECT_FALSE(QuantidadeInteira(c("2,5")));

    EXPECT_EQ(LeValor("1.234,56"), c("1234,56"));
    EXPECT_EQ(LeValor(""), c("0"));
    EXPECT_FALSE(LeValor("12a").has_value());
    EXPECT_FALSE(LeValor("abc").has_value());
    // One amount in the box's form, within what a box takes.
    EXPECT_FALSE(LeValor("12,3,5").has_value());
    EXPECT_FALSE(LeValor("99999999999999999999").has_value());
}

TEST(ItemAmounts, ScaleLabelsByPriceAndByWeight)
{
    struct Caso {
        const char* etiqueta;
        ModoEtiqueta modo;
        bool completo;
        const char *chave, *valor;
    };
    for (const Caso& k : {Caso{"2012300012597", ModoEtiqueta::Preco, false, "123", "12,59"},
                          Caso{"2012300012597", ModoEtiqueta::Preco, true, "2012300", "12,59"},
                          Caso{"2012300012597", ModoEtiqueta::Peso, false, "123", "1,259"},
                          Caso{"2999912345670", ModoEtiqueta::Preco, false, "9999", "12345,67"}}) {
        const auto e = LeEtiquetaBalanca(k.etiqueta, k.modo, k.completo);
        ASSERT_TRUE(e.has_value()) << k.etiqueta;
        EXPECT_EQ(e->chave, k.chave);
        EXPECT_EQ(e->valor, c(k.valor)) << k.etiqueta;
    }
    EXPECT_FALSE(LeEtiquetaBalanca("1012300012597", ModoEtiqueta::Preco, false));   // not a scale's
    EXPECT_FALSE(LeEtiquetaBalanca("2012300012", ModoEtiqueta::Preco, false));      // too short
}

TEST(ItemPriceRules, RulesAsATable)
{
    struct Caso {
        RegraPreco regra;
        const char *unitario, *quantidade, *totalAntes;
        const char *novoUnitario, *novoTotal, *desconto, *acrescimo;
    };
    const QList<Caso> casos{
        // A fixed price wins over a value.
        {{c("5"), c("0,30"), {}, true}, "5,899", "10", "58,99", "5", "50", "8,99", "0"},
        // 4,999 × 3 % = 0,14997, kept to four decimals: 0,1500.
        {{{}, {}, c("3"), true}, "4,999", "10", "49,99", "4,849", "48,49", "1,50", "0"},
        // A surcharge by value.
        {{{}, c("0,10"), {}, false}, "4", "10", "40", "4,10", "41", "0", "1"},
        // Value and percentage both set: the value wins.
        {{{}, c("0,20"), c("10"), true}, "4", "1", "4", "3,80", "3,80", "0,20", "0"},
        // A fixed price above the list price is a surcharge.
        {{c("6"), {}, {}, true}, "5", "2", "10", "6", "12", "0", "2"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.unitario) + " " + k.novoUnitario);
        const ItemComRegra r = AplicaRegraPreco(k.regra, c(k.unitario), c(k.quantidade), c(k.totalAntes));
        EXPECT_EQ(r.unitario, c(k.novoUnitario));
        EXPECT_EQ(r.total, c(k.novoTotal));
        EXPECT_EQ(r.desconto, c(k.desconto));
        EXPECT_EQ(r.acrescimo, c(k.acrescimo));
    }
    // Per unit: positive a discount, negative a surcharge.
    EXPECT_EQ(DescontoUnitario({c("6"), {}, {}, true}, c("5")), c("-1"));
    EXPECT_EQ(DescontoUnitario({{}, c("0,10"), c("50"), true}, c("5")), c("0,10"));
    EXPECT_EQ(DescontoUnitario({{}, {}, c("3"), false}, c("4,999")), c("-0,15"));
    EXPECT_EQ(PercentualDoPreco(c("4,999"), c("3")), c("0,15"));
}

TEST(ItemTexts, ApproximateTaxesDepartmentsAndVoucher)
{
    const QString t = TextoImpostosAproximados(c("100"), c("13,45"));
    EXPECT_EQ(t, "Val.Aprox.Tributos R$ 13,45(13,45%) Fonte: IBPT ");
    EXPECT_EQ(t.size(), 48);
    EXPECT_EQ(TextoImpostosAproximados(c("0"), c("0")), "");

    struct Dep {
        const char* codigo;
        const char* aliquota;
        int grupo;
        const char* indice;
    };
    for (const Dep& d : {Dep{"FF", "0", 4, "02"}, Dep{"FF", "0", 1, "01"}, Dep{"01", "18", 1, "03"},
                         Dep{"02", "5", 1, "07"}, Dep{"03", "0", 1, ""}, Dep{"II", "0", 1, "05"}, Dep{"NN", "0", 1, "06"}})
        EXPECT_EQ(IndiceDepartamento(d.codigo, c(d.aliquota), d.grupo), d.indice) << d.codigo << " " << d.aliquota;

    const QString semCliente = TextoValeAbastecimento(123, "100,00", 0, {}, 7, "JOAO BATISTA MOREIRA", false);
    EXPECT_EQ(semCliente.size(), 200);
    EXPECT_EQ(semCliente.left(21), "VALE ABAST. N. 000123");
    EXPECT_EQ(semCliente.mid(21, 17), "   R$      100,00");
    EXPECT_EQ(semCliente.mid(38, 48), "          ____________________________          ");
    EXPECT_EQ(semCliente.mid(86, 16), "Responsável: 007");
    EXPECT_EQ(semCliente.mid(103, 20), "JOAO BATISTA MOREIRA");
    EXPECT_EQ(semCliente.right(18), "CLIENTE (RECEBIDO)");
    const QString nomeLongo(60, u'N');
    const QString comCliente = TextoValeAbastecimento(123, "50,00", 7, nomeLongo, 7, nomeLongo, true);
    EXPECT_EQ(comCliente.mid(38, 4), "007 ");
    EXPECT_EQ(comCliente.mid(42, 44), QString(40, u'N') + "    ");   // cut at its 40 columns
    EXPECT_EQ(comCliente.mid(103, 32), QString(31, u'N') + " ");
    EXPECT_EQ(comCliente.right(18), "CAIXA (EMITIDO)   ");
}

// --- A station with products, rates, stock rows and the program's own postings -----------------

class ItemTest : public kvt::test::PosTest {
protected:
    std::unique_ptr<MotorVenda> motor;
    std::unique_ptr<ItemVenda> item;
    std::set<int> caixas_;

    void SetUp() override
    {
        PosTest::SetUp();
        produto(10, "GASOLINA COMUM", 4, "LT", 1, "27101259");
        produto(20, "OLEO LUBRIFICANTE 1L", 1, "UN", 2, "27101932");
        produto(30, "AGUA MINERAL 500ML", 1, "UN", 3, "22011000", "7891234567895");
        produto(40, "VALE ABASTECIMENTO", 1, "UN", 3, "27101259");
        aliquota(1, "FF", "0");
        aliquota(2, "01", "17");
        aliquota(3, "II", "0");
        for (const char* n : {"27101259", "27101932", "22011000"}) {
            cNcm x;
            x.Tipo = 0;
            x.CodigoNcm = QString::fromLatin1(n);
            x.AliquotaAproximada = c("13,45");
            ASSERT_TRUE(x.Incluir());
        }
        estoqueProduto(10, c("5,899"), c("10000"));
        estoqueProduto(20, c("25"), c("12"));
        estoqueProduto(30, c("2,5"), c("100"));
        estoqueProduto(40, c("100"), c("0"));
        integracaoCaixa(QStringLiteral("VENDA DE LUBRIFICANTES"));
        // The gasoline's fuel register, reached through its nozzle.
        cCombustivel f;
        f.Empresa = 1;
        f.Codigo = QStringLiteral("01");
        f.Nome = QStringLiteral("GASOLINA");
        f.Quantidade = c("10000");
        ASSERT_TRUE(f.Incluir());
        cBomba b;
        b.Empresa = 1;
        b.Codigo = 1;
        b.NumeroIlha = 1;
        b.TipoCombustivel = QStringLiteral("01");
        b.NumeroTanque = 1;
        b.CodigoProduto = 10;
        ASSERT_TRUE(b.Incluir());
        cCliente cli;
        cli.Codigo = 7;
        cli.RazaoSocial = QStringLiteral("TRANSPORTADORA RIO VERDE LTDA");
        cli.CGC = QStringLiteral("12345678000195");
        cli.TipoCliente = 1;
        cli.CodigoGrupoCliente = 3;
        cli.ControlaLimite = true;
        ASSERT_TRUE(cli.Incluir());
    }

    void produto(int codigo, const char* nome, int grupo, const char* unidade, int aliquotaProduto, const char* ncm,
                 const char* barra = "")
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromUtf8(nome);
        p.CodigoGrupo = grupo;
        p.Unidade = QString::fromLatin1(unidade);
        p.CodigoAliquota = aliquotaProduto;
        p.CodigoNcm = QString::fromLatin1(ncm);
        p.CodigoBarra = QString::fromLatin1(barra);
        p.ImprimeCupomFiscal = true;
        p.TipoCombustivel = grupo == 4 ? QStringLiteral("GC") : QString();
        ASSERT_TRUE(p.Incluir());
    }
    void aliquota(int codigo, const char* fiscal, const char* taxa)
    {
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = codigo;
        a.CodigoFiscal = QString::fromLatin1(fiscal);
        a.AliquotaImposto = c(taxa);
        ASSERT_TRUE(a.Incluir());
    }

    static Currency combustivel()
    {
        cCombustivel f;
        return f.LocalizarCodigo(1, QStringLiteral("01")) ? f.Quantidade : Currency(-1);
    }
    // A bill of customer 7 still open.
    static void duplicata(int numero, const QDate& vencimento, const char* valor)
    {
        cDuplicataReceber d;
        d.Empresa = 1;
        d.NumeroDocumento = numero;
        d.CodigoCliente = 7;
        d.DataEmissao = QDate(2024, 5, 15);
        d.DataVencimento = vencimento;
        d.ValorVencimento = c(valor);
        ASSERT_TRUE(d.Incluir());
    }

    void abre(TipoTela tela, const char* marca = "BEMATECH")
    {
        ini("Impressora Fiscal", marca);
        cConfiguracao cfg;
        if (!cfg.LocalizarCodigo(1)) {
            cfg.Empresa = 1;
            cfg.AtualizaEstoque = true;
            ASSERT_TRUE(cfg.Incluir());
        }
        item.reset();
        motor = std::make_unique<MotorVenda>(tela);
        motor->CarregaConfiguracaoEcf();
        motor->TestaCupomDemonstracao();
        motor->ImprimeProgramaFormaPagamento();
        ASSERT_EQ(motor->BuscaNumeroCupomEcf(), "OK");
        motor->cupom.inicio = kvt::clock::now();
        motor->periodoVenda = 1;
        motor->operador.codigo = 7;
        motor->operador.nome = QStringLiteral("JOAO BATISTA MOREIRA");
        // One cash opening per island (the manual screen's island is its printer's).
        if (!caixas_.count(motor->pol().manual ? motor->cfg.ilha : 1)) {
            const int ilha = motor->cfg.ilha;
            if (!motor->pol().manual) motor->cfg.ilha = 1;
            ASSERT_TRUE(motor->CriaAberturaCaixa(2, 1));
            caixas_.insert(motor->cfg.ilha);
            motor->cfg.ilha = ilha;
        }
        item = std::make_unique<ItemVenda>(*motor);
        item->servicos = ServicosDoPrograma(*item);
        item->tela.dataManual = QStringLiteral("15/06/2024");
        item->tela.periodoManual = 1;
    }

    // Product, quantity and (for fuel) the total, as the operator types them.
    void digita(int produtoCodigo, const char* quantidade, const char* totalDigitado = nullptr, const char* cliente = "0")
    {
        auto& t = item->tela;
        t.cliente = QString::fromLatin1(cliente);
        t.clienteCombo = t.cliente.toInt();
        t.tipoSubEstoque = 2;
        t.produto = QString::number(produtoCodigo);
        ASSERT_TRUE(item->ValidaProduto());
        t.quantidade = QString::fromLatin1(quantidade);
        item->SaiQuantidade();
        if (totalDigitado) {
            t.valorTotal = QString::fromLatin1(totalDigitado);
            item->EnterTotal();
        }
    }
    void vende(int produtoCodigo, const char* quantidade, const char* totalDigitado = nullptr)
    {
        digita(produtoCodigo, quantidade, totalDigitado);
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        if (motor->pol().manual)
            item->GravaItem();
        else
            item->GravaItemCupom();
    }
    int linhas(const QString& cond = "1 = 1")
    {
        return db->AbreRecordset("SELECT COUNT(*) AS n FROM Movimento_Cupom_Fiscal WHERE " + cond).field("n").toInt();
    }
    int itens()
    {
        return db->AbreRecordset("SELECT COUNT(*) AS n FROM Movimento_Cupom_Fiscal_Item").field("n").toInt();
    }
    static QString logCupom()
    {
        QFile f(kvt::paths::toLocal(ArquivoLogCupom()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(ItemTest, ProductBoxChecksInOrder)
{
    abre(TipoTela::Automacao);
    auto& t = item->tela;
    struct Caso {
        const char* caixa;
        const char* mensagem;
    };
    cProduto p;
    ASSERT_TRUE(p.LocalizarCodigo(20));
    p.Inativo = true;
    ASSERT_TRUE(p.Alterar(20));
    produto(50, "PRODUTO SEM NCM", 1, "UN", 2, "");
    produto(60, "PRODUTO NCM DESCONHECIDO", 1, "UN", 2, "99999999");
    for (const Caso& k : {Caso{"99", "Produto não cadastrado."}, Caso{"50", "Está cadastrado sem NCM."},
                          Caso{"60", "Está sem NCM cadastrado."}, Caso{"20", "está inativo."},
                          Caso{"789000000000", "Codigo de Barra não cadastrado!"}}) {
        t.produto = k.caixa;
        ui.expectMessage(k.mensagem);
        EXPECT_FALSE(item->ValidaProduto()) << k.caixa;
    }
    // Stock row missing: refused after the product was found.
    db->ExecutaSQL("DELETE FROM Estoque WHERE [Codigo do Produto2] = 30");
    t.produto = "30";
    ui.expectMessage("Estoque não cadastrado.");
    EXPECT_FALSE(item->ValidaProduto());
    // 0 or empty clears without a message.
    t.produto = "0";
    EXPECT_FALSE(item->ValidaProduto());
    EXPECT_EQ(t.produtoCombo, 0);
    // A bar code: the product and the print-without-asking mark.
    db->ExecutaSQL("DELETE FROM SubEstoque WHERE [Codigo do Produto2] = 30");
    estoqueProduto(30, c("2,5"), c("100"));
    t.produto = "7891234567895";
    ASSERT_TRUE(item->ValidaProduto());
    EXPECT_EQ(t.produto, "30");
    EXPECT_TRUE(item->porCodigoBarra);
    EXPECT_EQ(t.valorUnitario, "2,5000");
}

TEST_F(ItemTest, FieldChecksRefuseTextsThatAreNoNumbersAndTheLimits)
{
    abre(TipoTela::Automacao);
    struct Caso {
        int produto;
        const char *quantidade, *total, *mensagem;
    };
    const QList<Caso> casos{{20, "abc", "25,00", "Informe a quantidade."},
                            {20, "1", "2x5", "Informe o valor total."},
                            {20, "2,5", "62,50", "Produto não será aceito com Quantidade fracionada."},
                            {20, "101", "2525,00", "Quantidade de produtos acima de 100 não será aceita."},
                            {10, "1000,001", "5899,01", "Quantidade de combustíveis acima de 1.000 não será aceita."}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.mensagem);
        digita(k.produto, "1");
        item->tela.quantidade = k.quantidade;
        item->tela.valorTotal = k.total;
        ui.expectMessage(k.mensagem);
        EXPECT_FALSE(item->ValidaCampos());
    }
    // 1000 litres itself passes; 2,5 units pass on the manual screen.
    digita(10, "1000");
    EXPECT_TRUE(item->ValidaCampos());
    abre(TipoTela::Manual);
    digita(20, "2,5");
    EXPECT_TRUE(item->ValidaCampos());
    EXPECT_EQ(item->tela.valorTotal, "62,50");
}

TEST_F(ItemTest, StockCheckAcceptsTheStockAndRefusesOneMore)
{
    cConfiguracao cfg;
    cfg.Empresa = 1;
    cfg.AtualizaEstoque = true;
    cfg.ValidaEstoque = true;
    ASSERT_TRUE(cfg.Incluir());
    abre(TipoTela::Automacao);
    digita(20, "12");
    EXPECT_TRUE(item->ValidaEstoque());
    digita(20, "13");
    ui.expectMessage("A quantidade atual no Estoque é: 12,00.");
    EXPECT_FALSE(item->ValidaEstoque());
    digita(10, "50000");   // fuel is never compared with the stock
    EXPECT_TRUE(item->ValidaEstoque());
}

TEST_F(ItemTest, CustomerRulesOfCustomerAndGroup)
{
    abre(TipoTela::Automacao);
    cDescontoGrupoCliente g;
    g.CodigoGrupoCliente = 3;
    g.CodigoProduto = 10;
    g.Valor = c("0,10");
    g.Desconto = true;
    ASSERT_TRUE(g.Incluir());
    // Only the group has a rule: applied, with two audit records.
    digita(10, "", "50,00", "7");
    ui.expectMessage("O sistema irá calcular automaticamente!");
    item->VerificaDescontoPersonalizado();
    EXPECT_EQ(item->tela.valorUnitario, "5,7990");
    EXPECT_EQ(item->tela.valorTotal, "49,15");   // 5,799 × 8,476 = 49,1523
    EXPECT_EQ(item->descontoItem, c("0,85"));
    auto rs = db->AbreRecordset("SELECT COUNT(*) AS n FROM Auditoria WHERE Operacao = 22");
    EXPECT_EQ(rs.field("n").toInt(), 2);

    // The customer's own rule wins, even one that changes nothing.
    cMovimentoDescontoPersonalizado r;
    r.CodigoCliente = 7;
    r.CodigoProduto = 10;
    r.Desconto = true;
    ASSERT_TRUE(r.Incluir());
    EXPECT_EQ(item->DescontoPersonalizado(7, 10, c("5,899")), c("0"));
    EXPECT_FALSE(BuscaRegraPreco(7, 3, 10, false)->doGrupo);
    // Without a customer nothing changes.
    digita(10, "", "50,00", "0");
    item->VerificaDescontoPersonalizado();
    EXPECT_EQ(item->tela.valorTotal, "50,00");
    EXPECT_EQ(item->descontoItem, c("0"));

    // The manual screen asks; No keeps the list price.
    abre(TipoTela::Manual);
    digita(10, "", "50,00", "7");
    ui.expectMessage("Deseja que o sistema calcule automaticamente?", kvt::ui::vbNo);
    item->VerificaDescontoPersonalizado();
    EXPECT_EQ(item->tela.valorUnitario, "5,8990");
}

// A group's rule reaches the fuelling note and its discount entry as the customer's own rule does,
// on the screen that writes the note with the item and on the closing of an automation coupon.
TEST_F(ItemTest, AGroupRuleReachesTheFuellingNoteAndItsDiscountEntry)
{
    integracaoCaixa(QStringLiteral("NOTA ABASTECIMENTO"), 21);
    integracaoCaixa(QStringLiteral("NOTA ABASTECIMENTO DESCONTO"), 22);
    cDescontoGrupoCliente g;
    g.CodigoGrupoCliente = 3;
    g.CodigoProduto = 10;
    g.Valor = c("0,10");
    g.Desconto = true;
    ASSERT_TRUE(g.Incluir());
    abre(TipoTela::Manual);
    cMovimentoCupomFiscal l;
    l.Empresa = 1;
    l.NumeroCupom = 41;
    l.Ordem = 1;
    l.DataCupom = QDate(2024, 6, 15);
    l.Data = l.DataCupom;
    l.Periodo = QStringLiteral("1");
    l.CodigoCliente = 7;
    l.CodigoProduto = 10;
    l.ValorUnitario = c("5,799");   // the customer's price on the coupon
    l.Quantidade = c("10");
    l.ValorTotal = c("57,99");
    l.Operador = 7;
    l.CodigoEcf = motor->cfg.numeroEcf;
    item->precoLista = c("5,899");
    item->totalLista = c("58,99");
    ASSERT_TRUE(item->servicos.notaAbastecimento(l));
    const auto nota =
        db->AbreRecordset("SELECT [Valor Desconto Unitario] AS d, [Valor Total] AS t FROM Movimento_Nota_Abastecimento");
    ASSERT_EQ(nota.count(), 1);
    EXPECT_EQ(nota.at(0, 0).toCurrency(), c("0,10"));
    // The note holds the pump's total: the coupon's 57,99 its entry posts and the discount beside.
    EXPECT_EQ(nota.at(0, 1).toCurrency(), c("58,99"));
    EXPECT_EQ(db->ExecutaEscalar("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE [Codigo do Lancamento Padrao] = 22")
                  .toCurrency(),
              c("1,00"));
    // Outside the group (1 is no group) the note carries no discount.
    cCliente cli;
    ASSERT_TRUE(cli.LocalizarCodigo(7));
    EXPECT_EQ(cli.GrupoDesconto(), 3);
    cli.CodigoGrupoCliente = 1;
    EXPECT_EQ(cli.GrupoDesconto(), 0);
    ASSERT_TRUE(cli.Alterar(7));
    EXPECT_EQ(item->DescontoPersonalizado(7, 10, c("5,899")), c("0"));
}

TEST_F(ItemTest, CreditRefusalsAndOverdueBills)
{
    cLimiteCreditoCliente l;
    l.CodigoCliente = 7;
    l.LimiteCredito = c("300");
    l.DiasTolerancia = 5;
    ASSERT_TRUE(l.Incluir());
    gNivelAcessoUsuario = 4;
    abre(TipoTela::Automacao);
    item->nivelRestricaoCredito = 4;
    duplicata(1, QDate(2024, 6, 10), "80");   // 5 days: the tolerance
    duplicata(2, QDate(2024, 7, 10), "70");
    cMovimentoNotaAbastecimento n;
    n.Empresa = 1;
    n.CodigoCliente = 7;
    n.DataAbastecimento = QDate(2024, 6, 14);
    n.NumeroNota = 900;
    n.CodigoProduto2 = 10;
    n.Periodo = QStringLiteral("1");
    n.ValorTotal = c("100");
    ASSERT_TRUE(n.Incluir());
    digita(20, "2", nullptr, "7");   // 50,00: exactly the limit
    EXPECT_TRUE(item->ValidaCreditoCliente());
    digita(20, "3", nullptr, "7");   // 75,00
    ui.expectMessage("Saldo de Crédito Restante: 50,00");
    EXPECT_FALSE(item->ValidaCreditoCliente());
    EXPECT_EQ(ui.messages().back().title, "Crédito Insuficiente!");
    // A manager below the restriction is not tested.
    gNivelAcessoUsuario = 3;
    EXPECT_TRUE(item->ValidaCreditoCliente());

    EXPECT_FALSE(item->VerificaDuplicataVencida());
    db->ExecutaSQL("UPDATE Duplicata_Receber SET [Data do Vencimento] = ? WHERE [Numero do Documento] = 1", {QDate(2024, 6, 9)});
    ui.expectMessage("Com 6 dias de atraso.");
    EXPECT_FALSE(item->VerificaDuplicataVencida());
}

// An item printed on each brand's simulator: the tape shows it and the database holds its line,
// its detail and one stock posting.
TEST_F(ItemTest, ItemsPrintedOnEachBrandAndRecorded)
{
    struct Caso {
        TipoTela tela;
        const char* marca;
        bool naFita;
    };
    for (const Caso& k : {Caso{TipoTela::Automacao, "BEMATECH", true}, Caso{TipoTela::Manual, "BEMATECH", true},
                          Caso{TipoTela::Automacao, "DARUMA", true}, Caso{TipoTela::Automacao, "QUICK", true},
                          Caso{TipoTela::Manual, "ELGIN", true}, Caso{TipoTela::Manual, "SCHALTER", true},
                          Caso{TipoTela::Manual, "MECAF", true}, Caso{TipoTela::Nfce, "BEMATECH", false}}) {
        SCOPED_TRACE(std::string(k.marca) + " " + std::to_string(int(k.tela)));
        const Currency estoque = quantidadeEstoque(20);
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal_Item");
        abre(k.tela, k.marca);
        const QString fitaAntes = FiscalPrinterSim::tape();
        vende(20, "2");
        const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
        EXPECT_EQ(fita.contains("OLEO LUBRIFICANTE"), k.naFita) << fita.toStdString();
        // The fixed-width item commands of these two carry the quantity, price, unit and tax.
        if (QByteArray(k.marca) == "SCHALTER" || QByteArray(k.marca) == "MECAF")
            EXPECT_TRUE(fita.contains("2,000 UN X 25,00") && fita.contains("01 50,00")) << fita.toStdString();
        EXPECT_EQ(linhas(), 1);
        EXPECT_EQ(itens(), 1);
        EXPECT_EQ(estoque - quantidadeEstoque(20), c("2"));
        cMovimentoCupomFiscal l;
        ASSERT_TRUE(l.LocalizarUltimo(1, 3));
        EXPECT_EQ(l.ValorTotal, c("50"));
        EXPECT_EQ(l.ValorUnitario, c("25"));
        EXPECT_EQ(l.FormaPagamento, 0);
        impressora.cancelCoupon();
    }
}

// Fuel sold by its total on the automation screen: the quantity follows from the total, the
// printed item carries the difference as a surcharge, the fuel register is reduced once.
TEST_F(ItemTest, FuelByTotalOnTheAutomationScreen)
{
    abre(TipoTela::Automacao);
    vende(10, "", "50,00");
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarUltimo(1, 3));
    EXPECT_EQ(l.Quantidade, c("8,476"));
    EXPECT_EQ(l.ValorTotal, c("50"));
    EXPECT_EQ(c("10000") - combustivel(), c("8,476"));
    EXPECT_EQ(c("10000") - quantidadeEstoque(10), c("8,476"));
    EXPECT_EQ(vendaProduto(10), std::pair(Currency(), Currency()));
    // 5,899 × 8,476 = 49,99 on the printer: one cent of surcharge makes it 50,00.
    EXPECT_EQ(impressora.couponSubtotal(), c("50"));
}

// The printer refuses the item: nothing is written. A database step that fails after the print is
// told and logged, and the other steps are still made, once.
TEST_F(ItemTest, PrinterOrDatabaseFailingMidItem)
{
    abre(TipoTela::Automacao);
    impressora.setFault(Fault::RefuseNextCall);
    const QString fitaAntes = FiscalPrinterSim::tape();
    digita(20, "1");
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    ui.expectMessage("Não foi possível imprimir este ítem do cupom fiscal.");
    item->GravaItemCupom();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(quantidadeEstoque(20), c("12"));

    // The stock posting fails after the print (the database refuses the sub-stock): the line and
    // detail stay, the stock is told.
    {
        kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("SubEstoque"));
        digita(20, "1");
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        ui.expectMessage("Não foi possível alterar o sub-estoque!");
        ui.expectMessage("Não foi possível baixar o estoque do produto.");
        item->GravaItemCupom();
    }
    EXPECT_EQ(quantidadeEstoque(20), c("12"));   // stock and sub-stock change together or not at all
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(itens(), 1);
    EXPECT_TRUE(logCupom().contains("ERRO: Ao baixar o estoque do cupom fiscal"));

    // The item detail of the next order already exists: refused, told and logged; the line and the
    // stock of the item are made once.
    cMovimentoCupomFiscalItem ocupado;
    ocupado.Empresa = 1;
    ocupado.CodigoEcf = 3;
    ocupado.NumeroCupom = motor->cupom.numero;
    ocupado.Data = motor->cupom.dataImpressora;
    ocupado.Ordem = motor->cupom.ordem;
    ASSERT_TRUE(ocupado.Incluir());
    digita(20, "1");
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    ui.expectMessage("Não foi possível incluir item do cupom fiscal.");
    item->GravaItemCupom();
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(quantidadeEstoque(20), c("11"));
    EXPECT_TRUE(logCupom().contains("ERRO: Ao gravar Item do Cupom Fiscal"));
    const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
    EXPECT_EQ(fita.count("OLEO LUBRIFICANTE"), 2);
}

TEST_F(ItemTest, NoToPrintRecordsNothingAndTheVoucherPrintsTwice)
{
    abre(TipoTela::Automacao);
    digita(20, "1");
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbNo);
    item->GravaItemCupom();
    EXPECT_EQ(linhas(), 0);

    const int coo = impressora.coo();
    digita(40, "1");
    item->tela.nomeProduto = "  vale abastecimento ";
    item->tela.valorTotal = "100,00";
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    item->GravaItemCupom();
    EXPECT_EQ(linhas(), 0);
    const QString fita = FiscalPrinterSim::tape();
    const QString numero = QString("VALE ABAST. N. %1").arg(coo + 1, 6, 10, QChar('0'));
    EXPECT_EQ(fita.count(numero), 2) << fita.toStdString();
}

TEST_F(ItemTest, ApproximateTaxesOfACoupon)
{
    abre(TipoTela::Automacao);
    vende(20, "4");   // 100,00
    const int numero = motor->linha().NumeroCupom;
    const QDate data = motor->linha().DataCupom;
    EXPECT_EQ(item->CalculaImpostos(numero, data), "Val.Aprox.Tributos R$ 13,45(13,45%) Fonte: IBPT ");
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET [Item Cancelado] = 1");
    EXPECT_EQ(item->CalculaImpostos(numero, data), "");
}

// The coupon text after several items, as appended per item, and as rebuilt from the lines.
TEST_F(ItemTest, CouponTextViewGolden)
{
    abre(TipoTela::Automacao);
    vende(10, "", "50,00");
    vende(20, "2");
    vende(30, "3");
    const QString appended = item->texto.texto();
    EXPECT_EQ(item->texto.totalBruto(), c("107,50"));
    EXPECT_TRUE(kvt::test::matchesGolden("texto_cupom_itens.txt", appended.toUtf8()));

    TextoCupom lido;
    lido.MontaTextoCupom(1, 3, motor->linha().NumeroCupom, motor->linha().DataCupom, "BE0001");
    EXPECT_EQ(lido.texto(), appended);

    // Cancelled, discounted and paid: the cancelled line counts 0, the change takes the discount.
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET [Item Cancelado] = 1 WHERE Ordem = 3");
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET [Valor do Desconto] = 1.5 WHERE Ordem = 1");
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET [Forma de Pagamento] = 1, [Valor Recebido] = 100");
    lido.MontaTextoCupom(1, 3, motor->linha().NumeroCupom, motor->linha().DataCupom, "BE0001");
    EXPECT_EQ(lido.totalBruto(), c("100"));
    EXPECT_TRUE(kvt::test::matchesGolden("texto_cupom_fechado.txt", lido.texto().toUtf8()));

    TextoCupom vazio;
    vazio.MontaTextoCupom(1, 3, 999, QDate(2024, 6, 15), "BE0001");
    EXPECT_EQ(vazio.texto(), "");

    // The quantity as sold, not rounded to one decimal; a cancelled coupon is said to be one.
    EXPECT_FALSE(lido.texto().contains("CUPOM CANCELADO"));
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET Quantidade = 12.25 WHERE Ordem = 2");
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET [Cupom Cancelado] = 1");
    lido.MontaTextoCupom(1, 3, motor->linha().NumeroCupom, motor->linha().DataCupom, "BE0001");
    EXPECT_TRUE(lido.texto().contains("  12,25UNx")) << lido.texto().toStdString();
    EXPECT_TRUE(lido.texto().contains("*** CUPOM CANCELADO ***")) << lido.texto().toStdString();
}

}  // namespace

// The closing of a coupon on the fiscal printer: the amount and payment texts, the closing message
// and the credit-note copies on their 48-column templates, and a coupon with items closed on each
// brand's printer in cash, cheque and note, a refused closing, the NFC-e screen's Bematech log and
// the Mecaf pauses.

#include "pos_fixture.h"

#include "devices/mecaf_schalter.h"
#include "devices/shared_printer_service.h"
#include "fiscal/kvt_ecf_compartilhada.h"
#include "platform/clock.h"
#include "pos/encerramento_ecf.h"
#include "pos/item_venda.h"
#include "pos/mensagem_encerramento.h"
#include "records/cAliquota.h"
#include "records/cCliente.h"
#include "records/cConfiguracao.h"
#include "records/cNcm.h"
#include "shell/kvt_logs.h"
#include "support/golden.h"

#include <QFile>
#include <QRegularExpression>
#include <set>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::DocState;
using kvt::devices::Fault;
using kvt::devices::FiscalPrinterSim;

namespace {

// Dereferences the parse result unchecked, so pass only well-formed Brazilian amounts: comma for
// the decimals, no currency sign.
Currency v(const char* t) { return *Currency::parseBR(QString::fromLatin1(t)); }

// --- Texts ---------------------------------------------------------------------------------------

TEST(EncerramentoTextos, AmountFormsPaymentTextsAndMecafWaits)
{
    // Three shapes of the same amount. ValorEcf14 gives cents without a separator in 14 digits, so
    // 12,50 becomes 1250 behind ten zeros. ValorEcfVirgula keeps the comma inside a total width of
    // 14, and ValorEcfDaruma is the same shape one character wider, 15. The widths include the
    // comma.
    EXPECT_EQ(ValorEcf14(v("12,50")), "00000000001250");
    EXPECT_EQ(ValorEcfVirgula(v("12,50")), "00000000012,50");
    EXPECT_EQ(ValorEcfDaruma(v("12,50")), "000000000012,50");
    EXPECT_EQ(ValorEcfVirgula(v("150")), "00000000150,00");
    EXPECT_EQ(ValorEcf14(v("150")), "00000000015000");
    // A larger value takes the place of zeros and does not widen the text: nine digits of cents
    // leave five zeros in front.
    EXPECT_EQ(ValorEcf14(v("1234567,89")), "00000123456789");

    // The same payment code can mean different things by table, so a code must not be read without
    // its table. Code 10 is TEF for BematechManualDaruma but a credit card for Quick, while
    // BematechAutomacao has TEF at 17. The Bematech and Daruma texts here are padded to 16
    // characters; the Quick and Elgin ones are not padded.
    struct Caso {
        DescricaoPagamento tabela;
        int forma;
        const char* texto;
    };
    for (const Caso& k : {Caso{DescricaoPagamento::BematechAutomacao, 16, "Cartao          "},
                          Caso{DescricaoPagamento::BematechManualDaruma, 16, "Cartao Credito  "},
                          Caso{DescricaoPagamento::BematechManualDaruma, 10, "TEF             "},
                          Caso{DescricaoPagamento::BematechAutomacao, 17, "TEF             "},
                          Caso{DescricaoPagamento::BematechManualDaruma, 3, "Ch. Pre-Datado  "},
                          Caso{DescricaoPagamento::Quick, 10, "Cartao Credito"},
                          Caso{DescricaoPagamento::Quick, 3, "Cheque"},
                          Caso{DescricaoPagamento::Elgin, 5, "Nota Vinculada"}})
        EXPECT_EQ(TextoFormaPagamento(k.tabela, k.forma), k.texto) << k.forma;

    // The code takes three digits and the name is cut at 15 characters, which makes 31 in all: 12
    // for the label, 3 for the code, a blank and the name. It therefore fits the 32 columns left
    // beside a cheque line.
    const QString e = TextoFuncionario(7, "JOAO BATISTA MOREIRA");
    EXPECT_EQ(e, "Funcionario:007 JOAO BATISTA MO");
    // For a cheque, the number and telephone fill a whole 48-column line and the employee gets the
    // other 32, 80 in all. Without a cheque the employee text stands alone, padded to the width
    // asked for.
    const QString cheque = TextoAdicionalPagamento(true, "000123", "3222-1111", e);
    EXPECT_EQ(cheque.size(), 80);
    EXPECT_EQ(cheque.left(48), QString("Cheque Numero:000123  -  Telefone:3222-1111").leftJustified(48));
    EXPECT_EQ(cheque.mid(48), e.leftJustified(32));
    EXPECT_EQ(TextoAdicionalPagamento(false, {}, {}, e, 81), e.leftJustified(81));

    // The wait grows with the message length at 7000 ms for 336 characters, that is one second for
    // each 48-column line. 100 characters give 2083,33 ms and the fraction is dropped.
    EXPECT_EQ(EsperaMensagemMecaf(336), 7000);
    EXPECT_EQ(EsperaMensagemMecaf(100), 2083);
    EXPECT_EQ(EsperaMensagemMecaf(0), 0);
}

// The message's pieces one a line between brackets, so blanks and widths show in the golden file.
QString mostra(const QString& nome, const MensagemEncerramento& m)
{
    // The prefix is kept apart from the pieces, and the request to empty the boxes gets its own
    // line, so a change in either shows in the golden file even when the printed text stays the
    // same.
    QString t = "== " + nome + "\n";
    if (!m.prefixo.isEmpty()) t += "prefixo [" + m.prefixo + "]\n";
    for (const QString& p : m.pecas) t += "[" + p + "]\n";
    if (m.limpaCpfNome) t += "(txt_cpf e txt_nome_cliente esvaziados)\n";
    return t;
}

// Base record that the composition cases copy and vary. It fills nearly every box so that each
// composition has something to leave out, and the second special message is made of blanks on
// purpose, to show that such a line adds no piece. Changing a value here changes the golden file.
DadosMensagem clienteIdentificado()
{
    DadosMensagem d;
    d.prefixo = "Val.Aprox.Tributos R$ 13,45(13,45%) Fonte: IBPT ";
    d.codigoCliente = 42;
    d.imprimeDadosCupom = true;
    d.razaoSocial = "AUTO PECAS SUL";
    d.endereco = "RUA DAS PALMEIRAS, 1200";
    d.bairro = "CENTRO";
    d.cidade = "CURITIBA";
    d.estado = "PR";
    d.inscricaoEstadual = "9012345678";
    d.cpf = "12.345.678/0001-95";
    d.nomeCliente = "AUTO PECAS SUL";
    d.observacao = "ENTREGAR NOTA NA PORTARIA";
    d.mensagemEspecial1 = "VOLTE SEMPRE!";
    d.mensagemEspecial2 = "   ";
    return d;
}

TEST(MensagemEncerramentoTest, CompositionsOfEveryBrandGolden)
{
    using C = ComposicaoMensagem;
    QString golden;
    DadosMensagem id = clienteIdentificado();
    id.placa = "ABC1234";
    // Short enough for the whole vehicle to fit one 48-column line; the split into two lines is
    // tested apart, on PecasVeiculo.
    VeiculoCupom curto{3, "GOL", 2019, "PRATA", "ABC", 1234};
    DadosMensagem comVeiculo = id;
    comVeiculo.veiculo = curto;
    DadosMensagem semVinculo = id;
    semVinculo.docVinculado = false;
    semVinculo.kilometragem = "45870";
    DadosMensagem codigo = id;
    codigo.imprimeDadosCupom = false;
    // No customer code is set, so the compositions take the branch for a buyer known only by the
    // typed CPF and name. The observation is 60 characters long to go past the 48 columns of a
    // line.
    DadosMensagem avulso;
    avulso.cpf = "123.456.789-09";
    avulso.nomeCliente = "MARIA DA SILVA";
    avulso.placa = "XYZ9876";
    avulso.kilometragem = "120000";
    avulso.observacao = QString(60, u'O');
    avulso.observacao2 = "SEGUNDA OBSERVACAO";
    DadosMensagem vazio;

    // The cases hold references to the data, not copies. vazio must stay empty until the loop
    // below has run, which is why its prefix is filled only afterwards.
    const struct {
        const char* nome;
        C composicao;
        const DadosMensagem& dados;
    } casos[] = {
        {"A identificado, placa, vinculado", C::BematechAutomacao, id},
        {"A identificado, sem vinculado", C::BematechAutomacao, semVinculo},
        {"A codigo interno", C::BematechAutomacao, codigo},
        {"A sem cliente", C::BematechAutomacao, avulso},
        {"A veiculo", C::BematechAutomacao, comVeiculo},
        {"B identificado com veiculo", C::Manual, comVeiculo},
        {"B codigo interno", C::Manual, codigo},
        {"C identificado", C::DarumaAutomacao, comVeiculo},
        {"C sem cliente", C::DarumaAutomacao, avulso},
        {"D codigo interno", C::QuickElgin, codigo},
        {"D sem cliente", C::QuickElgin, avulso},
        {"E com cliente", C::Schalter, codigo},
        {"E sem cliente", C::Schalter, avulso},
        {"F com cliente", C::Mecaf, id},
        {"F sem cliente", C::Mecaf, avulso},
        {"vazio", C::BematechAutomacao, vazio},
    };
    for (const auto& k : casos) golden += mostra(k.nome, MontaMensagemEncerramento(k.composicao, k.dados));
    EXPECT_TRUE(kvt::test::matchesGolden("mensagem_encerramento.txt", golden.toUtf8()));

    // A cash sale without customer and nothing typed: the prefix alone.
    vazio.prefixo = "PREFIXO";
    // With the same data, QuickElgin carries the prefix into its text and Schalter leaves it out,
    // so an empty closing message is a valid result there.
    EXPECT_EQ(MontaMensagemEncerramento(C::QuickElgin, vazio).texto(), "PREFIXO");
    EXPECT_EQ(MontaMensagemEncerramento(C::Schalter, vazio).texto(), "");
    // Code 42 shown by its code: six digits at column 17, the boxes emptied, no CPF or name.
    const auto m = MontaMensagemEncerramento(C::DarumaAutomacao, codigo);
    // The flag depends on the composition and not only on the customer: the same data raises it
    // for DarumaAutomacao and not for BematechAutomacao.
    EXPECT_TRUE(m.limpaCpfNome);
    EXPECT_EQ(m.pecas.first(), QString("Codigo Interno: 000042").leftJustified(48));
    EXPECT_FALSE(m.texto().contains("CPF/CNPJ"));
    EXPECT_FALSE(MontaMensagemEncerramento(C::BematechAutomacao, codigo).limpaCpfNome);
    // The plate once, then directly the 49-column CPF and IE line.
    const auto a = MontaMensagemEncerramento(C::BematechAutomacao, id);
    ASSERT_GE(a.pecas.size(), 2);
    EXPECT_EQ(a.pecas[0], "PLACA..: ABC1234  ");
    EXPECT_EQ(a.pecas[1].size(), 49);
    // The state registration starts at offset 29 of the piece: three characters of label and ten
    // digits, hence the 13 read here.
    EXPECT_EQ(a.pecas[1].mid(29, 13), "IE:9012345678");
    // Observations cut at 48; a promotional line of blanks adds nothing.
    EXPECT_TRUE(MontaMensagemEncerramento(C::QuickElgin, avulso).pecas.contains(QString(48, u'O')));
    EXPECT_EQ(MontaMensagemEncerramento(C::Manual, id).pecas.filter("VOLTE SEMPRE").size(), 1);
}

TEST(MensagemEncerramentoTest, CentringAndVehicleLines)
{
    // The results fit half of the free columns, with halves going to the even number: 11
    // characters leave 18,5 and give 18, 13 leave 17,5 and also give 18. A text of 47 leaves only
    // 0,5 and still gives 1, since columns count from 1.
    EXPECT_EQ(ColunaCentralizada(11), 18);
    EXPECT_EQ(ColunaCentralizada(13), 18);
    EXPECT_EQ(ColunaCentralizada(20), 14);
    EXPECT_EQ(ColunaCentralizada(47), 1);
    EXPECT_EQ(PecaNomeCentralizado(" AUTO PECAS  ").indexOf("AUTO"), 18);
    // A name wider than the line is cut at 48 columns and gets no blanks in front.
    EXPECT_EQ(PecaNomeCentralizado(QString(60, u'X')), QString(48, u'X'));

    const QStringList um = PecasVeiculo({1, "GOL", 2019, "PRATA", "ABC", 1234});
    ASSERT_EQ(um.size(), 1);
    // Model, colour, year and plate come to 34 characters and stay on one line.
    EXPECT_EQ(um[0], QString("VEICULO:GOL, PRATA, 2019, ABC-1234").leftJustified(48));
    // With a model of 30 letters the single line would need 61 characters. It is split so that
    // model and year, 44 characters, stay on the first line and colour and plate move to the
    // second.
    const QStringList dois = PecasVeiculo({1, QString(30, u'M'), 2019, "PRATA", "ABC", 1234});
    ASSERT_EQ(dois.size(), 2);
    EXPECT_EQ(dois[0], ("VEICULO:" + QString(30, u'M') + ", 2019").leftJustified(48));
    EXPECT_EQ(dois[1], QString("COR/PLC:PRATA, ABC-1234").leftJustified(48));
}

TEST(ViaClienteTest, CopyAndLinkedVoucherGolden)
{
    // Sample coupon view with the cases that matter: blank lines, a line wider than 48 columns,
    // and a payment line after the total that must not reach the copy.
    const QString cupom = "CUPOM FISCAL\r\n\r\n15/06/2024\r\nCupom 000123\r\n" + QString(60, u'I') +
                          "\r\n\r\nT O T A L         R$ 50,00\r\nDINHEIRO\r\n";
    const QString corpo = CorpoViaCliente(cupom);
    // The first four lines of the view are skipped, blank ones counted, and the copy ends with the
    // total line. That line's "T O T A L " is replaced by "S O M A   ", also ten characters, so
    // the amount keeps its column.
    EXPECT_EQ(corpo.size(), 3 * 48);
    EXPECT_EQ(corpo.mid(96, 10), "S O M A   ");
    // A view without a "T O T A L " line runs to its end.
    EXPECT_EQ(CorpoViaCliente("a\r\nb\r\nc\r\nd\r\nTOTAL BRUTO\r\nPAGO\r\n").size(), 2 * 48);

    const QString separador = SeparadorVia(2);
    // Four full lines without line breaks; the copy number is on the second one, which starts at
    // offset 48.
    EXPECT_EQ(separador.size(), 4 * 48);
    EXPECT_EQ(separador.mid(48, 48), "--------------- 2a Via -------------------------");

    // With type 2, a description that begins like a plate is printed as the plate and any other
    // text as the person responsible. With type 1 the description is ignored and blanks are left
    // to be filled in by hand, as the third case shows with the same text as the first.
    EXPECT_EQ(LinhaConveniado(2, "ABC 1234 FROTA"), "Placa...: ABC 1234           KM.:_____________  ");
    EXPECT_EQ(LinhaConveniado(2, "FROTA LESTE"), "Respons.: FROTA LESTE    KM.:_____________  ");
    EXPECT_EQ(LinhaConveniado(1, "ABC 1234 FROTA"), "Placa...: ______  ________   KM.:_____________  ");

    // These texts carry no line breaks and rely on the printer's 48 columns, so the golden file
    // cuts them at that width; a piece of the wrong length shows as shifted brackets from there
    // on.
    auto em48 = [](const QString& t) {
        QString r;
        for (int i = 0; i < t.size(); i += 48) r += "[" + t.mid(i, 48) + "]\n";
        return r;
    };
    QString golden = "== corpo\n" + em48(corpo);
    golden += "== assinatura sem placa\n" + em48(AssinaturaViaCliente("AUTO PECAS SUL", {}, {}, 7, "JOAO BATISTA MOREIRA"));
    golden += "== assinatura com placa\n" +
              em48(AssinaturaViaCliente("AUTO PECAS SUL", "ABC1234", "45870", 12, QString(40, u'N')));
    golden += "== comprovante vinculado\n" +
              em48(TextoComprovanteVinculado("TRANSPORTADORA RIO VERDE LTDA", 2, "ABC 1234 FROTA", 7, "JOAO BATISTA MOREIRA"));
    EXPECT_TRUE(kvt::test::matchesGolden("via_cliente.txt", golden.toUtf8()));
}

// --- A station selling on each brand -------------------------------------------------------------

class EncerramentoTest : public kvt::test::PosTest {
protected:
    // item is built on *motor, so it is declared after it and is destroyed first. Keep this order;
    // abre follows the same one when it replaces the two.
    std::unique_ptr<MotorVenda> motor;
    std::unique_ptr<ItemVenda> item;
    // Islands that already had their cash opening in this test. abre may run many times in one
    // test, and the set keeps it from opening the same island again.
    std::set<int> caixas;

    void SetUp() override
    {
        // The base fixture comes first because the records below are written through it. They tie
        // together: product 20 points to rate 2, whose fiscal code is "01", and its NCM code is
        // the one recorded further down.
        PosTest::SetUp();
        cProduto p;
        p.Codigo = 20;
        p.Nome = QStringLiteral("OLEO LUBRIFICANTE 1L");
        p.CodigoGrupo = 1;
        p.Unidade = QStringLiteral("UN");
        p.CodigoAliquota = 2;
        p.CodigoNcm = QStringLiteral("27101932");
        p.ImprimeCupomFiscal = true;
        ASSERT_TRUE(p.Incluir());
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = 2;
        a.CodigoFiscal = QStringLiteral("01");
        a.AliquotaImposto = 17;
        ASSERT_TRUE(a.Incluir());
        cNcm ncm;
        ncm.Tipo = 0;
        ncm.CodigoNcm = p.CodigoNcm;
        ASSERT_TRUE(ncm.Incluir());
        // The customer starts with its data printed on the coupon; the test of the customer shown
        // by code turns that flag off in this same record.
        cCliente c;
        c.Codigo = 42;
        c.RazaoSocial = QStringLiteral("AUTO PECAS SUL");
        c.CGC = QStringLiteral("12345678000195");
        c.TipoCliente = 1;
        c.ImprimeDadosCupom = true;
        ASSERT_TRUE(c.Incluir());
        cConfiguracao cfg;
        cfg.Empresa = 1;
        ASSERT_TRUE(cfg.Incluir());
        // The unit price of 25 is what makes the two units sold by vende come to the 50,00 that
        // fechamento takes as the purchase.
        estoqueProduto(20, Currency(25), Currency(100));
        integracaoCaixa(QStringLiteral("VENDA DE LUBRIFICANTES"));
    }
    void TearDown() override
    {
        // The shared-printer test installs a callback that holds references to its own local
        // variables. It must be removed here, or a later wait would call into objects that are
        // gone.
        DefineEsperaRetornoEcf(nullptr);
        PosTest::TearDown();
    }

    // The screen's engine loaded with the brand, its operator identified.
    void abre(TipoTela tela, const char* marca)
    {
        // The brand must be in the ini before CarregaConfiguracaoEcf reads it. The movement tables
        // are emptied because one test may open several brands in turn, and lines of the previous
        // coupon would otherwise remain.
        ini("Impressora Fiscal", marca);
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal_Item");
        // Released before the engine it was built on is replaced.
        item.reset();
        motor = std::make_unique<MotorVenda>(tela);
        motor->CarregaConfiguracaoEcf();
        motor->TestaCupomDemonstracao();
        motor->ImprimeProgramaFormaPagamento();
        motor->BuscaNumeroCupomEcf();
        motor->cupom.inicio = kvt::clock::now();
        motor->operador.codigo = 7;
        motor->operador.nome = QStringLiteral("JOAO BATISTA MOREIRA");
        // One cash opening per island (the typed-items screen's island is its printer's).
        const int ilha = motor->cfg.ilha;
        // Screens whose policy is not manual make their opening on island 1 whatever the
        // configuration says. The configured island is put back afterwards, so the sale itself
        // runs with it.
        if (!motor->pol().manual) motor->cfg.ilha = 1;
        if (caixas.insert(motor->cfg.ilha).second) {
            ASSERT_TRUE(motor->CriaAberturaCaixa(2, 1));
        }
        motor->cfg.ilha = ilha;
        item = std::make_unique<ItemVenda>(*motor);
        // Set after construction because the services are made from the item itself.
        item->servicos = ServicosDoPrograma(*item);
        item->tela.dataManual = QStringLiteral("15/06/2024");
        item->tela.periodoManual = 1;
    }
    // Two units of oil (50,00) recorded and printed as the screen does it.
    void vende(const char* cliente = "0")
    {
        // The boxes are filled in the order the operator would use: customer and product first,
        // then ValidaProduto, and only then the quantity and its leaving event. The answer to the
        // print question is queued before the recording that asks it.
        auto& t = item->tela;
        t.cliente = QString::fromLatin1(cliente);
        t.clienteCombo = t.cliente.toInt();
        t.tipoSubEstoque = 2;
        t.produto = QStringLiteral("20");
        ASSERT_TRUE(item->ValidaProduto());
        t.quantidade = QStringLiteral("2");
        item->SaiQuantidade();
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        if (motor->pol().manual)
            item->GravaItem();
        else
            item->GravaItemCupom();
    }
    // The printers the sale screens do not yet print items on: the coupon opened on the printer.
    void abreDireto(const char* marca)
    {
        motor = std::make_unique<MotorVenda>(TipoTela::Manual);
        // No ini is read on this path, so brand and online state are set straight on the engine.
        // The coupon matches the one from vende: two units at 25 under rate "01".
        motor->ecf.marca = MarcaEcfDoTexto(QString::fromLatin1(marca));
        motor->ecf.online = true;
        motor->operador.codigo = 7;
        motor->operador.nome = QStringLiteral("JOAO BATISTA MOREIRA");
        ASSERT_EQ(impressora.openCoupon({}), kvt::devices::Result::Ok);
        ASSERT_EQ(impressora.sellItem("20", "OLEO LUBRIFICANTE 1L", "01", 2, 25, {}, {}, 0, "UN"), kvt::devices::Result::Ok);
    }
    static FechamentoCupom fechamento(int forma, const char* recebido = "50,00")
    {
        // Describes a 50,00 purchase, the total of both vende and abreDireto, without discount.
        // Only a cheque, code 2, gets a number and a telephone; a test that needs another total
        // must change textoCompra as well as the received amount.
        FechamentoCupom f;
        f.formaPagamento = forma;
        f.textoFormaPagamento = QString::number(forma) + " - forma";
        f.textoRecebido = QString::fromLatin1(recebido);
        f.textoDesconto = QStringLiteral("0,00");
        f.textoCompra = QStringLiteral("50,00");
        f.numeroCheque = forma == 2 ? QStringLiteral("000123") : QString();
        f.telefone = forma == 2 ? QStringLiteral("3222-1111") : QString();
        f.observacao = QStringLiteral("OBS DO FECHAMENTO");
        return f;
    }
    static QString logCupom()
    {
        // A log that cannot be opened reads as empty, so the content checks on it fail instead of
        // passing unseen.
        QFile f(kvt::paths::toLocal(ArquivoLogCupom()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(EncerramentoTest, CouponClosedOnEachBrandInCashChequeAndNote)
{
    struct Caso {
        TipoTela tela;
        const char* marca;
        bool itensNaTela;                // items recorded through the screen's item recording
        const char *dinheiro, *cheque, *nota;   // payment line on the tape (empty: not checked)
    };
    const Caso casos[] = {
        {TipoTela::Automacao, "BEMATECH", true, "Dinheiro", "Ch. A Vista", "Nota Vinculada"},
        {TipoTela::Manual, "BEMATECH", true, "Dinheiro", "Ch. A Vista", "Nota Vinculada"},
        {TipoTela::Automacao, "DARUMA", true, "Dinheiro", "Ch. A Vista", "Nota Vinculada"},
        {TipoTela::Manual, "DARUMA", true, "Dinheiro", "Ch. A Vista", "Nota Vinculada"},
        {TipoTela::Automacao, "QUICK", true, "Dinheiro", "Cheque", "Nota Vinculada"},
        {TipoTela::Manual, "ELGIN", true, "Dinheiro", "Cheque", "Nota Vinculada"},
        {TipoTela::Manual, "SCHALTER", false, "Dinheiro", "", ""},
        {TipoTela::Manual, "MECAF", false, "Dinheiro", "", ""},
    };
    // Eight screen and brand pairs with three payment codes each, 24 closings on one simulated
    // printer. Each must end idle, since the next coupon is opened on the same device.
    for (const Caso& k : casos) {
        for (int forma : {1, 2, 5}) {
            SCOPED_TRACE(std::string(k.marca) + " tela " + std::to_string(int(k.tela)) + " forma " + std::to_string(forma));
            if (k.itensNaTela) {
                abre(k.tela, k.marca);
                vende();
            } else {
                abreDireto(k.marca);
            }
            ASSERT_NE(impressora.state(), DocState::Idle);
            // Schalter authenticates the cheque and asks for it first; the expectation has to be
            // queued before the closing runs.
            if (forma == 2 && QString(k.marca) == "SCHALTER") ui.expectMessage("Coloque o cheque para ser autenticado");
            // The tape is static and keeps growing, so its length beforehand marks where this
            // closing begins. Without the cut, text from an earlier brand could satisfy the
            // checks.
            const QString antes = FiscalPrinterSim::tape();
            EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, fechamento(forma)));
            EXPECT_EQ(impressora.state(), DocState::Idle);
            const QString fita = FiscalPrinterSim::tape().mid(antes.size());
            const char* pagamento = forma == 1 ? k.dinheiro : forma == 2 ? k.cheque : k.nota;
            // With an empty payment text the pattern still asks for some line holding 50,00 after
            // a blank, so the amount is checked for Schalter and Mecaf too.
            EXPECT_TRUE(fita.contains(QRegularExpression(QString("\\n%1[^\\n]* 50,00").arg(pagamento)))) << fita.toStdString();
            EXPECT_TRUE(fita.contains("TOTAL R$")) << fita.toStdString();
            EXPECT_TRUE(fita.contains("OBS DO FECHAMENTO")) << fita.toStdString();
            EXPECT_EQ(impressora.lastCouponPaid(), v("50"));
        }
    }
}

TEST_F(EncerramentoTest, ARefusedClosingAnswersFalseAndLeavesTheCouponOpen)
{
    for (const char* marca : {"BEMATECH", "DARUMA", "ELGIN"}) {
        SCOPED_TRACE(marca);
        abre(TipoTela::Manual, marca);
        vende();
        // Set after the sale so that it strikes the closing and not the item.
        impressora.setFault(Fault::RefuseNextCall);
        EXPECT_FALSE(ImprimeEncerramentoCupomFiscal(*motor, fechamento(1)));
        EXPECT_NE(impressora.state(), DocState::Idle);
        impressora.cancelCoupon();
    }
    // QUICK tells that the payment was refused.
    abre(TipoTela::Automacao, "QUICK");
    vende();
    impressora.setFault(Fault::Off);
    ui.expectMessage("Comando=PagaCupom");
    // The messages come from the general to the particular: the command that failed, the brand's
    // error, then the closing's own text.
    ui.expectMessage("Não foi possível executar comando na ECF Quick.");
    ui.expectMessage("Erro ao pagar cupom fiscal na Ecf Quick");
    EXPECT_FALSE(ImprimeEncerramentoCupomFiscal(*motor, fechamento(1)));
    // The fault is cleared before the state is read and before the coupon is used again.
    impressora.setFault(Fault::None);
    EXPECT_NE(impressora.state(), DocState::Idle);
    // A printer not ready is sent nothing.
    motor->ecf.online = false;
    const QString antes = FiscalPrinterSim::tape();
    EXPECT_FALSE(ImprimeEncerramentoCupomFiscal(*motor, fechamento(1)));
    EXPECT_EQ(FiscalPrinterSim::tape(), antes);
    // The coupon is still open after both failed closings; abreDireto could not open its own
    // without this.
    impressora.cancelCoupon();
    // A library that is not there: the closing's own message.
    abreDireto("MECAF");
    impressora.setFault(Fault::LibraryMissing);
    ui.expectMessage("Não foi possível imprimir o fechamento do cupom fiscal.");
    EXPECT_FALSE(ImprimeEncerramentoCupomFiscal(*motor, fechamento(1)));
}

// The automation screen's credit note: discount, then the surcharge of what was received above the
// purchase, the payment, the message, and the customer's copy with its signature block.
TEST_F(EncerramentoTest, CreditNoteOnTheAutomationScreenPrintsTheCustomerCopy)
{
    abre(TipoTela::Automacao, "BEMATECH");
    vende("42");
    // 52,00 received for a 50,00 purchase. On a credit note the 2,00 above it becomes a surcharge,
    // so the tape shows +2,00 and no change is given.
    FechamentoCupom f = fechamento(5, "52,00");
    f.codigoCliente = 42;
    f.cpf = QStringLiteral("12.345.678/0001-95");
    f.nomeCliente = QStringLiteral("AUTO PECAS SUL");
    f.placa = QStringLiteral("ABC1234");
    const QString antes = FiscalPrinterSim::tape();
    EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, f));
    const QString fita = FiscalPrinterSim::tape().mid(antes.size());
    EXPECT_TRUE(fita.contains("+2,00")) << fita.toStdString();
    EXPECT_FALSE(fita.contains("TROCO")) << fita.toStdString();
    EXPECT_TRUE(fita.contains("RELATÓRIO GERENCIAL"));
    EXPECT_TRUE(fita.contains("S O M A   ")) << fita.toStdString();
    EXPECT_TRUE(fita.contains("Recebi(emos) a(s) mercadoria(s)"));
    EXPECT_TRUE(fita.contains("Placa...: ABC1234"));
    EXPECT_EQ(impressora.state(), DocState::Idle);
    const QString log = logCupom();
    EXPECT_TRUE(log.contains("Bematech_FI_IniciaFechamentoCupom('D', '$', xString) xString=00000000000000"));
    // The start of the closing is logged twice, first 'D' with a zero discount and then 'A' with
    // the surcharge in cents, 200 for 2,00. The payment below uses the comma form and the full
    // 52,00.
    EXPECT_TRUE(log.contains("Bematech_FI_IniciaFechamentoCupom('A', '$', xString) xString=00000000000200"));
    EXPECT_TRUE(log.contains("xFormaPagamento=Nota Vinculada   - xString2=00000000052,00 - xDescricao=Funcionario:007"));
    EXPECT_TRUE(log.contains("Bematech_FI_AbreRelatorioGerencialMFD(1) - BemaRetorno=1"));
    EXPECT_TRUE(log.contains("Bematech_FI_FechaRelatorioGerencial - BemaRetorno=1"));

    // Two copies asked for and confirmed: the separator of the second copy.
    parametroInteiro("ECF: Doc.Vinculado Qtd Vias a Imprimir", 2);
    // abre is not called again: the same engine goes on to a second coupon, so its state is set by
    // hand and the number fetched anew before the next sale.
    motor->cupom.estado = QStringLiteral("F");
    motor->BuscaNumeroCupomEcf();
    cParametro pergunta;
    pergunta.Empresa = 1;
    pergunta.Nome = QStringLiteral("ECF: Pergunta Via Cliente");
    pergunta.ValorLogico = true;
    ASSERT_TRUE(pergunta.Incluir());
    vende("42");
    const QString antes2 = FiscalPrinterSim::tape();
    ui.expectMessage("Deseja imprimir a via do cliente?", kvt::ui::vbYes);
    EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, f));
    EXPECT_EQ(motor->cfg.viasDocVinculado, 2);
    const QString fita2 = FiscalPrinterSim::tape().mid(antes2.size());
    EXPECT_TRUE(fita2.contains("--------------- 2a Via -------------------------")) << fita2.toStdString();
    // One signature block for each of the two copies.
    EXPECT_EQ(fita2.count("Recebi(emos)"), 2);
}

TEST_F(EncerramentoTest, NfceScreenLogsTheBematechSequenceAndPrintsNothing)
{
    abre(TipoTela::Nfce, "BEMATECH");
    vende();
    const QString antes = FiscalPrinterSim::tape();
    FechamentoCupom f = fechamento(1, "100,00");
    // The discount of 12,50 is logged as 1250 cents, while the payment is logged as the full
    // 100,00 received.
    f.textoDesconto = QStringLiteral("12,50");
    EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, f));
    // The position was taken after the sale, so this covers the closing alone: it answers true and
    // sends nothing to the printer.
    EXPECT_EQ(FiscalPrinterSim::tape(), antes);
    const QString log = logCupom();
    EXPECT_TRUE(log.contains("Bematech_FI_IniciaFechamentoCupom('D', '$', xString) xString=00000000001250"));
    EXPECT_TRUE(log.contains("xString2=00000000100,00"));
    // The line break right after the 48 columns shows that the observation is the whole message.
    EXPECT_TRUE(log.contains("Bematech_FI_TerminaFechamentoCupom(xString) - xString=" + Linha48("OBS DO FECHAMENTO") + "\r\n"));
    for (const QString& l : log.split("\r\n"))
        if (l.contains("BemaRetorno=")) {
            // Every logged return must read as success, although no printer command is behind it
            // on this screen.
            EXPECT_TRUE(l.endsWith("BemaRetorno=1")) << l.toStdString();
        }
    EXPECT_EQ(log.count("Bematech_FI_EfetuaFormaPagamentoDescricaoForma - BemaRetorno=1"), 1);
}

TEST_F(EncerramentoTest, UnloadingDiscountSetsTheReceivedAmount)
{
    abre(TipoTela::Automacao, "BEMATECH");
    vende();
    motor->cupom.descontoDescarregamento = v("3");
    // The typed 80,00 must not survive: with an unloading discount the received amount becomes the
    // gross total less the discount, 50 - 3 = 47.
    FechamentoCupom f = fechamento(1, "80,00");
    f.textoDesconto = QStringLiteral("3,00");
    f.totalBruto = v("50");
    // The closing writes changed boxes back through this third argument; a caller that leaves it
    // out gets only the result.
    FechamentoCupom tela = f;
    EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, f, &tela));
    EXPECT_EQ(tela.textoRecebido, "47,00");
    EXPECT_EQ(tela.textoCompra, "47,00");
    EXPECT_EQ(impressora.lastCouponPaid(), v("47"));
    EXPECT_TRUE(logCupom().contains("xString2=00000000047,00"));
}

TEST_F(EncerramentoTest, CustomerShownByCodeEmptiesTheBoxes)
{
    cCliente c;
    ASSERT_TRUE(c.LocalizarCodigo(42));
    // Stored before the engine opens, so the sale and the closing both see a customer shown by
    // code.
    c.ImprimeDadosCupom = false;
    ASSERT_TRUE(c.Alterar());
    abre(TipoTela::Automacao, "QUICK");
    vende("42");
    FechamentoCupom f = fechamento(1);
    f.codigoCliente = 42;
    f.cpf = QStringLiteral("12.345.678/0001-95");
    f.nomeCliente = QStringLiteral("AUTO PECAS SUL");
    FechamentoCupom tela = f;
    const QString antes = FiscalPrinterSim::tape();
    EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, f, &tela));
    // The emptied boxes come back through tela, the counterpart of the flag the message
    // composition raises.
    EXPECT_TRUE(tela.cpf.isEmpty());
    EXPECT_TRUE(tela.nomeCliente.isEmpty());
    const QString fita = FiscalPrinterSim::tape().mid(antes.size());
    EXPECT_TRUE(fita.contains("Codigo Interno: 000042"));
    EXPECT_FALSE(fita.contains("CPF/CNPJ"));
}

TEST_F(EncerramentoTest, MecafAdjustsTheRoundingAndWaitsThroughTheClock)
{
    abreDireto("MECAF");
    // The printer holds 50,00 for the items while the screen's purchase is 49,97. The rounding
    // difference of 0,03 goes to the printer as a discount, which makes both totals agree before
    // the payment.
    FechamentoCupom f = fechamento(5, "49,97");
    f.textoCompra = QStringLiteral("49,97");
    f.diferencaArredondamento = v("0,03");
    const QDateTime inicio = kvt::clock::now();
    EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, f));
    // The observation is the only piece, one line of 48 characters, so its own wait is 1000 ms and
    // the closing takes 6500 ms on the program's clock.
    const QString msg = QString(48, u' ').replace(0, 17, "OBS DO FECHAMENTO");
    // 500 + 2000 + 3000 ms and the message's own wait.
    EXPECT_EQ(inicio.msecsTo(kvt::clock::now()), 5500 + EsperaMensagemMecaf(int(msg.size())));
    EXPECT_EQ(impressora.lastCouponPaid(), v("49,97"));
    EXPECT_EQ(impressora.discounts(), v("0,03"));
}

TEST_F(EncerramentoTest, SchalterChequeWithoutPaperForTheAuthentication)
{
    // The coupon paid, then the paper runs out while the cheque waits for its authentication.
    abreDireto("SCHALTER");
    // Pays the whole 50,00, given in cents, so the closing finds the coupon already past its
    // payment.
    ASSERT_EQ(kvt::devices::schalter::ecfPagamento(0, "01", "5000", 0), 0);
    impressora.setFault(Fault::OutOfPaper);
    ui.expectMessage("Coloque o cheque para ser autenticado");
    ui.expectMessage("Autenticação sem papel.");
    EXPECT_FALSE(ImprimeEncerramentoCupomFiscal(*motor, fechamento(2)));
    impressora.setFault(Fault::None);
    // The failed authentication does not undo the payment: the coupon stays in its closing phase,
    // neither idle nor cancelled.
    EXPECT_EQ(impressora.state(), DocState::Closing);
}

TEST_F(EncerramentoTest, SharedPrinterOnTheTypedItemsScreen)
{
    // The sharing settings and the folder must exist before abre, which loads the printer
    // configuration.
    ini("Compartilha ECF", "SIM");
    ini("ECF Instalada na Unidade", "F");
    kvt::profile::write(QStringLiteral("COMPUTADOR"), QStringLiteral("Nome"), QStringLiteral("CAIXA2"), gArquivoIni);
    kvt::paths::makeFolder(QStringLiteral("F:\\"));
    kvt::devices::SharedPrinterService servico("F:\\");
    // Stands in for the other station: each time the program waits for a reply, the waiting
    // requests are served in this same process and the clock moves one second, so the wait also
    // runs towards its limit without real time passing.
    DefineEsperaRetornoEcf([&] {
        servico.serveWaiting();
        kvt::clock::advance(1000);
    });
    abre(TipoTela::Manual, "BEMATECH");
    vende("42");
    FechamentoCupom f = fechamento(5);
    f.codigoCliente = 42;
    // Asks for the linked non-fiscal voucher, whose heading is then looked for on the tape.
    f.documentoVinculado = true;
    const QString antes = FiscalPrinterSim::tape();
    EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, f));
    const QString fita = FiscalPrinterSim::tape().mid(antes.size());
    EXPECT_TRUE(fita.contains("COMPROVANTE NÃO FISCAL VINCULADO")) << fita.toStdString();
    EXPECT_TRUE(fita.contains("Recebi(emos) a(s) mercadoria(s)")) << fita.toStdString();
    EXPECT_TRUE(fita.contains("AUTO PECAS SUL")) << fita.toStdString();
    EXPECT_EQ(impressora.state(), DocState::Idle);
}

// The printer's subtotal one cent above the purchase: ELGIN takes the cent off in a second start.
TEST_F(EncerramentoTest, ElginMakesThePrinterSubtotalThePurchase)
{
    abre(TipoTela::Manual, "ELGIN");
    vende();
    // The items come to 50,00 on the printer and the purchase is 49,99, hence the -0,01 on the
    // subtotal. The received amount equals the purchase, so no change may be printed.
    FechamentoCupom f = fechamento(1, "49,99");
    f.textoCompra = QStringLiteral("49,99");
    const QString antes = FiscalPrinterSim::tape();
    EXPECT_TRUE(ImprimeEncerramentoCupomFiscal(*motor, f));
    const QString fita = FiscalPrinterSim::tape().mid(antes.size());
    EXPECT_TRUE(fita.contains(QRegularExpression("desconto subtotal +-0,01"))) << fita.toStdString();
    EXPECT_EQ(impressora.lastCouponPaid(), v("49,99"));
    EXPECT_FALSE(fita.contains("TROCO"));
}

}  // namespace

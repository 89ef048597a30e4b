// The NFC-e request of a closed sale: the request text field by field (golden files), the request
// record and its hand-off to KvtNet, the values the format cannot carry, the sale query kept to
// the screen's printer and company, the KvtNet stand-in issuing the request, and the screen's test
// button.

#include "pos_fixture.h"

#include "devices/bematech.h"
#include "platform/paths.h"
#include "pos/pedido_nfce.h"
#include "pos/telas_venda.h"
#include "records/cAliquota.h"
#include "records/cCliente.h"
#include "records/cFechamentoPendente.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cSolicitacaoFuncaoNFe.h"
#include "records/solicitacao.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/caixas_filhos.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::test::ScreenDriver;

namespace {

// Dereferences the parse result at once, so the text must be a valid number. Fractions are written
// with a point ("20.5"), unlike the totalizer texts of Linha, which are stored as strings with a
// comma ("12345,67").
Currency M(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

const QString kPedidoKvtNet = QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini");

// One coupon line as the NFC-e screen leaves it after the closing.
struct Linha {
    int ordem;
    int produto;
    // A rate code registered per printer series in SetUp. Codes 1 to 3 belong to BE0001; a line
    // with code 4, known only to DR0002, is left out of the request.
    int aliquota;
    const char* quantidade;
    const char* unitario;
    const char* total;
    // Kept as text because the sale line stores it so. "12345,67" converts, an empty text is
    // accepted, and "ENC 123456" ends the request with a type mismatch.
    const char* telefone;   // the fuelling's closing totalizer
    const char* cheque;     // pump, nozzle and tank
    const char* desconto = "0";
};

// Each test gets a new fixture, so the sale engine, the parameters, the rates and the products
// below are rebuilt before every test body.
class PedidoNfceTest : public kvt::test::PosTelaTest {
protected:
    std::unique_ptr<MotorVenda> motor;
    // The same day as gDataDef in the base fixture. The log name ECF_15_06_2024.LOG read by the
    // tests depends on it.
    const QDate dia{2024, 6, 15};

    void SetUp() override
    {
        PosTelaTest::SetUp();
        // Replaces the "CUPOM FISCAL" value that the base SetUp writes under the same key, so it
        // has to come after that call.
        ini("Tipo de Venda", "AUTOMACAO");
        motor = std::make_unique<MotorVenda>(TipoTela::Nfce);
        // Series and number must agree with the data below: the series selects rates 1 to 3, and 3
        // is the printer number that vende uses by default.
        motor->cfg.serieEcf = QStringLiteral("BE0001");
        motor->cfg.numeroEcf = 3;
        gIdentificacaoTef = 1234567;   // wider than 16 bits
        gVersao = QStringLiteral("2.0.14");
        // The base SetUp leaves user 1 here. User 4 is one it has inserted, and the request record
        // is expected to carry this value.
        gUsuario = 4;
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet\\"));
        // The firm name differs from gNomeEmpresa by its "LTDA", so finding the longer form in
        // field 041-000 shows that the parameter was used and not the global.
        for (const auto& [nome, valor] : {std::pair{"FirmaNFCe", "POSTO KAVETRA CENTRO LTDA"},
                                          std::pair{"MunicipioNFCe", "5208707"}, std::pair{"UfNFCe", "GO"}}) {
            cParametro p;
            p.Empresa = 1;
            p.Nome = QString::fromLatin1(nome);
            p.ValorTexto = QString::fromLatin1(valor);
            ASSERT_TRUE(p.Incluir());
        }
        // The base fixture inserts company 1 without this number, so it is added by an update
        // rather than by a second insert.
        db->ExecutaSQL(QStringLiteral("UPDATE Empresas SET CGC = ? WHERE Codigo = 1"), {QStringLiteral("12345678000195")});
        aliquota(QStringLiteral("BE0001"), 1, "FF", "0");
        aliquota(QStringLiteral("BE0001"), 2, "T17", "17");
        aliquota(QStringLiteral("BE0001"), 3, "T25", "25");
        aliquota(QStringLiteral("DR0002"), 4, "T12", "12");   // another printer's rate only
        produto(1, "GASOLINA COMUM", 4, "L", 1, "27101259", "", "60", "320102001", "0600200");
        produto(2, "OLEO LUBRIFICANTE 20W50 1L", 1, "UN", 2, "27101932", "7891234567895", "00", "", "0600500");
        produto(3, "LAVAGEM SIMPLES", 2, "SRV", 3, "00000000", "", "90", "", "");
        produto(4, "ADITIVO RADIADOR", 1, "UN", 4, "38200000", "", "00", "", "");
    }

    // The fiscal code doubles as the name. ASSERT_TRUE leaves only this helper when the insert
    // fails: the failure is recorded, but SetUp goes on to its next line.
    void aliquota(const QString& serie, int codigo, const char* fiscal, const char* taxa)
    {
        cAliquota a;
        a.SerieEcf = serie;
        a.Codigo = codigo;
        a.Nome = QString::fromLatin1(fiscal);
        a.CodigoFiscal = QString::fromLatin1(fiscal);
        a.AliquotaImposto = M(taxa);
        ASSERT_TRUE(a.Incluir());
    }
    void produto(int codigo, const char* nome, int grupo, const char* unidade, int aliquota, const char* ncm,
                 const char* barra, const char* cst, const char* anp, const char* cest)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromUtf8(nome);
        p.CodigoGrupo = grupo;
        p.Unidade = QString::fromLatin1(unidade);
        p.CodigoAliquota = aliquota;
        p.CodigoNcm = QString::fromLatin1(ncm);
        p.CodigoBarra = QString::fromLatin1(barra);
        p.CstIcms = QString::fromLatin1(cst);
        p.CstPis = QStringLiteral("04");
        p.CstCofins = QStringLiteral("04");
        p.CodigoAnp = QString::fromLatin1(anp);
        p.Cest = QString::fromLatin1(cest);
        ASSERT_TRUE(p.Incluir());
    }

    // The line and its item, paid in cash at the closing.
    void vende(int numero, const Linha& x, int ecf = 3, int empresa = 1, int cliente = 0, bool cancelado = false)
    {
        // linha fills a complete row with defaults: company 1, product 10, quantity 1, "BICO 3"
        // and "ENC 123456". What a request reads is overwritten below; leaving Telefone at its
        // default would make the request fail with a type mismatch.
        cMovimentoCupomFiscal l = linha(numero, x.ordem, M(x.total), dia, ecf);
        l.Empresa = empresa;
        l.Hora = QTime(9, 58, 10);
        l.TipoMovimento = QStringLiteral("2");
        l.CodigoProduto = x.produto;
        l.CodigoAliquota = x.aliquota;
        // Product 1 is the one treated as fuel, with group 4 and type "G". Any other product is
        // recorded in group 1 with no fuel type, whatever group its own record has.
        l.CodigoGrupo = x.produto == 1 ? 4 : 1;
        l.TipoCombustivel = x.produto == 1 ? QStringLiteral("G") : QString();
        l.Quantidade = M(x.quantidade);
        l.ValorUnitario = M(x.unitario);
        l.ValorDesconto = M(x.desconto);
        l.Telefone = QString::fromLatin1(x.telefone);
        l.NumeroCheque = QString::fromLatin1(x.cheque);
        l.FormaPagamento = 1;
        l.ValorRecebido = M("1150");
        l.Operador = 7;
        l.CodigoCliente = cliente;
        // The accented letter takes part in the golden comparison, which is made on the UTF-8
        // bytes of the request text.
        l.Nome = QStringLiteral("JOSÉ DA SILVA");
        l.CPFCNPJ = QStringLiteral("12345678909");
        l.ItemCancelado = cancelado;
        ASSERT_TRUE(l.Incluir());
        // The item repeats the line's company, coupon, day, order and printer, and copies its
        // amounts from l. Both tables therefore describe the same sale; a field changed in one
        // should be changed in the other.
        cMovimentoCupomFiscalItem i;
        i.Empresa = empresa;
        i.NumeroCupom = numero;
        i.Data = dia;
        i.Ordem = x.ordem;
        i.CodigoProduto = x.produto;
        i.ValorUnitario = l.ValorUnitario;
        i.Quantidade = l.Quantidade;
        i.ValorTotal = l.ValorTotal;
        i.ValorDesconto = l.ValorDesconto;
        i.CodigoEcf = ecf;
        i.CodigoAliquota = x.aliquota;
        i.CodigoGrupo = l.CodigoGrupo;
        i.Cancelado = cancelado;
        ASSERT_TRUE(i.Incluir());
    }

    // A fuel from a fuelling and a shop item typed at the till (the item recording's placeholders).
    void vendaCombustivelELoja(int numero, int ecf = 3, int empresa = 1)
    {
        // 20.5 at 5.899 is 120.9295, rounded to 120.93. With the 25 of the next line the sale
        // comes to 145.93, the amount the recovery test pays.
        vende(numero, {1, 1, 1, "20.5", "5.899", "120.93", "12345,67", "010203"}, ecf, empresa);
        vende(numero, {2, 2, 2, "1", "25", "25", "1000,11", "010101"}, ecf, empresa);
    }

    // Counts the whole table, with no filter on company or number, so 0 means that no request was
    // written by anyone.
    int pedidos() { return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM SolicitacaoFuncaoNFe")).toInt(); }

    // A function that returns a value cannot use ASSERT_TRUE. When no request is found, the
    // failure is recorded and the caller receives a default record, so its later checks fail too.
    cSolicitacaoFuncaoNFe ultimoPedido()
    {
        cSolicitacaoFuncaoNFe r;
        EXPECT_TRUE(r.LocalizarUltimo());
        return r;
    }

    // A missing file gives an empty array, which lets the tests write "nothing was handed off" as
    // isEmpty().
    QByteArray pedidoKvtNet() const
    {
        return QFileInfo::exists(root.local(kPedidoKvtNet)) ? root.read(kPedidoKvtNet) : QByteArray();
    }
};

// A fuel and a shop item: the text byte for byte, the record's header and the call to KvtNet.
TEST_F(PedidoNfceTest, FuelAndShopItemGiveTheRequestTextRecordAndHandOff)
{
    vendaCombustivelELoja(501);
    EnviaDadosParaNFCe(*motor, 501, dia);

    const cSolicitacaoFuncaoNFe r = ultimoPedido();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("pedido_nfce/combustivel_e_loja.txt"), r.Texto.toUtf8()));
    // The request table starts empty, so the first number drawn is 1. The engine keeps it in
    // numeroNFCe and the record carries the same one.
    EXPECT_EQ(motor->numeroNFCe, 1);
    EXPECT_EQ(r.Numero, 1);
    EXPECT_EQ(r.Identificacao, 1234567);
    EXPECT_EQ(r.Funcao, QStringLiteral("NFCe 3.10"));
    EXPECT_EQ(r.Serie, QStringLiteral("01"));
    EXPECT_EQ(r.Parametro, QStringLiteral("9999999"));
    EXPECT_EQ(r.Empresa, 1);
    EXPECT_EQ(r.Usuario, 4);
    EXPECT_EQ(r.Versao, QStringLiteral("2.0.14"));
    EXPECT_EQ(r.Data, dia);
    // The sale lines were recorded at 09:58:10, so 10:00:00 shows that the request has its own
    // time and not the line's.
    EXPECT_EQ(r.Hora, QTime(10, 0, 0));
    EXPECT_EQ(r.Constante1, QStringLiteral("200??.??.??.??"));
    EXPECT_EQ(r.Constante2, kvt::records::kSolicitacaoConstante2);
    EXPECT_EQ(r.Constante3, QStringLiteral("??"));
    for (const QTime& h : {r.Hora1, r.Hora2, r.Hora3, r.Hora4, r.Hora5}) EXPECT_FALSE(h.isValid());
    EXPECT_TRUE(r.Retorno.isEmpty());

    const QByteArray kvtnet = pedidoKvtNet();
    EXPECT_TRUE(kvtnet.contains("\r\nPrograma=ProcessaNFCe\r\n"));
    // The call identifies the request by its NSU, the record's key, and not by the number drawn
    // for the sale. The line ends on both sides make this a match of the whole line.
    EXPECT_TRUE(kvtnet.contains("\r\nString de Chamada=" + QByteArray::number(r.NSU) + "|@|1|@|1|@|\r\n")) << kvtnet.constData();

    // The next sale takes the next number.
    vendaCombustivelELoja(502);
    EnviaDadosParaNFCe(*motor, 502, dia);
    EXPECT_EQ(ultimoPedido().Numero, 2);
    EXPECT_EQ(pedidos(), 2);
}

// A credit customer's address, a discount, a 25% rate, a line without totalizer and a short pump
// reference.
TEST_F(PedidoNfceTest, CustomerAndDiscountGiveTheirFields)
{
    cCliente c;
    c.Codigo = 55;
    c.Empresa = 1;
    c.RazaoSocial = QStringLiteral("TRANSPORTADORA ARAÚJO LTDA");
    c.Endereco = QStringLiteral("RUA 7, Nº 120");
    c.Bairro = QStringLiteral("SETOR OESTE");
    c.Cidade = QStringLiteral("GOIÂNIA");
    c.Estado = QStringLiteral("GO");
    c.CEP = QStringLiteral("74110010");
    c.Telefone = QStringLiteral("6232415566");
    c.InscricaoEstadual = QStringLiteral("104567890");
    c.TextoComplementar = QStringLiteral("FROTA 12 - CONTRATO 3/2024");
    ASSERT_TRUE(c.Incluir());
    // 40 at 5.899 is exactly 235.96; the 1.5 discount is stored apart and not taken off this
    // total. Printer and company are spelled out because customer 55 comes after them in the
    // argument list.
    vende(610, {1, 1, 1, "40", "5.899", "235.96", "98765,43", "020304", "1.5"}, 3, 1, 55);
    vende(610, {2, 3, 3, "1", "10", "10", "", "0102"}, 3, 1, 55);
    EnviaDadosParaNFCe(*motor, 610, dia);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("pedido_nfce/cliente_e_desconto.txt"), ultimoPedido().Texto.toUtf8()));
}

// The format has no escaping: a line end or a NUL in any value is told and nothing is written.
TEST_F(PedidoNfceTest, ControlCharactersAreRefusedBeforeAnythingIsWritten)
{
    // One bad value: where to store it and the field label the message must show. Column names
    // containing spaces carry their own brackets, since they go into the SQL as they stand.
    struct Caso {
        const char* tabela;
        const char* coluna;
        QString valor;
        const char* campo;
    };
    // The cases cover CR with LF, a lone LF, a NUL and a lone CR, spread over three tables. The
    // first shows the danger: written out unescaped, its second half would read as "999-999 = 0",
    // the line that closes a request.
    const std::vector<Caso> casos{
        {"Cliente", "Endereco", QStringLiteral("RUA 7\r\n999-999 = 0"), "Endereço do cliente (211-000)"},
        {"Movimento_Cupom_Fiscal", "Nome", QStringLiteral("JOSÉ\nDA SILVA"), "Nome (210-000)"},
        // PostgreSQL itself keeps no NUL in a text; there a lone CR.
        {"Produto", "Nome", QStringLiteral("OLEO") + (kvt::test::onPostgres() ? QChar(u'\r') : QChar(0)) + QStringLiteral("20W50"),
         "Nome do produto (811-002)"},
        {"Cliente", "[Texto Complementar]", QStringLiteral("FROTA\r12"), "Texto complementar do cliente (223-000)"},
    };
    cCliente c;
    c.Codigo = 55;
    c.Empresa = 1;
    c.RazaoSocial = QStringLiteral("TRANSPORTADORA ARAÚJO LTDA");
    ASSERT_TRUE(c.Incluir());
    // Both lines point to customer 55. Without that link the address and complementary text
    // changed below would not belong to this sale.
    vende(700, {1, 1, 1, "20.5", "5.899", "120.93", "12345,67", "010203"}, 3, 1, 55);
    vende(700, {2, 2, 2, "1", "25", "25", "1000,11", "010101"}, 3, 1, 55);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.campo);
        ASSERT_GT(db->ExecutaSQL(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                                     .arg(QLatin1String(k.tabela), QLatin1String(k.coluna),
                                          QLatin1String(QByteArray(k.tabela) == "Produto" ? "Codigo = 2" : "1 = 1")),
                                 {k.valor}),
                  0);
        // The expected message is registered before the call, since the message box is answered
        // while EnviaDadosParaNFCe is still running.
        ui.expectMessage(QStringLiteral("Não foi possível gerar NFC-e. \r\n") + QString::fromUtf8(k.campo) +
                         QStringLiteral(" contém quebra de linha ou caractere nulo"));
        EnviaDadosParaNFCe(*motor, 700, dia);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro Grave!"));
        EXPECT_EQ(ui.messages().back().style, kvt::ui::vbCritical);
        // Holds in every round because each earlier case was refused as well. A single request
        // written by mistake would fail this case and the ones after it.
        EXPECT_EQ(pedidos(), 0);
        EXPECT_TRUE(pedidoKvtNet().isEmpty());
        // Replaces the bad value with a plain one, so that the next case meets only its own and
        // the message names the right field.
        db->ExecutaSQL(QStringLiteral("UPDATE %1 SET %2 = 'X' WHERE %3")
                           .arg(QLatin1String(k.tabela), QLatin1String(k.coluna),
                                QLatin1String(QByteArray(k.tabela) == "Produto" ? "Codigo = 2" : "1 = 1")));
    }
    const QByteArray log = root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\ECF_15_06_2024.LOG"));
    EXPECT_TRUE(log.contains("[NFCE] Pedido n")) << log.constData();
    EXPECT_TRUE(log.contains("(211-000)")) << log.constData();
}

// Only the screen's printer and company, the live lines and the lines with a rate of the printer's
// series reach the request; a coupon left with none writes nothing and says nothing.
TEST_F(PedidoNfceTest, OtherPrinterCompanyAndDeadLinesNeverMixedIn)
{
    // The one line expected in the request: printer 3, company 1, not cancelled, with a rate of
    // series BE0001. The rows added below share its coupon number and day, so those two alone
    // cannot tell them apart.
    vende(800, {1, 1, 1, "20.5", "5.899", "120.93", "12345,67", "010203"});
    vendaCombustivelELoja(800, 4);      // another till, same number and day
    vendaCombustivelELoja(800, 3, 2);   // another company's printer 3
    vende(800, {2, 2, 2, "1", "25", "25", "1000,11", "010101"}, 3, 1, 0, true);   // item cancelled
    vende(800, {3, 4, 4, "1", "18", "18", "1000,11", "010101"});                  // no rate of this series
    EnviaDadosParaNFCe(*motor, 800, dia);
    const QString texto = ultimoPedido().Texto;
    // Each item opens a numbered block, 800-001, 800-002 and so on. One block and no second shows
    // that neither the cancelled line, the line without a rate nor another till's lines came
    // through.
    EXPECT_EQ(texto.count(QStringLiteral("-001 = INICIO")), 1);
    EXPECT_FALSE(texto.contains(QStringLiteral("800-002")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\n813-001 = 1\r\n")));
    // The total 120.93 is written with a decimal comma and four decimals.
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\n838-001 = 120,9300\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\n134-000 = 3\r\n")));

    // Cancels coupon 800 on every printer and company, which leaves the second call no live line.
    // The count staying at 1 shows that it wrote no request.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Cupom Cancelado] = 1 WHERE [Numero do Cupom] = 800"));
    EnviaDadosParaNFCe(*motor, 800, dia);
    EXPECT_EQ(pedidos(), 1);
}

// A totalizer that is not a number stops the hand-off with the error logged and told.
TEST_F(PedidoNfceTest, UnreadableLineValueIsLoggedAndToldAndNothingHandedOff)
{
    // Quantity, price and total are valid here, so the totalizer text is the one value that can
    // stop the request.
    vende(900, {1, 1, 1, "20.5", "5.899", "120.93", "ENC 123456", "010203"});
    ui.expectMessage(QStringLiteral("Não foi possível gerar NFC-e. \r\nTipos incompatíveis"));
    EnviaDadosParaNFCe(*motor, 900, dia);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro Grave!"));
    EXPECT_EQ(pedidos(), 0);
    EXPECT_TRUE(pedidoKvtNet().isEmpty());
    const QByteArray log = root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\ECF_15_06_2024.LOG"));
    // The searched text stops before the accented letter of "incompatíveis", so the check does not
    // depend on how the log encodes it.
    EXPECT_TRUE(log.contains("[NFCE] Erro EnviaDadosParaNFCe: Erro=13 - Tipos incompat")) << log.constData();
}

// The insert refused 30 times is told once with the library's message.
TEST_F(PedidoNfceTest, RequestRefusedThirtyTimesIsTold)
{
    cSolicitacaoFuncaoNFe r;
    // Pointing the record at a table that does not exist makes every insert attempt fail, which
    // drives GravaSolicitacaoNFe through its retries to the final message and a false result.
    r.setTabela(QStringLiteral("SolicitacaoFuncaoNFeAusente"));
    ui.expectMessage(QStringLiteral("Não foi possível incluir registro de Solicitação de Função NFe!"));
    EXPECT_FALSE(GravaSolicitacaoNFe(r, kFuncaoNFCe, kParametroNFCe, QStringLiteral("999-999 = 0\r\n"), 1));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade"));
}

// The KvtNet stand-in takes the request named in the call and marks it issued; numbers above the
// 16-bit range go through whole.
TEST_F(PedidoNfceTest, KvtNetStandInTakesAndIssuesTheRequest)
{
    const QString stub = QCoreApplication::applicationDirPath() + QStringLiteral("/../../companions/kvtnet_stub/kvtnet_stub");
    if (!QFileInfo(stub).isExecutable()) GTEST_SKIP() << "kvtnet_stub not built";
    // An earlier request numbered past 32767.
    cSolicitacaoFuncaoNFe antigo;
    // The key is given explicitly, above 32767, so the next request gets 40001. The text has an
    // opening line but no 999-999 line, which the second half of this test relies on.
    antigo.NSU = 40000;
    antigo.Empresa = 1;
    antigo.Texto = QStringLiteral("000-000 = NFCe 3.10\r\n");
    ASSERT_TRUE(antigo.Incluir());
    // Inserting an explicit key does not advance a PostgreSQL sequence. setval moves it to 40000,
    // so the next generated key is 40001, as expected below; the file database needs no such step.
    if (kvt::test::onPostgres())
        db->ExecutaSQL(QStringLiteral("SELECT setval(pg_get_serial_sequence('solicitacaofuncaonfe', 'nsu'), 40000)"));

    vendaCombustivelELoja(501);
    EnviaDadosParaNFCe(*motor, 501, dia);
    const int nsu = ultimoPedido().NSU;
    EXPECT_EQ(nsu, 40001);
    EXPECT_TRUE(pedidoKvtNet().contains("String de Chamada=40001|@|1|@|1|@|"));

    QStringList args{QStringLiteral("--request"), root.local(kPedidoKvtNet), QStringLiteral("--app-folder"),
                     root.local(QStringLiteral("C:\\Varneto.Net")), QStringLiteral("--once"), QStringLiteral("--timeout"),
                     QStringLiteral("30")};
    const auto& s = db.settings();
    if (kvt::test::onPostgres())
        args << QStringLiteral("--db-name") << s.database << QStringLiteral("--db-host") << s.host
             << QStringLiteral("--db-port") << QString::number(s.port) << QStringLiteral("--db-user") << s.user;
    else
        args << QStringLiteral("--db-file") << s.file;
    const auto roda = [&] {
        QProcess p;
        p.start(stub, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
    };
    roda();

    cSolicitacaoFuncaoNFe r;
    ASSERT_TRUE(r.LocalizarCodigo(nsu));
    // Hora1 is set once a request is taken, Hora2 when it is issued and Hora3 when it is refused.
    // An issued request therefore has the first two and not the third.
    EXPECT_TRUE(r.Hora1.isValid());
    EXPECT_TRUE(r.Hora2.isValid());
    EXPECT_FALSE(r.Hora3.isValid());
    EXPECT_EQ(r.Retorno, QStringLiteral("100|@|Autorizado o uso da NFC-e|@|1|@|01|@|"));
    // The hand-off file is gone once its request has been handled, so the second run needs a new
    // one.
    EXPECT_FALSE(QFileInfo::exists(root.local(kPedidoKvtNet)));
    ASSERT_TRUE(antigo.LocalizarCodigo(40000));
    EXPECT_FALSE(antigo.Hora1.isValid());

    // A request cut short is taken and refused.
    gStringChamada = QStringLiteral("40000|@|1|@|1|@|");
    // Writes the hand-off file directly from gStringChamada, without EnviaDadosParaNFCe, so that
    // the call can name the old request 40000.
    ASSERT_TRUE(GravaKvtNetCadastroIni(QStringLiteral("ProcessaNFCe")));
    roda();
    ASSERT_TRUE(antigo.LocalizarCodigo(40000));
    EXPECT_TRUE(antigo.Hora1.isValid());
    EXPECT_TRUE(antigo.Hora3.isValid());
    EXPECT_FALSE(antigo.Hora2.isValid());
    EXPECT_EQ(antigo.Retorno, QStringLiteral("999|@|Pedido sem linha final|@|"));
}

// A closing cut after the printer closed its coupon, before its payment went in or after it and
// before the hand-off: the screen's next start writes the payment from the closing's marker
// where it is missing and hands the sale to KvtNet, once: a second start hands nothing more.
TEST_F(PedidoNfceTest, ClosingRecoveredAtTheNextStartHandsTheSaleOffOnce)
{
    for (const bool pago : {false, true}) {
        SCOPED_TRACE(pago ? "cut after the payment" : "cut before the payment");
        // Both rounds count rows in these tables, so the first round's sale and request must be
        // gone before the second begins.
        db->ExecutaSQL("DELETE FROM SolicitacaoFuncaoNFe");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal_Item");
        ASSERT_EQ(impressora.readingX(), kvt::devices::Result::Ok);   // the printer's last document
        // The printer library fills a buffer supplied by the caller, so the string must already
        // have its six characters. A return of 1 means success.
        QString coo(6, u' ');
        ASSERT_EQ(kvt::devices::bematech::Bematech_FI_NumeroCupom(coo), 1);
        const int numero = coo.trimmed().toInt();
        vendaCombustivelELoja(numero);
        // vende stores payment form 1 and 1150 received, so both branches overwrite it: form 2
        // with the full 145.93 for a payment that went in, zeros for one that did not.
        if (pago)
            db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET [Forma de Pagamento] = 2, [Valor Recebido] = 145.93");
        else
            db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET [Forma de Pagamento] = 0, [Valor Recebido] = 0");
        // The marker is found again by company and printer, here 1 and 3. Its stage must match the
        // state of the lines set above, as it tells the recovery whether the payment is still to
        // be written.
        cFechamentoPendente p;
        p.Empresa = 1;
        p.CodigoEcf = 3;
        p.NumeroCupom = numero;
        p.Data = dia;
        p.FormaPagamento = 2;
        p.ValorRecebido = M("145.93");
        p.Etapa = pago ? cFechamentoPendente::kPago : cFechamentoPendente::kAImprimir;
        // The rest of the closing is kept as one name=value pair per line. The texto entries hold
        // amounts as shown on screen, with a comma, while valorCompra uses a point.
        p.Dados = QStringLiteral("textoFormaPagamento=2 - Cheque\ntextoRecebido=145,93\ntextoDesconto=0,00\ntextoCompra=145,93\n"
                                 "operador=7\nusuario=4\ntipoMovimento=2\nperiodoVenda=1\nvalorCompra=145.93");
        ASSERT_TRUE(p.Grava());

        for (int vez = 0; vez < 2; ++vez) {
            auto t = std::make_unique<Movimento_Nfce_Auto>();
            // The unique_ptr owns the screen. If Qt also deleted it on close, it would be freed
            // twice.
            t->setAttribute(Qt::WA_DeleteOnClose, false);
            ScreenDriver d(t.get());
            // The marker is already gone when the screen has opened, which is what keeps the
            // second start from recovering the sale again.
            EXPECT_FALSE(cFechamentoPendente().LocalizarCodigo(1, 3));
            // Both lines of the coupon must carry form 2, whether the recovery wrote it or it was
            // there before.
            EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = ?"
                                                        " AND [Forma de Pagamento] = 2"),
                                         {numero})
                          .toInt(),
                      2);
            // The check for "once": the second start must still find a single request. The
            // hand-off file cannot show this, as the one from the first start remains in place.
            ASSERT_EQ(pedidos(), 1);
            EXPECT_TRUE(ultimoPedido().Texto.contains(QStringLiteral("\r\n800-001 = INICIO\r\n")));
            EXPECT_FALSE(pedidoKvtNet().isEmpty());
            // Closing asks for confirmation, so the answer must be ready before d.close() or the
            // screen would not get its Yes.
            ui.expectMessage(QStringLiteral("Deseja realmente sair do Cupom Fiscal?"), kvt::ui::vbYes);
            d.close();
        }
    }
}

// The test button writes a sample request without drawing a number or calling KvtNet.
TEST_F(PedidoNfceTest, TestButtonWritesASampleRequestOnly)
{
    auto t = std::make_unique<Movimento_Nfce_Auto>();
    t->setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(t.get());
    ui.expectMessage(QStringLiteral("Solicitação NFCe Gerada."));
    d.click(QStringLiteral("btnNFCe"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Solicitação processada"));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbInformation);

    const cSolicitacaoFuncaoNFe r = ultimoPedido();
    // No number was drawn, so the record has 0, and the next number read at the end of the test is
    // still 1.
    EXPECT_EQ(r.Numero, 0);
    EXPECT_EQ(r.Funcao, QStringLiteral("NFCe 3.10"));
    // Version and firm name come from the values of SetUp, whereas 0000012345 is not the 1234567
    // placed in gIdentificacaoTef.
    EXPECT_TRUE(r.Texto.startsWith(QStringLiteral("000-000 = NFCe 3.10\r\n001-000 = 0000012345\r\n002-000 = 2.0.14\r\n"
                                                  "040-000 = 1\r\n041-000 = POSTO KAVETRA CENTRO LTDA\r\n")));
    // The fragments include their line ends, so they match whole lines. Those spanning several
    // lines also fix the order: 857-001 is followed directly by 899-001 and the closing line.
    for (const char* linha : {"\r\n110-000 = 15/06/2024\r\n", "\r\n114-000 = 10:00:00\r\n", "\r\n368-001 = FIM\r\n",
                              "\r\n368-002 = FIM\r\n\r\n800-001 = INICIO\r\n", "\r\n851-001 = 0\r\n853-001 = 0\r\n",
                              "\r\n857-001 = 0600500\r\n899-001 = FIM1\r\n999-999 = 0\r\n"})
        EXPECT_TRUE(r.Texto.contains(QString::fromLatin1(linha))) << linha;
    EXPECT_FALSE(r.Texto.contains(QStringLiteral("858-001")));
    EXPECT_TRUE(r.Texto.endsWith(QStringLiteral("999-999 = 0\r\n")));
    EXPECT_TRUE(pedidoKvtNet().isEmpty());
    EXPECT_EQ(cSolicitacaoFuncaoNFe().BuscaProximoNumero(1), 1);

    ui.expectMessage(QStringLiteral("Deseja realmente sair do Cupom Fiscal?"), kvt::ui::vbYes);
    d.close();
}

// --- Two tills writing requests of one number read ---------------------------------------------

// Till 1 reads the next number and is held there until till 2 has written its request of that
// same number; its own request is then refused that number and takes the next one, field 111
// with it.
QString gPortaoNfce;
// The probe is called for statements in general, and this flag limits the hold to the first one
// after it is set, the reading of the next number.
bool gNfceSegurado = false;
// Creating the empty file leu1 tells till 2 that the number has been read; gravou2 is its answer.
// The wait is 10000 steps of 2 ms, about 20 seconds, after which till 1 goes on instead of
// hanging.
void seguraAposLeitura(bool)
{
    if (gNfceSegurado) return;
    gNfceSegurado = true;
    QFile(gPortaoNfce + QStringLiteral("/leu1")).open(QIODevice::WriteOnly);
    for (int i = 0; i < 10000 && !QFile::exists(gPortaoNfce + QStringLiteral("/gravou2")); ++i) ::usleep(2000);
}

// The body of one till, run in a child process started by the test below. In an ordinary run there
// is no till number and it skips itself.
TEST(PedidoNfceFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(18, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    // Both children inherit this folder from the parent through the environment, so the files they
    // create there are visible to each other.
    gPortaoNfce = qEnvironmentVariable("KVT_PORTAO_NFCE");
    if (caixa == 1) {
        // Set in till 1 alone and before the number is read. Till 2 waits for leu1 instead, so its
        // own reading comes after till 1's and before either has written.
        kvt::db::cConexao::setStatementProbe(seguraAposLeitura);
    } else {
        for (int i = 0; i < 10000 && !QFile::exists(gPortaoNfce + QStringLiteral("/leu1")); ++i) ::usleep(2000);
    }
    const int numero = BuscaNumeroNFCe();
    kvt::db::cConexao::setStatementProbe(nullptr);
    // The table holds number 7, so both tills read 8. This confirms that they really compete
    // before the insert is tried.
    EXPECT_EQ(numero, 8);
    cSolicitacaoFuncaoNFe r;
    const QString texto = QStringLiteral("000-000 = NFCe 3.10\r\n111-000 = %1\r\n112-000 = 01\r\n999-999 = 0\r\n").arg(numero);
    EXPECT_TRUE(GravaSolicitacaoNFe(r, kFuncaoNFCe, kParametroNFCe, texto, numero));
    // Signalled only after the insert. Released earlier, till 1 could write number 8 first and the
    // expected outcome would be reversed.
    if (caixa == 2) QFile(gPortaoNfce + QStringLiteral("/gravou2")).open(QIODevice::WriteOnly);
    EXPECT_EQ(r.Numero, caixa == 1 ? 9 : 8);
}

TEST_F(PedidoNfceTest, TwoTillsNeverWriteTwoRequestsOfOneNumber)
{
    // The starting point of the numbering: with 7 stored for company 1 and series 01, the next
    // number is 8.
    cSolicitacaoFuncaoNFe antigo;
    antigo.Empresa = 1;
    antigo.Serie = QStringLiteral("01");
    antigo.Numero = 7;
    antigo.Texto = QStringLiteral("111-000 = 7\r\n");
    ASSERT_TRUE(antigo.Incluir());
    QTemporaryDir portao;
    // Must be set before the children start, since a process receives its environment at launch.
    qputenv("KVT_PORTAO_NFCE", portao.path().toLocal8Bit());
    // The name selects the child test above and must follow it if that is renamed. The database
    // passed along is this test's own, so that both tills write to one table.
    kvt::test::rodaCaixasFilhos(QStringLiteral("PedidoNfceFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    qunsetenv("KVT_PORTAO_NFCE");
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT Numero, Texto FROM SolicitacaoFuncaoNFe ORDER BY Numero"));
    // The seeded request and one from each till. The loop then expects 7, 8 and 9, with field 111
    // of each text equal to its number: till 1's text was built with 8 and must now say 9.
    ASSERT_EQ(rs.count(), 3);
    for (int i = 0; i < rs.count(); ++i) {
        EXPECT_EQ(rs.at(i, 0).toInt(), 7 + i);
        EXPECT_TRUE(rs.at(i, 1).toString().contains(QStringLiteral("111-000 = %1\r\n").arg(7 + i)))
            << rs.at(i, 1).toString().toStdString();
    }
    EXPECT_EQ(BuscaNumeroNFCe(), 10);
}

}  // namespace

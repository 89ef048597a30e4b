// The one-off import of another fiscal program's coupons, from its coupon-log database (a SQLite
// file named by the tool's settings), started by Ctrl+I on the generator's OK button.

#include "gerador_fixture.h"

#include "../devices/child_process.h"

#include "devtools/importa_cupons.h"
#include "platform/paths.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cProduto.h"

namespace kvt::test {

namespace {

// Another program's 300 coupons of two items each, all of them sound.
QString muitos(const DriveRoot& root)
{
    // Builds a source whose items all import without a message: 300 coupons with two items each,
    // so a full import gives 600 lines and 600 items.
    kvt::paths::makeFolder(QStringLiteral("C:\\Cupons"));
    const QString origem = root.local(QStringLiteral("C:\\Cupons\\muitos.db"));
    {
        kvt::db::cConexao o;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = origem;
        s.createIfMissing = true;
        EXPECT_TRUE(o.Conecta(s));
        for (const char* q : {"CREATE TABLE CuponsFiscais (contCOO INTEGER, HoraInicio DATETIME, total NUMERIC, Cancelado INTEGER,"
                              " ValorDesconto NUMERIC, ValorAcrescimo NUMERIC, CNPJ_CPFConsumidor TEXT)",
                              "CREATE TABLE PgtosPorDocumento (contCOODoc INTEGER, IDTipo INTEGER)",
                              "CREATE TABLE ItensPorCupom (contCOOCupom INTEGER, Ordem INTEGER, CodigoItem INTEGER, ValorUnitario NUMERIC,"
                              " Quantidade NUMERIC, ValorTotal NUMERIC, Cancelado INTEGER, SituacaoTributaria INTEGER,"
                              " ValorDesconto NUMERIC, ValorAcrescimo NUMERIC)",
                              "CREATE TABLE ItensCadastrados (IDCodigoItem INTEGER, \"Codigo KVT\" INTEGER)",
                              "INSERT INTO ItensCadastrados VALUES (1, 10), (2, 20)"})
            EXPECT_GE(o.ExecutaSQL(QString::fromLatin1(q)), 0) << q;
        // One transaction for all the rows; otherwise SQLite would commit each of the 600 inserts
        // on its own, which is slow.
        kvt::db::Transacao t(o);
        for (int coo = 1000; coo < 1300; ++coo) {
            // The date and the numbers 1000 to 1299 lie inside the bounds of the import. The total
            // of 20 is the sum of the two items of 10.
            o.ExecutaSQL(QStringLiteral("INSERT INTO CuponsFiscais VALUES (?, '2011-08-01 09:00:00', 20, 0, 0, 0, '')"), {coo});
            // The coupon number is bound twice because each of the two rows has its own
            // placeholder. Item codes 1 and 2 lead to products 10 and 20, which SetUp registers.
            o.ExecutaSQL(QStringLiteral("INSERT INTO ItensPorCupom VALUES (?, 1, 1, 5, 2, 10, 0, 1, 0, 0), (?, 2, 2, 10, 1, 10, 0, 2, 0, 0)"),
                         {coo, coo});
        }
        EXPECT_TRUE(t.Confirma());
    }
    return origem;
}

// The other workstation's user, who reads each message and goes on.
class OutroUsuario : public kvt::ui::Ui {
public:
    // Answers at once, so a child process that meets a message does not wait for someone to close
    // it.
    int messageBox(const QString&, int, const QString&) override { return kvt::ui::vbOK; }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    int showModal(QDialog*) override { return 0; }
    QString openFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString saveFile(const QString&, const QString&, const QString&) override { return QString(); }
    void setBusy(bool) override {}
};

// Counts coupon lines that have no item with the same company, Ecf, date, coupon number and order.
// Together with kOrfaos, which asks the reverse, a result of 0 means that lines and items pair up
// completely.
const char* const kSozinhas =
    "SELECT COUNT(*) FROM Movimento_Cupom_Fiscal l WHERE NOT EXISTS (SELECT 1 FROM Movimento_Cupom_Fiscal_Item i"
    " WHERE i.Empresa = l.Empresa AND i.[Codigo da Ecf] = l.[Codigo da Ecf] AND i.Data = l.Data"
    " AND i.[Numero do Cupom] = l.[Numero do Cupom] AND i.Ordem = l.Ordem)";
const char* const kOrfaos =
    "SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item i WHERE NOT EXISTS (SELECT 1 FROM Movimento_Cupom_Fiscal l"
    " WHERE i.Empresa = l.Empresa AND i.[Codigo da Ecf] = l.[Codigo da Ecf] AND i.Data = l.Data"
    " AND i.[Numero do Cupom] = l.[Numero do Cupom] AND i.Ordem = l.Ordem)";

class ImportaCupons : public GeradorTest {
protected:
    void SetUp() override
    {
        GeradorTest::SetUp();
        // The two product codes are the targets of ItensCadastrados in the source databases; the
        // type and group given here are expected again in the imported rows.
        produto(10, "GASOLINA COMUM", "G", 4);
        produto(20, "OLEO LUBRIFICANTE", "UN", 2);
    }

    void produto(int codigo, const char* nome, const char* tipo, int grupo)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.TipoCombustivel = QString::fromLatin1(tipo);
        p.CodigoGrupo = grupo;
        ASSERT_TRUE(p.Incluir());
    }

    // The other program's database: coupons before, on and after the bounds, and items that fail
    // each way.
    QString origem()
    {
        kvt::paths::makeFolder(QStringLiteral("C:\\Cupons"));
        const QString arquivo = root.local(QStringLiteral("C:\\Cupons\\cupons.db"));
        kvt::db::cConexao o;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = arquivo;
        s.createIfMissing = true;
        EXPECT_TRUE(o.Conecta(s));
        // Coupon 100 ends one second before the first accepted day, 101 starts exactly on it, and
        // 149339 is the first number too high. Items of 101 are stored in reverse order. Those of
        // 102 fail on purpose, except order 4: product 999 is not registered, item code 4 has no
        // product code, tax situation 9 has no rate code, and orders 5 and 6 meet rows the test
        // puts in their way.
        const char* sql[] = {
            "CREATE TABLE CuponsFiscais (contCOO INTEGER, HoraInicio DATETIME, total NUMERIC, Cancelado INTEGER,"
            " ValorDesconto NUMERIC, ValorAcrescimo NUMERIC, CNPJ_CPFConsumidor TEXT)",
            "CREATE TABLE PgtosPorDocumento (contCOODoc INTEGER, IDTipo INTEGER)",
            "CREATE TABLE ItensPorCupom (contCOOCupom INTEGER, Ordem INTEGER, CodigoItem INTEGER, ValorUnitario NUMERIC,"
            " Quantidade NUMERIC, ValorTotal NUMERIC, Cancelado INTEGER, SituacaoTributaria INTEGER, ValorDesconto NUMERIC,"
            " ValorAcrescimo NUMERIC)",
            "CREATE TABLE ItensCadastrados (IDCodigoItem INTEGER, \"Codigo KVT\" INTEGER)",
            "INSERT INTO ItensCadastrados VALUES (1, 10), (2, 20), (3, 999)",
            "INSERT INTO CuponsFiscais VALUES (100, '2011-06-30 23:59:59', 10, 0, 0, 0, '')",
            "INSERT INTO CuponsFiscais VALUES (101, '2011-07-01 00:00:00', 50, 0, 0, 1.5, '11111111111')",
            "INSERT INTO CuponsFiscais VALUES (102, '2011-07-02 10:30:00', 30, 1, 2, 1, '')",
            "INSERT INTO CuponsFiscais VALUES (149339, '2011-07-05 08:00:00', 10, 0, 0, 0, '')",
            "INSERT INTO PgtosPorDocumento VALUES (101, 7), (101, 2)",
            "INSERT INTO ItensPorCupom VALUES (100, 1, 1, 5, 2, 10, 0, 1, 0, 0)",
            "INSERT INTO ItensPorCupom VALUES (101, 2, 2, 10, 1, 10, 1, 7, 0.5, 0)",
            "INSERT INTO ItensPorCupom VALUES (101, 1, 1, 5, 8, 40, 0, 1, 0, 0.25)",
            "INSERT INTO ItensPorCupom VALUES (102, 1, 3, 1, 1, 1, 0, 1, 0, 0)",
            "INSERT INTO ItensPorCupom VALUES (102, 2, 4, 1, 1, 1, 0, 1, 0, 0)",
            "INSERT INTO ItensPorCupom VALUES (102, 3, 2, 1, 1, 1, 0, 9, 0, 0)",
            "INSERT INTO ItensPorCupom VALUES (102, 4, 2, 7, 2, 14, 0, 3, 0, 0)",
            "INSERT INTO ItensPorCupom VALUES (102, 5, 1, 1, 1, 1, 0, 2, 0, 0)",
            "INSERT INTO ItensPorCupom VALUES (102, 6, 1, 1, 1, 1, 0, 2, 0, 0)",
            "INSERT INTO ItensPorCupom VALUES (149339, 1, 1, 5, 2, 10, 0, 1, 0, 0)",
        };
        for (const char* q : sql) EXPECT_GE(o.ExecutaSQL(QString::fromLatin1(q)), 0) << q;
        // Returns the drive-letter path, as a user would write it in the settings, unlike muitos,
        // which returns the local path.
        return QStringLiteral("C:\\Cupons\\cupons.db");
    }

    int linhas(const char* tabela, int cupom)
    {
        // A table name cannot be bound as a parameter, so it is joined to the text; callers pass
        // literals. Rows are counted by coupon number alone, whatever their date or order, so rows
        // put in beforehand count too.
        return db->AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela) +
                                     QStringLiteral(" WHERE [Numero do Cupom] = ?"),
                                 {cupom})
            .field(0)
            .toInt();
    }
};

TEST_F(ImportaCupons, CouponsWithinTheBoundsAsLinesAndItems)
{
    ini(QStringLiteral("Banco Cupons Fiscais"), origem());
    const QDate dia2(2011, 7, 2);
    // Order 5 finds its item taken, order 6 its line taken.
    cMovimentoCupomFiscalItem ocupado;
    // The row blocks the import only if its whole key matches: company 1, which the fixture sets
    // in gEmpresa, Ecf 1, the coupon, its date and the order.
    ocupado.Empresa = 1;
    ocupado.CodigoEcf = 1;
    ocupado.NumeroCupom = 102;
    ocupado.Data = dia2;
    ocupado.Ordem = 5;
    ASSERT_TRUE(ocupado.Incluir());
    cMovimentoCupomFiscal tomada;
    tomada.Empresa = 1;
    tomada.CodigoEcf = 1;
    tomada.NumeroCupom = 102;
    tomada.Data = dia2;
    tomada.Ordem = 6;
    ASSERT_TRUE(tomada.Incluir());

    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    // The messages follow the items of coupon 102. Order 1 gives the first, order 2 the next two,
    // because a failed conversion is followed by a failed product search, and order 3 asks for the
    // rate. Order 4 is silent; orders 5 and 6 fail on the item and on the line.
    ui.expectMessage(QStringLiteral("Produto não localizado"));
    ui.expectMessage(QStringLiteral("Nao foi possivel converter o codigo do produto"));
    ui.expectMessage(QStringLiteral("Produto não localizado"));
    ui.expectMessage(QStringLiteral("Aliquota?"));
    ui.expectMessage(QStringLiteral("Não foi possível incluir item do cupom fiscal."));
    ui.expectMessage(QStringLiteral("Não foi possível incluir o cupom fiscal."));
    d.key(QStringLiteral("cmd_ok"), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(ui.messages().at(4).title, u"Erro de Integridade!");
    EXPECT_EQ(ui.messages().at(4).style, kvt::ui::vbInformation);
    EXPECT_FALSE(gerou());

    EXPECT_EQ(linhas("Movimento_Cupom_Fiscal", 100), 0);
    EXPECT_EQ(linhas("Movimento_Cupom_Fiscal", 149339), 0);
    EXPECT_EQ(linhas("Movimento_Cupom_Fiscal", 101), 2);
    EXPECT_EQ(linhas("Movimento_Cupom_Fiscal_Item", 101), 2);
    // 102: only order 4 came in (and the line that was there); the line of order 5 went with its item.
    EXPECT_EQ(linhas("Movimento_Cupom_Fiscal", 102), 2);
    // These are order 4 and the item inserted beforehand. Order 6 left no item, because its line
    // was refused.
    EXPECT_EQ(linhas("Movimento_Cupom_Fiscal_Item", 102), 2);

    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarCodigo(1, 1, 101, QDate(2011, 7, 1), 1));
    EXPECT_EQ(l.DataCupom, QDate(2011, 7, 1));
    // HoraInicio is split into a date and a time, so a coupon of midnight exactly still belongs to
    // its own day.
    EXPECT_EQ(l.Hora, QTime(0, 0));
    EXPECT_EQ(l.Periodo, u"1");
    EXPECT_EQ(l.TipoMovimento, u"2");
    EXPECT_EQ(l.CodigoProduto, 10);
    EXPECT_EQ(l.Quantidade, kvt::Currency(8));
    EXPECT_EQ(l.ValorTotal, kvt::Currency(40));
    EXPECT_EQ(l.FormaPagamento, 2);   // payments 7 and 2: the smallest decides
    // The amount received is the total of the whole coupon, 50, while ValorTotal above is that of
    // this item, 8 x 5 = 40.
    EXPECT_EQ(l.ValorRecebido, kvt::Currency(50));
    // The line has one field for both: a surcharge without a discount is stored as a negative
    // discount, so 1.5 becomes -1.5.
    EXPECT_EQ(l.ValorDesconto, *kvt::Currency::parse(QStringLiteral("-1.5")));
    // Tax situation 1 of the source becomes code 2 here; CodigosImportacao below lists the pairs.
    EXPECT_EQ(l.CodigoAliquota, 2);
    EXPECT_EQ(l.Situacao, 1);
    EXPECT_EQ(l.TipoCombustivel, u"G");
    EXPECT_EQ(l.CodigoGrupo, 4);
    EXPECT_EQ(l.TipoSubEstoque, 2);
    EXPECT_EQ(l.CodigoEcf, 1);
    // Coupon 101 has a consumer number in the source, and the line is still expected without one.
    EXPECT_TRUE(l.CPFCNPJ.isEmpty());
    EXPECT_FALSE(l.CupomCancelado);

    cMovimentoCupomFiscalItem i;
    // The argument order differs from the line's class: here the date comes before the coupon
    // number, there after it.
    ASSERT_TRUE(i.LocalizarCodigo(1, 1, QDate(2011, 7, 1), 101, 2));
    // This flag is the item's own. Coupon 101 is not cancelled, and its line above says so, but
    // its second item is.
    EXPECT_TRUE(i.Cancelado);
    EXPECT_EQ(i.ValorDesconto, *kvt::Currency::parse(QStringLiteral("0.5")));
    // Unlike the line, the item keeps discount and surcharge in separate fields, so neither is
    // turned into the other.
    EXPECT_EQ(i.ValorAcrescimo, kvt::Currency());
    EXPECT_EQ(i.Situacao, 0);
    EXPECT_EQ(i.Periodo, 1);
    EXPECT_EQ(i.Unidade, u"UN");
    EXPECT_EQ(i.CodigoAliquota, 5);
    EXPECT_EQ(i.CodigoGrupo, 2);
    ASSERT_TRUE(i.LocalizarCodigo(1, 1, QDate(2011, 7, 1), 101, 1));
    EXPECT_EQ(i.ValorAcrescimo, *kvt::Currency::parse(QStringLiteral("0.25")));

    ASSERT_TRUE(l.LocalizarCodigo(1, 1, 102, dia2, 4));
    EXPECT_EQ(l.FormaPagamento, 1);   // no payment row
    EXPECT_EQ(l.ValorDesconto, kvt::Currency(2));   // discount and surcharge: the discount
    EXPECT_EQ(l.CodigoAliquota, 3);
    EXPECT_TRUE(l.CupomCancelado);
    // The line of order 5 must be gone again after its item was refused, or the coupon would have
    // a line without an item.
    EXPECT_FALSE(l.LocalizarCodigo(1, 1, 102, dia2, 5));
}

TEST_F(ImportaCupons, MissingSourceIsToldAndNothingWritten)
{
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    // Nothing is set yet, so the message ends after the colon with no path. The second key press
    // uses the same screen and must pick up the setting written in between.
    ui.expectMessage(QStringLiteral("Não foi possível abrir o banco de dados dos cupons fiscais: "));
    d.key(QStringLiteral("cmd_ok"), Qt::Key_I, Qt::ControlModifier);
    ini(QStringLiteral("Banco Cupons Fiscais"), QStringLiteral("C:\\Cupons\\nenhum.db"));
    ui.expectMessage(QStringLiteral("Não foi possível abrir o banco de dados dos cupons fiscais: C:\\Cupons\\nenhum.db"));
    d.key(QStringLiteral("cmd_ok"), Qt::Key_I, Qt::ControlModifier);
    // SQLite creates a missing file when it opens one, unless told not to. A mistyped path must
    // not leave an empty database behind.
    EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\Cupons\\nenhum.db"))));
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal")).field(0).toInt(), 0);
}

// The import killed at any moment: every coupon line it left has its item, and every item its line.
TEST_F(ImportaCupons, KilledAtAnyMomentLeavesNoLineWithoutItsItem)
{
    const QString origem = muitos(root);
    // Copied before the child starts, so that the child can open a connection of its own; one
    // opened by the parent must not be used by both processes after a fork.
    const kvt::db::ConnectionSettings banco = db.settings();
    const QString sozinhas = QString::fromLatin1(kSozinhas);
    const QString orfaos = QString::fromLatin1(kOrfaos);
    // Delays in milliseconds, spread so that the kill can fall early in the import, in its middle
    // or late.
    for (int atraso : {5, 40, 150, 400}) {
        // Both tables are emptied before each round; otherwise rows of the round before would
        // already hold the keys and the import would have little to write.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal_Item"));
        const pid_t filho = startChild([&] {
            kvt::db::cConexao c;
            if (!c.Conecta(banco)) return 2;
            // The import is given only the path of the source; the target connection is the
            // global, set here to the child's own.
            gConexao = &c;
            kvt::devtools::ImportaCuponsFiscais(origem);
            ::pause();   // the import done: waits for its end
            return 0;
        });
        ::usleep(useconds_t(atraso) * 1000);
        ::kill(filho, SIGKILL);
        // The child pauses after the import, so it can end by itself only if connecting failed;
        // killed would then be false and the round would not pass unnoticed.
        EXPECT_TRUE(waitChild(filho).killed) << atraso;
        // How many rows came in depends on timing and is not checked; only the pairing must hold,
        // even when nothing was written yet.
        EXPECT_EQ(db->AbreRecordset(sozinhas).field(0).toInt(), 0) << atraso;
        EXPECT_EQ(db->AbreRecordset(orfaos).field(0).toInt(), 0) << atraso;
    }
}

// Two workstations running the import at once: each item comes in once, with its line.
TEST_F(ImportaCupons, TwoWorkstationsAtOnceTakeEachItemOnce)
{
    const QString origem = muitos(root);
    const kvt::db::ConnectionSettings banco = db.settings();
    StartGate largada;
    pid_t filhos[2];
    for (pid_t& f : filhos)
        f = startChild([&] {
            // Each child connects before it waits at the gate, so the time taken to connect does
            // not keep the two imports from overlapping.
            kvt::db::cConexao c;
            if (!c.Conecta(banco)) return 2;
            gConexao = &c;
            OutroUsuario usuario;
            // The two imports can collide on the same keys and show messages. This replaces the
            // scripted answers of the test, which expect none here, with a user who confirms.
            kvt::ui::install(&usuario);
            largada.wait();
            return kvt::devtools::ImportaCuponsFiscais(origem) ? 0 : 3;
        });
    largada.open();
    for (pid_t f : filhos) EXPECT_EQ(waitChild(f).code, 0);
    // 300 coupons of two items, counted once: a double import would give 1200, and losing an item
    // to the collision would give fewer than 600.
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal")).field(0).toInt(), 600);
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item")).field(0).toInt(), 600);
    EXPECT_EQ(db->AbreRecordset(QString::fromLatin1(kSozinhas)).field(0).toInt(), 0);
    EXPECT_EQ(db->AbreRecordset(QString::fromLatin1(kOrfaos)).field(0).toInt(), 0);
}

TEST(CodigosImportacao, PaymentAndTaxCodes)
{
    using kvt::devtools::CodigoAliquota;
    using kvt::devtools::CodigoPagamento;
    // The second argument tells whether a payment was found. Without one the code is 1, whereas
    // type 0 with a payment, the last pair below, gives 4.
    EXPECT_EQ(CodigoPagamento(0, false), 1);
    const std::pair<int, int> pagamentos[] = {{1, 1}, {2, 2}, {5, 2}, {11, 2}, {3, 3}, {7, 3}, {4, 4}, {16, 4}, {19, 4},
                                              {6, 5}, {9, 5}, {15, 5}, {8, 4}, {0, 4}};
    for (const auto& [tipo, codigo] : pagamentos) EXPECT_EQ(CodigoPagamento(tipo, true), codigo) << tipo;
    // Situations 4 and 0 have no code and give 0. Situation 7 becomes 5, as the second item of
    // coupon 101 shows above.
    const std::pair<int, int> aliquotas[] = {{1, 2}, {2, 1}, {3, 3}, {7, 5}, {4, 0}, {0, 0}};
    for (const auto& [situacao, codigo] : aliquotas) EXPECT_EQ(CodigoAliquota(situacao), codigo) << situacao;
}

}  // namespace

}  // namespace kvt::test

// The Sintegra file: the record layouts field by field, two months of fuel deliveries and product
// entries byte for byte, the frame of an empty month, the checks of the screen, the entries the
// validator would refuse, and the runs that stop (the file of an earlier run stays as it was). Every
// file a run writes is read again by the public layout of the registers (LeiautePublico below).

#include "fiscal_reports/GeraArquivoSintegra.h"
#include "fiscal_reports/sintegra_registros.h"
#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cEmpresa.h"
#include "records/cEntradaCombustivel.h"
#include "records/cEntradaProduto.h"
#include "records/cEntradaProdutoCabecalho.h"
#include "records/cFornecedor.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/calendario_dias.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_driver.h"
#include "support/sintegra_leiaute.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::fiscal_reports::GeraArquivoSintegra;
using kvt::test::LeiautePublico;
using kvt::test::ScreenDriver;
namespace s = kvt::fiscal_reports::sintegra;
namespace ui = kvt::ui;

namespace {

Currency v(const char* t) { return Currency::parse(QString::fromLatin1(t)).value(); }

struct CasoCampo {
    const char* caso;
    QString obtido;
    const char* esperado;
};

TEST(SintegraRegistros, FieldsAreFittedToTheirWidths)
{
    const s::DadosEmpresa e{.cgc = "01.234.567/0001-95", .inscricao = "10.123.456-2", .nome = "AUTO POSTO MODELO LTDA",
                            .cidade = "GOIÂNIA", .uf = "go", .telefone = "3212-5566", .cep = "74000-000"};
    const CasoCampo casos[] = {
        {"text padded", s::Texto("ABC", 5), "ABC  "},
        {"text cut", s::Texto("ABCDEF", 3), "ABC"},
        {"accents folded", s::Texto("GOIÂNIA AÇÚCAR óleo Ñ ü º", 26), "GOIANIA ACUCAR oleo N u o "},
        {"a letter and its mark typed apart", s::Texto(QStringLiteral("A\u0301GUA"), 5), "AGUA "},
        {"line breaks and tabs are blanks", s::Texto("CAFE\r\nEM\tPO", 12), "CAFE  EM PO "},
        {"outside Windows-1252 a blank each", s::Texto(QStringLiteral("A\u4E2DB\U0001F600C\u20ACD"), 7), "A B C D"},
        {"typographic quotes and dashes", s::Texto(QStringLiteral("\u201CX\u201D \u2013 Y\u2019"), 8), "\"X\" - Y'"},
        {"litres 8+3", s::Numero(v("5000.5"), 8, 3, "q"), "00005000500"},
        {"amount 10+2", s::Numero(v("10250.75"), 10, 2, "v"), "000001025075"},
        {"rate 2+2", s::Numero(v("17"), 2, 2, "a"), "1700"},
        {"half a cent away from zero", s::Numero(v("0.005"), 10, 2, "v"), "000000000001"},
        {"zero", s::Numero(Currency(), 11, 2, "v"), "0000000000000"},
        {"date", s::Data(QDate(2009, 3, 5)), "20090305"},
        {"CNPJ punctuated", s::Cnpj("11.222.333/0001-81"), "11222333000181"},
        {"CPF keeps its check digits on the right", s::Cnpj("123.456.789-09"), "00012345678909"},
        {"registration digits", s::FormataInscricaoEstadual("10.123.456-2"), "101234562     "},
        {"registration without digits", s::FormataInscricaoEstadual("isento"), "ISENTO        "},
        {"empty registration", s::FormataInscricaoEstadual(""), "ISENTO        "},
        {"digits of the first 20 only", s::FormataInscricaoEstadual("12345678901234567890123"), "12345678901234"},
        {"company without registration", s::InscricaoEmpresa(""), "              "},
        {"series U", s::Serie("U"), "U  "},
        {"model of one digit", s::Modelo(" 1"), "01"},
        {"note number", s::NumeroNota(" 123 "), "000123"},
        {"seven-digit note keeps its last six", s::NumeroNota("1234567"), "234567"},
        {"nine-digit NF-e", s::NumeroNota("000012345"), "012345"},
        {"CFOP with its point", s::CodigoCfop("1.102"), "1102"},
        {"CFOP of three digits is none", s::CodigoCfop("110"), ""},
        {"CST", s::CodigoCst("060"), "060"},
        {"CST missing", s::CodigoCst(""), "000"},
        {"fax of 8 digits", s::FaxRegistro10("3212-5566"), "6232125566"},
        {"fax of 11 digits", s::FaxRegistro10("(062) 3212-5566"), "6232125566"},
        {"fax of another size", s::FaxRegistro10("123"), "0000000123"},
        {"a mobile's eleven digits do not fit the fax: zeros, no digit of its area lost", s::FaxRegistro10("(62) 99876-5432"),
         "0000000000"},
        {"a mobile's eleven digits fit the telephone", s::TelefoneRegistro11("(62) 99876-5432"), "062998765432"},
        {"a telephone longer than its field: zeros", s::TelefoneRegistro11("+55 (62) 99876-5432"), "000000000000"},
        {"telephone of 8 digits", s::TelefoneRegistro11("32125566"), "006232125566"},
        {"telephone of 11 digits", s::TelefoneRegistro11("06232125566"), "006232125566"},
        {"telephone ending in zeros", s::TelefoneRegistro11("62 3212-5500"), "006232125500"},
        {"file name", s::NomeArquivoSintegra(QDate(2010, 12, 1), "POSTO EXEMPLO LTDA"), "Sintegra_12_2010_PostoExemplo.TXT"},
        {"Ltda in any case, blanks in a row", s::NomeArquivoSintegra(QDate(2009, 3, 1), " AUTO  POSTO modelo Ltda"),
         "Sintegra_03_2009_AutoPostoModelo.TXT"},
        {"no folder in the name", s::NomeArquivoSintegra(QDate(2009, 3, 1), "POSTO BOA VIAGEM S/A C\\D"),
         "Sintegra_03_2009_PostoBoaViagemSaCd.TXT"},
        {"register 10", s::Registro10(e, QDate(2009, 3, 1), QDate(2009, 3, 31), false).left(30) +
                            s::Registro10(e, QDate(2009, 3, 1), QDate(2009, 3, 31), false).mid(65),
         "1001234567000195101234562     GOIANIA                       GO623212556620090301200903313" "31"},
        {"register 10 of a correction", s::Registro10(e, QDate(2009, 3, 1), QDate(2009, 3, 31), true).right(1), "2"},
        {"register 11 number and complement", s::Registro11(e, "", "125").mid(36, 27), "00125.                     "},
        {"register 11 default number", s::Registro11(e, "", "").mid(36, 5), "00000"},
        {"register 11 CEP and telephone", s::Registro11(e, "", "").mid(78, 8) + s::Registro11(e, "", "").right(12),
         "74000000006232125566"},
        {"register 90 lists the types present", s::Registro90("01234567000195", "", {{50, 2}, {54, 5}, {70, 1}, {75, 4}}).mid(30, 51),
         "5000000002540000000570000000017500000004" "9900000015" " "},
        {"register 90 leaves out the types absent", s::Registro90("01234567000195", "", {{50, 1}, {54, 0}, {70, 0}, {75, 0}}).mid(30, 20),
         "50000000019900000004"},
        {"register 90 of an empty month", s::Registro90("01234567000195", "", {{50, 0}}).mid(30, 11), "9900000003 "},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado)) << c.caso;
    EXPECT_EQ(s::Registro90("01234567000195", "", {{50, 2}}).mid(50), QString(75, u' ') + u'1') << "blanks, then one line 90";
}

TEST(SintegraRegistros, ValuesNoFieldHoldsAreRefused)
{
    const s::DadosEmpresa e{.nome = QString(80, u'X'), .cidade = QString(80, u'Y'), .telefone = QString(30, u'9'),
                            .endereco = QString(80, u'Z'), .bairro = QString(40, u'B'), .cep = "74000-000 GO",
                            .contato = QString(50, u'C')};
    const std::pair<const char*, std::function<void()>> recusados[] = {
        {"negative amount", [] { s::Numero(v("-0.01"), 10, 2, "v"); }},
        {"more digits than the field", [] { s::Numero(v("100"), 2, 2, "a"); }},
        {"CNPJ of fifteen digits", [] { s::Cnpj("123456789012345"); }},
        {"note that is no number", [] { s::NumeroNota("12A"); }},
        {"empty note", [] { s::NumeroNota(" "); }},
        {"model of three digits", [] { s::Modelo("123"); }},
        {"model of letters", [] { s::Modelo("1A"); }},
        {"empty model", [] { s::Modelo(""); }},
        {"street number of six digits", [e] { s::Registro11(e, "", "123456"); }},
        {"CEP of nine digits", [] { s::Registro11({.cep = "740000001"}, "", ""); }},
        {"count above eight digits", [] { s::Registro90("", "", {{54, 99999999}}); }},
    };
    for (const auto& [caso, roda] : recusados) EXPECT_THROW(roda(), s::CampoInvalido) << caso;
    // Texts too long for their fields are cut: every line keeps 126.
    EXPECT_EQ(s::Registro10(e, QDate(2009, 3, 1), QDate(2009, 3, 31), false).size(), 126);
    EXPECT_EQ(s::Registro11({.cep = "74000000"}, QString(50, u'R'), "1").size(), 126);
    const s::Nota n{.cnpj = s::Cnpj("x"), .inscricao = s::FormataInscricaoEstadual(""), .uf = "gox",
                    .modelo = "123", .serie = s::Serie("ABCD"), .numero = s::NumeroNota("1"), .cfop = "12345",
                    .total = v("1")};
    EXPECT_EQ(s::Registro50(n).size(), 126);
    EXPECT_EQ(s::Registro70(n).size(), 126);
    EXPECT_EQ(s::Registro75(QDate(2009, 3, 1), QDate(2009, 3, 31), "1", QString(90, u'N'), "LITROS", v("17")).size(), 126);
}

class Sintegra : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        gEmpresa = 1;
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net"));
        kvt::paths::setCurrentDir(QStringLiteral("C:\\Varneto.Net"));
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = QStringLiteral("AUTO POSTO MODELO LTDA");
        e.Endereco = QStringLiteral("AV. ANHANGÜERA");
        e.Bairro = QStringLiteral("SETOR CENTRAL");
        e.Cidade = QStringLiteral("GOIÂNIA");
        e.UF = QStringLiteral("go");
        e.Cep = QStringLiteral("74000-000");
        e.Telefone = QStringLiteral("3212-5566");
        e.CGC = QStringLiteral("01.234.567/0001-95");
        e.InscricaoEstadual = QStringLiteral("10.123.456-2");
        e.Contato = QStringLiteral("JOSÉ DA SILVA");
        ASSERT_TRUE(e.Incluir());
        fornecedor(1, "11222333000181", "10.987.654-7", "go");
        fornecedor(2, "55666777000181", "", "SP");
        fornecedor(3, "99888777000100", "ISENTO", "GO");
        aliquota(2, "17");
        aliquota(3, "0");
        produto(1, "GASOLINA COMUM", "LT", 2);
        produto(2, "ÓLEO DIESEL", "LT", 2);
        produto(101, "ÓLEO LUBRIFICANTE 1L", "UN", 2);
        produto(102, "Frete sobre compras", "UN", 3);
        produto(103, "FILTRO DE AR", "PC", 3);
        produto(104, "PALHETA", "PC", 2);
        bomba(1, "G", 1);
        bomba(2, "D", 2);
    }

    static void fornecedor(int codigo, const char* cnpj, const char* inscricao, const char* uf)
    {
        cFornecedor f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = QStringLiteral("FORNECEDOR %1").arg(codigo);
        f.CGC = QString::fromLatin1(cnpj);
        f.InscricaoEstadual = QString::fromLatin1(inscricao);
        f.Estado = QString::fromLatin1(uf);
        ASSERT_TRUE(f.Incluir());
    }
    static void aliquota(int codigo, const char* taxa)
    {
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = codigo;
        a.Nome = QStringLiteral("ICMS ") + QString::fromLatin1(taxa);
        a.AliquotaImposto = v(taxa);
        ASSERT_TRUE(a.Incluir());
    }
    static void produto(int codigo, const char* nome, const char* unidade, int aliquota)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromUtf8(nome);
        p.Unidade = QString::fromUtf8(unidade);
        p.CodigoAliquota = aliquota;
        ASSERT_TRUE(p.Incluir());
    }
    static void bomba(int codigo, const char* tipo, int produto)
    {
        cBomba b;
        b.Empresa = 1;
        b.Codigo = codigo;
        b.TipoCombustivel = QString::fromLatin1(tipo);
        b.CodigoProduto = produto;
        ASSERT_TRUE(b.Incluir());
    }
    static void entrega(QDate dia, const char* nota, int fornecedor, const char* tipo, int ordem, const char* litros,
                        const char* valor, const char* serie = "1", const char* cfop = "1652", const char* modelo = "01",
                        const char* cst = "")
    {
        cEntradaCombustivel c;
        c.setTabela(QStringLiteral("Entrada_Combustivel_LMC"));
        c.Empresa = 1;
        c.Data = dia;
        c.NumeroNota = QString::fromLatin1(nota);
        c.CodigoFornecedor = fornecedor;
        c.TipoCombustivel = QString::fromLatin1(tipo);
        c.Ordem = ordem;
        c.Quantidade = v(litros);
        c.ValorEntrada = v(valor);
        c.ValorLitro = (c.ValorEntrada / c.Quantidade).round(4);
        c.Modelo = QString::fromLatin1(modelo);
        c.Serie = QString::fromLatin1(serie);
        c.CFOP = QString::fromLatin1(cfop);
        c.CST = QString::fromLatin1(cst);
        ASSERT_TRUE(c.Incluir(true));
    }
    static void nota(QDate dia, const char* documento, int fornecedor, const char* cfop, const char* modelo,
                     const char* serie, const char* total, int tipo = EntradaNormal)
    {
        cEntradaProdutoCabecalho c;
        c.Empresa = 1;
        c.DataEntrada = dia;
        c.NumeroDocumento = QString::fromLatin1(documento);
        c.CodigoFornecedor = fornecedor;
        c.TipoEntrada = tipo;
        c.TotalNota = v(total);
        c.CFOP = QString::fromLatin1(cfop);
        c.Modelo = QString::fromLatin1(modelo);
        c.Serie = QString::fromLatin1(serie);
        ASSERT_TRUE(c.Incluir());
    }
    static void item(QDate dia, const char* documento, int fornecedor, int produto, const char* quantidade,
                     const char* total, const char* cfop, const char* modelo, const char* serie, int tipo = EntradaNormal)
    {
        cEntradaProduto p;
        p.Empresa = 1;
        p.DataEntrada = dia;
        p.NumeroDocumento = QString::fromLatin1(documento);
        p.CodigoFornecedor = fornecedor;
        p.CodigoProduto = produto;
        p.TipoEntrada = tipo;
        p.Quantidade = v(quantidade);
        p.TotalCusto = v(total);
        p.CFOP = QString::fromLatin1(cfop);
        p.Modelo = QString::fromLatin1(modelo);
        p.Serie = QString::fromLatin1(serie);
        ASSERT_TRUE(p.Incluir());
    }

    // March 2009: one note's two deliveries, a series "U", one note number of two suppliers on one
    // day, one of them from another state; a shop invoice, a freight bill of another state with a
    // freight product; entries of another type and month left out.
    void mes()
    {
        entrega(QDate(2009, 3, 5), "1234", 1, "G", 1, "5000.5", "10250.75");
        entrega(QDate(2009, 3, 5), "1234", 1, "D", 2, "3000", "6900");
        entrega(QDate(2009, 3, 10), "1240", 1, "G", 1, "2000", "4200", "U");
        entrega(QDate(2009, 3, 20), "1250", 1, "G", 1, "1000", "2100");
        entrega(QDate(2009, 3, 20), "1250", 2, "D", 1, "500", "1150", "1", "2652");
        entrega(QDate(2009, 4, 1), "1300", 1, "G", 1, "1000", "2100");
        nota(QDate(2009, 3, 5), "501", 3, "1102", "01", "1", "150");
        item(QDate(2009, 3, 5), "501", 3, 101, "10", "120", "1102", "01", "1");
        item(QDate(2009, 3, 5), "501", 3, 103, "5", "30", "1102", "01", "1");
        nota(QDate(2009, 3, 6), "77", 2, "2353", "08", "U", "350");
        item(QDate(2009, 3, 6), "77", 2, 102, "1", "350", "2353", "08", "U");
        nota(QDate(2009, 3, 12), "502", 3, "1102", "01", "1", "45.5");
        item(QDate(2009, 3, 12), "502", 3, 104, "2", "45.5", "1102", "01", "1");
        nota(QDate(2009, 3, 13), "900", 3, "1102", "01", "1", "10", EntradaAcertoEstoque);
        item(QDate(2009, 3, 13), "900", 3, 101, "1", "10", "1102", "01", "1", EntradaAcertoEstoque);
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("EnderecoRegistro11");
        p.ValorTexto = QStringLiteral("RUA DAS PALMEIRAS, QUADRA 7");
        ASSERT_TRUE(p.Incluir());
        p.Nome = QStringLiteral("NumeroRegistro11");
        p.ValorTexto = QStringLiteral("125");
        ASSERT_TRUE(p.Incluir());
    }

    // April 2024: an interstate fuel purchase on a seven-digit NF-e with its CST, a delivery that
    // stored no CFOP, on series "U"; a shop invoice of a supplier with a CPF, whose products have an
    // accented and a multi-line description; a freight bill within the state and one from
    // another.
    void abril()
    {
        fornecedor(4, "123.456.789-09", "", "GO");
        fornecedor(5, "33.444.555/0001-81", "110.042.490.114", "sp");
        produto(105, "CAFÉ EM PÓ\r\nTRADICIONAL\t500G", "PÇ", 2);
        produto(106, "AÇÚCAR CRISTAL \u2013 5KG \u201CESPECIAL\u201D", "FD", 3);
        entrega(QDate(2024, 4, 5), "1234567", 5, "G", 1, "10000", "58000.40", "1", "2652", "55", "060");
        entrega(QDate(2024, 4, 5), "1234567", 5, "D", 2, "5000", "29500", "1", "2652", "55", "060");
        entrega(QDate(2024, 4, 12), "88", 1, "G", 1, "3000", "17400", "U", "", "01");
        nota(QDate(2024, 4, 8), "4410", 4, "1102", "01", "1", "60");
        item(QDate(2024, 4, 8), "4410", 4, 105, "10", "45", "1.102", "01", "1");
        item(QDate(2024, 4, 8), "4410", 4, 106, "1", "15", "1102", "01", "1");
        nota(QDate(2024, 4, 15), "3301", 3, "1353", "08", "U", "220");
        item(QDate(2024, 4, 15), "3301", 3, 102, "1", "220", "1353", "08", "U");
        nota(QDate(2024, 4, 20), "9001234", 2, "2353", "08", "1", "310.5");
        item(QDate(2024, 4, 20), "9001234", 2, 102, "1", "310.5", "2353", "08", "1");
        nota(QDate(2024, 5, 2), "4411", 4, "1102", "01", "1", "15");
        item(QDate(2024, 5, 2), "4411", 4, 106, "1", "15", "1102", "01", "1");
    }

    void roda(ScreenDriver& d, const QString& inicial, const QString& final)
    {
        d.replace(QStringLiteral("msk_data_i"), inicial);
        d.replace(QStringLiteral("msk_data_f"), final);
        d.click(QStringLiteral("cmd_ok"));
    }
    void rodaMarco(ScreenDriver& d)
    {
        ui.expectMessage(QStringLiteral("O arquivo foi gerado com sucesso."));
        roda(d, QStringLiteral("01/03/2009"), QStringLiteral("31/03/2009"));
    }
    static QByteArray arquivo(const QString& nome)
    {
        QFile f(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\") + nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList linhas(const QByteArray& bytes)
    {
        QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
        return l;
    }
    static QStringList tipos(const QByteArray& bytes)
    {
        QStringList t;
        for (const QString& l : linhas(bytes)) t << l.left(2);
        return t;
    }
};

const QString kMarco = QStringLiteral("Sintegra_03_2009_AutoPostoModelo.TXT");

TEST_F(Sintegra, AMonthOfPurchasesByteForByteAndTheSameOnASecondRun)
{
    mes();
    GeraArquivoSintegra tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    db->resetStatementCount();
    rodaMarco(d);
    // The company, one read per source, the suppliers, the products (the entries', then the
    // fuels'), each fuel and rate once; no query a day; the run's audit row.
    EXPECT_EQ(db->statementCount(), 13);
    // The closing message tells where the file was written, and so does the run's audit row.
    const QString caminho = QDir::toNativeSeparators(QFileInfo(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\") + kMarco)).absoluteFilePath());
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().text, QStringLiteral("O arquivo foi gerado com sucesso.\n") + caminho);
    const auto auditoria = gConexao->AbreRecordset(
        QStringLiteral("SELECT Operacao, Observacao FROM Auditoria WHERE [Nome Interno do Programa] = 'GeraArquivoSintegra'"));
    ASSERT_EQ(auditoria.count(), 1);
    EXPECT_EQ(auditoria.at(0, 0).toInt(), 26);
    EXPECT_EQ(auditoria.at(0, 1).toString(), QStringLiteral("Ref:01/03/2009 a 31/03/2009 Arquivo:") + caminho);
    const QByteArray primeiro = arquivo(kMarco);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("sintegra_marco_2009.txt"), primeiro));
    EXPECT_EQ(LeiautePublico(primeiro, QDate(2009, 3, 1), QDate(2009, 3, 31)), QStringList());
    // Every 50, then the invoices' items, the freight bill (no item of its own), the products, the
    // totals.
    EXPECT_EQ(tipos(primeiro).join(u' '), "10 11 50 50 50 50 50 50 54 54 54 54 54 54 54 54 70 75 75 75 75 75 90");
    EXPECT_TRUE(primeiro.contains("GOIANIA")) << "accents folded";
    EXPECT_EQ(d.focusedName(), "cmd_sair");

    rodaMarco(d);
    EXPECT_EQ(arquivo(kMarco), primeiro) << "a second run starts from an empty item buffer";
    EXPECT_EQ(QDir(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net"))).entryList(QDir::Files), QStringList{kMarco});
}

TEST_F(Sintegra, AMonthOfNfeCpfSuppliersAndFreightBillsAsTheValidatorReadsIt)
{
    abril();
    GeraArquivoSintegra tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("O arquivo foi gerado com sucesso."));
    roda(d, QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024"));
    const QByteArray bytes = arquivo(QStringLiteral("Sintegra_04_2024_AutoPostoModelo.TXT"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("sintegra_abril_2024.txt"), bytes));
    EXPECT_EQ(LeiautePublico(bytes, QDate(2024, 4, 1), QDate(2024, 4, 30)), QStringList());
    EXPECT_EQ(tipos(bytes).join(u' '), "10 11 50 50 50 54 54 54 54 54 70 70 75 75 75 75 90");
    const QStringList l = linhas(bytes);
    struct Caso {
        const char* caso;
        QString obtido;
        const char* esperado;
    } casos[] = {
        {"the interstate NF-e: its CFOP, model and last six digits", l[2].mid(2, 14) + l[2].mid(38, 17),
         "33444555000181SP551  2345672652"},
        {"the SP registration", l[2].mid(16, 14), "110042490114  "},
        {"the CPF keeps its check digits", l[3].mid(2, 14) + l[3].mid(16, 14), "00012345678909ISENTO        "},
        {"a delivery that stored no CFOP buys within the state, on series U", l[4].mid(40, 15), "01U  0000881652"},
        {"the CPF's item, its CFOP without the point", l[5].mid(2, 35), "00012345678909011  0044101102000001"},
        {"the item's CST as the delivery stored it", l[8].mid(2, 35), "33444555000181551  2345672652060001"},
        {"a freight bill within the state", l[10].mid(38, 17), "GO08U  0033011353"},
        {"a freight bill from another state", l[11].mid(38, 17), "SP081  0012342353"},
        {"the freight product, of no item, has no 75", l[12].mid(18, 14) + l[13].mid(18, 14), "1             105           "},
        {"a multi-line description on one line", l[13].mid(40, 59), "CAFE EM PO  TRADICIONAL 500G                         PC    "},
        {"dashes and quotes folded", l[14].mid(40, 30), "ACUCAR CRISTAL - 5KG \"ESPECIAL"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtido, QString::fromLatin1(c.esperado)) << c.caso;
}

TEST_F(Sintegra, AnEmptyMonthWritesTheFrameOnlyAndClearsTheValidatorsFiles)
{
    kvt::paths::makeFolder(QStringLiteral("C:\\Arquivos de programas\\Validador Sintegra"));
    for (const char* n : {"NFTEMP01.DBF", "nftemp.idx", "OUTRO.TXT"}) {
        QFile f(kvt::paths::toLocal(QStringLiteral("C:\\Arquivos de programas\\Validador Sintegra\\") + QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A name with a folder's bar still names a file.
    ASSERT_EQ(db->ExecutaSQL(QStringLiteral("UPDATE Empresas SET Nome = 'AUTO POSTO MODELO S/A' WHERE Codigo = 1")), 1);
    GeraArquivoSintegra tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.msk_data_i->text(), "01/05/2024") << "the month before today";
    EXPECT_EQ(tela.msk_data_f->text(), "31/05/2024");
    EXPECT_EQ(d.focusedName(), "msk_data_i");
    d.click(QStringLiteral("opt_finalidade_retificacao"));
    ui.expectMessage(QStringLiteral("O arquivo foi gerado com sucesso."));
    roda(d, QStringLiteral("01/02/2009"), QStringLiteral("28/02/2009"));
    const QByteArray bytes = arquivo(QStringLiteral("Sintegra_02_2009_AutoPostoModeloSa.TXT"));
    EXPECT_EQ(LeiautePublico(bytes, QDate(2009, 2, 1), QDate(2009, 2, 28)), QStringList());
    const QStringList l = linhas(bytes);
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[0].startsWith(u"10") && l[0].endsWith(u"20090201200902283" "32")) << l[0].toStdString();
    EXPECT_EQ(l[1].mid(2, 39), QStringLiteral("AV. ANHANGUERA                    00000"));
    EXPECT_EQ(l[2].mid(30), QStringLiteral("9900000003") + QString(85, u' ') + u'1') << "no type totalled but the lines";
    EXPECT_EQ(QDir(kvt::paths::toLocal(QStringLiteral("C:\\Arquivos de programas\\Validador Sintegra"))).entryList(QDir::Files),
              QStringList{"OUTRO.TXT"});
}

TEST_F(Sintegra, ChecksOfThePeriodAndTheCompany)
{
    GeraArquivoSintegra tela;
    ScreenDriver d(&tela);
    // Enter moves on from each date.
    d.key(QStringLiteral("msk_data_i"), Qt::Key_Return);
    EXPECT_EQ(d.focusedName(), "msk_data_f");
    d.key(Qt::Key_Return);
    EXPECT_EQ(d.focusedName(), "cmd_ok");
    const char* kMesInteiro = "O período deve ser um mês inteiro, do primeiro ao último dia do mês.";
    struct Caso {
        const char* inicial;
        const char* final;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"31/02/2009", "28/02/2009", "Informe a data inicial.", "msk_data_i"},
        {"01/02/2009", "", "Informe a data final.", "msk_data_f"},
        {"10/02/2009", "09/02/2009", "Data final deve ser maior ou igual a 10/02/2009.", "msk_data_f"},
        {"05/02/2009", "05/02/2009", kMesInteiro, "msk_data_i"},
        {"01/02/2009", "27/02/2009", kMesInteiro, "msk_data_i"},
        {"02/02/2009", "28/02/2009", kMesInteiro, "msk_data_i"},
        {"01/02/2009", "31/03/2009", kMesInteiro, "msk_data_i"},
    };
    for (const auto& c : casos) {
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        roda(d, QString::fromLatin1(c.inicial), QString::fromLatin1(c.final));
        EXPECT_EQ(d.focusedName(), c.foco) << c.mensagem;
    }
    gEmpresa = 7;
    ui.expectMessage(QStringLiteral("Empresa não cadastrada!\nEmpresa = 7"));
    roda(d, QStringLiteral("01/02/2009"), QStringLiteral("28/02/2009"));
    EXPECT_EQ(d.focusedName(), "cmd_sair");
    EXPECT_TRUE(QDir(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net"))).entryList(QDir::Files).isEmpty());

    // The calendars: a period marked fills both dates, one day the button's own; the screen's
    // focus moves on.
    ui.expectModal(QStringLiteral("varneto_calendario"), [](QDialog* c) { kvt::test::escolheDias(c, {3, 10}); });
    d.click(QStringLiteral("cmd_data_i"));
    EXPECT_EQ(tela.msk_data_i->text(), "03/06/2024") << "the calendar opens on today";
    EXPECT_EQ(tela.msk_data_f->text(), "10/06/2024");
    EXPECT_EQ(tela.focusWidget()->objectName(), "cmd_ok");
    ui.expectModal(QStringLiteral("varneto_calendario"), [](QDialog* c) { kvt::test::escolheDias(c, {5}); });
    d.click(QStringLiteral("cmd_data_i"));
    EXPECT_EQ(tela.msk_data_i->text(), "05/06/2024");
    EXPECT_EQ(tela.focusWidget()->objectName(), "msk_data_f");
    ui.expectModal(QStringLiteral("varneto_calendario"), [](QDialog* c) { kvt::test::escolheDias(c, {20}); });
    d.click(QStringLiteral("cmd_data_f"));
    EXPECT_EQ(tela.msk_data_f->text(), "20/06/2024");
    EXPECT_EQ(tela.focusWidget()->objectName(), "cmd_ok");
    EXPECT_EQ(gString, QString());
}

// What one header per date and number cannot tell: an invoice of two CFOPs with the freight it
// charges, one number of two suppliers on one day (their lines under one header, as the entry
// screen keeps them), and a CT-e.
TEST_F(Sintegra, DocumentsAsTheirLinesHoldThem)
{
    const QDate dia10(2009, 6, 10), dia12(2009, 6, 12), dia15(2009, 6, 15);
    nota(dia10, "610", 3, "1102", "01", "1", "162.5");
    item(dia10, "610", 3, 101, "10", "120", "1102", "01", "1");
    item(dia10, "610", 3, 103, "5", "30", "1403", "01", "1");
    item(dia10, "610", 3, 102, "1", "12.5", "1102", "01", "1");
    nota(dia12, "620", 3, "1102", "01", "1", "57.5");
    item(dia12, "620", 3, 104, "2", "45.5", "1102", "01", "1");
    item(dia12, "620", 1, 101, "1", "12", "1102", "01", "1");
    nota(dia15, "7001", 2, "2353", "57", "1", "80");
    item(dia15, "7001", 2, 102, "1", "80", "2353", "57", "1");
    GeraArquivoSintegra tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("O arquivo foi gerado com sucesso."));
    roda(d, QStringLiteral("01/06/2009"), QStringLiteral("30/06/2009"));
    const QByteArray bytes = arquivo(QStringLiteral("Sintegra_06_2009_AutoPostoModelo.TXT"));
    EXPECT_EQ(LeiautePublico(bytes, QDate(2009, 6, 1), QDate(2009, 6, 30)), QStringList());
    ASSERT_EQ(tipos(bytes).join(u' '), "10 11 50 50 50 50 54 54 54 54 54 70 75 75 75 90");
    const QStringList l = linhas(bytes);
    const CasoCampo casos[] = {
        {"an invoice of two CFOPs: a 50 each, the freight in the first's amount",
         l[2].mid(45, 10) + u' ' + l[2].mid(56, 13) + u' ' + l[3].mid(45, 10) + u' ' + l[3].mid(56, 13),
         "0006101102 0000000013250 0006101403 0000000003000"},
        {"one number of two suppliers on one day: a 50 each",
         l[4].mid(2, 14) + l[4].mid(45, 10) + l[4].mid(56, 13) + u' ' + l[5].mid(2, 14) + l[5].mid(45, 10) + l[5].mid(56, 13),
         "1122233300018100062011020000000001200 9988877700010000062011020000000004550"},
        {"each item under its invoice's CFOP", l[7].mid(21, 16) + u' ' + l[8].mid(21, 16), "0006101102000001 0006101403000002"},
        {"the freight the invoice charges: item 991, no product, its amount an expense", l[9].mid(21, 16 + 14 + 11 + 12 + 12),
         "0006101102000991              00000000000000000000000000000001250"},
        {"the other supplier's item under its own 50", l[6].mid(2, 14) + l[6].mid(21, 16), "112223330001810006201102000001"},
        {"the CT-e in its 70 with its model", l[11].mid(38, 17) + l[11].mid(55, 13), "SP571  00700123530000000008000"},
        {"no item of the CT-e, no 75 for the freight", l[12].mid(18, 3) + l[13].mid(18, 3) + l[14].mid(18, 3), "101103104"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado)) << c.caso;
}

// The entries the validator would refuse are told, each naming its entry, before anything is
// written; a run that fails half-way tells its pass. Either way the earlier file stays.
TEST_F(Sintegra, ARunThatStopsLeavesTheEarlierFileAsItWas)
{
    mes();
    GeraArquivoSintegra tela;
    ScreenDriver d(&tela);
    rodaMarco(d);
    const QByteArray antes = arquivo(kMarco);
    ASSERT_FALSE(antes.isEmpty());
    const char* kErro = "Erro na geração do arquivo!";
    // Each case changes the month, runs, and puts the month back.
    struct Caso {
        const char* caso;
        const char* muda;
        const char* desfaz;
        const char* mensagem;
        const char* titulo;
    } casos[] = {
        {"a missing supplier", "DELETE FROM Fornecedor WHERE Codigo = 3",
         "INSERT INTO Fornecedor (Empresa, Codigo, CGC, Estado, [Inscricao Estadual]) VALUES (1, 3, '99888777000100', 'GO', 'ISENTO')",
         "Fornecedor não cadastrado!", kErro},
        {"a delivery from another state declared within it",
         "UPDATE Entrada_Combustivel_LMC SET CFOP = '1652' WHERE [Codigo do Fornecedor] = 2",
         "UPDATE Entrada_Combustivel_LMC SET CFOP = '2652' WHERE [Codigo do Fornecedor] = 2",
         "O arquivo não foi gerado. Corrija as entradas:\nEntrada de combustível, Nota 1250 de 20/03/2009, fornecedor 2: "
         "CFOP 1652 não confere com o estado do fornecedor (SP).",
         kErro},
        {"a supplier of the same state: its delivery and its freight bill, each told once",
         "UPDATE Fornecedor SET Estado = 'GO' WHERE Codigo = 2", "UPDATE Fornecedor SET Estado = 'SP' WHERE Codigo = 2",
         "O arquivo não foi gerado. Corrija as entradas:\n"
         "Entrada de combustível, Nota 1250 de 20/03/2009, fornecedor 2: CFOP 2652 não confere com o estado do fornecedor (GO).\n"
         "Entrada de produtos, Nota 77 de 06/03/2009, fornecedor 2: CFOP 2353 não confere com o estado do fornecedor (GO).",
         kErro},
        {"an entry without CFOP, model and series",
         "UPDATE Entrada_Produto SET CFOP = NULL, Modelo = NULL, Serie = NULL WHERE [Numero do Documento] = '501'",
         "UPDATE Entrada_Produto SET CFOP = '1102', Modelo = '01', Serie = '1' WHERE [Numero do Documento] = '501'",
         "Entrada de produtos, Nota 501 de 05/03/2009, fornecedor 3: falta informar CFOP, modelo e série.", kErro},
        {"a delivery without series", "UPDATE Entrada_Combustivel_LMC SET Serie = NULL WHERE [Numero da Nota] = '1240'",
         "UPDATE Entrada_Combustivel_LMC SET Serie = 'U' WHERE [Numero da Nota] = '1240'",
         "Entrada de combustível, Nota 1240 de 10/03/2009, fornecedor 1: falta informar série.", kErro},
        {"an exit CFOP, as printed on the supplier's invoice",
         "UPDATE Entrada_Produto SET CFOP = '5102' WHERE [Numero do Documento] = '502'",
         "UPDATE Entrada_Produto SET CFOP = '1102' WHERE [Numero do Documento] = '502'",
         "O arquivo não foi gerado. Corrija as entradas:\nEntrada de produtos, Nota 502 de 12/03/2009, fornecedor 3: "
         "CFOP 5102 não é de entrada (uma compra leva CFOP 1, 2 ou 3).",
         kErro},
        {"a supplier without a state, on each of its notes", "UPDATE Fornecedor SET Estado = NULL WHERE Codigo = 3",
         "UPDATE Fornecedor SET Estado = 'GO' WHERE Codigo = 3",
         "O arquivo não foi gerado. Corrija as entradas:\n"
         "Entrada de produtos, Nota 501 de 05/03/2009, fornecedor 3: o fornecedor não tem estado (UF) no cadastro.\n"
         "Entrada de produtos, Nota 502 de 12/03/2009, fornecedor 3: o fornecedor não tem estado (UF) no cadastro.",
         kErro},
        {"a freight bill typed as an invoice's model", "UPDATE Entrada_Produto SET Modelo = '01' WHERE [Numero do Documento] = '77'",
         "UPDATE Entrada_Produto SET Modelo = '08' WHERE [Numero do Documento] = '77'",
         "Entrada de produtos, Nota 77 de 06/03/2009, fornecedor 2: modelo 01 não é de um conhecimento de transporte (CFOP 2353).",
         kErro},
        {"an invoice typed as a CT-e's model", "UPDATE Entrada_Produto SET Modelo = '57' WHERE [Numero do Documento] = '501'",
         "UPDATE Entrada_Produto SET Modelo = '01' WHERE [Numero do Documento] = '501'",
         "Entrada de produtos, Nota 501 de 05/03/2009, fornecedor 3: modelo 57 é de um conhecimento de transporte, e o CFOP 1102 não.",
         kErro},
        {"a product not registered", "UPDATE Entrada_Produto SET [Codigo do Produto] = 999 WHERE [Codigo do Produto] = 104",
         "UPDATE Entrada_Produto SET [Codigo do Produto] = 104 WHERE [Codigo do Produto] = 999",
         "Entrada de produtos, Nota 502 de 12/03/2009, fornecedor 3: produto não cadastrado (Codigo=999).", kErro},
        {"a note that is no number",
         "UPDATE Entrada_Combustivel_LMC SET [Numero da Nota] = '12A0' WHERE [Numero da Nota] = '1240'",
         "UPDATE Entrada_Combustivel_LMC SET [Numero da Nota] = '1240' WHERE [Numero da Nota] = '12A0'",
         "Não foi possível processar o arquivo.\nErro de número 13\nNota 12A0 de 10/03/2009, fornecedor 1: Número = 12A0",
         "GeraRsItemEntradaCombustivel"},
        {"a negative cost", "UPDATE Entrada_Produto SET [Total do Custo] = -1 WHERE [Codigo do Produto] = 103",
         "UPDATE Entrada_Produto SET [Total do Custo] = 30 WHERE [Codigo do Produto] = 103",
         "Não foi possível processar o arquivo.\nErro de número 6\nNota 501 de 05/03/2009, fornecedor 3: Total do Custo",
         "GeraRsItemEntradaProduto"},
        {"a freight bill of 12 whole digits",
         "UPDATE Entrada_Produto SET [Total do Custo] = 123456789012.34 WHERE [Numero do Documento] = '77'",
         "UPDATE Entrada_Produto SET [Total do Custo] = 350 WHERE [Numero do Documento] = '77'",
         "Não foi possível gravar registro tipo 50.\nErro de número 6\nNota 77 de 06/03/2009, fornecedor 2: Valor total",
         "GravaArquivoRegistro50Ent"},
        {"a fuel no nozzle serves", "UPDATE Entrada_Combustivel_LMC SET [Tipo de Combustivel] = 'GA' WHERE [Numero da Nota] = '1240'",
         "UPDATE Entrada_Combustivel_LMC SET [Tipo de Combustivel] = 'G' WHERE [Numero da Nota] = '1240'",
         "Não foi possível processar o arquivo.\nErro de número 13\nCombustível GA sem bico", "GravaArquivoRegistro75"},
    };
    for (const auto& c : casos) {
        ASSERT_GT(db->ExecutaSQL(QString::fromUtf8(c.muda)), 0) << c.caso;
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        roda(d, QStringLiteral("01/03/2009"), QStringLiteral("31/03/2009"));
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().title, QString::fromUtf8(c.titulo)) << c.caso;
        EXPECT_EQ(ui.messages().back().style, ui::vbCritical) << c.caso;
        EXPECT_EQ(arquivo(kMarco), antes) << c.caso;
        EXPECT_EQ(QDir(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net"))).entryList(QDir::Files), QStringList{kMarco})
            << c.caso << ": no temporary file left";
        ASSERT_GT(db->ExecutaSQL(QString::fromUtf8(c.desfaz)), 0) << c.caso;
    }
    rodaMarco(d);
    EXPECT_EQ(arquivo(kMarco), antes);
}

// The reader itself finds what the validator refuses: a file of the old rules fails on each.
TEST(SintegraLeiaute, TheReaderFindsTheFaultsTheValidatorRefuses)
{
    const QString l10 = QStringLiteral("1001234567000195101234562     ") + QStringLiteral("AUTO POSTO MODELO").leftJustified(35) +
                        QStringLiteral("GOIANIA").leftJustified(30) + QStringLiteral("GO623212556620090301200903313" "31");
    const QString l11 = QStringLiteral("11") + QStringLiteral("RUA DAS PALMEIRAS").leftJustified(34) + QStringLiteral("00125") +
                        QStringLiteral(".").leftJustified(22) + QStringLiteral("SETOR CENTRAL").leftJustified(15) +
                        QStringLiteral("74000000") + QStringLiteral("JOSE DA SILVA").leftJustified(28) + QStringLiteral("006232125566");
    const QString l90 = QStringLiteral("9001234567000195101234562     9900000003") + QString(85, u' ') + u'1';
    auto arquivo = [](const QStringList& l) { return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(); };
    ASSERT_EQ(LeiautePublico(arquivo({l10, l11, l90}), QDate(2009, 3, 1), QDate(2009, 3, 31)), QStringList());
    auto troca = [](QString l, int posicao, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        return l.replace(posicao - 1, t.size(), t);
    };
    const std::pair<const char*, QStringList> casos[] = {
        {"a wrong check digit", {troca(l10, 16, "4"), l11, troca(l90, 16, "4")}},
        {"punctuation in the CEP", {l10, troca(l11, 79, "74000-00"), l90}},
        {"a zero-filled pair of an absent type", {l10, l11, troca(l90, 31, "60000000009900000003")}},
        {"a total that counts no line 90", {l10, l11, troca(l90, 31, "9900000002")}},
        {"a line of 127", {l10 + u' ', l11, l90}},
        {"an accent", {troca(l10, 66, "GOI\xC2NIA"), l11, l90}},
        {"register 11 before 10", {l11, l10, l90}},
    };
    for (const auto& [caso, linhas] : casos) EXPECT_FALSE(LeiautePublico(arquivo(linhas), QDate(2009, 3, 1), QDate(2009, 3, 31)).isEmpty()) << caso;
}


// The layout's rules between the lines, each seeded into a file the reader takes and told by name.
TEST(SintegraLeiaute, EachRuleBetweenTheLinesIsToldByName)
{
    const QString l10 = QStringLiteral("1001234567000195101234562     ") + QStringLiteral("AUTO POSTO MODELO").leftJustified(35) +
                        QStringLiteral("GOIANIA").leftJustified(30) + QStringLiteral("GO623212556620090301200903313" "31");
    const QString l11 = QStringLiteral("11") + QStringLiteral("RUA DAS PALMEIRAS").leftJustified(34) + QStringLiteral("00125") +
                        QStringLiteral(".").leftJustified(22) + QStringLiteral("SETOR CENTRAL").leftJustified(15) +
                        QStringLiteral("74000000") + QStringLiteral("JOSE DA SILVA").leftJustified(28) + QStringLiteral("006232125566");
    // An invoice of a supplier of the company's state, its two products and the freight it
    // charges; a CT-e from another state.
    const QString l50 = QStringLiteral("5099888777000100ISENTO        20090305GO011  0005011102T") + QStringLiteral("0000000001600") +
                        QString(13 * 4 + 4, u'0') + u'N';
    auto item = [](const char* numero, const char* produto, const char* quantidade, const char* valor, const char* despesa) {
        return QStringLiteral("5499888777000100011  0005011102000") + QString::fromLatin1(numero) +
               QString::fromLatin1(produto).leftJustified(14) + QString::fromLatin1(quantidade) + QString::fromLatin1(valor) +
               QString::fromLatin1(despesa) + QString(12 * 3 + 4, u'0');
    };
    const QString l54a = item("001", "101", "00000010000", "000000012000", "000000000000");
    const QString l54b = item("002", "103", "00000005000", "000000003000", "000000000000");
    const QString l54f = item("991", "", "00000000000", "000000000000", "000000001000");
    const QString l70 = QStringLiteral("7055666777000181ISENTO        20090306SP571  0000772353") + QStringLiteral("0000000035000") +
                        QString(14 * 4, u'0') + QStringLiteral("1N");
    auto l75 = [](const char* produto, const char* nome) {
        return QStringLiteral("752009030120090331") + QString::fromLatin1(produto).leftJustified(14) + QString(8, u' ') +
               QString::fromLatin1(nome).leftJustified(53) + QStringLiteral("UN    ") + QString(5 + 4 + 5 + 13, u'0');
    };
    const QString l90 = (QStringLiteral("9001234567000195101234562     5000000001540000000370000000017500000002") +
                         QStringLiteral("9900000010"))
                            .leftJustified(125) +
                        u'1';
    const QStringList limpo = {l10, l11, l50, l54a, l54b, l54f, l70, l75("101", "OLEO"), l75("103", "FILTRO"), l90};
    auto arquivo = [](const QStringList& l) { return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(); };
    auto troca = [](QString l, int posicao, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        return l.replace(posicao - 1, t.size(), t);
    };
    auto linhaTrocada = [&](int linha, int posicao, const char* texto) {
        QStringList l = limpo;
        l[linha] = troca(l[linha], posicao, texto);
        return l;
    };
    auto trocaLinhas = [&](int a, int b) {
        QStringList l = limpo;
        l.swapItemsAt(a, b);
        return l;
    };
    const struct Caso {
        const char* caso;
        QStringList linhas;
        const char* falta;
    } casos[] = {
        {"a 54 without its 50", linhaTrocada(3, 22, "000502"), "linha 4: item sem a sua nota"},
        {"a 54 under another CFOP than its 50's", linhaTrocada(4, 28, "1403"), "linha 5: item sem a sua nota"},
        {"a 54 under a freight bill", linhaTrocada(3, 3, "55666777000181571  0000772353"), "linha 4: item sem a sua nota"},
        {"a CFOP of another state for a supplier of the company's", linhaTrocada(2, 52, "2102"),
         "linha 3: CFOP 2102 não confere com a UF GO"},
        {"a CFOP of the company's state for a supplier of another", linhaTrocada(6, 52, "1353"),
         "linha 7: CFOP 1353 não confere com a UF SP"},
        {"a CFOP from abroad for a supplier of the country", linhaTrocada(2, 52, "3102"), "linha 3: CFOP 3102 não confere com a UF GO"},
        {"an exit CFOP on a purchase", linhaTrocada(2, 52, "5102"), "linha 3: CFOP de entrada inválido: 5102"},
        {"a supplier without a state", linhaTrocada(2, 39, "  "), "linha 3: UF   "},
        {"a freight bill of an invoice's model", linhaTrocada(6, 41, "01"), "linha 7: modelo 01 não é de um conhecimento"},
        {"a freight bill under another CFOP", linhaTrocada(6, 52, "2102"), "linha 7: CFOP 2102 não é de um conhecimento"},
        {"an invoice of a CT-e's model", linhaTrocada(2, 41, "57"), "linha 3: modelo 57 de um conhecimento no registro 50"},
        {"an invoice under a freight CFOP", linhaTrocada(2, 52, "1353"), "linha 3: conhecimento de frete no registro 50"},
        {"an invoice told twice", [&] { QStringList l = limpo; l.insert(3, l50); return l; }(), "linha 4: nota repetida"},
        {"an item told twice", linhaTrocada(4, 35, "001"), "linha 5: item repetido: 001"},
        {"an item number the layout has not", linhaTrocada(5, 35, "995"), "linha 6: número de item 995"},
        {"the freight with a product", linhaTrocada(5, 38, "102"), "linha 6: item 991 com produto"},
        {"a product without its 75", linhaTrocada(4, 38, "104"), "linha 5: produto sem registro 75: 104"},
        {"the items before their invoice", trocaLinhas(2, 3), "linha 4: tipo 50 depois do tipo 54"},
        {"the freight bill before the items", trocaLinhas(5, 6), "linha 7: tipo 54 depois do tipo 70"},
        {"the products before the freight bill", trocaLinhas(6, 7), "linha 8: tipo 70 depois do tipo 75"},
    };
    for (const Caso& c : casos) {
        ASSERT_EQ(LeiautePublico(arquivo(limpo), QDate(2009, 3, 1), QDate(2009, 3, 31)), QStringList()) << c.caso;
        const QStringList faltas = LeiautePublico(arquivo(c.linhas), QDate(2009, 3, 1), QDate(2009, 3, 31));
        EXPECT_TRUE(std::any_of(faltas.begin(), faltas.end(), [&](const QString& f) { return f.startsWith(QString::fromUtf8(c.falta)); }))
            << c.caso << ": " << faltas.join(QStringLiteral(" | ")).toStdString();
    }
}

}  // namespace

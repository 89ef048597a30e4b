// The Sintegra file: the record layouts field by field, a month of fuel deliveries and product
// entries byte for byte, the frame of an empty period, the checks of the screen, and the runs that
// stop (the file of an earlier run stays as it was).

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

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::fiscal_reports::GeraArquivoSintegra;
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
    const s::DadosEmpresa e{.cgc = "01234567000189", .inscricao = "10.123.456-7", .nome = "AUTO POSTO MODELO LTDA",
                            .cidade = "GOIÂNIA", .uf = "go", .telefone = "32125566"};
    const CasoCampo casos[] = {
        {"text padded", s::Texto("ABC", 5), "ABC  "},
        {"text cut", s::Texto("ABCDEF", 3), "ABC"},
        {"litres 8+3", s::Numero(v("5000.5"), 8, 3, "q"), "00005000500"},
        {"amount 10+2", s::Numero(v("10250.75"), 10, 2, "v"), "000001025075"},
        {"rate 2+2", s::Numero(v("17"), 2, 2, "a"), "1700"},
        {"half a cent away from zero", s::Numero(v("0.005"), 10, 2, "v"), "000000000001"},
        {"zero", s::Numero(Currency(), 11, 2, "v"), "0000000000000"},
        {"date", s::Data(QDate(2009, 3, 5)), "20090305"},
        {"short supplier CNPJ over zeros", s::CnpjFornecedor("123"), "12300000000000"},
        {"long supplier CNPJ cut", s::CnpjFornecedor("123456789012345"), "12345678901234"},
        {"registration digits", s::FormataInscricaoEstadual("10.123.456-7"), "101234567     "},
        {"registration without digits", s::FormataInscricaoEstadual("isento"), "ISENTO        "},
        {"empty registration", s::FormataInscricaoEstadual(""), "ISENTO        "},
        {"digits of the first 20 only", s::FormataInscricaoEstadual("12345678901234567890123"), "12345678901234"},
        {"company without registration", s::InscricaoEmpresa(""), "              "},
        {"series U in 50 and 54", s::Serie("U", true), "1  "},
        {"series U in 70", s::Serie("U", false), "U  "},
        {"note number", s::NumeroNota(" 123 "), "000123"},
        {"fax of 8 digits", s::FaxRegistro10("32125566"), "6232125566"},
        {"fax of 11 digits", s::FaxRegistro10("06232125566"), "6232125566"},
        {"fax of another size", s::FaxRegistro10("123"), "123       "},
        {"telephone of 8 digits", s::TelefoneRegistro11("32125566"), "032125566000"},
        {"telephone of 11 digits", s::TelefoneRegistro11("06232125566"), "006232125566"},
        {"telephone too long", s::TelefoneRegistro11("0623212556699"), "006232125566"},
        {"file name", s::NomeArquivoSintegra(QDate(2010, 12, 1), "POSTO EXEMPLO LTDA"), "Sintegra_12_2010_PostoExemplo.TXT"},
        {"Ltda in any case, blanks in a row", s::NomeArquivoSintegra(QDate(2009, 3, 1), " AUTO  POSTO modelo Ltda"),
         "Sintegra_03_2009_AutoPostoModelo.TXT"},
        {"register 10", s::Registro10(e, QDate(2009, 3, 1), QDate(2009, 3, 31), false).mid(95),
         "GO623212556620090301200903313" "31"},
        {"register 10 of a correction", s::Registro10(e, QDate(2009, 3, 1), QDate(2009, 3, 31), true).right(1), "2"},
        {"register 11 number and complement", s::Registro11(e, "", "125").mid(36, 27), "00125.                     "},
        {"register 11 default number", s::Registro11(e, "", "").mid(36, 5), "00000"},
        {"register 90", s::Registro90("01234567000189", "", 2, 5, 1, 4).mid(30),
         "500000000254000000056000000000700000000171000000007500000004" "9900000015" "                         1"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado)) << c.caso;
}

TEST(SintegraRegistros, ValuesNoFieldHoldsAreRefused)
{
    const s::DadosEmpresa e{.nome = QString(80, u'X'), .cidade = QString(80, u'Y'), .telefone = QString(30, u'9'),
                            .endereco = QString(80, u'Z'), .bairro = QString(40, u'B'), .cep = "74000-000 GO",
                            .contato = QString(50, u'C')};
    const std::pair<const char*, std::function<void()>> recusados[] = {
        {"negative amount", [] { s::Numero(v("-0.01"), 10, 2, "v"); }},
        {"more digits than the field", [] { s::Numero(v("100"), 2, 2, "a"); }},
        {"note above 999999", [] { s::NumeroNota("1234567"); }},
        {"note that is no number", [] { s::NumeroNota("12A"); }},
        {"empty note", [] { s::NumeroNota(" "); }},
        {"street number of six digits", [e] { s::Registro11(e, "", "123456"); }},
        {"count above eight digits", [] { s::Registro90("", "", 99999999, 1, 0, 0); }},
    };
    for (const auto& [caso, roda] : recusados) EXPECT_THROW(roda(), s::CampoInvalido) << caso;
    // Texts too long for their fields are cut, "as stored" ones too: every line keeps 126.
    EXPECT_EQ(s::Registro10(e, QDate(2009, 3, 1), QDate(2009, 3, 31), false).size(), 126);
    EXPECT_EQ(s::Registro11(e, QString(50, u'R'), "1").size(), 126);
    const s::Nota n{.cnpj = s::CnpjFornecedor("x"), .inscricao = s::FormataInscricaoEstadual(""), .uf = "gox",
                    .modelo = "123", .serie = s::Serie("ABCD", true), .numero = s::NumeroNota("1"), .cfop = "12345",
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
        e.Cep = QStringLiteral("74000000");
        e.Telefone = QStringLiteral("32125566");
        e.CGC = QStringLiteral("01234567000189");
        e.InscricaoEstadual = QStringLiteral("10.123.456-7");
        e.Contato = QStringLiteral("JOSÉ DA SILVA");
        ASSERT_TRUE(e.Incluir());
        fornecedor(1, "11222333000144", "10.987.654-3", "go");
        fornecedor(2, "55666777000188", "", "SP");
        fornecedor(3, "99888777000166", "ISENTO", "GO");
        aliquota(2, "17");
        aliquota(3, "0");
        produto(1, "GASOLINA COMUM", "LT", 2);
        produto(2, "ÓLEO DIESEL", "LT", 2);
        produto(101, "ÓLEO LUBRIFICANTE 1L", "UN", 2);
        produto(102, "Frete sobre compras", "UN", 3);
        produto(103, "FILTRO DE AR", "PC", 3);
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
        p.Unidade = QString::fromLatin1(unidade);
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
                        const char* valor, const char* serie = "1")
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
        c.Modelo = QStringLiteral("01");
        c.Serie = QString::fromLatin1(serie);
        c.CFOP = QStringLiteral("1652");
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
    // day; a shop invoice, a freight bill of another state with a freight product, an unknown
    // product; entries of another type and month left out.
    void mes()
    {
        entrega(QDate(2009, 3, 5), "1234", 1, "G", 1, "5000.5", "10250.75");
        entrega(QDate(2009, 3, 5), "1234", 1, "D", 2, "3000", "6900");
        entrega(QDate(2009, 3, 10), "1240", 1, "G", 1, "2000", "4200", "U");
        entrega(QDate(2009, 3, 20), "1250", 1, "G", 1, "1000", "2100");
        entrega(QDate(2009, 3, 20), "1250", 2, "D", 1, "500", "1150");
        entrega(QDate(2009, 4, 1), "1300", 1, "G", 1, "1000", "2100");
        nota(QDate(2009, 3, 5), "501", 3, "1102", "01", "1", "150");
        item(QDate(2009, 3, 5), "501", 3, 101, "10", "120", "1102", "01", "1");
        item(QDate(2009, 3, 5), "501", 3, 103, "5", "30", "1102", "01", "1");
        nota(QDate(2009, 3, 6), "77", 2, "2353", "08", "U", "350");
        item(QDate(2009, 3, 6), "77", 2, 102, "1", "350", "2353", "08", "U");
        nota(QDate(2009, 3, 12), "502", 3, "1102", "01", "1", "45.5");
        item(QDate(2009, 3, 12), "502", 3, 999, "2", "45.5", "1102", "01", "1");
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

    void roda(ScreenDriver& d, const QString& inicial, const QString& final)
    {
        d.replace(QStringLiteral("msk_data_i"), inicial);
        d.replace(QStringLiteral("msk_data_f"), final);
        d.click(QStringLiteral("cmd_ok"));
    }
    void rodaMarco(ScreenDriver& d)
    {
        ui.expectMessage(QStringLiteral("Produto não cadastrado!\nCodigo=999"))
            .expectMessage(QStringLiteral("O arquivo foi gerado com sucesso."));
        roda(d, QStringLiteral("01/03/2009"), QStringLiteral("31/03/2009"));
    }
    static QByteArray arquivo(const QString& nome)
    {
        QFile f(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\") + nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList linhas(const QByteArray& bytes)
    {
        QStringList l = kvt::codec::fromWindows1252(bytes).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
        return l;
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
    // The company, one read per source, the suppliers, the products, each fuel and rate once;
    // no query a day.
    EXPECT_EQ(db->statementCount(), 12);
    const QByteArray primeiro = arquivo(kMarco);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("sintegra_marco_2009.txt"), primeiro));
    for (const QString& l : linhas(primeiro)) EXPECT_EQ(kvt::codec::toWindows1252(l).size(), 126) << l.toStdString();
    EXPECT_TRUE(primeiro.contains("GOI\xC2NIA")) << "accents are one byte";
    EXPECT_EQ(d.focusedName(), "cmd_sair");

    rodaMarco(d);
    EXPECT_EQ(arquivo(kMarco), primeiro) << "a second run starts from an empty item buffer";
    EXPECT_EQ(QDir(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net"))).entryList(QDir::Files), QStringList{kMarco});
}

TEST_F(Sintegra, AnEmptyPeriodWritesTheFrameOnlyAndClearsTheValidatorsFiles)
{
    kvt::paths::makeFolder(QStringLiteral("C:\\Arquivos de programas\\Validador Sintegra"));
    for (const char* n : {"NFTEMP01.DBF", "nftemp.idx", "OUTRO.TXT"}) {
        QFile f(kvt::paths::toLocal(QStringLiteral("C:\\Arquivos de programas\\Validador Sintegra\\") + QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    GeraArquivoSintegra tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.msk_data_i->text(), "01/05/2024") << "the month before today";
    EXPECT_EQ(tela.msk_data_f->text(), "31/05/2024");
    EXPECT_EQ(d.focusedName(), "msk_data_i");
    d.click(QStringLiteral("opt_finalidade_retificacao"));
    ui.expectMessage(QStringLiteral("O arquivo foi gerado com sucesso."));
    roda(d, QStringLiteral("01/02/2009"), QStringLiteral("28/02/2009"));
    const QStringList l = linhas(arquivo(QStringLiteral("Sintegra_02_2009_AutoPostoModelo.TXT")));
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[0].startsWith(u"10") && l[0].endsWith(u"20090201200902283" "32")) << l[0].toStdString();
    EXPECT_EQ(l[1].mid(2, 39), QStringLiteral("AV. ANHANGÜERA                    00000"));
    EXPECT_EQ(l[2].mid(30, 70), QStringLiteral("50000000005400000000600000000070000000007100000000750000000099000000" "03"));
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
    struct Caso {
        const char* inicial;
        const char* final;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"31/02/2009", "28/02/2009", "Informe a data inicial.", "msk_data_i"},
        {"01/02/2009", "", "Informe a data final.", "msk_data_f"},
        {"10/02/2009", "09/02/2009", "Data final deve ser maior ou igual a 10/02/2009.", "msk_data_f"},
    };
    for (const auto& c : casos) {
        ui.expectMessage(QString::fromLatin1(c.mensagem));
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

TEST_F(Sintegra, ARunThatStopsLeavesTheEarlierFileAsItWas)
{
    mes();
    GeraArquivoSintegra tela;
    ScreenDriver d(&tela);
    rodaMarco(d);
    const QByteArray antes = arquivo(kMarco);
    ASSERT_FALSE(antes.isEmpty());
    // Each case changes the month, runs, and puts the month back.
    struct Caso {
        const char* caso;
        const char* muda;
        const char* desfaz;
        const char* mensagem;
        const char* titulo;
    } casos[] = {
        {"a missing supplier", "DELETE FROM Fornecedor WHERE Codigo = 3",
         "INSERT INTO Fornecedor (Empresa, Codigo, CGC, Estado, [Inscricao Estadual]) VALUES (1, 3, '99888777000166', 'GO', 'ISENTO')",
         "Fornecedor não cadastrado!", "Erro na geração do arquivo!"},
        {"a note above 999999", "UPDATE Entrada_Combustivel_LMC SET [Numero da Nota] = '1234567' WHERE [Numero da Nota] = '1240'",
         "UPDATE Entrada_Combustivel_LMC SET [Numero da Nota] = '1240' WHERE [Numero da Nota] = '1234567'",
         "Não foi possível processar o arquivo.\nErro de número 6\nNota 1234567 de 10/03/2009, fornecedor 1: Número = 1234567",
         "GeraRsItemEntradaCombustivel"},
        {"a negative cost", "UPDATE Entrada_Produto SET [Total do Custo] = -1 WHERE [Codigo do Produto] = 103",
         "UPDATE Entrada_Produto SET [Total do Custo] = 30 WHERE [Codigo do Produto] = 103",
         "Não foi possível processar o arquivo.\nErro de número 6\nNota 501 de 05/03/2009, fornecedor 3: Total do Custo",
         "GeraRsItemEntradaProduto"},
        {"an invoice total of 12 whole digits",
         "UPDATE EntradaProdutoCabecalho SET [Total da Nota] = 123456789012.34 WHERE [Numero do Documento] = '77'",
         "UPDATE EntradaProdutoCabecalho SET [Total da Nota] = 350 WHERE [Numero do Documento] = '77'",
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

}  // namespace

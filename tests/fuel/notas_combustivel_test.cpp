// The invoice checks of a fuel delivery: the NF-e access key compared field by field, and the CST
// that the fuel and the supplier call for.

#include "combustivel_fixture.h"

#include "records/cParametro.h"

namespace {

using kvt::fuel::CstEsperada;
using kvt::fuel::ValidaChaveAcesso;
using kvt::test::chaveNfe;
using kvt::test::kCnpjSol;

// The key and the note's data agree by default, and a case departs from them in one respect, so
// the answer can be traced to that field. The order of the checks shows in the missing date: it
// fails at the year, before the month is looked at.
TEST(ChaveAcesso, EachFieldIsComparedInTurnAndTheFirstMismatchAnswered)
{
    const QDate emissao(2024, 6, 10);
    // An NF-e key has 44 digits: state, year and month, CNPJ, model, series, number, emission
    // form, a numeric code and the check digit. State code 35 is São Paulo, which is why the
    // default "SP" agrees with it.
    const QString boa = chaveNfe(QStringLiteral("35"), emissao, kCnpjSol, 1, 1234);
    // Positions count from 1 as in the key's layout, while QString counts from 0. Replacing
    // position 21 with "65" therefore overwrites indexes 20 and 21, the model, and leaves the
    // length at 44. The valid key itself is not touched.
    auto troca = [&](int posicao, const QString& texto) {
        QString k = boa;
        k.replace(posicao - 1, texto.size(), texto);
        return k;
    };
    // A key changed after its check digit was drawn keeps the old digit: "refaz" draws it again.
    auto refaz = [](const QString& k) { return k.left(43) + QString::number(kvt::fuel::DigitoChaveAcesso(k.left(43))); };
    // The defaults describe the note that the valid key belongs to. Designated initializers must
    // follow the order of declaration, so a new field has to be placed where the existing cases
    // can still name it in order.
    const struct {
        const char* caso;
        QString chave;
        QString uf = QStringLiteral("SP");
        QDate emissao = QDate(2024, 6, 10);
        QString serie = QStringLiteral("1");
        long long numero = 1234;
        QString modelo = QStringLiteral("55");
        const char* resposta;
    } casos[] = {
        {.caso = "valid", .chave = boa, .resposta = "OK"},
        {.caso = "series 001 matches 1", .chave = boa, .serie = QStringLiteral("001"), .resposta = "OK"},
        {.caso = "43 digits", .chave = boa.left(43), .resposta = "Tamanho inferior a 44 digitos"},
        {.caso = "45 digits", .chave = boa + u'1', .resposta = "Tamanho inferior a 44 digitos"},
        {.caso = "another state", .chave = boa, .uf = QStringLiteral("MG"), .resposta = "UF divergente com o emitente"},
        {.caso = "unknown state code passes", .chave = refaz(troca(1, QStringLiteral("99"))), .uf = QStringLiteral("MG"),
         .resposta = "OK"},
        {.caso = "year", .chave = boa, .emissao = QDate(2023, 6, 10), .resposta = "Ano divergente"},
        {.caso = "month", .chave = boa, .emissao = QDate(2024, 7, 10), .resposta = "Mês divergente"},
        {.caso = "no emission date", .chave = boa, .emissao = QDate(), .resposta = "Ano divergente"},
        {.caso = "cnpj", .chave = refaz(troca(7, QStringLiteral("2"))), .resposta = "CNPJ divergente"},
        {.caso = "model 65 in the key", .chave = refaz(troca(21, QStringLiteral("65"))),
         .resposta = "Modelo do Documento Fiscal divergente"},
        {.caso = "series", .chave = boa, .serie = QStringLiteral("2"), .resposta = "Série do Documento Fiscal divergente"},
        {.caso = "number", .chave = boa, .numero = 1235, .resposta = "Número da Nota Fiscal divergente"},
        {.caso = "emission form 6", .chave = chaveNfe(QStringLiteral("35"), emissao, kCnpjSol, 1, 1234, 6),
         .resposta = "Forma de emissão divergente"},
        {.caso = "emission form 0", .chave = chaveNfe(QStringLiteral("35"), emissao, kCnpjSol, 1, 1234, 0),
         .resposta = "Forma de emissão divergente"},
        {.caso = "check digit", .chave = troca(44, QString::number((boa.at(43).digitValue() + 1) % 10)),
         .resposta = "Dígito divergente"},
        {.caso = "valid key, screen model 1", .chave = boa, .modelo = QStringLiteral("1"),
         .resposta = "Modelo do documento deve ser 55"},
    };
    // The check digit case adds 1 modulo 10 to the last digit, so a 9 becomes 0 and the result
    // differs from the right digit whatever that is. It is not drawn again, unlike in the cases
    // that change an earlier field.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ValidaChaveAcesso(c.chave, c.uf, c.emissao, kCnpjSol, c.serie, c.numero, c.modelo),
                  QString::fromUtf8(c.resposta));
    }
    // The weights start at 2 from the last digit: a remainder of 0 gives 0, one of 2 gives 9.
    EXPECT_EQ(kvt::fuel::DigitoChaveAcesso(QStringLiteral("0000000000000000000000000000000000000000000")), 0);
    // The function takes the 43 digits before the check digit. Here the sum is 1 × 2 = 2, the
    // remainder by 11 is 2, and 11 − 2 gives 9.
    EXPECT_EQ(kvt::fuel::DigitoChaveAcesso(QStringLiteral("0000000000000000000000000000000000000000001")), 9);
}

class CstCombustivel : public kvt::test::KvtDbTest {
protected:
    // ASSERT_TRUE returns from this helper and not from the calling test, so a refused insert is
    // reported while the test runs on without the parameter.
    void parametro(const QString& nome, bool logico, const QString& texto = {})
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = nome;
        p.ValorLogico = logico;
        p.ValorTexto = texto;
        ASSERT_TRUE(p.Incluir());
    }
};

TEST_F(CstCombustivel, AlcoholFollowsItsSupplierUnlessTheStationTreatsItAsEveryFuel)
{
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    root.write(gArquivoIni, "[COMBUSTIVEL]\r\nFornecedor Alcool CST 010=usina sul\r\n");
    parametro(QStringLiteral("FORNECEDOR ALCOOL CST 010 SEQ:03"), false, QStringLiteral("NORTE#"));
    // Fuel codes are two characters wide, with a blank after a single letter, so "A " and "AA" are
    // different fuels. The last case repeats the supplier that gave "010" and changes the flag
    // alone, which shows that the flag outranks the supplier.
    const struct {
        const char* combustivel;
        bool alcool060;
        const char* fornecedor;
        const char* cst;
    } casos[] = {
        {"G ", false, "USINA NORTE1", "060"},
        {"D ", false, "QUALQUER", "060"},
        {"A ", false, "USINA NORTE1 LTDA", "010"},      // "*NORTE#*", case-sensitive
        {"A ", false, "USINA NORTEX", "070"},           // "#" is one digit
        {"A ", false, "usina norte1", "070"},
        {"A ", false, "ALCOOL DA USINA SUL", "010"},   // the system's setting, without regard to case
        {"AA", false, "DISTRIBUIDORA SOL", "070"},
        {"A ", true, "USINA NORTE1", "060"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.combustivel) + c.fornecedor);
        EXPECT_EQ(CstEsperada(QString::fromLatin1(c.combustivel), c.alcool060, QString::fromLatin1(c.fornecedor)),
                  QString::fromLatin1(c.cst));
    }
    // Asked before the parameter exists, the answer is false; asked again after the insert it is
    // true. The order of these lines matters, since the first check covers the missing row.
    EXPECT_FALSE(kvt::fuel::AlcoolCst060());
    parametro(QStringLiteral("ALCOOL CST 060"), true);
    EXPECT_TRUE(kvt::fuel::AlcoolCst060());
    // The states are compared without regard to case. A CFOP starting with 2 is a purchase from
    // another state, one starting with 1 a purchase within the state.
    EXPECT_EQ(kvt::fuel::CfopEntrada(QStringLiteral("mg"), QStringLiteral("SP")), QStringLiteral("2652"));
    EXPECT_EQ(kvt::fuel::CfopEntrada(QStringLiteral("sp"), QStringLiteral("SP")), QStringLiteral("1652"));
}

}  // namespace

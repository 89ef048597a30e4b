/*
 * Holds the fiscal rules for a supplier's fuel invoice: it checks the 44-digit access key against
 * the invoice data and derives the expected CST and CFOP. The functions return their answer and
 * write nothing; what varies between installations is read from cParametro and the ini file at the
 * time of the call. AlcoolCst060 supplies the flag that CstEsperada takes as an argument.
 */
#include "fuel/notas_combustivel.h"

#include "records/cParametro.h"
#include "shell/kvt_variaveis_globais.h"

#include <array>

namespace kvt::fuel {

namespace {

struct Estado {
    int codigo;
    const char* sigla;
};
// The IBGE codes of the states, as the access key writes them.
constexpr std::array<Estado, 27> kEstados{{
    {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"}, {21, "MA"}, {22, "PI"},
    {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"}, {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"},
    {33, "RJ"}, {35, "SP"}, {41, "PR"}, {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"},
}};

// The numeric value of a text of digits ("001" → 1); -1 when it holds anything else or nothing.
long long valorNumerico(const QString& texto)
{
    bool ok = false;
    const long long v = texto.trimmed().toLongLong(&ok);
    return ok ? v : -1;
}

// Matches text from i against pattern from j: * stands for any run, ? for one character, # for a
// digit, and anything else must be equal, case included. Both have to end together.
bool confere(const QString& texto, int i, const QString& modelo, int j)
{
    while (j < modelo.size()) {
        const QChar m = modelo.at(j);
        if (m == u'*') {
            // Tries each length for the star, beginning with none and going up to the end of the
            // text. For "XABY" and "*AB*", k = 0 fails on X, k = 1 matches AB and the last star
            // takes the Y.
            for (int k = i; k <= texto.size(); ++k)
                if (confere(texto, k, modelo, j + 1)) return true;
            return false;
        }
        if (i >= texto.size()) return false;
        const QChar c = texto.at(i);
        if (m == u'?') {
        } else if (m == u'#') {
            if (!c.isDigit()) return false;
        } else if (m != c) {
            return false;
        }
        ++i;
        ++j;
    }
    return i == texto.size();
}

}  // namespace

bool cUf::LocalizarCodigo(const QString& pCodigo)
{
    // Compares as numbers; text that is not a number becomes -1, which no state has. Sigla is left
    // alone when nothing is found.
    const long long codigo = valorNumerico(pCodigo);
    for (const Estado& e : kEstados)
        if (e.codigo == codigo) {
            Sigla = QString::fromLatin1(e.sigla);
            return true;
        }
    return false;
}

// Weights run 2 to 9 from the right and start over. For "12" the sum is 2*2 + 1*3 = 7, so the
// digit is 11 - 7 = 4. Remainders 0 and 1 would give 11 and 10, which are not single digits, and
// yield 0. Expects digits only, which ValidaChaveAcesso has checked before calling.
int DigitoChaveAcesso(const QString& chave43)
{
    int soma = 0;
    int peso = 2;
    for (int i = int(chave43.size()) - 1; i >= 0; --i) {
        soma += chave43.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Returns "OK" or the message of the first mismatch, so the order of the tests decides what the
// user reads. Length and digits come first because the later steps cut the key at fixed positions.
QString ValidaChaveAcesso(const QString& chave, const QString& ufEmitente, const QDate& dataEmissao,
                          const QString& cnpj, const QString& serie, long long numeroNota, const QString& modeloTela)
{
    if (chave.size() != 44) return QStringLiteral("Tamanho inferior a 44 digitos");
    for (const QChar c : chave)
        if (!c.isDigit()) return QStringLiteral("Tamanho inferior a 44 digitos");
    cUf uf;
    if (uf.LocalizarCodigo(chave.mid(0, 2)) && uf.Sigla != ufEmitente) return QStringLiteral("UF divergente com o emitente");
    // The emission date as "dd/MM/yyyy": a date the screen cannot read compares as nothing.
    const QString emissao = dataEmissao.isValid() ? dataEmissao.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // Position 8 of the date text is the last two digits of the year and position 3 the month. An
    // invalid date leaves the text empty, so the key is refused here.
    if (chave.mid(2, 2) != emissao.mid(8, 2)) return QStringLiteral("Ano divergente");
    if (chave.mid(4, 2) != emissao.mid(3, 2)) return QStringLiteral("Mês divergente");
    // Compared as text, so cnpj has to arrive as 14 characters without punctuation.
    if (chave.mid(6, 14) != cnpj) return QStringLiteral("CNPJ divergente");
    if (chave.mid(20, 2) != QLatin1String("55")) return QStringLiteral("Modelo do Documento Fiscal divergente");
    // Compared as numbers, so a series typed as "1" agrees with "001" in the key. An empty series
    // becomes -1 and agrees with none.
    if (valorNumerico(chave.mid(22, 3)) != valorNumerico(serie)) return QStringLiteral("Série do Documento Fiscal divergente");
    if (numeroNota != valorNumerico(chave.mid(25, 9))) return QStringLiteral("Número da Nota Fiscal divergente");
    const int forma = chave.at(34).digitValue();
    if (forma < 1 || forma > 5) return QStringLiteral("Forma de emissão divergente");
    if (chave.at(43).digitValue() != DigitoChaveAcesso(chave.left(43))) return QStringLiteral("Dígito divergente");
    if (modeloTela != QLatin1String("55")) return QStringLiteral("Modelo do documento deve ser 55");
    return QStringLiteral("OK");
}

bool ConfereModelo(const QString& texto, const QString& modelo) { return confere(texto, 0, modelo, 0); }

bool AlcoolCst060()
{
    cParametro p;
    return p.LocalizarCodigo(1, QStringLiteral("ALCOOL CST 060")) && p.ValorLogico;
}

QString CstEsperada(const QString& tipoCombustivel, bool alcoolCst060, const QString& nomeFornecedor)
{
    if (!tipoCombustivel.startsWith(u'A') || alcoolCst060) return QStringLiteral("060");
    cParametro p;
    // All ten numbered parameters, 01 to 10, are tried, so gaps in the numbering do no harm. The
    // stored text is used as a pattern within the supplier's name and is case-sensitive, unlike
    // the ini setting below.
    for (int i = 1; i <= 10; ++i) {
        const QString nome = QStringLiteral("FORNECEDOR ALCOOL CST 010 SEQ:") + QString::number(i).rightJustified(2, u'0');
        if (p.LocalizarCodigo(1, nome) && ConfereModelo(nomeFornecedor, u'*' + p.ValorTexto + u'*'))
            return QStringLiteral("010");
    }
    // The setting of the system for one more supplier; empty names none.
    const QString fragmento = LeIni(QStringLiteral("COMBUSTIVEL"), QStringLiteral("Fornecedor Alcool CST 010"), gArquivoIni);
    if (!fragmento.isEmpty() && nomeFornecedor.toUpper().contains(fragmento.toUpper())) return QStringLiteral("010");
    return QStringLiteral("070");
}

QString CfopEntrada(const QString& ufFornecedor, const QString& ufEmpresa)
{
    // Supplier and company in different states give 2652, in the same state 1652; "sp" and "SP"
    // count as the same.
    return ufFornecedor.toUpper() != ufEmpresa.toUpper() ? QStringLiteral("2652") : QStringLiteral("1652");
}

}  // namespace kvt::fuel

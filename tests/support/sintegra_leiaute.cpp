/*
 * Checks a fixed-width SINTEGRA file and returns its faults as texts; an empty list means none was
 * found. A single pass cuts each line into named fields by a layout table, then checks them alone
 * and against what earlier lines left behind, such as register 10's CNPJ, IE and UF and the count
 * of lines per type. Invoices, items and products are collected on the way and matched after the
 * pass, because an item's product register comes later in the file. Faults don't stop the check,
 * though a line of wrong length or unknown type is skipped.
 */
#include "sintegra_leiaute.h"

#include "fiscal_reports/sintegra_cfop.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kvt::test {

namespace {

// Each register's fields: position (from 1), width, and kind: N digits, D a date yyyymmdd, X text.
struct CampoLeiaute {
    const char* nome;
    int inicio, largura;
    char tipo;
};
// Built on the first call and shared afterwards. Register 90 leaves positions 31 to 125 out of its
// fields, because its list of totals varies in length; LeiautePublico reads that stretch by hand.
const std::map<int, std::vector<CampoLeiaute>>& Leiaute()
{
    static const std::map<int, std::vector<CampoLeiaute>> l = {
        {10, {{"Tipo", 1, 2, 'N'}, {"CNPJ", 3, 14, 'N'}, {"IE", 17, 14, 'X'}, {"Nome", 31, 35, 'X'}, {"Municipio", 66, 30, 'X'},
              {"UF", 96, 2, 'X'}, {"Fax", 98, 10, 'N'}, {"Data inicial", 108, 8, 'D'}, {"Data final", 116, 8, 'D'},
              {"Estrutura", 124, 1, 'X'}, {"Natureza", 125, 1, 'X'}, {"Finalidade", 126, 1, 'X'}}},
        {11, {{"Tipo", 1, 2, 'N'}, {"Logradouro", 3, 34, 'X'}, {"Numero", 37, 5, 'N'}, {"Complemento", 42, 22, 'X'},
              {"Bairro", 64, 15, 'X'}, {"CEP", 79, 8, 'N'}, {"Contato", 87, 28, 'X'}, {"Telefone", 115, 12, 'N'}}},
        {50, {{"Tipo", 1, 2, 'N'}, {"CNPJ", 3, 14, 'N'}, {"IE", 17, 14, 'X'}, {"Data", 31, 8, 'D'}, {"UF", 39, 2, 'X'},
              {"Modelo", 41, 2, 'N'}, {"Serie", 43, 3, 'X'}, {"Numero", 46, 6, 'N'}, {"CFOP", 52, 4, 'N'}, {"Emitente", 56, 1, 'X'},
              {"Valor total", 57, 13, 'N'}, {"Base ICMS", 70, 13, 'N'}, {"ICMS", 83, 13, 'N'}, {"Isenta", 96, 13, 'N'},
              {"Outras", 109, 13, 'N'}, {"Aliquota", 122, 4, 'N'}, {"Situacao", 126, 1, 'X'}}},
        {54, {{"Tipo", 1, 2, 'N'}, {"CNPJ", 3, 14, 'N'}, {"Modelo", 17, 2, 'N'}, {"Serie", 19, 3, 'X'}, {"Numero", 22, 6, 'N'},
              {"CFOP", 28, 4, 'N'}, {"CST", 32, 3, 'X'}, {"Item", 35, 3, 'N'}, {"Produto", 38, 14, 'X'}, {"Quantidade", 52, 11, 'N'},
              {"Valor", 63, 12, 'N'}, {"Desconto", 75, 12, 'N'}, {"Base ICMS", 87, 12, 'N'}, {"Base ST", 99, 12, 'N'},
              {"IPI", 111, 12, 'N'}, {"Aliquota", 123, 4, 'N'}}},
        {70, {{"Tipo", 1, 2, 'N'}, {"CNPJ", 3, 14, 'N'}, {"IE", 17, 14, 'X'}, {"Data", 31, 8, 'D'}, {"UF", 39, 2, 'X'},
              {"Modelo", 41, 2, 'N'}, {"Serie", 43, 1, 'X'}, {"Subserie", 44, 2, 'X'}, {"Numero", 46, 6, 'N'}, {"CFOP", 52, 4, 'N'},
              {"Valor total", 56, 13, 'N'}, {"Base ICMS", 69, 14, 'N'}, {"ICMS", 83, 14, 'N'}, {"Isenta", 97, 14, 'N'},
              {"Outras", 111, 14, 'N'}, {"Frete", 125, 1, 'N'}, {"Situacao", 126, 1, 'X'}}},
        {75, {{"Tipo", 1, 2, 'N'}, {"Data inicial", 3, 8, 'D'}, {"Data final", 11, 8, 'D'}, {"Produto", 19, 14, 'X'},
              {"NCM", 33, 8, 'X'}, {"Descricao", 41, 53, 'X'}, {"Unidade", 94, 6, 'X'}, {"Aliquota IPI", 100, 5, 'N'},
              {"Aliquota ICMS", 105, 4, 'N'}, {"Reducao", 109, 5, 'N'}, {"Base ST", 114, 13, 'N'}}},
        {90, {{"Tipo", 1, 2, 'N'}, {"CNPJ", 3, 14, 'N'}, {"IE", 17, 14, 'X'}, {"Registros 90", 126, 1, 'N'}}},
    };
    return l;
}

// Accepts only ASCII 0 to 9, so a blank inside a numeric field is a fault: numbers must be
// zero-filled. Empty text is not a number either.
bool soDigitos(QStringView t)
{
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The check digits of a CNPJ (14 digits) or of a CPF zero-filled to 14.
bool DocumentoValido(const QString& d)
{
    auto dv = [](const QString& base, std::initializer_list<int> pesos) {
        int soma = 0, k = 0;
        for (int p : pesos) soma += (base[k++].unicode() - u'0') * p;
        const int r = soma % 11;
        // Remainders 0 and 1 give the digit 0, others 11 minus the remainder: a sum of 102 leaves
        // 3 and gives 8.
        return QChar(u'0' + (r < 2 ? 0 : 11 - r));
    };
    // d must have 14 characters, since it is indexed directly; the layout's CNPJ fields are that
    // wide. The second digit's base includes the first check digit.
    const bool cnpj = dv(d.left(12), {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[12] &&
                      dv(d.left(13), {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[13];
    // Fourteen zeros satisfy the arithmetic, so they are excluded by hand; the CPF branch turns
    // them down as well.
    if (cnpj && d != QString(14, u'0')) return true;
    // A CPF has 11 digits, so filled to 14 it starts with three zeros.
    if (!d.startsWith(u"000")) return false;
    const QString c = d.mid(3);
    auto dvCpf = [&c](int n) {
        int soma = 0;
        for (int k = 0; k < n; ++k) soma += (c[k].unicode() - u'0') * (n + 1 - k);
        // The weights fall from n + 1 to 2. The last % 10 turns a remainder of 10 into 0: a sum of
        // 12 gives 120 % 11 = 10, hence 0.
        return QChar(u'0' + soma * 10 % 11 % 10);
    };
    // Eleven equal digits pass the arithmetic and must be refused separately: for all ones the
    // sums are 54 and 65, and both give 1.
    return dvCpf(9) == c[9] && dvCpf(10) == c[10] && c != QString(11, c[0]);
}

// The check digits of a state registration of the states the fixtures use.
bool InscricaoValida(const QString& campo, const QString& uf)
{
    const QString t = campo.trimmed();
    if (t == u"ISENTO") return true;
    // The second test requires the number to start at the field's first position, with blanks only
    // after it. A blank field fails as non-numeric.
    if (!soDigitos(t) || campo.left(t.size()) != t) return false;
    auto digito = [&t](int k) { return t[k].unicode() - u'0'; };
    if (uf == u"GO") {
        if (t.size() != 9) return false;
        int soma = 0;
        for (int k = 0; k < 8; ++k) soma += digito(k) * (9 - k);
        const int r = soma % 11, n = t.left(8).toInt();
        // A remainder of 1 gives 1 inside one range of numbers and 0 outside it. For 10103105 the
        // weighted sum is 45, the remainder 1 and the digit 1, as it is the first number of that
        // range.
        const int dv = r == 0 ? 0 : r == 1 ? (n >= 10103105 && n <= 10119997 ? 1 : 0) : 11 - r;
        return digito(8) == dv;
    }
    // Two check digits: the ninth covers the first eight digits, the twelfth covers the eleven
    // before it, the ninth included. A remainder of 10 counts as 0.
    if (uf == u"SP") {
        if (t.size() != 12) return false;
        const int p1[] = {1, 3, 4, 5, 6, 7, 8, 10};
        int soma = 0;
        for (int k = 0; k < 8; ++k) soma += digito(k) * p1[k];
        const int p2[] = {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma2 = 0;
        for (int k = 0; k < 11; ++k) soma2 += digito(k) * p2[k];
        return digito(8) == soma % 11 % 10 && digito(11) == soma2 % 11 % 10;
    }
    // For other states only the digits and their alignment have been checked, not the length.
    return true;
}

// Register 10 must use one of these; registers 50 and 70 may also carry cf::kUfExterior.
const QStringList kUfs = QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO").split(u' ');

// Every fault the validator would find in the file's bytes: lengths, characters, the registers'
// order, each field's kind, the documents' check digits, the items' invoices and products, and
// register 90's totals.
}  // namespace

QStringList LeiautePublico(const QByteArray& bytes, const QDate& inicial, const QDate& final)
{
    QStringList faltas;
    // The text goes in last, so a percent mark taken from the file's content isn't read as a
    // placeholder.
    auto falta = [&faltas](int n, const QString& t) { faltas << QStringLiteral("linha %1: %2").arg(n).arg(t); };
    // Tests the table itself: the farthest end among a type's fields must be position 126, as with
    // Situacao in register 50 (126 + 1 - 1). Gaps or overlaps inside a line would not show here.
    for (const auto& [tipo, campos] : Leiaute()) {
        int fim = 0;
        for (const CampoLeiaute& c : campos) fim = std::max(fim, c.inicio + c.largura - 1);
        if (tipo != 90 && fim != 126) faltas << QStringLiteral("leiaute %1 com %2 posições").arg(tipo).arg(fim);
    }
    if (!bytes.endsWith("\r\n")) faltas << QStringLiteral("o arquivo não termina em CR LF");
    QList<QByteArray> linhas = bytes.split('\n');
    // Splitting leaves an empty piece after the final LF. It has to go, because register 90's
    // grand total is compared with the number of lines.
    if (!linhas.isEmpty() && linhas.back().isEmpty()) linhas.removeLast();
    std::map<int, int> contagem;
    int anterior = 0;
    QString cnpj10, ie10, uf10;
    std::set<QString> notas, itens54, produtos75;
    // The line number is kept with each key so that faults found after the pass can still name
    // their line.
    std::vector<std::pair<int, QString>> documentos54, produtos54;
    // As yyyyMMdd text, dates sort in calendar order, which lets the period be compared as
    // strings.
    const QString periodoI = inicial.toString(QStringLiteral("yyyyMMdd")), periodoF = final.toString(QStringLiteral("yyyyMMdd"));
    for (int n = 1; n <= int(linhas.size()); ++n) {
        QByteArray b = linhas[n - 1];
        if (!b.endsWith('\r')) falta(n, QStringLiteral("sem CR antes do LF"));
        else b.chop(1);
        // The CR is already cut off, so one found here is a stray. The cast keeps bytes above 0x7F
        // from turning negative where char is signed. One fault per line is enough.
        for (char c : b)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
                falta(n, QStringLiteral("caractere %1 fora do ASCII").arg(int(static_cast<unsigned char>(c))));
                break;
            }
        // Latin-1 makes one character of each byte, so field positions stay byte positions even
        // when a line holds bad characters.
        const QString l = QString::fromLatin1(b);
        // A skipped line is missing from contagem but still counts in linhas.size(), so register
        // 90's totals by type may be reported too.
        if (l.size() != 126) {
            falta(n, QStringLiteral("%1 caracteres").arg(l.size()));
            continue;
        }
        // Letters convert to 0, which the table doesn't have, so they are reported as an unknown
        // type.
        const int tipo = l.left(2).toInt();
        const auto leiaute = Leiaute().find(tipo);
        if (leiaute == Leiaute().end()) {
            falta(n, QStringLiteral("tipo %1").arg(l.left(2)));
            continue;
        }
        if (tipo < anterior) falta(n, QStringLiteral("tipo %1 depois do tipo %2").arg(tipo).arg(anterior));
        // Updated even after a fault, so a misplaced block is reported once: 50, 75, 54, 54 gives
        // a single fault.
        anterior = tipo;
        ++contagem[tipo];
        std::map<QString, QString> f;
        for (const CampoLeiaute& c : leiaute->second) {
            // Positions count from 1 and mid() from 0: CFOP of register 50, at 52 with width 4, is
            // mid(51, 4).
            const QString v = l.mid(c.inicio - 1, c.largura);
            f[QString::fromLatin1(c.nome)] = v;
            if ((c.tipo == 'N' || c.tipo == 'D') && !soDigitos(v))
                falta(n, QStringLiteral("%1 não numérico: \"%2\"").arg(QString::fromLatin1(c.nome), v));
            if (c.tipo == 'D' && !QDate::fromString(v, QStringLiteral("yyyyMMdd")).isValid())
                falta(n, QStringLiteral("%1 não é data: %2").arg(QString::fromLatin1(c.nome), v));
        }
        auto documento = [&](const QString& campo) {
            if (!DocumentoValido(f[campo])) falta(n, QStringLiteral("CNPJ/CPF inválido: ") + f[campo]);
        };
        // Both ends of the period are included.
        auto dentro = [&](const QString& campo) {
            if (f[campo] < periodoI || f[campo] > periodoF) falta(n, QStringLiteral("%1 fora do período: %2").arg(campo, f[campo]));
        };
        namespace cf = kvt::fiscal_reports::sintegra;
        // A document the company takes (issued by the partner): a CFOP of entry, its first digit
        // where the partner's state is.
        auto entrada = [&](const QString& cfop) {
            const cf::RegraCfop* r = cf::RegraDoCfop(cfop);
            if (!r || !r->entrada) {
                falta(n, QStringLiteral("CFOP de entrada inválido: ") + cfop);
                return;
            }
            // uf10 is filled by register 10, so that line has to come before the documents.
            if (!cf::LocalConfere(*r, f["UF"], uf10))
                falta(n, QStringLiteral("CFOP %1 não confere com a UF %2 do remetente (informante %3)").arg(cfop, f["UF"], uf10));
        };
        // The invoice an item belongs to: CNPJ, model, series, number and CFOP.
        const QString chave = f["CNPJ"] + f["Modelo"] + f["Serie"] + f["Numero"] + f["CFOP"];
        switch (tipo) {
        case 10:
            if (n != 1) falta(n, QStringLiteral("registro 10 fora da primeira linha"));
            documento("CNPJ");
            // Kept with its padding; register 90 must repeat the CNPJ and IE character for
            // character.
            cnpj10 = f["CNPJ"];
            ie10 = f["IE"];
            uf10 = f["UF"];
            if (!kUfs.contains(uf10)) falta(n, QStringLiteral("UF ") + uf10);
            if (!InscricaoValida(ie10, uf10)) falta(n, QStringLiteral("inscrição estadual inválida: ") + ie10);
            if (f["Data inicial"] != periodoI || f["Data final"] != periodoF) falta(n, QStringLiteral("período"));
            // These fields are one character wide, so contains() works as a test for membership in
            // the set.
            if (f["Estrutura"] != u"3" || !QStringLiteral("123").contains(f["Natureza"]) || !QStringLiteral("12345").contains(f["Finalidade"]))
                falta(n, QStringLiteral("códigos do convênio"));
            break;
        case 11:
            if (n != 2) falta(n, QStringLiteral("registro 11 fora da segunda linha"));
            if (f["Logradouro"].trimmed().isEmpty()) falta(n, QStringLiteral("logradouro em branco"));
            break;
        case 50:
        case 70:
            documento("CNPJ");
            dentro("Data");
            if (!kUfs.contains(f["UF"]) && f["UF"] != QStringView(cf::kUfExterior)) falta(n, QStringLiteral("UF ") + f["UF"]);
            // A register 50 with Emitente P skips the entry test.
            if (tipo == 70 || f["Emitente"] == u"T") entrada(f["CFOP"]);
            if (!InscricaoValida(f["IE"], f["UF"])) falta(n, QStringLiteral("inscrição estadual inválida: ") + f["IE"]);
            // Only model 55 may leave the series blank.
            if (f["Serie"].trimmed().isEmpty() && f["Modelo"] != u"55") falta(n, QStringLiteral("série em branco"));
            if (tipo == 50 && !QStringLiteral("PT").contains(f["Emitente"])) falta(n, QStringLiteral("emitente ") + f["Emitente"]);
            if (!QStringLiteral("NSEX24").contains(f["Situacao"])) falta(n, QStringLiteral("situação ") + f["Situacao"]);
            if (tipo == 70) {
                if (!QStringLiteral("012").contains(f["Frete"])) falta(n, QStringLiteral("modalidade do frete ") + f["Frete"]);
                if (!cf::EhModeloConhecimento(f["Modelo"]))
                    falta(n, QStringLiteral("modelo %1 não é de um conhecimento de transporte").arg(f["Modelo"]));
                if (!cf::EhServicoTransporte(f["CFOP"])) falta(n, QStringLiteral("CFOP %1 não é de um conhecimento de transporte").arg(f["CFOP"]));
            } else {
                // The same two predicates as for register 70, with the opposite demand: a
                // transport document belongs in 70 and nowhere in 50.
                if (cf::EhModeloConhecimento(f["Modelo"])) falta(n, QStringLiteral("modelo %1 de um conhecimento no registro 50").arg(f["Modelo"]));
                if (cf::EhServicoTransporte(f["CFOP"])) falta(n, QStringLiteral("conhecimento de frete no registro 50"));
                // Only an invoice of a 50 has items.
                if (!notas.insert(chave).second) falta(n, QStringLiteral("nota repetida (mesmo CNPJ, modelo, série, número e CFOP)"));
            }
            break;
        case 54: {
            documento("CNPJ");
            // Text that isn't a number becomes 0 and is refused below.
            const int item = f["Item"].toInt();
            // 001 to 990 are the products; 991 to 999 the invoice's freight, insurance and other
            // amounts, which name no product and carry their amount as an expense.
            const bool despesa = item >= 991;
            // Any Item that reaches 991 is three digits long, so it can't match across the blanks
            // of the list.
            if (item == 0 || (despesa && !QStringLiteral("991 992 993 997 998 999").contains(f["Item"])))
                falta(n, QStringLiteral("número de item %1").arg(f["Item"]));
            if (despesa) {
                // These fields hold 11 and 12 digits, more than an int can. toInt() would return 0
                // on overflow and pass a large amount as none.
                if (!f["Produto"].trimmed().isEmpty() || f["Quantidade"].toLongLong() != 0 || f["Valor"].toLongLong() != 0)
                    falta(n, QStringLiteral("item %1 com produto, quantidade ou valor do produto").arg(f["Item"]));
            } else {
                if (f["Produto"].trimmed().isEmpty()) falta(n, QStringLiteral("produto em branco"));
                // Expense items are left out, so they need no register 75.
                produtos54.emplace_back(n, f["Produto"]);
            }
            // The key's parts have fixed widths and can be joined without separators. They go by
            // field name, so a 50 and a 54 give the same key although their positions differ.
            if (!itens54.insert(chave + f["Item"]).second) falta(n, QStringLiteral("item repetido: ") + f["Item"]);
            documentos54.emplace_back(n, chave);
            break;
        }
        case 75:
            if (f["Data inicial"] != periodoI || f["Data final"] != periodoF) falta(n, QStringLiteral("período"));
            if (f["Descricao"].trimmed().isEmpty() || f["Unidade"].trimmed().isEmpty()) falta(n, QStringLiteral("descrição ou unidade em branco"));
            // The product is compared with its padding, which works because registers 54 and 75
            // both give it 14 characters.
            if (!produtos75.insert(f["Produto"]).second) falta(n, QStringLiteral("produto repetido: ") + f["Produto"]);
            break;
        case 90: {
            if (f["CNPJ"] != cnpj10 || f["IE"] != ie10) falta(n, QStringLiteral("CNPJ ou IE diferentes do registro 10"));
            // The pairs (type, total) from position 31 up to the blanks; "99" ends them.
            std::map<int, int> declarados;
            // Positions 31 to 125, room for nine pairs of ten characters: "5000000012" declares
            // twelve lines of type 50.
            QString resto = l.mid(30, 95);
            // A line count can't be -1, so a missing 99 pair shows up as a wrong grand total.
            int total99 = -1;
            while (resto.size() >= 10 && !resto.startsWith(u' ')) {
                const QString par = resto.left(10);
                // Cut before the pair is examined, so that when 99 ends the loop only what follows
                // it must be blank.
                resto = resto.mid(10);
                if (!soDigitos(par)) {
                    falta(n, QStringLiteral("total não numérico: ") + par);
                    break;
                }
                const int t = par.left(2).toInt();
                if (t == 99) {
                    total99 = par.mid(2).toInt();
                    break;
                }
                // Types must rise without repeating; a repeated one is reported and its later
                // total replaces the earlier.
                if (declarados.count(t) || (!declarados.empty() && t < declarados.rbegin()->first)) falta(n, QStringLiteral("tipo totalizado fora de ordem: %1").arg(t));
                declarados[t] = par.mid(2).toInt();
            }
            if (resto.trimmed() != QString()) falta(n, QStringLiteral("brancos depois do total geral: ") + resto);
            std::map<int, int> presentes;
            // Registers 10, 11 and 90 are not totalled by type but do count in the 99 total. With
            // three 50s, five 54s and two 75s, the pairs say 3, 5 and 2, and 99 says 13.
            for (const auto& [t, c] : contagem)
                if (t != 10 && t != 11 && t != 90) presentes[t] = c;
            // The maps must have the same types too, so declaring a total of 0 for a type the file
            // lacks is a fault.
            if (declarados != presentes) falta(n, QStringLiteral("totais por tipo não conferem com o arquivo"));
            if (total99 != int(linhas.size())) falta(n, QStringLiteral("total geral %1, o arquivo tem %2 linhas").arg(total99).arg(linhas.size()));
            if (f["Registros 90"].toInt() != 1) falta(n, QStringLiteral("número de registros 90"));
            // contagem holds only the lines read so far, so the totals above are complete only
            // when this is the last line.
            if (n != int(linhas.size())) falta(n, QStringLiteral("registro 90 fora da última linha"));
            break;
        }
        default: break;
        }
    }
    // Indexing adds a missing type with 0, so absent registers are reported as well as repeated
    // ones.
    if (contagem[10] != 1 || contagem[11] != 1 || contagem[90] != 1) faltas << QStringLiteral("registros 10, 11 e 90: um de cada");
    for (const auto& [n, chave] : documentos54)
        if (!notas.count(chave)) falta(n, QStringLiteral("item sem a sua nota (registro 50 de mesmo CNPJ, modelo, série, número e CFOP)"));
    // Done last because products75 is complete only now. These faults follow those of the pass, so
    // the list isn't sorted by line.
    for (const auto& [n, produto] : produtos54)
        if (!produtos75.count(produto)) falta(n, QStringLiteral("produto sem registro 75: ") + produto);
    return faltas;
}

}  // namespace kvt::test

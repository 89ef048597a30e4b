/*
 * Builds the fixed-width lines of the Sintegra file. Field functions turn a value into text of its
 * field's width or throw CampoInvalido; the Registro functions join such fields and pass the
 * result to linha, which checks the total length. Nota and Item arrive already formatted, so
 * Serie, NumeroNota and their like must run before Registro50, Registro70 or Registro54. No state
 * is kept between calls, but Registro90 needs the counts of the other lines first.
 */
#include "fiscal_reports/sintegra_registros.h"

#include "fiscal_reports/sintegra_cfop.h"

#include <QRegularExpression>
#include <QStringBuilder>
#include <QStringList>

namespace kvt::fiscal_reports::sintegra {

namespace {

// `primeiros` limits the characters looked at, `maximo` the digits kept; further digits are
// dropped without an error. A caller that must notice an excess asks for one digit more than it
// accepts, as CodigoCfop and CodigoCst do.
QString digitos(const QString& texto, int primeiros, int maximo)
{
    QString d;
    for (QChar c : texto.left(primeiros))
        if (c >= u'0' && c <= u'9' && d.size() < maximo) d += c;
    return d;
}

QString zeros(int n) { return QString(n, u'0'); }

// The runs of zeros and blanks of the fixed fields, appended without a string of their own.
constexpr char kZeros[] = "0000000000000000000000000000000000000000000000000000000000000000";
constexpr char kBrancos[] = "                                                                ";
// The view is taken with no check of n, which may not pass the array's length; the longest run
// asked for here is 56 (14 * 4, in Registro70).
QLatin1StringView zerosL(int n) { return QLatin1StringView(kZeros, n); }
QLatin1StringView brancos(int n) { return QLatin1StringView(kBrancos, n); }

// Every line leaves here: a line of another length is a fault of this file, never written.
QString linha(const QString& l)
{
    if (l.size() != kTamanhoLinha) throw CampoInvalido(QStringLiteral("Registro ") + l.left(2), QString::number(l.size()));
    return l;
}

}  // namespace

CampoInvalido::CampoInvalido(const QString& c, const QString& v)
    : std::runtime_error((c + QStringLiteral(" = ") + v).toStdString()), campo(c), valor(v)
{
}

QString Ascii(const QString& valor)
{
    // Most texts are plain ASCII already.
    bool simples = true;
    for (QChar c : valor) simples = simples && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (simples) return valor;
    QString t;
    t.reserve(valor.size());
    for (qsizetype k = 0; k < valor.size(); ++k) {
        const QChar c = valor.at(k);
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F) {
            t += c;
            continue;
        }
        // A character beyond the basic plane is one character, one blank.
        if (c.isHighSurrogate() && k + 1 < valor.size() && valor.at(k + 1).isLowSurrogate()) {
            ++k;
            t += u' ';
            continue;
        }
        // A mark typed apart from its letter belongs to the letter before it.
        if (c.category() == QChar::Mark_NonSpacing) continue;
        // Curly quotes and long dashes have no decomposition to ASCII, so without these cases they
        // would end as blanks.
        switch (u) {
        case 0x2018: case 0x2019: case 0x201A: t += u'\''; continue;
        case 0x201C: case 0x201D: case 0x201E: t += u'"'; continue;
        case 0x2013: case 0x2014: t += u'-'; continue;
        default: break;
        }
        // A letter with its accents ("Â", "ç", "º"): its letter alone; anything else a blank.
        QChar letra = u' ';
        if (u >= 0xA0) {
            // The compatibility form splits a character into its parts: "ç" gives "c" and a
            // cedilla, so "c" is kept; "½" gives "1", a fraction slash and "2", whose second part
            // is no mark, so it becomes a blank.
            const QString partes = QString(c).normalized(QString::NormalizationForm_KD);
            bool soLetraEAcentos = !partes.isEmpty() && partes.at(0).unicode() > 0x20 && partes.at(0).unicode() < 0x7F;
            for (qsizetype i = 1; soLetraEAcentos && i < partes.size(); ++i)
                soLetraEAcentos = partes.at(i).category() == QChar::Mark_NonSpacing;
            if (soLetraEAcentos) letra = partes.at(0);
        }
        t += letra;
    }
    return t;
}

// Folding comes before the cut, so a separate accent that Ascii drops takes up none of the n
// columns.
QString Texto(const QString& valor, int n) { return Ascii(valor).left(n).leftJustified(n, u' '); }

QString Numero(kvt::Currency valor, int inteiros, int decimais, const QString& campo)
{
    const kvt::Currency r = valor.round(decimais, kvt::Rounding::HalfAwayFromZero);
    qint64 escala = 1;
    // raw() counts ten-thousandths; the divisor brings it to the wanted places. With 2 decimals it
    // is 100, so 17.00 (raw 170000) becomes 1700. `decimais` must be between 0 and 4.
    for (int i = decimais; i < 4; ++i) escala *= 10;
    const qint64 n = r.raw() / escala;
    // Tested after rounding, so -0.004 in two decimals is zero and passes, while -0.01 throws.
    if (n < 0) throw CampoInvalido(campo, valor.toString());
    // The digits from the right, zeros to the field's width; at least one whole digit.
    const int largura = inteiros + decimais;
    char16_t t[24];
    int usados = 0;
    // Runs until the value is used up and one digit beyond the decimals is written: 0.05 with 2
    // decimals gives 5, 0, 0 from the right. A field with no whole digits therefore throws on the
    // next line.
    for (qint64 v = n; (v > 0 || usados <= decimais) && usados < 24; v /= 10) t[23 - usados++] = char16_t(u'0' + v % 10);
    // Must come before the padding, which it keeps inside the 24 characters. 100.00 in 2 + 2 has
    // five digits and throws instead of losing its first.
    if (usados > largura || largura > 24) throw CampoInvalido(campo, valor.toString());
    for (; usados < largura; ++usados) t[23 - usados] = u'0';
    return QString(reinterpret_cast<const QChar*>(t + 24 - largura), largura);
}

QString Inteiro(qint64 valor, int n, const QString& campo)
{
    const QString t = QString::number(valor);
    if (valor < 0 || t.size() > n) throw CampoInvalido(campo, t);
    return t.rightJustified(n, u'0');
}

QString Digitos(const QString& valor, int n, const QString& campo)
{
    // Both limits are the text's full length, so no digit is lost before the width is checked. A
    // text without digits gives n zeros and does not throw.
    const QString d = digitos(valor, int(valor.size()), int(valor.size()));
    if (d.size() > n) throw CampoInvalido(campo, valor.trimmed());
    return d.rightJustified(n, u'0');
}

QString Data(const QDate& d)
{
    // An invalid date still fills its eight columns, so the fields after it keep their place.
    if (!d.isValid()) return zeros(8);
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    if (ano < 1000 || ano > 9999) return d.toString(QStringLiteral("yyyyMMdd"));
    const char16_t t[8] = {char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10), char16_t(u'0' + ano / 10 % 10),
                           char16_t(u'0' + ano % 10),   char16_t(u'0' + mes / 10),       char16_t(u'0' + mes % 10),
                           char16_t(u'0' + dia / 10),   char16_t(u'0' + dia % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 8);
}

QString Cnpj(const QString& cnpj) { return Digitos(cnpj, 14, QStringLiteral("CNPJ")); }

QString FormataInscricaoEstadual(const QString& inscricao)
{
    const QString d = digitos(inscricao, 20, 14);
    return Texto(d.isEmpty() ? QStringLiteral("ISENTO") : d, 14);
}

QString InscricaoEmpresa(const QString& inscricao) { return Texto(digitos(inscricao, 20, 14), 14); }

QString Serie(const QString& serie) { return Texto(serie, 3); }

QString Modelo(const QString& modelo)
{
    const QString t = modelo.trimmed();
    bool ok = !t.isEmpty() && t.size() <= 2;
    for (QChar c : t) ok = ok && c >= u'0' && c <= u'9';
    if (!ok) throw CampoInvalido(QStringLiteral("Modelo"), t);
    return t.rightJustified(2, u'0');
}

QString NumeroNota(const QString& numero)
{
    const QString t = numero.trimmed();
    bool ok = !t.isEmpty();
    for (QChar c : t) ok = ok && c >= u'0' && c <= u'9';
    if (!ok) throw CampoInvalido(QStringLiteral("Número"), t);
    // An NF-e's nine digits: the layout keeps the last six.
    return t.size() > 6 ? t.right(6) : t.rightJustified(6, u'0');
}

QString CodigoCfop(const QString& cfop)
{
    // Five digits are asked for so that a longer code is noticed: "11021" returns empty instead of
    // passing as 1102.
    const QString d = digitos(cfop, int(cfop.size()), 5);
    return d.size() == 4 ? d : QString();
}

QString CodigoCst(const QString& cst)
{
    const QString d = digitos(cst, int(cst.size()), 4);
    return d.size() == 3 ? d : QStringLiteral("000");
}

namespace {

// The company's number with its area code: a local number of eight digits is of area 62, the
// trunk zero of eleven is dropped.
QString telefoneComDdd(const QString& telefone)
{
    // Eleven digits without a leading zero stay whole: too long for register 10, which gets zeros,
    // but within the twelve of register 11.
    const QString d = digitos(telefone, int(telefone.size()), int(telefone.size()));
    if (d.size() == 8) return QStringLiteral("62") + d;
    if (d.size() == 11 && d.startsWith(u'0')) return d.mid(1);
    return d;
}

// A number longer than its field would lose digits of its area code: all zeros instead.
QString numeroQueCabe(const QString& numero, int n) { return numero.size() > n ? zeros(n) : numero.rightJustified(n, u'0'); }

}  // namespace

QString FaxRegistro10(const QString& telefone) { return numeroQueCabe(telefoneComDdd(telefone), 10); }

QString TelefoneRegistro11(const QString& telefone) { return numeroQueCabe(telefoneComDdd(telefone), 12); }

QString NomeArquivoSintegra(const QDate& inicial, const QString& nomeEmpresa)
{
    static const QRegularExpression proibidos(QStringLiteral(R"([\\/:*?"<>|\x00-\x1F])"));
    QString nome;
    // Empty words (blanks in a row, at either end) add nothing.
    for (QString palavra : QString(nomeEmpresa).remove(proibidos).split(u' ', Qt::SkipEmptyParts)) {
        if (palavra.toUpper() == u"LTDA") continue;
        nome += palavra.left(1).toUpper() + palavra.mid(1).toLower();
    }
    return QStringLiteral("Sintegra_") + inicial.toString(QStringLiteral("MM")) + u'_' +
           inicial.toString(QStringLiteral("yyyy")) + u'_' + nome + QStringLiteral(".TXT");
}

QString Registro10(const DadosEmpresa& e, const QDate& inicial, const QDate& final, bool retificacao)
{
    // The widths add up to 126: 2 + 14 + 14 + 35 + 30 + 2 + 10 + 8 + 8 + 2 + 1. Widening one field
    // alone makes linha throw.
    return linha(QStringLiteral("10") + Cnpj(e.cgc) + InscricaoEmpresa(e.inscricao) + Texto(e.nome, 35) +
                 Texto(e.cidade, 30) + Texto(e.uf.toUpper(), 2) + FaxRegistro10(e.telefone) + Data(inicial) +
                 Data(final) + QStringLiteral("33") + (retificacao ? u'2' : u'1'));
}

QString Registro11(const DadosEmpresa& e, const QString& endereco, const QString& numero)
{
    const QString rua = endereco.isEmpty() ? e.endereco : endereco;
    const QString n = numero.trimmed().isEmpty() ? zeros(5) : numero.trimmed();
    // Checked here and not through Digitos, which would drop the letter of "12A" and write 12. A
    // blank number has already become five zeros.
    bool ok = n.size() <= 5;
    for (QChar c : n) ok = ok && c >= u'0' && c <= u'9';
    if (!ok) throw CampoInvalido(QStringLiteral("NumeroRegistro11"), n);
    return linha(QStringLiteral("11") + Texto(rua, 34) + n.rightJustified(5, u'0') + Texto(QStringLiteral("."), 22) +
                 Texto(e.bairro, 15) + Digitos(e.cep, 8, QStringLiteral("CEP")) + Texto(e.contato, 28) +
                 TelefoneRegistro11(e.telefone));
}

// CodigoCfop runs first so that a stored "1.352" is tested as 1352, a freight bill; a code without
// four digits comes out empty and is none.
bool EhConhecimentoFrete(const QString& cfop) { return EhServicoTransporte(CodigoCfop(cfop)); }

QString Registro50(const Nota& n)
{
    // cnpj, inscricao, serie and numero go in as they stand and must already be 14, 14, 3 and 6
    // wide; uf, modelo and cfop are fitted here, so an empty CFOP leaves four blanks.
    return linha(u"50" % n.cnpj % n.inscricao % Data(n.data) % Texto(n.uf.toUpper(), 2) % Texto(n.modelo, 2) % n.serie % n.numero %
                 Texto(n.cfop, 4) % u'T' % Numero(n.total, 11, 2, QStringLiteral("Valor total")) % zerosL(13 * 4) % zerosL(4) %
                 u'N');
}

QString Registro70(const Nota& n)
{
    return linha(u"70" % n.cnpj % n.inscricao % Data(n.data) % Texto(n.uf.toUpper(), 2) % Texto(n.modelo, 2) % n.serie % n.numero %
                 Texto(n.cfop, 4) % Numero(n.total, 11, 2, QStringLiteral("Valor total")) % zerosL(14 * 4) % u"1N");
}

QString Registro54(const Item& i, bool aliquotaZerada)
{
    // The item's texts are joined without padding and must fill 112 columns, rate included. linha
    // checks just the sum, so each text has to be brought to its own width beforehand.
    const QStringView aliquota = aliquotaZerada ? QStringView(u"0000") : QStringView(i.Aliquota);
    return linha(u"54" % i.CNPJ % i.Modelo % i.Serie % i.Numero % i.CFOP % i.CST % i.Item % i.CodigoProduto % i.Quantidade %
                 i.ValorProduto % i.ValorDesconto % i.BaseICMS % zerosL(12) % i.ValorIPI % aliquota);
}

QString Registro75(const QDate& inicial, const QDate& final, const QString& codigoProduto, const QString& descricao,
                   const QString& unidade, kvt::Currency aliquota)
{
    return linha(u"75" % Data(inicial) % Data(final) % Texto(codigoProduto, 14) % brancos(8) % Texto(descricao, 53) %
                 Texto(unidade, 6) % zerosL(5) % Numero(aliquota, 2, 2, QStringLiteral("Alíquota")) % zerosL(5) % zerosL(13));
}

QString Registro90(const QString& cgc, const QString& inscricao, const std::vector<std::pair<int, int>>& totais)
{
    QString l = QStringLiteral("90") + Cnpj(cgc) + InscricaoEmpresa(inscricao);
    qint64 linhas = 3;
    for (const auto& [tipo, n] : totais) {
        if (n <= 0) continue;
        l += Inteiro(tipo, 2, QStringLiteral("Tipo")) + Inteiro(n, 8, QStringLiteral("Total ") + QString::number(tipo));
        linhas += n;
    }
    l += QStringLiteral("99") + Inteiro(linhas, 8, QStringLiteral("Total 99"));
    // The head takes 30 columns and a pair 10, so eight types plus the "99" fit (120 of 125); a
    // ninth type reaches 130 and throws.
    if (l.size() > kTamanhoLinha - 1) throw CampoInvalido(QStringLiteral("Registro 90"), QString::number(l.size()));
    return linha(l.leftJustified(kTamanhoLinha - 1, u' ') + u'1');
}

}  // namespace kvt::fiscal_reports::sintegra

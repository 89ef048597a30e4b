#include "fiscal_reports/sintegra_registros.h"

#include <QStringBuilder>
#include <QStringList>

namespace kvt::fiscal_reports::sintegra {

namespace {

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

QString Texto(const QString& valor, int n) { return valor.left(n).leftJustified(n, u' '); }

QString Numero(kvt::Currency valor, int inteiros, int decimais, const QString& campo)
{
    const kvt::Currency r = valor.round(decimais, kvt::Rounding::HalfAwayFromZero);
    qint64 escala = 1;
    for (int i = decimais; i < 4; ++i) escala *= 10;
    const qint64 n = r.raw() / escala;
    if (n < 0) throw CampoInvalido(campo, valor.toString());
    // The digits from the right, zeros to the field's width; at least one whole digit.
    const int largura = inteiros + decimais;
    char16_t t[24];
    int usados = 0;
    for (qint64 v = n; (v > 0 || usados <= decimais) && usados < 24; v /= 10) t[23 - usados++] = char16_t(u'0' + v % 10);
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

QString Data(const QDate& d)
{
    if (!d.isValid()) return zeros(8);
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    if (ano < 1000 || ano > 9999) return d.toString(QStringLiteral("yyyyMMdd"));
    const char16_t t[8] = {char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10), char16_t(u'0' + ano / 10 % 10),
                           char16_t(u'0' + ano % 10),   char16_t(u'0' + mes / 10),       char16_t(u'0' + mes % 10),
                           char16_t(u'0' + dia / 10),   char16_t(u'0' + dia % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 8);
}

QString CnpjFornecedor(const QString& cnpj)
{
    QString t = zeros(14);
    const QString v = cnpj.left(14);
    t.replace(0, v.size(), v);
    return t;
}

QString FormataInscricaoEstadual(const QString& inscricao)
{
    const QString d = digitos(inscricao, 20, 14);
    return Texto(d.isEmpty() ? QStringLiteral("ISENTO") : d, 14);
}

QString InscricaoEmpresa(const QString& inscricao) { return Texto(digitos(inscricao, 20, 14), 14); }

QString Serie(const QString& serie, bool trocaU)
{
    const QString s = Texto(serie, 3);
    return trocaU && s == u"U  " ? QStringLiteral("1  ") : s;
}

QString NumeroNota(const QString& numero)
{
    const QString t = numero.trimmed();
    bool ok = !t.isEmpty() && t.size() <= 6;
    for (QChar c : t) ok = ok && c >= u'0' && c <= u'9';
    if (!ok) throw CampoInvalido(QStringLiteral("Número"), t);
    return t.rightJustified(6, u'0');
}

QString FaxRegistro10(const QString& telefone)
{
    const QString t = telefone.trimmed();
    if (t.size() == 8) return QStringLiteral("62") + t;
    if (t.size() == 11) return t.mid(1, 10);
    return Texto(t, 10);
}

QString TelefoneRegistro11(const QString& telefone)
{
    QString t = zeros(12);
    const QString v = telefone.trimmed().left(11);
    t.replace(1, v.size(), v);
    return t;
}

QString NomeArquivoSintegra(const QDate& inicial, const QString& nomeEmpresa)
{
    QString nome;
    // Empty words (blanks in a row, at either end) add nothing.
    for (const QString& palavra : nomeEmpresa.split(u' ', Qt::SkipEmptyParts)) {
        if (palavra.toUpper() == u"LTDA") continue;
        nome += palavra.left(1).toUpper() + palavra.mid(1).toLower();
    }
    return QStringLiteral("Sintegra_") + inicial.toString(QStringLiteral("MM")) + u'_' +
           inicial.toString(QStringLiteral("yyyy")) + u'_' + nome + QStringLiteral(".TXT");
}

QString Registro10(const DadosEmpresa& e, const QDate& inicial, const QDate& final, bool retificacao)
{
    return linha(QStringLiteral("10") + Texto(e.cgc, 14) + InscricaoEmpresa(e.inscricao) + Texto(e.nome, 35) +
                 Texto(e.cidade, 30) + Texto(e.uf.toUpper(), 2) + FaxRegistro10(e.telefone) + Data(inicial) +
                 Data(final) + QStringLiteral("33") + (retificacao ? u'2' : u'1'));
}

QString Registro11(const DadosEmpresa& e, const QString& endereco, const QString& numero)
{
    const QString rua = endereco.isEmpty() ? e.endereco : endereco;
    const QString n = numero.trimmed().isEmpty() ? zeros(5) : numero.trimmed();
    bool ok = n.size() <= 5;
    for (QChar c : n) ok = ok && c >= u'0' && c <= u'9';
    if (!ok) throw CampoInvalido(QStringLiteral("NumeroRegistro11"), n);
    return linha(QStringLiteral("11") + Texto(rua, 34) + n.rightJustified(5, u'0') + Texto(QStringLiteral("."), 22) +
                 Texto(e.bairro, 15) + Texto(e.cep, 8) + Texto(e.contato, 28) + TelefoneRegistro11(e.telefone));
}

bool EhConhecimentoFrete(const QString& cfop) { return cfop.trimmed() == u"2353"; }

QString Registro50(const Nota& n)
{
    return linha(u"50" % n.cnpj % n.inscricao % Data(n.data) % Texto(n.uf.toUpper(), 2) % Texto(n.modelo, 2) % n.serie % n.numero %
                 Texto(n.cfop, 4) % u'T' % Numero(n.total, 11, 2, QStringLiteral("Valor total")) % zerosL(13 * 4) % zerosL(4) %
                 u'N');
}

QString Registro70(const Nota& n)
{
    return linha(u"70" % n.cnpj % n.inscricao % Data(n.data) % Texto(n.uf.toUpper(), 2) % u"08" % n.serie % n.numero % u"2353" %
                 Numero(n.total, 11, 2, QStringLiteral("Valor total")) % zerosL(14 * 4) % u"1N");
}

QString Registro54(const Item& i, bool aliquotaZerada)
{
    const QStringView serie = i.Serie == u"U  " ? QStringView(u"1  ") : QStringView(i.Serie);
    const QStringView aliquota = aliquotaZerada ? QStringView(u"0000") : QStringView(i.Aliquota);
    return linha(u"54" % i.CNPJ % i.Modelo % serie % i.Numero % i.CFOP % i.CST % i.Item % i.CodigoProduto % i.Quantidade %
                 i.ValorProduto % i.ValorDesconto % i.BaseICMS % zerosL(12) % i.ValorIPI % aliquota);
}

QString Registro75(const QDate& inicial, const QDate& final, const QString& codigoProduto, const QString& descricao,
                   const QString& unidade, kvt::Currency aliquota)
{
    return linha(u"75" % Data(inicial) % Data(final) % Texto(codigoProduto, 14) % brancos(8) % Texto(descricao, 53) %
                 Texto(unidade, 6) % zerosL(5) % Numero(aliquota, 2, 2, QStringLiteral("Alíquota")) % zerosL(5) % zerosL(13));
}

QString Registro90(const QString& cgc, const QString& inscricao, int n50, int n54, int n70, int n75)
{
    auto total = [](const char* tipo, qint64 n) {
        return QString::fromLatin1(tipo) + Inteiro(n, 8, QStringLiteral("Total ") + QString::fromLatin1(tipo));
    };
    return linha(QStringLiteral("90") + Texto(cgc, 14) + InscricaoEmpresa(inscricao) + total("50", n50) +
                 total("54", n54) + total("60", 0) + total("70", n70) + total("71", 0) + total("75", n75) +
                 total("99", qint64(n50) + n54 + n70 + n75 + 3) + QString(25, u' ') + u'1');
}

}  // namespace kvt::fiscal_reports::sintegra

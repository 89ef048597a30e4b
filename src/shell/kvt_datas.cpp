/*
 * Converts between typed texts and the values behind them: dates and times, billing periods, CNPJ,
 * CPF, telephone and account numbers, and amounts written out in Portuguese words. Date texts with
 * separators go through leDataHora, on which LeData and FormataHora are built; routines that
 * cannot go on without a date use dataOuErro, which throws where LeData answers a null date. The
 * number formatters go by the text's length and hand back other lengths unchanged. ValidaCpf and
 * ValidaCnpj recompute the check digits and tell the user about a mismatch themselves.
 */
#include "shell/kvt_datas.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cVencimento.h"
#include "shell/kvt_rotinas_texto.h"

#include <QRegularExpression>

namespace {

const QString kSep = QStringLiteral("|@|");

QTime leHora(const QString& texto, bool* ok)
{
    // Seconds are optional and count as 0. The pattern checks only the shape; QTime then refuses
    // values out of range, so "25:10" also leaves `ok` false.
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"));
    const auto m = re.match(texto.trimmed());
    *ok = false;
    if (!m.hasMatch()) return {};
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
                  m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    *ok = t.isValid();
    return t;
}

// `valido` alone does not mean there is a date: a bare time is valid with `temData` false and
// `data` null. `hora` stays null when the text had no time.
struct DataHora {
    QDate data;
    QTime hora;
    bool temData = false;
    bool valido = false;
};

DataHora leDataHora(const QString& texto)
{
    // The \2 demands the same separator twice, so "1/2-2024" does not match. Day comes before
    // month: "03/04/25" is 3 April 2025.
    static const QRegularExpression reBr(QStringLiteral(
        R"(^(\d{1,2})([/.\-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}:\d{1,2}(?::\d{1,2})?))?$)"));
    static const QRegularExpression reIso(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}:\d{1,2}(?::\d{1,2})?))?$)"));
    DataHora r;
    const QString t = texto.trimmed();
    int dia = 0, mes = 0, ano = 0;
    QString hora;
    if (const auto m = reBr.match(t); m.hasMatch()) {
        dia = m.captured(1).toInt();
        mes = m.captured(3).toInt();
        ano = m.captured(4).toInt();
        // Two-digit years as the regional rules window them: 00-29 this century, 30-99 the last.
        if (m.captured(4).size() == 2) ano += ano < 30 ? 2000 : 1900;
        hora = m.captured(5);
    } else if (const auto i = reIso.match(t); i.hasMatch()) {
        ano = i.captured(1).toInt();
        mes = i.captured(2).toInt();
        dia = i.captured(3).toInt();
        hora = i.captured(4);
    } else {
        // Neither date form matched, so the whole text may still be a bare time.
        bool ok = false;
        r.hora = leHora(t, &ok);
        r.valido = ok;
        return r;
    }
    r.data = QDate(ano, mes, dia);
    r.temData = true;
    r.valido = r.data.isValid();
    // A bad time spoils the whole text: "10/02/2024 25:00" is not read as a date either.
    if (r.valido && !hora.isEmpty()) {
        bool ok = false;
        r.hora = leHora(hora, &ok);
        r.valido = ok;
    }
    return r;
}

QString dmy(const QDate& d)
{
    return Format(d, QStringLiteral("dd/mm/yyyy"));
}

// The date of day/month/year, the day lowered until the text is a date (the 31st of a shorter
// month becomes its last day). Null when the month or year is out of range or the day below 1.
QDate diaNoMes(int dia, int mes, int ano)
{
    // The first of the month exists in every real month, so it tests month and year and gives the
    // month's length before the day is used.
    if (dia < 1 || mes < 1 || mes > 12 || !QDate(ano, mes, 1).isValid()) return {};
    const int ultimo = QDate(ano, mes, 1).daysInMonth();
    return QDate(ano, mes, dia > ultimo ? ultimo : dia);
}

QDate somaMes(const QDate& d, bool avanca)
{
    // The day is lowered when the new month is shorter and not restored later: 31/01/2023 forward
    // is 28/02/2023, and back again is 28/01/2023.
    int mes = d.month() + (avanca ? 1 : -1);
    int ano = d.year();
    if (mes > 12) { mes = 1; ++ano; }
    if (mes < 1) { mes = 12; --ano; }
    return diaNoMes(d.day(), mes, ano);
}

QDate dataOuErro(const QString& texto)
{
    const QDate d = LeData(texto);
    if (!d.isValid()) throw kvt::ErroConversao(kvt::ErroConversao::TiposIncompativeis);
    return d;
}

bool somenteDigitos(const QString& texto, int tamanho)
{
    if (texto.size() != tamanho) return false;
    // Compares with ASCII 0 to 9 because QChar::isDigit also accepts the digits of other scripts.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Modulo-11 check digit of the federal revenue over the digits with the weights given.
int digitoModulo11(const QString& digitos, const int* pesos, int n, int extra = -1, int pesoExtra = 0)
{
    int soma = 0;
    for (int i = 0; i < n; ++i) soma += digitos.at(i).digitValue() * pesos[i];
    if (extra >= 0) soma += extra * pesoExtra;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// In these tables the index is the digit, hence the empty entries. Each word carries its trailing
// space, so pieces join directly and ValorExtenso cuts just the last one.
const char* const kUnidades[] = {"", "Um ", "Dois ", "Três ", "Quatro ", "Cinco ", "Seis ", "Sete ",
                                 "Oito ", "Nove "};
const char* const kDezenas10[] = {"Dez ", "Onze ", "Doze ", "Treze ", "Quatorze ", "Quinze ",
                                  "Dezesseis ", "Dezessete ", "Dezoito ", "Dezenove "};
const char* const kDezenas[] = {"", "", "Vinte ", "Trinta ", "Quarenta ", "Cinquenta ", "Sessenta ",
                                "Setenta ", "Oitenta ", "Noventa "};
const char* const kCentenas[] = {"", "Cento ", "Duzentos ", "Trezentos ", "Quatrocentos ",
                                 "Quinhentos ", "Seiscentos ", "Setecentos ", "Oitocentos ",
                                 "Novecentos "};

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// One group of three digits; `sufixo` ("Mil ", "Milhão " ...) follows its last word.
QString grupoExtenso(int h, int t, int u, const QString& sufixo)
{
    QString r;
    // Exactly one hundred is "Cem"; with anything after it, it is "Cento e". Below, each part adds
    // "e " if more follows and the suffix if not, so the suffix appears once: 1, 2, 3 with "Mil "
    // gives "Cento e Vinte e Três Mil ". A group of zeros gives an empty text without suffix, so
    // callers test for zero before joining.
    if (h == 1 && t == 0 && u == 0) return QStringLiteral("Cem ") + sufixo;
    if (h > 0) {
        r += u8(kCentenas[h]);
        r += (t != 0 || u != 0) ? QStringLiteral("e ") : sufixo;
    }
    if (t == 1) {
        r += u8(kDezenas10[u]) + sufixo;
    } else if (t > 1) {
        r += u8(kDezenas[t]);
        r += u > 0 ? QStringLiteral("e ") : sufixo;
    }
    if (t != 1 && u > 0) r += u8(kUnidades[u]) + sufixo;
    return r;
}

}  // namespace

QDate LeData(const QString& texto)
{
    const DataHora d = leDataHora(texto);
    // A bare time is valid but is no date; a date with a time gives its date alone.
    return d.valido && d.temData ? d.data : QDate();
}

bool EhData(const QString& texto)
{
    return LeData(texto).isValid();
}

QString FormataData(const QString& texto)
{
    // With a slash the text is really parsed, and one that is no date throws ErroConversao.
    // Without one, only the length counts and neither digits nor calendar are checked: "1022024"
    // becomes "01/02/2024", and "10224" the same with 20 put before the year.
    if (texto.contains(QLatin1Char('/'))) return dmy(dataOuErro(texto));
    switch (texto.size()) {
    case 8: return texto.mid(0, 2) + '/' + texto.mid(2, 2) + '/' + texto.mid(4, 4);
    case 7: return '0' + texto.mid(0, 1) + '/' + texto.mid(1, 2) + '/' + texto.mid(3, 4);
    case 6: return texto.mid(0, 2) + '/' + texto.mid(2, 2) + QStringLiteral("/20") + texto.mid(4, 2);
    case 5: return '0' + texto.mid(0, 1) + '/' + texto.mid(1, 2) + QStringLiteral("/20") + texto.mid(3, 2);
    default: return texto;
    }
}

QString RetiraBarrasData(const QString& texto)
{
    // Takes the digits by position, undoing the eight-digit case of FormataData; other lengths
    // pass unchanged.
    if (texto.size() != 10) return texto;
    return texto.mid(0, 2) + texto.mid(3, 2) + texto.mid(6, 4);
}

QString FormataHora(const QString& texto)
{
    const DataHora d = leDataHora(texto);
    // Empty text means unreadable input, while a date without a time gives "00:00:00". "8:5" gives
    // "08:05:00".
    if (!d.valido) return {};
    return (d.hora.isValid() ? d.hora : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
}

QString PrimeiroDiaMesAnterior(const QDate& data)
{
    if (!data.isValid()) return dmy(data);
    const QDate anterior = data.addMonths(-1);
    return dmy(QDate(anterior.year(), anterior.month(), 1));
}

QString UltimoDiaMesAnterior(const QDate& data)
{
    if (!data.isValid()) return dmy(data);
    // The day before the first of this month, which needs no month lengths and crosses the year in
    // January.
    return dmy(QDate(data.year(), data.month(), 1).addDays(-1));
}

int UltimoDiaMes(const QDate& data)
{
    return data.isValid() ? data.daysInMonth() : 0;
}

QString NomeMesNumero(int mes)
{
    // Padded with spaces to nine characters each, so a caller that compares or joins the name must
    // allow for them.
    static const char* const nomes[] = {"Janeiro  ", "Fevereiro", "Março    ", "Abril    ",
                                        "Maio     ", "Junho    ", "Julho    ", "Agosto   ",
                                        "Setembro ", "Outubro  ", "Novembro ", "Dezembro "};
    return mes >= 1 && mes <= 12 ? u8(nomes[mes - 1]) : QString();
}

void NomeMes(const QString& data, QString& nome)
{
    // The conversion throws before the assignment, so `nome` keeps its old value when `data` is no
    // date.
    nome = NomeMesNumero(dataOuErro(data).month());
}

QDate SomaMes(const QString& data, const QString& sinal, int /*quantidade*/)
{
    // Moves one month, forward for "+" and back for any other sign.
    return somaMes(dataOuErro(data), sinal == QLatin1String("+"));
}

QString CalculaPeriodoFaturamento(int codigoVencimento, const QDate& data)
{
    if (!data.isValid()) return {};
    cVencimento regra;
    // An unknown rule still answers three fields, all empty, while dates that cannot be formed
    // answer an empty text.
    if (!regra.LocalizarCodigo(codigoVencimento)) return kSep + kSep + kSep;

    // A range without days (both 0) is none: a rule of one range (the whole month, 1 to 31)
    // bills by that range whatever the day.
    const auto vazia = [](int inicial, int final) { return inicial <= 0 && final <= 0; };
    int diaInicial = regra.DiaInicial3, diaFinal = regra.DiaFinal3, prazo = regra.Prazo3;
    // Picks the range that closed last before the day. With ranges 1 to 15 and 16 to 31 and no
    // third, day 20 is past 15 and takes the first; day 10 is past neither end and falls through
    // to the second, which closed last month. The comparison is strict, so day 15 does not take
    // the first yet.
    if (data.day() > regra.DiaFinal1) {
        diaInicial = regra.DiaInicial1; diaFinal = regra.DiaFinal1; prazo = regra.Prazo1;
    } else if (!vazia(regra.DiaInicial2, regra.DiaFinal2) && data.day() > regra.DiaFinal2) {
        diaInicial = regra.DiaInicial2; diaFinal = regra.DiaFinal2; prazo = regra.Prazo2;
    } else if (vazia(regra.DiaInicial3, regra.DiaFinal3)) {
        const bool segunda = !vazia(regra.DiaInicial2, regra.DiaFinal2);
        diaInicial = segunda ? regra.DiaInicial2 : regra.DiaInicial1;
        diaFinal = segunda ? regra.DiaFinal2 : regra.DiaFinal1;
        prazo = segunda ? regra.Prazo2 : regra.Prazo1;
    }

    QDate inicio = diaNoMes(diaInicial, data.month(), data.year());
    QDate fim = diaNoMes(diaFinal, data.month(), data.year());
    if (!inicio.isValid() || !fim.isValid()) return {};
    // Continuing with the range 16 to 31, a `prazo` of 10 and 10/03/2024: the end 31/03 is still
    // ahead and steps back to 29/02, the start 16/03 is then after it and steps back to 16/02, and
    // the due date is 10/03/2024. The end must move first, since the start is compared with it.
    if (data < fim) fim = somaMes(fim, false);
    if (inicio > fim) inicio = somaMes(inicio, false);
    // Restores a month end lost when the day was lowered: on 10/04 a range ending on 31 gives
    // 30/04, then 30/03, and here 31/03. An end on day 28 or later therefore means the month's
    // last day.
    if (fim.day() > 27) fim = QDate(fim.year(), fim.month(), fim.daysInMonth());
    QDate vencimento = fim.addDays(prazo);
    // Only a negative `prazo` can put the due date before the end; it is then moved one month
    // ahead.
    if (vencimento < fim) vencimento = somaMes(vencimento, true);
    if (!inicio.isValid() || !fim.isValid() || !vencimento.isValid()) return {};
    return dmy(inicio) + kSep + dmy(fim) + kSep + dmy(vencimento) + kSep;
}

QString FormataCnpj(const QString& texto)
{
    const QString t = texto.trimmed();
    // The length is judged after trimming, but a text that does not fit goes back untrimmed.
    if (t.size() != 14) return texto;
    return t.mid(0, 2) + '.' + t.mid(2, 3) + '.' + t.mid(5, 3) + '/' + t.mid(8, 4) + '-' + t.mid(12, 2);
}

QString FormataCpf(const QString& texto)
{
    if (texto.size() != 11) return texto;
    return texto.mid(0, 3) + '.' + texto.mid(3, 3) + '.' + texto.mid(6, 3) + '-' + texto.mid(9, 2);
}

QString RetiraFormatoCnpj(const QString& texto)
{
    if (texto.size() != 18) return texto;
    return texto.mid(0, 2) + texto.mid(3, 3) + texto.mid(7, 3) + texto.mid(11, 4) + texto.mid(16, 2);
}

QString RetiraFormatoCpf(const QString& texto)
{
    // Goes by length and position alone. A bare CNPJ also has 14 characters, so only CPF texts
    // belong here.
    if (texto.size() != 14) return texto;
    return texto.mid(0, 3) + texto.mid(4, 3) + texto.mid(8, 3) + texto.mid(12, 2);
}

QString FormataTelefone(const QString& texto)
{
    const QString& t = texto;
    // Ten or eleven digits carry their area code: with the trunk zero first ("0623200100") it is
    // three digits, (062) 320-0100; without it two, the form numbers are written in today,
    // (62) 3200-1000 and (62) 93200-1000.
    const bool comZero = t.startsWith(u'0');
    switch (t.size()) {
    case 7: return t.mid(0, 3) + '-' + t.mid(3, 4);
    case 8: return t.mid(0, 4) + '-' + t.mid(4, 4);
    case 10:
        return comZero ? '(' + t.mid(0, 3) + QStringLiteral(") ") + t.mid(3, 3) + '-' + t.mid(6, 4)
                       : '(' + t.mid(0, 2) + QStringLiteral(") ") + t.mid(2, 4) + '-' + t.mid(6, 4);
    case 11:
        return comZero ? '(' + t.mid(0, 3) + QStringLiteral(") ") + t.mid(3, 4) + '-' + t.mid(7, 4)
                       : '(' + t.mid(0, 2) + QStringLiteral(") ") + t.mid(2, 5) + '-' + t.mid(7, 4);
    default: return t;
    }
}

QString RetiraFormatoTelefone(const QString& texto)
{
    // The forms FormataTelefone writes, by their lengths: the digits back.
    static const QRegularExpression formatado(QStringLiteral("^(\\(\\d{2,3}\\) )?\\d{3,5}-\\d{4}$"));
    // The shortest form is "320-0100" with 8 characters and the longest "(62) 93200-1000" with 15;
    // the pattern leaves other texts of those lengths as they are.
    if (texto.size() < 8 || texto.size() > 15 || !formatado.match(texto).hasMatch()) return texto;
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit()) digitos += c;
    return digitos;
}

QString FormataPlanoConta(const QString& texto)
{
    const QString& t = texto;
    // The levels have 1, 1, 1, 2 and 4 digits, so only 1, 2, 3, 5 or 9 digits end on a whole
    // level: "110010001" becomes "1.1.0.01.0001". Other lengths stop inside a level and stay as
    // typed.
    switch (t.size()) {
    case 1: return t;
    case 2: return t.mid(0, 1) + '.' + t.mid(1, 1);
    case 3: return t.mid(0, 1) + '.' + t.mid(1, 1) + '.' + t.mid(2, 1);
    case 5: return t.mid(0, 1) + '.' + t.mid(1, 1) + '.' + t.mid(2, 1) + '.' + t.mid(3, 2);
    case 9:
        return t.mid(0, 1) + '.' + t.mid(1, 1) + '.' + t.mid(2, 1) + '.' + t.mid(3, 2) + '.' + t.mid(5, 4);
    default: return t;
    }
}

QString DigitosCpf(const QString& texto)
{
    if (!somenteDigitos(texto, 11)) return {};
    static const int p1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3};
    // The last two digits given are ignored, so a full CPF can be compared with the result. For
    // 111444777 the sum is 162, remainder 8, digit 3; the second sum is 198 plus 3 times 2,
    // remainder 6, digit 5, giving "35".
    const int d1 = digitoModulo11(texto, p1, 9);
    const int d2 = digitoModulo11(texto, p2, 9, d1, 2);
    return QString::number(d1) + QString::number(d2);
}

QString DigitosCnpj(const QString& texto)
{
    if (!somenteDigitos(texto, 14)) return {};
    static const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    // For 123456780001 the first sum is 222, remainder 2, digit 9; the second is 219 plus 9 times
    // 2, remainder 6, digit 5, giving "95".
    const int d1 = digitoModulo11(texto, p1, 12);
    const int d2 = digitoModulo11(texto, p2, 12, d1, 2);
    return QString::number(d1) + QString::number(d2);
}

bool ValidaCpf(const QString& texto)
{
    // An empty result means the text is not exactly 11 plain digits, so a CPF with its dots and
    // dash must be stripped with RetiraFormatoCpf first. Both refusals show their own message, and
    // the caller only needs the answer.
    const QString certos = DigitosCpf(texto);
    if (certos.isEmpty()) {
        kvt::ui::MsgBox(QStringLiteral("O CPF: ") + texto + QStringLiteral(" deve ter 11 dígitos!"),
                        kvt::ui::vbInformation, QStringLiteral("Dígito de CPF Inválido!"));
        return false;
    }
    if (texto.right(2) == certos) return true;
    kvt::ui::MsgBox(QStringLiteral("O CPF: ") + FormataCpf(texto) + QStringLiteral(" está com o dígito errado!\n")
                        + QStringLiteral("O dígito correto é: \"") + certos + '"',
                    kvt::ui::vbInformation, QStringLiteral("Dígito de CPF Inválido!"));
    return false;
}

bool ValidaCnpj(const QString& texto)
{
    const QString certos = DigitosCnpj(texto);
    if (certos.isEmpty()) {
        kvt::ui::MsgBox(QStringLiteral("O CNPJ: ") + texto + QStringLiteral(" deve ter 14 dígitos!"),
                        kvt::ui::vbInformation, QStringLiteral("Dígito de CGC Inválido!"));
        return false;
    }
    if (texto.right(2) == certos) return true;
    kvt::ui::MsgBox(QStringLiteral("O CNPJ: ") + FormataCnpj(texto) + QStringLiteral(" está com o dígito errado!\n")
                        + QStringLiteral("O dígito correto é: \"") + certos + '"',
                    kvt::ui::vbInformation, QStringLiteral("Dígito de CGC Inválido!"));
    return false;
}

QString ValorExtenso(kvt::Currency valor)
{
    const kvt::Currency centavos = valor.abs().round(2, kvt::Rounding::HalfAwayFromZero);
    // Rounding comes before the split so that a carry reaches the reais: 0,999 becomes "Um Real.".
    // The raw value counts ten-thousandths, so 1234,56 gives 123456 centavos, then 1234 and 56.
    const int64_t totalCentavos = centavos.raw() / 100;
    const int64_t inteiro = totalCentavos / 100;
    const int cent = int(totalCentavos % 100);
    // The millions must fit one group of three digits, as grupoExtenso takes them.
    if (inteiro > 999999999) {
        kvt::ui::MsgBox(QStringLiteral("O valor ") + Format(valor, QStringLiteral("###,###,###,##0.00"))
                            + QStringLiteral(" é grande demais para ser escrito por extenso!"),
                        kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        return {};
    }
    // Tested after rounding, so an amount under half a centavo is also zero and never gets
    // "Menos".
    if (inteiro == 0 && cent == 0) return QStringLiteral("Zero Reais.");

    const int milhoes = int(inteiro / 1000000);
    const int milhares = int(inteiro / 1000 % 1000);
    const int unidades = int(inteiro % 1000);

    QString r;
    if (valor.sign() < 0) r += QStringLiteral("Menos ");
    if (milhoes > 0) {
        r += grupoExtenso(milhoes / 100, milhoes / 10 % 10, milhoes % 10,
                          milhoes == 1 ? QStringLiteral("Milhão ") : QStringLiteral("Milhões "));
        if (milhares != 0 || unidades != 0) r += QStringLiteral("e ");
    }
    if (milhares != 0) r += grupoExtenso(milhares / 100, milhares / 10 % 10, milhares % 10, QStringLiteral("Mil "));
    if (milhares != 0 && unidades != 0) r += QStringLiteral("e ");
    if (unidades != 0) r += grupoExtenso(unidades / 100, unidades / 10 % 10, unidades % 10, QString());
    // A round million takes "de" before the currency ("Um Milhão de Reais").
    if (milhoes > 0 && milhares == 0 && unidades == 0) r += QStringLiteral("de ");
    // Below one real no currency word is written, nor the "e " that would join it: 0,50 is
    // "Cinquenta Centavos.".
    if (inteiro == 1) r += QStringLiteral("Real ");
    else if (inteiro > 1) r += QStringLiteral("Reais ");
    if (cent != 0 && inteiro != 0) r += QStringLiteral("e ");
    if (cent != 0) {
        r += grupoExtenso(0, cent / 10, cent % 10, QString());
        r += cent == 1 ? QStringLiteral("Centavo ") : QStringLiteral("Centavos ");
    }
    // Zero has already returned, so there is at least one word here and its trailing space gives
    // way to the full stop.
    r.chop(1);
    return r + '.';
}

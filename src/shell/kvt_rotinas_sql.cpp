/*
 * Turns dates, times, amounts and texts into SQL literals, reads typed figures, filters keys,
 * words database errors and creates SQLite files. Functions such as DataSql return a literal,
 * while the Adiciona ones append to the shared gSql: modo 1 converts texto1 and puts texto2 after
 * it, modo 2 converts texto2 and puts texto1 before it. Apart from TextoSql and DuplicaAspas, they
 * need gAccess or gSqlServer set beforehand; with neither, literals come back empty and gSql stays
 * as it was. Text that cannot be converted throws ErroConversao before gSql is touched.
 */
#include "shell/kvt_rotinas_sql.h"

#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QWidget>
#include <climits>
#include <optional>

using kvt::Currency;
using kvt::ErroConversao;

namespace {

const QString kVbCrLf = QStringLiteral("\r\n");

bool tipoConhecido() { return gAccess || gSqlServer; }

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

QString quatroDigitos(int ano) { return QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')); }
QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString isoData(const QDate& d)
{
    return QLatin1Char('\'') + quatroDigitos(d.year()) + u'-' + doisDigitos(d.month()) + u'-' +
           doisDigitos(d.day()) + QLatin1Char('\'');
}

QString isoHora(const QTime& t)
{
    return QLatin1Char('\'') + doisDigitos(t.hour()) + u':' + doisDigitos(t.minute()) + u':' +
           doisDigitos(t.second()) + QLatin1Char('\'');
}

// An amount with `inteiros` integer digits ("-" and one digit fewer when negative), a point and
// `casas` decimals, rounded half away from zero as the system's Format does. An amount too large
// for the form keeps all its digits.
QString formaFixa(Currency valor, int casas)
{
    // Rounded first, so the cut to `casas` decimals below drops nothing but zeros.
    const Currency r = valor.round(casas, kvt::Rounding::HalfAwayFromZero);
    const qint64 bruto = r.raw();
    // Negated as unsigned, since the lowest qint64 has no positive counterpart and negating it
    // would overflow.
    const quint64 modulo = bruto < 0 ? quint64(0) - quint64(bruto) : quint64(bruto);
    const bool negativo = bruto < 0;
    // The sign takes the place of one digit, so both signs have the same width: -12.5 with two
    // decimals gives "-000000012.50", 12.5 gives "0000000012.50".
    QString inteiro = QString::number(modulo / Currency::Scale).rightJustified(negativo ? 9 : 10, u'0');
    QString decimais = QStringLiteral("%1").arg(modulo % Currency::Scale, 4, 10, QLatin1Char('0')).left(casas);
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + u'.' + decimais;
}

// A date typed the Brazilian way ("31/12/2024", "1/2/24", with or without a time) or in ISO form.
// nullopt: no date (Null); throws when the text is not a date.
std::optional<QDate> leData(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == u"00:00:00") return std::nullopt;
    // Only what stands before the first blank is looked at; a time behind it is dropped unchecked.
    QString parte = t.section(u' ', 0, 0);
    // A hyphen alone decides for the ISO form, so "31-12-2024" is refused: its first piece is not
    // a four-digit year.
    const bool iso = parte.contains(u'-');
    const QStringList pedacos = parte.split(iso ? u'-' : u'/');
    // Checks each character because toInt would also take a sign; the length limit keeps the value
    // within int.
    auto numero = [](const QString& s, int maximo, int& v) {
        if (s.isEmpty() || s.size() > maximo) return false;
        for (QChar c : s)
            if (!ehDigito(c)) return false;
        v = s.toInt();
        return true;
    };
    int a = 0, b = 0, c = 0;
    if (pedacos.size() != 3) throw ErroConversao();
    QDate data;
    if (iso) {
        if (pedacos[0].size() != 4 || !numero(pedacos[0], 4, a) || !numero(pedacos[1], 2, b) ||
            !numero(pedacos[2], 2, c))
            throw ErroConversao();
        data = QDate(a, b, c);
    } else {
        if (!numero(pedacos[0], 2, a) || !numero(pedacos[1], 2, b) || !numero(pedacos[2], 4, c) ||
            pedacos[2].size() == 3 || pedacos[2].size() == 1)
            throw ErroConversao();
        // Two-digit years turn at 30: "1/2/29" is 2029, "1/2/30" is 1930. Years of one or three
        // digits were refused above.
        if (pedacos[2].size() == 2) c += c < 30 ? 2000 : 1900;
        data = QDate(c, b, a);
    }
    // Catches pieces that are well formed but name no day, such as 31/02.
    if (!data.isValid()) throw ErroConversao();
    if (data == QDate(1899, 12, 30)) return std::nullopt;  // the zero date
    return data;
}

Currency leValorRegional(const QString& texto)
{
    const auto v = Currency::parseBR(texto);
    if (!v) throw ErroConversao();
    return *v;
}

void adiciona(int modo, const QString& texto1, const QString& texto2, const QString& valor)
{
    // With modo 1, "5" and ", " append "5, "; with modo 2, "Valor = " and "5" append "Valor = 5".
    gSql += modo == 1 ? valor + texto2 : texto1 + valor;
}

// Reads the number written as digits and at most one point.
Currency leNumeroComPonto(const QString& texto)
{
    bool algum = false;
    for (QChar c : texto) algum = algum || ehDigito(c);
    // Text without a digit, a lone point included, is zero and not an error.
    if (!algum) return Currency();
    const auto v = Currency::parse(texto);
    // Callers pass only digits and one point, so a failed parse is reported as an overflow.
    if (!v) throw ErroConversao(ErroConversao::Estouro);
    return *v;
}

Currency converteDecimais(const QString& texto, int casas)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return Currency();
    // The separator is found by position, not by character: in "1.234,56" with two decimals it is
    // index 8 - 2 - 1 = 5. A digit there, as in "1234", or a text too short, throws.
    const qsizetype ponto = t.size() - casas - 1;  // the decimal separator
    if (ponto < 0 || ehDigito(t[ponto])) throw ErroConversao();
    QString inteiro = t.left(ponto);
    inteiro.remove(u'.');                         // every thousands separator, also past a million
    const auto v = Currency::parse(inteiro + u'.' + t.mid(ponto + 1));
    if (!v) throw ErroConversao();
    return *v;
}

bool mantem(int tecla, const char* outras)
{
    // Backspace passes every filter, so none of the lists below needs it.
    if (tecla == 8) return true;
    for (const char* p = outras; *p; ++p)
        if (tecla == static_cast<unsigned char>(*p)) return true;
    return false;
}

}  // namespace

QString DataSql(const QDate& data)
{
    if (!tipoConhecido()) return QString();
    // An unset date and VB's zero date both become Null, as leData does for typed text.
    if (!data.isValid() || data == QDate(1899, 12, 30)) return QStringLiteral("Null");
    return isoData(data);
}

QString DataSql(const QDateTime& data) { return DataSql(data.isValid() ? data.date() : QDate()); }

QString HoraSql(const QTime& hora)
{
    if (!tipoConhecido()) return QString();
    // Midnight is a valid time and gives '00:00:00'; only an invalid one is Null.
    if (!hora.isValid()) return QStringLiteral("Null");
    return isoHora(hora);
}

QString HoraSql(const QDateTime& hora) { return HoraSql(hora.isValid() ? hora.time() : QTime()); }

QString BooleanoSql(int valor)
{
    if (!tipoConhecido()) return QString();
    // Follows VB, where True is -1: the integer 1 gives "0". The bool overload maps true to -1 for
    // this reason.
    return valor == -1 ? QStringLiteral("1") : QStringLiteral("0");
}

QString BooleanoSql(bool valor) { return BooleanoSql(valor ? -1 : 0); }

QString DuplicaAspas(const QString& texto)
{
    QString t = texto;
    return t.replace(u'\'', QStringLiteral("''"));
}

// D'Água becomes 'D''Água'; undoubled, the inner quote would end the literal early.
QString TextoSql(const QString& texto) { return u'\'' + DuplicaAspas(texto) + u'\''; }

QString ValorSql(Currency valor)
{
    if (!tipoConhecido()) return QString();
    return formaFixa(valor, 4);
}

QString ArredondaSql(const QString& expressao, int casas)
{
    if (!tipoConhecido()) return QString();
    return QStringLiteral("ROUND(") + expressao + QStringLiteral(", ") + QString::number(casas) + u')';
}

void AdicionaDataSql(int modo, const QString& texto1, const QString& texto2)
{
    if (!tipoConhecido() || (modo != 1 && modo != 2)) return;
    const auto data = leData(modo == 1 ? texto1 : texto2);
    adiciona(modo, texto1, texto2, data ? isoData(*data) : QStringLiteral("Null"));
}

void AdicionaInteiroSql(int modo, const QString& texto1, const QString& texto2)
{
    if (!tipoConhecido() || (modo != 1 && modo != 2)) return;
    const qint64 n = leValorRegional(modo == 1 ? texto1 : texto2).toInt64();
    if (n > INT_MAX || n < INT_MIN) throw ErroConversao(ErroConversao::Estouro);
    adiciona(modo, texto1, texto2, QString::number(n));
}

void AdicionaTextoSql(int modo, const QString& texto1, const QString& texto2)
{
    if (!tipoConhecido() || (modo != 1 && modo != 2)) return;
    adiciona(modo, texto1, texto2, TextoSql(modo == 1 ? texto1 : texto2));
}

void AdicionaValorSql(int modo, const QString& texto1, const QString& texto2)
{
    if (!tipoConhecido()) return;
    // Unlike its siblings, this one joins both texts unconverted when modo is neither 1 nor 2.
    if (modo != 1 && modo != 2) {
        gSql += texto1 + texto2;
        return;
    }
    const Currency v = leValorRegional(modo == 1 ? texto1 : texto2);
    // Access gets two decimals, also when both flags are set; otherwise four. ValorSql writes four
    // for either.
    adiciona(modo, texto1, texto2, formaFixa(v, gAccess ? 2 : 4));
}

Currency ConverteValor(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) return Currency();
    // The sign comes off first; left in, the loop would take it for the decimal separator and read
    // "-5" as .5.
    const bool negativo = t.startsWith(u'-');
    if (negativo) t.remove(0, 1);
    QString numero;
    bool ponto = false;
    // Read from the right: the first non-digit met becomes the decimal point and the others are
    // dropped, so "1.234,56" gives 1234.56. A single dot counts as decimal too: "1.234" is one and
    // a fraction.
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        if (ehDigito(t[i])) {
            numero.prepend(t[i]);
        } else if (!ponto) {
            numero.prepend(u'.');
            ponto = true;
        }
    }
    const Currency v = leNumeroComPonto(numero);
    return negativo ? -v : v;
}

// These three demand exactly their number of decimals: "12,5" throws with two, where ConverteValor
// takes it.
Currency ConverteValor1Decimal(const QString& texto) { return converteDecimais(texto, 1); }
Currency ConverteValor2Decimais(const QString& texto) { return converteDecimais(texto, 2); }
Currency ConverteValor4Decimais(const QString& texto) { return converteDecimais(texto, 4); }

void FiltraTeclaNumero(int& KeyAscii)
{
    // The key is changed in place; 0 tells the caller that it was dropped.
    if (!mantem(KeyAscii, "0123456789")) KeyAscii = 0;
}

void TeclaDoNumero(int& keyAscii, QWidget* proximo)
{
    // Enter moves the focus and is used up here, so the field does not see it. proximo is used
    // without a test and must not be null.
    if (keyAscii == 13) {
        keyAscii = 0;
        proximo->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void FiltraTeclaLetra(int& KeyAscii)
{
    // Capitals only: small and accented letters, digits and blanks are dropped.
    if (!mantem(KeyAscii, "ABCDEFGHIJKLMNOPQRSTUVWXYZ")) KeyAscii = 0;
}

void FiltraTeclaNumeroAsterisco(int& KeyAscii)
{
    if (!mantem(KeyAscii, "0123456789*")) KeyAscii = 0;
}

void FiltraTeclaDecimal(int& KeyAscii)
{
    // The three control codes are Ctrl+C, Ctrl+V and Ctrl+X, so the clipboard keys keep working. A
    // minus is dropped here; FiltraTeclaValor lets it through.
    if (!mantem(KeyAscii, "0123456789.,\x03\x16\x18")) KeyAscii = 0;
}

void FiltraTeclaValor(int& KeyAscii)
{
    if (!mantem(KeyAscii, "0123456789.,-\x03\x16\x18")) KeyAscii = 0;
}

void MostraErroBanco(const QString& tabela, const QString& nome)
{
    kvt::ui::MsgBox(TextoErroBanco(nome), kvt::ui::vbInformation, QStringLiteral("Erro na Tabela: ") + tabela.toUpper());
}

QString TextoErroBanco(const QString& nome)
{
    // Reads the connection's last error, so it should be called before another statement runs
    // there. Without a connection the text falls to the default case with number 0.
    const int numero = gConexao ? gConexao->lastErrorNumber() : 0;
    const QString descricao = gConexao ? gConexao->lastError() : QString();
    QString texto;
    switch (numero) {
    case 3022:
        // The last letter of nome is not part of the name but the ending of the participle:
        // "Empresaa" gives "Empresa já Cadastrada!".
        texto = nome.left(nome.size() - 1) + QStringLiteral(" já Cadastrad") + nome.right(1) + u'!';
        break;
    case 3019: texto = QStringLiteral("Índice não informado!"); break;
    case 3058: texto = QStringLiteral("Campo do índice não informado!"); break;
    case 3265: texto = QStringLiteral("Variável inexistente!"); break;
    case 3315: texto = QStringLiteral("Campo com valor nulo!"); break;
    default: texto = QStringLiteral("Erro de número ") + QString::number(numero); break;
    }
    return texto + kVbCrLf + descricao;
}

bool CriaBancoDados(const QString& arquivo, int tipo)
{
    Q_UNUSED(tipo);  // the engine version of the old file format; one format here
    const QString local = kvt::paths::toLocal(arquivo);
    // An existing file is never touched. The removal after a failure relies on this: what it
    // deletes did not exist before the call.
    if (QFileInfo::exists(local)) {
        kvt::ui::MsgBox(QStringLiteral("O banco de dados: ") + arquivo + QStringLiteral(" já existe."),
                        kvt::ui::vbInformation, QStringLiteral("Banco não pode ser Criado!"));
        return false;
    }
    QString erro;
    int numero = 0;
    // Qt keeps connections in a registry by name, and adding a name already in use replaces that
    // connection; the UUID avoids this.
    const QString nomeConexao = QStringLiteral("CriaBancoDados-") + QUuid::createUuid().toString();
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
        banco.setDatabaseName(local);
        // Writing the header makes the file a database at once, not an empty file.
        if (!banco.open()) {
            erro = banco.lastError().text();
            numero = banco.lastError().nativeErrorCode().toInt();
        } else {
            QSqlQuery q(banco);
            // The second statement puts the value back to 0, which a new database has anyway.
            if (!q.exec(QStringLiteral("PRAGMA user_version = 1")) ||
                !q.exec(QStringLiteral("PRAGMA user_version = 0"))) {
                erro = q.lastError().text();
                numero = q.lastError().nativeErrorCode().toInt();
            }
            q.finish();
            banco.close();
        }
    }
    // Outside the block on purpose: Qt wants the QSqlDatabase and QSqlQuery objects gone before
    // their connection is removed.
    QSqlDatabase::removeDatabase(nomeConexao);
    // A missing file counts as a failure even when no step reported an error, and then gets a text
    // of its own.
    if (!erro.isEmpty() || !QFileInfo::exists(local)) {
        if (erro.isEmpty()) erro = QStringLiteral("O arquivo não foi criado.");
        // A half-made file left here would make the next attempt stop at the test for an existing
        // one.
        QFile::remove(local);
        kvt::ui::MsgBox(QStringLiteral("Ocorreu um erro durante a criação do banco de dados ") + arquivo +
                        kVbCrLf + erro + kVbCrLf + QStringLiteral("Erro numero : ") +
                        QString::number(numero));
        return false;
    }
    return true;
}

/*
 * Plays a cheque reader on a serial port, with its state in process memory and its script, script
 * position and return line in files. IniPortaStr must succeed before DRCarrega looks for a cheque,
 * which comes from the inserted queue first and from the script otherwise. LinhaCmc7 turns the
 * cheque into text and gravaRetorno leaves it in the return file. Reader, queue, open flag and
 * call log are globals that reinicia puts back to their defaults.
 */
#include "devices/leitora_cheque.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace kvt::devices::dr10 {

namespace {

EstadoLeitora gLeitora;
QList<ChequeLeitora> gFila;
QStringList gChamadas;
bool gAberta = false;

QString somenteDigitos(const QString& t)
{
    QString out;
    for (QChar c : t)
        if (c.isDigit()) out += c;
    return out;
}

// Keeps the rightmost digits and fills with zeros on the left, so the width is exact: for width 4,
// "12-3" gives "0123" and "12345" gives "2345".
QString ajusta(const QString& t, int tamanho) { return somenteDigitos(t).right(tamanho).rightJustified(tamanho, u'0'); }

QStringList leArquivo(const QString& caminho)
{
    QFile f(kvt::paths::toLocal(caminho));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(u'\n');
}

// The next cheque of the script file, or none.
bool doRoteiro(ChequeLeitora* c)
{
    QList<ChequeLeitora> cheques;
    for (const QString& l : leArquivo(QString::fromLatin1(kArquivoRoteiro))) {
        const QString linha = l.trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#')) continue;
        const QStringList campos = linha.split(u' ', Qt::SkipEmptyParts);
        if (campos.size() < 4) continue;
        ChequeLeitora ch;
        ch.banco = campos[0];
        ch.agencia = campos[1];
        ch.numero = campos[2];
        ch.conta = campos[3];
        if (campos.size() > 4) ch.resposta = campos[4].toInt();
        cheques << ch;
    }
    if (cheques.isEmpty()) return false;
    const QStringList pos = leArquivo(QString::fromLatin1(kPosicaoRoteiro));
    // The remainder brings a position left by a longer script back into range: 5 with three
    // cheques gives 2. A missing position file counts as 0.
    const int n = (pos.isEmpty() ? 0 : pos.first().trimmed().toInt()) % int(cheques.size());
    *c = cheques[n];
    QFile f(kvt::paths::toLocal(QString::fromLatin1(kPosicaoRoteiro)));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray::number((n + 1) % cheques.size()) + "\r\n");
    return true;
}

bool gravaRetorno(const QString& linha)
{
    const QString local = kvt::paths::toLocal(QString::fromLatin1(kArquivoRetorno));
    if (local.isEmpty()) return false;
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile f(local);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(linha.toLatin1() + "\r\n") > 0;
}

}  // namespace

// Expects digits only. For "018" the sum is 7 (8 × 2 = 16, 1 + 6) plus 1 plus 0, so the digit is
// 2; the last remainder turns 10 into 0 when the sum is a multiple of ten.
int DigitoCmc7(const QString& digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int p = digitos.at(i).digitValue() * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

QString LinhaCmc7(const ChequeLeitora& c)
{
    const QString bancoAgencia = ajusta(c.banco, 3) + ajusta(c.agencia, 4);
    const QString parte2 = ajusta(c.compensacao, 3) + ajusta(c.numero, 6) + ajusta(c.tipificacao, 1);
    const QString conta = ajusta(c.conta, 10);
    const QString parte1 = bancoAgencia + QString::number(DigitoCmc7(parte2));
    const QString parte3 = QString::number(DigitoCmc7(bancoAgencia)) + conta + QString::number(DigitoCmc7(conta));
    return u'<' + parte1 + u'<' + parte2 + u'>' + parte3 + u':';
}

int IniPortaStr(const QByteArray& porta, int velocidade)
{
    gChamadas << QStringLiteral("IniPortaStr %1 %2").arg(QString::fromLatin1(porta)).arg(velocidade);
    gAberta = gLeitora.conectada && porta.toUpper() == gLeitora.porta.toUpper() && velocidade == 9600;
    return gAberta ? 1 : 0;
}

int DRCarrega()
{
    int resposta = 4;
    ChequeLeitora c;
    if (!gAberta) {
        resposta = 3;   // no reader answers on the port
    } else if (!gFila.isEmpty() || doRoteiro(&c)) {
        // With a queued cheque doRoteiro is not run, so the script keeps its position; with an
        // empty queue c already holds the script's cheque.
        if (!gFila.isEmpty()) c = gFila.takeFirst();
        resposta = c.resposta;
        // Any other answer leaves the previous line in the return file. A failed write answers 5,
        // with the cheque already used up.
        if (resposta == 1 && !gravaRetorno(LinhaCmc7(c))) resposta = 5;
    }
    gChamadas << QStringLiteral("DRCarrega %1").arg(resposta);
    return resposta;
}

int FechaPorta()
{
    const int resposta = gLeitora.falhaAoFechar ? 0 : 1;
    // The port counts as closed even when the answer is 0.
    gAberta = false;
    gChamadas << QStringLiteral("FechaPorta %1").arg(resposta);
    return resposta;
}

void defineLeitora(const EstadoLeitora& e) { gLeitora = e; }
void insereCheque(const ChequeLeitora& c) { gFila << c; }

void reinicia()
{
    gLeitora = {};
    gFila.clear();
    gChamadas.clear();
    gAberta = false;
}

bool portaAberta() { return gAberta; }
QStringList chamadas() { return gChamadas; }

}  // namespace kvt::devices::dr10

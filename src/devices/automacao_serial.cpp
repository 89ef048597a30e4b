/*
 * Builds and checks the framed text messages of the pump controller's serial line, and plays the
 * controller itself on a pseudo-terminal. The free functions make a request and read its reply;
 * the simulated controller uses the same checksum to accept requests and to close its readings.
 * Once abre has run, the socket notifier calls atende, which cuts requests out of the buffered
 * bytes, has responde choose the answer from the nozzle's script or totalizer, and sends it
 * through envia. Both directions pass through registra.
 */
#include "devices/automacao_serial.h"

#include "platform/paths.h"
#include "platform/serial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kvt::devices {

namespace {

// Each pair is a nozzle number and its address on the controller. EnderecoTraduzido reads it left
// to right and bicoDoEndereco right to left, so neither column may hold a value twice.
const char* const kTraducao[][2] = {{"01", "08"}, {"02", "09"}, {"03", "04"}, {"04", "05"},
                                    {"05", "0C"}, {"06", "0D"}, {"07", "06"}, {"08", "07"}};

}  // namespace

// The loop starts at 1 to leave the "(" out. For "(&T05L" the codes 38, 84, 48, 53 and 76 add up
// to 299; less 256 that is 43, so the checksum is "2B".
QString ChecksumAutomacao(const QString& texto)
{
    int soma = 0;
    for (int i = 1; i < texto.size(); ++i) {
        soma += texto.at(i).unicode();
        if (soma > 256) soma -= 256;
    }
    const QString hex = QString::number(soma, 16).toUpper();
    return hex.size() == 1 ? QStringLiteral("0") + hex : hex;
}

QString PedidoEncerranteAutomacao(const QString& endereco)
{
    const QString corpo = QStringLiteral("(&T") + endereco + QStringLiteral("L");
    return corpo + ChecksumAutomacao(corpo) + QStringLiteral(")");
}

QString EnderecoTraduzido(const QString& bico)
{
    for (const auto& par : kTraducao)
        if (bico == QLatin1String(par[0])) return QString::fromLatin1(par[1]);
    return bico;
}

bool LeituraDaResposta(const QString& resposta, const QString& endereco, kvt::Currency* leitura)
{
    // "(&T" + address + eight digits + checksum + ")": a reply of another nozzle, or one whose
    // checksum does not add up, carries no reading.
    if (resposta.size() != 16 || !resposta.startsWith(QStringLiteral("(&T")) || !resposta.endsWith(u')')) return false;
    // The checksum covers the first thirteen characters, its opening "(" excepted, and stands in
    // the two before the closing ")".
    if (resposta.mid(3, 2) != endereco || ChecksumAutomacao(resposta.left(13)) != resposta.mid(13, 2)) return false;
    const QString digitos = resposta.mid(5, 8);
    for (QChar c : digitos)
        if (!c.isDigit()) return false;
    // The digits carry no decimal point on the line: "01234567" becomes "012345.67", a reading of
    // 12345.67.
    const auto v = kvt::Currency::parse(digitos.left(6) + QStringLiteral(".") + digitos.mid(6, 2));
    if (!v) return false;
    // Written only after every check has passed, so a refused reply leaves the caller's value as
    // it was. A null pointer asks for the verdict alone.
    if (leitura) *leitura = *v;
    return true;
}

ControladorSerialSimulado::ControladorSerialSimulado(QObject* parent) : QObject(parent) {}

ControladorSerialSimulado::~ControladorSerialSimulado()
{
    if (mestre_ >= 0) ::close(mestre_);
    // The link would name a slave that is gone once the master is closed. The test leaves anything
    // but a symbolic link in place.
    if (!link_.isEmpty() && QFileInfo(link_).isSymLink()) QFile::remove(link_);
}

bool ControladorSerialSimulado::abre(int porta, QString* erro)
{
    auto falha = [erro](const QString& t) {
        if (erro) *erro = t;
        return false;
    };
    // Non-blocking, because atende reads until nothing is left and would otherwise hang the event
    // loop on its last read.
    mestre_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (mestre_ < 0 || grantpt(mestre_) != 0 || unlockpt(mestre_) != 0)
        return falha(QStringLiteral("pseudo-terminal: ") + QString::fromLocal8Bit(std::strerror(errno)));
    escravo_ = QString::fromLatin1(ptsname(mestre_));
    // The master side reads the program's bytes as they were written.
    termios t{};
    if (tcgetattr(mestre_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(mestre_, TCSANOW, &t);
    }
    link_ = kvt::serial::linkPorta(porta);
    QDir().mkpath(QFileInfo(link_).absolutePath());
    // QFile::link does not overwrite an existing name, so a link left by an earlier run has to go
    // first.
    QFile::remove(link_);
    if (!QFile::link(escravo_, link_)) return falha(QStringLiteral("não foi possível criar ") + link_);
    aviso_ = new QSocketNotifier(mestre_, QSocketNotifier::Read, this);
    connect(aviso_, &QSocketNotifier::activated, this, [this] { atende(); });
    return true;
}

void ControladorSerialSimulado::roteiro(int bico, std::initializer_list<Resposta> respostas)
{
    // Appended to what is still queued for the nozzle; an earlier script is not replaced.
    for (Resposta r : respostas) roteiros_[bico].push_back(r);
}

void ControladorSerialSimulado::roteiro(int bico, Resposta r, int vezes)
{
    for (int i = 0; i < vezes; ++i) roteiros_[bico].push_back(r);
}

void ControladorSerialSimulado::registra(const QString& linha)
{
    transcricao_ << linha;
    // The memory transcript is kept in any case. The file is opened for each line, and one that
    // cannot be opened is passed over without a message.
    if (arquivo_.isEmpty()) return;
    QFile f(arquivo_);
    if (f.open(QIODevice::Append)) f.write(linha.toLatin1() + '\n');
}

void ControladorSerialSimulado::envia(const QString& texto)
{
    registra(QStringLiteral("< ") + texto);
    const QByteArray b = texto.toLatin1();
    if (::write(mestre_, b.constData(), size_t(b.size())) < 0) registra(QStringLiteral("! ") + QString::fromLocal8Bit(std::strerror(errno)));
}

// The reverse of EnderecoTraduzido: with translation on, "0C" is nozzle 5 and "05" is nozzle 4. An
// address outside the table is read as a decimal number, and 0 stands for one that is not a
// number.
int ControladorSerialSimulado::bicoDoEndereco(const QString& endereco) const
{
    if (traduz_)
        for (const auto& par : kTraducao)
            if (endereco == QLatin1String(par[1])) return QString::fromLatin1(par[0]).toInt();
    bool ok = false;
    const int n = endereco.toInt(&ok);
    return ok ? n : 0;
}

void ControladorSerialSimulado::atende()
{
    if (mestre_ < 0) return;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(mestre_, buf, sizeof buf);
        if (n <= 0) break;
        entrada_.append(buf, int(n));
    }
    // Requests are framed by "(" and ")"; what precedes a "(" is noise and is dropped.
    for (;;) {
        const int inicio = entrada_.indexOf('(');
        if (inicio < 0) {
            entrada_.clear();
            return;
        }
        const int fim = entrada_.indexOf(')', inicio);
        if (fim < 0) {
            // The request is still incomplete: its beginning stays in the buffer until a later
            // call brings the ")".
            entrada_.remove(0, inicio);
            return;
        }
        const QString pedido = QString::fromLatin1(entrada_.mid(inicio, fim - inicio + 1));
        entrada_.remove(0, fim + 1);
        registra(QStringLiteral("> ") + pedido);
        const QString resposta = responde(pedido);
        if (!resposta.isEmpty()) envia(resposta);
    }
}

QString ControladorSerialSimulado::responde(const QString& pedido)
{
    if (pedido == u"(&S)") {
        int bicos = 0;
        // The state reply holds one "L" per nozzle up to the highest number given to
        // setEncerrante, and at least one. Totals served by the source function do not count here.
        for (auto it = encerrantes_.cbegin(); it != encerrantes_.cend(); ++it) bicos = std::max(bicos, it.key());
        return QStringLiteral("(&S") + QString(std::max(bicos, 1), u'L') + QStringLiteral(")");
    }
    // "(&T" + address + "L" + checksum + ")": anything else, or a wrong checksum, is not answered.
    if (pedido.size() != 9 || !pedido.startsWith(u"(&T") || pedido.at(5) != u'L' ||
        ChecksumAutomacao(pedido.left(6)) != pedido.mid(6, 2))
        return {};
    const QString endereco = pedido.mid(3, 2);
    const int bico = bicoDoEndereco(endereco);
    Resposta r = Resposta::Leitura;
    // A script entry is used up only by a request that passed the checks above, so noise on the
    // line does not shift the script.
    auto& fila = roteiros_[bico];
    if (!fila.empty()) {
        r = fila.front();
        fila.pop_front();
    }
    switch (r) {
    case Resposta::Silencio: return {};
    case Resposta::Ocupado: return QStringLiteral("(&") + endereco + QStringLiteral(")");
    // Sixteen characters, the length of a good reply, but with letters among the digits, so a
    // reader that checks only the length is put to the test.
    case Resposta::Truncada: return QStringLiteral("(&T") + endereco + QStringLiteral("12A4X678") + QStringLiteral("00)");
    case Resposta::Leitura:
    case Resposta::SomaErrada:
    case Resposta::OutroEndereco: break;
    }
    const kvt::Currency valor = fonte_ ? fonte_(bico) : encerrantes_.value(bico);
    // The raw value counts ten-thousandths. For 12345.67 it is 123456700, which gives 1234567
    // hundredths and the digits "012345" and "67"; nozzle "05" then answers "(&T05012345677B)".
    const qint64 centesimos = valor.cut(2).raw() / 100;
    // A line noise's reply: another nozzle's address (the next one's), or a checksum one off.
    const QString daResposta = r == Resposta::OutroEndereco ? QStringLiteral("%1").arg(bico + 1, 2, 10, QLatin1Char('0')) : endereco;
    const QString corpo = QStringLiteral("(&T") + daResposta +
                          QStringLiteral("%1").arg(centesimos / 100, 6, 10, QLatin1Char('0')) +
                          QStringLiteral("%1").arg(centesimos % 100, 2, 10, QLatin1Char('0'));
    // Computed over the address actually sent, so an OutroEndereco reply has a matching checksum
    // and only its address gives it away.
    QString soma = ChecksumAutomacao(corpo);
    if (r == Resposta::SomaErrada) soma = soma == u"00" ? QStringLiteral("01") : QStringLiteral("00");
    return corpo + soma + QStringLiteral(")");
}

}  // namespace kvt::devices

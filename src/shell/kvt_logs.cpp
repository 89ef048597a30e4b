/*
 * Builds timed log lines and appends them to the file that the clock selects at the moment of
 * writing. Each CriaLog function computes a path, formats its lines, hands both to acrescenta and
 * shows two message boxes if that returns false. No file stays open between calls, so a new day,
 * hour or month simply leads to another file. AcrescentaLinhasLog and InformaFalhaLog offer the
 * same two steps to other code.
 */
#include "shell/kvt_logs.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

namespace {

QString dia(const QDateTime& m)
{
    // Underscores, because Windows allows no slash in a file name.
    return m.toString(QStringLiteral("dd_MM_yyyy"));
}

// Appends the lines; false (and the error's text) when the file cannot be opened or written.
bool acrescenta(const QString& arquivoWindows, const QStringList& linhas, QString* erro)
{
    // ArquivoLogAutomacaoEncerrante gives an empty path for an unlisted brand; it becomes an error
    // here, before any file is touched.
    if (arquivoWindows.isEmpty()) {
        *erro = QStringLiteral("Nome ou número de arquivo incorreto");
        return false;
    }
    // The QFile destructor closes the file on every return. Append mode creates a missing file but
    // not a missing folder, in which case the open fails.
    QFile f(kvt::paths::toLocal(arquivoWindows));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *erro = f.errorString();
        return false;
    }
    for (const QString& linha : linhas) {
        const QByteArray bytes = kvt::codec::toWindows1252(linha) + "\r\n";
        // A short write is a failure too. The lines before it are already in the file, so an event
        // can be left there in part.
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            *erro = f.errorString();
            return false;
        }
    }
    return true;
}

void informaFalha(const QString& erro, const QString& mensagem, const QString& titulo)
{
    kvt::ui::MsgBox(erro, kvt::ui::vbOKOnly);
    kvt::ui::MsgBox(mensagem, kvt::ui::vbInformation, titulo);
}

// The lines of one event of the general and convenience logs; one time for all of them.
QStringList linhasEvento(const QString& texto, const QString& descricao, const QString& detalhe)
{
    const QString hora = kvt::clock::now().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ");
    // Empty descriptions and details add no line, so an event has one to three.
    QStringList linhas{hora + texto};
    if (!descricao.isEmpty()) linhas << hora + QStringLiteral("Mensagem de Erro:") + descricao;
    if (!detalhe.isEmpty()) linhas << hora + QStringLiteral("Detalhe:") + detalhe;
    return linhas;
}

// The default argument reads the clock at each call; a caller whose file name must agree with the
// line passes its own reading.
QString linhaSimples(const QString& texto, const QDateTime& agora = kvt::clock::now())
{
    return agora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + texto;
}

}  // namespace

bool AcrescentaLinhasLog(const QString& arquivoWindows, const QStringList& linhas, QString* erro)
{
    // acrescenta writes through its pointer without a test, so a local takes the text and the
    // caller may pass null. On success *erro ends up empty.
    QString e;
    const bool ok = acrescenta(arquivoWindows, linhas, &e);
    if (erro) *erro = e;
    return ok;
}

void InformaFalhaLog(const QString& erro, const QString& mensagem, const QString& titulo)
{
    informaFalha(erro, mensagem, titulo);
}

QString ArquivoLogKVT()
{
    return QStringLiteral("C:\\VB5\\KVT\\DATA\\KVT_") + dia(kvt::clock::now()) + QStringLiteral(".LOG");
}

QString ArquivoLogConveniencia()
{
    return QStringLiteral("C:\\VB5\\KVT\\DATA\\Conveniencia_") + dia(kvt::clock::now()) + QStringLiteral(".LOG");
}

static QString arquivoAutomacao(const QDateTime& agora)
{
    // With the hour in the name, events at 14:59:59 and 15:00:00 go to files ending in _14 and
    // _15.
    return QStringLiteral("C:\\VB5\\KVT\\DATA\\AUTOMACAO_") + dia(agora) + '_'
           + agora.toString(QStringLiteral("HH")) + QStringLiteral(".LOG");
}

QString ArquivoLogAutomacao()
{
    return arquivoAutomacao(kvt::clock::now());
}

QString ArquivoLogCupom()
{
    return QStringLiteral("C:\\VB5\\KVT\\DATA\\ECF_") + dia(kvt::clock::now()) + QStringLiteral(".LOG");
}

QString ArquivoLogAutomacaoEncerrante(const QString& marca)
{
    QString pasta;
    // The match is exact, case included: "Company" falls through to the empty path.
    if (marca == QLatin1String("COMPANY")) pasta = QStringLiteral("C:\\Varneto\\AutoVarnetoCompany\\");
    else if (marca == QLatin1String("HOROUSTECH")) pasta = QStringLiteral("C:\\Varneto.Net\\AutoVarnetoHorousTech\\");
    else if (marca == QLatin1String("EZTECH")) pasta = QStringLiteral("C:\\Varneto\\AutoVarnetoEZ\\");
    else if (marca == QLatin1String("IONICS")) pasta = QStringLiteral("C:\\Varneto\\AutoVarnetoIonics\\");
    else return {};
    return pasta + QStringLiteral("AUTOMACAO_Encerrante_") + kvt::clock::now().toString(QStringLiteral("MM_yyyy"))
           + QStringLiteral(".LOG");
}

void CriaLogKVT(const QString& texto, const QString& descricao, const QString& detalhe)
{
    // Filled by acrescenta on failure. The box repeats texto, so the user still sees the event
    // that was not logged.
    QString erro;
    if (!acrescenta(ArquivoLogKVT(), linhasEvento(texto, descricao, detalhe), &erro))
        informaFalha(erro, QStringLiteral("Erro ao criar LOG KVT: ") + texto, QStringLiteral("Erro: CriaLogKVT"));
}

void CriaLogConveniencia(const QString& texto, const QString& descricao, const QString& detalhe)
{
    QString erro;
    if (!acrescenta(ArquivoLogConveniencia(), linhasEvento(texto, descricao, detalhe), &erro))
        informaFalha(erro, QStringLiteral("Erro ao criar LOG CriaLogConveniencia: ") + texto,
                     QStringLiteral("Erro: CriaLogConveniencia"));
}

void CriaLogAutomacao(const QString& texto)
{
    // The hour of the file name and of the line are one reading of the clock.
    const QDateTime agora = kvt::clock::now();
    QString erro;
    if (!acrescenta(arquivoAutomacao(agora), {linhaSimples(texto, agora)}, &erro))
        informaFalha(erro, QStringLiteral("Erro ao criar LOG ECF: ") + texto, QStringLiteral("Erro: CriaLogCupom"));
}

void CriaLogAutomacaoEncerrante(const QString& marca, const QString& texto)
{
    // An unlisted brand ends in the two failure boxes, with nothing written.
    QString erro;
    if (!acrescenta(ArquivoLogAutomacaoEncerrante(marca), {linhaSimples(texto)}, &erro))
        informaFalha(erro, QStringLiteral("Erro ao criar LOG ECF: ") + texto,
                     QStringLiteral("Erro: CriaLogAutomacaoEncerrante"));
}

void CriaLogCupom(const QString& texto)
{
    QString erro;
    if (!acrescenta(ArquivoLogCupom(), {linhaSimples(texto)}, &erro))
        informaFalha(erro, QStringLiteral("Erro ao criar LOG ECF: ") + texto, QStringLiteral("Erro: CriaLogCupom"));
}

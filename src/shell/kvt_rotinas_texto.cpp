/*
 * Cuts fields out of the delimited strings that screens pass to each other, and holds small
 * helpers for typed text, window placement and pauses. The field readers end in RetiraCampoTexto,
 * which keeps no position between calls, so each read scans from the start; RetiraGString applies
 * it to the shared gString and leaves that unchanged. The number helpers work on ASCII digits or
 * hand the two parts of a small sum to kvt::Currency, and report bad text by throwing.
 */
#include "shell/kvt_rotinas_texto.h"

#include "platform/ui.h"

#include "shell/kvt_variaveis_globais.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <climits>

namespace {

const QString kSeparador = QStringLiteral("|@|");

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString RetiraCampoTexto(int n, const QString& texto)
{
    if (texto.isEmpty() || n < 1) return QString();
    int campo = 0;
    qsizetype inicio = 0;
    // After a separator the scan starts again behind it: separators never overlap.
    for (qsizetype i = 0; i + kSeparador.size() <= texto.size();) {
        if (QStringView(texto).mid(i, kSeparador.size()) == kSeparador) {
            // For "A|@|B|@|" and n = 2, the first separator moves inicio to 4 and the second,
            // found at 5, returns the one character "B".
            if (++campo == n) return texto.mid(inicio, i - inicio);
            i += kSeparador.size();
            inicio = i;
        } else {
            ++i;
        }
    }
    return QString();
}

QString RetiraCampo(const QString& texto, int n) { return RetiraCampoTexto(n, texto); }

QString RetiraGString(int n) { return RetiraCampoTexto(n, gString); }

void CentralizaForm(QWidget* form)
{
    if (!form) return;
    kvt::ui::fitTitle(form);
    QScreen* tela = form->screen();
    if (!tela) tela = QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect area = tela->geometry();
    const QSize tamanho = form->frameGeometry().size();
    // Adding the screen's origin keeps the window on its own monitor when that does not start at
    // 0,0. A frame 800 wide on a screen 1920 wide starts 560 from its left edge.
    form->move(area.x() + (area.width() - tamanho.width()) / 2,
               area.y() + (area.height() - tamanho.height()) / 2);
}

void Aguarda(int milissegundos)
{
    if (milissegundos > 32767) milissegundos = 32767;
    if (milissegundos > 0) QThread::msleep(static_cast<unsigned long>(milissegundos));
}

QString SomenteNumeros(const QString& texto)
{
    QString numeros;
    for (QChar c : texto)
        if (ehDigito(c)) numeros += c;
    return numeros;
}

int ConverteNumeroNota(const QString& texto)
{
    bool algum = false;
    long long valor = 0;
    for (QChar c : texto) {
        if (!ehDigito(c)) continue;
        algum = true;
        valor = valor * 10 + (c.unicode() - '0');
        // Tested after each digit, so valor is at most INT_MAX before the next multiplication and
        // the long long cannot overflow.
        if (valor > INT_MAX) throw kvt::ErroConversao(kvt::ErroConversao::Estouro);
    }
    if (!algum) throw kvt::ErroConversao(kvt::ErroConversao::TiposIncompativeis);
    return int(valor);
}

bool ContemLetra(const QString& texto)
{
    for (QChar c : texto)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    return false;
}

QString DigitoAlfanumerico(int n)
{
    if (n <= 9) return QString::number(n);
    return QString(QChar(char16_t(n + 55)));
}

bool CelulaTemOperador(const QString& celula)
{
    return celula.contains(u'+') || celula.contains(u'-');
}

kvt::Currency CalculaCelula(const QString& celula)
{
    if (celula.trimmed().isEmpty()) return kvt::Currency();
    // Searching from the right leaves a leading sign in the left part: "-5+3" splits into "-5" and
    // "3".
    qsizetype operador = celula.size() - 1;
    while (operador >= 0 && celula[operador] != u'+' && celula[operador] != u'-') --operador;
    if (operador < 0) throw kvt::ErroConversao(kvt::ErroConversao::ChamadaInvalida);
    const auto esquerda = kvt::Currency::parseBR(celula.left(operador));
    const auto direita = kvt::Currency::parseBR(celula.mid(operador + 1));
    if (!esquerda || !direita) throw kvt::ErroConversao(kvt::ErroConversao::TiposIncompativeis);
    return celula[operador] == u'+' ? *esquerda + *direita : *esquerda - *direita;
}

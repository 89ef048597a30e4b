#pragma once
// The station of the sundry sales with the manager's answers to a report run: the printer accepted,
// the preview read; the printed lines of the script and the cells of a table line.

#include "oleo_fixture.h"

#include "platform/codec.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

namespace kvt::test {

class AnaliseTest : public OleoTest, public RespostasRelatorio {
public:
    AnaliseTest() : RespostasRelatorio(ui) {}

    // The printed lines of the report shown by F9, pressed where the focus stands.
    QStringList visualiza(ScreenDriver& d)
    {
        roteiro.clear();
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
        ScreenDriver{d.form()};
        QStringList out;
        for (const QString& l : kvt::codec::fromWindows1252(roteiro).split(QStringLiteral("\r\n")))
            if (l.startsWith(QStringLiteral("@Printer.Print "))) out << l.mid(15);
        return out;
    }
    static QString linhaCom(const QStringList& linhas, const QString& texto)
    {
        for (const QString& l : linhas)
            if (l.contains(texto)) return l;
        return {};
    }
    // The cells of a table line, trimmed ("|" at the joints).
    static QStringList celulas(const QString& linha)
    {
        QStringList c = linha.split(u'|');
        for (QString& t : c) t = t.trimmed();
        return c.mid(1, c.size() - 2);
    }
    static QStringList celulas(const QStringList& linhas, const QString& texto) { return celulas(linhaCom(linhas, texto)); }
};

}  // namespace kvt::test

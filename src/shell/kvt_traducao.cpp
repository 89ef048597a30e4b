/*
 * Puts two translators in front of the application's text lookup. BotoesPadrao answers from a
 * fixed table, and a QTranslator loaded from disk joins it only if its file loads. Since Qt asks
 * the newest first, the table serves only texts the loaded file leaves unanswered. The object must
 * outlive every use of these texts, as its destructor uninstalls both.
 */
#include "shell/kvt_traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace kvt::shell {

namespace {

// The standard buttons, in the words of the system's own message boxes.
class BotoesPadrao : public QTranslator {
public:
    // No file is loaded here, so the base would answer true and installTranslator would send no
    // LanguageChange event.
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override
    {
        // A null string, unlike an empty one, means "not mine": Qt goes on to the next translator
        // and finally the source text.
        if (!contexto || std::strcmp(contexto, "QPlatformTheme") != 0 || !texto) return QString();
        static const std::pair<const char*, const char*> tabela[] = {
            {"OK", "OK"},
            {"Save", "Salvar"},
            {"Save All", "Salvar Todos"},
            {"Open", "Abrir"},
            {"&Yes", "&Sim"},
            {"Yes to &All", "Sim para &Todos"},
            {"&No", "&Não"},
            {"N&o to All", "Nã&o para Todos"},
            {"Abort", "Anular"},
            {"Retry", "Repetir"},
            {"Ignore", "Ignorar"},
            {"Close", "Fechar"},
            {"Cancel", "Cancelar"},
            {"Discard", "Descartar"},
            {"Help", "Ajuda"},
            {"Apply", "Aplicar"},
            {"Reset", "Redefinir"},
            {"Restore Defaults", "Restaurar Padrões"},
        };
        // The match is exact, mnemonic included: "&Yes" gives "&Sim", but "Yes" finds nothing.
        for (const auto& [ingles, portugues] : tabela)
            if (std::strcmp(texto, ingles) == 0) return QString::fromUtf8(portugues);
        return QString();
    }
};

}  // namespace

TraducaoQt::TraducaoQt(const QString& pasta)
{
    const QString onde = pasta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : pasta;
    // Ours first, so that Qt's translation, installed after it, is asked first.
    botoes_ = std::make_unique<BotoesPadrao>();
    QCoreApplication::installTranslator(botoes_.get());
    auto qt = std::make_unique<QTranslator>();
    // The load also accepts less specific names, such as qtbase_pt.qm. On failure `qt` is
    // destroyed uninstalled and qt_ stays null.
    if (qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"), onde)) {
        QCoreApplication::installTranslator(qt.get());
        qt_ = std::move(qt);
        completa_ = true;
    }
}

TraducaoQt::~TraducaoQt()
{
    if (qt_) QCoreApplication::removeTranslator(qt_.get());
    QCoreApplication::removeTranslator(botoes_.get());
}

}  // namespace kvt::shell

#pragma once
// Qt's own texts (the standard buttons of its dialogs, the file dialog, the context menus) in
// Portuguese, as the rest of the program: Qt's pt_BR translation where the machine has it, else our
// own texts for the standard buttons.

#include <QString>
#include <memory>

class QTranslator;

namespace kvt::shell {

class TraducaoQt {
public:
    // Installs the translation on the running application; `pasta` is where Qt's .qm files are
    // (Qt's own translations folder when empty).
    explicit TraducaoQt(const QString& pasta = QString());
    ~TraducaoQt();
    TraducaoQt(const TraducaoQt&) = delete;
    TraducaoQt& operator=(const TraducaoQt&) = delete;
    // Whether Qt's translation was found (false: only the standard buttons are ours).
    bool completa() const { return completa_; }

private:
    std::unique_ptr<QTranslator> qt_;
    std::unique_ptr<QTranslator> botoes_;
    bool completa_ = false;
};

}  // namespace kvt::shell

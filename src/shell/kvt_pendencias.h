#pragma once
// Messages a posting keeps while its transaction is open, told once it is over (a message box
// inside the transaction would hold the lock while the clerk reads it).

#include "platform/ui.h"

#include <QString>
#include <QStringList>

namespace kvt::shell {

class Pendencias {
public:
    void limpa()
    {
        mensagens_.clear();
        titulos_.clear();
    }
    void adiciona(const QString& mensagem, const QString& titulo)
    {
        mensagens_ << mensagem;
        titulos_ << titulo;
    }
    bool vazia() const { return mensagens_.isEmpty(); }
    void mostra()
    {
        const QStringList m = mensagens_;
        const QStringList t = titulos_;
        limpa();
        for (int i = 0; i < m.size(); ++i) kvt::ui::MsgBox(m[i], kvt::ui::vbInformation, t[i]);
    }

private:
    QStringList mensagens_;
    QStringList titulos_;
};

}  // namespace kvt::shell

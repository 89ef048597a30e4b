/*
 * Takes the place of the program's dialogs, so that a test runs with nobody at the keyboard. The
 * object registers itself on construction and withdraws on destruction, so it must outlive
 * whatever may still show a message. Answers come from the test's own list first and from the
 * button set otherwise. Messages, prompts and screens without a built-in reply are gathered in one
 * list, which the test searches afterwards.
 */
#pragma once
// The station's operator as the program-level tests play him: reads every message, answers Yes
// to the questions the sale asks (open the till, cancel the last coupon, leave the screen) and OK
// to the rest; logs in at the login screen.

#include "platform/timer.h"
#include "platform/ui.h"
#include "support/screen_driver.h"

#include <QDialog>
#include <QStringList>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kvt::test {

class Operador : public kvt::ui::Ui {
public:
    QStringList vistas;
    QString usuario, senha;
    std::vector<std::pair<QString, int>> respostas;   // a text part and its answer, before the defaults

    Operador() { kvt::ui::install(this); }
    ~Operador() override { kvt::ui::install(nullptr); }

    int messageBox(const QString& text, int style, const QString& title) override
    {
        // Line breaks become spaces, so a test can search for a sentence that the program wraps;
        // the CR LF pair is replaced first and so gives a single space.
        vistas << title + QStringLiteral(": ") + QString(text).replace(u"\r\n"_qs, u" "_qs).replace(u'\n', u' ').replace(u'\r', u' ');
        if (vistas.size() > 200) std::abort();   // a message in a loop
        // Answers are not used up: the same part answers each time it occurs. The first match
        // wins, so a specific part must stand before a general one.
        for (const auto& [parte, resposta] : respostas)
            if (text.contains(parte)) return resposta;
        switch (style & 7) {
        case kvt::ui::vbYesNo:
        case kvt::ui::vbYesNoCancel: return kvt::ui::vbYes;
        case kvt::ui::vbOKCancel: return kvt::ui::vbOK;
        case kvt::ui::vbRetryCancel: return kvt::ui::vbCancel;
        default: return kvt::ui::vbOK;
        }
    }
    int messageInTransaction(const QString& text, int style, const QString& title) override
    {
        ADD_FAILURE() << "message while a transaction is open: " << text.toStdString();
        return messageBox(text, style, title);
    }
    QString inputBox(const QString& prompt, const QString& title, const QString&) override
    {
        vistas << QStringLiteral("pergunta %1: %2").arg(title, prompt);
        return QString();
    }
    QString openFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString saveFile(const QString&, const QString&, const QString&) override { return QString(); }
    void setBusy(bool) override {}
    int showModal(QDialog* tela) override
    {
        const QString nome = tela->objectName();
        if (!tela->isVisible()) tela->show();
        if (nome == u"splash") {
            for (int i = 0; i < 20 && tela->isVisible(); ++i)
                for (kvt::Timer* t : tela->findChildren<kvt::Timer*>()) t->fire();
        } else if (nome == u"frm_identificacao" && !usuario.isEmpty()) {
            ScreenDriver login(tela);
            login.choose(QStringLiteral("dtcbo_usuario"), usuario).type(QStringLiteral("txt_senha"), senha).enter();
            // The login is used once; a later login screen is listed and passed to the modal
            // handler.
            usuario.clear();
        } else {
            vistas << QStringLiteral("tela %1").arg(nome);
            if (modal) modal(tela);
        }
        ScreenDriver::settle();
        // No screen stays open behind the caller, whether or not the handler closed it.
        if (tela->isVisible()) tela->hide();
        return tela->result();
    }
    std::function<void(QDialog*)> modal;

    bool viu(const QString& parte) const
    {
        for (const QString& v : vistas)
            if (v.contains(parte)) return true;
        return false;
    }
    QString todas() const { return vistas.join(QStringLiteral("\n")); }
};

}  // namespace kvt::test

// The pump movement screen fits the cashier's 1024 × 768 screen in every set of movements (cash,
// LMC with its two extra buttons), with every button, "Sair" included, inside it.

#include "bombas_fixture.h"

#include "pumps/movimento_bomba.h"
#include "support/screen_driver.h"

#include <QPushButton>

namespace {

using kvt::pumps::movimento_bomba;
using kvt::test::BombasTest;
using kvt::test::ScreenDriver;

class LayoutBomba : public BombasTest {};

TEST_F(LayoutBomba, TheScreenAndAllItsButtonsFit1024By768)
{
    for (const char* usuario : {"DESENVOLVIMENTO", "L.M.C."}) {
        SCOPED_TRACE(usuario);
        gNomeUsuario = QString::fromLatin1(usuario);
        movimento_bomba t;
        ScreenDriver d(&t);
        for (QPushButton* b : t.findChildren<QPushButton*>()) b->setVisible(true);   // every button of every state
        t.adjustSize();
        ScreenDriver::settle();
        EXPECT_LE(t.frameGeometry().width(), 1024);
        EXPECT_LE(t.frameGeometry().height(), 768);
        EXPECT_LE(t.minimumSizeHint().width(), 1024);
        for (QPushButton* b : t.findChildren<QPushButton*>()) {
            if (b->parentWidget() != &t && b->parentWidget()->parentWidget() != &t) continue;
            const QRect r(b->mapTo(&t, QPoint(0, 0)), b->size());
            EXPECT_LE(r.right(), t.width()) << b->objectName().toStdString();
            EXPECT_LE(r.right(), 1024) << b->objectName().toStdString();
        }
        d.click(QStringLiteral("cmd_sair"));
    }
}

}  // namespace

#pragma once
// Golden text files of the tests: reports, print scripts, request files and screen states are
// compared with a file under tests/<folder>/data/. KAVETRA_UPDATE_GOLDEN=1 rewrites the files when
// a change is intended.

#include <QByteArray>
#include <QString>

class QWidget;

namespace kvt::test {

// The test data folder of the running test program (KAVETRA_TEST_DATA).
QString dataFolder();

// Compares `actual` with the golden file `name` (relative to the data folder); a failure shows
// the first differing line. Answers whether they matched.
bool matchesGolden(const QString& name, const QByteArray& actual);

// One line per named control of a screen: objectName, class, text, enabled, visible; in tree
// order. Cheap coverage of every screen: a renamed or misplaced control shows at once.
QString screenState(const QWidget* screen);

}  // namespace kvt::test

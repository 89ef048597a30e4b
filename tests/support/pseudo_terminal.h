#pragma once
// A pseudo-terminal standing for a serial device (the badge reader): the screen opens its slave
// side as its port; the test writes what the device would send on the master side.

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace kvt::test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = QString::fromLatin1(ptsname(master_));
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0) ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    bool ok() const { return !slave_.isEmpty(); }
    QString escravo() const { return slave_; }
    void envia(const QByteArray& b) { ASSERT_EQ(::write(master_, b.constData(), size_t(b.size())), b.size()); }

private:
    int master_ = -1;
    QString slave_;
};

}  // namespace kvt::test

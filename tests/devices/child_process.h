#pragma once
// Work run in a child process of the test (fork), for what one process cannot show: a program
// killed half way through, a full disk, two programs on one printer. The child never returns into
// the test: it ends with _exit. Children that must start together wait on a StartGate.

#include <QThreadPool>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace kvt::test {

struct ChildEnd {
    bool killed = false;   // ended by SIGKILL
    int code = -1;         // exit code when it exited
};

inline pid_t startChild(const std::function<int()>& work)
{
    // A fork keeps only the thread that forks: a child that paints would wait for the pool's
    // threads (drawing in parts, started by an earlier test) and never see them. Ended here, the
    // child starts its own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work() & 0xff);
    return pid;
}

inline ChildEnd waitChild(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    ChildEnd end;
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) end.code = WEXITSTATUS(status);
    return end;
}

inline ChildEnd inChild(const std::function<int()>& work) { return waitChild(startChild(work)); }

// Children wait() until the test opens the gate; then all go at once.
class StartGate {
public:
    StartGate() { (void)!::pipe(fds_); }
    ~StartGate() { closeAll(); }
    void wait()   // in a child
    {
        ::close(fds_[1]);
        char c;
        while (::read(fds_[0], &c, 1) < 0) {
        }
    }
    void open() { closeAll(); }   // in the test, once every child is started
private:
    void closeAll()
    {
        for (int& fd : fds_)
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
    }
    int fds_[2] = {-1, -1};
};

}  // namespace kvt::test

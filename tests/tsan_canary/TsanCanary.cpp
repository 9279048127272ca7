// A race the thread sanitizer must report. A worker thread writes a number that the window's
// thread reads without a lock, the reading side run from a timer: inside the widget library's
// event dispatch, as every command and every report of the program runs. A suppression wide
// enough to hide this race hides the program's own races too; the test around this program
// passes only when the report names this file.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <thread>

namespace {
int shared = 0;
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seen = 0;
    QTimer::singleShot(0, [&] {
        std::thread worker([] { shared = 1; });
        seen = shared;
        worker.join();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    std::printf("%d\n", seen);
    return 0;
}

/*
 * Installs handlers for fatal signals that write a crash report (signal, fault address, version,
 * process id, time and backtrace) into a file in the output folder, or to standard error when
 * there is no usable folder, and then end the process with the same signal. Separate handlers for
 * SIGTERM, SIGINT and SIGHUP only push the signal number into a pipe, which a QSocketNotifier
 * drains in the event loop to call the stop callback. The setters copy the folder and version into
 * static byte buffers ahead of time, because the handlers read only those buffers. The remaining
 * options are kept in g_options and returned by options().
 */
#include "platform/crash/CrashReporter.h"

#include <QDir>
#include <QSocketNotifier>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace quarvo::crash {

namespace {

// Plain settings read by options(); the signal handlers never read it, since QString is not usable
// from a handler.
Options g_options;

// Everything the signal handler reads is prepared beforehand in plain buffers: the handler may
// only use async-signal-safe calls (no allocation, no locks, no stdio).
char g_folder[4096] = {};
// UTF-8 bytes of the version, cut to 127 bytes by setProgramVersion; an empty first byte leaves
// the Version line out of the report.
char g_version[128] = {};
// Read end and write end of the stop pipe; -1 until installStopHandlers creates it, and
// onStopSignal writes nothing while the write end is -1.
int g_stopPipe[2] = {-1, -1};
// Stack for the crash handler, so that it still has room to run after the normal stack overflowed.
alignas(16) char g_alternateStack[64 * 1024];
constexpr int kMaxFrames = 128;

struct SignalName {
    int number;
    const char* name;
};
// The fatal signals that installCrashHandlers hooks and that signalName can name.
constexpr SignalName kSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGBUS, "SIGBUS"},
};

const char* signalName(int number)
{
    for (const auto& s : kSignals) {
        if (s.number == number)
            return s.name;
    }
    // A signal outside kSignals is still reported, by number only.
    return "unknown signal";
}

// Appends to a fixed buffer without allocating.
struct Text {
    // Room for the full folder path plus the file name added after it.
    char data[4096 + 128];
    size_t length = 0;

    void add(const char* s)
    {
        // Stops one byte short of the end so the terminating zero always fits; longer text is cut
        // silently.
        while (*s && length + 1 < sizeof data)
            data[length++] = *s++;
        data[length] = '\0';
    }
    void addNumber(unsigned long value, unsigned base = 10)
    {
        char digits[32];
        int n = 0;
        // Produces the digits least significant first. For example, 255 in base 16 gives 'f','f'
        // and 10 in base 10 gives '0','1'; zero still yields one digit "0".
        do {
            digits[n++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value && n < 32);
        char reversed[33];
        // Reverses the digits so that the most significant comes first: '0','1' becomes "10".
        for (int i = 0; i < n; ++i)
            reversed[i] = digits[n - 1 - i];
        reversed[n] = '\0';
        add(reversed);
    }
};

void writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        // An error or a zero-byte write ends the loop; nothing can be reported from inside a
        // handler.
        if (written <= 0)
            return;
        // A short write advances past the bytes already written and retries with the rest.
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const Text& text)
{
    writeAll(fd, text.data, text.length);
}

void writeReport(int fd, int signal, const siginfo_t* info)
{
    Text head;
    head.add("Quarvo crash report\nSignal: ");
    head.add(signalName(signal));
    head.add(" (");
    head.addNumber(static_cast<unsigned long>(signal));
    head.add(")\n");
    // For SIGABRT the si_addr field carries no fault address, so the line is left out.
    if (info && signal != SIGABRT) {
        head.add("Address: 0x");
        head.addNumber(reinterpret_cast<unsigned long>(info->si_addr), 16);
        head.add("\n");
    }
    if (g_version[0]) {
        head.add("Version: ");
        head.add(g_version);
        head.add("\n");
    }
    head.add("Process: ");
    head.addNumber(static_cast<unsigned long>(::getpid()));
    head.add("\nTime: ");
    // Raw seconds since 1970, because formatting a date is not async-signal-safe.
    head.addNumber(static_cast<unsigned long>(::time(nullptr)));
    head.add(" seconds since 1970\nBacktrace:\n");
    writeText(fd, head);

    void* frames[kMaxFrames];
    // backtrace_symbols_fd writes the symbol lines straight to the descriptor, so no allocation is
    // needed inside the handler.
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
}

extern "C" void onCrash(int signal, siginfo_t* info, void*)
{
    Text path;
    int fd = -1;
    // Without a usable folder fd stays -1 and the whole report goes to standard error.
    if (g_folder[0]) {
        path.add(g_folder);
        path.add("/");
        path.add(ReportFilePrefix);
        // The file name follows ReportFilePrefix, for example "crash-1700000000-4242.txt" with
        // seconds 1700000000 and pid 4242; O_TRUNC overwrites a report with the same second and
        // pid.
        path.addNumber(static_cast<unsigned long>(::time(nullptr)));
        path.add("-");
        path.addNumber(static_cast<unsigned long>(::getpid()));
        path.add(".txt");
        fd = ::open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }

    Text note;
    note.add("Quarvo stopped on ");
    note.add(signalName(signal));
    // The note on standard error names the report file, so that whoever sees the terminal can find
    // the report.
    if (fd >= 0) {
        note.add("; crash report: ");
        note.add(path.data);
        note.add("\n");
        writeText(STDERR_FILENO, note);
        writeReport(fd, signal, info);
        ::close(fd);
    } else {
        note.add("\n");
        writeText(STDERR_FILENO, note);
        writeReport(STDERR_FILENO, signal, info);
    }

    // The handler was reset on entry: raising again ends the process with the same signal.
    ::raise(signal);
}

extern "C" void onStopSignal(int signal)
{
    // Only a byte into the pipe here; the program ends from its event loop.
    const char byte = static_cast<char>(signal);
    // The pipe is non-blocking: when it is full the byte is dropped rather than blocking the
    // handler.
    if (g_stopPipe[1] >= 0)
        [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

}  // namespace

void setProgramVersion(const QString& version)
{
    // Truncation counts UTF-8 bytes, leaving one byte of g_version for the terminating zero.
    const QByteArray text = version.toUtf8().left(static_cast<int>(sizeof g_version) - 1);
    std::memcpy(g_version, text.constData(), static_cast<size_t>(text.size()));
    g_version[text.size()] = '\0';
}

void installStopHandlers(std::function<void(int signal)> onStop)
{
    // Static so that repeated calls keep a single notifier and pipe and only replace the callback.
    static QSocketNotifier* notifier = nullptr;
    static std::function<void(int)> handler;
    handler = std::move(onStop);
    // The pipe and notifier are created only on the first successful call; if pipe2 fails, no stop
    // signal handler is installed.
    if (g_stopPipe[0] < 0) {
        if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char byte = 0;
            // Drains every queued byte, since several signals may arrive before the notifier
            // fires; each byte is passed on as an unsigned signal number.
            while (::read(g_stopPipe[0], &byte, 1) == 1)
                if (handler)
                    handler(static_cast<unsigned char>(byte));
        });
    }
    // Set again on every call: the database client library puts its own handlers on these
    // signals when it starts, and those only close the connections and go on.
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // Whoever started the program ignoring hang-ups meant it to outlive its terminal.
    static const bool hangUpIgnored = [] {
        struct sigaction before{};
        ::sigaction(SIGHUP, nullptr, &before);
        // Evaluated only on the first call, so a handler set by a later call does not count as
        // "ignored".
        return before.sa_handler == SIG_IGN;
    }();
    if (!hangUpIgnored)
        ::sigaction(SIGHUP, &action, nullptr);
}

// Can be called again; each call reinstalls the same handlers.
void installCrashHandlers()
{
    // The first backtrace() loads the unwinder, which allocates; do it now, not in the handler.
    void* frame[1];
    ::backtrace(frame, 1);

    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    ::sigaltstack(&stack, nullptr);  // lets the handler run after a stack overflow

    struct sigaction action{};
    action.sa_sigaction = onCrash;
    // SA_RESETHAND restores the default action on entry, so the raise in onCrash terminates;
    // SA_ONSTACK runs the handler on g_alternateStack.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const auto& s : kSignals)
        ::sigaction(s.number, &action, nullptr);
}

bool setOutputFolder(const QString& folder)
{
    // The folder text is kept even when it is unusable; only g_folder records whether reports can
    // go there.
    g_options.outputFolder = folder;
    const QByteArray path = QFile::encodeName(folder);
    // The folder must be non-empty, creatable, and short enough for its encoded path plus its
    // terminating zero to fit in g_folder.
    const bool usable = !folder.isEmpty() && QDir().mkpath(folder)
                        && static_cast<size_t>(path.size()) < sizeof g_folder;
    if (usable)
        std::memcpy(g_folder, path.constData(), static_cast<size_t>(path.size()) + 1);
    else
        g_folder[0] = '\0';
    return usable;
}

void setSmtpHost(const QString& host)
{
    g_options.smtpHost = host;
}

void setSmtpLogin(const QString& login)
{
    g_options.smtpLogin = login;
}

void setSmtpPassword(const QString& password)
{
    g_options.smtpPassword = password;
}

void setSenderClasses(const QStringList& classes)
{
    g_options.senderClasses = classes;
}

const Options& options()
{
    return g_options;
}

}  // namespace quarvo::crash

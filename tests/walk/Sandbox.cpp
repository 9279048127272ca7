/*
 * Builds the walk's temporary home. It creates the folder tree, copies the database to the place
 * the program opens, and writes scripts onto a private PATH that only log their calls. It also
 * leaves sample files for the open dialogs, then points the environment and the working folder at
 * the sandbox. A failed temporary folder, copy or change of folder sets error_. The path accessors
 * all derive from the one temporary folder.
 */
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <unistd.h>

namespace quarvo::walk {

namespace {

// Returns false when the file cannot be opened or not every byte was written. Permissions are set
// only after the close; for an executable they give the owner read, write and execute and give
// others nothing.
bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    if (executable)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

}  // namespace

Sandbox::Sandbox(const QString& source)
{
    // With no temporary folder nothing else is built and the environment is left as it was.
    if (!dir_.isValid()) {
        error_ = QStringLiteral("cannot make a temporary folder");
        return;
    }
    const QString root = dir_.path();
    const QString home = root + QStringLiteral("/home");
    const QString data = home + QStringLiteral("/.local/share");
    const QString bin = root + QStringLiteral("/bin");
    const QString run = root + QStringLiteral("/run");
    for (const QString& folder : {home + QStringLiteral("/.config"), home + QStringLiteral("/.cache"),
                                  data + QStringLiteral("/vorn/Quarvo"), home + QStringLiteral("/Documents"), bin,
                                  run, files()})
        QDir().mkpath(folder);
    // The runtime folder is limited to its owner, as Qt expects of XDG_RUNTIME_DIR.
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString target = database();
    if (!QFile::copy(source, target)) {
        error_ = QStringLiteral("cannot copy the database %1").arg(source);
        return;
    }
    // Makes the copy writable by its owner even when the source file was read-only.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Each stand-in notes its call and does nothing else.
    const QByteArray note = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"" + (root + "/handoffs").toLocal8Bit() +
                            "\"\nexit 0\n";
    // Each script appends its own name and arguments as one line to the handoffs file under the
    // root, which handOffs() reads back. The result of writeFile is not checked here.
    for (const char* program : {"xdg-email", "xdg-open", "sensible-browser", "x-www-browser", "lp", "lpr"})
        writeFile(bin + QLatin1Char('/') + QLatin1String(program), note, true);

    // Files for the open dialogs: text that is no audit file, lines that look like one, a picture
    // and one that is not.
    writeFile(files() + QStringLiteral("/notes.txt"), "not an audit file\n\x01\x02\xff\n");
    // Comma-separated lines, including an empty pair and one whose second field is not a number.
    writeFile(files() + QStringLiteral("/audit.txt"), "0101,1\n0102,2\n,\n9999999999,x\n");
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(files() + QStringLiteral("/sketch.png"));
    writeFile(files() + QStringLiteral("/broken.png"), "\x89PNG\r\n\x1a\nbroken");

    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
    // The scripts' folder goes first on PATH, so the scripts are found before any installed
    // program of the same name.
    qputenv("PATH", bin.toLocal8Bit() + ':' + qgetenv("PATH"));
    // No print server: the print dialogs offer printing to a file only.
    qputenv("CUPS_SERVER", (root + QStringLiteral("/no-cups")).toLocal8Bit());
    // Qt's own dialogs, which the walk can answer, and no desktop session to talk to.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("SESSION_MANAGER");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Changing into home comes last and makes it the working folder that relative paths, such as
    // typed ones, resolve against.
    if (::chdir(home.toLocal8Bit().constData()) != 0)
        error_ = QStringLiteral("cannot enter %1").arg(home);
}

QString Sandbox::home() const
{
    return dir_.path() + QStringLiteral("/home");
}

QString Sandbox::database() const
{
    return home() + QStringLiteral("/.local/share/vorn/Quarvo/quarvo.fdb");
}

QString Sandbox::files() const
{
    // The same folder the constructor made with mkpath, inside home.
    return dir_.path() + QStringLiteral("/home/files");
}

QStringList Sandbox::handOffs() const
{
    QFile f(dir_.path() + QStringLiteral("/handoffs"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // No file means no script has run, so the list is empty. Empty pieces, such as the one after
    // the final newline, are dropped.
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace quarvo::walk

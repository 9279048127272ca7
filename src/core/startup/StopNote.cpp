/*
 * Keeps, for each database and user, a JSON file listing the edits left unsaved when the program
 * was stopped, and shows that list at the next start. addToStopNote reads the existing list,
 * appends to it and rewrites the file atomically. tellStopNote reads the list back, shows one
 * warning box, and deletes the file only after an OK answer.
 */
#include "core/startup/StopNote.h"

#include "platform/data/Connection.h"
#include "platform/ui/Asker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace quarvo::core {

namespace {

QString userOf(const data::Connection& connection)
{
    // The name is trimmed and upper-cased so that " jsmith" and "JSMITH" map to the same note
    // file.
    return connection.param(QStringLiteral("USER NAME")).trimmed().toUpper();
}

QJsonObject readNote(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // A missing, unreadable or malformed file gives an empty object, so its edits read as an empty
    // list.
    return QJsonDocument::fromJson(in.readAll()).object();
}

}  // namespace

QString stopNoteFile(const QString& applicationData, const data::Connection& connection)
{
    // A database string holds slashes and colons: the file is named by a digest of it and the
    // user, and holds both in plain words.
    const QByteArray who = (connection.databaseString() + QLatin1Char('\n') + userOf(connection)).toUtf8();
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(24));
    return applicationData + QStringLiteral("/UnsavedAtStop/") + digest + QStringLiteral(".json");
}

bool addToStopNote(const QString& file, const data::Connection& connection, const QStringList& edits)
{
    QJsonArray all = readNote(file).value(QStringLiteral("edits")).toArray();
    for (const QString& edit : edits)
        all.append(edit);
    const QJsonObject note{{QStringLiteral("database"), connection.databaseString()},
                           {QStringLiteral("user"), userOf(connection)},
                           {QStringLiteral("edits"), all}};
    // The UnsavedAtStop folder may not exist yet; mkpath creates it along with any missing
    // parents.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(note).toJson());
    // The old note is not replaced until commit succeeds, so a failed write leaves the earlier
    // edits intact.
    return out.commit();
}

QStringList readStopNote(const QString& file)
{
    QStringList edits;
    for (const QJsonValue& edit : readNote(file).value(QStringLiteral("edits")).toArray())
        edits << edit.toString();
    return edits;
}

QString stopNoteText(const QStringList& edits)
{
    return kStopNoteIntro + QStringLiteral("\n\n") + edits.join(QLatin1Char('\n'));
}

void tellStopNote(const QString& file)
{
    const QStringList edits = readStopNote(file);
    if (edits.isEmpty()) {
        QFile::remove(file);  // an empty or unreadable note tells nothing
        return;
    }
    if (ui::ask(ui::BoxType::Warning, kStopNoteCaption, stopNoteText(edits), {ui::StdButton::Ok}) == ui::mrOk)
        QFile::remove(file);
}

}  // namespace quarvo::core

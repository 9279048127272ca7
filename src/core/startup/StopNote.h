#pragma once

#include <QString>
#include <QStringList>

namespace quarvo::data {
class Connection;
}

// The edits the program could not save when it was asked to stop from outside (a log-out, a
// shutdown, the terminal closed): named in a note that the next start on the same database by
// the same user tells once. The note is a small file of its own under the application-data
// folder (UnsavedAtStop/, one file per database and user), so that a start on another database,
// or by another user, neither tells it nor loses it.
namespace quarvo::core {

inline const QString kStopNoteCaption = QStringLiteral("Edits Not Saved");
inline const QString kStopNoteIntro = QStringLiteral("Edits not saved when the program was stopped:");

// The note's file for the database and the user of `connection`.
QString stopNoteFile(const QString& applicationData, const data::Connection& connection);

// Adds `edits` (one line each) after those the note already holds: a start stopped before it
// told them keeps them. The file is replaced whole or not at all. False when it could not be
// written.
bool addToStopNote(const QString& file, const data::Connection& connection, const QStringList& edits);

// The edits the note holds, in the order they were added; empty when there is none.
QStringList readStopNote(const QString& file);

// The text of the box that tells them.
QString stopNoteText(const QStringList& edits);

// Tells the note in one box and removes it once the user has answered; a box closed without an
// answer (a stop while it is up) leaves the note for the start after. Nothing when there is none.
void tellStopNote(const QString& file);

}  // namespace quarvo::core

#pragma once

#include "core/dialogs/MessageDialog.h"

namespace quarvo::core {

// The boxes that report classified failures.
enum class FailureBox {
    PermissionRead,     // the login cannot read: the program ends
    PermissionWrite,    // the login cannot edit
    NumberTooLarge,
    InvalidDateCancel,
    InvalidDateEscape,
    ServerNotAvailable,
    PasswordError,
    NoPermission,       // the dataset layer refused to edit or insert
    DatabaseError,
    UnknownError,
    EditConflict,       // someone else holds the record
    VersionSuperseded,  // someone else saved the record first
    InvalidValue,       // the dataset layer refused a value the user gave: the message says which
    NoAccess,           // the command cannot be used on this connection: the message says why
};

// How long a failure box takes no keys after it appears: long enough for keys typed ahead to
// arrive, too short for anyone to have read the box.
inline constexpr int failureBoxKeyDelayMs = 500;

// Describes the box on the dialog and executes it. message: the exception's text as raised,
// for the boxes that quote it; capsLockOn adds the Caps Lock warning to the password box.
int showFailureBox(TabcMessageDialog& dialog, FailureBox box, const QString& message = QString(),
                   bool capsLockOn = false);

// The box for a record another user saved first, when both changed some of its values: the
// box's own lines, then one line per such column with the other user's value and the user's
// own, and a choice: No ("Take Theirs") puts the other user's values in place of the user's,
// OK ("Keep Mine") keeps them for the next save. columnLines: "   name: theirs ..., yours ...".
int showSavedValuesChoice(TabcMessageDialog& dialog, const QStringList& columnLines);

}  // namespace quarvo::core

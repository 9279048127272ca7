/*
 * Describes each failure box as one table row (its caption, dialog type, buttons with their
 * captions, and message lines) and runs it on a shared message dialog. describeFailureBox copies
 * the matching row onto the dialog and swaps marker lines for the exception text or the Caps Lock
 * warning. Both public functions then execute the dialog through a helper that ignores keys for a
 * short time. showSavedValuesChoice reuses the superseded-record row, drops its closing advice and
 * adds the changed columns and a two-button choice.
 */
#include "core/failures/FailureBoxes.h"

namespace quarvo::core {

namespace {

// Marker lines in a row's list are matched by whole-line equality. describeFailureBox puts the
// exception text in place of this line and the Caps Lock warning, or nothing, in place of the
// next.
const QString messagePlaceholder = QStringLiteral("\x01message");
const QString capsLockPlaceholder = QStringLiteral("\x01capslock");

// One box's description. The buttons and captions are copied to the dialog as they stand, and
// every row gives one caption per button.
struct BoxText {
    FailureBox box;
    const char* caption;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    QStringList captions;
    QStringList lines;
};

// The advice of the box for a row another user saved first, where the box offers no choice.
const QStringList& refreshAdvice()
{
    // showSavedValuesChoice trims exactly this many lines from the end of the VersionSuperseded
    // message, so that row must end with these lines.
    static const QStringList lines{QStringLiteral("You must: "),
                                   QStringLiteral("   refresh your view on this record before attempting to make changes.")};
    return lines;
}

const QList<BoxText>& boxTexts()
{
    // Built once on first use and searched in order. A box with no row here is never shown, and if
    // a box had two rows only the first would count.
    static const QList<BoxText> texts = {
        {FailureBox::PermissionRead, "Permissions Error", mtError, {mbOK}, {"OK"},
         {"There is a problem with your login....", "Your username or password are not valid,",
          "OR your role is incorrectly selected.", "Please try again or request your Application",
          "Administrator to correct your login details.", "The application will now exit."}},
        {FailureBox::PermissionWrite, "Permissions Error", mtWarning, {mbOK}, {"OK"},
         {"You do not have permission", "to edit data under the current login."}},
        {FailureBox::NumberTooLarge, "Database Busy", mtError, {mbOK}, {"OK"},
         {"The number you have entered", "is too large for this field."}},
        {FailureBox::InvalidDateCancel, "Invalid Data", mtWarning, {mbOK}, {"OK"},
         {"Invalid date or time value", "Edits will be cancelled."}},
        {FailureBox::InvalidDateEscape, "Invalid Data", mtWarning, {mbOK}, {"OK"},
         {"Invalid date or time value", "Use escape key to abandon changes."}},
        {FailureBox::ServerNotAvailable, "Server Not Available", mtError, {mbOK, mbCancel}, {"OK", "Exit"},
         {"There a problem with the server....", "it is either not available to you or it is offline.",
          "Please check the application preferences  ", "or exit the application now."}},
        {FailureBox::PasswordError, "Password Error", mtError, {mbOK, mbCancel}, {"OK", "Exit"},
         {"There a problem with your login....", "Your username or password are not valid,",
          "OR your role is incorrectly selected.", "", capsLockPlaceholder,
          "Click OK to try again or Exit the Application", ""}},
        {FailureBox::NoPermission, "No Permission", mtWarning, {mbOK}, {"OK"},
         {"You do not have permission", "To edit data under the current login."}},
        {FailureBox::DatabaseError, "Database Error", mtError, {mbOK}, {"OK"},
         {"There has been a database error.", "The exception message is as follows:", messagePlaceholder,
          "The application may cease to function correctly.",
          "You are advised to close the application and start again.",
          "If this problem persists, please contact application support.", "Click OK to exit the application now."}},
        {FailureBox::UnknownError, "Unknown Error", mtError, {mbOK, mbCancel}, {"OK", "Continue"},
         {"There has been an unknown exception.", "The exception message is as follows:", messagePlaceholder,
          "You may choose to continue here and try to save your work", "Click OK to exit the application now."}},
        {FailureBox::EditConflict, "Edit Conflict", mtWarning, {mbOK}, {"OK"},
         {"Someone else is editing this record.", "You may: ",
          "   wait and try to refresh the data before trying to edit again,", "or",
          "   return to make your changes at a later time."}},
        {FailureBox::VersionSuperseded, "Record Version Superceded", mtError, {mbOK}, {"OK"},
         QStringList{"Someone else has already saved their work on this record",
                     "and it is different to the way it was when you opened it."}
             + refreshAdvice()},
        {FailureBox::InvalidValue, "Invalid Data", mtWarning, {mbOK}, {"OK"}, {messagePlaceholder}},
        {FailureBox::NoAccess, "No Access", mtInformation, {mbOK}, {"Ok"}, {messagePlaceholder}},
    };
    return texts;
}

// Describes the box on the dialog; false when there is no such box.
bool describeFailureBox(TabcMessageDialog& dialog, FailureBox box, const QString& message, bool capsLockOn)
{
    for (const BoxText& t : boxTexts()) {
        if (t.box != box)
            continue;
        // The captions in the table are plain Latin-1 literals.
        dialog.Caption = QString::fromLatin1(t.caption);
        // The dialog is shared, so the captions and message lines of the previous box are cleared
        // before the new ones are added.
        dialog.ButtonCaptions.clear();
        dialog.ButtonCaptions << t.captions;
        dialog.Buttons = t.buttons;
        dialog.DlgType = t.type;
        dialog.Message.clear();
        for (const QString& line : t.lines) {
            if (line == messagePlaceholder)
                dialog.Message << message;
            else if (line == capsLockPlaceholder) {
                // With Caps Lock off the marker line is dropped rather than left blank, so the
                // password box shows six lines instead of seven.
                if (capsLockOn)
                    dialog.Message << QStringLiteral("Your CAPS LOCK is ON");
            } else
                dialog.Message << line;
        }
        return true;
    }
    return false;
}

// A failure box appears in the middle of the user's work, often in answer to a key, and some of
// its answers end the program: keys already on their way when it appears answer nothing. The
// dialog is shared, so the setting lasts for this box only.
int executeIgnoringEarlyKeys(TabcMessageDialog& dialog)
{
    // The destructor puts back the dialog's earlier key delay, also when Execute throws.
    struct Restore {
        TabcMessageDialog& d;
        int before;
        ~Restore() { d.IgnoreKeysForMs = before; }
    } restore{dialog, dialog.IgnoreKeysForMs};
    dialog.IgnoreKeysForMs = failureBoxKeyDelayMs;
    return dialog.Execute();
}

}  // namespace

int showFailureBox(TabcMessageDialog& dialog, FailureBox box, const QString& message, bool capsLockOn)
{
    // A box without a row shows nothing and gives mrNone.
    if (!describeFailureBox(dialog, box, message, capsLockOn))
        return ui::mrNone;
    return executeIgnoringEarlyKeys(dialog);
}

int showSavedValuesChoice(TabcMessageDialog& dialog, const QStringList& columnLines)
{
    // The result is not checked because VersionSuperseded has a row in the table. The Caps Lock
    // flag is irrelevant here, since this row has no marker.
    describeFailureBox(dialog, FailureBox::VersionSuperseded, QString(), false);
    // The choice below decides what stays: there is nothing to refresh first.
    dialog.Message.resize(dialog.Message.size() - refreshAdvice().size());
    // After the trim, the two opening lines of the superseded box remain. With three entries in
    // columnLines the message has 2 + 2 + 3 + 3 = 10 lines.
    dialog.Message << QString() << QStringLiteral("Changed by both of you (the other user's value, then yours):");
    dialog.Message << columnLines;
    dialog.Message << QString() << QStringLiteral("Take Theirs: the other user's values replace yours.")
                   << QStringLiteral("Keep Mine: the next Save Edits stores yours over them.");
    // This replaces the single "OK" caption set from the table rather than adding to it.
    dialog.ButtonCaptions = {QStringLiteral("Take Theirs"), QStringLiteral("Keep Mine")};
    // OK keeps the user's values, as the box without a choice does.
    dialog.Buttons = {mbNo, mbOK};
    return executeIgnoringEarlyKeys(dialog);
}

}  // namespace quarvo::core

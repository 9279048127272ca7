#pragma once

#include "platform/data/UiHandler.h"
#include "platform/ui/Asker.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace quarvo::dbhandler {

// Why the update failed.
enum class ConflictCause { Aborted, DsqlError, LockViolation, KeyViolation, Conflict };

// The cause of a failed update: a silent abort, one of three server errors, or a plain conflict.
ConflictCause conflictCause(std::exception_ptr error);
ConflictCause conflictCause(const data::UpdateConflict& conflict);

// The box to show for a conflict.
struct ConflictPrompt {
    ui::BoxType type = ui::BoxType::Error;
    QString text;
    QList<ui::StdButton> buttons;
};

// The details text: what changed in each column, or that the row is gone; for a new row, that
// the database refused it.
QString conflictDetails(const data::UpdateConflict& row, bool showLiveData);

// The box for a failed update; the conflict's kind, keys, columns, flags and its allowIgnore
// and showLiveData settings decide the text and the buttons.
ConflictPrompt buildConflictPrompt(ConflictCause cause, const data::UpdateConflict& conflict);

// The box for a change to a row that another user has deleted since it was read, in the office's
// words: what happened to which kind of record, and what each button does. No table or key names.
// nullopt for any other failure (the box of buildConflictPrompt serves those).
std::optional<ConflictPrompt> deletedRowPrompt(ConflictCause cause, const data::UpdateConflict& conflict);

// The box for a new row, or a change, that repeats a value only one row may have (a unique
// constraint or index, which also refuses a value another user's unsaved row holds), in the
// office's words: the kind of record, that its value is taken, and what OK does. No table, key
// or column names, and no Ignore: the row stays as typed, to be corrected. nullopt for any other
// failure.
std::optional<ConflictPrompt> repeatedValuePrompt(ConflictCause cause, const data::UpdateConflict& conflict);

// The box shown for a failed update: one of the two above where it applies, else the pack's.
ConflictPrompt conflictPrompt(ConflictCause cause, const data::UpdateConflict& conflict);

// The update action for the user's answer; an answer without meaning keeps the current action.
data::UpdateAction conflictAction(ui::ModalResult answer, bool cachedUpdates, data::UpdateAction current);

// A column value as the conflict text shows and compares it; nullopt for null. Byte values
// (blob and array ids) are compared by their hex text.
std::optional<QString> imageText(const QVariant& value);

// Remove blanks and control characters at the right end, or at both ends.
QString trimRightControl(const QString& text);
QString trimControl(const QString& text);

}  // namespace quarvo::dbhandler

/*
 * Turns a failed database update into the message box the user sees, then maps the answer back to
 * an update action. conflictCause sorts the failure, either from a thrown error or from the
 * conflict's flags and server codes. conflictPrompt first tries the plain-worded box for a deleted
 * row, then the one for a repeated unique value, and otherwise builds the general box from the
 * per-column text of conflictDetails, which compares values through imageText. conflictAction
 * reads the clicked button, taking into account whether updates are cached.
 */
#include "core/dbhandler/UpdateConflict.h"

#include "core/dbhandler/Colors.h"
#include "platform/data/DbError.h"

#include <QHash>

#include <ibase.h>

namespace quarvo::dbhandler {

namespace {

// Every line break in the box texts is a CR LF pair, so trimRightControl strips the pairs at the
// end as control characters.
const QString crlf = QStringLiteral("\r\n");

using ImageValue = std::optional<QString>;

// Null against non-null always differs, two nulls are equal, and two values compare as text; for
// example nullopt against "0" differs, and "7" against "7" does not.
bool differs(const ImageValue& a, const ImageValue& b)
{
    if (a.has_value() != b.has_value())
        return true;
    return a.has_value() && *a != *b;
}

// A null value prints as the word <NULL>; any other value goes through ShortenValueText.
QString valueText(const ImageValue& v)
{
    return v ? ShortenValueText(*v) : QStringLiteral("<NULL>");
}

// Each phrase ends in "while " so that kindWord follows directly, as in "A conflict occurred while
// " + "updating" + " record".
QString opening(ConflictCause cause)
{
    switch (cause) {
    case ConflictCause::Aborted: return QStringLiteral("Operation was aborted while ");
    case ConflictCause::DsqlError: return QStringLiteral("A DSQL error occurred while ");
    case ConflictCause::LockViolation: return QStringLiteral("A lock violation occurred while ");
    case ConflictCause::KeyViolation: return QStringLiteral("A key violation occurred while ");
    case ConflictCause::Conflict: return QStringLiteral("A conflict occurred while ");
    }
    return {};
}

QString kindWord(data::UpdateKind kind)
{
    switch (kind) {
    case data::UpdateKind::Modify: return QStringLiteral("updating");
    case data::UpdateKind::Insert: return QStringLiteral("inserting");
    case data::UpdateKind::Delete: return QStringLiteral("deleting");
    case data::UpdateKind::Lock: return QStringLiteral("locking");
    case data::UpdateKind::SelectRow: return {};
    }
    return {};
}

// Both unique-value codes count as key violations; any other code, including 0 for no code, is a
// plain conflict.
ConflictCause causeOfCode(intptr_t code)
{
    switch (code) {
    case isc_deadlock: return ConflictCause::LockViolation;
    case isc_dsql_error: return ConflictCause::DsqlError;
    case isc_unique_key_violation:
    case isc_no_dup: return ConflictCause::KeyViolation;
    default: return ConflictCause::Conflict;
    }
}

// Whether the server refused a value that must be given once: a unique constraint, or a unique
// index (which also refuses a value another user's unsaved row holds).
bool repeatsUniqueValue(const QVector<intptr_t>& codes)
{
    // A matching code anywhere in the list counts, not only the first one.
    return codes.contains(isc_unique_key_violation) || codes.contains(isc_no_dup);
}

// What the office calls a row of a table, for the boxes that must not show table names.
QString recordNoun(const QString& keyColumn)
{
    static const QHash<QString, QString> nouns{
        {QStringLiteral("TBLBLOCK"), QStringLiteral("block")},
        {QStringLiteral("TBLSLAB"), QStringLiteral("slab")},
        {QStringLiteral("TBLITEM"), QStringLiteral("billet")},
        {QStringLiteral("TBLTRANSACTIONBLOCK"), QStringLiteral("history entry")},
        {QStringLiteral("TBLTRANSACTIONSLAB"), QStringLiteral("history entry")},
        {QStringLiteral("TBLTRANSACTIONITEM"), QStringLiteral("history entry")},
        {QStringLiteral("TBLPROJECT"), QStringLiteral("project")},
        {QStringLiteral("TBLWORKORDER"), QStringLiteral("work order")},
        {QStringLiteral("TBLPROJECTOFFICERS"), QStringLiteral("project officer")},
        {QStringLiteral("TBLSTOCKCODE"), QStringLiteral("stock code")},
        {QStringLiteral("TBLWAREHOUSE"), QStringLiteral("warehouse")},
        {QStringLiteral("TBLAREA"), QStringLiteral("area")},
        {QStringLiteral("TBLPRODUCTS"), QStringLiteral("product")},
        {QStringLiteral("TBLPRODUCTITEMS"), QStringLiteral("cost line")},
        {QStringLiteral("TBLESTIMATE"), QStringLiteral("estimate")},
        {QStringLiteral("TBLESTITEM"), QStringLiteral("estimate item")},
        {QStringLiteral("TBLJOBSCHEDULE"), QStringLiteral("schedule")},
        {QStringLiteral("TBLJSITEM"), QStringLiteral("schedule item")},
        {QStringLiteral("TBLBYPRODSALES"), QStringLiteral("sale")},
        {QStringLiteral("TBLBYPRODITEMS"), QStringLiteral("sale item")},
        {QStringLiteral("TBLGSREQUEST"), QStringLiteral("saw request")},
        {QStringLiteral("TBLGSREQITEM"), QStringLiteral("request line")},
        {QStringLiteral("TBLGSLIST"), QStringLiteral("log line")},
        {QStringLiteral("TBLBSLIST"), QStringLiteral("log line")},
        {QStringLiteral("TBLBLOCKPSRHEAD"), QStringLiteral("picking slip")},
        {QStringLiteral("TBLBLOCKPSR"), QStringLiteral("slip line")},
        {QStringLiteral("TBLADDPSREFDOC"), QStringLiteral("intake batch")},
        {QStringLiteral("TBLADDPSTONE"), QStringLiteral("intake line")},
    };
    // The table is the part before the first dot, with quotes removed and upper-cased. For example
    // "\"tblSlab\".ID" gives TBLSLAB, so the noun is "slab". An unlisted table or an empty key
    // column gives "record".
    const QString table = keyColumn.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('"')).toUpper();
    return nouns.value(table, QStringLiteral("record"));
}

// Whether the conflict's row is gone from the server: as the details text judges it.
bool rowDeleted(const data::UpdateConflict& row)
{
    // The row counts as gone when the server sent no current row, or when no column has a non-null
    // current value (also true with no columns). This is the same test conflictDetails makes, so
    // the deleted-row box and the details text agree.
    if (!row.currentRowPresent)
        return true;
    for (const data::ConflictColumn& col : row.columns)
        if (imageText(col.currentValue).has_value())
            return false;
    return true;
}

}  // namespace

// Stops at any character whose code is at most that of a space (blanks, tabs, CR, LF); text that
// is all such characters comes back empty.
QString trimRightControl(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= ' ')
        --end;
    return text.left(end);
}

QString trimControl(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].unicode() <= ' ')
        ++start;
    return trimRightControl(text.mid(start));
}

// Rethrows the stored error to match it by type. AbortError is caught first and gives Aborted, a
// DbError is sorted by its code, and any other exception or a null pointer is a plain conflict.
ConflictCause conflictCause(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const data::AbortError&) {
        return ConflictCause::Aborted;
    } catch (const data::DbError& e) {
        return causeOfCode(e.errorCode());
    } catch (...) {
    }
    return ConflictCause::Conflict;
}

// Order of tests: the aborted flag wins, then a unique-value code anywhere in codes, then the
// attached error's code, then the first listed code. An empty list goes through code 0 to
// Conflict.
ConflictCause conflictCause(const data::UpdateConflict& conflict)
{
    if (conflict.aborted)
        return ConflictCause::Aborted;
    if (repeatsUniqueValue(conflict.codes))
        return ConflictCause::KeyViolation;
    if (conflict.error)
        return causeOfCode(conflict.error->errorCode());
    return causeOfCode(conflict.codes.isEmpty() ? 0 : conflict.codes.first());
}

// Null or invalid gives nullopt. A byte array becomes lowercase hex, so bytes 0x01 0xAB compare as
// "01ab"; everything else goes through QVariant::toString.
std::optional<QString> imageText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    return value.toString();
}

QString conflictDetails(const data::UpdateConflict& row, bool showLiveData)
{
    // A new row has no stored image to compare: the refusal is of the row itself, never a deletion.
    if (row.kind == data::UpdateKind::Insert)
        return QStringLiteral("\r\n\r\nThe database refused the new record.");
    // rowGone starts true and is cleared by any column that has a current value, computed columns
    // included, even though those are left out of the text.
    bool rowGone = true;
    QString d;
    for (const data::ConflictColumn& col : row.columns) {
        // Without a current row the loop ends at once, rowGone stays true, and the text reports a
        // deletion.
        if (!row.currentRowPresent)
            break;
        const ImageValue oldValue = imageText(col.oldValue);
        const ImageValue currentValue = imageText(col.currentValue);
        const ImageValue pendingValue = imageText(col.pendingValue);
        if (currentValue.has_value())
            rowGone = false;
        if (col.computed)
            continue;
        // changed means another user altered the value since it was read (old against current);
        // pending means the user's value differs from what the server holds now.
        const bool changed = differs(oldValue, currentValue);
        const bool pending = differs(pendingValue, currentValue);
        QString status;
        // For example, old 5, current 7, pending 6 reads "was changed by another user". Old 5,
        // current 5, pending 6 with overwriteWarning set reads "will be overwritten if ignored".
        // With neither, the column adds only blank lines.
        if (changed)
            status = QStringLiteral(" was changed by another user");
        else if (row.overwriteWarning && pending)
            status = QStringLiteral(" will be overwritten if ignored");
        // A blob column gets a full stop and none of the three values.
        if (!status.isEmpty() && col.blob)
            status += QLatin1Char('.');
        if (!status.isEmpty()) {
            d += col.name + status;
            if (!col.blob) {
                if (showLiveData) {
                    d += QLatin1Char(':') + crlf;
                    d += crlf + QStringLiteral("   Original Value: ") + valueText(oldValue);
                    d += crlf + QStringLiteral("   Current Value: ") + valueText(currentValue);
                    d += crlf + (col.modified ? QStringLiteral("   Pending Change: ") : QStringLiteral("   Pending Value: "))
                         + valueText(pendingValue);
                } else {
                    d += QLatin1Char('.');
                }
            }
        }
        // The separator is added for every column examined; the closing trim removes those left at
        // the end.
        d += crlf + crlf;
    }
    if (rowGone)
        return QStringLiteral("\r\n\r\nThe record was deleted by another user.");
    return trimRightControl(d);
}

ConflictPrompt buildConflictPrompt(ConflictCause cause, const data::UpdateConflict& row)
{
    const bool showLiveData = row.showLiveData;
    // Only key violations and plain conflicts on something other than a row select get the column
    // details; other causes get the heading alone.
    const bool describesColumns = (cause == ConflictCause::KeyViolation || cause == ConflictCause::Conflict)
                                  && row.kind != data::UpdateKind::SelectRow;
    const QString d = describesColumns ? conflictDetails(row, showLiveData) : QString();

    // For example, Conflict with Modify gives "A conflict occurred while updating record".
    QString h = opening(cause) + kindWord(row.kind) + QStringLiteral(" record");
    if (showLiveData) {
        h += QLatin1Char(':') + crlf;
        // One "column: value" line per key column; keyValues.value(i) yields an empty variant when
        // there are fewer values than columns.
        for (qsizetype i = 0; i < row.keyColumns.size(); ++i)
            h += crlf + row.keyColumns[i] + QStringLiteral(": ") + row.keyValues.value(i).toString();
        // The heading and the details are joined by one blank line. The outer trim keeps breaks
        // from trailing when the details are empty.
        h = trimRightControl(trimRightControl(h) + crlf + crlf + trimControl(d));
    } else {
        h += QLatin1Char('.');
    }

    QList<ui::StdButton> extras;
    // Retry is offered only for lock violations; the extras go after the main buttons.
    if (cause == ConflictCause::LockViolation)
        extras.append(ui::StdButton::Retry);
    // Ignoring a refused new row would keep it on the screen as stored, to vanish at the next
    // read: it is never offered for one.
    if ((cause == ConflictCause::KeyViolation || cause == ConflictCause::Conflict) && showLiveData && row.allowIgnore
        && row.kind != data::UpdateKind::Insert)
        extras.append(ui::StdButton::Ignore);

    ConflictPrompt p;
    // With cached updates the box asks whether to skip: Yes skips this row and Abort stops, as
    // conflictAction maps them. Otherwise the box is a single-OK error.
    if (row.cachedUpdates) {
        p.type = ui::BoxType::Warning;
        p.text = h + crlf + crlf + QStringLiteral("Skip updating this record and continue?");
        p.buttons = {ui::StdButton::Yes, ui::StdButton::Abort};
    } else {
        p.type = ui::BoxType::Error;
        p.text = h;
        p.buttons = {ui::StdButton::Ok};
    }
    p.buttons += extras;
    return p;
}

std::optional<ConflictPrompt> deletedRowPrompt(ConflictCause cause, const data::UpdateConflict& conflict)
{
    // Applies only to a plain conflict while modifying, without cached updates, with live data
    // shown, and with the row judged gone by rowDeleted.
    if (cause != ConflictCause::Conflict || conflict.kind != data::UpdateKind::Modify || conflict.cachedUpdates
        || !conflict.showLiveData || !rowDeleted(conflict))
        return std::nullopt;
    // The noun comes from the first key column; with no key columns, value(0) is an empty string
    // and the noun is "record".
    const QString noun = recordNoun(conflict.keyColumns.value(0));
    ConflictPrompt p;
    p.type = ui::BoxType::Error;
    p.text = QStringLiteral("Another user has deleted this %1 since it was read, so your changes to it cannot be "
                            "saved.")
                 .arg(noun)
             + crlf + crlf
             + QStringLiteral("OK: go back to your changes. They cannot be saved while the %1 is gone; \"Cancel "
                              "Updates\" discards them, with every other unsaved edit.")
                   .arg(noun);
    p.buttons = {ui::StdButton::Ok};
    // Ignore, and the line explaining it, appear only when the conflict allows ignoring.
    if (conflict.allowIgnore) {
        p.text += crlf + QStringLiteral("Ignore: throw away your changes to this %1; it leaves the list.").arg(noun);
        p.buttons.append(ui::StdButton::Ignore);
    }
    return p;
}

std::optional<ConflictPrompt> repeatedValuePrompt(ConflictCause cause, const data::UpdateConflict& conflict)
{
    // Applies only to key violations on an insert or a modify without cached updates.
    // conflictCause already makes any unique-value code a key violation, even when it is not the
    // first code.
    if (cause != ConflictCause::KeyViolation || conflict.cachedUpdates
        || (conflict.kind != data::UpdateKind::Insert && conflict.kind != data::UpdateKind::Modify))
        return std::nullopt;
    const QString noun = recordNoun(conflict.keyColumns.value(0));
    // For example, an insert whose key column is in TBLITEM reads "This new billet was not saved:
    // ...".
    const QString which = conflict.kind == data::UpdateKind::Insert ? QStringLiteral("This new %1").arg(noun)
                                                                     : QStringLiteral("Your change to this %1").arg(noun);
    ConflictPrompt p;
    p.type = ui::BoxType::Error;
    p.text = QStringLiteral("%1 was not saved: a value in it is one that only one %2 may have, and another %2 has it "
                            "already (saved, or not saved yet by another user).")
                 .arg(which, noun)
             + crlf + crlf
             + QStringLiteral("OK: go back to the %1 to give it another value; \"Cancel Updates\" discards it, with "
                              "every other unsaved edit.")
                   .arg(noun);
    p.buttons = {ui::StdButton::Ok};
    return p;
}

ConflictPrompt conflictPrompt(ConflictCause cause, const data::UpdateConflict& conflict)
{
    // The deleted-row box needs a plain conflict and the repeated-value box needs a key violation,
    // so at most one of the two applies.
    if (std::optional<ConflictPrompt> p = deletedRowPrompt(cause, conflict))
        return *p;
    if (std::optional<ConflictPrompt> p = repeatedValuePrompt(cause, conflict))
        return *p;
    return buildConflictPrompt(cause, conflict);
}

data::UpdateAction conflictAction(ui::ModalResult answer, bool cachedUpdates, data::UpdateAction current)
{
    // With cached updates, Yes means Skip and Abort means Abort, while OK keeps the current
    // action. Without them, OK means Abort, while Yes and Abort keep it. Retry and Ignore map
    // directly in both cases, and any other answer keeps the current action.
    switch (answer) {
    case ui::mrYes: return cachedUpdates ? data::UpdateAction::Skip : current;
    case ui::mrAbort: return cachedUpdates ? data::UpdateAction::Abort : current;
    case ui::mrOk: return cachedUpdates ? current : data::UpdateAction::Abort;
    case ui::mrRetry: return data::UpdateAction::Retry;
    case ui::mrIgnore: return data::UpdateAction::Ignore;
    default: return current;
    }
}

}  // namespace quarvo::dbhandler

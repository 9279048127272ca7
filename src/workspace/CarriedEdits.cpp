/*
 * After a reconnect, re-posts the edits carried over from the lost connection and words the
 * message for those that could not be posted. repostCarriedEdits tries each edit on its query and
 * retries once after moving the query's master to the linked row. For edits still not posted, it
 * asks the database whether the row still exists. rowOf supplies the row image used both for key
 * lookups and for master links. givenValues and placeOfChange feed notPostedText, which writes one
 * line per unposted edit.
 */
#include "workspace/CarriedEdits.h"

#include "platform/data/ColumnDecl.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/data/UiHandler.h"

namespace quarvo::workspace {

namespace {

// "TBLESTITEM.LINKTOJS" -> "LINKTOJS".
QString columnOf(const QString& qualified)
{
    // With no dot, lastIndexOf gives -1 and mid(0) keeps the whole string, trimmed.
    return qualified.mid(qualified.lastIndexOf(QLatin1Char('.')) + 1).trimmed();
}

// The row as it was read (for a new row: as it was given).
const QVariantList& rowOf(const data::UnsavedEdit& edit)
{
    // An insert has no stored row, so its given values stand in for one. Updates and deletes use
    // the old values, which still match the stored key.
    return edit.kind == data::UpdateKind::Insert ? edit.values : edit.old;
}

// Moves the query's master to the row that the carried row links to; false when there is no
// master or its rows do not hold that row.
bool moveMasterTo(const data::LiveQuery& query, const data::UnsavedEdit& edit)
{
    data::DataSource* source = query.masterSource();
    data::LiveQuery* master = source ? source->dataset() : nullptr;
    if (!master || !master->isOpen() || query.masterLinks().isEmpty())
        return false;
    QStringList masterColumns;
    QVariantList values;
    // Each link reads "detail=master". For "TBLESTITEM.LINKTOJS=TBLJS.ID", the edited row's
    // LINKTOJS value is sought in the master's ID column. A link without '=' or a column the query
    // lacks abandons the move.
    for (const QString& link : query.masterLinks()) {
        const qsizetype equals = link.indexOf(QLatin1Char('='));
        const int column = query.columnIndex(columnOf(link.left(equals)));
        if (equals < 0 || column < 0)
            return false;
        masterColumns << columnOf(link.mid(equals + 1));
        values << rowOf(edit).value(column);
    }
    return master->locate(masterColumns, values);
}

// Whether the database still holds the row the change was made to; true when it cannot be told.
bool rowStillStored(const data::LiveQuery& query, const data::UnsavedEdit& edit)
{
    QString table;
    QStringList conditions;
    QVariantList key;
    for (const QString& name : query.keyColumns()) {
        const int column = query.columnIndex(name);
        const data::ColumnInfo* info = query.columnInfo(column);
        // Returns true when a key column has no source table or the keys span two tables, since no
        // single count query can be formed.
        if (!info || info->relation.isEmpty() || (!table.isEmpty() && info->relation != table))
            return true;
        table = info->relation;
        conditions << info->field + QStringLiteral(" = ?");
        key << rowOf(edit).value(column);
    }
    // No key columns means the row cannot be checked, so it is assumed still stored.
    if (table.isEmpty())
        return true;
    try {
        data::Transaction check(query.transaction().connection(), data::Isolation::ReadCommitted, true);
        // For keys ID and LINE of table T, this runs "SELECT COUNT(*) FROM T WHERE ID = ? AND LINE
        // = ?" with the old values. Any failure answers true.
        const QVariant found = data::selectValue(
            check, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, conditions.join(QStringLiteral(" AND "))), key);
        check.commit();
        return found.toInt() > 0;
    } catch (...) {
        return true;
    }
}

}  // namespace

RepostOutcome repostCarriedEdits(const QList<data::CarriedEdit>& carried,
                                 const std::function<void(std::exception_ptr)>& failed)
{
    RepostOutcome outcome;
    for (const data::CarriedEdit& c : carried) {
        if (!c.edit)
            continue;
        if (!c.query) {
            // A carried edit whose query has been destroyed cannot be posted or checked, so it is
            // reported with rowGone false. Entries with no edit are skipped silently.
            outcome.notPosted.append({c.query, c.edit, false});
            continue;
        }
        data::LiveQuery& query = *c.query;
        try {
            // The edit is first tried on the query's current rows. Only when that fails and the
            // master can be moved is it tried once more.
            bool posted = query.repost(*c.edit);
            if (!posted && moveMasterTo(query, *c.edit))
                posted = query.repost(*c.edit);
            if (posted) {
                ++outcome.reposted;
                continue;
            }
        } catch (...) {
            // A thrown refusal is counted as reposted because the change stays pending. It is
            // handed to `failed` when one is set, and the loop goes on.
            ++outcome.reposted;
            if (failed)
                failed(std::current_exception());
            continue;
        }
        // Inserts are never checked, since a new row has no stored copy to look for.
        const bool gone = c.edit->kind != data::UpdateKind::Insert && !rowStillStored(query, *c.edit);
        // A deletion whose row is gone already has nothing left to do.
        if (gone && c.edit->kind == data::UpdateKind::Delete)
            continue;
        // Reports updates whose row is gone, and any edit whose row is still stored but could not
        // be reached through the query.
        outcome.notPosted.append({c.query, c.edit, gone});
    }
    return outcome;
}

QString givenValues(const data::LiveQuery& query, const data::UnsavedEdit& edit)
{
    if (edit.kind == data::UpdateKind::Delete)
        return QStringLiteral("the row deleted");
    QStringList given;
    // Lists only the columns flagged as modified, within the bounds of both lists. The caption is
    // chosen from the declared caption first, then the first grid column whose name matches
    // ignoring case, then the column's own name.
    for (int c = 0; c < edit.modified.size() && c < edit.values.size(); ++c) {
        const data::ColumnInfo* info = edit.modified[c] ? query.columnInfo(c) : nullptr;
        if (!info)
            continue;
        const data::ColumnDecl decl = query.decl(info->name);
        QString shown = data::declaredCaption(decl);
        // Else the title of the grid column that shows it.
        for (const data::GridColumn& column : query.gridColumns())
            if (shown.isEmpty() && column.name.compare(info->name, Qt::CaseInsensitive) == 0)
                shown = data::plainCaption(column.title);
        if (shown.isEmpty())
            shown = info->name;
        given << QStringLiteral("%1 \"%2\"").arg(shown, edit.values[c].toString());
    }
    return given.join(QStringLiteral(", "));
}

QString placeOfChange(const data::LiveQuery& query, const data::UnsavedEdit& edit, const CarriedRowPlace& place)
{
    // The place callback is told newRow for inserts. An empty answer, or no callback, falls back
    // to the query's object name.
    const QString where = place ? place(query, rowOf(edit), edit.kind == data::UpdateKind::Insert) : QString();
    return where.isEmpty() ? query.objectName() : where;
}

QString notPostedText(const QList<CarriedNotPosted>& notPosted, const CarriedRowPlace& place)
{
    QString text = QStringLiteral("These edits since the last save could not be saved:\r\n");
    for (const CarriedNotPosted& n : notPosted) {
        // An edit whose query is gone gets a bare line, since both its place and its values need
        // the query.
        if (!n.query) {
            text += QStringLiteral("an edit in a window closed since\r\n");
            continue;
        }
        text += QStringLiteral("%1: %2 (%3)\r\n")
                    .arg(placeOfChange(*n.query, *n.edit, place), givenValues(*n.query, *n.edit),
                         n.rowGone ? QStringLiteral("the row was deleted meanwhile")
                                   : QStringLiteral("the row is not in its list now"));
    }
    // Every line ends with CR LF, and the closing request follows the last edit's line.
    return text + QStringLiteral("Please enter them again where they still apply.");
}

}  // namespace quarvo::workspace

#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace quarvo::dataui {

// Binds one control to one column of the current row of a data source's query: tells the
// control when to show the value again, and writes the control's value into the row.
class DataLink : public QObject {
    Q_OBJECT
public:
    // `refresh` runs whenever the value, the row, the query or its state may have changed.
    DataLink(QWidget* control, std::function<void()> refresh);
    ~DataLink() override;

    // A control that may hold typed text not yet in the row (refused while typing, judged on
    // leaving) settles it when its query is about to post, re-read or discard: Write writes it
    // (a refusal is shown and ends the operation, the text kept in the box), Discard drops it.
    void setSettle(std::function<void(data::LiveQuery::EditorAction)> settle) { settle_ = std::move(settle); }
    void settle(data::LiveQuery::EditorAction action);

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return source_; }
    void setDataField(const QString& column);
    const QString& dataField() const { return column_; }

    data::LiveQuery* query() const { return query_; }
    // Whether there is a current row to show.
    bool active() const;
    QVariant value() const;
    data::ColumnDecl decl() const;
    // The column's description, null without a query or column.
    const data::ColumnInfo* columnInfo() const;
    // Whether the user may change the value (query editable, column writable, source auto-edit).
    bool canModify() const;
    // Writes the value into the current row (starts an edit). Returns false when refused.
    bool write(const QVariant& value);
    // True while write() runs, so a control does not overwrite what the user is typing.
    bool writing() const { return writing_; }

    // The window switches the control off (disabled, nothing written) whatever the row and its
    // state; every later refresh keeps it off until it is switched on again.
    void setSwitchedOff(bool off);
    bool switchedOff() const { return switchedOff_; }

    // Paints the control's background with the state colour of its query.
    void applyStateColor();

private:
    void attach(data::LiveQuery* query);
    void changed();

    QWidget* control_;
    std::function<void()> refresh_;
    std::function<void(data::LiveQuery::EditorAction)> settle_;
    QPointer<data::DataSource> source_;
    QPointer<data::LiveQuery> query_;
    QString column_;
    bool writing_ = false;
    bool switchedOff_ = false;
};

// The caption a refusal names a data control by: one set for it, else the label whose buddy it
// is, else in a form row the label just before it in the row ("Transport:") or the row's label
// (its part of "Row/Pos/Ht:" when the row holds several boxes), else the label to its left in a
// grid layout, else the text a box shows while empty ("Length"); empty when none is found.
void setControlCaption(QWidget* control, const QString& caption);
QString controlCaption(const QWidget* control);

}  // namespace quarvo::dataui

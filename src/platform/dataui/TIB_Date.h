#pragma once

#include "platform/dataui/DataLink.h"

#include <QDateEdit>

namespace quarvo::dataui {

// A date input bound to a DATE or TIMESTAMP column; a null value shows an empty box. A chosen
// date is stored as a date, or as a timestamp at midnight for a timestamp column.
//
// A typed date is taken when the user leaves the box or presses Enter, not at every key.
//
// The box shows and takes dates in its own format, the program's "dd.mm.yyyy" unless set
// otherwise. A column's display format (such as "dd.mm.yy") is for grids and readouts: a
// two-digit year in an input box would leave the century of a typed year to guesswork.
class TIB_Date : public QDateEdit {
    Q_OBJECT
public:
    explicit TIB_Date(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& column) { link_->setDataField(column); }
    // A format such as "dd.mm.yyyy" (see DisplayFormat.h); empty restores the default.
    void setDateFormat(const QString& format);
    static const QString& defaultDateFormat();
    // Empties the box and stores null.
    void clearDate();
    DataLink& link() { return *link_; }

protected:
    // Typed text that is no date that exists (31.02.2026) is refused as a grid cell refuses it,
    // with a message naming the text and the column, and the box shows the stored date again;
    // it is never corrected to another day.
    void fixup(QString& input) const override;
    // A whole date typed that does not exist stays as typed until the typing is done, instead
    // of being moved to the last day of the month as the plain date box does.
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    DataLink* link_;
    QString dateFormat_;
    bool refreshing_ = false;
    // The value when the user began to type: a refused date puts it back.
    QVariant beforeTyping_;
    bool typing_ = false;
};

}  // namespace quarvo::dataui

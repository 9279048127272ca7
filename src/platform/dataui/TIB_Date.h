#pragma once

#include "platform/dataui/DataLink.h"
#include "platform/dataui/LeavingRefusal.h"

#include <QDate>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace quarvo::dataui {

// A date input bound to a DATE or TIMESTAMP column; a null value shows an empty box. A date is
// stored as a date, or for a timestamp column with the time of day the column held (midnight
// when it held none).
//
// The date is typed whole as the program writes dates, "dd.mm.yyyy", over a mask of digits (the
// dots stay in place): select all and type a date, or type over a part of it. What is typed is
// taken when the user leaves the box or presses Enter, not at every key, and is read as a grid
// cell reads a typed date: a date that does not exist (31.02.2027) or a half-typed one is refused
// with a message naming the box's label, once the focus has left, and nothing is stored; it is
// never corrected to another day. The text stays in the box as typed, which takes the focus back
// to have it corrected, until it is or the row's edits are discarded; posting the row meanwhile
// is refused, naming the box. The button at the box's right end picks a date from a calendar.
//
// Out of the focus the box shows the date in its own format, the program's "dd.mm.yyyy" unless
// set otherwise. A column's display format (such as "dd.mm.yy") is for grids and readouts: a
// two-digit year in an input box would leave the century of a typed year to guesswork.
class TIB_Date : public QLineEdit {
    Q_OBJECT
public:
    explicit TIB_Date(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& column) { link_->setDataField(column); }
    // A format such as "dd.mm.yyyy" (see DisplayFormat.h) for the date shown out of the focus;
    // empty restores the default.
    void setDateFormat(const QString& format);
    static const QString& defaultDateFormat();
    // The row's date (a null date when it holds none).
    QDate date() const;
    // Stores a date in the row; a null date stores null.
    void setDate(const QDate& date);
    // Empties the box and stores null.
    void clearDate() { setDate(QDate()); }
    // Selects the digits of the day, the month or the year, for typing over them.
    void setSelectedSection(QDateTimeEdit::Section section);
    DataLink& link() { return *link_; }
    // Whether the box shows text refused on the current row, kept for correction.
    bool showsRefusedText() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    // Takes the typed text into the row when it changed. A refusal leaves the text in the box and
    // is shown, at once or once the focus has left (see LeavingRefusal).
    bool take(bool reportLater);
    // Whether text typed on the current row waits in the box, not yet taken.
    bool holdsTyped() const;
    // The name a refusal gives the box: its label, else the column's title, else the column.
    QString caption() const;
    DataLink* link_;
    LeavingRefusal refusal_;
    QString dateFormat_;
    bool typed_ = false;  // the text was edited since the box last showed the row's date
    int typedRow_ = -1;   // the row it was typed on
    bool refused_ = false;  // that text was refused
    bool refreshing_ = false;
};

}  // namespace quarvo::dataui

#pragma once

#include "platform/dataui/DataLink.h"
#include "platform/dataui/LeavingRefusal.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace quarvo::dataui {

// A one-line input bound to a column of the current row. What the user types is written into
// the row at once (the row goes into edit) while it is a value the column takes; the column's
// upper-case and trim rules apply, and a line break pasted into it is a space. Text the column
// refuses stays in the box as typed, and the row keeps the value it had before that typing,
// until the text is corrected or the row's edits are discarded; posting the row meanwhile is
// refused, naming the box. A refusal met as the focus leaves is told once the focus has moved,
// and the box then takes the focus back.
class TIB_Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit TIB_Edit(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& column) { link_->setDataField(column); }
    DataLink& link() { return *link_; }
    // Whether the box shows text its column refused on the current row, kept for correction.
    bool showsRefusedText() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    void typed();
    // Writes the typed text into the row; the refusal when it is refused.
    std::exception_ptr writeText();
    // Writes the typed text into the row; a refusal is shown and the box keeps the text.
    bool writeTyped();
    void backToRefusedText();
    DataLink* link_;
    LeavingRefusal refusal_;
    bool typing_ = false;     // the typed text stays as it is while it is written
    bool unchecked_ = false;  // the typed text has not been taken yet
    int refusedRow_ = -1;     // the row the refused text was typed on: kept there through other
                              // boxes' changes to that row
    QVariant beforeTyping_;   // the row's value when the box last showed it
};

// A multi-line input bound to a column of the current row. A paste or a drop takes the plain
// text of what it brings, and nothing when it brings none (an image, an empty clipboard).
class TIB_Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TIB_Memo(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& column) { link_->setDataField(column); }
    DataLink& link() { return *link_; }
    bool showsRefusedText() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void refresh();
    void write();  // the text into the row; a refusal leaves it unchecked and is thrown
    // write() with a refusal shown and the text kept in the box.
    bool writeTyped();
    DataLink* link_;
    LeavingRefusal refusal_;
    bool refreshing_ = false;
    bool typing_ = false;
    bool unchecked_ = false;
    int refusedRow_ = -1;
    QVariant beforeTyping_;
};

// Whether `box` is a box of a row (one-line, notes or date) that shows text its row refused.
bool showsRefusedText(const QWidget& box);
// The first box below `panel` that shows refused text (see showsRefusedText), or none.
QWidget* boxHoldingRefusedText(const QWidget* panel);

}  // namespace quarvo::dataui

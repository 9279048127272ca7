// What a user types into a grid cell or a details box of the main window is stored as exactly
// that value, or refused with a message naming the grid title or box label and kept where it
// was typed; nothing else is ever stored in its place (no cut decimals, no comma dropped, no
// earlier part of the text, no other day).
#include "MainFixture.h"

#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace quarvo::workspace {
namespace {

class TypedTextStored : public MainFixture {
protected:
    // Each character as a key press to the widget holding the focus, letters beyond ASCII too.
    static void type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    // The committed value of `column` in the row whose key is `key` (a column the list reads
    // through an expression is the table's column of the same name).
    QVariant committedCell(const data::LiveQuery& q, const QString& column, const QVariant& key)
    {
        const data::ColumnInfo* info = q.columnInfo(q.columnIndex(column));
        const data::ColumnInfo* keyInfo = q.columnInfo(q.columnIndex(q.keyColumns().value(0)));
        if (!info || !keyInfo)
            return QStringLiteral("<no column>");
        return committed(QStringLiteral("SELECT \"%1\" FROM %2 WHERE %3 = ?")
                             .arg(info->relation.isEmpty() ? column : info->field, keyInfo->relation, keyInfo->field),
                         {key});
    }

    // The box of the area's details panel bound to `column` (a one-line box or a date box).
    static QWidget* panelBox(TMain& main, int area, const QString& column)
    {
        for (auto* edit : main.areaPanel(area)->findChildren<dataui::TIB_Edit*>())
            if (edit->link().dataField() == column)
                return edit;
        for (auto* date : main.areaPanel(area)->findChildren<dataui::TIB_Date*>())
            if (date->link().dataField() == column)
                return date;
        return nullptr;
    }
    static data::LiveQuery* boxQuery(QWidget* box)
    {
        if (auto* edit = qobject_cast<dataui::TIB_Edit*>(box))
            return edit->link().query();
        return static_cast<dataui::TIB_Date*>(box)->link().query();
    }
    static QString boxText(QWidget* box)
    {
        if (auto* edit = qobject_cast<dataui::TIB_Edit*>(box))
            return edit->text();
        return static_cast<dataui::TIB_Date*>(box)->text();
    }

    // Selects the whole box, types `text` over it and leaves the box with Tab.
    static void typeIntoBox(QWidget* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        press(Qt::Key_A, Qt::ControlModifier);
        type(text);
        press(Qt::Key_Tab);
    }
};

// A stored value as text: dates as yyyy-MM-dd, numbers in plain digits, text without the
// trailing blanks of a fixed-length column.
QString storedText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString().trimmed();
    }
}

TEST_F(TypedTextStored, TypedTextIsStoredExactlyOrRefusedAndKept)
{
    struct Case {
        int area;
        const char* grid;    // the grid typed into, or nullptr for a box of the details panel
        const char* column;  // the cell's or the box's column
        QString typed;
        const char* stored;  // the value stored after "Save Edits", or nullptr: refused
        const char* says;    // the refusal's text (part of it)
        const char* thenBox = nullptr;  // another box of the same row typed into after the refusal
        const char* thenTyped = nullptr;
    };
    const QString longNumber = QStringLiteral("ES-201-EXTRA-LONG-NUMBER-XYZ");
    const Case cases[] = {
        // Grid cells: integer, floating size (mm), NUMERIC(15,3), NUMERIC(15,2), text, date.
        {3, "vornGrid9", "NOOFITEMS", QStringLiteral("12"), "12", nullptr},
        {3, "vornGrid9", "NOOFITEMS", QStringLiteral("1,250"), "1250", nullptr},
        {3, "vornGrid9", "NOOFITEMS", QStringLiteral("1.5"), nullptr, "'1.5' is not a valid integer value for Qty"},
        {3, "vornGrid9", "LENGTH", QStringLiteral("1450"), "1450", nullptr},
        {3, "vornGrid9", "LENGTH", QStringLiteral("1,250"), "1250", nullptr},
        {3, "vornGrid9", "LENGTH", QStringLiteral("12,5"), nullptr, "'12,5' is not a valid floating point value for Length"},
        {3, "vornGrid9", "LENGTH", QStringLiteral("1,25"), nullptr, "'1,25' is not a valid floating point value for Length"},
        {3, "vornGrid9", "WIDTH", QStringLiteral("2.5"), "2.5", nullptr},
        {3, "vornGrid9", "HEIGHT", QStringLiteral("150.12"), "150.12", nullptr},
        {3, "vornGrid9", "HEIGHT", QStringLiteral("150.125"), nullptr,
         "'150.125' has too many decimals for Height: it takes at most 2 decimals"},
        {3, "vornGrid9", "LENGTH", QStringLiteral("100000"), nullptr,
         "'100000' is out of range for Length: it must be more than 0 and at most 99999"},
        {2, "vornGrid20", "QTY", QStringLiteral("0.125"), "0.125", nullptr},
        {2, "vornGrid20", "QTY", QStringLiteral("0.1255"), nullptr,
         "'0.1255' has too many decimals for Qty: it takes at most 3 decimals"},
        {2, "vornGrid20", "RATE", QStringLiteral("95.5"), "95.5", nullptr},
        {2, "vornGrid20", "RATE", QStringLiteral("95.555"), nullptr,
         "'95.555' has too many decimals for Rate: it takes at most 2 decimals"},
        {0, "vornGrid18", "COMMENTS", QStringLiteral("Price 5 \u20AC"), nullptr,
         "The character '\u20AC' cannot be stored in Comments."},
        {0, "vornGrid19", "DATE", QStringLiteral("15.03.2026"), "2026-03-15", nullptr},
        {0, "vornGrid19", "DATE", QStringLiteral("31.02.2026"), nullptr,
         "31.02.2026 is not a date that exists: Date was not changed."},
        // Boxes of the details panels: floating size, integer, amount of 2 decimals, text, date.
        {0, nullptr, "OLENGTH", QStringLiteral("1450"), "1450", nullptr},
        {0, nullptr, "OLENGTH", QStringLiteral("2,729.5"), "2729.5", nullptr},
        {0, nullptr, "OLENGTH", QStringLiteral("12,5"), nullptr,
         "'12,5' is not a valid floating point value for Overall Dimensions"},
        {0, nullptr, "OHEIGHT", QStringLiteral("860.555"), nullptr,
         "'860.555' has too many decimals for Overall Dimensions: it takes at most 2 decimals"},
        {0, nullptr, "LOCROW", QStringLiteral("1.5"), nullptr, "'1.5' is not a valid integer value for Row"},
        {4, nullptr, "BPTRANSPORTATION", QStringLiteral("1,250.5"), "1250.5", nullptr},
        {4, nullptr, "BPTRANSPORTATION", QStringLiteral("12.555"), nullptr,
         "'12.555' has too many decimals for Transport: it takes at most 2 decimals"},
        {3, nullptr, "JSTITLE", QStringLiteral("Library heads \u20ACuro"), nullptr,
         "The character '\u20AC' cannot be stored in Estimate."},
        {3, nullptr, "JSNO", longNumber, nullptr, "The text for Estimate is longer than 20 characters"},
        {5, nullptr, "JSSCHEDCOMPDATE", QStringLiteral("15.03.2027"), "2027-03-15", nullptr},
        {5, nullptr, "JSSCHEDCOMPDATE", QStringLiteral("31.02.2027"), nullptr,
         "31.02.2027 is not a date that exists: Planned was not changed."},
        {5, nullptr, "JSSCHEDCOMPDATE", QStringLiteral("1.1.27"), nullptr,
         "1.1.27 is not a date in the form dd.mm.yyyy: Planned was not changed."},
        // Refused, then another box of the same row edited, then "Save Edits": the save is
        // refused naming the first box, and no part of its text is stored.
        {0, nullptr, "OLENGTH", QStringLiteral("12,5"), nullptr,
         "'12,5' is not a valid floating point value for Overall Dimensions", "OWIDTH", "1300"},
        {0, nullptr, "LOCROW", QStringLiteral("1.5"), nullptr, "'1.5' is not a valid integer value for Row", "LOCPOS",
         "7"},
        {3, nullptr, "JSTITLE", QStringLiteral("Library heads \u20ACuro"), nullptr,
         "The character '\u20AC' cannot be stored in Estimate.", "NOTES", " NOTE2"},
        {3, nullptr, "JSNO", longNumber, nullptr, "The text for Estimate is longer than 20 characters", "JSTITLE",
         "Other title"},
    };
    ui::ScriptedAsker asker;
    TMain& main = shown(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid ? c.grid : "box") + " " + c.column + " <- " + c.typed.toStdString()
                     + (c.thenBox ? std::string(", then ") + c.thenBox : std::string()));
        main.openArea(c.area);
        QCoreApplication::processEvents();
        asker.clear();
        const QString column = QString::fromLatin1(c.column);
        data::LiveQuery* q = nullptr;
        QVariant key;
        QString kept;  // what the cell or box shows after the refusal
        if (c.grid) {
            auto* grid = main.findChild<dataui::TvornGrid*>(QString::fromLatin1(c.grid));
            ASSERT_NE(grid, nullptr);
            q = grid->query();
            ASSERT_GT(q->rowCount(), 0);
            q->moveTo(0);
            key = q->value(q->keyColumns().value(0));
            const int modelColumn = grid->liveModel()->modelColumn(column);
            ASSERT_GE(modelColumn, 0);
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentIndex(grid->liveModel()->index(0, modelColumn));
            QCoreApplication::processEvents();
            QTest::keyClick(grid, Qt::Key_F2);
            QCoreApplication::processEvents();
            press(Qt::Key_A, Qt::ControlModifier);
            type(c.typed);
            press(Qt::Key_Return);
            QTest::qWait(20);
            if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && !c.stored) {
                kept = editor->text();
                press(Qt::Key_Escape);
            }
        } else {
            QWidget* box = panelBox(main, c.area, column);
            ASSERT_NE(box, nullptr);
            q = boxQuery(box);
            ASSERT_TRUE(q && q->currentRow() >= 0);
            key = q->value(q->keyColumns().value(0));
            typeIntoBox(box, c.typed);
            QTest::qWait(20);
            kept = boxText(box);
            if (c.thenBox) {
                QWidget* other = nullptr;
                for (QWidget* w : main.areaPanel(c.area)->findChildren<QWidget*>(QString::fromLatin1(c.thenBox)))
                    other = w;
                ASSERT_NE(other, nullptr);
                other->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                press(Qt::Key_End, Qt::ControlModifier);
                type(QString::fromLatin1(c.thenTyped));
                press(Qt::Key_Tab);
                EXPECT_EQ(boxText(box).toStdString(), c.typed.toStdString()) << "the refused text gave way to another value";
            }
        }
        const QVariant before = committedCell(*q, column, key);
        main.BtnSaveAsClick();
        QCoreApplication::processEvents();
        const QVariant stored = committedCell(*q, column, key);
        QStringList shown;
        for (const ui::Box& box : asker.shown())
            shown << box.text;
        if (c.stored) {
            EXPECT_EQ(storedText(stored).toStdString(), c.stored);
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1String(" | ")).toStdString();
        } else {
            EXPECT_EQ(storedText(stored).toStdString(), storedText(before).toStdString())
                << "a refused text changed the stored value";
            EXPECT_TRUE(shown.filter(QString::fromUtf8(c.says)).size() > 0)
                << "expected: " << c.says << "\nshown: " << shown.join(QLatin1String(" | ")).toStdString();
            // A cell or box keeps the refused text for correction.
            EXPECT_EQ(kept.toStdString(), c.typed.toStdString()) << "what the box or cell shows after the refusal";
        }
        main.acCancelUpdatesExecute();
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace quarvo::workspace

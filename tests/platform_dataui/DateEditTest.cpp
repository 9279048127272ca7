// Typing a date into a grid cell: a date that does not exist is refused, never corrected to
// another day, and changing the date of a date-and-time column keeps its time of day.
#include "GridFixture.h"

#include "platform/data/DbError.h"
#include "platform/dataui/DateText.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace quarvo;
using namespace quarvo::dataui;

namespace {

TEST(DateText, OnlyDatesThatExistAreTaken)
{
    const char* const noDay = "is not a date that exists: DDAY was not changed.";
    const char* const notWhole = "is not a date in the form dd.mm.yyyy: DDAY was not changed.";
    struct Case {
        const char* typed;
        bool withTime;
        QVariant expected;  // invalid: refused
        const char* says;   // after the typed text, when refused
    };
    const Case cases[] = {
        {"27.04.2026", false, QDate(2026, 4, 27), nullptr},
        {"29.02.2024", false, QDate(2024, 2, 29), nullptr},
        {"31.02.2026", false, QVariant(), noDay},
        {"29.02.2025", false, QVariant(), noDay},
        {"31.04.2026", false, QVariant(), noDay},
        {"12.13.2026", false, QVariant(), noDay},
        {"00.01.2026", false, QVariant(), noDay},
        {"27.04.20", false, QVariant(), notWhole},  // half typed
        {"1.1.27", false, QVariant(), notWhole},     // typed over the mask as "1_.1_.27__"
        {"27.04.2026 15:42:07", true, QDateTime(QDate(2026, 4, 27), QTime(15, 42, 7)), nullptr},
        {"27.04.2026 25:00:00", true, QVariant(), noDay},
        {"27.04.2026 15:42", true, QVariant(), "is not a date in the form dd.mm.yyyy hh:mm:ss: DDAY was not changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.expected.isValid()) {
            EXPECT_EQ(parseDateText(QString::fromLatin1(c.typed), c.withTime, QStringLiteral("DDAY")), c.expected);
            continue;
        }
        try {
            parseDateText(QString::fromLatin1(c.typed), c.withTime, QStringLiteral("DDAY"));
            ADD_FAILURE() << "accepted";
        } catch (const data::DbError& e) {
            EXPECT_TRUE(e.isRefusal());
            EXPECT_EQ(e.text().toStdString(), std::string(c.typed) + " " + c.says);
        }
    }
    EXPECT_TRUE(parseDateText(QStringLiteral("  .  .    "), false, QStringLiteral("DDAY")).isNull());
}

class DateEditTest : public test::GridFixture {
protected:
    void SetUp() override
    {
        makeRows(3);
        query->setSql(QStringLiteral("SELECT ID, DDAY, STAMP FROM GT"));
        query->setEditSql(QStringLiteral("UPDATE GT SET DDAY = :DDAY, STAMP = :STAMP WHERE ID = :OLD_ID"));
        data::ColumnDecl stamp = query->decl(QStringLiteral("STAMP"));
        stamp.dateOnly = true;  // shown and typed as its date
        query->declare(stamp);
        previous_ = ui::Application::setExceptionHandler(
            [this](std::exception_ptr e) { reported << ui::exceptionText(e); });
        auto* layout = new QVBoxLayout(&window);
        grid = new TvornGrid(&window);
        layout->addWidget(grid);
        window.resize(600, 300);
        grid->setDataSource(source.get());
        query->open();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        ui::Application::setExceptionHandler(std::move(previous_));
        query->cancelPending();
        query->close();
    }

    // Types into the cell of row 0 and presses Enter.
    void type(const char* column, const char* text)
    {
        const QModelIndex cell = grid->liveModel()->index(0, grid->liveModel()->modelColumn(QString::fromLatin1(column)));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QCoreApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->setCursorPosition(0);
        QTest::keyClicks(editor, QString::fromLatin1(text).remove(QLatin1Char('.')).remove(QLatin1Char(':')).remove(QLatin1Char(' ')));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);
        if (auto* again = qobject_cast<QLineEdit*>(QApplication::focusWidget()); again && again != editor)
            QTest::keyClick(again, Qt::Key_Escape);  // the refused text comes back to be corrected
        QTest::qWait(20);
    }

    QWidget window;
    TvornGrid* grid = nullptr;
    QStringList reported;
    std::function<void(std::exception_ptr)> previous_;
};

TEST_F(DateEditTest, AnImpossibleDateIsRefusedAndTheTimeOfDayKept)
{
    struct Case {
        const char* column;
        const char* typed;
        bool refused;
        const char* stored;  // the stored value afterwards, as text
    };
    const Case cases[] = {
        {"STAMP", "31.02.2026", true, "2026-01-02T13:45:00.000"},
        {"STAMP", "27.04.2026", false, "2026-04-27T13:45:00.000"},
        {"DDAY", "29.02.2025", true, "2026-01-02"},
        {"DDAY", "29.02.2024", false, "2024-02-29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed);
        reported.clear();
        type(c.column, c.typed);
        query->postPending();
        EXPECT_EQ(reported.size(), c.refused ? 1 : 0) << reported.join(QLatin1Char('|')).toStdString();
        const QVariant v = stored(QString::fromLatin1(c.column), 1);
        EXPECT_EQ(v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs) : v.toDate().toString(Qt::ISODate),
                  QString::fromLatin1(c.stored));
    }
}

// A details panel's date box checks a typed date as a grid cell does: a day the month does not
// have is refused with the same message and nothing is stored (the plain date box would store
// the month's last day instead); the text stays in the box for correction, and the row cannot
// post until it is corrected. A date that exists is stored once the typing is finished.
TEST_F(DateEditTest, ADateBoxRefusesAnImpossibleDateAsACellDoes)
{
    auto* box = new TIB_Date(&window);
    window.layout()->addWidget(box);
    box->setDataSource(source.get());
    box->setDataField(QStringLiteral("DDAY"));
    box->show();
    struct Case {
        const char* typed;  // digits from the day on; a whole section moves on to the next
        const char* shown;
        bool refused;
        const char* stored;
    };
    const Case cases[] = {
        {"31022026", "31.02.2026", true, "2026-01-02"},
        {"30022026", "30.02.2026", true, "2026-01-02"},
        {"15032024", "15.03.2024", false, "2024-03-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reported.clear();
        box->setFocus();
        box->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::qWait(20);
        ASSERT_EQ(reported.size(), c.refused ? 1 : 0) << reported.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        if (c.refused) {
            EXPECT_TRUE(reported[0].contains(QStringLiteral("is not a date that exists: DDAY was not changed.")))
                << reported[0].toStdString();
            EXPECT_TRUE(box->showsRefusedText());
            EXPECT_THROW(query->postPending(), data::AbortError);
        } else {
            query->postPending();
        }
        EXPECT_EQ(stored(QStringLiteral("DDAY"), 1).toDate().toString(Qt::ISODate), QString::fromLatin1(c.stored));
        EXPECT_EQ(box->date().toString(Qt::ISODate), QString::fromLatin1(c.stored));
    }
}

}  // namespace

namespace {

// The date of a date-only timestamp changed through the model (grids) keeps the time of day.
TEST_F(DateEditTest, ANewDateKeepsTheStoredTimeOfDay)
{
    LiveQueryModel* model = grid->liveModel();
    const QModelIndex cell = model->index(1, model->modelColumn(QStringLiteral("STAMP")));
    ASSERT_TRUE(model->setData(cell, QDate(2026, 5, 3), Qt::EditRole));
    query->postPending();
    EXPECT_EQ(stored(QStringLiteral("STAMP"), 2).toDateTime(), QDateTime(QDate(2026, 5, 3), QTime(13, 45)));

    // The same through the date box of a details panel.
    query->moveTo(2);
    TIB_Date box;
    box.setDataSource(source.get());
    box.setDataField(QStringLiteral("STAMP"));
    box.setDate(QDate(2026, 6, 7));
    query->postPending();
    EXPECT_EQ(stored(QStringLiteral("STAMP"), 3).toDateTime(), QDateTime(QDate(2026, 6, 7), QTime(13, 45)));
}

}  // namespace

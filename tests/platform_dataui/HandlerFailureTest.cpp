// A failure in the grid's own handling of an event (a key the list refuses, a hook the window
// gave it) is caught in the grid: it never unwinds through the widget library's frames, which
// are built without exception support (their cleanups would not run: a reference leaked, a
// painter left open on its widget). It reaches the application's handler once, after the event
// is over, so that no message box runs inside the library's handling of it; the grid then goes
// on as before.
#include "GridWindowFixture.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

using namespace quarvo;
using namespace quarvo::dataui;

namespace {

// The warnings written while it lives.
class WarningsSeen {
public:
    // Installs record as the process-wide message handler and keeps the one it replaced for the
    // destructor. The list is static, so it is cleared here to give each instance an empty start.
    WarningsSeen() : previous_(qInstallMessageHandler(&record)) { texts().clear(); }
    ~WarningsSeen() { qInstallMessageHandler(previous_); }
    static QStringList& texts()
    {
        // A function-local static because record is a plain function pointer with no object to
        // reach, so every instance shares this one list.
        static QStringList seen;
        return seen;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Debug and info lines are ignored, so only warnings and worse count as seen.
        if (type != QtDebugMsg && type != QtInfoMsg)
            texts() << text;
    }
    QtMessageHandler previous_;
};

// What reaches the application's handler, and whether it came while an event was delivered.
class Told {
public:
    // Swaps in a handler that records the text of each exception it is given. It also counts the
    // ones that arrive while delivering is set. The handler it replaced is kept and put back by
    // the destructor.
    Told()
        : previous_(ui::Application::setExceptionHandler([this](std::exception_ptr e) {
              // The lambda captures this, so a Told must stay where it was built while its handler
              // is installed.
              texts << ui::exceptionText(e);
              if (delivering)
                  ++duringDelivery;
          }))
    {
    }
    ~Told() { ui::Application::setExceptionHandler(std::move(previous_)); }
    QStringList texts;
    bool delivering = false;
    int duringDelivery = 0;

private:
    ui::Application::ExceptionHandler previous_;
};

using HandlerFailure = test::GridWindowFixture;

// Being [[noreturn]] lets a hook declared to return bool, such as the key hook, end in fail with
// no return statement.
[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(what);
}

}  // namespace

TEST_F(HandlerFailure, AFailureInTheGridsHandlingOfAnEventIsToldOnceTheEventIsOver)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;  // the grid has the focus on row 3 before
        std::function<void()> deliver;
        QString told;
    };
    const Case cases[] = {
        {"a click on the flag of a row the list cannot move to",
         [this] {
             query->declareFlags({QStringLiteral("FLAG")}, -1, 0);
             query->setEditSql(QStringLiteral("UPDATE GT SET NAME = :NAME, FLAG = :FLAG WHERE ID = :OLD_ID AND 1 / 0 = 1"));
             // Leaves a pending change on row 3, so moving to another row must first store it. The
             // 1 / 0 in the update makes that store fail.
             query->setValue(QStringLiteral("NAME"), QStringLiteral("not stored"));
         },
         [this] {
             // Row 5, in the column that holds FLAG. Clicking the cell's centre could miss the
             // box, so the box is located through the style with the check-indicator feature set.
             const QRect cell = grid->visualRect(grid->liveModel()->index(5, grid->liveModel()->modelColumn(QStringLiteral("FLAG"))));
             QStyleOptionViewItem option;
             option.initFrom(grid->viewport());
             option.rect = cell;
             option.features |= QStyleOptionViewItem::HasCheckIndicator;
             const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
         },
         QStringLiteral("Integer divide by zero")},
        {"Insert on a list that takes no new rows",
         [this] { query->setInsertSql(QString()); },
         [this] { QTest::keyClick(grid, Qt::Key_Insert); }, QStringLiteral("Cannot Insert a new Row")},
        {"Ctrl+Delete on a list that deletes no row",
         [this] { query->setDeleteSql(QString()); },
         [this] { QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier); },
         QStringLiteral("Cannot Delete current Row")},
        {"the window's key hook",
         [this] { grid->OnKeyDown = [](TvornGrid&, QKeyEvent&) -> bool { fail("key hook"); }; },
         [this] { QTest::keyClick(grid, Qt::Key_Down); }, QStringLiteral("key hook")},
        {"the window's mouse-down hook",
         [this] {
             grid->OnMouseDown = [](TvornGrid&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { fail("down"); };
         },
         [this] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPos(5)); },
         QStringLiteral("down")},
        {"the window's mouse-up hook",
         [this] {
             grid->OnMouseUp = [](TvornGrid&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { fail("up"); };
         },
         [this] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPos(5)); },
         QStringLiteral("up")},
        {"the window's leaving hook",
         [this] { grid->OnExit = [](TvornGrid&) { fail("left"); }; },
         [this] { edit->setFocus(Qt::TabFocusReason); }, QStringLiteral("left")},
        {"the window's entering hook",
         [this] {
             edit->setFocus(Qt::TabFocusReason);
             grid->OnEnter = [](TvornGrid&) { fail("entered"); };
         },
         [this] { grid->setFocus(Qt::TabFocusReason); }, QStringLiteral("entered")},
        {"the window's cell painting hook",
         [this] {
             grid->OnGetCellProps = [](TvornGrid&, int, int row, QFont&, QColor&, QColor&) {
                 // Only row 2 throws, so the failure comes from one painted cell among several.
                 if (row == 2)
                     fail("cell painted");
             };
         },
         [this] { grid->viewport()->repaint(); }, QStringLiteral("cell painted")},
        {"the window's title painting hook",
         [this] {
             grid->OnDrawTitle = [](TvornGrid&, QPainter&, int column, const QRect&) {
                 // Only column 2 throws, so the other titles still paint before and after it.
                 if (column == 2)
                     fail("title painted");
             };
         },
         [this] { grid->horizontalHeader()->viewport()->repaint(); }, QStringLiteral("title painted")},
    };
    // Each case starts on row 3 with the grid focused. Told and WarningsSeen are built inside the
    // loop, so both handlers are put back at the end of every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        query->moveTo(3);
        grid->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        Told told;
        WarningsSeen warnings;
        c.arrange();
        // The flag is set only around deliver, so a report made synchronously while the event is
        // handled is counted as too early.
        told.delivering = true;
        c.deliver();
        told.delivering = false;
        EXPECT_EQ(told.duringDelivery, 0) << "told from inside the event's handling";
        (void)QTest::qWaitFor([&] { return !told.texts.isEmpty(); }, 1000);
        ASSERT_EQ(told.texts.size(), 1) << told.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(told.texts[0].contains(c.told)) << told.texts[0].toStdString();

        // The hooks gone, the grid goes on: it paints, and it takes keys.
        grid->OnKeyDown = nullptr;
        // Every hook is cleared whichever case set it, so none carries over into the next case.
        grid->OnMouseDown = grid->OnMouseUp = nullptr;
        grid->OnEnter = grid->OnExit = nullptr;
        grid->OnGetCellProps = nullptr;
        grid->OnDrawTitle = nullptr;
        // Drops the change the first case left pending, so moving rows no longer tries to store
        // it.
        query->cancelPending();
        grid->setFocus(Qt::TabFocusReason);
        grid->viewport()->repaint();
        grid->horizontalHeader()->viewport()->repaint();
        const int row = query->currentRow();
        QTest::keyClick(grid, Qt::Key_Up);
        // One row up proves the grid still takes keys after the failure; the starting row is read
        // just before, not assumed.
        EXPECT_EQ(query->currentRow(), row - 1);
        QCoreApplication::processEvents();
        // Events processed after recovery must bring no second report. No warning, such as one
        // about a painter left active, may have been logged during the case.
        EXPECT_EQ(told.texts.size(), 1) << told.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(WarningsSeen::texts().isEmpty()) << WarningsSeen::texts().join(QLatin1Char('\n')).toStdString();
    }
}

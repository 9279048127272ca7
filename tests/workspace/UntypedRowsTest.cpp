// A row nobody typed into is never stored, whichever way the main window reaches it: Enter in an
// items grid (which reads the items and their master again), Copy Down on it, a save, a row begun
// under a new master row and given up. A row typed under a new master row nobody filled is
// refused naming what to fill (at a stop, named in the note), and is stored with its master once
// the master is filled. A value chosen from a look-up list is typed: that row is stored.
#include "MainFixture.h"
#include "support/BoxAnswerer.h"

#include "core/mainwindow/IMainWindow.h"
#include "core/startup/Folders.h"
#include "core/startup/StopNote.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>

#include <functional>

namespace quarvo::workspace {
namespace {

class UntypedRows : public MainFixture {
protected:
    // Rows of a table, as committed.
    int storedRows(const char* table)
    {
        return committed(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    // The grid on its list's last row, with the focus.
    static void onLastRow(dataui::TvornGrid& grid)
    {
        grid.query()->last();
        grid.setFocus(Qt::TabFocusReason);
        QTest::qWait(10);
    }

    // Types `text` into the current row's cell of `column`, leaving the cell by Enter.
    static void typeInto(dataui::TvornGrid& grid, const QString& column, const QString& text)
    {
        const QModelIndex cell = grid.liveModel()->index(grid.query()->currentRow(), grid.liveModel()->modelColumn(column));
        grid.setCurrentIndex(cell);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(UntypedRows, ARowNobodyTypedIsNeverStoredWhateverCommandReachesIt)
{
    struct Case {
        const char* name;
        int area;
        dataui::TvornGrid* TMain::*grid;
        const char* table;
        std::function<void(TMain&, dataui::TvornGrid&)> steps;
        int stored;  // new rows of the grid's table after Save Edits
    };
    const auto downEnter = [](TMain&, dataui::TvornGrid& g) {
        onLastRow(g);
        QTest::keyClick(&g, Qt::Key_Down);
        ASSERT_TRUE(g.query()->isUntouchedNewRow());
        QTest::keyClick(&g, Qt::Key_Return);
    };
    const Case cases[] = {
        {"sale items: Down, Enter", 4, &TMain::vornGrid11, "TBLBYPRODITEMS", downEnter, 0},
        {"estimate items: Down, Enter", 3, &TMain::vornGrid9, "TBLESTITEM", downEnter, 0},
        {"schedule items: Down, Enter", 5, &TMain::vornGrid13, "TBLJSITEM", downEnter, 0},
        {"product items: Down, Enter", 2, &TMain::vornGrid20, "TBLPRODUCTITEMS", downEnter, 0},
        {"estimate items: Down, Copy Down",
         3,
         &TMain::vornGrid9,
         "TBLESTITEM",
         [](TMain&, dataui::TvornGrid& g) {
             onLastRow(g);
             QTest::keyClick(&g, Qt::Key_Down);
             QTest::keyClick(&g, Qt::Key_F4);
         },
         0},
        {"sale items: Down, a stock code chosen from its list",
         4,
         &TMain::vornGrid11,
         "TBLBYPRODITEMS",
         [](TMain&, dataui::TvornGrid& g) {
             onLastRow(g);
             QTest::keyClick(&g, Qt::Key_Down);
             data::LiveQuery* codes = g.lookupEditor(QStringLiteral("BPSTOCK"));
             ASSERT_NE(codes, nullptr);
             if (!codes->isOpen())
                 codes->open();
             ASSERT_GT(codes->rowCount(), 0);
             codes->choose(0);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_.reset();
        store_.reset();
        TMain& main = shown(c.area);
        test::BoxAnswerer boxes(main);
        dataui::TvornGrid& grid = *(main.*(c.grid));
        const int before = storedRows(c.table);
        c.steps(main, grid);
        QTest::qWait(50);
        main.action(QStringLiteral("acSave"))->trigger();
        QTest::qWait(100);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(storedRows(c.table), before + c.stored);
    }
}

TEST_F(UntypedRows, AProjectNobodyFilledIsNeverStoredThroughItsWorkOrders)
{
    enum class Then { Escape, TypeOrder, TypeOrderThenProject };
    struct Case {
        Then then;
        bool stop;  // the program stopped from outside instead of Save Edits
        const char* name;
    };
    const Case cases[] = {{Then::Escape, false, "order begun, Escape"},
                          {Then::TypeOrder, false, "order typed"},
                          {Then::TypeOrderThenProject, false, "order typed, then the project"},
                          {Then::TypeOrder, true, "order typed, then a stop"},
                          {Then::TypeOrderThenProject, true, "order typed, then the project, then a stop"}};
    // A stop's note goes to the program's data folder: here, the session's.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", session_.path().toLocal8Bit());
    const auto restoreDataHome = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    for (const auto& [then, stop, name] : cases) {
        SCOPED_TRACE(name);
        window_.reset();
        store_.reset();
        TMain& main = shown(1);
        test::BoxAnswerer boxes(main);
        data::LiveQuery& projects = *main.vornGrid1->query();
        data::LiveQuery& orders = *main.vornGrid2->query();
        // As at the program's start, which opens the projects with their orders.
        projects.open();
        orders.open();
        const int projectsBefore = storedRows("TBLPROJECT");
        const int ordersBefore = storedRows("TBLWORKORDER");
        onLastRow(*main.vornGrid1);
        QTest::keyClick(main.vornGrid1, Qt::Key_Down);
        ASSERT_TRUE(projects.isUntouchedNewRow());
        main.vornGrid2->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(main.vornGrid2, Qt::Key_Insert);
        ASSERT_EQ(projects.state(), data::DatasetState::Insert) << "beginning an order stores no project";
        switch (then) {
        case Then::Escape: QTest::keyClick(main.vornGrid2, Qt::Key_Escape); break;
        case Then::TypeOrder: typeInto(*main.vornGrid2, QStringLiteral("WONO"), QStringLiteral("WNEW")); break;
        case Then::TypeOrderThenProject:
            typeInto(*main.vornGrid2, QStringLiteral("WONO"), QStringLiteral("WNEW"));
            main.vornGrid1->setFocus(Qt::MouseFocusReason);
            typeInto(*main.vornGrid1, QStringLiteral("PROJNO"), QStringLiteral("P9"));
            break;
        }
        QTest::qWait(50);
        if (stop) {
            // What posts is stored, the rest named in the note for the next start; no box waits.
            const int told = boxes.texts.size();
            static_cast<core::IMainWindow&>(main).saveBeforeStop();
            EXPECT_EQ(boxes.texts.size(), told) << boxes.texts.join(QLatin1Char('|')).toStdString();
            const QString note = core::stopNoteFile(core::applicationDataFolder(), store_->IB_Connection1);
            const QStringList named = core::readStopNote(note);
            QFile::remove(note);
            const int stored = then == Then::TypeOrderThenProject ? 1 : 0;
            EXPECT_EQ(storedRows("TBLPROJECT"), projectsBefore + stored);
            EXPECT_EQ(storedRows("TBLWORKORDER"), ordersBefore + stored);
            if (then == Then::TypeOrder) {
                // Named by what was typed, not by the keys and defaults the rows were made with.
                const QStringList expected = {
                    QStringLiteral("Administration, work orders, a new row: Order No \"WNEW\" (This row cannot be "
                                   "stored yet: it belongs to the new row of the list above it, which is still "
                                   "empty. Fill in that row first (No, Name).)"),
                    QStringLiteral("Administration, projects, a new row (This new row is still empty, and rows typed "
                                   "for it in the list below it wait to be stored with it. Fill it in first (No, "
                                   "Name).)")};
                EXPECT_EQ(named.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
            } else {
                EXPECT_TRUE(named.isEmpty()) << named.join(QLatin1Char('|')).toStdString();
            }
            continue;
        }
        const int told = boxes.texts.size();
        main.action(QStringLiteral("acSave"))->trigger();
        if (then == Then::TypeOrder)
            boxes.waitForBox(told);
        else
            QTest::qWait(200);  // any box that would come
        if (then == Then::TypeOrder) {
            ASSERT_GT(boxes.texts.size(), told);
            EXPECT_TRUE(boxes.texts[told].contains(QStringLiteral("The edits were not saved")));
            EXPECT_TRUE(boxes.texts[told].contains(QStringLiteral("first (No, Name).")))
                << boxes.texts[told].toStdString();
            EXPECT_EQ(orders.value(QStringLiteral("WONO")).toString(), QStringLiteral("WNEW")) << "the order waits";
            EXPECT_EQ(projects.state(), data::DatasetState::Insert) << "the project waits to be filled in";
            // Saved again unchanged, it is refused again.
            const int again = boxes.texts.size();
            main.action(QStringLiteral("acSave"))->trigger();
            boxes.waitForBox(again);
            ASSERT_GT(boxes.texts.size(), again);
            EXPECT_TRUE(boxes.texts[again].contains(QStringLiteral("first (No, Name)."))) << boxes.texts[again].toStdString();
        } else {
            EXPECT_EQ(boxes.texts.size(), told) << boxes.texts.join(QLatin1Char('|')).toStdString();
        }
        const int stored = then == Then::TypeOrderThenProject ? 1 : 0;
        EXPECT_EQ(storedRows("TBLPROJECT"), projectsBefore + stored);
        EXPECT_EQ(storedRows("TBLWORKORDER"), ordersBefore + stored);
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLPROJECT WHERE PROJNO IS NULL AND PROJNAME IS NULL"))
                      .toInt(),
                  0);
        main.acCancelUpdatesExecute();
    }
}

}  // namespace
}  // namespace quarvo::workspace

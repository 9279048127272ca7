/*
 * Checks bar-layout storage: a save-and-load round trip, refusal of missing or foreign files, and
 * the choice of folder for the layout file. It also checks that a customised tool bar returns
 * after the window is closed and reopened, that tool-bar entries follow their commands, and that
 * tool-bar accelerators give way to menu accelerators. Smaller checks cover the administration
 * width split and the day-log file.
 */
#include "MainFixture.h"

#include "core/mainwindow/IMainWindow.h"
#include "workspace/AdminSizing.h"
#include "workspace/BarLayout.h"
#include "workspace/CommandTable.h"

#include <QAction>
#include <QFile>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest/QTest>

namespace quarvo::workspace {
namespace {

// Lists the tool bar's actions by objectName, with "-" for separators, so order and separators
// compare as a single list.
QStringList toolBarNames(const TMain& main)
{
    QStringList names;
    for (QAction* action : main.ActionToolBar1->actions())
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

TEST(BarLayout, RoundTripKeepsItemsOrderCaptionsAndMenus)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quarvo.acn"));
    const QList<BarLayout> layouts = designedBarLayouts();
    ASSERT_TRUE(saveBarLayouts(path, layouts));
    const auto loaded = loadBarLayouts(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, layouts);
}

TEST(BarLayout, MissingOrForeignFilesGiveNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quarvo.acn"));
    EXPECT_FALSE(loadBarLayouts(path).has_value());
    // Three files that load must refuse: text that is not JSON, JSON without the format marker,
    // and the right format whose item is a bare number.
    for (const char* content : {"not json", "{\"bars\": []}", "{\"format\": \"quarvo-bars\", \"bars\": [{\"items\": [1]}]}"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        EXPECT_FALSE(loadBarLayouts(path).has_value()) << content;
    }
}

TEST(BarLayout, FileGoesToTheFirstWritableFolder)
{
    QTemporaryDir session, program;
    // A plain file stands for a folder that cannot take the layout.
    const QString notAFolder = program.filePath(QStringLiteral("plain"));
    // Only the file's existence matters; opening it creates it empty.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    struct Case {
        QString sessionDir, programDir, folder;
    };
    // A writable session folder wins. A missing one falls through to the program folder. When both
    // paths are a plain file, or both are empty, the file goes to the application config location.
    const Case cases[] = {
        {session.path(), program.path(), session.path()},
        {session.filePath(QStringLiteral("missing")), program.path(), program.path()},
        {notAFolder, notAFolder, config},
        {QString(), QString(), config},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutFilePath(c.sessionDir, c.programDir), QDir(c.folder).filePath(QStringLiteral("quarvo.acn")))
            << c.sessionDir.toStdString() << " | " << c.programDir.toStdString();
}

class LayoutWindowTest : public MainFixture {};

TEST_F(LayoutWindowTest, ACustomisedToolBarIsBackAfterClosingAndStarting)
{
    connect();
    TMain& main = open();
    EXPECT_EQ(toolBarNames(main),
              (QStringList{"acCustomizeActionBars", "acInventory", "acAdministration", "acProducts", "acEstimates",
                           "acSales", "acOpenPreferences", "acViewSchedule", "acSave", "acFileExit"}));
    // Entry 8 is acSave; its text keeps the "&" accelerator.
    EXPECT_EQ(main.ActionToolBar1->actions()[8]->text(), QStringLiteral("Sa&ve Edits"));

    QList<BarLayout> layouts = main.barLayouts();
    for (BarLayout& layout : layouts)
        if (layout.bar == QLatin1String("ActionToolBar1"))
            layout.items = {actionItem(QStringLiteral("acSave")), separatorItem(), actionItem(QStringLiteral("acAbout"))};
    main.applyBarLayouts(layouts);
    main.close();
    // Destroys the window, so the next open() builds a new one that must read the layout saved on
    // close from the session folder.
    window_.reset();

    TMain& again = open();
    // acAbout was laid out but is not on the bar again; only acSave and the separator come back.
    EXPECT_EQ(toolBarNames(again), (QStringList{"acSave", "-"}));  // an unknown command is left out
    EXPECT_TRUE(QFile::exists(QDir(session_.path()).filePath(QStringLiteral("quarvo.acn"))));
}

TEST_F(LayoutWindowTest, ToolBarEntriesFollowTheirCommands)
{
    connect(QStringLiteral("ACCOUNTS"));
    TMain& main = open();
    main.FormActivate();
    // The tool bar's "&Inventory" is its own entry and follows the gated command.
    QAction* entry = main.ActionToolBar1->actions()[1];
    EXPECT_EQ(entry->text(), QStringLiteral("&Inventory"));
    // After FormActivate the tool bar's Inventory entry is disabled along with its command for
    // this connection.
    EXPECT_FALSE(entry->isEnabled());
}

// The tool bar's accelerators open their areas, except where a menu of the menu bar answers
// the same key (V&iew, &Edit, &Schedules).
TEST_F(LayoutWindowTest, ToolBarAcceleratorsWorkWhereNoMenuClaimsThem)
{
    connect();
    TMain& main = open();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    struct Case {
        Qt::Key key;
        int area;  // -1: the key is the menu's, the area stays
    };
    const Case cases[] = {{Qt::Key_P, 2}, {Qt::Key_B, 4}, {Qt::Key_A, 1}, {Qt::Key_I, -1}, {Qt::Key_E, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        main.openArea(0);
        QTest::keyClick(&main, c.key, Qt::AltModifier);
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        // The popup is closed so the next case's key reaches the window rather than the menu.
        if (popup)
            popup->close();
        EXPECT_EQ(main.shownArea(), c.area < 0 ? 0 : c.area);
        if (c.area < 0) {
            EXPECT_NE(popup, nullptr) << "the menu did not open";
        }
    }
}

TEST(AdminSizing, WarehousesTakeAThirdInWholePixels)
{
    // Each row is a total width, the warehouses width and the warehouses-and-areas width. The
    // third is always twice the second: 431 gives 143 and 286, and 2 gives 0 and 0.
    const int widths[][3] = {{900, 300, 600}, {431, 143, 286}, {1000, 333, 666}, {2, 0, 0}};
    for (const auto& w : widths) {
        EXPECT_EQ(adminWidths(w[0]).warehouses, w[1]) << w[0];
        EXPECT_EQ(adminWidths(w[0]).warehousesAndAreas, w[2]) << w[0];
    }
}

TEST(DayLog, NameHasNoLeadingZerosAndTheFileIsMadeOnce)
{
    // The name is year-month-day followed by "-", with no leading zeros: 1 February 2017 gives
    // "2017-2-1-".
    EXPECT_EQ(core::DayLogFileName(QDate(2017, 2, 1)), QStringLiteral("2017-2-1-"));
    EXPECT_EQ(core::DayLogFileName(QDate(2023, 12, 31)), QStringLiteral("2023-12-31-"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2020-1-5-"));
    EXPECT_TRUE(core::ensureDayLogFile(dir.path(), QDate(2020, 1, 5)));
    ASSERT_TRUE(QFile::exists(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("kept");
    file.close();
    // After 4 bytes are appended, a second call still succeeds and leaves the size at 4, so an
    // existing log is neither recreated nor truncated.
    EXPECT_TRUE(core::ensureDayLogFile(dir.path(), QDate(2020, 1, 5)));
    EXPECT_EQ(QFileInfo(path).size(), 4);
}

}  // namespace
}  // namespace quarvo::workspace

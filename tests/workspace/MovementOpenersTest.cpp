/*
 * Checks the three movement commands of the main window, each on a freshly shown window with
 * default settings. Before each command runs, the test leaves a project-name edit pending in the
 * data module's default transaction. It then triggers the command and checks the window it opens,
 * the area that ends up shown, and whether the edit was committed, reading the name back through a
 * second connection. The command is triggered again to check that the same window comes back. The
 * window is then closed and deferred deletes are flushed, and the test checks that the global
 * reference is cleared.
 */
#include "MainFixture.h"

#include "production/intake/TfrmAddNewStone.h"
#include "production/movement/TfrmGMBlockLogItems.h"
#include "production/requests/TfrmSawRequest.h"
#include "core/globals/CurrentStoneBatch.h"

#include <QAction>

namespace quarvo::workspace {
namespace {

// No members of its own; the fixture supplies the database, the connection and the window.
class MovementOpenersTest : public MainFixture {};

// Each command shows its area, creates its window once and saves the edits only where asked;
// the window clears its reference when it closes.
TEST_F(MovementOpenersTest, OpenOnceOnTheirAreaAndForgetTheWindowWhenItCloses)
{
    // One command to check: its action name, the area it must leave shown, how to read its global
    // window reference, the expected title, and whether it commits the pending edit.
    struct Case {
        const char* command;
        int area;
        std::function<QWidget*()> window;
        const char* caption;
        bool saves;
    };
    const Case cases[] = {
        {"acGangWireRequest", 5, [] { return production::frmSawRequest; }, "Gang/Wire Saw Request", false},
        {"acBlockMovement", 0, [] { return production::frmGMBlockLogItems; }, "Block Movement Picking Slips", false},
        {"acAddPStone", 0, [] { return production::frmAddNewStone; }, "Add Purchased Stone", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Starts on an area other than the command's own, so the area check proves the command
        // switched it. For example, acGangWireRequest (area 5) starts on area 0, and the area-0
        // commands start on area 3.
        TMain& main = shown(c.area == 0 ? 3 : 0);
        // Any message box the command would show is recorded by the asker instead of blocking the
        // test.
        ui::ScriptedAsker asker;
        // An edit of the default transaction that only "Save Edits" makes permanent.
        store_->IB_QProject.open();
        store_->IB_QProject.first();
        // The key of the first project, kept so the committed name of that same row can be read
        // back afterwards.
        const QVariant project = store_->IB_QProject.value(QStringLiteral("PROJIND"));
        // The command name goes into the value, so a name committed by an earlier case cannot
        // match this one.
        const QString renamed = QStringLiteral("Renamed for ") + QLatin1String(c.command);
        store_->IB_QProject.setValue(QStringLiteral("PROJNAME"), renamed);

        // The action is enabled by hand, so trigger() runs even if the window's state had disabled
        // it.
        main.action(QLatin1String(c.command))->setEnabled(true);
        main.action(QLatin1String(c.command))->trigger();
        QWidget* window = c.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QLatin1String(c.caption));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(main.shownArea(), c.area);
        // The comparison is true only if the command committed the default transaction; `saves`
        // says whether it should.
        EXPECT_EQ(committed(QStringLiteral("SELECT PROJNAME FROM TBLPROJECT WHERE PROJIND=?"), {project}).toString() ==
                      renamed,
                  c.saves);

        // A second trigger must bring back the existing window rather than create another one.
        main.action(QLatin1String(c.command))->trigger();
        EXPECT_EQ(c.window(), window);
        // The batch report follows the purchased-stone window while it exists.
        EXPECT_EQ(bool(core::currentStoneBatch()), QLatin1String(c.command) == QLatin1String("acAddPStone"));
        window->close();
        QCoreApplication::processEvents();
        // Any deletion posted when the window closed runs here, so the reference is checked after
        // the window is freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(c.window(), nullptr);
        EXPECT_FALSE(core::currentStoneBatch());
        // The fixture is reset by hand so the next case starts with default settings, process
        // values and no window or connection; gtest runs TearDown once more at the end, on null
        // pointers.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace quarvo::workspace

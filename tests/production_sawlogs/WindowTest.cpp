#include "SawLogFixture.h"

#include "core/datamodule/events/UserMessages.h"
#include "platform/data/DbError.h"
#include "platform/dataui/TIB_Edit.h"
#include "production/common/DataReadout.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "production/sawlogs/SawLogTexts.h"
#include "production/sawlogs/TfrmBSawLogItems.h"
#include "production/sawlogs/TfrmSawLogItems.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace quarvo::production {
namespace {

// Where window pictures go when QUARVO_SHOTS names a folder.
void keepPicture(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUARVO_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The window resets the residual choice whenever the data module reports a change of the
// current block, which the submission's own reloads do. What is written is what the user
// chose when pressing "Submit": a part block, wire saw, tag kept.
TEST_F(SawLogTest, GangWindowWritesTheChoicesOfTheMomentSubmitWasPressed)
{
    fresh({"UPDATE TBLBLOCK SET RLENGTH=1000, RWIDTH=2000, RHEIGHT=1500 WHERE BLOCKIND=1"});
    TfrmSawLogItems window(desk->dm);
    const SawLogContext context = desk->context();
    window.hooks = context.main;
    window.today = [] { return QDate(2026, 12, 1); };
    window.resize(1000, 620);
    window.show();
    ASSERT_EQ(window.StaticText2->text(), QStringLiteral("0.300"));
    window.rgSawType->button(1)->click();
    window.rgBlockResidual->button(1)->click();
    EXPECT_TRUE(window.IB_EditRlength->isEnabled());
    EXPECT_FALSE(window.cbmTagReceived->isChecked());
    keepPicture(window, QStringLiteral("gang-window"));

    ui::ScriptedAsker asker({ui::mrYes, ui::mrYes});
    window.BitBtn1->click();
    EXPECT_EQ(window.lastOutcome, SubmitOutcome::Submitted);
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[1].text, sawlog::residualText(3.0));
    EXPECT_EQ(rows("SELECT PARTIALVOL, STAGATT FROM TBLBLOCK WHERE BLOCKIND=1"), QStringList{"2|N"});
    EXPECT_EQ(rows("SELECT TRANTYPE, COMMENT FROM TBLTRANSACTIONBLOCK"), QStringList{"4|Slabs created from Wire Saw"});
    // The reloads did reset the choice on the window.
    EXPECT_EQ(window.rgBlockResidual->checkedId(), 0);
}

// A reconnect closes the lists with the attachment they read from; the message the main window
// sends once it has reopened its own brings the window's lists back, lines and total included.
TEST_F(SawLogTest, GangWindowListsComeBackAfterAReconnect)
{
    fresh();
    TfrmSawLogItems window(desk->dm);
    window.show();
    data::LiveQuery& list = *window.vornGrid1->query();
    data::LiveQuery& lines = *window.vornGrid2->query();
    ASSERT_GT(list.rowCount(), 0);
    const int lineCount = lines.rowCount();
    const QString total = window.StaticText2->text();

    desk->dm.IB_Connection1.disconnect();
    desk->dm.IB_Connection1.connect();
    ASSERT_FALSE(list.isOpen());
    core::userMessages().send(core::MessageReceiver::GangSawLogEntry, core::UM_UPDATELOGITEMSTATE);
    EXPECT_TRUE(list.isOpen());
    EXPECT_GT(list.rowCount(), 0);
    EXPECT_EQ(lines.rowCount(), lineCount);
    EXPECT_EQ(window.StaticText2->text(), total);
}

// A log line stored with a size far beyond today's bounds (kept from an older release or written
// by another program) is listed with the block's other lines, whether the window opens on the
// block or the block is chosen in the list, without a box; the panel shows that block, and the
// size can be corrected in the grid and saved.
TEST_F(SawLogTest, GangWindowListsAndCorrectsALineWithAnOversizedSize)
{
    struct Case {
        const char* name;
        const char* barcode;  // the list is in barcode order: before B1234 the window opens on it
    };
    const Case cases[] = {{"window opened on the block", "A1235"}, {"block chosen in the list", "C1235"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh({QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
                              "HEIGHT, LOGACTIVE, PARTIALVOL, STAGATT) VALUES (2, '1235', '%1', 7, 3000, 3000, 1000, -1, "
                              "1, 'N')")
                   .arg(QLatin1String(c.barcode)),
               "INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK, GLEN, GWID, GHT) VALUES (3, 1, 2, 2000, 1000, 300)",
               "INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK, GLEN, GWID, GHT) "
               "VALUES (4, 2, 2, 99999999999, 3000, 1000)"});
        RecordedFailures failures;
        ui::ScriptedAsker asker;
        {
            TfrmSawLogItems window(desk->dm);
            window.show();
            data::LiveQuery& list = *window.vornGrid1->query();
            data::LiveQuery& lines = *window.vornGrid2->query();
            if (list.value(QStringLiteral("BLOCKIND")).toInt() != 2) {
                ASSERT_TRUE(list.locate({QStringLiteral("BLOCKIND")}, {2}));
            }
            window.FormActivate();
            EXPECT_EQ(window.IB_Text5->text(), QStringLiteral("1235"));
            ASSERT_TRUE(lines.isOpen());
            ASSERT_EQ(lines.rowCount(), 2);
            ASSERT_TRUE(lines.locate({QStringLiteral("GSREQIND")}, {4}));
            EXPECT_DOUBLE_EQ(lines.value(QStringLiteral("GLEN")).toDouble(), 99999999999.0);
            EXPECT_TRUE(lines.value(QStringLiteral("VOLUME")).isNull());

            lines.setTypedValue(QStringLiteral("GLEN"), 2000, QStringLiteral("Length"));
            lines.post();
            EXPECT_DOUBLE_EQ(lines.value(QStringLiteral("VOLUME")).toDouble(), 6.0);
            desk->dm.IB_Transaction1.commit();
        }
        EXPECT_EQ(committed(QStringLiteral("SELECT GLEN FROM TBLGSLIST WHERE GSREQIND = 4")).toDouble(), 2000.0);
        EXPECT_TRUE(failures.failures.isEmpty());
        EXPECT_TRUE(asker.shown().isEmpty()) << texts(asker).join(QLatin1Char('/')).toStdString();
    }
}

// The residual size boxes name themselves as the window captions them when they refuse a size.
TEST_F(SawLogTest, GangWindowResidualBoxesNameTheirCaptions)
{
    fresh();
    TfrmSawLogItems window(desk->dm);
    window.resize(1000, 620);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        dataui::TIB_Edit* box;
        const char* caption;
    } cases[] = {{window.IB_EditRlength, "Length"}, {window.IB_EditRWidth, "Width"}, {window.IB_EditRHeight, "Height"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(c.box->isEnabled());
        RecordedFailures failures;
        c.box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c.box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c.box, QStringLiteral("-5"));
        window.vornGrid2->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_FALSE(failures.failures.isEmpty());
        try {
            std::rethrow_exception(failures.failures.first());
        } catch (const data::DbError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("'-5' is out of range for %1: it must be more than 0 and at most 99999")
                                    .arg(QLatin1String(c.caption)));
        } catch (...) {
            ADD_FAILURE() << "not a refusal";
        }
        // Back to the stored value before the next box.
        c.box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c.box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.box, Qt::Key_Delete);
        window.vornGrid2->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
}

// A part block proposes the whole residual block with its tag back; ticking and unticking the
// tag moves the residual choice with it.
TEST_F(SawLogTest, GangWindowFollowsPartBlocksAndTheTagBox)
{
    fresh({"UPDATE TBLBLOCK SET PARTIALVOL=2, RLENGTH=1000, RWIDTH=2000, RHEIGHT=1500 WHERE BLOCKIND=1"});
    {
        // The window goes before fresh() replaces the data module it reads from.
        TfrmSawLogItems window(desk->dm);
        EXPECT_EQ(window.rgBlockResidual->checkedId(), 0);
        EXPECT_TRUE(window.cbmTagReceived->isChecked());
        EXPECT_FALSE(window.IB_EditRlength->isEnabled());
        EXPECT_EQ(window.IB_TextUVolume->text().toDouble(), 3.0);
    }

    fresh();
    TfrmSawLogItems plain(desk->dm);
    EXPECT_EQ(plain.IB_TextUVolume->text().toDouble(), 9.0);
    plain.cbmTagReceived->click();
    EXPECT_EQ(plain.rgBlockResidual->checkedId(), 0);
    EXPECT_FALSE(plain.IB_EditRlength->isEnabled());
    plain.cbmTagReceived->click();
    EXPECT_EQ(plain.rgBlockResidual->checkedId(), 1);
    EXPECT_TRUE(plain.IB_EditRlength->isEnabled());
}

// "Submit" of the bridge window is open only while the slab's highest transaction is 30 or
// below; the window submits with the saw chosen on it.
TEST_F(SawLogTest, BridgeWindowSubmitFollowsTheSlabsHistory)
{
    struct Case {
        const char* name;
        QStringList setup;
        bool enabled;
    } cases[] = {
        {"log opened", {"INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE) VALUES (50, 3)"}, true},
        {"part processed", {"INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE) VALUES (50, 4)"}, true},
        {"fully processed", {"INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE) VALUES (50, 5)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.setup);
        TfrmBSawLogItems window(desk->dm);
        EXPECT_EQ(window.BitBtn1->isEnabled(), c.enabled);
    }

    fresh();
    TfrmBSawLogItems window(desk->dm);
    window.hooks = desk->context().main;
    window.today = [] { return QDate(2026, 12, 1); };
    window.resize(900, 560);
    window.show();
    keepPicture(window, QStringLiteral("bridge-window"));
    ui::ScriptedAsker asker({ui::mrYes, ui::mrYes});
    window.BitBtn1->click();
    EXPECT_EQ(window.lastOutcome, SubmitOutcome::Refused);
    EXPECT_EQ(asker.shown().value(0).text, sawlog::kNoSawText);
    window.rgSawType->button(0)->click();
    window.BitBtn1->click();
    EXPECT_EQ(window.lastOutcome, SubmitOutcome::Submitted);
    EXPECT_EQ(rows("SELECT COMMENT FROM TBLTRANSACTIONSLAB"), QStringList{"Billets created from Bridge Saw"});
}

}  // namespace
}  // namespace quarvo::production

namespace quarvo::production {
namespace {

// "Toggle Log Active" acts on the list only while the list itself has the focus; in both
// windows entering the list leaves the focus there.
TEST_F(SawLogTest, ToggleLogActiveActsOnlyWhileTheListHasTheFocus)
{
    for (const bool bridge : {false, true}) {
        SCOPED_TRACE(bridge ? "bridge" : "gang");
        fresh();
        std::unique_ptr<SawLogItemsWindow> window;
        if (bridge)
            window = std::make_unique<TfrmBSawLogItems>(desk->dm);
        else
            window = std::make_unique<TfrmSawLogItems>(desk->dm);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        data::LiveQuery& list = bridge ? desk->dm.IB_QSlabSawLog : desk->dm.IB_QBlockSawLog;

        window->vornGrid2->setFocus();
        QTest::qWait(20);
        window->ToggleActive2Click();
        EXPECT_EQ(list.value(QStringLiteral("LOGACTIVE")).toInt(), -1);

        window->vornGrid1->setFocus();
        QTest::qWait(20);
        EXPECT_EQ(window->focusWidget(), window->vornGrid1);
        window->ToggleActive2Click();
        EXPECT_EQ(list.value(QStringLiteral("LOGACTIVE")).toInt(), 0);
    }
}

}  // namespace
}  // namespace quarvo::production

namespace quarvo::production {
namespace {

// A line keyed in the log grid is numbered after the block's slabs and lines; Enter stores it,
// reads the log again and shows the new total.
TEST_F(SawLogTest, EnterInTheLogGridStoresTheLineAndShowsTheTotal)
{
    fresh();
    TfrmSawLogItems window(desk->dm);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1000, 620);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    dataui::TvornGrid& grid = *window.vornGrid2;
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Insert);
    data::LiveQuery& lines = desk->dm.IB_QGSList;
    ASSERT_EQ(lines.state(), data::DatasetState::Insert);
    // The data module numbers it after the highest number in use: line 15 (the block's slabs end at 12).
    EXPECT_EQ(lines.value(QStringLiteral("GSNO")).toInt(), 16);
    lines.setValue(QStringLiteral("GLEN"), 1000);
    lines.setValue(QStringLiteral("GWID"), 500);
    lines.setValue(QStringLiteral("GHT"), 40);

    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(lines.state(), data::DatasetState::Browse);
    EXPECT_EQ(lines.value(QStringLiteral("GSNO")).toInt(), 16);
    EXPECT_EQ(window.StaticText2->text(), QStringLiteral("0.320"));
    desk->dm.IB_Transaction1.commit();
    EXPECT_EQ(rows("SELECT GSNO, GLEN, GWID, GHT FROM TBLGSLIST WHERE GLEN=1000"), QStringList{"16|1000|500|40"});
    keepPicture(window, QStringLiteral("gang-window-keyed"));
}

// Keying a new line as a user does: Down on the last row starts it, each cell is typed and
// Tab moves to the next one, where typing goes on; Enter in the open cell stores the line and
// the total follows.
TEST_F(SawLogTest, TabMovesCellToCellAndEnterStoresTheTypedLine)
{
    fresh();
    TfrmSawLogItems window(desk->dm);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1000, 620);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    dataui::TvornGrid& grid = *window.vornGrid2;
    data::LiveQuery& lines = desk->dm.IB_QGSList;
    ASSERT_EQ(lines.rowCount(), 2);
    const int length = grid.modelColumnOf(2);
    ASSERT_EQ(grid.liveModel()->columnName(length), QStringLiteral("GLEN"));
    // A click on the last line's length takes the focus into the grid on that cell.
    const QRect cell = grid.visualRect(grid.model()->index(1, length));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(grid.currentIndex().column(), length);
    ASSERT_TRUE(grid.hasFocus());

    QTest::keyClick(&grid, Qt::Key_Down);
    ASSERT_EQ(lines.state(), data::DatasetState::Insert);
    // Each key goes where the focus is at that moment, as the keyboard's do.
    const auto type = [](const char* text) {
        for (const char* c = text; *c; ++c) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, *c);
        }
    };
    const auto press = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    };
    type("2100");
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.liveModel()->columnName(grid.currentIndex().column()), QStringLiteral("GWID"));
    type("1000");
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.liveModel()->columnName(grid.currentIndex().column()), QStringLiteral("GHT"));
    type("250");
    press(Qt::Key_Return);

    EXPECT_EQ(lines.state(), data::DatasetState::Browse);
    EXPECT_EQ(window.StaticText2->text(), QStringLiteral("0.825"));
    EXPECT_TRUE(grid.hasFocus());
    // A cell given up with Escape leaves the focus in the grid too, and nothing changes.
    type("9");
    ASSERT_NE(QApplication::focusWidget(), &grid);
    press(Qt::Key_Escape);
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(lines.state(), data::DatasetState::Browse);
    desk->dm.IB_Transaction1.commit();
    EXPECT_EQ(rows("SELECT GLEN, GWID, GHT FROM TBLGSLIST WHERE GSREQIND >= 1000"), QStringList{"2100|1000|250"});
}

}  // namespace
}  // namespace quarvo::production

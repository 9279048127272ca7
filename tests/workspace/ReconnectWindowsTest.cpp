#include "MainFixture.h"

#include "production/intake/TfrmAddNewStone.h"
#include "production/movement/TfrmGMBlockLogItems.h"
#include "production/requests/TfrmSawRequest.h"
#include "production/sawlogs/TfrmSawLogItems.h"
#include "production/sketches/TfrmSketch1.h"

#include <QAction>
#include <QImage>
#include <QMimeData>

namespace quarvo::workspace {
namespace {

class ReconnectWindowsTest : public MainFixture {
protected:
    // The connection made anew under the open windows, as a passed connection test does.
    void reconnect()
    {
        store_->IB_Connection1.disconnect();
        store_->IB_Connection1.connect();
        QTest::qWait(50);
    }

    void openBy(const char* command)
    {
        window_->action(QLatin1String(command))->setEnabled(true);
        window_->action(QLatin1String(command))->trigger();
    }
};

// A window opened before the connection was made anew goes on working on the new one: its lists
// are read again, each back on the row it was on, and its commands store what they make.
TEST_F(ReconnectWindowsTest, AWindowOpenBeforeAReconnectWorksOnTheNewConnection)
{
    struct Case {
        const char* name;
        int area;
        std::function<void(TMain&)> open;
        std::function<data::LiveQuery&(core::TdmLocalStore&)> list;  // put on its second row
        std::function<void(TMain&, core::TdmLocalStore&)> use;       // the window's command
        QString stored;                                               // what the command adds to
    };
    const Case cases[] = {
        {"Add Purchased Stone", 0, [this](TMain&) { openBy("acAddPStone"); },
         [](core::TdmLocalStore&) -> data::LiveQuery& { return production::frmAddNewStone->data.IB_QAddPStone; },
         [](TMain&, core::TdmLocalStore&) { production::frmAddNewStone->BitBtn4Click(); },  // New Batch
         QStringLiteral("SELECT COUNT(*) FROM TBLADDPSREFDOC")},
        {"Block Movement Picking Slips", 0, [this](TMain&) { openBy("acBlockMovement"); },
         [](core::TdmLocalStore& s) -> data::LiveQuery& { return s.IB_QBlockPSRHead; },
         [](TMain& main, core::TdmLocalStore&) {
             production::frmGMBlockLogItems->NewPickingSlip1Click();
             main.BtnSaveAsClick();
         },
         QStringLiteral("SELECT COUNT(*) FROM TBLBLOCKPSRHEAD")},
        {"Gang/Wire Saw Request", 5, [this](TMain&) { openBy("acGangWireRequest"); },
         [](core::TdmLocalStore& s) -> data::LiveQuery& { return s.IB_QGSRequest; },
         [](TMain& main, core::TdmLocalStore& s) {
             s.IB_QGSRequestItems.setValue(QStringLiteral("ISSTO"), QStringLiteral("Yard after reconnect"));
             main.BtnSaveAsClick();
         },
         QStringLiteral("SELECT COUNT(*) FROM TBLGSREQITEM WHERE ISSTO = 'Yard after reconnect'")},
        {"Enter Gang/Wire Log Items", 0, [this](TMain&) { openBy("acGangWireSawItems"); },
         [](core::TdmLocalStore& s) -> data::LiveQuery& {
             // The log lines of block 21 (three in the demo data).
             EXPECT_TRUE(s.IB_QBlockSawLog.locate({QStringLiteral("BLOCKIND")}, {21}));
             return s.IB_QGSList;
         },
         [](TMain& main, core::TdmLocalStore& s) {
             s.IB_QGSList.setValue(QStringLiteral("GLEN"), 1717);
             main.BtnSaveAsClick();
         },
         QStringLiteral("SELECT COUNT(*) FROM TBLGSLIST WHERE GLEN = 1717")},
        {"Sketch 1", 5, [this](TMain& main) { production::openSketch(*store_, &main, 1); },
         [](core::TdmLocalStore& s) -> data::LiveQuery& { return s.IB_QJScheduleItems; },
         [](TMain& main, core::TdmLocalStore&) {
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::red);
             QMimeData clipboard;
             clipboard.setImageData(picture);
             EXPECT_TRUE(production::frmSketch1->pasteFromClipboard(&clipboard));
             main.BtnSaveAsClick();
         },
         QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM WHERE SKETCH1 IS NOT NULL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {
            TMain& main = shown(c.area);
            ui::ScriptedAsker asker;
            c.open(main);
            data::LiveQuery& list = c.list(*store_);
            ASSERT_TRUE(list.isOpen());
            ASSERT_GT(list.rowCount(), 1);
            list.moveTo(1);
            const QString row = list.bookmark();
            const int before = committed(c.stored).toInt();

            reconnect();
            ASSERT_TRUE(list.isOpen());
            EXPECT_EQ(list.bookmark(), row);
            c.use(main, *store_);
            EXPECT_EQ(committed(c.stored).toInt(), before + 1);
            for (const ui::Box& box : asker.shown())
                ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
        }();
        TearDown();
        SetUp();
    }
}

// What was typed in such a window and not saved when the connection went is stored on the new
// one. When the window's list cannot be read again, the edit is named with the window and the
// values typed, and the window, which cannot be used as it is, closes.
TEST_F(ReconnectWindowsTest, EditsTypedInSuchAWindowAreStoredOrNamedAndTheWindowCloses)
{
    const QString storedNow = QStringLiteral("SELECT COMMENTS FROM TBLADDPSTONE WHERE BARCODENO = '005103'");
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "readable" : "not readable");
        const QString typed = readable ? QStringLiteral("Typed before a reconnect") : QStringLiteral("Typed before another");
        [&] {
            shown(0);
            ui::ScriptedAsker asker;
            openBy("acAddPStone");
            data::LiveQuery& stones = production::frmAddNewStone->data.IB_QAddPStone;
            ASSERT_TRUE(stones.locate({QStringLiteral("BARCODENO")}, {QStringLiteral("005103")}));
            const QString before = committed(storedNow).toString();
            stones.setValue(QStringLiteral("COMMENTS"), typed);
            stones.post();

            store_->IB_Connection1.disconnect();
            if (!readable)  // the list now reads what the new attachment does not have
                stones.setSql(QString(stones.sql()).replace(QStringLiteral("FROM TBLADDPSTONE"), QStringLiteral("FROM NO_SUCH_TABLE")));
            store_->IB_Connection1.connect();
            QTest::qWait(50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();  // a failure told later would come now

            if (readable) {
                EXPECT_EQ(committed(storedNow).toString(), typed);
                EXPECT_NE(production::frmAddNewStone, nullptr);
                for (const ui::Box& box : asker.shown())
                    ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
                return;
            }
            EXPECT_EQ(committed(storedNow).toString(), before);
            EXPECT_EQ(production::frmAddNewStone, nullptr);
            // The failure is told once, then the edit it leaves unsaved.
            ASSERT_EQ(asker.shown().size(), 2);
            EXPECT_TRUE(asker.shown().first().text.contains(QStringLiteral("NO_SUCH_TABLE")));
            EXPECT_EQ(asker.shown().last().caption, QStringLiteral("Edits Not Saved"));
            EXPECT_TRUE(asker.shown().last().text.contains(QStringLiteral("Add Purchased Stone: Comments \"%1\"").arg(typed)))
                << asker.shown().last().text.toStdString();
        }();
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace quarvo::workspace

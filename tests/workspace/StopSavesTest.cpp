// The program asked to end from outside (SIGTERM, SIGINT, SIGHUP) while a box of the block
// details holds text its row refuses still stores every edit that can be stored: another block's
// posted edit and the valid values of the same row. The refused text is named in a note that
// the next start tells once.
#include "MainFixture.h"

#include "core/mainwindow/IMainWindow.h"
#include "core/startup/StopNote.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/TIB_Edit.h"
#include "support/StopChild.h"

#include <QApplication>
#include <QMessageBox>

#include <signal.h>

namespace quarvo::workspace {
namespace {

const char kDatabase[] = "QUARVO_STOP_SAVES_DB";
const char kRefused[] = "QUARVO_STOP_SAVES_REFUSED";  // none, up (its box still up) or answered

// The Row typed for the 12th block (posted by the move to the next block), the Row and the
// refused length typed for the 13th.
constexpr int kPostedRow = 62;
constexpr int kSameRow = 63;
const QString kRefusedLength = QStringLiteral("12,5");

class StopSaves : public MainFixture {
protected:
    QString databasePath() const override
    {
        return test::inStopChild() ? qEnvironmentVariable(kDatabase) : MainFixture::databasePath();
    }

    // The child's part: the edits as the user makes them, then the event loop until the signal,
    // then what the program does after it.
    void runChild()
    {
        const QString refused = qEnvironmentVariable(kRefused);
        // The program's data folder, where the note goes, is the folder shared with the parent.
        qputenv("XDG_DATA_HOME", test::stopChildFolder().toLocal8Bit());
        TMain& main = shown(0);
        data::LiveQuery& blocks = store_->IB_QBlocks;
        blocks.moveTo(11);
        const QString twelfth = blocks.value(QStringLiteral("BLOCKNO")).toString();
        blocks.setValue(QStringLiteral("LOCROW"), kPostedRow);
        blocks.moveTo(12);
        const QString thirteenth = blocks.value(QStringLiteral("BLOCKNO")).toString();
        dataui::TIB_Edit* row = areaBox(main, 0, "LOCROW");
        dataui::TIB_Edit* length = areaBox(main, 0, "OLENGTH");
        if (!row || !length)
            return;
        typeInto(row, QString::number(kSameRow));
        std::optional<ui::ScriptedAsker> answering;
        if (refused == QLatin1String("answered"))
            answering.emplace();
        if (refused != QLatin1String("none")) {
            typeInto(length, kRefusedLength);
            QTest::keyClick(length, Qt::Key_Tab);  // refused, told once the focus has moved
        }
        const int signal = test::runUntilStopSignal([&] {
            if (refused == QLatin1String("up"))
                return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
            if (refused == QLatin1String("answered"))
                return answering->shown().size() == 1 && length->hasFocus();
            return true;
        });
        core::IMainWindow& window = main;
        window.saveBeforeStop();
        TearDown();
        test::writeForParent(QStringLiteral("result"),
                             QStringLiteral("%1 %2 %3").arg(signal).arg(twelfth, thirteenth).toUtf8());
    }
};

// Run by the test below in a process of its own.
TEST_F(StopSaves, ChildPart)
{
    if (!test::inStopChild())
        return;
    runChild();
    ::_exit(0);
}

TEST_F(StopSaves, AStopStoresWhatPostsAndTheNextStartNamesTheRefusedTextOnce)
{
    struct Refused {
        const char* state;
        bool named;
    };
    const Refused states[] = {{"none", false}, {"up", true}, {"answered", true}};
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const Refused& r : states) {
            SCOPED_TRACE(testing::Message() << "signal " << signal << ", refused text: " << r.state);
            test::TempDatabase db(true);
            test::StopChild child(QStringLiteral("StopSaves.ChildPart"),
                                  {{QString::fromLatin1(kDatabase), db.path()},
                                   {QString::fromLatin1(kRefused), QString::fromLatin1(r.state)}});
            ASSERT_TRUE(child.started());
            ASSERT_TRUE(child.waitReady());
            child.signal(signal);
            ASSERT_TRUE(child.waitFinished(60000));
            EXPECT_EQ(child.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(child.process().exitCode(), 0);
            const QStringList result = QString::fromUtf8(child.read(QStringLiteral("result"))).split(QLatin1Char(' '));
            ASSERT_EQ(result.size(), 3);
            EXPECT_EQ(result[0], QString::number(signal));
            const QString& twelfth = result[1];
            const QString& thirteenth = result[2];

            // Stored: the other block's posted Row, and the valid Row of the refused text's own block.
            const auto stored = [&db](const QString& column, const QString& block) {
                auto con = db.connect();
                data::Transaction read(*con);
                const QVariant v = data::selectValue(
                    read, QStringLiteral("SELECT %1 FROM TBLBLOCK WHERE BLOCKNO = ?").arg(column), {block});
                read.commit();
                return v;
            };
            EXPECT_EQ(stored(QStringLiteral("LOCROW"), twelfth).toInt(), kPostedRow);
            EXPECT_EQ(stored(QStringLiteral("LOCROW"), thirteenth).toInt(), kSameRow);
            EXPECT_GT(stored(QStringLiteral("OLENGTH"), thirteenth).toDouble(), 100.0) << "no part of 12,5 stored";

            // Named: the refused text, where it was typed, in the note the next start tells once.
            data::Connection same;
            same.setParam(QStringLiteral("PATH"), db.path());
            same.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
            const QString note = core::stopNoteFile(child.folder() + QStringLiteral("/vorn"), same);
            const QString expected =
                r.named ? QStringLiteral("Inventory, blocks, row 13 (No %1): Overall Dimensions \"12,5\" "
                                         "('12,5' is not a valid floating point value for Overall Dimensions)")
                              .arg(thirteenth)
                        : QString();
            EXPECT_EQ(core::readStopNote(note).join(QLatin1Char('\n')).toStdString(), expected.toStdString());
            ui::ScriptedAsker nextStart;
            core::tellStopNote(note);
            core::tellStopNote(note);
            ASSERT_EQ(nextStart.shown().size(), r.named ? 1 : 0);
            if (r.named) {
                EXPECT_EQ(nextStart.shown()[0].caption, core::kStopNoteCaption);
                EXPECT_EQ(nextStart.shown()[0].text.toStdString(),
                          (QStringLiteral("Edits not saved when the program was stopped:\n\n") + expected).toStdString());
            }
            EXPECT_FALSE(QFile::exists(note));
        }
    }
}

}  // namespace
}  // namespace quarvo::workspace

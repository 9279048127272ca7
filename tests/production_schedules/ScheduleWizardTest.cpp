#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/dataui/DateBox.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/ui/Asker.h"
#include "production/schedules/ScheduleWizard.h"
#include "production/schedules/TdlgSchedWiz.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace quarvo::production {
namespace {

// The demo database with the data module attached, the current project, work order and
// estimate chosen, and a spare estimate 3 of project 3 with three costed items.
class ScheduleWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        run({"INSERT INTO TBLESTIMATE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, JSSTATUS, LINKTOSTOCKCODE, JSSTONECOST) "
             "VALUES (3, 3, 'ES-202', 'Porch columns', 'N', 4, 'Y')",
             "INSERT INTO TBLESTITEM (LINKTOJS, LINKTOWO, LINKTOITEM, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
             "WIDTH, HEIGHT, COMMENT, ITEMCOST, CALPROCCOST, STONECOST, CALSTONECOST) VALUES "
             "(3, 6, 0, 4, 7, 'C7', 2, 1450.5, 300, 150, 'Column drum', 410.25, 0, 123.45, 0)",
             "INSERT INTO TBLESTITEM (LINKTOJS, LINKTOWO, LINKTOITEM, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
             "WIDTH, HEIGHT, COMMENT, ITEMCOST, CALPROCCOST, STONECOST, CALSTONECOST) VALUES "
             "(3, 6, 0, 1, 9, 'B9', 1, 900, 900, 200, NULL, 0, 0, 0.5, 0)",
             "INSERT INTO TBLESTITEM (LINKTOJS, LINKTOWO, LINKTOITEM, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
             "WIDTH, HEIGHT, COMMENT, ITEMCOST, CALPROCCOST, STONECOST, CALSTONECOST) VALUES "
             "(3, 5, 0, 3, 12, 'P12', 4, 600, 600, 120, 'Plinth', 77, 0, 0, 0)",
             "INSERT INTO TBLESTIMATE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, JSSTATUS, LINKTOSTOCKCODE, JSSTONECOST) "
             "VALUES (4, 3, 'ES-203', 'Nothing yet', 'N', 2, 'N')"});
        dm.IB_Connection1.setParam(QStringLiteral("PATH"), db.path());
        dm.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        dm.IB_Connection1.connect();
        for (data::LiveQuery* q : {&dm.IB_QProject, &dm.IB_QWorkOrders, &dm.IB_QEstimates, &dm.IB_QEstimateItems,
                                   &dm.IB_QStockCodesLookup2, &dm.IB_QJSchedule})
            q->open();
        ASSERT_TRUE(dm.IB_QProject.locate({QStringLiteral("PROJIND")}, {3}));
        ASSERT_TRUE(dm.IB_QWorkOrders.locate({QStringLiteral("WOIND")}, {6}));
    }

    void run(std::initializer_list<const char*> statements)
    {
        auto c = db.connect();
        data::Transaction t(*c);
        for (const char* sql : statements)
            data::execute(t, QString::fromLatin1(sql));
        t.commit();
    }

    // What another connection sees.
    QVariant committed(const QString& sql, const QVariantList& params = {})
    {
        auto c = db.connect();
        data::Transaction t(*c);
        return data::selectValue(t, sql, params);
    }

    void chooseEstimate(int jobind) { ASSERT_TRUE(dm.IB_QEstimates.locate({QStringLiteral("JOBIND")}, {jobind})); }

    NewSchedule settings(bool conversion)
    {
        NewSchedule s;
        s.estimateConversion = conversion;
        s.title = QStringLiteral("Porch columns");
        s.stoneCostIncluded = true;
        s.programStone = true;
        s.plannedStart = QDateTime(QDate(2027, 3, 1), QTime(9, 30));
        s.plannedCompletion = QDateTime(QDate(2027, 6, 30), QTime(17, 0));
        return s;
    }

    int newScheduleId() { return committed(QStringLiteral("SELECT MAX(JOBIND) FROM TBLJOBSCHEDULE")).toInt(); }

    test::TempDatabase db{true};
    core::TdmLocalStore dm;
};

TEST_F(ScheduleWizardTest, ConversionCopiesEveryItemAndMarksTheEstimateOnlyOnceSaved)
{
    chooseEstimate(3);
    const int schedulesBefore = committed(QStringLiteral("SELECT COUNT(*) FROM TBLJOBSCHEDULE")).toInt();
    CompleteWizard(dm, &dm.IB_QStockCodesLookup2, settings(true));

    // Nothing is permanent before "Save Edits".
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLJOBSCHEDULE")).toInt(), schedulesBefore);
    data::LiveQuery& items = dm.IB_QJScheduleItems;
    ASSERT_EQ(items.rowCount(), 3);
    // The new schedule's totals count its items at once: the sums of the rows shown.
    double cost = 0, volume = 0;
    for (int row = 0; row < items.rowCount(); ++row) {
        cost += items.value(row, items.columnIndex(QStringLiteral("TOTALCOST"))).toDouble();
        volume += items.value(row, items.columnIndex(QStringLiteral("VOLUME"))).toDouble();
    }
    EXPECT_EQ(dm.inCountSchedItems, 3);
    EXPECT_NEAR(volume, 0.131 + 0.162 + 0.173, 1e-9);
    EXPECT_GT(cost, 0);
    EXPECT_NEAR(dm.fnTotalSchedVolume, volume, 1e-9);
    EXPECT_NEAR(dm.fnTotalSchedule, cost, 1e-6);
    dm.IB_Transaction1.commit();

    const int job = newScheduleId();
    auto c = db.connect();
    data::Transaction t(*c);
    const auto row = [&](const QString& sql) { return data::selectRow(t, sql, {job}); };
    const QVariantList schedule =
        row(QStringLiteral("SELECT LINKTOPROJ, LINKTOBSAWWO, JSTITLE, JSVERNO, LINKTOSTOCKCODE, LINKTOSTONEDESC, "
                           "JSSTONECOST, JSSCHEDDATE, JSSCHEDCOMPDATE, JSPROG, JSSTATUS FROM TBLJOBSCHEDULE WHERE JOBIND=?"));
    ASSERT_EQ(schedule.size(), 11);
    EXPECT_EQ(schedule[0].toInt(), 3);
    EXPECT_EQ(schedule[1].toInt(), 6);
    EXPECT_EQ(schedule[2].toString(), QStringLiteral("Porch columns"));
    EXPECT_EQ(schedule[3].toString(), QStringLiteral("A"));
    EXPECT_EQ(schedule[4].toInt(), 4);  // the estimate's stock code, through the linked lookup
    EXPECT_EQ(schedule[5].toInt(), 6);  // its stone description
    EXPECT_EQ(schedule[6].toString(), QStringLiteral("Y"));
    EXPECT_EQ(schedule[7].toDate(), QDate(2027, 3, 1));
    EXPECT_EQ(schedule[8].toDate(), QDate(2027, 6, 30));
    // The new schedule is stored open, with the program stone ticked.
    EXPECT_EQ(schedule[9].toString(), QStringLiteral("Y"));
    EXPECT_EQ(schedule[10].toString(), QStringLiteral("N"));

    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM WHERE LINKTOJS=?"), {job}).toInt(), 3);
    const struct {
        int itemNo;
        const char* id;
        int product;
        double length;
        int count;
        double labour;
        double material;
    } expected[] = {{7, "C7", 4, 1450.5, 2, 410.25, 123.45}, {9, "B9", 1, 900, 1, 0, 0.5}, {12, "P12", 3, 600, 4, 77, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].id);
        const QVariantList item = data::selectRow(
            t,
            QStringLiteral("SELECT ITEMNO, ITEMID, LINKTOPROD, LINKTOWO, \"LENGTH\", WIDTH, HEIGHT, NOOFITEMS, COMMENT, "
                           "ITEMCOST, STONECOST, JSITEMCOMP, JSGOUT, PROGRAM FROM TBLJSITEM WHERE LINKTOJS=? AND ITEMNO=?"),
            {job, expected[i].itemNo});
        ASSERT_EQ(item.size(), 14);
        EXPECT_EQ(item[0].toInt(), expected[i].itemNo);  // the estimate's numbers, not fresh ones
        EXPECT_EQ(item[1].toString(), QString::fromLatin1(expected[i].id));
        EXPECT_EQ(item[2].toInt(), expected[i].product);
        EXPECT_EQ(item[3].toInt(), 6);  // the current work order, not the estimate item's
        EXPECT_DOUBLE_EQ(item[4].toDouble(), expected[i].length);
        EXPECT_EQ(item[7].toInt(), expected[i].count);
        EXPECT_DOUBLE_EQ(item[9].toDouble(), expected[i].labour);
        EXPECT_DOUBLE_EQ(item[10].toDouble(), expected[i].material);  // cents kept
        for (int flag : {11, 12, 13})
            EXPECT_EQ(item[flag].toString(), QStringLiteral("N"));
    }
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT COMMENT FROM TBLJSITEM WHERE LINKTOJS=? AND ITEMNO=7"), {job})
                  .toString(),
              QStringLiteral("Column drum"));
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT JSSTATUS FROM TBLESTIMATE WHERE JOBIND=3")).toString(),
              QStringLiteral("Y"));
}

TEST_F(ScheduleWizardTest, EmptyEstimateAndNewScheduleWriteNoItems)
{
    // Converting an estimate without items: the schedule, and the estimate marked.
    chooseEstimate(4);
    CompleteWizard(dm, &dm.IB_QStockCodesLookup2, settings(true));
    dm.IB_Transaction1.commit();
    int job = newScheduleId();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM WHERE LINKTOJS=?"), {job}).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT LINKTOSTOCKCODE FROM TBLJOBSCHEDULE WHERE JOBIND=?"), {job}).toInt(), 2);
    EXPECT_EQ(committed(QStringLiteral("SELECT JSSTATUS FROM TBLESTIMATE WHERE JOBIND=4")).toString(),
              QStringLiteral("Y"));

    // A new schedule: the stone type is the row chosen in the unlinked list; the current
    // estimate stays as it was.
    chooseEstimate(3);
    dm.IB_QStockCodeLookupNew.open();
    ASSERT_TRUE(dm.IB_QStockCodeLookupNew.locate({QStringLiteral("STOCKCODEIND")}, {5}));
    NewSchedule fresh = settings(false);
    fresh.title.clear();
    fresh.stoneCostIncluded = false;
    fresh.programStone = false;
    CompleteWizard(dm, &dm.IB_QStockCodeLookupNew, fresh);
    dm.IB_Transaction1.commit();
    job = newScheduleId();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM WHERE LINKTOJS=?"), {job}).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("SELECT LINKTOSTOCKCODE FROM TBLJOBSCHEDULE WHERE JOBIND=?"), {job}).toInt(), 5);
    EXPECT_EQ(committed(QStringLiteral("SELECT JSSTONECOST || JSPROG FROM TBLJOBSCHEDULE WHERE JOBIND=?"), {job})
                  .toString(),
              QStringLiteral("NN"));
    EXPECT_EQ(committed(QStringLiteral("SELECT COALESCE(JSTITLE, '') FROM TBLJOBSCHEDULE WHERE JOBIND=?"), {job})
                  .toString(),
              QString());
    EXPECT_EQ(committed(QStringLiteral("SELECT JSSTATUS FROM TBLESTIMATE WHERE JOBIND=3")).toString(),
              QStringLiteral("N"));
}

// The database refuses schedule items numbered 10 or more.
class RefusingScheduleWizardTest : public ScheduleWizardTest {
protected:
    void SetUp() override
    {
        run({"ALTER TABLE TBLJSITEM ADD CONSTRAINT CK_TEST_ITEMNO CHECK (ITEMNO < 10)"});
        ScheduleWizardTest::SetUp();
    }
};

TEST_F(RefusingScheduleWizardTest, AFailedItemTakesBackTheWholeConversion)
{
    // Estimate 3's third item (number 12) is refused after two were written.
    chooseEstimate(3);
    const int schedulesBefore = committed(QStringLiteral("SELECT COUNT(*) FROM TBLJOBSCHEDULE")).toInt();
    const int itemsBefore = committed(QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM")).toInt();

    EXPECT_THROW(CompleteWizard(dm, &dm.IB_QStockCodesLookup2, settings(true)), data::DbError);
    // "Save Edits" now keeps nothing of the wizard's work.
    dm.IB_Transaction1.commit();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLJOBSCHEDULE")).toInt(), schedulesBefore);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM")).toInt(), itemsBefore);
    EXPECT_EQ(committed(QStringLiteral("SELECT JSSTATUS FROM TBLESTIMATE WHERE JOBIND=3")).toString(),
              QStringLiteral("N"));
}

struct PresetCase {
    int estimate;
    int project;
    bool costIncluded;   // from the project's PROJPROG
    bool programStone;   // from the estimate's JSSTONECOST
    bool finishEnabled;  // the estimate is not yet converted
};

TEST_F(ScheduleWizardTest, ConversionPresetsTakeTheCrossedFlagsAndBlockAConvertedEstimate)
{
    const PresetCase cases[] = {
        {3, 3, true, true, true},    // project 3 uses program stone; estimate 3 includes material cost
        {4, 2, false, false, true},  // project 2 does not; estimate 4 does not
        {2, 1, true, false, false},  // estimate 2 is converted already
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.estimate);
        chooseEstimate(c.estimate);
        ASSERT_TRUE(dm.IB_QProject.locate({QStringLiteral("PROJIND")}, {c.project}));
        TdlgSchedWiz wizard(dm);
        EXPECT_EQ(dlgSchedWiz, &wizard);
        wizard.presetEstimateConversion();
        EXPECT_TRUE(wizard.fbEstConversion);
        EXPECT_EQ(wizard.cbCostIncluded->isChecked(), c.costIncluded);
        EXPECT_EQ(wizard.cbProgramStone->isChecked(), c.programStone);
        EXPECT_EQ(wizard.OKBtn->isEnabled(), c.finishEnabled);
        EXPECT_EQ(wizard.BitBtn4->isEnabled(), c.finishEnabled);
        EXPECT_EQ(wizard.HelpBtn->isEnabled(), !c.finishEnabled);
        // Why OK and Finish wait is said in the strip under the pages.
        EXPECT_EQ(wizard.stConversionTExt->text(),
                  c.finishEnabled ? QStringLiteral("Converting Estimate")
                                  : QStringLiteral("This estimate is converted to a schedule already: it cannot be "
                                                   "converted again."));
        EXPECT_EQ(wizard.SchedTitleEdit->text(), dm.IB_QEstimates.value(QStringLiteral("JSTITLE")).toString());
        EXPECT_EQ(wizard.IB_LookupCombo3->query(), &dm.IB_QStockCodesLookup2);
    }
    EXPECT_EQ(dlgSchedWiz, nullptr);
}

TEST_F(ScheduleWizardTest, PageButtonsResetTheStoneCostBoxFromTheProjectButTabsDoNot)
{
    TdlgSchedWiz wizard(dm);
    wizard.presetNewSchedule();
    EXPECT_EQ(wizard.stConversionTExt->text(), QStringLiteral("Creating New Schedule"));
    EXPECT_EQ(wizard.IB_LookupCombo3->query(), &dm.IB_QStockCodeLookupNew);
    EXPECT_EQ(wizard.SchedWizardTabs->currentWidget(), wizard.ProjSettings);

    // Project 3 uses program stone: "Next" ticks the box over a choice made before.
    wizard.cbCostIncluded->setChecked(false);
    wizard.BitBtn1->click();
    EXPECT_EQ(wizard.SchedWizardTabs->currentWidget(), wizard.SchedSettings);
    EXPECT_TRUE(wizard.cbCostIncluded->isChecked());

    // Through the tabs nothing is reset.
    wizard.cbCostIncluded->setChecked(false);
    wizard.SchedWizardTabs->setCurrentWidget(wizard.CompletionTab);
    wizard.SchedWizardTabs->setCurrentWidget(wizard.SchedSettings);
    EXPECT_FALSE(wizard.cbCostIncluded->isChecked());

    // "<< Previous" on page 3 follows the project again: project 2 clears the box.
    ASSERT_TRUE(dm.IB_QProject.locate({QStringLiteral("PROJIND")}, {2}));
    wizard.cbCostIncluded->setChecked(true);
    wizard.BitBtn2->click();
    EXPECT_EQ(wizard.SchedWizardTabs->currentWidget(), wizard.CompletionTab);
    wizard.BitBtn5->click();
    EXPECT_EQ(wizard.SchedWizardTabs->currentWidget(), wizard.SchedSettings);
    EXPECT_FALSE(wizard.cbCostIncluded->isChecked());
    wizard.BitBtn3->click();
    EXPECT_EQ(wizard.SchedWizardTabs->currentWidget(), wizard.ProjSettings);
}

// The planned dates are typed and checked as every date box of the program, as they are typed:
// while a date cannot be taken (a day the month does not have, a date not typed whole, an empty
// box, a completion before the start) OK and Finish wait, and a label beside that date's box
// says why, with no box over the wizard; corrected dates are stored as typed.
TEST_F(ScheduleWizardTest, PlannedDatesThatCannotBeTakenAreSaidBesideTheirBoxAndHoldOKAndFinish)
{
    ui::ScriptedAsker asker;
    TdlgSchedWiz wizard(dm);
    wizard.presetNewSchedule();
    wizard.SchedTitleEdit->setText(QStringLiteral("Wizard dates"));
    wizard.show();
    const auto type = [](dataui::DateBox* box, const QString& keys) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        box->setCursorPosition(0);
        QTest::keyClicks(box, keys);
    };
    const QString waits = QStringLiteral(" OK and Finish wait until it is corrected.");
    struct Case {
        const char* start;
        const char* completion;
        QString startSays;
        QString completionSays;
    };
    const Case cases[] = {
        {"31022027", "30062027", "31.02.2027 is not a date that exists." + waits, {}},
        {"1.1.27", "30062027", "\"1.1.27\" is not a whole date: type the planned start date as dd.mm.yyyy." + waits, {}},
        {"01032027", "29022027", {}, "29.02.2027 is not a date that exists." + waits},
        {"01032027", "", {}, "No planned completion date is typed: type one as dd.mm.yyyy." + waits},
        {"01032027", "28022027", {},
         "The planned completion, 28.02.2027, comes before the planned start, 01.03.2027." + waits},
        {"31022027", "28022027", "31.02.2027 is not a date that exists." + waits, {}},
        // Dates that can be taken complete the wizard: the last case.
        {"01032027", "01032027", {}, {}},
    };
    const int rows = dm.IB_QJSchedule.rowCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.completion);
        type(wizard.DatePick1, QString::fromLatin1(c.start));
        type(wizard.DatePick2, QString::fromLatin1(c.completion));
        const bool ready = c.startSays.isEmpty() && c.completionSays.isEmpty();
        EXPECT_EQ(wizard.OKBtn->isEnabled(), ready);
        EXPECT_EQ(wizard.BitBtn4->isEnabled(), ready);
        EXPECT_EQ(wizard.startFault->text(), c.startSays);
        EXPECT_EQ(wizard.startFault->isVisibleTo(wizard.SchedSettings), !c.startSays.isEmpty());
        EXPECT_EQ(wizard.completionFault->text(), c.completionSays);
        EXPECT_EQ(wizard.completionFault->isVisibleTo(wizard.CompletionTab), !c.completionSays.isEmpty());
        // Each label stands on its date's own page.
        EXPECT_TRUE(wizard.SchedSettings->isAncestorOf(wizard.startFault));
        EXPECT_TRUE(wizard.CompletionTab->isAncestorOf(wizard.completionFault));
        wizard.OKBtn->click();
        wizard.BitBtn4->click();
        if (!ready) {
            EXPECT_TRUE(wizard.isVisible()) << "the wizard stays open";
            EXPECT_EQ(dm.IB_QJSchedule.rowCount(), rows) << "nothing written";
        }
        EXPECT_TRUE(asker.shown().isEmpty()) << asker.shown().value(0).text.toStdString();
        if (ready)
            break;  // the schedule is written: the wizard has closed
    }
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(dm.IB_QJSchedule.value(QStringLiteral("JSTITLE")).toString(), QStringLiteral("Wizard dates"));
    EXPECT_EQ(dm.IB_QJSchedule.value(QStringLiteral("JSSCHEDDATE")).toDate(), QDate(2027, 3, 1));
    EXPECT_EQ(dm.IB_QJSchedule.value(QStringLiteral("JSSCHEDCOMPDATE")).toDate(), QDate(2027, 3, 1));
}

// A date that cannot be taken reaching "OK" by another way (the command itself) is still refused
// with nothing written, the wizard showing that date's page with the text as typed.
TEST_F(ScheduleWizardTest, CompletingWithADateThatCannotBeTakenWritesNothing)
{
    ui::ScriptedAsker asker;
    TdlgSchedWiz wizard(dm);
    wizard.presetNewSchedule();
    wizard.show();
    wizard.DatePick1->setText(QStringLiteral("31.02.2027"));
    wizard.SchedWizardTabs->setCurrentWidget(wizard.ProjSettings);
    const int rows = dm.IB_QJSchedule.rowCount();
    EXPECT_THROW(wizard.CompleteWizard(), data::DbError);
    EXPECT_EQ(wizard.SchedWizardTabs->currentWidget(), wizard.SchedSettings);
    EXPECT_EQ(wizard.DatePick1->text(), QStringLiteral("31.02.2027"));
    EXPECT_EQ(dm.IB_QJSchedule.rowCount(), rows);
}

}  // namespace
}  // namespace quarvo::production

/*
 * These tests exercise TdmLocalStore's filter methods over a PlanningStore seeded with pairs of
 * active and inactive rows. The globals FilterActive, PSFilterActive, FilterStatus and
 * FilterProject decide what SetActiveFilter and SetPSActiveFilter apply to the queries. A query
 * reflects a new setting only after the filter method is called again and the query is reopened or
 * refetched. A FilterSettings member saves the globals when each test starts and restores them
 * when it ends. The last test checks that closing a query writes its current row's bookmark into a
 * settings string.
 */
#include "PlanningStore.h"

#include "core/settings/Settings.h"

#include <gtest/gtest.h>

using namespace quarvo;
using core::TdmLocalStore;

namespace {

// Restores the filter settings that a test changes.
struct FilterSettings {
    // The values are captured when the fixture is built, so whatever a test sets is undone when
    // the destructor runs.
    bool active = core::FilterActive, psActive = core::PSFilterActive, status = core::FilterStatus,
         project = core::FilterProject;
    ~FilterSettings()
    {
        core::FilterActive = active;
        core::PSFilterActive = psActive;
        core::FilterStatus = status;
        core::FilterProject = project;
    }
};

// restore is declared first, so it is destroyed last, after the store and its queries are gone.
class PlanningFilters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each planning table gets one active and one inactive row. Schedules are the exception:
        // S1 (project 1, open, active), S2 (project 2, open, inactive) and S3 (project 2, status
        // Y, active).
        store.run({
            "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME) VALUES (1, 'P1', 'One')",
            "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME) VALUES (2, 'P2', 'Two')",
            "INSERT INTO TBLESTIMATE (JOBIND, JSNO, ESTIMATEACTIVE) VALUES (1, 'E1', 'Y')",
            "INSERT INTO TBLESTIMATE (JOBIND, JSNO, ESTIMATEACTIVE) VALUES (2, 'E2', 'N')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO, LINKTOPROJ, JSSTATUS, JOBSCHEDULEACTIVE) VALUES (1, 'S1', 1, 'N', 'Y')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO, LINKTOPROJ, JSSTATUS, JOBSCHEDULEACTIVE) VALUES (2, 'S2', 2, 'N', 'N')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO, LINKTOPROJ, JSSTATUS, JOBSCHEDULEACTIVE) VALUES (3, 'S3', 2, 'Y', 'Y')",
            "INSERT INTO TBLGSREQUEST (GSREQIND, JOBNAME, GSREQUESTACTIVE) VALUES (1, 'R1', 'Y')",
            "INSERT INTO TBLGSREQUEST (GSREQIND, JOBNAME, GSREQUESTACTIVE) VALUES (2, 'R2', 'N')",
            "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BYPRODSALESACTIVE) VALUES (1, 'A', 'Y')",
            "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BYPRODSALESACTIVE) VALUES (2, 'B', 'N')",
            "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC, BLOCKPSRHEADACTIVE) VALUES (1, 'M1', 'Y')",
            "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC, BLOCKPSRHEADACTIVE) VALUES (2, 'M2', 'N')",
        });
    }

    // rowCount is read only after fetchAll, so the count covers the whole result and not just the
    // rows fetched so far.
    static int rows(data::LiveQuery& q)
    {
        q.fetchAll();
        return q.rowCount();
    }

    FilterSettings restore;
    test::PlanningStore store;
    TdmLocalStore& dm = store.dm;
};

// Turning the active filters on hides the inactive estimates, schedules, requests, sales and
// (under its own setting) slips at the next filter call; turning them off shows them again.
TEST_F(PlanningFilters, ActiveFiltersHideInactiveRows)
{
    struct Case {
        // A pointer to a member lets one table of cases name each query; it is applied to dm with
        // .* inside the loop.
        data::LiveQuery TdmLocalStore::*query;
        int all, active;
    };
    const Case cases[] = {
        {&TdmLocalStore::IB_QEstimates, 2, 1},   {&TdmLocalStore::IB_QJSchedule, 3, 2},
        {&TdmLocalStore::IB_QGSRequest, 2, 1},   {&TdmLocalStore::IB_QBPSales, 2, 1},
        {&TdmLocalStore::IB_QBlockPSRHead, 2, 1},
    };
    // The status and project filters are switched off so the only thing changing the counts is the
    // active flag.
    core::FilterStatus = false;
    core::FilterProject = false;
    // The off, on, off sequence shows both directions: rows hidden when the filter goes on, and
    // shown again when it goes off.
    for (const bool on : {false, true, false}) {
        core::FilterActive = core::PSFilterActive = on;
        dm.SetActiveFilter();
        dm.SetPSActiveFilter();
        for (const Case& c : cases) {
            data::LiveQuery& q = dm.*c.query;
            SCOPED_TRACE(q.objectName().toStdString() + (on ? " filtered" : " all"));
            q.open();
            // Schedules are the three-row case: S2 is the only inactive one, so 3 become 2; each
            // other table goes from 2 to 1.
            EXPECT_EQ(rows(q), on ? c.active : c.all);
        }
    }
}

// The status filter lists open schedules only; the project filter makes the schedules follow
// the current project, and without it every schedule is listed again.
TEST_F(PlanningFilters, SchedulesFollowTheProjectOnlyUnderItsFilter)
{
    core::FilterActive = false;
    core::FilterStatus = true;
    core::FilterProject = false;
    dm.SetActiveFilter();
    dm.IB_QJSchedule.open();
    // With only the status filter on, S1 and S2 are listed and S3, whose status is Y, is hidden: 2
    // rows.
    EXPECT_EQ(rows(dm.IB_QJSchedule), 2);

    core::FilterStatus = false;
    core::FilterProject = true;
    dm.IB_QProject.open();
    dm.SetActiveFilter();
    // On project 2 the schedules shown are S2 and S3. On project 1 only S1 is left, so moving the
    // current project re-filters the schedules.
    ASSERT_TRUE(dm.IB_QProject.locate({QStringLiteral("PROJIND")}, {2}));
    EXPECT_EQ(rows(dm.IB_QJSchedule), 2);
    ASSERT_TRUE(dm.IB_QProject.locate({QStringLiteral("PROJIND")}, {1}));
    EXPECT_EQ(rows(dm.IB_QJSchedule), 1);

    core::FilterProject = false;
    dm.SetActiveFilter();
    // With the project filter off and the filter call repeated, all three schedules come back
    // whatever project is current.
    EXPECT_EQ(rows(dm.IB_QJSchedule), 3);
}

// Closing a list keeps its current row's bookmark, which leads back to that row.
TEST_F(PlanningFilters, ClosingKeepsTheBookmark)
{
    // The active filter is off so the inactive rows with key 2 can be located.
    core::FilterActive = false;
    dm.SetActiveFilter();
    struct Case {
        data::LiveQuery TdmLocalStore::*query;
        QString* setting;
        const char* key;
    };
    const Case cases[] = {
        {&TdmLocalStore::IB_QEstimates, &core::QEstimateBM, "JOBIND"},
        {&TdmLocalStore::IB_QJSchedule, &core::QScheduleBM, "JOBIND"},
        {&TdmLocalStore::IB_QGSRequest, &core::QRequestBM, "GSREQIND"},
        {&TdmLocalStore::IB_QBPSales, &core::QBPSaleBM, "BPSALESIND"},
    };
    for (const Case& c : cases) {
        data::LiveQuery& q = dm.*c.query;
        SCOPED_TRACE(q.objectName().toStdString());
        // Each bookmark setting is saved before the query is closed and restored after the case,
        // because the close overwrites it.
        const QString before = *c.setting;
        q.open();
        ASSERT_TRUE(q.locate({QString::fromLatin1(c.key)}, {2}));
        q.close();
        // Closing the query wrote the bookmark of row 2 into the setting. Opening again and going
        // to that bookmark must return to key 2.
        EXPECT_FALSE(c.setting->isEmpty());
        q.open();
        ASSERT_TRUE(q.gotoBookmark(*c.setting));
        EXPECT_EQ(q.value(QString::fromLatin1(c.key)).toInt(), 2);
        q.close();
        *c.setting = before;
    }
}

}  // namespace

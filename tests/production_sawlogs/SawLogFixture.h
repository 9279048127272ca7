#pragma once

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "platform/data/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "production/common/WindowTransaction.h"
#include "production/sawlogs/SawLogSubmissions.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <ostream>

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quarvo::production {

// Rows of one gang/wire log and one bridge/wire log:
// - block 1 "1234" (3 x 2 x 1.5 m = 9 m3) on an open log, with earlier slabs 1234/1 to 1234/12
//   (slab 12 without work order), and log lines 13 (project 1, work order 1) and 15 (nothing):
//   a gap in the numbers, as after a deleted line;
// - its slab 50 "1234/3" (2 x 1 x 0.03 m) on an open bridge log with an earlier billet 1234/3/1,
//   and billet lines 2 (schedule 1, its item 11) and 4 (no schedule);
// - schedule 1 whose billets belong to work order 2; its item 11 is called "T1".
inline QStringList sawLogRows()
{
    QStringList rows = {
        "INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO) VALUES (7, 700)",
        "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJECTACTIVE) VALUES (1, 'P1', 'Front', 'Y')",
        "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO, WODESC) VALUES (1, 1, 'W1', 'Cladding')",
        "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO, WODESC) VALUES (2, 1, 'W2', 'Sills')",
        "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, LOGACTIVE, "
        "PARTIALVOL, STAGATT) VALUES (1, '1234', 'B1234', 7, 3000, 2000, 1500, -1, 1, 'N')",
        "INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK, LINKTOPROJ, LINKTOWO, GLEN, GWID, GHT) "
        "VALUES (1, 13, 1, 1, 1, 3000, 2000, 30)",
        "INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK, LINKTOPROJ, LINKTOWO, GLEN, GWID, GHT) "
        "VALUES (2, 15, 1, NULL, NULL, 3000, 2000, 20)",
        "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, LINKTOBSAWWO) VALUES (1, 1, 'S1', 'Sills', 2)",
        "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, ITEMNO, ITEMID) VALUES (11, 1, 1, 'T1')",
        "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOWO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
        "HEIGHT, LOGACTIVE, STAGATT) VALUES (50, '1234/3', 3, 1, 1, 7, 2000, 1000, 30, -1, 'N')",
        "INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB, LINKTOJOBSCHED) VALUES (500, '1234/3/1', 1, 50, 1)",
        "INSERT INTO TBLBSLIST (BSREQIND, BSNO, LINKTOSLAB, LINKTOPROJ, LINKTOWO, LINKTOJOBSCHED, LINKTOITEMNO, BLEN, "
        "BWID, BHT, UNITNAME) VALUES (1, 2, 50, 1, 1, 1, 11, 1000, 300, 30, 'ignored')",
        "INSERT INTO TBLBSLIST (BSREQIND, BSNO, LINKTOSLAB, LINKTOPROJ, LINKTOWO, BLEN, BWID, BHT) "
        "VALUES (2, 4, 50, 1, 1, 500, 400, 30)",
        "GRANT DESKTOPUSER TO USER \"01DESK\"",
        "ALTER SEQUENCE GEN_TBLSLAB_SLABIND RESTART WITH 1000",
        "ALTER SEQUENCE GEN_TBLITEM_ITEMIND RESTART WITH 1000",
        "ALTER SEQUENCE GEN_TBLGSLIST_GSREQIND RESTART WITH 1000",
        "ALTER SEQUENCE GEN_TBLBSLIST_BSREQIND RESTART WITH 1000",
    };
    for (int n = 1; n <= 12; ++n)
        if (n != 3)  // slab 3 is slab 50
            rows << QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOWO) "
                                   "VALUES (%1, '1234/%1', %1, 1, %2)")
                        .arg(n)
                        .arg(n == 12 ? QStringLiteral("NULL") : QStringLiteral("1"));
    return rows;
}

// The texts of the boxes shown, in order.
inline QStringList texts(const ui::ScriptedAsker& asker)
{
    QStringList shown;
    for (const ui::Box& box : asker.shown())
        shown << box.text;
    return shown;
}

// Runs statements in one committed transaction.
inline void runCommitted(data::Connection& connection, const QStringList& statements)
{
    data::Transaction t(connection);
    for (const QString& sql : statements)
        data::execute(t, sql);
    t.commit();
}

// Takes the application's failure handler for a test and records what reaches it.
class RecordedFailures {
public:
    RecordedFailures()
        : previous_(ui::Application::setExceptionHandler([this](std::exception_ptr e) { failures << e; }))
    {
    }
    ~RecordedFailures() { ui::Application::setExceptionHandler(std::move(previous_)); }
    QList<std::exception_ptr> failures;

private:
    ui::Application::ExceptionHandler previous_;
};

// The data module of one operator over a database, with the saw-log lists open, and the
// window transaction of a saw-log window. "Save Edits" commits the default transaction.
struct Operator {
    core::TdmLocalStore dm;
    std::unique_ptr<WindowTransaction> window;
    int saves = 0;
    int searches = 0;
    bool searchTicked = false;

    void connect(const QVariantMap& params)
    {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            dm.IB_Connection1.setParam(it.key(), it.value().toString());
        dm.IB_Connection1.connect();
        window = std::make_unique<WindowTransaction>(dm.IB_Connection1);
        for (data::LiveQuery* q : {&dm.IB_QBlockSawLog, &dm.IB_QGSList, &dm.IB_QProjectLookup3,
                                   &dm.IB_QWorkOrderLookup4, &dm.IB_QSlabSawLog, &dm.IB_QBSList,
                                   &dm.IB_QScheduleLookup, &dm.IB_QItemLookup})
            q->open();
    }

    SawLogContext context(QDate today = QDate(2026, 12, 10))
    {
        MainHooks hooks;
        hooks.saveEdits = [this] {
            ++saves;
            dm.IB_Transaction1.commit();
        };
        hooks.blockSearchTicked = [this] { return searchTicked; };
        hooks.runBlockSearch = [this] { ++searches; };
        return SawLogContext{dm, *window, hooks, today, 26};
    }
};

// One operator on a fresh embedded database holding sawLogRows(), logged in as 01DESK with
// the role DESKTOPUSER, so that every write also passes the role's grants.
class SawLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSettingsToDefaults();
        core::resetProcessValues();
        fresh();
    }

    // A new database with the rows, and the operator connected to it; `schema` is changed first.
    void fresh(const QStringList& more = {}, const QStringList& schema = {})
    {
        desk.reset();
        db_ = std::make_unique<test::TempDatabase>();
        auto admin = db_->connect();
        if (!schema.isEmpty())
            runCommitted(*admin, schema);
        runCommitted(*admin, sawLogRows() + more);
        admin->disconnect();
        desk = std::make_unique<Operator>();
        desk->connect(deskParams());
    }
    QVariantMap deskParams() const
    {
        return {{"PATH", db_->path()}, {"USER NAME", "01DESK"}, {"ROLE NAME", "DESKTOPUSER"}};
    }

    // A value committed in the database, read on a connection of its own.
    QVariant committed(const QString& sql)
    {
        data::Transaction read(desk->dm.IB_Connection1);
        const QVariant v = data::selectValue(read, sql);
        read.commit();
        return v;
    }
    // Rows of a select as "a|b|c" lines.
    QStringList rows(const QString& sql)
    {
        data::Transaction read(desk->dm.IB_Connection1);
        data::Cursor c(read);
        c.setSql(sql);
        QStringList out;
        for (bool more = c.open(); more; more = c.next()) {
            QStringList cells;
            for (int i = 0; i < c.columnCount(); ++i)
                cells << c.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        c.close();
        read.commit();
        return out;
    }

    std::unique_ptr<test::TempDatabase> db_;
    std::unique_ptr<Operator> desk;
};

}  // namespace quarvo::production

#pragma once

#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportRun.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) { *out << '[' << list.join("; ").toStdString() << ']'; }

namespace quarvo::test {

// A small works: two products, a stock code at 1500 per cubic metre, project 1 with two work
// orders and project 2 with none; two estimates, five schedules and a by-product sale.
//
// Schedules (project 1): 1 "JS-1" version B, material included, program stone, items 1-3;
// 2 "JS-1" version C, material not included, items 4 and 5 (5 has no work order);
// 3 "JS-3" without a stone description and inactive, item 6; 4 "JS-0" without items;
// 5 "JS-5", item 7. Items 1 and 3 went out today, item 2 yesterday. Item 2's quantity and
// sizes are 0. Item 1 has one billet, item 7 two. Item 1 has a first sketch only.
class PlanningFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db.connect();
        data::Transaction t(*con);
        const QStringList rows{
            "INSERT INTO TBLSTOCKCODE VALUES (1, 101, 1500, 2, 1, 1)",
            "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID, BASECOST, COMMENTS) VALUES (1, 'ASH', 'Ashlar', 100, "
            "'Sawn six sides')",
            "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID, BASECOST) VALUES (2, 'COP', 'Coping', 200)",
            // product items: rate x qty; an adjustment overrides; nothing; a negative adjustment
            "INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND, RGRP, QGRP, COMMENT, QTY, BASIS, "
            "UNIT, RATE, ADJUST) VALUES (1, 1, 1, 'S', 'A', 'Primary sawing', 2, 'Y', 'm3', 12.5, 0)",
            "INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND, RGRP, QGRP, COMMENT, QTY, BASIS, "
            "UNIT, RATE, ADJUST) VALUES (2, 1, 2, 'M', 'B', 'Dressing', 3, 'N', 'hr', 10, 40)",
            "INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND, RGRP, QGRP, COMMENT, QTY, BASIS, "
            "UNIT, RATE, ADJUST) VALUES (3, 1, 3, 'M', 'C', 'Spare', 0, 'N', 'hr', 5, 0)",
            "INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND, RGRP, QGRP, COMMENT, QTY, BASIS, "
            "UNIT, RATE, ADJUST) VALUES (4, 1, 4, 'O', 'C', 'Packing', 1.5, 'N', 'lot', 3.33, -2)",
            "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJDESC) VALUES (1, 'P-1', 'Library', 'Library "
            "restoration')",
            "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJDESC) VALUES (2, 'P-2', 'Empty', 'No work orders')",
            "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO, WODESC) VALUES (1, 1, 'WO-1', 'Ashlar')",
            "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO, WODESC) VALUES (2, 1, 'WO-2', 'Copings')",
            // estimate 1 includes material; its third line is a miscellaneous one (transport)
            "INSERT INTO TBLESTIMATE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, NOTES, LINKTOSTONEDESC, LINKTOSTOCKCODE, "
            "JSVERNO, JSSTONECOST) VALUES (1, 1, 'ES-1', 'Library sills', 'Held 60 days', 1, 1, 'A', 'Y')",
            "INSERT INTO TBLESTITEM (JSITEMIND, LINKTOJS, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, COMMENT, ITEMCOST, STONECOST) VALUES (1, 1, 1, 1, 'S1', 2, 1000, 500, 200, 'Sill', 0, 0)",
            "INSERT INTO TBLESTITEM (JSITEMIND, LINKTOJS, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, COMMENT, ITEMCOST, STONECOST) VALUES (2, 1, 1, 2, 'S2', 1, 1000, 1000, 100, 'Head', 95.5, -5)",
            "INSERT INTO TBLESTITEM (JSITEMIND, LINKTOJS, ITEMNO, ITEMID, COMMENT, ITEMCOST) VALUES (3, 1, 3, 'TR', "
            "'Transport', 80)",
            // estimate 2 excludes material and has no miscellaneous line
            "INSERT INTO TBLESTIMATE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, LINKTOSTONEDESC, LINKTOSTOCKCODE, JSVERNO, "
            "JSSTONECOST) VALUES (2, 1, 'ES-2', 'Library heads', 1, 1, 'A', 'N')",
            "INSERT INTO TBLESTITEM (JSITEMIND, LINKTOJS, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, ITEMCOST, STONECOST) VALUES (4, 2, 1, 1, 'H1', 1, 1000, 1000, 100, 0, 0)",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, NOTES, JSSCHEDDATE, JSSCHEDCOMPDATE, "
            "LINKTOSTONEDESC, LINKTOBSAWWO, JSVERNO, JSSTONECOST, JSPROG) VALUES (1, 1, 'JS-1', 'West front', "
            "'Courses 4 to 9', '2025-01-10', '2025-03-01', 1, 1, 'B', 'Y', 'Y')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, JSSCHEDDATE, JSSCHEDCOMPDATE, "
            "LINKTOSTONEDESC, LINKTOBSAWWO, JSVERNO, JSSTONECOST, JSPROG) VALUES (2, 1, 'JS-1', 'West front, revised', "
            "'2025-01-05', '2025-02-01', 1, 2, 'C', 'N', 'N')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, JSSCHEDCOMPDATE, LINKTOBSAWWO, JSVERNO, "
            "JOBSCHEDULEACTIVE) VALUES (3, 1, 'JS-3', 'No stone', '2025-01-01', 1, 'A', 'N')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, JSSCHEDCOMPDATE, LINKTOSTONEDESC, JSVERNO) "
            "VALUES (4, 1, 'JS-0', 'Not started', '2025-04-01', 2, 'A')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, JSSCHEDCOMPDATE, LINKTOSTONEDESC, JSVERNO) "
            "VALUES (5, 1, 'JS-5', 'Plinth', '2025-05-01', 1, 'A')",
            // schedule items: (id, schedule, work order, product, no, id text, qty, sizes, costs, out, complete)
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
            "WIDTH, HEIGHT, TEMPLATE, COMMENT, ITEMCOST, CALPROCCOST, STONECOST, CALSTONECOST, JSDOUT, JSITEMCOMP) "
            "VALUES (1, 1, 1, 1, 1, 'A-01', 2, 1000, 500, 200, 'T-1', 'Ashlar', 0, 40, 0, 300, CURRENT_TIMESTAMP, 'Y')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
            "WIDTH, HEIGHT, TEMPLATE, COMMENT, ITEMCOST, CALPROCCOST, STONECOST, CALSTONECOST, JSDOUT, JSITEMCOMP) "
            "VALUES (2, 1, 2, 2, 2, 'C-01', 0, 0, 0, 0, 'T-2', 'Coping', 25.5, 0, -1, 10, CURRENT_TIMESTAMP - 1, 'N')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
            "WIDTH, HEIGHT, TEMPLATE, COMMENT, ITEMCOST, CALPROCCOST, STONECOST, CALSTONECOST, JSDOUT, JSITEMCOMP) "
            "VALUES (3, 1, 1, 1, 3, 'A-02', 1, 1200, 400, 300, 'T-1', 'Ashlar, long', 100.05, 0, 50, 0, "
            "CURRENT_TIMESTAMP, '')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
            "WIDTH, HEIGHT, ITEMCOST, CALPROCCOST, JSITEMCOMP) VALUES (4, 2, 2, 2, 1, 'C-02', 3, 1000, 1000, 100, 0, 60, "
            "'N')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, JSITEMCOMP) VALUES (5, 2, 2, 2, 'C-03', 1, 1000, 1000, 100, 'N')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
            "WIDTH, HEIGHT, JSITEMCOMP) VALUES (6, 3, 1, 1, 1, 'N-01', 1, 1000, 1000, 100, 'N')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, ITEMID, NOOFITEMS, \"LENGTH\", "
            "WIDTH, HEIGHT, JSITEMCOMP) VALUES (7, 5, 1, 1, 1, 'P-01', 2, 500, 500, 500, 'N')",
            "INSERT INTO TBLITEM (ITEMIND, ITEMNO, TEMPLINK) VALUES (1, 'B1', 1)",
            "INSERT INTO TBLITEM (ITEMIND, ITEMNO, TEMPLINK) VALUES (2, 'B2', 7)",
            "INSERT INTO TBLITEM (ITEMIND, ITEMNO, TEMPLINK) VALUES (3, 'B3', 7)",
            // sale 1: 10 % of 538.25 + 120 is 65.825, a half cent
            "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BPSALESADDR, BPTRANSPORTATION, BPTOTAL, BPCOSTPERM) "
            "VALUES (1, 'COASTAL LANDSCAPES', '14 Harbour Road', 120, 538.25, 12.5)",
            "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BPTRANSPORTATION, BPTOTAL, BPCOSTPERM) VALUES (2, "
            "'NOBODY', 0, 0, 0)",
            // items: by volume with processing; by area; by area with a price and processing; a
            // negative price
            "INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE, BPITEMPAL, BPITEMTYPE, BPITEMLENGTH, BPITEMWIDTH, "
            "BPITEMHEIGHT, BPITEMRATE, BPITEMCOST, BPINCPROC, BPPROCLM) VALUES (1, 1, 'N', 'Offcuts', 1200, 800, 600, "
            "180, 0, 'Y', 4.8)",
            "INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE, BPITEMPAL, BPITEMTYPE, BPITEMLENGTH, BPITEMWIDTH, "
            "BPITEMHEIGHT, BPITEMRATE, BPITEMCOST, BPINCPROC, BPPROCLM) VALUES (2, 1, 'Y', 'Paving', 1250, 1000, NULL, "
            "95, 0, 'N', 0)",
            "INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE, BPITEMPAL, BPITEMTYPE, BPITEMLENGTH, BPITEMWIDTH, "
            "BPITEMHEIGHT, BPITEMRATE, BPITEMCOST, BPINCPROC, BPPROCLM) VALUES (3, 1, 'Y', 'Paving, cut', 1005, 1005, "
            "NULL, 95, 200, 'Y', 2)",
            "INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE, BPITEMPAL, BPITEMTYPE, BPITEMLENGTH, BPITEMWIDTH, "
            "BPITEMHEIGHT, BPITEMRATE, BPITEMCOST, BPINCPROC, BPPROCLM) VALUES (4, 1, 'N', 'Rubble', 1000, 500, 100, "
            "65, -10, 'N', 0)",
        };
        for (const QString& sql : rows)
            t.execute(sql);
        // Item 1's first sketch.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        data::Statement sketch(t);
        sketch.prepare("UPDATE TBLJSITEM SET SKETCH1=? WHERE JSITEMIND=1");
        sketch.execute({png});
        t.commit();
        reportTransaction = std::make_unique<data::Transaction>(*con, data::Isolation::ReadCommitted, true);
        reportRun = std::make_unique<report::ReportRun>(*reportTransaction);
    }

    // Generates a report (or a composite) into its band log.
    report::BandLog run(report::Printable& r)
    {
        report::BandLog log;
        r.log = &log;
        r.generate(pages);
        r.log = nullptr;
        return log;
    }

    // The named item's text in each printed band of a kind.
    static QStringList column(const report::BandLog& log, report::BandKind kind, const QString& item)
    {
        QStringList list;
        for (const report::LoggedBand& b : log.of(kind))
            list.append(b.text(item));
        return list;
    }

    // Whether the named item printed in each printed band of a kind.
    static QVector<bool> printed(const report::BandLog& log, report::BandKind kind, const QString& item)
    {
        QVector<bool> list;
        for (const report::LoggedBand& b : log.of(kind))
            list.append(b.item(item) != nullptr);
        return list;
    }

    TempDatabase db;
    std::unique_ptr<data::Connection> con;
    std::unique_ptr<data::Transaction> reportTransaction;
    // The run the reports of a test are made in, reading in reportTransaction.
    std::unique_ptr<report::ReportRun> reportRun;
    report::ReportPages pages;
};

}  // namespace quarvo::test

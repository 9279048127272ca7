#pragma once

// The floor of an audit import: the block updates the import makes, as one prepared statement
// run once for each scan through the client interface alone, in one transaction committed at
// the end. The area and the stock code are found by the statement itself. The scans are read
// from the file before the clock starts (the newest of each tag, in tag order, as the import
// takes them).

#include "RawClient.h"

#include "core/audit/AuditFile.h"
#include "platform/data/Connection.h"
#include "platform/data/Transaction.h"

#include <QElapsedTimer>

#include <vector>

namespace quarvo::bench {

struct AuditFloor {
    double seconds = 0;
    long long scans = 0;
};

inline AuditFloor auditUpdateFloor(data::Connection& con, const QString& auditPath)
{
    using Row = core::audit::AuditRow;
    const core::audit::NewestScans scans = core::audit::findNewestScans(auditPath);
    std::vector<QByteArray> values;  // each scan's parameter values, separated by NUL
    values.reserve(size_t(scans.count()));
    scans.forEach([&](const Row& row) {
        const QStringList v{row.text(Row::blockno),
                            row.text(Row::blength),
                            row.text(Row::width),
                            row.text(Row::height),
                            row.text(Row::linktowarehouse),
                            row.text(Row::linktoarea),
                            row.text(Row::row),
                            row.text(Row::grid),
                            row.text(Row::posn),
                            row.scanTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                            row.text(Row::stockcode),
                            row.text(Row::latitude),
                            row.text(Row::longitude),
                            row.text(Row::rfid)};
        values.push_back(v.join(QChar(0)).toLatin1());
    });

    data::Transaction t(con, data::Isolation::Concurrency, false);
    RawStatement update(
        con, t,
        QStringLiteral("UPDATE TBLBLOCK SET BLOCKNO = ?, \"LENGTH\" = ?, WIDTH = ?, HEIGHT = ?, "
                       "LINKTOAREA = (SELECT AREAIND FROM TBLAREA WHERE LINKTOWAREHOUSE = ? AND SMALLAREAIND = ?), "
                       "LOCROW = ?, LOCPOS = ?, LOCHT = ?, SCANDATE = ?, AUDIT = 'Y', "
                       "LINKTOSTOCKCODE = (SELECT STOCKCODEIND FROM TBLSTOCKCODE WHERE STOCKCODENO = ?), "
                       "LATITUDE = ?, LONGITUDE = ?, BLOCKACTIVE = 'Y' WHERE RFID = ?"));
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& v : values) {
        QStringList params;
        for (const QByteArray& part : v.split('\0'))
            params << (part.isEmpty() ? QString() : QString::fromLatin1(part));
        update.run(params);
    }
    t.commitNoRefresh();
    return {timer.nsecsElapsed() / 1e9, static_cast<long long>(values.size())};
}

}  // namespace quarvo::bench

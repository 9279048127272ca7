/*
 * Fills a 20000-row table in a temporary database and installs the application handler as the data
 * layer's UI handler. It then fetches the table through a live query whose row filter sleeps, so
 * the fetch runs long enough for the fetch-abort dialog to appear. A polling timer finds that
 * dialog among the top-level widgets, records its title and row label, and clicks Abort. The fetch
 * must then stop part way, with rows read but nothing left to fetch.
 */
#include "core/dbhandler/ApplicationHandler.h"
#include "core/dbhandler/TdlgCancelQuery.h"

#include "support/TestDatabase.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::dbhandler;

// A fetch that runs long shows the fetch-abort dialog; its Abort stops the fetch.
TEST(FetchAbort, AbortButtonStopsALongFetch)
{
    test::TempDatabase db;
    auto con = db.connect();
    {
        data::Transaction t(*con);
        data::execute(t, QStringLiteral("CREATE TABLE FA (ID INTEGER)"));
        t.commit();
        data::Transaction fill(*con);
        data::execute(fill, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                                           "WHILE (I < 20000) DO BEGIN INSERT INTO FA VALUES (:I); I = I + 1; END END"));
        fill.commit();
    }
    TIB_ApplicationHandler_VCL handler;
    // The handler that was installed before is kept so that it can be restored after the fetch,
    // which leaves the global UI handler as other tests expect it.
    data::UiHandler* previous = data::setUiHandler(&handler);
    data::Transaction tra(*con);
    data::LiveQuery query(tra);
    query.setSql(QStringLiteral("SELECT ID FROM FA"));
    query.setCallbackCaption(QStringLiteral("Reading FA"));
    query.setFetchBlock(50);
    // Slow rows, so that the fetch runs long enough to show its dialog.
    query.onFilterRecord = [](data::LiveQuery&) {
        // At 200 microseconds a row, all 20000 rows would take at least four seconds, well past
        // the point where the dialog shows.
        QThread::usleep(200);
        return true;
    };
    query.open();

    QString caption;
    QString rowLabel;
    QTimer clicker;
    clicker.setInterval(50);
    // The timer fires only while the fetch keeps the event loop running for its dialog. It stops
    // itself after the one click, so Abort is pressed once.
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TdlgCancelQuery*>(w);
            if (dialog && dialog->isVisible()) {
                caption = dialog->windowTitle();
                rowLabel = dialog->lbRowNum->text();
                QTest::mouseClick(dialog->btnAbort, Qt::LeftButton);
                clicker.stop();
            }
        }
    });
    clicker.start();
    query.fetchAll();
    data::setUiHandler(previous);

    EXPECT_EQ(caption, QStringLiteral("Reading FA"));
    EXPECT_TRUE(rowLabel.startsWith(QStringLiteral("Row# ")));
    // The query holds some rows but fewer than all, and canFetchMore turning false shows that
    // Abort ended the fetch rather than pausing it.
    EXPECT_GT(query.rowCount(), 0);
    EXPECT_LT(query.rowCount(), 20000);
    EXPECT_FALSE(query.canFetchMore());
    query.close();
}

// Scale figures of the program on the server, each one a ratio of two timings (or memory
// readings) taken side by side in one run. scripts/bench-scale runs it three times per figure,
// each run in a fresh process, and prints the best and the median of the samples.
//
//   scale_bench list LARGE SMALL      the blocks list on the large and the small database:
//                                     "sample server_fetch_ratio", "sample first_screen_growth",
//                                     "sample save_edits_growth"
//   scale_bench report-memory DB      the usage year-to-date preview opened and closed three
//                                     times, with the month's usage shown and closed first:
//                                     "sample report_memory_ratio" (process memory after closing
//                                     the preview / before opening it the first time, the worst of
//                                     the three), "sample report_open_memory_ratio" (peak memory
//                                     while the preview opens and lays its pages out / (1.3 x the
//                                     memory before it + 200 MB), the worst of the three, at most 1
//                                     when within that bound), "sample report_first_page_ratio"
//                                     (command to the first page shown, the first time / the
//                                     report's statements run by the raw cursor)
//   scale_bench audit-import DB FILE  "sample audit_import_mb": peak memory growth while the
//                                     audit file is imported into DB (which the import changes);
//                                     "sample audit_import_ratio": the import's time / the same
//                                     block updates as one prepared statement run for each scan
//                                     through the client interface alone, run after it
//   scale_bench audit-file DB FILE MB writes an audit file of about MB megabytes scanning DB's blocks
//   scale_bench far-key DB            prints the key of a block at the end of the blocks list
//   scale_bench row-floor DB KEY      "sample bookmark_floor_ms": that block's row read by its key
//                                     with the client library alone (the list's statement)
//   scale_bench far-search DB [RUN]   "sample far_search_ms": the blocks list opened, then typed
//                                     search to the RFID of the last block, through the layer;
//                                     "sample far_search_floor_ms": the found row read by its key
//                                     with the client library alone
//   scale_bench sort-far DB [RUN]     the main window shown (a real display) standing on the last
//                                     block by number, its blocks list in its default order; the
//                                     "No" title clicked: "sample sort_no_far_ms", the click to a
//                                     full screen of rows around that block in number order;
//                                     "sample sort_no_far_floor_ms", a screen of rows from that
//                                     block down and one up from it, by the client library alone
//   scale_bench drag-top DB [RUN]     the main window shown standing on the last block of the
//                                     list; the scroll bar's thumb dragged to the top, again
//                                     until the list's first row shows at the top: "sample
//                                     drag_top_ms", the first press to that screen; "sample
//                                     drag_top_floor_ms", the list's first screen of rows by the
//                                     client library alone
//   scale_bench typed-search DB [RUN] the main window shown, its blocks list in number order from
//                                     its top; the number of a block 79 % of the way down typed
//                                     into the search box, six keys one each 150 ms: "sample
//                                     typed_search_ms", the last key to that block current, on
//                                     the screen, the screen full and painted; "sample
//                                     typed_search_floor_ms", that block's row found by its number
//                                     with the two columns a search needs, and a screen of rows
//                                     from it, by the client library alone
//
// Databases are host:path on a server (user SYSDBA, password from ISC_PASSWORD, default
// masterkey). The lines written are "sample NAME VALUE" plus plain notes.

#include "AuditFloor.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/dbhandler/TdlgServerWait.h"
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/Firebird.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
#include "platform/data/Timestamps.h"
#include "platform/data/Trace.h"
#include "platform/data/Transaction.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/ThumbPlace.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/report/ReportRun.h"
#include "platform/ui/Asker.h"
#include "reports/launch/ReportCommands.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/periodic/PeriodicReports.h"
#include "reports/preview/TQRStandardPreview.h"
#include "workspace/SaveEdits.h"
#include "workspace/TMain.h"
#include "workspace/audit/AuditExport.h"
#include "workspace/audit/AuditImport.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace quarvo;

namespace {

void sample(const char* name, double value)
{
    std::printf("sample %s %.4f\n", name, value);
    std::fflush(stdout);
}

// A /proc/self/status value in megabytes (VmRSS, VmHWM).
double statusMb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak memory (VmHWM) again from the present use.
void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void setTarget(data::Connection& c, const QString& target)
{
    const int colon = target.indexOf(QLatin1Char(':'));
    c.setParam(QStringLiteral("SERVER"), target.left(colon));
    c.setParam(QStringLiteral("PATH"), target.mid(colon + 1));
    c.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    c.setParam(QStringLiteral("PASSWORD"), qEnvironmentVariable("ISC_PASSWORD", QStringLiteral("masterkey")));
}

std::unique_ptr<core::TdmLocalStore> connectStore(const QString& target)
{
    auto store = std::make_unique<core::TdmLocalStore>();
    setTarget(store->IB_Connection1, target);
    store->IB_Connection1.setParam(QStringLiteral("ROLE NAME"), QStringLiteral("DBADMIN"));
    store->IB_Connection1.connect();
    return store;
}

double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// Runs the program's measure and its floor, the other way round on every other run, so that
// neither always meets the colder cache.
void sideBySide(int run, const std::function<void()>& program, const std::function<void()>& floor)
{
    if (run % 2) {
        floor();
        program();
    } else {
        program();
        floor();
    }
}

// The statement as the list prepared it, run by the client library alone: prepare, execute
// and fetch every row (at most `limit` when given) into one buffer, nothing decoded or kept.
qint64 rawFetch(data::Connection& con, const QString& sql, qint64 limit = -1)
{
    data::Transaction t(con, data::Isolation::ReadCommitted, true);
    data::Status st;
    const QByteArray text = sql.toLatin1();
    Firebird::IStatement* s =
        con.attachment()->prepare(&st, t.handle(), 0, text.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata* meta = s->getOutputMetadata(&st);
    std::vector<char> buffer(meta->getMessageLength(&st));
    Firebird::IResultSet* rs = s->openCursor(&st, t.handle(), nullptr, nullptr, meta, 0);
    qint64 rows = 0;
    while ((limit < 0 || rows < limit) && rs->fetchNext(&st, buffer.data()) == Firebird::IStatus::RESULT_OK)
        ++rows;
    rs->close(&st);
    s->free(&st);
    meta->release();
    t.commitNoRefresh();
    return rows;
}

// The current row's comment, changed so that Save Edits has one row to store.
void editComment(data::LiveQuery& blocks, int run)
{
    blocks.setValue(QStringLiteral("COMMENTS"), QStringLiteral("scale bench %1").arg(run % 2));
}

int runList(const QString& large, const QString& small, int run)
{
    // First screen: the list opened on each database, as the main window opens it.
    double firstLarge = 0, firstSmall = 0;
    for (const QString& target : {large, small}) {
        auto store = connectStore(target);
        QElapsedTimer t;
        t.start();
        store->IB_QBlocks.open();
        (target == large ? firstLarge : firstSmall) = msSince(t);
        std::printf("first screen %s: %.1f ms, %d rows\n", qPrintable(target), msSince(t), store->IB_QBlocks.rowCount());
    }
    sample("first_screen_growth", firstLarge / firstSmall);

    // Save Edits with one screen fetched, on the first row.
    auto store = connectStore(large);
    data::LiveQuery& blocks = store->IB_QBlocks;
    blocks.open();
    // Once untimed, so that both timed saves find their statements prepared.
    editComment(blocks, run + 1);
    workspace::saveEdits(store->IB_Transaction1, {});
    editComment(blocks, run);
    QElapsedTimer t;
    t.start();
    workspace::saveEdits(store->IB_Transaction1, {});
    const double saveScreen = msSince(t);

    // The whole list through the layer and by the client library alone.
    const QString sql = blocks.preparedSql();
    double layer = 0, raw = 0;
    qint64 rawRows = 0;
    auto viaLayer = [&] {
        blocks.close();
        QElapsedTimer f;
        f.start();
        blocks.open();
        blocks.fetchAll();
        layer = msSince(f);
    };
    auto viaClient = [&] {
        QElapsedTimer f;
        f.start();
        rawRows = rawFetch(store->IB_Connection1, sql);
        raw = msSince(f);
    };
    sideBySide(run, viaLayer, viaClient);
    std::printf("whole list: layer %.0f ms, %d rows; client library %.0f ms, %lld rows\n", layer, blocks.rowCount(), raw,
                static_cast<long long>(rawRows));
    sample("server_fetch_ratio", layer / raw);

    // Save Edits with the whole list fetched, standing on its last row.
    blocks.last();
    editComment(blocks, run + 1);
    t.restart();
    workspace::saveEdits(store->IB_Transaction1, {});
    const double saveWhole = msSince(t);
    std::printf("save edits: one screen %.2f ms, whole list %.2f ms\n", saveScreen, saveWhole);
    sample("save_edits_growth", saveWhole / saveScreen);
    return 0;
}

// The list's statement narrowed to one block by its key, run by the client library alone: what
// reading that one row by its key costs.
double rawReadByKey(data::Connection& con, const QString& listSql, qlonglong key)
{
    const QString sql = data::addConditions(listSql, {QStringLiteral("BLOCKIND = %1").arg(key)});
    QElapsedTimer t;
    t.start();
    const qint64 rows = rawFetch(con, sql);
    const double ms = msSince(t);
    if (rows != 1)
        std::fprintf(stderr, "reading block %lld by its key gave %lld rows\n", key, static_cast<long long>(rows));
    return ms;
}

// The last block of the blocks list in its default order (the RFID) and that RFID.
std::pair<qlonglong, QString> lastBlock(data::Connection& con)
{
    data::Transaction t(con, data::Isolation::ReadCommitted, true);
    data::Statement s(t);
    s.prepare(QStringLiteral("SELECT FIRST 1 BLOCKIND, RFID FROM TBLBLOCKV ORDER BY 2 DESC"));
    s.execute();
    if (!s.fetch())
        return {0, {}};
    return {s.value(0).toLongLong(), s.value(1).toString()};
}

int runFarKey(const QString& target)
{
    data::Connection con;
    setTarget(con, target);
    con.connect();
    std::printf("%lld\n", lastBlock(con).first);
    return 0;
}

int runRowFloor(const QString& target, qlonglong key)
{
    auto store = connectStore(target);
    store->IB_QBlocks.open();  // prepares the list's statement as the program does
    const QString sql = store->IB_QBlocks.preparedSql();
    store->IB_QBlocks.close();
    rawReadByKey(store->IB_Connection1, sql, key);  // once untimed: the same cache for every run
    const double ms = rawReadByKey(store->IB_Connection1, sql, key);
    std::printf("block %lld read by its key with the client library: %.2f ms\n", key, ms);
    sample("bookmark_floor_ms", ms);
    return 0;
}

int runFarSearch(const QString& target, int run)
{
    auto store = connectStore(target);
    data::LiveQuery& blocks = store->IB_QBlocks;
    const auto [lastKey, rfid] = lastBlock(store->IB_Connection1);
    blocks.open();
    const QString sql = blocks.preparedSql();
    double search = 0, floor = 0;
    qlonglong found = 0;
    auto viaLayer = [&] {
        QElapsedTimer t;
        t.start();
        if (!blocks.incrementalSearch(rfid))
            std::fprintf(stderr, "typed search for %s found no block\n", qPrintable(rfid));
        search = msSince(t);
        found = blocks.value(QStringLiteral("BLOCKIND")).toLongLong();
    };
    auto viaClient = [&] { floor = rawReadByKey(store->IB_Connection1, sql, found ? found : lastKey); };
    sideBySide(run, viaLayer, viaClient);
    std::printf("typed search to RFID %s (block %lld, last %lld): %.2f ms, %d rows held, %.1f MB of rows; "
                "that row by its key with the client library %.2f ms\n",
                qPrintable(rfid), found, lastKey, search, blocks.rowCount(), blocks.bufferBytes() / 1048576.0, floor);
    sample("far_search_ms", search);
    sample("far_search_floor_ms", floor);
    return 0;
}

// --- the blocks list in the main window, driven with the mouse ------------------------------

// The main window as the program shows it (maximised on the display the bench runs on, server
// calls that take long showing the wait box), standing on block `key`: the blocks list's stored
// bookmark, to which the window goes when it opens the inventory area at start.
struct ShownMain {
    QTemporaryDir session;
    std::unique_ptr<core::TdmLocalStore> store;
    std::unique_ptr<workspace::TMain> window;
    dataui::TvornGrid& blocks() const { return *window->vornGrid18; }
};

// Whether the grid shows a screen full of rows: its top and bottom lines hold rows (or the list
// has no more), and the rows above the top one are read unless it is the list's first (the grid
// reads them as soon as it shows the first row it holds, and the screen waits for that).
bool screenFull(dataui::TvornGrid& grid)
{
    data::LiveQuery* q = grid.query();
    const int top = grid.rowAt(0);
    const int bottom = grid.rowAt(grid.viewport()->height() - 1);
    return q && top >= 0 && (bottom >= 0 || !q->canFetchMore()) && (top > 0 || !q->canFetchBefore());
}

// Whether the grid's current row is block `key` and shown on the screen.
bool blockShown(dataui::TvornGrid& grid, qlonglong key)
{
    data::LiveQuery* q = grid.query();
    const int row = q ? q->currentRow() : -1;
    const int bottom = grid.rowAt(grid.viewport()->height() - 1);
    return row >= 0 && q->value(QStringLiteral("BLOCKIND")).toLongLong() == key && row >= grid.rowAt(0)
           && (bottom < 0 || row <= bottom);
}

// Handles the window's events until `done` holds (true) or `limitMs` have passed (false).
bool waitUntil(const std::function<bool()>& done, qint64 limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QApplication::processEvents();
        if (!done())
            QThread::usleep(500);
    }
    return true;
}

std::unique_ptr<ShownMain> showMainOn(const QString& target, qlonglong key)
{
    auto shown = std::make_unique<ShownMain>();
    core::SessionDir = shown->session.path();
    core::LastPanel = 0;
    core::QBlockBM = QString::number(key);
    dbhandler::installServerWait();
    shown->store = connectStore(target);
    core::bConnectionOK = true;
    shown->window = std::make_unique<workspace::TMain>(*shown->store, workspace::TMain::Environment{});
    shown->window->setGeometry(QApplication::primaryScreen()->availableGeometry());
    shown->window->showMaximized();
    if (!QTest::qWaitForWindowExposed(shown->window.get())
        || !waitUntil([&] { return blockShown(shown->blocks(), key) && screenFull(shown->blocks()); }, 60000)) {
        std::fprintf(stderr, "the main window did not show block %lld\n", key);
        return nullptr;
    }
    // Whatever the window does once shown (its timers, the detail lists) is over first.
    QTest::qWait(500);
    return shown;
}

// The first row a statement gives, read on a connection of its own (empty when it gives none).
QVariantList firstRowOf(const QString& target, const QString& sql)
{
    data::Connection con;
    setTarget(con, target);
    con.connect();
    data::Transaction t(con, data::Isolation::ReadCommitted, true);
    data::Statement s(t);
    s.prepare(sql);
    s.execute();
    QVariantList row;
    if (s.fetch())
        for (int c = 0; c < s.columns().size(); ++c)
            row << s.value(c);
    return row;
}

// A click on the title of a column of the grid, as the mouse gives it.
void clickTitle(dataui::TvornGrid& grid, const QString& column)
{
    QHeaderView* titles = grid.horizontalHeader();
    const int section = grid.liveModel()->modelColumn(column);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2,
                             titles->height() / 2));
}

int runSortFar(const QString& target, int run)
{
    // The last block by number: in the number order every other block comes before it.
    const QVariantList last =
        firstRowOf(target, QStringLiteral("SELECT FIRST 1 BLOCKIND, BLOCKNO FROM TBLBLOCK ORDER BY BLOCKNO DESC"));
    if (last.isEmpty())
        return 1;
    const qlonglong key = last[0].toLongLong();
    const QString number = last[1].toString();
    auto shown = showMainOn(target, key);
    if (!shown)
        return 1;
    dataui::TvornGrid& grid = shown->blocks();
    data::LiveQuery& blocks = *grid.query();

    double sorted = 0, floor = 0;
    bool full = false;
    auto viaWindow = [&] {
        QElapsedTimer t;
        t.start();
        clickTitle(grid, QStringLiteral("BLOCKNO"));
        full = waitUntil([&] {
            return blocks.orderingColumn() == QLatin1String("BLOCKNO") && blockShown(grid, key) && screenFull(grid);
        }, 120000);
        sorted = msSince(t);
    };
    // The rows that screen needs, in the number order: the block and those after it, and those
    // before it read from it upwards.
    auto viaClient = [&] {
        const QString sql = blocks.preparedSql();  // its filters; the order is replaced
        data::Connection& con = shown->store->IB_Connection1;
        QElapsedTimer t;
        t.start();
        const auto from = [&](const char* comparison, const char* order) {
            const QString condition = QStringLiteral("BLOCKNO ") + QLatin1String(comparison) + data::quoteLiteral(number);
            rawFetch(con, data::replaceOrderBy(data::addConditions(sql, {condition}), QLatin1String(order)),
                     blocks.fetchBlock());
        };
        from(">= ", "BLOCKNO");
        from("< ", "BLOCKNO DESC");
        floor = msSince(t);
    };
    sideBySide(run, viaWindow, viaClient);
    if (!full) {
        std::fprintf(stderr, "sorting by number standing on block %s: no full screen after %.0f ms\n",
                     qPrintable(number), sorted);
        return 1;
    }
    std::printf("\"No\" clicked standing on block %s (%lld): a full screen after %.1f ms, %d rows held; "
                "its rows by the client library %.1f ms\n",
                qPrintable(number), key, sorted, blocks.rowCount(), floor);
    sample("sort_no_far_ms", sorted);
    sample("sort_no_far_floor_ms", floor);
    return 0;
}

// The thumb taken by its middle and dragged past the top of its track, as a hand does it.
void dragThumbToTop(QScrollBar& bar)
{
    const QPoint from = dataui::thumbRect(bar).center();
    const QPoint to(from.x(), -10);
    QTest::mousePress(&bar, Qt::LeftButton, {}, from);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(&bar, from + (to - from) * i / steps);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
}

int runDragTop(const QString& target, int run)
{
    qlonglong key = 0;
    {
        data::Connection con;
        setTarget(con, target);
        con.connect();
        key = lastBlock(con).first;
    }
    auto shown = showMainOn(target, key);
    if (!shown)
        return 1;
    dataui::TvornGrid& grid = shown->blocks();
    data::LiveQuery& blocks = *grid.query();
    QScrollBar& bar = *grid.verticalScrollBar();
    const auto atTop = [&] { return !blocks.canFetchBefore() && grid.rowAt(0) == 0 && screenFull(grid); };
    const qint64 limitMs = 60000;

    double dragged = 0, floor = 0;
    int drags = 0;
    auto viaWindow = [&] {
        QElapsedTimer t;
        t.start();
        while (!atTop() && t.elapsed() < limitMs) {
            dragThumbToTop(bar);
            ++drags;
            // What the drag set going (read on the window's thread) is done before the next one.
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
        }
        waitUntil(atTop, 1000);
        dragged = msSince(t);
    };
    auto viaClient = [&] {
        QElapsedTimer t;
        t.start();
        rawFetch(shown->store->IB_Connection1, blocks.preparedSql(), blocks.fetchBlock());
        floor = msSince(t);
    };
    sideBySide(run, viaWindow, viaClient);
    if (!atTop()) {
        std::printf("thumb dragged to the top %d times in %.0f ms standing on block %lld: the list's first row not "
                    "reached, %d rows held, %s rows above them still to read; the list's first screen by the "
                    "client library %.1f ms\n",
                    drags, dragged, key, blocks.rowCount(), blocks.canFetchBefore() ? "some" : "no", floor);
        return 0;
    }
    std::printf("thumb dragged to the top standing on block %lld: the list's first row at the top after %d drag(s), "
                "%.1f ms; the list's first screen by the client library %.1f ms\n",
                key, drags, dragged, floor);
    sample("drag_top_ms", dragged);
    sample("drag_top_floor_ms", floor);
    return 0;
}

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A block number typed into a search box a key at a time at a typist's pace, each key posted to
// the box from a thread of its own at its time: keys typed while the window is busy wait in its
// event queue as a typist's keys do. keyNs[i] is the steady clock's time of key i, once posted
// exceeds i.
class Typist {
public:
    Typist(QWidget* box, const QString& text, int paceMs) : keyNs(size_t(text.size()), 0)
    {
        thread_ = std::thread([this, box, text, paceMs] {
            for (int i = 0; i < text.size(); ++i) {
                if (i > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
                const QString ch = text.mid(i, 1);
                const int key = Qt::Key_0 + ch.front().digitValue();
                QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, ch));
                QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, ch));
                keyNs[size_t(i)] = steadyNs();
                posted = i + 1;
            }
        });
    }
    ~Typist() { thread_.join(); }
    std::vector<qint64> keyNs;
    std::atomic<int> posted{0};

private:
    std::thread thread_;
};

// The times the grid first painted the result of each text of the search box: its current row
// one whose number starts with the text, on the screen, the screen full.
class ResultPaints : public QObject {
public:
    ResultPaints(dataui::TvornGrid& grid, QLineEdit& box) : grid_(grid), box_(box)
    {
        grid.viewport()->installEventFilter(this);
    }
    std::map<QString, qint64> firstNs;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        data::LiveQuery* q = grid_.query();
        const QString text = box_.text();
        if (event->type() == QEvent::Paint && !text.isEmpty() && !firstNs.count(text) && q
            && q->value(QStringLiteral("BLOCKNO")).toString().startsWith(text)
            && blockShown(grid_, q->value(QStringLiteral("BLOCKIND")).toLongLong()) && screenFull(grid_))
            firstNs[text] = steadyNs();
        return false;
    }

private:
    dataui::TvornGrid& grid_;
    QLineEdit& box_;
};

int runTypedSearch(const QString& target, int run)
{
    // A block 79 % of the way down the list in number order, typed by its number; the list is
    // shown from its top, in number order, before the keys come.
    const QVariantList count = firstRowOf(target, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK"));
    const QVariantList far = firstRowOf(target, QStringLiteral("SELECT BLOCKNO FROM TBLBLOCK ORDER BY BLOCKNO ROWS %1 TO %1")
                                                    .arg(count.value(0).toLongLong() * 79 / 100));
    const QVariantList first = firstRowOf(target, QStringLiteral("SELECT FIRST 1 BLOCKIND, RFID FROM TBLBLOCKV ORDER BY 2"));
    if (far.isEmpty() || first.isEmpty())
        return 1;
    const QString number = far[0].toString().left(6);
    const qlonglong firstKey = first[0].toLongLong();
    bool digits = number.size() == 6;
    for (const QChar c : number)
        digits = digits && c.isDigit();
    if (!digits) {
        std::fprintf(stderr, "block number %s is not six digits\n", qPrintable(number));
        return 1;
    }
    auto shown = showMainOn(target, firstKey);
    if (!shown)
        return 1;
    dataui::TvornGrid& grid = shown->blocks();
    data::LiveQuery& blocks = *grid.query();
    clickTitle(grid, QStringLiteral("BLOCKNO"));
    if (!waitUntil([&] { return blocks.orderingColumn() == QLatin1String("BLOCKNO") && screenFull(grid); }, 120000)) {
        std::fprintf(stderr, "the blocks list was not shown in number order\n");
        return 1;
    }
    QTest::qWait(500);
    auto* box = shown->window->findChild<QLineEdit*>(QStringLiteral("IB_IncSearch1"));
    if (!box)
        return 1;
    box->setFocus(Qt::OtherFocusReason);
    QTest::qWait(100);

    // The floor: the row the search lands on found by its number with the two columns a search
    // needs, then the rows of one screen from it, by the client library alone.
    const int screenRows = (grid.viewport()->height() + grid.verticalHeader()->defaultSectionSize() - 1)
                           / grid.verticalHeader()->defaultSectionSize();
    const QString sql = blocks.preparedSql();
    data::Connection& con = shown->store->IB_Connection1;
    double floor = 0;
    auto viaClient = [&] {
        QElapsedTimer t;
        t.start();
        const QString probe = data::addConditions(sql, {QStringLiteral("BLOCKNO STARTING WITH ") + data::quoteLiteral(number)});
        rawFetch(con, data::replaceSelectList(probe, QStringLiteral("BLOCKIND, BLOCKNO")) + QStringLiteral(" ROWS 1"));
        const QString from = data::addConditions(sql, {QStringLiteral("BLOCKNO >= ") + data::quoteLiteral(number)});
        rawFetch(con, from + QStringLiteral(" ROWS ") + QString::number(screenRows));
        floor = msSince(t);
    };

    // The block the whole number lands on: the first in number order starting with it.
    const QVariantList found = firstRowOf(target, QStringLiteral("SELECT FIRST 1 BLOCKIND FROM TBLBLOCKV WHERE "
                                                                 "BLOCKACTIVE = 'Y' AND BLOCKNO STARTING WITH ")
                                                      + data::quoteLiteral(number) + QStringLiteral(" ORDER BY BLOCKNO"));
    if (found.isEmpty())
        return 1;
    const qlonglong key = found[0].toLongLong();

    const int paceMs = 150;
    double typed = 0;
    int searches = 0;
    bool full = false;
    QStringList perKey;
    auto viaWindow = [&] {
        data::setTraceListener([&](const data::TraceEntry& e) {
            if (e.kind == data::TraceKind::Execute && e.sql.contains(QStringLiteral("STARTING WITH")))
                ++searches;
        });
        ResultPaints paints(grid, *box);
        {
            Typist typist(box, number, paceMs);
            full = waitUntil([&] { return typist.posted == number.size() && paints.firstNs.count(number)
                                          && blocks.value(QStringLiteral("BLOCKIND")).toLongLong() == key; },
                             120000);
            const qint64 endNs = steadyNs();
            typed = (endNs - typist.keyNs.back()) / 1e6;
            // What each key waited for its own result to show, where it showed before the next key.
            for (int i = 0; i < number.size(); ++i) {
                const auto p = paints.firstNs.find(number.left(i + 1));
                perKey << (p == paints.firstNs.end() ? QStringLiteral("-")
                                                     : QString::number((p->second - typist.keyNs[size_t(i)]) / 1e6, 'f', 1));
            }
        }
        data::setTraceListener({});
    };
    sideBySide(run, viaWindow, viaClient);
    if (!full) {
        std::fprintf(stderr, "block number %s typed: the block not shown after %.0f ms\n", qPrintable(number), typed);
        return 1;
    }
    std::printf("block number %s typed a key each %d ms in the number order: block %lld shown, its screen full and "
                "painted, %.1f ms after the last key (each key to its own result shown: %s ms, - where a later key "
                "came first; %d searches on the server for %d keys), %d rows held; its row found by the two columns "
                "and a screen of %d rows from it by the client library %.1f ms\n",
                qPrintable(number), paceMs, key, typed, qPrintable(perKey.join(QStringLiteral(", "))), searches,
                int(number.size()), blocks.rowCount(), screenRows, floor);
    sample("typed_search_ms", typed);
    sample("typed_search_floor_ms", floor);
    return 0;
}

// Runs a report command, then closes its preview and waits until the window is gone. Returns the
// process memory while the preview was open (0 when it did not open).
double openAndClosePreview(data::Transaction& transaction, const QString& command, const QString& cls,
                           const ui::ScriptedAsker& asker)
{
    reports::runReportCommand(command, transaction, nullptr);
    QApplication::processEvents();
    QWidget* preview = reports::registry::window(cls);
    if (!preview) {
        std::fprintf(stderr, "the preview of %s did not open\n", qPrintable(command));
        for (const ui::Box& box : asker.shown())
            std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return 0;
    }
    const double open = statusMb("VmRSS:");
    preview->close();
    for (int i = 0; i < 5 && reports::registry::isOpen(cls); ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    return open;
}

// The statements of the usage year-to-date report, with the parameters its set-up gives them,
// each run once by the raw cursor: every row fetched, no value decoded, none of the report's own
// work on the rows. The set-up runs them once through the report first (and so warms the
// server's cache as the preview's own run does). Returns the seconds of the raw runs.
double rawUsageStatements(data::Transaction& transaction)
{
    report::ReportRun run(transaction);
    reports::TRptVizoUse r(run);
    reports::setUpUsageYtd(r, reports::PeriodInputs::current());
    QElapsedTimer t;
    t.start();
    qint64 rows = 0;
    for (report::ReportQuery* q : {&r.IBOQStockCodes, &r.IBOQWorkOrders, &r.IBOQEstimate, &r.IBOQBlockState, &r.IBOQPrevious}) {
        data::Cursor c(transaction);
        c.setSql(q->sql());
        for (const QString& name : c.paramNames())
            c.setParam(name, q->param(name));
        for (bool more = c.open(); more; more = c.next())
            ++rows;
        c.close();
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("usage year-to-date statements by the raw cursor: %.2f s, %lld rows\n", seconds, static_cast<long long>(rows));
    return seconds;
}

int runReportMemory(const QString& target)
{
    // The usage year to date of the bench data's busiest financial year.
    core::YTDYear = 2023;
    core::YTDPeriod = 0;
    // The logo the program ships beside itself.
    core::LogoFilePath = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/Orlet.bmp");
    ui::ScriptedAsker asker;
    auto store = connectStore(target);
    const QString cls = QStringLiteral("TRptVizoUse");
    // The program has shown a report before the one measured (here the month's usage, a few
    // pages): what any first preview loads once (fonts, glyphs, the print system) is then part
    // of "before", and the figure is what the large preview leaves behind.
    if (openAndClosePreview(store->IB_TransactionReport, QStringLiteral("acrptVizoUseage"), cls, asker) == 0)
        return 1;
    // The floor of the first page, taken before the preview (which then finds the server's cache
    // as warm as the floor did).
    const double statements = rawUsageStatements(store->IB_TransactionReport);
    report::returnFreedMemory();
    QApplication::processEvents();
    const double before = statusMb("VmRSS:");
    const double bound = 1.3 * before + 200;
    // The preview opened and closed three times: memory after each close against the memory before
    // the first (the worst of the three counts), peak memory while open against the bound.
    double worstAfter = 0, worstPeak = 0, firstPage = 0;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        resetPeakMemory();
        // The first page: the preview pumps events while it lays its pages out; the timer looks
        // for the first page between them.
        QElapsedTimer clock;
        double shown = 0;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // The registry names the window only once its pages are laid out: look among the windows.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<reports::TQRStandardPreview*>(w);
                    shown == 0 && preview && preview->QRPrinter().pageCount() > 0)
                    shown = clock.nsecsElapsed() / 1e9;
        });
        watch.start();
        clock.start();
        const double open =
            openAndClosePreview(store->IB_TransactionReport, QStringLiteral("acnrptVizoUseageYTD"), cls, asker);
        watch.stop();
        if (open == 0 || shown == 0)
            return 1;
        const double peak = statusMb("VmHWM:");
        const double after = statusMb("VmRSS:");
        std::printf("usage year-to-date preview, cycle %d: first page after %.2f s (raw statements %.2f s), %.1f MB "
                    "before the first cycle, %.1f MB open, peak %.1f MB (bound %.1f MB), %.1f MB after closing\n",
                    cycle, shown, statements, before, open, peak, bound, after);
        if (cycle == 1)
            firstPage = shown;
        worstAfter = std::max(worstAfter, after);
        worstPeak = std::max(worstPeak, peak);
    }
    sample("report_memory_ratio", worstAfter / before);
    sample("report_open_memory_ratio", worstPeak / bound);
    sample("report_first_page_ratio", firstPage / statements);
    return 0;
}

int writeAuditFile(const QString& target, const QString& path, double megabytes)
{
    data::Connection con;
    setTarget(con, target);
    con.connect();
    data::Transaction read(con, data::Isolation::ReadCommitted, true);
    data::Statement blocks(read);
    blocks.prepare(QStringLiteral(
        "SELECT B.RFID, B.BLOCKNO, W.WAREHOUSE, A.LINKTOWAREHOUSE, A.SMALLAREAIND, B.LOCROW, B.LOCPOS, B.LOCHT, "
        "B.\"LENGTH\", B.WIDTH, B.HEIGHT, S.STOCKCODENO FROM TBLBLOCK B JOIN TBLAREA A ON A.AREAIND = B.LINKTOAREA "
        "JOIN TBLWAREHOUSE W ON W.WAREHOUSEIND = A.LINKTOWAREHOUSE "
        "LEFT JOIN TBLSTOCKCODE S ON S.STOCKCODEIND = B.LINKTOSTOCKCODE WHERE B.RFID IS NOT NULL"));
    blocks.execute();
    QFile audit(path);
    if (!audit.open(QIODevice::WriteOnly))
        return 1;
    const qint64 limit = qint64(megabytes * 1024 * 1024);
    int rows = 0;
    while (audit.size() < limit && blocks.fetch()) {
        QStringList fields;
        for (int c = 0; c < 12; ++c)
            fields << workspace::audit::lookupFieldText(blocks.value(c));
        if (rows % 2 == 0)
            fields[5] = QString::number(rows % 7 + 1);  // every other block found in another row
        audit.write(fields.join(QLatin1Char(',')).toLatin1() + ",x,33\xb0" "52.5',151\xb0" "12.3',2026/12/01 10:00:00\r\n");
        ++rows;
    }
    blocks.close();
    read.commitNoRefresh();
    std::printf("audit file: %lld bytes, %d scans\n", static_cast<long long>(audit.size()), rows);
    return audit.size() >= limit ? 0 : 1;
}

int runAuditImport(const QString& target, const QString& path)
{
    data::Connection main;
    setTarget(main, target);
    main.connect();
    data::Transaction mainTransaction(main);
    data::Connection auditConnection;
    ui::ScriptedAsker asker;
    workspace::audit::configureAuditConnection(auditConnection, main);
    workspace::audit::AuditImportEnv env{auditConnection, mainTransaction, {}};
    const double before = statusMb("VmRSS:");
    resetPeakMemory();
    QElapsedTimer t;
    t.start();
    const auto result = workspace::audit::ImportAuditFile(path, env);
    const qint64 importNs = t.nsecsElapsed();
    const double peak = statusMb("VmHWM:");
    std::printf("audit import: %.1f s, %.1f MB before, peak %.1f MB\n", importNs / 1e9, before, peak);
    if (result.outcome != workspace::audit::ImportOutcome::Completed) {
        std::fprintf(stderr, "the import did not complete\n");
        return 1;
    }
    sample("audit_import_mb", peak - before);
    const double seconds = importNs / 1e9;
    const bench::AuditFloor floor = bench::auditUpdateFloor(main, path);
    std::printf("audit import %.1f s (%.0f scans/s); the same updates through the client interface %.1f s "
                "(%lld scans, %.0f scans/s)\n",
                seconds, floor.scans / seconds, floor.seconds, floor.scans, floor.scans / floor.seconds);
    sample("audit_import_ratio", seconds / floor.seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // As the program starts.
    data::keepLocalZoneLoaded();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    try {
        if (mode == QLatin1String("list") && args.size() >= 4)
            return runList(args[2], args[3], args.value(4, QStringLiteral("0")).toInt());
        if (mode == QLatin1String("report-memory") && args.size() >= 3)
            return runReportMemory(args[2]);
        if (mode == QLatin1String("audit-file") && args.size() >= 5)
            return writeAuditFile(args[2], args[3], args[4].toDouble());
        if (mode == QLatin1String("audit-import") && args.size() >= 4)
            return runAuditImport(args[2], args[3]);
        if (mode == QLatin1String("far-key") && args.size() >= 3)
            return runFarKey(args[2]);
        if (mode == QLatin1String("row-floor") && args.size() >= 4)
            return runRowFloor(args[2], args[3].toLongLong());
        if (mode == QLatin1String("far-search") && args.size() >= 3)
            return runFarSearch(args[2], args.value(3, QStringLiteral("0")).toInt());
        if (mode == QLatin1String("sort-far") && args.size() >= 3)
            return runSortFar(args[2], args.value(3, QStringLiteral("0")).toInt());
        if (mode == QLatin1String("drag-top") && args.size() >= 3)
            return runDragTop(args[2], args.value(3, QStringLiteral("0")).toInt());
        if (mode == QLatin1String("typed-search") && args.size() >= 3)
            return runTypedSearch(args[2], args.value(3, QStringLiteral("0")).toInt());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scale_bench: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: scale_bench list LARGE SMALL [RUN] | report-memory DB | audit-file DB FILE MB | "
                 "audit-import DB FILE | far-key DB | row-floor DB KEY | far-search DB [RUN] | sort-far DB [RUN] | "
                 "drag-top DB [RUN] | typed-search DB [RUN]\n");
    return 2;
}

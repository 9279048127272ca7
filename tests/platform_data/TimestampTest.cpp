#include "platform/data/Connection.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/RowStore.h"
#include "platform/data/Statement.h"
#include "platform/data/Timestamps.h"
#include "platform/data/Transaction.h"
#include "ScratchDatabase.h"
#include "support/ZoneLookups.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <time.h>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace quarvo;
using namespace quarvo::data;

namespace {

// A stored timestamp, as the server writes it, and its date and time of day.
struct Stamp {
    const char* literal;  // null: a NULL value
    QDate date;
    QTime time;
};

// Midnight, the last millisecond of a day, the hour that does not exist on the spring change
// day and the hour that happens twice on the autumn one (of the zones below that have them),
// and the first, epoch and last days the server stores.
const Stamp kStamps[] = {
    {"2024-01-15 00:00:00.000", QDate(2024, 1, 15), QTime(0, 0)},
    {"2024-01-15 23:59:59.999", QDate(2024, 1, 15), QTime(23, 59, 59, 999)},
    {"2024-03-31 01:59:59.999", QDate(2024, 3, 31), QTime(1, 59, 59, 999)},
    {"2024-03-31 02:30:00.000", QDate(2024, 3, 31), QTime(2, 30)},
    {"2024-03-31 03:00:00.000", QDate(2024, 3, 31), QTime(3, 0)},
    {"2024-10-27 02:30:00.000", QDate(2024, 10, 27), QTime(2, 30)},
    {"2024-10-27 03:00:00.000", QDate(2024, 10, 27), QTime(3, 0)},
    {"2018-11-03 23:30:00.000", QDate(2018, 11, 3), QTime(23, 30)},
    {"2018-11-04 00:00:00.000", QDate(2018, 11, 4), QTime(0, 0)},
    {"2018-11-04 00:30:00.000", QDate(2018, 11, 4), QTime(0, 30)},
    {"2019-02-16 23:30:00.000", QDate(2019, 2, 16), QTime(23, 30)},
    {"2024-02-29 12:00:00.000", QDate(2024, 2, 29), QTime(12, 0)},
    {"0001-01-01 00:00:00.000", QDate(1, 1, 1), QTime(0, 0)},
    {"1858-11-17 00:00:00.000", QDate(1858, 11, 17), QTime(0, 0)},
    {"9999-12-31 23:59:59.999", QDate(9999, 12, 31), QTime(23, 59, 59, 999)},
    {nullptr, {}, {}},
};

// Runs a test in a time zone (null: the machine's own), and puts the process's zone back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* before = std::getenv("TZ"))
            before_ = before;
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ~ZoneScope()
    {
        if (before_)
            setenv("TZ", before_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> before_;
};

class TimestampTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        zone = std::make_unique<ZoneScope>(GetParam());
        con = db.open();
        con->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, TS TIMESTAMP, BACK TIMESTAMP)"));
        Transaction t(*con);
        int id = 0;
        for (const Stamp& s : kStamps)
            execute(t, QStringLiteral("INSERT INTO T (ID, TS) VALUES (?, CAST(? AS TIMESTAMP))"),
                    {++id, s.literal ? QVariant(QString::fromLatin1(s.literal)) : QVariant()});
        t.commit();
    }

    // The value read for each row must stand for the stored date and time of day, and compare
    // with the same local time built by the program as that one does; read as a local date-time
    // it is that local date-time, down to its text.
    void expectSameAsStored(const QVariant& value, const Stamp& s, bool asLocal = true)
    {
        SCOPED_TRACE(s.literal ? s.literal : "NULL");
        if (!s.literal) {
            EXPECT_TRUE(value.isNull());
            return;
        }
        ASSERT_EQ(value.typeId(), QMetaType::QDateTime);
        const QDateTime read = value.toDateTime();
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.date(), s.date);
        EXPECT_EQ(read.time(), s.time);
        EXPECT_EQ(read.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz")),
                  QStringLiteral("%1 %2").arg(s.date.toString(QStringLiteral("dd/MM/yyyy")),
                                              s.time.toString(QStringLiteral("hh:mm:ss.zzz"))));
        const QDateTime local(s.date, s.time);
        if (local.isValid() && local.date() == s.date && local.time() == s.time) {
            EXPECT_EQ(read, local);
            EXPECT_EQ(read.toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
            EXPECT_EQ(read.offsetFromUtc(), local.offsetFromUtc());
            if (asLocal) {
                EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
                EXPECT_EQ(read.toString(Qt::ISODateWithMs), local.toString(Qt::ISODateWithMs));
            }
        }
    }

    // Writes each value read back through a parameter and checks that the server holds the
    // same timestamp as before.
    void expectWrittenBackUnchanged(const QVariantList& values)
    {
        Transaction t(*con);
        for (int i = 0; i < values.size(); ++i)
            execute(t, QStringLiteral("UPDATE T SET BACK = ? WHERE ID = ?"), {values[i], i + 1});
        EXPECT_EQ(selectValue(t, QStringLiteral("SELECT COUNT(*) FROM T WHERE TS IS DISTINCT FROM BACK")).toInt(), 0);
        t.rollback();
    }

    std::unique_ptr<ZoneScope> zone;
    test::ScratchDatabase db;
    std::unique_ptr<Connection> con;
};

TEST_P(TimestampTest, StatementReadsTheStoredDateAndTimeAndWritesThemBack)
{
    Transaction t(*con);
    Statement st(t);
    st.prepare(QStringLiteral("SELECT TS FROM T ORDER BY ID"));
    st.execute();
    QVariantList values;
    for (const Stamp& s : kStamps) {
        ASSERT_TRUE(st.fetch());
        expectSameAsStored(st.value(0), s);
        values.append(st.value(0));
    }
    EXPECT_FALSE(st.fetch());
    expectWrittenBackUnchanged(values);
}

TEST_P(TimestampTest, HeldRowsReadTheStoredDateAndTimeAndWriteThemBack)
{
    Transaction t(*con);
    LiveQuery q(t);
    q.setSql(QStringLiteral("SELECT ID, TS FROM T ORDER BY ID"));
    q.open();
    q.fetchAll();
    ASSERT_EQ(q.rowCount(), int(std::size(kStamps)));
    QVariantList values;
    for (int row = 0; row < q.rowCount(); ++row) {
        expectSameAsStored(q.value(row, 1), kStamps[row]);
        values.append(q.value(row, 1));
    }
    expectWrittenBackUnchanged(values);

    // Located by a date-time the program builds, and by the text a bookmark keeps of one.
    q.setKeyColumns({QStringLiteral("TS")});
    for (int row : {1, 11, 13}) {
        SCOPED_TRACE(kStamps[row].literal);
        q.moveTo(0);
        ASSERT_TRUE(q.locate({QStringLiteral("TS")}, {QDateTime(kStamps[row].date, kStamps[row].time)}));
        EXPECT_EQ(q.value(QStringLiteral("ID")).toInt(), row + 1);
        const QString text = QDateTime(kStamps[row].date, kStamps[row].time).toString(Qt::ISODateWithMs);
        q.moveTo(0);
        ASSERT_TRUE(q.gotoBookmark(text));
        EXPECT_EQ(q.value(QStringLiteral("ID")).toInt(), row + 1);
        EXPECT_EQ(q.bookmark(), text);
    }
}

// Timestamps read again are copied, not built again with a look-up of the zone each.
TEST_P(TimestampTest, RepeatedTimestampsLookTheZoneUpOnce)
{
    Transaction t(*con);
    execute(t, QStringLiteral("DELETE FROM T"));
    for (int i = 0; i < 600; ++i)
        execute(t, QStringLiteral("INSERT INTO T (ID, TS) VALUES (?, ?)"),
                {i, QDateTime(QDate(2024, 5, 1 + i % 3), QTime(8 + i % 2, 0))});
    Statement st(t);
    st.prepare(QStringLiteral("SELECT TS FROM T ORDER BY ID"));
    st.execute();
    LiveQuery q(t);
    q.setSql(QStringLiteral("SELECT TS FROM T ORDER BY ID"));
    q.open();
    q.fetchAll();
    const int before = test::zoneLookups();
    int read = 0;
    for (; st.fetch(); ++read) {
        const QDateTime value = st.value(0).toDateTime();
        EXPECT_EQ(value.date(), QDate(2024, 5, 1 + read % 3));
        EXPECT_EQ(value.time(), QTime(8 + read % 2, 0));
        EXPECT_EQ(q.value(read, 0).toDateTime().date(), value.date());
        EXPECT_EQ(q.value(read, 0).toDateTime().time(), value.time());
    }
    EXPECT_EQ(read, 600);
    EXPECT_LT(test::zoneLookups() - before, 60);
}

INSTANTIATE_TEST_SUITE_P(Zones, TimestampTest,
                         ::testing::Values(nullptr, "Europe/Berlin", "America/Sao_Paulo"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param ? info.param : "Machine") ==
                                            "Machine"
                                        ? std::string("MachineZone")
                                        : QString::fromLatin1(info.param).remove(QLatin1Char('/')).toStdString();
                         });

// Keeping the machine's zone file loaded names it in TZ when TZ is unset, and changes no local
// time: every value of the table reads back with the offset it had before.
TEST(LocalZone, KeptLoadedWithTheSameOffsets)
{
    ZoneScope machine(nullptr);
    QVector<int> offsets;
    for (const Stamp& s : kStamps)
        if (s.literal)
            offsets.append(QDateTime(s.date, s.time).offsetFromUtc());
    data::keepLocalZoneLoaded();
    EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
    QVector<int> kept;
    for (const Stamp& s : kStamps)
        if (s.literal)
            kept.append(QDateTime(s.date, s.time).offsetFromUtc());
    EXPECT_EQ(kept, offsets);

    // A zone the user set is left alone.
    ZoneScope own("Europe/Berlin");
    data::keepLocalZoneLoaded();
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Berlin");
}

}  // namespace

#include "production/charts/GanttContent.h"

#include <gtest/gtest.h>

namespace quarvo::production {
namespace {

const QDateTime kT(QDate(2024, 5, 10), QTime(9, 30));

TransactionRow tr(int day, int level, const QString& name = QStringLiteral("Block 0101"),
                  const QString& desc = QStringLiteral("Purchased"), const QString& comment = QStringLiteral("c"))
{
    return {kT.addDays(day), level, name, desc, comment};
}

struct ExpectedBar {
    int row;
    int series;
    int fromDay;  // days from kT
    int toDay;
};

// Rows of a block's history become bars: four days around each date, each row on its own line
// counted over all rows, in the series of its level; other levels and undated rows keep their
// line but draw nothing. The axis starts 60 days before the first row and ends 60 days after
// the last billet row, or after the latest row when that is later or there is no billet row.
TEST(TransactionContentTest, RowsBecomeBarsAndBounds)
{
    struct Case {
        const char* name;
        QVector<TransactionRow> rows;
        QVector<ExpectedBar> bars;
        int minDay, maxDay;  // days from kT; ignored when no bounds are expected
        bool bounds;
    } cases[] = {
        {"all three levels",
         {tr(0, 1), tr(5, 1), tr(5, 2), tr(7, 2), tr(9, 3)},
         {{0, BlockTrans, -2, 2}, {1, BlockTrans, 3, 7}, {2, SlabTrans, 3, 7}, {3, SlabTrans, 5, 9}, {4, ItemTrans, 7, 11}},
         -60, 69, true},
        {"block level only: no empty series, end after the latest row",
         {tr(3, 1), tr(1, 1), tr(8, 1)},
         {{0, BlockTrans, 1, 5}, {1, BlockTrans, -1, 3}, {2, BlockTrans, 6, 10}},
         -57, 68, true},
        {"same day: one line each",
         {tr(2, 2), tr(2, 2)},
         {{0, SlabTrans, 0, 4}, {1, SlabTrans, 0, 4}},
         -58, 62, true},
        {"other levels keep their line",
         {tr(0, 0), tr(1, 4), tr(2, 3)},
         {{2, ItemTrans, 0, 4}},
         -60, 62, true},
        {"a block row long after the last billet still fits",
         {tr(0, 1), tr(200, 1), tr(10, 3)},
         {{0, BlockTrans, -2, 2}, {1, BlockTrans, 198, 202}, {2, ItemTrans, 8, 12}},
         -60, 260, true},
        {"undated first row: the next dated row starts the axis",
         {{QDateTime(), 1, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, tr(4, 2)},
         {{1, SlabTrans, 2, 6}},
         -56, 64, true},
        {"empty history", {}, {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GanttContent content = transactionContent(c.rows);
        ASSERT_EQ(content.bars.size(), c.bars.size());
        for (int i = 0; i < c.bars.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(content.bars[i].row, c.bars[i].row);
            EXPECT_EQ(content.bars[i].series, c.bars[i].series);
            EXPECT_EQ(content.bars[i].start, kT.addDays(c.bars[i].fromDay));
            EXPECT_EQ(content.bars[i].end, kT.addDays(c.bars[i].toDay));
        }
        EXPECT_EQ(content.axisMinimum.isValid(), c.bounds);
        EXPECT_EQ(content.axisMaximum.isValid(), c.bounds);
        if (c.bounds) {
            EXPECT_EQ(content.axisMinimum, kT.addDays(c.minDay));
            EXPECT_EQ(content.axisMaximum, kT.addDays(c.maxDay));
        }
    }
}

// Labels read "name - type, comment", with the comma also when the comment is empty.
TEST(TransactionContentTest, LabelsJoinNameTypeAndComment)
{
    const GanttContent content =
        transactionContent({tr(0, 1, QStringLiteral("Block 0101"), QStringLiteral("Purchased"), QStringLiteral("Ref 7")),
                            tr(1, 2, QStringLiteral("Slab 0101/1"), QStringLiteral("Slabs created"), QString())});
    ASSERT_EQ(content.bars.size(), 2);
    EXPECT_EQ(content.bars[0].label, QStringLiteral("Block 0101 - Purchased, Ref 7"));
    EXPECT_EQ(content.bars[1].label, QStringLiteral("Slab 0101/1 - Slabs created, "));
}

// The three levels are told apart by colour and end marker, in level order.
TEST(TransactionContentTest, EachLevelHasItsOwnColourAndMarker)
{
    const QVector<chart::GanttSeries> s = transactionSeries();
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[BlockTrans].title, QStringLiteral("BlockTrans"));
    EXPECT_EQ(s[SlabTrans].title, QStringLiteral("SlabTrans"));
    EXPECT_EQ(s[ItemTrans].title, QStringLiteral("ItemTrans"));
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            EXPECT_NE(s[a].color, s[b].color);
            EXPECT_NE(s[a].marker, s[b].marker);
        }
}

// A schedule runs from its planned start to its planned completion; a completion that is
// empty, the same day or earlier gives a bar of no length at the start. Titles are cut to 255.
TEST(ScheduleContentTest, SchedulesBecomeBars)
{
    const QDate d(2025, 11, 7);
    const QString longTitle = QString(300, QLatin1Char('T'));
    struct Case {
        const char* name;
        ScheduleRow row;
        QDate end;
        QString label;
    } cases[] = {
        {"completion after start", {d, d.addDays(70), QStringLiteral("Copings")}, d.addDays(70), QStringLiteral("Copings")},
        {"open-ended", {d, QDate(), QStringLiteral("Steps")}, d, QStringLiteral("Steps")},
        {"same day", {d, d, QStringLiteral("A")}, d, QStringLiteral("A")},
        {"completion before start", {d, d.addDays(-5), QStringLiteral("B")}, d, QStringLiteral("B")},
        {"long title", {d, d.addDays(1), longTitle}, d.addDays(1), longTitle.left(255)},
    };
    QVector<ScheduleRow> rows;
    for (const Case& c : cases)
        rows.append(c.row);
    const QVector<chart::GanttBar> bars = scheduleBars(rows);
    ASSERT_EQ(bars.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(bars[i].row, i);
        EXPECT_EQ(bars[i].start, QDateTime(d, QTime(0, 0)));
        EXPECT_EQ(bars[i].end, QDateTime(cases[i].end, QTime(0, 0)));
        EXPECT_EQ(bars[i].label, cases[i].label);
    }
    EXPECT_TRUE(scheduleBars({}).isEmpty());
}

// The schedule axis: three days either side of the bounds; no completion, or only completions
// before the earliest start, end it three days after that start; no start, no bounds.
TEST(ScheduleContentTest, AxisFromTheBounds)
{
    const QDate s(2025, 11, 7);
    struct Case {
        const char* name;
        QDate start, finish;
        QDate min, max;
    } cases[] = {
        {"both", s, s.addDays(445), s.addDays(-3), s.addDays(448)},
        {"no completion", s, QDate(), s.addDays(-3), s.addDays(3)},
        {"completions all earlier", s, s.addDays(-10), s.addDays(-3), s.addDays(3)},
        {"no schedule", QDate(), QDate(), QDate(), QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto axis = scheduleAxis(c.start, c.finish);
        EXPECT_EQ(axis.first.date(), c.min);
        EXPECT_EQ(axis.second.date(), c.max);
    }
}

}  // namespace
}  // namespace quarvo::production

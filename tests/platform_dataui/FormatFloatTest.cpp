/*
 * Tests formatFloat, which turns a double into text under a mask of digit places, group and
 * decimal separators, up to three sections and quoted literals, taking the separators from the
 * given QLocale. The last test also runs formatValue, which applies the same masks to numeric
 * column values and passes other values through. The rounding test sweeps many magnitudes to pin
 * ties of the decimal form to rounding away from zero.
 */
#include "platform/dataui/DisplayFormat.h"
#include "platform/dataui/FormatFloat.h"

#include <gtest/gtest.h>

namespace quarvo::dataui {
namespace {

// One row of the mask table: the mask, the double, and the text formatFloat must give under the C
// locale.
struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

TEST(FormatFloat, MasksOfTheGridsAndReports)
{
    // With sections, an empty negative section falls back to the first one with a minus, so -12.3
    // gives -12.30. A value that rounds to zero, such as 0.001 under #0, takes the zero section.
    const MaskCase cases[] = {
        // a mask of '#' only shows nothing for zero, and rounds to whole units
        {"###,###,###", 0.0, ""},
        {"###,###,###", 0.4, ""},
        {"###,###,###", 0.5, "1"},
        {"###,###,###", 1234567.0, "1,234,567"},
        {"###,###,###", -1234.0, "-1,234"},
        {"###,###,###", 1234567890123.0, "1,234,567,890,123"},
        // fixed decimals
        {"###,###,##0.00", 0.0, "0.00"},
        {"###,###,##0.00", 1234.5, "1,234.50"},
        {"###,###,##0.00", 2.675, "2.68"},
        {"###,###,##0.00", 999.995, "1,000.00"},
        {"###,###,##0.00", -0.001, "0.00"},
        {"###,###,##0.00", -12.345, "-12.35"},
        {"###,##0.000", 1234.5678, "1,234.568"},
        {"###,##0.000", 0.0004, "0.000"},
        {"###,###.00", 0.5, ".50"},
        {"0.#00", 1.5, "1.500"},
        {"###,##0.##", 3.0, "3"},
        {"###,##0.##", 3.1, "3.1"},
        // sections: positive;negative;zero
        {"###,###,###.#0;; ", 0.0, " "},
        {"###,###,###.#0;; ", 12.3, "12.30"},
        {"###,###,###.#0;; ", -12.3, "-12.30"},
        {"###,###,###.#0;; ", 0.001, " "},
        {"0.00;(0.00)", -5.0, "(5.00)"},
        {"0.00;(0.00);\"nil\"", 0.0, "nil"},
        {"0.0 'm3'", 2.25, "2.3 m3"},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(formatFloat(QString::fromLatin1(c.mask), c.value, QLocale::c()), QString::fromLatin1(c.expected))
            << c.mask << " " << c.value;
}

// Volumes of three decimals and those a hair either side of a tie at the fourth: a tie rounds up
// (half away from zero, on the number's 15-digit form), whatever its binary leftovers.
TEST(FormatFloat, RoundsTiesOfTheDecimalFormUp)
{
    // Builds the expected text from a count of thousandths: 1234 gives 1.234 and 5 gives 0.005,
    // with the remainder padded to three digits.
    const auto thousandths = [](long long n) {
        return QStringLiteral("%1.%2").arg(n / 1000).arg(n % 1000, 3, 10, QLatin1Char('0'));
    };
    struct Offset {
        double add;  // in thousandths
        int roundsUp;
    };
    const Offset offsets[] = {{0, 0}, {0.4, 0}, {0.49999, 0}, {0.5, 1}, {0.50001, 1}, {0.6, 1}, {0.99999, 1}};
    // k grows by about half each time plus seven (0, 7, 17, 32, ...), so the sweep reaches
    // eight-digit counts in a few dozen steps, and each offset tests below, at and above the tie.
    for (long long k = 0; k < 100000000; k = k * 3 / 2 + 7) {
        for (const Offset& o : offsets) {
            const double value = (double(k) + o.add) / 1000.0;
            ASSERT_EQ(formatFloat(QStringLiteral("0.000"), value, QLocale::c()), thousandths(k + o.roundsUp))
                << k << " + " << o.add;
            // The negative side mirrors the positive one, with a minus only when the rounded count
            // is not zero, so -0.0004 prints 0.000.
            ASSERT_EQ(formatFloat(QStringLiteral("0.000"), -value, QLocale::c()),
                      (k + o.roundsUp > 0 ? QStringLiteral("-") : QString()) + thousandths(k + o.roundsUp))
                << -value;
        }
    }
    // Every tie of k plus half a thousandth below 300 is checked one by one, whatever binary form
    // the division leaves.
    for (long long k = 0; k < 300000; ++k) {
        const double value = (double(k) + 0.5) / 1000.0;
        ASSERT_EQ(formatFloat(QStringLiteral("0.000"), value, QLocale::c()), thousandths(k + 1)) << value;
    }
}

TEST(FormatFloat, SeparatorsFollowTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(formatFloat(QStringLiteral("###,###,##0.00"), 1234567.5, german), QStringLiteral("1.234.567,50"));
}

TEST(FormatFloat, DisplayTextOfColumnValues)
{
    const QString mask = QStringLiteral("###,###,###");
    EXPECT_EQ(formatValue(QVariant(), mask), QString());
    EXPECT_EQ(formatValue(QVariant(qlonglong(0)), mask), QString());
    EXPECT_EQ(formatValue(QVariant(qlonglong(45000)), mask), QStringLiteral("45,000"));
    EXPECT_EQ(formatValue(QVariant(1234.4), mask), QStringLiteral("1,234"));
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("ABC")), mask), QStringLiteral("ABC"));
    EXPECT_EQ(formatValue(QVariant(12.5), QString()), QStringLiteral("12.5"));
    // Without a mask a float shows its 15 significant digits, not the binary leftovers.
    EXPECT_EQ(formatValue(QVariant(0.1 + 0.2), QString()), QStringLiteral("0.3"));
    // An empty mask uses no grouping but still takes the decimal comma from the German locale.
    EXPECT_EQ(formatFloat(QString(), 1234567.25, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("1234567,25"));
}

}  // namespace
}  // namespace quarvo::dataui

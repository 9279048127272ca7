/*
 * Checks the number-text helpers against tables of inputs: readTypedNumber either accepts the
 * whole string or returns nothing, and reports how many decimals the typed text shows;
 * formatDecimals counts the decimals a display format shows; plainNumberText writes a number
 * without an exponent.
 */
#include "platform/data/TypedNumber.h"

#include <gtest/gtest.h>

using namespace quarvo::data;

namespace {

// Typed text read whole in the program's number format: the comma only groups thousands, and a
// power of ten moves the decimal point.
TEST(TypedNumber, ReadsTheWholeTextOrNothing)
{
    // value and decimals are read only when number is true; refused texts carry zeros there.
    struct Case {
        const char* text;
        bool number;
        double value;
        int decimals;
    };
    const Case cases[] = {
        {"1450", true, 1450, 0},       {" 2.5 ", true, 2.5, 1},      {"1,250", true, 1250, 0},
        {"12,500.75", true, 12500.75, 2}, {"-3", true, -3, 0},      {"+0.125", true, 0.125, 3},
        {".5", true, 0.5, 1},          {"150.125", true, 150.125, 3}, {"1,234,567", true, 1234567, 0},
        {"12,5", false, 0, 0},         {"1,25", false, 0, 0},        {"1,2500", false, 0, 0},
        {"1e9", true, 1e9, 0},         {"1.25e1", true, 12.5, 1},    {"2.5E-1", true, 0.25, 2},
        {",250", false, 0, 0},         {"1e", false, 0, 0},          {"1.2.3", false, 0, 0},
        {"12x", false, 0, 0},          {"-", false, 0, 0},           {".", false, 0, 0},
        {"1 250", false, 0, 0},        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto n = readTypedNumber(QString::fromLatin1(c.text), QLocale::c());
        // ASSERT rather than EXPECT, so a wrong answer for a refused text ends the test before the
        // dereference below.
        ASSERT_EQ(n.has_value(), c.number);
        if (!n)
            continue;
        EXPECT_DOUBLE_EQ(n->value, c.value);
        // The exponent shifts the count: "1.25e1" has two digits after the point, less one for e1,
        // giving 1; "2.5E-1" has one plus one, giving 2; "1e9" stays at 0.
        EXPECT_EQ(n->decimals, c.decimals);
    }
}

TEST(TypedNumber, DecimalsShownByADisplayFormat)
{
    // Only the first ';' section counts, so the format with its negative and blank sections still
    // gives 1.
    const std::pair<const char*, int> cases[] = {
        {"###,###,##0.00", 2}, {"###,##0.000", 3}, {"###,###", 0}, {"", 0}, {"#,##0.0;-#,##0.0;' '", 1}};
    for (const auto& [format, decimals] : cases)
        EXPECT_EQ(formatDecimals(QString::fromLatin1(format)), decimals) << format;
}

TEST(TypedNumber, PlainTextOfANumberHasNoExponent)
{
    EXPECT_EQ(plainNumberText(100000), QStringLiteral("100000"));
    EXPECT_EQ(plainNumberText(99999.5), QStringLiteral("99999.5"));
}

}  // namespace

/*
 * Tests the text and number helpers: zero padding, degree-and-minute conversion, map-query
 * coordinates, reading the minor version and turning HTML into plain text. The parameterised
 * fixture runs the padding and coordinate tests under English and under German. This checks that a
 * comma decimal separator in the default QLocale or the C library's LC_NUMERIC does not leak into
 * results or parsing. Each SetUp changes both locales and each TearDown restores them, so test
 * order does not matter. The other tests are plain TEST cases and run once.
 */
#include "core/util/ConversionError.h"
#include "core/util/Utils.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace quarvo::core;

namespace {

// Runs each test once under English and once under a comma-decimal locale: the default QLocale
// and, where the system has one installed, the C library's LC_NUMERIC.
class UnderLocale : public testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override
    {
        // The pointer setlocale returns may be overwritten by the next call, so the name is copied
        // into a std::string before the locale changes.
        savedNumeric_ = std::setlocale(LC_NUMERIC, nullptr);
        QLocale::setDefault(QLocale(GetParam()));
        if (GetParam() == QLocale::German) {
            // The first name the system accepts wins; French and Dutch also use a decimal comma.
            // If none is installed, only the QLocale default changes.
            for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"})
                if (std::setlocale(LC_NUMERIC, name))
                    break;
        }
    }
    void TearDown() override
    {
        std::setlocale(LC_NUMERIC, savedNumeric_.c_str());
        // Resets to the C locale, not to a saved default.
        QLocale::setDefault(QLocale::c());
    }

private:
    std::string savedNumeric_;
};

// The name generator turns each language into its code, so the runs show up with suffixes such as
// /en and /de.
INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale, testing::Values(QLocale::English, QLocale::German),
                         [](const auto& info) { return QLocale::languageToCode(info.param).toStdString(); });

}  // namespace

TEST_P(UnderLocale, PadsTextsWithZeros)
{
    // Blanks at the ends do not count, so "  7" to width 4 gives "0007", but a tab is kept with
    // zeros placed before it. A text longer than 10 keeps its first 10 characters. A width of 0 or
    // below leaves the text as it is.
    const struct {
        QString value;
        int width;
        QString expected;
    } cases[] = {
        {QStringLiteral("  7"), 4, QStringLiteral("0007")},
        {QStringLiteral("12345"), 4, QStringLiteral("12345")},
        {QStringLiteral("\t7"), 4, QStringLiteral("00\t7")},
        {QStringLiteral("123456789012"), 4, QStringLiteral("1234567890")},
        {QStringLiteral(""), 3, QStringLiteral("000")},
        {QStringLiteral("7"), 0, QStringLiteral("7")},
        {QStringLiteral("7"), -2, QStringLiteral("7")},
        // Widths above the 10-character limit stop at the limit.
        {QStringLiteral("7"), 11, QStringLiteral("0000000007")},
        {QStringLiteral("7"), 1000, QStringLiteral("0000000007")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadWithZeros(c.value, c.width), c.expected) << c.value.toStdString() << " to " << c.width;
}

TEST_P(UnderLocale, PadsNumbersWithZeros)
{
    // Zeros go in front of the minus sign, so -5 to width 3 gives "0-5". A number wider than the
    // width is kept whole, and a width above 10 is held at 10.
    const struct {
        int value;
        int width;
        QString expected;
    } cases[] = {
        {3, 2, QStringLiteral("03")},
        {12, 2, QStringLiteral("12")},
        {-5, 3, QStringLiteral("0-5")},
        {1234567, 2, QStringLiteral("1234567")},
        {42, 50, QStringLiteral("0000000042")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToZeroPadded(c.value, c.width), c.expected) << c.value << " to " << c.width;
}

TEST_P(UnderLocale, ConvertsDegreesAndMinutesWithADecimalPoint)
{
    // The minutes are divided by 60 and added: 52.5 / 60 = 0.875, so 33°52.5' gives 33.875.
    // Results have at most 15 significant digits, as in 33.3333333333333, and use a decimal point
    // under both locales. Blanks around the parts are tolerated.
    const struct {
        QString stored;
        QString expected;
    } cases[] = {
        {QStringLiteral("33\u00b052.5'"), QStringLiteral("33.875")},
        {QStringLiteral("151\u00b012'"), QStringLiteral("151.2")},
        {QStringLiteral("33\u00b020'"), QStringLiteral("33.3333333333333")},
        {QStringLiteral("12\u00b00.0001'"), QStringLiteral("12.0000016666667")},
        {QStringLiteral("0\u00b030'"), QStringLiteral("0.5")},
        {QStringLiteral("0\u00b00.0003'"), QStringLiteral("0.000005")},
        {QStringLiteral(" 27\u00b0 0.6 '"), QStringLiteral("27.01")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DegMinToDecimal(c.stored), c.expected) << c.stored.toStdString();
}

TEST_P(UnderLocale, RejectsMalformedCoordinates)
{
    // Both the degree sign and the closing apostrophe are required, in that order. Degrees must be
    // a whole number and minutes a number written with a point, even under German. Minutes must
    // not be empty, and "inf" is refused.
    const QString malformed[] = {
        QString(),
        QStringLiteral("33.875"),
        QStringLiteral("33\u00b052.5"),
        QStringLiteral("33'52.5\u00b0"),
        QStringLiteral("33\u00b052,5'"),
        QStringLiteral("3a\u00b052.5'"),
        QStringLiteral("33.5\u00b052'"),
        QStringLiteral("33\u00b0'"),
        QStringLiteral("33\u00b0inf'"),
    };
    for (const QString& s : malformed)
        EXPECT_THROW(DegMinToDecimal(s), ConversionError) << s.toStdString();
}

TEST(Utils, PreparesCoordinatesForAMapQuery)
{
    // The first degree sign becomes %C2%B0, its UTF-8 bytes percent-escaped, and a later one stays
    // as it is. Text without a degree sign gets one in front, and S or E is appended for latitude
    // or longitude.
    const struct {
        QString stored;
        QString latitude;
        QString longitude;
    } cases[] = {
        {QStringLiteral("33\u00b052.5'"), QStringLiteral("33%C2%B052.5'S"), QStringLiteral("33%C2%B052.5'E")},
        {QStringLiteral("33"), QStringLiteral("%C2%B033S"), QStringLiteral("%C2%B033E")},
        {QStringLiteral("1\u00b02\u00b0'"), QStringLiteral("1%C2%B02\u00b0'S"), QStringLiteral("1%C2%B02\u00b0'E")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LatitudeForMapQuery(c.stored), c.latitude);
        EXPECT_EQ(LongitudeForMapQuery(c.stored), c.longitude);
    }
}

TEST(Utils, ReadsTheMinorVersion)
{
    // The minor is the second dot-separated field with blanks trimmed, so " 3 . 12 .1" gives 12.
    // With only one field the result is -1. A non-number in the first or second field throws, so
    // "x.5.0.0" throws even though its minor is 5.
    const struct {
        QString version;
        int minor;
    } cases[] = {
        {QStringLiteral("2.5.0.0"), 5},
        {QStringLiteral(" 3 . 12 .1"), 12},
        {QStringLiteral("4"), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionMinorOf(c.version), c.minor) << c.version.toStdString();
    EXPECT_THROW(VersionMinorOf(QStringLiteral("x.5.0.0")), ConversionError);
    EXPECT_THROW(VersionMinorOf(QStringLiteral("2.beta")), ConversionError);

    // The index picks the entry of names to read. FileVersion at index 2 must give the build's
    // minor, while ProductName at index 1 and an unknown name at index 2 must give -1.
    const QStringList names{QStringLiteral("CompanyName"), QStringLiteral("ProductName"), QStringLiteral("FileVersion")};
    EXPECT_EQ(GetVersionMinor(names, 2), QUARVO_VERSION_MINOR);
    EXPECT_EQ(GetVersionMinor(names, 1), -1);
    EXPECT_EQ(GetVersionMinor({names[0], names[1], QStringLiteral("NoSuchValue")}, 2), -1);
}

TEST(Utils, TurnsAMailBodyIntoPlainText)
{
    // Each paragraph ends in a newline, and &amp; is decoded to &.
    EXPECT_EQ(HtmlToPlainText(QStringLiteral("<p>Hello <b>World</b></p><p>Stone &amp; slab</p>")),
              QStringLiteral("Hello World\nStone & slab"));

    const QString mail = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n<html>\n<head>\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; \ncharset=iso-8859-1\">\n"
        "<title>Tessaline [Quarvo] Emailer</title>\n</head>\n<body>\n"
        "<table width=\"100%\" cellspacing=0 cellpadding=3 border=0>\n<TR>\n<TD width=32\n<IMG src=cid:imageLogo\n"
        "border=\"0\"></TD>\n<TD><font face=\"Tahoma\" size=\"2\"><b>Tessaline [Quarvo]</b></font><br>"
        "<font face=\"Tahoma\"\nsize=\"1\">This email has been server generated, please do not reply.</font></TD>\n"
        "</TR></table>\n<p><font face=\"Tahoma\" size=\"2\">01.03.2024 10:15:00\n: Test email from "
        "<b>Tessaline [Quarvo]</b>\n</font></p>\n</body>\n</html>");
    // Every tag and the title text must go. A <br> must become a newline. A line break inside a
    // paragraph must become a space, as before the colon in the time stamp line.
    const QString text = HtmlToPlainText(mail);
    EXPECT_FALSE(text.contains(QLatin1Char('<'))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Emailer"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tessaline [Quarvo]\nThis email has been server generated, please do "
                                             "not reply.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("01.03.2024 10:15:00 : Test email from Tessaline [Quarvo]")))
        << text.toStdString();
}

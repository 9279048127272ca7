// A one-line box keeps its text on one line: a line break put into it is a space between the
// words it separated, and nothing at the text's start or end.
#include "platform/ui/OneLineText.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace quarvo;

TEST(OneLineText, LineBreaksBecomeOneSpaceBetweenWords)
{
    struct Case {
        const char16_t* text;
        const char16_t* one;
    };
    const Case cases[] = {
        {u"Library heads", u"Library heads"},
        {u"Library heads\nPrices held", u"Library heads Prices held"},
        {u"Library heads\r\nPrices held", u"Library heads Prices held"},
        {u"a\r\rb\n\n\nc", u"a b c"},
        {u"a\u2029b\u2028c\u0085d\ve\ff", u"a b c d e f"},
        {u"\r\nheads\n", u"heads"},
        {u"two  spaces\n", u"two  spaces"},
        {u"\n\n", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::onOneLine(QString::fromUtf16(c.text)).toStdString(), QString::fromUtf16(c.one).toStdString());
}

// Every one-line box of the program keeps to one line, without a word from the window that made
// it: the text put in by an edit is put on one line, the cursor after what was put in.
TEST(OneLineText, EveryOneLineBoxOfTheProgramKeepsToOneLine)
{
    QLineEdit box;
    box.show();  // the application object takes every box as it is first shown
    box.setText(QStringLiteral("ab"));
    box.setCursorPosition(1);
    box.insert(QStringLiteral("X\nY\n"));  // as a paste does
    EXPECT_EQ(box.text().toStdString(), "aX Y b");
    EXPECT_EQ(box.cursorPosition(), 5);
    QTest::keyClicks(&box, QStringLiteral("z"));
    EXPECT_EQ(box.text().toStdString(), "aX Y zb");
}

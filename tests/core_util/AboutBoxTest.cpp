/*
 * Drives a shown about box with synthetic mouse events and checks its texts, its OK button, the
 * link label's colour states and the logo's click, and also the parsing of comma-separated colour
 * strings. The fixture swaps the web address opener for a lambda that appends each address to
 * opened_, so clicks can be checked without opening anything. It puts the saved opener back
 * afterwards. moveOver and click aim at a widget's centre and deliver events through
 * QApplication::sendEvent, which returns only after the widget has handled them, so the
 * expectation right after each call sees the result. The colour checks depend on the order hover,
 * leave, click, leave.
 */
#include "core/about/About.h"
#include "core/util/ConversionError.h"
#include "core/util/VersionInfo.h"
#include "core/util/WebAddress.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace quarvo::core;

namespace {

// An open About box whose web addresses are recorded instead of opened.
class AboutBoxTest : public testing::Test {
protected:
    // Swapping the opener before show() means an address opened while the box appears is already
    // recorded. The returned opener is kept so TearDown can restore the shared hook for later
    // tests.
    void SetUp() override
    {
        // The lambda captures this, so it must be replaced in TearDown before the fixture and
        // opened_ are destroyed.
        previous_ = SetWebAddressOpener([this](const QString& address) { opened_ << address; });
        box_.show();
    }
    void TearDown() override { SetWebAddressOpener(previous_); }

    void moveOver(QWidget* widget)
    {
        // The centre lies inside any widget whatever its size, for example 40.0, 10.0 for an 80 by
        // 20 label, so the widget's own hit test sees a point within its bounds.
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        // No button is held, so the widget sees a plain hover move. The global position is mapped
        // from the same point so both coordinates agree.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    void click(QWidget* widget)
    {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        // The press reports the left button both as the cause and as held.
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The release names the left button as the cause but no longer as held, which is the state
        // after letting go.
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // Press must come before release; a release alone does not make a click.
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }

    // Built with the fixture before SetUp runs, and shown in SetUp.
    TAboutBox box_;
    QStringList opened_;
    // The opener in force before SetUp, restored in TearDown.
    WebAddressOpener previous_;
};

// Expected link colours: fuchsia before any click, hover while the pointer is on the link, visited
// once the link has been followed.
const QColor fuchsia(255, 0, 255);
const QColor hover(128, 0, 128);
const QColor visited(0, 0, 255);

}  // namespace

TEST_F(AboutBoxTest, ShowsIdentityAndVersion)
{
    EXPECT_TRUE(box_.isVisible());
    EXPECT_EQ(box_.windowTitle(), QStringLiteral("Ombrevale - Quarvo"));
    // The fourth field of the shown version is expected to be 0; the first three come from the
    // build's version macros.
    EXPECT_EQ(box_.VersionNumber->text(), QStringLiteral("%1.%2.%3.0")
                                              .arg(QUARVO_VERSION_MAJOR)
                                              .arg(QUARVO_VERSION_MINOR)
                                              .arg(QUARVO_VERSION_PATCH));
    EXPECT_TRUE(box_.VersionNumber->isVisible());
    EXPECT_EQ(box_.DatabaseCredit->text(), QStringLiteral("Database engine supplied by FireBird Version 3.0"));
    EXPECT_EQ(box_.InternetLinkLabel->text(), MakerWebAddress);

    // click() emits the button's signal directly; the dialog must then report Accepted and be
    // hidden.
    box_.OKButton->click();
    EXPECT_EQ(box_.result(), QDialog::Accepted);
    EXPECT_FALSE(box_.isVisible());
}

TEST_F(AboutBoxTest, LinkHoversAndStaysVisitedAfterAClick)
{
    // Before any click, leaving the link returns it to fuchsia.
    EXPECT_EQ(box_.linkColour(), fuchsia);
    moveOver(box_.InternetLinkLabel);
    EXPECT_EQ(box_.linkColour(), hover);
    moveOver(box_.Panel1);
    EXPECT_EQ(box_.linkColour(), fuchsia);

    // One click must open exactly one address and switch the colour to visited.
    click(box_.InternetLinkLabel);
    EXPECT_EQ(opened_, QStringList{MakerWebAddress});
    EXPECT_EQ(box_.linkColour(), visited);

    moveOver(box_.InternetLinkLabel);
    EXPECT_EQ(box_.linkColour(), hover);
    // Each pass hovers the link first, so every leave starts from the hover state. Leaving onto a
    // label, an image or the dialog itself must all end in visited, and the class name in the
    // message tells which one failed.
    for (QWidget* elsewhere : {static_cast<QWidget*>(box_.Comments), static_cast<QWidget*>(box_.Image4),
                               static_cast<QWidget*>(&box_)}) {
        moveOver(box_.InternetLinkLabel);
        moveOver(elsewhere);
        EXPECT_EQ(box_.linkColour(), visited) << elsewhere->metaObject()->className();
    }
}

TEST_F(AboutBoxTest, LogoOpensTheMakersSite)
{
    // The move comes first because the cursor shape is checked while the pointer is over the logo.
    moveOver(box_.Image2);
    EXPECT_EQ(box_.Image2->cursor().shape(), Qt::PointingHandCursor);
    // The logo opens the same address as the link and also marks the link as visited.
    click(box_.Image2);
    EXPECT_EQ(opened_, QStringList{MakerWebAddress});
    EXPECT_EQ(box_.linkColour(), visited);
}

TEST(AboutColours, ReadsThreeCommaSeparatedComponents)
{
    EXPECT_EQ(StrToRGBColor(QStringLiteral("128, 0, 128")), QColor(128, 0, 128));
    // Blanks after the commas are ignored, so both spellings give the same colour.
    EXPECT_EQ(StrToRGBColor(QStringLiteral("0,0,255")), StrToRGBColor(QStringLiteral("0, 0, 255")));
    // Out-of-range parts are expected to wrap to a byte: 300 gives 300 - 256 = 44 and -1 gives
    // 255.
    EXPECT_EQ(StrToRGBColor(QStringLiteral("300, 1, -1")), QColor(44, 1, 255));
    // An empty string, two or four parts, a non-number and a semicolon separator must each throw
    // ConversionError instead of giving a colour.
    for (const QString& bad : {QString(), QStringLiteral("0, 0"), QStringLiteral("red, 0, 0"),
                               QStringLiteral("0; 0; 255"), QStringLiteral("0, 0, 255, 9")})
        EXPECT_THROW(StrToRGBColor(bad), ConversionError) << bad.toStdString();
}

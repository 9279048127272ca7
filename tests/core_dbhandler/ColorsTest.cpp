/*
 * Checks the colour helpers and the state-colour sets built on them. A TColor keeps red in its low
 * byte, so SplitRGB and MakeRGB must turn each case into the other, and ColorLuminance gives one
 * grey level per colour. That luminance, taken from the window colour, chooses between the light
 * and the dark state-colour sets and decides whether glyphs are recoloured. The session set
 * overrides the editing states on top of the handler set. Glyph recolouring is checked pixel by
 * pixel, and long value texts are checked for cutting.
 */
#include "core/dbhandler/Colors.h"
#include "core/dbhandler/StateColors.h"

#include <gtest/gtest.h>

using namespace quarvo::dbhandler;

TEST(ColorRoutines, SplitMakeAndLuminance)
{
    // The luminance values weight green most and blue least: pure red gives 76, pure green 149,
    // pure blue 29, and (200, 240, 240) gives 228.
    struct Case { TColor color; RGBParts parts; int luminance; };
    const Case cases[] = {
        {0x000000, {0, 0, 0}, 0},
        {0xFFFFFF, {255, 255, 255}, 255},
        {0x808080, {128, 128, 128}, 128},
        {0x0000FF, {255, 0, 0}, 76},   // red is the low byte
        {0x00FF00, {0, 255, 0}, 149},
        {0xFF0000, {0, 0, 255}, 29},
        {MakeRGB(200, 240, 240), {200, 240, 240}, 228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(SplitRGB(c.color), c.parts);
        EXPECT_EQ(MakeRGB(c.parts.red, c.parts.green, c.parts.blue), c.color);
        EXPECT_EQ(ColorLuminance(c.color), c.luminance);
    }
}

TEST(ColorRoutines, SystemColoursResolveToThePalette)
{
    // clWindow is a system colour, not an RGB value, so SplitRGB has to resolve it through the
    // application palette to the same parts that toQColor gives.
    const RGBParts window = SplitRGB(clWindow);
    const QColor base = toQColor(clWindow);
    EXPECT_EQ(window, (RGBParts{base.red(), base.green(), base.blue()}));
    // clNone has no colour, so it maps to an invalid QColor rather than to black.
    EXPECT_FALSE(toQColor(clNone).isValid());
}

TEST(StateColorSets, LuminanceThresholdPicksTheSet)
{
    const StateColors light = handlerStateColors(clWhite);
    const StateColors dark = handlerStateColors(clBlack);
    EXPECT_EQ(light.EditingColor, MakeRGB(240, 240, 160));
    EXPECT_EQ(light.CurrentRowColor, clInfoBk);
    EXPECT_EQ(dark.EditingColor, MakeRGB(80, 80, 40));
    EXPECT_EQ(dark.ReadOnlyColor, MakeRGB(64, 64, 64));

    // The threshold sits at 128. Luminance 129 takes the light set and 128 takes the dark one.
    // Glyphs are recoloured only below 128, so exact mid-grey gets dark colours but keeps its
    // glyphs as drawn.
    struct Case { TColor window; bool lightSet; bool glyphsRecoloured; };
    const Case cases[] = {
        {MakeRGB(129, 129, 129), true, false},
        {MakeRGB(128, 128, 128), false, false},  // exactly mid-grey: dark colours, glyphs as drawn
        {MakeRGB(127, 127, 127), false, true},
        {MakeRGB(255, 0, 0), false, true},       // luminance 76
        {MakeRGB(0, 255, 0), true, false},       // luminance 149
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(handlerStateColors(c.window) == light, c.lightSet);
        EXPECT_EQ(handlerStateColors(c.window) == dark, !c.lightSet);
        EXPECT_EQ(GlyphsNeedDarkAdaption(c.window), c.glyphsRecoloured);
    }
}

TEST(StateColorSets, SessionColoursOverrideTheEditingStates)
{
    // The editing states get fixed colours whatever the window colour is. The current-row colour
    // still comes from the handler set for the same window colour.
    const StateColors s = sessionStateColors(clBlack);
    EXPECT_EQ(s.EditingColor, clYellow);
    EXPECT_EQ(s.InsertingColor, clLime);
    EXPECT_EQ(s.DeletingColor, clRed);
    EXPECT_EQ(s.SearchingColor, clAqua);
    EXPECT_EQ(s.ReadOnlyColor, clSilver);
    EXPECT_EQ(s.SelectedColor, clBlue);
    EXPECT_EQ(s.BrowsingColor, clWindow);
    EXPECT_EQ(s.CurrentRowColor, handlerStateColors(clBlack).CurrentRowColor);
}

TEST(ColorRoutines, GlyphRecolouring)
{
    // Greys are mapped into a lighter band: black becomes E0, mid-grey C0 and white 80. A coloured
    // pixel such as pure red stays as it was, and a transparent pixel takes the new colour but
    // keeps alpha 0.
    QImage glyph(5, 1, QImage::Format_ARGB32);
    const QRgb before[] = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255), qRgb(255, 0, 0),
                           qRgba(0, 0, 0, 0)};
    const QRgb after[] = {qRgb(0xE0, 0xE0, 0xE0), qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x80), qRgb(255, 0, 0),
                          qRgba(0xE0, 0xE0, 0xE0, 0)};
    for (int x = 0; x < 5; ++x)
        glyph.setPixel(x, 0, before[x]);
    AdaptGlyphToDarkWindow(glyph);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(glyph.pixel(x, 0), after[x]) << x;
}

TEST(ColorRoutines, ShortenValueText)
{
    // Twenty characters pass unchanged. A twenty-first cuts the text to twenty followed by
    // "[...]", and an empty text stays empty.
    const QString twenty = QStringLiteral("12345678901234567890");
    EXPECT_EQ(ShortenValueText(twenty), twenty);
    EXPECT_EQ(ShortenValueText(twenty + QLatin1Char('X')), twenty + QStringLiteral("[...]"));
    EXPECT_EQ(ShortenValueText(QString()), QString());
}

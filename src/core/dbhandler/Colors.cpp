/*
 * Converts between the toolkit's packed colour values and Qt colours, and works out luminance to
 * decide whether a window counts as dark. ColorToRGB is the gate every split goes through, so
 * SplitRGB, ColorLuminance and toQColor all see a system colour's current palette value rather
 * than its index. The same file recolours glyphs for dark windows and shortens long value texts.
 */
#include "core/dbhandler/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace quarvo::dbhandler {

namespace {

// The palette entry that stands for a system colour index.
QColor systemColor(unsigned index)
{
    // The palette is read on each call, so a system colour follows palette changes without any
    // cache.
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: return palette.color(QPalette::Active, QPalette::Base);             // window
    case 8: return palette.color(QPalette::Active, QPalette::Text);             // window text
    case 13: return palette.color(QPalette::Active, QPalette::Highlight);       // highlight
    case 14: return palette.color(QPalette::Active, QPalette::HighlightedText); // highlight text
    case 15: return palette.color(QPalette::Active, QPalette::Button);          // button face
    case 16: return palette.color(QPalette::Active, QPalette::Dark);            // button shadow
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);          // grey text
    case 18: return palette.color(QPalette::Active, QPalette::ButtonText);      // button text
    case 20: return palette.color(QPalette::Active, QPalette::Light);           // button highlight
    case 23: return palette.color(QPalette::Active, QPalette::ToolTipText);     // info text
    case 24: return palette.color(QPalette::Active, QPalette::ToolTipBase);     // info background
    // Indexes not listed, such as 0 or 30, fall back to the window background colour instead of
    // failing.
    default: return palette.color(QPalette::Active, QPalette::Window);
    }
}

}  // namespace

TColor ColorToRGB(TColor color)
{
    // Only the high byte decides. For clWindow, 0xFF000005 keeps index 5 after masking and
    // resolves to the palette's base colour. For clNone, 0x1FFFFFFF has high byte 0x1F and comes
    // back unchanged.
    if ((color & 0xFF000000u) == 0xFF000000u)
        return fromQColor(systemColor(color & 0xFFu));
    return color;
}

RGBParts SplitRGB(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // Red sits in the low byte: MakeRGB(200, 240, 160) is 0xA0F0C8, which splits back to red 200,
    // green 240, blue 160.
    return {int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)};
}

TColor MakeRGB(int red, int green, int blue)
{
    // Components are expected in 0..255; a larger value carries into the next byte up.
    return TColor(red) + TColor(green) * 256 + TColor(blue) * 65536;
}

int ColorLuminance(TColor color)
{
    const RGBParts c = SplitRGB(color);
    // Integer weighted sum: clGray (128, 128, 128) gives 128000 / 1000 = 128, white gives 255 and
    // black gives 0.
    return (c.red * 299 + c.green * 587 + c.blue * 114) / 1000;
}

QColor toQColor(TColor color)
{
    // Split like any other value, clNone's 0x1FFFFFFF would come out as white, so it is caught
    // first.
    if (color == clNone)
        return {};
    const RGBParts c = SplitRGB(color);
    return QColor(c.red, c.green, c.blue);
}

TColor fromQColor(const QColor& color)
{
    // Alpha is dropped, and with components of 0..255 the result is at most 0xFFFFFF, so it is
    // never read as a system colour.
    return MakeRGB(color.red(), color.green(), color.blue());
}

void AdaptGlyphToDarkWindow(QImage& glyph)
{
    // After conversion every scan line is a run of 32-bit QRgb values, which the reinterpret_cast
    // below relies on.
    if (glyph.format() != QImage::Format_ARGB32 && glyph.format() != QImage::Format_RGB32)
        glyph = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            // Colour and alpha are separated so that only exact matches of the three greys change
            // and each pixel's transparency is carried over.
            const QRgb rgb = line[x] & 0x00FFFFFFu;
            const QRgb alpha = line[x] & 0xFF000000u;
            if (rgb == 0x000000)
                line[x] = alpha | 0xE0E0E0;
            else if (rgb == 0x808080)
                line[x] = alpha | 0xC0C0C0;
            else if (rgb == 0xFFFFFF)
                line[x] = alpha | 0x808080;
        }
    }
}

bool GlyphsNeedDarkAdaption(TColor windowColor)
{
    // The comparison is strict, so a window of luminance 128, the same as clGray, keeps its
    // glyphs.
    return ColorLuminance(windowColor) < ColorLuminance(clGray);
}

QString ShortenValueText(const QString& text)
{
    // Length counts UTF-16 code units: a 25-character text becomes its first 20 plus "[...]", 25
    // characters in all.
    if (text.size() <= 20)
        return text;
    return text.left(20) + QStringLiteral("[...]");
}

}  // namespace quarvo::dbhandler

#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>

namespace quarvo::dbhandler {

// A toolkit colour value: red in the low byte, then green, then blue. A value whose high byte
// is 0xFF names a system colour by its index in the low byte.
using TColor = std::uint32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clNavy = 0x800000;

// System colours (0xFF000000 + the system colour index).
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clGrayText = 0xFF000011;
constexpr TColor clInfoText = 0xFF000017;
constexpr TColor clInfoBk = 0xFF000018;

struct RGBParts {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const RGBParts&) const = default;
};

// A system colour's current value from the application palette; other colours unchanged.
TColor ColorToRGB(TColor color);

// The colour as red, green and blue; system colours give their current value.
RGBParts SplitRGB(TColor color);

// red + green * 256 + blue * 65536.
TColor MakeRGB(int red, int green, int blue);

// (red * 299 + green * 587 + blue * 114) div 1000.
int ColorLuminance(TColor color);

// The toolkit colour as a Qt colour (system colours resolved; clNone gives an invalid colour).
QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);

// Recolours a glyph for a dark window: black becomes $E0E0E0, $808080 becomes $C0C0C0 and
// white becomes $808080; every other pixel, and the alpha of every pixel, stays as it was.
void AdaptGlyphToDarkWindow(QImage& glyph);

// Whether glyphs are recoloured for this window colour: only when darker than mid-grey.
bool GlyphsNeedDarkAdaption(TColor windowColor);

// A value text of up to 20 characters unchanged; a longer one cut to 20 followed by "[...]".
QString ShortenValueText(const QString& text);

}  // namespace quarvo::dbhandler

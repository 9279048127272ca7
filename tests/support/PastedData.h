#pragma once

#include "platform/ui/OneLineText.h"

#include <QImage>
#include <QList>
#include <QMimeData>
#include <QString>

#include <functional>
#include <ostream>

// Readable failures: a long text shows its start and its length.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.left(120).toStdString() << (text.size() > 120 ? "...\" (" : "\" (") << text.size() << " characters)";
}

namespace quarvo::test {

// What another program may have left on the clipboard or the X selection, or drag in: nothing
// at all, data without a single format, an empty text, a huge text, lines, rich text with and
// without its plain text, markdown, an image.
struct PastedData {
    const char* name;
    std::function<QMimeData*()> make;  // null: nobody holds the clipboard or selection
    QString text;                      // the text a plain-text box takes from it
};

// As much as a one-line box holds (its length limit is 32767 characters), on many lines.
inline QString hugeText()
{
    return QStringLiteral("granite slab\n").repeated(2500);
}

inline QList<PastedData> pastedData()
{
    const auto withText = [](const QString& text) {
        return [text] {
            auto* d = new QMimeData;
            d->setText(text);
            return d;
        };
    };
    return {
        {"nothing", nullptr, {}},
        {"data without a format", [] { return new QMimeData; }, {}},
        {"empty text", withText(QString()), {}},
        {"huge text", withText(hugeText()), hugeText()},
        {"two lines", withText(QStringLiteral("Library heads\nPrices held")), QStringLiteral("Library heads\nPrices held")},
        {"rich text with its plain text",
         [] {
             auto* d = new QMimeData;
             d->setHtml(QStringLiteral("<p><b>Bold</b> <i>grey</i></p>"));
             d->setText(QStringLiteral("Bold grey"));
             return d;
         },
         QStringLiteral("Bold grey")},
        {"rich text alone",
         [] {
             auto* d = new QMimeData;
             d->setHtml(QStringLiteral("<p><b>Bold</b> only</p>"));
             return d;
         },
         {}},
        {"markdown first",
         [] {
             auto* d = new QMimeData;
             d->setData(QStringLiteral("text/markdown"), QByteArrayLiteral("**Bold** mark"));
             d->setText(QStringLiteral("Bold mark"));
             return d;
         },
         QStringLiteral("Bold mark")},
        {"an image",
         [] {
             auto* d = new QMimeData;
             QImage image(8, 8, QImage::Format_RGB32);
             image.fill(Qt::red);
             d->setImageData(image);
             return d;
         },
         {}},
    };
}

// What a box makes of pasted text.
enum class Takes {
    Nothing,  // a date box (its mask is full) or a drop-down
    OneLine,  // a one-line box: the text on one line
    Lines,    // a notes box: the text as it is
};

// The box's text after `pasted` came in at the end of `before`.
inline QString afterPaste(Takes takes, const QString& before, const QString& pasted)
{
    switch (takes) {
    case Takes::Nothing: return before;
    case Takes::OneLine: return ui::onOneLine(before + pasted);
    case Takes::Lines: return before + pasted;
    }
    return before;
}

}  // namespace quarvo::test

#pragma once

#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

namespace quarvo::test {

// Fixed texts of one band that run into each other as printed: each pair whose lines share
// height and whose drawn words come closer than `gapMm` millimetres, as "first | second".
// A text is measured in its font at 600 dots per inch and placed in its rectangle by its
// alignment; one wider than its rectangle is printed cut to it.
inline QStringList labelsRunningTogether(const report::Report& r, qreal gapMm = 2.0)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(600 / 0.0254));
    device.setDotsPerMeterY(qRound(600 / 0.0254));
    const qreal toMm = 25.4 / 600;
    struct Placed {
        QString text;
        qreal left, right, top, bottom;
    };
    QStringList clashes;
    for (report::Band* band : r.bands()) {
        QVector<Placed> placed;
        for (const auto& item : band->items()) {
            if (item->kind != report::ItemKind::Label || item->text.trimmed().isEmpty() || !item->enabled ||
                item->wordWrap || item->autoStretch)
                continue;
            const qreal width =
                qMin<qreal>(QFontMetricsF(item->font, &device).horizontalAdvance(item->text) * toMm, item->rect.width());
            qreal left = item->rect.left();
            if (item->alignment & Qt::AlignRight)
                left = item->rect.right() - width;
            else if (item->alignment & Qt::AlignHCenter)
                left = item->rect.center().x() - width / 2;
            placed.append({item->text, left, left + width, item->rect.top(), item->rect.bottom()});
        }
        for (int i = 0; i < placed.size(); ++i)
            for (int j = i + 1; j < placed.size(); ++j) {
                const Placed& a = placed[i];
                const Placed& b = placed[j];
                const bool sameLine = a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
                if (sameLine && a.left < b.right + gapMm && b.left < a.right + gapMm)
                    clashes.append(a.text + QStringLiteral(" | ") + b.text);
            }
    }
    return clashes;
}

}  // namespace quarvo::test

/*
 * Lookups over recorded bands and items. Each is a linear scan in recording order, and each band
 * lookup returns copies.
 */
#include "platform/report/BandLog.h"

#include "platform/report/Report.h"

namespace quarvo::report {

QStringList LoggedBand::texts() const
{
    QStringList list;
    // Items with a null text are left out, while an empty but non-null text is kept.
    for (const LoggedItem& i : items)
        if (!i.text.isNull())
            list.append(i.text);
    return list;
}

const LoggedItem* LoggedBand::item(const QString& itemName) const
{
    // The first item with the name wins. The pointer refers into items and is valid only while the
    // band is unchanged.
    for (const LoggedItem& i : items)
        if (i.name == itemName)
            return &i;
    return nullptr;
}

QString LoggedBand::text(const QString& itemName) const
{
    const LoggedItem* i = item(itemName);
    return i ? i->text : QString();
}

QVector<LoggedBand> BandLog::of(const QString& bandName) const
{
    QVector<LoggedBand> found;
    for (const LoggedBand& b : bands)
        if (b.band == bandName)
            found.append(b);
    return found;
}

QVector<LoggedBand> BandLog::of(BandKind kind) const
{
    QVector<LoggedBand> found;
    for (const LoggedBand& b : bands)
        if (b.kind == kind)
            found.append(b);
    return found;
}

QString BandLog::dump() const
{
    QStringList lines;
    for (const LoggedBand& b : bands)
        lines.append(QStringLiteral("p%1 %2: %3").arg(b.page).arg(b.band.isEmpty() ? QString::number(int(b.kind)) : b.band,
                                                        b.texts().join(QStringLiteral(" | "))));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quarvo::report

/*
 * Decides which coloured status bars a grid row shows. A fixed table maps each grid name to the
 * column that carries its bars and to a list of bars, each with a slot, the field it reads, a test
 * and a colour. statusMarkers reads the fields through the caller's RowValue, runs each bar's test
 * and returns the passing slots in table order. flagOn is the shared reading of 'Y'/'N' flags,
 * which the painting code also uses.
 */
#include "workspace/painting/StatusMarkers.h"

#include "core/globals/TransactionTypes.h"

#include <QByteArray>

namespace quarvo::workspace {

namespace {

enum class Test {
    FlagOn,       // 'Y'
    FlagOff,      // not 'Y' (null included)
    Processed,    // a highest history number (MAXTRANS) above PROCESSED_TYPENO
    PartVolume,   // PARTIALVOL 2
    LogActive,    // LOGACTIVE -1
    BothFilled,   // this column and `other` both non-empty
    HoldsPicture  // a BLOB of size above 0
};

// `other` is read only by the BothFilled test.
struct Bar {
    int slot;
    const char* column;
    Test test;
    QColor color;
    const char* other = nullptr;
};

// `column` counts from 1 and is what statusColumn reports.
struct GridBars {
    const char* grid;
    int column;
    QList<Bar> bars;
};

const QList<GridBars>& gridBars()
{
    using namespace gridcolor;
    // Built once, on the first call. The slots ascend within each entry, so the markers come out
    // right-most first. Gaps are allowed and leave that slot unpainted.
    static const QList<GridBars> table{
        {"vornGrid18", 7, {{1, "BLOCKACTIVE", Test::FlagOn, blue},
                           {2, "AUDIT", Test::FlagOn, moneyGreen},
                           {3, "MAXTRANS", Test::Processed, red},
                           {4, "STAGATT", Test::FlagOn, green},
                           {5, "PARTIALVOL", Test::PartVolume, maroon},
                           {6, "LOGACTIVE", Test::LogActive, orange},
                           {7, "LATITUDE", Test::BothFilled, aqua, "LONGITUDE"}}},
        {"vornGrid17", 6, {{1, "SLABACTIVE", Test::FlagOn, blue},
                           {2, "MAXTRANS", Test::Processed, red},
                           {3, "STAGATT", Test::FlagOn, green},
                           {4, "STOCKSLAB", Test::FlagOn, navy},
                           {5, "LOGACTIVE", Test::LogActive, orange}}},
        // Slot 3 stays empty so the stock bar sits where it sits in the slabs grid.
        {"vornGrid15", 6, {{1, "ITEMACTIVE", Test::FlagOn, blue},
                           {2, "MAXTRANS", Test::Processed, red},
                           {4, "STOCKITEM", Test::FlagOn, navy}}},
        {"vornGrid1", 2, {{1, "PROJECTACTIVE", Test::FlagOn, blue},
                          {2, "PROJGROUPTYPE", Test::FlagOn, red},
                          {3, "PROJTYPE", Test::FlagOff, maroon},
                          {4, "PROJPROG", Test::FlagOn, green}}},
        // In these three the blue bar marks the inactive rows.
        {"vornGrid3", 1, {{1, "PROJOFFACTIVE", Test::FlagOff, blue}}},
        {"vornGrid5", 1, {{1, "WAREHOUSEACTIVE", Test::FlagOff, blue}}},
        {"vornGrid7", 2, {{1, "PRODUCTSACTIVE", Test::FlagOff, blue}}},
        {"vornGrid20", 4, {{1, "BASIS", Test::FlagOn, blue}}},
        {"vornGrid8", 2, {{1, "ESTIMATEACTIVE", Test::FlagOn, blue},
                          {2, "JSSTONECOST", Test::FlagOn, red},
                          {3, "JSSTATUS", Test::FlagOn, green}}},
        {"vornGrid12", 2, {{1, "JOBSCHEDULEACTIVE", Test::FlagOn, blue},
                           {2, "JSSTONECOST", Test::FlagOn, red},
                           {3, "JSPROG", Test::FlagOn, green},
                           {4, "JSSTATUS", Test::FlagOn, maroon}}},
        {"vornGrid13", 2, {{1, "JSGOUT", Test::FlagOn, teal},
                           {2, "JSITEMCOMP", Test::FlagOn, maroon},
                           {3, "SKETCH1", Test::HoldsPicture, moneyGreen},
                           {4, "SKETCH2", Test::HoldsPicture, skyBlue}}},
        {"vornGrid10", 2, {{1, "BYPRODSALESACTIVE", Test::FlagOn, blue},
                           {2, "BPLOCKSTATE", Test::FlagOn, red}}},
        {"vornGrid11", 2, {{1, "BPITEMPAL", Test::FlagOn, blue}}},
    };
    return table;
}

const GridBars* barsOf(const QString& gridName)
{
    // The returned pointer points into the static table and stays valid for the whole run.
    for (const GridBars& grid : gridBars())
        if (gridName == QLatin1String(grid.grid))
            return &grid;
    return nullptr;
}

bool filled(const QVariant& value)
{
    // A whitespace-only value counts as empty, so a latitude of "  " shows no bar.
    return !value.isNull() && !value.toString().trimmed().isEmpty();
}

bool holds(const Bar& bar, const RowValue& value)
{
    const QVariant v = value(QString::fromLatin1(bar.column));
    switch (bar.test) {
    case Test::FlagOn: return flagOn(v);
    case Test::FlagOff: return !flagOn(v);
    // A null MAXTRANS means the row has no history and gets no bar.
    case Test::Processed: return !v.isNull() && v.toDouble() > core::PROCESSED_TYPENO;
    // A non-numeric value reads as 0 and gives no bar.
    case Test::PartVolume: return !v.isNull() && v.toInt() == 2;
    case Test::LogActive: return !v.isNull() && v.toInt() == -1;
    case Test::BothFilled: return filled(v) && filled(value(QString::fromLatin1(bar.other)));
    // A non-null but empty blob gives no bar.
    case Test::HoldsPicture: return !v.isNull() && v.toByteArray().size() > 0;
    }
    return false;
}

}  // namespace

bool flagOn(const QVariant& value)
{
    if (value.isNull())
        return false;
    // A boolean column is read as it is, and anything else is compared as trimmed text. " Y " is
    // on, while "y" and "N" are off.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString().trimmed() == QLatin1String("Y");
}

int statusColumn(const QString& gridName)
{
    const GridBars* grid = barsOf(gridName);
    // The painting code installs its cell hook only when this is above 0.
    return grid ? grid->column : 0;
}

QList<StatusMarker> statusMarkers(const QString& gridName, const RowValue& value)
{
    QList<StatusMarker> markers;
    // An unknown grid gives an empty list.
    if (const GridBars* grid = barsOf(gridName))
        for (const Bar& bar : grid->bars)
            if (holds(bar, value))
                markers.append({bar.slot, bar.color});
    return markers;
}

}  // namespace quarvo::workspace

/*
 * Holds the fixed title cells of the main window's grids and looks them up by grid name, column
 * and column set. Each table entry lists the grids that share it and one or more column sets. A
 * column number counted from 1 reads entry column - 1 of the chosen set. drawsTitles and gridTitle
 * both scan the table in order through titlesOf, so the first entry naming a grid wins.
 */
#include "workspace/painting/GridTitles.h"

#include "workspace/painting/StatusMarkers.h"

#include <QList>

namespace quarvo::workspace {

namespace {

constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment R = Qt::AlignRight;
constexpr Qt::Alignment C = Qt::AlignHCenter;

// A sortItem of 0 means no sort glyph. The colour is navy unless the entry gives another.
struct Title {
    const char* text;
    Qt::Alignment alignment;
    int sortItem = 0;
    QColor color = gridcolor::navy;
};

struct GridTitles {
    QStringList grids;
    QList<QList<Title>> sets;  // one list per column set; column n is entry n - 1
};

const QList<GridTitles>& titleTable()
{
    using namespace gridcolor;
    // One shared list serves the three transaction grids, which are named together in a single
    // entry below.
    static const QList<Title> transactions{{"Type", L}, {"Date", L}, {"Comments", L}};
    // Built once, on the first call. In the multi-set entries the list order follows the view
    // numbers: comments 0, costing 1, goods outward 2.
    static const QList<GridTitles> table{
        {{"vornGrid1"}, {{{"No", L, 1}, {"Name", L, 2}, {"#", R}}}},
        {{"vornGrid2"}, {{{"No", L, 1}, {"Description", L, 2}}}},
        {{"vornGrid3"}, {{{"Project Officers", L, 1}}}},
        {{"vornGrid4"}, {{{"Code No", L, 1}, {"VIZO", L}, {"Type", L, 4}, {"Description", L, 3}, {"Group", L, 2}}}},
        {{"vornGrid5"}, {{{"WareHouse", L, 1}}}},
        {{"vornGrid6"}, {{{"#", C}, {"Area", L}}}},
        {{"vornGrid7"}, {{{"ID", L, 1}, {"Full Name", L, 2}, {"Base Cost", R}}}},
        {{"vornGrid8"}, {{{"No", L, 1}, {"Title", L, 2}}}},
        {{"vornGrid10"}, {{{"Inv", L, 1}, {"Sold to:", L, 2}, {"Value", R}}}},
        {{"vornGrid12"}, {{{"No", L, 1}, {"Schedule", L, 2}}}},
        {{"vornGrid14", "vornGrid16", "vornGrid19"}, {transactions}},
        {{"vornGrid18"},
         {{{"RFID", L, 1}, {"No", L, 2}, {"Length", R}, {"Width", R}, {"Height", R}, {"Vol", R}, {"Comments", L},
           {"Barcode", L}}}},
        {{"vornGrid9"},
         {{{"#", C}, {"ID", L}, {"Qty", R}, {"Length", R}, {"Width", R}, {"Height", R}, {"Volume", R},
           {"Product", L}, {"Comments", L}, {"Material", R, 0, green}, {"Adjusted", R, 0, green}, {"Total", R}},
          {{"#", C}, {"ID", L}, {"Qty", R}, {"Length", R}, {"Width", R}, {"Height", R}, {"Volume", R},
           {"Labour", R, 0, maroon}, {"Adjusted", R, 0, maroon}, {"Material", R, 0, green},
           {"Adjusted", R, 0, green}, {"Total", R}}}},
        {{"vornGrid13"},
         {{{"#", C}, {"ID", L}, {"Product", L}, {"Qty", R}, {"Length", R}, {"Width", R}, {"Height", R},
           {"Comments", L}, {"Template", L}, {"Wk Order", L}, {"Work Order", L}, {"Total", R}},
          {{"#", C}, {"ID", L}, {"Qty", R}, {"Length", R}, {"Width", R}, {"Height", R}, {"Wk Order", L},
           {"Labour", R, 0, maroon}, {"Adjusted", R, 0, maroon}, {"Material", R, 0, green},
           {"Adjusted", R, 0, green}, {"Total", R}},
          {{"#", C}, {"ID", L}, {"Product", L}, {"Qty", R}, {"Bs", R}, {"Length", R}, {"Width", R},
           {"Height", L}, {"Wk Order", L}, {"Complete", L, 0, maroon}, {"Outward", L, 0, teal}, {"Total", R}}}},
    };
    return table;
}

const GridTitles* titlesOf(const QString& gridName)
{
    for (const GridTitles& entry : titleTable())
        if (entry.grids.contains(gridName))
            return &entry;
    return nullptr;
}

}  // namespace

bool drawsTitles(const QString& gridName)
{
    return titlesOf(gridName) != nullptr;
}

std::optional<GridTitle> gridTitle(const QString& gridName, int column, int columnSet)
{
    const GridTitles* entry = titlesOf(gridName);
    if (!entry)
        return std::nullopt;
    // Single-set grids ignore columnSet. For the others, an out-of-range view falls back to the
    // first set. For example, columnSet 5 on vornGrid9 gives the comments titles, and columnSet 2
    // on vornGrid13 gives the goods-outward titles.
    const QList<Title>& set = entry->sets.size() == 1 ? entry->sets.first() : entry->sets.value(columnSet, entry->sets.first());
    // For example, vornGrid1 has three titles, so column 4 gives nothing and the caller falls back
    // to the dataset label.
    if (column < 1 || column > set.size())
        return std::nullopt;
    const Title& title = set[column - 1];
    return GridTitle{QString::fromLatin1(title.text), title.alignment, title.color, title.sortItem};
}

}  // namespace quarvo::workspace

/*
 * Checks the workspace's grid painting rules in two layers. Plain lookups (status bars, title
 * text, sale-item cell text) are checked against tables of cases with no database. A bare grid is
 * used to check the cell-property hook that installGridPainting sets. Finally, the shown main
 * window is rendered to images and sampled pixel by pixel to see bars, the current-row colour and
 * sort glyphs. Several tests change globals (core::LastSchedule, core::Colors::Inventory, the
 * default QLocale); the billet-count test puts LastSchedule back to 0 when it ends.
 */
#include "MainFixture.h"

#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/WorkAreas.h"
#include "workspace/painting/GridPainting.h"
#include "workspace/painting/GridTitles.h"
#include "workspace/painting/SaleItemCells.h"
#include "workspace/painting/StatusMarkers.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QtTest/QTest>

namespace quarvo::workspace {
namespace {

using namespace gridcolor;
using Values = QHash<QString, QVariant>;

// Adapts a hash of column values to the callback statusMarkers reads a row through. A column
// missing from the hash comes back as an invalid QVariant, which is how the cases stand for null
// fields.
QList<StatusMarker> markersOf(const char* grid, const Values& values)
{
    return statusMarkers(QString::fromLatin1(grid), [&values](const QString& c) { return values.value(c); });
}

// Each case is one painted row: a grid name, the row's field values, and the bars expected in
// order as slot and colour.
TEST(GridPainting, StatusBarsFollowTheFlagsOfThePaintedRow)
{
    // Turns every block flag on. The next case shows the values that draw nothing: MAXTRANS 30,
    // PARTIALVOL 1, LOGACTIVE 0, "N", and a LATITUDE whose LONGITUDE is empty.
    const Values allBlock{{"BLOCKACTIVE", "Y"}, {"AUDIT", "Y"},      {"MAXTRANS", 31},
                          {"STAGATT", "Y"},     {"PARTIALVOL", 2},   {"LOGACTIVE", -1},
                          {"LATITUDE", "-33.9"}, {"LONGITUDE", "151.2"}};
    struct Case {
        const char* name;
        const char* grid;
        Values values;
        QList<StatusMarker> expected;
    };
    // Some cases pair the same grid with opposite values, such as an active and an inactive
    // officer, so both sides of a flag are covered. The last case feeds the full block row to
    // vornGrid2 and expects no bars at all.
    const Case cases[] = {
        {"every block flag, right to left", "vornGrid18", allBlock,
         {{1, blue}, {2, moneyGreen}, {3, red}, {4, green}, {5, maroon}, {6, orange}, {7, aqua}}},
        {"block flags off or null", "vornGrid18",
         {{"BLOCKACTIVE", "N"}, {"MAXTRANS", 30}, {"PARTIALVOL", 1}, {"LOGACTIVE", 0}, {"LATITUDE", "-33.9"},
          {"LONGITUDE", ""}},
         {}},
        {"31 events and a tag keep their own slots", "vornGrid18", {{"MAXTRANS", 31}, {"STAGATT", "Y"}},
         {{3, red}, {4, green}}},
        {"slab", "vornGrid17",
         {{"SLABACTIVE", "Y"}, {"MAXTRANS", 40}, {"STAGATT", "Y"}, {"STOCKSLAB", "Y"}, {"LOGACTIVE", -1}},
         {{1, blue}, {2, red}, {3, green}, {4, navy}, {5, orange}}},
        {"inactive stock billet: only the stock bar, in slot 4", "vornGrid15",
         {{"ITEMACTIVE", "N"}, {"STOCKITEM", "Y"}, {"MAXTRANS", 3}}, {{4, navy}}},
        {"project", "vornGrid1",
         {{"PROJECTACTIVE", "Y"}, {"PROJGROUPTYPE", "Y"}, {"PROJTYPE", "N"}, {"PROJPROG", "Y"}},
         {{1, blue}, {2, red}, {3, maroon}, {4, green}}},
        {"project of the usual type", "vornGrid1", {{"PROJECTACTIVE", "N"}, {"PROJTYPE", "Y"}}, {}},
        {"inactive officer shows blue", "vornGrid3", {{"PROJOFFACTIVE", "N"}}, {{1, blue}}},
        {"active officer shows nothing", "vornGrid3", {{"PROJOFFACTIVE", "Y"}}, {}},
        {"inactive warehouse", "vornGrid5", {{"WAREHOUSEACTIVE", "N"}}, {{1, blue}}},
        {"active product", "vornGrid7", {{"PRODUCTSACTIVE", "Y"}}, {}},
        {"basis item", "vornGrid20", {{"BASIS", "Y"}}, {{1, blue}}},
        {"scheduled estimate with material", "vornGrid8",
         {{"ESTIMATEACTIVE", "N"}, {"JSSTONECOST", "Y"}, {"JSSTATUS", "Y"}}, {{2, red}, {3, green}}},
        {"completed programme schedule", "vornGrid12",
         {{"JOBSCHEDULEACTIVE", "Y"}, {"JSPROG", "Y"}, {"JSSTATUS", "Y"}}, {{1, blue}, {3, green}, {4, maroon}}},
        {"schedule item with one sketch", "vornGrid13",
         {{"JSGOUT", "Y"}, {"JSITEMCOMP", "N"}, {"SKETCH1", QByteArray("pic")}, {"SKETCH2", QByteArray()}},
         {{1, teal}, {3, moneyGreen}}},
        {"schedule item complete with second sketch", "vornGrid13",
         {{"JSITEMCOMP", "Y"}, {"SKETCH2", QByteArray("x")}}, {{2, maroon}, {4, skyBlue}}},
        {"paid sale", "vornGrid10", {{"BYPRODSALESACTIVE", "Y"}, {"BPLOCKSTATE", "Y"}}, {{1, blue}, {2, red}}},
        {"square-metre sale item", "vornGrid11", {{"BPITEMPAL", "Y"}}, {{1, blue}}},
        {"grid without bars", "vornGrid2", allBlock, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<StatusMarker> markers = markersOf(c.grid, c.values);
        // ASSERT returns from the whole test, so a count mismatch stops the remaining cases too.
        ASSERT_EQ(markers.size(), c.expected.size());
        for (int i = 0; i < markers.size(); ++i) {
            EXPECT_EQ(markers[i].slot, c.expected[i].slot);
            // Colours are compared by name(), that is as #rrggbb, so two colours with the same RGB
            // but built differently still match.
            EXPECT_EQ(markers[i].color.name(), c.expected[i].color.name());
        }
    }
    // Gives the grid column whose cell carries the bars; vornGrid6 gives 0. For vornGrid18 the 7
    // matches model column 6 (COMMENTS) in the window test below.
    EXPECT_EQ(statusColumn(QStringLiteral("vornGrid18")), 7);
    EXPECT_EQ(statusColumn(QStringLiteral("vornGrid15")), 6);
    EXPECT_EQ(statusColumn(QStringLiteral("vornGrid20")), 4);
    EXPECT_EQ(statusColumn(QStringLiteral("vornGrid6")), 0);
}

// gridTitle takes a grid, a grid column and a title set (a view). The same column can read
// differently per set: vornGrid9 column 8 is "Product" in set 0 and "Labour" in set 1. sortItem is
// the index later passed to sortGlyphIndex: 1 for "RFID" and 2 for "No".
TEST(GridPainting, TitlesTakeTheirTextAlignmentColourAndOrderNumber)
{
    struct Case {
        const char* grid;
        int column;
        int set;
        const char* text;
        Qt::Alignment alignment;
        QColor color;
        int sortItem;
    };
    const Case cases[] = {
        {"vornGrid18", 1, 0, "RFID", Qt::AlignLeft, navy, 1},
        {"vornGrid18", 2, 0, "No", Qt::AlignLeft, navy, 2},
        {"vornGrid18", 6, 0, "Vol", Qt::AlignRight, navy, 0},
        {"vornGrid4", 3, 0, "Type", Qt::AlignLeft, navy, 4},
        {"vornGrid4", 4, 0, "Description", Qt::AlignLeft, navy, 3},
        {"vornGrid6", 1, 0, "#", Qt::AlignHCenter, navy, 0},
        {"vornGrid16", 3, 0, "Comments", Qt::AlignLeft, navy, 0},
        {"vornGrid9", 8, 0, "Product", Qt::AlignLeft, navy, 0},
        {"vornGrid9", 8, 1, "Labour", Qt::AlignRight, maroon, 0},
        {"vornGrid9", 11, 1, "Adjusted", Qt::AlignRight, green, 0},
        {"vornGrid13", 5, 2, "Bs", Qt::AlignRight, navy, 0},
        {"vornGrid13", 8, 2, "Height", Qt::AlignLeft, navy, 0},
        {"vornGrid13", 11, 2, "Outward", Qt::AlignLeft, teal, 0},
        {"vornGrid13", 7, 1, "Wk Order", Qt::AlignLeft, navy, 0},
        {"vornGrid13", 11, 0, "Work Order", Qt::AlignLeft, navy, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(c.column) + "/" + std::to_string(c.set));
        const auto title = gridTitle(QString::fromLatin1(c.grid), c.column, c.set);
        ASSERT_TRUE(title.has_value());
        EXPECT_EQ(title->text, QString::fromLatin1(c.text));
        EXPECT_EQ(title->alignment, c.alignment);
        EXPECT_EQ(title->color.name(), c.color.name());
        EXPECT_EQ(title->sortItem, c.sortItem);
    }
    // Standard titles stay with these grids; columns beyond the table are not titled.
    for (const char* grid : {"vornGrid11", "vornGrid15", "vornGrid17", "vornGrid20"})
        EXPECT_FALSE(drawsTitles(QString::fromLatin1(grid))) << grid;
    // Called without a set. Column 3 of vornGrid2 and column 0 of vornGrid18 have no title.
    EXPECT_FALSE(gridTitle(QStringLiteral("vornGrid2"), 3).has_value());
    EXPECT_FALSE(gridTitle(QStringLiteral("vornGrid18"), 0).has_value());
}

TEST(GridPainting, SaleItemCellsShowVolumeAndMassOrTheArea)
{
    // A square-metre row, by its leading true, shows only the area in column 8. A solid row shows
    // its two texts in columns 6 and 7 and its mass in column 9.
    const SaleItemRow squareMetre{true, "1.500", "4.050", 12345.678, 0};
    const SaleItemRow solid{false, "1.500", "4.050", 2.0, 7.125};
    struct Case {
        const SaleItemRow* row;
        int column;
        std::optional<QString> text;
    };
    // An empty QString means a blank cell the rule owns. nullopt means columns 5 and 10 are not
    // handled here at all.
    const Case cases[] = {
        {&squareMetre, 6, QString()},           {&squareMetre, 7, QString()},
        {&squareMetre, 8, QStringLiteral("12,345.68")}, {&squareMetre, 9, QString()},
        {&solid, 6, QStringLiteral("1.500")},   {&solid, 7, QStringLiteral("4.050")},
        {&solid, 8, QString()},                 {&solid, 9, QStringLiteral("7.13")},
        {&solid, 5, std::nullopt},              {&solid, 10, std::nullopt},
    };
    // The C locale fixes the group separator as "," and the decimal mark as ".". So 12345.678
    // becomes "12,345.68" and 7.125 becomes "7.13" on any machine.
    QLocale::setDefault(QLocale::c());
    for (const Case& c : cases) {
        const auto text = saleItemCellText(c.column, *c.row);
        EXPECT_EQ(text.has_value(), c.text.has_value()) << c.column;
        // Texts are compared only when both sides have one; a presence mismatch is already
        // reported on the line above.
        if (text && c.text) {
            EXPECT_EQ(*text, *c.text) << c.column;
        }
    }
}

// A grid that is only named, with no query, is enough: the cell-property hook decides by the grid
// name, the column and core::LastSchedule. Only view 2, column 5 is bold red; nearby columns and
// other views are left untouched.
TEST(GridPainting, BilletCountIsBoldRedOnlyInTheGoodsOutwardView)
{
    dataui::TvornGrid grid;
    grid.setObjectName(QStringLiteral("vornGrid13"));
    installGridPainting(grid, {});
    ASSERT_TRUE(grid.OnGetCellProps);
    struct Case {
        int view;
        int column;
        bool boldRed;
    };
    const Case cases[] = {{2, 5, true}, {2, 4, false}, {2, 6, false}, {1, 5, false}, {0, 5, false}};
    for (const Case& c : cases) {
        core::LastSchedule = c.view;
        // Starts from the grid's own font, so bold() shows only what the hook changed.
        QFont font = grid.font();
        QColor text;
        QColor background;
        grid.OnGetCellProps(grid, c.column, 0, font, text, background);
        EXPECT_EQ(font.bold(), c.boldRed) << c.view << "/" << c.column;
        EXPECT_EQ(text.isValid() && text == red, c.boldRed) << c.view << "/" << c.column;
        // The hook never sets a background, and it sets a text colour only in the bold-red case.
        EXPECT_FALSE(background.isValid());
    }
    // Restores view 0 so later tests do not inherit the goods-outward view.
    core::LastSchedule = 0;
}

// The main window over the demo data, shown so that its grids paint and take the focus.
class GridPaintingWindowTest : public MainFixture {
protected:
    static QImage render(QWidget* widget) { return widget->grab().toImage(); }

    // grab() yields an image at the screen's device pixel ratio, while visualRect gives logical
    // points. At ratio 2, point (10, 5) is read from pixel (20, 10).
    static QColor pixel(const QImage& image, QPoint at)
    {
        const qreal dpr = image.devicePixelRatio();
        return image.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
    }
};

TEST_F(GridPaintingWindowTest, OnlyTheFocusedGridShowsItsCurrentRowInTheAreaColour)
{
    // Chosen so the current-row background can be told apart from every palette colour; SetColors
    // then applies it.
    core::Colors::Inventory = 0x00C0FF;  // orange-ish, unlike any palette colour
    TMain& main = shown(0);
    main.SetColors();
    const QColor area = core::colorFromSetting(core::Colors::Inventory);
    dataui::TvornGrid* blocks = main.vornGrid18;
    dataui::TvornGrid* slabs = main.vornGrid17;
    ASSERT_GT(blocks->query()->rowCount(), 1);
    ASSERT_GT(slabs->query()->rowCount(), 0);
    blocks->query()->moveTo(1);
    slabs->query()->moveTo(0);

    // The colour that covers most of the current row's second cell (its background).
    auto currentRowPixel = [](dataui::TvornGrid* grid, const QImage& image) {
        const int row = grid->query()->currentRow();
        const QRect cell = grid->visualRect(grid->liveModel()->index(row, 1));
        QHash<QRgb, int> counts;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                ++counts[pixel(image, QPoint(x, y)).rgb()];
        // Starts from key 0 with a count of 0; on a tie, the first colour met in hash order is
        // kept.
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        return QColor(most);
    };
    blocks->setFocus(Qt::TabFocusReason);
    // Lets the focus change be handled before the viewports are grabbed.
    QCoreApplication::processEvents();
    EXPECT_EQ(currentRowPixel(blocks, render(blocks->viewport())), area);
    const QColor unfocused = currentRowPixel(slabs, render(slabs->viewport()));
    EXPECT_NE(unfocused, area);
    // The grid without focus shows its current row neither in the area colour nor in the palette's
    // highlight.
    EXPECT_NE(unfocused, slabs->palette().color(QPalette::Highlight));

    // The same check with the focus moved, so the colour follows the focus rather than the grid.
    slabs->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(currentRowPixel(slabs, render(slabs->viewport())), area);
    const QColor left = currentRowPixel(blocks, render(blocks->viewport()));
    EXPECT_NE(left, area);
    EXPECT_NE(left, blocks->palette().color(QPalette::Highlight));
}

TEST_F(GridPaintingWindowTest, BlockRowsCarryTheirBarsAndTitleClicksOrderAndTurnTheGlyph)
{
    TMain& main = shown(0);
    dataui::TvornGrid* blocks = main.vornGrid18;
    data::LiveQuery* query = blocks->query();
    ASSERT_GT(query->rowCount(), 0);
    const int statusModelColumn = blocks->liveModel()->modelColumn(QStringLiteral("COMMENTS"));
    // Model column 6 is grid column 7, the bars column given by statusColumn("vornGrid18").
    ASSERT_EQ(statusModelColumn, 6);  // grid column 7
    // Scrolls the bars column into view before grabbing, otherwise visualRect would point outside
    // the image.
    blocks->scrollTo(blocks->liveModel()->index(0, statusModelColumn), QAbstractItemView::PositionAtTop);
    const QImage cells = render(blocks->viewport());
    int checked = 0;
    for (int row = 0; row < query->rowCount() && row < 5; ++row) {
        const QRect cell = blocks->visualRect(blocks->liveModel()->index(row, statusModelColumn));
        const int right = cell.x() + cell.width();
        const bool active = flagOn(blocks->rowValue(row, QStringLiteral("BLOCKACTIVE")));
        // Slot 1 is the rightmost bar: it is sampled 3 pixels left of the cell's right edge at
        // mid-height. It must be blue exactly when BLOCKACTIVE is on.
        const QColor slot1 = pixel(cells, QPoint(right - 3, cell.center().y()));
        EXPECT_EQ(slot1 == blue, active) << row;
        ++checked;
    }
    EXPECT_GT(checked, 0);

    // "No" clicked twice: descending by block number; "No" shows glyph 7 and "RFID" glyph 2.
    QHeaderView* titles = blocks->horizontalHeader();
    const int noSection = blocks->liveModel()->modelColumn(QStringLiteral("BLOCKNO"));
    ASSERT_EQ(noSection, 1);
    auto clickNo = [&] {
        const QPoint at(titles->sectionViewportPosition(noSection) + titles->sectionSize(noSection) / 2,
                        titles->height() / 2);
        // Spaced apart so that two clicks do not make a double click.
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at, QApplication::doubleClickInterval() + 100);
    };
    clickNo();
    EXPECT_EQ(query->orderingColumn(), QStringLiteral("BLOCKNO"));
    EXPECT_FALSE(query->orderingDescending());
    // One click orders by BLOCKNO ascending and gives the "No" title glyph 6. A second click flips
    // to descending and glyph 7, while "RFID" keeps glyph 2.
    EXPECT_EQ(blocks->sortGlyphIndex(2), 6);
    clickNo();
    EXPECT_TRUE(query->orderingDescending());
    EXPECT_EQ(blocks->sortGlyphIndex(2), 7);
    EXPECT_EQ(blocks->sortGlyphIndex(1), 2);

    // The glyph drawn in the "No" title is image 7 of the glyph list, at Right - 19, Top + 1.
    QList<QPixmap> glyphs;
    // Nine solid 8×8 glyphs whose red channel is 20 × index, so one sampled pixel names the glyph:
    // glyph 7 reads (140, 40, 60) and glyph 2 reads (40, 40, 60).
    for (int i = 0; i < 9; ++i) {
        QPixmap glyph(8, 8);
        glyph.fill(QColor(20 * i, 40, 60));
        glyphs << glyph;
    }
    blocks->setTitleGlyphs(glyphs);
    const QImage header = render(titles->viewport());
    auto glyphAt = [&](int section) {
        const int right = titles->sectionViewportPosition(section) + titles->sectionSize(section);
        // The glyph is drawn at Right − 19, Top + 1; sampling 3 pixels into it avoids its edge.
        return pixel(header, QPoint(right - 19 + 3, 1 + 3));
    };
    EXPECT_EQ(glyphAt(noSection), QColor(140, 40, 60));
    // Section 0 is the "RFID" title, showing its glyph 2.
    EXPECT_EQ(glyphAt(0), QColor(40, 40, 60));
}


// Every view of the item grids hides columns; each title must stand over the field the view
// shows there, whatever is hidden before it.
TEST_F(GridPaintingWindowTest, ItemGridTitlesStandOverTheColumnsEachViewShows)
{
    struct Case {
        const char* view;
        int area;
        const char* grid;
        QList<QPair<const char*, const char*>> titles;  // field, title painted over it
    };
    const Case cases[] = {
        {"ViewComments1", 3, "vornGrid9",
         {{"ITEMNO", "#"}, {"NOOFITEMS", "Qty"}, {"VOLUME", "Volume"}, {"LUPRODTYPE", "Product"},
          {"COMMENT", "Comments"}}},
        {"ViewCosting1", 3, "vornGrid9",
         {{"VOLUME", "Volume"}, {"CALPROCCOST", "Labour"}, {"ITEMCOST", "Adjusted"}, {"CALSTONECOST", "Material"},
          {"TOTALCOST", "Total"}}},
        {"ViewSchedComments", 5, "vornGrid13",
         {{"ITEMID", "ID"}, {"LUPRODTYPE", "Product"}, {"NOOFITEMS", "Qty"}, {"LENGTH", "Length"},
          {"COMMENT", "Comments"}, {"TEMPLATE", "Template"}, {"LUWORKORDER", "Wk Order"}}},
        {"ViewSchedCosting", 5, "vornGrid13",
         {{"NOOFITEMS", "Qty"}, {"LUWORKORDER", "Wk Order"}, {"CALPROCCOST", "Labour"}, {"TOTALCOST", "Total"}}},
        {"ViewGoodsOutward1", 5, "vornGrid13",
         {{"NOOFITEMS", "Qty"}, {"BCOUNT", "Bs"}, {"LENGTH", "Length"}, {"LUWORKORDER", "Wk Order"},
          {"JSITEMCOMPDATE", "Complete"}, {"JSDOUT", "Outward"}}},
    };
    TMain& main = shown(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        main.openArea(c.area);
        main.popupItem(QString::fromLatin1(c.view))->trigger();
        auto* grid = main.findChild<dataui::TvornGrid*>(QString::fromLatin1(c.grid));
        ASSERT_TRUE(grid && grid->OnDrawTitle);
        // Estimates (area 3) take their title set from core::LastEstimate and schedules from
        // core::LastSchedule, both set by the view's popup command.
        const int set = c.area == 3 ? core::LastEstimate : core::LastSchedule;
        QHeaderView* header = grid->horizontalHeader();
        QHash<int, QString> painted;  // section -> title text drawn over it
        const auto draw = grid->OnDrawTitle;
        // Wraps the title painter to record which header section each title is drawn over. It keys
        // by logicalIndexAt of the rect's centre, then still calls the original so the header
        // paints as usual.
        grid->OnDrawTitle = [&](dataui::TvornGrid& g, QPainter& p, int column, const QRect& rect) {
            const std::optional<GridTitle> title = gridTitle(g.objectName(), column, set);
            painted[header->logicalIndexAt(rect.center())] = title ? title->text : QString();
            draw(g, p, column, rect);
        };
        for (const auto& [field, text] : c.titles) {
            const int section = grid->liveModel()->modelColumn(QString::fromLatin1(field));
            ASSERT_GE(section, 0) << field;
            // A view may hide columns, so the field must be shown in this view for its title to be
            // checked.
            ASSERT_FALSE(grid->isColumnHidden(section)) << field;
            grid->scrollTo(grid->liveModel()->index(0, section));
            // Cleared before each render so only titles painted for this field's scroll position
            // count.
            painted.clear();
            render(header->viewport());
            EXPECT_EQ(painted.value(section).toStdString(), std::string(text)) << field;
        }
        // Puts the original painter back before the next view.
        grid->OnDrawTitle = draw;
    }
}

}  // namespace
}  // namespace quarvo::workspace

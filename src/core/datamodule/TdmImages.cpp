/*
 * Paints every pixmap of the image store when it is constructed, so no image files are read. Each
 * symbol is a drawing function that works inside an inset rectangle, and one symbol list is
 * painted once per size and colour to build the matching normal, hot and disabled lists. The
 * navigator and record-state lists reuse command symbols by their index, so the order of
 * commandSymbols fixes what those images show. The constructor publishes the instance in dmImages
 * as its last step, and the destructor clears that pointer only while it still names this
 * instance.
 */
#include "core/datamodule/TdmImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

namespace quarvo::core {

TdmImages* dmImages = nullptr;

namespace {

enum class Look { Normal, Hot, Disabled };

// Normal leaves the switch and gets the dark default colour.
QColor ink(Look look)
{
    switch (look) {
    case Look::Hot: return QColor(0x00, 0x66, 0xcc);
    case Look::Disabled: return QColor(0xa0, 0xa0, 0xa0);
    case Look::Normal: break;
    }
    return QColor(0x20, 0x30, 0x50);
}

using Painter = std::function<void(QPainter&, const QRectF&)>;

// The pen is a tenth of the height but never under 1 (1.6 at 16, 2.4 at 24). The brush matches the
// pen, so closed shapes are filled unless a symbol clears the brush. The margin is 20% of the
// height on every side: a 30 x 20 navigator image draws into a 22 x 12 rectangle at (4, 4).
QPixmap paint(QSize size, const QColor& colour, const Painter& draw)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, qMax(1.0, size.height() / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    const qreal m = size.height() * 0.2;
    draw(p, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(m, m, -m, -m));
    return pixmap;
}

// Up puts the apex at the top centre with the base on the bottom edge. Down mirrors it.
QPolygonF triangle(const QRectF& r, bool up)
{
    return up ? QPolygonF{{r.left(), r.bottom()}, {r.right(), r.bottom()}, {r.center().x(), r.top()}}
              : QPolygonF{{r.left(), r.top()}, {r.right(), r.top()}, {r.center().x(), r.bottom()}};
}

// Generic command symbols shared by tool bar, menus and links.
QList<Painter> commandSymbols()
{
    // The indices are used elsewhere: 1 cancel, 2 new, 3 delete, 4 edit and 8 refresh feed
    // navigatorSymbols and the constructor, so inserting or reordering entries changes those
    // images.
    return {
        [](QPainter& p, const QRectF& r) {  // save: a disk
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.35));
        },
        [](QPainter& p, const QRectF& r) {  // cancel: a cross
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
        },
        [](QPainter& p, const QRectF& r) {  // new: a plus
            p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        },
        [](QPainter& p, const QRectF& r) {  // delete: a minus
            p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        },
        [](QPainter& p, const QRectF& r) {  // edit: a pencil stroke
            p.drawLine(r.bottomLeft(), r.topRight());
        },
        [](QPainter& p, const QRectF& r) {  // print: a sheet on a tray
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
            p.drawRect(QRectF(r.left() + r.width() / 4, r.top(), r.width() / 2, r.height() / 2));
        },
        [](QPainter& p, const QRectF& r) {  // search: a lens
            p.setBrush(Qt::NoBrush);
            const QRectF lens(r.topLeft(), r.size() * 0.65);
            p.drawEllipse(lens);
            // The handle starts just inside the lens's lower-right corner and runs to the
            // rectangle's corner.
            p.drawLine(lens.bottomRight() - QPointF(1, 1), r.bottomRight());
        },
        [](QPainter& p, const QRectF& r) {  // filter: a funnel
            // A triangle narrowing to the centre, then a stem 2 pixels wide down to the bottom.
            p.drawPolygon(QPolygonF{r.topLeft(), r.topRight(), {r.center().x() + 1, r.center().y()},
                                    {r.center().x() + 1, r.bottom()}, {r.center().x() - 1, r.bottom()},
                                    {r.center().x() - 1, r.center().y()}});
        },
        [](QPainter& p, const QRectF& r) {  // refresh: an open circle
            p.setBrush(Qt::NoBrush);
            // Qt measures arcs in sixteenths of a degree: the arc starts at 30 degrees and spans
            // 300, leaving a 60-degree gap.
            p.drawArc(r, 30 * 16, 300 * 16);
        },
        [](QPainter& p, const QRectF& r) {  // help: a dot under a bar
            p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.center().y() + 1));
            p.drawEllipse(QPointF(r.center().x(), r.bottom() - 1), 1, 1);
        },
        [](QPainter& p, const QRectF& r) {  // exit: an arrow out of a door
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()));
            p.drawLine(QPointF(r.center().x(), r.center().y()), QPointF(r.right(), r.center().y()));
        },
    };
}

QList<Painter> navigatorSymbols()
{
    // Draws a full-height vertical line at x. The first and last buttons place it on their outer
    // edge.
    const auto bar = [](QPainter& p, qreal x, const QRectF& r) { p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom())); };
    const auto arrow = [](QPainter& p, const QRectF& r, bool left) {
        p.drawPolygon(left ? QPolygonF{r.topRight(), r.bottomRight(), {r.left(), r.center().y()}}
                           : QPolygonF{r.topLeft(), r.bottomLeft(), {r.right(), r.center().y()}});
    };
    // First and last shift their arrow a quarter of the width away from the bar. The order follows
    // the header's navigator list, and index 7, the tick, is reused as the active mark.
    return {
        [=](QPainter& p, const QRectF& r) { bar(p, r.left(), r); arrow(p, r.adjusted(r.width() / 4, 0, 0, 0), true); },
        [=](QPainter& p, const QRectF& r) { arrow(p, r, true); },
        [=](QPainter& p, const QRectF& r) { arrow(p, r, false); },
        [=](QPainter& p, const QRectF& r) { bar(p, r.right(), r); arrow(p, r.adjusted(0, 0, -r.width() / 4, 0), false); },
        commandSymbols().at(2),  // insert
        commandSymbols().at(3),  // delete
        commandSymbols().at(4),  // edit
        [](QPainter& p, const QRectF& r) {  // post: a tick
            p.drawPolyline(QPolygonF{{r.left(), r.center().y()}, {r.center().x(), r.bottom()}, r.topRight()});
        },
        commandSymbols().at(1),  // cancel
        commandSymbols().at(8),  // refresh
    };
}

// The nine sort glyphs of the grid titles.
QList<Painter> sortGlyphs()
{
    const auto up = [](QPainter& p, const QRectF& r) { p.drawPolygon(triangle(r, true)); };
    const auto down = [](QPainter& p, const QRectF& r) { p.drawPolygon(triangle(r, false)); };
    // Each half takes 45% of the height, leaving a 10% gap between them. The fill is chosen per
    // half and is otherwise transparent, so both-sortable shows two outlines.
    const auto both = [](QPainter& p, const QRectF& r, int solid) {  // solid: 0 none, 1 upper, 2 lower
        const QRectF top(r.left(), r.top(), r.width(), r.height() * 0.45);
        const QRectF bottom(r.left(), r.bottom() - r.height() * 0.45, r.width(), r.height() * 0.45);
        // The pen colour is the one paint set, so filled halves match the outline.
        p.setBrush(solid == 1 ? p.pen().color() : QColor(Qt::transparent));
        p.drawPolygon(triangle(top, true));
        p.setBrush(solid == 2 ? p.pen().color() : QColor(Qt::transparent));
        p.drawPolygon(triangle(bottom, false));
    };
    // The first four glyphs clear the brush and so draw outlines only. The last five keep paint's
    // filled brush, except both, which sets its own.
    const auto hollow = [](QPainter& p) { p.setBrush(Qt::NoBrush); };
    const auto natural = [](QPainter& p, const QRectF& r) { p.drawEllipse(r.center(), r.width() / 4, r.height() / 4); };
    return {
        [=](QPainter& p, const QRectF& r) { hollow(p); up(p, r); },
        [=](QPainter& p, const QRectF& r) { hollow(p); down(p, r); },
        [=](QPainter& p, const QRectF& r) { both(p, r, 0); },
        [=](QPainter& p, const QRectF& r) { hollow(p); natural(p, r); },
        [=](QPainter& p, const QRectF& r) { up(p, r); },
        [=](QPainter& p, const QRectF& r) { down(p, r); },
        [=](QPainter& p, const QRectF& r) { both(p, r, 1); },
        [=](QPainter& p, const QRectF& r) { both(p, r, 2); },
        [=](QPainter& p, const QRectF& r) { natural(p, r); },
    };
}

// Keeps the symbols' order, so an index means the same symbol in every list painted from one
// symbol list.
QList<QPixmap> paintAll(const QList<Painter>& symbols, QSize size, const QColor& colour)
{
    QList<QPixmap> list;
    for (const Painter& symbol : symbols)
        list << paint(size, colour, symbol);
    return list;
}

}  // namespace

TdmImages::TdmImages(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmImages"));
    const QSize toolBar(24, 24), small(16, 16), navigator(30, 20);
    // The command symbols are painted eight times, once for each size and look of the tool bar,
    // menus and links.
    const QList<Painter> commands = commandSymbols();
    ImageListToolBar = paintAll(commands, toolBar, ink(Look::Normal));
    ImageListToolBarHot = paintAll(commands, toolBar, ink(Look::Hot));
    ImageListToolBarDisabled = paintAll(commands, toolBar, ink(Look::Disabled));
    ImageListMenus = paintAll(commands, small, ink(Look::Normal));
    ImageListMenusDisabled = paintAll(commands, small, ink(Look::Disabled));
    ImageListLinks = paintAll(commands, small, ink(Look::Normal));
    ImageListLinksHot = paintAll(commands, small, ink(Look::Hot));
    ImageListLinksDisabled = paintAll(commands, small, ink(Look::Disabled));
    const QList<Painter> nav = navigatorSymbols();
    ImageListNavigator = paintAll(nav, navigator, ink(Look::Normal));
    ImageListNavigatorHot = paintAll(nav, navigator, ink(Look::Hot));
    ImageListNavigatorDisabled = paintAll(nav, navigator, ink(Look::Disabled));
    // The grids use a fixed navy instead of an ink look.
    ImageListGrids = paintAll(sortGlyphs(), small, QColor(0x00, 0x00, 0x80));
    // Holds the same images as the grids. QList has value semantics, so later changes to one list
    // do not reach the other.
    ImageListProjectList = ImageListGrids;
    // Index 0, active, is the green tick; index 1, inactive, is the grey cross, both at 16 x 16.
    GeneralActiveImages = {paint(small, QColor(0x00, 0x80, 0x00), navigatorSymbols().at(7)),
                           paint(small, QColor(0x80, 0x80, 0x80), commandSymbols().at(1))};
    // Set only after every list is filled, so readers of dmImages never see a half-built store.
    dmImages = this;
}

TdmImages::~TdmImages()
{
    // A newer instance that has replaced the pointer keeps it when an older one is destroyed.
    if (dmImages == this)
        dmImages = nullptr;
}

QList<const QList<QPixmap>*> TdmImages::allLists() const
{
    // The pointers refer to this object's members and stay valid only while it lives. There are
    // fourteen lists, with the project list last.
    return {&ImageListToolBar, &ImageListToolBarHot, &ImageListToolBarDisabled, &ImageListMenus,
            &ImageListMenusDisabled, &ImageListLinks, &ImageListLinksHot, &ImageListLinksDisabled,
            &ImageListNavigator, &ImageListNavigatorHot, &ImageListNavigatorDisabled, &ImageListGrids,
            &GeneralActiveImages, &ImageListProjectList};
}

}  // namespace quarvo::core

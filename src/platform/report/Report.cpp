#include "platform/report/Report.h"

#include "platform/data/DbError.h"
#include "platform/report/PackedPages.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportRun.h"

#include <QFontMetricsF>
#include <QImage>
#include <QHash>
#include <QSet>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace quarvo::report {

ReportItem& Band::add(ReportItem item)
{
    items_.push_back(std::make_unique<ReportItem>(std::move(item)));
    return *items_.back();
}

ReportItem& Band::label(const QString& text, const QRectF& rect)
{
    ReportItem item;
    item.kind = ItemKind::Label;
    item.text = text;
    item.rect = rect;
    return add(std::move(item));
}

ReportItem& Band::field(const QString& column, const QRectF& rect, const QString& mask)
{
    ReportItem item;
    item.kind = ItemKind::DataField;
    item.column = column;
    item.rect = rect;
    item.mask = mask;
    return add(std::move(item));
}

ReportItem* Band::item(const QString& itemName) const
{
    for (const auto& i : items_)
        if (i->name == itemName)
            return i.get();
    return nullptr;
}

Printable::Printable(ReportRun& run) : run_(run) {}
Printable::~Printable() = default;

void Printable::keepRun(std::unique_ptr<ReportRun> run)
{
    if (run.get() != &run_)
        throw std::logic_error("A report can keep only the run it was made in");
    keptRun_ = std::move(run);
}

bool Printable::generate(ReportPages& pages, const PageHook& onPage)
{
    pages.clear();
    pages.title = title;
    pages.orientation = pageOrientation();
    pages.finished = false;
    if (log)
        log->clear();
    int pageNumber = 0;
    const bool complete = generateInto(pages, pageNumber, onPage);
    // Page counts are known only now.
    const QString placeholder = pageCountPlaceholder();
    const QString total = QString::number(pages.pageCount());
    pages.resolveText(placeholder, total);
    if (log)
        for (LoggedBand& band : log->bands)
            for (LoggedItem& item : band.items)
                if (item.text.contains(placeholder))
                    item.text.replace(placeholder, total);
    pages.finished = true;
    return complete;
}

Report::Report(ReportRun& run) : Printable(run) {}
Report::~Report() = default;

Group& Report::addGroup(const QString& column)
{
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->column = column;
    return *groups_.back();
}

LoopBand& Report::addLoop(int count)
{
    loops_.push_back(std::make_unique<LoopBand>());
    loops_.back()->count = count;
    return *loops_.back();
}

Group* Report::group(const QString& groupName) const
{
    for (const auto& g : groups_)
        if (g->name == groupName)
            return g.get();
    return nullptr;
}

SubDetail& Report::addSubDetail(ReportData* subData)
{
    subDetails_.push_back(std::make_unique<SubDetail>());
    subDetails_.back()->data = subData;
    return *subDetails_.back();
}

std::vector<Band*> Report::bands() const
{
    std::vector<Band*> all;
    auto self = const_cast<Report*>(this);
    all.push_back(&self->pageHeader);
    all.push_back(&self->titleBand);
    all.push_back(&self->columnHeader);
    for (const auto& g : groups_)
        all.push_back(&g->header);
    all.push_back(&self->detail);
    for (const auto& l : loops_)
        all.push_back(&l->band);
    for (const auto& s : subDetails_) {
        all.push_back(&s->header);
        all.push_back(&s->detail);
        all.push_back(&s->footer);
    }
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        all.push_back(&(*it)->footer);
    all.push_back(&self->summary);
    all.push_back(&self->pageFooter);
    return all;
}

Band* Report::band(const QString& bandName) const
{
    for (Band* b : bands())
        if (b->name == bandName)
            return b;
    return nullptr;
}

ReportItem* Report::item(const QString& itemName) const
{
    for (Band* b : bands())
        if (ReportItem* i = b->item(itemName))
            return i;
    return nullptr;
}

QSizeF Report::pageSizeMm() const
{
    const QSizeF size = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

namespace {

struct Stopped {};

bool isText(ItemKind kind)
{
    return kind != ItemKind::Shape && kind != ItemKind::Image && kind != ItemKind::DataImage;
}

// Texts are measured at 600 dots per inch.
QImage& measuringDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(600 / 0.0254));
        img.setDotsPerMeterY(qRound(600 / 0.0254));
        return img;
    }();
    return device;
}

// Font metrics in millimetres, measured at a fine resolution.
QSizeF textSizeMm(const QFont& font, const QString& text, qreal widthMm, bool wrap)
{
    QImage& device = measuringDevice();
    const QFontMetricsF metrics(font, &device);
    const qreal toPx = 600 / 25.4;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthMm * toPx, 1e6), wrap ? int(Qt::TextWordWrap) : 0, text);
    return QSizeF(bounds.width() / toPx, bounds.height() / toPx);
}

// Fits single-line texts of one item into its width (millimetres): a text too wide is cut
// with an ellipsis. The width of a Latin-1 text is first estimated from the advances of its
// characters (no shaping); only texts near or over the width are measured exactly. Texts
// measured once are remembered (column values repeat).
class TextFitter {
public:
    TextFitter(const QFont& font, qreal widthMm) : metrics_(font, &measuringDevice()), widthPx_(widthMm * 600 / 25.4)
    {
        advances_.fill(-1);
    }
    QString fit(const QString& text)
    {
        if (text.isEmpty() || fitsAnyway(text) || estimate(text) <= widthPx_ * 0.95)
            return text;
        const auto known = fitted_.constFind(text);
        if (known != fitted_.constEnd())
            return *known;
        const QString result = metrics_.horizontalAdvance(text) <= widthPx_
                                   ? text
                                   : metrics_.elidedText(text, Qt::ElideRight, widthPx_);
        if (fitted_.size() < 1024)
            fitted_.insert(text, result);
        return result;
    }

private:
    // A Latin-1 text so short that even its widest characters would fit (most values are).
    bool fitsAnyway(const QString& text)
    {
        if (widest_ < 0) {
            widest_ = 0;
            for (int u = 0x20; u <= 0xFF; ++u)
                widest_ = std::max(widest_, metrics_.horizontalAdvance(QChar(u)));
        }
        if (text.size() * widest_ > widthPx_ * 0.95)
            return false;
        for (const QChar c : text)
            if (c.unicode() > 255)
                return false;
        return true;
    }

    // The sum of the characters' advances; beyond Latin-1, more than the width (measure).
    qreal estimate(const QString& text)
    {
        qreal sum = 0;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u > 255)
                return widthPx_ * 2;
            if (advances_[u] < 0)
                advances_[u] = metrics_.horizontalAdvance(c);
            sum += advances_[u];
        }
        return sum;
    }

    QFontMetricsF metrics_;
    qreal widthPx_;
    qreal widest_ = -1;  // the widest Latin-1 character, once known
    std::array<qreal, 256> advances_;
    QHash<QString, QString> fitted_;
};

// What the layout keeps of an item from one band to the next: its text fitter, and the indexes of
// its font and colours in the page store's tables with the font and colours they stand for.
struct ItemState {
    std::optional<TextFitter> fitter;
    bool styleKnown = false;
    QFont font;
    QColor color, background;
    quint16 fontIndex = 0, colorIndex = 0, backgroundIndex = 0;
};

// One item of a band instance, resolved: its text (as printed, and in full for the log) and
// its place in the band.

struct ResolvedItem {
    const ReportItem* item;
    ItemState* state;
    QString text;
    QRectF rect;
    std::optional<QImage> image;  // an image item's picture (most items have none)
    QString shown;
};

// A band instance ready to be placed: its hooks have run and its height is known.
struct ResolvedBand {
    Band* band = nullptr;
    qreal height = 0;
    std::vector<ResolvedItem> items;
};

// Lays one report's bands out on pages.
class Layout {
public:
    Layout(Report& report, ReportPages& pages, int& pageNumber, const PageHook& onPage)
        : r_(report), pages_(pages), pageNumber_(pageNumber), onPage_(onPage), size_(report.pageSizeMm()),
          run_(report.run())
    {
        QSet<Band*> subBands;
        for (const auto& s : r_.subDetails())
            subBands.insert(&s->header), subBands.insert(&s->detail), subBands.insert(&s->footer);
        for (Band* b : r_.bands())
            for (const auto& i : b->items())
                if (i->kind == ItemKind::Aggregate)
                    (subBands.contains(b) ? subAggregates_ : aggregates_).push_back(i.get());
        // Sources read row by row: group footers and the summary read the last row after the
        // walk has moved on.
        QSet<QString> columns;
        for (const auto& g : r_.groups()) {
            if (!g->column.isEmpty())
                columns.insert(g->column.toUpper());
            for (const auto& i : g->footer.items())
                if (i->kind == ItemKind::DataField && !i->data)
                    columns.insert(i->column.toUpper());
        }
        for (const auto& i : r_.summary.items())
            if (i->kind == ItemKind::DataField && !i->data)
                columns.insert(i->column.toUpper());
        footerColumns_ = QStringList(columns.begin(), columns.end());
    }

    bool run()
    {
        try {
            walk();
        } catch (const Stopped&) {
            return false;
        } catch (const data::AbortError&) {
            return false;  // the user cancelled a wait of the report's run
        }
        return true;
    }

private:
    void walk()
    {
        ReportData* data = r_.data;
        const bool hasRows = data ? data->first() : true;
        if (!hasRows && !r_.printIfEmpty)
            return;
        resetAggregates();
        startPage(true);
        if (!hasRows)
            print(r_.summary, data);
        else if (data && data->positional())
            walkByPosition(*data);
        else
            walkInOrder(data);
        finishPage(true);
    }

    // Rows held in memory: the footers of a group print while its last row is current.
    void walkByPosition(ReportData& data)
    {
        const auto& groups = r_.groups();
        const int groupCount = int(groups.size());
        // The group values of the groups open now, and those of the row being printed: read
        // once for each row, when the row before looks ahead to see which groups it closes.
        QVariantList current(groupCount), values(groupCount);
        const auto readValues = [&] {
            for (int i = 0; i < groupCount; ++i)
                values[i] = groupValue(*groups[i]);
        };
        const auto firstChanged = [&] {
            for (int i = 0; i < groupCount; ++i)
                if (values[i] != current[i])
                    return i;
            return groupCount;
        };
        // The rows may still be arriving: each seek waits for its row (false past the last).
        for (int row = 0; data.seek(row); ++row) {
            if (row == 0)
                readValues();
            const int opened = row == 0 ? 0 : firstChanged();
            for (int i = opened; i < groupCount; ++i) {
                current[i] = values[i];
                hold(groups[i]->header, &data);
            }
            printRow(&data);
            int closing = 0;
            if (data.seek(row + 1)) {
                readValues();
                closing = firstChanged();
                data.seek(row);
            }
            for (int i = groupCount - 1; i >= closing; --i)
                print(groups[i]->footer, &data);
            progress(row + 1, data.rowCountIfKnown());
        }
        print(r_.summary, &data);
    }

    // Rows read one after the other: footers read the frozen last row of their group.
    void walkInOrder(ReportData* data)
    {
        const auto& groups = r_.groups();
        const int groupCount = int(groups.size());
        QVariantList previous;
        for (const auto& g : groups) {
            previous.append(groupValue(*g));
            hold(g->header, data);
        }
        for (;;) {
            printRow(data);
            if (!data)
                break;
            data->freeze(footerColumns_);
            const bool more = data->next();
            int changed = more ? groupCount : 0;
            for (int i = 0; more && i < groupCount; ++i)
                if (groupValue(*groups[i]) != previous[i]) {
                    changed = i;
                    break;
                }
            for (int i = groupCount - 1; i >= changed; --i)
                print(groups[i]->footer, data);
            if (!more) {
                print(r_.summary, data);
                data->thaw();
                return;
            }
            data->thaw();
            for (int i = changed; i < groupCount; ++i) {
                previous[i] = groupValue(*groups[i]);
                hold(groups[i]->header, data);
            }
        }
        print(r_.summary, data);
    }

    void progress(int done, int total)
    {
        if (!r_.onProgress || total <= 0)
            return;
        const int percent = int(qint64(done) * 100 / total);
        if (percent == lastPercent_)
            return;
        lastPercent_ = percent;
        if (!r_.onProgress(percent))
            throw Stopped();
    }

    QVariant groupValue(const Group& g) const
    {
        if (g.expression)
            return g.expression();
        return r_.data ? r_.data->liveValue(g.column) : QVariant();
    }

    // The detail band of the current row, its loops and its sub-details; kept on one page
    // when the detail band asks for it.
    void printRow(ReportData* data)
    {
        // A cancelled run stops the report at its next row, whether its rows have all arrived or not.
        if (run_.cancelled())
            throw Stopped();
        std::vector<ResolvedBand> block;
        const bool together = r_.detail.keepTogether;
        auto take = [&](Band& band, ReportData* source) {
            if (together) {
                if (ResolvedBand rb; resolve(band, source, rb))
                    block.push_back(std::move(rb));
            } else {
                scratch_.items.clear();
                if (resolve(band, source, scratch_))
                    place(scratch_);
            }
        };
        take(r_.detail, data);
        accumulate(data, false);
        for (const auto& loop : r_.loops()) {
            loop->counter = 0;
            for (int k = 0; k < loop->count; ++k) {
                take(loop->band, data);
                ++loop->counter;
            }
        }
        for (const auto& s : r_.subDetails()) {
            if (s->beforeOpen)
                s->beforeOpen();
            if (!s->data || !s->data->first()) {
                if (s->printIfEmpty)
                    take(s->detail, nullptr);
                continue;
            }
            take(s->header, s->data);
            do {
                take(s->detail, s->data);
                accumulate(s->data, true);
            } while (s->data->next());
            take(s->footer, s->data);
        }
        if (!together || block.empty())
            return;
        qreal total = heldHeight();
        for (const ResolvedBand& rb : block)
            total += rb.height;
        if (y_ + total > bottomLimit() + 1e-6 && y_ > bodyTop_ + 1e-6)
            newPage();
        for (const ResolvedBand& rb : block)
            place(rb);
    }

    qreal bottomLimit() const
    {
        const qreal footer = r_.pageFooter.enabled ? r_.pageFooter.height : 0;
        return size_.height() - r_.margins.bottom() - footer;
    }

    void startPage(bool firstOfReport)
    {
        // Its steps are packed as they are drawn.
        builder_ = &pages_.addPackedPage(size_);
        ++pageNumber_;
        ++reportPage_;
        pageOpen_ = true;
        y_ = r_.margins.top();
        if (!r_.pageHeaderFirstOnly || reportPage_ == 1)
            fixed(r_.pageHeader, r_.data);
        if (firstOfReport)
            fixed(r_.titleBand, r_.data);
        if (!firstOfReport || r_.columnHeaderOnFirstPage)
            fixed(r_.columnHeader, r_.data);
        bodyTop_ = y_;
    }

    void finishPage(bool last)
    {
        if (!pageOpen_)
            return;
        if (last)
            placeHeld(0);
        if (!r_.pageFooterLastOnly || last) {
            y_ = bottomLimit();
            fixed(r_.pageFooter, r_.data);
        }
        pageOpen_ = false;
        if (onPage_ && !onPage_(pages_.pageCount()))
            throw Stopped();
    }

    void newPage()
    {
        finishPage(false);
        startPage(false);
    }

    // Prints a body band, on a new page when it does not fit on this one.
    void print(Band& band, ReportData* data)
    {
        scratch_.items.clear();
        if (resolve(band, data, scratch_))
            place(scratch_);
    }

    // Prints a page header, title, column header or page footer where the page stands.
    void fixed(Band& band, ReportData* data)
    {
        ResolvedBand rb;
        if (resolve(band, data, rb))
            draw(rb);
    }

    // A group heading waits for the band after it, so that the two start on the same page:
    // a heading is never left alone at the foot of a page.
    void hold(Band& band, ReportData* data)
    {
        ResolvedBand rb;
        if (resolve(band, data, rb))
            held_.push_back(std::move(rb));
    }

    qreal heldHeight() const
    {
        qreal height = 0;
        for (const ResolvedBand& rb : held_)
            height += rb.height;
        return height;
    }

    // Places the held headings, on a new page when they and `following` millimetres after
    // them do not fit on this one.
    void placeHeld(qreal following)
    {
        if (held_.empty())
            return;
        const bool atTop = y_ <= bodyTop_ + 1e-6;
        if (!atTop && (held_.front().band->forceNewPage || y_ + heldHeight() + following > bottomLimit() + 1e-6))
            newPage();
        std::vector<ResolvedBand> headings;
        headings.swap(held_);
        for (const ResolvedBand& rb : headings)
            draw(rb);
    }

    void place(const ResolvedBand& rb)
    {
        placeHeld(rb.height);
        const bool atTop = y_ <= bodyTop_ + 1e-6;
        if (!atTop && (rb.band->forceNewPage || y_ + rb.height > bottomLimit() + 1e-6))
            newPage();
        draw(rb);
    }

    // Runs the band's rules once and works out its items' texts and its height.
    bool resolve(Band& band, ReportData* data, ResolvedBand& rb)
    {
        if (!band.enabled || (band.beforePrint && !band.beforePrint()))
            return false;
        rb.band = &band;
        rb.height = band.height;
        rb.items.reserve(band.items().size());
        // Each item's state, in the band's order (looked up once for the band, not per item).
        std::vector<ItemState>& states = itemStates_[&band];
        if (states.size() != band.items().size())
            states = std::vector<ItemState>(band.items().size());
        for (std::size_t i = 0; i < band.items().size(); ++i) {
            ReportItem* item = band.items()[i].get();
            if (!item->enabled)
                continue;
            QString text = isText(item->kind) ? itemText(*item, data, pageNumber_) : QString();
            bool printIt = true;
            if (item->onPrint)
                item->onPrint(text, printIt);
            if (item->kind == ItemKind::Aggregate && item->resetAfterPrint) {
                item->total = 0;
                item->count = 0;
            }
            if (!printIt)
                continue;
            ItemState& state = states[i];
            ResolvedItem ri{item, &state, {}, item->rect, std::nullopt, {}};
            if (isText(item->kind) && item->kind != ItemKind::PageCount && !item->autoStretch &&
                       !item->wordWrap && !text.isEmpty()) {
                if (!state.fitter)
                    state.fitter.emplace(item->font, item->rect.width());
                ri.shown = state.fitter->fit(text);
            } else {
                ri.shown = text;
            }
            if (item->kind == ItemKind::Image) {
                if (!r_.showPictures || item->image.isNull())
                    continue;
                ri.image = item->image;
            } else if (item->kind == ItemKind::DataImage) {
                ReportData* source = item->data ? item->data : data;
                const QVariant bytes = source ? source->value(item->column) : QVariant();
                if (!r_.showPictures || bytes.isNull() || !ri.image.emplace().loadFromData(bytes.toByteArray()))
                    continue;
            }
            if (item->autoStretch && isText(item->kind) && !text.isEmpty()) {
                const qreal needed = textSizeMm(item->font, text, item->rect.width(), true).height();
                if (needed > ri.rect.height()) {
                    const qreal below = qMax<qreal>(0, band.height - item->rect.bottom());
                    ri.rect.setHeight(needed);
                    rb.height = qMax(rb.height, ri.rect.bottom() + below);
                }
            }
            ri.text = std::move(text);
            rb.items.push_back(std::move(ri));
        }
        if (band.afterPrint)
            band.afterPrint();
        return true;
    }

    void draw(const ResolvedBand& rb)
    {
        const QPointF origin(r_.margins.left(), y_);
        LoggedBand* logged = nullptr;
        if (r_.log && (rb.height > 0 || !rb.items.empty())) {
            r_.log->bands.append(LoggedBand{rb.band->kind, rb.band->name, pageNumber_, y_, rb.height, {}});
            logged = &r_.log->bands.last();
        }
        for (const ResolvedItem& ri : rb.items) {
            const ReportItem& item = *ri.item;
            const bool text = isText(item.kind);
            if (logged)
                logged->items.append(LoggedItem{item.name, text ? (ri.text.isNull() ? QStringLiteral("") : ri.text) : QString(),
                                                item.background, item.font.bold()});
            // An empty text on no background draws nothing: it has no drawing step.
            if (text && ri.shown.isEmpty() && !item.background.isValid())
                continue;
            QRectF rect = ri.rect.translated(origin);
            PageOp::Kind kind = PageOp::Text;
            int flags = 0;
            switch (item.kind) {
            case ItemKind::Shape:
                switch (item.shape) {
                case ShapeKind::Rectangle:
                    kind = PageOp::Rectangle;
                    break;
                case ShapeKind::Ellipse:
                    kind = PageOp::Ellipse;
                    break;
                case ShapeKind::HorizontalLine:
                    kind = PageOp::Line;
                    rect = QRectF(rect.left(), rect.center().y(), rect.width(), 0);
                    break;
                case ShapeKind::VerticalLine:
                    kind = PageOp::Line;
                    rect = QRectF(rect.center().x(), rect.top(), 0, rect.height());
                    break;
                }
                break;
            case ItemKind::Image:
            case ItemKind::DataImage:
                kind = PageOp::Image;
                if (!item.stretchImage) {
                    const QSizeF natural(ri.image->width() * 25.4 / 96, ri.image->height() * 25.4 / 96);
                    rect.setSize(natural.boundedTo(rect.size()));
                }
                break;
            default:
                flags = int(item.alignment) | (item.wordWrap || item.autoStretch ? int(Qt::TextWordWrap) : 0);
                break;
            }
            // The indexes of the item's font and colours, found again only when they changed.
            ItemState& state = *ri.state;
            if (!state.styleKnown || !item.font.isCopyOf(state.font) || item.color != state.color ||
                item.background != state.background) {
                state.font = item.font;
                state.color = item.color;
                state.background = item.background;
                state.fontIndex = builder_->font(item.font);
                state.colorIndex = builder_->color(item.color);
                state.backgroundIndex = builder_->color(item.background);
                state.styleKnown = true;
            }
            static const QString none;
            builder_->add(kind, rect, text ? ri.shown : none, state.fontIndex, flags, state.colorIndex,
                          state.backgroundIndex, item.penWidth, kind == PageOp::Image ? builder_->image(*ri.image) : -1);
        }
        y_ += rb.height;
    }

    void resetAggregates()
    {
        for (auto* list : {&aggregates_, &subAggregates_})
            for (ReportItem* i : *list)
                i->total = 0, i->count = 0;
    }

    // Adds the current row to the aggregates of the report's bands (or of its sub-detail bands).
    void accumulate(ReportData* data, bool subDetail)
    {
        for (ReportItem* i : subDetail ? subAggregates_ : aggregates_) {
            ReportData* source = i->data ? i->data : data;
            ++i->count;
            if (source && !i->column.isEmpty())
                i->total += source->value(i->column).toDouble();
        }
    }

    Report& r_;
    ReportPages& pages_;
    int& pageNumber_;
    const PageHook& onPage_;
    QSizeF size_;
    // The run of the report being generated.
    const ReportRun& run_;
    std::vector<ReportItem*> aggregates_, subAggregates_;
    QStringList footerColumns_;
    qreal y_ = 0;
    qreal bodyTop_ = 0;
    bool pageOpen_ = false;
    int reportPage_ = 0;
    int lastPercent_ = -1;
    // The state of every item, by band (a band's items do not change while it is laid out).
    std::unordered_map<const Band*, std::vector<ItemState>> itemStates_;
    // Packs the steps of the page being built.
    PageBuilder* builder_ = nullptr;
    ResolvedBand scratch_;
    std::vector<ResolvedBand> held_;
};

}  // namespace

bool Report::generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage)
{
    return Layout(*this, pages, pageNumber, onPage).run();
}

Printable& CompositeReport::own(std::unique_ptr<Printable> member)
{
    owned_.push_back(std::move(member));
    reports.push_back(owned_.back().get());
    return *owned_.back();
}

void CompositeReport::forEachReport(const std::function<void(Report&)>& visit)
{
    for (Printable* member : reports)
        member->forEachReport(visit);
}

bool CompositeReport::generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage)
{
    for (Printable* member : reports) {
        if (&member->run() != &run())
            throw std::logic_error("A member of a composite report works in another run");
        BandLog* memberLog = member->log;
        member->log = log;
        const bool complete = member->generateInto(pages, pageNumber, onPage);
        member->log = memberLog;
        if (!complete)
            return false;
    }
    return true;
}

QPageLayout::Orientation CompositeReport::pageOrientation() const
{
    return reports.empty() ? QPageLayout::Portrait : reports.front()->pageOrientation();
}

}  // namespace quarvo::report

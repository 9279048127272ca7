#include "platform/report/Report.h"

#include "platform/report/ReportData.h"

#include <QSet>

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

bool Printable::generate(ReportPages& pages, const PageHook& onPage)
{
    pages.clear();
    pages.title = title;
    pages.orientation = pageOrientation();
    pages.finished = false;
    int pageNumber = 0;
    const bool complete = generateInto(pages, pageNumber, onPage);
    pages.finished = true;
    return complete;
}

Report::Report() = default;
Report::~Report() = default;

Group& Report::addGroup(const QString& column)
{
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->column = column;
    return *groups_.back();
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

// Lays one report's bands out on pages.
class Layout {
public:
    Layout(Report& report, ReportPages& pages, int& pageNumber, const PageHook& onPage)
        : r_(report), pages_(pages), pageNumber_(pageNumber), onPage_(onPage), size_(report.pageSizeMm())
    {
        const auto bands = r_.bands();
        for (const auto& s : r_.subDetails())
            subBands_.insert(&s->header), subBands_.insert(&s->detail), subBands_.insert(&s->footer);
        // Group footers and the summary read the last row after the walk has moved on.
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
        const auto& groups = r_.groups();
        const int groupCount = int(groups.size());
        QVariantList previous;
        if (hasRows) {
            for (const auto& g : groups) {
                previous.append(groupValue(*g));
                print(g->header, data);
            }
            for (;;) {
                print(r_.detail, data);
                accumulate(data, false);
                printSubDetails();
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
                    break;
                }
                data->thaw();
                for (int i = changed; i < groupCount; ++i) {
                    previous[i] = groupValue(*groups[i]);
                    print(groups[i]->header, data);
                }
            }
            if (!data)
                print(r_.summary, data);
        } else {
            print(r_.summary, data);
        }
        finishPage();
    }

    QVariant groupValue(const Group& g) const
    {
        if (g.expression)
            return g.expression();
        return r_.data ? r_.data->liveValue(g.column) : QVariant();
    }

    void printSubDetails()
    {
        for (const auto& s : r_.subDetails()) {
            if (s->beforeOpen)
                s->beforeOpen();
            if (!s->data || !s->data->first())
                continue;
            print(s->header, s->data);
            do {
                print(s->detail, s->data);
                accumulate(s->data, true);
            } while (s->data->next());
            print(s->footer, s->data);
        }
    }

    qreal bottomLimit() const
    {
        const qreal footer = r_.pageFooter.enabled ? r_.pageFooter.height : 0;
        return size_.height() - r_.margins.bottom() - footer;
    }

    void startPage(bool firstOfReport)
    {
        pages_.addPage(size_);
        ++pageNumber_;
        pageOpen_ = true;
        y_ = r_.margins.top();
        place(r_.pageHeader, r_.data);
        if (firstOfReport)
            place(r_.titleBand, r_.data);
        place(r_.columnHeader, r_.data);
        bodyTop_ = y_;
    }

    void finishPage()
    {
        if (!pageOpen_)
            return;
        y_ = bottomLimit();
        place(r_.pageFooter, r_.data);
        pageOpen_ = false;
        if (onPage_ && !onPage_(pages_.pageCount()))
            throw Stopped();
    }

    // Prints a body band, on a new page when it does not fit on this one.
    void print(Band& band, ReportData* data)
    {
        if (!band.enabled || (band.beforePrint && !band.beforePrint()))
            return;
        if (y_ + band.height > bottomLimit() + 1e-6 && y_ > bodyTop_ + 1e-6) {
            finishPage();
            startPage(false);
        }
        draw(band, data);
    }

    // Prints a page header, title, column header or page footer where the page stands.
    void place(Band& band, ReportData* data)
    {
        if (!band.enabled || (band.beforePrint && !band.beforePrint()))
            return;
        draw(band, data);
    }

    void draw(Band& band, ReportData* data)
    {
        Page& page = pages_.lastPage();
        const QPointF origin(r_.margins.left(), y_);
        for (const auto& item : band.items()) {
            if (!item->enabled)
                continue;
            QString text = itemText(*item, data, pageNumber_);
            bool printIt = true;
            if (item->onPrint)
                item->onPrint(text, printIt);
            if (item->kind == ItemKind::Aggregate && item->resetAfterPrint) {
                item->total = 0;
                item->count = 0;
            }
            if (!printIt)
                continue;
            PageOp op;
            op.rect = item->rect.translated(origin);
            op.color = item->color;
            op.background = item->background;
            op.penWidth = item->penWidth;
            switch (item->kind) {
            case ItemKind::Shape:
                switch (item->shape) {
                case ShapeKind::Rectangle:
                    op.kind = PageOp::Rectangle;
                    break;
                case ShapeKind::Ellipse:
                    op.kind = PageOp::Ellipse;
                    break;
                case ShapeKind::HorizontalLine:
                    op.kind = PageOp::Line;
                    op.rect = QRectF(op.rect.left(), op.rect.center().y(), op.rect.width(), 0);
                    break;
                case ShapeKind::VerticalLine:
                    op.kind = PageOp::Line;
                    op.rect = QRectF(op.rect.center().x(), op.rect.top(), 0, op.rect.height());
                    break;
                }
                break;
            case ItemKind::Image:
                if (!r_.showPictures || item->image.isNull())
                    continue;
                op.kind = PageOp::Image;
                op.image = item->image;
                break;
            default:
                op.kind = PageOp::Text;
                op.text = text;
                op.font = item->font;
                op.flags = int(item->alignment) | (item->wordWrap ? int(Qt::TextWordWrap) : 0);
                break;
            }
            page.ops.append(op);
        }
        y_ += band.height;
    }

    void resetAggregates()
    {
        for (Band* b : r_.bands())
            for (const auto& i : b->items())
                if (i->kind == ItemKind::Aggregate)
                    i->total = 0, i->count = 0;
    }

    // Adds the current row to the aggregates of the report's bands (or of its sub-detail bands).
    void accumulate(ReportData* data, bool subDetail)
    {
        for (Band* b : r_.bands()) {
            if (subBands_.contains(b) != subDetail)
                continue;
            for (const auto& i : b->items()) {
                if (i->kind != ItemKind::Aggregate)
                    continue;
                ReportData* source = i->data ? i->data : data;
                ++i->count;
                if (source && !i->column.isEmpty())
                    i->total += source->value(i->column).toDouble();
            }
        }
    }

    Report& r_;
    ReportPages& pages_;
    int& pageNumber_;
    const PageHook& onPage_;
    QSizeF size_;
    QSet<Band*> subBands_;
    QStringList footerColumns_;
    qreal y_ = 0;
    qreal bodyTop_ = 0;
    bool pageOpen_ = false;
};

}  // namespace

bool Report::generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage)
{
    return Layout(*this, pages, pageNumber, onPage).run();
}

bool CompositeReport::generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage)
{
    for (Printable* member : reports)
        if (!member->generateInto(pages, pageNumber, onPage))
            return false;
    return true;
}

QPageLayout::Orientation CompositeReport::pageOrientation() const
{
    return reports.empty() ? QPageLayout::Portrait : reports.front()->pageOrientation();
}

}  // namespace quarvo::report

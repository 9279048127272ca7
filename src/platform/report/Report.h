#pragma once

#include "platform/report/ReportItem.h"
#include "platform/report/ReportPages.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quarvo::report {

class ReportData;

enum class BandKind { PageHeader, Title, ColumnHeader, Detail, GroupHeader, GroupFooter, SubHeader, SubDetail, SubFooter,
                      Summary, PageFooter };

// A horizontal strip of a report with a fixed height in millimetres and its items.
class Band {
public:
    explicit Band(BandKind kind, qreal height = 0) : kind(kind), height(height) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind;
    QString name;
    qreal height;
    bool enabled = true;
    // Asked just before the band prints; false leaves it out this time.
    std::function<bool()> beforePrint;

    ReportItem& add(ReportItem item);
    ReportItem& label(const QString& text, const QRectF& rect);
    ReportItem& field(const QString& column, const QRectF& rect, const QString& mask = {});
    const std::vector<std::unique_ptr<ReportItem>>& items() const { return items_; }
    ReportItem* item(const QString& name) const;

private:
    std::vector<std::unique_ptr<ReportItem>> items_;
};

// A group: whenever the value of `column` (or of `expression`) changes between detail rows,
// the footer closes the group before and the header opens the next one.
struct Group {
    QString name;
    QString column;
    std::function<QVariant()> expression;
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
};

// Rows of a second data set printed after each detail row of the report. `beforeOpen` runs
// first for each master row (to set parameters and reopen a query).
struct SubDetail {
    QString name;
    ReportData* data = nullptr;
    std::function<void()> beforeOpen;
    Band header{BandKind::SubHeader};
    Band detail{BandKind::SubDetail};
    Band footer{BandKind::SubFooter};
};

// How the preview shows a report.
struct PreviewSettings {
    enum Zoom { Fit, Width, Other };
    bool showThumbs = true;
    bool showSearch = true;
    Zoom initialZoom = Other;
    int zoom = 100;
    int width = 500;
    int height = 500;
    bool maximized = true;
    bool stayOnTop = false;
    // Raised by the preview before its own actions (type, text); setting `handled` skips them.
    std::function<void(int type, const QString& text, bool& handled)> onPreviewEvent;
};

// Called after each finished page with the page count; false stops the report.
using PageHook = std::function<bool(int pageCount)>;

class ReportPages;

// What the preview and the printer need of a report or of a composite of reports.
class Printable {
public:
    virtual ~Printable() = default;
    QString title;
    PreviewSettings preview;
    // Printer page range: 0 = not set.
    int firstPage = 0;
    int lastPage = 0;
    // Builds every page into `pages` (cleared first). Returns false when stopped by the hook.
    bool generate(ReportPages& pages, const PageHook& onPage = {});

protected:
    friend class CompositeReport;
    // Adds this report's pages after those in `pages`; page numbers continue from `pageNumber`.
    virtual bool generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage) = 0;
    virtual QPageLayout::Orientation pageOrientation() const = 0;
};

// A banded report: bands of fixed height, groups and sub-details over one data set.
class Report : public Printable {
public:
    Report();
    ~Report() override;

    QString name;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};  // millimetres
    ReportData* data = nullptr;         // null: one pass of the detail band
    // False: a report whose data has no row produces no page at all.
    bool printIfEmpty = true;
    // Images print only while this is on.
    bool showPictures = true;

    Band pageHeader{BandKind::PageHeader};
    Band titleBand{BandKind::Title};
    Band columnHeader{BandKind::ColumnHeader};
    Band detail{BandKind::Detail};
    Band summary{BandKind::Summary};
    Band pageFooter{BandKind::PageFooter};

    Group& addGroup(const QString& column);
    SubDetail& addSubDetail(ReportData* data);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    const std::vector<std::unique_ptr<SubDetail>>& subDetails() const { return subDetails_; }

    // Every band, in printing order of definition.
    std::vector<Band*> bands() const;
    Band* band(const QString& name) const;
    ReportItem* item(const QString& name) const;

    // Page size in millimetres as oriented.
    QSizeF pageSizeMm() const;

protected:
    bool generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage) override;
    QPageLayout::Orientation pageOrientation() const override { return orientation; }

private:
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<SubDetail>> subDetails_;
};

// Several reports printed one after the other as one document; page numbers run on.
class CompositeReport : public Printable {
public:
    std::vector<Printable*> reports;

protected:
    bool generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage) override;
    QPageLayout::Orientation pageOrientation() const override;
};

}  // namespace quarvo::report

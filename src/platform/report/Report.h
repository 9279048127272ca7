#pragma once

#include "platform/report/BandLog.h"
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
class Report;

enum class BandKind { PageHeader, Title, ColumnHeader, Detail, GroupHeader, GroupFooter, SubHeader, SubDetail, SubFooter,
                      Summary, PageFooter, Loop };

// A horizontal strip of a report with a height in millimetres and its items. A band grows
// when an auto-stretching item needs more lines than its height holds.
class Band {
public:
    explicit Band(BandKind kind, qreal height = 0) : kind(kind), height(height) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind;
    QString name;
    qreal height;
    bool enabled = true;
    // The band starts on a page of its own (not on the first body band of a page).
    bool forceNewPage = false;
    // A band that does not fit in what is left of the page moves whole to the next page.
    // Body bands always do; for a detail band this also keeps its sub-detail rows with it.
    bool keepTogether = false;
    // Asked once just before each printed instance of the band; false leaves it out this
    // time. It may change the band's items (texts, columns, colours, enabled).
    std::function<bool()> beforePrint;
    // Called once after each printed instance of the band.
    std::function<void()> afterPrint;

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
    // True: a master row without sub-detail rows still prints the detail band once (empty).
    bool printIfEmpty = false;
    Band header{BandKind::SubHeader};
    Band detail{BandKind::SubDetail};
    Band footer{BandKind::SubFooter};
};

// A band printed `count` times after each detail row (before its sub-details), for forms
// with a fixed number of empty lines. `counter` is the number of times it has printed for
// the current row, so an item's expression shows counter + 1 while it prints.
struct LoopBand {
    QString name;
    int count = 1;
    int counter = 0;
    Band band{BandKind::Loop};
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
// Called while a report generates with the share done so far (0..100); false stops it.
using ProgressHook = std::function<bool(int percent)>;

class ReportPages;
class ReportRun;

// What the preview and the printer need of a report or of a composite of reports.
class Printable {
public:
    // A report made in `run`, the run its queries are given as well. The run outlives the
    // report: it is the caller's, or the report's own once handed over with keepRun().
    explicit Printable(ReportRun& run);
    virtual ~Printable();
    Printable(const Printable&) = delete;
    Printable& operator=(const Printable&) = delete;
    QString title;
    PreviewSettings preview;
    // Whether the preview offers to save the report as a PDF document.
    bool pdfExport = true;
    // PDF document information.
    QString author;
    QString subject;
    // Printer page range: 0 = not set.
    int firstPage = 0;
    int lastPage = 0;
    // When set, every printed band is recorded here (cleared by generate()).
    BandLog* log = nullptr;
    // Progress while generating (report rows walked); returning false stops the report.
    ProgressHook onProgress;
    // Builds every page into `pages` (cleared first). Returns false when stopped by a hook, or
    // when the user cancelled a wait of the report's run. Page count items are resolved once
    // the last page is known.
    bool generate(ReportPages& pages, const PageHook& onPage = {});
    // The run the report and its queries work in.
    ReportRun& run() const { return run_; }
    // Hands the report its own run (the one it was made in), freed after the report's own parts.
    void keepRun(std::unique_ptr<ReportRun> run);
    // Every banded report this one prints (itself, or a composite's members in order).
    virtual void forEachReport(const std::function<void(Report&)>& visit) = 0;

protected:
    friend class CompositeReport;
    // Adds this report's pages after those in `pages`; page numbers continue from `pageNumber`.
    virtual bool generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage) = 0;
    virtual QPageLayout::Orientation pageOrientation() const = 0;

private:
    ReportRun& run_;
    std::unique_ptr<ReportRun> keptRun_;
};

// A banded report: bands of fixed height, groups and sub-details over one data set.
class Report : public Printable {
public:
    explicit Report(ReportRun& run);
    ~Report() override;

    QString name;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};  // millimetres
    ReportData* data = nullptr;         // null: one pass of the detail band
    // False: a report whose data has no row produces no page at all.
    bool printIfEmpty = true;
    // The page header prints on the first page only / the page footer on the last only.
    bool pageHeaderFirstOnly = false;
    bool pageFooterLastOnly = false;
    // False: the first page has no column header (a group heading there carries the column
    // titles under its own lines); later pages have it at their top.
    bool columnHeaderOnFirstPage = true;
    // A description of the report (shown nowhere; kept with the definition).
    QString description;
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
    LoopBand& addLoop(int count);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    const std::vector<std::unique_ptr<SubDetail>>& subDetails() const { return subDetails_; }
    const std::vector<std::unique_ptr<LoopBand>>& loops() const { return loops_; }
    Group* group(const QString& name) const;

    // Every band, in printing order of definition.
    std::vector<Band*> bands() const;
    Band* band(const QString& name) const;
    ReportItem* item(const QString& name) const;

    // Page size in millimetres as oriented.
    QSizeF pageSizeMm() const;

    void forEachReport(const std::function<void(Report&)>& visit) override { visit(*this); }

protected:
    bool generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage) override;
    QPageLayout::Orientation pageOrientation() const override { return orientation; }

private:
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<SubDetail>> subDetails_;
    std::vector<std::unique_ptr<LoopBand>> loops_;
};

// Several reports printed one after the other as one document; page numbers run on. The
// members are not owned unless handed over with own(); every member is made in the composite's run.
class CompositeReport : public Printable {
public:
    using Printable::Printable;
    std::vector<Printable*> reports;
    // Adds a member that the composite keeps and frees.
    Printable& own(std::unique_ptr<Printable> member);
    void forEachReport(const std::function<void(Report&)>& visit) override;

protected:
    bool generateInto(ReportPages& pages, int& pageNumber, const PageHook& onPage) override;
    QPageLayout::Orientation pageOrientation() const override;

private:
    std::vector<std::unique_ptr<Printable>> owned_;
};

}  // namespace quarvo::report

#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>

namespace quarvo::report {

class ReportData;

enum class ItemKind {
    Label,       // fixed text
    DataField,   // a column of the band's data (or of `data`), formatted by `mask`
    Expression,  // the value `expression` gives, formatted by `mask`
    Aggregate,   // sum or count of `column` over the detail rows since the last reset
    PageNumber,  // the page number, after `text`
    Date,        // today's date, after `text`, formatted by `mask` ("dd.MM.yyyy" when empty)
    Shape,
    Image,       // prints only when the report's pictures are on
    PageCount,   // the number of pages of the whole document, after `text`
    DateTime,    // the date and time the report was generated, after `text`, formatted by `mask`
    DataImage    // a picture read from a column (image file bytes); empty when the value is null
};
enum class ShapeKind { Rectangle, HorizontalLine, VerticalLine, Ellipse };
enum class AggregateKind { Sum, Count };

// A printable item of a band. Positions in millimetres from the band's top-left.
struct ReportItem {
    ItemKind kind = ItemKind::Label;
    QString name;
    QRectF rect;
    QString text;
    QString column;
    ReportData* data = nullptr;  // null: the data of the band's section
    QString mask;
    std::function<QVariant()> expression;
    AggregateKind aggregate = AggregateKind::Sum;
    bool resetAfterPrint = true;
    ShapeKind shape = ShapeKind::Rectangle;
    QImage image;
    // An image fills its rect (else it keeps its own size at 96 dots per inch, clipped).
    bool stretchImage = true;
    QFont font = QFont(QStringLiteral("Arial"), 10);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QColor color = Qt::black;
    QColor background;  // invalid: transparent
    qreal penWidth = 0.25;
    bool enabled = true;
    // The text wraps inside the item's width and the item (and its band) grow to show every
    // line; nothing is cut.
    bool autoStretch = false;
    // Print-time rule: may change the text, or clear `print` to leave the item out this time.
    // Runs exactly once for every printed instance of the band, even when the band moves to
    // the next page.
    std::function<void(QString& text, bool& print)> onPrint;

    // Running values of an aggregate.
    double total = 0;
    int count = 0;
};

// A print-time rule that prints an empty text in place of any of `texts`.
std::function<void(QString&, bool&)> blankWhen(const QStringList& texts);

// The text an item prints with the values in force now (before its print-time rule). Page
// count items give a placeholder that the page store replaces once the last page is known.
QString itemText(const ReportItem& item, ReportData* sectionData, int pageNumber);
// The text a data field prints for a value, by its display format.
QString fieldText(const QVariant& value, const QString& mask);

// The placeholder a page count stands for until the document is finished.
QString pageCountPlaceholder();

// The date and time items print; tests may fix it (an invalid value means "now").
void setReportClock(const QDateTime& now);
QDateTime reportNow();

}  // namespace quarvo::report

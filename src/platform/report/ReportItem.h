#pragma once

#include <QColor>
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
    Date,        // today's date, after `text`, formatted by `mask`
    Shape,
    Image        // prints only when the report's pictures are on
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
    QFont font = QFont(QStringLiteral("Arial"), 10);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QColor color = Qt::black;
    QColor background;  // invalid: transparent
    qreal penWidth = 0.25;
    bool enabled = true;
    // Print-time rule: may change the text, or clear `print` to leave the item out this time.
    std::function<void(QString& text, bool& print)> onPrint;

    // Running values of an aggregate.
    double total = 0;
    int count = 0;
};

// A print-time rule that prints an empty text in place of any of `texts`.
std::function<void(QString&, bool&)> blankWhen(const QStringList& texts);

// The text an item prints with the values in force now (before its print-time rule).
QString itemText(const ReportItem& item, ReportData* sectionData, int pageNumber);

}  // namespace quarvo::report

#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

namespace quarvo::report {

enum class BandKind;

// One item as it was printed: its name, resolved text (page counts resolved too), background
// and whether its font was bold.
struct LoggedItem {
    QString name;
    QString text;
    QColor background;
    bool bold = false;
};

// One printed band instance: which band, on which page (1-based, counted over the whole
// document), where and how tall it came out, and its printed items in order.
struct LoggedBand {
    BandKind kind;
    QString band;  // the band's name, empty when it has none
    int page = 0;
    double top = 0;
    double height = 0;
    QVector<LoggedItem> items;

    // The printed texts of the band, in item order.
    QStringList texts() const;
    // The text of the named item, empty when it did not print.
    QString text(const QString& itemName) const;
    const LoggedItem* item(const QString& itemName) const;
};

// What a report printed, band by band, so that tests can check content rather than pixels.
struct BandLog {
    QVector<LoggedBand> bands;

    void clear() { bands.clear(); }
    // The printed instances of the named band (or of every band of a kind).
    QVector<LoggedBand> of(const QString& bandName) const;
    QVector<LoggedBand> of(BandKind kind) const;
    // One line per band: "name: text | text | ...", for readable failure messages.
    QString dump() const;
};

}  // namespace quarvo::report

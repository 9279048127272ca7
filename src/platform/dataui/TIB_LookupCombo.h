#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

#include <QComboBox>
#include <QPointer>

namespace quarvo::dataui {

class LiveQueryModel;

// A drop-down over the rows of a lookup query, showing one of its columns.
// Two kinds, by the lookup query's own link:
// - a query with a key source (LiveQuery::setLookup): the box shows the row whose key the
//   edited row holds, and choosing a row writes its key into the edited row;
// - a query without one: the box shows the query's current row, and choosing a row moves the
//   query there.
// The list fetches its rows as the drop-down scrolls.
class TIB_LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TIB_LookupCombo(QWidget* parent = nullptr);

    void setDataSource(data::DataSource* lookupSource);
    // The column of the lookup query that the box shows (empty: its lookup display column).
    void setDisplayField(const QString& column);
    data::LiveQuery* query() const;
    // Whether choosing writes a key (true) or moves the lookup query (false).
    bool writesKey() const;
    // Whether the user may choose: a box that writes a key needs a row whose statement writes
    // that key column; otherwise the choice would show and then be lost.
    bool canChoose() const;
    // What choosing row `row` does (also the handler of the user's choice); nothing when the
    // user may not choose.
    void choose(int row);
    // Opens the list only when the user may choose.
    void showPopup() override;

private:
    void follow();
    void watchKeySource();
    static int rowOfKey(data::LiveQuery& lookup, const QVariant& key);
    void applyDisplayColumn();

    LiveQueryModel* model_;
    QString displayField_;
    bool following_ = false;
    QList<QMetaObject::Connection> keyConnections_;
};

}  // namespace quarvo::dataui

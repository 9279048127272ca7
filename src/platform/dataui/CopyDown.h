#pragma once

#include <QStringList>
#include <QVariantList>

namespace quarvo::data { class LiveQuery; }

namespace quarvo::dataui {

enum class CopyDownResult { NoNextRow, Written, NextRowNotEmpty };

// Values of some columns of the current row.
QVariantList rowValues(const data::LiveQuery& query, const QStringList& columns);
// Whether every one of the columns of the current row is null, empty or zero.
bool columnsBlank(const data::LiveQuery& query, const QStringList& columns);

// "Copy Down": copies `columns` of the current row into the next row, but only when that
// row's `mustBeBlank` columns are all still empty. The current row becomes the next row
// whenever there is one.
CopyDownResult copyDown(data::LiveQuery& query, const QStringList& columns, const QStringList& mustBeBlank);

}  // namespace quarvo::dataui

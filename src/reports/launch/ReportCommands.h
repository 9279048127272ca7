#pragma once

#include "reports/launch/ReportLauncher.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace quarvo::data {
class Cursor;
class Transaction;
}  // namespace quarvo::data

namespace quarvo::reports {

// The main window's report commands that this program builds, by action name. Each runs the
// launch sequence with the command's own set-up; the report queries run in `reportTransaction`.
QStringList builtReportCommands();
// Runs a built command; false when the name is not one of them.
bool runReportCommand(const QString& action, data::Transaction& reportTransaction, QWidget* owner);

// "Add Stone Batch": refused with a plain message when the purchased-stone window does not
// exist; otherwise the batch report of its current batch.
LaunchResult addStoneBatchReport(data::Transaction& reportTransaction, QWidget* owner);

// The question the estimate report asks when the estimate has no miscellaneous line (a line
// with no product, quantity or sizes): true to go on. Runs the count on `cursor` and closes it.
bool estimateQuestion(data::Cursor& cursor, const QVariant& jobInd);

}  // namespace quarvo::reports

#pragma once

#include "reports/launch/ReportLauncher.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace quarvo::data {
class Cursor;
class Transaction;
}  // namespace quarvo::data

namespace quarvo::reports {

// The main window's commands for the job, sale, schedule and project reports. Each reads the
// key of one current row of the main window and launches its report with it; the report
// queries run in `reportTransaction`.

// Which current row a command reads its key from.
enum class CurrentRow { None, Estimate, Product, Project, Sale, Schedule };

// The commands run by runPlanningReport (not "Estimate Details" nor "Full Stone Schedule",
// which have their own sequences below).
QStringList planningReportCommands();
CurrentRow planningCommandRow(const QString& action);
// The report class a command previews (empty for an unknown command).
QString planningReportClass(const QString& action);
// Launches a command's report for `key`; false when the name is not one of them.
bool runPlanningReport(const QString& action, data::Transaction& reportTransaction, const QVariant& key,
                       QWidget* owner);

// "Estimate Details": asks the miscellaneous-items question on `cursor` first (only when the
// estimate has no line without product and sizes); "Cancel" ends the command.
LaunchResult estimateDetailsReport(data::Transaction& reportTransaction, data::Cursor& cursor, const QVariant& jobInd,
                                   QWidget* owner);

// "Full Stone Schedule": the production schedule followed by the landscape billet sheets in one
// preview; no options dialog, no report-transaction step, no page range. The caller saves the
// main window's edits first.
LaunchResult fullStoneScheduleReport(data::Transaction& reportTransaction, const QVariant& jobInd, QWidget* owner);

}  // namespace quarvo::reports

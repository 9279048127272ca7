/*
 * Adapts this module's saw-log, saw-request and picking-slip prints to the core::SheetPrinter
 * interface. installSheetPrinter registers one instance with core, so code there can print sheets
 * through that interface. Each override forwards to the matching print function, and
 * closeSawLogSheet closes a preview by the class name the launcher used.
 */
#include "reports/sheets/SheetPrinting.h"

#include "core/sheets/SheetPrinter.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/sheets/MovementSheets.h"
#include "reports/sheets/SawLogSheets.h"

namespace quarvo::reports {

namespace {

// The windows go on whatever becomes of a sheet (the launcher reports its own failures), so
// the launch results are not passed back.
class ReportSheets final : public core::SheetPrinter {
public:
    void printGangSawLog(data::Transaction& transaction, const QVariant& blockInd, const QVariant& jobInd,
                         bool optionsDialog, QWidget* owner) override
    {
        reports::printGangSawLog(transaction, blockInd, jobInd, optionsDialog, owner);
    }
    void printBridgeSawLog(data::Transaction& transaction, const QVariant& slabInd, const QVariant& jobInd,
                           bool optionsDialog, QWidget* owner) override
    {
        reports::printBridgeSawLog(transaction, slabInd, jobInd, optionsDialog, owner);
    }
    // Previews are keyed by class name, so this closes the open gang or bridge log preview,
    // whichever the flag picks.
    void closeSawLogSheet(bool bridge) override
    {
        registry::closePreview(bridge ? kBridgeSawLogClass : kGangSawLogClass);
    }
    void printSawRequestForm(data::Transaction& transaction, const QVariant& request, QWidget* owner) override
    {
        reports::printSawRequestForm(transaction, request, owner);
    }
    void printPickingSlip(data::Transaction& transaction, const QVariant& slip, QWidget* owner) override
    {
        reports::printPickingSlip(transaction, slip, owner);
    }
};

}  // namespace

void installSheetPrinter()
{
    // The function-static instance lives until program exit, so the pointer stays valid; repeated
    // calls register the same object.
    static ReportSheets sheets;
    core::setSheetPrinter(&sheets);
}

}  // namespace quarvo::reports

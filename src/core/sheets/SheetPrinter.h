#pragma once

#include <QVariant>

class QWidget;

namespace quarvo::data {
class Transaction;
}

namespace quarvo::core {

// The shop-floor sheets the production windows print. The sheets are report definitions, so
// the reports subsystem provides this at start-up; production windows call it without
// depending on reports.
class SheetPrinter {
public:
    virtual ~SheetPrinter() = default;

    // The gang/wire saw log of block `blockInd` and the bridge saw log of slab `slabInd`, both
    // for schedule `jobInd`, printed from a saw-log wizard.
    virtual void printGangSawLog(data::Transaction& transaction, const QVariant& blockInd, const QVariant& jobInd,
                                 bool optionsDialog, QWidget* owner) = 0;
    virtual void printBridgeSawLog(data::Transaction& transaction, const QVariant& slabInd, const QVariant& jobInd,
                                   bool optionsDialog, QWidget* owner) = 0;
    // Closes an earlier preview of a gang (bridge) saw-log sheet, so that the next one shows
    // what the schedule is then.
    virtual void closeSawLogSheet(bool bridge) = 0;
    // "Gang/Wire Saw Request Form" of a request and "Block Movement Picking Slip" of a slip.
    virtual void printSawRequestForm(data::Transaction& transaction, const QVariant& request, QWidget* owner) = 0;
    virtual void printPickingSlip(data::Transaction& transaction, const QVariant& slip, QWidget* owner) = 0;
};

// The installed printer; one that prints nothing while none is installed.
SheetPrinter& sheetPrinter();
// Installs `printer` (null: none); the caller keeps it alive while installed.
void setSheetPrinter(SheetPrinter* printer);

}  // namespace quarvo::core

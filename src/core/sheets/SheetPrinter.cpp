/*
 * Supplies the sheet printer that production windows call: the installed one, or a fallback whose
 * every method does nothing, so callers never need a null check.
 */
#include "core/sheets/SheetPrinter.h"

namespace quarvo::core {

namespace {

class NoSheets final : public SheetPrinter {
public:
    void printGangSawLog(data::Transaction&, const QVariant&, const QVariant&, bool, QWidget*) override {}
    void printBridgeSawLog(data::Transaction&, const QVariant&, const QVariant&, bool, QWidget*) override {}
    void closeSawLogSheet(bool) override {}
    void printSawRequestForm(data::Transaction&, const QVariant&, QWidget*) override {}
    void printPickingSlip(data::Transaction&, const QVariant&, QWidget*) override {}
};

NoSheets noSheets;
// This is not owned here, and setting it to null falls back to noSheets.
SheetPrinter* installed = nullptr;

}  // namespace

SheetPrinter& sheetPrinter()
{
    return installed ? *installed : noSheets;
}

void setSheetPrinter(SheetPrinter* printer)
{
    installed = printer;
}

}  // namespace quarvo::core

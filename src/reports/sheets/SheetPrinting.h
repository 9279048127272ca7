#pragma once

namespace quarvo::reports {

// Makes the saw-log, saw-request and picking-slip sheets the ones core::sheetPrinter() prints;
// the main window does this when it is created.
void installSheetPrinter();

}  // namespace quarvo::reports

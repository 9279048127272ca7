#pragma once

namespace quarvo::reports {

// Makes the saw-log, saw-request and picking-slip sheets the ones core::sheetPrinter() prints;
// called once at start-up.
void installSheetPrinter();

}  // namespace quarvo::reports

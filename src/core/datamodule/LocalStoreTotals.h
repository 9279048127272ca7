#pragma once

namespace quarvo::core {

// Running totals that the record events keep and the windows read back. Each describes the
// current master row of its pair. The counts are of rows, counted again with the totals and
// grown by each new row; the numbers of new rows come from the highest number in use instead.
struct LocalStoreTotals {
    int inCountEstItems = 0;   // items of the current estimate
    int inCountItemSales = 0;  // items of the current sale
    int inCountSchedItems = 0; // items of the current schedule
    int inCountProdItems = 0;  // cost lines of the current product
    int inCountLogItems = 0;   // slab lines of the current gang/wire log block, plus lines added since
    int inCountBLogItems = 0;  // billet lines of the current bridge/wire log slab, plus lines added since

    double fnTotalEstimate = 0;     // TOTALCOST of the current estimate's items
    double fnTotalEstVolume = 0;    // VOLUME of the current estimate's items
    double fnTotalItemSales = 0;    // TOTALCOST of the current sale's items
    double fnTotalSchedule = 0;     // TOTALCOST of the current schedule's items
    double fnTotalSchedVolume = 0;  // VOLUME of the current schedule's items
    double fnTotalLogVolume = 0;    // VOLUME of the slab lines of the current gang/wire log block
    double fnTotalBLogVolume = 0;   // VOLUME of the billet lines of the current bridge/wire log slab
    double fnTotalProdItems = 0;    // ITEMCOST of the current product's cost lines
    double fnTotalProdBasis = 0;    // QTY of those cost lines that are a basis
    double fnTotalProdRate = 0;     // items / basis, or items when the basis is 0
};

}  // namespace quarvo::core

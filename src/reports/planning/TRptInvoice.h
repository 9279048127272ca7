#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"

namespace quarvo::data {
class Transaction;
}

namespace quarvo::reports {

// One sold by-product item as the invoice prices it.
struct InvoiceItem {
    bool squareMetre = false;  // BPITEMPAL: priced by its area instead of its volume
    double length = 0;         // millimetres
    double width = 0;
    double volume = 0;         // the volume as rounded to 3 decimals for printing
    double rate = 0;
    double enteredPrice = 0;   // BPITEMCOST: overrides the rate when not 0
    bool processing = false;   // BPINCPROC
    double processingMetres = 0;
};

struct InvoiceItemCost {
    double processingCost = 0;  // PROCCOST
    double totalCost = 0;       // TOTALCOST
    double squareMetres = 0;    // SQMETRE: the rounded area of a square-metre item, else 0
};

// The area in square metres of `length` x `width` millimetres, to 2 decimals with halves
// rounded away from zero.
double roundedArea(double lengthMm, double widthMm);

// An item's processing cost, total cost and area; `costPerMetre` is the sale's BPCOSTPERM.
InvoiceItemCost invoiceItemCost(const InvoiceItem& item, double costPerMetre);

// The tax invoice of one by-product sale.
class TRptInvoice : public report::Report {
public:
    explicit TRptInvoice(report::ReportRun& run);
    report::ReportQuery IBOQBPSales;
    report::ReportQuery IBOQBPSalesItems;
    // Opens the sale (parameter BPSALESIND), then its items.
    void open(const QVariant& bpSalesInd);
};

}  // namespace quarvo::reports

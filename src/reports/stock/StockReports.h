#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"

#include <QString>

namespace quarvo::data {
class Transaction;
}

namespace quarvo::reports {

// The stock and inventory reports: the stock-code price list, the blocks in stock (in detail,
// by stock code, of a purchased batch, and the audit lists), the stock slabs and the stock
// billets. Each report holds its queries, which work in the run it is made in (in the program,
// a launch's run with a transaction of its own).

// The stock-code price list.
class TRptStockCodes : public report::Report {
public:
    explicit TRptStockCodes(report::ReportRun& run);
    report::ReportQuery IBOQuery2;
};

// Blocks whose tag is still on, by block number.
class TRptBlocks : public report::Report {
public:
    explicit TRptBlocks(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
};

// Blocks grouped by stock code; the command appends its WHERE and ORDER BY lines.
class TRptBlocksStockCode : public report::Report {
public:
    explicit TRptBlocksStockCode(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
};

// The staged blocks of one purchased batch (parameter LINKTOREFDOC).
class TRptBlocksAddSStockCode : public report::Report {
public:
    explicit TRptBlocksAddSStockCode(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
};

// Audit anomalies and outstanding inventory; the command appends its lines.
class TRptBlocksAuditStockCode : public report::Report {
public:
    explicit TRptBlocksAuditStockCode(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
};

// Stock slabs.
class TRptOrphSlabs : public report::Report {
public:
    explicit TRptOrphSlabs(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
};

// Stock billets.
class TRptOffcuts : public report::Report {
public:
    explicit TRptOffcuts(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
};

// The set-ups of the commands that complete a statement; each opens the query.
void setUpStockCodeInventory(TRptBlocksStockCode& r);
void setUpStockCodeAuditSummary(TRptBlocksStockCode& r);
// The warehouse filter: when on, only blocks in areas of the warehouse (bound as a parameter).
void setUpAuditAnomalies(TRptBlocksAuditStockCode& r, bool filterWarehouse, int warehouse);
void setUpAuditOutstanding(TRptBlocksAuditStockCode& r, bool filterWarehouse, int warehouse);

// The residual rule: a part block (PARTIALVOL 2 or more) prints its residual sizes on silver.
bool isPartBlock(const QVariant& partialVol);

}  // namespace quarvo::reports

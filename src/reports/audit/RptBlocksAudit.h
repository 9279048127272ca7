#pragma once

#include "core/audit/AuditFile.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>

class QWidget;

namespace quarvo::data {
class Transaction;
}

namespace quarvo::reports {

// The scanner audit report: the newest scan of every tag of an audit file set against the
// blocks that carry the tags. A tag no block has is ticked and counted; a scanned value that
// differs from the block's prints bold; inactive, tag-returned and completed blocks are flagged.
class TRptBlocksAudit : public report::Report {
public:
    // The report over `rows` (already reduced to the newest scan per tag), with the blocks read
    // in the transaction of `run`, in batches, before the report runs.
    TRptBlocksAudit(const QVector<core::audit::AuditRow>& rows, report::ReportRun& run);
    ~TRptBlocksAudit() override;

    // Rows whose tag matches no block, counted as they print.
    int newBlocks() const { return newBlocks_; }

private:
    void build();
    bool beforeDetail();

    std::unique_ptr<report::ReportData> rows_;
    QHash<QString, QVariantMap> blocks_;  // by tag without trailing blanks
    int newBlocks_ = 0;
    int rowCount_ = 0;
};

// "Audit Import File" and the report at the end of an import: reads `fileName`, and previews the
// report (pdf false) or writes it as a PDF file of the same name with the extension ".pdf" beside
// it (pdf true). The missing-file message, the options dialog and the report transaction as for
// every report; a file that does not read is told with the line at fault. Returns true when the
// report was shown or written.
// The blocks are read in `transaction`, the report transaction.
bool PrintAuditReport(const QString& fileName, bool pdf, data::Transaction& transaction, QWidget* owner = nullptr);

// The file the PDF of an audit report goes to.
QString auditReportPdfName(const QString& fileName);

}  // namespace quarvo::reports

/*
 * Builds the fetch-abort dialog in code: a fixed caption label, a row-number label and a centred
 * Abort button wired to AbortClick. The query to abort is held through QPointer, so a click after
 * the query is gone does nothing.
 */
#include "core/dbhandler/TdlgCancelQuery.h"

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/ui/GuardedSlot.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvo::dbhandler {

TdlgCancelQuery::TdlgCancelQuery(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgCancelQuery"));
    lbFetching = new QLabel(QStringLiteral("Fetching Query Results"), this);
    lbRowNum = new QLabel(this);
    btnAbort = new QPushButton(QStringLiteral("Abort"), this);
    connect(btnAbort, &QPushButton::clicked, this, ui::guarded(this, &TdlgCancelQuery::AbortClick));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbFetching);
    layout->addWidget(lbRowNum);
    layout->addWidget(btnAbort, 0, Qt::AlignHCenter);
}

void TdlgCancelQuery::setDatasetToAbort(data::LiveQuery* query)
{
    datasetToAbort_ = query;
}

data::LiveQuery* TdlgCancelQuery::datasetToAbort() const
{
    return datasetToAbort_;
}

void TdlgCancelQuery::setRowNum(int rowNum)
{
    // The label is rewritten on each call, so 1500 shows "Row# 1500"; the number itself is not
    // stored.
    lbRowNum->setText(QStringLiteral("Row# %1").arg(rowNum));
}

void TdlgCancelQuery::AbortClick()
{
    // The pointer is null when no query was set or the query has been destroyed.
    if (datasetToAbort_)
        datasetToAbort_->abortFetch();
}

}  // namespace quarvo::dbhandler

/*
 * Keeps one query's fetch progress (caption, visibility, row number, query to abort) and mirrors
 * it into a cancel dialog that exists only after the first show. Each setter stores its value
 * first and forwards it only when the dialog exists. Values set before the first show are replayed
 * when setVisible(true) builds the dialog.
 */
#include "core/dbhandler/FetchHandler.h"

#include "core/dbhandler/TdlgCancelQuery.h"
#include "core/dbhandler/TdlgLogin.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

namespace quarvo::dbhandler {

TIB_FetchHandler_VCL::TIB_FetchHandler_VCL() = default;
TIB_FetchHandler_VCL::~TIB_FetchHandler_VCL() = default;

data::LiveQuery* TIB_FetchHandler_VCL::DatasetToAbort() const
{
    return datasetToAbort_;
}

void TIB_FetchHandler_VCL::applyCaption()
{
    // An empty caption falls back to the application title.
    if (dialog_)
        dialog_->setWindowTitle(caption_.isEmpty() ? applicationTitle() : caption_);
}

void TIB_FetchHandler_VCL::setCaption(const QString& caption)
{
    caption_ = caption;
    applyCaption();
}

void TIB_FetchHandler_VCL::setVisible(bool visible)
{
    visible_ = visible;
    // Hiding never creates the dialog; once made, it is kept and only hidden or shown again.
    if (visible && !dialog_) {
        dialog_ = std::make_unique<TdlgCancelQuery>();
        dialog_->setDatasetToAbort(datasetToAbort_);
        dialog_->setRowNum(rowNum_);
        applyCaption();
        setWindowStateNormal();
    }
    if (dialog_)
        dialog_->setVisible(visible);
}

void TIB_FetchHandler_VCL::setRowNum(int rowNum)
{
    rowNum_ = rowNum;
    if (dialog_)
        dialog_->setRowNum(rowNum);
}

void TIB_FetchHandler_VCL::setDatasetToAbort(data::LiveQuery* query)
{
    datasetToAbort_ = query;
    if (dialog_)
        dialog_->setDatasetToAbort(query);
}

void TIB_FetchHandler_VCL::setWindowStateNormal()
{
    // Only the minimised and maximised bits are cleared; any other window-state flags stay as they
    // were.
    if (dialog_)
        dialog_->setWindowState(dialog_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

}  // namespace quarvo::dbhandler

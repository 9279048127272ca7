/*
 * Declares the fetch-progress object the dataset layer drives through the FetchProgress setters.
 * The plain values live in fields, and the cancel dialog is owned through a unique pointer.
 */
#pragma once

#include "platform/data/UiHandler.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace quarvo::dbhandler {

class TdlgCancelQuery;

// Fetch progress of one query, shown in the fetch-abort dialog, which is made on first show.
class TIB_FetchHandler_VCL : public data::FetchProgress {
public:
    TIB_FetchHandler_VCL();
    ~TIB_FetchHandler_VCL() override;

    void setCaption(const QString& caption) override;
    void setVisible(bool visible) override;
    void setRowNum(int rowNum) override;
    void setDatasetToAbort(data::LiveQuery* query) override;
    void setWindowStateNormal() override;

    const QString& Caption() const { return caption_; }
    bool Visible() const { return visible_; }
    int RowNum() const { return rowNum_; }
    data::LiveQuery* DatasetToAbort() const;
    // Null until the first setVisible(true).
    TdlgCancelQuery* dlgCancelQuery() const { return dialog_.get(); }

private:
    void applyCaption();

    QString caption_;
    bool visible_ = false;
    int rowNum_ = 0;
    // QPointer reads back null once the query object is destroyed, so the getter returns null
    // instead of a stale address.
    QPointer<data::LiveQuery> datasetToAbort_;
    // Created on first show and destroyed with this object.
    std::unique_ptr<TdlgCancelQuery> dialog_;
};

}  // namespace quarvo::dbhandler

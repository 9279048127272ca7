#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace quarvo::data { class LiveQuery; }

namespace quarvo::dbhandler {

// The fetch-abort dialog: shows the rows fetched so far; Abort stops the query's fetch.
class TdlgCancelQuery : public QDialog {
    Q_OBJECT
public:
    explicit TdlgCancelQuery(QWidget* parent = nullptr);

    void setDatasetToAbort(data::LiveQuery* query);
    data::LiveQuery* datasetToAbort() const;
    void setRowNum(int rowNum);

    QLabel* lbFetching = nullptr;
    QLabel* lbRowNum = nullptr;
    QPushButton* btnAbort = nullptr;

    void AbortClick();

private:
    QPointer<data::LiveQuery> datasetToAbort_;
};

}  // namespace quarvo::dbhandler

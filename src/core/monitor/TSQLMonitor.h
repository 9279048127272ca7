#pragma once

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;

namespace quarvo::core {

// "Quarvo Monitor": the statements and transactions of the program as they run, with their
// parameter values and times. It listens only while it is shown, so the program pays nothing
// for it while it is closed.
class TSQLMonitor : public QWidget {
    Q_OBJECT
public:
    explicit TSQLMonitor(QWidget* parent = nullptr);
    ~TSQLMonitor() override;

    QString text() const;
    void clear();
    bool listening() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void listen(bool on);
    QPlainTextEdit* log_ = nullptr;
    QCheckBox* active_ = nullptr;
};

// The data module's monitor, created on first use with `owner` as its parent.
TSQLMonitor& sqlMonitor(QWidget* owner);

}  // namespace quarvo::core

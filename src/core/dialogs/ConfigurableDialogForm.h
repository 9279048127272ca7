#pragma once

#include "core/dialogs/ConfigurableDialog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>

class QLabel;
class QPushButton;

namespace quarvo::core {

// Line breaks as the program writes them (CR LF, LF CR, lone CR or LF) turned into the LF a
// label draws; the text itself is kept as given everywhere else.
QString normaliseLineBreaks(const QString& text);

// The window of one run of a TConfigurableDialog, laid out from the metrics of its font. It
// owns its copy of the description, so runs of the same dialog never share state.
class ConfigurableDialogForm : public QDialog {
    Q_OBJECT
public:
    ConfigurableDialogForm(TConfigurableDialog& owner, DialogDescription run, QWidget* parent = nullptr);

    // Closes the window with the result once every edit passes the close check.
    void finish(int modalResult);

    QStringList editTexts() const;
    const DialogDescription& run() const { return run_; }
    const QList<QPushButton*>& buttons() const { return buttons_; }
    const QList<QWidget*>& edits() const { return edits_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();

    TConfigurableDialog& owner_;
    DialogDescription run_;
    QList<QPushButton*> buttons_;
    QList<QWidget*> edits_;
    QPushButton* cancelButton_ = nullptr;
    bool finishing_ = false;
    QElapsedTimer shown_;  // since the window appeared
};

}  // namespace quarvo::core

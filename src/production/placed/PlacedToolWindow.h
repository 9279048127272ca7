#pragma once

#include <QWidget>

namespace quarvo::production {

// A modeless tool window over its owner that stays on top, frees itself when closed and keeps
// its placement under its caption: restored when created (after the derived window has set
// its size), saved when closed.
class PlacedToolWindow : public QWidget {
    Q_OBJECT
public:
    PlacedToolWindow(const QString& caption, QWidget* owner);

protected:
    // Restores the stored placement; the derived constructor calls it last.
    void restorePlacement();
    void closeEvent(QCloseEvent* event) override;
    // Runs before the placement is saved on close.
    virtual void beforeClose() {}
};

// Shows the one window of a kind: creates it with `make` when `instance` is empty and shows it;
// an existing one is brought to the front when `raiseExisting`, else left as it is.
template <class Window, class Make>
Window* showOnce(Window*& instance, Make make, bool raiseExisting)
{
    if (!instance) {
        instance = make();
        instance->show();
    } else if (raiseExisting) {
        instance->show();
        instance->raise();
        instance->activateWindow();
    }
    return instance;
}

}  // namespace quarvo::production

#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QCloseEvent;
class QMenu;
class QSplitter;

namespace quarvo::production {

// Base of the production tool windows: modeless, kept above the main window, freed when
// closed, its position and size restored and stored under its caption. The main window keeps
// one reference per tool window; openOnce() below sets it and the window clears it when it
// goes, so a command finds out whether its window still exists.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    // `caption` is the window's title and the key of its stored placement. The owner defaults
    // to the main window (when there is one).
    explicit ToolWindow(const QString& caption, QWidget* owner = nullptr);
    ~ToolWindow() override;

    // Clears `reference` when this window is destroyed.
    template <class Window>
    void clearOnDestroy(Window*& reference)
    {
        clearReference_ = [&reference] { reference = nullptr; };
    }

    // Adds the main window's command `name` (acOpenPreferences, acCustomizeActionBars, acSave)
    // to `menu`; nothing while there is no main window or no such command.
    static void addMainCommand(QMenu* menu, const QString& name);

protected:
    // Restores the stored placement; call once the layout is built (at the end of FormCreate).
    void LoadPlacement();
    // A right-hand panel of `splitter` whose width is kept in the integer setting `setting`
    // (restored now, stored when the window closes), never narrower than `minimum`.
    void keepPanelWidth(QSplitter* splitter, QWidget* panel, int& setting, int minimum);
    // Run when the window closes, before the placement and panel width are stored.
    virtual void FormClose() {}
    // Posts the pending edits of the queries the window's grids show; false (reported) when
    // one was refused.
    bool postEdits();

    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> clearReference_;
    QWidget* panel_ = nullptr;
    int* panelSetting_ = nullptr;
};

// Shows the single tool window of `reference`: creates it when the reference is empty (with
// `make`), otherwise brings the existing one to the front. Returns the window.
template <class Window, class Make>
Window* openOnce(Window*& reference, Make make)
{
    if (!reference) {
        reference = make();
        reference->clearOnDestroy(reference);
    }
    reference->show();
    reference->raise();
    reference->activateWindow();
    return reference;
}

}  // namespace quarvo::production

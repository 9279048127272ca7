#pragma once

#include <functional>

namespace quarvo::production {

// What a submission asks of the main window, as plain calls so that a test can put spies in
// their place. Each call does nothing while empty.
struct MainHooks {
    std::function<void()> saveEdits;           // "Save Edits"
    std::function<bool()> blockSearchTicked;   // the block search box is ticked
    std::function<void()> runBlockSearch;      // the click of the block search box

    void BtnSaveAsClick() const;
    bool blockSearchMode() const;
    void cbBlockSearchModeClick() const;

    // The hooks of the main window that exists when they are called (none: nothing happens).
    static MainHooks ofMainWindow();
};

}  // namespace quarvo::production

/*
 * Each member call forwards to its std::function when it is set and otherwise does nothing;
 * blockSearchMode reads false when unset. ofMainWindow looks up core::Main at each call, not when
 * the hooks are built.
 */
#include "production/common/MainHooks.h"

#include "core/mainwindow/IMainWindow.h"

namespace quarvo::production {

void MainHooks::BtnSaveAsClick() const
{
    if (saveEdits)
        saveEdits();
}

bool MainHooks::blockSearchMode() const
{
    return blockSearchTicked && blockSearchTicked();
}

void MainHooks::cbBlockSearchModeClick() const
{
    if (runBlockSearch)
        runBlockSearch();
}

MainHooks MainHooks::ofMainWindow()
{
    MainHooks hooks;
    hooks.saveEdits = [] {
        if (core::Main)
            core::Main->BtnSaveAsClick();
    };
    hooks.blockSearchTicked = [] { return core::Main && core::Main->blockSearchModeChecked(); };
    hooks.runBlockSearch = [] {
        if (core::Main)
            core::Main->cbBlockSearchModeClick();
    };
    return hooks;
}

}  // namespace quarvo::production

#pragma once

#include "workspace/MainFixture.h"

#include <QAction>

namespace quarvo::workspace {

// The main window's fixture with a way to run a grid menu item as the user would.
class ScheduleFixture : public MainFixture {
protected:
    void trigger(const char* item)
    {
        QAction* action = window_->popupItem(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->setEnabled(true);
        action->trigger();
    }
};

}  // namespace quarvo::workspace

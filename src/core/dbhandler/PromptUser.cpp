/*
 * Maps a dataset-layer question type to a message-box type and button set, then asks through the
 * program's asker with an empty title and returns the chosen result.
 */
#include "core/dbhandler/PromptUser.h"

#include "platform/ui/Asker.h"

namespace quarvo::dbhandler {

ui::ModalResult PromptUser(const QString& aMessage, int aType, bool AllowCancel)
{
    ui::BoxType type;
    if (aType == 0)
        type = ui::BoxType::Confirmation;
    else if (aType == 1)
        type = ui::BoxType::Warning;
    else
        return ui::mrAbort;
    const QList<ui::StdButton> buttons = AllowCancel
        ? QList<ui::StdButton>{ui::StdButton::Yes, ui::StdButton::No, ui::StdButton::Cancel}
        : QList<ui::StdButton>{ui::StdButton::Ok, ui::StdButton::Cancel};
    return ui::ask(type, QString(), aMessage, buttons);
}

}  // namespace quarvo::dbhandler

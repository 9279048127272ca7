#pragma once

#include "platform/ui/ModalResult.h"

#include <QString>

namespace quarvo::dbhandler {

// A question from the dataset layer: type 0 asks for confirmation, type 1 warns. With
// allowCancel the buttons are Yes, No and Cancel, else OK and Cancel. Any other type shows
// nothing and returns mrAbort.
ui::ModalResult PromptUser(const QString& aMessage, int aType, bool AllowCancel);

}  // namespace quarvo::dbhandler

/*
 * Maps each standard button to the modal result a dialog returns for it.
 */
#include "platform/ui/ModalResult.h"

namespace quarvo::ui {

ModalResult resultOf(StdButton button)
{
    switch (button) {
    case StdButton::Yes: return mrYes;
    case StdButton::No: return mrNo;
    case StdButton::Ok: return mrOk;
    case StdButton::Cancel: return mrCancel;
    case StdButton::Abort: return mrAbort;
    case StdButton::Retry: return mrRetry;
    case StdButton::Ignore: return mrIgnore;
    case StdButton::All: return mrAll;
    case StdButton::NoToAll: return mrNoToAll;
    case StdButton::YesToAll: return mrYesToAll;
    // Help has no result of its own and yields mrNone, as does any value outside the enum, which
    // falls past the switch.
    case StdButton::Help: return mrNone;
    case StdButton::Close: return mrClose;
    }
    return mrNone;
}

}  // namespace quarvo::ui

#pragma once

#include "core/dialogs/ConfigurableDialog.h"

#include <set>

namespace quarvo::core {

// The standard buttons of a message box, named as callers name them.
using TMsgDlgBtn = ui::StdButton;
inline constexpr TMsgDlgBtn mbYes = ui::StdButton::Yes;
inline constexpr TMsgDlgBtn mbNo = ui::StdButton::No;
inline constexpr TMsgDlgBtn mbOK = ui::StdButton::Ok;
inline constexpr TMsgDlgBtn mbCancel = ui::StdButton::Cancel;
inline constexpr TMsgDlgBtn mbAbort = ui::StdButton::Abort;
inline constexpr TMsgDlgBtn mbRetry = ui::StdButton::Retry;
inline constexpr TMsgDlgBtn mbIgnore = ui::StdButton::Ignore;
inline constexpr TMsgDlgBtn mbAll = ui::StdButton::All;
inline constexpr TMsgDlgBtn mbNoToAll = ui::StdButton::NoToAll;
inline constexpr TMsgDlgBtn mbYesToAll = ui::StdButton::YesToAll;
inline constexpr TMsgDlgBtn mbHelp = ui::StdButton::Help;
inline constexpr TMsgDlgBtn mbClose = ui::StdButton::Close;
using TMsgDlgButtons = std::set<TMsgDlgBtn>;

// A message box described by its lines, a set of standard buttons and their captions.
// The captions are taken in the fixed order of the standard buttons (Yes, No, OK, Cancel,
// Abort, Retry, Ignore, All, No to all, Yes to all, Help, Close), whatever order the caller
// names them in, and each button returns its standard result.
class TabcMessageDialog : public TConfigurableDialog {
public:
    QString Caption;
    QStringList Message;
    QStringList ButtonCaptions;
    TMsgDlgButtons Buttons;
    TMsgDlgType DlgType = mtWarning;

    // Shows the box and returns the result of the button chosen (Cancel for the close box).
    // Throws std::out_of_range when there are fewer captions than buttons; nothing is shown then.
    int Execute();
};

// The one message dialog the whole program shares; it keeps the description of its last use,
// so every caller sets all of it before executing.
TabcMessageDialog& SharedMessageDialog();

}  // namespace quarvo::core

#pragma once

namespace quarvo::ui {

// Standard buttons, in the fixed order in which a dialog lays them out.
enum class StdButton {
    Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close
};

// What a modal dialog returns; each standard button returns its own result.
enum ModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11
};

// The result the given standard button returns (Help returns none).
ModalResult resultOf(StdButton button);

}  // namespace quarvo::ui

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/startup/ConnectionSetup.h"
#include "core/datamodule/startup/StartupTexts.h"
#include "core/globals/ProcessValues.h"
#include "platform/data/DbError.h"
#include "platform/ui/Asker.h"

namespace quarvo::core {

void TdmLocalStore::IB_Connection1BeforeConnect()
{
    if (IB_Connection1.loginAborted) {
        bLoginAborted = true;
        throw data::AbortError();
    }
    // Once the program is ending (the last login was refused), no login dialog comes back.
    if (terminationAsked)
        throw data::AbortError();
}

void TdmLocalStore::IB_Connection1LoginFailure()
{
    ui::ask(ui::BoxType::Error, QString(), startup::kLoginFailedText, {ui::StdButton::Ok});
    // The first login comes before the main window exists.
    if (closeMainWindow && closeMainWindow())
        terminationAsked = true;
    else
        startup::askToTerminate(*this);
}

void TdmLocalStore::DataModuleDestroy()
{
    startup::giveBackExceptionHandler(*this);
    // One attempt only: a dead server never reports the connection closed, so repeating the
    // request could go on for ever. The layer releases the attachment even when the detach fails.
    if (!IB_Connection1.connected())
        return;
    try {
        IB_Connection1.disconnect();
    } catch (...) {
        // Nothing more can be done at shutdown.
    }
}

}  // namespace quarvo::core

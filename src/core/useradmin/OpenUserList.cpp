/*
 * Opens the single user list window, creating it on first use, sets its login prefix and connects
 * it through the data module's connection.
 */
#include "core/useradmin/OpenUserList.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/useradmin/TUserList2.h"

namespace quarvo::core {

void ShowUserList(TdmLocalStore& dm, QWidget* owner)
{
    if (!UserList2)
        UserList2 = new TUserList2(dm.IB_CUserUpdate, owner);
    UserList2->setWindowTitle(TUserList2::tr("User List"));
    UserList2->loginPrefix = QStringLiteral("01");
    UserList2->Open(dm.IB_Connection1);
}

}  // namespace quarvo::core

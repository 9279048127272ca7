#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quarvo::core {
class TdmLocalStore;
}

namespace quarvo::workspace::status {

// The four commands of the schedule items menu that move an item between open, complete
// and goods outward, each recording the change as a history row of the item's billet.
enum class ItemCommand { MarkComplete, MarkGoodsOutward, ClearComplete, ClearOutward };

// Runs an item command over the schedule items (IB_QJScheduleItems): the rows named by
// `selected` (bookmarks, in order) or the current row when none is selected. Clear commands
// always act on the current row alone. Each item is written in a short snapshot transaction
// of its own; a database error rolls that item back, shows the conflict message, and the
// next item is still processed. `saveEdits` runs before and after when anything is done.
void runItemCommand(ItemCommand command, core::TdmLocalStore& store, const QStringList& selected,
                    const std::function<void()>& saveEdits);

// "All Goods Outward" over the schedules (IB_QJSchedule): after a confirmation, marks each
// selected schedule (else the current one) completed and its items complete and outward.
void allGoodsOutward(core::TdmLocalStore& store, const QStringList& selected,
                     const std::function<void()>& saveEdits);

// The caption the tag command of the blocks menu shows for the current block.
QString tagCommandCaption(const core::TdmLocalStore& store);

// "Mark Tag Retrieved" / "UNMark Tag Retrieved" on the current block (IB_QBlocks), after a
// confirmation: updates the block and writes its history row together, or neither.
void toggleTagRetrieved(core::TdmLocalStore& store, const std::function<void()>& saveEdits);

// The name recorded in history comments: the login without the "01" prefix of the program's
// users (other logins such as SYSDBA as they are), at most 32 characters.
QString recordedUserName(const QString& login);

}  // namespace quarvo::workspace::status

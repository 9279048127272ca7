#include "core/datamodule/events/RecordEvents.h"

#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/ui/Asker.h"

namespace quarvo::core::events {

using data::LiveQuery;

void commentFromProduct(LiveQuery& item, const LiveQuery& productLookup)
{
    if (!item.value(QStringLiteral("COMMENT")).toString().isEmpty())
        return;
    if (productLookup.isOpen() && productLookup.currentRow() >= 0)
        item.setValue(QStringLiteral("COMMENT"), productLookup.value(QStringLiteral("FULLID")));
}

void IB_QWarehouseBeforePost(LiveQuery& warehouses)
{
    const QString name = warehouses.value(QStringLiteral("WAREHOUSE")).toString();
    if (name.contains(QLatin1Char(',')))
        warehouses.setValue(QStringLiteral("WAREHOUSE"), QString(name).remove(QLatin1Char(',')));
}

void IB_QTransactionsBlockBeforeDelete(LiveQuery&)
{
    const ui::ModalResult answer = ui::ask(ui::BoxType::Warning, QString(), kConfirmDeleteBlockEvent,
                                           {ui::StdButton::Yes, ui::StdButton::Cancel});
    if (answer != ui::mrYes)
        throw data::AbortError();
}

}  // namespace quarvo::core::events

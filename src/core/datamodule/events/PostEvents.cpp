/*
 * Holds the checks and fills that run before a row is posted or deleted. An item with an empty
 * comment takes its product's full name, and commas are stripped from warehouse names. A block may
 * appear on a movement slip only once, and deleting a block transaction asks for confirmation
 * first. Refusals throw DbError::refusal with the text shown to the user, while a cancelled delete
 * throws AbortError.
 */
#include "core/datamodule/events/RecordEvents.h"

#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/ui/Asker.h"

namespace quarvo::core::events {

using data::LiveQuery;

void commentFromProduct(LiveQuery& item, const LiveQuery& productLookup)
{
    // A comment already written on the item is kept.
    if (!item.value(QStringLiteral("COMMENT")).toString().isEmpty())
        return;
    // The full name of the product the item links to, whatever row the pick list rests on; the
    // pick list lists active products only, so another product is read from its table.
    const QVariant product = item.value(QStringLiteral("LINKTOPROD"));
    if (product.isNull())
        return;
    QVariant name;
    // The pick list's current row is used only when its PRODIND matches the item's product,
    // compared as text.
    if (productLookup.isOpen() && productLookup.currentRow() >= 0 &&
        productLookup.value(QStringLiteral("PRODIND")).toString() == product.toString())
        name = productLookup.value(QStringLiteral("FULLID"));
    else
        name = data::selectValue(item.transaction(), QStringLiteral("SELECT FULLID FROM TBLPRODUCTS WHERE PRODIND = ?"),
                                 {product});
    // With no product found the comment stays empty.
    if (!name.isNull())
        item.setValue(QStringLiteral("COMMENT"), name);
}

void IB_QWarehouseBeforePost(LiveQuery& warehouses)
{
    const QString name = warehouses.value(QStringLiteral("WAREHOUSE")).toString();
    // Only commas are removed, so "North, Yard" becomes "North Yard".
    if (name.contains(QLatin1Char(',')))
        warehouses.setValue(QStringLiteral("WAREHOUSE"), QString(name).remove(QLatin1Char(',')));
}

void refuseBlockTwiceOnSlip(LiveQuery& lines)
{
    const QVariant block = lines.value(QStringLiteral("LINKTOBLOCK"));
    const QVariant slip = lines.value(QStringLiteral("LINKTOBPSRHEAD"));
    // A line missing its block or its slip is not checked.
    if (block.isNull() || slip.isNull())
        return;
    // The slip's other lines as this transaction sees them: saved, and posted but not yet saved.
    const QVariant line = lines.value(QStringLiteral("BPSRIND"));
    // IS DISTINCT FROM leaves this line out. A new line with a null key leaves out none.
    const QVariant blockNo = data::selectValue(
        lines.transaction(),
        QStringLiteral("SELECT FIRST 1 B.BLOCKNO FROM TBLBLOCKPSR L JOIN TBLBLOCK B ON B.BLOCKIND = L.LINKTOBLOCK "
                       "WHERE L.LINKTOBPSRHEAD = ? AND L.LINKTOBLOCK = ? AND L.BPSRIND IS DISTINCT FROM ?"),
        {slip, block, line});
    if (blockNo.isNull())
        return;
    throw data::DbError::refusal(QStringLiteral("Block %1 is already on this slip: a block is moved once per slip. "
                                                "Choose another block for this line.")
                                     .arg(blockNo.toString().trimmed()));
}

void IB_QTransactionsBlockBeforeDelete(LiveQuery&)
{
    const ui::ModalResult answer = ui::ask(ui::BoxType::Warning, QString(), kConfirmDeleteBlockEvent,
                                           {ui::StdButton::Yes, ui::StdButton::Cancel});
    // Any answer but Yes aborts the delete.
    if (answer != ui::mrYes)
        throw data::AbortError();
}

}  // namespace quarvo::core::events

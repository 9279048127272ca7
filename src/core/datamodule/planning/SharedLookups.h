#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

// Pick lists that several planning lists share.
namespace quarvo::core::planning {

// Active products by their upper-cased short id, which typed text searches; supplies
// LINKTOPROD of `keySource`.
void setupProductTypeLookup(data::LiveQuery& q, data::DataSource* keySource);

// Priced stock codes, searched by number; supplies LINKTOSTOCKCODE of `keySource` (none: a
// plain list).
void setupStockCodeLookup(data::LiveQuery& q, data::DataSource* keySource);

// Every work order with its number and description (WORKORDER, LUWORKORDER), by number.
void setupWorkOrderLookup(data::LiveQuery& q, bool withBookkeeping);

// Projects as "number - name" (LUPROJECT), by number, keeping position.
void setupProjectLookup(data::LiveQuery& q, const QString& select);

}  // namespace quarvo::core::planning

#pragma once

// The settings that the data module's filters and bookmarks read and write, gathered in the
// namespace store so that the data module names them in one place.

#include "core/globals/ProcessValues.h"

#include <QString>

#include "core/settings/Settings.h"

namespace quarvo::core::store {
using quarvo::core::BlockSearchMode;
using quarvo::core::FilterActive;
using quarvo::core::FilterPartialBlock;
using quarvo::core::FilterProject;
using quarvo::core::FilterStatus;
using quarvo::core::FilterWarehouse;
using quarvo::core::LinktoWarehouse;
using quarvo::core::PSFilterActive;
using quarvo::core::QBlockBM;
using quarvo::core::QBlockSearchBM;
using quarvo::core::QBPSaleBM;
using quarvo::core::QEstimateBM;
using quarvo::core::QProductBM;
using quarvo::core::QProjectBM;
using quarvo::core::QRequestBM;
using quarvo::core::QScheduleBM;
using quarvo::core::QStockTypeBM;
}  // namespace quarvo::core::store

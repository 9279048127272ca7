#pragma once

// The settings that the data module's filters and bookmarks read and write, gathered in the
// namespace store so that the data module names them in one place.

#include "core/globals/ProcessValues.h"

#include <QString>

#if __has_include("core/settings/Settings.h")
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

#else
// Stand-ins with the settings' defaults until the settings store is part of the build.
namespace quarvo::core::store {
inline bool BlockSearchMode = false;
inline bool FilterActive = true;
inline bool FilterPartialBlock = false;
inline bool FilterProject = false;
inline bool FilterStatus = false;
inline bool FilterWarehouse = false;
inline int LinktoWarehouse = 2;
inline bool PSFilterActive = true;
inline QString QBlockBM, QBlockSearchBM, QBPSaleBM, QEstimateBM, QProductBM, QProjectBM, QRequestBM,
    QScheduleBM, QStockTypeBM;
}  // namespace quarvo::core::store
#endif

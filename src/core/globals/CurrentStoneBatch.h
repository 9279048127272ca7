#pragma once

#include <QVariant>

#include <functional>

namespace quarvo::core {

// The purchased-stone window, while it exists, tells which batch is current: the function
// gives that batch's REFDOCIND. Empty while the window does not exist. The "Add Stone Batch"
// report reads it.
std::function<QVariant()>& currentStoneBatch();

}  // namespace quarvo::core

#pragma once

namespace quarvo::core {

// The kinds of history row (TRANTYPE of the block, slab and item transactions; keys of
// TBLTRANSACTIONTYPE) that the program writes or counts.
enum TranType : int {
    TRAN_PURCHASED = 1,
    TRAN_CREATED = 2,
    TRAN_LOG_OPENED = 3,
    TRAN_PART_PROCESSED = 4,
    TRAN_FULLY_PROCESSED = 5,
    TRAN_GOODS_OUTWARD = 6,
    TRAN_SALE = 8,
    TRAN_AUDIT_MOVEMENT = 11,
    TRAN_MOVE_REQUESTED = 14,
    TRAN_MOVE_COMPLETED = 15,
    TRAN_STATUS_CHANGED = 16,
    TRAN_ITEM_COMPLETED = 18,
};

// A record whose highest history kind number (MAXTRANS) is above this counts as fully processed.
inline constexpr int PROCESSED_TYPENO = 30;

}  // namespace quarvo::core

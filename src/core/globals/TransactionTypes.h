#pragma once

// The kinds of history row that blocks, slabs and billets keep: the TRANTYPE of
// TBLTRANSACTIONBLOCK, TBLTRANSACTIONSLAB and TBLTRANSACTIONITEM, each the key (TYPEIND) of a
// row of TBLTRANSACTIONTYPE. The database must hold these rows.
//
// Plain integers, so that they bind as statement parameters and print into statement texts as
// they are.
namespace quarvo::core {

inline constexpr int TRAN_PURCHASED = 1;        // a block bought in with a stone batch
inline constexpr int TRAN_CREATED = 2;          // a slab or billet cut on a saw log
inline constexpr int TRAN_LOG_OPENED = 3;       // a block or slab put on a saw log
inline constexpr int TRAN_PART_PROCESSED = 4;   // sawn, and a part block remains
inline constexpr int TRAN_FULLY_PROCESSED = 5;  // sawn up completely, or its tag retrieved
inline constexpr int TRAN_GOODS_OUTWARD = 6;    // a schedule item sent out
inline constexpr int TRAN_SALE = 8;             // a block sold; never written by the program, only counted
inline constexpr int TRAN_AUDIT_MOVEMENT = 11;  // a scanner audit found the block elsewhere
inline constexpr int TRAN_MOVE_REQUESTED = 14;  // a picking slip asked for the block's move
inline constexpr int TRAN_MOVE_COMPLETED = 15;  // a picking slip's move done
inline constexpr int TRAN_STATUS_CHANGED = 16;  // details or status changed by hand or by an audit
inline constexpr int TRAN_ITEM_COMPLETED = 18;  // a schedule item marked complete

// A record whose highest history number (the TYPENO of its kinds of history row, MAXTRANS in
// the queries) is above this counts as fully processed; this or below, or no history, does not.
inline constexpr int PROCESSED_TYPENO = 30;

}  // namespace quarvo::core

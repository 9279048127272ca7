#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace quarvo::data {
class DbError;
class LiveQuery;
class Transaction;
}  // namespace quarvo::data

// Detail rows that carry a number of their own within their master: estimate and schedule
// items, a product's cost lines, and the lines of the two saw logs. A number is given once
// within its master, counting the rows held in the list, the rows stored and, for saw-log
// lines, the slabs or billets already made from the block or slab; the database holds the same
// rule as a unique index.
namespace quarvo::core::events {

struct NumberedRows {
    const char* table;         // where the rows are stored
    const char* numberColumn;  // their number within the master
    const char* linkColumn;    // the master they belong to
    const char* uniqueIndex;   // the database's rule on (link, number)
    const char* rowNoun;       // a row as the user calls it: "slab line"
    const char* masterNoun;    // "block"
    // The stone made from earlier logs of the same master (same link column), whose numbers
    // the lines continue; null for rows that make nothing.
    const char* madeTable = nullptr;   // TBLSLAB
    const char* madeNumber = nullptr;  // SMALLSLABNO
    const char* madeName = nullptr;    // SLABNO: the stone's name as shown
    const char* madeNoun = nullptr;    // "slab"
    // The master, whose name and a line's number make the name of the stone the line makes.
    const char* masterTable = nullptr;  // TBLBLOCK
    const char* masterKey = nullptr;    // BLOCKIND
    const char* masterName = nullptr;   // BLOCKNO
};

const NumberedRows& estimateItemNumbers();
const NumberedRows& scheduleItemNumbers();
const NumberedRows& productLineNumbers();
const NumberedRows& slabLineNumbers();
const NumberedRows& billetLineNumbers();

// The highest number in use for the master of the current row of `rows`, the current row left
// out: the other rows held in the list, the rows stored (as its transaction sees them) and the
// stone made before. 0 when there is none.
int highestNumberInUse(const data::LiveQuery& rows, const NumberedRows& rule);

// After a new row is inserted (its master link filled): the next number after the highest in use.
void numberNewRow(data::LiveQuery& rows, const NumberedRows& rule);

// Before a new row, or a row whose number changed, is posted: a number another row or stone of
// the same master has already is refused, naming what has it; a number the program gave is
// instead replaced by the next free one (another user took it meanwhile).
void refuseRepeatedNumber(data::LiveQuery& rows, const NumberedRows& rule);

// After the database refused a new row for repeating a number another user's unsaved row holds:
// a number the program gave moves on to the next free one (true, write again); a number the
// user typed is refused in the words of refuseRepeatedNumber, naming the number and that
// another user's unsaved row has it, and stays in the row to be corrected. False for a
// refusal by another rule of the table.
bool renumberAfterRepeat(data::LiveQuery& rows, const NumberedRows& rule, const data::DbError& refusal);

// A number of a saw log's stored lines that repeats another line of the log, or stone made
// before (its name in `madeName`): stone of that number, or named as the line's stone would be;
// nothing when each number is its own.
struct RepeatedNumber {
    int number = 0;
    QString madeName;  // empty: two lines of the log share the number
};
std::optional<RepeatedNumber> firstRepeatedNumber(data::Transaction& transaction, const NumberedRows& rule,
                                                  const QVariant& link);

}  // namespace quarvo::core::events

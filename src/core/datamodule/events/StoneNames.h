#pragma once

#include <QString>

#include <optional>

namespace quarvo::data {
class LiveQuery;
}

// The names of slabs and billets. The saw-log submission names a slab by its block's number, a
// slash and its number within the block (1234/7, number 7), a billet by its slab's name, a slash
// and its number within the slab (1234/7/2). The number orders the stone in lists and reports and
// is where a new saw-log line of the master goes on counting; the name is what users read and the
// reports print. A name typed in the slab or billet list is held to the same form, and the number
// follows it, so that the two never part; the database gives a name once within its master as it
// gives a number once.
namespace quarvo::core::events {

struct NumberedRows;

struct StoneNames {
    const NumberedRows& lines;  // the saw-log lines that make this stone (their made* and master* fields)
    const char* keyColumn;      // SLABIND
    const char* masterNameIs;   // what users call the master's name: "number" (of a block)
};

const StoneNames& slabNames();
const StoneNames& billetNames();

// The number within its master that `name` gives a stone of a master named `masterName`: the
// master's name (blanks at the ends and case aside), a slash and a whole number above 0, with
// blanks around either allowed. Nothing when the name is not of that form.
std::optional<int> numberInName(const QString& name, const QString& masterName);

// The name the saw-log submission gives stone `number` of a master named `masterName`.
QString stoneName(const QString& masterName, int number);

// Before a slab (billet) whose name the user gave is posted: a name not of the master's form is
// refused, naming the form; a name or number another stone of the same master has, or a line of
// the master's saw log will make, is refused naming it. Otherwise the stone takes the number the
// name gives, and the name as the submission writes it. The refusals name the column by its
// caption. Rows whose name the statement that stores them does not write are left alone.
void takeNumberFromName(data::LiveQuery& stones, const StoneNames& rule);

}  // namespace quarvo::core::events

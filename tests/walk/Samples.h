#pragma once

#include "Dice.h"

#include <QString>

class QMimeData;

namespace quarvo::walk {

// What a user types: words, numbers in every local way, dates right and wrong, long text,
// characters the database cannot store, quotes. Never begins with '/', so a typed path stays
// inside the walk's working folder.
QString typedText(Dice& dice);

// What another program may have put on the clipboard or the selection, or dragged: text, lines,
// a huge text, rich text, a picture, addresses, bytes of no known kind, or nothing at all.
// `kind` names it for the walk's log.
QMimeData* foreignData(Dice& dice, QString& kind);

}  // namespace quarvo::walk

#pragma once

#include <QString>

class QLineEdit;

namespace quarvo::ui {

// The text a box that holds one line takes: every run of line breaks in it (carriage returns,
// line feeds and the other line and paragraph separators) becomes one space, and a run at its
// start or end goes (the break that ends a copied line).
QString onOneLine(const QString& text);

// A one-line box keeps what the user puts in it on one line: whatever brings a line break into
// it (a paste, a drop, an input method) leaves a space there instead (see onOneLine). The program's application
// object does this for every one-line box; a box that reads its own edits puts its text on one
// line first with putOnOneLine.
void keepOnOneLine(QLineEdit& box);
// Puts the box's text on one line, the cursor where it was in the text; whether it changed.
bool putOnOneLine(QLineEdit& box);

}  // namespace quarvo::ui

#include "platform/ui/OneLineText.h"

#include <QLineEdit>

namespace quarvo::ui {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return true;
    default:
        return false;
    }
}

// Set on a box once it keeps its text on one line.
const char* const kKeptOnOneLine = "quarvoKeptOnOneLine";

}  // namespace

QString onOneLine(const QString& text)
{
    QString one;
    one.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            inBreak = true;
            continue;
        }
        if (inBreak && !one.isEmpty())
            one += QLatin1Char(' ');
        one += c;
        inBreak = false;
    }
    return one;
}

bool putOnOneLine(QLineEdit& box)
{
    const QString text = box.text();
    const QString one = onOneLine(text);
    if (one == text)
        return false;
    // Where the cursor stood in the text: the text before it, as it would read followed by more.
    const QString before = onOneLine(text.left(box.cursorPosition()) + QLatin1Char('x'));
    const int cursor = qMin(int(before.size()) - 1, int(one.size()));
    box.setText(one);
    box.setCursorPosition(cursor);
    return true;
}

void keepOnOneLine(QLineEdit& box)
{
    if (box.property(kKeptOnOneLine).toBool())
        return;
    box.setProperty(kKeptOnOneLine, true);
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box] { putOnOneLine(box); });
}

}  // namespace quarvo::ui

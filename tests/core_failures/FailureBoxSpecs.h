#pragma once

#include "platform/ui/Asker.h"

#include <QStringList>

namespace quarvo::test {

// A box as the user sees it: the message split into its lines.
struct ShownBox {
    QString caption;
    ui::BoxType type;
    QList<ui::StdButton> buttons;
    QStringList buttonCaptions;
    QStringList lines;
    bool operator==(const ShownBox&) const = default;
};

// The lines of a message box text, each of which ends in CR LF.
inline ShownBox shownBox(const ui::Box& box)
{
    QStringList lines = box.text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return {box.caption, box.type, box.buttons, box.buttonCaptions, lines};
}

inline std::ostream& operator<<(std::ostream& os, const ShownBox& b)
{
    os << '"' << b.caption.toStdString() << "\" [" << b.buttonCaptions.join(',').toStdString() << "] "
       << b.lines.join('|').toStdString();
    return os;
}

}  // namespace quarvo::test

/*
 * Keeps one process-wide ControlColors, built on first use; setControlColors copies over it in
 * place.
 */
#include "platform/dataui/ControlColors.h"

namespace quarvo::dataui {

namespace {
ControlColors& current()
{
    static ControlColors colors;
    return colors;
}
}  // namespace

const ControlColors& controlColors()
{
    return current();
}

void setControlColors(const ControlColors& colors)
{
    current() = colors;
}

}  // namespace quarvo::dataui

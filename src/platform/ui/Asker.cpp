/*
 * Sends every box through one replaceable asker, the widget asker made on first use unless another
 * is installed, and counts boxes while askBox() waits for their answer so that
 * boxOrModalWindowUp() sees them. ScriptedAsker installs itself on construction and puts back the
 * one it replaced when destroyed, so nested ones must end in reverse order.
 */
#include "platform/ui/Asker.h"

#include "platform/ui/WidgetAsker.h"

#include <QApplication>

namespace quarvo::ui {

namespace {
Asker* installed = nullptr;
int boxesUp = 0;  // boxes shown through askBox() and not yet answered

Asker& widgetAsker()
{
    static WidgetAsker instance;
    return instance;
}
}  // namespace

Asker& asker()
{
    return installed ? *installed : widgetAsker();
}

Asker* setAsker(Asker* replacement)
{
    Asker* previous = installed;
    installed = replacement;
    return previous;
}

ModalResult askBox(const Box& box)
{
    ++boxesUp;
    // The destructor lowers the count even when ask() throws, so a failed box never leaves
    // boxOrModalWindowUp() true.
    struct Down {
        ~Down() { --boxesUp; }
    } down;
    return asker().ask(box);
}

bool boxOrModalWindowUp()
{
    return boxesUp > 0 || QApplication::activeModalWidget() != nullptr;
}

ModalResult ask(BoxType type, const QString& caption, const QString& text, QList<StdButton> buttons)
{
    return askBox(Box{type, caption, text, std::move(buttons), {}});
}

void showMessage(const QString& text)
{
    askBox(Box{BoxType::Plain, QString(), text, {StdButton::Ok}, {}});
}

ScriptedAsker::ScriptedAsker(QList<ModalResult> answers)
    : answers_(std::move(answers)), previous_(setAsker(this))
{
}

ScriptedAsker::~ScriptedAsker()
{
    setAsker(previous_);
}

ModalResult ScriptedAsker::ask(const Box& box)
{
    shown_.append(box);
    if (whileShown)
        whileShown(box);
    // Scripted answers are used in order; once none remain, each box gets its default answer.
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    return defaultAnswer(box);
}

ModalResult ScriptedAsker::defaultAnswer(const Box& box) const
{
    // For buttons {No, Yes} this returns Yes's result; for {Cancel, No} it returns Cancel's
    // result; for no buttons it returns mrOk.
    for (StdButton b : box.buttons)
        if (b == StdButton::Ok || b == StdButton::Yes || b == StdButton::Close)
            return resultOf(b);
    return box.buttons.isEmpty() ? mrOk : resultOf(box.buttons.first());
}

}  // namespace quarvo::ui

#pragma once

#include <QWidget>

class QFocusEvent;

#include <exception>
#include <functional>

namespace quarvo::dataui {

// Tells the refusal of a value a box met as the focus left it. It is told once the focus
// change is over: a message box shown from inside it would run its own event loop under the
// code that moves the focus. The box then takes the focus back, to have the text corrected.
// A refusal told meanwhile by other means (the row about to post writes the text again and
// tells its own refusal at once) takes its place.
//
// A box takes the focus back only outside a focus change, and never from another box that
// holds text its row refused (the user has gone there to correct it): two boxes that each took
// the focus back as they lost it would pass it to and fro without end.
class LeavingRefusal {
public:
    // `backToBox` runs after the refusal has been told, when the box still exists.
    LeavingRefusal(QWidget& box, std::function<void()> backToBox);

    void tellLater(std::exception_ptr refusal);
    // Tells a refusal met when the box's text was written (the row about to post, Enter), then
    // gives the focus back to the box: at once, or once the focus change under way is over.
    void tell(std::exception_ptr refusal);
    // While the refusal's message box is up (the focus it takes from the box is no leaving).
    bool telling() const { return telling_; }
    // Whether the refusal of the text as it stands is told: leaving the box again tells nothing
    // more (the text waits there, and a post is refused naming the box), until the user edits it.
    bool told() const { return told_; }
    void textEdited() { told_ = false; }

private:
    void tellPending();
    void tellAndGoBack(std::exception_ptr refusal);
    void tellNow(std::exception_ptr refusal);

    QWidget& box_;
    std::function<void()> backToBox_;
    std::exception_ptr pending_;
    bool telling_ = false;
    bool told_ = false;
};

// Whether the focus going out of a box leaves it: not when another window takes the focus (a
// box, a dialog, another program), from which the user comes back to the same box, nor when a
// menu or list opens over it.
bool leavesTheBox(const QFocusEvent& event);

}  // namespace quarvo::dataui

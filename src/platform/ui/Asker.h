#pragma once

#include "platform/ui/ModalResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quarvo::ui {

// The kind of a box: a plain message box, or a message dialog of a type.
enum class BoxType { Plain, Information, Warning, Error, Confirmation, Custom };

// One box the program shows: everything a user sees on it.
struct Box {
    BoxType type = BoxType::Plain;
    QString caption;
    QString text;
    QList<StdButton> buttons;   // in the order they are laid out
    QStringList buttonCaptions;  // empty: the standard captions
    bool operator==(const Box&) const = default;
};

// Every message box, confirmation and shared dialog of the program goes through the current
// asker, so that tests can script the answers and read back what was shown.
class Asker {
public:
    virtual ~Asker() = default;
    // Shows the box modally and returns the modal result of the button chosen.
    virtual ModalResult ask(const Box& box) = 0;
};

// The asker in force: the widget asker unless one was installed.
Asker& asker();

// Installs an asker (nullptr restores the widget asker); returns the one it replaces.
Asker* setAsker(Asker* replacement);

// Shows the box through the asker in force. Every box of the program comes this way, so that
// boxOrModalWindowUp() knows while one is up.
ModalResult askBox(const Box& box);

// Whether the user has a box or a modal window before him right now: a box shown through
// askBox(), or any modal window (a dialog that must be answered or closed first). Work nobody
// asked for (a timer's) waits until it is gone rather than put a box over it.
bool boxOrModalWindowUp();

// Convenience: shows a box of the given type.
ModalResult ask(BoxType type, const QString& caption, const QString& text, QList<StdButton> buttons);

// Plain information text with an OK button (the simple message box).
void showMessage(const QString& text);

// Installs itself for its lifetime, answers from a script, and records every box.
class ScriptedAsker : public Asker {
public:
    explicit ScriptedAsker(QList<ModalResult> answers = {});
    ~ScriptedAsker() override;

    ModalResult ask(const Box& box) override;

    void answer(ModalResult result) { answers_.append(result); }
    // Runs while each box is up, before it is answered (what happens meanwhile: a timer's tick).
    std::function<void(const Box&)> whileShown;
    const QList<Box>& shown() const { return shown_; }
    void clear() { shown_.clear(); }
    // With no scripted answer left: the first of the box's buttons that is OK, Yes or Close, else the first.
    ModalResult defaultAnswer(const Box& box) const;

private:
    QList<ModalResult> answers_;
    QList<Box> shown_;
    Asker* previous_ = nullptr;
};

}  // namespace quarvo::ui

/*
 * Tests `TabcMessageDialog` and `TConfigurableDialog`. With a `ScriptedAsker` in scope, `Execute`
 * hands it a `ui::Box` and returns its scripted answer, so tests read the caption, type, button
 * order and CR LF joined text. The tests that create no asker drive the real
 * `ConfigurableDialogForm`: `whenFormShows` queues a zero-delay timer that runs inside `Execute`'s
 * modal loop, inspects the active modal form, then clicks, types or closes it. The cases cover
 * button order and captions, errors for missing captions, line breaks, Escape, edit fields and
 * validation, reuse of the shared dialog while it is open, and argument substitution in formatted
 * messages.
 */
#include "core/dialogs/ConfigurableDialogForm.h"
#include "core/dialogs/MessageDialog.h"
#include "platform/ui/Asker.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quarvo;
using namespace quarvo::core;
using ui::StdButton;

namespace {

// Sets the dialog's public fields in one call. Captions are matched to buttons in the standard
// button order, not in the order the buttons are listed here.
void describe(TabcMessageDialog& d, const QString& caption, TMsgDlgButtons buttons, QStringList captions,
              QStringList lines, TMsgDlgType type = mtInformation)
{
    d.Caption = caption;
    d.ButtonCaptions = std::move(captions);
    d.Buttons = std::move(buttons);
    d.DlgType = type;
    d.Message = std::move(lines);
}

// Runs f once the next modal window of a ConfigurableDialogForm is showing.
void whenFormShows(std::function<void(ConfigurableDialogForm&)> f)
{
    // A zero-delay timer fires only once an event loop runs, which is the modal loop `Execute`
    // enters. `ASSERT_NE` inside the lambda returns from the lambda alone.
    QTimer::singleShot(0, [f] {
        auto* form = qobject_cast<ConfigurableDialogForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr) << "no dialog window is showing";
        f(*form);
    });
}

// Reads the text of the form's child label named "Message", which holds the message as drawn.
QString messageText(ConfigurableDialogForm& form)
{
    return form.findChild<QLabel*>(QStringLiteral("Message"))->text();
}

}  // namespace

// Buttons are reordered into a fixed order and captions are given out along that order. For
// example, Close, OK and Help show as Ok, Help and Close, captioned First, Second and Third, and
// the spare fourth caption is ignored. Each answer is returned unchanged.
TEST(MessageDialogTest, CaptionsFollowTheStandardButtonOrderAndEachButtonReturnsItsResult)
{
    struct Case {
        TMsgDlgButtons buttons;
        QStringList captions;
        QList<StdButton> shownOrder;
        QStringList shownCaptions;
        ui::ModalResult answer;
        int expected;
    } cases[] = {
        {{mbYes, mbNo}, {"Ok", "Cancel"}, {StdButton::Yes, StdButton::No}, {"Ok", "Cancel"}, ui::mrNo, ui::mrNo},
        {{mbCancel, mbYes}, {"Yes", "Cancel"}, {StdButton::Yes, StdButton::Cancel}, {"Yes", "Cancel"}, ui::mrYes,
         ui::mrYes},
        {{mbClose, mbOK, mbHelp}, {"First", "Second", "Third", "unused"},
         {StdButton::Ok, StdButton::Help, StdButton::Close}, {"First", "Second", "Third"}, ui::mrClose, ui::mrClose},
        {{mbYesToAll, mbAbort, mbIgnore, mbNoToAll, mbRetry, mbAll},
         {"1", "2", "3", "4", "5", "6"},
         {StdButton::Abort, StdButton::Retry, StdButton::Ignore, StdButton::All, StdButton::NoToAll, StdButton::YesToAll},
         {"1", "2", "3", "4", "5", "6"}, ui::mrNoToAll, ui::mrNoToAll},
        // No buttons: only the close box ends it, with Cancel.
        {{}, {}, {}, {}, ui::mrCancel, ui::mrCancel},
    };
    for (const Case& c : cases) {
        ui::ScriptedAsker asker({c.answer});
        TabcMessageDialog d;
        describe(d, "Order", c.buttons, c.captions, {"line"});
        EXPECT_EQ(d.Execute(), c.expected);
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].buttons, c.shownOrder);
        EXPECT_EQ(asker.shown()[0].buttonCaptions, c.shownCaptions);
    }
}

// With three buttons and two captions the third button has none. `Execute` throws `out_of_range`
// naming index 2 before any box reaches the asker.
TEST(MessageDialogTest, TooFewCaptionsRaiseTheListIndexErrorAndShowNothing)
{
    ui::ScriptedAsker asker;
    TabcMessageDialog d;
    describe(d, "Short", {mbYes, mbNo, mbCancel}, {"Yes", "No"}, {"line"});
    try {
        d.Execute();
        FAIL() << "executed with a missing caption";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
    EXPECT_TRUE(asker.shown().isEmpty());
}

// An empty caption falls back to the type's name, or to the application display name for
// `mtCustom`. Each line is followed by CR LF, so a trailing empty line gives "\r\n\r\n" at the
// end.
TEST(MessageDialogTest, ShowsCaptionTypeAndLinesExactly)
{
    struct Case {
        QString caption;
        TMsgDlgType type;
        QString shownCaption;
        ui::BoxType shownType;
    } cases[] = {
        {"Password Changed", mtConfirmation, "Password Changed", ui::BoxType::Confirmation},
        {"", mtWarning, "Warning", ui::BoxType::Warning},
        {"", mtError, "Error", ui::BoxType::Error},
        {"", mtCustom, QApplication::applicationDisplayName(), ui::BoxType::Custom},
    };
    // Line breaks inside a line (LF CR) and blanks at either end are kept as written.
    const QStringList lines{"Error logging on....,\n\r3 attempts are over.", "  two blanks  ", ""};
    for (const Case& c : cases) {
        ui::ScriptedAsker asker;
        TabcMessageDialog d;
        describe(d, c.caption, {mbOK}, {"OK"}, lines, c.type);
        d.Execute();
        ASSERT_EQ(asker.shown().size(), 1);
        const ui::Box& box = asker.shown()[0];
        EXPECT_EQ(box.caption, c.shownCaption);
        EXPECT_EQ(box.type, c.shownType);
        EXPECT_EQ(box.text, "Error logging on....,\n\r3 attempts are over.\r\n  two blanks  \r\n\r\n");
    }
}

// CR LF, LF CR and a lone CR each become one LF, while LF stays as it is. So "a\r\n\n\rb" is two
// breaks and gives "a\n\nb".
TEST(MessageDialogTest, LineBreaksAreNormalisedOnlyForDrawing)
{
    const struct {
        QString written;
        QString drawn;
    } cases[] = {
        {"a\r\nb", "a\nb"}, {"a\n\rb", "a\nb"}, {"a\rb", "a\nb"}, {"a\nb", "a\nb"},
        {"a\r\n\n\rb", "a\n\nb"}, {"a\n\nb", "a\n\nb"}, {"a\r\n", "a\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normaliseLineBreaks(c.written), c.drawn) << c.written.toStdString();

    // The form text is the lines joined by CR LF, "one\n\rtwo\r\nthree\r\n", which is drawn as
    // "one\ntwo\nthree\n"; the `ui::Box` text seen by an asker keeps the breaks as written.
    TabcMessageDialog d;
    describe(d, "Drawn", {mbOK}, {"OK"}, {"one\n\rtwo", "three"});
    QString drawn;
    whenFormShows([&drawn](ConfigurableDialogForm& form) {
        drawn = messageText(form);
        form.buttons().first()->click();
    });
    EXPECT_EQ(d.Execute(), ui::mrOk);
    EXPECT_EQ(drawn, "one\ntwo\nthree\n");
}

TEST(MessageDialogTest, EscapeAnswersOnlyThroughACancelButton)
{
    // The message box marks no button as cancelling: Escape does nothing, the close box cancels.
    TabcMessageDialog box;
    // The Cancel button is captioned "Exit" but is not marked as the cancel button, so Escape
    // leaves the form open and only `close()` ends it with `mrCancel`.
    describe(box, "Escape", {mbOK, mbCancel}, {"OK", "Exit"}, {"line"});
    bool openAfterEscape = false;
    whenFormShows([&openAfterEscape](ConfigurableDialogForm& form) {
        QTest::keyClick(&form, Qt::Key_Escape);
        openAfterEscape = form.isVisible();
        form.close();
    });
    EXPECT_EQ(box.Execute(), ui::mrCancel);
    EXPECT_TRUE(openAfterEscape);

    // A configured cancel button answers Escape with its own result; Help does not close.
    TConfigurableDialog d;
    d.Message = "Escape";
    // Help is created before the other buttons, so it is `buttons().first()`; clicking it leaves
    // the form open.
    d.CreateButtons({bkHelp});
    d.CreateButton("Keep", ui::mrOk);
    // `AsCancel` makes Escape answer with this button's result, `mrAbort`.
    d.CreateButton("Drop", ui::mrAbort).AsCancel();
    bool openAfterHelp = false;
    whenFormShows([&openAfterHelp](ConfigurableDialogForm& form) {
        form.buttons().first()->click();
        openAfterHelp = form.isVisible();
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(d.Execute(), ui::mrAbort);
    EXPECT_TRUE(openAfterHelp);
}

TEST(MessageDialogTest, EditsSeedFocusValidateAndReturnTheirTexts)
{
    TConfigurableDialog d;
    d.Message = "Log in";
    d.CreateButton("OK", ui::mrOk);
    // Two edits ask for focus; the later request, on the password edit, wins.
    d.CreateEdit("User", false).WithValue("pat").SetTheFocus();
    d.CreateEdit("", false);
    d.CreateEdit("Password", false).AsPassword().SetTheFocus();
    int refusals = 0;
    // Refuses an empty password only when OK was pressed, which keeps the form open; answers such
    // as cancelling are not checked.
    d.OnValidateEdit = [&refusals](TConfigurableDialog&, int result, TConfigurableDialogEdit& edit,
                                   const QString& value, bool& valid) {
        if (result == ui::mrOk && edit.IsPassword && value.isEmpty()) {
            valid = false;
            ++refusals;
        }
    };
    bool thirdFocused = false, dotsShown = false, openAfterRefusal = false;
    whenFormShows([&](ConfigurableDialogForm& form) {
        auto* password = qobject_cast<QLineEdit*>(form.edits()[2]);
        thirdFocused = form.focusWidget() == password;
        dotsShown = password->echoMode() == QLineEdit::Password;
        form.buttons().first()->click();  // refused: the password is empty
        openAfterRefusal = form.isVisible();
        password->setText("s3cret");
        // Closing the form gives `mrCancel`, yet the edits' texts are still copied back into
        // `Edits`, including the typed password.
        form.close();  // the close box cancels; the texts still come back
    });
    EXPECT_EQ(d.Execute(), ui::mrCancel);
    EXPECT_TRUE(thirdFocused);
    EXPECT_TRUE(dotsShown);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(d.Edits.Items(0).Value, "pat");
    EXPECT_EQ(d.Edits.Items(2).Value, "s3cret");
}

namespace {

// An asker whose first answer is given only after another box was shown meanwhile, as when
// the autosave timer reports a failure while a box is open.
class InterruptingAsker : public ui::ScriptedAsker {
public:
    using ui::ScriptedAsker::ScriptedAsker;
    // Runs once: `std::exchange` clears it before the call, so the nested `ask` made inside it
    // does not run it again.
    std::function<void()> interruption;
    // The interruption runs before this box takes its answer. The nested box therefore takes the
    // first scripted answer, `mrOk`, and is recorded first.
    ui::ModalResult ask(const ui::Box& box) override
    {
        if (auto f = std::exchange(interruption, nullptr))
            f();
        return ui::ScriptedAsker::ask(box);
    }
};

}  // namespace

TEST(MessageDialogTest, ASecondUseWhileTheFirstIsOpenKeepsBothApart)
{
    InterruptingAsker asker({ui::mrOk, ui::mrNo});
    // The same instance comes back on every call, so the inner `describe` overwrites fields while
    // the outer `Execute` is still in progress. The outer box still reaches the asker with its own
    // caption, text and Yes/No buttons.
    TabcMessageDialog& shared = SharedMessageDialog();
    int inner = -1;
    asker.interruption = [&] {
        describe(shared, "Database Error", {mbOK}, {"OK"}, {"save failed"}, mtError);
        inner = shared.Execute();
    };
    describe(shared, "Question", {mbYes, mbNo}, {"Yes", "No"}, {"Continue?"}, mtConfirmation);
    EXPECT_EQ(shared.Execute(), ui::mrNo);
    EXPECT_EQ(inner, ui::mrOk);
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[0].caption, "Database Error");
    EXPECT_EQ(asker.shown()[0].text, "save failed\r\n");
    EXPECT_EQ(asker.shown()[1].caption, "Question");
    EXPECT_EQ(asker.shown()[1].text, "Continue?\r\n");
    EXPECT_EQ(asker.shown()[1].buttons, (QList<StdButton>{StdButton::Yes, StdButton::No}));
}

// The same reuse with real windows. The inner `Execute` opens a second form over the first,
// `Dismiss` closes only the innermost form, and the outer form keeps its text. Its second button,
// No, then gives `mrNo`.
TEST(MessageDialogTest, ASecondWindowWhileTheFirstIsOpenKeepsBothApart)
{
    TabcMessageDialog& shared = SharedMessageDialog();
    QString outerBefore, outerAfter, innerText;
    int inner = -1;
    whenFormShows([&](ConfigurableDialogForm& outer) {
        outerBefore = messageText(outer);
        // A timer fires under the open window and uses the same dialog.
        describe(shared, "Database Error", {mbOK, mbCancel}, {"OK", "Exit"}, {"save failed"}, mtError);
        whenFormShows([&](ConfigurableDialogForm& form) {
            innerText = messageText(form);
            shared.Dismiss(ui::mrCancel);  // acts on the innermost window
        });
        inner = shared.Execute();
        outerAfter = messageText(outer);
        outer.buttons()[1]->click();
    });
    describe(shared, "Question", {mbYes, mbNo}, {"Yes", "No"}, {"Continue?"}, mtConfirmation);
    EXPECT_EQ(shared.Execute(), ui::mrNo);
    EXPECT_EQ(inner, ui::mrCancel);
    EXPECT_EQ(innerText, "save failed\n");
    EXPECT_EQ(outerBefore, "Continue?\n");
    EXPECT_EQ(outerAfter, "Continue?\n");
    // After both windows have closed the shared dialog reports that nothing is running.
    EXPECT_FALSE(shared.Running());
}

// Each `%n` is replaced once by argument n, and replaced text is not scanned again, so percent
// signs inside the arguments stay. `%0` and numbers with no matching argument stay as written, a
// lone trailing `%` is kept, and `%10` is read as one number, taking the tenth argument.
TEST(MessageDialogTest, FormattedMessageTakesEachArgumentOnce)
{
    const struct {
        QString format;
        QVariantList params;
        QString expected;
    } cases[] = {
        {"User %1 has role %2.", {"01MILLER", "ENQUIRER"}, "User 01MILLER has role ENQUIRER."},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"Saved %1 rows", {12}, "Saved 12 rows"},
        // Texts from the user keep their own percent signs.
        {"Name: %1, note: %2", {"50%2 off", "%1"}, "Name: 50%2 off, note: %1"},
        {"%1%", {"100"}, "100%"},
        {"%3 and %0", {"x"}, "%3 and %0"},
        {"%10", {1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten"},
    };
    for (const auto& c : cases) {
        TConfigurableDialog d;
        d.SetMessageFmt(c.format, c.params);
        EXPECT_EQ(d.Message, c.expected) << c.format.toStdString();
    }
}

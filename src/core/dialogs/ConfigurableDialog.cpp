/*
 * Builds a dialog from lists of button and edit descriptions and runs it, either in a real window
 * or through the current asker. A button of a standard kind takes its caption, result and default
 * and cancel roles from defaultsOf; a custom one uses its own fields, set by the chained With,
 * Returns and As methods. Execute takes a snapshot with describe(), copying the buttons but
 * sharing the edits, so a window run can write the typed texts back into the same edit objects.
 * running_ tracks nested runs so Dismiss closes the innermost one, and firstInvalidEdit passes
 * each typed value to the OnValidateEdit callback.
 */
#include "core/dialogs/ConfigurableDialog.h"

#include "core/dialogs/ConfigurableDialogForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "platform/ui/WidgetAsker.h"

#include <QApplication>

#include <algorithm>

namespace quarvo::core {

namespace {

struct KindDefaults {
    QString caption;
    int result;
    bool isDefault;
    bool isCancel;
};

// OK and Yes are default buttons, while Cancel and No act as cancel; Help returns mrNone. bkCustom
// and unlisted kinds get an empty caption, mrNone and no role.
KindDefaults defaultsOf(TBitBtnKind kind)
{
    switch (kind) {
    case bkOK: return {QStringLiteral("OK"), ui::mrOk, true, false};
    case bkCancel: return {QStringLiteral("Cancel"), ui::mrCancel, false, true};
    case bkHelp: return {QStringLiteral("&Help"), ui::mrNone, false, false};
    case bkYes: return {QStringLiteral("&Yes"), ui::mrYes, true, false};
    case bkNo: return {QStringLiteral("&No"), ui::mrNo, false, true};
    case bkClose: return {QStringLiteral("&Close"), ui::mrClose, false, false};
    case bkAbort: return {QStringLiteral("Abort"), ui::mrAbort, false, false};
    case bkRetry: return {QStringLiteral("&Retry"), ui::mrRetry, false, false};
    case bkIgnore: return {QStringLiteral("&Ignore"), ui::mrIgnore, false, false};
    case bkAll: return {QStringLiteral("&All"), ui::mrAll, false, false};
    case bkCustom: break;
    }
    return {QString(), ui::mrNone, false, false};
}

// mtCustom and any unlisted value give a custom box.
ui::BoxType boxTypeOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return ui::BoxType::Warning;
    case mtError: return ui::BoxType::Error;
    case mtInformation: return ui::BoxType::Information;
    case mtConfirmation: return ui::BoxType::Confirmation;
    case mtCustom: return ui::BoxType::Custom;
    }
    return ui::BoxType::Custom;
}

// The standard button that returns the result; Close stands in for a result no standard
// button returns.
ui::StdButton standardButtonFor(int result)
{
    static const ui::StdButton all[] = {ui::StdButton::Yes,    ui::StdButton::No,       ui::StdButton::Ok,
                                        ui::StdButton::Cancel, ui::StdButton::Abort,    ui::StdButton::Retry,
                                        ui::StdButton::Ignore, ui::StdButton::All,      ui::StdButton::NoToAll,
                                        ui::StdButton::YesToAll, ui::StdButton::Help,   ui::StdButton::Close};
    // The first match in this order wins, so when two standard buttons share a result, the one
    // listed earlier is used.
    for (ui::StdButton b : all)
        if (ui::resultOf(b) == result)
            return b;
    return ui::StdButton::Close;
}

}  // namespace

TConfigurableDialogButton& TConfigurableDialogButton::WithCaption(const QString& caption)
{
    Caption = caption;
    return *this;
}

TConfigurableDialogButton& TConfigurableDialogButton::Returns(int modalResult)
{
    ModalResult = modalResult;
    return *this;
}

TConfigurableDialogButton& TConfigurableDialogButton::AsCancel()
{
    Cancel = true;
    return *this;
}

TConfigurableDialogButton& TConfigurableDialogButton::AsDefault()
{
    Default = true;
    return *this;
}

QString TConfigurableDialogButton::effectiveCaption() const
{
    // For bkCustom the fields set through the chained setters count; any other kind ignores them
    // and takes defaultsOf, so WithCaption on a bkOK button does not change its caption.
    return Kind == bkCustom ? Caption : defaultsOf(Kind).caption;
}

int TConfigurableDialogButton::effectiveResult() const
{
    return Kind == bkCustom ? ModalResult : defaultsOf(Kind).result;
}

bool TConfigurableDialogButton::effectiveDefault() const
{
    return Kind == bkCustom ? Default : defaultsOf(Kind).isDefault;
}

bool TConfigurableDialogButton::effectiveCancel() const
{
    return Kind == bkCustom ? Cancel : defaultsOf(Kind).isCancel;
}

TConfigurableDialogEdit& TConfigurableDialogEdit::WithCaption(const QString& caption)
{
    Caption = caption;
    return *this;
}

TConfigurableDialogEdit& TConfigurableDialogEdit::WithMaxLength(int maxLength)
{
    MaxLength = maxLength;
    return *this;
}

TConfigurableDialogEdit& TConfigurableDialogEdit::WithWidth(int width)
{
    Width = width;
    return *this;
}

TConfigurableDialogEdit& TConfigurableDialogEdit::WithValue(const QString& value)
{
    Value = value;
    return *this;
}

TConfigurableDialogEdit& TConfigurableDialogEdit::AsPassword()
{
    IsPassword = true;
    return *this;
}

TConfigurableDialogEdit& TConfigurableDialogEdit::SetTheFocus()
{
    Focused = true;
    return *this;
}

TConfigurableDialogButton& TConfigurableDialogButtons::Add()
{
    // Items are held by shared_ptr, so a returned reference stays valid when the vector grows,
    // because only the pointers move.
    items_.push_back(std::make_shared<TConfigurableDialogButton>());
    return *items_.back();
}

void TConfigurableDialogButtons::Assign(const TConfigurableDialogButtons& other)
{
    // Self-assignment returns early: clearing first would destroy the items being copied.
    // Otherwise every item is copied into a new object, so the two lists share none.
    if (&other == this)
        return;
    items_.clear();
    for (const auto& item : other.items_)
        items_.push_back(std::make_shared<TConfigurableDialogButton>(*item));
}

TConfigurableDialogEdit& TConfigurableDialogEdits::Add()
{
    items_.push_back(std::make_shared<TConfigurableDialogEdit>());
    return *items_.back();
}

void TConfigurableDialogEdits::Assign(const TConfigurableDialogEdits& other)
{
    if (&other == this)
        return;
    items_.clear();
    for (const auto& item : other.items_)
        items_.push_back(std::make_shared<TConfigurableDialogEdit>(*item));
}

// An unchanged value returns early. Setting focus clears it on every other edit; clearing it
// leaves the others as they are.
void TConfigurableDialogEdits::SetFocused(int index, bool focused)
{
    TConfigurableDialogEdit& target = Items(index);
    if (target.Focused == focused)
        return;
    target.Focused = focused;
    if (focused)
        for (const auto& item : items_)
            if (item.get() != &target)
                item->Focused = false;
}

TConfigurableDialog::TConfigurableDialog() = default;

TConfigurableDialog::~TConfigurableDialog() = default;

TConfigurableDialogButton& TConfigurableDialog::CreateButton(const QString& caption, int modalResult)
{
    return Buttons.Add().WithCaption(caption).Returns(modalResult);
}

void TConfigurableDialog::CreateButtons(const QList<TBitBtnKind>& kinds)
{
    // Each new button has only its kind set; a standard kind takes everything else from
    // defaultsOf.
    for (TBitBtnKind kind : kinds)
        Buttons.Add().Kind = kind;
}

TConfigurableDialogEdit& TConfigurableDialog::CreateEdit(const QString& label, bool focused)
{
    TConfigurableDialogEdit& edit = Edits.Add().WithCaption(label);
    // Sets Focused directly, without the clearing of other edits that SetFocused does.
    edit.Focused = focused;
    return edit;
}

void TConfigurableDialog::BtnReset()
{
    Buttons.Clear();
}

void TConfigurableDialog::SetMessageFmt(const QString& format, const QVariantList& params)
{
    // One pass over the format, so that a "%n" inside a value stays as written.
    QString text;
    // For example, "Row %1 of %2" with params {3, 10} gives "Row 3 of 10". At most two digits are
    // read, so with three params "%12" stays as written, as do "%0" and any number above the param
    // count.
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1].isDigit()) {
            qsizetype end = i + 1;
            while (end < format.size() && end < i + 3 && format[end].isDigit())
                ++end;
            const int n = format.mid(i + 1, end - i - 1).toInt();
            if (n >= 1 && n <= params.size()) {
                text += params[n - 1].toString();
                // The loop's ++i then moves to the first character after the digits.
                i = end - 1;
                continue;
            }
        }
        text += format[i];
    }
    Message = text;
}

QString TConfigurableDialog::resolvedCaption() const
{
    // An empty Caption takes the word for the dialog type; mtCustom falls back to the application
    // title.
    if (!Caption.isEmpty())
        return Caption;
    switch (DlgType) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return ui::applicationTitle();
}

DialogDescription TConfigurableDialog::describe() const
{
    // The initialiser follows the member order of DialogDescription; the buttons start empty and
    // are filled below.
    DialogDescription run{resolvedCaption(), Message, DlgType, MaxMessageWidth, SeedValuesOnExecute,
                          IgnoreKeysForMs, {}, Edits.items_};
    // Buttons are copied; edits are shared so that the run can hand the typed texts back.
    for (const auto& item : Buttons.items_)
        run.buttons.push_back(std::make_shared<TConfigurableDialogButton>(*item));
    return run;
}

int TConfigurableDialog::Execute()
{
    const DialogDescription run = describe();
    // The real window when the program shows boxes itself; any other asker (a test's script)
    // sees the same box the window would show.
    if (dynamic_cast<ui::WidgetAsker*>(&ui::asker()))
        return executeInWindow(run);
    return executeThroughAsker(run);
}

int TConfigurableDialog::executeThroughAsker(const DialogDescription& run)
{
    ui::Box box;
    box.type = boxTypeOf(run.type);
    box.caption = run.caption;
    box.text = run.message;
    for (const auto& item : run.buttons) {
        // Each button's result is mapped to a standard button so the asker can show it, with the
        // button's own caption kept alongside.
        box.buttons.append(standardButtonFor(item->effectiveResult()));
        box.buttonCaptions.append(item->effectiveCaption());
    }
    const ui::ModalResult answer = ui::askBox(box);
    // The answer is matched to the first button with that standard result and returns that
    // button's own result. For example, a custom button returning a result no standard button has
    // shows as Close, and answering Close returns its custom result. An unmatched answer is
    // returned as it is.
    for (qsizetype i = 0; i < box.buttons.size(); ++i)
        if (ui::resultOf(box.buttons[i]) == answer)
            return run.buttons[static_cast<size_t>(i)]->effectiveResult();
    return answer;
}

int TConfigurableDialog::executeInWindow(const DialogDescription& run)
{
    ConfigurableDialogForm form(*this, run, QApplication::activeWindow());
    // Runs are pushed and erased by address, so nested runs can end in any order while Dismiss
    // always reaches the newest.
    running_.push_back(&form);
    const int result = form.exec();
    running_.erase(std::find(running_.begin(), running_.end(), &form));
    // Back into the items this run was given, even if the dialog was described anew meanwhile.
    const QStringList texts = form.editTexts();
    // The form's texts are taken in the order of run.edits, one per edit, and written into the
    // shared edit objects.
    for (size_t i = 0; i < run.edits.size(); ++i)
        run.edits[i]->Value = texts[static_cast<qsizetype>(i)];
    return result;
}

void TConfigurableDialog::Dismiss(int modalResult)
{
    // With no dialog running, Dismiss does nothing.
    if (!running_.empty())
        running_.back()->finish(modalResult);
}

int TConfigurableDialog::firstInvalidEdit(const DialogDescription& run, int modalResult, const QStringList& values)
{
    if (!OnValidateEdit)
        return -1;
    // valid starts true on each call, so a callback that leaves it untouched accepts the value.
    // The first rejected edit's index is returned; -1 means all passed or no callback is set.
    for (size_t i = 0; i < run.edits.size(); ++i) {
        bool valid = true;
        OnValidateEdit(*this, modalResult, *run.edits[i], values[static_cast<qsizetype>(i)], valid);
        if (!valid)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace quarvo::core

#pragma once

#include "platform/ui/ModalResult.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quarvo::core {

// The message type of a dialog: picks the icon and the caption used when none is given.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button kinds: bkCustom is described by its own caption and flags, the others bring their
// standard caption, result and default/cancel flags.
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TConfigurableDialog;

class TConfigurableDialogButton {
public:
    QString Caption;
    int ModalResult = ui::mrNone;
    TBitBtnKind Kind = bkCustom;
    bool Default = false;
    bool Cancel = false;
    QPixmap Glyph;

    TConfigurableDialogButton& WithCaption(const QString& caption);
    TConfigurableDialogButton& Returns(int modalResult);
    TConfigurableDialogButton& AsCancel();
    TConfigurableDialogButton& AsDefault();

    // What the button shows and does: the item's own values for bkCustom, the kind's otherwise.
    QString effectiveCaption() const;
    int effectiveResult() const;
    bool effectiveDefault() const;
    bool effectiveCancel() const;
};

class TConfigurableDialogEdit {
public:
    QString Caption;         // label text; empty: no label
    int MaxLength = 0;       // 0: no limit
    int Width = 0;           // horizontal dialog units; 0: automatic
    bool IsPassword = false;
    bool Focused = false;
    QString Value;
    QStringList ValueList;   // not empty: the edit is a drop-down list
    bool ValueMustBeInList = false;

    bool UseList() const { return !ValueList.isEmpty(); }

    TConfigurableDialogEdit& WithCaption(const QString& caption);
    TConfigurableDialogEdit& WithMaxLength(int maxLength);
    TConfigurableDialogEdit& WithWidth(int width);
    TConfigurableDialogEdit& WithValue(const QString& value);
    TConfigurableDialogEdit& AsPassword();
    // Marks this edit focused without touching the others.
    TConfigurableDialogEdit& SetTheFocus();
};

// The buttons of a dialog, in the order they are laid out.
class TConfigurableDialogButtons {
public:
    TConfigurableDialogButton& Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TConfigurableDialogButton& Items(int index) { return *items_.at(static_cast<size_t>(index)); }
    const TConfigurableDialogButton& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }
    // Item-by-item copy.
    void Assign(const TConfigurableDialogButtons& other);

private:
    friend class TConfigurableDialog;
    std::vector<std::shared_ptr<TConfigurableDialogButton>> items_;
};

class TConfigurableDialogEdits {
public:
    TConfigurableDialogEdit& Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TConfigurableDialogEdit& Items(int index) { return *items_.at(static_cast<size_t>(index)); }
    const TConfigurableDialogEdit& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }
    void Assign(const TConfigurableDialogEdits& other);
    // Marks one edit focused and clears the mark on every other.
    void SetFocused(int index, bool focused);

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    friend class TConfigurableDialog;
    std::vector<std::shared_ptr<TConfigurableDialogEdit>> items_;
};

// Called for each edit when the window is about to close; answering false keeps it open.
using TEditValidateEvent =
    std::function<void(TConfigurableDialog& sender, int modalResult, TConfigurableDialogEdit& edit,
                       const QString& value, bool& valid)>;

class ConfigurableDialogForm;

// Everything one run of the dialog shows. Each run takes its own copy, so a dialog executed
// again while a run is still open (a timer, a validation handler) cannot disturb the first.
struct DialogDescription {
    QString caption;   // already resolved: never empty except for mtCustom without a title
    QString message;
    TMsgDlgType type = mtWarning;
    int maxMessageWidth = 0;
    bool seedValues = true;
    int ignoreKeysMs = 0;
    std::vector<std::shared_ptr<TConfigurableDialogButton>> buttons;
    std::vector<std::shared_ptr<TConfigurableDialogEdit>> edits;
};

// A modal dialog built at run time from a description: message, icon by type, labelled edits
// or drop-down lists, and buttons.
class TConfigurableDialog {
public:
    TConfigurableDialog();
    virtual ~TConfigurableDialog();
    TConfigurableDialog(const TConfigurableDialog&) = delete;
    TConfigurableDialog& operator=(const TConfigurableDialog&) = delete;

    QString Message;
    TConfigurableDialogButtons Buttons;
    TConfigurableDialogEdits Edits;
    int MaxMessageWidth = 0;  // 0: half the screen width
    QString Caption;
    TMsgDlgType DlgType = mtWarning;
    int HelpContext = 0;      // kept only
    bool SeedValuesOnExecute = true;
    // For this long after the window appears it takes no keys: keys typed before it was read
    // (for the window behind it, or while the program waited) answer nothing. 0: none ignored.
    int IgnoreKeysForMs = 0;
    TEditValidateEvent OnValidateEdit;

    TConfigurableDialogButton& CreateButton(const QString& caption, int modalResult);
    void CreateButtons(const QList<TBitBtnKind>& kinds);
    TConfigurableDialogEdit& CreateEdit(const QString& label, bool focused);
    void BtnReset();
    // Message := the format with %1 to %99 replaced by the argument of that number; a
    // placeholder without an argument stays as written, and so does a "%n" inside an argument.
    void SetMessageFmt(const QString& format, const QVariantList& params);

    // Shows the dialog modally and returns the modal result; copies the edited texts back
    // into the edit items whatever the result.
    int Execute();
    // Closes the innermost running window with the given result, after the close check.
    void Dismiss(int modalResult);
    // Whether a window of this dialog is showing.
    bool Running() const { return !running_.empty(); }

    // The caption a run shows: Caption, else the type's standard caption, else the application title.
    QString resolvedCaption() const;
    // The close check of one run: the index of the first edit the handler refuses, or -1.
    int firstInvalidEdit(const DialogDescription& run, int modalResult, const QStringList& values);

private:
    DialogDescription describe() const;
    int executeThroughAsker(const DialogDescription& d);
    int executeInWindow(const DialogDescription& d);

    std::vector<ConfigurableDialogForm*> running_;
};

}  // namespace quarvo::core

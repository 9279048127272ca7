/*
 * Shows a Box as a modal QMessageBox. The text's line breaks are normalised and the caption falls
 * back by box type. Each requested button is added with its caption and role, and the clicked
 * button is mapped back through resultOf. Plain and custom boxes get no icon and the application's
 * name as caption.
 */
#include "platform/ui/WidgetAsker.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quarvo::ui {

namespace {

QMessageBox::Icon iconOf(BoxType type)
{
    switch (type) {
    case BoxType::Information: return QMessageBox::Information;
    case BoxType::Warning: return QMessageBox::Warning;
    case BoxType::Error: return QMessageBox::Critical;
    case BoxType::Confirmation: return QMessageBox::Question;
    case BoxType::Plain:
    case BoxType::Custom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QString standardCaption(StdButton b)
{
    switch (b) {
    // A "&" marks the next letter as the button's keyboard mnemonic; OK and Cancel have none.
    case StdButton::Yes: return QStringLiteral("&Yes");
    case StdButton::No: return QStringLiteral("&No");
    case StdButton::Ok: return QStringLiteral("OK");
    case StdButton::Cancel: return QStringLiteral("Cancel");
    case StdButton::Abort: return QStringLiteral("&Abort");
    case StdButton::Retry: return QStringLiteral("&Retry");
    case StdButton::Ignore: return QStringLiteral("&Ignore");
    case StdButton::All: return QStringLiteral("&All");
    case StdButton::NoToAll: return QStringLiteral("N&o to All");
    case StdButton::YesToAll: return QStringLiteral("Yes to &All");
    case StdButton::Help: return QStringLiteral("&Help");
    case StdButton::Close: return QStringLiteral("&Close");
    }
    return {};
}

QString defaultCaption(BoxType type)
{
    switch (type) {
    case BoxType::Information: return QStringLiteral("Information");
    case BoxType::Warning: return QStringLiteral("Warning");
    case BoxType::Error: return QStringLiteral("Error");
    case BoxType::Confirmation: return QStringLiteral("Confirm");
    case BoxType::Plain:
    case BoxType::Custom: return QApplication::applicationName();
    }
    return {};
}

}  // namespace

ModalResult WidgetAsker::ask(const Box& box)
{
    // A line break written as "\n\r" or "\r\n" is one break on screen.
    QString text = box.text;
    // "\r\n" is replaced before "\n\r", and a lone "\r" last, so "a\r\n\rb" becomes "a\n\rb", then
    // "a\nb": one break; "a\r\rb" still gives two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox mb(iconOf(box.type), box.caption.isEmpty() ? defaultCaption(box.type) : box.caption,
                   text, QMessageBox::NoButton, QApplication::activeWindow());
    // The text can be selected and copied (a temporary password, an error to pass on).
    mb.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Pairs each added button with its StdButton so the clicked one can be mapped back after exec.
    QList<QPair<QAbstractButton*, StdButton>> made;
    // With no buttons asked for, the box gets a single OK; a custom caption is used only where the
    // caption list reaches that index, the rest take their standard caption.
    const QList<StdButton> buttons = box.buttons.isEmpty() ? QList<StdButton>{StdButton::Ok} : box.buttons;
    for (int i = 0; i < buttons.size(); ++i) {
        const StdButton b = buttons[i];
        const QString caption = i < box.buttonCaptions.size() ? box.buttonCaptions[i] : standardCaption(b);
        // Cancel, No and Abort reject; every other button, Help included, accepts.
        const auto role = (b == StdButton::Cancel || b == StdButton::No || b == StdButton::Abort)
                              ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        made.append({mb.addButton(caption, role), b});
    }
    // Escape answers only where a button cancels.
    for (const auto& [button, std] : made)
        if (std == StdButton::Cancel)
            mb.setEscapeButton(button);
    mb.exec();
    for (const auto& [button, std] : made)
        if (mb.clickedButton() == button)
            return resultOf(std);
    // When the clicked button is none of those made here, the answer is mrCancel.
    return mrCancel;
}

}  // namespace quarvo::ui

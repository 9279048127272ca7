/*
 * Thin wrappers over the program's asker. Each box has an empty caption. The two confirmations
 * turn the answer into a bool by comparing it with the affirmative button's modal result, so any
 * other way of closing the box gives false.
 */
#include "production/common/Boxes.h"

#include "platform/dataui/FormatFloat.h"
#include "platform/ui/Asker.h"

namespace quarvo::production {

void warn(const QString& text)
{
    ui::ask(ui::BoxType::Warning, QString(), text, {ui::StdButton::Ok});
}

bool confirmOkCancel(const QString& text)
{
    return ui::ask(ui::BoxType::Confirmation, QString(), text, {ui::StdButton::Ok, ui::StdButton::Cancel}) ==
           ui::mrOk;
}

bool confirmYesCancel(const QString& text)
{
    return ui::ask(ui::BoxType::Confirmation, QString(), text, {ui::StdButton::Yes, ui::StdButton::Cancel}) ==
           ui::mrYes;
}

void plainMessage(const QString& text)
{
    ui::showMessage(text);
}

QString volumeText(double value)
{
    return dataui::formatFloat(QStringLiteral("###,##0.000"), value);
}

}  // namespace quarvo::production

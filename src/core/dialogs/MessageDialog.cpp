/*
 * Turns a message box description into the settings of the configurable dialog and runs it. The
 * lines are joined, the present standard buttons take captions in a fixed order, and the base
 * Execute shows the window. SharedMessageDialog returns one static instance created on first use.
 */
#include "core/dialogs/MessageDialog.h"

#include <stdexcept>

namespace quarvo::core {

int TabcMessageDialog::Execute()
{
    QString text;
    for (const QString& line : Message)
        text += line + QStringLiteral("\r\n");

    static const TMsgDlgBtn order[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                       mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};
    QList<TMsgDlgBtn> shown;
    for (TMsgDlgBtn b : order)
        if (Buttons.contains(b))
            shown.append(b);
    // Surplus captions are ignored. The check runs before Clear, so a throw leaves the buttons
    // unchanged.
    if (ButtonCaptions.size() < shown.size())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(ButtonCaptions.size()).toStdString());

    // The n-th button present takes the n-th caption.
    TConfigurableDialog::Buttons.Clear();
    for (qsizetype i = 0; i < shown.size(); ++i)
        CreateButton(ButtonCaptions[i], ui::resultOf(shown[i]));
    TConfigurableDialog::Message = text;
    TConfigurableDialog::Caption = Caption;
    TConfigurableDialog::DlgType = DlgType;
    return TConfigurableDialog::Execute();
}

TabcMessageDialog& SharedMessageDialog()
{
    static TabcMessageDialog dialog;
    return dialog;
}

}  // namespace quarvo::core

#include "workspace/ClosingEdits.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace quarvo::workspace {

namespace {

// Writes what the open cells hold into their queries, so that it counts as pending. False when
// a typed value is refused (its control has said why and keeps it).
bool writeOpenEditors(data::Transaction& transaction)
{
    try {
        for (data::LiveQuery* query : QList<data::LiveQuery*>(transaction.datasets()))
            if (query->isOpen())
                query->writeEditors();
    } catch (const data::AbortError&) {
        return false;
    }
    return true;
}

// Answers every box without showing it, for as long as it lives.
class NobodyToAsk : public ui::Asker {
public:
    NobodyToAsk() : previous_(ui::setAsker(this)) {}
    ~NobodyToAsk() override { ui::setAsker(previous_); }
    NobodyToAsk(const NobodyToAsk&) = delete;
    NobodyToAsk& operator=(const NobodyToAsk&) = delete;

    ui::ModalResult ask(const ui::Box& box) override
    {
        if (box.buttons.contains(ui::StdButton::Cancel))
            return ui::mrCancel;
        return box.buttons.isEmpty() ? ui::mrOk : ui::resultOf(box.buttons.first());
    }

private:
    ui::Asker* previous_;
};

// A window of the program a user works in (not a pop-up, a tip or a splash screen), shown.
bool shownWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// Watches the program's windows going, once the main window has closed.
class LastWindowWatch : public QObject {
public:
    explicit LastWindowWatch(QWidget& main) : QObject(&main), main_(main)
    {
        setObjectName(kName);
        qApp->installEventFilter(this);
    }
    static inline const QString kName = QStringLiteral("lastWindowWatch");

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, this, [this] { endIfNoWindowIsShown(); });
        return false;
    }

    void endIfNoWindowIsShown()
    {
        if (main_.isVisible())
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::none_of(windows.cbegin(), windows.cend(), shownWindow))
            QCoreApplication::quit();
    }

private:
    QWidget& main_;
};

}  // namespace

bool mayCloseWithPendingEdits(data::Transaction& transaction, const StatusText& status, const RowPlace& place)
{
    if (!transaction.connection().connected())
        return true;
    // Text that cannot be stored is named in the question, so that the user decides with it
    // before him: the others saved and the program closed without it, or back to correct it.
    const QList<RefusedText> refused = takeTypedTexts(transaction, place, false);
    if (refused.isEmpty() && !writeOpenEditors(transaction))
        return false;
    if (refused.isEmpty() && !transaction.hasUnsavedWork())
        return true;
    switch (ui::ask(ui::BoxType::Confirmation, kUnsavedEditsCaption,
                    refused.isEmpty() ? kUnsavedEditsText : unsavedWithRefusedText(refused),
                    {ui::StdButton::Yes, ui::StdButton::No, ui::StdButton::Cancel})) {
    case ui::mrYes:
        takeTypedTexts(transaction, place, true);
        return saveEdits(transaction, status, place);
    case ui::mrNo:
        return true;
    default:
        return false;
    }
}

QString unsavedWithRefusedText(const QList<RefusedText>& refused)
{
    QStringList lines;
    for (const RefusedText& r : refused)
        lines << describe(r);
    return QStringLiteral("Some edits have not been saved, and these cannot be:\r\n\r\n") + lines.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\n\r\nSave the others before closing?");
}

bool closeOtherWindows(const QWidget& main)
{
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && shownWindow(w))
            others.append(w);
    for (const QPointer<QWidget>& w : std::as_const(others)) {
        if (w)
            w->close();
        if (w && w->isVisible())
            return false;
    }
    return true;
}

void endWithTheLastWindow(QWidget& main)
{
    if (!main.findChild<QObject*>(LastWindowWatch::kName, Qt::FindDirectChildrenOnly))
        new LastWindowWatch(main);
}

QStringList saveBeforeStop(data::Transaction& transaction, const RowPlace& place, const CarriedRowPlace& rowsPlace)
{
    NobodyToAsk nobody;
    try {
        return saveWhatPosts(transaction, place, rowsPlace);
    } catch (...) {
        // Not saved: the disconnection that follows undoes what was posted.
        ui::Application::handleException(std::current_exception());
        return {QStringLiteral("The edits since the last save were not saved.")};
    }
}

}  // namespace quarvo::workspace

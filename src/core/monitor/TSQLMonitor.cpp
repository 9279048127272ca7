/*
 * A tool window that shows the data layer's trace entries as text, with one instance made on
 * demand by sqlMonitor. Only the monitor recorded in listeningMonitor holds the trace listener. It
 * listens while it is shown with Active ticked and stops when it is hidden, unticked or destroyed.
 * Its placement is loaded when it is built and saved when it is hidden.
 */
#include "core/monitor/TSQLMonitor.h"

#include "core/settings/FormPlacement.h"
#include "platform/data/Trace.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvo::core {

namespace {
// The QPointer becomes null when the window is destroyed, so sqlMonitor then builds a new one.
QPointer<TSQLMonitor>& monitor()
{
    static QPointer<TSQLMonitor> instance;
    return instance;
}
// The monitor that installed the trace listener. listen compares against it, so a monitor removes
// only a listener it set itself.
TSQLMonitor* listeningMonitor = nullptr;
}  // namespace

TSQLMonitor::TSQLMonitor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("md"));
    setWindowTitle(QStringLiteral("Quarvo Monitor"));
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log is limited to 20000 lines, and the oldest lines are dropped as new ones arrive.
    log_->setMaximumBlockCount(20000);
    log_->setFont(QFont(QStringLiteral("Monospace"), 9));
    active_ = new QCheckBox(QStringLiteral("Active"), this);
    active_->setChecked(true);
    auto* clearButton = new QPushButton(QStringLiteral("Clear"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(active_);
    buttons->addStretch();
    buttons->addWidget(clearButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(log_);
    layout->addLayout(buttons);
    resize(760, 480);
    connect(clearButton, &QPushButton::clicked, this, ui::guarded(this, &TSQLMonitor::clear));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Ticking Active on a hidden window installs nothing; showEvent starts listening later if
    // Active is still ticked.
    connect(active_, &QCheckBox::toggled, this, ui::guarded([this](bool on) { listen(on && isVisible()); }));
    LoadFormPlacement(*this);
}

// The listener captures this and writes into log_, so it must be removed before the window goes.
TSQLMonitor::~TSQLMonitor() { listen(false); }

QString TSQLMonitor::text() const { return log_->toPlainText(); }
void TSQLMonitor::clear() { log_->clear(); }
bool TSQLMonitor::listening() const { return listeningMonitor == this; }

void TSQLMonitor::showEvent(QShowEvent* event)
try {
    QWidget::showEvent(event);
    // This runs after the base handler, so isVisible already holds for later toggles.
    listen(active_->isChecked());
} catch (...) {
    ui::handlerFailed(this, event);
}

void TSQLMonitor::hideEvent(QHideEvent* event)
try {
    // Listening stops first, so no trace text reaches a hidden log.
    listen(false);
    SaveFormPlacement(*this);
    QWidget::hideEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TSQLMonitor::listen(bool on)
{
    // A repeated call with the same value does nothing, because each branch checks who is
    // listening now.
    if (on && listeningMonitor != this) {
        listeningMonitor = this;
        data::setTraceListener([this](const data::TraceEntry& entry) { log_->appendPlainText(data::traceText(entry)); });
    } else if (!on && listeningMonitor == this) {
        listeningMonitor = nullptr;
        // Hands the trace layer an empty function in place of this monitor's.
        data::setTraceListener({});
    }
}

TSQLMonitor& sqlMonitor(QWidget* owner)
{
    // The owner is used only when the window is first built; later calls return the existing
    // window whatever owner they pass.
    if (!monitor())
        monitor() = new TSQLMonitor(owner);
    return *monitor();
}

}  // namespace quarvo::core

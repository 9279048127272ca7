/*
 * Builds the window for one run of a configurable dialog and decides when it may close. The
 * constructor takes the run's description, and build() lays out the icon, the message, the
 * labelled edits and a row of buttons aligned to the right, all sized from the bold application
 * font, then fixes the window size and centres it on the primary screen. Each way of closing (a
 * button with a result, Escape through the cancel button, the close box, reject) goes through
 * finish(). finish() passes the current edit texts to the owner's close check and closes only if
 * no edit is refused. When ignoreKeysMs is set, an event filter swallows keys until that many
 * milliseconds have passed since the first show.
 */
#include "core/dialogs/ConfigurableDialogForm.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace quarvo::core {

// Each CR or LF becomes one LF, and a directly following break of the other kind is skipped. So
// "a\r\n\r\nb" gives "a\n\nb", while "\n\n" stays two breaks because the second character equals
// the first.
QString normaliseLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        out += u'\n';
        // A CR LF or LF CR pair is one break.
        if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c)
            ++i;
    }
    return out;
}

namespace {

// Dialog units: a horizontal unit is a quarter of the average character width, a vertical
// unit an eighth of the character height.
struct Metrics {
    int cx = 1;
    int cy = 1;
    // With cx = 7, h(9) = lround(15.75) = 16; with cy = 16, v(14) = lround(28.0) = 28.
    int h(int units) const { return static_cast<int>(std::lround(units * cx / 4.0)); }
    int v(int units) const { return static_cast<int>(std::lround(units * cy / 8.0)); }
};

Metrics measure(const QFontMetrics& fm)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average width is the advance of the 52 letters divided by 52 in integer division; max(1,
    // …) keeps both metrics positive.
    return Metrics{std::max(1, fm.horizontalAdvance(letters) / 52), std::max(1, fm.height())};
}

// has is set false only for mtCustom; the pixmap returned then is not drawn.
QStyle::StandardPixmap iconOf(TMsgDlgType type, bool* has)
{
    *has = true;
    switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
    }
    *has = false;
    return QStyle::SP_MessageBoxInformation;
}

}  // namespace

ConfigurableDialogForm::ConfigurableDialogForm(TConfigurableDialog& owner, DialogDescription run, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), owner_(owner), run_(std::move(run))
{
    setModal(true);
    setWindowTitle(run_.caption);
    build();
}

void ConfigurableDialogForm::build()
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The widgets are drawn in the same bold font that is measured below.
    setFont(bold);
    // Measured with the font the texts are drawn in, so that no caption is clipped.
    const QFontMetrics fm(bold);
    const Metrics m = measure(fm);
    // These are the margins, spacings, button height and button gap, in dialog units. VM and VS
    // are both v(6).
    const int HM = m.h(9), VM = m.v(6), HS = m.h(8), VS = m.v(6), BH = m.v(14), BS = m.h(4);
    const int minButton = m.h(42), minLabel = m.h(20), minEdit = m.h(80), minMessage = m.h(80);

    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    // A limit of 0 or below falls back to half the screen width.
    const int maxMessageWidth = run_.maxMessageWidth > 0 ? run_.maxMessageWidth : screen.width() / 2;

    // Buttons, in order.
    QList<int> buttonWidths;
    int buttonGroup = 0;
    for (const auto& item : run_.buttons) {
        auto* b = new QPushButton(item->effectiveCaption(), this);
        b->setObjectName(QStringLiteral("Button%1").arg(buttons_.size()));
        b->setDefault(item->effectiveDefault());
        // Only the first item flagged as cancel becomes the Escape target.
        if (item->effectiveCancel() && !cancelButton_)
            cancelButton_ = b;
        // With a caption 50 px wide and cx = 7, 50 + 15 = 65 is below minButton = lround(73.5) =
        // 74, so the button is 74 px wide.
        int w = std::max(fm.horizontalAdvance(b->text()) + 15, minButton);
        if (!item->Glyph.isNull()) {
            b->setIcon(QIcon(item->Glyph));
            w += item->Glyph.width();
        }
        const int result = item->effectiveResult();
        connect(b, &QPushButton::clicked, this, ui::guarded([this, result] {
            if (result != ui::mrNone)  // a button without a result (Help) does not close the window
                finish(result);
        }));
        buttons_.append(b);
        buttonWidths.append(w);
        buttonGroup += w;
    }
    // The gaps come only between buttons: three 74 px buttons with BS = 7 give 222 + 14 = 236.
    if (!buttons_.isEmpty())
        buttonGroup += BS * (static_cast<int>(buttons_.size()) - 1);

    // Message, word-wrapped within the maximum width.
    const QString shown = normaliseLineBreaks(run_.message);
    // The height of 100000 leaves only the width to limit the wrapping.
    const QRect textRect = fm.boundingRect(QRect(0, 0, maxMessageWidth, 100000),
                                           Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    const int messageWidth = std::max(textRect.width(), minMessage);
    const int messageHeight = textRect.height();

    bool hasIcon = false;
    const QStyle::StandardPixmap icon = iconOf(run_.type, &hasIcon);
    // TL is the left edge of the text column: the margin, plus the 32 px icon and a spacing when
    // there is an icon.
    const int TL = hasIcon ? HM + 32 + HS : HM;

    // Labels.
    QList<QLabel*> labels;
    int LW = 0;
    for (const auto& item : run_.edits) {
        QLabel* label = nullptr;
        if (!item->Caption.isEmpty()) {
            label = new QLabel(item->Caption, this);
            LW = std::max(LW, std::max(fm.horizontalAdvance(item->Caption) + 8, minLabel));
        }
        labels.append(label);
    }
    // The spacing is added only when some edit has a label, so unlabelled edits start at TL.
    if (LW > 0)
        LW += HS;

    // Edits.
    int widestEdit = 0;
    int editHeight = 0;
    for (const auto& item : run_.edits) {
        QWidget* w = nullptr;
        if (item->UseList()) {
            auto* combo = new QComboBox(this);
            combo->addItems(item->ValueList);
            combo->setEditable(!item->ValueMustBeInList);
            if (run_.seedValues)
                combo->setCurrentText(item->Value);
            w = combo;
        } else {
            auto* edit = new QLineEdit(this);
            if (item->MaxLength > 0)
                edit->setMaxLength(item->MaxLength);
            if (item->IsPassword)
                edit->setEchoMode(QLineEdit::Password);
            if (run_.seedValues)
                edit->setText(item->Value);
            w = edit;
        }
        // Width 0 fills the message width less the label column, but never less than minEdit. An
        // explicit Width is taken in horizontal dialog units.
        const int width = item->Width != 0 ? m.h(item->Width) : std::max(messageWidth - LW, minEdit);
        w->resize(width, w->sizeHint().height());
        widestEdit = std::max(widestEdit, width);
        // Only the last edit's height sizes editsBlock; each row is still placed by its own
        // widget's height.
        editHeight = w->height();
        edits_.append(w);
    }
    const int editsBlock = static_cast<int>(edits_.size()) * (editHeight + VS);

    const int clientWidth = TL + std::max({messageWidth, buttonGroup, widestEdit + LW}) + HM;
    // The window is at least as tall as the 32 px icon plus the margins.
    const int clientHeight = std::max(messageHeight + BH + VS + editsBlock, hasIcon ? 32 : 0) + 2 * VM;
    setFixedSize(clientWidth, clientHeight);
    move(screen.center().x() - width() / 2, screen.center().y() - height() / 2);

    if (hasIcon) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
        image->setGeometry(HM, VM, 32, 32);
    }
    auto* message = new QLabel(shown, this);
    message->setObjectName(QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    // In right-to-left layout the message is mirrored, keeping the TL gap from the right edge.
    const int messageLeft = layoutDirection() == Qt::RightToLeft ? clientWidth - TL - messageWidth : TL;
    message->setGeometry(messageLeft, VM, messageWidth, messageHeight);

    QWidget* focused = nullptr;
    // Since VM equals VS, without edits this is exactly buttonTop.
    int top = 2 * VS + messageHeight;
    for (int i = 0; i < edits_.size(); ++i) {
        QWidget* w = edits_[i];
        int left = TL;
        if (QLabel* label = labels[i]) {
            // Label text centred on the edit's text line.
            const int labelHeight = label->sizeHint().height();
            label->setGeometry(TL, top + (w->height() - labelHeight) / 2, LW, labelHeight);
            left += LW;
        }
        w->move(left, top);
        // If several edits are marked focused, the last one wins.
        if (run_.edits[static_cast<size_t>(i)]->Focused)
            focused = w;
        top += w->height() + VS;
    }

    const int buttonTop = VM + messageHeight + VS + editsBlock;
    int right = clientWidth - HM;
    // The buttons are placed from the right margin leftwards, which keeps their left-to-right
    // order.
    for (int i = static_cast<int>(buttons_.size()) - 1; i >= 0; --i) {
        buttons_[i]->setGeometry(right - buttonWidths[i], buttonTop, buttonWidths[i], BH);
        right -= buttonWidths[i] + BS;
    }

    // Buttons first, then edits, in the tab order; a focused edit takes the focus.
    QList<QWidget*> order;
    for (QPushButton* b : buttons_)
        order.append(b);
    order.append(edits_);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    if (focused)
        focused->setFocus();
    else if (!buttons_.isEmpty())
        buttons_.first()->setFocus();

    // Keys reach the focused button or edit first, so each of them is watched.
    if (run_.ignoreKeysMs > 0) {
        // The filter is installed only when a delay is set.
        installEventFilter(this);
        for (QWidget* w : order)
            w->installEventFilter(this);
    }
}

void ConfigurableDialogForm::showEvent(QShowEvent* event)
try {
    // The timer starts only at the first show, so hiding and showing the window again does not
    // restart the delay.
    if (!shown_.isValid())
        shown_.start();
    QDialog::showEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

bool ConfigurableDialogForm::eventFilter(QObject* watched, QEvent* event)
try {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key this soon after the window appeared was not typed in answer to it: it was
        // meant for the window behind or typed ahead while the program was busy. Taken, it
        // could move the focus to a button or press one the user never read.
        if (!shown_.isValid() || shown_.elapsed() < run_.ignoreKeysMs) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
} catch (...) {
    ui::handlerFailed(watched, event);
    // A failing filter still reports the event as taken.
    return true;
}

QStringList ConfigurableDialogForm::editTexts() const
{
    QStringList texts;
    // The texts follow the order of run_.edits, so index i in the result matches edit i for the
    // close check.
    for (QWidget* w : edits_) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            texts << combo->currentText();
        else
            texts << static_cast<QLineEdit*>(w)->text();
    }
    return texts;
}

void ConfigurableDialogForm::finish(int modalResult)
{
    // Once closing has begun, later calls (from a second button or the close event that done()
    // causes) are ignored.
    if (finishing_)
        return;
    const int invalid = owner_.firstInvalidEdit(run_, modalResult, editTexts());
    if (invalid >= 0) {
        // A refused edit gets the focus and the window stays open.
        edits_[invalid]->setFocus();
        return;
    }
    // This is set before done(), so the resulting close event is accepted instead of being routed
    // through finish again.
    finishing_ = true;
    QDialog::done(modalResult);
}

void ConfigurableDialogForm::keyPressEvent(QKeyEvent* event)
try {
    // Escape with modifiers goes to the base handler. Without a cancel button, plain Escape is
    // consumed and does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape answers only through a button marked as the cancel button.
        if (cancelButton_)
            cancelButton_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void ConfigurableDialogForm::closeEvent(QCloseEvent* event)
try {
    if (finishing_) {
        event->accept();
        return;
    }
    // The close box gives Cancel, after the same check as the buttons.
    event->ignore();
    finish(ui::mrCancel);
} catch (...) {
    ui::handlerFailed(this, event);
}

void ConfigurableDialogForm::reject()
try {
    // Reject requests go through the close check with the Cancel result.
    finish(ui::mrCancel);
} catch (...) {
    ui::handlerFailed(this);
}

}  // namespace quarvo::core

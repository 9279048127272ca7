/*
 * Builds the modal About dialog and gives its web link browser-like colours, reading colour texts
 * of the form "r, g, b". The constructor runs buildWindow, which creates and lays out the widgets
 * and sets the link's first colour, then FormCreate, which takes that colour as the normal one;
 * FormCreate reads the palette buildWindow set, so the order matters. eventFilter watches ten
 * widgets, turning pointer moves into hover or normal colours and left releases on the link or
 * logo into clicks. A click opens the address and makes the visited colour the new normal colour.
 */
#include "core/about/About.h"

#include "core/about/AboutPictures.h"
#include "core/util/ConversionError.h"
#include "core/util/VersionInfo.h"
#include "core/util/WebAddress.h"
#include "platform/ui/HandlerFailure.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvo::core {

namespace {

// Browsers on this platform publish no link colours, so the usual ones apply.
const QString defaultVisitedColour = QStringLiteral("0, 0, 255");
const QString defaultHoverColour = QStringLiteral("128, 0, 128");

// Parses one component of `whole`; a failure names the whole text, not just the component.
int colourComponent(const QString& text, const QString& whole)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid colour").arg(whole));
    // The cast wraps the value into 0..255: "300" gives 44 and "-1" gives 255.
    return static_cast<unsigned char>(value);
}

// The label belongs to `parent`; bold changes only this label's copy of its font.
QLabel* textLabel(const QString& text, QWidget* parent, bool bold = false, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setWordWrap(wrap);
    return label;
}

QLabel* pictureLabel(const QPixmap& pixmap, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    return label;
}

}  // namespace

// Splits at the first comma, then at the first comma of the trimmed rest. For "128, 0, 128", r
// reads "128", the rest is "0, 128", g reads "0" and b reads " 128", which trims to 128. A fourth
// part, as in "1,2,3,4", leaves b as "3,4", which fails to read and throws.
QColor StrToRGBColor(const QString& s)
{
    const qsizetype firstComma = s.indexOf(QLatin1Char(','));
    if (firstComma < 0)
        throw ConversionError(QStringLiteral("'%1' is not a valid colour").arg(s));
    const int r = colourComponent(s.left(firstComma), s);
    const QString rest = s.mid(firstComma + 1).trimmed();
    const qsizetype secondComma = rest.indexOf(QLatin1Char(','));
    if (secondComma < 0)
        throw ConversionError(QStringLiteral("'%1' is not a valid colour").arg(s));
    const int g = colourComponent(rest.left(secondComma), s);
    const int b = colourComponent(rest.mid(secondComma + 1), s);
    return QColor(r, g, b);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    buildWindow();
    FormCreate();
}

// Creates every widget before any colour or layout work, since the link colour, the layouts and
// the watched-widget list all use the member pointers.
void TAboutBox::buildWindow()
{
    setWindowTitle(QStringLiteral("Ombrevale - Quarvo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, Qt::white);
    panelPalette.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(panelPalette);

    Image1 = pictureLabel(about::productPicture(), Panel1);
    Copyright = textLabel(QStringLiteral("Warning: this program is protected by copyright law. Copying or distributing "
                                         "it, in whole or in part, without the written permission of its owners is "
                                         "prohibited and may lead to civil and criminal penalties."),
                          Panel1, false, true);
    MakerLine = textLabel(QStringLiteral("Written by Ombrevale"), Panel1, true);
    VersionLabel = textLabel(QStringLiteral("Version:"), Panel1);
    VersionNumber = textLabel(QStringLiteral("2.0.0"), Panel1);
    Comments = textLabel(QStringLiteral("Quarvo keeps the production office of a stone-processing works in step: "
                                        "block stock and audits, sawing, production schedules, estimates and "
                                        "by-product sales, with the reports that go with them."),
                         Panel1, false, true);
    OwnerLine = textLabel(QStringLiteral("Software owned by Ombrevale"), Panel1, true);
    DatabaseCredit = textLabel(QStringLiteral("Database engine supplied by FireBird Version 3.0"), Panel1);
    AccessCredit = textLabel(QStringLiteral("Database access written on the Firebird client interface"), Panel1);
    Image3 = pictureLabel(about::smallPicture(QColor(200, 60, 40)), Panel1);
    Image4 = pictureLabel(about::smallPicture(QColor(60, 120, 200)), Panel1);
    Image2 = pictureLabel(about::makerLogo(), Panel1);
    Shape1 = new QFrame(Panel1);
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setFrameShadow(QFrame::Sunken);
    UpdatesLabel = textLabel(QStringLiteral("Check software updates at"), Panel1);
    InternetLinkLabel = textLabel(MakerWebAddress, Panel1);
    QFont linkFont = InternetLinkLabel->font();
    linkFont.setUnderline(true);
    InternetLinkLabel->setFont(linkFont);
    // This colour becomes FNormalColor in FormCreate, so it must be set before FormCreate runs.
    setLinkColour(QColor(Qt::magenta));  // the link's design colour: fuchsia

    auto* identity = new QGridLayout;
    identity->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    identity->addWidget(MakerLine, 0, 1, 1, 2);
    identity->addWidget(VersionLabel, 1, 1);
    identity->addWidget(VersionNumber, 1, 2);
    identity->setColumnStretch(2, 1);

    auto* credits = new QHBoxLayout;
    credits->addWidget(Image3);
    credits->addWidget(Image4);
    credits->addStretch();
    credits->addWidget(Image2);

    auto* updates = new QHBoxLayout;
    updates->addWidget(UpdatesLabel);
    updates->addWidget(InternetLinkLabel);
    updates->addStretch();

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addLayout(identity);
    panelLayout->addWidget(Copyright);
    panelLayout->addWidget(Comments);
    panelLayout->addWidget(OwnerLine);
    panelLayout->addWidget(DatabaseCredit);
    panelLayout->addWidget(AccessCredit);
    panelLayout->addLayout(credits);
    panelLayout->addWidget(Shape1);
    panelLayout->addLayout(updates);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized; the fixed panel width makes the
    // wrapping labels wrap within 440 pixels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Panel1->setFixedWidth(440);

    // Only these ten widgets report to eventFilter; pointer events on the other widgets reach it
    // only through a watched widget.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(Panel1), static_cast<QWidget*>(MakerLine),
                            static_cast<QWidget*>(Comments), static_cast<QWidget*>(DatabaseCredit),
                            static_cast<QWidget*>(AccessCredit), static_cast<QWidget*>(Shape1),
                            static_cast<QWidget*>(Image4), static_cast<QWidget*>(InternetLinkLabel),
                            static_cast<QWidget*>(Image2)})
        watchPointer(widget);
}

// Mouse tracking makes moves arrive with no button held, which the hover colour needs.
void TAboutBox::watchPointer(QWidget* widget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void TAboutBox::FormCreate()
{
    FNormalColor = linkColour();
    // Both fixed texts parse, so neither call throws here.
    FVisitedColor = StrToRGBColor(defaultVisitedColour);
    FHoverColor = StrToRGBColor(defaultHoverColour);
    GetVersionInformation({QStringLiteral("CompanyName"), QStringLiteral("ProductName"), QStringLiteral("FileVersion")},
                          2);
}

// Walks the keys up to index `last`, bounded by the list size. Only index 2 can change the label,
// and only with a value of at least two characters; otherwise "2.0.0" from buildWindow stays. With
// last set to 1, the label keeps "2.0.0".
void TAboutBox::GetVersionInformation(const QStringList& keys, int last)
{
    for (int i = 0; i <= last && i < keys.size(); ++i) {
        const QString value = VersionValue(keys.at(i));
        if (i == 2 && value.size() > 1)
            VersionNumber->setText(value);
    }
}

QColor TAboutBox::linkColour() const
{
    // Reads the same palette role that setLinkColour writes.
    return InternetLinkLabel->palette().color(QPalette::WindowText);
}

void TAboutBox::setLinkColour(const QColor& colour)
{
    // The label's palette is changed on a copy and set back, so the new colour takes effect only
    // through setPalette.
    QPalette palette = InternetLinkLabel->palette();
    palette.setColor(QPalette::WindowText, colour);
    InternetLinkLabel->setPalette(palette);
}

void TAboutBox::InternetLinkLabelMouseMove()
{
    setLinkColour(FHoverColor);
}

void TAboutBox::FormMouseMove()
{
    // Restores the normal colour, which is the visited one after any click, and resets the
    // dialog's cursor.
    setLinkColour(FNormalColor);
    setCursor(Qt::ArrowCursor);
}

void TAboutBox::Image2MouseMove()
{
    // The cursor is set on the logo itself, so it shows only while the pointer is over the logo.
    Image2->setCursor(Qt::PointingHandCursor);
}

void TAboutBox::InternetLinkLabelClick()
{
    OpenWebAddress(InternetLinkLabel->text());
    // Calling FormMouseMove next shows the visited colour at once, until the pointer moves over
    // the link again.
    FNormalColor = FVisitedColor;
    FormMouseMove();
}

void TAboutBox::Image2Click()
{
    // Opens the same address as the link for as long as the link's text stays MakerWebAddress, as
    // set in buildWindow.
    OpenWebAddress(MakerWebAddress);
    FNormalColor = FVisitedColor;
    FormMouseMove();
}

// The function-try-block routes any exception from the handlers, such as one from opening an
// address, to handlerFailed.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
try {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        // A label ignores pointer moves, which would then reach the panel below it and undo the
        // hover colour; so the moves over the link and the logo end here.
        if (watched == InternetLinkLabel) {
            InternetLinkLabelMouseMove();
            // A move is consumed here, while Enter passes on to normal handling.
            return type == QEvent::MouseMove;
        }
        if (watched == Image2) {
            Image2MouseMove();
            return type == QEvent::MouseMove;
        }
        // Any other watched widget, such as the dialog or the panel, restores the normal colour;
        // this includes Enter, so leaving the link for the panel undoes the hover.
        FormMouseMove();
    } else if (type == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == InternetLinkLabel)
            InternetLinkLabelClick();
        else if (watched == Image2)
            Image2Click();
    }
    return QDialog::eventFilter(watched, event);
} catch (...) {
    ui::handlerFailed(watched, event);
    // After a failure the event counts as handled and goes no further.
    return true;
}

}  // namespace quarvo::core

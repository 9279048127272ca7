#include "core/datamodule/startup/StartupTexts.h"
#include "platform/ui/WidgetAsker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarvo;

namespace {

// What a real message box shows for a text: its lines as drawn, and whether the text can be
// selected to copy it.
struct Drawn {
    QString text;
    bool selectable = false;
};

Drawn drawnBox(const QString& text)
{
    Drawn drawn;
    QTimer::singleShot(0, [&drawn] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                drawn.text = box->text();
                drawn.selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
                box->buttons().first()->click();
            }
        }
    });
    ui::WidgetAsker asker;
    asker.ask({ui::BoxType::Information, QString(), text, {ui::StdButton::Ok}, {}});
    return drawn;
}

}  // namespace

// The start-up boxes write their line breaks as "\n\r": each is one break on screen, not a
// blank line; any box's text can be selected and copied.
TEST(WidgetBoxTest, LineBreaksOfEveryKindAreOneBreakAndTheTextCanBeCopied)
{
    const struct {
        QString text, drawn;
    } cases[] = {
        {core::startup::kConnectionFailedText,
         QStringLiteral("\nServer name or database name is incorrect...\nPlease correct preference settings\nand start again.")},
        {core::startup::kLoginFailedText,
         QStringLiteral("Error logging on....,\n3 attempts are over, the application will terminate.")},
        {QStringLiteral("one\r\ntwo\rthree\nfour"), QStringLiteral("one\ntwo\nthree\nfour")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Drawn drawn = drawnBox(c.text);
        EXPECT_EQ(drawn.text, c.drawn);
        EXPECT_TRUE(drawn.selectable);
    }
}

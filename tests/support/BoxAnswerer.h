#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace quarvo::test {

// Answers the program's real message boxes and dialogs (each with its own event loop, as the user
// sees them) once one has been up for a moment: a message box with its first button, another
// dialog with OK. Keeps what each said (a message box's text, a dialog's labels). The window under
// the box is made active again afterwards, as a window manager does when a box closes.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QWidget& window)
    {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this, &window] {
            int up = 0;
            for (QWidget* top : QApplication::topLevelWidgets())
                up += top->isVisible() && top->isModal() && qobject_cast<QDialog*>(top) ? 1 : 0;
            mostUpAtOnce = qMax(mostUpAtOnce, up);
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box != seen_) {
                seen_ = box;  // answered on the next tick
                return;
            }
            seen_ = nullptr;
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                texts << message->text();
                if (!message->buttons().isEmpty())
                    message->buttons().first()->click();
            } else {
                QStringList labels;
                for (const QLabel* label : box->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        labels << label->text();
                texts << labels.join(QLatin1Char(' '));
                box->accept();
            }
            QTimer::singleShot(0, &window, [&window] { window.activateWindow(); });
        });
        timer_.start();
    }

    // Waits until a box beyond the first `told` has been answered, and the program has gone on
    // from there.
    void waitForBox(int told) const
    {
        (void)QTest::qWaitFor([&] { return texts.size() > told && !QApplication::activeModalWidget(); }, 5000);
        QTest::qWait(60);
    }

    QStringList texts;
    int mostUpAtOnce = 0;  // boxes and modal dialogs seen up at the same time

private:
    QTimer timer_;
    QPointer<QDialog> seen_;
};

}  // namespace quarvo::test

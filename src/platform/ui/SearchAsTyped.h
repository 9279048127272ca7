#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QLineEdit;
class QWidget;

namespace quarvo::ui {

// Runs a search for the text a line edit holds as the user types it, without falling behind the
// keys. A search runs on the window's thread and waits for its data, so the keys typed while it
// runs wait in the event queue: they are all taken before the next search starts, and only the
// text they leave is searched, once (never one search per key, never a search for a text the
// box no longer holds). The first key's search starts as soon as the keys already waiting are
// taken.
//
// The widgets given as `shows` (those that show what a search finds) do not paint while the
// searches run: they show the result once the search for the text the box holds is done, and
// never a result for an older text in between.
//
// A search that throws is told as a failing event handler's is; the next key searches again.
class SearchAsTyped : public QObject {
public:
    SearchAsTyped(QLineEdit* box, std::function<void(const QString&)> search, const QList<QWidget*>& shows);

private:
    void typed(const QString& text);
    void run();

    std::function<void(const QString&)> search_;
    QList<QPointer<QWidget>> shows_;
    QTimer start_;
    QString wanted_;
    bool pending_ = false;
    bool running_ = false;
};

}  // namespace quarvo::ui

#pragma once

#include "platform/report/ReportPages.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/sheets/SheetPrinting.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

namespace quarvo::production {

// A launch host for tests: no dialog unless asked, no logo; each previewed report is
// generated at once into pages, and a preview can be made to fail.
class SheetHost : public reports::LaunchHost {
public:
    SheetHost()
    {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        logo = dir_.filePath(QStringLiteral("logo.png"));
        picture.save(logo);
        reports::setLaunchHost(this);
        reports::installSheetPrinter();
    }
    ~SheetHost() override { reports::setLaunchHost(nullptr); }

    bool dialogOn = false;
    bool dialogOk = true;
    bool failPreview = false;
    // Each preview stays open as a window of its owner until it is closed.
    bool keepOpen = false;
    int dialogs = 0;
    std::vector<report::ReportPages> printed;
    std::vector<QWidget*> owners;
    std::vector<std::exception_ptr> errors;

private:
    QTemporaryDir dir_;

public:

    void setBusyCursor(bool) override {}
    bool useReportDialog() const override { return dialogOn; }
    bool confirmOptions(QWidget*) override
    {
        ++dialogs;
        return dialogOk;
    }
    QString logo;
    QString logoFilePath() const override { return logo; }
    QString mainText() const override { return QStringLiteral("Main"); }
    QString secondText() const override { return QStringLiteral("Second"); }
    QString titlesFont() const override { return QStringLiteral("Verdana"); }
    int firstPage() const override { return 0; }
    int lastPage() const override { return 0; }
    void processEvents() override {}
    QWidget* preview(std::unique_ptr<report::Printable> report, QWidget* owner, std::function<void()> closed) override
    {
        if (failPreview)
            throw std::runtime_error("no printer");
        report::ReportPages pages;
        report->generate(pages);
        printed.push_back(std::move(pages));
        owners.push_back(owner);
        if (keepOpen) {
            auto* window = new QWidget(owner, Qt::Window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(window, &QObject::destroyed, [closed] {
                if (closed)
                    closed();
            });
            return window;
        }
        if (closed)
            closed();
        return nullptr;
    }
    void reportError(std::exception_ptr error) override { errors.push_back(error); }

    // Every text of every page of the last report printed.
    QString lastText() const
    {
        QString text;
        const report::ReportPages& pages = printed.back();
        for (int i = 0; i < pages.pageCount(); ++i)
            text += pages.pageText(i) + QLatin1Char('\n');
        return text;
    }
};

}  // namespace quarvo::production

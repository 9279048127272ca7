#pragma once

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "platform/data/Statement.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"
#include "workspace/TMain.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quarvo::workspace {

// A demo database, a data module connected to it as SYSDBA with a role, and the main window
// over it. Settings start at their defaults; the bar layout goes to a temporary session folder.
class MainFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSettingsToDefaults();
        core::resetProcessValues();
        core::SessionDir = session_.path();
    }
    void TearDown() override
    {
        window_.reset();
        store_.reset();
        core::resetSettingsToDefaults();
        core::resetProcessValues();
    }

    core::TdmLocalStore& connect(const QString& role = QStringLiteral("DBADMIN"),
                                 const QString& user = QStringLiteral("SYSDBA"))
    {
        store_ = std::make_unique<core::TdmLocalStore>();
        store_->IB_Connection1.setParam(QStringLiteral("PATH"), databasePath());
        store_->IB_Connection1.setParam(QStringLiteral("USER NAME"), user);
        store_->IB_Connection1.setParam(QStringLiteral("ROLE NAME"), role);
        store_->IB_Connection1.connect();
        core::bConnectionOK = true;
        return *store_;
    }

    // The database the window works on: the fixture's own.
    virtual QString databasePath() const { return db_.path(); }

    // The window, created as at start (its create handler opens the LastPanel area).
    TMain& open()
    {
        window_ = std::make_unique<TMain>(*store_, TMain::Environment{});
        return *window_;
    }

    // The window over a fresh connection, opened on `area`, shown and active so that its grids
    // paint and take the focus.
    TMain& shown(int area)
    {
        connect();
        core::LastPanel = area;
        TMain& main = open();
        main.resize(1400, 900);
        main.show();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        return main;
    }

    // The one-line box of work area `area`'s details bound to `column`; null when there is none.
    static dataui::TIB_Edit* areaBox(TMain& main, int area, const char* column)
    {
        for (dataui::TIB_Edit* edit : main.areaPanel(area)->findChildren<dataui::TIB_Edit*>())
            if (edit->link().dataField() == QLatin1String(column))
                return edit;
        return nullptr;
    }

    // Replaces what `box` holds by `text`, typed as a user types it after clicking into it.
    static void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }

    // A value read through a separate connection: what is committed.
    QVariant committed(const QString& sql, const QVariantList& params = {})
    {
        auto other = db_.connect();
        data::Transaction read(*other);
        const QVariant value = data::selectValue(read, sql, params);
        read.commit();
        return value;
    }

    test::TempDatabase db_{true};
    QTemporaryDir session_;
    std::unique_ptr<core::TdmLocalStore> store_;
    std::unique_ptr<TMain> window_;
};

}  // namespace quarvo::workspace

#pragma once

#include "platform/data/UiHandler.h"

#include <QList>
#include <QString>

#include <memory>

namespace quarvo::test {

// One answer of the login dialog: a user (without the "01"), password and role, or Cancel;
// a database, when given, is typed over the one the dialog showed.
struct LoginAnswer {
    QString user, password, role;
    bool cancel = false;
    QString database = QString();
};

// Installed for its lifetime, it answers each login dialog from a script and records what each
// dialog showed. With the script used up it cancels. Every other request is answered quietly.
class ScriptedLogin : public data::UiHandler {
public:
    explicit ScriptedLogin(QList<LoginAnswer> answers = {}) : answers_(std::move(answers))
    {
        previous_ = data::setUiHandler(this);
    }
    ~ScriptedLogin() override { data::setUiHandler(previous_); }

    bool login(data::LoginRequest& r) override
    {
        seen.append(r);
        if (answers_.isEmpty() || answers_.first().cancel)
            return false;
        const LoginAnswer a = answers_.takeFirst();
        r.userName = a.user;
        r.password = a.password;
        r.role = a.role;
        if (!a.database.isEmpty())
            r.database = a.database;
        return true;
    }
    data::UpdateAction handleUpdateError(const data::UpdateConflict&, data::UpdateAction a) override { return a; }
    int promptUser(const QString&, int, bool) override { return data::kResultOk; }
    void showMessage(const QString&) override {}
    std::unique_ptr<data::FetchProgress> makeFetch(data::LiveQuery*) override { return nullptr; }
    std::unique_ptr<data::SessionTimer> makeTimer() override { return nullptr; }
    void processMessages() override {}

    QList<data::LoginRequest> seen;

private:
    QList<LoginAnswer> answers_;
    data::UiHandler* previous_ = nullptr;
};

}  // namespace quarvo::test

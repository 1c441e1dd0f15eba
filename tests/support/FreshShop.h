#pragma once

#include <QString>
#include <memory>

#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/Session.h"

namespace tirvex::test {

// What a test of a form starts from: a fresh program folder with its database, the scripted
// platform answering Yes, and a session signed in by a member who holds every right.
struct FreshShop {
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;

    void openShop() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->defaultAnswer = MsgAnswer::Yes;
    }
    // A fresh session signed in by a new member who holds every right; the member's id.
    qint64 signInWithEveryRight(const QString& name, bool admin = true) {
        session().resetValues();
        const qint64 member = addStaff(name, QString(), admin);
        setRights(member, grantAllBut({}));
        session().CurrentStaffId = member;
        return member;
    }
};

}  // namespace tirvex::test

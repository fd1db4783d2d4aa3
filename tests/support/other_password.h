// A database as another office makes it: protected with a database password other than the one
// this installation has set (the password in effect is given back afterwards).
#pragma once

#include <string>

#include "platform/dao/database.h"
#include "platform/dao/security.h"

namespace testing_support {

inline void makeDatabaseOfAnotherPassword(const std::string& path, const std::string& table, const std::string& field,
                                          const std::string& password = "office-key-1") {
    const std::string own = dao::defaultDatabasePassword();
    dao::setDatabasePassword(password);
    {
        auto db = dao::Database::create(path, {.encrypted = true});
        db.createTable({table, {dao::FieldDef::text(field, 30)}, {}});
    }
    dao::releaseIdleConnections();
    dao::setDatabasePassword(own);
}

}  // namespace testing_support

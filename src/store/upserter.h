// Seek-and-write of one row on the IDX1 index of a table: the row with the key is edited when it
// exists, added otherwise. Field positions are looked up once, so a caller writing hundreds of
// values in a row opens one recordset and pays one seek and one write per value.
#pragma once

#include <vector>

#include "platform/dao/database.h"
#include "platform/dao/errors.h"

namespace store {

class Upserter {
public:
    Upserter(dao::Database& db, const char* table, std::vector<const char*> keyFields, const char* valueField)
        : rs_(db.openTable(table, "IDX1")) {
        for (const char* k : keyFields) keys_.push_back(field(k));
        value_ = field(valueField);
    }

    void put(const std::vector<dao::Variant>& key, const dao::Variant& value) {
        rs_.Seek("=", key);
        const bool found = !rs_.NoMatch();
        if (found) rs_.Edit();
        else rs_.AddNew();
        // A found row keeps key fields that already read as given: rewriting them would rewrite the
        // index entries for nothing. One found in another spelling (width, case) takes the given one.
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (!found || !sameKey(rs_[keys_[i]].value(), key[i])) rs_[keys_[i]] = key[i];
        rs_[value_] = value;
        rs_.Update();
    }

    dao::Recordset& recordset() { return rs_; }

private:
    static bool sameKey(const dao::Variant& stored, const dao::Variant& given) {
        if (stored.isNumber() && given.isNumber()) return stored.toDouble() == given.toDouble();
        return stored == given;
    }
    int field(const char* name) {
        const int i = rs_.fieldIndex(name);
        if (i < 0) dao::raise(dao::err::ItemNotFound, name);
        return i;
    }
    dao::Recordset rs_;
    std::vector<int> keys_;
    int value_ = 0;
};

}  // namespace store

// Seek-and-write of one row on the IDX1 index of a table: the row with the key is edited when it
// exists, added otherwise. Field positions are looked up once, so a caller writing hundreds of
// values in a row opens one recordset and pays one seek and one write per value; a found row that
// already holds the value is not written at all, and one that changes only its value is written by
// one statement (no read-back: the next put seeks afresh).
#pragma once

#include <string>
#include <vector>

#include "platform/dao/database.h"
#include "platform/dao/errors.h"

namespace store {

class Upserter {
public:
    Upserter(dao::Database& db, const char* table, std::vector<const char*> keyFields, const char* valueField)
        : db_(db), rs_(db.openTable(table, "IDX1")) {
        update_ = std::string("UPDATE [") + table + "] SET [" + valueField + "] = ? WHERE rowid = ?";
        for (const char* k : keyFields) keys_.push_back(field(k));
        value_ = field(valueField);
    }

    void put(const std::vector<dao::Variant>& key, const dao::Variant& value) {
        rs_.Seek("=", key);
        const bool found = !rs_.NoMatch();
        if (found) {
            bool sameKeys = true;
            for (std::size_t i = 0; i < keys_.size() && sameKeys; ++i) sameKeys = sameKey(rs_[keys_[i]].value(), key[i]);
            if (sameKeys) {
                const dao::Variant stored = rs_[value_].value();
                if (sameValue(stored, value)) return;
                if (!updateStatement_.isPrepared()) updateStatement_ = db_.prepare(update_);
                updateStatement_.bind(1, value);
                updateStatement_.bind(2, dao::Variant(static_cast<double>(rs_.Bookmark())));
                updateStatement_.run();
                return;
            }
        }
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
    // The stored value reads exactly as the one to write (Null as Null, a number as the same double,
    // a text as the same text).
    static bool sameValue(const dao::Variant& stored, const dao::Variant& given) {
        if (stored.isNull() || given.isNull()) return stored.isNull() && given.isNull();
        if (stored.isNumber() != given.isNumber()) return false;
        return sameKey(stored, given);
    }
    int field(const char* name) {
        const int i = rs_.fieldIndex(name);
        if (i < 0) dao::raise(dao::err::ItemNotFound, name);
        return i;
    }
    dao::Database& db_;
    dao::Recordset rs_;
    std::string update_;
    dao::Statement updateStatement_;  // prepared at its first use
    std::vector<int> keys_;
    int value_ = 0;
};

}  // namespace store

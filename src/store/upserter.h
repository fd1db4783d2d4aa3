// Seek-and-write of one row on the IDX1 index of a table: the row with the key is edited when it
// exists, added otherwise. Field positions are looked up once, so a caller writing hundreds of
// values in a row opens one recordset and pays one seek and one write per value; a found row that
// already holds the value is not written at all, and one that changes only its value is written by
// one statement (no read-back: the next put seeks afresh). A run of puts under one first key (a
// land's values) can read that key's rows once beforehand (preload) instead of a seek per value.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dao/database.h"
#include "platform/dao/errors.h"

namespace store {

class Upserter {
public:
    Upserter(dao::Database& db, const char* table, std::vector<const char*> keyFields, const char* valueField)
        : db_(db), rs_(db.openTable(table, "IDX1")), table_(table), keyNames_(keyFields), valueName_(valueField) {
        update_ = std::string("UPDATE [") + table + "] SET [" + valueField + "] = ? WHERE rowid = ?";
        for (const char* k : keyFields) keys_.push_back(field(k));
        value_ = field(valueField);
    }

    // Reads the rows stored under a text first key with number keys after it (IDX1 being the key
    // fields), as the seek compares them: the later puts under that key find those rows in memory.
    // Where a seek could still see more than the rows read (another spelling of the key holding the
    // same numbers, a key the field would store rounded) the put seeks as before.
    void preload(const dao::Variant& first) {
        preloaded_.clear();
        preloadedFirst_ = dao::Variant();
        hasPreload_ = false;
        if (!first.isText() || keys_.size() < 2) return;
        std::string sql = "SELECT rowid";
        for (const char* k : keyNames_) sql += std::string(", [") + k + "]";
        sql += std::string(", [") + valueName_ + "] FROM [" + table_ + "] WHERE [" + keyNames_[0] + "] = ?";
        for (auto rs = db_.openRecordset(sql, {first}); !rs.Eof(); rs.MoveNext()) {
            std::vector<double> rest;
            bool numbers = true;
            for (std::size_t i = 1; i < keys_.size() && numbers; ++i) {
                const dao::Variant k = rs[static_cast<int>(i + 1)].value();
                numbers = k.isNumber();
                if (numbers) rest.push_back(k.toDouble());
            }
            if (!numbers) continue;
            Stored row{rs[0].value().toLong(), rs[1].value(), rs[static_cast<int>(keys_.size() + 1)].value()};
            // The first in rowid order is the one the seek stands on (equal keys tie in the index);
            // a second one under another spelling leaves that key to the seek. (Sorting by rowid
            // in the query would walk the whole table instead of the index.)
            auto [it, added] = preloaded_.emplace(std::move(rest), row);
            if (added) continue;
            const bool respelled = !sameKey(it->second.first, row.first);
            if (row.rowid < it->second.rowid) it->second = row;
            if (respelled) it->second.seek = true;
        }
        preloadedFirst_ = first;
        hasPreload_ = true;
    }

    void put(const std::vector<dao::Variant>& key, const dao::Variant& value) {
        if (hasPreload_ && key.size() == keys_.size() && sameKey(key[0], preloadedFirst_) && putPreloaded(key, value)) return;
        rs_.Seek("=", key);
        const bool found = !rs_.NoMatch();
        if (found) {
            bool sameKeys = true;
            for (std::size_t i = 0; i < keys_.size() && sameKeys; ++i) sameKeys = sameKey(rs_[keys_[i]].value(), key[i]);
            if (sameKeys) {
                const dao::Variant stored = rs_[value_].value();
                if (sameValue(stored, value)) return;
                update(value, rs_.Bookmark());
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
    struct Stored {
        std::int64_t rowid = 0;
        dao::Variant first;
        dao::Variant value;
        bool seek = false;  // left to the seek: another spelling stored, or already respelled
    };
    void update(const dao::Variant& value, std::int64_t rowid) {
        if (!updateStatement_.isPrepared()) updateStatement_ = db_.prepare(update_);
        updateStatement_.bind(1, value);
        updateStatement_.bind(2, dao::Variant(static_cast<double>(rowid)));
        updateStatement_.run();
    }
    // A put answered from the preloaded rows; false leaves it to the seek.
    bool putPreloaded(const std::vector<dao::Variant>& key, const dao::Variant& value) {
        std::vector<double> rest;
        for (std::size_t i = 1; i < key.size(); ++i) {
            // A whole number within what every number field holds exactly is stored as given.
            if (!key[i].isNumber()) return false;
            const double k = key[i].toDouble();
            if (k != std::floor(k) || std::fabs(k) > 16777216.0) return false;
            rest.push_back(k);
        }
        auto it = preloaded_.find(rest);
        if (it == preloaded_.end()) {
            rs_.AddNew();
            for (std::size_t i = 0; i < keys_.size(); ++i) rs_[keys_[i]] = key[i];
            rs_[value_] = value;
            rs_.Update();
            preloaded_.emplace(std::move(rest), Stored{rs_.LastModified(), key[0], value});
            return true;
        }
        Stored& s = it->second;
        if (s.seek || !sameKey(s.first, key[0])) {
            s.seek = true;  // the seek finds it and writes the given spelling
            return false;
        }
        if (sameValue(s.value, value)) return true;
        update(value, s.rowid);
        s.value = value;
        return true;
    }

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
    std::string table_;
    std::vector<const char*> keyNames_;
    std::string valueName_;
    std::map<std::vector<double>, Stored> preloaded_;
    dao::Variant preloadedFirst_;
    bool hasPreload_ = false;
    std::string update_;
    dao::Statement updateStatement_;
    std::vector<int> keys_;
    int value_ = 0;
};

}  // namespace store

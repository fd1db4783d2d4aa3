// All-or-nothing writes: begins a transaction, rolls it back unless commit() was reached.
#pragma once

#include "platform/dao/database.h"

namespace store {

class Transaction {
public:
    explicit Transaction(dao::Database& db) : db_(db) { db_.beginTrans(); }
    ~Transaction() {
        if (done_) return;
        try {
            db_.rollback();
        } catch (...) {
            // The write already failed; its error is the one the caller sees.
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        db_.commitTrans();
        done_ = true;
    }

private:
    dao::Database& db_;
    bool done_ = false;
};

// Several reads under one lock of the file rather than one a statement: a transaction of their own
// when none is open (ended however the reads end), nothing inside one or inside a dao::ReadScope.
class ReadBurst {
public:
    explicit ReadBurst(dao::Database& db) : db_(db), own_(!db.inTransaction() && !db.inReadScope()) {
        if (own_) db_.beginTrans();
    }
    ~ReadBurst() {
        if (!own_) return;
        try {
            db_.commitTrans();
        } catch (...) {
            // Nothing was written: the lock goes with the transaction however it ends.
        }
    }
    ReadBurst(const ReadBurst&) = delete;
    ReadBurst& operator=(const ReadBurst&) = delete;

private:
    dao::Database& db_;
    bool own_;
};

}  // namespace store

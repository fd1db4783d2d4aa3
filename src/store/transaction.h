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

}  // namespace store

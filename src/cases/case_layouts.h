// The layouts of the key-value case databases, as data for the store's one creator
// (store/creator.h): the five value tables every key-value case database holds, and the whole
// transaction case databases SO_T01-SO_T03 with their 主テーブル.
#pragma once

#include <vector>

#include "store/layouts.h"

namespace cases {

// 実数テーブル, 文字テーブル, メモテーブル, SS文字テーブル, SS実数テーブル, in this order, each with
// the primary index IDX1 over its key fields.
const std::vector<store::TableLayout>& caseValueTables();

// 主テーブル of transaction kind 1 (general, 29 fields), 2 (large factory, 28: no 種別見込地) or
// 3 (golf course, 23: no leasehold fields).
store::TableLayout transactionMainTable(int kind);
// The whole database of a transaction kind: 主テーブル, then the five value tables; protected.
store::DatabaseLayout transactionDatabase(int kind);

// 主テーブル of the published land-price kinds SO_K01-SO_K04 (one layout for the four).
store::TableLayout publishedMainTable();
// The whole database of published-price kind 1-4: 主テーブル, then the five value tables; protected.
store::DatabaseLayout publishedDatabase(int kind);

}  // namespace cases

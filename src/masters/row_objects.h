// The row objects of the prefecture, municipality and postal-code tables: one row of table
// マスタ of mst_002.MDB (ClsTKen), of a municipality file mst_003_<pp>.MDB (ClsTShi), or of
// table KEN_ALL of a postal-code database yuu_<pp>.mdb (ClsTPost). They share the table-format
// interface of core/common/table_format.h and differ only in their table name and columns.
#pragma once

#include "core/common/table_format.h"

namespace masters {

// マスタ: 行番号, コード "県コード", 内容 "県名".
class ClsTKen : public core::TableFormatRow {
public:
    ClsTKen();
};

// マスタ: 行番号, コード "市区町村コード", 内容 "市区町村名", 印刷内容 "印刷用市区町村名",
// 標準地番号, 基準地番号.
class ClsTShi : public core::TableFormatRow {
public:
    ClsTShi();
};

// KEN_ALL: F_CODE (the row key) and the fifteen fields of the published postal-code data,
// フィールド1 (local-government code) to フィールド15; フィールド3 is the seven-digit postal code,
// フィールド6 the town area in half-width kana, フィールド8 the municipality, フィールド9 the town area.
class ClsTPost : public core::TableFormatRow {
public:
    ClsTPost();
};

}  // namespace masters

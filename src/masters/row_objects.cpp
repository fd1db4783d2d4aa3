/*
 * Describes three tables to the shared table-format base class. Each constructor only passes a
 * table name and its columns, pairing the database field with a caption; all behaviour comes from
 * the base.
 */
#include "masters/row_objects.h"

namespace masters {

using core::NumberColumn;
using core::TextColumn;

ClsTKen::ClsTKen()
    : TableFormatRow("マスタ", {NumberColumn("行番号", "行番号"), NumberColumn("コード", "県コード"),
                                TextColumn("内容", "県名", 255)}) {}

ClsTShi::ClsTShi()
    : TableFormatRow("マスタ", {NumberColumn("行番号", "行番号"), NumberColumn("コード", "市区町村コード"),
                                TextColumn("内容", "市区町村名", 255), TextColumn("印刷内容", "印刷用市区町村名", 255),
                                TextColumn("標準地番号", "標準地番号", 255), TextColumn("基準地番号", "基準地番号", 255)}) {}

namespace {

// Builds the sixteen columns in table order: the key, one number, eight texts, six numbers. フィールド3
// falls among the texts, so a postal code such as 0600000 keeps its leading zero.
std::vector<core::ColumnDescriptor> postColumns() {
    std::vector<core::ColumnDescriptor> c{NumberColumn("F_CODE", "ｺｰﾄﾞ"), NumberColumn("フィールド1", "フィールド1")};
    for (int i = 2; i <= 9; ++i) {
        const std::string name = "フィールド" + std::to_string(i);
        c.push_back(TextColumn(name, name, 255));
    }
    for (int i = 10; i <= 15; ++i) {
        const std::string name = "フィールド" + std::to_string(i);
        c.push_back(NumberColumn(name, name));
    }
    return c;
}

}  // namespace

ClsTPost::ClsTPost() : TableFormatRow("KEN_ALL", postColumns()) {}

}  // namespace masters

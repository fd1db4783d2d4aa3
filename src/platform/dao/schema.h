// Table, field and index definitions (a table with its fields and indexes, as a creator describes
// it), as plain data. Type numbers are DAO's (dbText = 10, dbMemo = 12 ...), so code that tests
// `Fields("値").Type = 10` keeps its meaning.
#pragma once

#include "platform/dao/variant.h"

#include <string>
#include <vector>

namespace dao {

enum class DataType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,   // 16-bit
    Long = 4,      // 32-bit (a counter is a Long with autoIncrement)
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,     // Text(size): at most `size` characters
    Memo = 12,
};

struct FieldDef {
    std::string name;
    DataType type = DataType::Text;
    int size = 0;                 // Text: characters (0 = 255); ignored for other types
    bool allowZeroLength = true;  // Text and Memo: "" accepted (else error 3315)
    bool required = false;        // Null refused (error 3314)
    bool autoIncrement = false;   // counter: Long numbered 1, 2, ... when left Null
    Variant defaultValue;         // Empty = none

    static FieldDef text(std::string name, int size, bool allowZeroLength = true) {
        FieldDef f;
        f.name = std::move(name);
        f.type = DataType::Text;
        f.size = size;
        f.allowZeroLength = allowZeroLength;
        return f;
    }
    static FieldDef of(std::string name, DataType type) {
        FieldDef f;
        f.name = std::move(name);
        f.type = type;
        return f;
    }
    static FieldDef counter(std::string name) {
        FieldDef f = of(std::move(name), DataType::Long);
        f.autoIncrement = true;
        return f;
    }
};

struct IndexDef {
    std::string name;                 // "IDX1": per table, as in Jet
    std::vector<std::string> fields;  // in key order; a leading '-' marks a descending field
    bool primary = false;
    bool unique = false;              // primary implies unique
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

// Readable size of a field as DAO reports it (Text: characters; numbers: bytes).
int fieldSizeOf(const FieldDef& f);

}  // namespace dao

// Creators of the transaction case databases "SO_T01.MDB" (general), "SO_T02.MDB" (large factory)
// and "SO_T03.MDB" (golf course): 主テーブル with the kind's summary fields (case_layouts.h) and the
// five value tables, built completely or not at all and protected with the database password.
#pragma once

#include <string>

namespace Sou_jirei {

// The path must name a file that does not exist yet (error 3204 otherwise); a missing folder gives
// 3044. Errors reach the caller.
void CreateT01Database(const std::string& path);
void CreateT02Database(const std::string& path);
void CreateT03Database(const std::string& path);

}  // namespace Sou_jirei

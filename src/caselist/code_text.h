// Sou_jirei::GetCodeContent: a numeric code turned into its text from one master file (table
// マスタ) or code file (table コード表). Modes: 0 appraiser name (評価員), 2 master 内容, 3 code
// 内容, 4 官報公示, 5 評価書, 7 内容 of rows whose コード is not 0. Anything missing gives "".
#pragma once

#include <cstdint>
#include <string>

namespace Sou_jirei {

// `length` is the caller's field width; it is not applied.
std::string GetCodeContent(const std::string& dbPath, std::int16_t mode, std::int16_t length, const std::string& code);

}  // namespace Sou_jirei

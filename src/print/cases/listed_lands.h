// The registry's lands a print screen lists: 整理番号, 標準地番号, 宅地区分 and 借地権 of the lands whose
// 宅地区分 lies in a series' range, in 整理番号 then 標準地番号 order. The report and case-card print
// screens of every series fill their land grids from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace print {

struct ListedLand {
    double seq;
    std::string number;
    int kind, leasehold;
};

// The lands of 宅地区分 kindMin … kindMax whose 借地権 was set (a land never given one is on no report
// page either). Nothing without a registry ("先に標準地登録を行ってください。" said) or where it does not
// open. The open file's CurrentMdbPath becomes the registry.
std::optional<std::vector<ListedLand>> ReadListedLands(int kindMin, int kindMax);

}  // namespace print

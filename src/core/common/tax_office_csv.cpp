#include "core/common/tax_office_csv.h"

#include "core/common/cls_text_file.h"

namespace core {

namespace {

constexpr int kNumberField = 4;
constexpr int kLocationField = 7;

TaxOfficeLandFile readLands(ClsTextFile& file) {
    TaxOfficeLandFile out;
    // The title line first: a file without it holds no records.
    if (file.FileReadExNonObj(false) != 0) {
        out.error = "CSVファイルに見出し行がありません。";
        return out;
    }
    for (long line = 2; !file.EOFText(); ++line) {
        const int r = file.FileReadExNonObj(false);
        if (r == -2) break;
        if (r != 0) {
            out.error = "CSVファイルの" + std::to_string(line) + "行目を読み込めません。";
            out.lands.clear();
            return out;
        }
        TaxOfficeLand land{file.COLDATA(kNumberField), file.COLDATA(kLocationField)};
        if (land.number.empty()) continue;
        out.lands.push_back(std::move(land));
    }
    out.ok = true;
    return out;
}

}  // namespace

TaxOfficeLandFile ReadTaxOfficeLands(std::string cp932Bytes) {
    ClsTextFile file;
    file.ReadOpenBytes(std::move(cp932Bytes));
    return readLands(file);
}

TaxOfficeLandFile ReadTaxOfficeLandFile(const std::string& path) {
    ClsTextFile file;
    if (!file.ReadOpenText(path)) {
        TaxOfficeLandFile out;
        out.error = "CSVファイルを開けません。\r\n" + path;
        return out;
    }
    TaxOfficeLandFile out = readLands(file);
    file.CloseText();
    if (!out.ok) out.error += "\r\n" + path;
    return out;
}

}  // namespace core

// Lookups of prefecture, municipality and postal-code names in the reference databases of the
// case-master folder, and the registration of typed texts into the free-text masters.
// Lookups never show messages: a missing file or row gives an empty text.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "masters/pickers.h"

namespace dao {
class Database;
}

namespace KELMAR {

// 内容 of the prefecture master (mst_002.MDB) for a code.
std::string GetPrefectureName(double code);

// The prefecture names of many rows, each as GetPrefectureName gives it: the master is seeded and
// opened on the first name asked for and kept open, and each code is read once. Names read are
// kept for the object's life, so a listing makes one and drops it when done.
class PrefectureNames {
public:
    PrefectureNames();
    ~PrefectureNames();
    PrefectureNames(const PrefectureNames&) = delete;
    PrefectureNames& operator=(const PrefectureNames&) = delete;
    const std::string& operator()(double code);

private:
    std::unique_ptr<dao::Database> db_;
    bool opened_ = false;
    std::map<double, std::string> names_;
};
// From table マスタ of the database, the first row (in コード order) whose コード equals the
// numeric value of the code text: the named field as text; empty when the file or row is missing.
std::string GetMasterFieldByCode(const std::string& path, const std::string& code, const std::string& field);
// A field (empty = 印刷内容) of the municipality row with that code in MST_003_<pp>.MDB.
std::string GetMunicipalityField(double prefecture, double municipality, const std::string& field = {});
// 標準地番号 (kind "標準地") or 基準地番号 (kind "基準地") of a municipality; empty otherwise.
std::string GetCityLandNumberLabel(double prefecture, double municipality, const std::string& kind);

// The municipalities of a prefecture, each as its code without leading zeros followed by its name
// ("101千代田区"), in 行番号 order. A missing file shows "対象のファイルが存在しません！" and answers a
// hidden fill (nothing is made); code 0 gives nothing (the fill is hidden).
masters::PickerFill FillMunicipalityList(double prefecture);

// The postal codes of a municipality from YUU_<pp>.MDB (table KEN_ALL): first its catch-all rows,
// then the towns whose reading starts with the kana prefix (taken literally); each row is the
// postal code followed by the town name. A missing file shows "対象の郵便番号ファイルが見つかりません！"
// and answers a hidden fill; no rows also hide it.
masters::PickerFill ShowPostalCodeList(double prefecture, double municipality, const std::string& kanaPrefix);

// Adds a typed text to free-text master `number` unless it is there (the master and its folder
// are created when missing). A blank text and masters of other kinds do nothing. A text longer
// than the master takes, or any failure, shows "マスタの登録に失敗しました。" /
// "文字数を少なくして再度行って下さい。" and stores nothing. Answers whether the text is in the master.
bool RegisterMasterText(int number, const std::string& text);

// Adds a text to the master in core::openFile().CurrentMdbPath (table マスタ keyed by 内容), the file
// created as a prefecture-list master of that length when missing; an over-long text is refused
// with the registration message. Answers whether the text is in the master.
bool AddToCurrentMaster(int length, const std::string& text);

// Creates master 110 from the entries of master 107 when it does not exist yet.
void SeedMaster110();

// Every non-empty 管理名 of the database's 主テーブル, grouped and ordered (teal list).
masters::PickerFill FillManagementNameList(const std::string& path);

}  // namespace KELMAR

namespace forms {
class TextBox;
}

namespace masters {

// A postal code as people write it ("154-0017", "〒154-0017", full-width digits or hyphen): its
// seven digits, the form the postal tables and the case stores keep. Any other text comes back as
// it was typed (the box's own rules then apply).
std::string postalCodeDigits(const std::string& typed);
// A box of a seven-digit postal code takes one typed or pasted with its hyphen.
void takePostalCodeWithHyphen(forms::TextBox& box);

}  // namespace masters

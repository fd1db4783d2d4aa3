#include "exchange/pubformat/ui/rental_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/base/general.h"
#include "core/common/kelmar_land.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/coming_back.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "exchange/pubformat/ui/rental_reader.h"
#include "maps/e7_degrees.h"
#include "masters/codes/uni_code.h"
#include "masters/db_access.h"
#include "output/print_v7_master.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/forms/grid.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/text/decimal_text.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace fs = std::filesystem;

namespace exchange::pubformat {

namespace {

std::string pcfTrimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string pcfRightTrimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

bool pcfRowMarked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

// The bytes a character takes in Shift-JIS; one without a form counts two, as a full-width one.
long sjisWidthOf(const std::string& ch) {
    try {
        return static_cast<long>(text::toCp932Strict(ch).size());
    } catch (const text::EncodingError&) {
        return 2;
    }
}

// One rental case of the store: its 賃貸事例１ row by field name, 賃貸事例２ and 賃貸事例３ by
// (page, value) - each table read in one query per case.
class RentalCase {
public:
    explicit RentalCase(dao::Database& db) : db_(db) {}
    bool load(const std::string& name, double number) {
        fields_.clear();
        numbers_.clear();
        codes_.clear();
        {
            auto rs = db_.openRecordset("SELECT * FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ?", {name, number});
            if (rs.Eof()) return false;
            for (int i = 0; i < rs.fieldCount(); ++i) fields_.emplace(rs.field(i).name, rs[i].value());
        }
        readValues("SELECT 頁番号, 値番号, 値 FROM 賃貸事例２ WHERE 管理１ = ? AND 管理２ = ?", name, number, numbers_);
        readValues("SELECT 頁番号, 値番号, 値 FROM 賃貸事例３ WHERE 管理１ = ? AND 管理２ = ?", name, number, codes_);
        return true;
    }
    // A field of 賃貸事例１; an empty text for Null or a field the store lacks.
    std::string F(const char* field) const {
        const auto it = fields_.find(field);
        if (it == fields_.end() || it->second.isNull() || it->second.isEmpty()) return {};
        return it->second.toText();
    }
    // A number field of 賃貸事例１; 0 for Null or a field the store lacks.
    double N(const char* field) const {
        const auto it = fields_.find(field);
        if (it == fields_.end() || !it->second.isNumeric()) return 0;
        return it->second.toDouble();
    }
    double V2(int page, int value) const { return valueOf(numbers_, page, value); }
    double V3(int page, int value) const { return valueOf(codes_, page, value); }

private:
    using Values = std::unordered_map<std::int64_t, double>;
    static std::int64_t key(double page, double value) {
        return static_cast<std::int64_t>(std::llround(page)) * 100000 + static_cast<std::int64_t>(std::llround(value));
    }
    void readValues(const char* sql, const std::string& name, double number, Values& into) {
        auto rs = db_.openRecordset(sql, {name, number});
        for (; !rs.Eof(); rs.MoveNext()) {
            const dao::Variant v = rs[2].value();
            const double d = v.isNull() || v.isEmpty() || !v.isNumeric() ? 0 : v.toDouble();
            into.emplace(key(rs[0].value().toDouble(), rs[1].value().toDouble()), d);  // the first row of a key
        }
    }
    static double valueOf(const Values& from, int page, int value) {
        const auto it = from.find(key(page, value));
        return it == from.end() ? 0 : it->second;
    }

    dao::Database& db_;
    std::map<std::string, dao::Variant, std::less<>> fields_;
    Values numbers_, codes_;
};

// GET_UNI_CODE over a run: each text asked once per list; a text no row of the list holds goes
// out as "0" (その他) and is noted so that the run can name it.
class RentalCodes {
public:
    explicit RentalCodes(const masters::clsUniCode2011& uni) : uni_(uni) {}
    std::optional<std::string> code(int list, const std::string& text) {
        const std::string t = pcfTrimmed(text);
        if (t.empty()) return std::string();
        const auto key = std::make_pair(list, t);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            const auto c = FindWordingCode(uni_, list, t);
            it = cache_.emplace(key, c ? std::optional<std::string>(std::to_string(*c)) : std::nullopt).first;
        }
        return it->second;
    }

private:
    const masters::clsUniCode2011& uni_;
    std::map<std::pair<int, std::string>, std::optional<std::string>> cache_;
};

// One rental case into the record, in the order of the column map. A picked wording that has no
// code in its list goes out as "0"; what the import makes of it is told apart (RentalChanges).
void FillRentalCase(clsPubFmt2025& rec, const RentalCase& c, RentalCodes& codes,
                    std::map<std::pair<double, double>, std::string>& cities, const std::string& name, double number) {
    auto set = [&](const char* longName, dao::Variant value) { rec.setCOLDATA(longName, std::move(value)); };
    auto code = [&](int list, const char* field) { return codes.code(list, c.F(field)).value_or("0"); };
    set("[賃貸事例番号][賃貸事例番号1]", name);
    set("[賃貸事例番号][賃貸事例番号2]", number);
    // The case's position, as the transaction cases carry theirs: the card's 位置情報 (where the
    // map keeps it), else the extra items' 緯度 and 経度.
    {
        const bool onCard = c.V2(1, 31) != 0 || c.V2(1, 32) != 0;
        const double lat = onCard ? c.V2(1, 31) : c.N("緯度"), lon = onCard ? c.V2(1, 32) : c.N("経度");
        set("[位置情報（世界測地系）][緯度]", dao::vbVal(MduMap::DegreesToE7Text(dao::Variant(lat).toText())));
        set("[位置情報（世界測地系）][経度]", dao::vbVal(MduMap::DegreesToE7Text(dao::Variant(lon).toText())));
    }
    set("[市区町村][都道府県コード]", c.V2(1, 2));
    set("[市区町村][市区町村コード]", c.V2(1, 3));
    {
        const double p = rec.COLDATA("[市区町村][都道府県コード]").toDouble();
        const double m = rec.COLDATA("[市区町村][市区町村コード]").toDouble();
        auto it = cities.find({p, m});
        if (it == cities.end())
            it = cities.emplace(std::make_pair(p, m), PRINT_V7::GetMasterPrintText(1, static_cast<int>(p), static_cast<long>(m), "")).first;
        set("[市区町村][郡市区町村名]", it->second);
    }
    set("[郵便番号]", c.F("郵便番号"));
    set("[所在及び地番][所在地]", c.F("所在地番"));
    set("[住居表示]", c.F("住居表示"));
    set("[ビル・アパート名]", c.F("ビルアパート名"));
    set("[付近の目標物]", c.F("付近目標物"));
    set("[交通接近情報][最寄駅路線名]", c.F("最寄り駅線"));
    set("[交通接近情報][最寄駅名]", c.F("最寄り駅"));
    set("[交通接近情報][最寄駅からの方位]", code(7, "最寄り駅方位"));
    set("[交通接近情報][最寄駅道路距離]", c.V2(2, 9));
    set("[交通接近情報][最寄バス停名]", c.F("最寄りバス停"));
    set("[交通接近情報][最寄バス停からの方位]", code(7, "最寄りバス停方位"));
    set("[交通接近情報][最寄バス停道路距離]", c.V2(2, 10));
    set("[環境情報][日照景観等]", c.F("自然環境"));
    set("[環境情報][周囲の利用状況]", c.F("周辺利用状況"));
    set("[行政的情報等][土地の種別]", code(106, "土地の種別"));
    set("[行政的情報等][建物品等]", code(104, "品等"));
    set("[行政的情報等][区域区分]", code(41, "区域区分"));
    set("[行政的情報等][用途地域]", code(17, "用途地域"));
    set("[行政的情報等][指定建蔽率]", c.V2(2, 11));
    set("[行政的情報等][指定容積率]", c.V2(2, 13));
    set("[賃貸物件内容][賃貸用途コード]", code(100, "契約用途"));
    set("[賃貸物件内容][賃貸用 その他]", c.F("契約用途他"));
    set("[賃貸物件内容][階層(自)地上地下]", code(101, "階層１"));
    set("[賃貸物件内容][階層(自)階数]", c.V2(1, 8));
    set("[賃貸物件内容][階層(至)地上地下]", code(101, "階層２"));
    set("[賃貸物件内容][階層(至)階数]", c.V2(1, 9));
    set("[賃貸物件内容][契約面積]", c.V2(1, 10));
    set("[賃貸物件内容][方位]", code(7, "方位"));
    set("[賃貸物件内容][間取り]", c.F("間取り"));
    set("[賃貸物件内容][賃貸形式コード]", code(102, "契約賃貸"));
    set("[賃貸物件内容][賃貸形式その他]", c.F("契約賃貸他"));
    set("[賃貸物件内容][内装コード]", code(103, "契約内装"));
    set("[賃貸物件内容][内装その他]", c.F("契約内装他"));
    set("[賃貸物件内容][設備ＯＡフロア]", code(85, "ＯＡフロアー"));
    set("[賃貸物件内容][設備オートロック]", code(86, "オートロック"));
    set("[賃貸物件内容][設備ＥＶ]", code(94, "ＥＶ"));
    set("[賃貸物件内容][設備その他内容]", c.F("設備他"));
    set("[建物情報][建物・用途]", c.F("建物用途"));
    set("[建物情報][構造・区分]", code(42, "構造"));
    set("[建物情報][構造・その他]", c.F("その他構造"));
    set("[建物情報][階数・地上]", c.V2(2, 0));
    set("[建物情報][階数・地下]", c.V2(2, 1));
    set("[建物情報][建築時期・年号]", code(89, "建築和暦"));
    set("[建物情報][建築時期・年]", c.V2(2, 3));
    set("[建物情報][建築時期・月]", c.V2(2, 4));
    set("[建物情報][延床面積]", c.V2(2, 2));
    set("[賃貸契約内容][月額支払賃料総額]", c.V2(1, 17));
    set("[賃貸契約内容][月額支払賃料単価]", c.V2(1, 18));
    set("[賃貸契約内容][保証金等総額]", c.V2(1, 21));
    set("[賃貸契約内容][保証金等単価]", c.V2(1, 22));
    set("[賃貸契約内容][権利金等総額]", c.V2(1, 23));
    set("[賃貸契約内容][権利金等単価]", c.V2(1, 24));
    set("[賃貸契約内容][運用利回り]", c.V2(1, 15));
    set("[賃貸契約内容][償却年数]", c.V2(1, 16));
    set("[賃貸契約内容][月額実質賃料総額]", c.V2(1, 19));
    set("[賃貸契約内容][月額実質賃料単価]", c.V2(1, 20));
    set("[賃貸契約内容][共益費との関係]", code(96, "共益費との関係"));
    set("[賃貸契約内容][共益費総額]", c.V2(1, 29));
    set("[賃貸契約内容][共益費単価]", c.V2(1, 28));
    set("[賃貸契約内容][駐車場料金との関係]", code(97, "駐車場料金との関係"));
    set("[賃貸契約内容][駐車場料金単価]", c.V2(1, 30) * 12);
    set("[賃貸契約内容][契約形態]", code(93, "契約形態"));
    set("[取引の事情][事情の有無]", code(64, "事情の有無"));
    set("[取引の事情][事情の内容]", c.F("事情の内容"));
    set("[取引の事情][事情補正率]", 100 + c.V2(1, 25));
    set("[時点修正率][賃貸時点]", EraDateNumber(c.F("賃貸和暦"), c.V2(1, 11), c.V2(1, 12), c.V2(1, 13)));
    set("[時点修正率][契約期間]", c.V2(1, 14));
    set("[時点修正率][時点修正率]", c.V2(3, 4));
    set("[時点修正率][月率変動率]", c.V2(3, 3));
    set("[標準化補正][標準化補正率]", c.V2(3, 5));
    set("[補正後価格]", KELMAR::ApplyCorrectionRates(c.V2(3, 0), c.V2(3, 2), c.V2(3, 4), c.V2(3, 5)));
    const auto notes = GET_BUN(pcfRightTrimmed(c.F("特記事項")), 120);
    set("[特記事項][その他特記事項1]", notes[0]);
    set("[特記事項][その他特記事項2]", notes[1]);
    set("[特記事項][その他特記事項3]", notes[2]);
    set("[特記事項][その他特記事項4]", notes[3]);
    set("[収集者][評価員番号]", c.V3(1, 3));
    set("[収集者][評価員名]", c.F("評価員"));
    set("[調査年月日]", EraDateNumber(c.F("調査和暦"), c.V2(1, 5), c.V2(1, 6), c.V2(1, 7)));
    set("[公開区分][賃貸事例区分]", dao::vbVal(c.F("事例区分公開")));
    set("[賃料水準][賃料水準との関係]", code(92, "賃料水準"));
    set("[数値フリー項目][数値予備1]", c.V2(1, 4));
    set("[文字フリー項目][文字予備1]", c.F("事例番号"));
    set("[区分][識別コード]", "TOVALEN");
}

// What an import of the case's line gives back otherwise than the case holds.
std::vector<std::string> RentalComingBack(clsPubFmt2025& rec, const RentalCase& c, const std::string& name, double number) {
    reading::ImportPreview preview;
    dao::Database none;  // a preview stores nothing
    if (!reading::PreviewImport(rec, 1, preview, [&](clsPubFmt2025& line) { SAVE_SO_S05(none, line, name, number); })) return {};
    HeldValues held;
    held.mainField = [&](const char* field) { return c.F(field); };
    held.rentalNumber = [&](int page, int value) { return c.V2(page, value); };
    return RentalChanges(preview, held);
}

}  // namespace

std::array<std::string, 10> GET_BUN(const std::string& note, int limit) {
    std::array<std::string, 10> slots;
    std::string rest = text::toWide(pcfRightTrimmed(note));
    std::size_t slot = 0;
    while (!rest.empty() && slot < slots.size()) {
        const std::size_t cr = rest.find('\r');
        const long crByte = cr == std::string::npos ? 0 : QvGlobal::SjisByteLength(rest.substr(0, cr)) + 1;
        if (cr == std::string::npos || crByte > limit) {
            if (QvGlobal::SjisByteLength(rest) < limit) {
                slots[slot++] = rest;
                rest.clear();
                continue;
            }
            // The whole characters that fit into the limit (one at least, so that the split goes on).
            std::size_t end = 0;
            long bytes = 0;
            for (const std::string& ch : text::utf8::chars(rest)) {
                const long w = sjisWidthOf(ch);
                if (end > 0 && bytes + w > limit) break;
                bytes += w;
                end += ch.size();
            }
            slots[slot++] = rest.substr(0, end);
            rest.erase(0, end);
        } else {
            if (cr > 0) slots[slot++] = rest.substr(0, cr);
            std::size_t next = cr + 1;
            if (next < rest.size() && rest[next] == '\n') ++next;
            rest.erase(0, next);
        }
    }
    return slots;
}

ExportResult WriteRentalCases(const std::string& folder, const std::string& databaseName, ExportRun& run) {
    ExportResult result;
    reading::PrepareImportPreviews();
    forms::Grid& list = *run.list;
    if (run.progress) run.progress(0, run.markedCount);
    const std::string dbPath = masters::findFile(masters::joinPath(folder, databaseName));
    if (dbPath.empty()) return result;

    dao::Database db;
    if (!KELMAR::OpenDatabase(db, dbPath)) {
        result.failure = "事例データベース「" + databaseName + "」を開けません。";
        return result;
    }
    const std::string finalPath = masters::joinPath(folder, kRentalFileName);
    // Under a temporary's name until whole: a run killed meanwhile leaves what the next start removes.
    const std::string beside = shell::createTemporaryFile(finalPath);
    std::vector<std::string> skipped;
    bool written = false;
    {
        RentalCase rental(db);
        RentalCodes codes(*run.uni);
        std::map<std::pair<double, double>, std::string> cities;
        clsPubFmt2025 rec;
        rec.InitClass(1, 3);
        rec.ClearData();
        // lets go: the run's file under a temporary's name in the valuation folder, recorded as a work file
        if (beside.empty() || !rec.FileWriteOpenText(beside, true)) {
            if (!beside.empty()) {
                std::error_code gone;
                fs::remove(beside, gone);  // lets go: the run's file under a temporary's name in the valuation folder
            }
            KELMAR::CloseDatabase(db);
            result.failure = "テキストファイル「" + finalPath + "」を作成できません。";
            if (const std::string why = shell::createRefusal(); !why.empty()) result.failure += "\n" + why;
            return result;
        }
        int handled = 0;
        for (int i = 1; i <= list.MaxRows(); ++i) {
            if (run.stop && run.stop()) {
                result.stopped = true;
                break;
            }
            list.setActiveCell(1, i);
            if (!pcfRowMarked(list, i)) continue;
            const std::string name = list.GetText(2, i);
            const double number = dao::vbVal(list.GetText(3, i));
            const std::string no = number != 0 ? text::FixedDecimals(number, 0) : std::string();
            if (run.status) run.status("ただいま、賃貸事例" + name + "－" + no + "作成中・・");
            if (rental.load(name, number)) {
                FillRentalCase(rec, rental, codes, cities, name, number);
                for (const auto& u : RentalComingBack(rec, rental, name, number)) result.changes.push_back(name + "－" + no + "：" + u);
                if (rec.FileWrite_JireiH23(true) == 0) {
                    ++result.lines;
                    result.rows.push_back(i);
                } else {
                    skipped.push_back(name + "－" + no + "：" + rec.lastWriteProblem());
                }
            } else {
                result.missing.push_back(name + "－" + text::FixedDecimals(number, 0));
            }
            ++handled;
            if (run.progress) run.progress(handled, run.markedCount);
        }
        written = rec.FileCloseText();
    }
    KELMAR::CloseDatabase(db);

    std::error_code ec;
    // A stop leaves the file of an earlier run as it was: the cases written so far never take its place.
    result.keptEarlier = result.stopped && shell::isFile(finalPath);
    if (result.keptEarlier) {
        // Nothing takes its place.
    } else if (MayDeliver(written, skipped, run, result)) {
        // lets go: the run's file takes its work name in the valuation folder, recorded as a work file and delivered by copy
        fs::rename(beside, finalPath, ec);
        if (ec) result.failure = "テキストファイル「" + finalPath + "」を置けませんでした。";
        else KELMAR::RecordWorkFile(finalPath);
    }
    fs::remove(beside, ec);  // lets go: the run's file under a temporary's name in the valuation folder
    if (list.MaxRows() >= 1) list.setActiveCell(1, 1);
    return result;
}

}  // namespace exchange::pubformat

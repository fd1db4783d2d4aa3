/*
 * Rounds differentials by digit position and mode, and answers small lookups for the factor grids.
 * RoundHasu strips the sign, may work out the digit position itself, passes the magnitude to
 * hasuMagnitude and restores the sign. The name and path lookups run on fixed lists. SetHijunName
 * reads databases through hijunTextValue and leaves its result in the shared core::openFile(), a
 * later source overriding an earlier one.
 */
#include "tables/hjn_rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/forms/grid.h"
#include "store/registry.h"

namespace T_sisan {

namespace {

// T(x): the number cut to its 15-significant-digit decimal form, as writing it out and reading it
// back does.
double fifteenDigits(double x) {
    char buf[40];
    // Hides binary noise before a cut: 1.005 * 100 comes out as 100.49999999999999, which prints
    // as 100.5 and so rounds up at the half.
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return std::strtod(buf, nullptr);
}

// Expects a value of zero or more. Positive digits divide by p, cut and multiply back; negative
// digits do the reverse. In mode 0, 1234 at digits 2 gives 12 * 100 = 1200, and 1.239 at digits -2
// gives 123 / 100 = 1.23.
double hasuMagnitude(double a, int digits, int mode) {
    const double p = std::pow(10.0, std::abs(digits));
    switch (mode) {
    case 0:
        if (digits == 0) return std::trunc(a);
        if (digits > 0) return std::trunc(fifteenDigits(a / p)) * p;
        return std::trunc(a * p) / p;
    case 1:
        // Adding 0.9 lifts only a remainder of about a tenth of the unit or more: 12.3 becomes 13,
        // 12.05 stays 12.
        if (digits == 0) return std::trunc(a + 0.9);
        if (digits > 0) return std::trunc(fifteenDigits(a / p) + 0.9) * p;
        return std::trunc(a * p + 0.9) / p;
    case 2:
        if (digits == 0) return std::trunc(a + 0.5);
        if (digits > 0) return std::trunc(fifteenDigits(a / p) + 0.5) * p;
        return std::trunc(fifteenDigits(a * p) + 0.5) / p;
    case 3: {
        if (digits == 0) {
            // Rounds to a whole number first, then moves its last digit: 123 gives 120, 124 to 126
            // give 125, and 127 gives 130.
            const double b = std::nearbyint(a);  // ties to even
            const double d = std::fmod(b, 10.0);
            if (d <= 3) return b - d;
            if (d <= 6) return b - d + 5;
            return b - d + 10;
        }
        if (digits > 0) {
            // d is the digit at position p and q the unit above it. For 1240 at digits 1, d is 4
            // and q is 100, so 12.4 is cut to 12 and 12.5 * 100 gives 1250.
            const double d = std::fmod(std::trunc(a / p), 10.0);
            const double q = p * 10;
            if (d <= 3) return std::trunc(fifteenDigits(a / q)) * q;
            if (d <= 6) return (std::trunc(a / q) + 0.5) * q;
            return std::trunc(a / q + 0.9) * q;
        }
        // Works from the first decimal in steps of 0.5: 4.36 gives 4, 4.46 gives 4.5 and 4.76
        // gives 5.
        const double d = std::fmod(std::trunc(a * 10), 10.0);
        if (d <= 3) return std::trunc(a);
        if (d <= 6) return std::trunc(a) + 0.5;
        return std::trunc(a + 0.9);
    }
    default: return 0;
    }
}

}  // namespace

double RoundHasu(double value, int& digits, std::optional<int> mode, std::optional<int> significantDigits) {
    const double a = std::fabs(value);
    if (significantDigits) {
        // Returns before digits is touched, so the caller's value stays.
        if (a < 100) return value;
        // n becomes the count of integer digits: 12345 has 5, so 3 significant digits set digits
        // to 2, and mode 2 then returns 12300.
        int n = 1;
        while (a >= std::pow(10.0, n)) ++n;
        digits = n - *significantDigits;
    }
    const double r = hasuMagnitude(a, digits, mode.value_or(2));
    return value < 0 ? -r : r;
}

double RoundHasuAt(double value, int digits, int mode) { return RoundHasu(value, digits, mode); }

std::string GetJoukenOfRow(const forms::Grid& grid, int row) {
    static const std::pair<const char*, const char*> kHeadings[] = {
        {"街路", "街路条件"}, {"交通接近", "交通条件"}, {"環境", "環境条件"}, {"行政", "行政条件"}, {"その他", "その他条件"}};
    // Walks upward, so the nearest heading wins; other texts are passed over, and reaching row 2
    // gives the empty text.
    for (int r = row; r > 2; --r) {
        const std::string text = grid.GetText(1, r);
        for (const auto& [heading, name] : kHeadings)
            if (text == heading) return name;
    }
    return {};
}

int GetJoukenNo(const std::string& name) {
    for (int i = 1; i <= 6; ++i)
        if (name == ConditionName(i)) return i;
    return 0;
}

std::string ZoneName(int number) {
    static const char* const kZones[] = {"住宅地", "商業地", "工業地", "大規模工場用地", "宅地見込地", "ゴルフ場"};
    return number >= 1 && number <= 6 ? kZones[number - 1] : "";
}

std::string ConditionName(int number) {
    static const char* const kConditions[] = {"街路条件", "交通条件", "環境条件", "行政条件", "画地条件", "その他条件"};
    return number >= 1 && number <= 6 ? kConditions[number - 1] : "";
}

std::string GetItemMasterPath(const std::string& item) {
    const auto& f = core::folders();
    if (item == "道路の種別") return QvGlobal::AddPathSeparator(f.UnifiedCodeFolder) + "CODE_010.MDB";
    struct Master {
        const char* file;
        std::initializer_list<const char*> items;
    };
    // The lists' backing arrays live as long as this static array because it is built by plain
    // braces; a constructor in Master taking the lists would leave them dangling.
    static const Master kMasters[] = {
        {"004", {"舗装の有無", "上水道", "下水道", "都市ガス", "危険・嫌悪施設への影響"}},
        {"007", {"道路の系統・連続性"}},
        {"010", {"最寄り駅の性格"}},
        {"012", {"公共施設・駐車場等"}},
        {"014", {"公害・嫌悪施設への影響"}},
        {"015", {"自然的状態"}},
        {"017", {"日照・通風・眺望等"}},
        {"018", {"土地区画整理事業市街地再開発等", "区画整理事業等"}},
        {"020", {"区域"}},
        {"021", {"用途地域"}},
        {"022", {"防火規制"}},
        {"024", {"行政その他"}},
        {"029", {"繁華性の程度（顧客の通行量）", "繁華性の程度（店舗の連たん性）"}},
        {"030", {"営業の種別", "形状"}},
        {"033", {"接面関係"}},
        {"034", {"画地その他"}},
        {"036", {"動力資源"}},
        {"037", {"工業用水"}},
        {"038", {"工場排水"}},
        {"039", {"公害発生の危険性"}},
        {"040", {"運搬施設整備の状況（鉄道）", "輸送施設（鉄道）"}},
        {"041", {"運搬施設整備の状況（港湾）", "輸送施設（港湾）"}},
        {"042", {"運搬施設整備の状況（道路）", "輸送施設（道路）"}},
        {"043", {"地勢・地盤", "地質・地盤等", "高低差"}},
        {"045", {"行政上の規制・助成"}},
        {"061", {"地勢"}},
        {"062", {"地盤"}},
        {"079", {"公共岸壁"}},
    };
    for (const Master& m : kMasters)
        for (const char* name : m.items)
            if (item == name) return QvGlobal::AddPathSeparator(f.MasterFolder) + "mst_" + m.file + ".MDB";
    return {};
}

namespace {

// 値 of 文字テーブル at the key when it is not empty; nothing for a missing file or entry.
std::optional<std::string> hijunTextValue(const std::string& path, std::initializer_list<dao::Variant> key) {
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return std::nullopt;
    std::optional<std::string> out;
    try {
        // rs lives inside the try block, so it is gone before the database is closed on either
        // path.
        auto rs = db.openTable("文字テーブル", "IDX1");
        rs.Seek("=", key);
        if (!rs.NoMatch()) {
            const std::string v = KELMAR::NullToText(rs["値"]).toText();
            if (!v.empty()) out = v;
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return out;
}

}  // namespace

void SetHijunName(const std::string& land) {
    auto& o = core::openFile();
    // Cleared first, so an early return below leaves the empty text rather than the previous name.
    o.CurrentHijunName.clear();
    if (QvGlobal::TextEqualsIgnoreCase(QvGlobal::AddPathSeparator(o.CurrentFileFolder),
                                       QvGlobal::AddPathSeparator(o.BaseDataFolder))) {
        o.CurrentHijunName = "標準";
        return;
    }
    const std::string settings = QvGlobal::AddPathSeparator(o.CurrentFileFolder) + "SO_SET01.MDB";
    if (!QvGlobal::FileExists(settings)) return;
    if (auto v = hijunTextValue(settings, {1, 100})) o.CurrentHijunName = *v;
    if (land.empty()) return;
    const int kind = SOU_SOUZO::GetSeriesLandKind(land);
    const char* page = kind == 4 ? "SO_17.MDB" : (kind == 5 || kind == 6) ? "SO_34.MDB" : "SO_03.MDB";
    char number[16];
    std::snprintf(number, sizeof number, "%04d", o.CurrentFileNumber);
    const std::string path =
        QvGlobal::AddPathSeparator(QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + number) + page;
    // Replaces the file's setting only when the land has a non-empty entry.
    if (auto v = hijunTextValue(path, {land, 2, 0})) o.CurrentHijunName = *v;
}

}  // namespace T_sisan

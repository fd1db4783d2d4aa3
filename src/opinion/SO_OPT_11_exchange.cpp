// The worksheet's own exchange with the tax office's expert-opinion CSV (CSV読込, CSV作成) and the
// location data of its rows (prefecture and city in bulk, geocoding, clearing positions).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/opinion_csv_record.h"
#include "maps/address.h"
#include "maps/geocode.h"
#include "maps/map_windows.h"
#include "opinion/KAN_KENCNV.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/worksheet_columns.h"
#include "platform/forms/message_box.h"
#include "platform/shell/safe_file.h"
#include "store/store_helpers.h"
#include "platform/shell/read_file.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"

namespace {

namespace fs = std::filesystem;

const char kCsvFilter[] = "CSVﾌｧｲﾙ(*.CSV)|*.CSV|すべてのﾌｧｲﾙ(*.*)|*.*";

// The principal's fields and the worksheet columns they meet; numbers are read and written as
// numbers, the rest as text.
struct FieldColumn {
    const char* field;
    int column;
    bool number;
};
constexpr FieldColumn kPrincipal[] = {
    {"F_SHUYO_HYOJUNTI_BANGO", 2, false},  {"F_SHUYO_SHOZAI", 4, false},        {"F_SHUYO_ZENNEN_IKEN_KAKAKU", 6, true},
    {"F_IKEN_KAKAKU", 7, true},            {"F_KAMIKI_CHIKA_HENDO", 9, true},   {"F_SHIMOKI_CHIKA_HENDO", 10, true},
    {"F_NENKAN_CHIKA_HENDO", 11, true},    {"F_YOSO_BAIBAI_KAKAKU", 12, true},  {"F_SHAKUCHI_WARIAI", 14, true},
    {"F_SHUYO_HYOUJUNCHI_KUBUN", 18, false}, {"F_KOUKI_BANGO", 19, false},      {"F_SHUYO_KOUJI_KAKAKU", 22, true},
    {"F_HIJUN_HYOJUNTI_BANGO", 27, false}};
constexpr FieldColumn kBranch[] = {{"F_EDA_HYOJUNTI_BANGO", 2, false},
                                   {"F_EDA_SHOZAI", 4, false},
                                   {"F_EDA_ZENNEN_KAKUSA", 15, true},
                                   {"F_EDA_KAKUSA", 16, true}};

std::string branchField(const char* field, int i) { return field + std::to_string(i); }

// The records of a tax-office file as values only, in the layout's column order, with the
// layout's names to find them by.
struct CsvFile {
    clsTFmtOPT_11 layout;
    std::unordered_map<std::string, std::size_t> column;
    std::vector<std::vector<dao::Variant>> rows;
    CsvFile() {
        for (long i = 1; i <= layout.ItemCount(); ++i) column.emplace(layout.ColName(i), static_cast<std::size_t>(i - 1));
    }
    dao::Variant& at(std::vector<dao::Variant>& row, const std::string& name) const { return row[column.at(name)]; }
    const dao::Variant& at(const std::vector<dao::Variant>& row, const std::string& name) const {
        return row[column.at(name)];
    }
    std::string text(const std::vector<dao::Variant>& row, const std::string& name) const {
        const dao::Variant& v = at(row, name);
        return v.isNull() ? std::string() : v.toText();
    }
    double number(const std::vector<dao::Variant>& row, const std::string& name) const {
        const dao::Variant& v = at(row, name);
        return v.isNull() ? 0 : QvGlobal::LeadingNumber(v.toText());
    }
};

// Every record of a tax-office file, read before anything is changed: a file that is not CP932
// text or that holds a broken or short line gives none, with the reason.
bool readAllRecords(const std::string& path, CsvFile& out, std::string& error) {
    clsTFmtOPT_11& in = out.layout;
    if (!in.ReadOpenText(path)) {
        error = in.LastError();
        return false;
    }
    if (in.FileReadEx(false) != 0) {
        error = "見出し行を読めません。";
        return false;
    }
    const long n = in.ItemCount();
    while (!in.EOFText()) {
        const int rc = in.FileReadEx(false);
        if (rc == -2) break;
        const long line = in.LastLineNumber();
        if (rc != 0) {
            error = std::to_string(line) + "行目を読めません。";
            in.CloseText();
            return false;
        }
        // A blank line (the end of a file written with an empty last line) carries nothing.
        if (in.LastFieldCount() == 1 && in.COLDATA(1L).toText().empty()) continue;
        if (in.LastFieldCount() < n) {
            error = std::to_string(line) + "行目の項目が足りません（" + std::to_string(in.LastFieldCount()) + "／" +
                    std::to_string(n) + "）。";
            in.CloseText();
            return false;
        }
        std::vector<dao::Variant> row;
        row.reserve(static_cast<std::size_t>(n));
        for (long i = 1; i <= n; ++i) row.push_back(in.COLDATA(i));
        out.rows.push_back(std::move(row));
    }
    in.CloseText();
    return true;
}

bool readBytes(const std::string& path, std::string& bytes) {
    return shell::readWholeFile(path, bytes);
}

// The backup of the tax office's file: its own folder and name with the extension ".bak".
std::string backupPath(const std::string& chosen) {
    fs::path p(chosen);
    p.replace_extension(".bak");
    return p.string();
}

}  // namespace

// Rows by land number while many records are placed: the first row of each number, and the last
// data row, kept as rows are added.
struct SO_OPT_11RowsByNumber {
    std::unordered_map<std::string, long> first;
    long last = 0;
};

void SO_OPT_11::CSV_Read() {
    if (!SkipSaveOnUnload && !DATA_PUT()) return;
    const std::string path = SOU_SOUZO::ShowOpenFileDialog("CSVファイルを指定して下さい。", "", kCsvFilter, "");
    if (!path.empty() && QvGlobal::FileExists(path)) {
        CsvFile file;
        std::string error;
        if (!readAllRecords(path, file, error)) {
            forms::MsgBox("CSVファイルを読み込めません。\n" + error + "\n\nワークシートは変更していません。",
                          forms::vbOKOnly | forms::vbExclamation);
            return;
        }
        SO_OPT_11RowsByNumber rows;
        rows.last = lastDataRow();
        const int maxRows = vaSpread1.MaxRows();
        for (int r = 1; r <= maxRows; ++r) {
            const std::string n = text(2, r);
            if (!n.empty()) rows.first.emplace(n, r);
        }
        // GetHyojuntiRow with the new-row flag, over the index.
        auto rowOf = [&](const std::string& number) {
            auto it = rows.first.find(number);
            long r = it != rows.first.end() ? it->second : rows.last + 1;
            if (r >= vaSpread1.MaxRows()) AddMaxrow();
            if (it == rows.first.end()) rows.first.emplace(number, r);
            if (r > rows.last) rows.last = r;
            return static_cast<int>(r);
        };
        vaSpread1.setReDraw(false);
        for (const auto& rec : file.rows) {
            const std::string key = file.text(rec, "F_SHUYO_HYOJUNTI_BANGO");
            if (key.empty()) continue;
            const int r = rowOf(key);
            putText(3, r, "");
            for (const auto& f : kPrincipal) {
                if (f.number) put(f.column, r, file.number(rec, f.field));
                else putText(f.column, r, file.text(rec, f.field));
            }
            for (int i = 1; i <= 7; ++i) {
                const std::string branch = file.text(rec, branchField("F_EDA_HYOJUNTI_BANGO", i));
                if (branch.empty()) continue;
                const int b = rowOf(branch);
                putText(3, b, "1");
                for (const auto& f : kBranch) {
                    const std::string name = branchField(f.field, i);
                    if (f.number) put(f.column, b, file.number(rec, name));
                    else putText(f.column, b, file.text(rec, name));
                }
            }
        }
        vaSpread1.setReDraw(true);
    }
    ReCALC();
}

void SO_OPT_11::CSV_Write() {
    const std::string chosen = SOU_SOUZO::ShowOpenFileDialog("元となるCSVファイルを指定して下さい。", "", kCsvFilter, "");
    if (chosen.empty() || !QvGlobal::FileExists(chosen)) return;
    std::string work =
        QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + mdlFileOperaiotn::GetFileNamePart(chosen);
    // The new file is written in the valuation folder; when the chosen file lives there itself, the
    // new one takes another name, so the chosen file is read whole before anything replaces it.
    if (fs::weakly_canonical(work) == fs::weakly_canonical(chosen)) work += ".new";

    CsvFile file;
    std::string error;
    if (!readAllRecords(chosen, file, error)) {
        forms::MsgBox("CSVファイルを読み込めません。\n" + error + "\n\nCSVファイルは作成していません。",
                      forms::vbOKOnly | forms::vbExclamation);
        return;
    }
    std::unordered_map<std::string, int> rowByNumber;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) rowByNumber.emplace(text(2, r), r);
    auto rowOf = [&](const std::string& number) {
        auto it = rowByNumber.find(number);
        return it == rowByNumber.end() ? 0 : it->second;
    };

    clsTFmtOPT_11 out;
    // lets go: the new text written in the valuation folder (under a name of its own when the chosen file lies there) before it replaces the chosen file with its backup as one set
    if (!out.WriteOpenText(work, true)) {
        forms::MsgBox(out.LastError(), forms::vbOKOnly | forms::vbCritical);
        return;
    }
    bool ok = out.FileWriteTitle();
    long written = 0;
    for (auto& rec : file.rows) {
        if (!ok) break;
        const std::string key = file.text(rec, "F_SHUYO_HYOJUNTI_BANGO");
        const int r = key.empty() ? 0 : rowOf(key);
        if (r == 0) continue;
        for (const auto& f : kPrincipal) {
            if (f.number) file.at(rec, f.field) = dao::Variant(c(f.column, r));
            else file.at(rec, f.field) = dao::Variant(text(f.column, r));
        }
        for (int i = 1; i <= 7; ++i) {
            const std::string branch = file.text(rec, branchField("F_EDA_HYOJUNTI_BANGO", i));
            const int b = branch.empty() ? 0 : rowOf(branch);
            if (b == 0) continue;
            for (const auto& f : kBranch) {
                const std::string name = branchField(f.field, i);
                if (f.number) file.at(rec, name) = dao::Variant(c(f.column, b));
                else file.at(rec, name) = dao::Variant(text(f.column, b));
            }
        }
        out.Clear();
        for (long i = 1; i <= out.ItemCount(); ++i) out.COLDATA(i, rec[static_cast<std::size_t>(i - 1)]);
        ok = out.FileWrite();
        if (ok) ++written;
    }
    if (!ok) {
        // The unfinished working copy is dropped with the record; nothing was renamed or copied.
        const std::string why = out.LastError();
        forms::MsgBox("CSVファイルを作成できません。\n" + why + "\n\n元のCSVファイルはそのままです。",
                      forms::vbOKOnly | forms::vbExclamation);
        return;
    }
    if (!out.CloseText()) {
        forms::MsgBox("ファイルのコピーに失敗しました。\n" + out.LastError(), forms::vbOKOnly | forms::vbCritical);
        return;
    }
    if (written == 0) return;
    // The tax office's file and its backup are replaced as one set: the backup takes the file as it
    // was, the file the new text, both whole and read back, or both stay as they were.
    const std::string backup = backupPath(chosen);
    const fs::path at(shell::resolveCase(chosen));
    shell::Replacement set(at.parent_path().string());
    bool copied = set.copy(at.string(), fs::path(backup).filename().string()) && set.copy(work, at.filename().string()) && set.commit();
    if (!copied) {
        forms::MsgBox("ファイルのコピーに失敗しました。", forms::vbOKOnly | forms::vbCritical);
        return;
    }
    forms::MsgBox("CSVファイルを作成しました!\r\n古いCSVは、" + backup + "として保存しています。",
                  forms::vbOKOnly | forms::vbInformation);
}

// --- location data ---

void SO_OPT_11::KenShiku_BatchSet() {
    KAN_KENCNV dialog;
    dialog.Load();
    const int result = dialog.Disp();
    if (result == -1) {
        const long pref = static_cast<long>(dialog.ImNumber1[0].value());
        const std::string prefName = KELMAR::TrimBlanks(dialog.ImText1[0].text());
        const double city = dialog.ImNumber1[1].value();
        const std::string cityName = KELMAR::TrimBlanks(dialog.ImText1[1].text());
        if (pref != 0 && !prefName.empty()) {
            for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
                if (text(1, r) != "1") continue;
                put(71, r, static_cast<double>(pref));
                putText(72, r, prefName);
                put(73, r, city);
                putText(74, r, cityName);
            }
            if (dialog.isLoaded()) dialog.Unload();
            forms::MsgBox("設定終了しました。", forms::vbOKOnly | forms::vbInformation);
            return;
        }
    }
    if (dialog.isLoaded()) dialog.Unload();
}

void SO_OPT_11::LatLon_Get() {
    const int rows = vaSpread1.MaxRows();
    showProgress("ただいま緯度経度を取得しています...", rows);
    std::string failure;
    {
        RunGuard guard(*this, {&cmdBreak});
        MduMap::Geocoder geocoder;
        geocoder.stopRequested = [this] { return CancelRequested; };
        for (int r = 1; r <= rows; ++r) {
            if (CheckCancel()) break;
            CSMeter1.setValue(r);
            if (text(1, r) != "1") continue;
            const std::string pref = trimmed(72, r), city = trimmed(74, r);
            const std::string number = trimmed(2, r), location = trimmed(4, r);
            if (pref.empty() || city.empty() || location.empty()) continue;
            const std::string address = MduMap::BuildGeocodeAddress(pref, city, "", location);
            lblMsg[1].setCaption(number);
            const MduMap::GeocodeResult got = geocoder.lookup(address);
            if (got.outcome == MduMap::GeocodeOutcome::Stopped) {
                --r;  // asked again at the top; a "No" there looks the row up once more
                continue;
            }
            if (got.outcome == MduMap::GeocodeOutcome::Failed) {
                failure = got.error.empty() ? got.status : got.error;
                break;
            }
            // An address the service does not know (or a point outside Japan, given as 0) keeps
            // the position the row has.
            if (got.outcome != MduMap::GeocodeOutcome::Found || got.latitude.empty() || got.longitude.empty() ||
                QvGlobal::LeadingNumber(got.latitude) == 0 || QvGlobal::LeadingNumber(got.longitude) == 0)
                continue;
            putText(69, r, got.latitude);
            putText(70, r, got.longitude);
        }
    }
    hideProgress();
    if (!failure.empty())
        forms::MsgBox("緯度経度を取得できませんでした。\n" + failure + "\n\nそれまでに取得した行はそのままです。",
                      forms::vbOKOnly | forms::vbExclamation);
    else
        forms::MsgBox(CancelRequested ? "処理を中止しました。" : "終了しました。", forms::vbOKOnly | forms::vbInformation);
}

void SO_OPT_11::LatLon_Clear() {
    if (forms::MsgBox("選択している行に、緯度経度をクリアしても良いですか？",
                      forms::vbYesNo | forms::vbDefaultButton2 | forms::vbQuestion) != forms::vbYes)
        return;
    vaSpread1.setEditMode(false);
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (text(1, r) != "1") continue;
        putText(69, r, "");
        putText(70, r, "");
    }
}

void SO_OPT_11::ShowLandsOnMap() {
    const int a = forms::MsgBox(
        "対象地の地図を表示します。\r\n(県名、市区町村、所在地が未入力の対象地は表示されません。)\r\n\r\n\r\n※ツール案内\r\n"
        "　[県市区町村一括設定]\r\n　　県名と市区町村の設定が出来ます。\r\n\r\n　[緯度経度ｸﾘｱ]\r\n"
        "　　緯度経度の値をクリアします。\r\n\r\n　[緯度経度取得]\r\n　　緯度経度の再取得が出来ます。\r\n\r\n\r\n",
        forms::vbOKCancel | forms::vbExclamation);
    if (a != forms::vbOK) return;
    KELMAR::ShowMapWindow(*this, 0, nullptr, true);
}

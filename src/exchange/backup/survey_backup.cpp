#include "exchange/backup/survey_backup.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/kelmar_land.h"
#include "cases/flat_cards.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/base/window_pos.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/db/save_failure.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/backup/backup_internal.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/text/whole_number.h"
#include "sheets/sheet_page.h"
#include "sheets/survey/survey_tables.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/transaction.h"
#include "tables/hjn_text.h"
#include "platform/shell/replacement.h"

namespace backup {

namespace {

const char* const kSurveyTag = "SO2023_1";
const std::string kNewLine = "\r\n";

std::vector<int> span(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}


std::string baseName(int landClass) { return "SO_H" + std::to_string(landClass); }
std::string sheetForm(int landClass) { return "SO_H" + std::to_string(landClass); }

// The registry's numbers and texts a tag carries.
int registryNumbers(const std::string& tag) { return tag >= "H26" ? 13 : 11; }
int registryTexts(const std::string& tag) { return tag >= "H26" ? 10 : 9; }

// The land kinds a class's list holds (the golf class: 5 and 6).
bool kindOfClass(int landClass, double kind) {
    return landClass == 5 ? kind == 5 || kind == 6 : kind == landClass;
}

std::string kindWord(double kind) {
    static const char* words[] = {"住宅地", "商業地", "工業地", "大工場", "見込地", "ゴルフ"};
    return kind >= 1 && kind <= 6 && kind == std::floor(kind) ? words[static_cast<int>(kind) - 1] : "";
}

bool numberItem(const std::string& s, double& out) {
    if (s.empty()) {
        out = 0;
        return true;
    }
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// As "%.15g" writes it.
std::string numberText(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

bool memoOf(int landClass, int index) {
    for (int i : survey::surveySpec(landClass).memoTexts)
        if (i == index) return true;
    return false;
}


// Values of the value tables of one database, by (標準地番号, 頁番号, 値番号).
using ValueKey = std::tuple<std::string, double, double>;
std::map<ValueKey, dao::Variant> valuesOf(dao::Database& db, const std::string& table, const std::set<std::string>& lands,
                                          const std::string& where = {}) {
    std::map<ValueKey, dao::Variant> out;
    if (!db.hasTable(table)) return out;
    auto rs = db.openRecordset("SELECT 標準地番号, 頁番号, 値番号, 値 FROM " + table + (where.empty() ? "" : " WHERE " + where));
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string n = detail::trimRight(rs[0].value().toText());
        if (!lands.count(n)) continue;
        out.emplace(ValueKey{n, rs[1].value().toDouble(), rs[2].value().toDouble()}, rs[3].value());
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout

const std::vector<SurveySegment>& surveySheetLayout(int landClass) {
    static const std::vector<SurveySegment> layouts[5] = {
        {{'K', {0}}, {'N', span(2, 19)}, {'N', {20, 21}, "H26"}, {'C', span(0, 5)}, {'T', span(4, 45)},
         {'N', {24, 25}, "H30"}, {'T', {47}, kSurveyTag}},
        {{'K', {0}}, {'N', span(2, 19)}, {'N', {20, 21}, "H26"}, {'C', span(0, 5)}, {'T', span(4, 45)},
         {'N', {24}, "H30"}, {'T', {47}, kSurveyTag}},
        {{'K', {0}}, {'N', span(2, 22)}, {'N', {23, 24}, "H26"}, {'C', span(0, 9)}, {'T', span(4, 53)},
         {'N', {27, 28}, "H30"}, {'T', {55}, kSurveyTag}},
        {{'K', {0}}, {'N', span(2, 21)}, {'C', span(0, 6)}, {'T', span(4, 47)}, {'N', {22, 23}, "H28"},
         {'N', {26}, "H30"}, {'T', {49}, kSurveyTag}},
        {{'K', {0}}, {'N', span(2, 19)}, {'C', span(0, 8)}, {'S', {0, 1}}, {'T', span(4, 52)},
         {'N', {20, 21}, "H28"}, {'T', {54}, kSurveyTag}},
    };
    return layouts[landClass >= 1 && landClass <= 5 ? landClass - 1 : 0];
}

int surveySheetItems(int landClass, const std::string& tag) {
    int n = 0;
    for (const SurveySegment& s : surveySheetLayout(landClass))
        if (tag >= s.since) n += static_cast<int>(s.indexes.size());
    return n;
}

bool surveyTagged(const std::string& firstItem) { return firstItem >= "H25"; }

std::optional<int> surveyListIndex(const std::string& item, int listCount) {
    return text::wholeNumber<int>(std::atof(item.c_str()), 0, listCount - 1);
}

SurveyRecord readSurveyRecord(int landClass, T_sisan::TextRecordReader& in, const std::string& tag) {
    SurveyRecord r;
    auto text = [&] { return in.field().text; };
    auto number = [&] {
        const T_sisan::TextField f = in.field();
        double v = 0;
        if (f.quoted || !numberItem(f.text, v))
            throw T_sisan::TextRecordError("数値の項目に数値以外のデータがあります（" + f.text + "）。");
        return v;
    };
    r.registry.sequence = number();
    r.registry.number = detail::trimRight(text());
    r.registry.kind = number();
    r.registry.leasehold = number();
    r.registry.conflict = number();
    for (int i = 0; i < registryNumbers(tag); ++i) r.registry.numbers.push_back(number());
    for (int i = 0; i < registryTexts(tag); ++i) r.registry.texts.push_back(text());
    for (const SurveySegment& s : surveySheetLayout(landClass)) {
        if (!(tag >= s.since)) continue;
        for (std::size_t i = 0; i < s.indexes.size(); ++i) {
            if (s.array == 'N' || s.array == 'C' || s.array == 'S') r.sheet.push_back(numberText(number()));
            else r.sheet.push_back(text());
        }
    }
    // The item that closes every record (empty in files written now).
    in.field();
    return r;
}

// ---------------------------------------------------------------------------------------------
// SO_H_TXTCOPY

SO_H_TXTCOPY::SO_H_TXTCOPY() : Form("SO_H_TXTCOPY", "ファイル複写") {
    setDialog(true);
    setSize(7800, 4400);
    Label1.setCaption("標準宅地調書　ファイル複写");
    Label1.setFont("", 11, true);
    ImText1.add(0);
    Command1.add(0).setCaption("参照(&R)...");
    cmdExp.setCaption("...");
    cmdExp.setToolTip("フォルダ／ドライブの内容を表示します");
    Check2.add(0).setCaption("分割する");
    ImNumber1.add(2);
    // The archive is always delivered whole.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Check2[0], &ImNumber1[2]}) {
        c->setVisible(false);
        c->setEnabled(false);
    }
    Frame1.setCaption("ファイル形式");
    SSOption1.add(2).setParent(&Frame1);
    SSOption1[2].setValue(true);
    CSCmdBtn1.add(0).setCaption("開始(&G)");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    row({&Label1, forms::stretch()});
    row({forms::caption("複写先：", 900), forms::grow(ImText1[0]), &Command1[0], &cmdExp});
    row({&SSOption1[2], forms::stretch()}, &Frame1);
    row({&Frame1});
    row({forms::caption("ファイル名：", 900), &lblTxtName, forms::stretch()});
    row({forms::grow(Text1)});
    row({forms::grow(CSMeter1)});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});
    Command1.onClick([this](int) {
        const std::string cur = KELMAR::TrimBlanks(ImText1[0].text());
        const std::string chosen = !cur.empty() && QvGlobal::FolderExists(cur) ? QvGlobal::BrowseFolderFrom(this, "", cur, 1)
                                                                               : QvGlobal::ChooseFolder(this);
        if (!chosen.empty()) ImText1[0].setText(chosen);
    });
    cmdExp.onClick = [this] { mdlFileOperaiotn::ExploreFolder(this, ImText1[0].text()); };
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) COPY_START();
        else Unload();
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
        core::session().BatchRunning = 1;
        // Opened by the land list of a survey sheet: the class of that sheet.
        const int kind = core::openFile().ListLandKind;
        class_ = kind >= 1 && kind <= 5 ? kind : 1;
        std::string dest = KELMAR::ReadKelmarIni("Path", "BackupRestore");
        if (dest.empty()) dest = KELMAR::LoadLastDrive();
        ImText1[0].setText(QvGlobal::AddPathSeparator(dest));
        SSOption1[2].setCaption(kSurveyTag);
        lblTxtName.setCaption(baseName(class_) + ".zip");
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this);
        core::session().BatchRunning = 0;
        KELMAR::WriteKelmarIni("Path", "BackupRestore", ImText1[0].text());
        if (forms::Form* list = detail::loadedForm("SO_TAKU")) {
            if (auto* g = dynamic_cast<forms::Grid*>(list->find("vaSpread1"))) g->setFocus();
        }
        KELMAR::CleanWorkFiles("", true);
    };
}

void SO_H_TXTCOPY::Disp(int nTAKU_KUBUN) {
    if (!isLoaded()) Load();
    class_ = nTAKU_KUBUN >= 1 && nTAKU_KUBUN <= 5 ? nTAKU_KUBUN : 1;
    lblTxtName.setCaption(baseName(class_) + ".zip");
    Show(true);
}

void SO_H_TXTCOPY::COPY_START() {
    destination_ = ImText1[0].text();
    if (forms::MsgBox("『" + destination_ + "』に複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    // キャンセル and the close box wait for the run's end: closing would empty the work folders under it.
    forms::Form::RunGuard running(*this);
    if (!KELMAR::PrepareWorkFolder("")) return;  // lets go: the program's work folder (TMP)
    done_ = 0;
    CSMeter1.setValue(0);
    if (!writeClass(class_)) {
        Text1.setCaption("");
        return;
    }
    pack();
    Text1.setCaption("");
}

void SO_H_TXTCOPY::SO_02_TXT(const std::string& number, T_sisan::TextRecordWriter& out) {
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, SOU_SOUZO::RegistryPath())) throw forms::CancelledError();
    auto head = db.openRecordset("SELECT 整理番号, 標準地番号, 宅地区分, 借地権, 利害関係 FROM 主テーブル WHERE 標準地番号 = ?", {number});
    auto n = [](const dao::Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); };
    out.number(head.Eof() ? 0 : n(head[0].value()));
    out.text(head.Eof() ? number : detail::trimRight(head[1].value().toText()));
    for (int i = 2; i <= 4; ++i) out.number(head.Eof() ? 0 : n(head[i].value()));
    for (int i = 1; i <= 13; ++i) {
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?", {number, i});
        out.number(rs.Eof() ? 0 : n(rs[0].value()));
    }
    for (int i = 1; i <= 10; ++i) {
        auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?", {number, i});
        out.text(rs.Eof() || rs[0].value().isNull() ? std::string() : rs[0].value().toText());
    }
    KELMAR::CloseDatabase(db);
}

bool SO_H_TXTCOPY::writeClass(int landClass) {
    forms::Form* list = detail::loadedForm("SO_TAKU");
    forms::Grid* g = list ? dynamic_cast<forms::Grid*>(list->find("vaSpread1")) : nullptr;
    std::vector<std::string> lands;
    if (g)
        for (int r = 1; r <= g->MaxRows(); ++r)
            if (detail::ticked(*g, r)) lands.push_back(detail::trimRight(g->GetText(3, r)));
    if (lands.empty()) {
        forms::MsgBox("印欄にチェックの入れてください", forms::vbExclamation);
        return false;
    }
    const int total = static_cast<int>(lands.size());
    CSMeter1.setRange(0, total);
    const std::set<std::string> wanted(lands.begin(), lands.end());
    for (;;) {
        try {
            // Every value of the ticked lands, read by one query per table.
            struct Head {
                double seq = 0, kind = 0, lease = 0, conflict = 0;
                std::string number;
            };
            std::map<std::string, Head> heads;
            std::map<ValueKey, dao::Variant> regNumbers, regTexts, numbers, texts, memos;
            std::set<std::string> withSheet;
            {
                dao::Database db;
                if (!KELMAR::OpenDatabase(db, SOU_SOUZO::RegistryPath())) throw forms::CancelledError();
                auto rs = db.openRecordset("SELECT 整理番号, 標準地番号, 宅地区分, 借地権, 利害関係 FROM 主テーブル");
                auto n = [](const dao::Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); };
                for (; !rs.Eof(); rs.MoveNext()) {
                    const std::string key = detail::trimRight(rs[1].value().toText());
                    if (wanted.count(key)) heads[key] = {n(rs[0].value()), n(rs[2].value()), n(rs[3].value()), n(rs[4].value()), key};
                }
                regNumbers = valuesOf(db, "実数テーブル", wanted, "頁番号 = 1 AND 値番号 BETWEEN 1 AND 13");
                regTexts = valuesOf(db, "文字テーブル", wanted, "頁番号 = 1 AND 値番号 BETWEEN 1 AND 10");
                KELMAR::CloseDatabase(db);
            }
            const std::string sheetDb = SOU_SOUZO::PageDatabasePath(sheetForm(landClass));
            if (shell::isFile(shell::resolveCase(sheetDb))) {
                dao::Database db;
                if (!KELMAR::OpenDatabase(db, sheetDb)) throw forms::CancelledError();
                auto rs = db.openRecordset("SELECT 標準地番号 FROM 主テーブル");
                for (; !rs.Eof(); rs.MoveNext())
                    if (const std::string n = detail::trimRight(rs[0].value().toText()); wanted.count(n)) withSheet.insert(n);
                numbers = valuesOf(db, "実数テーブル", wanted);
                texts = valuesOf(db, "文字テーブル", wanted);
                memos = valuesOf(db, "メモテーブル", wanted);
                KELMAR::CloseDatabase(db);
            }
            auto num = [](const std::map<ValueKey, dao::Variant>& m, const ValueKey& k) {
                auto it = m.find(k);
                return it == m.end() || it->second.isNull() || it->second.isEmpty() ? 0.0 : it->second.toDouble();
            };
            auto txt = [](const std::map<ValueKey, dao::Variant>& m, const ValueKey& k) -> std::string {
                auto it = m.find(k);
                return it == m.end() || it->second.isNull() ? std::string() : it->second.toText();
            };
            T_sisan::TextRecordWriter out;
            out.text(kSurveyTag);
            out.number(total);
            out.endRecord();
            done_ = 0;
            for (const std::string& land : lands) {
                ++done_;
                Text1.setCaption(PRINT_V7::FormatPattern(done_, "####") + "／" + PRINT_V7::FormatPattern(total, "####") +
                                 "件 ただ今、「" + land + "」複写中・・・");
                const Head h = heads.count(land) ? heads[land] : Head{0, 0, 0, 0, land};
                out.number(h.seq);
                out.text(h.number);
                out.number(h.kind);
                out.number(h.lease);
                out.number(h.conflict);
                for (int i = 1; i <= 13; ++i) out.number(num(regNumbers, {land, 1, i}));
                for (int i = 1; i <= 10; ++i) out.text(txt(regTexts, {land, 1, i}));
                const bool sheet = withSheet.count(land) != 0;
                for (const SurveySegment& s : surveySheetLayout(landClass)) {
                    for (int i : s.indexes) {
                        switch (s.array) {
                        case 'K': out.text(sheet ? land : std::string()); break;
                        case 'N': out.number(num(numbers, {land, 1, i})); break;
                        case 'C': out.number(num(numbers, {land, 2, 2 * i + 1})); break;
                        case 'S': out.number(num(numbers, {land, 3, i})); break;
                        default: {
                            std::string t;
                            if (memoOf(landClass, i)) {
                                // A long text not yet moved to its memo row is read where the sheet reads it.
                                t = memos.count({land, 1, i}) ? txt(memos, {land, 1, i}) : txt(texts, {land, 1, i});
                            } else {
                                t = txt(texts, {land, 1, i});
                            }
                            out.text(t);
                        }
                        }
                    }
                }
                out.emptyItem();
                out.endRecord();
                CSMeter1.setValue(done_);
                forms::DoEvents();
            }
            const std::string work = QvGlobal::AddPathSeparator(KELMAR::RunWorkFolder("TMP")) + baseName(landClass) + ".TXT";
            // lets go: the class's text in the program's work folder (TMP)
            if (!out.saveCp932(work)) throw std::runtime_error(baseName(landClass) + ".TXT を書き込めません。");
            break;
        } catch (const forms::CancelledError&) {
            return false;
        } catch (const std::exception& e) {
            if (!detail::askRetry(std::string("エラー番号75が発生しました。\r\n\r\nエラー内容：") + e.what())) return false;
        }
    }
    plainText_.clear();
    if (landClass == 3) {
        // The plain text beside the archive, for the older restore, goes with the archive as one set:
        // the old one is replaced only when there is room for the new one, and only with the archive.
        const std::string text = QvGlobal::AddPathSeparator(KELMAR::RunWorkFolder("TMP")) + "SO_H3.TXT";
        const std::string target = shell::resolveCase(QvGlobal::AddPathSeparator(destination_) + "SO_H3.TXT");
        struct stat st {};
        if (QvGlobal::HasFreeSpaceFor(destination_, text) != 0) {
            forms::MsgBox("ディスクの容量が足りません！別のディスクに複写して下さい。", forms::vbExclamation);
        } else if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            // A folder of that name stands there: the cause is said, the archive goes alone.
            forms::MsgBox("SO_H3.TXT を複写できませんでした。\r\n[" + target + "] はファイルではありません。", forms::vbExclamation);
        } else {
            plainText_ = text;
        }
    }
    return true;
}

void SO_H_TXTCOPY::pack() {
    const std::string dest = QvGlobal::AddPathSeparator(destination_);
    if (KELMAR::TrimBlanks(destination_).empty()) {
        forms::MsgBox("『参照』ﾎﾞﾀﾝを押してﾊﾞｯｸｱｯﾌﾟ先を指定してください。", forms::vbExclamation);
        return;
    }
    const std::string work = KELMAR::RunWorkFolder("TMP");
    const std::string zip = QvGlobal::AddPathSeparator(KELMAR::RunWorkFolder("ZIP")) + baseName(class_) + ".zip";
    KELMAR::MakeEmptyWorkFolder(KELMAR::RunWorkFolder("ZIP"));  // lets go: the program's work folder (ZIP)
    Text1.setCaption("ただ今、ファイルを圧縮中・・・");
    for (;;) {
        try {
            // lets go: the archive packed in the program's work folder (ZIP)
            archives::createZip(zip, archives::filesOf(work, "*.*"), dao::databasePassword());
            break;
        } catch (const std::exception& e) {
            if (!detail::askRetry(std::string("圧縮できません。") + e.what())) {
                Text1.setCaption("");
                forms::MsgBox(detail::kNothingDelivered, forms::vbExclamation);
                return;
            }
        }
    }
    CSMeter1.setRange(0, 1);
    CSMeter1.setValue(0);
    Text1.setCaption("1枚中 1 枚目を " + dest + " にｺﾋﾟｰしています．．．");
    // What a copy here that a kill cut short left beside its target goes first.
    if (QvGlobal::FolderExists(destination_)) shell::removeStaleTemporaries(destination_);
    std::vector<std::string> left;
    for (;;) {
        std::string why;
        // The old archive of the same name (and the plain text that goes with it) is replaced only
        // once the new one is whole and read back.
        std::vector<std::pair<std::string, std::string>> set{{zip, baseName(class_) + ".zip"}};
        if (!plainText_.empty()) set.emplace_back(plainText_, "SO_H3.TXT");
        if (detail::deliverCopies(set, destination_, why, left)) break;
        if (!detail::askRetry("複写先に書き込めません。\r\n" + why)) {
            Text1.setCaption("");
            forms::MsgBox(detail::notDelivered(left), forms::vbExclamation);
            return;
        }
    }
    CSMeter1.setValue(1);
    Text1.setCaption("");
    // The plain text's own report, now that it stands with the archive.
    if (!plainText_.empty()) forms::MsgBox(PRINT_V7::FormatPattern(done_, "###0") + "件のデータを複写しました。", forms::vbInformation);
    if (forms::MsgBox(PRINT_V7::FormatPattern(done_, "###0") + "件のデータを複写しました。\r\n\r\nフォルダを開きますか？",
                      forms::vbOKCancel | forms::vbInformation) == forms::vbOK)
        mdlFileOperaiotn::ExploreFolder(this, destination_);
}

// ---------------------------------------------------------------------------------------------
// SO_H_TXTREST_Zip / SO_H_TXTREST

SO_H_TXTREST_Zip::SO_H_TXTREST_Zip(bool folderMode)
    : Form(folderMode ? "SO_H_TXTREST" : "SO_H_TXTREST_Zip", "ファイル復元"), folderMode_(folderMode) {
    setDialog(true);
    setSize(12000, 7600);
    Label1.add(2).setCaption("標準宅地調書　ファイル復元");
    Label1[2].setFont("", 11, true);
    Label1Note.setCaption("当『Merovin』で作成したデータを使用してください。");
    Label1.add(4);
    ImText1.add(0);
    Command1.add(0).setCaption("参照(&R)...");
    cmdExp.setCaption("...");
    cmdExp.setToolTip("フォルダ／ドライブの内容を表示します");
    CSCmdBtn1.add(0).setCaption("全印 On");
    CSCmdBtn1.add(1).setCaption("全印 Oｆｆ");
    CSCmdBtn1.add(2).setCaption("表示");
    CSCmdBtn1.add(3).setCaption(folderMode ? "復元開始" : "開始(&G)");
    CSCmdBtn1.add(4).setCaption("キャンセル");
    CSCmdBtn1[4].setCancel(true);
    lblTxtName.setVisible(!folderMode);
    Label1[4].setVisible(!folderMode);

    auto& g = vaSpread1;
    const std::pair<const char*, double> cols[] = {{"印", 3},           {"整理番号", 6},          {"標準地番号", 10},
                                                   {"区分", 6},         {"標準地の所在及び地番", 26}, {"（住　居　表　示）", 18},
                                                   {"地　積 (㎡)", 9},  {"利用者名", 12},          {"借地権割合", 6},
                                                   {"鑑定評価", 6},     {"年", 4},                {"月", 3},
                                                   {"日", 3}};
    g.setMaxCols(13);
    g.setMaxRows(0);
    for (int c = 1; c <= 13; ++c) {
        g.SetText(c, 0, cols[c - 1].first);
        g.setColWidth(c, cols[c - 1].second);
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(c == 1 ? forms::CellTypeCheckBox : forms::CellTypeStaticText);
        if (c == 1) g.setTypeCheckCenter(true);
        g.setLock(c != 1);
    }
    g.setVisible(false);

    row({&Label1[2], forms::stretch()});
    row({&Label1Note, forms::stretch()});
    row({forms::caption("復元元：", 900), forms::grow(ImText1[0]), &Command1[0], &cmdExp});
    row({forms::caption("ファイル名：", 900), &lblTxtName, forms::stretch()});
    row({&Label1[4], forms::stretch()});
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[2], forms::stretch()});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, nullptr, true);
    row({forms::grow(Text1)});
    row({forms::grow(CSMeter1)});
    row({forms::stretch(), &CSCmdBtn1[3], &CSCmdBtn1[4]});

    Command1.onClick([this](int) { pickSource(); });
    cmdExp.onClick = [this] { mdlFileOperaiotn::ExploreFolder(this, ImText1[0].text()); };
    CSCmdBtn1.onClick([this](int i) {
        switch (i) {
        case 0:
        case 1:
            for (int r = 1; r <= vaSpread1.MaxRows(); ++r) vaSpread1.SetText(1, r, i == 0 ? "1" : "0");
            break;
        case 2: Disp_Data(); break;
        case 3: REST_START(); break;
        default: Unload(); break;
        }
    });
    vaSpread1.onButtonClicked = [this](int col, int row, bool) {
        if (folderMode_ || col != 1 || row < 1) return;
        if (!forms::ShiftPressed()) {
            anchorRow_ = row;
            return;
        }
        if (anchorRow_ < 1) return;
        for (int r = anchorRow_; r <= row; ++r) vaSpread1.SetText(1, r, "1");
    };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this, true);
        core::session().BatchRunning = 1;
        vaSpread1.setVisible(false);
        // Opened by a survey sheet: the class of that sheet.
        const int kind = core::openFile().ListLandKind;
        class_ = kind >= 1 && kind <= 5 ? kind : 1;
        if (folderMode_) {
            std::string folder = KELMAR::ReadKelmarIni("Path", "BackupRestore");
            if (folder.empty()) folder = KELMAR::LoadLastDrive();
            ImText1[0].setText(QvGlobal::AddPathSeparator(folder));
        } else {
            startFolder_ = KELMAR::ReadKelmarIni("SO_H_TXTREST_Zip", "imText1(0)");
            if (startFolder_.empty()) startFolder_ = detail::programFolder();
        }
        lblTxtName.setCaption(baseName(class_) + ".zip");
        Label1[4].setCaption("※" + baseName(class_) + ".txtの復元はﾒﾆｭｰﾊﾞｰの［ﾂｰﾙ］-［旧形式ﾌｧｲﾙ復元］にて行ってください。");
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, true);
        if (folderMode_) KELMAR::WriteKelmarIni("Path", "BackupRestore", ImText1[0].text());
        else if (!ImText1[0].text().empty())
            KELMAR::WriteKelmarIni("SO_H_TXTREST_Zip", "imText1(0)", mdlFileOperaiotn::GetFolderPart(ImText1[0].text()));
        KELMAR::CleanWorkFiles("", true);
        core::session().BatchRunning = 0;
    };
}

SO_H_TXTREST::SO_H_TXTREST() : SO_H_TXTREST_Zip(true) {}

void SO_H_TXTREST_Zip::Disp(int nTAKU_KUBUN) {
    if (!isLoaded()) Load();
    class_ = nTAKU_KUBUN >= 1 && nTAKU_KUBUN <= 5 ? nTAKU_KUBUN : 1;
    lblTxtName.setCaption(baseName(class_) + ".zip");
    Label1[4].setCaption("※" + baseName(class_) + ".txtの復元はﾒﾆｭｰﾊﾞｰの［ﾂｰﾙ］-［旧形式ﾌｧｲﾙ復元］にて行ってください。");
    Show(true);
}

std::string SO_H_TXTREST_Zip::workFolder() const { return KELMAR::RunWorkFolder("Zip"); }

std::string SO_H_TXTREST_Zip::textFile() const {
    const std::string folder = folderMode_ ? ImText1[0].text() : workFolder();
    return QvGlobal::AddPathSeparator(folder) + baseName(class_) + ".TXT";
}

void SO_H_TXTREST_Zip::pickSource() {
    if (folderMode_) {
        const std::string cur = KELMAR::TrimBlanks(ImText1[0].text());
        const std::string chosen = !cur.empty() && QvGlobal::FolderExists(cur) ? QvGlobal::BrowseFolderFrom(this, "", cur, 1)
                                                                               : QvGlobal::ChooseFolder(this);
        if (!chosen.empty()) ImText1[0].setText(chosen);
        return;
    }
    const std::string base = baseName(class_);
    std::string filter = "Zipﾌｧｲﾙ(" + base + "*.zip)";
    filter += '\0';
    filter += base + "*.zip";
    filter += '\0';
    const std::string start = ImText1[0].text().empty() ? startFolder_ : mdlFileOperaiotn::GetFolderPart(ImText1[0].text());
    const std::string picked = mdlFileOperaiotn::ShowOpenDialog(this, filter, start, "Zip圧縮ファイルを指定して下さい。");
    if (picked.empty()) return;
    ImText1[0].setText(picked);
    Disp_Data();
}

bool SO_H_TXTREST_Zip::unpack() {
    if (!KELMAR::MakeEmptyWorkFolder(workFolder())) {  // lets go: the restore's own work folder
        forms::MsgBox("作業フォルダが作成できないので作業を続行できません。", forms::vbCritical);
        return false;
    }
    if (ImText1[0].text().empty()) return false;
    const std::string archive = detail::archiveNamedBy(ImText1[0].text(), baseName(class_) + "*.zip");
    if (archive.empty()) return false;
    ImText1[0].setText(archive);
    for (;;) {
        try {
            // lets go: unpacked into the restore's own work folder, emptied before
            archives::extract(archive, workFolder(), dao::databasePassword());
            return true;
        } catch (const std::exception& e) {
            if (!detail::askRetry("ファイルを展開できません。パスワードが違うか、ファイルが壊れています。\r\n" + std::string(e.what())))
                return true;  // the listing then finds no text
        }
    }
}

void SO_H_TXTREST_Zip::LOAD_SO_02(int row, const SurveyRecord& rec) {
    auto& g = vaSpread1;
    const SurveyRegistry& r = rec.registry;
    g.SetText(2, row, PRINT_V7::FormatPattern(r.sequence, "#"));
    g.SetText(3, row, r.number);
    if (const std::string w = kindWord(r.kind); !w.empty()) g.SetText(4, row, w);
    if (r.leasehold == 1) g.SetText(9, row, "Ａ");
    if (r.leasehold == 2) g.SetText(9, row, "Ｉ");
    auto number = [&](std::size_t i) { return i < r.numbers.size() ? r.numbers[i] : 0.0; };
    auto text = [&](std::size_t i) { return i < r.texts.size() ? r.texts[i] : std::string(); };
    g.SetText(7, row, PRINT_V7::FormatPattern(number(0), "#,##0.00"));
    g.SetText(11, row, PRINT_V7::FormatPattern(number(1), "#"));
    g.SetText(12, row, PRINT_V7::FormatPattern(number(2), "#"));
    g.SetText(13, row, PRINT_V7::FormatPattern(number(3), "#"));
    g.SetText(5, row, text(0));
    g.SetText(6, row, text(1));
    g.SetText(8, row, text(2));
    g.SetText(10, row, text(3));
}

void SO_H_TXTREST_Zip::readPast(int landClass, T_sisan::TextRecordReader& in, const std::string& tag) {
    for (int i = surveySheetItems(landClass, tag); i > 0; --i) in.field();
}

void SO_H_TXTREST_Zip::Disp_Data() {
    listed_ = false;
    vaSpread1.setVisible(false);
    if (!folderMode_ && !unpack()) return;
    const std::string file = textFile();
    if (!QvGlobal::FileExists(file)) {
        forms::MsgBox("復元するファイルが存在しません！", forms::vbExclamation);
        return;
    }
    std::vector<SurveyRecord> records;
    try {
        T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(file);
        const T_sisan::TextField first = in.field();
        const bool tagged = first.quoted && surveyTagged(first.text);
        const std::string tag = tagged ? first.text : "H20";
        const double count = T_sisan::RecordCount(tagged ? in.field().text : first.text, mdlFileOperaiotn::GetFileNamePart(file));
        for (int r = 1; r <= static_cast<int>(count); ++r) {
            try {
                records.push_back(readSurveyRecord(class_, in, tag));
            } catch (const std::exception& e) {
                throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
            }
        }
    } catch (const std::exception& e) {
        forms::MsgBox("復元するファイルを読み込めません。\r\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    vaSpread1.setMaxRows(static_cast<int>(records.size()));
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        for (int c = 1; c <= 13; ++c) vaSpread1.SetText(c, r, c == 1 ? "0" : "");
    vaSpread1.setVisible(true);
    if (records.empty()) {
        forms::Beep();
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        return;
    }
    for (int r = 1; r <= static_cast<int>(records.size()); ++r) LOAD_SO_02(r, records[r - 1]);
    listed_ = true;
}

void SO_H_TXTREST_Zip::fillSheet(int landClass, const SurveyRecord& rec, const std::string& tag, forms::Form& sheet) {
    // The controls the record's items go to, in the record's order: found once for a restore run.
    std::vector<std::pair<char, forms::Control*>> own;
    std::vector<std::pair<char, forms::Control*>>& targets = fillTargets_ ? *fillTargets_ : own;
    if (targets.empty()) {
        for (const SurveySegment& s : surveySheetLayout(landClass)) {
            if (!(tag >= s.since)) continue;
            const char* array = s.array == 'N' ? "ImNumber1" : s.array == 'C' ? "Combo1" : s.array == 'S' ? "SSCheck1" : "ImText1";
            for (int i : s.indexes) targets.emplace_back(s.array, sheet.find(array, s.array == 'K' ? 0 : i));
        }
    }
    for (std::size_t at = 0; at < targets.size(); ++at) {
        const std::string& item = rec.sheet.at(at);
        forms::Control* control = targets[at].second;
        switch (targets[at].first) {
        case 'N':
            if (auto* n = dynamic_cast<forms::NumberBox*>(control)) n->setValue(std::atof(item.c_str()));
            break;
        case 'C':
            if (auto* c = dynamic_cast<forms::ComboBox*>(control)) {
                // A list position the list lacks keeps the cleared choice.
                if (const auto index = surveyListIndex(item, c->ListCount())) c->setListIndex(*index);
            }
            break;
        case 'S':
            if (auto* c = dynamic_cast<forms::CheckBox*>(control)) c->setValue(std::atof(item.c_str()) == 1 ? 1 : 0);
            break;
        default:
            if (auto* t = dynamic_cast<forms::TextBox*>(control)) t->setText(item);
            break;
        }
    }
}

namespace {

// The land's values of page 1 in one table: the rows it has are updated, the others added.
void upsertValues(dao::Database& db, const std::string& table, const std::string& number, const std::vector<dao::Variant>& values) {
    std::set<double> present;
    auto rs = db.openRecordset("SELECT 値番号 FROM " + table + " WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
    for (; !rs.Eof(); rs.MoveNext()) present.insert(rs[0].value().toDouble());
    // Prepared once for the land's values, the land bound once.
    dao::Statement change, add;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double index = static_cast<double>(i + 1);
        if (present.count(index)) {
            if (!change.isPrepared()) {
                change = db.prepare("UPDATE " + table + " SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?");
                change.bind(2, dao::Variant(number));
            }
            change.bind(1, values[i]);
            change.bind(3, dao::Variant(index));
            change.run();
        } else {
            if (!add.isPrepared()) {
                add = db.prepare("INSERT INTO " + table + " (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)");
                add.bind(1, dao::Variant(number));
            }
            add.bind(2, dao::Variant(index));
            add.bind(3, values[i]);
            add.run();
        }
    }
}

}  // namespace

// The registry's head rows during a restore run: each land's 宅地区分 and 整理番号 by its number
// (compared as the key compares it), read once and kept up to date by the run's own writes, so
// that no land's check scans the table again.
struct SO_H_TXTREST_Zip::RunHeads {
    std::map<std::string, dao::Variant, dao::JapaneseLess> kinds;
    std::map<std::string, dao::Variant, dao::JapaneseLess> sequences;
    std::multiset<double> taken;  // the 整理番号 in use

    explicit RunHeads(dao::Database& db) {
        auto rs = db.openRecordset("SELECT 標準地番号, 宅地区分, 整理番号 FROM 主テーブル");
        for (; !rs.Eof(); rs.MoveNext()) {
            const dao::Variant n = rs[0].value();
            const dao::Variant seq = rs[2].value();
            if (!seq.isNull()) taken.insert(seq.toDouble());
            // A row without a number is never found by one.
            if (n.isNull()) continue;
            kinds[n.toText()] = rs[1].value();
            sequences[n.toText()] = seq;
        }
    }
    const dao::Variant* find(const std::string& number) const {
        auto it = kinds.find(number);
        return it == kinds.end() ? nullptr : &it->second;
    }
    // True when a land other than `number` carries the 整理番号.
    bool heldByAnother(double sequence, const std::string& number) const {
        std::size_t own = 0;
        if (auto it = sequences.find(number); it != sequences.end() && !it->second.isNull() && it->second.toDouble() == sequence)
            own = 1;
        return taken.count(sequence) > own;
    }
    double next() const { return taken.empty() ? 1 : *taken.rbegin() + 1; }
    void setSequence(const std::string& number, const dao::Variant& sequence) {
        if (auto it = sequences.find(number); it != sequences.end() && !it->second.isNull())
            if (auto at = taken.find(it->second.toDouble()); at != taken.end()) taken.erase(at);
        sequences[number] = sequence;
        if (!sequence.isNull()) taken.insert(sequence.toDouble());
    }
};

void SO_H_TXTREST_Zip::SAVE_SO_S02_TXT(const std::string& number, const SurveyRecord& rec, const std::string& tag) {
    if (!registry_) return;
    dao::Database& db = *registry_;
    std::unique_ptr<RunHeads> own;
    if (!heads_) own = std::make_unique<RunHeads>(db);
    RunHeads& heads = heads_ ? *heads_ : *own;
    const SurveyRegistry& r = rec.registry;
    // The backup's 整理番号, unless another land of the file carries it: a taken number is never
    // shared (the lists, prints and steps order lands by it). A land already there then keeps its
    // own, a new one takes the number after the largest in use.
    const bool exists = heads.find(number) != nullptr;
    if (exists) {
        if (heads.heldByAnother(r.sequence, number)) {
            db.execute("UPDATE 主テーブル SET 宅地区分 = ?, 借地権 = ?, 利害関係 = ? WHERE 標準地番号 = ?",
                       {r.kind, r.leasehold, r.conflict, number});
        } else {
            db.execute("UPDATE 主テーブル SET 整理番号 = ?, 宅地区分 = ?, 借地権 = ?, 利害関係 = ? WHERE 標準地番号 = ?",
                       {r.sequence, r.kind, r.leasehold, r.conflict, number});
            heads.setSequence(number, dao::Variant(r.sequence));
        }
    } else {
        const double sequence = heads.heldByAnother(r.sequence, number) ? heads.next() : r.sequence;
        db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権, 利害関係) VALUES (?, ?, ?, ?, ?)",
                   {sequence, number, r.kind, r.leasehold, r.conflict});
        heads.setSequence(number, dao::Variant(sequence));
    }
    heads.kinds[number] = dao::Variant(r.kind);
    std::vector<dao::Variant> numbers, texts;
    for (int i = 1; i <= registryNumbers(tag) && i <= static_cast<int>(r.numbers.size()); ++i) numbers.emplace_back(r.numbers[i - 1]);
    for (int i = 1; i <= registryTexts(tag) && i <= static_cast<int>(r.texts.size()); ++i) texts.emplace_back(r.texts[i - 1]);
    upsertValues(db, "実数テーブル", number, numbers);
    upsertValues(db, "文字テーブル", number, texts);
}

void SO_H_TXTREST_Zip::REST_START() {
    if (!listed_ || !vaSpread1.visible()) {
        forms::MsgBox("対象となるデータを表示させてから復元開始を行なってください。", forms::vbExclamation);
        return;
    }
    int tickedRows = 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) tickedRows += detail::ticked(vaSpread1, r) ? 1 : 0;
    if (tickedRows == 0) return;
    CSMeter1.setRange(0, tickedRows);
    CSMeter1.setValue(0);
    const std::string file = textFile();
    if (!QvGlobal::FileExists(file)) {
        forms::MsgBox("復元するファイルが存在しません！", forms::vbExclamation);
        return;
    }
    // The record's buffer is a sheet form of the class of the run's own, loaded unseen (so that its
    // lists hold their entries), never the open sheet: whatever that sheet stores or reloads around
    // the dialog, its form holds its own land and nothing of a restored one.
    std::unique_ptr<forms::Form> own = forms::createForm(sheetForm(class_));
    auto* sheet = dynamic_cast<sheets::SheetPage*>(own.get());
    if (sheet) {
        sheet->UseAsRecordBuffer();
        sheet->Load();
    }
    if (!sheet || !sheet->isLoaded()) {
        forms::MsgBox("標準宅地調書の画面を開けません。", forms::vbExclamation);
        return;
    }
    int restored = 0, otherClass = 0;
    std::string lastRestored;
    std::string failure;
    // The run's writes: the registry rows and the sheets, each database in one transaction,
    // committed with what was read before a failure.
    struct {
        dao::Database registry;
        dao::Database sheets;
        std::map<std::string, store::PageValues> pages;
    } run;
    try {
        run.registry = store::openOrCreate(SOU_SOUZO::RegistryPath(), store::registryDatabase());
        run.sheets = SOU_SOUZO::OpenOrCreatePageDatabase(sheetForm(class_));
    } catch (const std::exception& e) {
        forms::MsgBox("復元先のファイルを開けません。" + kNewLine + core::FailureCause(e), forms::vbExclamation);
        return;
    }
    registry_ = &run.registry;
    std::vector<std::pair<char, forms::Control*>> targets;
    fillTargets_ = &targets;
    struct Clear {
        dao::Database*& p;
        RunHeads*& h;
        std::vector<std::pair<char, forms::Control*>>*& t;
        ~Clear() {
            p = nullptr;
            h = nullptr;
            t = nullptr;
        }
    } clear{registry_, heads_, fillTargets_};
    // The registry rows and the sheet rows of the run land together or not at all: one unit of the
    // run's batch, committed with both files at the end.
    std::optional<dao::WriteBatch> batch(std::in_place);
    std::optional<dao::BatchUnit> unit(std::in_place);
    run.registry.beginTrans();
    std::unique_ptr<RunHeads> heads;
    try {
        heads = std::make_unique<RunHeads>(run.registry);
        heads_ = heads.get();
        T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(file);
        const T_sisan::TextField first = in.field();
        const bool tagged = first.quoted && surveyTagged(first.text);
        const std::string tag = tagged ? first.text : "H20";
        if (tagged) in.field();
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            SurveyRecord rec;
            try {
                rec = readSurveyRecord(class_, in, tag);
            } catch (const std::exception& e) {
                throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
            }
            if (!detail::ticked(vaSpread1, r)) continue;
            const std::string number = detail::trimRight(vaSpread1.GetText(3, r));
            Text1.setCaption("ただ今、「" + number + "」復元中・・・");
            // A land of another class (in the backup or in this file) would leave its own sheets.
            bool storedElsewhere = false;
            if (const dao::Variant* kind = heads->find(number); kind && !kind->isNull())
                storedElsewhere = !kindOfClass(class_, kind->toDouble());
            if (number.empty() || storedElsewhere || !kindOfClass(class_, rec.registry.kind)) {
                ++otherClass;
                vaSpread1.SetText(1, r, "0");
                continue;
            }
            sheet->DATA_CLA(0, 0);
            SAVE_SO_S02_TXT(number, rec, tag);
            fillSheet(class_, rec, tag, *sheet);
            run.pages[number] = sheet->screenValues();
            lastRestored = number;
            ++restored;
            CSMeter1.setValue(restored);
            forms::DoEvents();
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // What was read before a failure is stored all the same. A land's row is the backup's whole
    // then, which does not say what was typed there: it reads as the rows of earlier versions do.
    try {
        std::vector<std::string> restoredLands;
        for (const auto& [number, values] : run.pages) restoredLands.push_back(number);
        {
            store::Transaction sheets(run.sheets);
            store::DeleteEntryRecords(run.sheets, restoredLands);
            store::savePages(run.sheets, run.pages);
            sheets.commit();
        }
        run.registry.commitTrans();
        unit->keep();
        unit.reset();
        batch->commit();
    } catch (const std::exception& e) {
        try {
            if (run.registry.inTransaction()) run.registry.rollback();
        } catch (const std::exception&) {
        }
        unit.reset();  // what the run wrote goes from both files
        restored = 0;
        lastRestored.clear();
        failure = "書き込めませんでした。" + kNewLine + core::FailureCause(e);
    }
    batch.reset();
    KELMAR::CloseDatabase(run.registry);
    KELMAR::CloseDatabase(run.sheets);
    if (own && own->isLoaded()) own->Unload();
    own.reset();
    // The calling sheet shows the last land restored (read from the store), or its own again.
    core::openFile().SheetReturnFlag = 1;
    survey::RestoredLandToShow() = lastRestored;
    Text1.setCaption("");
    std::string msg = PRINT_V7::FormatPattern(restored, "###0") + "件データを復元しました。";
    if (otherClass > 0)
        msg += kNewLine + PRINT_V7::FormatPattern(otherClass, "###0") + "件は別の区分の標準地のため復元していません。";
    if (!failure.empty()) forms::MsgBox("復元を途中で中止しました。" + kNewLine + failure + kNewLine + kNewLine + msg, forms::vbExclamation);
    else forms::MsgBox(msg, forms::vbInformation);
    CSMeter1.setValue(0);
}

}  // namespace backup

#include "exchange/csv_export/SO_WizExportVLOT.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/csv_export/page_reads.h"
#include "exchange/csv_export/row_range.h"
#include "output/print_v7_master.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/text/whole_number.h"
#include "core/db/later_version.h"

namespace fs = std::filesystem;

namespace exchange::csv {

namespace {

const char* const kVlotTitles[] = {"標準地番号", "市区町村コード", "地域名", "用途区分", "連番", "所在地番", "道路幅員", "前年価格",
                                   "今回価格", "今回変動率", "過去変動率", "地積", "現況", "交通施設", "距離", "緯度", "経度"};

struct KindColumns {
    const char* word;
    const char* sheet;
    const char* pricePage;
    int facility, latitude, longitude;
};

const KindColumns kKinds[] = {
    {"住宅地", "SO_H1.MDB", "SO_06.MDB", 11, 20, 21}, {"商業地", "SO_H2.MDB", "SO_06.MDB", 11, 20, 21},
    {"工業地", "SO_H3.MDB", "SO_06.MDB", 11, 23, 24}, {"大工場", "SO_H4.MDB", "SO_20.MDB", 11, 22, 23},
    {"見込地", "SO_H5.MDB", "SO_36.MDB", 10, 20, 21}, {"ゴルフ", "SO_H5.MDB", "SO_36.MDB", 10, 20, 21},
};

const char* kindWord(double kind) {
    static const char* const words[] = {"", "住宅地", "商業地", "工業地", "大工場", "見込地", "ゴルフ"};
    const int k = static_cast<int>(kind);
    return k >= 1 && k <= 6 && kind == k ? words[k] : "";
}

std::string nowStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d_%H%M%S", &tm);
    return buf;
}

std::string vlotNumberText(double v) {
    if (v == 0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

SO_WizExportVLOT::SO_WizExportVLOT()
    : CsvExportWizard("SO_WizExportVLOT", "V-LOT用CSV作成ウィザード",
                      {"STEP 1 作成先（フォルダ等）の場所を指定します。", "STEP 2 作成したい標準地に印を付けます。", "Step3:準備完了！"}) {
    setSize(12000, 7800);
    lblTitle[0].setCaption("Ｖ－ＬＯＴ用ＣＳＶを作成します");
    buildFolderStep(0, "作成する場所：");
    CSCmdBtn1.add(0).setCaption("全On");
    CSCmdBtn1.add(1).setCaption("全Off");
    for (auto& b : CSCmdBtn1) b.setParent(&PanWiz[1]);
    vaSpread1.setParent(&PanWiz[1]);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], forms::stretch()}, &PanWiz[1]);
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, &PanWiz[1], true);
    row({&lblStep[2]}, &PanWiz[2]);
    finishExportLayout();

    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxCols(8);
    vaSpread1.setMaxRows(0);
    static const char* const titles[] = {"印", "整理番号", "標準地番号", "区分", "標準地の所在及び地番", "（住　居　表　示）",
                                         "地　積 (㎡)", "利用者名"};
    static const double widths[] = {4, 6, 9, 6, 20, 14, 8, 11};
    for (int c = 1; c <= 8; ++c) {
        spd.CellValue(c, 0, titles[c - 1]);
        spd.ColWidth(c, widths[c - 1]);
    }
    spd.EndObject();

    cmdFolder.onClick([this](int) { browseOutput(false); });
    CSCmdBtn1.onClick([this](int i) { setAllChecks(vaSpread1, i == 0); });
    vaSpread1.onCellClick = [this](int col, int row) { KELMAR::ShiftClickTicks(vaSpread1, anchorRow_, col, row); };
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (row >= 1 && newRow != row) anchorRow_ = row;
    };
    auto activate = onActivate;
    onActivate = [this, activate] {
        if (activate) activate();
        firstActivation();
    };
}

SO_WizExportVLOT::~SO_WizExportVLOT() = default;

std::string SO_WizExportVLOT::fileFolder() const {
    char num[16];
    std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num);
}

void SO_WizExportVLOT::Prepare(const std::string& baseFolder) {
    baseFolder_ = baseFolder.empty() ? core::folders().ProgramFolder : baseFolder;
    Load();
    ShowStep(0);
    firstActivation();
}

void SO_WizExportVLOT::Disp(const std::string& baseFolder) {
    Prepare(baseFolder);
    if (isLoaded()) Show(true);
}

void SO_WizExportVLOT::firstActivation() {
    if (activated_) return;
    activated_ = true;
    // The open file, rewritten by a later version since it was opened, is neither read nor given a work file.
    if (KELMAR::RefuseLaterVersionFolder(fileFolder())) {
        refused_ = true;
        Unload();
        return;
    }
    // No registry yet; what else stands under its name is opened, and said as what it is.
    if (!QvGlobal::FileExists(fileFolder() + "SO_02.MDB")) {
        forms::Beep();
        forms::MsgBox("標準地が存在しません！　［標準地登録］を先に入力して下さい。", forms::vbExclamation);
        refused_ = true;
        Unload();
        return;
    }
    LOAD_SO_02();
}

void SO_WizExportVLOT::LOAD_SO_02() {
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxRows(0);
    const std::string path = shell::resolveCase(fileFolder() + "SO_02.MDB");
    struct Land {
        double sequence;
        std::string number;
        double kind;
    };
    std::vector<Land> lands;
    {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return;
        try {
            auto rs = db.openRecordset("SELECT * From 主テーブル ORDER BY 整理番号, 標準地番号");
            for (; !rs.Eof(); rs.MoveNext())
                lands.push_back({NLCnvA(rs, "整理番号").toDouble(), NLCnvA(rs, "標準地番号").toText(), NLCnvA(rs, "宅地区分").toDouble()});
        } catch (...) {
            KELMAR::CloseDatabase(db);
            throw;
        }
        KELMAR::CloseDatabase(db);
    }
    PageReads r(fileFolder());
    r.want("SO_02.MDB", "文字テーブル", 1, {1, 2, 3});
    r.want("SO_02.MDB", "実数テーブル", 1, {1});
    vaSpread1.setMaxRows(static_cast<int>(lands.size()));
    for (int i = 1; i <= vaSpread1.MaxRows(); ++i) {
        const Land& l = lands[static_cast<std::size_t>(i) - 1];
        spd.SetupCellTypeCheck(1, i, true, "");
        vaSpread1.SetText(1, i, "0");
        vaSpread1.SetText(2, i, vlotNumberText(l.sequence));
        vaSpread1.SetText(3, i, l.number);
        vaSpread1.SetText(4, i, kindWord(l.kind));
        vaSpread1.SetText(5, i, r.text("SO_02.MDB", l.number, 1, 1));
        vaSpread1.SetText(6, i, r.text("SO_02.MDB", l.number, 1, 2));
        vaSpread1.SetText(7, i, vlotNumberText(r.number("SO_02.MDB", l.number, 1, 1)));
        vaSpread1.SetText(8, i, r.text("SO_02.MDB", l.number, 1, 3));
    }
    for (int c = 2; c <= 8; ++c) spd.CellLock(c, -1, true);
    vaSpread1.setActiveCell(1, vaSpread1.MaxRows() > 0 ? 1 : 0);
}

bool SO_WizExportVLOT::CheckStartInputs() {
    if (!CheckOutputFolder()) return false;
    if (checkedRows(vaSpread1) == 0) {
        forms::MsgBox("対象データが選択されていません。", forms::vbExclamation);
        return false;
    }
    return true;
}

bool SO_WizExportVLOT::checkStart() {
    if (!CheckStartInputs()) return false;
    return forms::MsgBox("選択したデータのCSVを作成します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) == forms::vbOK;
}

double SO_WizExportVLOT::VlotDistance(double distance, double unitFlag) {
    if (distance == 0) return 0;
    return unitFlag == 1 ? distance * 1000 : distance;
}

dao::Variant SO_WizExportVLOT::Get_Data(const std::string& path, const std::string& table, const std::string& land, double page,
                                        double valueNo) {
    const std::string file = fs::path(path).filename().string();
    if (!reads_ || !reads_->exists(file)) return std::string();
    const dao::Variant v = reads_->value(file, table, land, page, valueNo);
    if (table != "実数テーブル") return v.isNull() || v.isEmpty() ? dao::Variant(std::string()) : v;
    if (v.isNull() || v.isEmpty() || (v.isText() && v.toText().empty())) return dao::Variant(0);
    return v;
}

double SO_WizExportVLOT::Get_Data9(const std::string& path, const std::string& table, const std::string& land, double page,
                                   double valueNo) {
    const dao::Variant v = Get_Data(path, table, land, page, valueNo);
    return v.isText() ? QvGlobal::LeadingNumber(v.toText()) : v.toDouble();
}

void SO_WizExportVLOT::WriteVlotCsvHeader(CsvFieldWriter& out) {
    for (int i = 0; i < 17; ++i) out.WritePlainTextField(kVlotTitles[i], 0, i == 16);
}

void SO_WizExportVLOT::WriteVlotAddress(CsvFieldWriter& out, const std::string& land) {
    const std::string registry = fileFolder() + "SO_02.MDB";
    const int pref = text::wholeNumber<int>(Get_Data9(registry, "実数テーブル", land, 1, 12)).value_or(0);
    const long city = text::wholeNumber<long>(Get_Data9(registry, "実数テーブル", land, 1, 13)).value_or(0);
    const dao::Variant text = Get_Data(registry, "文字テーブル", land, 1, 1);
    out.WritePlainTextField(PRINT_V7::GetMasterPrintText(1, pref, city, text.isText() ? text.toText() : std::string()), 0, false);
}

void SO_WizExportVLOT::WriteVlotKindColumns(CsvFieldWriter& out, const std::string& land, const std::string& word) {
    const KindColumns* k = nullptr;
    for (const auto& c : kKinds)
        if (word == c.word) k = &c;
    if (!k) {
        out.EndLine();
        return;
    }
    const std::string folder = fileFolder();
    const std::string sheet = folder + k->sheet, opt = folder + "SO_OPT_03.MDB";
    out.WritePlainNumberField(Get_Data9(sheet, "実数テーブル", land, 1, 2), 1, false);
    out.WritePlainNumberField(1000 * Get_Data9(opt, "実数テーブル", land, 1, 9), 1, false);
    out.WritePlainNumberField(Get_Data9(folder + k->pricePage, "実数テーブル", land, 1, 1), 1, false);
    out.WritePlainNumberField(Get_Data9(opt, "実数テーブル", land, 1, 10), 1, false);
    out.WritePlainNumberField(0, 1, false);
    out.WritePlainNumberField(Get_Data9(folder + "SO_02.MDB", "実数テーブル", land, 1, 1), 1, false);
    out.WritePlainTextField("", 0, false);
    const dao::Variant facility = Get_Data(sheet, "文字テーブル", land, 1, k->facility);
    out.WritePlainTextField(facility.isText() ? facility.toText() : std::string(), 0, false);
    out.WritePlainNumberField(VlotDistance(Get_Data9(sheet, "実数テーブル", land, 1, 3), Get_Data9(sheet, "実数テーブル", land, 2, 1)), 1,
                              false);
    out.WritePlainNumberField(Get_Data9(sheet, "実数テーブル", land, 1, k->latitude), 1, false);
    out.WritePlainNumberField(Get_Data9(sheet, "実数テーブル", land, 1, k->longitude), 1, true);
}

void SO_WizExportVLOT::WriteVlotRecord(CsvFieldWriter& out, int gridRow) {
    const std::string land = vaSpread1.GetText(3, gridRow);
    const std::string word = vaSpread1.GetText(4, gridRow);
    const std::string registry = fileFolder() + "SO_02.MDB";
    if (!QvGlobal::FolderExists(fileFolder()) || !reads_->exists("SO_02.MDB")) return;
    try {
        out.WritePlainTextField(land, 0, false);
        out.WritePlainNumberField(Get_Data9(registry, "実数テーブル", land, 1, 13), 1, false);
        out.WritePlainTextField(land, 0, false);
        out.WritePlainNumberField(0, 1, false);
        out.WritePlainNumberField(0, 1, false);
        WriteVlotAddress(out, land);
        WriteVlotKindColumns(out, land, word);
    } catch (const dao::DaoError& e) {
        out.DiscardRecord();
        QvGlobal::ShowFatalError(e.number(), e.description());
    } catch (const std::exception& e) {
        out.DiscardRecord();
        QvGlobal::ShowFatalError(forms::errorNumber(e) ? forms::errorNumber(e) : 5, e.what());
    }
}

void SO_WizExportVLOT::ExportVlotCsv() {
    workFile_.clear();
    copiedFile_.clear();
    const std::string target = outputFolder();
    QvGlobal::CreateFolderPath(target);
    SetProgressRange(0, static_cast<double>(checkedRows(vaSpread1)), 0);
    // A name already taken (two runs in one second) gets a number before its extension.
    const std::string base = "V-Lot相続_" + (stamp ? stamp() : nowStamp());
    const std::string folder = fileFolder();
    std::string name = base + ".CSV";
    for (int n = 2; shell::isFile(shell::resolveCase(folder + name)) || shell::isFile(shell::resolveCase(target + name)); ++n)
        name = base + "_" + std::to_string(n) + ".CSV";
    workFile_ = folder + name;
    // The registry rows of the ticked lands, read once for the run.
    PageReads reads(folder);
    reads.want("SO_02.MDB", "文字テーブル", 1, {1});
    reads.want("SO_02.MDB", "実数テーブル", 1, {1, 12, 13});
    reads.want("SO_OPT_03.MDB", "実数テーブル", 1, {9, 10});
    for (const auto& k : kKinds) {
        reads.want(k.sheet, "実数テーブル", 1, {2, 3, static_cast<double>(k.latitude), static_cast<double>(k.longitude)});
        reads.want(k.sheet, "実数テーブル", 2, {1});
        reads.want(k.sheet, "文字テーブル", 1, {static_cast<double>(k.facility)});
        reads.want(k.pricePage, "実数テーブル", 1, {1});
    }
    reads_ = &reads;
    CsvFieldWriter out;
    WriteVlotCsvHeader(out);
    bool stopped = false;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (QvGlobal::LeadingNumber(vaSpread1.GetText(1, r)) == 0) continue;
        forms::DoEvents();
        if (CheckStop()) {
            stopped = true;
            break;
        }
        SetStatusText("[" + vaSpread1.GetText(2, r) + "]を出力中...");
        StepProgress();
        WriteVlotRecord(out, r);
        if (onRowDone) onRowDone(r);
    }
    reads_ = nullptr;
    std::string why;
    if (!out.saveCp932(workFile_, &why)) {
        noteFailure("CSVファイルを書き込めません。\n" + why);
    } else if (!stopped) {
        if (SameFolderPath(target, folder)) {
            // The output folder is the file's folder: the work file is the file asked for.
            copiedFile_ = workFile_;
        } else if (T_sisan::CopyFileChecked(workFile_, target + name, false)) {
            copiedFile_ = target + name;
            KELMAR::RecordWorkFile(workFile_);
        } else {
            noteFailure("CSVファイルを出力先[" + target + "]に複写できません。");
        }
        if (!copiedFile_.empty()) noteWritten("CSVファイル[" + copiedFile_ + "]");
    }
    SetProgressRange(0, 100, 0);
    SetStatusText("");
}

}  // namespace exchange::csv

#include "exchange/csv_export/FrmWizExportHeader.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "exchange/csv_export/page_reads.h"
#include "maps/address.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/text/whole_number.h"

namespace exchange::csv {

namespace {

const char* const kTitleColumns[] = {
    "ファイル選択行番号", "PDFファイル名", "発行番号－標準地番号", "発行番号", "標準地番号", "価格時点", "発行日付",
    "担当部署1", "担当部署2", "宅地区分", "評価方法", "評価日", "所在地", "住居表示", "地積", "㎡単価", "鑑定評価額",
    "比準価格", "収益価格", "積算価格", "標準価格", "規比準価格公示", "規比準価格基準", "緯度", "経度"};

// Every field of this file is followed by ","; the line is then ended bare.
constexpr bool kNotLast = false;

}  // namespace

struct FrmWizExportHeader::TitlePage {
    std::string issue, priceEra, issueEra, dept1, dept2;
    double priceYear = 0, issueYear = 0, issueMonth = 0, issueDay = 0;
};

namespace {

FrmWizExportHeader::TitlePage readTitlePage(const std::string& folder) {
    FrmWizExportHeader::TitlePage t;
    const std::string path = shell::resolveCase(folder + "SO_01.MDB");
    // A file without a title page reads as an empty one: nothing is created in the files read.
    if (!shell::isFile(path)) return t;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return t;
    try {
        auto head = db.openRecordset("SELECT * FROM 主テーブル WHERE 頁番号=1");
        t.issue = NLCnvA(head, "発行番号").toText();
        t.priceEra = NLCnvA(head, "価格和暦").toText();
        t.issueEra = NLCnvA(head, "発行和暦").toText();
        t.dept1 = NLCnvA(head, "担当部署1").toText();
        t.dept2 = NLCnvA(head, "担当部署2").toText();
        auto rs = db.openRecordset("SELECT 値番号, 値 FROM 実数テーブル WHERE 頁番号=1 AND 値番号 IN (0, 4, 5, 6)");
        for (; !rs.Eof(); rs.MoveNext()) {
            const double v = rs[1].isNull() ? 0 : rs[1].toDouble();
            switch (text::wholeNumber<int>(rs[0].toDouble()).value_or(0)) {
            case 0: t.priceYear = v; break;
            case 4: t.issueYear = v; break;
            case 5: t.issueMonth = v; break;
            case 6: t.issueDay = v; break;
            default: break;
            }
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return t;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

int intOf(double v) { return static_cast<int>(v); }

}  // namespace

FrmWizExportHeader::FrmWizExportHeader()
    : CsvExportWizard("FrmWizExportHeader", "表題項目CSVエクスポートウィザード",
                      {"Step1:対象ファイルを選択します", "STEP 2 作成先（フォルダ等）の場所を指定します。", "Step3:準備完了！"}) {
    setSize(9000, 6600);
    lblTitle[0].setCaption("一括で評価書のCSV（表題項目のみ）を作成します");
    buildRangeStep(0);
    buildFolderStep(1, "");
    row({&lblStep[2]}, &PanWiz[2]);
    finishExportLayout();
    cmdFolder.onClick([this](int) { browseOutput(true); });
}

FrmWizExportHeader::~FrmWizExportHeader() = default;

void FrmWizExportHeader::Prepare(const std::string& baseFolder, const std::string& rows) {
    baseFolder_ = baseFolder.empty() ? core::folders().ProgramFolder : baseFolder;
    Load();
    ImText1[0].setText(rows);
    ShowStep(0);
}

void FrmWizExportHeader::Disp(const std::string& baseFolder, const std::string& rows) {
    Prepare(baseFolder, rows);
    Show(true);
}

bool FrmWizExportHeader::CheckStartInputs() { return CheckRowRange() && CheckOutputFolder(); }

bool FrmWizExportHeader::checkStart() {
    if (!CheckStartInputs()) return false;
    return forms::MsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) == forms::vbOK;
}

void FrmWizExportHeader::WriteTitleCsvHeader(CsvFieldWriter& out) {
    for (const char* t : kTitleColumns) out.WriteTextField(t, 255, kNotLast);
    out.EndLine();
}

void FrmWizExportHeader::ExportTitleCsv() {
    records_ = 0;
    const std::string folder = outputFolder();
    QvGlobal::CreateFolderPath(folder);
    const auto items = rowItems();
    if (items.empty()) return;
    SetProgressRange(0, static_cast<double>(CoveredRowCount(items)), 0);
    const std::string path = csvPath();
    if (!MayWriteCsv(path)) return;
    prefectureName_ = QvGlobal::ReadIni("KenName", "", QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Kelmar.ini");
    CsvFieldWriter out;
    WriteTitleCsvHeader(out);
    bool stopped = false;
    for (const auto& item : items) {
        for (long row = item.first; row <= item.last && !stopped; ++row) {
            forms::DoEvents();
            if (CheckStop()) {
                stopped = true;
                break;
            }
            char label[16];
            std::snprintf(label, sizeof label, "%06ld", row);
            SetStatusText(std::string(label) + "のCSVを作成中...");
            StepProgress();
            WriteFileRowRecords(out, row);
            if (onRowDone) onRowDone(row);
        }
        if (stopped) break;
    }
    SaveCsv(out, path, records_, stopped);
    TellLaterVersionRows();
    SetProgressRange(0, 100, 0);
    SetStatusText("");
}

void FrmWizExportHeader::WriteFileRowRecords(CsvFieldWriter& out, long row) {
    if (row <= 0) return;
    const std::string folder = rowFolder(row);
    if (!QvGlobal::FolderExists(folder) || SkipLaterVersionRow(row, folder)) return;
    const std::string registry = shell::resolveCase(folder + "SO_02.MDB");
    if (!shell::isFile(registry)) return;
    try {
        struct Land {
            std::string number;
            double kind = 0, lease = 0;
        };
        std::vector<Land> lands;
        {
            dao::Database db;
            if (!KELMAR::OpenDatabase(db, registry)) return;
            try {
                auto rs = db.openRecordset(" SELECT * From 主テーブル ORDER BY 整理番号, 標準地番号");
                for (; !rs.Eof(); rs.MoveNext())
                    lands.push_back({NLCnvA(rs, "標準地番号").toText(), NLCnvA(rs, "宅地区分").toDouble(), NLCnvA(rs, "借地権").toDouble()});
            } catch (...) {
                KELMAR::CloseDatabase(db);
                throw;
            }
            KELMAR::CloseDatabase(db);
        }
        PageReads r(folder);
        r.want("SO_02.MDB", "文字テーブル", 1, {1, 2, 4, 5, 10});
        r.want("SO_02.MDB", "実数テーブル", 1, {1, 2, 3, 4});
        for (const auto& [file, values] : std::vector<std::pair<const char*, std::vector<double>>>{
                 {"SO_03.MDB", {62}}, {"SO_04.MDB", {22}}, {"SO_05.MDB", {19}}, {"SO_06.MDB", {1}}, {"SO_07.MDB", {8, 33}},
                 {"SO_08.MDB", {7, 8}}, {"SO_17.MDB", {62}}, {"SO_18.MDB", {19}}, {"SO_19.MDB", {19}}, {"SO_20.MDB", {1}},
                 {"SO_21.MDB", {8, 33}}, {"SO_22.MDB", {8}}, {"SO_23.MDB", {1}}, {"SO_34.MDB", {35}}, {"SO_35.MDB", {9}},
                 {"SO_36.MDB", {1}}, {"SO_37.MDB", {8, 33}}, {"SO_38.MDB", {7, 8}}, {"SO_H1.MDB", {20, 21}},
                 {"SO_H2.MDB", {20, 21}}, {"SO_H3.MDB", {23, 24}}})
            r.want(file, "実数テーブル", 1, values);
        r.want("SO_32.MDB", "実数テーブル", 1, {0, 43, 60, 78});
        r.want("SO_32.MDB", "実数テーブル", 3, {0, 1, 2, 3});
        const TitlePage title = readTitlePage(folder);
        for (const Land& land : lands) {
            try {
                out.WriteNumberField(static_cast<double>(row), 1, kNotLast);
                WriteTitlePageColumns(out, title, land.number, trimmed(r.text("SO_02.MDB", land.number, 1, 5)));
                WriteRegistryColumns(out, r, land.number, land.kind, land.lease);
                const int kind = static_cast<int>(land.kind);
                WritePriceColumns(out, r, land.number, kind);
                WriteCoordinateColumns(out, r, land.number, kind);
                out.EndLine();
                ++records_;
            } catch (...) {
                out.DiscardRecord();
                throw;
            }
        }
    } catch (const dao::DaoError& e) {
        QvGlobal::ShowFatalError(e.number(), e.description());
    } catch (const forms::CancelledError&) {
        throw;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(forms::errorNumber(e) ? forms::errorNumber(e) : 5, e.what());
    }
}

void FrmWizExportHeader::WriteTitlePageColumns(CsvFieldWriter& out, const TitlePage& title, const std::string& land,
                                               const std::string& registryIssue) {
    const std::string issue = registryIssue.empty() ? title.issue : registryIssue;
    out.WriteEmptyField(kNotLast);  // PDFファイル名
    out.WriteTextField(issue + "号" + "－" + land, 255, kNotLast);
    out.WriteTextField(issue, 255, kNotLast);
    out.WriteTextField(land, 255, kNotLast);
    out.WriteTextField(KELMAR::FormatEraYmdText(trimmed(title.priceEra), intOf(title.priceYear), 1, 1, 0), 255, kNotLast);
    out.WriteTextField(KELMAR::FormatEraYmdText(trimmed(title.issueEra), intOf(title.issueYear), intOf(title.issueMonth),
                                                intOf(title.issueDay), 0),
                       255, kNotLast);
    out.WriteTextField(title.dept1, 255, kNotLast);
    out.WriteTextField(title.dept2, 255, kNotLast);
}

void FrmWizExportHeader::WriteRegistryColumns(CsvFieldWriter& out, PageReads& r, const std::string& land, double kind,
                                              double lease) {
    out.WriteNumberField(kind, 1, kNotLast);
    out.WriteNumberField(lease, 1, kNotLast);
    out.WriteTextField(KELMAR::FormatEraYmdText(trimmed(r.text("SO_02.MDB", land, 1, 4)), intOf(r.number("SO_02.MDB", land, 1, 2)),
                                                intOf(r.number("SO_02.MDB", land, 1, 3)), intOf(r.number("SO_02.MDB", land, 1, 4)), 0),
                       255, kNotLast);
    out.WriteTextField(MduMap::AddMissingAddressPart(r.text("SO_02.MDB", land, 1, 10), r.text("SO_02.MDB", land, 1, 1), prefectureName_),
                       255, kNotLast);
    out.WriteTextField(r.text("SO_02.MDB", land, 1, 2), 255, kNotLast);
    out.WriteNumberField(r.number("SO_02.MDB", land, 1, 1), 1, kNotLast);
}

void FrmWizExportHeader::WritePriceColumns(CsvFieldWriter& out, PageReads& r, const std::string& land, int kind) {
    if (kind >= 1 && kind <= 3) ZpfExportSO_KIN1(out, r, land);
    else if (kind == 4) ZpfExportSO_KIN2(out, r, land);
    else if (kind == 5 || kind == 6) ZpfExportSO_KIN3(out, r, land);
    // A land of no known kind has no prices: its columns stand empty, so every record has every column.
    else
        for (int i = 0; i < 8; ++i) out.WriteEmptyField(kNotLast);
}

void FrmWizExportHeader::WriteCoordinateColumns(CsvFieldWriter& out, PageReads& r, const std::string& land, int kind) {
    const char* sheet = kind == 1 ? "SO_H1.MDB" : kind == 2 ? "SO_H2.MDB" : kind == 3 ? "SO_H3.MDB" : nullptr;
    // Without its survey sheet (and for the other kinds) nothing gives the coordinates: they stand
    // empty, never 0, and the record keeps every column of the title line.
    if (!sheet || !r.exists(sheet)) {
        out.WriteEmptyField(kNotLast);
        out.WriteEmptyField(kNotLast);
        return;
    }
    if (kind == 1) ZpfExportSO_H1(out, r, land);
    else if (kind == 2) ZpfExportSO_H2(out, r, land);
    else ZpfExportSO_H3(out, r, land);
}

void FrmWizExportHeader::ZpfExportSO_KIN1(CsvFieldWriter& out, PageReads& r, const std::string& land) {
    for (const auto& [file, value] : std::vector<std::pair<const char*, double>>{
             {"SO_08.MDB", 8}, {"SO_08.MDB", 7}, {"SO_03.MDB", 62}, {"SO_04.MDB", 22}, {"SO_05.MDB", 19}, {"SO_06.MDB", 1},
             {"SO_07.MDB", 8}, {"SO_07.MDB", 33}})
        out.WriteNumberField(r.number(file, land, 1, value), 1, kNotLast);
}

void FrmWizExportHeader::ZpfExportSO_KIN2(CsvFieldWriter& out, PageReads& r, const std::string& land) {
    for (const auto& [file, value] : std::vector<std::pair<const char*, double>>{
             {"SO_22.MDB", 8}, {"SO_23.MDB", 1}, {"SO_17.MDB", 62}, {"SO_18.MDB", 19}, {"SO_19.MDB", 19}, {"SO_20.MDB", 1},
             {"SO_21.MDB", 8}, {"SO_21.MDB", 33}})
        out.WriteNumberField(r.number(file, land, 1, value), 1, kNotLast);
}

void FrmWizExportHeader::ZpfExportSO_KIN3(CsvFieldWriter& out, PageReads& r, const std::string& land) {
    // The 積算価格 of the method the SO_32 boxes choose: the last box holding 1 decides.
    static const double methodValue[] = {43, 60, 78, 0};
    double n = 0;
    for (int box = 0; box <= 3; ++box)
        if (r.number("SO_32.MDB", land, 3, box) == 1) n = methodValue[box];
    const std::vector<std::pair<const char*, double>> columns{{"SO_38.MDB", 8}, {"SO_38.MDB", 7}, {"SO_34.MDB", 35},
                                                              {"SO_35.MDB", 9}, {"SO_32.MDB", n},  {"SO_36.MDB", 1},
                                                              {"SO_37.MDB", 8}, {"SO_37.MDB", 33}};
    for (const auto& [file, value] : columns) out.WriteNumberField(r.number(file, land, 1, value), 1, kNotLast);
}

void FrmWizExportHeader::ZpfExportSO_H1(CsvFieldWriter& out, PageReads& r, const std::string& land) {
    out.WriteNumberField(r.number("SO_H1.MDB", land, 1, 20), 1, kNotLast);
    out.WriteNumberField(r.number("SO_H1.MDB", land, 1, 21), 1, kNotLast);
}

void FrmWizExportHeader::ZpfExportSO_H2(CsvFieldWriter& out, PageReads& r, const std::string& land) {
    out.WriteNumberField(r.number("SO_H2.MDB", land, 1, 20), 1, kNotLast);
    out.WriteNumberField(r.number("SO_H2.MDB", land, 1, 21), 1, kNotLast);
}

void FrmWizExportHeader::ZpfExportSO_H3(CsvFieldWriter& out, PageReads& r, const std::string& land) {
    out.WriteNumberField(r.number("SO_H3.MDB", land, 1, 23), 1, kNotLast);
    out.WriteNumberField(r.number("SO_H3.MDB", land, 1, 24), 1, kNotLast);
}

}  // namespace exchange::csv

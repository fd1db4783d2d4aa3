/*
 * Supplies what a walk over the program's screens needs: a way to make each form, a way to step
 * one form through its states, and a small data folder for the forms to read. A caller prepares or
 * points at that folder first, because the folder paths and open file live in the shared core
 * context. It then calls a factory, shows the form and hands it to visitStates, which reports each
 * state through a callback. PutAwayModals keeps modal dialogs from holding up such a run.
 */
#include "support_qt/every_form.h"

#include <filesystem>

#include "app/FrmSet01MakeMsg.h"
#include "app/KAN_EXP.h"
#include "app/KAN_OPT_002_SET.h"
#include "app/KAN_SETFOLDER.h"
#include "app/SO_DEL.h"
#include "app/SO_FILE.h"
#include "app/SO_MENU1.h"
#include "app/SO_SET_01.h"
#include "app/SO_SET_01_KAKAKU.h"
#include "app/backup/KAN_BAKREST.h"
#include "app/backup/SOU_COPY.h"
#include "app/backup/SO_SET_01_EXP.h"
#include "app/backup/SO_import.h"
#include "app/file_properties.h"
#include "app/frmDlgFileRemake.h"
#include "app/frm_connect.h"
#include "app/frm_cursol.h"
#include "app/frm_db_password.h"
#include "app/frm_so_ver.h"
#include "app/frm_ver_check.h"
#include "app/navigator/SO_WizFile.h"
#include "app/sou_start.h"
#include "calc/KAN_HENDO_DLG.h"
#include "calc/KAN_HENDO_window.h"
#include "calc/KAN_JITENCNV.h"
#include "calc/SO_JITEN.h"
#include "calc/rate_files/rate_file_dialogs.h"
#include "caselist/ui/KAN_JireiSaiyo.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/ui/Qv_SO_S05_P02.h"
#include "cases/ui/Qv_SO_T01_HAI.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/SO_T01_2.h"
#include "core/base/frm_msg.h"
#include "core/filter/FrmFilter.h"
#include "core/filter/FrmSort.h"
#include "core/grid/find_dialogs.h"
#include "exchange/comparison_tables/KAN_HI_TXT_REST.h"
#include "exchange/csv_export/FrmWizExportHeader.h"
#include "exchange/csv_export/SO_WizExportMap.h"
#include "exchange/csv_export/SO_WizExportVLOT.h"
#include "exchange/opinion/SO_OPT_11_CsvImp.h"
#include "exchange/opinion/SO_WizOpt11_IN.h"
#include "exchange/opinion/SO_WizOpt11_OUT.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "exchange/ui/KAN_WizOPT_002.h"
#include "exchange/viewing_info/SO_WizEturan.h"
#include "maps/ui/FrmDlgScanOpt.h"
#include "maps/ui/FrmMapDisp.h"
#include "maps/ui/FrmPointMap_Z.h"
#include "maps/ui/KAN_JAREA_IMP.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/KAN_MAP_Disp.h"
#include "maps/ui/KAN_MAP_copy.h"
#include "maps/ui/KAN_MAP_rest.h"
#include "maps/ui/frmMapSetting.h"
#include "maps/ui/frmPointMap1.h"
#include "output/frm_msg_list.h"
#include "output/frm_output_pdf.h"
#include "output/print_target.h"
#include "output/printer_opt.h"
#include "output/so_prev.h"
#include "output/so_prn_opt.h"
#include "print/SO_Bun_Prev.h"
#include "sheets/SO_07_G.h"
#include "store/ui/FrmNo.h"
#include "store/ui/SO_DATE.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_3.h"
#include "tables/SO_YOUTOHJN.h"
#include "tables/SO_YOU_0.h"
#include "tables/SO_YOU_4.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/forms.h"
#include "platform/forms/toolbar.h"
#include "masters/general_masters.h"
#include "masters/prefecture_masters.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/title_page.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace every_form {

namespace {

// Gives back a recipe, not a form: T is constructed only when the factory is called, and each call
// makes a new one that the caller owns. T needs a default constructor and must derive from
// forms::Form.
template <class T>
Factory one() {
    return [] { return std::unique_ptr<forms::Form>(new T()); };
}

// The forms no name table lists (dialogs their screens make themselves): made here, so a walk
// reaches every form of the program.
std::vector<Factory> unlistedForms() {
    return {
    one<FileProperties>(),
    one<FrmConnect>(),
    one<FrmDbPassword>(),
    one<maps::ui::FrmDlgScanOpt>(),
    one<core::FrmFilter>(),
    one<core::FrmFind>(),
    one<maps::ui::FrmMapDisp>(),
    one<store::ui::FrmNo>(),
    one<FrmOutputPdf>(),
    one<maps::ui::FrmPointMap_Z>(),
    one<output::FrmPrintTarget>(),
    one<FrmSet01MakeMsg>(),
    one<core::FrmSort>(),
    one<core::FrmSpreadCursor>(),
    one<FrmVerCheck>(),
    one<exchange::csv::FrmWizExportHeader>(),
    one<KAN_BAKREST>(),
    one<KAN_EXP>(),
    one<KAN_HENDO_DLG>(),
    one<rate_files::KAN_HENDO_IMP>(),
    one<exchange::comparison::KAN_HI_TXT_REST>(),
    one<maps::ui::KAN_JAREA_IMP>(),
    one<KAN_JITENCNV>(),
    one<caselist::ui::KAN_JireiSaiyo>(),
    one<maps::ui::KAN_MAP>(),
    one<maps::ui::KAN_MAP_DispDlg1>(),
    one<maps::ui::KAN_MAP_copy>(),
    one<maps::ui::KAN_MAP_rest>(),
    one<KAN_OPT_002_SET>(),
    one<KAN_SETFOLDER>(),
    one<exchange::ui::KAN_WizOPT_002>(),
    one<PrinterOpt>(),
    one<cases::ui::Qv_SO_S05_P01>(),
    one<cases::ui::Qv_SO_S05_P02>(),
    one<Qv_SO_T01_HAI>(),
    one<Qv_SO_T01_HAI_TXT>(),
    one<Qv_SO_T01_SAR>(),
    one<SOU_COPY>(),
    one<SOU_START>(),
    one<sheets::SO_07_G>(),
    one<SO_Bun_Prev>(),
    one<SO_Cursol>(),
    one<store::ui::SO_DATE>(),
    one<SO_DEL>(),
    one<SO_FILE>(),
    one<SO_HJN_1>(),
    one<SO_HJN_3>(),
    one<SO_JITEN>(),
    one<SO_MENU1>(),
    one<opinion_exchange::SO_OPT_11_CsvImp>(),
    one<opinion_exchange::SO_OPT_TXTCOPY>(),
    one<opinion_exchange::SO_OPT_TXTREST>(),
    one<SO_PREV>(),
    one<SO_PRN_OPT>(),
    one<SO_SET_01>(),
    one<SO_SET_01_EXP>(),
    one<SO_SET_01_IMP>(),
    one<SO_SET_01_KAKAKU>(),
    one<SO_T01_2>(),
    one<SO_VER>(),
    one<exchange::viewing::SO_WizEturan>(),
    one<exchange::csv::SO_WizExportMap>(),
    one<exchange::csv::SO_WizExportVLOT>(),
    one<SO_WizFile>(),
    one<opinion_exchange::SO_WizOpt11_IN>(),
    one<opinion_exchange::SO_WizOpt11_OUT>(),
    one<opinion_exchange::SO_WizOpt11_OUTN>(),
    one<SO_YOUTOHJN>(),
    one<SO_YOU_0>(),
    one<SO_YOU_4>(),
    one<SO_import>(),
    one<SSConnect>(),
    one<KAN_HENDO::Window>(),
    one<frmDlgFileRemake>(),
    one<maps::ui::frmMapSetting>(),
    one<frmMsgList>(),
    one<maps::ui::frmPointMap1>(),
    one<core::frmReplace>(),
    one<msg1>(),
    one<msg2>(),
    };
}

}  // namespace

// Registered forms come first, then the hand-made list. Duplicates are not removed, so a form that
// is both registered and listed above would be walked twice. The registry is read during this
// call, so a name registered later is absent from the result.
std::vector<Factory> factories() {
    std::vector<Factory> all;
    // The name is captured by value because the factory outlives the loop and the list of names it
    // came from.
    for (const std::string& name : forms::registeredFormNames())
        all.push_back([name] { return forms::createForm(name); });
    for (Factory& f : unlistedForms()) all.push_back(std::move(f));
    return all;
}

// The form must already be shown. visit receives "" for the form as it stands, then a tool's ID,
// then "STEP n"; returning false ends the walk. Nothing is undone between states, so each tool or
// step acts on what the previous one left. settle runs after each successful action, before the
// form is checked and visited.
void visitStates(forms::Form& form, const std::function<bool(const std::string& state)>& visit,
                 const std::function<void()>& settle) {
    if (!form.isVisible() || !visit("")) return;
    // The list pane beside a page, the card without its list, the drawing pane beside a card.
    for (const char* tool : {"ID_一覧表示", "ID_一覧非表示", "ID_図面パネル"}) {
        // The toolbar is looked up anew for each tool, as running the previous one may have
        // changed the controls. If several bars hold the tool, the last one wins; a missing,
        // disabled or hidden tool is skipped.
        forms::Toolbar* bar = nullptr;
        for (forms::Control* c : form.controls())
            if (auto* t = dynamic_cast<forms::Toolbar*>(c); t && t->hasTool(tool)) bar = t;
        if (!bar || !bar->toolEnabled(tool) || !bar->toolVisible(tool)) continue;
        try {
            bar->run(tool);
        } catch (const std::exception&) {
            // A tool that throws costs only its own state, and the next tool is still tried. In
            // the wizard loop below an exception ends the walk, since later steps can only be
            // reached through the failed one.
            continue;
        }
        settle();
        // The action or settle may have closed the form, so this is checked before visit touches
        // it.
        if (!form.isLoaded() || !form.isVisible()) return;
        if (!visit(tool)) return;
    }
    // A wizard's later steps.
    forms::Button* next = nullptr;
    // rfind with position 0 tests the start of the caption only, so "次へ(N)" matches but "前へ/次へ"
    // does not. The button is found once and reused for all steps.
    for (forms::Control* c : form.controls())
        if (auto* b = dynamic_cast<forms::Button*>(c); b && b->caption().rfind("次へ", 0) == 0) next = b;
    // Counting starts at 2 because the first page was already visited as "". At most five clicks
    // follow, giving "STEP 2" to "STEP 6", so a button that stays enabled cannot keep the loop
    // going forever.
    for (int step = 2; next && step <= 6 && form.isVisible(); ++step) {
        if (!next->visible() || !next->enabled()) return;
        try {
            next->click();
        } catch (const std::exception&) {
            return;
        }
        settle();
        if (!form.isLoaded() || !form.isVisible()) return;
        if (!visit("STEP " + std::to_string(step))) return;
    }
}

// A modal form is noted by name, hidden, and never passed to QtUi, so the call returns without
// waiting for an answer. Names gather in opening order, repeats included. Other forms are shown as
// usual.
void PutAwayModals::showForm(forms::Form& form, bool modal) {
    if (modal) {
        opened.push_back(form.name());
        form.Hide();
        return;
    }
    QtUi::showForm(form, false);
}

namespace {

// Changes only the in-memory context and creates nothing on disk. The reset comes first, since it
// would otherwise discard the paths set here.
void pointAt(const testing_support::TempDir& dir) {
    core::resetContext();
    auto& f = core::folders();
    f.ProgramFolder = dir.file("program");
    f.RootFolder = dir.file("program");
    f.ValuationRootFolder = dir.file("SOUZO");
    f.MasterFolder = dir.file("MST");
    f.CaseMasterFolder = dir.file("MST_KAN");
    f.SentenceMasterFolder = dir.file("BUN");
    f.UnifiedCodeFolder = dir.file("CODE");
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = dir.file("SOUZO/0001");
}

}  // namespace

// For a folder that prepareValuationFile has already filled: it restores the context without
// writing the data again. The prefecture code is set after the settings load, so the load cannot
// replace it.
void pointAtValuationFile(const testing_support::TempDir& dir) {
    pointAt(dir);
    SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});
    core::openFile().DefaultPrefectureCode = "13";
}

// Meant for a fresh folder. create_directories accepts existing ones, but the copy of Cor_V8 has
// no overwrite option and throws when its files are already there.
void prepareValuationFile(const testing_support::TempDir& dir) {
    pointAt(dir);
    for (const char* d : {"program", "SOUZO/0001", "MST", "MST_KAN", "BUN", "CODE"}) fs::create_directories(dir.path() / d);
    fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
    {
        // The braces end the recordset and then the database before the settings are loaded.
        dao::Database title = SOU_SOUZO::CreateSO01Database(dir.file("SOUZO/0001/SO_01.MDB"));
        auto head = title.openTable("主テーブル");
        head.AddNew();
        head["頁番号"] = 1.0;
        head["価格和暦"] = std::string("令和");
        head.Update();
    }
    // The file's settings, and the masters the pick lists read: the eras, the prefectures and
    // the municipalities of the installation's prefecture.
    SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});
    // The same prefecture, 13, appears here, in KenCode, in the municipality master opened below
    // and in pointAtValuationFile; change them together, or the pick lists will no longer match
    // the default prefecture.
    core::openFile().DefaultPrefectureCode = "13";
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    // The list has to include 令和, the era stored in the title row above.
    masters::writeLinedMaster(2, {"明治", "大正", "昭和", "平成", "令和"});
    masters::seedPrefectureMaster();
    for (int p = 1; p <= 47; ++p) masters::ensurePrefectureMaster(3, p);
    {
        // The loop has already made this master; the repeated call supplies its path for opening.
        dao::Database cities = dao::Database::open(masters::ensurePrefectureMaster(3, 13));
        cities.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (1, 112, '世田谷区', '世田谷区')");
    }
    dao::Database registry = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
    const struct {
        const char* number;
        int kind;
    } lands[] = {{"住宅地-1", 1}, {"商業地-1", 2}, {"大工場-1", 4}, {"ゴルフ-1", 6}};
    // The bound must match the length of lands. At i = 2 the row gets 整理番号 3, 標準地番号 "大工場-1" and
    // 宅地区分 4; 借地権 is 1 in every row. Fields set after AddNew are stored only by Update.
    for (int i = 0; i < 4; ++i) {
        auto head = registry.openTable("主テーブル");
        head.AddNew();
        head["整理番号"] = double(i + 1);
        head["標準地番号"] = std::string(lands[i].number);
        head["宅地区分"] = lands[i].kind;
        head["借地権"] = 1;
        head.Update();
    }
}

}  // namespace every_form

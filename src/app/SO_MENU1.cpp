#include "app/SO_MENU1.h"
#include "app/default_codes.h"

#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "app/KAN_OPT_002_SET.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "app/SO_DEL.h"
#include "app/navigator/SO_WizFile.h"
#include "exchange/xls_import/SO_IMP_XLS.h"
#include "app/SO_FILE.h"
#include "app/SO_KeyChange.h"
#include "app/SO_SET_01.h"
#include "calc/KAN_HENDO.h"
#include "calc/correction/SO_HOSEI_PRN.h"
#include "cases/published_ui/published_cards.h"
#include "cases/transaction_card.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "cases/ui/income_cards.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/opinion_windows.h"
#include "output/printer_opt.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/file_list.h"
#include "store/open_file_context.h"
#include "store/file_settings_store.h"
#include "store/ui/SO_01.h"
#include "store/ui/land_list_host.h"
#include "sheets/general_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/golf_sheets.h"
#include "store/ui/SO_02.h"
#include "store/navigation.h"
#include "store/sheet_series.h"
#include "sheets/survey/survey_sheets.h"
#include "print/factory_golf/factory_golf_print.h"
#include "print/general/general_print.h"
#include "print/income/SO_TOOL_01.h"
#include "maps/map_windows.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/drawing_windows.h"
#include "print/cases/case_print.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/cards/KAN_WizCRD.h"
#include "exchange/comparison_tables/register.h"
#include "exchange/csv_export/register.h"
#include "exchange/viewing_info/register.h"
#include "print/caselist/case_list_print.h"
#include "print/checks/page_checks.h"
#include "app/KAN_EXP.h"
#include "maps/ui/KAN_MAP_copy.h"
#include "exchange/pubformat/ui/KAN_WizPub01.h"
#include "exchange/pubformat/ui/KAN_WizPub03.h"
#include "exchange/pubformat/ui/KAN_WizPub2025.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOU_4.h"
#include "tables/you4_store.h"
#include "tables/hjn_state.h"

namespace {

// The registry screen joins the windows the menu opens by name.
[[maybe_unused]] const bool kRegistryScreen = (RegisterRegistryScreen(), true);
// So do the pages of the general report.
[[maybe_unused]] const bool kGeneralSheets = (sheets::RegisterGeneralSheets(), true);
// And the pages of the large-factory report.
[[maybe_unused]] const bool kLargeFactorySheets = (sheets::RegisterLargeFactorySheets(), true);
// And the pages of the golf-course report.
[[maybe_unused]] const bool kGolfSheets = (sheets::RegisterGolfSheets(), true);
// And the five survey sheets, the last page of each series.
[[maybe_unused]] const bool kSurveySheets = (survey::RegisterSurveySheets(), true);
// The decision pages bring the earlier pages' results up to date when they load a land.
[[maybe_unused]] const bool kSheetLoadCheck = (SO_KEISAN::InstallSheetLoadCheck(), true);
// The general report print screen (menu 123, the pages' print tools).
[[maybe_unused]] const bool kGeneralPrint = (print::RegisterGeneralPrint(), true);
[[maybe_unused]] const bool kIncomeLists = (print::RegisterIncomeLists(), true);
// The large-factory and golf-course report and case-card print screens (menus 221, 222, 311, 312,
// the pages' print tools).
[[maybe_unused]] const bool kFactoryGolfPrint = (print::RegisterFactoryGolfPrint(), true);
// The case card print dialog (the cards' "カード印刷").
[[maybe_unused]] const bool kCasePrint = (print::RegisterCasePrint(), true);
[[maybe_unused]] const bool kBackupDialogs = (backup::RegisterBackupDialogs(), true);
// The table editors' sibling restores and single-kind exchange.
[[maybe_unused]] const bool kComparisonWizards = (exchange::comparison::RegisterComparisonTableWizards(), true);
// The transaction cards' viewing-information import.
[[maybe_unused]] const bool kViewingImport = (exchange::viewing::RegisterViewingImport(), true);
// The expert-opinion worksheet's text copy and restore.
[[maybe_unused]] const bool kWorksheetExchange = (opinion_exchange::RegisterWorksheetExchange(), true);
// The cards' case-data exchange wizard (データ授受).
[[maybe_unused]] const bool kCaseExchange = (exchange::cards::RegisterCaseExchangeWizard(), true);
// The case-drawing window (the cards' "図面設定" and the menu's "事例地の図面設定").
[[maybe_unused]] const bool kDrawingWindows = (maps::ui::RegisterDrawingWindows(), true);
// 最寄検索: the nearest-facility search on its own, around the default prefecture. Opened standalone
// (mode 1): with no card behind it the place is typed, geocoded or picked on the map there.
[[maybe_unused]] const bool kNearestSearch = (SO_MENU1::RegisterLaunch("SSCommandPointMap", 0, [](SO_MENU1&) {
    if (frmPointMap1::Available())
        frmPointMap1::ShowNearestSearch("", QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode), 0, "", 0, 0, 1);
}), true);
// The drawing backup's "表示" shows its destination in the folder browser.
[[maybe_unused]] const bool kDrawingFolderViewer = (maps::ui::KAN_MAP_copy::FolderViewer = [](const std::string& path) {
    KAN_EXP browser;
    browser.Load();
    browser.Disp(path);
    browser.Unload();
}, true);
// The case list print (the case list's "一覧印刷").
[[maybe_unused]] const bool kCaseListPrint = (print::RegisterCaseListPrint(), true);
// The case list's "カード印刷" of the direct-method, rental and development kinds.
[[maybe_unused]] const bool kListCardPrints = (cases::ui::RegisterListCardPrints(), true);
// The expert-opinion worksheet (button 25, document code 25); its 標準宅地番号置換 is the number change
// dialog of mode 11.
[[maybe_unused]] const bool kOpinionWindows = (opinion::RegisterOpinionWindows(), opinion::SetKeyChangeDialog([](int mode) {
                                                   SO_KeyChange dialog;
                                                   dialog.Load();
                                                   dialog.Disp(mode);
                                                   if (dialog.isLoaded()) dialog.Unload();
                                               }),
                                               true);

constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
constexpr forms::Color kBlack = 0;
constexpr forms::Color kLeaveGrey = forms::rgb(224, 224, 224);
// The face of the title-category buttons: raised under the pointer, flat otherwise.
constexpr int kRaised = 3;
constexpr int kFlat = 4;

// One launch button: its caption, the code it records (-1: the code is left as it is), whether the
// menu hides itself, and whether it is a card (cards open without the registry).
struct Entry {
    const char* array;
    int index;
    const char* caption;
    int code;
    bool hide;
    bool card;
    bool hidden = false;  // a button of the form that is never shown
};

const Entry kEntries[] = {
    {"SSCommand1", 0, "表 題 入 力", 0, true, false},
    {"SSCommand1", 1, "標 準 地 登 録", 1, true, false},
    {"SSCommand1", 2, "比 準 表 作 成", -1, false, false},
    {"SSCommand1", 3, "地域格差比準項目", -1, false, false},
    {"SSCommand1", 4, "地域格差内訳一覧表", -1, false, false},
    {"SSCommand1", 5, "比準表・要因項目ﾃﾞｰﾀ授受", -1, false, false},
    {"SSCommand1", 6, "比準表・要因項目ﾌｧｲﾙ授受", -1, false, false},
    {"SSCommand1", 10, "1.鑑定評価等送付書", 10, true, false},
    {"SSCommand1", 15, "2.概報評価額調書 (一般の標準地)", 15, true, false},
    {"SSCommand1", 16, "3.概報評価額調書 (大規模工業用地)", 16, true, false},
    {"SSCommand1", 17, "4.概報評価額調書 (ゴルフ場用地等)", 17, true, false},
    {"SSCommand1", 18, "5.鑑定標準地の価格一覧表", 18, true, false},
    {"SSCommand1", 20, "6.署の最高標準宅地の精通者意見価格の評定理由", 20, true, false},
    {"SSCommand1", 21, "7.署管内の地価動向等調査書", 21, true, false},
    {"SSCommand1", 22, "8.署管内の借地権割合の調査書", 22, true, false},
    {"SSCommand1", 24, "システム設定", 24, true, false},
    {"SSCommand1", 25, "9.精通者意見価格調書(宅地用) 一覧表", 25, true, false},
    {"SSCommand1", 26, "10.地価公示標準地等の借地権割合(価格)の評定根拠", 26, true, false},
    // Older documents and older public-format tools: on the form, never shown, no action.
    {"SSCommand1", 19, "", -1, false, false, true},
    {"SSCommand1", 23, "", -1, false, false, true},
    {"SSCommand1", 28, "", -1, false, false, true},
    {"SSCommand1", 29, "", -1, false, false, true},
    {"SSCommand1", 49, "", -1, false, false, true},

    {"SSCommand2", 0, "取引事例比較法", 100, true, false},
    {"SSCommand2", 1, "収益還元法", 101, true, false},
    {"SSCommand2", 2, "原価法", 102, true, false},
    {"SSCommand2", 3, "標準価格の査定", 103, true, false},
    {"SSCommand2", 4, "公示（標準）価格からの査定", 104, true, false},
    {"SSCommand2", 5, "鑑定評価額の決定", 105, true, false},
    {"SSCommand2", 6, "借地権としての評価条件", 106, true, false},
    {"SSCommand2", 7, "比準価格", 107, true, false},
    {"SSCommand2", 8, "土地残余法より求める収益価格", 108, true, false},
    {"SSCommand2", 9, "賃料差額により求める収益価格", 109, true, false},
    {"SSCommand2", 10, "評価出来なかった場合の理由・その他の手法により求めた価格", 110, true, false},
    {"SSCommand2", 11, "試算価格の調整と標準価格の査定", 111, true, false},
    {"SSCommand2", 12, "鑑定評価額及び借地権割合決定", 112, true, false},
    {"SSCommand2", 13, "鑑定評価によらなかった査定根拠", 113, true, false},
    {"SSCommand2", 14, "標準宅地調書(住宅地)", 114, true, false},
    {"SSCommand2", 15, "標準宅地調書(商業地)", 115, true, false},
    {"SSCommand2", 16, "標準宅地調書(工業地)", 116, true, false},
    {"SSCommand2", 17, "取引事例(AS-1-1・2)", 117, true, true},
    {"SSCommand2", 18, "収益還元（直接法）", 118, true, true},
    {"SSCommand2", 19, "間接法 (AS-3-1･2)", -1, false, false, true},
    {"SSCommand2", 20, "造成事例", 130, true, true},
    {"SSCommand2", 21, "公・基準地(住・商) (AS-4-1)", 121, true, true},
    {"SSCommand2", 22, "公・基準地(工業地) (AS-4-2)", 122, true, true},
    {"SSCommand2", 23, "評 価 書 印 刷", 123, true, false},
    {"SSCommand2", 24, "事 例 印 刷", 124, true, false},
    {"SSCommand2", 25, "賃貸事例", 125, true, true},

    {"SSCommand3", 0, "取引事例比較法", 200, true, false},
    {"SSCommand3", 1, "収益還元法", 201, true, false},
    {"SSCommand3", 2, "原 価 法", 202, true, false},
    {"SSCommand3", 3, "標準価格の査定", 203, true, false},
    {"SSCommand3", 4, "公示（標準）価格からの査定", 204, true, false},
    {"SSCommand3", 5, "鑑定評価額の決定", 205, true, false},
    {"SSCommand3", 6, "５万㎡の宅地としての価格の決定", 206, true, false, true},
    {"SSCommand3", 7, "借地権としての評価条件", 207, true, false},
    {"SSCommand3", 8, "比 準 価 格", 208, true, false},
    {"SSCommand3", 9, "土地残余法より求める収益価格", 209, true, false},
    {"SSCommand3", 10, "賃料差額により求める収益価格", 210, true, false},
    {"SSCommand3", 11, "評価出来なかった場合の理由・その他の手法により求めた価格", 211, true, false},
    {"SSCommand3", 12, "試算価格の調整と標準価格の査定", 212, true, false},
    {"SSCommand3", 13, "鑑定評価額及び借地権割合決定", 213, true, false},
    {"SSCommand3", 14, "鑑定評価によらなかった査定根拠", 214, true, false},
    {"SSCommand3", 15, "大規模工場用地 (標準宅地調書)", 215, true, false},
    {"SSCommand3", 16, "取引事例(AF-1-1・2)", 216, true, true},
    {"SSCommand3", 17, "収益還元（直接法）", 217, true, true},
    {"SSCommand3", 18, "間接法 (AF-3-1･2)", -1, false, false, true},
    {"SSCommand3", 19, "造成事例", 219, true, true},
    {"SSCommand3", 20, "公・基準地 (AF-4)", 220, true, true},
    {"SSCommand3", 21, "評 価 書 印 刷", 221, true, false},
    {"SSCommand3", 22, "事 例 印 刷", 222, true, false},
    {"SSCommand3", 23, "賃貸事例", 223, true, true},

    {"SSCommand4", 0, "原　　価　　法", 300, true, false},
    {"SSCommand4", 1, "開発法から求める手法･更地想定価格", 301, true, false, true},
    {"SSCommand4", 2, "取引事例比較法", 302, true, false},
    {"SSCommand4", 3, "収益還元法", 303, true, false},
    {"SSCommand4", 4, "標準価格の査定", 304, true, false},
    {"SSCommand4", 5, "公示（標準）価格からの査定", 305, true, false},
    {"SSCommand4", 6, "鑑定評価額の決定", 306, true, false},
    {"SSCommand4", 7, "標準的な土地の開発計画の概要", 307, true, false, true},
    {"SSCommand4", 8, "ゴルフ場用地等 (標準宅地調書)", 308, true, false},
    {"SSCommand4", 9, "取引事例(AG-1-1・2)", 309, true, true},
    {"SSCommand4", 10, "公・基準地 (AG-2)", 310, true, true},
    {"SSCommand4", 11, "評 価 書 印 刷", 311, true, false},
    {"SSCommand4", 12, "事 例 印 刷", 312, true, false},
};

// Buttons that open a window of the report series by name: enabled once that window is built (its
// form registered), opened through the navigation (store/navigation.h). Button i of a series' panel
// opens page i + 1 of the series (its menu code is the series base + i).
enum class Open { Page, Show, DispNoCaller };
struct WindowLaunch {
    std::string window;
    Open how = Open::Page;
};

// The tax-office documents of the title panel, each its own window.
const std::pair<int, const char*> kDocumentButtons[] = {
    {10, "SO_OPT_01"}, {15, "SO_OPT_02"}, {16, "SO_OPT_022"}, {17, "SO_OPT_023"}, {18, "SO_OPT_03"},
    {20, "SO_OPT_12"}, {21, "SO_OPT_06"}, {22, "SO_OPT_07"},  {25, "SO_OPT_11"},  {26, "SO_OPT_13"},
};

std::optional<WindowLaunch> findWindowLaunch(const std::string& array, int index) {
    if (array == "SSCommand1" && index == 1) return WindowLaunch{"SO_02", Open::Show};
    if (array == "SSCommand1")
        for (const auto& [button, window] : kDocumentButtons)
            if (index == button) return WindowLaunch{window, Open::Show};
    if (array == "SSCommand2" && index == 24) return WindowLaunch{"SO_PRN_02", Open::Show};
    if (array == "SSCommand3" && index == 22) return WindowLaunch{"SO_PRN_04", Open::Show};
    if (array == "SSCommand4" && index == 12) return WindowLaunch{"SO_PRN_06", Open::Show};
    struct Panel {
        const char* array;
        const SOU_SOUZO::SheetSeries& series;
        int printButton;
    };
    const Panel panels[] = {{"SSCommand2", SOU_SOUZO::GeneralSheetSeries(), 23},
                            {"SSCommand3", SOU_SOUZO::LargeFactorySheetSeries(), 21},
                            {"SSCommand4", SOU_SOUZO::GolfSheetSeries(), 11}};
    for (const Panel& p : panels) {
        if (array != p.array) continue;
        if (index == p.printButton) return WindowLaunch{std::string(p.series.printWindow), Open::Show};
        if (const SOU_SOUZO::SheetPage* page = p.series.page(index + 1))
            return WindowLaunch{std::string(page->window), Open::Page};
    }
    return std::nullopt;
}

bool windowBuilt(const std::string& array, int index) {
    const auto w = findWindowLaunch(array, index);
    return w && SOU_SOUZO::IsWindowBuilt(w->window);
}

void openWindow(const WindowLaunch& w, SO_MENU1& menu) {
    switch (w.how) {
    case Open::Page: SOU_SOUZO::OpenPageFromMenu(w.window, menu); break;
    case Open::Show:
        if (forms::Form* f = SOU_SOUZO::OpenWindow(w.window)) f->Show();
        break;
    case Open::DispNoCaller:
        if (forms::Form* f = SOU_SOUZO::OpenWindow(w.window)) {
            if (auto* page = dynamic_cast<SOU_SOUZO::SeriesWindow*>(f))
                page->Disp(nullptr);
            else
                f->Show();
        }
        break;
    }
}

struct Wizard {
    const char* caption;
    const char* frame;
};
const Wizard kWizards[] = {
    {"事 例 取 込　　　[2025]", "入力  (３次データ・閲覧４次データ取込)"},
    {"事 例 作 成　　　[2025]", "出力  (プライベートデータ作成)"},
    {"履歴管理情報作成", "出力 （報告）"},
    {"Ｖ－ＬＯＴ　ＣＳＶ出力", "出力 （Ｖ－ＬＯＴ）"},
};

const char* const kCategoryCaptions[] = {"表題・標準地", "一般の標準地", "大規模工場用地", "ゴルフ場",
                                         "JAREA授受",    "最寄検索",     "ナビゲーション"};

const Entry* findEntry(const std::string& array, int index) {
    for (const Entry& e : kEntries)
        if (array == e.array && index == e.index) return &e;
    return nullptr;
}

std::string launchKey(const std::string& array, int index) { return array + "(" + std::to_string(index) + ")"; }

std::map<std::string, SO_MENU1::Launch>& launchers() {
    static std::map<std::string, SO_MENU1::Launch> table = [] {
        std::map<std::string, SO_MENU1::Launch> t;
        t[launchKey("SSCommand1", 0)] = [](SO_MENU1& m) { m.OpenTitlePage(); };
        t[launchKey("SSCommand1", 24)] = [](SO_MENU1& m) { m.OpenSystemSettings(); };
        t[launchKey("SSCommand1", 2)] = [](SO_MENU1& m) {
            // The editor opens on the open valuation file's tables with no key.
            tables::hjnState().CurrentHjnKey = {};
            SO_HJN_1::Disp(&m, "", "", "", "");
        };
        t[launchKey("SSCommand1", 3)] = [](SO_MENU1&) {
            // The format editor on the open valuation file's formats, no zone and no name.
            tables::you4State().CurrentYou4Key.zone.clear();
            tables::you4State().CurrentYou4Key.name.clear();
            SO_YOU_4::Disp("", "");
        };
        // The regional-differential breakdowns of the open file's lands.
        t[launchKey("SSCommand1", 4)] = [](SO_MENU1&) {
            SO_HOSEI_PRN dialog;
            dialog.Load();
            dialog.Disp();
            if (dialog.isLoaded()) dialog.Unload();
        };
        // The comparison-table and factor-format exchanges, with the base data, other files and the
        // sibling product's data (button 5 and its tool), and through a folder (button 6).
        t[launchKey("SSCommand1", 5)] = t["ID_比準表・要因項目データ授受"] = [](SO_MENU1& m) {
            exchange::comparison::OpenHijunAll(&m);
        };
        t[launchKey("SSCommand1", 6)] = [](SO_MENU1& m) { exchange::comparison::OpenHijunFDAll(&m); };
        // The older worksheet forms: tools of the bar placed on neither band.
        auto older = [](const char* window, int code) {
            return [window, code](SO_MENU1& m) {
                if (!SOU_SOUZO::IsWindowBuilt(window)) return;
                m.ReturnToFileList = 0;
                core::openFile().SheetMenuCode = code;
                m.Hide();
                if (forms::Form* f = SOU_SOUZO::OpenWindow(window)) f->Show();
            };
        };
        t["ID_旧評定根基等明細書"] = older("SO_OPT_04", 19);
        t["ID_旧意見価格調書"] = older("SO_OPT_08", 23);
        t["ID_標準地番号一括変換"] = [](SO_MENU1& m) {
            m.ReturnToFileList = 0;
            SO_KeyChange dialog;
            dialog.Load();
            dialog.Disp(1);
            dialog.Unload();
        };
        // The re-valuation navigator: non-modal beside the menu.
        t[launchKey("SSCommandNabi", 0)] = t["ID_再評価ナビ"] = [](SO_MENU1&) { SO_WizFile::open().Disp(); };
        t["ID_収益チェックマスタ"] = [](SO_MENU1& m) {
            KAN_OPT_002_SET window;
            window.Load();
            window.Disp(&m, "住宅");
            window.Unload();
        };
        t["ID_一括削除"] = [](SO_MENU1&) {
            // Shown as it is stored, without its title line or preset marks.
            SO_DEL dialog;
            dialog.Load();
            dialog.Show(true);
            dialog.Unload();
        };
        // The V-LOT export of the open file's standard lands.
        t[launchKey("SSCommand5", 3)] = [](SO_MENU1&) { exchange::csv::OpenVlotCsvExport(); };
        // The public-format export (事例作成): a modal wizard over the menu.
        t[launchKey("SSCommand5", 1)] = [](SO_MENU1&) {
            exchange::pubformat::ui::KAN_WizPub01 wizard;
            wizard.Load();
            wizard.Disp(0);
        };
        // The history records of the public format (履歴管理情報作成): a modal wizard over the menu.
        t[launchKey("SSCommand5", 2)] = [](SO_MENU1&) {
            exchange::pubformat::ui::KAN_WizPub03 wizard;
            wizard.Load();
            wizard.Disp();
        };
        // The public-format import (事例取込): a modal wizard over the menu; its 管理番号置換 opens the
        // case-number replacement once the wizard has closed.
        t[launchKey("SSCommand5", 0)] = [](SO_MENU1&) {
            using exchange::pubformat::ui::KAN_WizPub2025;
            bool replaceKeys = false;
            KAN_WizPub2025::KeyChanger = [&replaceKeys] { replaceKeys = true; };
            {
                KAN_WizPub2025 wizard;
                wizard.Load();
                wizard.Disp("一般");
            }
            KAN_WizPub2025::KeyChanger = nullptr;
            if (replaceKeys) {
                KAN_JireiKeyChange dialog;
                dialog.Load();
                dialog.Disp(false, "");
                dialog.Unload();
            }
        };
        // The general transaction card: the one the case store keeps (loaded hidden by a tool, or new).
        t[launchKey("SSCommand2", 17)] = [](SO_MENU1& m) {
            if (auto* card = dynamic_cast<SO_T01_1*>(&cases::transactionCard(1).cardForm())) card->Disp(&m);
        };
        // The large-factory and golf-course transaction cards, the same way.
        t[launchKey("SSCommand3", 16)] = [](SO_MENU1& m) {
            if (auto* card = dynamic_cast<SO_T02_1*>(&cases::transactionCard(2).cardForm())) card->Disp(&m);
        };
        t[launchKey("SSCommand4", 9)] = [](SO_MENU1& m) {
            if (auto* card = dynamic_cast<SO_T03_1*>(&cases::transactionCard(3).cardForm())) card->Disp(&m);
        };
        // The published land-price cards (公示地・基準地) of the four kinds, on no case.
        t[launchKey("SSCommand2", 21)] = [](SO_MENU1& m) { cases::published::OpenPublishedCard(1, &m); };
        t[launchKey("SSCommand2", 22)] = [](SO_MENU1& m) { cases::published::OpenPublishedCard(2, &m); };
        t[launchKey("SSCommand3", 20)] = [](SO_MENU1& m) { cases::published::OpenPublishedCard(3, &m); };
        t[launchKey("SSCommand4", 10)] = [](SO_MENU1& m) { cases::published::OpenPublishedCard(4, &m); };
        // The direct-method income master: the general series, its tool, and the large-factory series.
        t[launchKey("SSCommand2", 18)] = [](SO_MENU1& m) { cases::ui::OpenDirectMethodCardFromMenu(&m, 0); };
        // The tool opens the card as the general series' button does, under a code of its own.
        t["ID_Qv収益（直接）カード"] = [](SO_MENU1& m) {
            core::openFile().SheetMenuCode = 120;
            m.Hide();
            cases::ui::OpenDirectMethodCardFromMenu(&m, 0);
        };
        t[launchKey("SSCommand3", 17)] = [](SO_MENU1& m) { cases::ui::OpenDirectMethodCardFromMenu(&m, 1); };
        // The rental case card: the general series and the large-factory series.
        t[launchKey("SSCommand2", 25)] = [](SO_MENU1& m) { cases::ui::OpenRentalCardFromMenu(&m, 0); };
        t[launchKey("SSCommand3", 23)] = [](SO_MENU1& m) { cases::ui::OpenRentalCardFromMenu(&m, 1); };
        // The development case master: the general and the large-factory series.
        t[launchKey("SSCommand2", 20)] = [](SO_MENU1& m) { cases::ui::OpenDevelopmentCardFromMenu(&m, 0); };
        t[launchKey("SSCommand3", 19)] = [](SO_MENU1& m) { cases::ui::OpenDevelopmentCardFromMenu(&m, 1); };
        // The price and assumed-building list: the menu gives way to it.
        t["ID_価格・想定建物一覧"] = [](SO_MENU1& m) {
            m.Unload();
            if (forms::Form* f = SOU_SOUZO::OpenWindow("SO_TOOL_01")) f->Show();
        };
        // The income-price breakdown list, likewise.
        t["ID_収益価格算定一覧表"] = [](SO_MENU1& m) {
            m.Unload();
            if (forms::Form* f = SOU_SOUZO::OpenWindow("SO_TOOL_02")) f->Show();
        };
        // The case-drawing window without a caller: the menu hides and is shown again when it closes.
        t["ID_事例地の図面設定"] = [](SO_MENU1& m) {
            m.ReturnToFileList = 0;
            m.SAVE_SO_MENU1();  // stores the code of the previous launch
            m.DATA_GET_SET_01();
            core::openFile().SheetMenuCode = 126;
            m.Hide();
            maps::ui::KAN_MAP::open().Disp(nullptr, "", 0);
        };
        // The map settings of the open valuation file, and the map of every registered standard land.
        t["ID_MAP設定"] = [](SO_MENU1& m) { frmMapSetting::Disp(m); };
        t["ID_地図表示"] = [](SO_MENU1& m) {
            if (KELMAR::MapWindowAvailable(m.name())) KELMAR::ShowMapWindow(m, 0, nullptr, true);
        };
        // The appraisal workbook import: modal over the menu; what it imported stays stored.
        t["ID_エクセル評価書取込"] = [](SO_MENU1& m) {
            SO_IMP_XLS wizard;
            wizard.Disp(&m);
            if (wizard.isLoaded()) wizard.Unload();
        };
        t["ID_印刷設定"] = [](SO_MENU1& m) {
            PrinterOpt::ShowFor(m.name());
        };
        return t;
    }();
    return table;
}

SO_MENU1::Launch replaceLauncher(const std::string& key, SO_MENU1::Launch open) {
    auto& t = launchers();
    SO_MENU1::Launch previous;
    if (auto it = t.find(key); it != t.end()) previous = std::move(it->second);
    if (open)
        t[key] = std::move(open);
    else
        t.erase(key);
    return previous;
}

const SO_MENU1::Launch* launcher(const std::string& key) {
    auto& t = launchers();
    auto it = t.find(key);
    return it == t.end() ? nullptr : &it->second;
}

std::string menuFileFolder() {
    char num[16];
    std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num;
}


// Tools that only run once the screen behind them exists (their launcher is registered).
const char* const kLaunchTools[] = {
    "ID_印刷設定", "ID_収益チェックマスタ", "ID_再評価ナビ", "ID_標準地番号一括変換",
    "ID_事例地の図面設定", "ID_価格・想定建物一覧", "ID_収益価格算定一覧表", "ID_一括削除",
    "ID_比準表・要因項目データ授受", "ID_Qv収益（直接）カード", "ID_エクセル評価書取込", "ID_MAP設定", "ID_地図表示",
};

}  // namespace

SO_MENU1::Launch SO_MENU1::RegisterLaunch(const std::string& arrayName, int index, Launch open) {
    return replaceLauncher(launchKey(arrayName, index), std::move(open));
}

SO_MENU1::Launch SO_MENU1::RegisterTool(const std::string& id, Launch run) {
    return replaceLauncher(id, std::move(run));
}

forms::Color SO_MENU1::CategoryColor(int i) {
    static const forms::Color colours[] = {forms::rgb(255, 128, 0), forms::rgb(128, 0, 128), forms::rgb(0, 192, 0), forms::rgb(0, 0, 192),
                                           forms::rgb(0, 128, 0),   forms::rgb(128, 128, 0), forms::rgb(0, 192, 192)};
    return i >= 0 && i < 7 ? colours[i] : forms::kDefaultColor;
}

SO_MENU1::SO_MENU1() : Form("SO_MENU1", "メインメニュー") {
    setMdiChild(true);
    setSize(15000, 10500);
    setWindowState(2);  // the menu fills the main window
    SSPanel2.add(1);
    ImText2.add(0).setLocked(true);
    ImText2[0].setMultiLine(true);
    ImText2[0].setSize(0, 700);
    Image1.add(0).setStretchImage(true);
    buildButtons();
    buildToolbar();

    row({&ImText2[0]}, &SSPanel2[1]);
    row({&LabelKen, forms::caption("", 600), &LabelName, forms::stretch()}, &SSPanel2[1]);
    row({&SSPanel2[1]});
    row({&Image1[0]});
    {
        forms::LayoutItem item;
        item.control = &SSScroll1;
        row(std::vector<forms::LayoutItem>{item}, nullptr, true);
    }
    SSPanelBody.setParent(&SSScroll1);
    row({&SSPanelBody}, &SSScroll1);
    layout(&SSScroll1).rows.back().expand = true;
    std::vector<forms::LayoutItem> body;
    for (forms::Control* c : {static_cast<forms::Control*>(&SSPanelLeft), static_cast<forms::Control*>(&SSPanel1[0]),
                              static_cast<forms::Control*>(&SSPanel1[1]), static_cast<forms::Control*>(&SSPanel1[2]),
                              static_cast<forms::Control*>(&SSPanel1[3]), static_cast<forms::Control*>(&SSPanel1[4]),
                              static_cast<forms::Control*>(&SSPanel1[5]), static_cast<forms::Control*>(&SSPanel1[6])}) {
        forms::LayoutItem item;
        item.control = c;
        body.push_back(item);
    }
    body.push_back(forms::stretch());
    row(body, &SSPanelBody);
    layout(&SSPanelBody).rows.back().expand = true;  // the category column runs down the page

    onLoad = [this] { formLoad(); };
    onResize = [this] { Resize(); };
    onQueryUnload = [this](bool&, int mode) {
        if (mode == 0) ReturnToFileList = 1;  // the close box always goes back to the list
    };
    onUnload = [this] { formUnload(); };
}

SO_MENU1::~SO_MENU1() = default;

forms::ControlArray<forms::Button>* SO_MENU1::arrayByName(const std::string& name) {
    if (name == "SSCommand1") return &SSCommand1;
    if (name == "SSCommand2") return &SSCommand2;
    if (name == "SSCommand3") return &SSCommand3;
    if (name == "SSCommand4") return &SSCommand4;
    if (name == "SSCommand5") return &SSCommand5;
    if (name == "SSCommandNabi") return &SSCommandNabi;
    if (name == "SSCommandPointMap") return &SSCommandPointMap;
    return nullptr;
}

void SO_MENU1::buildButtons() {
    SSPanelLeft.setParent(&SSPanelBody);
    for (int i = 0; i < 7; ++i) {
        auto& b = SSCommandMenu.add(i);
        b.setCaption(kCategoryCaptions[i]);
        b.setParent(&SSPanelLeft);
        row({&b}, &SSPanelLeft);
        auto& p = SSPanel1.add(i);
        p.setParent(&SSPanelBody);
        p.setVisible(false);
    }
    SSPanel1[4].setCaption("公的土地評価フォーマットの入出力");
    SSCommandMenu.onClick([this](int i) { ChooseCategory(i); });

    const std::string panels[] = {"SSCommand1", "SSCommand2", "SSCommand3", "SSCommand4"};
    for (int p = 0; p < 4; ++p) {
        auto* array = arrayByName(panels[p]);
        int shown = 0;
        for (const Entry& e : kEntries)
            if (panels[p] == e.array && !e.hidden) ++shown;
        // A long category stands in two columns, so that every command is in view on a 768-line
        // screen without scrolling the category buttons away.
        const bool twoColumns = shown > kMenuEntriesPerColumn;
        if (twoColumns) {
            for (int c = 0; c < 2; ++c) SSPanelColumn.add(2 * p + c).setParent(&SSPanel1[p]);
            row({&SSPanelColumn[2 * p], &SSPanelColumn[2 * p + 1], forms::stretch()}, &SSPanel1[p]);
        }
        int placed = 0;
        for (const Entry& e : kEntries) {
            if (panels[p] != e.array) continue;
            auto& b = array->add(e.index);
            b.setCaption(e.caption);
            forms::Control* column =
                twoColumns ? &SSPanelColumn[2 * p + (placed < (shown + 1) / 2 ? 0 : 1)] : &SSPanel1[p];
            b.setParent(column);
            b.setEnabled(launcher(launchKey(e.array, e.index)) != nullptr || windowBuilt(e.array, e.index));
            b.setVisible(!e.hidden);
            b.setBackColor(kLeaveGrey);
            if (p == 0) b.setAppearance(kFlat);
            if (!e.hidden) {
                row({&b, forms::stretch()}, column);
                ++placed;
            }
        }
        array->onClick([this, name = panels[p]](int i) { Launch_(name, i); });
        array->onMouseEnter([this, name = panels[p]](int i) { HoverLaunchButton(name, i, true); });
        array->onMouseLeave([this, name = panels[p]](int i) { HoverLaunchButton(name, i, false); });
    }
    for (int i = 0; i < 4; ++i) {
        auto& b = SSCommand5.add(i);
        b.setCaption(kWizards[i].caption);
        b.setParent(&SSPanel1[4]);
        b.setEnabled(launcher(launchKey("SSCommand5", i)) != nullptr);
        b.setBackColor(kLeaveGrey);
        field(kWizards[i].frame, {&b}, &SSPanel1[4]);
    }
    SSCommand5.onClick([this](int i) { Wizard_(i); });
    SSCommand5.onMouseEnter([this](int i) { HoverLaunchButton("SSCommand5", i, true); });
    SSCommand5.onMouseLeave([this](int i) { HoverLaunchButton("SSCommand5", i, false); });

    auto& point = SSCommandPointMap.add(0);
    point.setCaption("最寄検索");
    point.setParent(&SSPanel1[5]);
    point.setEnabled(launcher(launchKey("SSCommandPointMap", 0)) != nullptr);
    row({&point, forms::stretch()}, &SSPanel1[5]);
    SSCommandPointMap.onClick([this](int i) {
        if (auto* run = launcher(launchKey("SSCommandPointMap", i))) (*run)(*this);
    });

    auto& nabi = SSCommandNabi.add(0);
    nabi.setCaption("再 評 価 ナ ビ");
    nabi.setParent(&SSPanel1[6]);
    auto& msg = LabelWizMsg_Nabi.add(0);
    msg.setParent(&SSPanel1[6]);
    msg.setWordWrap(true);
    row({&nabi, &msg, forms::stretch()}, &SSPanel1[6]);
    nabi.setEnabled(launcher(launchKey("SSCommandNabi", 0)) != nullptr);
    SSCommandNabi.onClick([this](int i) {
        ReturnToFileList = 1;
        core::openFile().SheetMenuCode = 11;
        if (auto* run = launcher(launchKey("SSCommandNabi", i))) (*run)(*this);
    });
}

void SO_MENU1::buildToolbar() {
    auto& tb = SSActiveToolBars1;
    struct T {
        const char* id;
        const char* caption;
    };
    for (const T& t : std::initializer_list<T>{
             {"ID_戻る", "戻る"}, {"ID_印刷設定", "印刷設定"}, {"ID_変動率マスタ", "月率変動率マスタ"},
             {"ID_収益チェックマスタ", "収益チェックマスタ"}, {"ID_再評価ナビ", "再評価ナビ..."},
             {"ID_標準地番号一括変換", "標準地番号一括変換"}, {"ID_事例地の図面設定", "事例地の図面設定"},
             {"ID_価格・想定建物一覧", "価格・想定建物一覧"}, {"ID_収益価格算定一覧表", "収益価格算定一覧表"},
             {"ID_一括削除", "一括削除..."}, {"ID_比準表・要因項目データ授受", "比準表・要因項目データ授受"},
             {"ID_Qv収益（直接）カード", "Qv収益（直接）カード"}, {"ID_エクセル評価書取込", "エクセル評価書取込"},
             {"ID_MAP設定", "MAP設定"}, {"ID_地図表示", "全対象地の位置表示"}, {"ID_旧評定根基等明細書", "旧評定根基等明細書"},
             {"ID_旧意見価格調書", "旧意見価格調書"}})
        tb.addTool(t.id, t.caption);
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_印刷設定", "", "ID_戻る"});
    tb.addMenu("ID_ﾂｰﾙ", "ﾂｰﾙ(&T)",
               {"ID_変動率マスタ", "ID_収益チェックマスタ", "", "ID_再評価ナビ", "ID_標準地番号一括変換",
                "ID_事例地の図面設定", "ID_価格・想定建物一覧", "ID_収益価格算定一覧表", "", "ID_一括削除", "",
                "ID_比準表・要因項目データ授受", "", "ID_Qv収益（直接）カード"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_ﾂｰﾙ"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_標準地番号一括変換", "", "ID_事例地の図面設定", "",
                            "ID_価格・想定建物一覧", "", "ID_収益価格算定一覧表", "", "ID_エクセル評価書取込", "",
                            "ID_MAP設定", "", "ID_地図表示", "", "ID_比準表・要因項目データ授受"});
    for (const char* id : kLaunchTools) tb.setToolEnabled(id, launcher(id) != nullptr);
    tb.setToolEnabled("ID_旧評定根基等明細書", SOU_SOUZO::IsWindowBuilt("SO_OPT_04"));
    tb.setToolEnabled("ID_旧意見価格調書", SOU_SOUZO::IsWindowBuilt("SO_OPT_08"));
    tb.setToolEnabled("ID_変動率マスタ", KAN_HENDO::Available());
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };
}

void SO_MENU1::formLoad() {
    // The series navigators come back here when a page closes with no jump pending.
    // A menu destroyed meanwhile (another made in its place) shows nothing.
    SOU_SOUZO::SetMainMenu([this, alive = std::weak_ptr<int>(alive_)](bool refreshTitle) {
        if (alive.expired()) return;
        Show();
        if (refreshTitle) Disp_Title();
    });
    KELMAR::DisableNumberSpins(*this);
    InitMenuLayout();
    setCaption("メインメニュー [" + menuFileFolder() + "]");
    Disp_Title();
    Disp_SET();
    const std::string menuDb = SOU_SOUZO::MenuDatabasePath();
    if (!QvGlobal::FileExists(menuDb)) SOU_SOUZO::CreateFileListDatabase("SO_MENU1", menuDb);
    LOAD_SO_MENU1();
    ReturnToFileList = 1;
    core::openFile().PageJumpPending = 0;
}

void SO_MENU1::InitMenuLayout() {
    SSPanelBody.setSize(20000, 15000);
    SetScrollPosition(SSScroll1, 0, 0);
    SSScroll1.setContentSize(20000, 15000);
    SSPanelLeft.setGeometry(0, 0, 0, 15000);
    for (auto& p : SSPanel1) p.setGeometry(0, 0, 20000, 15000);
    // Text black is the buttons' own colour; setting it would also paint disabled buttons black.
    for (auto& b : SSCommand1) b.setCaption(KELMAR::TrimBlanks(b.caption()));
}

void SO_MENU1::Resize() {
    // The view lays the page out from the rows; the scroll area keeps its content size.
    SSScroll1.setContentSize(20000, 15000);
}

void SO_MENU1::SetScrollPosition(forms::ScrollPanel& scroll, int vPosition, int hPosition) {
    try {
        scroll.setVPosition(vPosition);
    } catch (const std::exception&) {
    }
    try {
        scroll.setHPosition(hPosition);
    } catch (const std::exception&) {
    }
}

void SO_MENU1::ChooseCategory(int i) {
    if (i < 0 || i > 6) return;
    for (int k = 0; k < 7; ++k) {
        SSPanel1[k].setVisible(false);
        SSCommandMenu[k].setBackColor(forms::kDefaultColor);
        SSCommandMenu[k].setForeColor(forms::kDefaultColor);
    }
    Resize();
    SSPanel1[i].setVisible(true);
    SSCommandMenu[i].setBackColor(CategoryColor(i));
    SSCommandMenu[i].setForeColor(kWhite);
    setBackColor(CategoryColor(i));
    category_ = i;
}

void SO_MENU1::Disp_Title() {
    KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
    ImText2[0].setText(core::openFile().FileTitleLine);
}

void SO_MENU1::Disp_SET() {
    ShowDefaultOfficeCodes(LabelKen, LabelName);
    LabelWizMsg_Nabi[0].setCaption(
        "ファイル選択で、前年のデータを複写して、今回の評価書を作成する場合など\r\n"
        "ウイザードのステップに従って、処理を行ってください。\r\n\r\n");
}

void SO_MENU1::LOAD_SO_MENU1() {
    auto& o = core::openFile();
    o.SheetMenuCode = 0;
    ChooseCategory(0);
    const auto code = SOU_SOUZO::ReadRememberedMenuCode();
    if (!code) return;
    o.SheetMenuCode = *code;
    ChooseCategory(SOU_SOUZO::MenuGroupOfCode(*code));
}

void SO_MENU1::SAVE_SO_MENU1() { SOU_SOUZO::WriteRememberedMenuCode(core::openFile().SheetMenuCode); }

void SO_MENU1::DATA_GET_SET_01() {
    auto& o = core::openFile();
    o.PrefectureMark = "(県)";
    o.CurrentMdbPath = menuFileFolder() + "/SO_SET01.MDB";
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
    try {
        auto rs = db.openTable("実数テーブル", "IDX1");
        static const char* const marks[] = {"(県)", "(都)", "(府)", "(道)"};
        for (int n = 14; n <= 17; ++n) {
            rs.Seek("=", {1, n});
            if (!rs.NoMatch() && rs["値"].toDouble() == 1) o.PrefectureMark = marks[n - 14];
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
}

void SO_MENU1::Launch_(const std::string& arrayName, int index) {
    const Entry* e = findEntry(arrayName, index);
    const Launch* run = launcher(launchKey(arrayName, index));
    std::optional<WindowLaunch> window;
    if (!run) window = findWindowLaunch(arrayName, index);
    if (window && !SOU_SOUZO::IsWindowBuilt(window->window)) window.reset();
    if (!e || (!run && !window)) return;
    auto& o = core::openFile();
    // A survey sheet opens on a file without lands: its restores are how a file gets its first ones.
    const bool survey = window && SOU_SOUZO::IsSurveySheetName(window->window);
    if (arrayName != "SSCommand1" && !e->card && !survey && !QvGlobal::FileExists(menuFileFolder() + "/SO_02.MDB")) {
        std::fputc('\a', stderr);
        forms::MsgBox("標準地を先に登録してください！");
        return;
    }
    ReturnToFileList = 0;
    SAVE_SO_MENU1();  // stores the code of the previous launch
    DATA_GET_SET_01();
    if (e->code >= 0) o.SheetMenuCode = e->code;
    if (e->hide) Hide();
    if (run)
        (*run)(*this);
    else
        openWindow(*window, *this);
}

void SO_MENU1::Wizard_(int index) {
    if (const Launch* run = launcher(launchKey("SSCommand5", index))) (*run)(*this);
}

void SO_MENU1::ToolCommand(const std::string& id) {
    if (id == "ID_戻る") {
        ReturnToFileList = 1;
        Unload();
        return;
    }
    if (id == "ID_変動率マスタ") {
        OpenMonthlyRateMaster();
        return;
    }
    const Launch* run = launcher(id);
    if (!run) return;  // menu titles and tools without an action
    (*run)(*this);
}

void SO_MENU1::OpenMonthlyRateMaster() {
    const std::string region = core::openFile().DefaultPrefectureCode + "000";
    const double year = KELMAR::GetPriceTimePart("価格年");
    const double month = KELMAR::GetPriceTimePart("価格月");
    auto& period = core::timeAdjustment();
    period.TransactionYear = year - 1;
    period.TransactionMonth = month;
    period.TransactionDay = 1;
    period.ValuationYear = year;
    period.ValuationMonth = month;
    period.ValuationDay = 1;
    KAN_HENDO::Disp(0, region, "");
}

void SO_MENU1::HoverLaunchButton(const std::string& arrayName, int index, bool over) {
    static const std::pair<const char*, int> colourOf[] = {
        {"SSCommand1", 0}, {"SSCommand2", 1}, {"SSCommand3", 2}, {"SSCommand4", 3}, {"SSCommand5", 4}};
    auto* array = arrayByName(arrayName);
    if (!array || !array->exists(index)) return;
    int cat = -1;
    for (auto& [n, c] : colourOf)
        if (arrayName == n) cat = c;
    if (cat < 0) return;
    auto& b = (*array)[index];
    if (over) {
        b.setBackStyle(0);
        b.setBackColor(CategoryColor(cat));
        b.setForeColor(kWhite);
        if (cat == 0) b.setAppearance(kRaised);
    } else {
        b.setBackStyle(1);
        b.setBackColor(kLeaveGrey);
        b.setForeColor(kBlack);
        if (cat >= 2) b.setFont(b.fontName(), b.fontSize(), false);
        if (cat == 0) b.setAppearance(kFlat);
    }
}

void SO_MENU1::OpenSystemSettings() {
    if (settings_ && settings_->isLoaded()) {
        settings_->Show();
        return;
    }
    settings_ = std::make_unique<SO_SET_01>();
    settings_->caller = this;
    settings_->Disp();
}

void SO_MENU1::OpenTitlePage() {
    if (titlePage_ && titlePage_->isLoaded()) {
        titlePage_->Show();
        return;
    }
    titlePage_ = std::make_unique<SO_01>();
    titlePage_->Load();
    static_cast<SO_01&>(*titlePage_).Disp(nullptr);
}

void SO_MENU1::formUnload() {
    SOU_SOUZO::SetMainMenu(nullptr);
    SAVE_SO_MENU1();
    DATA_GET_SET_01();
    if (ReturnToFileList != 1) return;
    KELMAR::CleanWorkFiles("", true);
    if (onReturnToFileList) onReturnToFileList();
}

/*
 * Offers loosely related services for card forms and for tools that store cases: region names in
 * an INI file, land types in the case tables, pictures and lists on forms. Form helpers look
 * controls up by name and skip missing ones, so one routine fits cards with different controls.
 * Normalising a land type chains several functions: the stored code is checked, the type is
 * replaced through an INI table, and its new code comes from lists kept loaded between calls.
 */
#include "cases/card_support.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_codes.h"
#include "core/grid/kelmar_controls.h"
#include "core/common/print_v7_number.h"
#include "masters/codes/uni_code.h"
#include "store/transaction.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"

namespace Sou_jirei {

namespace {

std::string hendoFile() { return GetYearDataPath() + "/HendoName.Ini"; }

// Strips half-width blanks from both ends; tabs and full-width blanks stay. A text of nothing but
// blanks has to return early, because substr would throw on a start of npos.
std::string trimCardBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// Writer and reader both build their key here, so a changed pattern would orphan the entries
// already in the file. The name "A" with number 12 gives "A-000012".
std::string HendoNameKey(const std::string& caseName, double caseNumber) {
    return caseName + "-" + PRINT_V7::FormatPattern(caseNumber, "000000");
}

int WriteHendoName(const std::string& kind, const std::string& caseName, double caseNumber,
                   const std::string& regionName) {
    if (kind.empty() || cases::IsNoKey(caseName, caseNumber) || regionName.empty()) return 0;
    return QvGlobal::WriteIni(kind, HendoNameKey(caseName, caseNumber), hendoFile(), regionName) ? -1 : 0;
}

std::string ReadHendoName(const std::string& kind, const std::string& caseName, double caseNumber) {
    if (kind.empty() || cases::IsNoKey(caseName, caseNumber)) return {};
    return QvGlobal::ReadIni(kind, HendoNameKey(caseName, caseNumber), hendoFile());
}

int TochiKubunFromRuikei(const dao::Variant& lotTypeCode) {
    double code = 0;
    if (!lotTypeCode.isNull() && !lotTypeCode.isEmpty()) {
        const std::string t = trimCardBlanks(lotTypeCode.toText());
        // Text that is not a number counts as 0 even if the parse left something in code, and 0
        // falls into class 3 below. A text " 6 " is trimmed to "6" and gives 2.
        if (!t.empty() && !dao::parseNumber(t, code)) code = 0;
    }
    return code == 2 || code == 3 || code == 6 || code == 7 ? 2 : 3;
}

std::string ReplaceTochiShubetsu(const std::string& landType) {
    return KELMAR::ReadKelmarIni("土地の種別置換", landType);
}

std::string GetTochiShubetsuCode(int listNumber, const std::string& landType, const std::string& subList) {
    if (KELMAR::TrimBlanks(landType).empty()) return {};
    // Reading the unified lists takes tens of milliseconds and an import asks once per case.
    static std::unique_ptr<masters::clsUniCode2011> lists;
    static std::string listsFolder;
    if (!lists || listsFolder != core::folders().UniCodeLoadFolder) {
        // The object is built before the folder is remembered: if this throws, the old folder name
        // stays and the next call tries again.
        lists = std::make_unique<masters::clsUniCode2011>();
        listsFolder = core::folders().UniCodeLoadFolder;
    }
    const auto code = lists->FindName2Code(listNumber, landType, subList);
    return code ? std::to_string(*code) : std::string();
}

void NormalizeTochiShubetsu(const std::string& databasePath, const std::string& kind, const std::string& caseName,
                            double caseNumber) {
    if (cases::IsNoKey(caseName, caseNumber) || !QvGlobal::FileExists(databasePath)) return;
    if (GetJireiTableName(kind, 1).empty() || GetJireiTableName(kind, 3).empty()) return;
    cases::OpenCaseDatabase open(databasePath);
    NormalizeTochiShubetsu(open.db(), kind, caseName, caseNumber);
}

void NormalizeTochiShubetsu(dao::Database& db, const std::string& kind, const std::string& caseName, double caseNumber) {
    if (cases::IsNoKey(caseName, caseNumber)) return;
    const std::string t1 = GetJireiTableName(kind, 1);
    const std::string t3 = GetJireiTableName(kind, 3);
    if (t1.empty() || t3.empty()) return;
    const std::vector<dao::Variant> key{caseName, caseNumber};
    dao::Recordset row = db.openRecordset("SELECT 土地の種別 FROM " + t1 + " WHERE 管理１ = ? AND 管理２ = ?", key);
    if (row.Eof()) return;
    const std::string oldType = KELMAR::TrimBlanks(row.Fields("土地の種別").toText());
    const std::string codeRowWhere = " WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = 1 AND 値番号 = 12";
    dao::Recordset codeRow = db.openRecordset("SELECT 値 FROM " + t3 + codeRowWhere, key);
    const bool hasCodeRow = !codeRow.Eof();
    // A missing code row or a blank land type makes the old code empty, and that empty code is
    // what the check below judges.
    const std::string oldCode = hasCodeRow && !oldType.empty() ? codeRow.Fields("値").toText() : std::string();
    // An answer of 0 means the stored code suits the kind, and the case is left untouched.
    if (KELMAR::CheckLandKindCode(oldCode, kind) == 0) return;

    const std::string newType = ReplaceTochiShubetsu(oldType);
    const std::string newCode = GetTochiShubetsuCode(106, newType, "");
    if (newType == oldType && newCode == oldCode) return;
    // Type and code sit in two tables and must change together, hence one transaction around both
    // updates.
    store::Transaction t(db);
    db.execute("UPDATE " + t1 + " SET 土地の種別 = ? WHERE 管理１ = ? AND 管理２ = ?", {newType, caseName, caseNumber});
    // A missing code row is not added. An empty new code is stored as 0, since a number is written
    // here.
    if (hasCodeRow)
        db.execute("UPDATE " + t3 + " SET 値 = ?" + codeRowWhere,
                   {newCode.empty() ? 0.0 : dao::Variant(newCode).toDouble(), caseName, caseNumber});
    t.commit();
}

std::string GetZumenFileName(int mapKind, const std::string& caseName, double caseNumber, const std::string& text) {
    if (cases::IsNoKey(caseName, caseNumber)) return {};
    const char* mark = mapKind == 1 ? "位" : mapKind == 2 ? "地" : "";
    return caseName + "-" + dao::Variant(caseNumber).toText() + "_" + text + mark + ".jpg";
}

void ShowPicturePane(forms::Form& card, int width, bool zoom) {
    auto* spt = dynamic_cast<forms::Splitter*>(card.find("Spt"));
    forms::Control* pane = card.find("PanPic");
    if (!spt || !pane) return;
    if (width < 0) {
        spt->setPaneSize(2, 0);
        spt->setPaneVisible(2, false);
        pane->setVisible(false);
        return;
    }
    // Zoomed pictures are one and a half times the normal size: 3500 x 1.5 = 5250 and 2505 x 1.5 =
    // 3757.5, taken as 3758. The frames are about 500 larger in both directions.
    for (int i = 0; i <= 1; ++i) {
        if (forms::Control* frame = card.find("sspPanel", i)) frame->setSize(zoom ? 5750 : 4000, zoom ? 4258 : 3010);
        if (forms::Control* pic = card.find("Pic", i)) pic->setSize(zoom ? 5250 : 3500, zoom ? 3758 : 2505);
    }
    spt->setPaneVisible(2, true);
    spt->setPaneSize(2, width > 0 ? width : zoom ? 5970 : 3795);
    pane->setVisible(true);
}

void LayoutPicturePane(forms::Form& card) {
    forms::Control* pane = card.find("PanPic");
    forms::Control* scroll = card.find("SSScrollPic");
    if (!pane || !scroll) return;
    if (forms::Control* c = card.find("cmdClosePic")) c->setCaption("<< 閉じる");
    if (forms::Control* c = card.find("chkZoom")) c->setCaption("拡大表示");
    card.row({card.find("cmdClosePic"), card.find("chkZoom"), forms::stretch()}, pane);
    const char* titles[] = {"【位置図】", "【地形図】"};
    const char* labels[] = {"J_Map1", "J_Map2"};
    const char* notes[] = {"縦12㎝×横6.0㎝", "縦9.5㎝×横14.5㎝"};
    for (int i = 0; i <= 1; ++i) {
        forms::Control* frame = card.find("sspPanel", i);
        forms::Control* notShown = card.find("SSPanel1", i);
        if (!frame) continue;
        frame->setCaption(titles[i]);
        if (notShown) {
            notShown->setCaption("このファイルは表示できません");
            // The message panel starts hidden but still gets its row below, so it can be shown
            // later without a new layout.
            notShown->setVisible(false);
        }
        card.row({card.find("Pic", i)}, frame);
        card.row({card.find(labels[i]), notes[i]}, frame);
        if (notShown) card.row({notShown}, frame);
        card.row({frame}, scroll);
    }
    card.row(std::vector<forms::LayoutItem>{forms::grow(*scroll)}, pane, true);
}

int ShowCardMapImage(forms::Form& card, int paneIndex, const std::string& imagePath) {
    try {
        // The checks come before the pane is touched, so a refused path leaves the picture already
        // shown in place.
        if (!mdlFileOperaiotn::IsFile(imagePath) || mdlFileOperaiotn::GetImageType(imagePath) == 0) return 0;
        auto* pane = dynamic_cast<forms::Picture*>(card.find("Pic", paneIndex));
        if (!pane) return 0;
        pane->setImagePath(imagePath);
        return -1;
    } catch (...) {
        return 0;
    }
}

double FitRatio(double imageWidth, double imageHeight, double paneWidth, double paneHeight) {
    if (paneWidth == 0 || paneHeight == 0) return 0;
    const double wide = imageWidth / paneWidth;
    const double high = imageHeight / paneHeight;
    // The larger ratio decides, so that both sides fit: an image of 5250 x 5010 in a pane of 3500
    // x 2505 has ratios 1.5 and 2 and is drawn at 0.5. An image of size 0 has ratios of 0 and gets
    // 1.
    if (wide > 1 || high > 1) return 1 / std::max(wide, high);
    return 1;
}

void SetShozaiFromList(forms::TextBox* box, const std::string& line) {
    if (!box) return;
    const std::string text = QvGlobal::MidSjisBytes(line, 8, 100000);
    // The notice is looked for in the cut text and in the whole line, because a notice without the
    // seven leading bytes would lose its beginning in the cut and no longer match.
    if (text.empty() || text == "以下に掲載がない場合" || line == "以下に掲載がない場合") return;
    // No is the default button, so a hasty Enter keeps the address already there; any answer but
    // Yes does the same.
    if (!box->text().empty() &&
        forms::MsgBox("所在を上書きしますか？", forms::vbQuestion | forms::vbYesNo | forms::vbDefaultButton2) !=
            forms::vbYes)
        return;
    box->setText(text);
}

void ShowMasterListBox(forms::Form& listForm, const std::string& masterPath, const std::string& kind) {
    auto* list = dynamic_cast<forms::ListControl*>(listForm.find("List"));
    if (!QvGlobal::FileExists(masterPath)) {
        forms::MsgBox("対象のファイルが存在しません！", forms::vbExclamation | forms::vbOKOnly);
        if (listForm.name() == "frmListBox_KAN") listForm.Hide();
        else if (list) list->setVisible(false);
        return;
    }
    if (!list) return;
    list->Clear();
    list->setBackColor(0x808000);  // red 0, green 128, blue 128
    const char* field = kind == "公示地" ? "標準地番号" : kind == "基準地" ? "基準地番号" : "内容";
    cases::OpenCaseDatabase open(masterPath);
    auto rs = open.db().openTable("マスタ", "IDX1");
    double last = 0;
    rs.MoveLast();
    // MoveLast on the index gives the highest row number as the loop's limit; at Eof the limit
    // stays 0 and the list is left empty.
    if (!rs.Eof()) last = rs["行番号"].toDouble();
    for (int row = 1; row <= last; ++row) {
        rs.Seek("=", {row});
        // Gaps in the numbering are passed over, while a blank 内容 ends the list even when another
        // field is the one shown.
        if (rs.NoMatch()) continue;
        if (trimCardBlanks(rs["内容"].toText()).empty()) break;
        list->AddItem(rs[field].toText());
    }
}

}  // namespace Sou_jirei

#include "tables/SO_HJN_3.h"

#include "core/base/context.h"
#include "core/base/frm_msg.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/intact_file.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "store/transaction.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"

namespace T_sisan {

bool CopyHjnRows(dao::Database& db, const std::string& zone, const std::string& setName, const std::string& condition,
                 const std::string& item, const std::string& targetZone, const std::string& targetSet,
                 double targetZoneNumber) {
    const std::vector<dao::Variant> source{zone, setName, condition, item};
    const char* where = " WHERE 用途区域=? AND 比準表名=? AND 条件=? AND 項目名=?";
    auto with = [&](std::vector<dao::Variant> head) {
        head.insert(head.end(), source.begin(), source.end());
        return head;
    };
    const long long heads = db.execute(
        std::string("INSERT OR REPLACE INTO 主テーブル (用途区域, 用途区域番号, 比準表名, 条件番号, 条件, 項目名, カテゴリー, "
                    "表示桁数, 端数処理, 見出最大行数, 格差最大行数, 格差最大列数) SELECT ?, ?, ?, 条件番号, 条件, 項目名, "
                    "カテゴリー, 表示桁数, 端数処理, 見出最大行数, 格差最大行数, 格差最大列数 FROM 主テーブル") +
            where,
        with({targetZone, targetZoneNumber, targetSet}));
    if (heads == 0) return false;
    db.execute(std::string("INSERT OR REPLACE INTO 見出しテーブル (用途区域, 比準表名, 条件, 項目名, 行番号, 行タイトル, 格差) "
                           "SELECT ?, ?, 条件, 項目名, 行番号, 行タイトル, 格差 FROM 見出しテーブル") +
                   where + " AND 行番号 >= 1 AND 行番号 <= 100",
               with({targetZone, targetSet}));
    db.execute(std::string("INSERT OR REPLACE INTO 格差テーブル (用途区域, 比準表名, 条件, 項目名, 行番号, 列番号, 行タイトル, "
                           "列タイトル, 格差率) SELECT ?, ?, 条件, 項目名, 行番号, 列番号, 行タイトル, 列タイトル, 格差率 "
                           "FROM 格差テーブル") +
                   where + " AND 行番号 >= 1 AND 行番号 <= 100 AND 列番号 >= 3 AND 列番号 <= 102",
               with({targetZone, targetSet}));
    return true;
}

bool CopyYou4Rows(dao::Database& db, const std::string& zone, const std::string& name, const std::string& targetName) {
    const long long heads = db.execute(
        "INSERT OR REPLACE INTO 主テーブル (用途区域, 書式名, 用途区域番号) SELECT 用途区域, ?, 用途区域番号 FROM 主テーブル "
        "WHERE 用途区域=? AND 書式名=?",
        {targetName, zone, name});
    if (heads == 0) return false;
    double count = 0;
    {
        auto rs = db.openRecordset("SELECT 比準項目 FROM サブテーブル1 WHERE 用途区域=? AND 書式名=? AND 行番号=0", {zone, name});
        if (!rs.Eof()) count = QvGlobal::LeadingNumber(KELMAR::NullToText(rs["比準項目"]).toText());
    }
    db.execute(
        "INSERT OR REPLACE INTO サブテーブル1 (用途区域, 書式名, 行番号, 比準項目, 比準方法, 項目名, 標宅項目, 取引項目, "
        "公基項目, 精通者項目) SELECT 用途区域, ?, 行番号, 比準項目, 比準方法, 項目名, 標宅項目, 取引項目, 公基項目, 精通者項目 "
        "FROM サブテーブル1 WHERE 用途区域=? AND 書式名=? AND 行番号 >= 0 AND 行番号 <= ?",
        {targetName, zone, name, count});
    return true;
}

}  // namespace T_sisan

namespace {

bool hjnCopyKeyExists(dao::Database& db, const std::string& sql, const std::vector<dao::Variant>& key) {
    auto rs = db.openRecordset(sql, key);
    return !rs.Eof();
}

std::string upperName(const forms::Form* f) {
    std::string s = f ? f->name() : std::string();
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

SO_HJN_3::SO_HJN_3() : Form("SO_HJN_3", "一括コピー") {
    setDialog(true);
    SSPanel1.setCaption("変更先");
    Label1.add(67).setCaption("用途区域");
    Label1.add(1).setCaption("比準表名");
    Label1.add(2).setCaption("※指定のない場合はそのまま保存されます。");
    auto& n = ImNumber1.add(0);
    n.setFormat("#0");
    n.setRange(0, 99);
    n.setImeMode(forms::ImeMode::Off);
    n.setSize(500, 0);
    for (int i : {0, 3}) {
        auto& t = ImText1.add(i);
        t.setMaxLength(100, forms::LengthUnit::Chars);
        t.setImeMode(forms::ImeMode::On);
        t.setSize(3375, 0);
    }
    CSCmdBtn1.add(0).setCaption("コピー開始");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    List1.setBackColor(forms::rgb(0, 128, 128));
    List1.setForeColor(forms::rgb(255, 255, 255));
    List1.setGeometry(2835, 1980, 3375, 1500);
    List1.setVisible(false);
    Text1.setCaption("");
    CSMeter1.setSize(6000, 300);

    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[67], &ImNumber1[0], &ImText1[0], &Label1[1],
                                                                    &ImText1[3], &Label1[2]})
        c->setParent(&SSPanel1);
    field(&Label1[67], {&ImNumber1[0], &ImText1[0]}, &SSPanel1);
    field(&Label1[1], {&ImText1[3]}, &SSPanel1);
    row({&Label1[2]}, &SSPanel1);
    row({&SSPanel1});
    row({&Text1});
    row({forms::grow(CSMeter1)});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    ImNumber1.onGotFocus([this](int) {
        List1.setVisible(false);
        numberOnFocus_ = ImNumber1[0].value();
        showList(0);
    });
    ImText1.onGotFocus([this](int i) {
        List1.setVisible(false);
        if (i == 0) {
            if (QvGlobal::FileExists(QvGlobal::AddPathSeparator(core::folders().MasterFolder) + "mst_002.MDB")) showList(0);
        } else {
            showList(3);
        }
    });
    ImNumber1.onKeyDown([this](int, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        zoneNumberEnter();
    });
    ImText1.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        if (i == 0) QvGlobal::FocusControl(*this, ImText1[3]);
        else QvGlobal::FocusControl(*this, CSCmdBtn1[0]);
    });
    List1.onDblClick = [this] { listChosen(); };
    CSCmdBtn1.onGotFocus([this](int) { List1.setVisible(false); });
    CSCmdBtn1.onClick([this](int i) {
        List1.setVisible(false);
        if (i == 0) {
            if (upperName(list_) == "SO_HJN_0") Copy_MAIN_Hjn();
            else if (forFormats() && upperName(editor_) == "SO_YOU_4") Copy_MAIN_You(T_sisan::kYou4FileName);
        }
        Unload();
    });
}

bool SO_HJN_3::forFormats() const { return upperName(list_) == "SO_YOU_0"; }

void SO_HJN_3::Disp(forms::Form& list, forms::Form* editor) {
    SO_HJN_3 w;
    w.Load();
    w.DispOn(list, editor);
    if (w.isLoaded()) w.Unload();
}

void SO_HJN_3::DispOn(forms::Form& list, forms::Form* editor) {
    list_ = &list;
    editor_ = editor;
    setCaption("一括コピー [" + core::openFile().CurrentFileFolder + "]");
    if (forFormats()) {
        Label1[67].setVisible(false);
        ImNumber1[0].setVisible(false);
        ImText1[0].setVisible(false);
    }
    Text1.setCaption("");
    Show(true);
}

void SO_HJN_3::mst_name(int index) {
    auto& o = core::openFile();
    if (index == 0) o.CurrentMdbPath = QvGlobal::AddPathSeparator(core::folders().MasterFolder) + "mst_002.MDB";
    else if (index == 3) o.CurrentMdbPath = T_sisan::HjnPath();
    else o.CurrentMdbPath.clear();
}

void SO_HJN_3::showList(int field) {
    List1.Clear();
    listFor_ = field;
    if (field == 0) {
        for (int i = 1; i <= 6; ++i) List1.AddItem(" " + std::to_string(i) + "|" + T_sisan::ZoneName(i));
    } else {
        mst_name(3);
        if (!QvGlobal::FileExists(T_sisan::HjnPath())) return;
        for (std::string& s : T_sisan::HjnSetNames(T_sisan::HjnPath())) List1.AddItem(std::move(s));
    }
    List1.setVisible(true);
}

void SO_HJN_3::listChosen() {
    const std::string entry = List1.text();
    List1.setVisible(false);
    if (entry.empty()) return;
    if (listFor_ == 0) {
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(entry.substr(1, 1)));
        ImText1[0].setText(entry.size() > 3 ? entry.substr(3) : std::string());
        numberOnFocus_ = ImNumber1[0].value();
        QvGlobal::FocusControl(*this, ImNumber1[0].value() == 0 ? static_cast<forms::Control&>(ImText1[0]) : ImText1[3]);
    } else {
        ImText1[3].setText(entry);
        QvGlobal::FocusControl(*this, CSCmdBtn1[0]);
    }
}

void SO_HJN_3::zoneNumberEnter() {
    const double v = ImNumber1[0].value();
    if (v != numberOnFocus_) {
        const std::string name = T_sisan::ZoneName(static_cast<int>(v));
        if (!name.empty()) ImText1[0].setText(name);
    }
    List1.setVisible(false);
    QvGlobal::FocusControl(*this, v == 0 ? static_cast<forms::Control&>(ImText1[0]) : ImText1[3]);
}

bool SO_HJN_3::askOverwrite(const std::string& what) {
    auto& s = core::session();
    if (s.OverwriteChoice == 2) return true;
    s.OverwritePromptText = "「" + what + "」は既に存在します。上書きしますか？";
    msg1 question;
    question.setCaption("上書き確認");
    question.Show(true);
    return s.OverwriteChoice == 0 || s.OverwriteChoice == 2;
}

namespace {

// The list window's grid and the ticked rows' count.
forms::Grid* hjnCopyGrid(forms::Form* list) {
    return list ? dynamic_cast<forms::Grid*>(list->find("vaSpread1")) : nullptr;
}

int hjnCopyTicked(const forms::Grid& g) {
    int n = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (QvGlobal::LeadingNumber(g.GetText(1, r)) != 0) ++n;
    return n;
}

}  // namespace

void SO_HJN_3::Copy_MAIN_Hjn() {
    forms::Grid* g = hjnCopyGrid(list_);
    if (!g) return;
    const int count = hjnCopyTicked(*g);
    if (count == 0) return;
    if (!KELMAR::CheckFileBeforeWriting(T_sisan::HjnPath())) return;
    CSMeter1.setRange(0, count);
    CSMeter1.setValue(0);
    auto& s = core::session();
    s.OverwriteChoice = 0;
    RunGuard guard(*this);
    for (int r = 1; r <= g->MaxRows(); ++r) {
        if (QvGlobal::LeadingNumber(g->GetText(1, r)) == 0) continue;
        if (QvGlobal::FileExists(T_sisan::HjnPath())) {
            const std::string zone = g->GetText(2, r), set = g->GetText(3, r), condition = g->GetText(4, r),
                              item = g->GetText(5, r);
            const double zoneNumber = QvGlobal::LeadingNumber(g->GetText(6, r));
            const std::string typedZone = ImText1[0].text(), typedSet = ImText1[3].text();
            Text1.setCaption("「" + zone + "－" + set + "－" + item + "」を「" + typedZone + "－" + typedSet + "－" + item +
                             "」へｺﾋﾟｰ中．．．");
            const double typedNumber = ImNumber1[0].value();
            Copy_Hjn(zone, set, item, typedZone.empty() ? zone : typedZone, typedSet.empty() ? set : typedSet, condition,
                     typedNumber == 0 ? zoneNumber : typedNumber);
            if (s.OverwriteChoice == 3) break;
        }
        g->SetText(1, r, "0");
        CSMeter1.setValue(CSMeter1.value() + 1);
        forms::DoEvents();
    }
    Text1.setCaption("ｺﾋﾟｰ終了しました！");
}

bool SO_HJN_3::Copy_Hjn(const std::string& zone, const std::string& setName, const std::string& item,
                        const std::string& targetZone, const std::string& targetSet, const std::string& condition,
                        double targetZoneNumber) {
    if (zone.empty() || setName.empty() || condition.empty() || item.empty()) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, T_sisan::HjnPath())) return false;
    bool copied = false;
    try {
        const char* sql = "SELECT 項目名 FROM 主テーブル WHERE 用途区域=? AND 比準表名=? AND 条件=? AND 項目名=?";
        if (hjnCopyKeyExists(db, sql, {zone, setName, condition, item})) {
            const bool exists = hjnCopyKeyExists(db, sql, {targetZone, targetSet, condition, item});
            if (!exists || askOverwrite(targetZone + "－" + targetSet + "－" + item)) {
                store::Transaction t(db);
                copied = T_sisan::CopyHjnRows(db, zone, setName, condition, item, targetZone, targetSet, targetZoneNumber);
                t.commit();
            }
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return copied;
}

void SO_HJN_3::Copy_MAIN_You(const std::string& fileName) {
    forms::Grid* g = hjnCopyGrid(list_);
    if (!g) return;
    const int count = hjnCopyTicked(*g);
    if (count == 0) return;
    CSMeter1.setRange(0, count);
    CSMeter1.setValue(0);
    auto& s = core::session();
    s.OverwriteChoice = 0;
    const std::string path = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + fileName;
    if (!KELMAR::CheckFileBeforeWriting(path)) return;
    RunGuard guard(*this);
    for (int r = 1; r <= g->MaxRows(); ++r) {
        if (QvGlobal::LeadingNumber(g->GetText(1, r)) == 0) continue;
        if (QvGlobal::FileExists(path)) {
            const std::string zone = g->GetText(2, r), name = g->GetText(3, r);
            const double zoneNumber = QvGlobal::LeadingNumber(g->GetText(4, r));
            const std::string typed = ImText1[3].text();
            Text1.setCaption("「" + zone + "－" + name + "」を「" + zone + "－" + typed + "」へｺﾋﾟｰ中．．．");
            Copy_you(fileName, zone, name, zoneNumber, zone, typed.empty() ? name : typed, zoneNumber);
            if (s.OverwriteChoice == 3) break;
        }
        g->SetText(1, r, "0");
        CSMeter1.setValue(CSMeter1.value() + 1);
        forms::DoEvents();
    }
    Text1.setCaption("ｺﾋﾟｰ終了しました！");
}

bool SO_HJN_3::Copy_you(const std::string& fileName, const std::string& zone, const std::string& name, double,
                        const std::string& targetZone, const std::string& targetName, double) {
    if (zone.empty() || name.empty()) return false;
    const std::string path = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + fileName;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    bool copied = false;
    try {
        const char* sql = "SELECT 書式名 FROM 主テーブル WHERE 用途区域=? AND 書式名=?";
        if (hjnCopyKeyExists(db, sql, {zone, name})) {
            const bool exists = hjnCopyKeyExists(db, sql, {targetZone, targetName});
            if (!exists || askOverwrite(targetZone + "－" + targetName)) {
                store::Transaction t(db);
                copied = T_sisan::CopyYou4Rows(db, zone, name, targetName);
                t.commit();
            }
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return copied;
}

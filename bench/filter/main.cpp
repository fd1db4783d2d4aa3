// Pictures of the filter and sort dialogs on screen for review (no timing):
//   bench_filter [filter.png] [sort.png]
#include <QApplication>
#include <QMdiArea>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>

#include "core/filter/FrmFilter.h"
#include "core/filter/FrmSort.h"
#include "core/filter/cls_filter.h"
#include "platform/forms/qt/qt_ui.h"

namespace {

class Caller : public forms::Form, public core::FilterShiReloadTarget {
public:
    Caller() : Form("FrmPost", "郵便番号編集") {}
    void FilterShiReload(core::ClsFilter& f) override { f.CboData("フィールド8", 1, "千代田区"); }
};

core::ClsFilter postalFilter() {
    core::ClsFilter f;
    f.StartObject(false);
    auto add = [&](const char* name, const char* type, const char* title) {
        f.ColName(0, name);
        f.ColType(name, type);
        f.ColTitle(name, title);
    };
    add("F_KEN_NAME", "String", "都道府県");
    f.CboData("F_KEN_NAME", 1, "東京都");
    f.CboData("F_KEN_NAME", 2, "大阪府");
    f.ComboEdit("F_KEN_NAME", 1, false);
    f.Enable("F_KEN_NAME", 2, false);
    f.Enable("F_KEN_NAME", 3, false);
    f.Match("F_KEN_NAME", core::kMatchYes);
    f.COLDATA("F_KEN_NAME", 1, "東京都");
    add("郵便番号", "Long", "郵便番号(-無しで)");
    f.Coded("郵便番号", true);
    f.FieldLength("郵便番号", 7);
    f.MaxValue("郵便番号", 9999999);
    f.Comma("郵便番号", false);
    f.COLDATA("郵便番号", 1, "1000000");
    f.COLDATA("郵便番号", 2, "1059999");
    f.Match("郵便番号", core::kMatchYes);
    add("フィールド8", "String", "市区町村名");
    f.CboData("フィールド8", 1, "千代田区");
    f.CboData("フィールド8", 2, "港区");
    add("所在ｶﾅ", "String", "所在ｶﾅ(半角ｶﾅ)");
    add("所在", "String", "所在");
    f.COLDATA("所在", 1, "芝公園");
    f.COLDATA("所在", 2, "50%");
    f.Match("所在", core::kMatchNo);
    add("取引時点", "Date", "取引時点");
    f.Century("取引時点", true);
    f.DateFormatKbn("取引時点", 3);
    f.Separator("取引時点", "/");
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto& qtUi = forms::qt::installQtUi();
    const std::string filterOut = argc > 1 ? argv[1] : "filter_dialog.png";
    const std::string sortOut = argc > 2 ? argv[2] : "sort_dialog.png";

    Caller caller;
    caller.Load();
    core::ClsFilter filter = postalFilter();
    core::FrmFilter dlg;
    QTimer::singleShot(400, [&] {
        dlg.Spd.typeCell(4, 4, "ｼﾊﾞ");
        QApplication::processEvents();
        QWidget* w = qtUi.windowOf(dlg);
        if (w && w->grab().save(QString::fromStdString(filterOut))) std::printf("picture: %s\n", filterOut.c_str());
        dlg.CsCmd[4].click();
    });
    std::printf("filter dialog closed with %d\n", dlg.Disp(caller, filter));

    core::FrmSort sort;
    QTimer::singleShot(400, [&] {
        sort.Lst[0].setSelected(0, true);
        sort.Lst[0].setSelected(2, true);
        sort.CsCmd[1].click();
        sort.Lve[0].clickItem(2);
        sort.Opt[1].click();
        QApplication::processEvents();
        QWidget* w = qtUi.windowOf(sort);
        if (w && w->grab().save(QString::fromStdString(sortOut))) std::printf("picture: %s\n", sortOut.c_str());
        sort.CmdCancel.click();
    });
    std::printf("sort dialog closed with %d\n",
                sort.Disp({"管理番号", "所在", "取引価格", "地積", "取引時点"}, {{"所在", false}}));
    dlg.Unload();
    sort.Unload();
    return 0;
}

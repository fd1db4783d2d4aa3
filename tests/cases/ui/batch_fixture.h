// Shared set-up of the batch-tool tests: a valuation file with case databases written by the test,
// the case list opened from a card of the kind (all cases listed), ticks by key, and reads of the
// stored values.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist/KAN_JireiIchiran.h"
#include "cases/store_cards.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

template <class Card>
class BatchTest : public CardFileTest<Card> {
protected:
    using Base = CardFileTest<Card>;
    using List = caselist::ui::KAN_JireiIchiran;

    void SetUp() override {
        Base::SetUp();
        // The era master the dialogs' era lists read.
        dao::Database db = dao::Database::create(this->dir.file("MST_KAN/MST_001.MDB"));
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::of("コード", dao::DataType::Double),
                         dao::FieldDef::text("内容", 50)},
                        {{"IDX1", {"行番号"}, true, true}}});
        db.execute("INSERT INTO マスタ VALUES (1, 1925, '昭和'), (2, 1988, '平成'), (3, 2018, '令和')");
    }

    void TearDown() override {
        cases::releaseStoreCards();
        Base::TearDown();
    }

    // The list of `kind` over `path`, opened from the test's card, every case listed; `body` runs in it.
    void withList(const std::string& kind, const std::string& path, const std::function<void(List&)>& body, int large = 0) {
        this->ui.onModal("KAN_JireiSearch",
                         [](forms::Form& f) { static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_戻る"); });
        this->ui.onModal("KAN_JireiIchiran", [&](forms::Form& f) {
            auto& w = static_cast<List&>(f);
            w.CSCmdBtn1[1].click();
            body(w);
            if (w.isLoaded()) w.SSActiveToolBars1.run("ID_閉じる");
        });
        ::KAN_JireiIchiran::Disp(*this->card, kind, path, "", true, large);
    }

    static int rowOf(const forms::Grid& g, const std::string& name, double number) {
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (g.GetText(2, r) == name && std::stod("0" + g.GetText(3, r)) == number) return r;
        return 0;
    }
    static void tick(forms::Grid& g, const std::vector<std::pair<std::string, double>>& keys) {
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, "0");
        for (const auto& [n, no] : keys)
            if (const int r = rowOf(g, n, no)) g.SetText(1, r, "1");
    }
    static bool isTicked(const forms::Grid& g, const std::string& name, double number) {
        const int r = rowOf(g, name, number);
        return r && g.GetText(1, r) == "1";
    }

    // -999999 when there is no row.
    static double number(const std::string& path, const std::string& sql, const std::vector<dao::Variant>& params) {
        auto db = dao::Database::open(path);
        auto rs = db.openRecordset(sql, params);
        if (rs.Eof()) return -999999;
        return rs[0].value().isNull() ? 0 : rs[0].value().toDouble();
    }
    // "<null>" when there is no row or the value is Null.
    static std::string text(const std::string& path, const std::string& sql, const std::vector<dao::Variant>& params) {
        auto db = dao::Database::open(path);
        auto rs = db.openRecordset(sql, params);
        if (rs.Eof() || rs[0].value().isNull()) return "<null>";
        return rs[0].value().toText();
    }
    static void exec(const std::string& path, const std::string& sql, const std::vector<dao::Variant>& params = {}) {
        auto db = dao::Database::open(path);
        db.execute(sql, params);
    }
};

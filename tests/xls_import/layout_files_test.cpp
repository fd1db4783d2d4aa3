// Every item a writer reads is a key of its sheet's section in both layout files: whole workbooks of
// the series, every mapped item filled, are imported with the reads noted, and each noted item is
// looked up in HyokaExcel_H31ALL.ini and HyokaExcel_H31.ini.
#include "import_fixture.h"

#include "exchange/xls_import/import_engine.h"
#include "exchange/xls_import/writers.h"

using namespace xls_test;

namespace {

// Every item of the section filled: numbers where the import branches on them, texts that pass the
// writers' choices elsewhere.
Sheet filled(const std::string& name, const Layout& layout, std::map<std::string, std::string> overrides = {}) {
    // The section stays empty, so makeWorkbook() looks it up by the sheet's name.
    Sheet s{name, {}, {}, {}};
    const auto sec = layout.find(name);
    if (sec != layout.end())
        for (const auto& [item, value] : sec->second) {
            if (item.find("ﾁｪｯｸ") != std::string::npos) {
                s.checks[item] = true;
                continue;
            }
            // A number that is neither empty nor 0 keeps writers from passing over the item as
            // unfilled.
            s.values[item] = "#1000";
        }
    // Overrides come last and replace the 1000; an empty text blanks the cell. Items the section
    // lacks are dropped by makeWorkbook(), which lets one list serve all the sheets of a test.
    for (const auto& [item, value] : overrides) s.values[item] = value;
    return s;
}

class LayoutFilesTest : public ImportTest {
protected:
    // Imports the sheets as one workbook under each land use and returns "section<TAB>item" read.
    std::set<std::string> reads(const std::vector<Sheet>& sheets, const std::vector<std::string>& landUses) {
        // A set, so an item read under several land uses counts once.
        std::set<std::string> out;
        const std::string path = book("all-" + std::to_string(++books_) + ".xlsx");
        makeWorkbook(path, sheets, programLayout(true));
        // A workbook of its own; the fixture's `wb` is not touched.
        MduOutput::Workbook w;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(MduOutput::OpenExcelWorkbook(w, path, ""));
        // The run notes its reads through this pointer to a local set, so it is cleared below
        // before the set goes out of the function.
        xls_import::run().reads = &out;
        xls_import::ScanWorkbook(w, nullptr);
        // The same workbook is imported once per land use, because the land use decides which
        // writers run.
        for (const auto& use : landUses) xls_import::ImportWorkbookWhole(w, "住-1", use, nullptr);
        xls_import::run().reads = nullptr;
        return out;
    }

    void expectListed(const std::set<std::string>& read) {
        for (bool formal : {true, false}) {
            // Checks the source files, not the program folder's copies, so an alias could not hide
            // a missing item.
            const Layout layout = readLayout(layoutPath(formal));
            std::vector<std::string> missing;
            for (const auto& r : read) {
                // An entry such as "S-1-2<TAB>標準価格" is cut at the tab into section and item.
                const auto tab = r.find('\t');
                const auto sec = layout.find(r.substr(0, tab));
                if (sec == layout.end() || !sec->second.count(r.substr(tab + 1))) missing.push_back(r);
            }
            // The gaps are gathered first, so one failure names them all for that file.
            std::string list;
            for (const auto& m : missing) list += "  " + m + "\n";
            EXPECT_TRUE(missing.empty()) << layoutPath(formal) << " lacks " << missing.size() << " items:\n" << list;
        }
    }
};

}  // namespace

TEST_F(LayoutFilesTest, EveryItemTheGeneralWritersReadIsInBothFiles) {
    const Layout layout = readLayout(layoutPath(true));
    // Items read as keys or choices get texts instead of 1000. The reasons stay empty because a
    // filled one can make a writer leave its figures out, and their reads would then go unnoted.
    const std::map<std::string, std::string> keyed = {
        {"事例番号1", "A-1"}, {"事例番号2", "A-2"}, {"事例番号3", "A-3"}, {"事例番号4", "A-4"}, {"事例番号5", "A-5"},
        {"利害関係の有無", "有"}, {"T_事例番号1", "R-1"}, {"T_事例番号2", "R-2"}, {"T_事例番号3", "R-3"},
        {"造成事例番号1", "Z-1"}, {"原価法理由", ""}, {"収益価格理由", ""}, {"公番号1", "1"}};
    std::vector<Sheet> sheets;
    for (const char* name : {"S-3", "S-1-1", "S-1-2", "S-2-1", "S-2-2", "S-2-3", "S-2-4", "S-4-1", "S-4-2", "S-4-3",
                             "S-4-4", "S-4-5"})
        sheets.push_back(filled(name, layout, keyed));
    // Index 7 is S-4-1 and index 2, used below, is S-1-2; changing the order of the names above
    // shifts both.
    sheets[7].values["鑑定区分"] = "鑑定評価";
    auto read = reads(sheets, {"住宅地", "商業地", "工業地"});
    sheets[7].values["鑑定区分"] = "調査報告";
    // The second pass empties the 公番号 items and fills 基番号1, so that the reads behind the other
    // number are noted as well.
    sheets[2].values["公番号1"] = "";
    sheets[2].values["公番号2"] = "";
    sheets[2].values["基番号1"] = "1";
    for (const auto& r : reads(sheets, {"住宅地"})) read.insert(r);
    // Without this floor an import that read nothing would pass, since an empty set has no missing
    // items.
    ASSERT_GT(read.size(), 700u) << "the writers ran";
    expectListed(read);
}

TEST_F(LayoutFilesTest, EveryItemTheLargeFactoryAndGolfWritersReadIsInBothFiles) {
    const Layout layout = readLayout(layoutPath(true));
    const std::map<std::string, std::string> keyed = {
        {"事例番号1", "A-1"}, {"事例番号2", "A-2"}, {"事例番号3", "A-3"}, {"事例番号4", "A-4"}, {"事例番号5", "A-5"},
        {"利害関係の有無", "有"}, {"T_事例番号1", "R-1"}, {"T_事例番号2", "R-2"}, {"T_事例番号3", "R-3"},
        {"造成事例番号1", "Z-1"}, {"原価法理由", ""}, {"収益価格理由", ""}, {"公番号1", "1"}};
    std::vector<Sheet> factory;
    for (const char* name : {"Ｆ-3", "Ｆ-1-1", "Ｆ-1-2", "Ｆ-2-1", "Ｆ-2-2", "Ｆ-2-3", "Ｆ-2-4", "Ｆ-4-1", "Ｆ-4-2", "Ｆ-4-3",
                             "Ｆ-4-4", "Ｆ-4-5"})
        factory.push_back(filled(name, layout, keyed));
    // Index 7 is Ｆ-4-1 here. The workbook is imported once with each of the two 鑑定区分 texts and the
    // reads are joined.
    factory[7].values["鑑定区分"] = "鑑定評価";
    auto read = reads(factory, {"大工場"});
    factory[7].values["鑑定区分"] = "調査報告";
    for (const auto& r : reads(factory, {"大工場"})) read.insert(r);
    std::vector<Sheet> golf;
    // The golf workbook has five sheets and needs one pass, as it holds no sheet with 鑑定区分
    // switched.
    for (const char* name : {"Ｇ-3", "Ｇ-1-1", "Ｇ-1-2", "Ｇ-2-1", "Ｇ-2-2"}) golf.push_back(filled(name, layout, keyed));
    for (const auto& r : reads(golf, {"ゴルフ"})) read.insert(r);
    ASSERT_GT(read.size(), 900u) << "the writers ran";
    expectListed(read);
}

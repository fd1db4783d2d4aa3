/*
 * Finds the two yearly databases that fit the open valuation file, collects the point names of its
 * prefecture and looks up single prices. LocateYearlyPriceFiles comes first; its result goes to a
 * PublishedPriceReader, which takes its paths through pathOf, so a missing file reaches it as an
 * empty path. The reader opens a database at the first price asked of it. Database errors end as
 * empty or shortened results, not as exceptions.
 */
#include "opinion/yearly_prices.h"

#include <cstdio>
#include <exception>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/shell/files.h"
#include "store/title_page.h"
#include "platform/text/whole_number.h"

namespace opinion {

std::string YearlyPriceFiles::pathOf(const std::string& kind) const {
    if (kind == "公" && koujiExists) return koujiPath;
    if (kind == "基" && chousaExists) return chousaPath;
    return {};
}

std::string YearlyPriceFolder() { return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "KAKAKU/"; }

// LeadingNumber picks the number out of the text, so "5" becomes "05"; a code without a number
// becomes "00".
std::string PrefectureCodeText(const std::string& code) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", text::wholeNumber<int>(QvGlobal::LeadingNumber(code)).value_or(0));
    return b;
}

YearlyPriceFiles LocateYearlyPriceFiles() {
    YearlyPriceFiles f;
    try {
        // Both calls share one try: if the first throws, the second is not made and both years
        // stay empty.
        f.koujiYear = SOU_SOUZO::GetValuationDate(1, "gggee");
        f.chousaYear = SOU_SOUZO::GetValuationDate(2, "gggee");
    } catch (const std::exception&) {
        // No readable title page: no price time, no files.
    }
    // Installations copy the yearly files in by hand: their names are found whatever their letter case.
    f.koujiPath = shell::resolveCase(YearlyPriceFolder() + f.koujiYear + "地価公示.MDB");
    f.chousaPath = shell::resolveCase(YearlyPriceFolder() + f.chousaYear + "地価調査.MDB");
    // The year is tested as well: with an empty year the path names a file without a year, which
    // must not pass for that year's prices.
    f.koujiExists = !f.koujiYear.empty() && QvGlobal::FileExists(f.koujiPath);
    f.chousaExists = !f.chousaYear.empty() && QvGlobal::FileExists(f.chousaPath);
    return f;
}

void ReadPointNameLists(std::string& koujiList, std::string& kijunList) {
    koujiList.clear();
    kijunList.clear();
    const std::string path = shell::resolveCase(QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_003_" +
                                                PrefectureCodeText(core::openFile().DefaultPrefectureCode) + ".MDB");
    if (!QvGlobal::FileExists(path)) return;
    try {
        dao::Database db = dao::Database::open(path);
        auto rs = db.openRecordset("SELECT 標準地番号, 基準地番号 FROM マスタ ORDER BY 行番号");
        for (; !rs.Eof(); rs.MoveNext()) {
            // Each column is trimmed and tested by itself, so the two lists may differ in length
            // and their entries do not pair up by position.
            const std::string a = KELMAR::TrimBlanks(KELMAR::NullToText(rs[0].value()).toText());
            const std::string b = KELMAR::TrimBlanks(KELMAR::NullToText(rs[1].value()).toText());
            if (!a.empty()) koujiList += a + "\t";
            if (!b.empty()) kijunList += b + "\t";
        }
        db.close();
    } catch (const std::exception&) {
        // A city master without the designation fields lists nothing.
    }
}

// The recordset is declared after its database so that it is destroyed first.
struct PublishedPriceReader::Impl {
    struct File {
        std::string path;
        bool tried = false;
        dao::Database db;
        dao::Recordset rs;
        int price = -1;
    };
    File kouji, chousa;
};

PublishedPriceReader::PublishedPriceReader(const YearlyPriceFiles& files) : impl_(std::make_unique<Impl>()) {
    impl_->kouji.path = files.pathOf("公");
    impl_->chousa.path = files.pathOf("基");
}

// Defined here, where Impl is complete; unique_ptr cannot delete it from the header's forward
// declaration.
PublishedPriceReader::~PublishedPriceReader() = default;

std::optional<double> PublishedPriceReader::price(const std::string& kind, double prefecture, const std::string& name,
                                                  double use, double serial) {
    Impl::File* f = kind == "公" ? &impl_->kouji : kind == "基" ? &impl_->chousa : nullptr;
    if (!f || f->path.empty()) return std::nullopt;
    try {
        if (!f->tried) {
            // Set before the opening, so a file that fails to open is not tried again for every
            // further point.
            f->tried = true;
            KELMAR::OpenDatabase(f->db, f->path);
            if (f->db.isOpen()) {
                f->rs = f->db.openTable("価格テーブル", "IDX1");
                f->price = f->rs.fieldIndex("価格");
            }
        }
        if (!f->rs.isOpen()) return std::nullopt;
        // Seek compares the values with the fields of the index named at opening, in that index's
        // order, so their order here must not change.
        f->rs.Seek("=", {prefecture, name, use, serial});
        if (f->rs.NoMatch()) return std::nullopt;
        return f->price < 0 ? 0.0 : KELMAR::NullToZero(f->rs[f->price].value()).toDouble();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace opinion

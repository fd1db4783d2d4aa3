// bench_jet_convert: a whole Jet file rewritten as a store database (convertJetDatabase) beside the
// raw floor: the same file read whole through dao::JetFile and its rows inserted by one prepared
// INSERT per row in one transaction (no indexes). Prints seconds for each and the ratio.
//   bench_jet_convert <file.mdb>   (make one: python3 tests/data/jet/make_jet.py --big big.mdb 20)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dao/database.h"
#include "platform/dao/jet_file.h"

namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_jet_convert <file.mdb>\n");
        return 2;
    }
    const std::string source = argv[1];
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-jet-" + std::to_string(::getpid()));
    fs::create_directories(base);
    std::printf("source: %s (%.1f MB)\n", source.c_str(), fs::file_size(source) / 1048576.0);

    // Raw floor: read whole, insert raw.
    auto t = std::chrono::steady_clock::now();
    long long rows = 0;
    {
        dao::JetFile jet = dao::JetFile::open(source);
        dao::Database db = dao::Database::create((base / "raw.db").string());
        db.beginTrans();
        for (const auto& name : jet.tableNames()) {
            dao::TableInfo info = jet.table(name);
            dao::TableDef def{info.name, info.fields, {}};
            for (auto& f : def.fields) {
                f.required = false;
                if (f.type == dao::DataType::Text) f.size = 255;
            }
            db.createTable(def);
            std::string sql = "INSERT INTO " + quoted(name) + " VALUES (";
            for (std::size_t i = 0; i < def.fields.size(); ++i) sql += i ? ",?" : "?";
            sql += ")";
            dao::Recordset rs = jet.openTable(name);
            std::vector<dao::Variant> row(static_cast<std::size_t>(rs.fieldCount()));
            for (; !rs.Eof(); rs.MoveNext(), ++rows) {
                for (int i = 0; i < rs.fieldCount(); ++i) row[static_cast<std::size_t>(i)] = rs[i].value();
                db.execute(sql, row);
            }
        }
        db.commitTrans();
    }
    const double raw = since(t);

    t = std::chrono::steady_clock::now();
    auto report = dao::convertJetDatabase(source, (base / "converted.db").string());
    const double conv = since(t);

    std::printf("rows: %lld (converted %lld)\n", rows, report.rows);
    std::printf("raw read + inserts: %.2f s\n", raw);
    std::printf("convertJetDatabase: %.2f s (%.2fx)\n", conv, conv / raw);
    fs::remove_all(base);
    return 0;
}

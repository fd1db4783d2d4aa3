// Any bytes as a Jet file of another system: the reader opens, lists, reads every table whole and
// seeks on its indexes without a crash or a hang; a file it cannot read gives a DaoError only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/errors.h"
#include "platform/dao/jet_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto f = dao::JetFile::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
        for (const auto& name : f.tableNames()) {
            try {
                dao::TableInfo info = f.table(name);
                auto rs = f.openTable(name);
                for (; !rs.Eof(); rs.MoveNext())
                    for (int i = 0; i < rs.fieldCount(); ++i) (void)rs[i].value().toText();
                for (const auto& ix : info.indexes) {
                    auto byIndex = f.openTable(name, ix.name);
                    byIndex.MoveLast();
                    if (!byIndex.Eof()) {
                        std::vector<dao::Variant> key;
                        for (size_t k = 0; k < ix.fields.size(); ++k) key.push_back(byIndex[0].value());
                        byIndex.Seek(">=", key);
                    }
                }
            } catch (const dao::DaoError&) {
            }
        }
    } catch (const dao::DaoError&) {
    }
    return 0;
}

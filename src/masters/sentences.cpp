/*
 * Keeps the sentence libraries, one small database file per key, and the call parameters for the
 * window that picks from them. The functions that touch sentences get their path from
 * ensureSentenceLibrary, which creates a missing file, and open the database for that one call.
 * Apart from the pick parameters nothing is held between calls, so each call sees what the last
 * one wrote. The list order is read through index IDX2, while work on a single sentence seeks its
 * title through IDX1.
 */
#include "masters/sentences.h"

#include <stdexcept>

#include "core/base/context.h"
#include "platform/forms/control.h"
#include "masters/db_access.h"
#include "platform/dao/database.h"
#include "store/master_databases.h"

namespace masters {

namespace {

const char* const kSentencesTable = "文章";

SentencePick& pick() {
    static SentencePick p;
    return p;
}

}  // namespace

SentencePick& sentencePick() { return pick(); }
void resetSentencePick() { pick() = SentencePick{}; }

std::string sentenceLibraryPath(const std::string& key) {
    const std::string path = joinPath(core::folders().SentenceMasterFolder, key + ".MDB");
    // When no file is found, the path as built comes back, so that ensureSentenceLibrary can
    // create the library there.
    const std::string found = findFile(path);
    return found.empty() ? path : found;
}

std::string ensureSentenceLibrary(const std::string& key) {
    // A library is named by its key: without one there is none to make (no file called ".MDB").
    if (key.empty()) throw std::invalid_argument("文章の種類が指定されていません。");
    ensureFolder(core::folders().SentenceMasterFolder);
    const std::string path = sentenceLibraryPath(key);
    if (!fileExists(path)) KELMAR::CreateSentenceDatabase(path);
    return path;
}

std::vector<Sentence> readSentences(const std::string& key) {
    if (key.empty()) return {};
    auto db = openMasterDatabase(ensureSentenceLibrary(key));
    std::vector<Sentence> out;
    for (auto rs = db.openTable(kSentencesTable, "IDX2"); !rs.Eof(); rs.MoveNext())
        out.push_back({rs["タイトル"].toText(), rs["内容"].toText(), rs["行番号"].toDouble()});
    return out;
}

Sentence findSentence(const std::string& key, const std::string& title, bool& found) {
    auto db = openMasterDatabase(ensureSentenceLibrary(key));
    auto rs = db.openTable(kSentencesTable, "IDX1");
    rs.Seek("=", {title});
    found = !rs.NoMatch();
    if (!found) return {};
    return {rs["タイトル"].toText(), rs["内容"].toText(), rs["行番号"].toDouble()};
}

void storeSentence(const std::string& key, const std::string& title, const std::string& text, double position) {
    auto db = openMasterDatabase(ensureSentenceLibrary(key));
    auto rs = db.openTable(kSentencesTable, "IDX1");
    rs.Seek("=", {title});
    if (rs.NoMatch()) {
        rs.AddNew();
        // Only a new sentence takes the position passed in; for a title already present the
        // argument has no effect.
        rs["行番号"] = position;
    } else {
        rs.Edit();
    }
    rs["タイトル"] = title;
    rs["内容"] = text;
    rs.Update();
}

std::vector<std::string> deleteSentences(const std::string& key, const std::vector<std::string>& titles) {
    std::vector<std::string> deleted;
    // Returning here also keeps an empty request from creating a library.
    if (titles.empty()) return deleted;
    auto db = openMasterDatabase(ensureSentenceLibrary(key));
    auto rs = db.openTable(kSentencesTable, "IDX1");
    for (const auto& t : titles) {
        rs.Seek("=", {t});
        if (rs.NoMatch()) continue;
        rs.Delete();
        deleted.push_back(t);
    }
    return deleted;
}

void writeSentenceOrder(const std::string& key, const std::vector<std::string>& titles) {
    auto db = openMasterDatabase(ensureSentenceLibrary(key));
    // One transaction keeps a failure halfway from leaving old and new positions mixed. A title
    // not found is skipped but uses up its number: for A, X, B with X absent, A gets 1 and B gets
    // 3.
    db.beginTrans();
    try {
        auto rs = db.openTable(kSentencesTable, "IDX1");
        for (std::size_t i = 0; i < titles.size(); ++i) {
            rs.Seek("=", {titles[i]});
            if (rs.NoMatch()) continue;
            rs.Edit();
            rs["行番号"] = static_cast<double>(i + 1);
            rs.Update();
        }
        rs.Close();
        db.commitTrans();
    } catch (...) {
        // The recordset belongs to the try block, so it is already destroyed when the rollback
        // runs.
        db.rollback();
        throw;
    }
}

std::string trimTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string sentenceForDisplay(const std::string& text, int maxLength, bool characters) {
    // Cutting comes first because the cut itself can expose a space: "AB CD" cut to 3 gives "AB ",
    // which is trimmed to "AB".
    return trimTrailingSpaces(
        forms::cutToLength(text, maxLength, characters ? forms::LengthUnit::Chars : forms::LengthUnit::Bytes));
}

}  // namespace masters

// The load and save of a flat kind's card, shared by the direct-method, rental and development
// cards: the steps every one of them takes in the same way (open the file, step to the previous or
// next case in key order, ask about a key that is not stored and copy the previous case under it,
// one transaction per save), with the kind's own filling and reading of the card passed in.
//
//   auto loaded = cases::loadFlatCard(spec, path, mode, previous, batch);
//   if (loaded.result == cases::FlatLoaded::Found) fill(*loaded.rows);
//   auto r = cases::saveFlatCard(layout, path, key, ask, create, [&](auto& written) { return rows(written); });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "cases/flat_store.h"

namespace forms { class Form; }

namespace cases {

// What a card's load needs to know of its kind.
struct FlatCardLoad {
    const FlatLayout* layout = nullptr;
    forms::Form* card = nullptr;
    const char* keyNameBox = nullptr;    // key boxes, index 0: ImT_S01_1 ..
    const char* keyNumberBox = nullptr;  // ImN_S01_1 ..
    CaseKey* current = nullptr;          // CurrentCaseS01 ..
    std::optional<int> kind;             // stepping stays among this 一般大規模区分
    std::set<std::string> copyLeftEmpty; // fields of table 1 the copy under a new key leaves empty
    std::function<void()> clear;         // the card's clearing (the No answer)
};

struct FlatLoaded {
    enum Result {
        Empty,    // a step or mode 0 on a kind without cases: "対象データが存在しません。" was shown
        Found,    // rows: the case, read whole
        Kept,     // a key not stored, Yes: the previous case copied under it; rows: its value rows now
        Cleared,  // a key not stored, No: the card cleared; rows: whatever value rows the key has
    } result = Empty;
    std::optional<FlatCase> rows;
};

// Loads the key in *spec.current (mode 1 / 2: the previous / next case from it) from the file at the
// path. Moves to another case write its key into the key boxes and *spec.current; the card's title
// follows the key. A file that cannot be read is reported naming it before the card changes.
// `previous` is the case shown before (copied under a key that is not stored; nothing when batch).
FlatLoaded loadFlatCard(const FlatCardLoad& spec, const std::string& path, std::optional<int> mode,
                        const CaseKey& previous, bool batch);

// Saves a case built from the card under the key into the file at the path, creating it when missing
// (`create`), in one transaction; `ask` given: msg1 before an existing case is overwritten. `build`
// returns the case's rows and names the fields of table 1 it wrote. Errors are thrown naming the file
// with nothing written.
SaveResult saveFlatCard(const FlatLayout& layout, const std::string& path, const CaseKey& key, std::optional<int> ask,
                        const std::function<void(const std::string&)>& create,
                        const std::function<FlatCase(std::vector<std::string>&)>& build);

// What a card showed of the case it loaded (built from the card right after its fill, as a save
// would build it), where it stands for what `stored` holds as a box can show it: a save of that case
// leaves out each field and value still as shown, so what the store holds stays as stored where the
// card cannot show it (a Null shown as 0, a text longer than its box).
// A default the load puts in for a class or code no list holds is stored. A load of the kind forgets
// it; a card whose build fails notes nothing (its save then says why).
void noteFlatCardShown(const FlatLayout& layout, const std::string& path, const CaseKey& key, const FlatCase& stored,
                       const std::function<FlatCase(std::vector<std::string>&)>& build);

// True (the flag set) while it lives: CardLoadingS01 .., and the card's loading state.
class FlatLoadingGuard {
public:
    FlatLoadingGuard(bool& flag, forms::Form& card);
    ~FlatLoadingGuard();
    FlatLoadingGuard(const FlatLoadingGuard&) = delete;
    FlatLoadingGuard& operator=(const FlatLoadingGuard&) = delete;

private:
    struct Impl;
    bool& flag_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cases

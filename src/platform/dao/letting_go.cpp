// What a statement lets go of: a table of the file dropped or emptied, another file attached (and
// so written) or vacuumed into. The engine tells it as it prepares the statement (its authorizer is
// given each action, whatever the statement's spelling: comments, case, quotes, a trigger's body);
// such a statement runs only inside a caller's transaction, where the old rows stay until the new
// ones are committed with them, or, for another file, not at all, unless a LettingGo says why.
#include "platform/dao/database.h"
#include "platform/dao/internal.h"

#include <sqlite3.h>

#include <cctype>
#include <set>
#include <utility>

namespace dao {

namespace {

thread_local int g_lettingGo = 0;

// What the engine said of the statement being prepared on this thread.
struct Actions {
    std::set<std::pair<std::string, std::string>> deleted, read;  // (database, table)
    std::vector<std::string> dropped;
    bool attached = false;
};
thread_local Actions* g_actions = nullptr;

int noteAction(void*, int action, const char* a, const char* b, const char* db, const char*) {
    Actions* s = g_actions;
    if (!s) return SQLITE_OK;
    const std::string in = db ? db : "main";
    if (in == "temp") return SQLITE_OK;  // the connection's own scratch tables
    const std::string table = a ? a : "";
    switch (action) {
    case SQLITE_DELETE:
        if (!table.empty() && table.rfind("sqlite_", 0) != 0) s->deleted.insert({in, table});
        break;
    case SQLITE_READ:
        if (!table.empty()) s->read.insert({in, table});
        break;
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_VTABLE: s->dropped.push_back(table); break;
    case SQLITE_ATTACH: s->attached = true; break;
    default: break;
    }
    return SQLITE_OK;
}

// The statement's words, past blanks and comments: the first, and whether `word` comes later.
bool vacuumsInto(const char* sql) {
    std::vector<std::string> words;
    for (const char* p = sql; p && *p && words.size() < 64;) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            p += 2;
            while (*p && !(p[0] == '*' && p[1] == '/')) ++p;
            if (*p) p += 2;
        } else if (*p == '\'' || *p == '"' || *p == '`' || *p == '[') {
            const char close = *p == '[' ? ']' : *p;
            ++p;
            while (*p && *p != close) ++p;
            if (*p) ++p;
            words.emplace_back("");
        } else if (std::isalpha(static_cast<unsigned char>(*p)) || *p == '_') {
            std::string w;
            while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') w += static_cast<char>(std::toupper(static_cast<unsigned char>(*p++)));
            words.push_back(std::move(w));
        } else {
            if (*p == ';') break;
            ++p;
        }
    }
    if (words.empty() || words[0] != "VACUUM") return false;
    for (std::size_t k = 1; k < words.size(); ++k)
        if (words[k] == "INTO") return true;
    return false;
}

}  // namespace

LettingGo::LettingGo() { ++g_lettingGo; }

LettingGo::~LettingGo() { --g_lettingGo; }

void watchActions(sqlite3* db) { sqlite3_set_authorizer(db, noteAction, nullptr); }

LetsGo judgedPrepare(sqlite3* db, const char* sql, int n, sqlite3_stmt** st, const char** tail, int* rc) {
    Actions actions;
    Actions* outer = std::exchange(g_actions, &actions);
    *rc = sqlite3_prepare_v2(db, sql, n, st, tail);
    g_actions = outer;
    LetsGo out;
    if (*rc != SQLITE_OK || !*st) return out;
    if (actions.attached) return {"別のデータベースファイルを開いて書き込む", true};
    if (vacuumsInto(sqlite3_sql(*st))) return {"データベースを別のファイルへ書き出す", true};
    if (!actions.dropped.empty()) return {"表「" + actions.dropped.front() + "」を削除する", false};
    // A delete that reads no column of its table (no condition, or one that holds for every row
    // or none alike) empties it.
    for (const auto& t : actions.deleted)
        if (!actions.read.count(t)) return {"表「" + t.second + "」の行をすべて削除する", false};
    return out;
}

void refuseLettingGo(const Connection& c, const LetsGo& go) {
    if (go.what.empty() || g_lettingGo > 0) return;
    if (!go.otherFile && (c.transactionDepth > 0 || c.batchWrite)) return;
    throw DaoError(err::OperationNotSupported,
                   go.otherFile
                       ? go.what + "処理は行えません。ファイルはそのままです。"
                       : go.what + "処理は、新しい内容と同じひとまとまりの保存の中でしか行いません（途中で止まると"
                                   "元の内容が失われるため）。この処理は行わず、ファイルはそのままです。",
                   c.path);
}

}  // namespace dao

/*
 * Turns the program's arguments into one Request and supplies the texts and locale settings used
 * at start-up. Parsing stops at the first help, version or faulty argument, while folder and
 * message options are gathered until the arguments run out. Nothing here prints or touches the
 * environment: the results are handed back for the caller to act on.
 */
#include "app/command_line.h"

#include <cstring>

#include "core/base/version.h"

namespace command_line {

namespace {

constexpr const char* kJapanese = "ja_JP.UTF-8";

Request refused(const std::string& why) {
    return {Request::Kind::Refused, {}, why + "\n詳しくは merovin --help をご覧ください。"};
}

}  // namespace

// Later options overwrite earlier ones, and --message decides the kind even when --program-folder
// follows it. Help and version return a fresh Request, so what was gathered before them is
// dropped.
Request parse(const std::vector<std::string>& args) {
    Request r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool hasValue = false;
        // Only names with two dashes are split, at the first '='. "--message=a=b" gives the name
        // "--message" and the value "a=b".
        if (name.rfind("--", 0) == 0) {
            if (const auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
                hasValue = true;
            }
        }
        if (name == "--help" || name == "-h") return {Request::Kind::Help, {}, {}};
        if (name == "--version" || name == "-V") return {Request::Kind::Version, {}, {}};
        if (name == "--program-folder" || name == "--message") {
            if (!hasValue) {
                if (i + 1 >= args.size()) return refused(name + " の後に" + (name == "--message" ? "文" : "フォルダ") + "がありません。");
                // The next argument is taken whatever it looks like, so "--message --help" shows
                // the text "--help". Advancing i keeps it from being read again as an option.
                value = args[++i];
            }
            if (name == "--message") {
                r.kind = Request::Kind::Message;
                r.text = value;
            } else {
                // An empty folder is refused because an empty programFolder already means the
                // folder of the executable. An empty message is accepted.
                if (value.empty()) return refused("--program-folder のフォルダが空です。");
                r.programFolder = value;
            }
            continue;
        }
        if (!name.empty() && name[0] == '-') return refused("知らないオプションです: " + args[i]);
        return refused("余分な引数です: " + args[i]);
    }
    return r;
}

std::string helpText() {
    return "使い方: merovin [オプション]\n"
           "相続税の標準地評価の鑑定評価書・事例・調書・税務署提出書類を作成する Merovin を起動します。\n"
           "\n"
           "  --program-folder フォルダ  設定とデータを置くプログラムフォルダ（既定は実行ファイルのフォルダ。\n"
           "                             パッケージの merovin コマンドは利用者ごとのフォルダを渡します）\n"
           "  --message 文               文をメッセージの窓に出して終わります\n"
           "  -h, --help                 この説明を出して終わります\n"
           "  -V, --version              版を出して終わります\n"
           "\n"
           "画面（X11 または Wayland）が要ります。\n"
           "詳しい説明はパッケージが入れた /usr/share/doc/merovin/README.md にあります。\n";
}

std::string versionText() { return "Merovin " + core::programReleaseText() + "\n"; }

std::vector<std::pair<std::string, std::string>> japaneseLocale(const std::function<const char*(const char*)>& current) {
    auto japanese = [&](const char* name) {
        const char* v = current(name);
        return v && std::strncmp(v, "ja", 2) == 0;
    };
    // A variable that is present but empty counts as unset.
    auto set = [&](const char* name) {
        const char* v = current(name);
        return v && *v;
    };
    std::vector<std::pair<std::string, std::string>> out;
    // LC_ALL decides everything when set; else each category set decides its own part and LANG
    // the rest, so LANG is set even when it was not.
    if (set("LC_ALL")) {
        if (!japanese("LC_ALL")) out.emplace_back("LC_ALL", kJapanese);
        return out;
    }
    // With LANG=en_US.UTF-8, LC_TIME=de_DE.UTF-8 and the rest unset, the result is LC_TIME and
    // LANG, both ja_JP.UTF-8. A category already starting with "ja" keeps its own value.
    for (const char* name : {"LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES", "LC_MEASUREMENT", "LC_COLLATE"})
        if (set(name) && !japanese(name)) out.emplace_back(name, kJapanese);
    if (!japanese("LANG")) out.emplace_back("LANG", kJapanese);
    return out;
}

}  // namespace command_line

#include "platform/report/print_queue.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/report/devices.h"

// The paper bins' names come from the queue's driver description (PPD): its names are the ones the
// user knows from the printer. That interface is marked for retirement in libcups; driverless
// queues answer through the IPP attributes instead.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace report {

namespace {

struct Dests {
    cups_dest_t* list = nullptr;
    int count = 0;
    Dests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
    ~Dests() { cupsFreeDests(count, list); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
    cups_dest_t* find(const std::string& name) const {
        return name.empty() ? nullptr : cupsGetDest(name.c_str(), nullptr, count, list);
    }
};

struct PpdFile {
    ppd_file_t* ppd = nullptr;
    std::string path;
    explicit PpdFile(const std::string& queue) {
        const char* p = cupsGetPPD2(CUPS_HTTP_DEFAULT, queue.c_str());
        if (!p) return;
        path = p;
        ppd = ppdOpenFile(p);
    }
    ~PpdFile() {
        if (ppd) ppdClose(ppd);
        if (!path.empty()) std::remove(path.c_str());  // lets go: the printer description the queue lent
    }
    PpdFile(const PpdFile&) = delete;
    PpdFile& operator=(const PpdFile&) = delete;
};

// The bin numbers the print settings store, for the driver keywords and IPP names of the same bins.
int standardBinNumber(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    key.erase(std::remove(key.begin(), key.end(), '-'), key.end());
    static const std::pair<const char*, int> table[] = {
        {"upper", 1},         {"top", 1},          {"lower", 2},           {"bottom", 2},       {"middle", 3},
        {"manual", 4},        {"manualfeed", 4},   {"envelope", 5},        {"manualenvelope", 6},
        {"envelopemanual", 6}, {"envmanual", 6},   {"auto", 7},            {"autoselect", 7},   {"tractor", 8},
        {"smallformat", 9},   {"largeformat", 10}, {"largecapacity", 11},  {"cassette", 14},
    };
    for (auto& [k, n] : table)
        if (key == k) return n;
    return 0;
}

// At most 24 characters: the bin names the print settings files keep are that long at most.
std::string binName(const std::string& text) {
    std::string out;
    int chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < 24; ++chars) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        out.append(text, i, n);
        i += n;
    }
    return out;
}

std::vector<PaperBin> number(std::vector<std::pair<std::string, std::string>> keywordAndName, const char* option) {
    std::vector<PaperBin> out;
    int user = 256;
    for (auto& [key, name] : keywordAndName) {
        int n = standardBinNumber(key);
        // A second bin of a standard kind, or an unknown one, gets a number of its own.
        for (const PaperBin& b : out)
            if (b.number == n) n = 0;
        out.push_back({n ? n : user++, binName(name.empty() ? key : name), key, option});
    }
    return out;
}

const char* mediaKeyword(const std::string& paper) {
    std::string p = paper;
    std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (p == "A3") return "iso_a3_297x420mm";
    if (p == "A4") return "iso_a4_210x297mm";
    if (p == "A5") return "iso_a5_148x210mm";
    if (p == "B4") return "jis_b4_257x364mm";
    if (p == "B5") return "jis_b5_182x257mm";
    return nullptr;
}

}  // namespace

std::vector<std::string> printQueues() {
    Dests d;
    std::vector<std::string> out;
    for (int i = 0; i < d.count; ++i)
        if (!d.list[i].instance) out.push_back(d.list[i].name);
    return out;
}

namespace {

// The print server's own default queue, whatever the user's settings name ("" when it has none).
std::string serverDefaultQueue() {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::string name;
    if (ipp_attribute_t* a = response ? ippFindAttribute(response, "printer-name", IPP_TAG_NAME) : nullptr)
        if (const char* v = ippGetString(a, 0, nullptr)) name = v;
    ippDelete(response);
    return name;
}

}  // namespace

std::string defaultPrintQueue() {
    Dests d;
    for (int i = 0; i < d.count; ++i)
        if (d.list[i].is_default) return d.list[i].name;
    // No default among the queues: the one the user chose has gone (the options file or PRINTER
    // still names it) or none was ever chosen. The server's default, else the first queue: while a
    // queue is installed a job has one, the one the print settings show as chosen, and "installed"
    // never means a job that finds no printer.
    if (d.count == 0) return {};
    if (const std::string server = serverDefaultQueue(); d.find(server)) return server;
    for (int i = 0; i < d.count; ++i)
        if (!d.list[i].instance) return d.list[i].name;
    return {};
}

bool queueExists(const std::string& queue) {
    Dests d;
    return d.find(queue) != nullptr;
}

bool queueSupportsDuplex(const std::string& queue) {
    Dests d;
    cups_dest_t* dest = d.find(queue);
    if (!dest) return false;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info) return false;
    const bool both = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT);
    cupsFreeDestInfo(info);
    return both;
}

std::vector<PaperBin> queuePaperBins(const std::string& queue) {
    if (!queueExists(queue)) return {};
    std::vector<std::pair<std::string, std::string>> found;
    {
        PpdFile f(queue);
        if (f.ppd) {
            if (ppd_option_t* o = ppdFindOption(f.ppd, "InputSlot"))
                for (int i = 0; i < o->num_choices; ++i) found.emplace_back(o->choices[i].choice, o->choices[i].text);
            return number(found, "InputSlot");
        }
    }
    Dests d;
    cups_dest_t* dest = d.find(queue);
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (ipp_attribute_t* a = info ? cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE) : nullptr)
        for (int i = 0; i < ippGetCount(a); ++i) {
            const char* v = ippGetString(a, i, nullptr);
            if (v) found.emplace_back(v, cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE, v));
        }
    if (info) cupsFreeDestInfo(info);
    return number(found, CUPS_MEDIA_SOURCE);
}

int currentPaperBin(const std::string& queue) {
    const std::vector<PaperBin> bins = queuePaperBins(queue);
    if (bins.empty()) return 0;
    std::string chosen;
    {
        Dests d;
        if (cups_dest_t* dest = d.find(queue)) {
            const char* v = cupsGetOption("InputSlot", dest->num_options, dest->options);
            if (!v) v = cupsGetOption(CUPS_MEDIA_SOURCE, dest->num_options, dest->options);
            if (v) chosen = v;
        }
    }
    if (chosen.empty()) {
        PpdFile f(queue);
        if (ppd_option_t* o = f.ppd ? ppdFindOption(f.ppd, "InputSlot") : nullptr) chosen = o->defchoice;
    }
    for (const PaperBin& b : bins)
        if (b.keyword == chosen) return b.number;
    return 0;
}

bool setDefaultPrintQueue(const std::string& queue) {
    Dests d;
    if (!d.find(queue)) return false;
    for (int i = 0; i < d.count; ++i) d.list[i].is_default = d.list[i].name == queue && !d.list[i].instance;
    // lets go: the printer the user chose as the default, kept by the print system in the user's options
    return cupsSetDests2(CUPS_HTTP_DEFAULT, d.count, d.list) == 0;
}

bool setQueuePaperBin(const std::string& queue, int binNumber) {
    const std::vector<PaperBin> bins = queuePaperBins(queue);
    auto bin = std::find_if(bins.begin(), bins.end(), [&](const PaperBin& b) { return b.number == binNumber; });
    if (bin == bins.end()) return false;
    Dests d;
    cups_dest_t* dest = d.find(queue);
    if (!dest) return false;
    dest->num_options = cupsRemoveOption("InputSlot", dest->num_options, &dest->options);
    dest->num_options = cupsRemoveOption(CUPS_MEDIA_SOURCE, dest->num_options, &dest->options);
    dest->num_options = cupsAddOption(bin->option.c_str(), bin->keyword.c_str(), dest->num_options, &dest->options);
    // lets go: the paper bin the user chose for the printer, kept by the print system in the user's options
    return cupsSetDests2(CUPS_HTTP_DEFAULT, d.count, d.list) == 0;
}

int submitPrintJob(const JobRequest& job) {
    Dests d;
    const std::string queue = job.queue.empty() ? defaultPrintQueue() : job.queue;
    cups_dest_t* dest = d.find(queue);
    if (!dest) {
        if (queue.empty()) throw DeviceError("プリンタが登録されていません。");
        throw DeviceError("プリンタ「" + queue + "」は登録されていません。");
    }
    // The user's options of the queue first (its bin), as the print command takes them, then the job's own.
    int n = 0;
    cups_option_t* options = nullptr;
    for (int i = 0; i < dest->num_options; ++i) {
        const char* name = dest->options[i].name;
        if (std::strncmp(name, "printer-", 8) == 0 || std::strcmp(name, "device-uri") == 0 ||
            std::strcmp(name, "marker-change-time") == 0)
            continue;
        n = cupsAddOption(name, dest->options[i].value, n, &options);
    }
    n = cupsAddIntegerOption(CUPS_COPIES, std::max(1, job.copies), n, &options);
    n = cupsAddOption(CUPS_SIDES,
                      job.duplex == 2   ? CUPS_SIDES_TWO_SIDED_PORTRAIT
                      : job.duplex == 3 ? CUPS_SIDES_TWO_SIDED_LANDSCAPE
                                        : CUPS_SIDES_ONE_SIDED,
                      n, &options);
    if (const char* media = mediaKeyword(job.paperName)) n = cupsAddOption(CUPS_MEDIA, media, n, &options);
    if (job.paperBin != 0) {
        for (const PaperBin& b : queuePaperBins(queue))
            if (b.number == job.paperBin) {
                n = cupsRemoveOption("InputSlot", n, &options);
                n = cupsRemoveOption(CUPS_MEDIA_SOURCE, n, &options);
                n = cupsAddOption(b.option.c_str(), b.keyword.c_str(), n, &options);
            }
    }
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), job.file.c_str(),
                                  job.title.empty() ? "Merovin" : job.title.c_str(), n, options);
    cupsFreeOptions(n, options);
    if (id <= 0) throw DeviceError("プリンタ「" + queue + "」が印刷を受け付けませんでした。（" + cupsLastErrorString() + "）");
    return id;
}

}  // namespace report

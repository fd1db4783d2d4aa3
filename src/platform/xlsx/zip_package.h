// The parts of a zip package, read whole and written back: what the workbook patcher builds on.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace xlsx {

class ZipPackage {
public:
    // Reads every entry; throws XlsxError when the file is missing or not a zip archive.
    static ZipPackage read(const std::string& path);

    bool has(const std::string& name) const { return parts_.count(name) != 0; }
    const std::string& get(const std::string& name) const;   // throws XlsxError when missing
    void put(const std::string& name, std::string bytes) { if (!parts_.count(name)) order_.push_back(name); parts_[name] = std::move(bytes); }
    void remove(const std::string& name);
    const std::vector<std::string>& names() const { return order_; }

    // Writes all parts in their order to a temporary file beside path and renames it into place.
    void write(const std::string& path) const;

private:
    std::vector<std::string> order_;
    std::map<std::string, std::string> parts_;
};

}  // namespace xlsx

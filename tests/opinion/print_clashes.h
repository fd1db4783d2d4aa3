// The check every printed form of the worksheet and the tax-office documents passes: no rule of
// the template through the middle of a printed word, no word over a word of another line.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "output/form_kit.h"

namespace opinion_testing {

struct Rule {
    double x1, y1, x2, y2;
};

// The rules of a template: its lines and the sides of its rectangles.
inline std::vector<Rule> templateRules(const std::string& crf) {
    QFile f(QString::fromStdString(crf));
    if (!f.open(QIODevice::ReadOnly)) return {};
    std::vector<Rule> out;
    for (const auto& l : QJsonDocument::fromJson(f.readAll()).object().value("layers").toArray())
        for (const auto& dv : l.toObject().value("drawing").toArray()) {
            const auto d = dv.toObject();
            if (d.contains("line")) {
                const auto a = d.value("line").toArray();
                out.push_back({a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()});
            } else if (d.contains("rect")) {
                const auto a = d.value("rect").toArray();
                const double x = a[0].toDouble(), y = a[1].toDouble(), w = a[2].toDouble(), h = a[3].toDouble();
                out.push_back({x, y, x + w, y});
                out.push_back({x, y + h, x + w, y + h});
                out.push_back({x, y, x, y + h});
                out.push_back({x + w, y, x + w, y + h});
            }
        }
    return out;
}

// No rule through the middle of a printed word (across its direction, over half its height or a
// glyph's width), and no word over a word of another line by more than 30 % of the smaller.
inline std::string clashes(const std::string& pdf, const std::vector<std::string>& crfs) {
    const auto words = form_kit::pdfWords(pdf);
    std::vector<std::vector<Rule>> ruleSets;
    for (const auto& crf : crfs) ruleSets.push_back(templateRules(crf));
    std::ostringstream out;
    int n = 0;
    for (const auto& w : words) {
        const auto& rules = ruleSets[static_cast<std::size_t>(w.page - 1) % ruleSets.size()];
        const double h = w.y1 - w.y0, wd = w.x1 - w.x0;
        for (const auto& r : rules) {
            if (r.x1 == r.x2) {  // vertical
                const double x = r.x1;
                const double cover = std::min(w.y1, std::max(r.y1, r.y2)) - std::max(w.y0, std::min(r.y1, r.y2));
                if (x > w.x0 + std::min(60.0, wd / 3) && x < w.x1 - std::min(60.0, wd / 3) && cover > h / 2 && n++ < 20)
                    out << " [" << w.text << " p" << w.page << " crossed by x=" << x << "]";
            } else if (r.y1 == r.y2) {
                const double y = r.y1;
                const double cover = std::min(w.x1, std::max(r.x1, r.x2)) - std::max(w.x0, std::min(r.x1, r.x2));
                if (y > w.y0 + h / 3 && y < w.y1 - h / 3 && cover > std::min(wd, h) / 2 && n++ < 20)
                    out << " [" << w.text << " p" << w.page << " crossed by y=" << y << "]";
            }
        }
    }
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const auto &a = words[i], &b = words[j];
            if (a.page != b.page) continue;
            if (std::abs((a.y0 + a.y1) / 2 - (b.y0 + b.y1) / 2) < 40) continue;  // the same line
            const double ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            if (ox <= 0 || oy <= 0) continue;
            const double small = std::min((a.x1 - a.x0) * (a.y1 - a.y0), (b.x1 - b.x0) * (b.y1 - b.y0));
            if (ox * oy > 0.3 * small && n++ < 20) out << " [" << a.text << " over " << b.text << " p" << a.page << "]";
        }
    return out.str();
}

// One template for every page.
inline std::string clashes(const std::string& pdf, const std::string& crf) { return clashes(pdf, std::vector<std::string>{crf}); }

}  // namespace opinion_testing

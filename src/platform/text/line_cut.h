// A report or message too long for the room its reader has, cut as the program cuts every such
// list: its first lines, as many as fit, then a line 「（ほか N 行）」 for the lines left out, then
// its last line (the count, or the sentence that closes it).
//
//   out = text::cutLines(log, [&](const std::string& t) { return text::sjisLength(t) <= room; });
#pragma once

#include <functional>
#include <string>

namespace text {

// The text as it stands when `fits` takes it; else cut so. Lines end at "\n" (a "\r" before it
// stays with its line), and the line that tells of the lines left out ends as the text's lines do.
// A line of the text that already tells of lines left out (one cut before) counts as those lines.
// When not even the note and the last line fit, the longest line loses its middle ("…" in its
// place) until they do; at the last, whole characters are taken off the end (nothing at all when
// nothing fits).
std::string cutLines(const std::string& text, const std::function<bool(const std::string&)>& fits);

// The line that tells of `count` lines left out: 「（ほか N 行）」.
std::string linesLeftOut(std::size_t count);

}  // namespace text

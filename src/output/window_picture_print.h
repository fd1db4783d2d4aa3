// A picture of a window printed on one landscape A4 page: 1 cm from the top and left edges, scaled
// down (never up) to stay within 1 cm of the other edges. Screens that print "this screen" take
// the picture with forms::ui().captureForm and hand the PNG here.
//
//   output::PrintFormPicture(*this, 1);   // the form as shown, previewed
#pragma once

#include <string>

namespace forms { class Form; }

namespace output {

// A picture file of its own in the temporary folder ("merovin_<kind>_<process>_<n>.png"), removed
// when the holder goes: the picture a print takes of a window or a map.
class TemporaryPicture {
public:
    explicit TemporaryPicture(const std::string& kind);
    ~TemporaryPicture();
    TemporaryPicture(const TemporaryPicture&) = delete;
    TemporaryPicture& operator=(const TemporaryPicture&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// mode: 1 preview, 2 PDF, else the printer (the print engine's modes); quiet 1: no closing question
// after a PDF.
void PrintWindowPicture(const std::string& pngFile, int widthPixels, int heightPixels, int mode, int quiet = 0);

// Takes the picture of a shown form and prints it; false when there is no picture (not shown, no
// window system), in which case nothing is printed.
bool PrintFormPicture(const forms::Form& form, int mode);

}  // namespace output

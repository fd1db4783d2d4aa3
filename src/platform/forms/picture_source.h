// Where a picture of a control comes from: an image file, or the icon the file manager shows for
// a file or folder. The backend loads it; headless keeps it as is.
#pragma once

#include <string>

namespace forms {

struct PictureSource {
    std::string file;    // an image file
    std::string iconOf;  // a path whose file-manager icon is the picture
    bool empty() const { return file.empty() && iconOf.empty(); }
    bool operator==(const PictureSource& o) const { return file == o.file && iconOf == o.iconOf; }
};

}  // namespace forms

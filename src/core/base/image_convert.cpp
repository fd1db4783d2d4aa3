// KELMAR.ConvertImageFile: the image conversions done in process by the imaging layer.
#include "core/base/file_ops.h"

#include "core/base/paths.h"
#include "platform/imaging/image.h"

#include <filesystem>

namespace KELMAR {

std::string ConvertImageFile(const std::string& path, int mode) {
    if (path.empty() || !QvGlobal::FileExists(path)) return {};
    imaging::Format to;
    switch (mode) {
    case 1:
    case 4:
    case 5: to = imaging::Format::Jpeg; break;
    case 2:
    case 3: to = imaging::Format::Bmp; break;
    default: return {};
    }
    // The source's extension is replaced, so "a/scan.png" in mode 5 gives "a/scan" with the JPEG
    // extension in the same folder.
    const std::string target = std::filesystem::path(path).replace_extension(imaging::extensionOf(to)).string();
    try {
        imaging::convertFile(path, target, to, 100);
    } catch (const imaging::ImageError&) {
        return {};
    }
    return mdlFileOperaiotn::GetFileNamePart(target);
}

}  // namespace KELMAR

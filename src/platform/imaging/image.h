// Image files: BMP, JPEG (with quality), PNG, TIFF and GIF, read and written in process; the
// kind of a file by its first bytes; the resolution kept through every conversion.
//
//   auto img = imaging::Image::load("/d/map.bmp");          // throws ImageError when unreadable
//   img.save("/d/map.jpg", imaging::Format::Jpeg, 80);       // replaces the file only when whole
//   auto part = img.crop({100, 100, 400, 300});              // outside the picture: white
//   imaging::convertFile("/d/a.tif", "/d/a.jpg", imaging::Format::Jpeg);
//
// The interface is free of Qt; inside, a picture is a QImage (TIFF through Qt's image-format
// plugins, GIF written by libgif since Qt cannot write it).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace imaging {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Format { Unknown, Bmp, Jpeg, Png, Tiff, Gif };

// The kind of a file by its first bytes (the name is not looked at): Unknown for a missing file.
Format formatOf(const std::string& path);
Format formatOfBytes(const std::string& bytes);
// The kind a file name's extension asks for (".jpg", ".jpeg", ".bmp", ".png", ".tif", ".tiff",
// ".gif", any letter case); Unknown for any other.
Format formatOfExtension(const std::string& path);
// "bmp", "jpg", "png", "tif", "gif"; empty for Unknown.
std::string extensionOf(Format format);

// How a picture holds its colours.
enum class ColorKind { BlackWhite, Gray, Palette, Color };

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Image {
public:
    Image();
    ~Image();
    Image(const Image&);
    Image& operator=(const Image&);
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;

    // A white picture of the size (resolution 96 dpi unless given).
    static Image blank(int width, int height, ColorKind kind = ColorKind::Color, double dpi = 96);
    // Reads a file of any of the formats, whatever its name says. Throws ImageError.
    static Image load(const std::string& path);
    // The same from the bytes of a file (the clipboard's PNG, a scanner page).
    static Image fromBytes(const std::string& bytes);
    // Raw rows: 1-bit (MSB first, set bit = white, as SANE's line art inverted), 8-bit grey or
    // 24-bit RGB. `bytesPerLine` is the stride of the rows given.
    static Image fromRows(const unsigned char* data, int width, int height, int bitsPerPixel, int bytesPerLine,
                          bool color, double dpi);

    bool isNull() const;
    int width() const;
    int height() const;
    ColorKind colorKind() const;
    int bitsPerPixel() const;
    // Resolution in dots per inch (0 when the file gave none).
    double dpiX() const;
    double dpiY() const;
    void setDpi(double x, double y);
    // A pixel as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const;

    // Writes the file in the format; quality (1-100) counts for JPEG only. The file appears whole
    // or not at all (a temporary beside it, then a rename). Throws ImageError.
    void save(const std::string& path, Format format, int quality = 100) const;
    // The file's bytes in the format.
    std::string encode(Format format, int quality = 100) const;

    // The region as a new picture; parts of it outside this picture are white.
    Image crop(const Rect& region) const;
    // Grey (8-bit), black and white (1-bit at the threshold 0-255), an 8-bit palette, 24-bit colour.
    Image toGray() const;
    Image toBlackWhite(int threshold = 128) const;
    Image toPalette() const;
    Image toColor() const;
    // Scaled to fit within the size, keeping the proportions (smooth).
    Image scaledToFit(int maxWidth, int maxHeight) const;

    // For the Qt views of this layer: the QImage behind (a `const QImage*` given as void).
    const void* qimage() const;

private:
    struct State;
    std::shared_ptr<State> s_;
};

// Size, resolution and kind of a file, read from its header without decoding the pixels;
// nullopt when it is no picture the layer reads.
struct ImageInfo {
    Format format = Format::Unknown;
    int width = 0;
    int height = 0;
    double dpiX = 0;
    double dpiY = 0;
};
std::optional<ImageInfo> infoOf(const std::string& path);
// A picture for a preview: decoded straight at a size within maxWidth x maxHeight (keeping the
// proportions; never enlarged), so a large photograph is not decoded whole first. Throws ImageError.
Image loadForView(const std::string& path, int maxWidth, int maxHeight);

// Reads the source and writes the target in the format (quality for JPEG), keeping the
// resolution. Source and target may be the same file: the source stays as it was until the new
// file is whole. Throws ImageError.
void convertFile(const std::string& source, const std::string& target, Format format, int quality = 100);
// Turns a file grey in place, keeping its format.
void makeFileGray(const std::string& path, int quality = 100);

// The clipboard (through the forms backend, PNG inside).
bool clipboardHasImage();
Image clipboardImage();  // a null image when there is none
void setClipboardImage(const Image& image);

}  // namespace imaging

/*
 * Handles picture files, with the file extension alone choosing the decoder. Support is checked on
 * the lower-cased extension before any bytes are read. The file is then read whole and handed to
 * the matching decoder. JPEG bytes are kept undecoded in the JPEG object, and every other type
 * becomes a raster. Decoder errors are raised again with the file's path. Loading into a JPEG
 * object and the 24-bit copy both build on the decoded picture.
 */
#include "PictureFile.h"

#include "HeifDecoder.h"
#include "ImageError.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace picturon {

namespace {

// The extension includes its dot, and only ASCII letters are lowered, so "Photo.JPG" gives ".jpg".
// A name without an extension gives an empty string, which is unsupported.
std::string LowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

} // namespace

namespace {

// The order here is also the order of the dialog patterns.
constexpr std::string_view PictureExtensions[] = {".bmp", ".jpg",  ".jpeg", ".gif",
                                                  ".png", ".heic", ".heif", ".avif"};

} // namespace

bool IsSupportedPictureFile(const std::filesystem::path& path) {
    const std::string extension = LowerExtension(path);
    for (std::string_view known : PictureExtensions)
        if (extension == known)
            return true;
    return false;
}

std::vector<std::string> PictureFilePatterns() {
    std::vector<std::string> patterns;
    for (std::string_view extension : PictureExtensions) {
        std::string pattern = "*.";
        for (const char c : extension.substr(1))
            pattern += std::string("[") + c + static_cast<char>(c - 'a' + 'A') + "]";
        patterns.push_back(pattern);
    }
    return patterns;
}

std::string PictureErrorText(const std::filesystem::path& path, std::string_view problem) {
    return "Cannot read the picture \"" + path.string() + "\": " + std::string(problem);
}

std::string ReadPictureFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // errno still holds the reason the open failed.
    if (!in)
        throw EImageError(PictureErrorText(path, std::strerror(errno)));
    // One read of the whole file: photos are megabytes, read a character at a time they
    // cost as much as decoding them at a small scale.
    std::string bytes;
    in.seekg(0, std::ios::end);
    // tellg returns -1 when the stream cannot seek, and the size check then skips the single read.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        // A shorter read than the size leaves the string at what actually arrived.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file that is no regular file (a pipe) or grew: what is left comes after.
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end sets eof and fail as expected; only bad marks a real read error.
    if (in.bad())
        throw EImageError(PictureErrorText(path, "the file cannot be read"));
    return bytes;
}

TPicture DecodePictureFile(const std::filesystem::path& path) {
    const std::string extension = LowerExtension(path);
    if (!IsSupportedPictureFile(path))
        throw EImageError(
            PictureErrorText(path, "the picture type \"" + extension + "\" is not supported"));
    std::string bytes = ReadPictureFile(path);
    TPicture picture;
    try {
        if (extension == ".bmp") {
            picture.Type = TPicture::Kind::Bitmap;
            picture.Raster = DecodeBmp(bytes);
        } else if (extension == ".gif") {
            picture.Type = TPicture::Kind::Gif;
            picture.Raster = DecodeGif(bytes);
        } else if (extension == ".png") {
            picture.Type = TPicture::Kind::Png;
            picture.Raster = DecodePng(bytes);
        } else if (extension == ".heic" || extension == ".heif" || extension == ".avif") {
            HeifPicture heif = DecodeHeif(bytes);
            picture.Type = TPicture::Kind::Heif;
            picture.Raster = std::move(heif.Raster);
            picture.Exif = std::move(heif.Exif);
            picture.IccProfile = std::move(heif.IccProfile);
        } else {
            picture.Type = TPicture::Kind::Jpeg;
            picture.Jpeg.AdoptBytes(std::move(bytes));
        }
    } catch (const EImageError& e) {
        throw EImageError(PictureErrorText(path, e.what()));
    }
    return picture;
}

void LoadJpegFromFile(TJPEGImage& jpeg, const std::filesystem::path& path) {
    if (path.empty())
        return;
    TPicture picture = DecodePictureFile(path);
    // The target keeps its own quality setting for later saving.
    if (picture.Type == TPicture::Kind::Bitmap)
        jpeg.Assign(std::move(picture.Raster));
    else if (picture.Type == TPicture::Kind::Jpeg)
        jpeg = picture.Jpeg.WithQuality(jpeg.Quality());
    else
        throw EImageError(PictureErrorText(path, "only JPEG and bitmap pictures can be used here"));
}

void PictureToBitmap24(const TPicture& picture, Bitmap& bitmap) {
    if (picture.Type == TPicture::Kind::Jpeg) {
        bitmap = picture.Jpeg.ToBitmap();
        return;
    }
    // Each non-JPEG raster is converted row by row into a new 24-bit bitmap of the same size.
    Bitmap copy(picture.Raster.Width(), picture.Raster.Height());
    for (int y = 0; y < copy.Height(); ++y)
        ConvertRowTo24(picture.Raster, y, copy.Row(y));
    bitmap = std::move(copy);
}

} // namespace picturon

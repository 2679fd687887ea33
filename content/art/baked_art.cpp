/*
 * Turns a painted picture into the bytes of a file and back, refusing bytes that do not hold
 * exactly the picture asked for. Encoding writes a 20-byte header and then the pixels; reading
 * fetches the file and hands its bytes to the decoder, which finishes its checks before it copies
 * out a pixel. Both directions use the same byte helpers and header offsets, so a change of layout
 * has to reach encoder and decoder together. A failure comes back as an empty optional plus an
 * error text.
 */
#include "content/art/baked_art.hpp"

#include "platform/storage/atomic_file.hpp"

namespace rb::art {

namespace {

constexpr char kMagic[] = "RBPIXELS";
// sizeof counts the closing zero, which is not written to the file: 9 - 1 = 8.
constexpr std::size_t kMagicBytes = sizeof(kMagic) - 1;
constexpr std::size_t kHeaderBytes = kMagicBytes + 3 * 4;

void Put(std::string& out, std::uint32_t value) {
    // Lowest byte first whatever the machine's own order: 0x11223344 goes out as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift & 0xffu));
}

std::uint32_t Get(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The step through unsigned char matters: where char is signed, a byte 0xff would widen to
    // 0xffffffff and set all the higher bits too. The caller makes sure that four bytes exist at
    // `at`.
    for (int k = 0; k < 4; ++k)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]))
                 << (8 * k);
    return value;
}

std::uint32_t Checksum(const char* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 16777619u;
    }
    return hash;
}

std::size_t PixelBytes(int width, int height) {
    // Widened before multiplying, so that the product is not computed in int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::filesystem::path BakedPictureFile(const std::filesystem::path& dir, const std::string& path) {
    return dir / (path + ".pixels");
}

std::string EncodeBakedPicture(int width, int height, const std::vector<std::uint32_t>& pixels) {
    std::string out(kMagic, kMagicBytes);
    Put(out, static_cast<std::uint32_t>(width));
    Put(out, static_cast<std::uint32_t>(height));
    // The body is built apart because its checksum stands before it. A 2 x 1 picture gives 20 + 8
    // = 28 bytes.
    std::string body;
    body.reserve(pixels.size() * 4);
    for (const std::uint32_t pixel : pixels) Put(body, pixel);
    Put(out, Checksum(body.data(), body.size()));
    return out + body;
}

std::optional<std::vector<std::uint32_t>> DecodeBakedPicture(const std::string& bytes, const std::string& file,
                                                             int width, int height, std::string& error) {
    const std::size_t expected = kHeaderBytes + PixelBytes(width, height);
    // The length comes first, so that the header fields at 8, 12 and 16 can be read below.
    if (bytes.size() < kHeaderBytes || bytes.compare(0, kMagicBytes, kMagic) != 0) {
        error = file + ": bytes 0-" + std::to_string(kMagicBytes - 1) + ": not a picture file of this game";
        return std::nullopt;
    }
    const std::uint32_t w = Get(bytes, kMagicBytes);
    const std::uint32_t h = Get(bytes, kMagicBytes + 4);
    if (w != static_cast<std::uint32_t>(width) || h != static_cast<std::uint32_t>(height)) {
        error = file + ": bytes 8-15: a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels where this version paints " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    // Asked after the dimensions, so that a picture of another size is reported as that and not as
    // cut short. Equality also keeps the pixel loop inside the bytes.
    if (bytes.size() != expected) {
        error = file + ": " + std::to_string(bytes.size()) + " bytes where a picture of its size takes " +
                std::to_string(expected) + " (cut short or grown)";
        return std::nullopt;
    }
    if (Checksum(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes) != Get(bytes, kMagicBytes + 8)) {
        error = file + ": bytes " + std::to_string(kHeaderBytes) + "-" + std::to_string(expected - 1) +
                ": the pixels do not match their checksum (damaged)";
        return std::nullopt;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = Get(bytes, kHeaderBytes + 4 * i);
    return pixels;
}

std::optional<std::vector<std::uint32_t>> ReadBakedPicture(const std::filesystem::path& file, int width, int height,
                                                           std::string& error) {
    const FileRead read = ReadRegularFile(file, kHeaderBytes + PixelBytes(width, height));
    switch (read.outcome) {
        case ReadOutcome::Read: return DecodeBakedPicture(read.bytes, file.string(), width, height, error);
        case ReadOutcome::Missing: error = file.string() + ": missing"; break;
        case ReadOutcome::TooLarge:
        case ReadOutcome::Unopenable: error = file.string() + ": " + read.error; break;
    }
    return std::nullopt;
}

}  // namespace rb::art

/*
 * Turns an AudioClip into the bytes of a 16-bit PCM WAV file and back. Both directions go through
 * one in-memory string: Write builds the whole file there before opening the output, and Read
 * loads everything before walking its chunks. The byte helpers fix little-endian order whatever
 * the machine uses, and problems found along the way leave through Fail.
 */
#include "engine/audio/WavFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
uint32_t GetU32(const std::string& in, size_t at) {
  uint32_t v = 0;
  // Starts at the highest byte, so 10 27 00 00 (hex) gives 0x2710 = 10000. The cast to uint8_t
  // keeps a byte of 0x80 or more from being sign-extended over the others.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(in[at + i]);
  return v;
}
uint16_t GetU16(const std::string& in, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) | (static_cast<uint8_t>(in[at + 1]) << 8));
}

// Being noreturn, it lets Read end in a call to it without returning a value.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
  throw std::runtime_error("WAV file '" + file.string() + "': " + reason);
}

}  // namespace

void WavFile::Write(const std::filesystem::path& file, const AudioClip& clip) {
  const auto dataBytes = static_cast<uint32_t>(clip.Samples().size() * 2);
  std::string bytes = "RIFF";
  // The bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data header,
  // then the samples. Ten samples give 36 + 20 = 56.
  PutU32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  PutU32(bytes, 16);
  PutU16(bytes, 1);  // PCM
  PutU16(bytes, static_cast<uint16_t>(clip.Channels()));
  PutU32(bytes, static_cast<uint32_t>(clip.SampleRate()));
  PutU32(bytes, static_cast<uint32_t>(clip.SampleRate() * clip.Channels() * 2));
  PutU16(bytes, static_cast<uint16_t>(clip.Channels() * 2));
  PutU16(bytes, 16);
  bytes += "data";
  PutU32(bytes, dataBytes);
  for (int16_t s : clip.Samples()) PutU16(bytes, static_cast<uint16_t>(s));

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Pushes buffered bytes out now, so that a failed write shows in the check below instead of
  // being lost in the destructor.
  out.flush();
  if (!out) Fail(file, std::string("cannot be written: ") + std::strerror(errno));
}

AudioClipPtr WavFile::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file, std::string("cannot be opened: ") + std::strerror(errno));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    Fail(file, "not a RIFF/WAVE file");

  int channels = 0, rate = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    uint32_t size = GetU32(bytes, at + 4);
    size_t body = at + 8;
    // Checked before any field is read, so the reads below stay inside the string.
    if (body + size > bytes.size()) Fail(file, "chunk '" + id + "' is cut short");
    if (id == "fmt ") {
      if (size < 16) Fail(file, "format chunk is too small");
      if (GetU16(bytes, body) != 1 || GetU16(bytes, body + 14) != 16)
        Fail(file, "only 16-bit PCM is supported");
      channels = GetU16(bytes, body + 2);
      rate = static_cast<int>(GetU32(bytes, body + 4));
    } else if (id == "data") {
      if (channels == 0) Fail(file, "data comes before the format chunk");
      // An odd last byte is dropped: 5 bytes make 2 samples.
      std::vector<int16_t> samples(size / 2);
      for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(GetU16(bytes, body + 2 * i));
      try {
        return std::make_shared<AudioClip>(file.stem().string(), rate, channels, std::move(samples));
      } catch (const std::invalid_argument& e) {
        Fail(file, e.what());
      }
    }
    // Chunks start at even distances: a body at 20 of size 5 puts the next header at 26.
    at = body + size + (size & 1);
  }
  Fail(file, "has no data chunk");
}

}  // namespace engine

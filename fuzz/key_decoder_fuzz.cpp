// The terminal key decoder under any byte stream: every decision consumes
// bytes it was given (all of a lone unfinished sequence once the Esc delay has
// passed), and the keys do not depend on how the stream was split into reads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "platform/terminal/key_decoder.h"

namespace {

using namespace drovak;

// Decodes the stream as a terminal keyboard would if it arrived in reads of the
// given sizes (cycled), with the Esc delay passing only when nothing is left.
std::vector<Key> decode_in_reads(const KeyDecoder& decoder, std::span<const std::uint8_t> stream,
                                 std::span<const std::uint8_t> read_sizes) {
  std::vector<Key> keys;
  std::vector<std::uint8_t> pending;
  std::size_t next = 0;
  std::size_t reads = 0;
  const auto read_more = [&] {
    const std::size_t want = read_sizes.empty() ? stream.size() : 1 + read_sizes[reads++ % read_sizes.size()] % 16;
    const std::size_t take = std::min(want, stream.size() - next);
    pending.insert(pending.end(), stream.begin() + static_cast<long>(next),
                   stream.begin() + static_cast<long>(next + take));
    next += take;
  };
  for (;;) {
    if (pending.empty()) {
      if (next == stream.size()) break;
      read_more();
      continue;
    }
    DecodedKey decoded = decoder.decode(pending, true);
    if (decoded.consumed == 0) {
      if (next < stream.size()) {  // the rest of the sequence comes at once
        read_more();
        continue;
      }
      decoded = decoder.decode(pending, false);  // the Esc delay passed
      fuzz::check(decoded.consumed >= 1, "the decoder still waits after the Esc delay");
    }
    fuzz::check(decoded.consumed <= pending.size(), "the decoder consumed more than it was given");
    keys.push_back(decoded.key);
    pending.erase(pending.begin(), pending.begin() + static_cast<long>(decoded.consumed));
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  // Sequences a terminal description may add, some overlapping the built-in ones.
  std::vector<KeySequence> extra;
  if (data[0] & 2) {
    extra = {{"\x1b[1;5D", Key::named(KeyName::CtrlLeft)},
             {"\x1bOH", Key::named(KeyName::Home)},
             {"\x1b[Z", Key::named(KeyName::Tab)},
             {"\x7f", Key::named(KeyName::Backspace)}};
  }
  const KeyDecoder decoder(utf8, extra);
  const std::size_t split = 1 + data[1] % 8;  // the first bytes after the flags give the read sizes
  if (size < 2 + split) return 0;
  const std::span<const std::uint8_t> read_sizes(data + 2, split);
  const std::span<const std::uint8_t> stream(data + 2 + split, size - 2 - split);

  const std::vector<Key> at_once = decode_in_reads(decoder, stream, {});
  const std::vector<Key> in_pieces = decode_in_reads(decoder, stream, read_sizes);
  fuzz::check(at_once == in_pieces, "the keys depend on how the bytes were split into reads");
  fuzz::check(at_once.size() <= stream.size(), "more keys than bytes");
  return 0;
}

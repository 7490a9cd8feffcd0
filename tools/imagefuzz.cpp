// Feeds image data to the decoder: a libFuzzer target (build with clang and -fsanitize=fuzzer,address and
// -DQB_LIBFUZZER), or with g++ a driver that decodes each file named on the command line.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "QBImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  try {
    const TBitmap b = DecodeImage(std::string_view(reinterpret_cast<const char*>(AData), ASize));
    (void)b;
  } catch (const Exception&) {
    // Refusing damaged data is the expected outcome.
  }
  return 0;
}

#ifndef QB_LIBFUZZER
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      const TBitmap b = DecodeImage(data);
      std::printf("%s: %d x %d\n", argv[i], b.Width(), b.Height());
    } catch (const Exception& e) {
      std::printf("%s: %s\n", argv[i], e.what());
    }
  }
  return 0;
}
#endif

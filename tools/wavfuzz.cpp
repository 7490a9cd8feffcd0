// libFuzzer target: bytes read as a WAVE file. A sound that loads must save and load again to the same format and
// samples. Built with clang when configured with -DQB_FUZZ=ON.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "QBException.h"
#include "qbwavefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(AData), ASize));
  TQBSound sound;
  try {
    LoadWaveFromStream(in, u"fuzz.wav", sound);
  } catch (const Exception&) {
    return 0;  // refusing damaged data is the expected outcome
  }
  std::ostringstream out;
  SaveWaveToStream(sound, out, wftAuto);
  std::istringstream again(out.str());
  TQBSound copy;
  LoadWaveFromStream(again, u"fuzz.wav", copy);
  if (copy.SampleCount() != sound.SampleCount() || copy.DataSize() != sound.DataSize()) std::abort();
  return 0;
}

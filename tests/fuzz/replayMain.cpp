// The main program of a fuzz target built without libFuzzer: it runs the target once on each
// input named on the command line. An argument is a file or a directory, whose files are run in
// the order of their names. Running no input at all is a failure, so that a missing corpus
// cannot pass unnoticed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& argument) {
  std::vector<std::filesystem::path> inputs;
  if (std::filesystem::is_directory(argument)) {
    for (const auto& entry : std::filesystem::directory_iterator(argument)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else {
    inputs.push_back(argument);
  }
  return inputs;
}

bool replay(const std::filesystem::path& input) {
  std::ifstream file(input, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", input.string().c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  // The target sees exactly the input's bytes, in storage of their own size.
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  std::printf("%s (%lu bytes)\n", input.string().c_str(), static_cast<unsigned long>(data.size()));
  std::fflush(stdout);
  LLVMFuzzerTestOneInput(data.data(), data.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    for (const auto& input : inputsOf(argv[i])) {
      if (!replay(input)) return 1;
      ++replayed;
    }
  }
  std::printf("replayed %lu inputs\n", static_cast<unsigned long>(replayed));
  return replayed > 0 ? 0 : 1;
}

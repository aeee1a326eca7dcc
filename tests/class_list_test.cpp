// What walks every class of the component outside the component itself covers every class of its
// list: the dump knows the stream form of each class the broker can make.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/componentClasses.h"
#include "tools/zudirod/dump/classForms.h"

namespace {

template <class... tClasses>
std::vector<std::string> namesWithoutDumpForm(std::tuple<tClasses...>*) {
  std::vector<std::string> missing;
  for (const char* name : {tClasses::___registeredName...}) {
    if (zudirodTool::findBodyDecoder(name) == nullptr) missing.push_back(name);
  }
  return missing;
}

TEST(ClassList, TheDumpKnowsTheFormOfEveryClassTheBrokerCanMake) {
  const std::vector<std::string> missing =
      namesWithoutDumpForm(static_cast<zudirodTest::tConcreteClasses*>(nullptr));
  for (const std::string& name : missing) {
    ADD_FAILURE() << "tools/zudirod/dump/classForms.cpp has no stream form for " << name;
  }
  EXPECT_TRUE(missing.empty());
}

}  // namespace

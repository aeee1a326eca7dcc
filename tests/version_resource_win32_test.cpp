// The version resource of zudirod.dll as Win32 reads it back: the fixed file information and the
// version strings.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zudirod/version.h"

namespace {

// zudirod.dll sits beside this program.
std::wstring modulePath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program(path, length);
  return program.substr(0, program.find_last_of(L"\\/") + 1) + L"zudirod.dll";
}

class VersionResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring path = modulePath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version resource";
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data_.data()));
  }

  std::wstring stringValue(const wchar_t* name) {
    struct tTranslation {
      WORD language;
      WORD codePage;
    };
    tTranslation* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof *translation) {
      ADD_FAILURE() << "no translation";
      return L"";
    }
    wchar_t key[64];
    wsprintfW(key, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
              name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(data_.data(), key, reinterpret_cast<void**>(&value), &length)) {
      ADD_FAILURE() << "no string value";
      return L"";
    }
    return std::wstring(value);
  }

  // The component's own version text, as its identity states it, in wide characters.
  std::wstring componentVersionText() {
    char text[kSSVersionTextSize];
    nVELDRA100::getCurrentVersion(status_).toString(text);
    return std::wstring(text, text + std::char_traits<char>::length(text));
  }

  std::vector<unsigned char> data_;
  i32 status_ = 0;
};

TEST_F(VersionResourceTest, FixedInfoHoldsTheComponentsVersion) {
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", reinterpret_cast<void**>(&info), &length));
  ASSERT_GE(length, sizeof *info);
  EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
  // The resource's four numbers are the component's packed version: major and minor in the high
  // word of the packed value, the update and the phase and build in its low bits.
  const u32 packed = nVELDRA100::getCurrentVersion(status_).getPacked();
  EXPECT_EQ(info->dwFileVersionMS, (packed >> 24) << 16 | ((packed >> 20) & 0xF));
  EXPECT_EQ(info->dwFileVersionLS, ((packed >> 16) & 0xF) << 16 | (packed & 0xFFFF));
  EXPECT_EQ(info->dwProductVersionMS, info->dwFileVersionMS);
  EXPECT_EQ(info->dwProductVersionLS, info->dwFileVersionLS);
  EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionResourceTest, StringsNameTheVersionAndTheFile) {
  EXPECT_TRUE(stringValue(L"FileVersion") == componentVersionText());
  EXPECT_TRUE(stringValue(L"ProductVersion") == componentVersionText());
  EXPECT_TRUE(stringValue(L"OriginalFilename") == L"zudirod.dll");
}

}  // namespace

// The version resource of zudirod.dll as Win32 reads it back: the fixed file information and the
// version strings.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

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

  std::vector<unsigned char> data_;
};

TEST_F(VersionResourceTest, FixedInfoHoldsVersion160Build49152) {
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", reinterpret_cast<void**>(&info), &length));
  ASSERT_GE(length, sizeof *info);
  EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(info->dwFileVersionMS, 0x00010006u);
  EXPECT_EQ(info->dwFileVersionLS, 0x0000C000u);
  EXPECT_EQ(info->dwProductVersionMS, 0x00010006u);
  EXPECT_EQ(info->dwProductVersionLS, 0x0000C000u);
  EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionResourceTest, StringsNameTheVersionAndTheFile) {
  EXPECT_TRUE(stringValue(L"FileVersion") == L"1.6.0f0");
  EXPECT_TRUE(stringValue(L"ProductVersion") == L"1.6.0f0");
  EXPECT_TRUE(stringValue(L"OriginalFilename") == L"zudirod.dll");
}

}  // namespace

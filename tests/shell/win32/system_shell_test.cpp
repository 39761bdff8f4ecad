// The Windows shell against the system (Wine here): the registry's shell folders, the shortcut
// object, and the session that installs the shell.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "core/autostart.h"
#include "platform/filesystem.h"
#include "shell/system_shell.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane::shell {
namespace {

using test::TempDir;

// Values under the user's "Shell Folders" key, removed again at the end of the test.
class ShellFolderValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        ::RegCreateKeyExA(HKEY_CURRENT_USER,
                          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                          0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
        ERROR_SUCCESS);
  }
  void TearDown() override {
    for (const std::string& name : names_) ::RegDeleteValueA(key_, name.c_str());
    if (key_ != nullptr) ::RegCloseKey(key_);
  }
  std::string Set(const std::string& name, DWORD type, const void* data, DWORD size) {
    const std::string full = "DorvaneTest " + name;
    names_.push_back(full);
    EXPECT_EQ(::RegSetValueExA(key_, full.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    return full;
  }

 private:
  HKEY key_ = nullptr;
  std::vector<std::string> names_;
};

TEST_F(ShellFolderValues, ReadsTextUnexpandedUpToItsFirstNul) {
  const char plain[] = "C:\\Start Up\\";
  const char cut[] = "C:\\first\0second";
  const char expandable[] = "%USERPROFILE%\\Start";
  Shell& shell = SystemShell();
  const auto folder = [&shell](const std::string& name) {
    return shell.ShellFolder(name).ToOptional();
  };
  EXPECT_EQ(folder(Set("plain", REG_SZ, plain, sizeof plain)), "C:\\Start Up\\");
  EXPECT_EQ(folder(Set("cut", REG_SZ, cut, sizeof cut)), "C:\\first");
  EXPECT_EQ(folder(Set("unterminated", REG_SZ, plain, 4)), "C:\\S");
  EXPECT_EQ(folder(Set("expand", REG_EXPAND_SZ, expandable, sizeof expandable)),
            "%USERPROFILE%\\Start");
  EXPECT_EQ(folder("DorvaneTest missing"), "");
}

// The shell says what it could not read; the program raises its error for it.
TEST_F(ShellFolderValues, RefusesAValueThatIsNoText) {
  const DWORD number = 7;
  const std::string name = Set("number", REG_DWORD, &number, sizeof number);
  const Result<std::string> folder = SystemShell().ShellFolder(name);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.failure().kind, FailureKind::kInvalidData);
  EXPECT_NE(folder.failure().context.find(name), std::string::npos) << folder.failure().Describe();

  const ShellSession session;
  try {
    GetShellFolder(name);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.ClassName(), "ERegistryException");
    EXPECT_EQ(std::string(error.what()), "Invalid data type for '" + name + "'");
  }
}

TEST(Win32Shell, ShortcutReadsBackAsWritten) {
  TempDir dir;
  const ShellSession session;
  const std::string link = dir.Path() + "Dorvane AUTO mode.lnk";
  const std::string target = "C:\\Program Files\\Dorvane Test\\dorvane.exe";
  const Result<void> written =
      SystemShell().WriteAutoStartLink(link, target, "AUTO", "C:\\Program Files\\Dorvane Test\\");
  ASSERT_TRUE(written) << written.failure().Describe();
  ASSERT_TRUE(platform::FileExists(link));

  IShellLinkA* shell_link = nullptr;
  ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IShellLinkA,
                                              reinterpret_cast<void**>(&shell_link)));
  IPersistFile* file = nullptr;
  ASSERT_HRESULT_SUCCEEDED(
      shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
  std::wstring wide(link.begin(), link.end());
  EXPECT_HRESULT_SUCCEEDED(file->Load(wide.c_str(), STGM_READ));
  char text[MAX_PATH] = {};
  shell_link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
  EXPECT_STREQ(text, target.c_str());
  shell_link->GetArguments(text, MAX_PATH);
  EXPECT_STREQ(text, "AUTO");
  shell_link->GetWorkingDirectory(text, MAX_PATH);
  EXPECT_STREQ(text, "C:\\Program Files\\Dorvane Test\\");
  file->Release();
  shell_link->Release();
}

// The session installs the system's shell for its lifetime, and leaves a test's shell in place.
TEST(Win32Shell, SessionInstallsTheSystemsShellUnlessOneIsInPlace) {
  ASSERT_EQ(InstalledShell(), nullptr);
  {
    const ShellSession session;
    EXPECT_EQ(InstalledShell(), &SystemShell());
  }
  EXPECT_EQ(InstalledShell(), nullptr);
  test::RecordingShell recording;
  {
    const ShellSession session;
    EXPECT_EQ(InstalledShell(), &recording);
  }
  EXPECT_EQ(InstalledShell(), &recording);
}

}  // namespace
}  // namespace dorvane::shell
